// The executor of one command line and the main dispatcher: design check,
// echo, dispatch order, handler arguments, wrappers, and word reading.
#include "CMDDrive/CmdDrive.h"
#include "CMDDrive/EngineServices.h"
#include "CMDDrive/HostMessenger.h"
#include "cmdscript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

class DispatchTest : public ::testing::Test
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
        GetHostMessenger()->SetListener(&DispatchTest::Listen, this);
    }

    void TearDown() override
    {
        GetHostMessenger()->SetListener(nullptr, nullptr);
        ShutdownCommandDriver();
        GetEngineServices() = CEngineServices();
        for (int code : registeredMain)
            CCmdDrive::RegisterMainHandler(code, nullptr);
        for (int code : registeredSecond)
            CCmdDrive::RegisterSecondHandler(code, nullptr);
    }

    static void Listen(const std::wstring& line, void* context)
    {
        auto* self = static_cast<DispatchTest*>(context);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->messages.push_back(line);
    }

    std::vector<std::wstring> Take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::wstring> taken;
        taken.swap(messages);
        return taken;
    }

    void Main(int code, CCmdDrive::CommandHandler handler)
    {
        CCmdDrive::RegisterMainHandler(code, handler);
        registeredMain.push_back(code);
    }

    CCmdDrive* drive = nullptr;
    std::mutex mutex;
    std::vector<std::wstring> messages;
    std::vector<int> registeredMain;
    std::vector<int> registeredSecond;
};

// What the last fake handler saw.
std::wstring g_argument;
std::wstring g_firstRead;
int g_calls = 0;

bool RecordingHandler(CCmdDrive& drive, const std::wstring& argument)
{
    ++g_calls;
    g_argument = argument;
    g_firstRead = drive.ReadCommandWord();
    return g_firstRead != L"bad";
}

struct LineCase
{
    const wchar_t* line;
    bool designOpen;
    bool result;
    std::vector<std::wstring> messages;
};

