// Filled polygon areas on an output device: the outline strokes, the solid
// and hatched fill strokes, the stroke width and spacing rules, clipping and
// the device's placement and cache.
#include "anyplotdevice.h"
#include "polygondrawer.h"
#include "polygonengine.h"
#include "support/polygonbuffer.h"
#include "support/recordingdevice.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

using TalvoTest::tRecordingDevice;

namespace
{
using TalvoTest::ClockwiseSquare;
using TalvoTest::ContourBuffer;
using TalvoTest::CounterClockwiseSquare;
using tBuffer = TalvoTest::tPolygonBuffer;

QString Stroke(int x1, int y1, int x2, int y2, int width)
{
  return QStringLiteral("line %1 %2 %3 %4 %5").arg(x1).arg(y1).arg(x2).arg(y2).arg(width);
}

// The outline strokes of the square (0, 0) - (100, 100).
QStringList SquareOutline(int width)
{
  return {Stroke(0, 0, 0, 100, width), Stroke(0, 100, 100, 100, width), Stroke(100, 100, 100, 0, width),
          Stroke(100, 0, 0, 0, width)};
}

// A device that records the wide lines it is asked for without drawing them.
struct tStrokeDevice : tRecordingDevice
{
  tStrokeDevice() { shapesOnly = true; }
};
} // namespace

TEST(FilledPolygon, SolidFillOfWidthZeroStrokesEveryRow)
{
  tBuffer square = ContourBuffer({ClockwiseSquare(0, 0, 100, 100)});
  tStrokeDevice device;
  device.FilledPolygon(square.get(), 0, 50, 1, 0);
  // The outline with the wire width, then one stroke of width 1 per row: the
  // bottom row counts (its vertices have edges going up), the top row not.
  QStringList expected = SquareOutline(0);
  for (int y = 0; y < 100; ++y)
    expected << Stroke(0, y, 100, y, 1);
  EXPECT_EQ(device.calls, expected);
}

TEST(FilledPolygon, SpacingAndDirectionsByMode)
{
  struct tCase
  {
    const char* what;
    int mode;
    int spacing;
    std::vector<int> rows;    // y of the horizontal strokes
    std::vector<int> columns; // x of the vertical strokes
  };
  // Width 10, overlap min(10 / 3, 1) = 1: the solid spacing is 10 - 3 / 2 = 9;
  // the grid runs from the device's hatch origin (5, 5).
  const std::vector<tCase> cases = {
    {"solid ignores the spacing", 0, 30, {5, 14, 23, 32, 41, 50, 59, 68, 77, 86, 95}, {}},
    {"hatch at its spacing", 2, 30, {5, 35, 65, 95}, {}},
    {"cross hatch", 1, 30, {5, 35, 65, 95}, {5, 35, 65, 95}},
    {"cross hatch narrower than the stroke falls back to the solid spacing", 1, 8,
     {5, 14, 23, 32, 41, 50, 59, 68, 77, 86, 95}, {5, 14, 23, 32, 41, 50, 59, 68, 77, 86, 95}},
  };
  tBuffer square = ContourBuffer({ClockwiseSquare(0, 0, 100, 100)});
  for (const tCase& c : cases)
  {
    tStrokeDevice device;
    device.SetHatchOrigin(5, 5);
    device.FilledPolygon(square.get(), 10, c.spacing, 7, c.mode);
    QStringList expected = SquareOutline(10);
    for (int y : c.rows)
      expected << Stroke(0, y, 100, y, 10);
    for (int x : c.columns)
      expected << Stroke(x, 0, x, 100, 10);
    EXPECT_EQ(device.calls, expected) << c.what;
  }
}

