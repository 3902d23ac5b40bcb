// Polygons: the <polygon> element with its vertices, reading errors, the
// outline kept closed while edges go, merging of straight edges, layer
// changes that move a polygon into or out of a board signal, and the outline
// as a polygon-engine buffer.

#include "o_polygon.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_signal.h"
#include "o_wire.h"
#include "objectproperties.h"
#include "parsexml.h"
#include "anyplotdevice.h"
#include "polygonengine.h"
#include "settings.h"
#include "standinobjects.h"

#include "plainobjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
constexpr int32_t MM = 320000;

// A board drawing whose every layer is available and shown, with a signal
// and a plain container in the board.
struct tPolygonFixture
{
  oDrawing drawing;
  oBoard* board;
  oSignal* signal;
  Standin::tBox* box;

  tPolygonFixture()
  {
    tLayerAttributeTable& table = drawing.EditParameters().LayerAttributes();
    for (int layer = 1; layer < 256; ++layer)
      table.flags[layer] = 0x0F;
    board = new oBoard(nullptr);
    drawing.SetContent(board);
    signal = new oSignal(nullptr);
    board->InsertObject(signal, nullptr);
    box = new Standin::tBox();
    board->InsertObject(box, nullptr);
  }
};

struct tReadResult
{
  oPolygon* polygon = nullptr;  // owned by the parent
  QStringList warnings;
  bool error = false;
  QString errorText;
  QString written;
};

using PlainObjects::Written;

tReadResult ReadOne(oAny* parent, const QString& element)
{
  const PlainObjects::tReadElement r = PlainObjects::ReadElement(parent, element, ReadPolygonXml);
  return {r.object ? r.object->AsPolygon() : nullptr, r.warnings, r.error, r.errorText, r.written};
}

const QString kSquare = QStringLiteral("<vertex x=\"0\" y=\"0\"/>\n<vertex x=\"10\" y=\"0\"/>\n"
                                       "<vertex x=\"10\" y=\"10\"/>\n<vertex x=\"0\" y=\"10\"/>\n");

// A square polygon in the container, edges of 10 mm from (0, 0).
oPolygon* AddSquare(oAny* parent, int layer = 21)
{
  const tReadResult r =
      ReadOne(parent, QStringLiteral("<polygon width=\"0.254\" layer=\"%1\">\n").arg(layer) + kSquare + "</polygon>\n");
  return r.polygon;
}

TEST(PolygonXml, RoundTripsByteForByte)
{
  struct tCase
  {
    bool inSignal;
    const char* text;
  };
  const tCase cases[] = {
      {false, "<polygon width=\"0.254\" layer=\"21\">\n<vertex x=\"0\" y=\"0\"/>\n<vertex x=\"10\" y=\"0\" "
              "curve=\"90\"/>\n<vertex x=\"10\" y=\"10\"/>\n</polygon>\n"},
      {false, "<polygon width=\"0\" layer=\"41\" spacing=\"0.5\" pour=\"hatch\" locked=\"yes\">\n<vertex x=\"-1.5\" "
              "y=\"0.000003125\"/>\n<vertex x=\"2\" y=\"0\" curve=\"-45.5\"/>\n<vertex x=\"2\" y=\"3\"/>\n</polygon>\n"},
      {true, "<polygon width=\"0.4064\" layer=\"1\">\n<vertex x=\"0\" y=\"0\"/>\n<vertex x=\"5\" y=\"0\"/>\n"
             "<vertex x=\"5\" y=\"5\"/>\n</polygon>\n"},
      {true, "<polygon width=\"0.3\" layer=\"16\" spacing=\"1\" pour=\"cutout\" isolate=\"0.25\" orphans=\"yes\" "
             "thermals=\"no\" rank=\"3\">\n<vertex x=\"0\" y=\"0\"/>\n<vertex x=\"5\" y=\"0\"/>\n"
             "<vertex x=\"5\" y=\"5\"/>\n</polygon>\n"},
  };
  for (const tCase& c : cases)
  {
    tPolygonFixture f;
    const tReadResult r = ReadOne(c.inSignal ? static_cast<oAny*>(f.signal) : f.box, QLatin1String(c.text));
    ASSERT_TRUE(r.polygon) << c.text;
    EXPECT_TRUE(r.warnings.isEmpty()) << r.warnings.join("\n").toStdString();
    EXPECT_EQ(r.written, QLatin1String(c.text));
  }
}

