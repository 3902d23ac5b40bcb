#include "o_spline.h"

#include "anyplotdevice.h"
#include "decomposer.h"
#include "o_board.h"
#include "picklist.h"
#include "support/drawingtext.h"
#include "support/recordingdevice.h"
#include "support/undofixture.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr int32_t MM = 320000;

// A board drawing text whose plain section holds the given lines.
QString BoardWithPlain(const QString& plain)
{
  QString text = QString::fromUtf8(TalvoTest::NewDrawingText(oDrawing::KIND_BOARD));
  text.replace(QStringLiteral("<plain>\n</plain>"), QStringLiteral("<plain>\n") + plain + QStringLiteral("</plain>"));
  return text;
}

const QString kSplineElement = QStringLiteral(
    "<spline width=\"0.254\" layer=\"20\" locked=\"no\">\n"
    "<vertex x=\"0\" y=\"0\"/>\n"
    "<vertex x=\"10\" y=\"20\"/>\n"
    "<vertex x=\"20\" y=\"20\"/>\n"
    "<vertex x=\"30\" y=\"0\"/>\n"
    "</spline>\n");

std::vector<oSpline*> SplinesOf(oDrawing& drawing)
{
  std::vector<oSpline*> splines;
  oBoard* board = drawing.GetContent() ? drawing.GetContent()->AsBoard() : nullptr;
  if (board)
    for (oAny* object : board->Children().ToVector())
      if (oSpline* spline = object->AsSpline())
        splines.push_back(spline);
  return splines;
}

// A spline without a drawing from its four control points.
std::unique_ptr<oSpline> NewSpline(tPoint p0, tPoint p1, tPoint p2, tPoint p3, int32_t width = 0)
{
  std::unique_ptr<oSpline> spline(new oSpline());
  const tPoint points[4] = {p0, p1, p2, p3};
  spline->SetControlPoints(points);
  spline->SetLayer(20);
  spline->SetWidth(width);
  return spline;
}

double Distance(tPoint a, tPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

class tLineCollector : public cContourCollector
{
public:
  void AddArcOutline(double, double, double, int32_t, int32_t, double, double, bool, int) override { ++arcs; }
  void AddSegment(tPoint, tPoint, int32_t) override { ++segments; }
  void AddThickLine(tPoint start, tPoint end, int32_t width, int) override
  {
    starts.push_back(start);
    ends.push_back(end);
    widths.push_back(width);
  }
  std::vector<tPoint> starts, ends;
  std::vector<int32_t> widths;
  int arcs = 0, segments = 0;
};

class tWireVisitor : public cDecomposer
{
public:
  bool Visit(oAny* object, const tTransform&) override
  {
    if (oSpline* spline = object->AsSpline())
      splines.push_back(spline);
    else if (oWire* wire = object->AsWire())
      wires.push_back({wire->GetEndPoint(0), wire->GetEndPoint(1), wire->GetWidth(), wire->GetLayer()});
    return false;
  }
  struct tSeen
  {
    tPoint start, end;
    int32_t width;
    int layer;
  };
  std::vector<oSpline*> splines;
  std::vector<tSeen> wires;
};
}  // namespace

// ---- the <spline> element ----

TEST(Spline, ElementReadsAndWritesBackUnchanged)
{
  const QString text = BoardWithPlain(kSplineElement);
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(text);
  ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
  EXPECT_EQ(loaded.report, QString());
  const std::vector<oSpline*> splines = SplinesOf(*loaded.drawing);
  ASSERT_EQ(splines.size(), 1u);
  const oSpline* spline = splines[0];
  EXPECT_EQ(spline->GetWidth(), 81280);
  EXPECT_EQ(spline->GetLayer(), 20);
  EXPECT_EQ(spline->ControlPoints()[1], (tPoint{10 * MM, 20 * MM}));
  // The wire end points are the first and the last control point.
  EXPECT_EQ(spline->GetEndPoint(0), (tPoint{0, 0}));
  EXPECT_EQ(spline->GetEndPoint(1), (tPoint{30 * MM, 0}));
  EXPECT_NE(spline->AsWire(), nullptr);
  EXPECT_EQ(spline->GetClassName(), QStringLiteral("Spline"));
  EXPECT_EQ(TalvoTest::DrawingToText(*loaded.drawing), text);
}

