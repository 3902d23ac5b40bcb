// Routing-grid rasterisation of outlines (crossings, orthogonal, diagonal
// and scanner fills, grid point tests), trace following through direction
// codes, the intersection kind of two outlines, the ratsnest calculator and
// the airwires it gives small boards.
#include "calcrat.h"

#include "o_board.h"
#include "o_drawin.h"
#include "o_signal.h"
#include "o_wire.h"
#include "polygonqueries.h"
#include "support/drawingtext.h"
#include "support/polygonbuffer.h"
#include "support/undofixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
using tBuffer = TalvoTest::tPolygonBuffer;

tBuffer Buffer(const std::vector<tMpafPoint>& points)
{
  tBuffer buffer(NewMpafPolygon(int(points.size()) + 2, 1));
  for (size_t i = 0; i < points.size(); ++i)
    buffer->Point(int(i)) = points[i];
  buffer->flags = tMpafPolygon::FLAG_OUTER;
  buffer->CloseContour(int(points.size()));
  return buffer;
}

std::vector<tMpafPoint> Box(int x0, int y0, int x1, int y1)
{
  return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

std::vector<char> Bytes(const tMpafPolygon& buffer)
{
  const char* p = reinterpret_cast<const char*>(&buffer);
  return std::vector<char>(p, p + buffer.ByteSize());
}

// A comb: teeth 20 wide from y 20 to 100, 30 apart, on a spine from y 0.
std::vector<tMpafPoint> Comb(int teeth)
{
  std::vector<tMpafPoint> comb = {{0, 0}};
  for (int t = 0; t < teeth; ++t)
  {
    comb.push_back({t * 30, 100});
    comb.push_back({t * 30 + 20, 100});
    comb.push_back({t * 30 + 20, 20});
    comb.push_back({t * 30 + 30, 20});
  }
  comb.back() = {teeth * 30 - 10, 0};
  return comb;
}

const std::vector<tMpafPoint> kU = {{0, 0}, {0, 300}, {100, 300}, {100, 100}, {200, 100},
                                    {200, 300}, {300, 300}, {300, 0}};

using tCell = std::pair<int, int>;

// A routing grid that records its marks; cell states for trace walks come
// from a table.
class cTestGrid : public cGridRasterizer
{
public:
  explicit cTestGrid(double gridStep)
  {
    step = gridStep;
  }
  void MarkCell(int column, int row, int kind) override
  {
    marks[{column, row}] = kind;
    order.push_back({column, row});
  }
  void UnmarkCell(int column, int row) override { marks.erase({column, row}); }
  uint8_t CellState(int column, int row, int layer) const override
  {
    const auto it = states.find(std::make_tuple(column, row, layer));
    return it == states.end() ? 0 : it->second;
  }
  std::set<tCell> Cells() const
  {
    std::set<tCell> cells;
    for (const auto& m : marks)
      cells.insert(m.first);
    return cells;
  }

  std::map<tCell, int> marks;
  std::vector<tCell> order;
  std::map<std::tuple<int, int, int>, uint8_t> states;
};

std::vector<int32_t> Crossings(const cGridRasterizer& g)
{
  std::vector<int32_t> values;
  for (int i = 0; i < g.CrossingCount(); ++i)
    values.push_back(g.Crossing(i));
  return values;
}

using tValues = std::vector<int32_t>;
} // namespace

TEST(GridFrame, Conversions)
{
  cTestGrid g(2.5);
  EXPECT_EQ(g.GridToCoordinate(3), 8);
  EXPECT_EQ(g.GridToCoordinate(0), 0);
  EXPECT_EQ(g.CoordinateToGrid(5), 2);
  EXPECT_EQ(g.CoordinateToGrid(4), 1);
  EXPECT_EQ(g.CoordinateToGrid(-1), -1);
}

TEST(GridScan, TurningVerticesCountTwicePassingOnesOnce)
{
  cTestGrid g(10);
  const tBuffer diamond = Buffer({{50, 0}, {0, 50}, {50, 100}, {100, 50}});
  g.SetCurrentPolygon(diamond.get());
  EXPECT_EQ((g.ScanRow(0), Crossings(g)), (tValues{50, 50}));
  EXPECT_EQ((g.ScanRow(50), Crossings(g)), (tValues{0, 100}));
  EXPECT_EQ((g.ScanRow(100), Crossings(g)), (tValues{50, 50}));
  EXPECT_EQ((g.ScanRow(25), Crossings(g)), (tValues{25, 75}));
  EXPECT_EQ((g.ScanColumn(0), Crossings(g)), (tValues{50, 50}));
  EXPECT_EQ((g.ScanColumn(50), Crossings(g)), (tValues{0, 100}));
}

TEST(GridScan, LocalMinimumOnARowMarksNothingThere)
{
  // A notch from the top whose lowest vertex (50, 50) lies on row 5.
  cTestGrid g(10);
  const tBuffer notch = Buffer({{0, 0}, {0, 100}, {50, 50}, {100, 100}, {100, 0}});
  g.SetCurrentPolygon(notch.get());
  EXPECT_EQ((g.ScanRow(50), Crossings(g)), (tValues{0, 50, 50, 100}));
  g.FillOrTestPolygon(*notch, false);
  for (int column = 1; column <= 9; ++column)
  {
    EXPECT_EQ(g.marks.count({column, 5}), column == 5 ? 0u : 1u) << column;
    EXPECT_EQ(g.marks.count({column, 4}), 1u) << column;
  }
}

