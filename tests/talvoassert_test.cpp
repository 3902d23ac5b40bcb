// The assertion reporter in the console run mode: what it shows, and that the
// program goes on.
#include "assertionreports.h"
#include "messagerecorder.h"
#include "messages.h"
#include "restore.h"
#include "talvoassert.h"

#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
// The console dialogue on texts, with prompts on; the prompt option of
// before comes back at the end.
class AssertFixture : public ::testing::Test
{
 protected:
  void SetUp() override { SetNoCommandLinePrompts(false); }
  TalvoTest::tRestoreThroughSetter<bool> m_Prompts{NoCommandLinePrompts, SetNoCommandLinePrompts};
  TalvoTest::tConsoleDialogue m_Console{std::string()};
  std::istringstream& m_In = m_Console.in;
  std::ostringstream& m_Err = m_Console.err;
  std::ostringstream& m_Out = m_Console.out;
};

const char* const kIntro =
  "TALVO has detected an unexpected condition. Please report this error and editing steps prior to this error to "
  "Quenmark. If possible, you should save your work to a backup file in case of any data corruption.\n"
  "Unexpected Condition details: File: ";

TEST_F(AssertFixture, ReportsNormalisedPathAndLine)
{
  struct tCase
  {
    const char* file;
    int line;
    const char* path;
  };
  const tCase cases[] = {
    {"..\\..\\src\\o_board.cpp", 60, "../../src/o_board.cpp"},
    {"src/UI/u_window.cpp", 7, "src/UI/u_window.cpp"},
    {"mixed\\dir/file.cpp", 123456, "mixed/dir/file.cpp"},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.file);
    m_Err.str("");
    m_In.clear();
    m_In.str("\n");
    EXPECT_TRUE(TalvoAssert(QStringLiteral("pBoard != nullptr"), QString::fromLatin1(c.file), c.line));
    EXPECT_EQ(TalvoTest::AssertionReports(m_Err.str()),
              QStringList{QStringLiteral("%1:%2").arg(QLatin1String(c.path)).arg(c.line)});
    const std::string expected =
      std::string("\n") + kIntro + c.path + ", Line " + std::to_string(c.line) + "\n[Ok](o): ";
    EXPECT_EQ(m_Err.str(), expected);
    EXPECT_EQ(m_Err.str().find("pBoard"), std::string::npos) << "the condition is not shown";
  }
}

TEST_F(AssertFixture, EveryFailingCheckShowsItsOwnMessageAndGoesOn)
{
  m_In.str("\n\n\n");
  int reached = 0;
  for (int i = 0; i < 3; ++i)
  {
    TalvoAssert(QStringLiteral("false"), QStringLiteral("a.cpp"), 10 + i);
    ++reached;
  }
  EXPECT_EQ(reached, 3);
  const QStringList hits = TalvoTest::AssertionReports(m_Err.str());
  ASSERT_EQ(hits.size(), 3);
  for (int i = 0; i < 3; ++i)
  {
    EXPECT_EQ(hits[i], QStringLiteral("a.cpp:%1").arg(10 + i));
    EXPECT_NE(m_Err.str().find("File: a.cpp, Line " + std::to_string(10 + i) + "\n"), std::string::npos);
  }
}

TEST_F(AssertFixture, WithoutPromptsNothingIsWritten)
{
  SetNoCommandLinePrompts(true);
  EXPECT_TRUE(TalvoAssert(QStringLiteral("x"), QStringLiteral("b\\c.cpp"), 5));
  EXPECT_TRUE(m_Err.str().empty());
  EXPECT_TRUE(m_Out.str().empty());
}

TEST_F(AssertFixture, MacroReportsOnlyFailedConditions)
{
  m_In.str("\n\n");
  int* missing = nullptr;
  int value = 1;
  EXPECT_TRUE(TALVO_ASSERT(&value != nullptr));
  EXPECT_TRUE(m_Err.str().empty());
  const int line = __LINE__ + 1;
  EXPECT_FALSE(TALVO_ASSERT(missing != nullptr));
  const QStringList hits = TalvoTest::AssertionReports(m_Err.str());
  ASSERT_EQ(hits.size(), 1);
  EXPECT_TRUE(hits[0].endsWith(QStringLiteral("talvoassert_test.cpp:%1").arg(line))) << hits[0].toStdString();
}
}  // namespace
