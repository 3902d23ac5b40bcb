// Connecting the pins of a placed gate to the net segments under them: one
// pin with the supply-pin rule, and a two-pin part put in series into a
// wire or across two wires of one net. Every change goes through the
// drawing as an undoable change of the calling command's step.
#include "o_sheet.h"

#include "cstools.h"
#include "layerflags.h"
#include "messages.h"
#include "busnames.h"
#include "o_bus.h"
#include "o_instance.h"
#include "o_net.h"
#include "o_pin.h"
#include "o_pinref.h"
#include "o_schematic.h"
#include "o_segment.h"
#include "o_symbol.h"
#include "o_wire.h"
#include "optionvalues.h"
#include "talvorc.h"

#include <QSet>

namespace
{
QString Tr(const char* text)
{
  return TranslateInContext("o_sheet", text);
}

bool SamePoint(tPoint a, tPoint b) { return a.x == b.x && a.y == b.y; }

const char* const kOptimizingKey = "Option.Optimizing";

tPoint PinPointOnSheet(const oPin* pin, const oInstance* instance)
{
  tRotation rotation;
  tPoint point{0, 0};
  GetPinSheetPlacement(pin, instance, rotation, point.x, point.y);
  return point;
}

int LiveSegmentCount(const oNet* net)
{
  int count = 0;
  cObjListIterator<oAny*> it;
  for (it.Begin(net->Children()); it.Current(); it.Next())
    if (it.Current()->AsSegment())
      ++count;
  return count;
}

// The wire of the segment on which the point lies; a junction does not count.
oWire* WireAt(const oSegment* segment, tPoint point)
{
  oAny* found = segment ? segment->FindWireOrJunctionAt(point.x, point.y) : nullptr;
  return found ? found->AsWire() : nullptr;
}

// Joins the collinear net wires of the segment, with the joining switched on
// for the time of the call.
void OptimizeSegmentWires(oSegment* segment)
{
  cTalvoRc& settings = cTalvoRc::Instance();
  const bool off = settings.GetInt(kOptimizingKey, 1, true) == 0;
  if (off)
    settings.SetString(kOptimizingKey, "1");
  segment->Optimize(cBitSet{LAYER_NETS});
  if (off)
    settings.SetString(kOptimizingKey, "0");
}
}  // namespace

bool oSheet::ConnectPinToSegment(oInstance* instance, oPin* pin, oSegment* segment, int32_t x, int32_t y)
{
  if (!instance || !pin || !segment)
    return false;
  oPinRef* reference = new oPinRef(segment);
  reference->Set(instance, pin);
  segment->InsertObject(reference);
  segment->SplitWiresAt(cBitSet{LAYER_NETS}, x, y, 0);
  segment->UpdateJunction(x, y, JUNCTION_ADD_ONLY, true);

  const QString segmentName = segment->GetName();
  const QString pinName = pin->GetName();
  if (pin->GetDirection() != PIN_DIRECTION_SUP || segmentName == pinName)
    return false;
  const bool silent = g_WarnSupplyPinAutoOverwriteGeneratedNetName && segmentName.startsWith(QLatin1String("N$"));
  if (!silent &&
      ShowMessage(MSG_WARNING | MSG_YES | MSG_NO,
                  Tr("Rename net segment '%1' by supply pin '%2'?").arg(segmentName, pinName)) != MSG_YES)
    return false;

  oNet* net = segment->GetNet();
  oSchematicBase* owner = GetSchematicBaseOwner();
  if (net && owner && LiveSegmentCount(net) == 1)
    owner->RenameNet(net->GetName(), pinName);
  else
    MoveSegmentToNetOrNew(segment, pinName);
  return true;
}

