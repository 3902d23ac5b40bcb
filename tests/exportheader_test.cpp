#include "exportheader.h"

#include "messages.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace
{
TEST(ExportHeader, SixLinesWithPrefixTitleFileAndBanner)
{
  QBuffer buffer;
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
  EXPECT_TRUE(WriteExportHeader(buffer, QStringLiteral("Netlist"), QStringLiteral("/designs/demo.sch"),
                                QStringLiteral("# ")));
  const QStringList lines = QString::fromLocal8Bit(buffer.data()).split(QLatin1Char('\n'));
  ASSERT_EQ(lines.size(), 7);  // six lines, each ended by a line feed
  EXPECT_EQ(lines[0], QStringLiteral("# Netlist"));
  EXPECT_EQ(lines[1], QStringLiteral("# "));
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("# Exported from /designs/demo.sch at "))) << lines[2].toStdString();
  EXPECT_GT(lines[2].size(), QStringLiteral("# Exported from /designs/demo.sch at ").size());
  EXPECT_EQ(lines[3], QStringLiteral("# "));
  EXPECT_EQ(lines[4], QStringLiteral("# ") + FormatVersionBanner());
  EXPECT_EQ(lines[5], QStringLiteral("# "));
  EXPECT_EQ(lines[6], QString());
}

TEST(ExportHeader, WritingToAClosedDeviceFails)
{
  QBuffer buffer;
  EXPECT_FALSE(WriteExportHeader(buffer, QStringLiteral("T"), QStringLiteral("f"), QStringLiteral("*")));
}

TEST(ExportKind, FoundByLeadingCharactersInTableOrder)
{
  const struct
  {
    const char* word;
    bool found;
    int index;
  } cases[] = {
      {"Script", true, EXPORT_SCRIPT},   {"s", true, EXPORT_SCRIPT},         {"SPICE", true, EXPORT_SPICE_NETLIST},
      {"dir", true, EXPORT_DIRECTORY},   {"net", true, EXPORT_NETLIST},      {"NETS", true, EXPORT_NETSCRIPT},
      {"part", true, EXPORT_PARTLIST},   {"pinlist", true, EXPORT_PINLIST},  {"IMAGE", true, EXPORT_IMAGE},
      {"p", true, EXPORT_PARTLIST},      {"Images", false, -1},              {"bom", false, -1},
  };
  for (const auto& c : cases)
  {
    int index = -1;
    EXPECT_EQ(FindExportKind(QString::fromLatin1(c.word), index), c.found) << c.word;
    EXPECT_EQ(index, c.index) << c.word;
  }
}

TEST(AssignableKeys, NamedKeysThenDigitsThenLetters)
{
  const QStringList keys = ListAssignableKeys();
  ASSERT_EQ(keys.size(), 13 + 10 + 26);
  EXPECT_EQ(keys.front(), QStringLiteral("F1"));
  EXPECT_EQ(keys[11], QStringLiteral("F12"));
  EXPECT_EQ(keys[12], QStringLiteral("BS"));
  EXPECT_EQ(keys[13], QStringLiteral("0"));
  EXPECT_EQ(keys[22], QStringLiteral("9"));
  EXPECT_EQ(keys[23], QStringLiteral("A"));
  EXPECT_EQ(keys.back(), QStringLiteral("Z"));
}
}  // namespace
