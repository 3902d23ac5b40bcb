#include "busnames.h"

#include "cstools.h"
#include "messages.h"
#include "o_drawin.h"
#include "o_text.h"
#include "settings.h"
#include "texthelpers.h"
#include "valuelists.h"

#include <algorithm>
#include <memory>

namespace
{
const char* const kContext = "busnames";

QString Tr(const char* text) { return TranslateInContext(kContext, text); }

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The start of the run of digits at the end of the name; the name's size
// when it does not end with a digit.
int TrailingDigitsStart(const QString& name)
{
  int start = name.size();
  while (start > 0 && IsDigit(name.at(start - 1)))
    --start;
  return start;
}

// Splits a net name into the stem and its trailing number (at least one
// other character in front of the digits); number -1 when there is none.
// A number too large for 32 bits leaves the whole name as the stem: such a
// net then belongs only to a plain member of its full name.
void SplitTrailingNumber(const QString& name, QString& stem, int& number)
{
  const int start = TrailingDigitsStart(name);
  stem = name;
  number = -1;
  if (start == name.size() || start == 0)
    return;
  bool ok = false;
  const int value = name.mid(start).toInt(&ok);
  if (!ok)
    return;
  stem = name.left(start);
  number = value;
}

void AppendUnique(QStringList& list, const QString& text)
{
  if (!list.contains(text))
    list << text;
}
}  // namespace

// ---- tBusMember ----

QString tBusMember::GetText() const
{
  if (!IsRange())
    return stem;
  if (first == last)
    return QStringLiteral("%1[%2]").arg(stem).arg(first);
  return QStringLiteral("%1[%2..%3]").arg(stem).arg(first).arg(last);
}

QStringList tBusMember::GetNetNames() const
{
  QStringList names;
  if (!IsRange())
  {
    names << stem;
    return names;
  }
  for (int index = first; index <= last; ++index)
    names << stem + QString::number(index);
  return names;
}

bool tBusMember::Covers(const tBusMember& other) const
{
  return stem == other.stem && other.first >= first && other.last <= last;
}

// ---- parsing ----

cBusName::cBusName(const QString& text) : m_text(text.toUpper()) {}

bool cBusName::Fail(int offset, const QString& message)
{
  m_errorColumn += offset;
  m_errorText = message;
  return false;
}

bool cBusName::FailUnexpected(int offset)
{
  const int column = m_errorColumn + offset;
  const QString found = column >= 0 && column < m_text.size() ? QString(m_text.at(column)) : QString();
  return Fail(offset, Tr("Unexpected '%1'").arg(found));
}

bool cBusName::Parse()
{
  m_synonym.clear();
  m_members.clear();
  m_errorText.clear();
  m_errorColumn = 0;
  const QStringList parts = m_text.split(QLatin1Char(':'), Qt::KeepEmptyParts);
  if (parts.size() > 2)
    return FailUnexpected(parts.at(0).size() + 1 + parts.at(1).size());
  if (parts.size() == 2 && !ParseSynonym(parts.at(0)))
    return false;
  return ParseMembers(parts.last());
}

bool cBusName::ParseSynonym(const QString& synonym)
{
  if (synonym.isEmpty())
    return Fail(0, Tr("Empty synonym!"));
  for (int i = 0; i < synonym.size(); ++i)
  {
    const QChar c = synonym.at(i);
    if (c == QLatin1Char(',') || c == QLatin1Char('[') || c == QLatin1Char(']'))
      return FailUnexpected(i);
  }
  m_synonym = synonym;
  m_errorColumn = synonym.size() + 1;
  return true;
}

bool cBusName::ParseMembers(const QString& part)
{
  if (part.contains(QLatin1Char(';')))
    return Fail(0, Tr("Semicolon (;) character not allowed in bus name."));
  const int start = m_errorColumn;
  for (const QString& member : part.split(QLatin1Char(','), Qt::KeepEmptyParts))
  {
    if (!member.isEmpty() && !ParseMember(member))
      return false;
    m_errorColumn += member.size() + 1;
  }
  // A text without any member names no net: refused like an empty name.
  if (m_members.isEmpty())
  {
    m_errorColumn = start;
    return Fail(0, Tr("Bus name is empty!"));
  }
  return true;
}

