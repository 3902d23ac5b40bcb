// The start-up file, the platform's file-open requests and the splash screen.
#include "application/startupfile.h"
#include "application/talvoapp_private.h"
#include "application/talvosplashscreen.h"
#include "messages.h"
#include "restore.h"
#include "restoresettings.h"
#include "talvoopt.h"
#include "talvorc.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileOpenEvent>
#include <QMouseEvent>
#include <QPointer>

#include <functional>
#include <vector>

using namespace Application;

namespace
{
// The private part of an application object for the file-open filter; it
// is never deleted because its shut-down belongs to a real run.
cTalvoAppPrivate* NewAppPrivate()
{
  static int argc = 1;
  static char name[] = "talvo";
  static char* argv[] = {name, nullptr};
  return new cTalvoAppPrivate(argc, argv, 0, nullptr);
}

cArgsTalvo* Args()
{
  if (!TalvoArgs())
    SetTalvoArgs(new cArgsTalvo("Talvo", "talvo", QStringList(), "", "TALVO"));
  return TalvoArgs();
}

// A fresh folder as the current folder, the project settings pointing into
// it; the current folder, the settings and the file argument of before come
// back at the end.
class StartupFile : public ::testing::Test
{
 protected:
  void SetUp() override
  {
    cTalvoRc::Instance().SetString("Project.Dir", "unchanged");
    cTalvoRc::Instance().SetString("Directories.Tpj", m_Root + "/search");
    cTalvoRc::Instance().SetString("Directories.UseSystemDirs", "0");
  }
  void Touch(const QString& relative) { ASSERT_TRUE(TalvoTest::WriteFile(m_Root + "/" + relative, "")); }

  QString m_Root = TalvoTest::NewTempDir("startup");
  TalvoTest::tRestoreCurrentDirOnExit m_Current{m_Root};
  TalvoTest::tRestoreSettingsOnExit m_Settings{{"Project.Dir", "Directories.Tpj", "Directories.UseSystemDirs"}};
  TalvoTest::tRestoreOnExit<QString> m_FileName{Args()->FileName};
};
}  // namespace

// A project file or folder argument sets the project folder; a document
// argument stays unopened and changes nothing.
TEST_F(StartupFile, ArgumentNamingAProjectSetsTheProjectFolder)
{
  Touch("proj/talvo.tpj");
  Touch("other/talvo.tpj");
  Touch("search/found/talvo.tpj");
  Touch("board.brd");
  const QString root = m_Root;
  const struct
  {
    const char* name;
    QString argument;
    QString projectDir;   // expected "Project.Dir"
  } cases[] = {
      {"no argument", "", "unchanged"},
      {"project folder here, joined as it stands", "proj", "./proj"},
      {"project file by path", root + "/other/talvo.tpj", root + "/other"},
      {"project folder on the search path", "found", root + "/search/found"},
      {"missing project file", root + "/gone/talvo.tpj", "unchanged"},
      {"document", "board.brd", "unchanged"},
      {"document without extension", "board", "unchanged"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    cTalvoRc::Instance().SetString("Project.Dir", "unchanged");
    Args()->FileName = c.argument;
    ResolveStartupFile();
    EXPECT_EQ(cTalvoRc::Instance().GetString("Project.Dir"), c.projectDir);
    EXPECT_EQ(Args()->FileName, c.argument) << "the argument itself stays";
  }
}

TEST(FileOpenRequests, TheLastRequestBecomesTheFileArgument)
{
  cTalvoAppPrivate* app = NewAppPrivate();
  InstallFileOpenFilter(app, QCoreApplication::instance());
  TalvoTest::tRestoreOnExit<QString> fileName(Args()->FileName, "from-command-line.brd");

  QFileOpenEvent first("/f/first.brd");
  QFileOpenEvent second("/f/second.sch");
  EXPECT_TRUE(QCoreApplication::sendEvent(qApp, &first));
  EXPECT_TRUE(QCoreApplication::sendEvent(qApp, &second));
  EXPECT_EQ(Args()->FileName, "/f/second.sch");
  EXPECT_TRUE(app->FileOpenRequestSeen());

  // Other events pass through.
  QEvent other(QEvent::User);
  cDelayedFileOpenEventFilter filter(app);
  EXPECT_FALSE(filter.eventFilter(qApp, &other));
}

TEST(SplashScreen, ShowsLoadingWithoutAPictureAndIgnoresClicks)
{
  QPointer<cTalvoSplashScreen> splash = ShowSplashScreen();
  ASSERT_TRUE(splash);
  EXPECT_TRUE(splash->isVisible());
  EXPECT_EQ(splash->message(), "Loading...");
  EXPECT_TRUE(splash->pixmap().isNull());
  QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(splash, &click);
  EXPECT_TRUE(splash->isVisible());
  splash->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(splash.isNull());
}

TEST(StartupFileProgram, AProjectFileOnTheCommandLineBecomesTheProjectOfTheRun)
{
  const QString root = TalvoTest::NewTempDir("program");
  ASSERT_TRUE(TalvoTest::WriteFile(root + "/proj/talvo.tpj", ""));
  const struct
  {
    const char* name;
    QString argument;
    QString projectDir;   // null: not stored
  } cases[] = {
      {"project file", root + "/proj/talvo.tpj", root + "/proj"},
      {"document without a resolver", root + "/proj/board.brd", QString()},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    const QString data = TalvoTest::NewTempDir("data");
    QProcessEnvironment env;
    env.insert("XDG_DATA_HOME", data);
    env.insert("XDG_CONFIG_HOME", TalvoTest::NewTempDir("config"));
    const auto r = TalvoTest::RunProgram("talvo", {c.argument}, QByteArray(), env);
    ASSERT_FALSE(r.timedOut);
    ASSERT_FALSE(r.crashed) << r.err.toStdString();
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QByteArray settings =
        TalvoTest::ReadFile(data + "/Talvo/settings/" + GetVersionString() + "/talvorc");
    ASSERT_FALSE(settings.isEmpty());
    const QByteArray line = "Project.Dir = \"" + c.projectDir.toUtf8() + "\"";
    EXPECT_EQ(settings.contains(line), !c.projectDir.isNull()) << settings.toStdString();
  }
}
