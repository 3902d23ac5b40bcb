// Crash handler around the event loop: while it is installed, a fatal signal
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) writes a crash report into the
// per-user crash-dump folder and then lets the default action of the signal
// end the process. The folder of all versions is kept within a size budget.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>

#include <cstdint>

namespace Application
{
// Total size of all files below "crash-dumps" (all versions together).
constexpr std::int64_t CrashDumpBudget = 20971520;

// Application-data folder + "/crash-dumps/" + version text.
QString CrashDumpFolder();

// Prepares the dump folder, trims old dumps and installs the handler unless a
// debugger is attached or a handler is installed already.
void InstallCrashHandler();
// Gives signal handling back to what it was before the install.
void RemoveCrashHandler();
bool IsCrashHandlerInstalled();

// True when a tracer (debugger) is attached to this process.
bool IsDebuggerAttached();

// The work of InstallCrashHandler with the folder and the debugger query
// given by the caller.
void InstallCrashHandlerIn(const QString& dumpFolder, bool debuggerAttached);

struct tDumpFile
{
  QString path;
  QDateTime created;
  std::int64_t size = 0;
};

// Of the given dumps (any order), the paths to delete: walking from the newest
// with a running total, the first dump that would exceed the budget ends the
// walk, and it and all older ones are deleted.
QStringList DumpsToDelete(QVector<tDumpFile> dumps, std::int64_t budget = CrashDumpBudget);

// Lists every visible file below root (recursively) and deletes those that
// DumpsToDelete selects. Folders are never removed. Returns the deleted paths.
QStringList TrimCrashDumps(const QString& root, std::int64_t budget = CrashDumpBudget);
}  // namespace Application
