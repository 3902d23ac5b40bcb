// The command scanner: one line of command text to editor events.
#include "commandscanner.h"

#include "commandtable.h"
#include "editorevents.h"
#include "messagerecorder.h"
#include "units.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// One event as text: "cmd:<word>", "word:<text>", "string:<text>",
// "point:<x>,<y>,<flags in hex>", "rest:<text>", "eol", ";".
QString Describe(const cEvent& e)
{
  switch (e.kind)
  {
    case EV_WORD: return "word:" + e.text;
    case EV_STRING: return "string:" + e.text;
    case EV_REST_OF_LINE: return "rest:" + e.text;
    case EV_POINT: return QString("point:%1,%2,%3").arg(e.x).arg(e.y).arg(e.flags, 0, 16);
    case EV_END_OF_LINE: return "eol";
    case EV_EXECUTE: return ";";
    default: break;
  }
  if (e.IsCommandCode())
    return "cmd:" + GetCommandName(int(e.kind));
  return QString("kind:%1").arg(e.kind);
}

QStringList Describe(const cEventQueue& queue)
{
  QStringList result;
  for (int i = 0; i < queue.Size(); ++i)
    result << Describe(queue.At(i));
  return result;
}

cSnapGrid GridIn(int unit)
{
  cSnapGrid grid;
  grid.Set(unit, unit, 1, unit, unit, 1);
  return grid;
}

constexpr int MM = 320000;
constexpr int MIL = 8128;

struct tScanCase
{
  const char* line;
  bool comments;
  int unit;
  QStringList events;
  QString message;  // the error shown, empty for none
};

TEST(CommandScanner, LinesBecomeEvents)
{
  const QString p = "point:%1,%2,%3";
  const std::vector<tScanCase> cases = {
      {"MOVE (1 2) (3 4)", false, UNIT_MM,
       {"cmd:Move", p.arg(MM).arg(2 * MM).arg(0), p.arg(3 * MM).arg(4 * MM).arg(0), "eol"}, ""},
      // ";" ends the statement; the rest of the line stays unscanned.
      {"GRID MM; MOVE (1 2)", false, UNIT_MIL, {"cmd:Grid", "word:MM", ";", "rest: MOVE (1 2)"}, ""},
      {"GRID MM; (bad", false, UNIT_MIL, {"cmd:Grid", "word:MM", ";", "rest: (bad"}, ""},
      {"WINDOW;", false, UNIT_MM, {"cmd:Window", ";"}, ""},
      {"WINDOW", false, UNIT_MM, {"cmd:Window", "eol"}, ""},
      {"", false, UNIT_MM, {"eol"}, ""},
      // Quotes: a doubled quote is one quote, white space is stored as a
      // blank, an open string takes the rest of the line.
      {"TEXT 'it''s'", false, UNIT_MM, {"cmd:Text", "string:it's", "eol"}, ""},
      {"TEXT 'a \tb", false, UNIT_MM, {"cmd:Text", "string:a  b", "eol"}, ""},
      {"TEXT '#1; x'", true, UNIT_MM, {"cmd:Text", "string:#1; x", "eol"}, ""},
      // "#" starts a comment in scripts only.
      {"TEXT #1", false, UNIT_MM, {"cmd:Text", "word:#1", "eol"}, ""},
      {"TEXT #1", true, UNIT_MM, {"cmd:Text", "eol"}, ""},
      // Words: only the first word of a statement can be a command; quotes
      // and parentheses inside a word are ordinary characters.
      {"xyz ab(1 2) it's", false, UNIT_MM, {"word:xyz", "word:ab(1", "word:2)", "word:it's", "eol"}, ""},
      {"CHANGE LAYER 1", false, UNIT_MM, {"cmd:Change", "word:LAYER", "word:1", "eol"}, ""},
      {"mov\t(1 2)", false, UNIT_MM, {"cmd:Move", p.arg(MM).arg(2 * MM).arg(0), "eol"}, ""},
      // Points: blanks inside, modifiers anywhere, units.
      {"MOVE ( 1 2 )", false, UNIT_MM, {"cmd:Move", p.arg(MM).arg(2 * MM).arg(0), "eol"}, ""},
      {"MOVE (@)", false, UNIT_MM, {"cmd:Move", p.arg(0).arg(0).arg(0x40000000, 0, 16), "eol"}, ""},
      {"MOVE (P 10 90)", false, UNIT_MM, {"cmd:Move", p.arg(0).arg(10 * MM).arg(0x10000000, 0, 16), "eol"}, ""},
      {"MOVE (p 2 180)", false, UNIT_MM, {"cmd:Move", p.arg(-2 * MM).arg(0).arg(0x10000000, 0, 16), "eol"}, ""},
      {"MOVE (>r 1 -2)", false, UNIT_MM, {"cmd:Move", p.arg(MM).arg(-2 * MM).arg(0xA0000002u, 0, 16), "eol"}, ""},
      {"MOVE (a 1 c 2 S)", false, UNIT_MM, {"cmd:Move", p.arg(MM).arg(2 * MM).arg(0xE000000, 0, 16), "eol"}, ""},
      {"MOVE (1mm 100)", false, UNIT_MIL, {"cmd:Move", p.arg(MM).arg(100 * MIL).arg(0), "eol"}, ""},
      {"MOVE (0.5 1mil)", false, UNIT_MM, {"cmd:Move", p.arg(MM / 2).arg(MIL).arg(0), "eol"}, ""},
      // Invalid points: the message, and nothing of the statement stays.
      {"MOVE (12)", false, UNIT_MM, {}, "Invalid point: (12)"},
      {"MOVE (1 2", false, UNIT_MM, {}, "Invalid point: (1 2"},
      {"MOVE (@ 1 2)", false, UNIT_MM, {}, "Invalid point: (@ 1 2)"},
      {"MOVE (1 2 3)", false, UNIT_MM, {}, "Invalid point: (1 2 3)"},
      {"MOVE (1 x)", false, UNIT_MM, {}, "Invalid point: (1 x)"},
      {"MOVE (P 10 east)", false, UNIT_MM, {}, "Invalid point: (P 10 east)"},
      {"MOVE (1 2) (1,2,3,4,5,6,7,8,9,10) (3 4)", false, UNIT_MM, {}, "Invalid point: (1,2,3,4,5,6,7,8,..."},
      {"MOVE (1 2) (1,2,3,4,5,6,7)", false, UNIT_MM, {}, "Invalid point: (1,2,3,4,5,6,7)"},
  };
  for (const tScanCase& c : cases)
  {
    TalvoTest::tMessageRecorder messages;
    cEventQueue queue;
    cCommandScanner scanner;
    const bool ok = scanner.ScanCommandLine(GridIn(c.unit), queue, QString::fromLatin1(c.line), c.comments);
    EXPECT_EQ(Describe(queue), c.events) << c.line;
    EXPECT_EQ(messages.texts, c.message.isEmpty() ? QStringList() : QStringList({c.message})) << c.line;
    EXPECT_EQ(ok, c.message.isEmpty()) << c.line;
  }
}

