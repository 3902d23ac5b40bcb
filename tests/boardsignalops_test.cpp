// The board's signal operations: splitting a signal that fell apart, pad
// swaps, moving objects between signals, airwire removal and net-class use.

#include "o_board.h"

#include "messages.h"
#include "o_contactref.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_net.h"
#include "o_pinref.h"
#include "o_schematic.h"
#include "o_segment.h"
#include "o_package.h"
#include "o_polygon.h"
#include "o_signal.h"
#include "o_smd.h"
#include "o_via.h"
#include "o_wire.h"
#include "support/drawingtext.h"
#include "support/signalboard.h"
#include "support/messagerecorder.h"
#include "support/undofixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using TalvoTest::SignalBoard::Describe;
using TalvoTest::SignalBoard::Ref;
using TalvoTest::SignalBoard::Signal;
using TalvoTest::SignalBoard::Via;
using TalvoTest::SignalBoard::Wire;

// The signal board with the SMDs "B" on layer 16 at (30, 0) and "T2" on layer
// 1 at (40, 0) as well.
QString BoardText(const QString& signalText)
{
  return TalvoTest::SignalBoard::BoardText(signalText, QString(), QLatin1String(TalvoTest::SignalBoard::MoreSmds));
}

QString Polygon(double x, double y)
{
  return QStringLiteral("<polygon width=\"0.2\" layer=\"1\">\n<vertex x=\"%1\" y=\"%2\"/>\n"
                        "<vertex x=\"%3\" y=\"%2\"/>\n<vertex x=\"%3\" y=\"%4\"/>\n</polygon>\n")
      .arg(x)
      .arg(y)
      .arg(x + 3)
      .arg(y + 3);
}

oElement* Element(oBoard& board, const char* name)
{
  return board.FindElement(QLatin1String(name));
}

oContact* Contact(oBoard& board, const char* element, const char* name)
{
  for (oAny* child : Element(board, element)->GetPlacedPackage()->Children().ToVector())
    if (child->AsContact() && child->GetName() == QLatin1String(name))
      return child->AsContact();
  return nullptr;
}

oAny* ChildOfKind(oSignal* signal, const char* kind)
{
  for (oAny* child : signal->Children().ToVector())
    if (child->GetClassName() == QLatin1String(kind))
      return child;
  return nullptr;
}
}  // namespace

TEST(SplitSignal, PiecesOfASignal)
{
  struct tCase
  {
    const char* name;
    QString signalText;
    bool result;
    const char* expected;
    int messages;
  };
  const tCase cases[] = {
      {"one contact reference alone goes", Signal("S", Ref("U1", "1")) + Signal("R", Ref("U1", "2")), true,
       "R: U1.2", 0},
      {"an empty signal goes", Signal("S", QString()) + Signal("R", Ref("U1", "2")), true, "R: U1.2", 0},
      {"one piece stays", Signal("S", Ref("U1", "1") + Ref("U1", "2") + Wire(0, 0, 10, 0, 1)), true,
       "S: U1.1 U1.2 w1(0 0 10 0)", 0},
      {"two pieces: the lighter one gets a new signal of the same class, polygons stay",
       Signal("S", Ref("U2", "1") + Wire(0, 20, 3, 20, 1) + Polygon(50, 50) + Ref("U1", "1") + Ref("U1", "2") +
                       Wire(0, 0, 10, 0, 1), 3),
       true, "S$1[3]: U2.1 w1(0 20 3 20) | S[3]: Polygon U1.1 U1.2 w1(0 0 10 0)", 0},
      {"a lone contact reference of a second piece leaves the signal",
       Signal("S", Ref("U1", "1") + Wire(0, 0, 5, 0, 1) + Ref("U1", "2")), true, "S: U1.1 w1(0 0 5 0)", 0},
      {"three pieces are refused", Signal("S", Ref("U1", "1") + Ref("U1", "2") + Wire(0, 0, 3, 0, 1) +
                                              Wire(10, 0, 13, 0, 1) + Wire(50, 50, 60, 50, 1)),
       false, "S: U1.1 U1.2 w1(0 0 3 0) w1(10 0 13 0) w1(50 50 60 50)", 1},
  };
  for (const tCase& test : cases)
  {
    SCOPED_TRACE(test.name);
    TalvoTest::tUndoDrawing f(TalvoTest::tUndoDrawing::Load(BoardText(test.signalText)));
    oBoard* board = f.drawing->GetBoard();
    ASSERT_TRUE(board);
    TalvoTest::tMessageRecorder messages(TalvoTest::tMessageRecorder::OkElseCancel);
    const QString before = f.Text();
    bool result = false;
    f.Step([&] { result = board->SplitSignal(board->FindSignal("S")); });
    EXPECT_EQ(result, test.result);
    EXPECT_EQ(Describe(*board).toStdString(), test.expected);
    ASSERT_EQ(messages.texts.size(), test.messages);
    if (test.messages)
    {
      EXPECT_EQ(messages.texts.first().toStdString(), "Use ratsnest before deleting airwires!");
    }
    f.Handler().Undo();
    EXPECT_EQ(f.Text(), before);
  }
}

