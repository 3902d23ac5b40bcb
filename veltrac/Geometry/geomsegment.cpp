#include "Geometry/geomsegment.h"

#include <algorithm>
#include <cstdlib>

namespace {

double Cross(CPoint origin, CPoint p, CPoint dir) {
  // (p - origin) crossed with dir, in the orientation the tests use.
  return double(p.y - origin.y) * double(dir.x) - double(p.x - origin.x) * double(dir.y);
}

int Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

bool Is45(double slope) {
  return std::fabs(slope - 1) <= kGeomEpsilon || std::fabs(slope + 1) <= kGeomEpsilon;
}

bool Between(int32_t v, int32_t a, int32_t b) {
  return std::min(a, b) <= v && v <= std::max(a, b);
}

}  // namespace

bool SegmentsIntersect(CPoint a, CPoint b, CPoint c, CPoint d) {
  if (std::max(a.x, b.x) < std::min(c.x, d.x) || std::max(c.x, d.x) < std::min(a.x, b.x) ||
      std::max(a.y, b.y) < std::min(c.y, d.y) || std::max(c.y, d.y) < std::min(a.y, b.y))
    return false;
  const CPoint u(b.x - a.x, b.y - a.y);
  const double s1 = Cross(a, d, u);
  const double s2 = Cross(a, c, u);
  if (s1 * s2 > 0) return false;
  const CPoint v(d.x - c.x, d.y - c.y);
  const double t1 = Cross(c, b, v);
  const double t2 = Cross(c, a, v);
  return t1 * t2 <= 0;
}

int32_t GetSegmentDistance(CPoint a, CPoint b, CPoint c, CPoint d) {
  if (SegmentsIntersect(a, b, c, d)) return -1;
  const CPoint u(b.x - a.x, b.y - a.y);
  const CPoint v(d.x - c.x, d.y - c.y);
  const double sc = Cross(a, c, u), sd = Cross(a, d, u);
  const double sa = Cross(c, a, v), sb = Cross(c, b, v);
  if (std::fabs(std::fabs(sc) - std::fabs(sd)) <= kGeomEpsilon &&
      std::fabs(std::fabs(sa) - std::fabs(sb)) <= kGeomEpsilon) {
    if (ProjectsOntoSegment(a, c, d)) return GetPointSegmentDistance(a, c, d);
    if (ProjectsOntoSegment(b, c, d)) return GetPointSegmentDistance(b, c, d);
    if (ProjectsOntoSegment(c, a, b)) return GetPointSegmentDistance(c, a, b);
    if (ProjectsOntoSegment(d, a, b)) return GetPointSegmentDistance(d, a, b);
    return std::min(std::min(GetPointDistance(a, c), GetPointDistance(a, d)),
                    std::min(GetPointDistance(b, c), GetPointDistance(b, d)));
  }
  if (Sign(sc) * Sign(sd) <= 0)
    return std::fabs(sb) > std::fabs(sa) ? GetPointSegmentDistance(a, c, d)
                                         : GetPointSegmentDistance(b, c, d);
  if (Sign(sa) * Sign(sb) <= 0)
    return std::fabs(sd) > std::fabs(sc) ? GetPointSegmentDistance(c, a, b)
                                         : GetPointSegmentDistance(d, a, b);
  const CPoint e = std::fabs(sc) <= std::fabs(sd) ? c : d;
  const CPoint f = std::fabs(sa) <= std::fabs(sb) ? a : b;
  return std::min(GetPointSegmentDistance(e, a, b), GetPointSegmentDistance(f, c, d));
}

bool IntersectLines(double m1, double i1, double m2, double i2, CPoint& out) {
  if (std::fabs(m1 - m2) <= kGeomEpsilon) {
    out = CPoint(0, 0);
    return false;
  }
  if (m1 == kVerticalSlope) {
    out = CPoint(RoundToInt(i1), RoundToInt(m2 * i1 + i2));
    return true;
  }
  if (m2 == kVerticalSlope) {
    out = CPoint(RoundToInt(i2), RoundToInt(m1 * i2 + i1));
    return true;
  }
  const double x = (i2 - i1) / (m1 - m2);
  const double y = x * m1 + i1;
  int32_t X = RoundToInt(x), Y = RoundToInt(y);
  const bool horizontal = IsNearZero(m1) || IsNearZero(m2);
  if (!horizontal && (Is45(m1) || Is45(m2))) {
    const int32_t c = RoundToInt(Is45(m1) ? i1 : i2);
    const int64_t parity = int64_t(X) + int64_t(Y) + int64_t(c);
    if (parity % 2 != 0) {
      if (std::fabs(x - X) >= std::fabs(y - Y))
        X = x > X ? X + 1 : X - 1;
      else
        Y = y > Y ? Y + 1 : Y - 1;
    }
  }
  out = CPoint(X, Y);
  return true;
}

