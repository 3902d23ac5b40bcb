// Ripping up routed copper of a board: the operations that turn wires back
// into airwires (layer 19 "Unrouted"), remove vias and drop the poured fill
// of polygons, for one object, the copper connected to it, a whole signal or
// the connections between two elements.
//
// The functions keep no state. Those that change wires or vias record their
// changes in an undo step "ripup" on the drawing of the signal concerned;
// inside a step the caller holds open they only add a recording level to it.
// Nothing is reported to the user here: the callers show their messages.
#pragma once

#include <QHash>
#include <QSet>
#include <QVector>

#include <cstdint>

class oAny;
class oContact;
class oElement;
class oPolygon;
class oSignal;
class oVia;
class oWire;

// The object itself when it is a signal, else the signal it belongs to; null
// when neither.
oSignal* SignalOfObject(oAny* object);
// Joins the signal's wires on every layer 1 to 255 when the flag is set and
// the signal is not null.
void OptimizeSignalIf(oSignal* signal, bool optimize);

// Drops the computed fill of the polygon (its outline stays) and repaints
// it; records no undo information. False for null.
bool RipupPolygon(oPolygon* polygon);
// Turns the wire of a signal into an airwire (nothing when it is locked or
// already one) inside an undo step, and optimises the signal when asked.
// False for null and for a wire that does not belong to a signal.
bool RipupWire(oWire* wire, bool optimize, bool force);
// Removes the via of a signal (leaving a zero-length airwire with its span
// where it joined two or more objects) inside an undo step, and optimises the
// signal when asked. False for null, a via without signal and a locked via.
bool RipupVia(oVia* via, bool optimize);
// The polygon of a polygon edge, else the wire, else the via: true when that
// was ripped up.
bool RipupObject(oAny* object, bool optimize, bool force);

// Rips up one signal without an undo step of its own:
// - the fills of its polygons on displayed layers are dropped when
//   polygonsOnly is set or allSignals is clear; with polygonsOnly that is
//   all (the answer is false);
// - without allSignals, a signal that connects no contact keeps its wires and
//   vias;
// - its wires on displayed copper layers (and airwires) become airwires, its
//   vias go when the vias layer 18 is displayed; a non-zero mask takes only
//   the wires and vias whose flag word shares a bit with it.
// True when a wire or via was ripped up. The signal is not optimised.
bool RipupSignal(oSignal* signal, bool allSignals, uint32_t mask, bool polygonsOnly);
// Rips up the whole signal of the object inside one undo step and optimises
// it. False when the object has no signal.
bool RipupSignalOfObject(oAny* object);
// Rips up the copper connected to the object up to the contacts (with
// sameLayer only the wires reached up to the first via, pad or SMD, so
// without changing layer) inside one undo step. True when the search found
// anything (the contacts where it ended count), even when none of it could
// be ripped up; the signal is optimised when more than one object was ripped
// up.
bool RipupConnectedCopper(oAny* object, bool sameLayer);
// For every routed wire that touches the contact, rips up the copper
// connected to it; optimises the contact's signal when asked and something
// was ripped up. True when any of these succeeded.
bool RipupContactCopper(oContact* contact, bool optimize, bool sameLayer);
// RipupContactCopper (same layer) for every contact of the element.
bool RipupElementCopper(oElement* element, bool optimize);
// Rips up the copper connected to every object of the list (each object
// once), then optimises the signals touched; no undo step of its own. True
// when any object was ripped up.
bool RipupConnectedCopperOfObjects(const QVector<oAny*>& objects, bool sameLayer);
// Rips up the wires and vias lying between contacts of a and contacts of b on
// the signals they share, inside one undo step. True when anything was
// ripped up.
bool RipupBetweenElements(oElement* a, oElement* b);
// For every contact of the element that belongs to a signal: appends the
// contact to the signal's list in the map and adds the signal to the set.
void CollectContactsBySignal(QSet<oSignal*>& signalSet, oElement* element,
                             QHash<oSignal*, QVector<oContact*>>& contactsBySignal);
