// Plane geometry on integer points: directions and angles, arc angles,
// intersections of lines, rays and circles, perpendiculars, rotations, lines
// through a point, distances of points and segments, boxes, the point in
// polygon test, cubic Bezier splines broken into straight segments, and the
// constructions of rounded corners.
//
// Points are tPoint (signed 32-bit x and y in internal units); intermediate
// values are doubles. Each function says how a double becomes an integer
// again: lround and RoundToInt both round halves away from zero.
#pragma once

#include "primitiv.h"

#include <QVector>

class oWire;

// ---- Directions and angles ----

constexpr double GEOM_PI = 3.141592653589793;
constexpr double GEOM_TWO_PI = 6.283185307179586;
// Tolerance of the collinearity and parallelism tests.
constexpr double GEOM_EPSILON = 1e-7;

// Direction of Q seen from P, in radians from 0 to below 2 pi, counter-
// clockwise from the positive x axis (0 when P equals Q).
double DirectionRadians(tPoint p, tPoint q);
// The same through atan2, in degrees.
double DirectionDegrees(tPoint p, tPoint q);
// r * 180 / pi, reduced by whole turns (fmod: keeps the sign of r).
double RadiansToDegrees(double radians);
// Counter-clockwise angle from the direction P->Q to the direction P->R.
double AngleAt(tPoint p, tPoint q, tPoint r);
// Counter-clockwise angle from line A-B to line C-D (0 for a degenerate
// line); C and D are swapped when the second line runs the other way round.
double AngleBetweenLines(tPoint a, tPoint b, tPoint c, tPoint d);
// from <= a <= to, or, for a range that wraps through 0 (from > to),
// a >= from or a <= to.
bool AngleInRange(double a, double from, double to);
// V.y * U.x - U.y * V.x.
double CrossProduct(tPoint u, tPoint v);

// Orientation codes of three points.
enum eOrientation
{
  ORIENT_NEGATIVE = 0,
  ORIENT_POSITIVE = 1,
  ORIENT_COLLINEAR = 2
};
// The sign of (C.x - A.x)(B.y - A.y) + (A.y - C.y)(B.x - A.x).
int Orientation(tPoint a, tPoint b, tPoint c);
// C and D both lie on the line through A and B.
bool AreCollinear(tPoint a, tPoint b, tPoint c, tPoint d);
bool SamePoint(tPoint p, tPoint q);

// ---- Moving and rotating points ----

// P turned by a quarter about the centre (exact).
tPoint RotateQuarter(tPoint centre, tPoint p, bool clockwise);
// P turned about the centre by the angle (radians, counter-clockwise).
tPoint RotatePointAbout(tPoint p, tPoint centre, double angle);
// P + (R - Q).
tPoint TranslateByDifference(tPoint p, tPoint q, tPoint r);
// The point on the ray from the centre through P at the given distance from
// the centre; P itself when it equals the centre.
tPoint ScaleToLength(tPoint centre, tPoint p, double length);
// Moves P by the distance in the direction from A to B; nothing when the
// distance is 0 or A equals B.
void MoveAlong(tPoint a, tPoint b, double distance, tPoint& p);
// An odd value made even upwards or downwards; even values stay.
int MakeEven(int value, bool up);

// ---- Intersections ----

// Where a point R lies on the line through A and B.
enum ePositionCode
{
  POS_NONE = 0,     // no intersection
  POS_BEFORE = 1,   // before A
  POS_AT_START = 2, // equals A
  POS_BETWEEN = 3,  // between A and B
  POS_AT_END = 4,   // equals B
  POS_BEYOND = 5    // beyond B
};
int PositionOnLine(tPoint r, tPoint a, tPoint b);
// Whether P lies on the segment A-B: exact for axis-parallel and 45-degree
// segments; otherwise P must be the rounded foot of its perpendicular on the
// segment. A point outside the box of A and B never lies on it.
bool PointOnSegment(tPoint p, tPoint a, tPoint b);
// The same for the straight line of a wire, from its first to its second end.
bool PointOnWire(tPoint p, const oWire& wire);

