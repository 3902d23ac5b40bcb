// The base of every editor command and the dispatch of editor events to it.
//
// One command at a time runs in an editor; the editor's loop hands it the
// events of its queue one by one through cCommand::HandleEvent, which turns
// each event into calls of the command's virtual operations and answers the
// loop's next action: the event's own kind (keep the command), 20 (end it),
// 23 or 24 (end it and return to the selection tool).
//
// A command runs without a window: what it needs of the editor it reaches
// through iCommandHost. Message boxes go through the message sink
// (messages.h), so a scripted run is never held by a modal box.
#pragma once

#include "bitset.h"
#include "editorevents.h"
#include "primitiv.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class cDisplayDevice;
class cPickList;
class cUndoHandler;
class oAny;
class oDrawing;
struct tCommandTableEntry;

using Events = eEventKind;

// What the object context menu is opened for: the object under the cursor
// (or none), the running command's row, and what the menu offers besides.
struct tObjectContextMenuRequest
{
  oAny* object = nullptr;
  const tCommandTableEntry* entry = nullptr;
  bool groupNotEmpty = false;
  bool severalCandidates = false;
  bool board = false;
};

// The entry chosen in the object context menu: an event kind (21 picks the
// next candidate, 64 is GROUP, 18 the entry's text as the rest of a line, any
// other non-zero kind is queued as it is), the entry's text and the flags of
// the point that follows it.
struct tObjectContextMenuChoice
{
  uint32_t code = 0;
  QString text;
  uint32_t flags = 0;
};

// What a command needs of the editor it runs in.
class iCommandHost
{
 public:
  virtual ~iCommandHost() = default;

  // The drawing the editor shows (null while it shows none).
  virtual oDrawing* Drawing() = 0;
  // The undo handler that records the drawing's changes.
  virtual cUndoHandler* UndoHandler() = 0;
  // The editor's event queue.
  virtual cEventQueue& Queue() = 0;
  // The screen device that converts mouse positions; null without a screen.
  virtual const cDisplayDevice* ScreenDevice() = 0;
  // The part of the drawing the window shows, in drawing units.
  virtual tRect VisibleArea() = 0;
  // The mouse position in window pixels plus the scroll offsets; false when
  // the cursor is outside the window.
  virtual bool MousePosition(tPoint& pixels) = 0;
  // The mark (the reference of relative and polar points); (0, 0) when no
  // mark is set.
  virtual tPoint MarkPosition() = 0;
  // The editor's automatic follow-up: escape executes (LABEL); a drag in
  // the selection tool starts MOVE; the quick-group flag of the selection
  // tool, which the command clears when it has used it.
  virtual bool LabelFollowUpActive() = 0;
  virtual bool DragStartsMove() = 0;
  virtual bool QuickGroupPending() = 0;
  virtual void ClearQuickGroup() = 0;
  // The second part of the editor's status message.
  virtual void SetStatusDetail(const QString& text) = 0;
  // Shows the object highlighted in the canvas; null removes the highlight.
  virtual void ShowObject(oAny* object) = 0;
  // The object drawn at the cursor while a command places it (null: none),
  // with its placement; the preview flag says whether it is drawn.
  virtual void SetPreviewWire(oAny* object, const tTransform& placement) = 0;
  virtual void SetMovingObject(oAny* object, const tTransform& placement) = 0;
  virtual bool PreviewFlag() = 0;
  virtual void SetPreviewFlag(bool on) = 0;
  // Whether the user is panning the view.
  virtual bool IsPanning() = 0;
  // Shows exactly these layers.
  virtual void SetDisplayedLayers(const cBitSet& layers) = 0;
  // Repaints the area (drawing units) of the canvas.
  virtual void InvalidateRect(const tRect& area) = 0;
  // Lets the user choose one of the layers in the layer menu, the current
  // one preselected; -1 when the user cancels.
  virtual int ChooseLayerFromMenu(const cBitSet& layers, int current) = 0;
  // Opens the object context menu at the mouse cursor: -1 when the menu
  // would be empty (nothing is shown), 0 when the user cancels it, 1 with
  // the chosen entry.
  virtual int RunObjectContextMenu(const tObjectContextMenuRequest& request, tObjectContextMenuChoice& choice) = 0;
  // Shows the "New Group" dialog with the name and the Selectable box as
  // given; its Ok closes it only when `accept` takes the entered name and
  // box state. False when the user cancels; else the entered values.
  virtual bool AskNewGroup(QString& name, bool& selectable,
                           const std::function<bool(const QString& name, bool selectable)>& accept) = 0;
  // Raises the editor's flag that an Escape ended the running command (a
  // command that handles Escape itself and queues its own end).
  virtual void NoteEscapeEndedCommand() = 0;
};

