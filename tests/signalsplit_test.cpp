// Moving element contacts to another signal and dividing the copper of the
// signal they leave.

#include "signalsplit.h"

#include "o_board.h"
#include "o_contactref.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_net.h"
#include "o_schematic.h"
#include "o_segment.h"
#include "o_signal.h"
#include "o_smd.h"
#include "o_via.h"
#include "o_wire.h"
#include "support/drawingtext.h"
#include "support/signalboard.h"
#include "support/undofixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using TalvoTest::SignalBoard::BoardText;
using TalvoTest::SignalBoard::Describe;
using TalvoTest::SignalBoard::Ref;
using TalvoTest::SignalBoard::Signal;
using TalvoTest::SignalBoard::Via;
using TalvoTest::SignalBoard::Wire;

tContactSet Contacts(const oBoard& board, std::initializer_list<std::pair<const char*, const char*>> pairs)
{
  tContactSet set;
  for (const auto& pair : pairs)
    set.insert(board.FindElement(QLatin1String(pair.first)), QLatin1String(pair.second));
  return set;
}

struct tSuppressSplit
{
  tSuppressSplit() { SignalSplitSuppressed() = true; }
  ~tSuppressSplit() { SignalSplitSuppressed() = false; }
};
}  // namespace

TEST(SplitPointList, ContainsEqualPointsOnOverlappingLayers)
{
  tSplitPointList list;
  list.Add(10, 20, LayerSpanOf(1));
  list.Add(30, 40, THROUGH_LAYER_SPAN);
  EXPECT_TRUE(list.Contains(10, 20, MakeLayerSpan(1, 2)));
  EXPECT_FALSE(list.Contains(10, 20, LayerSpanOf(2)));
  EXPECT_FALSE(list.Contains(10, 21, LayerSpanOf(1)));
  EXPECT_TRUE(list.Contains(30, 40, LayerSpanOf(16)));
}

TEST(MoveContactsToSignal, DividesTheCopper)
{
  struct tCase
  {
    const char* name;
    QString signalText;
    std::initializer_list<std::pair<const char*, const char*>> moved;
    QString target;  // null: no target
    bool result;
    const char* expected;
  };
  const tCase cases[] = {
      {"a direct link is deleted, a chain ending free at the moved pad follows it",
       Signal("S", Ref("U1", "1") + Ref("U2", "1") + Wire(0, 0, 0, 20, 1) + Wire(0, 20, 5, 25, 1) +
                       Wire(5, 25, 5, 30, 1) + Wire(0, 0, -5, 0, 16)),
       {{"U2", "1"}}, QStringLiteral("N"), true,
       "S: U1.1 w16(0 0 -5 0) | N[5]: U2.1 w1(0 20 5 25) w1(5 25 5 30)"},
      {"a via on the moved pad follows, a via on a disjoint span at a moved SMD stays",
       Signal("S", Ref("U1", "1") + Ref("U2", "1") + Ref("U2", "T") + Via(0, 20, "1-16") + Via(20, 20, "2-16") +
                       Wire(0, 0, 10, 5, 1)),
       {{"U2", "1"}, {"U2", "T"}}, QStringLiteral("N"), true,
       "S: U1.1 v2-16(20 20) w1(0 0 10 5) | N[5]: U2.1 U2.T v1-16(0 20)"},
      {"without a target the moved references and their copper go",
       Signal("S", Ref("U1", "1") + Ref("U2", "1") + Wire(0, 0, 0, 20, 1) + Wire(0, 20, 5, 25, 1)), {{"U2", "1"}},
       QString(), true, "S: U1.1"},
      {"an existing target takes the references and keeps its class",
       Signal("S", Ref("U1", "1") + Ref("U2", "1") + Wire(0, 20, 5, 25, 16), 3) + Signal("N", Ref("U1", "2"), 2),
       {{"U2", "1"}}, QStringLiteral("N"), true, "S[3]: U1.1 | N[2]: U1.2 U2.1 w16(0 20 5 25)"},
      {"a new target takes the given class", Signal("S", Ref("U1", "1") + Ref("U2", "1"), 3), {{"U2", "1"}},
       QStringLiteral("N"), true, "S[3]: U1.1 | N[5]: U2.1"},
      {"when every contact moves the source goes",
       Signal("S", Ref("U1", "1") + Ref("U2", "1") + Wire(0, 0, 0, 20, 1)), {{"U1", "1"}, {"U2", "1"}},
       QStringLiteral("N"), true, "N[5]: U1.1 U2.1 w1(0 0 0 20)"},
      {"copper reachable from neither stays",
       Signal("S", Ref("U1", "1") + Ref("U2", "1") + Wire(50, 50, 60, 50, 1)), {{"U2", "1"}}, QStringLiteral("N"),
       true, "S: U1.1 w1(50 50 60 50) | N[5]: U2.1"},
      {"no matching contact moves nothing", Signal("S", Ref("U1", "1") + Wire(0, 0, 5, 0, 1)), {{"U2", "2"}},
       QStringLiteral("N"), false, "S: U1.1 w1(0 0 5 0) | N[5]: "},
  };
  for (const tCase& test : cases)
  {
    SCOPED_TRACE(test.name);
    TalvoTest::tUndoDrawing f(TalvoTest::tUndoDrawing::Load(BoardText(test.signalText)));
    oBoard* board = f.drawing->GetBoard();
    ASSERT_TRUE(board);
    const QString before = f.Text();
    bool result = false;
    const int netClass = 5;
    f.Step([&] { result = board->MoveContactsToSignal(Contacts(*board, test.moved), "S", test.target, netClass); });
    EXPECT_EQ(result, test.result);
    EXPECT_EQ(Describe(*board).toStdString(), test.expected);
    f.Handler().Undo();
    EXPECT_EQ(f.Text(), before);
  }
}