TEST(SplitSignal, DeletingAWireSplitsTheSignal)
{
  TalvoTest::tUndoDrawing f(TalvoTest::tUndoDrawing::Load(
      BoardText(Signal("S", Ref("U1", "1") + Ref("U1", "2") + Ref("U2", "1") + Wire(0, 0, 10, 0, 1) +
                                Wire(10, 0, 10, 20, 1) + Wire(10, 20, 0, 20, 1)))));
  oBoard* board = f.drawing->GetBoard();
  oSignal* signal = board->FindSignal("S");
  oWire* link = nullptr;
  for (oAny* child : signal->Children().ToVector())
    if (child->AsWire() && child->AsWire()->X1() == child->AsWire()->X2())
      link = child->AsWire();
  ASSERT_TRUE(link);
  EXPECT_TRUE(f.UndoesAndRedoes([&] { EXPECT_EQ(signal->DeleteObject(link, true, false), oSignal::DELETE_DONE); }));
  EXPECT_EQ(Describe(*board).toStdString(), "S$1: U2.1 w1(10 20 0 20) | S: U1.1 U1.2 w1(0 0 10 0)");
}

TEST(SwapPads, ConnectionsAndWireEndsFollow)
{
  struct tCase
  {
    const char* name;
    QString signalText;
    const char* pad1;
    const char* pad2;
    const char* expected;
  };
  const tCase cases[] = {
      {"only the first connected", Signal("S", Ref("U1", "1") + Wire(0, 0, 0, 5, 1)), "1", "2",
       "S: w1(10 0 0 5) U1.2"},
      {"both connected", Signal("S", Ref("U1", "1") + Wire(0, 0, 0, 5, 1)) + Signal("R", Ref("U1", "2") + Wire(10, 0, 10, 5, 16)),
       "1", "2", "S: w1(10 0 0 5) U1.2 | R: w16(0 0 10 5) U1.1"},
      {"only the second connected", Signal("R", Ref("U1", "2") + Via(10, 0, "1-16")), "1", "2", "R: v1-16(0 0) U1.1"},
      {"an SMD on the top with one on the bottom: routed wires become airwires",
       Signal("S", Ref("U1", "T") + Wire(20, 0, 20, 5, 1)), "T", "B", "S: w19(30 0 20 5) U1.B"},
      {"two contacts of one signal keep their connections and copper",
       Signal("S", Ref("U1", "1") + Ref("U1", "2") + Wire(0, 0, 0, 5, 1) + Wire(10, 0, 10, 5, 1)), "1", "2",
       "S: U1.1 U1.2 w1(0 0 0 5) w1(10 0 10 5)"},
      {"two SMDs on one layer stay routed", Signal("S", Ref("U1", "T") + Wire(20, 0, 20, 5, 1)), "T", "T2",
       "S: w1(40 0 20 5) U1.T2"},
  };
  for (const tCase& test : cases)
  {
    SCOPED_TRACE(test.name);
    TalvoTest::tUndoDrawing f(TalvoTest::tUndoDrawing::Load(BoardText(test.signalText)));
    oBoard* board = f.drawing->GetBoard();
    ASSERT_TRUE(board);
    oElement* element = Element(*board, "U1");
    const QString before = f.Text();
    f.Step([&] {
      board->SwapPads(element, Contact(*board, "U1", test.pad1), element, Contact(*board, "U1", test.pad2));
    });
    EXPECT_EQ(Describe(*board).toStdString(), test.expected);
    f.Handler().Undo();
    EXPECT_EQ(f.Text(), before);
  }
}

