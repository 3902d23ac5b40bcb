#include "objectseams.h"

namespace ObjectSeams
{
namespace
{
tWindowUndoHandlerFn g_WindowUndoHandler = nullptr;
tGroupPendingRemovalFn g_GroupPendingRemoval = nullptr;
tClearGroupMembersFn g_ClearGroupMembers = nullptr;
tDecomposerVisitFn g_DecomposerVisit = nullptr;
tSelectionFilterSetsFn g_SelectionFilterSets = nullptr;
tPickLayerRestrictionFn g_PickLayerRestriction = nullptr;
tContactOfReferenceFn g_ContactOfReference = nullptr;
}  // namespace

void RegisterWindowUndoHandler(tWindowUndoHandlerFn fn)
{
  g_WindowUndoHandler = fn;
}

cUndoHandler* WindowUndoHandler(cDrawWindow* window)
{
  return g_WindowUndoHandler && window ? g_WindowUndoHandler(window) : nullptr;
}

void RegisterSelectionFilterSets(tSelectionFilterSetsFn fn)
{
  g_SelectionFilterSets = fn;
}

bool SelectionFilterSets(const cSelectionFilter& filter, cBitSet& objectTypes, cBitSet& layers)
{
  return g_SelectionFilterSets ? g_SelectionFilterSets(filter, objectTypes, layers) : false;
}

void RegisterPickLayerRestriction(tPickLayerRestrictionFn fn)
{
  g_PickLayerRestriction = fn;
}

bool PickLayerRestriction(const cEditParameters& parameters, int& layer)
{
  return g_PickLayerRestriction ? g_PickLayerRestriction(parameters, layer) : false;
}

void RegisterContactOfReference(tContactOfReferenceFn fn)
{
  g_ContactOfReference = fn;
}

const oAny* ContactOfReference(const oContactRef* reference)
{
  return g_ContactOfReference && reference ? g_ContactOfReference(reference) : nullptr;
}

void RegisterGroupPendingRemoval(tGroupPendingRemovalFn fn)
{
  g_GroupPendingRemoval = fn;
}

bool GroupPendingRemoval(oBaseGroup* group, oAny* object)
{
  if (!g_GroupPendingRemoval || !group)
    return false;
  g_GroupPendingRemoval(group, object);
  return true;
}

void RegisterClearGroupMembers(tClearGroupMembersFn fn)
{
  g_ClearGroupMembers = fn;
}

bool ClearGroupMembers(oBaseGroup* group, bool undoable)
{
  if (!g_ClearGroupMembers || !group)
    return false;
  g_ClearGroupMembers(group, undoable);
  return true;
}

void RegisterDecomposerVisit(tDecomposerVisitFn fn)
{
  g_DecomposerVisit = fn;
}

bool DecomposerVisit(cDecomposer& decomposer, oAny* object, const tTransform& transform)
{
  return g_DecomposerVisit ? g_DecomposerVisit(decomposer, object, transform) : false;
}
}  // namespace ObjectSeams
