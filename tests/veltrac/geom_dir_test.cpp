// Direction codes, bearing keys, lines and small helpers.
#include <gtest/gtest.h>

#include <algorithm>

#include "Geometry/geomdir.h"
#include "Geometry/geompoint.h"

namespace {

struct P2 { int x, y; };
CPoint Pt(P2 p) { return CPoint(p.x, p.y); }

TEST(GeomDir, DirectionCodes) {
  struct Case { P2 b; int tol, code; } cases[] = {
      {{1, 0}, 2, 2},   {{0, 0}, 2, 4},    {{3, -3}, 2, 1},  {{0, -10}, 2, 0}, {{-3, -3}, 2, 7},
      {{3, 3}, 2, 3},   {{-3, 3}, 2, 5},   {{0, 10}, 2, 4},  {{-10, 0}, 2, 6}, {{2, -2}, 2, 2},  // within tolerance
      {{0, -1}, 2, 0},  {{-1, 2}, 2, 6},
  };
  for (const Case& c : cases) EXPECT_EQ(GetDirectionCode(CPoint(0, 0), Pt(c.b), c.tol), c.code) << c.b.x << "," << c.b.y;
}

TEST(GeomDir, TurnClassesAndSteps) {
  const CPoint o(0, 0);
  EXPECT_EQ(GetTurnClass(o, CPoint(0, 10), o, CPoint(10, 0)), 1);   // up then right
  EXPECT_EQ(GetTurnClass(o, CPoint(0, 10), o, CPoint(-10, 0)), 3);  // up then left
  // Parallel or opposite directions always give 4.
  const P2 dirs[8] = {{0, -10}, {10, -10}, {10, 0}, {10, 10}, {0, 10}, {-10, 10}, {-10, 0}, {-10, -10}};
  for (int e = 0; e < 8; ++e) {
    EXPECT_EQ(GetTurnClass(o, Pt(dirs[e]), o, Pt(dirs[e])), 4) << e;
    EXPECT_EQ(GetTurnClass(o, Pt(dirs[e]), o, Pt(dirs[(e + 4) % 8])), 4) << e;
  }
  EXPECT_EQ(GetTurnClass(o, Pt(dirs[1]), o, Pt(dirs[3])), 0);
  EXPECT_EQ(GetTurnClass(o, Pt(dirs[7]), o, Pt(dirs[5])), 0);

  struct Step { int code; P2 out; } steps[] = {
      {0, {0, -100}}, {1, {70, -70}}, {2, {100, 0}}, {3, {70, 70}}, {4, {0, 100}},
      {5, {-70, 70}}, {6, {-100, 0}}, {7, {-70, -70}}, {8, {0, 0}}, {-1, {0, 0}},
  };
  for (const Step& s : steps) EXPECT_EQ(StepInDirection(o, 100, s.code), Pt(s.out)) << s.code;
  EXPECT_EQ(StepInDirection(CPoint(5, 5), 100, 8), CPoint(0, 0));

  EXPECT_EQ(GetNextDirection(o, 2, 3, CPoint(0, 50)), 1);  // e = 4 = c + 1
  EXPECT_EQ(GetNextDirection(o, 2, 3, CPoint(50, 0)), 5);  // 3 + 2
  EXPECT_EQ(GetNextDirection(o, 2, 3, CPoint(50, 50)), 7); // e = c: 3 + 4
  EXPECT_EQ(GetNextDirection(o, 2, 6, CPoint(50, 0)), 2);  // same parity: 6 + 4 mod 8
}

TEST(GeomDir, BearingKeysSortClockwiseFromUp) {
  const P2 order[] = {{0, 10}, {5, 10}, {10, 10}, {10, 5}, {10, 0}, {10, -10}, {0, -10},
                      {-10, -10}, {-10, 0}, {-10, 10}, {-5, 10}};
  int32_t previous = -1;
  for (const P2& d : order) {
    const int32_t key = GetBearingKey(CPoint(0, 0), Pt(d));
    EXPECT_GT(key, previous) << d.x << "," << d.y;
    previous = key;
  }
  EXPECT_EQ(GetBearingKey(CPoint(0, 0), CPoint(0, 10)), 0);
  EXPECT_EQ(GetBearingKey(CPoint(0, 0), CPoint(10, 0)), 900);
  EXPECT_EQ(GetBearingKey(CPoint(0, 0), CPoint(0, -10)), 1800);
  EXPECT_EQ(GetBearingKey(CPoint(0, 0), CPoint(-10, 0)), 2700);
  EXPECT_EQ(GetBearingKey(CPoint(0, 0), CPoint(10, 10)), 675);
  EXPECT_EQ(GetBearingKey(CPoint(0, 0), CPoint(10, -10)), 1125);
  EXPECT_EQ(GetBearingKey(CPoint(0, 0), CPoint(-10, -10)), 2475);
  EXPECT_EQ(GetBearingKey(CPoint(0, 0), CPoint(-10, 10)), 2925);
  EXPECT_EQ(GetBearingKey(CPoint(3, 3), CPoint(3, 3)), 0);
}

TEST(GeomDir, Perpendicular) {
  struct Case { P2 a, b, c, d; bool perp; } cases[] = {
      {{0, 0}, {10, 10}, {0, 0}, {10, -10}, true},
      {{0, 0}, {10, 5}, {0, 0}, {5, -10}, false},  // truncated slopes 0 and -2
      {{0, 0}, {0, 10}, {0, 0}, {10, 0}, true},
      {{0, 0}, {10, 0}, {3, 0}, {3, 7}, true},
      {{0, 0}, {0, 10}, {0, 0}, {10, 10}, false},
      {{0, 0}, {10, 15}, {0, 0}, {10, -15}, true},  // slopes 1.5 and -1.5 truncate to 1 and -1
      {{0, 0}, {10, 10}, {0, 0}, {10, 10}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AreSegmentsPerpendicular(Pt(c.a), Pt(c.b), Pt(c.c), Pt(c.d)), c.perp) << c.b.x << "," << c.b.y;
}

TEST(GeomDir, LinesAndFeet) {
  double s, i;
  GetLineSlopeIntercept(CPoint(0, 1), CPoint(2, 5), s, i);
  EXPECT_DOUBLE_EQ(s, 2);
  EXPECT_DOUBLE_EQ(i, 1);
  GetLineSlopeIntercept(CPoint(3, 1), CPoint(3, 5), s, i);
  EXPECT_DOUBLE_EQ(s, kVerticalSlope);
  EXPECT_DOUBLE_EQ(i, 3);
  EXPECT_DOUBLE_EQ(GetLineIntercept(CPoint(2, 7), 3), 1);
  EXPECT_DOUBLE_EQ(GetLineIntercept(CPoint(2, 7), kVerticalSlope), 2);

  // Horizontal line through (50, 50): the two points lie straight above and
  // below it at about the distance.
  CPointList out{CPoint(1, 2)};
  ASSERT_TRUE(PerpendicularFootOnLine(10, CPoint(50, 50), 0, out));
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], CPoint(1, 2));  // appended after what was there
  EXPECT_EQ(out[1].x, 50);
  EXPECT_EQ(out[2].x, 50);
  EXPECT_NEAR(std::abs(out[1].y - out[2].y), 20, 2);
  EXPECT_NEAR((out[1].y + out[2].y) / 2.0, 50, 1.5);
  // A vertical line: the points lie left and right of it.
  out.clear();
  ASSERT_TRUE(PerpendicularFootOnLine(10, CPoint(50, 50), kVerticalSlope, out));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].y, 50);
  EXPECT_EQ(out[1].y, 50);
  EXPECT_NEAR(std::abs(out[0].x - out[1].x), 20, 2);
  // A diagonal line y = x + 10 through (50, 60): the offset lines are found
  // from (1, 1) toward the line's foot, so the distances are about 20.
  out.clear();
  ASSERT_TRUE(PerpendicularFootOnLine(20, CPoint(50, 60), 1, out));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], CPoint(63, 47));
  EXPECT_EQ(out[1], CPoint(36, 74));
}

