// Polygon buffer queries (area, orientation, containment, distances,
// overlap), the convex decomposition checked by geometry, the growable
// crossing array, scan-line crossings and the hatch and outline lines.
#include "polygonqueries.h"
#include "support/polygonbuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

extern "C" {
int talvo_test_app_kind = 0;
}

namespace
{
using tBuffer = TalvoTest::tPolygonBuffer;

struct tContour
{
  std::vector<tMpafPoint> points; // without the closing repetition
  int flags = tMpafPolygon::FLAG_OUTER;
};

// A buffer of closed contours written entry by entry (collinear points
// stay).
tBuffer Buffer(const std::vector<tContour>& contours)
{
  int words = 1;
  for (const auto& c : contours)
    words += int(c.points.size()) + 2;
  tBuffer buffer(NewMpafPolygon(words, 1));
  tMpafPolygon* at = buffer.get();
  for (const auto& c : contours)
  {
    for (size_t i = 0; i < c.points.size(); ++i)
      at->Point(int(i)) = c.points[i];
    at->flags = c.flags;
    at = at->CloseContour(int(c.points.size()));
  }
  return buffer;
}

tBuffer Buffer(const std::vector<tMpafPoint>& points)
{
  return Buffer(std::vector<tContour>{{points, tMpafPolygon::FLAG_OUTER}});
}

std::vector<tMpafPoint> Square(int x0, int y0, int x1, int y1)
{
  // Clockwise with y upwards.
  return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

std::vector<tMpafPoint> Reversed(std::vector<tMpafPoint> points)
{
  std::reverse(points.begin(), points.end());
  return points;
}

std::vector<tMpafPoint> Rotated(std::vector<tMpafPoint> points, size_t by)
{
  std::rotate(points.begin(), points.begin() + by, points.end());
  return points;
}

tBuffer ThickLine(int x1, int y1, int x2, int y2, int width)
{
  tBuffer buffer(NewMpafPolygon(3, 1));
  buffer->flags = tMpafPolygon::FLAG_OUTER;
  buffer->SetThickLine(x1, y1, x2, y2, width);
  return buffer;
}

std::vector<char> Bytes(const tMpafPolygon& buffer)
{
  const char* p = reinterpret_cast<const char*>(&buffer);
  return std::vector<char>(p, p + buffer.ByteSize());
}

// Shapes, clockwise.
const std::vector<tMpafPoint> kL = {{0, 0}, {0, 200}, {100, 200}, {100, 100}, {200, 100}, {200, 0}};
const std::vector<tMpafPoint> kU = {{0, 0}, {0, 300}, {100, 300}, {100, 100}, {200, 100},
                                    {200, 300}, {300, 300}, {300, 0}};

// The reference even-odd test in doubles, for points off the outline.
bool ReferenceInside(const std::vector<tMpafPoint>& poly, double px, double py)
{
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
  {
    const double xi = poly[i].x, yi = poly[i].y, xj = poly[j].x, yj = poly[j].y;
    if ((yi > py) != (yj > py) && px < xi + (py - yi) * (xj - xi) / (yj - yi))
      in = !in;
  }
  return in;
}

bool OnOutline(const std::vector<tMpafPoint>& poly, const tMpafPoint& p)
{
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
  {
    const tMpafPoint& a = poly[j];
    const tMpafPoint& b = poly[i];
    const long long cross = (long long)(b.x - a.x) * (p.y - a.y) - (long long)(b.y - a.y) * (p.x - a.x);
    if (cross == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
        p.y <= std::max(a.y, b.y))
      return true;
  }
  return false;
}

// True when an edge passes within one unit below or above the point: the
// integer crossing heights may put it on the outline there.
bool NearOutline(const std::vector<tMpafPoint>& poly, const tMpafPoint& p)
{
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
  {
    const tMpafPoint& a = poly[j];
    const tMpafPoint& b = poly[i];
    if (a.x == b.x || p.x < std::min(a.x, b.x) || p.x > std::max(a.x, b.x))
      continue;
    const double y = a.y + double(b.y - a.y) * (p.x - a.x) / (b.x - a.x);
    if (std::fabs(y - p.y) <= 1)
      return true;
  }
  return false;
}

std::vector<tMpafPoint> ContourPoints(const tMpafPolygon& c)
{
  std::vector<tMpafPoint> points;
  for (int i = 0; i + 1 < c.count; ++i)
    points.push_back(c.Point(i));
  return points;
}

std::vector<std::vector<tMpafPoint>> Contours(const tMpafPolygon& buffer)
{
  std::vector<std::vector<tMpafPoint>> result;
  for (const tMpafPolygon* c = &buffer; !c->IsEnd(); c = c->Next())
    result.push_back(ContourPoints(*c));
  return result;
}
} // namespace

// ---------------------------------------------------------------------------
// Area and orientation
// ---------------------------------------------------------------------------

TEST(PolygonArea, HolesAddToTheAreaOfAllContours)
{
  const tBuffer b = Buffer({{Square(0, 0, 100, 100), 1}, {Reversed(Square(25, 25, 75, 75)), 0}});
  EXPECT_DOUBLE_EQ(b->Area(true), 12500);
  EXPECT_DOUBLE_EQ(b->Area(false), 10000);
}

TEST(PolygonArea, ConcaveOutlinesInEitherDirection)
{
  EXPECT_DOUBLE_EQ(Buffer(kL)->Area(false), 30000);
  EXPECT_DOUBLE_EQ(Buffer(Reversed(kL))->Area(false), 30000);
  EXPECT_DOUBLE_EQ(Buffer(kU)->Area(false), 70000);
}

TEST(PolygonArea, CompactContoursCountByTheirShape)
{
  tBuffer circle(NewMpafPolygon(2, 1));
  circle->SetCircle(100, 200, 20);
  EXPECT_NEAR(circle->Area(true), 3.14159265358979 * 100, 1e-9);
  EXPECT_NEAR(ThickLine(0, 0, 100, 0, 20)->Area(true), 2000 + 3.14159265358979 * 100, 1e-9);
}

TEST(PolygonOrientation, ClockwiseWhateverTheFirstEntry)
{
  const std::vector<std::vector<tMpafPoint>> shapes = {Square(0, 0, 100, 100), kL, kU};
  for (const auto& shape : shapes)
    for (size_t start = 0; start < shape.size(); ++start)
    {
      EXPECT_TRUE(Buffer(Rotated(shape, start))->HasNegativeOrientation()) << start;
      EXPECT_FALSE(Buffer(Reversed(Rotated(shape, start)))->HasNegativeOrientation()) << start;
    }
}

TEST(PolygonOrientation, CollinearLeftmostCornerFallsBackToTurningAngles)
{
  // The first leftmost entry lies in the middle of the left edge.
  const std::vector<tMpafPoint> square = {{0, 50}, {0, 100}, {100, 100}, {100, 0}, {0, 0}};
  EXPECT_TRUE(Buffer(square)->HasNegativeOrientation());
  EXPECT_FALSE(Buffer(Reversed(square))->HasNegativeOrientation());
}

TEST(PolygonOrientation, TinyContoursAreNotNegative)
{
  tBuffer b(NewMpafPolygon(2, 1));
  b->count = 1;
  b->Point(0) = {5, 5};
  b->Terminate();
  EXPECT_FALSE(b->HasNegativeOrientation());
}

// ---------------------------------------------------------------------------
// Containment
// ---------------------------------------------------------------------------

TEST(PolygonContains, PointsOfASquare)
{
  const tBuffer b = Buffer(Square(0, 0, 100, 100));
  struct tCase
  {
    tMpafPoint p;
    int expected; // 1 inside, 0 outside, -1 the boundary result
  };
  const tCase cases[] = {
      {{50, 50}, 1},   {{0, 50}, -1},    {{100, 50}, -1}, {{50, 0}, -1},   {{50, 100}, -1},
      {{0, 0}, -1},    {{100, 100}, -1}, {{0, 150}, 0},   {{0, -10}, 0},   {{100, 101}, 0},
      {{150, 50}, 0},  {{-1, 50}, 0},    {{50, 101}, 0},  {{50, -1}, 0},   {{1, 1}, 1},
  };
  for (const tCase& c : cases)
    for (bool boundary : {false, true})
    {
      const bool expected = c.expected < 0 ? boundary : c.expected == 1;
      EXPECT_EQ(b->ContainsPoint(c.p, tMpafPolygon::FIRST_CONTOUR, boundary), expected)
          << c.p.x << "," << c.p.y << " boundary " << boundary;
    }
}

TEST(PolygonContains, AgreesWithAReferenceOffTheOutline)
{
  const std::vector<std::vector<tMpafPoint>> shapes = {
      kU, Reversed(kL), {{0, 0}, {40, 170}, {90, 60}, {130, 200}, {210, 10}, {120, 90}}};
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(-20, 320);
  for (const auto& shape : shapes)
  {
    const tBuffer b = Buffer(shape);
    for (int n = 0; n < 3000; ++n)
    {
      const tMpafPoint p{coordinate(random), coordinate(random)};
      if (OnOutline(shape, p))
      {
        EXPECT_TRUE(b->ContainsPoint(p, tMpafPolygon::FIRST_CONTOUR, true));
        EXPECT_FALSE(b->ContainsPoint(p, tMpafPolygon::FIRST_CONTOUR, false));
      }
      else if (!NearOutline(shape, p))
      {
        EXPECT_EQ(b->ContainsPoint(p, tMpafPolygon::FIRST_CONTOUR, false), ReferenceInside(shape, p.x, p.y))
            << p.x << "," << p.y;
      }
    }
  }
}

TEST(PolygonContains, SelectionModes)
{
  const tBuffer b = Buffer({{Square(0, 0, 100, 100), 1},
                            {Reversed(Square(25, 25, 75, 75)), 0},
                            {Square(200, 200, 300, 300), 1}});
  struct tCase
  {
    tMpafPoint p;
    bool first, firstPolygon, all;
  };
  const tCase cases[] = {
      {{50, 50}, true, false, false},
      {{10, 10}, true, true, true},
      {{250, 250}, false, false, true},
      {{150, 150}, false, false, false},
  };
  for (const tCase& c : cases)
  {
    EXPECT_EQ(b->ContainsPoint(c.p, tMpafPolygon::FIRST_CONTOUR, false), c.first);
    EXPECT_EQ(b->ContainsPoint(c.p, tMpafPolygon::FIRST_POLYGON, false), c.firstPolygon);
    EXPECT_EQ(b->ContainsPoint(c.p, tMpafPolygon::ALL_CONTOURS, false), c.all);
  }
}

TEST(PolygonContains, AllPointsOfAContour)
{
  const tBuffer square = Buffer(Square(0, 0, 100, 100));
  EXPECT_TRUE(square->ContainsAllPoints(*Buffer(Square(10, 10, 90, 90)), false));
  EXPECT_FALSE(square->ContainsAllPoints(*Buffer(Square(10, 10, 110, 90)), true));
  // Touching the boundary counts only when asked.
  EXPECT_TRUE(square->ContainsAllPoints(*Buffer(Square(0, 10, 90, 90)), true));
  EXPECT_FALSE(square->ContainsAllPoints(*Buffer(Square(0, 10, 90, 90)), false));
}

TEST(PolygonContains, OtherBufferByItsFirstContour)
{
  const tBuffer square = Buffer(Square(0, 0, 100, 100));
  EXPECT_TRUE(square->Contains(*Buffer(Square(0, 10, 90, 90)), true));
  EXPECT_FALSE(square->Contains(*Buffer(Square(0, 10, 90, 90)), false));
  EXPECT_FALSE(square->Contains(*Buffer(Square(50, 50, 150, 90)), true));
  EXPECT_FALSE(Buffer(Square(10, 10, 90, 90))->Contains(*square, true));
}

// ---------------------------------------------------------------------------
// Distances
// ---------------------------------------------------------------------------

TEST(PolygonDistance, FromPoints)
{
  const tBuffer b = Buffer(Square(0, 0, 100, 100));
  struct tCase
  {
    tMpafPoint p;
    int32_t facing, whole;
  };
  const tCase cases[] = {
      {{50, 50}, -1, -1},  // inside: no edge faces it
      {{50, 100}, 0, -1},  // on an edge
      {{150, 50}, 50, 50}, // beside an edge
      {{-10, 50}, 10, 10},
      {{130, 140}, 50, 50}, // nearest at a corner
      {{50, -7}, 7, 7},
  };
  for (const tCase& c : cases)
  {
    EXPECT_EQ(b->DistanceToPoint(c.p, false), c.facing) << c.p.x << "," << c.p.y;
    EXPECT_EQ(b->DistanceToPoint(c.p, true), c.whole) << c.p.x << "," << c.p.y;
  }
}

TEST(PolygonDistance, DistanceBeyondTheInt32RangeNeverWins)
{
  const int far = -2000000000;
  const tBuffer lone = Buffer(Square(far, far, far + 10, far + 10));
  const tMpafPoint p{2000000000, 2000000000};
  EXPECT_EQ(lone->DistanceToPoint(p, true), 2147483647);
  EXPECT_EQ(lone->DistanceToPoint(p, false), 2147483647);

  // A far contour of the first polygon must not beat a near one.
  const tBuffer mixed = Buffer({{Square(far, far, far + 10, far + 10), 1},
                                {Square(1999999000, 1999999000, 1999999990, 1999999990), 0}});
  EXPECT_EQ(mixed->DistanceToPoint(p, true), int32_t(std::hypot(10.0, 10.0)));

  const tBuffer nearSquare = Buffer(Square(1999999900, 1999999900, 1999999950, 1999999950));
  EXPECT_EQ(lone->DistanceToPolygon(*nearSquare, false), 2147483647);
  EXPECT_EQ(mixed->DistanceToPolygon(*nearSquare, true), 40);
  EXPECT_EQ(nearSquare->DistanceToPolygon(*mixed, true), 40);
}

TEST(PolygonDistance, BetweenBuffers)
{
  const tBuffer a = Buffer(Square(0, 0, 100, 100));
  EXPECT_EQ(a->DistanceToPolygon(*Buffer(Square(110, 0, 200, 100)), false), 10);
  EXPECT_EQ(a->DistanceToPolygon(*Buffer(Square(100, 0, 200, 100)), false), 0);
  EXPECT_EQ(a->DistanceToPolygon(*Buffer(Square(130, 140, 200, 200)), false), 50);
  // One inside the other.
  EXPECT_EQ(a->DistanceToPolygon(*Buffer(Square(10, 10, 20, 20)), false), 0);
  // A thick line counts by its centre line, its width not subtracted.
  EXPECT_EQ(a->DistanceToPolygon(*ThickLine(0, 200, 100, 200, 20), false), 100);
  EXPECT_EQ(ThickLine(0, 200, 100, 200, 20)->DistanceToPolygon(*a, false), 100);
  // The nearest point of an edge lies inside the edge, not at its ends.
  EXPECT_EQ(a->DistanceToPolygon(*Buffer({{150, 40}, {150, 60}, {180, 50}}), false), 50);
}

// ---------------------------------------------------------------------------
// Segments and overlap
// ---------------------------------------------------------------------------

TEST(PolygonSegment, TouchesASquare)
{
  const tBuffer b = Buffer(Square(0, 0, 100, 100));
  struct tCase
  {
    tMpafPoint a, e;
    bool expected;
  };
  const tCase cases[] = {
      {{-50, 50}, {150, 50}, true},   // crosses
      {{-50, -50}, {-10, 150}, false}, // beside
      {{10, 10}, {20, 20}, true},     // inside
      {{100, 100}, {150, 150}, true}, // touches a corner
      {{-50, 0}, {50, 0}, true},      // along the bottom edge
      {{150, 0}, {200, 0}, false},    // on its line, beyond it
      {{100, 120}, {100, 200}, false}, // on a side's line, above it
      {{50, 200}, {50, 200}, false},  // a point above the square
      {{50, 100}, {50, 100}, true},   // a point on an edge
      {{50, 50}, {50, 50}, true},     // a point inside
  };
  for (const tCase& c : cases)
    EXPECT_EQ(b->SegmentTouches(c.a, c.e, tMpafPolygon::FIRST_CONTOUR), c.expected)
        << c.a.x << "," << c.a.y << " " << c.e.x << "," << c.e.y;
}

TEST(PolygonOverlap, Cases)
{
  const tBuffer square = Buffer(Square(0, 0, 100, 100));
  struct tCase
  {
    const char* name;
    tBuffer other;
    bool expected;
  };
  std::vector<tCase> cases;
  cases.push_back({"touching along an edge", Buffer(Square(100, 0, 200, 100)), true});
  cases.push_back({"ten apart", Buffer(Square(110, 0, 200, 100)), false});
  cases.push_back({"inside", Buffer(Square(10, 10, 20, 20)), true});
  cases.push_back({"around", Buffer(Square(-10, -10, 120, 120)), true});
  cases.push_back({"crossing", Buffer(Square(50, 50, 150, 150)), true});
  cases.push_back({"thick line across a corner", ThickLine(90, 110, 110, 90, 5), true});
  cases.push_back({"thick line far", ThickLine(300, 300, 400, 300, 5), false});
  cases.push_back({"apart diagonally", Buffer(Square(150, 150, 190, 190)), false});
  for (const tCase& c : cases)
  {
    EXPECT_EQ(square->Overlaps(*c.other, tMpafPolygon::FIRST_CONTOUR), c.expected) << c.name;
    if (!c.other->IsThickLine())
    {
      EXPECT_EQ(c.other->Overlaps(*square, tMpafPolygon::FIRST_CONTOUR), c.expected) << c.name;
    }
  }
  // The L's notch: the bounding boxes overlap, the shapes do not.
  EXPECT_FALSE(Buffer(kL)->Overlaps(*Buffer(Square(150, 150, 190, 190)), tMpafPolygon::FIRST_CONTOUR));
  tBuffer empty(NewMpafPolygon(0, 1));
  EXPECT_FALSE(square->Overlaps(*empty, tMpafPolygon::FIRST_CONTOUR));
  EXPECT_FALSE(empty->Overlaps(*square, tMpafPolygon::FIRST_CONTOUR));
}

// ---------------------------------------------------------------------------
// Convex decomposition
// ---------------------------------------------------------------------------

namespace
{
// Checks the pieces of a decomposition of one contour: each convex, of the
// contour's orientation, inside the contour, their areas adding up to the
// contour's, and sample points inside the contour lying in exactly one piece.
void ExpectValidDecomposition(const std::vector<tMpafPoint>& shape, const tMpafPolygon& pieces)
{
  const tBuffer input = Buffer(shape);
  const bool negative = input->HasNegativeOrientation();
  double area = 0;
  const auto contours = Contours(pieces);
  ASSERT_GE(contours.size(), 2u);
  for (const auto& piece : contours)
  {
    ASSERT_GE(piece.size(), 3u);
    const size_t n = piece.size();
    for (size_t i = 0; i < n; ++i)
      EXPECT_TRUE(TurnAgrees(tMpafPolygon::Orientation(piece[i], piece[(i + 1) % n], piece[(i + 2) % n]), negative))
          << "a piece is not convex";
    const tBuffer b = Buffer(piece);
    EXPECT_EQ(b->HasNegativeOrientation(), negative);
    EXPECT_TRUE(input->ContainsAllPoints(*b, true));
    area += b->Area(false);
  }
  EXPECT_NEAR(area, input->Area(false), 1e-6);
  int xMin, yMin, xMax, yMax;
  ASSERT_TRUE(input->GetBoundingBox(xMin, yMin, xMax, yMax));
  std::mt19937 random(11);
  std::uniform_int_distribution<int> x(xMin, xMax), y(yMin, yMax);
  for (int k = 0; k < 2000; ++k)
  {
    const tMpafPoint p{x(random), y(random)};
    if (!input->ContainsPoint(p, tMpafPolygon::FIRST_CONTOUR, false))
      continue;
    int inPieces = 0;
    bool onPieceBoundary = false;
    for (const auto& piece : contours)
    {
      const tBuffer b = Buffer(piece);
      onPieceBoundary |= b->ContainsPoint(p, tMpafPolygon::FIRST_CONTOUR, true) !=
                         b->ContainsPoint(p, tMpafPolygon::FIRST_CONTOUR, false);
      inPieces += b->ContainsPoint(p, tMpafPolygon::FIRST_CONTOUR, false);
    }
    if (!onPieceBoundary)
    {
      EXPECT_EQ(inPieces, 1) << p.x << "," << p.y;
    }
  }
}
} // namespace

TEST(ConvexDecomposition, ConvexInputNeedsNoSplitting)
{
  EXPECT_EQ(DecomposeMpafPolygon(*Buffer({{0, 0}, {10, 90}, {120, 100}, {100, 5}}), false), nullptr);
  EXPECT_EQ(DecomposeMpafPolygon(*Buffer({{0, 0}, {50, 100}, {100, 0}}), false), nullptr);
  // Collinear vertices on an edge stay inside the one fan.
  EXPECT_EQ(DecomposeMpafPolygon(*Buffer({{0, 0}, {0, 100}, {100, 100}, {100, 50}, {100, 25}, {100, 0}, {50, 0}}),
                                 false),
            nullptr);
}

TEST(ConvexDecomposition, LShapeGivesTwoPiecesOfItsOrientation)
{
  for (const auto& shape : {kL, Reversed(kL)})
  {
    const tBuffer input = Buffer(shape);
    const std::vector<char> before = Bytes(*input);
    tBuffer pieces(DecomposeMpafPolygon(*input, false));
    ASSERT_NE(pieces, nullptr);
    EXPECT_EQ(Contours(*pieces).size(), 2u);
    ExpectValidDecomposition(shape, *pieces);
    EXPECT_EQ(Bytes(*input), before) << "the input changed";
  }
}

TEST(ConvexDecomposition, ConcaveShapes)
{
  std::vector<std::vector<tMpafPoint>> shapes = {kU,
                                                 // A star.
                                                 {{0, 100}, {80, 130}, {100, 200}, {120, 130}, {200, 100},
                                                  {120, 70}, {100, 0}, {80, 70}},
                                                 // A notch whose tip lies on the first ear's edge.
                                                 {{0, 0}, {0, 100}, {100, 100}, {100, 60}, {50, 50}, {100, 40},
                                                  {100, 0}},
                                                 // A comb.
                                                 {}};
  auto& comb = shapes.back();
  comb.push_back({0, 0});
  for (int t = 0; t < 12; ++t)
  {
    comb.push_back({t * 30, 100});
    comb.push_back({t * 30 + 20, 100});
    comb.push_back({t * 30 + 20, 20});
    comb.push_back({t * 30 + 30, 20});
  }
  comb.back() = {12 * 30 - 10, 0};
  for (const auto& shape : shapes)
    for (const auto& oriented : {shape, Reversed(shape)})
    {
      tBuffer pieces(DecomposeMpafPolygon(*Buffer(oriented), false));
      ASSERT_NE(pieces, nullptr);
      ExpectValidDecomposition(oriented, *pieces);
    }
}

TEST(ConvexDecomposition, AllContoursOrTheFirst)
{
  const tBuffer two = Buffer({{Square(0, 0, 100, 100), 1}, {Square(200, 0, 300, 100), 1}});
  EXPECT_EQ(DecomposeMpafPolygon(*two, false), nullptr);
  // Two fans in all: the pieces come back, one per square.
  tBuffer pieces(DecomposeMpafPolygon(*two, true));
  ASSERT_NE(pieces, nullptr);
  const auto contours = Contours(*pieces);
  ASSERT_EQ(contours.size(), 2u);
  EXPECT_DOUBLE_EQ(pieces->Area(true), 20000);
  // A triangle is copied, an L split.
  const tBuffer mixed = Buffer({{{{0, 0}, {50, 100}, {100, 0}}, 1}, {kL, 1}});
  tBuffer mixedPieces(DecomposeMpafPolygon(*mixed, true));
  ASSERT_NE(mixedPieces, nullptr);
  EXPECT_EQ(Contours(*mixedPieces).size(), 3u);
  EXPECT_DOUBLE_EQ(mixedPieces->Area(true), 5000 + 30000);
  EXPECT_EQ(mixedPieces->flags, 0);
}

TEST(ConvexDecomposition, LiveVertexWalk)
{
  // The helpers over the cut-off flags, on a contour being split: after a
  // decomposition every vertex is cut off or one of the last two.
  cMpafConvexSplitter splitter;
  tBuffer pieces(splitter.Split(*Buffer(kL), false));
  ASSERT_NE(pieces, nullptr);
  EXPECT_EQ(splitter.LiveCount(), 2);
  const int a = splitter.NextLive(0);
  ASSERT_GE(a, 0);
  const int b = splitter.NextLive(a);
  EXPECT_NE(a, b);
  EXPECT_EQ(splitter.NextLive(b), a);
  EXPECT_EQ(splitter.PreviousLive(a), b);
}

TEST(ConvexDecomposition, TurnAgreement)
{
  EXPECT_TRUE(TurnAgrees(0, true));
  EXPECT_TRUE(TurnAgrees(0, false));
  EXPECT_TRUE(TurnAgrees(-1, true));
  EXPECT_FALSE(TurnAgrees(-1, false));
  EXPECT_TRUE(TurnAgrees(1, false));
  EXPECT_FALSE(TurnAgrees(1, true));
}

// ---------------------------------------------------------------------------
// GrowIntArray and the crossing sort
// ---------------------------------------------------------------------------

TEST(GrowIntArray, GrowthRule)
{
  GrowIntArray a;
  EXPECT_EQ(a.Capacity(), 0);
  a[5] = 55;
  EXPECT_EQ(a.Capacity(), 6); // first allocation: index + 1
  a[3] = 33;
  EXPECT_EQ(a.Capacity(), 6);
  a[6] = 66;
  EXPECT_EQ(a.Capacity(), 6 + 7 / 8 + 11);
  a[40] = 4040;
  EXPECT_EQ(a.Capacity(), 40 + 41 / 8 + 11);
  EXPECT_EQ(a[5], 55);
  EXPECT_EQ(a[3], 33);
  EXPECT_EQ(a[6], 66);
  EXPECT_EQ(a[40], 4040);

  GrowIntArray b(20);
  EXPECT_EQ(b.Capacity(), 20);
  b[20] = 1; // already allocated: the later rule
  EXPECT_EQ(b.Capacity(), 20 + 21 / 8 + 11);
}

TEST(GrowIntArray, ZeroFillClearsNewEntries)
{
  GrowIntArray a(4);
  a.SetZeroFill(true);
  for (int i = 0; i < 4; ++i)
    a[i] = -1;
  a[10] = 7;
  for (int i = 4; i < a.Capacity(); ++i)
    EXPECT_EQ(a.Data()[i], i == 10 ? 7 : 0) << i;
  EXPECT_EQ(a[0], -1);
}

TEST(SortCrossings, Ascending)
{
  const std::vector<std::vector<int32_t>> cases = {
      {}, {5}, {1, 2, 3}, {3, 2, 1}, {4, -1, 4, 0, -7, 4}, {2147483647, -2147483647 - 1, 0}};
  for (auto values : cases)
  {
    auto expected = values;
    std::sort(expected.begin(), expected.end());
    SortCrossings(values.data(), int(values.size()));
    EXPECT_EQ(values, expected);
  }
  // Only the first n values take part.
  std::vector<int32_t> partial = {3, 1, 2, 0};
  SortCrossings(partial.data(), 3);
  EXPECT_EQ(partial, (std::vector<int32_t>{1, 2, 3, 0}));
}

// ---------------------------------------------------------------------------
// Crossings
// ---------------------------------------------------------------------------

namespace
{
std::vector<int32_t> AtY(cPolygonCalculator& c, int y)
{
  const int n = c.CrossingsAtY(y);
  return std::vector<int32_t>(c.Crossings().Data(), c.Crossings().Data() + n);
}

std::vector<int32_t> AtX(cPolygonCalculator& c, int x)
{
  const int n = c.CrossingsAtX(x);
  return std::vector<int32_t>(c.Crossings().Data(), c.Crossings().Data() + n);
}

using tValues = std::vector<int32_t>;
} // namespace

TEST(PolygonCrossings, SquareEdgesAndVertices)
{
  const tBuffer b = Buffer(Square(0, 0, 100, 100));
  cPolygonCalculator c(b.get(), 0);
  EXPECT_EQ(AtY(c, 0), (tValues{0, 100}));
  EXPECT_EQ(AtY(c, 100), tValues{});
  EXPECT_EQ(AtY(c, 50), (tValues{0, 100}));
  EXPECT_EQ(AtY(c, 101), tValues{});
  EXPECT_EQ(AtX(c, 0), (tValues{0, 100}));
  EXPECT_EQ(AtX(c, 100), tValues{});
  EXPECT_EQ(AtX(c, 30), (tValues{0, 100}));
}

TEST(PolygonCrossings, ApexOnTheScanLine)
{
  // Both edges going down from the apex: no crossing there.
  const tBuffer peak = Buffer({{0, 0}, {50, 100}, {100, 0}});
  cPolygonCalculator up(peak.get(), 0);
  EXPECT_EQ(AtY(up, 100), tValues{});
  EXPECT_EQ(AtY(up, 50), (tValues{25, 75}));
  // Both edges going up from it: the apex counts twice.
  const tBuffer valley = Buffer({{0, 100}, {100, 100}, {50, 0}});
  cPolygonCalculator down(valley.get(), 0);
  EXPECT_EQ(AtY(down, 0), (tValues{50, 50}));
  // Slanted edges truncate.
  EXPECT_EQ(AtY(down, 33), (tValues{34, 67}));
}

TEST(PolygonCrossings, AllContoursSortedAndTheListGrows)
{
  const tBuffer ring = Buffer({{Square(0, 0, 100, 100), 1}, {Reversed(Square(25, 25, 75, 75)), 0}});
  cPolygonCalculator c(ring.get(), 2);
  EXPECT_EQ(AtY(c, 50), (tValues{0, 25, 75, 100}));
  EXPECT_GE(c.Crossings().Capacity(), 4);

  std::vector<tMpafPoint> comb = {{0, 0}};
  for (int t = 0; t < 40; ++t)
  {
    comb.push_back({t * 30, 100});
    comb.push_back({t * 30 + 20, 100});
    comb.push_back({t * 30 + 20, 20});
    comb.push_back({t * 30 + 30, 20});
  }
  comb.back() = {40 * 30 - 10, 0};
  const tBuffer combBuffer = Buffer(comb);
  cPolygonCalculator many(combBuffer.get(), 1);
  const tValues values = AtY(many, 50);
  ASSERT_EQ(values.size(), 80u);
  for (int t = 0; t < 40; ++t)
  {
    EXPECT_EQ(values[size_t(2 * t)], t * 30);
    EXPECT_EQ(values[size_t(2 * t + 1)], t * 30 + 20);
  }
}

// ---------------------------------------------------------------------------
// Hatch and outline
// ---------------------------------------------------------------------------

namespace
{
using tLine = std::tuple<int, int, int, int>;

class cRecordingDrawer : public cPolygonDrawer
{
public:
  explicit cRecordingDrawer(const tMpafPolygon* polygon, int xMin = -2147483647 - 1, int yMin = -2147483647 - 1,
                            int xMax = 2147483647, int yMax = 2147483647)
      : cPolygonDrawer(polygon, 4, xMin, yMin, xMax, yMax)
  {
  }
  void DrawLine(int x1, int y1, int x2, int y2) override { lines.emplace_back(x1, y1, x2, y2); }
  std::vector<tLine> lines;
};

std::vector<int> Rows(const std::vector<tLine>& lines)
{
  std::vector<int> rows;
  for (const auto& l : lines)
    if (std::get<1>(l) == std::get<3>(l))
      rows.push_back(std::get<1>(l));
  return rows;
}

std::vector<int> Columns(const std::vector<tLine>& lines)
{
  std::vector<int> columns;
  for (const auto& l : lines)
    if (std::get<0>(l) == std::get<2>(l) && std::get<1>(l) != std::get<3>(l))
      columns.push_back(std::get<0>(l));
  return columns;
}
} // namespace

TEST(PolygonHatch, GridLinesAcrossASquare)
{
  const tBuffer b = Buffer(Square(0, 0, 100, 100));
  cRecordingDrawer plain(b.get());
  plain.Hatch(0, 10, 0);
  EXPECT_EQ(Rows(plain.lines), (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
  EXPECT_EQ(plain.lines.front(), tLine(0, 0, 100, 0));

  cRecordingDrawer cross(b.get());
  cross.Hatch(1, 10, 0);
  EXPECT_EQ(Rows(cross.lines).size(), 10u);
  EXPECT_EQ(Columns(cross.lines), (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
  EXPECT_EQ(cross.lines.back(), tLine(90, 0, 90, 100));
}

TEST(PolygonHatch, StepOneFillsEveryRowAndNoColumns)
{
  const tBuffer b = Buffer(Square(0, 0, 100, 100));
  cRecordingDrawer d(b.get());
  d.SetHatchOrigin(7, 7);
  d.Hatch(1, 1, 0);
  std::vector<int> expected(100);
  for (int i = 0; i < 100; ++i)
    expected[size_t(i)] = i;
  EXPECT_EQ(Rows(d.lines), expected);
  EXPECT_TRUE(Columns(d.lines).empty());
}

TEST(PolygonHatch, MinimumLengthOriginAndClip)
{
  const tBuffer tenWide = Buffer(Square(0, 0, 10, 100));
  cRecordingDrawer narrow(tenWide.get());
  narrow.Hatch(0, 10, 10);
  EXPECT_TRUE(narrow.lines.empty()) << "a run of exactly the minimum length is not drawn";

  const tBuffer wide = Buffer(Square(0, 0, 11, 100));
  cRecordingDrawer d(wide.get());
  d.Hatch(0, 10, 10);
  EXPECT_EQ(Rows(d.lines).size(), 10u);

  const tBuffer b = Buffer(Square(0, 0, 100, 100));
  cRecordingDrawer shifted(b.get());
  shifted.SetHatchOrigin(5, 5);
  shifted.Hatch(0, 10, 0);
  EXPECT_EQ(Rows(shifted.lines), (std::vector<int>{5, 15, 25, 35, 45, 55, 65, 75, 85, 95}));

  cRecordingDrawer clipped(b.get(), -1000, 25, 1000, 55);
  clipped.Hatch(0, 10, 0);
  EXPECT_EQ(Rows(clipped.lines), (std::vector<int>{30, 40, 50}));

  const tBuffer negative = Buffer(Square(-100, -100, -50, -50));
  cRecordingDrawer below(negative.get());
  below.Hatch(1, 30, 0);
  EXPECT_EQ(Rows(below.lines), (std::vector<int>{-90, -60}));
  EXPECT_EQ(Columns(below.lines), (std::vector<int>{-90, -60}));

  tBuffer empty(NewMpafPolygon(0, 1));
  cRecordingDrawer none(empty.get());
  none.Hatch(1, 10, 0);
  EXPECT_TRUE(none.lines.empty());
}

TEST(PolygonHatch, LinesLieInsideAndTheInputStays)
{
  const tBuffer u = Buffer(kU);
  const std::vector<char> before = Bytes(*u);
  cRecordingDrawer d(u.get());
  d.Hatch(1, 7, 0);
  ASSERT_FALSE(d.lines.empty());
  double length = 0;
  for (const auto& l : d.lines)
  {
    const tMpafPoint mid{(std::get<0>(l) + std::get<2>(l)) / 2, (std::get<1>(l) + std::get<3>(l)) / 2};
    EXPECT_TRUE(u->ContainsPoint(mid, tMpafPolygon::FIRST_CONTOUR, true));
    if (std::get<1>(l) == std::get<3>(l))
      length += std::get<2>(l) - std::get<0>(l);
  }
  // Horizontal lines every 7 units cover the area about once.
  EXPECT_NEAR(length * 7, u->Area(false), 0.05 * u->Area(false));
  EXPECT_EQ(Bytes(*u), before);
}

TEST(PolygonOutline, SelectedContours)
{
  const tBuffer b = Buffer({{Square(0, 0, 100, 100), 1},
                            {Reversed(Square(25, 25, 75, 75)), 0},
                            {Square(200, 0, 300, 100), 1},
                            {Reversed(Square(210, 10, 220, 20)), 0}});
  cRecordingDrawer all(b.get());
  all.DrawOutline();
  EXPECT_EQ(all.lines.size(), 16u);

  cRecordingDrawer hole(b.get());
  hole.SetSelectedContour(-1);
  hole.DrawOutline();
  const std::vector<tLine> firstHole = {
      {75, 25, 75, 75}, {75, 75, 25, 75}, {25, 75, 25, 25}, {25, 25, 75, 25}};
  EXPECT_EQ(hole.lines, firstHole);

  cRecordingDrawer second(b.get());
  second.SetSelectedContour(2);
  second.DrawOutline();
  ASSERT_EQ(second.lines.size(), 4u);
  EXPECT_EQ(second.lines.front(), tLine(200, 0, 200, 100));

  cRecordingDrawer missing(b.get());
  missing.SetSelectedContour(-3);
  missing.DrawOutline();
  EXPECT_TRUE(missing.lines.empty());
}
