// Command-line option parser.
#include "options.h"

#include "cstools.h"
#include "folders.h"
#include "paths.h"
#include "units.h"

#include <QFile>
#include <QFileInfo>

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
const char* const kContext = "options";

QString Tr(const char* text)
{
  return TranslateInContext(kContext, text);
}

QString LetterText(char letter)
{
  return QString::fromLocal8Bit(&letter, 1);
}

// Messages that options print themselves: standard error, no error flag.
void PrintDirect(const QString& text)
{
  const QByteArray bytes = text.toLocal8Bit();
  fputs(bytes.constData(), stderr);
  fflush(stderr);
}

QString FormatDouble(double value)
{
  return QString::asprintf("%g", value);
}

// The range messages shared by the numeric options. below tells which side
// was violated; the open ends are told by the caller.
void PrintRange(char letter, bool below, bool openAbove, bool openBelow, const QString& minimum,
                const QString& maximum)
{
  if (below && openAbove)
    PrintDirect(Tr("Parameter for option -%1 must be >= %2\n").arg(LetterText(letter), minimum));
  else if (!below && openBelow)
    PrintDirect(Tr("Parameter for option -%1 must be <= %2\n").arg(LetterText(letter), maximum));
  else
    PrintDirect(Tr("Parameter for option -%1 must be in the range %2...%3\n")
                  .arg(LetterText(letter), minimum, maximum));
}
}  // namespace

// ---------------------------------------------------------------------------
// cOption

cOption::cOption(char letter, const QString& description, bool needsValue)
  : letter(letter), description(description), needsValue(needsValue)
{
}

cOption::~cOption() = default;

bool cOption::GetValue(void*, const void*) const
{
  return false;
}

bool cOption::SetValue(const void*, const void*, int)
{
  return false;
}

const char* cOption::Parse(const char*)
{
  return nullptr;
}

QString cOption::ValueHint() const
{
  return QString();
}

void cOption::PrintInvalid(const char* text) const
{
  PrintDirect(Tr("invalid parameter for option -%1: %2\n")
                .arg(LetterText(letter), QString::fromLocal8Bit(text)));
}

// ---------------------------------------------------------------------------
// cOptionFlag

cOptionFlag::cOptionFlag(char letter, const QString& description, bool* target, bool defaultValue)
  : cOption(letter, description, false), target(target)
{
  *target = defaultValue;
}

bool cOptionFlag::GetValue(void* destination, const void* boundTo) const
{
  if (boundTo != target)
    return false;
  memcpy(destination, target, sizeof(bool));
  return true;
}

bool cOptionFlag::SetValue(const void* source, const void* boundTo, int)
{
  if (boundTo != target)
    return false;
  memcpy(target, source, sizeof(bool));
  return true;
}

const char* cOptionFlag::Parse(const char* text)
{
  if (*text == '+')
  {
    *target = true;
    return text + 1;
  }
  if (*text == '-')
  {
    *target = false;
    return text + 1;
  }
  *target = true;
  return text;
}

QString cOptionFlag::ValueHint() const
{
  return *target ? QStringLiteral("+") : QStringLiteral("-");
}

// ---------------------------------------------------------------------------
// cOptionString, cOptionFile

cOptionString::cOptionString(char letter, const QString& description, QString* target,
                             const char* defaultValue)
  : cOption(letter, description, true), target(target)
{
  *target = defaultValue ? QString::fromLocal8Bit(defaultValue) : QString();
}

bool cOptionString::GetValue(void* destination, const void* boundTo) const
{
  if (boundTo != target)
    return false;
  *static_cast<QString*>(destination) = *target;
  return true;
}

bool cOptionString::SetValue(const void* source, const void* boundTo, int)
{
  if (boundTo != target)
    return false;
  *target = *static_cast<const QString*>(source);
  return true;
}

const char* cOptionString::Parse(const char* text)
{
  const QString value = QFile::decodeName(QByteArray(text));
  // A given option always stores a text, never the null text.
  *target = value.isNull() ? QStringLiteral("") : value;
  return text + strlen(text);
}

QString cOptionString::ValueHint() const
{
  return QStringLiteral("xxx");
}

cOptionFile::cOptionFile(char letter, const QString& description, QString* target,
                         const char* defaultValue)
  : cOptionString(letter, description, target, defaultValue)
{
}

