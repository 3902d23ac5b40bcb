// The crash handler: trimming of the dump folder, installing and removing,
// and real crashes of child processes writing their reports.
#include "application/crashhandler.h"
#include "folders.h"
#include "messages.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern "C" int talvo_test_app_kind;
int talvo_test_app_kind = 0;  // no Qt application object

using namespace Application;

namespace
{
constexpr std::int64_t MiB = 1024 * 1024;

QDateTime At(int seconds)
{
  return QDateTime::fromSecsSinceEpoch(1700000000 + seconds, Qt::UTC);
}

// Creates a file of the given (sparse) size.
void MakeDump(const QString& path, std::int64_t size)
{
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_TRUE(file.resize(size));
  file.close();
  // Creation times on disk have the resolution of the kernel's coarse clock.
  QThread::msleep(25);
}

QStringList Sorted(QStringList list)
{
  list.sort();
  return list;
}
}  // namespace

struct tTrimCase
{
  const char* name;
  QVector<tDumpFile> dumps;  // in any order
  QStringList deleted;
};

TEST(CrashDumpTrim, SelectsWhatTheBudgetDoesNotHold)
{
  const std::int64_t budget = CrashDumpBudget;
  const tTrimCase cases[] = {
      {"empty folder", {}, {}},
      {"exactly the budget stays",
       {{"a", At(3), 10 * MiB}, {"b", At(2), 10 * MiB}, {"c", At(1), 0}},
       {}},
      {"12, 10, 1 MiB newest first: the 10 ends the walk, the 1 goes although it fits",
       {{"old1", At(1), 1 * MiB}, {"new12", At(3), 12 * MiB}, {"mid10", At(2), 10 * MiB}},
       {"mid10", "old1"}},
      {"newest alone above the budget takes all with it",
       {{"huge", At(9), budget + 1}, {"small", At(1), 10}, {"small2", At(2), 10}},
       {"huge", "small", "small2"}},
      {"one byte over after the first",
       {{"n", At(5), budget - 100}, {"o", At(4), 101}},
       {"o"}},
  };
  for (const tTrimCase& c : cases)
    EXPECT_EQ(Sorted(DumpsToDelete(c.dumps, budget)), Sorted(c.deleted)) << c.name;
}

TEST(CrashDumpTrim, OnDiskCountsAllVersionsAndKeepsFolders)
{
  const QString root = TalvoTest::NewTempDir("crash-dumps");
  // Oldest first: an older version's dump, then the running version's.
  MakeDump(root + "/9.4.0/old-small.dmp", 1 * MiB);
  MakeDump(root + "/9.4.0/old-big.dmp", 10 * MiB);
  MakeDump(root + "/9.5.1/new.dmp", 12 * MiB);
  QDir().mkpath(root + "/9.3.0/empty");
  // Hidden files are not listed and stay.
  ASSERT_TRUE(TalvoTest::WriteFile(root + "/9.5.1/.keep", QByteArray(64, 'x')));

  const QStringList deleted = TrimCrashDumps(root);
  EXPECT_EQ(Sorted(deleted), Sorted({root + "/9.4.0/old-big.dmp", root + "/9.4.0/old-small.dmp"}));
  EXPECT_TRUE(QFile::exists(root + "/9.5.1/new.dmp"));
  EXPECT_FALSE(QFile::exists(root + "/9.4.0/old-small.dmp"));
  EXPECT_TRUE(QFile::exists(root + "/9.5.1/.keep"));
  EXPECT_TRUE(QFileInfo(root + "/9.4.0").isDir());
  EXPECT_TRUE(QFileInfo(root + "/9.3.0/empty").isDir());
}

TEST(CrashHandler, DumpFolderIsPerVersionBelowApplicationData)
{
  QCoreApplication::setApplicationName("Talvo");
  EXPECT_EQ(CrashDumpFolder(), GetAppDataDir() + "/crash-dumps/" + GetVersionString());
}

TEST(CrashHandler, UnderDebuggerOnlyTrims)
{
  const QString root = TalvoTest::NewTempDir("dbg") + "/crash-dumps";
  MakeDump(root + "/9.5.1/a.dmp", CrashDumpBudget + 1);
  InstallCrashHandlerIn(root + "/9.5.1", true);
  EXPECT_FALSE(IsCrashHandlerInstalled());
  EXPECT_FALSE(QFile::exists(root + "/9.5.1/a.dmp"));
  EXPECT_TRUE(QFileInfo(root + "/9.5.1").isDir());
}