TEST(PolygonXml, DefaultsAreLeftOut)
{
  tPolygonFixture f;
  const QString text = QStringLiteral(
      "<polygon width=\"0.254\" layer=\"1\" spacing=\"1.27\" pour=\"solid\" isolate=\"0\" orphans=\"no\" "
      "thermals=\"yes\" rank=\"1\" locked=\"no\">\n") + kSquare + "</polygon>\n";
  const QString expected = QStringLiteral("<polygon width=\"0.254\" layer=\"1\">\n") + kSquare + "</polygon>\n";
  EXPECT_EQ(ReadOne(f.signal, text).written, expected);
  // Outside a signal the signal attributes are not written at all.
  const tReadResult plain = ReadOne(f.box, text);
  EXPECT_EQ(plain.written, expected);
  EXPECT_EQ(plain.polygon->GetRank(), 0);
}

TEST(PolygonXml, VerticesBecomeClosedEdges)
{
  tPolygonFixture f;
  // A repeated start vertex is dropped.
  const tReadResult closed = ReadOne(
      f.box, "<polygon width=\"0\" layer=\"21\">\n<vertex x=\"0\" y=\"0\"/>\n<vertex x=\"10\" y=\"0\"/>\n"
             "<vertex x=\"10\" y=\"10\"/>\n<vertex x=\"0\" y=\"0\"/>\n</polygon>\n");
  ASSERT_TRUE(closed.polygon);
  const QVector<oWire*> edges = closed.polygon->Wires();
  ASSERT_EQ(edges.size(), 3);
  EXPECT_EQ(edges[0]->GetEndPoint(1), (tPoint{10 * MM, 0}));
  EXPECT_EQ(edges[1]->GetEndPoint(1), (tPoint{10 * MM, 10 * MM}));
  EXPECT_EQ(edges[2]->GetEndPoint(1), (tPoint{0, 0}));
  for (const oWire* edge : edges)
    EXPECT_EQ(edge->GetStyle(), WIRE_STYLE_CONTINUOUS);

  // A vertex at the previous point gives its curve to the previous edge.
  const tReadResult repeated = ReadOne(
      f.signal, "<polygon width=\"0\" layer=\"1\">\n<vertex x=\"0\" y=\"0\"/>\n<vertex x=\"10\" y=\"0\"/>\n"
                "<vertex x=\"10\" y=\"0\" curve=\"45\"/>\n<vertex x=\"10\" y=\"10\"/>\n</polygon>\n");
  ASSERT_TRUE(repeated.polygon);
  const QVector<oWire*> signalEdges = repeated.polygon->Wires();
  ASSERT_EQ(signalEdges.size(), 3);
  EXPECT_EQ(signalEdges[1]->GetCurve(), 45000000);
  EXPECT_EQ(signalEdges[1]->GetEndPoint(1), (tPoint{10 * MM, 10 * MM}));
  for (const oWire* edge : signalEdges)
  {
    EXPECT_EQ(edge->GetStyle(), POLYGON_SIGNAL_EDGE_STYLE);
    EXPECT_EQ(edge->GetLayer(), 1);
  }
}

TEST(PolygonXml, RankIsCheckedInsideSignalsOnly)
{
  tPolygonFixture f;
  const QString body = QStringLiteral(" rank=\"7\">\n") + kSquare + "</polygon>\n";
  const tReadResult inSignal = ReadOne(f.signal, "<polygon width=\"0\" layer=\"1\"" + body);
  ASSERT_TRUE(inSignal.polygon);
  EXPECT_EQ(inSignal.polygon->GetRank(), 1);
  ASSERT_EQ(inSignal.warnings.size(), 1);
  EXPECT_TRUE(inSignal.warnings[0].contains("invalid value '7' for attribute 'rank'"));

  const tReadResult outside = ReadOne(f.box, "<polygon width=\"0\" layer=\"1\"" + body);
  ASSERT_TRUE(outside.polygon);
  EXPECT_EQ(outside.polygon->GetRank(), 0);
  EXPECT_TRUE(outside.warnings.isEmpty());
  EXPECT_FALSE(outside.written.contains("rank"));
}

