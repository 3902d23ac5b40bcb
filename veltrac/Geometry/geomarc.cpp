#include "Geometry/geomarc.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>  // before the shape classes, which use it

#include "Geometry/geomcontain.h"
#include "Geometry/geomdir.h"
#include "Geometry/geomsegment.h"
#include "Geometry/primitives.h"

double GetArcAngle(CPoint c, CPoint p) {
  if (p == c) return -1;
  if (p.x == c.x) return p.y > c.y ? 90 : 270;
  if (p.y == c.y) return p.x < c.x ? 0 : 180;
  const double t = std::acos(std::fabs(double(p.x) - c.x) / GetPointDistance(c, p)) * 180 / kGeomPi;
  const bool left = p.x < c.x, above = p.y > c.y;
  if (left) return above ? t : 360 - t;
  return above ? 180 - t : 180 + t;
}

CPoint GetPerpendicularFoot(CPoint p, CPoint a, CPoint b) {
  double m1, i1, m2, i2;
  if (a.x == b.x) {
    m1 = kVerticalSlope;
    i1 = a.x;
  } else {
    m1 = double(b.y - a.y) / double(b.x - a.x);
    i1 = a.y - a.x * m1;
  }
  if (a.y == b.y) {
    m2 = kVerticalSlope;
    i2 = p.x;
  } else if (a.x == b.x) {
    m2 = 0;
    i2 = p.y;
  } else {
    m2 = -double(b.x - a.x) / double(b.y - a.y);
    i2 = p.y - p.x * m2;
  }
  CPoint foot(0, 0);
  if (!IntersectLines(m1, i1, m2, i2, foot)) foot = CPoint(0, 0);
  return foot;
}

namespace {

// Steps shared by the segment and the line form: the end points on the
// circle, the tangent foot, or the two candidates larger x (larger y) first.
// Returns true when the answer is settled by an end point or the foot.
bool CircleCandidates(CPoint a, CPoint b, CPoint c, int32_t r, int32_t e, CPointList& list,
                      CPointList& candidates) {
  if (GetPointDistance(c, a) == r) {
    list.push_back(a);
    return true;
  }
  if (GetPointDistance(c, b) == r) {
    list.push_back(b);
    return true;
  }
  const CPoint f = GetPerpendicularFoot(c, a, b);
  if (e == r) {
    list.push_back(f);
    return true;
  }
  const int64_t o = GetPointDistance(f, c);
  const int64_t sq = int64_t(r) * r - o * o;
  const double h = std::sqrt(double(std::max<int64_t>(sq, 0)));
  if (a.x == b.x) {
    candidates.push_back(CPoint(f.x, int32_t(std::floor(f.y + h))));
    candidates.push_back(CPoint(f.x, int32_t(std::floor(f.y - h))));
  } else {
    double m, i;
    GetLineSlopeIntercept(a, b, m, i);
    const double dx = h / std::sqrt(m * m + 1);
    for (double x : {f.x + dx, f.x - dx})
      candidates.push_back(CPoint(int32_t(std::floor(x)), int32_t(std::floor(x * m + i))));
  }
  return false;
}

}  // namespace

bool GetSegmentCircleIntersections(CPoint a, CPoint b, CPoint c, int32_t r, CPointList& list) {
  const int32_t e = GetPointSegmentFootDistance(c, a, b);
  if (e > r) return false;
  CPointList candidates;
  if (CircleCandidates(a, b, c, r, e, list, candidates)) return true;
  for (const CPoint& q : candidates)
    if (IsPointOnSegment(q, a, b)) list.push_back(q);
  return !list.empty();
}

bool GetLineCircleIntersections(CPoint a, CPoint b, CPoint c, int32_t r, CPointList& list) {
  const int32_t e = GetPointLineDistance(c, a, b);
  if (e > r) {
    list.clear();
    return false;
  }
  CPointList candidates;
  if (CircleCandidates(a, b, c, r, e, list, candidates)) return true;
  list.insert(list.end(), candidates.begin(), candidates.end());
  return true;
}