TEST(CrashHandler, CreatesMissingFolderAndRestoresPreviousHandlers)
{
  struct sigaction mine = {};
  mine.sa_handler = [](int) {};
  sigemptyset(&mine.sa_mask);
  struct sigaction saved;
  ASSERT_EQ(sigaction(SIGFPE, &mine, &saved), 0);

  const QString folder = TalvoTest::NewTempDir("inst") + "/crash-dumps/9.5.1";
  InstallCrashHandlerIn(folder, false);
  EXPECT_TRUE(IsCrashHandlerInstalled());
  EXPECT_TRUE(QFileInfo(folder).isDir());
  struct sigaction now;
  sigaction(SIGFPE, nullptr, &now);
  EXPECT_NE(now.sa_handler, mine.sa_handler);
  EXPECT_TRUE(now.sa_flags & SA_ONSTACK);

  // A second install leaves the first in place.
  const QString other = TalvoTest::NewTempDir("inst2") + "/crash-dumps/9.5.1";
  InstallCrashHandlerIn(other, false);
  EXPECT_TRUE(IsCrashHandlerInstalled());

  RemoveCrashHandler();
  EXPECT_FALSE(IsCrashHandlerInstalled());
  sigaction(SIGFPE, nullptr, &now);
  EXPECT_EQ(now.sa_handler, mine.sa_handler);
  stack_t stack;
  ASSERT_EQ(sigaltstack(nullptr, &stack), 0);
  EXPECT_TRUE(stack.ss_flags & SS_DISABLE);
  RemoveCrashHandler();  // nothing installed: no effect
  sigaction(SIGFPE, &saved, nullptr);
}

namespace
{
volatile int* NullPointer = nullptr;
volatile int RecursionLimit = -1;

int Recurse(int depth)
{
  volatile char block[1024];
  block[0] = char(depth);
  if (depth == RecursionLimit)
    return 0;
  return Recurse(depth + 1) + block[0];
}

// Runs crash in a child process and returns its wait status.
int CrashChild(void (*crash)())
{
  const pid_t pid = fork();
  if (pid == 0)
  {
    struct rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    crash();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

QStringList Reports(const QString& folder)
{
  QStringList list;
  for (const QString& name : QDir(folder).entryList({"crash-*.txt"}, QDir::Files))
    list.append(folder + "/" + name);
  return list;
}
}  // namespace

struct tCrashCase
{
  const char* name;
  int signal;
  void (*crash)();
};

TEST(CrashHandler, ChildCrashWritesReportAndDiesBySignal)
{
  const tCrashCase cases[] = {
      {"null pointer write", SIGSEGV, [] { *NullPointer = 1; }},
      {"stack overflow (alternate stack)", SIGSEGV, [] { Recurse(0); }},
      {"abort", SIGABRT, [] { abort(); }},
      {"floating point", SIGFPE, [] { raise(SIGFPE); }},
      {"bus", SIGBUS, [] { raise(SIGBUS); }},
      {"illegal instruction", SIGILL, [] { raise(SIGILL); }},
  };
  for (const tCrashCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    const QString folder = TalvoTest::NewTempDir("dumps") + "/crash-dumps/9.5.1";
    InstallCrashHandlerIn(folder, false);
    ASSERT_TRUE(IsCrashHandlerInstalled());
    const int status = CrashChild(c.crash);
    RemoveCrashHandler();

    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), c.signal);
    const QStringList reports = Reports(folder);
    ASSERT_EQ(reports.size(), 1);
    const QByteArray report = TalvoTest::ReadFile(reports.first());
    EXPECT_TRUE(report.startsWith("Talvo crash report\nVersion: " + GetVersionString().toLatin1() + "\n"));
    EXPECT_TRUE(report.contains("\nBacktrace:\n"));
    const int maps = report.indexOf("\nMemory map:\n");
    ASSERT_GE(maps, 0);
    EXPECT_TRUE(report.indexOf("[stack]", maps) > maps);
    const QByteArray names[] = {"", "", "", "", "SIGILL", "", "SIGABRT", "SIGBUS", "SIGFPE", "", "", "SIGSEGV"};
    EXPECT_TRUE(report.contains("Signal: " + QByteArray::number(c.signal) + " (" + names[c.signal] + ")\n"));
  }
}

TEST(CrashHandler, AfterRemovalCrashesWriteNothing)
{
  const QString folder = TalvoTest::NewTempDir("removed") + "/crash-dumps/9.5.1";
  InstallCrashHandlerIn(folder, false);
  RemoveCrashHandler();
  const int status = CrashChild([] { *NullPointer = 1; });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  EXPECT_TRUE(Reports(folder).isEmpty());
}

// A child that asks to be traced sees its tracer. Where the system refuses
// tracing, the child has none and must see none.
TEST(CrashHandler, SeesAnAttachedTracer)
{
  EXPECT_FALSE(IsDebuggerAttached());
  const pid_t pid = fork();
  if (pid == 0)
  {
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
      _exit(IsDebuggerAttached() ? 4 : 3);
    _exit(IsDebuggerAttached() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3)
    << "exit " << WEXITSTATUS(status) << ": 1 = a tracer was not seen, 4 = one was seen without tracing";
}
