#include "layerset.h"
#include "messagerecorder.h"
#include "optionvalues.h"
#include "talvorc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
QList<int> Range(int from, int to)
{
  QList<int> list;
  for (int n = from; from <= to ? n <= to : n >= to; n += from <= to ? 1 : -1)
    list << n;
  return list;
}

// ---------------------------------------------------------------------------
// cBitSet windows and set operations

TEST(BitSetWindowTest, WindowsGrowAndShrinkInWholeBytes)
{
  cBitSet set;
  set.Include(100);
  EXPECT_EQ(set.WindowFirst(), 96);
  EXPECT_EQ(set.WindowBits(), 8);
  EXPECT_TRUE(set.IsStoredInline());

  set.Include(1);
  EXPECT_EQ(set.WindowFirst(), 0);
  EXPECT_EQ(set.WindowBits(), 104);  // 13 bytes, on the heap
  EXPECT_FALSE(set.IsStoredInline());
  EXPECT_EQ(set.ToList(), (QList<int>{1, 100}));

  set.Exclude(100);
  EXPECT_EQ(set.WindowFirst(), 0);
  EXPECT_EQ(set.WindowBits(), 8);
  EXPECT_TRUE(set.IsStoredInline());
  EXPECT_EQ(set.ToList(), (QList<int>{1}));

  set.Exclude(1);
  EXPECT_TRUE(set.IsEmpty());
  EXPECT_EQ(set.WindowBits(), 0);

  cBitSet negative;
  negative.Include(-5);
  EXPECT_EQ(negative.WindowFirst(), -8);
  EXPECT_EQ(negative.WindowBits(), 8);
  EXPECT_TRUE(negative.Contains(-5));
  EXPECT_EQ(negative.First(), -5);
  EXPECT_EQ(negative.Last(), -5);

  cBitSet ends;
  for (int n : {40000, -40000, 32768, -32769})
    ends.Include(n);
  EXPECT_TRUE(ends.IsEmpty());
  EXPECT_EQ(ends.WindowBits(), 0);
  ends.Include(32767);
  ends.Include(-32768);
  EXPECT_EQ(ends.ToList(), (QList<int>{-32768, 32767}));
  EXPECT_EQ(ends.WindowBits(), 65536);
}

TEST(BitSetWindowTest, EmptySetAnswers)
{
  const cBitSet empty;
  EXPECT_EQ(empty.First(), 0);
  EXPECT_EQ(empty.Last(), -1);
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_FALSE(empty.IsNotEmpty());
  for (int n : {-1, 0, 1, 255, 32767})
    EXPECT_FALSE(empty.Contains(n));
  EXPECT_EQ(empty.CountInRange(-100, 100), 0);
}

TEST(BitSetWindowTest, RangesMembersAndCounts)
{
  cBitSet set;
  set.IncludeRange(3, 21);
  EXPECT_EQ(set.ToList(), Range(3, 21));
  EXPECT_EQ(set.First(), 3);
  EXPECT_EQ(set.Last(), 21);
  EXPECT_EQ(set.CountInRange(0, 10), 8);
  EXPECT_EQ(set.CountInRange(21, 1000), 1);
  EXPECT_EQ(set.Count(), 19);

  set.IncludeRange(30, 20);  // high below low: nothing
  EXPECT_EQ(set.Count(), 19);
  set.IncludeRange(32760, 40000);  // clamped
  EXPECT_EQ(set.Last(), 32767);
  set.ExcludeRange(32000, 50000);
  EXPECT_EQ(set.Last(), 21);
  EXPECT_EQ(set.WindowFirst(), 0);
  EXPECT_EQ(set.WindowBits(), 24);

  set.ExcludeRange(4, 20);
  EXPECT_EQ(set.ToList(), (QList<int>{3, 21}));
  set.ExcludeRange(-10, 3);
  EXPECT_EQ(set.ToList(), (QList<int>{21}));
  EXPECT_EQ(set.WindowFirst(), 16);

  // Within one byte.
  cBitSet small;
  small.IncludeRange(9, 10);
  EXPECT_EQ(small.ToList(), (QList<int>{9, 10}));
  EXPECT_EQ(small.WindowFirst(), 8);
  EXPECT_EQ(small.WindowBits(), 8);
}