TEST(GridScan, SixtyCrossingsMarkNothing)
{
  // 29 teeth cross a row 58 times; 30 teeth would reach the 60th value.
  cTestGrid fits(10);
  const tBuffer comb29 = Buffer(Comb(29));
  fits.SetCurrentPolygon(comb29.get());
  EXPECT_EQ(fits.ScanRow(50), 58);

  cTestGrid g(10);
  const tBuffer comb30 = Buffer(Comb(30));
  g.SetCurrentPolygon(comb30.get());
  EXPECT_EQ(g.ScanRow(50), 1);
  EXPECT_EQ(g.Crossing(0), cGridRasterizer::OVERFLOW_CROSSING);
  g.FillOrTestPolygon(*comb30, false);
  int spine = 0;
  for (const auto& m : g.marks)
  {
    EXPECT_LT(m.first.second, 2) << "a row across the teeth got cells";
    spine += m.first.second == 1;
  }
  EXPECT_GT(spine, 50);
}

TEST(GridFill, TestModeAndMarkedCellsAreTheGridPointsInside)
{
  cTestGrid between(10);
  EXPECT_FALSE(between.FillOrTestPolygon(*Buffer(Box(12, 12, 18, 95)), true));
  EXPECT_FALSE(between.FillOrTestPolygon(*Buffer(Box(12, 12, 18, 95)), false));
  EXPECT_TRUE(between.marks.empty());

  cTestGrid test(10);
  EXPECT_TRUE(test.FillOrTestPolygon(*Buffer(Box(0, 0, 100, 100)), true));
  EXPECT_TRUE(test.marks.empty());

  // The triangle's edges meet every grid row at whole coordinates.
  cTestGrid g(10);
  const tBuffer triangle = Buffer({{0, 0}, {50, 100}, {100, 0}});
  EXPECT_FALSE(g.FillOrTestPolygon(*triangle, false));
  for (int column = -1; column <= 11; ++column)
    for (int row = -1; row <= 11; ++row)
    {
      const bool inside = triangle->ContainsPoint({column * 10, row * 10}, tMpafPolygon::FIRST_CONTOUR, false);
      EXPECT_EQ(g.marks.count({column, row}) == 1, inside) << column << "," << row;
    }
  for (const auto& m : g.marks)
    EXPECT_EQ(m.second, 0);
}

TEST(GridFill, OrthogonalFillFromTheMiddleOutward)
{
  cTestGrid g(10);
  const tBuffer square = Buffer(Box(0, 0, 100, 100));
  g.FillPolygonOrthogonal(*square);
  EXPECT_EQ(g.marks.size(), 81u);
  EXPECT_EQ(g.CurrentPolygon(), square.get());
  // Rows 1..9: the middle first, then above and below in turn; within a row
  // the middle column first.
  std::vector<int> rows;
  for (const auto& cell : g.order)
    if (rows.empty() || rows.back() != cell.second)
      rows.push_back(cell.second);
  EXPECT_EQ(rows, (std::vector<int>{5, 6, 4, 7, 3, 8, 2, 9, 1}));
  EXPECT_EQ(g.order[0], tCell(5, 5));
  EXPECT_EQ(g.order[1], tCell(6, 5));
  EXPECT_EQ(g.order[2], tCell(4, 5));

  // An odd number of rows (1..4) starts below the middle.
  cTestGrid odd(10);
  odd.FillPolygonOrthogonal(*Buffer(Box(0, 0, 100, 50)));
  rows.clear();
  for (const auto& cell : odd.order)
    if (rows.empty() || rows.back() != cell.second)
      rows.push_back(cell.second);
  EXPECT_EQ(rows, (std::vector<int>{2, 1, 3, 4}));
}

TEST(GridFill, IntervalKindsFollowTheOutline)
{
  cTestGrid g(10);
  g.FillPolygonOrthogonal(*Buffer(kU));
  EXPECT_EQ(g.marks.at({5, 20}), 0);   // left lobe
  EXPECT_EQ(g.marks.at({15, 20}), -1); // the notch between the lobes
  EXPECT_EQ(g.marks.at({25, 20}), 0);  // right lobe
  EXPECT_EQ(g.marks.at({15, 5}), 0);   // below the notch
}

