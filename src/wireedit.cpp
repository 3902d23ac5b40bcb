// Editing of wires: layer changes, transformations, the selection protocol,
// picking, the copy filter, ripping up, and the ARC command's rubber band.
#include "wireedit.h"

#include "o_any.h"
#include "o_basegroup.h"
#include "o_drawin.h"
#include "o_signal.h"
#include "o_wire.h"
#include "picklist.h"
#include "settings.h"
#include "cstools.h"
#include "messages.h"
#include "units.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kTwoPi = 6.283185307179586;
constexpr double kRadiansToMicroDegrees = 57295779.51308232;

tPoint g_RubberBandCentre;

void ModifyWire(oAny* object, const std::function<void()>& action)
{
  if (oDrawing* drawing = object->GetDrawing())
    drawing->ModifyWithUndo(object, action);
  else
    action();
}

int32_t Round32(double value)
{
  return int32_t(RoundHalfAway(value));
}

bool HasAncestor(const oAny* object, bool (*test)(const oAny*))
{
  for (const oAny* owner = object->GetParent(); owner && !owner->AsDrawing(); owner = owner->GetParent())
    if (test(owner))
      return true;
  return false;
}

bool InsideSignal(const oWire& wire)
{
  return wire.GetParent() && wire.GetParent()->AsSignal();
}

// Adds a piece of a ripped-up wire to the parent and to the cut wire's
// persistent groups.
void InsertPiece(oWire& wire, oWire* piece, QVector<oWire*>* pieces)
{
  for (oBaseGroup* group : wire.GetGroupRefs())
    group->InsertMemberUndoable(piece);
  if (oAny* parent = wire.GetParent())
    parent->InsertObject(piece, nullptr);
  if (pieces)
    pieces->append(piece);
}
}  // namespace

// ---- Geometry ----

int32_t SweepAboutCentre(tPoint start, tPoint end, double cx, double cy, bool counterClockwise)
{
  if (std::hypot(double(start.x) - cx, double(start.y) - cy) == 0)
    return 0;
  const double a1 = VectorAngle(double(start.x) - cx, double(start.y) - cy);
  const double a2 = VectorAngle(double(end.x) - cx, double(end.y) - cy);
  double sweep = counterClockwise ? a2 - a1 : a1 - a2;
  if (sweep <= 0)
    sweep += kTwoPi;
  const int32_t micro = Round32(sweep * kRadiansToMicroDegrees);
  return counterClockwise ? micro : -micro;
}

tPoint& ArcRubberBandCentre()
{
  return g_RubberBandCentre;
}

// ---- Airwires ----

namespace
{
bool ConvertToAirwire(oWire& wire, const std::function<void()>& coordinates)
{
  wire.ForEachGroupRef();
  ModifyWire(&wire, [&wire, &coordinates] {
    if (coordinates)
      coordinates();
    wire.SetWidth(0);
    wire.SetExtent(MakeLayerSpan(1, 16));
    wire.SetStyle(WIRE_STYLE_CONTINUOUS);
    wire.SetLayer(LAYER_UNROUTED);
    wire.ClearGroupRefs();
  });
  return true;
}
}  // namespace

bool WireConvertToAirwire(oWire& wire)
{
  return ConvertToAirwire(wire, {});
}

bool WireConvertToAirwire(oWire& wire, int32_t x1, int32_t y1, int32_t x2, int32_t y2, double curveDegrees)
{
  return ConvertToAirwire(wire, [&wire, x1, y1, x2, y2, curveDegrees] {
    wire.SetPoints(x1, y1, x2, y2);
    wire.SetCurve(int32_t(RoundHalfAway(curveDegrees * 1000000.0)));
  });
}

bool WireRipup(oWire& wire)
{
  if (wire.IsLocked() || wire.GetLayer() == LAYER_UNROUTED)
    return false;
  return WireConvertToAirwire(wire);
}

