// Joining of nets, buses and signals: the rank of names, the questions and
// the choice between equally ranked names, the segments and pin references
// that a join merges, bus wires that join bus segments, and board signals
// that are joined or renamed. Every change is checked against undo.

#include "netstuff.h"

#include "o_board.h"
#include "o_element.h"
#include "o_smd.h"
#include "o_bus.h"
#include "o_net.h"
#include "o_pin.h"
#include "o_pinref.h"
#include "o_schematic.h"
#include "o_segment.h"
#include "o_sheet.h"
#include "o_signal.h"
#include "o_wire.h"
#include "objectproperties.h"
#include "scriptchain.h"
#include "settings.h"
#include "support/drawingpair.h"
#include "support/drawingtext.h"
#include "support/messagerecorder.h"
#include "support/testcommandhost.h"
#include "support/undofixture.h"

#include <gtest/gtest.h>

namespace
{
constexpr int32_t MIL100 = 812800;  // 0.1 inch = 2.54 mm

// Grid positions (0.1 inch) of the schematic below.
int32_t G(double steps)
{
  return int32_t(steps * MIL100);
}

const char* const SchematicText = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE talvo SYSTEM "talvo.dtd">
<talvo version="9.5.1">
<drawing>
<layers>
<layer number="91" name="Nets" color="2" fill="1" visible="yes" active="yes"/>
<layer number="92" name="Busses" color="1" fill="1" visible="yes" active="yes"/>
<layer number="94" name="Symbols" color="4" fill="1" visible="yes" active="yes"/>
</layers>
<schematic>
<libraries>
<library name="l">
<symbols>
<symbol name="S">
<pin name="1" x="-5.08" y="0" direction="pas"/>
<pin name="VCC" x="0" y="5.08" direction="sup"/>
</symbol>
</symbols>
<devicesets>
<deviceset name="D">
<gates>
<gate name="G$1" symbol="S" x="0" y="0"/>
</gates>
<devices>
<device>
<technologies>
<technology/>
</technologies>
</device>
</devices>
</deviceset>
</devicesets>
</library>
</libraries>
<attributes>
</attributes>
<variantdefs>
</variantdefs>
<classes>
<class number="0" name="default" width="0" drill="0"/>
<class number="1" name="power" width="0" drill="0"/>
</classes>
<parts>
<part name="U1" library="l" deviceset="D" device=""/>
</parts>
<sheets>
<sheet>
<plain>
</plain>
<instances>
<instance part="U1" gate="G$1" x="0" y="0"/>
</instances>
<busses>
<bus name="B$1">
<segment>
<wire x1="0" y1="40.64" x2="10.16" y2="40.64" width="0.762" layer="92"/>
</segment>
</bus>
<bus name="B$2">
<segment>
<wire x1="20.32" y1="40.64" x2="30.48" y2="40.64" width="0.762" layer="92"/>
</segment>
</bus>
</busses>
<nets>
<net name="N$1" class="0">
<segment>
<wire x1="0" y1="20.32" x2="10.16" y2="20.32" width="0.1524" layer="91"/>
</segment>
</net>
<net name="SIG" class="0">
<segment>
<wire x1="20.32" y1="20.32" x2="30.48" y2="20.32" width="0.1524" layer="91"/>
</segment>
</net>
<net name="CLK" class="1">
<segment>
<wire x1="0" y1="30.48" x2="10.16" y2="30.48" width="0.1524" layer="91"/>
</segment>
</net>
<net name="VCC" class="0">
<segment>
<pinref part="U1" gate="G$1" pin="VCC"/>
<wire x1="0" y1="5.08" x2="0" y2="10.16" width="0.1524" layer="91"/>
</segment>
</net>
</nets>
</sheet>
</sheets>
</schematic>
</drawing>
</talvo>
)";

// The drawing's net classes as the edit parameters see them.
class tClassTable : public iNetClassTable
{
public:
  int NetClassCount() const override { return 3; }
  QString NetClassName(int index) const override
  {
    static const char* const names[] = {"default", "power", "fast"};
    return QString::fromLatin1(names[index]);
  }
};

// The confirm mode for the test's scope.
struct tConfirmMode
{
  explicit tConfirmMode(int mode) : previous(GetConfirmMode()) { SetConfirmMode(mode); }
  ~tConfirmMode() { SetConfirmMode(previous); }
  int previous;
};

// A chooser that records what it was asked and answers as told.
struct tChooser
{
  QList<tCombineNamesRequest> requests;
  bool accept = true;
  tCombineNamesChoice answer;
  tCombineNamesChooser Get()
  {
    return [this](const tCombineNamesRequest& request, tCombineNamesChoice& choice) {
      requests << request;
      if (accept)
        choice = answer;
      return accept;
    };
  }
};

