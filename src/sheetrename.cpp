#include "sheetrename.h"

#include "busnames.h"
#include "o_bus.h"
#include "o_net.h"
#include "o_pin.h"
#include "o_pinref.h"
#include "o_schematic.h"
#include "o_segment.h"
#include "o_sheet.h"
#include "objectproperties.h"
#include "objref.h"
#include "talvoassert.h"

#include <QSet>
#include <QVector>

namespace
{
using tReferenceSet = QSet<oAny*>;

void Send(oSheet* sheet, int kind, oAny* object = nullptr, const QString& text = QString())
{
  tNotification notification(kind, object);
  notification.texts[0] = text;
  sheet->Notify(notification);
}

// Whether the top schematic of the sheet has modules.
bool HasModules(const oSheet* sheet)
{
  const oSchematic* schematic = sheet->GetSchematic();
  return schematic && schematic->Modules().Count() > 0;
}

void CollectReferences(const oSegment* segment, tReferenceSet& pins, tReferenceSet& ports)
{
  cObjListIterator<oAny*> it;
  for (it.Begin(segment->Children()); it.Current(); it.Next())
  {
    if (it.Current()->AsPinRef())
      pins.insert(it.Current());
    else if (it.Current()->AsPortRef())
      ports.insert(it.Current());
  }
}

// Collects the references of every segment of a net or bus.
void CollectReferencesOf(const oAny* owner, tReferenceSet& pins, tReferenceSet& ports)
{
  const oStructured* structured = owner ? owner->AsStructured() : nullptr;
  if (!structured)
    return;
  cObjListIterator<oAny*> it;
  for (it.Begin(structured->Children()); it.Current(); it.Next())
    if (const oSegment* segment = it.Current()->AsSegment())
      CollectReferences(segment, pins, ports);
}

void Announce(oSheet* sheet, const tReferenceSet& references, int kind)
{
  for (oAny* reference : references)
    Send(sheet, kind, reference);
}

// The sheet's first net of the name (exact comparison).
oAny* NetOfName(const oSheet* sheet, const QString& name)
{
  cObjListIterator<oAny*> it;
  for (it.Begin(sheet->Nets()); it.Current(); it.Next())
    if (it.Current()->GetName() == name)
      return it.Current();
  return nullptr;
}

int NetClassOf(const oAny* net)
{
  tObjectProperties properties;
  net->GetProperties(properties);
  return properties.NetClass;
}

// The bus of the sheet as a design object.
oAny* BusObject(oBus* bus) { return bus; }

void Repaint(oAny* object)
{
  if (!object)
    return;
  object->RefreshView(tTransform::Identity(), nullptr);
  object->RefreshArea(tTransform::Identity(), nullptr);
}
}  // namespace

