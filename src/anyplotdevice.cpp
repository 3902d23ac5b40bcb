// The output device base: queued and immediate primitives, generic fallbacks
// of the low-level operations, drill symbols, clipping and cache playback.
#include "anyplotdevice.h"

#include "circleapprox.h"
#include "drillsymbols.h"
#include "messages.h"
#include "o_drawin.h"
#include "plotitems.h"
#include "polygondrawer.h"
#include "polygonengine.h"
#include "status.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace
{
constexpr double kPi = 3.14159265358979323846;
// Crossings kept on one scan line.
constexpr int kMaxCrossings = 100;
// Sampled points of a Bezier curve.
constexpr int kBezierSteps = 100;

int32_t RoundTo32(double value)
{
  if (!(value == value))
    return 0;
  if (value >= 2147483647.0)
    return INT32_MAX;
  if (value <= -2147483648.0)
    return INT32_MIN;
  return int32_t(std::lround(value));
}

int32_t Clamp32(int64_t value) { return int32_t(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, value))); }

tRotation PlacedRotation(const tTransform& transform, const tRotation* own)
{
  return tRotation::ComposeUnmirrored(transform.Rotation(), own ? *own : tRotation(), true);
}

bool IsRealSpan(uint8_t span) { return (span >> 4) >= (span & 0x0F); }

// Segments of the drill symbols in units of the half size h (and of k for the
// framed symbols), as (x1, y1, x2, y2) in -1, 0, 1.
struct tSymbolSegment
{
  int8_t x1, y1, x2, y2;
};
constexpr tSymbolSegment kPlus[] = {{-1, 0, 1, 0}, {0, -1, 0, 1}};
constexpr tSymbolSegment kCross[] = {{-1, 1, 1, -1}, {-1, -1, 1, 1}};
constexpr tSymbolSegment kSquareUp[] = {{0, 0, 0, 1}, {0, 1, 1, 1},   {1, 1, 1, -1},
                                        {1, -1, -1, -1}, {-1, -1, -1, 1}, {-1, 1, 0, 1}};
constexpr tSymbolSegment kDiamondUp[] = {{0, 0, 0, 1}, {0, 1, 1, 0}, {1, 0, 0, -1}, {0, -1, -1, 0}, {-1, 0, 0, 1}};
constexpr tSymbolSegment kHourglass[] = {{-1, -1, 1, 1}, {1, 1, -1, 1}, {-1, 1, 1, -1}, {1, -1, -1, -1}};
constexpr tSymbolSegment kBowTie[] = {{-1, -1, 1, 1}, {1, 1, 1, -1}, {1, -1, -1, 1}, {-1, 1, -1, -1}};
constexpr tSymbolSegment kPlusUpperRight[] = {{-1, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, -1}, {0, -1, -1, 0}};
constexpr tSymbolSegment kPlusLowerRight[] = {{-1, 0, 1, 0}, {1, 0, 0, -1}, {0, -1, 0, 1}, {0, 1, -1, 0}};
constexpr tSymbolSegment kCrossVertical[] = {{-1, -1, 1, 1}, {1, -1, -1, 1}, {0, 1, 0, -1}};
constexpr tSymbolSegment kCrossHorizontal[] = {{-1, -1, 1, 1}, {1, -1, -1, 1}, {-1, 0, 1, 0}};
constexpr tSymbolSegment kYDown[] = {{0, -1, 0, 0}, {0, 0, -1, 1}, {-1, 1, 1, 1}, {1, 1, 0, 0}};
constexpr tSymbolSegment kYUp[] = {{0, 1, 0, 0}, {0, 0, -1, -1}, {-1, -1, 1, -1}, {1, -1, 0, 0}};
constexpr tSymbolSegment kYRight[] = {{-1, 0, 0, 0}, {0, 0, 1, 1}, {1, 1, 1, -1}, {1, -1, 0, 0}};
constexpr tSymbolSegment kYLeft[] = {{1, 0, 0, 0}, {0, 0, -1, 1}, {-1, 1, -1, -1}, {-1, -1, 0, 0}};
constexpr tSymbolSegment kSquare[] = {{-1, 1, 1, 1}, {1, 1, 1, -1}, {1, -1, -1, -1}, {-1, -1, -1, 1}};
constexpr tSymbolSegment kSlash[] = {{-1, -1, 1, 1}};

