// Ripping up copper on small boards written as design text: which wires and
// vias each operation takes, what stays, and that its undo step gives the
// saved text back byte for byte.
#include "ripuptoolutils.h"

#include "support/drawingtext.h"
#include "support/ripupboard.h"
#include "support/undofixture.h"

#include "o_board.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_package.h"
#include "o_polygon.h"
#include "o_signal.h"
#include "o_smd.h"
#include "o_via.h"
#include "o_wire.h"
#include "objlist.h"
#include "settings.h"
#include "undo.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <algorithm>
#include <memory>

namespace
{
constexpr int32_t MM = 320000;

// A list of objects in a fixed order, for comparing sets.
QVector<oAny*> Sorted(QVector<oAny*> objects)
{
  std::sort(objects.begin(), objects.end());
  return objects;
}

// The ripup board, or the board with the given layer lines.
QString BoardText(const QString& extraLayers = QString())
{
  return TalvoTest::RipupBoardText(extraLayers.isEmpty() ? QLatin1String(TalvoTest::RipupBoardLayers) : extraLayers);
}

// The board with layer 16 or 18 hidden.
QString BoardWithHiddenLayer(int hidden)
{
  QString layers;
  const QStringList lines = {
      QStringLiteral(R"(<layer number="1" name="Top" color="4" fill="1" visible="yes" active="yes"/>)"),
      QStringLiteral(R"(<layer number="16" name="Bottom" color="1" fill="1" visible="%1" active="yes"/>)"),
      QStringLiteral(R"(<layer number="17" name="Pads" color="2" fill="1" visible="yes" active="yes"/>)"),
      QStringLiteral(R"(<layer number="18" name="Vias" color="2" fill="1" visible="%2" active="yes"/>)"),
      QStringLiteral(R"(<layer number="19" name="Unrouted" color="6" fill="1" visible="yes" active="yes"/>)"),
      QStringLiteral(R"(<layer number="20" name="Dimension" color="15" fill="1" visible="yes" active="yes"/>)")};
  for (QString line : lines)
  {
    if (line.contains(QLatin1String("%1")))
      line = line.arg(hidden == 16 ? QStringLiteral("no") : QStringLiteral("yes"));
    if (line.contains(QLatin1String("%2")))
      line = line.arg(hidden == 18 ? QStringLiteral("no") : QStringLiteral("yes"));
    layers += line + QLatin1Char('\n');
  }
  return BoardText(layers);
}

class RipupTest : public ::testing::Test
{
protected:
  void Load(const QString& text = BoardText())
  {
    fixture.reset(new TalvoTest::tUndoDrawing(TalvoTest::tUndoDrawing::Load(text)));
    // The layer display table follows the layers as the editor shows them.
    fixture->drawing->RefreshLayerParameters();
    board = fixture->drawing->GetBoard();
    ASSERT_NE(board, nullptr);
  }
  void SetUp() override { Load(); }

  oSignal* Signal(const char* name) const { return board->FindSignal(QString::fromLatin1(name)); }
  oElement* Element(const char* name) const { return board->FindElement(QString::fromLatin1(name)); }
  oContact* Contact(const char* element, const char* name) const
  {
    return Element(element)->GetPlacedPackage()->FindContact(QString::fromLatin1(name));
  }
  // The member of the signal (wires and vias) at the position in file order.
  oAny* Member(const char* signal, int index) const
  {
    QVector<oAny*> members;
    for (oAny* child : Signal(signal)->Children().ToVector())
      if (child->AsWire() || child->AsVia() || child->AsPolygon())
        members.append(child);
    return index < members.size() ? members[index] : nullptr;
  }
  // The signal's wires and vias as "W1" (wire on layer 1), "W19" (airwire),
  // "V" (via) or "P" (polygon), in child order.
  std::string Shape(const char* signal) const
  {
    QStringList parts;
    for (oAny* child : Signal(signal)->Children().ToVector())
    {
      if (const oWire* wire = child->AsWire())
        parts << QStringLiteral("W%1").arg(wire->GetLayer());
      else if (child->AsVia())
        parts << QStringLiteral("V");
      else if (child->AsPolygon())
        parts << QStringLiteral("P");
    }
    return parts.join(QLatin1Char(' ')).toStdString();
  }
  // The same for the routed copper only (airwires left out), which does not
  // depend on how the airwires were joined afterwards.
  std::string Routed(const char* signal) const
  {
    QStringList parts;
    for (const QString& part : QString::fromStdString(Shape(signal)).split(QLatin1Char(' '), Qt::SkipEmptyParts))
      if (part != QLatin1String("W19"))
        parts << part;
    return parts.join(QLatin1Char(' ')).toStdString();
  }
  int CountSteps() { return fixture->Handler().GetStepCount(); }

