// Connectivity carried over between a paired schematic and board: design
// files written by the test are read as the programs read them, each
// drawing shown by a stand-in window with a recording undo handler, and
// handed to a project; every change is one undo step of the schematic.

#include "o_projec.h"

#include "o_board.h"
#include "o_contactref.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_instance.h"
#include "o_net.h"
#include "o_part.h"
#include "o_pinref.h"
#include "o_schematic.h"
#include "o_segment.h"
#include "o_sheet.h"
#include "o_signal.h"
#include "o_smd.h"
#include "sheetrename.h"
#include "support/messagerecorder.h"
#include "support/pairfiles.h"
#include "support/undofixture.h"
#include "undo.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <memory>

namespace
{
// A paired board and schematic read from <folder>/<base>.brd and .sch, with
// the edits applied to the texts of the pair files.
struct tAnnotatedPair
{
  tAnnotatedPair(const QString& folder, const QString& base, const QStringList& schematicEdits,
                 const QStringList& boardEdits)
  {
    const QString stem = folder + QLatin1Char('/') + base;
    EXPECT_TRUE(TalvoTest::WriteFile(
        stem + QStringLiteral(".sch"),
        TalvoTest::EditedText(QString::fromLatin1(TalvoTest::PairSchematicText()), schematicEdits).toUtf8()));
    EXPECT_TRUE(TalvoTest::WriteFile(
        stem + QStringLiteral(".brd"),
        TalvoTest::EditedText(QString::fromLatin1(TalvoTest::PairBoardText()), boardEdits).toUtf8()));
    board = TalvoTest::ReadPairFile(stem + QStringLiteral(".brd"));
    schematic = TalvoTest::ReadPairFile(stem + QStringLiteral(".sch"));
    boardUndo = std::make_unique<TalvoTest::tUndoRecording>(*board);
    schematicUndo = std::make_unique<TalvoTest::tUndoRecording>(*schematic);
    project.SetSchematic(schematic.get());
    project.SetBoard(board.get());
  }
  ~tAnnotatedPair()
  {
    schematicUndo.reset();
    boardUndo.reset();
  }

  oBoard* Board() const { return board->GetBoard(); }
  oSheet* Sheet() const { return schematic->GetSchematic()->SheetVector().value(0); }
  oNet* Net(const char* name) const { return Sheet()->FindNet(QString::fromLatin1(name)); }
  oSignal* Signal(const char* name) const { return Board()->FindSignal(QString::fromLatin1(name)); }
  oSegment* FirstSegment(const char* name) const
  {
    oNet* net = Net(name);
    oAny* first = net ? net->Children().ToVector().value(0) : nullptr;
    return first ? first->AsSegment() : nullptr;
  }
  // The pin reference of the part in the net's first segment.
  oPinRef* PinRef(const char* net, const char* part) const
  {
    oSegment* segment = FirstSegment(net);
    if (!segment)
      return nullptr;
    for (oAny* child : segment->Children().ToVector())
    {
      oPinRef* reference = child->AsPinRef();
      if (reference && reference->GetInstance() && reference->GetInstance()->GetPart() &&
          reference->GetInstance()->GetPart()->GetName() == QLatin1String(part))
        return reference;
    }
    return nullptr;
  }
  // The signal's contacts as "element.pad" (sorted), with its route tags
  // after a '/' where they are set; "-" when there is no signal.
  QString Contacts(const char* name) const
  {
    const oSignal* signal = Signal(name);
    if (!signal)
      return QStringLiteral("-");
    QStringList contacts;
    for (oAny* child : const_cast<oSignal*>(signal)->Children().ToVector())
      if (const oContactRef* reference = child->AsContactRef())
      {
        QString text = reference->GetElement()->GetName() + QLatin1Char('.') + reference->GetContact()->GetName();
        if (!reference->GetRouteTag().isEmpty())
          text += QLatin1Char('/') + reference->GetRouteTag();
        contacts << text;
      }
    contacts.sort();
    return contacts.join(QLatin1Char(' '));
  }
  // One step of the schematic's window.
  void Step(const std::function<void()>& change) { schematicUndo->Step(change); }
  QString BoardText() const { return boardUndo->Text(); }
  QString SchematicText() const { return schematicUndo->Text(); }