struct NetJoinTest : ::testing::Test
{
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(QString::fromUtf8(SchematicText), "x.sch");
  oSheet* sheet = nullptr;
  tClassTable classes;
  TalvoTest::tMessageRecorder messages;

  void SetUp() override
  {
    ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
    oSchematic* schematic = loaded.drawing->GetContent()->AsSchematic();
    ASSERT_TRUE(schematic);
    sheet = schematic->Sheets().ToVector().first()->AsSheet();
    loaded.drawing->EditParameters().SetDesignRules(&classes);
  }
  QStringList NetNames() const
  {
    QStringList names;
    for (oNet* net : sheet->Nets().Items())
      names << net->GetName();
    return names;
  }
  int SegmentCount(const QString& net) const
  {
    const oNet* found = sheet->FindNet(net);
    return found ? found->Children().Count() : 0;
  }
  // The running connection merges what lies at each point, in order.
  bool Join(std::initializer_list<tPoint> points, const tCombineNamesChooser& chooser = tCombineNamesChooser())
  {
    tNetJoin running(sheet);
    for (const tPoint& point : points)
    {
      tNetJoin here(sheet, point.x, point.y);
      if (!running.Merge(here, chooser))
        return false;
    }
    return true;
  }
};
}  // namespace

// ---- choosing between names ----

TEST(NetJoinNames, ChooseAutomaticName)
{
  struct tCase
  {
    const char* a;
    const char* b;
    bool decided;
    const char* result;
  };
  const tCase cases[] = {
      {"B$2", "B$1", true, "B$1"},      // both automatic: the one that sorts first
      {"B$1", "B$2", true, "B$1"},
      {"B$1", "DATA", true, "DATA"},    // the chosen name wins
      {"DATA", "B$1", true, "DATA"},
      {"DATA", "DATA", true, "DATA"},
      {"DATA", "ADDR", false, "DATA"},  // two chosen names: the user decides
      {"b$1", "B$1", true, "b$1"},      // the prefix is case-sensitive
  };
  for (const tCase& c : cases)
  {
    QString result;
    EXPECT_EQ(ChooseBusName(result, c.a, c.b), c.decided) << c.a << " " << c.b;
    EXPECT_EQ(result, c.result) << c.a << " " << c.b;
  }
}

TEST(NetJoinNames, PreselectionAvoidsAutomaticNamesAndOffersOnlyTheCandidatesClasses)
{
  tCombineNamesRequest request;
  request.names = QStringList{"N$3", "CLK", "DATA"};
  request.classes = QVector<int>{2, 1, 1};
  request.avoided = "N$";
  EXPECT_EQ(PreselectedCandidate(request.names, request.avoided), 1);
  EXPECT_EQ(PreselectedCandidate(QStringList{"N$1", "N$2"}, "N$"), 0);
  EXPECT_EQ(PreselectedCandidate(QStringList(), "N$"), -1);

  // Without the drawing's classes nothing is offered.
  EXPECT_TRUE(OfferedClasses(request).isEmpty());
  EXPECT_EQ(PreselectedChoice(request).netClass, -1);

  request.netClasses = QStringList{"default", "power", "fast", "slow"};
  EXPECT_EQ(OfferedClasses(request), (QVector<int>{1, 2}));
  const tCombineNamesChoice choice = PreselectedChoice(request);
  EXPECT_EQ(choice.name, "CLK");
  EXPECT_EQ(choice.netClass, 1);
}

TEST(NetJoinNames, TheChooserIsAskedOnlyWhileConfirmIsOffOrNo)
{
  tCombineNamesRequest request;
  request.names = QStringList{"A", "B"};
  request.classes = QVector<int>{0, 0};
  tChooser chooser;
  chooser.answer.name = "B";
  for (int mode : {int(CONFIRM_OFF), int(CONFIRM_NO), int(CONFIRM_YES), int(CONFIRM_OPT1)})
  {
    tConfirmMode confirm(mode);
    chooser.requests.clear();
    tCombineNamesChoice choice;
    EXPECT_TRUE(ChooseCombinedName(request, choice, chooser.Get()));
    const bool asked = mode == CONFIRM_OFF || mode == CONFIRM_NO;
    EXPECT_EQ(chooser.requests.size(), asked ? 1 : 0) << mode;
    EXPECT_EQ(choice.name, asked ? "B" : "A") << mode;
  }
  chooser.accept = false;
  tCombineNamesChoice choice;
  EXPECT_FALSE(ChooseCombinedName(request, choice, chooser.Get()));
}

