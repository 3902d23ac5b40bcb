#include "Geometry/geomdir.h"

#include <algorithm>
#include <cstdlib>

#include "Geometry/geomsegment.h"

int GetDirectionCode(CPoint a, CPoint b, int32_t t) {
  if (a.y - b.y > t) {
    if (b.x - a.x > t) return 1;
    if (a.x - b.x > t) return 7;
    return 0;
  }
  if (b.y - a.y > t) {
    if (b.x - a.x > t) return 3;
    if (a.x - b.x > t) return 5;
    return 4;
  }
  if (b.x > a.x) return 2;
  if (b.x < a.x) return 6;
  return b.y < a.y ? 0 : 4;
}

int GetTurnClass(CPoint a, CPoint b, CPoint c, CPoint d) {
  static const int kTurnTable[8][8] = {
      {4, 2, 3, 2, 4, 2, 1, 2}, {3, 4, 3, 0, 3, 4, 3, 2}, {3, 0, 4, 0, 1, 0, 4, 0},
      {1, 0, 1, 4, 1, 2, 1, 4}, {4, 2, 1, 2, 4, 2, 3, 2}, {3, 4, 3, 2, 3, 4, 3, 0},
      {1, 0, 4, 0, 3, 0, 4, 0}, {1, 2, 1, 4, 1, 0, 1, 4},
  };
  return kTurnTable[GetDirectionCode(a, b, 2)][GetDirectionCode(c, d, 2)];
}

CPoint StepInDirection(CPoint p, int32_t b, int code) {
  const int32_t k = TruncToInt(b * 0.7071067812);
  switch (code) {
    case 0: return CPoint(p.x, p.y - b);
    case 1: return CPoint(p.x + k, p.y - k);
    case 2: return CPoint(p.x + b, p.y);
    case 3: return CPoint(p.x + k, p.y + k);
    case 4: return CPoint(p.x, p.y + b);
    case 5: return CPoint(p.x - k, p.y + k);
    case 6: return CPoint(p.x - b, p.y);
    case 7: return CPoint(p.x - k, p.y - k);
    default: return CPoint(0, 0);
  }
}

int GetNextDirection(CPoint a, int b, int c, CPoint d) {
  if ((b % 2 != 0) != (c % 2 != 0)) {
    const int e = GetDirectionCode(a, d, 2);
    if (e == c)
      c += 4;
    else if (e == c + 1)
      c += 6;
    else
      c += 2;
  } else {
    c += 4;
  }
  return c % 8;
}

int32_t GetBearingKey(CPoint a, CPoint b) {
  const double dx = double(b.x) - double(a.x);
  const double dy = double(b.y) - double(a.y);
  auto part = [](double v) { return TruncToInt(std::atan(v) / kGeomPi * 900 + 0.5); };
  if (dx == 0) return dy < 0 ? 1800 : 0;
  if (dx > 0) {
    if (dy == 0) return 900;
    if (dy < 0) return 900 + part(-dy / dx);
    return 900 - part(dy / dx);
  }
  if (dy == 0) return 2700;
  if (dy > 0) return 2700 + part(dy / -dx);
  return 2700 - part(dy / dx);
}

bool AreSegmentsPerpendicular(CPoint a, CPoint b, CPoint c, CPoint d) {
  const bool v1 = a.x == b.x, h1 = a.y == b.y;
  const bool v2 = c.x == d.x, h2 = c.y == d.y;
  if ((v1 && h2) || (h1 && v2)) return true;
  if (v1 || v2) return false;
  const int64_t s1 = (int64_t(b.y) - a.y) / (int64_t(b.x) - a.x);
  const int64_t s2 = (int64_t(d.y) - c.y) / (int64_t(d.x) - c.x);
  return s1 * s2 == -1;
}