  std::unique_ptr<oDrawing> board;
  std::unique_ptr<oDrawing> schematic;
  std::unique_ptr<TalvoTest::tUndoRecording> boardUndo;
  std::unique_ptr<TalvoTest::tUndoRecording> schematicUndo;
  oProject project;
};

// A net N$2 on the schematic whose segment has only a wire, and its signal
// on the board with a wire.
const QStringList kWireNetSchematic = {
    "</nets>",
    "<net name=\"N$2\" class=\"0\">\n<segment>\n"
    "<wire x1=\"0\" y1=\"10\" x2=\"10\" y2=\"10\" width=\"0.1524\" layer=\"91\"/>\n"
    "</segment>\n</net>\n</nets>"};
const char* const kWireSignal =
    "<signal name=\"N$2\">\n<wire x1=\"0\" y1=\"30\" x2=\"10\" y2=\"30\" width=\"0.254\" layer=\"1\"/>\n</signal>\n"
    "</signals>";

// Pin 2 of the resistor symbol is a power pin: R2's pin 2, on no net, sits
// in the supply signal "2" of its name.
const QStringList kPowerPinSchematic = {
    "<pin name=\"2\" x=\"5.08\" y=\"0\" visible=\"off\" length=\"short\" direction=\"pas\"",
    "<pin name=\"2\" x=\"5.08\" y=\"0\" visible=\"off\" length=\"short\" direction=\"pwr\""};
const QStringList kPowerPinBoard = {
    "</signals>", "<signal name=\"2\">\n<contactref element=\"R2\" pad=\"2\"/>\n</signal>\n</signals>"};

class ProjectNetsTest : public ::testing::Test
{
protected:
  void SetUp() override { m_folder = TalvoTest::NewTempDir(QStringLiteral("projectnets")); }

  QString m_folder;
  TalvoTest::tMessageRecorder m_messages;
};
}  // namespace

// Renaming a net renames its signal in the same step; one undo, from either
// side, takes back both.
TEST_F(ProjectNetsTest, RenamingANetRenamesItsSignalInOneStep)
{
  tAnnotatedPair pair(m_folder, QStringLiteral("amp"), {}, {});
  ASSERT_TRUE(pair.project.IsActive());
  const QString boardBefore = pair.BoardText();
  const QString schematicBefore = pair.SchematicText();

  pair.Step([&] { pair.Net("N$1")->ChangeName(QStringLiteral("OUT")); });
  EXPECT_EQ(pair.Contacts("N$1"), "-");
  EXPECT_EQ(pair.Contacts("OUT"), "R1.2 R2.1");
  const QString boardAfter = pair.BoardText();

  pair.boardUndo->handler.Undo();
  EXPECT_EQ(pair.BoardText(), boardBefore);
  EXPECT_EQ(pair.SchematicText(), schematicBefore);
  pair.schematicUndo->handler.Redo();
  EXPECT_EQ(pair.BoardText(), boardAfter);
  pair.schematicUndo->handler.Undo();
  EXPECT_EQ(pair.BoardText(), boardBefore);
  EXPECT_TRUE(pair.project.IsActive());
  EXPECT_TRUE(m_messages.texts.isEmpty()) << m_messages.texts.join("|").toStdString();
}

// A rename onto a name whose signal exists already joins the two signals:
// the board never holds two signals of one name.
TEST_F(ProjectNetsTest, RenamingANetOntoAnExistingSignalJoinsThem)
{
  tAnnotatedPair pair(m_folder, QStringLiteral("amp"), kPowerPinSchematic, kPowerPinBoard);
  ASSERT_TRUE(pair.project.IsActive());
  pair.Step([&] { pair.Net("N$1")->ChangeName(QStringLiteral("2")); });
  EXPECT_EQ(pair.Contacts("N$1"), "-");
  EXPECT_EQ(pair.Contacts("2"), "R1.2 R2.1 R2.2");
  int named = 0;
  for (oSignal* signal : pair.Board()->Signals().Items())
    named += signal->GetName() == QLatin1String("2");
  EXPECT_EQ(named, 1);
}