// Intersection of the lines A1-A2 and B1-B2, rounded to integers. Answers
// whether the lines meet; for parallel lines both codes are 0 and `result`
// is left untouched.
bool IntersectLines(tPoint a1, tPoint a2, tPoint b1, tPoint b2, tPoint& result, int* codeA = nullptr,
                    int* codeB = nullptr);
// Foot of the perpendicular from P onto the line through A and B (A itself,
// code 2, when A equals B). `code` receives the position code on A-B.
tPoint PerpendicularFoot(tPoint p, tPoint a, tPoint b, int* code = nullptr);
// Intersections of the line through A and B with a circle: 0, 1 or 2; two
// points are ordered by their distance from A.
int IntersectLineCircle(tPoint a, tPoint b, tPoint centre, double radius, tPoint& first, tPoint& second);
// Whether the ray from P in the direction D meets the segment A-B; a ray
// parallel to the segment is reported as an assertion and answers false.
bool IntersectRaySegment(tPoint p, tPoint d, tPoint a, tPoint b, tPoint& result);

// ---- Cubic splines ----

struct tCubicSpline
{
  tPoint p0, p1, p2, p3;
};

// The point at t by de Casteljau's construction, rounded.
tPoint BezierPoint(const tCubicSpline& spline, double t);
// Number of straight segments for a spline drawn with the width (1..128).
int SplineSegmentCount(const tCubicSpline& spline, int width);
// n + 1 points: P0, the inner points at i / n, P3; mapped through the
// transformation when one is given. n below 1 gives no points.
QVector<tPoint> SplinePoints(const tCubicSpline& spline, int n, const tTransform* transform = nullptr);
// One new straight wire on layer 20 with the width per pair of consecutive
// distinct points of the spline's SplineSegmentCount segments, appended to
// `wires`; the caller owns them.
void SplineToWires(const tCubicSpline& spline, int width, QVector<oWire*>& wires);

// ---- Rounded corners ----

// Radius of the arc that rounds the corner at A (legs towards P and R, the
// corner opening counter-clockwise from P to R, C on the line halving it)
// and passes through M; 0 when M is not strictly inside the corner.
double FilletRadiusThroughPoint(tPoint a, tPoint p, tPoint r, tPoint c, tPoint m);
// Radius of the rounding arc whose chord between its two points of tangency
// passes through M (R a point of one leg, C on the halving line).
double FilletRadiusFromChordPoint(tPoint a, tPoint r, tPoint c, tPoint m);

// ---- Arc angles ----

// atan2(y, x) of the vector.
double VectorAtan2(tPoint vector);
// The angles (radians, VectorAngle) of the first and second point seen from
// the centre, exchanged when `counterClockwise` is false; 2 pi is added to
// the end angle when it is below the start angle, or equal to it unless
// strict. The radius is the centre's distance to the first point.
void ArcAngles(tPoint first, tPoint second, double centreX, double centreY, bool counterClockwise, double& start,
               double& end, double* radius = nullptr, bool strict = false);
// The same in degrees.
void ArcAnglesDegrees(tPoint first, tPoint second, double centreX, double centreY, bool counterClockwise,
                      double& start, double& end, double* radius = nullptr, bool strict = false);
// The points at the two angles on the ellipse with the radii about the
// centre, rounded.
void ArcEndPoints(int32_t centreX, int32_t centreY, double radiusX, double radiusY, double startAngle,
                  double endAngle, tPoint& startPoint, tPoint& endPoint);

// ---- Lines through a point ----

// A line through an origin in the direction (dx, dy); the slope dy / dx is
// set only when dx is not 0. Points outside the coordinate range are refused.
struct tGeomLine
{
  int32_t dx = 0;
  int32_t dy = 0;
  tPoint origin;
  double slope = 0;

