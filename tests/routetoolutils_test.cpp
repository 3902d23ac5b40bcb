// The routing tools' shared queries on small boards written as design text:
// directions and compass steps, what touches an object, how traces are
// followed and flooded, and which airwire a click near it picks.
#include "routetoolutils.h"

#include "support/messagerecorder.h"
#include "support/drawingtext.h"
#include "support/standinowner.h"

#include "anyplotdevice.h"
#include "dfvias.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_package.h"
#include "o_signal.h"
#include "o_smd.h"
#include "o_via.h"
#include "o_wire.h"
#include "objlist.h"
#include "settings.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <ostream>

static std::ostream& operator<<(std::ostream& stream, const tPoint& point)
{
  return stream << '(' << point.x << ", " << point.y << ')';
}

namespace
{
constexpr int32_t MM = 320000;

// S1 runs from A's pad 2 (11 10) on the top layer through a via at (20 10)
// on the bottom layer to B's pad 1 (29 10). S2 (no contacts) has a wire
// folding back over the wire before it and a wire going on. S3 has a wire
// whose second end meets the second end of the next. The signals AIR and
// FAR hold airwires; HIDDEN hides its airwire.
QString BoardText()
{
  return QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE talvo SYSTEM "talvo.dtd">
<talvo version="9.5.1">
<drawing>
<settings>
<setting alwaysvectorfont="no"/>
</settings>
<grid distance="0.05" unitdist="inch" unit="inch" style="lines" multiple="1" display="no" altdistance="0.025" altunitdist="inch" altunit="inch"/>
<layers>
<layer number="1" name="Top" color="4" fill="1" visible="yes" active="yes"/>
<layer number="16" name="Bottom" color="1" fill="1" visible="yes" active="yes"/>
<layer number="17" name="Pads" color="2" fill="1" visible="yes" active="yes"/>
<layer number="18" name="Vias" color="2" fill="1" visible="yes" active="yes"/>
<layer number="19" name="Unrouted" color="6" fill="1" visible="yes" active="yes"/>
</layers>
<board>
<plain>
</plain>
<libraries>
<library name="lib">
<packages>
<package name="P2">
<pad name="1" x="-1" y="0" drill="0.8"/>
<pad name="2" x="1" y="0" drill="0.8"/>
</package>
</packages>
</library>
</libraries>
<attributes>
</attributes>
<variantdefs>
</variantdefs>
<classes>
<class number="0" name="default" width="0" drill="0"/>
</classes>
<elements>
<element name="A" library="lib" package="P2" value="" x="10" y="10"/>
<element name="B" library="lib" package="P2" value="" x="30" y="10"/>
</elements>
<signals>
<signal name="S1">
<contactref element="A" pad="2"/>
<contactref element="B" pad="1"/>
<wire x1="11" y1="10" x2="15" y2="10" width="0.254" layer="1"/>
<wire x1="15" y1="10" x2="20" y2="10" width="0.254" layer="1"/>
<via x="20" y="10" extent="1-16" drill="0.4"/>
<wire x1="20" y1="10" x2="25" y2="10" width="0.254" layer="16"/>
<wire x1="25" y1="10" x2="29" y2="10" width="0.254" layer="16"/>
</signal>
<signal name="S2">
<wire x1="40" y1="0" x2="50" y2="0" width="0.254" layer="1"/>
<wire x1="50" y1="0" x2="45" y2="0" width="0.254" layer="1"/>
<wire x1="50" y1="0" x2="60" y2="0" width="0.254" layer="1"/>
<wire x1="50" y1="0" x2="50" y2="0" width="0.254" layer="1"/>
</signal>
<signal name="S3">
<wire x1="40" y1="30" x2="50" y2="30" width="0.254" layer="1"/>
<wire x1="60" y1="30" x2="50" y2="30" width="0.254" layer="1"/>
</signal>
<signal name="AIR">
<wire x1="0" y1="50" x2="20" y2="50" width="0" layer="19"/>
</signal>
<signal name="FAR">
<wire x1="0" y1="51" x2="20" y2="51" width="0" layer="19"/>
</signal>
<signal name="HIDDEN" airwireshidden="yes">
<wire x1="0" y1="50.01" x2="20" y2="50.01" width="0" layer="19"/>
</signal>
</signals>
</board>
</drawing>
</talvo>
)");
}

