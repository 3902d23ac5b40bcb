// Polygon union and difference through the edge overlay.
#include <gtest/gtest.h>

#include <algorithm>

#include "Geometry/geomcontain.h"
#include "Geometry/geomoverlay.h"
#include "geom_shapes.h"

using namespace geomtest;

namespace {

// A polygon that reports its destruction.
class TrackedPolygon : public CPolygon {
 public:
  TrackedPolygon(std::initializer_list<CPoint> pts, int32_t width, bool* gone)
      : CPolygon(new CPointList(pts), width), m_gone(gone) {}
  ~TrackedPolygon() override { *m_gone = true; }

 private:
  bool* m_gone;
};

bool SamePointSet(const CPointList& got, std::initializer_list<CPoint> want) {
  CPointList a(got);
  if (a.size() > 1 && a.front() == a.back()) a.pop_back();
  CPointList b(want);
  auto less = [](CPoint p, CPoint q) { return p.x != q.x ? p.x < q.x : p.y < q.y; };
  std::sort(a.begin(), a.end(), less);
  std::sort(b.begin(), b.end(), less);
  return a == b;
}

CBox BoxOf(const CPolygon* p) {
  CBox box;
  GetPointListBox(p->Points(), box);
  return box;
}

TEST(GeomOverlay, UnionOfOverlappingSquares) {
  auto a = Square(0, 0, 10, 10, 2);
  auto b = Square(5, 5, 15, 15, 2);
  a->SetLayer(1);
  MergeFailed = false;
  std::unique_ptr<CPolygon> u(a->MergeWith(b.get(), false));
  ASSERT_NE(u.get(), a.get());
  EXPECT_FALSE(MergeFailed);
  const CPointList pts = u->Points();
  EXPECT_EQ(pts.front(), pts.back());
  EXPECT_TRUE(SamePointSet(pts, {CPoint(0, 0), CPoint(10, 0), CPoint(10, 5), CPoint(15, 5), CPoint(15, 15),
                                 CPoint(5, 15), CPoint(5, 10), CPoint(0, 10)}))
      << pts.size();
  EXPECT_EQ(u->m_nWidth, 2);  // equal widths are kept
  EXPECT_EQ(u->m_nFirstLayer, 1);
  EXPECT_EQ(u->m_nLastLayer, 1);
  EXPECT_EQ(u->m_pFirst->GetOrientation(), -1);
  EXPECT_TRUE(IsPointInsidePolygon(CPoint(12, 12), u->m_pFirst));
  EXPECT_TRUE(IsPointInsidePolygon(CPoint(2, 2), u->m_pFirst));
  EXPECT_FALSE(IsPointInsidePolygon(CPoint(12, 2), u->m_pFirst));
}

TEST(GeomOverlay, UnionCases) {
  struct Case { int a[5], b[5]; CBox box; int width; const char* what; } cases[] = {
      {{0, 0, 10, 10, 0}, {10, 0, 20, 10, 0}, CBox(0, 0, 20, 10), 0, "shared edge"},
      {{0, 0, 10, 10, 0}, {20, 20, 50, 50, 0}, CBox(20, 20, 50, 50), 0, "disjoint: larger box"},
      {{0, 0, 10, 10, 0}, {20, 0, 30, 10, 0}, CBox(0, 0, 10, 10), 0, "disjoint tie: first traced"},
      {{0, 0, 10, 10, 3}, {2, 2, 5, 5, 4}, CBox(0, 0, 10, 10), 0, "contained: outer stays, widths differ"},
      {{0, 0, 30, 10, 0}, {10, -5, 20, 15, 0}, CBox(0, -5, 30, 15), 0, "cross"},
  };
  for (const Case& c : cases) {
    auto a = Square(c.a[0], c.a[1], c.a[2], c.a[3], c.a[4]);
    auto b = Square(c.b[0], c.b[1], c.b[2], c.b[3], c.b[4]);
    MergeFailed = false;
    std::unique_ptr<CPolygon> u(a->MergeWith(b.get(), false));
    EXPECT_FALSE(MergeFailed) << c.what;
    ASSERT_NE(u.get(), a.get()) << c.what;
    EXPECT_EQ(BoxOf(u.get()), c.box) << c.what;
    EXPECT_EQ(u->m_nWidth, c.width) << c.what;
  }
  auto shared = Square(0, 0, 10, 10);
  auto right = Square(10, 0, 20, 10);
  std::unique_ptr<CPolygon> u(shared->MergeWith(right.get(), false));
  EXPECT_TRUE(IsPointInsidePolygon(CPoint(15, 5), u->m_pFirst));
  EXPECT_TRUE(IsPointInsidePolygon(CPoint(5, 5), u->m_pFirst));
  EXPECT_FALSE(IsPointInsidePolygon(CPoint(25, 5), u->m_pFirst));
}

TEST(GeomOverlay, UnionWithItselfAndFailure) {
  auto a = Square(0, 0, 10, 10);
  EXPECT_EQ(a->MergeWith(a.get(), true), a.get());

  // Nothing to chain: the first polygon comes back unchanged and only the
  // second is destroyed.
  bool firstGone = false, secondGone = false;
  TrackedPolygon* first = new TrackedPolygon({CPoint(3, 3)}, 0, &firstGone);
  TrackedPolygon* second = new TrackedPolygon({CPoint(7, 7)}, 0, &secondGone);
  MergeFailed = false;
  EXPECT_EQ(first->MergeWith(second, true), first);
  EXPECT_TRUE(MergeFailed);
  EXPECT_TRUE(secondGone);
  EXPECT_FALSE(firstGone);
  EXPECT_EQ(first->Points(), (CPointList{CPoint(3, 3)}));
  delete first;
  MergeFailed = false;

  // A successful merge with the delete flag destroys both inputs.
  bool aGone = false, bGone = false;
  TrackedPolygon* pa = new TrackedPolygon({CPoint(0, 0), CPoint(10, 0), CPoint(10, 10), CPoint(0, 10)}, 0, &aGone);
  TrackedPolygon* pb = new TrackedPolygon({CPoint(5, 5), CPoint(15, 5), CPoint(15, 15), CPoint(5, 15)}, 0, &bGone);
  std::unique_ptr<CPolygon> u(pa->MergeWith(pb, true));
  EXPECT_TRUE(aGone);
  EXPECT_TRUE(bGone);
  EXPECT_EQ(BoxOf(u.get()), CBox(0, 0, 15, 15));
  EXPECT_FALSE(MergeFailed);
}

TEST(GeomOverlay, Difference) {
  auto a = Square(0, 0, 10, 10, 3);
  auto corner = Square(5, 5, 15, 15);
  std::unique_ptr<CPolygon> l(a->Subtract(corner.get()));
  ASSERT_NE(l.get(), a.get());
  EXPECT_TRUE(SamePointSet(l->Points(), {CPoint(0, 0), CPoint(10, 0), CPoint(10, 5), CPoint(5, 5), CPoint(5, 10),
                                         CPoint(0, 10)}));
  EXPECT_EQ(l->m_nWidth, 0);
  EXPECT_TRUE(IsPointInsidePolygon(CPoint(2, 2), l->m_pFirst));
  EXPECT_TRUE(IsPointInsidePolygon(CPoint(7, 2), l->m_pFirst));
  EXPECT_FALSE(IsPointInsidePolygon(CPoint(7, 7), l->m_pFirst));
  EXPECT_EQ(a->Points().size(), 5u);  // the operands stay as they were

  auto cover = Square(-5, -5, 20, 20);
  EXPECT_EQ(a->Subtract(cover.get()), a.get());
  EXPECT_EQ(a->Subtract(a.get()), a.get());

  auto hole = Square(3, 3, 7, 7);
  std::unique_ptr<CPolygon> outer(a->Subtract(hole.get()));
  ASSERT_NE(outer.get(), a.get());
  EXPECT_EQ(BoxOf(outer.get()), CBox(0, 0, 10, 10));
  const CPoint inside(1, 1), outside(50, 50);
  std::unique_ptr<CPolygon> kept(a->Subtract(hole.get(), &inside));
  EXPECT_EQ(BoxOf(kept.get()), CBox(0, 0, 10, 10));
  std::unique_ptr<CPolygon> inner(a->Subtract(hole.get(), &outside));
  ASSERT_NE(inner.get(), a.get());
  EXPECT_EQ(BoxOf(inner.get()), CBox(3, 3, 7, 7));
}

TEST(GeomOverlay, EdgeListRules) {
  OverlayEdgeList list;
  AddOverlayEdge(CPoint(0, 0), CPoint(0, 0), list, nullptr);
  EXPECT_TRUE(list.empty());  // zero-length pieces are not listed
  AddOverlayEdge(CPoint(0, 0), CPoint(10, 0), list, nullptr);
  AddOverlayEdge(CPoint(10, 0), CPoint(10, 10), list, nullptr);
  AddOverlayEdge(CPoint(0, 0), CPoint(10, 0), list, nullptr);  // a repeat
  ASSERT_EQ(list.size(), 3u);
  EXPECT_TRUE(list[0].unique);
  EXPECT_FALSE(list[2].unique);
  AddOverlayEdge(CPoint(10, 10), CPoint(10, 0), list, nullptr);  // the reverse replaces the earlier one
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1].from, CPoint(0, 0));
  EXPECT_EQ(list[2].from, CPoint(10, 10));
  EXPECT_TRUE(list[2].unique);

  CPointList pts{CPoint(5, 5), CPoint(1, 0), CPoint(0, 1), CPoint(-2, 0), CPoint(0, 0)};
  SortByManhattanDistance(CPoint(0, 0), pts);
  EXPECT_EQ(pts, (CPointList{CPoint(0, 0), CPoint(1, 0), CPoint(0, 1), CPoint(-2, 0), CPoint(5, 5)}));

  CPointList seq{CPoint(0, 0), CPoint(1, 1)};
  EXPECT_TRUE(AppendPointIfNew(CPoint(0, 0), seq));  // equal to the first point only
  EXPECT_FALSE(AppendPointIfNew(CPoint(1, 1), seq));
  EXPECT_EQ(seq.size(), 3u);
}

