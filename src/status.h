// Status texts and progress of long operations.
//
// Reports made through the status facade of messages.h (ShowStatus,
// ShowProgressValue, ...) come here. While a main window is current (an
// editor window's event loop runs) they go to that window, which shows them
// without flooding the user interface. Without a current window the text is
// only remembered; in the console run mode progress is drawn on the standard
// output stream as one line that is redrawn in place.
#pragma once

#include <QString>

#include <iosfwd>

// The current main window as the status line and the message functions meet
// it: the window in whose context commands run now. The user-interface
// library installs one sink for the whole program; without it (console and
// hosted runs, core tests) there is never a current main window.
class cStatusSink
{
 public:
  virtual ~cStatusSink() = default;
  // Whether there is a current main window at all; the other operations are
  // used only while there is.
  virtual bool HasCurrentMainWindow() = 0;
  // Whether the window's running work may be cancelled by the user.
  virtual bool UserCanCancel() { return false; }
  // Cancels the window's running command.
  virtual void slotCancelCommand() {}
  // Posts an event of the kind to the window's event queue.
  virtual void PostEvent(int kind) { (void)kind; }
  // Shows the text (a null text only lets pending events run when due) and
  // answers whether the running work may go on.
  virtual bool SetStatusText(const QString& text) { (void)text; return true; }
  // The prefix put in front of every status text.
  virtual void SetStatusPrefix(const QString& prefix) { (void)prefix; }
  virtual void UpdateProgress(int total, int done) { (void)total; (void)done; }
};
void SetStatusSink(cStatusSink* sink);   // null removes it
cStatusSink* GetStatusSink();

// The sink while it has a current main window, else null.
cStatusSink* CurrentStatusWindow();
// Cancels the running command of the current main window; nothing when no
// window is current.
void CancelCurrentWindowCommand();

// With a current main window its status text; without one, when force is
// set or the text is not null, the text becomes the console status text.
// True unless the current window asks to stop the running work, or, in the
// console run mode, the user interrupted it (Ctrl+C; a second Ctrl+C ends
// the program).
bool SetStatusText(const QString& text, bool force);

// The console's request to stop the running work. Progress reset to
// (0, 0), as work begins or ends, clears it.
bool ConsoleCancelRequested();
void RequestConsoleCancel();
void ClearConsoleCancelRequest();
// The facade's SetStatusPrefix (messages.h) ends here: with a current main
// window its prefix becomes the text plus ": " (nothing added to an empty
// text); without one, in the console run mode, the text is written as a line
// of its own.
void SetStatusPrefixText(const QString& text);
// With a current main window its progress; in the console run mode also the
// progress bar on the standard output stream.
void ShowProgress(int total, int done);

// The console status text: the last text given while no main window was
// current.
QString ConsoleStatusText();
// The number of "=" last drawn by the console progress bar (-1 at start).
int ConsoleBarLength();
// Forgets the console text and bar (tests and a new batch run).
void ResetConsoleStatus();

// The stream the console progress goes to; null selects the standard output.
void SetStatusOutputStream(std::ostream* out);

// Work that must not be interrupted raises the count; while it is above 0
// status and progress reports never let pending events be processed.
int EventProcessingBlockCount();
void RaiseEventProcessingBlock();
void LowerEventProcessingBlock();

// Keeps events from being processed for the guard's lifetime.
class tEventProcessingBlock
{
 public:
  tEventProcessingBlock() { RaiseEventProcessingBlock(); }
  ~tEventProcessingBlock() { LowerEventProcessingBlock(); }
  tEventProcessingBlock(const tEventProcessingBlock&) = delete;
  tEventProcessingBlock& operator=(const tEventProcessingBlock&) = delete;
};

// The console line of the progress bar: the status text, ": ", the bar of
// 30 characters ("=" done, "-" to go) left-aligned in 75 characters.
QString FormatConsoleProgressLine(const QString& statusText, int barLength);
