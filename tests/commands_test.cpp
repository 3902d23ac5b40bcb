#include "commands.h"

#include "commandtable.h"
#include "displaydevice.h"
#include "editorevents.h"
#include "messagerecorder.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_wire.h"
#include "optionvalues.h"
#include "restore.h"
#include "scriptchain.h"
#include "testcommandhost.h"
#include "undofixture.h"
#include "units.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
constexpr int MM = INTERNAL_PER_MM;

// Records what the dispatch calls; the word parameters answer by their text:
// "ok" 1, "done" 2, "exec" 3, "group" 4, "end" 5, "err" reports an error,
// "base" runs the base behaviour.
class cRecordingCommand : public cCommand
{
 public:
  explicit cRecordingCommand(QStringList& log) : m_log(log) {}
  ~cRecordingCommand() override { m_log << "deleted"; }

  int Begin() override
  {
    m_log << "begin";
    return 1;
  }
  int WordParameter(const QString& text) override
  {
    m_log << "word:" + text;
    static const std::map<QString, int> results = {
        {"ok", 1}, {"done", 2}, {"exec", 3}, {"group", 4}, {"end", 5}};
    if (text == "err")
      return Error("bad word");
    if (text == "base")
      return cCommand::WordParameter(text);
    const auto found = results.find(text);
    return found == results.end() ? 1 : found->second;
  }
  int StringParameter(const QString& text) override
  {
    m_log << "string:" + text;
    return 1;
  }
  int EndOfParameters() override
  {
    m_log << "eop";
    return 1;
  }
  int LeftClick(int32_t x, int32_t y, uint32_t) override
  {
    m_log << QString("click:%1,%2").arg(x).arg(y);
    return 1;
  }
  int PlaceAt(int32_t x, int32_t y, uint32_t, tRotation orientation) override
  {
    m_log << QString("place:%1,%2,%3").arg(x).arg(y).arg(orientation.Word(), 0, 16);
    return 1;
  }
  void Execute() override { m_log << "execute"; }
  void ParametersChanged() override { m_log << "changed"; }
  void Reset(bool keep, bool restart) override { m_log << QString("reset:%1%2").arg(keep).arg(restart); }

  void AllowMirror() { m_AllowMirror = true; }

 private:
  QStringList& m_log;
};

struct tFixture
{
  tFixture()
  {
    host.make = [this](int) { return new cRecordingCommand(log); };
  }
  cRecordingCommand& Running() { return static_cast<cRecordingCommand&>(*host.running); }

  QStringList log; // outlives the commands that write to it
  TalvoTest::tMessageRecorder messages;
  TalvoTest::cTestCommandHost host;
};

struct tStatementCase
{
  const char* line;
  QStringList log;
  std::vector<uint32_t> actions;
  QStringList messages;
  bool stillRunning;
};

// A command word starts its command, parameters and points reach it, and
// the handler results 0 to 5 lead to the loop actions.
TEST(Command, StatementsReachTheCommand)
{
  const QString click = "click:%1,%2";
  const std::vector<tStatementCase> cases = {
      {"MOVE ok 'a b' (1 2);", {"begin", "word:ok", "string:a b", click.arg(MM).arg(2 * MM), "execute", "deleted"},
       {15, 18, 17, 16, 20}, {}, false},
      // End of line asks the command whether its parameters are complete.
      {"MOVE ok", {"begin", "word:ok", "eop"}, {15, 18, 19}, {}, true},
      // 2: parameters complete; the end of line then executes.
      {"MOVE done ok", {"begin", "word:done", "word:ok", "execute", "deleted"}, {15, 18, 18, 20}, {}, false},
      // 3 on the first of two words executes once; the second word is gone.
      {"MOVE exec ok", {"begin", "word:exec", "execute", "deleted"}, {15, 20}, {}, false},
      {"MOVE group", {"begin", "word:group", "execute", "deleted"}, {15, 23}, {}, false},
      {"MOVE end", {"begin", "word:end", "deleted"}, {15, 24}, {}, false},
      // An error drops the rest of the statement and ends the command.
      {"MOVE err ok (1 2)", {"begin", "word:err", "deleted"}, {15, 20}, {"bad word"}, false},
      {"MOVE base", {"begin", "word:base", "deleted"}, {15, 20}, {"unexpected parameter: base"}, false},
  };
  for (const tStatementCase& c : cases)
  {
    SCOPED_TRACE(c.line);
    tFixture f;
    f.host.Type(QString::fromLatin1(c.line));
    EXPECT_EQ(f.host.started, std::vector<int>{86});
    EXPECT_EQ(f.log, c.log);
    EXPECT_EQ(f.host.actions, c.actions);
    EXPECT_EQ(f.messages.texts, c.messages);
    EXPECT_EQ(f.host.running != nullptr, c.stillRunning);
    EXPECT_TRUE(f.host.queue.IsEmpty());
  }
}

