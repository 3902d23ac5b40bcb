// The decomposer protocol, the wires collector over boards, symbols and
// sheets, and the wire graph's components and closed outlines.
#include "decomposer.h"

#include "o_wire.h"
#include "standinobjects.h"

#include <gtest/gtest.h>

#include <memory>

extern "C" {
int talvo_test_app_kind = 1;
}

using namespace Standin;

namespace
{
#define TEST_BOX(Name, Kind, Base)                                 \
  class Name : public tBoxOf<Base>                                  \
  {                                                                 \
  public:                                                           \
    using tBoxOf<Base>::tBoxOf;                                     \
    STANDIN_KIND(Kind)                                              \
    oAny* Duplicate() const override { return new Name(*this); }    \
  };
TEST_BOX(tSheetBox, Sheet, oEditable)
TEST_BOX(tNetBox, Net, oBounded)
TEST_BOX(tSegmentBox, Segment, oBounded)
#undef TEST_BOX

// Containers of the kinds that take part in a walk: each hands itself to the
// visitor first and lets the walk into its children only when the visitor
// answers true (the board, sheet, signal, element ... classes do so).
template <class Kind>
class tWalked : public Kind
{
public:
  using Kind::Kind;
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override
  {
    if (!decomposer.Visit(this, transform))
      return false;
    Kind::Decompose(decomposer, transform);
    return true;
  }
};
using tWBoard = tWalked<tBoard>;
using tWSignal = tWalked<tSignal>;
using tWPolygon = tWalked<tPolygon>;
using tWElement = tWalked<tElement>;
using tWPackage = tWalked<tPackage>;
using tWGroup = tWalked<tGroup>;
using tWSymbol = tWalked<tSymbol>;
using tWSheet = tWalked<tSheetBox>;
using tWNet = tWalked<tNetBox>;
using tWSegment = tWalked<tSegmentBox>;

oWire* MakeWire(int x1, int y1, int x2, int y2, int layer = 1)
{
  oWire* wire = new oWire(nullptr);
  wire->Set(x1, y1, x2, y2, 100, layer, 0);
  return wire;
}

// Records what it is shown.
class cRecorder : public cDecomposer
{
public:
  bool Visit(oAny* object, const tTransform& transform) override
  {
    seen.append(object);
    translations.append(transform.TranslationX());
    return enter;
  }
  QVector<oAny*> seen;
  QVector<int> translations;
  bool enter = true;
};

TEST(Decomposer, DefaultsAndProtocol)
{
  cRecorder recorder;
  EXPECT_EQ(recorder.currentElement, nullptr);
  EXPECT_TRUE(recorder.splinesWhole);
  EXPECT_FALSE(recorder.placedPackages);
  EXPECT_TRUE(recorder.elementFlag);
  const int32_t line[4] = {0, 0, 10, 10};
  EXPECT_FALSE(recorder.SkipPrimitive(line));

  tWBoard board;
  tWSignal* signal = board.Add(new tWSignal);
  oWire* wire = signal->Add(MakeWire(0, 0, 10, 0));
  const tTransform shift(tRotation(), 7, 0);
  board.Decompose(recorder, shift);
  EXPECT_EQ(recorder.seen, (QVector<oAny*>{&board, signal, wire}));
  EXPECT_EQ(recorder.translations, (QVector<int>{7, 7, 7}));

  // A visitor that declines a container sees nothing inside it.
  cRecorder shallow;
  shallow.enter = false;
  board.Decompose(shallow, tTransform::Identity());
  EXPECT_EQ(shallow.seen, QVector<oAny*>{&board});
}

TEST(WiresCollector, BoardCollectsRoutedAndPlainWiresOfTheLayer)
{
  tWBoard board;
  tWSignal* signal = board.Add(new tWSignal);
  oWire* routed = signal->Add(MakeWire(0, 0, 10, 0, 1));
  signal->Add(MakeWire(0, 0, 10, 10, 16));
  signal->Add(MakeWire(0, 0, 5, 5, 19));  // airwire
  oWire* plain = board.Add(MakeWire(1, 1, 2, 2, 1));
  tWPolygon* polygon = signal->Add(new tWPolygon);
  polygon->Add(MakeWire(0, 0, 20, 0, 1));  // polygon edge
  tWElement* element = board.Add(new tWElement);
  tWPackage* package = element->Add(new tWPackage);
  package->Add(MakeWire(3, 3, 4, 4, 1));  // inside an element
  tWGroup* group = board.Add(new tWGroup);
  group->Add(MakeWire(5, 5, 6, 6, 1));  // inside another container
  oWire* plainLater = board.Add(MakeWire(8, 8, 9, 9, 1));

  cWiresCollector collector(1);
  board.Decompose(collector, tTransform(tRotation(), 1000, 1000));
  EXPECT_EQ(collector.Wires(), (QVector<oWire*>{routed, plain, plainLater}));
  // Positions as stored: the transformation is not applied.
  EXPECT_EQ(collector.Wires()[0]->X2(), 10);

  cWiresCollector unrouted(19);
  board.Decompose(unrouted, tTransform::Identity());
  EXPECT_TRUE(unrouted.Wires().isEmpty());
}

TEST(WiresCollector, SymbolsAndPackagesAreEnteredSegmentsAreNot)
{
  tWSymbol symbol;
  oWire* a = symbol.Add(MakeWire(0, 0, 1, 0, 94));
  symbol.Add(MakeWire(0, 0, 2, 0, 95));
  cWiresCollector fromSymbol(94);
  symbol.Decompose(fromSymbol, tTransform::Identity());
  EXPECT_EQ(fromSymbol.Wires(), QVector<oWire*>{a});

  tWSheet sheet;
  oWire* drawn = sheet.Add(MakeWire(0, 0, 5, 0, 91));
  tWNet* net = sheet.Add(new tWNet);
  tWSegment* segment = net->Add(new tWSegment);
  segment->Add(MakeWire(0, 5, 5, 5, 91));  // net wire
  cWiresCollector fromSheet(91);
  sheet.Decompose(fromSheet, tTransform::Identity());
  EXPECT_EQ(fromSheet.Wires(), QVector<oWire*>{drawn});
}

// Owns the wires of a graph test.
struct tWires
{
  std::vector<std::unique_ptr<oWire>> owned;
  QVector<oWire*> list;
  oWire* Add(int x1, int y1, int x2, int y2)
  {
    owned.emplace_back(MakeWire(x1, y1, x2, y2));
    list.append(owned.back().get());
    return owned.back().get();
  }
};

TEST(WireGraph, VerticesEdgesAndParallelWires)
{
  tWires wires;
  oWire* arc1 = wires.Add(0, 0, 10, 0);
  oWire* arc2 = wires.Add(10, 0, 0, 0);  // the other half of a circle
  wires.Add(20, 20, 20, 20);             // zero length
  cWireGraph graph(wires.list);
  EXPECT_EQ(graph.VertexCount(), 3);
  ASSERT_EQ(graph.EdgeCount(), 1);
  EXPECT_EQ(graph.Edge(0).wires, (QVector<oWire*>{arc1, arc2}));
  EXPECT_EQ(graph.Vertex(0).outgoing, QVector<int>{0});
  EXPECT_EQ(graph.Vertex(1).incoming, QVector<int>{0});

  const QVector<QVector<tPoint>> outlines = graph.ClosedOutlines();
  ASSERT_EQ(outlines.size(), 1);
  EXPECT_EQ(outlines[0], (QVector<tPoint>{{0, 0}, {10, 0}}));
  EXPECT_EQ(graph.Components().size(), 2);

  // Adding: existing vertices take the new weight; an edge needs two
  // existing, different vertices.
  EXPECT_EQ(graph.AddVertex({0, 0}, 5), 0);
  EXPECT_EQ(graph.Vertex(0).weight, 5);
  EXPECT_FALSE(graph.AddEdge({0, 0}, {99, 99}, 1, {}));
  EXPECT_FALSE(graph.AddEdge({0, 0}, {0, 0}, 1, {}));
  EXPECT_TRUE(graph.AddEdge({10, 0}, {0, 0}, 3, {}));
  EXPECT_EQ(graph.EdgeCount(), 1);
  EXPECT_EQ(graph.Edge(0).weight, 3);
  EXPECT_TRUE(graph.AddEdge({20, 20}, {0, 0}, 1, {}));
  EXPECT_EQ(graph.Components().size(), 1);  // caches follow the change
}

TEST(WireGraph, ClosedOutlinesOfShapes)
{
  struct tCase
  {
    const char* name;
    QVector<QVector<int>> wires;
    int outlines;
    int firstOutlineSize;
  } cases[] = {
      {"rectangle", {{0, 0, 10, 0}, {10, 0, 10, 5}, {10, 5, 0, 5}, {0, 5, 0, 0}}, 1, 4},
      {"rectangle drawn in mixed directions", {{0, 0, 10, 0}, {10, 5, 10, 0}, {10, 5, 0, 5}, {0, 0, 0, 5}}, 1, 4},
      {"open polyline", {{0, 0, 10, 0}, {10, 0, 10, 5}, {10, 5, 0, 5}}, 0, 0},
      {"triangle with a tail", {{0, 0, 10, 0}, {10, 0, 5, 5}, {5, 5, 0, 0}, {5, 5, 5, 20}}, 1, 3},
      {"square with a diagonal", {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}, {0, 0, 10, 10}},
       3, 4},
      {"two separate triangles", {{0, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 0, 0}, {5, 5, 6, 5}, {6, 5, 5, 6}, {5, 6, 5, 5}},
       2, 3},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    tWires wires;
    for (const QVector<int>& w : c.wires)
      wires.Add(w[0], w[1], w[2], w[3]);
    cWireGraph graph(wires.list);
    const QVector<QVector<tPoint>> outlines = graph.ClosedOutlines();
    ASSERT_EQ(outlines.size(), c.outlines);
    if (c.outlines)
    {
      EXPECT_EQ(outlines[0].size(), c.firstOutlineSize);
    }
    // Every outline is a closed walk along wires of the graph.
    for (const QVector<tPoint>& outline : outlines)
      for (int i = 0; i < outline.size(); ++i)
      {
        const int a = graph.FindVertex(outline[i]);
        const int b = graph.FindVertex(outline[(i + 1) % outline.size()]);
        EXPECT_GE(graph.FindEdge(a, b), 0);
      }
  }
}

TEST(WireGraph, LoopLimitAndComponentAroundAPoint)
{
  tWires wires;
  // A 3 x 3 grid of unit squares has many simple cycles.
  for (int y = 0; y <= 3; ++y)
    for (int x = 0; x < 3; ++x)
      wires.Add(x, y, x + 1, y);
  for (int x = 0; x <= 3; ++x)
    for (int y = 0; y < 3; ++y)
      wires.Add(x, y, x, y + 1);
  wires.Add(50, 50, 60, 60);
  cWireGraph graph(wires.list);
  EXPECT_EQ(graph.Loops(5).size(), 5);
  EXPECT_EQ(graph.Loops(500).size(), 213);
  EXPECT_EQ(graph.ClosedOutlines(20).size(), 20);

  const cWireGraph around = graph.ComponentAt({3, 3});
  EXPECT_EQ(around.VertexCount(), 16);
  EXPECT_EQ(around.EdgeCount(), 24);
  EXPECT_EQ(graph.ComponentAt({60, 60}).EdgeCount(), 1);
  EXPECT_EQ(graph.ComponentAt({61, 60}).VertexCount(), 0);
}
}  // namespace
