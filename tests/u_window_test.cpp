// The base main window: numbers, menus, titles, settings, closing, the
// global window functions, the status line of a window and the recent-files
// menu.
#include "messagerecorder.h"
#include "messages.h"
#include "paths.h"
#include "recentfiles.h"
#include "restore.h"
#include "restoresettings.h"
#include "status.h"
#include "talvorc.h"
#include "u_services.h"
#include "u_status.h"
#include "u_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <vector>

namespace
{
class tWindow : public cBaseWindow
{
 public:
  tWindow(const QString& name, int kind = wkBrd, int help = 26, bool noNumber = false)
    : cBaseWindow(kind, QIcon(), help, noNumber), m_Name(name)
  {
  }
  QString TitlePrefix(bool longForm) override { return longForm ? m_Name : m_Name.left(1); }
  bool ShowsFile(const QString& path) override { return path == m_File; }
  bool QueryClose(int, bool) override
  {
    ++m_Asked;
    m_CounterSeen = CloseQueryCounter();
    return m_MayClose;
  }
  bool IsInProgramOrTempFolder() override { return m_ReadOnly; }
  bool PerformShowActivity(QString Message) override
  {
    if (!Message.isNull())
      m_Activities << Message;
    cBaseWindow::PerformShowActivity(Message);
    return !m_Cancel;
  }
  void PerformShowProgress(int Total, int Current) override { m_Progress.push_back({Total, Current}); }

  QString m_Name;
  QString m_File;
  bool m_MayClose = true;
  bool m_ReadOnly = false;
  bool m_Cancel = false;
  int m_Asked = 0;
  int m_CounterSeen = 0;
  QStringList m_Activities;
  std::vector<std::pair<int, int>> m_Progress;
};

class tBanner : public iBannerNotification
{
 public:
  void SetMessage(const QString& text, bool offer) override
  {
    m_Text = text;
    m_Offer = offer;
    m_Hidden = text.isEmpty();
  }
  void CloseAction() override
  {
    ++m_Closed;
    m_Hidden = true;
  }
  bool IsBannerHidden() const override { return m_Hidden; }
  QString m_Text;
  bool m_Offer = true;
  bool m_Hidden = true;
  int m_Closed = 0;
};

class tDock : public QDockWidget, public iDockWidgetSettings
{
 public:
  using QDockWidget::QDockWidget;
  void SaveDockSettings(const std::function<void(const QString&, const QString&)>& store) override
  {
    store("Visible", "1");
    store("Width", "240");
  }
};

// Windows made by a test are deleted at its end.
class Windows : public ::testing::Test
{
 protected:
  tWindow* Make(const QString& name, int kind = cBaseWindow::wkBrd, int help = 26, bool noNumber = false)
  {
    auto* w = new tWindow(name, kind, help, noNumber);
    m_Windows.push_back(w);
    return w;
  }
  // The program's user-interface services, with the message boxes replaced
  // by a recorder (answering Ok) so that no box waits for a click.
  void SetUp() override
  {
    InstallUserInterfaceServices();
    m_Messages.reset(new TalvoTest::tMessageRecorder(MSG_OK));
  }
  void TearDown() override
  {
    for (auto& w : m_Windows)
      delete w.data();
    SetControlPanelWindow(nullptr);
  }
  // The services, message box and window settings of before come back at the end.
  TalvoTest::tRestoreThroughSetter<cMessageBoxSink*> m_KeepMessageBox{GetMessageBoxSink, SetMessageBoxSink};
  TalvoTest::tRestoreThroughSetter<cStatusSink*> m_KeepStatusSink{GetStatusSink, SetStatusSink};
  TalvoTest::tRestoreSettingsOnExit m_KeepSettings =
      TalvoTest::tRestoreSettingsOnExit::WithPrefix(QStringLiteral("Window."));
  std::vector<QPointer<tWindow>> m_Windows;
  std::unique_ptr<TalvoTest::tMessageRecorder> m_Messages;
};

QStringList MenuTexts(QMenu* menu)
{
  QStringList texts;
  for (QAction* a : menu->actions())
    texts << (a->isSeparator() ? QString("--") : a->text());
  return texts;
}

class tUrlRecorder : public QObject
{
  Q_OBJECT
 public slots:
  void Open(const QUrl& url) { urls << url; }

 public:
  QList<QUrl> urls;
};
}  // namespace

