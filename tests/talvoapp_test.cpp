// The application object: run modes, start-up and shut-down, in this process
// (hosted and graphical runs) and through the real programs.
#include "application/crashhandler.h"
#include "application/helpsystem.h"
#include "application/talvoapp.h"
#include "application/talvoapp_private.h"
#include "assertionreports.h"
#include "messagerecorder.h"
#include "messages.h"
#include "paths.h"
#include "restore.h"
#include "talvorc.h"
#include "testenv.h"
#include "u_style.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTextCodec>
#include <QMessageBox>
#include <QTimer>

#include <clocale>
#include <cstdlib>
#include <sstream>
#include <vector>

// The runs below make their own Qt application objects.
extern "C" int talvo_test_app_kind;
int talvo_test_app_kind = 0;

using Application::cTalvoApp;
using TalvoTest::RunProgram;

namespace
{
// argc/argv that outlive the application object made from them.
struct tArgv
{
  explicit tArgv(const QStringList& args)
  {
    for (const QString& a : args)
      storage.push_back(a.toLocal8Bit());
    for (QByteArray& b : storage)
      pointers.push_back(b.data());
    pointers.push_back(nullptr);
    argc = int(storage.size());
  }
  std::vector<QByteArray> storage;
  std::vector<char*> pointers;
  int argc = 0;
  char** argv() { return pointers.data(); }
};

QSettings PlatformSettings()
{
  return QSettings(QString::fromLatin1(Application::PlatformSettingsOrganisation),
                   Application::PlatformSettingsApplication());
}

// A value of the platform settings, put back (or removed again) when the
// scope ends.
TalvoTest::tRestoreThroughSetter<QVariant> KeepPlatformValue(const QString& key)
{
  return TalvoTest::RestoreOnExit([key] { return PlatformSettings().value(key); },
                                  [key](const QVariant& value) {
                                    if (value.isValid())
                                      PlatformSettings().setValue(key, value);
                                    else
                                      PlatformSettings().remove(key);
                                  });
}

// What a graphical run saw while its event loop ran.
struct tLoopRecord
{
  bool ran = false;
  bool handlerDuringLoop = false;
  bool helpDuringLoop = false;
  QString tempFolder;
};

// Texts of the message boxes shown; each box is closed as soon as it runs.
// The closer starts with every application object that a test of the
// fixture makes, before start-up can show the first box.
QStringList MessageBoxes;
bool CloseMessageBoxes = false;

void StartMessageBoxCloser()
{
  if (!CloseMessageBoxes || !qobject_cast<QApplication*>(QCoreApplication::instance()))
    return;
  auto* closer = new QTimer(QCoreApplication::instance());
  QObject::connect(closer, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
    {
      MessageBoxes.append(box->text());
      box->close();
    }
  });
  closer->start(10);
}

QString IconErrorFor(const QString& programDir)
{
  return "Could not load the full set of SVG icons from\n'" + programDir +
         "/bin/icons/'.\nSubstitutes are taken from the non-scalable 'Classic icons'.";
}

// What the console of a run showed: its messages and its output.
std::string ConsoleText(const TalvoTest::tConsoleDialogue& console)
{
  return console.Err() + console.Out();
}

class TalvoAppRun : public ::testing::Test
{
protected:
  void SetUp() override
  {
    MessageBoxes.clear();
    static bool closerAdded = false;
    if (!closerAdded)
      qAddPreRoutine(StartMessageBoxCloser);
    closerAdded = true;
  }
  // Message boxes are closed while the test runs; the options of the
  // environment, the numeric locale and the display flags of the platform
  // settings are put back afterwards.
  TalvoTest::tRestoreOnExit<bool> m_Close{CloseMessageBoxes, true};
  TalvoTest::tRestoreThroughSetter<QVariant> m_HighDpi = KeepPlatformValue("EnableHDPIScaling");
  TalvoTest::tRestoreThroughSetter<QVariant> m_ScreenScale = KeepPlatformValue("AutoScreenScaleFactor");
  TalvoTest::tRestoreEnvOnExit m_Options{"TALVO", QByteArray()};
  TalvoTest::tRestoreThroughSetter<std::string> m_Locale{
      [] { return std::string(std::setlocale(LC_NUMERIC, nullptr)); },
      [](const std::string& locale) { std::setlocale(LC_NUMERIC, locale.c_str()); }};
};
}  // namespace

