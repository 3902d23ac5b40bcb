#include "application/talvoapp_private.h"

#include "application/crashhandler.h"
#include "application/helpsystem.h"
#include "application/startupfile.h"
#include "application/talvoapp.h"
#include "application/talvosplashscreen.h"
#include "batchcam.h"
#include "cstools.h"
#include "directories.h"
#include "drillsymbols.h"
#include "folders.h"
#include "messages.h"
#include "optionvalues.h"
#include "palettes.h"
#include "paths.h"
#include "status.h"
#include "talvoassert.h"
#include "talvoopt.h"
#include "talvorc.h"
#include "u_icons.h"
#include "u_services.h"
#include "u_style.h"
#include "vectortext.h"


#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSettings>
#include <QSplashScreen>
#include <QStyle>
#include <QTextCodec>
#include <QTimer>
#include <QTranslator>

#include <clocale>

// Resource bundles are compiled into the user-interface library; a static
// library needs its initialiser called explicitly.
static void InitialiseEmbeddedResources()
{
  Q_INIT_RESOURCE(talvo);
}

namespace Application
{
namespace
{
const char* const Context = "application/talvoapp_private";
const char* const SourceFile = "application/talvoapp_private";

cTalvoApp* Singleton = nullptr;
}  // namespace

cTalvoApp* CurrentApplicationObject()
{
  return Singleton;
}

QString PlatformSettingsApplication()
{
  return QStringLiteral("TALVO ") + GetVersionString();
}

QString ExtendWebEngineFlags(QString flags)
{
  if (!flags.contains(QLatin1String("--supports-dual-gpus=")))
    flags += QLatin1String(" --supports-dual-gpus=true");
  if (!flags.contains(QLatin1String("--ignore-gpu-blacklist=false")))
    flags += QLatin1String(" --ignore-gpu-blacklist");
  return flags;
}

cTalvoAppPrivate::cTalvoAppPrivate(int& argcRef, char** argvRef, int mode, cTalvoApp* ownerApp)
  : argc(&argcRef),
    argv(argvRef),
    runMode(0),
    fileOpenRequestSeen(0),
    runFinished(0),
    exitCode(0),
    programTranslator(new QTranslator),
    qtTranslator(new QTranslator),
    application(nullptr),
    helpSystem(nullptr),
    owner(ownerApp)
{
  if (Singleton != nullptr)
    TalvoAssert(QStringLiteral("singleton == nullptr"), QString::fromLatin1(SourceFile), __LINE__);
  Singleton = ownerApp;
  runMode = mode;
}

bool HasConsoleArgument(int count, char** arguments)
{
  for (int i = 0; i < count && arguments[i]; ++i)
    if (qstrcmp(arguments[i], "-X") == 0)
      return true;
  return false;
}

bool cTalvoAppPrivate::HasConsoleArgument() const
{
  return Application::HasConsoleArgument(*argc, argv);
}

QStringList cTalvoAppPrivate::Arguments() const
{
  if (runMode == cTalvoApp::amHosted || !application)
    return QStringList();
  return QCoreApplication::arguments();
}

void cTalvoAppPrivate::SetWebEngineSwitches()
{
  const QString flags = GetEnv("QTWEBENGINE_CHROMIUM_FLAGS");
  const QString extended = ExtendWebEngineFlags(flags);
  if (extended != flags)
    SetEnv("QTWEBENGINE_CHROMIUM_FLAGS", extended);
}

void cTalvoAppPrivate::ReadDisplaySettings()
{
  QSettings settings(QString::fromLatin1(PlatformSettingsOrganisation), PlatformSettingsApplication());
  owner->EnableHighDpiScaling =
      settings.value(QStringLiteral("EnableHDPIScaling"), QStringLiteral("true")).toString() == QLatin1String("true");
  owner->AutoScreenScaleFactor =
      settings.value(QStringLiteral("AutoScreenScaleFactor"), QStringLiteral("true")).toString() == QLatin1String("true");
  displaySettingsRead = true;
  initialHighDpiScaling = owner->EnableHighDpiScaling;
  initialAutoScreenScaleFactor = owner->AutoScreenScaleFactor;
  if (owner->EnableHighDpiScaling)
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
  if (owner->AutoScreenScaleFactor)
    SetEnv("QT_AUTO_SCREEN_SCALE_FACTOR", "1");
}

void cTalvoAppPrivate::WriteDisplaySettings()
{
  // A run that never read the values (hosted) writes them only when someone
  // changed them, so that it never replaces the user's choice by defaults.
  if (!displaySettingsRead && owner->EnableHighDpiScaling == initialHighDpiScaling &&
      owner->AutoScreenScaleFactor == initialAutoScreenScaleFactor)
    return;
  QSettings settings(QString::fromLatin1(PlatformSettingsOrganisation), PlatformSettingsApplication());
  settings.setValue(QStringLiteral("EnableHDPIScaling"), owner->EnableHighDpiScaling);
  settings.setValue(QStringLiteral("AutoScreenScaleFactor"), owner->AutoScreenScaleFactor);
  settings.sync();
}

void cTalvoAppPrivate::CreateApplicationObject()
{
  SetWebEngineSwitches();
  ReadDisplaySettings();
  std::setlocale(LC_NUMERIC, "C");
  delete application;
  application = nullptr;
  if (runMode == cTalvoApp::amConsole)
    application = new QCoreApplication(*argc, argv);
  else
    application = new QApplication(*argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Talvo"));
  // Messages of the graphical program appear in message boxes; its main
  // windows show the status and progress.
  if (runMode == cTalvoApp::amGraphical)
    InstallUserInterfaceServices();
  if (runMode == cTalvoApp::amGraphical)
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
  cTalvoApp::SetUtf8LocaleCodec();
  InstallFileOpenFilter(this, application);
}

void cTalvoAppPrivate::SetUpPaths()
{
  if (QCoreApplication::instance())
    programFilePath = QCoreApplication::applicationFilePath();
  else
  {
    // Without an application object (hosted) the running executable is
    // found through the process's own link.
    programFilePath = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  }
  programDir = ResolveSymLink(DirectoryOf(programFilePath, false));
  programName = StripExtension(FileNameOf(programFilePath));
  homeDir = ResolveSymLink(GetUserHomeDir(programDir));
  SetPathVariables(programDir, programName, homeDir);
}

void cTalvoAppPrivate::InitialiseResourceBundles()
{
  // One embedded file holds the five bundles ":/flyouts", ":/sim_ui", ":/cam",
  // ":/qss" and ":/resources", registered together.
  InitialiseEmbeddedResources();
}

void cTalvoAppPrivate::InstallTranslators()
{
  const QString language = GetUiLanguage();
  if (programTranslator->load(QStringLiteral("talvo_") + language, programDir + QStringLiteral("/bin")))
    QCoreApplication::installTranslator(programTranslator);
  if (qtTranslator->load(QStringLiteral("qt_") + language, QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(qtTranslator);
}

bool cTalvoAppPrivate::ParseOptions()
{
  cArgsTalvo* args = new cArgsTalvo(FormatVersionBanner(), QStringLiteral("talvo"), Arguments(),
                                    QStringLiteral("[filename [layer...]]"), QStringLiteral("TALVO"));
  SetTalvoArgs(args);
  return args->Parse();
}

void cTalvoAppPrivate::SetUpStyle()
{
  QApplication* widgets = qobject_cast<QApplication*>(application);
  if (!widgets)
    return;
  // The platform style as it is before the style sheet wraps it: the proxy
  // goes around this one (wrapping the style-sheet wrapper would nest two
  // style-sheet styles, and its name would never read "fusion").
  QStyle* current = QApplication::style();
  cUiResourcesTools::ApplyApplicationStyleSheet(widgets);
  const int singleClick = cTalvoRc::Instance().GetInt(QStringLiteral("Option.ActivateItemOnSingleClick"), 0, true);
  const bool fusion = current && current->objectName() == QLatin1String("fusion");
  if (singleClick != 0 && !fusion)
    return;
  QApplication::setStyle(new cProxyStyle(singleClick == 0, fusion, current));
}

void cTalvoAppPrivate::Initialise()
{
  // 1. Console promotion.
  if (runMode == cTalvoApp::amGraphical && HasConsoleArgument())
    runMode = cTalvoApp::amConsole;
  // 2. Application object.
  if (runMode != cTalvoApp::amHosted)
    CreateApplicationObject();
  // 3. to 5.
  SetUpPaths();
  InitialiseResourceBundles();
  InstallTranslators();
  // 6. Icons.
  if (runMode != cTalvoApp::amConsole)
  {
    if (!LoadSvgIcons(programDir))
      ShowError(TranslateInContext(Context,
                                   "Could not load the full set of SVG icons from\n'%1'.\nSubstitutes are taken "
                                   "from the non-scalable 'Classic icons'.")
                    .arg(programDir + QStringLiteral("/bin/icons/")));
  }
  // 7. Numeric locale again (the application object may have changed it).
  if (runMode != cTalvoApp::amHosted)
    std::setlocale(LC_NUMERIC, "C");
  // The legacy stroke font, read once (the built-in font is filled before
  // main()). Unreadable font data ends the run here, before any work.
  if (!LoadLegacyStrokeFont())
  {
    ShowError(TranslateInContext(Context, "The legacy stroke font data is damaged."));
    FinishRun(3);
    return;
  }
  // 8. Options.
  if (!ParseOptions())
  {
    FinishRun(2);
    return;
  }
  cArgsTalvo* args = TalvoArgs();
  // 9. Help system.
  DeleteHelpSystem();
  helpSystem = new cHelpSystem;
  // 10. Settings.
  LoadSettings(args->UserSettings);
  // 11. Cached option values.
  LoadDisplayOptions();
  LoadPalettes();
  LoadDrillSymbolSettings();
  // 12. Style.
  if (runMode == cTalvoApp::amGraphical)
    SetUpStyle();
  // 13. Pending events (file-open requests may arrive).
  if (application)
    QCoreApplication::processEvents();
  // 14. Batch work.
  if (runMode != cTalvoApp::amHosted)
  {
    int code = 0;
    if (RunBatchWork(*args, code))
    {
      FinishRun(code);
      return;
    }
  }
  // 15. First window.
  cUiResourcesTools::Instance();
  if (!args->Command.isNull() || FileOpenRequestSeen())
    cTalvoRc::Instance().SetString(QStringLiteral("Project.Dir"), QString(QLatin1String("")));
  ResolveStartupFile();
  if (runMode == cTalvoApp::amGraphical)
    splashScreen = ShowSplashScreen();
  if (runMode == cTalvoApp::amHosted)
    return;
  // The first window (control panel) is not part of this program. Without it
  // nothing could ever end the event loop: say so and end the run normally
  // once the loop starts.
  if (splashScreen)
    splashScreen->close();
  qWarning("Talvo: no first window is available in this build; the run ends.");
  QTimer::singleShot(0, application, [] { QCoreApplication::exit(0); });
}

int cTalvoAppPrivate::Execute()
{
  if (!application)
  {
    qWarning("Called Application::cTalvoApp::Execute but no Qt application object was created!");
    return 255;
  }
  if (runFinished)
    return exitCode;
  InstallCrashHandler();
  exitCode = application->exec();
  DeleteHelpSystem();
  RemoveCrashHandler();
  return exitCode;
}

QSplashScreen* cTalvoAppPrivate::SplashScreen() const
{
  return splashScreen.data();
}

void cTalvoAppPrivate::DeleteHelpSystem()
{
  cHelpSystem* help = helpSystem;
  helpSystem = nullptr;
  delete help;
}

cTalvoAppPrivate::~cTalvoAppPrivate()
{
  try
  {
    cArgsTalvo* args = TalvoArgs();
    // 1. The settings file, unless "-C" was given. A store that never got a
    // file (start-up ended before the settings were loaded) writes nothing.
    if (args && args->Command.isNull() && !cTalvoRc::Instance().FileName().isEmpty())
      cTalvoRc::Instance().Save();
    // 2. The display settings.
    WriteDisplaySettings();
    // 3. The option set.
    SetTalvoArgs(nullptr);
    delete args;
  }
  catch (...)
  {
  }
  // The private temporary folder of the run goes in every run mode.
  RemoveTempFolder();
  // 4. The singleton. It is cleared only when it still names this object: an
  // application object that took over (a later one) stays reachable until it
  // goes itself, instead of Instance answering null while it is alive.
  if (!Singleton)
    TalvoAssert(QStringLiteral("singleton"), QString::fromLatin1(SourceFile), __LINE__);
  else if (Singleton == owner)
    Singleton = nullptr;
  // 5. What start-up made.
  DeleteHelpSystem();
  delete application;
  application = nullptr;
  splashScreen.clear();
  delete qtTranslator;
  delete programTranslator;
}
}  // namespace Application
