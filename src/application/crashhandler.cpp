#include "application/crashhandler.h"

#include "folders.h"
#include "messages.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace Application
{
namespace
{
const int HandledSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int SignalCount = sizeof(HandledSignals) / sizeof(HandledSignals[0]);

// Everything the signal handler needs is prepared at install time: the
// handler itself only uses open, read, write, close and the signal calls.
bool Installed = false;
struct sigaction PreviousActions[SignalCount];
stack_t PreviousStack;
void* AltStackMemory = nullptr;
char DumpFolderBuffer[4096];
char VersionBuffer[64];
volatile sig_atomic_t HandlerRunning = 0;

void WriteRaw(int fd, const char* text, size_t length)
{
  while (length > 0)
  {
    const ssize_t n = ::write(fd, text, length);
    if (n <= 0)
      return;
    text += n;
    length -= size_t(n);
  }
}

void WriteText(int fd, const char* text)
{
  WriteRaw(fd, text, std::strlen(text));
}

// Decimal or hexadecimal digits of a number into buffer (no allocation).
const char* FormatNumber(unsigned long long value, unsigned base, char* buffer, size_t size)
{
  char* end = buffer + size - 1;
  *end = 0;
  char* p = end;
  do
  {
    const unsigned digit = unsigned(value % base);
    *--p = char(digit < 10 ? '0' + digit : 'a' + digit - 10);
    value /= base;
  } while (value && p > buffer);
  return p;
}

const char* SignalName(int sig)
{
  switch (sig)
  {
  case SIGSEGV: return "SIGSEGV";
  case SIGBUS: return "SIGBUS";
  case SIGFPE: return "SIGFPE";
  case SIGILL: return "SIGILL";
  case SIGABRT: return "SIGABRT";
  default: return "signal";
  }
}

void AppendText(char* buffer, size_t size, const char* text)
{
  const size_t used = std::strlen(buffer);
  if (used + 1 >= size)
    return;
  std::strncat(buffer, text, size - used - 1);
}

void WriteReport(int sig, siginfo_t* info)
{
  if (!DumpFolderBuffer[0])
    return;
  char path[sizeof(DumpFolderBuffer) + 64];
  char number[32];
  path[0] = 0;
  AppendText(path, sizeof(path), DumpFolderBuffer);
  AppendText(path, sizeof(path), "/crash-");
  AppendText(path, sizeof(path), FormatNumber((unsigned long long)time(nullptr), 10, number, sizeof(number)));
  AppendText(path, sizeof(path), "-");
  AppendText(path, sizeof(path), FormatNumber((unsigned long long)getpid(), 10, number, sizeof(number)));
  AppendText(path, sizeof(path), ".txt");
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0)
    return;
  WriteText(fd, "Talvo crash report\nVersion: ");
  WriteText(fd, VersionBuffer);
  WriteText(fd, "\nProcess: ");
  WriteText(fd, FormatNumber((unsigned long long)getpid(), 10, number, sizeof(number)));
  WriteText(fd, "\nSignal: ");
  WriteText(fd, FormatNumber((unsigned long long)sig, 10, number, sizeof(number)));
  WriteText(fd, " (");
  WriteText(fd, SignalName(sig));
  WriteText(fd, ")\n");
  if (info && (sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL))
  {
    WriteText(fd, "Address: 0x");
    WriteText(fd, FormatNumber((unsigned long long)(uintptr_t)info->si_addr, 16, number, sizeof(number)));
    WriteText(fd, "\n");
  }
  WriteText(fd, "\nBacktrace:\n");
  void* frames[128];
  const int count = backtrace(frames, 128);
  backtrace_symbols_fd(frames, count, fd);
  WriteText(fd, "\nMemory map:\n");
  const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (maps >= 0)
  {
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(maps, buffer, sizeof(buffer))) > 0)
      WriteRaw(fd, buffer, size_t(n));
    ::close(maps);
  }
  ::close(fd);
}

void CrashSignalHandler(int sig, siginfo_t* info, void*)
{
  if (!HandlerRunning)
  {
    HandlerRunning = 1;
    WriteReport(sig, info);
  }
  // Hand the signal to its default action: the process ends as it would have
  // without the handler (core file, exit status by signal).
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof(dfl));
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
}