const char* cOptionFile::Parse(const char* text)
{
  const QFileInfo info(QFile::decodeName(QByteArray(text)));
  if (!*text || !info.exists() || info.isDir() || !info.isReadable())
  {
    PrintDirect(Tr("Can't open '%1'\n").arg(QString::fromLocal8Bit(text)));
    return nullptr;
  }
  return cOptionString::Parse(text);
}

// ---------------------------------------------------------------------------
// cOptionDouble, cOptionDoubles

cOptionDouble::cOptionDouble(char letter, const QString& description, double* target,
                             double defaultValue, double minimum, double maximum)
  : cOption(letter, description, true), target(target), minimum(minimum), maximum(maximum)
{
  *target = defaultValue;
}

bool cOptionDouble::GetValue(void* destination, const void* boundTo) const
{
  if (boundTo != target)
    return false;
  memcpy(destination, target, sizeof(double));
  return true;
}

bool cOptionDouble::SetValue(const void* source, const void* boundTo, int)
{
  if (boundTo != target)
    return false;
  memcpy(target, source, sizeof(double));
  return true;
}

const char* cOptionDouble::ParseInto(const char* text, double* result)
{
  char* end = nullptr;
  errno = 0;
  const double value = strtod(text, &end);
  if (end == text || *end != 0 || std::isnan(value))
  {
    PrintInvalid(text);
    return nullptr;
  }
  if (value < minimum || value > maximum)
  {
    PrintRange(letter, value < minimum, maximum >= DBL_MAX, minimum <= -DBL_MAX,
               FormatDouble(minimum), FormatDouble(maximum));
    return nullptr;
  }
  *result = value;
  return end;
}

const char* cOptionDouble::Parse(const char* text)
{
  return ParseInto(text, target);
}

QString cOptionDouble::ValueHint() const
{
  return QStringLiteral("xxx");
}

cOptionDoubles::cOptionDoubles(char letter, const QString& description, double* minusTarget,
                               double* plusTarget, double defaultValue, double minimum,
                               double maximum)
  : cOptionDouble(letter, description, &scratch, defaultValue, minimum, maximum),
    minusTarget(minusTarget),
    plusTarget(plusTarget)
{
  *minusTarget = defaultValue;
  *plusTarget = defaultValue;
}

bool cOptionDoubles::GetValue(void* destination, const void* boundTo) const
{
  if (boundTo == minusTarget)
    memcpy(destination, minusTarget, sizeof(double));
  else if (boundTo == plusTarget)
    memcpy(destination, plusTarget, sizeof(double));
  else
    return false;
  return true;
}

bool cOptionDoubles::SetValue(const void* source, const void* boundTo, int)
{
  if (boundTo == minusTarget)
    memcpy(minusTarget, source, sizeof(double));
  else if (boundTo == plusTarget)
    memcpy(plusTarget, source, sizeof(double));
  else
    return false;
  return true;
}

const char* cOptionDoubles::Parse(const char* text)
{
  const char* end = ParseInto(text, &scratch);
  if (!end)
    return nullptr;
  if (*text != '-')
    *plusTarget = std::fabs(scratch);
  if (*text != '+')
    *minusTarget = std::fabs(scratch);
  return end;
}

// ---------------------------------------------------------------------------
// cOptionLong, cOptionUnit

cOptionLong::cOptionLong(char letter, const QString& description, int32_t* target,
                         int32_t defaultValue, int32_t minimum, int32_t maximum)
  : cOption(letter, description, true), target(target), minimum(minimum), maximum(maximum)
{
  *target = defaultValue;
}

bool cOptionLong::GetValue(void* destination, const void* boundTo) const
{
  if (boundTo != target)
    return false;
  memcpy(destination, target, sizeof(int32_t));
  return true;
}

bool cOptionLong::SetValue(const void* source, const void* boundTo, int)
{
  if (boundTo != target)
    return false;
  memcpy(target, source, sizeof(int32_t));
  return true;
}

bool cOptionLong::CheckRange(int32_t value) const
{
  if (value >= minimum && value <= maximum)
    return true;
  PrintRange(letter, value < minimum, maximum == INT32_MAX, minimum == INT32_MIN,
             FormatBound(minimum), FormatBound(maximum));
  return false;
}

QString cOptionLong::FormatBound(int32_t value) const
{
  return QString::number(value);
}

const char* cOptionLong::Parse(const char* text)
{
  char* end = nullptr;
  errno = 0;
  const long long value = strtoll(text, &end, 10);
  if (end == text || *end != 0)
  {
    PrintInvalid(text);
    return nullptr;
  }
  if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
  {
    // Beyond the type: report against the violated bound.
    PrintRange(letter, value < 0, maximum == INT32_MAX, minimum == INT32_MIN,
               FormatBound(minimum), FormatBound(maximum));
    return nullptr;
  }
  if (!CheckRange(static_cast<int32_t>(value)))
    return nullptr;
  *target = static_cast<int32_t>(value);
  return end;
}