TEST_F(DispatchTest, LinesAreCheckedEchoedAndAnswered)
{
    const LineCase cases[] = {
        {L"route", false, false, {L"<WARNING> Please open a DSN/SES file"}},
        {L"Enable step_cmd", false, false, {L"<WARNING> Please open a DSN/SES file"}},
        {L"create  network", false, false, {L"<WARNING> Please open a DSN/SES file"}},
        {L"frobnicate now", true, false,
         {L"<CMD>  frobnicate now", L"<ERROR> This cmd is not supported"}},
        {L"finish_did", false, true, {L"<INFO> Executing <> finished."}},
        {L"step_cmd", false, true, {L"<CMD>  step_cmd"}},
        {L"enable continue_with_error", false, true, {L"<CMD>  enable continue_with_error"}},
        {L"ENABLE Step_Cmd", true, true, {L"<CMD>  ENABLE Step_Cmd"}},
        {L"enable", true, false, {L"<CMD>  enable", L"<ERROR> This cmd is not supported [enable]"}},
        {L"route", true, false,
         {L"<CMD>  route", L"<ERROR> This cmd is not available yet [route]"}},
        {L"Resetnet a", true, false,
         {L"<CMD>  Resetnet a", L"<ERROR> This cmd is not available yet [resetnet]"}},
        {L"set resolution normal", false, false,
         {L"<CMD>  set resolution normal", L"<ERROR> This cmd is not available yet [set]"}},
        {L"cri_push", true, false,
         {L"<CMD>  cri_push", L"<ERROR> This cmd is not available yet [cri_push]"}},
        {L"openfile", false, false,
         {L"<CMD>  openfile", L"<ERROR> This cmd is not supported [openfile]"}},
        {L"openfile /nowhere/board.rte", false, false, {L"<CMD>  openfile /nowhere/board.rte"}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        drive->m_bDesignLoaded = c.designOpen;
        EXPECT_EQ(c.result, drive->ExecuteCommand(c.line, kCommandLocal));
        EXPECT_EQ(c.messages, Take());
    }
}

TEST_F(DispatchTest, DriverOptionsChangeTheirFlags)
{
    drive->m_bDesignLoaded = true;
    ASSERT_TRUE(drive->ExecuteCommand(L"enable step_cmd", kCommandLocal));
    EXPECT_TRUE(drive->m_bStepMode);
    ASSERT_TRUE(drive->ExecuteCommand(L"step_cmd", kCommandLocal));
    EXPECT_TRUE(drive->m_bStepGranted);
    ASSERT_TRUE(drive->ExecuteCommand(L"DISABLE step_cmd", kCommandLocal));
    EXPECT_FALSE(drive->m_bStepMode);
    ASSERT_TRUE(drive->ExecuteCommand(L"enable continue_with_error", kCommandLocal));
    EXPECT_TRUE(drive->m_bContinueWithError);
    ASSERT_TRUE(drive->ExecuteCommand(L"disable continue_with_error", kCommandLocal));
    EXPECT_FALSE(drive->m_bContinueWithError);
    ASSERT_TRUE(drive->ExecuteCommand(L"abort_cmd", kCommandLocal));
    EXPECT_TRUE(drive->m_bAbortRequested);
    // A step is granted only in step mode.
    drive->m_bStepGranted = false;
    ASSERT_TRUE(drive->ExecuteCommand(L"step_cmd", kCommandLocal));
    EXPECT_FALSE(drive->m_bStepGranted);
}

TEST_F(DispatchTest, HandlersGetTheLineOrTheWordTheirCommandNeeds)
{
    struct ArgCase
    {
        int code;
        const wchar_t* line;
        const wchar_t* argument;
        const wchar_t* firstRead;
    };
    const ArgCase cases[] = {
        {0, L"create network (n1)", L"create network (n1)", L"network"},
        {4, L"SELECT net \"A\"", L"SELECT net \"A\"", L"net"},
        {57, L"FIX net x", L"FIX", L"net"},
        {57, L"protect all", L"protect", L"all"},
        {52, L"Move_Boundary 1 2", L"Move_Boundary", L"1"},
        {69, L"tune net x", L"", L"net"},
    };
    drive->m_bDesignLoaded = true;
    for (const ArgCase& c : cases) {
        SCOPED_TRACE(c.line);
        Main(c.code, RecordingHandler);
        g_calls = 0;
        EXPECT_TRUE(drive->ExecuteCommand(c.line, kCommandLocal));
        EXPECT_EQ(1, g_calls);
        EXPECT_EQ(std::wstring(c.argument), g_argument);
        EXPECT_EQ(std::wstring(c.firstRead), g_firstRead);
    }
    // A handler's refusal is the line's failure, without a message of the
    // dispatcher's own.
    Take();
    EXPECT_FALSE(drive->ExecuteCommand(L"tune bad", kCommandLocal));
    EXPECT_EQ(std::vector<std::wstring>{L"<CMD>  tune bad"}, Take());
}

TEST_F(DispatchTest, SecondTableRunsWhatTheMainTableDeclines)
{
    CCmdDrive::RegisterSecondHandler(2, RecordingHandler);
    registeredSecond.push_back(2);
    drive->m_bDesignLoaded = true;
    g_calls = 0;
    EXPECT_TRUE(drive->ExecuteCommand(L"resetnet n1", kCommandLocal));
    EXPECT_EQ(1, g_calls);
    EXPECT_EQ(L"resetnet", g_argument);
    EXPECT_EQ(L"n1", g_firstRead);
}

TEST_F(DispatchTest, SetdrawIsRecordedOnSuccessAndExplainedOnFailure)
{
    Main(6, RecordingHandler);
    drive->m_bDesignLoaded = true;
    const size_t before = GetCommandHistory().size();
    EXPECT_TRUE(drive->ExecuteCommand(L"setdraw layer 1", kCommandLocal));
    const std::vector<std::wstring> history = GetCommandHistory();
    ASSERT_EQ(before + 1, history.size());
    EXPECT_EQ(L"setdraw layer 1", history.back());
    Take();
    EXPECT_FALSE(drive->ExecuteCommand(L"setdraw bad", kCommandLocal));
    EXPECT_EQ((std::vector<std::wstring>{L"<CMD>  setdraw bad",
                                         L"<ERROR> This cmd is not supported [setdraw]"}),
              Take());
    EXPECT_EQ(before + 1, GetCommandHistory().size());
}

int g_maxPins = 20, g_maxVias = 50, g_groupSwitch = 0;
bool g_busy = false, g_busyDuringHandler = false;

bool RouteChangingLimits(CCmdDrive& drive, const std::wstring&)
{
    g_maxPins = 999;
    g_maxVias = 999;
    g_groupSwitch = 7;
    return drive.ReadCommandWord() != L"bad";
}

bool BreakoutsWatchingBusy(CCmdDrive& drive, const std::wstring&)
{
    g_busyDuringHandler = g_busy;
    return drive.ReadCommandWord() != L"bad";
}

TEST_F(DispatchTest, RouteKeepsNetLimitsAndBreakoutsHoldTheDisplay)
{
    CEngineServices& services = GetEngineServices();
    services.GetMaxNetPins = [] { return g_maxPins; };
    services.GetMaxNetVias = [] { return g_maxVias; };
    services.SetMaxNetPins = [](int v) { g_maxPins = v; };
    services.SetMaxNetVias = [](int v) { g_maxVias = v; };
    services.GetGroupRoutingSwitch = [] { return g_groupSwitch; };
    services.SetGroupRoutingSwitch = [](int v) { g_groupSwitch = v; };
    services.SetDisplayBusy = [](bool busy) { g_busy = busy; };
    Main(15, RouteChangingLimits);
    Main(73, BreakoutsWatchingBusy);
    drive->m_bDesignLoaded = true;

    struct RouteCase
    {
        const wchar_t* line;
        bool result;
        int groupSwitchAfter;
    };
    const RouteCase cases[] = {
        {L"route net a", true, 7},   // a successful route keeps its switch
        {L"route bad", false, 0},    // a failed one gets the old switch back
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.line);
        g_maxPins = 20;
        g_maxVias = 50;
        g_groupSwitch = 0;
        EXPECT_EQ(c.result, drive->ExecuteCommand(c.line, kCommandLocal));
        EXPECT_EQ(20, g_maxPins);
        EXPECT_EQ(50, g_maxVias);
        EXPECT_EQ(c.groupSwitchAfter, g_groupSwitch);
    }
    for (const wchar_t* line : {L"breakout component u1", L"BREAKOUTS bad"}) {
        SCOPED_TRACE(line);
        g_busyDuringHandler = false;
        drive->ExecuteCommand(line, kCommandLocal);
        EXPECT_TRUE(g_busyDuringHandler);
        EXPECT_FALSE(g_busy);
    }
}

