// Segment, line and box intersection.
#include <gtest/gtest.h>

#include "Geometry/geomsegment.h"

namespace {

struct P2 { int x, y; };
CPoint Pt(P2 p) { return CPoint(p.x, p.y); }

struct SegPair { P2 a, b, c, d; bool meet; int dist; };

TEST(GeomSegment, IntersectionAndDistance) {
  const SegPair cases[] = {
      {{0, 0}, {10, 0}, {10, 0}, {10, 10}, true, -1},   // shared end point
      {{0, 0}, {10, 0}, {5, 0}, {20, 0}, true, -1},     // collinear overlap
      {{0, 0}, {10, 0}, {11, 0}, {20, 0}, false, 1},    // collinear, apart
      {{0, 0}, {10, 0}, {0, 1}, {10, 1}, false, 1},     // parallel
      {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true, -1},   // crossing
      {{0, 0}, {10, 0}, {5, 0}, {5, 10}, true, -1},     // end on the other segment
      {{0, 0}, {10, 0}, {0, 10}, {10, 10}, false, 10},
      {{0, 0}, {10, 0}, {20, 5}, {30, 5}, false, 11},   // end to end
      {{0, 0}, {10, 0}, {5, 3}, {8, 20}, false, 3},     // nearest is c to a-b
      {{0, 0}, {0, 0}, {3, 4}, {3, 4}, false, 5},       // two zero-length segments
      {{0, 0}, {0, 0}, {-5, 2}, {5, 2}, false, 2},      // point against a segment
      {{2, 2}, {2, 2}, {0, 0}, {4, 4}, true, -1},       // point on a segment
  };
  for (const SegPair& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << "-" << c.b.x << "," << c.b.y << " / " << c.c.x
                                    << "," << c.c.y << "-" << c.d.x << "," << c.d.y);
    EXPECT_EQ(SegmentsIntersect(Pt(c.a), Pt(c.b), Pt(c.c), Pt(c.d)), c.meet);
    EXPECT_EQ(SegmentsIntersect(Pt(c.c), Pt(c.d), Pt(c.a), Pt(c.b)), c.meet);
    EXPECT_EQ(GetSegmentDistance(Pt(c.a), Pt(c.b), Pt(c.c), Pt(c.d)), c.dist);
  }
}

TEST(GeomSegment, IntersectLinesAndSnapping) {
  CPoint out(9, 9);
  EXPECT_FALSE(IntersectLines(2, 1, 2, 5, out));
  EXPECT_EQ(out, CPoint(0, 0));
  EXPECT_FALSE(IntersectLines(kVerticalSlope, 1, kVerticalSlope, 5, out));
  EXPECT_TRUE(IntersectLines(kVerticalSlope, 5, 0, 7, out));
  EXPECT_EQ(out, CPoint(5, 7));
  EXPECT_TRUE(IntersectLines(0, 7, kVerticalSlope, 5, out));
  EXPECT_EQ(out, CPoint(5, 7));
  // y = x + 1 and y = -x meet at (-0.5, 0.5): rounding gives (-1, 1), off the
  // first line's lattice; x moves toward -0.5.
  EXPECT_TRUE(IntersectLines(1, 1, -1, 0, out));
  EXPECT_EQ(out, CPoint(0, 1));
  EXPECT_EQ(out.y, out.x + 1);
  // A horizontal line is never snapped: y = 0.5x and y = 3 meet at (6, 3).
  EXPECT_TRUE(IntersectLines(0.5, 0, 0, 3, out));
  EXPECT_EQ(out, CPoint(6, 3));
  // y = x and y = -2x + 1 meet at (1/3, 1/3): (0, 0) is on y = x already.
  EXPECT_TRUE(IntersectLines(1, 0, -2, 1, out));
  EXPECT_EQ(out, CPoint(0, 0));
}

