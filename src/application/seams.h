// Services that the start-up and shut-down take from later subsystems: the
// help system, the user-interface language, the splash screen, the first
// window (control panel) and its file-open requests, the colour palettes and
// the network proxy. Each service body registers itself here when its
// subsystem is built in; until then a call does nothing harmful and reports
// that the service is unavailable.
#pragma once

#include "application/startupfile.h"
#include "application/talvosplashscreen.h"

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

// ---- Start-up file, first window, file-open requests, splash screen ----
// Built in: application/startupfile.h and application/talvosplashscreen.h.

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
