// What the message functions need of subsystems that are built later: the
// chain of running scripts (script reader), the confirm mode (SET command),
// the current main window and the status line, and the usage-statistics
// client. Each is a small registration point; while nothing is registered
// the message functions behave as without a window, without a running
// script and without statistics.
#pragma once

#include <QString>

#include <cstdint>
#include <cstdio>

// ---------------------------------------------------------------- running-script chain
// Kept by the script reader: an entry is pushed when a script starts being
// read and popped when it ends. Innermost first.
struct tRunningScript
{
  tRunningScript* outer = nullptr;  // the script that called this one
  FILE* file = nullptr;             // the open script file, or null
  QString fileName;                 // the script's file name
  uint32_t line = 0;                // current line number
};

// The innermost entry, or null when no script is being read.
tRunningScript* GetRunningScriptChain();
void SetRunningScriptChain(tRunningScript* innermost);

// ---------------------------------------------------------------- confirm mode
// Chosen by the SET command's confirm option: 0 "Off", 1 "No", 2 "Yes",
// 3 to 11 "Opt1" to "Opt9"; the editor's event loop resets it to 0 when no
// further script input is pending. While it is not 0 questions are answered
// without asking.
enum eConfirmMode : int
{
  CONFIRM_OFF = 0,
  CONFIRM_NO = 1,
  CONFIRM_YES = 2,
  CONFIRM_OPT1 = 3,
  CONFIRM_OPT9 = 11
};
int GetConfirmMode();
void SetConfirmMode(int mode);
// The mode's word ("Off", "No", "Yes", "Opt1" ... "Opt9"), empty outside 0 to 11.
QString ConfirmModeName(int mode);

// ---------------------------------------------------------------- current main window
// The base main window layer registers this; it speaks for the current main
// window (the window in whose context commands run now).
class cCurrentWindowLink
{
 public:
  virtual ~cCurrentWindowLink() = default;
  // Whether there is a current main window at all.
  virtual bool HasCurrentMainWindow() = 0;
  // The current main window's UserCanCancel (false without one).
  virtual bool UserCanCancel() = 0;
  // The current main window's slotCancelCommand (nothing without one).
  virtual void slotCancelCommand() = 0;
  // The current main window's PostEvent (kind); nothing without one.
  virtual void PostEvent(int kind) = 0;
};
void SetCurrentWindowLink(cCurrentWindowLink* link);   // null removes it
cCurrentWindowLink* GetCurrentWindowLink();

// ---------------------------------------------------------------- status line
// The status line and progress reporting layer registers this.
class cStatusReporter
{
 public:
  virtual ~cStatusReporter() = default;
  // Shows (or, with a null text, only lets pending events run) and answers
  // whether the running work may go on.
  virtual bool SetStatusText(const QString& text, bool force) = 0;
  virtual void SetStatusPrefix(const QString& text) = 0;
  virtual void ShowProgress(int total, int done) = 0;
};
void SetStatusReporter(cStatusReporter* reporter);     // null removes it
cStatusReporter* GetStatusReporter();

// ---------------------------------------------------------------- usage statistics
// The usage-statistics client's exception hit (description, fatal flag).
using tSendExceptionFn = void (*)(const QString& description, bool fatal);
void SetSendExceptionHandler(tSendExceptionFn fn);      // null removes it
// Sends through the registered handler; false when none is registered.
bool SendUsageException(const QString& description, bool fatal);

// ---------------------------------------------------------------- multi-language texts
// Splits a text marked with language tags into one text per language code,
// ordered by code (the control panel and help subsystem provides it). Empty
// map for a text without tags, and while nothing is registered.
#include <QMap>
using tSplitLanguageTextsFn = QMap<QString, QString> (*)(const QString& text);
void SetSplitLanguageTextsHandler(tSplitLanguageTextsFn fn);   // null removes it
QMap<QString, QString> SplitLanguageTexts(const QString& text);
