// Services that the undoable changes of a drawing (oDrawing::InsertObject,
// RemoveObject, MoveObject, ModifyWithUndo and their link, unlink and apply
// steps) take from later subsystems: the connectivity graphs of signals, the
// sheet-group proxies of schematic groups, the persistent groups and the
// owner window's screen device. Each is registered by its subsystem; an
// unregistered service is skipped, and the change itself is still made and
// recorded in full.
#pragma once

#include <functional>

class oAny;
class oDrawing;

struct tDrawingChangeServices
{
  // Takes the connections of the object out of the connectivity graph of its
  // signal (for an element: every contact of its placed package); answers
  // whether anything was taken out.
  std::function<bool(oAny* object)> disconnectFromSignal;
  // Enters them again after the change.
  std::function<void(oAny* object)> reconnectToSignal;
  // Whether the object is a wire that is an airwire or whose two ends lie at
  // the same point (its connections are re-entered after every change).
  std::function<bool(const oAny* object)> needsReconnect;
  // Whether the object is an airwire (its index entry is renewed after a
  // change even when it was not indexed).
  std::function<bool(const oAny* object)> isAirwire;
  // A schematic group drops and builds again its sheet-group proxy.
  std::function<void(oAny* group)> dropSheetGroupProxy;
  std::function<void(oAny* group)> buildSheetGroupProxy;
  // Every persistent group of the content hands its pending entries to its
  // update operation and clears them.
  std::function<void(oAny* content)> refreshPersistentGroups;
  // Copies the drawing's text settings into its owner's screen device.
  std::function<void(oDrawing* drawing)> copyTextSettingsToOwner;
};

tDrawingChangeServices& DrawingChangeServices();
