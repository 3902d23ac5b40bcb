// Command script files (".did", ".scmd", ".scmd.txt") and the command history.
#pragma once

#include <string>
#include <vector>

// The kept lines of a command script: lines end at a line feed (a carriage
// return right before it is dropped too), the text after the last line feed
// is the last line, a zero character ends the text; empty lines and lines
// whose first character is "#" are left out. The file is read as UTF-8. An
// unreadable file gives an empty list.
std::vector<std::wstring> ReadTextLines(const std::wstring& path);

// Appends an executed command line to the process-wide command history.
void RecordCommand(const std::wstring& commandLine);

// A copy of the command history, oldest first (what "savecmd" writes).
std::vector<std::wstring> GetCommandHistory();
