#include "valuelists.h"

#include "cstools.h"
#include "messages.h"
#include "units.h"

#include <QRegularExpression>

#include <algorithm>
#include <set>
#include <vector>

namespace
{
const char* const Context = "valuelists";

// Window event that announces changed edit parameters.
constexpr int EVENT_PARAMETERS_CHANGED = 7;

QString Tr(const char* text) { return TranslateInContext(Context, text); }

// "Invalid %1: '%2'\n\n(valid range is %3..%4%5)"
void ShowParseError(const cSnapGrid& grid, const char* name, const QString& text, int minimum,
                    int maximum)
{
  ShowError(Tr("Invalid %1: '%2'\n\n(valid range is %3..%4%5)")
                .arg(Tr(name), text, grid.FormatValue(minimum), grid.FormatValue(maximum),
                     QString::fromLatin1(UnitName(grid.DisplayUnit()))));
}

void ShowInvalidValue(const cSnapGrid& grid, const char* name, int value)
{
  ShowError(Tr("Invalid %1: '%2'").arg(Tr(name), grid.FormatValue(value)));
}

// Reads one number with an optional unit in the grid's unit; false when the
// text does not start like a number or does not read.
bool ReadLength(const cSnapGrid& grid, const QString& text, int* value)
{
  if (!StartsWithNumber(text))
    return false;
  const int v = ParseValueWithUnit(text.trimmed(), grid.DisplayUnit());
  if (v == INVALID_LENGTH)
    return false;
  *value = v;
  return true;
}
}  // namespace

// ---------------------------------------------------------------------------
// cValueList

cValueList::cValueList(const cSnapGrid& grid, const char* name, int minimum, int maximum,
                       int defaultValue, const int* initialValues, const char* specialWord)
    : m_grid(&grid),
      m_name(name),
      m_specialWord(specialWord),
      m_minimum(minimum),
      m_maximum(maximum),
      m_initialValues(initialValues),
      m_default(defaultValue)
{
}

void cValueList::Refill(bool post)
{
  m_count = 0;
  if (m_initialValues)
    for (const int* v = m_initialValues; *v >= 0; ++v)
      Select(*v, false);
  Select(m_default, false);
  if (m_count == 0)
    Select(m_minimum, false);
  if (post)
    PostWindowEvent(EVENT_PARAMETERS_CHANGED);
}

bool cValueList::Select(int value, bool post)
{
  if (value < m_minimum || value > m_maximum) {
    ShowInvalidValue(*m_grid, m_name, value);
    return false;
  }
  if (post)
    PostWindowEvent(EVENT_PARAMETERS_CHANGED);
  int found = -1;
  for (int i = 0; i < m_count; ++i)
    if (m_entries[i] == value) {
      found = i;
      break;
    }
  int moveEnd;  // entries [0, moveEnd) move one place back
  if (found >= 0)
    moveEnd = found;
  else if (m_count < MAX_ENTRIES)
    moveEnd = m_count++;
  else if (m_entries[MAX_ENTRIES - 1] == 0)
    moveEnd = MAX_ENTRIES - 2;  // the 0 stays last, the one before it drops
  else
    moveEnd = MAX_ENTRIES - 1;
  for (int i = moveEnd; i > 0; --i)
    m_entries[i] = m_entries[i - 1];
  m_entries[0] = value;
  return true;
}

bool cValueList::Parse(const QString& text, bool post, int* value)
{
  int v = 0;
  bool ok = ReadLength(*m_grid, text, &v);
  if (!ok && !StartsWithNumber(text) && m_specialWord &&
      text.compare(QLatin1String(m_specialWord), Qt::CaseInsensitive) == 0) {
    v = 0;
    ok = true;
  }
  if (!ok || v < m_minimum || v > m_maximum) {
    ShowParseError(*m_grid, m_name, text, m_minimum, m_maximum);
    return false;
  }
  if (value) {
    *value = v;
    return true;
  }
  return Select(v, post);
}

int cValueList::GetValue(int index) const
{
  if (index < 0)
    index = 0;
  if (index >= m_count)
    return -1;
  return m_entries[index];
}

QString cValueList::FormatEntry(int value) const
{
  if (value == 0 && m_specialWord)
    return QString::fromLatin1(m_specialWord);
  return m_grid->FormatValue(value);
}

QStringList cValueList::GetSortedEntries(int* position, std::optional<int> extra) const
{
  std::set<int> values(m_entries, m_entries + m_count);
  if (extra)
    values.insert(*extra);
  QStringList texts;
  int pos = 0;
  const bool haveTarget = extra.has_value() || m_count > 0;
  const int target = extra ? *extra : (m_count > 0 ? m_entries[0] : 0);
  int i = 0;
  for (const int v : values) {
    if (haveTarget && v == target)
      pos = i;
    texts.append(FormatEntry(v));
    ++i;
  }
  if (position)
    *position = pos;
  return texts;
}