TEST(TalvoAppModes, OnlyAnArgumentThatIsExactlyDashXSelectsTheConsole)
{
  struct
  {
    QStringList args;
    bool console;
  } cases[] = {
      {{"talvo"}, false},
      {{"talvo", "-X"}, true},
      {{"talvo", "board.brd", "-X"}, true},
      {{"-X"}, true},  // the program path counts as well
      {{"talvo", "-x"}, false},
      {{"talvo", "-X-"}, false},
      {{"talvo", "-Xdfoo"}, false},
      {{"talvo", " -X"}, false},
  };
  for (auto& c : cases)
  {
    tArgv a(c.args);
    EXPECT_EQ(Application::HasConsoleArgument(a.argc, a.argv()), c.console) << c.args.join(' ').toStdString();
  }
}

TEST(TalvoAppModes, WebEngineSwitchesAreAddedOnlyWhenNotChosenAlready)
{
  const struct
  {
    const char* before;
    const char* after;
  } cases[] = {
      {"", " --supports-dual-gpus=true --ignore-gpu-blacklist"},
      {"--supports-dual-gpus=false", "--supports-dual-gpus=false --ignore-gpu-blacklist"},
      {"--ignore-gpu-blacklist=false", "--ignore-gpu-blacklist=false --supports-dual-gpus=true"},
      {"--supports-dual-gpus=true --ignore-gpu-blacklist=false", "--supports-dual-gpus=true --ignore-gpu-blacklist=false"},
      {"--ignore-gpu-blacklist", "--ignore-gpu-blacklist --supports-dual-gpus=true --ignore-gpu-blacklist"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Application::ExtendWebEngineFlags(QString::fromLatin1(c.before)), QString::fromLatin1(c.after)) << c.before;
}

TEST_F(TalvoAppRun, GraphicalRunStartsRunsTheLoopAndShutsDown)
{
  TalvoTest::tRestoreEnvOnExit webEngineFlags("QTWEBENGINE_CHROMIUM_FLAGS", QByteArray());
  TalvoTest::tRestoreEnvOnExit screenScale("QT_AUTO_SCREEN_SCALE_FACTOR", QByteArray());
  PlatformSettings().setValue("EnableHDPIScaling", "false");
  std::setlocale(LC_NUMERIC, "");

  QString settingsFile;
  QString tempFolder;
  {
    tArgv args({QFileInfo("/proc/self/exe").symLinkTarget()});
    cTalvoApp app(args.argc, args.argv(), cTalvoApp::amGraphical);

    EXPECT_EQ(cTalvoApp::Instance(), &app);
    EXPECT_TRUE(app.IsGraphicalMode());
    EXPECT_EQ(QCoreApplication::applicationName(), "Talvo");
    EXPECT_EQ(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), " --supports-dual-gpus=true --ignore-gpu-blacklist");
    EXPECT_FALSE(app.EnableHighDpiScaling);
    EXPECT_TRUE(app.AutoScreenScaleFactor);
    EXPECT_EQ(qgetenv("QT_AUTO_SCREEN_SCALE_FACTOR"), "1");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_EQ(QTextCodec::codecForLocale()->name(), "UTF-8");
    // "Option.ActivateItemOnSingleClick" is off by default: the proxy style.
    // The proxy wraps the platform style, beneath the application's style
    // sheet.
    const QStyle* style = QApplication::style();
    auto* proxy = qobject_cast<const Application::cProxyStyle*>(style);
    if (!proxy)
      proxy = style->findChild<const Application::cProxyStyle*>();
    ASSERT_NE(proxy, nullptr) << style->metaObject()->className();
    EXPECT_TRUE(proxy->SingleClickActivationOff());
    EXPECT_EQ(proxy->FusionStyle(), proxy->baseStyle()->objectName() == "fusion");
    EXPECT_STRNE(proxy->baseStyle()->metaObject()->className(), "QStyleSheetStyle");
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    EXPECT_EQ(cTalvoRc::Instance().GetString("Option.ActivateItemOnSingleClick"), "0");
    const QString exe = QFileInfo("/proc/self/exe").symLinkTarget();
    EXPECT_EQ(app.GetProgramFilePath(), exe);
    EXPECT_EQ(app.GetProgramDir(), QFileInfo(exe).absolutePath());
    EXPECT_EQ(app.GetApplicationDir(), app.GetProgramDir());
    EXPECT_EQ(app.GetProgramName(), "test_talvoapp");
    EXPECT_EQ(app.GetHomeDir(), QString::fromLocal8Bit(qgetenv("TALVO_HOME")));
    // No icon set beside the test program: one error, in a message box.
    EXPECT_EQ(MessageBoxes, QStringList{IconErrorFor(app.GetProgramDir())});

    // No first window in this program: the run says so and ends once its
    // loop has run.
    ASSERT_NE(Application::cHelpSystem::Instance(), nullptr);
    tLoopRecord loop;
    QTimer::singleShot(0, [&loop] {
      loop.ran = true;
      loop.handlerDuringLoop = Application::IsCrashHandlerInstalled();
      loop.helpDuringLoop = Application::cHelpSystem::Instance() != nullptr;
      loop.tempFolder = GetTempFolder();
    });
    EXPECT_EQ(app.Execute(), 0);
    ASSERT_TRUE(loop.ran);
    EXPECT_TRUE(loop.handlerDuringLoop);
    EXPECT_TRUE(loop.helpDuringLoop);
    EXPECT_FALSE(Application::IsCrashHandlerInstalled());
    EXPECT_EQ(Application::cHelpSystem::Instance(), nullptr);
    ASSERT_FALSE(loop.tempFolder.isEmpty());
    EXPECT_TRUE(QFileInfo(loop.tempFolder).isDir());
    tempFolder = loop.tempFolder;
    settingsFile = cTalvoRc::Instance().FileName();
  }
  EXPECT_EQ(cTalvoApp::Instance(), nullptr);
  EXPECT_FALSE(QFileInfo::exists(tempFolder));
  // Shut-down wrote the settings file and the display flags back.
  EXPECT_EQ(settingsFile, UserSettingsPath());
  EXPECT_TRUE(TalvoTest::ReadFile(settingsFile).startsWith("# TALVO Parameter File"));
  EXPECT_EQ(PlatformSettings().value("EnableHDPIScaling").toString(), "false");
  EXPECT_EQ(PlatformSettings().value("AutoScreenScaleFactor").toString(), "true");
  EXPECT_TRUE(QDir(Application::CrashDumpFolder()).exists());
}

