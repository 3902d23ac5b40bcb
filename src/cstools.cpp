#include "cstools.h"

#include "folders.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QObject>
#include <QRegularExpression>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <random>
#include <unistd.h>

QString TranslateInContext(const char* context, const char* text, const char* disambiguation)
{
  if (!text)
    return QString();
  if (!QCoreApplication::instance())
    return QObject::tr(text, disambiguation);
  return QCoreApplication::translate(context ? context : "", text, disambiguation, -1);
}

QString TranslateInContext(const char* context, const QString& text, const char* disambiguation)
{
  const QByteArray source = text.toUtf8();
  return TranslateInContext(context, source.constData(), disambiguation);
}

QString TranslateInContext(const QString& context, const QString& text, const QString& disambiguation)
{
  const QByteArray ctx = context.toUtf8();
  const QByteArray source = text.toUtf8();
  const QByteArray dis = disambiguation.toUtf8();
  return TranslateInContext(ctx.constData(), source.constData(), disambiguation.isNull() ? nullptr : dis.constData());
}

int DecimalsNeeded(double value, int maxDecimals)
{
  if (maxDecimals <= 0 || !std::isfinite(value))
    return 0;
  const QString text = QString::number(value, 'f', maxDecimals);
  const int point = text.indexOf(QLatin1Char('.'));
  if (point < 0)
    return 0;
  int last = text.size() - 1;
  while (last > point && text.at(last) == QLatin1Char('0'))
    --last;
  return last - point;
}

QString TrimTrailingZeros(const QString& text)
{
  // Only zeros after a decimal point are trailing zeros: "100" stays.
  static const QRegularExpression trailing(QStringLiteral("\\.?0+$"));
  QString result = text;
  if (!result.contains(QLatin1Char('.')))
    return result;
  return result.remove(trailing);
}

int RoundToInt(double value)
{
  return value >= 0 ? int(std::floor(value + 0.5)) : int(std::ceil(value - 0.5));
}

void BinaryWriter::WriteByte(unsigned byte)
{
  uint32_t c = m_Checksum << 1;
  if (c & 0x80000000u)
    c ^= 0x80000001u;
  m_Checksum = c + (byte & 0xffu);
}

void BinaryWriter::WriteBytes(const void* data, size_t count)
{
  if (!data)
    return;
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < count; ++i)
    WriteByte(p[i]);
}

void BinaryWriter::WriteChars(const char* text)
{
  if (!text)
    return;
  for (const char* p = text; *p; ++p)
    WriteByte(static_cast<unsigned char>(*p));
}

void BinaryWriter::WriteString(const QString& text)
{
  const QByteArray bytes = text.toLocal8Bit();
  WriteChars(bytes.constData());
}

void BinaryWriter::WriteInt16(int16_t value)
{
  const uint16_t v = uint16_t(value);
  WriteByte(v & 0xffu);
  WriteByte((v >> 8) & 0xffu);
}

void BinaryWriter::WriteInt32(int32_t value)
{
  const uint32_t v = uint32_t(value);
  for (int shift = 0; shift < 32; shift += 8)
    WriteByte((v >> shift) & 0xffu);
}

namespace
{
const char kRandomAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::mt19937_64& RandomEngine()
{
  // Function-local statics are created once even under concurrent first use.
  static std::mt19937_64 engine(static_cast<std::mt19937_64::result_type>(std::random_device()()));
  return engine;
}
}  // namespace

QString RandomText(int count, int radix)
{
  static std::uniform_int_distribution<int> distribution(0, 61);
  const int r = radix < 1 ? 1 : (radix > 62 ? 62 : radix);
  QString result;
  if (count <= 0)
    return result;
  result.reserve(count);
  std::mt19937_64& engine = RandomEngine();
  for (int i = 0; i < count; ++i)
    result += QLatin1Char(kRandomAlphabet[distribution(engine) % r]);
  return result;
}

namespace
{
QString FormatDateTime(const QDateTime& time)
{
  return QLocale::system().toString(time, QLocale::ShortFormat);
}
}  // namespace

QString FormatTimestamp(int64_t secondsSince1970)
{
  if (secondsSince1970 < 0)
    secondsSince1970 = 0;
  const QDateTime time = secondsSince1970 == 0 ? QDateTime::currentDateTime() : QDateTime::fromSecsSinceEpoch(secondsSince1970);
  return FormatDateTime(time);
}

QString FileTimeText(const QString& path)
{
  const QFileInfo info(path);
  if (path.isEmpty() || !info.exists())
    return TranslateInContext("cstools", "not saved!");
  const QDateTime time = info.lastModified();
  if (!time.isValid())
    return TranslateInContext("cstools", "not saved!");
  return FormatDateTime(time);
}

namespace
{
int g_CursorGuardNesting = 0;
}

tOverrideCursorGuard::tOverrideCursorGuard(bool busy)
{
  if (!HaveGui())
    return;
  m_Active = true;
  ++g_CursorGuardNesting;
  m_InitialCursor = QGuiApplication::overrideCursor();
  if (busy)
  {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_BusyCursor = QGuiApplication::overrideCursor();
  }
  else
  {
    while (const QCursor* cursor = QGuiApplication::overrideCursor())
    {
      m_SavedCursors.append(*cursor);
      QGuiApplication::restoreOverrideCursor();
    }
  }
}

tOverrideCursorGuard::~tOverrideCursorGuard()
{
  if (!m_Active)
    return;
  // The application object may have gone meanwhile.
  if (!HaveGui())
  {
    --g_CursorGuardNesting;
    return;
  }
  if (m_BusyCursor)
    QGuiApplication::restoreOverrideCursor();
  else if (!m_SavedCursors.isEmpty())
  {
    for (int i = m_SavedCursors.size() - 1; i >= 0; --i)
      QGuiApplication::setOverrideCursor(m_SavedCursors.at(i));
    // The restored stack holds copies: its top stands for the cursor that
    // was current when the guard was made.
    m_InitialCursor = QGuiApplication::overrideCursor();
  }
  --g_CursorGuardNesting;
  if (g_CursorGuardNesting == 0)
  {
    const QCursor* current = QGuiApplication::overrideCursor();
    if (current && current != m_InitialCursor)
    {
      fputs("leftover override cursor!\n", stderr);
      while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    }
  }
}

int tOverrideCursorGuard::NestingLevel()
{
  return g_CursorGuardNesting;
}

int CommitFileToDisk(FILE* stream)
{
  if (!stream)
    return -1;
  if (fflush(stream) != 0)
    return -1;
  const int fd = fileno(stream);
  if (fd < 0)
    return -1;
  const int duplicate = dup(fd);
  if (duplicate < 0)
    return -1;
  int result = 0;
  if (fsync(duplicate) != 0 && errno != EINVAL && errno != EROFS)
    result = -1;  // pipes and terminals cannot be committed; that is fine
  close(duplicate);
  return result;
}

int HexDigitValue(char c)
{
  const int u = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : static_cast<unsigned char>(c);
  return u > '@' ? u - 55 : u - 48;
}

int HexDigitValue(QChar c)
{
  const int u = c.toUpper().unicode();
  return u > '@' ? u - 55 : u - 48;
}
