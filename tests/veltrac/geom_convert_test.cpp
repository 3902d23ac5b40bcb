// Polygons and polylines made from rectangles, circles, arcs and segments.
#include <gtest/gtest.h>

#include "Geometry/geomarc.h"
#include "geom_shapes.h"

using namespace geomtest;

namespace {

TEST(GeomConvert, RectangleToPolygon) {
  auto r = Rect(0, 0, 10, 5, 3);
  r->SetLayers(1, 2);
  std::unique_ptr<CPolygon> p(r->ToPolygon());
  EXPECT_EQ(p->Points(), (CPointList{CPoint(0, 0), CPoint(10, 0), CPoint(10, 5), CPoint(0, 5), CPoint(0, 0)}));
  EXPECT_EQ(p->m_nWidth, 3);
  EXPECT_EQ(p->m_nFirstLayer, 2);
  EXPECT_EQ(p->m_nLastLayer, 2);
  EXPECT_EQ(p->m_nType, uint32_t(kPrimPolygon));
}

TEST(GeomConvert, CircleToPolygon) {
  auto c = Circle(0, 0, 1000, 20);
  c->SetLayer(3);
  std::unique_ptr<CPolygon> p(c->ToPolygon());
  const CPointList pts = p->Points();
  ASSERT_GE(pts.size(), 37u);
  EXPECT_EQ(pts[0], CPoint(0, 1000));
  EXPECT_EQ(pts[1], CPoint(-174, 985));
  EXPECT_EQ(pts.back(), pts.front());  // closed
  for (const CPoint& q : pts) EXPECT_NEAR(GetPointDistance(q, CPoint(0, 0)), 1000, 2);
  EXPECT_EQ(p->m_nWidth, 1);
  EXPECT_EQ(p->m_nLastLayer, 3);
  EXPECT_EQ(p->m_nFirstLayer, 3);
  EXPECT_EQ(p->m_pFirst->GetOrientation(), -1);
}

TEST(GeomConvert, ArcToPolyLine) {
  // Upper-left quarter: angles 0 (end, left) to 90 (start, up).
  auto quarter = Arc(CPoint(0, 0), CPoint(0, 100), CPoint(-100, 0), 6);
  quarter->SetLayer(1);
  std::unique_ptr<CPolyLine> line(quarter->ToPolyLine());
  const CPointList pts = line->Points();
  ASSERT_EQ(pts.size(), 11u);
  EXPECT_EQ(pts.front(), CPoint(-100, 0));  // the end point at the smaller angle
  EXPECT_EQ(pts.back(), CPoint(0, 100));    // the other end, exactly
  EXPECT_LE(GetPointDistance(pts[9], pts[10]), 1);
  for (size_t i = 1; i + 1 < pts.size(); ++i) {  // the rotated points
    EXPECT_NEAR(GetPointDistance(pts[i], CPoint(0, 0)), 100, 1) << i;
    EXPECT_LE(pts[i].x, 0);
    EXPECT_GT(pts[i].y, pts[i - 1].y);  // turning clockwise from left to up
  }
  EXPECT_EQ(line->m_nWidth, 6);
  EXPECT_EQ(line->m_nLastLayer, 1);
  EXPECT_EQ(line->m_pSourceArc, quarter.get());

  // An arc through the angle 0: lower-left quarter from 270 up to 360.
  auto lower = Arc(CPoint(0, 0), CPoint(-100, 0), CPoint(0, -100), 0);
  std::unique_ptr<CPolyLine> l2(lower->ToPolyLine());
  const CPointList p2 = l2->Points();
  ASSERT_EQ(p2.size(), 11u);
  EXPECT_EQ(p2.front(), CPoint(-100, 0));
  EXPECT_EQ(p2.back(), CPoint(0, -100));
  for (const CPoint& q : p2) EXPECT_TRUE(q.x <= 0 && q.y <= 0) << q.x << "," << q.y;
}

TEST(GeomConvert, SegmentRectangles) {
  auto horizontal = Path({CPoint(0, 0), CPoint(100, 0)}, 10);  // half width 5
  std::unique_ptr<CPolygon> h(horizontal->m_pFirst->MakeSegmentRectangle());
  EXPECT_EQ(h->Points(),
            (CPointList{CPoint(100, -5), CPoint(100, 5), CPoint(0, 5), CPoint(0, -5), CPoint(100, -5)}));
  EXPECT_EQ(h->m_nWidth, 0);
  EXPECT_EQ(h->m_nLastLayer, kLayerNone);

  auto vertical = Path({CPoint(7, 50), CPoint(7, -50)}, 4);
  std::unique_ptr<CPolygon> v(vertical->m_pFirst->MakeSegmentRectangle());
  const CPointList vp = v->Points();
  ASSERT_EQ(vp.size(), 5u);
  for (const CPoint& q : {CPoint(9, 50), CPoint(5, 50), CPoint(5, -50), CPoint(9, -50)})
    EXPECT_NE(std::find(vp.begin(), vp.end(), q), vp.end()) << q.x << "," << q.y;

  // Given right to left, the segment is handled from its left end.
  auto diagonal = Path({CPoint(100, 100), CPoint(0, 0)}, 20);  // half width 10
  std::unique_ptr<CPolygon> d(diagonal->m_pFirst->MakeSegmentRectangle());
  EXPECT_EQ(d->Points(),
            (CPointList{CPoint(93, 107), CPoint(-7, 7), CPoint(7, -7), CPoint(107, 93), CPoint(93, 107)}));

  auto falling = Path({CPoint(0, 100), CPoint(100, 0)}, 20);
  std::unique_ptr<CPolygon> f(falling->m_pFirst->MakeSegmentRectangle());
  const CPointList fp = f->Points();
  for (const CPoint& q : {CPoint(7, 107), CPoint(-7, 93), CPoint(107, 7), CPoint(93, -7)})
    EXPECT_NE(std::find(fp.begin(), fp.end(), q), fp.end()) << q.x << "," << q.y;

  EXPECT_EQ(diagonal->GetLastVertex()->MakeSegmentRectangle(), nullptr);  // no segment
}

}  // namespace
