// Schematic sheets.
//
// A schematic (or one of its modules) consists of numbered sheets; oSheet is
// one of them and the container of everything drawn on it. Its parent is the
// schematic or module (oSchematicBase). Besides the plain drawing objects in
// the own child list of oStructured (free wires, texts, rectangles, circles,
// polygons, frames, dimensions) a sheet keeps five owning lists: buses, gate
// instances, nets (each owning its segments), module instances and sheet
// groups. Copying a sheet shares the five lists with the source.
//
// A sheet has no stored number: its number is its 1-based position in the
// parent's sheet list. tSheetRef names a sheet by that number and by the
// module that holds it (".S3", "AMP.M2").
//
// Where the operations live:
//   o_sheet.cpp       data, container operations, numbering, text
//                     variables, the lookups by name, position and part
//   o_sheet_xml.cpp   the sheet element (WriteXml)
//   sheetlookup.cpp   pins, ports, segments and references at points and
//                     by object; the name lookups that FindObjectByName and
//                     FindMatchingObjects answer with
#pragma once

#include "o_multip.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

class oBaseGroup;
class oBus;
class oGate;
class oInstance;
class oJunction;
class oModInst;
class oNet;
class oPart;
class oPin;
class oPinRef;
class oPort;
class oPortRef;
class oSchematic;
class oSchematicBase;
class oSegment;
class oSheetGroup;
class oWire;

// ---- Sheet reference ----

// A sheet named by its 1-based number within the main schematic (empty
// module name) or within a module.
struct tSheetRef
{
  int number = 0;
  QString module;  // empty for a sheet of the main schematic

  tSheetRef() = default;
  tSheetRef(int number_, const QString& module_) : number(number_), module(module_) {}

  bool IsValid() const { return number > 0; }
  bool IsModuleSheet() const { return !module.isEmpty(); }
  void Clear()
  {
    number = 0;
    module = QString();
  }
  // ".S3" for sheet 3 of the main schematic, "AMP.M2" for sheet 2 of module
  // AMP; the empty text for an invalid reference.
  QString ToText() const;
  // The reference as shown in texts. Without a format (a null text): the
  // module name, '.', 'm' (module) or 's' (main schematic) and the number:
  // ".s3", "AMP.m2". With a format, when forced or for a module sheet: the
  // format's lowest placeholder takes the number and the next the module
  // name ("%2:%1" gives "AMP:2"). Otherwise the number alone.
  QString Format(const QString& format = QString(), bool force = false) const;
  // Parses the text form (upper-cased first): "^(.*)\.([MS])(\d+)$", valid
  // only when the module name is empty exactly for the letter S and the
  // number is above 0. An invalid text clears the record and answers false.
  static bool Parse(const QString& text, tSheetRef& ref);

  bool operator==(const tSheetRef& other) const { return number == other.number && module == other.module; }
  bool operator!=(const tSheetRef& other) const { return !(*this == other); }
};

// What a paste into a sheet maps: the parts (and optionally the gates) the
// pasted gate instances are to use, and the persistent groups the copies are
// to join. A source part without an entry keeps itself when it belongs to
// the target's schematic or module; otherwise its gates are not pasted.
struct tSheetCopyMaps
{
  QHash<const oPart*, oPart*> parts;
  const QHash<const oGate*, oGate*>* gates = nullptr;  // optional
  QHash<oBaseGroup*, oBaseGroup*> groups;
};

// ---- oSheet ----

class oSheet : public oEditable
{
public:
  TALVO_KIND_CAST(Sheet)

  // The bounding rectangle of a sheet without content: (-0.5 inch, -0.5
  // inch) to (6.5 inch, 4 inch).
  static constexpr int32_t DEFAULT_LEFT = -4064000;
  static constexpr int32_t DEFAULT_BOTTOM = -4064000;
  static constexpr int32_t DEFAULT_RIGHT = 52832000;
  static constexpr int32_t DEFAULT_TOP = 32512000;

  // Cache entries of the contact cross-reference column (edit parameters'
  // integer cache, indexed by sheet number).
  static constexpr int XREF_NOT_COMPUTED = 1280000000;
  static constexpr int XREF_NO_COLUMN = 1280000001;

  explicit oSheet(oAny* parent = nullptr);
  // Shares the five lists (and the own child list) with the other sheet and
  // copies the description.
  oSheet(const oSheet& other);
  oSheet& operator=(const oSheet& other);
  ~oSheet() override;

  // Prepares a selective write: marks the sheet and, through its children,
  // everything its selected objects need (defined with the sheet element).
  void AfterChange() override;

  // ---- oAny operations ----

