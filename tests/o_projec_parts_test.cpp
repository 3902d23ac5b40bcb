// Changes of parts and elements carried between an annotated schematic and
// board: design files written by the test are read as the programs read
// them, each drawing shown by a stand-in window with a recording undo
// handler, and paired by a project.

#include "o_projec.h"

#include "consist.h"
#include "ercerror.h"
#include "o_attribute.h"
#include "o_board.h"
#include "o_smd.h"
#include "o_device.h"
#include "o_deviceset.h"
#include "o_library.h"
#include "o_signal.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_gate.h"
#include "o_instance.h"
#include "o_package.h"
#include "o_part.h"
#include "o_pin.h"
#include "o_schematic.h"
#include "o_sheet.h"
#include "o_symbol.h"
#include "o_variant.h"
#include "support/messagerecorder.h"
#include "support/pairfiles.h"
#include "support/undofixture.h"
#include "undo.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <memory>

namespace
{
const char* const kRefused = "Can't backannotate this operation.\nPlease do this in the schematic!";

// The pair of the written files, annotated, each drawing shown by a window.
class AnnotationTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    const QString folder = TalvoTest::NewTempDir(QStringLiteral("annotation"));
    TalvoTest::WritePair(folder, QStringLiteral("amp"));
    // The schematic's library also holds a regulator whose GND pin is a
    // supply pin; no part uses it yet.
    ASSERT_TRUE(TalvoTest::WriteFile(
        folder + QStringLiteral("/amp.sch"),
        TalvoTest::EditedText(
            QString::fromLatin1(TalvoTest::PairSchematicText()),
            {"</packages>",
             "<package name=\"SOT\">\n"
             "<smd name=\"1\" x=\"-1\" y=\"0\" dx=\"0.6\" dy=\"1\" layer=\"1\"/>\n"
             "<smd name=\"2\" x=\"0\" y=\"0\" dx=\"0.6\" dy=\"1\" layer=\"1\"/>\n"
             "<smd name=\"3\" x=\"1\" y=\"0\" dx=\"0.6\" dy=\"1\" layer=\"1\"/>\n"
             "</package>\n"
             "<package name=\"R0603\">\n"
             "<smd name=\"1\" x=\"-0.8\" y=\"0\" dx=\"0.9\" dy=\"1\" layer=\"1\"/>\n"
             "<smd name=\"2\" x=\"0.8\" y=\"0\" dx=\"0.9\" dy=\"1\" layer=\"1\"/>\n"
             "</package>\n</packages>",
             "</device>\n</devices>\n</deviceset>\n</devicesets>",
             "</device>\n<device name=\"0603\" package=\"R0603\">\n<connects>\n"
             "<connect gate=\"G$1\" pin=\"1\" pad=\"1\"/>\n<connect gate=\"G$1\" pin=\"2\" pad=\"2\"/>\n"
             "</connects>\n<technologies>\n<technology/>\n</technologies>\n</device>\n</devices>\n"
             "</deviceset>\n</devicesets>",
             "</symbols>",
             "<symbol name=\"REG\">\n"
             "<pin name=\"IN\" x=\"-5.08\" y=\"0\" length=\"short\" direction=\"pas\"/>\n"
             "<pin name=\"GND\" x=\"0\" y=\"-5.08\" length=\"short\" direction=\"pwr\" rot=\"R90\"/>\n"
             "<pin name=\"OUT\" x=\"5.08\" y=\"0\" length=\"short\" direction=\"pas\" rot=\"R180\"/>\n"
             "</symbol>\n</symbols>",
             "</devicesets>",
             "<deviceset name=\"REG\" prefix=\"U\">\n<gates>\n<gate name=\"G$1\" symbol=\"REG\" x=\"0\" y=\"0\"/>\n"
             "</gates>\n<devices>\n<device name=\"\" package=\"SOT\">\n<connects>\n"
             "<connect gate=\"G$1\" pin=\"IN\" pad=\"1\"/>\n<connect gate=\"G$1\" pin=\"GND\" pad=\"2\"/>\n"
             "<connect gate=\"G$1\" pin=\"OUT\" pad=\"3\"/>\n</connects>\n<technologies>\n<technology/>\n"
             "</technologies>\n</device>\n</devices>\n</deviceset>\n</devicesets>"})
            .toUtf8()));
    board = TalvoTest::ReadPairFile(folder + QStringLiteral("/amp.brd"));
    schematic = TalvoTest::ReadPairFile(folder + QStringLiteral("/amp.sch"));
    ASSERT_TRUE(board && schematic);
    boardUndo.reset(new TalvoTest::tUndoRecording(*board));
    schematicUndo.reset(new TalvoTest::tUndoRecording(*schematic));
    project.SetSchematic(schematic.get());
    project.SetBoard(board.get());
    ASSERT_TRUE(project.IsActive());
  }

  void TearDown() override
  {
    project.SetBoard(nullptr);
    project.SetSchematic(nullptr);
    boardUndo.reset();
    schematicUndo.reset();
  }

  oBoard* Board() const { return board->GetBoard(); }
  oSchematic* Schematic() const { return schematic->GetSchematic(); }
  oElement* Element(const QString& name) const { return Board()->FindElement(name); }
  oPart* Part(const QString& name) const { return Schematic()->oSchematicBase::FindPart(name); }

  // Runs the change as one step of the sending side, checks that both
  // drawings changed, that one undo (of the sending side) gives back both
  // texts and one redo both changed texts.
  void ExpectBothSidesInOneStep(TalvoTest::tUndoRecording& sender, const std::function<void()>& change)
  {
    const QString boardBefore = boardUndo->Text();
    const QString schematicBefore = schematicUndo->Text();
    sender.Step(change);
    const QString boardAfter = boardUndo->Text();
    const QString schematicAfter = schematicUndo->Text();
    EXPECT_NE(boardAfter, boardBefore);
    EXPECT_NE(schematicAfter, schematicBefore);
    sender.handler.Undo();
    EXPECT_EQ(boardUndo->Text(), boardBefore);
    EXPECT_EQ(schematicUndo->Text(), schematicBefore);
    sender.handler.Redo();
    EXPECT_EQ(boardUndo->Text(), boardAfter);
    EXPECT_EQ(schematicUndo->Text(), schematicAfter);
  }

  TalvoTest::tMessageRecorder messages;
  std::unique_ptr<oDrawing> board;
  std::unique_ptr<oDrawing> schematic;
  std::unique_ptr<TalvoTest::tUndoRecording> boardUndo;
  std::unique_ptr<TalvoTest::tUndoRecording> schematicUndo;
  oProject project;
};
}  // namespace