class cCommand : public QObject
{
  Q_OBJECT

 public:
  // Loop actions besides the event's own kind.
  static constexpr uint32_t END_COMMAND = 20;
  static constexpr uint32_t END_TO_GROUP = 23;
  static constexpr uint32_t END_TO_GROUP_NO_EXECUTE = 24;
  // Valid coordinates lie within plus or minus this many internal units.
  static constexpr int32_t MAX_COORDINATE = 640000000;
  // Alias expansions one command may nest.
  static constexpr int MAX_ALIAS_DEPTH = 41;

  // Snap modes: snap to the grid; with the command's correction
  // (AdjustSnappedPoint); with its final correction (AdjustSnappedPointFinal).
  enum eSnapMode
  {
    SNAP_GRID = 1,
    SNAP_ADJUST = 2,
    SNAP_ADJUST_FINAL = 4
  };

  enum eShowErrorWindow
  {
    ERRORS_HIDE = 0,
    ERRORS_SHOW = 1
  };
  Q_ENUM(eShowErrorWindow)

  // Takes the layer set from the usable layers; keeps a preselected object
  // for this command when it was kept for one command, else forgets it.
  cCommand();
  ~cCommand() override;
  cCommand(const cCommand&) = delete;
  cCommand& operator=(const cCommand&) = delete;

  // Sets the editor the command runs in and its row of the command table.
  void Bind(iCommandHost* host, const tCommandTableEntry* entry);
  iCommandHost* Host() const { return m_Host; }
  const tCommandTableEntry* Entry() const { return m_Entry; }

  // The one entry of the editor's loop: handles the event and answers the
  // loop's next action.
  uint32_t HandleEvent(const cEvent& event);
  // Reports wrong input: discards the rest of the statement (marking the
  // command abandoned when that statement ended with ";"), shows a
  // non-empty message in the error box, and answers 0.
  int Error(const QString& message = QString());
  // Puts an event of the kind, without payload, at the front of the queue.
  void PostEvent(uint32_t kind);
  // Puts a prepared event at the front of the queue.
  void PushEvent(const cEvent& event);
  // Remembers the execute button's state and, unless a script runs, tells
  // the editor (code 20, the ";" row).
  void EnableExecuteButton(bool enabled);
  oDrawing* GetDrawing() const;
  // Shows the remembered execute-button state and the guidance again (a
  // parent command that resumes).
  void RestoreState();
  // Hands the parent command out and forgets it.
  cCommand* TakeParent();
  void SetParent(cCommand* parent) { m_Parent = parent; }
  cCommand* ParentCommand() const { return m_Parent; }
  void HandleParametersChanged();
  // After a handler ran: an object that follows the cursor is moved to the
  // cursor position unless more input waits; the attached object is drawn.
  void UpdateAttachedObject();

  // The mouse button of an event (0 for events that are not mouse events).
  static int MouseButton(const cEvent& event);
  static bool IsMiddleRelease(const cEvent& event);
  static bool IsDoubleClick(const cEvent& event, int button);
  // Remembers the event's position, in drawing units, as the press position
  // for drag detection.
  void SetPressPosition(const cEvent& event);

  // Whether the selection tool is the default command: "Option.GroupDefault"
  // is on and no script runs.
  static bool IsGroupDefaultMode();

