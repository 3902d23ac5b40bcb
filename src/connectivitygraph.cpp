#include "connectivitygraph.h"

#include "dfvias.h"
#include "o_pad.h"
#include "o_smd.h"
#include "o_contactref.h"
#include "o_via.h"
#include "o_wire.h"
#include "talvoassert.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>
#include <queue>
#include <tuple>
#include <unordered_set>

namespace
{
template <class T>
void EraseOne(std::vector<T>& list, const T& value)
{
  auto it = std::find(list.begin(), list.end(), value);
  if (it != list.end())
    list.erase(it);
}

void AppendOnce(QVector<oAny*>& list, oAny* object)
{
  if (object && !list.contains(object))
    list.append(object);
}

// The contact (pad or SMD) an object stands for: itself, or the contact of a
// contact reference.
const oAny* ContactBehind(const oAny* object)
{
  if (!object)
    return nullptr;
  if (const oContactRef* reference = object->AsContactRef())
    return reference->GetContact();
  return object;
}

bool IsRoutedWire(const oAny* object)
{
  const oWire* wire = object ? object->AsWire() : nullptr;
  return wire && !wire->IsAirwire();
}

// The copper layers of a via's span or a pad on which it exists, from the
// first; empty for other objects.
std::vector<uint8_t> LinkedLayers(const oAny* object)
{
  std::vector<uint8_t> layers;
  if (const oVia* via = object->AsVia())
  {
    if (!IsValidLayerSpan(via->Span()))
      return layers;
    for (int layer = SpanFirstLayer(via->Span()); layer <= SpanLastLayer(via->Span()); ++layer)
      if (via->IsOnLayer(layer))
        layers.push_back(uint8_t(layer));
  }
  else if (const oPad* pad = object->AsPad())
  {
    for (int layer = LAYER_TOP; layer <= LAYER_BOTTOM; ++layer)
      if (pad->IsOnLayer(layer))
        layers.push_back(uint8_t(layer));
  }
  return layers;
}
}  // namespace

std::vector<tVertexPosition> GetConnectionPoints(const oAny* object)
{
  std::vector<tVertexPosition> points;
  if (!object)
    return points;
  if (const oWire* wire = object->AsWire())
  {
    const uint8_t layer = uint8_t(wire->GetLayer());
    points.push_back({wire->X1(), wire->Y1(), layer});
    points.push_back({wire->X2(), wire->Y2(), layer});
  }
  else if (const oVia* via = object->AsVia())
  {
    for (uint8_t layer : LinkedLayers(via))
      points.push_back({via->X(), via->Y(), layer});
  }
  else if (const oPad* pad = object->AsPad())
  {
    for (uint8_t layer : LinkedLayers(pad))
      points.push_back({pad->X(), pad->Y(), layer});
  }
  else if (const oSmd* smd = object->AsSmd())
    points.push_back({smd->X(), smd->Y(), uint8_t(smd->GetLayer())});
  return points;
}

// ---- cGraphVertex ----

template <class Key>
std::vector<cGraphVertex<Key>*> cGraphVertex<Key>::GetNeighbours() const
{
  std::vector<cGraphVertex*> neighbours;
  neighbours.reserve(edges.size());
  for (const cEdge<Key>* edge : edges)
    neighbours.push_back(edge->Other(this));
  return neighbours;
}

// ---- cGraph ----

template <class Key>
cGraph<Key>::~cGraph()
{
  cGraph<Key>::Clear();
}

template <class Key>
void cGraph<Key>::Clear()
{
  for (tEdge* edge : m_edges)
    delete edge;
  m_edges.clear();
  for (auto& entry : m_vertices)
    delete entry.second;
  m_vertices.clear();
  m_components.clear();
  Invalidate();
}

template <class Key>
cGraphVertex<Key>* cGraph<Key>::FindVertex(const Key& key) const
{
  auto it = m_vertices.find(key);
  return it == m_vertices.end() ? nullptr : it->second;
}

template <class Key>
cGraphVertex<Key>* cGraph<Key>::AddVertex(const Key& key, uint32_t data)
{
  Invalidate();
  tVertex*& vertex = m_vertices[key];
  if (!vertex)
    vertex = new tVertex;
  vertex->key = key;
  vertex->data = data;
  return vertex;
}

