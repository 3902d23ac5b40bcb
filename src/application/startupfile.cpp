#include "application/startupfile.h"

#include "application/talvoapp_private.h"
#include "directories.h"
#include "paths.h"
#include "talvoopt.h"
#include "talvorc.h"
#include "u_window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QTimer>

namespace Application
{
const char* const ProjectFileName = "talvo.tpj";
const char* const DefaultDocumentExtension = ".brd";

namespace
{
cControlPanelService* ControlPanelService = nullptr;
tRequestManagedFoldersUpdateFn ManagedFoldersUpdateHandler = nullptr;
tAskFileNameFn AskFileNameHandler = nullptr;
tOpenFirstWindowFn OpenFirstWindowOverride = nullptr;

bool IsProjectFolder(const QString& folder)
{
  return QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(ProjectFileName));
}
}  // namespace

// ---------------------------------------------------------------- services

void RegisterControlPanelService(cControlPanelService* service) { ControlPanelService = service; }

cControlPanelService* GetControlPanelService() { return ControlPanelService; }

void RegisterRequestManagedFoldersUpdate(tRequestManagedFoldersUpdateFn fn) { ManagedFoldersUpdateHandler = fn; }

bool RequestManagedFoldersUpdate()
{
  if (!ManagedFoldersUpdateHandler)
    return false;
  ManagedFoldersUpdateHandler();
  return true;
}

void RegisterAskFileName(tAskFileNameFn fn) { AskFileNameHandler = fn; }

bool AskFileName(QString& name, const QString& dialogKey, const QString& filter, const QString& initialName,
                 const QString& pattern, int flags)
{
  if (!AskFileNameHandler)
    return false;
  return AskFileNameHandler(name, dialogKey, filter, initialName, pattern, flags);
}

// ---------------------------------------------------------------- start-up file

QString ResolveStartupFile()
{
  cArgsTalvo* args = TalvoArgs();
  QString document = args ? args->FileName : QString();
  if (document.isEmpty())
    return document;
  cTalvoRc& rc = cTalvoRc::Instance();
  const QString expanded = ExpandPath(document);
  if (FileNameOf(expanded) == QLatin1String(ProjectFileName) && QFileInfo::exists(expanded))
  {
    rc.SetString(QStringLiteral("Project.Dir"), DirectoryOf(expanded));
    document = QLatin1String("");
  }
  else
  {
    QStringList entries = GetProjectsPath(0).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    entries.prepend(QStringLiteral("."));
    for (const QString& entry : entries)
    {
      const QString folder = entry + QLatin1Char('/') + document;
      if (IsProjectFolder(folder))
      {
        rc.SetString(QStringLiteral("Project.Dir"), folder);
        document = QLatin1String("");
        break;
      }
    }
  }
  if (!document.isEmpty())
  {
    if (FileExtensionOf(document).isEmpty())
      document += QLatin1String(DefaultDocumentExtension);
    QString name = document;
    if (AskFileName(name, QStringLiteral("TALVO"), QString(), document, QLatin1String(""), 0))
      document = name;
    else
      document = QLatin1String("");
  }
  return document;
}

// ---------------------------------------------------------------- first window

void RegisterOpenFirstWindow(tOpenFirstWindowFn fn) { OpenFirstWindowOverride = fn; }

bool OpenFirstWindow(cTalvoAppPrivate* app, const QString& projectDir, const QString& document)
{
  if (OpenFirstWindowOverride)
  {
    OpenFirstWindowOverride(app, projectDir, document);
    return true;
  }
  cControlPanelService* service = GetControlPanelService();
  cBaseWindow* panel = service ? service->Instance() : nullptr;
  if (!panel)
    return false;
  RequestManagedFoldersUpdate();
  if (!projectDir.isEmpty())
    service->OpenProject(panel, projectDir, true);
  panel->ShowRestored();
  if (app)
    app->SetFirstWindowOpened();
  if (!document.isEmpty())
  {
    const QString path = document;
    QTimer::singleShot(0, [path] { OpenStartupFile(path); });
  }
  return true;
}

void OpenStartupFile(const QString& path)
{
  cControlPanelService* service = GetControlPanelService();
  cBaseWindow* panel = service ? service->Instance() : nullptr;
  if (!panel)
  {
    qWarning("Talvo: no control panel is available to open '%s'.", qPrintable(path));
    return;
  }
  service->OpenFile(panel, path, 0, 1, nullptr, 0, QLatin1String(""), QString(), 0);
}

// ---------------------------------------------------------------- file-open requests

cDelayedFileOpenEventFilter::cDelayedFileOpenEventFilter(cTalvoAppPrivate* app) : QObject(nullptr), m_App(app) {}

cDelayedFileOpenEventFilter::~cDelayedFileOpenEventFilter() = default;

bool cDelayedFileOpenEventFilter::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() != QEvent::FileOpen)
    return QObject::eventFilter(watched, event);
  const QString file = static_cast<QFileOpenEvent*>(event)->file();
  if (m_App && m_App->FirstWindowOpened())
  {
    OpenStartupFile(file);
    return true;
  }
  if (cArgsTalvo* args = TalvoArgs())
    args->FileName = file;
  if (m_App)
    m_App->SetFileOpenRequestSeen();
  return true;
}

void InstallFileOpenFilter(cTalvoAppPrivate* app, QCoreApplication* application)
{
  if (!application)
    return;
  application->installEventFilter(new cDelayedFileOpenEventFilter(app));
}
}  // namespace Application
