// A small editor for commands without a window: it scans typed lines into its
// queue and runs the queue the way the editor's loop does, starting the
// command of a command word through the command factory; the `make` function
// of a test supplies the command object in place of the code's class.
//
//   TalvoTest::cTestCommandHost host;
//   host.make = [&](int code) { return new cMyCommand(log); };
//   host.Type("MOVE (1 2);");
//   EXPECT_EQ(host.actions, ...);
#pragma once

#include "commands.h"
#include "commandscanner.h"
#include "commandtable.h"
#include "displaydevice.h"
#include "units.h"

#include <functional>
#include <memory>
#include <vector>

namespace TalvoTest
{
class cTestCommandHost : public iCommandHost
{
 public:
  cTestCommandHost() { grid.Set(UNIT_MM, UNIT_MM, 1, UNIT_MM, UNIT_MM, 1); }
  ~cTestCommandHost() override { running.reset(); }

  oDrawing* Drawing() override { return drawing; }
  cUndoHandler* UndoHandler() override { return handler; }
  cEventQueue& Queue() override { return queue; }
  const cDisplayDevice* ScreenDevice() override { return &device; }
  tPoint CursorPosition() override { return cursor; }
  tPoint MarkPosition() override { return mark; }
  bool LabelFollowUpActive() override { return labelFollowUp; }

  // Scans the line into the queue (comments as in scripts when asked) and
  // runs the queue.
  void Type(const QString& line, bool comments = false)
  {
    cCommandScanner scanner;
    scanner.ScanCommandLine(grid, queue, line, comments);
    Run();
  }

  // Hands the queued events to the running command until the queue is empty.
  void Run()
  {
    while (!queue.IsEmpty())
    {
      const cEvent event = queue.TakeFirst();
      if (event.kind == EV_REST_OF_LINE)
      {
        cEventQueue rest;
        cCommandScanner scanner;
        scanner.ScanCommandLine(grid, rest, event.text, false);
        queue.Prepend(rest);
        continue;
      }
      if (!running)
      {
        if (event.IsCommandCode())
          Start(int(event.kind));
        continue;
      }
      const uint32_t action = running->HandleEvent(event);
      actions.push_back(action);
      if (action == cCommand::END_COMMAND || action == cCommand::END_TO_GROUP ||
          action == cCommand::END_TO_GROUP_NO_EXECUTE)
      {
        End();
        if (action != cCommand::END_COMMAND)
          ++returnsToGroup;
      }
      else if (event.IsCommandCode() && action == event.kind)
        Start(int(event.kind));
    }
  }

  // Starts the command of the code through the factory: a transparent one
  // suspends the running command, any other replaces it. With `make` set the
  // test's command takes the place of the command class of the code.
  void Start(int code)
  {
    cCommand* previous = running.release();
    cCommand* command = make ? StartCommand(make(code), code, this, previous) : NewCommand(code, this, previous);
    running.reset(command);
    if (command)
      started.push_back(code);
  }

  // Ends the running command; the parent it interrupted runs again.
  void End()
  {
    cCommand* parent = running->TakeParent();
    running.reset(parent);
    if (parent)
    {
      parent->Release();
      parent->RestoreState();
    }
  }

  oDrawing* drawing = nullptr;
  cUndoHandler* handler = nullptr;
  cEventQueue queue;
  cDisplayDevice device;
  cSnapGrid grid;
  tPoint cursor;
  tPoint mark;
  bool labelFollowUp = false;

  // Makes the command of a code (null: the code creates nothing).
  std::function<cCommand*(int code)> make;
  std::unique_ptr<cCommand> running;
  std::vector<uint32_t> actions; // what HandleEvent answered, in order
  std::vector<int> started;      // codes of the commands started
  int returnsToGroup = 0;        // ends with 23 or 24
};
} // namespace TalvoTest
