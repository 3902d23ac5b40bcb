// The connectivity graph of a board signal.
//
// Every signal owns one cConnectivityGraph (through a shared pointer) and
// keeps it current as copper objects are added and removed. The graph records
// which routed copper of the signal touches which: its vertices are points
// (x, y, copper layer), its edges are wires and the zero-length links between
// the layers of one via or pad. Airwires (layer 19) never enter it. Queries
// answer what an object touches, which contacts a piece of routing reaches,
// which wires and vias lie between two contacts and which contacts an
// airwire's two ends stand on, all without geometry tests.
//
// How objects enter (AddObject):
// - a wire that is not an airwire: its two ends on its layer, joined by one
//   edge weighted with the wire's length; further wires between the same two
//   points join that edge's wire list;
// - a via: its position on every layer of its span, each layer linked to the
//   previous one by a weight-0 edge; the via is registered at every point;
// - a pad: its position on every copper layer it exists on, linked the same
//   way; an SMD: its position on its layer; both registered at their points;
// - a contact reference: as the contact it refers to.
#pragma once

#include <QVector>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class oAny;
class oContact;
class oWire;

// A vertex key: a point on a copper layer.
struct tVertexPosition
{
  int32_t x = 0;
  int32_t y = 0;
  uint8_t layer = 0;

  bool operator==(const tVertexPosition& other) const
  {
    return x == other.x && y == other.y && layer == other.layer;
  }
  bool operator!=(const tVertexPosition& other) const { return !(*this == other); }
  bool operator<(const tVertexPosition& other) const
  {
    if (x != other.x)
      return x < other.x;
    if (y != other.y)
      return y < other.y;
    return layer < other.layer;
  }
};

namespace std
{
template <>
struct hash<tVertexPosition>
{
  size_t operator()(const tVertexPosition& key) const noexcept
  {
    const uint64_t packed = (uint64_t(uint32_t(key.x)) << 32) ^ (uint64_t(uint32_t(key.y)) << 8) ^ key.layer;
    return std::hash<uint64_t>()(packed * 0x9E3779B97F4A7C15ull);
  }
};
}  // namespace std

// The wires that run between exactly the two points of one edge. The list
// belongs to the edge of the signal's graph; copies and extracted parts of
// the graph share it.
using tWireList = std::vector<oWire*>;
using tWireListPtr = std::shared_ptr<tWireList>;

template <class Key>
class cEdge;

// One vertex: its key, a data word (0 for every vertex the signal enters; the
// cost search adds it to the path cost) and the edges at it.
template <class Key>
class cGraphVertex
{
public:
  Key key{};
  uint32_t data = 0;
  std::vector<cEdge<Key>*> incoming;  // edges whose second vertex this is
  std::vector<cEdge<Key>*> outgoing;  // edges whose first vertex this is
  std::vector<cEdge<Key>*> edges;     // every edge at this vertex, in order of entry

  // The vertices at the other ends of the edges (a vertex joined by two edges
  // is listed twice).
  std::vector<cGraphVertex*> GetNeighbours() const;
};

// What queries hand out for an edge.
template <class Key>
struct tEdgeRecord
{
  Key first{};
  Key second{};
  uint32_t weight = 0;
  tWireListPtr wires;  // null for a layer link
};

// An edge, directed from the first to the second vertex (lookups accept both
// directions unless told otherwise).
template <class Key>
class cEdge
{
public:
  cGraphVertex<Key>* first = nullptr;
  cGraphVertex<Key>* second = nullptr;
  tEdgeRecord<Key> record;
  uint64_t serial = 0;  // order of creation, for stable listings

  cGraphVertex<Key>* Other(const cGraphVertex<Key>* vertex) const { return vertex == first ? second : first; }
};

// A graph over a key type: the connectivity graph (tVertexPosition) and the
// layer graph of one point (layer numbers).
template <class Key>
class cGraph
{
public:
  using tVertex = cGraphVertex<Key>;
  using tEdge = cEdge<Key>;
  using tRecord = tEdgeRecord<Key>;
  using tPath = std::vector<Key>;