// ---- pending connections on a sheet ----

TEST_F(NetJoinTest, WhatAPointTouchesAndItsRank)
{
  struct tCase
  {
    double x, y;
    int kind;
    const char* name;
    bool segment;
    bool pin;
  };
  const tCase cases[] = {
      {2, 8, JOIN_AUTO_NET, "N$1", true, false},
      {10, 8, JOIN_NET, "SIG", true, false},
      {0, 3, JOIN_SUPPLY, "VCC", true, false},
      {0, 2, JOIN_SUPPLY, "VCC", true, false},     // the supply pin already on its segment
      {-2, 0, JOIN_NOTHING, "", false, true},      // a pin without segment
      {50, 50, JOIN_NOTHING, "", false, false},    // nothing there
  };
  for (const tCase& c : cases)
  {
    tNetJoin join(sheet, G(c.x), G(c.y));
    EXPECT_EQ(join.Kind(), c.kind) << c.x << "," << c.y;
    EXPECT_EQ(join.GetName(), c.name) << c.x << "," << c.y;
    EXPECT_EQ(join.Segment() != nullptr, c.segment) << c.x << "," << c.y;
    EXPECT_EQ(join.PendingPin() != nullptr, c.pin) << c.x << "," << c.y;
    EXPECT_EQ(join.GetHighlightLayer(), c.segment ? 91 : 0);
  }
  tNetJoin clk(sheet, G(2), G(12));
  EXPECT_EQ(clk.NetClass(), 1);
  EXPECT_EQ(clk.GetStatusText(), "Net: CLK, Class: 1 power");
}

TEST_F(NetJoinTest, AnAutomaticNameMergesIntoAChosenNameAfterTheQuestion)
{
  TalvoTest::tUndoRecording undo(*loaded.drawing);
  const QString before = undo.Text();

  messages.answers = {MSG_NO};
  EXPECT_FALSE(Join({{G(2), G(8)}, {G(10), G(8)}}));
  EXPECT_EQ(messages.texts, QStringList{"Merge net segment 'N$1' into net 'SIG'?"});
  EXPECT_EQ(undo.Text(), before);
  // The refused join leaves no segment marked: both are found again.
  for (oNet* net : sheet->Nets().Items())
    for (oAny* segment : net->Children().ToVector())
      EXPECT_FALSE(segment->HasFlags(OBJ_JOIN_HIGHLIGHT)) << net->GetName().toStdString();

  messages.Clear();
  messages.answers = {MSG_YES};
  EXPECT_TRUE(undo.UndoesAndRedoes([&] { EXPECT_TRUE(Join({{G(2), G(8)}, {G(10), G(8)}})); }));
  EXPECT_FALSE(NetNames().contains("N$1"));
  EXPECT_EQ(SegmentCount("SIG"), 1);
  EXPECT_EQ(sheet->FindNet("SIG")->Children().ToVector().first()->AsStructured()->Children().Count(), 2);
}

TEST_F(NetJoinTest, ASupplyNetIsNamedInTheQuestion)
{
  messages.answers = {MSG_YES};
  TalvoTest::tUndoRecording undo(*loaded.drawing);
  EXPECT_TRUE(undo.UndoesAndRedoes([&] { EXPECT_TRUE(Join({{G(10), G(8)}, {G(0), G(3)}})); }));
  EXPECT_EQ(messages.texts, QStringList{"Merge net segment 'SIG' into supply net 'VCC'?"});
  EXPECT_FALSE(NetNames().contains("SIG"));
}

TEST_F(NetJoinTest, EquallyRankedNamesAreChosenWithTheirClasses)
{
  tChooser chooser;
  chooser.answer.name = "CLK";
  chooser.answer.netClass = 1;
  TalvoTest::tUndoRecording undo(*loaded.drawing);
  EXPECT_TRUE(undo.UndoesAndRedoes([&] { EXPECT_TRUE(Join({{G(10), G(8)}, {G(2), G(12)}}, chooser.Get())); }));
  ASSERT_EQ(chooser.requests.size(), 1);
  const tCombineNamesRequest& request = chooser.requests[0];
  EXPECT_EQ(request.title, "Net Segments");
  EXPECT_EQ(request.names, (QStringList{"SIG", "CLK"}));
  EXPECT_EQ(request.classes, (QVector<int>{0, 1}));
  EXPECT_EQ(request.avoided, "N$");
  EXPECT_EQ(OfferedClasses(request), (QVector<int>{0, 1}));
  EXPECT_TRUE(messages.texts.isEmpty());
  EXPECT_FALSE(NetNames().contains("SIG"));
  EXPECT_EQ(sheet->FindNet("CLK")->GetNetClass(), 1);
}

