// The polygon buffer: building contours point by point, closing, copying,
// walking, transforming, bounding boxes and the diagnostic script dump.
#include "polygonengine.h"

#include "primitiv.h"
#include "support/restore.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

extern "C" {
int talvo_test_app_kind = 1;
}

using namespace TalvoTest;

namespace
{
struct tFree
{
  void operator()(tMpafPolygon* p) const { std::free(p); }
};
using tBuffer = std::unique_ptr<tMpafPolygon, tFree>;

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
