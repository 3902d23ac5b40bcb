// Static tables of editing commands: the alignments that repositioning the
// name and value of board elements sets, the vocabularies of the pin-list
// paste, the LAUNCH arguments, and the image export's list of file types.
// Alignments are numbered 0 bottom left to 8 top right.
#pragma once

#include <QHash>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

// ---- Repositioning name and value ----

// Step 1: the alignments of the name and of the value for a placement (0 to
// 8). rotatedQuarter: the element is turned by 90 or 270 degrees.
// elementTest: the command's test on the element that chooses between the
// two pairs of placements 3 and 5.
QPair<int, int> NameValueAlignment(int placement, bool rotatedQuarter, bool elementTest);

// Step 2 key: the attribute's rotation (1/4096 of a full turn) and whether
// the element is mirrored.
struct tAttributeAlignmentKey
{
  int rotation;
  bool mirrored;
  bool operator==(const tAttributeAlignmentKey& o) const { return rotation == o.rotation && mirrored == o.mirrored; }
};
uint qHash(const tAttributeAlignmentKey& key, uint seed = 0);

using tAttributeAlignmentTable = QHash<tAttributeAlignmentKey, int>;

// The step-2 table of each step-1 alignment.
const QMap<int, const tAttributeAlignmentTable*>& AttributeAlignmentTables();

// The alignment to set on an attribute; -1 when the key is not in the table
// of the step-1 alignment (the attribute keeps its alignment).
int AttributeAlignment(int step1Alignment, int rotation, bool mirrored);

// ---- Pin-list paste ----

const QStringList& PinListColumns();     // "name", "x", "y", "length", "direction", "rot", "function", "visible"
const QStringList& PinReportColumns();   // "pin", "name", "number", "description", "bank", "device", "region", "#"
const QStringList& SupplyPinNames();     // "VCC", "VSS", "GND", "+5V", "-5V"
const QStringList& PinListSeparators();  // " ", "\t", ","

// A pin name that contains a supply pin name (case-sensitive).
bool IsSupplyPinName(const QString& pinName);

// Splits clipboard text into lines at "\r\n", "\r" or "\n".
QStringList SplitPasteLines(const QString& text);

// ---- LAUNCH ----

constexpr char LaunchPackage3dWebSearch[] = "package3d-web-search";
constexpr char LaunchPackage3dGenerator[] = "package3d-generator";

// True for one of the two arguments (case-sensitive).
bool IsLaunchArgument(const QString& argument);
// "Invalid '%1' argument for Launch command."
QString InvalidLaunchArgumentMessage(const QString& argument);

// ---- Image export ----

constexpr char ImageExportDialogTitle[] = "Export Image";
constexpr char DefaultImageFileTypes[] = ".png.bmp.pbm.pgm.ppm.tif.tiff.xbm.xpm";

// The current list of image file types (the last chosen type first).
QString ImageFileTypes();
// Moves a type (with its dot) to the front of the list.
void MoveImageFileTypeToFront(const QString& type);
// Puts the list back to its built-in order.
void ResetImageFileTypes();

// Checks the type of a file name against the list. On failure the message
// "Invalid image file type: '%1'\n\nValid types are:\n  %2" is returned in
// *message.
bool CheckImageFileType(const QString& fileName, QString* message);
