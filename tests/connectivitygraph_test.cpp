// The connectivity graph: what objects enter, what the graph joins, and the
// queries over it (contacts reached, paths between contacts, rip-up sets,
// airwire ends, layer groups at a point).

#include "connectivitygraph.h"

#include "dfvias.h"
#include "messages.h"
#include "o_board.h"
#include "o_contactref.h"
#include "o_drawin.h"
#include "o_pad.h"
#include "o_signal.h"
#include "o_smd.h"
#include "o_via.h"
#include "o_wire.h"
#include "support/drawingtext.h"
#include "support/messagerecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
constexpr int32_t MM = 320000;

// Objects entered into a bare graph, owned by the fixture.
class GraphTest : public testing::Test
{
public:
  oWire* Wire(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int layer)
  {
    // Wires of a signal: on layer 19 they are airwires.
    oWire* wire = new oWire(&m_signal);
    wire->Set(x1, y1, x2, y2, MM / 4, layer, WIRE_STYLE_CONTINUOUS);
    return Keep(wire);
  }
  oVia* Via(int32_t x, int32_t y, int first = 1, int last = 16)
  {
    oVia* via = new oVia;
    via->SetPosition(x, y);
    via->SetSpan(MakeLayerSpan(first, last));
    return Keep(via);
  }
  oPad* Pad(int32_t x, int32_t y)
  {
    oPad* pad = new oPad;
    pad->SetPosition(x, y);
    return Keep(pad);
  }
  oSmd* Smd(int32_t x, int32_t y, int layer)
  {
    oSmd* smd = new oSmd;
    smd->SetPosition(x, y);
    smd->SetLayer(layer);
    return Keep(smd);
  }
  template <class T>
  T* Keep(T* object)
  {
    m_objects.emplace_back(object);
    return object;
  }
  template <class T>
  T* Add(T* object)
  {
    graph.AddObject(object);
    return object;
  }
  QVector<oAny*> At(int32_t x, int32_t y, int layer, bool excludeWires = false) const
  {
    QVector<oAny*> objects;
    graph.GetObjectsAt(x, y, layer, objects, excludeWires);
    return objects;
  }

  cConnectivityGraph graph;

private:
  oSignal m_signal;
  std::vector<std::unique_ptr<oAny>> m_objects;
};

TEST_F(GraphTest, ObjectsEnterAsTheirPointsAndLinks)
{
  struct tCase
  {
    const char* name;
    std::function<oAny*(GraphTest&)> make;
    int vertices;
    int edges;
  };
  const tCase cases[] = {
      {"routed wire", [](GraphTest& t) { return t.Wire(0, 0, MM, 0, 2); }, 2, 1},
      {"wire without length", [](GraphTest& t) { return t.Wire(MM, MM, MM, MM, 1); }, 0, 0},
      {"airwire", [](GraphTest& t) { return t.Wire(0, 0, MM, 0, 19); }, 0, 0},
      {"through via", [](GraphTest& t) { return t.Via(0, 0); }, 16, 15},
      {"blind via 2-5", [](GraphTest& t) { return t.Via(0, 0, 2, 5); }, 4, 3},
      {"pad", [](GraphTest& t) { return t.Pad(0, 0); }, 16, 15},
      {"smd", [](GraphTest& t) { return t.Smd(0, 0, 16); }, 1, 0},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    graph.Clear();
    oAny* object = c.make(*this);
    graph.AddObject(object);
    EXPECT_EQ(graph.VertexCount(), c.vertices);
    EXPECT_EQ(graph.EdgeCount(), c.edges);
    EXPECT_EQ(graph.RemoveObject(object), c.vertices > 0);
    EXPECT_TRUE(graph.IsEmpty());
    EXPECT_EQ(graph.EdgeCount(), 0);
  }
}