TEST(FilledPolygon, StrokeWidthFollowsTheDeviceUnit)
{
  struct tCase
  {
    const char* what;
    double scale;   // device units per drawing unit
    int outputKind; // 0 screen
    int32_t wireWidth;
    int32_t stroke;
  };
  const std::vector<tCase> cases = {
    {"wire width kept", 1.0, 3, 40, 40},
    {"width 0 still fills", 1.0, 3, 0, 1},
    {"one device unit less one", 0.001, 3, 0, 999},
    {"a wide wire stays", 0.001, 3, 5000, 5000},
    {"on paper at most a mil", 0.0001, 3, 0, 8127},
    {"on the screen a whole device unit", 0.0001, 0, 0, 9999},
  };
  tBuffer square = ContourBuffer({ClockwiseSquare(0, 0, 100000, 100000)});
  for (const tCase& c : cases)
  {
    tStrokeDevice device;
    device.scaleX = device.scaleY = c.scale;
    device.SetOutputKind(c.outputKind);
    device.Setup(tTransform(), false, false);
    device.FilledPolygon(square.get(), c.wireWidth, 0, 1, 0);
    ASSERT_GT(device.calls.size(), 4) << c.what;
    EXPECT_TRUE(device.calls[0].endsWith(QStringLiteral(" %1").arg(c.wireWidth))) << c.what << ": outline";
    const QString fill = device.calls[4];
    EXPECT_TRUE(fill.endsWith(QStringLiteral(" %1").arg(c.stroke))) << c.what << ": " << fill.toStdString();
    // Overlap: the device's fill overlap of 1 device unit, at most a third of
    // the wire width.
    const int32_t overlap = std::min(c.wireWidth / 3, device.FromDeviceX(1));
    const int32_t spacing = std::max(1, c.stroke - 3 * overlap / 2);
    EXPECT_EQ(device.calls.size(), 4 + (100000 + spacing - 1) / spacing) << c.what;
  }
}

TEST(FilledPolygon, HolesStayOpen)
{
  tBuffer ring = ContourBuffer({ClockwiseSquare(0, 0, 100, 100), CounterClockwiseSquare(40, 40, 60, 60)});
  tStrokeDevice device;
  device.FilledPolygon(ring.get(), 0, 0, 1, 0);
  // Both contours are outlined.
  const QStringList hole = {Stroke(40, 40, 60, 40, 0), Stroke(60, 40, 60, 60, 0), Stroke(60, 60, 40, 60, 0),
                            Stroke(40, 60, 40, 40, 0)};
  EXPECT_EQ(device.calls.mid(0, 8), SquareOutline(0) + hole);
  EXPECT_TRUE(device.calls.contains(Stroke(0, 50, 40, 50, 1)));
  EXPECT_TRUE(device.calls.contains(Stroke(60, 50, 100, 50, 1)));
  EXPECT_FALSE(device.calls.contains(Stroke(0, 50, 100, 50, 1)));
  EXPECT_TRUE(device.calls.contains(Stroke(0, 30, 100, 30, 1)));
}

TEST(FilledPolygon, ClipWindowGrownByTheWidthDropsWhatLiesOutside)
{
  tBuffer square = ContourBuffer({ClockwiseSquare(0, 0, 100, 100)});
  {
    tStrokeDevice device;
    device.SetClipWindow(1000, 1000, 2000, 2000);
    device.FilledPolygon(square.get(), 10, 0, 1, 0);
    EXPECT_TRUE(device.calls.isEmpty()) << device.calls.join('\n').toStdString();
  }
  {
    // Just outside the window, but within the wire width of it.
    tStrokeDevice device;
    device.SetClipWindow(105, -1000, 2000, 1000);
    device.FilledPolygon(square.get(), 10, 0, 1, 2);
    // The left edge is dropped; the rows reach into the window and stay whole.
    QStringList expected = {Stroke(0, 100, 100, 100, 10), Stroke(100, 100, 100, 0, 10), Stroke(100, 0, 0, 0, 10)};
    for (int y = 0; y < 100; y += 9)
      expected << Stroke(0, y, 100, y, 10);
    EXPECT_EQ(device.calls.join('\n').toStdString(), expected.join('\n').toStdString());
  }
  {
    // The hatch rows are limited to the window's height (grown by the width).
    tStrokeDevice device;
    device.SetClipWindow(-1000, 40, 1000, 50);
    device.FilledPolygon(square.get(), 0, 0, 1, 0);
    QStringList expected = {Stroke(0, 0, 0, 100, 0), Stroke(100, 100, 100, 0, 0)};
    for (int y = 40; y <= 50; ++y)
      expected << Stroke(0, y, 100, y, 1);
    EXPECT_EQ(device.calls.join('\n').toStdString(), expected.join('\n').toStdString());
  }
}

