// Undoable changes of a drawing: insertion, removal, moving to another
// parent and changes in place, each performed in a fixed order of steps that
// keeps the object tree, the spatial index, the connectivity of signals, the
// selection, the observers and the screen consistent, and each recorded in
// the undo handler of the drawing's owner window. Undo and redo replay the
// recorded events through the link, unlink and apply operations below.

#include "drawobservers.h"
#include "o_basegroup.h"
#include "o_drawin.h"
#include "settings.h"
#include "spatialindex.h"
#include "talvoassert.h"
#include "undo.h"

#include <utility>

namespace
{
void ReportDrawingAssertion(const char* condition, int line)
{
  TalvoAssert(QString::fromLatin1(condition), QStringLiteral("o_drawin"), line);
}

cUndoHandler* HandlerOf(const oDrawing* drawing)
{
  cUndoHandler* handler = drawing->GetUndoHandler();
  return handler ? handler : cUndoHandler::Fallback();
}

bool IsAirwire(const oAny* object)
{
  return object && object->AsWire() && object->GetObjectType() == OBJTYPE_AIRWIRE;
}

void ObserversOf(const oDrawing* drawing, void (cObserverManager::*notify)())
{
  if (drawing && drawing->GetObserverManager())
    (drawing->GetObserverManager().get()->*notify)();
}

}  // namespace

// ---- Insertion and removal ----

bool oDrawing::InsertObject(oAny* object, oAny* parent, oAny* successor)
{
  if (!parent)
  {
    ReportDrawingAssertion("Parent", __LINE__);
    return false;
  }
  parent->BeforeInsertChild(object);
  object->SetParent(parent);
  LinkObject(object, parent, successor);
  HandlerOf(this)->RecordInsert(object);
  parent->AfterInsertChild(object);
  return object->AfterInserted();
}

bool oDrawing::RemoveObject(oAny* object, bool keepParents)
{
  bool removed = false;
  while (object)
  {
    object->ForEachGroupRef();
    oAny* parent = object->GetParent();
    if (!parent)
    {
      ReportDrawingAssertion("Parent", __LINE__);
      return removed;
    }
    parent->BeforeRemoveChild(object);
    oAny* successor = UnlinkObject(object, true);
    HandlerOf(this)->RecordRemove(object, successor);
    removed = true;
    parent->AfterRemoveChild(object);
    if (keepParents)
      break;
    if (parent->AsSchematic() || parent->AsEditable() || parent->AsModule())
      break;
    if (!parent->Empty())
      break;
    object = parent;
  }
  return removed;
}

bool oDrawing::MoveObject(oAny* object, oAny* newParent, bool keepParent)
{
  if (!object || !newParent)
    return false;
  oAny* formerParent = object->GetParent();
  if (!formerParent)
  {
    ReportDrawingAssertion("Object->Parent()", __LINE__);
    return false;
  }
  oAny* formerSuccessor = UnlinkObject(object, false);
  object->SetParent(newParent);
  LinkObject(object, newParent, nullptr);
  HandlerOf(this)->RecordMove(object, formerSuccessor, formerParent);
  object->NotifyChanged(nullptr);
  const bool formerEmpty = !formerParent->AsSchematic() && !formerParent->AsEditable() && formerParent->Empty();
  if (formerEmpty && !keepParent)
    return RemoveObject(formerParent, false);
  return formerEmpty;
}

// ---- Changes in place ----

void oDrawing::ModifyWithUndo(oAny* object, const std::function<void()>& action)
{
  if (!object)
    return;
  cUndoHandler* handler = HandlerOf(this);
  // The copy made before the change goes to the undo step, which owns it
  // from then on and keeps it as long as the step lives; the observers are
  // given the same copy as the state before the change. When no step can
  // take it, no copy is made: the handler marks the drawing as changed since
  // its last save, and the observers hear of the change without a copy.
  oAny* copy = nullptr;
  if (handler->GetRecordingAllowed() > 0 && handler->GetOpenStep())
    copy = object->Duplicate();
  handler->RecordModifyWithCopy(object, copy);
  ApplyChange(object, copy, action);
}

void oDrawing::ApplyChange(oAny* object, oAny* copy, std::function<void()> action)
{
  if (!object)
    return;
  const tTransform& identity = tTransform::Identity();

  object->RefreshView(identity, GetOwner());

  oAny* parent = object->GetParent();
  oAny* indexOwner = parent && IsIndexableKind(parent) ? parent : object;

  const bool reconnect = parent && parent->ChildChangeBegins(object);

  bool reindex = UnindexIfIndexed(indexOwner);
  if (!reindex)
    reindex = IsAirwire(indexOwner);


  if (action)
    action();
  action = nullptr;

  if (reindex)
    IndexObject(indexOwner);
  // A child that the action moved elsewhere was entered by its new parent.
  if (reconnect && object->GetParent() == parent)
    parent->ChildChangeEnds(object);

  if (object->AsDrawing())
  {
    if (object != this)
      ReportDrawingAssertion("Drawing == this", __LINE__);
    RebuildSpatialIndex();
    if (GetObserverManager())
      GetObserverManager()->NotifyDesignRulesChanged(GetDesignRules());
  }

  object->NotifyChanged(nullptr);
  if (GetObserverManager())
    GetObserverManager()->NotifyObjectChanged(object, copy);
  object->RefreshArea(identity, GetOwner());
}

