#include "commands.h"

#include "commandtable.h"
#include "displaydevice.h"
#include "editorevents.h"
#include "drawingtext.h"
#include "editortables.h"
#include "messagerecorder.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_group.h"
#include "o_rectangle.h"
#include "o_wire.h"
#include "picklist.h"
#include "optionvalues.h"
#include "qtprint.h"
#include "restore.h"
#include "restoresettings.h"
#include "scriptchain.h"
#include "settings.h"
#include "talvorc.h"
#include "testcommandhost.h"
#include "undofixture.h"
#include "units.h"

#include <gtest/gtest.h>

#include <QSet>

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
  drawing.EditParameters().SnapGrid().Set(UNIT_MM, UNIT_MM, 1, UNIT_MM, UNIT_MM, 1);
  f.host.drawing = &drawing;
  // One pixel is one millimetre; the cursor's position is snapped.
  f.host.device.SetViewFields(0, 0, 1.0 / MM, -1.0 / MM);
  f.host.mouse = {7, 8};
  f.host.mark = {100, 200};
  f.host.Type("MOVE (@) (R 1 2)");
  EXPECT_EQ(f.log, QStringList({"begin", QString("click:%1,%2").arg(7 * MM).arg(-8 * MM),
                                QString("click:%1,%2").arg(MM + 100).arg(2 * MM + 200), "eop"}));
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

  // With the mouse cursor outside the window "@" fails the statement
  // without a message.
  f.log.clear();
  f.host.mouseInside = false;
  f.host.Type("(@) ok");
  EXPECT_EQ(f.log, QStringList({"deleted"}));
  EXPECT_EQ(f.host.running, nullptr);
  EXPECT_EQ(f.host.actions.back(), uint32_t(cCommand::END_COMMAND));
  EXPECT_TRUE(f.messages.texts.isEmpty());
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
    command.Bind(nullptr, CommandEntry(86));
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
    command.Bind(nullptr, CommandEntry(c.first));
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

// ---- points and mouse events ----

namespace
{
QString At(int32_t x, int32_t y)
{
  return QString("%1,%2").arg(double(x) / MM).arg(double(y) / MM);
}

// Records what the point and mouse dispatch calls, positions in millimetres.
class cMouseCommand : public cCommand
{
 public:
  explicit cMouseCommand(QStringList& log) : m_log(log) {}

  int LeftClick(int32_t x, int32_t y, uint32_t flags) override
  {
    m_log << "left:" + At(x, y) + ((flags & PT_CTRL) ? " ctrl" : "");
    if (pick)
    {
      oAny* highlighted = nullptr;
      oAny* object = PickObject(x, y, layersA, cBitSet(), 0, PROP_SELF, false, &highlighted);
      picked.push_back(object);
      offered.push_back(highlighted);
    }
    return 1;
  }
  int RightClick(int32_t x, int32_t y, uint32_t) override
  {
    m_log << "right:" + At(x, y);
    return 1;
  }
  int MiddleClick(int32_t x, int32_t y, uint32_t) override
  {
    m_log << "middle:" + At(x, y);
    return 1;
  }
  int ClickReleased(int32_t x, int32_t y, uint32_t, tRotation, int button) override
  {
    m_log << QString("released:%1,%2").arg(At(x, y)).arg(button);
    return 1;
  }
  int PlaceAt(int32_t x, int32_t y, uint32_t, tRotation orientation) override
  {
    m_log << QString("place:%1,%2").arg(At(x, y)).arg(orientation.Word(), 0, 16);
    return 1;
  }
  bool DragStart(int32_t x, int32_t y, uint32_t) override
  {
    m_log << "drag?";
    return IsDragDistanceReached(x, y);
  }
  bool MouseMoved(tPoint point, uint32_t) override
  {
    m_log << "moved:" + At(point.x, point.y);
    return false;
  }
  bool RightButtonPressed(int32_t, int32_t) override
  {
    m_log << "rightpressed";
    return handlesRightPress;
  }
  void AdjustSnappedPoint(int32_t x, int32_t y, int32_t& sx, int32_t& sy, uint32_t) override
  {
    m_log << QString("adjust:%1->%2").arg(At(x, y), At(sx, sy));
  }
  bool WantsRawMouseEvents(const cEvent&) override { return raw; }
  void RawLeftPress(tPoint p, uint32_t) override { m_log << "rawleft:" + At(p.x, p.y); }
  void RawMiddleRelease(tPoint p, uint32_t) override { m_log << "rawmiddle:" + At(p.x, p.y); }
  void RawRightPress(tPoint p, uint32_t) override { m_log << "rawrightpress:" + At(p.x, p.y); }
  void RawRightRelease(tPoint p, uint32_t) override { m_log << "rawrightrelease:" + At(p.x, p.y); }
  void Reset(bool keep, bool restart) override { m_log << QString("reset:%1%2").arg(keep).arg(restart); }
  void Execute() override { m_log << "execute"; }

  void SetSnapClicks(bool on) { m_SnapClicks = on; }

  bool handlesRightPress = false;
  bool raw = false;
  bool pick = false;
  cBitSet layersA;
  std::vector<oAny*> picked;
  std::vector<oAny*> offered;

 private:
  QStringList& m_log;
};

// A drawing with a 1 mm grid in a view of 10 pixels per millimetre whose
// pixel (0, 1000) is the drawing's origin, and a command that records the
// dispatch.
struct tMouseFixture
{
  explicit tMouseFixture(oDrawing* shown = nullptr) : drawing(shown ? shown : &own)
  {
    drawing->EditParameters().SnapGrid().Set(UNIT_MM, UNIT_MM, 1, UNIT_MM, UNIT_MM, 1);
    host.grid.Set(UNIT_MM, UNIT_MM, 1, UNIT_MM, UNIT_MM, 1);
    host.drawing = drawing;
    host.device.SetViewFields(0, 1000, 10.0 / MM, -10.0 / MM);
    host.visible = tRect(0, 0, 100 * MM, 100 * MM);
    host.make = [this](int) { return new cMouseCommand(log); };
    host.Type("MOVE");
    log.clear();
  }
  cMouseCommand& Command() { return static_cast<cMouseCommand&>(*host.running); }
  // Queues the mouse event at the pixel and runs the queue.
  void Mouse(int type, int button, int buttons, int px, int py, uint32_t modifiers = 0)
  {
    host.queue.Add(cEvent::Mouse(type, button, buttons, px, py, modifiers));
    host.Run();
  }

