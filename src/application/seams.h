// Services that the start-up and shut-down take from later subsystems: the
// help system, the user-interface language, the splash screen, the first
// window (control panel) and its file-open requests, the colour palettes and
// the network proxy. Each service body registers itself here when its
// subsystem is built in; until then a call does nothing harmful and reports
// that the service is unavailable.
#pragma once

#include <QString>

class QCoreApplication;
class QSplashScreen;

namespace Application
{
class cTalvoAppPrivate;

// ---- Help system ----

// The process-wide help system. Constructing it makes it the instance; a
// second one while one exists reports "Multiple calls to cHelpSystem()!".
class cHelpSystem
{
public:
  cHelpSystem();
  virtual ~cHelpSystem();
  cHelpSystem(const cHelpSystem&) = delete;
  cHelpSystem& operator=(const cHelpSystem&) = delete;

  static cHelpSystem* Instance();
};

// Two-letter user-interface language: the first two letters of the system
// locale's name, "en" when that is empty. Computed once.
QString GetUiLanguage();

// ---- Start-up file and first window ----

// Turns the file argument of the option set into the document to open; may
// set "Project.Dir". Unavailable: returns a null text (no document).
using tResolveStartupFileFn = QString (*)();
void RegisterResolveStartupFile(tResolveStartupFileFn fn);
QString ResolveStartupFile(bool* available = nullptr);

// Opens the control panel with the project folder and then the document.
// Returns false when no first window is available (nothing opened).
using tOpenFirstWindowFn = void (*)(cTalvoAppPrivate* app, const QString& projectDir, const QString& document);
void RegisterOpenFirstWindow(tOpenFirstWindowFn fn);
bool OpenFirstWindow(cTalvoAppPrivate* app, const QString& projectDir, const QString& document);

// Installs the filter for the platform's file-open requests on the
// application object. Returns false when unavailable.
using tInstallFileOpenFilterFn = void (*)(cTalvoAppPrivate* app, QCoreApplication* application);
void RegisterInstallFileOpenFilter(tInstallFileOpenFilterFn fn);
bool InstallFileOpenFilter(cTalvoAppPrivate* app, QCoreApplication* application);

// Shows the splash screen and returns it; null when unavailable.
using tShowSplashScreenFn = QSplashScreen* (*)();
void RegisterShowSplashScreen(tShowSplashScreenFn fn);
QSplashScreen* ShowSplashScreen();

// ---- Colour palettes (drawing devices) ----

using tLoadPalettesFn = void (*)();
void RegisterLoadPalettes(tLoadPalettesFn fn);
// Reads the three colour palettes from the settings; false when unavailable.
bool LoadPalettes();

// ---- Network proxy (cloud services) ----

using tApplyProxySettingsFn = void (*)();
void RegisterApplyProxySettings(tApplyProxySettingsFn fn);
// Makes the proxy of the settings the application-wide proxy; false when
// unavailable.
bool ApplyProxySettings();
}  // namespace Application