QString cOptionLong::ValueHint() const
{
  return QStringLiteral("xxx");
}

int32_t cOptionUnit::ToInternal(double value, uint8_t unit, bool isMinimum, bool isMaximum)
{
  if (isMaximum && value >= 2147483647.0)
    return INT32_MAX;
  if (isMinimum && value <= -2147483648.0)
    return INT32_MIN;
  const double scaled = std::trunc(value * UnitFactor(unit));
  if (scaled >= 2147483647.0)
    return INT32_MAX;
  if (scaled <= -2147483648.0)
    return INT32_MIN;
  return static_cast<int32_t>(scaled);
}

cOptionUnit::cOptionUnit(char letter, const QString& description, int32_t* target,
                         double defaultValue, double minimum, double maximum, uint8_t unit)
  : cOptionLong(letter, description, target, ToInternal(defaultValue, unit, false, false),
                ToInternal(minimum, unit, true, false), ToInternal(maximum, unit, false, true)),
    unit(unit)
{
}

const char* cOptionUnit::Parse(const char* text)
{
  const int value = ParseValueWithUnitC(text, unit);
  if (value == INVALID_LENGTH)
  {
    PrintInvalid(text);
    return nullptr;
  }
  if (!CheckRange(value))
    return nullptr;
  *target = value;
  const char* blank = strchr(text, ' ');
  return blank ? blank : text + strlen(text);
}

QString cOptionUnit::FormatBound(int32_t value) const
{
  return FormatLengthShortest(value, 1, false);
}

// ---------------------------------------------------------------------------
// cOptionIndex, cOptionUcharA

cOptionIndex::cOptionIndex(char letter, const QString& description, int minimum, int maximum)
  : cOption(letter, description, true), minimum(minimum), maximum(maximum)
{
}

const char* cOptionIndex::Parse(const char* text)
{
  char* end = nullptr;
  errno = 0;
  const long long value = strtoll(text, &end, 10);
  if (end == text || *end != '=')
  {
    PrintInvalid(text);
    return nullptr;
  }
  if (errno == ERANGE || value < minimum || value > maximum)
  {
    PrintDirect(Tr("Index for option -%1 must be in the range %2...%3\n")
                  .arg(LetterText(letter), QString::number(minimum), QString::number(maximum)));
    PrintInvalid(text);
    return nullptr;
  }
  index = static_cast<int>(value);
  return end + 1;
}

QString cOptionIndex::ValueHint() const
{
  return QString();
}

cOptionUcharA::cOptionUcharA(char letter, const QString& description, uint8_t* array,
                             const uint8_t* defaults, int minIndex, int maxIndex, int minValue,
                             int maxValue)
  : cOptionLong(letter, description, &value, 0, static_cast<uint8_t>(minValue),
                static_cast<uint8_t>(maxValue)),
    indexOption(letter, description, minIndex, maxIndex),
    array(array),
    maxIndex(maxIndex)
{
  if (maxIndex > 0)
    memcpy(array, defaults, static_cast<size_t>(maxIndex));
}

bool cOptionUcharA::GetValue(void* destination, const void* boundTo) const
{
  if (boundTo != array)
    return false;
  if (maxIndex > 0)
    memcpy(destination, array, static_cast<size_t>(maxIndex));
  return true;
}

bool cOptionUcharA::SetValue(const void* source, const void* boundTo, int index)
{
  if (boundTo != array)
    return false;
  if (index < 0)
  {
    if (maxIndex > 0)
      memcpy(array, source, static_cast<size_t>(maxIndex));
    return true;
  }
  if (index > maxIndex)
    return false;  // no such entry
  array[index] = *static_cast<const uint8_t*>(source);
  return true;
}

const char* cOptionUcharA::Parse(const char* text)
{
  const char* rest = indexOption.Parse(text);
  if (!rest)
    return nullptr;
  const char* end = cOptionLong::Parse(rest);
  if (!end)
    return nullptr;
  array[indexOption.Index()] = static_cast<uint8_t>(value);
  return end;
}

// ---------------------------------------------------------------------------
// cOptionObsolete

cOptionObsolete::cOptionObsolete(char letter)
  : cOption(letter, QStringLiteral("obsolete"), false)
{
}