void cValueList::CopyEntries(const cValueList& other)
{
  m_count = other.m_count;
  std::copy(other.m_entries, other.m_entries + MAX_ENTRIES, m_entries);
}

// ---------------------------------------------------------------------------
// cValuePairList

cValuePairList::cValuePairList(const cSnapGrid& grid, const char* name, int minimum, int maximum,
                               tValuePair defaultPair, const tValuePair* initialPairs)
    : m_grid(&grid),
      m_name(name),
      m_minimum(minimum),
      m_maximum(maximum),
      m_initialPairs(initialPairs),
      m_default(defaultPair)
{
}

void cValuePairList::Refill(bool post)
{
  m_count = 0;
  if (m_initialPairs)
    for (const tValuePair* p = m_initialPairs; p->first >= 0 && p->second >= 0; ++p)
      Select(p->first, p->second, false);
  Select(m_default.first, m_default.second, false);
  if (m_count == 0)
    Select(m_minimum, m_minimum, false);
  if (post)
    PostWindowEvent(EVENT_PARAMETERS_CHANGED);
}

bool cValuePairList::Select(int first, int second, bool post)
{
  for (const int v : {first, second})
    if (v < m_minimum || v > m_maximum) {
      ShowInvalidValue(*m_grid, m_name, v);
      return false;
    }
  if (post)
    PostWindowEvent(EVENT_PARAMETERS_CHANGED);
  int found = -1;
  for (int i = 0; i < m_count; ++i)
    if (m_first[i] == first && m_second[i] == second) {
      found = i;
      break;
    }
  int moveEnd;
  if (found >= 0)
    moveEnd = found;
  else if (m_count < MAX_ENTRIES)
    moveEnd = m_count++;
  else
    moveEnd = MAX_ENTRIES - 1;
  for (int i = moveEnd; i > 0; --i) {
    m_first[i] = m_first[i - 1];
    m_second[i] = m_second[i - 1];
  }
  m_first[0] = first;
  m_second[0] = second;
  return true;
}

bool cValuePairList::Parse(const QString& text, bool post, tValuePair* value)
{
  static const QRegularExpression separators(QStringLiteral("[ xX]+"));
  QStringList parts = text.split(separators, Qt::SkipEmptyParts);
  tValuePair pair;
  bool ok = parts.size() == 2 && ReadLength(*m_grid, parts[0], &pair.first) &&
            ReadLength(*m_grid, parts[1], &pair.second);
  if (ok)
    ok = pair.first >= m_minimum && pair.first <= m_maximum && pair.second >= m_minimum &&
         pair.second <= m_maximum;
  if (!ok) {
    ShowParseError(*m_grid, m_name, text, m_minimum, m_maximum);
    return false;
  }
  if (value) {
    *value = pair;
    return true;
  }
  return Select(pair.first, pair.second, post);
}

int cValuePairList::GetFirst(int index) const
{
  if (index < 0)
    index = 0;
  return index < m_count ? m_first[index] : -1;
}

int cValuePairList::GetSecond(int index) const
{
  if (index < 0)
    index = 0;
  return index < m_count ? m_second[index] : -1;
}

QStringList cValuePairList::GetSortedEntries(int* position, std::optional<tValuePair> extra) const
{
  std::set<std::pair<int, int>> pairs;
  for (int i = 0; i < m_count; ++i)
    pairs.insert({m_first[i], m_second[i]});
  if (extra)
    pairs.insert({extra->first, extra->second});
  const bool haveTarget = extra.has_value() || m_count > 0;
  const std::pair<int, int> target =
      extra ? std::make_pair(extra->first, extra->second)
            : (m_count > 0 ? std::make_pair(m_first[0], m_second[0]) : std::make_pair(0, 0));
  QStringList texts;
  int pos = 0;
  int i = 0;
  for (const auto& p : pairs) {
    if (haveTarget && p == target)
      pos = i;
    texts.append(m_grid->FormatValue(p.first) + QLatin1String(" x ") +
                 m_grid->FormatValue(p.second));
    ++i;
  }
  if (position)
    *position = pos;
  return texts;
}

void cValuePairList::CopyEntries(const cValuePairList& other)
{
  m_count = other.m_count;
  std::copy(other.m_first, other.m_first + MAX_ENTRIES, m_first);
  std::copy(other.m_second, other.m_second + MAX_ENTRIES, m_second);
}
