// Net and bus segments: one connected piece of a net or a bus on a sheet.
//
// A segment owns the drawn objects of its piece (wires, junctions, labels,
// probes and, in net segments, the pin and port references that connect
// gate pins and module-instance ports). It has no name, layer or properties
// of its own: it lends its owner's (the net or bus it belongs to). Its own
// work is the clean-up after deletions (references that lose their last
// wire, junctions that no longer join three connections, wire pieces that
// can be joined again, segments that fall apart) and the automatic placing
// of junction dots.
//
// A segment that falls apart after a wire was deleted is split by its sheet.
#pragma once

#include "o_multip.h"

#include <QString>
#include <QVector>

#include <cstdint>

class cXmlReader;

// The point table of the connectivity code.
class iPointTable
{
public:
  virtual ~iPointTable() = default;
  // Enters a connection point with the object that gives it.
  virtual void AddPoint(int32_t x, int32_t y, int layer, oAny* object) = 0;
  // Marks the entries at the point whose layer is in the set.
  virtual void MarkPoint(int32_t x, int32_t y, const cBitSet& layers) = 0;
};

// Modes of oSegment::UpdateJunction.
enum eJunctionMode : int
{
  JUNCTION_REMOVE_ONLY = 0,  // only remove superfluous junctions
  JUNCTION_ADD_ONLY = 1,     // keep every junction, add a needed one
  JUNCTION_UPDATE = 2,       // remove superfluous and add needed junctions
  JUNCTION_PASTE = 3         // after pasting: also at points with fewer than two connections
};

// The margin around the first pin point of a segment without wires.
constexpr int32_t SEGMENT_PIN_MARGIN = 316992;

class oSegment : public oBounded
{
public:
  TALVO_KIND_CAST(Segment)

  explicit oSegment(oAny* owner = nullptr);
  oSegment(const oSegment& other) = default;
  oSegment& operator=(const oSegment& other) = delete;
  ~oSegment() override;

  // ---- the owner ----

  oNet* GetNet() const;
  oBus* GetBus() const;

  // ---- lookups ----

  oPinRef* FindPinRef(const oAny* instance, const oPin* pin) const;
  oPortRef* FindPortRef(const oAny* moduleInstance, const oAny* port) const;
  oPinRef* FindPinRefAt(int32_t x, int32_t y) const;
  oPortRef* FindPortRefAt(int32_t x, int32_t y) const;
  int CountPinRefsAt(int32_t x, int32_t y) const;
  // The first wire on which the point lies, or junction exactly at it.
  oAny* FindWireOrJunctionAt(int32_t x, int32_t y) const;
  oAny* FindLabel() const;
  bool HasLabel() const { return FindLabel() != nullptr; }
  oProbe* FindProbe() const;
  bool HasProbe() const { return FindProbe() != nullptr; }
  void CollectProbes(QVector<oProbe*>& probes) const;
  // Whether a pin reference refers to a supply pin.
  bool HasSupplyPin() const;
  oAny* FindResultLabel() const;
  void RemoveResultLabels();
  // The segment's point nearest to q (q itself when it offers none).
  tPoint FindNearestPoint(tPoint q) const;

  // ---- connectivity ----

  void AddConnectionPoints(iPointTable& table);
  void MarkConnectionPoints(iPointTable& table, const cBitSet& layers);

  // The junction rule at (x, y) (see eJunctionMode): answers the number of
  // connections found there (at most 3), plus 1 when a junction stayed or
  // was made.
  int UpdateJunction(int32_t x, int32_t y, int mode, bool keepSegment);

  // ---- oAny ----

  QString GetName() const override;
  bool HasConnectionAt(int32_t x, int32_t y, int layer, int skip) const override;
  bool CanChangeProperty(int propertyId) const override;
  bool ChangeName(const QString& value) override;
  bool SetProperties(tObjectProperties& properties) override;
  oAny* Duplicate() const override;
  // Flag 0: empty when the segment holds only labels and at most one pin or
  // port reference; any other flag: empty only without children.
  bool Empty(int flag = 0) const override;
  [[noreturn]] void Exchange(oAny& other) override;
  tRect GetBoundingRect() const override;
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;
  bool Uses(const oAny* object, bool flag) const override;
  QString GetClassName() const override;
  void AfterInsertChild(oAny* child) override;
  void BeforeRemoveChild(oAny* child) override;
  bool MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked) override;
  // A non-zero value deletes the whole segment.
  bool DeleteObject(oAny* child, int whole = 0) override;
  void DrawWithParameters(AnyPlotDevice* device, const tTransform& transform) override;
  void AddOptimizePoints(cOptimizePointIndex& pointIndex, const cBitSet& layers) override;
  void WriteXml(cXmlWriter& writer) const override;

private:
  // The segment's layer for port references and its connection points.
  int ConnectionLayer() const;
  // Removes the pin and port references at the point that no other child
  // uses; sets supply when a removed pin reference was a supply pin of the
  // net's own name.
  void RemoveUnusedReferencesAt(int32_t x, int32_t y, bool& supply);
};

// Reads one <segment> element into a new segment of the owner (a net or a
// bus) and hands it to the owner.
void XmlReadSegment(cXmlReader& reader, oAny* owner);
// Reads the children of a <net> or <bus> element: each <segment> into a new
// segment of the owner, any other element is skipped with a warning.
void XmlReadSegments(cXmlReader& reader, oAny* owner);

// The segments of a net or bus (every segment child of its child lists, in
// list order); none for null.
QVector<oSegment*> SegmentsOf(const oAny* owner);
// The segment that holds the object (its owner); null when the owner is no
// segment.
oSegment* GetHoldingSegment(const oAny* object);
// The walks of a net or a bus through its segments: the decomposer visits
// the owner and, when it enters it, each child; drawing draws each child.
bool DecomposeSegmentOwner(oStructured* owner, cDecomposer& decomposer, const tTransform& transform);
void DrawSegmentOwner(oStructured* owner, AnyPlotDevice* device, const tTransform& transform);
// Whether one of the segments among the children has a label.
bool AnySegmentHasLabel(const cObjList<oAny*>& children);

// The first owner of the object (not the object itself) that the cast gives
// as a T, e.g. FindOwnerAs<oNet>(object, &oAny::AsNet); null when none is.
template <class T>
T* FindOwnerAs(const oAny* object, T* (oAny::*as)())
{
  for (oAny* owner = object ? object->GetParent() : nullptr; owner; owner = owner->GetParent())
    if (T* found = (owner->*as)())
      return found;
  return nullptr;
}
