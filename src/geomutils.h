// Plane geometry on integer points: directions and angles, intersections of
// lines, rays and circles, perpendiculars, rotations, cubic Bezier splines
// broken into straight segments, and the radius constructions of rounded
// corners.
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
