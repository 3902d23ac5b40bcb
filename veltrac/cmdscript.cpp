#include "cmdscript.h"

#include "CMDDrive/CmdFiles.h"
#include "strhelp.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <mutex>

namespace {

struct CommandHistory
{
    std::mutex lock;
    std::vector<std::wstring> lines;
};

CommandHistory& History()
{
    static CommandHistory history;
    return history;
}

} // namespace

std::vector<std::wstring> ReadTextLines(const std::wstring& path)
{
    std::vector<std::wstring> lines;
    // "\" and "/" both separate folders in engine paths.
    std::ifstream in(NativePath(path), std::ios::in | std::ios::binary);
    if (!in)
        return lines;
    std::string bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        return lines; // a folder or a read error reads as empty
    }
    const size_t zero = bytes.find('\0');
    if (zero != std::string::npos)
        bytes.resize(zero);
    const std::wstring text = StrToWStr(bytes);

    size_t begin = 0;
    while (begin <= text.size()) {
        size_t end = text.find(L'\n', begin);
        const bool last = end == std::wstring::npos;
        std::wstring line = text.substr(begin, (last ? text.size() : end) - begin);
        if (!last && !line.empty() && line.back() == L'\r')
            line.pop_back();
        if (!line.empty() && line[0] != L'#')
            lines.push_back(line);
        if (last)
            break;
        begin = end + 1;
    }
    return lines;
}

void RecordCommand(const std::wstring& commandLine)
{
    CommandHistory& history = History();
    std::lock_guard<std::mutex> guard(history.lock);
    history.lines.push_back(commandLine);
}

std::vector<std::wstring> GetCommandHistory()
{
    CommandHistory& history = History();
    std::lock_guard<std::mutex> guard(history.lock);
    return history.lines;
}