TEST(GridFill, SliversGetOneCellPerRowOrColumn)
{
  struct tCase
  {
    int shift;
    int mode;
    int expectedColumn; // 0: no cells
  };
  const tCase cases[] = {{50, 0, 1}, {0, 0, 2}, {50, 1, 0}};
  for (const tCase& c : cases)
  {
    // Narrower than a step in x: one cell per row it spans.
    cTestGrid tall(100);
    tall.shiftOffset = c.shift;
    tall.markingMode = c.mode;
    tall.FillPolygonOrthogonal(*Buffer(Box(130, 0, 160, 1000)));
    std::set<tCell> expected;
    if (c.expectedColumn)
      for (int row = 1; row <= 9; ++row)
        expected.insert({c.expectedColumn, row});
    EXPECT_EQ(tall.Cells(), expected) << c.shift << " " << c.mode;

    // Narrower than a step in y: one cell per column (marking mode 0 only).
    cTestGrid flat(100);
    flat.shiftOffset = c.shift;
    flat.markingMode = c.mode;
    flat.FillPolygonOrthogonal(*Buffer(Box(0, 130, 1000, 160)));
    expected.clear();
    if (c.mode == 0)
      for (int column = 1; column <= 9; ++column)
        expected.insert({column, c.expectedColumn});
    EXPECT_EQ(flat.Cells(), expected) << c.shift << " " << c.mode;
  }
}

TEST(GridPoint, InsideAUShape)
{
  cTestGrid g(10);
  const tBuffer u = Buffer(kU);
  struct tCase
  {
    int x, y;
    bool inside;
  };
  const tCase cases[] = {
      {50, 200, true},   // left lobe
      {150, 200, false}, // the notch
      {250, 200, true},  // right lobe
      {150, 100, true},  // the notch's floor
      {150, 50, true},
      {250, 300, true},  // top edge of the right lobe
      {150, 300, false}, // the notch's open top
      {0, 150, true},
      {150, 301, false},
      {-1, 50, false},
      {301, 50, false},
  };
  for (const tCase& c : cases)
    EXPECT_EQ(g.PointInPolygon(c.x, c.y, *u), c.inside) << c.x << "," << c.y;
}

TEST(GridFill, DiagonalFillLeavesThePolygonAlone)
{
  cTestGrid g(10);
  const tBuffer square = Buffer(Box(0, 0, 100, 100));
  const std::vector<char> before = Bytes(*square);
  g.FillPolygonDiagonal(*square);
  EXPECT_EQ(Bytes(*square), before);
  EXPECT_EQ(g.CurrentPolygon(), square.get());
  ASSERT_GT(g.marks.size(), 40u);
  for (const auto& m : g.marks)
  {
    EXPECT_EQ(m.second, 10);
    EXPECT_GE(m.first.first, -1);
    EXPECT_LE(m.first.first, 11);
    EXPECT_GE(m.first.second, -1);
    EXPECT_LE(m.first.second, 11);
  }
}

TEST(GridFill, ScannerCellsAcrossTheNarrowerSide)
{
  for (const auto& box : {Box(0, 0, 30, 100), Box(0, 0, 100, 30), Box(0, 0, 100, 100)})
  {
    const tBuffer polygon = Buffer(box);
    cPolygonCalculator scanner(nullptr, 4);
    cTestGrid g(10);
    g.FillPolygonCells(scanner, polygon.get(), false);
    cTestGrid reference(10);
    reference.FillOrTestPolygon(*polygon, false);
    EXPECT_EQ(g.Cells(), reference.Cells());
    EXPECT_FALSE(g.marks.empty());
    // Without a polygon the scanner's is used again.
    g.FillPolygonCells(scanner, nullptr, true);
    EXPECT_TRUE(g.marks.empty());
  }
}

TEST(GridTrace, FollowsCornersAndLayers)
{
  cTestGrid g(10);
  g.layerCount = 4;
  g.states = {{{1, 0, 1}, 10}, {{2, 0, 1}, 10}, {{3, 0, 1}, 8}, {{3, 1, 1}, 8}, {{3, 2, 1}, 6},
              {{3, 2, 2}, 6},  {{3, 2, 3}, 9},  {{3, 1, 3}, 9}, {{3, 0, 3}, 2}};
  int x = 0, y = 0, layer = 1, code = 10;
  EXPECT_TRUE(g.FollowTrace(x, y, layer, code));
  EXPECT_EQ(std::make_tuple(x, y, layer, code), std::make_tuple(3, 0, 3, 2));

  int zx = 5, zy = 6, zl = 1, zc = 0;
  EXPECT_FALSE(g.FollowTrace(zx, zy, zl, zc));
  EXPECT_EQ(std::make_tuple(zx, zy, zl, zc), std::make_tuple(5, 6, 1, 0));

  // Diagonal codes.
  cTestGrid d(10);
  d.states = {{{1, 1, 1}, 12}, {{2, 2, 1}, 15}, {{3, 1, 1}, 1}};
  int dx = 0, dy = 0, dl = 1, dc = 12;
  EXPECT_TRUE(d.FollowTrace(dx, dy, dl, dc));
  EXPECT_EQ(std::make_tuple(dx, dy, dl, dc), std::make_tuple(3, 1, 1, 1));
}

namespace
{
// Codes that lead round a square of four cells for ever.
class cLoopGrid : public cGridRasterizer
{
public:
  void MarkCell(int, int, int) override {}
  void UnmarkCell(int, int) override {}
  uint8_t CellState(int column, int row, int) const override
  {
    static const uint8_t codes[2][2] = {{10, 9}, {8, 11}}; // [column][row]
    return (column == 0 || column == 1) && (row == 0 || row == 1) ? codes[column][row] : 0;
  }
};
} // namespace

