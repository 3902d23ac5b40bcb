#include "CMDDrive/CmdDrive.h"

#include "CMDDrive/HostMessenger.h"
#include "strhelp.h"

#include <chrono>

std::atomic<bool> g_bExecutorGate{true};
std::atomic<bool> g_bScriptPacing{false};

namespace {

const wchar_t* const kNoDesignCommands[] = {
    L"openfile", L"of", L"protect select netwire", L"fix select netwire",
    L"create network", L"create boundary", L"create layer", L"create component",
    L"create image", L"create padstack", L"create pinmatrix", L"create bga",
    L"create BGA", L"create DIE", L"create die", L"create finish", L"island on",
    L"island off", L"disable preprocess", L"disable post_process",
    L"disable post_processing", L"unprotect select netwire",
    L"unfix select netwire", L"resolution", L"pcb_unit", L"edit_mode",
    L"set design_type", L"set pad", L"set no_wiring", L"quit", L"encode",
    L"decode", L"set log", L"test", L"set multi_pc", L"enable step_cmd",
    L"disable step_cmd", L"step_cmd", L"abort_cmd", L"enable polygon2circle",
    L"disable polygon2circle", L"set max_pins", L"enable quenmark_via_grid",
    L"disable quenmark_via_grid", L"enable save_unique_did",
    L"disable save_unique_did", L"enable output_logfile",
    L"enable simplify_conductor_polygon", L"disable simplify_conductor_polygon",
    L"set zone_size", L"set resolution normal", L"set resolution allegro",
    L"enable ses_substep_pp", L"enable ses_substep_postprocess",
    L"disable ses_substep_pp", L"disable ses_substep_postprocess",
    L"set skip_net_vias", L"set max_vias", L"enable continue_with_error",
    L"disable continue_with_error", L"finish_did",
};

// Lines that run at once on the poster's thread instead of being queued.
const wchar_t* const kControlLines[] = {
    L"enable step_net_route", L"enable step_pass_route", L"enable step_probe_route",
    L"disable step", L"step", L"edge on", L"edge off", L"enable pass",
    L"enable net", L"enable mapping", L"route pause", L"route stop",
    L"route continue", L"enable step_postprocess", L"enable probe", L"grid on",
    L"grid off", L"grid poly on", L"grid poly off", L"enable pp", L"step_cmd",
    L"abort_cmd", L"disable step_cmd",
};

std::mutex g_driverMutex;
std::atomic<CCmdDrive*> g_pDriver{nullptr};

// The line state of a thread that executes lines outside the executor.
thread_local CCommandLineState* t_pLineState = nullptr;

// Gives the calling thread a reading state of its own for its lifetime.
class CLineStateScope
{
public:
    CLineStateScope() : m_pPrevious(t_pLineState) { t_pLineState = &m_state; }
    ~CLineStateScope() { t_pLineState = m_pPrevious; }
    CLineStateScope(const CLineStateScope&) = delete;
    CLineStateScope& operator=(const CLineStateScope&) = delete;

private:
    CCommandLineState m_state;
    CCommandLineState* m_pPrevious;
};

bool IsControlLine(const std::wstring& line, const std::wstring& firstWord)
{
    if (firstWord == L"step")
        return true;
    for (const wchar_t* control : kControlLines) {
        if (line == control)
            return true;
    }
    return false;
}

std::vector<std::wstring> SplitAtBlanks(const std::wstring& text)
{
    std::vector<std::wstring> words;
    size_t start = 0;
    for (;;) {
        const size_t blank = text.find(L' ', start);
        if (blank == std::wstring::npos) {
            words.push_back(text.substr(start));
            return words;
        }
        words.push_back(text.substr(start, blank - start));
        start = blank + 1;
    }
}

} // namespace

// --- Construction and threads ------------------------------------------------

CCmdDrive::CCmdDrive()
{
    for (const wchar_t* entry : kNoDesignCommands)
        m_vNoDesignCommands.push_back(entry);
}

CCmdDrive::~CCmdDrive()
{
    StopThreads();
}

void CCmdDrive::StartThreads()
{
    m_bStopRequested = false;
    // A lambda keeps the thread body's type private to the library.
    m_hExecutorThread = std::thread([this] { ExecutorThread(); });
}

bool CCmdDrive::StopThreads()
{
    {
        std::lock_guard<std::mutex> lock(m_sleepMutex);
        m_bStopRequested = true;
    }
    m_sleepWake.notify_all();
    if (!m_hExecutorThread.joinable())
        return true;
    // A handler that shuts the driver down runs on the executor thread; that
    // thread cannot wait for itself and ends on its own after this turn.
    if (m_hExecutorThread.get_id() == std::this_thread::get_id()) {
        m_hExecutorThread.detach();
        return false;
    }
    m_hExecutorThread.join();
    return true;
}