TEST_F(NetJoinTest, ConfirmYesTakesThePreselectionAndADeclinedChoiceChangesNothing)
{
  // A declined choice fails and changes nothing.
  tChooser chooser;
  chooser.accept = false;
  const QString before = TalvoTest::DrawingToText(*loaded.drawing);
  EXPECT_FALSE(Join({{G(10), G(8)}, {G(2), G(12)}}, chooser.Get()));
  EXPECT_EQ(chooser.requests.size(), 1);
  EXPECT_EQ(TalvoTest::DrawingToText(*loaded.drawing), before);

  chooser.requests.clear();
  {
    tConfirmMode confirm(CONFIRM_YES);
    TalvoTest::tUndoRecording undo(*loaded.drawing);
    EXPECT_TRUE(undo.UndoesAndRedoes([&] { EXPECT_TRUE(Join({{G(10), G(8)}, {G(2), G(12)}}, chooser.Get())); }));
  }
  EXPECT_TRUE(chooser.requests.isEmpty());
  EXPECT_FALSE(NetNames().contains("CLK"));
  EXPECT_EQ(sheet->FindNet("SIG")->GetNetClass(), 0);
}

TEST_F(NetJoinTest, AGivenNameTakesTheSegmentOnceAndRefusesASecond)
{
  messages.answers = {MSG_YES};
  TalvoTest::tUndoRecording undo(*loaded.drawing);
  EXPECT_TRUE(undo.UndoesAndRedoes([&] {
    tNetJoin running(sheet, "DATA", false);
    tNetJoin here(sheet, G(10), G(8));
    EXPECT_TRUE(running.Merge(here));
    EXPECT_EQ(running.Kind(), JOIN_GIVEN);

    tNetJoin second(sheet, "ADDR", false);
    EXPECT_FALSE(running.Merge(second));
  }));
  EXPECT_EQ(messages.texts,
            (QStringList{"Merge net segment 'SIG' into given net 'DATA'?", "Net name already set to: DATA"}));
  EXPECT_TRUE(NetNames().contains("DATA"));
  EXPECT_FALSE(NetNames().contains("SIG"));
}