template <class Key>
cEdge<Key>* cGraph<Key>::FindEdge(const Key& key1, const Key& key2, bool directedOnly) const
{
  const tVertex* a = FindVertex(key1);
  const tVertex* b = FindVertex(key2);
  if (!a || !b)
    return nullptr;
  for (tEdge* edge : a->outgoing)
    if (edge->second == b)
      return edge;
  if (!directedOnly)
    for (tEdge* edge : a->incoming)
      if (edge->first == b)
        return edge;
  return nullptr;
}

template <class Key>
bool cGraph<Key>::GetEdge(const Key& key1, const Key& key2, tRecord& record) const
{
  const tEdge* edge = FindEdge(key1, key2);
  if (!edge)
    return false;
  record = edge->record;
  return true;
}

template <class Key>
cEdge<Key>* cGraph<Key>::AddEdge(const Key& key1, const Key& key2, uint32_t weight, const tWireListPtr& wires)
{
  Invalidate();
  if (tEdge* edge = FindEdge(key1, key2))
  {
    edge->record.weight = weight;
    return edge;
  }
  tVertex* a = FindVertex(key1);
  tVertex* b = FindVertex(key2);
  if (!a || !b || a == b)
    return nullptr;
  tEdge* edge = new tEdge;
  edge->first = a;
  edge->second = b;
  edge->record.first = key1;
  edge->record.second = key2;
  edge->record.weight = weight;
  edge->record.wires = wires;
  edge->serial = m_nextSerial++;
  m_edges.insert(edge);
  a->outgoing.push_back(edge);
  a->edges.push_back(edge);
  b->incoming.push_back(edge);
  b->edges.push_back(edge);
  return edge;
}

template <class Key>
void cGraph<Key>::DeleteEdge(tEdge* edge)
{
  Invalidate();
  EraseOne(edge->first->outgoing, edge);
  EraseOne(edge->first->edges, edge);
  EraseOne(edge->second->incoming, edge);
  EraseOne(edge->second->edges, edge);
  m_edges.erase(edge);
  delete edge;
}

template <class Key>
void cGraph<Key>::RemoveEdge(const Key& key1, const Key& key2, bool dropIsolated)
{
  tEdge* edge = FindEdge(key1, key2);
  if (!edge)
    return;
  tVertex* a = edge->first;
  tVertex* b = edge->second;
  DeleteEdge(edge);
  if (!dropIsolated)
    return;
  if (a->edges.empty())
    RemoveVertex(a);
  if (b->edges.empty())
    RemoveVertex(b);
}

template <class Key>
void cGraph<Key>::RemoveVertex(tVertex* vertex)
{
  if (!vertex)
    return;
  while (!vertex->edges.empty())
    DeleteEdge(vertex->edges.back());
  m_vertices.erase(vertex->key);
  delete vertex;
  Invalidate();
}

template <class Key>
cGraphVertex<Key>* cGraph<Key>::RemoveVertexAt(const Key& key, bool onlyIfIsolated)
{
  tVertex* vertex = FindVertex(key);
  if (!vertex)
    return nullptr;
  if (onlyIfIsolated && !vertex->edges.empty())
    return vertex;
  RemoveVertex(vertex);
  return nullptr;
}

template <class Key>
std::vector<tEdgeRecord<Key>> cGraph<Key>::GetVertexEdges(const Key& key) const
{
  std::vector<tRecord> records;
  if (const tVertex* vertex = FindVertex(key))
    for (const tEdge* edge : vertex->edges)
      records.push_back(edge->record);
  return records;
}

template <class Key>
std::vector<Key> cGraph<Key>::GetVertices() const
{
  std::vector<Key> keys;
  keys.reserve(m_vertices.size());
  for (const auto& entry : m_vertices)
    keys.push_back(entry.first);
  return keys;
}

template <class Key>
std::vector<tEdgeRecord<Key>> cGraph<Key>::GetEdges() const
{
  std::vector<const tEdge*> edges(m_edges.begin(), m_edges.end());
  std::sort(edges.begin(), edges.end(), [](const tEdge* a, const tEdge* b) { return a->serial < b->serial; });
  std::vector<tRecord> records;
  records.reserve(edges.size());
  for (const tEdge* edge : edges)
    records.push_back(edge->record);
  return records;
}