TEST(GridTrace, ACircularTraceEndsTheWalk)
{
  cLoopGrid g;
  int x = 0, y = 0, layer = 1, code = 10;
  EXPECT_FALSE(g.FollowTrace(x, y, layer, code));
}

TEST(IntersectionKind, Cases)
{
  const tBuffer square = Buffer(Box(0, 0, 100, 100));
  tMpafPolygon* result = NewMpafPolygon(4, 1); // replaced by each call
  EXPECT_EQ(IntersectionKind(*square, *Buffer(Box(50, 50, 150, 150)), result), 3);
  ASSERT_NE(result, nullptr);
  EXPECT_FALSE(result->IsEnd());
  EXPECT_EQ(result->Point(0).x, result->Point(result->count - 1).x);
  EXPECT_EQ(result->Point(0).y, result->Point(result->count - 1).y);
  EXPECT_DOUBLE_EQ(result->Area(false), 2500);
  EXPECT_TRUE(result->Next()->IsEnd());

  EXPECT_EQ(IntersectionKind(*square, *Buffer(Box(200, 0, 300, 100)), result), 0);
  EXPECT_TRUE(result->IsEnd());

  // Two separate areas of overlap.
  EXPECT_EQ(IntersectionKind(*Buffer(kU), *Buffer(Box(-10, 200, 310, 250)), result), 0);
  EXPECT_TRUE(result->IsEnd());

  // Touching at a corner leaves no area of intersection.
  EXPECT_EQ(IntersectionKind(*square, *Buffer(Box(100, 100, 200, 200)), result), 0);

  // Counter-clockwise outlines intersect alike.
  std::vector<tMpafPoint> ccw = Box(50, 50, 150, 150);
  std::reverse(ccw.begin(), ccw.end());
  EXPECT_EQ(IntersectionKind(*Buffer(ccw), *square, result), 3);
  EXPECT_DOUBLE_EQ(result->Area(false), 2500);
  std::free(result);

  tMpafPolygon* none = nullptr;
  EXPECT_EQ(IntersectionKind(*square, *square, none), 3);
  EXPECT_DOUBLE_EQ(none->Area(false), 10000);
  std::free(none);
}

// ---- Ratsnest calculator ----

namespace
{
constexpr int32_t MM = 320000;

struct tAirwire
{
  int group;
  int treeGroup;
  int distance;
  int32_t x1, y1, x2, y2;
  uint8_t span;
};

std::vector<tAirwire> AllAirwires(cRatsnestCalculator& calculator)
{
  std::vector<tAirwire> airwires;
  tAirwire a{};
  while (calculator.NextAirwire(a.group, a.treeGroup, a.distance, a.x1, a.y1, a.x2, a.y2, &a.span))
    airwires.push_back(a);
  return airwires;
}
}  // namespace

TEST(RatsnestCalculator, ConnectingSpan)
{
  struct tCase
  {
    uint8_t a, b, expected;
  };
  const tCase cases[] = {
      {0x00, 0xFF, 0xF0},  // top and bottom: layers 1 to 16
      {0xFF, 0x00, 0xF0},
      {0x10, 0x32, 0x21},  // 1-2 and 3-4: from 2 to 3
      {0x32, 0x10, 0x21},
      {0x30, 0x21, 0x10},  // overlapping: lower first to higher first
      {0x21, 0x30, 0x10},
      {0x00, 0x00, 0x00},
      {0x01, 0x00, 0x01},  // out of order: invalid
      {0x00, 0x01, 0x01},
  };
  for (const tCase& c : cases)
    EXPECT_EQ(GetConnectingSpan(c.a, c.b), c.expected) << int(c.a) << " " << int(c.b);
}

TEST(RatsnestCalculator, Distances)
{
  cRatsnestCalculator calculator;
  const auto point = [](uint16_t group, int32_t x, uint8_t span = 0) {
    tRatsnestPoint p;
    p.group = group;
    p.x = x;
    p.span = span;
    return p;
  };
  EXPECT_EQ(calculator.Distance(point(1, 0), point(2, 1)), 16);
  EXPECT_EQ(calculator.Distance(point(1, 0), point(2, 8191)), 16);
  EXPECT_EQ(calculator.Distance(point(1, 0), point(2, 8192)), 17);
  EXPECT_EQ(calculator.Distance(point(1, 0), point(2, 268296191)), (268296191 >> 13) + 16);
  EXPECT_EQ(calculator.Distance(point(1, 0), point(2, 268296192)), 32766);
  EXPECT_EQ(calculator.Distance(point(1, 0), point(1, 5)), cRatsnestCalculator::NEVER);
  // The same place: the layer steps between the two.
  EXPECT_EQ(calculator.Distance(point(1, 0, 0x00), point(2, 0, 0xFF)), 15);
  EXPECT_EQ(calculator.Distance(point(1, 0, 0x00), point(2, 0, 0xF0)), 0);
  EXPECT_EQ(calculator.Distance(point(1, 0, 0x11), point(2, 0, 0x22)), 1);
}