void CopyToBuffer(const QString& text, char* buffer, size_t size)
{
  const QByteArray bytes = QFile::encodeName(text);
  const size_t n = std::min(size - 1, size_t(bytes.size()));
  std::memcpy(buffer, bytes.constData(), n);
  buffer[n] = 0;
}

QDateTime CreationTime(const QFileInfo& info)
{
  const QDateTime born = info.birthTime();
  return born.isValid() ? born : info.lastModified();
}
}  // namespace

QString CrashDumpFolder()
{
  return QStringLiteral("%1/crash-dumps/%2%3").arg(GetAppDataDir(), GetVersionString(), QString());
}

bool IsCrashHandlerInstalled()
{
  return Installed;
}

bool IsDebuggerAttached()
{
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return false;
  const QList<QByteArray> lines = status.readAll().split('\n');
  for (const QByteArray& line : lines)
    if (line.startsWith("TracerPid:"))
      return line.mid(10).trimmed().toLongLong() != 0;
  return false;
}

QStringList DumpsToDelete(QVector<tDumpFile> dumps, std::int64_t budget)
{
  std::stable_sort(dumps.begin(), dumps.end(),
                   [](const tDumpFile& a, const tDumpFile& b) { return a.created > b.created; });
  QStringList result;
  std::int64_t total = 0;
  bool walking = true;
  for (const tDumpFile& dump : dumps)
  {
    if (walking && dump.size + total <= budget)
    {
      total += dump.size;
      continue;
    }
    walking = false;
    result.append(dump.path);
  }
  return result;
}

QStringList TrimCrashDumps(const QString& root, std::int64_t budget)
{
  QVector<tDumpFile> dumps;
  QDirIterator it(root, {QStringLiteral("*")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext())
  {
    it.next();
    const QFileInfo info = it.fileInfo();
    dumps.append({info.filePath(), CreationTime(info), info.size()});
  }
  QStringList deleted;
  for (const QString& path : DumpsToDelete(dumps, budget))
    if (QFile::remove(path))
      deleted.append(path);
  return deleted;
}

void InstallCrashHandlerIn(const QString& dumpFolder, bool debuggerAttached)
{
  if (!QFileInfo::exists(dumpFolder))
    QDir().mkpath(dumpFolder);
  TrimCrashDumps(QFileInfo(dumpFolder).absolutePath());
  if (debuggerAttached || Installed)
    return;

  CopyToBuffer(dumpFolder, DumpFolderBuffer, sizeof(DumpFolderBuffer));
  CopyToBuffer(GetVersionString(), VersionBuffer, sizeof(VersionBuffer));
  // The first call of backtrace() may load the unwinder; do it now, not in
  // the handler.
  void* frames[4];
  backtrace(frames, 4);

  const size_t stackSize = std::max<size_t>(SIGSTKSZ, 65536);
  AltStackMemory = std::malloc(stackSize);
  if (AltStackMemory)
  {
    stack_t stack;
    stack.ss_sp = AltStackMemory;
    stack.ss_size = stackSize;
    stack.ss_flags = 0;
    if (sigaltstack(&stack, &PreviousStack) != 0)
    {
      std::free(AltStackMemory);
      AltStackMemory = nullptr;
    }
  }
  struct sigaction action;
  std::memset(&action, 0, sizeof(action));
  action.sa_sigaction = CrashSignalHandler;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < SignalCount; ++i)
    sigaction(HandledSignals[i], &action, &PreviousActions[i]);
  HandlerRunning = 0;
  Installed = true;
}

void InstallCrashHandler()
{
  InstallCrashHandlerIn(CrashDumpFolder(), IsDebuggerAttached());
}

void RemoveCrashHandler()
{
  if (!Installed)
    return;
  for (int i = 0; i < SignalCount; ++i)
    sigaction(HandledSignals[i], &PreviousActions[i], nullptr);
  if (AltStackMemory)
  {
    stack_t current;
    if (sigaltstack(nullptr, &current) == 0 && current.ss_sp == AltStackMemory)
    {
      if (PreviousStack.ss_flags & SS_DISABLE)
      {
        stack_t off;
        std::memset(&off, 0, sizeof(off));
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
      }
      else
        sigaltstack(&PreviousStack, nullptr);
    }
    std::free(AltStackMemory);
    AltStackMemory = nullptr;
  }
  DumpFolderBuffer[0] = 0;
  Installed = false;
}
}  // namespace Application