bool oSheet::InsertPartIntoSegment(oInstance* instance, oPin* pin0, oPin* pin1, oSegment* segment)
{
  if (!instance || !segment || !pin0 || !pin1)
    return false;
  const tPoint p0 = PinPointOnSheet(pin0, instance);
  const tPoint p1 = PinPointOnSheet(pin1, instance);
  OptimizeSegmentWires(segment);
  oWire* wire0 = WireAt(segment, p0);
  oWire* wire1 = WireAt(segment, p1);
  if (!wire0 || !wire1)
    return false;
  if (wire0 == wire1)
    return InsertPartIntoWire(instance, pin0, pin1, wire0, p0, p1);

  const oNet* net = segment->GetNet();
  if (!net)
    return false;
  const oSymbol* symbol = instance->GetSymbol();
  const bool twoPins = symbol && instance->GetPins().size() == 2;
  const QString question =
      twoPins ? Tr("Part placement will create a short. Do you still want to add part to '%1'?").arg(net->GetName())
              : Tr("Net '%1' cannot be broken. Pins '%2' and '%3' will be connected to net '%1' after placement. "
                   "Do you still want to add part to '%1'?")
                    .arg(net->GetName(), pin0->GetName(), pin1->GetName());
  if (ShowMessage(MSG_WARNING | MSG_YES | MSG_NO, question) != MSG_YES)
    return false;
  return ConnectPinsOnTwoWires(instance, pin0, pin1, wire0, wire1, p0, p1);
}

bool oSheet::InsertPartIntoWire(oInstance* instance, oPin* pin0, oPin* pin1, oWire* wire, tPoint p0, tPoint p1)
{
  if (!instance || !wire || !pin0 || !pin1 || (p0.x == p1.x && p0.y == p1.y))
    return false;
  oSegment* segment = wire->GetParent() ? wire->GetParent()->AsSegment() : nullptr;
  if (!segment)
    return false;
  const tPoint middle{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2};
  const tPoint end = wire->GetEndPoint(1);
  segment->SplitWiresAt(cBitSet{wire->GetLayer()}, middle.x, middle.y, 0);
  // The piece that the split added runs from the middle to the wire's old
  // second end.
  oWire* second = nullptr;
  cObjListIterator<oAny*> it;
  for (it.Begin(segment->Children()); it.Current() && !second; it.Next())
  {
    oWire* candidate = it.Current()->AsWire();
    if (candidate && candidate != wire && SamePoint(candidate->GetEndPoint(0), middle) && SamePoint(candidate->GetEndPoint(1), end))
      second = candidate;
  }
  if (!second || !SamePoint(wire->GetEndPoint(1), middle))
    return false;
  oWire* pieces[2] = {wire, second};
  if (pieces[0]->DistanceToPoint(p1.x, p1.y) == 0)
    std::swap(pieces[0], pieces[1]);
  MoveWireEndNearInstance(instance, pieces[0], p0);
  MoveWireEndNearInstance(instance, pieces[1], p1);
  bool connected = false;
  oPin* pins[2] = {pin0, pin1};
  const tPoint points[2] = {p0, p1};
  for (int k = 0; k < 2; ++k)
    if (oSegment* holder = pieces[k]->GetParent() ? pieces[k]->GetParent()->AsSegment() : nullptr)
    {
      ConnectPinToSegment(instance, pins[k], holder, points[k].x, points[k].y);
      connected = true;
    }
  return connected;
}

bool oSheet::ConnectPinsOnTwoWires(oInstance* instance, oPin* pin0, oPin* pin1, oWire* wire0, oWire* wire1,
                                   tPoint p0, tPoint p1)
{
  if (!instance || !wire0 || !wire1 || !pin0 || !pin1)
    return false;
  if (wire1->DistanceToPoint(p0.x, p0.y) == 0)
    std::swap(wire0, wire1);
  MoveWireEndNearInstance(instance, wire0, p0);
  MoveWireEndNearInstance(instance, wire1, p1);
  bool connected = false;
  oWire* wires[2] = {wire0, wire1};
  oPin* pins[2] = {pin0, pin1};
  const tPoint points[2] = {p0, p1};
  for (int k = 0; k < 2; ++k)
    if (oSegment* holder = wires[k]->GetParent() ? wires[k]->GetParent()->AsSegment() : nullptr)
    {
      ConnectPinToSegment(instance, pins[k], holder, points[k].x, points[k].y);
      connected = true;
    }
  return connected;
}

