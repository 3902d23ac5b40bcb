// Entry of every test program: each process gets private HOME, TMPDIR,
// TALVO_HOME and XDG folders, so that no test touches the user's files,
// and an offscreen widget application object.
#include "testenv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace TalvoTest
{
void SetPrivateDir(const QString& dir);
}

// A test file chooses the Qt application object of its process by defining
//   int talvo_test_app_kind = N;
// 0: none, 1: QCoreApplication, 2 (default): QApplication (offscreen).
extern "C" int talvo_test_app_kind __attribute__((weak));

int main(int argc, char** argv)
{
  const char* base = std::getenv("TALVO_TEST_TMP");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/talvo-test-XXXXXX";
  char* dir = mkdtemp(templ.data());
  if (!dir)
    return 3;
  const QString privateDir = QString::fromLocal8Bit(dir);
  TalvoTest::SetPrivateDir(privateDir);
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

  ::testing::InitGoogleTest(&argc, argv);
  const int kind = &talvo_test_app_kind ? talvo_test_app_kind : 2;
  int result;
  if (kind == 2)
  {
    QApplication app(argc, argv);
    result = RUN_ALL_TESTS();
  }
  else if (kind == 1)
  {
    QCoreApplication app(argc, argv);
    result = RUN_ALL_TESTS();
  }
  else
    result = RUN_ALL_TESTS();
  if (!std::getenv("TALVO_TEST_KEEP"))
    QDir(privateDir).removeRecursively();
  return result;
}
