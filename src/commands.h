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

#include "editorevents.h"
#include "primitiv.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <map>

class cDisplayDevice;
class cUndoHandler;
class oAny;
class oDrawing;
struct tCommandTableEntry;

using Events = eEventKind;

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
  // The snapped cursor position and the mark (the reference of relative and
  // polar points).
  virtual tPoint CursorPosition() = 0;
  virtual tPoint MarkPosition() = 0;
  // Whether the editor's automatic follow-up is the one of LABEL (escape
  // then executes).
  virtual bool LabelFollowUpActive() = 0;
};

class cCommand : public QObject
{
  Q_OBJECT

 public:
  // Loop actions besides the event's own kind.
  static constexpr uint32_t END_COMMAND = 20;
  static constexpr uint32_t END_TO_GROUP = 23;
  static constexpr uint32_t END_TO_GROUP_NO_EXECUTE = 24;

  enum eShowErrorWindow
  {
    ERRORS_HIDE = 0,
    ERRORS_SHOW = 1
  };
  Q_ENUM(eShowErrorWindow)

  cCommand();
  ~cCommand() override;
  cCommand(const cCommand&) = delete;
  cCommand& operator=(const cCommand&) = delete;

  // Sets the editor the command runs in and its row of the command table.
  void Attach(iCommandHost* host, const tCommandTableEntry* entry);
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

 signals:
  void EnableButton(Events code, bool enabled);
  void RequestHelp(int topic);
  void RefreshEditorWindowCore(bool full);
  void RefreshEditorWindowCoreLists();
  void ShowErrorWindow(cCommand::eShowErrorWindow how);

 protected:
  // A typed point (kind 16): "@" takes the cursor, "R" and "P" add the mark;
  // with the right-button flag a right click, otherwise a click, or placing
  // when an object is attached.
  int HandlePoint(const cEvent& event);
  int HandleTextParameter(const cEvent& event);
  int HandleEndOfLine();
  int HandleEscape();

  bool m_AllowMirror = false;
  bool m_FollowCursor = false;
  bool m_InTypedPoint = false;
  uint32_t m_PointerFlags = 0;
  oAny* m_PickedObject = nullptr;
  std::multimap<oAny*, tPoint> m_PickCandidates;

 private:
  uint32_t ResultToAction(int result, uint32_t kind);

  cCommand* m_Parent = nullptr;
  bool m_AcceptParameters = true;
  bool m_StatementEnded = false;
  bool m_Abandoned = false;
  bool m_ExecuteEnabled = false;
  oAny* m_AttachedObject = nullptr;
  oAny* m_LastWire = nullptr;
  QString m_Guidance;
  tPoint m_PressPosition;
  tPoint m_PlacedPosition;
  tPoint m_CursorPosition;
  iCommandHost* m_Host = nullptr;
  int m_FinishCount = 0;
  bool m_UseDefaultOrientation = false;
  const tCommandTableEntry* m_Entry = nullptr;
};

// Creates the command of a code for the editor of the host and decides what
// happens to the running command (null when none runs; it is consumed: either
// deleted here or kept as the new command's parent). None of the command
// classes is part of this program yet, so every code creates nothing; a code
// of a command word says so in the error box ("%1: not available in this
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