const char* cOptionObsolete::Parse(const char*)
{
  return nullptr;
}

// ---------------------------------------------------------------------------
// Argument sources

cResponseFile::cResponseFile(FILE* stream, int level, const QString& path)
  : stream(stream), level(level), path(path)
{
}

cResponseFile::~cResponseFile()
{
  if (stream)
    fclose(stream);
}

int cResponseFile::ReadChar()
{
  if (!stream)
    return -1;
  const int c = fgetc(stream);
  return c == EOF ? -1 : (c & 0xff);
}

cResponseEnv::cResponseEnv(const QByteArray& value, int level)
  : cResponseFile(nullptr, level, QString()), value(value)
{
}

int cResponseEnv::ReadChar()
{
  if (position >= value.size() || value.at(position) == 0)
    return -1;
  return static_cast<unsigned char>(value.at(position++));
}

// ---------------------------------------------------------------------------
// cArguments

cArguments::cArguments(const QString& banner, const QString& programName,
                       const QStringList& arguments, const QString& syntaxTail,
                       const QString& environmentVariable)
  : banner(banner), programName(programName), syntaxTail(syntaxTail), tokenBuffer(10, 0)
{
  for (const QString& argument : arguments)
    this->arguments.append(argument.toLocal8Bit());
  if (!environmentVariable.isEmpty())
  {
    const QString value = GetEnv(environmentVariable);
    if (!value.isEmpty())
      sources = new cResponseEnv(value.toLocal8Bit(), olEnvironment);
  }
}

cArguments::~cArguments()
{
  while (sources)
    PopSource();
  while (options)
  {
    cOption* next = options->next;
    delete options;
    options = next;
  }
}

bool cArguments::HandleArgument(const QString& argument)
{
  Report(Tr("Unknown argument: %1").arg(argument));
  return false;
}

void cArguments::AddOption(cOption* option)
{
  if (!option)
    return;
  const unsigned char letter = static_cast<unsigned char>(option->Letter());
  cOption** link = &options;
  while (*link && static_cast<unsigned char>((*link)->Letter()) <= letter)
    link = &(*link)->next;
  option->next = *link;
  *link = option;
}

cOption* cArguments::FindOption(char letter) const
{
  for (cOption* option = options; option; option = option->next)
    if (option->Letter() == letter)
      return option;
  return nullptr;
}

void cArguments::Report(const QString& message)
{
  QByteArray bytes = message.toLocal8Bit();
  bytes.append('\n');
  fputs(bytes.constData(), stderr);
  fflush(stderr);
  error = true;
}

void cArguments::PrintUsage() const
{
  QByteArray out = banner.toLocal8Bit();
  out.append('\n');
  out.append(QStringLiteral("Syntax: %1 %2%3")
               .arg(programName, options ? QStringLiteral("[options] ") : QString(), syntaxTail)
               .toLocal8Bit());
  out.append('\n');

  std::vector<const cOption*> list;
  for (const cOption* option = options; option; option = option->next)
    list.push_back(option);
  const size_t count = list.size();
  const size_t rows = count <= 21 ? count : (count + 1) / 2;
  auto cell = [](const cOption* option) {
    const QByteArray hint = option->ValueHint().toLocal8Bit();
    const QByteArray description = option->Description().toLocal8Bit();
    return QByteArray(QString::asprintf(" -%c%-3s  %-30s", option->Letter(), hint.constData(),
                                        description.constData())
                        .toLocal8Bit());
  };
  for (size_t row = 0; row < rows; ++row)
  {
    out.append(' ');
    out.append(cell(list[row]));
    if (count > 21 && row + rows < count)
      out.append(cell(list[row + rows]));
    out.append('\n');
  }
  fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout);
  fflush(stdout);
}

int cArguments::FindMatchingOption(void* destination, const void* target) const
{
  for (const cOption* option = options; option; option = option->next)
    if (option->GetValue(destination, target))
      return option->Level();
  return 0;
}

void cArguments::ParseOptionValue(const void* source, const void* target, int level, int index)
{
  for (cOption* option = options; option; option = option->next)
  {
    if (option->Level() >= threshold && level < threshold)
      continue;
    if (option->SetValue(source, target, index))
    {
      if (level != 0)
        option->SetLevel(level);
      return;
    }
  }
}

void cArguments::StoreTokenByte(int index, char c)
{
  const size_t i = static_cast<size_t>(index);
  if (i >= tokenBuffer.size())
    tokenBuffer.resize(i + (i + 1) / 8 + 11, 0);
  tokenBuffer[i] = c;
}

