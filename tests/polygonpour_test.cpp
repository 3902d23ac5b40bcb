// Pour calculation of board polygons, checked on small boards written as
// text: the poured copper is measured with the buffer queries (containment,
// area, distances), not compared with stored outlines.
#include "anyplotdevice.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_polygon.h"
#include "o_signal.h"
#include "polygonengine.h"
#include "polygonpour.h"
#include "pourcalculator.h"
#include "support/drawingtext.h"
#include "support/messagerecorder.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

namespace
{
constexpr int32_t MM = 320000;

// A board with a library package "P" of one round through-hole pad "1"
// (drill 0.8 mm, diameter 1.6 mm) and the elements A at (10, 10) and B at
// (20, 10); the signals and plain objects are given.
QString BoardText(const QString& signalsXml, const QString& rulesXml = QString(), const QString& plainXml = QString())
{
  return QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE talvo SYSTEM "talvo.dtd">
<talvo version="9.5.1">
<drawing>
<layers>
<layer number="1" name="Top" color="4" fill="1" visible="yes" active="yes"/>
<layer number="16" name="Bottom" color="1" fill="1" visible="yes" active="yes"/>
<layer number="17" name="Pads" color="2" fill="1" visible="yes" active="yes"/>
<layer number="18" name="Vias" color="2" fill="1" visible="yes" active="yes"/>
<layer number="20" name="Dimension" color="15" fill="1" visible="yes" active="yes"/>
<layer number="41" name="tRestrict" color="4" fill="10" visible="yes" active="yes"/>
</layers>
<board>
<plain>
%3</plain>
<libraries>
<library name="lib">
<packages>
<package name="P">
<pad name="1" x="0" y="0" drill="0.8" diameter="1.6"/>
</package>
</packages>
</library>
</libraries>
<classes>
<class number="0" name="default" width="0" drill="0"/>
</classes>
<designrules name="default">
%2</designrules>
<elements>
<element name="A" library="lib" package="P" value="" x="10" y="10"/>
<element name="B" library="lib" package="P" value="" x="20" y="10"/>
</elements>
<signals>
%1</signals>
</board>
</drawing>
</talvo>
)")
      .arg(signalsXml, rulesXml, plainXml);
}

// A rectangular polygon outline from (x1, y1) to (x2, y2) in mm.
QString Rectangle(double x1, double y1, double x2, double y2, const QString& attributes)
{
  return QStringLiteral("<polygon width=\"0.254\" layer=\"1\" %5>\n"
                        "<vertex x=\"%1\" y=\"%2\"/>\n<vertex x=\"%3\" y=\"%2\"/>\n"
                        "<vertex x=\"%3\" y=\"%4\"/>\n<vertex x=\"%1\" y=\"%4\"/>\n</polygon>\n")
      .arg(x1)
      .arg(y1)
      .arg(x2)
      .arg(y2)
      .arg(attributes);
}

struct tPourBoard
{
  TalvoTest::tLoadedDrawing loaded;
  oBoard* board = nullptr;

  explicit tPourBoard(const QString& text) : loaded(TalvoTest::DrawingFromText(text))
  {
    if (loaded.drawing)
      board = loaded.drawing->GetContent() ? loaded.drawing->GetContent()->AsBoard() : nullptr;
  }
  oPolygon* Polygon(const QString& signal, int index = 0) const
  {
    oSignal* s = board->FindSignal(signal);
    if (!s)
      return nullptr;
    cObjListIterator<oAny*> it;
    for (it.Begin(s->Children()); it.Current(); it.Next())
      if (oPolygon* polygon = it.Current()->AsPolygon())
        if (index-- == 0)
          return polygon;
    return nullptr;
  }
};

tMpafPoint At(double xMm, double yMm)
{
  return tMpafPoint{int32_t(std::lround(xMm * MM)), int32_t(std::lround(yMm * MM))};
}

bool Filled(const oPolygon* polygon, double xMm, double yMm)
{
  const tMpafPolygon* fill = polygon ? polygon->GetFill() : nullptr;
  return fill && fill->ContainsPoint(At(xMm, yMm), tMpafPolygon::ALL_CONTOURS, false);
}

// The smallest distance from the point to an edge of any contour (mm).
double EdgeDistance(const tMpafPolygon* fill, double xMm, double yMm)
{
  const tMpafPoint p = At(xMm, yMm);
  double best = std::numeric_limits<double>::max();
  for (const tMpafPolygon* c = fill; c && !c->IsEnd(); c = c->Next())
    for (int i = 0; i + 1 < c->count; ++i)
    {
      const double ax = c->Point(i).x, ay = c->Point(i).y;
      const double bx = c->Point(i + 1).x, by = c->Point(i + 1).y;
      const double dx = bx - ax, dy = by - ay;
      const double l2 = dx * dx + dy * dy;
      double t = l2 > 0 ? ((p.x - ax) * dx + (p.y - ay) * dy) / l2 : 0;
      t = std::max(0.0, std::min(1.0, t));
      best = std::min(best, std::hypot(ax + t * dx - p.x, ay + t * dy - p.y));
    }
  return best / MM;
}