OverlayEdge Edge(CPoint a, CPoint b) {
  OverlayEdge e;
  e.from = a;
  e.to = b;
  return e;
}

TEST(GeomOverlay, TraceBridgesSmallGaps) {
  OverlayEdgeList list{Edge(CPoint(0, 0), CPoint(10, 0)), Edge(CPoint(12, 2), CPoint(10, 10)),
                       Edge(CPoint(10, 10), CPoint(0, 10)), Edge(CPoint(0, 10), CPoint(0, 1))};
  CPointList out;
  TraceContour(out, list);
  EXPECT_EQ(out, (CPointList{CPoint(0, 0), CPoint(10, 0), CPoint(10, 10), CPoint(0, 10), CPoint(0, 1), CPoint(0, 0)}));
  EXPECT_TRUE(list.empty());

  // Closing within one unit while other edges remain.
  OverlayEdgeList rest{Edge(CPoint(0, 0), CPoint(10, 0)), Edge(CPoint(10, 0), CPoint(10, 10)),
                       Edge(CPoint(10, 10), CPoint(1, 1)), Edge(CPoint(50, 50), CPoint(60, 60))};
  out.clear();
  TraceContour(out, rest);
  EXPECT_EQ(out, (CPointList{CPoint(0, 0), CPoint(10, 0), CPoint(10, 10), CPoint(1, 1), CPoint(0, 0)}));
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(rest[0].from, CPoint(50, 50));

  // A gap of five units is not bridged: the trace gives up.
  OverlayEdgeList broken{Edge(CPoint(0, 0), CPoint(10, 0)), Edge(CPoint(13, 2), CPoint(10, 10))};
  out.clear();
  TraceContour(out, broken);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(broken.size(), 1u);
}

}  // namespace
