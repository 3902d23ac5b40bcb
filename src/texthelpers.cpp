#include "texthelpers.h"

#include <QLocale>

#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace
{
bool IsAsciiDigit(QChar c)
{
  return c.unicode() >= '0' && c.unicode() <= '9';
}
}  // namespace

QString NaturalSortKey(const QString& text)
{
  QString key;
  QString runs;
  key.reserve(text.size() + 16);
  const int n = text.size();
  for (int i = 0; i < n;)
  {
    if (!IsAsciiDigit(text.at(i)))
    {
      key += text.at(i++);
      continue;
    }
    int end = i;
    while (end < n && IsAsciiDigit(text.at(end)))
      ++end;
    const int length = end - i;
    if (length < 10)
      key += QString(10 - length, QLatin1Char('0'));
    key += text.midRef(i, length);
    runs += QChar(ushort('A' + length - 1));
    i = end;
  }
  if (!runs.isEmpty())
  {
    key += QChar(ushort(1));
    key += runs;
  }
  return key;
}

int CompareNatural(const QString& a, const QString& b)
{
  return NaturalSortKey(a).compare(NaturalSortKey(b), Qt::CaseSensitive);
}

QStringList SortStringsNaturally(const QStringList& list)
{
  std::multimap<QString, QString> byKey;
  for (const QString& s : list)
    byKey.emplace(NaturalSortKey(s), s);
  QStringList result;
  result.reserve(list.size());
  for (const auto& entry : byKey)
    result.append(entry.second);
  return result;
}

void SortStringsNaturally(QStringList* list)
{
  if (list)
    *list = SortStringsNaturally(*list);
}

QString StripHtmlTags(const QString& text)
{
  QString result;
  result.reserve(text.size());
  const int n = text.size();
  for (int i = 0; i < n; ++i)
  {
    if (text.at(i) == QLatin1Char('<'))
    {
      const int close = text.indexOf(QLatin1Char('>'), i + 1);
      if (close >= 0)
      {
        i = close;
        continue;
      }
    }
    result += text.at(i);
  }
  return result;
}

namespace
{
struct tEntity
{
  QString entity;
  QString replacement;
};

const std::vector<tEntity>& EntityTable()
{
  static const std::vector<tEntity> table = {
    {QStringLiteral("&auml;"), QString(QChar(0xE4))},
    {QStringLiteral("&Auml;"), QString(QChar(0xC4))},
    {QStringLiteral("&ouml;"), QString(QChar(0xF6))},
    {QStringLiteral("&Ouml;"), QString(QChar(0xD6))},
    {QStringLiteral("&uuml;"), QString(QChar(0xFC))},
    {QStringLiteral("&Uuml;"), QString(QChar(0xDC))},
    {QStringLiteral("&szlig;"), QString(QChar(0xDF))},
    {QStringLiteral("&nbsp;"), QStringLiteral(" ")},
    {QStringLiteral("&lt;"), QStringLiteral("<")},
    {QStringLiteral("&gt;"), QStringLiteral(">")},
    {QStringLiteral("&copy;"), QStringLiteral("(c)")},
    {QStringLiteral("&deg;"), QStringLiteral("o")},
    {QStringLiteral("&micro;"), QStringLiteral("u")},
    {QStringLiteral("&plusmn;"), QStringLiteral("+/-")},
    {QStringLiteral("&quot;"), QStringLiteral("\"")},
    {QStringLiteral("&amp;"), QStringLiteral("&")},
  };
  return table;
}
}  // namespace

QString DecodeHtmlEntities(const QString& text)
{
  QString result = text;
  if (!result.contains(QLatin1Char('&')))
    return result;
  for (const tEntity& e : EntityTable())
    result.replace(e.entity, e.replacement, Qt::CaseSensitive);
  return result;
}

QString DescriptionHeadline(const QString& text)
{
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (const QString& line : lines)
  {
    const QString plain = DecodeHtmlEntities(StripHtmlTags(line)).trimmed();
    if (!plain.isEmpty())
      return plain;
  }
  return QString();
}

QString HtmlEscape(const QString& text)
{
  return text.toHtmlEscaped();
}

