// The executor of one command line and the dispatchers: design check, echo,
// dispatch order, the driver's own commands, and word reading.
#include "CMDDrive/CmdDrive.h"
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
        g_bMessagesMuted = false;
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

    CCmdDrive* drive = nullptr;
    std::mutex mutex;
    std::vector<std::wstring> messages;
};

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
        {L"setdraw layer 1", true, false,
         {L"<CMD>  setdraw layer 1", L"<ERROR> This cmd is not available yet [setdraw]"}},
        {L"BREAKOUTS component u1", true, false,
         {L"<CMD>  BREAKOUTS component u1",
          L"<ERROR> This cmd is not available yet [breakouts]"}},
        {L"tune net x", true, false,
         {L"<CMD>  tune net x", L"<ERROR> This cmd is not available yet [tune]"}},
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
        EXPECT_EQ(c.result, drive->ExecuteCommand(c.line));
        EXPECT_EQ(c.messages, Take());
    }
}

TEST_F(DispatchTest, DriverOptionsChangeTheirFlags)
{
    drive->m_bDesignLoaded = true;
    ASSERT_TRUE(drive->ExecuteCommand(L"enable step_cmd"));
    EXPECT_TRUE(drive->m_bStepMode);
    ASSERT_TRUE(drive->ExecuteCommand(L"step_cmd"));
    EXPECT_TRUE(drive->m_bStepGranted);
    ASSERT_TRUE(drive->ExecuteCommand(L"DISABLE step_cmd"));
    EXPECT_FALSE(drive->m_bStepMode);
    ASSERT_TRUE(drive->ExecuteCommand(L"enable continue_with_error"));
    EXPECT_TRUE(drive->m_bContinueWithError);
    ASSERT_TRUE(drive->ExecuteCommand(L"disable continue_with_error"));
    EXPECT_FALSE(drive->m_bContinueWithError);
    ASSERT_TRUE(drive->ExecuteCommand(L"abort_cmd"));
    EXPECT_TRUE(drive->m_bAbortRequested);
    // A step is granted only in step mode.
    drive->m_bStepGranted = false;
    ASSERT_TRUE(drive->ExecuteCommand(L"step_cmd"));
    EXPECT_FALSE(drive->m_bStepGranted);
}

TEST_F(DispatchTest, CommandsNotCarriedOutAreNeitherRecordedNorRun)
{
    drive->m_bDesignLoaded = true;
    const size_t before = GetCommandHistory().size();
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"route net a", L"route"},
        {L"setdraw layer 1", L"setdraw"},
        {L"resetnet n1", L"resetnet"},
        {L"tune", L"tune"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        EXPECT_FALSE(drive->ExecuteCommand(c.first));
        // Nothing is read past the command word, so a script's failure
        // report names it.
        EXPECT_EQ(c.second, drive->LineState().m_strLastWord);
    }
    EXPECT_EQ(before, GetCommandHistory().size());
    // The driver's own commands that work are recorded.
    EXPECT_TRUE(drive->ExecuteCommand(L"enable continue_with_error"));
    ASSERT_EQ(before + 1, GetCommandHistory().size());
    EXPECT_EQ(L"enable continue_with_error", GetCommandHistory().back());
}

TEST_F(DispatchTest, MuteEndsWithTheLine)
{
    drive->m_bDesignLoaded = true;
    // A muted line drops its own messages; the next line is heard again.
    g_bMessagesMuted = true;
    EXPECT_FALSE(drive->ExecuteCommand(L"tune"));
    EXPECT_FALSE(g_bMessagesMuted);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(drive->ExecuteCommand(L"step_cmd"));
    EXPECT_EQ(std::vector<std::wstring>{L"<CMD>  step_cmd"}, Take());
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