void GetLineSlopeIntercept(CPoint a, CPoint b, double& slope, double& intercept) {
  if (a.x == b.x) {
    slope = kVerticalSlope;
    intercept = a.x;
    return;
  }
  slope = double(b.y - a.y) / double(b.x - a.x);
  intercept = a.y - a.x * slope;
}

double GetLineIntercept(CPoint p, double slope) {
  if (slope == kVerticalSlope) return p.x;
  return p.y - p.x * slope;
}

namespace {

// The line through p at right angles to a line of the given slope.
void PerpendicularThrough(CPoint p, double slope, double& ps, double& pi) {
  if (slope == 0) {
    ps = kVerticalSlope;
    pi = p.x;
  } else if (slope == kVerticalSlope) {
    ps = 0;
    pi = p.y;
  } else {
    ps = -1 / slope;
    pi = ps == kVerticalSlope ? double(p.x) : p.y - p.x * ps;
  }
}

}  // namespace

bool PerpendicularFootOnLine(int32_t a, CPoint p, double s, CPointList& list) {
  double ps, pi;
  PerpendicularThrough(p, s, ps, pi);
  const double li = GetLineIntercept(p, s);
  const CPoint one(1, 1);
  double os, oi;
  PerpendicularThrough(one, s, os, oi);
  CPoint f;
  IntersectLines(s, li, os, oi, f);
  const double root = std::sqrt(double(f.x) * f.x + double(f.y) * f.y);
  const double o = root == 0 ? root - 0.5 : root + 0.5;
  CPoint q1, q2;
  GetPointAlong(one, f, TruncToInt(o - a), q1);
  GetPointAlong(one, f, TruncToInt(a + o), q2);
  CPoint r1, r2;
  const bool ok1 = IntersectLines(ps, pi, s, GetLineIntercept(q1, s), r1);
  const bool ok2 = IntersectLines(ps, pi, s, GetLineIntercept(q2, s), r2);
  if (!ok1 || !ok2) return false;
  list.push_back(r1);
  list.push_back(r2);
  return true;
}

double GetAngleCosine(CPoint a, CPoint b, CPoint c) {
  auto sq = [](CPoint p, CPoint q) {
    const double dx = double(p.x) - q.x, dy = double(p.y) - q.y;
    return dx * dx + dy * dy;
  };
  const double g = sq(a, c), l = sq(a, b);
  return (g + l - sq(b, c)) / (2 * std::sqrt(g) * std::sqrt(l));
}

CPoint RotatePointRadians(CPoint p, CPoint c, double angle) {
  const double dx = double(p.x) - c.x, dy = double(p.y) - c.y;
  const double cs = std::cos(angle), sn = std::sin(angle);
  return CPoint(TruncToInt(dx * cs - dy * sn + c.x), TruncToInt(dy * cs + dx * sn + c.y));
}

CPoint GetTangentPoint(CPoint a, CPoint b, int32_t r, int side) {
  const int32_t e = GetPointDistance(a, b);
  const double big = std::max(e, r), small = std::min(e, r);
  if (big == 0) return a;
  CPoint t;
  GetPointAlong(a, b, TruncToInt(std::sqrt(std::fabs(big * big - small * small))), t);
  return RotatePointRadians(t, a, (1.570796326795 - std::acos(small / big)) * side);
}

int64_t GetPointListLength(CPointList& list) {
  int64_t len = 0;
  for (size_t i = 1; i < list.size(); ++i) len += GetPointDistance(list[i - 1], list[i]);
  CPointList().swap(list);
  return len;
}

void SetBox(CBox& box, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  box = CBox(x1, y1, x2, y2);
}

void GrowBox(CBox& box, int32_t d) {
  box.x1 -= d;
  box.y1 -= d;
  box.x2 += d;
  box.y2 += d;
}

void ExtendBox(CBox& box, const CBox& other) {
  box.x1 = std::min(box.x1, other.x1);
  box.y1 = std::min(box.y1, other.y1);
  box.x2 = std::max(box.x2, other.x2);
  box.y2 = std::max(box.y2, other.y2);
}
