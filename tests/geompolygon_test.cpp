// Polygon bridges: buffers to Clipper paths and back, Clipper offsets, and
// Boost.Geometry unions and buffers of polygon sets.
#include "geompolygon.h"

#include "circleapprox.h"
#include "polygonengine.h"
#include "support/polygonbuffer.h"

#include <polyclipping/clipper.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

extern "C" {
int talvo_test_app_kind = 0;
}

namespace
{
constexpr double kPi = 3.14159265358979323846;

using tBuffer = TalvoTest::tPolygonBuffer;

tBuffer NewBuffer(int points = 2000)
{
  return tBuffer(NewMpafPolygon(points, 1));
}

tMpafPolygon* AddClosed(tMpafPolygon* at, const std::vector<tMpafPoint>& points)
{
  at->count = 0;
  at->flags = 0;
  for (const tMpafPoint& p : points)
    at->AddPoint(p);
  return at->CloseContour(-1);
}

// Clockwise-positive area of a ring (no repeated first point).
double RingArea(const tGeomRing& ring)
{
  double s = 0;
  for (size_t i = 0; i < ring.size(); ++i)
  {
    const QPointF& a = ring[i];
    const QPointF& b = ring[(i + 1) % ring.size()];
    s += (a.y() - b.y()) * (a.x() + b.x());
  }
  return s / 2;
}

double SetArea(const tGeomPolygonSet& set)
{
  double area = 0;
  for (const tGeomPolygon& p : set)
  {
    area += RingArea(p.outer);
    for (const tGeomRing& hole : p.holes)
      area += RingArea(hole); // holes run the other way: negative
  }
  return area;
}

std::vector<tMpafPoint> Square(int x, int y, int size, bool clockwise)
{
  if (clockwise)
    return {{x, y}, {x, y + size}, {x + size, y + size}, {x + size, y}};
  return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
}
} // namespace

TEST(GeomPolygon, ClipperPathFromTheFirstContourWithPositiveOrientation)
{
  for (bool clockwise : {true, false})
  {
    tBuffer b = NewBuffer();
    tMpafPolygon* next = AddClosed(b.get(), Square(0, 0, 1000, clockwise));
    AddClosed(next, Square(5000, 5000, 10, true));
    const tClipperPath path = PolygonToClipperPath(b.get());
    ASSERT_EQ(path.size(), 5u) << "the entries of the first contour only";
    EXPECT_TRUE(ClipperLib::Orientation(path)) << clockwise;
    EXPECT_DOUBLE_EQ(ClipperLib::Area(path), 1000.0 * 1000.0);
    for (const ClipperLib::IntPoint& p : path)
    {
      EXPECT_TRUE(p.X == 0 || p.X == 1000);
      EXPECT_TRUE(p.Y == 0 || p.Y == 1000);
    }
  }
}

TEST(GeomPolygon, PointListsBecomeOneClosedContour)
{
  struct Case
  {
    const char* what;
    std::vector<QPointF> points;
    std::vector<tMpafPoint> expected; // without the closing entry; empty: no contour
  };
  const Case cases[] = {
      {"triangle", {{0, 0}, {0, 10}, {10, 0}}, {{0, 0}, {0, 10}, {10, 0}}},
      {"coordinates truncated", {{-1.7, 0.2}, {2.9, 5.99}, {7.5, -3.5}}, {{-1, 0}, {2, 5}, {7, -3}}},
      {"axis run merged", {{0, 0}, {0, 5}, {0, 10}, {10, 10}}, {{0, 0}, {0, 10}, {10, 10}}},
      {"first point repeated at the end", {{0, 0}, {0, 10}, {10, 0}, {0, 0}}, {{0, 0}, {0, 10}, {10, 0}}},
      {"two points are degenerate", {{0, 0}, {10, 10}}, {}},
      {"no points", {}, {}},
  };
  for (const Case& c : cases)
  {
    for (bool viaClipper : {false, true})
    {
      tBuffer b;
      if (viaClipper)
      {
        ClipperLib::Path path;
        for (const QPointF& p : c.points)
          path.push_back(ClipperLib::IntPoint(ClipperLib::cInt(std::trunc(p.x())), ClipperLib::cInt(std::trunc(p.y()))));
        b.reset(ClipperPathToPolygon(path));
      }
      else
        b.reset(PointsToPolygon(c.points));
      ASSERT_TRUE(b) << c.what;
      if (c.expected.empty())
      {
        EXPECT_TRUE(b->IsEnd()) << c.what;
        continue;
      }
      ASSERT_EQ(b->count, int(c.expected.size()) + 1) << c.what << " " << viaClipper;
      for (size_t i = 0; i < c.expected.size(); ++i)
      {
        EXPECT_EQ(b->Point(int(i)).x, c.expected[i].x) << c.what << " " << i;
        EXPECT_EQ(b->Point(int(i)).y, c.expected[i].y) << c.what << " " << i;
      }
      EXPECT_TRUE(b->Next()->IsEnd());
    }
  }
}

