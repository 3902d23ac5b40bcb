// Hash-table entries and the location table: bucket rings, layer matching of
// connection points, owners, and the process-wide current table.
#include "nametableentries.h"

#include "standinobjects.h"

#include <gtest/gtest.h>

extern "C" {
int talvo_test_app_kind = 0;
}

using namespace Standin;

namespace
{
class tSheet : public tBoxOf<oEditable>
{
public:
  using tBoxOf<oEditable>::tBoxOf;
  STANDIN_KIND(Sheet)
  oAny* Duplicate() const override { return new tSheet(*this); }
};

// An entry that counts its deletions.
int g_deleted = 0;
class tCountedName : public cHashItem
{
public:
  tCountedName(uint32_t hash, int key, bool counted = true) : hash(hash), key(key), counted(counted) {}
  ~tCountedName() override
  {
    if (counted)
      ++g_deleted;
  }
  uint32_t HashValue() const override { return hash; }
  bool Equals(const cHashItem& other) const override
  {
    return static_cast<const tCountedName&>(other).key == key;
  }
  uint32_t hash;
  int key;
  bool counted;
};

TEST(HashTable, RingsPerBucketAndOwnership)
{
  g_deleted = 0;
  {
    cHashTable table(10);
    auto* a = new tCountedName(3, 1);
    auto* b = new tCountedName(13, 2);  // same bucket, other key
    auto* c = new tCountedName(0x10003, 3);  // only the low 16 bits count
    auto* again = new tCountedName(23, 1);  // same key as a
    EXPECT_EQ(table.Insert(a), a);
    EXPECT_EQ(a->Next(), a);  // a single entry is a ring of one
    EXPECT_EQ(table.Insert(b), b);
    EXPECT_EQ(table.Insert(c), c);
    EXPECT_EQ(table.BucketOf(*c), 3);
    EXPECT_EQ(table.BucketSize(3), 3);
    // Walking the ring from any entry comes back to it.
    const cHashItem* item = b;
    for (int i = 0; i < 3; ++i)
      item = item->Next();
    EXPECT_EQ(item, b);
    // The equal entry answers; the new one is not taken (lookup uses the
    // probe's bucket, 23 % 10 = 3).
    EXPECT_EQ(table.Insert(again), a);
    EXPECT_EQ(table.Count(), 3);
    delete again;
    EXPECT_EQ(g_deleted, 1);
    const tCountedName probe(13, 2, false);
    EXPECT_EQ(table.Find(probe), b);
    const tCountedName absent(13, 9, false);
    EXPECT_EQ(table.Find(absent), nullptr);
    table.Clear();
    EXPECT_EQ(g_deleted, 4);
    EXPECT_EQ(table.Count(), 0);
    table.Insert(new tCountedName(1, 1));
  }
  EXPECT_EQ(g_deleted, 5);  // the table deletes what it holds at its end
  QStringList names;
  tCountedName entry(0, 0, false);
  entry.AppendNames(names);
  EXPECT_EQ(names, QStringList{QString("")});
}

TEST(HashTable, NameEntriesAndRanges)
{
  cHashTable table(16);
  cName* gnd = new cName("GND");
  EXPECT_EQ(table.Insert(gnd), gnd);
  cName other("GND");
  EXPECT_EQ(table.Insert(&other), gnd);
  EXPECT_EQ(table.Find(cName("gnd")), nullptr);  // exact comparison
  cNameRange* range = new cNameRange("N$");
  table.Insert(range);
  range->NextFree();
  range->NextFree();
  // A name and a range with the same text are different keys.
  EXPECT_EQ(table.Find(cNameRange("GND")), nullptr);
  QStringList names;
  gnd->AppendNames(names);
  range->AppendNames(names);
  EXPECT_EQ(names, (QStringList{"GND", "N$1", "N$2"}));
}

TEST(Location, HashAndLayerMatching)
{
  EXPECT_EQ(cLocation(10, 20, 1).HashValue(), cLocation(20, 10, 1).HashValue());
  EXPECT_EQ(cLocation(-5, 2, 1).HashValue(), uint32_t(-3));

  struct tCase
  {
    int layerA, layerB;
    bool equal;
  } cases[] = {
      {1, 1, true},   {17, 1, true},  {17, 16, true}, {1, 17, true},  {17, 21, false},
      {19, 21, true}, {91, 19, true}, {1, 16, false}, {17, 18, false}, {91, 91, true},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.layerA << " vs " << c.layerB);
    EXPECT_EQ(cLocation(7, 8, c.layerA).Equals(cLocation(7, 8, c.layerB)), c.equal);
  }
  EXPECT_FALSE(cLocation(10, 20, 1).Equals(cLocation(20, 10, 1)));
  EXPECT_FALSE(cLocation(10, 20, 19).Equals(cLocation(10, 21, 19)));
}

TEST(LocationTable, EntriesOwnersAndSharedBuckets)
{
  tLocationTable table(nullptr);
  EXPECT_EQ(tLocationTable::Current(), nullptr);
  tLeaf segmentA, segmentB;
  EXPECT_FALSE(table.SelectOwner(&segmentA));
  EXPECT_TRUE(table.SelectOwner(&segmentA));
  table.Add(10, 20, 1);
  table.Add(20, 10, 1);
  table.Add(10, 20, 1);
  table.Add(10, 20, 17);  // equal to the copper entry: not added
  EXPECT_EQ(table.Count(), 2);
  EXPECT_TRUE(table.Contains(10, 20, 1));
  EXPECT_TRUE(table.Contains(20, 10, 16) == false);
  EXPECT_TRUE(table.Contains(20, 10, 17));
  EXPECT_TRUE(table.Contains(20, 10, 19));
  EXPECT_FALSE(table.Contains(20, 11, 1));

  // Another owner empties the table.
  EXPECT_FALSE(table.SelectOwner(&segmentB));
  EXPECT_EQ(table.Count(), 0);
  EXPECT_FALSE(table.Contains(10, 20, 1));
  EXPECT_FALSE(table.SelectOwner(&segmentA));
  EXPECT_EQ(table.Owner(), &segmentA);
}

TEST(LocationTable, OnlyBoardsAndSheetsInstallTheCurrentTable)
{
  tSymbol symbol;
  tBoard board;
  tSheet sheet;
  {
    tLocationTable forSymbol(&symbol);
    EXPECT_EQ(tLocationTable::Current(), nullptr);
  }
  {
    tLocationTable forBoard(&board);
    EXPECT_EQ(tLocationTable::Current(), &forBoard);
  }
  EXPECT_EQ(tLocationTable::Current(), nullptr);
  {
    tLocationTable forSheet(&sheet);
    EXPECT_EQ(tLocationTable::Current(), &forSheet);
    {
      // A nested run gets its own table and gives the slot back at its end.
      tLocationTable inner(&board);
      EXPECT_EQ(tLocationTable::Current(), &inner);
      tLocationTable notInstalled(&symbol);
      EXPECT_EQ(tLocationTable::Current(), &inner);
    }
    EXPECT_EQ(tLocationTable::Current(), &forSheet);
  }
  EXPECT_EQ(tLocationTable::Current(), nullptr);
}
}  // namespace