TEST(RatsnestCalculator, SpanningTreeOverGroups)
{
  cRatsnestCalculator calculator;
  calculator.Reset();
  EXPECT_EQ(calculator.Prepare(), 0);
  // Three groups on a line; group 3 lies nearer to group 2 than to group 1.
  ASSERT_TRUE(calculator.AddPoint(1, 0, 0, true, 0x00));
  ASSERT_TRUE(calculator.AddPoint(2, 10 * MM, 0, true, 0x00));
  ASSERT_TRUE(calculator.AddPoint(2, 10 * MM, 2 * MM, false, 0x00));
  ASSERT_TRUE(calculator.AddPoint(3, 10 * MM, 5 * MM, true, 0x00));
  ASSERT_EQ(calculator.Prepare(), 1);
  int group1 = 0, group2 = 0, distance = 0;
  ASSERT_TRUE(calculator.ShortestPair(group1, group2, distance));
  EXPECT_EQ(group1, 2);
  EXPECT_EQ(group2, 3);
  EXPECT_EQ(distance, (3 * MM >> 13) + 16);

  const std::vector<tAirwire> airwires = AllAirwires(calculator);
  ASSERT_EQ(airwires.size(), 2u);
  EXPECT_EQ(airwires[0].group, 2);
  EXPECT_EQ(airwires[0].treeGroup, 1);
  EXPECT_EQ(airwires[0].x1, 10 * MM);
  EXPECT_EQ(airwires[0].y1, 0);
  EXPECT_EQ(airwires[0].x2, 0);
  EXPECT_EQ(airwires[1].group, 3);
  EXPECT_EQ(airwires[1].treeGroup, 2);
  EXPECT_EQ(airwires[1].y1, 5 * MM);
  EXPECT_EQ(airwires[1].y2, 2 * MM);
  int32_t x = 0, y = 0;
  uint8_t span = 0;
  EXPECT_FALSE(calculator.NextAirwire(group1, group2, distance, x, y, x, y, &span));

  // One group gives nothing.
  calculator.Reset();
  ASSERT_TRUE(calculator.AddPoint(1, 0, 0, true, 0x00));
  ASSERT_TRUE(calculator.AddPoint(1, MM, 0, true, 0x00));
  ASSERT_EQ(calculator.Prepare(), 1);
  EXPECT_TRUE(AllAirwires(calculator).empty());
  EXPECT_FALSE(calculator.ShortestPair(group1, group2, distance));
}

TEST(RatsnestCalculator, SamePlaceOnOtherLayersWinsAndTiesKeepTheEarlierPair)
{
  cRatsnestCalculator calculator;
  // Group 2 has a point 1 unit and one 8191 units from group 1 (both cost
  // 16) and one at group 1's place on the bottom layer.
  ASSERT_TRUE(calculator.AddPoint(1, 0, 0, true, 0x00));
  ASSERT_TRUE(calculator.AddPoint(2, 8191, 0, false, 0x00));
  ASSERT_TRUE(calculator.AddPoint(2, 1, 0, false, 0x00));
  ASSERT_TRUE(calculator.AddPoint(3, 0, 1, false, 0x00));
  ASSERT_TRUE(calculator.AddPoint(3, 0, 8191, false, 0x00));
  ASSERT_TRUE(calculator.AddPoint(4, 0, 0, true, 0xFF));
  ASSERT_EQ(calculator.Prepare(), 1);
  const std::vector<tAirwire> airwires = AllAirwires(calculator);
  ASSERT_EQ(airwires.size(), 3u);
  // The zero-length one first, spanning the layers between.
  EXPECT_EQ(airwires[0].group, 4);
  EXPECT_EQ(airwires[0].distance, 15);
  EXPECT_EQ(airwires[0].x1, 0);
  EXPECT_EQ(airwires[0].y1, 0);
  EXPECT_EQ(airwires[0].span, 0xF0);
  // Equal distances: the lower point index and the earlier group.
  EXPECT_EQ(airwires[1].group, 2);
  EXPECT_EQ(airwires[1].x1, 8191);
  EXPECT_EQ(airwires[2].group, 3);
  EXPECT_EQ(airwires[2].y1, 1);
}

TEST(RatsnestCalculator, RepeatedPlacesAreMergedAndCanBeDropped)
{
  cRatsnestCalculator calculator;
  ASSERT_TRUE(calculator.AddPoint(1, 0, 0, false, 0x00));
  ASSERT_TRUE(calculator.AddPoint(1, MM, 0, false, 0x00));
  ASSERT_TRUE(calculator.AddPoint(1, 0, 0, true, 0xFF));  // repeated, now fixed
  ASSERT_TRUE(calculator.AddPoint(2, 0, 0, false, 0x00));  // another group: kept
  ASSERT_TRUE(calculator.AddPoint(3, 5 * MM, 0, false, 0x00));
  ASSERT_TRUE(calculator.AddPoint(3, 5 * MM, 0, false, 0x00));
  ASSERT_EQ(calculator.Count(), 4);
  EXPECT_EQ(calculator.Point(0).marks, tRatsnestPoint::MARK_FIXED | tRatsnestPoint::MARK_REPEATED);
  EXPECT_EQ(calculator.Point(0).span, 0x00);
  EXPECT_EQ(calculator.Point(1).marks, 0);
  EXPECT_EQ(calculator.Point(3).marks, tRatsnestPoint::MARK_REPEATED);

  // Group 3 was entered twice at its only place and is left without points.
  calculator.DropDuplicatePoints();
  ASSERT_EQ(calculator.Count(), 2);
  EXPECT_EQ(calculator.Point(0).x, MM);
  EXPECT_EQ(calculator.Point(1).group, 2);

  // Without merging every point is stored.
  cRatsnestCalculator unlimited;
  unlimited.SetUnlimited();
  ASSERT_TRUE(unlimited.AddPoint(1, 0, 0, false, 0x00));
  ASSERT_TRUE(unlimited.AddPoint(1, 0, 0, false, 0x00));
  EXPECT_EQ(unlimited.Count(), 2);
}