int OuterContours(const tMpafPolygon* fill)
{
  int count = 0;
  for (const tMpafPolygon* c = fill; c && !c->IsEnd(); c = c->Next())
    if (c->flags & tMpafPolygon::FLAG_OUTER)
      ++count;
  return count;
}

// The copper area: outer contours less their holes (mm2).
double CopperArea(const tMpafPolygon* fill)
{
  double area = 0;
  for (const tMpafPolygon* c = fill; c && !c->IsEnd(); c = c->Next())
    area += (c->flags & tMpafPolygon::FLAG_OUTER ? 1 : -1) * c->Area(false);
  return area / (double(MM) * MM);
}

// The hole that a foreign pad of the board (radius 0.8 mm) leaves in a
// pour of width 0.254 mm and isolate 0.5 mm, up to the centre line of the
// outline strokes.
const double PAD_HOLE = M_PI * std::pow(0.8 + 0.5 + 0.127, 2);

// Rules with a wire-pad clearance below every isolate used here.
const QString SMALL_RULES = QStringLiteral("<param name=\"mdWirePad\" value=\"0.1mm\"/>\n"
                                           "<param name=\"mdWireWire\" value=\"0.1mm\"/>\n"
                                           "<param name=\"slThermalIsolate\" value=\"0.3mm\"/>\n");

struct tPourCase
{
  const char* name;
  QString signalsXml;
  std::function<void(const tPourBoard&)> check;
  QString rules = SMALL_RULES;
  QString plain = QString();
  // The package's pad gives no diameter: the board's ring rules size it.
  bool padWithoutDiameter = false;
};

// The copper radius of the pad without a diameter under the default ring
// rules: drill 0.8 mm, ring 0.2 mm raised to 10 mil.
const double RULES_PAD_RADIUS = (0.8 + 2 * 0.254) / 2;

class PolygonPour : public ::testing::TestWithParam<tPourCase>
{
};

TEST_P(PolygonPour, Board)
{
  const tPourCase& c = GetParam();
  QString text = BoardText(c.signalsXml, c.rules, c.plain);
  if (c.padWithoutDiameter)
    text.replace(QStringLiteral(" diameter=\"1.6\""), QString());
  tPourBoard b(text);
  ASSERT_TRUE(b.board) << b.loaded.report.toStdString();
  TalvoTest::tMessageRecorder messages;
  EXPECT_TRUE(b.board->CalculatePolygons(true, 0, false, tTransform::Identity()));
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
  c.check(b);
}

