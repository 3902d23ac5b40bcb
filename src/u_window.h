// The base of the main windows (editor windows, control panel, help window,
// text editor window): the process-wide list of main windows, window numbers,
// the "&Window" and "&Help" menus, titles, the status line and progress state
// (defined in u_status.cpp), window geometry and layout in the settings, the
// window section of project files, the read-only banner and closing rules.
// Also the global window functions, the current-window guard, the recent-files
// menu and the about dialog.
#pragma once

#include "cfgparser.h"
#include "docmds.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QMutex>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QTimer>

#include <cstdio>
#include <functional>

class QAction;
class cEvent;

// ---------------------------------------------------------------- neighbours

// The banner of the editor controls (a notification line above the drawing).
class iBannerNotification
{
 public:
  virtual ~iBannerNotification() = default;
  // Sets the text, shows or hides the "Don't show again" box and shows the
  // banner only when the text is not empty.
  virtual void SetMessage(const QString& text, bool offerDontShowAgain) = 0;
  virtual void CloseAction() = 0;
  virtual bool IsBannerHidden() const = 0;
};

// Implemented by dock widgets that keep values in the settings: each value
// is handed to the callback as (key, value).
class iDockWidgetSettings
{
 public:
  virtual ~iDockWidgetSettings() = default;
  virtual void SaveDockSettings(const std::function<void(const QString& key, const QString& value)>& store) = 0;
};

// Implemented by the document panel views: re-applies the view's own stored
// visibility to its widget before the window saves its layout.
class iDocumentPanelView
{
 public:
  virtual ~iDocumentPanelView() = default;
  virtual void ReapplyVisibility() = 0;
};

// ---------------------------------------------------------------- cBaseWindow

class cBaseWindow : public QMainWindow, public cCfgParser
{
  Q_OBJECT
 public:
  // Kinds, also the words of the settings keys.
  enum eKind
  {
    wkBrd = 0,
    wkCam = 1,
    wkTpj = 2,
    wkHlp = 3,
    wkLbr = 4,
    wkSch = 5,
    wkScr = 6,
    wkTxt = 7,
    wkUlp = 8
  };
  static QString KindWord(int kind);

  cBaseWindow(int kind, const QIcon& icon, int helpContext, bool noNumber);
  ~cBaseWindow() override;

  // ---- identity
  int GetKind() const { return m_Kind; }
  int GetNumber() const { return m_Number; }
  int GetSerial() const { return m_Serial; }
  int GetHelpContext() const { return m_HelpContext; }
  void SetHelpContext(int topic) { m_HelpContext = topic; }
  bool IsTextWindow() const { return m_Kind == wkScr || m_Kind == wkTxt || m_Kind == wkUlp; }
  QString GetSettingsPrefix() const;
  QString GetDockSettingsPrefix(const QString& dockName) const;
  void SetWindowNumber(int wanted);
  void SetForceClose(bool on) { m_ForceClose = on; }
  bool ForceClose() const { return m_ForceClose; }
  bool SectionApplied() const { return m_SectionApplied; }

  // ---- virtual operations
  virtual QString TitlePrefix(bool longForm);
  virtual bool SetStatusText(const QString& text);
  virtual void CheckDocumentFile(int how);
  virtual int PostEvent(int kind);
  virtual void QueueEvent(const cEvent& event);
  virtual void PostCommandText(int code, const QString& text);
  virtual bool ShowsFile(const QString& path) = 0;
  virtual bool QueryClose(int type, bool ask);
  virtual bool IsInProgramOrTempFolder();

  // ---- menus
  QMenu* InsertMenu(const QString& title);
  void AddHelpTopic(const QString& text, int topic);
  QAction* AddHelpAction(const QString& text, const QObject* receiver, const char* slot, int shortcut = 0);
  void AddWindowEntry(cBaseWindow* other);
  QMenu* WindowMenu() const { return m_WindowMenu; }
  QMenu* HelpMenu() const { return m_HelpMenu; }

  // ---- settings and project files
  void LoadSettings();
  void SaveLayout();
  bool HandleEntry(const QString& key, const QString& value, const QString& index) override;
  virtual bool WriteSettingsSection(FILE* file, const QString& section, const QString& type);

  // ---- showing, titles, banners
  void ShowRestored();
  QString WindowTitle(bool mnemonic, bool forceNumber);
  void SetTitleTag(const QString& tag);
  QString TitleTag() const { return m_TitleTag; }
  void SetBannerMessage(const QString& text, bool offerDontShowAgain);
  void SetBanner(iBannerNotification* banner) { m_Banner = banner; }
  iBannerNotification* Banner() const { return m_Banner; }

