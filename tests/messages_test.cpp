// Messages in the console run mode (core application object, no widgets):
// the dialogue on the standard streams, -N, the confirm mode, script
// prefixes, FatalError, the status facade and the version texts.
#include "messagerecorder.h"
#include "messages.h"
#include "restore.h"
#include "restoresettings.h"
#include "scriptchain.h"
#include "status.h"
#include "talvoopt.h"
#include "talvorc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <vector>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
// Drives the console dialogue with a given input and collects what it
// writes; prompts, confirm mode and the running script start off and are put
// back at the end.
class ConsoleFixture : public ::testing::Test
{
 protected:
  void Input(const std::string& text) { m_Console.Replies(text); }
  std::string Err() const { return m_Console.Err(); }
  void ClearOutput() { m_Console.err.str(std::string()); }

  TalvoTest::tRestoreThroughSetter<bool> m_Prompts{NoCommandLinePrompts, SetNoCommandLinePrompts};
  TalvoTest::tRestoreThroughSetter<int> m_Confirm{GetConfirmMode, SetConfirmMode};
  TalvoTest::tRestoreThroughSetter<tRunningScript*> m_Script{GetRunningScriptChain, SetRunningScriptChain};
  TalvoTest::tConsoleDialogue m_Console{std::string()};

  void SetUp() override
  {
    SetNoCommandLinePrompts(false);
    SetConfirmMode(0);
    SetRunningScriptChain(nullptr);
  }
};

int CountOf(const std::string& haystack, const std::string& needle)
{
  int n = 0;
  for (size_t pos = haystack.find(needle); pos != std::string::npos; pos = haystack.find(needle, pos + 1))
    ++n;
  return n;
}

struct tConsoleCase
{
  const char* name;
  int flags;
  const char* input;
  int expected;
  const char* prompt;  // the prompt the dialogue shows
  int prompts;         // how often it is shown
};

const tConsoleCase kConsoleCases[] = {
  {"empty reply takes default No", MSG_YES | MSG_NO | MSG_DEFAULT_SECOND, "\n", MSG_NO, "[Yes No](n): ", 1},
  {"empty reply takes default Yes", MSG_YES | MSG_NO, "\n", MSG_YES, "[Yes No](y): ", 1},
  {"word reply decides by its first letter", MSG_YES | MSG_NO | MSG_DEFAULT_SECOND, "yes\n", MSG_YES, "[Yes No](n): ", 1},
  {"upper case reply", MSG_YES | MSG_NO, "N\n", MSG_NO, "[Yes No](y): ", 1},
  {"letter not offered still counts", MSG_YES | MSG_NO, "a\n", MSG_ABORT, "[Yes No](y): ", 1},
  {"unknown letters repeat the prompt", MSG_OK | MSG_CANCEL, "x\nq\nc\n", MSG_CANCEL, "[Ok Cancel](o): ", 3},
  {"end of input 42 times gives Cancel", MSG_YES | MSG_NO, "", MSG_CANCEL, "[Yes No](y): ", 42},
  {"a reply reads at most 9 characters", MSG_YES | MSG_NO, "zzzzzzzzzy\n", MSG_YES, "[Yes No](y): ", 2},
  {"console list omits Yes to All, keeps order", MSG_IGNORE | MSG_RETRY | MSG_ABORT | MSG_CANCEL | MSG_NO |
                                                   MSG_YES_TO_ALL | MSG_YES | MSG_OK,
   "r\n", MSG_RETRY, "[Ok Yes No Cancel Abort Retry Ignore](o): ", 1},
  {"default second is the second listed", MSG_OK | MSG_CANCEL | MSG_DEFAULT_SECOND, "\n", MSG_CANCEL,
   "[Ok Cancel](c): ", 1},
  {"default second with one button keeps it", MSG_RETRY | MSG_DEFAULT_SECOND, "\n", MSG_RETRY, "[Retry](r): ", 1},
  {"no buttons offers Ok", MSG_INFO, "\n", MSG_OK, "[Ok](o): ", 1},
  {"carriage return line counts as empty", MSG_YES | MSG_NO | MSG_DEFAULT_SECOND, "\r\n", MSG_NO, "[Yes No](n): ", 1},
};

TEST_F(ConsoleFixture, DialogueOnStandardStreams)
{
  for (const tConsoleCase& c : kConsoleCases)
  {
    SCOPED_TRACE(c.name);
    ClearOutput();
    Input(c.input);
    EXPECT_EQ(ShowMessage(c.flags, QStringLiteral("Question?")), c.expected);
    const std::string err = Err();
    EXPECT_EQ(err.rfind("\nQuestion?\n", 0), 0u) << err;
    EXPECT_EQ(CountOf(err, c.prompt), c.prompts) << err;
  }
}

