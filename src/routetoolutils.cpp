#include "routetoolutils.h"

#include "anyplotdevice.h"
#include "bitset.h"
#include "cstools.h"
#include "dfvias.h"
#include "drawingowner.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_package.h"
#include "o_signal.h"
#include "o_smd.h"
#include "o_via.h"
#include "o_wire.h"
#include "objlist.h"
#include "settings.h"
#include "talvoassert.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double PI = 3.14159265358979323846;
// Pick distance of airwires in screen pixels.
constexpr double AIRWIRE_PICK_PIXELS = 20.0;

void ReportAssertion(const char* condition, int line)
{
  TalvoAssert(QString::fromLatin1(condition), QStringLiteral(__FILE__), line);
}

bool IsTraceMarked(const oAny* object)
{
  return object->HasFlags(TRACE_MARK);
}

void ClearTraceMarks(const QVector<oAny*>& objects)
{
  for (oAny* object : objects)
    if (object)
      object->ClearFlags(TRACE_MARK);
}

// The layer a contact connects on: the pads layer for a through-hole pad,
// the SMD's own layer otherwise.
int ContactLayer(const oContact* contact)
{
  return oPackage::IsThroughHole(contact) ? LAYER_PADS : contact->GetLayer();
}

// Whether the object connects at the point on the layer: a wire at one of
// its ends on its layer (an airwire on any copper layer), a via at its
// location on a layer of its span, a contact at its point on its layer or
// from the pads layer; layer 19 meets any of them.
bool ConnectsAt(const oAny* object, tPoint point, int layer)
{
  if (const oWire* wire = object->AsWire())
    return wire->ConnectsAt(point.x, point.y, layer);
  if (const oVia* via = object->AsVia())
    return via->IsAtPoint(point.x, point.y, layer);
  if (const oContact* contact = object->AsContact())
  {
    if (contact->X() != point.x || contact->Y() != point.y)
      return false;
    const int own = ContactLayer(contact);
    return layer == LAYER_UNROUTED || layer == LAYER_PADS || own == LAYER_PADS || own == layer;
  }
  return false;
}

// The layers on which the object can meet others.
cBitSet SearchLayers(const oAny* object)
{
  cBitSet layers;
  const int layer = object->GetLayer();
  if (const oVia* via = object->AsVia())
  {
    layers = LayerSpanToLayerSet(via->Span());
    layers.Include(LAYER_PADS);
    layers.Include(LAYER_VIAS);
  }
  else if (object->AsWire() && layer == LAYER_UNROUTED)
  {
    layers.IncludeRange(LAYER_TOP, LAYER_BOTTOM);
    layers.Include(LAYER_PADS);
    layers.Include(LAYER_VIAS);
  }
  else if (layer == LAYER_PADS)
    layers.IncludeRange(LAYER_TOP, LAYER_BOTTOM);
  else if (object->AsWire())
  {
    layers.Include(layer);
    layers.Include(LAYER_PADS);
    layers.Include(LAYER_VIAS);
  }
  else
  {
    layers.Include(layer);
    layers.Include(LAYER_VIAS);
  }
  return layers;
}

// The far point of the next object of a trace reached at the point, with the
// checks that it was reached at one of its ends.
tPoint FarPoint(const oAny* object, tPoint point)
{
  if (const oWire* wire = object->AsWire())
  {
    if (wire->GetEndPoint(0) != point && wire->GetEndPoint(1) != point)
      ReportAssertion("Wire->OtherEnd() == ObjPoint", __LINE__);
  }
  else if (const oVia* via = object->AsVia())
  {
    if (via->X() != point.x || via->Y() != point.y)
      ReportAssertion("Via->Location() == ObjPoint", __LINE__);
  }
  return GetOtherEndPoint(object, point);
}

