#include "u_window.h"

#include "cstools.h"
#include "messages.h"
#include "paths.h"
#include "recentfiles.h"
#include "status.h"
#include "talvorc.h"
#include "u_icons.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

#include <set>

namespace
{
const char* const kContext = "u_window";

QString Tr(const char* text) { return TranslateInContext(kContext, text); }

QList<cBaseWindow*> g_Windows;             // most recently activated first
std::set<int> g_NumbersInUse;
int g_CreationCounter = 0;
QList<QPointer<cBaseWindow>> g_CurrentChain;   // innermost last
QPointer<cBaseWindow> g_ControlPanel;

void LeaveList(cBaseWindow* window) { g_Windows.removeAll(window); }

const char* const kKindWords[] = {"Brd", "Cam", "Tpj", "Hlp", "Lbr", "Sch", "Scr", "Txt", "Ulp"};

// The current main window as the status line and the message functions
// meet it.
class cWindowStatusSink : public cStatusSink
{
 public:
  bool HasCurrentMainWindow() override { return CurrentMainWindow() != nullptr; }
  bool UserCanCancel() override
  {
    cBaseWindow* w = CurrentMainWindow();
    return w && w->UserCanCancel();
  }
  void slotCancelCommand() override
  {
    if (cBaseWindow* w = CurrentMainWindow())
      w->slotCancelCommand();
  }
  void PostEvent(int kind) override
  {
    if (cBaseWindow* w = CurrentMainWindow())
      w->PostEvent(kind);
  }
  bool SetStatusText(const QString& text) override
  {
    cBaseWindow* w = CurrentMainWindow();
    return w ? w->SetStatusText(text) : true;
  }
  void SetStatusPrefix(const QString& prefix) override
  {
    if (cBaseWindow* w = CurrentMainWindow())
      w->SetHeader(prefix);
  }
  void UpdateProgress(int total, int done) override
  {
    if (cBaseWindow* w = CurrentMainWindow())
      w->UpdateProgress(total, done);
  }
};
}  // namespace

// ---------------------------------------------------------------- status sink

void InstallWindowStatusSink()
{
  static cWindowStatusSink sink;
  SetStatusSink(&sink);
}

// ---------------------------------------------------------------- construction

QString cBaseWindow::KindWord(int kind)
{
  return kind >= 0 && kind <= wkUlp ? QString::fromLatin1(kKindWords[kind]) : QString();
}

cBaseWindow::cBaseWindow(int kind, const QIcon& icon, int helpContext, bool noNumber)
  : QMainWindow(nullptr), cCfgParser(), m_NormalSize(1200, 800), m_Kind(kind), m_HelpContext(helpContext)
{
  m_Serial = ++g_CreationCounter;
  if (!noNumber)
  {
    int n = 1;
    while (g_NumbersInUse.count(n))
      ++n;
    m_Number = n;
    g_NumbersInUse.insert(n);
  }
  g_Windows.prepend(this);
  setWindowIcon(icon);

  if (m_HelpContext != 0)
    m_HelpMenu = new QMenu(Tr("&Help"), menuBar());

  m_WindowMenu = new QMenu(Tr("&Window"), this);
  statusBar();
  AddWindowEntry(this);
  m_WindowMenuEntry = menuBar()->addMenu(m_WindowMenu);
  connect(m_WindowMenu, &QMenu::aboutToShow, this, [this] { UpdateWindowMenu(false); });
  connect(m_WindowMenu, &QMenu::triggered, this, &cBaseWindow::SwitchToWindow);

  if (m_HelpMenu)
  {
    QAction* general = m_HelpMenu->addAction(Icons::Hlp, Tr("&General"));
    general->setData(1);
    QAction* context = m_HelpMenu->addAction(Icons::Help, Tr("Context"));
    context->setData(0);
    context->setShortcut(QKeySequence(Qt::Key_F1));
    QAction* documentation = m_HelpMenu->addAction(Tr("Documentation"));
    documentation->setData(-1);
    connect(documentation, &QAction::triggered, this, &cBaseWindow::OpenDocumentation);
    menuBar()->addSeparator();
    menuBar()->addMenu(m_HelpMenu);
    connect(m_HelpMenu, &QMenu::triggered, this, qOverload<QAction*>(&cBaseWindow::Help));
    m_HelpSeparator = m_HelpMenu->addSeparator();
    AddHelpAction(Tr("&About Talvo"), this, SLOT(HelpAboutTalvo()), 0);
  }

  m_RefreshTimer.setSingleShot(true);
  m_RefreshTimer.setInterval(500);
  connect(&m_RefreshTimer, &QTimer::timeout, this, &cBaseWindow::ShowActivity);
  m_NormalSize = QSize(1200, 800);
  resize(m_NormalSize);
  m_Clock.start();
  setAttribute(Qt::WA_DeleteOnClose);
}

