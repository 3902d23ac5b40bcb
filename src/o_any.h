// The root of every design object.
//
// oAny gives every object of a design a parent link (the object tree), a flag
// word, a serial number, the two sets that record references between
// objects, the set of persistent groups the object belongs to, and one wide
// virtual interface with default behaviours. Drawings, libraries, sheets,
// boards, signals, wires, texts, layers, groups, query filters and the pseudo
// objects of the editors all derive from it, directly or through the
// container chain oMultiple > oStructured > oBounded > oEditable.
//
// Override virtual operations by name with `override`. Kinds are tested with
// the cast pairs generated from o_kinds.h (obj->AsWire()), never with
// run-time type information. Changes that must be undoable are handed to the
// drawing that holds the object; outside a drawing they apply at once.
#pragma once

#include "bitset.h"
#include "o_kinds.h"
#include "primitiv.h"

#include <functional>

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

class AnyPlotDevice;
class oAny;
class cContourCollector;
class cDecomposer;
class iDrawingOwner;
class cEditParameters;
class cObjListBase;
class cPickList;
class cUndoHandler;
class cXmlWriter;
class oMeander;
struct tObjectProperties;
// The name the object core used for the property record.
using tProperties = tObjectProperties;

// ---- Flag word ----

enum eObjectFlags : uint32_t
{
  OBJ_SELECTED = 0x00F,           // selection state (a wire's ends are 0x1 and 0x2)
  OBJ_TRANSIENT_MARKS = 0x0F0,    // transient marks (0x10 start, 0x20 end move)
  OBJ_PICK_CANDIDATE = 0x100,     // the object a pick was made for
  OBJ_PICK_CONTAINER = 0x200,     // set with the transient marks
  OBJ_PICK_MARKS = 0x300,         // cleared after a pick
  OBJ_CHILD_SELECTED = 0x400,     // a descendant is selected
  OBJ_GROUP_SELECTED = 0x800,     // member of a marked persistent group
  OBJ_ANY_SELECTED = 0x80F,       // counts as selected (writer mode 1)
  OBJ_UNSELECT_MASK = 0xC0F,      // cleared on unselect
  OBJ_UNLINK_MASK = 0xFFF,        // cleared when the object leaves its drawing
  OBJ_SHEET_CONNECTED = 0x800000  // a sheet child already connected by a group
};

// ---- Property ids ----
// Ids 0 to 43 are the positions of the CHANGE command's property words.

