// Circle and arc approximation and the shape outlines of the polygon engine.
#include "circleapprox.h"

#include "cstools.h"
#include "plotitems.h"
#include "primitiv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
// Room of one arc outline as the callers reserve it (the last two words are
// kept free).
constexpr int kArcRoomUsable = MPAF_ARC_ROOM_WORDS - 2;

bool s_TableReady = false;

// Fills the table before main runs.
struct tCircleTableInit
{
  tCircleTableInit() { InitCircleErrorTable(); }
} s_CircleTableInit;

const double kOctagonFactor = (std::sqrt(2.0) - 1) / 2;

tMpafPoint Polar(double cx, double cy, double radius, double angle)
{
  return tMpafPoint{RoundToInt(cx + radius * std::cos(angle)), RoundToInt(cy + radius * std::sin(angle))};
}

void WriteEndHeader(tMpafPolygon* p)
{
  p->count = 0;
  p->flags = 0;
}

void StartContour(tMpafPolygon* p)
{
  p->count = 0;
  p->flags = 0;
}

size_t WordsUpTo(const tMpafPolygon* first, const tMpafPolygon* end)
{
  return size_t(end - first) + 1;
}

// Only the angle of a placement, mirrored placements by their signed angle:
// the point mapping of the result turns offsets about the origin.
tTransform RotationOnly(const tTransform& transform)
{
  const tRotation rotation = transform.Rotation();
  const int angle = rotation.IsMirrored() ? rotation.GetSignedAngle() : rotation.Angle();
  return tTransform(tRotation(uint16_t(angle)), 0, 0);
}
} // namespace

double CircleExcessTable[CIRCLE_MAX_SEGMENTS - CIRCLE_MIN_SEGMENTS + 1];

void InitCircleErrorTable()
{
  for (int n = CIRCLE_MIN_SEGMENTS; n <= CIRCLE_MAX_SEGMENTS; ++n)
    CircleExcessTable[n - CIRCLE_MIN_SEGMENTS] = 1 / std::cos(kPi / n) - 1;
  s_TableReady = true;
}

double CircleExcess(int n)
{
  if (!s_TableReady)
    InitCircleErrorTable();
  n = std::max(CIRCLE_MIN_SEGMENTS, std::min(CIRCLE_MAX_SEGMENTS, n));
  return CircleExcessTable[n - CIRCLE_MIN_SEGMENTS];
}

int CircleSegmentCount(double d, int precisionClass, const double* sweep)
{
  double tolerance;
  double size;
  if (precisionClass < 0)
  {
    if (precisionClass == -4)
      tolerance = 1600;
    else if (precisionClass == -3 || precisionClass == -2)
      tolerance = 16000;
    else
      tolerance = 320;
    size = d;
  }
  else
  {
    tolerance = 1;
    size = 2.0 * precisionClass;
  }
  int count;
  if (!(size > 0) || tolerance / size > CircleExcess(CIRCLE_MIN_SEGMENTS))
    count = CIRCLE_MIN_SEGMENTS;
  else
  {
    const double ratio = tolerance / size;
    int lo = CIRCLE_MIN_SEGMENTS;
    int hi = CIRCLE_MAX_SEGMENTS;
    while (hi - lo > 1)
    {
      const int mid = (lo + hi) / 2;
      if (ratio < CircleExcess(mid))
        lo = mid;
      else
        hi = mid;
    }
    count = hi;
  }
  if (sweep)
    count = 1 - int(std::trunc(count * *sweep / -kTwoPi));
  return count;
}

// ---------------------------------------------------------------------------
// Circles, ellipses and rings

tMpafPolygon* tMpafPolygon::AddCircle(int x, int y, int diameter, int precisionClass, double startAngle, int multiple)
{
  diameter = std::max(diameter, 4);
  int g = CircleSegmentCount(diameter / 2, precisionClass);
  if (multiple > 0)
    g = (g + multiple - 1) / multiple * multiple;
  const int m = (g + 7) / 8 * 8;
  const double step = kTwoPi / m;
  const double radius = (diameter / 2.0) / std::cos(step / 2);
  const int quarter = m / 4;
  tMpafPoint* pts = Points();
  // One quarter by sine and cosine, the others by exact quarter turns
  // (clockwise: (dx, dy) -> (dy, -dx)) so that the outline stays symmetric.
  for (int k = 0; k < quarter; ++k)
  {
    const double a = startAngle - (k + 0.5) * step;
    const int dx = RoundToInt(radius * std::cos(a));
    const int dy = RoundToInt(radius * std::sin(a));
    pts[k] = {x + dx, y + dy};
    pts[k + quarter] = {x + dy, y - dx};
    pts[k + 2 * quarter] = {x - dx, y - dy};
    pts[k + 3 * quarter] = {x - dy, y + dx};
  }
  return CloseContour(m);
}

