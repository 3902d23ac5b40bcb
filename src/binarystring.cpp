// Command sequences of the output devices: escapes, growth and printing.
#include "binarystring.h"

#include "files.h"

#include <QIODevice>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace
{
// Characters one conversion may print to a Qt device.
constexpr int kDeviceConversionLimit = 1024;
// Widths and precisions beyond this are cut to it.
constexpr int kLargestWidth = 4096;

int HexValue(char c)
{
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// What a conversion letter takes: 1 integer, 2 text, 3 floating value, 0 no
// conversion.
int ConversionKind(char letter)
{
  if (std::strchr("EGefg", letter))
    return 3;
  if (std::strchr("Xcdioux", letter))
    return 1;
  if (letter == 's')
    return 2;
  return 0;
}

// One conversion formatted with the value (a missing value counts as 0 or
// the empty text).
std::string FormatOne(const std::string& conversion, int kind, const tPrintValue* value)
{
  std::string out;
  const auto print = [&](auto argument) {
    const int n = std::snprintf(nullptr, 0, conversion.c_str(), argument);
    if (n <= 0)
      return;
    out.resize(size_t(n) + 1);
    std::snprintf(&out[0], out.size(), conversion.c_str(), argument);
    out.resize(size_t(n));
  };
  if (kind == 1)
  {
    int32_t v = 0;
    if (value)
      v = value->kind == tPrintValue::Floating ? int32_t(value->floating)
                                               : (value->kind == tPrintValue::Integer ? value->integer : 0);
    print(v);
  }
  else if (kind == 3)
  {
    double v = 0;
    if (value)
      v = value->kind == tPrintValue::Floating ? value->floating
                                               : (value->kind == tPrintValue::Integer ? double(value->integer) : 0.0);
    print(v);
  }
  else
  {
    const char* v = (value && value->kind == tPrintValue::Text && value->text) ? value->text : "";
    print(v);
  }
  return out;
}

// Walks the format and hands the output, run by run, to write; the number of
// characters written or -1 when write fails.
int PrintFormat(const uint8_t* data, int length, std::initializer_list<tPrintValue> values, int conversionLimit,
                const std::function<bool(const char*, size_t)>& write)
{
  const tPrintValue* next = values.begin();
  int written = 0;
  int i = 0;
  while (i < length)
  {
    const char c = char(data[i]);
    if (c != '%' || i + 1 >= length)
    {
      if (!write(&c, 1))
        return -1;
      ++written;
      ++i;
      continue;
    }
    if (data[i + 1] == '%')
    {
      if (!write("%", 1))
        return -1;
      ++written;
      i += 2;
      continue;
    }
    // %[flag][width][.precision]letter; a '*' is read but takes no value.
    int j = i + 1;
    std::string conversion = "%";
    if (j < length && std::strchr("-+ #", char(data[j])) && data[j] != 0)
      conversion += char(data[j++]);
    const auto number = [&]() {
      if (j < length && data[j] == '*')
      {
        ++j;
        return;
      }
      std::string digits;
      while (j < length && data[j] >= '0' && data[j] <= '9')
        digits += char(data[j++]);
      // Digits are copied as they stand (a leading 0 pads with zeros); very
      // large widths are cut.
      if (digits.size() > 4 && std::strtol(digits.c_str(), nullptr, 10) > kLargestWidth)
        digits = (digits[0] == '0' ? "0" : "") + std::to_string(kLargestWidth);
      conversion += digits;
    };
    number();
    if (j < length && data[j] == '.')
    {
      conversion += '.';
      ++j;
      number();
    }
    const int kind = j < length ? ConversionKind(char(data[j])) : 0;
    if (kind == 0)
    {
      // Not a conversion: the percent sign is dropped, what follows is text.
      i += 1;
      continue;
    }
    conversion += char(data[j]);
    const tPrintValue* value = next != values.end() ? next++ : nullptr;
    std::string text = FormatOne(conversion, kind, value);
    if (conversionLimit > 0 && int(text.size()) > conversionLimit)
      text.resize(size_t(conversionLimit));
    if (!text.empty() && !write(text.data(), text.size()))
      return -1;
    written += int(text.size());
    i = j + 1;
  }
  return written;
}
}  // namespace

cBinaryString::cBinaryString(int capacity, int growth)
  : m_Capacity(std::max(capacity, 0)), m_Growth(std::max(growth, 1)),
    m_Data(static_cast<uint8_t*>(std::malloc(size_t(m_Capacity) + 1)))
{
  if (!m_Data)
    m_Capacity = 0;
}

cBinaryString::cBinaryString(const QByteArray& text) : cBinaryString(text.size(), 10)
{
  Parse(text, false);
}

cBinaryString::~cBinaryString() { std::free(m_Data); }

bool cBinaryString::Append(uint8_t byte)
{
  if (!m_Data || m_Length == m_Capacity)
  {
    const int capacity = m_Data ? m_Capacity + m_Growth : m_Growth;
    auto* data = static_cast<uint8_t*>(std::realloc(m_Data, size_t(capacity) + 1));
    if (!data)
      return false;
    m_Data = data;
    m_Capacity = capacity;
  }
  m_Data[m_Length++] = byte;
  return true;
}

const char* cBinaryString::CStr()
{
  if (!m_Data)
    return "";
  m_Data[m_Length] = 0;
  return reinterpret_cast<const char*>(m_Data);
}

bool cBinaryString::Parse(const QByteArray& text, bool lineFeed)
{
  m_Length = 0;
  const int n = text.size();
  for (int i = 0; i < n; ++i)
  {
    const char c = text.at(i);
    if (c != '\\')
    {
      if (!Append(uint8_t(c)))
        return false;
      continue;
    }
    if (i + 1 >= n)
      break;
    const char e = text.at(++i);
    bool ok = true;
    switch (e)
    {
    case '0': ok = Append(0); break;
    case 'a': ok = Append(7); break;
    case 'b': ok = Append(8); break;
    case 'f': ok = Append(12); break;
    case 'n': ok = (lineFeed || Append(13)) && Append(10); break;
    case 'r': ok = Append(13); break;
    case 't': ok = Append(9); break;
    case 'v': ok = Append(11); break;
    case 'x':
    {
      if (i + 2 >= n)
        return true;
      const int high = HexValue(text.at(i + 1));
      const int low = HexValue(text.at(i + 2));
      i += 2;
      if (high < 0 || low < 0)
        break;
      const uint8_t byte = uint8_t(high * 16 + low);
      ok = Append(byte) && (byte != '%' || Append(byte));
      break;
    }
    default: ok = Append(uint8_t(e)); break;
    }
    if (!ok)
      return false;
  }
  return true;
}

int cBinaryString::PrintToDevice(QIODevice& device, std::initializer_list<tPrintValue> values)
{
  return PrintFormat(m_Data, m_Length, values, kDeviceConversionLimit, [&](const char* data, size_t size) {
    return device.write(data, qint64(size)) == qint64(size);
  });
}

int cBinaryString::PrintToFile(cFile& file, std::initializer_list<tPrintValue> values)
{
  if (!file.IsOpen())
    return -1;
  return PrintFormat(m_Data, m_Length, values, 0,
                     [&](const char* data, size_t size) { return file.Write(data, 1, size); });
}

QByteArray cBinaryString::Format(std::initializer_list<tPrintValue> values) const
{
  QByteArray out;
  PrintFormat(m_Data, m_Length, values, 0, [&](const char* data, size_t size) {
    out.append(data, int(size));
    return true;
  });
  return out;
}
