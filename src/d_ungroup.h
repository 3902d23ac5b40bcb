// The UNGROUP command: dissolves persistent groups. The group object goes,
// its members stay where they are.
//
//   UNGROUP [name]   a group named on the command line; clicks on groups;
//                    the end of the line alone dissolves the selected groups
//
// Each dissolution is one undo step. The group that the last name or click
// produced is kept in the command object.
#pragma once

#include "commands.h"

#include <QString>
#include <QVector>

class oBaseGroup;

class cCmdUngroup : public cCommand
{
 public:
  cCmdUngroup() = default;

  // Board drawings only; anything else is refused with the error box.
  int Begin() override;
  int StringParameter(const QString& text) override;
  // Dissolves the group of that name (upper-cased).
  int WordParameter(const QString& word) override;
  // Dissolves the clicked group, or every selected group when the clicked
  // group is selected; the command stays for further clicks.
  int ClickReleased(int32_t x, int32_t y, uint32_t flags, tRotation orientation, int button) override;
  // Without a name or click before it: dissolves the selected groups.
  int EndOfParameters() override;
  bool MouseMoved(tPoint point, uint32_t flags) override;

  // Dissolves the selected groups, as one undo step: with a group kept from
  // a click that is not selected, that group alone; "No groups are
  // selected." when there is none.
  void UngroupSelected();

  // The group (or other object) the last name or click produced.
  oAny* Group() const { return m_Group; }

 private:
  // Dissolves the kept group as one undo step.
  void DissolveKeptGroup();
  QString StepDescription() const;

  oAny* m_Group = nullptr;
};

// Dissolves the persistent group (a sheet-group wrapper stands for its
// group) inside the open undo step; "Object is not a group!" for anything
// else. Whether it was dissolved.
bool DissolveGroup(oAny* object);
// Deletes each group that lies in a container from it, its members left in
// place (each member's reference to the group goes first, so the deletion
// takes no member along).
void DissolveGroups(const QVector<oBaseGroup*>& groups);

// Dissolves the group the way UNGROUP does, inside the caller's undo step.
// For actions that dissolve a group without a running command.
void UngroupFromManager(oAny* group);