template <class Key>
void cGraph<Key>::CopyFrom(const cGraph& other)
{
  if (&other == this)
    return;
  cGraph<Key>::Clear();
  for (const Key& key : other.GetVertices())
    AddVertex(key, other.FindVertex(key)->data);
  for (const tRecord& record : other.GetEdges())
    AddEdge(record.first, record.second, record.weight, record.wires);
}

template <class Key>
std::unique_ptr<cGraph<Key>> cGraph<Key>::ExtractConnected(const Key& start,
                                                           const std::function<bool(const Key&)>& stop) const
{
  std::unique_ptr<cGraph> result(new cGraph);
  const tVertex* first = FindVertex(start);
  if (!first)
    return result;
  result->AddVertex(first->key, first->data);
  std::vector<const tVertex*> stack;
  if (!stop || !stop(first->key))
    stack.push_back(first);
  std::unordered_set<const tEdge*> used;
  while (!stack.empty())
  {
    const tVertex* vertex = stack.back();
    stack.pop_back();
    for (const tEdge* edge : vertex->edges)
    {
      if (!used.insert(edge).second)
        continue;
      const tVertex* other = edge->Other(vertex);
      result->AddVertex(other->key, other->data);
      result->AddEdge(edge->record.first, edge->record.second, edge->record.weight, edge->record.wires);
      if (!stop || !stop(other->key))
        stack.push_back(other);
    }
  }
  return result;
}

template <class Key>
std::vector<std::vector<Key>> cGraph<Key>::FindAllPaths(const Key& start,
                                                        const std::function<bool(const Key&)>& isTarget) const
{
  std::vector<tPath> paths;
  const tVertex* first = FindVertex(start);
  if (!first)
    return paths;
  std::unordered_set<const tVertex*> visited;
  std::unordered_map<const tVertex*, std::vector<const tVertex*>> predecessors;
  const tVertex* target = nullptr;

  std::function<void(const tVertex*)> search = [&](const tVertex* vertex) {
    visited.insert(vertex);
    if (isTarget(vertex->key))
    {
      target = vertex;
      return;
    }
    for (const tVertex* neighbour : vertex->GetNeighbours())
    {
      predecessors[neighbour].push_back(vertex);
      if (!visited.count(neighbour))
        search(neighbour);
    }
  };
  search(first);
  if (!target || target == first)
    return paths;

  // Backwards from the target: every predecessor not yet on the path extends
  // it; reaching the start records the path.
  std::function<void(const std::vector<const tVertex*>&)> extend = [&](const std::vector<const tVertex*>& path) {
    const auto it = predecessors.find(path.front());
    if (it == predecessors.end())
      return;
    for (const tVertex* predecessor : it->second)
    {
      if (std::find(path.begin(), path.end(), predecessor) != path.end())
        continue;
      std::vector<const tVertex*> longer;
      longer.reserve(path.size() + 1);
      longer.push_back(predecessor);
      longer.insert(longer.end(), path.begin(), path.end());
      if (predecessor == first)
      {
        tPath keys;
        for (const tVertex* vertex : longer)
          keys.push_back(vertex->key);
        paths.push_back(keys);
      }
      else
        extend(longer);
    }
  };
  extend({target});
  return paths;
}

template <class Key>
std::vector<std::vector<Key>> cGraph<Key>::FindAllPaths(const Key& start, const Key& target) const
{
  return FindAllPaths(start, [&target](const Key& key) { return key == target; });
}

template <class Key>
const std::vector<std::unique_ptr<cGraph<Key>>>& cGraph<Key>::GetComponents() const
{
  if (m_componentsValid)
    return m_components;
  m_components.clear();
  std::unordered_set<Key> placed;
  for (const Key& key : GetVertices())
  {
    if (placed.count(key))
      continue;
    std::unique_ptr<cGraph> component = ExtractConnected(key);
    for (const Key& member : component->GetVertices())
      placed.insert(member);
    m_components.push_back(std::move(component));
  }
  m_componentsValid = true;
  return m_components;
}

template <class Key>
void cGraph<Key>::FindShortestPath(QVector<Key>& result, const Key& start,
                                   const std::function<bool(const Key&)>& isTarget) const
{
  FindShortestPath(result, start, isTarget, [](const Key&) { return uint32_t(0); });
}

