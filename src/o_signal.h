// Board signals: the board-side counterpart of a net.
//
// A signal (oSignal) is a named child of the board that owns the copper and
// the pending connections of one electrical net: routed wires and airwires
// (wires on layer 19), vias, copper polygons and contact references naming
// the element pads and SMDs that the net connects. Each signal keeps a
// connectivity graph (cConnectivityGraph) of its objects, used by the
// connection queries below, the airwire calculation and the routing code.
//
// The <signal> element: "name" (required), "class" (0..15, left out when 0)
// and "airwireshidden" (left out when "no"), then the children's own
// elements in child-list order.
#pragma once

#include "connectivitygraph.h"
#include "dfvias.h"
#include "o_multip.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class cRatsnestCalculator;
class cXmlReader;
class oVia;
class oWire;
struct tOverlapGroup;

int32_t ManhattanDistance(tPoint p, tPoint q);
// The integer part of the Euclidean distance.
int32_t PointDistance(tPoint p, tPoint q);

// ---- oSignal ----

class oSignal : public oBounded
{
public:
  TALVO_KIND_CAST(Signal)

  // Answers of DeleteObject.
  enum eDeleteAnswer : int
  {
    DELETE_CANCELLED = -2,
    DELETE_REFUSED = -1,
    DELETE_NOTHING = 0,
    DELETE_DONE = 1
  };

  explicit oSignal(oAny* parent = nullptr);
  // Shares the source's children and graph (Duplicate and Exchange).
  oSignal(const oSignal& other);
  oSignal& operator=(const oSignal&) = delete;
  ~oSignal() override;

  // ---- own data ----
  QString GetName() const override { return m_name; }
  void SetName(const QString& name) override { m_name = name; }
  int GetNetClass() const { return m_netClass; }
  void SetNetClass(int netClass) { m_netClass = uint8_t(netClass); }
  bool AirwiresHidden() const { return m_airwiresHidden; }
  void SetAirwiresHiddenDirect(bool hidden) { m_airwiresHidden = hidden; }
  // Undoable; nothing when unchanged.
  bool SetAirwiresHidden(bool hidden);
  bool ChangeNetClass(int netClass);
  // Calculates the signal's polygons (not the "cutout" ones): every one when
  // the mask is 0, else when the signal's flags share a bit with the mask, or
  // when `includeFilled` is set and the polygon has a fill. Each loses its
  // fill and, with `recalculate`, is calculated again; `refresh` repaints
  // the polygons. A calculation that fails shows "Error while processing
  // polygons!" and answers false at once.
  bool CalculatePolygons(bool recalculate, uint32_t flagMask, bool includeFilled, const tTransform& transform,
                         bool refresh);
  cConnectivityGraph& Graph() const { return *m_graph; }
  std::shared_ptr<cConnectivityGraph> GraphShare() const { return m_graph; }

