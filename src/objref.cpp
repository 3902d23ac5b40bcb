// Object references, persistent-group names and property queries.

#include "objref.h"

#include "o_basegroup.h"
#include "o_board.h"
#include "o_boardgroup.h"
#include "o_drawin.h"
#include "o_schematic.h"
#include "o_schematicgroup.h"
#include "o_sheetgroup.h"
#include "o_wire.h"
#include "objlist.h"

#include <QVector>

// ---- Properties ----

bool HasProperty(const oAny* object, int propertyId)
{
  return object && object->GetPropertyIds().Contains(propertyId);
}

cBitSet GetChangeablePropertyIds(const oAny* object, const cBitSet& ids)
{
  cBitSet result;
  if (!object)
    return result;
  for (int id : ids.ToList())
    if (object->CanChangeProperty(id))
      result.Include(id);
  return result;
}

int GetRestrictingLayer(const oAny* object, int layer)
{
  if (!object)
    return 0;
  if (object->IsOnLayer(layer))
    return layer;
  if (!IsCopperLayer(layer))
    return 0;
  if (object->IsOnLayer(LAYER_DIMENSION))
    return LAYER_DIMENSION;
  if (layer == LAYER_TOP && object->IsOnLayer(LAYER_TRESTRICT))
    return LAYER_TRESTRICT;
  if (layer == LAYER_BOTTOM && object->IsOnLayer(LAYER_BRESTRICT))
    return LAYER_BRESTRICT;
  return 0;
}

cBitSet GetEffectivePropertyIds(const oAny* object)
{
  cBitSet result;
  for (const oAny* level = object; level; level = level->GetParent())
  {
    cBitSet secondary = level->GetSecondaryPropertyIds();
    if (level != object)
    {
      secondary.Exclude(74);
      secondary.Exclude(124);
    }
    result |= secondary;

    if (const oWire* wire = level->AsWire())
    {
      if (wire->IsAirwire())
      {
        for (int id : {46, 80, 84, 86, 145, 74})
          result.Exclude(id);
        result.Include(128);
        result.Include(58);
      }
      else if (!IsCopperLayer(wire->GetLayer()))
      {
        for (int id : {58, 80, 126})
          result.Exclude(id);
      }
      if (!wire->GetParent() || !wire->GetParent()->AsSignal())
        result.Exclude(92);
    }

    // Gate instances have no SPICE pin mapping to offer (no simulation
    // models): the simulation properties are left out.
    if (level->AsInstance())
    {
      result.Exclude(29);
      result.Exclude(143);
      result.Exclude(144);
      result.Include(75);
      result.Exclude(121);
    }

    // A board element has no schematic partner to offer properties of.
    if (level->AsElement())
    {
      result.Exclude(93);
      result.Exclude(148);
    }

    // Joining a group is offered; choosing among existing groups is not.
    if (level->CanJoinGroup())
      result.Include(90);

    if (const oBaseGroup* group = level->AsBaseGroup())
    {
      if (!group->IsSelectableGroup())
      {
        for (int id : {46, 48, 83, 127, 134})
          result.Exclude(id);
      }
      else if (group->CountMembers(true) == 0)
      {
        for (int id : {46, 83, 127})
          result.Exclude(id);
      }
    }

    if (result.Contains(162))
    {
      result.Exclude(162);
      break;
    }
  }
  return result;
}

// ---- Persistent groups ----

QString PersistentGroupName(const oBaseGroup* group)
{
  return group ? group->GetName() : QString();
}

QStringList GetGroupRefNames(const oAny* object)
{
  QStringList names;
  if (!object)
    return names;
  for (const oBaseGroup* group : object->GetGroupRefs())
    names.append(PersistentGroupName(group));
  return names;
}

oSchematicGroup* FindSchematicGroupOf(const oAny* object, const QString& name)
{
  for (const oAny* up = object ? object->GetParent() : nullptr; up; up = up->GetParent())
    if (const oSchematicBase* schematic = up->AsSchematicBase())
    {
      cObjListIteratorBase it(schematic->Groups());
      for (; it.CurrentAny(); it.Next())
        if (it.CurrentAny()->GetName() == name)
          return it.CurrentAny()->AsSchematicGroup();
      return nullptr;
    }
  return nullptr;
}

