// Helpers shared by the tests: the private folders each test process runs in
// and a way to start the real programs.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace TalvoTest
{
// Creates the private folder of this test process and points HOME, TMPDIR,
// TALVO_HOME, the XDG folders and the Qt platform (offscreen) at it; false
// when the folder cannot be made. Called by the test mains before any test.
bool EnterPrivateEnvironment();

// Removes the private folder unless TALVO_TEST_KEEP is set.
void LeavePrivateEnvironment();

// The private folder of this test process (HOME, TMPDIR and TALVO_HOME live
// below it). Created before any test runs, removed at exit.
QString PrivateDir();

// A fresh, empty folder below the private folder.
QString NewTempDir(const QString& hint = QString());

// Writes a file (folders are created), returns false on failure.
bool WriteFile(const QString& path, const QByteArray& content);
QByteArray ReadFile(const QString& path);

// Path of a built program of the build tree ("talvo", "talvocon").
QString ProgramPath(const QString& name);

struct tRunResult
{
  int exitCode = -1;
  bool crashed = false;
  bool timedOut = false;
  QByteArray out;
  QByteArray err;
};

// Runs a built program with the given arguments and standard input, in the
// private environment (offscreen platform), waiting at most timeoutMs.
tRunResult RunProgram(const QString& name, const QStringList& args,
                      const QByteArray& input = QByteArray(),
                      const QProcessEnvironment& extraEnv = QProcessEnvironment(),
                      int timeoutMs = 30000);
}  // namespace TalvoTest