TEST(GeomSegment, SegmentsIntersection) {
  CPoint out;
  // A shared end point comes back as it is, even for parallel segments.
  EXPECT_TRUE(GetSegmentsIntersection(CPoint(0, 0), CPoint(10, 0), CPoint(10, 0), CPoint(20, 0), out));
  EXPECT_EQ(out, CPoint(10, 0));
  EXPECT_TRUE(GetSegmentsIntersection(CPoint(3, 3), CPoint(9, 9), CPoint(0, 5), CPoint(3, 3), out));
  EXPECT_EQ(out, CPoint(3, 3));
  EXPECT_TRUE(GetSegmentsIntersection(CPoint(0, 0), CPoint(10, 10), CPoint(0, 10), CPoint(10, 0), out));
  EXPECT_EQ(out, CPoint(5, 5));
  EXPECT_TRUE(GetSegmentsIntersection(CPoint(4, -3), CPoint(4, 3), CPoint(0, 1), CPoint(10, 1), out));
  EXPECT_EQ(out, CPoint(4, 1));
  // The lines meet outside the segments.
  EXPECT_TRUE(GetSegmentsIntersection(CPoint(0, 0), CPoint(1, 0), CPoint(5, -1), CPoint(5, -2), out));
  EXPECT_EQ(out, CPoint(5, 0));
  EXPECT_FALSE(GetSegmentsIntersection(CPoint(0, 0), CPoint(10, 0), CPoint(0, 5), CPoint(10, 5), out));
}

TEST(GeomSegment, ParallelCollinearOverlapAlong) {
  struct Case { P2 a, b, c, d; bool parallel, collinear, overlap, along; } cases[] = {
      {{3, 0}, {3, 10}, {3, 20}, {3, 30}, true, true, false, true},
      {{3, 0}, {3, 10}, {4, 20}, {4, 30}, true, false, false, true},   // within one unit
      {{3, 0}, {3, 10}, {5, 20}, {5, 30}, true, false, false, false},
      {{0, 0}, {10, 0}, {10, 0}, {20, 0}, true, true, false, true},    // only an end point shared
      {{0, 0}, {10, 0}, {5, 0}, {20, 0}, true, true, true, true},
      {{0, 0}, {10, 10}, {5, 5}, {20, 20}, true, true, true, true},
      {{0, 0}, {10, 10}, {0, 1}, {10, 11}, true, false, true, false},   // 0.707 apart: on each other
      {{0, 0}, {10, 10}, {0, 2}, {10, 12}, true, false, false, false},
      {{0, 0}, {10, 0}, {0, 0}, {0, 10}, false, false, false, false},
      {{0, 0}, {10, 5}, {20, 10}, {40, 20}, true, true, false, true},
      {{0, 0}, {100, 50}, {0, 1}, {100, 52}, false, false, false, true},  // within one unit
      {{0, 0}, {100, 50}, {0, 3}, {100, 54}, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a.x << "," << c.a.y << "-" << c.b.x << "," << c.b.y << " / " << c.c.x
                                    << "," << c.c.y << "-" << c.d.x << "," << c.d.y);
    EXPECT_EQ(AreSegmentsParallel(Pt(c.a), Pt(c.b), Pt(c.c), Pt(c.d)), c.parallel);
    EXPECT_EQ(AreSegmentsCollinear(Pt(c.a), Pt(c.b), Pt(c.c), Pt(c.d)), c.collinear);
    EXPECT_EQ(SegmentsOverlapCollinear(Pt(c.a), Pt(c.b), Pt(c.c), Pt(c.d)), c.overlap);
    EXPECT_EQ(SegmentsLieAlong(Pt(c.a), Pt(c.b), Pt(c.c), Pt(c.d)), c.along);
  }
  // Running back along itself from a shared point (a spike) lies along; two
  // slanted segments that share an end point do not.
  EXPECT_TRUE(SegmentsLieAlong(CPoint(0, 0), CPoint(10, 10), CPoint(10, 10), CPoint(5, 5)));
  EXPECT_FALSE(SegmentsLieAlong(CPoint(0, 0), CPoint(30, 10), CPoint(30, 10), CPoint(60, 21)));
  // Large coordinates must not overflow the collinearity products.
  EXPECT_TRUE(AreSegmentsCollinear(CPoint(-2000000000, -2000000000), CPoint(2000000000, 2000000000),
                                   CPoint(0, 0), CPoint(1000000000, 1000000000)));
}

