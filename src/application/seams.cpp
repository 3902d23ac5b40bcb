#include "application/seams.h"

#include "cstools.h"
#include "messages.h"

#include <QLocale>

namespace Application
{
namespace
{
cHelpSystem* HelpSystemInstance = nullptr;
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
