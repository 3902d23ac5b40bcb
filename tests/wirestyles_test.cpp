// Splitting styled wires into pieces.

#include "o_wire.h"
#include "optionvalues.h"
#include "anyplotdevice.h"
#include "support/restore.h"
#include "wirestyles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
constexpr int MM = 320000;

struct tPiece
{
  int32_t x1, y1, x2, y2;
  int32_t curve;
  int style;
  double length;
};

class tCollector : public cWireStyleProcessor
{
public:
  using cWireStyleProcessor::cWireStyleProcessor;
  std::vector<tPiece> pieces;

protected:
  void HandlePiece(const oWire& piece) override
  {
    pieces.push_back({piece.X1(), piece.Y1(), piece.X2(), piece.Y2(), piece.GetCurve(), piece.GetStyle(),
                      piece.GetLength()});
  }
};

std::vector<tPiece> Split(const oWire& wire, AnyPlotDevice* device = nullptr)
{
  tCollector collector(&wire, device);
  collector.Process();
  return collector.pieces;
}

oWire Straight(double lengthMm, int style, int32_t width = 0)
{
  oWire wire;
  wire.Set(0, 0, int32_t(std::lround(lengthMm * MM)), 0, width, 21, style);
  return wire;
}

TEST(WireStyles, DashCountsAndLengthsOfStraightWires)
{
  const struct
  {
    double lengthMm;
    int style;
    std::vector<std::pair<double, double>> dashesMm;  // start, end along x
  } cases[] = {
      {10, WIRE_STYLE_CONTINUOUS, {{0, 10}}},
      {10, WIRE_STYLE_LONGDASH, {{0, 10}}},  // n = 2 - 1: one piece
      {20, WIRE_STYLE_LONGDASH, {{0, 3.875}, {5.375, 9.25}, {10.75, 14.625}, {16.125, 20}}},
      {1.5, WIRE_STYLE_SHORTDASH, {{0, 1.5}}},
      {2.5, WIRE_STYLE_SHORTDASH, {{0, 0.75}, {1.75, 2.5}}},
      {0.000001, WIRE_STYLE_SHORTDASH, {{0, 0.000001}}},
  };
  for (const auto& c : cases)
  {
    const std::vector<tPiece> pieces = Split(Straight(c.lengthMm, c.style));
    ASSERT_EQ(pieces.size(), c.dashesMm.size()) << c.lengthMm << " style " << c.style;
    for (size_t i = 0; i < pieces.size(); ++i)
    {
      EXPECT_NEAR(pieces[i].x1, c.dashesMm[i].first * MM, 1) << i;
      EXPECT_NEAR(pieces[i].x2, c.dashesMm[i].second * MM, 1) << i;
      EXPECT_EQ(pieces[i].style, WIRE_STYLE_CONTINUOUS);
      EXPECT_EQ(pieces[i].curve, 0);
    }
    // The last piece reaches the wire's end exactly.
    EXPECT_EQ(pieces.back().x2, int32_t(std::lround(c.lengthMm * MM)));
  }
}

TEST(WireStyles, DashDotHasDotsCentredInTheGaps)
{
  const oWire wire = Straight(30, WIRE_STYLE_DASHDOT, 0);
  const std::vector<tPiece> pieces = Split(wire);
  ASSERT_GE(pieces.size(), 3u);
  ASSERT_EQ(pieces.size() % 2, 1u);  // dash, dot, dash, ... dash
  for (size_t i = 1; i + 1 < pieces.size(); i += 2)
  {
    const tPiece& before = pieces[i - 1];
    const tPiece& dot = pieces[i];
    const tPiece& after = pieces[i + 1];
    EXPECT_GE(dot.x2 - dot.x1, 2);
    EXPECT_LT(dot.x2 - dot.x1, before.x2 - before.x1);
    EXPECT_NEAR(dot.x1 - before.x2, after.x1 - dot.x2, 1) << i;
  }
}

TEST(WireStyles, ArcsRunFromStartToEndKeepingTheCurveSign)
{
  oWire ccw;
  ccw.SetCurved(10 * MM, 0, -10 * MM, 0, 0, 21, WIRE_STYLE_SHORTDASH, 180, true);
  oWire cw;
  cw.SetCurved(10 * MM, 0, -10 * MM, 0, 0, 21, WIRE_STYLE_SHORTDASH, -180, true);
  const std::vector<tPiece> a = Split(ccw);
  const std::vector<tPiece> b = Split(cw);
  ASSERT_GT(a.size(), 2u);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i)
  {
    EXPECT_GT(a[i].curve, 0);
    EXPECT_LT(b[i].curve, 0);
    // Mirror images about the x axis.
    EXPECT_NEAR(a[i].x1, b[i].x1, 1);
    EXPECT_NEAR(a[i].y1, -b[i].y1, 1);
  }
  // Counterclockwise from (10, 0) over the top; clockwise under the bottom.
  EXPECT_EQ(a.front().x1, 10 * MM);
  EXPECT_GT(a[1].y1, 0);
  EXPECT_LT(b[1].y1, 0);
  EXPECT_EQ(a.back().x2, -10 * MM);
  double total = 0;
  for (const tPiece& piece : a)
    total += piece.length;
  EXPECT_LT(total, M_PI * 10 * MM);
}

TEST(WireStyles, DottedPolygonEdgesFollowTheDeviceAndTheSetting)
{
  class tDevice : public AnyPlotDevice
  {
  public:
    int32_t FromDeviceX(int32_t units) const override { return units * 5000; }
  } device;
  const oWire edge = Straight(10, WIRE_STYLE_DOTTED, 0);
  // Dots of 10000 units with gaps of 20000: (3200000 + 20000) / 30000 = 107.
  EXPECT_EQ(Split(edge, &device).size(), 107u);
  TalvoTest::tRestoreOnExit<bool> continuous(g_DrawUnprocessedPolygonEdgesContinuous, true);
  EXPECT_EQ(Split(edge, &device).size(), 1u);
}

TEST(WireStyles, DrawerSendsLinesAndArcsToTheDevice)
{
  class tDevice : public AnyPlotDevice
  {
  public:
    void WideLine(int32_t, int32_t, int32_t, int32_t, int32_t, int layer) override { lines.push_back(layer); }
    void Arc(int32_t, int32_t, double radius, int32_t, double, double sweep, uint8_t, int) override
    {
      radii.push_back(int32_t(radius));
      sweeps.push_back(sweep);
    }
    std::vector<int> lines;
    std::vector<int32_t> radii;
    std::vector<double> sweeps;
  } device;
  const oWire line = Straight(20, WIRE_STYLE_LONGDASH);
  cWireStyleDrawer(&line, &device).Process();
  EXPECT_EQ(device.lines, std::vector<int>(4, 21));
  oWire arc;
  arc.SetCurved(10 * MM, 0, -10 * MM, 0, 0, 21, WIRE_STYLE_LONGDASH, 180, true);
  cWireStyleDrawer(&arc, &device).Process();
  ASSERT_FALSE(device.radii.empty());
  for (size_t i = 0; i < device.radii.size(); ++i)
  {
    EXPECT_NEAR(device.radii[i], 10 * MM, 2);
    EXPECT_GT(device.sweeps[i], 0);
  }
}
}  // namespace