const tPourCase POUR_CASES[] = {
    {"ForeignPadKeepsIsolate",
     QStringLiteral("<signal name=\"GND\">\n") + Rectangle(0, 0, 30, 20, "isolate=\"0.5\"") +
         "</signal>\n<signal name=\"S2\">\n<contactref element=\"B\" pad=\"1\"/>\n</signal>\n",
     [](const tPourBoard& b) {
       const oPolygon* polygon = b.Polygon("GND");
       ASSERT_TRUE(polygon && polygon->GetFill());
       // The pad of S2 lies in a hole of the pour ...
       EXPECT_FALSE(Filled(polygon, 20, 10));
       EXPECT_TRUE(Filled(polygon, 5, 5));
       // ... whose edge (the centre line of the outline strokes, 0.127 mm
       // wide on each side) keeps 0.5 mm of copper clearance from the pad
       // (radius 0.8 mm), and not much more.
       const double edge = EdgeDistance(polygon->GetFill(), 20, 10);
       EXPECT_GE(edge, 0.8 + 0.5 + 0.127 - 0.001);
       EXPECT_LE(edge, 0.8 + 0.5 + 0.127 + 0.06);
       // A foreign pad not in the signal's way: one area with a hole for
       // each of the two pads (A is in no signal, so foreign as well).
       EXPECT_EQ(OuterContours(polygon->GetFill()), 1);
       EXPECT_FALSE(Filled(polygon, 10, 10));
       EXPECT_NEAR(CopperArea(polygon->GetFill()), 600.0 - 2 * PAD_HOLE, 0.2);
     }},
    {"OwnPadGetsThermal",
     QStringLiteral("<signal name=\"GND\">\n<contactref element=\"A\" pad=\"1\"/>\n") +
         Rectangle(0, 0, 30, 20, "isolate=\"0.5\"") + "</signal>\n",
     [](const tPourBoard& b) {
       const oPolygon* polygon = b.Polygon("GND");
       ASSERT_TRUE(polygon && polygon->GetFill());
       // Diagonally beside the pad the relief gap is free of copper; along the
       // axes the spokes reach the pad.
       const double gap = 0.8 + 0.15;
       EXPECT_FALSE(Filled(polygon, 10 + gap / std::sqrt(2.0), 10 + gap / std::sqrt(2.0)));
       EXPECT_TRUE(Filled(polygon, 10 + gap, 10));
       EXPECT_TRUE(Filled(polygon, 10, 10 - gap));
       EXPECT_TRUE(Filled(polygon, 10 + 0.5, 10));
       EXPECT_EQ(OuterContours(polygon->GetFill()), 1);
     }},
    {"OwnPadWithoutThermalsMerges",
     QStringLiteral("<signal name=\"GND\">\n<contactref element=\"A\" pad=\"1\"/>\n") +
         Rectangle(0, 0, 30, 20, "isolate=\"0.5\" thermals=\"no\"") + "</signal>\n",
     [](const tPourBoard& b) {
       const oPolygon* polygon = b.Polygon("GND");
       ASSERT_TRUE(polygon && polygon->GetFill());
       EXPECT_TRUE(Filled(polygon, 10, 10));
       EXPECT_TRUE(Filled(polygon, 10 + 0.67, 10 + 0.67));
       // Only the foreign pad of B leaves a hole.
       EXPECT_NEAR(CopperArea(polygon->GetFill()), 600.0 - PAD_HOLE, 0.2);
     }},
    {"OrphanDropped",
     QStringLiteral("<signal name=\"GND\">\n<contactref element=\"A\" pad=\"1\"/>\n") +
         Rectangle(0, 0, 30, 20, "isolate=\"0.5\"") +
         "</signal>\n<signal name=\"S2\">\n<wire x1=\"15\" y1=\"-5\" x2=\"15\" y2=\"25\" width=\"0.5\" layer=\"1\"/>\n"
         "</signal>\n",
     [](const tPourBoard& b) {
       const oPolygon* polygon = b.Polygon("GND");
       ASSERT_TRUE(polygon && polygon->GetFill());
       // The wire splits the pour; the half without a contact of GND goes.
       EXPECT_TRUE(Filled(polygon, 5, 5));
       EXPECT_FALSE(Filled(polygon, 25, 5));
       EXPECT_FALSE(Filled(polygon, 15, 5));
       EXPECT_EQ(OuterContours(polygon->GetFill()), 1);
     }},
    {"OrphanKept",
     QStringLiteral("<signal name=\"GND\">\n<contactref element=\"A\" pad=\"1\"/>\n") +
         Rectangle(0, 0, 30, 20, "isolate=\"0.5\" orphans=\"yes\"") +
         "</signal>\n<signal name=\"S2\">\n<wire x1=\"15\" y1=\"-5\" x2=\"15\" y2=\"25\" width=\"0.5\" layer=\"1\"/>\n"
         "</signal>\n",
     [](const tPourBoard& b) {
       const oPolygon* polygon = b.Polygon("GND");
       ASSERT_TRUE(polygon && polygon->GetFill());
       EXPECT_TRUE(Filled(polygon, 5, 5));
       EXPECT_TRUE(Filled(polygon, 25, 5));
       EXPECT_FALSE(Filled(polygon, 15, 5));
       EXPECT_EQ(OuterContours(polygon->GetFill()), 2);
       // The wire's copper keeps the clearance: the gap is at least
       // 0.5 (wire) + 2 * 0.5 (isolate) wide between the copper edges.
       EXPECT_FALSE(Filled(polygon, 15 + 0.25 + 0.5 + 0.127 - 0.01, 5));
       EXPECT_TRUE(Filled(polygon, 15 + 0.25 + 0.5 + 0.127 + 0.02, 5));
     }},
    {"LowerRankCutsHigherRank",
     QStringLiteral("<signal name=\"GND\">\n") + Rectangle(0, 0, 30, 20, "isolate=\"0.5\" rank=\"2\"") +
         "</signal>\n<signal name=\"VCC\">\n" + Rectangle(20, 2, 40, 18, "isolate=\"0.5\" rank=\"1\"") +
         "</signal>\n",
     [](const tPourBoard& b) {
       const oPolygon* gnd = b.Polygon("GND");
       const oPolygon* vcc = b.Polygon("VCC");
       ASSERT_TRUE(gnd && gnd->GetFill() && vcc && vcc->GetFill());
       EXPECT_FALSE(Filled(gnd, 25, 10));
       EXPECT_TRUE(Filled(vcc, 25, 10));
       EXPECT_TRUE(Filled(gnd, 5, 10));
       EXPECT_TRUE(Filled(gnd, 25, 1));
       // The cut keeps the isolate from the other polygon's outline.
       EXPECT_FALSE(Filled(gnd, 20 - 0.127 - 0.5 - 0.127 + 0.01, 5));
       EXPECT_TRUE(Filled(gnd, 20 - 0.127 - 0.5 - 0.127 - 0.03, 5));
     }},
    {"EqualRanksDoNotCut",
     QStringLiteral("<signal name=\"GND\">\n") + Rectangle(0, 0, 30, 20, "isolate=\"0.5\" rank=\"1\"") +
         "</signal>\n<signal name=\"VCC\">\n" + Rectangle(20, 2, 40, 18, "isolate=\"0.5\" rank=\"1\"") +
         "</signal>\n",
     [](const tPourBoard& b) {
       EXPECT_TRUE(Filled(b.Polygon("GND"), 25, 10));
       EXPECT_TRUE(Filled(b.Polygon("VCC"), 25, 10));
     }},
    {"OwnViaReliefOnlyWithViaThermals",
     QStringLiteral("<signal name=\"GND\">\n<via x=\"5\" y=\"5\" extent=\"1-16\" drill=\"0.4\" diameter=\"1\"/>\n") +
         Rectangle(0, 0, 30, 20, "isolate=\"0.5\"") + "</signal>\n",
     [](const tPourBoard& b) {
       const oPolygon* polygon = b.Polygon("GND");
       ASSERT_TRUE(polygon && polygon->GetFill());
       // Via thermals off: the via merges with the pour.
       EXPECT_TRUE(Filled(polygon, 5 + 0.55, 5 + 0.55));
       EXPECT_TRUE(Filled(polygon, 5, 5));
     }},
    {"OwnViaWithViaThermals",
     QStringLiteral("<signal name=\"GND\">\n<via x=\"5\" y=\"5\" extent=\"1-16\" drill=\"0.4\" diameter=\"1\"/>\n") +
         Rectangle(0, 0, 30, 20, "isolate=\"0.5\"") + "</signal>\n",
     [](const tPourBoard& b) {
       const oPolygon* polygon = b.Polygon("GND");
       ASSERT_TRUE(polygon && polygon->GetFill());
       EXPECT_FALSE(Filled(polygon, 5 + 0.55, 5 + 0.55));
       EXPECT_TRUE(Filled(polygon, 5 + 0.65, 5));
       EXPECT_EQ(OuterContours(polygon->GetFill()), 1);
     },
     SMALL_RULES + "<param name=\"slThermalsForVias\" value=\"1\"/>\n"},
    {"ForeignViaAndWireKeepIsolate",
     QStringLiteral("<signal name=\"GND\">\n") + Rectangle(0, 0, 30, 20, "isolate=\"0.5\"") +
         "</signal>\n<signal name=\"S2\">\n<via x=\"5\" y=\"5\" extent=\"1-16\" drill=\"0.4\" diameter=\"1\"/>\n"
         "<wire x1=\"5\" y1=\"15\" x2=\"25\" y2=\"15\" width=\"0.4\" layer=\"1\"/>\n"
         "<wire x1=\"5\" y1=\"18\" x2=\"25\" y2=\"18\" width=\"0.4\" layer=\"16\"/>\n</signal>\n",
     [](const tPourBoard& b) {
       const oPolygon* polygon = b.Polygon("GND");
       ASSERT_TRUE(polygon && polygon->GetFill());
       const double via = EdgeDistance(polygon->GetFill(), 5, 5);
       EXPECT_GE(via, 0.5 + 0.5 + 0.127 - 0.001);
       EXPECT_LE(via, 0.5 + 0.5 + 0.127 + 0.06);
       EXPECT_FALSE(Filled(polygon, 15, 15 + 0.2 + 0.5 + 0.127 - 0.01));
       EXPECT_TRUE(Filled(polygon, 15, 15 + 0.2 + 0.5 + 0.127 + 0.01));
       // A wire on another layer leaves the pour alone.
       EXPECT_TRUE(Filled(polygon, 15, 18));
     }},
    {"DimensionKeepsCopperDistance",
     QStringLiteral("<signal name=\"GND\">\n") + Rectangle(0, 0, 30, 20, "isolate=\"0.5\"") + "</signal>\n",
     [](const tPourBoard& b) {
       const oPolygon* polygon = b.Polygon("GND");
       ASSERT_TRUE(polygon && polygon->GetFill());
       // 40 mil (1.016 mm) from the dimension line to the stroke edge.
       EXPECT_FALSE(Filled(polygon, 25, 15));
       EXPECT_FALSE(Filled(polygon, 25, 15 + 1.016 + 0.127 - 0.02));
       EXPECT_TRUE(Filled(polygon, 25, 15 + 1.016 + 0.127 + 0.02));
       EXPECT_GE(EdgeDistance(polygon->GetFill(), 25, 5), 0.5 + 1.016 + 0.127 - 0.001);
     },
     SMALL_RULES,
     QStringLiteral("<wire x1=\"-5\" y1=\"15\" x2=\"35\" y2=\"15\" width=\"0\" layer=\"20\"/>\n"
                    "<hole x=\"25\" y=\"5\" drill=\"1\"/>\n")},
    {"DimensionWithoutCopperDistanceOnlyHolesCut",
     QStringLiteral("<signal name=\"GND\">\n") + Rectangle(0, 0, 30, 20, "isolate=\"0.5\"") + "</signal>\n",
     [](const tPourBoard& b) {
       const oPolygon* polygon = b.Polygon("GND");
       ASSERT_TRUE(polygon && polygon->GetFill());
       EXPECT_TRUE(Filled(polygon, 25, 15));
       EXPECT_FALSE(Filled(polygon, 25, 5));
       const double hole = EdgeDistance(polygon->GetFill(), 25, 5);
       EXPECT_GE(hole, 0.5 + 0.5 + 0.127 - 0.001);
       EXPECT_LE(hole, 0.5 + 0.5 + 0.127 + 0.06);
     },
     SMALL_RULES + "<param name=\"mdCopperDimension\" value=\"0\"/>\n",
     QStringLiteral("<wire x1=\"-5\" y1=\"15\" x2=\"35\" y2=\"15\" width=\"0\" layer=\"20\"/>\n"
                    "<hole x=\"25\" y=\"5\" drill=\"1\"/>\n")},
    {"TopRestrictCutsTopPour",
     QStringLiteral("<signal name=\"GND\">\n") + Rectangle(0, 0, 30, 20, "isolate=\"0.5\"") + "</signal>\n",
     [](const tPourBoard& b) {
       const oPolygon* polygon = b.Polygon("GND");
       ASSERT_TRUE(polygon && polygon->GetFill());
       // The restrict area is cleared with the pour's isolate around its
       // outline, the area inside it removed.
       EXPECT_FALSE(Filled(polygon, 22, 6));
       EXPECT_FALSE(Filled(polygon, 20 - 0.127 - 0.5 - 0.127 + 0.02, 6));
       EXPECT_TRUE(Filled(polygon, 20 - 0.127 - 0.5 - 0.127 - 0.03, 6));
       EXPECT_TRUE(Filled(polygon, 27, 6));
     },
     SMALL_RULES,
     QStringLiteral("<polygon width=\"0.254\" layer=\"41\">\n<vertex x=\"20\" y=\"4\"/>\n"
                    "<vertex x=\"25\" y=\"4\"/>\n<vertex x=\"25\" y=\"8\"/>\n<vertex x=\"20\" y=\"8\"/>\n"
                    "</polygon>\n")},
    // The pour connects to its own pad through the spokes even when the pad's
    // size comes from the rules, and keeps that area with islands off.
    {"OwnPadWithoutDiameterConnects",
     QStringLiteral("<signal name=\"GND\">\n<contactref element=\"A\" pad=\"1\"/>\n") +
         Rectangle(0, 0, 30, 20, "isolate=\"0.5\"") + "</signal>\n",
     [](const tPourBoard& b) {
       const oPolygon* polygon = b.Polygon("GND");
       ASSERT_TRUE(polygon && polygon->GetFill());
       EXPECT_EQ(OuterContours(polygon->GetFill()), 1);
       EXPECT_TRUE(Filled(polygon, 5, 5));
       EXPECT_TRUE(Filled(polygon, 25, 15));
       // The relief around the pad's rule-sized copper: free diagonally,
       // spokes along the axes reaching into the pad.
       const double gap = RULES_PAD_RADIUS + 0.15;
       EXPECT_FALSE(Filled(polygon, 10 + gap / std::sqrt(2.0), 10 + gap / std::sqrt(2.0)));
       EXPECT_TRUE(Filled(polygon, 10 + gap, 10));
       EXPECT_TRUE(Filled(polygon, 10, 10 - gap));
       EXPECT_TRUE(Filled(polygon, 10 + RULES_PAD_RADIUS - 0.1, 10));
       // All of the board but the foreign pad's hole and the relief gaps.
       const double foreignHole = M_PI * std::pow(RULES_PAD_RADIUS + 0.5 + 0.127, 2);
       const double reliefDisc = M_PI * std::pow(RULES_PAD_RADIUS + 0.3 + 0.127, 2);
       EXPECT_GT(CopperArea(polygon->GetFill()), 600.0 - foreignHole - reliefDisc);
       EXPECT_LT(CopperArea(polygon->GetFill()), 600.0 - foreignHole - reliefDisc / 2);
     },
     SMALL_RULES, QString(), true},
    {"ForeignPadWithoutDiameterKeepsIsolate",
     QStringLiteral("<signal name=\"GND\">\n") + Rectangle(0, 0, 30, 20, "isolate=\"0.5\"") +
         "</signal>\n<signal name=\"S2\">\n<contactref element=\"B\" pad=\"1\"/>\n</signal>\n",
     [](const tPourBoard& b) {
       const oPolygon* polygon = b.Polygon("GND");
       ASSERT_TRUE(polygon && polygon->GetFill());
       const double edge = EdgeDistance(polygon->GetFill(), 20, 10);
       EXPECT_GE(edge, RULES_PAD_RADIUS + 0.5 + 0.127 - 0.001);
       EXPECT_LE(edge, RULES_PAD_RADIUS + 0.5 + 0.127 + 0.06);
     },
     SMALL_RULES, QString(), true},
    {"OrphanDroppedBesideOwnPadWithoutDiameter",
     QStringLiteral("<signal name=\"GND\">\n<contactref element=\"A\" pad=\"1\"/>\n") +
         Rectangle(0, 0, 30, 20, "isolate=\"0.5\"") +
         "</signal>\n<signal name=\"S2\">\n<wire x1=\"15\" y1=\"-5\" x2=\"15\" y2=\"25\" width=\"0.5\" layer=\"1\"/>\n"
         "</signal>\n",
     [](const tPourBoard& b) {
       const oPolygon* polygon = b.Polygon("GND");
       ASSERT_TRUE(polygon && polygon->GetFill());
       EXPECT_TRUE(Filled(polygon, 5, 5));
       EXPECT_FALSE(Filled(polygon, 25, 5));
       EXPECT_EQ(OuterContours(polygon->GetFill()), 1);
       // The kept half: 15 mm wide up to the wire's clearance, less the
       // relief gaps around pad A (pad B lies in the dropped half).
       EXPECT_GT(CopperArea(polygon->GetFill()), 20 * (15 - 0.25 - 0.5 - 0.127) - 4.0);
       EXPECT_LT(CopperArea(polygon->GetFill()), 20 * (15 - 0.25 - 0.5 - 0.127));
     },
     SMALL_RULES, QString(), true},
};