TEST(RatsnestCalculator, PointLimitDropsFreePointsOnly)
{
  cRatsnestCalculator calculator;
  calculator.SetLimit(3);
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(calculator.AddPoint(1, i * MM, 0, false, 0x00));
  // A fourth wire end of group 1 is dropped.
  ASSERT_TRUE(calculator.AddPoint(1, 3 * MM, 0, false, 0x00));
  ASSERT_EQ(calculator.Count(), 3);
  // The first point of group 2 takes the place of the third of group 1.
  ASSERT_TRUE(calculator.AddPoint(2, 9 * MM, 0, false, 0x00));
  ASSERT_EQ(calculator.Count(), 3);
  EXPECT_EQ(calculator.Point(1).x, MM);
  EXPECT_EQ(calculator.Point(2).group, 2);

  // Fixed points never go: the array grows past the limit.
  cRatsnestCalculator fixed;
  fixed.SetLimit(2);
  ASSERT_TRUE(fixed.AddPoint(1, 0, 0, true, 0x00));
  ASSERT_TRUE(fixed.AddPoint(1, MM, 0, true, 0x00));
  ASSERT_TRUE(fixed.AddPoint(2, 5 * MM, 0, true, 0x00));
  ASSERT_TRUE(fixed.AddPoint(2, 6 * MM, 0, true, 0x00));
  EXPECT_EQ(fixed.Count(), 4);
}

TEST(RatsnestCalculator, ManyPointsGrowTheArray)
{
  cRatsnestCalculator calculator;
  calculator.SetUnlimited();
  for (int i = 0; i < 600; ++i)
    ASSERT_TRUE(calculator.AddPoint(uint16_t(i / 2 + 1), i * MM, 0, i % 2 == 0, 0x00));
  ASSERT_EQ(calculator.Count(), 600);
  ASSERT_EQ(calculator.Prepare(), 1);
  const std::vector<tAirwire> airwires = AllAirwires(calculator);
  ASSERT_EQ(airwires.size(), 299u);
  for (const tAirwire& airwire : airwires)
    EXPECT_EQ(std::abs(airwire.x1 - airwire.x2), MM);
}

TEST(RatsnestCalculator, NearestPointOfAnotherGroup)
{
  cRatsnestCalculator calculator;
  calculator.SetUnlimited();
  ASSERT_TRUE(calculator.AddPoint(1, 0, 0, true, 0x00));
  ASSERT_TRUE(calculator.AddPoint(1, MM, 0, false, 0x00));
  ASSERT_TRUE(calculator.AddPoint(2, 10 * MM, 0, false, 0x00));
  ASSERT_TRUE(calculator.AddPoint(2, 10 * MM + MM / 10, 0, true, 0x00));
  ASSERT_TRUE(calculator.AddPoint(3, 20 * MM, 0, false, 0x00));

  // The route starts at group 1, which is then left out of the searches.
  ASSERT_TRUE(calculator.SelectNearestGroup(MM / 10, 0));
  EXPECT_EQ(calculator.NearestGroup(), 1);
  int32_t x = 0, y = 0;
  ASSERT_TRUE(calculator.FindNearestPoint(MM, 0, x, y, 0, false));
  EXPECT_EQ(x, 10 * MM);
  EXPECT_EQ(y, 0);
  // With a snap distance, a fixed point near the one found is preferred.
  ASSERT_TRUE(calculator.FindNearestPoint(MM, 0, x, y, MM, false));
  EXPECT_EQ(x, 10 * MM + MM / 10);
  // A snap distance too small for it keeps the point found.
  ASSERT_TRUE(calculator.FindNearestPoint(MM, 0, x, y, 1, false));
  EXPECT_EQ(x, 10 * MM);

  // Every point in the excluded group: nothing is found.
  cRatsnestCalculator one;
  ASSERT_TRUE(one.AddPoint(1, 0, 0, true, 0x00));
  ASSERT_TRUE(one.AddPoint(1, MM, 0, true, 0x00));
  ASSERT_TRUE(one.SelectNearestGroup(0, 0));
  EXPECT_FALSE(one.FindNearestPoint(0, 0, x, y, 0, false));
}

// ---- Airwires of a board ----