// A screen of 1000 drawing units per pixel: 20 pixels are 20000 units.
class tCoarseScreen : public AnyPlotDevice
{
public:
  double PixelSize() const override { return 1000.0; }
};

class RouteToolTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(BoardText());
    ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
    drawing = std::move(loaded.drawing);
    drawing->RefreshLayerParameters();
    board = drawing->GetBoard();
    ASSERT_NE(board, nullptr);
  }

  oSignal* Signal(const char* name) const { return board->FindSignal(QString::fromLatin1(name)); }
  oAny* Member(const char* signal, int index) const
  {
    const QVector<oAny*> members = Signal(signal)->Children().ToVector();
    QVector<oAny*> copper;
    for (oAny* member : members)
      if (member->AsWire() || member->AsVia())
        copper.append(member);
    return copper.value(index);
  }
  oContact* Contact(const char* element, const char* name) const
  {
    return board->FindElement(QString::fromLatin1(element))->GetPlacedPackage()->FindContact(QString::fromLatin1(name));
  }
  // The objects as "A2" (contacts), "w0".. (the signal's copper by index) or
  // "?".
  std::string Names(const char* signal, const QVector<oAny*>& objects) const
  {
    QStringList names;
    for (oAny* object : objects)
    {
      if (const oContact* contact = object->AsContact())
      {
        names << (contact == Contact("A", "1")   ? QStringLiteral("A1")
                  : contact == Contact("A", "2") ? QStringLiteral("A2")
                  : contact == Contact("B", "1") ? QStringLiteral("B1")
                                                 : QStringLiteral("B2"));
        continue;
      }
      QString name = QStringLiteral("?");
      for (int index = 0; Member(signal, index); ++index)
        if (Member(signal, index) == object)
          name = QStringLiteral("w%1").arg(index);
      names << name;
    }
    return names.join(QLatin1Char(' ')).toStdString();
  }
  // No object keeps the trace mark.
  bool NoTraceMarks() const
  {
    for (oAny* object : ObjectsOfBoard(board))
      if (object->HasFlags(TRACE_MARK))
        return false;
    return true;
  }

  std::unique_ptr<oDrawing> drawing;
  oBoard* board = nullptr;
};

// ---- geometry ----

TEST(RouteToolGeometry, CompassStepsAtTheSectorBounds)
{
  const struct
  {
    double degrees;
    tPoint step;
  } cases[] = {{0, {1, 0}},       {22.5, {1, 0}},    {337.5, {1, 0}},   {359.9, {1, 0}},   {22.6, {1, 1}},
               {67.5, {0, 1}},    {112.5, {0, 1}},   {112.6, {-1, 1}},  {180, {-1, 0}},    {202.6, {-1, -1}},
               {247.5, {0, -1}},  {292.5, {0, -1}},  {292.6, {1, -1}},  {337.4, {1, -1}},  {157.5, {-1, 0}},
               {67.4, {1, 1}},    {202.5, {-1, 0}},  {247.4, {-1, -1}}};
  for (const auto& c : cases)
    EXPECT_EQ(AngleToCompassStep(c.degrees), c.step) << c.degrees;
}

TEST(RouteToolGeometry, WireDirectionsOfStraightWiresAndArcs)
{
  oWire straight(nullptr);
  straight.Set(0, 0, 3 * MM, -3 * MM, MM / 4, 1, 0);
  EXPECT_EQ(GetWireDirection(&straight), (tPoint{3 * MM, -3 * MM}));
  EXPECT_EQ(GetWireCompassStep(&straight), (tPoint{1, -1}));

  // A quarter circle counter-clockwise from (10 0) to (0 10) about the
  // origin ends running west; clockwise from (0 10) to (10 0) it ends
  // running south.
  oWire arc(nullptr);
  arc.SetCurved(10 * MM, 0, 0, 10 * MM, MM / 4, 1, 0, 90.0, true);
  EXPECT_EQ(GetWireDirection(&arc), (tPoint{-1000000, 0}));
  EXPECT_EQ(GetWireCompassStep(&arc), (tPoint{-1, 0}));
  oWire back(nullptr);
  back.SetCurved(0, 10 * MM, 10 * MM, 0, MM / 4, 1, 0, -90.0, true);
  EXPECT_EQ(GetWireDirection(&back), (tPoint{0, -1000000}));
  EXPECT_EQ(GetWireCompassStep(&back), (tPoint{0, -1}));
}