INSTANTIATE_TEST_SUITE_P(Boards, PolygonPour, ::testing::ValuesIn(POUR_CASES),
                         [](const ::testing::TestParamInfo<tPourCase>& info) { return std::string(info.param.name); });

TEST(PolygonPourErrors, SelfCrossingOutlineReportsAndAbandons)
{
  const QString bowTie = QStringLiteral("<signal name=\"GND\">\n<polygon width=\"0.254\" layer=\"1\">\n"
                                        "<vertex x=\"0\" y=\"0\"/>\n<vertex x=\"10\" y=\"10\"/>\n"
                                        "<vertex x=\"10\" y=\"0\"/>\n<vertex x=\"0\" y=\"10\"/>\n"
                                        "</polygon>\n</signal>\n");
  tPourBoard b(BoardText(bowTie));
  ASSERT_TRUE(b.board);
  TalvoTest::tMessageRecorder messages;
  EXPECT_FALSE(b.board->CalculatePolygons(true, 0, false, tTransform::Identity()));
  EXPECT_EQ(messages.texts, QStringList({QStringLiteral("Signal 'GND' contains an invalid polygon."),
                                         QStringLiteral("Error while processing polygons!")}));
  EXPECT_EQ(b.Polygon("GND")->GetFill(), nullptr);
}

