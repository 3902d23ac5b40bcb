// Wires: data, geometry, queries, the oAny overrides and the <wire> element.

#include "o_wire.h"

#include "decomposer.h"
#include "dflayers.h"
#include "messages.h"
#include "o_drawin.h"
#include "o_signal.h"
#include "objectproperties.h"
#include "objref.h"
#include "objectxml.h"
#include "parsexml.h"
#include "settings.h"
#include "units.h"
#include "wireedit.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kMicroDegreeToRadian = 1.7453292519943295e-8;
constexpr double kCoordinateLimit = 640000000.0;

double Distance(double x1, double y1, double x2, double y2)
{
  return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

int64_t Trunc(double value) { return static_cast<int64_t>(value); }

int32_t ClampToInt32(int64_t value)
{
  return static_cast<int32_t>(std::max<int64_t>(std::numeric_limits<int32_t>::min(),
                                                std::min<int64_t>(std::numeric_limits<int32_t>::max(), value)));
}

// Integer distance from a point to a segment.
int32_t PointToSegmentDistance(double x1, double y1, double x2, double y2, double x, double y)
{
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  const double lengthSquared = dx * dx + dy * dy;
  double t = 0;
  if (lengthSquared > 0)
    t = std::max(0.0, std::min(1.0, ((x - x1) * dx + (y - y1) * dy) / lengthSquared));
  return ClampToInt32(Trunc(Distance(x, y, x1 + t * dx, y1 + t * dy)));
}

const oAny* EffectiveOwner(const oWire* wire)
{
  const oAny* owner = wire->GetParent();
  if (owner && owner->AsPolygon())
    owner = owner->GetParent();
  return owner;
}
}  // namespace

const char* const WireStyleKeywords[] = {"continuous", "longdash", "shortdash", "dashdot", nullptr};
const char* const WireCapKeywords[] = {"flat", "round", nullptr};

int64_t RoundHalfAway(double value)
{
  return static_cast<int64_t>(value >= 0 ? std::floor(value + 0.5) : std::ceil(value - 0.5));
}

int32_t CurveFromDegrees(double degrees)
{
  const int64_t whole = Trunc(degrees);
  const double reduced = degrees - double(whole / 360 * 360);
  return ClampToInt32(RoundHalfAway(reduced * 1000000.0));
}

int PartnerLayer(int layer)
{
  const tDefaultLayer* entry = FindDefaultLayer(layer);
  return entry && entry->partner ? entry->partner : layer;
}

// ---- construction ----

oWire::oWire(oAny* parent) : oAny(parent) {}

oWire::oWire(const oWire& other) : oAny(other) { CopyFields(other); }

oWire& oWire::operator=(const oWire& other)
{
  if (this != &other)
  {
    oAny::operator=(other);
    CopyFields(other);
  }
  return *this;
}

oWire::~oWire() = default;

void oWire::CopyFields(const oWire& other)
{
  m_curve = other.m_curve;
  m_x1 = other.m_x1;
  m_y1 = other.m_y1;
  m_x2 = other.m_x2;
  m_y2 = other.m_y2;
  m_width = other.m_width;
  m_extent = other.m_extent;
  m_cap = other.m_cap;
  m_style = other.m_style;
  m_layer = other.m_layer;
  m_locked = other.m_locked;
  m_routeMark = other.m_routeMark;
}


void oWire::SetPoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
  m_x1 = x1;
  m_y1 = y1;
  m_x2 = x2;
  m_y2 = y2;
}

void oWire::Set(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int layer, int style)
{
  SetPoints(x1, y1, x2, y2);
  m_width = width;
  m_layer = uint8_t(layer);
  m_style = style;
  m_curve = 0;
  m_cap = WIRE_CAP_ROUND;
}

void oWire::SetCurved(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int layer, int style,
                      double curveDegrees, bool roundCap)
{
  SetPoints(x1, y1, x2, y2);
  m_width = width;
  m_layer = uint8_t(layer);
  m_style = style;
  m_curve = ClampToInt32(RoundHalfAway(curveDegrees * 1000000.0));
  m_cap = (m_curve == 0 || roundCap) ? WIRE_CAP_ROUND : WIRE_CAP_FLAT;
}

void oWire::SetArcByCenter(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx, int32_t cy,
                           int32_t width, int layer, int style, int direction, bool roundCap)
{
  SetPoints(x1, y1, x2, y2);
  m_width = width;
  m_layer = uint8_t(layer);
  m_style = style;
  if (direction == 2)
  {
    m_curve = 0;
    m_cap = WIRE_CAP_ROUND;
    return;
  }
  const bool ccw = direction == 1;
  double start = VectorAngle(double(x1) - cx, double(y1) - cy);
  double end = VectorAngle(double(x2) - cx, double(y2) - cy);
  if (!ccw)
    std::swap(start, end);
  if (end <= start)
    end += kTwoPi;
  const double degrees = (end - start) * 57.29577951308232;
  m_curve = ClampToInt32(RoundHalfAway((ccw ? degrees : -degrees) * 1000000.0));
  m_cap = roundCap ? WIRE_CAP_ROUND : WIRE_CAP_FLAT;
}