TEST_F(TalvoAppRun, HostedRunHasNoLoopNoWindowAndKeepsUserChoices)
{
  const QString dir = TalvoTest::NewTempDir("hosted");
  const QString settings = dir + "/my.rc";
  const QByteArray content = "# TALVO Parameter File (generated by TALVO Version 9.5.1 - DO NOT EDIT!)\n\n"
                             "Project.Dir = \"/somewhere/project\"\n";
  ASSERT_TRUE(TalvoTest::WriteFile(settings, content));
  // Hosted runs take no command line; the environment variable still counts.
  qputenv("TALVO", ("-Cquit -U" + settings).toLocal8Bit());
  PlatformSettings().setValue("EnableHDPIScaling", "false");
  PlatformSettings().setValue("AutoScreenScaleFactor", "false");

  QString tempFolder;
  TalvoTest::tConsoleDialogue console("o\n");
  {
    tArgv args({"host"});
    cTalvoApp app(args.argc, args.argv(), cTalvoApp::amHosted);
    // Without a widget application object the icon error goes to the console.
    EXPECT_TRUE(MessageBoxes.isEmpty());
    EXPECT_TRUE(QString::fromStdString(ConsoleText(console)).contains(IconErrorFor(app.GetProgramDir())));
    EXPECT_TRUE(app.IsWithoutApplicationObject());
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    // The command option clears the project to reopen.
    EXPECT_EQ(cTalvoRc::Instance().GetString("Project.Dir"), "");
    tempFolder = GetTempFolder();
    EXPECT_TRUE(QFileInfo(tempFolder).isDir());
    EXPECT_EQ(app.Execute(), 255);
    EXPECT_EQ(cTalvoApp::Instance(), &app);
  }
  EXPECT_EQ(cTalvoApp::Instance(), nullptr);
  EXPECT_FALSE(QFileInfo::exists(tempFolder));
  // "-C": the settings file is left as it was.
  EXPECT_EQ(TalvoTest::ReadFile(settings), content);
  // Never read, never changed: the platform values stay the user's.
  EXPECT_EQ(PlatformSettings().value("EnableHDPIScaling").toString(), "false");
  EXPECT_EQ(PlatformSettings().value("AutoScreenScaleFactor").toString(), "false");
}

