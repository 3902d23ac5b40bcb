#include "decomposer.h"

#include "o_any.h"
#include "o_wire.h"

#include <QQueue>

#include <functional>

// ---- cDecomposer ----

cDecomposer::cDecomposer() = default;

cDecomposer::~cDecomposer() = default;

bool cDecomposer::SkipPrimitive(const int32_t[4])
{
  return false;
}

// ---- cWiresCollector ----

cWiresCollector::cWiresCollector(int layer) : m_layer(layer)
{
}

bool cWiresCollector::Visit(oAny* object, const tTransform&)
{
  if (!object)
    return false;
  if (object->AsBoard() || object->AsSheet() || object->AsSignal() || object->AsNet() || object->AsPackage() ||
      object->AsSymbol())
    return true;
  if (oWire* wire = object->AsWire())
  {
    const oAny* parent = wire->GetParent();
    const bool polygonEdge = parent && parent->AsPolygon();
    if (!wire->IsAirwire() && !polygonEdge && wire->GetLayer() == m_layer)
      m_wires.append(wire);
  }
  return false;
}

// ---- cWireGraph ----

cWireGraph::cWireGraph(const QVector<oWire*>& wires)
{
  for (oWire* wire : wires)
  {
    if (!wire)
      continue;
    const tPoint a = wire->GetEndPoint(0);
    const tPoint b = wire->GetEndPoint(1);
    const int va = AddVertex(a, 0);
    const int vb = AddVertex(b, 0);
    if (va == vb)
      continue;
    const int edge = FindEdge(va, vb);
    if (edge >= 0)
    {
      m_edges[edge].wires.append(wire);
      Invalidate();
    }
    else
      AddEdge(a, b, 0, QVector<oWire*>{wire});
  }
}

void cWireGraph::Invalidate()
{
  m_componentsValid = false;
  m_components.clear();
  m_loopLimit = -1;
  m_loops.clear();
}

int cWireGraph::FindVertex(tPoint point) const
{
  for (int i = 0; i < m_vertices.size(); ++i)
    if (m_vertices[i].point == point)
      return i;
  return -1;
}

int cWireGraph::FindEdge(int a, int b) const
{
  if (a < 0 || b < 0 || a >= m_vertices.size())
    return -1;
  for (int e : m_vertices[a].edges)
  {
    const tEdge& edge = m_edges[e];
    if ((edge.from == a && edge.to == b) || (edge.from == b && edge.to == a))
      return e;
  }
  return -1;
}

int cWireGraph::AddVertex(tPoint point, double weight)
{
  const int existing = FindVertex(point);
  if (existing >= 0)
  {
    m_vertices[existing].weight = weight;
    return existing;
  }
  tVertex vertex;
  vertex.point = point;
  vertex.weight = weight;
  m_vertices.append(vertex);
  Invalidate();
  return m_vertices.size() - 1;
}

bool cWireGraph::AddEdge(tPoint a, tPoint b, double weight, const QVector<oWire*>& wires)
{
  const int va = FindVertex(a);
  const int vb = FindVertex(b);
  bool made = false;
  const int existing = FindEdge(va, vb);
  if (existing >= 0)
  {
    m_edges[existing].weight = weight;
    made = true;
  }
  else if (va >= 0 && vb >= 0 && va != vb)
  {
    tEdge edge;
    edge.from = va;
    edge.to = vb;
    edge.weight = weight;
    edge.wires = wires;
    m_edges.append(edge);
    const int index = m_edges.size() - 1;
    m_vertices[va].outgoing.append(index);
    m_vertices[va].edges.append(index);
    m_vertices[vb].incoming.append(index);
    m_vertices[vb].edges.append(index);
    made = true;
  }
  Invalidate();
  return made;
}

const QVector<cWireGraph>& cWireGraph::Components() const
{
  if (m_componentsValid)
    return m_components;
  m_components.clear();
  QVector<bool> reached(m_vertices.size(), false);
  for (int start = 0; start < m_vertices.size(); ++start)
  {
    if (reached[start])
      continue;
    QVector<int> order;
    QQueue<int> queue;
    queue.enqueue(start);
    reached[start] = true;
    while (!queue.isEmpty())
    {
      const int v = queue.dequeue();
      order.append(v);
      for (int e : m_vertices[v].edges)
      {
        const int other = m_edges[e].from == v ? m_edges[e].to : m_edges[e].from;
        if (!reached[other])
        {
          reached[other] = true;
          queue.enqueue(other);
        }
      }
    }
    cWireGraph component;
    for (int v : order)
      component.AddVertex(m_vertices[v].point, m_vertices[v].weight);
    for (int e = 0; e < m_edges.size(); ++e)
    {
      const tEdge& edge = m_edges[e];
      if (order.contains(edge.from))
        component.AddEdge(m_vertices[edge.from].point, m_vertices[edge.to].point, edge.weight, edge.wires);
    }
    m_components.append(component);
  }
  m_componentsValid = true;
  return m_components;
}

cWireGraph cWireGraph::ComponentAt(tPoint point) const
{
  for (const cWireGraph& component : Components())
    if (component.FindVertex(point) >= 0)
      return component;
  return cWireGraph();
}

void cWireGraph::FindLoops(int limit) const
{
  m_loops.clear();
  m_loopLimit = limit;
  const int n = m_vertices.size();
  QVector<int> path;
  QVector<bool> onPath(n, false);
  // Depth-first from each start vertex through higher-numbered vertices
  // only, so that each loop is found from its lowest vertex; of its two
  // directions the one whose second vertex is the lower is kept.
  std::function<void(int, int)> extend = [&](int start, int v) {
    for (int e : m_vertices[v].edges)
    {
      if (m_loops.size() >= limit)
        return;
      const int w = m_edges[e].from == v ? m_edges[e].to : m_edges[e].from;
      if (w == start)
      {
        if (path.size() >= 3 && path[1] < path.last())
        {
          QVector<tPoint> loop;
          for (int p : path)
            loop.append(m_vertices[p].point);
          m_loops.append(loop);
        }
        continue;
      }
      if (w < start || onPath[w])
        continue;
      path.append(w);
      onPath[w] = true;
      extend(start, w);
      onPath[w] = false;
      path.removeLast();
    }
  };
  for (int start = 0; start < n && m_loops.size() < limit; ++start)
  {
    path = {start};
    onPath[start] = true;
    extend(start, start);
    onPath[start] = false;
  }
}

const QVector<QVector<tPoint>>& cWireGraph::Loops(int limit) const
{
  if (limit != m_loopLimit)
    FindLoops(limit);
  return m_loops;
}

QVector<QVector<tPoint>> cWireGraph::ClosedOutlines(int limit) const
{
  QVector<QVector<tPoint>> outlines = Loops(limit);
  for (const cWireGraph& component : Components())
  {
    if (component.EdgeCount() == 1 && component.Edge(0).wires.size() >= 2)
    {
      QVector<tPoint> points;
      for (int v = 0; v < component.VertexCount(); ++v)
        points.append(component.Vertex(v).point);
      outlines.append(points);
    }
  }
  return outlines;
}
