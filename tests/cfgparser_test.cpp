// The keyword-section parser on real files: entry forms, quoting, section
// calls, nesting, errors with file name and line, and the writer's round trip.
#include "cfgparser.h"
#include "messagerecorder.h"
#include "messages.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
struct tEntry
{
  QString key, value, index;
  bool operator==(const tEntry& o) const { return key == o.key && value == o.value && index == o.index; }
};

std::ostream& operator<<(std::ostream& os, const tEntry& e)
{
  return os << "{" << e.key.toStdString() << "|" << e.value.toStdString() << "|" << e.index.toStdString() << "}";
}

// A parser that accepts every entry except the keys it is told to refuse.
class cRecordingParser : public cCfgParser
{
 public:
  using cCfgParser::cCfgParser;
  std::vector<tEntry> entries;
  QString refuseKey;
  QString ownMessageKey;
  bool HandleEntry(const QString& key, const QString& value, const QString& index) override
  {
    if (key == ownMessageKey)
    {
      ReportError(QStringLiteral("Bad value for %1").arg(key));
      return false;
    }
    if (key == refuseKey)
      return false;
    entries.push_back({key, value, index});
    return true;
  }
};

class CfgFixture : public ::testing::Test
{
 protected:
  void SetUp() override { m_Dir = TalvoTest::NewTempDir(QStringLiteral("cfg")); }
  void TearDown() override
  {
    if (m_File)
      std::fclose(m_File);
  }
  // Writes the text to a file and opens it for reading.
  FILE* Open(const QByteArray& text, const QString& name = QStringLiteral("test.cfg"))
  {
    if (m_File)
      std::fclose(m_File);
    m_Path = m_Dir + QLatin1Char('/') + name;
    EXPECT_TRUE(TalvoTest::WriteFile(m_Path, text));
    m_File = std::fopen(m_Path.toLocal8Bit().constData(), "rb");
    EXPECT_NE(m_File, nullptr);
    return m_File;
  }
  // The error messages shown, one per ShowError.
  std::vector<std::string> Messages() const
  {
    std::vector<std::string> result;
    const std::string err = m_Console.Err();
    const std::string prompt = "\n[Ok](o): ";
    size_t pos = 0;
    while (pos < err.size())
    {
      const size_t end = err.find(prompt, pos);
      if (end == std::string::npos)
        break;
      result.push_back(err.substr(pos + 1, end - pos - 1));  // skip the leading line feed
      pos = end + prompt.size();
    }
    return result;
  }
  // Messages appear in the console form; every question gets empty replies.
  TalvoTest::tConsoleDialogue m_Console;
  QString m_Dir;
  QString m_Path;
  FILE* m_File = nullptr;
};

struct tEntryCase
{
  const char* lines;  // the section's body
  std::vector<tEntry> expected;
};