struct tSymbolSegments
{
  const tSymbolSegment* segments;
  int count;
};
template <size_t N>
constexpr tSymbolSegments Segments(const tSymbolSegment (&segments)[N])
{
  return {segments, int(N)};
}
}  // namespace

AnyPlotDevice::AnyPlotDevice() : m_Extent(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX) {}

AnyPlotDevice::~AnyPlotDevice() = default;

// ---- low-level output ----

void AnyPlotDevice::GetScaleFactors(double& scaleX, double& scaleY) const
{
  scaleX = 1.0;
  scaleY = 1.0;
}

void AnyPlotDevice::Ellipse(int32_t x, int32_t y, int32_t rx, int32_t ry)
{
  tMpafShapeBuffer buffer;
  if (!buffer)
    return;
  buffer.get()->AddEllipse(x, y, rx, ry, rx);
  Polyline(buffer.get());
}

void AnyPlotDevice::ArcOutline(int32_t x, int32_t y, int32_t rx, int32_t ry, double start, double sweep, bool reverse)
{
  tMpafPolygon* buffer = NewMpafEllipseArc(x, y, rx, ry, start, sweep, rx);
  if (!buffer)
    return;
  if (reverse)
    buffer->Reverse();
  Polyline(buffer);
  std::free(buffer);
}

void AnyPlotDevice::Polyline(const tMpafPolygon* polygon)
{
  if (!polygon || polygon->IsEnd())
    return;
  for (int i = 0; i + 1 < polygon->count; ++i)
    Line(polygon->Point(i).x, polygon->Point(i).y, polygon->Point(i + 1).x, polygon->Point(i + 1).y);
}

void AnyPlotDevice::Polygon(const tMpafPolygon* polygon)
{
  Polyline(polygon);
  if (!m_OutlinesOnly)
    ScanFill(polygon);
}

void AnyPlotDevice::ScanFill(const tMpafPolygon* polygon)
{
  // The contour is read, never written: vertex heights are doubled plus one
  // on the fly, so that no vertex lies on a scan line (scan lines sit at even
  // doubled heights).
  if (!polygon || polygon->IsEnd())
    return;
  const int n = polygon->count;
  int64_t smallest = polygon->Point(0).y;
  int64_t largest = smallest;
  for (int i = 1; i < n; ++i)
  {
    smallest = std::min<int64_t>(smallest, polygon->Point(i).y);
    largest = std::max<int64_t>(largest, polygon->Point(i).y);
  }
  const int64_t overlap = std::max<int64_t>(m_FillOverlap == 0 ? 1 : m_FillOverlap, std::llround(m_PenWidth * 0.05));
  const int64_t spacing = std::max<int64_t>(1, int64_t(m_PenWidth) - overlap);
  int64_t crossings[kMaxCrossings];
  bool ascending = true;
  for (int64_t y = smallest; y <= largest; y += spacing)
  {
    int found = 0;
    const int64_t scan = 2 * y;
    for (int i = 0; i + 1 < n; ++i)
    {
      const tMpafPoint& a = polygon->Point(i);
      const tMpafPoint& b = polygon->Point(i + 1);
      const int64_t ya = 2 * int64_t(a.y) + 1;
      const int64_t yb = 2 * int64_t(b.y) + 1;
      if (ya == yb || scan < std::min(ya, yb) || scan > std::max(ya, yb))
        continue;
      const double t = double(scan - ya + 1) / double(yb - ya);
      const int64_t x = int64_t(a.x) + std::llround(t * (double(b.x) - a.x));
      if (x < std::min(a.x, b.x) || x > std::max(a.x, b.x))
        continue;
      if (found < kMaxCrossings)
        crossings[found++] = x;
    }
    if (ascending)
      std::sort(crossings, crossings + found);
    else
      std::sort(crossings, crossings + found, [](int64_t l, int64_t r) { return l > r; });
    ascending = !ascending;
    for (int i = 0; i + 1 < found; i += 2)
      Line(int32_t(crossings[i]), int32_t(y), int32_t(crossings[i + 1]), int32_t(y));
  }
}

