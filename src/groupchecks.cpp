// Group checks of design blocks: the link record, the independence check,
// the partner selection, the side-B rules and the consistency check.
#include "groupchecks.h"
#include "settings.h"

#include "cstools.h"
#include "messages.h"
#include "o_board.h"
#include "o_contactref.h"
#include "o_device.h"
#include "o_deviceset.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_gate.h"
#include "o_group.h"
#include "o_instance.h"
#include "o_part.h"
#include "o_pin.h"
#include "o_pinref.h"
#include "o_schematic.h"
#include "o_sheet.h"
#include "o_signal.h"
#include "o_smd.h"
#include "o_symbol.h"

#include <QSet>

namespace
{
constexpr uint32_t SELECTION_MARKS = OBJ_SELECTED;
constexpr int MAX_MESSAGE_LINES = 10;

QString Tr(const char* text)
{
  return TranslateInContext("o_group", text);
}

// The live children of every child list of the object, in list order.
QVector<oAny*> ChildrenOf(oAny* object)
{
  QVector<oAny*> children;
  if (!object)
    return children;
  for (cObjListBase* list : object->GetChildLists())
    if (list)
      children += list->ToVector();
  return children;
}

oAny* PartnerOf(oAny* object)
{
  return object ? object->GetPartnerObject(nullptr, 0) : nullptr;
}

oAny* ChildOfKind(oAny* owner, const QString& name, bool (*test)(const oAny*))
{
  for (oAny* child : ChildrenOf(owner))
    if (test(child) && child->GetName() == name)
      return child;
  return nullptr;
}

bool IsNet(const oAny* object)
{
  return object->AsNet() != nullptr;
}

oAny* InstancePart(const oAny* instance)
{
  const oInstance* gateInstance = instance ? instance->AsInstance() : nullptr;
  return gateInstance ? gateInstance->GetPart() : nullptr;
}

// The instances of a part on every sheet of its schematic or module, in
// sheet order.
QVector<oAny*> PartInstances(const oAny* object)
{
  QVector<oAny*> result;
  const oPart* part = object ? object->AsPart() : nullptr;
  oAny* owner = part ? part->GetParent() : nullptr;
  const oSchematicBase* schematic = owner ? owner->AsSchematicBase() : nullptr;
  if (!schematic)
    return result;
  for (const oSheet* sheet : schematic->SheetVector())
    for (oAny* instance : sheet->Instances().ToVector())
      if (instance->AsInstance() && instance->AsInstance()->GetPart() == part)
        result.append(instance);
  return result;
}

oAny* PinRefInstance(const oAny* object)
{
  const oPinRef* pinRef = object ? object->AsPinRef() : nullptr;
  return pinRef ? pinRef->GetInstanceObject() : nullptr;
}

oPin* PinRefPin(const oAny* object)
{
  const oPinRef* pinRef = object ? object->AsPinRef() : nullptr;
  return pinRef ? pinRef->GetPin() : nullptr;
}

oAny* ContactRefElement(const oAny* object)
{
  const oContactRef* contactRef = object ? object->AsContactRef() : nullptr;
  return contactRef ? contactRef->GetElement() : nullptr;
}

oAny* ContactRefContact(const oAny* object)
{
  const oContactRef* contactRef = object ? object->AsContactRef() : nullptr;
  return contactRef ? contactRef->GetContact() : nullptr;
}

// The names of the package pads the pin of the gate instance is connected
// to, from the device of the instance's part.
QStringList PinPads(const oAny* object, const oPin* pin)
{
  const oInstance* instance = object ? object->AsInstance() : nullptr;
  const oPart* part = instance ? instance->GetPart() : nullptr;
  const oDevice* device = part ? part->GetDevice() : nullptr;
  if (!device || !pin)
    return QStringList();
  return device->GetPinPadNames(instance->GetGate(), pin);
}

// Every contact reference of the signal whose element is named like the
// element and whose contact has one of the pad names.
QVector<oAny*> ContactRefsOf(oAny* signal, const QString& elementName, const QStringList& padNames)
{
  QVector<oAny*> result;
  for (oAny* child : ChildrenOf(signal))
  {
    if (!child->AsContactRef())
      continue;
    oAny* element = ContactRefElement(child);
    oAny* contact = ContactRefContact(child);
    if (element && contact && element->GetName() == elementName && padNames.contains(contact->GetName()))
      result.append(child);
  }
  return result;
}

// The schematic pins, with their gate instances, that stand for the
// contact of a contact reference: the device of the element's partner part
// names the gate and pin connected to the contact.
QVector<QPair<oAny*, oAny*>> PinsOfContact(const oAny* contactRef)
{
  QVector<QPair<oAny*, oAny*>> keys;
  oAny* contact = ContactRefContact(contactRef);
  oAny* partner = PartnerOf(ContactRefElement(contactRef));
  const oPart* part = partner ? partner->AsPart() : nullptr;
  const oDevice* device = part ? part->GetDevice() : nullptr;
  if (!contact || !device)
    return keys;
  QString gateName;
  const QString pinName = device->FindPinByContactName(contact->GetName(), gateName);
  if (pinName.isEmpty())
    return keys;
  for (oAny* object : PartInstances(part))
  {
    const oInstance* instance = object->AsInstance();
    const oGate* gate = instance->GetGate();
    const oSymbol* symbol = instance->GetSymbol();
    if (gate && symbol && gate->GetName() == gateName)
      if (oPin* pin = symbol->FindPin(pinName))
        keys.append(qMakePair(static_cast<oAny*>(pin), object));
  }
  return keys;
}

// A power pin (direction "pwr") of a gate of a part's device set, with the
// part's instance of that gate (null when it has none).
struct tPowerPin
{
  oAny* instance;
  const oDevice* device;
  const oGate* gate;
  oPin* pin;
};

// The power pins of every gate of the part's device set, gates in list order.
QVector<tPowerPin> PowerPins(const oAny* object)
{
  QVector<tPowerPin> result;
  const oPart* part = object ? object->AsPart() : nullptr;
  const oDevice* device = part ? part->GetDevice() : nullptr;
  const oDeviceSet* set = part ? part->GetDeviceSet() : nullptr;
  if (!device || !set)
    return result;
  const QVector<oAny*> instances = PartInstances(part);
  cObjListIterator<oAny*> gates;
  for (gates.Begin(set->Gates()); gates.Current(); gates.Next())
  {
    const oGate* gate = gates.Current()->AsGate();
    const oSymbol* symbol = gate ? gate->GetSymbol() : nullptr;
    if (!symbol)
      continue;
    oAny* instance = nullptr;
    for (oAny* candidate : instances)
      if (candidate->AsInstance()->GetGate() == gate)
      {
        instance = candidate;
        break;
      }
    cObjListIterator<oAny*> children;
    for (children.Begin(symbol->Children()); children.Current(); children.Next())
      if (oPin* pin = children.Current()->AsPin())
        if (pin->GetDirection() == PIN_DIRECTION_PWR)
          result.append(tPowerPin{instance, device, gate, pin});
  }
  return result;
}

// The group's members in walk order (taken before the walk changes marks).
QVector<oAny*> MembersOf(const oGroup* group)
{
  return group ? group->Members() : QVector<oAny*>();
}
}  // namespace

