// The vector output device: pen commands, the pen path and the filled
// primitives drawn with overlapping pen strokes.
#include "drawingdevice.h"

#include "cstools.h"
#include "files.h"
#include "polygonengine.h"
#include "talvoopt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{
constexpr double kPi = 3.14159265358979323846;
// Entries of one closed outline (thick line, octagon).
constexpr int kOutlineRoom = 4096;
// The lowest valid coordinate, outside every drawing.
constexpr int32_t kFarAway = -640000000;

struct tFreeBuffer
{
  void operator()(tMpafPolygon* buffer) const { std::free(buffer); }
};
using tBuffer = std::unique_ptr<tMpafPolygon, tFreeBuffer>;

tBuffer NewBuffer() { return tBuffer(NewMpafPolygon(kOutlineRoom)); }

// Euclidean distance truncated to an integer.
int64_t Distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
  const double dx = double(x2) - x1;
  const double dy = double(y2) - y1;
  return int64_t(std::sqrt(dx * dx + dy * dy));
}

int32_t Truncate(double value) { return int32_t(std::trunc(value)); }

int Sign(int64_t value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

// The first vertex of the octagon of that size, its outline in buffer.
tMpafPoint OctagonOutline(tMpafPolygon* buffer, int32_t cx, int32_t cy, int32_t size, const tTransform& t)
{
  buffer->count = 0;
  buffer->Terminate();
  if (size <= 0)
    return tMpafPoint{cx, cy};
  buffer->AddOctagonPad(cx, cy, size, 0, t, -1, 0, false);
  if (buffer->IsEnd())
    return tMpafPoint{cx, cy};
  return buffer->Point(0);
}
}  // namespace

DrawingDevice::DrawingDevice() = default;

DrawingDevice::~DrawingDevice() = default;

bool DrawingDevice::HandleEntry(const QString& key, const QString& value, const QString& index)
{
  cBinaryString* command = nullptr;
  if (key == QLatin1String("DRAW"))
    command = &m_DrawCommand;
  else if (key == QLatin1String("MOVE"))
    command = &m_MoveCommand;
  else if (key == QLatin1String("PENDOWN"))
    command = &m_PenDownCommand;
  else if (key == QLatin1String("PENUP"))
    command = &m_PenUpCommand;
  else if (key == QLatin1String("AREABEGIN"))
    command = &m_AreaBeginCommand;
  else if (key == QLatin1String("AREAEND"))
    command = &m_AreaEndCommand;
  if (!command)
    return cPlotDevice::HandleEntry(key, value, index);
  return command->Parse(value.toLatin1(), false);
}

void DrawingDevice::Print(cBinaryString& command, std::initializer_list<tPrintValue> values)
{
  if (m_OutputFile)
    command.PrintToFile(*m_OutputFile, values);
}

// ---- pen commands ----

void DrawingDevice::MoveTo(int32_t x, int32_t y)
{
  if (m_MoveCommand.IsEmpty())
    return;
  EnsurePenUp();
  Print(m_MoveCommand, {x, y});
}

void DrawingDevice::DrawTo(int32_t x, int32_t y)
{
  if (m_DrawCommand.IsEmpty())
    return;
  EnsurePenDown();
  Print(m_DrawCommand, {x, y});
}

void DrawingDevice::PenUp() { Print(m_PenUpCommand); }

void DrawingDevice::PenDown() { Print(m_PenDownCommand); }

void DrawingDevice::EnsurePenUp()
{
  if (m_PenIsUp)
    return;
  PenUp();
  m_PenIsUp = true;
}

void DrawingDevice::EnsurePenDown()
{
  if (!m_PenIsUp)
    return;
  PenDown();
  m_PenIsUp = false;
}

void DrawingDevice::MovePen(int32_t x, int32_t y)
{
  MoveTo(x, y);
  m_PenX = x;
  m_PenY = y;
}

void DrawingDevice::DrawPen(int32_t x, int32_t y)
{
  DrawTo(x, y);
  m_PenX = x;
  m_PenY = y;
}