TEST_F(NetJoinTest, APinWithoutSegmentGetsANewNetAndItsReference)
{
  TalvoTest::tUndoRecording undo(*loaded.drawing);
  oSegment* segment = nullptr;
  EXPECT_TRUE(undo.UndoesAndRedoes([&] {
    tNetJoin running(sheet);
    tNetJoin here(sheet, G(-2), G(0));
    ASSERT_TRUE(running.Merge(here));
    ASSERT_TRUE(running.AttachSegment());
    segment = running.Segment();
    EXPECT_TRUE(running.GetName().startsWith("N$"));
    EXPECT_NE(running.GetName(), "N$1");
    EXPECT_TRUE(running.IsFreeEnd(G(-2), G(0)));
  }));
  EXPECT_EQ(NetNames().size(), 5);
  ASSERT_TRUE(segment);
  oPinRef* reference = segment->FindPinRefAt(G(-2), G(0));
  ASSERT_TRUE(reference);
  EXPECT_EQ(reference->GetPin()->GetName(), "1");
  EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(NetJoinTest, TheRunningConnectionHighlightsItsSegmentUntilItEnds)
{
  oSegment* segment = sheet->FindNet("SIG")->Children().ToVector().first()->AsSegment();
  {
    tNetJoin running(sheet);
    tNetJoin here(sheet, G(10), G(8));
    ASSERT_TRUE(running.Merge(here));
    EXPECT_TRUE(segment->HasFlags(OBJ_JOIN_HIGHLIGHT));
    EXPECT_EQ(running.GetStatusText(), "Net: SIG, Class: 0 default");
    EXPECT_TRUE(running.IsFreeEnd(G(8), G(8)));
    EXPECT_FALSE(running.IsFreeEnd(G(10), G(8)));
  }
  EXPECT_FALSE(segment->HasFlags(OBJ_JOIN_HIGHLIGHT));
}

// ---- buses ----

TEST_F(NetJoinTest, ABusWireJoinsTwoAutomaticBusesUnderTheFirstName)
{
  messages.answers = {MSG_YES};
  TalvoTest::tUndoRecording undo(*loaded.drawing);
  EXPECT_TRUE(undo.UndoesAndRedoes([&] {
    oWire* wire = new oWire(nullptr);
    wire->Set(G(4), G(16), G(8), G(16), 243840, 92, 0);
    QString name;
    oSegment* segment = nullptr;
    oBus* created = nullptr;
    ASSERT_TRUE(ConnectBusWire(sheet, {wire}, name, segment, false, &created));
    EXPECT_EQ(name, "B$1");
    EXPECT_FALSE(created);
    ASSERT_TRUE(segment);
    EXPECT_EQ(segment->GetName(), "B$1");
    EXPECT_EQ(segment->Children().Count(), 3);
  }));
  EXPECT_EQ(messages.texts, QStringList{"Connect B$1 and B$2?"});
  ASSERT_EQ(sheet->Buses().Count(), 1);
  EXPECT_EQ(sheet->Buses().ToVector().first()->GetName(), "B$1");
}

TEST_F(NetJoinTest, BusJoinsThatAreDeclinedOrIncompatibleChangeNothing)
{
  const QString before = TalvoTest::DrawingToText(*loaded.drawing);
  oSegment* first = sheet->FindSegmentAt(G(2), G(16), cBitSet(92));
  oSegment* second = sheet->FindSegmentAt(G(10), G(16), cBitSet(92));
  ASSERT_TRUE(first && second && first != second);
  messages.answers = {MSG_NO};
  QString name;
  EXPECT_EQ(JoinBusSegments(first, second, name), nullptr);

  oSegment* found = nullptr;
  name = "X[0..3]";
  EXPECT_FALSE(FindBusSegmentAt(sheet, found, name, G(2), G(16)));
  EXPECT_EQ(messages.texts, (QStringList{"Connect B$1 and B$2?", "X[0..3] can't be connected with B$1"}));
  EXPECT_EQ(TalvoTest::DrawingToText(*loaded.drawing), before);

  // Nothing at the point: a new automatic bus name.
  name.clear();
  EXPECT_TRUE(FindBusSegmentAt(sheet, found, name, G(50), G(50)));
  EXPECT_FALSE(found);
  EXPECT_EQ(name, "B$3");
}

// ---- board signals ----

namespace
{
const char* const BoardText = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE talvo SYSTEM "talvo.dtd">
<talvo version="9.5.1">
<drawing>
<layers>
<layer number="1" name="Top" color="4" fill="1" visible="yes" active="yes"/>
<layer number="16" name="Bottom" color="1" fill="1" visible="yes" active="yes"/>
<layer number="17" name="Pads" color="2" fill="1" visible="yes" active="yes"/>
<layer number="19" name="Unrouted" color="6" fill="1" visible="yes" active="yes"/>
</layers>
<board>
<libraries>
<library name="l">
<packages>
<package name="P">
<pad name="1" x="0" y="0" drill="0.8"/>
<pad name="2" x="10" y="0" drill="0.8"/>
</package>
</packages>
</library>
</libraries>
<elements>
<element name="U1" library="l" package="P" x="0" y="0"/>
</elements>
<signals>
<signal name="A">
<contactref element="U1" pad="1"/>
<wire x1="0" y1="0" x2="0" y2="5" width="0.2" layer="1"/>
</signal>
<signal name="B">
<contactref element="U1" pad="2"/>
<wire x1="10" y1="0" x2="10" y2="5" width="0.2" layer="1"/>
</signal>
<signal name="C" class="1">
<wire x1="20" y1="0" x2="20" y2="5" width="0.2" layer="16"/>
</signal>
</signals>
</board>
</drawing>
</talvo>
)";

struct JoinSignalsTest : ::testing::Test
{
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(QString::fromUtf8(BoardText), "x.brd");
  oBoard* board = nullptr;
  tClassTable classes;
  TalvoTest::tMessageRecorder messages;
  tChooser chooser;

  void SetUp() override
  {
    ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
    board = loaded.drawing->GetBoard();
    ASSERT_TRUE(board);
    loaded.drawing->EditParameters().SetDesignRules(&classes);
  }
  QStringList SignalNames() const
  {
    QStringList names;
    for (oSignal* signal : board->Signals().Items())
      names << signal->GetName();
    return names;
  }
};
}  // namespace

TEST_F(JoinSignalsTest, ASignalTakesTheNameOfAMissingSignal)
{
  TalvoTest::tUndoRecording undo(*loaded.drawing);
  QString result;
  EXPECT_TRUE(undo.UndoesAndRedoes([&] { EXPECT_TRUE(JoinSignals(board, "A  NEW", result, false, chooser.Get())); }));
  EXPECT_EQ(result, "NEW");
  EXPECT_EQ(SignalNames(), (QStringList{"NEW", "B", "C"}));
  // The second name being the signal: it takes the first name.
  EXPECT_TRUE(JoinSignals(board, "OTHER B", result, false, chooser.Get()));
  EXPECT_EQ(result, "OTHER");
  EXPECT_TRUE(chooser.requests.isEmpty());
}

