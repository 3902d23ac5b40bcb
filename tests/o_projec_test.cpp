// The pairing of a schematic with its board: design files written by the
// test are read as the programs read them, each drawing shown by a stand-in
// window with a recording undo handler, and handed to a project.

#include "o_projec.h"

#include "messages.h"
#include "nametable.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_instance.h"
#include "o_net.h"
#include "o_part.h"
#include "o_schematic.h"
#include "o_sheet.h"
#include "o_signal.h"
#include "support/messagerecorder.h"
#include "support/pairfiles.h"
#include "support/undofixture.h"
#include "undo.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QVector>

#include <memory>

namespace
{
const char* const kInconsistent =
    "Board and schematic are not consistent!\n\nNo forward-/backannotation will be performed!\n\n"
    "Use the ERC command to get a detailed error report.";
const char* const kNoAnnotation = "No forward-/backannotation will be performed!";

// A board and a schematic read from the files of the folder, each shown by
// a window of its own.
struct tShownPair
{
  tShownPair(const QString& boardPath, const QString& schematicPath)
      : board(TalvoTest::ReadPairFile(boardPath)), schematic(TalvoTest::ReadPairFile(schematicPath)),
        boardUndo(*board), schematicUndo(*schematic)
  {
  }

  oElement* Element(const char* name) const { return board->GetBoard()->FindElement(QString::fromLatin1(name)); }
  oPart* Part(const char* name) const
  {
    return schematic->GetSchematic()->oSchematicBase::FindPart(QString::fromLatin1(name));
  }
  oSheet* Sheet() const { return schematic->GetSchematic()->SheetVector().value(0); }
  QVector<int> BoardStates() const { return boardUndo.owner.annotationStates; }
  QVector<int> SchematicStates() const { return schematicUndo.owner.annotationStates; }

  std::unique_ptr<oDrawing> board;
  std::unique_ptr<oDrawing> schematic;
  TalvoTest::tUndoRecording boardUndo;
  TalvoTest::tUndoRecording schematicUndo;
};

class ProjectTest : public ::testing::Test
{
protected:
  void SetUp() override { m_folder = TalvoTest::NewTempDir(QStringLiteral("project")); }
  QString File(const QString& name) const { return m_folder + QLatin1Char('/') + name; }

  QString m_folder;
  TalvoTest::tMessageRecorder m_messages;
};
}  // namespace

TEST_F(ProjectTest, AConsistentPairIsAnnotatedAndItsHandlersArePartners)
{
  TalvoTest::WritePair(m_folder, QStringLiteral("amp"));
  tShownPair pair(File(QStringLiteral("amp.brd")), File(QStringLiteral("amp.sch")));
  oProject project;

  // One drawing alone: nothing to pair, and nothing said.
  project.SetSchematic(pair.schematic.get());
  EXPECT_FALSE(project.IsActive());
  EXPECT_EQ(pair.SchematicStates(), QVector<int>{oProject::ANNOTATION_NOT_AVAILABLE});
  EXPECT_EQ(pair.schematic->GetParent(), &project);

  project.SetBoard(pair.board.get());
  EXPECT_TRUE(project.IsActive());
  EXPECT_TRUE(m_messages.texts.isEmpty()) << m_messages.texts.join("|").toStdString();
  EXPECT_EQ(pair.board->GetPartnerDrawing(), pair.schematic.get());
  EXPECT_EQ(pair.schematic->GetPartnerDrawing(), pair.board.get());
  EXPECT_EQ(pair.boardUndo.handler.GetPartner(), &pair.schematicUndo.handler);
  EXPECT_EQ(pair.schematicUndo.handler.GetPartner(), &pair.boardUndo.handler);
  EXPECT_EQ(pair.BoardStates().value(pair.BoardStates().size() - 1), oProject::ANNOTATION_ACTIVE);
  EXPECT_EQ(pair.SchematicStates().value(pair.SchematicStates().size() - 1), oProject::ANNOTATION_ACTIVE);
  EXPECT_EQ(pair.Element("R1")->GetProject(), &project);
  EXPECT_EQ(pair.Element("R1")->GetOwningBoard()->GetPartnerSchematic(), pair.schematic->GetSchematic());
}