bool GetCircleIntersections(CPoint c1, int32_t r1, CPoint c2, int32_t r2, CPointList& list) {
  const int64_t d = GetPointDistance(c1, c2);
  if (d > int64_t(r1) + r2) return false;
  if (std::llabs(int64_t(r1) - r2) > d) return true;
  if (d == 0) return true;  // same centre: no line of centres, no single point
  if (d == int64_t(r1) + r2 || d == std::llabs(int64_t(r1) - r2)) {
    CPointList candidates;
    GetLineCircleIntersections(c1, c2, c1, r1, candidates);
    for (const CPoint& q : candidates)
      if (std::abs(GetPointDistance(c1, q) - r1) < 2 && std::abs(GetPointDistance(c2, q) - r2) < 2)
        list.push_back(q);
    return true;
  }
  const double P = 2.0 * r1 * (double(c1.x) - c2.x);
  const double Q = 2.0 * r1 * (double(c1.y) - c2.y);
  const double K = double(r2) * r2 - double(r1) * r1 - double(d) * d;
  const double S = P * P + Q * Q;
  const double T = -2 * P * K;
  // Circles that touch within rounding can give a slightly negative
  // discriminant; they are taken as touching.
  const double U = std::sqrt(std::max(0.0, T * T - 4 * S * (K * K - Q * Q)));
  CPoint found[2];
  int n = 0;
  for (double cs : {(U - T) / S * 0.5, (-U - T) / S * 0.5}) {
    cs = std::max(-1.0, std::min(1.0, cs));
    const double sn = std::sqrt(1 - cs * cs);
    CPoint q(TruncToInt(c1.x + r1 * cs), TruncToInt(c1.y + r1 * sn));
    if (std::abs(GetPointDistance(c1, q) - r1) > 2 || std::abs(GetPointDistance(c2, q) - r2) > 2)
      q.y = TruncToInt(c1.y - r1 * sn);
    // When the centres lie on one horizontal line both cosines are equal and
    // the two meeting points differ only in the sign of the sine.
    if (n == 1 && q == found[0] && sn != 0) q.y = TruncToInt(c1.y - r1 * sn);
    found[n++] = q;
    list.push_back(q);
  }
  return true;
}

bool ArcSpanContains(int32_t as, int32_t ae, int32_t a) {
  if (as == 0) as = 360;
  if (as == 360 && a == 0) a = 360;
  return as >= a && a >= ae;
}

bool ArcSpanContainsStrict(int32_t as, int32_t ae, int32_t a) {
  if (as == 0) as = 360;
  return ae < a && a < as;
}

namespace {

bool InSpan(const CArc* arc, CPoint p) {
  return ArcSpanContains(arc->StartAngle(), arc->EndAngle(), TruncToInt(GetArcAngle(arc->Centre(), p)));
}

const CArc* ArcOf(const CPolyVertex* v) { return static_cast<const CArc*>(v->owner); }

}  // namespace

bool SegmentTouchesArc(CPoint a, CPoint b, const CArc* arc) {
  if (GetPointSegmentDistance(arc->Centre(), a, b) > arc->Radius()) return false;
  CPointList pts;
  GetSegmentCircleIntersections(a, b, arc->Centre(), arc->Radius(), pts);
  for (const CPoint& q : pts)
    if (InSpan(arc, q)) return true;
  return false;
}

bool ArcsIntersect(const CArc* arc1, const CArc* arc2) {
  if (GetPointDistance(arc1->Centre(), arc2->Centre()) > int64_t(arc1->Radius()) + arc2->Radius())
    return false;
  CPointList pts;
  GetCircleIntersections(arc1->Centre(), arc1->Radius(), arc2->Centre(), arc2->Radius(), pts);
  for (const CPoint& q : pts)
    if (InSpan(arc1, q) && InSpan(arc2, q)) return true;
  return false;
}

bool ArcIntersectsCircle(const CArc* arc, const CCircle* circle) {
  if (GetPointDistance(arc->Centre(), circle->Centre()) > int64_t(arc->Radius()) + circle->Radius())
    return false;
  CPointList pts;
  GetCircleIntersections(arc->Centre(), arc->Radius(), circle->Centre(), circle->Radius(), pts);
  for (const CPoint& q : pts)
    if (InSpan(arc, q)) return true;
  return false;
}

int32_t GetPointArcDistance(CPoint p, const CArc* arc) {
  int32_t m = std::min(GetPointDistance(p, arc->Start()), GetPointDistance(p, arc->End()));
  if (ArcSpanContainsStrict(arc->StartAngle(), arc->EndAngle(), TruncToInt(GetArcAngle(arc->Centre(), p)))) {
    const int32_t k = GetPointDistance(p, arc->Centre());
    m = std::min(m, std::abs(k - arc->Radius()));
  }
  return m;
}

