// Undo and redo of drawing changes.
//
// Every change that a command makes to a drawing is recorded as a list of
// self-inverting events (cUndoEvent): running an event performs the inverse
// of what it records and leaves the event describing that inverse, so the
// same event undoes and then redoes. The events of one command form one undo
// step (tUndoStep); the steps of a drawing form its history, which undo walks
// back and redo walks forward.
//
// Each drawing canvas owns one cUndoHandler for the drawing it shows. Design
// objects reach it through oAny::GetUndoHandler; a drawing shown by no canvas
// gets the process-wide fallback handler, which records nothing and never
// reports a modification. When a board and its schematic are paired for
// annotation, their two handlers are partners and record, undo and redo in
// step.
//
// Event kinds 0 to 6 are changes and count towards the modified state; kinds
// 7 to 14 are markers and notifications that never touch the change counter.
#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class iDrawingOwner;
class oAny;
class oDrawing;

// ---------------------------------------------------------------------------
// One recorded elementary change.

class cUndoEvent
{
public:
  enum eKind : int
  {
    INSERTED = 0,       // object inserted; running unlinks it
    MODIFIED = 1,       // handler's copy of a changed object
    REMOVED = 2,        // object removed, second its follower
    MODIFIED_COPY = 3,  // caller's copy of a changed object
    REORDERED = 4,      // object about to change its place, second the next live object
    MOVED = 5,          // object moved to another owner, second its former follower
    MOVED_LAST = 6,     // object moved to another owner, second the owner it left
    PARTNER_MARKER = 7,
    AFTER_CHANGE = 8,
    BEFORE_CHANGE = 9,
    SHOW_SHEET = 10,
    SHEET_CHANGE = 11,
    VARIANT_SWITCH = 12,
    DRAWING_NOTIFICATION = 13,
    DRAWING_NOTIFIED = 14,
    CHANGE_KIND_LIMIT = 7  // kinds below this are changes
  };

  cUndoEvent(int kind, oAny* object, oAny* second);
  cUndoEvent(const cUndoEvent&) = delete;
  cUndoEvent& operator=(const cUndoEvent&) = delete;
  // Deletes the owned object of kinds 1, 2 and 3.
  virtual ~cUndoEvent();

  // Runs the event against the drawing shown by the canvas (the drawing of
  // the event's objects when the canvas is null or shows nothing) and turns
  // it into its inverse.
  void Execute(iDrawingOwner* canvas);

  int GetKind() const { return m_kind; }
  oAny* GetObject() const { return m_object; }
  oAny* GetSecond() const { return m_second; }
  bool IsChange() const { return m_kind >= 0 && m_kind < CHANGE_KIND_LIMIT; }
  bool OwnsObject() const { return m_kind == MODIFIED || m_kind == REMOVED || m_kind == MODIFIED_COPY; }

private:
  void ExchangeWithCopy(oDrawing* drawing);
  void MoveBack(oDrawing* drawing, iDrawingOwner* canvas);
  void SheetChange(iDrawingOwner* canvas);
  void VariantSwitch(oDrawing* drawing);

  oAny* m_object;
  oAny* m_second;
  int m_kind;
};

// ---------------------------------------------------------------------------
// One undo step: its events in the order recorded and its history entry
// ("<seconds since 1970>\t<description>\t<drawing kind character>").

struct tUndoStep
{
  tUndoStep() = default;
  tUndoStep(const tUndoStep&) = delete;
  tUndoStep& operator=(const tUndoStep&) = delete;
  // Deletes the events from last to first.
  ~tUndoStep();

  QList<cUndoEvent*> events;
  QString entry;
};

// The age of a history entry made at `thenSeconds`, seen at `nowSeconds`:
// "" for a future time, else "%1s ago", "%1m ago", "%1h ago" or "%1d ago".
QString FormatUndoAge(int64_t nowSeconds, int64_t thenSeconds);
// The texts shown for a history entry: the undo form (description, age and
// the place when the entry comes from the partner's kind of drawing) and the
// list form (kind character, description, age). An entry that does not have
// exactly three tab-separated fields is shown unchanged.
QString FormatUndoEntry(const QString& entry, char handlerKind, int64_t nowSeconds);
QString FormatHistoryEntry(const QString& entry, int64_t nowSeconds);

// ---------------------------------------------------------------------------

class cUndoHandler : public QObject
{
  Q_OBJECT

public:
  // A handler with a canvas is enabled; the one without (the fallback) is
  // not.
  explicit cUndoHandler(iDrawingOwner* canvas = nullptr);
  cUndoHandler(const cUndoHandler&) = delete;
  cUndoHandler& operator=(const cUndoHandler&) = delete;
  // Unlinks the partner, then deletes all steps.
  ~cUndoHandler() override;

  // The process-wide handler of drawings that no canvas shows: disabled,
  // records nothing; its saved counter is set to its change counter every
  // time it is handed out.
  static cUndoHandler* Fallback();

  // 'B' board, 'S' schematic, 'L' library, 'X' anything else.
  void SetDrawingKind(const oAny* content);
  void SetDrawingKindChar(char kind) { m_drawingKind = kind; }
  char GetDrawingKind() const { return m_drawingKind; }

  void SetPartner(cUndoHandler* partner);
  cUndoHandler* GetPartner() const { return partnerHandler; }
  iDrawingOwner* GetCanvas() const { return m_canvas; }

