// Changes of parts and elements carried between an annotated schematic and
// board: design files written by the test are read as the programs read
// them, each drawing shown by a stand-in window with a recording undo
// handler, and paired by a project.

#include "o_projec.h"

#include "o_attribute.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_package.h"
#include "o_part.h"
#include "o_schematic.h"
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