TEST(RouteToolGeometry, VectorsAndWidths)
{
  EXPECT_EQ(VectorDot({3, 4}, {-2, 5}), 14.0);
  EXPECT_EQ(VectorLength({3, 4}), 5.0);
  EXPECT_EQ(VectorLengthSquared({3, 4}), 25.0);
  // 5.9 truncates to 5: within a half width of 5 (width 11 or 10), not 4.
  EXPECT_TRUE(IsWithinHalfWidth({0, 0}, {5, 2}, 11));
  EXPECT_TRUE(IsWithinHalfWidth({0, 0}, {5, 2}, 10));
  EXPECT_FALSE(IsWithinHalfWidth({0, 0}, {5, 2}, 9));
}

TEST(RouteToolGeometry, OppositeWiresAndCoincidingVias)
{
  oWire a(nullptr), b(nullptr), c(nullptr), zero(nullptr), arc(nullptr);
  a.Set(0, 0, 10 * MM, 0, 1, 1, 0);
  b.Set(10 * MM, 0, 5 * MM, 0, 1, 1, 0);
  c.Set(10 * MM, 0, 10 * MM, 5 * MM, 1, 1, 0);
  zero.Set(10 * MM, 0, 10 * MM, 0, 1, 1, 0);
  arc.SetCurved(10 * MM, 0, 0, 0, 1, 1, 0, 90.0, true);
  EXPECT_TRUE(AreWiresOpposite(&a, &b));
  EXPECT_FALSE(AreWiresOpposite(&a, &c));
  EXPECT_FALSE(AreWiresOpposite(&a, &a));
  EXPECT_FALSE(AreWiresOpposite(&a, &zero));
  EXPECT_FALSE(AreWiresOpposite(&a, &arc));
  EXPECT_TRUE(IsStraightWire(&a));
  EXPECT_FALSE(IsStraightWire(&arc));
  // Forward: b starts where a ends; backward: a ends where b starts.
  EXPECT_TRUE(ConnectsInDirection(true, &a, &b));
  EXPECT_FALSE(ConnectsInDirection(false, &a, &b));
  EXPECT_TRUE(ConnectsInDirection(false, &b, &a));
  EXPECT_FALSE(ConnectsInDirection(true, &b, &a));

  oVia top(nullptr), bottom(nullptr), through(nullptr);
  top.SetProperties(MM, MM, 0, MM / 2, 1, MakeLayerSpan(1, 2), false);
  bottom.SetProperties(MM, MM, 0, MM / 2, 1, MakeLayerSpan(15, 16), false);
  through.SetProperties(MM, MM, 0, MM / 2, 1, THROUGH_LAYER_SPAN, false);
  EXPECT_FALSE(ViasCoincide(&top, &bottom));
  EXPECT_TRUE(ViasCoincide(&top, &through));
  through.SetPosition(MM, 2 * MM);
  EXPECT_FALSE(ViasCoincide(&top, &through));
  EXPECT_EQ(GetOtherEndPoint(&a, {0, 0}), (tPoint{10 * MM, 0}));
  EXPECT_EQ(GetOtherEndPoint(&a, {10 * MM, 0}), (tPoint{0, 0}));
  EXPECT_EQ(GetOtherEndPoint(&top, {3, 4}), (tPoint{3, 4}));
  EXPECT_EQ(GetObjectStartPoint(&top), (tPoint{MM, MM}));
  EXPECT_EQ(GetObjectEndPoint(&a), (tPoint{10 * MM, 0}));
}

TEST_F(RouteToolTest, PlainRoutedWires)
{
  oWire* wire = Member("S1", 0)->AsWire();
  EXPECT_TRUE(IsPlainRoutedWire(wire));
  wire->SetRouteMark(1);
  EXPECT_FALSE(IsPlainRoutedWire(wire));
  wire->SetRouteMark(0);
  wire->SetFlags(ROUTE_EXCLUDED_MARK);
  EXPECT_FALSE(IsPlainRoutedWire(wire));
  wire->ClearFlags(ROUTE_EXCLUDED_MARK);
  wire->SetLockedField(true);
  EXPECT_FALSE(IsPlainRoutedWire(wire));
  EXPECT_FALSE(IsPlainRoutedWire(Member("AIR", 0)));
  EXPECT_FALSE(IsPlainRoutedWire(Member("S1", 2)));
  oWire loose(nullptr);
  loose.Set(0, 0, MM, 0, 1, 1, 0);
  EXPECT_FALSE(IsPlainRoutedWire(&loose));
}

