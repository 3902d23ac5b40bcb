// Splitting styled wires into dashes, dots and gaps.

#include "wirestyles.h"

#include "o_wire.h"
#include "optionvalues.h"
#include "anyplotdevice.h"
#include "units.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr double kTwoPi = 6.283185307179586;
}

cWireStyleProcessor::cWireStyleProcessor(const oWire* wire, AnyPlotDevice* device) : m_wire(wire), m_device(device)
{
}

cWireStyleProcessor::~cWireStyleProcessor() = default;

void cWireStyleProcessor::DashAndGap(int style, int32_t width, int32_t p, double& dash, double& gap)
{
  const int64_t w = width;
  switch (style)
  {
    case WIRE_STYLE_LONGDASH:
      dash = double(std::max<int64_t>(5 * w, 800000));
      gap = double(std::max<int64_t>(3 * w, 480000));
      break;
    case WIRE_STYLE_SHORTDASH:
      dash = double(std::max<int64_t>(2 * w, 320000));
      gap = double(std::max<int64_t>(2 * w, 320000));
      break;
    case WIRE_STYLE_DOTTED:
      dash = double(std::max<int64_t>(w / 4, p));
      gap = double(2 * std::max<int64_t>(w, p));
      break;
    default:
      dash = double(std::max<int64_t>(5 * w, 800000));
      gap = double(std::max<int64_t>(4 * w, 480000));
      break;
  }
}

void cWireStyleProcessor::Process()
{
  if (!m_wire)
    return;
  const oWire& wire = *m_wire;
  const bool curved = wire.IsCurved() && !wire.IsZeroLength();
  double length;
  if (curved)
  {
    wire.GetArcCenter(m_cx, m_cy, m_radius);
    m_startAngle = VectorAngle(wire.X1() - m_cx, wire.Y1() - m_cy);
    m_sweep = VectorAngle(wire.X2() - m_cx, wire.Y2() - m_cy) - m_startAngle;
    if (m_sweep < 0)
      m_sweep += kTwoPi;
    if (wire.GetCurve() < 0)
    {
      m_startAngle = VectorAngle(wire.X2() - m_cx, wire.Y2() - m_cy);
      m_sweep = kTwoPi - m_sweep;
    }
    length = std::fabs(m_sweep) * m_radius;
  }
  else
    length = std::sqrt(double(wire.X2() - wire.X1()) * (wire.X2() - wire.X1()) +
                       double(wire.Y2() - wire.Y1()) * (wire.Y2() - wire.Y1()));

  const int style = wire.GetStyle();
  if (style == WIRE_STYLE_CONTINUOUS || length < 1 ||
      (style == WIRE_STYLE_DOTTED && g_DrawUnprocessedPolygonEdgesContinuous))
  {
    EmitPiece(0, 1);
    return;
  }

  int32_t p = 1;
  if (m_device)
    p = std::max<int32_t>(1, m_device->FromDeviceX(2));
  double dash, gap;
  DashAndGap(style, wire.GetWidth(), p, dash, gap);
  const double period = dash + gap;
  int64_t n = (int64_t(length) + int64_t(gap)) / int64_t(period);
  if (n < 1)
    n = 1;
  if (style == WIRE_STYLE_LONGDASH)
    n -= 1;

  double m, g;
  if (n >= 2)
  {
    m = (length - gap * double(n - 1)) / double(n);
    g = (length - double(n) * m) / double(n - 1);
  }
  else if (style != WIRE_STYLE_LONGDASH && length > period)
  {
    m = (length - gap) / 2;
    g = gap;
  }
  else
  {
    m = length;
    g = 0;
  }

  // The cursor walks in fractions of the wire; a piece that would stop
  // within 2 units of the end reaches the end.
  double position = 0;
  const double limit = 1 - 2 / length;
  double pieceStart = 0, pieceEnd = 0;
  auto step = [&](double fraction) {
    pieceStart = position;
    position += fraction;
    pieceEnd = position > limit ? 1.0 : position;
    return pieceStart <= limit;
  };

  if (style != WIRE_STYLE_DASHDOT)
  {
    while (step(m / length))
    {
      EmitPiece(pieceStart, pieceEnd);
      position += g / length;
    }
    return;
  }
  const double w = wire.GetWidth();
  const double dot = wire.GetCap() == WIRE_CAP_ROUND ? std::max((g - w) / 10, 2.0) : g / 3;
  const double halfGap = (g - dot) / 2 / length;
  while (step(m / length))
  {
    EmitPiece(pieceStart, pieceEnd);
    position += halfGap;
    if (step(dot / length))
      EmitPiece(pieceStart, pieceEnd);
    position += halfGap;
  }
}

