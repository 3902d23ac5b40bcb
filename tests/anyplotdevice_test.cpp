// The output device base: queued and immediate primitives, clipping, drill
// symbols, the generic fills and the playback of the plot-item cache.
#include "anyplotdevice.h"
#include "drillsymbols.h"
#include "plotitems.h"
#include "polygonengine.h"
#include "support/messagerecorder.h"
#include "support/recordingdevice.h"
#include "support/restore.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

using TalvoTest::tRecordingDevice;

namespace
{
constexpr double kPi = 3.14159265358979323846;

// A closed square contour (clockwise) from (x, y) with side s.
tMpafPolygon* Square(int x, int y, int s)
{
  tMpafPolygon* p = NewMpafPolygon(8);
  const tMpafPoint points[] = {{x, y}, {x, y + s}, {x + s, y + s}, {x + s, y}, {x, y}};
  p->count = 5;
  p->flags = tMpafPolygon::FLAG_OUTER;
  std::memcpy(p->Points(), points, sizeof(points));
  p->Terminate();
  return p;
}

// A device with a cache over the square (0, 0) - (1000000, 1000000) whose
// immediate primitives are only recorded.
struct tCachedDevice : tRecordingDevice
{
  tCachedDevice()
  {
    shapesOnly = true;
    CreatePlotItemCache(0, 0, 1000000, 1000000);
  }
};

// The drill-symbol settings, put back afterwards.
class DrillSymbols : public ::testing::Test
{
protected:
  DrillSymbols()
  {
    std::copy(std::begin(DrillSymbolDiameters), std::end(DrillSymbolDiameters), m_saved.begin());
    for (int nr = 0; nr < DRILL_SYMBOL_COUNT; ++nr)
      DrillSymbolDiameters[nr] = 100000 + 1000 * nr;
  }
  ~DrillSymbols() override { std::copy(m_saved.begin(), m_saved.end(), std::begin(DrillSymbolDiameters)); }

  TalvoTest::tRestoreOnExit<int> m_size{DrillSymbolSize, 1000};
  TalvoTest::tRestoreOnExit<int> m_width{DrillSymbolLineWidth, 10};
  std::array<int, DRILL_SYMBOL_COUNT> m_saved{};
};
}  // namespace

TEST(AnyPlotDevice, WithoutCacheEveryPrimitiveDrawsAtOnceAndFlushDrawsNothing)
{
  tRecordingDevice device;
  device.shapesOnly = true;
  device.Setup(tTransform(tRotation(0), 100, 200), false, false);
  device.WideLine(0, 0, 10, 0, 5, 1);
  device.Disc(1, 2, 30, 1);
  EXPECT_EQ(device.calls, QStringList({"line 100 200 110 200 5", "disc 101 202 30"}));
  EXPECT_TRUE(device.Flush());
  EXPECT_EQ(device.calls.size(), 2);
}

TEST(AnyPlotDevice, SetupTakesScaleAndPlacementAndDropsTheCache)
{
  tRecordingDevice device;
  device.scaleX = 0.5;
  device.scaleY = -0.25;
  device.CreatePlotItemCache(0, 0, 1000, 1000);
  device.SetDrawImmediately(true);
  device.Setup(tTransform(tRotation(tRotation::QUARTER_TURN), 0, 0), true, true);
  EXPECT_FALSE(device.HasPlotItemCache());
  EXPECT_FALSE(device.DrawImmediately());
  EXPECT_TRUE(device.OutlinesOnly());
  EXPECT_TRUE(device.PadsUnfilled());
  EXPECT_EQ(device.ToDeviceX(5), 3) << "2.5 rounds away from zero";
  EXPECT_EQ(device.ToDeviceY(10), -3) << "-2.5 rounds away from zero";
  EXPECT_EQ(device.FromDeviceX(3), 6);
  EXPECT_EQ(device.Resolution(), 2) << "the larger of 2 and -4";
}