void GetSlopeForm(CPoint a, CPoint b, double& slope, double& intercept) {
  if (a.x != b.x) {
    slope = double(b.y - a.y) / double(b.x - a.x);
    intercept = double(b.y) - double(b.x) * slope;
  } else {
    slope = kVerticalSlope;
    intercept = b.x;
  }
}

bool GetSegmentsIntersection(CPoint a, CPoint b, CPoint c, CPoint d, CPoint& out) {
  if (a == c || a == d) {
    out = a;
    return true;
  }
  if (b == c || b == d) {
    out = b;
    return true;
  }
  double m1, i1, m2, i2;
  GetSlopeForm(a, b, m1, i1);
  GetSlopeForm(c, d, m2, i2);
  return IntersectLines(m1, i1, m2, i2, out);
}

bool AreSegmentsParallel(CPoint p1, CPoint p2, CPoint p3, CPoint p4) {
  const bool v1 = p1.x == p2.x, v2 = p3.x == p4.x;
  if (v1 && v2) return true;
  if (v1 != v2) return false;
  const double s1 = double(p1.y - p2.y) / double(p1.x - p2.x);
  const double s2 = double(p3.y - p4.y) / double(p3.x - p4.x);
  return std::fabs(s1 - s2) <= kGeomEpsilon;
}

bool AreSegmentsCollinear(CPoint p1, CPoint p2, CPoint p3, CPoint p4) {
  const int64_t dx1 = int64_t(p2.x) - p1.x, dy1 = int64_t(p2.y) - p1.y;
  const int64_t dx2 = int64_t(p4.x) - p3.x, dy2 = int64_t(p4.y) - p3.y;
  if (dx1 == 0 && dx2 == 0) return p1.x == p3.x;
  if (dy1 == 0 && dy2 == 0) return p1.y == p3.y;
  if ((dx1 == 0) != (dx2 == 0) || (dy1 == 0) != (dy2 == 0) || dx2 * dy1 != dy2 * dx1) return false;
  return p1.y - (p1.x * dy1) / dx1 == p3.y - (p3.x * dy2) / dx2;
}

bool SegmentsOverlapCollinear(CPoint a, CPoint b, CPoint c, CPoint d) {
  int count = 0;
  if (IsPointOnSegment(c, a, b)) ++count;
  if (IsPointOnSegment(d, a, b)) ++count;
  if (IsPointOnSegment(a, c, d)) ++count;
  if (IsPointOnSegment(b, c, d)) ++count;
  if (c == a || c == b || d == a || d == b) return count >= 3;
  return count >= 2;
}

bool SegmentsLieAlong(CPoint p1, CPoint p2, CPoint p3, CPoint p4) {
  const int32_t dx1 = std::abs(p2.x - p1.x), dy1 = std::abs(p2.y - p1.y);
  const int32_t dx2 = std::abs(p4.x - p3.x), dy2 = std::abs(p4.y - p3.y);
  if (dx1 < 2 && dx2 < 2) return std::abs(p1.x - p3.x) < 2;
  if (dy1 < 2 && dy2 < 2) return std::abs(p1.y - p3.y) < 2;
  if ((dx1 < 2) != (dx2 < 2) || (dy1 < 2) != (dy2 < 2)) return false;
  if (int64_t(dy1) * dx2 == int64_t(dy2) * dx1) {
    const double c1 = p1.y - double(p2.y - p1.y) / double(p2.x - p1.x) * p1.x;
    const double c2 = p3.y - double(p4.y - p3.y) / double(p4.x - p3.x) * p3.x;
    return std::fabs(c1 - c2) <= kGeomEpsilon;
  }
  const int32_t d1 = Between(p3.x, p1.x, p2.x) ? GetPointSegmentDistance(p3, p1, p2)
                                               : GetPointSegmentDistance(p4, p1, p2);
  if (d1 > 1) return false;
  const int32_t d2 = Between(p1.x, p3.x, p4.x) ? GetPointSegmentDistance(p1, p3, p4)
                                               : GetPointSegmentDistance(p2, p3, p4);
  if (d2 > 1) return false;
  if (p1 == p3 || p1 == p4 || p2 == p3 || p2 == p4) return false;
  return true;
}

