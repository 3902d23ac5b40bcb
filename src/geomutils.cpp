#include "geomutils.h"

#include "cstools.h"
#include "o_wire.h"
#include "talvoassert.h"
#include "units.h"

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

// ---- Arc angles ----

double VectorAtan2(tPoint vector) { return std::atan2(double(vector.y), double(vector.x)); }

void ArcAngles(tPoint first, tPoint second, double centreX, double centreY, bool counterClockwise, double& start,
               double& end, double* radius, bool strict)
{
  if (radius)
    *radius = std::hypot(first.x - centreX, first.y - centreY);
  start = VectorAngle(first.x - centreX, first.y - centreY);
  end = VectorAngle(second.x - centreX, second.y - centreY);
  if (!counterClockwise)
    std::swap(start, end);
  if (end < start || (!strict && end == start))
    end += GEOM_TWO_PI;
}

void ArcAnglesDegrees(tPoint first, tPoint second, double centreX, double centreY, bool counterClockwise,
                      double& start, double& end, double* radius, bool strict)
{
  ArcAngles(first, second, centreX, centreY, counterClockwise, start, end, radius, strict);
  start *= 180 / GEOM_PI;
  end *= 180 / GEOM_PI;
}

void ArcEndPoints(int32_t centreX, int32_t centreY, double radiusX, double radiusY, double startAngle,
                  double endAngle, tPoint& startPoint, tPoint& endPoint)
{
  startPoint = {centreX + RoundToInt(std::cos(startAngle) * radiusX),
                centreY + RoundToInt(std::sin(startAngle) * radiusY)};
  endPoint = {centreX + RoundToInt(std::cos(endAngle) * radiusX), centreY + RoundToInt(std::sin(endAngle) * radiusY)};
}

// ---- Lines through a point ----

namespace
{
bool InCoordinateRange(double value) { return value >= -MAX_COORDINATE && value <= MAX_COORDINATE; }
}  // namespace

void tGeomLine::SetDirection(int32_t x, int32_t y)
{
  dx = x;
  dy = y;
  slope = dx != 0 ? double(dy) / double(dx) : 0;
}

tGeomLine::tGeomLine(tPoint from, tPoint to) : origin(from) { SetDirection(to.x - from.x, to.y - from.y); }

tGeomLine::tGeomLine(tPoint through, const tGeomLine& direction, bool quarterTurn) : origin(through)
{
  if (quarterTurn)
    SetDirection(-direction.dy, direction.dx);
  else
    SetDirection(direction.dx, direction.dy);
}

tGeomLine tGeomLine::FromDirection(tPoint through, int32_t x, int32_t y)
{
  tGeomLine line;
  line.origin = through;
  line.SetDirection(x, y);
  return line;
}

double tGeomLine::Angle() const { return std::atan2(double(dy), double(dx)); }

double tGeomLine::AngleTo(const tGeomLine& other) const
{
  double angle = other.Angle() - Angle();
  if (angle > GEOM_PI)
    angle -= GEOM_TWO_PI;
  else if (angle <= -GEOM_PI)
    angle += GEOM_TWO_PI;
  return angle;
}

tPoint tGeomLine::PointAtDistance(double distance) const
{
  if (IsVertical())
    return {origin.x, origin.y + RoundToInt(dy < 0 ? -distance : distance)};
  const double along = dx < 0 ? -distance : distance;
  const int x = RoundToInt(along / std::sqrt(slope * slope + 1));
  return {origin.x + x, RoundToInt(x * slope) + origin.y};
}

bool tGeomLine::PointAtX(int32_t x, tPoint& point) const
{
  if (IsVertical() || !InCoordinateRange(x))
    return false;
  const double y = std::round((double(x) - origin.x) * slope) + origin.y;
  if (!InCoordinateRange(y))
    return false;
  point = {x, RoundToInt(y)};
  return true;
}

