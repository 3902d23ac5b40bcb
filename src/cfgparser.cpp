#include "cfgparser.h"

#include "files.h"
#include "messages.h"

#include <QMap>

namespace
{
bool IsBlank(QChar c) { return c.isSpace(); }

// Name of a section header line: between the "[" and the last "]".
QString HeaderName(const QString& line)
{
  const int close = line.lastIndexOf(QLatin1Char(']'));
  return close > 0 ? line.mid(1, close - 1) : line.mid(1);
}

QString LeftTrimmed(const QString& text)
{
  int i = 0;
  while (i < text.size() && IsBlank(text.at(i)))
    ++i;
  return text.mid(i);
}

void WriteUtf8(FILE* stream, const QString& text)
{
  if (!stream)
    return;
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}
}  // namespace

cCfgParser::cCfgParser(FILE* stream, const QString& fileName) : m_Stream(stream), m_FileName(fileName) {}

cCfgParser::cCfgParser() = default;

cCfgParser::~cCfgParser() = default;

bool cCfgParser::HandleEntry(const QString&, const QString&, const QString&) { return false; }

void cCfgParser::ReportError(const QString& message)
{
  if (!message.isEmpty())
    ShowError(QStringLiteral("%1(%2): %3").arg(m_FileName, QString::number(m_LineNumbers[m_Level]), message));
  m_State = -1;
}

bool cCfgParser::WriteSection(FILE* stream, const QString& section, const QString& type)
{
  m_Stream = stream;
  if (section.isNull() || !stream)
    return true;
  if (std::ftell(stream) != 0)
    WriteUtf8(stream, QStringLiteral("\n"));
  WriteUtf8(stream, QStringLiteral("[%1]\n").arg(section));
  if (!type.isEmpty())
    WriteUtf8(stream, QStringLiteral("Type=\"%1\"\n").arg(type));
  return true;
}

QString cCfgParser::ReadLine(bool expand)
{
  if (!m_Stream)
    return QString();
  for (;;)
  {
    QString line = ReadLineUtf8(m_Stream);
    if (line.isNull())
      return QString();
    ++m_LineNumbers[m_Level];
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
      continue;
    if (!expand)
      return line;

    if (line.startsWith(QLatin1Char('@')))
    {
      int end = 1;
      while (end < line.size() && !IsBlank(line.at(end)) && line.at(end) != QLatin1Char(';'))
        ++end;
      const QString label = line.mid(1, end - 1);
      if (label.isEmpty())
      {
        ReportError(QStringLiteral("Syntax error!"));
        return QString();
      }
      if (m_Level >= MaxLevel)
      {
        ReportError(QStringLiteral("Nesting level too deep!"));
        return QString();
      }
      m_ReturnPositions[m_Level] = std::ftell(m_Stream);
      ++m_Level;
      m_LineNumbers[m_Level] = 0;
      if (!GotoSection(label, true))
        return QString();
      continue;
    }
    if (line.startsWith(QLatin1Char('[')))
    {
      if (m_Level == 0)
        return QString();
      --m_Level;
      std::fseek(m_Stream, m_ReturnPositions[m_Level], SEEK_SET);
      continue;
    }
    return line;
  }
}

bool cCfgParser::GotoSection(const QString& label, bool report)
{
  const QString wanted = label.toUpper();
  if (m_Stream)
  {
    std::rewind(m_Stream);
    m_LineNumbers[m_Level] = 0;
    for (;;)
    {
      const QString line = ReadLine(false);
      if (line.isNull())
        break;
      if (line.startsWith(QLatin1Char('[')) && HeaderName(line).toUpper() == wanted)
        return true;
    }
  }
  if (report)
    ShowError(QStringLiteral("File: %1\nUnknown label: %2").arg(m_FileName, label));
  return false;
}

QString cCfgParser::ScanQuoted(const QString& text, QString& value, bool& ok)
{
  ok = false;
  const int n = text.size();
  QString scanned;
  int i = 1;
  for (;;)
  {
    if (i >= n)
    {
      ReportError(QStringLiteral("Missing closing '\"'"));
      return QString();
    }
    const QChar c = text.at(i);
    if (c == QLatin1Char('\\'))
    {
      if (i == n - 1)
      {
        ReportError(QStringLiteral("Missing character after '\\'"));
        return QString();
      }
      const QChar d = text.at(i + 1);
      if (d == QLatin1Char('"'))
      {
        if (i + 1 == n - 1)
        {
          // A backslash before the line's final quote stays; the quote closes.
          scanned += c;
          i = i + 1;
          break;
        }
        scanned += d;
        i += 2;
        continue;
      }
      scanned += c;
      scanned += d;
      i += 2;
      continue;
    }
    if (c == QLatin1Char('"'))
      break;
    scanned += c;
    ++i;
  }
  value += scanned;
  ok = true;
  return LeftTrimmed(text.mid(i + 1));
}