bool cArguments::PushFile(const QString& path, int level)
{
  for (const cResponseFile* source = sources; source; source = source->next)
  {
    if (!source->Path().isEmpty() && ComparePaths(source->Path(), path) == 0)
    {
      Report(Tr("Can't recursively open argument file '%1'").arg(path));
      return false;
    }
  }
  FILE* stream = nullptr;
  const QFileInfo info(path);
  if (!info.isDir())
    stream = fopen(QFile::encodeName(path).constData(), "r");
  if (!stream)
  {
    Report(Tr("Can't open argument file '%1'").arg(path));
    return false;
  }
  cResponseFile* source = new cResponseFile(stream, level, path);
  source->next = sources;
  sources = source;
  return true;
}

void cArguments::PopSource()
{
  cResponseFile* top = sources;
  if (!top)
    return;
  sources = top->next;
  delete top;
}

const char* cArguments::NextToken()
{
  int stored = 0;
  bool quoting = false;
  while (sources && sources->exhausted)
    PopSource();
  while (sources)
  {
    if (sources->Level() != olArgumentFile)
      currentLevel = sources->Level();
    for (;;)
    {
      const int c = sources->ReadChar();
      if (c < 0)
      {
        if (quoting)
        {
          Report(Tr("Missing closing '\"'"));
          return nullptr;
        }
        if (stored > 0)
        {
          sources->exhausted = true;
          StoreTokenByte(stored, 0);
          return tokenBuffer.data();
        }
        PopSource();
        break;  // go on with the next source
      }
      if (!quoting && isspace(c))
      {
        if (stored > 0)
        {
          StoreTokenByte(stored, 0);
          return tokenBuffer.data();
        }
        continue;
      }
      if (c == '"')
      {
        if (stored > 0 && tokenBuffer[static_cast<size_t>(stored - 1)] == '\\')
          tokenBuffer[static_cast<size_t>(stored - 1)] = '"';
        else
          quoting = !quoting;
        continue;
      }
      StoreTokenByte(stored++, static_cast<char>(c));
    }
  }
  return nullptr;
}

const char* cArguments::NextArgument()
{
  for (;;)
  {
    const char* argument = sources ? NextToken() : nullptr;
    if (!argument)
    {
      if (error)
        return nullptr;
      currentLevel = olCommandLine;
      if (currentArgument + 1 >= arguments.size())
        return nullptr;
      ++currentArgument;
      argument = arguments.at(currentArgument).constData();
    }
    if (argument[0] != '@')
      return argument;
    if (argument[1] == 0)
    {
      Report(Tr("Missing argument file name"));
      return nullptr;
    }
    if (!PushFile(QFile::decodeName(QByteArray(argument + 1)), olArgumentFile))
      return nullptr;
  }
}

bool cArguments::Parse()
{
  if (error)
    return false;
  bool ok = true;
  for (;;)
  {
    const char* next = NextArgument();
    if (!next)
    {
      ok = !error;
      break;
    }
    // Copy: the token buffer is reused for a value in the next argument.
    QByteArray argument(next);
    if (argument.startsWith('-'))
    {
      if (argument.size() == 1)
      {
        Report(Tr("Missing option character"));
        ok = false;
        break;
      }
      if (argument.at(1) == '?')
      {
        PrintUsage();
        ok = false;
        break;
      }
      const char* position = argument.constData() + 1;
      QByteArray value;
      while (*position)
      {
        cOption* option = FindOption(*position);
        if (!option)
        {
          Report(Tr("Unknown option: -%1").arg(LetterText(*position)));
          ok = false;
          break;
        }
        ++position;
        if (!*position && option->NeedsValue())
        {
          const char* valueArgument = NextArgument();
          if (!valueArgument)
          {
            if (!error)
              Report(Tr("Missing parameter for option -%1").arg(LetterText(option->Letter())));
            ok = false;
            break;
          }
          value = QByteArray(valueArgument);
          position = value.constData();
        }
        position = option->Parse(position);
        if (!position)
        {
          ok = false;
          break;
        }
        option->SetLevel(currentLevel);
      }
      if (!ok)
        break;
    }
    else if (argument.startsWith('?'))
    {
      PrintUsage();
      ok = false;
      break;
    }
    else if (!HandleArgument(QFile::decodeName(argument)))
    {
      ok = false;
      break;
    }
    if (error)
    {
      ok = false;
      break;
    }
  }
  // The sources are done with once the parse ends.
  while (sources)
    PopSource();
  return ok;
}
