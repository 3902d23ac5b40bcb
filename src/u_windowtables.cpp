#include "u_windowtables.h"

#include "application/talvoapp.h"
#include "cstools.h"
#include "paths.h"
#include "talvorc.h"

namespace ControlPanel
{
const QString& PreviewPlaceholder()
{
  static const QString text =
      QStringLiteral("<table cellspacing=0 cellpadding=40 border=1 width=100%><tr><td align=center><b>") +
      TranslateInContext("u_panel", "No preview available.") + QStringLiteral("</b></td></tr></table>");
  return text;
}

cTalvoRc& SystemSettings()
{
  return cTalvoRc::SystemInstance();
}
}  // namespace ControlPanel

namespace LibraryManager
{
const QString& UnknownManagedFolderName()
{
  static const QString text = TranslateInContext("u_lbr", "Unknown Managed Folder");
  return text;
}

cTalvoRc& SystemSettings()
{
  return cTalvoRc::SystemInstance();
}
}  // namespace LibraryManager

namespace NorvexInstall
{
const QRegularExpression& DispositionFileNamePattern()
{
  static const QRegularExpression re(QStringLiteral("filename=\"((?:\\\\.|[^\"])*)\""));
  return re;
}

const QRegularExpression& EscapedCharacterPattern()
{
  static const QRegularExpression re(QStringLiteral("\\\\(.)"));
  return re;
}

QString InstallerFileName(const QString& contentDisposition)
{
  const QRegularExpressionMatch m = DispositionFileNamePattern().match(contentDisposition);
  if (!m.hasMatch())
    return QString();
  QString name = m.captured(1);
  name.replace(EscapedCharacterPattern(), QStringLiteral("\\1"));
  return name;
}

QString BoardImageFile()
{
  const Application::cTalvoApp* app = Application::cTalvoApp::Instance();
  const QString dir = app ? app->GetProgramDir() : ProgramDirForPaths();
  return dir + QLatin1String(BoardImagePath);
}

namespace
{
constexpr char Context[] = "syncnorvex_ui/WizardInstallNorvexWidget";

QString Tr(const char* text)
{
  return TranslateInContext(Context, text);
}

tWizardMessages BuildMessages()
{
  tWizardMessages m;
  m.alreadyInstalled = Tr("Norvex is already installed! Do you want to open Norvex to log in?");
  m.downloadFailedUnknown = Tr("Failed to download the Norvex installer (unknown error).");
  m.downloadFailedServer = Tr("Failed to download the Norvex installer (server error).");
  m.downloadFailedNetwork = Tr("Failed to download the Norvex installer (network error).");
  m.notAuthenticated = Tr("Not authenticated. Please close this dialog and try to log in to TALVO again.");
  m.noConnectionWithStatus = Tr("<p>Couldn't connect to Zerth, please try again later.</p><p>HTTP %1: %2</p>");
  m.noConnection = Tr("<p>Couldn't connect to to Zerth, please try again later.</p><p>%1</p>");
  m.noNetwork = Tr("No network connection.");
  m.installedSignIn = Tr("Installation complete!<br/>Please log in to Norvex with your Quenmark account and return to "
                         "TALVO to continue.");
  m.writeFailed = Tr("Failed to write the Norvex installer to disk.");
  const QString signIn = Tr("Once you've installed Norvex, open it and log in with your Quenmark account.");
  const QString link =
      QStringLiteral("<a href=\"%1\">%1</a>").arg(QLatin1String(DefaultDownloadPage));
  m.manualInstallation =
      QStringLiteral("<p>") + Tr("Please try again, or download Norvex manually from") + QLatin1Char(' ') + link +
      QStringLiteral("</p><p>") + signIn + QStringLiteral("</p>");
  m.aborted = Tr("<p>Norvex installation was aborted.</p>") + m.manualInstallation;
  m.failed = Tr("<p>Failed to install Norvex.</p>") + m.manualInstallation;
  m.noAutomaticInstallation =
      QStringLiteral("<p>") + Tr("TALVO version does not support automated Norvex installation.") +
      QStringLiteral("</p><p>") + Tr("Please update TALVO, or download Norvex manually from") + QLatin1Char(' ') +
      link + QStringLiteral("</p><p>") + signIn + QStringLiteral("</p>");
  return m;
}
}  // namespace

const tWizardMessages& WizardMessages()
{
  static const tWizardMessages messages = BuildMessages();
  return messages;
}

const QMap<int, QString>& WizardStateTexts()
{
  static const QMap<int, QString> map{
      {2, Tr("Downloading Norvex installer...")},
      {3, Tr("Preparing Norvex installer...")},
      {4, Tr("Searching existing Norvex installation(s)...")},
      {5, Tr("Installing Norvex...")},
      {6, Tr("Norvex installation found!")},
      {7, Tr("Verifying Norvex was installed...")},
      {8, Tr("Installation complete!")},
      {9, Tr("Installation aborted!")},
      {10, Tr("Waiting for successful login to Norvex...")},
      {11, Tr("Error checking for Zerth Hub: %1")},
      {12, Tr("Norvex setup complete! Click Next to continue and link your TALVO board with a Norvex CAD model.")},
      {13, Tr("Can't perform sync. Please log in to Norvex to create a Zerth Hub, and retry.")},
      {14, Tr("Installation failed.")},
  };
  return map;
}
}  // namespace NorvexInstall

namespace AutorouterDialogs
{
QRecursiveMutex& JobLock()
{
  static QRecursiveMutex mutex;
  return mutex;
}
}  // namespace AutorouterDialogs

namespace TalvoGames
{
namespace Snake
{
static QPen MakePen(int r, int g, int b)
{
  return QPen(QBrush(QColor(r, g, b, 255)), PenWidth, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin);
}

const QPen& ObstaclePen()
{
  static const QPen pen = MakePen(214, 124, 0);
  return pen;
}

const QPen& SnakePen1()
{
  static const QPen pen = MakePen(82, 155, 248);
  return pen;
}

const QPen& SnakePen2()
{
  static const QPen pen = MakePen(248, 107, 82);
  return pen;
}

const QBrush& RedBrush()
{
  static const QBrush brush(QColor(255, 0, 0, 255), Qt::SolidPattern);
  return brush;
}

const QBrush& BlueBrush()
{
  static const QBrush brush(QColor(0, 0, 255, 255), Qt::SolidPattern);
  return brush;
}

const QColor& ObstacleColor()
{
  static const QColor color(255, 0, 0, 255);
  return color;
}

const QBrush& ViaBrush()
{
  static const QBrush brush(QColor(0, 255, 0, 255), Qt::SolidPattern);
  return brush;
}

const QFont& TextFont()
{
  static const QFont font(QStringLiteral("Courier New"));
  return font;
}
}  // namespace Snake
}  // namespace TalvoGames

namespace
{
// The texts are built before the entry function runs.
const bool s_TextsBuilt = (ControlPanel::PreviewPlaceholder(), LibraryManager::UnknownManagedFolderName(),
                           NorvexInstall::WizardMessages(), NorvexInstall::WizardStateTexts(), true);
}  // namespace
