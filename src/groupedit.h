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
//
// The board and schematic questions these helpers ask are services of the
// board and schematic objects, registered in GroupEditServices(). While one is
// not registered the helper takes the careful answer: a member whose fate the
// partner drawing cannot be asked about is kept, and no board repair is made.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class oAny;

struct tGroupEditServices
{
  // Whether the board signal connects at least one contact.
  std::function<bool(const oAny* signal)> signalConnectsContacts;
  // Whether a signal of the board refers to the element through a contact
  // reference.
  std::function<bool(const oAny* element)> elementReferencedBySignal;
  // Whether the schematic reports the name as a hierarchical part name (a
  // part reached only through module instances).
  std::function<bool(const oAny* schematic, const QString& name)> isHierarchicalPartName;
  // The board snaps the ends of the signal wires at the element's contacts
  // onto the contacts.
  std::function<void(oAny* board, oAny* element)> refreshElementContacts;
  // The layer span a via at the point needs for a wire end on the layer;
  // false when the signal finds none.
  std::function<bool(oAny* signal, int32_t x, int32_t y, int layer, uint8_t& span)> layerSpanAt;
  // Replaces the vias of the signal at the point by one via of the span.
  std::function<void(oAny* signal, int32_t x, int32_t y, uint8_t span)> replaceViasAt;
};
tGroupEditServices& GroupEditServices();

// The message DELETE shows when members of a paired drawing cannot be
// deleted.
QString GroupDeleteWarningText();