namespace
{
// A board with one element U1 at the origin: through-hole pads "1" at
// (0, 0) and "2" at (10, 0); top SMDs "A" at (20, 0), "B" at (30, 0), "C"
// at (30, 5); SMDs "T" (top) and "U" (bottom) both at (40, 0). The signal S
// holds the given children.
QString RatsnestBoardText(const QString& signalChildren)
{
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
             "<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n"
             "<talvo version=\"9.5.1\">\n"
             "<drawing>\n"
             "<layers>\n"
             "<layer number=\"1\" name=\"Top\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "<layer number=\"16\" name=\"Bottom\" color=\"1\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "<layer number=\"17\" name=\"Pads\" color=\"2\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "<layer number=\"18\" name=\"Vias\" color=\"2\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "<layer number=\"19\" name=\"Unrouted\" color=\"6\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "</layers>\n"
             "<board>\n"
             "<libraries>\n<library name=\"l\">\n<packages>\n<package name=\"P\">\n"
             "<pad name=\"1\" x=\"0\" y=\"0\" drill=\"0.8\"/>\n"
             "<pad name=\"2\" x=\"10\" y=\"0\" drill=\"0.8\"/>\n"
             "<smd name=\"A\" x=\"20\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n"
             "<smd name=\"B\" x=\"30\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n"
             "<smd name=\"C\" x=\"30\" y=\"5\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n"
             "<smd name=\"T\" x=\"40\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n"
             "<smd name=\"U\" x=\"40\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"16\"/>\n"
             "</package>\n</packages>\n</library>\n</libraries>\n"
             "<elements>\n"
             "<element name=\"U1\" library=\"l\" package=\"P\" x=\"0\" y=\"0\"/>\n"
             "</elements>\n"
             "<signals>\n"
             "<signal name=\"S\">\n") +
         signalChildren +
         QStringLiteral(
             "</signal>\n"
             "</signals>\n"
             "</board>\n"
             "</drawing>\n"
             "</talvo>\n");
}

QString ContactRef(const char* pad)
{
  return QStringLiteral("<contactref element=\"U1\" pad=\"%1\"/>\n").arg(QLatin1String(pad));
}

QString CopperWire(double x1, double y1, double x2, double y2, int layer)
{
  return QStringLiteral("<wire x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" width=\"0.2\" layer=\"%5\"/>\n")
      .arg(x1)
      .arg(y1)
      .arg(x2)
      .arg(y2)
      .arg(layer);
}

oSignal* SignalOf(oDrawing& drawing)
{
  oBoard* board = drawing.GetBoard();
  if (!board)
    return nullptr;
  for (oAny* child : board->Signals().ToVector())
    if (child && child->AsSignal())
      return child->AsSignal();
  return nullptr;
}

std::vector<const oWire*> AirwiresOf(const oSignal& signal)
{
  std::vector<const oWire*> airwires;
  cObjListIterator<oAny*> it;
  for (it.Begin(const_cast<oSignal&>(signal).Children()); it.Current(); it.Next())
    if (const oWire* wire = it.Current()->AsWire())
      if (wire->IsAirwire())
        airwires.push_back(wire);
  return airwires;
}

std::vector<int32_t> SortedLengths(const std::vector<const oWire*>& airwires)
{
  std::vector<int32_t> lengths;
  for (const oWire* wire : airwires)
    lengths.push_back(int32_t(std::lround(wire->GetLength())));
  std::sort(lengths.begin(), lengths.end());
  return lengths;
}
}  // namespace

TEST(Ratsnest, AirwiresOfSmallBoards)
{
  struct tCase
  {
    const char* name;
    QString children;
    std::vector<int32_t> lengths;  // sorted
    uint8_t firstSpan;             // of the first airwire, when there is one
  };
  const tCase cases[] = {
      {"three SMDs without copper", ContactRef("A") + ContactRef("B") + ContactRef("C"), {5 * MM, 10 * MM}, 0x00},
      {"two pads joined by a wire", ContactRef("1") + ContactRef("2") + CopperWire(0, 0, 10, 0, 1), {}, 0},
      {"two pads", ContactRef("1") + ContactRef("2"), {10 * MM}, 0x00},  // overlapping spans: the first layer
      {"a wire from a pad ends in the open", ContactRef("1") + ContactRef("2") + CopperWire(0, 0, 7, 0, 16),
       {3 * MM}, 0xFF},
      {"a top and a bottom SMD at one place", ContactRef("T") + ContactRef("U"), {0}, 0xF0},
      {"the same with a through via", ContactRef("T") + ContactRef("U") +
                                          "<via x=\"40\" y=\"0\" extent=\"1-16\" drill=\"0.3\"/>\n",
       {}, 0},
      {"the same with a blind via that misses the bottom",
       ContactRef("T") + ContactRef("U") + "<via x=\"40\" y=\"0\" extent=\"1-2\" drill=\"0.3\"/>\n", {0}, 0xF0},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(RatsnestBoardText(c.children));
    ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
    oSignal* signal = SignalOf(*loaded.drawing);
    ASSERT_TRUE(signal);
    EXPECT_EQ(loaded.drawing->GetBoard()->CalculateRatsnest(nullptr), int(c.lengths.size()));
    const std::vector<const oWire*> airwires = AirwiresOf(*signal);
    EXPECT_EQ(SortedLengths(airwires), c.lengths);
    if (!airwires.empty())
    {
      EXPECT_EQ(airwires.front()->GetExtent(), c.firstSpan);
      EXPECT_EQ(airwires.front()->GetWidth(), 0);
    }
    // Calculating again gives the same airwires, not more.
    EXPECT_EQ(loaded.drawing->GetBoard()->CalculateRatsnest(signal), int(c.lengths.size()));
    EXPECT_EQ(AirwiresOf(*signal).size(), c.lengths.size());
  }
}

