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

#include "dfvias.h"
#include "o_multip.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class cXmlReader;
class oWire;

int32_t ManhattanDistance(tPoint p, tPoint q);
// The integer part of the Euclidean distance.
int32_t PointDistance(tPoint p, tPoint q);

// ---- Connectivity graph ----

// A connection point: position and layer.
struct tVertexKey
{
  int32_t x = 0;
  int32_t y = 0;
  uint8_t layer = 0;

  bool operator==(const tVertexKey& other) const { return x == other.x && y == other.y && layer == other.layer; }
  bool operator!=(const tVertexKey& other) const { return !(*this == other); }
  bool operator<(const tVertexKey& other) const
  {
    if (x != other.x)
      return x < other.x;
    if (y != other.y)
      return y < other.y;
    return layer < other.layer;
  }
};

// The graph of one signal's objects: vertices are connection points, each
// with a weight, the objects that meet there and its edges; an edge joins two
// vertices, has a weight and the object that gives it (null for the joins of
// connection points at one position).
class cConnectivityGraph
{
public:
  struct tVertex;
  struct tEdge
  {
    tVertex* a = nullptr;
    tVertex* b = nullptr;
    uint32_t weight = 0;
    oAny* object = nullptr;
    tVertex* Other(const tVertex* v) const { return v == a ? b : a; }
  };
  struct tVertex
  {
    tVertexKey key;
    uint32_t weight = 0;
    QVector<tEdge*> edges;
    QVector<oAny*> objects;
  };

  // How an object enters a graph (EnterObject): wires: both ends on the
  // wire's layer joined by an edge of the wire's length; vias: the position
  // on each layer of the span, joined in turn; contact references: the
  // contact's position on its layer; vertices at one position whose layers
  // meet are joined by edges of weight 0.

  cConnectivityGraph() = default;
  cConnectivityGraph(const cConnectivityGraph&) = delete;
  cConnectivityGraph& operator=(const cConnectivityGraph&) = delete;
  ~cConnectivityGraph();

  // ---- building ----
  void EnterObject(oAny* object);
  // Takes the object's attachments and edges out; vertices left with
  // neither objects nor object edges go too.
  void RemoveObject(oAny* object);
  // The vertex of the key, made when absent (joined to the vertices at the
  // same position whose layers meet).
  tVertex* AddVertex(const tVertexKey& key);
  tEdge* AddEdge(const tVertexKey& a, const tVertexKey& b, uint32_t weight, oAny* object);
  void AttachObject(const tVertexKey& key, oAny* object);

  // ---- queries ----
  tVertex* FindVertex(const tVertexKey& key) const;
  // All vertex keys in ascending order.
  QVector<tVertexKey> GetVertexKeys() const;
  QVector<oAny*> ObjectsAt(int32_t x, int32_t y, int layer) const;
  // The keys of the vertices the object is attached to, in the order it
  // entered them.
  QVector<tVertexKey> ConnectionKeys(const oAny* object) const;
  bool IsEmpty() const { return m_vertices.empty(); }
  int VertexCount() const { return int(m_vertices.size()); }
  int EdgeCount() const { return m_edges.size(); }
  void Clear();

  // ---- search ----
  // The cheapest path from the start to the first vertex that satisfies the
  // target test, start first; empty when the start is no vertex or no target
  // is reachable.
  void FindShortestPath(QVector<tVertexKey>& result, const tVertexKey& start,
                        const std::function<bool(const tVertexKey&)>& isTarget,
                        const std::function<uint32_t(const tVertexKey&)>& heuristic) const;
  void FindShortestPath(QVector<tVertexKey>& result, const tVertexKey& start,
                        const std::function<bool(const tVertexKey&)>& isTarget) const;

  // ---- connected objects ----
  // Copper is what wires (not airwires) and vias join; a vertex where a
  // contact reference is attached is a contact: it is reached but the
  // search does not pass through it.
  //
  // Appends the copper connected to the object, each once: the object
  // itself (a wire that is no airwire, a via or a polygon), then the wires
  // and vias reached from its connection points up to the contacts. An
  // airwire starts the search at the copper its two ends stand on. With
  // sameLayer no via is followed or collected: only the wires reached
  // without changing layer (a via given as the object is collected and the
  // search starts on each layer of its span).
  void CollectConnectedCopper(oAny* object, QVector<oAny*>& out, bool sameLayer) const;
  // Appends the objects that touch the object (a contact through its
  // contact reference) at any of its connection points, each once: the
  // objects attached there and the wires, airwires and vias whose edges
  // meet there, at every connection point of the same position whose layer
  // meets. The object and its own contact reference are left out.
  void CollectConnected(const oAny* object, QVector<oAny*>& out, int flag = 0) const;
  // Appends the copper objects lying on the paths between a connection
  // point of contact a and one of contact b, each once: the copper that
  // both reach without passing through another contact, less the branches
  // that lead to neither of them.
  void ObjectsBetween(const oAny* a, const oAny* b, QVector<oAny*>& out, int flag = 0) const;

private:
  void EnterBuiltIn(oAny* object);
  void DeleteEdge(tEdge* edge);

  std::map<tVertexKey, tVertex*> m_vertices;
  QVector<tEdge*> m_edges;
  QHash<const oAny*, QVector<tVertexKey>> m_objectKeys;
};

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
  // references (reference point and layer) and custom-shape wire ends.
  void AddConnectionPoints(
      const std::function<void(int32_t x, int32_t y, int layer, oAny* object, int value)>& insert,
      const cBitSet& layers) const;
  void SnapToPoint(int layer, int32_t x, int32_t y);
  // The length of the routed run the wire lies in (branches add up); 0 and
  // an error for anything else.
  double MeasureSegment(oAny* object);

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
