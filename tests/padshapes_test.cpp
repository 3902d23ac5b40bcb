// Pad shapes: coverage of one shape by another, the merging pad-shape set and
// the drawing of one shape.

#include "padshapes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

extern "C" {
int talvo_test_app_kind = 0;
}

namespace
{
constexpr int32_t MM = 320000;

std::vector<std::pair<int, int32_t>> Members(PadShapeSet& set)
{
  std::vector<std::pair<int, int32_t>> result;
  int shape = 0;
  int32_t d = 0;
  while (set.Next(shape, d))
    result.push_back({shape, d});
  return result;
}

TEST(PadShapes, KeywordTableHasSevenWordsAndNullEnd)
{
  EXPECT_STREQ(PadShapeKeywords[0], "square");
  EXPECT_STREQ(PadShapeKeywords[4], "offset");
  EXPECT_STREQ(PadShapeKeywords[5], "");
  EXPECT_STREQ(PadShapeKeywords[6], "");
  EXPECT_EQ(PadShapeKeywords[7], nullptr);
}

TEST(PadShapes, Factors)
{
  PadShapeSetElongation(100, 100);
  const int32_t d = 1000000;
  EXPECT_EQ(PadShapeOuterFactor(PAD_SQUARE, d), 1414213);
  EXPECT_EQ(PadShapeOuterFactor(PAD_OCTAGON, d), 1082390);
  EXPECT_EQ(PadShapeOuterFactor(PAD_ROUND, d), d);
  EXPECT_EQ(PadShapeLengthFactor(PAD_LONG, d), 2000000);    // 1 + 100 %
  EXPECT_EQ(PadShapeLengthFactor(PAD_OFFSET, d), 3000000);  // 1 + 2 * 100 %
  EXPECT_EQ(PadShapeInnerFactor(PAD_ROUND, d), 0);
  EXPECT_EQ(PadShapeInnerFactor(PAD_OCTAGON, d), 414214);
  EXPECT_EQ(PadShapeInnerFactor(PAD_LONG, d), 1414214);  // 2 - (1 - 0.414214)
  // A change of the percentages is taken over.
  PadShapeSetElongation(50, 0);
  EXPECT_EQ(PadShapeLengthFactor(PAD_LONG, d), 1500000);
  EXPECT_EQ(PadShapeLengthFactor(PAD_OFFSET, d), d);
}

struct tCoverCase
{
  int s1;
  int32_t d1;
  int s2;
  int32_t d2;
  int expected;
};

TEST(PadShapes, Coverage)
{
  PadShapeSetElongation(100, 100);
  const tCoverCase cases[] = {
      {PAD_ROUND, 16 * MM / 10, PAD_OCTAGON, 16 * MM / 10, 2},
      {PAD_OCTAGON, 16 * MM / 10, PAD_ROUND, 16 * MM / 10, 1},
      {PAD_SQUARE, 14 * MM / 10, PAD_ROUND, 2 * MM, 2},
      {PAD_ROUND, 2 * MM, PAD_SQUARE, 14 * MM / 10, 1},
      {PAD_SQUARE, 14 * MM / 10, PAD_ROUND, 19 * MM / 10, 0},
      {PAD_ROUND, 19 * MM / 10, PAD_SQUARE, 14 * MM / 10, 0},
      {PAD_SQUARE, 1 * MM, PAD_SQUARE, 2 * MM, 2},
      {PAD_SQUARE, 2 * MM, PAD_SQUARE, 2 * MM, 1},
      // A square at least as long as a long pad covers it.
      {PAD_SQUARE, 2 * MM, PAD_LONG, 1 * MM, 1},
      {PAD_SQUARE, 19 * MM / 10, PAD_LONG, 1 * MM, 0},
      // A small square inside the straight part of a long pad.
      {PAD_SQUARE, 1 * MM, PAD_LONG, 1 * MM, 2},
      {PAD_LONG, 1 * MM, PAD_SQUARE, 1 * MM, 1},
      {PAD_SQUARE, 1 * MM, PAD_OCTAGON, 1 * MM, 0},
      // Two of octagon, long and offset.
      {PAD_LONG, 1 * MM, PAD_OCTAGON, 1 * MM, 1},
      {PAD_OCTAGON, 1 * MM, PAD_LONG, 1 * MM, 2},
      {PAD_OCTAGON, 2 * MM, PAD_LONG, 1 * MM, 1},
      {PAD_OCTAGON, 15 * MM / 10, PAD_LONG, 1 * MM, 0},
      {PAD_LONG, 1 * MM, PAD_OCTAGON, 15 * MM / 10, 0},
      {PAD_OFFSET, 1 * MM, PAD_LONG, 1 * MM, 1},
  };
  for (const tCoverCase& c : cases)
    EXPECT_EQ(PadShapeCovers(c.s1, c.d1, c.s2, c.d2), c.expected)
        << c.s1 << " " << c.d1 << " / " << c.s2 << " " << c.d2;
}

TEST(PadShapeSet, RoundUnderOctagonOfSameSizeLeavesOnlyTheOctagon)
{
  for (bool octagonFirst : {false, true})
  {
    PadShapeSet set;
    set.Init(false, 100, 100);
    if (octagonFirst)
      set.Add(PAD_OCTAGON, 16 * MM / 10);
    set.Add(PAD_ROUND, 16 * MM / 10);
    if (!octagonFirst)
      set.Add(PAD_OCTAGON, 16 * MM / 10);
    const auto members = Members(set);
    ASSERT_EQ(members.size(), 1u) << octagonFirst;
    EXPECT_EQ(members[0].first, PAD_OCTAGON);
  }
}

TEST(PadShapeSet, SquareAndRoundInEitherOrder)
{
  struct
  {
    int32_t round;
    std::vector<std::pair<int, int32_t>> expected[2];  // square first, round first
  } cases[] = {
      {2 * MM, {{{PAD_ROUND, 2 * MM}}, {{PAD_ROUND, 2 * MM}}}},
      {19 * MM / 10,
       {{{PAD_SQUARE, 14 * MM / 10}, {PAD_ROUND, 19 * MM / 10}},
        {{PAD_ROUND, 19 * MM / 10}, {PAD_SQUARE, 14 * MM / 10}}}},
  };
  for (const auto& c : cases)
    for (int order = 0; order < 2; ++order)
    {
      PadShapeSet set;
      set.Init(false, 100, 100);
      if (order == 0)
        set.Add(PAD_SQUARE, 14 * MM / 10);
      set.Add(PAD_ROUND, c.round);
      if (order == 1)
        set.Add(PAD_SQUARE, 14 * MM / 10);
      EXPECT_EQ(Members(set), c.expected[order]) << c.round << " order " << order;
    }
}

TEST(PadShapeSet, NewShapeReplacesEveryMemberItCovers)
{
  PadShapeSet set;
  set.Init(false, 100, 100);
  set.Add(PAD_SQUARE, 14 * MM / 10);
  set.Add(PAD_ROUND, 19 * MM / 10);
  set.Add(PAD_SQUARE, 14 * MM / 10);  // same again: nothing
  set.Add(PAD_ROUND, 3 * MM);         // covers both
  const auto members = Members(set);
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members[0], std::make_pair(int(PAD_ROUND), 3 * MM));
  EXPECT_EQ(set.Count(), 1);
}