TEST(PolygonPourErrors, InvalidPlainPolygonAsksOnce)
{
  const QString plain = QStringLiteral("<polygon width=\"0.254\" layer=\"41\">\n"
                                       "<vertex x=\"0\" y=\"0\"/>\n<vertex x=\"10\" y=\"10\"/>\n"
                                       "<vertex x=\"10\" y=\"0\"/>\n<vertex x=\"0\" y=\"10\"/>\n</polygon>\n");
  const QString signal = QStringLiteral("<signal name=\"GND\">\n") + Rectangle(0, 0, 30, 20, QString()) + "</signal>\n";
  {
    tPourBoard b(BoardText(signal, QString(), plain));
    ASSERT_TRUE(b.board);
    TalvoTest::tMessageRecorder messages(MSG_OK);
    EXPECT_TRUE(b.board->CalculatePolygons(true, 0, false, tTransform::Identity()));
    EXPECT_EQ(messages.texts, QStringList({QStringLiteral("Layer 'tRestrict' contains an invalid polygon.")}));
    EXPECT_NE(b.Polygon("GND")->GetFill(), nullptr);
  }
  {
    tPourBoard b(BoardText(signal, QString(), plain));
    TalvoTest::tMessageRecorder messages(MSG_CANCEL);
    EXPECT_FALSE(b.board->CalculatePolygons(true, 0, false, tTransform::Identity()));
    EXPECT_EQ(b.Polygon("GND")->GetFill(), nullptr);
  }
}

