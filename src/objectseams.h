// Services that the design-object root takes from later subsystems: the
// drawing window's undo handler, the selection filter of the edit
// parameters, the contacts that contact references stand for, the
// persistent groups and the decomposer visitor. Each service registers itself here when its subsystem is built in;
// until then the root behaves as without the service (no window, no filter
// restriction) and reports the service as unavailable where that matters.
#pragma once

#include "bitset.h"

class cDrawWindow;
class cEditParameters;
class cSelectionFilter;
class cUndoHandler;
class oAny;
class oContactRef;
class cDecomposer;
class oBaseGroup;
class tTransform;

namespace ObjectSeams
{
// The undo handler of a drawing window (the window owns it).
using tWindowUndoHandlerFn = cUndoHandler* (*)(cDrawWindow* window);
void RegisterWindowUndoHandler(tWindowUndoHandlerFn fn);
cUndoHandler* WindowUndoHandler(cDrawWindow* window);  // null when unavailable

// The object types and layers a selection filter lets through.
using tSelectionFilterSetsFn = bool (*)(const cSelectionFilter& filter, cBitSet& objectTypes, cBitSet& layers);
void RegisterSelectionFilterSets(tSelectionFilterSetsFn fn);
bool SelectionFilterSets(const cSelectionFilter& filter, cBitSet& objectTypes, cBitSet& layers);

// Picking restricted to one layer by the edit parameters: answers whether the
// restriction is on and, then, the layer.
using tPickLayerRestrictionFn = bool (*)(const cEditParameters& parameters, int& layer);
void RegisterPickLayerRestriction(tPickLayerRestrictionFn fn);
bool PickLayerRestriction(const cEditParameters& parameters, int& layer);

// The contact (pad or SMD) a contact reference stands for.
using tContactOfReferenceFn = const oAny* (*)(const oContactRef* reference);
void RegisterContactOfReference(tContactOfReferenceFn fn);
const oAny* ContactOfReference(const oContactRef* reference);

// Persistent groups: enters an object that leaves its drawing into the
// group's pending-removal set (taken out of the members when the change step
// ends).
using tGroupPendingRemovalFn = void (*)(oBaseGroup* group, oAny* object);
void RegisterGroupPendingRemoval(tGroupPendingRemovalFn fn);
bool GroupPendingRemoval(oBaseGroup* group, oAny* object);

// Persistent groups: drops every member of the group (undoable or at once).
using tClearGroupMembersFn = void (*)(oBaseGroup* group, bool undoable);
void RegisterClearGroupMembers(tClearGroupMembersFn fn);
bool ClearGroupMembers(oBaseGroup* group, bool undoable);

// The decomposer visits one object under a transformation; true means that
// the walk goes on into the object's children.
using tDecomposerVisitFn = bool (*)(cDecomposer& decomposer, oAny* object, const tTransform& transform);
void RegisterDecomposerVisit(tDecomposerVisitFn fn);
bool DecomposerVisit(cDecomposer& decomposer, oAny* object, const tTransform& transform);
}  // namespace ObjectSeams