// ---------------------------------------------------------------- numbers

TEST_F(Windows, NumbersAreTheSmallestFreeAndReusedAfterClosing)
{
  tWindow* a = Make("A");
  tWindow* b = Make("B");
  tWindow* c = Make("C");
  tWindow* panel = Make("Panel", cBaseWindow::wkTpj, 13, true);
  EXPECT_EQ(a->GetNumber(), 1);
  EXPECT_EQ(b->GetNumber(), 2);
  EXPECT_EQ(c->GetNumber(), 3);
  EXPECT_EQ(panel->GetNumber(), 0);
  EXPECT_LT(a->GetSerial(), b->GetSerial());
  delete b;
  EXPECT_FALSE(MainWindows().contains(b));
  tWindow* d = Make("D");
  EXPECT_EQ(d->GetNumber(), 2);
  EXPECT_GT(d->GetSerial(), c->GetSerial());   // serials are never reused
  EXPECT_EQ(FindWindowBySerial(c->GetSerial()), c);
  EXPECT_EQ(FindWindowBySerial(-5), nullptr);
}

TEST_F(Windows, NumberEntryMovesTheWindowToTheWantedOrNextFreeNumber)
{
  const struct
  {
    const char* name;
    std::vector<int> taken;   // numbers other windows move to first
    const char* value;
    int expected;
    const char* title;        // long title without the version part
  } cases[] = {
      {"free", {}, "5", 5, "5 W"},
      {"taken", {5, 6}, "5", 7, "7 W"},
      {"negative", {}, "-1", 10, "W"},
      {"negative, ten taken", {10}, "-1", 11, "W"},
      {"zero stays numbered", {}, "0", 1, "1 W"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    tWindow* w = Make("W");
    std::vector<tWindow*> others;
    for (int n : c.taken)
    {
      others.push_back(Make("O"));
      others.back()->SetWindowNumber(n);
    }
    EXPECT_TRUE(w->HandleEntry("NUMBER", c.value, ""));
    EXPECT_EQ(w->GetNumber(), c.expected);
    EXPECT_TRUE(w->SectionApplied());
    EXPECT_EQ(w->windowTitle(), QString(c.title) + " - TALVO " + GetVersionString());
    // Entries of numbers from 10 on have no shortcut.
    w->UpdateWindowMenu();
    for (QAction* a : w->WindowMenu()->actions())
      if (a->data().toInt() == w->GetNumber())
      {
        EXPECT_EQ(a->shortcut().isEmpty(), c.expected >= 10);
      }
    for (tWindow* o : others)
      delete o;
    delete w;
  }
}

// ---------------------------------------------------------------- menus and titles

TEST_F(Windows, WindowMenuListsThePanelFirstThenByNumber)
{
  tWindow* one = Make("Schematic");
  tWindow* two = Make("Board");
  tWindow* panel = Make("Control Panel", cBaseWindow::wkTpj, 13, true);
  for (tWindow* w : {one, two, panel})
  {
    w->UpdateWindowMenu();
    const QList<QAction*> entries = w->WindowMenu()->actions();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0]->text(), "&Control Panel");
    EXPECT_EQ(entries[0]->shortcut(), QKeySequence(Qt::ALT + Qt::Key_0));
    EXPECT_EQ(entries[1]->text(), "&1 Schematic");
    EXPECT_EQ(entries[1]->shortcut(), QKeySequence(Qt::ALT + Qt::Key_1));
    EXPECT_EQ(entries[2]->text(), "&2 Board");
  }
  // Choosing an entry shows that window.
  panel->SwitchToWindow(panel->WindowMenu()->actions()[2]);
  EXPECT_TRUE(two->isVisible());
  EXPECT_FALSE(one->isVisible());
}

TEST_F(Windows, TitlesCarryNumberTagAndVersion)
{
  tWindow* w = Make("board.brd");
  tWindow* panel = Make("Control Panel", cBaseWindow::wkTpj, 13, true);
  const QString version = " - TALVO " + GetVersionString();
  EXPECT_EQ(w->WindowTitle(false, false), "1 board.brd" + version);
  EXPECT_EQ(w->WindowTitle(true, false), "&1 board.brd");
  EXPECT_EQ(panel->WindowTitle(false, false), "Control Panel" + version);
  EXPECT_EQ(panel->WindowTitle(false, true), "0 Control Panel" + version);
  w->SetTitleTag("42%");
  EXPECT_EQ(w->windowTitle(), "1 (42%) board.brd" + version);
  EXPECT_EQ(w->windowIconText(), "b");
}

