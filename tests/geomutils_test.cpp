// Plane geometry helpers: directions, angles, line, circle and ray
// intersections, point moves, spline segments and rounded-corner radii.
#include "geomutils.h"

#include "messagerecorder.h"
#include "o_wire.h"
#include "units.h"

#include <memory>

#include <gtest/gtest.h>

#include <cmath>

// The widget application: the assertion of a parallel ray is shown as a
// message box, which the tests catch.

namespace
{
tPoint P(int x, int y)
{
  return tPoint{x, y};
}

TEST(GeomDirections, DirectionsAndAnglesFollowTheQuadrants)
{
  struct tCase
  {
    tPoint q;
    double radians;
  } cases[] = {
      {P(5, 0), 0},
      {P(-5, 0), GEOM_PI},
      {P(0, 5), GEOM_PI / 2},
      {P(0, -5), 3 * GEOM_PI / 2},
      {P(5, 5), GEOM_PI / 4},
      {P(-5, 5), 3 * GEOM_PI / 4},
      {P(-5, -5), 5 * GEOM_PI / 4},
      {P(5, -5), 7 * GEOM_PI / 4},
      {P(0, 0), 0},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.q.x << "," << c.q.y);
    EXPECT_NEAR(DirectionRadians(P(0, 0), c.q), c.radians, 1e-12);
    if (c.q.x || c.q.y)
    {
      EXPECT_NEAR(DirectionDegrees(P(0, 0), c.q), c.radians * 180 / GEOM_PI, 1e-9);
    }
  }
  EXPECT_NEAR(RadiansToDegrees(3 * GEOM_PI), 180, 1e-9);
}

TEST(GeomDirections, AnglesBetweenDirectionsAndLines)
{
  EXPECT_EQ(AngleAt(P(0, 0), P(5, 5), P(10, 10)), 0);
  EXPECT_NEAR(AngleAt(P(0, 0), P(5, 0), P(0, 5)), GEOM_PI / 2, 1e-12);
  // From 90 degrees on to 0 degrees: the long way round.
  EXPECT_NEAR(AngleAt(P(0, 0), P(0, 5), P(5, 0)), 3 * GEOM_PI / 2, 1e-12);

  EXPECT_EQ(AngleBetweenLines(P(0, 0), P(0, 0), P(1, 1), P(2, 2)), 0);
  EXPECT_NEAR(AngleBetweenLines(P(0, 0), P(10, 0), P(0, 0), P(0, 10)), GEOM_PI / 2, 1e-12);
  // The second line given backwards (D near A, C near B) is turned round.
  EXPECT_NEAR(AngleBetweenLines(P(0, 0), P(10, 0), P(10, 1), P(1, 1)), 0, 1e-12);

  EXPECT_TRUE(AngleInRange(10, 350, 20));
  EXPECT_FALSE(AngleInRange(30, 350, 20));
  EXPECT_TRUE(AngleInRange(20, 10, 20));
  EXPECT_FALSE(AngleInRange(21, 10, 20));
}

TEST(GeomDirections, OrientationAndCollinearity)
{
  EXPECT_EQ(Orientation(P(0, 0), P(10, 0), P(5, 5)), ORIENT_NEGATIVE);
  EXPECT_EQ(Orientation(P(0, 0), P(10, 0), P(5, -5)), ORIENT_POSITIVE);
  EXPECT_EQ(Orientation(P(0, 0), P(10, 0), P(50, 0)), ORIENT_COLLINEAR);
  EXPECT_TRUE(AreCollinear(P(0, 0), P(10, 10), P(-3, -3), P(7, 7)));
  EXPECT_FALSE(AreCollinear(P(0, 0), P(10, 10), P(-3, -3), P(7, 8)));
  EXPECT_EQ(CrossProduct(P(1, 0), P(0, 1)), 1);
  // Large coordinates do not overflow.
  EXPECT_EQ(Orientation(P(-600000000, 0), P(600000000, 0), P(0, 1)), ORIENT_NEGATIVE);
}