  // ---- picking ----

  // Picks the object at (x, y) on the layers of the two sets (both empty:
  // every layer) with the pick list's kind and property filters. A running
  // pick moves on to its next candidate; a confirmed pick (or a preselected
  // object) is answered at once. With several candidates the first is
  // highlighted and offered to the user (through `highlighted`) and none is
  // answered until a left click confirms it. Quiet: no beep, and the
  // candidate's information text goes to the status line.
  oAny* PickObject(int32_t x, int32_t y, const cBitSet& layersA, const cBitSet& layersB, uint32_t kindFilter,
                   int propertyFilter, bool quiet, oAny** highlighted = nullptr);
  // The first candidate at the point, without asking and without touching
  // the running pick.
  oAny* FindObjectAt(int32_t x, int32_t y, const cBitSet& layersA, const cBitSet& layersB, uint32_t kindFilter,
                     int propertyFilter);
  // The running pick: its candidates, the current one first offered, and
  // the point it was made at.
  const cPickList& PickCandidates() const { return *m_PickList; }
  oAny* PickedObject() const { return m_PickedObject; }

  // ---- snapping ----

  // Makes the drawing's snap grid forget its reference point.
  void ClearSnapReference();
  // The point snapped with the drawing's snap grid (eSnapMode bits); the
  // keyboard modifiers in the flags choose the grid.
  tPoint SnapToGrid(int32_t x, int32_t y, uint32_t flags, int mode);
  void SnapPoint(tPoint& point, uint32_t flags, int mode);

  // ---- the attached object ----

  // Attaches the object (null detaches) at the cursor; it follows the
  // cursor. With `keepRaw` it is drawn as the preview.
  void Attach(oAny* object, bool keepRaw = false);
  // Attaches the object placed at (x, y) with the orientation (0: the
  // object's own rotation unless the placed point is kept), taking the
  // pointer flags; `preview` draws it as the canvas's preview.
  void AttachObject(oAny* object, int32_t x, int32_t y, tRotation orientation, bool keepPlacedPoint,
                    uint32_t pointerFlags, bool preview);
  // Draws the attached object at its position.
  void DrawAttachedObject();

  // ---- layers ----

  // Makes the layer current (only a usable layer; "Unavailable layer: %1"
  // for one the drawing lacks); with `show` the canvas shows it.
  void SetCurrentLayer(int layer, bool show);
  // Takes the set as the command's layers; when the current layer is not
  // in it the first defined and visible layer of the set becomes current
  // (false when there is none).
  bool SetLayerSet(const cBitSet& layers, bool show);
  // Lets the user choose a layer of the set (empty: the usable layers): the
  // layer menu with more than two candidates, else the next candidate after
  // `current`. False when cancelled or when no layer of the set is defined
  // and visible.
  bool ChooseLayer(const cBitSet& layers, int current);
  const cBitSet& GetLayerSet() const { return m_LayerSet; }

  // ---- checks ----

  // Whether both coordinates lie within the valid range; otherwise the step
  // is finished, the error is reported and the step released.
  bool CheckCoordinateRange(int32_t x, int32_t y);
  // Whether the drawing has a group that is not empty; unless quiet a
  // failure ends the statement, names it in the status line and beeps.
  bool CheckGroup(bool quiet);
  // Whether the drawing's current assembly variant is the default one.
  bool CheckDefaultVariant(bool report);
  // Enters one alias expansion; true (after the error) when that goes
  // beyond the nesting limit.
  bool EnterAlias();
  // Whether (x, y) lies more than 20 screen pixels from the press position.
  bool IsDragDistanceReached(int32_t x, int32_t y);
  // Keeps a non-null text as the guidance and shows it (a null text shows
  // the kept one) unless a script runs; "Interface.UserGuidance" off shows
  // none.
  void ShowUserGuidance(const QString& text = QString());
  // Highlights the object for a moment when no input waits.
  void FlashObject(oAny* object);