  cGraph() = default;
  cGraph(const cGraph&) = delete;
  cGraph& operator=(const cGraph&) = delete;
  virtual ~cGraph();

  // ---- primitives ----
  // Creates the vertex for a new key; otherwise overwrites the data.
  tVertex* AddVertex(const Key& key, uint32_t data = 0);
  // An existing edge between the keys (either direction) only takes the
  // weight; otherwise a new edge from key1 to key2 when both vertices exist
  // and differ. Null when no edge was found or made.
  tEdge* AddEdge(const Key& key1, const Key& key2, uint32_t weight, const tWireListPtr& wires);
  tEdge* FindEdge(const Key& key1, const Key& key2, bool directedOnly = false) const;
  bool GetEdge(const Key& key1, const Key& key2, tRecord& record) const;
  // With dropIsolated, a vertex left without edges goes too.
  void RemoveEdge(const Key& key1, const Key& key2, bool dropIsolated = false);
  void RemoveVertex(tVertex* vertex);
  // Null when the vertex was removed (or there was none); the vertex when it
  // was kept because it still has edges and onlyIfIsolated is set.
  tVertex* RemoveVertexAt(const Key& key, bool onlyIfIsolated);
  bool HasVertex(const Key& key) const { return m_vertices.count(key) != 0; }
  tVertex* FindVertex(const Key& key) const;
  // The records of the edges at the key's vertex; empty without a vertex.
  std::vector<tRecord> GetVertexEdges(const Key& key) const;
  // All keys, in vertex-map order.
  std::vector<Key> GetVertices() const;
  std::vector<Key> GetKeys() const { return GetVertices(); }
  // All edge records, in order of creation.
  std::vector<tRecord> GetEdges() const;
  bool IsEmpty() const { return m_vertices.empty(); }
  int VertexCount() const { return int(m_vertices.size()); }
  int EdgeCount() const { return int(m_edges.size()); }
  virtual void Clear();

  // ---- whole-graph operations ----
  // Makes this graph a copy: same keys, data and weights; the wire lists are
  // shared, not copied.
  void CopyFrom(const cGraph& other);
  // The part reachable from the start over edges; nothing is explored beyond
  // a vertex for which the stop test holds (the test runs each time a vertex
  // is reached over a new edge). Empty for a start without a vertex.
  std::unique_ptr<cGraph> ExtractConnected(const Key& start,
                                           const std::function<bool(const Key&)>& stop = nullptr) const;
  // Every simple path from the start to the target (the last vertex found for
  // which the test holds), start first. None when the start is the target.
  std::vector<tPath> FindAllPaths(const Key& start, const std::function<bool(const Key&)>& isTarget) const;
  std::vector<tPath> FindAllPaths(const Key& start, const Key& target) const;
  // The connected components, cached until the next change.
  const std::vector<std::unique_ptr<cGraph>>& GetComponents() const;

  // ---- cost search ----
  // The cheapest path (edge weights plus the data words of the vertices
  // entered) from the start to the first vertex that satisfies the target
  // test, start first; the heuristic only orders the search. Empty when the
  // start is no vertex or no target is reachable.
  void FindShortestPath(QVector<Key>& result, const Key& start, const std::function<bool(const Key&)>& isTarget,
                        const std::function<uint32_t(const Key&)>& heuristic) const;
  void FindShortestPath(QVector<Key>& result, const Key& start,
                        const std::function<bool(const Key&)>& isTarget) const;

protected:
  void Invalidate() { m_componentsValid = false; }
  void DeleteEdge(tEdge* edge);

  std::unordered_set<tEdge*> m_edges;            // owning
  std::unordered_map<Key, tVertex*> m_vertices;  // owning
  mutable bool m_componentsValid = false;
  mutable std::vector<std::unique_ptr<cGraph>> m_components;
  uint64_t m_nextSerial = 0;
};

// The layer graph of one point: its components are the groups of layers that
// are joined there.
using cLayerGraph = cGraph<uint8_t>;