  TalvoTest::tRestoreOnExit<bool> groupDefault{g_GroupDefault, true};
  TalvoTest::tRestoreOnExit<bool> toggleCtrl{g_ToggleCtrlForGroupSelectionAndContextMenu, false};
  QStringList log;
  TalvoTest::tMessageRecorder messages;
  oDrawing own{nullptr};
  oDrawing* drawing;
  TalvoTest::cTestCommandHost host;
};

struct tMouseCase
{
  const char* name;
  cEvent event;
  QStringList log;
};

// Each kind of mouse event reaches its operation, at the position in
// drawing units.
TEST(CommandMouse, EventsReachTheCommand)
{
  const std::vector<tMouseCase> cases = {
      {"left press", cEvent::Mouse(MOUSE_PRESS, MOUSE_LEFT, MOUSE_LEFT, 123, 900, 0), {"left:12.3,10"}},
      {"left double click", cEvent::Mouse(MOUSE_DOUBLE_CLICK, MOUSE_LEFT, MOUSE_LEFT, 123, 900, 0),
       {"left:12.3,10"}},
      {"left release", cEvent::Mouse(MOUSE_RELEASE, MOUSE_LEFT, 0, 123, 900, 0), {"released:12.3,10,1"}},
      {"right release", cEvent::Mouse(MOUSE_RELEASE, MOUSE_RIGHT, 0, 123, 900, 0), {"released:12.3,10,2"}},
      {"middle release", cEvent::Mouse(MOUSE_RELEASE, MOUSE_MIDDLE, 0, 123, 900, 0), {"middle:12.3,10"}},
      {"middle press", cEvent::Mouse(MOUSE_PRESS, MOUSE_MIDDLE, MOUSE_MIDDLE, 123, 900, 0), {}},
      // Ctrl with a right press is a right click while the option is off.
      {"ctrl right press", cEvent::Mouse(MOUSE_PRESS, MOUSE_RIGHT, MOUSE_RIGHT, 123, 900, PT_CTRL),
       {"rightpressed", "right:12.3,10"}},
      {"move", cEvent::Mouse(MOUSE_MOVE, 0, 0, 123, 900, 0), {"moved:12.3,10", "adjust:12.3,10->12,10"}},
      // A move with a button held that does not start a drag goes no further.
      // (near the press position at the origin).
      {"move holding left", cEvent::Mouse(MOUSE_MOVE, 0, MOUSE_LEFT, 5, 995, 0), {"drag?"}},
      {"move holding two buttons", cEvent::Mouse(MOUSE_MOVE, 0, MOUSE_LEFT | MOUSE_RIGHT, 123, 900, 0), {}},
  };
  for (const tMouseCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    tMouseFixture f;
    f.host.queue.Add(c.event);
    f.host.Run();
    EXPECT_EQ(f.log, c.log);
    EXPECT_EQ(f.host.actions.back(), uint32_t(EV_MOUSE));
  }
}

// A command that wants raw mouse events gets them unsnapped, one operation
// per event.
TEST(CommandMouse, RawEvents)
{
  const std::vector<tMouseCase> cases = {
      {"left press", cEvent::Mouse(MOUSE_PRESS, MOUSE_LEFT, MOUSE_LEFT, 123, 900, 0), {"rawleft:12.3,10"}},
      {"middle release", cEvent::Mouse(MOUSE_RELEASE, MOUSE_MIDDLE, 0, 123, 900, 0), {"rawmiddle:12.3,10"}},
      {"right press", cEvent::Mouse(MOUSE_PRESS, MOUSE_RIGHT, MOUSE_RIGHT, 123, 900, 0),
       {"rawrightpress:12.3,10"}},
      {"right double click", cEvent::Mouse(MOUSE_DOUBLE_CLICK, MOUSE_RIGHT, MOUSE_RIGHT, 123, 900, 0),
       {"rawrightpress:12.3,10"}},
      {"right release", cEvent::Mouse(MOUSE_RELEASE, MOUSE_RIGHT, 0, 123, 900, 0), {"rawrightrelease:12.3,10"}},
      {"move holding right", cEvent::Mouse(MOUSE_MOVE, 0, MOUSE_RIGHT, 123, 900, 0), {"moved:12.3,10"}},
      {"left release", cEvent::Mouse(MOUSE_RELEASE, MOUSE_LEFT, 0, 123, 900, 0), {}},
  };
  for (const tMouseCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    tMouseFixture f;
    f.Command().raw = true;
    f.host.queue.Add(c.event);
    f.host.Run();
    EXPECT_EQ(f.log, c.log);
  }
}

// Clicks of a command that snaps them land on the grid after the command's
// correction, and the snap reference is forgotten; a move snaps the cursor.
TEST(CommandMouse, ClicksSnapToTheGrid)
{
  tMouseFixture f;
  f.Command().SetSnapClicks(true);
  cSnapGrid& grid = f.drawing->EditParameters().SnapGrid();
  grid.SetReference(50 * MM, 50 * MM, false);
  f.Mouse(MOUSE_PRESS, MOUSE_LEFT, MOUSE_LEFT, 123, 906);
  EXPECT_EQ(f.log, QStringList({"adjust:12.3,9.4->12,9", "left:12,9"}));
  EXPECT_FALSE(grid.HasReference());
  f.log.clear();
  f.Mouse(MOUSE_MOVE, 0, 0, 157, 884);
  EXPECT_EQ(f.Command().CursorPosition(), (tPoint{16 * MM, 12 * MM}));
  // Without snapping the click stays where it was.
  f.log.clear();
  f.Command().SetSnapClicks(false);
  f.Mouse(MOUSE_PRESS, MOUSE_LEFT, MOUSE_LEFT, 123, 906);
  EXPECT_EQ(f.log, QStringList({"left:12.3,9.4"}));
}

// An attached object follows the cursor on the grid and is placed by a
// click; a release without a drag does nothing.
TEST(CommandMouse, AttachedObjectFollowsTheCursor)
{
  tMouseFixture f;
  oRectangle rectangle;
  f.Command().Attach(&rectangle);
  EXPECT_TRUE(f.Command().FollowsCursor());
  f.Mouse(MOUSE_MOVE, 0, 0, 123, 906);
  EXPECT_EQ(f.Command().CursorPosition(), (tPoint{12 * MM, 9 * MM}));
  EXPECT_EQ(f.Command().PlacedPosition(), (tPoint{12 * MM, 9 * MM}));
  EXPECT_EQ(rectangle.GetBoundingRect().x2, 12 * MM);
  EXPECT_EQ(f.host.previewWire, &rectangle);
  // A move that snaps to the same point changes nothing.
  f.log.clear();
  f.Mouse(MOUSE_MOVE, 0, 0, 118, 911);
  EXPECT_EQ(f.log, QStringList({"moved:11.8,8.9"}));

  f.log.clear();
  f.Mouse(MOUSE_PRESS, MOUSE_LEFT, MOUSE_LEFT, 123, 906);
  EXPECT_EQ(f.log, QStringList({"place:12,9,0"}));
  EXPECT_EQ(f.host.previewWire, nullptr);
  f.log.clear();
  f.Mouse(MOUSE_RELEASE, MOUSE_LEFT, 0, 123, 906);
  EXPECT_TRUE(f.log.isEmpty());

  f.Command().Attach(nullptr);
  EXPECT_FALSE(f.Command().FollowsCursor());
  EXPECT_EQ(f.Command().AttachedObject(), nullptr);
}

// A move with a button held becomes a drag once it is more than 20 pixels
// from the press; the release of a drag then reaches the command.
TEST(CommandMouse, Drags)
{
  tMouseFixture f;
  f.Mouse(MOUSE_PRESS, MOUSE_LEFT, MOUSE_LEFT, 100, 900);
  EXPECT_EQ(f.Command().PressPosition(), (tPoint{10 * MM, 10 * MM}));
  f.log.clear();
  f.Mouse(MOUSE_MOVE, 0, MOUSE_LEFT, 120, 900);
  EXPECT_EQ(f.log, QStringList({"drag?"}));
  EXPECT_FALSE(f.Command().IsDragging());
  f.log.clear();
  f.Mouse(MOUSE_MOVE, 0, MOUSE_LEFT, 121, 900);
  EXPECT_EQ(f.log, QStringList({"drag?", "moved:12.1,10", "adjust:12.1,10->12,10"}));
  EXPECT_TRUE(f.Command().IsDragging());

  // With an object attached only the release of a drag is passed on.
  oRectangle rectangle;
  f.Command().SetAttachedObject(&rectangle);
  f.log.clear();
  f.Mouse(MOUSE_RELEASE, MOUSE_LEFT, 0, 121, 900);
  EXPECT_EQ(f.log, QStringList({"released:12,10,1"}));
  f.Command().SetAttachedObject(nullptr);
}

// In the selection tool a drag that the command does not take starts MOVE
// when the editor's follow-up asks for it.
TEST(CommandMouse, DragInTheSelectionToolStartsMove)
{
  tMouseFixture f;
  f.host.dragStartsMove = true;
  f.Mouse(MOUSE_MOVE, 0, MOUSE_LEFT, 5, 995);
  EXPECT_EQ(f.log, QStringList({"drag?", "execute"}));
  EXPECT_EQ(f.host.started, (std::vector<int>{86, 86}));
}

struct tRightPressCase
{
  const char* name;
  bool handled;        // the command's RightButtonPressed answers true
  bool toggleCtrl;     // "Option.ToggleCtrlForGroupSelectionAndContextMenu"
  uint32_t modifiers;
  bool panning;
  bool attached;
  bool menu;           // the context menu opens (and is empty: a beep)
};

// A right press opens the context menu only when the command does not take
// it, nothing is attached, the view is not panned and Ctrl matches the
// option; otherwise it is a right click.
TEST(CommandMouse, RightPressOpensTheContextMenuOrRightClicks)
{
  const std::vector<tRightPressCase> cases = {
      {"plain", false, false, 0, false, false, true},
      {"command takes it", true, false, 0, false, false, false},
      {"ctrl", false, false, PT_CTRL, false, false, false},
      {"toggled plain", false, true, 0, false, false, false},
      {"toggled ctrl", false, true, PT_CTRL, false, false, true},
      {"panning", false, false, 0, true, false, false},
      {"attached", false, false, 0, false, true, false},
  };
  for (const tRightPressCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    tMouseFixture f;
    g_ToggleCtrlForGroupSelectionAndContextMenu = c.toggleCtrl;
    f.host.panning = c.panning;
    f.Command().handlesRightPress = c.handled;
    oRectangle rectangle;
    if (c.attached)
      f.Command().SetAttachedObject(&rectangle);
    f.log.clear();
    f.Mouse(MOUSE_PRESS, MOUSE_RIGHT, MOUSE_RIGHT, 123, 900, c.modifiers);
    EXPECT_EQ(f.host.menuRequests.size(), c.menu ? 1u : 0u);
    EXPECT_EQ(f.messages.beeps, c.menu ? 1 : 0);
    EXPECT_EQ(f.log, c.menu ? QStringList({"rightpressed"}) : QStringList({"rightpressed", "right:12.3,10"}));
    f.Command().SetAttachedObject(nullptr);
  }
}

struct tRangeCase
{
  int32_t x;
  int32_t y;
  QStringList log;
  QStringList messages;
};

// Points outside the coordinate range are refused with the message; the
// step is finished and released around it.
TEST(CommandMouse, OutOfRangePoints)
{
  const std::vector<tRangeCase> cases = {
      {640000000, -640000000, {"moved:2000,-2000", "left:2000,-2000", "released:2000,-2000,0"}, {}},
      {640000001, 0, {"moved:2000,0", "reset:10", "reset:00"},
       {"Coordinates (2000.000003125 0) are out of range!\n\nMaximum allowed range is +/-2000 mm"}},
      {0, -640000001, {"moved:0,-2000", "reset:10", "reset:00"},
       {"Coordinates (0 -2000.000003125) are out of range!\n\nMaximum allowed range is +/-2000 mm"}},
  };
  for (const tRangeCase& c : cases)
  {
    SCOPED_TRACE(c.log.join(' ').toStdString());
    tMouseFixture f;
    EXPECT_EQ(f.host.running->HandleEvent(cEvent(EV_POINT, c.x, c.y, 0)), uint32_t(EV_POINT));
    EXPECT_EQ(f.log, c.log);
    EXPECT_EQ(f.messages.texts, c.messages);
    EXPECT_EQ(f.Command().FinishCount(), 0);
  }
  // Placing an attached object is refused the same way.
  tMouseFixture f;
  oRectangle rectangle;
  f.Command().SetAttachedObject(&rectangle);
  f.host.running->HandleEvent(cEvent(EV_POINT, 640000001, 0, 0));
  EXPECT_EQ(f.log, QStringList({"moved:2000,0", "reset:10", "reset:00"}));
  EXPECT_EQ(f.messages.texts.size(), 1);
  f.Command().SetAttachedObject(nullptr);
}

// ---- picking ----

// A board whose wires on layers 1 and 16 cross at (20 10) and whose via
// stands alone at (40 10).
const char* const PickBoard =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n"
    "<talvo version=\"9.5.1\">\n"
    "<drawing>\n"
    "<grid distance=\"1\" unitdist=\"mm\" unit=\"mm\" style=\"lines\" multiple=\"1\" display=\"no\" "
    "altdistance=\"0.5\" altunitdist=\"mm\" altunit=\"mm\"/>\n"
    "<layers>\n"
    "<layer number=\"1\" name=\"Top\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "<layer number=\"16\" name=\"Bottom\" color=\"1\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "<layer number=\"18\" name=\"Vias\" color=\"2\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "<layer number=\"20\" name=\"Dimension\" color=\"15\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "<layer number=\"21\" name=\"tPlace\" color=\"7\" fill=\"1\" visible=\"no\" active=\"no\"/>\n"
    "</layers>\n"
    "<board>\n"
    "<plain>\n"
    "<wire x1=\"0\" y1=\"0\" x2=\"60\" y2=\"0\" width=\"0\" layer=\"20\"/>\n"
    "</plain>\n"
    "<signals>\n"
    "<signal name=\"A\">\n"
    "<wire x1=\"10\" y1=\"10\" x2=\"30\" y2=\"10\" width=\"0.254\" layer=\"1\"/>\n"
    "</signal>\n"
    "<signal name=\"B\">\n"
    "<wire x1=\"20\" y1=\"2\" x2=\"20\" y2=\"20\" width=\"0.254\" layer=\"16\"/>\n"
    "<via x=\"40\" y=\"10\" extent=\"1-16\" drill=\"0.4\"/>\n"
    "</signal>\n"
    "</signals>\n"
    "</board>\n"
    "</drawing>\n"
    "</talvo>\n";

// The kind and layer of a picked object ("none" for none).
QString Describe(oAny* object)
{
  return object ? QString("%1@%2").arg(object->GetClassName()).arg(object->GetLayer()) : QString("none");
}

QStringList Describe(const std::vector<oAny*>& objects)
{
  QStringList texts;
  for (oAny* object : objects)
    texts << Describe(object);
  return texts;
}

using TalvoTest::PixelX;
using TalvoTest::PixelY;

struct tPickFixture
{
  tPickFixture() : loaded(TalvoTest::DrawingFromText(QString::fromLatin1(PickBoard), "pick.brd")), f(Drawing())
  {
    f.Command().pick = true;
  }
  // The loaded drawing with its layers' display state in the layer table.
  oDrawing* Drawing()
  {
    EXPECT_TRUE(loaded.drawing) << loaded.report.toStdString();
    if (loaded.drawing)
      loaded.drawing->RefreshLayerParameters();
    return loaded.drawing.get();
  }
  void Press(int button, double x, double y, uint32_t modifiers = 0)
  {
    f.Mouse(MOUSE_PRESS, button, button, PixelX(x), PixelY(y), modifiers);
  }