bool WireRipupSection(oWire& wire, int32_t x, int32_t y, int32_t gap, QVector<oWire*>* pieces, void* context,
                      tRipupCallback callback)
{
  const int32_t g = gap + wire.GetWidth();
  const tPoint start = wire.GetEndPoint(0);
  const tPoint end = wire.GetEndPoint(1);
  oWire* before = nullptr;  // the piece at the wire's start side
  oWire* after = nullptr;   // the piece at the wire's end side
  tPoint cutBefore = start;
  tPoint cutAfter = end;
  bool arcToStraight = false;

  if (!wire.IsCurved() || wire.IsZeroLength())
  {
    const double dx = double(end.x) - start.x;
    const double dy = double(end.y) - start.y;
    const double length = std::hypot(dx, dy);
    const double ux = length == 0 ? 1.0 : dx / length;
    const double uy = length == 0 ? 0.0 : dy / length;
    const double t = (double(x) - start.x) * ux + (double(y) - start.y) * uy;
    if (t < 0 || t > length)
      return false;
    const double u = t - g / 2;
    const double v = t + g / 2;
    if (u > 0)
    {
      cutBefore = tPoint{start.x + Round32(u * ux), start.y + Round32(u * uy)};
      before = static_cast<oWire*>(wire.Duplicate());
      before->SetPoints(start.x, start.y, cutBefore.x, cutBefore.y);
    }
    if (v > 0 && v < length)
    {
      cutAfter = tPoint{start.x + Round32(v * ux), start.y + Round32(v * uy)};
      after = static_cast<oWire*>(wire.Duplicate());
      after->SetPoints(cutAfter.x, cutAfter.y, end.x, end.y);
    }
  }
  else
  {
    double cx, cy, radius;
    wire.GetArcCenter(cx, cy, radius);
    double a1, a2, r;
    wire.GetArcAngles(a1, a2, &r);
    if (r <= g)
      return false;
    double angle = VectorAngle(double(x) - cx, double(y) - cy);
    if (angle < a1)
      angle += kTwoPi;
    if (!(angle > a1 && angle < a2))
      return false;
    const double h = double(g) / (2 * r);
    const tPoint low{Round32(cx + r * std::cos(angle - h)), Round32(cy + r * std::sin(angle - h))};
    const tPoint high{Round32(cx + r * std::cos(angle + h)), Round32(cy + r * std::sin(angle + h))};
    const bool lowPiece = a1 < angle - h && angle - h < a2;
    const bool highPiece = angle + h < a2;
    // The angles run counterclockwise: for a clockwise wire the low side is
    // the side of its end.
    const bool ccw = wire.IsCounterClockwise();
    auto makePiece = [&wire](int movingEnd, tPoint point) {
      oWire* piece = static_cast<oWire*>(wire.Duplicate());
      piece->SetEndPoint(movingEnd, point, true);
      return piece;
    };
    if (lowPiece)
    {
      if (ccw)
        before = makePiece(1, low), cutBefore = low;
      else
        after = makePiece(0, low), cutAfter = low;
    }
    if (highPiece)
    {
      if (ccw)
        after = makePiece(0, high), cutAfter = high;
      else
        before = makePiece(1, high), cutBefore = high;
    }
    arcToStraight = true;
  }

  if (before)
    InsertPiece(wire, before, pieces);
  if (after)
    InsertPiece(wire, after, pieces);
  if (callback)
  {
    callback(context, &wire, before, cutBefore);
    callback(context, &wire, after, cutAfter);
  }

  oAny* parent = wire.GetParent();
  if (!InsideSignal(wire))
  {
    if (parent)
      parent->DeleteObject(&wire);
    return true;
  }
  (void)arcToStraight;  // the airwire is always straight
  ConvertToAirwire(wire, [&wire, cutBefore, cutAfter] {
    wire.SetPoints(cutBefore.x, cutBefore.y, cutAfter.x, cutAfter.y);
    wire.SetCurve(0);
  });
  return true;
}