TEST(Spline, ReadingCases)
{
  struct tCase
  {
    const char* name;
    const char* element;
    size_t splines;
    int32_t width;
    const char* warning;  // part of the report, or "" for a clean read
  };
  const tCase cases[] = {
      {"three vertices give no spline",
       "<spline width=\"0.254\" layer=\"20\" locked=\"no\">\n<vertex x=\"0\" y=\"0\"/>\n<vertex x=\"1\" y=\"1\"/>\n"
       "<vertex x=\"2\" y=\"0\"/>\n</spline>\n",
       0, 0, ""},
      {"missing width takes the default",
       "<spline layer=\"20\">\n<vertex x=\"0\" y=\"0\"/>\n<vertex x=\"1\" y=\"1\"/>\n<vertex x=\"2\" y=\"1\"/>\n"
       "<vertex x=\"3\" y=\"0\"/>\n</spline>\n",
       1, SPLINE_DEFAULT_WIDTH, "missing attribute 'width' in tag <spline>"},
      {"a vertex without y contributes nothing",
       "<spline width=\"0\" layer=\"20\">\n<vertex x=\"0\" y=\"0\"/>\n<vertex x=\"1\"/>\n<vertex x=\"2\" y=\"1\"/>\n"
       "<vertex x=\"3\" y=\"0\"/>\n</spline>\n",
       0, 0, "missing attribute 'y' in tag <vertex>"},
      {"any layer is read as 20",
       "<spline width=\"0\" layer=\"1\">\n<vertex x=\"0\" y=\"0\"/>\n<vertex x=\"1\" y=\"1\"/>\n"
       "<vertex x=\"2\" y=\"1\"/>\n<vertex x=\"3\" y=\"0\"/>\n<vertex x=\"9\" y=\"9\"/>\n</spline>\n",
       1, 0, ""},
      {"unknown attribute is warned about",
       "<spline width=\"0\" layer=\"20\" grouprefs=\"g\">\n<vertex x=\"0\" y=\"0\"/>\n<vertex x=\"1\" y=\"1\"/>\n"
       "<vertex x=\"2\" y=\"1\"/>\n<vertex x=\"3\" y=\"0\"/>\n</spline>\n",
       1, 0, "grouprefs"},
  };
  for (const tCase& c : cases)
  {
    TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(BoardWithPlain(QString::fromLatin1(c.element)));
    ASSERT_TRUE(loaded.drawing) << c.name << ": " << loaded.report.toStdString();
    const std::vector<oSpline*> splines = SplinesOf(*loaded.drawing);
    EXPECT_EQ(splines.size(), c.splines) << c.name;
    if (!splines.empty())
    {
      EXPECT_EQ(splines[0]->GetWidth(), c.width) << c.name;
      EXPECT_EQ(splines[0]->GetLayer(), 20) << c.name;
      EXPECT_EQ(splines[0]->GetEndPoint(1), (tPoint{3 * MM, 0})) << c.name;
    }
    if (*c.warning)
      EXPECT_TRUE(loaded.report.contains(QString::fromLatin1(c.warning))) << c.name << ": "
                                                                           << loaded.report.toStdString();
    else
      EXPECT_EQ(loaded.report, QString()) << c.name;
  }
}

// ---- fitting and handles ----

