// The NEWGROUP command: makes a named persistent group of the selected
// objects, or of the object the user clicks.
//
//   NEWGROUP [name [selectable]]   followed by ";", the end of the line or a
//                                  click
//
// The name is upper-cased in its ASCII letters; the selectable word is a
// base-2 number (0 makes the group not selectable). Without a name the editor
// asks for one in the "New Group" dialog (iCommandHost::AskNewGroup). The
// group, its members and the members' references to it are made in one undo
// step.
#pragma once

#include "commands.h"

#include <QString>
#include <QVector>

class oBaseGroup;
class oDrawing;
class oBoard;
class oBoardGroup;
class oSchematicBase;
class oSchematicGroup;

class cCmdNewGroup : public cCommand
{
 public:
  cCmdNewGroup() = default;

  // Boards and schematics only; anything else is refused with the error box.
  int Begin() override;
  // The first word names the group, each further word is a selectable word.
  int WordParameter(const QString& word) override;
  // Groups the selection and executes.
  int EndOfParameters() override;
  // Groups the selection unless a group was made already.
  void Execute() override;
  // Groups the clicked object, or the selection when the clicked object is
  // selected; a click on empty space groups the selection when executed.
  int LeftClick(int32_t x, int32_t y, uint32_t flags) override;
  bool MouseMoved(tPoint point, uint32_t flags) override;

  // Empty name, Selectable on, nothing made yet.
  void ResetParameters();
  // Groups the objects of the drawing's selection, then resets.
  void GroupSelection();
  // Groups the objects (those that may not join a group are left out) on the
  // board of the drawing: with the name given on the command line, or with
  // the name and Selectable state the dialog answers. The new group, null
  // when none was made.
  oBoardGroup* GroupObjectsInBoard(QVector<oAny*> objects);
  // Makes the group of that name and Selectable state with the objects as
  // members, as one undo step; null (after the message) without a board.
  oBoardGroup* CreateBoardGroup(const QVector<oAny*>& objects, const QString& name, bool selectable);

  // The same for the schematic (or module) of the edited sheet; a
  // selectable group needs its members on one sheet.
  oSchematicGroup* GroupObjectsInSchematic(QVector<oAny*> objects);
  oSchematicGroup* CreateSchematicGroup(const QVector<oAny*>& objects, const QString& name, bool selectable);

  const QString& Name() const { return m_Name; }
  bool Selectable() const { return m_Selectable; }
  bool Done() const { return m_Done; }

 private:
  oBoard* Board() const;
  // The schematic or module that holds the edited sheet (the schematic
  // without one); null outside schematics.
  oSchematicBase* Schematic() const;
  // Groups the objects as the drawing's content wants.
  void GroupObjects(const QVector<oAny*>& objects);
  // The name and Selectable state of the new group: the given name checked
  // against the trial group, else what the "New Group" dialog answers (upper
  // case, trimmed). False when the name is refused or the dialog cancelled.
  bool ChooseNameAndSelectable(oBaseGroup* trial, QString& name, bool& selectable);
  // Names the new group, puts it into the owner and enters the objects (and
  // the wires of their polygons) on both sides, as one undo step.
  void FillNewGroup(oDrawing& drawing, oAny* owner, oBaseGroup* group, const QVector<oAny*>& objects,
                    const QString& name, bool selectable);

  QString m_Name;
  bool m_Selectable = true;
  bool m_Done = false;
};

// Whether the group may take the name with that Selectable state: the name
// must be free in the group's name space (else, unless quiet, "Name '%1'
// already exists") and the group's rule on Selectable must allow the state
// (it reports its own refusal unless quiet).
bool CheckGroupName(oBaseGroup* group, const QString& name, bool selectable, bool quiet);

// The "New Group" dialog's check of its Ok: a name that is not blank
// ("Group name is empty!"), valid as a group name and free for the trial
// group with the Selectable state.
bool AcceptNewGroupInput(oBaseGroup* trial, const QString& name, bool selectable);

// When the object is a wire of a polygon, every wire of that polygon becomes
// a member of the group (group side only, without undo: call it inside an
// undoable change of the group); whether a member was added.
bool AddPolygonWiresToGroup(oAny* object, oBaseGroup* group);
// When the object is a wire of a polygon, every wire of that polygon gets the
// reference to the group as an undoable change; whether the object lies in a
// polygon.
bool AddPolygonWiresGroupRef(oAny* object, oBaseGroup* group);

// Groups the objects of the host's drawing the way NEWGROUP does without a
// name: the dialog asks for it. For actions that make a group without a
// running command.
void NewGroupFromObjects(iCommandHost* host, const QVector<oAny*>& objects);