void DrawingDevice::DrawSegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
  MovePen(x1, y1);
  DrawPen(x2, y2);
}

// ---- pen path ----

void DrawingDevice::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
  FlushPendingLine(x1, y1, x2, y2);
  const double pen = PenWidth();
  if (PenAt(x1, y1))
    DrawPen(x2, y2);
  else if (PenAt(x2, y2))
    DrawPen(x1, y1);
  else if (m_Join && double(Distance(m_PenX, m_PenY, x1, y1)) <=
                       (double(std::min(m_PrevWidth, m_CurrentWidth)) - pen) / 2)
  {
    // The gap lies inside the ink of the wide line: crossed with the pen down.
    DrawPen(x1, y1);
    DrawPen(x2, y2);
  }
  else if (m_DeferLines)
  {
    m_PendingX1 = x1;
    m_PendingY1 = y1;
    m_PendingX2 = x2;
    m_PendingY2 = y2;
    m_Pending = true;
  }
  else if (m_FillDepth > 0)
    DrawSegment(x1, y1, x2, y2);
  else if (Distance(m_PenX, m_PenY, x2, y2) < Distance(m_PenX, m_PenY, x1, y1))
    DrawSegment(x2, y2, x1, y1);
  else
    DrawSegment(x1, y1, x2, y2);
}

void DrawingDevice::FlushPendingLine(int32_t a, int32_t b, int32_t c, int32_t d)
{
  if (!m_Pending)
    return;
  m_Pending = false;
  const int32_t x1 = m_PendingX1, y1 = m_PendingY1, x2 = m_PendingX2, y2 = m_PendingY2;
  const auto isNext = [&](int32_t x, int32_t y) { return (x == a && y == b) || (x == c && y == d); };
  if (isNext(x1, y1))
    DrawSegment(x2, y2, x1, y1);
  else if (isNext(x2, y2))
    DrawSegment(x1, y1, x2, y2);
  else if (Distance(m_PenX, m_PenY, x1, y1) <= Distance(m_PenX, m_PenY, x2, y2))
    DrawSegment(x1, y1, x2, y2);
  else
    DrawSegment(x2, y2, x1, y1);
}

// ---- overrides of the output device ----

void DrawingDevice::Polygon(const tMpafPolygon* polygon)
{
  if (m_AreaBeginCommand.IsEmpty() || PenWidth() != 0)
  {
    AnyPlotDevice::Polygon(polygon);
    return;
  }
  if (!polygon || polygon->IsEnd())
    return;
  Print(m_AreaBeginCommand);
  MovePen(polygon->Point(0).x, polygon->Point(0).y);
  for (int i = 1; i < polygon->count; ++i)
    DrawPen(polygon->Point(i).x, polygon->Point(i).y);
  Print(m_AreaEndCommand);
}

void DrawingDevice::GetPenPosition(int32_t& x, int32_t& y) const
{
  x = FromDeviceX(m_PenX);
  y = FromDeviceY(m_PenY);
}

bool DrawingDevice::Flush()
{
  FlushPendingLine(0, 0, 0, 0);
  return AnyPlotDevice::Flush();
}

void DrawingDevice::Text(int32_t size, int ratio, int font, const tTransform& placement, const QString& text,
                         int layer, int alignment, int lineDistance, const QBrush& brush)
{
  // Strokes are held back one line so that strokes sharing an end chain.
  const bool defer = m_DeferLines;
  m_DeferLines = true;
  AnyPlotDevice::Text(size, ratio, font, placement, text, layer, alignment, lineDistance, brush);
  FlushPendingLine(0, 0, 0, 0);
  m_DeferLines = defer;
}

