// The engine's message lines and its log file.
//
// Every answer of the engine is one wide text line that begins with a prefix
// the caller writes ("<INFO> ", "<WARNING> ", "<ERROR> ", "<CMD>  ", ...).
// Lines go through PostMessageToHost; when a log file has been chosen
// ("enable output_logfile") each taken line is appended to it.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

// While set, posted messages are dropped. Long internal operations set it;
// the executor clears it after every command line.
extern std::atomic<bool> g_bMessagesMuted;

// Path of the log file; empty while no log file is chosen.
std::wstring GetLogPath();
void SetLogPath(const std::wstring& path);

// Appends one line (UTF-8, then a line feed) to the log file; a log file that
// cannot be opened loses the line silently.
void AppendToLogFile(const std::wstring& line);

// Chooses the log file for "enable output_logfile": name may be empty.
// Empty name: scriptFolder + "\VeltracLog"; a name without "\" or "/":
// scriptFolder + "\" + name; a name with a separator: the name unchanged.
// ".log" is appended unless the path contains it already.
std::wstring MakeLogFilePath(const std::wstring& scriptFolder, const std::wstring& name);

// Empties the log file at the current path and writes its two header lines
// (an empty line and a line naming the engine and its version).
void StartLogFile();

extern const char* const kEngineVersionText;

class CHostMessenger
{
public:
    // Receives every taken message; for a front end that shows the lines.
    typedef void (*Listener)(const std::wstring& message, void* context);

    // True when the message was taken, false when it was dropped (muted).
    bool PostMessageToHost(std::wstring message);

    // Installs (or, with null, removes) the one listener.
    void SetListener(Listener listener, void* context);

private:
    friend CHostMessenger* GetHostMessenger();
    CHostMessenger() = default;

    std::mutex m_mutex;
    Listener m_pListener = nullptr;
    void* m_pListenerContext = nullptr;
};

// The process-wide messenger, created on first use and never freed.
CHostMessenger* GetHostMessenger();

// Shorthand for GetHostMessenger()->PostMessageToHost(message).
bool PostMessageToHost(const std::wstring& message);

// Receives failed internal checks of the routing code; reporting does nothing
// and the caller carries on.
class CAssertReporter
{
public:
    static CAssertReporter* GetInstance();
    void Report(const char* file, int line, const char* function, int severity,
                const char* message);

private:
    CAssertReporter() = default;
};
