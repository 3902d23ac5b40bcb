// The start-up file, the first window, the platform's file-open requests and
// the splash screen.
#include "application/startupfile.h"
#include "application/talvoapp_private.h"
#include "application/talvosplashscreen.h"
#include "messages.h"
#include "talvoopt.h"
#include "talvorc.h"
#include "testenv.h"
#include "u_window.h"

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
// ---- the file-name resolver of the dialog framework
struct tResolverCall
{
  QString name, key, initial, pattern;
  bool nullFilter = false;
  int flags = -1;
};
std::vector<tResolverCall> ResolverCalls;
QString ResolverAnswer;   // null: the resolver reports failure

bool FakeAskFileName(QString& name, const QString& key, const QString& filter, const QString& initial,
                     const QString& pattern, int flags)
{
  ResolverCalls.push_back({name, key, initial, pattern, filter.isNull(), flags});
  if (ResolverAnswer.isNull())
    return false;
  name = ResolverAnswer;
  return true;
}

// ---- the control panel
class tPanel : public cBaseWindow
{
 public:
  tPanel() : cBaseWindow(wkTpj, QIcon(), 13, true) {}
  bool ShowsFile(const QString&) override { return false; }
};

struct tOpenFileCall
{
  QString path, text, locationPath;
  int openFlags, mode, position, options;
  bool noLayers;
};

class tPanelService : public cControlPanelService
{
 public:
  cBaseWindow* Instance() override
  {
    if (!panel)
      panel = new tPanel;
    return panel;
  }
  void OpenProject(cBaseWindow* p, const QString& dir, bool reopen) override
  {
    EXPECT_EQ(p, panel.data());
    projects << dir;
    reopenFlags.push_back(reopen);
  }
  QWidget* OpenFile(cBaseWindow* p, const QString& path, int openFlags, int mode, const QStringList* layers,
                    int position, const QString& text, const QString& locationPath, int options) override
  {
    EXPECT_EQ(p, panel.data());
    files.push_back({path, text, locationPath, openFlags, mode, position, options, layers == nullptr});
    return nullptr;
  }
  QPointer<tPanel> panel;
  QStringList projects;
  std::vector<bool> reopenFlags;
  std::vector<tOpenFileCall> files;
};

int ManagedUpdates = 0;
void CountManagedUpdate() { ++ManagedUpdates; }

// The private part of an application object for the first-window code; it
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

class StartupFile : public ::testing::Test
{
 protected:
  void SetUp() override
  {
    m_Root = TalvoTest::NewTempDir("startup");
    m_OldCurrent = QDir::currentPath();
    QDir::setCurrent(m_Root);
    ResolverCalls.clear();
    ResolverAnswer = QString();
    RegisterAskFileName(FakeAskFileName);
    cTalvoRc::Instance().SetString("Project.Dir", "unchanged");
    cTalvoRc::Instance().SetString("Directories.Tpj", m_Root + "/search");
    cTalvoRc::Instance().SetString("Directories.UseSystemDirs", "0");
  }
  void TearDown() override
  {
    QDir::setCurrent(m_OldCurrent);
    RegisterAskFileName(nullptr);
    Args()->FileName = QString();
  }
  void Touch(const QString& relative) { ASSERT_TRUE(TalvoTest::WriteFile(m_Root + "/" + relative, "")); }

  QString m_Root;
  QString m_OldCurrent;
};
}  // namespace