void DrawingDevice::WideLineNow(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int /*layer*/)
{
  const int32_t X1 = ToDeviceX(x1), Y1 = ToDeviceY(y1);
  const int32_t X2 = ToDeviceX(x2), Y2 = ToDeviceY(y2);
  const int32_t W = ToDeviceX(width);
  const double pen = PenWidth();
  const bool s1 = X1 == m_PrevStartX && Y1 == m_PrevStartY;
  const bool s2 = X2 == m_PrevStartX && Y2 == m_PrevStartY;
  const bool e1 = X1 == m_PrevEndX && Y1 == m_PrevEndY;
  const bool e2 = X2 == m_PrevEndX && Y2 == m_PrevEndY;
  const double reach = std::trunc((double(m_PrevWidth) - pen) / 2);
  const bool nearPrevious = double(Distance(m_PenX, m_PenY, m_PrevStartX, m_PrevStartY)) <= reach ||
                            double(Distance(m_PenX, m_PenY, m_PrevEndX, m_PrevEndY)) <= reach;
  m_Join = pen > 0 && !m_Pending && nearPrevious && (s1 || s2 || e1 || e2);
  m_CurrentWidth = W;
  if (OutlinesOnly() || pen >= W)
    Line(X1, Y1, X2, Y2);
  else
  {
    if (m_Join)
    {
      if (s1 || e1)
        Line(m_PenX, m_PenY, X1, Y1);
      else
        Line(m_PenX, m_PenY, X2, Y2);
    }
    FillWideLine(X1, Y1, X2, Y2, W);
  }
  m_PrevStartX = X1;
  m_PrevStartY = Y1;
  m_PrevEndX = X2;
  m_PrevEndY = Y2;
  m_PrevWidth = W;
  m_Join = false;
}

void DrawingDevice::FillWideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t w)
{
  const double pen = PenWidth();
  if (w <= pen)
  {
    Line(x1, y1, x2, y2);
    return;
  }
  ++m_FillDepth;
  const double step = std::max(pen - FillOverlap(), 1.0);
  const double D = w - pen;
  if (tBuffer outline = NewBuffer())
  {
    outline->AddThickLine(x2, y2, x1, y1, RoundToInt(D), RoundToInt(D));
    Polyline(outline.get());
  }
  if (pen > 0)
  {
    const int n = int(std::ceil(D / step));
    const double length = std::sqrt((double(x2) - x1) * (double(x2) - x1) + (double(y2) - y1) * (double(y2) - y1));
    const double ux = length > 0 ? (double(x2) - x1) / length : 1.0;
    const double uy = length > 0 ? (double(y2) - y1) / length : 0.0;
    const double r = D / 2;
    const double delta = D / n;
    for (int i = 1; i < n; ++i)
    {
      const double across = -r + i * delta;
      const double h = std::sqrt(std::max(r * r - across * across, 0.0));
      const int32_t ax = RoundToInt(x1 - h * ux - across * uy), ay = RoundToInt(y1 - h * uy + across * ux);
      const int32_t bx = RoundToInt(x2 + h * ux - across * uy), by = RoundToInt(y2 + h * uy + across * ux);
      if (i % 2)
      {
        DrawPen(ax, ay);
        DrawPen(bx, by);
      }
      else
      {
        DrawPen(bx, by);
        DrawPen(ax, ay);
      }
    }
  }
  --m_FillDepth;
}

// ---- arcs ----

void DrawingDevice::DrawArcPass(int32_t cx, int32_t cy, int32_t r, double start, double sweep)
{
  int32_t px = cx + RoundToInt(std::cos(start) * r), py = cy + RoundToInt(std::sin(start) * r);
  int32_t qx = cx + RoundToInt(std::cos(start + sweep) * r), qy = cy + RoundToInt(std::sin(start + sweep) * r);
  FlushPendingLine(px, py, qx, qy);
  const bool reversed = Distance(m_PenX, m_PenY, px, py) > Distance(m_PenX, m_PenY, qx, qy);
  if (reversed)
  {
    std::swap(px, qx);
    std::swap(py, qy);
  }
  if (!PenAt(px, py))
  {
    if (m_ArcContinues)
      DrawPen(px, py);
    else
      MovePen(px, py);
  }
  ArcOutline(cx, cy, r, r, start, sweep, reversed);
  m_PenX = qx;
  m_PenY = qy;
}