// The next statement of a line starts the next command.
TEST(Command, EachStatementOfALineRunsInTurn)
{
  tFixture f;
  f.host.Type("MOVE exec; GRID ok;");
  EXPECT_EQ(f.host.started, (std::vector<int>{86, 63}));
  EXPECT_EQ(f.log, QStringList({"begin", "word:exec", "execute", "deleted", "begin", "word:ok", "execute", "deleted"}));
  EXPECT_TRUE(f.messages.texts.isEmpty());
}

// An error reported outside a handler (the statement still open) in a
// statement that ends in ";" abandons the
// command: the next event (the first of the deferred rest, once scanned)
// ends it and is consumed.
TEST(Command, ErrorBeforeSemicolonAbandonsTheCommand)
{
  tFixture f;
  f.host.Start(86);
  cCommandScanner scanner;
  scanner.ScanCommandLine(f.host.grid, f.host.queue, "ok ok; WINDOW", false);
  f.host.running->HandleEvent(f.host.queue.TakeFirst());
  EXPECT_EQ(f.Running().Error("stop"), 0);
  EXPECT_TRUE(f.Running().Abandoned());
  ASSERT_EQ(f.host.queue.Size(), 1);
  EXPECT_EQ(f.host.queue.First().kind, uint32_t(EV_REST_OF_LINE));
  f.host.Run();
  EXPECT_EQ(f.host.started, std::vector<int>{86});
  EXPECT_EQ(f.log, QStringList({"begin", "deleted"}));
  EXPECT_EQ(f.host.actions.back(), uint32_t(cCommand::END_COMMAND));
  EXPECT_EQ(f.messages.texts, QStringList({"stop"}));
}

// An error that ends at the end of the line does not abandon the command.
TEST(Command, ErrorBeforeEndOfLineLeavesTheCommandRunning)
{
  tFixture f;
  f.host.Start(86);
  cCommandScanner scanner;
  scanner.ScanCommandLine(f.host.grid, f.host.queue, "ok ok", false);
  f.host.running->HandleEvent(f.host.queue.TakeFirst());
  f.Running().Error();
  EXPECT_FALSE(f.Running().Abandoned());
  EXPECT_TRUE(f.Running().StatementEnded());
  EXPECT_TRUE(f.host.queue.IsEmpty());
  EXPECT_TRUE(f.messages.texts.isEmpty());
  // The command has read its statement: a later error discards nothing.
  scanner.ScanCommandLine(f.host.grid, f.host.queue, "ok", false);
  f.Running().Error("again");
  EXPECT_EQ(f.host.queue.Size(), 2);
  EXPECT_EQ(f.messages.texts, QStringList({"again"}));
}

