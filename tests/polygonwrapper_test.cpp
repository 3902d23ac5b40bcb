// The pen-drawn area of a polygon buffer as Clipper outlines, checked by
// area and containment.
#include "polygonengine.h"
#include "polygonwrapper.h"
#include "support/messagerecorder.h"
#include "support/polygonbuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;

using TalvoTest::ClockwiseSquare;
using TalvoTest::ContourBuffer;
using TalvoTest::CounterClockwiseSquare;
using tBuffer = TalvoTest::tPolygonBuffer;

// Even-odd containment over all paths: 1 inside, 0 outside, -1 on an edge.
int Inside(const ClipperLib::Paths& paths, long x, long y)
{
  int crossings = 0;
  for (const ClipperLib::Path& path : paths)
  {
    const int state = ClipperLib::PointInPolygon(ClipperLib::IntPoint(x, y), path);
    if (state < 0)
      return -1;
    crossings += state;
  }
  return crossings % 2;
}

double Area(const ClipperLib::Paths& paths)
{
  double area = 0;
  for (const ClipperLib::Path& path : paths)
    area += ClipperLib::Area(path);
  return std::fabs(area);
}

void Bounds(const ClipperLib::Paths& paths, long& xMin, long& yMin, long& xMax, long& yMax)
{
  xMin = yMin = 1L << 40;
  xMax = yMax = -(1L << 40);
  for (const ClipperLib::Path& path : paths)
    for (const ClipperLib::IntPoint& p : path)
    {
      xMin = std::min<long>(xMin, p.X);
      yMin = std::min<long>(yMin, p.Y);
      xMax = std::max<long>(xMax, p.X);
      yMax = std::max<long>(yMax, p.Y);
    }
}
} // namespace

TEST(PolygonWrapper, SquareDrawnWithAPenGrowsByHalfThePenWithRoundCorners)
{
  tBuffer square = ContourBuffer({ClockwiseSquare(0, 0, 1000, 1000)});
  cPolygonWrapper wrapper(square.get());
  wrapper.SetArcTolerance(1.0);
  wrapper.SetPenWidth(100);
  ASSERT_TRUE(wrapper.ToPaths());
  const ClipperLib::Paths& paths = wrapper.GetPaths();
  ASSERT_EQ(paths.size(), 1u) << "one outline, no holes";
  EXPECT_TRUE(ClipperLib::Orientation(paths[0]));
  long xMin, yMin, xMax, yMax;
  Bounds(paths, xMin, yMin, xMax, yMax);
  EXPECT_NEAR(xMin, -50, 1);
  EXPECT_NEAR(yMin, -50, 1);
  EXPECT_NEAR(xMax, 1050, 1);
  EXPECT_NEAR(yMax, 1050, 1);
  // The square grown by 50 with quarter circles at the corners.
  const double expected = 1100.0 * 1100.0 - (4 - kPi) * 50 * 50;
  EXPECT_NEAR(Area(paths), expected, 0.002 * expected);
  EXPECT_EQ(Inside(paths, 500, 500), 1) << "filled inside";
  EXPECT_EQ(Inside(paths, -45, 500), 1);
  EXPECT_EQ(Inside(paths, 1045, 1000), 1);
  EXPECT_EQ(Inside(paths, 1040, 1040), 0) << "the corner is round";
  EXPECT_EQ(Inside(paths, -60, 500), 0);
}

TEST(PolygonWrapper, HolesWiderThanThePenStay)
{
  struct tCase
  {
    int holeFrom, holeTo;
    size_t paths;
    int centre; // containment of the hole's centre
  };
  const std::vector<tCase> cases = {
    {300, 700, 2u, 0},
    {480, 520, 1u, 1},
  };
  for (const tCase& c : cases)
  {
    tBuffer ring = ContourBuffer(
        {ClockwiseSquare(0, 0, 1000, 1000), CounterClockwiseSquare(c.holeFrom, c.holeFrom, c.holeTo, c.holeTo)});
    cPolygonWrapper wrapper(ring.get());
    wrapper.SetArcTolerance(1.0);
    wrapper.SetPenWidth(100);
    ASSERT_TRUE(wrapper.ToPaths());
    const ClipperLib::Paths& paths = wrapper.GetPaths();
    EXPECT_EQ(paths.size(), c.paths) << c.holeTo - c.holeFrom;
    EXPECT_EQ(Inside(paths, 500, 500), c.centre) << c.holeTo - c.holeFrom;
    EXPECT_EQ(Inside(paths, 200, 500), 1);
    if (c.paths == 2)
    {
      // The hole shrinks by half the pen; its corners stay square.
      const double expected = 1100.0 * 1100.0 - (4 - kPi) * 50 * 50 - 300.0 * 300.0;
      EXPECT_NEAR(Area(paths), expected, 0.002 * expected);
      EXPECT_EQ(Inside(paths, 360, 360), 0);
      EXPECT_EQ(Inside(paths, 340, 500), 1);
    }
  }
}

