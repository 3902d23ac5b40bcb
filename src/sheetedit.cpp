// Deleting, joining and swapping on a sheet: the sheet keeps its
// connectivity consistent when gate instances, module instances and nets
// leave it, joins net segments that touch, and exchanges the connections of
// two pins of a placed gate. Every change goes through the drawing as an
// undoable change of the calling command's step.
#include "o_sheet.h"

#include "cstools.h"
#include "geomutils.h"
#include "o_basegroup.h"
#include "messages.h"
#include "o_bus.h"
#include "o_gate.h"
#include "o_instance.h"
#include "o_junction.h"
#include "o_label.h"
#include "o_net.h"
#include "o_part.h"
#include "o_pin.h"
#include "o_pinref.h"
#include "o_schematic.h"
#include "o_symbol.h"
#include "o_segment.h"
#include "o_wire.h"
#include "objref.h"
#include "optionvalues.h"
#include "sheetrename.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace
{
QString Tr(const char* text)
{
  return TranslateInContext("o_sheet", text);
}

// The add level "must" of a gate.
constexpr int ADD_LEVEL_MUST = 0;
// Notifications of this module.
constexpr int NOTIFY_MODINST_INSERTED = 10;
constexpr int NOTIFY_MODINST_REMOVING = 11;
constexpr int NOTIFY_NET_REMOVING = 16;
constexpr int NOTIFY_PIN_SWAPPED = 32;

QVector<oAny*> ChildrenOf(oAny* owner)
{
  QVector<oAny*> children;
  cObjListIterator<oAny*> it;
  for (it.Begin(owner->AsStructured()->Children()); it.Current(); it.Next())
    children.append(it.Current());
  return children;
}

QVector<oWire*> WiresOf(oSegment* segment)
{
  QVector<oWire*> wires;
  for (oAny* child : ChildrenOf(segment))
    if (oWire* wire = child->AsWire())
      wires.append(wire);
  return wires;
}

tPoint PinPoint(const oPin* pin, const oInstance* instance)
{
  tRotation rotation;
  int32_t x = 0, y = 0;
  GetPinSheetPlacement(pin, instance, rotation, x, y);
  return tPoint{x, y};
}

void Send(oAny* source, int kind, oAny* object = nullptr, oAny* o2 = nullptr, oAny* o3 = nullptr,
          oAny* o4 = nullptr)
{
  tNotification notification(kind, object, o2, o3, o4);
  source->Notify(notification);
}

// The placed gates of the part over all sheets of its owner: 0 when one of
// them has an add level other than "must".
int CountMustGates(const oPart* part)
{
  const QHash<const oGate*, oAny*> placed = part->GetInstances();
  for (auto it = placed.constBegin(); it != placed.constEnd(); ++it)
    if (!it.key() || it.key()->GetAddLevel() != ADD_LEVEL_MUST)
      return 0;
  return placed.size();
}

// Whether the end of one wire lies on the other, not counting two wires that
// meet end to end on a bus wire.
bool WiresTouch(const oSheet* sheet, const oWire& end, const oWire& on)
{
  for (int which = 0; which < 2; ++which)
  {
    const tPoint point = end.GetEndPoint(which);
    if (!PointOnWire(point, on))
      continue;
    const bool sharedEnd = point == on.GetEndPoint(0) || point == on.GetEndPoint(1);
    if (sharedEnd && sheet->FindBusAt(point.x, point.y))
      continue;
    return true;
  }
  return false;
}
}  // namespace

// ---------------------------------------------------------------- deleting

bool oSheet::DeleteObject(oAny* child, int value)
{
  return DeleteChild(child, false, value != 0) > 0;
}