TEST(PolygonPourCalculate, CutoutAndPlainPolygonsGetNoFill)
{
  tPourBoard b(BoardText(QStringLiteral("<signal name=\"GND\">\n") +
                         Rectangle(0, 0, 30, 20, "pour=\"cutout\"") + Rectangle(0, 0, 30, 20, QString()) +
                         "</signal>\n"));
  ASSERT_TRUE(b.board);
  oPolygon* cutout = b.Polygon("GND", 0);
  oPolygon* solid = b.Polygon("GND", 1);
  EXPECT_EQ(cutout->Calculate(tTransform::Identity(), true), nullptr);
  EXPECT_EQ(cutout->GetFill(), nullptr);
  // The cutout cuts the other polygon wherever it lies.
  ASSERT_NE(solid->Calculate(tTransform::Identity(), true), nullptr);
  EXPECT_FALSE(Filled(solid, 15, 10));
}

TEST(PolygonPourCalculate, WithoutRecalculateAnswersTransformedCopies)
{
  tPourBoard b(BoardText(QStringLiteral("<signal name=\"GND\">\n") + Rectangle(0, 0, 30, 20, QString()) +
                         "</signal>\n"));
  oPolygon* polygon = b.Polygon("GND");
  // No fill yet: a new outline buffer.
  tMpafPolygon* outline = polygon->Calculate(tTransform::Identity(), false);
  ASSERT_NE(outline, nullptr);
  EXPECT_NE(outline, polygon->GetFill());
  EXPECT_NEAR(outline->Area(false) / (double(MM) * MM), 600.0, 1e-6);
  std::free(outline);

  tMpafPolygon* fill = polygon->Calculate(tTransform::Identity(), true);
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(polygon->Calculate(tTransform::Identity(), false), fill);
  tMpafPolygon* moved = polygon->Calculate(tTransform(tRotation(), 100 * MM, 0), false);
  ASSERT_NE(moved, fill);
  EXPECT_TRUE(moved->ContainsPoint(At(115, 10), tMpafPolygon::ALL_CONTOURS, false));
  EXPECT_FALSE(moved->ContainsPoint(At(15, 10), tMpafPolygon::ALL_CONTOURS, false));
  std::free(moved);
}