cBaseWindow::~cBaseWindow()
{
  LeaveList(this);
  if (m_Number > 0)
    g_NumbersInUse.erase(m_Number);
}

// ---------------------------------------------------------------- identity

QString cBaseWindow::GetSettingsPrefix() const { return QStringLiteral("Window.%1.").arg(KindWord(m_Kind)); }

QString cBaseWindow::GetDockSettingsPrefix(const QString& dockName) const
{
  return QStringLiteral("Window.%1.Dock.%2.").arg(KindWord(m_Kind), dockName);
}

void cBaseWindow::SetWindowNumber(int wanted)
{
  if (m_Number == 0 || m_Number == wanted)
    return;
  g_NumbersInUse.erase(m_Number);
  // A numbered window stays numbered: the search never yields 0.
  int n = wanted < 0 ? 10 : qMax(wanted, 1);
  while (g_NumbersInUse.count(n))
    ++n;
  m_Number = n;
  g_NumbersInUse.insert(n);
  SetTitle();
}

// ---------------------------------------------------------------- virtual operations (base behaviour)

QString cBaseWindow::TitlePrefix(bool) { return QString(); }

void cBaseWindow::CheckDocumentFile(int) {}

int cBaseWindow::PostEvent(int) { return 0; }

void cBaseWindow::QueueEvent(const cEvent&) {}

void cBaseWindow::PostCommandText(int, const QString&) {}

bool cBaseWindow::QueryClose(int, bool) { return true; }

bool cBaseWindow::IsInProgramOrTempFolder() { return false; }

bool cBaseWindow::UserCanCancel() { return false; }

void cBaseWindow::slotCancelCommand() {}

// ---------------------------------------------------------------- menus

QMenu* cBaseWindow::InsertMenu(const QString& title)
{
  auto* menu = new QMenu(title, this);
  menuBar()->insertMenu(m_WindowMenuEntry, menu);
  return menu;
}

void cBaseWindow::AddHelpTopic(const QString& text, int topic)
{
  if (!m_HelpMenu)
    return;
  if (!m_HelpTopicsSeparated)
  {
    m_HelpMenu->insertSeparator(m_HelpSeparator);
    m_HelpTopicsSeparated = true;
  }
  auto* action = new QAction(text, m_HelpMenu);
  action->setData(topic);
  m_HelpMenu->insertAction(m_HelpSeparator, action);
}

QAction* cBaseWindow::AddHelpAction(const QString& text, const QObject* receiver, const char* slot, int shortcut)
{
  if (!m_HelpMenu)
    return nullptr;
  auto* action = new QAction(text, m_HelpMenu);
  if (shortcut)
    action->setShortcut(QKeySequence(shortcut));
  action->setData(-1);
  connect(action, SIGNAL(triggered()), receiver, slot);
  // The first one (the about entry) goes to the end; later ones before it.
  if (m_FirstHelpAction)
    m_HelpMenu->insertAction(m_FirstHelpAction, action);
  else
  {
    m_HelpMenu->addAction(action);
    m_FirstHelpAction = action;
  }
  return action;
}

void cBaseWindow::AddWindowEntry(cBaseWindow* other)
{
  const int number = other->m_Number;
  QAction* before = nullptr;
  for (QAction* action : m_WindowMenu->actions())
  {
    const int data = action->data().toInt();
    if (data == number)
      return;
    if (!before && (number == 0 || data > number))
      before = action;
  }
  auto* action = new QAction(other->windowIcon(), other->WindowTitle(true, false), m_WindowMenu);
  action->setData(number);
  if (number >= 0 && number <= 9)
    action->setShortcut(QKeySequence(int(Qt::ALT) + int(Qt::Key_0) + number));
  m_WindowMenu->insertAction(before, action);
}

void cBaseWindow::UpdateWindowMenu(bool All)
{
  if (All)
  {
    for (cBaseWindow* w : MainWindows())
      w->UpdateWindowMenu(false);
    return;
  }
  m_WindowMenu->clear();
  for (cBaseWindow* w : MainWindows())
  {
    w->AddWindowEntry(this);
    AddWindowEntry(w);
  }
}

void cBaseWindow::SwitchToWindow(QAction* Action)
{
  if (!Action)
    return;
  const int number = Action->data().toInt();
  for (cBaseWindow* w : MainWindows())
    if (w->m_Number == number)
      ShowAndActivateWindow(w, false);
}

// ---------------------------------------------------------------- settings and project files

void cBaseWindow::LoadSettings()
{
  const bool applied = m_SectionApplied;
  cTalvoRc& rc = cTalvoRc::Instance();
  const QString prefix = GetSettingsPrefix();
  for (const QString& rest : rc.GetKeys(prefix))
    HandleEntry(rest.toUpper(), rc.GetString(prefix + rest, QLatin1String("")), QString());
  m_SectionApplied = applied;
}