void oWire::SetEndPoint(int which, tPoint point, bool keepArc)
{
  if (keepArc && IsCurved() && !IsZeroLength())
  {
    double cx, cy, radius;
    GetArcCenter(cx, cy, radius);
    if (which == 0)
    {
      m_x1 = point.x;
      m_y1 = point.y;
    }
    else
    {
      m_x2 = point.x;
      m_y2 = point.y;
    }
    double start = VectorAngle(m_x1 - cx, m_y1 - cy);
    double end = VectorAngle(m_x2 - cx, m_y2 - cy);
    const bool ccw = m_curve >= 0;
    if (!ccw)
      std::swap(start, end);
    if (end <= start)
      end += kTwoPi;
    const double degrees = (end - start) * 57.29577951308232;
    m_curve = ClampToInt32(RoundHalfAway((ccw ? degrees : -degrees) * 1000000.0));
    return;
  }
  if (which == 0)
  {
    m_x1 = point.x;
    m_y1 = point.y;
  }
  else
  {
    m_x2 = point.x;
    m_y2 = point.y;
  }
}

void oWire::Reverse()
{
  std::swap(m_x1, m_x2);
  std::swap(m_y1, m_y2);
  m_curve = -m_curve;
}

void oWire::SetRouteMark(uint8_t value)
{
  if (!IsAirwire())
    m_routeMark = value;
}

uint8_t oWire::GetRouteMark() const { return IsAirwire() ? 0 : m_routeMark; }

// ---- queries ----

bool oWire::IsAirwire() const
{
  return m_layer == LAYER_UNROUTED && GetParent() && GetParent()->AsSignal();
}

bool oWire::IsHiddenAirwire() const
{
  return IsAirwire() && GetParent()->AsSignal()->AirwiresHidden();
}

bool oWire::IsZeroLengthAirwire() const { return IsZeroLength() && IsAirwire(); }

bool oWire::IsNetWire() const
{
  const oAny* parent = GetParent();
  return m_layer == LAYER_NETS && parent && parent->AsSegment() && parent->GetParent() &&
         parent->GetParent()->AsNet();
}

bool oWire::IsBusWire() const
{
  const oAny* parent = GetParent();
  return m_layer == LAYER_BUSSES && parent && parent->AsSegment() && parent->GetParent() &&
         parent->GetParent()->AsBus();
}

bool oWire::IsPolygonEdge() const { return GetParent() && GetParent()->AsPolygon(); }

tPoint oWire::GetEndPoint(int which) const
{
  return which == 0 ? tPoint{m_x1, m_y1} : tPoint{m_x2, m_y2};
}

QVector<tPoint> oWire::GetEndPoints() const { return {GetEndPoint(0), GetEndPoint(1)}; }

int oWire::EndIndexAt(int32_t x, int32_t y) const
{
  if (x == m_x1 && y == m_y1)
    return 0;
  if (x == m_x2 && y == m_y2)
    return 1;
  return -1;
}

bool oWire::GetOtherEnd(tPoint point, tPoint& other) const
{
  const int index = EndIndexAt(point.x, point.y);
  if (index < 0)
    return false;
  other = GetEndPoint(1 - index);
  return true;
}

bool oWire::GetCommonEndPoint(const oWire& other, tPoint& common) const
{
  if (m_layer != other.m_layer)
    return false;
  for (int which = 0; which < 2; ++which)
  {
    const tPoint p = GetEndPoint(which);
    if (p == other.GetEndPoint(0) || p == other.GetEndPoint(1))
    {
      common = p;
      return true;
    }
  }
  return false;
}

bool oWire::IsEndNearer(tPoint point) const
{
  return Trunc(Distance(point.x, point.y, m_x2, m_y2)) < Trunc(Distance(point.x, point.y, m_x1, m_y1));
}

int oWire::ClassifyPoint(int32_t x, int32_t y) const
{
  const int64_t ds = Trunc(Distance(x, y, m_x1, m_y1));
  const int64_t de = Trunc(Distance(x, y, m_x2, m_y2));
  double mx, my;
  if (IsCurved() && !IsZeroLength())
  {
    double cx, cy, radius, start, end;
    GetArcCenter(cx, cy, radius);
    GetArcAngles(start, end);
    const double middle = (start + end) / 2;
    mx = cx + radius * std::cos(middle);
    my = cy + radius * std::sin(middle);
  }
  else
  {
    mx = double((int64_t(m_x1) + m_x2) / 2);
    my = double((int64_t(m_y1) + m_y2) / 2);
  }
  const int64_t dm = Trunc(Distance(x, y, mx, my));
  const bool endNearer = de < ds;
  const int64_t dn = endNearer ? de : ds;
  if (dn <= (dn + dm) / 4)
    return endNearer ? 2 : 1;
  return Empty() ? 2 : 3;
}

double oWire::GetChordAngle() const
{
  double degrees = VectorAngle(double(m_x2) - m_x1, double(m_y2) - m_y1) * 57.29577951308232;
  if (degrees >= 360.0)
    degrees -= 360.0;
  return degrees;
}

void oWire::GetArcCenter(double& cx, double& cy, double& radius) const
{
  const double dx = double(m_x2) - m_x1;
  const double dy = double(m_y2) - m_y1;
  const double d = std::sqrt(dx * dx + dy * dy);
  const double h = d / 2;
  const double a = m_curve * kMicroDegreeToRadian / 2;
  const double s = a >= 0 ? 1.0 : -1.0;
  radius = h / std::sin(std::fabs(a));
  double l = std::sqrt(std::max(0.0, radius * radius - h * h));
  if (std::fabs(a) > kPi / 2)
    l = -l;
  cx = s * l * (double(m_y1) - m_y2) / d + (double(m_x1) + m_x2) / 2;
  cy = s * l * (double(m_x2) - m_x1) / d + (double(m_y1) + m_y2) / 2;
}

void oWire::GetArcAngles(double& start, double& end, double* radius) const
{
  if (!IsCurved())
  {
    start = end = 0;
    if (radius)
      *radius = 0;
    return;
  }
  double cx, cy, r;
  GetArcCenter(cx, cy, r);
  if (radius)
    *radius = r;
  start = VectorAngle(m_x1 - cx, m_y1 - cy);
  end = VectorAngle(m_x2 - cx, m_y2 - cy);
  if (end == start)
    end += kTwoPi;
  if (m_curve < 0)
    std::swap(start, end);
  if (end < start)
    end += kTwoPi;
}