// ---- Linking and unlinking ----

void oDrawing::LinkObject(oAny* object, oAny* parent, oAny* successor)
{
  if (!object || !parent)
  {
    ReportDrawingAssertion("Parent", __LINE__);
    return;
  }
  const bool parentWasIndexed = UnindexIfIndexed(parent);
  if (!parentWasIndexed)
    IndexObject(object);
  parent->AddChild(object, successor);
  parent->NotifyChanged(nullptr);
  if (object->HasFlags(OBJ_SELECTED) && object->IsSelectable(EditParameters().LayerAttributes().flags))
    SelectRecursive(object);
  if (parentWasIndexed)
    IndexObject(parent);
  if (GetObserverManager())
    GetObserverManager()->NotifyObjectInserted(object);
  object->RefreshArea(tTransform::Identity(), GetOwner());
}

oAny* oDrawing::UnlinkObject(oAny* object, bool unselect)
{
  oAny* parent = object ? object->GetParent() : nullptr;
  if (!parent)
  {
    ReportDrawingAssertion("Object->Parent()", __LINE__);
    return nullptr;
  }
  const bool parentWasIndexed = UnindexIfIndexed(parent);
  if (!parentWasIndexed)
    UnindexObject(object);
  oAny* successor = parent->Take(object);
  if (unselect)
  {
    UnselectRecursive(object);
    object->ClearFlags(OBJ_UNLINK_MASK);
  }
  parent->NotifyChanged(nullptr);
  object->RefreshView(tTransform::Identity(), GetOwner());
  if (parentWasIndexed)
    IndexObject(parent);
  if (GetObserverManager())
    GetObserverManager()->NotifyObjectRemoved(object);
  return successor;
}

// ---- Undo steps ----

void oDrawing::StartUndoStep(const QString& description)
{
  if (!GetOwner())
    return;
  HandlerOf(this)->BeginRecording(description, true);
}

void oDrawing::BeginUndoStep(const QString& description)
{
  if (!GetOwner())
    return;
  HandlerOf(this)->BeginOrContinue(description, true);
}

void oDrawing::EndUndoStep(int mode)
{
  if (!GetOwner())
    return;
  cUndoHandler* handler = HandlerOf(this);
  if (mode == 0)
    RefreshPersistentGroups();
  if (handler->GetRecordingLevel() == 1)
    NotifyDesignChange(mode);
  handler->EndRecording(true);
}

void oDrawing::CancelUndoStep()
{
  if (!GetOwner())
    return;
  HandlerOf(this)->CancelRecording(true);
}

cUndoStepScope::cUndoStepScope(oDrawing& drawing, const QString& description, bool continueLatest)
    : m_drawing(drawing)
{
  if (continueLatest)
    m_drawing.BeginUndoStep(description);
  else
    m_drawing.StartUndoStep(description);
}

cUndoStepScope::~cUndoStepScope()
{
  if (m_open)
    m_drawing.CancelUndoStep();
}

void cUndoStepScope::Commit(int mode)
{
  if (!m_open)
    return;
  m_open = false;
  m_drawing.EndUndoStep(mode);
}

void oDrawing::NotifyDesignChange(int mode)
{
  auto notify = mode == 0 ? &cObserverManager::NotifyDesignChangeFinished : &cObserverManager::NotifyInterimDesignChange;
  ObserversOf(this, notify);
  ObserversOf(GetPartnerDrawing(), notify);
}

void oDrawing::RefreshPersistentGroups()
{
  // The persistent groups among the direct children of a schematic or board
  // content take the objects removed in the step out of their members.
  oAny* content = GetContent();
  if (!content || !(content->AsSchematic() || content->AsBoard()))
    return;
  for (cObjListBase* list : content->GetChildLists())
  {
    if (!list)
      continue;
    QVector<oBaseGroup*> groups;
    cObjListIteratorBase it(*list);
    for (oAny* child = it.CurrentAny(); child; child = it.Next() ? it.CurrentAny() : nullptr)
      if (oBaseGroup* group = child->AsBaseGroup())
        groups.append(group);
    for (oBaseGroup* group : groups)
      group->ProcessPendingRemovals();
  }
}