enum ePropertyId : int
{
  PROP_LAYER = 0,
  PROP_WIDTH = 1,
  PROP_STYLE = 2,
  PROP_CAP = 3,
  PROP_DIAMETER = 4,
  PROP_DRILL = 5,
  PROP_SHAPE = 6,
  PROP_SMD = 7,
  PROP_SPACING = 8,
  PROP_ISOLATE = 9,
  PROP_POUR = 10,
  PROP_RANK = 11,
  PROP_THERMALS = 12,
  PROP_ORPHANS = 13,
  PROP_CREAM = 14,
  PROP_STOP = 15,
  PROP_FIRST = 16,
  PROP_SIZE = 17,
  PROP_RATIO = 18,
  PROP_FONT = 19,
  PROP_TEXT = 20,
  PROP_ALIGN = 21,
  PROP_DIRECTION = 22,
  PROP_FUNCTION = 23,
  PROP_LENGTH = 24,
  PROP_VISIBLE = 25,
  PROP_SWAPLEVEL = 26,
  PROP_ADDLEVEL = 27,
  PROP_ROUNDNESS = 28,
  PROP_CLASS = 29,
  PROP_PACKAGE = 30,
  PROP_PACKAGE3D = 31,
  PROP_TECHNOLOGY = 32,
  PROP_VIA = 33,
  PROP_DISPLAY = 34,
  PROP_COLUMNS = 35,
  PROP_ROWS = 36,
  PROP_BORDER = 37,
  PROP_XREF = 38,
  PROP_DTYPE = 39,
  PROP_DLINE = 40,
  PROP_DUNIT = 41,
  PROP_LINEDISTANCE = 42,
  PROP_POPULATE = 43,
  PROP_WORD_COUNT = 44,  // ids below this have a CHANGE word
  PROP_NAME = 48,
  PROP_VALUE = 49,
  PROP_ROTATION = 50,
  PROP_LOCKED = 61,
  PROP_AIRWIRES_HIDDEN = 66,
  PROP_X = 67,
  PROP_Y = 68,
  PROP_POSITION = 69,  // a move of the first point (67, 68)
  PROP_X2 = 70,
  PROP_Y2 = 71,
  PROP_POSITION2 = 72,  // a move of the second point (70, 71)
  PROP_X3 = 73,
  PROP_Y3 = 74,
  PROP_POSITION3 = 75,  // a move of the third point (73, 74)
  PROP_CURVE = 76,
  PROP_RADIUS = 77,
  PROP_ATTRIBUTE_NAME = 78,
  PROP_ATTRIBUTE_VALUE = 79,
  PROP_MODULE = 80,
  PROP_MODULE_OFFSET = 81,
  PROP_VARIANT = 82,
  PROP_DEVICE_NAME = 83,
  PROP_DEVICE_TOOLTIP = 84,
  PROP_DEVICE_VERSION = 85,
  PROP_GATE = 86,
  PROP_LIBRARY_NAME = 87,
  PROP_LIBRARY_TOOLTIP = 88,
  PROP_LIBRARY_VERSION = 89,
  PROP_FOOTPRINT_NAME = 90,
  PROP_FOOTPRINT_TOOLTIP = 91,
  PROP_FOOTPRINT_VERSION = 92,
  PROP_PACKAGE3D_NAME = 93,
  PROP_PACKAGE3D_TOOLTIP = 94,
  PROP_PACKAGE3D_VERSION = 95,
  PROP_OVERRIDDEN_TOOLTIP = 96,
  PROP_CUSTOM_PACKAGE3D_TOOLTIP = 97,
  PROP_SYMBOL_NAME = 98,
  PROP_SYMBOL_TOOLTIP = 99,
  PROP_SYMBOL_VERSION = 100,
  PROP_ARC_ANGLES = 101,  // start and end angle, centre
  PROP_DESCRIPTION = 102,
  PROP_ANGLE_TEXT = 103,
  PROP_LENGTH_TEXT = 104,
  PROP_VIA_DIAMETERS = 105,
  PROP_WIDTH_TEXT = 106,
  PROP_HEIGHT_TEXT = 107,
  PROP_PART_MODULE = 108,
  PROP_GROUP_SHOW_ANNOTATIONS = 110,
  PROP_GROUP_SELECTABLE = 111,
  PROP_GROUP_REFS = 112,
  PROP_GROUP_TITLE_SIZE = 113,
  PROP_GROUP_TITLE_FONT = 114,
  PROP_GROUP_LAYER = 115,
  PROP_SELF = 116,  // every object answers this property for itself
  PROP_ALL_DIFFERING = 116  // in a property request: every property that differs
};

// The CHANGE command's property words, by id 0..43.
const QStringList& PropertyWords();

// ---- Object type codes ----
// The codes that oAny::GetObjectType answers (selection filters, groupable
// types, type names).

enum eObjectType : int
{
  OBJTYPE_AIRWIRE = 0,
  OBJTYPE_ATTRIBUTE = 1,
  OBJTYPE_BOARD = 2,
  OBJTYPE_BUS = 3,
  OBJTYPE_BUS_WIRE = 4,
  OBJTYPE_CIRCLE = 5,
  OBJTYPE_DIMENSION = 6,
  OBJTYPE_DRAWING = 7,
  OBJTYPE_ELEMENT = 8,
  OBJTYPE_FRAME = 9,
  OBJTYPE_GATE = 10,
  OBJTYPE_GROUP = 11,
  OBJTYPE_HOLE = 12,
  OBJTYPE_GATE_INSTANCE = 13,
  OBJTYPE_JUNCTION = 14,
  OBJTYPE_LABEL = 15,
  OBJTYPE_LINE = 16,
  OBJTYPE_MODULE_INSTANCE = 17,
  OBJTYPE_MODULE = 18,
  OBJTYPE_NET = 19,
  OBJTYPE_PAD = 21,
  OBJTYPE_PART = 22,
  OBJTYPE_PIN = 23,
  OBJTYPE_PORT = 24,
  OBJTYPE_POLYGON = 25,
  OBJTYPE_POLYGON_EDGE = 26,
  OBJTYPE_PROBE = 27,
  OBJTYPE_RECTANGLE = 28,
  OBJTYPE_SCHEMATIC = 29,
  OBJTYPE_SHEET = 30,
  OBJTYPE_SIGNAL = 31,
  OBJTYPE_SMD = 32,
  OBJTYPE_TEXT = 33,
  OBJTYPE_VIA = 34,
  OBJTYPE_WIRE = 35,
  OBJTYPE_NONE = 36
};