  // ---- virtual operations, with the base behaviour ----
  virtual bool RightButtonPressed(int32_t x, int32_t y);
  virtual void Execute();
  virtual bool WantsRawMouseEvents(const cEvent& event);
  virtual int Begin();
  virtual int EndOfParameters();
  virtual int StringParameter(const QString& text);
  virtual int WordParameter(const QString& text);
  virtual int LeftClick(int32_t x, int32_t y, uint32_t flags);
  virtual int PlaceAt(int32_t x, int32_t y, uint32_t flags, tRotation orientation);
  virtual int MiddleClick(int32_t x, int32_t y, uint32_t flags);
  virtual int RightClick(int32_t x, int32_t y, uint32_t flags);
  virtual int ClickReleased(int32_t x, int32_t y, uint32_t flags, tRotation orientation, int button);
  virtual bool DragStart(int32_t x, int32_t y, uint32_t flags);
  virtual void Finish(bool cancelled);
  virtual void Cancel();
  virtual void Reset(bool keep, bool restart);
  // Lets the command correct a point after snapping (and once more before
  // it is used).
  virtual void AdjustSnappedPoint(int32_t x, int32_t y, int32_t& snappedX, int32_t& snappedY, uint32_t flags);
  virtual void AdjustSnappedPointFinal(int32_t x, int32_t y, int32_t& snappedX, int32_t& snappedY, uint32_t flags);
  virtual bool PointerAt(tPoint point, uint32_t flags);
  virtual void RawLeftPress(tPoint point, uint32_t flags);
  virtual bool MouseMoved(tPoint point, uint32_t flags);
  virtual void RawMiddleRelease(tPoint point, uint32_t flags);
  virtual void RawRightPress(tPoint point, uint32_t flags);
  virtual void RawRightRelease(tPoint point, uint32_t flags);
  virtual void KeyPressed(uint32_t key, uint32_t modifiers);
  virtual void ParametersChanged();
  virtual bool IsIdle();
  virtual bool HasAttachedObject();
  // Asks in the status line whether the object is the one meant.
  virtual void HighlightPrompt(oAny* object);
  virtual tRotation GetAttachedObjectRotation();
  virtual void DeleteSubCommand();
  virtual void EndPick();
  virtual bool HasSeveralPickCandidates();
  virtual void Release();

  // ---- state read by the editor and by tests ----
  bool StatementEnded() const { return m_StatementEnded; }
  bool Abandoned() const { return m_Abandoned; }
  bool AcceptParameters() const { return m_AcceptParameters; }
  bool ExecuteEnabled() const { return m_ExecuteEnabled; }
  int FinishCount() const { return m_FinishCount; }
  oAny* AttachedObject() const { return m_AttachedObject; }
  void SetAttachedObject(oAny* object) { m_AttachedObject = object; }
  oAny* LastWire() const { return m_LastWire; }
  void SetUseDefaultOrientation(bool on) { m_UseDefaultOrientation = on; }
  const QString& Guidance() const { return m_Guidance; }
  void SetGuidance(const QString& text) { m_Guidance = text; }
  tPoint PressPosition() const { return m_PressPosition; }
  tPoint CursorPosition() const { return m_CursorPosition; }
  tPoint PlacedPosition() const { return m_PlacedPosition; }
  uint32_t PointerFlags() const { return m_PointerFlags; }
  bool IsDragging() const { return m_Dragging; }
  bool FollowsCursor() const { return m_FollowCursor; }
  tRotation Orientation() const { return m_Orientation; }
  int AliasDepth() const { return m_AliasDepth; }

 signals:
  void EnableButton(Events code, bool enabled);
  void RequestHelp(int topic);
  void RefreshEditorWindowCore(bool full);
  void RefreshEditorWindowCoreLists();
  void ShowErrorWindow(cCommand::eShowErrorWindow how);