TEST(GeomMoves, MovesRotationsAndRounding)
{
  EXPECT_EQ(RotateQuarter(P(1, 1), P(3, 1), true), P(1, -1));
  EXPECT_EQ(RotateQuarter(P(1, 1), P(3, 1), false), P(1, 3));
  EXPECT_EQ(RotatePointAbout(P(10, 0), P(0, 0), GEOM_PI / 2), P(0, 10));
  EXPECT_EQ(RotatePointAbout(P(10, 0), P(0, 0), GEOM_PI / 4), P(7, 7));
  EXPECT_EQ(TranslateByDifference(P(1, 2), P(10, 10), P(13, 6)), P(4, -2));
  EXPECT_EQ(ScaleToLength(P(0, 0), P(3, 4), 10), P(6, 8));
  EXPECT_EQ(ScaleToLength(P(2, 2), P(2, 2), 10), P(2, 2));
  // 2.5 rounds away from zero.
  EXPECT_EQ(ScaleToLength(P(0, 0), P(-2, 0), 2.5), P(-3, 0));

  tPoint p = P(1, 1);
  MoveAlong(P(0, 0), P(0, 10), 3, p);
  EXPECT_EQ(p, P(1, 4));
  MoveAlong(P(0, 0), P(0, 0), 3, p);
  MoveAlong(P(0, 0), P(10, 0), 0, p);
  EXPECT_EQ(p, P(1, 4));

  EXPECT_EQ(MakeEven(7, true), 8);
  EXPECT_EQ(MakeEven(7, false), 6);
  EXPECT_EQ(MakeEven(8, true), 8);
  EXPECT_EQ(MakeEven(8, false), 8);
  EXPECT_EQ(MakeEven(-7, true), -6);
}

TEST(GeomIntersections, LinesGivePointAndPositionCodes)
{
  struct tCase
  {
    tPoint a1, a2, b1, b2;
    bool meets;
    tPoint point;
    int codeA, codeB;
  } cases[] = {
      {P(0, 0), P(10, 0), P(5, -5), P(5, 5), true, P(5, 0), POS_BETWEEN, POS_BETWEEN},
      {P(0, 0), P(10, 0), P(20, -5), P(20, 5), true, P(20, 0), POS_BEYOND, POS_BETWEEN},
      {P(0, 0), P(10, 0), P(0, 5), P(10, 5), false, P(-1, -1), POS_NONE, POS_NONE},
      {P(0, 0), P(0, 10), P(3, 0), P(3, 10), false, P(-1, -1), POS_NONE, POS_NONE},
      {P(0, 0), P(10, 0), P(-4, 3), P(-4, 9), true, P(-4, 0), POS_BEFORE, POS_BEFORE},
      {P(0, 0), P(10, 0), P(0, 5), P(0, -5), true, P(0, 0), POS_AT_START, POS_BETWEEN},
      {P(5, -5), P(5, 5), P(0, 5), P(10, 5), true, P(5, 5), POS_AT_END, POS_BETWEEN},
      {P(0, 0), P(10, 10), P(0, 10), P(10, 0), true, P(5, 5), POS_BETWEEN, POS_BETWEEN},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.b1.x << "," << c.b1.y << " " << c.b2.x << "," << c.b2.y);
    tPoint r = P(-1, -1);
    int codeA = -1, codeB = -1;
    EXPECT_EQ(IntersectLines(c.a1, c.a2, c.b1, c.b2, r, &codeA, &codeB), c.meets);
    EXPECT_EQ(r, c.point);
    EXPECT_EQ(codeA, c.codeA);
    EXPECT_EQ(codeB, c.codeB);
  }
}