TEST(PolygonPourCalculate, ToleranceFollowsWidth)
{
  const struct
  {
    int32_t width;
    int32_t tolerance;
  } cases[] = {{0, 5}, {10, 5}, {12, 5}, {14, 6}, {81280, 40639}};
  for (const auto& c : cases)
    EXPECT_EQ(cSubtractPolygons::ToleranceForWidth(c.width), c.tolerance) << c.width;
}

class tFillCounter : public AnyPlotDevice
{
public:
  void WideLine(int32_t, int32_t, int32_t, int32_t, int32_t, int) override {}
  void FilledPolygon(const tMpafPolygon* polygon, int32_t width, int32_t, int layer, int) override
  {
    ++fills;
    area = polygon ? polygon->Area(false) : 0;
    lastWidth = width;
    lastLayer = layer;
  }
  int fills = 0;
  double area = 0;
  int32_t lastWidth = 0;
  int lastLayer = 0;
};

TEST(PolygonPourDrawing, PourWithCopperDrawsItsFill)
{
  tPourBoard b(BoardText(QStringLiteral("<signal name=\"GND\">\n") + Rectangle(0, 0, 30, 20, QString()) +
                         "</signal>\n"));
  oPolygon* polygon = b.Polygon("GND");
  const cEditParameters* parameters = &b.loaded.drawing->EditParameters();
  // Not calculated: the outline wires only.
  tFillCounter before;
  polygon->Draw(&before, parameters, tTransform::Identity());
  EXPECT_EQ(before.fills, 0);
  ASSERT_TRUE(b.board->CalculatePolygons(true, 0, false, tTransform::Identity()));
  tFillCounter after;
  polygon->Draw(&after, parameters, tTransform::Identity());
  EXPECT_EQ(after.fills, 1);
  EXPECT_EQ(after.lastWidth, polygon->GetWidth());
  EXPECT_EQ(after.lastLayer, 1);
  EXPECT_NEAR(after.area / (double(MM) * MM), 600.0, 1e-6);
}

TEST(PolygonPourCalculate, PropertyChangeRecalculatesTheFill)
{
  tPourBoard b(BoardText(QStringLiteral("<signal name=\"GND\">\n") + Rectangle(0, 0, 30, 20, "isolate=\"0.5\"") +
                         "</signal>\n", SMALL_RULES));
  oPolygon* polygon = b.Polygon("GND");
  ASSERT_TRUE(b.board->CalculatePolygons(true, 0, false, tTransform::Identity()));
  EXPECT_NEAR(EdgeDistance(polygon->GetFill(), 20, 10), 0.8 + 0.5 + 0.127, 0.06);
  polygon->ChangeIsolate(MM);
  ASSERT_NE(polygon->GetFill(), nullptr);
  EXPECT_NEAR(EdgeDistance(polygon->GetFill(), 20, 10), 0.8 + 1.0 + 0.127, 0.06);
}

TEST(PolygonPourCalculate, SignalMaskChoosesThePolygons)
{
  tPourBoard b(BoardText(QStringLiteral("<signal name=\"GND\">\n") + Rectangle(0, 0, 30, 20, QString()) +
                         "</signal>\n"));
  oSignal* signal = b.board->FindSignal(QStringLiteral("GND"));
  oPolygon* polygon = b.Polygon("GND");
  // A mask that the signal's flags do not share: nothing is calculated.
  EXPECT_TRUE(signal->CalculatePolygons(true, 0x40000000, false, tTransform::Identity(), false));
  EXPECT_EQ(polygon->GetFill(), nullptr);
  EXPECT_TRUE(signal->CalculatePolygons(true, 0, false, tTransform::Identity(), false));
  ASSERT_NE(polygon->GetFill(), nullptr);
  // With include filled a polygon that has a fill is taken whatever the mask;
  // without recalculate its fill is only released.
  EXPECT_TRUE(signal->CalculatePolygons(false, 0x40000000, true, tTransform::Identity(), false));
  EXPECT_EQ(polygon->GetFill(), nullptr);
}