 protected:
  // A point (kind 16 typed, or a mouse click at (x, y) in drawing units):
  // "@" takes the cursor, "R" and "P" add the mark; then a click, or
  // placing when an object is attached.
  int HandlePoint(const cEvent& event, bool fromMouse, int32_t x, int32_t y);
  int Click(const cEvent& event, bool fromMouse, int32_t x, int32_t y);
  int ClickWithAttachedObject(const cEvent& event, bool fromMouse, int32_t x, int32_t y);
  // A mouse event (kind 5): clicks, releases, the context click and moves.
  int HandleMouseEvent(const cEvent& event);
  int DispatchRawMouseEvent(const cEvent& event);
  int HandleContextClick(const cEvent& event, bool middle);
  int HandleMouseMove(const cEvent& event);
  int HandleTextParameter(const cEvent& event);
  int HandleEndOfLine();
  int HandleEscape();

  bool m_AllowMirror = false;
  bool m_KeepPlacedPoint = false;
  bool m_FollowCursor = false;
  bool m_SnapClicks = false;
  bool m_Dragging = false;
  bool m_InTypedPoint = false;
  uint32_t m_PointerFlags = 0;
  oAny* m_PickedObject = nullptr;
  std::unique_ptr<cPickList> m_PickList;

 private:
  uint32_t ResultToAction(int result, uint32_t kind);
  // The event's position in drawing units.
  tPoint EventPoint(const cEvent& event) const;
  // The mouse cursor in drawing units, snapped (mode 1) with the flags;
  // false when the cursor is outside the window.
  bool MousePoint(tPoint& point, uint32_t flags);
  // The select radius and catch limit of a pick.
  void PickRadii(double& radius, double& limit) const;
  // Collects the candidates at the point into the list.
  bool CollectCandidates(cPickList& list, int32_t x, int32_t y, const cBitSet& layersA, const cBitSet& layersB,
                         uint32_t kindFilter, int propertyFilter);
  // Whether the drawing defines the layer and shows it (available and
  // active).
  bool IsLayerUsable(int layer) const;
  void MakeLayerCurrent(int layer);
  void TakePointerFlags(uint32_t flags);
  void ClearStatusLine();
  int RunContextMenu(const cEvent& event, tPoint point);

  cCommand* m_Parent = nullptr;
  bool m_AcceptParameters = true;
  bool m_StatementEnded = false;
  bool m_Abandoned = false;
  bool m_ExecuteEnabled = false;
  int m_AliasDepth = 0;
  tPoint m_PressPosition;
  tRotation m_Orientation;
  oAny* m_AttachedObject = nullptr;
  oAny* m_LastWire = nullptr;
  bool m_KeptPreview = false;
  cBitSet m_LayerSet;
  QString m_Guidance;
  tPoint m_PlacedPosition;
  tPoint m_CursorPosition;
  tPoint m_LastMousePosition;
  iCommandHost* m_Host = nullptr;
  int m_FinishCount = 0;
  bool m_UseDefaultOrientation = false;
  const tCommandTableEntry* m_Entry = nullptr;
};

// The object preselected for the next command (the object context menu
// sets it); picking takes it as the picked object. KeepPreselection keeps
// it through the construction of one more command; ClearPreselection
// forgets it.
void SetPreselectedObject(oAny* object);
oAny* PreselectedObject();
void KeepPreselection();
void ClearPreselection();

// Creates the command of a code for the editor of the host and decides what
// happens to the running command (null when none runs; it is consumed: either
// deleted here or kept as the new command's parent). A code whose command
// class is not part of this program creates nothing; when it is the code of
// a command word the error box says so ("%1: not available in this
// program") and the running command is deleted.
cCommand* NewCommand(int code, iCommandHost* host, cCommand* running);

// Binds a created command (null: nothing was created) to the editor of the
// host the way NewCommand does: a transparent command (property 0x01 of its
// row) started while another command runs finishes that one (as cancelled
// when the new row has property 0x02) and keeps it as its parent; otherwise
// the running command is deleted, so a command word repeated while its
// command runs restarts it. The new command gets a begin event at the front
// of the host's queue.
cCommand* StartCommand(cCommand* command, int code, iCommandHost* host, cCommand* running);