void oWire::GetArcAnglesDegrees(double& start, double& end) const
{
  GetArcAngles(start, end);
  start *= 57.29577951308232;
  end *= 57.29577951308232;
}

double oWire::GetLength() const
{
  if (IsZeroLength())
    return 0;
  if (!IsCurved())
    return Distance(m_x1, m_y1, m_x2, m_y2);
  double cx, cy, radius, start, end;
  GetArcCenter(cx, cy, radius);
  GetArcAngles(start, end);
  return (end - start) * 57.29577951308232 * 0.017453292519943295 * Distance(cx, cy, m_x1, m_y1);
}

int32_t oWire::DistanceToPoint(int32_t x, int32_t y) const
{
  if (!IsCurved() || IsZeroLength())
    return PointToSegmentDistance(m_x1, m_y1, m_x2, m_y2, x, y);
  const int64_t m =
      std::min(Trunc(Distance(x, y, m_x1, m_y1)), Trunc(Distance(x, y, m_x2, m_y2)));
  if (m == 0)
    return 0;
  double cx, cy, radius, start, end;
  GetArcCenter(cx, cy, radius);
  GetArcAngles(start, end);
  double angle = VectorAngle(x - cx, y - cy);
  if (angle < start)
    angle += kTwoPi;
  int64_t answer = m;
  if (angle >= start && angle <= end)
  {
    const double tcx = double(Trunc(cx));
    const double tcy = double(Trunc(cy));
    const int64_t candidate =
        std::llabs(Trunc(Distance(x, y, tcx, tcy)) - RoundHalfAway(Distance(cx, cy, m_x1, m_y1)));
    answer = std::min(answer, candidate);
  }
  return ClampToInt32(answer);
}

tPoint oWire::GetEndDirection(int which) const
{
  if (!IsCurved() || IsZeroLength())
  {
    if (which == 0)
      return tPoint{ClampToInt32(int64_t(m_x1) - m_x2), ClampToInt32(int64_t(m_y1) - m_y2)};
    return tPoint{ClampToInt32(int64_t(m_x2) - m_x1), ClampToInt32(int64_t(m_y2) - m_y1)};
  }
  double cx, cy, radius;
  GetArcCenter(cx, cy, radius);
  const tPoint p = GetEndPoint(which);
  const double rx = p.x - cx;
  const double ry = p.y - cy;
  // Direction of travel (counterclockwise: the radius turned left); at the
  // start the outward direction is against the travel.
  double tx = -ry;
  double ty = rx;
  if (m_curve < 0)
  {
    tx = -tx;
    ty = -ty;
  }
  if (which == 0)
  {
    tx = -tx;
    ty = -ty;
  }
  return tPoint{ClampToInt32(Trunc(tx)), ClampToInt32(Trunc(ty))};
}

tPoint oWire::NearestPointOnLine(tPoint p, bool snap, int gridChoice) const
{
  // Work in (major, minor) coordinates: y is major when the line is steeper.
  const bool yMajor = std::llabs(int64_t(m_x2) - m_x1) < std::llabs(int64_t(m_y2) - m_y1);
  auto major = [yMajor](tPoint q) { return int64_t(yMajor ? q.y : q.x); };
  auto minor = [yMajor](tPoint q) { return int64_t(yMajor ? q.x : q.y); };
  auto make = [yMajor](int64_t ma, int64_t mi) {
    return yMajor ? tPoint{ClampToInt32(mi), ClampToInt32(ma)} : tPoint{ClampToInt32(ma), ClampToInt32(mi)};
  };
  tPoint a = GetEndPoint(0), b = GetEndPoint(1);
  if (major(b) < major(a))
    std::swap(a, b);
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  const double lengthSquared = dx * dx + dy * dy;
  if (lengthSquared == 0)
    return a;
  const double t = ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / lengthSquared;
  if (t <= 0)
    return a;
  if (t >= 1)
    return b;
  const tPoint foot{ClampToInt32(RoundHalfAway(a.x + t * dx)), ClampToInt32(RoundHalfAway(a.y + t * dy))};
  if (!snap)
    return foot;
  const cEditParameters* parameters = GetEditParameters();
  if (!parameters)
    return foot;
  const cSnapGrid& grid = parameters->SnapGrid();
  const Qt::KeyboardModifiers modifiers = (gridChoice & 0x8000000) ? Qt::AltModifier : Qt::NoModifier;
  const int64_t s = RoundHalfAway((modifiers & Qt::AltModifier) ? grid.AltDistance() : grid.Distance());
  if (s <= 0)
    return foot;
  const int64_t footMajor = major(foot);
  const int64_t low = std::max(major(a), footMajor - s);
  const int64_t high = std::min(footMajor + s, major(b));
  const int64_t majorSpan = major(b) - major(a);
  const int64_t minorSpan = minor(b) - minor(a);
  // The point of the line at a major coordinate, when its minor coordinate
  // is a whole number that the grid leaves as it is.
  auto gridPointAt = [&](int64_t m, tPoint& result) {
    const int64_t numerator = (m - major(a)) * minorSpan;
    if (majorSpan == 0 || numerator % majorSpan != 0)
      return false;
    const int64_t mi = minor(a) + numerator / majorSpan;
    if (grid.SnapCoordinate(ClampToInt32(mi), modifiers) != mi)
      return false;
    result = make(m, mi);
    return true;
  };
  QVector<tPoint> candidates;
  for (int direction : {-1, 1})
  {
    for (int64_t k = direction < 0 ? 0 : 1; std::llabs(k) < 64; k += direction)
    {
      const int64_t m = grid.SnapCoordinate(ClampToInt32(footMajor + k * s), modifiers);
      if ((direction < 0 && m < low) || (direction > 0 && m > high))
        break;
      tPoint q;
      if (m >= low && m <= high && gridPointAt(m, q))
      {
        candidates.append(q);
        break;
      }
    }
  }
  for (const tPoint& end : {a, b})
    if (major(end) >= low && major(end) <= high)
      candidates.append(end);
  tPoint best = foot;
  int64_t bestDistance = s;
  for (const tPoint& q : candidates)
  {
    const int64_t d = Trunc(Distance(q.x, q.y, foot.x, foot.y));
    if (d < bestDistance)
    {
      best = q;
      bestDistance = d;
    }
  }
  return best;
}

