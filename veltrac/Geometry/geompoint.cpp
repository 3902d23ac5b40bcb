#include "Geometry/geompoint.h"

#include <algorithm>
#include <cstdlib>

void GetPointListBox(const CPoint* points, size_t count, CBox& box) {
  if (count == 0) return;
  int32_t x1 = points[0].x, x2 = points[0].x, y1 = points[0].y, y2 = points[0].y;
  for (size_t i = 1; i < count; ++i) {
    x1 = std::min(x1, points[i].x);
    x2 = std::max(x2, points[i].x);
    y1 = std::min(y1, points[i].y);
    y2 = std::max(y2, points[i].y);
  }
  box = CBox(x1, y1, x2, y2);
}

void GetPointListBox(const CPointList& points, CBox& box) {
  GetPointListBox(points.data(), points.size(), box);
}

int32_t RoundedMean(int32_t a, int32_t b) {
  return RoundToInt((static_cast<double>(a) + static_cast<double>(b)) * 0.5);
}

int32_t GetPointDistance(CPoint a, CPoint b) {
  const int32_t dx = a.x - b.x;
  const int32_t dy = a.y - b.y;
  if (dx == 0) return std::abs(dy);
  if (dy == 0) return std::abs(dx);
  if (std::abs(dx) == std::abs(dy))
    return static_cast<int32_t>(std::floor(std::fabs(dx * kSqrt2)));
  const double fx = dx, fy = dy;
  return static_cast<int32_t>(std::floor(std::sqrt(fx * fx + fy * fy)));
}

double CosAngleAt(CPoint a, CPoint b, CPoint c) {
  const double bx = double(b.x - a.x), by = double(b.y - a.y);
  const double cx = double(c.x - a.x), cy = double(c.y - a.y);
  return (bx * cx + by * cy) / (std::sqrt(cx * cx + cy * cy) * std::sqrt(bx * bx + by * by));
}

bool ProjectsOntoSegment(CPoint p, CPoint a, CPoint b) {
  if (a == b) return true;
  CPoint bq = b;
  RotatePoint(bq, 90, a);
  CPoint aq = a;
  RotatePoint(aq, 90, b);
  const double g = double(p.y - a.y) * double(bq.x - a.x) - double(p.x - a.x) * double(bq.y - a.y);
  const double h = double(p.y - b.y) * double(aq.x - b.x) - double(p.x - b.x) * double(aq.y - b.y);
  if (IsNearZero(g) || IsNearZero(h)) return true;
  return (g > 0 && h > 0) || (g < 0 && h < 0) || (g == 0 && h == 0);
}

static bool Between(int32_t v, int32_t a, int32_t b) {
  return std::min(a, b) <= v && v <= std::max(a, b);
}

int32_t GetPointSegmentDistance(CPoint p, CPoint a, CPoint b) {
  if (a.y == b.y) {
    if (Between(p.x, a.x, b.x)) return std::abs(p.y - a.y);
  } else if (a.x == b.x) {
    if (Between(p.y, a.y, b.y)) return std::abs(p.x - a.x);
  } else if (ProjectsOntoSegment(p, a, b)) {
    const double ex = double(a.x - b.x), ey = double(a.y - b.y);
    const double len = std::sqrt(ex * ex + ey * ey);
    if (std::fabs(len) <= kGeomEpsilon) return GetPointDistance(p, a);
    const double h = std::fabs(double(b.y - a.y) * double(p.x - a.x) -
                               double(p.y - a.y) * double(b.x - a.x)) / len;
    if (h < 0.708) return 0;
    if (h < 1) return 1;
    return RoundToInt(h);
  }
  return std::min(GetPointDistance(p, a), GetPointDistance(p, b));
}

int32_t GetPointLineDistance(CPoint p, CPoint a, CPoint b) {
  const double ex = double(a.x - b.x), ey = double(a.y - b.y);
  const double len = std::sqrt(ex * ex + ey * ey);
  if (len <= kGeomEpsilon) return GetPointDistance(p, a);
  return TruncToInt(std::fabs((double(p.x - a.x) * double(b.y - a.y) -
                               double(p.y - a.y) * double(b.x - a.x)) / len));
}

void ProjectPointOnLine(CPoint p, CPoint a, CPoint b, CPoint& foot) {
  if (a.y == b.y) {
    foot = CPoint(p.x, a.y);
    return;
  }
  if (a.x == b.x) {
    foot = CPoint(a.x, p.y);
    return;
  }
  const double m = double(b.y - a.y) / double(b.x - a.x);
  const double fx = (double(p.y - a.y) * m + double(a.x) * m * m + double(p.x)) / (m * m + 1);
  const double fy = (fx - double(a.x)) * m + double(a.y);
  foot = CPoint(RoundToInt(fx), RoundToInt(fy));
}