  void SetEnabled(bool on, bool thisOnly = false, bool clearWhenOff = false);
  bool IsEnabled() const { return m_enabled; }
  void SetLocked(bool locked) { m_locked = locked; }
  bool IsLocked() const { return m_locked; }

  // Recording.
  void BeginRecording(const QString& description, bool withPartner = true);
  void EndRecording(bool withPartner = true);
  void BeginOrContinue(const QString& description, bool withPartner = true);
  // Closes the innermost open recording after running back, and deleting,
  // every event recorded since it began: a failed action leaves the drawing
  // and the history as they were before it. With the partner flag the
  // partner's recording is rolled back the same way, first.
  void CancelRecording(bool withPartner = true);
  void ContinueRecording(const QString& description, bool withPartner = true)
  {
    BeginOrContinue(description, withPartner);
  }
  bool IsRecording() const { return recordingLevel > 0; }
  int GetRecordingLevel() const { return recordingLevel; }
  // Events are recorded only while this is above 0 (object copies lower it
  // for their duration).
  int GetRecordingAllowed() const { return m_recordingAllowed; }
  void ChangeRecordingAllowed(int delta) { m_recordingAllowed += delta; }

  void RecordInsert(oAny* object);
  void RecordModify(oAny* object);
  void RecordRemove(oAny* object, oAny* follower);
  // Takes ownership of the copy (deleted at once when nothing is recorded).
  void RecordModifyWithCopy(oAny* object, oAny* copy);
  void RecordReorder(oAny* object);
  void RecordMove(oAny* object, oAny* formerFollower, oAny* formerOwner);
  void RecordAfterChange(oAny* object);
  void RecordBeforeChange(oAny* object);
  void RecordShowSheet(oAny* sheet);
  void RecordSheetChange(oAny* sheetBefore, oAny* sheetAfter);
  void RecordVariantSwitch(oAny* newDefinition, oAny* previousDefinition, bool force);
  void RecordDrawingNotification(oDrawing* drawing);

  // Appends the event to the open step (ownership passes to the handler).
  void AddEvent(cUndoEvent* event, bool noPartnerMarker = false);

  // Undo and Redo take one step back or forward (in the partner's history
  // too); unless they run inside an open step, the observers of the step's
  // drawing and of its partner then hear that the design change is finished.
  // Jump takes several steps and tells the observers once, at the end.
  QString Undo(bool fromPartner = false);
  QString Redo(bool fromPartner = false);
  void Jump(int steps);
  void Clear(bool thisOnly = false);
  void DiscardRedoSteps();
  // One text per step in list form; `index` receives the position.
  QStringList GetHistory(int* index = nullptr) const;
  void UpdateState(int mode);

  // Counters.
  int GetChangeCounter() const { return m_changeCounter; }
  int GetSavedCounter() const { return m_savedCounter; }
  void SetSavedCounter(int value) { m_savedCounter = value; }
  // Saved counter = change counter (after a load or save).
  void MarkSaved() { m_savedCounter = m_changeCounter; }
  bool IsModified() const { return m_changeCounter != m_savedCounter; }
  bool IsAtSavedPosition() const { return !IsModified(); }
  bool CanUndo() const;
  bool CanRedo() const;
  int GetPosition() const { return m_position; }
  int GetStepCount() const { return m_steps.size(); }
  const tUndoStep* GetStep(int index) const { return m_steps.value(index); }
  const tUndoStep* GetOpenStep() const { return m_openStep; }

  // The clock that dates the history entries and measures their ages
  // (seconds since 1970): the system clock unless another is set (null sets
  // the system clock again).
  void SetClock(int64_t (*clock)());
  int64_t Now() const;

signals:
  void StateChanged(bool Undo, bool Redo, bool Modified);

private:
  void BeginThis(const QString& description, char kindChar);
  void ContinueThis(const QString& description, char kindChar);
  void EndThis();
  void CancelThis();
  int PopSubStepMark();
  void RunEventsForward(tUndoStep* step);
  void RunEventsBackward(tUndoStep* step, int keep);
  static void TrimEvents(tUndoStep* step, int keep);
  void RefreshAfterStep();
  void FinishDesignChange(oDrawing* drawing);
  oDrawing* CanvasDrawing() const;
  oDrawing* DrawingOfStep(const tUndoStep* step) const;
  void ClearThis();
  void AddChangeEvent(int kind, oAny* object, oAny* second);

  bool m_enabled;
  QList<tUndoStep*> m_steps;
  QMap<int, QList<int>> m_subStepMarks;
  // For each open recording level, innermost last: the number of events the
  // open step had when the level began.
  QList<int> m_levelStarts;
  int m_position = 0;
  int recordingLevel = 0;
  bool m_newStepPending = false;
  tUndoStep* m_openStep = nullptr;
  int m_changeCounter = 0;
  int m_savedCounter = 0;
  int m_recordingAllowed;
  bool m_lastCanUndo = false;
  bool m_lastCanRedo = false;
  bool m_lastModified = false;
  iDrawingOwner* m_canvas;
  cUndoHandler* partnerHandler = nullptr;
  char m_drawingKind = 'X';
  bool m_locked = false;
  // While Jump runs: the drawing of the last step taken, whose observers
  // hear once, at the end, that the design change is finished.
  bool m_jumping = false;
  oDrawing* m_jumpDrawing = nullptr;
  int64_t (*m_clock)();
};