  QString GetDescription() const override;
  // "%1/%2": the sheet number and the number of sheets of the parent; empty
  // without a parent.
  QString GetName() const override;
  // One undoable change (with a sheet event before and after it); an equal
  // text records nothing.
  bool ChangeDescription(const QString& value) override;
  // Asked of the parent (schematic or module).
  bool CanChangeObject(oAny* object, const QString& newName) override;
  oAny* Duplicate() const override;
  // Sets or clears the connect mark (OBJ_SHEET_CONNECTED) of the object.
  void MarkConnected(oAny* child, bool flag, int value) override;
  // No plain object and no live bus, instance, net or module instance (the
  // sheet groups are not consulted).
  bool Empty(int value = 0) const override;
  // A sheet with an equal description and equal buses, instances, nets and
  // module instances in the same order.
  bool IsEqual(const oAny& other) const override;
  // Swaps description and all lists with another sheet (nothing for any
  // other object).
  void Exchange(oAny& other) override;
  // Nets, instances, buses, module instances, sheet groups, else the own list.
  cObjListBase* FindList(const oAny* child) override;
  // Asked of the parent (which keeps the name tables).
  QString AdjustText(oAny* object, const QString& text) override;
  // The content's rectangle, or the default rectangle when it is empty.
  tRect GetBoundingRect() const override;
  // The own list, sheet groups, the parent's selectable groups without
  // members, instances, module instances, buses, nets.
  QVector<cObjListBase*> GetChildLists() override;
  // The sheet's text variables (SHEET, SHEETNR, SHEETS, SHEET_HEADLINE,
  // SHEET_TOTAL, SHEETNR_TOTAL, SHEETS_TOTAL, MODULE, CONTACT_XREF); any
  // other name is asked of the parent.
  QString GetAttributeValue(const QString& name, const QString& value, int flag) const override;
  QString GetClassName() const override;
  // The name lookups of the command language (sheetlookup.h).
  QString FindMatchingObjects(const QString& pattern, oContainer* container) override;
  oAny* FindObjectByName(const QString& name, QString* errorText, bool flag) override;
  // The sheet element (o_sheet_xml.cpp).
  void WriteXml(cXmlWriter& writer) const override;

  // ---- deleting (sheetedit.cpp) ----

  // Deletes the object as the DELETE command does; a non-zero value deletes
  // the whole part of a gate instance.
  bool DeleteObject(oAny* child, int value = 0) override;
  // 1 deleted; -1 not deleted, go on; -2 cancel the group deletion. A gate
  // of add level "must" that is not the part's only placed gate is refused
  // with a message (OK and Cancel while a group is being deleted).
  int DeleteChild(oAny* object, bool inGroup, bool wholePart);
  // A gate instance takes its pin references and their junctions with it, a
  // module instance its port references; a net announces its removal.
  void BeforeRemoveChild(oAny* child) override;
  // A part whose last placed gate left goes with it.
  void AfterRemoveChild(oAny* child) override;
  // Removes the pin references of a gate instance (port references of a
  // module instance), re-evaluates the junctions at the freed points and
  // renames a segment whose supply pin gave its net its name.
  void DetachConnections(oAny* object);
  // Moves the segment into the net of the name (created when there is
  // none); an empty name gives it a new net with a generated name.
  void MoveSegmentToNetOrNew(oSegment* segment, const QString& name);
  // After the segment lost a wire: the segment keeps its largest connected
  // piece, every other piece becomes a new segment of the same net or bus,
  // labels follow the nearest piece and at most one piece of a net takes
  // another net by its fixed name (a supply pin, a bus listing). With the
  // flag (a supply pin left) a segment that stays whole follows its fixed
  // name. True when the segment was split.
  bool SplitSegment(oSegment* segment, bool supplyRemoved);

  // ---- joining and swapping (sheetedit.cpp) ----