TEST(PolygonWrapper, PolyTreeNestsTheHoleInItsOutline)
{
  tBuffer ring = ContourBuffer({ClockwiseSquare(0, 0, 1000, 1000), CounterClockwiseSquare(300, 300, 700, 700)});
  cPolygonWrapper wrapper(ring.get());
  wrapper.SetPenWidth(100);
  ASSERT_TRUE(wrapper.ToPolyTree());
  const ClipperLib::PolyTree& tree = wrapper.GetPolyTree();
  ASSERT_EQ(tree.ChildCount(), 1);
  const ClipperLib::PolyNode* outline = tree.Childs[0];
  EXPECT_FALSE(outline->IsHole());
  ASSERT_EQ(outline->ChildCount(), 1);
  EXPECT_TRUE(outline->Childs[0]->IsHole());
  EXPECT_EQ(outline->Childs[0]->ChildCount(), 0);
}

TEST(PolygonWrapper, PenWidthSetsTheHalfWidthOfAtLeastOne)
{
  tBuffer square = ContourBuffer({ClockwiseSquare(0, 0, 10, 10)});
  cPolygonWrapper wrapper(square.get());
  EXPECT_EQ(wrapper.HalfWidth(), 1.0);
  EXPECT_EQ(wrapper.ArcTolerance(), 320.0);
  for (const auto& row : std::vector<std::pair<double, double>>{{0.5, 1.0}, {1.0, 1.0}, {2.0, 1.0}, {3.0, 1.5},
                                                                 {319.0, 159.5}})
  {
    wrapper.SetPenWidth(row.first);
    EXPECT_EQ(wrapper.HalfWidth(), row.second) << row.first;
  }
}

TEST(PolygonWrapper, FillLinesStartOnTheGridOfTheFillOrigin)
{
  tBuffer square = ContourBuffer({ClockwiseSquare(0, 0, 10, 10)});
  cPolygonWrapper wrapper(square.get());
  EXPECT_EQ(wrapper.FirstHatchLine(25), 25) << "half width 1: every row";
  wrapper.SetPenWidth(20);
  EXPECT_EQ(wrapper.FirstHatchLine(25), 30);
  EXPECT_EQ(wrapper.FirstHatchLine(30), 30);
  EXPECT_EQ(wrapper.FirstHatchLine(-25), -20);
  wrapper.SetFillOriginY(7);
  EXPECT_EQ(wrapper.FirstHatchLine(25), 27);
  EXPECT_EQ(wrapper.FirstHatchLine(-25), -23);
}

TEST(PolygonWrapper, SegmentsAreTheOutlineEdgesAndTheFillLines)
{
  tBuffer square = ContourBuffer({ClockwiseSquare(0, 0, 100, 100)});
  cPolygonWrapper wrapper(square.get());
  EXPECT_EQ(wrapper.InputPaths().size(), 4u) << "the outline edges";
  wrapper.SetPenWidth(40);
  ASSERT_TRUE(wrapper.ToPaths());
  // Fill lines at 0, 20, 40, 60, 80 (the top row meets no edge going up).
  const ClipperLib::Paths& input = wrapper.InputPaths();
  ASSERT_EQ(input.size(), 4u + 5u);
  for (size_t i = 4; i < input.size(); ++i)
  {
    ASSERT_EQ(input[i].size(), 2u);
    EXPECT_EQ(input[i][0], ClipperLib::IntPoint(0, ClipperLib::cInt(20 * (i - 4))));
    EXPECT_EQ(input[i][1], ClipperLib::IntPoint(100, ClipperLib::cInt(20 * (i - 4))));
  }
  // Computing again builds the same segments.
  ASSERT_TRUE(wrapper.ToPaths());
  EXPECT_EQ(wrapper.InputPaths().size(), 4u + 5u);
}

TEST(PolygonWrapper, EmptyBufferGivesNoPaths)
{
  tBuffer empty(NewMpafPolygon(1));
  empty->Terminate();
  cPolygonWrapper wrapper(empty.get());
  wrapper.SetPenWidth(100);
  EXPECT_TRUE(wrapper.ToPaths());
  EXPECT_TRUE(wrapper.GetPaths().empty());
  EXPECT_TRUE(wrapper.ToPolyTree());
  EXPECT_EQ(wrapper.GetPolyTree().Total(), 0);

  cPolygonWrapper none(nullptr);
  EXPECT_TRUE(none.ToPaths());
  EXPECT_TRUE(none.GetPaths().empty());
}

TEST(PolygonWrapper, CompactContoursAddNoEdges)
{
  tBuffer circle(NewMpafPolygon(4));
  circle->flags = tMpafPolygon::FLAG_OUTER;
  circle->SetCircle(500, 500, 200);
  cPolygonWrapper wrapper(circle.get());
  EXPECT_TRUE(wrapper.InputPaths().empty());
  wrapper.SetPenWidth(10);
  EXPECT_TRUE(wrapper.ToPaths());
  EXPECT_TRUE(wrapper.GetPaths().empty());
}
