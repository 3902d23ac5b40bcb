// Sheet lookups: what lies on a sheet at a point, which segment holds a pin
// or port, which reference stands for a pin or port, which group, bus or net
// carries a name.
//
// The operations of oSheet declared in o_sheet.h under "lookups of the sheet
// lookups module" are defined in sheetlookup.cpp. The two name lookups that
// serve the command language (resolving an object name typed as a command
// parameter, and collecting the objects whose names match a pattern for the
// SHOW command) are the free functions below; the sheet answers the
// editable container's FindObjectByName and FindMatchingObjects with them.
//
// All lookups only read the sheet. Modules are not read, so module instances
// show no ports and no attributes.
#pragma once

#include <QString>
#include <QVector>

#include <cstdint>

class oAny;
class oAttribute;
class oContainer;
class oPart;
class oSheet;

// The visited mark of the connectivity walk on net segments.
constexpr uint32_t SEGMENT_VISITED_MARK = 0x1000;


// The object a name typed as a command parameter stands for on the sheet: a
// gate instance by full name, a sheet group, a module instance, or an
// attribute text ("R1>VALUE"). Null with a message in errorText (when one is
// given) otherwise.
oAny* SheetFindObjectByName(const oSheet* sheet, const QString& name, QString* errorText);

// The objects whose names match the wildcard pattern (bus ranges taken
// literally), appended to the collector when one is given, and a one-line
// description of them; empty when nothing matches.
QString SheetFindMatchingObjects(const oSheet* sheet, const QString& pattern, oContainer* collector);

// The pattern with every bracketed bus range protected for wildcard
// matching ("D[0..7]" -> "D[[]0..7[]]").
QString ProtectBusRanges(const QString& pattern);