// The object that continues the trace from the object at the point; null
// where the trace ends.
oAny* NextOfTrace(oAny* object, tPoint point, int layer, bool forward, bool stopAtBranch)
{
  QVector<oAny*> touching;
  CollectTouchingObjects(object, point, layer, touching);
  for (oAny* candidate : touching)
    if (!IsTraceMarked(candidate) && (candidate->AsContact() || candidate->AsVia()))
      return candidate;
  if (touching.size() == 1)
    return IsTraceMarked(touching.first()) ? nullptr : touching.first();
  if (touching.isEmpty() || stopAtBranch)
    return nullptr;
  oAny* next = nullptr;
  for (oAny* candidate : touching)
  {
    if (IsTraceMarked(candidate))
      continue;
    const oWire* wire = candidate->AsWire();
    if (wire && wire->IsZeroLength())
      continue;
    if (!ConnectsInDirection(forward, object, candidate) || AreWiresOpposite(object, candidate))
      continue;
    // A second way on is a branch: the trace ends.
    if (next)
      return nullptr;
    next = candidate;
  }
  return next;
}

bool IsWireBendOneOf(const oDrawing* drawing, std::initializer_list<int> styles)
{
  if (!drawing)
    return false;
  const int style = drawing->EditParameters().GetWireBendStyle();
  return std::find(styles.begin(), styles.end(), style) != styles.end();
}
}  // namespace

// ---- geometry ----

tPoint GetObjectStartPoint(const oAny* object)
{
  if (!object)
    return tPoint{};
  if (const oWire* wire = object->AsWire())
    return wire->GetEndPoint(0);
  tPoint point;
  object->GetReferencePoint(point.x, point.y);
  return point;
}

tPoint GetObjectEndPoint(const oAny* object)
{
  if (!object)
    return tPoint{};
  if (const oWire* wire = object->AsWire())
    return wire->GetEndPoint(1);
  tPoint point;
  object->GetReferencePoint(point.x, point.y);
  return point;
}

tPoint GetOtherEndPoint(const oAny* object, tPoint point)
{
  const oWire* wire = object ? object->AsWire() : nullptr;
  if (!wire)
    return point;
  return wire->GetEndPoint(0) == point ? wire->GetEndPoint(1) : wire->GetEndPoint(0);
}

tPoint GetWireDirection(const oWire* wire)
{
  if (!wire)
    return tPoint{};
  if (!wire->IsCurved() || wire->IsZeroLength())
    return tPoint{wire->X2() - wire->X1(), wire->Y2() - wire->Y1()};
  double cx = 0, cy = 0, radius = 0;
  wire->GetArcCenter(cx, cy, radius);
  // The tangent at the second end, turned a quarter from its radius in the
  // direction the arc runs.
  const double endAngle = std::atan2(wire->Y2() - cy, wire->X2() - cx) * 180.0 / PI;
  double degrees = wire->GetCurve() > 0 ? endAngle + 90.0 : endAngle - 90.0;
  degrees = std::fmod(degrees, 360.0);
  if (degrees < 0)
    degrees += 360.0;
  const double radians = degrees * PI / 180.0;
  return tPoint{RoundToInt(1000000.0 * std::cos(radians)), RoundToInt(1000000.0 * std::sin(radians))};
}

tPoint GetWireCompassStep(const oWire* wire)
{
  const tPoint direction = GetWireDirection(wire);
  double degrees = std::atan2(double(direction.y), double(direction.x)) * 180.0 / PI;
  if (degrees < 0)
    degrees += 360.0;
  return AngleToCompassStep(degrees);
}

tPoint AngleToCompassStep(double degrees)
{
  if (degrees >= 337.5 || degrees <= 22.5)
    return tPoint{1, 0};
  if (degrees < 67.5)
    return tPoint{1, 1};
  if (degrees <= 112.5)
    return tPoint{0, 1};
  if (degrees < 157.5)
    return tPoint{-1, 1};
  if (degrees <= 202.5)
    return tPoint{-1, 0};
  if (degrees < 247.5)
    return tPoint{-1, -1};
  if (degrees <= 292.5)
    return tPoint{0, -1};
  return tPoint{1, -1};
}

double VectorDot(tPoint a, tPoint b)
{
  return double(a.x) * b.x + double(a.y) * b.y;
}

double VectorLength(tPoint v)
{
  return std::sqrt(VectorLengthSquared(v));
}

double VectorLengthSquared(tPoint v)
{
  return double(v.x) * v.x + double(v.y) * v.y;
}

bool IsWithinHalfWidth(tPoint p, tPoint q, int32_t width)
{
  const double dx = double(q.x) - p.x;
  const double dy = double(q.y) - p.y;
  return int64_t(std::sqrt(dx * dx + dy * dy)) <= width / 2;
}

