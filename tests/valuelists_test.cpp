// Recently used value lists: refill order, selection and dropping, parsing
// with units and the special word, pairs, sorted entries and the messages.
#include "messagerecorder.h"
#include "settings.h"
#include "status.h"
#include "units.h"
#include "valuelists.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr int MIL = 8128;
constexpr int MM = 320000;

class ValueListTest : public ::testing::Test
{
protected:
  void SetUp() override { grid.Set(UNIT_MM, UNIT_MM, 1, UNIT_MM, UNIT_MM, 0.1); }
  std::vector<int> Entries(const cValueList& list)
  {
    std::vector<int> v;
    for (int i = 0; i < list.Count(); ++i)
      v.push_back(list.GetValue(i));
    return v;
  }

  // The message boxes and the current window's events.
  TalvoTest::tMessageRecorder messages{MSG_OK};
  TalvoTest::tWindowRecorder window;
  cSnapGrid grid;
};

const int SmallTable[] = {10, 20, 30, -1};

TEST_F(ValueListTest, RefillPutsDefaultFirstAndTableNewestFirst)
{
  cValueList list(grid, "wire width", 0, 64000000, 20, SmallTable);
  list.Refill(false);
  EXPECT_EQ(Entries(list), (std::vector<int>{20, 30, 10})) << "a table value equal to the default is kept once";
  EXPECT_TRUE(window.posted.empty());
  list.Refill(true);
  EXPECT_EQ(window.posted, std::vector<int>{7});

  const int empty[] = {-1};
  cValueList none(grid, "x", 5, 100, 1, empty);  // default out of range
  none.Refill(false);
  EXPECT_EQ(Entries(none), std::vector<int>{5}) << "an empty list takes the minimum";
}

TEST_F(ValueListTest, EditParameterListsAfterConstruction)
{
  cEditParameters p(DRAWING_BOARD);
  EXPECT_EQ(p.WireWidths().GetValue(0), 6 * MIL);
  EXPECT_EQ(p.WireWidths().Count(), 16);
  EXPECT_EQ(p.WireWidths().GetValue(1), 100 * MIL);
  EXPECT_EQ(p.PadDiameters().GetValue(0), 0);
  EXPECT_EQ(p.PadDiameters().Count(), 16);
  EXPECT_EQ(p.PadDrills().GetValue(0), 192000);
  EXPECT_EQ(p.ViaDrills().GetValue(0), 112000);
  EXPECT_EQ(p.HoleDrills().GetValue(0), 112000);
  EXPECT_EQ(p.ViaDiameters().GetValue(0), 0);
  EXPECT_EQ(p.ViaDiameters().Count(), 16) << "15 table values from 0.5 mm plus the default 0";
  EXPECT_EQ(p.TextSizes().GetValue(0), 568960);
  EXPECT_EQ(p.PolygonSpacings().GetValue(0), 406400);
  EXPECT_EQ(p.RouteRadii().GetValue(0), 812800);
  EXPECT_EQ(p.RouteRadii().Count(), 1);
  EXPECT_EQ(p.MiterRadii().Count(), 12);
  EXPECT_EQ(p.MiterRadii().GetValue(0), 0);
  EXPECT_EQ(p.DimensionLineWidths().GetValue(0), 41600);
  EXPECT_EQ(p.ExtensionLineLengths().GetValue(0), 0);
  // SMD sizes: 16 table pairs without the default, so the oldest (10 x 6) drops.
  cValuePairList& smd = p.SmdSizes();
  EXPECT_EQ(smd.Count(), 16);
  EXPECT_EQ(smd.GetFirst(0), 406400);
  EXPECT_EQ(smd.GetSecond(0), 203200);
  EXPECT_EQ(smd.GetFirst(15), 12 * MIL);
  EXPECT_EQ(smd.GetSecond(15), 6 * MIL);
  EXPECT_EQ(smd.GetFirst(1), 254 * MIL);
  EXPECT_EQ(smd.GetFirst(16), -1);
}

TEST_F(ValueListTest, ParseTable)
{
  struct tCase
  {
    const char* text;
    bool ok;
    int value;
    const char* message;
  };
  const tCase cases[] = {
      {"0.3", true, 96000, nullptr},
      {" 0.3mm", true, 96000, nullptr},
      {"10mil", true, 10 * MIL, nullptr},
      {"0.5 inch", true, 4064000, nullptr},
      {"200", true, 64000000, nullptr},
      {"250", false, 0, "Invalid wire width: '250'\n\n(valid range is 0..200mm)"},
      {"-1", false, 0, "Invalid wire width: '-1'\n\n(valid range is 0..200mm)"},
      {"auto", false, 0, "Invalid wire width: 'auto'\n\n(valid range is 0..200mm)"},
      {"abc", false, 0, "Invalid wire width: 'abc'\n\n(valid range is 0..200mm)"},
      {"1.2.3", false, 0, "Invalid wire width: '1.2.3'\n\n(valid range is 0..200mm)"},
      {"3furlong", false, 0, "Invalid wire width: '3furlong'\n\n(valid range is 0..200mm)"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.text);
    cEditParameters p(DRAWING_BOARD);
    p.SnapGrid().Set(UNIT_MM, UNIT_MM, 1, UNIT_MM, UNIT_MM, 0.1);
    cValueList& list = p.WireWidths();
    const int before = list.GetValue(0);
    messages.texts.clear();
    window.posted.clear();
    EXPECT_EQ(list.Parse(QString::fromLatin1(c.text), true), c.ok);
    if (c.ok) {
      EXPECT_EQ(list.GetValue(0), c.value);
      EXPECT_TRUE(messages.texts.isEmpty());
      EXPECT_EQ(window.posted, std::vector<int>{7});
    } else {
      EXPECT_EQ(list.GetValue(0), before);
      ASSERT_EQ(messages.texts.size(), 1);
      EXPECT_EQ(messages.texts[0], QString::fromLatin1(c.message));
    }
  }
}