TEST_F(AnnotationTest, APartValueReachesTheBoardInTheSameUndoStep)
{
  ExpectBothSidesInOneStep(*schematicUndo, [&] { Part("R1")->ChangeValue(QStringLiteral("22k")); });
  EXPECT_EQ(Element("R1")->GetValue(), QStringLiteral("22k"));
  EXPECT_EQ(Element("R2")->GetValue(), QStringLiteral("4k7"));
  schematicUndo->handler.Undo();
  EXPECT_EQ(Element("R1")->GetValue(), QStringLiteral("10k"));
  // Still consistent: annotation goes on.
  board->SendChangeNotification(true);
  EXPECT_TRUE(project.IsActive());
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("|").toStdString();
}

TEST_F(AnnotationTest, ANewPartGetsItsElementBelowTheBoard)
{
  oPart* part = new oPart(Schematic());
  part->Init(QStringLiteral("R3"), QStringLiteral("1k"), Part("R1")->GetDevice(), QString(), nullptr);
  const tRect before = Board()->GetBoundingRect();
  ExpectBothSidesInOneStep(*schematicUndo, [&] { Schematic()->InsertObject(part); });

  oElement* element = Element(QStringLiteral("R3"));
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->GetValue(), QStringLiteral("1k"));
  ASSERT_NE(element->GetPackage(), nullptr);
  EXPECT_EQ(element->GetPackage()->GetName(), QStringLiteral("R0805"));
  // A wide package stands below the board, its left edge at the board's.
  const tRect placed = element->GetBoundingRect();
  EXPECT_LE(placed.y2, before.y1);
  EXPECT_GE(placed.x1, before.x1);
  EXPECT_LT(placed.x1, before.x1 + 320000);  // within one grid step of 1 mm at most

  schematicUndo->handler.Undo();
  EXPECT_EQ(Element(QStringLiteral("R3")), nullptr);
  board->SendChangeNotification(true);
  EXPECT_TRUE(project.IsActive());
}

