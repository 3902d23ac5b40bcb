// The RIPUP command through the test host on a small board written as text:
// typed names, "!", "@", the question before ripping up everything, clicks in
// each mode, the group, Escape, the mode override, the quick actions, and
// that every statement or click is one undo step that gives the saved text
// back byte for byte.
#include "d_ripup.h"

#include "support/drawingtext.h"
#include "support/messagerecorder.h"
#include "support/qtprint.h"
#include "support/ripupboard.h"
#include "support/testcommandhost.h"
#include "support/undofixture.h"

#include "commandtable.h"
#include "editorevents.h"
#include "messages.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_group.h"
#include "o_polygon.h"
#include "o_signal.h"
#include "o_via.h"
#include "o_wire.h"
#include "objlist.h"
#include "undo.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The ripup board with the origin layers 23 and 24 as well, or with the given
// layer lines.
QString BoardText(const QString& extraLayers = QString())
{
  if (!extraLayers.isEmpty())
    return TalvoTest::RipupBoardText(extraLayers);
  return TalvoTest::RipupBoardText(
      QLatin1String(TalvoTest::RipupBoardLayers) +
      QStringLiteral(R"(<layer number="23" name="tOrigins" color="15" fill="1" visible="yes" active="yes"/>
<layer number="24" name="bOrigins" color="15" fill="1" visible="yes" active="yes"/>
)"));
}

// The schematic the command refuses.
const char* const SchematicText = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE talvo SYSTEM "talvo.dtd">
<talvo version="9.5.1">
<drawing>
<settings>
<setting alwaysvectorfont="no"/>
</settings>
<grid distance="0.1" unitdist="inch" unit="inch" style="lines" multiple="1" display="no" altdistance="0.01" altunitdist="inch" altunit="inch"/>
<layers>
<layer number="91" name="Nets" color="2" fill="1" visible="yes" active="yes"/>
</layers>
<schematic>
<libraries>
</libraries>
<attributes>
</attributes>
<variantdefs>
</variantdefs>
<classes>
<class number="0" name="default" width="0" drill="0"/>
</classes>
<parts>
</parts>
<sheets>
<sheet>
<plain>
</plain>
<instances>
</instances>
<busses>
</busses>
<nets>
</nets>
</sheet>
</sheets>
</schematic>
</drawing>
</talvo>
)";

constexpr uint32_t KEY_ESCAPE = 0x01000000;

cEvent EscapeKey()
{
  cEvent event(EV_KEY_PRESS);
  event.key = KEY_ESCAPE;
  return event;
}

class RipupCommandTest : public ::testing::Test
{
protected:
  void Load(const QString& text = BoardText())
  {
    host.running.reset();
    fixture.reset(new TalvoTest::tUndoDrawing(TalvoTest::tUndoDrawing::Load(text)));
    fixture->drawing->RefreshLayerParameters();
    host.drawing = fixture->drawing.get();
    host.handler = &fixture->Handler();
    board = fixture->drawing->GetBoard();
  }
  void SetUp() override
  {
    ResetRipupModeOverride();
    Load();
    ASSERT_NE(board, nullptr);
  }
  void TearDown() override
  {
    host.running.reset();
    ResetRipupModeOverride();
  }