// The sheet's rename (and the move of one segment) carry the pins' contacts
// to the signal of the new name.
TEST_F(ProjectNetsTest, SheetRenamesMoveTheContactsOfTheirPins)
{
  {
    tAnnotatedPair pair(m_folder, QStringLiteral("net"), {}, {});
    ASSERT_TRUE(pair.project.IsActive());
    const QString boardBefore = pair.BoardText();
    pair.Step([&] { EXPECT_TRUE(SheetRename::RenameNet(pair.Sheet(), "N$1", "SIG")); });
    EXPECT_EQ(pair.Contacts("N$1"), "-");
    EXPECT_EQ(pair.Contacts("SIG"), "R1.2 R2.1");
    pair.schematicUndo->handler.Undo();
    EXPECT_EQ(pair.BoardText(), boardBefore);
  }
  {
    tAnnotatedPair pair(m_folder, QStringLiteral("seg"), {}, {});
    ASSERT_TRUE(pair.project.IsActive());
    pair.Step([&] { EXPECT_TRUE(SheetRename::MoveSegmentToNet(pair.Sheet(), pair.FirstSegment("N$1"), "SEG")); });
    EXPECT_EQ(pair.Contacts("N$1"), "-");
    EXPECT_EQ(pair.Contacts("SEG"), "R1.2 R2.1");
  }
  EXPECT_TRUE(m_messages.texts.isEmpty()) << m_messages.texts.join("|").toStdString();
}

// A net class set in the schematic reaches the signal, which a paired board
// would refuse to change by itself.
TEST_F(ProjectNetsTest, TheNetClassReachesTheSignal)
{
  tAnnotatedPair pair(m_folder, QStringLiteral("amp"), {}, {});
  ASSERT_TRUE(pair.project.IsActive());
  const QString boardBefore = pair.BoardText();
  pair.Step([&] { pair.Net("N$1")->ChangeNetClass(2); });
  EXPECT_EQ(pair.Signal("N$1")->GetNetClass(), 2);
  pair.schematicUndo->handler.Undo();
  EXPECT_EQ(pair.BoardText(), boardBefore);

  // On its own the board keeps the class of a net of the schematic.
  pair.boardUndo->Step([&] { EXPECT_FALSE(pair.Signal("N$1")->ChangeNetClass(3)); });
  EXPECT_EQ(pair.Signal("N$1")->GetNetClass(), 0);
}

// Removing a pin reference takes its contact out of the signal; putting it
// back into the segment connects the pad again; each undoes with the
// schematic.
TEST_F(ProjectNetsTest, PinsLeavingAndJoiningANetChangeTheContacts)
{
  tAnnotatedPair pair(m_folder, QStringLiteral("amp"), {}, {});
  ASSERT_TRUE(pair.project.IsActive());
  const QString boardBefore = pair.BoardText();
  oSegment* segment = pair.FirstSegment("N$1");
  oPinRef* reference = pair.PinRef("N$1", "R1");
  ASSERT_TRUE(segment && reference);
  std::unique_ptr<oAny> copy(reference->Duplicate());

  pair.Step([&] { segment->RemoveChild(reference, true); });
  EXPECT_EQ(pair.Contacts("N$1"), "R2.1");
  const QString boardDetached = pair.BoardText();

  pair.Step([&] { segment->InsertObject(copy.release()); });
  EXPECT_EQ(pair.Contacts("N$1"), "R1.2 R2.1");

  pair.schematicUndo->handler.Undo();
  EXPECT_EQ(pair.BoardText(), boardDetached);
  pair.schematicUndo->handler.Undo();
  EXPECT_EQ(pair.BoardText(), boardBefore);
  EXPECT_TRUE(pair.project.IsActive());
  EXPECT_TRUE(m_messages.texts.isEmpty()) << m_messages.texts.join("|").toStdString();
}