TEST(GeomIntersections, PointOnSegment)
{
  struct Case
  {
    tPoint p, a, b;
    bool on;
  };
  const int big = 2100000000;
  const Case cases[] = {
      {P(5, 0), P(0, 0), P(10, 0), true},       // horizontal
      {P(11, 0), P(0, 0), P(10, 0), false},     // beyond the end
      {P(5, 1), P(0, 0), P(10, 0), false},      // beside it
      {P(0, -7), P(0, 0), P(0, -10), true},     // vertical, downwards
      {P(0, 0), P(0, 0), P(10, 0), true},       // an end
      {P(3, 3), P(0, 0), P(0, 0), false},       // a point-sized segment
      {P(0, 0), P(0, 0), P(0, 0), true},
      {P(4, 6), P(0, 10), P(10, 0), true},      // falling diagonal
      {P(4, 5), P(0, 10), P(10, 0), false},     // beside the diagonal
      {P(-3, -3), P(0, 0), P(-10, -10), true},  // diagonal the other way
      {P(50, 25), P(0, 0), P(100, 50), true},   // oblique: the rounded foot
      {P(50, 26), P(0, 0), P(100, 50), false},
      {P(33, 10), P(0, 0), P(100, 30), true},   // foot (33.03, 9.91) rounds to it
      {P(33, 11), P(0, 0), P(100, 30), false},
      // Far apart coordinates must not overflow.
      {P(big / 2, -big / 4), P(-big, -big), P(big, 0), true},
      {P(big / 2, -big / 4 + 1000), P(-big, -big), P(big, 0), false},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "(" << c.p.x << "," << c.p.y << ") on (" << c.a.x << "," << c.a.y << ")-("
                                    << c.b.x << "," << c.b.y << ")");
    EXPECT_EQ(PointOnSegment(c.p, c.a, c.b), c.on);
    EXPECT_EQ(PointOnSegment(c.p, c.b, c.a), c.on);
    oWire wire;
    wire.Set(c.a.x, c.a.y, c.b.x, c.b.y, 100, 91, 0);
    EXPECT_EQ(PointOnWire(c.p, wire), c.on);
  }
}

TEST(GeomIntersections, PerpendicularFoot)
{
  int code = -1;
  EXPECT_EQ(PerpendicularFoot(P(3, 7), P(0, 0), P(10, 0), &code), P(3, 0));
  EXPECT_EQ(code, POS_BETWEEN);
  EXPECT_EQ(PerpendicularFoot(P(3, 7), P(0, 0), P(0, 10), &code), P(0, 7));
  EXPECT_EQ(PerpendicularFoot(P(3, 7), P(4, 4), P(4, 4), &code), P(4, 4));
  EXPECT_EQ(code, POS_AT_START);
  EXPECT_EQ(PerpendicularFoot(P(0, 10), P(0, 0), P(10, 10), &code), P(5, 5));
}

TEST(GeomIntersections, LineWithCircle)
{
  struct tCase
  {
    tPoint a, b, centre;
    double radius;
    int count;
    tPoint first, second;
  } cases[] = {
      {P(-10, 0), P(10, 0), P(0, 3), 5, 2, P(-4, 0), P(4, 0)},
      {P(10, 0), P(-10, 0), P(0, 3), 5, 2, P(4, 0), P(-4, 0)},
      {P(-10, 0), P(10, 0), P(0, 5), 5, 1, P(0, 0), P(99, 99)},
      {P(-10, 0), P(10, 0), P(0, 6), 5, 0, P(99, 99), P(99, 99)},
      // Through the centre.
      {P(-10, 0), P(10, 0), P(2, 0), 5, 2, P(-3, 0), P(7, 0)},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.a.x << " centre " << c.centre.x << "," << c.centre.y);
    tPoint first = P(99, 99), second = P(99, 99);
    ASSERT_EQ(IntersectLineCircle(c.a, c.b, c.centre, c.radius, first, second), c.count);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
  }
}

TEST(GeomIntersections, RayWithSegment)
{
  tPoint r = P(-1, -1);
  EXPECT_TRUE(IntersectRaySegment(P(0, 0), P(1, 0), P(5, -5), P(5, 5), r));
  EXPECT_EQ(r, P(5, 0));
  EXPECT_FALSE(IntersectRaySegment(P(0, 0), P(1, 0), P(-5, -5), P(-5, 5), r));
  // Passing beside the segment's end.
  EXPECT_FALSE(IntersectRaySegment(P(0, 0), P(1, 0), P(5, 1), P(5, 5), r));
  // A ray parallel to the segment is an unexpected condition: reported, and
  // no point.
  TalvoTest::tMessageRecorder sink(MSG_OK);
  r = P(-1, -1);
  EXPECT_FALSE(IntersectRaySegment(P(0, 0), P(1, 0), P(0, 5), P(10, 5), r));
  EXPECT_EQ(r, P(-1, -1));
  ASSERT_EQ(sink.texts.size(), 1);
  EXPECT_EQ(sink.flags[0] & (MSG_INFO | MSG_WARNING | MSG_ERROR), MSG_ERROR);
  EXPECT_TRUE(sink.texts[0].contains("geomutils.cpp"));
  // The segment's end point is still on it.
  EXPECT_TRUE(IntersectRaySegment(P(0, 0), P(1, 1), P(0, 8), P(8, 8), r));
  EXPECT_EQ(r, P(8, 8));
}