// Typed points: "@" takes the cursor, "R" and "P" add the mark; with an
// attached object the point places it.
TEST(Command, TypedPointsResolveCursorAndMark)
{
  tFixture f;
  oDrawing drawing(nullptr);
  drawing.PlacementOrientation() = tRotation(0x400);
  drawing.DefaultOrientation() = tRotation(0x1000);
  f.host.drawing = &drawing;
  f.host.cursor = {7, 8};
  f.host.mark = {100, 200};
  f.host.Type("MOVE (@) (R 1 2)");
  EXPECT_EQ(f.log, QStringList({"begin", "click:7,8", QString("click:%1,%2").arg(MM + 100).arg(2 * MM + 200), "eop"}));
  oWire wire;
  f.Running().SetAttachedObject(&wire);
  f.log.clear();
  f.host.Type("(1 1)");
  EXPECT_EQ(f.log, QStringList({QString("place:%1,%2,400").arg(MM).arg(MM), "eop"}));
  // MOVE after a right click places with the default orientation.
  f.log.clear();
  f.Running().SetUseDefaultOrientation(true);
  f.host.Type("(1 1)");
  EXPECT_EQ(f.log, QStringList({QString("place:%1,%2,1000").arg(MM).arg(MM), "eop"}));
  f.Running().SetAttachedObject(nullptr);
}

// A right click turns the placement orientation a quarter, with Shift three
// quarters, and announces the change; a middle click mirrors it where the
// command allows.
TEST(Command, RightClickTurnsAndMiddleClickMirrors)
{
  tFixture f;
  oDrawing drawing(nullptr);
  f.host.drawing = &drawing;
  tRotation& orientation = drawing.PlacementOrientation();
  f.host.Type("MOVE (> 1 1)");
  EXPECT_EQ(orientation.Word(), 0x400);
  EXPECT_EQ(f.log, QStringList({"begin", "changed", "eop"}));
  orientation = tRotation();
  f.host.Type("(> S 1 1)");
  EXPECT_EQ(orientation.Word(), 0xC00);

  orientation = tRotation();
  f.Running().MiddleClick(0, 0, 0);
  EXPECT_FALSE(orientation.IsMirrored());
  EXPECT_TRUE(f.host.queue.IsEmpty());
  f.Running().AllowMirror();
  f.Running().MiddleClick(0, 0, 0);
  EXPECT_TRUE(orientation.IsMirrored());
  ASSERT_EQ(f.host.queue.Size(), 1);
  EXPECT_EQ(f.host.queue.First().kind, uint32_t(EV_PARAMETERS_CHANGED));
}

struct tEscapeCase
{
  const char* name;
  bool groupDefault;
  bool script;
  bool labelFollowUp;
  std::vector<uint32_t> actions;
  QStringList log;
};

TEST(Command, Escape)
{
  tRunningScript outer;
  tRunningScript inner;
  inner.outer = &outer;
  const std::vector<tEscapeCase> cases = {
      // An idle command ends in group-default mode.
      {"idle", true, false, false, {15, 24}, {"begin", "deleted"}},
      // In a script escape cancels the step and runs the end-of-line
      // handling.
      {"script", true, true, false, {15, 21}, {"begin", "reset:11", "reset:00", "eop"}},
      {"no group default", false, false, false, {15, 21}, {"begin", "reset:11", "reset:00", "eop"}},
      // The automatic follow-up of LABEL executes.
      {"label", true, false, true, {15, 20}, {"begin", "execute", "deleted"}},
  };
  for (const tEscapeCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    TalvoTest::tRestoreOnExit<bool> groupDefault(g_GroupDefault, c.groupDefault);
    auto chain = TalvoTest::RestoreOnExit(GetRunningScriptChain, SetRunningScriptChain);
    SetRunningScriptChain(c.script ? &inner : nullptr);
    tFixture f;
    f.host.labelFollowUp = c.labelFollowUp;
    f.host.Start(86);
    f.host.queue.Add(cEvent(EV_ESCAPE));
    f.host.Run();
    EXPECT_EQ(f.host.actions, c.actions);
    EXPECT_EQ(f.log, c.log);
  }
}