int oSheet::DeleteChild(oAny* object, bool inGroup, bool wholePart)
{
  if (!object)
    return -1;
  oInstance* instance = object->AsInstance();
  if (!instance)
    return oEditable::DeleteObject(object, 0) ? 1 : -1;

  oPart* part = instance->GetPart();
  const oGate* gate = instance->GetGate();
  auto deletePart = [&]() {
    // Every placed gate of the part leaves its sheet; the last one takes the
    // part with it (AfterRemoveChild).
    for (oAny* placed : part->GetInstances())
      if (oAny* sheet = placed->GetParent())
      {
        placed->RefreshView(tTransform::Identity(), nullptr);
        sheet->RemoveChild(placed, true);
      }
    return 1;
  };
  if (part && wholePart)
    return deletePart();
  if (!part || !gate || gate->GetAddLevel() != ADD_LEVEL_MUST)
  {
    instance->RefreshView(tTransform::Identity(), nullptr);
    RemoveChild(instance, true);
    return 1;
  }
  const int count = CountMustGates(part);
  if (count == 1)
    return deletePart();
  QString text = count > 1 ? Tr("This part has several \"Must\" gates.\nUse Shift+Left to delete them all!")
                           : Tr("This part has also gates with another addlevel,\nwhich have to be deleted first!");
  if (inGroup)
  {
    text += Tr("\n\nClick OK to skip deleting '%1',\nCancel to cancel deleting the group.").arg(instance->GetName());
    return ShowMessage(MSG_ERROR | MSG_OK | MSG_CANCEL, text) == MSG_CANCEL ? -2 : -1;
  }
  ShowMessage(MSG_ERROR | MSG_OK, text);
  return -1;
}

void oSheet::BeforeRemoveChild(oAny* child)
{
  if (!child)
    return;
  if (oInstance* instance = child->AsInstance())
  {
    DetachConnections(instance);
    for (oAny* net : m_nets.ToVector())
      for (oSegment* segment : SegmentsOf(net))
        for (oAny* item : ChildrenOf(segment))
          if (oPinRef* reference = item->AsPinRef())
            if (reference->GetInstanceObject() == instance)
              segment->RemoveChild(reference, true);
  }
  else if (oNet* net = child->AsNet())
  {
    // The buses of the sheet drop their links with the net.
    if (!net->GetReferencingObjects().isEmpty())
      for (oAny* bus : m_buses.ToVector())
        if (bus->GetReferencedObjects().contains(net))
          RemoveReferenceUndoable(bus, net);
    Send(this, NOTIFY_NET_REMOVING, net);
  }
  else if (child->AsModInst())
  {
    oAny* moduleInstance = child;
    DetachConnections(moduleInstance);
    Send(this, NOTIFY_MODINST_REMOVING, moduleInstance);
    QVector<oAny*> owners;
    for (oAny* bus : m_buses.ToVector())
      owners.append(bus);
    for (oAny* net : m_nets.ToVector())
      owners.append(net);
    for (oAny* owner : owners)
      for (oSegment* segment : SegmentsOf(owner))
        for (oAny* item : ChildrenOf(segment))
          if (oPortRef* reference = item->AsPortRef())
            if (reference->GetModInstObject() == moduleInstance)
            {
              // The junction at the freed port point is re-evaluated and
              // the wire pieces of a net joined again.
              int32_t x = 0, y = 0;
              reference->GetReferencePoint(x, y);
              segment->RemoveChild(reference, true);
              if (!segment->GetNet() || !segment->GetParent())
                continue;
              segment->UpdateJunction(x, y, JUNCTION_REMOVE_ONLY, true);
              if (!segment->Empty(1))
                segment->Optimize(cBitSet{LAYER_NETS});
            }
  }
}

void oSheet::AfterRemoveChild(oAny* child)
{
  oInstance* instance = child ? child->AsInstance() : nullptr;
  oPart* part = instance ? instance->GetPart() : nullptr;
  if (part && part->GetParent() && !part->IsInUse())
    part->GetParent()->RemoveChild(part, true);
}

void oSheet::DetachConnections(oAny* object)
{
  oInstance* instance = object ? object->AsInstance() : nullptr;
  if (!instance)
  {
    // Module instances: their port references go with them (BeforeRemoveChild).
    return;
  }
  for (oPin* pin : instance->GetPins())
  {
    oPinRef* reference = FindPinRef(instance, pin);
    if (!reference)
      continue;
    oSegment* segment = GetHoldingSegment(reference);
    if (!segment)
      continue;
    segment->RemoveChild(reference, true);
    const tPoint point = PinPoint(pin, instance);
    segment->UpdateJunction(point.x, point.y, JUNCTION_REMOVE_ONLY, true);
    if (segment->Empty(1) || !segment->GetParent())
      continue;
    segment->Optimize(cBitSet{LAYER_NETS});
    if (pin->GetDirection() != PIN_DIRECTION_SUP || segment->GetName() != pin->GetName())
      continue;
    QString last;
    bool keeps = false;
    for (oAny* item : ChildrenOf(segment))
    {
      const oPinRef* other = item->AsPinRef();
      const oPin* otherPin = other ? other->GetPin() : nullptr;
      if (!otherPin || otherPin->GetDirection() != PIN_DIRECTION_SUP)
        continue;
      if (otherPin->GetName() == pin->GetName())
      {
        keeps = true;
        break;
      }
      last = otherPin->GetName();
    }
    if (!keeps)
      MoveSegmentToNetOrNew(segment, last);
  }
}