template <class Key>
void cGraph<Key>::FindShortestPath(QVector<Key>& result, const Key& start,
                                   const std::function<bool(const Key&)>& isTarget,
                                   const std::function<uint32_t(const Key&)>& heuristic) const
{
  result.clear();
  tVertex* first = FindVertex(start);
  if (!first)
    return;
  constexpr uint64_t UNREACHED = std::numeric_limits<uint64_t>::max();
  std::unordered_map<const tVertex*, uint64_t> cost;
  std::unordered_map<const tVertex*, const tVertex*> predecessor;
  std::unordered_set<const tVertex*> visited;
  auto costOf = [&](const tVertex* v) {
    auto it = cost.find(v);
    return it == cost.end() ? UNREACHED : it->second;
  };
  // (priority, order of entry, vertex): the smallest priority first, equal
  // priorities in queue order.
  using tEntry = std::tuple<uint64_t, uint64_t, const tVertex*>;
  std::priority_queue<tEntry, std::vector<tEntry>, std::greater<tEntry>> queue;
  uint64_t order = 0;
  cost[first] = 0;
  queue.emplace(0, order++, first);
  while (!queue.empty())
  {
    const tVertex* vertex = std::get<2>(queue.top());
    queue.pop();
    if (!visited.insert(vertex).second)
      continue;
    if (isTarget(vertex->key))
    {
      for (const tVertex* v = vertex; v;)
      {
        result.prepend(v->key);
        auto it = predecessor.find(v);
        v = it == predecessor.end() ? nullptr : it->second;
      }
      return;
    }
    for (const tEdge* edge : vertex->edges)
    {
      const tVertex* other = edge->Other(vertex);
      if (visited.count(other))
        continue;
      const uint64_t total = uint64_t(other->data) + edge->record.weight + costOf(vertex);
      if (total < costOf(other))
      {
        cost[other] = total;
        queue.emplace(total + heuristic(other->key), order++, other);
        predecessor[other] = vertex;
      }
    }
  }
}

template class cGraph<tVertexPosition>;
template class cGraph<uint8_t>;
template class cGraphVertex<tVertexPosition>;
template class cGraphVertex<uint8_t>;

// ---- cConnectivityGraph: building ----

void cConnectivityGraph::Clear()
{
  cGraph<tVertexPosition>::Clear();
  m_pointObjects.clear();
  m_objectPoints.clear();
  m_wireEnds.clear();
}

void cConnectivityGraph::CopyFrom(const cConnectivityGraph& other)
{
  if (&other == this)
    return;
  cGraph<tVertexPosition>::CopyFrom(other);
  m_pointObjects = other.m_pointObjects;
  m_objectPoints = other.m_objectPoints;
  m_wireEnds = other.m_wireEnds;
  m_suspended = other.m_suspended;
}

void cConnectivityGraph::Register(const tVertexPosition& key, oAny* object)
{
  if (!HasVertex(key))
    AddVertex(key, 0);
  tObjectList& objects = m_pointObjects[key];
  if (!objects.contains(object))
    objects.append(object);
}

void cConnectivityGraph::DropIfBare(const tVertexPosition& key)
{
  auto it = m_pointObjects.find(key);
  if (it != m_pointObjects.end())
  {
    if (!it->second.isEmpty())
      return;
    m_pointObjects.erase(it);
  }
  RemoveVertexAt(key, true);
}

bool cConnectivityGraph::Unregister(const tVertexPosition& key, oAny* object)
{
  auto it = m_pointObjects.find(key);
  const bool found = it != m_pointObjects.end() && it->second.removeAll(object) > 0;
  return found;
}