bool cBaseWindow::HandleEntry(const QString& key, const QString& value, const QString&)
{
  m_SectionApplied = true;
  if (isVisible())
    return true;
  if (key == QLatin1String("POSITION"))
    restoreGeometry(QByteArray::fromBase64(value.toLatin1()));
  else if (key == QLatin1String("LAYOUT"))
    restoreState(QByteArray::fromBase64(value.toLatin1()), 0);
  else if (key == QLatin1String("NUMBER"))
    SetWindowNumber(value.toInt());
  return true;
}

void cBaseWindow::SaveLayout()
{
  for (QObject* child : findChildren<QObject*>())
    if (auto* view = dynamic_cast<iDocumentPanelView*>(child))
      view->ReapplyVisibility();
  cTalvoRc& rc = cTalvoRc::Instance();
  const QString prefix = GetSettingsPrefix();
  rc.SetString(prefix + QStringLiteral("Layout"), QString::fromLatin1(saveState(0).toBase64()));
  rc.SetString(prefix + QStringLiteral("Position"), QString::fromLatin1(saveGeometry().toBase64()));
  for (QDockWidget* dock : findChildren<QDockWidget*>())
  {
    auto* settings = dynamic_cast<iDockWidgetSettings*>(dock);
    if (!settings || dock->objectName().isEmpty())
      continue;
    const QString dockPrefix = GetDockSettingsPrefix(dock->objectName());
    settings->SaveDockSettings([&rc, &dockPrefix](const QString& key, const QString& value) {
      rc.SetString(dockPrefix + key, value);
    });
  }
}

bool cBaseWindow::WriteSettingsSection(FILE* file, const QString& section, const QString& type)
{
  WriteSection(file, section, type);
  WriteEntryLine(QStringLiteral("Number=%1").arg(m_Number));
  return true;
}

// ---------------------------------------------------------------- showing, titles, banners

void cBaseWindow::ShowRestored()
{
  setWindowState(windowState());
  show();
  m_SectionApplied = false;
}

QString cBaseWindow::WindowTitle(bool mnemonic, bool forceNumber)
{
  QString title;
  if (m_Number <= 9)
  {
    if (m_Number > 0 || forceNumber)
      title = QStringLiteral("%1 ").arg(m_Number);
    if (mnemonic)
      title.prepend(QLatin1Char('&'));
  }
  if (!m_TitleTag.isEmpty())
    title += QStringLiteral("(%1) ").arg(m_TitleTag);
  title += TitlePrefix(true);
  if (!mnemonic)
    title += QStringLiteral(" - TALVO ") + GetVersionString();
  return title;
}

void cBaseWindow::SetTitle()
{
  setWindowTitle(WindowTitle(false, false));
  setWindowIconText(TitlePrefix(false));
}

void cBaseWindow::SetTitleTag(const QString& tag)
{
  m_TitleTag = tag;
  SetTitle();
}

void cBaseWindow::UpdateReadOnlyBanner()
{
  if (IsInProgramOrTempFolder())
    SetBannerMessage(Tr("Resources and example files are opened in read-only mode. Choose File->Save As… to save "
                        "changes to this document."),
                     false);
  else if (m_Banner && !m_Banner->IsBannerHidden())
    m_Banner->CloseAction();
}

void cBaseWindow::SetBannerMessage(const QString& text, bool offerDontShowAgain)
{
  if (m_Banner)
    m_Banner->SetMessage(text, offerDontShowAgain);
}

// ---------------------------------------------------------------- help and program

void cBaseWindow::Help(int Context)
{
  // The help window is not part of this program: a request for a topic says
  // so.
  if (Context > 0 || (Context == 0 && m_HelpContext > 0))
    ShowError(Tr("Help system not available!"));
}

void cBaseWindow::Help(QAction* Action)
{
  if (Action)
    Help(Action->data().toInt());
}

void cBaseWindow::HelpAboutTalvo()
{
  cAboutTalvoDialog dialog(this);
  dialog.exec();
}

void cBaseWindow::LeaveProgram()
{
  if (g_ControlPanel)
    g_ControlPanel->close();
  else
    QApplication::closeAllWindows();
}

void cBaseWindow::OpenDocumentation()
{
  QDesktopServices::openUrl(QUrl::fromLocalFile(ExpandPath(QStringLiteral("$TALVODIR/doc"))));
}

// ---------------------------------------------------------------- events

bool cBaseWindow::event(QEvent* event)
{
  if (event->type() == QEvent::WindowActivate)
  {
    g_Windows.removeAll(this);
    g_Windows.prepend(this);
  }
  else if (event->type() == QEvent::PolishRequest)
  {
    SetTitle();
    UpdateWindowMenu(true);
  }
  return QMainWindow::event(event);
}

