// Connecting the pins of a placed gate to net segments: the supply-pin rule
// (a supply pin gives its net its name, asked or not), a two-pin part put in
// series into one wire, and the short question for two wires of one net.
// Every operation is checked against one undo step, byte for byte.

#include "o_instance.h"
#include "o_net.h"
#include "o_part.h"
#include "o_pin.h"
#include "o_pinref.h"
#include "o_schematic.h"
#include "o_segment.h"
#include "o_sheet.h"
#include "o_wire.h"
#include "optionvalues.h"
#include "messages.h"
#include "support/drawingtext.h"
#include "support/messagerecorder.h"
#include "support/restore.h"
#include "support/restoresettings.h"
#include "talvorc.h"
#include "support/undofixture.h"

#include <gtest/gtest.h>

namespace
{
constexpr int32_t MIL100 = 812800;  // 0.1 inch

const char* const SchematicText = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE talvo SYSTEM "talvo.dtd">
<talvo version="9.5.1">
<drawing>
<layers>
<layer number="91" name="Nets" color="2" fill="1" visible="yes" active="yes"/>
<layer number="94" name="Symbols" color="4" fill="1" visible="yes" active="yes"/>
</layers>
<schematic>
<libraries>
<library name="l">
<symbols>
<symbol name="S">
<pin name="1" x="-5.08" y="0" direction="pas"/>
<pin name="2" x="5.08" y="0" direction="pas"/>
</symbol>
<symbol name="T">
<pin name="1" x="-5.08" y="0" direction="pas"/>
<pin name="2" x="5.08" y="0" direction="pas"/>
<pin name="3" x="0" y="5.08" direction="pas"/>
</symbol>
<symbol name="PW">
<pin name="VCC" x="0" y="0" direction="sup"/>
</symbol>
</symbols>
<devicesets>
<deviceset name="R">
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
<deviceset name="Q">
<gates>
<gate name="G$1" symbol="T" x="0" y="0"/>
</gates>
<devices>
<device>
<technologies>
<technology/>
</technologies>
</device>
</devices>
</deviceset>
<deviceset name="V">
<gates>
<gate name="G$1" symbol="PW" x="0" y="0"/>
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
</classes>
<parts>
<part name="R1" library="l" deviceset="R" device=""/>
<part name="R2" library="l" deviceset="R" device=""/>
<part name="Q1" library="l" deviceset="Q" device=""/>
<part name="V1" library="l" deviceset="V" device=""/>
<part name="V2" library="l" deviceset="V" device=""/>
</parts>
<sheets>
<sheet>
<plain>
</plain>
<instances>
<instance part="R1" gate="G$1" x="0" y="0"/>
<instance part="R2" gate="G$1" x="0" y="20.32"/>
<instance part="Q1" gate="G$1" x="0" y="40.64"/>
<instance part="V1" gate="G$1" x="50.8" y="0"/>
<instance part="V2" gate="G$1" x="50.8" y="20.32"/>
</instances>
<busses>
</busses>
<nets>
<net name="N$5" class="0">
<segment>
<wire x1="-20.32" y1="0" x2="-10.16" y2="0" width="0.1524" layer="91"/>
<wire x1="-10.16" y1="0" x2="20.32" y2="0" width="0.1524" layer="91"/>
</segment>
</net>
<net name="W" class="0">
<segment>
<wire x1="-20.32" y1="20.32" x2="-2.54" y2="20.32" width="0.1524" layer="91"/>
<wire x1="-2.54" y1="20.32" x2="-2.54" y2="25.4" width="0.1524" layer="91"/>
<wire x1="-2.54" y1="25.4" x2="2.54" y2="25.4" width="0.1524" layer="91"/>
<wire x1="2.54" y1="25.4" x2="2.54" y2="20.32" width="0.1524" layer="91"/>
<wire x1="2.54" y1="20.32" x2="20.32" y2="20.32" width="0.1524" layer="91"/>
</segment>
</net>
<net name="X" class="0">
<segment>
<wire x1="-20.32" y1="40.64" x2="-2.54" y2="40.64" width="0.1524" layer="91"/>
<wire x1="-2.54" y1="40.64" x2="-2.54" y2="50.8" width="0.1524" layer="91"/>
<wire x1="-2.54" y1="50.8" x2="2.54" y2="50.8" width="0.1524" layer="91"/>
<wire x1="2.54" y1="50.8" x2="2.54" y2="40.64" width="0.1524" layer="91"/>
<wire x1="2.54" y1="40.64" x2="20.32" y2="40.64" width="0.1524" layer="91"/>
</segment>
</net>
<net name="VDD" class="0">
<segment>
<wire x1="40.64" y1="0" x2="60.96" y2="0" width="0.1524" layer="91"/>
</segment>
</net>
<net name="N$6" class="0">
<segment>
<wire x1="40.64" y1="20.32" x2="60.96" y2="20.32" width="0.1524" layer="91"/>
</segment>
<segment>
<wire x1="40.64" y1="30.48" x2="60.96" y2="30.48" width="0.1524" layer="91"/>
</segment>
</net>
</nets>
</sheet>
</sheets>
</schematic>
</drawing>
</talvo>
)";