TEST(Spline, FittingPassesThroughTheGivenPoints)
{
  oSpline spline;
  const tPoint q[4] = {{0, 0}, {3 * MM, 7 * MM}, {9 * MM, -2 * MM}, {12 * MM, 4 * MM}};
  spline.FitThroughPoints(q, 4);
  const tCubicSpline curve = spline.Curve();
  EXPECT_EQ(BezierPoint(curve, 0), q[0]);
  EXPECT_LE(Distance(BezierPoint(curve, 1.0 / 3), q[1]), 2);
  EXPECT_LE(Distance(BezierPoint(curve, 2.0 / 3), q[2]), 2);
  EXPECT_EQ(BezierPoint(curve, 1), q[3]);
  EXPECT_EQ(spline.GetEndPoint(0), q[0]);
  EXPECT_EQ(spline.GetEndPoint(1), q[3]);

  spline.FitThroughPoints(q, 3);
  EXPECT_LE(Distance(BezierPoint(spline.Curve(), 0.5), q[1]), 1);
  EXPECT_EQ(spline.GetEndPoint(1), q[2]);

  spline.FitThroughPoints(q, 2);
  // A straight line: the inner control points at the thirds.
  EXPECT_EQ(spline.ControlPoints()[1], (tPoint{1 * MM, 7 * MM / 3}));
  EXPECT_EQ(spline.ControlPoints()[2], (tPoint{2 * MM, 14 * MM / 3}));
}

TEST(Spline, NearestHandleWeightsTheEnds)
{
  std::unique_ptr<oSpline> spline = NewSpline({0, 0}, {10 * MM, 0}, {20 * MM, 0}, {30 * MM, 0});
  EXPECT_EQ(spline->NearestHandle({1 * MM, 0}), 1);
  // Between the start and the first inner handle (10 mm), the inner one
  // wins well before the middle.
  EXPECT_EQ(spline->NearestHandle({4 * MM, 0}), 2);
  EXPECT_EQ(spline->NearestHandle({19 * MM, 0}), 3);
  EXPECT_EQ(spline->NearestHandle({29 * MM, 1 * MM}), 4);
}

// ---- outline, decomposition and geometry ----

TEST(Spline, OutlineFollowsTheCurveWithinTheHullOfTheControlPoints)
{
  const int32_t b = 30 * MM, h = 10 * MM;
  std::unique_ptr<oSpline> spline = NewSpline({0, 0}, {b / 3, h}, {2 * b / 3, h}, {b, 0}, 20000);
  tLineCollector collector;
  EXPECT_FALSE(spline->AddOutline(collector, 0, 21, 0));
  EXPECT_TRUE(collector.starts.empty());
  ASSERT_TRUE(spline->AddOutline(collector, 1000, 20, 0));
  ASSERT_GE(collector.starts.size(), 2u);
  EXPECT_EQ(collector.starts.front(), (tPoint{0, 0}));
  EXPECT_EQ(collector.ends.back(), (tPoint{b, 0}));
  double area = 0;
  for (size_t i = 0; i < collector.starts.size(); ++i)
  {
    const tPoint s = collector.starts[i], e = collector.ends[i];
    if (i > 0)
    {
      EXPECT_EQ(s, collector.ends[i - 1]);
    }
    // Inside the hull of the control points: a trapezoid.
    EXPECT_GE(e.y, 0);
    EXPECT_LE(e.y, h);
    EXPECT_GE(e.x, 0);
    EXPECT_LE(e.x, b);
    EXPECT_EQ(collector.widths[i], 22000);
    area += (double(s.x) * e.y - double(e.x) * s.y) / 2;
  }
  // y = 3h t (1 - t) over x = b t: the area under the curve is b h / 2.
  EXPECT_NEAR(-area, double(b) * h / 2, double(b) * h / 2 * 0.005);
  // A thin spline is widened to the least outline width.
  collector = tLineCollector();
  spline->SetWidth(0);
  spline->AddOutline(collector, 0, 20, 0);
  EXPECT_EQ(collector.widths.front(), 8128);
}

TEST(Spline, DecomposesWholeOrIntoWiresAlongTheCurve)
{
  std::unique_ptr<oSpline> spline = NewSpline({0, 0}, {0, 10 * MM}, {10 * MM, 10 * MM}, {10 * MM, 0}, 1000);
  tWireVisitor whole;
  spline->Decompose(whole, tTransform::Identity());
  ASSERT_EQ(whole.splines.size(), 1u);
  EXPECT_TRUE(whole.wires.empty());

  tWireVisitor pieces;
  pieces.splinesWhole = false;
  spline->Decompose(pieces, tTransform::Identity());
  EXPECT_TRUE(pieces.splines.empty());
  ASSERT_GE(pieces.wires.size(), 8u);
  EXPECT_EQ(pieces.wires.front().start, (tPoint{0, 0}));
  EXPECT_EQ(pieces.wires.back().end, (tPoint{10 * MM, 0}));
  for (size_t i = 0; i < pieces.wires.size(); ++i)
  {
    EXPECT_EQ(pieces.wires[i].width, 8128);
    EXPECT_EQ(pieces.wires[i].layer, 20);
    if (i > 0)
    {
      EXPECT_EQ(pieces.wires[i].start, pieces.wires[i - 1].end);
    }
  }
}