TEST_F(GraphTest, ParallelWiresShareOneEdge)
{
  oWire* first = Add(Wire(0, 0, MM, 0, 1));
  oWire* second = Add(Wire(MM, 0, 0, 0, 1));
  ASSERT_EQ(graph.EdgeCount(), 1);
  tEdgeRecord<tVertexPosition> record;
  ASSERT_TRUE(graph.GetEdge({0, 0, 1}, {MM, 0, 1}, record));
  EXPECT_EQ(*record.wires, (tWireList{first, second}));
  EXPECT_EQ(record.weight, uint32_t(MM));
  EXPECT_EQ(At(0, 0, 1), (QVector<oAny*>{first, second}));

  EXPECT_TRUE(graph.RemoveObject(first));
  EXPECT_EQ(graph.EdgeCount(), 1);
  EXPECT_EQ(At(MM, 0, 1), QVector<oAny*>{second});
  EXPECT_TRUE(graph.RemoveObject(second));
  EXPECT_TRUE(graph.IsEmpty());
  EXPECT_FALSE(graph.RemoveObject(second));
}

TEST_F(GraphTest, AWireOnAPadReachesEveryLayerOfThePad)
{
  oPad* pad = Add(Pad(0, 0));
  oWire* top = Add(Wire(0, 0, 5 * MM, 0, 1));
  oWire* bottom = Add(Wire(0, 0, 0, 5 * MM, 16));
  EXPECT_EQ(At(0, 0, 1), (QVector<oAny*>{top, pad}));
  EXPECT_EQ(At(0, 0, 1, true), QVector<oAny*>{pad});
  // From the far end of the top wire to the far end of the bottom wire.
  const auto paths = graph.FindAllPaths({5 * MM, 0, 1}, {0, 5 * MM, 16});
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths.front().size(), 18u);
  QVector<oAny*> touching;
  graph.CollectConnected(top, touching);
  EXPECT_EQ(touching, QVector<oAny*>{pad});
  touching.clear();
  graph.CollectConnected(pad, touching);
  EXPECT_EQ(touching, (QVector<oAny*>{top, bottom}));
}

TEST_F(GraphTest, ViasJoinOnlyTheLayersOfTheirSpan)
{
  struct tCase
  {
    const char* name;
    int first, last;
    bool joins;  // layer 1 with layer 3
  };
  const tCase cases[] = {{"through", 1, 16, true}, {"1-3", 1, 3, true}, {"1-2", 1, 2, false}, {"2-3", 2, 3, false}};
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    graph.Clear();
    Add(Via(0, 0, c.first, c.last));
    Add(Wire(0, 0, MM, 0, 1));
    Add(Wire(0, 0, 0, MM, 3));
    EXPECT_EQ(graph.FindAllPaths({MM, 0, 1}, {0, MM, 3}).empty(), !c.joins);
  }
}

TEST_F(GraphTest, RemovingAViaKeepsAPointThatStillCarriesAWire)
{
  oVia* via = Add(Via(0, 0, 1, 2));
  oWire* wire = Add(Wire(0, 0, MM, 0, 2));
  EXPECT_TRUE(graph.RemoveObject(via));
  EXPECT_TRUE(graph.HasVertex({0, 0, 2}));
  EXPECT_FALSE(graph.HasVertex({0, 0, 1}));
  EXPECT_EQ(At(0, 0, 2), QVector<oAny*>{wire});
  EXPECT_EQ(graph.EdgeCount(), 1);
}

TEST_F(GraphTest, RemovingAViaOnAPadKeepsThePadsLayerLinks)
{
  oPad* pad = Add(Pad(0, 0));
  oVia* via = Add(Via(0, 0));
  EXPECT_EQ(graph.EdgeCount(), 15);
  EXPECT_TRUE(graph.RemoveObject(via));
  EXPECT_EQ(graph.EdgeCount(), 15);
  EXPECT_EQ(At(0, 0, 9), QVector<oAny*>{pad});
  EXPECT_TRUE(graph.RemoveObject(pad));
  EXPECT_TRUE(graph.IsEmpty());
}

TEST_F(GraphTest, AnObjectMovedBehindTheGraphsBackLeavesNothingBehind)
{
  // A pad moves with its element without the signal hearing of it; taking
  // it out afterwards still clears the points it was entered at.
  oPad* pad = Add(Pad(0, 0));
  oWire* wire = Add(Wire(0, 0, MM, 0, 1));
  pad->SetPosition(5 * MM, 0);
  wire->Set(7 * MM, 0, 8 * MM, 0, MM / 4, 2, WIRE_STYLE_CONTINUOUS);
  EXPECT_TRUE(graph.RemoveObject(pad));
  EXPECT_TRUE(graph.RemoveObject(wire));
  EXPECT_TRUE(graph.IsEmpty());
  EXPECT_EQ(graph.EdgeCount(), 0);
  // Entering an object twice enters it once.
  Add(wire);
  Add(wire);
  EXPECT_EQ(At(7 * MM, 0, 2), QVector<oAny*>{wire});
}