bool WireRipupAtPoints(oWire& wire, const QVector<tPoint>& points, int32_t gap, QVector<oWire*>* pieces,
                       void* context, tRipupCallback callback)
{
  if (points.isEmpty())
    return false;
  QVector<oWire*> made;
  const bool done = WireRipupSection(wire, points.first().x, points.first().y, gap, &made, context, callback);
  if (pieces)
    *pieces += made;
  const QVector<tPoint> rest = points.mid(1);
  if (rest.isEmpty())
    return done;
  bool any = done;
  if (done)
  {
    for (oWire* piece : made)
      any = WireRipupAtPoints(*piece, rest, gap, pieces, context, callback) || any;
  }
  else
  {
    any = WireRipupAtPoints(wire, rest, gap, pieces, context, callback);
  }
  return any;
}

// ---- Layers ----

bool WireChangeLayer(oWire& wire, int layer)
{
  if (layer == wire.GetLayer() || !wire.GetLayerChoices().Contains(layer))
    return false;
  ModifyWire(&wire, [&wire, layer] { wire.SetLayer(layer); });

  oAny* boardObject = nullptr;
  for (oAny* owner = wire.GetParent(); owner && !owner->AsDrawing(); owner = owner->GetParent())
    if (owner->AsBoard())
    {
      boardObject = owner;
      break;
    }
  oDrawing* drawing = wire.GetDrawing();
  if (boardObject && !wire.IsPolygonEdge())
  {
    const bool inSignal = InsideSignal(wire);
    if (inSignal && !IsCopperLayer(layer))
    {
      if (drawing)
        drawing->MoveObject(&wire, boardObject, true);
    }
    else if (!inSignal && IsCopperLayer(layer))
    {
      cEditParameters* parameters = wire.GetEditParameters();
      const int netClass = parameters ? std::max(0, std::min(15, parameters->GetNetClass())) : 0;
      oSignal* signal = new oSignal(boardObject);
      signal->SetNetClass(netClass);
      signal->SetName(boardObject->AdjustText(signal, QString()));
      boardObject->InsertObject(signal, nullptr);
      if (drawing)
        drawing->MoveObject(&wire, signal, true);
      else
      {
        wire.GetParent()->Take(&wire);
        wire.SetParent(signal);
        signal->AddChild(&wire, nullptr);
      }
    }
  }
  wire.ChildGeometryChanged(0, 0, 0);
  // A routed wire gets the vias its new layer needs at its ends.
  if (oSignal* signal = wire.GetParent() ? wire.GetParent()->AsSignal() : nullptr)
    signal->ChildChanged(&wire);
  return true;
}

// ---- Transforming ----

void WireTransform(oWire& wire, const tTransform& transform, bool keepEmpty)
{
  oAny* parent = wire.GetParent();
  const bool edge = wire.IsPolygonEdge();
  oDrawing* drawing = wire.GetDrawing();
  if (edge && drawing)
    drawing->ModifyWithUndo(parent, [] {});

  const int newLayer = wire.GetDrawLayer(transform);
  const tWireGeometry geometry = wire.GetDrawGeometry(transform);
  ModifyWire(&wire, [&wire, &geometry] { wire.SetPoints(geometry.x1, geometry.y1, geometry.x2, geometry.y2); });

  const uint32_t marks = wire.GetFlags();
  const bool startMoves = (marks & WIRE_MARK_START_MOVES) != 0;
  const bool endMoves = (marks & WIRE_MARK_END_MOVES) != 0;
  int32_t curve;
  if (startMoves != endMoves || (marks & WIRE_MARK_MIDDLE))
    curve = geometry.curved ? SweepAboutCentre(tPoint{geometry.x1, geometry.y1}, tPoint{geometry.x2, geometry.y2},
                                               geometry.cx, geometry.cy, geometry.counterClockwise)
                            : 0;
  else
    curve = transform.IsMirrored() ? -wire.GetCurve() : wire.GetCurve();
  if (curve != wire.GetCurve())
    ModifyWire(&wire, [&wire, curve] { wire.SetCurve(curve); });

  if (newLayer != wire.GetLayer())
  {
    ModifyWire(&wire, [&wire, newLayer] { wire.SetLayer(newLayer); });
    if (edge)
      wire.ChildGeometryChanged(0, 0, 0);
  }

  if (!keepEmpty && wire.Empty() && parent)
  {
    parent->RemoveChild(&wire, false);
    return;
  }
  wire.NotifyChanged(&wire);
}