TEST_F(JoinSignalsTest, JoiningTwoSignalsMovesWiresAndContactReferences)
{
  chooser.answer.name = "B";
  TalvoTest::tUndoRecording undo(*loaded.drawing);
  QString result;
  EXPECT_TRUE(undo.UndoesAndRedoes([&] { EXPECT_TRUE(JoinSignals(board, "A B", result, false, chooser.Get())); }));
  EXPECT_EQ(result, "B");
  ASSERT_EQ(chooser.requests.size(), 1);
  EXPECT_EQ(chooser.requests[0].title, "Signals");
  EXPECT_EQ(chooser.requests[0].names, (QStringList{"A", "B"}));
  EXPECT_EQ(chooser.requests[0].avoided, "S$");
  EXPECT_TRUE(chooser.requests[0].netClasses.isEmpty());
  EXPECT_EQ(SignalNames(), (QStringList{"B", "C"}));
  oSignal* b = board->FindSignal("B");
  EXPECT_EQ(b->Children().Count(), 4);
  EXPECT_TRUE(b->HasContactRefs());
  EXPECT_TRUE(board->FindSignalOfContact(board->FindElement("U1"), "1") == b);
}

TEST_F(JoinSignalsTest, DifferentClassesAreOfferedAndTheChosenClassIsSet)
{
  chooser.answer.name = "A";
  chooser.answer.netClass = 1;
  TalvoTest::tUndoRecording undo(*loaded.drawing);
  QString result;
  EXPECT_TRUE(undo.UndoesAndRedoes([&] { EXPECT_TRUE(JoinSignals(board, "A C", result, false, chooser.Get())); }));
  ASSERT_EQ(chooser.requests.size(), 1);
  EXPECT_EQ(chooser.requests[0].classes, (QVector<int>{0, 1}));
  EXPECT_EQ(OfferedClasses(chooser.requests[0]), (QVector<int>{0, 1}));
  EXPECT_EQ(SignalNames(), (QStringList{"A", "B"}));
  EXPECT_EQ(board->FindSignal("A")->GetNetClass(), 1);
}

TEST_F(JoinSignalsTest, AGivenNameMergesEveryNamedSignalIntoIt)
{
  TalvoTest::tUndoRecording undo(*loaded.drawing);
  QString result;
  EXPECT_TRUE(
      undo.UndoesAndRedoes([&] { EXPECT_TRUE(JoinSignals(board, "A B C", result, true, chooser.Get())); }));
  EXPECT_EQ(result, "A");
  EXPECT_TRUE(chooser.requests.isEmpty());
  EXPECT_EQ(SignalNames(), QStringList{"A"});
  EXPECT_EQ(board->FindSignal("A")->GetNetClass(), 0);
}

TEST_F(JoinSignalsTest, RenamingASignalToATakenNameJoinsItAfterTheQuestion)
{
  oSignal* a = board->FindSignal("A");
  tObjectProperties properties;
  a->GetProperties(properties);
  properties.Name = "B";
  properties.Changed.Include(PROP_NAME);

  // No: nothing changes.
  const QString before = TalvoTest::DrawingToText(*loaded.drawing);
  messages.answers = {MSG_NO};
  tObjectProperties declined = properties;
  EXPECT_FALSE(a->SetProperties(declined));
  EXPECT_EQ(TalvoTest::DrawingToText(*loaded.drawing), before);

  messages.answers = {MSG_YES};
  TalvoTest::tUndoRecording undo(*loaded.drawing);
  EXPECT_TRUE(undo.UndoesAndRedoes([&] { a->SetProperties(properties); }));
  EXPECT_EQ(messages.texts, (QStringList{"Connect A and B?", "Connect A and B?"}));
  EXPECT_EQ(SignalNames(), (QStringList{"B", "C"}));
  EXPECT_EQ(board->FindSignal("B")->Children().Count(), 4);
  EXPECT_TRUE(chooser.requests.isEmpty());
}

