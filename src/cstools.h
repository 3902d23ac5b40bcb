// Small text and number helpers used everywhere: translation with the source
// module as context, decimal helpers, the running checksum, random texts,
// date texts, the busy-cursor guard and committing a file to disk.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <cstdio>

class QCursor;

// Translation of a user-visible text. The context is the module that uses the
// text: its path below src without extension, with forward slashes
// ("options", "cstools", "application/talvosplashscreen"). Without an
// application object the text comes back untranslated.
QString TranslateInContext(const char* context, const char* text, const char* disambiguation = nullptr);
QString TranslateInContext(const char* context, const QString& text, const char* disambiguation = nullptr);
QString TranslateInContext(const QString& context, const QString& text, const QString& disambiguation = QString());

// Number of decimals up to the last non-zero digit after the point, once the
// value is written with maxDecimals decimals (rounded first).
int DecimalsNeeded(double value, int maxDecimals);

// Removes trailing zeros after a decimal point, and the point when nothing
// remains after it ("90.0" -> "90", "1.2500" -> "1.25").
QString TrimTrailingZeros(const QString& text);

// Rounds halves away from zero.
int RoundToInt(double value);

// A running 32-bit checksum over bytes: each byte shifts the sum left by one
// bit, folds a set top bit back as 0x80000001, then adds the byte.
class BinaryWriter
{
public:
  explicit BinaryWriter(uint32_t start = 0) : m_Checksum(start) {}

  void SetChecksum(uint32_t value) { m_Checksum = value; }
  uint32_t Checksum() const { return m_Checksum; }

  void WriteByte(unsigned byte);
  void WriteBytes(const void* data, size_t count);
  void WriteChars(const char* text);
  void WriteString(const QString& text);  // in the local 8-bit encoding
  void WriteInt16(int16_t value);         // least significant byte first
  void WriteInt32(int32_t value);         // least significant byte first

  uint32_t m_Checksum;
};

// count random characters from "0-9a-zA-Z"; radix limits the alphabet to its
// first radix characters (at least 1, at most 62).
QString RandomText(int count, int radix = 62);

// Local date and time in the system locale's short format; 0 means now,
// negative times count as 0.
QString FormatTimestamp(int64_t secondsSince1970 = 0);

// Last modification time of a file in the same format, or the translated
// "not saved!" when the file does not exist.
QString FileTimeText(const QString& path);

// Scoped guard for the application's override cursor. Busy: shows the wait
// cursor for the guard's lifetime. Not busy: removes every override cursor
// for its lifetime (e.g. while a message box is open) and restores them at
// the end. Does nothing without a graphical application object.
class tOverrideCursorGuard
{
public:
  explicit tOverrideCursorGuard(bool busy);
  ~tOverrideCursorGuard();

  tOverrideCursorGuard(const tOverrideCursorGuard&) = delete;
  tOverrideCursorGuard& operator=(const tOverrideCursorGuard&) = delete;

  // Number of guards alive in the process.
  static int NestingLevel();

private:
  QList<QCursor> m_SavedCursors;
  const QCursor* m_InitialCursor = nullptr;
  const QCursor* m_BusyCursor = nullptr;
  bool m_Active = false;
};

// Flushes the stream and commits its file to disk. -1 when the descriptor
// cannot be duplicated or the commit fails, else 0.
int CommitFileToDisk(FILE* stream);

// Value of a hexadecimal digit ('0' is 0, 'A'/'a' is 10, ..., 'Z' is 35);
// the character is not validated.
int HexDigitValue(char c);
int HexDigitValue(QChar c);