  oDrawing& Drawing() { return *fixture->drawing; }
  cCmdRipup* Command() { return dynamic_cast<cCmdRipup*>(host.running.get()); }
  oSignal* Signal(const char* name) const { return board->FindSignal(QString::fromLatin1(name)); }
  oElement* Element(const char* name) const { return board->FindElement(QString::fromLatin1(name)); }
  // The member of the signal (wires, vias and polygons) at the position in
  // file order.
  oAny* Member(const char* signal, int index) const
  {
    QVector<oAny*> members;
    for (oAny* child : Signal(signal)->Children().ToVector())
      if (child->AsWire() || child->AsVia() || child->AsPolygon())
        members.append(child);
    return index < members.size() ? members[index] : nullptr;
  }
  // The routed copper of the signal in child order: "W1" (wire on layer 1),
  // "V" (via), "P" (polygon); airwires are left out.
  std::string Routed(const char* signal) const
  {
    QStringList parts;
    for (oAny* child : Signal(signal)->Children().ToVector())
    {
      if (const oWire* wire = child->AsWire())
      {
        if (wire->GetLayer() != 19)
          parts << QStringLiteral("W%1").arg(wire->GetLayer());
      }
      else if (child->AsVia())
        parts << QStringLiteral("V");
      else if (child->AsPolygon())
        parts << QStringLiteral("P");
    }
    return parts.join(QLatin1Char(' ')).toStdString();
  }
  // The routed copper of every signal, in board order.
  std::vector<std::string> AllRouted() const
  {
    return {Routed("N1"), Routed("GND"), Routed("N2"), Routed("LOCKED")};
  }
  int Steps() { return fixture->Handler().GetStepCount(); }
  QString LastStepName()
  {
    const tUndoStep* step = fixture->Handler().GetStep(Steps() - 1);
    return step ? step->entry.section(QLatin1Char('\t'), 1, 1) : QString();
  }
  // Undo of the last step gives `before` byte for byte, redo `after`.
  void ExpectUndoRedo(const QString& before, const QString& after)
  {
    fixture->Handler().Undo();
    EXPECT_EQ(fixture->Text(), before);
    fixture->Handler().Redo();
    EXPECT_EQ(fixture->Text(), after);
  }
  bool AnyMarked() const
  {
    for (oAny* object : board->Signals().ToVector())
      if (object->GetFlags() & cCmdRipup::HIGHLIGHT_MARK)
        return true;
    return false;
  }

  TalvoTest::tMessageRecorder messages;
  std::unique_ptr<TalvoTest::tUndoDrawing> fixture;
  oBoard* board = nullptr;
  TalvoTest::cTestCommandHost host;  // goes first: its command refers to the drawing
};

const std::vector<std::string> Untouched = {"W1 W1 V W16 W1", "P W1 V W16 W16", "W1 V P", "W1 V"};

// ---- the statement ----

// RIPUP; asks before it rips up every signal; only Yes rips up, and a box
// closed without an answer is no Yes.
TEST_F(RipupCommandTest, RipupAllAsksAndOnlyYesProceeds)
{
  const QString before = fixture->Text();
  for (int answer : {int(MSG_NO), 0})
  {
    messages.Clear();
    messages.answers = {answer};
    host.Type("RIPUP;");
    EXPECT_EQ(messages.texts, QStringList({"Ripup all signals?"}));
    EXPECT_EQ(messages.flags, QList<int>({MSG_WARNING | MSG_YES | MSG_NO}));
    EXPECT_EQ(fixture->Text(), before);
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(host.running, nullptr);
  }

  messages.answers = {MSG_YES};
  host.Type("RIPUP;");
  // Every signal, the one without contacts too; locked copper stays.
  EXPECT_EQ(AllRouted(), (std::vector<std::string>{"", "P", "P", "W1 V"}));
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(LastStepName(), "Ripup");
  EXPECT_FALSE(AnyMarked());
  ExpectUndoRedo(before, fixture->Text());
}

// Names rip up their signals at once without asking; the names of one
// statement, wildcards and case aside, are one undo step.
TEST_F(RipupCommandTest, NamesRipUpTheirSignalsAsOneStep)
{
  const QString before = fixture->Text();
  host.Type("RIPUP n* gnd;");
  EXPECT_TRUE(messages.texts.isEmpty());
  EXPECT_EQ(AllRouted(), (std::vector<std::string>{"", "P", "P", "W1 V"}));
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(LastStepName(), "Ripup");
  ExpectUndoRedo(before, fixture->Text());

  // The next statement is a step of its own.
  fixture->Handler().Undo();
  host.Type("RIPUP GND;");
  host.Type("RIPUP N?;");
  EXPECT_EQ(AllRouted(), (std::vector<std::string>{"", "P", "P", "W1 V"}));
  EXPECT_EQ(Steps(), 2);
  fixture->Handler().Undo();
  EXPECT_EQ(AllRouted(), (std::vector<std::string>{Untouched[0], "P", Untouched[2], Untouched[3]}));
}

// "!" turns the names into signals not to rip up; the end of the
// statement rips up all the others without asking.
TEST_F(RipupCommandTest, ExclusionRipsUpAllButTheNamedSignals)
{
  const QString before = fixture->Text();
  host.Type("RIPUP ! GND N2 gnd;");
  EXPECT_TRUE(messages.texts.isEmpty());
  EXPECT_EQ(AllRouted(), (std::vector<std::string>{"", Untouched[1], Untouched[2], "W1 V"}));
  EXPECT_EQ(Steps(), 1);
  EXPECT_FALSE(AnyMarked());
  ExpectUndoRedo(before, fixture->Text());

  // Without names: all signals.
  fixture->Handler().Undo();
  host.Type("RIPUP !;");
  EXPECT_TRUE(messages.texts.isEmpty());
  EXPECT_EQ(AllRouted(), (std::vector<std::string>{"", "P", "P", "W1 V"}));
}

