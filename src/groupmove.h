// Moving the group of a schematic sheet to another sheet, as operations of
// oGroup (declared in o_group.h, defined in groupmove.cpp):
//
//   oGroup::CompleteSheetSelection  turns the selection on the group's sheet
//                                   into whole objects (instances with their
//                                   pin references, module instances with
//                                   their port references, whole polygons,
//                                   whole wires)
//   oGroup::MoveToSheet             recreates the nets and busses of the moved
//                                   pieces on the target sheet, moves the
//                                   members there, copies parts for another
//                                   schematic or module and reconnects
//
// The sheets, nets, busses, parts, instances and references are asked
// directly. The target sheet has no operation yet that refreshes the
// connections of its pin references after the move, and module instances
// (whose offset a move into a module would clear) do not exist yet: both
// steps are left out.
#pragma once