bool CCmdDrive::Sleep(int ms)
{
    std::unique_lock<std::mutex> lock(m_sleepMutex);
    m_sleepWake.wait_for(lock, std::chrono::milliseconds(ms),
                         [this] { return m_bStopRequested.load(); });
    return !m_bStopRequested.load();
}

void CCmdDrive::ExecutorThread()
{
    while (!m_bStopRequested.load())
        ExecutorTurn();
}

void CCmdDrive::ExecutorTurn()
{
    // 1. Nothing to do, or the queue is being filled.
    if (m_nQueued.load() == 0 || !g_bExecutorGate.load()) {
        Sleep(200);
        return;
    }
    // 2. A script line waits for "step_cmd".
    if (!m_bStepGranted && m_bStepMode && m_bScriptRunning && !m_bAbortRequested) {
        Sleep(200);
        return;
    }
    // 3. This line uses the granted step.
    if (m_bStepGranted && m_bStepMode && m_bScriptRunning)
        m_bStepGranted = false;
    // 4. Abandoning a script.
    if ((m_bAbortRequested && m_bStepMode)
        || (m_bScriptRunning
            && (m_bAbortScript || (m_bLastCommandFailed && !m_bContinueWithError)))) {
        m_bAbortRequested = false;
        m_bStepMode = false;
        m_bAbortScript = false;
        m_bLastCommandFailed = false;
        // The closing line takes the place of the dropped lines, so that the
        // queue empties only once it has run.
        {
            std::lock_guard<std::mutex> lock(m_queueMutex);
            m_lCommandQueue.clear();
            m_lCommandQueue.push_back(L"finish_did");
            m_nQueued = 1;
        }
        ExecuteCommand(L"finish_did");
        RemoveFrontLine();
        g_bExecutorGate = true;
        return;
    }
    // 5. Copy the front line; it stays queued while it runs.
    std::wstring line;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (m_lCommandQueue.empty())
            return;
        line = m_lCommandQueue.front();
    }
    if (g_bScriptPacing && !Sleep(10))
        return;
    // 6. Run it.
    const bool ok = ExecuteCommand(line);
    m_bLastCommandFailed = !ok;
    // 7. Report a failed line.
    if (!ok && m_bDesignLoaded && line != L"finish_did") {
        bool last;
        {
            std::lock_guard<std::mutex> lock(m_queueMutex);
            last = m_lCommandQueue.size() == 1
                   || (m_lCommandQueue.size() == 2
                       && m_lCommandQueue.back().find(L"finish_did") != std::wstring::npos);
        }
        std::wstring message = L"<ERROR> Please correct the wrong cmd. The word \"";
        message += m_lineState.m_strLastWord;
        message += L"\"";
        message += last ? L" is incorrect."
                        : L" is incorrect. The following cmds will not be executed.";
        PostMessageToHost(message);
    }
    // 8. The line has run: it leaves the queue.
    RemoveFrontLine();
}

// --- The queue -------------------------------------------------------------

void CCmdDrive::AppendToQueue(const std::wstring& line)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_lCommandQueue.push_back(line);
    m_nQueued = int(m_lCommandQueue.size());
}

void CCmdDrive::RemoveFrontLine()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (!m_lCommandQueue.empty())
        m_lCommandQueue.pop_front();
    m_nQueued = int(m_lCommandQueue.size());
}

std::vector<std::wstring> CCmdDrive::QueueSnapshot() const
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return std::vector<std::wstring>(m_lCommandQueue.begin(), m_lCommandQueue.end());
}

void CCmdDrive::PostCommand(std::wstring line)
{
    // 1. The first word.
    const size_t end = FindWordEnd(line, nullptr, nullptr);
    const std::wstring firstWord = end == std::wstring::npos ? line : line.substr(0, end);
    // 2. Control lines run at once, with a reading state of their own.
    if (IsControlLine(line, firstWord)) {
        CLineStateScope ownState;
        ExecuteCommand(line);
        return;
    }
    // 3. Everything else is queued.
    AppendToQueue(line);
}

bool CCmdDrive::ExecuteCommand(std::wstring line)
{
    return ExecuteCommandLine(this, line);
}

// --- Word reading ----------------------------------------------------------

CCommandLineState& CCmdDrive::LineState()
{
    return t_pLineState ? *t_pLineState : m_lineState;
}

