// The <sheet> and <schematic> elements of the design file.
//
//   <schematic xreflabel=".." xrefpart="..">
//   <description>...</description>             (only when not empty)
//   <norvexteam .../>                          (as the team model writes it)
//   <libraries> <library> ... </libraries>
//   <attributes> <attribute name=".." value=".."/> ... </attributes>
//   <variantdefs> ... </variantdefs>
//   <classes> ... </classes>
//   <modules> ... </modules>                   (only with modules)
//   <groups> ... </groups>                     (only with persistent groups)
//   <parts> ... </parts>
//   <sheets> <sheet> ... </sheet> ... </sheets>
//   <errors> <approved hash=".."/> ... </errors>  (only with approved errors)
//   </schematic>
//
//   <sheet>
//   <description>...</description>             (only when not empty)
//   <plain> ... </plain>
//   <moduleinsts> ... </moduleinsts>           (only with module instances)
//   <instances> ... </instances>
//   <busses> ... </busses>
//   <nets> ... </nets>
//   </sheet>
//
// Readers take the children in any order and any number of times; a child
// may only refer to what was read before it, which the writer's order
// guarantees (libraries before parts, parts before the sheets that place
// them, modules before the sheets that instantiate them). Parts that no
// gate instance uses are dropped at the end of reading with a warning.
//
// oSheet::WriteXml and oSchematic::WriteXml are defined with these readers
// (o_sheet_xml.cpp, o_schematic_xml.cpp).
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class cXmlReader;
class cXmlWriter;
class oAny;
class oDrawing;
class oSchematic;
class oSheet;

// Modules and their ports are read (XmlReadModule, o_module.h) and written
// after the modules their instances place; module instances and the port
// references to them are read as objects, and schematic groups are read with
// the schematic. The team record is kept as read and written back unchanged. The net classes go
// through the design-rule services that the board uses (BoardServices:
// readNetClass, writeNetClasses); without them they too are kept as read.

// Reads the current <schematic> element into a new schematic that becomes
// the drawing's content (also when reading stopped with an error).
void XmlReadSchematic(cXmlReader& reader, oDrawing* drawing);

// Reads the current <sheet> element into a new sheet of the owner (a
// schematic or a module) and adds the sheet to the owner.
void XmlReadSheet(cXmlReader& reader, oAny* owner);

// Prepares a write of the selected objects of the sheet only (the sheet's
// part of oSheet::AfterChange): clears the write marks of the libraries,
// modules, sheets, parts and variant definitions of the schematic, marks the
// sheet (and its module), then lets the sheet's selected children mark what
// they need.
void PrepareSheetSelectiveWrite(oSheet* sheet);

// The hash of an approved error in the file: each tab becomes a comma, each
// comma and backslash inside a field gets a backslash in front.
QString EncodeErrorHash(const QString& hash);
// The reverse: a comma becomes a tab, a backslash gives the character after
// it; a backslash at the very end is dropped.
QString DecodeErrorHash(const QString& text);

// The parts and the nets of a schematic with its modules, for the repair of
// names in files of old versions (categories of eReservedNameCategory:
// 0 parts, 1 nets); none for other categories or other contents.
QVector<oAny*> SchematicNamedObjects(oAny* content, int category);