TEST_F(CfgFixture, EntryForms)
{
  const tEntryCase cases[] = {
    {"Key=value", {{"KEY", "value", ""}}},
    {"key = value", {{"KEY", "value", ""}}},
    {"Key value", {{"KEY", "value", ""}}},
    {"Key\t=\tvalue", {{"KEY", "value", ""}}},
    {"Key=\"quoted value\" ; comment", {{"KEY", "quoted value", ""}}},
    {"Key=abc def", {{"KEY", "abc", ""}}},
    {"Name[de]=\"Hallo Welt\"", {{"NAME", "Hallo Welt", "de"}}},
    {"Name[en] \"x\"", {{"NAME", "x", "en"}}},
    {"Key=", {{"KEY", "", ""}}},
    {"Key ; only a comment", {{"KEY", "", ""}}},
    {"Key;comment", {{"KEY", "", ""}}},
    {"Key=\"\"", {{"KEY", "", ""}}},
    {"Key=\"say \\\"hi\\\"\"", {{"KEY", "say \"hi\"", ""}}},
    {"Key=\"ends with quote\\\"\"", {{"KEY", "ends with quote\"", ""}}},
    {"Key=\"C:\\dir\\\"", {{"KEY", "C:\\dir\\", ""}}},
    {"Key=\"a\\nb\"", {{"KEY", "a\\nb", ""}}},
    {"Key=\"first \" \\\n\"second\"", {{"KEY", "first second", ""}}},
    {"Key=\"a\"\\\n; comment between\n\n\"b\"\\\n\"c\"", {{"KEY", "abc", ""}}},
    {"  A=1  \n; comment\n\n\tB = 2", {{"A", "1", ""}, {"B", "2", ""}}},
    {"A=1\nLonelyWord\nB=2", {{"A", "1", ""}}},  // a line without blank, = or ; ends the section
    {"A=1\r\nB=\"x\"\r\n", {{"A", "1", ""}, {"B", "x", ""}}},
    {"Umlaut=\"\xc3\xa4\xc3\xb6\"\nLatin=\"\xe4\"", {{"UMLAUT", "\u00e4\u00f6", ""}, {"LATIN", "\u00e4", ""}}},
  };
  for (const tEntryCase& c : cases)
  {
    SCOPED_TRACE(c.lines);
    FILE* f = Open(QByteArray("[S]\n") + c.lines + "\n[T]\nOther=1\n");
    cRecordingParser p(f, m_Path);
    ASSERT_TRUE(p.GotoSection(QStringLiteral("s"), true));
    EXPECT_TRUE(p.ParseEntries());
    EXPECT_EQ(p.entries, c.expected);
    EXPECT_TRUE(Messages().empty()) << m_Console.Err();
    EXPECT_EQ(p.State(), 0);
  }
}

struct tErrorCase
{
  const char* body;
  const char* message;          // shown as "<file>(<line>): <message>"
  int line;
  std::vector<tEntry> before;   // entries handed over before the error
};

TEST_F(CfgFixture, SyntaxErrorsNameFileAndLine)
{
  const tErrorCase cases[] = {
    {"A=1\nKey=\"open", "Missing closing '\"'", 3, {{"A", "1", ""}}},
    {"Key=\"open\\", "Missing character after '\\'", 2, {}},
    {"A=1\nB=2\nKey=\"a\" \\\nnot quoted", "Missing continuation line!", 5, {{"A", "1", ""}, {"B", "2", ""}}},
    {"Key=\"a\" \\", "Missing continuation line!", 2, {}},
    {"Key=\"a\" trailing", "Syntax error!", 2, {}},
    {"A=1\n@ ;no label", "Syntax error!", 3, {{"A", "1", ""}}},
    {"A=1\nUnknown=5", "Unknown parameter or invalid value", 3, {{"A", "1", ""}}},
  };
  for (const tErrorCase& c : cases)
  {
    SCOPED_TRACE(c.body);
    m_Console.ClearOutput();
    FILE* f = Open(QByteArray("[S]\n") + c.body + "\n", QStringLiteral("errors.cfg"));
    cRecordingParser p(f, QStringLiteral("errors.cfg"));
    p.refuseKey = QStringLiteral("UNKNOWN");
    ASSERT_TRUE(p.GotoSection(QStringLiteral("S"), true));
    EXPECT_FALSE(p.ParseEntries());
    EXPECT_EQ(p.State(), -1);
    EXPECT_EQ(p.entries, c.before);
    const std::vector<std::string> shown = Messages();
    ASSERT_EQ(shown.size(), 1u) << m_Console.Err();
    EXPECT_EQ(shown[0], "errors.cfg(" + std::to_string(c.line) + "): " + c.message);
    // The state stays -1: running out of entries now reports -1, not 0.
    QString k, v, i;
    EXPECT_EQ(p.ReadEntry(k, v, i), -1);
  }
}