TEST(PadShapeSet, NoMergeKeepsBothAndInitEmpties)
{
  PadShapeSet set;
  set.Init(true, 100, 100);
  set.Add(PAD_ROUND, 16 * MM / 10);
  set.Add(PAD_OCTAGON, 16 * MM / 10);
  set.Add(PAD_ROUND, 16 * MM / 10);
  EXPECT_EQ(Members(set).size(), 2u);
  int shape;
  int32_t d;
  EXPECT_FALSE(set.Next(shape, d));
  set.Init(false, 100, 100);
  EXPECT_FALSE(set.Next(shape, d));
  EXPECT_EQ(set.Count(), 0);
}

TEST(PadShapeSet, FullSetTakesNoMore)
{
  PadShapeSet set;
  set.Init(true, 100, 100);
  for (int i = 0; i < 20; ++i)
    set.Add(PAD_ROUND, (i + 1) * MM);
  EXPECT_EQ(set.Count(), PadShapeSet::MAX_MEMBERS);
  EXPECT_EQ(Members(set).back().second, 16 * MM);
}

TEST(PadShapeSet, AddUniqueTellsNewEntries)
{
  PadShapeSet set;
  set.Init(false, 100, 100);
  EXPECT_TRUE(set.AddUnique(PAD_ROUND, MM, 3));
  EXPECT_FALSE(set.AddUnique(PAD_ROUND, MM, 3));
  EXPECT_TRUE(set.AddUnique(PAD_ROUND, MM, 4));
  EXPECT_TRUE(set.AddUnique(PAD_ROUND, 2 * MM, 3));
  EXPECT_TRUE(set.AddUnique(PAD_SQUARE, MM, 3));
  for (int i = 0; i < 20; ++i)
    set.AddUnique(PAD_OCTAGON, MM + i, 0);
  EXPECT_EQ(set.Count(), PadShapeSet::MAX_MEMBERS);
}

