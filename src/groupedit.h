// Group editing helpers of particular commands, as operations of oGroup
// (declared in o_group.h, defined in groupedit.cpp):
//
//   oGroup::DeleteMembers      the DELETE command on a group, with the care a
//                              paired schematic and board need
//   oGroup::JoinWireEnds       DELETE at the joint of two wires
//   oGroup::FixAfterMove       the board clean-up after a move transformed
//                              the members
//   oGroup::NewDrawingLikeOwn  an empty drawing with the settings, grid and
//                              layers of the group's drawing
#pragma once

#include <QString>

// The message DELETE shows when members of a paired drawing cannot be
// deleted.
QString GroupDeleteWarningText();
