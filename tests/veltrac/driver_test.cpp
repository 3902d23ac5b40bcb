// The command driver's queue and executor thread: queued and immediate lines,
// scripts, abandoning a script after a failure, step mode, and the driver's
// life.
#include "CMDDrive/CmdDrive.h"
#include "CMDDrive/HostMessenger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

class DriverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ShutdownCommandDriver();
        g_bExecutorGate = true;
        g_bScriptPacing = false;
        g_bMessagesMuted = false;
        SetLogPath(L"");
        drive = GetCommandDriver();
        GetHostMessenger()->SetListener(&DriverTest::Listen, this);
        char pattern[] = "/tmp/vt_driver_XXXXXX";
        folder = mkdtemp(pattern);
        folder += "/";
    }

    void TearDown() override
    {
        GetHostMessenger()->SetListener(nullptr, nullptr);
        ShutdownCommandDriver();
        g_bExecutorGate = true;
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    static void Listen(const std::wstring& line, void* context)
    {
        auto* self = static_cast<DriverTest*>(context);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->messages.push_back(line);
    }

    std::vector<std::wstring> Messages()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return messages;
    }

    size_t CountMessages(const std::wstring& text)
    {
        const std::vector<std::wstring> all = Messages();
        return size_t(std::count(all.begin(), all.end(), text));
    }

    // The lines the executor ran, as echoed, in order; the lines that open a
    // script and the step-mode controls posted by the test are left out.
    std::vector<std::wstring> Ran()
    {
        const std::wstring echo = L"<CMD>  ";
        std::vector<std::wstring> ran;
        for (const std::wstring& message : Messages()) {
            if (message.compare(0, echo.size(), echo) != 0)
                continue;
            const std::wstring line = message.substr(echo.size());
            bool control = false;
            for (const wchar_t* prefix : {L"openfile", L"step_cmd", L"abort_cmd", L"enable step_cmd"})
                control = control || line.rfind(prefix, 0) == 0;
            if (!control)
                ran.push_back(line);
        }
        return ran;
    }

    void ClearMessages()
    {
        std::lock_guard<std::mutex> lock(mutex);
        messages.clear();
    }

    template <typename Pred>
    static bool WaitFor(Pred pred, int ms = 5000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    bool WaitIdle(int ms = 5000)
    {
        return WaitFor([this] { return drive->IsIdle(); }, ms);
    }

    std::wstring WriteScript(const std::string& name, const std::string& text)
    {
        const std::string path = folder + name;
        FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
        return std::wstring(path.begin(), path.end());
    }

    CCmdDrive* drive = nullptr;
    std::string folder;
    std::mutex mutex;
    std::vector<std::wstring> messages;
};

TEST_F(DriverTest, QueuedLineKeepsTheEngineBusyUntilItHasRun)
{
    drive->m_bDesignLoaded = true;
    drive->PostCommand(L"tune a");
    EXPECT_FALSE(drive->IsIdle());
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(std::vector<std::wstring>{L"tune a"}, Ran());
    EXPECT_EQ(1u, CountMessages(L"<ERROR> This cmd is not available yet [tune]"));
}

TEST_F(DriverTest, ControlLinesRunAtOnceOthersAreQueued)
{
    struct PostCase
    {
        const wchar_t* line;
        bool immediate;
    };
    const PostCase cases[] = {
        {L"step_cmd", true},
        {L"abort_cmd", true},
        {L"disable step_cmd", true},
        {L"step 3", true},
        {L"steps", false},
        {L"Step_cmd", false},
        {L"step_cmd ", false},
        {L"enable step_cmd", false},
    };
    // The executor takes nothing while the gate is closed, so a queued line
    // stays visible in the queue.
    g_bExecutorGate = false;
    drive->m_bDesignLoaded = true;
    for (const PostCase& c : cases) {
        SCOPED_TRACE(c.line);
        const size_t before = drive->QueueSize();
        drive->PostCommand(c.line);
        EXPECT_EQ(c.immediate ? before : before + 1, drive->QueueSize());
        EXPECT_EQ(c.immediate ? 1u : 0u, CountMessages(std::wstring(L"<CMD>  ") + c.line));
    }
    g_bExecutorGate = true;
    ASSERT_TRUE(WaitIdle());
}