bool ClipLineToBox(double m, double i, const CBox& box, CPoint& first, CPoint& second) {
  if (m == kVerticalSlope) {
    first = CPoint(TruncToInt(i), box.y1);
    second = CPoint(TruncToInt(i), box.y2);
  } else if (m == 0) {
    first = CPoint(box.x1, TruncToInt(i));
    second = CPoint(box.x2, TruncToInt(i));
  } else {
    const CPoint candidates[4] = {
        CPoint(box.x1, TruncToInt(box.x1 * m + i)),
        CPoint(box.x2, TruncToInt(box.x2 * m + i)),
        CPoint(TruncToInt((box.y1 - i) / m), box.y1),
        CPoint(TruncToInt((box.y2 - i) / m), box.y2),
    };
    int count = 0;
    for (const CPoint& c : candidates) {
      if (!IsPointInBox(c, box, true)) continue;
      if (count == 0)
        first = c;
      else if (count == 1)
        second = c;
      ++count;
    }
    if (count != 2) return false;
  }
  return IsPointInBox(first, box, true) && IsPointInBox(second, box, true);
}

CPoint GetBoxExitPoint(CPoint a, CPoint b, const CBox& box) {
  if (a.x == b.x) return CPoint(a.x, b.y > a.y ? box.y2 : box.y1);
  if (a.y == b.y) return CPoint(b.x > a.x ? box.x2 : box.x1, a.y);
  const int32_t X = b.x > a.x ? box.x2 : box.x1;
  const double off = double(X - a.x) / double(b.x - a.x) * double(b.y - a.y);
  const int32_t Y = off > 0 ? TruncToInt(a.y + off + 0.5) : TruncToInt(a.y + off - 0.5);
  if (IsPointInBox(CPoint(X, Y), box, true)) return CPoint(X, Y);
  const int32_t Yq = b.y > a.y ? box.y2 : box.y1;
  return CPoint(TruncToInt(double(Yq - a.y) / double(b.y - a.y) * double(b.x - a.x) + a.x), Yq);
}

namespace {

// Whether the infinite line through a and b meets the box, by the signs of
// the corners against the line.
bool LineMeetsBoxCorners(CPoint a, CPoint b, const CBox& box) {
  const CPoint corners[4] = {CPoint(box.x1, box.y1), CPoint(box.x1, box.y2),
                             CPoint(box.x2, box.y2), CPoint(box.x2, box.y1)};
  double first = 0;
  for (int k = 0; k < 4; ++k) {
    const double v = double(corners[k].y - a.y) * double(b.x - a.x) -
                     double(corners[k].x - a.x) * double(b.y - a.y);
    if (k == 0) {
      if (v == 0) return true;
      first = v;
    } else if (v == 0 || (v > 0) != (first > 0)) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool SegmentIntersectsBox(CPoint a, CPoint b, const CBox& box) {
  if (IsPointInBox(a, box, true) || IsPointInBox(b, box, true)) return true;
  const CBox seg(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
  if (!BoxesOverlap(seg, box)) return false;
  if (a.x == b.x || a.y == b.y) return true;
  return LineMeetsBoxCorners(a, b, box);
}

bool LineIntersectsBox(CPoint a, CPoint b, const CBox& box) {
  if (IsPointInBox(a, box, true) || IsPointInBox(b, box, true)) return true;
  return LineMeetsBoxCorners(a, b, box);
}

bool IsPointNearBox(CPoint p, const CBox& box, int32_t d) {
  if (IsPointInBox(p, box, true)) return true;
  const CPoint corners[4] = {CPoint(box.x1, box.y1), CPoint(box.x1, box.y2),
                             CPoint(box.x2, box.y2), CPoint(box.x2, box.y1)};
  for (const CPoint& c : corners)
    if (GetPointDistance(p, c) < d) return true;
  for (int k = 0; k < 4; ++k)
    if (GetPointSegmentDistance(p, corners[k], corners[(k + 1) % 4]) < d) return true;
  return false;
}