TEST_F(AnnotationTest, ARemovedPartTakesItsElement)
{
  oPart* part = Part("R2");
  ExpectBothSidesInOneStep(*schematicUndo, [&] { Schematic()->RemoveChild(part, true); });
  EXPECT_EQ(Element("R2"), nullptr);
  EXPECT_NE(Element("R1"), nullptr);
}

// Renames and values go both ways.
TEST_F(AnnotationTest, NamesAndValuesAreCarriedBothWays)
{
  ExpectBothSidesInOneStep(*schematicUndo, [&] { Part("R2")->ChangeName(QStringLiteral("R7")); });
  EXPECT_NE(Element("R7"), nullptr);
  EXPECT_EQ(Element("R2"), nullptr);

  ExpectBothSidesInOneStep(*boardUndo, [&] { Element("R7")->ChangeName(QStringLiteral("R8")); });
  EXPECT_NE(Part("R8"), nullptr);
  EXPECT_EQ(Part("R7"), nullptr);

  ExpectBothSidesInOneStep(*boardUndo, [&] { Element("R1")->ChangeValue(QStringLiteral("100R")); });
  EXPECT_EQ(Part("R1")->GetDisplayText(), QStringLiteral("100R"));

  board->SendChangeNotification(true);
  EXPECT_TRUE(project.IsActive());
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("|").toStdString();
}

TEST_F(AnnotationTest, PartAttributesReachTheElements)
{
  ExpectBothSidesInOneStep(*schematicUndo,
                           [&] { Part("R1")->SetAttribute(QStringLiteral("TOL"), QStringLiteral("1%")); });
  oAttribute* attribute = Element("R1")->FindAttribute(QStringLiteral("TOL"), false);
  ASSERT_NE(attribute, nullptr);
  EXPECT_EQ(attribute->GetValue(), QStringLiteral("1%"));

  ExpectBothSidesInOneStep(*schematicUndo,
                           [&] { Part("R1")->SetAttribute(QStringLiteral("TOL"), QStringLiteral("5%")); });
  EXPECT_EQ(Element("R1")->FindAttribute(QStringLiteral("TOL"), false)->GetValue(), QStringLiteral("5%"));

  ExpectBothSidesInOneStep(*schematicUndo, [&] { Part("R1")->RemoveAttribute(QStringLiteral("TOL")); });
  EXPECT_EQ(Element("R1")->FindAttribute(QStringLiteral("TOL"), false), nullptr);
  board->SendChangeNotification(true);
  EXPECT_TRUE(project.IsActive());
}

// An attribute the part does not know stays the board's own.
TEST_F(AnnotationTest, AnElementAttributeThePartLacksStaysOnTheBoard)
{
  const QString schematicBefore = schematicUndo->Text();
  boardUndo->Step([&] { Element("R1")->SetAttribute(QStringLiteral("NOTE"), QStringLiteral("hand")); });
  EXPECT_NE(Element("R1")->FindAttribute(QStringLiteral("NOTE"), false), nullptr);
  EXPECT_EQ(schematicUndo->Text(), schematicBefore);
}

TEST_F(AnnotationTest, ABoardOnlyDeletionIsRefusedWithTheMessage)
{
  const QString boardBefore = boardUndo->Text();
  const QString schematicBefore = schematicUndo->Text();
  boardUndo->Step([&] { EXPECT_EQ(Board()->DeleteChild(Element("R1"), 0), -1); });
  EXPECT_EQ(messages.texts, QStringList{QString::fromLatin1(kRefused)});
  EXPECT_EQ(boardUndo->Text(), boardBefore);
  EXPECT_EQ(schematicUndo->Text(), schematicBefore);
  EXPECT_TRUE(project.IsActive());
}