struct SheetConnectTest : ::testing::Test
{
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(QString::fromUtf8(SchematicText), "x.sch");
  oSchematic* schematic = nullptr;
  oSheet* sheet = nullptr;
  TalvoTest::tMessageRecorder messages;
  TalvoTest::tRestoreSettingsOnExit supplySetting{{"Warning.SupplyPinAutoOverwriteGeneratedNetName"}};
  TalvoTest::tRestoreOnExit<bool> supplyFlag{g_WarnSupplyPinAutoOverwriteGeneratedNetName};

  void SetUp() override
  {
    ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
    EXPECT_EQ(loaded.report.toStdString(), "");
    schematic = loaded.drawing->GetContent()->AsSchematic();
    ASSERT_TRUE(schematic);
    sheet = schematic->Sheets().ToVector().first()->AsSheet();
  }
  oInstance* Gate(const char* part) const { return sheet->FindInstanceByNames(part, "G$1"); }
  oPin* Pin(const char* part, const char* name) const
  {
    for (oPin* pin : Gate(part)->GetPins())
      if (pin->GetName() == name)
        return pin;
    return nullptr;
  }
  oSegment* FirstSegment(const char* net) const
  {
    return sheet->FindNet(net)->Children().ToVector().first()->AsSegment();
  }
  // "x1,y1-x2,y2" of every wire of the net in tenths of an inch, and the
  // pins referenced, "part.pin".
  QString Describe(const char* net) const
  {
    QStringList items;
    const oNet* found = sheet->FindNet(net);
    if (!found)
      return QString();
    for (oAny* segment : found->Children().ToVector())
      for (oAny* item : segment->AsSegment()->Children().ToVector())
        if (const oWire* wire = item->AsWire())
          items << QString("%1,%2-%3,%4")
                       .arg(double(wire->X1()) / MIL100)
                       .arg(double(wire->Y1()) / MIL100)
                       .arg(double(wire->X2()) / MIL100)
                       .arg(double(wire->Y2()) / MIL100);
        else if (const oPinRef* reference = item->AsPinRef())
          items << reference->GetInstance()->GetPart()->GetName() + "." + reference->GetPin()->GetName();
    return items.join(' ');
  }
};
}  // namespace

// ---- a two-pin part placed into a net ----

