// Moving the group of a schematic sheet to another sheet: the completion of
// the selection on the source sheet and the move itself.
#include "groupmove.h"

#include "groupchecks.h"
#include "nametable.h"
#include "o_bus.h"
#include "o_drawin.h"
#include "o_group.h"
#include "o_instance.h"
#include "o_net.h"
#include "o_part.h"
#include "o_pinref.h"
#include "o_schematic.h"
#include "o_segment.h"
#include "o_sheet.h"
#include "objref.h"

#include <QHash>
#include <QSet>
#include <QVector>

namespace
{
constexpr uint32_t kSelectionMarks = 0x0F;
constexpr uint32_t kSelectionAndMoveMarks = 0xFF;
constexpr uint32_t kOwnerMark = 0x400;
constexpr uint32_t kContainerMark = 0x200;

void SendNotification(oAny* from, int kind)
{
  tNotification notification(kind);
  from->Notify(notification);
}

template <class Function>
void ForEachChild(oAny* object, Function function)
{
  for (cObjListBase* list : object->GetChildLists())
  {
    if (!list)
      continue;
    cObjListIteratorBase it(*list);
    for (oAny* child = it.CurrentAny(); child; child = it.Next() ? it.CurrentAny() : nullptr)
      function(child);
  }
}

// The pin references (port references) of the sheet's nets that refer to
// the instance (module instance) become selected; their segments and nets
// get the owner mark.
void SelectReferencesOf(oAny* sheet, oAny* instance, bool ports)
{
  ForEachChild(sheet, [&](oAny* net) {
    if (!net->AsNet())
      return;
    ForEachChild(net, [&](oAny* segment) {
      if (!segment->AsSegment())
        return;
      ForEachChild(segment, [&](oAny* reference) {
        const oPinRef* pinRef = reference->AsPinRef();
        const oPortRef* portRef = reference->AsPortRef();
        const oAny* placed = ports ? (portRef ? portRef->GetModInstObject() : nullptr)
                                   : (pinRef ? pinRef->GetInstanceObject() : nullptr);
        if (!placed || placed != instance)
          return;
        reference->SetFlags(kSelectionMarks);
        segment->SetFlags(kOwnerMark);
        net->SetFlags(kOwnerMark);
      });
    });
  });
}

bool WireWhollySelected(const oAny* wire)
{
  return (wire->GetFlags() & kSelectionMarks) == kSelectionMarks;
}

oAny* NearestOwner(const oAny* object, bool bus)
{
  for (oAny* owner = object->GetParent(); owner; owner = owner->GetParent())
    if (bus ? owner->AsBus() != nullptr : owner->AsNet() != nullptr)
      return owner;
  return nullptr;
}

oAny* NearestSegment(const oAny* object)
{
  for (oAny* owner = object->GetParent(); owner; owner = owner->GetParent())
    if (owner->AsSegment())
      return owner;
  return nullptr;
}

// What is remembered from one member to the next while moving.
struct tMoveState
{
  oAny* sourceBus = nullptr;
  oAny* targetBus = nullptr;
  oAny* sourceNet = nullptr;
  oAny* targetNet = nullptr;
  oAny* sourceSegment = nullptr;
  oAny* targetSegment = nullptr;
  QSet<oAny*> removedSegments;
  QHash<oPart*, oPart*> copiedParts;
  QVector<oAny*> newInstances;
};

void TransformChildren(oAny* object, const tTransform& transform)
{
  if (!object->AsStructured())
    return;
  ForEachChild(object, [&](oAny* child) { child->Transform(transform, true); });
}

// Moves a member of a bus or net segment under the target segment and takes
// an emptied source segment away.
void MoveIntoSegment(oAny* member, oAny* owner, oAny* target, tMoveState& state, const tTransform& transform)
{
  oAny* segment = NearestSegment(member);
  if (segment != state.sourceSegment || !state.targetSegment)
  {
    oAny* newSegment = new oSegment();
    target->InsertObject(newSegment);
    state.sourceSegment = segment;
    state.targetSegment = newSegment;
  }
  member->NotifyChanged(nullptr);
  MoveToParent(member, state.targetSegment, true);
  member->NotifyChanged(nullptr);
  member->Transform(transform, false);
  // A segment counts as empty while labels or one reference remain in it; it
  // keeps its parent pointer after its removal, so the removal is recorded
  // to take it away only once when those members follow.
  if (segment && segment->GetParent() && !state.removedSegments.contains(segment) && segment->Empty())
  {
    state.removedSegments.insert(segment);
    segment->GetParent()->RemoveChild(segment, true);
    owner->NotifyChanged(nullptr);
  }
}

// A bus member: the target bus of the same name, made when missing.
void MoveBusMember(oAny* member, oAny* bus, oAny* target, tMoveState& state, const tTransform& transform)
{
  if (bus != state.sourceBus)
  {
    oAny* targetBus = target->AsSheet()->FindBusByName(bus->GetName());
    if (!targetBus)
    {
      targetBus = new oBus();
      targetBus->SetName(bus->GetName());
      target->InsertObject(targetBus);
    }
    state.sourceBus = bus;
    state.targetBus = targetBus;
    state.sourceSegment = nullptr;
    state.targetSegment = nullptr;
  }
  MoveIntoSegment(member, bus, state.targetBus, state, transform);
}

// A net member: a net of the target of the same name, or a new one.
void MoveNetMember(oAny* member, oAny* net, oAny* target, bool otherOwner, tMoveState& state,
                   const tTransform& transform)
{
  if (net != state.sourceNet)
  {
    const oNet* sourceNet = net->AsNet();
    const bool alwaysNew = otherOwner && !sourceNet->HasLabel() && !sourceNet->HasSupplyPin();
    oAny* targetNet = alwaysNew ? nullptr : target->AsSheet()->FindNet(net->GetName());
    if (!targetNet)
    {
      auto* newNet = new oNet();
      const QString name = alwaysNew ? target->AdjustText(newNet, QString()) : net->GetName();
      newNet->SetNameAndClass(name, sourceNet->GetNetClass());
      target->InsertObject(newNet);
      targetNet = newNet;
    }
    state.sourceNet = net;
    state.targetNet = targetNet;
    state.sourceSegment = nullptr;
    state.targetSegment = nullptr;
  }
  MoveIntoSegment(member, net, state.targetNet, state, transform);
}

// An instance moved into another schematic or module: a copy of its part
// (once per part) and a duplicate of the instance on the target.
void CopyInstance(oGroup* group, oAny* member, oAny* target, tMoveState& state, const tTransform& transform)
{
  oPart* part = member->AsInstance()->GetPart();
  oAny* owner = target->GetParent();
  oSchematicBase* schematic = owner ? owner->AsSchematicBase() : nullptr;
  if (!part || !schematic)
    return;
  SendNotification(group, tNotification::RESUME_ANNOTATION);
  oPart* copy = state.copiedParts.value(part);
  if (!copy)
  {
    copy = part->DuplicateWithoutVariants();
    QString name = part->GetName();
    if (!schematic->CheckName(copy, name, nullptr))
      name = schematic->AdjustObjectText(copy, name, QString());
    copy->SetName(name);
    owner->InsertObject(copy);
    state.copiedParts.insert(part, copy);
  }
  oAny* duplicate = member->Duplicate();
  oInstance* instance = duplicate->AsInstance();
  instance->SetPlacement(instance->X(), instance->Y(), instance->GetRotation(), copy, instance->GetGate());
  target->InsertObject(duplicate);
  member->NotifyChanged(nullptr);
  duplicate->NotifyChanged(nullptr);
  duplicate->Transform(transform, false);
  TransformChildren(duplicate, transform);
  state.newInstances.append(duplicate);
  if (oAny* parent = member->GetParent())
    parent->RemoveChild(member, true);
  duplicate->RefreshArea(tTransform::Identity());
  SendNotification(group, tNotification::SUSPEND_ANNOTATION);
}
}  // namespace

