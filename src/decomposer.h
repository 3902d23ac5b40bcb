// The decomposer: a visitor that walks a drawing, or any object inside it,
// down to its primitive objects under the transformation in force. The walk
// belongs to the objects (oAny::Decompose); each visitor decides what to do
// with each object it is shown and whether the walk enters it.
//
// Also here: the wires collector (the wires of one layer, as stored) and the
// wire graph that finds closed outlines in such a collection.
#pragma once

#include "primitiv.h"

#include <QVector>

#include <cstdint>
#include <memory>

class oAny;
class oElement;
class oWire;

class cDecomposer
{
public:
  cDecomposer();
  cDecomposer(const cDecomposer&) = delete;
  cDecomposer& operator=(const cDecomposer&) = delete;
  virtual ~cDecomposer();

  // Handles one object seen under the transformation; true lets the walk go
  // on into the object's children.
  virtual bool Visit(oAny* object, const tTransform& transform) = 0;
  // Asked before a generated line (x1, y1, x2, y2) is handed over, such as
  // the lines of an element's origin cross; true leaves it out.
  virtual bool SkipPrimitive(const int32_t line[4]);

  // While a contact reference hands its contact over: that reference's
  // element (null otherwise). For the visitors; the walk does not read it.
  oElement* currentElement = nullptr;
  // Set: a spline hands itself over; clear: straight segments along its
  // polyline instead.
  bool splinesWhole = true;
  // Set: an element hands over the placed copy of its package with the
  // incoming transformation instead of its library package.
  bool placedPackages = false;
  // The output kind of the visitor (3: the attribute-carrying plot output).
  int32_t outputKind = 0;
  // While an element's package is walked: that element's own flag.
  bool elementFlag = true;
};

// Collects the wires of one layer that lie directly on boards, sheets,
// signals, nets, packages and symbols; airwires and polygon edges are left
// out, and the positions are those stored in the wires.
class cWiresCollector : public cDecomposer
{
public:
  explicit cWiresCollector(int layer);

  bool Visit(oAny* object, const tTransform& transform) override;

  int Layer() const { return m_layer; }
  // The wires found, in walk order (not owned).
  const QVector<oWire*>& Wires() const { return m_wires; }

private:
  int32_t m_layer;
  QVector<oWire*> m_wires;
};

// The graph of a collection of wires: vertices are distinct end points,
// edges join two different vertices and carry the wires that run between
// them (parallel wires share one edge).
class cWireGraph
{
public:
  // The loop limit of the outline search.
  static constexpr int DEFAULT_LOOP_LIMIT = 500;

  struct tVertex
  {
    tPoint point;
    double weight = 0;
    QVector<int> outgoing;
    QVector<int> incoming;
    QVector<int> edges;
  };
  struct tEdge
  {
    int from = -1;
    int to = -1;
    double weight = 0;
    QVector<oWire*> wires;
  };

  cWireGraph() = default;
  // One vertex (weight 0) per distinct end point and one edge per pair of
  // joined points; a wire whose ends coincide adds no edge.
  explicit cWireGraph(const QVector<oWire*>& wires);

  // An existing vertex at the point takes the weight; answers its index.
  int AddVertex(tPoint point, double weight);
  // An existing edge between a and b (either way round) takes the weight;
  // otherwise an edge is made when both vertices exist and differ. False
  // when no edge could be made.
  bool AddEdge(tPoint a, tPoint b, double weight, const QVector<oWire*>& wires);

  int VertexCount() const { return m_vertices.size(); }
  int EdgeCount() const { return m_edges.size(); }
  const tVertex& Vertex(int index) const { return m_vertices[index]; }
  const tEdge& Edge(int index) const { return m_edges[index]; }
  int FindVertex(tPoint point) const;
  int FindEdge(int a, int b) const;

  // The connected components (breadth-first from each vertex not yet
  // reached, in vertex order), each a graph of its own; cached.
  const QVector<cWireGraph>& Components() const;
  // The component that holds the point; an empty graph when no vertex is
  // there.
  cWireGraph ComponentAt(tPoint point) const;
  // The simple closed loops, at most `limit`, each as its vertex points in
  // order around the loop; cached while the limit is unchanged.
  const QVector<QVector<tPoint>>& Loops(int limit) const;
  // The loops, followed by every component that is one edge carrying two or
  // more wires (two points joined by parallel wires) as its two points.
  QVector<QVector<tPoint>> ClosedOutlines(int limit = DEFAULT_LOOP_LIMIT) const;

private:
  void Invalidate();
  void FindLoops(int limit) const;

  QVector<tVertex> m_vertices;
  QVector<tEdge> m_edges;

  mutable bool m_componentsValid = false;
  mutable QVector<cWireGraph> m_components;
  mutable int m_loopLimit = -1;
  mutable QVector<QVector<tPoint>> m_loops;
};