tMpafPolygon* tMpafPolygon::AddEllipse(int x, int y, int rx, int ry, int precisionClass)
{
  const int n = CircleSegmentCount(rx, precisionClass);
  for (int i = 0; i < n; ++i)
  {
    const double a = kTwoPi * i / n;
    Point(i) = {RoundToInt(x - rx * std::cos(a)), RoundToInt(y + ry * std::sin(a))};
  }
  return CloseContour(n);
}

tMpafPolygon* tMpafPolygon::AddRing(int x, int y, int ix, int iy, int ox, int oy, bool separatePieces,
                                    int precisionClass)
{
  const int n = CircleSegmentCount(ox, precisionClass);
  const double step = kTwoPi / n;
  if (!separatePieces || ix <= 0)
  {
    tMpafPoint* pts = Points();
    int k = 0;
    for (int i = 0; i < n; ++i)
      pts[k++] = {RoundToInt(x - ox * std::cos(i * step)), RoundToInt(y + oy * std::sin(i * step))};
    pts[k++] = pts[0];
    if (ix > 0)
    {
      const int firstInner = k;
      for (int i = 0; i < n; ++i)
        pts[k++] = {RoundToInt(x - ix * std::cos(i * step)), RoundToInt(y + iy * std::sin(i * step))};
      pts[k++] = pts[firstInner];
      pts[k++] = pts[0];
    }
    count = k;
    return Terminate();
  }
  auto at = [&](double rx, double ry, double angle) {
    return tMpafPoint{RoundToInt(x + rx * std::cos(angle)), RoundToInt(y + ry * std::sin(angle))};
  };
  tMpafPolygon* c = this;
  for (int k = 0; k < n; ++k)
  {
    const double a0 = k * step;
    const double a1 = k == n - 1 ? 0.0 : (k + 1) * step;
    c->count = 5;
    c->flags = 0;
    c->Point(0) = at(ix, iy, a0);
    c->Point(1) = at(ix, iy, a1);
    c->Point(2) = at(ox, oy, a1);
    c->Point(3) = at(ox, oy, a0);
    c->Point(4) = c->Point(0);
    c = c->Terminate();
  }
  return c;
}

// ---------------------------------------------------------------------------
// Arcs

void AddMpafArcPoints(tMpafPolygon* contour, double x, double y, double r, double startAngle, int precisionClass,
                      double sweep)
{
  if (sweep < 0)
  {
    sweep = -sweep;
    startAngle = startAngle - kPi + sweep;
  }
  if (sweep == kPi)
  {
    // Half of the enclosing circle, clockwise from the start angle.
    tMpafPolygon scratch[CIRCLE_MAX_SEGMENTS + 8];
    tMpafPolygon* circle = scratch;
    StartContour(circle);
    circle->AddCircle(RoundToInt(x), RoundToInt(y), RoundToInt(2 * r), precisionClass, startAngle, 0);
    const int half = circle->count / 2;
    for (int i = 0; i < half; ++i)
      contour->AddPoint(circle->Point(i));
    return;
  }
  const int n = std::max(1, CircleSegmentCount(r, precisionClass, &sweep));
  for (int i = 0; i <= n; ++i)
    contour->AddPoint(Polar(x, y, r, startAngle - i * sweep / n));
}

tMpafPolygon* AddMpafEllipseArc(tMpafPolygon* contour, double x, double y, double rx, double ry, double startAngle,
                                double sweep, int precisionClass)
{
  const int n = std::max(1, CircleSegmentCount(rx, precisionClass, &sweep));
  for (int i = 0; i <= n; ++i)
  {
    const double a = startAngle + i * sweep / n;
    contour->Point(i) = {RoundToInt(x + rx * std::cos(a)), RoundToInt(y + ry * std::sin(a))};
  }
  contour->count = n + 1;
  return contour->Terminate();
}