TEST_F(CfgFixture, HandlerWithItsOwnMessageGetsNoSecondOne)
{
  FILE* f = Open("[S]\nA=1\nBad=7\nC=3\n");
  cRecordingParser p(f, QStringLiteral("own.cfg"));
  p.ownMessageKey = QStringLiteral("BAD");
  ASSERT_TRUE(p.GotoSection(QStringLiteral("S"), false));
  EXPECT_FALSE(p.ParseEntries());
  EXPECT_EQ(Messages(), std::vector<std::string>{"own.cfg(3): Bad value for BAD"});
  EXPECT_EQ(p.entries, (std::vector<tEntry>{{"A", "1", ""}}));

  // The base class refuses every entry.
  m_Console.ClearOutput();
  f = Open("[S]\nA=1\n");
  cCfgParser base(f, QStringLiteral("base.cfg"));
  ASSERT_TRUE(base.GotoSection(QStringLiteral("S"), false));
  EXPECT_FALSE(base.ParseEntries());
  EXPECT_EQ(Messages(), std::vector<std::string>{"base.cfg(2): Unknown parameter or invalid value"});
}

TEST_F(CfgFixture, SectionCallsDeliverEntriesInPlace)
{
  FILE* f = Open("[A]\n"
                 "a1=1\n"
                 "@COMMON ; shared part\n"
                 "a2=2\n"
                 "[Common]\n"
                 "c1=x\n"
                 "@Deeper\n"
                 "c2=y\n"
                 "[DEEPER]\n"
                 "d1=z\n");
  cRecordingParser p(f, m_Path);
  ASSERT_TRUE(p.GotoSection(QStringLiteral("A"), true));
  EXPECT_TRUE(p.ParseEntries());
  const std::vector<tEntry> expected = {{"A1", "1", ""}, {"C1", "x", ""}, {"D1", "z", ""}};
  // DEEPER is the last section: the file ends inside it, which ends the reading.
  EXPECT_EQ(p.entries, expected);
  EXPECT_TRUE(Messages().empty()) << m_Console.Err();

  f = Open("[A]\na1=1\n@COMMON\na2=2\n[COMMON]\nc1=x\n[END]\n");
  cRecordingParser q(f, m_Path);
  ASSERT_TRUE(q.GotoSection(QStringLiteral("A"), true));
  EXPECT_TRUE(q.ParseEntries());
  EXPECT_EQ(q.entries, (std::vector<tEntry>{{"A1", "1", ""}, {"C1", "x", ""}, {"A2", "2", ""}}));
}

TEST_F(CfgFixture, CallOfAMissingLabelKeepsWhatWasRead)
{
  FILE* f = Open("[A]\na1=1\n@Missing\na2=2\n");
  cRecordingParser p(f, QStringLiteral("calls.cfg"));
  ASSERT_TRUE(p.GotoSection(QStringLiteral("A"), true));
  EXPECT_TRUE(p.ParseEntries());
  EXPECT_EQ(p.entries, (std::vector<tEntry>{{"A1", "1", ""}}));
  EXPECT_EQ(Messages(), std::vector<std::string>{"File: calls.cfg\nUnknown label: Missing"});
  EXPECT_EQ(p.State(), 0);

  m_Console.ClearOutput();
  EXPECT_FALSE(p.GotoSection(QStringLiteral("nowhere"), false));
  EXPECT_TRUE(Messages().empty());
}

QByteArray Chain(int sections, bool lastCallsOnwards)
{
  QByteArray text;
  for (int i = 0; i < sections; ++i)
  {
    text += "[L" + QByteArray::number(i) + "]\n";
    text += "e" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
    if (i + 1 < sections || lastCallsOnwards)
      text += "@L" + QByteArray::number(i + 1) + "\n";
  }
  text += "[L" + QByteArray::number(sections) + "]\nbeyond=1\n";
  return text;
}

