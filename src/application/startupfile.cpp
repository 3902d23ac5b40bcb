#include "application/startupfile.h"

#include "application/talvoapp_private.h"
#include "directories.h"
#include "paths.h"
#include "talvoopt.h"
#include "talvorc.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFileOpenEvent>

namespace Application
{
const char* const ProjectFileName = "talvo.tpj";

namespace
{
bool IsProjectFolder(const QString& folder)
{
  return QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(ProjectFileName));
}
}  // namespace

// ---------------------------------------------------------------- start-up file

void ResolveStartupFile()
{
  cArgsTalvo* args = TalvoArgs();
  const QString argument = args ? args->FileName : QString();
  if (argument.isEmpty())
    return;
  cTalvoRc& rc = cTalvoRc::Instance();
  const QString expanded = ExpandPath(argument);
  if (FileNameOf(expanded) == QLatin1String(ProjectFileName) && QFileInfo::exists(expanded))
  {
    rc.SetString(QStringLiteral("Project.Dir"), DirectoryOf(expanded));
    return;
  }
  QStringList entries = GetProjectsPath(0).split(QLatin1Char(';'), Qt::SkipEmptyParts);
  entries.prepend(QStringLiteral("."));
  for (const QString& entry : entries)
  {
    const QString folder = entry + QLatin1Char('/') + argument;
    if (IsProjectFolder(folder))
    {
      rc.SetString(QStringLiteral("Project.Dir"), folder);
      return;
    }
  }
}

// ---------------------------------------------------------------- file-open requests

cDelayedFileOpenEventFilter::cDelayedFileOpenEventFilter(cTalvoAppPrivate* app) : QObject(nullptr), m_App(app) {}

cDelayedFileOpenEventFilter::~cDelayedFileOpenEventFilter() = default;

bool cDelayedFileOpenEventFilter::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() != QEvent::FileOpen)
    return QObject::eventFilter(watched, event);
  const QString file = static_cast<QFileOpenEvent*>(event)->file();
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