TEST(AnyPlotDevice, PlaybackTakesTheItemNearestToThePen)
{
  tCachedDevice device;
  device.Disc(900000, 900000, 10, 1);
  device.WideLine(300000, 100000, 100000, 100000, 0, 1);  // ends in different cells
  device.Disc(350000, 120000, 10, 1);
  device.Disc(800000, 850000, 10, 1);
  EXPECT_TRUE(device.calls.isEmpty()) << "queued, not drawn";
  EXPECT_EQ(device.PlotItemCache()->Count(), 4);
  EXPECT_TRUE(device.Flush());
  // From the origin the line's near end, then on from its far end.
  EXPECT_EQ(device.calls, QStringList({"line 300000 100000 100000 100000 0", "disc 350000 120000 10",
                                       "disc 800000 850000 10", "disc 900000 900000 10"}));
  EXPECT_EQ(device.PlotItemCache()->Count(), 0) << "the cache is cleared";
  EXPECT_TRUE(device.Flush());
  EXPECT_EQ(device.calls.size(), 4);
}

TEST(AnyPlotDevice, AtEqualDistanceAPadComesBeforeALine)
{
  const struct
  {
    bool lineFirst;
  } cases[] = {{true}, {false}};
  for (const auto& c : cases)
  {
    tCachedDevice device;
    // Both 5000 from the origin, in the same cell.
    if (c.lineFirst)
      device.WideLine(3000, 4000, 9000, 9000, 0, 1);
    device.Disc(5000, 0, 10, 1);
    if (!c.lineFirst)
      device.WideLine(3000, 4000, 9000, 9000, 0, 1);
    device.Flush();
    ASSERT_EQ(device.calls.size(), 2);
    EXPECT_EQ(device.calls.first(), "disc 5000 0 10") << c.lineFirst;
  }
  // Two pads at the same distance: the one met first in the cell stays
  // (the newest item heads the cell's list).
  tCachedDevice device;
  device.Disc(0, 5000, 10, 1);
  device.Disc(5000, 0, 20, 1);
  device.Flush();
  EXPECT_EQ(device.calls, QStringList({"disc 5000 0 20", "disc 0 5000 10"}));
}

TEST(AnyPlotDevice, AbortedPlaybackDiscardsTheRestAndStillCompletes)
{
  TalvoTest::tWindowRecorder window;
  window.goOn = false;
  tCachedDevice device;
  device.Disc(10, 10, 10, 1);
  device.Disc(20, 20, 10, 1);
  EXPECT_TRUE(device.Flush());
  EXPECT_TRUE(device.calls.isEmpty());
  EXPECT_EQ(device.PlotItemCache()->Count(), 0);
  window.goOn = true;
  device.Disc(30, 30, 10, 1);
  device.Flush();
  EXPECT_EQ(device.calls, QStringList({"disc 30 30 10"})) << "discarded items do not come back";
}

TEST(AnyPlotDevice, DrillSpanFilter)
{
  const struct
  {
    uint8_t deviceSpan;
    uint8_t drillSpan;
    bool drawn;
  } cases[] = {
      {1, 0x21, true},      // the initial span draws every drill
      {0x21, 0x21, true},   // the same span
      {0x21, 0x41, false},  // another span
      {0xF0, 0x12, true},   // last below first counts as 0xF0
      {0x21, 0x12, false},
      {0x32, 0x21, false},
  };
  for (const auto& c : cases)
  {
    for (bool cached : {false, true})
    {
      tRecordingDevice device;
      device.shapesOnly = true;
      if (cached)
        device.CreatePlotItemCache(0, 0, 1000, 1000);
      device.SetDrillSpan(c.deviceSpan);
      device.Drill(5, 6, 100, 44, c.drillSpan);
      device.Flush();
      EXPECT_EQ(device.calls, c.drawn ? QStringList({"drill 5 6 100"}) : QStringList())
          << int(c.deviceSpan) << " " << int(c.drillSpan) << " " << cached;
      EXPECT_TRUE(device.spans.empty()) << "asked only when drawing immediately";
    }
  }
}