TEST(GeomDir, AnglesRotationTangent) {
  EXPECT_NEAR(GetAngleCosine(CPoint(0, 0), CPoint(10, 0), CPoint(0, 10)), 0, 1e-12);
  EXPECT_NEAR(GetAngleCosine(CPoint(0, 0), CPoint(10, 0), CPoint(10, 10)), 0.7071067811865476, 1e-12);
  EXPECT_NEAR(GetAngleCosine(CPoint(0, 0), CPoint(10, 0), CPoint(-5, 0)), -1, 1e-12);

  EXPECT_EQ(RotatePointRadians(CPoint(10, 0), CPoint(0, 0), kGeomPi / 2), CPoint(0, 10));
  EXPECT_EQ(RotatePointRadians(CPoint(10, 0), CPoint(0, 0), kGeomPi / 4), CPoint(7, 7));
  EXPECT_EQ(RotatePointRadians(CPoint(-10, 0), CPoint(0, 0), kGeomPi / 4), CPoint(-7, -7));  // truncation

  // Tangent from (0,0) to the circle of radius 60 around (100,0): the touch
  // point lies at distance 80 from (0,0) and 60 from the centre.
  for (int side : {1, -1}) {
    const CPoint t = GetTangentPoint(CPoint(0, 0), CPoint(100, 0), 60, side);
    EXPECT_NEAR(GetPointDistance(CPoint(0, 0), t), 80, 2) << side;
    EXPECT_NEAR(GetPointDistance(CPoint(100, 0), t), 60, 2) << side;
    EXPECT_EQ(t.y > 0, side > 0);
  }
}

TEST(GeomDir, ListLengthAndBoxes) {
  CPointList one{CPoint(5, 5)};
  EXPECT_EQ(GetPointListLength(one), 0);
  EXPECT_TRUE(one.empty());
  CPointList path{CPoint(0, 0), CPoint(3, 4), CPoint(3, 14), CPoint(10, 21)};
  EXPECT_EQ(GetPointListLength(path), 5 + 10 + 9);
  EXPECT_TRUE(path.empty());
  EXPECT_EQ(path.capacity(), 0u);

  CBox b;
  SetBox(b, 1, 2, 3, 4);
  EXPECT_EQ(b, CBox(1, 2, 3, 4));
  GrowBox(b, 5);
  EXPECT_EQ(b, CBox(-4, -3, 8, 9));
  ExtendBox(b, CBox(0, -10, 20, 0));
  EXPECT_EQ(b, CBox(-4, -10, 20, 9));
}

}  // namespace
