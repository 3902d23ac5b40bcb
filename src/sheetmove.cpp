// Rearranging the sheets of the schematic or of one of its modules.

#include "o_any.h"
#include "o_drawin.h"
#include "o_instance.h"
#include "o_part.h"
#include "o_schematic.h"
#include "o_sheet.h"
#include "undo.h"

namespace
{
// Moves the sheet into another container: a new sheet there in front of the
// target sheet takes over a copy of the content, with copies of the parts
// that the sheet places, and the sheet leaves its own container.
tSheetRef MoveSheetAcross(oSchematic* schematic, const tSheetRef& from, const tSheetRef& to)
{
  oDrawing* drawing = schematic->GetDrawing();
  oSheet* source = schematic->FindSheetByRef(from);
  if (!source || !drawing)
    return tSheetRef();
  oSchematicBase* sourceContainer = source->GetSchematicBaseOwner();
  oSheet* target = schematic->FindSheetByRef(to);
  oSchematicBase* container = target ? target->GetSchematicBaseOwner()
                                     : (to.module.isEmpty() ? schematic : schematic->FindModule(to.module));
  if (!container || !sourceContainer)
    return to;

  oSheet* sheet = new oSheet(container);
  sheet->SetDescription(source->GetDescription());
  drawing->InsertObject(sheet, container, target);

  // The parts placed on the sheet, each copied once; a name the container
  // already has is made unique there.
  tCopyFilter filter;
  tSheetCopyMaps maps;
  for (oAny* child : source->Instances().ToVector())
  {
    oPart* part = child->AsInstance() ? child->AsInstance()->GetPart() : nullptr;
    if (!part || maps.parts.contains(part))
      continue;
    oAny* copy = part->CopyTransformed(tTransform::Identity());
    oPart* copiedPart = copy ? copy->AsPart() : nullptr;
    if (!copiedPart)
    {
      delete copy;
      continue;
    }
    copiedPart->SetParent(container);
    if (container->FindPart(part->GetName()))
      copiedPart->SetName(container->AdjustObjectText(copiedPart, part->GetName(), QString()));
    drawing->InsertObject(copiedPart, container, nullptr);
    maps.parts.insert(part, copiedPart);
    copiedPart->RefreshArea(tTransform::Identity(), nullptr);
  }
  sheet->CopyChildrenMapped(filter, maps, source, tTransform::Identity());

  if (cUndoHandler* undo = schematic->GetUndoHandler())
  {
    undo->RecordShowSheet(source);
    undo->RecordSheetChange(nullptr, target);
    undo->RecordSheetChange(source, nullptr);
  }
  // A container keeps at least one sheet.
  if (sourceContainer->Sheets().Count() == 1)
    drawing->InsertObject(new oSheet(sourceContainer), sourceContainer, nullptr);
  sourceContainer->RemoveChild(source, true);
  return to;
}
}  // namespace

tSheetRef oSchematic::MoveSheet(tSheetRef& from, tSheetRef& to)
{
  const auto nothing = [&from, &to] {
    from.Clear();
    to.Clear();
    return tSheetRef();
  };
  if (from.module != to.module)
    return MoveSheetAcross(this, from, to);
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
