// Points, boxes and the point distance, projection and placement rules.
#include <gtest/gtest.h>

#include <cstring>

#include "Geometry/geompoint.h"

namespace {

struct P2 { int x, y; };
CPoint Pt(P2 p) { return CPoint(p.x, p.y); }

TEST(GeomPoint, PackedWordHasXLowAndYHigh) {
  const CPoint p(1, -1);
  EXPECT_EQ(p.Packed(), 0xFFFFFFFF00000001ull);
  EXPECT_EQ(CPoint::FromPacked(p.Packed()), p);
  uint64_t raw = 0;
  std::memcpy(&raw, &p, sizeof raw);  // memory order is x, then y
  EXPECT_EQ(raw, p.Packed());
  CPoint arr[3] = {CPoint(4, 5), CPoint(6, 7), CPoint(8, 9)};
  InitPointZero(arr, 3);
  for (const CPoint& q : arr) EXPECT_EQ(q, CPoint(0, 0));
}

TEST(GeomPoint, BoxTests) {
  const CBox box(0, 0, 10, 10);
  EXPECT_TRUE(IsPointInBox(CPoint(10, 5), box, true));
  EXPECT_FALSE(IsPointInBox(CPoint(10, 5), box, false));
  EXPECT_TRUE(IsPointInBox(CPoint(5, 5), box, false));
  EXPECT_FALSE(IsPointInBox(CPoint(11, 5), box, true));
  EXPECT_TRUE(BoxesOverlap(box, CBox(10, 10, 20, 20)));  // touching corners
  EXPECT_TRUE(BoxesOverlap(box, CBox(2, 2, 3, 3)));      // contained
  EXPECT_FALSE(BoxesOverlap(box, CBox(11, 0, 20, 10)));
  EXPECT_FALSE(BoxesOverlap(box, CBox(0, -5, 10, -1)));

  CBox out(1, 2, 3, 4);
  GetPointListBox(CPointList(), out);
  EXPECT_EQ(out, CBox(1, 2, 3, 4));  // an empty list leaves the box alone
  GetPointListBox(CPointList{CPoint(5, -2), CPoint(-3, 7), CPoint(0, 0)}, out);
  EXPECT_EQ(out, CBox(-3, -2, 5, 7));
}

TEST(GeomPoint, RoundingRules) {
  struct Case { int a, b, mean; } cases[] = {
      {1, 2, 2}, {-1, 0, -1}, {-3, -2, -3}, {0, 0, 0}, {4, 6, 5}, {-5, 4, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundedMean(c.a, c.b), c.mean) << c.a << "," << c.b;
  EXPECT_EQ(RoundToInt(2.5), 3);
  EXPECT_EQ(RoundToInt(-2.5), -3);
  EXPECT_EQ(RoundToInt(0.0), 0);
  EXPECT_EQ(TruncToInt(-2.9), -2);
}

TEST(GeomPoint, PointDistance) {
  struct Case { P2 a, b; int d; } cases[] = {
      {{0, 0}, {3, 4}, 5},   {{0, 0}, {1, 1}, 1},   {{0, 0}, {2, 2}, 2},
      {{0, 0}, {7, 7}, 9},   {{0, 0}, {1, 2}, 2},   {{5, 5}, {5, -5}, 10},
      {{-4, 0}, {6, 0}, 10}, {{3, 3}, {3, 3}, 0},   {{0, 0}, {-7, 7}, 9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetPointDistance(Pt(c.a), Pt(c.b)), c.d) << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
    EXPECT_EQ(GetPointDistance(Pt(c.b), Pt(c.a)), c.d);
  }
}

TEST(GeomPoint, PointSegmentDistance) {
  struct Case { P2 p, a, b; int d; } cases[] = {
      // slanted segment: the 0.708 threshold and rounding of the perpendicular
      {{1, 0}, {0, 0}, {10, 10}, 0},
      {{2, 0}, {0, 0}, {10, 10}, 1},
      {{3, 0}, {0, 0}, {10, 10}, 2},
      {{1, 2}, {0, 0}, {10, 10}, 0},
      {{20, 20}, {0, 0}, {10, 10}, 14},   // beyond the end
      {{-3, -4}, {0, 0}, {10, 10}, 5},    // before the start
      // axis-parallel segments
      {{5, 7}, {0, 0}, {10, 0}, 7},
      {{13, 4}, {0, 0}, {10, 0}, 5},
      {{-2, 5}, {0, 0}, {0, 10}, 2},
      {{0, 13}, {0, 0}, {0, 10}, 3},
      // zero-length segment
      {{3, 4}, {0, 0}, {0, 0}, 5},
      {{0, 4}, {0, 0}, {0, 0}, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetPointSegmentDistance(Pt(c.p), Pt(c.a), Pt(c.b)), c.d)
        << "p " << c.p.x << "," << c.p.y << " seg " << c.a.x << "," << c.a.y << "-" << c.b.x << "," << c.b.y;
}

TEST(GeomPoint, ProjectsOntoSegment) {
  struct Case { P2 p, a, b; bool on; } cases[] = {
      {{0, 5}, {0, 0}, {10, 0}, true},      // on the perpendicular through a
      {{10, -3}, {0, 0}, {10, 0}, true},    // on the perpendicular through b
      {{5, 9}, {0, 0}, {10, 0}, true},
      {{-1, 5}, {0, 0}, {10, 0}, false},
      {{11, 0}, {0, 0}, {10, 0}, false},
      {{10, -10}, {0, 0}, {10, 10}, true},  // perpendicular through a, slanted
      {{-1, -2}, {0, 0}, {10, 10}, false},
      {{30, 30}, {4, 4}, {4, 4}, true},     // coinciding ends
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProjectsOntoSegment(Pt(c.p), Pt(c.a), Pt(c.b)), c.on) << c.p.x << "," << c.p.y;
}

TEST(GeomPoint, LineDistanceFootAndFarDistance) {
  EXPECT_EQ(GetPointLineDistance(CPoint(0, 10), CPoint(0, 0), CPoint(10, 10)), 7);
  EXPECT_EQ(GetPointLineDistance(CPoint(20, 30), CPoint(0, 0), CPoint(10, 10)), 7);  // past the end
  EXPECT_EQ(GetPointLineDistance(CPoint(3, 4), CPoint(0, 0), CPoint(0, 0)), 5);

  CPoint f;
  ProjectPointOnLine(CPoint(0, 10), CPoint(0, 0), CPoint(10, 10), f);
  EXPECT_EQ(f, CPoint(5, 5));
  ProjectPointOnLine(CPoint(7, 9), CPoint(0, 2), CPoint(10, 2), f);
  EXPECT_EQ(f, CPoint(7, 2));
  ProjectPointOnLine(CPoint(7, 9), CPoint(3, 0), CPoint(3, 1), f);
  EXPECT_EQ(f, CPoint(3, 9));
  ProjectPointOnLine(CPoint(0, 5), CPoint(0, 0), CPoint(10, 5), f);  // foot (2, 1) exactly
  EXPECT_EQ(f, CPoint(2, 1));

  struct Case { P2 p, a, b; int foot, far; } cases[] = {
      {{5, 8}, {0, 0}, {0, 10}, 5, 9},        // beside a vertical segment: lower end is farther
      {{5, 2}, {0, 10}, {0, 0}, 5, 9},        // upper end farther
      {{0, -3}, {0, 0}, {0, 10}, 3, 13},      // below, and on the segment's own line
      {{0, 3}, {0, 0}, {0, 10}, 0, 7},        // on the segment: far end is still an end distance
      {{12, 1}, {0, 0}, {10, 0}, 2, 12},      // right of a horizontal segment
      {{-2, 0}, {10, 0}, {0, 0}, 2, 12},
      {{0, 10}, {0, 0}, {10, 10}, 7, 10},     // slanted: foot (5,5) inside
      {{20, 20}, {0, 0}, {10, 10}, 14, 28},   // slanted: foot outside the box
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetPointSegmentFootDistance(Pt(c.p), Pt(c.a), Pt(c.b)), c.foot) << c.p.x << "," << c.p.y;
    EXPECT_EQ(GetPointSegmentFarDistance(Pt(c.p), Pt(c.a), Pt(c.b)), c.far) << c.p.x << "," << c.p.y;
  }
}

TEST(GeomPoint, PointAlongAndOnSegment) {
  struct Case { P2 a, b; int d; P2 out; } cases[] = {
      {{0, 0}, {30, 40}, 10, {6, 8}},   {{0, 0}, {-30, -40}, 10, {-6, -8}},
      {{0, 0}, {0, -5}, 3, {0, -3}},    {{5, 5}, {5, 5}, 3, {5, 2}},  // toward itself: down
      {{0, 0}, {9, 0}, 4, {4, 0}},      {{0, 0}, {-9, 0}, 4, {-4, 0}},
      {{0, 0}, {0, 9}, 4, {0, 4}},      {{0, 0}, {10, 10}, 10, {7, 7}},
  };
  for (const Case& c : cases) {
    CPoint out;
    GetPointAlong(Pt(c.a), Pt(c.b), c.d, out);
    EXPECT_EQ(out, Pt(c.out)) << "toward " << c.b.x << "," << c.b.y;
  }
  struct OnCase { P2 p, a, b; bool on; } on[] = {
      {{5, 5}, {0, 0}, {10, 10}, true},  {{1, 0}, {0, 0}, {10, 10}, true},
      {{2, 0}, {0, 0}, {10, 10}, false}, {{0, 10}, {0, 0}, {0, 10}, true},
      {{0, 11}, {0, 0}, {0, 10}, false}, {{-1, 3}, {-5, 3}, {5, 3}, true},
      {{6, 3}, {-5, 3}, {5, 3}, false},  {{20, 20}, {0, 0}, {10, 10}, false},
  };
  for (const OnCase& c : on)
    EXPECT_EQ(IsPointOnSegment(Pt(c.p), Pt(c.a), Pt(c.b)), c.on) << c.p.x << "," << c.p.y;
}

TEST(GeomPoint, RotatePoint) {
  struct Case { P2 p; double angle; P2 o, out; } cases[] = {
      {{10, 0}, 90, {0, 0}, {0, 10}},       {{10, 0}, 45, {0, 0}, {7, 7}},
      {{-10, 0}, 45, {0, 0}, {-7, -7}},     {{1000, 0}, 10, {0, 0}, {985, 174}},
      {{1000, 0}, 30, {0, 0}, {866, 500}},  {{10, 0}, 180, {0, 0}, {-10, 0}},
      {{10, 0}, 270, {0, 0}, {0, -10}},     {{12, 5}, 90, {2, 5}, {2, 15}},
      {{10, 0}, -90, {0, 0}, {0, -10}},     {{10, 0}, 360, {0, 0}, {10, 0}},
      {{3, 4}, 0, {100, 100}, {3, 4}},
  };
  for (const Case& c : cases) {
    CPoint p = Pt(c.p);
    RotatePoint(p, c.angle, Pt(c.o));
    EXPECT_EQ(p, Pt(c.out)) << c.angle;
  }
}

TEST(GeomPoint, TransformPoint) {
  struct Case { P2 p, o; double angle; int side, mirror, order; P2 out; } cases[] = {
      {{10, 0}, {0, 0}, 90, 0, 1, 1, {0, -10}},
      {{10, 0}, {0, 0}, 90, 0, 1, 0, {0, 10}},
      {{10, 0}, {100, 50}, 90, 0, 1, 2, {100, 60}},
      {{10, 3}, {0, 0}, 0, 1, 0, 1, {-10, 3}},   // back side negates x
      {{10, 3}, {0, 0}, 0, 1, 2, 1, {10, 3}},    // side 1 with mirror 2 keeps x
      {{10, 3}, {0, 0}, 0, 0, 3, 1, {-10, -3}},
      {{10, 3}, {5, 5}, 0, 0, 0, 1, {15, 8}},
  };
  for (const Case& c : cases) {
    CPoint p = Pt(c.p);
    TransformPoint(p, Pt(c.o), c.angle, c.side, c.mirror, c.order);
    EXPECT_EQ(p, Pt(c.out)) << c.angle << " side " << c.side << " mirror " << c.mirror << " order " << c.order;
  }
}

}  // namespace
