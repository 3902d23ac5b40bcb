// The application object: the process's front door. Its constructor runs the
// whole start-up, Execute runs the event loop and yields the exit code, and
// its destructor runs the shut-down.
#pragma once

#include <QString>

namespace Application
{
class cTalvoAppPrivate;

class cTalvoApp
{
public:
  // Run modes.
  enum
  {
    amGraphical = 0,  // widget application object, style, splash, event loop
    amConsole = 1,    // one argument is exactly "-X": core application object, no windows
    amHosted = 2      // no Qt application object, no options, no window
  };

  cTalvoApp(int& argc, char** argv, int mode);
  virtual ~cTalvoApp();
  cTalvoApp(const cTalvoApp&) = delete;
  cTalvoApp& operator=(const cTalvoApp&) = delete;

  // Runs the event loop (unless start-up has decided the outcome) and
  // returns the exit code; 255 when there is no Qt application object.
  int Execute();

  // The application object of the run, or null before construction and after
  // destruction.
  static cTalvoApp* Instance();

  QString GetProgramDir() const;
  QString GetApplicationDir() const { return GetProgramDir(); }
  QString GetProgramName() const;
  QString GetProgramFilePath() const;
  QString GetHomeDir() const;

  int GetRunMode() const;
  bool IsGraphicalMode() const { return GetRunMode() == amGraphical; }
  bool IsConsoleMode() const { return GetRunMode() == amConsole; }
  bool IsWithoutApplicationObject() const { return GetRunMode() == amHosted; }

  // Makes UTF-8 the text codec of the locale.
  static void SetUtf8LocaleCodec();

  // The two display settings kept in the platform settings store
  // ("EnableHDPIScaling", "AutoScreenScaleFactor"). Start-up reads them, the
  // options page may change them, and shut-down writes them back.
  bool EnableHighDpiScaling = true;
  bool AutoScreenScaleFactor = true;

  cTalvoAppPrivate* Private() const { return d; }

private:
  cTalvoAppPrivate* d = nullptr;
};
}  // namespace Application