TEST(MoveToSignal, ObjectsChangeTheirSignal)
{
  struct tCase
  {
    const char* name;
    QString signalText;
    const char* target;
    const char* expected;
  };
  const tCase cases[] = {
      {"into an existing signal", Signal("S", Ref("U1", "1") + Polygon(50, 50)) + Signal("R", Ref("U1", "2")), "R",
       "S: U1.1 | R: U1.2 Polygon"},
      {"the last object: the emptied signal goes", Signal("S", Polygon(50, 50)) + Signal("R", Ref("U1", "2")), "R",
       "R: U1.2 Polygon"},
      {"a new signal takes the class of the old one", Signal("S", Ref("U1", "1") + Polygon(50, 50), 4), "NEW",
       "S[4]: U1.1 | NEW[4]: Polygon"},
  };
  for (const tCase& test : cases)
  {
    SCOPED_TRACE(test.name);
    TalvoTest::tUndoDrawing f(TalvoTest::tUndoDrawing::Load(BoardText(test.signalText)));
    oBoard* board = f.drawing->GetBoard();
    ASSERT_TRUE(board);
    oAny* polygon = ChildOfKind(board->FindSignal("S"), "Polygon");
    ASSERT_TRUE(polygon);
    EXPECT_TRUE(f.UndoesAndRedoes([&] { board->MoveToSignal(polygon, QLatin1String(test.target)); }));
    EXPECT_EQ(Describe(*board).toStdString(), test.expected);
  }
}

TEST(BoardSignals, AirwiresAndNetClasses)
{
  TalvoTest::tUndoDrawing f(TalvoTest::tUndoDrawing::Load(
      BoardText(Signal("S", Ref("U1", "1") + Ref("U1", "2") + Wire(0, 0, 10, 0, 19), 3) +
                Signal("R", Ref("U2", "1") + Ref("U2", "2") + Wire(0, 20, 10, 20, 19)))));
  oBoard* board = f.drawing->GetBoard();
  EXPECT_TRUE(board->UsesNetClass(3));
  EXPECT_TRUE(board->UsesNetClass(0));
  EXPECT_FALSE(board->UsesNetClass(4));

  board->FindSignal("R")->SetFlags(0x20);
  EXPECT_TRUE(f.UndoesAndRedoes([&] { EXPECT_TRUE(board->RemoveAirwires(0x20)); }));
  EXPECT_EQ(Describe(*board).toStdString(), "S[3]: U1.1 U1.2 w19(0 0 10 0) | R: U2.1 U2.2");
  f.Step([&] {
    EXPECT_TRUE(board->RemoveAirwires(0));
    EXPECT_FALSE(board->RemoveAirwires(0));
  });
  EXPECT_EQ(Describe(*board).toStdString(), "S[3]: U1.1 U1.2 | R: U2.1 U2.2");
}

TEST(PinRefContacts, ContactsOfSchematicPins)
{
  // Net "A" joins pin A of gate G1 of U1 (pad "1") and pin A of R1.
  std::unique_ptr<oDrawing> schematicDrawing = TalvoTest::LoadDataDrawing(QStringLiteral("groupmove/move.sch"));
  ASSERT_TRUE(schematicDrawing);
  const oNet* net = schematicDrawing->GetSchematic()->FindNet(QStringLiteral("A"));
  ASSERT_TRUE(net);
  QVector<const oPinRef*> pinRefs;
  for (oAny* member : net->SegmentMembers())
    if (member->AsPinRef())
      pinRefs.append(member->AsPinRef());
  ASSERT_EQ(pinRefs.size(), 2);

  TalvoTest::tUndoDrawing f(TalvoTest::tUndoDrawing::Load(
      BoardText(Signal("A", Ref("U1", "1") + Ref("U1", "2") + Wire(0, 0, 3, 0, 1) + Wire(0, 0, 10, 0, 16)))));
  oBoard* board = f.drawing->GetBoard();
  const oElement* u1 = board->FindElement(QStringLiteral("U1"));
  const oElement* u2 = board->FindElement(QStringLiteral("U2"));

  tContactSet contacts;
  board->AddPinRefContacts(pinRefs[0], contacts);
  EXPECT_EQ(contacts.values(u1), QStringList{QStringLiteral("1")});
  board->AddPinRefContacts(pinRefs[1], contacts);
  EXPECT_EQ(contacts.size(), 1) << "R1 has no element on the board";
  board->AddPinRefContacts(pinRefs[1], contacts, QStringLiteral("U2"));
  EXPECT_EQ(contacts.values(u2), QStringList{QStringLiteral("1")});

  // Detaching U1's pin takes pad "1" and the copper that only served it out
  // of the signal; the wire joining both pads goes too.
  EXPECT_TRUE(f.UndoesAndRedoes(
      [&] { EXPECT_TRUE(board->DetachPinRefContacts(pinRefs[0], QStringLiteral("A"), QString())); }));
  EXPECT_EQ(Describe(*board).toStdString(), "A: U1.2");
}
