// The polygon buffer: building contours point by point, closing, copying,
// walking, transforming, bounding boxes and the diagnostic script dump; the
// polygon set: cutting, hole organisation, marking and output.
#include "polygonengine.h"

#include "circleapprox.h"
#include "primitiv.h"
#include "support/messagerecorder.h"
#include "support/polygonbuffer.h"
#include "support/restore.h"
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <polyclipping/clipper.hpp>

#include <QDir>

#include <cmath>
#include <cstdlib>
#include <random>
#include <cstring>
#include <memory>
#include <vector>

extern "C" {
int talvo_test_app_kind = 1;
}

using namespace TalvoTest;

namespace
{
using tBuffer = TalvoTest::tPolygonBuffer;

tBuffer NewBuffer(int points = 200)
{
  return tBuffer(NewMpafPolygon(points, 1));
}

std::vector<tPoint> Entries(const tMpafPolygon* contour)
{
  std::vector<tPoint> out;
  contour->AppendPointsTo(out);
  return out;
}

// Adds the points through AddPoint, closes with mode -1 and answers the
// next header.
tMpafPolygon* AddClosed(tMpafPolygon* at, const std::vector<tPoint>& points, int flags = 0)
{
  at->count = 0;
  at->flags = flags;
  for (const tPoint& p : points)
    at->AddPoint(p);
  return at->CloseContour(-1);
}

std::vector<const tMpafPolygon*> Contours(const tMpafPolygon* buffer)
{
  std::vector<const tMpafPolygon*> out;
  for (const tMpafPolygon* c = buffer; !c->IsEnd(); c = c->Next())
    out.push_back(c);
  return out;
}

bool operator==(const std::vector<tPoint>& a, const std::vector<tPoint>& b)
{
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i])
      return false;
  return true;
}

std::string Show(const std::vector<tPoint>& points)
{
  std::string s;
  for (const tPoint& p : points)
    s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
  return s;
}
} // namespace

TEST(MpafBuffer, AddPointMergesRunsAndRepeats)
{
  struct Case
  {
    const char* what;
    std::vector<tPoint> added;
    std::vector<tPoint> expected;
  };
  const Case cases[] = {
      {"horizontal run in one direction", {{0, 0}, {10, 0}, {20, 0}, {20, 5}}, {{0, 0}, {20, 0}, {20, 5}}},
      {"run that turns back", {{0, 0}, {10, 0}, {5, 0}}, {{0, 0}, {10, 0}, {5, 0}}},
      {"same point twice", {{3, 4}, {3, 4}}, {{3, 4}}},
      {"vertical run downwards", {{7, 9}, {7, 5}, {7, 1}, {7, -3}}, {{7, 9}, {7, -3}}},
      {"vertical run that turns back", {{7, 0}, {7, 5}, {7, 2}}, {{7, 0}, {7, 5}, {7, 2}}},
      {"diagonal points stay", {{0, 0}, {1, 1}, {2, 2}}, {{0, 0}, {1, 1}, {2, 2}}},
      {"repeat after a run", {{0, 0}, {5, 0}, {9, 0}, {9, 0}}, {{0, 0}, {9, 0}}},
  };
  for (const Case& c : cases)
  {
    tBuffer b = NewBuffer();
    b->count = 0;
    for (const tPoint& p : c.added)
      b->AddPoint(p);
    EXPECT_TRUE(Entries(b.get()) == c.expected) << c.what << ": " << Show(Entries(b.get()));
  }
}

TEST(MpafBuffer, CloseContourModes)
{
  // Two points remain after the repeated last point is dropped.
  {
    tBuffer b = NewBuffer();
    b->count = 0;
    for (tPoint p : {tPoint{0, 0}, tPoint{10, 0}, tPoint{0, 0}})
      b->AddPoint(p);
    tMpafPolygon* next = b->CloseContour(-1);
    EXPECT_EQ(next, b.get()) << "a degenerate contour becomes the end header";
    EXPECT_TRUE(b->IsEnd());
    EXPECT_EQ(b->flags, 0);
  }
  {
    tBuffer b = NewBuffer();
    b->count = 0;
    for (tPoint p : {tPoint{0, 0}, tPoint{10, 0}, tPoint{0, 0}})
      b->AddPoint(p);
    tMpafPolygon* next = b->CloseContour(-2);
    ASSERT_EQ(b->count, 3);
    EXPECT_TRUE(Entries(b.get()) == (std::vector<tPoint>{{0, 0}, {10, 0}, {0, 0}}));
    EXPECT_EQ(next, b->Next());
    EXPECT_TRUE(next->IsEnd());
  }
  {
    // A square closed from its own four corners, and once more with the
    // first corner repeated by the caller: both have count 5.
    for (bool repeatFirst : {false, true})
    {
      tBuffer b = NewBuffer();
      std::vector<tPoint> square{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
      if (repeatFirst)
        square.push_back({0, 0});
      tMpafPolygon* next = AddClosed(b.get(), square);
      ASSERT_EQ(b->count, 5) << repeatFirst;
      EXPECT_EQ(b->Point(4).x, b->Point(0).x);
      EXPECT_EQ(b->Point(4).y, b->Point(0).y);
      EXPECT_TRUE(next->IsEnd());
      EXPECT_EQ(b->ByteSize(), size_t(7 * 8 + 8)) << "header, 5 entries, end header and the spare word";
    }
  }
  {
    // Mode >= 0: the caller wrote the entries directly.
    tBuffer b = NewBuffer();
    b->Point(0) = {1, 1};
    b->Point(1) = {1, 5};
    b->Point(2) = {5, 1};
    b->CloseContour(3);
    EXPECT_EQ(b->count, 4);
    EXPECT_EQ(b->Point(3).x, 1);
    EXPECT_EQ(b->Point(3).y, 1);
  }
}

TEST(MpafBuffer, EmptyBuffer)
{
  tBuffer b = NewBuffer(4);
  int x1 = 1, y1 = 2, x2 = 3, y2 = 4;
  EXPECT_FALSE(b->GetBoundingBox(x1, y1, x2, y2, true));
  EXPECT_EQ(b->ByteSize(), 16u);
  EXPECT_EQ(b->FindMarkedContour(), nullptr);
  tBuffer copy(b->Clone());
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->IsEnd());
}

