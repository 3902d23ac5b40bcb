// Clearance gaps between circles, rectangles, paths and polygons.
#include <gtest/gtest.h>

#include <climits>

#include "Geometry/geomgap.h"
#include "geom_shapes.h"

using namespace geomtest;

namespace {

struct P2 { int x, y; };
CPoint Pt(P2 p) { return CPoint(p.x, p.y); }

TEST(GeomGap, PointRectDistances) {
  auto r = Rect(0, 0, 10, 20, 0);
  struct Case { P2 p; int near, far; } cases[] = {
      {{3, 5}, 3, 15},     // inside: nearest edge and farthest edge
      {{5, 10}, 5, 10},
      {{-4, 10}, 4, 14},   // beside the left edge
      {{14, 10}, 4, 14},
      {{5, 25}, 5, 25},    // above
      {{5, -3}, 3, 23},    // below
      {{-3, -4}, 5, 27},   // diagonal to the corner (0,0); far corner (10,20)
      {{13, 24}, 5, 27},
      {{0, 10}, 0, 10},    // on the left edge
      {{-5, 20}, 5, 15},   // on the line of the top edge
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetPointRectDistance(Pt(c.p), r->m_pFirst), c.near) << c.p.x << "," << c.p.y;
    EXPECT_EQ(GetPointRectFarDistance(Pt(c.p), r->m_pFirst), c.far) << c.p.x << "," << c.p.y;
  }
}

TEST(GeomGap, PointElementDistances) {
  auto path = Path({CPoint(0, 0), CPoint(100, 0), CPoint(100, 100)}, 10);
  CPolyVertex* second = path->m_pFirst->next;
  EXPECT_EQ(GetPointElementDistance(CPoint(50, 7), path->m_pFirst), 7);
  EXPECT_EQ(GetPointElementDistance(CPoint(50, 7), second), 50);        // only the vertex's own segment
  EXPECT_EQ(GetPointElementDistance(CPoint(100, 110), path->GetLastVertex()), 10);  // end vertex: its point
  EXPECT_EQ(GetPointElementFarDistance(CPoint(30, 0), path->m_pFirst), 70);
  EXPECT_EQ(GetPointElementFarDistance(CPoint(100, 30), second), 70);

  auto square = Square(0, 0, 10, 10);
  EXPECT_EQ(GetPointElementDistance(CPoint(3, 5), square->m_pFirst), 3);
  EXPECT_EQ(GetPointElementDistance(CPoint(20, 5), square->m_pFirst), 10);
  EXPECT_EQ(GetPointElementFarDistance(CPoint(20, 5), square->m_pFirst), 20);  // to (0,0) or (0,10)

  auto circle = Circle(0, 0, 50, 10);
  EXPECT_EQ(GetPointElementGap(CPoint(100, 0), circle->m_pFirst), 45);
  EXPECT_EQ(GetPointElementGap(CPoint(10, 0), circle->m_pFirst), 35);
  auto disc = Circle(0, 0, 50, -1);
  EXPECT_EQ(GetPointElementGap(CPoint(10, 0), disc->m_pFirst), 0);
  EXPECT_EQ(GetPointElementGap(CPoint(80, 0), disc->m_pFirst), 30);
  auto rect = Rect(0, 0, 10, 10, 0);
  EXPECT_EQ(GetPointElementGap(CPoint(13, 14), rect->m_pFirst), 5);
}

TEST(GeomGap, PolygonSegmentDistance) {
  auto square = Square(0, 0, 10, 10);
  EXPECT_EQ(GetPolygonSegmentDistance(square->m_pFirst, CPoint(15, 0), CPoint(15, 10)), 5);
  EXPECT_EQ(GetPolygonSegmentDistance(square->m_pFirst, CPoint(5, 5), CPoint(15, 5)), -1);
  EXPECT_EQ(GetPolygonSegmentDistance(square->m_pFirst, CPoint(13, 14), CPoint(13, 14)), 5);  // a point
  // The search starts from the design extent.
  const int32_t saved = DesignExtent;
  DesignExtent = 3;
  EXPECT_EQ(GetPolygonSegmentDistance(square->m_pFirst, CPoint(15, 0), CPoint(15, 10)), 3);
  DesignExtent = saved;
  EXPECT_EQ(DesignExtent, INT32_MAX);
}