TEST_F(ValueListTest, ParseWithOutValueDoesNotSelect)
{
  cValueList list(grid, "wire width", 0, 64000000, 20, SmallTable);
  list.Refill(false);
  int out = 0;
  EXPECT_TRUE(list.Parse(QStringLiteral("1"), true, &out));
  EXPECT_EQ(out, MM);
  EXPECT_EQ(list.GetValue(0), 20);
  EXPECT_TRUE(window.posted.empty());
}

TEST_F(ValueListTest, SpecialWordStandsForZero)
{
  cEditParameters p(DRAWING_BOARD);
  cValueList& list = p.PadDiameters();
  ASSERT_TRUE(list.Parse(QStringLiteral("1.5mm"), false));
  ASSERT_TRUE(list.Parse(QStringLiteral("AUTO"), false));
  EXPECT_EQ(list.GetValue(0), 0);
  int position = -1;
  const QStringList sorted = list.GetSortedEntries(&position);
  EXPECT_EQ(sorted.first(), QStringLiteral("auto"));
  EXPECT_EQ(position, 0);
}

TEST_F(ValueListTest, FullListDropsOldestButKeepsTrailingZero)
{
  cEditParameters p(DRAWING_BOARD);
  cValueList& pads = p.PadDiameters();
  // After the refill 0 is current; push 15 new values so that 0 ends up last.
  for (int i = 1; i <= 15; ++i)
    ASSERT_TRUE(pads.Select(1000 + i, false));
  EXPECT_EQ(pads.GetValue(15), 0);
  EXPECT_EQ(pads.GetValue(14), 1001);
  ASSERT_TRUE(pads.Select(2000, false));  // the 17th new value
  EXPECT_EQ(pads.Count(), 16);
  EXPECT_EQ(pads.GetValue(0), 2000);
  EXPECT_EQ(pads.GetValue(15), 0) << "the 0 stays last";
  EXPECT_EQ(pads.GetValue(14), 1002) << "the entry before the 0 is dropped";

  cValueList& widths = p.WireWidths();
  const int last = widths.GetValue(15);
  const int beforeLast = widths.GetValue(14);
  ASSERT_NE(last, 0);
  ASSERT_TRUE(widths.Select(12345, false));
  EXPECT_EQ(widths.GetValue(15), beforeLast) << "without a 0 the last entry drops";
  for (int i = 0; i < widths.Count(); ++i)
    EXPECT_NE(widths.GetValue(i), last);
}