TEST_F(CfgFixture, NinetyEightNestedCallsWorkTheNextIsTooDeep)
{
  // L0 calls L1 ... L97 calls L98: 98 calls, all allowed.
  FILE* f = Open(Chain(99, false));
  cRecordingParser p(f, QStringLiteral("deep.cfg"));
  ASSERT_TRUE(p.GotoSection(QStringLiteral("L0"), true));
  EXPECT_TRUE(p.ParseEntries());
  ASSERT_EQ(p.entries.size(), 99u);
  EXPECT_EQ(p.entries.back(), (tEntry{"E98", "98", ""}));
  EXPECT_TRUE(Messages().empty()) << m_Console.Err();

  // L98 calls L99 as well: that call is made at depth 98.
  f = Open(Chain(99, true));
  cRecordingParser q(f, QStringLiteral("deep.cfg"));
  ASSERT_TRUE(q.GotoSection(QStringLiteral("L0"), true));
  EXPECT_FALSE(q.ParseEntries());
  EXPECT_EQ(q.entries.size(), 99u);
  const std::vector<std::string> shown = Messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("): Nesting level too deep!"), std::string::npos) << shown[0];
}

TEST_F(CfgFixture, SectionCallingItselfEndsTooDeep)
{
  FILE* f = Open("[Loop]\nx=1\n@LOOP\n");
  cRecordingParser p(f, QStringLiteral("loop.cfg"));
  ASSERT_TRUE(p.GotoSection(QStringLiteral("loop"), true));
  EXPECT_FALSE(p.ParseEntries());
  EXPECT_EQ(p.entries.size(), 99u);
  // Line numbers count from the start of the file after a jump: the call is
  // the third line.
  EXPECT_EQ(Messages(), std::vector<std::string>{"loop.cfg(3): Nesting level too deep!"});
}

TEST_F(CfgFixture, HeaderEndsTheSectionAndLinesCountPerDepth)
{
  FILE* f = Open("; header comment\n[A]\na=1\n[B]\nb=2\n");
  cRecordingParser p(f, m_Path);
  ASSERT_TRUE(p.GotoSection(QStringLiteral("a"), true));
  EXPECT_EQ(p.LineNumber(), 2u);
  EXPECT_TRUE(p.ParseEntries());
  EXPECT_EQ(p.entries, (std::vector<tEntry>{{"A", "1", ""}}));

  // An error after returning from a call is reported with the caller's line.
  m_Console.ClearOutput();
  f = Open("[A]\n\n@C\nbad=\"x\n[C]\nc=1\n[D]\n", QStringLiteral("lines.cfg"));
  cRecordingParser q(f, QStringLiteral("lines.cfg"));
  ASSERT_TRUE(q.GotoSection(QStringLiteral("A"), true));
  EXPECT_FALSE(q.ParseEntries());
  EXPECT_EQ(Messages(), std::vector<std::string>{"lines.cfg(4): Missing closing '\"'"});
}

TEST_F(CfgFixture, ReadLineWithAndWithoutExpansion)
{
  FILE* f = Open("[A]\n  x = 1  \n; c\n@B\n[B]\ny=2\n");
  cCfgParser p(f, m_Path);
  QStringList raw;
  for (QString l = p.ReadLine(false); !l.isNull(); l = p.ReadLine(false))
    raw << l;
  EXPECT_EQ(raw, (QStringList{"[A]", "x = 1", "@B", "[B]", "y=2"}));

  ASSERT_TRUE(p.GotoSection(QStringLiteral("A"), true));
  QStringList expanded;
  for (QString l = p.ReadLine(true); !l.isNull(); l = p.ReadLine(true))
    expanded << l;
  EXPECT_EQ(expanded, (QStringList{"x = 1", "y=2"}));
}