double DrawnArcSweep(double sweep)
{
  if (!(sweep == sweep))
    return 0;
  const double turn = 2 * kPi;
  if (std::fabs(sweep) <= MPAF_ARC_MAX_TURNS * turn)
    return sweep;
  const double rest = std::isfinite(sweep) ? std::fmod(std::fabs(sweep), turn) : 0;
  return std::copysign(turn + rest, sweep);
}

tMpafPolygon* NewMpafEllipseArc(double x, double y, double rx, double ry, double startAngle, double sweep,
                                int precisionClass)
{
  sweep = DrawnArcSweep(sweep);
  // Room for every entry of the polyline, however many turns it makes.
  const int n = std::max(1, CircleSegmentCount(rx, precisionClass, &sweep));
  tMpafPolygon* buffer = NewMpafPolygon(n + 1);
  if (buffer)
    AddMpafEllipseArc(buffer, x, y, rx, ry, startAngle, sweep, precisionClass);
  return buffer;
}

namespace
{
struct tArcShape
{
  double x, y, r, t, u, start, sweep;
  bool separatePieces, roundCaps;
  int outerClass, capClass;
};

// Writes the arc outline at c and answers the end header behind it.
tMpafPolygon* BuildArc(tMpafPolygon* c, tArcShape a)
{
  double t = a.t, u = a.u;
  if (t + u < 2)
    t = 2 - u;
  if (a.roundCaps)
  {
    u = u + t;
    t = 0;
  }
  const bool caps = u != 0;
  const double capRadius = t + u;
  const double ri = std::max(0.0, a.r - t - u);
  const double ro = a.r + t + u;
  const double s = a.sweep;
  if (s >= kTwoPi)
    return c->AddRing(int(a.x), int(a.y), int(ri), int(ri), int(ro), int(ro), a.separatePieces, -1);

  int outerCount = 1;
  int innerCount = 1;
  if (s > 0)
  {
    int outerClass = a.outerClass;
    int innerClass = a.outerClass;
    if (a.outerClass >= 0 && a.r > 0)
    {
      outerClass = int(a.outerClass * ro / a.r);
      innerClass = int(a.outerClass * ri / a.r);
    }
    outerCount = std::max(1, CircleSegmentCount(ro, outerClass, &s));
    innerCount = std::max(1, CircleSegmentCount(ri, innerClass, &s));
  }
  const double f = s / outerCount;
  const double between = ro / std::cos(f / 2);
  const int capClass = a.capClass < 0 ? a.capClass : a.capClass / 2;
  const double sx = a.x + a.r * std::cos(a.start);
  const double sy = a.y + a.r * std::sin(a.start);
  const double ex = a.x + a.r * std::cos(a.start + s);
  const double ey = a.y + a.r * std::sin(a.start + s);

  if (!a.separatePieces)
  {
    StartContour(c);
    const bool wedge = ri <= 0;
    double span = kPi;
    if (wedge && caps)
    {
      const double l = a.r * std::sin(s / 2);
      const double alpha = a.r > l ? std::acos(l / a.r) : 0;
      const double beta = l < capRadius ? std::acos(l / capRadius) : 0;
      const double alphaSigned = s < kPi ? -alpha : alpha;
      span = kPi - (beta + alphaSigned);
    }
    bool merge = false;
    tMpafPoint removed{0, 0};
    if (caps)
    {
      AddMpafArcPoints(c, sx, sy, capRadius, a.start, capClass, span);
      if (wedge && c->count == 4)
      {
        removed = c->Point(3);
        c->count = 3;
        merge = true;
      }
    }
    if (!wedge)
    {
      for (int i = 0; i <= innerCount; ++i)
        c->AddPoint(Polar(a.x, a.y, ri, a.start + i * s / innerCount));
    }
    else if (!caps)
      c->AddPoint(int(a.x), int(a.y));
    if (caps)
    {
      AddMpafArcPoints(c, ex, ey, capRadius, a.start + s + kPi, capClass, -span);
      if (merge && c->count > 3)
      {
        tMpafPoint& p = c->Point(3);
        p.x = int((int64_t(p.x) + removed.x) / 2);
        p.y = int((int64_t(p.y) + removed.y) / 2);
      }
    }
    c->AddPoint(Polar(a.x, a.y, ro, a.start + s));
    for (int k = 0; k < outerCount; ++k)
      c->AddPoint(Polar(a.x, a.y, between, a.start + s - f / 2 - k * f));
    c->AddPoint(Polar(a.x, a.y, ro, a.start));
    return c->CloseContour(-1);
  }

  // Separate pieces: the vertex angles from the end of the arc back to its
  // start, half steps at both ends.
  std::vector<double> angles;
  std::vector<double> radii;
  angles.push_back(a.start + s);
  radii.push_back(ro);
  for (int k = 0; k < outerCount; ++k)
  {
    angles.push_back(a.start + s - f / 2 - k * f);
    radii.push_back(between);
  }
  angles.push_back(a.start);
  radii.push_back(ro);
  const tMpafPoint centre{RoundToInt(a.x), RoundToInt(a.y)};
  auto inner = [&](double angle) { return ri > 0 ? Polar(a.x, a.y, ri, angle) : centre; };
  for (size_t j = 0; j + 1 < angles.size(); ++j)
  {
    StartContour(c);
    c->AddPoint(inner(angles[j]));
    c->AddPoint(Polar(a.x, a.y, radii[j], angles[j]));
    c->AddPoint(Polar(a.x, a.y, radii[j + 1], angles[j + 1]));
    c->AddPoint(inner(angles[j + 1]));
    c = c->CloseContour(-1);
  }
  if (caps)
  {
    // Each cap: its half circle, then back through a point an eighth of the
    // cap radius inside the arc body, so that the piece does not cross
    // itself (the start cap runs from the outer to the inner corner, the end
    // cap from the inner to the outer one).
    auto capPiece = [&](double cx, double cy, double capStart, double capSweep, double endAngle, bool startCap) {
      StartContour(c);
      AddMpafArcPoints(c, cx, cy, capRadius, capStart, capClass, capSweep);
      if (c->count == 0)
        return;
      const tMpafPoint middle = c->Point(c->count / 2);
      const double dx = cx - middle.x;
      const double dy = cy - middle.y;
      const double len = std::sqrt(dx * dx + dy * dy);
      tMpafPoint body{RoundToInt(cx), RoundToInt(cy)};
      if (len > 0)
        body = {RoundToInt(cx + dx / len * capRadius / 8), RoundToInt(cy + dy / len * capRadius / 8)};
      const tMpafPoint outerCorner = Polar(a.x, a.y, ro, endAngle);
      const tMpafPoint innerCorner = inner(endAngle);
      c->AddPoint(startCap ? innerCorner : outerCorner);
      c->AddPoint(body);
      c->AddPoint(startCap ? outerCorner : innerCorner);
      c = c->CloseContour(-1);
    };
    capPiece(sx, sy, a.start, kPi, a.start, true);
    capPiece(ex, ey, a.start + s + kPi, -kPi, a.start + s, false);
  }
  WriteEndHeader(c);
  return c;
}
} // namespace