TEST(GeomSplines, PointsAndSegmentCount)
{
  const tCubicSpline line{P(0, 0), P(1000, 0), P(2000, 0), P(3000, 0)};
  EXPECT_EQ(BezierPoint(line, 0), P(0, 0));
  EXPECT_EQ(BezierPoint(line, 0.5), P(1500, 0));
  EXPECT_EQ(BezierPoint(line, 1), P(3000, 0));

  const tCubicSpline arch{P(0, 0), P(0, 1000), P(1000, 1000), P(1000, 0)};
  EXPECT_EQ(BezierPoint(arch, 0.5), P(500, 750));

  // The first 64th of a straight spline from 0 to 64 d is d long.
  struct tCase
  {
    int firstSegmentLength;
    int width;
    int segments;
  } cases[] = {
      {20000, 0, 64},          // between the bounds
      {16256, 0, 64},          // at the lower bound
      {32512, 0, 64},          // at the upper bound
      {65024, 0, 128},         // twice the upper bound
      {48768, 0, 96},          // 1.5 times the upper bound
      {8128, 0, 64},           // width 0: the lower bound is 0
      {8128, 16256, 128},      // half the lower bound: twice the segments
      {1000, 16256, 128},      // capped
      {80000, 40000, 64},      // a wide line raises the upper bound
      {1000000, 0, 128},       // capped
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.firstSegmentLength << " w " << c.width);
    const int d = c.firstSegmentLength;
    const tCubicSpline s{P(0, 0), P(64 * d / 3, 0), P(2 * 64 * d / 3, 0), P(64 * d, 0)};
    EXPECT_EQ(SplineSegmentCount(s, c.width), c.segments);
  }
  const tCubicSpline dot{P(5, 5), P(5, 5), P(5, 5), P(5, 5)};
  EXPECT_LE(SplineSegmentCount(dot, 100), 128);
  EXPECT_GE(SplineSegmentCount(dot, 100), 1);
}

TEST(GeomSplines, SplinePointsStartAndEndExactly)
{
  const tCubicSpline s{P(0, 0), P(0, 999), P(1001, 1000), P(1000, 7)};
  EXPECT_TRUE(SplinePoints(s, 0).isEmpty());
  const QVector<tPoint> one = SplinePoints(s, 1);
  ASSERT_EQ(one.size(), 2);
  EXPECT_EQ(one[0], s.p0);
  EXPECT_EQ(one[1], s.p3);
  const QVector<tPoint> four = SplinePoints(s, 4);
  ASSERT_EQ(four.size(), 5);
  EXPECT_EQ(four[2], BezierPoint(s, 0.5));
  EXPECT_EQ(four[4], s.p3);

  const tTransform shift(tRotation(), 100, 200);
  const QVector<tPoint> moved = SplinePoints(s, 4, &shift);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(moved[i], P(four[i].x + 100, four[i].y + 200));
}

TEST(GeomSplines, SplineBecomesWiresOnLayer20)
{
  const tCubicSpline s{P(0, 0), P(0, 64000), P(64000, 64000), P(64000, 0)};
  QVector<oWire*> wires;
  wires.append(nullptr);  // the list is appended to, not replaced
  SplineToWires(s, 500, wires);
  std::vector<std::unique_ptr<oWire>> owned;
  for (int i = 1; i < wires.size(); ++i)
    owned.emplace_back(wires[i]);
  const QVector<tPoint> points = SplinePoints(s, SplineSegmentCount(s, 500));
  ASSERT_EQ(wires.size(), points.size());
  for (int i = 1; i < wires.size(); ++i)
  {
    EXPECT_EQ(wires[i]->GetEndPoint(0), points[i - 1]);
    EXPECT_EQ(wires[i]->GetEndPoint(1), points[i]);
    EXPECT_EQ(wires[i]->GetLayer(), 20);
    EXPECT_EQ(wires[i]->GetWidth(), 500);
    EXPECT_FALSE(wires[i]->IsCurved());
  }
  // Consecutive equal points give no wire: a spline shrunk to a point gives
  // none at all.
  QVector<oWire*> none;
  SplineToWires(tCubicSpline{P(5, 5), P(5, 5), P(5, 5), P(5, 5)}, 500, none);
  EXPECT_TRUE(none.isEmpty());
}