TEST_F(CfgFixture, SectionNamesAndEntryValues)
{
  FILE* f = Open("[First]\nLong=\"one\"\nShort=1\nlong=\"two\"\n[Second Part]\nLong=three\n[Odd]x]\n[NoClose\n");
  cCfgParser p(f, m_Path);
  EXPECT_EQ(p.GetSectionNames(), (QStringList{"First", "Second Part", "Odd]x", "NoClose"}));
  EXPECT_EQ(p.GetEntryValue(QStringLiteral("first"), QStringLiteral("LONG")), QStringLiteral("two"));
  EXPECT_EQ(p.GetEntryValue(QStringLiteral("SECOND PART"), QStringLiteral("LONG")), QStringLiteral("three"));
  EXPECT_EQ(p.GetEntryValue(QStringLiteral("First"), QStringLiteral("MISSING")), QString());
  EXPECT_EQ(p.GetEntryValue(QStringLiteral("Absent"), QStringLiteral("LONG")), QString());
  EXPECT_TRUE(Messages().empty()) << "GetEntryValue searches quietly";
}

// ---------------------------------------------------------------- writing

QByteArray WriteWith(const std::function<void(cCfgParser&, FILE*)>& write, const QString& path)
{
  FILE* f = std::fopen(path.toLocal8Bit().constData(), "wb");
  cCfgParser p;
  write(p, f);
  std::fclose(f);
  return TalvoTest::ReadFile(path);
}

TEST_F(CfgFixture, SectionsAreSeparatedByOneEmptyLine)
{
  const QString path = m_Dir + QStringLiteral("/sections.cfg");
  const QByteArray text = WriteWith(
    [](cCfgParser& p, FILE* f) {
      EXPECT_TRUE(p.WriteSection(f, QStringLiteral("Brd"), QString()));
      p.WriteEntryLine(QStringLiteral("Number=\"2\""));
      EXPECT_TRUE(p.WriteSection(f, QString(), QStringLiteral("ignored")));
      EXPECT_TRUE(p.WriteSection(f, QStringLiteral("Sch"), QStringLiteral("Editor")));
    },
    path);
  EXPECT_EQ(text, QByteArray("[Brd]\nNumber=\"2\"\n\n[Sch]\nType=\"Editor\"\n"));
}

TEST_F(CfgFixture, WrittenValuesReadBackUnchanged)
{
  const QStringList values = {
    QStringLiteral("plain"),
    QStringLiteral("with \"inner\" quotes"),
    QStringLiteral("ends in a quote\""),
    QStringLiteral("\"starts with a quote"),
    QStringLiteral("two \"\" in a row"),
    QStringLiteral("\"\""),
    QStringLiteral("C:\\Program Files\\Talvo\\"),
    QStringLiteral("back\\slash inside"),
    QStringLiteral(""),
    QStringLiteral("; not a comment = really"),
    QStringLiteral("\u00e4\u00f6\u00fc \u20ac"),
  };
  const QString path = m_Dir + QStringLiteral("/values.cfg");
  WriteWith(
    [&values](cCfgParser& p, FILE* f) {
      p.WriteSection(f, QStringLiteral("Values"), QString());
      for (int i = 0; i < values.size(); ++i)
        p.WriteEntryLine(QStringLiteral("Key%1=\"%2\"").arg(i).arg(values[i]));
    },
    path);
  FILE* f = std::fopen(path.toLocal8Bit().constData(), "rb");
  ASSERT_NE(f, nullptr);
  cRecordingParser p(f, path);
  ASSERT_TRUE(p.GotoSection(QStringLiteral("Values"), true));
  EXPECT_TRUE(p.ParseEntries()) << m_Console.Err();
  std::fclose(f);
  ASSERT_EQ(p.entries.size(), size_t(values.size()));
  for (int i = 0; i < values.size(); ++i)
  {
    EXPECT_EQ(p.entries[i].key, QStringLiteral("KEY%1").arg(i));
    EXPECT_EQ(p.entries[i].value, values[i]) << values[i].toStdString();
  }
}