// An element without connections may go; its part goes with it.
TEST_F(AnnotationTest, AnUnconnectedElementTakesItsPartAlong)
{
  oPart* part = new oPart(Schematic());
  part->Init(QStringLiteral("R3"), QStringLiteral("1k"), Part("R1")->GetDevice(), QString(), nullptr);
  schematicUndo->Step([&] { Schematic()->InsertObject(part); });
  ASSERT_NE(Element("R3"), nullptr);

  ExpectBothSidesInOneStep(*boardUndo, [&] { Board()->RemoveChild(Element("R3"), true); });
  EXPECT_EQ(Part("R3"), nullptr);
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("|").toStdString();
}

TEST_F(AnnotationTest, NothingIsCarriedOverWhileSuspended)
{
  tNotification suspend(tNotification::SUSPEND_ANNOTATION);
  tNotification resume(tNotification::RESUME_ANNOTATION);
  schematic->Notify(suspend);
  schematicUndo->Step([&] { Part("R1")->ChangeValue(QStringLiteral("33k")); });
  schematic->Notify(resume);
  EXPECT_EQ(Element("R1")->GetValue(), QStringLiteral("10k"));
}

TEST_F(AnnotationTest, VariantDefinitionsFollowTheSchematic)
{
  oVariantDef* definition = new oVariantDef(Schematic());
  definition->SetName(QStringLiteral("lite"));
  schematicUndo->Step([&] { Schematic()->InsertObject(definition); });
  ASSERT_NE(Board()->FindVariantDef(QStringLiteral("LITE")), nullptr);

  schematicUndo->Step([&] { definition->ChangeName(QStringLiteral("full")); });
  EXPECT_EQ(Board()->FindVariantDef(QStringLiteral("lite")), nullptr);
  EXPECT_NE(Board()->FindVariantDef(QStringLiteral("full")), nullptr);

  schematicUndo->Step([&] { Schematic()->RemoveChild(definition, true); });
  EXPECT_EQ(Board()->FindVariantDef(QStringLiteral("full")), nullptr);
  schematicUndo->handler.Undo();
  EXPECT_NE(Board()->FindVariantDef(QStringLiteral("full")), nullptr);
}

// A power pin of a new part joins the supply signal of its name on the
// board, in the same step.
TEST_F(AnnotationTest, ANewPartsSupplyPinJoinsItsSupplySignal)
{
  oDevice* regulator = nullptr;
  for (oLibrary* library : Schematic()->Libraries().Items())
    if (oDeviceSet* set = library->FindDeviceSet(QStringLiteral("REG")))
      regulator = set->FindDevice(QString());
  ASSERT_NE(regulator, nullptr);
  // The supply names come from the sheet being edited.
  schematic->SetEditedObject(Schematic()->SheetVector().value(0));
  oPart* part = new oPart(Schematic());
  part->Init(QStringLiteral("U1"), QStringLiteral("7805"), regulator, QString(), nullptr);
  oSheet* sheet = Schematic()->SheetVector().value(0);
  oInstance* gate = new oInstance(sheet);
  gate->SetPlacement(0, 20320000, tRotation(), part, regulator->GetDeviceSet()->FindGate(QStringLiteral("G$1")));
  ExpectBothSidesInOneStep(*schematicUndo, [&] {
    Schematic()->InsertObject(part);
    sheet->InsertObject(gate);
  });

  oSignal* ground = Board()->FindSignal(QStringLiteral("GND"));
  ASSERT_NE(ground, nullptr);
  const QString text = boardUndo->Text();
  EXPECT_TRUE(text.contains(QStringLiteral("<contactref element=\"U1\" pad=\"2\"/>"))) << text.toStdString();
  // Only the supply pin is connected.
  EXPECT_FALSE(text.contains(QStringLiteral("<contactref element=\"U1\" pad=\"1\""))) << text.toStdString();
  cErcErrorList errors;
  cConsistencyCheck check(board.get(), schematic.get(), &errors);
  EXPECT_TRUE(check.Run()) << errors.Messages().join("|").toStdString();
}

