// The event queue of an editor.
#include "editorevents.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<uint32_t> Kinds(const cEventQueue& queue)
{
  std::vector<uint32_t> kinds;
  for (int i = 0; i < queue.Size(); ++i)
    kinds.push_back(queue.At(i).kind);
  return kinds;
}

cEventQueue QueueOf(const std::vector<uint32_t>& kinds)
{
  cEventQueue queue;
  for (uint32_t kind : kinds)
    queue.Add(cEvent(kind));
  return queue;
}

struct tDiscardCase
{
  std::vector<uint32_t> before;
  uint32_t result;
  std::vector<uint32_t> after;
};

TEST(EventQueue, DiscardStatementStopsAtItsEndOrAtAnUndoStep)
{
  const std::vector<tDiscardCase> cases = {
      {{86, EV_WORD, EV_POINT, EV_END_OF_LINE, 64}, EV_END_OF_LINE, {64}},
      {{EV_WORD, EV_EXECUTE, EV_REST_OF_LINE}, EV_EXECUTE, {EV_REST_OF_LINE}},
      {{EV_WORD, EV_OPEN_UNDO_STEP, EV_END_OF_LINE}, 0, {EV_OPEN_UNDO_STEP, EV_END_OF_LINE}},
      {{EV_CLOSE_UNDO_STEP, EV_EXECUTE}, 0, {EV_CLOSE_UNDO_STEP, EV_EXECUTE}},
      {{EV_WORD, EV_POINT}, 0, {}},
      {{}, 0, {}},
  };
  for (const tDiscardCase& c : cases)
  {
    cEventQueue queue = QueueOf(c.before);
    EXPECT_EQ(queue.DiscardStatement(), c.result);
    EXPECT_EQ(Kinds(queue), c.after);
  }
}

TEST(EventQueue, AddsAtEitherEndAndPrependsAnotherQueueInOrder)
{
  cEventQueue queue = QueueOf({EV_WORD, EV_END_OF_LINE});
  queue.Add(cEvent(EV_STRING, "s"), true);
  cEventQueue front = QueueOf({86, EV_POINT});
  queue.Prepend(front);
  EXPECT_TRUE(front.IsEmpty());
  EXPECT_EQ(Kinds(queue), (std::vector<uint32_t>{86, EV_POINT, EV_STRING, EV_WORD, EV_END_OF_LINE}));
  EXPECT_EQ(queue.At(2).text, "s");
  ASSERT_NE(queue.Last(), nullptr);
  EXPECT_EQ(queue.Last()->kind, uint32_t(EV_END_OF_LINE));
  EXPECT_EQ(queue.TakeFirst().kind, 86u);
  EXPECT_EQ(queue.Size(), 4);
  EXPECT_EQ(cEventQueue().Last(), nullptr);
}

TEST(EventQueue, FurtherInputUnlessEmptyOrAtAnEndOfLine)
{
  EXPECT_FALSE(QueueOf({}).HasFurtherInput(false));
  EXPECT_TRUE(QueueOf({}).HasFurtherInput(true));
  EXPECT_FALSE(QueueOf({EV_END_OF_LINE, EV_WORD}).HasFurtherInput(false));
  EXPECT_TRUE(QueueOf({EV_WORD, EV_END_OF_LINE}).HasFurtherInput(false));
}
}  // namespace