oAny* NetOfObject(const oAny* object)
{
  for (oAny* owner = object ? object->GetParent() : nullptr; owner; owner = owner->GetParent())
    if (owner->AsNet())
      return owner;
  return nullptr;
}

oAny* SignalOfObject(const oAny* object)
{
  for (oAny* owner = object ? object->GetParent() : nullptr; owner; owner = owner->GetParent())
    if (owner->AsSignal())
      return owner;
  return nullptr;
}

// ---- Ordered object lists ----

void tGroupLink::tObjectLists::Add(oAny* key, oAny* value)
{
  auto found = lists.find(key);
  if (found == lists.end())
  {
    keys.append(key);
    found = lists.insert(key, QVector<oAny*>());
  }
  if (value && !found->contains(value))
    found->append(value);
}

void tGroupLink::tObjectLists::RemoveKey(oAny* key)
{
  lists.remove(key);
  keys.removeAll(key);
}

void tGroupLink::tObjectLists::Clear()
{
  keys.clear();
  lists.clear();
}

// ---- oGroup operations of the pairing ----

tGroupLink* oGroup::GetOrCreateLink()
{
  if (m_link)
    return m_link;
  oDrawing* drawing = GetDrawing();
  if (!drawing || !drawing->GetPartnerDrawing())
    return nullptr;
  auto* link = new tGroupLink;
  link->sideA = this;
  SetLink(link);
  return link;
}

uint32_t oGroup::SelectWhole(oAny* object, oDrawing* drawing)
{
  if (!object)
    return 0;
  // The object marks itself over the whole coordinate range, with the
  // drawing's layer display table.
  uint32_t bits = object->MarkInArea(tMarkArea::Whole(),
                                     drawing ? drawing->EditParameters().LayerAttributes().flags : nullptr, 0);
  if (object->HasFlags(SELECTION_MARKS))
    bits |= OBJ_CHILD_SELECTED;
  if (bits)
    for (oAny* owner = object->GetParent(); owner; owner = owner->GetParent())
      owner->SetFlags(bits);
  return bits;
}