void cBaseWindow::moveEvent(QMoveEvent* event)
{
  if (!isMaximized())
    m_NormalPosition = pos();
  QMainWindow::moveEvent(event);
}

void cBaseWindow::resizeEvent(QResizeEvent* event)
{
  if (!isMaximized())
    m_NormalSize = size();
  QMainWindow::resizeEvent(event);
}

void cBaseWindow::closeEvent(QCloseEvent* event)
{
  if (m_ForceClose || QueryClose(0, true))
  {
    event->accept();
    LeaveList(this);
  }
  else
    event->ignore();
}

// ---------------------------------------------------------------- global window functions

QList<cBaseWindow*> MainWindows() { return g_Windows; }

QWidget* ActiveMainWindow()
{
  if (QWidget* active = QApplication::activeWindow())
    return active;
  for (cBaseWindow* w : g_Windows)
    if (!w->isMinimized())
      return w;
  return nullptr;
}

cBaseWindow* FindWindowByFileName(const QString& path, bool textWindowsOnly)
{
  for (cBaseWindow* w : g_Windows)
    if (w->ShowsFile(path) && (!textWindowsOnly || w->IsTextWindow()))
      return w;
  return nullptr;
}

cBaseWindow* FindWindowBySerial(int serial)
{
  for (cBaseWindow* w : g_Windows)
    if (w->GetSerial() == serial)
      return w;
  return nullptr;
}

void ShowAndActivateWindow(QWidget* window, bool keepMinimised)
{
  if (!window)
    return;
  if (!keepMinimised || (window->isVisible() && !window->isMinimized()))
  {
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
  }
  else
  {
    window->show();
    window->setWindowState(window->windowState() | Qt::WindowMinimized | Qt::WindowActive);
  }
}

void CloseAllNumberedWindows()
{
  const QList<cBaseWindow*> windows = g_Windows;
  for (cBaseWindow* w : windows)
  {
    if (!g_Windows.contains(w) || w->GetNumber() == 0)
      continue;
    w->SetForceClose(true);
    w->close();
    delete w;
  }
}

bool QueryCloseAll(int type, bool ask)
{
  RaiseCloseQueryCounter();
  bool all = true;
  const QList<cBaseWindow*> windows = g_Windows;
  for (cBaseWindow* w : windows)
    if (!w->QueryClose(type, ask))
    {
      all = false;
      break;
    }
  RaiseCloseQueryCounter();
  return all;
}

void SetControlPanelWindow(cBaseWindow* panel) { g_ControlPanel = panel; }

cBaseWindow* ControlPanelWindow() { return g_ControlPanel.data(); }

cBaseWindow* CurrentMainWindow()
{
  for (int i = g_CurrentChain.size() - 1; i >= 0; --i)
    if (g_CurrentChain.at(i))
      return g_CurrentChain.at(i).data();
  return nullptr;
}

tCurrentWindowGuard::tCurrentWindowGuard(cBaseWindow* window) { g_CurrentChain.append(window); }

tCurrentWindowGuard::~tCurrentWindowGuard()
{
  if (!g_CurrentChain.isEmpty())
    g_CurrentChain.removeLast();
}

// ---------------------------------------------------------------- recent-files menu

cFileOpenRecentMenu::cFileOpenRecentMenu(const QString& title, QWidget* parent, const QString& category,
                                         QObject* receiver)
  : QMenu(title, parent), m_Category(category)
{
  connect(this, &QMenu::aboutToShow, this, &cFileOpenRecentMenu::Update);
  connect(this, &QMenu::triggered, this, &cFileOpenRecentMenu::OpenFile);
  if (receiver)
    connect(this, SIGNAL(OpenRecentFile(QString)), receiver, SLOT(OpenRecentFile(const QString&)));
}

void cFileOpenRecentMenu::Update()
{
  clear();
  const QStringList files = GetRecentFiles(m_Category);
  if (files.isEmpty())
  {
    QAction* empty = addAction(TranslateInContext(kContext, "empty"));
    empty->setEnabled(false);
    return;
  }
  for (const QString& file : files)
    addAction(file);
}

void cFileOpenRecentMenu::OpenFile(QAction* Action)
{
  // The disabled "empty" entry names no file.
  if (Action && Action->isEnabled())
    emit OpenRecentFile(Action->text());
}

// ---------------------------------------------------------------- about dialog

cAboutTalvoDialog::cAboutTalvoDialog(QWidget* parent) : QDialog(parent)
{
  setWindowTitle(Tr("About Talvo"));
  setFixedSize(800, 400);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* page = new QLabel(FormatVersionBanner(), this);
  page->setAlignment(Qt::AlignCenter);
  page->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(page);
  installEventFilter(this);
}

bool cAboutTalvoDialog::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == this && event->type() == QEvent::KeyRelease &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
  {
    close();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}
