// Rearranging the sheets of the schematic or of one of its modules.

#include "o_drawin.h"
#include "o_schematic.h"
#include "o_sheet.h"
#include "undo.h"

tSheetRef oSchematic::MoveSheet(tSheetRef& from, tSheetRef& to)
{
  const auto nothing = [&from, &to] {
    from.Clear();
    to.Clear();
    return tSheetRef();
  };
  if (from.module != to.module)
    return nothing();
  oSchematicBase* container = from.module.isEmpty() ? this : FindModule(from.module);
  oDrawing* drawing = GetDrawing();
  if (!container || !drawing)
    return nothing();
  container->NotifyChanged(nullptr);

  // The sheets by number, and the sheet in front of the target.
  const QVector<oAny*> sheets = container->Sheets().ToVector();
  const int count = sheets.size();
  oSheet* moved = from.number >= 1 && from.number <= count ? sheets[from.number - 1]->AsSheet() : nullptr;
  oSheet* target = to.number >= 1 && to.number <= count ? sheets[to.number - 1]->AsSheet() : nullptr;
  int toNumber = to.number;
  int fromNumber = from.number;
  if (fromNumber > count)
  {
    // A sheet beyond the last: a new empty sheet is appended for it, which
    // stays where it is when the target lies at or after it.
    moved = new oSheet(container);
    drawing->InsertObject(moved, container, nullptr);
    fromNumber = count + 1;
    from.number = 0;
    if (toNumber >= fromNumber)
    {
      to.number = fromNumber;
      return tSheetRef(fromNumber, from.module);
    }
  }
  if (!target)
    toNumber = count + 1;
  if (!moved || toNumber == fromNumber || toNumber == fromNumber + 1 || toNumber < 1)
    return nothing();

  const bool towardsBack = toNumber > fromNumber;
  oSheet* inFront = toNumber >= 2 ? sheets[toNumber - 2]->AsSheet() : nullptr;
  cUndoHandler* undo = GetUndoHandler();
  if (undo)
  {
    undo->RecordSheetChange(moved, towardsBack ? static_cast<oAny*>(inFront) : static_cast<oAny*>(target));
    undo->RecordShowSheet(moved);
  }
  oAny* formerFollower = drawing->UnlinkObject(moved, false);
  drawing->LinkObject(moved, container, target);
  if (undo)
  {
    undo->RecordMove(moved, formerFollower, container);
    undo->RecordShowSheet(moved);
  }
  container->NotifyChanged(nullptr);
  to.number = towardsBack ? toNumber - 1 : toNumber;
  return tSheetRef(to.number, to.module);
}
