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

#include <functional>

// ---- Services of later subsystems ----
// Persistent groups, gate instances and the schematic-board pairing are
// reached through these registered functions. While one is not registered
// its answer is "none": no group is found or joined, no gate has a SPICE pin
// mapping, no board element has a partner, no persistent group exists.
struct tSpiceMappingInfo
{
  bool valid = false;          // the part, or its device, has a valid pin mapping
  QString prefix;              // the part's SPICE prefix ("X", "V", "I" ...)
  bool digitalSource = false;  // the part's model is a digital source
  bool ownMapping = false;     // the part has a pin mapping of its own
};

struct tObjectRefServices
{
  // The persistent group of that name in a schematic base or a board.
  std::function<oBaseGroup*(oSchematicBase* schematicBase, const QString& name)> findSchematicGroup;
  std::function<oBaseGroup*(oBoard* board, const QString& name)> findBoardGroup;
  // Takes the object into the group's members and enters the group into the
  // object's group-reference set, without undo.
  std::function<void(oBaseGroup* group, oAny* object)> addGroupMember;
  // Drops the object from the group's members (undoable); answers whether it
  // was a member.
  std::function<bool(oBaseGroup* group, oAny* object)> removeGroupMember;
  // The group's name.
  std::function<QString(const oBaseGroup* group)> groupName;
  // The group as a design object (for its options).
  std::function<oAny*(oBaseGroup* group)> groupObject;
  // Whether the persistent group is selectable (its Selectable option) and
  // how many members it counts (nested groups not counted).
  std::function<bool(const oAny* group)> groupSelectable;
  std::function<int(const oAny* group)> groupMemberCount;
  // Whether persistent groups exist to choose from for the object (the
  // schematic base of the edited sheet, or the drawing's board, holds a live
  // group).
  std::function<bool(const oAny* object)> persistentGroupsExist;
  // The SPICE pin mapping of a gate instance's part.
  std::function<tSpiceMappingInfo(const oAny* gateInstance)> spiceMapping;
  // Whether a board element has a schematic counterpart.
  std::function<bool(const oAny* element)> elementHasPartner;
  // The object a sheet group stands for.
  std::function<oAny*(const oAny* sheetGroup)> sheetGroupTarget;
};
tObjectRefServices& ObjectRefServices();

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
// Joins the object to every persistent group named in the blank-separated
// text (run after loading); unknown names are ignored.
void ResolveGroupRefNames(oAny* object, const QString& names);
// Drops the object from the group (undoable); false when the group service
// is unavailable or the object was no member.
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