TEST_F(GraphTest, ASuspendedGraphStaysAsItIs)
{
  oWire* wire = Add(Wire(0, 0, MM, 0, 1));
  graph.SetSuspended(true);
  Add(Wire(MM, 0, 2 * MM, 0, 1));
  EXPECT_FALSE(graph.RemoveObject(wire));
  EXPECT_EQ(graph.EdgeCount(), 1);
  graph.SetSuspended(false);
  EXPECT_TRUE(graph.RemoveObject(wire));
}

TEST_F(GraphTest, LayerGroupsAtAPoint)
{
  // A top SMD and a bottom SMD at one point: two groups; a through via there
  // joins them.
  Add(Smd(0, 0, 1));
  Add(Smd(0, 0, 16));
  oWire* airwire = Wire(0, 0, 0, 0, 19);
  EXPECT_TRUE(graph.HasSeveralLayerGroups(airwire));
  const std::vector<tVertexPosition> points = graph.GetGraphPoints(airwire, true);
  EXPECT_TRUE(points == (std::vector<tVertexPosition>{{0, 0, 1}, {0, 0, 16}}) ||
              points == (std::vector<tVertexPosition>{{0, 0, 16}, {0, 0, 1}}));
  Add(Via(0, 0));
  EXPECT_FALSE(graph.HasSeveralLayerGroups(airwire));
  EXPECT_EQ(graph.GetGraphPoints(airwire, true), (std::vector<tVertexPosition>{{0, 0, 1}}));
}

TEST_F(GraphTest, AirwireEndsFindTheirContacts)
{
  oSmd* left = Add(Smd(0, 0, 1));
  oPad* right = Add(Pad(10 * MM, 0));
  Add(Wire(0, 0, 3 * MM, 0, 1));
  Add(Wire(10 * MM, 0, 7 * MM, 0, 16));
  QVector<oContact*> end1, end2;
  graph.FindAirwireContacts(Wire(3 * MM, 0, 7 * MM, 0, 19), end1, end2);
  EXPECT_EQ(end1, QVector<oContact*>{left});
  EXPECT_EQ(end2, QVector<oContact*>{right});

  // An end where no routed object lies gives no point and nothing at all.
  end1.clear();
  end2.clear();
  graph.FindAirwireContacts(Wire(3 * MM, 0, 50 * MM, 0, 19), end1, end2);
  EXPECT_TRUE(end1.isEmpty() && end2.isEmpty());

  // A routed wire is not an airwire: reported, and the query goes on.
  TalvoTest::tMessageRecorder messages(MSG_OK);
  graph.FindAirwireContacts(Wire(3 * MM, 0, 7 * MM, 0, 1), end1, end2);
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_TRUE(messages.texts.first().contains("connectivitygraph.cpp")) << messages.texts.first().toStdString();
}

TEST_F(GraphTest, ExtractingFromAContactStopsThere)
{
  oSmd* smd = Add(Smd(0, 0, 1));
  Add(Wire(0, 0, MM, 0, 1));
  const auto isContact = [this](const tVertexPosition& key) {
    for (oAny* object : graph.PointObjects(key))
      if (object->AsContact())
        return true;
    return false;
  };
  std::unique_ptr<cGraph<tVertexPosition>> part = graph.ExtractConnected({0, 0, 1}, isContact);
  EXPECT_EQ(part->VertexCount(), 1);
  EXPECT_EQ(part->EdgeCount(), 0);
  part = graph.ExtractConnected({MM, 0, 1}, isContact);
  EXPECT_EQ(part->VertexCount(), 2);
  EXPECT_TRUE(graph.ExtractConnected({5, 5, 1})->IsEmpty());
  EXPECT_EQ(graph.FindReachedContacts(smd, true), QVector<oContact*>{smd});
}