void DrawingDevice::DrawWideArc(int32_t cx, int32_t cy, int32_t r, int32_t w, double start, double sweep,
                                bool roundEnds)
{
  ++m_FillDepth;
  const double pen = PenWidth();
  if (OutlinesOnly() || pen == 0 || pen >= w)
  {
    DrawArcPass(cx, cy, r, start, sweep);
    --m_FillDepth;
    return;
  }
  const double pr = pen / 2;
  const double half = w / 2.0;
  const int32_t outer = RoundToInt(r + half - pr);
  const int32_t inner = std::max(RoundToInt(r - half + pr), 1);
  const int32_t step = std::max(RoundToInt(pen * 0.95) - int32_t(FillOverlap()), 1);
  const double a1 = std::min(pr / outer, sweep / 2);
  const double a2 = std::min(pr / inner, sweep / 2);
  const double end = start + sweep;
  const auto at = [&](double angle, double radius, int32_t& x, int32_t& y) {
    x = cx + Truncate(std::cos(angle) * radius);
    y = cy + Truncate(std::sin(angle) * radius);
  };
  int32_t x = 0, y = 0;
  if (roundEnds)
  {
    at(start, r, x, y);
    DrawArcPass(x, y, Truncate(half - pr), start + kPi, kPi);
    m_ArcContinues = true;
  }
  else
  {
    at(start + a1, outer, x, y);
    MovePen(x, y);
    at(start + a2, inner, x, y);
    DrawPen(x, y);
  }
  DrawArcPass(cx, cy, inner, start + a2, sweep - 2 * a2);
  m_ArcContinues = true;
  if (roundEnds)
  {
    at(end, r, x, y);
    DrawArcPass(x, y, Truncate(half - pr), end, kPi);
  }
  else
  {
    at(end - a1, outer, x, y);
    DrawPen(x, y);
  }
  for (int64_t rho = outer; rho > inner && rho > 0; rho -= step)
  {
    double s = start, t = end;
    if (roundEnds)
    {
      const int64_t H = (rho * rho + int64_t(inner) * outer) / (int64_t(inner) + outer);
      const double q = double(H - inner) * double(outer - H);
      if (q > 0)
      {
        const double theta = std::asin(std::min(std::sqrt(q) / double(rho), 1.0));
        s = start - theta;
        t = end + theta;
      }
    }
    const double pa = pr / double(rho);
    if (t - s > 2 * pa)
    {
      s += pa;
      t -= pa;
    }
    DrawArcPass(cx, cy, int32_t(rho), s, t - s);
  }
  m_ArcContinues = false;
  --m_FillDepth;
}

// ---- rings and discs ----

void DrawingDevice::DrawRing(int32_t cx, int32_t cy, int32_t r, int32_t w)
{
  const int64_t D = 2 * int64_t(r) + w;
  int64_t I = 2 * int64_t(r) - w;
  if (D <= 0)
  {
    Line(cx, cy, cx + 1, cy);
    return;
  }
  ++m_FillDepth;
  const double pen = PenWidth();
  const double pr = pen / 2;
  const double step = std::max(pen * 0.95 - FillOverlap(), 1.0);
  const double Ro = D / 2.0 - pr;
  if (pen > 0)
  {
    if (I == 0)
    {
      Line(cx, cy, cx - RoundToInt(Ro), cy);
      I = RoundToInt(pen);
    }
    else if (double(D - I) > 2 * pen)
      Line(RoundToInt(std::max(cx - I / 2.0 - pr, cx - D / 2.0 + 1)), cy, cx - RoundToInt(Ro), cy);
  }
  DrawCirclePass(cx, cy, RoundToInt(Ro));
  if (pen > 0)
  {
    const double span = (D - I) / 2.0 - pen;
    const int n = int(std::ceil(span / step));
    if (n > 0)
    {
      const double delta = span / n;
      for (int i = 1; i <= n; ++i)
      {
        Line(cx - RoundToInt(Ro - (i - 1) * delta), cy, cx - RoundToInt(Ro - i * delta), cy);
        DrawCirclePass(cx, cy, RoundToInt(Ro - i * delta));
      }
    }
  }
  --m_FillDepth;
}