TEST(GeomFillets, RadiusThroughPointAndFromChordPoint)
{
  const int mm = INTERNAL_PER_MM;
  const tPoint a = P(0, 0), p = P(10 * mm, 0), r = P(0, 10 * mm), c = P(5 * mm, 5 * mm);
  const tPoint m = P(mm, mm);
  EXPECT_NEAR(FilletRadiusThroughPoint(a, p, r, c, m), (2 + std::sqrt(2.0)) * mm, 2.0);
  EXPECT_NEAR(FilletRadiusFromChordPoint(a, r, c, m), 2.0 * mm, 1e-9);

  // On a leg, outside the corner, or the legs given the wrong way round.
  EXPECT_EQ(FilletRadiusThroughPoint(a, p, r, c, P(3 * mm, 0)), 0);
  EXPECT_EQ(FilletRadiusThroughPoint(a, p, r, c, P(-mm, mm)), 0);
  EXPECT_EQ(FilletRadiusThroughPoint(a, p, r, c, P(mm, -mm)), 0);
  EXPECT_EQ(FilletRadiusThroughPoint(a, r, p, c, m), 0);

  // The arc through M touches both legs: its centre F on the halving line at
  // the radius from each leg, and M at the radius from F.
  const tPoint m2 = P(3 * mm, mm);
  const double radius = FilletRadiusThroughPoint(a, p, r, c, m2);
  ASSERT_GT(radius, 0);
  const double dx = 3 * mm - radius, dy = mm - radius;
  EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), radius, 3.0);
}
}  // namespace

// ---- arc angles, lines through a point ----

TEST(GeomArcs, AnglesOfArcsAndTheirEndPoints)
{
  EXPECT_DOUBLE_EQ(VectorAtan2(P(-1, 0)), GEOM_PI);
  EXPECT_NEAR(VectorAngle(1, -1), 7 * GEOM_PI / 4, 1e-12);
  double start = 0, end = 0, radius = 0;
  ArcAngles(P(10, 0), P(0, 10), 0, 0, true, start, end, &radius);
  EXPECT_DOUBLE_EQ(start, 0);
  EXPECT_DOUBLE_EQ(end, GEOM_PI / 2);
  EXPECT_DOUBLE_EQ(radius, 10);
  ArcAngles(P(10, 0), P(0, 10), 0, 0, false, start, end);
  EXPECT_DOUBLE_EQ(start, GEOM_PI / 2);
  EXPECT_DOUBLE_EQ(end, GEOM_TWO_PI);
  ArcAngles(P(10, 0), P(20, 0), 0, 0, true, start, end);
  EXPECT_DOUBLE_EQ(end, GEOM_TWO_PI);
  ArcAngles(P(10, 0), P(20, 0), 0, 0, true, start, end, nullptr, true);
  EXPECT_DOUBLE_EQ(end, 0);
  ArcAnglesDegrees(P(0, 5), P(-5, 0), 0, 0, true, start, end);
  EXPECT_DOUBLE_EQ(start, 90);
  EXPECT_DOUBLE_EQ(end, 180);
  tPoint s, e;
  ArcEndPoints(100, 200, 10, 20, GEOM_PI / 2, GEOM_PI, s, e);
  EXPECT_EQ(s, P(100, 220));
  EXPECT_EQ(e, P(90, 200));
}