bool cBusName::ParseMember(const QString& part)
{
  const int bracket = part.indexOf(QLatin1Char('['));
  if (bracket <= 0)
  {
    for (int i = 0; i < part.size(); ++i)
      if (part.at(i) == QLatin1Char(' ') || part.at(i) == QLatin1Char(']'))
        return FailUnexpected(i);
    tBusMember member;
    member.stem = part;
    m_members.append(member);
    return true;
  }
  const QString stem = part.left(bracket);
  const QString range = part.mid(bracket);
  const int close = range.indexOf(QLatin1Char(']'));
  if (close < 0)
    return Fail(part.size(), Tr("'%1' expected").arg(QStringLiteral("]")));
  if (close != range.size() - 1)
    return FailUnexpected(bracket + close + 1);
  if (IsDigit(stem.at(stem.size() - 1)))
    return Fail(bracket - 1, Tr("Bus name must not end with a digit!"));
  for (int i = 0; i < stem.size(); ++i)
    if (stem.at(i) == QLatin1Char(' ') || stem.at(i) == QLatin1Char(']'))
      return FailUnexpected(i);
  tBusMember member;
  member.stem = stem;
  if (!ParseRange(range, bracket, member.first, member.last))
    return false;
  m_members.append(member);
  return true;
}

bool cBusName::ParseRange(const QString& range, int a, int& first, int& last)
{
  if (range.size() < 3)
    return FailUnexpected(a + 1);
  int state = 0;
  QString firstDigits, lastDigits;
  for (int i = 1; i < range.size() - 1; ++i)
  {
    const QChar c = range.at(i);
    if (IsDigit(c))
    {
      if (state == 0)
        state = 1;
      if (state == 2)
        return FailUnexpected(a + i);
      if (state == 1)
        firstDigits += c;
      else
        lastDigits += c;
    }
    else if (c == QLatin1Char('.') && state != 0)
    {
      if (++state > 3)
        return FailUnexpected(a + i);
    }
    else
      return FailUnexpected(a + i);
  }
  if (state == 1)
  {
    if (!ParseIndex(firstDigits, a + 1, first))
      return false;
    last = first;
    return true;
  }
  if (state == 3)
  {
    if (!ParseIndex(firstDigits, a + 1, first) || !ParseIndex(lastDigits, a + 3 + firstDigits.size(), last))
      return false;
    if (first > last)
      return Fail(a + 1, Tr("Low index must not be larger than high index"));
    return true;
  }
  return Fail(a, Tr("Error in bus range"));
}

bool cBusName::ParseIndex(const QString& digits, int offset, int& index)
{
  bool ok = false;
  const int value = digits.toInt(&ok);
  if (!ok)
    return Fail(offset, Tr("Error in bus index"));
  if (value > MaxIndex)
    return Fail(offset, Tr("Bus index too large (maximum is %1)").arg(MaxIndex));
  index = value;
  return true;
}

// ---- normalising ----

QString cBusName::Compose(const QString& renameFrom, const QString& renameTo, const QString& added)
{
  QStringList texts;
  for (tBusMember& member : m_members)
  {
    if (!renameFrom.isNull() && !renameTo.isNull() && member.GetText() == renameFrom)
      member.stem = renameTo;
    AppendUnique(texts, member.GetText());
  }
  if (!added.isNull())
    AppendUnique(texts, added);
  SortNumerically(texts);
  return Joined(texts);
}

QString cBusName::Joined(const QStringList& memberTexts) const
{
  const QString members = memberTexts.join(QLatin1Char(','));
  return m_synonym.isEmpty() ? members : m_synonym + QLatin1Char(':') + members;
}

QStringList cBusName::GetRangedStems() const
{
  QStringList stems;
  for (const tBusMember& member : m_members)
    if (member.IsRange())
      AppendUnique(stems, member.stem);
  return stems;
}

QStringList cBusName::GetMemberTexts() const
{
  QStringList texts;
  for (const tBusMember& member : m_members)
    AppendUnique(texts, member.GetText());
  return texts;
}

namespace
{
// Runs of names with one of the stems and consecutive numbers, walking the
// names in their order.
QVector<QStringList> GroupIndexRuns(const QStringList& names, const QStringList& stems)
{
  QVector<QStringList> runs;
  bool previousValid = false;
  int open = -1;
  QString previousName, previousStem, previousNumber;
  for (const QString& name : names)
  {
    const int start = TrailingDigitsStart(name);
    if (start == name.size() || start == 0)
    {
      previousValid = false;
      open = -1;
      continue;
    }
    const QString stem = name.left(start);
    const QString number = name.mid(start);
    if (!stems.contains(stem))
      continue;
    bool okThis = false, okPrevious = false;
    const qlonglong value = number.toLongLong(&okThis);
    const qlonglong previousValue = previousNumber.toLongLong(&okPrevious);
    if (previousValid && stem == previousStem && okThis && okPrevious && value == previousValue + 1)
    {
      if (open < 0)
      {
        runs.append(QStringList{previousName});
        open = runs.size() - 1;
      }
      AppendUnique(runs[open], name);
    }
    else
      open = -1;
    previousValid = true;
    previousName = name;
    previousStem = stem;
    previousNumber = number;
  }
  return runs;
}

// Replaces each run in the names by its range text.
void ReplaceIndexRuns(QStringList& names, const QVector<QStringList>& runs)
{
  for (QStringList run : runs)
  {
    const QString stem = run.first().left(TrailingDigitsStart(run.first()));
    SortNumerically(run);
    bool okFirst = false, okLast = false;
    const int first = run.first().mid(TrailingDigitsStart(run.first())).toInt(&okFirst);
    const int last = run.last().mid(TrailingDigitsStart(run.last())).toInt(&okLast);
    if (!okFirst || !okLast)
      continue;
    for (const QString& name : run)
      names.removeAll(name);
    names << QStringLiteral("%1[%2..%3]").arg(stem).arg(first).arg(last);
  }
  SortNumerically(names);
}
}  // namespace