TEST_F(TalvoAppRun, ASecondApplicationObjectTakesOverUntilItGoes)
{
  qputenv("TALVO", "-Cquit");
  TalvoTest::tConsoleDialogue console("o\no\no\no\n");

  tArgv args({"host"});
  auto* first = new cTalvoApp(args.argc, args.argv(), cTalvoApp::amHosted);
  EXPECT_TRUE(TalvoTest::AssertionReports(ConsoleText(console)).isEmpty());
  auto* second = new cTalvoApp(args.argc, args.argv(), cTalvoApp::amHosted);
  // The second object is reported, and it takes over.
  const QStringList hits = TalvoTest::AssertionReports(ConsoleText(console));
  ASSERT_EQ(hits.size(), 1);
  EXPECT_TRUE(hits.first().startsWith("application/talvoapp_private:")) << hits.first().toStdString();
  EXPECT_EQ(cTalvoApp::Instance(), second);
  // The first one goes: the one that took over stays reachable.
  delete first;
  EXPECT_EQ(cTalvoApp::Instance(), second);
  delete second;
  EXPECT_EQ(cTalvoApp::Instance(), nullptr);
  EXPECT_EQ(TalvoTest::AssertionReports(ConsoleText(console)).size(), 1);
}

TEST_F(TalvoAppRun, RejectedOptionsEndStartUpWithCodeTwo)
{
  const QString tempBefore = GetTempFolder();
  tArgv args({"talvo", "-Z"});
  {
    cTalvoApp app(args.argc, args.argv(), cTalvoApp::amGraphical);
    EXPECT_EQ(app.Execute(), 2);
    EXPECT_EQ(Application::cHelpSystem::Instance(), nullptr);
  }
  EXPECT_EQ(cTalvoApp::Instance(), nullptr);
  EXPECT_FALSE(QFileInfo::exists(tempBefore));
}

TEST_F(TalvoAppRun, DashXPromotesToTheConsoleRunWithoutIconsStyleOrWindow)
{
  TalvoTest::tConsoleDialogue console("o\no\no\n");
  tArgv args({QFileInfo("/proc/self/exe").symLinkTarget(), "-X"});
  {
    cTalvoApp app(args.argc, args.argv(), cTalvoApp::amGraphical);
    EXPECT_TRUE(app.IsConsoleMode());
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
    // No icon set is loaded beside the test program, so no icon error.
    EXPECT_FALSE(QString::fromStdString(ConsoleText(console)).contains("SVG icons")) << ConsoleText(console);
    EXPECT_TRUE(MessageBoxes.isEmpty());
    // Batch work took the run over: its code, no event loop.
    EXPECT_EQ(app.Execute(), 2);
    EXPECT_FALSE(Application::IsCrashHandlerInstalled());
  }
  EXPECT_EQ(cTalvoApp::Instance(), nullptr);
}