TEST_F(DriverTest, ControlLineRunsAtOnceWithItsOwnReadingState)
{
    drive->m_bDesignLoaded = true;
    g_bExecutorGate = false;
    drive->PostCommand(L"tune queued");
    // The test thread has no reading state of its own: this is the
    // executor's line, half read.
    CCommandLineState& executorLine = drive->LineState();
    executorLine.m_strReceived = L"tune hold";
    executorLine.m_strCommand = L"hold";
    executorLine.m_strLastWord = L"tune";
    drive->PostCommand(L"route pause");
    EXPECT_EQ(1u, CountMessages(L"<CMD>  route pause"));
    EXPECT_EQ(1u, CountMessages(L"<ERROR> This cmd is not available yet [route]"));
    EXPECT_EQ(L"tune hold", executorLine.m_strReceived);
    EXPECT_EQ(L"hold", executorLine.m_strCommand);
    EXPECT_EQ(L"tune", executorLine.m_strLastWord);
    EXPECT_EQ(std::vector<std::wstring>{L"tune queued"}, drive->QueueSnapshot());
    g_bExecutorGate = true;
    ASSERT_TRUE(WaitIdle());
}

struct ScriptCase
{
    const char* name;
    std::string script;
    std::vector<std::wstring> ran;
    // The failure message, empty when none is expected.
    std::wstring failure;
};

TEST_F(DriverTest, ScriptsRunInOrderAndStopAtTheirFirstFailure)
{
    // "disable continue_with_error" works and ignores further words; "tune"
    // and "frobnicate" fail.
    const std::wstring mid = L"<ERROR> Please correct the wrong cmd. The word \"tune\" is incorrect."
                             L" The following cmds will not be executed.";
    const std::wstring last = L"<ERROR> Please correct the wrong cmd. The word \"tune\" is incorrect.";
    const ScriptCase cases[] = {
        {"plain.scmd",
         "disable continue_with_error 1\r\n\r\n   \r\n# note\n disable continue_with_error #x\n"
         "disable continue_with_error 2",
         {L"disable continue_with_error 1", L" disable continue_with_error #x",
          L"disable continue_with_error 2"},
         L""},
        {"mid.scmd", "disable continue_with_error 1\ntune bad\ndisable continue_with_error 3\n",
         {L"disable continue_with_error 1", L"tune bad"}, mid},
        {"last.did", "disable continue_with_error 1\ntune bad\n",
         {L"disable continue_with_error 1", L"tune bad"}, last},
        {"goon.scmd.txt", "enable continue_with_error\ntune bad\nenable continue_with_error 3\n",
         {L"enable continue_with_error", L"tune bad", L"enable continue_with_error 3"}, mid},
        {"UPPER.SCMD", "frobnicate\ntune 2\n", {L"frobnicate"},
         L"<ERROR> Please correct the wrong cmd. The word \"frobnicate\" is incorrect."
         L" The following cmds will not be executed."},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShutdownCommandDriver();
        drive = GetCommandDriver();
        drive->m_bDesignLoaded = true;
        ClearMessages();
        const std::wstring path = WriteScript(c.name, c.script);
        drive->PostCommand(L"openfile " + path);
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(c.ran, Ran());
        EXPECT_EQ(1u, CountMessages(L"<INFO> Executing <" + path + L"> finished."));
        if (!c.failure.empty()) {
            EXPECT_EQ(1u, CountMessages(c.failure));
        }
        EXPECT_FALSE(drive->m_bScriptRunning);
        EXPECT_FALSE(drive->m_bHostDriven);
        EXPECT_EQ(std::wstring(folder.begin(), folder.end()), drive->m_strScriptFolder);
    }
}

