// Object operations that need the drawing around an object: references
// between objects (plain and undoable), persistent-group names after
// loading, the property ids offered for an object, the layer on which an
// object blocks a copper layer, re-parenting as one undoable step and
// transformed copies.
//
// They work on the reference sets, the group-reference set and the flag word
// of oAny and on the drawing that holds the object; they keep no state.
#pragma once

#include "o_any.h"

#include <QString>
#include <QStringList>

class oSchematicGroup;


// ---- Properties ----

// Whether the object's property ids (GetPropertyIds) contain the id.
bool HasProperty(const oAny* object, int propertyId);
// The properties that the property inspector and the context menu offer.
cBitSet GetEffectivePropertyIds(const oAny* object);
// The members of ids, lowest first, that the object can change.
cBitSet GetChangeablePropertyIds(const oAny* object, const cBitSet& ids);
// The layer on which the object blocks the given layer; 0 when it does not.
int GetRestrictingLayer(const oAny* object, int layer);

// ---- Persistent groups ----

QString PersistentGroupName(const oBaseGroup* group);
// The names of the groups in the object's group-reference set, in set order.
QStringList GetGroupRefNames(const oAny* object);
// Joins the object to every persistent group of its board named in the
// blank-separated text (run after loading); unknown names are ignored.
void ResolveGroupRefNames(oAny* object, const QString& names);
// The group of that name of the schematic or module that holds the object.
oSchematicGroup* FindSchematicGroupOf(const oAny* object, const QString& name);
// Drops the object from the group (undoable); false when the object was no
// member.
bool RemovePersistentGroupMember(oBaseGroup* group, oAny* object);

// ---- References ----

void AddReference(oAny* object, oAny* other);
void RemoveReference(oAny* object, oAny* other);
// Empties the object's own two sets; the other objects keep their entries.
void ClearReferences(oAny* object);
// The same as changes of the drawing (each side one change action); outside
// a drawing the change is made at once.
void AddReferenceUndoable(oAny* object, oAny* other);
void RemoveReferenceUndoable(oAny* object, oAny* other);
void ClearReferencesUndoable(oAny* object);

// ---- Structure ----

// A copy of source (structured objects through DuplicateInto) appended to
// object as its child; answers the copy.
oAny* AddCopyOf(oAny* object, const oAny* source);
// Gives the object a new empty list for every child list still shared with
// another object.
void DetachChildLists(oAny* object);
// Moves the object under a new parent as one undoable step of its drawing;
// answers whether the old parent became empty (and, unless keepEmpty, it was
// removed). Outside a drawing the move is made at once.
bool MoveToParent(oAny* object, oAny* newParent, bool keepEmpty);
// A duplicate with its points mapped; null when the kind cannot map its
// points or the transformation is the identity.
oAny* TransformedCopy(const oAny* object, const tTransform& transform);
// When the reference is a sheet group, replaces it by the object the group
// stands for and answers true.
bool ResolveWrapped(const oAny*& reference);
bool ResolveWrapped(oAny*& reference);