TEST(GeomGap, CircleCircle) {
  struct Case { P2 c1; int r1, w1; P2 c2; int r2, w2; int gap; } cases[] = {
      {{0, 0}, 10, -1, {25, 0}, 10, -1, 5},
      {{0, 0}, 10, -1, {21, 0}, 10, -1, 1},
      {{0, 0}, 10, -1, {20, 0}, 10, -1, -1},   // touching
      {{0, 0}, 10, 4, {25, 0}, 10, 6, 0},      // 5 - 2 - 3
      {{0, 0}, 10, 4, {24, 0}, 10, 6, -1},
      {{0, 0}, 100, 10, {0, 0}, 20, -1, 75},   // ring around a disc
      {{0, 0}, 100, -1, {0, 0}, 20, -1, -1},   // filled outer circle
      {{0, 0}, 100, 10, {30, 0}, 20, -1, 45},
      {{30, 0}, 20, -1, {0, 0}, 100, 10, 45},  // either order
      {{0, 0}, 100, 10, {70, 0}, 20, -1, 5},   // 95 - 90
      {{0, 0}, 100, 10, {80, 0}, 20, -1, -1},  // inner circle reaches the ring
  };
  for (const Case& c : cases) {
    auto a = Circle(c.c1.x, c.c1.y, c.r1, c.w1);
    auto b = Circle(c.c2.x, c.c2.y, c.r2, c.w2);
    EXPECT_EQ(CircleCircleGap(a->m_pFirst, b->m_pFirst), c.gap) << c.c2.x << " r" << c.r1 << "/" << c.r2;
  }
}

TEST(GeomGap, CircleAgainstRectPathPolygon) {
  auto disc = Circle(0, 0, 10, -1);
  auto ring = Circle(0, 0, 100, 10);
  auto small = Circle(50, 50, 5, 0);
  auto apart = Rect(15, -5, 30, 5, 0);
  auto reached = Rect(5, -5, 30, 5, 0);
  auto inner = Rect(-10, -10, 10, 10, 0);
  auto filledRect = Rect(0, 0, 100, 100, -1);
  auto openRect = Rect(0, 0, 100, 100, 0);
  EXPECT_EQ(CircleRectGap(disc->m_pFirst, apart->m_pFirst), 5);
  EXPECT_EQ(CircleRectGap(disc->m_pFirst, reached->m_pFirst), -1);  // far side beyond the circle
  EXPECT_EQ(CircleRectGap(ring->m_pFirst, inner->m_pFirst), 85);    // in the ring's hole
  EXPECT_EQ(CircleRectGap(small->m_pFirst, filledRect->m_pFirst), -1);
  EXPECT_EQ(CircleRectGap(small->m_pFirst, openRect->m_pFirst), 45);

  auto path = Path({CPoint(20, -50), CPoint(20, 50)}, 4);
  EXPECT_EQ(CircleElementGap(disc->m_pFirst, path->m_pFirst), 8);
  auto wide = Path({CPoint(-50, 20), CPoint(50, 20)}, 100);
  EXPECT_EQ(CircleElementGap(disc->m_pFirst, wide->m_pFirst), -1);  // centre within the stroke
  auto filledPoly = Square(-100, -100, 100, 100, -1);
  auto openPoly = Square(-100, -100, 100, 100, 0);
  EXPECT_EQ(CircleElementGap(disc->m_pFirst, filledPoly->m_pFirst), -1);
  EXPECT_EQ(CircleElementGap(disc->m_pFirst, openPoly->m_pFirst), 90);
  auto ringAround = Circle(0, 0, 300, 20);
  EXPECT_EQ(CircleElementGap(ringAround->m_pFirst, openPoly->m_pFirst), 300 - 10 - 0 - 141);
}