bool MutingHandler(CCmdDrive&, const std::wstring&)
{
    g_bMessagesMuted = true;
    PostMessageToHost(L"<INFO> dropped");
    return true;
}

TEST_F(DispatchTest, MuteEndsWithTheLine)
{
    Main(69, MutingHandler);
    drive->m_bDesignLoaded = true;
    EXPECT_TRUE(drive->ExecuteCommand(L"tune", kCommandLocal));
    EXPECT_FALSE(g_bMessagesMuted);
    EXPECT_EQ(std::vector<std::wstring>{L"<CMD>  tune"}, Take());
}

int g_broadcasts = 0, g_frames = 0;

TEST_F(DispatchTest, LocalLinesGoToSharingPeersInsteadOfRunningHere)
{
    CEngineServices& services = GetEngineServices();
    services.IsShareLinkOn = [] { return true; };
    services.BroadcastToShare = [](const std::wstring&) { ++g_broadcasts; return true; };
    Main(15, RecordingHandler);
    drive->m_bDesignLoaded = true;

    struct RelayCase
    {
        const wchar_t* line;
        int mode;
        bool broadcast;
    };
    const RelayCase cases[] = {
        {L"route", kCommandLocal, true},
        {L"share cmd off", kCommandLocal, false},
        {L"openfile /x/a.dsn", kCommandLocal, false},
        {L"route", kCommandShared, false},
        {L"route", kCommandPeer, false},
    };
    for (const RelayCase& c : cases) {
        SCOPED_TRACE(c.line);
        g_broadcasts = 0;
        g_calls = 0;
        Take();
        drive->ExecuteCommand(c.line, c.mode);
        EXPECT_EQ(c.broadcast ? 1 : 0, g_broadcasts);
        // A relayed line is neither echoed nor run here.
        EXPECT_EQ(c.broadcast, Take().empty());
    }

    services = CEngineServices();
    services.ShouldRelayToPeer = [](const std::string& line) { return line != "step"; };
    services.SendPeerFrame = [](int kind, const std::string&) {
        g_frames += kind == 0 ? 1 : 100;
        return true;
    };
    g_frames = 0;
    g_calls = 0;
    EXPECT_TRUE(drive->ExecuteCommand(L"route", kCommandLocal));
    EXPECT_EQ(1, g_frames);
    EXPECT_EQ(0, g_calls);
}