TEST_F(Windows, HelpMenuOrderAndMenusInsertedBeforeTheWindowMenu)
{
  tWindow* w = Make("W");
  ASSERT_NE(w->HelpMenu(), nullptr);
  EXPECT_EQ(MenuTexts(w->HelpMenu()), (QStringList{"&General", "Context", "Documentation", "--", "&About Talvo"}));
  w->AddHelpTopic("Topic A", 40);
  w->AddHelpTopic("Topic B", 41);
  w->AddHelpAction("Extra", w, SLOT(RemoveTip()), 0);
  w->AddHelpAction("More", w, SLOT(RemoveTip()), 0);
  EXPECT_EQ(MenuTexts(w->HelpMenu()), (QStringList{"&General", "Context", "Documentation", "--", "Topic A",
                                                   "Topic B", "--", "Extra", "More", "&About Talvo"}));
  QMenu* file = w->InsertMenu("&File");
  QStringList bar;
  for (QAction* a : w->menuBar()->actions())
    bar << (a->isSeparator() ? QString("--") : a->text());
  EXPECT_EQ(bar, (QStringList{"&File", "&Window", "--", "&Help"}));
  EXPECT_EQ(file->title(), "&File");
  // Help context 0: no help menu at all.
  EXPECT_EQ(Make("H", cBaseWindow::wkHlp, 0)->HelpMenu(), nullptr);
}

// The help window is not part of the program: every request for a topic
// says so; the documentation entry opens the folder.
TEST_F(Windows, HelpSaysItIsUnavailableAndDocumentationOpensTheFolder)
{
  const QString unavailable = "Help system not available!";
  tWindow* w = Make("W", cBaseWindow::wkBrd, 26);
  w->Help(0);
  w->Help(7);
  w->Help(-1);
  EXPECT_EQ(m_Messages->texts, (QStringList{unavailable, unavailable}));
  m_Messages->texts.clear();
  tWindow* noContext = Make("N", cBaseWindow::wkBrd, 0);
  noContext->Help(0);
  EXPECT_TRUE(m_Messages->texts.isEmpty()) << "no topic of its own: nothing asked";
  // The menu entries: General and Context ask for help, Documentation opens
  // only the folder.
  tUrlRecorder urls;
  QDesktopServices::setUrlHandler("file", &urls, "Open");
  for (QAction* a : w->HelpMenu()->actions())
    if (!a->isSeparator() && a->text() != "&About Talvo")
      a->trigger();
  QDesktopServices::unsetUrlHandler("file");
  EXPECT_EQ(m_Messages->texts, (QStringList{unavailable, unavailable}));
  ASSERT_EQ(urls.urls.size(), 1);
  EXPECT_EQ(urls.urls[0].toLocalFile(), ExpandPath("$TALVODIR/doc"));
}

TEST_F(Windows, AboutDialogShowsTheBannerAndEscapeReleaseClosesIt)
{
  tWindow* w = Make("W");
  QSize size;
  QString banner;
  QTimer::singleShot(0, [&size, &banner] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    size = dialog->size();
    EXPECT_EQ(dialog->windowTitle(), "About Talvo");
    if (auto* label = dialog->findChild<QLabel*>())
      banner = label->text();
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dialog, &release);
  });
  QTimer watchdog;   // a dialog that does not close fails instead of hanging
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [] {
    if (QWidget* dialog = QApplication::activeModalWidget())
      dialog->close();
  });
  watchdog.start(3000);
  QElapsedTimer clock;
  clock.start();
  w->HelpAboutTalvo();
  EXPECT_LT(clock.elapsed(), 2500);
  EXPECT_EQ(size, QSize(800, 400));
  EXPECT_EQ(banner, FormatVersionBanner());
}

// ---------------------------------------------------------------- settings

