// Small text and number helpers shared by the engine's command handlers,
// readers and writers.
//
// Narrow text is a byte string (std::string) holding UTF-8; wide text
// (std::wstring) is the engine's form for commands, file paths and messages.
// Numbers are decimal with "." as the decimal point whatever the process
// locale is. None of the helpers keeps state, reports errors or throws.
#pragma once

#include <map>
#include <string>

class CStrTools
{
public:
    // Copy of the text with A..Z lowered to a..z; every other code unit is kept.
    static std::wstring Capitals2Lowercase(const std::wstring& text);
    // UTF-8 narrow text to wide text; invalid bytes become U+FFFD.
    static std::wstring str2wstr(const std::string& text);
    // Wide text to UTF-8 narrow text.
    static std::string wstr2str(const std::wstring& text);
};

// Narrow to wide text (CStrTools::str2wstr).
std::wstring StrToWStr(const std::string& text);
// Wide to narrow (UTF-8) text (CStrTools::wstr2str).
std::string WStrToStr(const std::wstring& text);
// Fixed notation with exactly five digits after the decimal point.
std::string DoubleToStr(double value);

// Every code unit a digit 0..9, except that the first may be "-".
// True for the empty text and for "-" alone.
bool IsWInteger(const std::wstring& text);
bool IsInteger(const std::string& text);
// Not empty, first "-" or a digit, the rest digits and at most one ".".
bool IsWNumber(const std::wstring& text);

// The text's value, or -1 when it is not a 32-bit integer in decimal form.
int WStrToInt(const std::wstring& text);
// The text's value, or -1 when it is not a number in the IsWNumber form or
// cannot be converted.
double WStrToDouble(const std::wstring& text);
// Fixed notation, five decimals, "," between thousands: 1234567.25 gives
// "1,234,567.25000".
std::wstring DoubleToWStr(double value);

// Gives everything up to and including the last "\" or "/" of the path and
// leaves the file name in the argument; without a separator gives "" and
// leaves the argument unchanged.
std::wstring SplitPath(std::wstring& path);

// Remove the leading (trailing) bytes that occur in the zero-terminated set;
// give the new length.
int TrimLeadingChars(std::string& text, const char* set);
int TrimTrailingChars(std::string& text, const char* set);

// The piece of count bytes from start into out (see MidStrCut). Start is
// clamped to the text; count 0 means up to the end; a negative count takes the
// -count bytes that end at start. In cut mode (mode 1) the piece is also
// removed from the source.
enum { MidStrCopy = 0, MidStrCut = 1 };
void MidStr(std::string& source, std::string& out, int start, int count, int mode);

// "k1:v1,k2:v2,..." into the map; a piece without ":" is both key and value;
// a later piece with the same key replaces the earlier value.
void ParseKeyValueList(const std::string& text, std::map<std::string, std::string>& list);
