#include "nametable.h"

namespace
{
// The number of the digit text (at most 9 digits, so it fits).
int32_t DigitValue(const QString& digits)
{
  int32_t value = 0;
  for (QChar c : digits)
    value = value * 10 + c.digitValue();
  return value;
}

// Splits a name into prefix and number; false when it does not end in one.
bool SplitNumberedName(const QString& name, QString& prefix, int32_t& number, QString* digits = nullptr)
{
  const int p = FindNumberSuffix(name);
  if (p < 0)
    return false;
  prefix = name.left(p);
  const QString tail = name.mid(p);
  number = DigitValue(tail);
  if (digits)
    *digits = tail;
  return true;
}
}  // namespace

// ---- cNameTable ----

cNameTable::cNameTable(const char* defaultPrefix)
    : m_defaultPrefix(QString::fromLatin1(defaultPrefix)), m_names(BucketCount), m_ranges(BucketCount)
{
  MakeDefaultRange();
}

cNameTable::~cNameTable() = default;

void cNameTable::MakeDefaultRange()
{
  m_defaultRange = new cNameRange(m_defaultPrefix);
  m_ranges.Insert(m_defaultRange);
}

cNameRange* cNameTable::FindRange(const QString& name, int length) const
{
  const cNameRange probe(name.left(length));
  return static_cast<cNameRange*>(m_ranges.Find(probe));
}

cNameRange* cNameTable::FindOrMakeRange(const QString& prefix)
{
  if (cNameRange* range = FindRange(prefix, prefix.length()))
    return range;
  cNameRange* range = new cNameRange(prefix);
  m_ranges.Insert(range);
  return range;
}

QString cNameTable::HandOut(cNameRange* range)
{
  int32_t n = range->NextFree();
  if (n == 0)
  {
    range = m_defaultRange;
    n = range->NextFree();
    if (n == 0)
      return QString();
  }
  m_lastName = range->MakeName(n);
  return m_lastName;
}

QString cNameTable::MakeUniqueName(const QString& name, const QString& hint, bool testOnly)
{
  if (!name.isEmpty())
  {
    QString prefix, digits;
    int32_t n = 0;
    if (SplitNumberedName(name, prefix, n, &digits))
    {
      const int width = NumberWidth(digits);
      cNameRange* range = FindRange(prefix, prefix.length());
      if (range)
      {
        range->RaiseWidth(width);
        if (range->Contains(n))
        {
          if (hint.isNull())
            return testOnly ? name : QString();
          return MakeUniqueName(QString(""), hint.isEmpty() ? prefix : hint, false);
        }
        if (testOnly)
          return QString();
        range->Add(n);
        m_lastName = name;
        return name;
      }
      if (testOnly)
        return QString();
      range = new cNameRange(prefix);
      m_ranges.Insert(range);
      range->Add(n);
      range->RaiseWidth(width);
      m_lastName = name;
      return name;
    }

    cName* entry = new cName(name);
    if (testOnly)
    {
      const bool used = m_names.Find(*entry) != nullptr;
      delete entry;
      return used ? name : QString();
    }
    if (m_names.Insert(entry) == entry)
    {
      m_lastName = name;
      return name;
    }
    delete entry;
    if (hint.isNull())
      return QString();
    return MakeUniqueName(QString(), hint, false);
  }

  if (!hint.isEmpty())
  {
    const int p = FindNumberSuffix(hint);
    return HandOut(FindOrMakeRange(p >= 0 ? hint.left(p) : hint));
  }

  // No name and no hint: the seed decides.
  if (m_seed.isEmpty())
    return HandOut(m_defaultRange);
  if (m_seed.length() == 1 && m_seed[0] >= QLatin1Char('A') && m_seed[0] < QLatin1Char('Z'))
  {
    for (ushort letter = m_seed[0].unicode(); letter <= 'Z'; ++letter)
    {
      const QString answer = MakeUniqueName(QString(QChar(letter)), QString(), false);
      if (!answer.isEmpty())
        return answer;
    }
    return HandOut(m_defaultRange);
  }
  if (FindNumberSuffix(m_seed) >= 0)
    return MakeUniqueName(QString(""), m_seed, false);
  return HandOut(m_defaultRange);
}

void cNameTable::ReleaseName(const QString& name)
{
  QString prefix;
  int32_t n = 0;
  if (SplitNumberedName(name, prefix, n))
  {
    if (cNameRange* range = FindRange(prefix, prefix.length()))
      range->Remove(n);
    return;
  }
  const cName probe(name);
  m_names.Remove(m_names.Find(probe));
}

void cNameTable::Reset(bool emptySeed)
{
  m_names.Clear();
  m_ranges.Clear();
  MakeDefaultRange();
  m_stale = 1;
  if (emptySeed)
    m_seed.clear();
}

bool cNameTable::TakeStale(bool clear)
{
  const bool stale = m_stale != 0;
  if (clear)
    m_stale = 0;
  return stale;
}

QStringList cNameTable::GetAllNames() const
{
  QStringList names;
  m_names.AppendAllNames(names);
  m_ranges.AppendAllNames(names);
  return names;
}

QString cNameTable::ReserveOffsetName(const QString& partName, const QString& instanceName, int offset,
                                      bool testOnly)
{
  return MakeUniqueName(MakeOffsetName(partName, instanceName, offset), QString(), testOnly);
}