void oSheet::MoveSegmentToNetOrNew(oSegment* segment, const QString& name)
{
  if (!segment || (!name.isEmpty() && segment->GetName() == name))
    return;
  QString target = name;
  if (target.isEmpty())
  {
    oNet kind(nullptr);
    target = AdjustText(&kind, QString());
  }
  SheetRename::MoveSegmentToNet(this, segment, target);
}

// ---------------------------------------------------------------- joining

int oSheet::MergeTouchingSegments(oNet* net)
{
  if (!net)
    return 0;
  const QVector<oSegment*> segments = SegmentsOf(net);
  for (oSegment* v : segments)
    for (oWire* w : WiresOf(v))
    {
      for (oSegment* s : segments)
      {
        if (s == v)
          continue;
        for (oWire* x : WiresOf(s))
          if (WiresTouch(this, *x, *w))
          {
            SheetRename::MergeSegments(this, v, s, false);
            return 1;
          }
      }
      for (oAny* otherNet : m_nets.ToVector())
      {
        oNet* other = otherNet->AsNet();
        if (other == net)
          continue;
        for (oSegment* u : SegmentsOf(other))
          for (oWire* y : WiresOf(u))
            if (WiresTouch(this, *w, *y))
            {
              const int answer = ShowMessage(MSG_WARNING | MSG_YES | MSG_NO,
                                             Tr("Merge net '%1' into '%2'?").arg(net->GetName(), other->GetName()));
              if (answer != MSG_YES)
                return -1;
              SheetRename::MergeSegments(this, u, v, false);
              return 1;
            }
      }
    }
  return 0;
}

// ---------------------------------------------------------------- swapping

void oSheet::SwapPinConnections(oInstance* instance, oPin* pinA, oPin* pinB)
{
  if (!instance || !pinA || !pinB || pinA == pinB)
    return;
  const tPoint pa = PinPoint(pinA, instance);
  const tPoint pb = PinPoint(pinB, instance);
  QVector<oPinRef*> references;
  for (oAny* net : m_nets.ToVector())
    for (oSegment* segment : SegmentsOf(net))
      for (oAny* item : ChildrenOf(segment))
        if (oPinRef* reference = item->AsPinRef())
          if (reference->GetInstanceObject() == instance &&
              (reference->GetPin() == pinA || reference->GetPin() == pinB))
            references.append(reference);
  // A segment on both pins keeps its wires: its connections stay the same.
  QVector<oSegment*> onA, onB;
  for (oPinRef* reference : references)
    (reference->GetPin() == pinA ? onA : onB).append(GetHoldingSegment(reference));
  for (oPinRef* reference : references)
  {
    const bool wasA = reference->GetPin() == pinA;
    oSegment* segment = GetHoldingSegment(reference);
    reference->ChangePin(wasA ? pinB : pinA);
    if (!(onA.contains(segment) && onB.contains(segment)))
      MoveConnectionEnd(segment, wasA ? pa : pb, wasA ? pb : pa);
  }
  Send(this, NOTIFY_PIN_SWAPPED, instance, pinA, instance, pinB);
}