TEST(GeomSegment, ClipLineToBox) {
  const CBox box(0, 0, 10, 10);
  CPoint p, q;
  EXPECT_FALSE(ClipLineToBox(1, 0, box, p, q));  // through two corners: four hits
  ASSERT_TRUE(ClipLineToBox(0.5, 2, box, p, q));
  EXPECT_EQ(p, CPoint(0, 2));
  EXPECT_EQ(q, CPoint(10, 7));
  ASSERT_TRUE(ClipLineToBox(kVerticalSlope, 4, box, p, q));
  EXPECT_EQ(p, CPoint(4, 0));
  EXPECT_EQ(q, CPoint(4, 10));
  EXPECT_FALSE(ClipLineToBox(kVerticalSlope, 11, box, p, q));
  ASSERT_TRUE(ClipLineToBox(0, 3, box, p, q));
  EXPECT_EQ(p, CPoint(0, 3));
  EXPECT_EQ(q, CPoint(10, 3));
  EXPECT_FALSE(ClipLineToBox(2, 30, box, p, q));  // misses the box
  ASSERT_TRUE(ClipLineToBox(-2, 15, box, p, q));  // bottom and top edges
  EXPECT_EQ(p, CPoint(7, 0));
  EXPECT_EQ(q, CPoint(2, 10));
}

TEST(GeomSegment, BoxExitAndBoxTests) {
  const CBox box(0, 0, 10, 10);
  struct Exit { P2 a, b, out; } exits[] = {
      {{5, 5}, {6, 4}, {10, 0}}, {{5, 5}, {6, 2}, {6, 0}}, {{5, 5}, {5, 9}, {5, 10}},
      {{5, 5}, {5, 1}, {5, 0}},  {{5, 5}, {1, 5}, {0, 5}}, {{5, 5}, {4, 6}, {0, 10}},
      {{2, 5}, {3, 6}, {7, 10}},
  };
  for (const Exit& e : exits) EXPECT_EQ(GetBoxExitPoint(Pt(e.a), Pt(e.b), box), Pt(e.out)) << e.b.x << "," << e.b.y;

  struct Seg { P2 a, b; bool segment, line; } segs[] = {
      {{-5, 5}, {15, 5}, true, true},
      {{-5, 8}, {8, -5}, true, true},
      {{-5, 4}, {4, -5}, false, false},   // passes beside the corner (0,0)
      {{-5, 5}, {5, -5}, true, true},     // through the corner (0,0)
      {{20, 20}, {30, 30}, false, true},  // the line passes through the box
      {{20, 0}, {20, 10}, false, false},
      {{5, 5}, {50, 60}, true, true},
      {{11, 5}, {15, 5}, false, true},
  };
  for (const Seg& s : segs) {
    EXPECT_EQ(SegmentIntersectsBox(Pt(s.a), Pt(s.b), box), s.segment) << s.a.x << "," << s.a.y;
    EXPECT_EQ(LineIntersectsBox(Pt(s.a), Pt(s.b), box), s.line) << s.a.x << "," << s.a.y;
  }

  struct Near { P2 p; int d; bool near; } nears[] = {
      {{5, 5}, 0, true},  {{13, 5}, 3, false}, {{13, 5}, 4, true},
      {{13, 14}, 5, false}, {{13, 14}, 6, true}, {{-2, -2}, 3, true},
  };
  for (const Near& n : nears) EXPECT_EQ(IsPointNearBox(Pt(n.p), box, n.d), n.near) << n.p.x << "," << n.p.y << " " << n.d;
}

}  // namespace
