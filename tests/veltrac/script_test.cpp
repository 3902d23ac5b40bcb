// Command script files and the command history.
#include "cmdscript.h"
#include "strhelp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string WriteTemp(const std::string& name, const std::string& bytes)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/vt_script_" +
                             std::to_string(getpid()) + "_" + name;
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

} // namespace

TEST(CommandScript, ReadTextLinesKeepsCommandLines)
{
    typedef std::vector<std::wstring> Lines;
    const struct { const char* name; std::string bytes; Lines expected; } cases[] = {
        {"lf", "openfile a.dsn\nroute\n", {L"openfile a.dsn", L"route"}},
        {"crlf", "openfile a.dsn\r\nroute\r\n", {L"openfile a.dsn", L"route"}},
        {"noend", "openfile a.dsn\nroute", {L"openfile a.dsn", L"route"}},
        {"comments", "# header\nroute\n #kept\n#\n", {L"route", L" #kept"}},
        {"empty", "\n\nroute\n\n\r\n\nsave\n", {L"route", L"save"}},
        {"innercr", "a\rb\nc\r", {L"a\rb", L"c\r"}},
        {"zero", std::string("route\nsa\0ve\nquit\n", 17), {L"route", L"sa"}},
        {"utf8", "openfile \xc3\xa4/b.dsn\n", {L"openfile \u00e4/b.dsn"}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases) {
        const std::string path = WriteTemp(std::string(c.name) + ".scmd", c.bytes);
        EXPECT_EQ(ReadTextLines(StrToWStr(path)), c.expected) << c.name;
        std::remove(path.c_str());
    }
}

TEST(CommandScript, UnreadableFileReadsAsEmpty)
{
    EXPECT_TRUE(ReadTextLines(L"/nonexistent/folder/x.did").empty());
    const char* tmp = std::getenv("TMPDIR");
    EXPECT_TRUE(ReadTextLines(StrToWStr(tmp && *tmp ? tmp : "/tmp")).empty()); // a folder
}

TEST(CommandScript, BackslashSeparatedPathsOpen)
{
    const std::string path = WriteTemp("bs.did", "route\n");
    std::wstring wide = StrToWStr(path);
    const size_t last = wide.rfind(L'/');
    wide[last] = L'\\';
    EXPECT_EQ(ReadTextLines(wide), std::vector<std::wstring>{L"route"});
    std::remove(path.c_str());
}

TEST(CommandScript, HistoryKeepsEveryRecordedCommandInOrder)
{
    const size_t before = GetCommandHistory().size();
    RecordCommand(L"route 5");
    RecordCommand(L"route 5");
    RecordCommand(L"savecmd x.did");
    const std::vector<std::wstring> history = GetCommandHistory();
    ASSERT_EQ(history.size(), before + 3);
    EXPECT_EQ(history[before], L"route 5");
    EXPECT_EQ(history[before + 1], L"route 5");
    EXPECT_EQ(history[before + 2], L"savecmd x.did");
}