TEST(MoveContactsToSignal, UnknownSourceChangesNothingButTheNewTarget)
{
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(BoardText(Signal("S", Ref("U1", "1"))));
  ASSERT_TRUE(loaded.drawing);
  oBoard* board = loaded.drawing->GetBoard();
  EXPECT_FALSE(board->MoveContactsToSignal(Contacts(*board, {{"U1", "1"}}), "X", "N", 0));
  EXPECT_EQ(Describe(*board).toStdString(), "S: U1.1 | N: ");
}

TEST(MoveContactsToSignal, ASignalKeepsItsContactsAndCopperWhenItIsItsOwnTarget)
{
  const QString signalText = Signal("S", Ref("U1", "1") + Ref("U2", "1") + Wire(0, 0, 0, 20, 1));
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(BoardText(signalText));
  ASSERT_TRUE(loaded.drawing);
  oBoard* board = loaded.drawing->GetBoard();
  EXPECT_FALSE(board->MoveContactsToSignal(Contacts(*board, {{"U2", "1"}}), "S", "S", 0));
  EXPECT_EQ(Describe(*board).toStdString(), "S: U1.1 U2.1 w1(0 0 0 20)");
}

TEST(MoveContactsToSignal, WhileSuppressedOnlyTheReferencesMove)
{
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(
      BoardText(Signal("S", Ref("U1", "1") + Ref("U2", "1") + Wire(0, 0, 0, 20, 1) + Wire(0, 20, 5, 25, 1))));
  ASSERT_TRUE(loaded.drawing);
  oBoard* board = loaded.drawing->GetBoard();
  tSuppressSplit suppress;
  EXPECT_TRUE(board->MoveContactsToSignal(Contacts(*board, {{"U2", "1"}}), "S", "N", 0));
  EXPECT_EQ(Describe(*board).toStdString(), "S: U1.1 w1(0 0 0 20) w1(0 20 5 25) | N: U2.1");
}

TEST(MoveContactsToSignal, ContactSetComparesNamesExactly)
{
  tContactSet set;
  const oElement* element = reinterpret_cast<const oElement*>(0x10);
  set.insert(element, QStringLiteral("A1"));
  set.insert(element, QStringLiteral("B2"));
  EXPECT_TRUE(ContactSetContains(set, element, QStringLiteral("B2")));
  EXPECT_FALSE(ContactSetContains(set, element, QStringLiteral("a1")));
  EXPECT_FALSE(ContactSetContains(set, nullptr, QStringLiteral("A1")));
}

TEST(MoveContactsToSignal, NetAndSegmentFrontEnds)
{
  // Net "A" (class 3) joins pin A of gate G1 of U1 (pad "1") and pin A of R1,
  // which has no element on the board.
  std::unique_ptr<oDrawing> schematicDrawing = TalvoTest::LoadDataDrawing(QStringLiteral("groupmove/move.sch"));
  ASSERT_TRUE(schematicDrawing);
  const oNet* net = schematicDrawing->GetSchematic()->FindNet(QStringLiteral("A"));
  ASSERT_TRUE(net);
  const oSegment* segment = nullptr;
  for (cObjListBase* list : const_cast<oNet*>(net)->GetChildLists())
    for (oAny* child : list->ToVector())
      if (!segment && child->AsSegment())
        segment = child->AsSegment();
  ASSERT_TRUE(segment);

  for (bool wholeNet : {true, false})
  {
    SCOPED_TRACE(wholeNet ? "net" : "segment");
    TalvoTest::tUndoDrawing f(TalvoTest::tUndoDrawing::Load(BoardText(
        Signal("A", Ref("U1", "1") + Ref("U1", "2") + Ref("U2", "1") + Wire(0, 0, 0, 5, 1) + Wire(10, 0, 0, 20, 1)))));
    oBoard* board = f.drawing->GetBoard();
    EXPECT_TRUE(f.UndoesAndRedoes([&] {
      EXPECT_TRUE(wholeNet ? board->MoveNetContactsToSignal(net, QStringLiteral("NEW"))
                           : board->MoveSegmentContactsToSignal(segment, QStringLiteral("NEW")));
    }));
    EXPECT_EQ(Describe(*board).toStdString(), "A: U1.2 U2.1 w1(10 0 0 20) | NEW[3]: U1.1 w1(0 0 0 5)");
  }
}
