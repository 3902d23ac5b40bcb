// The comment header at the top of the text exports, the table of EXPORT
// kinds that the EXPORT command recognises by its first word, and the list of
// key names that key assignments can use.
#pragma once

#include <QString>
#include <QStringList>

class QIODevice;

// EXPORT kinds, in this order, ended by a null entry: "Script", "Directory",
// "Netlist", "SpiceNetList", "Partlist", "Pinlist", "NetScript", "Image".
extern const char* const ExportKinds[];

enum eExportKind : int
{
  EXPORT_SCRIPT = 0,
  EXPORT_DIRECTORY,
  EXPORT_NETLIST,
  EXPORT_SPICE_NETLIST,
  EXPORT_PARTLIST,
  EXPORT_PINLIST,
  EXPORT_NETSCRIPT,
  EXPORT_IMAGE
};

// Writes six lines, each ending with a line feed, in the local 8-bit
// encoding: prefix + title; prefix; prefix "Exported from <file> at <now>";
// prefix; prefix + version banner; prefix. False when writing failed.
bool WriteExportHeader(QIODevice& file, const QString& title, const QString& drawingFileName,
                       const QString& commentPrefix);

// The first kind whose leading characters equal the word (case ignored):
// true with its index, false when no kind begins with the word.
bool FindExportKind(const QString& word, int& index);

// The key names that can be assigned: the named keys (F1 to F12, BS) in table
// order, then "0" to "9", then "A" to "Z".
QStringList ListAssignableKeys();
