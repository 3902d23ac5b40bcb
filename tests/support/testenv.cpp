#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace TalvoTest
{
namespace
{
QString& PrivateDirStore()
{
  static QString dir;
  return dir;
}
}  // namespace

QString PrivateDir() { return PrivateDirStore(); }

bool EnterPrivateEnvironment()
{
  const char* base = std::getenv("TALVO_TEST_TMP");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/talvo-test-XXXXXX";
  char* dir = mkdtemp(templ.data());
  if (!dir)
    return false;
  const QString privateDir = QString::fromLocal8Bit(dir);
  PrivateDirStore() = privateDir;
  for (const char* sub : {"home", "tmp", "talvohome", "config", "data", "cache"})
    QDir().mkpath(privateDir + "/" + sub);
  setenv("HOME", (privateDir + "/home").toLocal8Bit().constData(), 1);
  setenv("TMPDIR", (privateDir + "/tmp").toLocal8Bit().constData(), 1);
  setenv("TALVO_HOME", (privateDir + "/talvohome").toLocal8Bit().constData(), 1);
  setenv("XDG_CONFIG_HOME", (privateDir + "/config").toLocal8Bit().constData(), 1);
  setenv("XDG_DATA_HOME", (privateDir + "/data").toLocal8Bit().constData(), 1);
  setenv("XDG_CACHE_HOME", (privateDir + "/cache").toLocal8Bit().constData(), 1);
  QDir().mkpath(privateDir + "/runtime");
  QFile::setPermissions(privateDir + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  setenv("XDG_RUNTIME_DIR", (privateDir + "/runtime").toLocal8Bit().constData(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  unsetenv("TALVO");
  return true;
}

void LeavePrivateEnvironment()
{
  if (!std::getenv("TALVO_TEST_KEEP"))
    QDir(PrivateDir()).removeRecursively();
}

QString NewTempDir(const QString& hint)
{
  static std::atomic<int> counter{0};
  QString path = PrivateDir() + "/t" + QString::number(++counter) + (hint.isEmpty() ? QString() : "-" + hint);
  QDir().mkpath(path);
  return path;
}

bool WriteFile(const QString& path, const QByteArray& content)
{
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return false;
  return f.write(content) == content.size();
}

QByteArray ReadFile(const QString& path)
{
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return QByteArray();
  return f.readAll();
}

QString ProgramPath(const QString& name) { return QStringLiteral(TALVO_BUILD_DIR) + "/" + name; }

tRunResult RunProgram(const QString& name, const QStringList& args, const QByteArray& input,
                      const QProcessEnvironment& extraEnv, int timeoutMs)
{
  tRunResult result;
  QProcess proc;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  for (const QString& key : extraEnv.keys())
    env.insert(key, extraEnv.value(key));
  proc.setProcessEnvironment(env);
  proc.start(ProgramPath(name), args);
  if (!proc.waitForStarted(timeoutMs))
    return result;
  if (!input.isEmpty())
    proc.write(input);
  proc.closeWriteChannel();
  if (!proc.waitForFinished(timeoutMs))
  {
    result.timedOut = true;
    proc.kill();
    proc.waitForFinished(5000);
  }
  result.crashed = proc.exitStatus() == QProcess::CrashExit;
  result.exitCode = proc.exitCode();
  result.out = proc.readAllStandardOutput();
  result.err = proc.readAllStandardError();
  return result;
}
}  // namespace TalvoTest