class cConnectivityGraph : public cGraph<tVertexPosition>
{
public:
  using tObjectList = QVector<oAny*>;

  cConnectivityGraph() = default;

  // ---- building ----
  // Both do nothing while the graph is suspended (RemoveObject then answers
  // false). RemoveObject answers whether the object was found and taken out.
  void AddObject(oAny* object);
  bool RemoveObject(oAny* object);
  void Clear() override;
  // Interactive routing suspends the graph of the signals it edits; the
  // signal rebuilds it after the suspension ends.
  bool IsSuspended() const { return m_suspended; }
  void SetSuspended(bool suspended) { m_suspended = suspended; }
  // A copy of the graph with its point objects and suspended flag.
  void CopyFrom(const cConnectivityGraph& other);

  // ---- queries ----
  // Appends the wires of the edges at the point (unless excluded), then the
  // vias, pads and SMDs registered there.
  void GetObjectsAt(int32_t x, int32_t y, int layer, tObjectList& list, bool excludeWires = false) const;
  void GetObjectsInSpan(int32_t x, int32_t y, uint8_t span, tObjectList& list, bool excludeWires = false) const;
  // The objects registered at the key (vias, pads, SMDs).
  const tObjectList& PointObjects(const tVertexPosition& key) const;
  // What the object touches at its connection points, each object once and
  // the object itself left out.
  void CollectConnected(const oAny* object, tObjectList& list, bool excludeWires = false) const;
  // The points by which the object is represented in the graph.
  std::vector<tVertexPosition> GetGraphPoints(const oAny* object, bool bothEnds) const;
  // The layer graph of all objects at (x, y).
  std::unique_ptr<cLayerGraph> BuildLayerGraph(int32_t x, int32_t y) const;
  // Whether copper of two or more unconnected layer groups meets at the
  // airwire's start point.
  bool HasSeveralLayerGroups(const oWire* airwire) const;
  // The contacts reached from the airwire's two ends.
  void FindAirwireContacts(const oWire* airwire, QVector<oContact*>& end1, QVector<oContact*>& end2) const;
  // The contacts the object's routing reaches, each once.
  QVector<oContact*> FindReachedContacts(const oAny* object, bool fromBothEnds) const;
  // The routing that hangs at the object up to the contacts (or, with
  // stopAtVias, up to any registered object); used by the rip-up tool.
  void CollectRouteObjects(const oAny* object, tObjectList& list, bool stopAtVias) const;
  // The wires, vias and pads on the paths between the two contacts.
  tObjectList CollectRouteObjectsBetween(const oAny* contactA, const oAny* contactB) const;
  tObjectList CollectPathObjects(const tVertexPosition& point1, const tVertexPosition& point2) const;

  // The key where a contact is anchored: a pad at its position on layer 1,
  // an SMD on its layer. False for other objects.
  static bool GetContactAnchor(const oAny* contact, tVertexPosition& anchor);

private:
  void Register(const tVertexPosition& key, oAny* object);
  // Takes the object out of the point's list; true when it was there.
  bool Unregister(const tVertexPosition& key, oAny* object);
  // A point without objects loses its entry and, when isolated, its vertex.
  void DropIfBare(const tVertexPosition& key);
  bool HasContactAt(const tVertexPosition& key) const;
  oContact* FirstContactAt(const tVertexPosition& key) const;

  std::unordered_map<tVertexPosition, tObjectList> m_pointObjects;
  // Where each via, pad and SMD was registered, and the two ends each wire
  // was entered with: removal goes by these.
  std::unordered_map<const oAny*, std::vector<tVertexPosition>> m_objectPoints;
  std::unordered_map<const oWire*, std::pair<tVertexPosition, tVertexPosition>> m_wireEnds;
  bool m_suspended = false;
};

// The points at which an object can touch others: a via on every layer of
// its span on which it exists, a pad on every copper layer it exists on, an
// SMD on its layer, a wire (airwires included, on layer 19) at its start and
// its end; nothing for other objects.
std::vector<tVertexPosition> GetConnectionPoints(const oAny* object);