// Records the primitives a shape is drawn with.
class tShapeDevice : public iPadShapeDevice
{
public:
  void Rectangle(int32_t x, int32_t y, int32_t dx, int32_t dy, int layer, int roundness,
                 const tTransform&) override
  {
    calls.push_back({'R', x, y, dx, dy, layer, roundness});
  }
  void Disc(int32_t x, int32_t y, int32_t diameter, int layer) override
  {
    calls.push_back({'D', x, y, diameter, 0, layer, 0});
  }
  void Octagon(int32_t x, int32_t y, int32_t width, int layer, const tTransform&) override
  {
    calls.push_back({'O', x, y, width, 0, layer, 0});
  }
  void WideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int layer, int cap) override
  {
    calls.push_back({'L', x1, y1, x2, y2, layer, width});
    EXPECT_EQ(cap, 0);
  }
  struct tCall
  {
    char kind;
    int32_t a, b, c, d;
    int layer;
    int32_t extra;
    bool operator==(const tCall& o) const
    {
      return kind == o.kind && a == o.a && b == o.b && c == o.c && d == o.d && layer == o.layer && extra == o.extra;
    }
  };
  std::vector<tCall> calls;
};

// Elongation as the rules give it: the percentage of the diameter.
class tRules : public iPadElongationRules
{
public:
  tRules(int longPercent, int offsetPercent) : pLong(longPercent), pOffset(offsetPercent) {}
  int32_t PadElongation(int shape, int32_t d) const override
  {
    return int32_t(int64_t(d) * (shape == PAD_LONG ? pLong : pOffset) / 100);
  }
  int pLong, pOffset;
};

TEST(DrawPadShape, EveryShape)
{
  const tRules rules(100, 0);
  const tTransform none;
  const tTransform quarter(tRotation(tRotation::QUARTER_TURN), 0, 0);
  struct
  {
    int shape;
    int32_t frame;
    const tTransform* transform;
    tShapeDevice::tCall expected;
  } cases[] = {
      {PAD_SQUARE, 0, &none, {'R', 5 * MM, 6 * MM, MM, MM, 1, 0}},
      {PAD_ROUND, MM / 10, &none, {'D', 5 * MM, 6 * MM, 12 * MM / 10, 0, 1, 0}},
      {PAD_OCTAGON, 0, &none, {'O', 5 * MM, 6 * MM, MM, 0, 1, 0}},
      // Long, 100 %: a 1 mm centre line centred on the pad, 2 mm in all.
      {PAD_LONG, 0, &none, {'L', 5 * MM - MM / 2, 6 * MM, 5 * MM + MM / 2, 6 * MM, 1, MM}},
      // The frame widens the line but does not lengthen it.
      {PAD_LONG, MM / 10, &none, {'L', 5 * MM - MM / 2, 6 * MM, 5 * MM + MM / 2, 6 * MM, 1, 12 * MM / 10}},
      {PAD_LONG, 0, &quarter, {'L', 5 * MM, 6 * MM - MM / 2, 5 * MM, 6 * MM + MM / 2, 1, MM}},
      // Offset with 0 %: a dot of the diameter.
      {PAD_OFFSET, 0, &none, {'L', 5 * MM, 6 * MM, 5 * MM, 6 * MM, 1, MM}},
  };
  for (const auto& c : cases)
  {
    tShapeDevice device;
    DrawPadShape(c.shape, 5 * MM, 6 * MM, MM, c.frame, *c.transform, 1, &device, &rules);
    ASSERT_EQ(device.calls.size(), 1u) << c.shape;
    EXPECT_TRUE(device.calls[0] == c.expected)
        << c.shape << ": " << device.calls[0].kind << " " << device.calls[0].a << " " << device.calls[0].b << " "
        << device.calls[0].c << " " << device.calls[0].d << " " << device.calls[0].extra;
  }
}

TEST(DrawPadShape, OffsetRunsFromThePositionAndEmptyCodesDrawNothing)
{
  const tRules rules(0, 100);
  tShapeDevice device;
  DrawPadShape(PAD_OFFSET, 0, 0, MM, 0, tTransform(), 16, &device, &rules);
  ASSERT_EQ(device.calls.size(), 1u);
  EXPECT_TRUE((device.calls[0] == tShapeDevice::tCall{'L', 0, 0, MM, 0, 16, MM}));
  for (int shape : {5, 6})
    DrawPadShape(shape, 0, 0, MM, 0, tTransform(), 1, &device, &rules);
  EXPECT_EQ(device.calls.size(), 1u);
  // A degenerate long shape is at least 2 units wide.
  DrawPadShape(PAD_LONG, 0, 0, 0, 0, tTransform(), 1, &device, &rules);
  EXPECT_EQ(device.calls.back().extra, 2);
}
}  // namespace