bool oWire::Intersect(const oWire& other, QVector<tPoint>& points) const
{
  if (other.IsCurved())
    return false;
  const double ox1 = other.m_x1, oy1 = other.m_y1, ox2 = other.m_x2, oy2 = other.m_y2;
  if (!IsCurved())
  {
    const double rx = double(m_x2) - m_x1, ry = double(m_y2) - m_y1;
    const double sx = ox2 - ox1, sy = oy2 - oy1;
    const double denominator = rx * sy - ry * sx;
    if (denominator == 0)
      return false;
    const double qx = ox1 - m_x1, qy = oy1 - m_y1;
    const double t = (qx * sy - qy * sx) / denominator;
    const double u = (qx * ry - qy * rx) / denominator;
    if (t < 0 || t > 1 || u < 0 || u > 1)
      return false;
    points.append(tPoint{ClampToInt32(Trunc(m_x1 + t * rx)), ClampToInt32(Trunc(m_y1 + t * ry))});
    return true;
  }
  if (IsZeroLength())
    return false;
  double cx, cy, radius, start, end;
  GetArcCenter(cx, cy, radius);
  GetArcAngles(start, end);
  const double dx = ox2 - ox1, dy = oy2 - oy1;
  const double a = dx * dx + dy * dy;
  if (a == 0)
    return false;
  const double fx = ox1 - cx, fy = oy1 - cy;
  const double b = 2 * (fx * dx + fy * dy);
  const double c = fx * fx + fy * fy - radius * radius;
  const double discriminant = b * b - 4 * a * c;
  if (discriminant < 0)
    return false;
  QVector<double> parameters;
  if (discriminant == 0)
    parameters << -b / (2 * a);
  else
  {
    const double root = std::sqrt(discriminant);
    parameters << (-b - root) / (2 * a) << (-b + root) / (2 * a);
  }
  bool found = false;
  for (double t : parameters)
  {
    const tPoint p{ClampToInt32(Trunc(ox1 + t * dx)), ClampToInt32(Trunc(oy1 + t * dy))};
    const double dot = (ox1 - p.x) * (ox2 - p.x) + (oy1 - p.y) * (oy2 - p.y);
    if (dot > 0)
      continue;
    double angle = VectorAngle(p.x - cx, p.y - cy);
    if (angle < start)
      angle += kTwoPi;
    if (angle > end)
      continue;
    points.append(p);
    found = true;
  }
  return found;
}

QVector<tPoint> oWire::ToPolyline(int steps, const tTransform* transform) const
{
  QVector<tPoint> points;
  points.append(GetEndPoint(0));
  if (IsCurved() && !IsZeroLength() && steps > 0)
  {
    const double e = kTwoPi / steps;
    const double o = GetCurveRadians();
    const int k = int(std::ceil(std::fabs(o) / e));
    double cx, cy, radius;
    GetArcCenter(cx, cy, radius);
    const double tcx = double(Trunc(cx));
    const double tcy = double(Trunc(cy));
    const double sx = m_x1 - tcx;
    const double sy = m_y1 - tcy;
    for (int i = 1; i < k; ++i)
    {
      const double angle = o >= 0 ? std::min(o, i * e) : std::max(o, -i * e);
      const double c = std::cos(angle), s = std::sin(angle);
      points.append(tPoint{ClampToInt32(int64_t(tcx) + RoundHalfAway(sx * c - sy * s)),
                           ClampToInt32(int64_t(tcy) + RoundHalfAway(sx * s + sy * c))});
    }
  }
  points.append(GetEndPoint(1));
  if (transform)
    for (tPoint& p : points)
      transform->TransformPoint(p.x, p.y);
  return points;
}

int oWire::GetDrawLayer(const tTransform& transform) const
{
  if (!transform.IsMirrored())
    return m_layer;
  return PartnerLayer(m_layer);
}

