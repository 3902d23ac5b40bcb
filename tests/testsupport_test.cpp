// The shared test support: scope objects that restore global state also when
// an assertion ends a test early, the message and window recorders, and the
// undo fixture over a real board.
#include "messagerecorder.h"
#include "qtprint.h"
#include "restore.h"
#include "undofixture.h"

#include "messages.h"
#include "o_board.h"
#include "o_drawin.h"
#include "scriptchain.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace
{
int g_Value = 1;
cMessageBoxSink* g_SinkInScope = nullptr;

class tQuietSink : public cMessageBoxSink
{
 public:
  int ShowMessageBox(int, const QString&, bool) override { return MSG_NO; }
  void Beep() override {}
};
}  // namespace

TEST(RestoreOnExit, VariableComesBackAfterAFailedAssertion)
{
  g_Value = 1;
  EXPECT_FATAL_FAILURE(
      {
        TalvoTest::tRestoreOnExit<int> keep(g_Value, 5);
        ASSERT_EQ(g_Value, 6);
      },
      "g_Value");
  EXPECT_EQ(g_Value, 1);
  {
    TalvoTest::tRestoreOnExit<int> keep(g_Value);
    g_Value = 9;
    EXPECT_EQ(keep.Saved(), 1);
  }
  EXPECT_EQ(g_Value, 1);
}

TEST(RestoreOnExit, StateBehindASetterComesBackAfterAFailedAssertion)
{
  tQuietSink before;
  SetMessageBoxSink(&before);
  EXPECT_FATAL_FAILURE(
      {
        auto keep = TalvoTest::RestoreOnExit(GetMessageBoxSink, SetMessageBoxSink);
        SetMessageBoxSink(nullptr);
        g_SinkInScope = GetMessageBoxSink();
        ASSERT_NE(GetMessageBoxSink(), nullptr);
      },
      "GetMessageBoxSink");
  EXPECT_EQ(g_SinkInScope, nullptr);
  EXPECT_EQ(GetMessageBoxSink(), &before);
  SetMessageBoxSink(nullptr);
}

TEST(RestoreOnExit, EnvironmentVariablesAreSetOrRemovedAndComeBack)
{
  const struct
  {
    const char* before;  // null: not set
    const char* during;  // null: removed
  } cases[] = {{nullptr, "x"}, {"a", "b"}, {"a", nullptr}, {"a", ""}, {nullptr, nullptr}};
  const char* name = "TALVO_SUPPORT_TEST_VAR";
  for (const auto& c : cases)
  {
    SCOPED_TRACE(std::string(c.before ? c.before : "(unset)") + " -> " + (c.during ? c.during : "(unset)"));
    if (c.before)
      qputenv(name, c.before);
    else
      qunsetenv(name);
    {
      TalvoTest::tRestoreEnvOnExit env(name, c.during);
      EXPECT_EQ(qEnvironmentVariableIsSet(name), c.during != nullptr);
      if (c.during)
      {
        EXPECT_EQ(qgetenv(name), QByteArray(c.during));
      }
    }
    EXPECT_EQ(qEnvironmentVariableIsSet(name), c.before != nullptr);
    if (c.before)
    {
      EXPECT_EQ(qgetenv(name), QByteArray(c.before));
    }
  }
  qunsetenv(name);
}

TEST(MessageRecorder, AnswersFromTheQueueThenTheDefault)
{
  const struct
  {
    int defaultAnswer;
    int flags;
    int expected;
  } cases[] = {
      {0, MSG_WARNING | MSG_YES | MSG_NO, 0},
      {MSG_NO, MSG_WARNING | MSG_YES | MSG_NO, MSG_NO},
      {TalvoTest::tMessageRecorder::OkElseCancel, MSG_ERROR | MSG_OK, MSG_OK},
      {TalvoTest::tMessageRecorder::OkElseCancel, MSG_WARNING | MSG_YES | MSG_NO | MSG_CANCEL, MSG_CANCEL},
  };
  for (const auto& c : cases)
  {
    TalvoTest::tMessageRecorder messages(c.defaultAnswer);
    messages.answers = {MSG_YES, MSG_RETRY};
    EXPECT_EQ(ShowMessage(c.flags, QStringLiteral("first")), MSG_YES);
    EXPECT_EQ(ShowMessage(c.flags, QStringLiteral("second")), MSG_RETRY);
    EXPECT_EQ(ShowMessage(c.flags, QStringLiteral("third"), true), c.expected);
    EXPECT_EQ(messages.texts, QStringList({"first", "second", "third"}));
    EXPECT_EQ(messages.flags, QList<int>({c.flags, c.flags, c.flags}));
    EXPECT_EQ(messages.richTexts, QList<bool>({false, false, true}));
  }
}

