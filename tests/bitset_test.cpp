#include "bitset.h"
#include "messagerecorder.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace
{
// Collects the messages that would be shown (the message box is used when
// a graphical application object runs).
class BitSetTest : public ::testing::Test
{
protected:
  TalvoTest::tMessageRecorder sink;
};

using B = cBitSet;

TEST_F(BitSetTest, ListsWithRangesBuildTheirMembers)
{
  struct tCase
  {
    cBitSet set;
    QList<int> members;
  };
  const tCase cases[] = {
      {B{1, B::BSR, 4, B::BSE}, {1, 2, 3, 4}},
      {B{7, B::BSR, 5, B::BSE}, {5, 6, 7}},  // a range counting down
      {B{1, 16, B::BSE}, {1, 16}},
      {B{3, B::BSE, 9}, {3}},  // nothing after the end marker
      {B{20, 21, 100, B::BSR, 102, 5, B::BSE}, {5, 20, 21, 100, 101, 102}},
      {B{255, 0, B::BSE}, {0, 255}},
  };
  for (const tCase& c : cases)
    EXPECT_EQ(c.set.ToList(), c.members);
  EXPECT_TRUE(sink.texts.isEmpty());
}

TEST_F(BitSetTest, MalformedListsEndTheProgram)
{
  struct tCase
  {
    std::vector<int> items;
    QString message;
  };
  std::vector<int> tooLong;
  for (int i = 0; i < 44; ++i)
    tooLong.push_back(i + 1);
  tooLong.push_back(B::BSE);
  std::vector<int> longest(tooLong.begin(), tooLong.end());
  longest.erase(longest.begin());  // 43 items: the first and 42 after it

  const tCase cases[] = {
      {{B::BSR, 4, B::BSE}, B::StartsWithRangeMessage()},
      {{1, B::BSR, B::BSE}, B::EndsWithRangeMessage()},
      {tooLong, B::TooBigMessage()},
  };
  // A malformed list is a programming error: the message goes to the
  // standard error stream and the program ends with exit code 1.
  for (const tCase& c : cases)
    EXPECT_EXIT(cBitSet(c.items.data(), int(c.items.size())), testing::ExitedWithCode(1),
                QRegularExpression::escape(c.message).toStdString());
  EXPECT_EQ(B::StartsWithRangeMessage(), "Internal Error: bitset starts with BSR!");
  EXPECT_EQ(B::TooBigMessage(), "Internal Error: bitset to big!");

  sink.texts.clear();
  cBitSet ok(longest.data(), int(longest.size()));
  EXPECT_TRUE(sink.texts.isEmpty());
  EXPECT_EQ(ok.Count(), 43);
}

TEST_F(BitSetTest, UnionAndAddingLeaveTheOperandsAlone)
{
  const cBitSet a{1, B::BSR, 3, B::BSE};
  const cBitSet b{10, B::BSE};
  const cBitSet u = a | b;
  const cBitSet plus = a + 42;
  EXPECT_EQ(u.ToList(), (QList<int>{1, 2, 3, 10}));
  EXPECT_EQ(plus.ToList(), (QList<int>{1, 2, 3, 42}));
  EXPECT_EQ(a.ToList(), (QList<int>{1, 2, 3}));
  EXPECT_FALSE(a.Contains(42));
  EXPECT_FALSE(a.Contains(-1));
  EXPECT_FALSE(a.Contains(256));
}
}  // namespace