TEST_F(JoinSignalsTest, TwoNetsOfThePartnerSchematicAreJoinedThereOnly)
{
  TalvoTest::tDrawingPair pair;
  oSchematic* schematic = pair.Pair(loaded.drawing.get());
  oSheet* sheet = new oSheet(schematic);
  schematic->Sheets().Insert(sheet);
  for (const char* name : {"A", "B"})
  {
    oNet* net = new oNet(sheet);
    net->SetNameAndClass(name, 0);
    sheet->Nets().Insert(net);
  }
  const QString before = TalvoTest::DrawingToText(*loaded.drawing);
  QString result;
  EXPECT_FALSE(JoinSignals(board, "A B", result, false, chooser.Get()));
  EXPECT_EQ(messages.texts, QStringList{"Can't backannotate this operation.\n\nPlease do this in the schematic!"});
  // The same join asked for by renaming signal A to B.
  messages.Clear();
  messages.answers = {MSG_YES};
  tObjectProperties properties;
  board->FindSignal("A")->GetProperties(properties);
  properties.Name = "B";
  properties.Changed.Include(PROP_NAME);
  EXPECT_FALSE(board->FindSignal("A")->SetProperties(properties));
  EXPECT_EQ(messages.texts, (QStringList{"Connect A and B?",
                                         "Can't backannotate this operation.\n\nPlease do this in the schematic!",
                                         "Could not merge nets A and B."}));
  EXPECT_EQ(TalvoTest::DrawingToText(*loaded.drawing), before);
  // One net of the schematic and a board-only signal may join.
  messages.Clear();
  chooser.answer.name = "A";
  EXPECT_TRUE(JoinSignals(board, "A C", result, false, chooser.Get()));
  EXPECT_EQ(result, "A");
  EXPECT_TRUE(messages.texts.isEmpty());
  EXPECT_NE(TalvoTest::DrawingToText(*loaded.drawing), before);
  pair.Unpair();
}

TEST_F(JoinSignalsTest, RefusedOrEmptyJoinsChangeNothing)
{
  const QString before = TalvoTest::DrawingToText(*loaded.drawing);
  QString result;
  chooser.accept = false;
  EXPECT_FALSE(JoinSignals(board, "A B", result, false, chooser.Get()));
  EXPECT_FALSE(JoinSignals(board, "X Y", result, false, chooser.Get()));
  EXPECT_FALSE(JoinSignals(board, "  ", result, false, chooser.Get()));
  EXPECT_EQ(TalvoTest::DrawingToText(*loaded.drawing), before);
}

// ---- contact picking ----

namespace
{
// Two elements whose pads overlap at x = 10 mm: U1's pad 2 and U2's pad 1
// lie at the same point; U2 also has an SMD on layer 1 at x = 30 mm.
const char* const PickBoardText = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE talvo SYSTEM "talvo.dtd">
<talvo version="9.5.1">
<drawing>
<layers>
<layer number="1" name="Top" color="4" fill="1" visible="yes" active="yes"/>
<layer number="16" name="Bottom" color="1" fill="1" visible="yes" active="yes"/>
<layer number="17" name="Pads" color="2" fill="1" visible="yes" active="yes"/>
</layers>
<board>
<libraries>
<library name="l">
<packages>
<package name="P">
<pad name="1" x="0" y="0" drill="0.8" diameter="1.6"/>
<pad name="2" x="10" y="0" drill="0.8" diameter="1.6"/>
</package>
<package name="Q">
<pad name="1" x="0" y="0" drill="0.8" diameter="1.6"/>
<smd name="S" x="20" y="0" dx="2" dy="1" layer="1"/>
</package>
</packages>
</library>
</libraries>
<elements>
<element name="U1" library="l" package="P" x="0" y="0"/>
<element name="U2" library="l" package="Q" x="10" y="0"/>
</elements>
<signals>
</signals>
</board>
</drawing>
</talvo>
)";

struct PadPickerTest : ::testing::Test
{
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(QString::fromUtf8(PickBoardText), "x.brd");
  oBoard* board = nullptr;
  TalvoTest::tMessageRecorder messages;
  TalvoTest::tWindowRecorder window;
  TalvoTest::cTestCommandHost host;
  tPadPicker picker;
  oElement* element = nullptr;
  oContact* contact = nullptr;

  void SetUp() override
  {
    ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
    board = loaded.drawing->GetBoard();
    ASSERT_TRUE(board);
    host.drawing = loaded.drawing.get();
    picker.Init(board, &host);
  }
  uint8_t& LayerFlags(int layer) { return loaded.drawing->EditParameters().LayerAttributes().flags[layer]; }
  QString Picked() const
  {
    return element && contact ? element->GetName() + "." + contact->GetName() : QString();
  }
  std::vector<std::string> StatusTexts() const
  {
    std::vector<std::string> texts;
    for (const std::string& entry : window.statusLine)
      if (entry.rfind("text:", 0) == 0)
        texts.push_back(entry.substr(5));
    return texts;
  }
};
}  // namespace