// ---- Independence check ----

QString IndependenceMessage(const QStringList& lines)
{
  QString message = Tr("The selection doesn't form an independent Design Block!\n\n");
  for (int i = 0; i < lines.size() && i < MAX_MESSAGE_LINES; ++i)
    message += lines[i];
  if (lines.size() > MAX_MESSAGE_LINES)
    message += QStringLiteral("...\n");
  message += Tr("\nAdd or remove objects from selection or restart!");
  return message;
}

void tGroupLink::Clear()
{
  parts.clear();
  elements.clear();
  netSegments.Clear();
  signalContacts.Clear();
  partnerSelected = false;
}

bool tGroupLink::CheckIndependent()
{
  Clear();
  m_lines.clear();
  oDrawing* drawing = sideA ? sideA->GetDrawing() : nullptr;
  oAny* content = drawing ? drawing->GetContent() : nullptr;
  if (content && content->AsSchematic())
    CheckSchematic(m_lines);
  else
    CheckBoard(m_lines);
  if (m_lines.isEmpty())
    return true;
  ShowError(IndependenceMessage(m_lines));
  return false;
}

void tGroupLink::CheckSchematic(QStringList& lines)
{
  // Collect the parts of selected instances and the segments of selected
  // net objects.
  for (oAny* member : MembersOf(sideA))
  {
    if (member->AsInstance())
    {
      oAny* part = InstancePart(member);
      if (part && !parts.contains(part))
        parts.append(part);
      continue;
    }
    oAny* net = NetOfObject(member);
    oAny* parent = member->GetParent();
    if (net && parent && parent->AsSegment())
      netSegments.Add(net, parent);
  }

  // A segment stays only when something other than a pin reference of it is
  // selected.
  const QVector<oAny*> nets = netSegments.keys;
  for (oAny* net : nets)
  {
    QVector<oAny*>& segments = netSegments.lists[net];
    for (int i = segments.size() - 1; i >= 0; --i)
    {
      bool keep = false;
      for (oAny* child : ChildrenOf(segments[i]))
        if (!child->AsPinRef() && child->HasFlags(SELECTION_MARKS))
        {
          keep = true;
          break;
        }
      if (!keep)
      {
        segments[i]->ClearFlags(OBJ_UNSELECT_MASK);
        segments.remove(i);
      }
    }
    if (segments.isEmpty())
      netSegments.RemoveKey(net);
  }

  // Every instance of a concerned part must be selected.
  for (oAny* part : parts)
    for (oAny* instance : PartInstances(part))
      if (!instance->HasFlags(SELECTION_MARKS))
      {
        lines << Tr("Not all instances of %1 are included in the selection.\n").arg(part->GetName());
        break;
      }

  // Every object of a kept segment must be selected; pin references and
  // junctions are taken in.
  QSet<oAny*> reported;
  for (oAny* net : netSegments.keys)
  {
    for (oAny* segment : netSegments.lists.value(net))
    {
      for (oAny* child : ChildrenOf(segment))
      {
        if (child->HasFlags(SELECTION_MARKS))
          continue;
        if (child->AsWire())
        {
          lines << Tr("A net segment of %1 is only partially included in the selection.\n").arg(net->GetName());
          break;
        }
        if (child->AsPinRef())
        {
          child->SetFlags(SELECTION_MARKS);
          oAny* instance = PinRefInstance(child);
          if (instance && !instance->HasFlags(SELECTION_MARKS) && !reported.contains(instance))
          {
            reported.insert(instance);
            lines << Tr("Instance %1 connected to net %2 is not included in the selection.\n")
                         .arg(instance->GetName(), net->GetName());
            break;
          }
          continue;
        }
        if (child->AsJunction())
          child->SetFlags(SELECTION_MARKS);
      }
    }
  }
}