void oSheet::MoveConnectionEnd(oSegment* segment, tPoint from, tPoint to)
{
  if (!segment || from == to)
    return;
  oAny* found = segment->FindWireOrJunctionAt(from.x, from.y);
  if (oWire* wire = found ? found->AsWire() : nullptr)
  {
    // The ends at the point move; a wire that only passes through gets a
    // new piece from the point instead.
    const bool first = wire->GetEndPoint(0) == from;
    const bool second = wire->GetEndPoint(1) == from;
    if (first || second)
    {
      wire->ChangeWithUndo([wire, first, second, to] {
        if (first)
          wire->SetEndPoint(0, to, false);
        if (second)
          wire->SetEndPoint(1, to, false);
      });
      return;
    }
    found = nullptr;
  }
  else if (oJunction* junction = found ? found->AsJunction() : nullptr)
  {
    const int layer = junction->GetLayer();
    junction->ChangeWithUndo([junction, to, layer] { junction->Set(to.x, to.y, layer); });
    return;
  }
  oWire* wire = new oWire(segment);
  wire->Set(from.x, from.y, to.x, to.y, g_NetWireWidth, LAYER_NETS, 0);
  segment->InsertObject(wire);
}

void oSheet::UpdatePinJunctions()
{
  for (oAny* net : m_nets.ToVector())
    for (oSegment* segment : SegmentsOf(net))
      for (oAny* item : ChildrenOf(segment))
      {
        const oPinRef* reference = item->AsPinRef();
        const oInstance* instance = reference ? reference->GetInstance() : nullptr;
        const oPin* pin = reference ? reference->GetPin() : nullptr;
        if (!instance || !pin || segment->GetParent() != net)
          continue;
        const tPoint point = PinPoint(pin, instance);
        segment->UpdateJunction(point.x, point.y, JUNCTION_PASTE, true);
      }
}

void oSheet::MoveWireEndNearInstance(oInstance* instance, oWire* wire, tPoint point)
{
  if (!instance || !wire)
    return;
  const tRect box = instance->GetTransformedBoundingRect();
  const tPoint first = wire->GetEndPoint(0);
  const int which = box.ContainsPoint(first.x, first.y) ? 0 : 1;
  wire->ChangeWithUndo([wire, which, point] { wire->SetEndPoint(which, point, false); });
}

// ---------------------------------------------------------------- splitting

namespace
{
// The connection points of a segment item: the ends of a wire, the point of
// a junction or of a reference.
QVector<tPoint> ItemPoints(const oAny* item)
{
  if (const oWire* wire = item->AsWire())
    return {wire->GetEndPoint(0), wire->GetEndPoint(1)};
  tPoint point{0, 0};
  item->GetReferencePoint(point.x, point.y);
  return {point};
}

// Whether the point lies on the item: on a wire, or on the item's point.
bool PointOnItem(tPoint point, const oAny* item)
{
  if (const oWire* wire = item->AsWire())
    return PointOnWire(point, *wire);
  return ItemPoints(item).first() == point;
}

bool ItemsConnect(const oAny* a, const oAny* b)
{
  for (const tPoint& point : ItemPoints(a))
    if (PointOnItem(point, b))
      return true;
  for (const tPoint& point : ItemPoints(b))
    if (PointOnItem(point, a))
      return true;
  return false;
}

// The segment's wires, junctions and references in connected groups, the
// largest first (ties in the order of their first item).
QVector<QVector<oAny*>> ConnectedGroups(oSegment* segment)
{
  QVector<oAny*> items;
  for (oAny* child : ChildrenOf(segment))
    if (child->AsWire() || child->AsJunction() || child->AsPinRef() || child->AsPortRef())
      items.append(child);
  QVector<int> group(items.size(), -1);
  QVector<QVector<oAny*>> groups;
  for (int start = 0; start < items.size(); ++start)
  {
    if (group[start] >= 0)
      continue;
    const int number = groups.size();
    groups.append(QVector<oAny*>());
    QVector<int> pending{start};
    group[start] = number;
    while (!pending.isEmpty())
    {
      const int current = pending.takeLast();
      groups[number].append(items[current]);
      for (int other = 0; other < items.size(); ++other)
        if (group[other] < 0 && ItemsConnect(items[current], items[other]))
        {
          group[other] = number;
          pending.append(other);
        }
    }
  }
  // Keep the segment's own order inside each group.
  for (QVector<oAny*>& members : groups)
    std::sort(members.begin(), members.end(),
              [&items](oAny* a, oAny* b) { return items.indexOf(a) < items.indexOf(b); });
  std::stable_sort(groups.begin(), groups.end(),
                   [](const QVector<oAny*>& a, const QVector<oAny*>& b) { return a.size() > b.size(); });
  return groups;
}

QString FixedName(const oSheet* sheet, const oSegment* segment)
{
  QString name;
  return SheetRename::GetFixedNetName(name, sheet, segment);
}
}  // namespace