  // ---- status and progress (u_status.cpp)
  void UpdateProgress(int total, int done);
  QString StatusPrefix() const { return m_StatusPrefix; }
  QString CurrentStatusText() const { return m_CurrentStatus; }
  QString ActivityMessage() const { return m_ActivityMessage; }
  int ShownTotal() const { return m_ShownTotal; }
  int ShownDone() const { return m_ShownDone; }
  QPoint NormalPosition() const { return m_NormalPosition; }
  QSize NormalSize() const { return m_NormalSize; }

 public slots:
  void ShowTip(QString Tip);
  void RemoveTip();
  void Help(int Context);
  void Help(QAction* Action);
  void SwitchToWindow(QAction* Action);
  void UpdateWindowMenu(bool All = false);
  void ShowActivity();
  virtual bool PerformShowActivity(QString Message);
  virtual void PerformShowProgress(int Total, int Current);
  void HelpAboutTalvo();
  virtual bool UserCanCancel();
  virtual void slotCancelCommand();
  void LeaveProgram();
  void SetTitle();
  void UpdateReadOnlyBanner();
  void ShowActivitySlot(QString Message);
  void SetHeader(QString Header);
  void ShowProgressSlot(int Total, int Current = 0);
  void OpenDocumentation();

 protected:
  bool event(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

  QMutex m_Mutex;   // for derived windows

 private:
  void ProcessEventsWhenDue();

  QPoint m_NormalPosition;
  QSize m_NormalSize;
  int m_Serial = 0;
  int m_Number = 0;
  int m_Kind = 0;
  bool m_HelpTopicsSeparated = false;
  bool m_ForceClose = false;
  int m_HelpContext = 0;
  bool m_ActivityPending = false;
  bool m_ProgressPending = false;
  int m_ActivityBurst = 0;
  int m_ProgressBurst = 0;
  int m_LastTotal = 0;
  int m_AccumulatedDone = 0;
  int m_ShownTotal = 0;
  int m_ShownDone = 0;
  QString m_StatusPrefix;
  QString m_CurrentStatus;
  QMenu* m_HelpMenu = nullptr;
  QMenu* m_WindowMenu = nullptr;
  QAction* m_WindowMenuEntry = nullptr;
  QAction* m_FirstHelpAction = nullptr;
  QAction* m_HelpSeparator = nullptr;
  QTimer m_RefreshTimer;
  QElapsedTimer m_Clock;
  QString m_ActivityMessage;
  iBannerNotification* m_Banner = nullptr;
  QString m_TitleTag;
  bool m_SectionApplied = false;
};

// ---------------------------------------------------------------- global window functions

// The main windows, most recently activated first.
QList<cBaseWindow*> MainWindows();
// The application's active window; else the first main window that is not
// minimised; else null.
QWidget* ActiveMainWindow();
cBaseWindow* FindWindowByFileName(const QString& path, bool textWindowsOnly);
cBaseWindow* FindWindowBySerial(int serial);
void ShowAndActivateWindow(QWidget* window, bool keepMinimised);
// Closes and deletes every main window with a number.
void CloseAllNumberedWindows();
// Asks every main window in list order; stops at the first refusal.
bool QueryCloseAll(int type, bool ask);
// Each pass of close questions raises the closing pass number
// (CloseQueryCounter, docmds.h) before and after it, so it is odd while the
// pass runs.
// The control panel window while one is open; LeaveProgram closes it.
void SetControlPanelWindow(cBaseWindow* panel);
cBaseWindow* ControlPanelWindow();

// The window in whose context commands run now, or null.
cBaseWindow* CurrentMainWindow();

// Makes the window current for the guard's lifetime; guards nest.
class tCurrentWindowGuard
{
 public:
  explicit tCurrentWindowGuard(cBaseWindow* window);
  ~tCurrentWindowGuard();
  tCurrentWindowGuard(const tCurrentWindowGuard&) = delete;
  tCurrentWindowGuard& operator=(const tCurrentWindowGuard&) = delete;
};

// Makes the current main window the status sink of the core (status.h):
// its status line, progress, cancelling and event queue. Part of the
// user-interface services (u_services.h).
void InstallWindowStatusSink();

// ---------------------------------------------------------------- recent-files menu

class cFileOpenRecentMenu : public QMenu
{
  Q_OBJECT
 public:
  // The receiver's slot OpenRecentFile(const QString&) gets the chosen file.
  cFileOpenRecentMenu(const QString& title, QWidget* parent, const QString& category, QObject* receiver);
  void SetCategory(const QString& category) { m_Category = category; }
  QString Category() const { return m_Category; }

 signals:
  void OpenRecentFile(QString Name);

 public slots:
  void OpenFile(QAction* Action);
  void Update();

 private:
  QString m_Category;
};

// ---------------------------------------------------------------- about dialog

class cAboutTalvoDialog : public QDialog
{
  Q_OBJECT
 public:
  explicit cAboutTalvoDialog(QWidget* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
