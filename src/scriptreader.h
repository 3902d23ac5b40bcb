// Reading script files one logical line at a time.
//
// A script file holds command-language text that an editor window executes
// statement by statement. The reader joins continued lines (a line ending in
// a backslash, blanks allowed behind it, goes on in the next line), keeps
// only the part of the file meant for the running editor (the section labels
// "BRD:", "SCH:", "LBR:", "PAC:", "SYM:" and "DEV:" on a line of their own
// start the section of one editor kind), and ends every script with a final
// ";". Lines before the first label belong to every editor.
//
// Records of nested scripts form the running-script chain (innermost first)
// that the message functions use to name the script and line of an error;
// reading a record makes it the innermost script.
#pragma once

#include "scriptchain.h"

#include <QString>

#include <cstdint>

// Section label indexes.
enum eScriptSection : int
{
  SCRIPT_SECTION_NONE = 0,
  SCRIPT_SECTION_BRD = 1,
  SCRIPT_SECTION_SCH = 2,
  SCRIPT_SECTION_LBR = 3,
  SCRIPT_SECTION_PAC = 4,
  SCRIPT_SECTION_SYM = 5,
  SCRIPT_SECTION_DEV = 6
};

// One running script. The file name, the open file, the enclosing script
// and the number of physical lines read are those of the running-script
// chain entry.
struct tScriptFile : tRunningScript
{
  tScriptFile() = default;
  tScriptFile(const QString& name, int section, tRunningScript* enclosing = nullptr)
  {
    fileName = name;
    wantedSection = section;
    outer = enclosing;
  }
  // Closes the file; when the record is the innermost running script, its
  // enclosing script becomes the innermost again.
  ~tScriptFile();
  tScriptFile(const tScriptFile&) = delete;
  tScriptFile& operator=(const tScriptFile&) = delete;

  int32_t offset = 0;        // file position of the next line to read
  bool endOfFile = false;    // set once the script has ended
  int wantedSection = 0;     // label index whose section is to be run, 0 none
  int context = -1;          // given at the first read, negative until then
};

// The next logical line, or a null text when the script has ended.
QString ReadScriptLine(tScriptFile& script, int context);

// Closes the script's file if it is open (it is reopened at the stored
// position by the next read).
void CloseScriptFile(tScriptFile& script);

// Whether the innermost running script or one that encloses it has this
// file name (compared exactly).
bool IsScriptRunning(const QString& fileName);

// The label index 1 to 6 of a line that is one label as a whole (blanks
// around it and letter case do not count), 0 for any other line.
int ScriptSectionIndex(const QString& line);