bool oSheet::SplitSegment(oSegment* segment, bool supplyRemoved)
{
  if (!segment || segment->Empty(1))
    return false;
  oAny* owner = segment->GetParent();
  oNet* net = owner ? owner->AsNet() : nullptr;
  oBus* bus = owner ? owner->AsBus() : nullptr;
  if (!net && !bus)
    return false;
  const QVector<QVector<oAny*>> groups = ConnectedGroups(segment);
  if (groups.size() <= 1)
  {
    if (supplyRemoved && net)
    {
      const QString name = FixedName(this, segment);
      if (name != segment->GetName())
        MoveSegmentToNetOrNew(segment, name);
    }
    return false;
  }

  Send(this, tNotification::SUSPEND_ANNOTATION);
  QVector<oSegment*> created;
  for (int index = 1; index < groups.size(); ++index)
  {
    oSegment* piece = new oSegment(owner);
    owner->InsertObject(piece, segment);
    bool marked = false;
    for (oAny* item : groups[index])
    {
      marked = marked || item->HasFlags(0x00F);
      MoveToParent(item, piece, true);
    }
    if (marked)
      piece->SetFlags(0x400);
    created.append(piece);
  }
  // Labels go to the piece nearest to them.
  for (oAny* child : ChildrenOf(segment))
  {
    if (!child->AsLabel())
      continue;
    int32_t x = 0, y = 0;
    child->GetReferencePoint(x, y);
    oSegment* nearest = net ? FindNearestSegment(net, nullptr, x, y) : FindNearestSegment(nullptr, bus, x, y);
    if (nearest && nearest != segment)
      MoveToParent(child, nearest, true);
  }
  if (net)
  {
    oSegment* first = created.first();
    const QString firstName = FixedName(this, first);
    const QString oldName = firstName.isEmpty() ? QString() : FixedName(this, segment);
    const QVector<std::pair<oSegment*, QString>> candidates{{first, firstName}, {segment, oldName}};
    for (const auto& candidate : candidates)
      if (candidate.second != net->GetName())
      {
        Send(this, tNotification::RESUME_ANNOTATION);
        MoveSegmentToNetOrNew(candidate.first, candidate.second);
        Send(this, tNotification::SUSPEND_ANNOTATION);
        break;
      }
  }
  Send(this, tNotification::RESUME_ANNOTATION);
  return true;
}

// ---------------------------------------------------------------- gate swap

void oSheet::SwapGates(oInstance* a, oInstance* b, oPart* part, oGate* gate)
{
  if (!a)
    return;
  oSymbol* oldSymbol = a->GetSymbol();
  oSymbol* newSymbol = oldSymbol;
  oPart* oldPart = a->GetPart();
  oGate* oldGate = a->GetGate();
  std::unique_ptr<oAny> oldState;
  auto setPartAndGate = [](oInstance* instance, oPart* newPart, oGate* newGate) {
    instance->ChangeWithUndo([instance, newPart, newGate] {
      instance->SetPlacement(instance->X(), instance->Y(), instance->GetRotation(), newPart, newGate);
    });
  };
  if (b)
  {
    oPart* otherPart = b->GetPart();
    oGate* otherGate = b->GetGate();
    if (otherPart != oldPart)
    {
      oSymbol* otherSymbol = b->GetSymbol();
      if (otherSymbol != oldSymbol && otherSymbol && oldSymbol)
        for (oAny* netObject : m_nets.ToVector())
          for (oSegment* segment : SegmentsOf(netObject))
            for (oAny* item : ChildrenOf(segment))
              if (oPinRef* reference = item->AsPinRef())
              {
                const oPin* pin = reference->GetPin();
                if (!pin)
                  continue;
                if (reference->GetInstanceObject() == a)
                  reference->ChangePin(otherSymbol->FindPin(pin->GetName()));
                else if (reference->GetInstanceObject() == b)
                  reference->ChangePin(oldSymbol->FindPin(pin->GetName()));
              }
      newSymbol = otherSymbol;
    }
    setPartAndGate(a, otherPart, otherGate);
    setPartAndGate(b, oldPart, oldGate);
  }
  else
  {
    oldState.reset(a->Duplicate());
    setPartAndGate(a, part, gate);
  }
  if (oldSymbol)
    for (oAny* child : ChildrenOf(oldSymbol))
      if (oPin* pin = child->AsPin())
      {
        oPin* newPin = newSymbol == oldSymbol || !newSymbol ? pin : newSymbol->FindPin(pin->GetName());
        Send(this, NOTIFY_PIN_SWAPPED, a, newPin, b ? static_cast<oAny*>(b) : oldState.get(), pin);
      }
  if (!b && oldPart && oldPart != part && oldPart->GetInstances().isEmpty() && oldPart->GetParent())
    oldPart->GetParent()->RemoveChild(oldPart, true);
}