void cConnectivityGraph::AddObject(oAny* object)
{
  if (m_suspended || !object)
    return;
  if (oWire* wire = object->AsWire())
  {
    if (wire->IsAirwire() || m_wireEnds.count(wire))
      return;
    const uint8_t layer = uint8_t(wire->GetLayer());
    const tVertexPosition start{wire->X1(), wire->Y1(), layer};
    const tVertexPosition end{wire->X2(), wire->Y2(), layer};
    // A wire without length makes no edge and would leave a bare vertex.
    if (start == end)
      return;
    if (!HasVertex(start))
      AddVertex(start, 0);
    if (!HasVertex(end))
      AddVertex(end, 0);
    m_wireEnds[wire] = std::make_pair(start, end);
    tRecord record;
    if (GetEdge(start, end, record) && record.wires)
    {
      record.wires->push_back(wire);
      return;
    }
    AddEdge(start, end, uint32_t(wire->GetLength()), std::make_shared<tWireList>(1, wire));
    return;
  }
  if (oContactRef* reference = object->AsContactRef())
  {
    if (oContact* contact = reference->GetContact())
      AddObject(contact);
    return;
  }
  if (m_objectPoints.count(object))
    return;
  if (object->AsVia() || object->AsPad())
  {
    int32_t x = 0, y = 0;
    object->GetReferencePoint(x, y);
    const std::vector<uint8_t> layers = LinkedLayers(object);
    std::vector<tVertexPosition>& points = m_objectPoints[object];
    for (size_t i = 0; i < layers.size(); ++i)
    {
      const tVertexPosition key{x, y, layers[i]};
      Register(key, object);
      points.push_back(key);
      // A link only between neighbouring layers whose vertices both exist.
      if (i > 0 && layers[i - 1] + 1 == layers[i])
        AddEdge(key, tVertexPosition{x, y, layers[i - 1]}, 0, nullptr);
    }
    return;
  }
  if (const oSmd* smd = object->AsSmd())
  {
    const tVertexPosition key{smd->X(), smd->Y(), uint8_t(smd->GetLayer())};
    Register(key, object);
    m_objectPoints[object].push_back(key);
  }
}

bool cConnectivityGraph::RemoveObject(oAny* object)
{
  if (m_suspended || !object)
    return false;
  // The points an object was entered at are used, not its present
  // geometry: a contact moves with its element without the signal hearing
  // of it.
  if (oWire* wire = object->AsWire())
  {
    const auto entered = m_wireEnds.find(wire);
    if (entered == m_wireEnds.end())
      return false;
    const tVertexPosition start = entered->second.first;
    const tVertexPosition end = entered->second.second;
    m_wireEnds.erase(entered);
    tEdge* edge = FindEdge(start, end);
    if (!edge || !edge->record.wires)
      return false;
    tWireList& wires = *edge->record.wires;
    const auto at = std::find(wires.begin(), wires.end(), wire);
    if (at == wires.end())
      return false;
    wires.erase(at);
    if (!wires.empty())
      return true;
    DeleteEdge(edge);
    DropIfBare(start);
    DropIfBare(end);
    return true;
  }
  if (oContactRef* reference = object->AsContactRef())
  {
    oContact* contact = reference->GetContact();
    return contact && RemoveObject(contact);
  }
  const auto entered = m_objectPoints.find(object);
  if (entered == m_objectPoints.end())
    return false;
  const std::vector<tVertexPosition> points = entered->second;
  m_objectPoints.erase(entered);
  bool found = false;
  for (size_t i = 0; i < points.size(); ++i)
  {
    const tVertexPosition& key = points[i];
    found = Unregister(key, object) || found;
    if (i > 0)
    {
      // The link stays while another via or pad still joins both layers.
      const tVertexPosition& below = points[i - 1];
      const tObjectList& here = PointObjects(key);
      const tObjectList& there = PointObjects(below);
      bool shared = false;
      for (oAny* other : here)
        shared = shared || ((other->AsVia() || other->AsPad()) && there.contains(other));
      if (!shared)
        RemoveEdge(key, below, false);
      DropIfBare(below);
    }
    DropIfBare(key);
  }
  return found;
}

// ---- cConnectivityGraph: queries ----

const cConnectivityGraph::tObjectList& cConnectivityGraph::PointObjects(const tVertexPosition& key) const
{
  static const tObjectList none;
  auto it = m_pointObjects.find(key);
  return it == m_pointObjects.end() ? none : it->second;
}

bool cConnectivityGraph::HasContactAt(const tVertexPosition& key) const
{
  return FirstContactAt(key) != nullptr;
}

oContact* cConnectivityGraph::FirstContactAt(const tVertexPosition& key) const
{
  for (oAny* object : PointObjects(key))
    if (oContact* contact = object->AsContact())
      return contact;
  return nullptr;
}

void cConnectivityGraph::GetObjectsAt(int32_t x, int32_t y, int layer, tObjectList& list, bool excludeWires) const
{
  const tVertexPosition key{x, y, uint8_t(layer)};
  const tVertex* vertex = FindVertex(key);
  if (!vertex)
    return;
  if (!excludeWires)
    for (const tEdge* edge : vertex->edges)
      if (edge->record.wires)
        for (oWire* wire : *edge->record.wires)
          list.append(wire);
  for (oAny* object : PointObjects(key))
    list.append(object);
}

