#include "geomutils.h"

#include "cstools.h"
#include "o_wire.h"
#include "talvoassert.h"

#include <algorithm>
#include <cmath>

namespace
{
double Distance(tPoint p, tPoint q)
{
  const double dx = double(q.x) - double(p.x);
  const double dy = double(q.y) - double(p.y);
  return std::sqrt(dx * dx + dy * dy);
}

int32_t LRound(double value)
{
  return static_cast<int32_t>(std::lround(value));
}

double Lerp(double a, double b, double t)
{
  return (b - a) * t + a;
}
}  // namespace

// ---- Directions and angles ----

double DirectionRadians(tPoint p, tPoint q)
{
  const double dx = double(q.x) - double(p.x);
  const double dy = double(q.y) - double(p.y);
  if (dy == 0)
    return dx >= 0 ? 0.0 : GEOM_PI;
  if (dx == 0)
    return dy < 0 ? 3 * GEOM_PI / 2 : GEOM_PI / 2;
  const double a = std::atan(std::fabs(dy) / std::fabs(dx));
  if (dx >= 0)
    return dy > 0 ? a : GEOM_TWO_PI - a;
  return dy > 0 ? GEOM_PI - a : GEOM_PI + a;
}

double DirectionDegrees(tPoint p, tPoint q)
{
  double a = std::atan2(double(q.y) - double(p.y), double(q.x) - double(p.x));
  if (a < 0)
    a += GEOM_TWO_PI;
  return RadiansToDegrees(a);
}

double RadiansToDegrees(double radians)
{
  return std::fmod(radians * 180.0 / GEOM_PI, 360.0);
}

double AngleAt(tPoint p, tPoint q, tPoint r)
{
  const double a = DirectionRadians(p, q);
  const double b = DirectionRadians(p, r);
  return a <= b ? b - a : GEOM_TWO_PI - a + b;
}

double AngleBetweenLines(tPoint a, tPoint b, tPoint c, tPoint d)
{
  if (SamePoint(a, b) || SamePoint(c, d))
    return 0;
  const double d1 = DirectionRadians(a, b);
  if (Distance(d, a) < Distance(d, b) && Distance(c, b) < Distance(c, a))
    std::swap(c, d);
  const double d2 = DirectionRadians(c, d);
  return d1 <= d2 ? d2 - d1 : GEOM_TWO_PI - d1 + d2;
}

bool AngleInRange(double a, double from, double to)
{
  if (from <= to)
    return from <= a && a <= to;
  return a >= from || a <= to;
}

double CrossProduct(tPoint u, tPoint v)
{
  return double(v.y) * double(u.x) - double(u.y) * double(v.x);
}

int Orientation(tPoint a, tPoint b, tPoint c)
{
  const double value = (double(c.x) - a.x) * (double(b.y) - a.y) + (double(a.y) - c.y) * (double(b.x) - a.x);
  if (value < 0)
    return ORIENT_NEGATIVE;
  if (value > 0)
    return ORIENT_POSITIVE;
  return ORIENT_COLLINEAR;
}

bool AreCollinear(tPoint a, tPoint b, tPoint c, tPoint d)
{
  return Orientation(a, b, c) == ORIENT_COLLINEAR && Orientation(a, b, d) == ORIENT_COLLINEAR;
}

bool SamePoint(tPoint p, tPoint q)
{
  return p.x == q.x && p.y == q.y;
}

// ---- Moving and rotating points ----

tPoint RotateQuarter(tPoint centre, tPoint p, bool clockwise)
{
  const int32_t dx = p.x - centre.x;
  const int32_t dy = p.y - centre.y;
  if (clockwise)
    return tPoint{centre.x + dy, centre.y - dx};
  return tPoint{centre.x - dy, centre.y + dx};
}

tPoint RotatePointAbout(tPoint p, tPoint centre, double angle)
{
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double dx = double(p.x) - centre.x;
  const double dy = double(p.y) - centre.y;
  return tPoint{centre.x + LRound(dx * c - dy * s), centre.y + LRound(dx * s + dy * c)};
}

tPoint TranslateByDifference(tPoint p, tPoint q, tPoint r)
{
  return tPoint{p.x + (r.x - q.x), p.y + (r.y - q.y)};
}

tPoint ScaleToLength(tPoint centre, tPoint p, double length)
{
  if (SamePoint(centre, p))
    return p;
  const double dx = double(p.x) - centre.x;
  const double dy = double(p.y) - centre.y;
  const double d = std::sqrt(dx * dx + dy * dy);
  return tPoint{centre.x + LRound(length / d * dx), centre.y + LRound(length / d * dy)};
}

