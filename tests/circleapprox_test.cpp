// Segment counts of circles and arcs, and the shape outlines written into
// polygon buffers: circles that enclose the true curve, stadiums, arcs with
// width, rings, rectangles, pads, rounded offsets and widened splines.
#include "circleapprox.h"

#include "primitiv.h"
#include "support/polygonbuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

extern "C" {
int talvo_test_app_kind = 0;
}

namespace
{
constexpr double kPi = 3.14159265358979323846;

using tBuffer = TalvoTest::tPolygonBuffer;

tBuffer NewBuffer(int points = 4000)
{
  return tBuffer(NewMpafPolygon(points, 1));
}

// Twice the signed area; negative for a clockwise contour (y upwards).
double SignedArea2(const tMpafPolygon* c)
{
  double s = 0;
  for (int i = 0; i + 1 < c->count; ++i)
    s += double(c->Point(i).x) * c->Point(i + 1).y - double(c->Point(i + 1).x) * c->Point(i).y;
  return s;
}

bool Inside(const tMpafPolygon* c, double px, double py)
{
  bool in = false;
  for (int i = 0; i + 1 < c->count; ++i)
  {
    const double ax = c->Point(i).x, ay = c->Point(i).y;
    const double bx = c->Point(i + 1).x, by = c->Point(i + 1).y;
    if ((ay > py) != (by > py) && px < ax + (py - ay) * (bx - ax) / (by - ay))
      in = !in;
  }
  return in;
}

double Dist(double x, double y, double cx, double cy)
{
  return std::hypot(x - cx, y - cy);
}

// Distance from a point to the segment A-B.
double SegDist(double px, double py, double ax, double ay, double bx, double by)
{
  const double dx = bx - ax, dy = by - ay;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
  t = std::max(0.0, std::min(1.0, t));
  return Dist(px, py, ax + t * dx, ay + t * dy);
}

bool IsClosed(const tMpafPolygon* c)
{
  return c->count > 1 && c->Point(0).x == c->Point(c->count - 1).x && c->Point(0).y == c->Point(c->count - 1).y;
}

// The outline lies outside the true circle: no vertex inside it, and every
// edge reaches it at most at its middle (rounding to whole units allowed).
void ExpectEncloses(const tMpafPolygon* c, double cx, double cy, double r, const char* what)
{
  ASSERT_TRUE(IsClosed(c)) << what;
  for (int i = 0; i + 1 < c->count; ++i)
  {
    const auto& a = c->Point(i);
    const auto& b = c->Point(i + 1);
    EXPECT_GE(Dist(a.x, a.y, cx, cy), r - 1) << what << " vertex " << i;
    EXPECT_GE(SegDist(cx, cy, a.x, a.y, b.x, b.y), r - 1.5) << what << " edge " << i;
  }
}
} // namespace

TEST(CircleSegmentCount, KnownValues)
{
  struct Case
  {
    double d;
    int cls;
    int expected;
  };
  const Case cases[] = {
      {0, -1, 8},          {-5, -1, 8},         {3200, -1, 8},      {32000000, -1, 256},
      {320000, -1, 71},    {320000, -4, 32},    {320000, -2, 11},   {320000, -3, 11},
      {320000, -9, 71},    {1, 100, 32},        {99999999, 100, 32}, {0, 0, 8},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CircleSegmentCount(c.d, c.cls), c.expected) << "d " << c.d << " class " << c.cls;
}

TEST(CircleSegmentCount, SmallestCountWithinTolerance)
{
  // For sizes over six decades the count is the smallest one whose corner
  // overshoot stays within 320 units.
  for (double d = 2000; d < 5e7; d *= 1.37)
  {
    const int n = CircleSegmentCount(d, -1);
    const double allowed = 320 / d;
    ASSERT_GE(n, 8);
    ASSERT_LE(n, 256);
    if (n > 8 && n < 256)
    {
      EXPECT_LE(1 / std::cos(kPi / n) - 1, allowed) << d;
      EXPECT_GT(1 / std::cos(kPi / (n - 1)) - 1, allowed) << d;
    }
    EXPECT_DOUBLE_EQ(CircleExcess(n), 1 / std::cos(kPi / n) - 1);
  }
}