int32_t GetSegmentArcDistance(CPoint a, CPoint b, const CArc* arc) {
  if (SegmentTouchesArc(a, b, arc)) return -1;
  int32_t m = std::min(std::min(GetPointSegmentDistance(arc->Start(), a, b), GetPointSegmentDistance(arc->End(), a, b)),
                       std::min(GetPointArcDistance(a, arc), GetPointArcDistance(b, arc)));
  const CPoint f = GetPerpendicularFoot(arc->Centre(), a, b);
  if (IsPointOnSegment(f, a, b)) m = std::min(m, GetPointArcDistance(f, arc));
  return m;
}

int32_t ArcCircleGap(const CPolyVertex* av, const CPolyVertex* cv) {
  const CArc* arc = ArcOf(av);
  const CCircle* circle = static_cast<const CCircle*>(cv->owner);
  if (ArcIntersectsCircle(arc, circle)) return -1;
  const int64_t a = GetPointArcDistance(circle->Centre(), arc);
  const int64_t b = arc->m_nWidth / 2 + int64_t(circle->Radius());
  return a < b ? -1 : int32_t(a - b);
}

int32_t ArcRectGap(const CPolyVertex* av, const CPolyVertex* rv) {
  const CArc* arc = ArcOf(av);
  const CPolyVertex* r1 = rv->owner && rv->owner->m_pFirst ? rv->owner->m_pFirst : rv;
  const CPolyVertex* r2 = r1->next ? r1->next : r1;
  const int32_t x1 = r1->x, y1 = r1->y, x2 = r2->x, y2 = r2->y;
  const CBox box(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  if (IsPointInBox(arc->Start(), box, true) || IsPointInBox(arc->End(), box, true)) return -1;
  const CPoint edges[4][2] = {{CPoint(x1, y2), CPoint(x2, y2)},
                              {CPoint(x1, y1), CPoint(x1, y2)},
                              {CPoint(x2, y1), CPoint(x1, y1)},
                              {CPoint(x2, y2), CPoint(x2, y1)}};
  int32_t m = INT32_MAX;
  for (const auto& e : edges) m = std::min(m, GetSegmentArcDistance(e[0], e[1], arc));
  const int32_t hw = arc->m_nWidth / 2;
  return m < hw ? -1 : m - hw;
}

int32_t ArcPolygonGap(const CPolyVertex* av, const CPolyVertex* pv) {
  const CArc* arc = ArcOf(av);
  if (IsPointInsidePolygon(arc->Start(), pv) || IsPointInsidePolygon(arc->End(), pv)) return -1;
  const int32_t hw = arc->m_nWidth / 2;
  int32_t m = INT32_MAX;
  for (const CPolyVertex* w = pv; w->next; w = w->next) {
    m = std::min(m, GetSegmentArcDistance(w->Point(), w->next->Point(), arc) - hw);
    if (m < 0) return -1;
  }
  return m;
}

int32_t ArcArcGap(const CPolyVertex* v1, const CPolyVertex* v2) {
  const CArc* a1 = ArcOf(v1);
  const CArc* a2 = ArcOf(v2);
  if (ArcsIntersect(a1, a2)) return -1;
  const int64_t d = GetPointDistance(a1->Centre(), a2->Centre());
  const int64_t h = (int64_t(a1->m_nWidth) + a2->m_nWidth) / 2;
  const bool facing =
      ArcSpanContains(a1->StartAngle(), a1->EndAngle(), TruncToInt(GetArcAngle(a1->Centre(), a2->Centre()))) ||
      ArcSpanContains(a2->StartAngle(), a2->EndAngle(), TruncToInt(GetArcAngle(a2->Centre(), a1->Centre())));
  if (facing && d >= int64_t(a1->Radius()) + a2->Radius()) {
    // Widths that bridge the space between the arcs mean contact.
    const int64_t g = d - a1->Radius() - a2->Radius() - h;
    return g < 0 ? -1 : int32_t(g);
  }
  const int32_t e1 = std::min(GetPointArcDistance(a1->Start(), a2), GetPointArcDistance(a1->End(), a2));
  const int32_t e2 = std::min(GetPointArcDistance(a2->Start(), a1), GetPointArcDistance(a2->End(), a1));
  const int64_t t = std::min(e1, e2);
  return t < h ? -1 : int32_t(t - h);
}
