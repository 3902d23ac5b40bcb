#include "application/helpsystem.h"

#include "cstools.h"
#include "messages.h"

#include <QLocale>

namespace Application
{
namespace
{
cHelpSystem* HelpSystemInstance = nullptr;
}  // namespace

cHelpSystem::cHelpSystem()
{
  if (HelpSystemInstance)
    ShowError(TranslateInContext("application/helpsystem", "Multiple calls to cHelpSystem()!"));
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
}  // namespace Application