TEST(PolygonXml, FaultsAreReported)
{
  struct tCase
  {
    const char* text;
    bool kept;
    bool error;
    const char* message;
  };
  const tCase cases[] = {
      {"<polygon width=\"0\">\n<vertex x=\"0\" y=\"0\"/>\n<vertex x=\"1\" y=\"0\"/>\n<vertex x=\"1\" y=\"1\"/>\n"
       "</polygon>",
       false, true, "layer"},
      {"<polygon width=\"0\" layer=\"21\">\n</polygon>", false, false, "vertex"},
      {"<polygon width=\"-1\" layer=\"21\" color=\"red\">\n<vertex x=\"0\" y=\"0\" z=\"1\"/>\n"
       "<vertex x=\"1\" y=\"0\"/>\n<vertex x=\"1\" y=\"nan\"/>\n<frame/>\n</polygon>",
       true, false, "unknown attribute 'z'"},
  };
  for (const tCase& c : cases)
  {
    tPolygonFixture f;
    const tReadResult r = ReadOne(f.box, QLatin1String(c.text));
    EXPECT_EQ(r.polygon != nullptr, c.kept) << c.text;
    EXPECT_EQ(r.error, c.error) << c.text;
    const QString all = r.warnings.join("\n") + r.errorText;
    EXPECT_TRUE(all.contains(QLatin1String(c.message))) << all.toStdString();
  }
  // The third case: every fault was warned about and the defaults stayed.
  tPolygonFixture f;
  const tReadResult r = ReadOne(f.box, QLatin1String(cases[2].text));
  const QString all = r.warnings.join("\n");
  EXPECT_TRUE(all.contains("invalid value '-1' for attribute 'width'"));
  EXPECT_TRUE(all.contains("unknown attribute 'color'"));
  EXPECT_TRUE(all.contains("invalid value 'nan' for attribute 'y'"));
  EXPECT_TRUE(all.contains("skipped unexpected tag <frame>"));
  // The vertex whose y was refused lies at (1, 0) and joins the one before.
  EXPECT_EQ(r.polygon->Wires().size(), 2);
}

TEST(PolygonXml, CutoutOffCopperBecomesSolid)
{
  tPolygonFixture f;
  const tReadResult r =
      ReadOne(f.box, QStringLiteral("<polygon width=\"0\" layer=\"21\" pour=\"cutout\">\n") + kSquare + "</polygon>\n");
  ASSERT_TRUE(r.polygon);
  EXPECT_EQ(r.polygon->GetPour(), POLYGON_POUR_SOLID);
}

TEST(Polygon, DeletingACornerKeepsTheOutlineClosed)
{
  tPolygonFixture f;
  oPolygon* polygon = AddSquare(f.box);
  ASSERT_TRUE(polygon);
  const QVector<oWire*> edges = polygon->Wires();
  // Near the end of the first edge: the edge starting there goes.
  const tPoint near{10 * MM - 5, 3};
  EXPECT_EQ(polygon->DeleteEdge(edges[0], &near, false), 1);
  const QVector<oWire*> left = polygon->Wires();
  ASSERT_EQ(left.size(), 3);
  EXPECT_EQ(left[0], edges[0]);
  EXPECT_EQ(left[0]->GetEndPoint(1), (tPoint{10 * MM, 10 * MM}));
  EXPECT_EQ(left[1]->GetEndPoint(0), (tPoint{10 * MM, 10 * MM}));

  // Without a pick point an unselected edge is refused.
  EXPECT_EQ(polygon->DeleteEdge(left[1], nullptr, false), -1);
  EXPECT_EQ(polygon->Wires().size(), 3);
}

TEST(Polygon, OptimizeMergesStraightContinuations)
{
  tPolygonFixture f;
  const tReadResult r = ReadOne(
      f.box, "<polygon width=\"0\" layer=\"21\">\n<vertex x=\"0\" y=\"0\"/>\n<vertex x=\"5\" y=\"0\"/>\n"
             "<vertex x=\"10\" y=\"0\"/>\n<vertex x=\"10\" y=\"10\"/>\n<vertex x=\"5\" y=\"5\"/>\n"
             "<vertex x=\"2\" y=\"2\"/>\n</polygon>\n");
  ASSERT_TRUE(r.polygon);
  r.polygon->Optimize(cBitSet());
  EXPECT_EQ(Written(*r.polygon),
            "<polygon width=\"0\" layer=\"21\">\n<vertex x=\"0\" y=\"0\"/>\n<vertex x=\"10\" y=\"0\"/>\n"
            "<vertex x=\"10\" y=\"10\"/>\n</polygon>\n");

  // While optimizing is deferred, the request is only noted.
  const tReadResult deferred = ReadOne(
      f.box, "<polygon width=\"0\" layer=\"21\">\n<vertex x=\"0\" y=\"0\"/>\n<vertex x=\"5\" y=\"0\"/>\n"
             "<vertex x=\"10\" y=\"0\"/>\n<vertex x=\"10\" y=\"10\"/>\n</polygon>\n");
  PolygonOptimizeDeferral() = 2;
  deferred.polygon->Optimize(cBitSet());
  EXPECT_EQ(PolygonOptimizeDeferral(), 1);
  EXPECT_EQ(deferred.polygon->Wires().size(), 4);
  PolygonOptimizeDeferral() = 0;
}