TEST(GeomGap, RectRect) {
  struct Case { int a[5]; int b[5]; int gap; } cases[] = {
      {{0, 0, 10, 10, 0}, {20, 0, 30, 10, 0}, 10},
      {{0, 0, 10, 10, 4}, {20, 0, 30, 10, 4}, 6},
      {{0, 0, 10, 10, 0}, {-30, 0, -20, 10, 0}, 20},
      {{0, 0, 10, 10, 0}, {0, 25, 10, 30, 0}, 15},
      {{0, 0, 10, 10, 0}, {0, -30, 10, -12, 0}, 12},
      {{0, 0, 10, 10, 0}, {5, 5, 15, 15, 0}, -1},    // some corners in, some out
      {{0, 0, 10, 10, 2}, {2, 2, 4, 4, 0}, 1},       // inside, outline rectangle
      {{0, 0, 10, 10, -1}, {2, 2, 4, 4, 0}, -1},     // inside a filled rectangle
      {{2, 2, 4, 4, 0}, {0, 0, 10, 10, 0}, 2},       // the second contains the first
      {{2, 2, 4, 4, 0}, {0, 0, 10, 10, -1}, -1},
  };
  for (const Case& c : cases) {
    auto a = Rect(c.a[0], c.a[1], c.a[2], c.a[3], c.a[4]);
    auto b = Rect(c.b[0], c.b[1], c.b[2], c.b[3], c.b[4]);
    EXPECT_EQ(RectRectGap(a->m_pFirst, b->m_pFirst), c.gap) << c.b[0] << "," << c.b[1] << "," << c.b[2] << "," << c.b[3];
  }
}

TEST(GeomGap, RectPolygonAndRectPath) {
  auto r = Rect(0, 0, 10, 10, 0);
  auto triangle = Polygon({CPoint(20, 0), CPoint(30, 0), CPoint(20, 10)});
  EXPECT_EQ(RectPolygonGap(r->m_pFirst, triangle->m_pFirst), 10);
  auto bigRect = Rect(0, 0, 100, 100, 2);
  auto innerTri = Polygon({CPoint(20, 20), CPoint(30, 20), CPoint(20, 30)});
  EXPECT_EQ(RectPolygonGap(bigRect->m_pFirst, innerTri->m_pFirst), 19);
  auto filledBig = Rect(0, 0, 100, 100, -1);
  EXPECT_EQ(RectPolygonGap(filledBig->m_pFirst, innerTri->m_pFirst), -1);
  auto around = Square(-50, -50, 150, 150, 0);
  EXPECT_EQ(RectPolygonGap(r->m_pFirst, around->m_pFirst), 50);
  auto aroundFilled = Square(-50, -50, 150, 150, -1);
  EXPECT_EQ(RectPolygonGap(r->m_pFirst, aroundFilled->m_pFirst), -1);
  auto crossing = Square(5, 5, 20, 20, 0);
  EXPECT_EQ(RectPolygonGap(r->m_pFirst, crossing->m_pFirst), -1);

  struct PathCase { int rect[5]; P2 a, b; int w, gap; } paths[] = {
      {{0, 0, 10, 10, 0}, {20, -5}, {20, 15}, 4, 8},
      {{0, 0, 10, 10, 0}, {-5, 5}, {15, 5}, 2, -1},     // crosses the rectangle
      {{0, 0, 100, 100, 0}, {10, 50}, {90, 50}, 4, 8},  // inside an outline rectangle
      {{0, 0, 100, 100, -1}, {10, 50}, {90, 50}, 4, -1},
      {{0, 0, 10, 10, 0}, {5, 5}, {30, 5}, 2, -1},      // one end inside
      {{0, 0, 10, 10, 0}, {12, -10}, {30, 8}, 0, 8},    // corner (10,0) to the foot (16,-6)
  };
  for (const PathCase& c : paths) {
    auto rect = Rect(c.rect[0], c.rect[1], c.rect[2], c.rect[3], c.rect[4]);
    auto path = Path({Pt(c.a), Pt(c.b)}, c.w);
    EXPECT_EQ(RectPathGap(rect->m_pFirst, path->m_pFirst), c.gap) << c.a.x << "," << c.a.y << "-" << c.b.x << "," << c.b.y;
  }
}