namespace
{
// The arc outline built in a scratch block; answers the words it takes (end
// header included). The largest outline (separate pieces of 257 steps with
// two caps of 130 points) takes about 1815 words, so the scratch block of
// twice the callers' room always holds it.
size_t BuildArcInScratch(const tArcShape& shape, const tMpafPolygon*& built)
{
  thread_local std::vector<tMpafPolygon> scratch(2 * MPAF_ARC_ROOM_WORDS);
  const tMpafPolygon* end = BuildArc(scratch.data(), shape);
  built = scratch.data();
  return WordsUpTo(scratch.data(), end);
}
} // namespace

tMpafPolygon* tMpafPolygon::AddArc(double x, double y, double r, double t, double u, double startAngle, double sweep,
                                   bool separatePieces, bool roundCaps, int outerClass, int capClass)
{
  // Built in a scratch block first: the caller's room is checked before
  // anything is written into it.
  tArcShape shape{x, y, r, t, u, startAngle, sweep, separatePieces, roundCaps, outerClass, capClass};
  const tMpafPolygon* built = nullptr;
  size_t words = BuildArcInScratch(shape, built);
  if (words > size_t(kArcRoomUsable))
  {
    std::fprintf(stderr, "Out of memory in MPAF (allocated: %d, used: %d) (%f %f) [%f]\n", kArcRoomUsable,
                 int(words), x, y, r / 320);
    // The same outline as one contour always fits.
    shape.separatePieces = false;
    words = BuildArcInScratch(shape, built);
  }
  std::memcpy(static_cast<void*>(this), built, words * sizeof(tMpafPolygon));
  return this + (words - 1);
}