void cConnectivityGraph::GetObjectsInSpan(int32_t x, int32_t y, uint8_t span, tObjectList& list,
                                          bool excludeWires) const
{
  for (int layer = SpanFirstLayer(span); layer <= SpanLastLayer(span); ++layer)
    GetObjectsAt(x, y, layer, list, excludeWires);
}

void cConnectivityGraph::CollectConnected(const oAny* object, tObjectList& list, bool excludeWires) const
{
  tObjectList found;
  for (const tVertexPosition& point : GetConnectionPoints(ContactBehind(object)))
    GetObjectsAt(point.x, point.y, point.layer, found, excludeWires);
  tObjectList distinct;
  for (oAny* item : found)
    AppendOnce(distinct, item);
  distinct.removeOne(const_cast<oAny*>(ContactBehind(object)));
  list += distinct;
}

std::vector<tVertexPosition> cConnectivityGraph::GetGraphPoints(const oAny* object, bool bothEnds) const
{
  std::vector<tVertexPosition> points;
  if (!object)
    return points;
  if (const oWire* wire = object->AsWire())
  {
    const uint8_t layer = uint8_t(wire->GetLayer());
    if (!wire->IsAirwire())
    {
      points.push_back({wire->X1(), wire->Y1(), layer});
      if (bothEnds)
        points.push_back({wire->X2(), wire->Y2(), layer});
      return points;
    }
    for (int end = 0; end < 2; ++end)
    {
      const tPoint at = wire->GetEndPoint(end);
      if (end == 1 && wire->IsZeroLength())
        break;
      std::unique_ptr<cLayerGraph> layers = BuildLayerGraph(at.x, at.y);
      for (const auto& group : layers->GetComponents())
      {
        const std::vector<uint8_t> keys = group->GetKeys();
        if (!keys.empty())
          points.push_back({at.x, at.y, *std::min_element(keys.begin(), keys.end())});
      }
    }
    return points;
  }
  if (const oContactRef* reference = object->AsContactRef())
    return reference->GetContact() ? GetGraphPoints(reference->GetContact(), bothEnds) : points;
  if (object->AsVia() || object->AsPad())
  {
    const std::vector<uint8_t> layers = LinkedLayers(object);
    int32_t x = 0, y = 0;
    object->GetReferencePoint(x, y);
    if (!layers.empty())
      points.push_back({x, y, layers.front()});
    return points;
  }
  if (const oSmd* smd = object->AsSmd())
    points.push_back({smd->X(), smd->Y(), uint8_t(smd->GetLayer())});
  return points;
}

std::unique_ptr<cLayerGraph> cConnectivityGraph::BuildLayerGraph(int32_t x, int32_t y) const
{
  std::unique_ptr<cLayerGraph> graph(new cLayerGraph);
  tObjectList objects;
  for (int layer = LAYER_TOP; layer <= LAYER_BOTTOM; ++layer)
    GetObjectsAt(x, y, layer, objects, false);
  for (const oAny* object : objects)
  {
    if (object->AsVia() || object->AsPad())
    {
      const std::vector<uint8_t> layers = LinkedLayers(object);
      for (size_t i = 0; i < layers.size(); ++i)
      {
        graph->AddVertex(layers[i], 0);
        if (i > 0)
          graph->AddEdge(layers[i - 1], layers[i], 0, nullptr);
      }
    }
    else if (const oSmd* smd = object->AsSmd())
      graph->AddVertex(uint8_t(smd->GetLayer()), 0);
    else if (IsRoutedWire(object))
      graph->AddVertex(uint8_t(object->GetLayer()), 0);
  }
  return graph;
}

bool cConnectivityGraph::HasSeveralLayerGroups(const oWire* airwire) const
{
  if (!airwire)
    return false;
  return BuildLayerGraph(airwire->X1(), airwire->Y1())->GetComponents().size() >= 2;
}

void cConnectivityGraph::FindAirwireContacts(const oWire* airwire, QVector<oContact*>& end1,
                                             QVector<oContact*>& end2) const
{
  if (!airwire || !airwire->IsAirwire())
  {
    TalvoAssert(QStringLiteral("AirWire->IsAirWire()"), QStringLiteral(__FILE__), __LINE__);
    if (!airwire)
      return;
  }
  const std::vector<tVertexPosition> points = GetGraphPoints(airwire, true);
  if (points.size() != 2)
    return;
  QVector<oContact*>* lists[2] = {&end1, &end2};
  for (int end = 0; end < 2; ++end)
  {
    QVector<oContact*>& list = *lists[end];
    ExtractConnected(points[size_t(end)], [this, &list](const tVertexPosition& key) {
      oContact* contact = FirstContactAt(key);
      if (contact)
        list.append(contact);
      return contact != nullptr;
    });
  }
}