TEST_F(ConsoleFixture, ManyWrongRepliesEndAsCancel)
{
  std::string input;
  for (int i = 0; i < 41; ++i)
    input += "x\n";
  Input(input + "y\n");
  EXPECT_EQ(ShowMessage(MSG_YES | MSG_NO, QStringLiteral("q")), MSG_YES);
  ClearOutput();
  input.clear();
  for (int i = 0; i < 42; ++i)
    input += "x\n";
  Input(input + "y\n");
  EXPECT_EQ(ShowMessage(MSG_YES | MSG_NO, QStringLiteral("q")), MSG_CANCEL);
  EXPECT_EQ(CountOf(Err(), "[Yes No](y): "), 42);
}

TEST_F(ConsoleFixture, StandardOutputIsFlushedBeforeTheQuestion)
{
  struct tFlushCounter : std::stringbuf
  {
    int syncs = 0;
    int sync() override
    {
      ++syncs;
      return 0;
    }
  } buffer;
  std::ostream out(&buffer);
  SetConsoleStreams(&m_Console.in, &m_Console.err, &out);
  Input("\n");
  ShowMessage(MSG_OK, QStringLiteral("x"));
  EXPECT_GE(buffer.syncs, 1);
}

TEST_F(ConsoleFixture, NoPromptsAnswersCancelSilently)
{
  SetNoCommandLinePrompts(true);
  for (int flags : {int(MSG_YES | MSG_NO), int(MSG_OK), int(MSG_ERROR | MSG_OK), int(MSG_YES | MSG_NO | MSG_DEFAULT_SECOND), 0})
  {
    Input("y\n");
    EXPECT_EQ(ShowMessage(flags, QStringLiteral("Question?")), MSG_CANCEL) << flags;
    EXPECT_EQ(m_Console.in.tellg(), 0) << "no input may be read";
  }
  EXPECT_EQ(ShowError(QStringLiteral("bad")), MSG_CANCEL);
  EXPECT_FALSE(ConfirmOkCancel(QStringLiteral("go?")));
  EXPECT_TRUE(Err().empty()) << Err();
  EXPECT_TRUE(m_Console.Out().empty());
}

TEST_F(ConsoleFixture, OptionNFromTheCommandLineSilencesQuestions)
{
  cArgsTalvo args(FormatVersionBanner(), QStringLiteral("talvo"), {QStringLiteral("talvo"), QStringLiteral("-N")},
                  QStringLiteral("[filename [layer...]]"), QStringLiteral("TALVO"));
  ASSERT_TRUE(args.Parse());
  ASSERT_TRUE(args.NoPrompts);
  {
    auto options = TalvoTest::RestoreOnExit(TalvoArgs, SetTalvoArgs);
    SetTalvoArgs(&args);
    Input("y\n");
    EXPECT_EQ(ShowMessage(MSG_YES | MSG_NO, QStringLiteral("Question?")), MSG_CANCEL);
  }
  EXPECT_TRUE(Err().empty()) << Err();
  Input("y\n");
  EXPECT_EQ(ShowMessage(MSG_YES | MSG_NO, QStringLiteral("Question?")), MSG_YES);
}

struct tConfirmCase
{
  int flags;
  int whenNo;    // answer in mode "No"
  int whenYes;   // answer in every other mode but "Off"
};

const tConfirmCase kConfirmCases[] = {
  {MSG_YES | MSG_NO, MSG_NO, MSG_YES},
  {MSG_WARNING | MSG_YES | MSG_NO | MSG_DEFAULT_SECOND, MSG_NO, MSG_YES},
  {MSG_OK | MSG_CANCEL, MSG_OK, MSG_OK},
  {MSG_INFO, MSG_CANCEL, MSG_CANCEL},                       // no button offered
  {MSG_NO | MSG_CANCEL, MSG_NO, MSG_NO},
  {MSG_CANCEL | MSG_RETRY, MSG_CANCEL, MSG_CANCEL},
  {MSG_IGNORE | MSG_RETRY | MSG_ABORT, MSG_ABORT, MSG_ABORT},
  {MSG_YES_TO_ALL | MSG_NO, MSG_NO, MSG_YES_TO_ALL},
};