TEST(Polygon, EmptinessOfFewEdges)
{
  oPolygon polygon;
  EXPECT_TRUE(polygon.Empty());
  oWire* a = new oWire(&polygon);
  a->Set(0, 0, MM, 0, 0, 21, 0);
  a->SetCurve(90000000);
  polygon.AddChild(a);
  EXPECT_TRUE(polygon.Empty());
  oWire* b = new oWire(&polygon);
  b->Set(MM, 0, 0, 0, 0, 21, 0);
  b->SetCurve(-90000000);
  polygon.AddChild(b);
  EXPECT_TRUE(polygon.Empty());  // the two arcs cover the same line
  b->SetCurve(90000000);
  EXPECT_FALSE(polygon.Empty());
  EXPECT_FALSE(polygon.Empty(1));
}

TEST(Polygon, LayerChangeMovesBetweenSignalAndBoard)
{
  tPolygonFixture f;
  oPolygon* pour = AddSquare(f.signal, 1);
  ASSERT_TRUE(pour);
  EXPECT_TRUE(pour->InSignal());
  pour->ChangeLayer(21);
  EXPECT_EQ(pour->GetParent(), f.board);
  EXPECT_EQ(pour->GetLayer(), 21);
  EXPECT_EQ(pour->GetRank(), 1);
  for (const oWire* edge : pour->Wires())
  {
    EXPECT_EQ(edge->GetStyle(), WIRE_STYLE_CONTINUOUS);
    EXPECT_EQ(edge->GetLayer(), 21);
  }

  // A plain polygon put on copper goes into the board's new signal.
  oPolygon* plain = AddSquare(f.box, 21);
  plain->ChangeLayer(16);
  oSignal* made = plain->GetParent() ? plain->GetParent()->AsSignal() : nullptr;
  ASSERT_TRUE(made);
  EXPECT_EQ(made->GetParent(), f.board);
  EXPECT_EQ(made->GetNetClass(), f.drawing.EditParameters().GetNetClass());
  EXPECT_EQ(plain->GetRank(), 1);
  for (const oWire* edge : plain->Wires())
    EXPECT_EQ(edge->GetStyle(), POLYGON_SIGNAL_EDGE_STYLE);
}

TEST(Polygon, PropertyChangesFollowTheRules)
{
  tPolygonFixture f;
  oPolygon* plain = AddSquare(f.box, 21);
  plain->ChangeWidth(MM);
  for (const oWire* edge : plain->Wires())
    EXPECT_EQ(edge->GetWidth(), MM);
  plain->ChangePour(POLYGON_POUR_CUTOUT);  // not on a copper layer
  EXPECT_EQ(plain->GetPour(), POLYGON_POUR_SOLID);
  plain->ChangeRank(3);  // outside a signal
  EXPECT_EQ(plain->GetRank(), 0);
  EXPECT_FALSE(plain->CanChangeProperty(PROP_ISOLATE));
  EXPECT_FALSE(plain->CanChangeProperty(PROP_SPACING));

  oPolygon* pour = AddSquare(f.signal, 1);
  tObjectProperties properties;
  properties.Changed = cBitSet{PROP_POUR, PROP_RANK, PROP_ISOLATE, PROP_SPACING};
  properties.Pour = POLYGON_POUR_HATCH;
  properties.Rank = 4;
  properties.Isolate = MM / 2;
  properties.Spacing = MM;
  pour->SetProperties(properties);
  EXPECT_EQ(pour->GetPour(), POLYGON_POUR_HATCH);
  EXPECT_EQ(pour->GetRank(), 4);
  EXPECT_EQ(pour->GetIsolate(), MM / 2);
  EXPECT_EQ(pour->GetSpacing(), MM);
  EXPECT_TRUE(properties.Changed.IsEmpty());
  EXPECT_TRUE(pour->CanChangeProperty(PROP_SPACING));
  EXPECT_TRUE(pour->CanChangeProperty(PROP_THERMALS));
}