TEST(BitSetWindowTest, EqualityFollowsMembers)
{
  cBitSet a, b, c;
  a.Include(5);
  a.Include(20);
  b.Include(20);
  b.Include(5);
  c.Include(5);
  c.Include(20);
  c.Include(40);
  c.Exclude(40);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, c);
  c.Include(6);
  EXPECT_NE(a, c);
  EXPECT_EQ(cBitSet(), cBitSet() + 7 - 7);
  EXPECT_NE(cBitSet(8), cBitSet(16));
}

TEST(BitSetWindowTest, SetOperations)
{
  const cBitSet a{1, cBitSet::BSR, 20, 100, cBitSet::BSE};
  const cBitSet b{15, cBitSet::BSR, 40, 300, cBitSet::BSE};
  const cBitSet empty;

  struct
  {
    const char* what;
    cBitSet result;
    QList<int> members;
  } const cases[] = {
      {"a | b", a | b, Range(1, 40) + QList<int>{100, 300}},
      {"a & b", a & b, Range(15, 20)},
      {"a - b", a - b, Range(1, 14) + QList<int>{100}},
      {"b - a", b - a, Range(21, 40) + QList<int>{300}},
      {"a | empty", a | empty, a.ToList()},
      {"empty | a", empty | a, a.ToList()},
      {"a & empty", a & empty, {}},
      {"empty & a", empty & a, {}},
      {"a - empty", a - empty, a.ToList()},
      {"empty - a", empty - a, {}},
      {"disjoint &", cBitSet{1, 2, cBitSet::BSE} & cBitSet{500, cBitSet::BSE}, {}},
      {"a + 7 - 1", a + 7 - 1, Range(2, 20) + QList<int>{100}},
  };
  for (const auto& c : cases)
  {
    EXPECT_EQ(c.result.ToList(), c.members) << c.what;
    // Results are trimmed: equal to a set built member by member.
    cBitSet rebuilt;
    for (int n : c.members)
      rebuilt.Include(n);
    EXPECT_EQ(c.result, rebuilt) << c.what;
  }

  cBitSet self = a;
  self |= self;
  EXPECT_EQ(self, a);
  self -= self;
  EXPECT_TRUE(self.IsEmpty());
  self = a;
  self &= self;
  EXPECT_EQ(self, a);
}

TEST(BitSetWindowTest, CopiesAreIndependent)
{
  cBitSet big;
  big.IncludeRange(0, 200);
  cBitSet copy(big);
  copy.Exclude(100);
  EXPECT_TRUE(big.Contains(100));
  EXPECT_FALSE(copy.Contains(100));
  cBitSet assigned;
  assigned = big;
  big.Clear();
  EXPECT_EQ(assigned.Count(), 201);
  cBitSet moved(std::move(assigned));
  EXPECT_EQ(moved.Count(), 201);
  big = std::move(moved);
  EXPECT_EQ(big.Count(), 201);
}

TEST(BitSetWindowTest, ListsChainRanges)
{
  const int R = cBitSet::BSR, E = cBitSet::BSE;
  // A range marker after a range end continues from that number.
  EXPECT_EQ((cBitSet{1, R, 3, R, 6, E}).ToList(), Range(1, 6));
  EXPECT_EQ((cBitSet{10, R, 8, 20, E}).ToList(), (QList<int>{8, 9, 10, 20}));
  // Negative members and the old markers' values are plain numbers now.
  EXPECT_EQ((cBitSet{-2, -1, E}).ToList(), (QList<int>{-2, -1}));
  EXPECT_TRUE((cBitSet{E}).IsEmpty());
}

