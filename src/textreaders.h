// Text alignment codes and the small text readers that commands and the XML
// element readers share: pad shapes and sheet references.
#pragma once

#include <QString>

// Alignment codes 0..8: bottom-left, bottom-center, bottom-right, center-left,
// center, center-right, top-left, top-center, top-right. Code % 3 is the
// column (0 left, 1 centre, 2 right), code / 3 the row (0 bottom, 1 centre,
// 2 top).
enum eAlignment
{
  ALIGN_BOTTOM_LEFT = 0,
  ALIGN_BOTTOM_CENTER = 1,
  ALIGN_BOTTOM_RIGHT = 2,
  ALIGN_CENTER_LEFT = 3,
  ALIGN_CENTER = 4,
  ALIGN_CENTER_RIGHT = 5,
  ALIGN_TOP_LEFT = 6,
  ALIGN_TOP_CENTER = 7,
  ALIGN_TOP_RIGHT = 8,
};
constexpr int ALIGNMENT_COUNT = 9;

// The alignment words in code order, ended by a null entry.
extern const char* const AlignmentKeywords[];

// Column and row of a code; codes outside 0..8 give 0.
int AlignmentColumn(int code);
int AlignmentRow(int code);
// The anchor point of a code inside a width x height box whose lower left
// corner is (0, 0), halves truncated; other codes leave dx and dy untouched.
void AlignmentAnchorOffset(int code, int width, int height, int& dx, int& dy);

// The on/off reader (ParseOnOff) lives with the settings (settings.h).

// Pad shape names in index order ("square", "round", "octagon", "long",
// "offset"), followed by two empty entries and the null end.
extern const char* const PadShapeKeywords[];
// The first shape name that begins with the text (any case); no match answers
// false and leaves *shape unchanged.
bool ParsePadShape(const QString& text, int* shape);

// Highest sheet or module number that a reference can give.
constexpr int MAX_SHEET_REFERENCE = 1000;
// ".s<number>" (any case) gives the number, at most 1000; with `isModule`
// given, ".m<number>" is taken as well and *isModule tells which was found.
// Anything else (no such prefix, no unsigned decimal number after it) gives 0.
int ParseSheetReference(const QString& text, bool* isModule = nullptr);
bool HasSheetReference(const QString& text, bool* isModule = nullptr);