// While names are being excluded the others carry the mark; the named one
// is shown and loses it.
TEST_F(RipupCommandTest, ExclusionMarksTheSignalsStillToRipUp)
{
  host.Type("RIPUP ! GND");
  ASSERT_NE(Command(), nullptr);
  EXPECT_TRUE(Command()->ExclusionMode());
  EXPECT_EQ(Signal("GND")->GetFlags() & cCmdRipup::HIGHLIGHT_MARK, 0u);
  EXPECT_NE(Signal("N1")->GetFlags() & cCmdRipup::HIGHLIGHT_MARK, 0u);
  EXPECT_NE(Member("N1", 0)->GetFlags() & cCmdRipup::HIGHLIGHT_MARK, 0u);
  EXPECT_EQ(Command()->DisplayList(), QVector<oAny*>({Signal("GND")}));
  EXPECT_EQ(host.highlighted, Signal("GND"));
  EXPECT_TRUE(Command()->ExecuteEnabled());
  EXPECT_EQ(host.statusDetail, "Left-click (or type name) to select signal NOT to ripup or click GO to start");
  // A click on a wire of N1 excludes N1 as well.
  host.Type("(17.5 10)");
  EXPECT_EQ(Signal("N1")->GetFlags() & cCmdRipup::HIGHLIGHT_MARK, 0u);
  EXPECT_EQ(AllRouted(), Untouched);
  // The end of the command removes every mark.
  host.running.reset();
  EXPECT_FALSE(AnyMarked());
  EXPECT_EQ(AllRouted(), Untouched);
  // The next RIPUP starts afresh: its names are ripped up, not excluded.
  host.Type("RIPUP N2");
  ASSERT_NE(Command(), nullptr);
  EXPECT_FALSE(Command()->ExclusionMode());
  EXPECT_EQ(Routed("N2"), "P");
}

// "@" drops polygon fills only: for the named signals, or for all without
// asking; wires and vias stay and nothing is recorded.
TEST_F(RipupCommandTest, PolygonsOnlyDropsFillsAndKeepsCopper)
{
  oPolygon* gnd = Member("GND", 0)->AsPolygon();
  oPolygon* n2 = Member("N2", 2)->AsPolygon();
  for (oPolygon* polygon : {gnd, n2})
    polygon->SetFill(polygon->GetOutlinePoints(tTransform::Identity()));
  const QString before = fixture->Text();
  host.Type("RIPUP @ GND;");
  EXPECT_EQ(gnd->GetFill(), nullptr);
  EXPECT_NE(n2->GetFill(), nullptr);
  EXPECT_EQ(fixture->Text(), before);

  gnd->SetFill(gnd->GetOutlinePoints(tTransform::Identity()));
  host.Type("RIPUP @;");
  EXPECT_TRUE(messages.texts.isEmpty());
  EXPECT_EQ(gnd->GetFill(), nullptr);
  EXPECT_EQ(n2->GetFill(), nullptr);
  EXPECT_EQ(fixture->Text(), before);
  EXPECT_EQ(Steps(), 0);
}

struct tWordErrorCase
{
  const char* line;
  const char* message;
  std::vector<std::string> routed;
};

// Wrong words end the statement with their message; what the names before
// them ripped up stays ripped up.
TEST_F(RipupCommandTest, WrongWordsAreReported)
{
  const std::vector<tWordErrorCase> cases = {
      {"RIPUP GND ! N1;", "'!' must appear before any signal name!", {Untouched[0], "P", Untouched[2], Untouched[3]}},
      {"RIPUP ! ! N1;", "Only one '!' allowed!", Untouched},
      {"RIPUP GND @;", "'@' must appear before any signal name!", {Untouched[0], "P", Untouched[2], Untouched[3]}},
      {"RIPUP X N1;", "Signal not found: X", Untouched},
      {"RIPUP n1x;", "Signal not found: n1x", Untouched},
  };
  for (const tWordErrorCase& c : cases)
  {
    SCOPED_TRACE(c.line);
    Load();
    messages.Clear();
    host.Type(c.line);
    EXPECT_EQ(messages.texts, QStringList({c.message}));
    EXPECT_EQ(host.running, nullptr);
    EXPECT_EQ(AllRouted(), c.routed);
    EXPECT_FALSE(AnyMarked());
  }
}