// ---- Records passed through the interface ----

// A change notification passed up the parent chain with oAny::Notify: a
// kind, four objects and three texts. Kind 38 suspends the annotation of a
// paired schematic and board, kind 35 resumes it, kind 1 announces a changed
// drawing.
struct tNotification
{
  enum eKind : int
  {
    DRAWING_CHANGED = 1,
    RESUME_ANNOTATION = 35,
    SUSPEND_ANNOTATION = 38
  };

  explicit tNotification(int kind_, oAny* o1 = nullptr, oAny* o2 = nullptr, oAny* o3 = nullptr,
                         oAny* o4 = nullptr)
      : kind(kind_), objects{o1, o2, o3, o4}
  {
  }

  int kind;
  oAny* objects[4];
  QString texts[3];
};

// The filter context of a filtered copy (oAny::CopyChildrenFiltered): three
// options that the copying caller sets, and whether an object was left out.
struct tCopyFilter
{
  bool option1 = false;
  bool option2 = false;
  bool option3 = false;
  bool objectsLeftOut = false;  // set by oAny::PassesCopyFilter when it refuses
  // The pasted design comes with its partner drawing: pasted names stay as
  // they are and same-named signals are joined.
  bool keepNames = false;
  void* context = nullptr;      // caller's data for the kinds' filters
};

// The area of an area selection (oAny::MarkInArea): a rectangle of
// coordinate ranges (edges included) and an optional polygon; a point lies
// in the area when it lies in the rectangle and, when the polygon has
// points, in the polygon (its outline counts as inside).
struct tMarkArea
{
  tRect rect;
  QVector<tPoint> polygon;

  tMarkArea() = default;
  explicit tMarkArea(const tRect& r, const QVector<tPoint>& p = QVector<tPoint>()) : rect(r), polygon(p) {}
  // The whole coordinate range.
  static tMarkArea Whole();
  bool Contains(int32_t x, int32_t y) const;
};

// Flags of oAny::MarkInArea.
enum eMarkAreaFlags : uint32_t
{
  MARK_AREA_KEEP_MARKS = 0x1  // keep the selection marks the object already has
};

// A table of 256 per-layer display flags (bit values 0x0F: the layer may be
// picked); null where no table applies.
using tLayerDisplayTable = const unsigned char*;

// Callback of oAny::ForEachObject: answers whether it acted on the object.
using tObjectCallback = bool (*)(void* argument, oAny* object);

// The persistent groups an object belongs to.
using tGroupRefSet = QSet<oBaseGroup*>;
using tObjectSet = QSet<oAny*>;

// ---- iSelectable ----

class iSelectable
{
public:
  virtual ~iSelectable() = default;
  // Whether the object may be selected under the layer display table.
  virtual bool IsSelectable(tLayerDisplayTable layerTable) const = 0;
};

// ---- oAny ----

class oAny : public iSelectable
{
public:
  explicit oAny(oAny* parent = nullptr);
  oAny(const oAny& other);
  oAny& operator=(const oAny& other);
  ~oAny() override;

  // ---- virtual interface ----

  bool IsSelectable(tLayerDisplayTable layerTable) const override;
  virtual bool Notify(tNotification& notification);
  virtual int GetOriginLayer() const;
  virtual int GetSideLayer() const;

  // The kind casts: null in the root, the object itself in its class.
#define TALVO_DECLARE_KIND_CAST(Kind)                    \
  virtual const o##Kind* As##Kind() const { return nullptr; } \
  virtual o##Kind* As##Kind() { return nullptr; }
  TALVO_OBJECT_KINDS(TALVO_DECLARE_KIND_CAST)
#undef TALVO_DECLARE_KIND_CAST