  TalvoTest::tLoadedDrawing loaded;
  tMouseFixture f;
};

// One candidate is picked at once; with several the first is offered and
// highlighted, a right press offers the next and a left press confirms the
// one offered.
TEST(CommandPick, CyclesThroughCandidates)
{
  tPickFixture p;
  cMouseCommand& command = p.f.Command();
  p.Press(MOUSE_LEFT, 40, 10);
  EXPECT_EQ(Describe(command.picked), QStringList({"Via@18"}));
  EXPECT_EQ(p.f.host.highlights.size(), 0u);

  command.picked.clear();
  command.offered.clear();
  p.Press(MOUSE_LEFT, 20.3, 10.2);
  ASSERT_EQ(command.picked, std::vector<oAny*>{nullptr});
  ASSERT_NE(command.offered[0], nullptr);
  oAny* first = command.offered[0];
  EXPECT_EQ(p.f.host.highlighted, first);
  EXPECT_EQ(command.PickCandidates().Count(), 2);
  EXPECT_EQ(p.f.host.statusDetail,
            QString("Select '%1'? (left=yes, right=next, ESC=cancel)").arg(first->GetInfoText()));

  // right=next: the command's left click at the pick position.
  p.f.log.clear();
  p.Press(MOUSE_RIGHT, 25, 25);
  EXPECT_EQ(p.f.log, QStringList({"left:20.3,10.2"}));
  oAny* second = command.offered[1];
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(p.f.host.highlighted, second);
  EXPECT_EQ(QSet<QString>({Describe(first), Describe(second)}), QSet<QString>({"Wire@1", "Wire@16"}));

  // A left press anywhere confirms the candidate offered, at the pick
  // position.
  p.f.log.clear();
  p.Press(MOUSE_LEFT, 50, 50);
  EXPECT_EQ(p.f.log, QStringList({"left:20.3,10.2"}));
  EXPECT_EQ(command.picked.back(), second);
  EXPECT_TRUE(command.PickCandidates().IsEmpty());
  EXPECT_EQ(command.PickedObject(), nullptr);
  EXPECT_EQ(p.f.host.statusDetail, QString());
  EXPECT_EQ(p.f.messages.beeps, 0);
}

struct tPickCase
{
  const char* name;
  double x;
  double y;
  cBitSet layers;
  bool typed;    // a typed point takes the first candidate at once
  bool script;   // so does a running script
  QStringList picked;
  int beeps;
};

TEST(CommandPick, WhatAPickGives)
{
  tRunningScript outer;
  tRunningScript inner;
  inner.outer = &outer;
  const std::vector<tPickCase> cases = {
      {"nothing near", 50, 40, cBitSet(), false, false, {"none"}, 1},
      {"restricted to the bottom layer", 20, 10, cBitSet(16), false, false, {"Wire@16"}, 0},
      {"restricted to an inactive layer", 20, 10, cBitSet(21), false, false, {"none"}, 1},
      {"typed point", 20, 10, cBitSet(), true, false, {"Wire@16"}, 0},
      {"script", 20, 10, cBitSet(), false, true, {"Wire@16"}, 0},
  };
  for (const tPickCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    auto chain = TalvoTest::RestoreOnExit(GetRunningScriptChain, SetRunningScriptChain);
    tPickFixture p;
    p.f.Command().layersA = c.layers;
    SetRunningScriptChain(c.script ? &inner : nullptr);
    if (c.typed)
      p.f.host.Type(QString("(%1 %2)").arg(c.x).arg(c.y));
    else
      p.Press(MOUSE_LEFT, c.x, c.y);
    EXPECT_EQ(Describe(p.f.Command().picked), c.picked);
    EXPECT_TRUE(p.f.Command().PickCandidates().IsEmpty());
    EXPECT_EQ(p.f.messages.beeps, c.beeps);
  }
}

struct tCatchCase
{
  double x;
  double y;
  bool groupDefault;
  double catchFactor;
  bool script;
  QString picked;
};

// Beyond the select radius only the nearest object within the catch limit
// is found; the limit follows the catch factor and the visible area (here
// 100 mm), and has no bound with the factor 0 or in a script.
TEST(CommandPick, CatchLimit)
{
  tRunningScript outer;
  tRunningScript inner;
  inner.outer = &outer;
  // The via at (40 10) is 4.5 mm from (40 14.5) and 31.6 mm from (50 40).
  const std::vector<tCatchCase> cases = {
      {40, 14.5, false, 0.05, false, "Via@18"},  // limit 5.09 mm
      {40, 14.5, false, 0.01, false, "none"},    // limit 1.09 mm
      {40, 14.5, false, 0, false, "Via@18"},
      {50, 40, false, 0.05, false, "none"},
      {50, 40, false, 0, false, "Via@18"},
      {50, 40, true, 0.05, false, "none"},       // limit 1 mm
      {50, 40, true, 0.05, true, "Via@18"},
  };
  for (const tCatchCase& c : cases)
  {
    SCOPED_TRACE(QString("(%1 %2) %3 %4 %5").arg(c.x).arg(c.y).arg(c.groupDefault).arg(c.catchFactor).arg(c.script)
                     .toStdString());
    TalvoTest::tRestoreOnExit<double> catchFactor(g_CatchFactor, c.catchFactor);
    auto chain = TalvoTest::RestoreOnExit(GetRunningScriptChain, SetRunningScriptChain);
    tPickFixture p;
    g_GroupDefault = c.groupDefault;  // the fixture puts it back
    SetRunningScriptChain(c.script ? &inner : nullptr);
    p.Press(MOUSE_LEFT, c.x, c.y);
    EXPECT_EQ(Describe(p.f.Command().picked), QStringList({c.picked}));
  }
}

// A flash highlights the object for a moment, only while no input waits.
TEST(CommandPick, FlashObject)
{
  tPickFixture p;
  oAny* via = p.f.Command().FindObjectAt(40 * MM, 10 * MM, cBitSet(), cBitSet(), 0, PROP_SELF);
  p.f.Command().FlashObject(via);
  EXPECT_EQ(p.f.host.highlights, (std::vector<oAny*>{via, nullptr}));
  p.f.host.highlights.clear();
  p.f.host.queue.Add(cEvent(EV_END_OF_LINE));
  p.f.Command().FlashObject(via);
  EXPECT_TRUE(p.f.host.highlights.empty());
}

// Escape and a parameter end a running pick and take the highlight away.
TEST(CommandPick, EscapeEndsARunningPick)
{
  tPickFixture p;
  g_GroupDefault = false;  // the fixture puts it back
  p.Press(MOUSE_LEFT, 20, 10);
  ASSERT_EQ(p.f.Command().PickCandidates().Count(), 2);
  p.f.host.queue.Add(cEvent(EV_ESCAPE));
  p.f.host.Run();
  ASSERT_NE(p.f.host.running, nullptr);
  EXPECT_TRUE(p.f.Command().PickCandidates().IsEmpty());
  EXPECT_EQ(p.f.host.highlighted, nullptr);
  EXPECT_EQ(p.f.host.actions.back(), uint32_t(EV_ESCAPE));
}

// A preselected object is the pick of the next command only: it survives
// the construction of one command after it was kept.
TEST(CommandPick, PreselectedObject)
{
  tPickFixture p;
  oAny* via = p.f.Command().FindObjectAt(40 * MM, 10 * MM, cBitSet(), cBitSet(), 0, PROP_SELF);
  ASSERT_EQ(Describe(via), "Via@18");
  SetPreselectedObject(via);
  KeepPreselection();
  p.f.host.Type("MOVE");
  p.f.Command().pick = true;
  p.Press(MOUSE_LEFT, 20, 10);
  EXPECT_EQ(p.f.Command().picked, std::vector<oAny*>{via});
  EXPECT_EQ(PreselectedObject(), nullptr);

  SetPreselectedObject(via);
  KeepPreselection();
  p.f.host.Type("MOVE");
  p.f.host.Type("MOVE");
  EXPECT_EQ(PreselectedObject(), nullptr);
  ClearPreselection();
}

// FindObjectAt answers the first candidate without starting a pick.
TEST(CommandPick, FindObjectAt)
{
  tPickFixture p;
  cMouseCommand& command = p.f.Command();
  oAny* found = command.FindObjectAt(20 * MM, 10 * MM, cBitSet(), cBitSet(), 0, PROP_SELF);
  EXPECT_TRUE(Describe(found).startsWith("Wire@"));
  EXPECT_TRUE(command.PickCandidates().IsEmpty());
  EXPECT_EQ(command.FindObjectAt(20 * MM, 10 * MM, cBitSet(1), cBitSet(), 0, PROP_SELF)->GetLayer(), 1);
  EXPECT_EQ(command.FindObjectAt(55 * MM, 40 * MM, cBitSet(), cBitSet(), 0, PROP_SELF), nullptr);
  EXPECT_EQ(p.f.messages.beeps, 0);
}

TEST(CommandPick, HighlightPrompt)
{
  tPickFixture p;
  oAny* via = p.f.Command().FindObjectAt(40 * MM, 10 * MM, cBitSet(), cBitSet(), 0, PROP_SELF);
  ASSERT_NE(via, nullptr);
  ASSERT_FALSE(via->GetInfoText().isEmpty());
  p.f.Command().HighlightPrompt(via);
  EXPECT_EQ(p.f.host.statusDetail, QString("Select '%1'? (left=yes, ESC=cancel)").arg(via->GetInfoText()));
  p.f.Command().HighlightPrompt(nullptr);
  EXPECT_EQ(p.f.host.statusDetail, "Select highlighted object? (left=yes, ESC=cancel)");
}

// ---- the object context menu ----

struct tMenuCase
{
  const char* name;
  std::vector<std::pair<int, tObjectContextMenuChoice>> answers;
  std::vector<uint32_t> queued; // kinds of the events queued
  QString restOfLine;
  bool preselected;
  int beeps;
};

// The chosen entry becomes events for the object under the cursor: the
// command code (or the entry's text as the rest of a line), then the point
// and the end of the line unless the text ends the statement; the object is
// kept for the next command.
TEST(CommandMenu, ChosenEntryBecomesEvents)
{
  const std::vector<tMenuCase> cases = {
      {"command", {{1, {41, "CHANGE", 0}}}, {41, EV_POINT, EV_END_OF_LINE}, QString(), true, 0},
      {"statement", {{1, {44, "CLOSE;", 0}}}, {44}, QString(), false, 0},
      {"text", {{1, {EV_WORD, "DISPLAY -21", 0}}}, {EV_REST_OF_LINE, EV_POINT, EV_END_OF_LINE}, "DISPLAY -21",
       true, 0},
      {"cancelled", {{0, {}}}, {}, QString(), false, 0},
      {"empty", {}, {}, QString(), false, 1},
  };
  for (const tMenuCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    tPickFixture p;
    p.f.host.menuChoices = c.answers;
    EXPECT_EQ(p.f.host.running->HandleEvent(
                  cEvent::Mouse(MOUSE_PRESS, MOUSE_RIGHT, MOUSE_RIGHT, PixelX(40.2), PixelY(10.3), 0)),
              uint32_t(EV_MOUSE));
    ASSERT_EQ(p.f.host.menuRequests.size(), 1u);
    const tObjectContextMenuRequest& request = p.f.host.menuRequests[0];
    EXPECT_EQ(Describe(request.object), "Via@18");
    EXPECT_TRUE(request.board);
    EXPECT_FALSE(request.severalCandidates);
    EXPECT_FALSE(request.groupNotEmpty);
    EXPECT_EQ(request.entry, CommandEntry(86));
    std::vector<uint32_t> kinds;
    for (int i = 0; i < p.f.host.queue.Size(); ++i)
      kinds.push_back(p.f.host.queue.At(i).kind);
    EXPECT_EQ(kinds, c.queued);
    for (int i = 0; i < p.f.host.queue.Size(); ++i)
    {
      const cEvent& event = p.f.host.queue.At(i);
      if (event.kind == EV_POINT)
      {
        EXPECT_EQ((tPoint{event.x, event.y}), (tPoint{40 * MM, 10 * MM}));
      }
      if (event.kind == EV_REST_OF_LINE)
      {
        EXPECT_EQ(event.text, c.restOfLine);
      }
    }
    EXPECT_EQ(PreselectedObject() == request.object, c.preselected);
    EXPECT_EQ(p.f.host.highlighted, nullptr);
    EXPECT_EQ(p.f.messages.beeps, c.beeps);
    ClearPreselection();
  }
}

// Entry 21 picks again: the menu comes back for the next candidate.
TEST(CommandMenu, NextCandidateShowsTheMenuAgain)
{
  tPickFixture p;
  p.f.host.menuChoices = {{1, {21, QString(), 0}}, {0, {}}};
  p.Press(MOUSE_RIGHT, 20, 10);
  ASSERT_EQ(p.f.host.menuRequests.size(), 2u);
  EXPECT_TRUE(p.f.host.menuRequests[0].severalCandidates);
  EXPECT_NE(p.f.host.menuRequests[0].object, nullptr);
  EXPECT_NE(p.f.host.menuRequests[1].object, nullptr);
  EXPECT_NE(p.f.host.menuRequests[0].object, p.f.host.menuRequests[1].object);
  EXPECT_TRUE(p.f.Command().PickCandidates().IsEmpty());
  EXPECT_TRUE(p.f.host.queue.IsEmpty());
}

// The GROUP entry is a right click and a release at the point.
TEST(CommandMenu, GroupEntryClicks)
{
  tPickFixture p;
  p.f.host.menuChoices = {{1, {64, "GROUP;", 0}}};
  p.Press(MOUSE_RIGHT, 40, 10);
  EXPECT_EQ(p.f.log, QStringList({"rightpressed", "right:40,10", "released:40,10,2"}));
  EXPECT_TRUE(p.f.host.queue.IsEmpty());
}

// ---- layers ----

TEST(CommandLayers, SetCurrentLayer)
{
  tPickFixture p;
  cEditParameters& parameters = p.f.drawing->EditParameters();
  cMouseCommand& command = p.f.Command();
  command.SetCurrentLayer(200, true);
  EXPECT_EQ(p.f.messages.texts, QStringList({"Unavailable layer: 200"}));
  ASSERT_EQ(p.f.host.repainted.size(), 1u);
  EXPECT_EQ(p.f.host.repainted[0].x1, -640000000);
  EXPECT_EQ(p.f.host.repainted[0].y2, 640000000);

  parameters.SetCurrentLayer(1);
  command.SetCurrentLayer(16, true);
  EXPECT_EQ(parameters.GetLayer(), 16);
  EXPECT_EQ(p.f.host.displayedLayers, cBitSet(16));
  ASSERT_EQ(p.f.host.queue.Size(), 1);
  EXPECT_EQ(p.f.host.queue.First().kind, uint32_t(EV_PARAMETERS_CHANGED));

  // A layer outside the usable layers is left alone.
  p.f.host.queue.Clear();
  TalvoTest::tRestoreOnExit<cBitSet> usable(UsableLayers(), cBitSet(1));
  command.SetCurrentLayer(18, true);
  EXPECT_EQ(parameters.GetLayer(), 16);
  EXPECT_TRUE(p.f.host.queue.IsEmpty());
}

struct tChooseCase
{
  const char* name;
  cBitSet layers;
  int menuAnswer;
  bool result;
  int current;    // afterwards
  bool menu;      // the layer menu was shown
};

// Two candidates step without the menu, three ask through it; hidden and
// missing layers are no candidates.
TEST(CommandLayers, ChooseLayer)
{
  const std::vector<tChooseCase> cases = {
      {"two step", cBitSet({1, 16, cBitSet::BSE}), -1, true, 16, false},
      {"inactive and missing layers do not count", cBitSet({1, 16, 21, 100, cBitSet::BSE}), -1, true, 16, false},
      {"three ask", cBitSet({1, 16, 18, cBitSet::BSE}), 18, true, 18, true},
      {"three cancelled", cBitSet({1, 16, 18, cBitSet::BSE}), -1, false, 1, true},
      {"no candidate", cBitSet({21, 100, cBitSet::BSE}), -1, false, 1, false},
      {"current only", cBitSet(1), -1, true, 1, false},
  };
  for (const tChooseCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    tPickFixture p;
    p.f.drawing->EditParameters().SetCurrentLayer(1);
    p.f.host.menuAnswer = c.menuAnswer;
    EXPECT_EQ(p.f.Command().ChooseLayer(c.layers, 1), c.result);
    EXPECT_EQ(p.f.drawing->EditParameters().GetLayer(), c.current);
    EXPECT_EQ(p.f.host.menuLayers.IsNotEmpty(), c.menu);
    if (c.menu)
    {
      EXPECT_EQ(p.f.host.menuLayers, cBitSet({1, 16, 18, cBitSet::BSE}));
      EXPECT_EQ(p.f.host.menuCurrent, 1);
    }
  }
}

TEST(CommandLayers, SetLayerSet)
{
  tPickFixture p;
  cEditParameters& parameters = p.f.drawing->EditParameters();
  parameters.SetCurrentLayer(1);
  EXPECT_TRUE(p.f.Command().SetLayerSet(cBitSet({16, 18, cBitSet::BSE}), false));
  EXPECT_EQ(parameters.GetLayer(), 16);
  EXPECT_EQ(p.f.Command().GetLayerSet(), cBitSet({16, 18, cBitSet::BSE}));
  EXPECT_TRUE(p.f.Command().SetLayerSet(cBitSet(16), true));
  EXPECT_EQ(p.f.host.displayedLayers, cBitSet(16));
  EXPECT_FALSE(p.f.Command().SetLayerSet(cBitSet(21), false));
  EXPECT_EQ(parameters.GetLayer(), 16);
}

// ---- checks and guidance ----

TEST(CommandChecks, Group)
{
  TalvoTest::tConsoleStatus status;
  tPickFixture p;
  cMouseCommand& command = p.f.Command();
  EXPECT_FALSE(command.CheckGroup(true));
  EXPECT_EQ(p.f.messages.beeps, 0);
  EXPECT_FALSE(command.CheckGroup(false));
  EXPECT_EQ(ConsoleStatusText(), "No group defined!");
  EXPECT_EQ(p.f.messages.beeps, 1);

  oAny* via = command.FindObjectAt(40 * MM, 10 * MM, cBitSet(), cBitSet(), 0, PROP_SELF);
  p.f.drawing->SetTemporaryObject(new oGroup(p.f.drawing->GetContent(), true));
  EXPECT_FALSE(command.CheckGroup(false));
  EXPECT_EQ(ConsoleStatusText(), "Group is empty!");
  // The via marked as a member inside its signal.
  via->SetFlags(0x1);
  via->GetParent()->SetFlags(0x400);
  EXPECT_TRUE(command.CheckGroup(true));
  EXPECT_TRUE(command.CheckGroup(false));
  EXPECT_EQ(p.f.messages.beeps, 2);
}

TEST(CommandChecks, DefaultVariant)
{
  tPickFixture p;
  EXPECT_TRUE(p.f.Command().CheckDefaultVariant(true));
  p.f.drawing->SetVariantName("V2");
  EXPECT_FALSE(p.f.Command().CheckDefaultVariant(false));
  EXPECT_TRUE(p.f.messages.texts.isEmpty());
  EXPECT_FALSE(p.f.Command().CheckDefaultVariant(true));
  EXPECT_EQ(p.f.messages.texts,
            QStringList({"The Move command can only be used in the default assembly variant!"}));
}

// 41 nested alias expansions are allowed, the 42nd is refused.
TEST(CommandChecks, AliasNesting)
{
  tMouseFixture f;
  for (int i = 1; i <= 41; ++i)
    ASSERT_FALSE(f.Command().EnterAlias()) << i;
  EXPECT_TRUE(f.messages.texts.isEmpty());
  EXPECT_TRUE(f.Command().EnterAlias());
  EXPECT_EQ(f.messages.texts, QStringList({"Alias nesting level exceeded!"}));
}

// 20 pixels are 2 mm in the fixture's view.
TEST(CommandChecks, DragDistance)
{
  tMouseFixture f;
  f.Command().SetPressPosition(cEvent::Mouse(MOUSE_PRESS, MOUSE_LEFT, MOUSE_LEFT, 100, 900, 0));
  EXPECT_FALSE(f.Command().IsDragDistanceReached(12 * MM, 10 * MM));
  EXPECT_FALSE(f.Command().IsDragDistanceReached(10 * MM, 8 * MM));
  EXPECT_TRUE(f.Command().IsDragDistanceReached(12 * MM + 1, 10 * MM));
  EXPECT_TRUE(f.Command().IsDragDistanceReached(12 * MM, 11 * MM));
}

TEST(CommandChecks, UserGuidance)
{
  TalvoTest::tRestoreSettingsOnExit keep({"Interface.UserGuidance"});
  tMouseFixture f;
  f.Command().ShowUserGuidance("Left-click to place");
  EXPECT_EQ(f.host.statusDetail, "Left-click to place");
  f.host.statusDetail.clear();
  f.Command().RestoreState();
  EXPECT_EQ(f.host.statusDetail, "Left-click to place");

  cTalvoRc::Instance().SetString("Interface.UserGuidance", "0");
  f.Command().ShowUserGuidance();
  EXPECT_EQ(f.host.statusDetail, "");
  cTalvoRc::Instance().SetString("Interface.UserGuidance", "1");

  tRunningScript outer;
  tRunningScript inner;
  inner.outer = &outer;
  auto chain = TalvoTest::RestoreOnExit(GetRunningScriptChain, SetRunningScriptChain);
  SetRunningScriptChain(&inner);
  f.Command().ShowUserGuidance("Other");
  EXPECT_EQ(f.host.statusDetail, "");
  EXPECT_EQ(f.Command().Guidance(), "Other");
}

// ---- attaching ----

// Attaching takes the object's orientation as the placement orientation
// (and announces it), draws the object as the preview when asked and
// repaints it; detaching clears the preview.
TEST(CommandAttach, AttachObject)
{
  tMouseFixture f;
  f.host.mouse = {123, 906};
  oRectangle rectangle;
  rectangle.SetCorners(0, 0, MM, MM);
  f.Command().AttachObject(&rectangle, 5 * MM, 6 * MM, tRotation(0x400), true, 0, true);
  EXPECT_EQ(f.drawing->PlacementOrientation(), tRotation(0x400));
  EXPECT_EQ(f.Command().Orientation(), tRotation(0x400));
  ASSERT_EQ(f.host.queue.Size(), 1);
  EXPECT_EQ(f.host.queue.First().kind, uint32_t(EV_PARAMETERS_CHANGED));
  EXPECT_EQ(f.Command().PlacedPosition(), (tPoint{5 * MM, 6 * MM}));
  EXPECT_EQ(f.Command().CursorPosition(), (tPoint{12 * MM, 9 * MM}));
  EXPECT_TRUE(f.host.preview);
  ASSERT_EQ(f.host.repainted.size(), 1u);
  EXPECT_EQ(f.host.repainted[0].x2, MM);
  // Not following the cursor: drawn as a moving object at the placed point.
  EXPECT_EQ(f.host.movingObject, &rectangle);
  EXPECT_EQ(f.host.movingPlacement.TranslationX(), 5 * MM);

  // The same orientation again posts nothing.
  f.host.queue.Clear();
  f.Command().AttachObject(&rectangle, 0, 0, tRotation(0x400), true, 0, false);
  EXPECT_TRUE(f.host.queue.IsEmpty());
  EXPECT_FALSE(f.host.preview);

  f.Command().Attach(nullptr);
  EXPECT_EQ(f.Command().AttachedObject(), nullptr);
  EXPECT_EQ(f.host.previewWire, nullptr);
  EXPECT_FALSE(f.Command().FollowsCursor());
}

// In group-default mode a move with the quick-group flag takes the offered
// candidate with Ctrl held, once.
TEST(CommandMouse, QuickGroupOnMove)
{
  tPickFixture p;
  p.Press(MOUSE_LEFT, 20, 10);
  ASSERT_EQ(p.f.Command().PickCandidates().Count(), 2);
  oAny* offered = p.f.Command().offered.back();
  p.f.host.quickGroup = true;
  p.f.log.clear();
  p.f.Mouse(MOUSE_MOVE, 0, 0, PixelX(30.4), PixelY(30));
  EXPECT_EQ(p.f.log, QStringList({"moved:30.4,30", "adjust:30.4,30->30,30", "left:30,30 ctrl", "released:30,30,1"}));
  EXPECT_EQ(p.f.Command().picked.back(), offered);
  EXPECT_FALSE(p.f.host.quickGroup);
  EXPECT_EQ(p.f.Command().CursorPosition(), (tPoint{30 * MM, 30 * MM}));
}
}  // namespace