TEST(AnyPlotDevice, DrillDrawnImmediatelyAsksForTheNormalisedSpanFirst)
{
  tRecordingDevice device;
  device.shapesOnly = true;
  device.SetDrawImmediately(true);
  device.SetDrillSpan(0x21);
  device.Drill(1, 1, 100, 44, 0x12);
  EXPECT_EQ(device.spans, std::vector<uint8_t>({0xF0}));
  EXPECT_EQ(device.calls, QStringList({"drill 1 1 100"})) << "the device's own span filter is not applied";
  // A device that turns immediate drawing off for the span filters it.
  device.calls.clear();
  device.drawImmediatelyAfterSpan = 0;
  device.Drill(1, 1, 100, 44, 0x41);
  EXPECT_TRUE(device.calls.isEmpty());
  device.SetDrawImmediately(true);
  device.Drill(1, 1, 100, 44, 0x21);
  EXPECT_EQ(device.calls, QStringList({"drill 1 1 100"}));
}

TEST(AnyPlotDevice, ArcsFollowThePlacement)
{
  const struct
  {
    uint16_t rotation;
    double start, sweep;
    double expectedStart;
  } cases[] = {
      {0, 0.5, 1.0, 0.5},
      {tRotation::QUARTER_TURN, 0.5, 1.0, 0.5 + kPi / 2},
      {tRotation::MIRROR, 0.5, 1.0, kPi - 1.5},
      {tRotation::MIRROR, 3.0, 1.0, kPi - 4.0 + 2 * kPi},  // made non-negative
      {tRotation::MIRROR | tRotation::QUARTER_TURN, 0.0, 0.5, kPi - (kPi / 2 + 0.5)},
  };
  for (const auto& c : cases)
  {
    tRecordingDevice device;
    device.shapesOnly = true;
    device.Setup(tTransform(tRotation(c.rotation), 0, 0), false, false);
    device.Arc(10, 0, 99.5, 4, c.start, c.sweep, 1, 1);
    ASSERT_EQ(device.calls.size(), 1);
    const QStringList parts = device.calls.first().split(' ');
    EXPECT_NEAR(parts[5].toDouble(), c.expectedStart, 1e-4) << c.rotation << " " << c.start;
    EXPECT_NEAR(parts[6].toDouble(), c.sweep, 1e-4) << "the sweep is kept";
    EXPECT_EQ(parts[3], "100") << "the radius is rounded";
  }
}

TEST(AnyPlotDevice, CircleOfWidthZeroDrawsOnlyItsOutline)
{
  tRecordingDevice device;
  device.Circle(0, 0, 1000, 0, 1);
  EXPECT_EQ(device.ellipses, 1);
  EXPECT_EQ(device.polygons, 0);
  EXPECT_FALSE(device.lines.empty());
  tRecordingDevice wide;
  wide.Circle(0, 0, 1000, 100, 1);
  EXPECT_EQ(wide.ellipses, 0);
  EXPECT_EQ(wide.polygons, 1) << "a ring";
  tRecordingDevice quick;
  quick.Setup(tTransform(), true, false);
  quick.Circle(0, 0, 1000, 100, 1);
  EXPECT_EQ(quick.ellipses, 1) << "quick plot draws outlines";
}

TEST(AnyPlotDevice, ThinLinesAreOneLineAndWideOnesAPolygon)
{
  tRecordingDevice device;
  device.WideLine(0, 0, 100, 0, 1, 1);
  EXPECT_EQ(device.lines, std::vector<tRecordingDevice::tLine>({{0, 0, 100, 0}}));
  EXPECT_EQ(device.polygons, 0);
  device.WideLine(0, 0, 100, 0, 2, 1);
  EXPECT_EQ(device.polygons, 1);
  tRecordingDevice coarse;
  coarse.scaleX = coarse.scaleY = 0.1;
  coarse.Setup(tTransform(), false, false);
  coarse.WideLine(0, 0, 1000, 0, 14, 1);
  EXPECT_EQ(coarse.lines, std::vector<tRecordingDevice::tLine>({{0, 0, 100, 0}})) << "1.4 device units";
}

