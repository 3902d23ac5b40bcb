// The board's operations that change which signal an object or a contact
// belongs to.

#include "o_board.h"

#include "boardquery.h"
#include "cstools.h"
#include "dfvias.h"
#include "messages.h"
#include "o_contactref.h"
#include "o_device.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_instance.h"
#include "o_net.h"
#include "o_part.h"
#include "o_pinref.h"
#include "o_segment.h"
#include "o_signal.h"
#include "o_smd.h"
#include "o_via.h"
#include "o_wire.h"
#include "overlaplist.h"
#include "settings.h"
#include "talvoassert.h"
#include "wireedit.h"

namespace
{
constexpr int NOTIFY_PADS_SWAPPED = 2;
constexpr uint32_t SIGNAL_FLAG_FROM_MARKED = 1024;

// The span a contact occupies: its own layer for an SMD, every copper layer
// for a pad.
uint8_t ContactSpan(const oContact* contact)
{
  const oSmd* smd = contact->AsSmd();
  return smd ? LayerSpanOf(smd->GetLayer()) : THROUGH_LAYER_SPAN;
}

// The layer a contact lies on: 17 (Pads) for a pad, the SMD's layer.
int ContactLayerOf(const oContact* contact)
{
  const oSmd* smd = contact ? contact->AsSmd() : nullptr;
  return smd ? smd->GetLayer() : 17;
}

struct tFoundRef
{
  oAny* reference = nullptr;
  oSignal* signal = nullptr;
};

tFoundRef FindReference(const cObjList<oSignal*>& signals, const oElement* element, const oContact* contact)
{
  for (oSignal* signal : signals.Items())
    for (oAny* child : signal->Children().ToVector())
    {
      const oContactRef* reference = child->AsContactRef();
      if (reference && reference->GetElement() == element && reference->GetContact() == contact)
        return {child, signal};
    }
  return {};
}
}  // namespace

// ---- contact moves ----

bool oBoard::MoveContactsToSignal(const tContactSet& contacts, const QString& sourceName,
                                  const QString& targetName, int netClass)
{
  tSplitPointList stay;
  tSplitPointList move;

  oSignal* target = nullptr;
  if (!targetName.isNull())
  {
    target = FindSignal(targetName);
    if (!target)
    {
      target = new oSignal(this);
      target->SetName(targetName);
      target->SetNetClass(netClass);
      InsertObject(target, nullptr);
    }
  }

  oSignal* source = FindSignal(sourceName);
  // A signal cannot take contacts from itself: dividing its copper against
  // itself would delete the wires that join the contacts.
  if (!source || source == target)
    return false;

  bool moved = false;
  for (oAny* child : source->Children().ToVector())
  {
    oContactRef* reference = child->AsContactRef();
    const oContact* contact = reference ? reference->GetContact() : nullptr;
    if (!contact)
      continue;
    const uint8_t span = ContactSpan(contact);
    if (ContactSetContains(contacts, reference->GetElement(), contact->GetName()))
    {
      move.Add(contact->X(), contact->Y(), span);
      if (target)
        MoveIntoContainer(reference, target, true);
      else
        source->RemoveChild(reference, true);
      moved = true;
    }
    else
      stay.Add(contact->X(), contact->Y(), span);
  }

  if (!SignalSplitSuppressed() && !source->Empty())
  {
    cSignalSplitter splitter;
    splitter.Run(source, target, stay, move);
  }
  if (source->Empty())
    RemoveChild(source, true);
  return moved;
}

bool oBoard::MoveNetContactsToSignal(const oNet* net, const QString& newName)
{
  if (!net)
    return false;
  tContactSet contacts;
  for (cObjListBase* list : const_cast<oNet*>(net)->GetChildLists())
    for (oAny* child : list->ToVector())
      if (const oSegment* segment = child ? child->AsSegment() : nullptr)
        AddSegmentContacts(segment, contacts);
  return MoveContactsToSignal(contacts, net->GetName(), newName, net->GetNetClass());
}

bool oBoard::MoveSegmentContactsToSignal(const oSegment* segment, const QString& newName)
{
  if (!segment)
    return false;
  tContactSet contacts;
  AddSegmentContacts(segment, contacts);
  const oNet* net = segment->GetNet();
  return MoveContactsToSignal(contacts, segment->GetName(), newName, net ? net->GetNetClass() : 0);
}