void AnyPlotDevice::Bezier(const tPoint controlPoints[4])
{
  // Room for the samples, the end point and the end header.
  tMpafPolygon* buffer = NewMpafPolygon(kBezierSteps + 2);
  if (!buffer)
    return;
  const tPoint* p = controlPoints;
  for (int i = 0; i < kBezierSteps; ++i)
  {
    const double t = i * 0.01;
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    buffer->Point(i).x = int32_t(a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x);
    buffer->Point(i).y = int32_t(a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y);
  }
  // The curve ends on its last control point.
  buffer->Point(kBezierSteps).x = p[3].x;
  buffer->Point(kBezierSteps).y = p[3].y;
  buffer->count = kBezierSteps + 1;
  buffer->flags = tMpafPolygon::FLAG_OUTER;
  buffer->Terminate();
  Polyline(buffer);
  std::free(buffer);
}

void AnyPlotDevice::GetPenPosition(int32_t& x, int32_t& y) const
{
  x = 0;
  y = 0;
}

bool AnyPlotDevice::Flush()
{
  if (m_DrawImmediately || !m_Cache)
    return true;
  cPlotItem* item = m_Cache->TakeNearest(0, 0);
  while (item)
  {
    if (!SetStatusText(QString(), false))
      break;
    item->Draw(*this);
    int32_t x = 0, y = 0;
    GetPenPosition(x, y);
    item = m_Cache->TakeNearest(x, y);
  }
  m_Cache->Clear();
  return true;
}

int32_t AnyPlotDevice::ToDeviceX(int32_t distance) const { return RoundTo32(distance * m_ScaleX); }

int32_t AnyPlotDevice::ToDeviceY(int32_t distance) const { return RoundTo32(distance * m_ScaleY); }

int32_t AnyPlotDevice::FromDeviceX(int32_t distance) const
{
  return m_ScaleX == 0 ? 0 : RoundTo32(distance / m_ScaleX);
}

int32_t AnyPlotDevice::FromDeviceY(int32_t distance) const
{
  return m_ScaleY == 0 ? 0 : RoundTo32(distance / m_ScaleY);
}

void AnyPlotDevice::ColoredText(int32_t size, int ratio, int font, const tTransform& placement, const QString& text,
                                int layer, int alignment, int lineDistance, const QColor& colour)
{
  tTransform shown = placement;
  if (IsMirroredView())
  {
    tRotation rotation = shown.Rotation();
    rotation.SetMirrored(!rotation.IsMirrored());
    rotation.SetAngle((tRotation::FULL_TURN - rotation.Angle()) % tRotation::FULL_TURN);
    shown.SetRotation(rotation);
    shown.UpdateSinCos();
  }
  QBrush brush = LayerBrush(layer);
  brush.setColor(colour);
  Text(size, ratio, font, shown, text, layer, alignment, lineDistance, brush);
}

// ---- queued primitives ----

void AnyPlotDevice::Drill(int32_t x, int32_t y, int32_t diameter, int layer, uint8_t span)
{
  m_Transform.TransformPoint(x, y);
  // A span whose last layer lies below its first stands for every layer.
  if (!IsRealSpan(span))
    span = 0xF0;
  if (m_DrawImmediately)
  {
    UseDrillLayerSpan(span);
    if (m_DrawImmediately)
    {
      DrillSymbol(x, y, diameter, layer);
      return;
    }
  }
  if (IsRealSpan(m_DrillSpan) && m_DrillSpan != span)
    return;
  if (m_DrawImmediately || !m_Cache)
  {
    DrillSymbol(x, y, diameter, layer);
    return;
  }
  m_Cache->Add(new (m_Cache->Pool()) cPlotDrill(x, y, diameter, uint8_t(layer)));
}