int32_t GetPointSegmentFootDistance(CPoint p, CPoint a, CPoint b) {
  if (a.x == b.x) {
    const CPoint& lo = a.y <= b.y ? a : b;
    const CPoint& hi = a.y <= b.y ? b : a;
    if (p.y < lo.y) return GetPointDistance(p, lo);
    if (p.y > hi.y) return GetPointDistance(p, hi);
    return std::abs(p.x - a.x);
  }
  if (a.y == b.y) {
    const CPoint& lo = a.x <= b.x ? a : b;
    const CPoint& hi = a.x <= b.x ? b : a;
    if (p.x < lo.x) return GetPointDistance(p, lo);
    if (p.x > hi.x) return GetPointDistance(p, hi);
    return std::abs(p.y - a.y);
  }
  CPoint f;
  ProjectPointOnLine(p, a, b, f);
  const CBox box(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
  if (IsPointInBox(f, box, true)) return GetPointDistance(p, f);
  return std::min(GetPointDistance(p, a), GetPointDistance(p, b));
}

int32_t GetPointSegmentFarDistance(CPoint p, CPoint a, CPoint b) {
  // On an axis-parallel segment the farther end is chosen by the side of the
  // segment's middle; a point on the segment's own line is measured like any
  // other point, so the result is always the distance to an end point.
  if (a.x == b.x && a.y != b.y) {
    const CPoint& lo = a.y <= b.y ? a : b;
    const CPoint& hi = a.y <= b.y ? b : a;
    const int32_t mid = (lo.y + hi.y) / 2;
    return GetPointDistance(p, p.y > mid ? lo : hi);
  }
  if (a.y == b.y && a.x != b.x) {
    const CPoint& lo = a.x <= b.x ? a : b;
    const CPoint& hi = a.x <= b.x ? b : a;
    const int32_t mid = (lo.x + hi.x) / 2;
    return GetPointDistance(p, p.x > mid ? lo : hi);
  }
  return std::max(GetPointDistance(p, a), GetPointDistance(p, b));
}

void GetPointAlong(CPoint a, CPoint b, int32_t d, CPoint& out) {
  if (b.x == a.x) {
    out = CPoint(a.x, a.y < b.y ? a.y + d : a.y - d);
    return;
  }
  if (b.y == a.y) {
    out = CPoint(a.x >= b.x ? a.x - d : a.x + d, a.y);
    return;
  }
  const double e = std::fabs(double(b.y) - double(a.y));
  const double f = std::fabs(double(b.x) - double(a.x));
  const double g = std::sqrt(e * e + f * f);
  const int32_t dy = RoundToInt(d * e / g);
  const int32_t dx = RoundToInt(d * f / g);
  out = CPoint(a.x >= b.x ? a.x - dx : a.x + dx, a.y < b.y ? a.y + dy : a.y - dy);
}

bool IsPointOnSegment(CPoint p, CPoint a, CPoint b) {
  if (a.x == b.x && b.x == p.x) return Between(p.y, a.y, b.y);
  if (a.y == b.y && b.y == p.y) return Between(p.x, a.x, b.x);
  return GetPointSegmentDistance(p, a, b) == 0;
}

void RotatePoint(CPoint& p, double angle, CPoint o) {
  double c, s;
  if (angle == 0) { c = 1; s = 0; }
  else if (angle == 45) { c = kCos45; s = kCos45; }
  else if (angle == 90) { c = 0; s = 1; }
  else if (angle == 135) { c = -kCos45; s = kCos45; }
  else if (angle == 180) { c = -1; s = 0; }
  else if (angle == 225) { c = -kCos45; s = -kCos45; }
  else if (angle == 270) { c = 0; s = -1; }
  else if (angle == 315) { c = kCos45; s = -kCos45; }
  else if (angle == 10) { c = 0.984807753012208; s = 0.17364817766693033; }
  else {
    const double r = angle * kGeomPi / 180;
    c = std::cos(r);
    s = std::sin(r);
  }
  const double dx = double(p.x) - double(o.x);
  const double dy = double(p.y) - double(o.y);
  p.x = RoundToInt(dx * c - dy * s + o.x);
  p.y = RoundToInt(dy * c + dx * s + o.y);
}

void TransformPoint(CPoint& p, CPoint o, double angle, int side, int mirror, int order) {
  auto rotate = [&] {
    if (angle != 0) RotatePoint(p, angle, CPoint(0, 0));
  };
  auto reflect = [&] {
    if (side == 1) p.x = -p.x;
    if (mirror == 1 || mirror == 3) p.y = -p.y;
    if (mirror == 2 || mirror == 3) p.x = -p.x;
  };
  if (order == 1) {
    rotate();
    reflect();
  } else {
    reflect();
    rotate();
  }
  p.x += o.x;
  p.y += o.y;
}