tWireGeometry oWire::GetDrawGeometry(const tTransform& transform) const
{
  tWireGeometry g;
  g.x1 = m_x1;
  g.y1 = m_y1;
  g.x2 = m_x2;
  g.y2 = m_y2;
  const uint32_t marks = GetFlags() & OBJ_TRANSIENT_MARKS;
  const bool startMoves = !marks || (marks & WIRE_MARK_START_MOVES);
  const bool endMoves = !marks || (marks & WIRE_MARK_END_MOVES);
  const bool mirrored = transform.IsMirrored();

  if (marks & WIRE_MARK_MIDDLE)
  {
    // The arc through start, end and the moved reference point.
    int32_t px, py;
    GetReferencePoint(px, py);
    px = ClampToInt32(int64_t(px) + transform.TranslationX() - transform.CentreX());
    py = ClampToInt32(int64_t(py) + transform.TranslationY() - transform.CentreY());
    const double ax = double((int64_t(m_x1) + px) / 2), ay = double((int64_t(m_y1) + py) / 2);
    const double bx = double((int64_t(m_x2) + px) / 2), by = double((int64_t(m_y2) + py) / 2);
    const double ux = double(px) - m_x1, uy = double(py) - m_y1;
    const double vx = double(px) - m_x2, vy = double(py) - m_y2;
    const double det = ux * vy - uy * vx;
    if (det == 0)
      return g;
    const double c1 = ux * ax + uy * ay;
    const double c2 = vx * bx + vy * by;
    const double cx = double(RoundHalfAway((c1 * vy - c2 * uy) / det));
    const double cy = double(RoundHalfAway((ux * c2 - vx * c1) / det));
    const double radius = double(Trunc(Distance(px, py, cx, cy)));
    if (radius > kCoordinateLimit || std::fabs(cx) > kCoordinateLimit || std::fabs(cy) > kCoordinateLimit)
      return g;
    g.curved = true;
    g.cx = cx;
    g.cy = cy;
    g.radius = radius;
    g.counterClockwise = (double(py) - m_y1) * (double(m_x2) - m_x1) - (double(m_y2) - m_y1) * (double(px) - m_x1) <= 0;
    return g;
  }

  if (startMoves)
    transform.TransformPoint(g.x1, g.y1);
  if (endMoves)
    transform.TransformPoint(g.x2, g.y2);
  if (!IsCurved() || IsZeroLength())
    return g;

  g.curved = true;
  g.counterClockwise = (m_curve >= 0) != mirrored;
  double cx, cy, radius;
  GetArcCenter(cx, cy, radius);
  if (startMoves != endMoves)
  {
    // One end moving: the arc keeps its shape, scaled.
    const double omx = (double(m_x1) + m_x2) / 2, omy = (double(m_y1) + m_y2) / 2;
    const double c = Distance(m_x1, m_y1, m_x2, m_y2) / 2;
    const double mx = (double(g.x1) + g.x2) / 2, my = (double(g.y1) + g.y2) / 2;
    const double c2 = Distance(g.x1, g.y1, g.x2, g.y2) / 2;
    double d = ((cy - omy) * (double(m_x2) - omx) - (cx - omx) * (double(m_y2) - omy)) / c;
    d = d * c2 / c;
    d = std::max(-kCoordinateLimit, std::min(kCoordinateLimit, d));
    const bool m = mirrored;
    if (g.y2 == g.y1)
    {
      g.cx = mx;
      g.cy = my + ((m == (g.x2 < g.x1)) ? d : -d);
    }
    else
    {
      const double e = -(double(g.x2) - g.x1) / (double(g.y2) - g.y1);
      g.cx = mx + ((m == (g.y1 < g.y2)) ? d : -d) / std::sqrt(e * e + 1);
      g.cy = my + (g.cx - mx) * e;
    }
    g.radius = double(RoundHalfAway(radius * c2 / c));
    return g;
  }
  transform.TransformPointD(cx, cy);
  g.cx = cx;
  g.cy = cy;
  g.radius = radius;
  return g;
}

// ---- oAny ----

bool oWire::CanChangeProperty(int propertyId) const
{
  switch (propertyId)
  {
    case PROP_LAYER:
      return GetLayerChoices().Count() >= 2 && !IsLocked();
    case PROP_WIDTH:
      return !IsAirwire();
    case PROP_STYLE:
      return !IsAirwire() && !IsPolygonEdge();
    case PROP_CAP:
      return IsCurved() && !IsPolygonEdge();
    case 69:
    case 72:
    case 76:
      return !IsLocked() && !IsAirwire();
    case PROP_GROUP_REFS:
      return true;
    default:
      return GetParent() ? GetParent()->CanChangeProperty(propertyId) : false;
  }
}

cBitSet oWire::GetLayerChoices() const
{
  cBitSet choices = oAny::GetLayerChoices();
  for (const oAny* owner = GetParent(); owner; owner = owner->GetParent())
    if (owner->AsLibrary())
      return choices;
  const oAny* owner = EffectiveOwner(this);
  if (owner && owner->AsSegment())
  {
    cBitSet only;
    if (m_layer)
      only.Include(m_layer);
    else
      only.Include(owner->GetParent() && owner->GetParent()->AsNet() ? LAYER_NETS : LAYER_BUSSES);
    return only;
  }
  if (!owner || !owner->AsSignal())
  {
    if (!IsPolygonEdge())
    {
      choices.Exclude(LAYER_NETS);
      choices.Exclude(LAYER_BUSSES);
    }
  }
  else if (IsAirwire())
    return cBitSet(LAYER_UNROUTED);
  return choices;
}

bool oWire::ChangeCap(int value)
{
  if (!CanChangeProperty(PROP_CAP) || value == m_cap)
    return false;
  ChangeWithUndo([this, value] { m_cap = value; });
  return true;
}

bool oWire::ChangeStyle(int value)
{
  if (!CanChangeProperty(PROP_STYLE) || value == m_style)
    return false;
  ChangeWithUndo([this, value] { m_style = value; });
  return true;
}

bool oWire::ChangeWidth(int value)
{
  if (!CanChangeProperty(PROP_WIDTH) || value == m_width)
    return false;
  ChangeWithUndo([this, value] { m_width = value; });
  return true;
}

// Layer changes, transformations, the rubber band, the copy filter and
// picking are the wire-editing module's.
bool oWire::ChangeLayer(uint8_t value) { return WireChangeLayer(*this, value); }

void oWire::Transform(const tTransform& transform, bool keepEmpty) { WireTransform(*this, transform, keepEmpty); }

void oWire::MovePoint(int x, int y, int snap) { WireMovePoint(*this, x, y, snap, 0); }