TEST(MpafBuffer, SpecialContoursAndBoundingBoxes)
{
  {
    tBuffer b = NewBuffer();
    b->flags = 3;
    tMpafPolygon* end = b->SetCircle(100, 200, 50);
    EXPECT_TRUE(end->IsEnd());
    EXPECT_EQ(b->flags, 3) << "flags stay";
    EXPECT_EQ(b->GetKind(), 'c');
    int x1, y1, x2, y2;
    ASSERT_TRUE(b->GetBoundingBox(x1, y1, x2, y2));
    EXPECT_EQ(x1, 75);
    EXPECT_EQ(y1, 175);
    EXPECT_EQ(x2, 125);
    EXPECT_EQ(y2, 225);
  }
  {
    tBuffer b = NewBuffer();
    b->flags = 0;
    b->SetThickLine(0, 0, 100, 40, 21);
    EXPECT_EQ(b->GetKind(), 'l');
    int x1, y1, x2, y2;
    ASSERT_TRUE(b->GetBoundingBox(x1, y1, x2, y2));
    EXPECT_EQ(x1, -10);
    EXPECT_EQ(y1, -10);
    EXPECT_EQ(x2, 110);
    EXPECT_EQ(y2, 50);
  }
  {
    // A plain contour: the box of the first contour, or of all.
    tBuffer b = NewBuffer();
    tMpafPolygon* next = AddClosed(b.get(), {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 1);
    AddClosed(next, {{50, -20}, {60, -20}, {60, -5}}, 1);
    EXPECT_EQ(b->GetKind(), 'p');
    int x1, y1, x2, y2;
    ASSERT_TRUE(b->GetBoundingBox(x1, y1, x2, y2, false));
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(y1, 0);
    EXPECT_EQ(x2, 10);
    EXPECT_EQ(y2, 10);
    ASSERT_TRUE(b->GetBoundingBox(x1, y1, x2, y2, true));
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(y1, -20);
    EXPECT_EQ(x2, 60);
    EXPECT_EQ(y2, 10);
  }
}

TEST(MpafBuffer, CloneAndFindMarkedContour)
{
  tBuffer b = NewBuffer();
  tMpafPolygon* holeOfA = AddClosed(b.get(), {{0, 0}, {0, 100}, {100, 100}, {100, 0}}, 1);
  tMpafPolygon* outerB = AddClosed(holeOfA, {{10, 10}, {20, 10}, {20, 20}, {10, 20}}, 0);
  AddClosed(outerB, {{200, 0}, {200, 50}, {250, 50}}, 1);
  const size_t wholeSize = b->ByteSize();

  EXPECT_EQ(b->FindMarkedContour(), outerB);
  EXPECT_EQ(holeOfA->FindMarkedContour(), outerB);
  EXPECT_EQ(outerB->FindMarkedContour(), nullptr);

  tBuffer first(b->Clone(true));
  const auto firstContours = Contours(first.get());
  ASSERT_EQ(firstContours.size(), 2u) << "outer A and its hole";
  EXPECT_TRUE(Entries(firstContours[0]) == Entries(b.get()));
  EXPECT_TRUE(Entries(firstContours[1]) == Entries(holeOfA));
  EXPECT_EQ(Contours(b.get()).size(), 3u) << "the source is unchanged";

  tBuffer whole(b->Clone(false));
  ASSERT_EQ(whole->ByteSize(), wholeSize);
  EXPECT_EQ(std::memcmp(whole.get(), b.get(), wholeSize - 8), 0);
}

TEST(MpafBuffer, ReverseKeepsTheContourClosed)
{
  tBuffer b = NewBuffer();
  AddClosed(b.get(), {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
  b->Reverse();
  EXPECT_TRUE(Entries(b.get()) == (std::vector<tPoint>{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));
  EXPECT_TRUE(b->Next()->IsEnd());
}

TEST(MpafBuffer, TransformPointsMapsPositionsOnly)
{
  tBuffer b = NewBuffer();
  tMpafPolygon* next = AddClosed(b.get(), {{0, 0}, {0, 10}, {20, 10}});
  next = next->SetCircle(100, 0, 40);
  next->SetThickLine(0, 0, 10, 0, 6);
  // A quarter turn counter-clockwise and a move by (1000, 2000).
  const tTransform t(tRotation(1024), 1000, 2000);
  b->TransformPoints(t);
  const auto contours = Contours(b.get());
  ASSERT_EQ(contours.size(), 3u);
  EXPECT_TRUE(Entries(contours[0]) ==
              (std::vector<tPoint>{{1000, 2000}, {990, 2000}, {990, 2020}, {1000, 2000}}))
      << Show(Entries(contours[0]));
  EXPECT_TRUE(Entries(contours[1]) == (std::vector<tPoint>{{1000, 2100}, {20, 0}})) << "radius kept";
  EXPECT_TRUE(Entries(contours[2]) == (std::vector<tPoint>{{1000, 2000}, {1000, 2010}, {6, 0}})) << "width kept";
}

TEST(MpafBuffer, ScriptDumpReplacesOnceThenAppends)
{
  const QString dir = NewTempDir("dump");
  TalvoTest::tRestoreCurrentDirOnExit before;
  ASSERT_TRUE(QDir::setCurrent(dir));
  ASSERT_TRUE(WriteFile(dir + "/p.scr", "stale content\n"));

  tBuffer b = NewBuffer();
  tMpafPolygon* next = AddClosed(b.get(), {{0, 0}, {320000, 0}, {320000, 640000}});
  AddClosed(next, {{-32, 0}, {-32, 32}, {0, 32}});

  EXPECT_EQ(DumpMpafPolygonScript(b.get(), "first", false), 0);
  const QByteArray expectedFirst = "set wire_bend 2;\ngrid mm;\nwire 0;\nlayer tPlace;\ntext 'first';\nwire\n"
                                   " (0.000000 0.000000)\n (1.000000 0.000000)\n (1.000000 2.000000)\n"
                                   " (0.000000 0.000000)\n;\n";
  EXPECT_EQ(ReadFile(dir + "/p.scr"), expectedFirst);

  EXPECT_EQ(DumpMpafPolygonScript(b.get(), QString(), true), 0);
  const QByteArray text = ReadFile(dir + "/p.scr");
  EXPECT_TRUE(text.startsWith(expectedFirst)) << "the second dump appends";
  const QByteArray second = text.mid(expectedFirst.size());
  EXPECT_FALSE(second.contains("text ")) << "no label line for an empty label";
  EXPECT_EQ(second.count("wire\n"), 2) << "both contours";
  EXPECT_TRUE(second.contains(" (-0.000100 0.000100)\n"));
}

// ---------------------------------------------------------------------------
// The polygon set

namespace
{
// Twice the signed area of a closed contour (negative: clockwise).
double Area2(const tMpafPolygon* c)
{
  double sum = 0;
  for (int i = 0; i + 1 < c->count; ++i)
    sum += double(c->Point(i).x) * c->Point(i + 1).y - double(c->Point(i + 1).x) * c->Point(i).y;
  return sum;
}

// Even-odd containment of a point strictly inside a closed contour.
bool Inside(const tMpafPolygon* c, double x, double y)
{
  bool inside = false;
  for (int i = 0; i + 1 < c->count; ++i)
  {
    const double ax = c->Point(i).x, ay = c->Point(i).y;
    const double bx = c->Point(i + 1).x, by = c->Point(i + 1).y;
    if ((ay > y) != (by > y) && x < ax + (y - ay) * (bx - ax) / (by - ay))
      inside = !inside;
  }
  return inside;
}

tBuffer Rect(int x1, int y1, int x2, int y2)
{
  tBuffer b = NewBuffer(8);
  b->AddRectangle(x1, y1, x2, y2);
  return b;
}

// A buffer of several rectangles, each its own contour.
tBuffer Rects(const std::vector<std::vector<int>>& rects)
{
  tBuffer b = NewBuffer(int(rects.size()) * 6 + 2);
  tMpafPolygon* at = b.get();
  for (const auto& r : rects)
    at = at->AddRectangle(r[0], r[1], r[2], r[3]);
  return b;
}

tBuffer Closed(const std::vector<tPoint>& points)
{
  tBuffer b = NewBuffer(int(points.size()) + 4);
  AddClosed(b.get(), points);
  return b;
}

tBuffer Output(tMpafPolygonSet& set, bool keepUnmarked = true, int grid = 0, int gx = 0, int gy = 0)
{
  return tBuffer(set.ToMpafPolygon(keepUnmarked, grid, gx, gy));
}

// Checks what every output holds: outer contours clockwise with flag bit 0,
// holes counter-clockwise after their outer contour and inside it. Answers
// the covered area.
double CheckedArea(const tMpafPolygon* buffer, const std::string& what)
{
  double area = 0;
  const tMpafPolygon* outer = nullptr;
  for (const tMpafPolygon* c = buffer; !c->IsEnd(); c = c->Next())
  {
    EXPECT_GE(c->count, 4) << what;
    EXPECT_EQ(c->Point(0).x, c->Point(c->count - 1).x) << what;
    EXPECT_EQ(c->Point(0).y, c->Point(c->count - 1).y) << what;
    const double a2 = Area2(c);
    if (c->flags & tMpafPolygon::FLAG_OUTER)
    {
      EXPECT_LT(a2, 0) << what << ": outer contours run clockwise";
      outer = c;
    }
    else
    {
      EXPECT_GT(a2, 0) << what << ": holes run counter-clockwise";
      EXPECT_NE(outer, nullptr) << what << ": a hole follows its outer contour";
      if (outer)
      {
        // A point just inside the hole next to its first corner lies in the
        // outer contour.
        const double cx = c->Point(0).x + (c->Point(1).x - c->Point(0).x) * 0.5;
        const double cy = c->Point(0).y + (c->Point(1).y - c->Point(0).y) * 0.5;
        EXPECT_TRUE(Inside(outer, cx, cy) || Inside(outer, c->Point(0).x, c->Point(0).y)) << what;
      }
    }
    area -= a2 / 2;
  }
  return area;
}

std::vector<const tMpafPolygon*> ContourList(const tMpafPolygon* b)
{
  return Contours(b);
}

// Area of the subject minus the cutters, computed by the clipping library.
double ReferenceArea(const tMpafPolygon* subject, const tMpafPolygon* cutters)
{
  using namespace ClipperLib;
  auto paths = [](const tMpafPolygon* b) {
    Paths out;
    for (const tMpafPolygon* c = b; !c->IsEnd(); c = c->Next())
    {
      Path path;
      for (int i = 0; i + 1 < c->count; ++i)
        path.push_back(IntPoint(c->Point(i).x, c->Point(i).y));
      out.push_back(path);
    }
    return out;
  };
  Clipper clipper;
  clipper.AddPaths(paths(subject), ptSubject, true);
  clipper.AddPaths(paths(cutters), ptClip, true);
  Paths result;
  clipper.Execute(ctDifference, result, pftNonZero, pftNonZero);
  double area = 0;
  for (const Path& p : result)
    area += Area(p);
  return std::fabs(area);
}
} // namespace

TEST(MpafRing, ContainmentAndOrientation)
{
  tBuffer square = Rect(0, 0, 100, 100);
  tMpafContour* forward = BuildMpafContours(square.get(), false);
  tMpafContour* backward = BuildMpafContours(square.get(), true);
  ASSERT_NE(forward, nullptr);
  EXPECT_EQ(forward->next, nullptr);
  EXPECT_EQ(forward->VertexCount(), 4) << "the closing entry is left out";
  EXPECT_TRUE(MpafRingIsNegative(forward->ring)) << "shapes are written clockwise";
  EXPECT_FALSE(MpafRingIsNegative(backward->ring));

  struct Case
  {
    double x, y;
    int expected; // 0 outside, 1 inside, 2 boundary
  };
  const Case cases[] = {
      {50, 50, 1}, {150, 50, 0}, {-1, 50, 0}, {50, -1, 0}, {50, 101, 0}, {0, 50, 2},
      {100, 50, 2}, {50, 0, 2}, {50, 100, 2}, {0, 0, 2}, {100, 100, 2}, {0, 150, 0}, {100, -5, 0},
  };
  for (const Case& c : cases)
  {
    for (const tMpafContour* r : {forward, backward})
    {
      EXPECT_EQ(MpafRingContainsPoint(r->ring, c.x, c.y, false), c.expected == 1) << c.x << "," << c.y;
      EXPECT_EQ(MpafRingContainsPoint(r->ring, c.x, c.y, true), c.expected != 0) << c.x << "," << c.y;
    }
  }
  forward->UpdateBounds();
  EXPECT_EQ(forward->xMin, 0);
  EXPECT_EQ(forward->yMax, 100);
  FreeMpafContour(forward);
  FreeMpafContour(backward);

  // Records come out in reverse order of the contours.
  tBuffer two = Rects({{0, 0, 10, 10}, {20, 0, 30, 10}});
  tMpafContour* list = BuildMpafContours(two.get(), false);
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->next, nullptr);
  EXPECT_EQ(list->ring->x, 30);
  EXPECT_EQ(list->next->ring->x, 10);
  while (list)
    list = FreeMpafContour(list);
}

TEST(MpafRing, CrossingsAndSelfIntersection)
{
  tMpafVertex p1{nullptr, nullptr, 0, -10}, p2{nullptr, nullptr, 0, 10};
  tMpafVertex v{nullptr, nullptr, -5, 0}, n{nullptr, nullptr, 5, 0};
  std::unique_ptr<tMpafVertex> x(IntersectMpafEdges(p1, p2, v, n));
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->x, 0);
  EXPECT_EQ(x->y, 0) << "a horizontal cutter edge keeps its y exactly";
  EXPECT_EQ(x->cotangent, 0) << "a right angle";
  tMpafVertex far1{nullptr, nullptr, 20, -10}, far2{nullptr, nullptr, 20, 10};
  EXPECT_EQ(IntersectMpafEdges(far1, far2, v, n), nullptr) << "beyond the cutter edge";
  EXPECT_EQ(IntersectMpafEdges(v, n, v, n), nullptr) << "parallel";

  // Crossings are linked in along the edge direction.
  tMpafVertex a{nullptr, nullptr, 0, 0}, b{nullptr, nullptr, 100, 0};
  a.next = &b;
  b.next = &a;
  tMpafVertex c1{nullptr, nullptr, 70, 0}, c2{nullptr, nullptr, 30, 0}, c3{nullptr, nullptr, 50, 0};
  InsertCrossingVertex(&c1, &a, &b);
  InsertCrossingVertex(&c2, &a, &b);
  InsertCrossingVertex(&c3, &a, &b);
  EXPECT_EQ(a.next, &c2);
  EXPECT_EQ(c2.next, &c3);
  EXPECT_EQ(c3.next, &c1);
  EXPECT_EQ(c1.next, &b);

  tBuffer bowTie = Closed({{0, 0}, {1000, 1000}, {1000, 0}, {0, 1000}});
  tMpafContour* r = BuildMpafContours(bowTie.get(), false);
  tPoint e1, e2;
  EXPECT_TRUE(MpafRingSelfIntersects(r->ring, e1, e2));
  FreeMpafContour(r);
  tBuffer square = Rect(0, 0, 10, 10);
  r = BuildMpafContours(square.get(), false);
  EXPECT_FALSE(MpafRingSelfIntersects(r->ring, e1, e2));
  FreeMpafContour(r);
}

TEST(MpafPolygonSet, CutsTableOfSmallCases)
{
  struct Case
  {
    const char* what;
    std::vector<std::vector<int>> cutters;
    double area;
    int outers;
    int holes;
  };
  const Case cases[] = {
      {"square out of the middle becomes a hole", {{400, 400, 600, 600}}, 1e6 - 40000, 1, 1},
      {"square over one side leaves a notch", {{400, 800, 600, 1200}}, 1e6 - 40000, 1, 0},
      {"band across splits the subject", {{400, -100, 600, 1100}}, 1e6 - 200000, 2, 0},
      {"cover leaves nothing", {{-100, -100, 1100, 1100}}, 0, 0, 0},
      {"cutter outside changes nothing", {{2000, 2000, 2100, 2100}}, 1e6, 1, 0},
      {"cutter touching along an edge changes nothing", {{1000, 400, 1200, 600}}, 1e6, 1, 0},
      {"corner cut", {{900, 900, 1100, 1100}}, 1e6 - 10000, 1, 0},
      {"cutter sharing the subject's side", {{0, 400, 200, 600}}, 1e6 - 40000, 1, 0},
      {"two holes", {{100, 100, 200, 200}, {700, 700, 800, 900}}, 1e6 - 10000 - 20000, 1, 2},
      {"hole then a cutter over it and the side", {{400, 400, 600, 600}, {500, 450, 1100, 550}},
       1e6 - 40000 - 400 * 100, 1, 0},
      {"overlapping holes merge", {{300, 300, 500, 500}, {450, 450, 700, 700}}, 1e6 - 40000 - 62500 + 2500, 1, 1},
      {"four quarters cut away bit by bit",
       {{-10, -10, 500, 500}, {500, -10, 1010, 500}, {-10, 500, 500, 1010}, {500, 500, 1010, 1010}}, 0, 0, 0},
      {"cross of two bands leaves four pieces", {{450, -10, 550, 1010}, {-10, 450, 1010, 550}},
       4 * 450.0 * 450, 4, 0},
  };
  for (const Case& c : cases)
  {
    tBuffer subject = Rect(0, 0, 1000, 1000);
    tBuffer cutters = Rects(c.cutters);
    tMpafPolygonSet set(subject.get(), true, false);
    set.Cut(cutters.get());
    tBuffer out = Output(set);
    EXPECT_EQ(set.InternalError(), 0) << c.what;
    EXPECT_NEAR(CheckedArea(out.get(), c.what), c.area, 1) << c.what;
    EXPECT_NEAR(c.area, ReferenceArea(subject.get(), cutters.get()), 1) << c.what << ": the table itself";
    int outers = 0, holes = 0;
    for (const tMpafPolygon* k : ContourList(out.get()))
    {
      if (k->flags & tMpafPolygon::FLAG_OUTER)
      {
        ++outers;
        EXPECT_EQ(k->flags, 3) << c.what << ": outside organised mode every outer contour counts as connected";
      }
      else
      {
        ++holes;
        EXPECT_EQ(k->flags, 0) << c.what;
      }
    }
    EXPECT_EQ(outers, c.outers) << c.what;
    EXPECT_EQ(holes, c.holes) << c.what;
  }
}

TEST(MpafPolygonSet, NotchFollowsTheCutter)
{
  tBuffer subject = Rect(0, 0, 1000, 1000);
  tBuffer cutter = Rect(400, 800, 600, 1200);
  tMpafPolygonSet set(subject.get(), true, false);
  set.Cut(cutter.get());
  tBuffer out = Output(set);
  const auto contours = ContourList(out.get());
  ASSERT_EQ(contours.size(), 1u);
  const std::vector<tPoint> points = Entries(contours[0]);
  for (const tPoint corner : {tPoint{400, 800}, tPoint{600, 800}, tPoint{400, 1000}, tPoint{600, 1000}})
    EXPECT_NE(std::find(points.begin(), points.end(), corner), points.end()) << corner.x << "," << corner.y;
  EXPECT_FALSE(Inside(contours[0], 500, 900)) << "the notch";
  EXPECT_TRUE(Inside(contours[0], 500, 700));
  EXPECT_TRUE(Inside(contours[0], 300, 900));
}

TEST(MpafPolygonSet, SubjectVertexOnACutterEdge)
{
  // The roof's ridge point lies on the cutter's lower edge; the cutter only
  // touches the subject there.
  tBuffer house = Closed({{0, 0}, {0, 800}, {500, 1000}, {1000, 800}, {1000, 0}});
  const double area = -Area2(house.get()) / 2;
  tBuffer touching = Rect(400, 1000, 600, 1200);
  tMpafPolygonSet set(house.get(), true, false);
  set.Cut(touching.get());
  tBuffer out = Output(set);
  EXPECT_NEAR(CheckedArea(out.get(), "touching"), area, 1);
  ASSERT_EQ(ContourList(out.get()).size(), 1u);

  // A cutter through the ridge point removes it like any inside vertex.
  tBuffer through = Rect(400, 900, 600, 1200);
  tMpafPolygonSet cut(house.get(), true, false);
  cut.Cut(through.get());
  tBuffer out2 = Output(cut);
  EXPECT_NEAR(CheckedArea(out2.get(), "through"), ReferenceArea(house.get(), through.get()), 1);
  const std::vector<tPoint> points = Entries(ContourList(out2.get()).at(0));
  EXPECT_EQ(std::find(points.begin(), points.end(), tPoint{500, 1000}), points.end());
}

TEST(MpafPolygonSet, RandomConvexCutsMatchTheClippingLibrary)
{
  // Circles, octagons, stadiums and rectangles at random places, cut one
  // after the other out of an L-shaped subject; the area of the result
  // follows the clipping library and the contours keep their orientation.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> place(-50000, 1050000);
  std::uniform_int_distribution<int> size(20000, 300000);
  std::uniform_int_distribution<int> shape(0, 3);
  tBuffer subject = Closed({{0, 0}, {0, 1000000}, {400000, 1000000}, {400000, 400000}, {1000000, 400000},
                            {1000000, 0}});
  for (int round = 0; round < 60; ++round)
  {
    const int pieces = 1 + round % 12;
    tBuffer cutters = NewBuffer(pieces * 300);
    tMpafPolygon* at = cutters.get();
    for (int i = 0; i < pieces; ++i)
    {
      const int x = place(random), y = place(random), d = size(random);
      switch (shape(random))
      {
      case 0:
        at = at->AddCircle(x, y, d, -2);
        break;
      case 1:
        at = at->AddOctagonPad(x, y, d, 0, tTransform(), -1, 0, false);
        break;
      case 2:
        at = at->AddThickLine(x, y, x + d, y + d / 3, d / 4, -3);
        break;
      default:
        at = at->AddRectangle(x, y, x + d, y + d / 2);
        break;
      }
    }
    const std::string what = "round " + std::to_string(round);
    const bool jitter = round % 2 == 1;
    tMpafPolygonSet set(subject.get(), true, jitter);
    set.Cut(cutters.get());
    tBuffer out = Output(set);
    ASSERT_EQ(set.InternalError(), 0) << what;
    const double expected = ReferenceArea(subject.get(), cutters.get());
    // Output vertices are truncated to whole units; jitter grows cutters by
    // less than half a unit.
    EXPECT_NEAR(CheckedArea(out.get(), what), expected, 2e-5 * expected + 20000) << what;
  }
}

TEST(MpafPolygonSet, ValidationOfTheSubject)
{
  {
    // A counter-clockwise subject is turned clockwise; collinear points go.
    tBuffer ccw = Closed({{0, 0}, {500, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
    tMpafPolygonSet set(ccw.get(), true, false);
    tPoint a, b;
    EXPECT_FALSE(set.GetErrorLocation(a, b));
    ASSERT_NE(set.Contours(), nullptr);
    EXPECT_EQ(set.Contours()->VertexCount(), 4);
    tBuffer out = Output(set);
    EXPECT_NEAR(CheckedArea(out.get(), "ccw"), 1e6, 0);
  }
  {
    // A crossing outline: empty set, the shorter crossing edge reported.
    tBuffer bowTie = Closed({{0, 0}, {0, 1000}, {2000, 0}, {2000, 300}});
    tMpafPolygonSet set(bowTie.get(), true, false);
    EXPECT_EQ(set.Contours(), nullptr);
    tPoint a, b;
    ASSERT_TRUE(set.GetErrorLocation(a, b));
    EXPECT_TRUE((a == tPoint{2000, 300} && b == tPoint{0, 0}) || (a == tPoint{0, 0} && b == tPoint{2000, 300}))
        << a.x << "," << a.y << " " << b.x << "," << b.y;
    tBuffer out = Output(set);
    EXPECT_TRUE(out->IsEnd());
  }
  {
    // A spike (the outline turns back on itself).
    tBuffer spike = Closed({{0, 0}, {0, 1000}, {500, 1000}, {500, 1500}, {500, 1200}, {1000, 1000}, {1000, 0}});
    tMpafPolygonSet set(spike.get(), true, false);
    tPoint a, b;
    ASSERT_TRUE(set.GetErrorLocation(a, b));
    EXPECT_EQ(a, (tPoint{500, 1500}));
    EXPECT_EQ(b, a);
  }
  {
    // More than one contour.
    tBuffer two = Rects({{0, 0, 10, 10}, {20, 0, 30, 10}});
    tMpafPolygonSet set(two.get(), true, false);
    tPoint a, b;
    EXPECT_TRUE(set.GetErrorLocation(a, b));
    EXPECT_EQ(set.Contours(), nullptr);
  }
}

TEST(MpafPolygonSet, MarkingAndKeepingUnmarked)
{
  // Two halves; the left one has a hole.
  auto build = [](tMpafPolygonSet& set) {
    tBuffer cutters = Rects({{450, -10, 550, 1010}, {100, 100, 300, 300}});
    set.Cut(cutters.get());
    set.Organize();
  };
  {
    tBuffer subject = Rect(0, 0, 1000, 1000);
    tMpafPolygonSet set(subject.get(), true, false);
    build(set);
    EXPECT_FALSE(set.MarkConnected(200, 200, false, 1, 0, 0, 0)) << "a point in the hole marks nothing";
    EXPECT_TRUE(set.MarkConnected(800, 500, false, 1, 0, 0, 0));
    tBuffer out = Output(set, false);
    const auto contours = ContourList(out.get());
    ASSERT_EQ(contours.size(), 1u) << "the unmarked half and its hole are dropped";
    EXPECT_EQ(contours[0]->flags, 3);
    EXPECT_TRUE(Inside(contours[0], 800, 500));
  }
  {
    tBuffer subject = Rect(0, 0, 1000, 1000);
    tMpafPolygonSet set(subject.get(), true, false);
    build(set);
    EXPECT_TRUE(set.MarkConnected(50, 50, false, 1, 0, 0, 0));
    tBuffer out = Output(set, true);
    const auto contours = ContourList(out.get());
    ASSERT_EQ(contours.size(), 3u);
    int marked = 0, plain = 0, holes = 0;
    for (const tMpafPolygon* c : contours)
      (c->flags == 3 ? marked : c->flags == 1 ? plain : holes)++;
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(plain, 1) << "kept unmarked: an outer contour without the connected bit";
    EXPECT_EQ(holes, 1);
    EXPECT_NEAR(CheckedArea(out.get(), "kept"), 1e6 - 100000 - 40000, 1);
  }
  {
    // A point in the hole of the only outer contour marks nothing.
    tBuffer subject = Rect(0, 0, 1000, 1000);
    tMpafPolygonSet set(subject.get(), true, false);
    tBuffer ring = Rects({{200, 200, 800, 800}});
    set.Cut(ring.get());
    set.Organize();
    EXPECT_FALSE(set.MarkConnected(500, 500, false, 1, 0, 0, 0));
    EXPECT_TRUE(set.MarkConnected(100, 100, false, 1, 0, 0, 0));
  }
}

TEST(MpafPolygonSet, CircleMarks)
{
  struct Case
  {
    const char* what;
    int radius;
    bool remains;
  };
  const Case cases[] = {
      {"within its circle", 800, false},
      {"reaching outside its circle", 500, true},
  };
  for (const Case& c : cases)
  {
    tBuffer subject = Rect(0, 0, 1000, 1000);
    tMpafPolygonSet set(subject.get(), true, false);
    tBuffer band = Rects({{450, -10, 550, 1010}});
    set.Cut(band.get());
    EXPECT_TRUE(set.MarkConnected(200, 500, true, 7, 225, 500, c.radius)) << c.what;
    EXPECT_TRUE(set.MarkConnected(800, 500, false, 8, 0, 0, 0)) << c.what;
    tBuffer out = Output(set, false);
    const auto contours = ContourList(out.get());
    ASSERT_EQ(contours.size(), c.remains ? 2u : 1u) << c.what;
    EXPECT_TRUE(Inside(contours[0], 800, 500) || (contours.size() == 2 && Inside(contours[1], 800, 500)));
  }
  {
    // A second circle mark of another id makes the contour connected.
    tBuffer subject = Rect(0, 0, 1000, 1000);
    tMpafPolygonSet set(subject.get(), true, false);
    EXPECT_TRUE(set.MarkConnected(500, 500, true, 1, 500, 500, 2000));
    EXPECT_FALSE(set.MarkConnected(500, 500, true, 1, 500, 500, 2000)) << "the same id again";
    EXPECT_TRUE(set.MarkConnected(500, 500, true, 2, 500, 500, 2000));
    tBuffer out = Output(set, false);
    ASSERT_EQ(ContourList(out.get()).size(), 1u);
    EXPECT_EQ(out->flags, 3);
  }
}

TEST(MpafPolygonSet, GridDropsContoursWithinOneCell)
{
  struct Case
  {
    const char* what;
    std::vector<int> rect;
    int originX;
    bool remains;
  };
  const Case cases[] = {
      {"strictly inside one cell", {100, 100, 600, 600}, 0, false},
      {"touching a grid line", {0, 100, 500, 600}, 0, true},
      {"spanning two cells", {700, 100, 1200, 600}, 0, true},
      {"grid origin moves the lines", {100, 100, 600, 600}, 100, true},
      {"negative cells", {-900, -900, -400, -400}, 0, false},
  };
  for (const Case& c : cases)
  {
    tBuffer subject = Rect(c.rect[0], c.rect[1], c.rect[2], c.rect[3]);
    tMpafPolygonSet set(subject.get(), true, false);
    tBuffer out = Output(set, true, 1000, c.originX, 0);
    EXPECT_EQ(!out->IsEnd(), c.remains) << c.what;
  }
}

TEST(MpafPolygonSet, DropContoursInside)
{
  tBuffer subject = Rect(0, 0, 1000, 1000);
  tMpafPolygonSet set(subject.get(), true, false);
  tBuffer band = Rects({{450, -10, 550, 1010}});
  set.Cut(band.get());
  // The first vertex of the right half lies in the window, the left half's
  // does not.
  tBuffer window = Rects({{520, -100, 2000, 2000}});
  set.DropContoursInside(window.get());
  tBuffer out = Output(set);
  const auto contours = ContourList(out.get());
  ASSERT_EQ(contours.size(), 1u);
  EXPECT_TRUE(Inside(contours[0], 200, 500));
}

TEST(MpafPolygonSet, InternalErrorsAreReportedAndAbandonTheOperation)
{
  {
    // Without validation a counter-clockwise subject is a hole without an
    // outer contour (error 73): the set empties, the program goes on.
    TalvoTest::tConsoleDialogue console;
    tBuffer ccw = Closed({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
    tMpafPolygonSet set(ccw.get(), false, false);
    tBuffer out = Output(set);
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(out->IsEnd());
    EXPECT_EQ(set.InternalError(), 73);
    EXPECT_NE(console.Err().find("Internal polygon error 73"), std::string::npos) << console.Err();
    EXPECT_FALSE(set.MarkConnected(500, 500, false, 1, 0, 0, 0));
    tBuffer cutter = Rect(100, 100, 200, 200);
    set.Cut(cutter.get());
    EXPECT_EQ(set.Contours(), nullptr) << "an abandoned set stays empty";
    EXPECT_EQ(console.Err().find("Internal polygon error", console.Err().find("73")), std::string::npos)
        << "reported once";
  }
  {
    // Cutters must be convex: these are not, and lead the walk astray. The
    // error is shown with its place, the set is emptied, the program goes on.
    struct Case
    {
      std::vector<tPoint> cutter;
      int code;
    };
    const Case cases[] = {
        {{{0, 700}, {800, 900}, {400, 100}, {0, 800}, {1000, 0}}, 71},
        {{{-100, 0}, {0, 800}, {600, 600}, {500, 300}, {1000, 0}}, 72},
    };
    for (const Case& c : cases)
    {
      TalvoTest::tConsoleDialogue console;
      tBuffer subject = Rect(0, 0, 1000, 1000);
      tBuffer cutter = Closed(c.cutter);
      tMpafPolygonSet set(subject.get(), true, false);
      set.Cut(cutter.get());
      EXPECT_EQ(set.InternalError(), c.code);
      const std::string expected = "Internal polygon error " + std::to_string(c.code) + " at (";
      EXPECT_NE(console.Err().find(expected), std::string::npos) << console.Err();
      EXPECT_EQ(set.Contours(), nullptr);
      tBuffer out = Output(set);
      ASSERT_NE(out, nullptr);
      EXPECT_TRUE(out->IsEnd());
    }
  }
  {
    // A ring that does not come back to the vertex (error 74).
    TalvoTest::tConsoleDialogue console;
    tMpafVertex a, b, c;
    a.next = &b;
    b.next = &c;
    c.next = &b;
    EXPECT_EQ(MpafRingPrevious(&a), nullptr);
    EXPECT_NE(console.Err().find("Internal polygon error 74"), std::string::npos) << console.Err();
    EXPECT_EQ(MpafRingPrevious(&b), &c);
  }
  EXPECT_EQ(MpafInternalErrorText(71, 320000, -1600000, true), "Internal polygon error 71 at (1mm -5mm)");
  EXPECT_EQ(MpafInternalErrorText(72, 1, 0.5, true), "Internal polygon error 72 at (3.125e-06mm 1.5625e-06mm)");
}

TEST(MpafPolygonSet, CoincidentEdgesAndVertices)
{
  // Cutters one after the other, each touching what earlier ones left: a
  // subject vertex on a cutter edge with crossings on both of its edges, and
  // a subject edge along a cutter edge from a crossing point computed before.
  struct Case
  {
    const char* what;
    std::vector<std::vector<tPoint>> cutters; // clockwise
  };
  const Case cases[] = {
      {"vertex on the cutter edge between its two crossings",
       {{{400, 300}, {400, 900}, {500, 300}}, {{1100, 100}, {500, 100}, {500, 700}, {1100, 700}}}},
      {"edge along the cutter edge ending at a computed crossing",
       {{{900, 76}, {724, -100}, {476, -100}, {300, 76}, {300, 324}, {476, 500}, {724, 500}, {900, 324}},
        {{900, -141}, {841, -200}, {759, -200}, {700, -141}, {700, -59}, {759, 0}, {841, 0}, {900, -59}}}},
      {"cutter corner on the subject corner", {{{1000, 400}, {1000, 600}, {1200, 600}, {1200, 400}}}},
      {"cutter edge on the subject edge, inside", {{{600, 0}, {600, 200}, {800, 200}, {800, 0}}}},
      {"cutter without area", {{{500, -100}, {500, 500}, {500, 1200}}}},
      {"same cutter twice", {{{600, 100}, {600, 200}, {800, 200}, {800, 100}}, {{600, 100}, {600, 200}, {800, 200}, {800, 100}}}},
  };
  for (const Case& c : cases)
  {
    tBuffer subject = Closed({{0, 0}, {0, 1000}, {400, 1000}, {400, 400}, {1000, 400}, {1000, 0}});
    tBuffer all = NewBuffer(200);
    tMpafPolygon* at = all.get();
    tMpafPolygonSet set(subject.get(), true, false);
    for (const auto& points : c.cutters)
    {
      tBuffer one = Closed(points);
      set.Cut(one.get());
      at = AddClosed(at, points);
    }
    tBuffer out = Output(set);
    EXPECT_EQ(set.InternalError(), 0) << c.what;
    EXPECT_NEAR(CheckedArea(out.get(), c.what), ReferenceArea(subject.get(), all.get()), 300) << c.what;
  }
  {
    // A circle contour is no cutter (one vertex of a ring): nothing changes.
    tBuffer subject = Rect(0, 0, 1000, 1000);
    tBuffer circle = NewBuffer(4);
    circle->flags = 0;
    circle->SetCircle(500, 0, 400);
    tMpafPolygonSet set(subject.get(), true, false);
    set.Cut(circle.get());
    tBuffer out = Output(set);
    EXPECT_EQ(set.InternalError(), 0);
    EXPECT_NEAR(CheckedArea(out.get(), "circle contour"), 1e6, 0);
  }
}

TEST(MpafPolygonSet, DegenerateCutsMatchTheClippingLibrary)
{
  // Small shapes on a coarse grid, so that vertices and edges of subject
  // and cutters coincide often.
  std::mt19937 random(777);
  std::uniform_int_distribution<int> coord(-2, 12);
  std::uniform_int_distribution<int> length(1, 6);
  tBuffer subject = Closed({{0, 0}, {0, 1000}, {400, 1000}, {400, 400}, {1000, 400}, {1000, 0}});
  for (int round = 0; round < 3000; ++round)
  {
    const int pieces = 1 + round % 6;
    tBuffer cutters = NewBuffer(pieces * 20);
    tMpafPolygon* at = cutters.get();
    double perimeter = 6000;
    for (int i = 0; i < pieces; ++i)
    {
      const int x = coord(random) * 100, y = coord(random) * 100;
      const int w = length(random) * 100, h = length(random) * 100;
      switch (random() % 3)
      {
      case 0:
        at = at->AddOctagonPad(x, y, w, 0, tTransform(), -1, 0, false);
        break;
      case 1:
        at = AddClosed(at, {{x, y}, {x, y + h}, {x + w, y}});
        break;
      default:
        at = at->AddRectangle(x, y, x + w, y + h);
        break;
      }
      perimeter += 2 * (w + h) + 2 * std::hypot(w, h);
    }
    const std::string what = "round " + std::to_string(round);
    tMpafPolygonSet set(subject.get(), true, round % 2 == 1);
    set.Cut(cutters.get());
    tBuffer out = Output(set);
    ASSERT_EQ(set.InternalError(), 0) << what;
    // Crossings are truncated to whole units on output and jitter grows
    // the cutters by less than half a unit.
    EXPECT_NEAR(CheckedArea(out.get(), what), ReferenceArea(subject.get(), cutters.get()), perimeter) << what;
  }
}

TEST(MpafPolygonSet, IslandInsideAHole)
{
  // A frame cut out of the square leaves an island inside the hole: the
  // island comes first, then the square with its hole.
  tBuffer subject = Rect(0, 0, 1000, 1000);
  tBuffer frame = Rects({{200, 200, 800, 400}, {200, 600, 800, 800}, {200, 400, 400, 600}, {600, 400, 800, 600}});
  auto build = [&](tMpafPolygonSet& set) {
    set.Cut(frame.get());
    set.Organize();
  };
  {
    tMpafPolygonSet set(subject.get(), true, false);
    build(set);
    tBuffer out = Output(set);
    const auto contours = ContourList(out.get());
    ASSERT_EQ(contours.size(), 3u);
    EXPECT_EQ(contours[0]->flags, 1);
    EXPECT_NEAR(-Area2(contours[0]) / 2, 40000, 0) << "the island first";
    EXPECT_EQ(contours[1]->flags, 1);
    EXPECT_NEAR(-Area2(contours[1]) / 2, 1e6, 0);
    EXPECT_EQ(contours[2]->flags, 0);
    EXPECT_NEAR(Area2(contours[2]) / 2, 360000, 0) << "the hole after its outer contour";
    EXPECT_NEAR(CheckedArea(out.get(), "island"), 1e6 - 360000 + 40000, 0);
  }
  {
    tMpafPolygonSet set(subject.get(), true, false);
    build(set);
    EXPECT_FALSE(set.MarkConnected(300, 300, false, 1, 0, 0, 0)) << "in the hole, beside the island";
    EXPECT_TRUE(set.MarkConnected(500, 500, false, 1, 0, 0, 0));
    tBuffer out = Output(set, false);
    const auto contours = ContourList(out.get());
    ASSERT_EQ(contours.size(), 1u) << "only the island";
    EXPECT_EQ(contours[0]->flags, 3);
    EXPECT_NEAR(-Area2(contours[0]) / 2, 40000, 0);
  }
  {
    tMpafPolygonSet set(subject.get(), true, false);
    build(set);
    EXPECT_TRUE(set.MarkConnected(100, 100, false, 1, 0, 0, 0));
    tBuffer out = Output(set, false);
    const auto contours = ContourList(out.get());
    ASSERT_EQ(contours.size(), 2u) << "the square and its hole";
    EXPECT_EQ(contours[0]->flags, 3);
    EXPECT_EQ(contours[1]->flags, 0);
  }
}

TEST(MpafPolygonSet, SliversFlattenedByTruncationAreDropped)
{
  // The cutters leave a sliver below one unit across near (799, 700); on
  // whole units it would have no area.
  tBuffer subject = Closed({{1000, 500}, {400, 300}, {300, 600}, {700, 800}});
  tBuffer cutters = NewBuffer(40);
  tMpafPolygon* at = AddClosed(cutters.get(), {{884, 902}, {925, 898}, {952, 866}, {948, 825}, {616, 548},
                                               {575, 552}, {548, 584}, {552, 625}});
  at = AddClosed(at, {{1000, 100}, {700, 100}, {700, 500}, {1000, 500}});
  AddClosed(at, {{800, 500}, {700, 500}, {700, 700}, {800, 700}});
  tMpafPolygonSet set(subject.get(), true, false);
  set.Cut(cutters.get());
  tBuffer out = Output(set);
  for (const tMpafPolygon* c : ContourList(out.get()))
    EXPECT_NE(Area2(c), 0) << Show(Entries(c));
  EXPECT_NEAR(CheckedArea(out.get(), "sliver"), ReferenceArea(subject.get(), cutters.get()), 1000);
}

TEST(MpafPolygonSet, CrossingAtAVertexLeftByAnEarlierCut)
{
  // An earlier cut leaves a vertex a rounding error beside x = 300; the
  // last cutter's edge on x = 300 then has its crossings there and at
  // (300, 1000), which must keep their order along the edge.
  tBuffer subject = Closed({{900, 300}, {400, 200}, {200, 500}, {300, 1000}, {800, 800}});
  const std::vector<std::vector<tPoint>> cutters = {
      {{592, 582}, {617, 578}, {632, 558}, {628, 533}, {408, 368}, {383, 372}, {368, 392}, {372, 417}},
      {{300, 800}, {300, 1300}, {900, 800}},
      {{500, 800}, {500, 1300}, {800, 800}},
      {{1250, 338}, {1162, 250}, {1038, 250}, {950, 338}, {950, 462}, {1038, 550}, {1162, 550}, {1250, 462}},
      {{690, 1065}, {739, 1053}, {765, 1010}, {753, 961}, {210, 635}, {161, 647}, {135, 690}, {147, 739}},
      {{503, 283}, {526, 271}, {533, 247}, {521, 224}, {-3, 67}, {-26, 79}, {-33, 103}, {-21, 126}},
      {{300, 800}, {300, 1300}, {800, 800}}};
  tMpafPolygonSet set(subject.get(), true, false);
  tBuffer all = NewBuffer(100);
  tMpafPolygon* at = all.get();
  for (const auto& points : cutters)
  {
    tBuffer one = Closed(points);
    set.Cut(one.get());
    at = AddClosed(at, points);
  }
  EXPECT_EQ(set.InternalError(), 0);
  tBuffer out = Output(set);
  EXPECT_NEAR(CheckedArea(out.get(), "vertex beside the edge"), ReferenceArea(subject.get(), all.get()), 1000);
}

TEST(MpafPolygonSet, RandomSubjectsAndPadShapesMatchTheClippingLibrary)
{
  // Star-shaped subjects, on a coarse grid every third round, cut by
  // octagons, triangles, wires and rectangles.
  std::mt19937 random(4242);
  std::uniform_int_distribution<int> coord(-200, 1200);
  int checked = 0;
  for (int round = 0; round < 4000; ++round)
  {
    const int grid = round % 3 == 0 ? 100 : 1;
    std::vector<tPoint> star;
    const int corners = 4 + round % 11;
    for (int i = 0; i < corners; ++i)
    {
      const double angle = -2 * 3.14159265358979323846 * (i + (random() % 100) / 200.0) / corners;
      const double radius = 100 + random() % 500;
      star.push_back(tPoint{500 + int(std::lround(radius * std::cos(angle) / grid)) * grid,
                            500 + int(std::lround(radius * std::sin(angle) / grid)) * grid});
    }
    tBuffer subject = Closed(star);
    {
      tMpafPolygonSet probe(subject.get(), true, false);
      tPoint a, b;
      if (probe.GetErrorLocation(a, b) || !probe.Contours())
        continue; // the rounding made the star cross itself
    }
    const int pieces = 1 + round % 8;
    tBuffer cutters = NewBuffer(pieces * 300);
    tMpafPolygon* at = cutters.get();
    double perimeter = 10000;
    for (int i = 0; i < pieces; ++i)
    {
      const int x = coord(random) / grid * grid, y = coord(random) / grid * grid;
      const int w = (50 + int(random() % 500)) / grid * grid + grid;
      const int h = (50 + int(random() % 500)) / grid * grid + grid;
      switch (random() % 4)
      {
      case 0:
        at = at->AddOctagonPad(x, y, w, 0, tTransform(), -1, 0, false);
        break;
      case 1:
        at = AddClosed(at, {{x, y}, {x, y + h}, {x + w, y}});
        break;
      case 2:
        at = at->AddThickLine(x, y, x + w, y + h / 2, 1 + h / 5, -1);
        break;
      default:
        at = at->AddRectangle(x, y, x + w, y + h);
        break;
      }
      perimeter += 3 * (w + h);
    }
    const std::string what = "round " + std::to_string(round);
    tMpafPolygonSet set(subject.get(), true, round % 2 == 1);
    set.Cut(cutters.get());
    tBuffer out = Output(set);
    ASSERT_EQ(set.InternalError(), 0) << what;
    EXPECT_NEAR(CheckedArea(out.get(), what), ReferenceArea(subject.get(), cutters.get()), perimeter) << what;
    ++checked;
  }
  EXPECT_GT(checked, 3500);
}

TEST(MpafPolygonSet, JitterGrowsCuttersSlightly)
{
  // Without jitter the cutter's corner lies on the new hole's boundary;
  // with it the hole is a little larger, so the corner lies inside the hole,
  // and no vertex moved by half a unit or more.
  tBuffer subject = Rect(0, 0, 1000, 1000);
  tBuffer cutters = Rects({{100, 100, 200, 200}, {400, 400, 600, 600}});
  for (const bool jitter : {false, true})
  {
    tMpafPolygonSet set(subject.get(), true, jitter);
    set.Cut(cutters.get());
    EXPECT_EQ(set.ContainsPoint(400, 400, true), !jitter) << jitter;
    EXPECT_EQ(set.ContainsPoint(100, 100, true), !jitter) << jitter;
    EXPECT_TRUE(set.ContainsPoint(300, 300, false));
    int holes = 0;
    for (const tMpafContour* r = set.Contours(); r; r = r->next)
    {
      const tMpafVertex* v = r->ring;
      bool moved = false;
      do
      {
        const double dx = v->x - std::round(v->x), dy = v->y - std::round(v->y);
        EXPECT_LT(std::hypot(dx, dy), 0.5);
        moved = moved || dx != 0 || dy != 0;
        v = v->next;
      } while (v != r->ring);
      if (r->ring->x != 0 && r->ring->x != 1000)
      {
        ++holes;
        EXPECT_EQ(moved, jitter);
      }
    }
    EXPECT_EQ(holes, 2);
  }
}