TEST_F(ProjectTest, AnInconsistentPairIsRefusedWithTheCheckMessage)
{
  TalvoTest::WritePair(m_folder, QStringLiteral("bad"), {"value=\"10k\"", "value=\"22k\""});
  tShownPair pair(File(QStringLiteral("bad.brd")), File(QStringLiteral("bad.sch")));
  oProject project;
  project.SetSchematic(pair.schematic.get());
  project.SetBoard(pair.board.get());

  EXPECT_FALSE(project.IsActive());
  EXPECT_EQ(m_messages.texts, QStringList{kInconsistent});
  EXPECT_EQ(m_messages.flags.value(0), MSG_WARNING | MSG_OK);
  EXPECT_EQ(pair.board->GetPartnerDrawing(), nullptr);
  EXPECT_EQ(pair.boardUndo.handler.GetPartner(), nullptr);
  EXPECT_EQ(pair.schematicUndo.handler.GetPartner(), nullptr);
  EXPECT_EQ(pair.BoardStates().value(pair.BoardStates().size() - 1), oProject::ANNOTATION_NOT_ACTIVE);
  EXPECT_EQ(pair.SchematicStates().value(pair.SchematicStates().size() - 1), oProject::ANNOTATION_NOT_ACTIVE);
}

// The two files must be one design: the same path but for the suffix,
// letter case included on a file system that tells "Amp" from "amp".
TEST_F(ProjectTest, OnlyTheSameFileNameExactlyPairs)
{
  TalvoTest::WritePair(m_folder, QStringLiteral("amp"));
  TalvoTest::WritePair(m_folder, QStringLiteral("Amp"));
  TalvoTest::WritePair(m_folder, QStringLiteral("other"));
  struct tCase
  {
    const char* board;
    const char* schematic;
    bool compareNames;
    bool active;
  };
  const tCase cases[] = {
      {"amp.brd", "amp.sch", true, true},
      {"Amp.brd", "amp.sch", true, false},
      {"amp.brd", "Amp.sch", true, false},
      {"other.brd", "amp.sch", true, false},
      {"other.brd", "amp.sch", false, true},
      {"Amp.brd", "amp.sch", false, true},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(std::string(c.board) + " " + c.schematic + (c.compareNames ? "" : " unchecked"));
    m_messages.Clear();
    tShownPair pair(File(QString::fromLatin1(c.board)), File(QString::fromLatin1(c.schematic)));
    oProject project;
    project.SetCompareFileNames(c.compareNames);
    project.SetSchematic(pair.schematic.get());
    project.SetBoard(pair.board.get());
    EXPECT_EQ(project.IsActive(), c.active);
    EXPECT_EQ(pair.board->GetPartnerDrawing(), c.active ? pair.schematic.get() : nullptr);
    if (c.active)
      EXPECT_TRUE(m_messages.texts.isEmpty()) << m_messages.texts.join("|").toStdString();
    else
    {
      EXPECT_EQ(m_messages.texts, QStringList{kNoAnnotation});
      EXPECT_EQ(pair.BoardStates().value(pair.BoardStates().size() - 1), oProject::ANNOTATION_NOT_POSSIBLE);
    }
  }
}

// A step started in one drawing records the changes of both, and one undo
// takes back both sides; redo brings both again.
TEST_F(ProjectTest, OneUndoTakesBackTheChangesOfBothDrawings)
{
  TalvoTest::WritePair(m_folder, QStringLiteral("amp"));
  tShownPair pair(File(QStringLiteral("amp.brd")), File(QStringLiteral("amp.sch")));
  oProject project;
  project.SetSchematic(pair.schematic.get());
  project.SetBoard(pair.board.get());
  ASSERT_TRUE(project.IsActive());

  const QString boardBefore = pair.boardUndo.Text();
  const QString schematicBefore = pair.schematicUndo.Text();
  pair.boardUndo.Step([&] {
    pair.Element("R1")->ChangeValue(QStringLiteral("22k"));
    pair.Part("R1")->ChangeValue(QStringLiteral("22k"));
  });
  const QString boardAfter = pair.boardUndo.Text();
  const QString schematicAfter = pair.schematicUndo.Text();
  ASSERT_NE(boardAfter, boardBefore);
  ASSERT_NE(schematicAfter, schematicBefore);

  pair.boardUndo.handler.Undo();
  EXPECT_EQ(pair.boardUndo.Text(), boardBefore);
  EXPECT_EQ(pair.schematicUndo.Text(), schematicBefore);
  pair.boardUndo.handler.Redo();
  EXPECT_EQ(pair.boardUndo.Text(), boardAfter);
  EXPECT_EQ(pair.schematicUndo.Text(), schematicAfter);
  // Undo from the schematic's side takes back both as well.
  pair.schematicUndo.handler.Undo();
  EXPECT_EQ(pair.boardUndo.Text(), boardBefore);
  EXPECT_EQ(pair.schematicUndo.Text(), schematicBefore);
  EXPECT_TRUE(project.IsActive());
  EXPECT_TRUE(m_messages.texts.isEmpty()) << m_messages.texts.join("|").toStdString();
}