TEST(AnyPlotDevice, RectangleOnAPenAsWideAsItsSmallerSideIsOneStroke)
{
  const struct
  {
    uint16_t rotation;
    tRecordingDevice::tLine line;
  } cases[] = {
      {0, {500, 470, 500, 530}},
      {tRotation::QUARTER_TURN, {530, 500, 470, 500}},
  };
  for (const auto& c : cases)
  {
    // p = 20, o = 40 >= min(30, 100): the stroke runs along the long side,
    // turned with the item's own rotation.
    tRecordingDevice turned;
    turned.SetPenWidth(40.7);
    const tRotation rotation(c.rotation);
    turned.Rectangle(500, 500, 30, 100, 1, 50, &rotation);
    EXPECT_EQ(turned.lines, std::vector<tRecordingDevice::tLine>({c.line})) << c.rotation;
    EXPECT_EQ(turned.polygons, 0);
  }
}

TEST(AnyPlotDevice, RectangleOnAPenShrinksByThePen)
{
  tRecordingDevice pen;
  pen.SetPenWidth(10);
  pen.SetOutputKind(3);
  pen.Setup(tTransform(), true, false);  // outlines only: the outline's extent shows the size
  pen.Rectangle(0, 0, 100, 60, 1, 0, nullptr);
  ASSERT_EQ(pen.polygons, 1);
  int32_t minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
  for (const auto& l : pen.lines)
  {
    minX = std::min({minX, l.x1, l.x2});
    maxX = std::max({maxX, l.x1, l.x2});
    minY = std::min({minY, l.y1, l.y2});
    maxY = std::max({maxY, l.y1, l.y2});
  }
  EXPECT_EQ(maxX - minX, 90);
  EXPECT_EQ(maxY - minY, 50);
}

TEST(AnyPlotDevice, PolygonOutlinesOnlyAndScanLineFill)
{
  tMpafPolygon* square = Square(0, 0, 10);
  // The contour and its end header (the buffer's spare word is not written).
  const size_t bytes = square->ByteSize() - sizeof(tMpafPolygon);
  std::vector<char> before(bytes);
  std::memcpy(before.data(), square, bytes);

  tRecordingDevice outline;
  outline.Setup(tTransform(), true, false);
  outline.Polygon(square);
  EXPECT_EQ(outline.lines, std::vector<tRecordingDevice::tLine>(
                               {{0, 0, 0, 10}, {0, 10, 10, 10}, {10, 10, 10, 0}, {10, 0, 0, 0}}));

  for (double pen : {0.0, 1.0})
  {
    tRecordingDevice filled;
    filled.SetPenWidth(pen);
    filled.Polygon(square);
    // Spacing 1: scan lines 0 to 10; the one at 0 meets no edge, as a vertex
    // never lies on a scan line.
    ASSERT_EQ(filled.lines.size(), 4u + 10u);
    EXPECT_EQ(filled.lines[4], (tRecordingDevice::tLine{10, 1, 0, 1})) << "the second scan line runs back";
    EXPECT_EQ(filled.lines[5], (tRecordingDevice::tLine{0, 2, 10, 2})) << "and forth";
    EXPECT_EQ(filled.lines.back(), (tRecordingDevice::tLine{0, 10, 10, 10}));
  }
  EXPECT_EQ(std::memcmp(before.data(), square, bytes), 0) << "the fill leaves its input as it was";

  tRecordingDevice wide;
  wide.SetPenWidth(4.9);  // 4 - max(1, 0) = 3
  wide.Polygon(square);
  EXPECT_EQ(wide.lines.size(), 4u + 3u) << "scan lines 3, 6, 9";
  std::free(square);
}

