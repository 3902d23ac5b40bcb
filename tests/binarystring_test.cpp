#include "binarystring.h"

#include "files.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

namespace
{
QByteArray Bytes(const char* escaped, bool lineFeed = false)
{
  cBinaryString s(10, 20);
  EXPECT_TRUE(s.Parse(QByteArray(escaped), lineFeed));
  return QByteArray(reinterpret_cast<const char*>(s.Data()), s.Length());
}
}  // namespace

TEST(BinaryString, EscapesGiveTheirBytes)
{
  struct
  {
    const char* text;
    bool lineFeed;
    QByteArray bytes;
  } cases[] = {
    {"\\x1BE\\n", false, QByteArray("\x1b" "E\r\n")},
    {"\\x1BE\\n", true, QByteArray("\x1b" "E\n")},
    {"\\x25", false, QByteArray("%%")},
    {"a\\xZZb", false, QByteArray("ab")},
    {"\\a\\b\\f\\r\\t\\v", false, QByteArray("\a\b\f\r\t\v")},
    {"\\\\q\\;", false, QByteArray("\\q;")},
    {"ab\\", false, QByteArray("ab")},
    {"ab\\x1", false, QByteArray("ab")},
    {"\\0", false, QByteArray(1, '\0')},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Bytes(c.text, c.lineFeed), c.bytes) << c.text;
}

TEST(BinaryString, PrintsConversionsWithTheValues)
{
  struct
  {
    const char* format;
    std::initializer_list<tPrintValue> values;
    QByteArray text;
  } cases[] = {
    {"PU%d,%d;", {100, -20}, "PU100,-20;"},
    {"%05d", {7}, "00007"},
    {"%ld", {5}, "ld"},
    {"100%%", {}, "100%"},
    {"\\x25", {}, "%"},
    {"%s/%.2f/%x", {"pen", 1.5, 255}, "pen/1.50/ff"},
    {"%d %d", {3}, "3 0"},          // a missing value prints as 0
    {"%*d", {4}, "4"},              // the star takes no value of its own
    {"%-4d|", {12}, "12  |"},
    {"end%", {}, "end%"},
  };
  for (const auto& c : cases)
  {
    cBinaryString s(10, 20);
    s.Parse(QByteArray(c.format), false);
    EXPECT_EQ(s.Format(c.values), c.text) << c.format;
  }
}

TEST(BinaryString, GrowsByItsGrowth)
{
  cBinaryString s(10, 20);
  EXPECT_EQ(s.Capacity(), 10);
  for (int i = 0; i < 11; ++i)
    ASSERT_TRUE(s.Append(uint8_t('a' + i)));
  EXPECT_EQ(s.Capacity(), 30);
  EXPECT_EQ(s.Length(), 11);
  EXPECT_STREQ(s.CStr(), "abcdefghijk");
  const cBinaryString fromText(QByteArray("X\\x41"));
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(fromText.Data()), fromText.Length()), QByteArray("XA"));
}

TEST(BinaryString, PrintsToFilesAndDevices)
{
  cBinaryString s(10, 20);
  s.Parse(QByteArray("\\xFFPA%d;"), false);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  EXPECT_EQ(s.PrintToDevice(buffer, {42}), 6);
  EXPECT_EQ(buffer.data(), QByteArray("\xff" "PA42;"));

  const QString path = TalvoTest::NewTempDir(QStringLiteral("binarystring")) + QStringLiteral("/out.plt");
  {
    cFile file(path, "wb");
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(s.PrintToFile(file, {7}), 5);
    cBinaryString empty(10, 20);
    EXPECT_EQ(empty.PrintToFile(file), 0);
    file.Close();
  }
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), QByteArray("\xff" "PA7;"));

  // A device that takes nothing fails the printing.
  QBuffer closed;
  EXPECT_EQ(s.PrintToDevice(closed, {1}), -1);
}