TEST_F(RouteToolTest, WireBendStyles)
{
  const struct
  {
    int style;
    bool zeroOrFour;
    bool sevenToNine;
  } cases[] = {{0, true, false}, {1, false, false}, {4, true, false}, {6, false, false},
               {7, false, true}, {8, false, true},  {9, false, true}};
  for (const auto& c : cases)
  {
    drawing->EditParameters().SetWireBendStyle(c.style);
    EXPECT_EQ(IsWireBendZeroOrFour(drawing.get()), c.zeroOrFour) << c.style;
    EXPECT_EQ(IsWireBendSevenToNine(drawing.get()), c.sevenToNine) << c.style;
  }
  EXPECT_FALSE(IsWireBendZeroOrFour(nullptr));
}

// ---- connection queries ----

TEST_F(RouteToolTest, TouchingObjectsOfTheSameSignal)
{
  QVector<oAny*> touching;
  CollectTouchingObjects(Member("S1", 0), {11 * MM, 10 * MM}, 1, touching);
  EXPECT_EQ(Names("S1", touching), "A2");
  touching.clear();
  // At the via: the top wire on the wire's own layers; the via meets both.
  CollectTouchingObjects(Member("S1", 1), {20 * MM, 10 * MM}, 1, touching);
  EXPECT_EQ(Names("S1", touching), "w2");
  touching.clear();
  CollectTouchingObjects(Member("S1", 2), {20 * MM, 10 * MM}, LAYER_UNROUTED, touching);
  EXPECT_EQ(Names("S1", touching), "w1 w3");
  // A's pad 1 lies next to the trace but belongs to no signal.
  touching.clear();
  CollectTouchingObjects(Contact("A", "2"), {11 * MM, 10 * MM}, LAYER_UNROUTED, touching);
  EXPECT_EQ(Names("S1", touching), "w0");

  EXPECT_FALSE(IsWireEndFree(Member("S1", 0)->AsWire(), {15 * MM, 10 * MM}));
  EXPECT_TRUE(IsWireEndFree(Member("S2", 2)->AsWire(), {60 * MM, 0}));
  EXPECT_TRUE(IsFreeEnd(Contact("A", "2"), {11 * MM, 10 * MM}, LAYER_UNROUTED));
  EXPECT_FALSE(IsFreeEnd(Member("S1", 2), {20 * MM, 10 * MM}, LAYER_UNROUTED));
  TalvoTest::tMessageRecorder reports;
  EXPECT_FALSE(IsFreeEnd(board, {0, 0}, 1));
  ASSERT_EQ(reports.texts.size(), 1);
  EXPECT_TRUE(reports.texts.first().contains(QLatin1String("routetoolutils")));
}

TEST_F(RouteToolTest, TraceRunsThroughTheViaFromContactToContact)
{
  QVector<oAny*> trace;
  CollectTrace(Member("S1", 1), LAYER_UNROUTED, trace, false);
  EXPECT_EQ(Names("S1", trace), "A2 w0 w1 w2 w3 w4 B1");
  EXPECT_TRUE(NoTraceMarks());
  // From a via only backward.
  CollectTrace(Member("S1", 2), LAYER_UNROUTED, trace, false);
  EXPECT_EQ(Names("S1", trace), "A2 w0 w1 w2");
  EXPECT_TRUE(NoTraceMarks());
}

TEST_F(RouteToolTest, TraceStopsAtAJunctionOfThreeWires)
{
  // A third wire ending at (15 10) makes a junction.
  oWire* branch = new oWire(Signal("S1"));
  branch->Set(15 * MM, 20 * MM, 15 * MM, 10 * MM, MM / 4, 1, 0);
  drawing->InsertObject(branch, Signal("S1"), nullptr);
  QVector<oAny*> trace;
  CollectTrace(Member("S1", 1), LAYER_UNROUTED, trace, false);
  EXPECT_EQ(Names("S1", trace), "w1 w2 w3 w4 B1");
  // Stopping at every branch point ends it at the via as well.
  CollectTrace(Member("S1", 1), LAYER_UNROUTED, trace, true);
  EXPECT_EQ(Names("S1", trace), "w1 w2");
  EXPECT_TRUE(NoTraceMarks());
}