bool oWire::PassesCopyFilter(tCopyFilter& filter) const { return WirePassesCopyFilter(*this, filter); }

void oWire::Pick(int32_t x, int32_t y, cPickList& pickList) { WirePick(*this, x, y, pickList); }

bool oWire::MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked)
{
  return WireMarkForSelection(*this, x, y, layers, alsoMarked, uint32_t(value));
}

uint32_t oWire::MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags)
{
  return MarkEndsInArea(area.rect, area.polygon, layerTable, (flags & MARK_AREA_KEEP_MARKS) != 0);
}

// ---- Property record ----

void oWire::GetProperties(tObjectProperties& properties, bool multiple) const
{
  oAny::GetProperties(properties, multiple);
  const tWirePropertyValues values = WirePropertyValues(*this, !multiple);
  auto present = [&](int id, int changeId) { properties.MarkPresent(id, CanChangeProperty(changeId)); };

  if (values.curved)
  {
    properties.Radius = values.radius;
    present(PROP_RADIUS, PROP_RADIUS);
    if (!multiple)
    {
      properties.StartAngleText = values.startAngle;
      properties.EndAngleText = values.endAngle;
      properties.ArcCenterX = values.centre.x;
      properties.ArcCenterY = values.centre.y;
      present(PROP_ARC_ANGLES, PROP_ARC_ANGLES);
    }
  }
  else if (!multiple)
  {
    properties.AngleText = values.chordAngle;
    present(PROP_ANGLE_TEXT, PROP_ANGLE_TEXT);
  }
  properties.X = values.start.x;
  properties.Y = values.start.y;
  present(PROP_POSITION, PROP_POSITION);
  present(PROP_X, PROP_POSITION);
  present(PROP_Y, PROP_POSITION);
  properties.X2 = values.end.x;
  properties.Y2 = values.end.y;
  present(PROP_POSITION2, PROP_POSITION2);
  present(PROP_X2, PROP_POSITION2);
  present(PROP_Y2, PROP_POSITION2);
  properties.LengthText = values.length;
  present(PROP_LENGTH_TEXT, PROP_LENGTH_TEXT);
  if (values.hasCapAndLayer)
  {
    properties.Cap = values.cap;
    present(PROP_CAP, PROP_CAP);
    properties.Layer = uint8_t(values.layer);
    present(PROP_LAYER, PROP_LAYER);
  }
  if (values.hasStyle)
  {
    properties.Style = values.style;
    present(PROP_STYLE, PROP_STYLE);
  }
  properties.Width = values.width;
  present(PROP_WIDTH, PROP_WIDTH);
  properties.Curve = values.curveDegrees;
  present(PROP_CURVE, PROP_CURVE);
  if (values.hasLocked)
  {
    properties.Locked = values.locked;
    present(PROP_LOCKED, PROP_LOCKED);
  }
  if (!values.groupNames.isEmpty())
  {
    properties.Groups = values.groupNames;
    present(PROP_GROUP_REFS, PROP_GROUP_REFS);
  }
}

bool oWire::SetProperties(tObjectProperties& properties)
{
  const bool parentResult = oAny::SetProperties(properties);
  tWirePropertyChange change;
  if (properties.TakeChanged(PROP_WIDTH))
    change.width = properties.Width;
  if (properties.TakeChanged(PROP_STYLE))
    change.style = properties.Style;
  if (properties.TakeChanged(PROP_LAYER))
    change.layer = properties.Layer;
  // A point is given as its current place and a displacement; a change of
  // either coordinate moves the point.
  auto takePoint = [&properties](int moveId, int xId, int yId) {
    const bool x = properties.TakeChanged(xId);
    const bool y = properties.TakeChanged(yId);
    return properties.TakeChanged(moveId) || x || y;
  };
  if (takePoint(PROP_POSITION, PROP_X, PROP_Y))
    change.startShift = tPoint{properties.DeltaX, properties.DeltaY};
  if (takePoint(PROP_POSITION2, PROP_X2, PROP_Y2))
    change.endShift = tPoint{properties.DeltaX2, properties.DeltaY2};
  if (properties.TakeChanged(PROP_CURVE))
    change.curveDegrees = properties.Curve;
  if (properties.TakeChanged(PROP_CAP))
    change.cap = properties.Cap;
  if (properties.TakeChanged(PROP_LOCKED))
    change.locked = properties.Locked;
  if (properties.TakeChanged(PROP_GROUP_REFS))
    change.groupNames = properties.Groups;
  return WireApplyPropertyChanges(*this, change, parentResult);
}

bool oWire::ChangeGroupRefs(const QStringList& groupNames)
{
  return LeaveGroupsNotNamed(this, groupNames);
}

bool oWire::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  return decomposer.Visit(this, transform);
}

oAny* oWire::Duplicate() const { return new oWire(*this); }

bool oWire::Empty(int) const { return m_layer == 0 || (IsZeroLength() && !IsAirwire()); }

bool oWire::IsEqual(const oAny& other) const
{
  const oWire* wire = other.AsWire();
  return wire && wire->m_curve == m_curve && wire->m_x1 == m_x1 && wire->m_y1 == m_y1 && wire->m_x2 == m_x2 &&
         wire->m_y2 == m_y2 && wire->m_width == m_width && wire->m_extent == m_extent && wire->m_cap == m_cap &&
         wire->m_style == m_style && wire->m_layer == m_layer;
}