QString cBusName::CompressNames(const cBusName& reference) const
{
  const QStringList stems = reference.GetRangedStems();
  QStringList names = GetMemberTexts();
  SortNumerically(names);
  ReplaceIndexRuns(names, GroupIndexRuns(names, stems));
  return Joined(names);
}

// ---- questions ----

QStringList cBusName::GetNetNames() const
{
  QStringList names;
  for (const tBusMember& member : m_members)
    names << member.GetNetNames();
  return names;
}

bool cBusName::ContainsNet(const QString& netName) const
{
  QString stem;
  int number = -1;
  SplitTrailingNumber(netName, stem, number);
  for (const tBusMember& member : m_members)
  {
    if (!member.IsRange())
    {
      if (member.stem == netName)
        return true;
      continue;
    }
    if (number >= 0 && member.stem == stem && number >= member.first && number <= member.last)
      return true;
  }
  return false;
}

bool cBusName::CoversAllOf(const QString& other) const
{
  cBusName parsed(other);
  if (!parsed.Parse())
    return false;
  for (const tBusMember& member : parsed.Members())
    if (std::none_of(m_members.begin(), m_members.end(),
                     [&](const tBusMember& own) { return own.Covers(member); }))
      return false;
  return true;
}

bool cBusName::SameNets(const cBusName& other) const
{
  if (m_synonym != other.m_synonym)
    return false;
  QStringList own = GetNetNames();
  QStringList others = other.GetNetNames();
  std::sort(own.begin(), own.end());
  std::sort(others.begin(), others.end());
  return own == others;
}

int cBusName::GetMaxNetNameWidth(oDrawing* drawing, const QStringList& filter) const
{
  if (!drawing)
    return 0;
  cEditParameters& parameters = drawing->EditParameters();
  std::unique_ptr<oText> text(new oText);
  text->SetProperties(0, 0, parameters.TextSizes().GetValue(0), parameters.GetTextRatio(), parameters.GetTextFont(),
                      tRotation(), parameters.GetLayer(), QString(), parameters.GetTextAlign());
  int widest = 0;
  for (const QString& name : GetNetNames())
  {
    if (!filter.isEmpty() && !filter.contains(name))
      continue;
    text->SetText(name);
    const tRect box = text->GetBoundingRect();
    if (!box.IsEmpty())
      widest = std::max(widest, box.x2 - box.x1);
  }
  return widest;
}

QString cBusName::ErrorMessage(const QString& shownText) const
{
  const QString caret = QStringLiteral("^").rightJustified(m_errorColumn + 1, QLatin1Char(' '));
  return QStringLiteral("<pre>%1\n%2</pre><br>%3").arg(shownText.isNull() ? m_text : shownText, caret, m_errorText);
}

// ---- free functions ----

void SortNumerically(QStringList& names) { SortStringsNaturally(&names); }

bool IsNetInBus(const QString& netName, const QString& busName)
{
  cBusName parsed(busName);
  return parsed.Parse() && parsed.ContainsNet(netName);
}

bool IsBusCoveredBy(const QString& a, const QString& b)
{
  cBusName covering(b);
  return covering.Parse() && covering.CoversAllOf(a);
}

bool BussesOverlap(const QString& a, const QString& b) { return IsBusCoveredBy(a, b) || IsBusCoveredBy(b, a); }

bool BusSynonymConflict(const QString& a, const QString& b)
{
  cBusName first(a);
  cBusName second(b);
  const bool firstParsed = first.Parse();
  if (!firstParsed)
    ShowError(first.ErrorMessage());
  const bool secondParsed = second.Parse();
  if (!secondParsed)
    ShowError(second.ErrorMessage());
  return !first.GetSynonym().isEmpty() && first.GetSynonym() == second.GetSynonym() && !first.SameNets(second);
}

QString NormalizeBusName(const QString& busName)
{
  cBusName parsed(busName);
  return parsed.Parse() ? parsed.Compose() : QString();
}
