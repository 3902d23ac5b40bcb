// The private part of the application object: all state of the run, and the
// start-up and shut-down steps.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

class QCoreApplication;
class QSplashScreen;
class QTranslator;

namespace Application
{
class cTalvoApp;
class cHelpSystem;

class cTalvoAppPrivate
{
public:
  cTalvoAppPrivate(int& argc, char** argv, int mode, cTalvoApp* owner);
  // The shut-down.
  virtual ~cTalvoAppPrivate();
  cTalvoAppPrivate(const cTalvoAppPrivate&) = delete;
  cTalvoAppPrivate& operator=(const cTalvoAppPrivate&) = delete;

  // The whole start-up, steps 1 to 15.
  void Initialise();
  // Step 1: true when one argument (the program path included) is exactly "-X".
  bool HasConsoleArgument() const;
  // Step 2.
  void CreateApplicationObject();
  void SetWebEngineSwitches();
  void ReadDisplaySettings();
  // Step 3.
  void SetUpPaths();
  // Step 4.
  void InitialiseResourceBundles();
  // Step 5.
  void InstallTranslators();
  // Step 8: false when the command line is rejected.
  bool ParseOptions();
  // Step 12.
  void SetUpStyle();
  // Shut-down step 2.
  void WriteDisplaySettings();

  // The event loop part of Execute.
  int Execute();

  cTalvoApp* Owner() const { return owner; }
  int RunMode() const { return runMode; }
  bool FileOpenRequestSeen() const { return fileOpenRequestSeen != 0; }
  void SetFileOpenRequestSeen() { fileOpenRequestSeen = 1; }
  bool RunFinished() const { return runFinished != 0; }
  int ExitCode() const { return exitCode; }
  // Batch work and start-up store the outcome of the run here.
  void FinishRun(int code)
  {
    runFinished = 1;
    exitCode = code;
  }
  void SetExitCode(int code) { exitCode = code; }

  const QString& ProgramFilePath() const { return programFilePath; }
  const QString& ProgramDir() const { return programDir; }
  const QString& ProgramName() const { return programName; }
  const QString& HomeDir() const { return homeDir; }
  QCoreApplication* ApplicationObject() const { return application; }
  cHelpSystem* HelpSystem() const { return helpSystem; }
  void DeleteHelpSystem();
  QSplashScreen* SplashScreen() const;

  // The arguments handed to the option parser (empty in hosted mode).
  QStringList Arguments() const;

private:
  int* argc;
  char** argv;
  int runMode;
  unsigned char fileOpenRequestSeen;
  unsigned char runFinished;
  int exitCode;
  QString programFilePath;
  QString programDir;
  QString programName;
  QString homeDir;
  QTranslator* programTranslator;
  QTranslator* qtTranslator;
  QPointer<QSplashScreen> splashScreen;
  QCoreApplication* application;
  cHelpSystem* helpSystem;

  cTalvoApp* owner;
  // Whether the display settings were read from the platform store, and
  // their values then (hosted runs never read them).
  bool displaySettingsRead = false;
  bool initialHighDpiScaling = true;
  bool initialAutoScreenScaleFactor = true;
};

// True when one of the arguments (the program path included) is exactly "-X".
bool HasConsoleArgument(int argc, char** argv);

// Name of the platform settings store's application: "TALVO " + version.
QString PlatformSettingsApplication();
constexpr const char* PlatformSettingsOrganisation = "Quenmark";

// The web-engine switches of start-up step 2.1 applied to a value of
// "QTWEBENGINE_CHROMIUM_FLAGS".
QString ExtendWebEngineFlags(QString flags);
}  // namespace Application
