// The outer structure of design files (board, schematic and library):
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <!DOCTYPE talvo SYSTEM "talvo.dtd">
//   <talvo version="9.5.1">
//   <drawing>
//   <settings> <setting .../> ... </settings>
//   <grid .../>
//   <layers> <layer .../> ... </layers>
//   <board> | <schematic> | <library>  (the content)
//   <filters> <filter .../> ... </filters>  (only when there are filters)
//   </drawing>
//   <compatibility> <note ...>text</note> ... </compatibility>  (when due)
//   </talvo>
//
// Reading creates a new oDrawing from such a document, applies the repairs
// that files of old versions need and produces the reading report; writing
// gives back the same layout. The content elements are read by the library,
// schematic and board readers; a drawing without content object writes an
// empty element of its kind.
#pragma once

#include "filelocation.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <memory>

class cXmlReader;
class cXmlWriter;
class oAny;
class oDrawing;

// Format version of the files this program writes and fully understands.
constexpr uint8_t TALVO_FORMAT_MAJOR = 9;
constexpr uint8_t TALVO_FORMAT_MINOR = 5;
constexpr uint8_t TALVO_FORMAT_PATCH = 1;

// Categories of names that the repair of old files looks at.
enum eReservedNameCategory : int
{
  RESERVED_PART_NAMES = 0,     // parts of the schematic (":" and "&")
  RESERVED_NET_NAMES = 1,      // nets of every sheet (":")
  RESERVED_ELEMENT_NAMES = 2,  // elements of the board (":" and "&")
  RESERVED_SIGNAL_NAMES = 3    // signals of the board (":")
};

// Shows a report: it is printed with a line feed on the standard output
// (text windows of the control panel are not available; `name` is the name
// such a window would carry).
void ShowReportText(const QString& name, const QString& text);

// Reads a whole design document. `title` ("Loading" for opened files, empty
// for converted ones) and the file name head the report; the report goes to
// `report` when given, else it is shown (ShowReportText, name + ".rpt").
// Null when no drawing was read or reading stopped with an error.
std::unique_ptr<oDrawing> ReadDrawingXml(cXmlReader& reader, const QString& title, const QString& fileName,
                                         const tFileLocation& location, QString* report = nullptr);

// Reads one <drawing> element into a new drawing.
std::unique_ptr<oDrawing> ReadDrawingElement(cXmlReader& reader, oAny* parent, const QString& fileName,
                                             const tFileLocation& location);

// Reads one <compatibility> element; false when a note of severity "error"
// applies (the report then holds that note only).
bool ReadCompatibilityNotes(cXmlReader& reader, QString& report);

// Reads one <setting> element into the drawing.
void ReadDrawingSetting(oDrawing* drawing, cXmlReader& reader);

// Writes the <setting> elements of the drawing.
void WriteDrawingSettings(const oDrawing* drawing, cXmlWriter& writer);

// Writes the <compatibility> element from the writer's record flags; nothing
// when no note is due.
void WriteCompatibilityNotes(cXmlWriter& writer);

// The content kind of a drawing: oDrawing::KIND_BOARD, KIND_SCHEMATIC or
// KIND_LIBRARY from its content object, or, for a drawing without content
// object, the kind it was made or read as; 0 when it has none.
int DrawingContentKind(const oDrawing& drawing);
