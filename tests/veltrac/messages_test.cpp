// Engine messages and the log file that "enable output_logfile" chooses.
#include "CMDDrive/CmdDrive.h"
#include "CMDDrive/HostMessenger.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

class MessagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ShutdownCommandDriver();
        g_bMessagesMuted = false;
        SetLogPath(L"");
        char pattern[] = "/tmp/vt_messages_XXXXXX";
        folder = mkdtemp(pattern);
        folder += "/";
    }

    void TearDown() override
    {
        g_bMessagesMuted = false;
        SetLogPath(L"");
        ShutdownCommandDriver();
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    std::string folder;
};

const std::string kHeader = std::string("\n") + kEngineVersionText + "\n";

TEST_F(MessagesTest, PostingWithoutLogOrWhileMutedWritesNothing)
{
    EXPECT_TRUE(PostMessageToHost(L"<INFO> nowhere"));

    const std::string log = folder + "m.log";
    SetLogPath(Wide(log));
    StartLogFile();
    g_bMessagesMuted = true;
    EXPECT_FALSE(PostMessageToHost(L"<INFO> dropped"));
    EXPECT_EQ(kHeader, ReadAll(log));
    g_bMessagesMuted = false;
    EXPECT_TRUE(PostMessageToHost(L"<INFO> kept \u00b5m"));
    EXPECT_EQ(kHeader + "<INFO> kept \xc2\xb5m\n", ReadAll(log));
}

TEST_F(MessagesTest, LogFilePathFollowsTheScriptFolder)
{
    struct PathCase
    {
        const wchar_t* folder;
        const wchar_t* name;
        const wchar_t* path;
    };
    const PathCase cases[] = {
        {L"/s/", L"", L"/s/VeltracLog.log"},
        {L"/s/", L"run2", L"/s/run2.log"},
        {L"/s/", L"D:\\logs\\a.txt", L"D:\\logs\\a.txt.log"},
        {L"/s/", L"/var/tmp/b", L"/var/tmp/b.log"},
        {L"/s/", L"x.log", L"/s/x.log"},
        {L"/s/", L"a.logbook", L"/s/a.logbook"},
        {L"C:\\work\\", L"run2", L"C:\\work\\run2.log"},
        {L"", L"", L"VeltracLog.log"},
        {L"", L"run2", L"run2.log"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(std::wstring(c.folder) + L" | " + c.name);
        EXPECT_EQ(std::wstring(c.path), MakeLogFilePath(c.folder, c.name));
    }
}

TEST_F(MessagesTest, EnableOutputLogfileStartsTheFileAndLaterLinesFollow)
{
    CCmdDrive* drive = GetCommandDriver();
    drive->m_strScriptFolder = Wide(folder);
    const std::string log = folder + "VeltracLog.log";
    {
        std::ofstream old(log);
        old << "old content\n";
    }
    ASSERT_TRUE(drive->ExecuteCommand(L"enable output_logfile"));
    EXPECT_EQ(kHeader, ReadAll(log));
    EXPECT_FALSE(drive->ExecuteCommand(L"frobnicate"));
    EXPECT_EQ(kHeader + "<WARNING> Please open a DSN/SES file\n", ReadAll(log));

    // A second choice redirects what follows.
    ASSERT_TRUE(drive->ExecuteCommand(L"enable output_logfile run2"));
    EXPECT_TRUE(PostMessageToHost(L"<INFO> second"));
    EXPECT_EQ(kHeader + "<INFO> second\n", ReadAll(folder + "run2.log"));
    EXPECT_EQ(kHeader + "<WARNING> Please open a DSN/SES file\n"
                  "<CMD>  enable output_logfile run2\n",
              ReadAll(log));
}

TEST_F(MessagesTest, UnwritableLogLosesLinesQuietly)
{
    SetLogPath(Wide(folder + "missing/dir/x.log"));
    StartLogFile();
    EXPECT_TRUE(PostMessageToHost(L"<INFO> lost"));
    EXPECT_FALSE(Exists(folder + "missing"));
}

TEST_F(MessagesTest, LinesFromManyThreadsDoNotInterleave)
{
    const std::string log = folder + "threads.log";
    SetLogPath(Wide(log));
    const int threads = 8, lines = 200;
    std::vector<std::thread> posters;
    for (int t = 0; t < threads; ++t) {
        posters.emplace_back([t] {
            for (int i = 0; i < lines; ++i) {
                PostMessageToHost(L"<INFO> thread " + std::to_wstring(t) + L" line "
                                  + std::to_wstring(i) + L" " + std::wstring(200, L'x'));
            }
        });
    }
    for (std::thread& poster : posters)
        poster.join();
    std::istringstream in(ReadAll(log));
    std::set<std::string> seen;
    std::string line;
    while (std::getline(in, line)) {
        ASSERT_EQ(0u, line.find("<INFO> thread "));
        ASSERT_EQ(std::string(200, 'x'), line.substr(line.size() - 200));
        EXPECT_TRUE(seen.insert(line).second);
    }
    EXPECT_EQ(size_t(threads * lines), seen.size());
}

TEST_F(MessagesTest, AssertReportsAreAcceptedAndIgnored)
{
    CAssertReporter* reporter = CAssertReporter::GetInstance();
    ASSERT_NE(nullptr, reporter);
    EXPECT_EQ(reporter, CAssertReporter::GetInstance());
    reporter->Report(__FILE__, __LINE__, "test", 2, "failed check");
}

} // namespace