struct ReadCase
{
    const wchar_t* rest;
    bool spaceOnly;
    std::vector<std::wstring> words;
    int open;
    int close;
};

TEST_F(DispatchTest, WordsAreReadAcrossBlanksBracketsAndLineBreaks)
{
    const ReadCase cases[] = {
        {L"a  b", false, {L"a", L"b"}, 0, 0},
        {L"(x)", false, {L"x"}, 1, 1},
        {L"net (a b (c d e))", false, {L"net", L"a", L"b", L"c", L"d", L"e"}, 2, 2},
        {L"a{b}c", false, {L"a", L"b", L"c"}, 0, 0},
        {L"x\r\ny", false, {L"x", L"y"}, 0, 0},
        {L"x\ny z", false, {L"x", L"y", L"z"}, 0, 0},
        {L"\"my net\" x", false, {L"\"my", L"net\"", L"x"}, 0, 0},
        {L"a(b) c", true, {L"a(b)", L"c"}, 0, 0},
        {L"  lead", false, {L"lead"}, 0, 0},
        {L"", false, {}, 0, 0},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.rest);
        CCommandLineState& state = drive->LineState();
        state = CCommandLineState();
        state.m_strCommand = c.rest;
        std::vector<std::wstring> words;
        for (int guard = 0; guard < 20; ++guard) {
            const std::wstring word = drive->ReadCommandWord(c.spaceOnly);
            if (word.empty())
                break;
            words.push_back(word);
            EXPECT_EQ(word, state.m_strLastWord);
        }
        EXPECT_EQ(c.words, words);
        EXPECT_EQ(c.open, state.m_nOpenParens);
        EXPECT_EQ(c.close, state.m_nCloseParens);
        // The line stays exhausted.
        EXPECT_EQ(L"", drive->ReadCommandWord(c.spaceOnly));
    }
}

TEST_F(DispatchTest, RestIsReadWithoutConsumingIt)
{
    CCommandLineState& state = drive->LineState();
    state = CCommandLineState();
    state.m_strCommand = L"C:\\my files\\a.scmd";
    EXPECT_EQ(L"C:\\my files\\a.scmd", drive->ReadCommandRest());
    EXPECT_EQ(L"C:\\my files\\a.scmd", state.m_strLastWord);
    EXPECT_EQ(L"C:\\my", drive->ReadCommandWord());
    EXPECT_EQ(std::wstring::npos, drive->FindCommandWordEnd(L"plain"));
}

TEST_F(DispatchTest, NoDesignListMatchesWholeLeadingWords)
{
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"openfile /a/b.scmd", true},
        {L"of x.dsn", true},
        {L"openfile", true},
        {L"openfiles x", false},
        {L"create network", true},
        {L"create network (n1 a-1)", true},
        {L"create  network", false},
        {L"Create network", false},
        {L"create BGA x", true},
        {L"create Bga x", false},
        {L"set resolution normal", true},
        {L"set resolution normalx", false},
        {L"set resolution", false},
        {L"enable output_logfile run2", true},
        {L"finish_did", true},
        {L"route", false},
        {L"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_EQ(c.second, drive->IsNoDesignCommand(c.first));
    }
}

} // namespace