TEST(MessageRecorder, NestedRecordersGiveTheSinkBack)
{
  tQuietSink outer;
  SetMessageBoxSink(&outer);
  {
    TalvoTest::tMessageRecorder first;
    {
      TalvoTest::tMessageRecorder second;
      ShowError(QStringLiteral("inner"));
      BeepIfEnabled();
      EXPECT_EQ(second.texts, QStringList({"inner"}));
    }
    EXPECT_EQ(GetMessageBoxSink(), &first);
    ShowError(QStringLiteral("outer"));
    EXPECT_EQ(first.texts, QStringList({"outer"}));
    first.Clear();
    EXPECT_TRUE(first.texts.isEmpty());
    EXPECT_TRUE(first.flags.isEmpty());
  }
  EXPECT_EQ(GetMessageBoxSink(), &outer);
  SetMessageBoxSink(nullptr);
}

TEST(WindowRecorder, RecordsPostedEventsAndGivesTheLinkBack)
{
  EXPECT_EQ(GetStatusSink(), nullptr);
  {
    TalvoTest::tWindowRecorder window;
    PostWindowEvent(7);
    PostWindowEvent(3);
    EXPECT_EQ(window.posted, (std::vector<int>{7, 3}));
    {
      TalvoTest::tWindowRecorder inner;
      EXPECT_EQ(GetStatusSink(), &inner);
    }
    EXPECT_EQ(GetStatusSink(), &window);
  }
  EXPECT_EQ(GetStatusSink(), nullptr);
}

TEST(ConsoleDialogue, RepliesAnswerQuestionsAndPromptsAreKept)
{
  ASSERT_EQ(GetMessageBoxSink(), nullptr);
  TalvoTest::tConsoleDialogue console("n\n");
  EXPECT_EQ(ShowMessage(MSG_WARNING | MSG_YES | MSG_NO, QStringLiteral("Go on?")), MSG_NO);
  EXPECT_NE(console.Err().find("Go on?"), std::string::npos) << console.Err();
  EXPECT_NE(console.Err().find("[Yes No](y): "), std::string::npos) << console.Err();
  console.ClearOutput();
  console.Replies("\n");
  EXPECT_EQ(ShowMessage(MSG_WARNING | MSG_YES | MSG_NO | MSG_DEFAULT_SECOND, QStringLiteral("Again?")), MSG_NO);
  EXPECT_EQ(console.Err().find("Go on?"), std::string::npos);
}

TEST(UndoFixture, ABoardChangeIsUndoneAndRedoneByteForByte)
{
  TalvoTest::tUndoDrawing f;
  oBoard* board = new oBoard(f.drawing.get());
  f.drawing->SetContent(board);
  board->SetDescription(QStringLiteral("old"));

  EXPECT_TRUE(f.UndoesAndRedoes([&] { EXPECT_TRUE(board->ChangeDescription(QStringLiteral("new"))); }));
  EXPECT_EQ(board->GetDescription(), QStringLiteral("new"));
  EXPECT_EQ(f.Handler().GetStepCount(), 1);
  EXPECT_TRUE(f.Handler().CanUndo());

  // A step that changes nothing is reported as such.
  const ::testing::AssertionResult unchanged = f.UndoesAndRedoes([] {});
  EXPECT_FALSE(unchanged);
  EXPECT_NE(std::string(unchanged.message()).find("left the text as it was"), std::string::npos);
}

TEST(UndoFixture, RecordingEndsWithItsScope)
{
  oDrawing drawing(nullptr);
  drawing.AddDefaultBoardLayers();
  oBoard* board = new oBoard(&drawing);
  drawing.SetContent(board);
  {
    TalvoTest::tUndoRecording undo(drawing);
    undo.text = [board] { return board->GetDescription(); };
    EXPECT_NE(drawing.GetOwner(), nullptr);
    EXPECT_TRUE(undo.UndoesAndRedoes([&] { board->ChangeDescription(QStringLiteral("changed")); }));
    undo.Step([&] { board->ChangeDescription(QStringLiteral("again")); });
    undo.handler.Undo();
    EXPECT_EQ(undo.Text(), QStringLiteral("changed"));
  }
  EXPECT_EQ(drawing.GetOwner(), nullptr);
  // Without a window nothing is recorded.
  drawing.StartUndoStep(QStringLiteral("Change"));
  board->ChangeDescription(QStringLiteral("last"));
  drawing.EndUndoStep(0);
  EXPECT_EQ(board->GetDescription(), QStringLiteral("last"));
  EXPECT_FALSE(board->GetUndoHandler()->CanUndo());
}
