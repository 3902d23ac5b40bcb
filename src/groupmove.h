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
// The sheet, net, bus, part and instance questions are services of the
// schematic objects, registered in SheetMoveServices(). A member whose move
// needs a service that is not registered stays where it is (it only loses its
// selection marks): nothing is moved half-way.
#pragma once

#include <QString>

#include <functional>

class oAny;

struct tSheetMoveServices
{
  // The gate instance a pin reference refers to.
  std::function<oAny*(const oAny* pinRef)> instanceOfPinRef;
  // The sheet's bus or net of that name; null when it has none.
  std::function<oAny*(oAny* sheet, const QString& name)> findBus;
  std::function<oAny*(oAny* sheet, const QString& name)> findNet;
  // New, empty objects (not inserted anywhere yet).
  std::function<oAny*(const QString& name)> newBus;
  std::function<oAny*()> newNet;
  std::function<oAny*()> newSegment;
  // Whether a segment of the net has a label, or the net refers to a supply
  // pin (pin direction "sup").
  std::function<bool(const oAny* net)> netHasLabelOrSupplyPin;
  std::function<int(const oAny* net)> netClass;
  std::function<void(oAny* net, const QString& name, int netClass)> setNetNameAndClass;
  // The part of a gate instance; a copy of a part without its children; the
  // instance refers to another part.
  std::function<oAny*(const oAny* instance)> partOfInstance;
  std::function<oAny*(const oAny* part)> copyPartWithoutChildren;
  std::function<void(oAny* instance, oAny* part)> setInstancePart;
  // Whether the schematic or module accepts the name for a new part, and the
  // unique name it proposes instead.
  std::function<bool(const oAny* owner, const QString& name)> acceptsPartName;
  std::function<QString(const oAny* owner, const QString& name)> proposePartName;
  // The sheet refreshes the connections of its pin references.
  std::function<void(oAny* sheet)> refreshPinConnections;
};
tSheetMoveServices& SheetMoveServices();
