// The engine library's two exports and interface object, in this process and
// through the built shared library, and the veltrac-run tool.
#include "CMDDrive/CmdDrive.h"
#include "CMDDrive/HostMessenger.h"
#include "exportobj.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <mutex>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void CopyFile(const std::string& from, const std::string& to)
{
    std::ofstream(to, std::ios::binary) << ReadAll(from);
}

template <typename Pred>
bool WaitFor(Pred pred, int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class ExportsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ShutdownCommandDriver();
        g_bExecutorGate = true;
        g_bScriptPacing = false;
        SetLogPath(L"");
        char pattern[] = "/tmp/vt_exports_XXXXXX";
        folder = mkdtemp(pattern);
        folder += "/";
        GetHostMessenger()->SetListener(&ExportsTest::Listen, this);
    }

    void TearDown() override
    {
        GetHostMessenger()->SetListener(nullptr, nullptr);
        ShutdownCommandDriver();
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    static void Listen(const std::wstring& line, void* context)
    {
        auto* self = static_cast<ExportsTest*>(context);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->messages.push_back(line);
    }

    bool Posted(const std::wstring& line)
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const std::wstring& message : messages)
            if (message == line)
                return true;
        return false;
    }

    std::string folder;
    std::mutex mutex;
    std::vector<std::wstring> messages;
};

// Runs a program with arguments; its exit code, or -1 when it had to be
// killed after the limit.
int RunTool(const std::vector<std::string>& args, int limitMs = 20000)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -2;
    int status = 0;
    const bool ended = WaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, limitMs);
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
}

TEST_F(ExportsTest, TheSharedLibraryExportsOnlyItsTwoFunctions)
{
    const std::string command = std::string("nm -D --defined-only '") + VELTRAC_LIBRARY_PATH + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    std::vector<std::string> own;
    char buffer[4096];
    while (std::fgets(buffer, sizeof(buffer), pipe)) {
        std::string line(buffer);
        const size_t last = line.find_last_of(' ');
        std::string name = line.substr(last + 1);
        name.erase(name.find_last_not_of("\r\n") + 1);
        own.push_back(name);
    }
    ASSERT_EQ(0, pclose(pipe)) << "nm could not read the library";
    std::sort(own.begin(), own.end());
    EXPECT_EQ((std::vector<std::string>{"CreateExportObj", "DestroyExportObj"}), own);
}

TEST_F(ExportsTest, TheSharedLibraryRunsAScriptAndCanBeRecreated)
{
    void* library = dlopen(VELTRAC_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, library) << dlerror();
    auto create = reinterpret_cast<CreateExportObjFn>(dlsym(library, "CreateExportObj"));
    auto destroy = reinterpret_cast<DestroyExportObjFn>(dlsym(library, "DestroyExportObj"));
    ASSERT_NE(nullptr, create);
    ASSERT_NE(nullptr, destroy);
    EXPECT_EQ(nullptr, dlsym(library, "_Z16GetCommandDriverv"));

    CopyFile(std::string(VELTRAC_TEST_DATA_DIR) + "/run_log.scmd", folder + "run.scmd");
    const std::string script = folder + "run.scmd";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        CVeltracAPI* engine = create();
        ASSERT_NE(nullptr, engine);
        engine->SetHostCallback(reinterpret_cast<void*>(&RunTool));
        engine->RunCommandFile(std::wstring(script.begin(), script.end()).c_str());
        EXPECT_FALSE(engine->IsIdle());
        ASSERT_TRUE(WaitFor([engine] { return engine->IsIdle(); }, 10000));
        destroy(engine);
        const std::string log = ReadAll(folder + "VeltracLog.log");
        EXPECT_NE(std::string::npos,
                  log.find("<INFO> Executing <" + script + "> finished.\n"))
            << log;
        std::remove((folder + "VeltracLog.log").c_str());
    }
    dlclose(library);
}