// The first activation of a pair with a history records a "Consistency"
// step in each drawing; undoing it switches annotation off.
TEST_F(ProjectTest, UndoingTheConsistencyStepSwitchesAnnotationOff)
{
  TalvoTest::WritePair(m_folder, QStringLiteral("amp"));
  tShownPair pair(File(QStringLiteral("amp.brd")), File(QStringLiteral("amp.sch")));
  pair.boardUndo.Step([&] { pair.Element("R1")->ChangeValue(QStringLiteral("1k")); });
  pair.schematicUndo.Step([&] { pair.Part("R1")->ChangeValue(QStringLiteral("1k")); });
  ASSERT_EQ(pair.boardUndo.handler.GetStepCount(), 1);
  ASSERT_EQ(pair.schematicUndo.handler.GetStepCount(), 1);

  oProject project;
  project.SetSchematic(pair.schematic.get());
  project.SetBoard(pair.board.get());
  ASSERT_TRUE(project.IsActive());
  // Each drawing's step, with its partner's marker in the other history.
  EXPECT_EQ(pair.boardUndo.handler.GetStepCount(), 3);
  EXPECT_EQ(pair.schematicUndo.handler.GetStepCount(), 3);
  EXPECT_TRUE(pair.boardUndo.handler.GetHistory().last().contains(QStringLiteral("Consistency")));

  // A re-check while active records nothing more.
  EXPECT_TRUE(project.Activate(true));
  EXPECT_EQ(pair.boardUndo.handler.GetStepCount(), 3);
  EXPECT_TRUE(m_messages.texts.isEmpty()) << m_messages.texts.join("|").toStdString();

  pair.boardUndo.handler.Undo();
  EXPECT_FALSE(project.IsActive());
  EXPECT_EQ(m_messages.texts, QStringList{kNoAnnotation});
  EXPECT_EQ(pair.board->GetPartnerDrawing(), nullptr);
  EXPECT_EQ(pair.boardUndo.handler.GetPartner(), nullptr);
  // The changes made before the pairing are still there.
  EXPECT_EQ(pair.Element("R1")->GetValue(), QStringLiteral("1k"));
}

// A change notification of kind 1 with a drawing checks the pair again: a
// pair that became inconsistent stops being annotated.
TEST_F(ProjectTest, ARecheckOfAnInconsistentPairStopsAnnotation)
{
  TalvoTest::WritePair(m_folder, QStringLiteral("amp"));
  tShownPair pair(File(QStringLiteral("amp.brd")), File(QStringLiteral("amp.sch")));
  oProject project;
  project.SetSchematic(pair.schematic.get());
  project.SetBoard(pair.board.get());
  ASSERT_TRUE(project.IsActive());

  // A change that bypasses annotation (the plain setter sends nothing).
  pair.Element("R2")->SetValue(QStringLiteral("1M"));
  EXPECT_TRUE(project.IsActive());
  pair.board->SendChangeNotification(true);
  EXPECT_FALSE(project.IsActive());
  EXPECT_EQ(m_messages.texts, QStringList{kInconsistent});
  // Inactive: the notification is not the project's business.
  tNotification again(tNotification::DRAWING_CHANGED, pair.board.get());
  EXPECT_FALSE(pair.board->Notify(again));
}

TEST_F(ProjectTest, SuspensionHidesThePartnerAndSwallowsNotifications)
{
  TalvoTest::WritePair(m_folder, QStringLiteral("amp"));
  tShownPair pair(File(QStringLiteral("amp.brd")), File(QStringLiteral("amp.sch")));
  oProject project;
  project.SetSchematic(pair.schematic.get());

  // A schematic-internal change, which the project carries nowhere.
  tNotification value(8, pair.Part("R1"));
  EXPECT_FALSE(pair.Part("R1")->Notify(value));  // inactive

  project.SetBoard(pair.board.get());
  ASSERT_TRUE(project.IsActive());
  EXPECT_TRUE(pair.Part("R1")->Notify(value));

  tNotification suspend(tNotification::SUSPEND_ANNOTATION);
  tNotification resume(tNotification::RESUME_ANNOTATION);
  EXPECT_TRUE(pair.board->Notify(suspend));
  EXPECT_TRUE(pair.board->Notify(suspend));  // brackets nest
  EXPECT_EQ(project.GetSuspensionCount(), 2);
  EXPECT_TRUE(project.IsActive());
  EXPECT_EQ(pair.board->GetPartnerDrawing(), nullptr);
  // A re-check asked for while suspended does nothing.
  pair.boardUndo.Step([&] { pair.Element("R2")->ChangeValue(QStringLiteral("1M")); });
  pair.board->SendChangeNotification(true);
  EXPECT_TRUE(project.IsActive());

  pair.board->Notify(resume);
  EXPECT_EQ(pair.board->GetPartnerDrawing(), nullptr);
  pair.board->Notify(resume);
  EXPECT_EQ(project.GetSuspensionCount(), 0);
  EXPECT_EQ(pair.board->GetPartnerDrawing(), pair.schematic.get());
  EXPECT_TRUE(m_messages.texts.isEmpty()) << m_messages.texts.join("|").toStdString();
}