  // Persistent-group references.
  virtual bool InsertToGroupsList(oBaseGroup* group);
  virtual bool TakeFromGroupsList(oBaseGroup* group);
  virtual void ClearGroupRefs();
  virtual bool AddGroupRefUndoable(oBaseGroup* group);
  virtual bool RemoveGroupRefUndoable(oBaseGroup* group);
  virtual void ClearGroupRefsUndoable();
  virtual void ForEachGroupRef();
  virtual bool CanJoinGroup() const;
  virtual bool HasGroupRef(const oBaseGroup* group) const;
  virtual bool CanJoinGroupFlagged() const;
  virtual const tGroupRefSet& GetGroupRefs() const;

  virtual QString GetDescription() const;
  virtual QString GetName() const;
  virtual tRotation GetRotation() const;
  virtual oSignal* GetSignal() const;
  virtual QString GetDisplayText() const;
  virtual void SetName(const QString& name);
  virtual void SetParent(oAny* parent);
  virtual void InsertObject(oAny* child, oAny* before = nullptr);
  virtual bool HasConnectionAt(int32_t x, int32_t y, int layer, int flag) const;
  virtual bool ForEachObject(void* argument, tObjectCallback callback);
  virtual bool CanChangeProperty(int propertyId) const;
  virtual cBitSet GetLayerChoices() const;

  // Property setters 1 to 30: answer whether they changed something.
  virtual bool ChangeAddLevel(int value);
  virtual bool ChangeAlign(int value);
  virtual bool ChangeBorder(int value);
  virtual bool ChangeCap(int value);
  virtual bool ChangeColumns(int value);
  virtual bool ChangeCream(uint8_t value);
  virtual bool ChangeDescription(const QString& value);
  virtual bool ChangeDiameter(int value);
  virtual bool ChangeDirection(int value);
  virtual bool ChangeDisplay(int value);
  virtual bool ChangeDrill(int value);
  virtual bool ChangeDtype(int value);
  virtual bool ChangeDline(int x1, int y1, int x2, int y2, int mask);
  virtual bool ChangeDunit(uint8_t unit, uint8_t showUnit, int precision, int flags);
  virtual bool ChangeFirst(uint8_t value);
  virtual bool ChangeFont(int value);
  virtual bool ChangeFunction(int value);
  virtual bool ChangeGroupLayer(int value);
  virtual bool ChangeGroupRefs(const QStringList& groupNames);
  virtual bool ChangeTitleFont(int value);
  virtual bool ChangeTitleSize(int value);
  virtual bool ChangeSelectable(uint8_t value);
  virtual bool ChangeIsolate(int value);
  virtual bool ChangeLayer(uint8_t value);
  virtual bool ChangeLength(int value);
  virtual bool ChangeLineDistance(uint8_t value);
  virtual bool ChangeName(const QString& value);
  virtual bool ChangeClass(uint8_t value);
  virtual bool ChangeOrphans(uint8_t value);
  virtual bool ChangePopulate(uint8_t value);

  // Applies the ids marked in the record's Changed set through the setters
  // and clears each id once applied; the root changes nothing (true).
  virtual bool SetProperties(tObjectProperties& properties);

  // Property setters 31 to 50.
  virtual bool ChangePour(int value);
  virtual bool ChangeRank(int value);
  virtual bool ChangeRatio(uint8_t value);
  virtual bool ChangeRoundness(uint8_t value);
  virtual bool ChangeRows(int value);
  virtual bool ChangeShape(int value);
  virtual bool ChangeShowAnnotations(uint8_t value);
  virtual bool ChangeSize(int value);
  virtual bool ChangeSmd(int dx, int dy);
  virtual bool ChangeSpacing(int value);
  virtual bool ChangeStop(uint8_t value);
  virtual bool ChangeStyle(int value);
  virtual bool ChangeSwapLevel(int value);
  virtual bool ChangeText(const QString& value);
  virtual bool ChangeThermals(uint8_t value);
  virtual bool ChangeValue(const QString& value);
  virtual bool ChangeVia(uint8_t value);
  virtual bool ChangeVisible(int value);
  virtual bool ChangeWidth(int value);
  virtual bool ChangeXref(uint8_t value);