// ---- the real programs ----

namespace
{
const QByteArray NoWindowNotice = "no first window is available";

// An environment with fresh data and configuration folders, so that what a
// run leaves behind can be seen.
QProcessEnvironment FreshFolders(QString* data, QString* config)
{
  *data = TalvoTest::NewTempDir("data");
  *config = TalvoTest::NewTempDir("config");
  QProcessEnvironment env;
  env.insert("XDG_DATA_HOME", *data);
  env.insert("XDG_CONFIG_HOME", *config);
  return env;
}
}  // namespace

TEST(TalvoPrograms, RunModesOptionsAndExitCodes)
{
  const struct
  {
    const char* program;
    QStringList args;
    int exitCode;
    bool loopRan;        // graphical run up to the event loop
    const char* stdoutHas;
    const char* stderrHas;
  } cases[] = {
      // "-X" gives the console run with batch work in either program.
      {"talvocon", {"-X"}, 2, false, nullptr, nullptr},
      {"talvo", {"-X"}, 2, false, nullptr, nullptr},
      // Not exactly "-X": the graphical run.
      {"talvocon", {"-X-"}, 0, true, nullptr, nullptr},
      {"talvo", {}, 0, true, nullptr, nullptr},
      {"talvo", {"-Z"}, 2, false, nullptr, "Unknown option: -Z"},
      {"talvocon", {"-Z"}, 2, false, nullptr, "Unknown option: -Z"},
      {"talvo", {"-?"}, 2, false, "Syntax: talvo [options] [filename [layer...]]", nullptr},
      {"talvo", {"-d?"}, 2, false, nullptr, nullptr},
  };
  for (const auto& c : cases)
  {
    const QString label = QString("%1 %2").arg(c.program, c.args.join(' '));
    SCOPED_TRACE(label.toStdString());
    QString data, config;
    const auto r = RunProgram(c.program, c.args, QByteArray(), FreshFolders(&data, &config));
    ASSERT_FALSE(r.timedOut);
    ASSERT_FALSE(r.crashed) << r.err.toStdString();
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
    EXPECT_EQ(r.err.contains(NoWindowNotice), c.loopRan);
    if (c.stdoutHas)
    {
      EXPECT_TRUE(r.out.contains(c.stdoutHas)) << r.out.toStdString();
    }
    if (c.stderrHas)
    {
      EXPECT_TRUE(r.err.contains(c.stderrHas)) << r.err.toStdString();
    }
    // The crash handler is installed only around the event loop.
    EXPECT_EQ(QDir(data + "/Talvo/crash-dumps").exists(), c.loopRan);
    // The private temporary folder never survives the run.
    const QStringList temps =
        QDir(QString::fromLocal8Bit(qgetenv("TMPDIR"))).entryList({"Talvo-*"}, QDir::Dirs | QDir::Hidden);
    EXPECT_TRUE(temps.isEmpty()) << temps.join(' ').toStdString();
  }
}

TEST(TalvoPrograms, ShutDownSavesSettingsUnlessACommandWasGiven)
{
  const struct
  {
    QStringList args;
    bool saved;
  } cases[] = {
      {{}, true},
      {{"-Cquit"}, false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    QString data, config;
    const auto r = RunProgram("talvo", c.args, QByteArray(), FreshFolders(&data, &config));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString rc = data + "/Talvo/settings/" + GetVersionString() + "/talvorc";
    EXPECT_EQ(QFileInfo::exists(rc), c.saved);
    // The display settings are written in either case.
    QSettings platform(config + "/Quenmark/TALVO " + GetVersionString() + ".conf", QSettings::IniFormat);
    EXPECT_EQ(platform.value("EnableHDPIScaling").toString(), "true");
    EXPECT_EQ(platform.value("AutoScreenScaleFactor").toString(), "true");
  }
}