void ResolveGroupRefNames(oAny* object, const QString& names)
{
  if (!object || names.isEmpty() || !object->CanJoinGroup())
    return;
  for (const QString& name : names.split(QLatin1Char(' ')))
  {
    oDrawing* drawing = object->GetDrawing();
    if (!drawing || !drawing->GetContent())
      continue;
    oBoard* board = drawing->GetContent()->AsBoard() ? object->GetOwningBoard() : nullptr;
    if (oBaseGroup* group = board ? board->FindGroup(name) : nullptr)
      group->AddMember(object);
    else if (oBaseGroup* group = FindSchematicGroupOf(object, name))
      group->AddMember(object);
  }
}

bool RemovePersistentGroupMember(oBaseGroup* group, oAny* object)
{
  return group && object && group->RemoveObject(object);
}

// ---- References ----

void AddReference(oAny* object, oAny* other)
{
  if (!object || !other)
    return;
  object->ReferencedObjects().insert(other);
  other->ReferencingObjects().insert(object);
}

void RemoveReference(oAny* object, oAny* other)
{
  if (!object || !other)
    return;
  object->ReferencedObjects().remove(other);
  other->ReferencingObjects().remove(object);
}

void ClearReferences(oAny* object)
{
  if (!object)
    return;
  object->ReferencedObjects().clear();
  object->ReferencingObjects().clear();
}

namespace
{
void ModifyObject(oAny* object, const std::function<void()>& action)
{
  if (oDrawing* drawing = object->GetDrawing())
    drawing->ModifyWithUndo(object, action);
  else
    action();
}
}  // namespace

void AddReferenceUndoable(oAny* object, oAny* other)
{
  if (!object || !other)
    return;
  ModifyObject(object, [object, other] { object->ReferencedObjects().insert(other); });
  ModifyObject(other, [object, other] { other->ReferencingObjects().insert(object); });
}

void RemoveReferenceUndoable(oAny* object, oAny* other)
{
  if (!object || !other)
    return;
  ModifyObject(object, [object, other] { object->ReferencedObjects().remove(other); });
  ModifyObject(other, [object, other] { other->ReferencingObjects().remove(object); });
}

void ClearReferencesUndoable(oAny* object)
{
  if (!object)
    return;
  ModifyObject(object, [object] { object->ReferencedObjects().clear(); });
  ModifyObject(object, [object] { object->ReferencingObjects().clear(); });
}

// ---- Structure ----

oAny* AddCopyOf(oAny* object, const oAny* source)
{
  if (!object || !source)
    return nullptr;
  oAny* copy = source->AsStructured() ? source->DuplicateInto() : source->Duplicate();
  if (!copy)
    return nullptr;
  copy->SetParent(object);
  object->AddChild(copy, nullptr);
  return copy;
}

void DetachChildLists(oAny* object)
{
  if (!object)
    return;
  for (cObjListBase* list : object->GetChildLists())
    if (list && list->ShareCount() > 1)
      *list = cObjListBase();
}

bool MoveToParent(oAny* object, oAny* newParent, bool keepEmpty)
{
  if (!object || !newParent)
    return false;
  if (oDrawing* drawing = object->GetDrawing())
    return drawing->MoveObject(object, newParent, keepEmpty);
  // Outside a drawing: the same move at once, without undo.
  oAny* formerParent = object->GetParent();
  if (!formerParent)
    return false;
  formerParent->Take(object);
  object->SetParent(newParent);
  newParent->AddChild(object, nullptr);
  const bool formerEmpty = !formerParent->AsSchematic() && !formerParent->AsEditable() && formerParent->Empty();
  if (formerEmpty && !keepEmpty)
  {
    if (oAny* grandParent = formerParent->GetParent())
      grandParent->RemoveChild(formerParent, false);
  }
  return formerEmpty;
}

oAny* TransformedCopy(const oAny* object, const tTransform& transform)
{
  if (!object)
    return nullptr;
  const bool identity = transform.Rotation().Word() == 0 &&
                        transform.TranslationX() == (transform.HasCentre() ? transform.CentreX() : 0) &&
                        transform.TranslationY() == (transform.HasCentre() ? transform.CentreY() : 0);
  if (identity)
    return nullptr;
  oAny* copy = object->Duplicate();
  if (!copy)
    return nullptr;
  if (!copy->TransformPoints(transform))
  {
    delete copy;
    return nullptr;
  }
  return copy;
}

bool ResolveWrapped(const oAny*& reference)
{
  const oSheetGroup* sheetGroup = reference ? reference->AsSheetGroup() : nullptr;
  if (!sheetGroup || !sheetGroup->Group())
    return false;
  reference = sheetGroup->Group();
  return true;
}

bool ResolveWrapped(oAny*& reference)
{
  const oAny* constant = reference;
  if (!ResolveWrapped(constant))
    return false;
  reference = const_cast<oAny*>(constant);
  return true;
}
