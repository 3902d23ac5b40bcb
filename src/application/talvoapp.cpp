#include "application/talvoapp.h"

#include "application/talvoapp_private.h"

#include <QTextCodec>

namespace Application
{
cTalvoApp* CurrentApplicationObject();

cTalvoApp::cTalvoApp(int& argc, char** argv, int mode)
  : d(new cTalvoAppPrivate(argc, argv, mode, this))
{
  d->Initialise();
}

cTalvoApp::~cTalvoApp()
{
  delete d;
  d = nullptr;
}

int cTalvoApp::Execute()
{
  return d->Execute();
}

cTalvoApp* cTalvoApp::Instance()
{
  return CurrentApplicationObject();
}

QString cTalvoApp::GetProgramDir() const
{
  return d->ProgramDir();
}

QString cTalvoApp::GetProgramName() const
{
  return d->ProgramName();
}

QString cTalvoApp::GetProgramFilePath() const
{
  return d->ProgramFilePath();
}

QString cTalvoApp::GetHomeDir() const
{
  return d->HomeDir();
}

int cTalvoApp::GetRunMode() const
{
  return d->RunMode();
}

void cTalvoApp::SetUtf8LocaleCodec()
{
  QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
}
}  // namespace Application
