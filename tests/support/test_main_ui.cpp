// Entry of the user-interface test programs: each process gets private
// HOME, TMPDIR, TALVO_HOME and XDG folders, so that no test touches the
// user's files, and an offscreen QApplication with the user-interface
// services installed, as the programs have them.
#include "testenv.h"
#include "u_services.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>

// A test file chooses the Qt application object of its process by defining
//   int talvo_test_app_kind = N;
// 0: none, 1: QCoreApplication, 2 (default): QApplication (offscreen).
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
    QApplication app(argc, argv);
    InstallUserInterfaceServices();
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