TEST(GeomLines, PointsAlongAndAcrossLines)
{
  const tGeomLine diagonal(P(0, 0), P(10, 10));
  EXPECT_DOUBLE_EQ(diagonal.slope, 1);
  EXPECT_EQ(diagonal.PointAtDistance(std::sqrt(200.0)), P(10, 10));
  const tGeomLine back(P(0, 0), P(-3, -4));
  EXPECT_EQ(back.PointAtDistance(5), P(-3, -4));
  const tGeomLine down(P(5, 5), P(5, 0));
  EXPECT_EQ(down.PointAtDistance(3), P(5, 2));
  EXPECT_EQ(tGeomLine(P(1, 1), diagonal, true).PointAtDistance(std::sqrt(2.0)), P(0, 2));
  EXPECT_EQ(tGeomLine::FromDirection(P(0, 0), 0, 1).dy, 1);

  tPoint p;
  EXPECT_TRUE(diagonal.PointAtX(7, p));
  EXPECT_EQ(p, P(7, 7));
  EXPECT_FALSE(down.PointAtX(5, p));
  EXPECT_FALSE(diagonal.PointAtX(700000000, p));
  EXPECT_FALSE(diagonal.PointAtRealX(6.5e8, p));
  EXPECT_TRUE(diagonal.PointAtRealX(2.5, p));
  EXPECT_EQ(p, P(3, 3));
  EXPECT_TRUE(diagonal.PointAtY(-4, p));
  EXPECT_EQ(p, P(-4, -4));
  EXPECT_TRUE(down.PointAtY(100, p));
  EXPECT_EQ(p, P(5, 100));
  EXPECT_FALSE(tGeomLine(P(0, 3), P(9, 3)).PointAtY(3, p));

  EXPECT_TRUE(diagonal.Intersect(tGeomLine(P(0, 10), P(10, 0)), p));
  EXPECT_EQ(p, P(5, 5));
  EXPECT_TRUE(down.Intersect(diagonal, p));
  EXPECT_EQ(p, P(5, 5));
  EXPECT_TRUE(diagonal.Intersect(down, p));
  EXPECT_EQ(p, P(5, 5));
  EXPECT_FALSE(diagonal.Intersect(tGeomLine(P(0, 1), P(1, 2)), p));
  EXPECT_FALSE(down.Intersect(tGeomLine(P(1, 0), P(1, 1)), p));

  EXPECT_NEAR(tGeomLine(P(0, 0), P(-1, 1)).AngleTo(tGeomLine(P(0, 0), P(-1, -1))), GEOM_PI / 2, 1e-12);
  EXPECT_NEAR(tGeomLine(P(0, 0), P(1, 0)).AngleTo(tGeomLine(P(0, 0), P(-1, 0))), GEOM_PI, 1e-12);
}

// ---- points, segments, boxes, polygons ----

TEST(GeomSegments, TurnsBoxesAndDistances)
{
  EXPECT_EQ(TurnDirection(P(0, 0), P(10, 0), P(10, 10)), 1);
  EXPECT_EQ(TurnDirection(P(0, 0), P(10, 0), P(10, -10)), -1);
  EXPECT_EQ(TurnDirection(P(0, 0), P(10, 0), P(20, 0)), 0);
  EXPECT_EQ(TurnDirection(P(-600000000, 0), P(600000000, 1), P(-600000000, 2)), 1);
  const tRect box(0, 0, 10, 20);
  EXPECT_TRUE(PointInBox(10, 20, box));
  EXPECT_FALSE(PointInBox(11, 5, box));
  EXPECT_TRUE(BoxesOverlap(box, tRect(10, 20, 30, 30)));
  EXPECT_FALSE(BoxesOverlap(box, tRect(11, 0, 30, 30)));

  struct tCase
  {
    tPoint a, b, p;
    int distance;
  };
  const tCase cases[] = {
      {P(0, 0), P(0, 10), P(5, 5), 5},    {P(0, 0), P(0, 10), P(0, 15), 5},  {P(0, 0), P(10, 0), P(4, -3), 3},
      {P(0, 0), P(10, 10), P(0, 10), 7},  {P(0, 0), P(10, 10), P(13, 14), 5}, {P(0, 0), P(3, 4), P(-1, -1), 1},
      {P(2, 2), P(2, 2), P(5, 6), 5},
  };
  for (const tCase& c : cases)
    EXPECT_EQ(PointToSegmentDistance(c.a, c.b, c.p), c.distance) << c.p.x << "," << c.p.y;

  EXPECT_EQ(SegmentDistance(P(0, 0), P(10, 10), P(0, 10), P(10, 0)), 0);
  EXPECT_EQ(SegmentDistance(P(0, 0), P(10, 0), P(0, 3), P(10, 3)), 3);
  EXPECT_EQ(SegmentDistance(P(0, 0), P(10, 0), P(5, 2), P(5, 9)), 2);
  EXPECT_EQ(SegmentDistance(P(0, 0), P(10, 0), P(10, 0), P(20, 0)), 0);

  EXPECT_TRUE(PointOnSegment(P(2, 2), P(0, 0), P(4, 4)));
  EXPECT_FALSE(PointOnSegment(P(2, 3), P(0, 0), P(4, 4)));
  EXPECT_TRUE(PointOnSegment(P(0, 0), P(0, 0), P(7, 3)));
}