void DrawingDevice::DrawCirclePass(int32_t cx, int32_t cy, int32_t r)
{
  FlushPendingLine(cx - r, cy, cx - r, cy);
  if (!PenAt(cx - r, cy))
    MovePen(cx - r, cy);
  Ellipse(cx, cy, r, r);
}

void DrawingDevice::DrawDisc(int32_t cx, int32_t cy, int32_t d)
{
  const int32_t q = d / 4;
  DrawRing(cx, cy, q, 2 * q);
}

// ---- octagons ----

void DrawingDevice::FillOctagon(int32_t cx, int32_t cy, int32_t d, const tTransform& t)
{
  if (d <= 0)
  {
    int tx = 0, ty = 0;
    t.TransformPoint(tx, ty);
    Line(cx - tx, cy - ty, cx + tx, cy + ty);
    return;
  }
  tBuffer outline = NewBuffer();
  if (!outline)
    return;
  ++m_FillDepth;
  const double pen = PenWidth();
  const double pr = pen / 2;
  const double step = std::max(pen * 0.8535533905932726 - FillOverlap(), 1.0);
  double s = d - pen;
  tMpafPoint first = OctagonOutline(outline.get(), cx, cy, RoundToInt(s), t);
  const int32_t m = RoundToInt(std::min(s / 2, pr));
  const int32_t dx = Sign(int64_t(cx) - first.x) * m;
  const int32_t dy = Sign(int64_t(cy) - first.y) * m;
  if (dx != 0 && dy != 0)
    Line(first.x + dx, first.y + dy, first.x, first.y);
  Polyline(outline.get());
  if (pen > 0)
  {
    const int n = int(std::ceil((d / 2.0 - pen) / step));
    if (n > 0)
    {
      const double q = std::max((d / 2.0 - pen) / n, 0.0);
      for (int i = 1; i <= n; ++i)
      {
        s -= 2 * q;
        const tMpafPoint next = OctagonOutline(outline.get(), cx, cy, RoundToInt(s), t);
        Line(first.x, first.y, next.x, next.y);
        if (s > 0)
          Polyline(outline.get());
        first = next;
      }
    }
  }
  --m_FillDepth;
}

// ---- rectangles ----

void DrawingDevice::RectangleNow(int32_t x, int32_t y, int32_t width, int32_t height, int layer, uint8_t roundness,
                                 const tTransform& transform)
{
  if (roundness == 100 && width == height)
  {
    DiscNow(x, y, width, layer);
    return;
  }
  if ((transform.Rotation().Angle() & 0x3FF) != 0 || roundness != 0)
  {
    AnyPlotDevice::RectangleNow(x, y, width, height, layer, roundness, transform);
    return;
  }
  int hx = width / 2, hy = height / 2;
  const tTransform turn(transform.Rotation(), 0, 0);
  turn.TransformPoint(hx, hy);
  hx = std::abs(hx);
  hy = std::abs(hy);
  FillRectangle(ToDeviceX(x - hx), ToDeviceY(y - hy), ToDeviceX(x + hx), ToDeviceY(y + hy));
}

void DrawingDevice::DrawRectangleOutline(int32_t l, int32_t t, int32_t r, int32_t b)
{
  Line(l, t, r, t);
  Line(r, t, r, b);
  Line(r, b, l, b);
  Line(l, b, l, t);
}