void cWireStyleProcessor::EmitPiece(double a, double b)
{
  const oWire& wire = *m_wire;
  oWire piece(wire.GetParent());
  if (wire.IsCurved() && !wire.IsZeroLength())
  {
    if (m_radius == 0 && m_sweep == 0)
    {
      // Process has not computed the arc yet (a direct call).
      wire.GetArcCenter(m_cx, m_cy, m_radius);
      m_startAngle = VectorAngle(wire.X1() - m_cx, wire.Y1() - m_cy);
      m_sweep = VectorAngle(wire.X2() - m_cx, wire.Y2() - m_cy) - m_startAngle;
      if (m_sweep < 0)
        m_sweep += kTwoPi;
      if (wire.GetCurve() < 0)
      {
        m_startAngle = VectorAngle(wire.X2() - m_cx, wire.Y2() - m_cy);
        m_sweep = kTwoPi - m_sweep;
      }
    }
    const double curve = wire.GetCurve();
    if (curve < 0)
    {
      a = 1 - a;
      b = 1 - b;
    }
    auto at = [this](double fraction, int32_t& x, int32_t& y) {
      const double angle = m_startAngle + m_sweep * fraction;
      x = int32_t(m_cx + double(RoundHalfAway(m_radius * std::cos(angle))));
      y = int32_t(m_cy + double(RoundHalfAway(m_radius * std::sin(angle))));
    };
    int32_t x1, y1, x2, y2;
    at(a, x1, y1);
    at(b, x2, y2);
    piece.SetCurved(x1, y1, x2, y2, wire.GetWidth(), wire.GetLayer(), WIRE_STYLE_CONTINUOUS,
                    curve * 0.000001 * std::fabs(b - a), wire.GetCap() == WIRE_CAP_ROUND);
  }
  else
  {
    const double dx = double(wire.X2()) - wire.X1();
    const double dy = double(wire.Y2()) - wire.Y1();
    piece.Set(int32_t(wire.X1() + RoundHalfAway(dx * a)), int32_t(wire.Y1() + RoundHalfAway(dy * a)),
              int32_t(wire.X1() + RoundHalfAway(dx * b)), int32_t(wire.Y1() + RoundHalfAway(dy * b)),
              wire.GetWidth(), wire.GetLayer(), WIRE_STYLE_CONTINUOUS);
  }
  HandlePiece(piece);
}

cWireStyleDrawer::cWireStyleDrawer(const oWire* wire, AnyPlotDevice* device) : cWireStyleProcessor(wire, device) {}

void cWireStyleDrawer::HandlePiece(const oWire& piece)
{
  if (!m_device)
    return;
  if (piece.IsCurved() && !piece.IsZeroLength())
  {
    double cx, cy, radius, start, end;
    piece.GetArcCenter(cx, cy, radius);
    piece.GetArcAngles(start, end);
    m_device->Arc(int32_t(cx), int32_t(cy), int32_t(radius), piece.GetWidth(), start, end - start,
                  piece.GetCap() == WIRE_CAP_ROUND, piece.GetLayer());
    return;
  }
  m_device->WideLine(piece.X1(), piece.Y1(), piece.X2(), piece.Y2(), piece.GetWidth(), piece.GetLayer());
}