void oBoard::AddPinRefContacts(const oPinRef* pinRef, tContactSet& contacts, const QString& elementName)
{
  const oInstance* instance = pinRef ? pinRef->GetInstance() : nullptr;
  const oPart* part = instance ? instance->GetPart() : nullptr;
  if (!part)
    return;
  const oElement* element = FindElement(elementName.isEmpty() ? part->GetName() : elementName);
  const oDevice* device = part->GetDevice();
  if (!element || !device)
    return;
  for (const QString& name : device->GetPinPadNames(instance->GetGate(), pinRef->GetPin()))
    contacts.insert(element, name);
}

void oBoard::AddSegmentContacts(const oSegment* segment, tContactSet& contacts)
{
  if (!segment)
    return;
  for (oAny* child : segment->Children().ToVector())
    if (const oPinRef* pinRef = child ? child->AsPinRef() : nullptr)
      AddPinRefContacts(pinRef, contacts);
}

bool oBoard::DetachPinRefContacts(const oPinRef* pinRef, const QString& signalName, const QString& elementName)
{
  tContactSet contacts;
  AddPinRefContacts(pinRef, contacts, elementName);
  return MoveContactsToSignal(contacts, signalName, QString(), 0);
}

// ---- splitting ----

bool oBoard::SplitSignal(oSignal* signal)
{
  if (!signal)
    return true;
  int references = 0;
  bool others = false;
  for (oAny* child : signal->Children().ToVector())
  {
    if (child->AsContactRef())
      ++references;
    else
      others = true;
  }
  if (!others && references <= 1)
  {
    RemoveChild(signal, true);
    return true;
  }

  tOverrideCursorGuard busy(true);
  cSignalOverlapList overlaps(signal, cBitSet{1, cBitSet::BSR, 16, 19, cBitSet::BSE});
  tOverlapGroup* groups = overlaps.BuildGroups();
  const int pieces = cOverlapList::CountGroups(groups, false);
  if (pieces < 2)
    return true;
  if (pieces > 2)
  {
    ShowMessage(MSG_ERROR | MSG_OK | MSG_CANCEL,
                TranslateInContext("oBoard", "Use ratsnest before deleting airwires!"));
    return false;
  }

  cOverlapList::RemoveLoneContactRefs(groups);
  cOverlapList::ComputeGroupWeights(groups);
  cOverlapList::MoveHeaviestGroupFirst(groups);
  for (tOverlapGroup* group = groups ? groups->next : nullptr; group; group = group->next)
  {
    QVector<oAny*> objects;
    for (tOverlapMember* member = group->members; member; member = member->next)
      if (member->object && !member->ownsCopy && !member->object->AsPolygon() &&
          member->object->GetParent() == signal && !objects.contains(member->object))
        objects.append(member->object);
    if (objects.isEmpty())
      continue;
    oSignal* piece = new oSignal(this);
    piece->SetName(AdjustText(signal, QString()));
    piece->SetNetClass(signal->GetNetClass());
    InsertObject(piece, signal);
    bool marked = false;
    for (oAny* object : objects)
    {
      marked = marked || (object->GetFlags() & 0xF) != 0;
      MoveIntoContainer(object, piece, true);
    }
    if (marked)
      piece->SetFlags(SIGNAL_FLAG_FROM_MARKED);
  }
  return true;
}

// ---- pad swap ----