// ---------------------------------------------------------------- container hooks

void oSheet::AfterInsertChild(oAny* child)
{
  if (child && child->AsModInst())
    Send(this, NOTIFY_MODINST_INSERTED, child);
}

void oSheet::AddChild(oAny* child, oAny* before)
{
  if (child && child->AsSheetGroup())
  {
    const QString name = child->GetName();
    cObjListIterator<oAny*> it;
    oAny* existing = nullptr;
    for (it.Begin(m_sheetGroups); it.Current() && !existing; it.Next())
      if (it.Current() != child && it.Current()->GetName() == name)
        existing = it.Current();
    if (existing)
    {
      static_cast<cObjListBase&>(m_sheetGroups).TakeAny(existing);
      delete existing;
    }
  }
  oEditable::AddChild(child, before);
}

// ---------------------------------------------------------------- paste

namespace
{
// The copies made from each source group's members.
using tGroupCopies = QHash<oBaseGroup*, QVector<oAny*>>;

void RememberGroups(tGroupCopies& copies, const oAny* source, oAny* copy)
{
  if (!source || !copy || !source->CanJoinGroup())
    return;
  for (oBaseGroup* group : source->GetGroupRefs())
    copies[group].append(copy);
}

// The copies of the children of a copied object, through the source's map of
// children to copies.
void RememberChildGroups(tGroupCopies& copies, oAny* source)
{
  oStructured* structured = source ? source->AsStructured() : nullptr;
  if (!structured)
    return;
  const oStructured::tCopyMap map = structured->CopyMap();
  cObjListIterator<oAny*> it;
  for (it.Begin(structured->Children()); it.Current(); it.Next())
    if (oAny* copy = map.value(it.Current(), nullptr))
      RememberGroups(copies, it.Current(), copy);
}

}  // namespace

void oSheet::CopyChildrenFiltered(tCopyFilter& filter, oAny* source, const tTransform& transform)
{
  CopyChildrenMapped(filter, tSheetCopyMaps(), source, transform);
}