TEST(CircleSegmentCount, SweepGivesStepsForPartOfATurn)
{
  struct Case
  {
    double sweep;
    int expected; // of the 71 steps of a full turn
  };
  const Case cases[] = {{kPi, 36}, {kPi / 2, 18}, {2 * kPi, 72}, {0.0001, 1}, {0, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(CircleSegmentCount(320000, -1, &c.sweep), c.expected) << c.sweep;
}

TEST(MpafShapes, CircleEnclosesAndIsSymmetric)
{
  struct Case
  {
    int diameter;
    int cls;
    double start;
  };
  const Case cases[] = {{2, -1, 0}, {4, -1, 0}, {320000, -1, 0}, {320000, -4, 0.3}, {12345679, -1, 1.1},
                        {50000, 10, 0}};
  for (const Case& c : cases)
  {
    tBuffer b = NewBuffer();
    tMpafPolygon* next = b->AddCircle(1000, -2000, c.diameter, c.cls, c.start, 0);
    const int m = b->count - 1;
    EXPECT_EQ(m % 8, 0) << c.diameter;
    EXPECT_GE(m, 8);
    EXPECT_EQ(next, b->Next());
    EXPECT_TRUE(next->IsEnd());
    EXPECT_LT(SignedArea2(b.get()), 0) << "clockwise";
    const double d = std::max(c.diameter, 4);
    ExpectEncloses(b.get(), 1000, -2000, d / 2, "circle");
    // Exact quarter-turn symmetry about the centre.
    for (int k = 0; k < m / 4; ++k)
    {
      const auto& p = b->Point(k);
      const auto& q = b->Point(k + m / 4);
      EXPECT_EQ(q.x - 1000, p.y + 2000);
      EXPECT_EQ(q.y + 2000, -(p.x - 1000));
    }
  }
}

TEST(MpafShapes, CircleVertexCountRoundedToTheMultiple)
{
  // Find a diameter with 13 segments: multiple 12 gives 24 vertices.
  int diameter = 0;
  for (int d = 10000; d < 40000; d += 2)
    if (CircleSegmentCount(d / 2, -1) == 13)
    {
      diameter = d;
      break;
    }
  ASSERT_NE(diameter, 0);
  tBuffer b = NewBuffer();
  b->AddCircle(0, 0, diameter, -1, 0, 12);
  EXPECT_EQ(b->count, 25);
  b->AddCircle(0, 0, diameter, -1, 0, 0);
  EXPECT_EQ(b->count, 17);
}

TEST(MpafShapes, ThickLineIsAStadium)
{
  struct Case
  {
    int x1, y1, x2, y2, width;
  };
  const Case cases[] = {{0, 0, 100000, 0, 20000}, {0, 0, 0, -50000, 8000}, {-3000, 7000, 40000, 91000, 16000},
                        {500, 500, 500, 500, 10000}};
  for (const Case& c : cases)
  {
    tBuffer b = NewBuffer();
    tMpafPolygon* next = b->AddThickLine(c.x1, c.y1, c.x2, c.y2, c.width, -1);
    EXPECT_TRUE(next->IsEnd());
    ASSERT_TRUE(IsClosed(b.get()));
    EXPECT_LT(SignedArea2(b.get()), 0);
    const double h = c.width / 2.0;
    for (int i = 0; i + 1 < b->count; ++i)
    {
      const auto& p = b->Point(i);
      const double d = SegDist(p.x, p.y, c.x1, c.y1, c.x2, c.y2);
      EXPECT_GE(d, h - 1) << i;
      EXPECT_LE(d, h + 320 + 1) << i;
    }
    // The whole centre line lies inside the outline.
    for (double t : {0.0, 0.25, 0.5, 1.0})
      EXPECT_TRUE(Inside(b.get(), c.x1 + t * (c.x2 - c.x1) + 0.5, c.y1 + t * (c.y2 - c.y1) + 0.5)) << t;
  }
}

TEST(MpafShapes, RectangleCornersClockwise)
{
  tBuffer b = NewBuffer();
  b->AddRectangle(10, 20, -5, -7);
  ASSERT_EQ(b->count, 5);
  const int expected[5][2] = {{10, -7}, {-5, -7}, {-5, 20}, {10, 20}, {10, -7}};
  for (int i = 0; i < 5; ++i)
  {
    EXPECT_EQ(b->Point(i).x, expected[i][0]);
    EXPECT_EQ(b->Point(i).y, expected[i][1]);
  }
}

TEST(MpafShapes, RoundedRectangle)
{
  // Full roundness on a square is the circle of that size.
  {
    tBuffer a = NewBuffer();
    tBuffer b = NewBuffer();
    a->AddRoundedRectangle(300, 400, 64000, 64000, 0, 100, tTransform::Identity(), -1);
    b->AddCircle(300, 400, 64000, -1, 0, 0);
    ASSERT_EQ(a->count, b->count);
    for (int i = 0; i < a->count; ++i)
    {
      EXPECT_EQ(a->Point(i).x, b->Point(i).x) << i;
      EXPECT_EQ(a->Point(i).y, b->Point(i).y) << i;
    }
  }
  // No roundness, no growth: the four corners through the rotation only,
  // whatever the placement's translation and mirror.
  struct Case
  {
    uint16_t rotation;
    int corners[4][2];
  };
  const Case cases[] = {
      {0, {{1100, 1950}, {900, 1950}, {900, 2050}, {1100, 2050}}},
      {1024, {{1050, 2100}, {1050, 1900}, {950, 1900}, {950, 2100}}},
      {tRotation::MIRROR, {{900, 2050}, {1100, 2050}, {1100, 1950}, {900, 1950}}},
  };
  for (const Case& c : cases)
  {
    tBuffer b = NewBuffer();
    const tTransform placement(tRotation(c.rotation), 777, -888);
    b->AddRoundedRectangle(1000, 2000, 200, 100, 0, 0, placement, -1);
    ASSERT_EQ(b->count, 5);
    for (int j = 0; j < 4; ++j)
    {
      EXPECT_EQ(b->Point(j).x, c.corners[j][0]) << c.rotation << " corner " << j;
      EXPECT_EQ(b->Point(j).y, c.corners[j][1]) << c.rotation << " corner " << j;
    }
    EXPECT_LT(SignedArea2(b.get()), 0);
  }
  // Growth: the rectangle grown with round corners.
  {
    tBuffer b = NewBuffer();
    b->AddRoundedRectangle(0, 0, 100000, 40000, 5000, 0, tTransform::Identity(), -1);
    int x1, y1, x2, y2;
    ASSERT_TRUE(b->GetBoundingBox(x1, y1, x2, y2));
    EXPECT_NEAR(x1, -55000, 40);
    EXPECT_NEAR(x2, 55000, 40);
    EXPECT_NEAR(y1, -25000, 40);
    EXPECT_NEAR(y2, 25000, 40);
    EXPECT_LT(SignedArea2(b.get()), 0);
  }
}

TEST(MpafShapes, OctagonPad)
{
  {
    tBuffer b = NewBuffer();
    b->AddOctagonPad(10, 20, 1000, 0, tTransform::Identity(), -1, 0, false);
    ASSERT_EQ(b->count, 9);
    const int expected[8][2] = {{500, -207}, {207, -500}, {-207, -500}, {-500, -207},
                                {-500, 207}, {-207, 500}, {207, 500},   {500, 207}};
    for (int j = 0; j < 8; ++j)
    {
      EXPECT_EQ(b->Point(j).x - 10, expected[j][0]) << j;
      EXPECT_EQ(b->Point(j).y - 20, expected[j][1]) << j;
    }
  }
  {
    // Elongated by 2000 with the offset flag: grows to the right only.
    tBuffer b = NewBuffer();
    b->AddOctagonPad(0, 0, 1000, 0, tTransform::Identity(), -1, 2000, true);
    int x1, y1, x2, y2;
    ASSERT_TRUE(b->GetBoundingBox(x1, y1, x2, y2));
    EXPECT_EQ(x1, -500);
    EXPECT_EQ(x2, 2500);
    EXPECT_EQ(y1, -500);
    EXPECT_EQ(y2, 500);
  }
  for (uint16_t rotation : {uint16_t(0), uint16_t(1024), uint16_t(512), uint16_t(tRotation::MIRROR | 300)})
  {
    // Round growth: every vertex lies about `growth` away from the bare
    // octagon, outside it, in the same clockwise order.
    tBuffer bare = NewBuffer();
    tBuffer b = NewBuffer();
    const tTransform placement(tRotation(rotation), 0, 0);
    bare->AddOctagonPad(0, 0, 100000, 0, placement, -1, 0, false);
    b->AddOctagonPad(0, 0, 100000, 10000, placement, -1, 0, false);
    EXPECT_EQ((b->count - 1) % 8, 0);
    EXPECT_LT(SignedArea2(b.get()), 0) << rotation;
    for (int i = 0; i + 1 < b->count; ++i)
    {
      const auto& p = b->Point(i);
      double nearest = 1e18;
      for (int j = 0; j + 1 < bare->count; ++j)
        nearest = std::min(nearest, SegDist(p.x, p.y, bare->Point(j).x, bare->Point(j).y, bare->Point(j + 1).x,
                                            bare->Point(j + 1).y));
      EXPECT_GE(nearest, 10000 - 2) << rotation << " vertex " << i;
      EXPECT_LE(nearest, 10000 + 330) << rotation << " vertex " << i;
      EXPECT_FALSE(Inside(bare.get(), p.x, p.y));
    }
  }
}

TEST(MpafShapes, EllipseAndRing)
{
  {
    tBuffer b = NewBuffer();
    b->AddEllipse(0, 0, 200000, 100000, -1);
    const int n = CircleSegmentCount(200000, -1);
    ASSERT_EQ(b->count, n + 1);
    EXPECT_EQ(b->Point(0).x, -200000);
    EXPECT_EQ(b->Point(0).y, 0);
    for (int i = 0; i < n; ++i)
    {
      const double ex = b->Point(i).x / 200000.0, ey = b->Point(i).y / 100000.0;
      EXPECT_NEAR(ex * ex + ey * ey, 1.0, 1e-4) << i;
    }
    EXPECT_LT(SignedArea2(b.get()), 0);
  }
  {
    tBuffer b = NewBuffer();
    const int n = CircleSegmentCount(50000, -1);
    tMpafPolygon* end = b->AddRing(0, 0, 30000, 30000, 50000, 50000, false, -1);
    EXPECT_EQ(b->count, 2 * n + 3);
    EXPECT_TRUE(end->IsEnd());
    EXPECT_EQ(end, b->Next());
    tBuffer disc = NewBuffer();
    disc->AddRing(0, 0, 0, 0, 50000, 50000, false, -1);
    EXPECT_EQ(disc->count, n + 1);
  }
  {
    tBuffer b = NewBuffer();
    const int n = CircleSegmentCount(50000, -1);
    tMpafPolygon* end = b->AddRing(0, 0, 30000, 30000, 50000, 50000, true, -1);
    int pieces = 0;
    for (const tMpafPolygon* c = b.get(); !c->IsEnd(); c = c->Next(), ++pieces)
    {
      ASSERT_EQ(c->count, 5);
      EXPECT_TRUE(IsClosed(c));
      EXPECT_LT(SignedArea2(c), 0) << pieces;
      if (c->Next()->IsEnd())
      {
        EXPECT_EQ(c->Point(1).x, 30000) << "the last piece ends at angle 0";
        EXPECT_EQ(c->Point(1).y, 0);
        EXPECT_EQ(c->Next(), end);
      }
    }
    EXPECT_EQ(pieces, n);
  }
}

TEST(MpafShapes, ArcWithWidth)
{
  struct Case
  {
    const char* what;
    double r, t, u, start, sweep;
    bool roundCaps;
  };
  const Case cases[] = {
      {"quarter, flat ends", 100000, 5000, 0, 0, kPi / 2, false},
      {"quarter, round caps", 100000, 5000, 0, 0.5, kPi / 2, true},
      {"half, flat and round", 200000, 3000, 2000, 1, kPi, false},
      {"thin: half width raised to 2", 100000, 0, 0, 0, kPi / 3, false},
      {"wide sweep", 50000, 4000, 0, 2, 1.8 * kPi, true},
  };
  for (const Case& c : cases)
  {
    tBuffer b = NewBuffer();
    tMpafPolygon* end = b->AddArc(1000, 2000, c.r, c.t, c.u, c.start, c.sweep, false, c.roundCaps, -1, -1);
    ASSERT_EQ(end, b->Next()) << c.what;
    EXPECT_TRUE(end->IsEnd());
    ASSERT_TRUE(IsClosed(b.get())) << c.what;
    EXPECT_LT(SignedArea2(b.get()), 0) << c.what;
    double half = c.t + c.u;
    if (half < 2)
      half = 2;
    // The centre line is inside, the arc's centre and the far side are not.
    for (double f : {0.1, 0.5, 0.9})
    {
      const double a = c.start + f * c.sweep;
      EXPECT_TRUE(Inside(b.get(), 1000 + c.r * std::cos(a), 2000 + c.r * std::sin(a))) << c.what << " " << f;
      EXPECT_FALSE(Inside(b.get(), 1000 + (c.r + half + 400) * std::cos(a), 2000 + (c.r + half + 400) * std::sin(a)))
          << c.what << " " << f;
      EXPECT_FALSE(Inside(b.get(), 1000 + (c.r - half - 400) * std::cos(a), 2000 + (c.r - half - 400) * std::sin(a)))
          << c.what << " " << f;
    }
    EXPECT_FALSE(Inside(b.get(), 1000, 2000)) << c.what;
    // Every vertex lies within the band around the centre line (caps
    // included), at most a micrometre outside.
    for (int i = 0; i + 1 < b->count; ++i)
    {
      const double d = Dist(b->Point(i).x, b->Point(i).y, 1000, 2000);
      EXPECT_GE(d, c.r - half - 1) << c.what << " vertex " << i;
      EXPECT_LE(d, c.r + half + 330) << c.what << " vertex " << i;
    }
  }
}

TEST(MpafShapes, WedgeArcs)
{
  // The half width reaches the arc's centre: no inner arc.
  struct Case
  {
    const char* what;
    double sweep;
    bool roundCaps;
  };
  const Case cases[] = {{"flat wedge", kPi / 2, false}, {"round wedge, small sweep", kPi / 3, true},
                        {"round wedge, large sweep", 1.5 * kPi, true}};
  for (const Case& c : cases)
  {
    tBuffer b = NewBuffer();
    b->AddArc(0, 0, 30000, 40000, 0, 0, c.sweep, false, c.roundCaps, -1, -1);
    ASSERT_TRUE(IsClosed(b.get())) << c.what;
    EXPECT_LT(SignedArea2(b.get()), 0) << c.what;
    const double mid = c.sweep / 2;
    EXPECT_TRUE(Inside(b.get(), 30000 * std::cos(mid), 30000 * std::sin(mid))) << c.what;
    EXPECT_TRUE(Inside(b.get(), 60000 * std::cos(mid), 60000 * std::sin(mid))) << c.what;
    for (int i = 0; i + 1 < b->count; ++i)
      EXPECT_LE(Dist(b->Point(i).x, b->Point(i).y, 0, 0), 70000 + 330 + 70000 * (c.roundCaps ? 1 : 0)) << c.what;
  }
}

TEST(MpafShapes, ArcSeparatePiecesAndFullTurn)
{
  {
    tBuffer b = NewBuffer();
    tMpafPolygon* end = b->AddArc(0, 0, 100000, 5000, 0, 0, kPi / 2, true, true, -1, -1);
    int pieces = 0;
    double area = 0;
    for (const tMpafPolygon* c = b.get(); !c->IsEnd(); c = c->Next(), ++pieces)
    {
      ASSERT_TRUE(IsClosed(c)) << pieces;
      EXPECT_LT(SignedArea2(c), 0) << "piece " << pieces;
      area -= SignedArea2(c) / 2;
    }
    EXPECT_TRUE(end->IsEnd());
    const double quarter = kPi / 2;
    const int steps = CircleSegmentCount(105000, -1, &quarter) + 1;
    EXPECT_EQ(pieces, steps + 2) << "the steps and two caps";
    // The pieces cover what the one-contour outline covers (a missing piece
    // or cap would show as a few percent).
    tBuffer whole = NewBuffer();
    whole->AddArc(0, 0, 100000, 5000, 0, 0, kPi / 2, false, true, -1, -1);
    const double expected = -SignedArea2(whole.get()) / 2;
    EXPECT_NEAR(area, expected, expected * 0.01);
  }
  {
    // A full turn is a ring.
    tBuffer arc = NewBuffer();
    tBuffer ring = NewBuffer();
    arc->AddArc(500, 600, 100000, 5000, 0, 0, 2 * kPi, false, false, -1, -1);
    ring->AddRing(500, 600, 95000, 95000, 105000, 105000, false, -1);
    ASSERT_EQ(arc->ByteSize(), ring->ByteSize());
    EXPECT_EQ(std::memcmp(arc.get(), ring.get(), arc->ByteSize() - 8), 0);
  }
}

TEST(MpafShapes, ArcPointsBothDirections)
{
  // A half turn from angle 0 clockwise; the negative sweep of the same size
  // starts a half turn further on and runs the same way.
  {
    tBuffer b = NewBuffer();
    b->count = 0;
    AddMpafArcPoints(b.get(), 0, 0, 10000, kPi / 2, -1, kPi / 2);
    ASSERT_GE(b->count, 2);
    EXPECT_EQ(b->Point(0).x, 0);
    EXPECT_EQ(b->Point(0).y, 10000);
    EXPECT_EQ(b->Point(b->count - 1).x, 10000);
    EXPECT_EQ(b->Point(b->count - 1).y, 0);
  }
  {
    tBuffer b = NewBuffer();
    b->count = 0;
    AddMpafArcPoints(b.get(), 0, 0, 10000, kPi, -1, -kPi / 2);
    EXPECT_EQ(b->Point(0).x, 0);
    EXPECT_EQ(b->Point(0).y, 10000);
    EXPECT_EQ(b->Point(b->count - 1).x, 10000);
    EXPECT_EQ(b->Point(b->count - 1).y, 0);
  }
  {
    // Exactly a half turn: half of the enclosing circle.
    tBuffer b = NewBuffer();
    tBuffer circle = NewBuffer();
    b->count = 0;
    AddMpafArcPoints(b.get(), 0, 0, 10000, 0, -1, kPi);
    circle->AddCircle(0, 0, 20000, -1, 0, 0);
    ASSERT_EQ(b->count, circle->count / 2);
    for (int i = 0; i < b->count; ++i)
      EXPECT_LE(b->Point(i).y, 0) << i;
  }
  {
    tBuffer b = NewBuffer();
    tMpafPolygon* end = AddMpafEllipseArc(b.get(), 0, 0, 20000, 10000, 0, kPi / 2, -1);
    EXPECT_TRUE(end->IsEnd());
    EXPECT_EQ(b->Point(0).x, 20000);
    EXPECT_EQ(b->Point(0).y, 0);
    EXPECT_EQ(b->Point(b->count - 1).x, 0);
    EXPECT_EQ(b->Point(b->count - 1).y, 10000);
  }
}

TEST(MpafShapes, RoundedOffsetGrowsAClockwiseSquare)
{
  tBuffer square = NewBuffer();
  square->AddRectangle(0, 0, 100000, 100000);
  tBuffer grown = NewBuffer();
  EXPECT_EQ(AddMpafRoundedOffset(square.get(), grown.get(), 10000), grown.get());
  ASSERT_TRUE(IsClosed(grown.get()));
  EXPECT_LT(SignedArea2(grown.get()), 0);
  int x1, y1, x2, y2;
  ASSERT_TRUE(grown->GetBoundingBox(x1, y1, x2, y2));
  EXPECT_NEAR(x1, -10000, 10);
  EXPECT_NEAR(y1, -10000, 10);
  EXPECT_NEAR(x2, 110000, 10);
  EXPECT_NEAR(y2, 110000, 10);
  for (int i = 0; i + 1 < grown->count; ++i)
  {
    const auto& p = grown->Point(i);
    const double d = SegDist(p.x, p.y, std::min(std::max(p.x, 0), 100000), std::min(std::max(p.y, 0), 100000),
                             std::min(std::max(p.x, 0), 100000), std::min(std::max(p.y, 0), 100000));
    EXPECT_GE(d, 10000 - 1) << i;
    // Corner arcs of a quarter turn come in steps of 30 degrees.
    EXPECT_LE(d, 10000 / std::cos(kPi / 12) + 2) << i;
  }
  // A contour of three entries is no closed polygon: nothing is written.
  tBuffer line = NewBuffer();
  line->count = 3;
  line->Point(0) = {0, 0};
  line->Point(1) = {10, 0};
  line->Point(2) = {0, 0};
  tBuffer out = NewBuffer();
  AddMpafRoundedOffset(line.get(), out.get(), 100);
  EXPECT_TRUE(out->IsEnd());
}

TEST(MpafShapes, ThickBezierWritesTheWideCurveOutline)
{
  const tPoint cp[4] = {{0, 0}, {10000, 50000}, {90000, 50000}, {100000, 0}};
  tBuffer b = NewBuffer();
  b->count = 7; // stale content
  EXPECT_EQ(AddMpafThickBezier(b.get(), cp, 2000, -1), b.get());
  ASSERT_GT(b->count, 3);
  EXPECT_EQ(b->flags, 3);
  EXPECT_GT(SignedArea2(b.get()), 0) << "counter-clockwise";
  EXPECT_TRUE(b->Next()->IsEnd());
  EXPECT_TRUE(Inside(b.get(), 50000, 37500)) << "the curve's middle";
  EXPECT_TRUE(Inside(b.get(), 0, 0));
  EXPECT_TRUE(Inside(b.get(), 100000, 0));
  EXPECT_FALSE(Inside(b.get(), 50000, 35000));
  EXPECT_FALSE(Inside(b.get(), 50000, 40000));

  // Without a width there is no outline, and nothing stale is left.
  b->count = 7;
  EXPECT_EQ(AddMpafThickBezier(b.get(), cp, 0, -1), b.get());
  EXPECT_TRUE(b->IsEnd());
}

TEST(MpafShapes, OutlinesInBuffersSizedToFit)
{
  // The arc outline in its own buffer equals the one written into reserved
  // room, up to the largest outline there is: separate pieces at the finest
  // precision, nearly a full turn, with caps.
  struct Case
  {
    const char* what;
    double r, t, u, sweep;
    bool separatePieces, roundCaps;
    int outerClass;
  };
  const Case cases[] = {
      {"quarter arc", 100000, 5000, 0, kPi / 2, false, true, -1},
      {"separate pieces with caps", 100000, 5000, 0, kPi / 2, true, true, -1},
      {"largest outline", 64000000, 1000, 0, 2 * kPi - 1e-3, true, true, -1},
      {"wedge", 1000, 2000, 0, 1.0, false, true, -1},
  };
  for (const Case& c : cases)
  {
    tBuffer room = NewBuffer(MPAF_ARC_ROOM_WORDS);
    tMpafPolygon* end = room->AddArc(0, 0, c.r, c.t, c.u, 0.3, c.sweep, c.separatePieces, c.roundCaps, c.outerClass,
                                     c.outerClass);
    tBuffer own(NewMpafArcOutline(0, 0, c.r, c.t, c.u, 0.3, c.sweep, c.separatePieces, c.roundCaps, c.outerClass,
                                  c.outerClass));
    ASSERT_NE(own, nullptr) << c.what;
    ASSERT_EQ(own->ByteSize(), room->ByteSize()) << c.what;
    EXPECT_EQ(std::memcmp(own.get(), room.get(), room->ByteSize() - 8), 0) << c.what;
    EXPECT_LE(end - room.get() + 1, MPAF_ARC_ROOM_WORDS - 2) << c.what << ": within the reserved room";
  }

  // A contour with reflex corners needs nearly a full turn of arc points at
  // each of them: its offset gets a buffer of that size.
  tBuffer comb = NewBuffer(64);
  comb->count = 0;
  for (int i = 0; i < 10; ++i)
  {
    comb->AddPoint(i * 20000, 0);
    comb->AddPoint(i * 20000 + 10000, 100000);
  }
  comb->AddPoint(200000, 0);
  comb->AddPoint(200000, -50000);
  comb->AddPoint(0, -50000);
  comb->CloseContour(-1);
  ASSERT_LT(SignedArea2(comb.get()), 0) << "clockwise";
  tBuffer large = NewBuffer(20000);
  AddMpafRoundedOffset(comb.get(), large.get(), 3200000);
  tBuffer fitted(NewMpafRoundedOffset(comb.get(), 3200000));
  ASSERT_NE(fitted, nullptr);
  ASSERT_EQ(fitted->ByteSize(), large->ByteSize());
  EXPECT_EQ(std::memcmp(fitted.get(), large.get(), large->ByteSize() - 8), 0);
  EXPECT_GT(fitted->count, 2000) << "far more than a circle's worth of points";
}

TEST(MpafShapes, EllipseArcInItsOwnBufferWalksEveryTurn)
{
  const double turn = 2 * kPi;
  const struct
  {
    const char* what;
    double sweep;
    double drawn;  // the sweep the polyline covers
  } cases[] = {
      {"quarter", turn / 4, turn / 4},
      {"two and a half turns", 2.5 * turn, 2.5 * turn},
      {"a hundred turns", 100 * turn, 100 * turn},
      {"beyond a hundred turns: one turn and the rest", 1000.25 * turn, 1.25 * turn},
      {"infinite: one turn", INFINITY, turn},
      {"not a number: nothing", NAN, 0},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    const double drawn = DrawnArcSweep(c.sweep);
    EXPECT_NEAR(drawn, c.drawn, 1e-6 * turn);
    tBuffer line(NewMpafEllipseArc(0, 0, 100000, 50000, 0.25, c.sweep, -1));
    ASSERT_NE(line, nullptr);
    const int n = std::max(1, CircleSegmentCount(100000, -1, &drawn));
    EXPECT_EQ(line->count, n + 1);
    EXPECT_TRUE(line->Next()->IsEnd());
    // It ends where the drawn sweep ends.
    const tMpafPoint& last = line->Point(line->count - 1);
    EXPECT_NEAR(last.x, 100000 * std::cos(0.25 + c.drawn), 1.0);
    EXPECT_NEAR(last.y, 50000 * std::sin(0.25 + c.drawn), 1.0);
  }
}