void oWire::Exchange(oAny& other)
{
  oWire* wire = other.AsWire();
  if (!wire || wire == this)
    return;
  ExchangeRootData(*wire);
  std::swap(m_curve, wire->m_curve);
  std::swap(m_x1, wire->m_x1);
  std::swap(m_y1, wire->m_y1);
  std::swap(m_x2, wire->m_x2);
  std::swap(m_y2, wire->m_y2);
  std::swap(m_width, wire->m_width);
  std::swap(m_extent, wire->m_extent);
  std::swap(m_cap, wire->m_cap);
  std::swap(m_style, wire->m_style);
  std::swap(m_layer, wire->m_layer);
  std::swap(m_locked, wire->m_locked);
  std::swap(m_routeMark, wire->m_routeMark);
}

bool oWire::NextCutPoint(int& counter, int layer, int32_t& x, int32_t& y) const
{
  if (layer == m_layer && counter == 1)
  {
    x = m_x1;
    y = m_y1;
    counter = 2;
    return true;
  }
  if (layer == m_layer && counter == 2)
  {
    x = m_x2;
    y = m_y2;
    counter = 0;
    return true;
  }
  counter = 0;
  return false;
}

bool oWire::Supersedes(const oAny* other) const
{
  if (!other || other == this)
    return false;
  auto onEnd = [this](int32_t x, int32_t y) { return EndIndexAt(x, y) >= 0; };
  if (const oWire* wire = other->AsWire())
    return wire->m_layer == m_layer && (onEnd(wire->m_x1, wire->m_y1) || onEnd(wire->m_x2, wire->m_y2));
  int32_t x = 0, y = 0;
  if (other->AsVia())
  {
    other->GetReferencePoint(x, y);
    return other->IsOnLayer(m_layer) && onEnd(x, y);
  }
  if (other->AsJunction())
  {
    other->GetReferencePoint(x, y);
    return other->GetLayer() == m_layer && onEnd(x, y);
  }
  if (other->AsLabel())
  {
    other->GetReferencePoint(x, y);
    return onEnd(x, y);
  }
  return false;
}


uint32_t oWire::MarkEndsInArea(const tRect& area, const QVector<tPoint>& polygon, tLayerDisplayTable layerTable,
                               bool keepMarks)
{
  if (!keepMarks)
    ClearFlags(0x0F);
  if (!IsSelectable(layerTable))
    return 0;
  if (IsHiddenAirwire())
    return 0;
  const tMarkArea markArea(area, polygon);
  auto inside = [&](int32_t x, int32_t y) { return markArea.Contains(x, y); };
  if (inside(m_x1, m_y1))
    SetFlags(WIRE_MARK_START_SELECTED);
  if (inside(m_x2, m_y2))
    SetFlags(WIRE_MARK_END_SELECTED);
  return HasFlags(0x0F) ? 1024 : 0;
}

bool oWire::ConnectsAt(int32_t x, int32_t y, int layer) const
{
  if (EndIndexAt(x, y) < 0)
    return false;
  if (layer == LAYER_PADS || layer == 0)
    return true;
  if (IsAirwire())
    return IsCopperLayer(layer);
  return layer == m_layer || layer == LAYER_UNROUTED;
}

bool oWire::IsLocked() const
{
  if (m_locked)
    return true;
  const oAny* parent = GetParent();
  return parent && parent->AsPolygon() && parent->IsLocked();
}

int oWire::GetLayer() const { return m_layer; }

bool oWire::ChangeLocked(bool locked)
{
  if (IsAirwire() || IsPolygonEdge())
    return false;
  if (locked != m_locked)
    ChangeWithUndo([this, locked] { m_locked = locked; });
  return true;
}

QString oWire::GetClassName() const { return QStringLiteral("Wire"); }

void oWire::GetReferencePoint(int32_t& x, int32_t& y) const
{
  // The midpoint of the chord; while marks 0xF0 are set, the moving end when
  // exactly one end moves, else the middle of the arc for a curved wire.
  const uint32_t marks = GetFlags() & OBJ_TRANSIENT_MARKS;
  if (marks == WIRE_MARK_START_MOVES)
  {
    x = m_x1;
    y = m_y1;
    return;
  }
  if (marks == WIRE_MARK_END_MOVES)
  {
    x = m_x2;
    y = m_y2;
    return;
  }
  if (marks && IsCurved() && !IsZeroLength())
  {
    double cx, cy, radius, start, end;
    GetArcCenter(cx, cy, radius);
    GetArcAngles(start, end);
    const double middle = (start + end) / 2;
    x = ClampToInt32(Trunc(cx + double(RoundHalfAway(radius * std::cos(middle)))));
    y = ClampToInt32(Trunc(cy + double(RoundHalfAway(radius * std::sin(middle)))));
    return;
  }
  x = ClampToInt32((int64_t(m_x1) + m_x2) / 2);
  y = ClampToInt32((int64_t(m_y1) + m_y2) / 2);
}

const cBitSet& oWire::GetPropertyIds() const
{
  static const cBitSet ids{0, 1, 2, 3, 61, 69, 72, 76, cBitSet::BSE};
  return ids;
}

const cBitSet& oWire::GetSecondaryPropertyIds() const
{
  static const cBitSet ids{46, 48, 50, 58, 74, 84, 86, 92, 105, 126, 134, 145, cBitSet::BSE};
  return ids;
}

uint32_t oWire::GetPickCategory() const { return (IsLocked() || IsAirwire()) ? 8578 : 41346; }

bool oWire::TransformPoints(const tTransform& transform)
{
  transform.TransformPoint(m_x1, m_y1);
  transform.TransformPoint(m_x2, m_y2);
  if (transform.IsMirrored())
  {
    m_layer = uint8_t(PartnerLayer(m_layer));
    m_curve = -m_curve;
  }
  return true;
}

bool oWire::IsOnLayer(int layer) const { return m_layer == layer; }

// ---- XML ----

