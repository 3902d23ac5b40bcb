// The start-up choice of the graphical program: the project named on the
// command line, and the file-open requests that the platform sends to the
// running application.
#pragma once

#include <QObject>
#include <QString>

class QCoreApplication;

namespace Application
{
class cTalvoAppPrivate;

// Name of the file that makes a folder a project folder.
extern const char* const ProjectFileName;         // "talvo.tpj"

// ---- start-up ----

// A file argument of the option set that names a project file or a project
// folder (here or on the projects path) sets "Project.Dir". Any other
// argument is a document, which stays unopened: opening documents belongs to
// the first window (control panel), which this program does not have.
void ResolveStartupFile();

// Makes the filter for the platform's file-open requests and installs it on
// the application object; it lives as long as the process.
void InstallFileOpenFilter(cTalvoAppPrivate* app, QCoreApplication* application);

// Catches the platform's file-open requests: the last one becomes the file
// argument.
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