TEST_F(ConsoleFixture, ConfirmModeAnswersQuestionsWithoutAsking)
{
  Input("");
  for (int mode = 1; mode <= 11; ++mode)
  {
    SetConfirmMode(mode);
    for (const tConfirmCase& c : kConfirmCases)
      EXPECT_EQ(ShowMessage(c.flags, QStringLiteral("q")), mode == CONFIRM_NO ? c.whenNo : c.whenYes)
        << "mode " << ConfirmModeName(mode).toStdString() << " flags " << std::hex << c.flags;
  }
  EXPECT_TRUE(Err().empty()) << Err();
}

TEST_F(ConsoleFixture, ConfirmModeStillShowsErrors)
{
  for (int mode : {1, 2, 3, 11})
  {
    SetConfirmMode(mode);
    ClearOutput();
    Input("n\n");
    EXPECT_EQ(ShowMessage(MSG_ERROR | MSG_YES | MSG_NO, QStringLiteral("broken")), MSG_NO);
    EXPECT_NE(Err().find("broken"), std::string::npos);
  }
}

TEST(ConfirmModeNames, TableOfTwelveWords)
{
  const char* expected[] = {"Off", "No", "Yes", "Opt1", "Opt2", "Opt3", "Opt4", "Opt5", "Opt6", "Opt7", "Opt8", "Opt9"};
  for (int i = 0; i < 12; ++i)
    EXPECT_EQ(ConfirmModeName(i), QLatin1String(expected[i]));
  EXPECT_TRUE(ConfirmModeName(12).isEmpty());
  EXPECT_TRUE(ConfirmModeName(-1).isEmpty());
}

TEST_F(ConsoleFixture, ErrorsWhileAScriptRunsNameScriptAndLine)
{
  FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  tRunningScript outer;
  outer.fileName = QStringLiteral("outer.scr");
  outer.file = file;
  outer.line = 3;
  tRunningScript inner;
  inner.outer = &outer;
  inner.fileName = QStringLiteral("a.scr");
  inner.line = 12;

  struct tCase
  {
    tRunningScript* chain;
    int flags;
    const char* text;
    const char* shown;
  };
  tRunningScript alone;  // no file, no outer entry: not running
  alone.fileName = QStringLiteral("idle.scr");
  alone.line = 5;
  const tCase cases[] = {
    {&inner, MSG_ERROR | MSG_OK, "Unknown command", "\na.scr, Line 12:\n\nUnknown command\n"},
    {&outer, MSG_ERROR | MSG_OK, "Oops", "\nouter.scr, Line 3:\n\nOops\n"},
    {&inner, MSG_ERROR | MSG_OK, "<b>bold</b> failure", "\n<nobr>a.scr, Line 12:</nobr><br><br><b>bold</b> failure\n"},
    {&inner, MSG_WARNING | MSG_OK, "Only a warning", "\nOnly a warning\n"},
    {&alone, MSG_ERROR | MSG_OK, "Not running", "\nNot running\n"},
    {nullptr, MSG_ERROR | MSG_OK, "No script", "\nNo script\n"},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.text);
    SetRunningScriptChain(c.chain);
    ClearOutput();
    Input("\n");
    ShowMessage(c.flags, QString::fromLatin1(c.text));
    EXPECT_EQ(Err().rfind(c.shown, 0), 0u) << Err();
  }
  SetRunningScriptChain(&alone);
  EXPECT_FALSE(IsScriptRunning());
  EXPECT_EQ(GetRunningScriptName(), QStringLiteral("idle.scr"));
  SetRunningScriptChain(nullptr);
  EXPECT_FALSE(IsScriptRunning());
  EXPECT_TRUE(GetRunningScriptName().isEmpty());
  EXPECT_EQ(GetRunningScriptLine(), 0u);
  std::fclose(file);
}

TEST_F(ConsoleFixture, ShortFormsUseTheirFlagWords)
{
  Input("\n");
  EXPECT_EQ(ShowError(QStringLiteral("e")), MSG_OK);
  EXPECT_NE(Err().find("[Ok](o): "), std::string::npos);

  ClearOutput();
  Input("c\n");
  EXPECT_FALSE(ConfirmOkCancel(QStringLiteral("sure?")));
  EXPECT_NE(Err().find("[Ok Cancel](o): "), std::string::npos);
  Input("\n");
  EXPECT_TRUE(ConfirmOkCancel(QStringLiteral("sure?")));
  Input("a\n");
  EXPECT_TRUE(ConfirmOkCancel(QStringLiteral("sure?"))) << "anything but Cancel confirms";

  ClearOutput();
  Input("\n");
  ShowErrorWithHint(QStringLiteral("saving the board"));
  EXPECT_NE(Err().find(std::string("Error while saving the board. Please contact TALVO support at ") +
                       TalvoSupportEmail),
            std::string::npos)
    << Err();

  ClearOutput();
  Input("\n");
  OutOfMemory();
  EXPECT_NE(Err().find("\nOut of memory!\n"), std::string::npos);
}