tMpafPolygon* NewMpafArcOutline(double x, double y, double r, double t, double u, double startAngle, double sweep,
                                bool separatePieces, bool roundCaps, int outerClass, int capClass)
{
  const tArcShape shape{x, y, r, t, u, startAngle, sweep, separatePieces, roundCaps, outerClass, capClass};
  const tMpafPolygon* built = nullptr;
  const size_t words = BuildArcInScratch(shape, built);
  const size_t room = std::max(words, size_t(MPAF_ARC_ROOM_WORDS));
  auto* buffer = static_cast<tMpafPolygon*>(std::malloc(room * sizeof(tMpafPolygon)));
  if (!buffer)
    return nullptr;
  std::memcpy(static_cast<void*>(buffer), built, words * sizeof(tMpafPolygon));
  return buffer;
}

// ---------------------------------------------------------------------------
// Lines, rectangles and pads

tMpafPolygon* tMpafPolygon::AddThickLine(int x1, int y1, int x2, int y2, int width, int precisionClass)
{
  const bool distinct = x1 != x2 || y1 != y2;
  const double phi = distinct ? std::atan2(double(y2) - y1, double(x2) - x1) + kPi / 2 : 0.0;
  tMpafPolygon* next = AddCircle(x1, y1, width, precisionClass < 0 ? precisionClass : precisionClass / 2, phi, 0);
  if (distinct)
  {
    // The half facing the end point moves there: a stadium.
    const int half = count / 2;
    for (int i = 0; i < half; ++i)
    {
      Point(i).x += x2 - x1;
      Point(i).y += y2 - y1;
    }
    Point(count - 1) = Point(0);
  }
  return next;
}

tMpafPolygon* tMpafPolygon::AddRectangle(int x1, int y1, int x2, int y2)
{
  const int xl = std::min(x1, x2), xh = std::max(x1, x2);
  const int yl = std::min(y1, y2), yh = std::max(y1, y2);
  Point(0) = {xh, yl};
  Point(1) = {xl, yl};
  Point(2) = {xl, yh};
  Point(3) = {xh, yh};
  return CloseContour(4);
}

tMpafPolygon* tMpafPolygon::AddRoundedRectangle(int x, int y, int width, int height, int growth, int roundness,
                                                const tTransform& transform, int precisionClass)
{
  const int rho = int(int64_t(std::min(width, height)) * roundness / 200);
  if (roundness != 0)
  {
    width -= 2 * rho;
    height -= 2 * rho;
  }
  const tTransform rotation = RotationOnly(transform);
  const int hw = width / 2;
  const int hh = height / 2;
  tMpafPoint corners[4] = {{hw, -hh}, {-hw, -hh}, {-hw, hh}, {hw, hh}};
  for (auto& corner : corners)
    rotation.TransformPoint(corner.x, corner.y);
  if (growth + rho > 0)
  {
    const double start = rotation.Rotation().GetDegrees() * kPi / 180;
    tMpafPolygon* next = AddCircle(x, y, 2 * (growth + rho), precisionClass, start, 0);
    const int m = count - 1;
    const int run = m / 4;
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < run; ++i)
      {
        Point(j * run + i).x += corners[j].x;
        Point(j * run + i).y += corners[j].y;
      }
    Point(m) = Point(0);
    return next;
  }
  for (int j = 0; j < 4; ++j)
    Point(j) = {x + corners[j].x, y + corners[j].y};
  return CloseContour(4);
}