// A board that goes while the pair is annotated leaves its schematic's
// indicator at "severed"; one that goes while not annotated at "not
// available".
TEST_F(ProjectTest, ClosingTheBoardSeversOrEndsThePairing)
{
  TalvoTest::WritePair(m_folder, QStringLiteral("amp"));
  TalvoTest::WritePair(m_folder, QStringLiteral("bad"), {"value=\"10k\"", "value=\"22k\""});
  for (const char* base : {"amp", "bad"})
  {
    SCOPED_TRACE(base);
    const bool consistent = QByteArray(base) == "amp";
    std::unique_ptr<oDrawing> board = TalvoTest::ReadPairFile(File(QString::fromLatin1(base) + ".brd"));
    std::unique_ptr<oDrawing> schematic = TalvoTest::ReadPairFile(File(QString::fromLatin1(base) + ".sch"));
    TalvoTest::tUndoRecording schematicUndo(*schematic);
    oProject project;
    project.SetSchematic(schematic.get());
    project.SetBoard(board.get());
    ASSERT_EQ(project.IsActive(), consistent);

    board.reset();
    EXPECT_EQ(project.GetBoardDrawing(), nullptr);
    EXPECT_FALSE(project.IsActive());
    const int expected = consistent ? oProject::ANNOTATION_SEVERED : oProject::ANNOTATION_NOT_AVAILABLE;
    EXPECT_EQ(schematicUndo.owner.annotationStates.value(schematicUndo.owner.annotationStates.size() - 1),
              expected);
    EXPECT_EQ(oProject::MissingPartnerState(), expected);
    EXPECT_EQ(schematic->GetPartnerDrawing(), nullptr);
  }
}

TEST_F(ProjectTest, CounterpartsAreFoundAcrossThePair)
{
  TalvoTest::WritePair(m_folder, QStringLiteral("amp"));
  tShownPair pair(File(QStringLiteral("amp.brd")), File(QStringLiteral("amp.sch")));
  oProject project;
  project.SetSchematic(pair.schematic.get());
  oElement* r1 = pair.Element("R1");
  oPart* part = pair.Part("R1");
  EXPECT_EQ(r1->GetPartnerObject(nullptr, 0), nullptr);  // no pair yet

  project.SetBoard(pair.board.get());
  ASSERT_TRUE(project.IsActive());
  pair.schematic->SetEditedObject(pair.Sheet());
  oSignal* signal = pair.board->GetBoard()->FindSignal(QStringLiteral("N$1"));
  oNet* net = pair.Sheet()->FindNet(QStringLiteral("N$1"));
  ASSERT_TRUE(signal && net);
  oInstance* instance = pair.Sheet()->Instances().Items().value(0);
  ASSERT_TRUE(instance);

  EXPECT_EQ(r1->GetPartnerObject(nullptr, 0), part);
  EXPECT_EQ(part->GetPartnerObject(nullptr, 0), r1);
  EXPECT_EQ(instance->GetPartnerObject(nullptr, 0), r1);
  EXPECT_EQ(signal->GetPartnerObject(nullptr, 0), net);
  EXPECT_EQ(net->GetPartnerObject(nullptr, 0), signal);
  EXPECT_EQ(pair.Sheet()->GetPartnerObject(nullptr, 0), nullptr);

  oContainer collected;
  EXPECT_EQ(project.FindCounterparts(part, &collected), nullptr);
  EXPECT_EQ(project.FindCounterparts(r1, &collected), part);
  EXPECT_EQ(project.FindCounterparts(net, &collected), nullptr);
  EXPECT_EQ(collected.Items(), (QList<oAny*>{r1, part, signal}));
  EXPECT_EQ(project.ElementsOfPart(pair.Part("R2")), QVector<oElement*>{pair.Element("R2")});
}