TEST_F(ConsoleFixture, BeepFollowsTheSetting)
{
  TalvoTest::tRestoreSettingsOnExit keep({QStringLiteral("Option.Beep")}, QString());
  BeepIfEnabled();
  EXPECT_EQ(Err(), "\a");
  EXPECT_EQ(cTalvoRc::Instance().GetString(QStringLiteral("Option.Beep")), QStringLiteral("1"))
    << "the default is stored";
  ClearOutput();
  cTalvoRc::Instance().SetString(QStringLiteral("Option.Beep"), QStringLiteral("0"));
  BeepIfEnabled();
  EXPECT_EQ(Err(), "");
}

// ---------------------------------------------------------------- FatalError

TEST(FatalErrorDeathTest, ShowsAndExitsWithOne)
{
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(
    {
      static std::istringstream in("\n");
      SetConsoleStreams(&in, nullptr);
      FatalError(QStringLiteral("disk on fire"));
    },
    ::testing::ExitedWithCode(1), "\nABORT: disk on fire\n");
}

TEST(FatalErrorDeathTest, ExitsWithOneAlsoWithoutPrompts)
{
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(
    {
      SetNoCommandLinePrompts(true);
      FatalError(QStringLiteral("quiet"));
    },
    ::testing::ExitedWithCode(1), "^$");
}

// ---------------------------------------------------------------- status facade

TEST(StatusFacade, ForwardsToTheStatusLine)
{
  TalvoTest::tConsoleStatus console;
  auto script = TalvoTest::RestoreOnExit(GetRunningScriptChain, SetRunningScriptChain);
  std::vector<std::string> calls;
  {
    TalvoTest::tWindowRecorder rec;
    EXPECT_TRUE(ShowStatus(QStringLiteral("Loading")));
    EXPECT_TRUE(ShowStatusNow(QStringLiteral("Now")));
    rec.goOn = false;
    EXPECT_FALSE(ClearStatus()) << "the window's answer whether to go on";
    ClearStatusAndProgress();
    SetStatusPrefix(QStringLiteral("CAM"));
    ShowProgressValue(10, 3);

    FILE* f = std::tmpfile();
    tRunningScript running;
    running.file = f;
    running.fileName = QStringLiteral("s.scr");
    SetRunningScriptChain(&running);
    ShowStatusNow(QStringLiteral("InScript"));
    SetRunningScriptChain(nullptr);
    std::fclose(f);
    calls = rec.statusLine;
  }

  const std::vector<std::string> expected = {
    "text:Loading", "progress:0/0", "text:Now",      "text:<null>",   "progress:0/0",
    "text:",        "prefix:CAM: ", "progress:10/3", "text:InScript",
  };
  EXPECT_EQ(calls, expected);
  EXPECT_TRUE(ConsoleStatusText().isEmpty()) << "texts for the window stay off the console";
  EXPECT_TRUE(ClearStatus()) << "without a status line work goes on";
}

TEST(StatusFacade, PostWindowEventNeedsACurrentWindow)
{
  PostWindowEvent(7);  // no status sink: nothing happens
  std::vector<int> posted;
  {
    TalvoTest::tWindowRecorder win;
    PostWindowEvent(7);
    win.current = false;
    PostWindowEvent(8);
    posted = win.posted;
  }
  EXPECT_EQ(posted, std::vector<int>{7});
}

// ---------------------------------------------------------------- versions

TEST(Versions, FormatAndParse)
{
  EXPECT_EQ(GetVersionString(), QStringLiteral("9.5.1"));
  EXPECT_EQ(FormatVersion(10, 0, 255), QStringLiteral("10.0.255"));
  EXPECT_EQ(FormatVersionNumber(0x090501), QStringLiteral("9.5.1"));
  EXPECT_EQ(FormatVersionNumber(0x7F0A0B0C), QStringLiteral("10.11.12")) << "only the three low bytes";

  struct tCase
  {
    const char* text;
    tVersionTriple expected;
  };
  const tCase cases[] = {
    {"9.5", {9, 5, 0}},       {"9.5.1", {9, 5, 1}},       {"10.20.30", {10, 20, 30}},
    {"300.1.2", {44, 1, 2}},  // kept in 8 bits
    {"9.5.", {0, 0, 0}},      {"9", {0, 0, 0}},           {"9.5.1.2", {0, 0, 0}},
    {" 9.5", {0, 0, 0}},      {"v9.5.1", {0, 0, 0}},      {"9.x", {0, 0, 0}},
  };
  for (const tCase& c : cases)
  {
    const tVersionTriple v = ParseVersion(QString::fromLatin1(c.text));
    EXPECT_TRUE(v == c.expected) << c.text << " -> " << int(v.major) << "." << int(v.minor) << "." << int(v.patch);
  }
}