TEST_F(RipupCommandTest, OnlyBoardsAreAccepted)
{
  Load(QString::fromLatin1(SchematicText));
  host.Type("RIPUP GND;");
  EXPECT_EQ(messages.texts, QStringList({"The Ripup command can only be used in a board!"}));
  EXPECT_EQ(host.running, nullptr);
}

// The walk over all signals stops when the user cancels the command; what
// was done stays and the step is closed.
TEST_F(RipupCommandTest, CancellingStopsTheWalkAndClosesTheStep)
{
  TalvoTest::tWindowRecorder window;
  window.goOn = false;
  messages.answers = {MSG_YES};
  host.Type("RIPUP;");
  EXPECT_EQ(AllRouted(), (std::vector<std::string>{"", Untouched[1], Untouched[2], Untouched[3]}));
  EXPECT_FALSE(fixture->Handler().IsRecording());
  EXPECT_EQ(Steps(), 1);
}

// ---- clicks ----

struct tClickCase
{
  int storedMode;
  const char* overrideText;
  const char* line;
  std::vector<std::string> routed;
};

// A left click rips up by the effective mode: the override, else the
// drawing's mode; in mode 0 Ctrl means connected copper and Ctrl+Alt the
// signal. Each click is one step that undo takes back byte for byte.
TEST_F(RipupCommandTest, LeftClickRipsUpByMode)
{
  const std::vector<tClickCase> cases = {
      // The top wire (15 10)-(20 10) of N1.
      {0, "", "RIPUP (17.5 10);", {"W1 V W16 W1", Untouched[1], Untouched[2], Untouched[3]}},
      // The via of N2 joins one wire only: it goes without airwire.
      {0, "", "RIPUP (50 40);", {Untouched[0], Untouched[1], "W1 P", Untouched[3]}},
      {0, "", "RIPUP (C 17.5 10);", {"", Untouched[1], Untouched[2], Untouched[3]}},
      {0, "", "RIPUP (CA 17.5 10);", {"", Untouched[1], Untouched[2], Untouched[3]}},
      {1, "", "RIPUP (17.5 10);", {"", Untouched[1], Untouched[2], Untouched[3]}},
      // On its own layer: the bottom wire behind the via stays.
      {2, "", "RIPUP (17.5 10);", {"V W16", Untouched[1], Untouched[2], Untouched[3]}},
      {3, "", "RIPUP (24 10);", {"", Untouched[1], Untouched[2], Untouched[3]}},
      // Other modes ignore the modifiers.
      {2, "", "RIPUP (C 17.5 10);", {"V W16", Untouched[1], Untouched[2], Untouched[3]}},
      // The override wins over the stored mode.
      {0, "Signal", "RIPUP (17.5 10);", {"", Untouched[1], Untouched[2], Untouched[3]}},
      {3, "Trace, via, or polygon", "RIPUP (17.5 10);", {"W1 V W16 W1", Untouched[1], Untouched[2], Untouched[3]}},
      {0, "Connected copper On Same Layer", "RIPUP (17.5 10);", {"V W16", Untouched[1], Untouched[2], Untouched[3]}},
      // Locked copper stays.
      {0, "", "RIPUP (23 30);", Untouched},
  };
  for (const tClickCase& c : cases)
  {
    SCOPED_TRACE(c.line);
    Load();
    Drawing().SetRipupMode(c.storedMode);
    SetRipupModeOverride(QString::fromLatin1(c.overrideText));
    const QString before = fixture->Text();
    host.Type(c.line);
    EXPECT_EQ(AllRouted(), c.routed);
    EXPECT_EQ(RipupModeOverride(), -1);
    EXPECT_EQ(Drawing().GetRipupMode(), c.storedMode);
    EXPECT_TRUE(messages.texts.isEmpty());
    if (c.routed != Untouched)
    {
      EXPECT_EQ(Steps(), 1);
      EXPECT_EQ(LastStepName(), "Ripup");
      ExpectUndoRedo(before, fixture->Text());
    }
    else
      EXPECT_EQ(fixture->Text(), before);
  }
}