  // 1 one merge done, 0 nothing touches, -1 the user declined a merge of
  // two nets ("Merge net '%1' into '%2'?"). Call again while it answers 1.
  int MergeTouchingSegments(oNet* net);
  // Exchanges the connections of two pins of a placed gate.
  void SwapPinConnections(oInstance* instance, oPin* pinA, oPin* pinB);
  // Moves the segment's wire end or junction at `from` to `to`; without one
  // a net wire from `from` to `to` is added.
  void MoveConnectionEnd(oSegment* segment, tPoint from, tPoint to);
  // Re-evaluates the junctions at every referenced pin (paste mode).
  void UpdatePinJunctions();
  // Sets the end of the wire that lies in the instance's symbol to the point.
  void MoveWireEndNearInstance(oInstance* instance, oWire* wire, tPoint point);
  // Exchanges gate A with gate B (their parts too when they differ; pin
  // references follow by pin name), or, without B, gives A the part and
  // gate that are not placed; a part left without placed gates goes.
  void SwapGates(oInstance* a, oInstance* b, oPart* part, oGate* gate);
  // Pastes the content of the source (a sheet of a temporary drawing that
  // holds exactly the objects to paste) into this sheet, without maps.
  void CopyChildrenFiltered(tCopyFilter& filter, oAny* source, const tTransform& transform) override;
  // The same with the maps of the paste: plain objects, gate instances,
  // buses, then nets (keeping a name that a label, a supply pin or a bus
  // listing fixes, else a fresh one); the references of the copied segments
  // follow the copied instances by pin name.
  void CopyChildrenMapped(tCopyFilter& filter, const tSheetCopyMaps& maps, oAny* source, const tTransform& transform);
  // A module instance announces its insertion.
  void AfterInsertChild(oAny* child) override;
  // A sheet group replaces one of the same name (which is destroyed).
  void AddChild(oAny* child, oAny* before = nullptr) override;

  // ---- connecting pins and placing parts into nets (sheetconnect.cpp) ----

  // Connects the pin of the placed gate to the segment at the point: a pin
  // reference is inserted, the net wires are split there and the junction
  // is updated. A supply pin on a segment of another name gives the net its
  // name (asked "Rename net segment '%1' by supply pin '%2'?" unless the
  // setting allows it for generated names): a net of one segment is renamed
  // throughout the schematic or module, else the segment alone moves into
  // the net of the pin's name. True when the supply pin changed the net.
  bool ConnectPinToSegment(oInstance* instance, oPin* pin, oSegment* segment, int32_t x, int32_t y);
  // Two unconnected pins of the placed gate lie on the segment: on one wire
  // the part is put into it in series; on two wires the user is asked
  // whether the net may be shorted. True when the part was connected.
  bool InsertPartIntoSegment(oInstance* instance, oPin* pin0, oPin* pin1, oSegment* segment);
  // Cuts the wire between the two pin points, trims the pieces to the pins
  // and connects them. True when a pin was connected.
  bool InsertPartIntoWire(oInstance* instance, oPin* pin0, oPin* pin1, oWire* wire, tPoint p0, tPoint p1);
  // Trims the two wires to the pin points and connects each pin to its
  // wire's segment. True when a pin was connected.
  bool ConnectPinsOnTwoWires(oInstance* instance, oPin* pin0, oPin* pin1, oWire* wire0, oWire* wire1, tPoint p0,
                             tPoint p1);
  // Two unconnected pins on two segments of one net: a wire under a pin is
  // trimmed to it and each pin is connected to its segment.
  bool ConnectPinPair(oInstance* instance, const QVector<QPair<oPin*, oSegment*>>& pairs);

  // ---- connecting objects placed on the sheet (sheetconnect.cpp) ----

  // How a net, bus or gate instance placed or changed on the sheet joins the
  // rest of it; false refuses the placement. An object with the connect
  // mark is accepted as it is; other kinds are accepted.
  bool ConnectChild(oAny* object);
  // The net's wires reach the pins of the gate instances and it joins the
  // nets whose wires touch it; false when the user refused a merge.
  bool ConnectNet(oNet* net);
  // A bus with a wire through an end of the net's wires that does not list
  // the net; null when none.
  oBus* FindBusOfUnlistedNet(oNet* net) const;
  // The nets touching the bus that its name does not list.
  int CollectUnlistedNets(const oBus* bus, QVector<oNet*>& nets) const;
  static QString UnlistedNetMessage();
  // Every gate instance connects (all are asked); false when any refused.
  bool ConnectInstances();
  // The gate instances that are not selected connect again, up to the first
  // refusal.
  bool ReconnectInstances();

  // ---- lists ----

  const QString& Description() const { return m_description; }
  // Without undo (reading a file).
  void SetDescription(const QString& description) { m_description = description; }
  cObjList<oBus*>& Buses() { return m_buses; }
  const cObjList<oBus*>& Buses() const { return m_buses; }
  cObjList<oInstance*>& Instances() { return m_instances; }
  const cObjList<oInstance*>& Instances() const { return m_instances; }
  cObjList<oNet*>& Nets() { return m_nets; }
  const cObjList<oNet*>& Nets() const { return m_nets; }
  cObjList<oModInst*>& ModInsts() { return m_modInsts; }
  const cObjList<oModInst*>& ModInsts() const { return m_modInsts; }
  cObjList<oSheetGroup*>& SheetGroups() { return m_sheetGroups; }
  const cObjList<oSheetGroup*>& SheetGroups() const { return m_sheetGroups; }