TEST_F(DriverTest, StepModeLetsOneScriptLineRunPerStep)
{
    ASSERT_TRUE(drive->ExecuteCommand(L"enable step_cmd"));
    drive->m_bDesignLoaded = true;
    const std::wstring path = WriteScript("steps.scmd", "disable continue_with_error 1\n"
                                                        "disable continue_with_error 2\n"
                                                        "disable continue_with_error 3\n"
                                                        "disable continue_with_error 4\n");
    drive->PostCommand(L"openfile " + path);
    // The openfile line itself is not part of the script and runs.
    ASSERT_TRUE(WaitFor([this] { return drive->m_bScriptRunning.load(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(Ran().empty());
    for (size_t step = 1; step <= 2; ++step) {
        drive->PostCommand(L"step_cmd");
        ASSERT_TRUE(WaitFor([this, step] { return Ran().size() == step; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(450));
        EXPECT_EQ(step, Ran().size());
    }
    // Abort drops the rest and closes the script once.
    drive->PostCommand(L"abort_cmd");
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ((std::vector<std::wstring>{L"disable continue_with_error 1",
                                         L"disable continue_with_error 2"}),
              Ran());
    EXPECT_EQ(1u, CountMessages(L"<INFO> Executing <" + path + L"> finished."));
    EXPECT_FALSE(drive->m_bStepMode);
    EXPECT_FALSE(drive->m_bScriptRunning);
}

TEST_F(DriverTest, ControlLineInAScriptRunsWhileTheScriptIsQueued)
{
    ASSERT_TRUE(drive->ExecuteCommand(L"enable step_cmd"));
    drive->m_bDesignLoaded = true;
    // The script's own "step_cmd" grants one step before any line has run.
    const std::wstring path = WriteScript("own.scmd", "disable continue_with_error 1\nstep_cmd\n"
                                                      "disable continue_with_error 2\n");
    drive->PostCommand(L"openfile " + path);
    ASSERT_TRUE(WaitFor([this] { return Ran().size() == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
    EXPECT_EQ(std::vector<std::wstring>{L"disable continue_with_error 1"}, Ran());
    drive->PostCommand(L"step_cmd");
    ASSERT_TRUE(WaitFor([this] { return Ran().size() == 2; }));
    drive->PostCommand(L"step_cmd");   // lets "finish_did" run
    ASSERT_TRUE(WaitIdle());
}

TEST_F(DriverTest, MissingScriptIsReportedAndTheQueueEmpties)
{
    struct MissingCase
    {
        std::wstring line;
        std::vector<std::wstring> tail;
    };
    const MissingCase cases[] = {
        {L"openfile /nonexistent/dir/run.scmd",
         {L"<INFO> Can't find /nonexistent/dir/run.scmd file", L"<INFO> open file failed!"}},
        {L"openfile /nonexistent/dir/x.rte", {}},
        {L"openfile " + std::wstring(folder.begin(), folder.end()), {}},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.line);
        {
            std::lock_guard<std::mutex> lock(mutex);
            messages.clear();
        }
        drive->PostCommand(c.line);
        EXPECT_FALSE(drive->IsIdle());
        ASSERT_TRUE(WaitIdle());
        std::vector<std::wstring> expected{L"<CMD>  " + c.line};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(expected, Messages());
    }
}

TEST_F(DriverTest, DesignFileBeforeAnotherDesignIsRefused)
{
    const std::wstring path = WriteScript("board.dsn", "(pcb x)\n");
    drive->m_bDesignLoaded = true;
    EXPECT_FALSE(drive->ExecuteCommand(L"openfile " + path));
    EXPECT_EQ(1u, CountMessages(L"<ERROR> Please close this design first!"));
    // Bare names are looked up in the folder of the last path that had one.
    drive->m_bDesignLoaded = false;
    EXPECT_FALSE(drive->ExecuteCommand(L"openfile board.dsn"));
    EXPECT_EQ(1u, CountMessages(L"<ERROR> This cmd is not available yet [openfile dsn]"));
    EXPECT_EQ(0u, CountMessages(L"<INFO> open file failed!"));
}

TEST_F(DriverTest, ShutdownAndRecreateGiveAFreshWorkingDriver)
{
    drive->m_bDesignLoaded = true;
    g_bExecutorGate = false;
    drive->PostCommand(L"tune 1");
    ShutdownCommandDriver();
    g_bExecutorGate = true;
    EXPECT_EQ(nullptr, PeekCommandDriver());
    ShutdownCommandDriver();   // nothing to do
    drive = GetCommandDriver();
    EXPECT_TRUE(drive->IsIdle());
    EXPECT_FALSE(drive->m_bDesignLoaded);
    drive->m_bDesignLoaded = true;
    ClearMessages();
    drive->PostCommand(L"tune 2");
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(std::vector<std::wstring>{L"tune 2"}, Ran());
}

TEST_F(DriverTest, QuestionsAreAskedOnlyWithoutHostOrScript)
{
    drive->m_bHostDriven = true;
    EXPECT_TRUE(drive->AskQuestion(L"Route anyway?", true));
    std::wstring question;
    EXPECT_FALSE(drive->GetPendingQuestion(question));

    drive->m_bHostDriven = false;
    std::thread frontEnd([this] {
        std::wstring asked;
        WaitFor([&] { return drive->GetPendingQuestion(asked); });
        EXPECT_EQ(L"Route anyway?", asked);
        drive->AnswerQuestion(false);
    });
    EXPECT_FALSE(drive->AskQuestion(L"Route anyway?", true));
    frontEnd.join();
}

} // namespace
