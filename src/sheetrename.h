// Net and bus renaming on a sheet.
//
// Renaming a net, giving a segment another net or bus, and joining two
// segments are sheet operations: they may create or delete nets and buses of
// the sheet, and the pairing of the schematic with its board must learn
// which pins and ports change their net. Every structural step is one
// undoable change of the drawing; the changes are announced with
// notifications passed up from the sheet:
//
//   17  a net is renamed (the net, the new name)        without modules
//   18  a segment changes its net (the segment, name)   without modules
//   31/30  a pin reference is about to change / changed  with modules
//   34/33  a port reference is about to change / changed
//   38 ... 35  bracket around the structural change
//
// With modules, each pin and port reference of the moved segments is
// announced before (31, then 34) and after (30, then 33) the change instead
// of 17 or 18. The bus operations announce only port references (34 before,
// 33 after) and send no bracket.
#pragma once

#include <QString>

class oBus;
class oSegment;
class oSheet;

// Notification kinds of these operations.
enum eRenameNotification : int
{
  NOTIFY_NET_RENAMED = 17,
  NOTIFY_SEGMENT_MOVED = 18,
  NOTIFY_PIN_CONNECTED = 30,
  NOTIFY_PIN_DISCONNECTING = 31,
  NOTIFY_PORT_CONNECTED = 33,
  NOTIFY_PORT_DISCONNECTING = 34
};

namespace SheetRename
{
// Renames the sheet's net `oldName` to `newName`, joining it into an
// existing net of the new name (which keeps its class); otherwise the net
// takes the class of a net of the new name elsewhere in the schematic or
// module. False when the names are equal or there is no such net.
bool RenameNet(oSheet* sheet, const QString& oldName, const QString& newName);

// Moves the segment into the sheet's net of the name (created when there is
// none). False when the segment already has that name.
bool MoveSegmentToNet(oSheet* sheet, oSegment* segment, const QString& name);

// The target takes over every child of the source (roles swapped when swap
// is set); the surviving segment, or null when nothing was merged.
oSegment* MergeSegments(oSheet* sheet, oSegment* target, oSegment* source, bool swap);

// Renames the bus whose bus name normalises like oldName, joining it
// into an existing bus of the new bus name. False when the texts are
// equal or there is no such bus.
bool RenameBus(oSheet* sheet, const QString& oldName, const QString& newName);

// Moves the segment into the bus of the name (found by alias, else by
// normalised bus name, never the bus to skip; created when there is
// none). False when the segment already has that name and no bus is skipped.
bool MoveSegmentToBus(oSheet* sheet, oSegment* segment, const QString& name, oBus* skip);

// After loading: joins every bus into the first other bus of the same
// normalised bus name until no bus has a namesake.
void MergeDuplicateBuses(oSheet* sheet);

// The name that the segment must keep when nets are split or joined: the
// supply pin whose name is the segment's name, else the last supply pin
// found; without supply pins the segment's name when a bus of the sheet
// lists it; else empty. The result is also written to `out`.
QString& GetFixedNetName(QString& out, const oSheet* sheet, const oSegment* segment);
}  // namespace SheetRename