TEST_F(Windows, SettingsApplyOnlyToHiddenWindowsAndDoNotMarkTheWindow)
{
  cTalvoRc& rc = cTalvoRc::Instance();
  rc.RemoveKeysWithPrefix("Window.");
  tWindow* w = Make("W", cBaseWindow::wkSch);
  w->resize(640, 480);
  w->SaveLayout();
  EXPECT_FALSE(rc.GetString("Window.Sch.Layout").isEmpty());
  EXPECT_FALSE(rc.GetString("Window.Sch.Position").isEmpty());

  rc.SetString("Window.Sch.Number", "4");
  tWindow* other = Make("O", cBaseWindow::wkSch);
  other->resize(300, 200);
  other->LoadSettings();
  EXPECT_EQ(other->GetNumber(), 4);
  EXPECT_EQ(other->size(), QSize(640, 480));
  EXPECT_FALSE(other->SectionApplied());

  // A visible window ignores the entries.
  tWindow* shown = Make("S", cBaseWindow::wkSch);
  shown->ShowRestored();
  const int number = shown->GetNumber();
  shown->LoadSettings();
  EXPECT_EQ(shown->GetNumber(), number);
  // A broken value changes nothing and reports nothing.
  rc.SetString("Window.Sch.Position", "%%%");
  tWindow* broken = Make("B", cBaseWindow::wkSch);
  broken->resize(333, 222);
  broken->LoadSettings();
  EXPECT_EQ(broken->size(), QSize(333, 222));
}

TEST_F(Windows, DocksWithANameStoreTheirValuesUnderTheirPrefix)
{
  cTalvoRc& rc = cTalvoRc::Instance();
  rc.RemoveKeysWithPrefix("Window.");
  tWindow* w = Make("W", cBaseWindow::wkLbr);
  auto* named = new tDock("Named", w);
  named->setObjectName("Layers");
  new tDock("Anonymous", w);
  w->SaveLayout();
  EXPECT_EQ(w->GetDockSettingsPrefix("Layers"), "Window.Lbr.Dock.Layers.");
  EXPECT_EQ(rc.GetKeys("Window.Lbr.Dock."), (QStringList{"Layers.Visible", "Layers.Width"}));
  EXPECT_EQ(rc.GetString("Window.Lbr.Dock.Layers.Width"), "240");
}

TEST_F(Windows, WindowSectionWritesTheNumberLine)
{
  tWindow* w = Make("W");
  w->SetWindowNumber(3);
  const QString path = GetTempFolder() + "/section.tpj";
  FILE* f = std::fopen(path.toLocal8Bit().constData(), "w+");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(w->WriteSettingsSection(f, "Board", ""));
  std::fclose(f);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "[Board]\nNumber=3\n");
}

// ---------------------------------------------------------------- window list, closing

TEST_F(Windows, ActivationPutsTheWindowFirstForTheFinders)
{
  tWindow* a = Make("A");
  tWindow* b = Make("B", cBaseWindow::wkTxt);
  a->m_File = b->m_File = "/same/file";
  EXPECT_EQ(FindWindowByFileName("/same/file", false), b);   // newest first
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(a, &activate);
  EXPECT_EQ(MainWindows().first(), a);
  EXPECT_EQ(FindWindowByFileName("/same/file", false), a);
  EXPECT_EQ(FindWindowByFileName("/same/file", true), b);
  EXPECT_EQ(FindWindowByFileName("/other", false), nullptr);
}

TEST_F(Windows, ActiveMainWindowSkipsMinimisedWindows)
{
  tWindow* a = Make("A");
  tWindow* b = Make("B");
  b->showMinimized();
  a->showMinimized();
  QApplication::setActiveWindow(nullptr);   // the application is inactive
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  EXPECT_EQ(ActiveMainWindow(), nullptr);
  a->setWindowState(Qt::WindowNoState);
  EXPECT_EQ(ActiveMainWindow(), a);
}

TEST_F(Windows, RefusedCloseKeepsTheWindowAndQueryCloseAllStopsAtTheFirstRefusal)
{
  tWindow* a = Make("A");
  tWindow* b = Make("B");
  tWindow* c = Make("C");
  b->m_MayClose = false;
  const int before = CloseQueryCounter();
  EXPECT_FALSE(QueryCloseAll(0, true));
  EXPECT_EQ(CloseQueryCounter(), before + 2);
  EXPECT_EQ(c->m_Asked, 1);   // newest first
  EXPECT_EQ(b->m_Asked, 1);
  EXPECT_EQ(a->m_Asked, 0);
  EXPECT_EQ(b->m_CounterSeen % 2, 1);   // odd during the pass

  b->show();
  EXPECT_FALSE(b->close());
  EXPECT_TRUE(b->isVisible());
  EXPECT_TRUE(MainWindows().contains(b));
  // A window that may close leaves the list at once and is deleted later.
  QPointer<tWindow> gone = a;
  a->show();
  EXPECT_TRUE(a->close());
  EXPECT_FALSE(MainWindows().contains(a));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(gone.isNull());
}