void tGroupLink::CheckBoard(QStringList& lines)
{
  for (oAny* member : MembersOf(sideA))
  {
    if (member->AsElement())
    {
      if (!elements.contains(member))
        elements.append(member);
      continue;
    }
    oAny* signal = SignalOfObject(member);
    if (signal && member->AsContactRef())
      signalContacts.Add(signal, member);
  }

  oDrawing* drawing = sideA ? sideA->GetDrawing() : nullptr;
  oDrawing* partner = drawing ? drawing->GetPartnerDrawing() : nullptr;
  oAny* sheet = nullptr;
  if (partner)
    if (oAny* edited = partner->GetEditedObject())
      if (edited->AsSheet())
        sheet = edited;
  QString names;

  for (oAny* element : elements)
  {
    oAny* part = PartnerOf(element);
    for (oAny* instance : PartInstances(part))
      if (instance->GetParent() != sheet)
      {
        names += QStringLiteral("  ") + instance->GetName();
        break;
      }
  }

  oAny* content = partner ? partner->GetContent() : nullptr;
  const oSchematicBase* schematic = content ? content->AsSchematicBase() : nullptr;
  for (oAny* signal : signalContacts.keys)
  {
    const QString signalName = signal->GetName();
    if (!ChildOfKind(sheet, signalName, IsNet) && schematic)
      for (oSheet* other : schematic->SheetVector())
        if (ChildOfKind(other, signalName, IsNet))
        {
          names += QStringLiteral("  ") + signalName;
          break;
        }
    for (oAny* contactRef : signalContacts.lists.value(signal))
    {
      oAny* element = ContactRefElement(contactRef);
      if (element && !element->HasFlags(SELECTION_MARKS))
        lines << Tr("Element %1 connected to signal %2 is not included in the group.\n")
                     .arg(element->GetName(), signalName);
    }
  }

  if (!names.isEmpty())
    lines << Tr("Some corresponding schematic objects of current selection are not on current sheet or present on "
                "multiple sheets:\n") +
                 names + QStringLiteral("\n\n");
}

// ---- Partner selection ----

bool tGroupLink::SelectPartner()
{
  oDrawing* drawing = sideA ? sideA->GetDrawing() : nullptr;
  oDrawing* partner = drawing ? drawing->GetPartnerDrawing() : nullptr;
  if (!partner)
    return false;
  if (!sideB)
  {
    auto* group = new oGroup(partner->GetEditedObject(), true);
    sideB = group;
    group->SetLink(this);
    partner->SetTemporaryObject(group);
  }
  oAny* partnerContent = partner->GetContent();
  if (partnerContent && partnerContent->AsBoard())
    SelectPartnerBoard(partner);
  else
    SelectPartnerSchematic(partner);
  SelectPowerPins(drawing, partner);
  partnerSelected = true;
  return true;
}

void tGroupLink::SelectPartnerBoard(oDrawing* partner)
{
  for (oAny* part : parts)
    if (oAny* element = PartnerOf(part))
    {
      oGroup::SelectWhole(element, partner);
      if (!elements.contains(element))
        elements.append(element);
    }
  for (oAny* net : netSegments.keys)
  {
    oAny* signal = PartnerOf(net);
    if (!signal)
      continue;
    for (oAny* segment : netSegments.lists.value(net))
      for (oAny* child : ChildrenOf(segment))
      {
        if (!child->AsPinRef())
          continue;
        oAny* instance = PinRefInstance(child);
        const QStringList pads = PinPads(instance, PinRefPin(child));
        if (pads.isEmpty())
          continue;
        oAny* element = PartnerOf(InstancePart(instance));
        if (!element)
          continue;
        for (oAny* contactRef : ContactRefsOf(signal, element->GetName(), pads))
        {
          oGroup::SelectWhole(contactRef, partner);
          signalContacts.Add(signal, contactRef);
        }
      }
  }
}

void tGroupLink::SelectPartnerSchematic(oDrawing* partner)
{
  for (oAny* element : elements)
    if (oAny* part = PartnerOf(element))
    {
      oGroup::SelectWhole(part, partner);
      for (oAny* instance : PartInstances(part))
        oGroup::SelectWhole(instance, partner);
      if (!parts.contains(part))
        parts.append(part);
    }
  for (oAny* signal : signalContacts.keys)
  {
    oAny* net = PartnerOf(signal);
    if (!net)
      continue;
    // The pins that stand for the signal's contacts.
    QVector<QPair<oAny*, oAny*>> keys;  // (pin, instance)
    for (oAny* contactRef : signalContacts.lists.value(signal))
      keys += PinsOfContact(contactRef);
    auto matches = [&keys](oAny* pinRef) {
      return keys.contains(qMakePair(static_cast<oAny*>(PinRefPin(pinRef)), PinRefInstance(pinRef)));
    };
    for (oAny* segment : ChildrenOf(net))
    {
      if (!segment->AsSegment())
        continue;
      const QVector<oAny*> children = ChildrenOf(segment);
      bool hit = false;
      for (oAny* child : children)
        if (child->AsPinRef() && matches(child))
        {
          hit = true;
          break;
        }
      if (!hit)
        continue;
      for (oAny* child : children)
        if (!child->AsPinRef() || matches(child))
          oGroup::SelectWhole(child, partner);
      netSegments.Add(net, segment);
    }
  }
}