void oSheet::CopyChildrenMapped(tCopyFilter& filter, const tSheetCopyMaps& maps, oAny* source,
                                const tTransform& transform)
{
  if (!source)
    return;
  tGroupCopies groupCopies;
  oSheet* sourceSheet = source->AsSheet();

  // 1. Plain objects (the own list of a sheet, every list of anything else).
  QVector<cObjListBase*> lists;
  if (sourceSheet)
    lists.append(&sourceSheet->Children());
  else
    lists = source->GetChildLists();
  for (cObjListBase* list : lists)
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(*list); it.Current(); it.Next())
    {
      oAny* child = it.Current();
      if (!child->PassesCopyFilter(filter))
      {
        CopyChildrenMapped(filter, maps, child, transform);
        continue;
      }
      oAny* copy = child->CopyTransformed(transform);
      if (!copy)
        continue;
      InsertObject(copy, nullptr);
      RememberGroups(groupCopies, child, copy);
      RememberChildGroups(groupCopies, child);
      copy->RefreshArea(tTransform::Identity());
    }
  }
  if (!sourceSheet)
    return;

  // 3. Gate instances.
  QHash<const oAny*, oInstance*> instances;
  oSchematicBase* owner = GetSchematicBaseOwner();
  for (oAny* item : sourceSheet->Instances().ToVector())
  {
    oInstance* original = item->AsInstance();
    oPart* part = maps.parts.value(original->GetPart(), nullptr);
    if (!part && original->GetPart() && owner && original->GetPart()->GetParent() == owner)
      part = original->GetPart();
    if (!part)
      continue;
    oGate* gate = original->GetGate();
    if (maps.gates)
      gate = maps.gates->value(gate, gate);
    oAny* copyObject = original->CopyTransformed(transform);
    oInstance* copy = copyObject ? copyObject->AsInstance() : nullptr;
    if (!copy)
    {
      delete copyObject;
      continue;
    }
    copy->SetPlacement(copy->X(), copy->Y(), copy->GetRotation(), part, gate);
    InsertObject(copy, nullptr);
    RememberGroups(groupCopies, original, copy);
    RememberChildGroups(groupCopies, original);
    copy->RefreshArea(tTransform::Identity());
    instances.insert(original, copy);
  }

  // Points the pin references of a copied segment at the copied instances;
  // a reference whose instance or pin has no copy, and every port reference
  // (module instances are not pasted), is dropped: it could not be written
  // and read back.
  auto repoint = [&instances](oSegment* copy) {
    QVector<oAny*> orphans;
    for (oAny* item : ChildrenOf(copy))
    {
      if (item->AsPortRef())
      {
        orphans.append(item);
        continue;
      }
      oPinRef* reference = item->AsPinRef();
      if (!reference)
        continue;
      oInstance* instance = instances.value(reference->GetInstanceObject(), nullptr);
      const oPin* pin = reference->GetPin();
      oSymbol* symbol = instance ? instance->GetSymbol() : nullptr;
      oPin* target = symbol && pin ? symbol->FindPin(pin->GetName()) : nullptr;
      if (!target)
      {
        orphans.append(item);
        continue;
      }
      reference->Set(instance, target);
    }
    for (oAny* orphan : orphans)
    {
      copy->Take(orphan);
      delete orphan;
    }
  };
  auto copySegments = [&](oAny* from, oAny* into) {
    for (oSegment* segment : SegmentsOf(from))
    {
      oAny* copyObject = segment->CopyTransformed(transform);
      oSegment* copy = copyObject ? copyObject->AsSegment() : nullptr;
      if (!copy)
      {
        delete copyObject;
        continue;
      }
      repoint(copy);
      into->InsertObject(copy, nullptr);
      RememberChildGroups(groupCopies, segment);
      for (oAny* item : ChildrenOf(copy))
        if (oPinRef* reference = item->AsPinRef())
          Send(this, NOTIFY_PIN_CONNECTED, reference);
      copy->RefreshArea(tTransform::Identity());
    }
  };

  // 5. Buses join a bus of an equivalent name.
  for (oAny* item : sourceSheet->Buses().ToVector())
  {
    oBus* original = item->AsBus();
    oBus* bus = FindBusByName(original->GetName());
    if (!bus)
    {
      bus = new oBus(this);
      bus->SetName(original->GetName());
      InsertObject(bus, nullptr);
    }
    copySegments(original, bus);
  }

  // 6. Nets keep a name that something fixes; others get a fresh one.
  for (oAny* item : sourceSheet->Nets().ToVector())
  {
    oNet* original = item->AsNet();
    const QString name = original->GetName();
    bool keep = filter.keepNames || AnySegmentHasLabel(original->Children()) || sourceSheet->IsNetInAnyBus(name);
    for (oSegment* segment : SegmentsOf(original))
      keep = keep || segment->HasSupplyPin();
    oNet* net = keep ? FindNet(name) : nullptr;
    if (!net)
    {
      net = new oNet(this);
      const QString newName = keep ? name : AdjustText(net, name);
      const int netClass = owner ? owner->GetNetClassOfNet(newName, original->GetNetClass()) : original->GetNetClass();
      net->SetNameAndClass(newName, netClass);
      InsertObject(net, nullptr);
    }
    copySegments(original, net);
  }

  // 7. The copies join the groups that the map names.
  for (auto it = groupCopies.constBegin(); it != groupCopies.constEnd(); ++it)
    if (oBaseGroup* group = maps.groups.value(it.key(), nullptr))
    {
      oBaseGroup::tObjectList members;
      for (oAny* copy : it.value())
        members.append(copy);
      group->AddObjects(members);
    }
}