bool tGeomLine::PointAtRealX(double x, tPoint& point) const
{
  if (!std::isfinite(x) || !InCoordinateRange(x))
    return false;
  return PointAtX(RoundToInt(x), point);
}

bool tGeomLine::PointAtY(int32_t y, tPoint& point) const
{
  if (dy == 0 || !InCoordinateRange(y))
    return false;
  double x = origin.x;
  if (!IsVertical())
    x += RoundToInt((double(y) - origin.y) / slope);
  if (!InCoordinateRange(x))
    return false;
  point = {int32_t(x), y};
  return true;
}

bool tGeomLine::Intersect(const tGeomLine& other, tPoint& point) const
{
  if (IsVertical())
    return other.PointAtX(origin.x, point);
  if (other.IsVertical())
    return PointAtX(other.origin.x, point);
  if (other.slope == slope)
    return false;
  const double x =
      (other.origin.x * other.slope - origin.x * slope + origin.y - other.origin.y) / (other.slope - slope);
  return PointAtRealX(x, point);
}

// ---- Points, segments, boxes and polygons ----

namespace
{
int Sign(int64_t value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }
}  // namespace

int TurnDirection(tPoint a, tPoint b, tPoint c)
{
  return Sign((int64_t(c.y) - b.y) * (int64_t(b.x) - a.x) - (int64_t(b.y) - a.y) * (int64_t(c.x) - b.x));
}

bool PointInBox(int32_t x, int32_t y, const tRect& box)
{
  return box.x1 <= x && x <= box.x2 && box.y1 <= y && y <= box.y2;
}

bool BoxesOverlap(const tRect& a, const tRect& b)
{
  return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

int PointToSegmentDistance(tPoint a, tPoint b, tPoint p)
{
  if (a.x == b.x && p.y >= std::min(a.y, b.y) && p.y <= std::max(a.y, b.y))
    return int(std::abs(int64_t(p.x) - a.x));
  if (a.y == b.y && p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x))
    return int(std::abs(int64_t(p.y) - a.y));
  const double ux = double(b.x) - a.x;
  const double uy = double(b.y) - a.y;
  const double lengthSquared = ux * ux + uy * uy;
  const double t = (double(p.x) - a.x) * ux + (double(p.y) - a.y) * uy;
  if (lengthSquared > 0 && t >= 0 && t <= lengthSquared)
  {
    const double cross = (double(p.x) - a.x) * uy - (double(p.y) - a.y) * ux;
    return RoundToInt(std::fabs(cross) / std::sqrt(lengthSquared));
  }
  return int(std::min(Distance(a, p), Distance(b, p)));
}

int SegmentDistance(tPoint a1, tPoint a2, tPoint b1, tPoint b2)
{
  const double ux = double(a2.x) - a1.x, uy = double(a2.y) - a1.y;
  const double vx = double(b2.x) - b1.x, vy = double(b2.y) - b1.y;
  const double denominator = ux * vy - uy * vx;
  if (denominator != 0)
  {
    const double wx = double(b1.x) - a1.x, wy = double(b1.y) - a1.y;
    const double t = (wx * vy - wy * vx) / denominator;
    const double u = (wx * uy - wy * ux) / denominator;
    if (t >= 0 && t <= 1 && u >= 0 && u <= 1)
      return 0;
  }
  return std::min(std::min(PointToSegmentDistance(b1, b2, a1), PointToSegmentDistance(b1, b2, a2)),
                  std::min(PointToSegmentDistance(a1, a2, b1), PointToSegmentDistance(a1, a2, b2)));
}

