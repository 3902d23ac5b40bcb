// Lookups and queries over a schematic and its modules.
//
// The lookups by name and number that oSchematicBase and oSchematic declare
// (o_schematic.h, "lookups by name and number") are defined in
// schematiclookup.cpp. This header adds the queries that are not members of
// the two classes: the module order, the pin behind a board pad and the use
// of objects by a schematic. None of them changes the design.
#pragma once

#include <QVector>

class oAny;
class oInstance;
class oPin;
class oSchematic;
class oSchematicBase;

// Segment spread bits (oSchematicBase::ClassifySegmentSpread).
enum eSegmentSpread : int
{
  SPREAD_SINGLE_SEGMENT = 1,     // the net or bus has this segment only
  SPREAD_SEVERAL_SEGMENTS = 2,   // the net or bus has further segments
  SPREAD_SEVERAL_SHEETS = 4      // the name occurs on more than one sheet
};

// The modules that the module instances on the sheets of the module place
// (the instances as the sheets keep them from the file), each once.
QVector<const oSchematicBase*> GetModulesPlacedBy(const oSchematic* schematic, const oSchematicBase* module);

// The schematic's modules, each after the modules it instantiates.
// Modules that contain each other in a cycle are left out of the order and
// answered in `cyclic` when asked.
QVector<oSchematicBase*> GetModulesInDependencyOrder(const oSchematic* schematic,
                                                     QVector<oSchematicBase*>* cyclic = nullptr);

// The schematic pin connected to a board pad: the part named like the board
// element, the gate and pin that its device connects to the pad's name, and
// the part's gate instance of that gate (stored in `instance` when given).
// Null when any step finds nothing.
oPin* FindPinOfPad(oSchematicBase* container, const oAny* element, const oAny* pad, oInstance** instance);

// Whether the container refers to the object: a library when some part (of
// the schematic or its modules) has a device of one of its device sets; a
// device set when some part has one of its devices; a layer when some sheet
// uses it; a part when a gate instance on one of the container's sheets
// refers to it. Anything else: false (the object root's answer).
bool SchematicUses(const oSchematicBase* container, const oAny* object, bool flag);