// Two Finish calls and two Release calls: the attached object comes back
// only with the second Release; a cancel keeps it only for commands with
// property 0x04.
TEST(Command, FinishAndReleaseKeepTheAttachedObject)
{
  QStringList log;
  oWire wire;
  {
    cRecordingCommand command(log);
    command.Attach(nullptr, CommandEntry(86));
    command.SetAttachedObject(&wire);
    command.Finish(false);
    command.Finish(false);
    EXPECT_EQ(command.AttachedObject(), nullptr);
    EXPECT_EQ(command.FinishCount(), 2);
    command.Release();
    EXPECT_EQ(command.AttachedObject(), nullptr);
    command.Release();
    EXPECT_EQ(command.AttachedObject(), &wire);
    EXPECT_EQ(command.FinishCount(), 0);
    command.Release();
    EXPECT_EQ(command.FinishCount(), 0);
  }
  const std::vector<std::pair<int, bool>> cancels = {{156, true}, {149, true}, {86, false}};
  for (const auto& c : cancels)
  {
    SCOPED_TRACE(c.first);
    cRecordingCommand command(log);
    command.Attach(nullptr, CommandEntry(c.first));
    command.SetAttachedObject(&wire);
    command.Cancel();
    EXPECT_EQ(command.AttachedObject(), c.second ? &wire : nullptr);
    EXPECT_EQ(command.FinishCount(), 0);
    command.SetAttachedObject(nullptr);
  }
}

// A transparent command suspends the running one, which resumes afterwards.
TEST(Command, TransparentCommandSuspendsAndResumes)
{
  tFixture f;
  f.host.Type("MOVE");
  f.host.Type("GRID exec");
  EXPECT_EQ(f.host.started, (std::vector<int>{86, 63}));
  ASSERT_NE(f.host.running, nullptr);
  EXPECT_EQ(f.Running().FinishCount(), 0);
  EXPECT_EQ(f.log, QStringList({"begin", "eop", "reset:10", "begin", "word:exec", "execute", "deleted", "reset:00"}));
}

// A transparent command that goes while its parent is still suspended
// restarts the finished parent and deletes it.
TEST(Command, TransparentCommandDeletesItsSuspendedParent)
{
  tFixture f;
  f.host.Type("MOVE");
  f.host.Type("GRID");
  f.log.clear();
  f.host.running.reset();
  EXPECT_EQ(f.log, QStringList({"deleted", "reset:01", "deleted"}));
}

enum eAfterStart
{
  SUSPENDED, // the new command runs with MOVE as its parent
  RESUMED,   // the new command has ended and MOVE runs again
  REPLACED   // the new command runs without a parent
};

struct tStartCase
{
  const char* second; // typed while MOVE runs with a wire attached
  QStringList log;    // what the commands record from the second word on
  eAfterStart after;
  bool wireAttached;  // MOVE has its wire attached afterwards
};

// A transparent command finishes the running one (as cancelled when its row
// asks for it) and keeps it as its parent; any other command, and the same
// command word again, deletes the running command.
TEST(Command, FactoryKeepsOrReplacesTheRunningCommand)
{
  const std::vector<tStartCase> cases = {
      {"GRID", {"reset:10", "begin", "eop"}, SUSPENDED, false},
      {"GRID exec", {"reset:10", "begin", "word:exec", "execute", "deleted", "reset:00"}, RESUMED, true},
      {"UNDO exec", {"reset:11", "begin", "word:exec", "execute", "deleted", "reset:00"}, RESUMED, false},
      {"MOVE", {"deleted", "begin", "eop"}, REPLACED, false},
      {"ARC", {"deleted", "begin", "eop"}, REPLACED, false},
  };
  for (const tStartCase& c : cases)
  {
    SCOPED_TRACE(c.second);
    oWire wire;
    tFixture f;
    f.host.Type("MOVE");
    cCommand* move = f.host.running.get();
    move->SetAttachedObject(&wire);
    f.log.clear();
    f.host.Type(c.second);
    EXPECT_EQ(f.log, c.log);
    ASSERT_NE(f.host.running, nullptr);
    switch (c.after)
    {
      case SUSPENDED:
        EXPECT_EQ(f.host.running->ParentCommand(), move);
        EXPECT_EQ(move->AttachedObject(), c.wireAttached ? &wire : nullptr);
        break;
      case RESUMED:
        EXPECT_EQ(f.host.running.get(), move);
        EXPECT_EQ(move->AttachedObject(), c.wireAttached ? &wire : nullptr);
        break;
      case REPLACED:
        EXPECT_EQ(f.host.running->ParentCommand(), nullptr);
        break;
    }
    f.host.running.reset();
  }
}

