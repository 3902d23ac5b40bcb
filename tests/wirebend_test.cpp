// Wire-bend style switching: the queries on the set in use and the right
// click with and without Ctrl and Shift, the allowed-style mask and the
// legacy option that exchanges the roles of Ctrl.
#include "messagerecorder.h"
#include "optionvalues.h"
#include "restore.h"
#include "settings.h"
#include "status.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr int SHIFT = 33554432;
constexpr int CTRL = 67108864;

class WireBendTest : public ::testing::Test
{
protected:
  TalvoTest::tRestoreOnExit<bool> legacy{g_LegacyRightClickWireBendStyle, false};
  TalvoTest::tWindowRecorder events;
};

TEST_F(WireBendTest, QueriesOnTheSetInUse)
{
  cEditParameters p(DRAWING_BOARD);
  struct tCase
  {
    int set;
    int style;
    int entry;
    int next;
    int previous;
    int alternative;
  };
  const tCase cases[] = {
      // set 0: {0,4} {1,3} {2} {5,6} {6,5} {7}
      {0, 0, 0, 1, 7, 4},
      {0, 4, 0, 1, 7, 0},
      {0, 1, 1, 2, 0, 3},
      {0, 2, 2, 5, 1, 2},
      {0, 5, 3, 6, 2, 6},
      {0, 6, 3, 7, 2, 5},  // the entry after 6's starts with 6: one further
      {0, 7, 5, 0, 6, 7},
      {0, 8, 0, 1, 7, 0},  // a style in no entry belongs to entry 0
      // set 1: {0,4} {1,3} {2} {8} {9} {7}
      {1, 2, 2, 8, 1, 2},
      {1, 7, 5, 0, 9, 7},
      // set 2: {0,4} {1,3} {8} {9} {7}
      {2, 1, 1, 8, 0, 3},
      {2, 0, 0, 1, 7, 4},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE("set " + std::to_string(c.set) + " style " + std::to_string(c.style));
    p.SelectWireBendSet(c.set);
    EXPECT_EQ(p.WireBendEntryIndex(c.style), c.entry);
    EXPECT_EQ(p.NextWireBendStyle(c.style), c.next);
    EXPECT_EQ(p.PreviousWireBendStyle(c.style), c.previous);
    EXPECT_EQ(p.AlternativeWireBendStyle(c.style), c.alternative);
  }
  p.SelectWireBendSet(0);
  EXPECT_EQ(p.HighestWireBendStyle(), 7);
  p.SelectWireBendSet(2);
  EXPECT_EQ(p.HighestWireBendStyle(), 9);
  EXPECT_EQ(p.GetWireBendSet().size(), 5);
  EXPECT_STREQ(p.GetWireBendSet()[2].iconName, "WireBend8");
  EXPECT_FALSE(IsWireBendInSet(2, 2));
  EXPECT_TRUE(IsWireBendInSet(2, 9));
  EXPECT_TRUE(IsWireBendInSet(0, 6));
  EXPECT_FALSE(IsWireBendInSet(0, 8));
}

TEST_F(WireBendTest, RightClickSwitching)
{
  struct tCase
  {
    int drawing;
    int set;
    bool legacy;
    int modifiers;
    int from;
    int to;
  };
  const tCase cases[] = {
      {DRAWING_BOARD, 0, false, 0, 1, 3},            // alternative within the entry
      {DRAWING_BOARD, 0, false, 0, 6, 5},
      {DRAWING_BOARD, 0, false, 0, 2, 2},            // an entry of one style keeps it
      {DRAWING_BOARD, 0, false, CTRL, 1, 2},         // walk to the next entry
      {DRAWING_BOARD, 0, false, CTRL, 6, 7},
      {DRAWING_BOARD, 0, false, CTRL | SHIFT, 0, 7}, // backwards
      {DRAWING_BOARD, 0, false, CTRL | SHIFT, 5, 2},
      {DRAWING_BOARD, 0, true, CTRL, 1, 3},          // legacy: roles exchanged
      {DRAWING_BOARD, 0, true, 0, 1, 2},
      {DRAWING_BOARD, 0, true, SHIFT, 1, 0},
      {DRAWING_SCHEMATIC, 0, false, CTRL, 2, 0},     // 5, 6 and 7 are not allowed
      {DRAWING_SCHEMATIC, 0, false, CTRL | SHIFT, 0, 2},
      {DRAWING_BOARD, 2, false, CTRL, 1, 8},
      {DRAWING_BOARD, 1, false, CTRL, 9, 7},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.from) + " modifiers " + std::to_string(c.modifiers) +
                 (c.legacy ? " legacy" : ""));
    g_LegacyRightClickWireBendStyle = c.legacy;
    cEditParameters p(c.drawing);
    p.SelectWireBendSet(c.set);
    p.SetWireBendStyle(c.from);
    events.posted.clear();
    EXPECT_TRUE(p.SwitchWireBend(c.modifiers));
    EXPECT_EQ(p.GetWireBendStyle(), c.to);
    EXPECT_EQ(events.posted, std::vector<int>{7});
  }
}

TEST_F(WireBendTest, WalkGivesUpWhenNoStyleIsAllowed)
{
  cEditParameters p(DRAWING_BOARD);
  p.SetAllowedWireBendStyles(1u << 9);  // only style 9, which set 0 does not offer
  p.SetWireBendStyle(1);
  EXPECT_FALSE(p.SwitchWireBend(CTRL));
  EXPECT_EQ(p.GetWireBendStyle(), 1);
  EXPECT_TRUE(events.posted.empty());

  // The mask takes the style number modulo 32 and 0 allows everything.
  p.SetAllowedWireBendStyles(1u << 7);
  EXPECT_TRUE(p.SwitchWireBend(CTRL));
  EXPECT_EQ(p.GetWireBendStyle(), 7);
  EXPECT_TRUE(p.IsWireBendStyleAllowed(39));
  p.SetAllowedWireBendStyles(0);
  EXPECT_TRUE(p.IsWireBendStyleAllowed(5));
}
}  // namespace