  // ---- oAny ----
  bool HasConnectionAt(int32_t x, int32_t y, int layer, int skip) const override;
  bool CanChangeProperty(int propertyId) const override;
  bool ChangeName(const QString& value) override;
  bool ChangeClass(uint8_t value) override;
  bool SetProperties(tObjectProperties& properties) override;
  oAny* CopyTransformed(const tTransform& transform) override;
  // A copy with copies of the children and a graph of its own.
  oAny* DuplicateInto() const override;
  oAny* Duplicate() const override;
  // Only when the visitor accepts the signal are its children decomposed.
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  void DrawWithParameters(AnyPlotDevice* device, const tTransform& transform) override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  QString GetInfoText() override;
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;
  void AddChild(oAny* child, oAny* before = nullptr) override;
  oAny* Take(oAny* child) override;
  // The child's connections leave the graph for a change in place; an
  // airwire is entered again even when it had none.
  bool ChildChangeBegins(oAny* child) override;
  void ChildChangeEnds(oAny* child) override;
  QString GetClassName() const override { return QStringLiteral("Signal"); }
  const cBitSet& GetPropertyIds() const override;
  const cBitSet& GetSecondaryPropertyIds() const override;
  bool MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked) override;
  // value 0: the object was picked at a point; otherwise it is deleted as a
  // member of a group. True when it was deleted or ripped up.
  bool DeleteObject(oAny* child, int value = 0) override;
  bool MergeFrom(oStructured* other) override;
  // Wires are not joined at vias, contacts and the ends of custom-shape
  // wires.
  void AddOptimizePoints(cOptimizePointIndex& pointIndex, const cBitSet& layers) override;
  void WriteXml(cXmlWriter& writer) const override;

  // ---- signal operations ----
  // The connection test: a contact at the point (unless skip), else a locked
  // object of the graph at the point on the layer (on any copper layer 1 to
  // 16 for layer 19).
  bool HasConnectionPointAt(int32_t x, int32_t y, int layer, bool skip) const;
  void RebuildGraph();
  void AttachContacts();
  void DetachContacts();
  int CountAirwires() const;
  double RoutedLength() const;
  double AirwireLength() const;
  // 1-based position among the board's signals; 0 without board.
  int GetIndex() const;
  bool HasAirwires() const;
  bool HasContactRefs() const;
  // The _P / _N partner of the same net class, or null.
  oSignal* GetDiffPairPartner() const;
  bool RemoveAirwires();
  // ---- airwires ----
  // Makes the airwires of the signal (its old ones must have been removed):
  // the shortest connections between its connected groups over the copper
  // layers and layer 19, each an undoable insertion. Answers their number.
  int CalculateAirwires();
  // Fills the calculator with the points of the signal's connected groups on
  // the layers; true when there are two or more groups and every point was
  // taken.
  bool BuildRatsnestGraph(cRatsnestCalculator& calculator, const cBitSet& layers);
  // Per group (numbered from 1 in list order): the open ends of wires, vias
  // and contacts (and the reference point once per end of each custom-shape
  // wire). False when the calculator refused a point.
  bool AddRatsnestVertices(cRatsnestCalculator& calculator, const tOverlapGroup* groups);
  // DELETE_DONE / DELETE_NOTHING (the default deletion's answer), or
  // DELETE_REFUSED / DELETE_CANCELLED after a message.
  int DeleteObject(oAny* object, bool hasPickPoint, bool force);

  // ---- connection queries ----
  // The contact (pad or SMD) of a contact reference, or null.
  static oContact* ContactOf(const oAny* reference);
  oContact* FindContactAt(int32_t x, int32_t y, const cBitSet& layers) const;
  oAny* FindObjectAt(int32_t x, int32_t y, const cBitSet& layers) const;
  cBitSet GetLayersAt(int32_t x, int32_t y) const;
  // The reference naming the contact (of the element, when one is given).
  oAny* FindContactRef(const oAny* element, const oAny* contact) const;
  void CollectAirwiresAt(int32_t x, int32_t y, QVector<oWire*>& out) const;
  bool HasAirwireAt(int32_t x, int32_t y) const;
  oWire* FindNearestAirwire(int32_t x, int32_t y) const;
  oWire* FindAttachedAirwire(oAny* object) const;
  bool KeepsAirwire(const oWire* wire) const;
  // Via positions with their span layers in `layers`; contact positions
  // (pads as layer 17 with every layer, SMDs with their layer when in
  // `layers`); the ends of custom-shape wires.
  void MarkConnectionPoints(const std::function<void(int32_t x, int32_t y, const cBitSet& layers)>& mark,
                            const cBitSet& layers) const;
  // Wire ends (layer, wire, 1), via positions (18, via, span), contact
  // references (reference point and layer, and again at the reference point
  // with the layer of each end of each custom-shape wire).
  void AddConnectionPoints(
      const std::function<void(int32_t x, int32_t y, int layer, oAny* object, int value)>& insert,
      const cBitSet& layers) const;
  void SnapToPoint(int layer, int32_t x, int32_t y);
  // The length of the routed run the wire lies in (branches add up); 0 and
  // an error for anything else.
  double MeasureSegment(oAny* object);

  // ---- vias at layer changes (viaplacement.cpp) ----
  // Whether PlaceVia should run for copper arriving at the point on the
  // layer: the span of the vias to replace or remove (old span), of the via
  // to place (new span) and whether it sits in an SMD. Without `full` a quick
  // check that answers true once the layer is found connected there. With
  // `report` a missing span is shown as an error.
  bool ViaSpanAt(int32_t x, int32_t y, int layer, uint8_t& oldSpan, uint8_t& newSpan, bool& inSmd, bool report,
                 bool full);
  // Removes the signal's vias at the point that share a layer with the old
  // span, then places a via of the new span there and splits the wires that
  // pass through the point; the new via, or null.
  oVia* PlaceVia(int32_t x, int32_t y, uint8_t oldSpan, uint8_t newSpan, bool inSmd, int32_t drill);
  // A wire of the signal changed: vias at its ends where its layer needs
  // them, superfluous ones removed; then the signal is optimized.
  void ChildChanged(oAny* child);

private:
  double RoutedLengthFrom(int32_t x, int32_t y, const cBitSet& layers);
  void SnapWires(uint8_t span, int32_t x, int32_t y);
  oAny* Board() const;
  // The partner schematic of the signal's board; null when unpaired.
  oSchematic* PartnerSchematic() const;
  int CountPieces(const oAny* leftOut);

  QString m_name;
  uint8_t m_netClass = 0;
  bool m_airwiresHidden = false;
  std::shared_ptr<cConnectivityGraph> m_graph;
};

// The first owner of the object that is a signal, or null.
oSignal* FindOwnerSignal(const oAny* object);

// Reads one <signal> element into the board.
void ReadSignalXml(cXmlReader& reader, oAny* board);
// The name the design-object readers know it by.
inline void XmlReadSignal(cXmlReader& reader, oAny* board) { ReadSignalXml(reader, board); }