QVector<oContact*> cConnectivityGraph::FindReachedContacts(const oAny* object, bool fromBothEnds) const
{
  QVector<oContact*> contacts;
  for (const tVertexPosition& point : GetGraphPoints(object, fromBothEnds))
  {
    ExtractConnected(point, [this, &contacts](const tVertexPosition& key) {
      bool any = false;
      for (oAny* item : PointObjects(key))
        if (oContact* contact = item->AsContact())
        {
          any = true;
          if (!contacts.contains(contact))
            contacts.append(contact);
        }
      return any;
    });
  }
  return contacts;
}

void cConnectivityGraph::CollectRouteObjects(const oAny* object, tObjectList& list, bool stopAtVias) const
{
  const std::vector<tVertexPosition> points = GetGraphPoints(object, true);
  cConnectivityGraph copy;
  copy.CopyFrom(*this);
  tObjectList collected;
  auto collectWires = [&collected](const tWireListPtr& wires) {
    if (wires)
      for (oWire* wire : *wires)
        AppendOnce(collected, wire);
  };
  // The object's own wires no longer join its ends.
  for (const tVertexPosition& a : points)
    for (const tVertexPosition& b : points)
    {
      tRecord record;
      if (a == b || !copy.GetEdge(a, b, record))
        continue;
      collectWires(record.wires);
      copy.RemoveEdge(a, b, false);
    }
  const auto stop = [&copy, stopAtVias](const tVertexPosition& key) {
    return stopAtVias ? !copy.PointObjects(key).isEmpty() : copy.HasContactAt(key);
  };
  for (const tVertexPosition& point : points)
  {
    std::unique_ptr<cGraph<tVertexPosition>> part = copy.ExtractConnected(point, stop);
    for (const tVertexPosition& key : part->GetKeys())
      for (oAny* item : copy.PointObjects(key))
        if (!stopAtVias || item->AsPad())
          AppendOnce(collected, item);
    for (const tRecord& record : part->GetEdges())
      collectWires(record.wires);
  }
  for (oAny* item : collected)
    AppendOnce(list, item);
}

bool cConnectivityGraph::GetContactAnchor(const oAny* contact, tVertexPosition& anchor)
{
  contact = ContactBehind(contact);
  if (!contact)
    return false;
  if (const oPad* pad = contact->AsPad())
  {
    anchor = {pad->X(), pad->Y(), uint8_t(LAYER_TOP)};
    return true;
  }
  if (const oSmd* smd = contact->AsSmd())
  {
    anchor = {smd->X(), smd->Y(), uint8_t(smd->GetLayer())};
    return true;
  }
  return false;
}

cConnectivityGraph::tObjectList cConnectivityGraph::CollectRouteObjectsBetween(const oAny* contactA,
                                                                               const oAny* contactB) const
{
  tVertexPosition a, b;
  if (!GetContactAnchor(contactA, a) || !GetContactAnchor(contactB, b))
    return {};
  return CollectPathObjects(a, b);
}

cConnectivityGraph::tObjectList cConnectivityGraph::CollectPathObjects(const tVertexPosition& point1,
                                                                       const tVertexPosition& point2) const
{
  tObjectList result;
  for (const tPath& path : FindAllPaths(point1, point2))
  {
    // A path that passes another contact on the target's layer is no
    // connection between the two.
    bool throughContact = false;
    for (size_t i = 1; i + 1 < path.size() && !throughContact; ++i)
      if (path[i].layer == point2.layer && HasContactAt(path[i]))
        throughContact = true;
    if (throughContact)
      continue;
    for (size_t i = 0; i < path.size(); ++i)
    {
      for (oAny* item : PointObjects(path[i]))
        AppendOnce(result, item);
      tRecord record;
      if (i > 0 && GetEdge(path[i - 1], path[i], record) && record.wires)
        for (oWire* wire : *record.wires)
          AppendOnce(result, wire);
    }
  }
  return result;
}