// Two pins swapped in the schematic exchange their contacts' signals on the
// board (the notification as the schematic's pin swap sends it).
TEST_F(AnnotationTest, ASchematicPinSwapExchangesTheBoardConnections)
{
  oInstance* instance = nullptr;
  for (oInstance* candidate : Schematic()->SheetVector().value(0)->Instances().Items())
    if (candidate->GetPart() == Part("R1"))
      instance = candidate;
  ASSERT_NE(instance, nullptr);
  QVector<oPin*> pins;
  for (cObjListBase* list : instance->GetGate()->GetSymbol()->GetChildLists())
    for (oAny* child : list->ToVector())
      if (child->AsPin())
        pins.append(child->AsPin());
  ASSERT_EQ(pins.size(), 2);

  const QString before = boardUndo->Text();
  ASSERT_TRUE(before.contains(QStringLiteral("<contactref element=\"R1\" pad=\"2\"/>")));
  schematicUndo->Step([&] {
    tNotification swap(NOTIFY_GATE_PINS_SWAPPED, instance, pins[0], instance, pins[1]);
    instance->Notify(swap);
  });
  const QString after = boardUndo->Text();
  EXPECT_TRUE(after.contains(QStringLiteral("<contactref element=\"R1\" pad=\"1\"/>"))) << after.toStdString();
  EXPECT_FALSE(after.contains(QStringLiteral("<contactref element=\"R1\" pad=\"2\"/>"))) << after.toStdString();
  schematicUndo->handler.Undo();
  EXPECT_EQ(boardUndo->Text(), before);
}

// An element attribute that the part knows is set on the part.
TEST_F(AnnotationTest, AnElementAttributeThePartKnowsReachesThePart)
{
  schematicUndo->Step([&] { Part("R1")->SetAttribute(QStringLiteral("TOL"), QStringLiteral("1%")); });
  ASSERT_NE(Element("R1")->FindAttribute(QStringLiteral("TOL"), false), nullptr);
  ExpectBothSidesInOneStep(*boardUndo, [&] { Element("R1")->SetAttribute(QStringLiteral("TOL"), QStringLiteral("2%")); });
  EXPECT_EQ(Part("R1")->GetAttributeValue(QStringLiteral("TOL"), false, false), QStringLiteral("2%"));
  board->SendChangeNotification(true);
  EXPECT_TRUE(project.IsActive());
}

TEST_F(AnnotationTest, PartOverridesReachTheElement)
{
  ExpectBothSidesInOneStep(*schematicUndo, [&] { Part("R2")->SetOverridePackageUrn(QStringLiteral("urn:pkg:1")); });
  EXPECT_EQ(Element("R2")->GetOverridePackageUrn(), QStringLiteral("urn:pkg:1"));
  ExpectBothSidesInOneStep(*schematicUndo,
                           [&] { Part("R2")->SetOverridePackage3dUrn(QStringLiteral("urn:3d:7")); });
  EXPECT_EQ(Element("R2")->GetOverridePackage3dUrn(), QStringLiteral("urn:3d:7"));
  ExpectBothSidesInOneStep(*schematicUndo, [&] { Part("R2")->SetOverrideLocallyModified(true); });
  EXPECT_TRUE(Element("R2")->GetOverrideLocallyModified());
}

// A part without package stands for no element.
TEST_F(AnnotationTest, APartWithoutPackageMakesNoElement)
{
  oPart* part = new oPart(Schematic());
  part->Init(QStringLiteral("X1"), QStringLiteral("logo"), nullptr, QString(), nullptr);
  const QString boardBefore = boardUndo->Text();
  schematicUndo->Step([&] { Schematic()->InsertObject(part); });
  EXPECT_EQ(Element("X1"), nullptr);
  EXPECT_EQ(boardUndo->Text(), boardBefore);
}

