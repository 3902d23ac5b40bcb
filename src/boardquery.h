// Board queries and editing helpers: the owner walks of any design object,
// and the small answers about elements, contact references, attribute texts
// and persistent groups that the board's operations build on. The lookups
// and editing helpers of the board itself are members of oBoard (o_board.h)
// and live in boardquery.cpp.
#pragma once

#include "o_any.h"

#include <QString>
#include <QVector>

class oBoard;
class oDrawing;

// The nearest owner above the object that is a board (the object itself is
// not asked); null when none.
oBoard* GetBoard(const oAny* object);

// Whether a walk that collects the objects a user can pick or group (in a
// board or a schematic) enters an object that is not of a collected kind:
// not texts and devices; packages and symbols only while the drawing edits
// one; anything else yes.
bool CollectorEntersObject(const oAny* object, const oDrawing* drawing);

// The element a contact reference names; null when none (or when the object
// is no contact reference).
oElement* ContactRefElement(const oAny* contactRef);

// The live attribute texts of an element, in child order.
QVector<oAny*> ElementAttributes(const oAny* element);
// Whether an attribute text has no value of its own (it shows the value its
// element resolves for its name).
bool AttributeHasNoValue(const oAny* attribute);
// The value an attribute text stands for: its own, else the one its element
// resolves for its name.
QString AttributeValue(const oAny* attribute);

// Persistent groups.
// Before a group leaves its board: each member still in the group is
// deleted through its container (a polygon outline wire takes its polygon
// along) unless `ungrouping` or the member only waits for its removal; a
// member still referring to the group drops that reference (undoable). Then
// the group's own children go and the group leaves the selection.
void RemoveGroupMembers(oBoard* board, oAny* group, bool ungrouping);
// The members whose deletion cannot be back-annotated to the partner
// schematic.
QVector<oAny*> UndeletableGroupMembers(oAny* group);
// Takes the member out of the group so that it survives the group's deletion.
void ReleaseGroupMember(oAny* group, oAny* member);