TEST_F(SheetConnectTest, PartIntoSegment)
{
  const QString shortQuestion = "Part placement will create a short. Do you still want to add part to 'W'?";
  const QString brokenQuestion =
      "Net 'X' cannot be broken. Pins '1' and '2' will be connected to net 'X' after placement. Do you still want "
      "to add part to 'X'?";
  struct tCase
  {
    const char* part;
    const char* net;
    int answer;
    bool result;
    QStringList questions;
    const char* after;  // empty: the drawing is unchanged
  };
  const tCase cases[] = {
      // Both pins on one wire (drawn as two collinear pieces, joined first):
      // cut at the middle, each piece ends at its pin, no question.
      {"R1", "N$5", MSG_YES, true, {}, "-8,0--2,0 2,0-8,0 R1.1 R1.2"},
      // Two wires of one segment: the short question; No refuses.
      {"R2", "W", MSG_NO, false, {shortQuestion}, ""},
      // Yes trims both wires to the pins and connects both pins.
      {"R2", "W", MSG_YES, true, {shortQuestion}, "-8,8--2,8 -1,8--1,10 -1,10-1,10 1,10-1,8 2,8-8,8 R2.1 R2.2"},
      // A part with more than two pins: the net cannot be broken.
      {"Q1", "X", MSG_NO, false, {brokenQuestion}, ""},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(std::string(c.part) + " on " + c.net);
    TalvoTest::tUndoRecording undo(*loaded.drawing);
    messages.texts.clear();
    messages.answers = {c.answer};
    const QString before = undo.Text();
    bool result = !c.result;
    undo.Step([&] { result = sheet->InsertPartIntoSegment(Gate(c.part), Pin(c.part, "1"), Pin(c.part, "2"), FirstSegment(c.net)); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(messages.texts, c.questions);
    if (*c.after)
      EXPECT_EQ(Describe(c.net).toStdString(), c.after);
    else
      EXPECT_EQ(undo.Text(), before);
    undo.handler.Undo();
    EXPECT_EQ(undo.Text(), before);
  }
}

// ---- the supply-pin rule ----

TEST_F(SheetConnectTest, SupplyPinOnSegment)
{
  struct tCase
  {
    const char* net;
    bool setting;
    int answer;
    bool result;
    QStringList questions;
    const char* nets;  // the nets of the sheet afterwards
  };
  const QStringList allNets = {"N$5", "W", "X", "VDD", "N$6"};
  const tCase cases[] = {
      // A generated name under the setting: no question; the net of one
      // segment is renamed.
      {"N$5", true, 0, true, {}, "VCC W X VDD N$6"},
      // Another name: the question, Yes renames.
      {"VDD", true, MSG_YES, true, {"Rename net segment 'VDD' by supply pin 'VCC'?"}, "N$5 W X VCC N$6"},
      // No keeps the name; the pin stays connected.
      {"VDD", false, MSG_NO, false, {"Rename net segment 'VDD' by supply pin 'VCC'?"}, "N$5 W X VDD N$6"},
      // A generated name without the setting asks too.
      {"N$5", false, MSG_YES, true, {"Rename net segment 'N$5' by supply pin 'VCC'?"}, "VCC W X VDD N$6"},
      // A net of two segments: only this segment moves into a new net VCC.
      {"N$6", true, 0, true, {}, "N$5 W X VDD N$6 VCC"},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(std::string(c.net) + (c.setting ? " with the setting" : ""));
    TalvoTest::tUndoRecording undo(*loaded.drawing);
    // The flag follows the settings store; both say the same.
    cTalvoRc::Instance().SetString("Warning.SupplyPinAutoOverwriteGeneratedNetName", c.setting ? "1" : "0");
    g_WarnSupplyPinAutoOverwriteGeneratedNetName = c.setting;
    messages.texts.clear();
    messages.answers = {c.answer};
    const bool second = QString(c.net) == "N$6";
    const char* part = second ? "V2" : "V1";
    oSegment* segment = FirstSegment(c.net);
    const int32_t y = second ? 2 * 2032000 : 0;
    bool result = !c.result;
    EXPECT_TRUE(undo.UndoesAndRedoes(
        [&] { result = sheet->ConnectPinToSegment(Gate(part), Pin(part, "VCC"), segment, 50 * 406400, y); }));
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(messages.texts, c.questions);
    QStringList nets;
    for (oAny* net : sheet->Nets().ToVector())
      nets << net->GetName();
    EXPECT_EQ(nets.join(' ').toStdString(), c.nets);
    EXPECT_NE(sheet->FindSegmentOfPin(Gate(part), Pin(part, "VCC")), nullptr);
    undo.handler.Undo();
    EXPECT_EQ(nets.size() - (second ? 1 : 0), allNets.size());
  }
}

// ---- connecting placed objects ----

namespace
{
const char* const BusText = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE talvo SYSTEM "talvo.dtd">
<talvo version="9.5.1">
<drawing>
<layers>
<layer number="91" name="Nets" color="2" fill="1" visible="yes" active="yes"/>
<layer number="92" name="Busses" color="1" fill="1" visible="yes" active="yes"/>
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
<busses>
<bus name="%1">
<segment>
<wire x1="0" y1="0" x2="0" y2="20.32" width="0.762" layer="92"/>
</segment>
</bus>
</busses>
<nets>
<net name="D3" class="0">
<segment>
<wire x1="0" y1="10.16" x2="10.16" y2="10.16" width="0.1524" layer="91"/>
</segment>
</net>
</nets>
</sheet>
</sheets>
</schematic>
</drawing>
</talvo>
)";
}  // namespace

TEST_F(SheetConnectTest, NetsMeetingBuses)
{
  struct tCase
  {
    const char* bus;
    bool connectBus;  // else the net
    int answer;
    bool result;
    QStringList messages;
    const char* busAfter;
  };
  const QString question = "NET D3 will be added to the BUS";
  const tCase cases[] = {
      {"D[0..1]", true, 0, false, {"Error: Net is connected physically to Bus, but is not in the bus name"},
       "D[0..1]"},
      {"D[0..3]", true, 0, true, {}, "D[0..3]"},
      {"D[0..1]", false, MSG_CANCEL, false, {question}, "D[0..1]"},
      {"D[0..1]", false, MSG_OK, true, {question}, "D3,D[0..1]"},
      // An automatically named bus of one member takes the net's name.
      {"B$1", false, MSG_OK, true, {question}, "D3"},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(std::string(c.bus) + (c.connectBus ? " bus" : " net"));
    TalvoTest::tLoadedDrawing busDrawing =
        TalvoTest::DrawingFromText(QString::fromUtf8(BusText).arg(c.bus), "b.sch");
    ASSERT_TRUE(busDrawing.drawing) << busDrawing.report.toStdString();
    oSheet* busSheet = busDrawing.drawing->GetContent()->AsSchematic()->Sheets().ToVector().first()->AsSheet();
    oAny* bus = busSheet->Buses().ToVector().first();
    oAny* net = busSheet->Nets().ToVector().first();
    TalvoTest::tUndoRecording undo(*busDrawing.drawing);
    messages.texts.clear();
    messages.answers = {c.answer};
    const QString before = undo.Text();
    bool result = !c.result;
    undo.Step([&] { result = busSheet->ConnectChild(c.connectBus ? bus : net); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(messages.texts, c.messages);
    EXPECT_EQ(bus->GetName().toStdString(), c.busAfter);
    undo.handler.Undo();
    EXPECT_EQ(undo.Text(), before);
  }
}

TEST_F(SheetConnectTest, PlacedInstanceConnectsItsPins)
{
  TalvoTest::tUndoRecording undo(*loaded.drawing);
  // R1 lies with both pins on the wire of N$5: it goes into the wire.
  EXPECT_TRUE(undo.UndoesAndRedoes([&] { EXPECT_TRUE(sheet->ConnectChild(Gate("R1"))); }));
  EXPECT_EQ(Describe("N$5").toStdString(), "-8,0--2,0 2,0-8,0 R1.1 R1.2");
  EXPECT_TRUE(messages.texts.isEmpty());
  undo.handler.Undo();
  // Refused at the short question: the placement is refused.
  messages.answers = {MSG_NO};
  const QString before = undo.Text();
  undo.Step([&] { EXPECT_FALSE(sheet->ConnectChild(Gate("R2"))); });
  EXPECT_EQ(messages.texts.size(), 1);
  undo.handler.Undo();
  EXPECT_EQ(undo.Text(), before);
  // An object with the connect mark is accepted without any change.
  Gate("R1")->SetFlags(Gate("R1")->GetFlags() | OBJ_SHEET_CONNECTED);
  undo.Step([&] { EXPECT_TRUE(sheet->ConnectChild(Gate("R1"))); });
  EXPECT_EQ(undo.Text(), before);
}
