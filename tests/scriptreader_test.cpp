// The script file line reader: continued lines, editor sections, the final
// separator, reopening between statements and the running-script chain.

#include "scriptreader.h"

#include "messagerecorder.h"
#include "messages.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <vector>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
using TalvoTest::NewTempDir;
using TalvoTest::WriteFile;

QString WriteScript(const QByteArray& text)
{
  static int counter = 0;
  const QString path = NewTempDir() + QStringLiteral("/s%1.scr").arg(++counter);
  EXPECT_TRUE(WriteFile(path, text));
  return path;
}

// Every line a script delivers, the null text that ends it as "<end>".
QStringList ReadAll(tScriptFile& script, bool closeBetween = false)
{
  QStringList lines;
  for (int i = 0; i < 100; ++i)
  {
    const QString line = ReadScriptLine(script, 7);
    if (line.isNull())
    {
      lines << QStringLiteral("<end>");
      break;
    }
    lines << line;
    if (closeBetween)
      CloseScriptFile(script);
  }
  return lines;
}

struct tScriptCase
{
  const char* name;
  QByteArray text;
  int section;
  QStringList expected;
};

TEST(ScriptReader, DeliversLogicalLinesOfTheWantedSection)
{
  const QByteArray sections = "A\nBRD:\nB\nSCH:\nC\nLBR:\nD\n";
  const std::vector<tScriptCase> cases = {
      {"plain lines and final separator", "GRID MM;\r\nWIRE (0 0) (1 1);\n", 0,
       {"GRID MM;", "WIRE (0 0) (1 1);", ";", "<end>"}},
      {"no line feed at the end", "EDIT x", 0, {"EDIT x", ";", "<end>"}},
      {"continued lines", "WIRE \\\n  (0 0) \\   \n(1 1);\nNEXT\n", 0, {"WIRE   (0 0) (1 1);", "NEXT", ";", "<end>"}},
      {"backslash on the last line", "A\nB \\\n", 0, {"A", ";", "<end>"}},
      {"schematic section", sections, SCRIPT_SECTION_SCH, {"A", "C", "<end>"}},
      {"no wanted section ends at the first label", sections, 0, {"A", "<end>"}},
      {"board section", sections, SCRIPT_SECTION_BRD, {"A", "B", "<end>"}},
      {"section missing from the file", sections, SCRIPT_SECTION_DEV, {"A", ";", "<end>"}},
      {"labels in any case, with blanks", "X\n  sch:  \nY\n", SCRIPT_SECTION_SCH, {"X", "Y", ";", "<end>"}},
      {"a label followed by a command is no label", "BRD: GRID\nZ\n", 0, {"BRD: GRID", "Z", ";", "<end>"}},
      {"after the wanted label every section runs", "SCH:\nC\n", SCRIPT_SECTION_SCH, {"C", ";", "<end>"}},
      {"empty file", "", 0, {";", "<end>"}},
  };
  for (const tScriptCase& c : cases)
  {
    for (bool closeBetween : {false, true})
    {
      tScriptFile script(WriteScript(c.text), c.section);
      EXPECT_EQ(ReadAll(script, closeBetween), c.expected) << c.name << (closeBetween ? " (reopened)" : "");
      EXPECT_EQ(script.context, 7);
      EXPECT_EQ(script.file, nullptr) << c.name;
      // An ended script stays ended.
      EXPECT_TRUE(ReadScriptLine(script, 7).isNull());
    }
  }
}

TEST(ScriptReader, CountsPhysicalLinesForMessages)
{
  tScriptFile script(WriteScript("A \\\nB\nC\n"), 0);
  EXPECT_EQ(ReadScriptLine(script, 0), QStringLiteral("A B"));
  EXPECT_EQ(script.line, 2u);
  EXPECT_EQ(GetRunningScriptName(), script.fileName);
  EXPECT_EQ(GetRunningScriptLine(), 2u);
  EXPECT_EQ(ReadScriptLine(script, 0), QStringLiteral("C"));
  EXPECT_EQ(GetRunningScriptLine(), 3u);
}

TEST(ScriptReader, SectionLabels)
{
  const std::pair<QString, int> cases[] = {
      {QStringLiteral("BRD:"), 1}, {QStringLiteral("brd:"), 1}, {QStringLiteral(" Sch: "), 2},
      {QStringLiteral("LBR:"), 3}, {QStringLiteral("pac:"), 4}, {QStringLiteral("SYM:"), 5},
      {QStringLiteral("DEV:"), 6}, {QStringLiteral("BRD"), 0},  {QStringLiteral("BRD: x"), 0},
      {QStringLiteral(""), 0},     {QString(), 0},              {QStringLiteral(":"), 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ScriptSectionIndex(c.first), c.second) << c.first.toStdString();
}

TEST(ScriptReader, NestedScriptsFormTheRunningChain)
{
  const QString outerPath = WriteScript("SCRIPT inner\nLAST\n");
  const QString innerPath = WriteScript("INNER\n");
  tScriptFile outer(outerPath, 0);
  EXPECT_EQ(ReadScriptLine(outer, 0), QStringLiteral("SCRIPT inner"));
  EXPECT_TRUE(IsScriptRunning(outerPath));
  EXPECT_FALSE(IsScriptRunning(innerPath));
  {
    tScriptFile inner(innerPath, 0, &outer);
    EXPECT_EQ(ReadScriptLine(inner, 0), QStringLiteral("INNER"));
    EXPECT_EQ(GetRunningScriptChain(), &inner);
    // The outer script calling itself again would be found.
    EXPECT_TRUE(IsScriptRunning(outerPath));
    EXPECT_TRUE(IsScriptRunning(innerPath));
    EXPECT_FALSE(IsScriptRunning(outerPath + QStringLiteral("x")));
    EXPECT_EQ(ReadScriptLine(inner, 0), QStringLiteral(";"));
  }
  // The discarded inner record leaves the chain.
  EXPECT_EQ(GetRunningScriptChain(), &outer);
  EXPECT_EQ(ReadScriptLine(outer, 0), QStringLiteral("LAST"));
}

TEST(ScriptReader, ClosedScriptReopensWhereItStopped)
{
  const QString path = WriteScript("A\nB\n");
  tScriptFile script(path, 0);
  EXPECT_EQ(ReadScriptLine(script, 0), QStringLiteral("A"));
  CloseScriptFile(script);
  EXPECT_EQ(ReadScriptLine(script, 0), QStringLiteral("B"));
}

TEST(ScriptReader, MissingFileEndsTheScript)
{
  TalvoTest::tConsoleDialogue console;  // the message about the file
  tScriptFile missing(NewTempDir() + QStringLiteral("/none.scr"), 0);
  EXPECT_TRUE(ReadScriptLine(missing, 0).isNull());
  tScriptFile unnamed(QString(), 0);
  EXPECT_TRUE(ReadScriptLine(unnamed, 0).isNull());
}
}  // namespace