TEST_F(RouteToolTest, FoldingWireIsNeverTheNextAndZeroLengthWiresAreSkipped)
{
  QVector<oAny*> trace;
  CollectTrace(Member("S2", 0), 1, trace, false);
  EXPECT_EQ(Names("S2", trace), "w0 w2");
}

TEST_F(RouteToolTest, WireMeetingTheNextWithItsSecondEndIsFollowedWhenAlone)
{
  QVector<oAny*> trace;
  CollectTrace(Member("S3", 0), 1, trace, false);
  EXPECT_EQ(Names("S3", trace), "w0 w1");
  // A wire starting there as well: only that one runs on.
  oWire* on = new oWire(Signal("S3"));
  on->Set(50 * MM, 30 * MM, 50 * MM, 40 * MM, MM / 4, 1, 0);
  drawing->InsertObject(on, Signal("S3"), nullptr);
  CollectTrace(Member("S3", 0), 1, trace, false);
  EXPECT_EQ(Names("S3", trace), "w0 w2");
}

TEST_F(RouteToolTest, ExtendingAndFlooding)
{
  QVector<oAny*> out;
  ExtendTraceOfObjects({Member("S1", 1), Member("S1", 2)}, LAYER_UNROUTED, out);
  // The last given object is a via: nothing is followed forward.
  EXPECT_EQ(Names("S1", out), "A2 w0 w1 w2");
  ExtendTraceOfObjects({Member("S1", 3)}, LAYER_UNROUTED, out);
  EXPECT_EQ(Names("S1", out), "A2 w0 w1 w2 w3 w4 B1");
  EXPECT_TRUE(NoTraceMarks());

  CollectConnectedObjects({Member("S1", 3)}, LAYER_UNROUTED, out);
  EXPECT_EQ(out.size(), 7);
  EXPECT_EQ(Names("S1", out).substr(0, 2), "w3");
  EXPECT_TRUE(NoTraceMarks());
  CollectConnectedObjects({}, LAYER_UNROUTED, out);
  EXPECT_TRUE(out.isEmpty());
}

// ---- click resolution ----

TEST_F(RouteToolTest, NearestAirwireWithinTwentyPixels)
{
  tCoarseScreen screen;
  TalvoTest::cStandInOwner window;
  window.device = &screen;
  window.shown = drawing.get();
  drawing->SetOwnerDocument(&window);

  // AIR lies 0.1 mm (32000 units) away, beyond 20 pixels; at 0.05 mm it is
  // within. HIDDEN would be nearer but hides its airwires.
  EXPECT_EQ(FindNearestAirwireMatching(drawing.get(), {10 * MM, 50 * MM + 32000}, nullptr), nullptr);
  EXPECT_EQ(FindNearestAirwireMatching(drawing.get(), {10 * MM, 50 * MM + 16000}, nullptr), Member("AIR", 0));
  // Between AIR and FAR the nearer one wins unless the predicate refuses it.
  EXPECT_EQ(FindNearestAirwireMatching(drawing.get(), {10 * MM, 51 * MM - 10000}, nullptr), Member("FAR", 0));
  oAny* air = Member("AIR", 0);
  EXPECT_EQ(FindNearestAirwireMatching(drawing.get(), {10 * MM, 50 * MM + 10000},
                                       [&](oAny* object) { return object != air; }),
            nullptr);

  // With layer 19 hidden no airwire is picked.
  drawing->EditParameters().LayerAttributes().flags[LAYER_UNROUTED] &= ~0x04;
  EXPECT_EQ(FindNearestAirwireMatching(drawing.get(), {10 * MM, 50 * MM + 16000}, nullptr), nullptr);
  drawing->SetOwnerDocument(nullptr);
}

TEST_F(RouteToolTest, NearestAirwireNeedsAWindow)
{
  TalvoTest::tMessageRecorder reports;
  EXPECT_EQ(FindNearestAirwireMatching(drawing.get(), {10 * MM, 50 * MM}, nullptr), nullptr);
  ASSERT_EQ(reports.texts.size(), 1);
  EXPECT_TRUE(reports.texts.first().contains(QLatin1String("routetoolutils")));
}

TEST(RouteToolOther, DeleteOwnedObjectsEmptiesTheList)
{
  QVector<oAny*> objects{new oWire(nullptr), nullptr, new oVia(nullptr)};
  DeleteOwnedObjects(objects);
  EXPECT_TRUE(objects.isEmpty());
}
}  // namespace