TEST(GeomGap, PolygonsAndPaths) {
  // An L and a square in its notch: boxes overlap, neither contains the other.
  auto l = Polygon({CPoint(0, 0), CPoint(100, 0), CPoint(100, 40), CPoint(40, 40), CPoint(40, 100), CPoint(0, 100)}, 4);
  auto notch = Square(60, 60, 90, 90, 6);
  EXPECT_EQ(PolygonPolygonGap(l->m_pFirst, notch->m_pFirst), 15);
  auto touching = Square(40, 40, 90, 90, 0);  // shares outline with the L
  EXPECT_EQ(PolygonPolygonGap(l->m_pFirst, touching->m_pFirst), -1);
  auto far = Square(200, 0, 300, 100, 6);
  EXPECT_EQ(PolygonPolygonGap(l->m_pFirst, far->m_pFirst), 100 - 2 - 3);
  auto big = Square(-100, -100, 300, 300, 2);
  EXPECT_EQ(PolygonPolygonGap(big->m_pFirst, l->m_pFirst), 100 - 1 - 2);
  auto bigFilled = Square(-100, -100, 300, 300, -1);
  EXPECT_EQ(PolygonPolygonGap(bigFilled->m_pFirst, l->m_pFirst), -1);
  EXPECT_EQ(PolygonPolygonGap(l->m_pFirst, bigFilled->m_pFirst), -1);

  auto path = Path({CPoint(60, 60), CPoint(90, 60)}, 6);
  EXPECT_EQ(PolygonPathGap(l->m_pFirst, path->m_pFirst), 15);
  auto cut = Path({CPoint(50, 20), CPoint(150, 20)}, 2);  // one end inside
  EXPECT_EQ(PolygonPathGap(l->m_pFirst, cut->m_pFirst), -1);
  auto filledSquare = Square(0, 0, 100, 100, -1);
  auto inside = Path({CPoint(20, 20), CPoint(30, 30)}, 2);
  EXPECT_EQ(PolygonPathGap(filledSquare->m_pFirst, inside->m_pFirst), -1);
  auto openSquare = Square(0, 0, 100, 100, 0);
  EXPECT_EQ(PolygonPathGap(openSquare->m_pFirst, inside->m_pFirst), 19);

  struct Pair { P2 a, b; int w1; P2 c, d; int w2, gap; } pairs[] = {
      {{0, 0}, {10, 0}, 2, {10, 0}, {20, 5}, 2, -1},          // touching end points
      {{0, 0}, {10, 10}, 0, {1, 0}, {11, 10}, 0, -1},         // 0.7 apart: rounds to 0
      {{0, 0}, {100, 0}, 4, {0, 10}, {100, 10}, 6, 5},
      {{0, 0}, {100, 0}, 4, {0, 5}, {100, 5}, 6, 0},    // edges just meet: 0 is a gap
      {{0, 0}, {100, 0}, 4, {0, 4}, {100, 4}, 6, -1},
      {{0, 0}, {100, 0}, 0, {0, 1}, {100, 1}, 0, 1},
  };
  for (const Pair& p : pairs) {
    auto s1 = Path({Pt(p.a), Pt(p.b)}, p.w1);
    auto s2 = Path({Pt(p.c), Pt(p.d)}, p.w2);
    EXPECT_EQ(PathPathGap(s1->m_pFirst, s2->m_pFirst), p.gap) << p.c.x << "," << p.c.y;
  }
}

}  // namespace
