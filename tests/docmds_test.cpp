// Name checks and text validators: reserved characters by mode, alias names,
// object names and printable texts.

#include "docmds.h"

#include "messagerecorder.h"

#include <gtest/gtest.h>

TEST(NameCheck, ReservedCharactersDependOnTheMode)
{
  struct tCase
  {
    const char* name;
    int mode;
    bool valid;
    const char* message;  // with the kind "name"
  };
  const tCase cases[] = {
      {"A:B", 0, true, ""},
      {"A:B", 1, false, "Invalid or reserved character ':' in name: 'A:B'"},
      {"A&B", 1, true, ""},
      {"A&B", 2, false, "Invalid or reserved character '&' in name: 'A&B'"},
      {"A&B", 7, false, "Invalid or reserved character '&' in name: 'A&B'"},
      {"A B", 0, false, "Invalid or reserved character ' ' in name: 'A B'"},
      {"A;B", 0, false, "Invalid or reserved character ';' in name: 'A;B'"},
      // The blank is looked for first, whatever stands first in the name.
      {"A;B C", 0, false, "Invalid or reserved character ' ' in name: 'A;B C'"},
      {"R1", 2, true, ""},
      {"", 0, false, "Invalid name: ''"},
  };
  TalvoTest::tMessageRecorder messages;
  for (const tCase& c : cases)
  {
    const QString name = QString::fromLatin1(c.name);
    QString message;
    EXPECT_EQ(IsValidName(name, "name", &message, c.mode), c.valid) << c.name << " mode " << c.mode;
    EXPECT_EQ(message, QLatin1String(c.message)) << c.name << " mode " << c.mode;
    EXPECT_EQ(IsValidName(name, QString(), nullptr, c.mode), c.valid) << c.name << " mode " << c.mode;
  }
  EXPECT_TRUE(messages.texts.isEmpty());
}

TEST(NameCheck, WithoutAPlaceTheMessageIsShown)
{
  TalvoTest::tMessageRecorder messages;
  EXPECT_FALSE(IsValidName("X;Y", "group name"));
  EXPECT_FALSE(IsValidName("", "group name"));
  EXPECT_EQ(messages.texts, QStringList({"Invalid or reserved character ';' in group name: 'X;Y'",
                                         "Invalid group name: ''"}));
  EXPECT_EQ(messages.flags.value(0) & MSG_ERROR, MSG_ERROR);
}

TEST(NameCheck, AliasNames)
{
  struct tCase
  {
    const char* text;
    QValidator::State state;
  };
  const tCase cases[] = {
      {"_1", QValidator::Acceptable}, {"a1", QValidator::Acceptable}, {"Bus_A", QValidator::Acceptable},
      {"1a", QValidator::Invalid},    {"a-b", QValidator::Invalid},   {"a b", QValidator::Invalid},
      {"", QValidator::Intermediate},
  };
  for (const tCase& c : cases)
  {
    QString text = QString::fromLatin1(c.text);
    int cursor = 0;
    EXPECT_EQ(cAliasNameValidator::Instance()->validate(text, cursor), c.state) << c.text;
    EXPECT_EQ(text, QLatin1String(c.text));
  }
  TalvoTest::tMessageRecorder messages;
  EXPECT_TRUE(IsValidAliasName("A_1"));
  EXPECT_FALSE(IsValidAliasName("1A"));
  EXPECT_FALSE(IsValidAliasName(""));
  EXPECT_EQ(messages.texts, QStringList({"Invalid alias name: '1A'", "Invalid alias name: ''"}));
}

TEST(NameCheck, ObjectNames)
{
  struct tCase
  {
    QString text;
    QString cleaned;
    QValidator::State state;
  };
  const tCase cases[] = {
      {"r 1", "R1", QValidator::Acceptable},
      {"R;1", "R;1", QValidator::Invalid},
      {"a:b", "A:B", QValidator::Acceptable},
      {QString::fromUtf8("\xc3\xa4x"), QString::fromUtf8("\xc3\xa4X"), QValidator::Acceptable},
      {"\tn\t1\n", "N 1", QValidator::Invalid},
      {"", "", QValidator::Intermediate},
      {"   ", "", QValidator::Intermediate},
  };
  for (const tCase& c : cases)
  {
    QString text = c.text;
    int cursor = text.size();
    EXPECT_EQ(cObjectNameValidator::Instance()->validate(text, cursor), c.state) << qPrintable(c.text);
    EXPECT_EQ(text, c.cleaned) << qPrintable(c.text);
    EXPECT_LE(cursor, text.size()) << qPrintable(c.text);
  }
  EXPECT_EQ(cObjectNameValidator::Instance(), cObjectNameValidator::Instance());
}

TEST(NameCheck, CleanPrintable)
{
  struct tCase
  {
    QString text;
    int cursor;
    QString cleaned;
    int cleanedCursor;
  };
  const tCase cases[] = {
      {"a\tb", 3, "a b", 3},
      {"\x01\x02" "ab\x03", 5, "ab", 2},
      {"\x01\x02" "ab\x03", 1, "ab", 0},
      {"\x01\x02" "ab\x03", 3, "ab", 1},
      {" ab ", 4, " ab ", 4},
      {"\x01\x02", 2, "", 0},
      {"", 0, "", 0},
  };
  for (const tCase& c : cases)
  {
    QString text = c.text;
    int cursor = c.cursor;
    CleanPrintable(text, cursor);
    EXPECT_EQ(text, c.cleaned) << qPrintable(c.text);
    EXPECT_EQ(cursor, c.cleanedCursor) << qPrintable(c.text);
  }
  QString text = "\tx\n";
  int cursor = 3;
  EXPECT_EQ(cStringPrintableValidator::Instance()->validate(text, cursor), QValidator::Acceptable);
  EXPECT_EQ(text, "x");
  EXPECT_EQ(cursor, 1);
}