TEST(BitSetWindowTest, DumpWritesLabelAndMembers)
{
  const cBitSet set{17, 18, cBitSet::BSE};
  testing::internal::CaptureStderr();
  set.Dump("pads");
  cBitSet().Dump("none");
  const std::string text = testing::internal::GetCapturedStderr();
  EXPECT_EQ(text, "      pads: 17 18\n      none:\n");
}

TEST(BitSetWindowTest, InternalErrorEndsTheProgram)
{
  EXPECT_EXIT(InternalError(QStringLiteral("Internal Error: bitset to big!")), testing::ExitedWithCode(1),
              "Internal Error: bitset to big!");
}

// ---------------------------------------------------------------------------
// Static sets and flag tables

TEST(LayerSetTest, StaticSets)
{
  struct
  {
    const char* name;
    const cBitSet& set;
    QList<int> members;
  } const cases[] = {
      {"BoardLayers", BoardLayers(), Range(1, 80)},
      {"SchematicLayers", SchematicLayers(), Range(88, 99)},
      {"BoardAndSchematicLayers", BoardAndSchematicLayers(), Range(1, 80) + Range(88, 99)},
      {"CopperKeepoutRestrictLayers", CopperKeepoutRestrictLayers(), Range(1, 16) + Range(39, 42)},
      {"GraphicAndUserLayers", GraphicAndUserLayers(),
       QList<int>{20, 21, 22, 25, 26, 27, 28, 31, 32, 35, 36, 47, 48, 49, 51, 52} + Range(100, 255)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.set.ToList(), c.members) << c.name;
  EXPECT_EQ((AllLayers() - SchematicLayers()).Count(), 255 - 12);

  for (int n : {0, 256, -1})
    EXPECT_FALSE(IsValidLayerNumber(n)) << n;
  for (int n : {1, 255})
    EXPECT_TRUE(IsValidLayerNumber(n)) << n;
}

TEST(LayerInfoTest, Defaults)
{
  const cLayerInfo info;
  EXPECT_EQ(info.Flags(0), 0);
  EXPECT_EQ(info.Flags(1), 15);
  EXPECT_EQ(info.Flags(16), 15 | LAYER_BOTTOM_SIDE);
  EXPECT_EQ(info.Flags(52), 15 | LAYER_BOTTOM_SIDE);
  EXPECT_EQ(info.Flags(51), 15);
  EXPECT_EQ(info.Flags(255), 15);
  EXPECT_TRUE(info.IsDisplayed(1));
  EXPECT_FALSE(info.IsDisplayed(0));

  struct
  {
    int layer, mirror, colour, fill;
  } const cases[] = {
      {0, 0, 15, 1},    {1, 16, 4, 1},   {16, 1, 1, 1},    {2, 2, 16, 1},   {11, 11, 30, 1},  {15, 15, 23, 1},
      {17, 17, 2, 1},   {21, 22, 7, 1},  {22, 21, 7, 1},   {29, 30, 7, 3},  {30, 29, 7, 6},   {41, 42, 4, 10},
      {42, 41, 1, 10},  {43, 43, 2, 10}, {51, 52, 7, 1},   {59, 60, 7, 1},  {61, 61, 7, 1},   {94, 94, 4, 1},
      {98, 98, 6, 1},   {200, 200, 7, 1},
  };
  for (const auto& c : cases)
  {
    EXPECT_EQ(info.Mirror(c.layer), c.mirror) << c.layer;
    EXPECT_EQ(info.Colour(c.layer), c.colour) << c.layer;
    EXPECT_EQ(info.Fill(c.layer), c.fill) << c.layer;
  }
}

TEST(LayerInfoTest, SavesNestTwoDeep)
{
  cLayerInfo info;
  info.SetLayerFlag(1, LAYER_VISIBLE_LOW, false);  // state A
  info.SaveFlags();
  info.SetLayerFlag(2, LAYER_VISIBLE_LOW, false);  // state B
  info.SaveFlags();
  info.SetLayerFlag(3, LAYER_VISIBLE_LOW, false);  // state C
  testing::internal::CaptureStderr();
  info.SaveFlags();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Internal error in cLayerInfo!\n");
  info.SetLayerFlag(4, LAYER_VISIBLE_LOW, false);

  info.RestoreFlags();  // matches the refused save: nothing
  EXPECT_FALSE(info.IsDisplayed(4));
  info.RestoreFlags();  // back to B
  EXPECT_TRUE(info.IsDisplayed(3));
  EXPECT_TRUE(info.IsDisplayed(4));
  EXPECT_FALSE(info.IsDisplayed(2));
  info.RestoreFlags();  // back to A
  EXPECT_TRUE(info.IsDisplayed(2));
  EXPECT_FALSE(info.IsDisplayed(1));
  EXPECT_EQ(info.SaveDepth(), 0);
}

TEST(LayerInfoTest, FlagTableHelpers)
{
  cLayerInfo info;
  uint8_t* flags = info.FlagTable();

  cBitSet displayed;
  BitSetFromFlagTable(flags, displayed, LAYER_DISPLAYED);
  EXPECT_EQ(displayed, AllLayers());
  BitSetFromFlagTable(flags, displayed, LAYER_BOTTOM_SIDE);
  EXPECT_EQ(displayed.ToList(), (QList<int>{16, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40, 42, 52}));

  // Hide the copper layers that are bottom layers: only 16.
  UpdateFlagTableForBitSet(flags, CopperLayers(), 0, LAYER_VISIBLE | LAYER_SHOWN, LAYER_BOTTOM_SIDE);
  EXPECT_EQ(info.Flags(16), LAYER_AVAILABLE | LAYER_ACTIVE | LAYER_BOTTOM_SIDE);
  EXPECT_EQ(info.Flags(1), 15);
  // Set bits win over clear bits.
  UpdateFlagTableForBitSet(flags, cBitSet{16, cBitSet::BSE}, LAYER_VISIBLE_LOW, LAYER_VISIBLE | LAYER_ACTIVE, 0);
  EXPECT_EQ(info.Flags(16), LAYER_AVAILABLE | LAYER_VISIBLE_LOW | LAYER_BOTTOM_SIDE);

  // A package editor: everything but schematic layers.
  SetAvailableLayers(flags, AllLayers() - SchematicLayers());
  EXPECT_TRUE(info.Flags(1) & LAYER_AVAILABLE);
  EXPECT_TRUE(info.Flags(150) & LAYER_AVAILABLE);
  EXPECT_FALSE(info.Flags(91) & LAYER_AVAILABLE);
  // A device-set editor: everything but board layers; layers outside both
  // ranges keep their bit.
  SetAvailableLayers(flags, AllLayers() - BoardLayers());
  EXPECT_FALSE(info.Flags(1) & LAYER_AVAILABLE);
  EXPECT_TRUE(info.Flags(91) & LAYER_AVAILABLE);
  EXPECT_TRUE(info.Flags(85) & LAYER_AVAILABLE);
}

// ---------------------------------------------------------------------------
// Layer sequence

class LayerSequenceTest : public ::testing::Test
{
protected:
  void TearDown() override { SetSequenceText(QString()); }
  // Through the settings store, as the options do.
  static void SetSequenceText(const QString& text)
  {
    cTalvoRc::Instance().SetString(QStringLiteral("Option.LayerSequence"), text, true);
  }
  static QList<int> Walk(bool forward, bool zero = false, int excluded = 0)
  {
    cLayerSequence sequence(forward, zero, excluded);
    QList<int> list;
    for (int i = 0; i < 300; ++i)
    {
      const int n = sequence.Next();
      list << n;
      if (n == -1)
        break;
    }
    return list;
  }
  TalvoTest::tMessageRecorder sink;
};

TEST_F(LayerSequenceTest, DefaultSequenceWalksBothWays)
{
  SetSequenceText(QString());
  EXPECT_EQ(DefaultLayerSequence().size(), 110);
  EXPECT_EQ(LayerSequenceEntries(), DefaultLayerSequence());

  const QList<int> backward = Range(99, 61) +
                              QList<int>{24, 28, 26, 60, 58, 56, 54, 52, 22, 38, 36, 32, 30, 34, 40, 42} +
                              Range(16, 1) +
                              QList<int>{17, 18, 43, 41, 39, 33, 29, 31, 35, 37, 45, 44, 21, 51, 50, 53, 55, 57,
                                         59, 25, 27, 23, 46, 20, 47, 19, 49, 48} +
                              Range(100, 255) + QList<int>{-1};
  EXPECT_EQ(Walk(false), backward);

  const QList<int> forward = QList<int>{23, 27, 25, 59, 57, 55, 53, 50, 51, 21, 37, 35, 31, 29, 33, 39, 41} +
                             Range(1, 16) +
                             QList<int>{17, 18, 43, 42, 40, 34, 30, 32, 36, 38, 45, 44, 22, 52, 54, 56, 58, 60,
                                        26, 28, 24, 46, 20, 47, 19, 49, 48} +
                             Range(61, 99) + Range(100, 255) + QList<int>{-1};
  EXPECT_EQ(Walk(true), forward);
  EXPECT_TRUE(sink.texts.isEmpty());
}

TEST_F(LayerSequenceTest, LayerZeroComesLastAndTheEndRepeats)
{
  SetSequenceText(QStringLiteral("5"));
  cLayerSequence sequence(true, true);
  QList<int> list;
  for (int i = 0; i < 258; ++i)
    list << sequence.Next();
  EXPECT_EQ(list.first(), 5);
  EXPECT_EQ(list.at(255), 0);
  EXPECT_EQ(list.at(256), -1);
  EXPECT_EQ(list.at(257), -1);

  // Reset starts again, layer 0 included.
  sequence.Reset();
  EXPECT_EQ(sequence.Next(), 5);
  int last = 0, count = 1;
  for (int n = sequence.Next(); n != -1; n = sequence.Next())
  {
    last = n;
    ++count;
  }
  EXPECT_EQ(last, 0);
  EXPECT_EQ(count, 256);
}

TEST_F(LayerSequenceTest, ParsesEntries)
{
  const int T = LAYER_SEQUENCE_TOP, B = LAYER_SEQUENCE_BOTTOM;
  struct
  {
    const char* text;
    int excluded;
    QVector<int> entries;
  } const cases[] = {
      {"1-4b", 0, {1 + B, 2 + B, 3 + B, 4 + B}},
      {"4-1", 0, {4, 3, 2, 1}},
      {"  16t   17  ", 0, {16 + T, 17}},
      {"17 17t 17b 18", 17, {17 + T, 17 + B, 18}},
      {"255 1-3t", 2 + T, {255, 1 + T, 3 + T}},
      {"200 *", 0, QVector<int>{200} + DefaultLayerSequence()},
  };
  for (const auto& c : cases)
  {
    ParseLayerSequence(QString::fromLatin1(c.text), c.excluded);
    EXPECT_EQ(LayerSequenceEntries(), c.entries) << c.text;
  }

  // "*" leaves out the excluded entry too.
  ParseLayerSequence(QStringLiteral("*"), 23);
  EXPECT_EQ(LayerSequenceEntries().size(), 109);
  EXPECT_FALSE(LayerSequenceEntries().contains(23));
  EXPECT_TRUE(sink.texts.isEmpty());
}

TEST_F(LayerSequenceTest, InvalidEntriesFallBackToTheDefault)
{
  struct
  {
    QString text;
    QString message;
  } const cases[] = {
      {"1 2 T 3", "Invalid layer sequence entry 'T'"},
      {"1 0 3", "Invalid layer sequence entry '0'"},
      {"17T", "Invalid layer sequence entry '17T'"},
      {"3-3", "Invalid layer sequence entry '3-3'"},
      {"256", "Invalid layer sequence entry '256'"},
      {"1-256", "Invalid layer sequence entry '1-256'"},
      {"0001", "Invalid layer sequence entry '0001'"},
      {"1,2", "Invalid layer sequence entry '1,2'"},
  };
  for (const auto& c : cases)
  {
    sink.texts.clear();
    ParseLayerSequence(c.text, 0);
    ASSERT_EQ(sink.texts.size(), 1) << c.text.toStdString();
    EXPECT_EQ(sink.texts.first(), c.message);
    EXPECT_EQ(LayerSequenceEntries(), DefaultLayerSequence()) << c.text.toStdString();
  }

  // The default without the excluded code.
  sink.texts.clear();
  ParseLayerSequence(QStringLiteral("x"), 23);
  EXPECT_EQ(LayerSequenceEntries().size(), 109);
}

TEST_F(LayerSequenceTest, AtMost510Entries)
{
  QStringList parts;
  for (int i = 0; i < 510; ++i)
    parts << QString::number(i % 255 + 1);
  ParseLayerSequence(parts.join(QLatin1Char(' ')), 0);
  EXPECT_TRUE(sink.texts.isEmpty());
  EXPECT_EQ(LayerSequenceEntries().size(), 510);

  parts << QStringLiteral("7");
  const QString text = parts.join(QLatin1Char(' '));
  ParseLayerSequence(text, 0);
  ASSERT_EQ(sink.texts.size(), 1);
  EXPECT_EQ(sink.texts.first(), QStringLiteral("Too many layers in layer sequence '%1'").arg(text));
  EXPECT_EQ(LayerSequenceEntries(), DefaultLayerSequence());

  // Ranges and "*" count as their entries.
  sink.texts.clear();
  ParseLayerSequence(QStringLiteral("* * * * 1-255"), 0);
  EXPECT_EQ(sink.texts.size(), 1);
  sink.texts.clear();
  ParseLayerSequence(QStringLiteral("1-255 255-1"), 0);
  EXPECT_TRUE(sink.texts.isEmpty());
  EXPECT_EQ(LayerSequenceEntries().size(), 510);
}

TEST_F(LayerSequenceTest, SidesDecideTheWalksThatUseAnEntry)
{
  // Forward skips "t" entries: 16 then comes among the leftovers.
  SetSequenceText(QStringLiteral("16t 20 3b"));
  QList<int> forward = Walk(true);
  EXPECT_EQ(forward.mid(0, 3), (QList<int>{20, 3, 1}));
  EXPECT_EQ(forward.indexOf(16), 16);  // 1, 2, 4 ... 15 come first among the leftovers
  EXPECT_EQ(forward.size(), 256);

  QList<int> backward = Walk(false);
  EXPECT_EQ(backward.mid(0, 3), (QList<int>{20, 16, 1}));
  EXPECT_EQ(backward.size(), 256);

  // Every layer exactly once either way.
  for (const QList<int>& walk : {forward, backward})
  {
    QList<int> sorted = walk.mid(0, 255);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, Range(1, 255));
  }
}

TEST_F(LayerSequenceTest, TheSettingIsReparsedWhenItChanges)
{
  SetSequenceText(QStringLiteral("7 8"));
  EXPECT_EQ(LayerSequenceEntries(), (QVector<int>{7, 8}));
  sink.texts.clear();
  SetSequenceText(QStringLiteral("bad"));
  EXPECT_EQ(sink.texts.size(), 1);
  EXPECT_EQ(LayerSequenceEntries(), DefaultLayerSequence());

  // Every walk parses the setting again, with its excluded code.
  g_LayerSequence = QStringLiteral("9 10");
  const QList<int> walk = Walk(true, false, 9);
  EXPECT_EQ(walk.first(), 10);
}
}  // namespace
