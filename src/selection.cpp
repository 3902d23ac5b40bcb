// The selection of a drawing: the selection set and the drawing's selection
// operations.
#include "selection.h"

#include "drawobservers.h"
#include "o_basegroup.h"
#include "o_drawin.h"
#include "o_group.h"
#include "objref.h"
#include "settings.h"

// ---- cDocumentSelection ----

cDocumentSelection::cDocumentSelection(const QVector<oAny*>& objects)
{
  for (oAny* object : objects)
    Add(object);
}

void cDocumentSelection::Replace(const iDocumentSelection& other)
{
  if (&other == this)
    return;
  const QVector<oAny*> objects = other.Objects();
  Clear();
  for (oAny* object : objects)
    Add(object);
}

bool cDocumentSelection::Add(oAny* object)
{
  if (!object || m_members.contains(object))
    return false;
  m_members.insert(object);
  m_objects.append(object);
  return true;
}

bool cDocumentSelection::Remove(oAny* object)
{
  if (!m_members.remove(object))
    return false;
  m_objects.removeOne(object);
  return true;
}

bool cDocumentSelection::Toggle(oAny* object)
{
  if (Remove(object))
    return false;
  return Add(object);
}

void cDocumentSelection::Clear()
{
  m_objects.clear();
  m_members.clear();
}

QVector<oAny*> cDocumentSelection::ObjectsOfType(int objectType) const
{
  QVector<oAny*> result;
  AppendObjectsOfType(objectType, result);
  return result;
}

void cDocumentSelection::AppendObjectsOfType(int objectType, QVector<oAny*>& result) const
{
  for (oAny* object : m_objects)
    if (object->GetObjectType() == objectType)
      result.append(object);
}

// ---- oDrawing: selection ----

cDocumentSelection* oDrawing::GetSelectionModel()
{
  if (!m_selection)
    m_selection = std::make_shared<cDocumentSelection>();
  return m_selection.get();
}

bool oDrawing::IsSelected(const oAny* object) const
{
  return m_selection && m_selection->Contains(object);
}

QVector<oAny*> oDrawing::GetSelectedObjects(int objectType) const
{
  QVector<oAny*> result;
  AppendSelectedObjects(objectType, result);
  return result;
}

void oDrawing::AppendSelectedObjects(int objectType, QVector<oAny*>& objects) const
{
  if (m_selection)
    m_selection->AppendObjectsOfType(objectType, objects);
}

bool oDrawing::HasSelectedAncestor(const oAny* object) const
{
  if (!object)
    return false;
  const unsigned char* layerTable = m_editParameters->LayerAttributes().flags;
  for (const oAny* ancestor = object->GetParent(); ancestor; ancestor = ancestor->GetParent())
  {
    if (IsSelected(ancestor))
      return true;
    if (!ancestor->IsSelectable(layerTable))
      return false;
  }
  return false;
}

void oDrawing::SetSelected(oAny* object, bool select)
{
  while (object)
  {
    if (const oGroup* group = object->AsGroup())
    {
      for (oAny* member : group->Members())
        SetSelected(member, select);
      return;
    }
    // A sheet group is selected as the schematic group it stands for.
    if (object->AsSheetGroup())
    {
      if (!ResolveWrapped(object))
        return;
      continue;
    }
    if (const oBaseGroup* group = object->AsBaseGroup())
    {
      QVector<oAny*> members;
      for (oAny* member : group->GetMemberSet())
        members.append(member);
      if (GetSchematic())
      {
        const oSheet* sheet = GetEditedSheet();
        for (oAny* member : members)
          if (sheet && member->GetSheet() == sheet)
            SetSelected(member, select);
      }
      else if (const oBoard* board = GetBoard())
      {
        for (oAny* member : members)
          if (member->GetOwningBoard() == board)
            SetSelected(member, select);
      }
      return;
    }
    break;
  }
  if (!object)
    return;

  if (select)
  {
    object->ClearFlags(OBJ_CHILD_SELECTED);
    for (oAny* ancestor = object->GetParent(); ancestor; ancestor = ancestor->GetParent())
    {
      ancestor->SetFlags(OBJ_CHILD_SELECTED);
      if (ancestor == this)
        break;
    }
    if (!HasSelectedAncestor(object))
    {
      if (!object->HasFlags(OBJ_SELECTED))
        object->SetFlags(OBJ_SELECTED);
      GetSelectionModel()->Add(object);
    }
    object->SelectionChanged(true);
  }
  else
  {
    object->ClearFlags(OBJ_UNSELECT_MASK);
    if (m_selection)
      m_selection->Remove(object);
    object->SelectionChanged(false);
  }
}

void oDrawing::SelectRecursive(oAny* object)
{
  if (!object)
    return;
  for (cObjListBase* list : object->GetChildLists())
  {
    if (!list)
      continue;
    cObjListIterator<oAny*> it;
    for (it.Begin(*list); it.Current(); it.Next())
      SelectRecursive(it.Current());
  }
  if (IsSelected(object))
    return;
  SetSelected(object, true);
  if (m_observers)
    m_observers->NotifyObjectSelected(object);
}

void oDrawing::UnselectRecursive(oAny* object)
{
  if (!object)
    return;
  for (cObjListBase* list : object->GetChildLists())
  {
    if (!list)
      continue;
    cObjListIterator<oAny*> it;
    for (it.Begin(*list); it.Current(); it.Next())
      UnselectRecursive(it.Current());
  }
  if (!IsSelected(object))
    return;
  SetSelected(object, false);
  if (m_observers)
    m_observers->NotifyObjectDeselected(object);
}

void oDrawing::SelectObjects(const QVector<oAny*>& objects)
{
  if (objects.isEmpty())
    return;
  for (oAny* object : objects)
    SetSelected(object, true);
  if (m_observers)
    m_observers->NotifyObjectsSelected(objects);
}

void oDrawing::UnselectObjects(const QVector<oAny*>& objects)
{
  if (objects.isEmpty())
    return;
  for (oAny* object : objects)
    SetSelected(object, false);
  if (m_observers)
    m_observers->NotifyObjectsDeselected(objects);
}

void oDrawing::ClearSelection()
{
  if (!m_selection || m_selection->IsEmpty())
    return;
  const QVector<oAny*> objects = m_selection->Objects();
  ClearFlagsRecursive(OBJ_UNSELECT_MASK);
  m_selection->Clear();
  if (m_observers)
    m_observers->NotifyObjectsDeselected(objects);
}
