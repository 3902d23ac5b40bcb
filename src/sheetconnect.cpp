// Connecting the pins of a placed gate to the net segments under them: one
// pin with the supply-pin rule, and a two-pin part put in series into a
// wire or across two wires of one net. Every change goes through the
// drawing as an undoable change of the calling command's step.
#include "o_sheet.h"

#include "cstools.h"
#include "layerflags.h"
#include "messages.h"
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