void oBoard::SwapPads(oElement* element1, oContact* contact1, oElement* element2, oContact* contact2)
{
  if (!contact1 || !contact2)
    return;
  const tPoint point1{contact1->X(), contact1->Y()};
  const tPoint point2{contact2->X(), contact2->Y()};
  const int layer1 = ContactLayerOf(contact1);
  const int layer2 = ContactLayerOf(contact2);

  const tFoundRef first = FindReference(m_signals, element1, contact1);
  const tFoundRef second = FindReference(m_signals, element2, contact2);
  if (first.reference && !first.signal)
    TalvoAssert(QStringLiteral("Signal1"), QStringLiteral(__FILE__), __LINE__);
  if (second.reference && !second.signal)
    TalvoAssert(QStringLiteral("Signal2"), QStringLiteral(__FILE__), __LINE__);

  // The copy of a reference pointed at the other contact.
  auto repointed = [](const oAny* reference, oElement* element, oContact* contact) {
    oContactRef* copy = static_cast<oContactRef*>(reference->Duplicate());
    copy->Assign(element, contact, copy->GetRouteTag());
    return copy;
  };
  if (first.signal && first.signal == second.signal)
  {
    // Both contacts already belong to the same signal: their connections
    // and copper stay as they are.
  }
  else if (first.reference && second.reference)
  {
    oAny* copy1 = first.reference->Duplicate();
    oAny* copy2 = second.reference->Duplicate();
    first.signal->RemoveChild(first.reference, true);
    second.signal->RemoveChild(second.reference, true);
    first.signal->InsertObject(copy2, nullptr);
    second.signal->InsertObject(copy1, nullptr);
  }
  else if (first.reference)
  {
    oAny* moved = repointed(first.reference, element2, contact2);
    first.signal->RemoveChild(first.reference, true);
    first.signal->InsertObject(moved, nullptr);
  }
  else if (second.reference)
  {
    oAny* moved = repointed(second.reference, element1, contact1);
    second.signal->RemoveChild(second.reference, true);
    second.signal->InsertObject(moved, nullptr);
  }

  if (!first.signal || first.signal != second.signal)
  {
    if (first.signal)
      MoveSignalEndsAtPad(first.signal, point1, layer1, point2, layer2);
    if (second.signal)
      MoveSignalEndsAtPad(second.signal, point2, layer2, point1, layer1);
  }

  tNotification notification(NOTIFY_PADS_SWAPPED, element1, contact1, element2, contact2);
  Notify(notification);
}

void oBoard::MoveSignalEndsAtPad(oSignal* signal, tPoint from, int fromLayer, tPoint to, int toLayer)
{
  if (!signal)
    return;
  cBitSet layers = fromLayer && fromLayer != 17 ? cBitSet(fromLayer) : CopperLayers();
  layers.Include(19);
  if (!signal->FindObjectAt(from.x, from.y, layers))
    return;

  // The wire ends and vias at the from point on the search layers move to
  // the to point.
  QVector<oWire*> movedWires;
  for (oAny* child : signal->Children().ToVector())
  {
    if (oWire* wire = child->AsWire())
    {
      if (!layers.Contains(wire->GetLayer()))
        continue;
      bool moved = false;
      for (int end = 0; end < 2; ++end)
        if (wire->GetEndPoint(end).x == from.x && wire->GetEndPoint(end).y == from.y)
        {
          wire->ChangeWithUndo([wire, end, to] { wire->SetEndPoint(end, to, false); });
          moved = true;
        }
      if (moved)
        movedWires.append(wire);
    }
    else if (oVia* via = child->AsVia())
    {
      if (via->X() != from.x || via->Y() != from.y)
        continue;
      bool onLayers = false;
      for (int layer = SpanFirstLayer(via->Span()); layer <= SpanLastLayer(via->Span()); ++layer)
        onLayers = onLayers || layers.Contains(layer);
      if (!onLayers)
        continue;
      const tTransform shift(tRotation(), to.x - from.x, to.y - from.y);
      via->ChangeWithUndo([via, shift] { via->Transform(shift, false); });
    }
  }

  if (toLayer && toLayer != fromLayer)
    for (oWire* wire : movedWires)
      if (wire->GetParent() == signal && wire->GetLayer() != toLayer && wire->GetLayer() != 19)
        WireRipup(*wire);
}

// ---- signal membership ----

void oBoard::MoveToSignal(oAny* object, const QString& signalName)
{
  if (!object)
    return;
  oSignal* holder = FindOwnerSignal(object);
  oSignal* signal = FindSignal(signalName);
  if (!signal)
  {
    int netClass = 0;
    if (holder)
      netClass = holder->GetNetClass();
    else if (const cEditParameters* parameters = GetEditParameters())
      netClass = parameters->GetNetClass();
    signal = new oSignal(this);
    signal->SetName(signalName);
    signal->SetNetClass(netClass);
    InsertObject(signal, nullptr);
  }
  if (signal == object->GetParent())
    return;
  MoveIntoContainer(object, signal, false);
}

bool oBoard::RemoveAirwires(uint32_t signalMask)
{
  bool any = false;
  for (oSignal* signal : m_signals.Items())
    if (signalMask == 0 || (signal->GetFlags() & signalMask) != 0)
      any = signal->RemoveAirwires() || any;
  return any;
}

bool oBoard::UsesNetClass(int netClass) const
{
  for (const oSignal* signal : m_signals.Items())
    if (signal->GetNetClass() == netClass)
      return true;
  return false;
}
