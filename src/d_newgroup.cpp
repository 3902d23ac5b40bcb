#include "d_newgroup.h"

#include "commandtable.h"
#include "cstools.h"
#include "docmds.h"
#include "messages.h"
#include "nametable.h"
#include "o_any.h"
#include "o_board.h"
#include "o_boardgroup.h"
#include "o_schematic.h"
#include "o_schematicgroup.h"
#include "o_drawin.h"
#include "objlist.h"
#include "objref.h"
#include "selection.h"
#include "texthelpers.h"

#include <memory>

namespace
{
constexpr int CODE_NEWGROUP = CMD_NEWGROUP;
// Names of groups may not hold blanks, ";", ":" or "&".
constexpr int GROUP_NAME_MODE = 2;

QString Tr(const char* text)
{
  return TranslateInContext("d_newgroup", text);
}

// The objects without repetition, in their first order.
QVector<oAny*> Distinct(const QVector<oAny*>& objects)
{
  QVector<oAny*> result;
  QSet<oAny*> seen;
  for (oAny* object : objects)
    if (object && !seen.contains(object))
    {
      seen.insert(object);
      result.append(object);
    }
  return result;
}

bool IsValidGroupName(const QString& name)
{
  return IsValidName(name, Tr("group name"), nullptr, GROUP_NAME_MODE);
}
}  // namespace

// ---- the command ----

oBoard* cCmdNewGroup::Board() const
{
  oDrawing* drawing = GetDrawing();
  oAny* content = drawing ? drawing->GetContent() : nullptr;
  return content ? content->AsBoard() : nullptr;
}

oSchematicBase* cCmdNewGroup::Schematic() const
{
  oDrawing* drawing = GetDrawing();
  oAny* content = drawing ? drawing->GetContent() : nullptr;
  oSchematic* schematic = content ? content->AsSchematic() : nullptr;
  if (!schematic)
    return nullptr;
  oAny* edited = drawing->GetEditedObject();
  oAny* owner = edited && edited->AsSheet() ? edited->GetParent() : nullptr;
  if (owner && owner->AsSchematicBase())
    return owner->AsSchematicBase();
  return schematic;
}

int cCmdNewGroup::Begin()
{
  if (!Board() && !Schematic())
    return Error(Tr("The NEWGROUP command can only be performed in schematic or board!"));
  ResetParameters();
  return 1;
}

void cCmdNewGroup::ResetParameters()
{
  m_Name.clear();
  m_Selectable = true;
  m_Done = false;
}

int cCmdNewGroup::WordParameter(const QString& word)
{
  if (m_Name.trimmed().isEmpty())
  {
    m_Name = ToUpperAscii(word);
    return 1;
  }
  bool ok = false;
  const qlonglong value = word.toLongLong(&ok, 2);
  if (!ok)
  {
    // The statement ends here and runs with what it has collected.
    ShowError(Tr("Command format error!"));
    return 3;
  }
  m_Selectable = value != 0;
  return 1;
}

int cCmdNewGroup::EndOfParameters()
{
  GroupSelection();
  m_Done = true;
  return 3;
}

void cCmdNewGroup::Execute()
{
  if (!m_Done)
    EndOfParameters();
}

int cCmdNewGroup::LeftClick(int32_t x, int32_t y, uint32_t)
{
  oAny* object = PickObject(x, y, cBitSet(), cBitSet(), 0, PROP_SELF, false);
  ResolveWrapped(object);
  if (!object)
    return 3;
  oDrawing* drawing = GetDrawing();
  if (drawing && !drawing->GetSelectionModel()->IsEmpty() && drawing->IsSelected(object))
    GroupSelection();
  else
  {
    GroupObjects({object});
    ResetParameters();
  }
  m_Done = true;
  return 3;
}

bool cCmdNewGroup::MouseMoved(tPoint, uint32_t)
{
  // Only schematics mark the groups under the cursor.
  return false;
}

void cCmdNewGroup::GroupSelection()
{
  oDrawing* drawing = GetDrawing();
  if (drawing)
    GroupObjects(drawing->GetSelectionModel()->Objects());
  ResetParameters();
}

void cCmdNewGroup::GroupObjects(const QVector<oAny*>& objects)
{
  if (Board())
    GroupObjectsInBoard(objects);
  else if (Schematic())
    GroupObjectsInSchematic(objects);
}

bool cCmdNewGroup::ChooseNameAndSelectable(oBaseGroup* trial, QString& name, bool& selectable)
{
  if (!m_Name.isEmpty())
  {
    if (!IsValidGroupName(m_Name) || !CheckGroupName(trial, m_Name, m_Selectable, false))
      return false;
    name = m_Name;
    return true;
  }
  selectable = trial->CanSetSelectable(true, true);
  auto accept = [trial](const QString& entered, bool state) { return AcceptNewGroupInput(trial, entered, state); };
  if (!Host() || !Host()->AskNewGroup(name, selectable, accept))
    return false;
  name = ToUpperAscii(name.trimmed());
  return true;
}

void cCmdNewGroup::FillNewGroup(oDrawing& drawing, oAny* owner, oBaseGroup* group, const QVector<oAny*>& objects,
                                const QString& name, bool selectable)
{
  group->SetName(owner->AdjustText(group, name));
  group->SetSelectable(selectable);

  cUndoStepScope step(drawing, GetCommandName(Entry() ? Entry()->code : CODE_NEWGROUP));
  // The group goes into its owner first, so that its member set is
  // recorded like any change of an object of the drawing.
  owner->InsertObject(group);
  drawing.ModifyWithUndo(group, [&] {
    for (oAny* object : objects)
    {
      AddPolygonWiresToGroup(object, group);
      group->InsertMember(object);
    }
  });
  for (oAny* object : objects)
    if (!AddPolygonWiresGroupRef(object, group) && !object->HasGroupRef(group))
      object->AddGroupRefUndoable(group);
  step.Commit();
  group->RefreshArea(tTransform::Identity());
}