TEST_F(PadPickerTest, TheNearestContactIsChosen)
{
  struct tCase
  {
    double x, y;
    const char* picked;
  };
  const tCase cases[] = {
      {0.5, 0, "U1.1"},
      {29, 0.2, "U2.S"},
      {-100, 80, "U1.1"},  // far from everything: still the nearest
  };
  for (const tCase& c : cases)
  {
    element = nullptr;
    contact = nullptr;
    EXPECT_EQ(picker.Pick(element, contact, int32_t(c.x * 320000), int32_t(c.y * 320000)), tPadPicker::PICK_CHOSEN)
        << c.x;
    EXPECT_EQ(Picked(), c.picked) << c.x;
    EXPECT_FALSE(picker.IsStepping());
  }
  EXPECT_TRUE(messages.texts.isEmpty());
  EXPECT_EQ(host.movingObject, nullptr);
}

TEST_F(PadPickerTest, OverlappingContactsAreSteppedThrough)
{
  ASSERT_EQ(picker.Pick(element, contact, 10 * 320000, 0), tPadPicker::PICK_STEPPING);
  ASSERT_EQ(picker.Candidates().size(), 2);
  EXPECT_TRUE(messages.texts.isEmpty());  // no further input was queued
  oContact* first = picker.Candidates()[0].contact;
  oContact* second = picker.Candidates()[1].contact;
  EXPECT_EQ(picker.Candidates()[0].element->GetName(), "U1");
  EXPECT_EQ(host.movingObject, first);
  const std::string shown =
      "Select 'Element: U1, " + first->GetInfoText().toStdString() + "'? (left=yes, right=next, ESC=cancel)";
  ASSERT_FALSE(StatusTexts().empty());
  EXPECT_EQ(StatusTexts().back(), shown);

  // Right button: the next one, then back to the first.
  EXPECT_TRUE(picker.ShowNextCandidate());
  EXPECT_EQ(host.movingObject, second);
  EXPECT_EQ(picker.CurrentElement()->GetName(), "U2");
  EXPECT_TRUE(picker.ShowNextCandidate());
  EXPECT_EQ(host.movingObject, first);
  EXPECT_TRUE(picker.ShowNextCandidate());

  // Left button: the shown candidate is taken.
  EXPECT_EQ(picker.Pick(element, contact, 0, 0), tPadPicker::PICK_CHOSEN);
  EXPECT_EQ(contact, second);
  EXPECT_EQ(Picked(), "U2.1");
  EXPECT_FALSE(picker.IsStepping());
  EXPECT_TRUE(picker.Candidates().isEmpty());
  EXPECT_EQ(host.movingObject, nullptr);
  EXPECT_EQ(StatusTexts().back(), "<null>");  // cleared
}

TEST_F(PadPickerTest, AmbiguityWithQueuedInputIsReportedAndEscapeEndsTheStepping)
{
  host.queue.Add(cEvent(EV_POINT, 0, 0, 0));
  ASSERT_EQ(picker.Pick(element, contact, 10 * 320000, 0), tPadPicker::PICK_STEPPING);
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_TRUE(messages.texts[0].startsWith("Pad selection at ("));
  EXPECT_TRUE(messages.texts[0].endsWith(") is ambiguous!"));
  picker.EndStepping();
  EXPECT_FALSE(picker.IsStepping());
  EXPECT_EQ(host.movingObject, nullptr);
  EXPECT_FALSE(picker.ShowNextCandidate());
  // A new pick searches again.
  EXPECT_EQ(picker.Pick(element, contact, 0, 0), tPadPicker::PICK_CHOSEN);
  EXPECT_EQ(Picked(), "U1.1");
}

TEST_F(PadPickerTest, ContactsOnLayersWithoutAllThreeFlagsAreIgnored)
{
  EXPECT_EQ(picker.Pick(element, contact, 30 * 320000, 0), tPadPicker::PICK_CHOSEN);
  EXPECT_EQ(Picked(), "U2.S");

  // The SMD on layer 1 is passed over: the two pads at x = 10 mm remain.
  LayerFlags(1) &= uint8_t(~0x4);
  EXPECT_EQ(picker.Pick(element, contact, 30 * 320000, 0), tPadPicker::PICK_STEPPING);
  ASSERT_EQ(picker.Candidates().size(), 2);
  for (const tPadPicker::tCandidate& candidate : picker.Candidates())
    EXPECT_EQ(candidate.contact->GetName(), candidate.element->GetName() == "U1" ? "2" : "1");
  picker.EndStepping();

  LayerFlags(17) &= uint8_t(~0x1);
  EXPECT_EQ(picker.Pick(element, contact, 30 * 320000, 0), tPadPicker::PICK_NOTHING);
  EXPECT_EQ(messages.texts, QStringList{"No object selected!"});
}