void AnyPlotDevice::WideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int layer)
{
  m_Transform.TransformPoint(x1, y1);
  m_Transform.TransformPoint(x2, y2);
  if (m_DrawImmediately || !m_Cache)
  {
    WideLineNow(x1, y1, x2, y2, width, layer);
    return;
  }
  m_Cache->Add(new (m_Cache->Pool()) cPlotLine(x1, y1, x2, y2, width, uint8_t(layer)));
}

void AnyPlotDevice::Rectangle(int32_t x, int32_t y, int32_t width, int32_t height, int layer, uint8_t roundness,
                              const tRotation* rotation)
{
  m_Transform.TransformPoint(x, y);
  const tRotation placed = PlacedRotation(m_Transform, rotation);
  if (m_DrawImmediately || !m_Cache)
  {
    RectangleNow(x, y, width, height, layer, roundness, tTransform(placed, 0, 0));
    return;
  }
  m_Cache->Add(new (m_Cache->Pool()) cPlotRectangle(x, y, placed, width, height, uint8_t(layer), roundness));
}

void AnyPlotDevice::Circle(int32_t x, int32_t y, int32_t radius, int32_t width, int layer)
{
  m_Transform.TransformPoint(x, y);
  if (m_DrawImmediately || !m_Cache)
  {
    CircleNow(x, y, radius, width, layer);
    return;
  }
  m_Cache->Add(new (m_Cache->Pool()) cPlotCircle(x, y, radius, width, layer));
}

void AnyPlotDevice::Arc(int32_t x, int32_t y, double radius, int32_t width, double start, double sweep,
                        uint8_t capStyle, int layer)
{
  double cx = x, cy = y;
  m_Transform.TransformPointD(cx, cy);
  const int32_t ix = Clamp32(int64_t(std::trunc(std::max(-2147483648.0, std::min(2147483647.0, cx)))));
  const int32_t iy = Clamp32(int64_t(std::trunc(std::max(-2147483648.0, std::min(2147483647.0, cy)))));
  const int32_t r = RoundTo32(radius);
  start += m_Transform.Rotation().GetDegrees() * kPi / 180.0;
  if (m_Transform.IsMirrored())
  {
    start = kPi - (start + sweep);
    if (start < 0)
      start += 2 * kPi * std::ceil(-start / (2 * kPi));
    while (start < 0)
      start += 2 * kPi;
  }
  if (m_DrawImmediately || !m_Cache)
  {
    ArcNow(ix, iy, r, width, start, sweep, capStyle, layer);
    return;
  }
  m_Cache->Add(new (m_Cache->Pool()) cPlotArc(ix, iy, r, width, start, sweep, capStyle, uint8_t(layer)));
}

void AnyPlotDevice::Disc(int32_t x, int32_t y, int32_t diameter, int layer)
{
  m_Transform.TransformPoint(x, y);
  if (m_DrawImmediately || !m_Cache)
  {
    DiscNow(x, y, diameter, layer);
    return;
  }
  m_Cache->Add(new (m_Cache->Pool()) cPlotPie(x, y, diameter, layer));
}

void AnyPlotDevice::Octagon(int32_t x, int32_t y, int32_t diameter, int layer, const tRotation* rotation)
{
  m_Transform.TransformPoint(x, y);
  const tRotation placed = PlacedRotation(m_Transform, rotation);
  if (m_DrawImmediately || !m_Cache)
  {
    OctagonNow(x, y, diameter, layer, tTransform(placed, 0, 0));
    return;
  }
  m_Cache->Add(new (m_Cache->Pool()) cPlotOctagon(x, y, placed, diameter, uint8_t(layer)));
}

void AnyPlotDevice::Spline(const tPoint points[4], int32_t width, int layer)
{
  tPoint mapped[4];
  for (int i = 0; i < 4; ++i)
  {
    mapped[i] = points[i];
    m_Transform.TransformPoint(mapped[i].x, mapped[i].y);
  }
  if (m_DrawImmediately || !m_Cache)
  {
    SplineNow(mapped, width, layer, tTransform::Identity());
    return;
  }
  m_Cache->Add(new (m_Cache->Pool()) cPlotSpline(mapped, width, uint8_t(layer)));
}