bool IsStraightWire(const oAny* object)
{
  const oWire* wire = object ? object->AsWire() : nullptr;
  return wire && !wire->IsCurved();
}

bool AreWiresOpposite(const oAny* a, const oAny* b)
{
  if (!IsStraightWire(a) || !IsStraightWire(b))
    return false;
  const oWire* first = a->AsWire();
  const oWire* second = b->AsWire();
  if (first->IsZeroLength() || second->IsZeroLength())
    return false;
  const tPoint u = GetWireDirection(first);
  const tPoint v = GetWireDirection(second);
  return std::fabs(VectorDot(u, v) + VectorLength(u) * VectorLength(v)) <= 1e-5;
}

bool ViasCoincide(const oVia* a, const oVia* b)
{
  return a && b && a->X() == b->X() && a->Y() == b->Y() && LayerSpanOverlap(a->Span(), b->Span()) > 0;
}

bool ConnectsInDirection(bool forward, const oAny* a, const oAny* b)
{
  if (forward)
    return GetObjectStartPoint(b) == GetObjectEndPoint(a);
  return GetObjectEndPoint(b) == GetObjectStartPoint(a);
}

bool IsPlainRoutedWire(const oAny* object)
{
  if (!object || !object->GetSignal())
    return false;
  const oWire* wire = object->AsWire();
  return wire && !wire->IsAirwire() && wire->GetRouteMark() == 0 && !wire->IsCurved() && !wire->IsLocked() &&
         !wire->HasFlags(ROUTE_EXCLUDED_MARK) && IsCopperLayer(wire->GetLayer());
}

// ---- settings of the drawing ----

bool IsWireBendZeroOrFour(const oDrawing* drawing)
{
  return IsWireBendOneOf(drawing, {0, 4});
}

bool IsWireBendSevenToNine(const oDrawing* drawing)
{
  return IsWireBendOneOf(drawing, {7, 8, 9});
}

// ---- connection queries ----

void CollectTouchingObjects(oAny* object, tPoint point, int layer, QVector<oAny*>& out)
{
  if (!object)
    return;
  const oSignal* signal = object->GetSignal();
  if (!signal)
    ReportAssertion("Signal", __LINE__);
  const oDrawing* drawing = object->GetDrawing();
  if (!drawing)
    return;
  QVector<oAny*> found;
  drawing->FindObjectsAt(point.x, point.y, SearchLayers(object), found);
  const oVia* via = object->AsVia();
  for (oAny* candidate : found)
  {
    if (!candidate || candidate == object || !signal || candidate->GetSignal() != signal)
      continue;
    const oVia* otherVia = candidate->AsVia();
    if (via && otherVia ? ViasCoincide(via, otherVia) : ConnectsAt(candidate, point, layer))
      out.append(candidate);
  }
}

bool IsWireEndFree(oWire* wire, tPoint point)
{
  if (!wire)
    return false;
  QVector<oAny*> touching;
  CollectTouchingObjects(wire, point, wire->GetLayer(), touching);
  return touching.isEmpty();
}

bool IsFreeEnd(oAny* object, tPoint point, int layer)
{
  if (!object)
    return false;
  if (oWire* wire = object->AsWire())
    return IsWireEndFree(wire, point);
  if (object->AsVia() || object->AsContact())
  {
    QVector<oAny*> touching;
    CollectTouchingObjects(object, point, layer, touching);
    return touching.size() <= 1;
  }
  ReportAssertion("false", __LINE__);
  return false;
}

void AppendMarked(oAny* object, QVector<oAny*>& out)
{
  out.append(object);
  object->SetFlags(TRACE_MARK);
}

void AddMarkedAtEnd(oAny* object, bool forward, QVector<oAny*>& out)
{
  if (forward)
    out.append(object);
  else
    out.prepend(object);
  object->SetFlags(TRACE_MARK);
}

void FollowTrace(oAny* object, tPoint point, int layer, bool forward, QVector<oAny*>& out, bool stopAtBranch)
{
  // Each step moves to an unmarked object, so the walk ends.
  while (object && !object->AsContact())
  {
    oAny* next = NextOfTrace(object, point, layer, forward, stopAtBranch);
    if (!next)
      return;
    AddMarkedAtEnd(next, forward, out);
    point = FarPoint(next, point);
    object = next;
  }
}