// ---- Setting end points and curve ----

namespace
{
constexpr int32_t kAsideStep = 320;
constexpr int32_t kAsideLimit = 8128000;
constexpr int kAsideAttempts = 10000;

// Whether anything of the parent that a start point can be picked for lies
// exactly at the point.
bool SomethingAt(oAny* parent, const unsigned char* displayTable, int32_t x, int32_t y)
{
  cPickList list;
  if (!list.Find(x, y, parent, displayTable, 46, 69, cPickList::kNoDistance, cPickList::kNoDistance))
    return false;
  for (int i = 0; i < list.Count(); ++i)
    if (list.Distance(i) == 0)
      return true;
  return false;
}
}  // namespace

bool WireSetEndPoints(oWire& wire, const tPoint* startShift, const tPoint* endShift)
{
  const tPoint start = wire.GetEndPoint(0);
  const tPoint end = wire.GetEndPoint(1);
  const tPoint newStart = startShift ? tPoint{start.x + startShift->x, start.y + startShift->y} : start;
  const tPoint newEnd = endShift ? tPoint{end.x + endShift->x, end.y + endShift->y} : end;
  if (newStart == newEnd)
  {
    ShowError(TranslateInContext("o_wire", "'From' and 'To' coordinates can't be identical"));
    return false;
  }
  if (!startShift && !endShift)
    return true;

  wire.ClearFlags(OBJ_TRANSIENT_MARKS);
  oAny* parent = wire.GetParent();
  bool result = true;
  auto moveEnd = [&](tPoint from, tPoint by, bool reconnect) {
    wire.SetFlags(WIRE_MARK_START_SELECTED);
    tRotation rotation;
    const bool moved = MoveAnyObject(&wire, rotation, from.x, from.y, by.x, by.y, reconnect);
    wire.ClearFlags(WIRE_MARK_START_SELECTED);
    if (parent)
      parent->ClearFlagsRecursive(0x2F0);
    result = result && moved;
  };

  if (startShift && endShift && newStart == end)
  {
    // The display table of the search: layers shown with flags 4 and 8 also
    // count as pickable.
    unsigned char table[256] = {};
    const unsigned char* displayTable = nullptr;
    if (cEditParameters* parameters = wire.GetEditParameters())
    {
      const tLayerAttributeTable& attributes = parameters->LayerAttributes();
      for (int layer = 0; layer < 256; ++layer)
      {
        table[layer] = attributes.flags[layer];
        if ((table[layer] & 0x0C) == 0x0C)
          table[layer] |= 0x01;
      }
      displayTable = table;
    }
    const int32_t stepX = end.x < kAsideLimit ? kAsideStep : -kAsideStep;
    const int32_t stepY = end.y < kAsideLimit ? kAsideStep : -kAsideStep;
    tPoint offset{0, 0};
    for (int attempt = 0; attempt < kAsideAttempts; ++attempt)
    {
      if (!parent || !SomethingAt(parent, displayTable, end.x + offset.x, end.y + offset.y))
        break;
      if (attempt % 2 == 0)
        offset.y += stepY;
      else
        offset.x += stepX;
    }
    moveEnd(end, offset, false);
    moveEnd(start, *startShift, true);
    moveEnd(tPoint{end.x + offset.x, end.y + offset.y}, tPoint{endShift->x - offset.x, endShift->y - offset.y},
            true);
    return result;
  }

  if (startShift)
    moveEnd(start, *startShift, true);
  if (endShift)
    moveEnd(end, *endShift, true);
  return result;
}