TEST_F(RipupCommandTest, OverrideTakesOnlyTheMenuTexts)
{
  SetRipupModeOverride("Connected copper");
  EXPECT_EQ(RipupModeOverride(), 1);
  SetRipupModeOverride("connected copper");
  SetRipupModeOverride("Ripup");
  EXPECT_EQ(RipupModeOverride(), 1);
  SetRipupModeOverride("Connected copper On Same Layer");
  EXPECT_EQ(RipupModeOverride(), 2);
  // A click that picks nothing resets it too.
  host.Type("RIPUP (500 500)");
  EXPECT_EQ(RipupModeOverride(), -1);
  EXPECT_EQ(AllRouted(), Untouched);
}

// Mode 4: the first element clicked is remembered, the second rips up the
// connections between the two.
TEST_F(RipupCommandTest, BetweenElementsTakesTwoClicks)
{
  Drawing().SetRipupMode(4);
  const QString before = fixture->Text();
  host.Type("RIPUP (10 10)");
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(Command()->FirstElement(), Element("A"));
  EXPECT_EQ(host.highlighted, Element("A"));
  EXPECT_EQ(host.statusDetail, "Left-click to Select another element to ripup connected traces/vias between");
  // The same element again keeps it.
  host.Type("(10 10)");
  EXPECT_EQ(Command()->FirstElement(), Element("A"));
  EXPECT_EQ(Steps(), 0);

  host.Type("(30 10)");
  EXPECT_EQ(Command()->FirstElement(), nullptr);
  // The branch to C stays, GND's route between A and B goes.
  EXPECT_EQ(AllRouted(), (std::vector<std::string>{"W1", "P", Untouched[2], Untouched[3]}));
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(host.statusDetail, "Left-click to select signal to ripup");
  ExpectUndoRedo(before, fixture->Text());

  // Two elements without a common signal.
  host.Type("(10 10) (60 60)");
  EXPECT_EQ(messages.texts, QStringList({"Nothing to ripup!"}));
  EXPECT_EQ(messages.flags, QList<int>({MSG_INFO | MSG_OK}));
}

// A right click without group steps through the modes (Shift backwards)
// and leaves the command table alone.
TEST_F(RipupCommandTest, RightClickStepsTheMode)
{
  const uint16_t properties = CommandEntry(CMD_RIPUP)->properties;
  host.Type("RIPUP (> 0 0)");
  EXPECT_EQ(Drawing().GetRipupMode(), 1);
  EXPECT_EQ(host.statusDetail, cCmdRipup::ModeGuidance(1));
  host.Type("(> 0 0) (> 0 0) (> 0 0)");
  EXPECT_EQ(Drawing().GetRipupMode(), 4);
  host.Type("(> 0 0)");
  EXPECT_EQ(Drawing().GetRipupMode(), 0);
  host.Type("(>S 0 0)");
  EXPECT_EQ(Drawing().GetRipupMode(), 4);
  EXPECT_EQ(CommandEntry(CMD_RIPUP)->properties, properties);
  // The mode is kept by the drawing for the next RIPUP.
  host.running.reset();
  host.Type("RIPUP");
  EXPECT_EQ(Drawing().GetRipupMode(), 4);
  EXPECT_EQ(AllRouted(), Untouched);
}

// With a group a right click rips up its wires and vias as one step "Ripup
// Group".
TEST_F(RipupCommandTest, RightClickRipsUpTheGroup)
{
  const uint16_t properties = CommandEntry(CMD_RIPUP)->properties;
  Drawing().SetTemporaryObject(new oGroup(Drawing().GetContent(), true));
  // The top wire (15 10)-(20 10) of N1 and the via of N2 are in the group.
  Member("N1", 1)->SetFlags(0x3);
  Signal("N1")->SetFlags(cCmdRipup::GROUP_MEMBER_MARK);
  Member("N2", 1)->SetFlags(0x1);
  Signal("N2")->SetFlags(cCmdRipup::GROUP_MEMBER_MARK);
  const QString before = fixture->Text();
  host.Type("RIPUP");
  EXPECT_EQ(host.statusDetail,
            "Left-click to select signal to ripup (Ctrl+right-click to ripup group) or click GO to ripup all signals");
  host.Type("(> 0 0);");
  EXPECT_EQ(AllRouted(), (std::vector<std::string>{"W1 V W16 W1", Untouched[1], "W1 P", Untouched[3]}));
  EXPECT_EQ(Drawing().GetRipupMode(), 0);
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(LastStepName(), "Ripup Group");
  EXPECT_TRUE(messages.texts.isEmpty());
  EXPECT_EQ(CommandEntry(CMD_RIPUP)->properties, properties);
  EXPECT_FALSE(AnyMarked());
  ExpectUndoRedo(before, fixture->Text());
}

