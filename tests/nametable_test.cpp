// Name tables: reserving, testing and handing out default names, number
// intervals per prefix, seeds, alternative and offset names, and the
// program-wide tables.
#include "nametable.h"

#include <gtest/gtest.h>

extern "C" {
int talvo_test_app_kind = 0;
}

namespace
{
QString Hand(cNameTable& table)
{
  return table.MakeUniqueName(QString());
}

QList<QPair<int, int>> Intervals(const cNameRange& range)
{
  QList<QPair<int, int>> list;
  for (int i = 0; i < range.IntervalCount(); ++i)
    list.append({range.Interval(i).lowest, range.Interval(i).highest});
  return list;
}

TEST(NameTable, HandsOutInTurnAndReusesReleasedNumbers)
{
  cNameTable table("U$");
  EXPECT_EQ(Hand(table), "U$1");
  EXPECT_EQ(Hand(table), "U$2");
  EXPECT_EQ(Hand(table), "U$3");
  EXPECT_EQ(table.GetLastName(), "U$3");
  table.ReleaseName("U$2");
  EXPECT_EQ(Hand(table), "U$2");
  EXPECT_EQ(Hand(table), "U$4");
}

TEST(NameTable, IntervalsMergeAndTheLowestFreeNumberComesNext)
{
  cNameTable table("U$");
  for (const char* name : {"R1", "R2", "R4"})
    EXPECT_EQ(table.MakeUniqueName(name), name);
  cNameRange* range = table.FindRange("R", 1);
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(Intervals(*range), (QList<QPair<int, int>>{{1, 2}, {4, 4}}));
  EXPECT_EQ(table.MakeUniqueName("R3"), "R3");
  EXPECT_EQ(Intervals(*range), (QList<QPair<int, int>>{{1, 4}}));
  EXPECT_EQ(table.MakeUniqueName(QString(), "R"), "R5");

  // Releasing inside an interval splits it; at its ends it shrinks.
  table.ReleaseName("R3");
  EXPECT_EQ(Intervals(*range), (QList<QPair<int, int>>{{1, 2}, {4, 5}}));
  table.ReleaseName("R5");
  table.ReleaseName("R1");
  EXPECT_EQ(Intervals(*range), (QList<QPair<int, int>>{{2, 2}, {4, 4}}));
  table.ReleaseName("R9");  // not taken: nothing changes
  EXPECT_EQ(range->IntervalCount(), 2);
  // The first interval starts above 1: number 1 is free.
  EXPECT_EQ(table.MakeUniqueName(QString(), "R"), "R1");
}

TEST(NameTable, OnlyTheFirstNumberOneIsFreeBelowTheFirstInterval)
{
  cNameTable table("U$");
  table.MakeUniqueName("R2");
  table.MakeUniqueName("R3");
  EXPECT_EQ(table.MakeUniqueName(QString(), "R"), "R1");
  EXPECT_EQ(table.MakeUniqueName(QString(), "R"), "R4");
}

TEST(NameTable, PaddingWidthGrowsAndNeverShrinks)
{
  cNameTable table("U$");
  EXPECT_EQ(table.MakeUniqueName("R007"), "R007");
  EXPECT_EQ(table.FindRange("R", 1)->GetWidth(), 3);
  table.MakeUniqueName("R10");
  EXPECT_EQ(table.FindRange("R", 1)->GetWidth(), 3);
  // 7 and 10 taken: the lowest free one is 1.
  EXPECT_EQ(table.MakeUniqueName(QString(), "R"), "R001");
  // A taken R007 (same number as 7) asks for a new number of its prefix.
  EXPECT_EQ(table.MakeUniqueName("R7"), QString());
  EXPECT_EQ(table.MakeUniqueName("R7", ""), "R002");
}

TEST(NameTable, NumberSuffixesAndPrefixes)
{
  struct tCase
  {
    const char* text;
    int position;
  } cases[] = {
      {"", -1}, {"GND", -1}, {"R12", 1}, {"123", 0}, {"A123456789012", 4}, {"X1Y", -1}, {"N$", -1},
  };
  for (const tCase& c : cases)
    EXPECT_EQ(FindNumberSuffix(c.text), c.position) << c.text;
  // Digits in the Unicode sense count too.
  EXPECT_EQ(FindNumberSuffix(QString::fromUtf8("R\xd9\xa3")), 1);

  EXPECT_EQ(NumberWidth("007"), 3);
  EXPECT_EQ(NumberWidth("7"), 0);
  EXPECT_EQ(NumberWidth("10"), 0);

  cNameTable table("U$");
  // 12 digits: the last 9 are the number, the first 3 belong to the prefix.
  EXPECT_EQ(table.MakeUniqueName("X123456789012"), "X123456789012");
  ASSERT_NE(table.FindRange("X123", 4), nullptr);
  EXPECT_TRUE(table.FindRange("X123", 4)->Contains(456789012));
  // 123 has the empty prefix.
  EXPECT_EQ(table.MakeUniqueName("123"), "123");
  ASSERT_NE(table.FindRange("", 0), nullptr);
  EXPECT_TRUE(table.FindRange("", 0)->Contains(123));
  // GND and GND1 do not collide.
  EXPECT_EQ(table.MakeUniqueName("GND"), "GND");
  EXPECT_EQ(table.MakeUniqueName("GND1"), "GND1");
  EXPECT_EQ(table.MakeUniqueName("GND"), QString());
  EXPECT_TRUE(table.IsNameUsed("GND"));
  EXPECT_TRUE(table.IsNameUsed("GND1"));
  EXPECT_FALSE(table.IsNameUsed("GND2"));
}

TEST(NameTable, TakenNamesAndHints)
{
  cNameTable table("U$");
  EXPECT_EQ(table.MakeUniqueName("R5"), "R5");
  // Reserving an existing name again never renames: null.
  EXPECT_EQ(table.MakeUniqueName("R5"), QString());
  // With the wanted name as hint: the lowest free number of its prefix.
  EXPECT_EQ(table.MakeUniqueName("R5", "R5"), "R1");
  // A taken plain name with a hint: a new name of the hint's prefix.
  EXPECT_EQ(table.MakeUniqueName("VCC"), "VCC");
  EXPECT_EQ(table.MakeUniqueName("VCC", "C"), "C1");
  EXPECT_EQ(table.MakeUniqueName("VCC", "C7"), "C2");
  // Test mode with a free name reserves nothing.
  EXPECT_EQ(table.MakeUniqueName("R6", QString(), true), QString());
  EXPECT_EQ(table.MakeUniqueName("R6", QString(), true), QString());
  EXPECT_EQ(table.MakeUniqueName("VDD", QString(), true), QString());
  EXPECT_FALSE(table.IsNameUsed("VDD"));
  EXPECT_EQ(table.MakeUniqueName("R5", QString(), true), "R5");
  // Test mode with an empty name hands out and reserves a name.
  EXPECT_EQ(table.MakeUniqueName(QString(), QString(), true), "U$1");
  EXPECT_TRUE(table.IsNameUsed("U$1"));
}

TEST(NameTable, SeedsDecideTheNextDefaultName)
{
  struct tCase
  {
    const char* seed;
    const char* expected;
  } cases[] = {
      {"A", "C"},     // A and B are taken
      {"Z", "U$1"},   // Z is not a seed letter
      {"AB", "U$1"},  // longer text without a number
      {"P3", "P1"},   // the next free number of prefix P
      {"", "U$1"},
  };
  for (const tCase& c : cases)
  {
    cNameTable table("U$");
    table.MakeUniqueName("A");
    table.MakeUniqueName("B");
    table.SetSeed(c.seed);
    EXPECT_EQ(Hand(table), c.expected) << c.seed;
  }
  // Every letter from the seed's letter on taken: the default prefix.
  cNameTable table("U$");
  table.MakeUniqueName("Y");
  table.MakeUniqueName("Z");
  table.SetSeed("Y");
  EXPECT_EQ(Hand(table), "U$1");
}

TEST(NameTable, AnExhaustedRangeHandsOutFromTheDefaultRange)
{
  cNameTable table("S$");
  table.MakeUniqueName("R1");
  cNameRange* range = table.FindRange("R", 1);
  ASSERT_NE(range, nullptr);
  range->RemoveInterval(0);
  range->InsertInterval(0, 1, cNameRange::HighestNumber);
  EXPECT_EQ(table.MakeUniqueName(QString(), "R"), "S$1");
  EXPECT_EQ(range->NextFree(), 0);
  EXPECT_EQ(range->IntervalCount(), 1);
}

TEST(NameTable, ResetStaleAndAllNames)
{
  cNameTable table("N$");
  EXPECT_TRUE(table.TakeStale(false));
  EXPECT_TRUE(table.TakeStale(true));
  EXPECT_FALSE(table.TakeStale(true));
  table.MakeUniqueName("GND");
  table.MakeUniqueName("N$2");
  table.MakeUniqueName("N$3");
  table.MakeUniqueName("D07");
  QStringList names = table.GetAllNames();
  EXPECT_EQ(names.first(), "GND");  // plain names first
  names.sort();
  EXPECT_EQ(names, (QStringList{"D07", "GND", "N$2", "N$3"}));
  table.SetSeed("X");
  table.Reset(false);
  EXPECT_TRUE(table.TakeStale(false));
  EXPECT_TRUE(table.GetAllNames().isEmpty());
  EXPECT_EQ(table.GetSeed(), "X");
  table.Reset(true);
  EXPECT_EQ(table.GetSeed(), "");
  EXPECT_EQ(Hand(table), "N$1");
}

TEST(NameTable, AlternativeNames)
{
  cNameTable table("U$");
  table.MakeUniqueName("R1");
  table.MakeUniqueName("R&1");
  EXPECT_EQ(table.MakeAlternativeName("R1"), "R&&1");
  EXPECT_TRUE(table.IsNameUsed("R&&1"));
  EXPECT_EQ(table.MakeAlternativeName("GND"), "GND&");
  EXPECT_EQ(table.MakeAlternativeName("GND"), "GND&&");

  EXPECT_TRUE(HasAlternativeMark("R&1"));
  EXPECT_FALSE(HasAlternativeMark("R1"));
  EXPECT_EQ(StripAlternativeMarks("R&&1&"), "R1");
  EXPECT_EQ(ExpandAlternativeNames("R&&1"), (QStringList{"R&&1", "R1", "R&1"}));
  EXPECT_EQ(ExpandAlternativeNames("R1"), (QStringList{"R1"}));
}

TEST(NameTable, OffsetNames)
{
  struct tMake
  {
    const char* name;
    const char* instance;
    int offset;
    const char* expected;
  } makes[] = {
      {"R7", "M1", 100, "R107"}, {"GND", "M1", 100, "GND100"}, {"R7", "M1", 0, "M1:R7"},
      {"M1:R7", "M2", 100, "M2:M1:R7"},
  };
  for (const tMake& c : makes)
    EXPECT_EQ(MakeOffsetName(c.name, c.instance, c.offset), c.expected) << c.name;

  EXPECT_EQ(RemoveNameOffset("R107", 100), "R7");
  EXPECT_EQ(RemoveNameOffset("R100", 100), "R");
  EXPECT_TRUE(RemoveNameOffset("R7", 100).isNull());
  EXPECT_TRUE(RemoveNameOffset("GND", 100).isNull());
  EXPECT_TRUE(RemoveNameOffset("M1:R107", 100).isNull());
  EXPECT_TRUE(RemoveNameOffset("R107", 0).isNull());

  EXPECT_EQ(NameOffset("R107", "R7"), 100);
  EXPECT_EQ(NameOffset("R107", "GND"), 107);
  EXPECT_EQ(NameOffset("M1:R107", "R7"), 0);
  EXPECT_EQ(NameOffset("GND", "R7"), -1);
  EXPECT_EQ(NameOffset("R0", "R7"), -1);
  EXPECT_EQ(NameOffset("R5", "R7"), -1);

  cNameTable table("U$");
  EXPECT_EQ(table.ReserveOffsetName("R7", "M1", 100, false), "R107");
  EXPECT_EQ(table.ReserveOffsetName("R7", "M1", 100, true), "R107");
  EXPECT_EQ(table.ReserveOffsetName("R7", "M1", 0, false), "M1:R7");
}

TEST(HashTable, RingOrderRemovalAndPrevious)
{
  cHashTable table(100);
  // "AB" and "BA" have the same sum: one bucket, in insertion order.
  cName* ab = new cName("AB");
  cName* ba = new cName("BA");
  cName* cc = new cName(QString(QChar(0x41 + 0x42 - 0x43)) + "C");  // same sum again
  table.Insert(ab);
  table.Insert(ba);
  table.Insert(cc);
  const int bucket = table.BucketOf(*ab);
  EXPECT_EQ(table.BucketHead(bucket), ab);
  EXPECT_EQ(ab->Next(), ba);
  EXPECT_EQ(ba->Next(), cc);
  EXPECT_EQ(cc->Next(), ab);
  EXPECT_EQ(ab->FindPrevious(ab), cc);
  QStringList names;
  table.AppendAllNames(names);
  EXPECT_EQ(names, (QStringList{"AB", "BA", cc->GetName()}));

  table.Remove(ab);  // the head: the next entry becomes the head
  EXPECT_EQ(table.BucketHead(bucket), ba);
  EXPECT_EQ(table.BucketSize(bucket), 2);
  EXPECT_EQ(cc->Next(), ba);
  table.Remove(cc);
  EXPECT_EQ(ba->Next(), ba);
  table.Remove(ba);
  EXPECT_EQ(table.BucketHead(bucket), nullptr);
  table.Remove(nullptr);
  EXPECT_EQ(table.Count(), 0);

  // The hash of a name is the 16-bit sum of its code units.
  EXPECT_EQ(cName("AB").HashValue(), uint32_t(0x41 + 0x42));
  EXPECT_EQ(cName(QString(2, QChar(0xFFFF))).HashValue(), uint32_t(0xFFFE));
}

TEST(NameTable, IntervalArrayGrowsOnDemand)
{
  cNameRange range("R");
  EXPECT_EQ(range.Capacity(), 1);
  for (int n = 1; n <= 40; n += 2)  // 20 separate intervals
    EXPECT_TRUE(range.Add(n));
  EXPECT_EQ(range.IntervalCount(), 20);
  EXPECT_GE(range.Capacity(), 20);
  EXPECT_FALSE(range.Add(5));
  for (int n = 2; n <= 40; n += 2)
    range.Add(n);
  EXPECT_EQ(range.IntervalCount(), 1);
  EXPECT_EQ(range.Interval(0).highest, 40);
}

TEST(NameTable, ModuleCacheFlags)
{
  ResetNameGenerators();
  EXPECT_TRUE(IsModuleNameCacheStale("Part"));
  MarkModuleNameCacheFresh("ModInst");
  EXPECT_FALSE(IsModuleNameCacheStale("Part"));
  EXPECT_TRUE(IsModuleNameCacheStale("Net"));
  EXPECT_TRUE(IsModuleNameCacheStale("Bus"));
  MarkModuleNameCacheFresh("Bus");
  EXPECT_FALSE(IsModuleNameCacheStale("Gate"));
  EXPECT_TRUE(IsModuleNameCacheStale("Net"));
  ResetNameGenerators();
  EXPECT_TRUE(IsModuleNameCacheStale("ModInst"));
  EXPECT_TRUE(IsModuleNameCacheStale("Gate"));
}
}  // namespace