TEST_F(ValueListTest, SelectMovesExistingValueToFront)
{
  cValueList list(grid, "text size", 1, 64000000, 20, SmallTable);
  list.Refill(false);  // 20, 30, 10
  EXPECT_TRUE(list.Select(10, true));
  EXPECT_EQ(Entries(list), (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(window.posted, std::vector<int>{7});
  window.posted.clear();
  EXPECT_FALSE(list.Select(0, true));
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_EQ(messages.texts[0], QStringLiteral("Invalid text size: '0'"));
  EXPECT_TRUE(window.posted.empty()) << "a refused value posts nothing";
  EXPECT_EQ(Entries(list), (std::vector<int>{10, 20, 30}));
}

TEST_F(ValueListTest, GetValueIndexBounds)
{
  cEditParameters p(DRAWING_BOARD);
  cValueList& list = p.WireWidths();
  EXPECT_EQ(list.GetValue(-5), list.GetValue(0));
  EXPECT_EQ(list.GetValue(16), -1);
  cValueList empty(grid, "x", 0, 10, 1, SmallTable);
  EXPECT_EQ(empty.GetValue(0), -1);
}

TEST_F(ValueListTest, SortedEntriesRiseAndReportPositions)
{
  const int table[] = {3 * MM, MM, 2 * MM, -1};
  cValueList list(grid, "width", 0, 64000000, 2 * MM, table);
  list.Refill(false);  // 2, 1, 3 (mm)
  int position = -1;
  EXPECT_EQ(list.GetSortedEntries(&position), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(position, 1);
  EXPECT_EQ(list.GetSortedEntries(&position, int(MM + MM / 2)), (QStringList{"1", "1.5", "2", "3"}));
  EXPECT_EQ(position, 1) << "the extra value's place";
  EXPECT_EQ(list.GetSortedEntries(&position, 3 * MM), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(position, 2) << "an extra equal to an entry is not repeated";
  cValueList empty(grid, "x", 0, 10, 1, table);
  EXPECT_TRUE(empty.GetSortedEntries(&position).isEmpty());
  EXPECT_EQ(position, 0);
}

TEST_F(ValueListTest, CopyEntriesKeepsOwnNameAndRange)
{
  cValueList a(grid, "a", 0, 100, 20, SmallTable);
  cValueList b(grid, "b", 0, 15, 5, SmallTable);
  a.Refill(false);
  b.CopyEntries(a);
  EXPECT_EQ(Entries(b), Entries(a));
  EXPECT_STREQ(b.Name(), "b");
  EXPECT_EQ(b.Maximum(), 15);
}

TEST_F(ValueListTest, PairParseTable)
{
  struct tCase
  {
    const char* text;
    bool ok;
  };
  const tCase cases[] = {
      {"1.27x0.635", true}, {"1.27 X 0.635", true}, {"1.27 0.635", true},  {"1.27  x  0.635", true},
      {"50milx25mil", true}, {"1.27x0.635x1", false}, {"1.27", false},      {"auto", false},
      {"1.27xabc", false},  {"300x1", false},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.text);
    cEditParameters p(DRAWING_BOARD);
    p.SnapGrid().Set(UNIT_MM, UNIT_MM, 1, UNIT_MM, UNIT_MM, 0.1);
    messages.texts.clear();
    cValuePairList& smd = p.SmdSizes();
    const int first = smd.GetFirst(1);
    EXPECT_EQ(smd.Parse(QString::fromLatin1(c.text), false), c.ok);
    if (c.ok) {
      EXPECT_EQ(smd.GetFirst(0), 406400);
      EXPECT_EQ(smd.GetSecond(0), 203200);
      EXPECT_TRUE(messages.texts.isEmpty());
      EXPECT_EQ(smd.GetFirst(1), first) << "the default pair was already current";
    } else {
      ASSERT_EQ(messages.texts.size(), 1);
      EXPECT_EQ(messages.texts[0],
                QStringLiteral("Invalid smd size: '%1'\n\n(valid range is 0..200mm)").arg(QString::fromLatin1(c.text)));
    }
  }
}

TEST_F(ValueListTest, PairSelectNamesFirstValueOutOfRangeAndDropsLast)
{
  const tValuePair table[] = {{10, 5}, {20, 5}, {-1, -1}};
  cValuePairList list(grid, "smd size", 0, 64000000, tValuePair{30, 6}, table);
  list.Refill(false);  // (30,6) (20,5) (10,5)
  EXPECT_FALSE(list.Select(-MM, 64000001, false));
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_EQ(messages.texts[0], QStringLiteral("Invalid smd size: '-1'"));
  messages.texts.clear();
  EXPECT_FALSE(list.Select(MM, 64000000 + MM, false));
  EXPECT_EQ(messages.texts.value(0), QStringLiteral("Invalid smd size: '201'"));

  EXPECT_TRUE(list.Select(10, 5, false));
  EXPECT_EQ(list.GetFirst(0), 10);
  EXPECT_EQ(list.GetFirst(1), 30);
  EXPECT_EQ(list.GetFirst(2), 20);
  EXPECT_EQ(list.Count(), 3);

  int position = -1;
  EXPECT_EQ(list.GetSortedEntries(&position), (QStringList{"0.00003125 x 0.000015625", "0.0000625 x 0.000015625",
                                                           "0.00009375 x 0.00001875"}));
  EXPECT_EQ(position, 0);

  // A full list always drops its last pair, even a zero pair.
  const tValuePair zeros[] = {{0, 0}, {-1, -1}};
  cValuePairList full(grid, "smd size", 0, 64000000, tValuePair{0, 0}, zeros);
  full.Refill(false);
  for (int i = 1; i <= 15; ++i)
    full.Select(i, i, false);
  ASSERT_EQ(full.GetFirst(15), 0);
  full.Select(99, 99, false);
  EXPECT_EQ(full.GetFirst(15), 1);
}

TEST_F(ValueListTest, ValueWithOwnUnitIsConverted)
{
  cEditParameters p(DRAWING_BOARD);
  p.SnapGrid().Set(UNIT_MIL, UNIT_MIL, 50, UNIT_MIL, UNIT_MIL, 5);
  ASSERT_TRUE(p.WireWidths().Parse(QStringLiteral("0.4mm"), false));
  EXPECT_EQ(p.WireWidths().GetValue(0), 128000);
  ASSERT_TRUE(p.WireWidths().Parse(QStringLiteral("7"), false));
  EXPECT_EQ(p.WireWidths().GetValue(0), 7 * MIL) << "without a unit the grid's unit";
  EXPECT_FALSE(p.WireWidths().Parse(QStringLiteral("8000"), false));
  EXPECT_EQ(messages.texts.value(0), QStringLiteral("Invalid wire width: '8000'\n\n(valid range is 0..7874.01575mil)"));
}
}  // namespace
