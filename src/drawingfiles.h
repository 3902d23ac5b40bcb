// Opening and saving drawing files.
//
// Board (".brd"), schematic (".sch") and library (".lbr") files are opened
// by path: XML text is read by the design file head (xmlhead.h), files of
// the older binary format (first byte 0x10) go through the converter first.
// The content must match the suffix. Drawings are written to files through
// the file layer's safe write (a ".~~~" sibling that replaces the target in
// one step, optional numbered backups) while the drawing's lock file is
// held, or into a string.
//
// The oDrawing members SaveToFile, WriteToFile and ToXmlString are defined
// in drawingfiles.cpp.
#pragma once

#include "filelocation.h"

#include <QString>

#include <functional>
#include <memory>

class QTextStream;
class cFile;
class oAny;
class oDrawing;

// Services of later subsystems used when files are opened and saved. Each is
// registered by its subsystem; an unset one is unavailable.
struct tDrawingFileServices
{
  // Converter of the older binary format: writes the file as XML text into
  // the stream; `changes` receives its list of changes. False on failure
  // (the converter reports it).
  std::function<bool(QTextStream& out, const QString& path, QString* changes, bool converterFlag)> convertLegacy;
  // Board correction of elements whose rotation is not a multiple of 90
  // degrees (after a conversion).
  std::function<void(oAny* board)> adjustRotatedElements;
  // Control panel: closes the text window of a design's report (path +
  // ".rpt"); opens a file in the external text editor (false when that
  // failed); the open request of the control panel for a path.
  std::function<void(const QString& path)> closeReportWindow;
  std::function<bool(const QString& path)> openInExternalEditor;
  std::function<void(const QString& path)> requestOpen;
  // Library manager: a library file was written.
  std::function<void(const QString& path)> notifyLibraryFileWritten;
  // Library content: its file location and its name.
  std::function<tFileLocation(const oAny* library)> libraryLocation;
  std::function<void(oAny* library, const tFileLocation& location)> setLibraryLocation;
  std::function<QString(const oAny* library)> libraryName;
  std::function<void(oAny* library, const QString& name)> setLibraryName;
};

tDrawingFileServices& DrawingFileServices();

// The suffix a content kind requires (".brd", ".sch", ".lbr"); empty for 0.
QString DrawingSuffixForKind(int kind);
// The translated kind name of messages: "Board", "Schematic", "Library",
// "unknown".
QString DrawingKindName(int kind);

// Opens a board, schematic or library file. Shows its messages and reports
// (collects and drops the reading report when quiet) and answers null on
// failure.
std::unique_ptr<oDrawing> ReadDrawingFile(const QString& path, const tFileLocation& location,
                                          bool converterFlag = false, bool quiet = false);

// Reads a drawing from XML text in an open file: the whole file (length -1,
// from the start) or `length` bytes from the current position. A file named
// like a routing job ("b_12.job") gives the drawing the board's name
// ("b.brd").
std::unique_ptr<oDrawing> ReadDrawingFromFile(cFile& file, const tFileLocation& location, int length = -1,
                                              bool quiet = false);

// Reads a drawing from XML text held in memory; the reading report goes to
// `report` when given (else it is shown).
std::unique_ptr<oDrawing> LoadDrawingFromText(const QString& fileName, const QString& text,
                                              QString* report = nullptr);

// A new empty drawing of the kind (oDrawing::KIND_BOARD, KIND_SCHEMATIC,
// KIND_LIBRARY) for the path. Null, after a message, when the file exists and
// the drawing is not untitled.
std::unique_ptr<oDrawing> CreateNewDrawing(const QString& path, int kind, bool untitled);

// Loads "default.dru" from the design-rules path into the drawing; false when
// it is missing or unreadable (the drawing keeps its rules).
bool LoadDefaultDesignRules(oDrawing* drawing);

// The file location of the drawing's library content, or an empty local
// location.
tFileLocation DrawingFileLocation(const oDrawing& drawing);

// The name given to the reader for a file: a routing job file's trailing
// "_<digits>.job" or ".job" becomes ".brd".
QString DrawingNameForFile(const QString& path);