bool WireSetCurveDegrees(oWire& wire, double degrees)
{
  if (degrees != 0 && std::fabs(degrees) >= 360)
    return false;
  // A value just below a full turn can round to one: refused as well, the
  // stored curve stays within (-360, 360) degrees.
  const int32_t curve = Round32(degrees * 1000000.0);
  if (std::abs(int64_t(curve)) >= 360000000)
    return false;
  ModifyWire(&wire, [&wire, curve] { wire.SetCurve(curve); });
  if (oAny* parent = wire.GetParent())
    parent->Optimize(cBitSet(wire.GetLayer()));
  return true;
}

// ---- Property records ----

tWirePropertyValues WirePropertyValues(const oWire& wire, bool fullRecord)
{
  tWirePropertyValues values;
  values.curved = wire.IsCurved() && !wire.IsZeroLength();
  if (values.curved)
  {
    double cx, cy, radius;
    wire.GetArcCenter(cx, cy, radius);
    values.radius = int32_t(std::hypot(double(wire.X1()) - cx, double(wire.Y1()) - cy));
    if (fullRecord)
    {
      double startAngle, endAngle;
      wire.GetArcAnglesDegrees(startAngle, endAngle);
      // General number form; the noise of the centre computation below a
      // billionth of a degree is not shown.
      auto angleText = [](double degrees) {
        if (std::fabs(degrees) < 1e-9)
          degrees = 0;
        return QStringLiteral("%1").arg(degrees);
      };
      values.startAngle = angleText(startAngle);
      values.endAngle = angleText(endAngle);
      values.centre = tPoint{int32_t(cx), int32_t(cy)};
    }
  }
  else if (fullRecord)
  {
    values.chordAngle = TrimTrailingZeros(QString::asprintf("%.3f", wire.GetChordAngle()));
  }
  values.start = wire.GetEndPoint(0);
  values.end = wire.GetEndPoint(1);
  if (const cEditParameters* parameters = wire.GetEditParameters())
    values.length = parameters->SnapGrid().FormatDistance(wire.GetLength());
  else
    values.length = cSnapGrid().FormatDistance(wire.GetLength());
  const oAny* parent = wire.GetParent();
  values.hasCapAndLayer = !(parent && parent->AsSegment());
  values.cap = wire.GetCap();
  values.layer = wire.GetLayer();
  values.hasStyle = wire.GetStyle() != WIRE_STYLE_DOTTED;
  values.style = wire.GetStyle();
  values.width = wire.GetWidth();
  values.curveDegrees = wire.GetCurveDegrees();
  values.hasLocked = !wire.IsPolygonEdge() && !wire.IsAirwire();
  values.locked = wire.IsLocked();
  if (wire.CanJoinGroup())
  {
    for (const oBaseGroup* group : wire.GetGroupRefs())
      values.groupNames << group->GetName();
    values.groupNames.sort();
  }
  return values;
}

bool WireApplyPropertyChanges(oWire& wire, const tWirePropertyChange& change, bool parentResult)
{
  bool result = parentResult;
  if (change.width)
    wire.ChangeWidth(*change.width);
  if (change.style)
    wire.ChangeStyle(*change.style);
  if (change.layer)
    wire.ChangeLayer(uint8_t(*change.layer));
  if (change.startShift || change.endShift)
    result = WireSetEndPoints(wire, change.startShift ? &*change.startShift : nullptr,
                              change.endShift ? &*change.endShift : nullptr) &&
             result;
  if (change.curveDegrees)
    result = WireSetCurveDegrees(wire, *change.curveDegrees) && result;
  if (change.cap)
    wire.ChangeCap(*change.cap);
  if (change.locked)
    wire.ChangeLocked(*change.locked);
  if (change.groupNames)
    wire.ChangeGroupRefs(*change.groupNames);
  return result;
}

