// Plot items, their pool and the nearest-item cache.
#include "plotitems.h"

#include "assertionreports.h"
#include "geomutils.h"
#include "polygonengine.h"
#include "support/messagerecorder.h"
#include "support/polygonbuffer.h"
#include "support/recordingdevice.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

using TalvoTest::tRecordingDevice;

namespace
{
constexpr double kPi = 3.14159265358979323846;

using tBuffer = TalvoTest::tPolygonBuffer;

// A buffer of exactly the room a spline outline may take, with stale content.
tBuffer OutlineBuffer()
{
  tBuffer buffer(NewMpafPolygon(cPlotSpline::OUTLINE_WORDS - 2));
  buffer->count = 7;
  buffer->flags = 1;
  return buffer;
}

// Twice the signed area of a contour; positive when counter-clockwise.
double SignedArea2(const tMpafPolygon* c)
{
  double s = 0;
  for (int i = 0; i + 1 < c->count; ++i)
    s += double(c->Point(i).x) * c->Point(i + 1).y - double(c->Point(i + 1).x) * c->Point(i).y;
  return s;
}

// Whether the point lies inside the contours of the buffer (even-odd).
bool Inside(const tMpafPolygon* buffer, double px, double py)
{
  bool in = false;
  for (const tMpafPolygon* c = buffer; !c->IsEnd(); c = c->Next())
    for (int i = 0; i + 1 < c->count; ++i)
    {
      const double ax = c->Point(i).x, ay = c->Point(i).y;
      const double bx = c->Point(i + 1).x, by = c->Point(i + 1).y;
      if ((ay > py) != (by > py) && px < ax + (py - ay) * (bx - ax) / (by - ay))
        in = !in;
    }
  return in;
}

// Contours of the buffer, and the area they enclose (holes subtracted).
int ContourCount(const tMpafPolygon* buffer)
{
  int n = 0;
  for (const tMpafPolygon* c = buffer; !c->IsEnd(); c = c->Next())
    ++n;
  return n;
}

double Area(const tMpafPolygon* buffer)
{
  double area = 0;
  for (const tMpafPolygon* c = buffer; !c->IsEnd(); c = c->Next())
    area += SignedArea2(c) / 2;
  return area;
}

// Length of the curve by fine sampling.
double CurveLength(const tCubicSpline& spline)
{
  double length = 0;
  tPoint last = spline.p0;
  for (int i = 1; i <= 4000; ++i)
  {
    const tPoint p = BezierPoint(spline, i / 4000.0);
    length += std::hypot(double(p.x) - last.x, double(p.y) - last.y);
    last = p;
  }
  return length;
}

// Distance of a point from the segment A-B.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by)
{
  const double dx = bx - ax, dy = by - ay;
  const double t = std::max(0.0, std::min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)));
  return std::hypot(px - ax - t * dx, py - ay - t * dy);
}
}  // namespace

TEST(PlotItems, OnlyLinesHaveAnEndPoint)
{
  cPlotItemPool pool;
  const tPoint spline[4] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};
  const cPlotItem* items[] = {
      new (pool) cPlotCircle(1, 2, 3, 4, 5),          new (pool) cPlotDrill(1, 2, 3, 4),
      new (pool) cPlotPie(1, 2, 3, 4),                new (pool) cPlotArc(1, 2, 3, 4, 0.5, 1.5, 1, 6),
      new (pool) cPlotSpline(spline, 9, 1),           new (pool) cPlotOctagon(1, 2, tRotation(0), 3, 4),
      new (pool) cPlotRectangle(1, 2, tRotation(0), 3, 4, 5, 6),
  };
  for (const cPlotItem* item : items)
  {
    EXPECT_FALSE(item->HasEndPoint());
    EXPECT_EQ(item->EndX(), 0);
    EXPECT_EQ(item->EndY(), 0);
    EXPECT_FALSE(item->drawn);
  }
  const cPlotLine* line = new (pool) cPlotLine(1, 2, 30, 40, 5, 6);
  EXPECT_TRUE(line->HasEndPoint());
  EXPECT_EQ(line->EndX(), 30);
  EXPECT_EQ(line->EndY(), 40);
  EXPECT_EQ(line->DistanceTo(30, 44), 4) << "the nearer end";
  EXPECT_EQ(items[0]->DistanceTo(4, 6), 5);
}