  std::unique_ptr<TalvoTest::tUndoDrawing> fixture;
  oBoard* board = nullptr;
};

// ---- single objects ----

TEST_F(RipupTest, SignalOfObjectFindsTheSignalOfMembersAndPolygonEdges)
{
  oSignal* gnd = Signal("GND");
  EXPECT_EQ(SignalOfObject(gnd), gnd);
  EXPECT_EQ(SignalOfObject(Member("GND", 1)), gnd);
  oPolygon* polygon = Member("GND", 0)->AsPolygon();
  ASSERT_NE(polygon, nullptr);
  EXPECT_EQ(SignalOfObject(polygon->Wires().first()), gnd);
  EXPECT_EQ(SignalOfObject(Element("A")), nullptr);
  EXPECT_EQ(SignalOfObject(nullptr), nullptr);
}

TEST_F(RipupTest, NullObjectsAndObjectsWithoutSignalGiveFalse)
{
  const QString before = fixture->Text();
  EXPECT_FALSE(RipupPolygon(nullptr));
  EXPECT_FALSE(RipupWire(nullptr, true, true));
  EXPECT_FALSE(RipupVia(nullptr, true));
  EXPECT_FALSE(RipupObject(nullptr, true, true));
  EXPECT_FALSE(RipupObject(Element("A"), true, true));
  EXPECT_FALSE(RipupSignalOfObject(Element("A")));
  EXPECT_FALSE(RipupConnectedCopper(Element("A"), false));
  EXPECT_FALSE(RipupContactCopper(nullptr, true, false));
  oWire loose(nullptr);
  loose.Set(0, 0, MM, 0, MM / 4, 1, 0);
  EXPECT_FALSE(RipupWire(&loose, false, true));
  EXPECT_EQ(fixture->Text(), before);
  EXPECT_EQ(CountSteps(), 0);
}

TEST_F(RipupTest, RipupWireIsOneUndoStepThatGivesTheTextBack)
{
  oWire* wire = Member("N1", 0)->AsWire();
  EXPECT_TRUE(fixture->UndoesAndRedoes([&] { EXPECT_TRUE(RipupWire(wire, false, false)); }));
  EXPECT_EQ(Shape("N1"), "W19 W1 V W16 W1");
  EXPECT_EQ(CountSteps(), 1);

  // Alone (without a caller's step) it opens its own step.
  Load();
  const QString before = fixture->Text();
  EXPECT_TRUE(RipupWire(Member("N1", 0)->AsWire(), false, false));
  EXPECT_EQ(CountSteps(), 1);
  const QStringList history = fixture->Handler().GetHistory();
  ASSERT_EQ(history.size(), 1);
  EXPECT_TRUE(history.first().contains(QLatin1String("ripup"))) << history.first().toStdString();
  fixture->Handler().Undo();
  EXPECT_EQ(fixture->Text(), before);
}

TEST_F(RipupTest, LockedWireAndLockedViaStay)
{
  const QString before = fixture->Text();
  // The wire call still reports success: the conversion skips locked wires.
  EXPECT_TRUE(RipupWire(Member("LOCKED", 0)->AsWire(), true, false));
  EXPECT_FALSE(RipupVia(Member("LOCKED", 1)->AsVia(), true));
  EXPECT_EQ(Shape("LOCKED"), "W1 V");
  EXPECT_EQ(fixture->Text(), before);
}

TEST_F(RipupTest, ViaJoiningTwoWiresLeavesAZeroLengthAirwireWithItsSpan)
{
  oVia* via = Member("GND", 2)->AsVia();
  ASSERT_NE(via, nullptr);
  EXPECT_TRUE(fixture->UndoesAndRedoes([&] { EXPECT_TRUE(RipupVia(via, false)); }));
  EXPECT_EQ(Shape("GND"), "P W1 W16 W16 W19");
  const oWire* airwire = Member("GND", 4)->AsWire();
  EXPECT_EQ(airwire->GetEndPoint(0), (tPoint{9 * MM, 5 * MM}));
  EXPECT_EQ(airwire->GetEndPoint(1), (tPoint{9 * MM, 5 * MM}));
  EXPECT_EQ(airwire->GetExtent(), THROUGH_LAYER_SPAN);
}

TEST_F(RipupTest, ViaTouchingOneWireGoesWithoutAirwire)
{
  EXPECT_TRUE(fixture->UndoesAndRedoes([&] { EXPECT_TRUE(RipupVia(Member("N2", 1)->AsVia(), true)); }));
  EXPECT_EQ(Shape("N2"), "W1 P");
}

TEST_F(RipupTest, RipupObjectTakesThePolygonOfAnEdgeThenWiresThenVias)
{
  oPolygon* polygon = Member("GND", 0)->AsPolygon();
  polygon->SetFill(polygon->GetOutlinePoints(tTransform::Identity()));
  ASSERT_NE(polygon->GetFill(), nullptr);
  const QString before = fixture->Text();
  EXPECT_TRUE(RipupObject(polygon->Wires().first(), true, true));
  EXPECT_EQ(polygon->GetFill(), nullptr);
  // Dropping a fill is no change of the design: nothing is recorded.
  EXPECT_EQ(fixture->Text(), before);
  EXPECT_EQ(CountSteps(), 0);

  EXPECT_TRUE(RipupObject(Member("N1", 1), false, true));
  // The via now meets the bottom wire alone (the airwire before it is no
  // copper): it goes without leaving an airwire.
  EXPECT_TRUE(RipupObject(Member("N1", 2), false, true));
  EXPECT_EQ(Shape("N1"), "W1 W19 W16 W1");
  EXPECT_FALSE(RipupObject(Member("LOCKED", 1), false, true));
}

// ---- signals ----

TEST_F(RipupTest, RipupSignalTakesWiresAndViasOfASignalWithContacts)
{
  EXPECT_TRUE(fixture->UndoesAndRedoes([&] { EXPECT_TRUE(RipupSignal(Signal("N1"), false, 0, false)); }));
  // The wires go first: the via then joins no copper and leaves no airwire.
  EXPECT_EQ(Shape("N1"), "W19 W19 W19 W19");
}

TEST_F(RipupTest, RipupSignalWithPolygonsOnlyDropsFillsAndKeepsCopper)
{
  oPolygon* polygon = Member("N2", 2)->AsPolygon();
  polygon->SetFill(polygon->GetOutlinePoints(tTransform::Identity()));
  const QString before = fixture->Text();
  fixture->Step([&] { EXPECT_FALSE(RipupSignal(Signal("N2"), true, 0, true)); });
  EXPECT_EQ(polygon->GetFill(), nullptr);
  EXPECT_EQ(fixture->Text(), before);
}

TEST_F(RipupTest, SignalWithoutContactsKeepsItsCopperUnlessAllSignalsAreRippedUp)
{
  oPolygon* polygon = Member("N2", 2)->AsPolygon();
  polygon->SetFill(polygon->GetOutlinePoints(tTransform::Identity()));
  fixture->Step([&] { EXPECT_FALSE(RipupSignal(Signal("N2"), false, 0, false)); });
  EXPECT_EQ(polygon->GetFill(), nullptr);
  EXPECT_EQ(Shape("N2"), "W1 V P");

  polygon->SetFill(polygon->GetOutlinePoints(tTransform::Identity()));
  EXPECT_TRUE(fixture->UndoesAndRedoes([&] { EXPECT_TRUE(RipupSignal(Signal("N2"), true, 0, false)); }));
  // With the all-signals flag the fills stay: only the polygons-only pass
  // drops them.
  EXPECT_NE(polygon->GetFill(), nullptr);
  EXPECT_EQ(Shape("N2"), "W19 P");
}

TEST_F(RipupTest, HiddenLayersKeepTheirCopper)
{
  Load(BoardWithHiddenLayer(16));
  fixture->Step([&] { EXPECT_TRUE(RipupSignal(Signal("N1"), false, 0, false)); });
  EXPECT_EQ(Shape("N1"), "W19 W19 W16 W19");

  Load(BoardWithHiddenLayer(18));
  fixture->Step([&] { EXPECT_TRUE(RipupSignal(Signal("N1"), false, 0, false)); });
  EXPECT_EQ(Shape("N1"), "W19 W19 V W19 W19");
}

TEST_F(RipupTest, MaskTakesOnlyMarkedWiresAndVias)
{
  Member("N1", 1)->SetFlags(0x4000);
  Member("N1", 2)->SetFlags(0x1);
  fixture->Step([&] { EXPECT_TRUE(RipupSignal(Signal("N1"), true, 0x4000, false)); });
  EXPECT_EQ(Shape("N1"), "W1 W19 V W16 W1");
  fixture->Step([&] { EXPECT_TRUE(RipupSignal(Signal("N1"), true, 0xF, false)); });
  EXPECT_EQ(Shape("N1"), "W1 W19 W16 W1");
}

TEST_F(RipupTest, RipupSignalOfObjectIsOneStepAndOptimises)
{
  const QString before = fixture->Text();
  fixture->Step([&] { EXPECT_TRUE(RipupSignalOfObject(Member("N1", 3))); });
  EXPECT_EQ(CountSteps(), 1);
  // The airwires are joined: no zero-length airwire remains at the via.
  for (oAny* child : Signal("N1")->Children().ToVector())
    if (const oWire* wire = child->AsWire())
    {
      EXPECT_EQ(wire->GetLayer(), LAYER_UNROUTED);
      EXPECT_FALSE(wire->IsZeroLength());
    }
  fixture->Handler().Undo();
  EXPECT_EQ(fixture->Text(), before);
}

// ---- connected copper ----

TEST_F(RipupTest, ConnectedCopperStopsAtContacts)
{
  // All of N1's wires and its via, with the three contacts where the search
  // ends.
  QVector<oAny*> connected;
  Signal("N1")->Graph().CollectRouteObjects(Member("N1", 1), connected, false);
  EXPECT_EQ(Sorted(connected), Sorted({Member("N1", 0), Member("N1", 1), Member("N1", 2), Member("N1", 3),
                                       Member("N1", 4), Contact("A", "2"), Contact("B", "1"), Contact("C", "1")}));
  EXPECT_EQ(connected.first(), Member("N1", 1));
  // From the GND wire between the via and B's pad 2 the search ends at both
  // pads; the polygon is no part of the graph.
  connected.clear();
  Signal("GND")->Graph().CollectRouteObjects(Member("GND", 3), connected, false);
  EXPECT_EQ(Sorted(connected), Sorted({Member("GND", 1), Member("GND", 2), Member("GND", 3), Member("GND", 4),
                                       Contact("A", "1"), Contact("B", "2")}));
}

TEST_F(RipupTest, RipupConnectedCopperTakesEverythingUpToTheContacts)
{
  EXPECT_TRUE(fixture->UndoesAndRedoes([&] { EXPECT_TRUE(RipupConnectedCopper(Member("N1", 4), false)); }));
  EXPECT_EQ(Routed("N1"), "");
  // The other signals stay.
  EXPECT_EQ(Shape("GND"), "P W1 V W16 W16");
}

TEST_F(RipupTest, SameLayerKeepsTheCopperBehindAVia)
{
  EXPECT_TRUE(fixture->UndoesAndRedoes([&] { EXPECT_TRUE(RipupConnectedCopper(Member("N1", 1), true)); }));
  EXPECT_EQ(Routed("N1"), "V W16");
}

TEST_F(RipupTest, FoundButLockedStillAnswersTrue)
{
  const QString before = fixture->Text();
  EXPECT_TRUE(RipupConnectedCopper(Member("LOCKED", 1), false));
  EXPECT_EQ(fixture->Text(), before);
}

TEST_F(RipupTest, OneObjectRippedUpIsNotOptimised)
{
  // On the same layer N2's wire alone is taken: its airwire stays where the
  // wire was, next to the via.
  EXPECT_TRUE(RipupConnectedCopper(Member("N2", 0), true));
  EXPECT_EQ(Shape("N2"), "W19 V P");
  const oWire* airwire = Member("N2", 0)->AsWire();
  EXPECT_EQ(airwire->GetEndPoint(0), (tPoint{40 * MM, 40 * MM}));
  EXPECT_EQ(airwire->GetEndPoint(1), (tPoint{50 * MM, 40 * MM}));
}

TEST_F(RipupTest, ContactCopperTakesTheRoutesAtTheContact)
{
  EXPECT_TRUE(fixture->UndoesAndRedoes([&] { EXPECT_TRUE(RipupContactCopper(Contact("C", "1"), true, false)); }));
  EXPECT_EQ(Routed("N1"), "");
  EXPECT_EQ(Shape("GND"), "P W1 V W16 W16");
  // A contact on no signal.
  EXPECT_FALSE(RipupContactCopper(Contact("D", "1"), true, false));
}

TEST_F(RipupTest, ElementCopperTakesTheSameLayerRoutesOfEveryContact)
{
  EXPECT_TRUE(fixture->UndoesAndRedoes([&] { EXPECT_TRUE(RipupElementCopper(Element("A"), false)); }));
  EXPECT_EQ(Routed("N1"), "V W16");
  EXPECT_EQ(Routed("GND"), "P V W16 W16");
  EXPECT_FALSE(RipupElementCopper(Element("D"), false));
  EXPECT_FALSE(RipupElementCopper(nullptr, false));
}

TEST_F(RipupTest, ConnectedCopperOfObjectsTakesEachObjectOnce)
{
  const QVector<oAny*> objects = {Member("N1", 0), Member("N1", 1), Member("GND", 3)};
  fixture->Step([&] { EXPECT_TRUE(RipupConnectedCopperOfObjects(objects, true)); });
  EXPECT_EQ(CountSteps(), 1);
  EXPECT_EQ(Routed("N1"), "V W16");
  EXPECT_EQ(Routed("GND"), "P W1 V");
  EXPECT_FALSE(RipupConnectedCopperOfObjects({}, false));
}

// ---- between elements ----

TEST_F(RipupTest, ObjectsBetweenLeaveTheBranchesToOtherContacts)
{
  // The two contacts and the wires and via on the way between them; the
  // branch to C is left out.
  const cConnectivityGraph& graph = Signal("N1")->Graph();
  EXPECT_EQ(Sorted(graph.CollectRouteObjectsBetween(Contact("B", "1"), Contact("A", "2"))),
            Sorted({Contact("B", "1"), Member("N1", 3), Member("N1", 2), Member("N1", 1), Member("N1", 0),
                    Contact("A", "2")}));
  // From B to C the way runs through the branch; A's leg is left out.
  EXPECT_EQ(Sorted(graph.CollectRouteObjectsBetween(Contact("B", "1"), Contact("C", "1"))),
            Sorted({Contact("B", "1"), Member("N1", 3), Member("N1", 2), Member("N1", 1), Member("N1", 4),
                    Contact("C", "1")}));
}

TEST_F(RipupTest, BetweenElementsRipsUpTheCommonSignalsInOneStep)
{
  EXPECT_TRUE(fixture->UndoesAndRedoes([&] { EXPECT_TRUE(RipupBetweenElements(Element("A"), Element("B"))); }));
  EXPECT_EQ(CountSteps(), 1);
  // The branch to C stays routed; GND's route between A and B is gone too,
  // its polygon stays.
  EXPECT_EQ(Routed("N1"), "W1");
  EXPECT_EQ(Routed("GND"), "P");
}

TEST_F(RipupTest, BetweenElementsWithoutCommonSignalChangesNothing)
{
  const QString before = fixture->Text();
  EXPECT_FALSE(RipupBetweenElements(Element("A"), Element("D")));
  EXPECT_FALSE(RipupBetweenElements(Element("A"), nullptr));
  EXPECT_EQ(fixture->Text(), before);

  QSet<oSignal*> signalSet;
  QHash<oSignal*, QVector<oContact*>> contacts;
  CollectContactsBySignal(signalSet, Element("C"), contacts);
  CollectContactsBySignal(signalSet, Element("D"), contacts);
  EXPECT_EQ(signalSet, (QSet<oSignal*>{Signal("N1"), Signal("LOCKED")}));
  EXPECT_EQ(contacts.value(Signal("N1")), (QVector<oContact*>{Contact("C", "1")}));
}

}  // namespace