TEST_F(GraphTest, RouteObjectsBetweenTwoContacts)
{
  // A - wire - via - wire - B, and a branch from the via to a third contact C
  // on the bottom layer.
  oSmd* a = Add(Smd(0, 0, 1));
  oSmd* b = Add(Smd(10 * MM, 0, 16));
  oSmd* c = Add(Smd(5 * MM, 5 * MM, 16));
  oWire* aToVia = Add(Wire(0, 0, 5 * MM, 0, 1));
  oVia* via = Add(Via(5 * MM, 0));
  oWire* viaToB = Add(Wire(5 * MM, 0, 10 * MM, 0, 16));
  oWire* viaToC = Add(Wire(5 * MM, 0, 5 * MM, 5 * MM, 16));

  QVector<oAny*> between = graph.CollectRouteObjectsBetween(a, b);
  EXPECT_EQ(between.size(), 5);
  for (oAny* object : {static_cast<oAny*>(a), static_cast<oAny*>(b), static_cast<oAny*>(aToVia),
                       static_cast<oAny*>(via), static_cast<oAny*>(viaToB)})
    EXPECT_TRUE(between.contains(object));
  EXPECT_FALSE(between.contains(viaToC));
  EXPECT_FALSE(between.contains(c));

  // Everything the via's routing reaches up to the contacts; with stop at
  // vias only the via's own wires.
  QVector<oAny*> ripup;
  graph.CollectRouteObjects(aToVia, ripup, false);
  EXPECT_TRUE(ripup.contains(aToVia) && ripup.contains(via) && ripup.contains(viaToB) && ripup.contains(viaToC));
  EXPECT_TRUE(ripup.contains(a));
  ripup.clear();
  graph.CollectRouteObjects(aToVia, ripup, true);
  EXPECT_EQ(ripup, QVector<oAny*>{aToVia});

  const QVector<oContact*> reached = graph.FindReachedContacts(via, false);
  EXPECT_EQ(reached.size(), 3);
}

TEST(ConnectivityGraph, ShortestPathSearch)
{
  cConnectivityGraph graph;
  const tVertexPosition a{0, 0, 1}, b{10, 0, 1}, c{20, 0, 1}, d{10, 10, 1}, lone{50, 50, 1};
  for (const tVertexPosition& key : {a, b, c, d, lone})
    graph.AddVertex(key);
  auto edge = [&](tVertexPosition from, tVertexPosition to, uint32_t weight) {
    graph.AddEdge(from, to, weight, nullptr);
  };
  edge(a, b, 10);
  edge(b, c, 10);
  edge(a, d, 3);
  edge(d, c, 3);

  QVector<tVertexPosition> path;
  graph.FindShortestPath(path, a, [&](const tVertexPosition& k) { return k == c; });
  EXPECT_EQ(path, (QVector<tVertexPosition>{a, d, c}));
  // A start that is the target: the start alone.
  graph.FindShortestPath(path, b, [&](const tVertexPosition& k) { return k == b; });
  EXPECT_EQ(path, QVector<tVertexPosition>{b});
  // No vertex at the start, or no way to the target: empty.
  graph.FindShortestPath(path, tVertexPosition{1, 1, 1}, [](const tVertexPosition&) { return true; });
  EXPECT_TRUE(path.isEmpty());
  graph.FindShortestPath(path, a, [&](const tVertexPosition& k) { return k == lone; });
  EXPECT_TRUE(path.isEmpty());
  // Vertex data words count too.
  graph.FindVertex(d)->data = 100;
  graph.FindShortestPath(path, a, [&](const tVertexPosition& k) { return k == c; });
  EXPECT_EQ(path, (QVector<tVertexPosition>{a, b, c}));
  // A heuristic steers the order of the search, not the cost.
  graph.FindShortestPath(path, a, [&](const tVertexPosition& k) { return k == c; },
                         [](const tVertexPosition& k) { return uint32_t(k.x == 10 && k.y == 0 ? 1000 : 0); });
  EXPECT_EQ(path.last(), c);

  EXPECT_EQ(graph.GetVertices().size(), 5u);
  EXPECT_EQ(graph.GetComponents().size(), 2u);
  graph.Clear();
  EXPECT_TRUE(graph.IsEmpty());
  EXPECT_EQ(graph.EdgeCount(), 0);
}