size_t CCmdDrive::FindWordEnd(const std::wstring& text, int* openParens, int* closeParens)
{
    const size_t npos = std::wstring::npos;
    size_t s = text.find(L' ');
    const size_t o = text.find(L'(');
    const size_t c = text.find(L')');
    const size_t b1 = text.find(L'{');
    const size_t b2 = text.find(L'}');
    size_t n = text.find(L"\r\n");
    if (n == npos)
        n = text.find(L'\n');
    const size_t b = std::min(b1, b2);   // npos is the largest value
    if (b != npos && b < s)
        s = b;
    const bool parenBefore = (o != npos && o < s) || (c != npos && c < s);
    if (!parenBefore)
        return std::min(s, n);
    if (o == npos || (c != npos && c < o)) {
        if (closeParens)
            ++*closeParens;
        return c;
    }
    if (openParens)
        ++*openParens;
    return o;
}

size_t CCmdDrive::FindCommandWordEnd(const std::wstring& text)
{
    CCommandLineState& state = LineState();
    return FindWordEnd(text, &state.m_nOpenParens, &state.m_nCloseParens);
}

std::wstring CCmdDrive::ReadCommandWord(bool spaceOnly)
{
    CCommandLineState& state = LineState();
    std::wstring& rest = state.m_strCommand;
    auto wordEnd = [&]() {
        return spaceOnly ? rest.find(L' ') : FindCommandWordEnd(rest);
    };
    size_t end = wordEnd();
    while (end != std::wstring::npos && end < rest.size()) {
        if (end == 0) {
            rest.erase(0, 1);
            end = wordEnd();
            continue;
        }
        std::wstring word = rest.substr(0, end);
        rest.erase(0, end + 1);
        state.m_strLastWord = word;
        return word;
    }
    std::wstring word = rest;
    rest.clear();
    state.m_strLastWord = word;
    return word;
}

std::wstring CCmdDrive::ReadCommandRest()
{
    CCommandLineState& state = LineState();
    state.m_strLastWord = state.m_strCommand;
    return state.m_strCommand;
}

bool CCmdDrive::IsNoDesignCommand(const std::wstring& line) const
{
    const std::vector<std::wstring> lineWords = SplitAtBlanks(line);
    for (const std::wstring& entry : m_vNoDesignCommands) {
        const std::vector<std::wstring> entryWords = SplitAtBlanks(entry);
        if (entryWords.size() > lineWords.size())
            continue;
        bool equal = true;
        for (size_t i = 0; i < entryWords.size() && equal; ++i)
            equal = entryWords[i] == lineWords[i];
        if (equal)
            return true;
    }
    return false;
}

// --- Questions -------------------------------------------------------------

bool CCmdDrive::AskQuestion(const std::wstring& question, bool def)
{
    if (m_bHostDriven || g_bScriptPacing)
        return def;
    {
        std::lock_guard<std::mutex> lock(m_questionMutex);
        m_strQuestion = question;
        m_bQuestionPending = true;
    }
    while (m_bQuestionPending) {
        if (!Sleep(50))
            break;
    }
    const bool answer = m_bQuestionAnswer;
    std::lock_guard<std::mutex> lock(m_questionMutex);
    m_strQuestion.clear();
    return answer;
}

bool CCmdDrive::GetPendingQuestion(std::wstring& question)
{
    std::lock_guard<std::mutex> lock(m_questionMutex);
    if (!m_bQuestionPending)
        return false;
    question = m_strQuestion;
    return true;
}

void CCmdDrive::AnswerQuestion(bool yes)
{
    m_bQuestionAnswer = yes;
    m_bQuestionPending = false;
}

void CCmdDrive::PlaceRequest(const std::wstring& request)
{
    std::lock_guard<std::mutex> lock(m_questionMutex);
    m_strQuestion = request;
    m_bQuestionPending = true;
}

// --- The process-wide driver ---------------------------------------------

CCmdDrive* CreateCommandDriver()
{
    CCmdDrive* drive = new CCmdDrive();
    g_pDriver = drive;
    drive->StartThreads();
    return drive;
}

CCmdDrive* GetCommandDriver()
{
    CCmdDrive* drive = g_pDriver.load();
    if (drive)
        return drive;
    std::lock_guard<std::mutex> lock(g_driverMutex);
    drive = g_pDriver.load();
    return drive ? drive : CreateCommandDriver();
}

CCmdDrive* PeekCommandDriver()
{
    return g_pDriver.load();
}

void ShutdownCommandDriver()
{
    std::lock_guard<std::mutex> lock(g_driverMutex);
    CCmdDrive* drive = g_pDriver.exchange(nullptr);
    if (!drive)
        return;
    // A driver whose own thread asked for the shutdown is left to that
    // thread, which still runs on it; it is not freed under its feet.
    if (drive->StopThreads())
        delete drive;
}

bool ReportNotAvailable(const std::wstring& what)
{
    PostMessageToHost(L"<ERROR> This cmd is not available yet [" + what + L"]");
    return false;
}
