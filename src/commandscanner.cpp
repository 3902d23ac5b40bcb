// The command scanner.
#include "commandscanner.h"

#include "commandtable.h"
#include "cstools.h"
#include "editorevents.h"
#include "messages.h"
#include "texthelpers.h"
#include "units.h"

#include <climits>
#include <cmath>

namespace
{
const char* const kContext = "commandscanner";

bool IsSeparator(QChar c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Flag value of a point modifier letter (upper case), 0 for other characters.
uint32_t ModifierFlag(QChar c)
{
  switch (c.unicode())
  {
    case '>': return PT_NO_SNAP | PT_RIGHT_BUTTON;
    case 'A': return PT_ALT;
    case 'C': return PT_CTRL;
    case 'S': return PT_SHIFT;
    case 'P': return PT_POLAR;
    case 'R': return PT_RELATIVE;
    default: return 0;
  }
}

// Rounds to the nearest integer (halves away from zero); false when the
// value lies outside the 32-bit range or is the invalid-length value.
bool RoundCoordinate(double value, int& result)
{
  if (!(std::fabs(value) < double(INT_MAX)))
    return false;
  result = RoundToInt(value);
  return result != INVALID_LENGTH;
}
}  // namespace

QString InvalidPointText(const QString& fromParenthesis)
{
  if (fromParenthesis.size() > INVALID_POINT_SHOWN)
    return fromParenthesis.left(INVALID_POINT_CUT) + "...";
  return fromParenthesis;
}

bool cCommandScanner::ScanCommandLine(const cSnapGrid& grid, cEventQueue& queue, const QString& line,
                                      bool comments)
{
  m_text = line;
  m_tokenStart = m_position = 0;
  m_end = m_text.size();
  m_grid = &grid;
  m_queue = &queue;
  m_statementStart = true;
  const int statementBegin = queue.Size();

  while (m_position < m_end)
  {
    const QChar c = m_text.at(m_position);
    if (IsSeparator(c))
      EmitWord();
    else if (c == '#' && comments)
    {
      m_end = m_position;
      break;
    }
    else if (c == '\'' && m_tokenStart == m_position)
    {
      ++m_position;
      ScanQuotedString();
      m_statementStart = false;
    }
    else if (c == '(' && m_tokenStart == m_position)
    {
      const int parenthesis = m_position;
      m_tokenStart = ++m_position;
      if (!ScanPoint())
      {
        // Nothing of the statement may run: its events scanned so far go.
        queue.Truncate(statementBegin);
        ShowError(TranslateInContext(kContext, "Invalid point: ") + InvalidPointText(m_text.mid(parenthesis)));
        return false;
      }
      m_statementStart = false;
    }
    else if (c == ';')
    {
      EmitWord();
      queue.Add(cEvent(EV_EXECUTE));
      m_statementStart = true;
      if (m_position >= m_end)
        return true;
      queue.Add(cEvent(EV_REST_OF_LINE, m_text.mid(m_position)));
      return true;
    }
    else
      ++m_position;
  }
  EmitWord();
  const cEvent* last = queue.Last();
  if (!last || last->kind != EV_EXECUTE)
    queue.Add(cEvent(EV_END_OF_LINE));
  return true;
}

void cCommandScanner::EmitWord()
{
  if (m_tokenStart < m_position)
  {
    const QString word = m_text.mid(m_tokenStart, m_position - m_tokenStart);
    int code = 0;
    if (m_statementStart)
    {
      m_statementStart = false;
      code = CommandCode(word);
    }
    m_queue->Add(code ? cEvent(uint32_t(code)) : cEvent(EV_WORD, word));
  }
  m_tokenStart = m_position = m_position + 1;
}

void cCommandScanner::ScanQuotedString()
{
  QString value;
  const int length = m_text.size();
  while (m_position < length)
  {
    const QChar c = m_text.at(m_position++);
    if (c == '\'')
    {
      if (m_position < length && m_text.at(m_position) == '\'')
      {
        value += c;
        ++m_position;
        continue;
      }
      break;
    }
    value += c.isSpace() ? QChar(' ') : c;
  }
  m_queue->Add(cEvent(EV_STRING, value));
  m_tokenStart = m_position;
}

bool cCommandScanner::ScanPoint()
{
  int x = 0;
  int y = 0;
  bool haveX = false;
  bool haveY = false;
  bool sawBlank = false;
  uint32_t flags = 0;
  while (m_position < m_end)
  {
    const QChar c = m_text.at(m_position++).toUpper();
    if (c.isSpace())
      sawBlank = true;
    else if (c == ')')
    {
      if (!haveX || !haveY)
        return false;
      m_queue->Add(cEvent(EV_POINT, x, y, flags));
      m_tokenStart = m_position;
      return true;
    }
    else if (const uint32_t flag = ModifierFlag(c))
      flags |= flag;
    else if (c == '@')
    {
      if (haveX)
        return false;
      x = y = 0;
      haveX = haveY = true;
      flags |= PT_CURSOR;
    }
    else
    {
      m_tokenStart = --m_position;
      if (!haveX)
      {
        if (!ScanLength(x))
          return false;
        haveX = true;
      }
      else
      {
        if (!sawBlank || haveY)
          return false;
        if (!((flags & PT_POLAR) ? ScanAngle(x, y) : ScanLength(y)))
          return false;
        haveY = true;
      }
    }
  }
  return false;
}

QString cCommandScanner::ReadCoordinate()
{
  m_position = m_tokenStart;
  while (m_position < m_end && m_text.at(m_position).isSpace())
    ++m_position;
  const int begin = m_position;
  while (m_position < m_end && m_text.at(m_position) != ')' && !m_text.at(m_position).isSpace())
    ++m_position;
  m_tokenStart = m_position;
  return m_text.mid(begin, m_position - begin);
}

bool cCommandScanner::ScanLength(int& value)
{
  const QString text = ReadCoordinate();
  if (text.isEmpty())
    return false;
  value = ParseValueWithUnit(text, m_grid->DisplayUnit());
  return value != INVALID_LENGTH;
}

bool cCommandScanner::ScanAngle(int& x, int& y)
{
  const QString text = ReadCoordinate();
  if (text.isEmpty())
    return false;
  bool ok = false;
  const double degrees = ToDoubleAnyLocale(text, &ok);
  if (!ok)
    return false;
  const double a = degrees * 2 * M_PI / 360;
  const double r = x;
  int newX = 0;
  int newY = 0;
  if (!RoundCoordinate(r * std::cos(a), newX) || !RoundCoordinate(r * std::sin(a), newY))
    return false;
  x = newX;
  y = newY;
  return true;
}