TEST(AnyPlotDevice, ScanLineFillKeepsAtMostAHundredCrossings)
{
  // A comb with 120 teeth: 240 crossings on a low scan line.
  const int teeth = 120;
  tMpafPolygon* comb = NewMpafPolygon(4 * teeth + 8);
  std::vector<tMpafPoint> points;
  points.push_back({0, 0});
  for (int i = 0; i < teeth; ++i)
  {
    points.push_back({4 * i, 100});
    points.push_back({4 * i + 2, 100});
    points.push_back({4 * i + 2, 10});
    points.push_back({4 * i + 4, 10});
  }
  points.push_back({4 * teeth, 0});
  points.push_back({0, 0});
  comb->count = int32_t(points.size());
  comb->flags = tMpafPolygon::FLAG_OUTER;
  std::memcpy(comb->Points(), points.data(), points.size() * sizeof(tMpafPoint));
  comb->Terminate();
  tRecordingDevice device;
  device.SetPenWidth(60);  // 60 - max(1, 3) = 57: scan lines 0, 57
  device.Polygon(comb);
  const size_t outline = points.size() - 1;
  ASSERT_EQ(device.lines.size(), outline + 50) << "50 spans from the first 100 of 240 crossings at y 57";
  std::free(comb);
}

TEST(AnyPlotDevice, BezierSamplesTheCurveAndEndsOnItsLastPoint)
{
  tRecordingDevice device;
  const tPoint points[4] = {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}};
  device.Bezier(points);
  ASSERT_EQ(device.lines.size(), 100u);
  EXPECT_EQ(device.lines.front().x1, 0);
  EXPECT_EQ(device.lines.front().y1, 0);
  EXPECT_EQ(device.lines[50].x1, 500);
  EXPECT_EQ(device.lines[50].y1, 750);
  EXPECT_EQ(device.lines.back().x2, 1000);
  EXPECT_EQ(device.lines.back().y2, 0);
}

TEST(AnyPlotDevice, ThinSplineIsABezierInDeviceUnits)
{
  tRecordingDevice device;
  device.scaleX = 0.5;
  device.scaleY = 0.5;
  device.Setup(tTransform(tRotation(0), 10, 0), false, false);
  const tPoint points[4] = {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}};
  device.Spline(points, 2, 1);
  EXPECT_EQ(device.beziers, 1);
  ASSERT_FALSE(device.lines.empty());
  EXPECT_EQ(device.lines.front().x1, 5);
  EXPECT_EQ(device.lines.back().x2, 505);
}

TEST(AnyPlotDevice, WideSplineIsAFilledOutline)
{
  tRecordingDevice device;
  device.SetPenWidth(100);
  const tPoint points[4] = {{0, 0}, {0, 10000}, {10000, 10000}, {10000, 0}};
  device.Spline(points, 1000, 1);
  EXPECT_EQ(device.beziers, 0);
  EXPECT_EQ(device.polygons, 1);
  ASSERT_GT(device.lines.size(), 20u);
  // Everything drawn lies within half the width of the curve's box.
  for (const auto& line : device.lines)
    for (const tPoint p : {tPoint{line.x1, line.y1}, tPoint{line.x2, line.y2}})
    {
      EXPECT_GE(p.x, -500);
      EXPECT_LE(p.x, 10500);
      EXPECT_GE(p.y, -500);
      EXPECT_LE(p.y, 8000);
    }
}

TEST(AnyPlotDevice, CircleAndRectangleVisibility)
{
  AnyPlotDevice device;
  EXPECT_TRUE(device.IsCircleVisible(INT32_MAX, INT32_MIN, INT32_MAX)) << "unlimited at construction";
  device.SetClipWindow(0, 0, 100, 100);
  const struct
  {
    int32_t x, y, diameter;
    bool visible;
  } circles[] = {
      {-10, 50, 20, true},   // touches the left edge from outside
      {-11, 50, 20, false},  // one unit away
      {50, 110, 20, true},   // touches the top edge
      {50, 111, 21, false},  // r = 10 by integer division
      {110, 110, 20, true},  // touches the corner
      {111, 110, 20, false}, {50, 50, 0, true},
  };
  for (const auto& c : circles)
    EXPECT_EQ(device.IsCircleVisible(c.x, c.y, c.diameter), c.visible) << c.x << " " << c.y << " " << c.diameter;
  const struct
  {
    int32_t x1, y1, x2, y2, margin;
    bool visible;
  } rects[] = {
      {120, 50, 101, 60, 0, false}, {120, 50, 101, 60, 1, true},  // corners in any order
      {-5, -5, -1, -1, 1, true},    {-5, -5, -2, -2, 1, false},  {20, 20, 30, 30, 0, true},
      {-50, -50, 200, 200, 0, true},
  };
  for (const auto& r : rects)
    EXPECT_EQ(device.IsRectVisible(r.x1, r.y1, r.x2, r.y2, r.margin), r.visible) << r.x1 << " " << r.margin;
  EXPECT_EQ(device.ClipWindow(), tRect(0, 0, 100, 100));
}