// The rest of a line is scanned when it is reached, with the state the
// statement before it has set.
TEST(CommandScanner, RestOfLineIsScannedWithTheStateOfItsTime)
{
  cEventQueue queue;
  cCommandScanner scanner;
  scanner.ScanCommandLine(GridIn(UNIT_MIL), queue, "GRID MM; MOVE (1 2); WINDOW", false);
  ASSERT_EQ(queue.Size(), 4);
  const cEvent rest = queue.At(3);
  ASSERT_EQ(rest.kind, uint32_t(EV_REST_OF_LINE));
  queue.Clear();
  cCommandScanner later;
  later.ScanCommandLine(GridIn(UNIT_MM), queue, rest.text, true);
  EXPECT_EQ(Describe(queue),
            QStringList({"cmd:Move", QString("point:%1,%2,0").arg(MM).arg(2 * MM), ";", "rest: WINDOW"}));
}

// After an invalid point the statement is gone from the queue; what other
// lines queued before it stays, and no part of the statement runs later.
TEST(CommandScanner, InvalidPointDropsOnlyItsStatement)
{
  TalvoTest::tMessageRecorder messages;
  cEventQueue queue;
  cCommandScanner scanner;
  scanner.ScanCommandLine(GridIn(UNIT_MM), queue, "GRID MM", false);
  scanner.ScanCommandLine(GridIn(UNIT_MM), queue, "MOVE (1 2) (3", false);
  scanner.ScanCommandLine(GridIn(UNIT_MM), queue, "(5 6)", false);
  EXPECT_EQ(Describe(queue),
            QStringList({"cmd:Grid", "word:MM", "eol", QString("point:%1,%2,0").arg(5 * MM).arg(6 * MM), "eol"}));
  EXPECT_EQ(messages.texts, QStringList({"Invalid point: (3"}));
}
}  // namespace
