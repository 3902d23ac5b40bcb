// Vertex-chain cleaning, orientation and the small chain predicates.
#include <gtest/gtest.h>

#include "Geometry/geomchain.h"
#include "Geometry/geomdir.h"
#include "geom_shapes.h"

using namespace geomtest;

namespace {

struct P2 { int x, y; };
CPoint Pt(P2 p) { return CPoint(p.x, p.y); }

CPolyVertex* At(CPolyLine& line, int index) {
  CPolyVertex* v = line.m_pFirst;
  while (index-- > 0) v = v->next;
  return v;
}

TEST(GeomChain, RemoveCollinearVertices) {
  auto plain = Path({CPoint(0, 0), CPoint(5, 0), CPoint(10, 0), CPoint(10, 7), CPoint(10, 20)}, 2);
  EXPECT_TRUE(RemoveCollinearVertices(plain->m_pFirst, false));
  EXPECT_EQ(plain->Points(), (CPointList{CPoint(0, 0), CPoint(10, 0), CPoint(10, 20)}));
  EXPECT_FALSE(RemoveCollinearVertices(nullptr, false));

  struct Case { bool protectMiddle, protectFirst; int side0, side1; bool keepSides; bool kept; } cases[] = {
      {false, false, 0, 0, false, false},
      {true, false, 0, 0, false, true},   // the middle is protected
      {false, true, 0, 0, false, true},   // the point before it is protected
      {false, false, 1, 0, true, true},   // exactly one positive side value
      {false, false, 1, 0, false, false}, // side changes ignored
      {false, false, 2, 3, true, false},  // both positive
      {false, false, -1, 0, true, false}, // neither positive
  };
  for (const Case& c : cases) {
    auto line = Path({CPoint(0, 0), CPoint(5, 5), CPoint(10, 10)}, 0);
    At(*line, 1)->SetProtected(c.protectMiddle);
    At(*line, 0)->SetProtected(c.protectFirst);
    At(*line, 0)->side = c.side0;
    At(*line, 1)->side = c.side1;
    RemoveCollinearVertices(line->m_pFirst, c.keepSides);
    EXPECT_EQ(line->VertexCount(), c.kept ? 3u : 2u)
        << c.protectMiddle << c.protectFirst << " " << c.side0 << "/" << c.side1 << " " << c.keepSides;
  }
}

TEST(GeomChain, RemovedVertexTakesItsSegmentWidthAlong) {
  auto line = Path({CPoint(0, 0), CPoint(5, 0), CPoint(10, 0)}, 2);
  line->SetSegmentWidth(At(*line, 1), 30);
  RemoveCollinearVertices(line->m_pFirst, false);
  ASSERT_EQ(line->VertexCount(), 2u);
  EXPECT_TRUE(line->m_mSegmentWidth.empty());
  EXPECT_EQ(line->m_pEndVertex, At(*line, 1));

  auto tail = Path({CPoint(0, 0), CPoint(5, 0), CPoint(5, 0)}, 2);
  RemoveNearDuplicateVertices(tail->m_pFirst, 1);
  ASSERT_EQ(tail->VertexCount(), 2u);
  EXPECT_EQ(tail->m_pEndVertex, At(*tail, 1));  // the end vertex follows the removal
}

TEST(GeomChain, RemoveNearDuplicates) {
  auto line = Path({CPoint(0, 0), CPoint(0, 0), CPoint(1, 0), CPoint(1, 1), CPoint(1, 1), CPoint(1, 1)}, 0);
  RemoveNearDuplicateVertices(line->m_pFirst, 1);  // only exact repeats
  EXPECT_EQ(line->Points(), (CPointList{CPoint(0, 0), CPoint(1, 0), CPoint(1, 1)}));
  auto wider = Path({CPoint(0, 0), CPoint(1, 1), CPoint(2, 0), CPoint(5, 0)}, 0);
  RemoveNearDuplicateVertices(wider->m_pFirst, 3);
  EXPECT_EQ(wider->Points(), (CPointList{CPoint(0, 0), CPoint(5, 0)}));
}

TEST(GeomChain, CleanVertexChain) {
  struct Case { std::vector<CPoint> in, out; const char* what; } cases[] = {
      {{CPoint(0, 0), CPoint(0, 50), CPoint(0, 100), CPoint(100, 100), CPoint(100, 0), CPoint(0, 0)},
       {CPoint(0, 0), CPoint(0, 100), CPoint(100, 100), CPoint(100, 0), CPoint(0, 0)}, "axis-collinear middle"},
      {{CPoint(0, 50), CPoint(0, 100), CPoint(100, 100), CPoint(100, 0), CPoint(0, 0), CPoint(0, 50)},
       {CPoint(0, 0), CPoint(0, 100), CPoint(100, 100), CPoint(100, 0), CPoint(0, 0)}, "straight closing corner"},
      {{CPoint(0, 0), CPoint(30, 30), CPoint(20, 20), CPoint(60, 0)},
       {CPoint(0, 0), CPoint(20, 20), CPoint(60, 0)}, "slanted spike"},
      {{CPoint(0, 0), CPoint(50, 0), CPoint(30, 0), CPoint(30, 40)},
       {CPoint(0, 0), CPoint(30, 0), CPoint(30, 40)}, "axis spike"},
      {{CPoint(0, 0), CPoint(1, 1), CPoint(40, 0)}, {CPoint(0, 0), CPoint(40, 0)}, "near duplicate"},
      {{CPoint(0, 0), CPoint(50, 0)}, {CPoint(0, 0), CPoint(50, 0)}, "open two-point run keeps its end"},
      {{CPoint(0, 0), CPoint(20, 0), CPoint(50, 0)}, {CPoint(0, 0), CPoint(50, 0)}, "open straight run"},
      {{CPoint(0, 0), CPoint(30, 10), CPoint(70, 50)}, {CPoint(0, 0), CPoint(30, 10), CPoint(70, 50)}, "real corner"},
      {{CPoint(5, 5)}, {CPoint(5, 5)}, "single vertex"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CPolyLine> line(new CPolyLine(new CPointList(c.in), 0));
    CleanVertexChain(line->m_pFirst);
    EXPECT_EQ(line->Points(), c.out) << c.what;
  }
  // A protected anchor is skipped; the vertex after an unprotected anchor
  // goes whatever its own flag.
  auto guarded = Path({CPoint(0, 0), CPoint(0, 50), CPoint(0, 100), CPoint(80, 100)}, 0);
  At(*guarded, 0)->SetProtected(true);
  At(*guarded, 1)->SetProtected(true);
  CleanVertexChain(guarded->m_pFirst);
  EXPECT_EQ(guarded->VertexCount(), 4u);
  auto unguarded = Path({CPoint(0, 0), CPoint(0, 50), CPoint(0, 100), CPoint(80, 100)}, 0);
  At(*unguarded, 1)->SetProtected(true);
  CleanVertexChain(unguarded->m_pFirst);
  EXPECT_EQ(unguarded->Points(), (CPointList{CPoint(0, 0), CPoint(0, 100), CPoint(80, 100)}));
}

TEST(GeomChain, VertexPointerLists) {
  std::vector<CPolyVertex*> list;
  for (CPoint p : {CPoint(0, 0), CPoint(5, 1), CPoint(10, 0), CPoint(10, 10), CPoint(10, 20)})
    list.push_back(new CPolyVertex(p, nullptr));
  EXPECT_TRUE(RemoveCollinearVertexPointers(list));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->Point(), CPoint(0, 0));
  EXPECT_EQ(list[1]->Point(), CPoint(10, 0));
  EXPECT_EQ(list[2]->Point(), CPoint(10, 20));
  for (CPolyVertex* v : list) delete v;
}

TEST(GeomChain, Predicates) {
  struct Near { P2 p, a, b; bool near; } nears[] = {
      {{1, 5}, {0, 0}, {0, 10}, true},     // vertical run within 1
      {{1, 11}, {0, 0}, {0, 10}, false},
      {{5, -1}, {0, 0}, {10, 0}, true},
      {{5, 5}, {0, 0}, {10, 10}, true},
      {{5, 7}, {0, 0}, {10, 10}, true},    // 1.41 rounds to 1
      {{5, 8}, {0, 0}, {10, 10}, false},   // 2.12 rounds to 2
      {{3, 0}, {0, 0}, {10, 10}, false},
  };
  for (const Near& n : nears) EXPECT_EQ(IsPointNearSegment(Pt(n.p), Pt(n.a), Pt(n.b)), n.near) << n.p.x << "," << n.p.y;

  struct Oct { P2 b; bool octilinear; } octs[] = {
      {{100, 98}, true}, {{100, 2}, true}, {{100, 97}, false}, {{2, 100}, true},
      {{3, 100}, false}, {{-100, -103}, false}, {{-100, 102}, true}, {{0, 0}, true},
  };
  for (const Oct& o : octs) EXPECT_EQ(IsNearOctilinear(CPoint(0, 0), Pt(o.b)), o.octilinear) << o.b.x << "," << o.b.y;

  auto square = Path({CPoint(0, 0), CPoint(0, 10), CPoint(10, 10)}, 0);
  EXPECT_TRUE(IsPerpendicularAtVertices(At(*square, 0), At(*square, 1)));
  EXPECT_FALSE(IsPerpendicularAtVertices(At(*square, 0), At(*square, 2)));  // no next vertex
}

TEST(GeomChain, Orientation) {
  struct Case { std::vector<CPoint> ring; int orientation; } cases[] = {
      {{CPoint(0, 0), CPoint(100, 0), CPoint(100, 100), CPoint(0, 100), CPoint(0, 0)}, -1},
      {{CPoint(0, 0), CPoint(0, 100), CPoint(100, 100), CPoint(100, 0), CPoint(0, 0)}, 1},
      {{CPoint(100, 0), CPoint(0, 0), CPoint(50, 80), CPoint(100, 0)}, 1},
      {{CPoint(0, 0), CPoint(100, 0), CPoint(50, 80), CPoint(0, 0)}, -1},
      {{CPoint(0, 100), CPoint(0, 0), CPoint(80, 50), CPoint(0, 100)}, -1},  // first edge mostly vertical, downward
      {{CPoint(0, 0), CPoint(0, 100), CPoint(80, 50), CPoint(0, 0)}, 1},
      {{CPoint(5, 5)}, 0},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CPolyLine> ring(new CPolyLine(new CPointList(c.ring), 0));
    EXPECT_EQ(ring->m_pFirst->GetOrientation(), c.orientation) << c.ring[1].x << "," << c.ring[1].y;
  }
}

}  // namespace