void tGroupLink::SelectPowerPins(oDrawing* own, oDrawing* partner)
{
  oDrawing* schematicDrawing = own;
  oDrawing* boardDrawing = partner;
  if (partner->GetContent() && partner->GetContent()->AsSchematic())
    std::swap(schematicDrawing, boardDrawing);
  oAny* sheet = schematicDrawing->GetEditedObject();
  if (sheet && !sheet->AsSheet())
    sheet = nullptr;
  oAny* board = boardDrawing->GetContent();
  if (!board || !board->AsBoard())
    return;

  // (instance, pin) -> net name on the edited sheet.
  QHash<QPair<oAny*, oAny*>, QString> netOfPin;
  for (oAny* net : ChildrenOf(sheet))
  {
    if (!net->AsNet())
      continue;
    for (oAny* segment : ChildrenOf(net))
      for (oAny* child : ChildrenOf(segment))
        if (child->AsPinRef())
          netOfPin.insert(qMakePair(PinRefInstance(child), static_cast<oAny*>(PinRefPin(child))), net->GetName());
  }

  for (oAny* part : parts)
  {
    oAny* element = PartnerOf(part);
    if (!element)
      continue;
    for (const tPowerPin& power : PowerPins(part))
    {
      QString netName = netOfPin.value(qMakePair(power.instance, static_cast<oAny*>(power.pin)));
      if (netName.isNull())
        netName = power.pin->GetPinName();
      oAny* signal = board->AsBoard()->FindSignal(netName);
      if (!signal)
        continue;
      const QStringList pads = power.device->GetPinPadNames(power.gate, power.pin);
      for (oAny* contactRef : ContactRefsOf(signal, element->GetName(), pads))
      {
        oGroup::SelectWhole(contactRef, boardDrawing);
        signalContacts.Add(signal, contactRef);
      }
    }
  }
}

// ---- Side B rules ----

bool tGroupLink::MayUnselectInPartner(const oAny* constObject) const
{
  if (!partnerSelected || !constObject)
    return true;
  oAny* object = const_cast<oAny*>(constObject);
  oDrawing* drawing = sideB ? sideB->GetDrawing() : nullptr;
  oAny* content = drawing ? drawing->GetContent() : nullptr;
  if (content && content->AsBoard())
  {
    if (object->AsElement())
      return !elements.contains(object);
    if (object->AsBoard())
      return false;
    if (object->AsSignal())
      return !signalContacts.Contains(object);
    return !(object->AsContactRef() && SignalOfObject(object));
  }
  if (object->AsInstance())
    return !parts.contains(InstancePart(object));
  if (object->AsSheet())
    return false;
  oAny* net = NetOfObject(object);
  return !(net && PartnerOf(net));
}

void tGroupLink::RestrictPartnerGroup()
{
  if (!partnerSelected || !sideA || !sideB)
    return;
  oDrawing* drawing = sideB->GetDrawing();
  oAny* content = drawing ? drawing->GetContent() : nullptr;
  const bool board = content && content->AsBoard();
  for (oAny* member : MembersOf(sideB))
  {
    if (board)
    {
      if (member->AsElement())
      {
        if (!elements.contains(member) && PartnerOf(member))
          member->ClearFlags(OBJ_UNSELECT_MASK);
        continue;
      }
      if (member->AsSignal())
      {
        if (PartnerOf(member))
          member->ClearFlags(SELECTION_MARKS);
        continue;
      }
      oAny* signal = SignalOfObject(member);
      if (!signal || !PartnerOf(signal))
        continue;
      if (!signalContacts.Contains(signal))
        member->ClearFlags(SELECTION_MARKS);
      else if (member->AsContactRef() && !signalContacts.lists.value(signal).contains(member))
        member->ClearFlags(SELECTION_MARKS);
      continue;
    }
    if (member->AsInstance())
    {
      oAny* part = InstancePart(member);
      if (part && PartnerOf(part) && !parts.contains(part))
        member->ClearFlags(SELECTION_MARKS);
      continue;
    }
    oAny* net = NetOfObject(member);
    if (net && PartnerOf(net) && !netSegments.Contains(net))
      member->ClearFlags(SELECTION_MARKS);
  }
}

// ---- Consistency after a structural change ----

bool CheckPairConsistency(oGroup* group)
{
  oDrawing* drawing = group ? group->GetDrawing() : nullptr;
  oDrawing* partner = drawing ? drawing->GetPartnerDrawing() : nullptr;
  if (!partner)
    return true;
  // The board and schematic comparison of a pair does not exist yet: nothing
  // can be said about the pair, and the user is not told anything.
  return false;
}