// ---- ARC rubber band ----

void WireMovePoint(oWire& wire, int32_t x, int32_t y, int snap, int arcPhase)
{
  if (!wire.IsCurved())
  {
    wire.SetEndPoint(1, tPoint{x, y}, false);
    return;
  }
  const int phase = arcPhase;
  const int direction = wire.IsCounterClockwise() ? 1 : 0;
  if (phase == 2)
  {
    g_RubberBandCentre = tPoint{int32_t((int64_t(x) + wire.X1()) / 2), int32_t((int64_t(y) + wire.Y1()) / 2)};
    wire.SetArcByCenter(wire.X1(), wire.Y1(), x, y, g_RubberBandCentre.x, g_RubberBandCentre.y, wire.GetWidth(),
                        wire.GetLayer(), wire.GetStyle(), direction, false);
    return;
  }
  if (phase != 3)
    return;
  const tPoint c = g_RubberBandCentre;
  int32_t px, py;
  if (x == c.x && y == c.y)
  {
    px = int32_t(2 * int64_t(c.x) - wire.X1());
    py = int32_t(2 * int64_t(c.y) - wire.Y1());
  }
  else
  {
    const double startDistance = std::hypot(double(wire.X1()) - c.x, double(wire.Y1()) - c.y);
    const double pointDistance = std::hypot(double(x) - c.x, double(y) - c.y);
    const double scale = startDistance / pointDistance;
    px = c.x + Round32((double(x) - c.x) * scale);
    py = c.y + Round32((double(y) - c.y) * scale);
  }
  cEditParameters* parameters = wire.GetEditParameters();
  if (snap >= 0 && parameters)
  {
    int sx = px, sy = py;
    parameters->SnapGrid().SnapPoint(sx, sy);
    px = sx, py = sy;
  }
  if (px == wire.X1() && py == wire.Y1())
    return;
  const bool roundCap = parameters && parameters->GetWireCap() == WIRE_CAP_ROUND;
  wire.SetArcByCenter(wire.X1(), wire.Y1(), px, py, c.x, c.y, wire.GetWidth(), wire.GetLayer(), wire.GetStyle(),
                      direction, roundCap);
}

// ---- Copy filter and picking ----

bool WirePassesCopyFilter(const oWire& wire, tCopyFilter& filter)
{
  const int layer = wire.GetLayer();
  bool passes = true;
  if (filter.option1 || filter.option3)
    passes = !(layer >= 88 && layer <= 99);
  else
    passes = !(layer >= 1 && layer <= 80);
  if (passes && filter.option3 && wire.IsAirwire())
    passes = false;
  if (passes && filter.option1 && IsCopperLayer(layer) && !InsideSignal(wire))
    passes = false;
  if (passes && filter.option2)
  {
    if (layer == LAYER_NETS && !HasAncestor(&wire, [](const oAny* o) { return o->AsNet() != nullptr; }))
      passes = false;
    if (layer == LAYER_BUSSES && !HasAncestor(&wire, [](const oAny* o) { return o->AsBus() != nullptr; }))
      passes = false;
  }
  if (passes)
    return true;
  return wire.oAny::PassesCopyFilter(filter);
}

void WirePick(oWire& wire, int32_t x, int32_t y, cPickList& pickList)
{
  if (!pickList.Accepts(&wire))
    return;
  if (wire.GetLayer() == LAYER_UNROUTED && InsideSignal(wire))
  {
    const int filter = pickList.PropertyFilter();
    if (filter != PROP_CLASS && filter != PROP_NAME && filter != PROP_SELF)
      return;
    if (wire.IsHiddenAirwire())
      return;
  }
  pickList.Add(&wire, wire.DistanceToPoint(x, y));
}

// ---- Selection protocol ----