namespace SheetRename
{
bool RenameNet(oSheet* sheet, const QString& oldName, const QString& newName)
{
  if (!sheet || oldName == newName)
    return false;
  oAny* net = NetOfName(sheet, oldName);
  if (!net)
    return false;
  int netClass = NetClassOf(net);
  const oAny* owner = sheet->GetParent();
  if (const oSchematicBase* schematicBase = owner ? owner->AsSchematicBase() : nullptr)
    netClass = schematicBase->GetNetClassOfNet(newName, netClass);

  const bool modules = HasModules(sheet);
  tReferenceSet pins, ports;
  if (modules)
  {
    CollectReferencesOf(net, pins, ports);
    Announce(sheet, pins, NOTIFY_PIN_DISCONNECTING);
    Announce(sheet, ports, NOTIFY_PORT_DISCONNECTING);
  }
  else
    Send(sheet, NOTIFY_NET_RENAMED, net, newName);
  Send(sheet, tNotification::SUSPEND_ANNOTATION);

  if (oAny* target = NetOfName(sheet, newName))
  {
    Repaint(net);
    target->AsStructured()->MergeFrom(net->AsStructured());
    Repaint(target);
  }
  else
  {
    Repaint(net);
    net->ChangeName(newName);
    if (netClass != NetClassOf(net))
      net->ChangeClass(uint8_t(netClass));
    Repaint(net);
  }

  Send(sheet, tNotification::RESUME_ANNOTATION);
  if (modules)
  {
    Announce(sheet, pins, NOTIFY_PIN_CONNECTED);
    Announce(sheet, ports, NOTIFY_PORT_CONNECTED);
  }
  return true;
}

bool MoveSegmentToNet(oSheet* sheet, oSegment* segment, const QString& name)
{
  if (!sheet || !segment || segment->GetName() == name)
    return false;
  oAny* target = NetOfName(sheet, name);
  if (!target)
  {
    int netClass = segment->GetParent() ? NetClassOf(segment->GetParent()) : 0;
    const oAny* owner = sheet->GetParent();
    if (const oSchematicBase* schematicBase = owner ? owner->AsSchematicBase() : nullptr)
      netClass = schematicBase->GetNetClassOfNet(name, netClass);
    oNet* net = new oNet(sheet);
    net->SetNameAndClass(name, netClass);
    sheet->InsertObject(net, nullptr);
    target = net;
  }

  const bool modules = HasModules(sheet);
  tReferenceSet pins, ports;
  if (modules)
  {
    CollectReferences(segment, pins, ports);
    Announce(sheet, pins, NOTIFY_PIN_DISCONNECTING);
    Announce(sheet, ports, NOTIFY_PORT_DISCONNECTING);
  }
  else
    Send(sheet, NOTIFY_SEGMENT_MOVED, segment, name);
  Send(sheet, tNotification::SUSPEND_ANNOTATION);

  segment->NotifyChanged(nullptr);
  Repaint(segment);
  MoveToParent(segment, target, false);
  segment->NotifyChanged(nullptr);
  Repaint(segment);

  Send(sheet, tNotification::RESUME_ANNOTATION);
  if (modules)
  {
    Announce(sheet, pins, NOTIFY_PIN_CONNECTED);
    Announce(sheet, ports, NOTIFY_PORT_CONNECTED);
  }
  return true;
}

oSegment* MergeSegments(oSheet* sheet, oSegment* target, oSegment* source, bool swap)
{
  if (!sheet || !target || !source)
    return nullptr;
  if (swap)
    std::swap(target, source);
  const bool differ = target->GetName() != source->GetName();
  const bool modules = HasModules(sheet);
  tReferenceSet pins, ports;
  if (differ)
  {
    if (modules)
    {
      CollectReferences(source, pins, ports);
      Announce(sheet, pins, NOTIFY_PIN_DISCONNECTING);
      Announce(sheet, ports, NOTIFY_PORT_DISCONNECTING);
    }
    else
      Send(sheet, NOTIFY_SEGMENT_MOVED, source, target->GetName());
  }
  Send(sheet, tNotification::SUSPEND_ANNOTATION);

  const bool merged = target->MergeFrom(source);
  Repaint(target);
  if (!merged)
    Repaint(source);

  Send(sheet, tNotification::RESUME_ANNOTATION);
  if (modules && differ)
  {
    Announce(sheet, pins, NOTIFY_PIN_CONNECTED);
    Announce(sheet, ports, NOTIFY_PORT_CONNECTED);
  }
  return merged ? target : nullptr;
}

bool RenameBus(oSheet* sheet, const QString& oldName, const QString& newName)
{
  if (!sheet || oldName == newName)
    return false;
  oBus* bus = sheet->FindBusByName(oldName);
  if (!bus)
    return false;
  if (oBus* target = sheet->FindBusByName(newName, bus))
  {
    tReferenceSet pins, ports;
    CollectReferencesOf(bus, pins, ports);
    Announce(sheet, ports, NOTIFY_PORT_DISCONNECTING);
    Repaint(BusObject(bus));
    target->MergeFrom(bus);
    Repaint(BusObject(target));
    Announce(sheet, ports, NOTIFY_PORT_CONNECTED);
    return true;
  }
  bus->ChangeName(newName);
  return true;
}

bool MoveSegmentToBus(oSheet* sheet, oSegment* segment, const QString& name, oBus* skip)
{
  if (!sheet || !segment)
    return false;
  if (segment->GetName() == name && !skip)
    return false;
  tReferenceSet pins, ports;
  CollectReferences(segment, pins, ports);
  Announce(sheet, ports, NOTIFY_PORT_DISCONNECTING);

  cBusName parsed(name);
  const QString alias = parsed.Parse() ? parsed.GetSynonym() : QString();
  oBus* target = nullptr;
  if (!alias.isEmpty())
    target = sheet->FindBusBySynonym(name, skip);
  else
    target = sheet->FindBusByName(name, skip);
  if (!target)
  {
    oBus* bus = new oBus(sheet);
    bus->SetStoredRect(tRect::Empty());
    bus->SetName(name);
    sheet->InsertObject(bus, nullptr);
    target = bus;
  }
  Repaint(segment);
  MoveToParent(segment, target, false);
  Announce(sheet, ports, NOTIFY_PORT_CONNECTED);
  Repaint(segment);
  return true;
}

void MergeDuplicateBuses(oSheet* sheet)
{
  if (!sheet)
    return;
  while (oBus* bus = sheet->FindBusWithNamesake())
  {
    const QString name = bus->GetName();
    bool moved = false;
    for (oAny* child : bus->Children().ToVector())
    {
      oSegment* segment = child->AsSegment();
      if (!segment)
        continue;
      // The last segment empties the bus, which then goes with it.
      MoveSegmentToBus(sheet, segment, name, bus);
      moved = true;
    }
    // A bus without segments cannot be emptied by moving: take it away.
    if (!moved)
      sheet->RemoveChild(bus, false);
    if (sheet->Buses().Contains(bus))
    {
      // The bus did not go: stop rather than loop.
      TALVO_ASSERT(!sheet->Buses().Contains(bus));
      return;
    }
  }
}

QString& GetFixedNetName(QString& out, const oSheet* sheet, const oSegment* segment)
{
  out.clear();
  if (!segment)
    return out;
  const QString segmentName = segment->GetName();
  bool supplyFound = false;
  cObjListIterator<oAny*> it;
  for (it.Begin(segment->Children()); it.Current(); it.Next())
  {
    const oPinRef* reference = it.Current()->AsPinRef();
    const oPin* pin = reference ? reference->GetPin() : nullptr;
    if (!pin || pin->GetDirection() != PIN_DIRECTION_SUP)
      continue;
    supplyFound = true;
    out = pin->GetName();
    if (out == segmentName)
      return out;
  }
  if (supplyFound)
    return out;
  if (sheet && sheet->IsNetInAnyBus(segmentName))
    out = segmentName;
  return out;
}
}  // namespace SheetRename
