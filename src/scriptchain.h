// The chain of running scripts and the confirm mode: what the message
// functions need to know about script input. The script reader keeps the
// chain; the SET command chooses the confirm mode.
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