TEST(Spline, BoundingRectCoversTheCurveGrownByTwiceTheWidth)
{
  std::unique_ptr<oSpline> spline = NewSpline({0, 0}, {0, 12 * MM}, {12 * MM, 12 * MM}, {12 * MM, 0}, 1000);
  const tRect rect = spline->GetBoundingRect();
  EXPECT_EQ(rect.x1, -2000);
  EXPECT_EQ(rect.y1, -2000);
  EXPECT_EQ(rect.x2, 12 * MM + 2000);
  // The curve's top is at 3/4 of the control points' height.
  EXPECT_EQ(rect.y2, 9 * MM + 2000);
}

TEST(Spline, ReverseTransformAndEquality)
{
  std::unique_ptr<oSpline> spline = NewSpline({0, 0}, {1 * MM, 2 * MM}, {3 * MM, 2 * MM}, {4 * MM, 0}, 500);
  std::unique_ptr<oAny> copy(spline->Duplicate());
  ASSERT_NE(copy->AsSpline(), nullptr);
  EXPECT_TRUE(spline->IsEqual(*copy));

  spline->Reverse();
  EXPECT_EQ(spline->ControlPoints()[0], (tPoint{4 * MM, 0}));
  EXPECT_EQ(spline->ControlPoints()[1], (tPoint{3 * MM, 2 * MM}));
  EXPECT_EQ(spline->GetEndPoint(0), (tPoint{4 * MM, 0}));
  EXPECT_EQ(spline->GetEndPoint(1), (tPoint{0, 0}));
  EXPECT_FALSE(spline->IsEqual(*copy));

  const tTransform shift(tRotation(0), 5 * MM, 1 * MM);
  spline->TransformPoints(shift);
  EXPECT_EQ(spline->ControlPoints()[3], (tPoint{5 * MM, 1 * MM}));
  EXPECT_EQ(spline->GetEndPoint(1), (tPoint{5 * MM, 1 * MM}));
  EXPECT_EQ(spline->GetLayer(), 20);
}

TEST(Spline, TransformMovesTheHandlesWhoseMarksAreClear)
{
  std::unique_ptr<oSpline> spline = NewSpline({0, 0}, {10 * MM, 0}, {20 * MM, 0}, {30 * MM, 0});
  const tTransform shift(tRotation(0), 0, 3 * MM);
  // Only the end handle moves: the start and the inner handles stay.
  spline->SetFlags(0x70);
  spline->Transform(shift, false);
  tPoint handles[4];
  spline->GetHandles(handles);
  EXPECT_EQ(handles[0], (tPoint{0, 0}));
  EXPECT_LE(Distance(handles[1], {10 * MM, 0}), 2);
  EXPECT_LE(Distance(handles[2], {20 * MM, 0}), 2);
  EXPECT_EQ(handles[3], (tPoint{30 * MM, 3 * MM}));
  EXPECT_EQ(spline->GetEndPoint(1), (tPoint{30 * MM, 3 * MM}));

  // All four marks: the control points move as they are.
  spline->SetFlags(0xF0);
  const tPoint before = spline->ControlPoints()[1];
  spline->Transform(shift, false);
  EXPECT_EQ(spline->ControlPoints()[1], (tPoint{before.x, before.y + 3 * MM}));
  EXPECT_EQ(spline->GetEndPoint(0), (tPoint{0, 3 * MM}));
}

