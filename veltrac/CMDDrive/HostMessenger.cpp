#include "CMDDrive/HostMessenger.h"

#include "CMDDrive/CmdFiles.h"
#include "strhelp.h"

#include <cstdio>

std::atomic<bool> g_bMessagesMuted{false};

const char* const kEngineVersionText = "Veltrac routing engine, version 1.0.0";

namespace {

std::mutex& LogMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::wstring& LogPathStore()
{
    static std::wstring path;
    return path;
}

} // namespace

std::wstring GetLogPath()
{
    std::lock_guard<std::mutex> lock(LogMutex());
    return LogPathStore();
}

void SetLogPath(const std::wstring& path)
{
    std::lock_guard<std::mutex> lock(LogMutex());
    LogPathStore() = path;
}

void AppendToLogFile(const std::wstring& line)
{
    std::lock_guard<std::mutex> lock(LogMutex());
    const std::wstring& path = LogPathStore();
    if (path.empty())
        return;
    FILE* file = std::fopen(NativePath(path).c_str(), "ab");
    if (!file)
        return;
    const std::string text = WStrToStr(line) + "\n";
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

std::wstring MakeLogFilePath(const std::wstring& scriptFolder, const std::wstring& name)
{
    std::wstring path;
    if (name.empty())
        path = JoinFolder(scriptFolder, L"VeltracLog");
    else if (!HasFolderSeparator(name))
        path = JoinFolder(scriptFolder, name);
    else
        path = name;
    if (path.find(L".log") == std::wstring::npos)
        path += L".log";
    return path;
}

void StartLogFile()
{
    std::lock_guard<std::mutex> lock(LogMutex());
    const std::wstring& path = LogPathStore();
    if (path.empty())
        return;
    FILE* file = std::fopen(NativePath(path).c_str(), "wb");
    if (!file)
        return;
    std::fprintf(file, "\n%s\n", kEngineVersionText);
    std::fclose(file);
}

bool CHostMessenger::PostMessageToHost(std::wstring message)
{
    if (g_bMessagesMuted.load())
        return false;
    AppendToLogFile(message);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pListener)
        m_pListener(message, m_pListenerContext);
    return true;
}

void CHostMessenger::SetListener(Listener listener, void* context)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pListener = listener;
    m_pListenerContext = context;
}

CHostMessenger* GetHostMessenger()
{
    static CHostMessenger* messenger = new CHostMessenger();
    return messenger;
}

bool PostMessageToHost(const std::wstring& message)
{
    return GetHostMessenger()->PostMessageToHost(message);
}

CAssertReporter* CAssertReporter::GetInstance()
{
    static CAssertReporter* reporter = new CAssertReporter();
    return reporter;
}

void CAssertReporter::Report(const char*, int, const char*, int, const char*)
{
}