// Two contacts of one element swapped on the board exchange the pins' net
// connections in the schematic; contacts of different gate instances (here:
// of two parts) leave the schematic as it is.
TEST_F(AnnotationTest, ABoardPadSwapReachesTheSchematicPins)
{
  oElement* r1 = Element("R1");
  oElement* r2 = Element("R2");
  oContact* pad1 = r1->GetPlacedPackage()->FindContact(QStringLiteral("1"));
  oContact* pad2 = r1->GetPlacedPackage()->FindContact(QStringLiteral("2"));
  ASSERT_TRUE(pad1 && pad2);
  ExpectBothSidesInOneStep(*boardUndo, [&] { Board()->SwapPads(r1, pad1, r1, pad2); });
  const QString schematicText = schematicUndo->Text();
  EXPECT_TRUE(schematicText.contains(QStringLiteral("<pinref part=\"R1\" gate=\"G$1\" pin=\"1\"/>")))
      << schematicText.toStdString();
  EXPECT_FALSE(schematicText.contains(QStringLiteral("<pinref part=\"R1\" gate=\"G$1\" pin=\"2\"/>")));
  // The net's wire now ends at pin 1.
  EXPECT_TRUE(schematicText.contains(QStringLiteral("<wire x1=\"-5.08\" y1=\"0\" x2=\"10.16\"")))
      << schematicText.toStdString();
  cErcErrorList errors;
  cConsistencyCheck check(board.get(), schematic.get(), &errors);
  EXPECT_TRUE(check.Run()) << errors.Messages().join("|").toStdString();

  const QString before = schematicUndo->Text();
  oContact* other = r2->GetPlacedPackage()->FindContact(QStringLiteral("2"));
  boardUndo->Step([&] { Board()->SwapPads(r1, r1->GetPlacedPackage()->FindContact(QStringLiteral("1")), r2, other); });
  EXPECT_EQ(schematicUndo->Text(), before);
}

// A board library whose package of the part's name differs gets no element
// (and keeps its package).
TEST_F(AnnotationTest, ADifferingBoardPackageMakesNoElement)
{
  oPackage* boardPackage = Element("R1")->GetPackage();
  ASSERT_NE(boardPackage, nullptr);
  oPart* part = new oPart(Schematic());
  part->Init(QStringLiteral("R3"), QStringLiteral("1k"), Part("R1")->GetDevice(), QString(), nullptr);
  boardUndo->Step([&] { boardPackage->ChangeDescription(QStringLiteral("changed on the board")); });
  ASSERT_FALSE(boardPackage->IsEqual(*Part("R1")->GetDevice()->GetPackage()));
  schematicUndo->Step([&] { Schematic()->InsertObject(part); });
  EXPECT_EQ(Element("R3"), nullptr);
}

// A part that changes its device (the notification as the device change
// sends it) gives its element the new package; the signals keep their
// contacts by pad name.
TEST_F(AnnotationTest, ANewDeviceGivesTheElementItsPackage)
{
  oPart* part = Part("R1");
  oDevice* previous = part->GetDevice();
  oDevice* smaller = previous->GetDeviceSet()->FindDevice(QStringLiteral("0603"));
  ASSERT_NE(smaller, nullptr);
  ExpectBothSidesInOneStep(*schematicUndo, [&] {
    part->ChangeWithUndo([&] { part->SetDevice(smaller); });
    tNotification changed(NOTIFY_PART_DEVICE, part, previous, nullptr);
    part->Notify(changed);
  });
  ASSERT_NE(Element("R1")->GetPackage(), nullptr);
  EXPECT_EQ(Element("R1")->GetPackage()->GetName(), QStringLiteral("R0603"));
  EXPECT_TRUE(boardUndo->Text().contains(QStringLiteral("<contactref element=\"R1\" pad=\"2\"/>")));
  cErcErrorList errors;
  cConsistencyCheck check(board.get(), schematic.get(), &errors);
  EXPECT_TRUE(check.Run()) << errors.Messages().join("|").toStdString();
}
