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
#include "primitiv.h"
#include "units.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace TalvoTest
{
// The pixel of a drawing point in millimetres in the usual test view: 10
// pixels per millimetre, the drawing's origin at pixel (0, 1000).
inline int PixelX(double mm)
{
  return int(std::lround(mm * 10));
}
inline int PixelY(double mm)
{
  return int(std::lround(1000 - mm * 10));
}

class cTestCommandHost : public iCommandHost
{
 public:
  cTestCommandHost() { grid.Set(UNIT_MM, UNIT_MM, 1, UNIT_MM, UNIT_MM, 1); }
  ~cTestCommandHost() override { running.reset(); }

  oDrawing* Drawing() override { return drawing; }
  cUndoHandler* UndoHandler() override { return handler; }
  cEventQueue& Queue() override { return queue; }
  const cDisplayDevice* ScreenDevice() override { return &device; }
  tRect VisibleArea() override { return visible; }
  bool MousePosition(tPoint& pixels) override
  {
    pixels = mouse;
    return mouseInside;
  }
  tPoint MarkPosition() override { return mark; }
  bool LabelFollowUpActive() override { return labelFollowUp; }
  bool DragStartsMove() override { return dragStartsMove; }
  bool QuickGroupPending() override { return quickGroup; }
  void ClearQuickGroup() override { quickGroup = false; }
  void SetStatusDetail(const QString& text) override { statusDetail = text; }
  void ShowObject(oAny* object) override
  {
    highlighted = object;
    highlights.push_back(object);
  }
  void SetPreviewWire(oAny* object, const tTransform& placement) override
  {
    previewWire = object;
    previewPlacement = placement;
  }
  void SetMovingObject(oAny* object, const tTransform& placement) override
  {
    movingObject = object;
    movingPlacement = placement;
  }
  bool PreviewFlag() override { return preview; }
  void SetPreviewFlag(bool on) override { preview = on; }
  bool IsPanning() override { return panning; }
  void SetDisplayedLayers(const cBitSet& layers) override { displayedLayers = layers; }
  void InvalidateRect(const tRect& area) override { repainted.push_back(area); }
  int ChooseLayerFromMenu(const cBitSet& layers, int current) override
  {
    menuLayers = layers;
    menuCurrent = current;
    return menuAnswer;
  }
  // Answers with the next prepared answer (-1: an empty menu once they are
  // used up) and records what the menu was opened for.
  int RunObjectContextMenu(const tObjectContextMenuRequest& request, tObjectContextMenuChoice& choice) override
  {
    menuRequests.push_back(request);
    if (menuChoices.empty())
      return -1;
    const std::pair<int, tObjectContextMenuChoice> next = menuChoices.front();
    menuChoices.erase(menuChoices.begin());
    choice = next.second;
    return next.first;
  }

  // The "New Group" dialog: records what it was opened with, then, for each
  // prepared answer in turn, enters its name and box state and presses Ok
  // (the dialog stays open while `accept` refuses); with the answers used up
  // the user cancels.
  bool AskNewGroup(QString& name, bool& selectable,
                   const std::function<bool(const QString&, bool)>& accept) override
  {
    newGroupAsked.push_back({name, selectable});
    while (!newGroupAnswers.empty())
    {
      const std::pair<QString, bool> answer = newGroupAnswers.front();
      newGroupAnswers.erase(newGroupAnswers.begin());
      if (accept(answer.first, answer.second))
      {
        name = answer.first;
        selectable = answer.second;
        return true;
      }
    }
    return false;
  }
  void NoteEscapeEndedCommand() override { ++escapeEnds; }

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
  tRect visible{0, 0, 1000 * INTERNAL_PER_MM, 1000 * INTERNAL_PER_MM};
  tPoint mouse;             // window pixels
  bool mouseInside = true;
  tPoint mark;
  bool labelFollowUp = false;
  bool dragStartsMove = false;
  bool quickGroup = false;
  bool panning = false;
  QString statusDetail;
  oAny* highlighted = nullptr;
  std::vector<oAny*> highlights; // every ShowObject call, in order
  oAny* previewWire = nullptr;
  tTransform previewPlacement;
  oAny* movingObject = nullptr;
  tTransform movingPlacement;
  bool preview = false;
  cBitSet displayedLayers;
  std::vector<tRect> repainted;
  cBitSet menuLayers;
  int menuCurrent = -1;
  int menuAnswer = -1;      // the layer menu's answer
  std::vector<tObjectContextMenuRequest> menuRequests;
  std::vector<std::pair<int, tObjectContextMenuChoice>> menuChoices;
  std::vector<std::pair<QString, bool>> newGroupAsked;    // name and box state shown
  std::vector<std::pair<QString, bool>> newGroupAnswers;  // entered before each Ok

  // Makes the command of a code (null: the code creates nothing).
  std::function<cCommand*(int code)> make;
  std::unique_ptr<cCommand> running;
  std::vector<uint32_t> actions; // what HandleEvent answered, in order
  std::vector<int> started;      // codes of the commands started
  int returnsToGroup = 0;        // ends with 23 or 24
  int escapeEnds = 0;            // times a command said Escape ended it
};
} // namespace TalvoTest