  // The schematic or module that holds the sheet; null without one.
  oSchematicBase* GetSchematicBaseOwner() const;
  // The top schematic (the parent, or the schematic that holds the parent
  // module); null when none.
  oSchematic* GetSchematic() const;

  // ---- numbering ----

  // 1-based position in the parent's sheet list; 0 when not in it.
  int GetNumber() const;
  // The number and the name of the module that holds the sheet (empty for
  // the main schematic).
  tSheetRef GetSheetRef() const;
  // The number counted over the whole design (the schematic's sheets, then
  // each module's in module order); 0 when the sheet cannot be placed.
  int GetTotalNumber() const;

  // ---- lookups (first match in list order, or null) ----

  oNet* FindNet(const QString& name) const;
  oModInst* FindModInst(const QString& name) const;
  // A net with a segment that has a wire through the point or a junction on it.
  oNet* FindNetAt(int32_t x, int32_t y) const;
  oJunction* FindJunctionAt(int32_t x, int32_t y) const;
  oBus* FindBusAt(int32_t x, int32_t y) const;
  // A bus whose normalised name equals the given one's.
  oBus* FindBusByName(const QString& busName, const oBus* skip = nullptr) const;
  // A bus whose name begins (ignoring case) with the given name's alias
  // followed by ':'.
  oBus* FindBusBySynonym(const QString& busName, const oBus* skip = nullptr) const;
  oInstance* FindInstanceByNames(const QString& partName, const QString& gateName) const;
  // "IC1A" finds gate A of IC1; "R5" the only gate of R5 that is added
  // without request.
  oInstance* FindInstanceByFullName(const QString& text) const;
  oInstance* FindInstanceOf(const oPart* part, const oGate* gate) const;
  oInstance* FindInstanceByPartName(const QString& partName) const;
  oInstance* FindInstanceByPart(const oPart* part) const;
  // The segment of the net (wires and junctions) or of the second object (a
  // net or bus: wires only) nearest to the point; ties keep the earlier one.
  oSegment* FindNearestSegment(const oNet* net, const oAny* netOrBus, int32_t x, int32_t y) const;
  // The x coordinate of the contact cross-reference column (a text
  // ">CONTACT_XREF" on the sheet or in a placed symbol); false when the sheet
  // has none. Cached in the drawing's edit parameters per sheet number.
  bool GetContactXrefX(int32_t& x) const;

  // ---- lookups of the sheet lookups module (sheetlookup.cpp) ----

  oPin* FindPinAt(int32_t x, int32_t y, bool skipVisited, bool pinArea, oInstance** instance) const;
  oPin* FindNearestPin(int32_t x, int32_t y, oInstance** instance) const;
  oPort* FindPortAt(int32_t x, int32_t y, bool skipVisited, oModInst** moduleInstance) const;
  oSegment* FindSegmentAt(int32_t x, int32_t y, const cBitSet& layers) const;
  oSegment* FindSegmentOfPin(const oInstance* instance, const oPin* pin) const;
  oSegment* FindSegmentOfPort(const oModInst* moduleInstance, const oPort* port) const;
  oPinRef* FindPinRef(const oInstance* instance, const oPin* pin) const;
  oPortRef* FindPortRef(const oModInst* moduleInstance, const oPort* port) const;
  oSheetGroup* FindSheetGroup(const QString& name) const;
  bool IsNetInAnyBus(const QString& netName) const;
  bool NetTouchesBus(const oNet* net, const oBus* bus) const;
  oBus* FindBusWithNamesake() const;
  bool CanPlaceNetPoints(const QVector<tPoint>& points) const;

private:
  // The list of the parent's selectable groups without members, refilled on
  // every GetChildLists. It never owns its entries: they are taken out again
  // before it is refilled and before the sheet goes.
  void ReleaseEmptyGroupView();

  QString m_description;
  cObjList<oBus*> m_buses;
  cObjList<oInstance*> m_instances;
  cObjList<oNet*> m_nets;
  cObjList<oModInst*> m_modInsts;
  cObjList<oSheetGroup*> m_sheetGroups;
  cObjList<oAny*> m_emptyGroupView;
};

// The sheet's text variables by name (SHEET ... CONTACT_XREF).
const QStringList& SheetVariableNames();

// The pin's position and orientation on the sheet for a placed gate
// instance (orientation and origin of the instance, the pin's own angle
// added; a mirrored instance at 0 or a half turn turns once more).
void GetPinSheetPlacement(const oPin* pin, const oInstance* instance, tRotation& rotation, int32_t& x,
                          int32_t& y);