void AnyPlotDevice::FilledPolygon(const tMpafPolygon* polygon, int32_t width, int32_t spacing, int layer, int mode)
{
  if (!polygon)
    return;
  try
  {
    cDefaultPolygonDrawer drawer(polygon, width, FromDeviceX(m_FillOverlap == 0 ? 1 : m_FillOverlap), layer, this);
    drawer.DrawOutline();
    drawer.DrawArea(mode, spacing);
  }
  catch (const std::bad_alloc&)
  {
    // A scan line with more crossings than memory allows: the area is left
    // unfilled and the drawing goes on.
    OutOfMemory();
  }
}

void AnyPlotDevice::Hole(int32_t x, int32_t y, int32_t diameter)
{
  m_Transform.TransformPoint(x, y);
  HoleNow(x, y, diameter);
}

// ---- immediate primitives ----

void AnyPlotDevice::WideLineNow(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int /*layer*/)
{
  if (width == 0 || (ToDeviceX(width) < 2 && ToDeviceY(width) < 2))
  {
    Line(ToDeviceX(x1), ToDeviceY(y1), ToDeviceX(x2), ToDeviceY(y2));
    return;
  }
  tMpafShapeBuffer buffer;
  if (!buffer)
    return;
  buffer.get()->AddThickLine(x1, y1, x2, y2, width, ToDeviceX(width));
  PolygonToDevice(buffer.get());
  Polygon(buffer.get());
}

void AnyPlotDevice::RectangleNow(int32_t x, int32_t y, int32_t width, int32_t height, int /*layer*/,
                                 uint8_t roundness, const tTransform& transform)
{
  const int32_t p = int32_t(m_PenWidth) / 2;
  const int32_t o = 2 * p;
  const int32_t w = ToDeviceX(width);
  const int32_t h = ToDeviceY(height);
  const int32_t m = std::min(w, h);
  const int32_t cx = ToDeviceX(x);
  const int32_t cy = ToDeviceY(y);
  int round = roundness;
  if (p > 1 && round != 0)
  {
    if (o >= m)
    {
      // The pen covers the smaller side: one stroke along the longer one.
      int ex = std::max(0, (w - o) / 2);
      int ey = std::max(0, (h - o) / 2);
      const tTransform turn(transform.Rotation(), 0, 0);
      turn.TransformPoint(ex, ey);
      Line(cx - ex, cy - ey, cx + ex, cy + ey);
      return;
    }
    round = int(std::max<int64_t>(0, (int64_t(m) * round - int64_t(p) * 200) / (m - o)));
  }
  tMpafShapeBuffer buffer;
  if (!buffer)
    return;
  buffer.get()->AddRoundedRectangle(cx, cy, w - o, h - o, 0, round, transform, int(int64_t(m) * round / 200));
  Polygon(buffer.get());
}

void AnyPlotDevice::CircleNow(int32_t x, int32_t y, int32_t radius, int32_t width, int /*layer*/)
{
  if (!m_OutlinesOnly && width != 0 && (ToDeviceX(width) > 1 || ToDeviceY(width) > 1))
  {
    tMpafShapeBuffer buffer;
    if (!buffer)
      return;
    const int32_t inner = Clamp32(int64_t(radius) - width / 2);
    const int32_t outer = Clamp32(int64_t(radius) + width / 2);
    buffer.get()->AddRing(ToDeviceX(x), ToDeviceY(y), ToDeviceX(inner), ToDeviceY(inner), ToDeviceX(outer),
                          ToDeviceY(outer), false, ToDeviceX(radius));
    Polygon(buffer.get());
    return;
  }
  Ellipse(ToDeviceX(x), ToDeviceY(y), ToDeviceX(radius), ToDeviceY(radius));
}

