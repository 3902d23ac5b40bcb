// Point containment and shape overlap on vertex chains.
#include <gtest/gtest.h>

#include "Geometry/geomcontain.h"
#include "geom_shapes.h"

using namespace geomtest;

namespace {

struct P2 { int x, y; };
struct InCase { P2 p; bool in; };

void ExpectInside(const CPolygon& poly, std::initializer_list<InCase> cases, const char* name) {
  for (const InCase& c : cases)
    EXPECT_EQ(IsPointInsidePolygon(CPoint(c.p.x, c.p.y), poly.m_pFirst), c.in) << name << " " << c.p.x << "," << c.p.y;
}

TEST(GeomContain, PointInsidePolygon) {
  auto square = Square(0, 0, 10, 10);
  ExpectInside(*square,
               {{{5, 5}, true}, {{0, 5}, true}, {{5, 0}, true}, {{10, 10}, true}, {{0, 0}, true},
                {{-1, 0}, false}, {{11, 10}, false}, {{5, 11}, false}, {{11, 5}, false}, {{-1, 10}, false}},
               "square");

  // Slanted edge: the 0.708 tolerance.
  auto triangle = Polygon({CPoint(0, 0), CPoint(100, 0), CPoint(0, 100)});
  ExpectInside(*triangle, {{{50, 50}, true}, {{51, 50}, true}, {{52, 50}, false}, {{10, 10}, true}, {{60, 60}, false}},
               "triangle");

  // Rays through vertices.
  auto diamond = Polygon({CPoint(10, 0), CPoint(20, 10), CPoint(10, 20), CPoint(0, 10)});
  ExpectInside(*diamond, {{{5, 10}, true}, {{-5, 10}, false}, {{25, 10}, false}, {{10, 10}, true}, {{10, -1}, false}},
               "diamond");

  // A U shape: rays run along the notch's horizontal bottom edge.
  auto u = Polygon({CPoint(0, 0), CPoint(30, 0), CPoint(30, 30), CPoint(20, 30), CPoint(20, 10), CPoint(10, 10),
                    CPoint(10, 30), CPoint(0, 30)});
  ExpectInside(*u,
               {{{15, 20}, false}, {{5, 20}, true}, {{25, 20}, true}, {{15, 5}, true}, {{-5, 10}, false},
                {{5, 10}, true}, {{15, 10}, true}, {{25, 10}, true}, {{35, 10}, false}, {{15, 30}, false},
                {{5, 30}, true}, {{-5, 30}, false}, {{35, 30}, false}},
               "U");
}

TEST(GeomContain, AllVerticesOnOneLineUseTheBox) {
  auto flat = Polygon({CPoint(0, 5), CPoint(10, 5), CPoint(4, 5)});
  EXPECT_TRUE(IsPointInsidePolygon(CPoint(5, 5), flat->m_pFirst));
  EXPECT_TRUE(IsPointInsidePolygon(CPoint(10, 5), flat->m_pFirst));
  EXPECT_FALSE(IsPointInsidePolygon(CPoint(11, 5), flat->m_pFirst));
}

TEST(GeomContain, ChainAndSegmentTests) {
  auto square = Square(0, 0, 10, 10);
  EXPECT_TRUE(IsPointOnChain(CPoint(10, 4), square->m_pFirst));
  EXPECT_FALSE(IsPointOnChain(CPoint(5, 5), square->m_pFirst));
  EXPECT_TRUE(IsPointOnPolygonOutline(CPoint(0, 4), square->m_pFirst));
  auto path = Path({CPoint(0, 0), CPoint(10, 0), CPoint(10, 10)}, 4);
  EXPECT_TRUE(IsPointOnChain(CPoint(10, 5), path->m_pFirst));
  EXPECT_FALSE(IsPointOnPolygonOutline(CPoint(10, 5), path->m_pFirst));  // not a polygon
  EXPECT_TRUE(IsPointOnVertexSegment(CPoint(5, 0), path->m_pFirst));
  EXPECT_FALSE(IsPointOnVertexSegment(CPoint(10, 5), path->m_pFirst));
  EXPECT_FALSE(IsPointOnVertexSegment(CPoint(10, 10), path->GetLastVertex()));  // no next vertex
  // The edge test: a point with the x of exactly one end must be that end.
  EXPECT_TRUE(IsPointOnEdge(CPoint(0, 0), CPoint(0, 0), CPoint(10, 10)));
  EXPECT_FALSE(IsPointOnEdge(CPoint(0, 1), CPoint(0, 0), CPoint(10, 10)));
  EXPECT_TRUE(IsPointOnEdge(CPoint(3, 7), CPoint(3, 10), CPoint(3, 0)));
}

TEST(GeomContain, PointInShapeByType) {
  auto open = Path({CPoint(0, 0), CPoint(1000, 0)}, 100);
  EXPECT_TRUE(PointInShape(CPoint(500, 99), open->m_pFirst));
  EXPECT_FALSE(PointInShape(CPoint(500, 100), open->m_pFirst));
  EXPECT_TRUE(PointInShape(CPoint(1050, 0), open->m_pFirst));  // round end

  auto closed = Path({CPoint(0, 0), CPoint(10, 0), CPoint(10, 10), CPoint(0, 10), CPoint(0, 0)}, 0);
  EXPECT_TRUE(PointInShape(CPoint(5, 5), closed->m_pFirst));
  EXPECT_FALSE(PointInShape(CPoint(15, 5), closed->m_pFirst));

  auto circle = Circle(0, 0, 10, 0);
  EXPECT_TRUE(PointInShape(CPoint(6, 8), circle->m_pFirst));
  EXPECT_TRUE(PointInShape(CPoint(8, 7), circle->m_pFirst));  // 10.6 floors to 10
  EXPECT_FALSE(PointInShape(CPoint(9, 7), circle->m_pFirst));

  auto rect = Rect(0, 0, 10, 10, 4);  // box grows by the half width 2
  EXPECT_TRUE(PointInShape(CPoint(12, 5), rect->m_pFirst));
  EXPECT_FALSE(PointInShape(CPoint(13, 5), rect->m_pFirst));

  auto arc = Arc(CPoint(0, 0), CPoint(-10, 0), CPoint(0, 10), 2);
  EXPECT_FALSE(PointInShape(CPoint(-10, 0), arc->m_pFirst));
}

TEST(GeomContain, Convexity) {
  EXPECT_TRUE(IsConvex(Square(0, 0, 10, 10)->m_pFirst));
  auto l = Polygon({CPoint(0, 0), CPoint(20, 0), CPoint(20, 10), CPoint(10, 10), CPoint(10, 20), CPoint(0, 20)});
  EXPECT_FALSE(IsConvex(l->m_pFirst));
  EXPECT_TRUE(IsConvex(Path({CPoint(0, 0), CPoint(5, 5)}, 1)->m_pFirst));
}

TEST(GeomContain, SegmentCrossesPolygon) {
  auto square = Square(0, 0, 10, 10);
  auto u = Polygon({CPoint(0, 0), CPoint(30, 0), CPoint(30, 30), CPoint(20, 30), CPoint(20, 10), CPoint(10, 10),
                    CPoint(10, 30), CPoint(0, 30)});
  struct Case { const CPolygon* poly; P2 a, b; bool crosses; } cases[] = {
      {square.get(), {0, 0}, {10, 0}, false},     // along an edge
      {square.get(), {-5, 0}, {15, 0}, false},    // along an edge, past both ends
      {square.get(), {-5, 5}, {15, 5}, true},
      {square.get(), {5, 5}, {50, 50}, true},     // starts inside
      {square.get(), {-5, -5}, {-1, 20}, false},
      {square.get(), {0, 0}, {10, 10}, true},     // diagonal between corners
      {u.get(), {-5, 20}, {35, 20}, true},        // leaves and re-enters
      {u.get(), {10, 30}, {20, 30}, false},       // across the notch's mouth
      {u.get(), {10, 25}, {20, 25}, false},       // wall to wall inside the notch
      {u.get(), {10, 20}, {20, 10}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SegmentCrossesPolygon(CPoint(c.a.x, c.a.y), CPoint(c.b.x, c.b.y), c.poly->m_pFirst), c.crosses)
        << c.a.x << "," << c.a.y << "-" << c.b.x << "," << c.b.y;
}

TEST(GeomContain, ShapeIntersectsBox) {
  auto square = Square(0, 0, 10, 10);
  auto bar = Polygon({CPoint(0, 4), CPoint(20, 4), CPoint(20, 6), CPoint(0, 6)});
  auto circle = Circle(0, 0, 10, 0);
  auto far = Circle(1000, 1000, 5, 0);
  struct Case { const CPrimitives* shape; CBox box; bool meets; } cases[] = {
      {square.get(), CBox(5, 5, 20, 20), true},
      {square.get(), CBox(2, 2, 3, 3), true},        // box inside the polygon
      {square.get(), CBox(-5, -5, 50, 50), true},    // polygon inside the box
      {square.get(), CBox(11, 0, 20, 10), false},
      {square.get(), CBox(10, 10, 20, 20), true},    // touching corner
      {bar.get(), CBox(5, 0, 10, 10), true},         // edges cross, no corner inside
      {circle.get(), CBox(5, 5, 20, 20), true},
      {circle.get(), CBox(9, -2, 20, 2), true},
      {circle.get(), CBox(8, 8, 20, 20), false},
      {circle.get(), CBox(-20, -20, 20, 20), true},  // centre in the box
      // The radius vertex of a circle is not a point: no segment from the
      // centre to (5, -1) may be tested against the box.
      {far.get(), CBox(500, 0, 510, 10), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShapeIntersectsBox(c.shape->m_pFirst, c.box), c.meets)
        << c.box.x1 << "," << c.box.y1 << "," << c.box.x2 << "," << c.box.y2;
}

TEST(GeomContain, ShapesOverlap) {
  auto big = Square(0, 0, 100, 100, 0);
  auto bigFilled = Square(0, 0, 100, 100, -1);
  auto small = Square(40, 40, 60, 60, 0);
  auto crossing = Square(90, 40, 150, 60, 0);
  auto apart = Square(200, 200, 300, 300, -1);
  EXPECT_FALSE(ShapesOverlap(big->m_pFirst, small->m_pFirst));
  EXPECT_FALSE(ShapesOverlap(small->m_pFirst, big->m_pFirst));
  EXPECT_TRUE(ShapesOverlap(bigFilled->m_pFirst, small->m_pFirst));
  EXPECT_TRUE(ShapesOverlap(small->m_pFirst, bigFilled->m_pFirst));
  EXPECT_TRUE(ShapesOverlap(big->m_pFirst, crossing->m_pFirst));
  EXPECT_FALSE(ShapesOverlap(bigFilled->m_pFirst, apart->m_pFirst));
}

}  // namespace