void oWire::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  const bool airwire = IsAirwire();
  writer << "<wire" << XmlCoordinate("x1", m_x1) << XmlCoordinate("y1", m_y1) << XmlCoordinate("x2", m_x2)
         << XmlCoordinate("y2", m_y2) << XmlCoordinate("width", m_width) << XmlAttribute("layer", int(m_layer));
  if (m_style >= WIRE_STYLE_CONTINUOUS && m_style <= WIRE_STYLE_DASHDOT)
    writer << XmlEnumAttribute("style", m_style, WireStyleKeywords, WIRE_STYLE_CONTINUOUS);
  if (IsCurved())
    writer << XmlAttribute("curve", GetCurveDegrees())
           << XmlEnumAttribute("cap", m_cap, WireCapKeywords, WIRE_CAP_ROUND);
  if (airwire && IsValidLayerSpan(m_extent))
    writer << XmlAttribute("extent", FormatLayerSpan(m_extent));
  if (!airwire)
    XmlWriteLocked(writer, m_locked);
  if (CanJoinGroup())
    XmlWriteGroupRefs(writer, this);
  writer << "/>\n";
}

void ReadWireXml(cXmlReader& reader, oAny* parent)
{
  std::unique_ptr<oWire> wire(new oWire(parent));
  QString groupRefs;
  uint8_t extent = WIRE_NO_EXTENT;
  bool extentGiven = false;

  const QXmlStreamAttributes attributes = reader.attributes();
  for (int i = attributes.size() - 1; i >= 0; --i)
  {
    const QXmlStreamAttribute& attribute = attributes.at(i);
    const QStringRef key = attribute.name();
    const QStringRef value = attribute.value();
    int integer = 0;
    double real = 0;
    bool flag = false;
    bool valid = true;
    if (key == QLatin1String("x1") || key == QLatin1String("y1") || key == QLatin1String("x2") ||
        key == QLatin1String("y2"))
    {
      valid = XmlGetCoordinate(value, integer);
      if (valid)
      {
        int32_t x1 = wire->X1(), y1 = wire->Y1(), x2 = wire->X2(), y2 = wire->Y2();
        (key == QLatin1String("x1") ? x1 : key == QLatin1String("y1") ? y1 : key == QLatin1String("x2") ? x2 : y2) =
            integer;
        wire->SetPoints(x1, y1, x2, y2);
      }
    }
    else if (key == QLatin1String("width"))
    {
      valid = XmlGetLength(value, integer, 64000000);
      if (valid)
        wire->SetWidth(integer);
    }
    else if (key == QLatin1String("layer"))
    {
      valid = XmlGetInt(value, integer) && integer >= 1 && integer <= 255;
      if (valid)
      {
        // The choices of a segment wire depend on its own layer: ask with
        // the candidate set.
        const int previous = wire->GetLayer();
        wire->SetLayer(integer);
        valid = wire->GetLayerChoices().Contains(integer);
        if (!valid)
          wire->SetLayer(previous);
      }
    }
    else if (key == QLatin1String("style"))
    {
      valid = XmlFindKeyword(value, WireStyleKeywords, integer);
      if (valid)
        wire->SetStyle(integer);
    }
    else if (key == QLatin1String("curve"))
    {
      valid = XmlGetReal(value, real);
      if (valid)
        wire->SetCurve(CurveFromDegrees(real));
    }
    else if (key == QLatin1String("cap"))
    {
      valid = XmlFindKeyword(value, WireCapKeywords, integer);
      if (valid)
        wire->SetCap(integer);
    }
    else if (key == QLatin1String("extent"))
    {
      const uint8_t span = ParseDrillLayerSpan(value.toString());
      valid = span != INVALID_VIA_SPAN && IsValidLayerSpan(span);
      if (valid)
      {
        extent = span;
        extentGiven = true;
      }
    }
    else if (key == QLatin1String("locked"))
    {
      valid = XmlGetBool(value, flag);
      if (valid)
        wire->SetLockedField(flag);
    }
    else if (key == QLatin1String("grouprefs"))
      XmlGetString(value, groupRefs);
    else
      XmlWarnUnknownAttribute(reader, key.toString());
    if (!valid)
      XmlWarnInvalidValue(reader, key.toString(), value.toString());
  }

  XmlSkipChildElements(reader);

  if (wire->GetLayer() == 0)
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("layer"));
    return;
  }
  if (wire->IsZeroLength() && wire->IsCurved())
    return;
  if (wire->IsAirwire())
  {
    if (wire->GetWidth() != 0)
    {
      XmlWarnIgnoredAttribute(reader, XmlCoordinate("width", wire->GetWidth()));
      wire->SetWidth(0);
    }
    if (wire->GetStyle() != WIRE_STYLE_CONTINUOUS)
    {
      XmlWarnIgnoredAttribute(reader, XmlEnumAttribute("style", wire->GetStyle(), WireStyleKeywords, -1));
      wire->SetStyle(WIRE_STYLE_CONTINUOUS);
    }
    wire->SetExtent(extent);
  }
  else if (extentGiven)
    XmlWarnIgnoredAttribute(reader, XmlAttribute("extent", FormatLayerSpan(extent)));
  if (wire->IsCurved())
  {
    double cx, cy, radius;
    wire->GetArcCenter(cx, cy, radius);
    if (!(radius >= double(std::numeric_limits<int32_t>::min()) && radius <= double(std::numeric_limits<int32_t>::max())))
    {
      XmlWarnIgnoredAttribute(reader, XmlAttribute("curve", wire->GetCurveDegrees()));
      wire->SetCurve(0);
    }
  }
  XmlAdoptReadObject(parent, std::move(wire), groupRefs);
}