TEST(Spline, LayerStaysOnDimensionAndWidthChangeIsOneUndoStep)
{
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(BoardWithPlain(kSplineElement));
  ASSERT_TRUE(loaded.drawing);
  oSpline* spline = SplinesOf(*loaded.drawing).at(0);
  EXPECT_TRUE(spline->GetLayerChoices().Contains(20));
  EXPECT_FALSE(spline->GetLayerChoices().Contains(21));
  EXPECT_FALSE(spline->ChangeLayer(21));
  EXPECT_EQ(spline->GetLayer(), 20);
  EXPECT_FALSE(spline->CanChangeProperty(PROP_LAYER));
  EXPECT_TRUE(spline->CanChangeProperty(PROP_WIDTH));

  TalvoTest::tUndoRecording undo(*loaded.drawing);
  const QString before = undo.Text();
  undo.Step([&] { EXPECT_TRUE(spline->ChangeWidth(1000)); });
  EXPECT_EQ(spline->GetWidth(), 1000);
  EXPECT_NE(undo.Text(), before);
  undo.handler.Undo();
  EXPECT_EQ(undo.Text(), before);
}

TEST(Spline, PickMeasuresTheDistanceToTheCurve)
{
  std::unique_ptr<oSpline> spline = NewSpline({0, 0}, {10 * MM, 0}, {20 * MM, 0}, {30 * MM, 0}, 5 * MM);
  // The pick ignores the width: at 2 mm beside the straight curve.
  cPickList pickList;
  pickList.SetSearch(15 * MM, 0, 0, cPickList::kNoDistance);
  spline->Pick(15 * MM, 2 * MM, pickList);
  ASSERT_EQ(pickList.Count(), 1);
  EXPECT_EQ(pickList.Distance(0), 2 * MM);
}

TEST(Spline, AHitNearAnEndMarksOnlyThatHandleToMove)
{
  std::unique_ptr<oSpline> spline = NewSpline({0, 0}, {10 * MM, 0}, {20 * MM, 0}, {30 * MM, 0});
  spline->SetFlags(OBJ_PICK_CANDIDATE);
  EXPECT_TRUE(spline->MarkForSelection(29 * MM, 0, 0, cBitSet(20), false));
  EXPECT_EQ(spline->GetFlags() & 0x2F0u, 0x270u);
  spline->ClearFlags(OBJ_PICK_CANDIDATE);
  spline->Transform(tTransform(tRotation(0), 0, 5 * MM), false);
  EXPECT_EQ(spline->GetEndPoint(0), (tPoint{0, 0}));
  EXPECT_EQ(spline->GetEndPoint(1), (tPoint{30 * MM, 5 * MM}));

  // Not hit, no click: a point exactly at the start grabs the start.
  std::unique_ptr<oSpline> other = NewSpline({0, 0}, {10 * MM, 0}, {20 * MM, 0}, {30 * MM, 0});
  EXPECT_FALSE(other->MarkForSelection(1, 0, 0, cBitSet(20), false));
  EXPECT_TRUE(other->MarkForSelection(0, 0, 0, cBitSet(20), false));
  EXPECT_EQ(other->GetFlags() & 0x2F0u, 0x2E0u);
  other->SetLockedField(true);
  other->ClearFlags(0x2F0);
  EXPECT_FALSE(other->MarkForSelection(0, 0, 0, cBitSet(20), false));
}

TEST(Spline, FollowingTheCursorFitsThroughTheCursorPoint)
{
  oSpline spline;
  spline.SetWidth(1000);
  spline.MovePoint(5 * MM, 7 * MM, 0);
  EXPECT_EQ(spline.ThroughCount(), 0);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(spline.ControlPoints()[i], (tPoint{5 * MM, 7 * MM}));
  EXPECT_EQ(spline.GetEndPoint(1), (tPoint{5 * MM, 7 * MM}));
}

TEST(Spline, WideSplineOnABoardDrawsItsOutline)
{
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(BoardWithPlain(kSplineElement));
  ASSERT_TRUE(loaded.drawing);
  oSpline* spline = SplinesOf(*loaded.drawing).at(0);
  TalvoTest::tRecordingDevice device;
  device.SetPenWidth(MM / 2);
  spline->Draw(&device, nullptr, tTransform::Identity());
  EXPECT_EQ(device.beziers, 0);
  EXPECT_EQ(device.polygons, 1);
  EXPECT_FALSE(device.lines.empty());
}