void NearestPointOnSegment(tPoint& p, tPoint a, tPoint b)
{
  if (a.x == b.x)
  {
    p.x = a.x;
    p.y = std::max(std::min(a.y, b.y), std::min(p.y, std::max(a.y, b.y)));
    return;
  }
  if (a.x > b.x)
    std::swap(a, b);
  if (a.y == b.y)
    p.y = a.y;
  else
  {
    const double s = (double(b.y) - a.y) / (double(b.x) - a.x);
    const int x = RoundToInt((a.x * s * s - a.y * s + p.x + p.y * s) / (s * s + 1));
    p = {x, RoundToInt((double(x) - a.x) * s + a.y)};
  }
  if (p.x < a.x)
    p = a;
  else if (p.x > b.x)
    p = b;
}

bool PointInPolygon(int32_t x, int32_t y, const QVector<tPoint>& outline)
{
  const int n = outline.size();
  if (n == 0)
    return false;
  const auto sx = [x](tPoint v) { return Sign(int64_t(v.x) - x); };
  const auto sy = [y](tPoint v) { return Sign(int64_t(v.y) - y); };
  // The side (1 above, -1 below) from which the outline arrived at the
  // point's row left of the point; 0 when none is pending.
  int side = 0;
  // The first point on the row left of the point is judged with the edge that
  // arrives at it when the outline closes: the side of the last point off the
  // row before the end.
  if (sy(outline.first()) == 0 && sx(outline.first()) < 0)
    for (int k = n - 1; k > 0; --k)
      if (sy(outline.at(k)) != 0)
      {
        side = sy(outline.at(k));
        break;
      }
  int crossings = 0;
  for (int i = 1; i < n; ++i)
  {
    const tPoint a = outline.at(i - 1);
    const tPoint b = outline.at(i);
    const int sya = sy(a), syb = sy(b), sxa = sx(a), sxb = sx(b);
    if (syb == 0)
    {
      if (sxb == 0)
        return true;
      if (sya == 0)
      {
        if (sxa != sxb || sxa == 0)
          return true;
      }
      else if (sxb < 0)
        side = sya;
    }
    else if (sya == 0)
    {
      if (sxa == 0)
        return true;
      if (sxa < 0)
      {
        if (side != 0 && syb == -side)
          ++crossings;
        side = 0;
      }
    }
    else if (sya == -syb)
    {
      if (sxa < 0 && sxb < 0)
        ++crossings;
      else if (sxa <= 0 || sxb <= 0)
      {
        const double crossing = b.x + (double(y) - b.y) / (double(a.y) - b.y) * (double(a.x) - b.x);
        if (crossing < x)
          ++crossings;
        else if (crossing == x)
          return true;
      }
    }
  }
  return crossings % 2 == 1;
}

void BoxSideOfPoint(tPoint p, const tRect& box, int& side, int& offset)
{
  const int64_t cx = (int64_t(box.x1) + box.x2) / 2;
  const int64_t cy = (int64_t(box.y1) + box.y2) / 2;
  const int64_t dx = p.x - cx;
  const int64_t dy = p.y - cy;
  const int64_t k = (int64_t(box.x2) - box.x1) / 2 - (int64_t(box.y2) - box.y1) / 2;
  const int64_t adx = std::abs(dx), ady = std::abs(dy);
  if (dy <= 0 && k - dy >= adx)
    side = 0;
  else if (dx >= 0 && dx >= ady + k)
    side = 1;
  else if (dy > 0 && dy + k >= adx)
    side = 2;
  else
    side = 3;
  if (side == 0 || side == 2)
    offset = int(std::max<int64_t>(box.x1, std::min<int64_t>(p.x, box.x2)) - cx);
  else
    offset = int(std::max<int64_t>(box.y1, std::min<int64_t>(p.y, box.y2)) - cy);
}

// ---- Corner arcs ----