TEST(GeomSegments, NearestPointOnSegment)
{
  struct tCase
  {
    tPoint a, b, p, nearest;
  };
  const tCase cases[] = {
      {P(0, 0), P(0, 10), P(5, 5), P(0, 5)},    {P(0, 0), P(0, 10), P(5, 15), P(0, 10)},
      {P(10, 3), P(0, 3), P(4, 9), P(4, 3)},    {P(10, 3), P(0, 3), P(-4, 9), P(0, 3)},
      {P(0, 0), P(10, 10), P(0, 10), P(5, 5)},  {P(10, 10), P(0, 0), P(20, 20), P(10, 10)},
      {P(0, 0), P(10, 10), P(-3, -1), P(0, 0)},
  };
  for (const tCase& c : cases)
  {
    tPoint p = c.p;
    NearestPointOnSegment(p, c.a, c.b);
    EXPECT_EQ(p, c.nearest) << c.p.x << "," << c.p.y;
  }
}

TEST(GeomPolygons, EvenOddWithTheOutlineInside)
{
  const QVector<tPoint> square{P(0, 0), P(10, 0), P(10, 10), P(0, 10), P(0, 0)};
  // A triangle whose right vertex lies on the row y = 5.
  const QVector<tPoint> triangle{P(0, 0), P(10, 5), P(0, 10), P(0, 0)};
  // A notch: the outline runs along y = 5 from (4, 5) to (8, 5) and back up.
  const QVector<tPoint> notch{P(0, 0), P(12, 0), P(12, 10), P(8, 10), P(8, 5), P(4, 5), P(4, 10), P(0, 10), P(0, 0)};
  // Starts on the row left of the tested points, at a vertex the outline
  // only touches.
  const QVector<tPoint> diamond{P(0, 5), P(5, 0), P(10, 5), P(5, 10), P(0, 5)};
  struct tCase
  {
    const QVector<tPoint>* outline;
    int x, y;
    bool inside;
  };
  const tCase cases[] = {
      {&square, 5, 5, true},     {&square, 15, 5, false},  {&square, -5, 5, false}, {&square, 10, 5, true},
      {&square, 0, 0, true},     {&square, 5, 0, true},    {&square, 15, 0, false}, {&square, -5, 0, false},
      {&square, 5, 10, true},    {&square, 5, 11, false},  {&triangle, 5, 5, true}, {&triangle, 20, 5, false},
      {&triangle, 10, 5, true},  {&triangle, 9, 1, false}, {&notch, 6, 7, false},   {&notch, 6, 3, true},
      {&notch, 10, 5, true},     {&notch, 14, 5, false},   {&notch, 6, 5, true},    {&notch, 2, 5, true},
      {&diamond, 5, 5, true},    {&diamond, 12, 5, false}, {&diamond, 0, 5, true},  {&diamond, 5, 1, true},
      {&diamond, 1, 1, false},
  };
  for (const tCase& c : cases)
    EXPECT_EQ(PointInPolygon(c.x, c.y, *c.outline), c.inside) << c.x << "," << c.y << " of " << c.outline->size();
  EXPECT_FALSE(PointInPolygon(0, 0, {}));
}