void AnyPlotDevice::ArcNow(int32_t x, int32_t y, int32_t radius, int32_t width, double start, double sweep,
                           uint8_t capStyle, int /*layer*/)
{
  if (!m_OutlinesOnly && width != 0 && (ToDeviceX(width) > 1 || ToDeviceY(width) > 1))
  {
    const int32_t half = width / 2;
    const int32_t reach = Clamp32(int64_t(radius) + half);
    // The band comes in a buffer that holds all of it.
    tMpafPolygon* buffer = NewMpafArcOutline(x, y, radius, half, 0, start, DrawnArcSweep(sweep), false, capStyle != 0,
                                             std::max(ToDeviceX(reach), ToDeviceY(reach)), ToDeviceX(half));
    if (!buffer)
      return;
    PolygonToDevice(buffer);
    Polygon(buffer);
    std::free(buffer);
    return;
  }
  ArcOutline(ToDeviceX(x), ToDeviceY(y), ToDeviceX(radius), ToDeviceY(radius), start, sweep, false);
}

void AnyPlotDevice::DiscNow(int32_t x, int32_t y, int32_t diameter, int /*layer*/)
{
  tMpafShapeBuffer buffer;
  if (!buffer)
    return;
  buffer.get()->AddCircle(ToDeviceX(x), ToDeviceY(y), ToDeviceX(diameter), ToDeviceX(diameter / 2), 0, 0);
  Polygon(buffer.get());
}

void AnyPlotDevice::OctagonNow(int32_t x, int32_t y, int32_t diameter, int /*layer*/, const tTransform& transform)
{
  tMpafShapeBuffer buffer;
  if (!buffer)
    return;
  buffer.get()->AddOctagonPad(ToDeviceX(x), ToDeviceY(y), ToDeviceX(diameter), 0, transform, -1, 0, false);
  Polygon(buffer.get());
}

void AnyPlotDevice::SplineNow(const tPoint points[4], int32_t width, int /*layer*/, const tTransform& transform)
{
  tPoint placed[4];
  tPoint device[4];
  for (int i = 0; i < 4; ++i)
  {
    placed[i] = points[i];
    transform.TransformPoint(placed[i].x, placed[i].y);
    device[i] = tPoint{ToDeviceX(placed[i].x), ToDeviceY(placed[i].y)};
  }
  if (m_OutlinesOnly || width == 0 || (ToDeviceX(width) < 2 && ToDeviceY(width) < 2))
  {
    Bezier(device);
    return;
  }
  static_assert(MPAF_SHAPE_ROOM + 2 >= cPlotSpline::OUTLINE_WORDS, "room for a spline outline");
  tMpafShapeBuffer buffer;
  if (!buffer)
    return;
  AddMpafThickBezier(buffer.get(), placed, width, ToDeviceX(width));
  PolygonToDevice(buffer.get());
  Polygon(buffer.get());
}

void AnyPlotDevice::DrillSymbol(int32_t x, int32_t y, int32_t diameter, int layer)
{
  const int symbol = FindToolWithinTolerance(diameter);
  const int32_t w = DrillSymbolLineWidth;
  const int32_t h = DrillSymbolSize / 2;
  const int32_t k = h - w;
  const auto draw = [&](const tSymbolSegments& list, int32_t unit) {
    for (int i = 0; i < list.count; ++i)
    {
      const tSymbolSegment& s = list.segments[i];
      DrawSymbolSegment(x, y, s.x1 * unit, s.y1 * unit, s.x2 * unit, s.y2 * unit, w, layer);
    }
  };
  switch (symbol)
  {
  case 0: draw(Segments(kPlus), h); break;
  case 1: draw(Segments(kCross), h); break;
  case 2: draw(Segments(kSquareUp), h); break;
  case 3: draw(Segments(kDiamondUp), h); break;
  case 4: draw(Segments(kHourglass), h); break;
  case 5: draw(Segments(kBowTie), h); break;
  case 6: draw(Segments(kPlusUpperRight), h); break;
  case 7: draw(Segments(kPlusLowerRight), h); break;
  case 8: draw(Segments(kCrossVertical), h); break;
  case 9: draw(Segments(kCrossHorizontal), h); break;
  case 10: draw(Segments(kYDown), h); break;
  case 11: draw(Segments(kYUp), h); break;
  case 12: draw(Segments(kYRight), h); break;
  case 13: draw(Segments(kYLeft), h); break;
  case 14:
    draw(Segments(kPlus), h);
    CircleNow(x, y, k, w, layer);
    break;
  case 15:
    draw(Segments(kPlus), h);
    CircleNow(x, y, k, w, layer);
    CircleNow(x, y, k / 2, w, layer);
    break;
  case 16:
    draw(Segments(kPlus), h);
    draw(Segments(kSquare), k);
    break;
  case 17:
    draw(Segments(kPlus), h);
    draw(Segments(kSquare), k);
    draw(Segments(kSquare), k / 2);
    break;
  default:
    CircleNow(x, y, k, w, layer);
    draw(Segments(kSlash), h);
    break;
  }
}

