#include "application/seams.h"

#include "cstools.h"
#include "messages.h"

#include <QLocale>

namespace Application
{
namespace
{
cHelpSystem* HelpSystemInstance = nullptr;
tResolveStartupFileFn ResolveStartupFileHandler = nullptr;
tOpenFirstWindowFn OpenFirstWindowHandler = nullptr;
tInstallFileOpenFilterFn InstallFileOpenFilterHandler = nullptr;
tShowSplashScreenFn ShowSplashScreenHandler = nullptr;
tLoadPalettesFn LoadPalettesHandler = nullptr;
tApplyProxySettingsFn ApplyProxySettingsHandler = nullptr;
}  // namespace

cHelpSystem::cHelpSystem()
{
  if (HelpSystemInstance)
    ShowError(TranslateInContext("application/seams", "Multiple calls to cHelpSystem()!"));
  HelpSystemInstance = this;
}

cHelpSystem::~cHelpSystem()
{
  if (HelpSystemInstance == this)
    HelpSystemInstance = nullptr;
}

cHelpSystem* cHelpSystem::Instance()
{
  return HelpSystemInstance;
}

QString GetUiLanguage()
{
  static const QString language = [] {
    const QString name = QLocale::system().name();
    return name.isEmpty() ? QStringLiteral("en") : name.left(2);
  }();
  return language;
}

void RegisterResolveStartupFile(tResolveStartupFileFn fn)
{
  ResolveStartupFileHandler = fn;
}

QString ResolveStartupFile(bool* available)
{
  if (available)
    *available = ResolveStartupFileHandler != nullptr;
  return ResolveStartupFileHandler ? ResolveStartupFileHandler() : QString();
}

void RegisterOpenFirstWindow(tOpenFirstWindowFn fn)
{
  OpenFirstWindowHandler = fn;
}

bool OpenFirstWindow(cTalvoAppPrivate* app, const QString& projectDir, const QString& document)
{
  if (!OpenFirstWindowHandler)
    return false;
  OpenFirstWindowHandler(app, projectDir, document);
  return true;
}

void RegisterInstallFileOpenFilter(tInstallFileOpenFilterFn fn)
{
  InstallFileOpenFilterHandler = fn;
}

bool InstallFileOpenFilter(cTalvoAppPrivate* app, QCoreApplication* application)
{
  if (!InstallFileOpenFilterHandler)
    return false;
  InstallFileOpenFilterHandler(app, application);
  return true;
}

void RegisterShowSplashScreen(tShowSplashScreenFn fn)
{
  ShowSplashScreenHandler = fn;
}

QSplashScreen* ShowSplashScreen()
{
  return ShowSplashScreenHandler ? ShowSplashScreenHandler() : nullptr;
}

void RegisterLoadPalettes(tLoadPalettesFn fn)
{
  LoadPalettesHandler = fn;
}

bool LoadPalettes()
{
  if (!LoadPalettesHandler)
    return false;
  LoadPalettesHandler();
  return true;
}

void RegisterApplyProxySettings(tApplyProxySettingsFn fn)
{
  ApplyProxySettingsHandler = fn;
}

bool ApplyProxySettings()
{
  if (!ApplyProxySettingsHandler)
    return false;
  ApplyProxySettingsHandler();
  return true;
}
}  // namespace Application