QString cNameTable::MakeAlternativeName(const QString& name)
{
  const int p = FindNumberSuffix(name);
  const int position = p >= 0 ? p : name.length();
  QString candidate = name;
  candidate.insert(position, QLatin1Char('&'));
  while (!MakeUniqueName(candidate, QString(), true).isNull())
    candidate.insert(position, QLatin1Char('&'));
  MakeUniqueName(candidate, QString(), false);
  return candidate;
}

// ---- Text helpers ----

int FindNumberSuffix(const QString& text)
{
  int p = text.length();
  while (p > 0 && text[p - 1].isDigit())
    --p;
  if (p == text.length())
    return -1;
  if (text.length() - p > 9)
    return text.length() - 9;
  return p;
}

int NumberWidth(const QString& digits)
{
  return digits.startsWith(QLatin1Char('0')) ? digits.length() : 0;
}

QString MakeOffsetName(const QString& name, const QString& instanceName, int offset)
{
  if (offset > 0 && !name.contains(QLatin1Char(':')))
  {
    QString prefix = name;
    int32_t number = 0;
    SplitNumberedName(name, prefix, number);
    return prefix + QString::number(int64_t(number) + offset);
  }
  return instanceName + QLatin1Char(':') + name;
}

QString RemoveNameOffset(const QString& name, int offset)
{
  QString prefix;
  int32_t number = 0;
  if (offset <= 0 || name.contains(QLatin1Char(':')) || !SplitNumberedName(name, prefix, number))
    return QString();
  const int64_t difference = int64_t(number) - offset;
  if (difference < 0)
    return QString();
  return difference == 0 ? prefix : prefix + QString::number(difference);
}

int NameOffset(const QString& name, const QString& referenceName)
{
  if (name.contains(QLatin1Char(':')))
    return 0;
  QString prefix;
  int32_t number = 0;
  if (!SplitNumberedName(name, prefix, number) || number <= 0)
    return -1;
  int32_t reference = 0;
  SplitNumberedName(referenceName, prefix, reference);
  const int32_t difference = number - reference;
  return difference > 0 ? difference : -1;
}

bool HasAlternativeMark(const QString& name)
{
  return name.contains(QLatin1Char('&'));
}

QString StripAlternativeMarks(const QString& name)
{
  QString result = name;
  result.remove(QLatin1Char('&'));
  return result;
}

QStringList ExpandAlternativeNames(const QString& name)
{
  QStringList names{name};
  const int first = name.indexOf(QLatin1Char('&'));
  if (first < 0)
    return names;
  const int last = name.lastIndexOf(QLatin1Char('&'));
  names.append(name.left(first) + name.mid(last + 1));
  for (int k = first + 1; k <= last; ++k)
    names.append(name.left(first) + name.mid(k));
  return names;
}

// ---- The program-wide tables ----

namespace
{
cNameTable s_BoardSignalNames("S$");
cNameTable s_BoardElementNames("E$");
cNameTable s_PadNames("P$");
cNameTable s_PinNames("P$");
cNameTable s_GateNames("G$");
cNameTable s_PartNames("U$");
cNameTable s_NetNames("N$");
cNameTable s_BusNames("B$");

cNameTable* const s_AllTables[NAME_SLOT_COUNT] = {&s_BoardSignalNames, &s_BoardElementNames, &s_PadNames,
                                                  &s_PinNames,         &s_GateNames,         &s_PartNames,
                                                  &s_NetNames,         &s_BusNames};

// Module table flags: "Part" and "ModInst", "Net", every other kind.
bool s_ModulePartsStale = true;
bool s_ModuleNetsStale = true;
bool s_ModuleOthersStale = true;

bool& ModuleFlag(const QString& kindName)
{
  if (kindName == QLatin1String("Part") || kindName == QLatin1String("ModInst"))
    return s_ModulePartsStale;
  if (kindName == QLatin1String("Net"))
    return s_ModuleNetsStale;
  return s_ModuleOthersStale;
}
}  // namespace

cNameTable* NameGenerators[NAME_SLOT_COUNT] = {&s_BoardSignalNames, &s_BoardElementNames, &s_PadNames, &s_PinNames,
                                               &s_GateNames,        &s_PartNames,         &s_NetNames,  &s_BusNames};

cNameTable& NameGenerator(eNameGeneratorSlot slot)
{
  return *NameGenerators[slot];
}

cNameTable& BoardElementNameTable()
{
  return *NameGenerators[NAME_SLOT_BOARD_ELEMENTS];
}

cNameTable& BoardSignalNameTable()
{
  return *NameGenerators[NAME_SLOT_BOARD_SIGNALS];
}

void ResetNameGenerators()
{
  for (cNameTable* table : s_AllTables)
    table->Reset(false);
  s_ModulePartsStale = true;
  s_ModuleNetsStale = true;
  s_ModuleOthersStale = true;
}

void SelectBoardNameTables(bool annotationActive)
{
  NameGenerators[NAME_SLOT_BOARD_ELEMENTS] = annotationActive ? &s_PartNames : &s_BoardElementNames;
  NameGenerators[NAME_SLOT_BOARD_SIGNALS] = annotationActive ? &s_NetNames : &s_BoardSignalNames;
  ResetNameGenerators();
}

bool IsModuleNameCacheStale(const QString& kindName)
{
  return ModuleFlag(kindName);
}

void MarkModuleNameCacheFresh(const QString& kindName)
{
  ModuleFlag(kindName) = false;
}
