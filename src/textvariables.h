// Drawing-wide queries asked before output or simulation: the text variables
// that texts of a drawing can show, the warning about polygons that would
// make plot data extremely large, the checks that a schematic is fit for
// simulation, and small text helpers of the drawing file reader.
//
// The queries look into the boards and schematics directly.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

class QStringRef;
class cXmlReader;
class oAny;
class oDrawing;

// ---- Text variables ----

// "DRAWING_NAME", "LAST_DATE_TIME", "PLOT_DATE_TIME" and "ASSEMBLY_VARIANT"
// (names compared exactly); a null string for any other name.
QString DrawingTextVariable(const oDrawing& drawing, const QString& name);

// ---- Checks ----

// Asks about every container whose polygons would make plot data extremely
// large at the resolution (internal units), on the layers marked for output
// (all three low bits of the edit parameters' per-layer flags). Answers Yes
// (0x4000) when nothing was found or every question was answered Yes,
// otherwise the first other answer.
int CheckLargePlotData(const oDrawing& drawing, uint32_t resolution);
// Whether a container has a direct child polygon that would make plot data
// extremely large (see CheckLargePlotData).
bool HasLargePlotPolygon(const oDrawing& drawing, const oAny* container, uint32_t resolution);

// The message about the first net name (by sheet and net order) that holds
// one of ( ) { } " ' (tried in this order); null when none does or when no
// schematic sheet is edited.
QString FindSimulationNetNameProblem(const oDrawing& drawing);
// Whether the SPICE model text has a digital model line.
bool IsDigitalModelText(const QString& modelText);
bool HasProbe(const oDrawing& drawing);
// Whether selected objects lie on more than one sheet of the schematic base
// that owns the edited sheet.
bool SelectionSpansSheets(const oDrawing& drawing);
// Whether the sheet holds an object that the drawing's selection holds.
bool SheetHasSelectedObject(const oDrawing& drawing, oAny* sheet);

// ---- Text helpers ----

// The file can be read and its first byte is "<".
bool IsXmlFile(const QString& fileName);
// The text, trimmed, ends with "/>".
bool EndsWithEmptyElementTag(const QString& text);
// The first position that is not white space (the end when all is).
const char* SkipWhiteSpace(const char* text);
// The reader warnings about an unknown attribute and an invalid value, for
// texts given as references.
void XmlWarnUnknownAttribute(cXmlReader& reader, const QStringRef& attribute);
void XmlWarnInvalidValue(cXmlReader& reader, const QStringRef& attribute, const QStringRef& value);