TEST(Versions, RoundUpAtHalf)
{
  const int cases[][3] = {{3, 49, 3}, {3, 50, 4}, {3, 99, 4}, {0, 0, 0}, {254, 50, 255}, {255, 50, 255}};
  for (const auto& c : cases)
    EXPECT_EQ(RoundUpAtHalf(uint8_t(c[0]), uint8_t(c[1])), c[2]) << c[0] << "," << c[1];
}

TEST(Versions, BuildDateAndBanner)
{
  const QDateTime built = GetBuildDateTime();
  ASSERT_TRUE(built.isValid());
  EXPECT_EQ(built, GetBuildDateTime());
  EXPECT_EQ(QString::number(built.date().year()), GetBuildYear());
  EXPECT_EQ(GetBuildYear().size(), 4);
  EXPECT_TRUE(FormatVersionBanner().contains(QStringLiteral("Version 9.5.1")));
  EXPECT_TRUE(FormatVersionBanner().contains(GetBuildYear()));
  EXPECT_FALSE(FormatVersionBanner().contains(QLatin1Char('\n')));
}

TEST(Versions, OsNames)
{
  struct tCase
  {
    int version;
    const char* name;
  };
  const tCase cases[] = {
    {0x01, "Windows_3.1"}, {0x10, "Windows_NT"},   {0x40, "Windows_Server_2003"}, {0xB0, "Windows_8.1"},
    {0xC0, "Windows_10"},  {0xD0, "Windows_00d0"}, {0x1234, "Windows_1234"},      {0, "Windows_0000"},
  };
  for (const tCase& c : cases)
    EXPECT_EQ(GetOsNameForWindowsVersion(c.version), QLatin1String(c.name)) << c.version;
  EXPECT_FALSE(GetOsName().isEmpty());
  EXPECT_FALSE(GetOsName().contains(QLatin1Char(' ')));
}
}  // namespace

// ---- the file-name question ----

TEST_F(ConsoleFixture, FileNameQuestionReadsOneLineAndCompletesTheSuffix)
{
  const int ask = FILE_SHOW_DIALOG | FILE_SAVE_DIALOG | FILE_FORCE_SUFFIX;
  const struct
  {
    const char* input;
    int flags;
    const char* proposed;
    const char* answer;
  } cases[] = {
      {"other\n", ask, "/d/x.brd", "/d/other.brd"},   // relative: in the folder, with the suffix
      {"/e/y.BRD\n", ask, "/d/x.brd", "/e/y.BRD"},    // the suffix in any case
      {"\n", ask, "/d/x.brd", "/d/x.brd"},            // empty reply: the proposed name
      {"", ask, "/d/x.brd", ""},                      // end of input: cancelled
      {"y.txt\nc\n", ask, "/d/x.brd", ""},            // another extension, then Cancel
      {"y.txt\no\nz\n", ask, "/d/x.brd", "/d/z.brd"}, // another extension, Ok, another name
      {"", FILE_FORCE_SUFFIX, "name", "name.brd"},    // no dialog: the proposed name, completed
      {"", FILE_FORCE_SUFFIX, "", ""},
  };
  for (const auto& c : cases)
  {
    Input(c.input);
    EXPECT_EQ(AskFileName(QStringLiteral("Save as"), QStringLiteral("/d"), QString::fromLatin1(c.proposed),
                          QStringLiteral(".brd"), c.flags)
                .toStdString(),
              c.answer)
      << c.input;
  }
  Input("y.txt\nc\n");
  ClearOutput();
  AskFileName(QStringLiteral("Save as"), QStringLiteral("/d"), QStringLiteral("/d/x.brd"), QStringLiteral(".brd"), ask);
  EXPECT_NE(Err().find("Save as [/d/x.brd]: "), std::string::npos) << Err();
  EXPECT_NE(Err().find("Extension '.txt' is invalid. Please use: .brd"), std::string::npos) << Err();

  SetNoCommandLinePrompts(true);
  Input("other\n");
  EXPECT_EQ(AskFileName(QStringLiteral("Save as"), QStringLiteral("/d"), QStringLiteral("/d/x.brd"),
                        QStringLiteral(".brd"), ask),
            QString());
}