// ---- settings ----

void AnyPlotDevice::SetTextSettings(bool alwaysVectorFont, bool keepOldVectorFont, int32_t verticalTextDown,
                                    bool trueTextOrientation)
{
  m_AlwaysVectorFont = alwaysVectorFont;
  m_KeepOldVectorFont = keepOldVectorFont;
  m_VerticalTextDown = verticalTextDown;
  m_TrueTextOrientation = trueTextOrientation;
}

void AnyPlotDevice::SetTextSettingsFrom(const oDrawing& drawing)
{
  SetTextSettings(drawing.GetAlwaysVectorFont(), drawing.GetKeepOldVectorFont(), drawing.GetVerticalText(),
                  drawing.IsBoardLike());
}

void AnyPlotDevice::SetHatchOrigin(int32_t x, int32_t y)
{
  m_HatchOriginX = x;
  m_HatchOriginY = y;
}

// ---- clipping ----

void AnyPlotDevice::SetClipWindow(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY)
{
  m_ClipMinX = minX;
  m_ClipMinY = minY;
  m_ClipMaxX = maxX;
  m_ClipMaxY = maxY;
}

bool AnyPlotDevice::IsCircleVisible(int32_t x, int32_t y, int32_t diameter) const
{
  const int64_t r = diameter / 2;
  return !(int64_t(x) + r < m_ClipMinX || m_ClipMaxX < int64_t(x) - r || int64_t(y) + r < m_ClipMinY ||
           m_ClipMaxY < int64_t(y) - r);
}

bool AnyPlotDevice::IsRectVisible(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t margin) const
{
  const int64_t left = int64_t(std::min(x1, x2)) - margin;
  const int64_t right = int64_t(std::max(x1, x2)) + margin;
  const int64_t bottom = int64_t(std::min(y1, y2)) - margin;
  const int64_t top = int64_t(std::max(y1, y2)) + margin;
  return !(right < m_ClipMinX || m_ClipMaxX < left || top < m_ClipMinY || m_ClipMaxY < bottom);
}

// ---- set-up ----

void AnyPlotDevice::Setup(const tTransform& transform, bool outlinesOnly, bool padsUnfilled)
{
  GetScaleFactors(m_ScaleX, m_ScaleY);
  m_Transform = transform;
  m_OutlinesOnly = outlinesOnly;
  m_PadsUnfilled = padsUnfilled;
  m_DrawImmediately = false;
  m_Cache.reset();
}

int32_t AnyPlotDevice::Resolution()
{
  GetScaleFactors(m_ScaleX, m_ScaleY);
  return std::max(FromDeviceX(1), FromDeviceY(1));
}

void AnyPlotDevice::CreatePlotItemCache(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
  m_Transform.TransformPoint(x1, y1);
  m_Transform.TransformPoint(x2, y2);
  m_Cache.reset(new cPlotItemCache(x1, y1, x2, y2));
}

void AnyPlotDevice::PolygonToDevice(tMpafPolygon* polygon) const
{
  for (tMpafPolygon* contour = polygon; contour && !contour->IsEnd(); contour = contour->Next())
    for (int i = 0; i < contour->count; ++i)
    {
      contour->Point(i).x = ToDeviceX(contour->Point(i).x);
      contour->Point(i).y = ToDeviceY(contour->Point(i).y);
    }
}

void AnyPlotDevice::DrawSymbolSegment(int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                      int32_t width, int layer)
{
  const tTransform place(m_Transform.Rotation(), x, y);
  place.TransformPoint(x1, y1);
  place.TransformPoint(x2, y2);
  WideLineNow(x1, y1, x2, y2, width, layer);
}