TEST_F(Windows, CloseAllNumberedWindowsForcesEvenRefusingWindowsAndKeepsThePanel)
{
  tWindow* a = Make("A");
  a->m_MayClose = false;
  Make("B");
  tWindow* panel = Make("Panel", cBaseWindow::wkTpj, 13, true);
  CloseAllNumberedWindows();
  EXPECT_EQ(MainWindows(), QList<cBaseWindow*>{panel});
  // LeaveProgram closes the registered control panel.
  SetControlPanelWindow(panel);
  panel->show();
  panel->LeaveProgram();
  EXPECT_FALSE(panel->isVisible());
}

TEST_F(Windows, ReadOnlyBannerFollowsTheFileLocation)
{
  tWindow* w = Make("W");
  tBanner banner;
  w->UpdateReadOnlyBanner();   // no banner: nothing happens
  w->SetBanner(&banner);
  w->m_ReadOnly = true;
  w->UpdateReadOnlyBanner();
  EXPECT_EQ(banner.m_Text, "Resources and example files are opened in read-only mode. Choose File->Save As… to save "
                           "changes to this document.");
  EXPECT_FALSE(banner.m_Offer);
  w->m_ReadOnly = false;
  w->UpdateReadOnlyBanner();
  EXPECT_EQ(banner.m_Closed, 1);
  w->UpdateReadOnlyBanner();   // already hidden: not closed again
  EXPECT_EQ(banner.m_Closed, 1);
  w->SetBanner(nullptr);
}

// ---------------------------------------------------------------- current window and status

TEST_F(Windows, GuardsNestAndReportsReachOnlyTheCurrentWindow)
{
  tWindow* a = Make("A");
  tWindow* b = Make("B");
  ShowStatus("nobody");   // no current window: only remembered
  EXPECT_TRUE(a->m_Activities.isEmpty());
  EXPECT_EQ(ConsoleStatusText(), "nobody");
  {
    tCurrentWindowGuard ga(a);
    EXPECT_EQ(CurrentMainWindow(), a);
    {
      tCurrentWindowGuard gb(b);
      EXPECT_EQ(CurrentMainWindow(), b);
      SetStatusPrefix("Brd");
      EXPECT_TRUE(ShowStatus("routing"));
      b->m_Cancel = true;
      EXPECT_FALSE(ShowStatus("routing"));   // the window asks to stop
    }
    EXPECT_EQ(CurrentMainWindow(), a);
  }
  EXPECT_EQ(CurrentMainWindow(), nullptr);
  EXPECT_EQ(b->m_Activities, QStringList{"Brd: routing"});
  EXPECT_EQ(b->StatusPrefix(), "Brd: ");
  EXPECT_TRUE(a->m_Activities.isEmpty());
}

