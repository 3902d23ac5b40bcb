// Plot items, their pool and the nearest-item cache.
#include "plotitems.h"

#include "assertionreports.h"
#include "support/messagerecorder.h"
#include "support/recordingdevice.h"

#include <gtest/gtest.h>

#include <QStringList>

using TalvoTest::tRecordingDevice;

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
