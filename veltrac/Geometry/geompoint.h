// Packed points, boxes and the point operations of the engine's integer
// geometry. Every function here is a pure function of its arguments.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

// A point in engine units (y grows upward). In memory x comes first, then y,
// so that a point travels as one 64-bit word with x in the low half.
struct CPoint {
  int32_t x = 0;
  int32_t y = 0;

  CPoint() = default;
  CPoint(int32_t px, int32_t py) : x(px), y(py) {}

  bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
  bool operator!=(const CPoint& o) const { return !(*this == o); }

  // The packed 64-bit form: x in the low 32 bits, y in the high 32 bits.
  uint64_t Packed() const {
    return static_cast<uint64_t>(static_cast<uint32_t>(x)) |
           (static_cast<uint64_t>(static_cast<uint32_t>(y)) << 32);
  }
  static CPoint FromPacked(uint64_t w) {
    return CPoint(static_cast<int32_t>(static_cast<uint32_t>(w & 0xffffffffu)),
                  static_cast<int32_t>(static_cast<uint32_t>(w >> 32)));
  }
};
static_assert(sizeof(CPoint) == 8, "a point is one 64-bit word");

// An axis-parallel box: x1 left, y1 bottom, x2 right, y2 top. Box tests are
// inclusive unless an operation says otherwise.
struct CBox {
  int32_t x1 = 0;
  int32_t y1 = 0;
  int32_t x2 = 0;
  int32_t y2 = 0;

  CBox() = default;
  CBox(int32_t a, int32_t b, int32_t c, int32_t d) : x1(a), y1(b), x2(c), y2(d) {}
  bool operator==(const CBox& o) const {
    return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2;
  }
  bool operator!=(const CBox& o) const { return !(*this == o); }
};

// The engine's growable list of points.
typedef std::vector<CPoint> CPointList;

// Slope of a vertical line in the slope-and-intercept form of a line.
constexpr double kVerticalSlope = 9999999.0;
// A double at most this far from zero counts as zero.
constexpr double kGeomEpsilon = 1e-10;
constexpr double kGeomPi = 3.141592653589793;
constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kCos45 = 0.7071067811865476;

inline bool IsNearZero(double v) { return std::fabs(v) <= kGeomEpsilon; }

// Rounds half away from zero: +0.5 for positive values, -0.5 for zero and
// negative values, then truncates toward zero.
inline int32_t RoundToInt(double v) {
  return static_cast<int32_t>(v > 0 ? v + 0.5 : v - 0.5);
}
// Converts toward zero without adjustment.
inline int32_t TruncToInt(double v) { return static_cast<int32_t>(v); }

inline void InitPointZero(CPoint& p) { p.x = 0; p.y = 0; }
inline void InitPointZero(CPoint* points, size_t count) {
  for (size_t i = 0; i < count; ++i) InitPointZero(points[i]);
}
inline void SetPoint(CPoint& p, int32_t x, int32_t y) { p.x = x; p.y = y; }

inline bool IsPointInBox(CPoint p, const CBox& b, bool inclusive = true) {
  if (inclusive) return b.x1 <= p.x && p.x <= b.x2 && b.y1 <= p.y && p.y <= b.y2;
  return b.x1 < p.x && p.x < b.x2 && b.y1 < p.y && p.y < b.y2;
}

inline bool BoxesOverlap(const CBox& a, const CBox& b) {
  return b.x1 <= a.x2 && b.x2 >= a.x1 && b.y1 <= a.y2 && b.y2 >= a.y1;
}

// Bounding box of the list; an empty list leaves the box as passed.
void GetPointListBox(const CPointList& points, CBox& box);
void GetPointListBox(const CPoint* points, size_t count, CBox& box);

// (a + b) / 2 in double precision, rounded half away from zero.
int32_t RoundedMean(int32_t a, int32_t b);

int32_t GetPointDistance(CPoint a, CPoint b);
// Cosine of the angle at a between a->b and a->c.
double CosAngleAt(CPoint a, CPoint b, CPoint c);
bool ProjectsOntoSegment(CPoint p, CPoint a, CPoint b);
int32_t GetPointSegmentDistance(CPoint p, CPoint a, CPoint b);
int32_t GetPointLineDistance(CPoint p, CPoint a, CPoint b);
int32_t GetPointSegmentFootDistance(CPoint p, CPoint a, CPoint b);
int32_t GetPointSegmentFarDistance(CPoint p, CPoint a, CPoint b);
void ProjectPointOnLine(CPoint p, CPoint a, CPoint b, CPoint& foot);
void GetPointAlong(CPoint a, CPoint b, int32_t d, CPoint& out);
bool IsPointOnSegment(CPoint p, CPoint a, CPoint b);
// Rotates counterclockwise (y up) about the origin o; angle in degrees.
void RotatePoint(CPoint& p, double angle, CPoint o);
// Places a component-relative point on the board: rotation and mirroring in
// the given order, then the translation by o. Side 1 is the back side.
void TransformPoint(CPoint& p, CPoint o, double angle, int side, int mirror, int order);