bool WireMarkForSelection(oWire& wire, int32_t x, int32_t y, cBitSet layers, bool areaMode, uint32_t commandFlags,
                          bool* reshaping)
{
  oAny* parent = wire.GetParent();
  const int layer = wire.GetLayer();
  const tPoint start = wire.GetEndPoint(0);
  const tPoint end = wire.GetEndPoint(1);
  // Whether an object that must stay sits at the point (flag 1: asked on
  // behalf of a neighbour).
  auto pinned = [parent, layer](tPoint p, int flag) {
    return parent && parent->HasConnectionAt(p.x, p.y, layer, flag);
  };

  if (!wire.HasFlags(OBJ_PICK_CANDIDATE))
  {
    if (areaMode)
    {
      if (wire.HasFlags(OBJ_ANY_SELECTED))
        wire.SetFlags(0x80);
      cBitSet neighbours(layer);
      if (IsCopperLayer(layer))
      {
        neighbours |= layers;
        neighbours.Include(LAYER_VIAS);
        neighbours.Include(LAYER_UNROUTED);
      }
      if (!wire.IsAirwire())
      {
        if (wire.HasFlags(WIRE_MARK_START_SELECTED | OBJ_GROUP_SELECTED) && !wire.HasFlags(WIRE_MARK_START_MOVES) &&
            !wire.IsLocked() && !pinned(start, 0))
        {
          wire.SetFlags(0x210);
          if (parent)
            parent->MarkForSelection(start.x, start.y, 0, neighbours, false);
        }
        if (wire.HasFlags(WIRE_MARK_END_SELECTED | OBJ_GROUP_SELECTED) && !wire.HasFlags(WIRE_MARK_END_MOVES) &&
            !wire.IsLocked() && !pinned(end, 0))
        {
          wire.SetFlags(0x220);
          if (parent)
            parent->MarkForSelection(end.x, end.y, 0, neighbours, false);
        }
      }
    }
    else if (layers.Contains(layer) && !wire.IsLocked())
    {
      const tPoint p{x, y};
      const uint8_t extent = wire.GetExtent();
      if (wire.IsZeroLengthAirwire() && IsValidLayerSpan(extent))
      {
        const int first = (extent & 15) + 1;
        const int last = (extent >> 4) + 1;
        if (p == start && !pinned(start, 1) && layers.Contains(first))
          wire.SetFlags(0x210);
        if (p == end && layers.Contains(last))
          wire.SetFlags(0x220);
      }
      else
      {
        if (p == start && !pinned(start, 1))
          wire.SetFlags(0x210);
        if (p == end && !pinned(end, 1))
          wire.SetFlags(0x220);
      }
    }
  }
  else if (!wire.HasFlags(OBJ_PICK_CONTAINER))
  {
    wire.SetFlags(0x280);
    layers.Include(layer);
    if (IsCopperLayer(layer))
      layers.Include(LAYER_UNROUTED);
    const int part = wire.ClassifyPoint(x, y);
    if ((commandFlags & WIRE_COMMAND_RESHAPE) && part == 3)
    {
      wire.SetFlags(WIRE_MARK_MIDDLE);
      if (reshaping)
        *reshaping = true;
    }
    else
    {
      cBitSet neighbours = layers;
      neighbours.Include(LAYER_VIAS);
      if ((part == 1 || part == 3) && !wire.IsLocked() && !pinned(start, 0))
      {
        if (parent)
          parent->MarkForSelection(start.x, start.y, 0, neighbours, false);
        wire.SetFlags(WIRE_MARK_START_MOVES);
      }
      if ((part == 2 || part == 3) && !wire.IsLocked() && !pinned(end, 0))
      {
        if (parent)
          parent->MarkForSelection(end.x, end.y, 0, neighbours, false);
        wire.SetFlags(WIRE_MARK_END_MOVES);
      }
    }
  }
  return wire.HasFlags(0xF0);
}