  virtual bool CanChangeObject(oAny* object, const QString& newName);
  virtual oAny* DuplicateInto() const;
  virtual void ClearFlags(uint32_t mask);
  virtual bool CheckWithParent() const;
  virtual bool CheckChild(const oAny* object) const;
  virtual oAny* CopyTransformed(const tTransform& transform);
  virtual bool Decompose(cDecomposer& decomposer, const tTransform& transform);
  virtual void RemoveChild(oAny* child, bool keepEmpty);
  virtual void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform);
  virtual oAny* Duplicate() const = 0;
  virtual bool ConnectInParent(int value1, int value2);
  virtual void MarkConnected(oAny* child, bool flag, int value);
  virtual bool Empty(int value = 0) const;
  virtual bool IsEqual(const oAny& other) const;
  virtual void RefreshView(const tTransform& transform, iDrawingOwner* window);
  virtual void Exchange(oAny& other) = 0;
  virtual QString GetFileSuffix() const;
  virtual void RebuildNameTable(oAny* object);
  virtual cObjListBase* FindList(const oAny* child);
  virtual QString AdjustText(oAny* object, const QString& text);
  virtual oAny* FindOwnerWithProperty(int propertyId, bool strict);
  virtual tRect GetBoundingRect() const;
  virtual tRect GetTransformedBoundingRect() const;
  virtual bool PolygonCutTest(int32_t x, int32_t y, int value1, cPickList* pickList, int value2, bool flag);
  virtual QString GetInfoText();
  virtual QVector<cObjListBase*> GetChildLists();
  virtual QString GetAttributeValue(const QString& name, const QString& value, int flag) const;
  virtual oProject* GetProject() const;
  virtual oSchematicBase* GetSchematicBase() const;
  // Fills the record with the object's properties and marks their ids in
  // Present (and in Changeable where the object lets them change). With
  // `multiple` several objects are shown together and the texts that only a
  // single object shows are left out. The root fills nothing.
  virtual void GetProperties(tObjectProperties& properties, bool multiple = false) const;
  virtual oSheet* GetSheet() const;
  virtual oBoard* GetOwningBoard() const;
  virtual bool Supersedes(const oAny* other) const;
  virtual void PrepareOutput();
  virtual void NotifyChanged(const oAny* source);
  virtual uint32_t MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags);
  virtual void AddChild(oAny* child, oAny* before = nullptr);
  virtual bool RouteQuery(oAny* object, int value);
  virtual bool IsLocked() const;
  virtual int GetLayer() const;
  virtual QString GetLayerName(int layer) const;
  virtual bool ChangeLocked(bool locked);
  virtual bool Uses(const oAny* object, bool flag) const;
  virtual void MovePoint(int value1, int value2, int value3);
  // Moves and rotates the object about (x, y) through a selection group
  // (a temporary one of the object alone when none is given); see
  // MoveAnyObject in picklist.h.
  bool Move(tRotation& rotation, int32_t x, int32_t y, int32_t dx, int32_t dy, bool reconnect,
            oAny* group = nullptr);
  // Runs a change of this object through its drawing's undoable change (one
  // recorded change), or at once outside a drawing.
  void ChangeWithUndo(const std::function<void()>& action);
  virtual void Transform(const tTransform& transform, bool flag);
  virtual QString GetClassName() const = 0;
  virtual void BeforeInsertChild(oAny* child);
  virtual void AfterInsertChild(oAny* child);
  virtual void BeforeRemoveChild(oAny* child);
  virtual void AfterRemoveChild(oAny* child);
  // A child is about to be changed in place (oDrawing::ApplyChange): the
  // parent takes what it derives from the child's geometry out and answers
  // whether ChildChangeEnds must enter it again. Nothing by default.
  virtual bool ChildChangeBegins(oAny* child);
  virtual void ChildChangeEnds(oAny* child);
  virtual bool AfterInserted();
  virtual void Optimize(const cBitSet& layers);
  virtual void GetReferencePoint(int32_t& x, int32_t& y) const;
  virtual void CopyChildrenFiltered(tCopyFilter& filter, oAny* source, const tTransform& transform);
  virtual bool PassesCopyFilter(tCopyFilter& filter) const;
  virtual void ChildGeometryChanged(int value1, int value2, int value3);
  virtual void AfterChange();
  virtual void AfterPaste();
  virtual const cBitSet& GetPropertyIds() const;
  virtual const cBitSet& GetSecondaryPropertyIds() const;
  virtual oAny* GetPartnerObject(oAny* object, int value);
  virtual oAny* GetPartner(oAny* object, int value1, int value2);
  virtual void RefreshArea(const tTransform& transform, iDrawingOwner* window = nullptr);
  virtual bool MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked);
  virtual bool DeleteObject(oAny* child, int value = 0);
  virtual void Pick(int32_t x, int32_t y, cPickList& pickList);
  virtual uint32_t GetPickCategory() const;
  virtual void SetFlags(uint32_t mask);
  virtual bool AddOutline(cContourCollector& collector, int32_t clearance, int value, int layer);
  virtual void DrawWithParameters(AnyPlotDevice* device, const tTransform& transform);
  virtual bool RepositionAttributes();
  virtual oAny* Take(oAny* child);
  virtual int PolygonCutoutOutline(int value1, int value2, int value3, int value4);
  virtual bool TransformPoints(const tTransform& transform);
  virtual void ChildRemoved(oAny* child, int value1, int value2);
  virtual void SelectionChanged(bool selected);
  virtual bool IsOnLayer(int layer) const;
  virtual void WriteXml(cXmlWriter& writer) const = 0;

  // ---- non-virtual operations ----

  oAny* GetParent() const { return m_parent; }
  uint32_t GetFlags() const { return m_flags; }
  bool HasFlags(uint32_t mask) const { return (m_flags & mask) != 0; }
  uint32_t GetSpareWord() const { return m_spare; }
  void SetSpareWord(uint32_t value) { m_spare = value; }
  uint32_t GetSerialNumber() const { return m_serial; }
  bool IsLocated() const { return m_located; }
  void SetLocated(bool located) { m_located = located; }

  // The reference sets (kept on both sides by the reference operations).
  const tObjectSet& GetReferencingObjects() const { return m_referencing; }
  const tObjectSet& GetReferencedObjects() const { return m_referenced; }
  tObjectSet& ReferencingObjects() { return m_referencing; }
  tObjectSet& ReferencedObjects() { return m_referenced; }

  // The object's stored rectangle: empty at construction and in every copy;
  // its use lies with the object classes.
  const tRect& GetStoredRect() const { return m_rect; }
  void SetStoredRect(const tRect& rect) { m_rect = rect; }

  // The drawing that holds the object (the object itself when it is one);
  // null outside a drawing.
  oDrawing* GetDrawing() const;
  iDrawingOwner* GetOwnerDocument() const;
  cUndoHandler* GetUndoHandler() const;
  cEditParameters* GetEditParameters() const;
  bool IsEdited() const;
  bool IsInUse() const;
  void ClearFlagsRecursive(uint32_t mask);
  void ChangeFlagsRecursive(uint32_t mask, bool set);
  void LeaveAllGroups();
  void LeaveAllGroupsUndoable();

  // The object type code (see eObjectType).
  int GetObjectType() const;

  // The next serial number that a new object takes.
  static uint32_t PeekNextSerialNumber();