void DrawingDevice::FillRectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
  if (x1 > x2)
    std::swap(x1, x2);
  if (y1 > y2)
    std::swap(y1, y2);
  const int64_t w = int64_t(x2) - x1, h = int64_t(y2) - y1;
  if (w <= 0 || h <= 0)
  {
    if (w > 0)
      Line(x1, y2, x2, y2);
    else if (h > 0)
      Line(x1, y2, x1, y1);
    return;
  }
  ++m_FillDepth;
  const double pen = PenWidth();
  const double pr = pen / 2;
  const double step = std::max(pen * 0.8535533905932726 - FillOverlap(), 1.0);
  const double l = x1 + pr, r = x2 - pr, b = y1 + pr, t = y2 - pr;
  const int32_t hx = RoundToInt(std::min((r - l) / 2, pr));
  const int32_t hy = RoundToInt(std::min((t - b) / 2, pr));
  if (hx > 0 && hy > 0)
    Line(RoundToInt(l + hx), RoundToInt(t - hy), RoundToInt(l), RoundToInt(t));
  DrawRectangleOutline(RoundToInt(l), RoundToInt(t), RoundToInt(r), RoundToInt(b));
  if (pen > 0)
  {
    const bool wide = w > h;
    const double span = (wide ? h : w) - pen;
    const int c = int(std::ceil(span / step));
    if (c > 1)
    {
      const double delta = span / c;
      int32_t lastX = 0, lastY = 0;
      for (int i = 1; i < c; ++i)
      {
        int32_t ax, ay, bx, by;
        if (wide)
        {
          ay = by = RoundToInt(t - i * delta);
          ax = RoundToInt(i % 2 ? l + pr : r - pr);
          bx = RoundToInt(i % 2 ? r - pr : l + pr);
        }
        else
        {
          ax = bx = RoundToInt(l + i * delta);
          ay = RoundToInt(i % 2 ? t - pr : b + pr);
          by = RoundToInt(i % 2 ? b + pr : t - pr);
        }
        if (i == 1)
          Line(RoundToInt(l), RoundToInt(t), ax, ay);
        else
          Line(lastX, lastY, ax, ay);
        Line(ax, ay, bx, by);
        lastX = bx;
        lastY = by;
      }
    }
  }
  --m_FillDepth;
}

// ---- immediate primitives in drawing units ----

void DrawingDevice::CircleNow(int32_t x, int32_t y, int32_t radius, int32_t width, int /*layer*/)
{
  DrawRing(ToDeviceX(x), ToDeviceY(y), ToDeviceX(radius), ToDeviceX(width));
}

void DrawingDevice::ArcNow(int32_t x, int32_t y, int32_t radius, int32_t width, double start, double sweep,
                           uint8_t capStyle, int /*layer*/)
{
  DrawWideArc(ToDeviceX(x), ToDeviceY(y), ToDeviceX(radius), ToDeviceX(width), start, sweep, capStyle != 0);
}

void DrawingDevice::DiscNow(int32_t x, int32_t y, int32_t diameter, int /*layer*/)
{
  DrawDisc(ToDeviceX(x), ToDeviceY(y), ToDeviceX(diameter));
}

void DrawingDevice::OctagonNow(int32_t x, int32_t y, int32_t diameter, int /*layer*/, const tTransform& transform)
{
  FillOctagon(ToDeviceX(x), ToDeviceY(y), ToDeviceX(diameter), transform);
}

// ---- opening ----

bool DrawingDevice::OpenOutput(const QString& drawingPath, const cBitSet* layers, int32_t x1, int32_t y1,
                               int32_t x2, int32_t y2)
{
  if (!cPlotDevice::OpenOutput(drawingPath, layers, x1, y1, x2, y2))
    return false;
  m_PenX = m_PrevStartX = m_PrevEndX = ToDeviceX(kFarAway);
  m_PenY = m_PrevStartY = m_PrevEndY = ToDeviceY(kFarAway);
  m_PrevWidth = m_CurrentWidth = INT32_MIN;
  m_PenIsUp = true;
  m_Join = m_ArcContinues = m_Pending = false;
  m_FillDepth = 0;
  const bool optimize = CurrentCamOptions().OptimizePenMovement;
  m_DeferLines = !optimize;
  if (optimize)
    CreatePlotItemCache(x1, y1, x2, y2);
  return true;
}