TEST(Ratsnest, RemovingTheWireGivesOneAirwireInOneUndoStep)
{
  TalvoTest::tLoadedDrawing loaded =
      TalvoTest::DrawingFromText(RatsnestBoardText(ContactRef("1") + ContactRef("2") + CopperWire(0, 0, 10, 0, 1)));
  ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
  oSignal* signal = SignalOf(*loaded.drawing);
  ASSERT_TRUE(signal);
  oBoard* board = loaded.drawing->GetBoard();
  EXPECT_EQ(board->CalculateRatsnest(nullptr), 0);

  TalvoTest::tUndoRecording undo(*loaded.drawing);
  const QString before = TalvoTest::DrawingToText(*loaded.drawing);
  undo.Step([&] {
    for (oAny* child : signal->Children().ToVector())
      if (child->AsWire())
        signal->RemoveChild(child, true);
    EXPECT_EQ(board->CalculateRatsnest(signal), 1);
  });
  const std::vector<const oWire*> airwires = AirwiresOf(*signal);
  ASSERT_EQ(airwires.size(), 1u);
  EXPECT_EQ(SortedLengths(airwires), std::vector<int32_t>{10 * MM});
  undo.handler.Undo();
  EXPECT_EQ(TalvoTest::DrawingToText(*loaded.drawing), before);
  EXPECT_TRUE(AirwiresOf(*signal).empty());
}

TEST(Ratsnest, OtherSignalsKeepTheirAirwires)
{
  // Two signals, each with two unconnected contacts.
  QString text = RatsnestBoardText(ContactRef("1") + ContactRef("2"));
  text.replace(QStringLiteral("</signals>"), QStringLiteral("<signal name=\"R\">\n") + ContactRef("A") +
                                                 ContactRef("B") + QStringLiteral("</signal>\n</signals>"));
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(text);
  ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
  oBoard* board = loaded.drawing->GetBoard();
  ASSERT_EQ(board->CalculateRatsnest(nullptr), 2);
  std::vector<oSignal*> list;
  for (oAny* child : board->Signals().ToVector())
    list.push_back(child->AsSignal());
  ASSERT_EQ(list.size(), 2u);
  const oWire* kept = AirwiresOf(*list[1]).front();
  EXPECT_EQ(board->CalculateRatsnest(list[0]), 1);
  ASSERT_EQ(AirwiresOf(*list[1]).size(), 1u);
  EXPECT_EQ(AirwiresOf(*list[1]).front(), kept);

  // An empty signal answers 0.
  oSignal* empty = new oSignal(board);
  empty->SetName(QStringLiteral("E"));
  board->AddChild(empty);
  EXPECT_EQ(board->CalculateRatsnest(empty), 0);
}

TEST(Ratsnest, PointsOfTheGroups)
{
  // Pad 1 with a bottom wire ending in the open, and a via alone.
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(
      RatsnestBoardText(ContactRef("1") + ContactRef("U") + CopperWire(0, 0, 7, 0, 16) +
                        "<via x=\"50\" y=\"0\" extent=\"1-2\" drill=\"0.3\"/>\n"));
  ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
  oSignal* signal = SignalOf(*loaded.drawing);
  ASSERT_TRUE(signal);
  cRatsnestCalculator calculator;
  ASSERT_TRUE(signal->BuildRatsnestGraph(calculator, cBitSet{1, cBitSet::BSR, 16, 19, cBitSet::BSE}));
  struct tSeen
  {
    int32_t x;
    uint8_t span;
    uint8_t marks;
    bool operator<(const tSeen& o) const { return std::tie(x, span, marks) < std::tie(o.x, o.span, o.marks); }
    bool operator==(const tSeen& o) const { return x == o.x && span == o.span && marks == o.marks; }
  };
  std::vector<tSeen> seen;
  std::set<int> groups;
  for (int i = 0; i < calculator.Count(); ++i)
  {
    seen.push_back({calculator.Point(i).x, calculator.Point(i).span, calculator.Point(i).marks});
    groups.insert(calculator.Point(i).group);
  }
  std::sort(seen.begin(), seen.end());
  // The pad spans every layer, the SMD on the bottom only its layer, the
  // via its span; the wire gives its open end only.
  const std::vector<tSeen> expected = {
      {0, 0xF0, 1}, {7 * MM, 0xFF, 0}, {40 * MM, 0xFF, 1}, {50 * MM, 0x10, 1}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(groups.size(), 3u);
}
