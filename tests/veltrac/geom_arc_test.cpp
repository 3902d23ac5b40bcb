// Arc angles, circle intersections and arc clearances.
#include <gtest/gtest.h>

#include <algorithm>

#include "Geometry/geomarc.h"
#include "geom_shapes.h"

using namespace geomtest;

namespace {

struct P2 { int x, y; };
CPoint Pt(P2 p) { return CPoint(p.x, p.y); }

bool Has(const CPointList& list, CPoint p) { return std::find(list.begin(), list.end(), p) != list.end(); }

// The upper-left quarter of the circle of radius 100 around the origin:
// start (0,100) at angle 90, end (-100,0) at angle 0.
std::unique_ptr<CArc> Quarter(int32_t width) { return Arc(CPoint(0, 0), CPoint(0, 100), CPoint(-100, 0), width); }

TEST(GeomArc, AngleConvention) {
  const CPoint c(5, 5);
  struct Case { P2 p; double angle; } cases[] = {
      {{-5, 5}, 0}, {{15, 5}, 180}, {{5, 15}, 90}, {{5, -5}, 270}, {{5, 5}, -1},
  };
  for (const Case& k : cases) EXPECT_DOUBLE_EQ(GetArcAngle(c, Pt(k.p)), k.angle) << k.p.x << "," << k.p.y;
  // Diagonals go through the integer distance (14 for (10,10)).
  const double t = std::acos(10.0 / 14) * 180 / kGeomPi;
  EXPECT_NEAR(GetArcAngle(CPoint(0, 0), CPoint(-10, 10)), t, 1e-9);
  EXPECT_NEAR(GetArcAngle(CPoint(0, 0), CPoint(-10, -10)), 360 - t, 1e-9);
  EXPECT_NEAR(GetArcAngle(CPoint(0, 0), CPoint(10, 10)), 180 - t, 1e-9);
  EXPECT_NEAR(GetArcAngle(CPoint(0, 0), CPoint(10, -10)), 180 + t, 1e-9);

  auto q = Quarter(0);
  EXPECT_EQ(q->StartAngle(), 90);
  EXPECT_EQ(q->EndAngle(), 0);
}

TEST(GeomArc, SpanTests) {
  struct Case { int as, ae, a; bool incl, strict; } cases[] = {
      {0, 270, 0, true, false},     // start 0 reads as 360 and covers angle 0 inclusively
      {0, 270, 360, true, false},
      {0, 270, 300, true, true},
      {0, 270, 270, true, false},
      {0, 270, 200, false, false},
      {90, 0, 45, true, true},
      {90, 0, 0, true, false},
      {90, 0, 90, true, false},
      {90, 0, 91, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ArcSpanContains(c.as, c.ae, c.a), c.incl) << c.as << " " << c.ae << " " << c.a;
    EXPECT_EQ(ArcSpanContainsStrict(c.as, c.ae, c.a), c.strict) << c.as << " " << c.ae << " " << c.a;
  }
  // An arc starting at angle 0: a point straight left lies outside the strict
  // span, so its distance comes from the end points.
  auto lower = Arc(CPoint(0, 0), CPoint(-100, 0), CPoint(0, -100), 0);  // angles 0 and 270
  EXPECT_EQ(lower->StartAngle(), 0);
  EXPECT_EQ(lower->EndAngle(), 270);
  EXPECT_EQ(GetPointArcDistance(CPoint(-150, 0), lower.get()), 50);
  EXPECT_EQ(GetPointArcDistance(CPoint(-120, -120), lower.get()), 69);  // 169 - 100 through the span
}

TEST(GeomArc, PerpendicularFoot) {
  EXPECT_EQ(GetPerpendicularFoot(CPoint(0, 10), CPoint(0, 0), CPoint(10, 10)), CPoint(5, 5));
  EXPECT_EQ(GetPerpendicularFoot(CPoint(3, 9), CPoint(0, 2), CPoint(10, 2)), CPoint(3, 2));
  EXPECT_EQ(GetPerpendicularFoot(CPoint(3, 9), CPoint(7, 0), CPoint(7, 5)), CPoint(7, 9));
}

TEST(GeomArc, SegmentAndLineCircleIntersections) {
  CPointList pts;
  EXPECT_FALSE(GetSegmentCircleIntersections(CPoint(-20, 20), CPoint(20, 20), CPoint(0, 0), 10, pts));
  EXPECT_TRUE(pts.empty());
  // Crossing a horizontal chord: larger x first.
  EXPECT_TRUE(GetSegmentCircleIntersections(CPoint(-20, 6), CPoint(20, 6), CPoint(0, 0), 10, pts));
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_EQ(pts[0], CPoint(8, 6));
  EXPECT_EQ(pts[1], CPoint(-8, 6));
  // Only one crossing lies on the segment.
  pts.clear();
  EXPECT_TRUE(GetSegmentCircleIntersections(CPoint(0, 6), CPoint(20, 6), CPoint(0, 0), 10, pts));
  ASSERT_EQ(pts.size(), 1u);
  EXPECT_EQ(pts[0], CPoint(8, 6));
  // Vertical segment: larger y first.
  pts.clear();
  EXPECT_TRUE(GetSegmentCircleIntersections(CPoint(6, -20), CPoint(6, 20), CPoint(0, 0), 10, pts));
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_EQ(pts[0], CPoint(6, 8));
  EXPECT_EQ(pts[1], CPoint(6, -8));
  // An end point on the circle is the answer by itself.
  pts.clear();
  EXPECT_TRUE(GetSegmentCircleIntersections(CPoint(6, 8), CPoint(30, 30), CPoint(0, 0), 10, pts));
  ASSERT_EQ(pts.size(), 1u);
  EXPECT_EQ(pts[0], CPoint(6, 8));
  // Tangent: the foot.
  pts.clear();
  EXPECT_TRUE(GetSegmentCircleIntersections(CPoint(-20, 10), CPoint(20, 10), CPoint(0, 0), 10, pts));
  ASSERT_EQ(pts.size(), 1u);
  EXPECT_EQ(pts[0], CPoint(0, 10));
  // A segment wholly inside the circle meets nothing.
  pts.clear();
  EXPECT_FALSE(GetSegmentCircleIntersections(CPoint(-3, 1), CPoint(3, 1), CPoint(0, 0), 10, pts));
  // The whole line meets the circle twice even where the segment does not.
  pts.clear();
  EXPECT_TRUE(GetLineCircleIntersections(CPoint(-3, 6), CPoint(3, 6), CPoint(0, 0), 10, pts));
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_TRUE(Has(pts, CPoint(8, 6)) && Has(pts, CPoint(-8, 6)));
  pts.assign(3, CPoint(1, 1));
  EXPECT_FALSE(GetLineCircleIntersections(CPoint(-3, 60), CPoint(3, 60), CPoint(0, 0), 10, pts));
  EXPECT_TRUE(pts.empty());  // emptied when the line misses
}

TEST(GeomArc, CircleIntersections) {
  CPointList pts;
  EXPECT_TRUE(GetCircleIntersections(CPoint(0, 0), 3, CPoint(8, 0), 5, pts));  // touching
  ASSERT_EQ(pts.size(), 1u);
  EXPECT_EQ(pts[0], CPoint(3, 0));
  pts.clear();
  EXPECT_TRUE(GetCircleIntersections(CPoint(0, 0), 10, CPoint(1, 0), 3, pts));  // one inside the other
  EXPECT_TRUE(pts.empty());
  EXPECT_TRUE(GetCircleIntersections(CPoint(0, 0), 10, CPoint(0, 0), 10, pts));  // same centre
  EXPECT_TRUE(pts.empty());
  EXPECT_FALSE(GetCircleIntersections(CPoint(0, 0), 3, CPoint(20, 0), 5, pts));  // apart
  // Centres on one horizontal line: both meeting points, above and below
  // (5 * 0.6 truncates to 2).
  EXPECT_TRUE(GetCircleIntersections(CPoint(0, 0), 5, CPoint(8, 0), 5, pts));
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_TRUE(Has(pts, CPoint(4, 2)) && Has(pts, CPoint(4, -2)));
  pts.clear();
  EXPECT_TRUE(GetCircleIntersections(CPoint(0, 0), 5, CPoint(0, 8), 5, pts));
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_TRUE(Has(pts, CPoint(3, 4)) && Has(pts, CPoint(-3, 4)));
}

TEST(GeomArc, SegmentsAgainstArcs) {
  auto q = Quarter(0);
  // The line crosses the circle only on the right, outside the span.
  EXPECT_FALSE(SegmentTouchesArc(CPoint(50, -200), CPoint(50, 200), q.get()));
  EXPECT_EQ(GetSegmentArcDistance(CPoint(50, -200), CPoint(50, 200), q.get()), 50);
  // Wholly inside the circle.
  EXPECT_FALSE(SegmentTouchesArc(CPoint(-20, 20), CPoint(-30, 30), q.get()));
  EXPECT_EQ(GetSegmentArcDistance(CPoint(-20, 20), CPoint(-30, 30), q.get()), 58);
  // Crossing the arc.
  EXPECT_TRUE(SegmentTouchesArc(CPoint(-100, 100), CPoint(0, 0), q.get()));
  EXPECT_EQ(GetSegmentArcDistance(CPoint(-100, 100), CPoint(0, 0), q.get()), -1);
  // Below-left of the arc: the nearest circle point is outside the span.
  EXPECT_EQ(GetSegmentArcDistance(CPoint(-200, 80), CPoint(80, -200), q.get()), 14);  // from the end (-100,0)
}

TEST(GeomArc, ArcGaps) {
  auto q = Quarter(10);
  auto far = Circle(-200, 0, 20, 0);
  EXPECT_EQ(ArcCircleGap(q->m_pFirst, far->m_pFirst), 75);
  auto inner = Circle(-30, 30, 10, 0);
  EXPECT_EQ(ArcCircleGap(q->m_pFirst, inner->m_pFirst), 43);  // |42 - 100| - 5 - 10
  auto crossing = Circle(-70, 70, 10, 0);
  EXPECT_EQ(ArcCircleGap(q->m_pFirst, crossing->m_pFirst), -1);
  // Circles one inside the other never intersect: the gap comes from distances.
  auto around = Circle(0, 0, 300, 0);
  EXPECT_EQ(ArcCircleGap(q->m_pFirst, around->m_pFirst), -1);

  auto above = Rect(-50, 120, 50, 160, 0);
  EXPECT_EQ(ArcRectGap(q->m_pFirst, above->m_pFirst), 15);
  auto overStart = Rect(-10, 90, 10, 110, 0);
  EXPECT_EQ(ArcRectGap(q->m_pFirst, overStart->m_pFirst), -1);
  auto thin = Quarter(0);
  EXPECT_EQ(ArcRectGap(thin->m_pFirst, overStart->m_pFirst), -1);  // whatever the width

  auto polygon = Square(-50, 120, 50, 160, 0);
  EXPECT_EQ(ArcPolygonGap(q->m_pFirst, polygon->m_pFirst), 15);
  auto covering = Square(-20, 80, 20, 120, 0);
  EXPECT_EQ(ArcPolygonGap(q->m_pFirst, covering->m_pFirst), -1);
  auto close = Square(-50, 104, 50, 160, 0);
  EXPECT_EQ(ArcPolygonGap(q->m_pFirst, close->m_pFirst), -1);  // 4 apart, half width 5
}

TEST(GeomArc, ArcArcGaps) {
  // Facing each other across the line of centres.
  auto right = Arc(CPoint(0, 0), CPoint(0, -30), CPoint(0, 30), 4);  // angles 270 to 90: right half
  auto left = Arc(CPoint(100, 0), CPoint(100, 20), CPoint(80, 0), 6);  // angles 90 to 0: upper left
  EXPECT_EQ(right->StartAngle(), 270);
  EXPECT_EQ(right->EndAngle(), 90);
  EXPECT_EQ(ArcArcGap(right->m_pFirst, left->m_pFirst), 45);
  EXPECT_EQ(ArcArcGap(left->m_pFirst, right->m_pFirst), 45);
  auto wide = Arc(CPoint(100, 0), CPoint(100, 20), CPoint(80, 0), 100);
  EXPECT_EQ(ArcArcGap(right->m_pFirst, wide->m_pFirst), -1);  // widths bridge the space
  // Crossing arcs.
  auto a = Arc(CPoint(0, 0), CPoint(0, -50), CPoint(0, 50), 0);
  auto b = Arc(CPoint(60, 0), CPoint(60, 50), CPoint(10, 0), 0);
  EXPECT_TRUE(ArcsIntersect(a.get(), b.get()));
  EXPECT_EQ(ArcArcGap(a->m_pFirst, b->m_pFirst), -1);
  // Lower quarters of two circles whose centres share y meet only below the
  // line of centres.
  auto lowRight = Arc(CPoint(0, 0), CPoint(0, -5), CPoint(5, 0), 0);   // 270 down to 180
  auto lowLeft = Arc(CPoint(8, 0), CPoint(3, 0), CPoint(8, -5), 0);    // 0 (read as 360) down to 270
  EXPECT_TRUE(ArcsIntersect(lowRight.get(), lowLeft.get()));
  EXPECT_EQ(ArcArcGap(lowRight->m_pFirst, lowLeft->m_pFirst), -1);
  // One circle inside the other: no intersection, distance from end points.
  auto big = Quarter(0);
  auto small = Arc(CPoint(0, 0), CPoint(0, 50), CPoint(-50, 0), 0);
  EXPECT_FALSE(ArcsIntersect(big.get(), small.get()));
  EXPECT_EQ(ArcArcGap(big->m_pFirst, small->m_pFirst), 50);
}

}  // namespace