TEST_F(Windows, ProgressIsRenewedPerWholePercentAndThrottled)
{
  tWindow* w = Make("W");
  tCurrentWindowGuard guard(w);
  int renewals = 0;
  int lastShown = -1;
  for (int i = 0; i < 1000; ++i)
  {
    ShowProgressValue(1000, i);
    if (w->ShownDone() != lastShown)
    {
      ++renewals;
      lastShown = w->ShownDone();
    }
  }
  EXPECT_EQ(renewals, 100);
  EXPECT_EQ(w->ShownTotal(), 1000);
  EXPECT_EQ(w->ShownDone(), 990);
  // The first three were displayed at once, the rest waits for the timer.
  ASSERT_EQ(w->m_Progress.size(), 3u);
  EXPECT_EQ(w->m_Progress[2], (std::pair<int, int>{1000, 20}));
  QElapsedTimer clock;
  clock.start();
  while (w->m_Progress.size() < 4 && clock.elapsed() < 3000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  ASSERT_EQ(w->m_Progress.size(), 4u);
  EXPECT_EQ(w->m_Progress[3], (std::pair<int, int>{1000, 990}));
  EXPECT_GE(clock.elapsed(), 400);
}

TEST_F(Windows, RelativeProgressStepsAccumulate)
{
  tWindow* w = Make("W");
  tCurrentWindowGuard guard(w);
  ShowProgressValue(10, 0);
  for (int i = 0; i < 5; ++i)
    ShowProgressValue(-1, 0);
  EXPECT_EQ(w->ShownTotal(), 10);
  EXPECT_EQ(w->ShownDone(), 5);
  ShowProgressValue(-3, 0);
  EXPECT_EQ(w->ShownDone(), 8);
  ShowProgressValue(20, 2);   // an absolute value starts again
  ShowProgressValue(-1, 0);
  EXPECT_EQ(w->ShownDone(), 1);
}

TEST_F(Windows, PendingEventsRunAtMostEvery500MsAndNeverWhileBlocked)
{
  tWindow* w = Make("W");
  tCurrentWindowGuard guard(w);
  ShowStatus("start");
  int fired = 0;
  const struct
  {
    const char* name;
    bool blocked;
    int waitMs;
    bool expectRun;
  } cases[] = {
      {"due", false, 600, true},
      {"not due yet", false, 0, false},
      {"blocked", true, 600, false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Restart the clock of the window by letting events run once.
    QThread::msleep(600);
    ClearStatus();
    fired = 0;
    QTimer::singleShot(0, [&fired] { ++fired; });
    QThread::msleep(c.waitMs);
    std::unique_ptr<tEventProcessingBlock> block(c.blocked ? new tEventProcessingBlock : nullptr);
    const QString before = w->CurrentStatusText();
    EXPECT_TRUE(ClearStatus());   // null text: lets events run when due
    EXPECT_EQ(w->CurrentStatusText(), before);
    EXPECT_EQ(fired, c.expectRun ? 1 : 0);
    block.reset();
    QCoreApplication::processEvents();
  }
}

TEST_F(Windows, TipsKeepTheRememberedActivity)
{
  tWindow* w = Make("W");
  w->SetStatusText("working");
  EXPECT_EQ(w->ActivityMessage(), "working");
  w->ShowTip("a tip");
  EXPECT_EQ(w->ActivityMessage(), "working");
  EXPECT_EQ(w->m_Activities.last(), "a tip");
  w->RemoveTip();
  EXPECT_EQ(w->m_Activities.last(), "working");
  w->SetHeader("Header");
  w->ShowActivitySlot("x");
  EXPECT_EQ(w->CurrentStatusText(), "Headerx");
  w->ShowProgressSlot(7);
  EXPECT_EQ(w->m_Progress.back(), (std::pair<int, int>{7, 0}));
}

// ---------------------------------------------------------------- recent-files menu

namespace
{
class tReceiver : public QObject
{
  Q_OBJECT
 public slots:
  void OpenRecentFile(const QString& name) { opened << name; }

 public:
  QStringList opened;
};
}  // namespace

TEST(RecentMenu, ShowsTheListOrADisabledEmptyEntryAndReportsTheChoice)
{
  auto keep = TalvoTest::tRestoreSettingsOnExit::WithPrefix(QStringLiteral("Recent."));
  cTalvoRc::Instance().RemoveKeysWithPrefix("Recent.");
  tReceiver receiver;
  cFileOpenRecentMenu menu("Open &recent", nullptr, ".brd", &receiver);
  menu.Update();
  ASSERT_EQ(menu.actions().size(), 1);
  EXPECT_EQ(menu.actions()[0]->text(), "empty");
  EXPECT_FALSE(menu.actions()[0]->isEnabled());
  menu.actions()[0]->trigger();   // disabled: nothing
  EXPECT_TRUE(receiver.opened.isEmpty());

  AddToRecentFiles(".brd", "/b/one.brd");
  AddToRecentFiles(".brd", "/b/two.brd");
  AddToRecentFiles(".sch", "/s/x.sch");
  menu.Update();
  EXPECT_EQ(MenuTexts(&menu), (QStringList{"/b/two.brd", "/b/one.brd"}));
  menu.actions()[1]->trigger();
  EXPECT_EQ(receiver.opened, QStringList{"/b/one.brd"});
  menu.SetCategory(".dsn");
  menu.Update();
  EXPECT_EQ(MenuTexts(&menu), (QStringList{"/s/x.sch", "/b/two.brd", "/b/one.brd"}));
}

#include "u_window_test.moc"
