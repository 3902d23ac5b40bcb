// An output device that records what reaches it, for tests of the drawing
// primitives and of anything that draws.
//
//   TalvoTest::tRecordingDevice device;           // scale 1, no cache
//   device.WideLine(0, 0, 100, 0, 0, 1);
//   EXPECT_EQ(device.calls, QStringList({"line 0 0 100 0 0"}));
//   EXPECT_EQ(device.lines.size(), 1u);           // the Line calls in device units
//
// `calls` lists the immediate primitives in the order they are drawn
// ("line x1 y1 x2 y2 width", "rect x y w h round angle mirror", "circle x y r
// width", "arc x y r width start sweep cap", "disc x y d", "octagon x y d
// angle", "spline x1 y1 ... x4 y4 width", "drill x y d", "hole x y d"). With
// `shapesOnly` the immediate primitives are only recorded, not drawn. The pen
// stands at the last drawn item: a line ends at its end farther from where
// the pen stood.
#pragma once

#include "anyplotdevice.h"
#include "polygonengine.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <vector>

namespace TalvoTest
{
class tRecordingDevice : public AnyPlotDevice
{
public:
  struct tLine
  {
    int32_t x1, y1, x2, y2;
    bool operator==(const tLine& o) const { return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2; }
  };

  void GetScaleFactors(double& x, double& y) const override
  {
    x = scaleX;
    y = scaleY;
  }
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override { lines.push_back({x1, y1, x2, y2}); }
  void Ellipse(int32_t x, int32_t y, int32_t rx, int32_t ry) override
  {
    ++ellipses;
    AnyPlotDevice::Ellipse(x, y, rx, ry);
  }
  void ArcOutline(int32_t x, int32_t y, int32_t rx, int32_t ry, double start, double sweep, bool reverse) override
  {
    ++arcOutlines;
    AnyPlotDevice::ArcOutline(x, y, rx, ry, start, sweep, reverse);
  }
  void Polygon(const tMpafPolygon* polygon) override
  {
    ++polygons;
    AnyPlotDevice::Polygon(polygon);
  }
  void Bezier(const tPoint points[4]) override
  {
    ++beziers;
    AnyPlotDevice::Bezier(points);
  }
  void GetPenPosition(int32_t& x, int32_t& y) const override
  {
    x = penX;
    y = penY;
  }
  void UseDrillLayerSpan(uint8_t span) override
  {
    spans.push_back(span);
    if (drawImmediatelyAfterSpan >= 0)
      SetDrawImmediately(drawImmediatelyAfterSpan != 0);
  }

  void WideLineNow(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int layer) override
  {
    calls << QStringLiteral("line %1 %2 %3 %4 %5").arg(x1).arg(y1).arg(x2).arg(y2).arg(width);
    const double d1 = std::hypot(double(x1) - penX, double(y1) - penY);
    const double d2 = std::hypot(double(x2) - penX, double(y2) - penY);
    MovePen(d1 <= d2 ? x2 : x1, d1 <= d2 ? y2 : y1);
    if (!shapesOnly)
      AnyPlotDevice::WideLineNow(x1, y1, x2, y2, width, layer);
  }
  void RectangleNow(int32_t x, int32_t y, int32_t width, int32_t height, int layer, uint8_t roundness,
                    const tTransform& transform) override
  {
    calls << QStringLiteral("rect %1 %2 %3 %4 %5 %6 %7")
                 .arg(x)
                 .arg(y)
                 .arg(width)
                 .arg(height)
                 .arg(roundness)
                 .arg(transform.Rotation().Angle())
                 .arg(transform.IsMirrored() ? 1 : 0);
    MovePen(x, y);
    if (!shapesOnly)
      AnyPlotDevice::RectangleNow(x, y, width, height, layer, roundness, transform);
  }
  void CircleNow(int32_t x, int32_t y, int32_t radius, int32_t width, int layer) override
  {
    calls << QStringLiteral("circle %1 %2 %3 %4").arg(x).arg(y).arg(radius).arg(width);
    MovePen(x, y);
    if (!shapesOnly)
      AnyPlotDevice::CircleNow(x, y, radius, width, layer);
  }
  void ArcNow(int32_t x, int32_t y, int32_t radius, int32_t width, double start, double sweep, uint8_t cap,
              int layer) override
  {
    calls << QStringLiteral("arc %1 %2 %3 %4 %5 %6 %7")
                 .arg(x)
                 .arg(y)
                 .arg(radius)
                 .arg(width)
                 .arg(start, 0, 'f', 4)
                 .arg(sweep, 0, 'f', 4)
                 .arg(cap);
    MovePen(x, y);
    if (!shapesOnly)
      AnyPlotDevice::ArcNow(x, y, radius, width, start, sweep, cap, layer);
  }
  void DiscNow(int32_t x, int32_t y, int32_t diameter, int layer) override
  {
    calls << QStringLiteral("disc %1 %2 %3").arg(x).arg(y).arg(diameter);
    MovePen(x, y);
    if (!shapesOnly)
      AnyPlotDevice::DiscNow(x, y, diameter, layer);
  }
  void OctagonNow(int32_t x, int32_t y, int32_t diameter, int layer, const tTransform& transform) override
  {
    calls << QStringLiteral("octagon %1 %2 %3 %4 %5")
                 .arg(x)
                 .arg(y)
                 .arg(diameter)
                 .arg(transform.Rotation().Angle())
                 .arg(transform.IsMirrored() ? 1 : 0);
    MovePen(x, y);
    if (!shapesOnly)
      AnyPlotDevice::OctagonNow(x, y, diameter, layer, transform);
  }
  void SplineNow(const tPoint p[4], int32_t width, int layer, const tTransform& transform) override
  {
    calls << QStringLiteral("spline %1 %2 %3 %4 %5 %6 %7 %8 %9")
                 .arg(p[0].x)
                 .arg(p[0].y)
                 .arg(p[1].x)
                 .arg(p[1].y)
                 .arg(p[2].x)
                 .arg(p[2].y)
                 .arg(p[3].x)
                 .arg(p[3].y)
                 .arg(width);
    MovePen(p[3].x, p[3].y);
    if (!shapesOnly)
      AnyPlotDevice::SplineNow(p, width, layer, transform);
  }
  void DrillSymbol(int32_t x, int32_t y, int32_t diameter, int layer) override
  {
    calls << QStringLiteral("drill %1 %2 %3").arg(x).arg(y).arg(diameter);
    MovePen(x, y);
    if (!shapesOnly)
      AnyPlotDevice::DrillSymbol(x, y, diameter, layer);
  }
  void HoleNow(int32_t x, int32_t y, int32_t diameter) override
  {
    calls << QStringLiteral("hole %1 %2 %3").arg(x).arg(y).arg(diameter);
  }

  double scaleX = 1.0;
  double scaleY = 1.0;
  bool shapesOnly = false;
  // After UseDrillLayerSpan: -1 leaves DrawImmediately alone, 0 clears it,
  // 1 sets it.
  int drawImmediatelyAfterSpan = -1;
  int32_t penX = 0;
  int32_t penY = 0;
  QStringList calls;
  std::vector<tLine> lines;
  std::vector<uint8_t> spans;
  int ellipses = 0;
  int arcOutlines = 0;
  int polygons = 0;
  int beziers = 0;

private:
  void MovePen(int32_t x, int32_t y)
  {
    penX = x;
    penY = y;
  }
};
}  // namespace TalvoTest