TEST_F(ExportsTest, MissingScriptStillEmptiesTheQueue)
{
    CVeltracAPI* engine = CreateExportObj();
    ASSERT_NE(nullptr, engine);
    EXPECT_TRUE(GetCommandDriver()->m_bHostDriven);
    engine->RunCommandFile((std::wstring(folder.begin(), folder.end()) + L"none.scmd").c_str());
    EXPECT_FALSE(engine->IsIdle());
    ASSERT_TRUE(WaitFor([engine] { return engine->IsIdle(); }, 5000));
    EXPECT_TRUE(Posted(L"<INFO> open file failed!"));
    DestroyExportObj(engine);
    EXPECT_EQ(nullptr, PeekCommandDriver());
}

TEST_F(ExportsTest, DefaultScriptIsTakenFromTheCurrentFolder)
{
    char previous[4096];
    ASSERT_NE(nullptr, getcwd(previous, sizeof(previous)));
    ASSERT_EQ(0, chdir(folder.c_str()));
    CVeltracAPI* engine = CreateExportObj();
    engine->RunDefaultCommandFile();
    ASSERT_TRUE(WaitFor([engine] { return engine->IsIdle(); }, 5000));
    EXPECT_TRUE(Posted(L"<CMD>  openfile QLX.scmd"));

    std::ofstream(folder + "veltrac.scmd") << "step_cmd\n";
    engine->RunDefaultCommandFile();
    ASSERT_TRUE(WaitFor([engine] { return engine->IsIdle(); }, 5000));
    EXPECT_TRUE(Posted(L"<CMD>  openfile veltrac.scmd"));
    EXPECT_TRUE(Posted(L"<INFO> Executing <veltrac.scmd> finished."));
    DestroyExportObj(engine);
    ASSERT_EQ(0, chdir(previous));
}

TEST_F(ExportsTest, DestroyWaitsUntilTheQueueIsEmpty)
{
    using Clock = std::chrono::steady_clock;
    CVeltracAPI* engine = CreateExportObj();
    auto start = Clock::now();
    DestroyExportObj(engine);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(200));

    engine = CreateExportObj();
    g_bExecutorGate = false;
    GetCommandDriver()->PostCommand(L"step_cmd x");
    ASSERT_FALSE(engine->IsIdle());
    std::thread opener([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        g_bExecutorGate = true;
    });
    start = Clock::now();
    DestroyExportObj(engine);
    const auto waited = Clock::now() - start;
    opener.join();
    EXPECT_GE(waited, std::chrono::milliseconds(700));
    // The line runs within one executor turn; the wait ends at the next step.
    EXPECT_LT(waited, std::chrono::milliseconds(700 + 1300));
}

TEST_F(ExportsTest, RunToolExitCodes)
{
    CopyFile(std::string(VELTRAC_TEST_DATA_DIR) + "/run_log.scmd", folder + "run.scmd");
    CopyFile(std::string(VELTRAC_TEST_DATA_DIR) + "/run_steps.scmd", folder + "steps.scmd");
    const std::string tool = VELTRAC_RUN_PATH;

    // The script's "step_cmd" runs at once while the script is queued, before
    // the log file has been chosen, so the log does not show it.
    EXPECT_EQ(0, RunTool({tool, folder + "run.scmd", "--timeout", "20"}));
    const std::string expected = std::string("\n") + kEngineVersionText + "\n"
                                 "<CMD>  enable continue_with_error\n"
                                 "<WARNING> Please open a DSN/SES file\n"
                                 "<INFO> Executing <" + folder + "run.scmd> finished.\n";
    EXPECT_EQ(expected, ReadAll(folder + "VeltracLog.log"));

    EXPECT_EQ(3, RunTool({tool, folder + "steps.scmd", "--timeout", "1"}));
    EXPECT_EQ(0, RunTool({tool, folder + "missing.scmd"}));
    EXPECT_EQ(2, RunTool({tool}));
    EXPECT_EQ(2, RunTool({tool, folder + "run.scmd", "--timeout"}));
    EXPECT_EQ(2, RunTool({tool, folder + "run.scmd", "--timeout", "soon"}));
    EXPECT_EQ(2, RunTool({tool, folder + "run.scmd", "extra"}));
}

} // namespace