TEST(AnyPlotDevice, ColoredTextTurnsOnAMirroredViewAndPassesTheColour)
{
  struct tTextDevice : AnyPlotDevice
  {
    bool IsMirroredView() const override { return mirrored; }
    QBrush LayerBrush(int) const override { return QBrush(Qt::red, Qt::Dense4Pattern); }
    void Text(int32_t, int, int, const tTransform& placement, const QString&, int, int, int,
              const QBrush& brush) override
    {
      word = placement.Rotation().Word();
      colour = brush.color();
      style = brush.style();
    }
    bool mirrored = false;
    uint16_t word = 0;
    QColor colour;
    Qt::BrushStyle style = Qt::NoBrush;
  } device;
  const tTransform placement(tRotation(1024), 5, 5);
  device.ColoredText(100, 8, 0, placement, "A", 1, 0, 50, QColor(Qt::green));
  EXPECT_EQ(device.word, 1024);
  EXPECT_EQ(device.colour, QColor(Qt::green));
  EXPECT_EQ(device.style, Qt::Dense4Pattern) << "the layer's brush keeps its pattern";
  device.mirrored = true;
  device.ColoredText(100, 8, 0, placement, "A", 1, 0, 50, QColor(Qt::green));
  EXPECT_EQ(device.word, tRotation::MIRROR | 3072);
  device.ColoredText(100, 8, 0, tTransform(tRotation(tRotation::MIRROR), 0, 0), "A", 1, 0, 50, QColor());
  EXPECT_EQ(device.word, 0);
}

TEST(AnyPlotDevice, HolesAreMappedThroughThePlacement)
{
  tRecordingDevice device;
  device.Setup(tTransform(tRotation(tRotation::QUARTER_TURN), 1000, 0), false, false);
  device.Hole(10, 0, 30);
  EXPECT_EQ(device.calls, QStringList({"hole 1000 10 30"}));
}

TEST_F(DrillSymbols, SymbolsTurnWithThePlacement)
{
  tRecordingDevice device;
  device.Setup(tTransform(tRotation(tRotation::QUARTER_TURN), 0, 0), false, false);
  device.DrillSymbol(100, 200, 101000, 1);  // symbol 1: the cross
  ASSERT_EQ(device.calls.size(), 3);
  // h = 500: (-h, h) turned by 90 degrees is (-h, -h), (h, -h) is (h, h).
  EXPECT_EQ(device.calls[1], "line -400 -300 600 700 10");
  EXPECT_EQ(device.calls[2], "line 600 -300 -400 700 10");
}

TEST_F(DrillSymbols, ShapesOfTheSymbols)
{
  const struct
  {
    int symbol;
    int segments;
    QStringList circles;
  } cases[] = {
      {0, 2, {}},          {2, 6, {}},          {3, 5, {}},
      {10, 4, {}},         {13, 4, {}},         {14, 2, {"circle 0 0 490 10"}},
      {15, 2, {"circle 0 0 490 10", "circle 0 0 245 10"}},
      {16, 6, {}},         {17, 10, {}},
      {-1, 1, {"circle 0 0 490 10"}},  // no symbol: the slashed circle
  };
  for (const auto& c : cases)
  {
    tRecordingDevice device;
    const int diameter = c.symbol < 0 ? 5 : 100000 + 1000 * c.symbol;
    device.DrillSymbol(0, 0, diameter, 1);
    const QStringList circles = device.calls.filter(QStringLiteral("circle"));
    EXPECT_EQ(device.calls.filter(QStringLiteral("line")).size(), c.segments) << c.symbol;
    EXPECT_EQ(circles, c.circles) << c.symbol;
  }
  tRecordingDevice slashed;
  slashed.DrillSymbol(0, 0, 5, 1);
  EXPECT_EQ(slashed.calls.last(), "line -500 -500 500 500 10");
}

