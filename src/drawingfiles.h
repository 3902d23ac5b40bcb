// Opening and saving drawing files.
//
// Board (".brd"), schematic (".sch") and library (".lbr") files are opened
// by path: XML text is read by the design file head (xmlhead.h); files of
// the older binary format (first byte 0x10) are refused with a message.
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

// The suffix a content kind requires (".brd", ".sch", ".lbr"); empty for 0.
QString DrawingSuffixForKind(int kind);
// The translated kind name of messages: "Board", "Schematic", "Library",
// "unknown".
QString DrawingKindName(int kind);

// Opens a board, schematic or library file. Shows its messages and reports
// (collects and drops the reading report when quiet) and answers null on
// failure.
std::unique_ptr<oDrawing> ReadDrawingFile(const QString& path, const tFileLocation& location, bool quiet = false);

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

// The file location of the drawing's library content, or an empty local
// location.
tFileLocation DrawingFileLocation(const oDrawing& drawing);

// The name given to the reader for a file: a routing job file's trailing
// "_<digits>.job" or ".job" becomes ".brd".
QString DrawingNameForFile(const QString& path);