// Transparent commands nest: GRID on top of UNDO on top of MOVE suspends
// each in turn, and each resumes when the one above it ends.
TEST(Command, TransparentCommandsNest)
{
  tFixture f;
  f.host.Type("MOVE");
  cCommand* move = f.host.running.get();
  f.host.Type("UNDO");
  cCommand* undo = f.host.running.get();
  f.host.Type("GRID");
  ASSERT_NE(f.host.running, nullptr);
  EXPECT_EQ(f.host.running->ParentCommand(), undo);
  EXPECT_EQ(undo->ParentCommand(), move);
  f.host.Type("exec");
  EXPECT_EQ(f.host.running.get(), undo);
  f.host.Type("exec");
  EXPECT_EQ(f.host.running.get(), move);
  EXPECT_EQ(f.host.started, (std::vector<int>{86, 150, 63}));
}

// No command class is part of the program yet: a command word creates
// nothing, says so in the error box, and the command that ran goes; the rest
// of the statement reaches no command.
TEST(Command, FactoryReportsAnUnavailableCommand)
{
  TalvoTest::tMessageRecorder messages;
  QStringList log;
  TalvoTest::cTestCommandHost host;
  host.make = [&log](int code) { return code == 86 ? new cRecordingCommand(log) : nullptr; };
  host.Type("MOVE");
  ASSERT_NE(host.running, nullptr);
  host.Type("ADD 'x' (1 2);");
  EXPECT_EQ(host.running, nullptr);
  EXPECT_EQ(log, QStringList({"begin", "eop", "deleted"}));
  EXPECT_EQ(messages.texts, QStringList({"Add: not available in this program"}));

  host.make = nullptr;
  host.Type("GRID 1 mm;");
  EXPECT_EQ(host.running, nullptr);
  EXPECT_EQ(host.started, (std::vector<int>{86}));
  EXPECT_EQ(messages.texts,
            QStringList({"Add: not available in this program", "Grid: not available in this program"}));
}