// Escape ends the command through the window's queue; in mode 4 it only
// forgets the first element.
TEST_F(RipupCommandTest, EscapeEndsTheCommandOrDropsTheFirstElement)
{
  Drawing().SetRipupMode(4);
  host.Type("RIPUP (10 10)");
  ASSERT_NE(Command(), nullptr);
  host.queue.Add(EscapeKey());
  host.Run();
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(Command()->FirstElement(), nullptr);
  EXPECT_EQ(host.escapeEnds, 0);

  Drawing().SetRipupMode(0);
  host.Type("RIPUP ! GND");
  host.queue.Add(EscapeKey());
  host.Run();
  EXPECT_EQ(host.running, nullptr);
  EXPECT_EQ(host.escapeEnds, 1);
  EXPECT_EQ(host.returnsToGroup, 1);
  // Ended, not executed: nothing ripped up, no mark left.
  EXPECT_EQ(AllRouted(), Untouched);
  EXPECT_FALSE(AnyMarked());
}

// ---- the toolbar's buttons ----

TEST_F(RipupCommandTest, ToolbarButtons)
{
  oPolygon* gnd = Member("GND", 0)->AsPolygon();
  gnd->SetFill(gnd->GetOutlinePoints(tTransform::Identity()));
  Drawing().SetRipupMode(3);
  host.Type("RIPUP");
  ASSERT_NE(Command(), nullptr);
  Command()->RipupAllPolygons();
  EXPECT_EQ(gnd->GetFill(), nullptr);
  EXPECT_EQ(Drawing().GetRipupMode(), 0);
  EXPECT_EQ(host.statusDetail, cCmdRipup::ModeGuidance(0));
  EXPECT_EQ(Steps(), 0);

  messages.answers = {MSG_NO};
  Command()->RipupAllSignalsAsked();
  EXPECT_EQ(AllRouted(), Untouched);
  messages.answers = {MSG_YES};
  Command()->RipupAllSignalsAsked();
  EXPECT_EQ(messages.texts, QStringList({"Ripup all signals?", "Ripup all signals?"}));
  EXPECT_EQ(AllRouted(), (std::vector<std::string>{"", "P", "P", "W1 V"}));
  EXPECT_EQ(Steps(), 1);
}

// ---- quick actions ----

TEST_F(RipupCommandTest, QuickActionsWorkOnTheSelection)
{
  const QString before = fixture->Text();
  Drawing().SetSelected(Member("N1", 1), true);
  Drawing().SetSelected(Member("N2", 1), true);
  RipupSelectionQuickAction(&Drawing());
  EXPECT_EQ(AllRouted(), (std::vector<std::string>{"W1 V W16 W1", Untouched[1], "W1 P", Untouched[3]}));
  EXPECT_EQ(Steps(), 1);
  EXPECT_EQ(LastStepName(), "Ripup Quick Action");
  ExpectUndoRedo(before, fixture->Text());
  fixture->Handler().Undo();

  Drawing().ClearSelection();
  Drawing().SetSelected(Element("A"), true);
  EXPECT_FALSE(RipupBetweenQuickAction(&Drawing()));
  Drawing().SetSelected(Element("B"), true);
  EXPECT_TRUE(RipupBetweenQuickAction(&Drawing()));
  EXPECT_EQ(AllRouted(), (std::vector<std::string>{"W1", "P", Untouched[2], Untouched[3]}));
  fixture->Handler().Undo();

  Drawing().ClearSelection();
  Drawing().SetSelected(Signal("GND"), true);
  Drawing().SetSelected(Member("N1", 0), true);
  RipupSignalsQuickAction(&Drawing());
  EXPECT_EQ(AllRouted(), (std::vector<std::string>{"", "P", Untouched[2], Untouched[3]}));
  EXPECT_EQ(LastStepName(), "Ripup Quick Action");
  fixture->Handler().Undo();
  EXPECT_EQ(fixture->Text(), before);

  Drawing().ClearSelection();
  Drawing().SetSelected(Member("N1", 1), true);
  EXPECT_TRUE(RipupConnectedCopperQuickAction(&Drawing(), true));
  EXPECT_EQ(Routed("N1"), "V W16");
}
}  // namespace
