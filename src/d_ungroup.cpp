#include "d_ungroup.h"

#include "commandtable.h"
#include "cstools.h"
#include "drawingowner.h"
#include "messages.h"
#include "o_any.h"
#include "o_basegroup.h"
#include "o_board.h"
#include "o_boardgroup.h"
#include "o_schematic.h"
#include "o_instance.h"
#include "o_schematicgroup.h"
#include "o_sheet.h"
#include "o_sheetgroup.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_signal.h"
#include "objref.h"
#include "selection.h"
#include "texthelpers.h"

namespace
{
QString Tr(const char* text)
{
  return TranslateInContext("d_ungroup", text);
}

// The persistent group the object is (a sheet-group wrapper resolved); null
// for anything else.
oBaseGroup* PersistentGroup(oAny* object)
{
  ResolveWrapped(object);
  return object ? object->AsBaseGroup() : nullptr;
}

oBoard* BoardOf(oDrawing* drawing)
{
  oAny* content = drawing ? drawing->GetContent() : nullptr;
  return content ? content->AsBoard() : nullptr;
}

oSchematic* SchematicOf(oDrawing* drawing)
{
  oAny* content = drawing ? drawing->GetContent() : nullptr;
  return content ? content->AsSchematic() : nullptr;
}

// Repaints the drawing's window.
void RefreshWindow(oDrawing* drawing)
{
  iDrawingOwner* owner = drawing ? drawing->GetOwner() : nullptr;
  if (owner)
    owner->RefreshDevice();
}
}  // namespace

int cCmdUngroup::Begin()
{
  if (!BoardOf(GetDrawing()) && !SchematicOf(GetDrawing()))
    return Error(Tr("The UNGROUP command can only be performed in schematic or board!"));
  ShowUserGuidance(Tr("Left-click group to ungroup"));
  m_Group = nullptr;
  return 1;
}

int cCmdUngroup::StringParameter(const QString& text)
{
  return WordParameter(text);
}

int cCmdUngroup::WordParameter(const QString& word)
{
  oDrawing* drawing = GetDrawing();
  if (!drawing || !drawing->GetEditedObject())
    return 1;
  const QString name = ToUpperAscii(word);
  oAny* found = nullptr;
  if (oBoard* board = BoardOf(drawing))
  {
    // Groups are found whether selectable or not.
    found = board->FindGroup(name);
    if (!found)
      found = board->FindElement(name);
    if (!found)
      found = board->FindSignal(name);
  }
  else if (SchematicOf(drawing))
  {
    // The group of that name on the edited sheet (through its sheet group),
    // else any group of the schematic or module of the sheet.
    oAny* edited = drawing->GetEditedObject();
    oSheet* sheet = edited ? edited->AsSheet() : nullptr;
    if (sheet)
      found = sheet->FindSheetGroup(name);
    oAny* owner = sheet ? sheet->GetParent() : nullptr;
    if (!found && owner && owner->AsSchematicBase())
    {
      cObjListIteratorBase it(owner->AsSchematicBase()->Groups());
      for (; it.CurrentAny() && !found; it.Next())
        if (it.CurrentAny()->GetName() == name)
          found = it.CurrentAny();
    }
    if (!found)
      found = SchematicOf(drawing)->FindGroup(name);
    if (!found && sheet)
      found = sheet->FindInstanceByFullName(name);
  }
  if (!found)
  {
    Error();
    return 1;
  }
  ResolveWrapped(found);
  m_Group = found;
  if (PersistentGroup(found))
    DissolveKeptGroup();
  else
    ShowError(Tr("Object is not a group!"));
  return 1;
}

int cCmdUngroup::ClickReleased(int32_t x, int32_t y, uint32_t, tRotation, int)
{
  m_Group = PickObject(x, y, cBitSet(), cBitSet(), 0, PROP_SELF, false);
  ResolveWrapped(m_Group);
  oDrawing* drawing = GetDrawing();
  if (m_Group)
  {
    if (!PersistentGroup(m_Group))
      ShowError(Tr("Object is not a group!"));
    else if (drawing && !drawing->GetSelectionModel()->IsEmpty())
      UngroupSelected();
    else
      DissolveKeptGroup();
  }
  RefreshWindow(drawing);
  return 1;
}

int cCmdUngroup::EndOfParameters()
{
  if (!m_Group)
  {
    UngroupSelected();
    RefreshWindow(GetDrawing());
  }
  m_Group = nullptr;
  return 1;
}

bool cCmdUngroup::MouseMoved(tPoint, uint32_t)
{
  // Only schematics mark the groups under the cursor.
  return false;
}

QString cCmdUngroup::StepDescription() const
{
  return GetCommandName(Entry() ? Entry()->code : CMD_UNGROUP);
}

void cCmdUngroup::DissolveKeptGroup()
{
  oDrawing* drawing = GetDrawing();
  oBaseGroup* group = PersistentGroup(m_Group);
  if (!drawing || !group)
    return;
  const tRect area = group->GetBoundingRect();
  cUndoStepScope step(*drawing, StepDescription());
  DissolveGroup(group);
  step.Commit();
  if (iDrawingOwner* owner = drawing->GetOwner())
    if (!area.IsEmpty())
      owner->InvalidateRect(area);
}

void cCmdUngroup::UngroupSelected()
{
  oDrawing* drawing = GetDrawing();
  if (!drawing)
    return;
  QVector<oBaseGroup*> groups;
  for (oAny* object : drawing->GetSelectionModel()->Objects())
    if (oBaseGroup* group = PersistentGroup(object))
      if (!groups.contains(group))
        groups.append(group);
  if (oBaseGroup* clicked = PersistentGroup(m_Group))
  {
    // A click on a group that is not selected dissolves that group alone.
    if (!drawing->IsSelected(clicked))
      groups.clear();
    if (!groups.contains(clicked))
      groups.append(clicked);
  }
  if (groups.isEmpty())
  {
    ShowError(Tr("No groups are selected."));
    return;
  }
  cUndoStepScope step(*drawing, StepDescription());
  DissolveGroups(groups);
  step.Commit();
}

bool DissolveGroup(oAny* object)
{
  oBaseGroup* group = PersistentGroup(object);
  if (!group)
  {
    ShowError(Tr("Object is not a group!"));
    return false;
  }
  DissolveGroups({group});
  return true;
}

void DissolveGroups(const QVector<oBaseGroup*>& groups)
{
  for (oBaseGroup* group : groups)
  {
    oAny* parent = group->GetParent();
    if (!parent)
      continue;
    // With no members left the container's deletion of the group deletes
    // no member along with it.
    group->RemoveAllReferencesUndoable();
    parent->DeleteObject(group);
  }
}

void UngroupFromManager(oAny* group)
{
  DissolveGroup(group);
}