TEST_F(StartupFile, ArgumentBecomesProjectOrDocument)
{
  Touch("proj/talvo.tpj");
  Touch("other/talvo.tpj");
  Touch("search/found/talvo.tpj");
  const QString root = m_Root;
  const struct
  {
    const char* name;
    QString argument;
    QString answer;          // resolver result, null = failure
    QString document;        // expected result
    QString projectDir;      // expected "Project.Dir"
    QString resolverName;    // expected name handed to the resolver, null = not asked
  } cases[] = {
      {"no argument", "", "x", "", "unchanged", QString()},
      {"project folder here, joined as it stands", "proj", "x", "", "./proj", QString()},
      {"project file by path", root + "/other/talvo.tpj", "x", "", root + "/other", QString()},
      {"project folder on the search path", "found", "x", "", root + "/search/found", QString()},
      {"missing project file is tried as a document", root + "/gone/talvo.tpj", "/r/talvo.tpj", "/r/talvo.tpj",
       "unchanged", root + "/gone/talvo.tpj"},
      {"no extension gets .brd", "board", "/r/board.brd", "/r/board.brd", "unchanged", "board.brd"},
      {"other extensions stay", "sheet.sch", "/r/sheet.sch", "/r/sheet.sch", "unchanged", "sheet.sch"},
      {"rejected by the resolver", "nothing.brd", QString(), "", "unchanged", "nothing.brd"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    cTalvoRc::Instance().SetString("Project.Dir", "unchanged");
    ResolverCalls.clear();
    ResolverAnswer = c.answer;
    Args()->FileName = c.argument;
    const QString document = ResolveStartupFile();
    EXPECT_EQ(document, c.document);
    EXPECT_FALSE(document.isNull());
    EXPECT_EQ(cTalvoRc::Instance().GetString("Project.Dir"), c.projectDir);
    if (c.resolverName.isNull())
    {
      EXPECT_TRUE(ResolverCalls.empty());
    }
    else
    {
      ASSERT_EQ(ResolverCalls.size(), 1u);
      const tResolverCall& call = ResolverCalls[0];
      EXPECT_EQ(call.name, c.resolverName);
      EXPECT_EQ(call.initial, c.resolverName);
      EXPECT_EQ(call.key, "TALVO");
      EXPECT_TRUE(call.nullFilter);
      EXPECT_TRUE(call.pattern.isEmpty());
      EXPECT_EQ(call.flags, 0);
    }
  }
}

TEST_F(StartupFile, WithoutAResolverTheDocumentIsDropped)
{
  RegisterAskFileName(nullptr);
  Args()->FileName = "board.brd";
  EXPECT_EQ(ResolveStartupFile(), "");
}

TEST(FirstWindow, WithoutAControlPanelNothingOpens)
{
  cTalvoAppPrivate* app = NewAppPrivate();
  RegisterControlPanelService(nullptr);
  EXPECT_FALSE(OpenFirstWindow(app, "/p", "d.brd"));
  EXPECT_FALSE(app->FirstWindowOpened());
  OpenStartupFile("d.brd");   // nothing to open with: harmless
}

TEST(FirstWindow, OpensThePanelTheProjectAndLaterTheDocument)
{
  const struct
  {
    const char* name;
    QString projectDir;
    QString document;
  } cases[] = {
      {"nothing asked", "", ""},
      {"project", "/work/proj", ""},
      {"project and document", "/work/proj", "/work/proj/a.brd"},
  };
  RegisterRequestManagedFoldersUpdate(CountManagedUpdate);
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    tPanelService service;
    RegisterControlPanelService(&service);
    ManagedUpdates = 0;
    cTalvoAppPrivate* app = NewAppPrivate();
    EXPECT_TRUE(OpenFirstWindow(app, c.projectDir, c.document));
    ASSERT_TRUE(service.panel);
    EXPECT_TRUE(service.panel->isVisible());
    EXPECT_TRUE(app->FirstWindowOpened());
    EXPECT_EQ(ManagedUpdates, 1);
    EXPECT_EQ(service.projects, c.projectDir.isEmpty() ? QStringList() : QStringList{c.projectDir});
    EXPECT_EQ(service.reopenFlags, c.projectDir.isEmpty() ? std::vector<bool>{} : std::vector<bool>{true});
    // The document waits for the event loop.
    EXPECT_TRUE(service.files.empty());
    QCoreApplication::processEvents();
    if (c.document.isEmpty())
    {
      EXPECT_TRUE(service.files.empty());
    }
    else
    {
      ASSERT_EQ(service.files.size(), 1u);
      const tOpenFileCall& f = service.files[0];
      EXPECT_EQ(f.path, c.document);
      EXPECT_EQ(f.openFlags, 0);
      EXPECT_EQ(f.mode, 1);
      EXPECT_TRUE(f.noLayers);
      EXPECT_EQ(f.position, 0);
      EXPECT_TRUE(f.text.isEmpty());
      EXPECT_TRUE(f.locationPath.isNull());
      EXPECT_EQ(f.options, 0);
    }
    RegisterControlPanelService(nullptr);
    delete service.panel.data();
  }
  RegisterRequestManagedFoldersUpdate(nullptr);
}

TEST(FileOpenRequests, OnlyTheLastBeforeTheFirstWindowLaterOnesAtOnce)
{
  tPanelService service;
  RegisterControlPanelService(&service);
  cTalvoAppPrivate* app = NewAppPrivate();
  InstallFileOpenFilter(app, QCoreApplication::instance());
  Args()->FileName = "from-command-line.brd";

  QFileOpenEvent first("/f/first.brd");
  QFileOpenEvent second("/f/second.sch");
  EXPECT_TRUE(QCoreApplication::sendEvent(qApp, &first));
  EXPECT_TRUE(QCoreApplication::sendEvent(qApp, &second));
  EXPECT_EQ(Args()->FileName, "/f/second.sch");
  EXPECT_TRUE(app->FileOpenRequestSeen());
  EXPECT_TRUE(service.files.empty());

  // Other events pass through.
  QEvent other(QEvent::User);
  cDelayedFileOpenEventFilter filter(app);
  EXPECT_FALSE(filter.eventFilter(qApp, &other));

  app->SetFirstWindowOpened();
  QFileOpenEvent third("/f/third.lbr");
  EXPECT_TRUE(QCoreApplication::sendEvent(qApp, &third));
  ASSERT_EQ(service.files.size(), 1u);   // at once, without the event loop
  EXPECT_EQ(service.files[0].path, "/f/third.lbr");
  EXPECT_EQ(Args()->FileName, "/f/second.sch");
  RegisterControlPanelService(nullptr);
  delete service.panel.data();
  Args()->FileName = QString();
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
