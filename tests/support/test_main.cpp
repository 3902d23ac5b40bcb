// Entry of the test programs: each process gets private HOME, TMPDIR,
// TALVO_HOME and XDG folders, so that no test touches the user's files, and
// an offscreen application object.
//
// Built twice: the core tests link the core only, without Qt Widgets, and
// run under a QGuiApplication; the user-interface tests (TALVO_TEST_UI_MAIN)
// run under a QApplication with the user-interface services installed, as
// the programs have them.
#include "testenv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#ifdef TALVO_TEST_UI_MAIN
#include "u_services.h"

#include <QApplication>
using tTestApplication = QApplication;
#else
#include <QGuiApplication>
using tTestApplication = QGuiApplication;
#endif

// A test file chooses the Qt application object of its process by defining
//   int talvo_test_app_kind = N;
// 0: none, 1: QCoreApplication, 2 (default): the test application above.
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
    tTestApplication app(argc, argv);
#ifdef TALVO_TEST_UI_MAIN
    InstallUserInterfaceServices();
#endif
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