bool oSheet::ConnectPinPair(oInstance* instance, const QVector<QPair<oPin*, oSegment*>>& pairs)
{
  if (!instance || pairs.size() != 2)
    return false;
  for (const auto& pair : pairs)
  {
    const tPoint point = PinPointOnSheet(pair.first, instance);
    if (oWire* wire = WireAt(pair.second, point))
      MoveWireEndNearInstance(instance, wire, point);
  }
  for (const auto& pair : pairs)
  {
    const tPoint point = PinPointOnSheet(pair.first, instance);
    ConnectPinToSegment(instance, pair.first, pair.second, point.x, point.y);
  }
  return true;
}

// ---------------------------------------------------------------- placing

namespace
{
QVector<oSegment*> SegmentsIn(const oAny* owner)
{
  QVector<oSegment*> segments;
  const oStructured* structured = owner ? owner->AsStructured() : nullptr;
  if (!structured)
    return segments;
  cObjListIterator<oAny*> it;
  for (it.Begin(structured->Children()); it.Current(); it.Next())
    if (oSegment* segment = it.Current()->AsSegment())
      segments.append(segment);
  return segments;
}

QVector<oWire*> WiresIn(const oSegment* segment)
{
  QVector<oWire*> wires;
  cObjListIterator<oAny*> it;
  for (it.Begin(segment->Children()); it.Current(); it.Next())
    if (oWire* wire = it.Current()->AsWire())
      wires.append(wire);
  return wires;
}

bool RectsMeet(const tRect& a, const tRect& b)
{
  return !a.IsEmpty() && !b.IsEmpty() && a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

// Whether some segment of the sheet's nets names the pin of the instance.
bool PinIsConnected(const oSheet* sheet, const oInstance* instance, const oPin* pin)
{
  return sheet->FindSegmentOfPin(instance, pin) != nullptr;
}
}  // namespace

QString oSheet::UnlistedNetMessage()
{
  return Tr("Error: Net is connected physically to Bus, but is not in the bus name");
}

int oSheet::CollectUnlistedNets(const oBus* bus, QVector<oNet*>& nets) const
{
  nets.clear();
  cObjListIterator<oNet*> it;
  for (it.Begin(m_nets); it.Current(); it.Next())
    if (NetTouchesBus(it.Current(), bus) && !IsNetInBus(it.Current()->GetName(), bus->GetName()))
      nets.append(it.Current());
  return nets.size();
}

oBus* oSheet::FindBusOfUnlistedNet(oNet* net) const
{
  QVector<oNet*> unlisted;
  for (const oSegment* segment : SegmentsIn(net))
    for (const oWire* wire : WiresIn(segment))
      for (int end = 0; end < 2; ++end)
      {
        const tPoint point = wire->GetEndPoint(end);
        oBus* bus = FindBusAt(point.x, point.y);
        if (bus && CollectUnlistedNets(bus, unlisted) > 0 && unlisted.contains(net))
          return bus;
      }
  return nullptr;
}

bool oSheet::ConnectNet(oNet* net)
{
  if (!net)
    return false;
  cObjListIterator<oInstance*> instances;
  for (instances.Begin(m_instances); instances.Current(); instances.Next())
  {
    oInstance* instance = instances.Current();
    const tRect box = instance->GetTransformedBoundingRect();
    for (oSegment* segment : SegmentsIn(net))
    {
      if (!RectsMeet(segment->GetBoundingRect(), box))
        continue;
      for (oPin* pin : instance->GetPins())
      {
        if (PinIsConnected(this, instance, pin))
          continue;
        const tPoint point = PinPointOnSheet(pin, instance);
        if (!segment->FindWireOrJunctionAt(point.x, point.y))
          continue;
        oPinRef* reference = new oPinRef(segment);
        reference->Set(instance, pin);
        segment->InsertObject(reference);
        segment->SplitWiresAt(cBitSet{LAYER_NETS}, point.x, point.y, 0);
        segment->UpdateJunction(point.x, point.y, JUNCTION_ADD_ONLY, true);
        // A supply pin takes this segment alone into its net.
        const QString name = pin->GetName();
        if (pin->GetDirection() != PIN_DIRECTION_SUP || segment->GetName() == name)
          continue;
        const bool silent =
            g_WarnSupplyPinAutoOverwriteGeneratedNetName && segment->GetName().startsWith(QLatin1String("N$"));
        if (silent || ShowMessage(MSG_WARNING | MSG_YES | MSG_NO,
                                  Tr("Rename net segment '%1' by supply pin '%2'?").arg(segment->GetName(), name)) ==
                          MSG_YES)
          MoveSegmentToNetOrNew(segment, name);
      }
    }
  }
  // A merge may take the net's last segment into another net, which then
  // leaves the sheet: the joining goes on only while the net is still here.
  int merged = 0;
  while ((merged = MergeTouchingSegments(net)) == 1)
    if (!m_nets.ToVector().contains(net))
      break;
  return merged != -1;
}

bool oSheet::ConnectChild(oAny* object)
{
  if (!object || object->HasFlags(OBJ_SHEET_CONNECTED))
    return true;
  if (oNet* net = object->AsNet())
  {
    if (oBus* bus = FindBusOfUnlistedNet(net))
    {
      if (ShowMessage(MSG_WARNING | MSG_OK | MSG_CANCEL, Tr("NET %1 will be added to the BUS").arg(net->GetName())) !=
          MSG_OK)
        return false;
      cBusName name(bus->HasUnusedDefaultName() ? net->GetName() : bus->GetName());
      if (name.Parse())
        bus->ChangeName(name.Compose(QString(), QString(), net->GetName()));
    }
    return ConnectNet(net);
  }
  if (oBus* bus = object->AsBus())
  {
    QVector<oNet*> unlisted;
    if (CollectUnlistedNets(bus, unlisted) > 0)
    {
      ShowError(UnlistedNetMessage());
      return false;
    }
    return true;
  }
  if (oInstance* instance = object->AsInstance())
  {
    bool result = true;
    QSet<const oPin*> connected;
    for (oPin* pin : instance->GetPins())
      if (PinIsConnected(this, instance, pin))
        connected.insert(pin);
    const tRect box = instance->GetTransformedBoundingRect();
    cObjListIterator<oNet*> nets;
    for (nets.Begin(m_nets); nets.Current(); nets.Next())
    {
      QVector<QPair<oPin*, oSegment*>> pairs;
      bool again = true;
      while (again)
      {
        again = false;
        for (oSegment* segment : SegmentsIn(nets.Current()))
        {
          if (!RectsMeet(segment->GetBoundingRect(), box))
            continue;
          QVector<oPin*> here;
          for (oPin* pin : instance->GetPins())
          {
            if (connected.contains(pin))
              continue;
            const tPoint point = PinPointOnSheet(pin, instance);
            if (segment->FindWireOrJunctionAt(point.x, point.y))
            {
              here.append(pin);
              pairs.append({pin, segment});
            }
          }
          if (here.size() == 2)
          {
            if (InsertPartIntoSegment(instance, here.at(0), here.at(1), segment))
            {
              connected.insert(here.at(0));
              connected.insert(here.at(1));
            }
            else
              result = false;
          }
        }
        for (int i = pairs.size() - 1; i >= 0; --i)
          if (connected.contains(pairs.at(i).first))
            pairs.remove(i);
        if (pairs.size() == 2 && pairs.at(0).second != pairs.at(1).second)
        {
          if (ConnectPinPair(instance, pairs))
            for (const auto& pair : pairs)
              connected.insert(pair.first);
          break;
        }
        for (const auto& pair : pairs)
        {
          connected.insert(pair.first);
          const tPoint point = PinPointOnSheet(pair.first, instance);
          if (ConnectPinToSegment(instance, pair.first, pair.second, point.x, point.y))
          {
            again = true;
            break;
          }
        }
        if (again)
          for (int i = pairs.size() - 1; i >= 0; --i)
            if (connected.contains(pairs.at(i).first))
              pairs.remove(i);
      }
    }
    return result;
  }
  return true;
}

bool oSheet::ConnectInstances()
{
  bool result = true;
  for (oAny* instance : m_instances.ToVector())
    if (!ConnectChild(instance))
      result = false;
  return result;
}

bool oSheet::ReconnectInstances()
{
  for (oAny* instance : m_instances.ToVector())
    if (!instance->HasFlags(0x0C0F) && !ConnectChild(instance))
      return false;
  return true;
}