int FilletCorner(tPoint p0, tPoint p1, tPoint p2, double radius, tPoint& t1, tPoint& t2, tPoint& centre)
{
  t1 = t2 = centre = p0;
  const tGeomLine first(p0, p1);
  const tGeomLine second(p0, p2);
  const double b = first.AngleTo(second);
  const double half = std::fabs(b) / 2;
  if (radius == 0 || !(half > 0 && half < GEOM_PI / 2))
    return 2;
  const double firstLength = Distance(p0, p1);
  const double secondLength = Distance(p0, p2);
  const double m = std::min(radius / std::tan(half), std::min(firstLength, secondLength));
  if (m == 0)
    return 2;
  t1 = firstLength <= m ? p1 : first.PointAtDistance(m);
  t2 = secondLength <= m ? p2 : second.PointAtDistance(m);
  centre = tGeomLine(t1, first, true).PointAtDistance(std::tan(b / 2) * m);
  return b > 0 ? 0 : 1;
}

namespace
{
double Dot(tPoint u, tPoint v) { return double(u.x) * v.x + double(u.y) * v.y; }

tPoint Minus(tPoint u, tPoint v) { return {u.x - v.x, u.y - v.y}; }

// The radius of the arc tangent to the leg A-E at the foot of P on that leg
// whose centre lies on the line from A through O.
int RadiusAtFoot(tPoint a, tPoint e, tPoint o, tPoint p)
{
  const tPoint foot = PerpendicularFoot(p, a, e);
  tPoint centre;
  if (!tGeomLine(foot, tGeomLine(a, e), true).Intersect(tGeomLine(a, o), centre))
    return 0;
  return RoundToInt(Distance(centre, foot));
}
}  // namespace

int ArcBendRadius(tPoint a, tPoint b, tPoint c, tPoint p, int mode)
{
  if (TurnDirection(a, b, c) < 0)
    std::swap(b, c);
  const tGeomLine legB(a, b);
  const tGeomLine legC(a, c);
  const double angle = std::fabs(legB.AngleTo(legC));
  if (angle < GEOM_EPSILON || std::fabs(angle - GEOM_PI) < GEOM_EPSILON)
    return 0;

  // The legs shortened to the shorter one; the arc tangent at their ends.
  const double length = std::min(std::trunc(Distance(a, b)), std::trunc(Distance(a, c)));
  const tPoint tb = Distance(a, b) > length ? legB.PointAtDistance(length) : b;
  const tPoint tc = Distance(a, c) > length ? legC.PointAtDistance(length) : c;
  tPoint o;
  if (!tGeomLine(tb, legB, true).Intersect(tGeomLine(tc, legC, true), o))
    return 0;
  const int r0 = RoundToInt(Distance(o, tb));

  const tPoint ap = Minus(p, a);
  if (Dot(ap, Minus(b, a)) <= 0 && Dot(ap, Minus(c, a)) <= 0)
    return 0;
  // Beside leg AB (between B->A and its quarter turn counter-clockwise) or
  // beside leg AC (the quarter turn clockwise).
  const tPoint ba = Minus(a, b);
  if (Dot(Minus(p, b), ba) >= 0 && Dot(Minus(p, b), tPoint{-ba.y, ba.x}) >= 0)
    return RadiusAtFoot(a, b, o, p);
  const tPoint ca = Minus(a, c);
  if (Dot(Minus(p, c), ca) >= 0 && Dot(Minus(p, c), tPoint{ca.y, -ca.x}) >= 0)
    return RadiusAtFoot(a, c, o, p);

  if (!(TurnDirection(a, b, p) > 0 && TurnDirection(a, p, c) > 0))
    return r0;
  if (mode == 1)
  {
    const tPoint middle{RoundToInt((double(tb.x) + tc.x) / 2), RoundToInt((double(tb.y) + tc.y) / 2)};
    const tPoint am = Minus(middle, a);
    if (Dot(ap, am) >= Dot(am, am))
      return r0;
    return RoundToInt(FilletRadiusFromChordPoint(a, c, o, p));
  }
  if (Distance(a, p) >= length && Distance(p, o) < r0)
    return r0;
  return RoundToInt(FilletRadiusThroughPoint(a, b, c, o, p));
}
