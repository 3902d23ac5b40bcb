// The command driver's queue and executor thread: queued and immediate lines,
// scripts, abandoning a script after a failure, step mode, and the driver's
// life.
#include "CMDDrive/CmdDrive.h"
#include "CMDDrive/EngineServices.h"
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

// Lines that the fake "tune" handler ran, in order.
std::mutex g_ranMutex;
std::vector<std::wstring> g_ran;

bool TuneHandler(CCmdDrive& drive, const std::wstring&)
{
    const std::wstring word = drive.ReadCommandWord();
    {
        std::lock_guard<std::mutex> lock(g_ranMutex);
        g_ran.push_back(word);
    }
    return word != L"bad";
}

std::atomic<bool> g_release{false};
std::atomic<bool> g_pauseSeen{false};

// "tune hold" waits until "route pause" has run; every other line passes.
bool HoldingTuneHandler(CCmdDrive& drive, const std::wstring&)
{
    if (drive.ReadCommandWord() == L"hold") {
        for (int i = 0; i < 300 && !g_release; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool RouteHandler(CCmdDrive& drive, const std::wstring& line)
{
    if (line == L"route pause") {
        g_pauseSeen = true;
        g_release = true;
    }
    drive.ReadCommandWord();
    return true;
}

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
        {
            std::lock_guard<std::mutex> lock(g_ranMutex);
            g_ran.clear();
        }
        CCmdDrive::RegisterMainHandler(69, TuneHandler);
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
        CCmdDrive::RegisterMainHandler(69, nullptr);
        CCmdDrive::RegisterMainHandler(15, nullptr);
        GetEngineServices() = CEngineServices();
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

    static std::vector<std::wstring> Ran()
    {
        std::lock_guard<std::mutex> lock(g_ranMutex);
        return g_ran;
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
    drive->PostCommand(L"tune a", kCommandLocal);
    EXPECT_FALSE(drive->IsIdle());
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(std::vector<std::wstring>{L"a"}, Ran());
    EXPECT_EQ(1u, CountMessages(L"<CMD>  tune a"));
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
        drive->PostCommand(c.line, kCommandLocal);
        EXPECT_EQ(c.immediate ? before : before + 1, drive->QueueSize());
        EXPECT_EQ(c.immediate ? 1u : 0u, CountMessages(std::wstring(L"<CMD>  ") + c.line));
    }
    g_bExecutorGate = true;
    ASSERT_TRUE(WaitIdle());
}

TEST_F(DriverTest, RoutePauseRunsWhileAnotherLineIsRunning)
{
    g_release = false;
    g_pauseSeen = false;
    CCmdDrive::RegisterMainHandler(69, HoldingTuneHandler);
    CCmdDrive::RegisterMainHandler(15, RouteHandler);
    drive->m_bDesignLoaded = true;
    drive->PostCommand(L"tune hold", kCommandLocal);
    ASSERT_TRUE(WaitFor([this] { return CountMessages(L"<CMD>  tune hold") == 1; }));
    drive->PostCommand(L"route pause", kCommandLocal);
    EXPECT_TRUE(g_pauseSeen);
    EXPECT_FALSE(drive->IsIdle());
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
    const std::wstring mid = L"<ERROR> Please correct the wrong cmd. The word \"bad\" is incorrect."
                             L" The following cmds will not be executed.";
    const std::wstring last = L"<ERROR> Please correct the wrong cmd. The word \"bad\" is incorrect.";
    const ScriptCase cases[] = {
        {"plain.scmd", "tune 1\r\n\r\n   \r\n# note\n tune #x\ntune 2", {L"1", L"#x", L"2"}, L""},
        {"mid.scmd", "tune 1\ntune bad\ntune 3\n", {L"1", L"bad"}, mid},
        {"last.did", "tune 1\ntune bad\n", {L"1", L"bad"}, last},
        {"goon.scmd.txt", "enable continue_with_error\ntune bad\ntune 3\n", {L"bad", L"3"}, mid},
        {"UPPER.SCMD", "frobnicate\ntune 2\n", {}, L""},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShutdownCommandDriver();
        drive = GetCommandDriver();
        drive->m_bDesignLoaded = true;
        {
            std::lock_guard<std::mutex> lock(g_ranMutex);
            g_ran.clear();
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            messages.clear();
        }
        const std::wstring path = WriteScript(c.name, c.script);
        drive->PostCommand(L"openfile " + path, kCommandLocal);
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(c.ran, Ran());
        EXPECT_EQ(1u, CountMessages(L"<INFO> Executing <" + path + L"> finished."));
        if (!c.failure.empty()) {
            EXPECT_EQ(1u, CountMessages(c.failure));
        }
        EXPECT_FALSE(drive->m_bScriptRunning);
        EXPECT_FALSE(drive->m_bHostDriven);
        EXPECT_FALSE(drive->m_bLastCommandFailed && !drive->m_bContinueWithError && drive->m_bScriptRunning);
        EXPECT_EQ(std::wstring(folder.begin(), folder.end()), drive->m_strScriptFolder);
    }
}

TEST_F(DriverTest, StepModeLetsOneScriptLineRunPerStep)
{
    ASSERT_TRUE(drive->ExecuteCommand(L"enable step_cmd", kCommandLocal));
    drive->m_bDesignLoaded = true;
    const std::wstring path = WriteScript("steps.scmd", "tune 1\ntune 2\ntune 3\ntune 4\n");
    drive->PostCommand(L"openfile " + path, kCommandLocal);
    // The openfile line itself is not part of the script and runs.
    ASSERT_TRUE(WaitFor([this] { return drive->m_bScriptRunning.load(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(Ran().empty());
    for (size_t step = 1; step <= 2; ++step) {
        drive->PostCommand(L"step_cmd", kCommandLocal);
        ASSERT_TRUE(WaitFor([step] { return Ran().size() == step; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(450));
        EXPECT_EQ(step, Ran().size());
    }
    // Abort drops the rest and closes the script once.
    drive->PostCommand(L"abort_cmd", kCommandLocal);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ((std::vector<std::wstring>{L"1", L"2"}), Ran());
    EXPECT_EQ(1u, CountMessages(L"<INFO> Executing <" + path + L"> finished."));
    EXPECT_FALSE(drive->m_bStepMode);
    EXPECT_FALSE(drive->m_bScriptRunning);
}

TEST_F(DriverTest, ControlLineInAScriptRunsWhileTheScriptIsQueued)
{
    ASSERT_TRUE(drive->ExecuteCommand(L"enable step_cmd", kCommandLocal));
    drive->m_bDesignLoaded = true;
    // The script's own "step_cmd" grants one step before any line has run.
    const std::wstring path = WriteScript("own.scmd", "tune 1\nstep_cmd\ntune 2\n");
    drive->PostCommand(L"openfile " + path, kCommandLocal);
    ASSERT_TRUE(WaitFor([] { return Ran().size() == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
    EXPECT_EQ(std::vector<std::wstring>{L"1"}, Ran());
    drive->PostCommand(L"step_cmd", kCommandLocal);
    ASSERT_TRUE(WaitFor([] { return Ran().size() == 2; }));
    drive->PostCommand(L"step_cmd", kCommandLocal);   // lets "finish_did" run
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
        drive->PostCommand(c.line, kCommandLocal);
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
    EXPECT_FALSE(drive->ExecuteCommand(L"openfile " + path, kCommandLocal));
    EXPECT_EQ(1u, CountMessages(L"<ERROR> Please close this design first!"));
    // Bare names are looked up in the folder of the last path that had one.
    drive->m_bDesignLoaded = false;
    EXPECT_FALSE(drive->ExecuteCommand(L"openfile board.dsn", kCommandLocal));
    EXPECT_EQ(1u, CountMessages(L"<ERROR> This cmd is not available yet [openfile dsn]"));
    EXPECT_EQ(0u, CountMessages(L"<INFO> open file failed!"));
}

TEST_F(DriverTest, ShutdownAndRecreateGiveAFreshWorkingDriver)
{
    drive->m_bDesignLoaded = true;
    g_bExecutorGate = false;
    drive->PostCommand(L"tune 1", kCommandLocal);
    ShutdownCommandDriver();
    g_bExecutorGate = true;
    EXPECT_EQ(nullptr, PeekCommandDriver());
    ShutdownCommandDriver();   // nothing to do
    drive = GetCommandDriver();
    EXPECT_TRUE(drive->IsIdle());
    EXPECT_FALSE(drive->m_bDesignLoaded);
    drive->m_bDesignLoaded = true;
    drive->PostCommand(L"tune 2", kCommandLocal);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(std::vector<std::wstring>{L"2"}, Ran());
}

std::atomic<int> g_broadcasts{0};
std::mutex g_sharedMutex;
std::vector<std::pair<char, std::wstring>> g_sharedInbox;

TEST_F(DriverTest, SharedMemoryLinkTakesLocalLinesAndDeliversPeerLines)
{
    CEngineServices& services = GetEngineServices();
    services.IsShareLinkOn = [] { return true; };
    services.BroadcastToShare = [](const std::wstring&) {
        ++g_broadcasts;
        return true;
    };
    services.DequeueShared = [](char& type, std::wstring& line) {
        std::lock_guard<std::mutex> lock(g_sharedMutex);
        if (g_sharedInbox.empty())
            return false;
        type = g_sharedInbox.front().first;
        line = g_sharedInbox.front().second;
        g_sharedInbox.erase(g_sharedInbox.begin());
        return true;
    };
    drive->m_bDesignLoaded = true;
    g_bExecutorGate = false;
    g_broadcasts = 0;
    // Local lines go to the ring of every sharing engine, not to the queue;
    // "share cmd off" and lines naming "openfile" stay here.
    drive->PostCommand(L"tune local", kCommandLocal);
    EXPECT_EQ(1, g_broadcasts.load());
    EXPECT_EQ(0u, drive->QueueSize());
    drive->PostCommand(L"share cmd off", kCommandLocal);
    drive->PostCommand(L"openfile /x/y.scmd", kCommandLocal);
    EXPECT_EQ(1, g_broadcasts.load());
    EXPECT_EQ(2u, drive->QueueSize());
    ShutdownCommandDriver();
    g_bExecutorGate = true;

    // Messages from the ring: 'M' runs at once, 'W' is queued, others are
    // ignored; none of them is broadcast again.
    drive = GetCommandDriver();
    drive->m_bDesignLoaded = true;
    {
        std::lock_guard<std::mutex> lock(g_sharedMutex);
        g_sharedInbox = {{'M', L"tune now"}, {'X', L"tune never"}, {'W', L"tune queued"}};
    }
    ASSERT_TRUE(WaitFor([] { return Ran().size() == 2; }, 8000));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ((std::vector<std::wstring>{L"now", L"queued"}), Ran());
    EXPECT_EQ(1, g_broadcasts.load());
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
