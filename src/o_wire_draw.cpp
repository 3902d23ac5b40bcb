// How a wire shows itself: bounding rectangles, drawing on a device
// (airwire crosses, full circles while an arc is placed, styled wires,
// pending routes, signal names along traces) and the outline it adds to
// polygon and clearance calculations.

#include "o_wire.h"

#include "drawingowner.h"
#include "o_drawin.h"
#include "optionvalues.h"
#include "anyplotdevice.h"
#include "settings.h"
#include "units.h"
#include "wirestyles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTwoPi = 6.283185307179586;
constexpr int32_t kCrossArm = 162560;
constexpr int32_t kCrossWidth = 65024;
constexpr int32_t kCrossVisibleDiameter = 390144;
constexpr int32_t kCrossHalfSize = 195072;
constexpr int32_t kRangeLimit = 640000000;

int32_t TruncTo32(double value)
{
  if (value >= double(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (value <= double(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return int32_t(value);
}

bool LayerShown(const cEditParameters* parameters, int layer)
{
  if (!parameters || layer < 0 || layer > 255)
    return true;
  const tLayerAttributeTable& table = const_cast<cEditParameters*>(parameters)->LayerAttributes();
  return (table.flags[layer] & 0x07) == 0x07;
}

AnyPlotDevice* ViewDevice(const oDrawing* drawing)
{
  if (!drawing)
    return nullptr;
  if (drawing->GetDevice())
    return drawing->GetDevice();
  if (iDrawingOwner* owner = drawing->GetOwner())
    return owner->ScreenDevice();
  return nullptr;
}
}  // namespace

tRect oWire::GetTransformedBoundingRect() const
{
  tRect rect;
  const int32_t w2 = m_width / 2;
  if (IsCurved() && !IsZeroLength())
  {
    double cx, cy, radius, start, end;
    GetArcCenter(cx, cy, radius);
    GetArcAngles(start, end);
    const double h = w2 + radius;
    if (m_cap == WIRE_CAP_ROUND)
    {
      rect.IncludePoint(m_x1, m_y1, w2);
      rect.IncludePoint(m_x2, m_y2, w2);
    }
    else
    {
      const double inner = std::max(0.0, radius - w2);
      for (double angle : {start, end})
        for (double r : {h, inner})
          rect.IncludePoint(TruncTo32(cx + double(RoundHalfAway(r * std::cos(angle)))),
                            TruncTo32(cy + double(RoundHalfAway(r * std::sin(angle)))));
    }
    for (int i = 0; i < 8; ++i)
    {
      const double o = i * kHalfPi;
      if (end <= o)
        break;
      if (start < o)
      {
        switch (i % 4)
        {
          case 0: rect.IncludePoint(TruncTo32(cx + h), TruncTo32(cy)); break;
          case 1: rect.IncludePoint(TruncTo32(cx), TruncTo32(cy + h)); break;
          case 2: rect.IncludePoint(TruncTo32(cx - h), TruncTo32(cy)); break;
          default: rect.IncludePoint(TruncTo32(cx), TruncTo32(cy - h)); break;
        }
      }
    }
    return rect;
  }
  if (IsZeroLengthAirwire())
  {
    rect.IncludePoint(m_x1, m_y1, kCrossHalfSize);
    return rect;
  }
  rect.IncludePoint(m_x1, m_y1, w2);
  rect.IncludePoint(m_x2, m_y2, w2);
  return rect;
}

tRect oWire::GetBoundingRect() const
{
  const uint32_t moving = GetFlags() & (WIRE_MARK_START_MOVES | WIRE_MARK_END_MOVES);
  const bool oneEndMoving = moving == WIRE_MARK_START_MOVES || moving == WIRE_MARK_END_MOVES;
  if (HasFlags(WIRE_MARK_MIDDLE) || (IsCurved() && oneEndMoving))
    return tRect(-kRangeLimit, -kRangeLimit, kRangeLimit, kRangeLimit);
  if (IsCurved() && !IsZeroLength() && HasFlags(WIRE_MARK_FULL_CIRCLE))
  {
    double cx, cy, radius;
    GetArcCenter(cx, cy, radius);
    tRect rect;
    rect.IncludePoint(TruncTo32(cx), TruncTo32(cy), TruncTo32(m_width / 2 + radius));
    return rect;
  }
  tRect rect = GetTransformedBoundingRect();
  if (g_SignalNamesOnTraces && std::fmod(GetChordAngle(), 90.0) < 1.0)
  {
    const AnyPlotDevice* device = ViewDevice(GetDrawing());
    if (device && 3 * device->PixelSize() < m_width && !device->NamesSwitchedOff())
      rect.Grow(int32_t(0.15 * m_width));
  }
  return rect;
}

bool oWire::AddOutline(cContourCollector& collector, int32_t clearance, int layer, int flags)
{
  if (!IsOnLayer(layer))
    return false;
  int mask = -1;
  if (flags & 4)
    mask = (flags & 8) ? -4 : -2;
  if (IsCurved() && !IsZeroLength())
  {
    double cx, cy, radius, start, end;
    GetArcCenter(cx, cy, radius);
    const int32_t tcx = TruncTo32(cx), tcy = TruncTo32(cy);
    if (EndIndexAt(tcx, tcy) < 0)
    {
      GetArcAngles(start, end);
      const double fromCentre = std::sqrt((m_x1 - cx) * (m_x1 - cx) + (m_y1 - cy) * (m_y1 - cy));
      collector.AddArcOutline(cx, cy, fromCentre, m_width / 2, clearance, start, end - start,
                              m_cap == WIRE_CAP_ROUND, mask);
      return true;
    }
  }
  const int64_t grown = int64_t(m_width) + 2 * int64_t(clearance);
  if (flags & 1)
    collector.AddSegment(GetEndPoint(0), GetEndPoint(1), TruncTo32(double(grown)));
  else
    collector.AddThickLine(GetEndPoint(0), GetEndPoint(1), TruncTo32(double(std::max<int64_t>(2, grown))), mask);
  return true;
}

void oWire::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  if (!device)
    return;
  const int layer = GetDrawLayer(transform);

  const bool namesWanted = g_SignalNamesOnTraces;

  const bool pending = g_UsePendingRouteFillStyle && GetSpareWord() == 1;
  QBrush pendingBrush;
  if (pending)
    pendingBrush = device->FillPatternBrush(g_PendingRouteFillStyle, device->LayerColor(layer));

  if (!LayerShown(parameters, layer))
    return;
  if (layer == LAYER_UNROUTED && IsHiddenAirwire())
    return;
  const oAny* parent = GetParent();

  tWireGeometry g = GetDrawGeometry(transform);
  if (g.curved && !(g.radius >= double(std::numeric_limits<int32_t>::min()) &&
                    g.radius <= double(std::numeric_limits<int32_t>::max())))
    g.curved = false;
  const bool clips = device->ClipMode() == 0;

  if (IsZeroLengthAirwire())
  {
    if (HasFlags(WIRE_MARK_FULL_CIRCLE) || (clips && !device->IsCircleVisible(g.x1, g.y1, kCrossVisibleDiameter)))
      return;
    device->WideLine(g.x1 - kCrossArm, g.y1 - kCrossArm, g.x1 + kCrossArm, g.y1 + kCrossArm, kCrossWidth, layer);
    device->WideLine(g.x1 - kCrossArm, g.y1 + kCrossArm, g.x1 + kCrossArm, g.y1 - kCrossArm, kCrossWidth, layer);
    return;
  }

  if (g.curved)
  {
    const int32_t cx = TruncTo32(g.cx), cy = TruncTo32(g.cy);
    const int32_t radius = TruncTo32(g.radius);
    if (clips && !device->IsCircleVisible(cx, cy, TruncTo32(2.0 * (m_width / 2 + g.radius))))
      return;
    double start = VectorAngle(g.x1 - g.cx, g.y1 - g.cy);
    double end = VectorAngle(g.x2 - g.cx, g.y2 - g.cy);
    if (!g.counterClockwise)
      std::swap(start, end);
    if (end <= start)
      end += kTwoPi;
    const double sweep = end - start;
    if (m_style != WIRE_STYLE_CONTINUOUS)
    {
      oWire styled(GetParent());
      const double degrees = sweep * 57.29577951308232;
      styled.SetCurved(g.x1, g.y1, g.x2, g.y2, m_width, layer, m_style, g.counterClockwise ? degrees : -degrees,
                       m_cap == WIRE_CAP_ROUND);
      cWireStyleDrawer(&styled, device).Process();
      return;
    }
    if (pending)
      device->Arc(cx, cy, radius, m_width, start, sweep, m_cap == WIRE_CAP_ROUND, pendingBrush);
    else
      device->Arc(cx, cy, radius, m_width, start, sweep, m_cap == WIRE_CAP_ROUND, layer);
    return;
  }

  if (clips && !device->IsRectVisible(std::min(g.x1, g.x2), std::min(g.y1, g.y2), std::max(g.x1, g.x2),
                                      std::max(g.y1, g.y2), m_width / 2))
    return;
  if (m_style != WIRE_STYLE_CONTINUOUS)
  {
    oWire styled(GetParent());
    styled.Set(g.x1, g.y1, g.x2, g.y2, m_width, layer, m_style);
    cWireStyleDrawer(&styled, device).Process();
    return;
  }

  if (namesWanted && parent && parent->AsSignal() && clips && m_width > 3 * device->PixelSize())
  {
    const QString name = parent->GetName();
    const int64_t characters = name.size();
    const int64_t dx = int64_t(g.x2) - g.x1;
    const int64_t dy = int64_t(g.y2) - g.y1;
    const int64_t length = (dx == 0 || dy == 0) ? std::llabs(dx) + std::llabs(dy)
                                                : int64_t(std::sqrt(double(dx) * dx + double(dy) * dy));
    const int64_t perName = int64_t(m_width) * characters;
    if (perName > 0)
    {
      int64_t n = length / perName / 4;
      if (n == 0 && length > perName)
        n = 1;
      const int64_t stepX = dx / (n + 1);
      const int64_t stepY = dy / (n + 1);
      int angle = 0;
      if (dy == 0)
        angle = 0;
      else if (dx == 0)
        angle = 1024;
      else
        angle = int(VectorAngle(double(dx), double(dy)) * 651.8986469044033) & 0x0FFF;
      const QColor colour = device->LayerColor(LAYER_UNROUTED);
      for (int64_t k = 1; k <= n; ++k)
      {
        const tTransform placement(tRotation(uint16_t(angle)), int32_t(g.x1 + k * stepX), int32_t(g.y1 + k * stepY));
        device->ColoredText(int32_t(0.8 * m_width), 8, 1, placement, name, 0, 4, 0, colour);
        if (IsLocked())
        {
          const tTransform lockPlace(tRotation(uint16_t(angle)), int32_t(g.x1 + k * stepX + stepX / 2),
                                     int32_t(g.y1 + k * stepY + stepY / 2));
          device->DrawArcPictogram(int32_t(RoundHalfAway(0.7 * m_width)), lockPlace, QBrush(colour));
        }
      }
    }
  }
  if (pending)
    device->WideLine(g.x1, g.y1, g.x2, g.y2, m_width, pendingBrush);
  else
    device->WideLine(g.x1, g.y1, g.x2, g.y2, m_width, layer);
}