TEST(GeomBoxes, SideOfABoxFacingAPoint)
{
  // 40 wide, 20 high, centre (20, 10).
  const tRect box(0, 0, 40, 20);
  struct tCase
  {
    tPoint p;
    int side, offset;
  };
  const tCase cases[] = {
      {P(20, -5), 0, 0},  {P(35, -5), 0, 15}, {P(60, 10), 1, 0},  {P(60, 30), 1, 10},
      {P(5, 25), 2, -15}, {P(-50, 12), 3, 2}, {P(-9, -50), 0, -20}, {P(45, 8), 1, -2},
  };
  for (const tCase& c : cases)
  {
    int side = -1, offset = 0;
    BoxSideOfPoint(c.p, box, side, offset);
    EXPECT_EQ(side, c.side) << c.p.x << "," << c.p.y;
    EXPECT_EQ(offset, c.offset) << c.p.x << "," << c.p.y;
  }
}

// ---- corner arcs ----

TEST(GeomFillets, FilletCornerTangentsAndCentre)
{
  tPoint t1, t2, centre;
  EXPECT_EQ(FilletCorner(P(0, 0), P(100, 0), P(0, 100), 10, t1, t2, centre), 0);
  EXPECT_EQ(t1, P(10, 0));
  EXPECT_EQ(t2, P(0, 10));
  EXPECT_EQ(centre, P(10, 10));

  EXPECT_EQ(FilletCorner(P(0, 0), P(0, 100), P(100, 0), 10, t1, t2, centre), 1);
  EXPECT_EQ(t1, P(0, 10));
  EXPECT_EQ(t2, P(10, 0));
  EXPECT_EQ(centre, P(10, 10));

  // A straight polyline and a zero radius have nothing to round.
  EXPECT_EQ(FilletCorner(P(0, 0), P(-100, 0), P(100, 0), 10, t1, t2, centre), 2);
  EXPECT_EQ(t1, P(0, 0));
  EXPECT_EQ(t2, P(0, 0));
  EXPECT_EQ(FilletCorner(P(0, 0), P(100, 0), P(0, 100), 0, t1, t2, centre), 2);

  // The radius is too large for the shorter leg: its end is the tangent
  // point, the other leg is cut at the same distance.
  EXPECT_EQ(FilletCorner(P(0, 0), P(100, 0), P(0, 50), 1000, t1, t2, centre), 0);
  EXPECT_EQ(t1, P(50, 0));
  EXPECT_EQ(t2, P(0, 50));
  EXPECT_EQ(centre, P(50, 50));
}

TEST(GeomFillets, ArcBendRadiusByTheCursor)
{
  struct tCase
  {
    tPoint b, c, p;
    int mode;
    double radius;
  };
  // Corner at the origin; the legs end at (100, 0) and (0, 100) unless said,
  // so the arc tangent at their ends has its centre at (100, 100). The
  // coordinates are scaled by k (1/100 mm); the meeting points of the
  // construction are rounded to internal units, which the tolerance allows.
  const tCase cases[] = {
      {P(100, 0), P(-100, 0), P(50, 50), 0, 0},   // straight
      {P(100, 0), P(100, 0), P(50, 50), 0, 0},    // folded
      {P(100, 0), P(0, 100), P(-10, -10), 0, 0},  // behind the corner
      {P(100, 0), P(0, 100), P(50, -10), 0, 50},  // beside the first leg
      {P(100, 0), P(0, 100), P(-10, 50), 1, 50},  // beside the second leg
      {P(0, 100), P(100, 0), P(50, -10), 0, 50},  // legs given clockwise
      {P(100, 0), P(0, 100), P(90, 90), 0, 100},  // beyond the end arc
      {P(100, 0), P(0, 100), P(90, 90), 1, 100},
      {P(100, 0), P(0, 100), P(30, 30), 0, 30 * (2 + std::sqrt(2.0))},  // the larger circle through P
      {P(100, 0), P(0, 100), P(30, 30), 1, 60},   // tangent level with P
      {P(100, 0), P(0, 100), P(150, 150), 1, 100},
      {P(100, 0), P(0, 100), P(200, -50), 0, 100}, // outside the angle
      {P(200, 0), P(0, 100), P(95, 95), 0, 100},  // the longer leg is shortened
  };
  const int k = 3200;
  const auto scaled = [k](tPoint p) { return P(p.x * k, p.y * k); };
  for (const tCase& c : cases)
    EXPECT_NEAR(ArcBendRadius(P(0, 0), scaled(c.b), scaled(c.c), scaled(c.p), c.mode), c.radius * k, 4.0)
        << c.p.x << "," << c.p.y << " mode " << c.mode;
}
