// Routing-grid rasterisation of outlines (crossings, orthogonal, diagonal
// and scanner fills, grid point tests), trace following through direction
// codes, and the intersection kind of two outlines.
#include "calcrat.h"

#include "polygonqueries.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

extern "C" {
int talvo_test_app_kind = 0;
}

namespace
{
struct tFree
{
  void operator()(tMpafPolygon* p) const { std::free(p); }
};
using tBuffer = std::unique_ptr<tMpafPolygon, tFree>;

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