// A pin joining a net connects every pad that its connect lists, with the
// route tag of a connect of route "any".
TEST_F(ProjectNetsTest, APinOfRouteAnyConnectsAllItsPadsWithTheRouteTag)
{
  tAnnotatedPair pair(m_folder, QStringLiteral("any"),
                      {"<smd name=\"2\" x=\"0.95\" y=\"0\" dx=\"1.3\" dy=\"1.5\" layer=\"1\"/>",
                       "<smd name=\"2\" x=\"0.95\" y=\"0\" dx=\"1.3\" dy=\"1.5\" layer=\"1\"/>\n"
                       "<smd name=\"3\" x=\"0\" y=\"1\" dx=\"1.3\" dy=\"1.5\" layer=\"1\"/>",
                       "<connect gate=\"G$1\" pin=\"2\" pad=\"2\"/>",
                       "<connect gate=\"G$1\" pin=\"2\" pad=\"2 3\" route=\"any\"/>"},
                      {"<smd name=\"2\" x=\"0.95\" y=\"0\" dx=\"1.3\" dy=\"1.5\" layer=\"1\"/>",
                       "<smd name=\"2\" x=\"0.95\" y=\"0\" dx=\"1.3\" dy=\"1.5\" layer=\"1\"/>\n"
                       "<smd name=\"3\" x=\"0\" y=\"1\" dx=\"1.3\" dy=\"1.5\" layer=\"1\"/>",
                       "<contactref element=\"R1\" pad=\"2\"/>",
                       "<contactref element=\"R1\" pad=\"2\" route=\"any\" routetag=\"G$1.2\"/>\n"
                       "<contactref element=\"R1\" pad=\"3\" route=\"any\" routetag=\"G$1.2\"/>"});
  ASSERT_TRUE(pair.project.IsActive()) << m_messages.texts.join("|").toStdString();
  ASSERT_EQ(pair.Contacts("N$1"), "R1.2/G$1.2 R1.3/G$1.2 R2.1");
  oSegment* segment = pair.FirstSegment("N$1");
  oPinRef* reference = pair.PinRef("N$1", "R1");
  std::unique_ptr<oAny> copy(reference->Duplicate());
  pair.Step([&] { segment->RemoveChild(reference, true); });
  EXPECT_EQ(pair.Contacts("N$1"), "R2.1");
  pair.Step([&] { segment->InsertObject(copy.release()); });
  EXPECT_EQ(pair.Contacts("N$1"), "R1.2/G$1.2 R1.3/G$1.2 R2.1");
}

// Removing a net removes its signal only when the signal holds neither a
// contact reference nor a polygon and no other sheet still has the net. The
// net's leaving is announced from its sheet as notification 16.
TEST_F(ProjectNetsTest, ARemovedNetTakesOnlyABareSignalWithIt)
{
  struct tCase
  {
    const char* what;
    const char* signal;
    bool otherSheet;
    bool removed;
  };
  const char* const polygonSignal =
      "<signal name=\"N$2\">\n<polygon width=\"0.254\" layer=\"1\">\n<vertex x=\"20\" y=\"5\"/>\n"
      "<vertex x=\"30\" y=\"5\"/>\n<vertex x=\"30\" y=\"10\"/>\n</polygon>\n</signal>\n</signals>";
  const tCase cases[] = {
      {"wires only", kWireSignal, false, true},
      {"a polygon", polygonSignal, false, false},
      {"wires, net on another sheet", kWireSignal, true, false},
  };
  int n = 0;
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    QStringList schematicEdits = kWireNetSchematic;
    if (c.otherSheet)
      schematicEdits << "</sheet>\n</sheets>"
                     << "</sheet>\n<sheet>\n<nets>\n<net name=\"N$2\" class=\"0\">\n<segment>\n"
                        "<wire x1=\"0\" y1=\"20\" x2=\"10\" y2=\"20\" width=\"0.1524\" layer=\"91\"/>\n"
                        "</segment>\n</net>\n</nets>\n</sheet>\n</sheets>";
    tAnnotatedPair pair(m_folder, QStringLiteral("removed%1").arg(n++), schematicEdits, {"</signals>", c.signal});
    ASSERT_TRUE(pair.project.IsActive()) << m_messages.texts.join("|").toStdString();
    const QString boardBefore = pair.BoardText();
    pair.Step([&] {
      tNotification removing(16, pair.Net("N$2"));
      pair.Sheet()->Notify(removing);
      pair.Sheet()->RemoveChild(pair.Net("N$2"), true);
    });
    ASSERT_EQ(pair.Net("N$2"), nullptr);
    EXPECT_EQ(pair.Signal("N$2") == nullptr, c.removed);
    pair.schematicUndo->handler.Undo();
    EXPECT_EQ(pair.BoardText(), boardBefore);
  }
  EXPECT_TRUE(m_messages.texts.isEmpty()) << m_messages.texts.join("|").toStdString();
}