// Which side of an annotated pair holds a name.
TEST_F(ProjectTest, NamesAreFreeOnOneSideOnlyWhileAnnotated)
{
  TalvoTest::WritePair(m_folder, QStringLiteral("amp"));
  tShownPair pair(File(QStringLiteral("amp.brd")), File(QStringLiteral("amp.sch")));
  oDrawing* schematic = pair.schematic.get();
  oDrawing* board = pair.board.get();
  EXPECT_FALSE(schematic->IsNameFreeInDrawing(pair.Part("R1"), QStringLiteral("R9")));  // unpaired

  oProject project;
  project.SetSchematic(schematic);
  project.SetBoard(board);
  ASSERT_TRUE(project.IsActive());
  struct tCase
  {
    oDrawing* drawing;
    oAny* object;
    const char* name;
    bool free;
  };
  const tCase cases[] = {
      {schematic, pair.Part("R1"), "R9", true},   {schematic, pair.Part("R1"), "R2", false},
      {board, pair.Element("R1"), "R9", true},    {board, pair.Element("R1"), "R2", false},
      {board, pair.Part("R1"), "R9", false},      {schematic, pair.Element("R1"), "R9", false},
      {schematic, pair.Sheet(), "R9", false},
  };
  for (const tCase& c : cases)
    EXPECT_EQ(c.drawing->IsNameFreeInDrawing(c.object, QString::fromLatin1(c.name)), c.free)
        << c.name << " in " << (c.drawing == board ? "board" : "schematic");

  tNotification suspend(tNotification::SUSPEND_ANNOTATION);
  board->Notify(suspend);
  EXPECT_FALSE(schematic->IsNameFreeInDrawing(pair.Part("R1"), QStringLiteral("R9")));
}

// Parts and elements take their default names from one table while the pair
// is annotated, each from its own otherwise.
TEST_F(ProjectTest, NameTablesAreSharedOnlyWhileAnnotated)
{
  TalvoTest::WritePair(m_folder, QStringLiteral("amp"));
  tShownPair pair(File(QStringLiteral("amp.brd")), File(QStringLiteral("amp.sch")));
  auto shared = [] {
    return &BoardElementNameTable() == &NameGenerator(NAME_SLOT_PARTS) &&
           &BoardSignalNameTable() == &NameGenerator(NAME_SLOT_NETS);
  };
  {
    oProject project;
    project.SetSchematic(pair.schematic.get());
    EXPECT_FALSE(shared());
    project.SetBoard(pair.board.get());
    ASSERT_TRUE(project.IsActive());
    EXPECT_TRUE(shared());
    tNotification suspend(tNotification::SUSPEND_ANNOTATION);
    pair.board->Notify(suspend);
    EXPECT_TRUE(shared());  // suspended, still annotated
  }
  EXPECT_FALSE(shared());
}

// Paired before any window shows them, the drawings' handlers become
// partners when windows take them up, and part again when the windows let
// go of them.
TEST_F(ProjectTest, WindowsThatTakeUpAPairedDrawingRecordInStep)
{
  TalvoTest::WritePair(m_folder, QStringLiteral("amp"));
  std::unique_ptr<oDrawing> board = TalvoTest::ReadPairFile(File(QStringLiteral("amp.brd")));
  std::unique_ptr<oDrawing> schematic = TalvoTest::ReadPairFile(File(QStringLiteral("amp.sch")));
  oProject project;
  project.SetSchematic(schematic.get());
  project.SetBoard(board.get());
  ASSERT_TRUE(project.IsActive());
  {
    TalvoTest::tUndoRecording boardUndo(*board);
    TalvoTest::tUndoRecording schematicUndo(*schematic);
    EXPECT_EQ(boardUndo.handler.GetPartner(), &schematicUndo.handler);
    EXPECT_EQ(schematicUndo.handler.GetPartner(), &boardUndo.handler);
    const QString schematicBefore = schematicUndo.Text();
    boardUndo.Step([&] {
      schematic->GetSchematic()->oSchematicBase::FindPart(QStringLiteral("R1"))->ChangeValue(QStringLiteral("1k"));
    });
    ASSERT_NE(schematicUndo.Text(), schematicBefore);
    boardUndo.handler.Undo();
    EXPECT_EQ(schematicUndo.Text(), schematicBefore);
    {
      // Another window takes the board over: its handler becomes the partner.
      TalvoTest::tUndoRecording second(*board);
      EXPECT_EQ(schematicUndo.handler.GetPartner(), &second.handler);
      EXPECT_EQ(boardUndo.handler.GetPartner(), nullptr);
    }
    EXPECT_EQ(schematicUndo.handler.GetPartner(), &boardUndo.handler);
  }
  EXPECT_TRUE(project.IsActive());
  EXPECT_TRUE(m_messages.texts.isEmpty()) << m_messages.texts.join("|").toStdString();
}