// A left or right press is remembered, in drawing units, for drag
// detection; other mouse events leave the press position.
TEST(Command, MousePressesSetThePressPosition)
{
  tFixture f;
  f.host.device.SetViewFields(100, 400, 0.5, -0.5);
  f.host.Start(86);
  f.host.Run();
  struct tCase
  {
    cEvent event;
    tPoint press;
  };
  const std::vector<tCase> cases = {
      {cEvent::Mouse(MOUSE_PRESS, MOUSE_LEFT, MOUSE_LEFT, 150, 100, 0), {100, 600}},
      {cEvent::Mouse(MOUSE_MOVE, 0, MOUSE_LEFT, 200, 200, 0), {100, 600}},
      {cEvent::Mouse(MOUSE_PRESS, MOUSE_MIDDLE, MOUSE_MIDDLE, 200, 200, 0), {100, 600}},
      {cEvent::Mouse(MOUSE_PRESS, MOUSE_RIGHT, MOUSE_RIGHT, 110, 390, 0), {20, 20}},
      {cEvent::Mouse(MOUSE_RELEASE, MOUSE_RIGHT, 0, 200, 200, 0), {20, 20}},
  };
  for (const tCase& c : cases)
  {
    EXPECT_EQ(f.host.running->HandleEvent(c.event), uint32_t(EV_MOUSE));
    EXPECT_EQ(f.Running().PressPosition(), c.press) << c.event.mouseType << " " << c.event.button;
  }
  EXPECT_EQ(cCommand::MouseButton(cEvent::Mouse(MOUSE_RELEASE, MOUSE_MIDDLE, 0, 0, 0, 0)), MOUSE_MIDDLE);
  EXPECT_EQ(cCommand::MouseButton(cEvent(EV_WORD, "x")), 0);
  EXPECT_TRUE(cCommand::IsMiddleRelease(cEvent::Mouse(MOUSE_RELEASE, MOUSE_MIDDLE, 0, 0, 0, 0)));
  EXPECT_FALSE(cCommand::IsMiddleRelease(cEvent::Mouse(MOUSE_PRESS, MOUSE_MIDDLE, 0, 0, 0, 0)));
  EXPECT_TRUE(cCommand::IsDoubleClick(cEvent::Mouse(MOUSE_DOUBLE_CLICK, MOUSE_LEFT, 0, 0, 0, 0), MOUSE_LEFT));
  EXPECT_FALSE(cCommand::IsDoubleClick(cEvent::Mouse(MOUSE_DOUBLE_CLICK, MOUSE_LEFT, 0, 0, 0, 0), MOUSE_RIGHT));
}

TEST(Command, ExecuteButtonState)
{
  tFixture f;
  f.host.Start(86);
  std::vector<std::pair<int, bool>> emitted;
  QObject::connect(f.host.running.get(), &cCommand::EnableButton,
                   [&](Events code, bool on) { emitted.emplace_back(int(code), on); });
  EXPECT_FALSE(f.Running().ExecuteEnabled());
  f.Running().EnableExecuteButton(true);
  f.Running().RestoreState();
  EXPECT_EQ(emitted, (std::vector<std::pair<int, bool>>{{20, true}, {20, true}}));

  tRunningScript outer;
  tRunningScript inner;
  inner.outer = &outer;
  auto chain = TalvoTest::RestoreOnExit(GetRunningScriptChain, SetRunningScriptChain);
  SetRunningScriptChain(&inner);
  f.Running().EnableExecuteButton(false);
  EXPECT_EQ(emitted.size(), 2u);
  EXPECT_FALSE(f.Running().ExecuteEnabled());
}
// Sets the board's description from a string parameter, in one undo step.
class cDescribeCommand : public cCommand
{
 public:
  int StringParameter(const QString& text) override
  {
    m_text = text;
    return 1;
  }
  void Execute() override
  {
    oDrawing* drawing = GetDrawing();
    cUndoStepScope step(*drawing, "Description");
    if (static_cast<oBoard*>(drawing->GetContent())->ChangeDescription(m_text))
      step.Commit();
  }

 private:
  QString m_text;
};

// A command's change is one undo step: undo gives the saved text byte for
// byte as before, redo the changed text again.
TEST(Command, UndoAndRedoOfACommand)
{
  TalvoTest::tUndoDrawing f;
  oBoard* board = new oBoard(f.drawing.get());
  f.drawing->SetContent(board);
  board->SetDescription("old");
  TalvoTest::cTestCommandHost host;
  host.drawing = f.drawing.get();
  host.handler = &f.Handler();
  host.make = [](int code) { return code == 49 ? new cDescribeCommand : nullptr; };

  const QString before = f.Text();
  host.Type("DESCRIPTION 'new';");
  const QString after = f.Text();
  EXPECT_EQ(board->GetDescription(), "new");
  EXPECT_NE(after, before);
  EXPECT_EQ(f.Handler().GetStepCount(), 1);
  f.Handler().Undo();
  EXPECT_EQ(f.Text(), before);
  f.Handler().Redo();
  EXPECT_EQ(f.Text(), after);
}
} // namespace