oBoardGroup* cCmdNewGroup::GroupObjectsInBoard(QVector<oAny*> objects)
{
  oBoard* board = Board();
  if (!board)
    return CreateBoardGroup(objects, m_Name, m_Selectable);
  QVector<oAny*> members;
  for (oAny* object : Distinct(objects))
    if (object->CanJoinGroup())
      members.append(object);

  // The trial group stands for the new group in the checks; it lies in no
  // list of the board.
  std::unique_ptr<oBoardGroup> trial(new oBoardGroup(board));
  trial->SetSelectable(false);
  for (oAny* member : members)
    trial->InsertMember(member);

  QString name;
  bool selectable = m_Selectable;
  if (!ChooseNameAndSelectable(trial.get(), name, selectable))
    return nullptr;
  trial.reset();
  return CreateBoardGroup(members, name, selectable);
}

oBoardGroup* cCmdNewGroup::CreateBoardGroup(const QVector<oAny*>& objects, const QString& name, bool selectable)
{
  oBoard* board = Board();
  oDrawing* drawing = board ? board->GetDrawing() : nullptr;
  if (!drawing)
  {
    ShowError(Tr("Not in board. Cannot perform New Group command"));
    return nullptr;
  }
  oBoardGroup* group = new oBoardGroup(board);
  FillNewGroup(*drawing, board, group, objects, name, selectable);
  return group;
}

oSchematicGroup* cCmdNewGroup::GroupObjectsInSchematic(QVector<oAny*> objects)
{
  oSchematicBase* schematic = Schematic();
  if (!schematic)
    return CreateSchematicGroup(objects, m_Name, m_Selectable);
  QVector<oAny*> members;
  for (oAny* object : Distinct(objects))
  {
    ResolveWrapped(object);
    if (object && object->CanJoinGroup() && !members.contains(object))
      members.append(object);
  }

  // The trial group stands for the new group in the checks; it lies in no
  // list of the schematic and, not selectable, makes no sheet group.
  std::unique_ptr<oSchematicGroup> trial(new oSchematicGroup(schematic));
  trial->SetSelectable(false);
  for (oAny* member : members)
    trial->InsertMember(member);

  QString name;
  bool selectable = m_Selectable;
  if (!ChooseNameAndSelectable(trial.get(), name, selectable))
    return nullptr;
  trial->ClearMembers();
  trial.reset();
  return CreateSchematicGroup(members, name, selectable);
}

oSchematicGroup* cCmdNewGroup::CreateSchematicGroup(const QVector<oAny*>& objects, const QString& name,
                                                   bool selectable)
{
  oSchematicBase* schematic = Schematic();
  oDrawing* drawing = schematic ? schematic->GetDrawing() : nullptr;
  if (!drawing)
  {
    ShowError(Tr("Not in schematic. Cannot perform New Group command"));
    return nullptr;
  }
  oSchematicGroup* group = new oSchematicGroup(schematic);
  FillNewGroup(*drawing, schematic, group, objects, name, selectable);
  return group;
}

// ---- checks ----

bool CheckGroupName(oBaseGroup* group, const QString& name, bool selectable, bool quiet)
{
  if (!group)
    return false;
  if (oDrawing* drawing = group->GetDrawing())
  {
    ResetNameGenerators();
    oAny* content = drawing->GetContent();
    oBoard* board = content ? content->AsBoard() : nullptr;
    oSchematic* schematic = content ? content->AsSchematic() : nullptr;
    if ((board && group->AsBoardGroup() && !board->CanChangeObject(group, name)) ||
        (schematic && group->AsSchematicGroup() && !schematic->CanChangeObject(group, name)))
    {
      if (!quiet)
        ShowError(Tr("Name '%1' already exists").arg(name));
      return false;
    }
  }
  return group->CanSetSelectable(selectable, quiet);
}

bool AcceptNewGroupInput(oBaseGroup* trial, const QString& name, bool selectable)
{
  const QString entered = ToUpperAscii(name.trimmed());
  if (entered.isEmpty())
  {
    ShowError(Tr("Group name is empty!"));
    return false;
  }
  return IsValidGroupName(entered) && CheckGroupName(trial, entered, selectable, false);
}

bool AddPolygonWiresToGroup(oAny* object, oBaseGroup* group)
{
  oAny* polygon = PolygonOfWire(object);
  if (!polygon || !group)
    return false;
  bool changed = false;
  for (oAny* wire : WiresOfPolygon(polygon))
    changed = group->InsertMember(wire) || changed;
  return changed;
}

bool AddPolygonWiresGroupRef(oAny* object, oBaseGroup* group)
{
  oAny* polygon = PolygonOfWire(object);
  if (!polygon || !group)
    return false;
  for (oAny* wire : WiresOfPolygon(polygon))
    if (!wire->HasGroupRef(group))
      wire->AddGroupRefUndoable(group);
  return true;
}

void NewGroupFromObjects(iCommandHost* host, const QVector<oAny*>& objects)
{
  cCmdNewGroup command;
  command.Bind(host, CommandEntry(CODE_NEWGROUP));
  command.ResetParameters();
  if (!command.GetDrawing())
    return;
  oAny* content = command.GetDrawing()->GetContent();
  if (content && content->AsSchematic())
    command.GroupObjectsInSchematic(objects);
  else
    command.GroupObjectsInBoard(objects);
}