TEST(ConnectivityGraph, PrimitivesKeepEdgesAndComponentsStraight)
{
  cLayerGraph graph;
  graph.AddVertex(1);
  graph.AddVertex(2);
  graph.AddVertex(3);
  EXPECT_EQ(graph.AddEdge(1, 4, 0, nullptr), nullptr);  // no vertex 4
  EXPECT_EQ(graph.AddEdge(1, 1, 0, nullptr), nullptr);
  ASSERT_NE(graph.AddEdge(1, 2, 5, nullptr), nullptr);
  // The same edge the other way round only takes the weight.
  graph.AddEdge(2, 1, 7, nullptr);
  EXPECT_EQ(graph.EdgeCount(), 1);
  EXPECT_EQ(graph.FindEdge(2, 1, true), nullptr);
  tEdgeRecord<uint8_t> record;
  ASSERT_TRUE(graph.GetEdge(2, 1, record));
  EXPECT_EQ(record.weight, 7u);
  EXPECT_EQ(graph.GetComponents().size(), 2u);
  graph.AddEdge(2, 3, 0, nullptr);
  EXPECT_EQ(graph.GetComponents().size(), 1u);
  // A vertex with edges stays when only isolated ones may go.
  EXPECT_NE(graph.RemoveVertexAt(2, true), nullptr);
  graph.RemoveEdge(1, 2, true);
  EXPECT_FALSE(graph.HasVertex(1));
  EXPECT_TRUE(graph.HasVertex(2));
  EXPECT_EQ(graph.RemoveVertexAt(2, false), nullptr);
  EXPECT_EQ(graph.VertexCount(), 1);
  EXPECT_EQ(graph.EdgeCount(), 0);

  // Copies share nothing but the wire lists.
  cConnectivityGraph wires;
  oWire wire;
  wire.Set(0, 0, MM, 0, 0, 1, WIRE_STYLE_CONTINUOUS);
  wires.AddObject(&wire);
  cConnectivityGraph copy;
  copy.CopyFrom(wires);
  tEdgeRecord<tVertexPosition> original, copied;
  ASSERT_TRUE(wires.GetEdge({0, 0, 1}, {MM, 0, 1}, original));
  ASSERT_TRUE(copy.GetEdge({0, 0, 1}, {MM, 0, 1}, copied));
  EXPECT_EQ(original.wires, copied.wires);
  copy.RemoveEdge({0, 0, 1}, {MM, 0, 1}, true);
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_EQ(wires.EdgeCount(), 1);
}

TEST(ConnectivityGraph, AllPathsBetweenTwoPoints)
{
  // A square a-b-c-d-a: two paths from a to c; none from a to itself.
  cLayerGraph graph;
  for (uint8_t key = 1; key <= 4; ++key)
    graph.AddVertex(key);
  graph.AddEdge(1, 2, 0, nullptr);
  graph.AddEdge(2, 3, 0, nullptr);
  graph.AddEdge(3, 4, 0, nullptr);
  graph.AddEdge(4, 1, 0, nullptr);
  auto paths = graph.FindAllPaths(1, 3);
  ASSERT_EQ(paths.size(), 2u);
  for (const auto& path : paths)
  {
    EXPECT_EQ(path.front(), 1);
    EXPECT_EQ(path.back(), 3);
    EXPECT_EQ(path.size(), 3u);
  }
  EXPECT_NE(paths[0], paths[1]);
  EXPECT_TRUE(graph.FindAllPaths(1, 1).empty());
  EXPECT_TRUE(graph.FindAllPaths(9, 1).empty());
}

// ---- a signal's graph on a loaded board ----

