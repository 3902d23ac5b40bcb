// Status texts and progress without a window: the console line.
#include "messagerecorder.h"
#include "messages.h"
#include "status.h"

#include <gtest/gtest.h>

#include <QString>

#include <csignal>
#include <functional>
#include <sstream>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
std::string Pad75(const std::string& text) { return text + std::string(text.size() < 75 ? 75 - text.size() : 0, ' '); }

std::string Bar(int length) { return std::string(length, '=') + std::string(length < 30 ? 30 - length : 0, '-'); }

class ConsoleStatus : public ::testing::Test
{
 protected:
  TalvoTest::tConsoleStatus m_Status;
};
}  // namespace

TEST_F(ConsoleStatus, ProgressIsOneLineRedrawnOnlyWhenTheBarChanges)
{
  const struct
  {
    const char* name;
    std::function<void()> reports;
    std::string expected;
  } cases[] = {
      {"status then a quarter", [] { ShowStatus("Loading"); ShowProgressValue(4, 1); },
       "\r" + Pad75("Loading: " + Bar(7))},
      {"same bar twice writes once", [] { ShowStatus("Loading"); ShowProgressValue(4, 1); ShowProgressValue(40, 10); },
       "\r" + Pad75("Loading: " + Bar(7))},
      {"first empty report draws the empty bar", [] { ShowProgressValue(0, 0); }, "\r" + Pad75(": " + Bar(0))},
      {"full bar, then past the end", [] { ShowStatus("W"); ShowProgressValue(10, 10); ShowProgressValue(10, 20); },
       "\r" + Pad75("W: " + Bar(30)) + "\r" + Pad75("W: " + std::string(60, '='))},
      {"prefix is a line of its own", [] { SetStatusPrefix("Board"); }, "\r" + Pad75("Board") + "\n"},
      {"a status text alone writes nothing", [] { ShowStatus("quiet"); }, ""},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    ResetConsoleStatus();
    m_Status.Clear();
    c.reports();
    EXPECT_EQ(m_Status.Text(), c.expected);
  }
}

TEST_F(ConsoleStatus, NullTextsKeepTheConsoleTextUnlessForced)
{
  EXPECT_TRUE(SetStatusText("first", false));
  EXPECT_TRUE(ClearStatus());   // null text, not forced
  EXPECT_EQ(ConsoleStatusText(), "first");
  EXPECT_TRUE(SetStatusText(QString(), true));
  EXPECT_TRUE(ConsoleStatusText().isNull());
  ShowStatus("again");
  ClearStatusAndProgress();     // forced empty text and the empty bar
  EXPECT_EQ(ConsoleStatusText(), "");
  EXPECT_EQ(ConsoleBarLength(), 0);
}

TEST(ConsoleLine, FormatIsPaddedToSeventyFiveCharacters)
{
  EXPECT_EQ(FormatConsoleProgressLine("Loading", 7).toStdString(), Pad75("Loading: " + Bar(7)));
  const QString longText(100, QChar('x'));
  // Longer texts are not cut.
  EXPECT_EQ(FormatConsoleProgressLine(longText, 30), longText + ": " + QString(30, '='));
}

TEST(EventBlock, GuardsNestAndNeverGoBelowZero)
{
  ASSERT_EQ(EventProcessingBlockCount(), 0);
  {
    tEventProcessingBlock a;
    tEventProcessingBlock b;
    EXPECT_EQ(EventProcessingBlockCount(), 2);
  }
  EXPECT_EQ(EventProcessingBlockCount(), 0);
  LowerEventProcessingBlock();
  EXPECT_EQ(EventProcessingBlockCount(), 0);
}

// In the console a long loop asks ClearStatus() whether to go on; Ctrl+C
// makes the answer "stop" until the work ends.
TEST_F(ConsoleStatus, InterruptStopsTheRunningWorkUntilItEnds)
{
  ShowProgressValue(0, 0);
  ASSERT_TRUE(ClearStatus());
  std::raise(SIGINT);
  EXPECT_TRUE(ConsoleCancelRequested());
  EXPECT_FALSE(ClearStatus());
  EXPECT_FALSE(ShowStatus(QStringLiteral("still busy")));
  ShowProgressValue(0, 0);
  EXPECT_FALSE(ConsoleCancelRequested());
  EXPECT_TRUE(ClearStatus());
}

TEST(CurrentWindow, CancellingReachesOnlyACurrentWindow)
{
  CancelCurrentWindowCommand();  // no window at all: nothing happens
  TalvoTest::tWindowRecorder window;
  CancelCurrentWindowCommand();
  EXPECT_EQ(window.cancels, 1);
  window.current = false;
  CancelCurrentWindowCommand();
  EXPECT_EQ(window.cancels, 1);
}