TEST(PlotItems, DistanceBeyondTheIntegerRangeIsTheSentinel)
{
  cPlotItemPool pool;
  const cPlotItem* far = new (pool) cPlotPie(INT32_MAX, INT32_MAX, 1, 1);
  EXPECT_EQ(far->DistanceTo(INT32_MIN, INT32_MIN), INT32_MIN);
  EXPECT_GT(far->Distance64(INT32_MIN, INT32_MIN), int64_t(INT32_MAX));
}

TEST(PlotItems, AFarItemDoesNotWinThroughAnOverflowingDistance)
{
  cPlotItemCache cache(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  cPlotItem* far = new (cache.Pool()) cPlotPie(INT32_MAX, INT32_MAX, 1, 1);
  cPlotItem* near = new (cache.Pool()) cPlotPie(INT32_MIN + 100, INT32_MIN + 100, 1, 1);
  cache.Add(far);
  cache.Add(near);
  EXPECT_EQ(cache.TakeNearest(INT32_MIN, INT32_MIN), near);
  EXPECT_EQ(cache.TakeNearest(INT32_MIN, INT32_MIN), far) << "still drawn, last";
  EXPECT_EQ(cache.TakeNearest(INT32_MIN, INT32_MIN), nullptr);
}

TEST(PlotItems, ALineInTwoCellsIsTakenOnce)
{
  cPlotItemCache cache(0, 0, 10000, 10000);
  EXPECT_EQ(cache.CellWidth(), 100);
  EXPECT_EQ(cache.Column(-5), 0);
  EXPECT_EQ(cache.Column(20000), 99);
  cPlotItem* line = new (cache.Pool()) cPlotLine(50, 50, 9950, 9950, 0, 1);
  cache.Add(line);
  EXPECT_EQ(cache.Count(), 1);
  EXPECT_EQ(cache.TakeNearest(9990, 9990), line);
  EXPECT_TRUE(line->drawn);
  EXPECT_EQ(cache.TakeNearest(0, 0), nullptr);
  EXPECT_EQ(cache.TakeNearest(9990, 9990), nullptr);
}

TEST(PlotItems, SmallAreasHaveCellsOfOneUnit)
{
  cPlotItemCache cache(0, 0, 10, 10);
  EXPECT_EQ(cache.CellWidth(), 1);
  EXPECT_EQ(cache.CellHeight(), 1);
  cPlotItem* item = new (cache.Pool()) cPlotPie(5, 5, 1, 1);
  cache.Add(item);
  EXPECT_EQ(cache.TakeNearest(0, 0), item);
}

TEST(PlotItems, ThePoolGrowsByBlocksAndIsReleasedAtOnce)
{
  cPlotItemPool pool;
  for (int i = 0; i < 1000; ++i)
    new (pool) cPlotLine(i, i, i, i, 1, 1);
  EXPECT_GE(pool.BlockCount(), 2u);
  void* big = pool.Allocate(3 * cPlotItemPool::BLOCK_SIZE);
  EXPECT_NE(big, nullptr);
  pool.Release();
  EXPECT_EQ(pool.BlockCount(), 0u);
}

TEST(PlotItems, DeletingOneItemIsReportedAndTheProgramGoesOn)
{
  TalvoTest::tConsoleDialogue console{std::string(10, '\n')};
  cPlotItemCache cache(0, 0, 1000, 1000);
  cPlotItem* item = new (cache.Pool()) cPlotPie(5, 5, 1, 1);
  cache.Add(item);
  delete item;
  EXPECT_EQ(TalvoTest::AssertionReports(console.Err()).size(), 1);
  // The storage stays with the pool: the cache still plays the item.
  EXPECT_EQ(cache.TakeNearest(0, 0), item);
}

TEST(PlotItems, ItemsReplayThroughTheirImmediatePrimitive)
{
  tRecordingDevice device;
  device.shapesOnly = true;
  device.CreatePlotItemCache(0, 0, 100000, 100000);
  const tPoint spline[4] = {{10, 20}, {30, 40}, {50, 60}, {70, 80}};
  device.Spline(spline, 123, 1);
  device.Flush();
  EXPECT_EQ(device.calls, QStringList({"spline 10 20 30 40 50 60 70 80 123"})) << "the width it was given";

  const struct
  {
    int kind;
    QString expected;
  } cases[] = {
      {0, "line 1 2 3 4 5"},      {1, "circle 1 2 3 4"},       {2, "drill 1 2 3"},
      {3, "disc 1 2 3"},          {4, "arc 1 2 3 4 0.5000 1.0000 1"},
      {5, "octagon 1 2 3 0 0"},   {6, "rect 1 2 3 4 50 0 0"},
  };
  for (const auto& c : cases)
  {
    tRecordingDevice d;
    d.shapesOnly = true;
    d.CreatePlotItemCache(0, 0, 100000, 100000);
    switch (c.kind)
    {
    case 0: d.WideLine(1, 2, 3, 4, 5, 1); break;
    case 1: d.Circle(1, 2, 3, 4, 1); break;
    case 2: d.Drill(1, 2, 3, 1, 0x10); break;
    case 3: d.Disc(1, 2, 3, 1); break;
    case 4: d.Arc(1, 2, 3, 4, 0.5, 1.0, 1, 1); break;
    case 5: d.Octagon(1, 2, 3, 1, nullptr); break;
    case 6: d.Rectangle(1, 2, 3, 4, 1, 50, nullptr); break;
    }
    EXPECT_TRUE(d.calls.isEmpty()) << c.kind;
    d.Flush();
    EXPECT_EQ(d.calls, QStringList({c.expected})) << c.kind;
  }
}

TEST(PlotItems, MirroredPadsReplayUnmirrored)
{
  const struct
  {
    uint16_t own;
    int angle;
  } cases[] = {{0, 2048}, {1024, 3072}, {512, 2560}};
  for (const auto& c : cases)
  {
    tRecordingDevice device;
    device.shapesOnly = true;
    device.Setup(tTransform(tRotation(tRotation::MIRROR), 0, 0), false, false);
    device.CreatePlotItemCache(-1000, 0, 1000, 1000);
    const tRotation own(c.own);
    device.Rectangle(10, 20, 30, 40, 1, 0, &own);
    device.Octagon(10, 20, 30, 1, &own);
    device.Flush();
    ASSERT_EQ(device.calls.size(), 2);
    EXPECT_TRUE(device.calls.contains(QStringLiteral("rect -10 20 30 40 0 %1 0").arg(c.angle))) << c.own;
    EXPECT_TRUE(device.calls.contains(QStringLiteral("octagon -10 20 30 %1 0").arg(c.angle))) << c.own;
  }
}

// ---- the spline outline ----

TEST(SplineOutline, StraightControlPointsGiveTheStadium)
{
  const int length = 1000000, width = 100000;
  const tPoint points[4] = {{0, 0}, {length / 3, 0}, {2 * length / 3, 0}, {length, 0}};
  tBuffer buffer = OutlineBuffer();
  ASSERT_TRUE(cPlotSpline::GetOutline(points, width, buffer.get()));
  ASSERT_EQ(ContourCount(buffer.get()), 1);
  EXPECT_EQ(buffer->flags, 3);
  EXPECT_GT(SignedArea2(buffer.get()), 0) << "counter-clockwise";
  EXPECT_EQ(buffer->Point(0).x, buffer->Point(buffer->count - 1).x) << "closed";
  EXPECT_EQ(buffer->Point(0).y, buffer->Point(buffer->count - 1).y) << "closed";
  const double r = width / 2.0;
  for (int i = 0; i < buffer->count; ++i)
  {
    const double d = SegmentDistance(buffer->Point(i).x, buffer->Point(i).y, 0, 0, length, 0);
    EXPECT_NEAR(d, r, 400) << i;
  }
  const double stadium = double(length) * width + kPi * r * r;
  EXPECT_NEAR(Area(buffer.get()), stadium, stadium * 0.002);
  int xMin, yMin, xMax, yMax;
  ASSERT_TRUE(buffer->GetBoundingBox(xMin, yMin, xMax, yMax));
  EXPECT_NEAR(xMin, -r, 2);
  EXPECT_NEAR(xMax, length + r, 2);
  EXPECT_NEAR(yMin, -r, 400);
  EXPECT_NEAR(yMax, r, 400);
}

TEST(SplineOutline, CurvedOutlineCoversTheCurveWithItsWidth)
{
  const int32_t MM = 320000;
  const struct
  {
    const char* what;
    tCubicSpline spline;
    int width;
  } cases[] = {
      {"arch", {{0, 0}, {0, 10 * MM}, {10 * MM, 10 * MM}, {10 * MM, 0}}, MM / 4},
      {"s-bend", {{0, 0}, {5 * MM, 8 * MM}, {5 * MM, -8 * MM}, {10 * MM, 0}}, MM},
      {"thin wide curve", {{-3 * MM, 2 * MM}, {0, 2 * MM}, {4 * MM, 3 * MM}, {6 * MM, -MM}}, MM / 50},
  };
  for (const auto& c : cases)
  {
    const tPoint points[4] = {c.spline.p0, c.spline.p1, c.spline.p2, c.spline.p3};
    tBuffer buffer = OutlineBuffer();
    ASSERT_TRUE(cPlotSpline::GetOutline(points, c.width, buffer.get())) << c.what;
    ASSERT_EQ(ContourCount(buffer.get()), 1) << c.what;
    EXPECT_EQ(buffer->flags, 3) << c.what;
    for (int i = 0; i <= 100; ++i)
    {
      const tPoint p = BezierPoint(c.spline, i / 100.0);
      EXPECT_TRUE(Inside(buffer.get(), p.x, p.y)) << c.what << " t " << i;
    }
    const double r = c.width / 2.0;
    const double expected = CurveLength(c.spline) * c.width + kPi * r * r;
    EXPECT_NEAR(Area(buffer.get()), expected, expected * 0.01) << c.what;
    // Points one width beside the curve's middle lie outside.
    const tPoint mid = BezierPoint(c.spline, 0.5);
    const tPoint after = BezierPoint(c.spline, 0.51);
    const double dx = after.x - mid.x, dy = after.y - mid.y, n = std::hypot(dx, dy);
    EXPECT_FALSE(Inside(buffer.get(), mid.x - dy / n * c.width, mid.y + dx / n * c.width)) << c.what;
    EXPECT_FALSE(Inside(buffer.get(), mid.x + dy / n * c.width, mid.y - dx / n * c.width)) << c.what;
  }
}

TEST(SplineOutline, TransformationMapsThePointsAndKeepsTheTurn)
{
  const tPoint points[4] = {{0, 0}, {0, 100000}, {100000, 100000}, {100000, 0}};
  const tCubicSpline spline{points[0], points[1], points[2], points[3]};
  const tTransform transforms[] = {
      tTransform(tRotation(1024), 5000, -7000),
      tTransform(tRotation(tRotation::MIRROR), 0, 0),
      tTransform(tRotation(tRotation::MIRROR | 512), 300, 300),
  };
  for (const tTransform& transform : transforms)
  {
    tBuffer buffer = OutlineBuffer();
    ASSERT_TRUE(cPlotSpline::GetOutline(points, 10000, buffer.get(), &transform));
    EXPECT_EQ(buffer->flags, 3);
    EXPECT_GT(SignedArea2(buffer.get()), 0) << "counter-clockwise after mirroring too";
    for (int i = 0; i <= 20; ++i)
    {
      const tPoint p = transform.TransformPacked(BezierPoint(spline, i / 20.0));
      EXPECT_TRUE(Inside(buffer.get(), p.x, p.y)) << i;
    }
  }
}

TEST(SplineOutline, LoopEnclosesAHoleAfterItsOuterContour)
{
  const int32_t MM = 320000;
  const tPoint points[4] = {{0, 0}, {20 * MM, 10 * MM}, {-10 * MM, 10 * MM}, {10 * MM, 0}};
  tBuffer buffer = OutlineBuffer();
  ASSERT_TRUE(cPlotSpline::GetOutline(points, MM / 2, buffer.get()));
  ASSERT_EQ(ContourCount(buffer.get()), 2);
  const tMpafPolygon* hole = buffer->Next();
  EXPECT_EQ(buffer->flags, 3);
  EXPECT_EQ(hole->flags, 2);
  EXPECT_GT(SignedArea2(buffer.get()), 0);
  EXPECT_LT(SignedArea2(hole), 0);
  // The loop's inside is not covered; the crossing is.
  int xMin, yMin, xMax, yMax;
  ASSERT_TRUE(hole->GetBoundingBox(xMin, yMin, xMax, yMax));
  EXPECT_FALSE(Inside(buffer.get(), (xMin + xMax) / 2.0, (yMin + yMax) / 2.0));
  const tCubicSpline spline{points[0], points[1], points[2], points[3]};
  for (int i = 0; i <= 100; ++i)
  {
    const tPoint p = BezierPoint(spline, i / 100.0);
    EXPECT_TRUE(Inside(buffer.get(), p.x, p.y)) << i;
  }
}

TEST(SplineOutline, FailureLeavesTheBufferEmpty)
{
  const struct
  {
    const char* what;
    tPoint points[4];
    int width;
  } cases[] = {
      {"no width", {{0, 0}, {10, 50}, {90, 50}, {100, 0}}, 0},
      {"negative width", {{0, 0}, {10, 50}, {90, 50}, {100, 0}}, -20},
      {"beyond the coordinate range", {{INT32_MAX - 10, 0}, {INT32_MAX - 5, 0}, {INT32_MAX, 5}, {INT32_MAX, 10}},
       1000},
  };
  for (const auto& c : cases)
  {
    tBuffer buffer = OutlineBuffer();
    EXPECT_FALSE(cPlotSpline::GetOutline(c.points, c.width, buffer.get())) << c.what;
    EXPECT_TRUE(buffer->IsEnd()) << c.what;
    EXPECT_EQ(buffer->flags, 0) << c.what;
  }
  const tPoint points[4] = {{0, 0}, {10, 50}, {90, 50}, {100, 0}};
  EXPECT_FALSE(cPlotSpline::GetOutline(points, 20, nullptr));
}

TEST(SplineOutline, OnePointIsARoundDot)
{
  const tPoint points[4] = {{500, 700}, {500, 700}, {500, 700}, {500, 700}};
  tBuffer buffer = OutlineBuffer();
  ASSERT_TRUE(cPlotSpline::GetOutline(points, 100000, buffer.get()));
  ASSERT_EQ(ContourCount(buffer.get()), 1);
  // Corners on the circle, as many as a circle of the radius gets.
  const double disc = kPi * 50000.0 * 50000.0;
  EXPECT_LE(Area(buffer.get()), disc);
  EXPECT_GE(Area(buffer.get()), disc * 0.985);
  EXPECT_TRUE(Inside(buffer.get(), 500, 700));
}

TEST(SplineOutline, OutlineWithDistanceIsTheWiderOutline)
{
  const tCubicSpline spline{{0, 0}, {0, 100000}, {100000, 100000}, {100000, 0}};
  const tPoint points[4] = {spline.p0, spline.p1, spline.p2, spline.p3};
  std::vector<tPoint> grown{{1, 1}};
  ASSERT_TRUE(cPlotSpline::GetOutline(spline, 4000, 3000, grown));
  tBuffer buffer = OutlineBuffer();
  ASSERT_TRUE(cPlotSpline::GetOutline(points, 10000, buffer.get()));
  std::vector<tPoint> wide;
  buffer->AppendPointsTo(wide);
  wide.pop_back();
  EXPECT_EQ(grown, wide);
  EXPECT_NE(grown.front(), grown.back()) << "no closing repetition";

  std::vector<tPoint> none{{1, 1}};
  EXPECT_FALSE(cPlotSpline::GetOutline(spline, 4000, -2000, none));
  EXPECT_TRUE(none.empty());
  EXPECT_FALSE(cPlotSpline::GetOutline(spline, INT32_MAX, INT32_MAX, none));
  EXPECT_TRUE(none.empty());
}