tMpafPolygon* tMpafPolygon::AddOctagonPad(int x, int y, int diameter, int growth, const tTransform& transform,
                                          int precisionClass, int elongation, bool offset)
{
  const tTransform rotation = RotationOnly(transform);
  const bool roundGrowth = precisionClass < 0 && growth > 0;
  const int size = roundGrowth ? diameter : diameter + 2 * growth;
  const int h = size / 2;
  const int q = int(size * kOctagonFactor);
  tMpafPoint corners[8] = {{h, -q}, {q, -h}, {-q, -h}, {-h, -q}, {-h, q}, {-q, h}, {q, h}, {h, q}};
  const bool oblique = (rotation.Rotation().Angle() & 0x3FF) != 0;
  // With round growth the corners always follow the rotation, so that each
  // run of the rotated circle meets its own corner.
  if (roundGrowth || elongation != 0 || oblique)
    for (auto& corner : corners)
      rotation.TransformPoint(corner.x, corner.y);
  int cx = x, cy = y;
  if (elongation != 0)
  {
    int vx = elongation / 2, vy = 0;
    rotation.TransformPoint(vx, vy);
    for (int j : {0, 1, 6, 7})
    {
      corners[j].x += vx;
      corners[j].y += vy;
    }
    for (int j = 2; j <= 5; ++j)
    {
      corners[j].x -= vx;
      corners[j].y -= vy;
    }
    if (offset)
    {
      cx += vx;
      cy += vy;
    }
  }
  if (roundGrowth)
  {
    const double start = rotation.Rotation().GetDegrees() * kPi / 180;
    tMpafPolygon* next = AddCircle(cx, cy, 2 * growth, precisionClass, start, 8);
    const int m = count - 1;
    const int run = m / 8;
    for (int j = 0; j < 8; ++j)
      for (int i = 0; i < run; ++i)
      {
        Point(j * run + i).x += corners[j].x;
        Point(j * run + i).y += corners[j].y;
      }
    Point(m) = Point(0);
    return next;
  }
  for (int j = 0; j < 8; ++j)
    Point(j) = {cx + corners[j].x, cy + corners[j].y};
  return CloseContour(8);
}

// ---------------------------------------------------------------------------
// Splines and rounded offsets

tMpafPolygon* AddMpafThickBezier(tMpafPolygon* buffer, const tPoint controlPoints[4], int width, int /*precisionClass*/)
{
  cPlotSpline::GetOutline(controlPoints, width, buffer);
  return buffer;
}

namespace
{
// The points of the rounded offset of a closed contour, before AddPoint
// merges any of them.
std::vector<tMpafPoint> RoundedOffsetPoints(const tMpafPolygon* source, double radius)
{
  std::vector<tMpafPoint> points;
  if (source->count <= 3)
    return points;
  const int n = source->count - 1; // distinct vertices of the closed contour
  for (int i = 0; i < n; ++i)
  {
    const tMpafPoint& p = source->Point(i);
    const tMpafPoint& prev = source->Point((i + n - 1) % n);
    const tMpafPoint& next = source->Point((i + 1) % n);
    const double from = std::atan2(double(p.y) - prev.y, double(p.x) - prev.x) + kPi / 2;
    const double to = std::atan2(double(next.y) - p.y, double(next.x) - p.x) + kPi / 2;
    double span = std::fmod(from - to, kTwoPi);
    if (span < 0)
      span += kTwoPi;
    const int steps = CircleSegmentCount(radius, -1, &span);
    const double step = steps < 3 ? span : span / (steps - 1);
    if (!(step > 0))
      continue;
    const double distance = radius / std::cos(step / 2);
    const double end = from - span;
    for (double angle = from - step / 2; angle > end; angle -= step)
      points.push_back(Polar(p.x, p.y, distance, angle));
  }
  return points;
}
} // namespace

tMpafPolygon* AddMpafRoundedOffset(const tMpafPolygon* source, tMpafPolygon* target, double radius)
{
  StartContour(target);
  if (source->count <= 3)
    return target;
  for (const tMpafPoint& p : RoundedOffsetPoints(source, radius))
    target->AddPoint(p);
  target->CloseContour(-1);
  return target;
}

tMpafPolygon* NewMpafRoundedOffset(const tMpafPolygon* source, double radius)
{
  const std::vector<tMpafPoint> points = RoundedOffsetPoints(source, radius);
  tMpafPolygon* target = NewMpafPolygon(int(points.size()) + 1, 1);
  if (!target)
    return nullptr;
  StartContour(target);
  if (source->count <= 3)
    return target;
  for (const tMpafPoint& p : points)
    target->AddPoint(p);
  target->CloseContour(-1);
  return target;
}
