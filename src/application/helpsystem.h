// The help system's process-wide instance and the user-interface language.
#pragma once

#include <QString>

namespace Application
{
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

}  // namespace Application
