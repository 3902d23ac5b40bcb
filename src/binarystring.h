// A command sequence of an output device: the bytes that a device definition
// gives as an escaped text (INIT, RESET, MOVE, DRAW, pen commands ...). The
// bytes serve as a printf format when the device writes its output: each
// conversion takes the next of the values passed.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <initializer_list>

class QIODevice;
class cFile;

// One value for a conversion: an integer, a C text or a floating value.
struct tPrintValue
{
  enum eKind : uint8_t
  {
    Integer,
    Text,
    Floating
  };
  tPrintValue(int32_t value) : kind(Integer), integer(value) {}
  tPrintValue(double value) : kind(Floating), floating(value) {}
  tPrintValue(const char* value) : kind(Text), text(value) {}

  eKind kind;
  int32_t integer = 0;
  double floating = 0;
  const char* text = nullptr;
};

class cBinaryString
{
public:
  cBinaryString(int capacity, int growth);
  // Filled from the escaped text, the line-feed flag off.
  explicit cBinaryString(const QByteArray& text);
  ~cBinaryString();
  cBinaryString(const cBinaryString&) = delete;
  cBinaryString& operator=(const cBinaryString&) = delete;

  // Appends one byte, growing the buffer when it is full; false when memory
  // cannot be had (the buffer then stays as it was).
  bool Append(uint8_t byte);
  // The held bytes followed by a zero.
  const char* CStr();
  // Replaces the content by the bytes the escaped text stands for: \n gives
  // carriage return and line feed (only line feed with lineFeed), \xHH a
  // byte (a percent sign doubled), \0 \a \b \f \r \t \v the control bytes,
  // any other escaped character itself. False when an append fails.
  bool Parse(const QByteArray& text, bool lineFeed);

  // Print the bytes as a format with the values (one per conversion, in
  // order); the number of characters written, or -1 when a write fails.
  int PrintToDevice(QIODevice& device, std::initializer_list<tPrintValue> values = {});
  int PrintToFile(cFile& file, std::initializer_list<tPrintValue> values = {});

  int Length() const { return m_Length; }
  int Capacity() const { return m_Capacity; }
  bool IsEmpty() const { return m_Length == 0; }
  const uint8_t* Data() const { return m_Data; }
  // The text printing would give, without writing it anywhere.
  QByteArray Format(std::initializer_list<tPrintValue> values = {}) const;

private:
  int m_Capacity;
  int m_Length = 0;
  int m_Growth;
  uint8_t* m_Data;
};