QString QuoteForScript(const QString& text)
{
  QString inner = text;
  inner.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString UnquoteScriptText(const QString& text)
{
  if (text.size() < 2 || !text.startsWith(QLatin1Char('\'')) || !text.endsWith(QLatin1Char('\'')))
    return text;
  QString inner = text.mid(1, text.size() - 2);
  inner.replace(QStringLiteral("''"), QStringLiteral("'"));
  return inner;
}

namespace
{
bool IsDecimalNumber(const QString& text)
{
  if (text.isEmpty())
    return false;
  for (QChar c : text)
    if (!IsAsciiDigit(c))
      return false;
  return true;
}

// Adds amount to a run of decimal digits given as text, exactly, whatever its
// length; the result has no leading zeros.
QString AddToDigits(const QString& digits, long long amount)
{
  bool ok = false;
  const qulonglong value = digits.toULongLong(&ok, 10);
  if (ok && value <= qulonglong(1) << 62)
    return QString::number(qlonglong(value) + amount);
  // Very long runs: add digit by digit (only non-negative amounts occur here
  // in practice; a negative amount on such a number keeps it non-negative).
  QString result = digits;
  long long carry = amount;
  for (int i = result.size() - 1; i >= 0 && carry != 0; --i)
  {
    long long d = result.at(i).unicode() - '0' + carry;
    carry = d / 10;
    d %= 10;
    if (d < 0)
    {
      d += 10;
      carry -= 1;
    }
    result[i] = QChar(ushort('0' + d));
  }
  if (carry > 0)
    result.prepend(QString::number(carry));
  while (result.size() > 1 && result.at(0) == QLatin1Char('0'))
    result.remove(0, 1);
  return result;
}
}  // namespace

QString NextAtSuffixName(const QString& name)
{
  const int at = name.lastIndexOf(QLatin1Char('@'));
  if (at > 0)
  {
    const QString number = name.mid(at + 1);
    if (IsDecimalNumber(number))
      return name.left(at + 1) + AddToDigits(number, 1);
  }
  return name + QStringLiteral("@1");
}

QString AddToTrailingNumber(const QString& name, int amount)
{
  int start = name.size();
  while (start > 0 && IsAsciiDigit(name.at(start - 1)))
    --start;
  const QString digits = name.mid(start);
  return name.left(start) + AddToDigits(digits.isEmpty() ? QStringLiteral("0") : digits, amount);
}

QString JoinWithEllipsis(const QStringList& list, int count)
{
  QString result;
  for (int i = 0; i < list.size(); ++i)
  {
    if (i > 0)
      result += QStringLiteral(", ");
    if (i >= count)
    {
      result += QStringLiteral("...");
      break;
    }
    result += list.at(i);
  }
  return result;
}

int FindKeywordIndex(const char* const* table, const QString& word)
{
  if (!table)
    return -1;
  for (int i = 0; table[i]; ++i)
    if (QString::fromLatin1(table[i]).startsWith(word, Qt::CaseInsensitive))
      return i;
  return -1;
}

int FindKeywordIndex(const char* const* table, const char* word)
{
  return FindKeywordIndex(table, QString::fromLatin1(word ? word : ""));
}

int FindKeywordExactIndex(const char* const* table, const QString& word)
{
  if (!table)
    return -1;
  for (int i = 0; table[i]; ++i)
    if (QString::fromLatin1(table[i]).compare(word, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

int FindKeywordExactIndex(const char* const* table, const char* word)
{
  return FindKeywordExactIndex(table, QString::fromLatin1(word ? word : ""));
}

QString ToUpperAscii(const QString& text)
{
  QString result = text;
  for (QChar& c : result)
    if (c.unicode() >= 'a' && c.unicode() <= 'z')
      c = QChar(ushort(c.unicode() - 'a' + 'A'));
  return result;
}

double ToDoubleAnyLocale(const QString& text, bool* ok)
{
  bool done = false;
  double value = QLocale::c().toDouble(text, &done);
  if (!done)
    value = QLocale::system().toDouble(text, &done);
  if (ok)
    *ok = done;
  return done ? value : 0.0;
}

char* StrCopyBounded(char* destination, const char* source, size_t size)
{
  if (!destination || size == 0)
    return destination;
  size_t i = 0;
  if (source)
    for (; i + 1 < size && source[i]; ++i)
      destination[i] = source[i];
  destination[i] = '\0';
  return destination;
}

QString Utf8ByteDecoder::PendingAsLatin1()
{
  QString result;
  for (int i = 0; i < m_Count; ++i)
    result += QChar(ushort(m_Bytes[i]));
  m_Count = 0;
  m_Expected = 0;
  return result;
}

QString Utf8ByteDecoder::Feed(unsigned char byte)
{
  if (m_Count > 0)
  {
    m_Bytes[m_Count++] = byte;
    if ((byte & 0xC0) != 0x80)
      return PendingAsLatin1();
    if (--m_Expected > 0)
      return QString();
    // A complete sequence: decode it, refusing forms that are not UTF-8
    // (over-long forms, surrogates, values above U+10FFFF); those bytes
    // stand for Latin-1 characters like any other stray byte.
    const int count = m_Count;
    uint code = m_Bytes[0] & (0x7F >> count);
    for (int i = 1; i < count; ++i)
      code = (code << 6) | (m_Bytes[i] & 0x3F);
    static const uint minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < minimum[count] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return PendingAsLatin1();
    m_Count = 0;
    m_Expected = 0;
    const char32_t c32 = char32_t(code);
    return QString::fromUcs4(&c32, 1);
  }
  if (byte < 0x80)
    return QString(QChar(ushort(byte)));
  int ones = 0;
  for (unsigned mask = 0x80; mask && (byte & mask); mask >>= 1)
    ++ones;
  if (ones >= 2 && ones <= 4)
  {
    m_Bytes[0] = byte;
    m_Count = 1;
    m_Expected = ones - 1;
    return QString();
  }
  return QString(QChar(ushort(byte)));
}

QString Utf8ByteDecoder::Flush()
{
  return PendingAsLatin1();
}

QString DecodeUtf8Bytes(const char* bytes)
{
  Utf8ByteDecoder decoder;
  QString result;
  if (bytes)
    for (const char* p = bytes; *p; ++p)
      result += decoder.Feed(static_cast<unsigned char>(*p));
  return result + decoder.Flush();
}

QString DecodeUtf8Bytes(const QByteArray& bytes)
{
  Utf8ByteDecoder decoder;
  QString result;
  for (char c : bytes)
    result += decoder.Feed(static_cast<unsigned char>(c));
  return result + decoder.Flush();
}

QString DecodeUtf8InLatin1(const QString& text)
{
  Utf8ByteDecoder decoder;
  QString result;
  for (QChar c : text)
  {
    if (c.unicode() > 0xFF)
    {
      // Not a byte: keep the character as it is.
      result += decoder.Flush();
      result += c;
      continue;
    }
    result += decoder.Feed(static_cast<unsigned char>(c.unicode()));
  }
  return result + decoder.Flush();
}