TEST(AnyPlotDevice, ImmediateShapesOutlineInDeviceUnits)
{
  tRecordingDevice device;
  device.scaleX = device.scaleY = 0.01;
  device.Setup(tTransform(), false, false);
  device.Disc(100000, 0, 20000, 1);
  EXPECT_EQ(device.polygons, 1);
  device.Octagon(0, 0, 20000, 1, nullptr);
  EXPECT_EQ(device.polygons, 2);
  device.Arc(0, 0, 10000, 1000, 0, kPi / 2, 1, 1);
  EXPECT_EQ(device.polygons, 3);
  for (const auto& l : device.lines)
  {
    EXPECT_LE(std::abs(l.x1), 1200);
    EXPECT_LE(std::abs(l.y1), 200);
  }
  tRecordingDevice thin;
  thin.Arc(0, 0, 1000, 1, 0, kPi / 2, 1, 1);
  EXPECT_EQ(thin.arcOutlines, 1);
  EXPECT_EQ(thin.polygons, 0);
}

TEST(AnyPlotDevice, ASweepOfManyTurnsDrawsEveryTurn)
{
  struct tDrawn
  {
    std::vector<tRecordingDevice::tLine> lines;
    int polygons;
  };
  const auto draw = [](int32_t width, double sweep) {
    tRecordingDevice device;
    device.scaleX = device.scaleY = 0.01;
    device.Setup(tTransform(), false, false);
    device.Arc(0, 0, 100000, width, 0, sweep, 1, 1);
    return tDrawn{{device.lines.begin(), device.lines.end()}, device.polygons};
  };
  // A band of a full turn or more is the ring.
  const tDrawn ring = draw(1000, 2 * kPi);
  const tDrawn ringMany = draw(1000, 200 * kPi);
  EXPECT_EQ(ringMany.lines.size(), ring.lines.size());
  EXPECT_EQ(ringMany.polygons, 1);

  // The thin outline walks all hundred turns: far more entries than a fixed
  // shape buffer used to hold, every one of them on the circle.
  const tDrawn once = draw(0, 2 * kPi);
  const tDrawn many = draw(0, 200 * kPi);
  ASSERT_GT(once.lines.size(), 8u);
  EXPECT_EQ(many.lines.size(), 100 * (once.lines.size() - 1) + 1);
  EXPECT_GT(many.lines.size(), 4096u);
  EXPECT_EQ(many.polygons, 0);
  for (const auto& l : many.lines)
    EXPECT_NEAR(std::hypot(l.x1, l.y1), 1000, 1.5);
  EXPECT_EQ(many.lines.back().x2, once.lines.back().x2);
  EXPECT_EQ(many.lines.back().y2, once.lines.back().y2);
}

TEST(AnyPlotDevice, AnEndlessSweepDrawsAWholeTurnAndNoNumberNothingMore)
{
  for (double sweep : {std::numeric_limits<double>::infinity(), 1e300, -1e300})
  {
    tRecordingDevice device;
    device.Arc(0, 0, 1000, 0, 0, sweep, 1, 1);
    ASSERT_FALSE(device.lines.empty()) << sweep;
    EXPECT_LT(device.lines.size(), 2u * 257 + 2) << sweep;
    for (const auto& l : device.lines)
      EXPECT_NEAR(std::hypot(l.x1, l.y1), 1000, 1.5) << sweep;
  }
  tRecordingDevice once;
  once.Arc(0, 0, 1000, 0, 0, 2 * kPi, 1, 1);
  tRecordingDevice endless;
  endless.Arc(0, 0, 1000, 0, 0, std::numeric_limits<double>::infinity(), 1, 1);
  EXPECT_EQ(endless.lines.size(), once.lines.size());
  tRecordingDevice none;
  none.Arc(0, 0, 1000, 0, 0, std::numeric_limits<double>::quiet_NaN(), 1, 1);
  EXPECT_LE(none.lines.size(), 1u);
}