TEST(BoardPolygons, OutlineSignalIsCalculatedLast)
{
  // "_OUTLINES_" comes first in the file; its polygon still sees the fill of
  // GND, which only exists once GND has been calculated.
  const QString outlines = QStringLiteral("<signal name=\"_OUTLINES_\">\n") +
                           Rectangle(0, 0, 40, 25, "isolate=\"0.5\" rank=\"6\"") + "</signal>\n";
  const QString gnd = QStringLiteral("<signal name=\"GND\">\n<contactref element=\"A\" pad=\"1\"/>\n") +
                      Rectangle(0, 0, 30, 20, "isolate=\"0.5\" rank=\"1\"") + "</signal>\n";
  tPourBoard b(BoardText(outlines + gnd, SMALL_RULES));
  ASSERT_TRUE(b.board);
  ASSERT_TRUE(b.board->CalculatePolygons(true, 0, false, tTransform::Identity()));
  const oPolygon* outline = b.Polygon("_OUTLINES_");
  EXPECT_EQ(b.board->GetOutlinePolygon(), outline);
  EXPECT_TRUE(Filled(b.Polygon("GND"), 25, 10));
  EXPECT_FALSE(Filled(outline, 25, 10));
  EXPECT_TRUE(Filled(outline, 35, 22));

  // With a second object the signal is an ordinary one.
  tPourBoard two(BoardText(QString(outlines).replace(
                               "</signal>", "<wire x1=\"0\" y1=\"30\" x2=\"5\" y2=\"30\" width=\"0.2\" layer=\"16\"/>\n</signal>") +
                               gnd,
                           SMALL_RULES));
  ASSERT_TRUE(two.board->CalculatePolygons(true, 0, false, tTransform::Identity()));
  EXPECT_EQ(two.board->GetOutlinePolygon(), nullptr);
  EXPECT_FALSE(Filled(two.Polygon("_OUTLINES_"), 25, 10));
}

TEST(BoardPolygons, BoardWithoutSignalsChecksNothing)
{
  const QString plain = QStringLiteral("<polygon width=\"0.254\" layer=\"41\">\n"
                                       "<vertex x=\"0\" y=\"0\"/>\n<vertex x=\"10\" y=\"10\"/>\n"
                                       "<vertex x=\"10\" y=\"0\"/>\n<vertex x=\"0\" y=\"10\"/>\n</polygon>\n");
  tPourBoard b(BoardText(QString(), QString(), plain));
  ASSERT_TRUE(b.board);
  TalvoTest::tMessageRecorder messages(MSG_CANCEL);
  EXPECT_TRUE(b.board->CalculatePolygons(true, 0, false, tTransform::Identity()));
  EXPECT_TRUE(messages.texts.isEmpty());
}

TEST(PolygonPourCalculate, TransformationMovesEveryObject)
{
  tPourBoard b(BoardText(QStringLiteral("<signal name=\"GND\">\n<contactref element=\"A\" pad=\"1\"/>\n") +
                             Rectangle(0, 0, 30, 20, "isolate=\"0.5\"") +
                             "</signal>\n<signal name=\"S2\">\n<wire x1=\"25\" y1=\"-5\" x2=\"25\" "
                             "y2=\"25\" width=\"0.5\" layer=\"1\"/>\n</signal>\n",
                         SMALL_RULES));
  oPolygon* polygon = b.Polygon("GND");
  const tTransform moved(tRotation(), 100 * MM, 50 * MM);
  ASSERT_NE(polygon->Calculate(moved, true), nullptr);
  // The foreign pad of B and the wire of S2 cut the moved pour where they
  // lie after the move; the area beyond the wire is an orphan.
  EXPECT_TRUE(Filled(polygon, 105, 55));
  EXPECT_FALSE(Filled(polygon, 120, 60));
  EXPECT_TRUE(Filled(polygon, 120, 60 + 1.5));
  EXPECT_FALSE(Filled(polygon, 125, 55));
  EXPECT_FALSE(Filled(polygon, 128, 55));
  EXPECT_FALSE(Filled(polygon, 5, 5));
}

TEST(PolygonPourCalculate, StopRequestKeepsTheOutline)
{
  tPourBoard b(BoardText(QStringLiteral("<signal name=\"GND\">\n") + Rectangle(0, 0, 30, 20, "isolate=\"0.5\"") +
                         "</signal>\n"));
  oPolygon* polygon = b.Polygon("GND");
  TalvoTest::tWindowRecorder window;
  window.goOn = false;
  TalvoTest::tMessageRecorder messages;
  EXPECT_TRUE(b.board->CalculatePolygons(true, 0, false, tTransform::Identity()));
  ASSERT_NE(polygon->GetFill(), nullptr);
  // Nothing was cut: the foreign pads lie in copper.
  EXPECT_TRUE(Filled(polygon, 20, 10));
  EXPECT_NEAR(CopperArea(polygon->GetFill()), 600.0, 1e-6);
  EXPECT_TRUE(messages.texts.isEmpty());
}

TEST(PourRules, ReadFromTheBoardRules)
{
  tPourBoard b(BoardText(QString(), QStringLiteral("<param name=\"mdWirePad\" value=\"10mil\"/>\n"
                                                   "<param name=\"slThermalsForVias\" value=\"1\"/>\n")));
  ASSERT_TRUE(b.board);
  const tPourRules rules = tPourRules::ForBoard(b.board);
  EXPECT_EQ(rules.wirePad, 81280);
  EXPECT_TRUE(rules.thermalsForVias);
  EXPECT_EQ(rules.copperDimension, 325120);
  EXPECT_EQ(rules.NetClassClearance(100, 0, 0), 100);
  EXPECT_EQ(rules.NetClassClearance(100, -1, 0), 0);
}
}  // namespace
