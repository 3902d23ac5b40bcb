// What the graphical program shows first: the file or project named on the
// command line, the project that was open last time, and the file-open
// requests that the platform sends to the running application.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QCoreApplication;
class QWidget;
class cBaseWindow;

namespace Application
{
class cTalvoAppPrivate;

// Name of the file that makes a folder a project folder.
extern const char* const ProjectFileName;         // "talvo.tpj"
// Extension added to a file argument that has none.
extern const char* const DefaultDocumentExtension;   // ".brd"

// ---- services of the control panel (first window and file opener) ----

// The control panel registers an implementation of this when it is built in.
class cControlPanelService
{
public:
  virtual ~cControlPanelService() = default;
  // cControlPanel::Instance: the control panel window, made on first use.
  virtual cBaseWindow* Instance() = 0;
  // cControlPanel::OpenProject: stores "Project.Dir", loads the folder's
  // project file, records it among the recent projects, reopens its windows.
  virtual void OpenProject(cBaseWindow* panel, const QString& projectDir, bool reopenWindows) = 0;
  // cControlPanel::OpenFile: opens the file by its extension and returns its
  // window, or null; reports its own failures. The file location is a local
  // one made for locationPath.
  virtual QWidget* OpenFile(cBaseWindow* panel, const QString& path, int openFlags, int mode,
                            const QStringList* layers, int position, const QString& text,
                            const QString& locationPath, int options) = 0;
};
void RegisterControlPanelService(cControlPanelService* service);   // null removes it
cControlPanelService* GetControlPanelService();

// The cloud services' refresh of the managed library folders. False when
// the service is not available.
using tRequestManagedFoldersUpdateFn = void (*)();
void RegisterRequestManagedFoldersUpdate(tRequestManagedFoldersUpdateFn fn);
bool RequestManagedFoldersUpdate();

// The file-name resolver of the dialog framework: resolves a name without
// wildcards to a path, offers the file dialog for one with wildcards. The
// name is replaced by the result (null when there is none). False when no
// name was found or chosen, and while the resolver is not available.
using tAskFileNameFn = bool (*)(QString& name, const QString& dialogKey, const QString& filter,
                                const QString& initialName, const QString& pattern, int flags);
void RegisterAskFileName(tAskFileNameFn fn);
bool AskFileName(QString& name, const QString& dialogKey, const QString& filter, const QString& initialName,
                 const QString& pattern, int flags);

// ---- start-up ----

// Turns the file argument of the option set into the document to open (may
// be empty). A project file or project folder sets "Project.Dir" instead.
QString ResolveStartupFile();

// Opens the control panel, the project folder (when not empty) and, once the
// event loop runs, the document. False when no control panel is available
// (nothing was opened).
bool OpenFirstWindow(cTalvoAppPrivate* app, const QString& projectDir, const QString& document);
// Replaces the first-window opening (tests, hosts); null restores it.
using tOpenFirstWindowFn = void (*)(cTalvoAppPrivate* app, const QString& projectDir, const QString& document);
void RegisterOpenFirstWindow(tOpenFirstWindowFn fn);

// Opens one document through the control panel.
void OpenStartupFile(const QString& path);

// Makes the filter for the platform's file-open requests and installs it on
// the application object; it lives as long as the process.
void InstallFileOpenFilter(cTalvoAppPrivate* app, QCoreApplication* application);

// Catches the platform's file-open requests: before the first window is open
// it keeps the last one as the file argument; afterwards it opens each at once.
class cDelayedFileOpenEventFilter : public QObject
{
  Q_OBJECT
public:
  explicit cDelayedFileOpenEventFilter(cTalvoAppPrivate* app);
  ~cDelayedFileOpenEventFilter() override;

  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  cTalvoAppPrivate* m_App;
};
}  // namespace Application