protected:
  // For Exchange of the classes: swaps the root's recorded contents (the
  // reference sets and the group-reference set) with the other object, so
  // that undoing a change of group membership restores it. Parent, flags,
  // serial number, rectangle and located flag stay with each object.
  void ExchangeRootData(oAny& other);

  // Reports a call of an operation that the class must never receive
  // ("invalid call to %s (%s)") on the standard error stream and aborts.
  [[noreturn]] static void InvalidCall(const char* operation, const char* sourceFile);

private:
  // The first ancestor that answers the sheet cast, stopping at the drawing.
  const oAny* SheetObject() const;

  oAny* m_parent;
  uint32_t m_flags;
  uint32_t m_spare;
  tObjectSet m_referencing;
  tObjectSet m_referenced;
  tGroupRefSet m_groupRefs;
  uint32_t m_serial;
  tRect m_rect;
  bool m_located;
};

// Two object lists are equal when they hold the same number of live objects,
// pairwise equal by oAny::IsEqual in order (cObjListBase::operator==).

// ---- Helpers the object classes share ----

// Whether drawing shows the layer: all three display bits (0x07) of its
// attributes are set. Without parameters every layer is shown.
bool IsLayerShown(const cEditParameters* parameters, int layer);
// Drops the object (undoable) from every persistent group of its group
// references whose name the list lacks; answers whether it left any.
bool LeaveGroupsNotNamed(oAny* object, const QStringList& groupNames);