void CollectTrace(oAny* object, int layer, QVector<oAny*>& out, bool stopAtBranch)
{
  out.clear();
  if (!object)
    return;
  AppendMarked(object, out);
  if ((object->AsWire() || object->AsVia()) && object->GetSignal())
  {
    FollowTrace(object, GetObjectStartPoint(object), layer, false, out, stopAtBranch);
    if (object->AsWire())
      FollowTrace(object, GetObjectEndPoint(object), layer, true, out, stopAtBranch);
  }
  ClearTraceMarks(out);
}

void ExtendTraceOfObjects(const QVector<oAny*>& objects, int layer, QVector<oAny*>& out)
{
  out.clear();
  for (oAny* object : objects)
    if (object)
      AppendMarked(object, out);
  if (!out.isEmpty() && out.first()->GetSignal())
  {
    oAny* first = out.first();
    oAny* last = out.last();
    FollowTrace(first, GetObjectStartPoint(first), layer, false, out, false);
    if (last->AsWire())
      FollowTrace(last, GetObjectEndPoint(last), layer, true, out, false);
  }
  ClearTraceMarks(out);
}

void FloodConnectedAt(oAny* object, tPoint point, int layer, QVector<oAny*>& out)
{
  QVector<oAny*> touching;
  CollectTouchingObjects(object, point, layer, touching);
  for (oAny* candidate : touching)
  {
    // An earlier branch of the flood may have reached it meanwhile.
    if (IsTraceMarked(candidate))
      continue;
    AppendMarked(candidate, out);
    FloodFromObjectEnds(candidate, layer, out);
  }
}

void FloodFromObjectEnds(oAny* object, int layer, QVector<oAny*>& out)
{
  const tPoint start = GetObjectStartPoint(object);
  const tPoint end = GetObjectEndPoint(object);
  FloodConnectedAt(object, start, layer, out);
  if (end != start)
    FloodConnectedAt(object, end, layer, out);
}

void CollectConnectedObjects(const QVector<oAny*>& objects, int layer, QVector<oAny*>& out)
{
  out.clear();
  for (oAny* object : objects)
    if (object)
      AppendMarked(object, out);
  if (!out.isEmpty() && out.first()->GetSignal())
  {
    const QVector<oAny*> given = out;
    for (oAny* object : given)
      FloodFromObjectEnds(object, layer, out);
  }
  ClearTraceMarks(out);
}

// ---- click resolution ----

oWire* FindNearestAirwireMatching(oDrawing* drawing, tPoint point, const tRouteObjectPredicate& predicate)
{
  if (!drawing)
    return nullptr;
  const unsigned char display = drawing->EditParameters().LayerAttributes().flags[LAYER_UNROUTED];
  if ((display & 0x07) != 0x07)
    return nullptr;
  iDrawingOwner* window = drawing->GetOwner();
  AnyPlotDevice* device = window ? window->ScreenDevice() : nullptr;
  if (!device)
  {
    ReportAssertion("DrawWindow", __LINE__);
    return nullptr;
  }
  const int32_t tolerance = RoundToInt(AIRWIRE_PICK_PIXELS * device->PixelSize());
  const oBoard* board = drawing->GetBoard();
  if (!board)
    return nullptr;
  struct tCandidate
  {
    oWire* airwire;
    int32_t distance;
  };
  QVector<tCandidate> candidates;
  for (oAny* member : board->Signals().ToVector())
  {
    oSignal* signal = member ? member->AsSignal() : nullptr;
    if (!signal || signal->AirwiresHidden())
      continue;
    oWire* airwire = signal->FindNearestAirwire(point.x, point.y);
    if (!airwire || (predicate && !predicate(airwire)))
      continue;
    const int32_t distance = airwire->DistanceToPoint(point.x, point.y);
    if (distance <= tolerance)
      candidates.append(tCandidate{airwire, distance});
  }
  if (candidates.isEmpty())
    return nullptr;
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const tCandidate& a, const tCandidate& b) { return a.distance < b.distance; });
  return candidates.first().airwire;
}

// ---- other ----

void DeleteOwnedObjects(QVector<oAny*>& objects)
{
  for (oAny* object : objects)
    delete object;
  objects.clear();
}