void MoveAlong(tPoint a, tPoint b, double distance, tPoint& p)
{
  if (distance == 0 || SamePoint(a, b))
    return;
  const double d = Distance(a, b);
  p.x += RoundToInt((double(b.x) - a.x) * (distance / d));
  p.y += RoundToInt((double(b.y) - a.y) * (distance / d));
}

int MakeEven(int value, bool up)
{
  if (value % 2 == 0)
    return value;
  return up ? value + 1 : value - 1;
}

// ---- Intersections ----

int PositionOnLine(tPoint r, tPoint a, tPoint b)
{
  if (SamePoint(r, a))
    return POS_AT_START;
  if (SamePoint(r, b))
    return POS_AT_END;
  const double bx = double(b.x) - a.x;
  const double by = double(b.y) - a.y;
  if (bx * (double(r.x) - a.x) + by * (double(r.y) - a.y) < 0)
    return POS_BEFORE;
  if (bx * (double(r.x) - b.x) + by * (double(r.y) - b.y) > 0)
    return POS_BEYOND;
  return POS_BETWEEN;
}

bool PointOnSegment(tPoint p, tPoint a, tPoint b)
{
  if (p.x < std::min(a.x, b.x) || p.x > std::max(a.x, b.x) || p.y < std::min(a.y, b.y) || p.y > std::max(a.y, b.y))
    return false;
  const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
  const int64_t px = int64_t(p.x) - a.x, py = int64_t(p.y) - a.y;
  if (dx == 0 || dy == 0 || dx == dy || dx == -dy)
    return px * dy == py * dx;
  const double t = (double(px) * dx + double(py) * dy) / (double(dx) * dx + double(dy) * dy);
  return std::llround(a.x + t * dx) == p.x && std::llround(a.y + t * dy) == p.y;
}

bool PointOnWire(tPoint p, const oWire& wire)
{
  return PointOnSegment(p, {wire.X1(), wire.Y1()}, {wire.X2(), wire.Y2()});
}

bool IntersectLines(tPoint a1, tPoint a2, tPoint b1, tPoint b2, tPoint& result, int* codeA, int* codeB)
{
  const bool aVertical = a1.x == a2.x;
  const bool bVertical = b1.x == b2.x;
  double ma = 0, ca = 0, mb = 0, cb = 0;
  if (!aVertical)
  {
    ma = (double(a2.y) - a1.y) / (double(a2.x) - a1.x);
    ca = a1.y - a1.x * ma;
  }
  if (!bVertical)
  {
    mb = (double(b2.y) - b1.y) / (double(b2.x) - b1.x);
    cb = b1.y - b1.x * mb;
  }
  if ((aVertical && bVertical) || (!aVertical && !bVertical && std::fabs(mb - ma) <= GEOM_EPSILON))
  {
    if (codeA)
      *codeA = POS_NONE;
    if (codeB)
      *codeB = POS_NONE;
    return false;
  }
  double x, y;
  if (aVertical)
  {
    x = a1.x;
    y = x * mb + cb;
  }
  else if (bVertical)
  {
    x = b1.x;
    y = x * ma + ca;
  }
  else
  {
    x = (ca - cb) / (mb - ma);
    y = x * ma + ca;
  }
  result = tPoint{LRound(x), LRound(y)};
  if (codeA)
    *codeA = PositionOnLine(result, a1, a2);
  if (codeB)
    *codeB = PositionOnLine(result, b1, b2);
  return true;
}

tPoint PerpendicularFoot(tPoint p, tPoint a, tPoint b, int* code)
{
  if (SamePoint(a, b))
  {
    if (code)
      *code = POS_AT_START;
    return a;
  }
  const tPoint q{p.x - (b.y - a.y), p.y + (b.x - a.x)};
  tPoint foot = p;
  IntersectLines(a, b, p, q, foot, code, nullptr);
  return foot;
}

int IntersectLineCircle(tPoint a, tPoint b, tPoint centre, double radius, tPoint& first, tPoint& second)
{
  const tPoint f = PerpendicularFoot(centre, a, b);
  const double d = Distance(f, centre);
  if (d > radius)
    return 0;
  if (std::fabs(radius - d) <= GEOM_EPSILON)
  {
    first = f;
    return 1;
  }
  if (d <= GEOM_EPSILON)
  {
    first = ScaleToLength(centre, tPoint{centre.x + (a.x - b.x), centre.y + (a.y - b.y)}, radius);
    second = ScaleToLength(centre, tPoint{centre.x + (b.x - a.x), centre.y + (b.y - a.y)}, radius);
  }
  else
  {
    const double h = std::sqrt(radius * radius - d * d);
    first = ScaleToLength(f, RotateQuarter(f, centre, true), h);
    second = ScaleToLength(f, RotateQuarter(f, centre, false), h);
  }
  if (Distance(first, a) > Distance(second, a))
    std::swap(first, second);
  return 2;
}

