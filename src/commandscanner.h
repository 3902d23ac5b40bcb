// The command scanner: splits one line of command text into editor events.
//
// Words, quoted strings ('it''s'), points in parentheses with modifier
// letters ("(>R 1 2)", "(@)", "(P 10 90)"), the statement end ";" and, in
// scripts, "#" comments. Only the first statement of a line is scanned at
// once: the text after the first ";" becomes one rest-of-line event that is
// scanned when the editor's loop reaches it, so that a statement can change
// the state (the grid unit, for instance) the next one is scanned with.
// The first word of a statement that abbreviates a command becomes an event
// whose kind is the command code.
#pragma once

#include <QString>

#include <cstdint>

class cEventQueue;
class cSnapGrid;

// Longest offending text that "Invalid point: " shows whole; a longer one
// is cut to its first INVALID_POINT_CUT characters followed by "...".
constexpr int INVALID_POINT_SHOWN = 20;
constexpr int INVALID_POINT_CUT = 17;

class cCommandScanner
{
 public:
  // Scans one line into events appended to the queue; the grid's unit is
  // the default unit of coordinates. With comments on, "#" ends the text to
  // scan. An invalid point is reported ("Invalid point: " and the text from
  // its "(") and ends the scan: the events of the statement appended so far
  // are taken out of the queue again, so no half statement runs later.
  // A point is invalid when a coordinate is missing, extra or no length, when
  // a polar angle is no number, or when its end ")" is missing.
  // Returns false after an invalid point.
  bool ScanCommandLine(const cSnapGrid& grid, cEventQueue& queue, const QString& line, bool comments);

 private:
  void EmitWord();
  void ScanQuotedString();
  bool ScanPoint();
  // A coordinate runs from the token start (blanks skipped) up to the next
  // ")" or white space.
  QString ReadCoordinate();
  // A length, a unit suffix allowed, in the grid's unit by default.
  bool ScanLength(int& value);
  // An angle in degrees that turns the radius in x into the point x, y.
  bool ScanAngle(int& x, int& y);

  QString m_text;
  int m_tokenStart = 0;
  int m_position = 0;
  int m_end = 0;
  const cSnapGrid* m_grid = nullptr;
  cEventQueue* m_queue = nullptr;
  bool m_statementStart = true;
};

// The text that "Invalid point: " shows for the text from a "(" to the end
// of the line.
QString InvalidPointText(const QString& fromParenthesis);