TEST(Polygon, OutlinePointsFollowEdgesAndArcs)
{
  tPolygonFixture f;
  oPolygon* square = AddSquare(f.box);
  std::unique_ptr<tMpafPolygon, decltype(&std::free)> outline(square->GetOutlinePoints(tTransform::Identity()),
                                                               &std::free);
  ASSERT_TRUE(outline);
  ASSERT_EQ(outline->count, 5);  // four corners and the closing entry
  EXPECT_EQ(outline->Point(0).x, 0);
  EXPECT_EQ(outline->Point(2).x, 10 * MM);
  EXPECT_EQ(outline->Point(2).y, 10 * MM);
  EXPECT_TRUE(outline->Next()->IsEnd());

  const tReadResult arc = ReadOne(
      f.box, "<polygon width=\"0\" layer=\"21\">\n<vertex x=\"0\" y=\"0\"/>\n<vertex x=\"10\" y=\"0\" "
             "curve=\"180\"/>\n</polygon>\n");
  ASSERT_TRUE(arc.polygon);
  std::unique_ptr<tMpafPolygon, decltype(&std::free)> round(arc.polygon->GetOutlinePoints(tTransform::Identity()),
                                                            &std::free);
  ASSERT_TRUE(round);
  EXPECT_GT(round->count, 8);
  // The half circle from (10, 0) back to (0, 0) counter-clockwise lies above.
  for (int i = 0; i < round->count; ++i)
  {
    const tMpafPoint& p = round->Point(i);
    const double r = std::hypot(p.x - 5.0 * MM, double(p.y));
    EXPECT_GE(p.y, 0);
    EXPECT_NEAR(r, 5.0 * MM, 2.0) << i;
  }
}

TEST(Polygon, CopiesShareNoFill)
{
  tPolygonFixture f;
  oPolygon* polygon = AddSquare(f.box);
  polygon->SetFill(polygon->GetOutlinePoints(tTransform::Identity()));
  std::unique_ptr<oAny> copy(polygon->Duplicate());
  EXPECT_EQ(copy->AsPolygon()->GetFill(), nullptr);
  EXPECT_TRUE(copy->IsEqual(*polygon));
  oPolygon borrower;
  borrower.ShareFill(polygon);
  EXPECT_TRUE(borrower.IsFillBorrowed());
  EXPECT_EQ(borrower.GetFill(), polygon->GetFill());
  borrower.SetFill(nullptr);  // a borrowed fill is not freed here
  EXPECT_NE(polygon->GetFill(), nullptr);
}
}  // namespace

namespace
{
// Counts what is drawn.
class tCountingDevice : public AnyPlotDevice
{
public:
  void WideLine(int32_t, int32_t, int32_t, int32_t, int32_t, int) override { ++lines; }
  int lines = 0;
};

class tEditorCanvasDevice : public tCountingDevice
{
public:
  bool IsEditorCanvas() const override { return true; }
};

TEST(PolygonDrawing, OutlineWiresOnShownLayers)
{
  tPolygonFixture f;
  oPolygon* polygon = AddSquare(f.box, 21);
  // The editor canvas shows the outline wires.
  tEditorCanvasDevice editor;
  polygon->Draw(&editor, &f.drawing.EditParameters(), tTransform::Identity());
  EXPECT_EQ(editor.lines, 4);
  // Any other device draws a plain polygon as its filled area: the outline
  // strokes and the fill strokes.
  tCountingDevice device;
  polygon->Draw(&device, &f.drawing.EditParameters(), tTransform::Identity());
  EXPECT_GT(device.lines, 4);

  // A hidden layer draws nothing.
  f.drawing.EditParameters().LayerAttributes().flags[21] = 0x03;
  device.lines = 0;
  polygon->Draw(&device, &f.drawing.EditParameters(), tTransform::Identity());
  EXPECT_EQ(device.lines, 0);
}

TEST(Polygon, WiresMarkedAlike)
{
  tPolygonFixture f;
  oPolygon* polygon = AddSquare(f.box, 21);
  EXPECT_TRUE(polygon->AllWiresMarkedAlike(240));
  EXPECT_FALSE(polygon->AllWiresMarked(240));
  polygon->MarkAllChildren();
  EXPECT_TRUE(polygon->AllWiresMarked(240));
  EXPECT_TRUE(polygon->AllWiresMarkedAlike(240));
  polygon->Wires()[1]->ClearFlags(0x20);
  EXPECT_FALSE(polygon->AllWiresMarkedAlike(240));
  EXPECT_FALSE(polygon->AllWiresMarked(240));
  EXPECT_TRUE(polygon->AllWiresMarkedAlike(7));
}
}  // namespace