const char* const BoardText =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n"
    "<talvo version=\"9.5.1\">\n"
    "<drawing>\n"
    "<layers>\n"
    "<layer number=\"1\" name=\"Top\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "<layer number=\"2\" name=\"Route2\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "<layer number=\"16\" name=\"Bottom\" color=\"1\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "<layer number=\"17\" name=\"Pads\" color=\"2\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "<layer number=\"18\" name=\"Vias\" color=\"2\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "<layer number=\"19\" name=\"Unrouted\" color=\"6\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "</layers>\n"
    "<board>\n"
    "<libraries>\n<library name=\"l\">\n<packages>\n<package name=\"P\">\n"
    "<pad name=\"1\" x=\"0\" y=\"0\" drill=\"0.8\"/>\n"
    "<smd name=\"T\" x=\"10\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n"
    "<smd name=\"B\" x=\"10\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"16\"/>\n"
    "</package>\n</packages>\n</library>\n</libraries>\n"
    "<elements>\n"
    "<element name=\"U1\" library=\"l\" package=\"P\" x=\"0\" y=\"0\"/>\n"
    "</elements>\n"
    "<signals>\n"
    "<signal name=\"S\">\n"
    "<contactref element=\"U1\" pad=\"1\"/>\n"
    "<contactref element=\"U1\" pad=\"T\"/>\n"
    "<contactref element=\"U1\" pad=\"B\"/>\n"
    "<wire x1=\"0\" y1=\"0\" x2=\"5\" y2=\"0\" width=\"0.2\" layer=\"16\"/>\n"
    "<wire x1=\"5\" y1=\"0\" x2=\"5\" y2=\"5\" width=\"0.2\" layer=\"2\"/>\n"
    "VIA"
    "<wire x1=\"10\" y1=\"0\" x2=\"10\" y2=\"0\" width=\"0\" layer=\"19\"/>\n"
    "</signal>\n"
    "</signals>\n"
    "</board>\n"
    "</drawing>\n"
    "</talvo>\n";

oSignal* FirstSignal(oDrawing& drawing)
{
  oBoard* board = drawing.GetBoard();
  if (!board)
    return nullptr;
  for (cObjListBase* list : board->GetChildLists())
    for (oAny* child : list->ToVector())
      if (child && child->AsSignal())
        return child->AsSignal();
  return nullptr;
}

template <class T>
T* FirstChild(oSignal* signal, std::function<T*(oAny*)> cast, int skip = 0)
{
  cObjListIterator<oAny*> it;
  for (it.Begin(signal->Children()); it.Current(); it.Next())
    if (T* object = cast(it.Current()))
      if (skip-- == 0)
        return object;
  return nullptr;
}

TEST(SignalGraph, WhatTheGraphOfALoadedSignalJoins)
{
  struct tCase
  {
    const char* name;
    const char* via;
    bool padReachesRoute2;   // the pad's bottom wire reaches the wire on layer 2
    bool layerGroupsAtSmds;  // the zero-length airwire stands on two groups
  };
  const tCase cases[] = {
      {"no via", "", false, true},
      {"via 1-2 at the wire bend", "<via x=\"5\" y=\"0\" extent=\"1-2\" drill=\"0.3\"/>\n", false, true},
      {"through via at the wire bend", "<via x=\"5\" y=\"0\" extent=\"1-16\" drill=\"0.3\"/>\n", true, true},
      {"through via at the smds", "<via x=\"10\" y=\"0\" extent=\"1-16\" drill=\"0.3\"/>\n", false, false},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    QString text = QString::fromUtf8(BoardText);
    text.replace(QStringLiteral("VIA"), QString::fromUtf8(c.via));
    TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(text);
    ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
    oSignal* signal = FirstSignal(*loaded.drawing);
    ASSERT_NE(signal, nullptr);
    const cConnectivityGraph& graph = signal->Graph();
    oContactRef* padRef = FirstChild<oContactRef>(signal, [](oAny* o) { return o->AsContactRef(); });
    ASSERT_TRUE(padRef && padRef->GetContact() && padRef->GetContact()->AsPad());
    oWire* bottom = FirstChild<oWire>(signal, [](oAny* o) { return o->AsWire(); });
    oWire* inner = FirstChild<oWire>(signal, [](oAny* o) { return o->AsWire(); }, 1);
    oWire* airwire = FirstChild<oWire>(signal, [](oAny* o) { return o->AsWire(); }, 2);
    ASSERT_TRUE(bottom && inner && airwire && airwire->IsAirwire());

    // The through-hole pad joins the bottom wire; the inner wire only over
    // a via that spans both layers.
    const QVector<oContact*> reached = graph.FindReachedContacts(inner, true);
    EXPECT_EQ(reached.contains(padRef->GetContact()), c.padReachesRoute2);
    EXPECT_EQ(graph.FindReachedContacts(bottom, true), QVector<oContact*>{padRef->GetContact()});
    EXPECT_EQ(graph.HasSeveralLayerGroups(airwire), c.layerGroupsAtSmds);
    // Airwires are no part of the graph.
    QVector<oAny*> objects;
    graph.GetObjectsAt(10 * MM, 0, 1, objects);
    for (oAny* object : objects)
      EXPECT_FALSE(object->AsWire());
  }
}
}  // namespace
