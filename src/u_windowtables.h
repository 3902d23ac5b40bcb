// Constants of the control panel, the library manager, the cloud windows
// that install and link the 3D CAD product, the autorouter's setup dialogs
// and the hidden game. Texts marked as translated are translated when they
// are built, before the entry function runs, so they keep their source text.
#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QMap>
#include <QPen>
#include <QRecursiveMutex>
#include <QRegularExpression>
#include <QString>

class cTalvoRc;

// ---- Control panel ----
namespace ControlPanel
{
constexpr char DescriptionFileName[] = "DESCRIPTION";
constexpr char ManagedLibrariesEntry[] = "Managed Libraries";
// Rich text shown when an item has no preview.
const QString& PreviewPlaceholder();
// The system settings store next to the program.
cTalvoRc& SystemSettings();
}  // namespace ControlPanel

// ---- Library manager ----
namespace LibraryManager
{
const QString& UnknownManagedFolderName();  // translated "Unknown Managed Folder"
constexpr char PopularityKey[] = "POPULARITY";
cTalvoRc& SystemSettings();
}  // namespace LibraryManager

// ---- Cloud windows ----
namespace NorvexInstall
{
// filename="<name>" in a content-disposition header; the name is captured.
const QRegularExpression& DispositionFileNamePattern();
// A backslash and the character after it.
const QRegularExpression& EscapedCharacterPattern();
// The installer's file name from a content-disposition header: the quoted
// name with every backslash pair replaced by its second character. Empty
// when the header names no file.
QString InstallerFileName(const QString& contentDisposition);

// The board image of the publishing window, below the program folder.
constexpr char BoardImagePath[] = "/bin/norvex-pcb.png";
QString BoardImageFile();

// The product's download page named in the manual-installation texts.
constexpr char DefaultDownloadPage[] = "https://www.quenmark.com/norvex/download";

// Messages of the installation wizard page (translated).
struct tWizardMessages
{
  QString alreadyInstalled;
  QString downloadFailedUnknown;
  QString downloadFailedServer;
  QString downloadFailedNetwork;
  QString notAuthenticated;
  QString noConnectionWithStatus;  // %1 HTTP status code, %2 its text
  QString noConnection;            // %1 details
  QString noNetwork;
  QString installedSignIn;
  QString writeFailed;
  QString manualInstallation;
  QString aborted;
  QString failed;
  QString noAutomaticInstallation;
};
const tWizardMessages& WizardMessages();

// Status text of a wizard state (2 to 14); empty for other states.
const QMap<int, QString>& WizardStateTexts();
}  // namespace NorvexInstall

// ---- Autorouter dialogs ----
namespace AutorouterDialogs
{
constexpr char MaximiseMarker[] = ">>";
constexpr char BgaOldName[] = "BGA_OLD";
constexpr char BgaBackupName[] = "BGA_BACKUP";
// Taken by the routers dialog around its thread list.
QRecursiveMutex& JobLock();
}  // namespace AutorouterDialogs

// ---- Hidden game ----
namespace TalvoGames
{
namespace Snake
{
constexpr double PenWidth = 0.20108333333333334;
const QPen& ObstaclePen();   // 214, 124, 0
const QPen& SnakePen1();     // 82, 155, 248
const QPen& SnakePen2();     // 248, 107, 82
const QBrush& RedBrush();
const QBrush& BlueBrush();   // 0, 0, 255
const QColor& ObstacleColor();  // 255, 0, 0
const QBrush& ViaBrush();    // 0, 255, 0
const QFont& TextFont();     // "Courier New"
}  // namespace Snake
}  // namespace TalvoGames
