// Entry of the core test programs: each process gets private HOME, TMPDIR,
// TALVO_HOME and XDG folders, so that no test touches the user's files, and
// an offscreen QGuiApplication. These programs link the core only, without
// Qt Widgets.
#include "testenv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>

// A test file chooses the Qt application object of its process by defining
//   int talvo_test_app_kind = N;
// 0: none, 1: QCoreApplication, 2 (default): QGuiApplication (offscreen).
extern "C" int talvo_test_app_kind __attribute__((weak));

int main(int argc, char** argv)
{
  if (!TalvoTest::EnterPrivateEnvironment())
    return 3;
  ::testing::InitGoogleTest(&argc, argv);
  const int kind = &talvo_test_app_kind ? talvo_test_app_kind : 2;
  int result;
  if (kind == 2)
  {
    QGuiApplication app(argc, argv);
    result = RUN_ALL_TESTS();
  }
  else if (kind == 1)
  {
    QCoreApplication app(argc, argv);
    result = RUN_ALL_TESTS();
  }
  else
    result = RUN_ALL_TESTS();
  TalvoTest::LeavePrivateEnvironment();
  return result;
}