TEST(FilledPolygon, StrokesGoThroughThePlacementAndTheCache)
{
  tBuffer square = ContourBuffer({ClockwiseSquare(0, 0, 100, 100)});
  tStrokeDevice device;
  device.Setup(tTransform(tRotation(), 1000, 2000), false, false);
  device.CreatePlotItemCache(0, 0, 1000000, 1000000);
  device.FilledPolygon(square.get(), 20, 50, 1, 2);
  EXPECT_TRUE(device.calls.isEmpty()) << "queued until the cache is played back";
  EXPECT_TRUE(device.Flush());
  QStringList expected = {Stroke(1000, 2000, 1000, 2100, 20), Stroke(1000, 2100, 1100, 2100, 20),
                          Stroke(1100, 2100, 1100, 2000, 20), Stroke(1100, 2000, 1000, 2000, 20),
                          Stroke(1000, 2000, 1100, 2000, 20), Stroke(1000, 2050, 1100, 2050, 20)};
  QStringList drawn;
  // The playback may turn a line round and reorders them for the pen.
  for (const QString& call : device.calls)
  {
    const QStringList w = call.split(' ');
    const QString turned = Stroke(w[3].toInt(), w[4].toInt(), w[1].toInt(), w[2].toInt(), w[5].toInt());
    drawn << (expected.contains(call) ? call : turned);
  }
  drawn.sort();
  expected.sort();
  EXPECT_EQ(drawn, expected);
}

TEST(FilledPolygon, OutlinesOnlyDrawsEveryStrokeAsItsOutline)
{
  tBuffer square = ContourBuffer({ClockwiseSquare(0, 0, 100, 100)});
  tRecordingDevice filled;
  filled.FilledPolygon(square.get(), 20, 0, 1, 0);
  tRecordingDevice outlined;
  outlined.Setup(tTransform(), true, false);
  outlined.FilledPolygon(square.get(), 20, 0, 1, 0);
  EXPECT_EQ(outlined.calls, filled.calls) << "the same strokes";
  EXPECT_EQ(outlined.polygons, filled.polygons);
  // A filled stroke is its outline followed by its scan lines; outlines only
  // leaves out the scan lines.
  ASSERT_LT(outlined.lines.size(), filled.lines.size());
  size_t at = 0;
  for (const tRecordingDevice::tLine& line : outlined.lines)
  {
    while (at < filled.lines.size() && !(filled.lines[at] == line))
      ++at;
    ASSERT_LT(at, filled.lines.size()) << "every outline line is drawn when filled too";
    ++at;
  }
}

TEST(FilledPolygon, InputStaysAsItWas)
{
  tBuffer ring = ContourBuffer({ClockwiseSquare(0, 0, 100, 100), CounterClockwiseSquare(40, 40, 60, 60)});
  const size_t bytes = ring->ByteSize();
  std::vector<char> before(bytes);
  std::memcpy(before.data(), ring.get(), bytes);
  tStrokeDevice device;
  device.FilledPolygon(ring.get(), 3, 7, 1, 1);
  EXPECT_EQ(std::memcmp(before.data(), ring.get(), bytes), 0);
  device.FilledPolygon(nullptr, 3, 7, 1, 1);
}

TEST(DefaultPolygonDrawer, TakesItsSettingsFromTheDevice)
{
  tBuffer square = ContourBuffer({ClockwiseSquare(0, 0, 100, 100)});
  tStrokeDevice device;
  device.SetClipWindow(-50, -60, 70, 80);
  device.SetHatchOrigin(3, 4);
  cDefaultPolygonDrawer drawer(square.get(), 30, 25, 16, &device);
  EXPECT_EQ(drawer.ClipXMin(), -80);
  EXPECT_EQ(drawer.ClipYMin(), -90);
  EXPECT_EQ(drawer.ClipXMax(), 100);
  EXPECT_EQ(drawer.ClipYMax(), 110);
  EXPECT_EQ(drawer.Overlap(), 10) << "at most a third of the width";
  EXPECT_EQ(drawer.Width(), 30);
  EXPECT_EQ(drawer.Layer(), 16);
  EXPECT_EQ(cDefaultPolygonDrawer(square.get(), 30, 4, 16, &device).Overlap(), 4);
  EXPECT_GE(drawer.Crossings().Capacity(), 100);

  // The unlimited window stays unlimited when grown.
  tStrokeDevice open;
  cDefaultPolygonDrawer wide(square.get(), 30, 0, 1, &open);
  EXPECT_EQ(wide.ClipXMin(), INT32_MIN);
  EXPECT_EQ(wide.ClipXMax(), INT32_MAX);
  wide.DrawLine(-5, -5, 5, 5);
  EXPECT_EQ(open.calls, QStringList({Stroke(-5, -5, 5, 5, 30)}));
}