// A power pin that leaves its net joins the supply signal of its name; put
// into a net of that name it only gives the signal the net's class.
TEST_F(ProjectNetsTest, PowerPinsReturnToTheirSupplySignal)
{
  tAnnotatedPair pair(m_folder, QStringLiteral("pwr"), kPowerPinSchematic, kPowerPinBoard);
  ASSERT_TRUE(pair.project.IsActive()) << m_messages.texts.join("|").toStdString();
  ASSERT_EQ(pair.Contacts("2"), "R2.2");
  oSegment* segment = pair.FirstSegment("N$1");
  oPinRef* reference = pair.PinRef("N$1", "R1");
  std::unique_ptr<oAny> copy(reference->Duplicate());
  const QString boardBefore = pair.BoardText();

  pair.Step([&] { segment->RemoveChild(reference, true); });
  EXPECT_EQ(pair.Contacts("N$1"), "R2.1");
  EXPECT_EQ(pair.Contacts("2"), "R1.2 R2.2");

  // A net "2" of class 1 takes the pin: its pad is already in the signal.
  pair.Step([&] {
    oNet* net = new oNet(pair.Sheet());
    net->SetNameAndClass(QStringLiteral("2"), 1);
    pair.Sheet()->InsertObject(net);
    oSegment* supply = new oSegment(net);
    net->InsertObject(supply);
    supply->InsertObject(copy.release());
  });
  EXPECT_EQ(pair.Contacts("2"), "R1.2 R2.2");
  EXPECT_EQ(pair.Signal("2")->GetNetClass(), 1);

  pair.schematicUndo->handler.Undo();
  pair.schematicUndo->handler.Undo();
  EXPECT_EQ(pair.BoardText(), boardBefore);
  EXPECT_TRUE(pair.project.IsActive());
}

// A signal that takes another's name on the board (a join) renames the net
// of that name in the schematic.
TEST_F(ProjectNetsTest, AJoinOfSignalsRenamesTheNet)
{
  tAnnotatedPair pair(m_folder, QStringLiteral("join"), kWireNetSchematic, {"</signals>", kWireSignal});
  ASSERT_TRUE(pair.project.IsActive()) << m_messages.texts.join("|").toStdString();
  const QString schematicBefore = pair.SchematicText();
  pair.boardUndo->Step([&] { EXPECT_TRUE(pair.Signal("N$1")->MergeFrom(pair.Signal("N$2"))); });
  EXPECT_EQ(pair.Signal("N$2"), nullptr);
  EXPECT_EQ(pair.Net("N$2"), nullptr);
  ASSERT_NE(pair.Net("N$1"), nullptr);
  EXPECT_EQ(pair.Net("N$1")->Children().Count(), 2);
  pair.boardUndo->handler.Undo();
  EXPECT_EQ(pair.SchematicText(), schematicBefore);
  EXPECT_TRUE(m_messages.texts.isEmpty()) << m_messages.texts.join("|").toStdString();
}

