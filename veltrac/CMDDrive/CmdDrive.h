// The engine's command driver: one process-wide object that owns the command
// queue and the executor thread that runs its lines, holds the state of the
// line being executed, and reads that line word by word for the command
// handlers.
#pragma once

#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CCmdDrive;

// The executor thread takes queued lines only while this is set.
extern std::atomic<bool> g_bExecutorGate;
// Once set (by opening a script), the executor waits 10 ms before each line.
extern std::atomic<bool> g_bScriptPacing;

// Dispatcher results.
enum EDispatchResult
{
    kDispatchDone = 0,
    kDispatchFailed = 1,
    kDispatchNotMine = 2
};

// Reading state of one command line. Each thread that executes lines reads
// its own, so a control line run at once on the poster's thread does not
// disturb the executor's line.
struct CCommandLineState
{
    std::wstring m_strReceived;  // the line as received (what is recorded)
    std::wstring m_strCommand;   // the unread rest of the line
    std::wstring m_strLastWord;  // the word read last
    int m_nOpenParens = 0;       // reading stopped at "(" this often
    int m_nCloseParens = 0;      // reading stopped at ")" this often
};

class CCmdDrive
{
public:
    CCmdDrive();
    ~CCmdDrive();
    CCmdDrive(const CCmdDrive&) = delete;
    CCmdDrive& operator=(const CCmdDrive&) = delete;

    // --- Lines in and out -------------------------------------------------
    // Runs a control line at once, or appends the line to the queue.
    void PostCommand(std::wstring line);
    // Runs the line at once on the calling thread.
    bool ExecuteCommand(std::wstring line);

    // True when the queue holds no line (the line being executed stays in
    // the queue until it has run).
    bool IsIdle() const { return m_nQueued.load() == 0; }
    size_t QueueSize() const { return size_t(m_nQueued.load()); }
    std::vector<std::wstring> QueueSnapshot() const;

    // --- Reading the current line ----------------------------------------
    // The next word of the unread rest, consumed; empty at the end. Words end
    // at blanks, braces, parentheses and line breaks, or at blanks only.
    std::wstring ReadCommandWord(bool spaceOnly = false);
    // The whole unread rest, blanks included; not consumed.
    std::wstring ReadCommandRest();
    // Where the first word of the text ends (npos: no delimiter); counts the
    // parenthesis it stops at in the current line state.
    size_t FindCommandWordEnd(const std::wstring& text);
    // The same without counting.
    static size_t FindWordEnd(const std::wstring& text, int* openParens, int* closeParens);
    // The reading state of the calling thread's current line.
    CCommandLineState& LineState();

    // True when the line begins, word for word, with an entry of
    // m_vNoDesignCommands.
    bool IsNoDesignCommand(const std::wstring& line) const;

    // --- Dispatch stages ---------------------------------------------------
    // Each stage carries out the commands of its table that this driver
    // knows; any other command of its table is answered as not available.
    int DispatchMainCommand(std::wstring word);
    int DispatchCommand2(std::wstring word);
    int DispatchTestCommand(std::wstring word);

    // --- Handlers of this driver ------------------------------------------
    bool OpenFile(std::wstring path);
    bool EnableCommand();
    bool DisableCommand();

    // --- Questions to an interactive front end ------------------------------
    // Asks (and waits for the answer) only while neither a host nor a script
    // drives the engine; otherwise answers def without asking.
    bool AskQuestion(const std::wstring& question, bool def);
    // For the front end: the pending question, if any.
    bool GetPendingQuestion(std::wstring& question);
    // For the front end: answers the pending question.
    void AnswerQuestion(bool yes);
    // Places a request without waiting (the quit command's "WM_CLOSE").
    void PlaceRequest(const std::wstring& request);

    // --- Driver state ------------------------------------------------------
    std::atomic<bool> m_bDesignLoaded{false};
    std::atomic<bool> m_bHostDriven{false};
    std::atomic<bool> m_bStepMode{false};
    std::atomic<bool> m_bStepGranted{false};
    std::atomic<bool> m_bAbortRequested{false};
    std::atomic<bool> m_bScriptRunning{false};
    std::atomic<bool> m_bAbortScript{false};
    std::atomic<bool> m_bLastCommandFailed{false};
    std::atomic<bool> m_bContinueWithError{false};
    std::atomic<bool> m_bQuestionPending{false};
    std::atomic<bool> m_bQuestionAnswer{false};

    // Script last opened and its folder (ending with its separator); written
    // by the handlers on the executing thread.
    std::wstring m_strScriptFile;
    std::wstring m_strScriptFolder;
    // Folder of the last opened path that had one; bare names are looked up
    // in it.
    std::wstring m_strInputFolder;
    // Why the last openfile failed (narrow text), for the openfile wrapper.
    std::string m_strLastError;
    // Texts that "finish_did" reports as failed commands.
    std::vector<std::wstring> m_lFailedCommands;

    // Command prefixes accepted while no design is open.
    std::vector<std::wstring> m_vNoDesignCommands;

private:
    friend CCmdDrive* CreateCommandDriver();
    friend void ShutdownCommandDriver();

    void StartThreads();
    // False when one thread could not be waited for (the caller runs on it).
    bool StopThreads();
    // Sleeps ms milliseconds; false when a stop was requested.
    bool Sleep(int ms);

    void ExecutorThread();

    // One turn of the executor loop.
    void ExecutorTurn();
    void AppendToQueue(const std::wstring& line);
    void RemoveFrontLine();

    mutable std::mutex m_queueMutex;   // the queue's busy flag
    std::list<std::wstring> m_lCommandQueue;
    std::atomic<int> m_nQueued{0};

    std::mutex m_questionMutex;
    std::wstring m_strQuestion;

    CCommandLineState m_lineState;     // the executor's (and tests') line

    std::thread m_hExecutorThread;
    std::atomic<bool> m_bStopRequested{false};
    std::mutex m_sleepMutex;
    std::condition_variable m_sleepWake;
};

// The process-wide driver, created (with its executor thread) on first use.
CCmdDrive* GetCommandDriver();
// Creates the driver and starts its executor thread.
CCmdDrive* CreateCommandDriver();
// Stops the executor thread and frees the driver; the next GetCommandDriver
// makes a fresh one. Nothing happens when there is no driver.
void ShutdownCommandDriver();
// The driver if one exists, else null; creates nothing.
CCmdDrive* PeekCommandDriver();

// Executes one command line (the executor of the command language).
bool ExecuteCommandLine(CCmdDrive* drive, std::wstring line);

// Posts "<ERROR> This cmd is not available yet [what]" for a command that
// this engine does not carry out; returns false.
bool ReportNotAvailable(const std::wstring& what);