TEST(GeomPolygon, OffsetGrowsWithRoundCorners)
{
  for (bool clockwise : {true, false})
  {
    tBuffer square = NewBuffer();
    AddClosed(square.get(), Square(0, 0, 100000, clockwise));
    tBuffer grown(OffsetPolygon(square.get(), 10000));
    ASSERT_TRUE(grown);
    ASSERT_FALSE(grown->IsEnd());
    EXPECT_TRUE(grown->Next()->IsEnd()) << "one contour";
    int x1, y1, x2, y2;
    ASSERT_TRUE(grown->GetBoundingBox(x1, y1, x2, y2));
    EXPECT_NEAR(x1, -10000, 2);
    EXPECT_NEAR(y1, -10000, 2);
    EXPECT_NEAR(x2, 110000, 2);
    EXPECT_NEAR(y2, 110000, 2);
    for (int i = 0; i + 1 < grown->count; ++i)
    {
      const double px = grown->Point(i).x, py = grown->Point(i).y;
      const double dx = px < 0 ? -px : (px > 100000 ? px - 100000 : 0);
      const double dy = py < 0 ? -py : (py > 100000 ? py - 100000 : 0);
      const double d = std::hypot(dx, dy);
      EXPECT_GE(d, 10000 - 2) << i;
      EXPECT_LE(d, 10000 + 2) << i;
    }
    // The round corners: more than the four corners of a square.
    EXPECT_GT(grown->count, 12);
  }
}

TEST(GeomPolygon, NegativeOffsetShrinks)
{
  tBuffer square = NewBuffer();
  AddClosed(square.get(), Square(0, 0, 100000, true));
  tBuffer shrunk(OffsetPolygon(square.get(), -10000));
  ASSERT_TRUE(shrunk);
  ASSERT_FALSE(shrunk->IsEnd());
  int x1, y1, x2, y2;
  ASSERT_TRUE(shrunk->GetBoundingBox(x1, y1, x2, y2));
  EXPECT_NEAR(x1, 10000, 2);
  EXPECT_NEAR(y1, 10000, 2);
  EXPECT_NEAR(x2, 90000, 2);
  EXPECT_NEAR(y2, 90000, 2);
}

TEST(GeomPolygon, OffsetOfNothingIsACopy)
{
  tBuffer empty = NewBuffer();
  tBuffer result(OffsetPolygon(empty.get(), 5000));
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->IsEnd());
}

TEST(GeomPolygon, PolygonToPolygonSetUnitesContours)
{
  {
    // Two overlapping squares, one of them counter-clockwise, and a third
    // apart: two polygons.
    tBuffer b = NewBuffer();
    tMpafPolygon* next = AddClosed(b.get(), Square(0, 0, 100, true));
    next = AddClosed(next, Square(50, 50, 100, false));
    AddClosed(next, Square(1000, 1000, 10, false));
    const tGeomPolygonSet set = PolygonToPolygonSet(b.get(), false);
    ASSERT_EQ(set.size(), 2u);
    EXPECT_NEAR(SetArea(set), 100 * 100 * 2 - 50 * 50 + 10 * 10, 1e-6);
    for (const tGeomPolygon& p : set)
    {
      EXPECT_GT(RingArea(p.outer), 0) << "outer rings run clockwise";
      EXPECT_NE(p.outer.front(), p.outer.back()) << "rings hold no repeated point";
    }
  }
  {
    // Line and circle records count as their outlines when expanded, also
    // after the first contour.
    tBuffer b = NewBuffer();
    tMpafPolygon* next = b.get();
    next->flags = 0;
    next = next->SetThickLine(0, 0, 1000000, 0, 100000);
    next->flags = 0;
    next->SetCircle(5000000, 0, 400000);
    const tGeomPolygonSet set = PolygonToPolygonSet(b.get(), true);
    ASSERT_EQ(set.size(), 2u);
    const double line = 1000000.0 * 100000 + kPi * 50000.0 * 50000;
    const double circle = kPi * 200000.0 * 200000;
    EXPECT_NEAR(SetArea(set), line + circle, (line + circle) * 0.005);
  }
  EXPECT_TRUE(PolygonToPolygonSet(NewBuffer().get(), true).empty());
}

TEST(GeomPolygon, BufferPolygonSet)
{
  EXPECT_TRUE(BufferPolygonSet({}, 1000).empty());
  EXPECT_TRUE(BufferPolygonSet(tGeomPolygonSet(3), 1000).empty()) << "polygons without points";

  tBuffer b = NewBuffer();
  AddClosed(b.get(), Square(0, 0, 100000, true));
  const tGeomPolygonSet square = PolygonToPolygonSet(b.get(), false);
  ASSERT_EQ(square.size(), 1u);

  struct Case
  {
    double distance;
    double expectedArea;
  };
  const Case cases[] = {
      {10000, 100000.0 * 100000 + 4 * 100000.0 * 10000 + kPi * 10000.0 * 10000},
      {-10000, 80000.0 * 80000},
      {-60000, 0},
  };
  for (const Case& c : cases)
  {
    const tGeomPolygonSet result = BufferPolygonSet(square, c.distance);
    EXPECT_NEAR(SetArea(result), c.expectedArea, 100000.0 * 100000 * 0.002) << c.distance;
    if (c.expectedArea == 0)
    {
      EXPECT_TRUE(result.empty());
    }
    for (const tGeomPolygon& p : result)
      EXPECT_GT(RingArea(p.outer), 0);
  }
}