  // From the first point towards the second.
  tGeomLine(tPoint from, tPoint to);
  // Through the point in the direction of another line, turned a quarter
  // counter-clockwise when asked.
  tGeomLine(tPoint through, const tGeomLine& direction, bool quarterTurn = false);
  // Through the point in the direction (dx, dy).
  static tGeomLine FromDirection(tPoint through, int32_t dx, int32_t dy);

  bool IsVertical() const { return dx == 0; }
  // atan2(dy, dx).
  double Angle() const;
  // The other's angle minus this one's, in (-pi, pi].
  double AngleTo(const tGeomLine& other) const;
  // The point at the signed distance from the origin along the direction.
  tPoint PointAtDistance(double distance) const;
  // The point of the line at x; false for a vertical line or outside the
  // coordinate range.
  bool PointAtX(int32_t x, tPoint& point) const;
  // The same for a real x (refused outside +/- 6.4e8), rounded.
  bool PointAtRealX(double x, tPoint& point) const;
  // The point of the line at y; false for a horizontal line or outside the
  // coordinate range.
  bool PointAtY(int32_t y, tPoint& point) const;
  // Where the two lines meet; false for parallel lines.
  bool Intersect(const tGeomLine& other, tPoint& point) const;

private:
  tGeomLine() = default;
  void SetDirection(int32_t x, int32_t y);
};

// ---- Points, segments, boxes and polygons ----

// The sign (1, 0, -1) of (c.y - b.y)(b.x - a.x) - (b.y - a.y)(c.x - b.x):
// 1 when A, B, C turn counter-clockwise.
int TurnDirection(tPoint a, tPoint b, tPoint c);
// Inclusive on all four sides.
bool PointInBox(int32_t x, int32_t y, const tRect& box);
// The boxes overlap or touch.
bool BoxesOverlap(const tRect& a, const tRect& b);
// Distance of P from the segment A-B: the perpendicular distance (rounded;
// exact for axis-parallel segments) when P's projection falls inside the
// segment, else the distance to the nearer end, truncated.
int PointToSegmentDistance(tPoint a, tPoint b, tPoint p);
// 0 when the segments cross (parallel segments never do); else the least
// distance of an end of one segment from the other.
int SegmentDistance(tPoint a1, tPoint a2, tPoint b1, tPoint b2);
// Replaces P by the nearest point of the segment A-B.
void NearestPointOnSegment(tPoint& p, tPoint a, tPoint b);
// Even-odd test of the point against the outline through the points (a
// closed outline repeats its first point at the end); a point on the outline
// is inside.
bool PointInPolygon(int32_t x, int32_t y, const QVector<tPoint>& outline);
// The side of the box that faces the point (0 bottom, 1 right, 2 top, 3 left)
// and the point's coordinate along that side, clamped to the box, relative to
// the box centre.
void BoxSideOfPoint(tPoint p, const tRect& box, int& side, int& offset);

// ---- Corner arcs ----

// Rounds the corner P0 between the legs towards P1 and P2 with the radius:
// T1 and T2 the tangent points on the legs (an end point when its leg is too
// short), the centre of the arc. 0 for a counter-clockwise turn, 1 for a
// clockwise one, 2 when there is nothing to round (radius 0, straight or
// folded legs): T1 and T2 are then P0.
int FilletCorner(tPoint p0, tPoint p1, tPoint p2, double radius, tPoint& t1, tPoint& t2, tPoint& centre);
// The radius of the arc that bends the corner at A between the legs towards
// B and C for the cursor P: 0 for a straight or folded corner and for P
// behind A; beside a leg, the arc tangent to that leg at P's foot; inside
// the corner, the arc through P (mode 0) or the arc whose tangent point on
// AC lies level with P across the halving line (mode 1), unless P lies
// beyond the arc tangent at the ends of the legs, which gives that arc's
// radius.
int ArcBendRadius(tPoint a, tPoint b, tPoint c, tPoint p, int mode);