bool IntersectRaySegment(tPoint p, tPoint d, tPoint a, tPoint b, tPoint& result)
{
  const double wx = double(p.x) - a.x;
  const double wy = double(p.y) - a.y;
  const double sx = double(b.x) - a.x;
  const double sy = double(b.y) - a.y;
  const double den = double(d.x) * sy - double(d.y) * sx;
  if (den == 0)
  {
    TALVO_ASSERT(false);
    return false;
  }
  const double u = (double(d.x) * wy - double(d.y) * wx) / den;
  const double t = (sx * wy - sy * wx) / den;
  if (t >= 0 && u >= 0 && u <= 1)
  {
    result = tPoint{a.x + RoundToInt(sx * u), a.y + RoundToInt(sy * u)};
    return true;
  }
  return false;
}

// ---- Cubic splines ----

tPoint BezierPoint(const tCubicSpline& s, double t)
{
  const double abx = Lerp(s.p0.x, s.p1.x, t), aby = Lerp(s.p0.y, s.p1.y, t);
  const double bcx = Lerp(s.p1.x, s.p2.x, t), bcy = Lerp(s.p1.y, s.p2.y, t);
  const double cdx = Lerp(s.p2.x, s.p3.x, t), cdy = Lerp(s.p2.y, s.p3.y, t);
  const double abcx = Lerp(abx, bcx, t), abcy = Lerp(aby, bcy, t);
  const double bcdx = Lerp(bcx, cdx, t), bcdy = Lerp(bcy, cdy, t);
  return tPoint{RoundToInt(Lerp(abcx, bcdx, t)), RoundToInt(Lerp(abcy, bcdy, t))};
}

int SplineSegmentCount(const tCubicSpline& spline, int width)
{
  const double d = Distance(spline.p0, BezierPoint(spline, 1.0 / 64));
  const double lo = std::min(16256, width);
  const double hi = std::max(32512.0, 2.0 * width);
  // A first 64th of no length: the limit of the rule below (as many segments
  // as allowed while the width asks for short segments).
  if (d == 0)
    return lo > 0 ? 128 : 64;
  double f = 64;
  if (lo > d)
    f = lo / d * 64;
  else if (d > hi)
    f = d / hi * 64;
  if (f >= 128)
    return 128;
  return std::max(1, RoundToInt(f));
}

QVector<tPoint> SplinePoints(const tCubicSpline& spline, int n, const tTransform* transform)
{
  QVector<tPoint> points;
  if (n < 1)
    return points;
  points.reserve(n + 1);
  points.append(spline.p0);
  for (int i = 1; i < n; ++i)
    points.append(BezierPoint(spline, double(i) / n));
  points.append(spline.p3);
  if (transform)
    for (tPoint& p : points)
      p = transform->TransformPacked(p);
  return points;
}

void SplineToWires(const tCubicSpline& spline, int width, QVector<oWire*>& wires)
{
  constexpr int SPLINE_WIRE_LAYER = 20;
  const QVector<tPoint> points = SplinePoints(spline, SplineSegmentCount(spline, width));
  for (int i = 1; i < points.size(); ++i)
  {
    if (points[i] == points[i - 1])
      continue;
    oWire* wire = new oWire(nullptr);
    wire->Set(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, width, SPLINE_WIRE_LAYER, 0);
    wires.append(wire);
  }
}

// ---- Rounded corners ----

double FilletRadiusThroughPoint(tPoint a, tPoint p, tPoint r, tPoint c, tPoint m)
{
  const double left = (double(p.x) - a.x) * (double(m.y) - a.y) - (double(p.y) - a.y) * (double(m.x) - a.x);
  const double right = (double(r.y) - a.y) * (double(m.x) - a.x) - (double(r.x) - a.x) * (double(m.y) - a.y);
  if (!(left > 0 && right > 0))
    return 0;
  const tPoint f = PerpendicularFoot(m, a, c);
  const tPoint g = PerpendicularFoot(f, a, p);
  const double radius = Distance(g, f);
  tPoint first = a, second = a;
  if (IntersectLineCircle(a, m, f, std::trunc(radius), first, second) == 0)
    return 0;
  const double toFirst = Distance(first, a);
  if (toFirst == 0)
    return 0;
  return radius / toFirst * Distance(m, a);
}

double FilletRadiusFromChordPoint(tPoint a, tPoint r, tPoint c, tPoint m)
{
  tPoint x1 = a;
  IntersectLines(a, r, m, TranslateByDifference(RotateQuarter(a, c, false), a, m), x1);
  tPoint x2 = x1;
  IntersectLines(a, c, x1, TranslateByDifference(RotateQuarter(a, r, false), a, x1), x2);
  return Distance(x2, x1);
}