int cCfgParser::ReadEntry(QString& key, QString& value, QString& index)
{
  const QString line = ReadLine(true);
  if (line.isNull())
    return m_State;
  value.clear();
  index.clear();

  int end = 0;
  while (end < line.size() && !IsBlank(line.at(end)) && line.at(end) != QLatin1Char('=') &&
         line.at(end) != QLatin1Char(';'))
    ++end;
  if (end >= line.size())
    return m_State;

  QString keyPart = line.left(end);
  QString rest = line.mid(end).trimmed();
  if (keyPart.endsWith(QLatin1Char(']')))
  {
    const int open = keyPart.indexOf(QLatin1Char('['));
    if (open >= 0)
    {
      index = keyPart.mid(open + 1, keyPart.size() - open - 2);
      keyPart = keyPart.left(open);
    }
  }
  key = keyPart.toUpper();
  if (rest.startsWith(QLatin1Char('=')))
    rest = LeftTrimmed(rest.mid(1));

  if (rest.isEmpty() || rest.startsWith(QLatin1Char(';')))
    return 1;

  if (rest.startsWith(QLatin1Char('"')))
  {
    QString after = rest;
    for (;;)
    {
      bool ok = false;
      after = ScanQuoted(after, value, ok);
      if (!ok)
        return m_State;
      if (after.isEmpty() || after.startsWith(QLatin1Char(';')))
        return 1;
      if (after.startsWith(QLatin1Char('\\')))
      {
        const QString next = ReadLine(true);
        if (next.isNull() || !next.startsWith(QLatin1Char('"')))
        {
          ReportError(QStringLiteral("Missing continuation line!"));
          return m_State;
        }
        after = next;
        continue;
      }
      ReportError(QStringLiteral("Syntax error!"));
      return m_State;
    }
  }

  int valueEnd = 0;
  while (valueEnd < rest.size() && !IsBlank(rest.at(valueEnd)))
    ++valueEnd;
  value = rest.left(valueEnd);
  return 1;
}

bool cCfgParser::ParseEntries(cCfgParser* parent)
{
  if (parent && parent != this)
  {
    m_Stream = parent->m_Stream;
    m_FileName = parent->m_FileName;
    m_State = parent->m_State;
    m_Level = parent->m_Level;
    std::copy(std::begin(parent->m_ReturnPositions), std::end(parent->m_ReturnPositions), m_ReturnPositions);
    std::copy(std::begin(parent->m_LineNumbers), std::end(parent->m_LineNumbers), m_LineNumbers);
  }

  int result = 0;
  QString key, value, index;
  while ((result = ReadEntry(key, value, index)) == 1)
  {
    const long position = m_Stream ? std::ftell(m_Stream) : 0;
    if (!HandleEntry(key, value, index))
    {
      if (m_State == 0)
        ReportError(QStringLiteral("Unknown parameter or invalid value"));
      result = -1;
      break;
    }
    if (m_Stream && std::ftell(m_Stream) != position)
      std::fseek(m_Stream, position, SEEK_SET);
  }
  return result != -1 && m_State != -1;
}

QStringList cCfgParser::GetSectionNames()
{
  QStringList names;
  for (;;)
  {
    const QString line = ReadLine(false);
    if (line.isNull())
      break;
    if (line.startsWith(QLatin1Char('[')))
      names << HeaderName(line);
  }
  if (m_State != 0)
    return QStringList();
  return names;
}

QString cCfgParser::GetEntryValue(const QString& section, const QString& key)
{
  m_Level = 0;
  m_LineNumbers[0] = 0;
  QString result;
  if (!GotoSection(section, false))
    return result;
  QString k, v, i;
  while (ReadEntry(k, v, i) == 1)
    if (k == key)
      result = v;
  return result;
}

void cCfgParser::WriteEntryLine(const QString& line)
{
  QString text = line;
  // The format has no way to hold a line break inside a value; a raw one
  // would split the entry and break the rest of the file.
  text.replace(QLatin1String("\r\n"), QLatin1String(" "));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  text.replace(QLatin1Char('\r'), QLatin1Char(' '));

  text.replace(QLatin1String("\""), QLatin1String("\\\""));
  const int equals = text.indexOf(QLatin1Char('='));
  if (equals >= 0)
  {
    int j = equals + 1;
    while (j < text.size() && IsBlank(text.at(j)))
      ++j;
    if (text.midRef(j, 2) == QLatin1String("\\\""))
      text = text.left(equals + 1) + QLatin1Char('"') + text.mid(j + 2);
  }
  if (text.endsWith(QLatin1String("\\\"")) && text.size() > equals + 2)
  {
    text.chop(2);
    text += QLatin1Char('"');
  }
  WriteUtf8(m_Stream, text + QLatin1Char('\n'));
}

void cCfgParser::WriteLanguageEntries(const QString& key, const QString& text)
{
  // Texts marked with language tags are kept whole: splitting them per
  // language belongs to the help system, which this program does not have.
  WriteEntryLine(QStringLiteral("%1=\"%2\"").arg(key, text));
}

// ---------------------------------------------------------------- free helpers

int ParseYesNo(const QString& word)
{
  const QString w = word.toUpper();
  if (w == QLatin1String("0") || w == QLatin1String("NO") || w == QLatin1String("OFF"))
    return 0;
  if (w == QLatin1String("1") || w == QLatin1String("YES") || w == QLatin1String("ON"))
    return 1;
  return -1;
}

int ParseIndexedKey(const QString& key, const QString& name, int maximum)
{
  if (name.isEmpty() || key.size() <= name.size() + 1 || !key.startsWith(name) || key.at(name.size()) != QLatin1Char('.'))
    return -1;
  const QString digits = key.mid(name.size() + 1);
  for (QChar c : digits)
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      return -1;
  bool ok = false;
  const int n = digits.toInt(&ok);
  if (!ok || n < 1 || n > maximum)
    return -1;
  return n;
}

bool ParseIntList(const QString& text, int* values, int count)
{
  const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  for (int i = 0; i < parts.size() && i < count; ++i)
    values[i] = parts.at(i).toInt();
  return true;
}