void oGroup::CompleteSheetSelection()
{
  oAny* sheet = GetContainer();
  if (!sheet || !sheet->AsSheet())
    return;
  for (cGroupIterator it(*this); it.Current(); it.Next())
  {
    oAny* member = it.Current();
    if (member->AsInstance() || member->AsModInst())
    {
      SelectReferencesOf(sheet, member, member->AsModInst() != nullptr);
      member->ClearFlagsRecursive(kSelectionAndMoveMarks);
      member->SetFlags(kSelectionMarks);
      continue;
    }
    oAny* parent = member->GetParent();
    if (parent && (parent->AsInstance() || parent->AsModInst()))
    {
      // The member leaves the group with its unselected owner.
      if (!parent->HasFlags(kSelectionMarks))
        parent->ClearFlagsRecursive(kSelectionAndMoveMarks);
    }
    else if (parent && parent->AsPolygon())
    {
      bool whole = true;
      ForEachChild(parent, [&](oAny* child) {
        if (child->AsWire() && !WireWhollySelected(child))
          whole = false;
      });
      if (whole)
        parent->SetFlags(kSelectionMarks);
      else
        parent->ClearFlagsRecursive(OBJ_UNSELECT_MASK);
    }
    else if (member->AsWire() && (member->GetFlags() & 3) != 3)
      member->ClearFlags(kSelectionAndMoveMarks);
  }
}

void oGroup::MoveToSheet(oSheet* targetSheet, const tTransform& transform)
{
  // Every kind class derives from oAny alone, so the sheet's root object
  // shares its address; the sheet cast confirms it.
  oAny* target = reinterpret_cast<oAny*>(targetSheet);
  if (target && target->AsSheet() != targetSheet)
    return;

  if (target)
    SendNotification(this, tNotification::SUSPEND_ANNOTATION);
  oAny* source = GetContainer();
  if (source && !source->AsSheet())
    source = nullptr;

  if (source && target != source)
  {
    source->ClearFlagsRecursive(kContainerMark);
    if (!target)
    {
      CompleteSheetSelection();
      return;
    }
    const bool otherOwner = target->GetParent() != source->GetParent();
    tMoveState state;
    for (cGroupIterator it(*this); it.Current(); it.Next())
    {
      oAny* member = it.Current();
      member->ClearFlags(kSelectionMarks);
      if (oAny* bus = NearestOwner(member, true))
        MoveBusMember(member, bus, target, state, transform);
      else if (oAny* net = NetOfObject(member))
        MoveNetMember(member, net, target, otherOwner, state, transform);
      else if (otherOwner && member->AsInstance())
      {
        CopyInstance(this, member, target, state, transform);
        continue;
      }
      else
      {
        member->NotifyChanged(nullptr);
        MoveToParent(member, target, false);
        member->NotifyChanged(nullptr);
        member->Transform(transform, false);
        TransformChildren(member, transform);
      }
      member->RefreshArea(tTransform::Identity());
    }
    if (!state.newInstances.isEmpty())
    {
      SendNotification(this, tNotification::RESUME_ANNOTATION);
      for (oAny* instance : state.newInstances)
        instance->ConnectInParent(0, 0);
      SendNotification(this, tNotification::SUSPEND_ANNOTATION);
    }
    ResetNameGenerators();
  }
  else if (!target)
    return;

  SendNotification(this, tNotification::RESUME_ANNOTATION);
  CheckPairConsistency(this);
}