TEST_F(CfgFixture, EntryLineEscaping)
{
  struct tCase
  {
    const char* line;
    const char* written;
  };
  const tCase cases[] = {
    {"Name=\"say \"hi\"\"", "Name=\"say \\\"hi\\\"\"\n"},
    {"Name =  \"x\"", "Name =\"x\"\n"},
    {"Dir=\"C:\\tmp\\\"", "Dir=\"C:\\tmp\\\"\n"},
    {"Text=\"two\nlines\"", "Text=\"two lines\"\n"},
  };
  for (const tCase& c : cases)
  {
    const QString path = m_Dir + QStringLiteral("/line.cfg");
    const QByteArray text = WriteWith(
      [&c](cCfgParser& p, FILE* f) {
        p.WriteSection(f, QString(), QString());
        p.WriteEntryLine(QString::fromUtf8(c.line));
      },
      path);
    EXPECT_EQ(text, QByteArray(c.written)) << c.line;
  }
}

TEST_F(CfgFixture, LanguageEntriesKeepTheTextWhole)
{
  const QString path = m_Dir + QStringLiteral("/lang.cfg");
  const QString text = QStringLiteral("<language en>Board</language><language de>Platine \"neu\"</language>");

  const QByteArray unsplit = WriteWith(
    [&text](cCfgParser& p, FILE* f) {
      p.WriteSection(f, QString(), QString());
      p.WriteLanguageEntries(QStringLiteral("Title"), QStringLiteral("Plain"));
      p.WriteLanguageEntries(QStringLiteral("Long"), text);
    },
    path);
  EXPECT_EQ(unsplit, "Title=\"Plain\"\nLong=\"<language en>Board</language><language de>Platine \\\"neu\\\"</language>\"\n")
    << "a text with language tags is kept whole";
}

// ---------------------------------------------------------------- free helpers

TEST(CfgHelpers, ParseYesNo)
{
  const std::pair<const char*, int> cases[] = {{"0", 0},  {"no", 0},  {"Off", 0}, {"1", 1},  {"YES", 1},
                                                {"on", 1}, {"2", -1}, {"", -1},   {"yes ", -1}, {"n", -1}};
  for (const auto& c : cases)
    EXPECT_EQ(ParseYesNo(QString::fromLatin1(c.first)), c.second) << c.first;
}

TEST(CfgHelpers, ParseIndexedKey)
{
  struct tCase
  {
    const char* key;
    const char* name;
    int maximum;
    int expected;
  };
  const tCase cases[] = {
    {"Layer.2", "Layer", 2, 2},  {"Layer.3", "Layer", 2, -1}, {"Layer.0", "Layer", 2, -1},
    {"Layer", "Layer", 2, -1},   {"Layer2", "Layer", 2, -1},  {"layer.1", "Layer", 2, -1},
    {"Layer.", "Layer", 2, -1},  {".1", "", 2, -1},           {"Layer.1x", "Layer", 2, -1},
    {"Layer.-1", "Layer", 2, -1}, {"Layer.16", "Layer", 16, 16}, {"Pen.1", "Layer", 2, -1},
  };
  for (const tCase& c : cases)
    EXPECT_EQ(ParseIndexedKey(QString::fromLatin1(c.key), QString::fromLatin1(c.name), c.maximum), c.expected)
      << c.key;
}

TEST(CfgHelpers, ParseIntList)
{
  int values[4] = {9, 9, 9, 9};
  EXPECT_TRUE(ParseIntList(QStringLiteral("  1   -2 x 4 5 6"), values, 4));
  EXPECT_EQ(std::vector<int>(values, values + 4), (std::vector<int>{1, -2, 0, 4}));
  int few[3] = {7, 7, 7};
  EXPECT_TRUE(ParseIntList(QStringLiteral("3"), few, 3));
  EXPECT_EQ(std::vector<int>(few, few + 3), (std::vector<int>{3, 7, 7}));
}
}  // namespace
