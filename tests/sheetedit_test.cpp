// Deleting, joining and swapping on a sheet: what a deleted gate takes with
// it (pin references, its part, a supply name), the refusals for gates that
// must be placed, the joining of touching net segments and the exchange of
// two pins' connections. Every change is checked against undo.

#include "o_bus.h"
#include "o_deviceset.h"
#include "o_group.h"
#include "o_instance.h"
#include "o_net.h"
#include "o_part.h"
#include "o_pin.h"
#include "o_pinref.h"
#include "o_schematic.h"
#include "o_segment.h"
#include "o_sheet.h"
#include "o_symbol.h"
#include "o_wire.h"
#include "support/drawingtext.h"
#include "support/messagerecorder.h"
#include "support/undofixture.h"

#include <gtest/gtest.h>

namespace
{
constexpr int32_t MIL100 = 812800;  // 0.1 inch = 2.54 mm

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
<layer number="95" name="Names" color="7" fill="1" visible="yes" active="yes"/>
</layers>
<schematic>
<libraries>
<library name="l">
<symbols>
<symbol name="S">
<pin name="1" x="-5.08" y="0" direction="pas"/>
<pin name="2" x="5.08" y="0" direction="pas"/>
</symbol>
<symbol name="PW">
<pin name="VCC" x="0" y="0" direction="sup"/>
</symbol>
<symbol name="PD">
<pin name="VDD" x="0" y="0" direction="sup"/>
</symbol>
</symbols>
<devicesets>
<deviceset name="R">
<gates>
<gate name="G$1" symbol="S" x="0" y="0" addlevel="must"/>
</gates>
<devices>
<device>
<technologies>
<technology/>
</technologies>
</device>
</devices>
</deviceset>
<deviceset name="U">
<gates>
<gate name="A" symbol="S" x="0" y="0" addlevel="must"/>
<gate name="B" symbol="S" x="0" y="20.32" addlevel="must"/>
<gate name="C" symbol="S" x="0" y="40.64" addlevel="request"/>
</gates>
<devices>
<device>
<technologies>
<technology/>
</technologies>
</device>
</devices>
</deviceset>
<deviceset name="K">
<gates>
<gate name="A" symbol="S" x="0" y="0" addlevel="must"/>
<gate name="B" symbol="S" x="0" y="20.32" addlevel="can"/>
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
<deviceset name="W">
<gates>
<gate name="G$1" symbol="PD" x="0" y="0"/>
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
<part name="U1" library="l" deviceset="U" device=""/>
<part name="K1" library="l" deviceset="K" device=""/>
<part name="V1" library="l" deviceset="V" device=""/>
<part name="V2" library="l" deviceset="V" device=""/>
<part name="V3" library="l" deviceset="V" device=""/>
<part name="V4" library="l" deviceset="V" device=""/>
<part name="W1" library="l" deviceset="W" device=""/>
</parts>
<sheets>
<sheet>
<plain>
</plain>
<instances>
<instance part="R1" gate="G$1" x="0" y="0"/>
<instance part="U1" gate="A" x="0" y="20.32"/>
<instance part="U1" gate="B" x="20.32" y="20.32"/>
<instance part="K1" gate="A" x="0" y="40.64"/>
<instance part="K1" gate="B" x="20.32" y="40.64"/>
<instance part="V1" gate="G$1" x="50.8" y="0"/>
<instance part="V2" gate="G$1" x="60.96" y="0"/>
<instance part="V3" gate="G$1" x="50.8" y="20.32"/>
<instance part="W1" gate="G$1" x="60.96" y="20.32"/>
<instance part="V4" gate="G$1" x="50.8" y="40.64"/>
</instances>
<busses>
<bus name="B$1">
<segment>
<wire x1="10.16" y1="66.04" x2="10.16" y2="76.2" width="0.762" layer="92"/>
</segment>
</bus>
</busses>
<nets>
<net name="N$1" class="0">
<segment>
<pinref part="R1" gate="G$1" pin="2"/>
<wire x1="5.08" y1="0" x2="10.16" y2="0" width="0.1524" layer="91"/>
</segment>
</net>
<net name="S1" class="0">
<segment>
<pinref part="U1" gate="A" pin="1"/>
<wire x1="-10.16" y1="20.32" x2="-5.08" y2="20.32" width="0.1524" layer="91"/>
</segment>
</net>
<net name="S2" class="0">
<segment>
<pinref part="K1" gate="A" pin="1"/>
<wire x1="-10.16" y1="40.64" x2="-10.16" y2="45.72" width="0.1524" layer="91"/>
</segment>
</net>
<net name="VCC" class="0">
<segment>
<pinref part="V1" gate="G$1" pin="VCC"/>
<pinref part="V2" gate="G$1" pin="VCC"/>
<wire x1="50.8" y1="0" x2="60.96" y2="0" width="0.1524" layer="91"/>
</segment>
<segment>
<pinref part="V3" gate="G$1" pin="VCC"/>
<pinref part="W1" gate="G$1" pin="VDD"/>
<wire x1="50.8" y1="20.32" x2="60.96" y2="20.32" width="0.1524" layer="91"/>
</segment>
<segment>
<pinref part="V4" gate="G$1" pin="VCC"/>
<wire x1="50.8" y1="40.64" x2="60.96" y2="40.64" width="0.1524" layer="91"/>
</segment>
</net>
<net name="A" class="0">
<segment>
<wire x1="0" y1="60.96" x2="10.16" y2="60.96" width="0.1524" layer="91"/>
</segment>
<segment>
<wire x1="10.16" y1="60.96" x2="20.32" y2="60.96" width="0.1524" layer="91"/>
</segment>
</net>
<net name="B" class="0">
<segment>
<wire x1="0" y1="71.12" x2="10.16" y2="71.12" width="0.1524" layer="91"/>
</segment>
<segment>
<wire x1="10.16" y1="71.12" x2="20.32" y2="71.12" width="0.1524" layer="91"/>
</segment>
</net>
<net name="C" class="0">
<segment>
<wire x1="0" y1="81.28" x2="10.16" y2="81.28" width="0.1524" layer="91"/>
</segment>
</net>
<net name="D" class="0">
<segment>
<wire x1="10.16" y1="81.28" x2="10.16" y2="91.44" width="0.1524" layer="91"/>
</segment>
</net>
<net name="E" class="0">
<segment>
<wire x1="0" y1="101.6" x2="10.16" y2="101.6" width="0.1524" layer="91"/>
<wire x1="10.16" y1="101.6" x2="30.48" y2="101.6" width="0.1524" layer="91"/>
<wire x1="20.32" y1="101.6" x2="20.32" y2="96.52" width="0.1524" layer="91"/>
<wire x1="30.48" y1="101.6" x2="40.64" y2="101.6" width="0.1524" layer="91"/>
<wire x1="40.64" y1="101.6" x2="40.64" y2="111.76" width="0.1524" layer="91"/>
<label x="2.54" y="101.6" size="1.778" layer="95"/>
</segment>
</net>
</nets>
</sheet>
</sheets>
</schematic>
</drawing>
</talvo>
)";

struct SheetEditTest : ::testing::Test
{
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(QString::fromUtf8(SchematicText), "x.sch");
  oSchematic* schematic = nullptr;
  oSheet* sheet = nullptr;
  TalvoTest::tMessageRecorder messages;

  void SetUp() override
  {
    ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
    EXPECT_EQ(loaded.report.toStdString(), "");
    schematic = loaded.drawing->GetContent()->AsSchematic();
    ASSERT_TRUE(schematic);
    sheet = schematic->Sheets().ToVector().first()->AsSheet();
  }
  oInstance* Gate(const char* part, const char* gate) const { return sheet->FindInstanceByNames(part, gate); }
  QStringList PartNames() const
  {
    QStringList names;
    for (oAny* part : schematic->Parts().ToVector())
      names << part->GetName();
    return names;
  }
  QStringList NetNames() const
  {
    QStringList names;
    for (oAny* net : sheet->Nets().ToVector())
      names << net->GetName();
    return names;
  }
  // The names of the pins referenced in the net's segments, "part.pin" per
  // reference, one text per segment.
  QStringList References(const QString& net) const
  {
    QStringList result;
    const oNet* found = sheet->FindNet(net);
    if (!found)
      return result;
    for (oAny* segment : found->Children().ToVector())
    {
      QStringList here;
      for (oAny* item : segment->AsSegment()->Children().ToVector())
        if (const oPinRef* reference = item->AsPinRef())
          here << reference->GetInstance()->GetPart()->GetName() + "." + reference->GetPin()->GetName();
      result << here.join(' ');
    }
    return result;
  }
};
}  // namespace

// ---- deleting ----

TEST_F(SheetEditTest, DeletingGatesThatMayGo)
{
  struct tCase
  {
    const char* part;
    const char* gate;
    bool wholePart;
    QStringList partsLeft;  // the parts that are gone
    const char* instancesGone;
  };
  const tCase cases[] = {
      // The only gate of a part: the part and its pin reference go.
      {"R1", "G$1", false, {"R1"}, "R1G$1"},
      // A gate that is not "must" goes alone; its part keeps its other gate.
      {"K1", "B", false, {}, "K1B"},
      // With the whole-part flag the part goes with both its "must" gates.
      {"U1", "A", true, {"U1"}, "U1A U1B"},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(std::string(c.part) + c.gate);
    TalvoTest::tUndoRecording undo(*loaded.drawing);
    const QStringList partsBefore = PartNames();
    EXPECT_TRUE(undo.UndoesAndRedoes([&] { EXPECT_EQ(sheet->DeleteChild(Gate(c.part, c.gate), false, c.wholePart), 1); }));
    QStringList gone;
    for (const QString& name : partsBefore)
      if (!PartNames().contains(name))
        gone << name;
    EXPECT_EQ(gone, c.partsLeft);
    for (const QString& instance : QString(c.instancesGone).split(' '))
      EXPECT_EQ(sheet->FindInstanceByFullName(instance), nullptr) << instance.toStdString();
    EXPECT_TRUE(messages.texts.isEmpty());
    undo.handler.Undo();
  }
  // The pin reference of R1 left N$1 with it; the wire stays.
  TalvoTest::tUndoRecording undo(*loaded.drawing);
  undo.Step([&] { sheet->DeleteObject(Gate("R1", "G$1")); });
  EXPECT_EQ(References("N$1"), QStringList{""});
}

TEST_F(SheetEditTest, GatesThatMustStayAreRefused)
{
  const QString several = "This part has several \"Must\" gates.\nUse Shift+Left to delete them all!";
  const QString other = "This part has also gates with another addlevel,\nwhich have to be deleted first!";
  struct tCase
  {
    const char* part;
    const char* gate;
    bool inGroup;
    int answer;
    int result;
    QString text;
    int flags;
  };
  const tCase cases[] = {
      {"U1", "A", false, MSG_OK, -1, several, MSG_ERROR | MSG_OK},
      {"K1", "A", false, MSG_OK, -1, other, MSG_ERROR | MSG_OK},
      {"U1", "B", true, MSG_OK, -1,
       several + "\n\nClick OK to skip deleting 'U1B',\nCancel to cancel deleting the group.",
       MSG_ERROR | MSG_OK | MSG_CANCEL},
      {"K1", "A", true, MSG_CANCEL, -2,
       other + "\n\nClick OK to skip deleting 'K1A',\nCancel to cancel deleting the group.",
       MSG_ERROR | MSG_OK | MSG_CANCEL},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(std::string(c.part) + c.gate);
    TalvoTest::tUndoRecording undo(*loaded.drawing);
    const QString before = undo.Text();
    messages.texts.clear();
    messages.flags.clear();
    messages.answers = {c.answer};
    int result = 0;
    undo.Step([&] { result = sheet->DeleteChild(Gate(c.part, c.gate), c.inGroup, false); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(messages.texts, QStringList{c.text});
    EXPECT_EQ(messages.flags.value(0), c.flags);
    EXPECT_EQ(undo.Text(), before);
  }
}

TEST_F(SheetEditTest, ASupplyNameFollowsTheSupplyPinsLeft)
{
  struct tCase
  {
    const char* part;
    QStringList nets;     // the sheet's nets afterwards
    QStringList vcc;      // the references of the net VCC, per segment
  };
  const tCase cases[] = {
      // Another VCC pin stays: the net keeps its name.
      {"V1", {"N$1", "S1", "S2", "VCC", "A", "B", "C", "D", "E"}, {"V2.VCC", "V3.VCC W1.VDD", "V4.VCC"}},
      // The last supply pin left is VDD: the segment moves to a new net VDD.
      {"V3", {"N$1", "S1", "S2", "VCC", "A", "B", "C", "D", "E", "VDD"}, {"V1.VCC V2.VCC", "V4.VCC"}},
      // No supply pin left: the segment gets a new net of a generated name.
      {"V4", {"N$1", "S1", "S2", "VCC", "A", "B", "C", "D", "E", "N$2"}, {"V1.VCC V2.VCC", "V3.VCC W1.VDD"}},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.part);
    TalvoTest::tUndoRecording undo(*loaded.drawing);
    EXPECT_TRUE(undo.UndoesAndRedoes([&] { EXPECT_TRUE(sheet->DeleteObject(Gate(c.part, "G$1"))); }));
    EXPECT_EQ(NetNames(), c.nets);
    EXPECT_EQ(References("VCC"), c.vcc);
    EXPECT_FALSE(PartNames().contains(c.part));
    undo.handler.Undo();
  }
}

// ---- joining ----

TEST_F(SheetEditTest, TouchingSegmentsJoin)
{
  struct tCase
  {
    const char* net;
    int answer;
    int result;
    QStringList questions;
    QStringList nets;
  };
  const QStringList all{"N$1", "S1", "S2", "VCC", "A", "B", "C", "D", "E"};
  const tCase cases[] = {
      // Two segments of one net that meet end to end: merged without a question.
      {"A", 0, 1, {}, all},
      // Meeting on a bus wire they stay apart.
      {"B", 0, 0, {}, all},
      // A wire of C ending on a wire of D: the question, C first.
      {"C", MSG_YES, 1, {"Merge net 'C' into 'D'?"}, {"N$1", "S1", "S2", "VCC", "A", "B", "D", "E"}},
      {"C", MSG_NO, -1, {"Merge net 'C' into 'D'?"}, all},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.net);
    TalvoTest::tUndoRecording undo(*loaded.drawing);
    const QString before = undo.Text();
    messages.texts.clear();
    messages.answers = {c.answer};
    int result = 0;
    undo.Step([&] { result = sheet->MergeTouchingSegments(sheet->FindNet(c.net)); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(messages.texts, c.questions);
    EXPECT_EQ(NetNames(), c.nets);
    if (result == 1)
    {
      const oNet* joined = sheet->FindNet(c.net == QString("C") ? "D" : c.net);
      ASSERT_TRUE(joined);
      EXPECT_EQ(joined->Children().Count(), 1);
      undo.handler.Undo();
    }
    EXPECT_EQ(undo.Text(), before);
  }
}

// ---- swapping ----

TEST_F(SheetEditTest, SwappingPinConnections)
{
  struct tCase
  {
    const char* part;
    const char* net;
    QVector<tPoint> wireEnds;  // the ends of the net's wires afterwards
  };
  const tCase cases[] = {
      // The wire that ends at pin 1 now ends at pin 2.
      {"U1", "S1", {{G(-4), G(8)}, {G(2), G(8)}}},
      // Nothing lies at pin 1: a net wire from pin 1 to pin 2 is added.
      {"K1", "S2", {{G(-4), G(16)}, {G(-4), G(18)}, {G(-2), G(16)}, {G(2), G(16)}}},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.part);
    TalvoTest::tUndoRecording undo(*loaded.drawing);
    oInstance* instance = Gate(c.part, "A");
    ASSERT_TRUE(instance);
    oSymbol* symbol = instance->GetSymbol();
    EXPECT_TRUE(undo.UndoesAndRedoes(
        [&] { sheet->SwapPinConnections(instance, symbol->FindPin("1"), symbol->FindPin("2")); }));
    EXPECT_EQ(References(c.net), QStringList{QString(c.part) + ".2"});
    QVector<tPoint> ends;
    for (oAny* item : sheet->FindNet(c.net)->Children().ToVector().first()->AsSegment()->Children().ToVector())
      if (const oWire* wire = item->AsWire())
        ends << wire->GetEndPoint(0) << wire->GetEndPoint(1);
    EXPECT_EQ(ends, c.wireEnds);
    undo.handler.Undo();
  }
}

// ---- splitting ----

TEST_F(SheetEditTest, AWireWhoseRemovalLeavesThreePiecesSplitsTheSegment)
{
  TalvoTest::tUndoRecording undo(*loaded.drawing);
  oNet* e = sheet->FindNet("E");
  ASSERT_TRUE(e);
  oSegment* segment = e->Children().First()->AsSegment();
  oWire* middle = nullptr;
  for (oAny* item : segment->Children().ToVector())
    if (oWire* wire = item->AsWire())
      if (wire->GetEndPoint(0) == tPoint{G(4), G(40)})
        middle = wire;
  ASSERT_TRUE(middle);
  const QStringList netsBefore = NetNames();
  EXPECT_TRUE(undo.UndoesAndRedoes([&] { EXPECT_TRUE(segment->DeleteObject(middle)); }));

  // The largest piece (two wires) stays in the segment; the other two become
  // new segments, and the first of them (no fixed name) takes a new net.
  EXPECT_EQ(NetNames().size(), netsBefore.size() + 1);
  const QString added = NetNames().last();
  EXPECT_TRUE(added.startsWith("N$")) << added.toStdString();
  ASSERT_EQ(e->Children().Count(), 2);
  EXPECT_EQ(e->Children().ToVector().last(), segment);
  auto wireStarts = [](oAny* piece) {
    QVector<tPoint> starts;
    for (oAny* item : piece->AsSegment()->Children().ToVector())
      if (const oWire* wire = item->AsWire())
        starts << wire->GetEndPoint(0);
    return starts;
  };
  EXPECT_EQ(wireStarts(segment), (QVector<tPoint>{{G(12), G(40)}, {G(16), G(40)}}));
  EXPECT_EQ(wireStarts(e->Children().First()), (QVector<tPoint>{{G(8), G(40)}}));
  oNet* split = sheet->FindNet(added);
  ASSERT_TRUE(split);
  ASSERT_EQ(split->Children().Count(), 1);
  oAny* piece = split->Children().First();
  EXPECT_EQ(wireStarts(piece), (QVector<tPoint>{{0, G(40)}}));
  // The label near the left piece went with it.
  bool labelMoved = false;
  for (oAny* item : piece->AsSegment()->Children().ToVector())
    labelMoved = labelMoved || item->AsLabel();
  EXPECT_TRUE(labelMoved);
}

// ---- gate swap ----

TEST_F(SheetEditTest, SwappingGates)
{
  struct tCase
  {
    const char* partA;
    const char* gateA;
    const char* partB;   // the placed gate B, or null
    const char* gateB;
    const char* part;    // without B: the part and gate that are not placed
    const char* gate;
    QStringList partsGone;
    const char* n1;      // the reference of net N$1 afterwards
  };
  const tCase cases[] = {
      // Two gates of one part change places.
      {"U1", "A", "U1", "B", nullptr, nullptr, {}, "R1.2"},
      // Gates of two parts: the parts change too.
      {"R1", "G$1", "K1", "B", nullptr, nullptr, {}, "K1.2"},
      // A gate that is not placed: the part that loses its last gate goes.
      {"R1", "G$1", nullptr, nullptr, "U1", "C", {"R1"}, "U1.2"},
      // A part that keeps another placed gate stays.
      {"K1", "B", nullptr, nullptr, "U1", "C", {}, "R1.2"},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(std::string(c.partA) + c.gateA);
    TalvoTest::tUndoRecording undo(*loaded.drawing);
    oInstance* a = Gate(c.partA, c.gateA);
    oInstance* b = c.partB ? Gate(c.partB, c.gateB) : nullptr;
    ASSERT_TRUE(a);
    oPart* part = c.part ? schematic->FindPart(c.part) : nullptr;
    oGate* gate = part ? part->GetDeviceSet()->FindGate(c.gate) : nullptr;
    const QStringList partsBefore = PartNames();
    const QString nameB = b ? b->GetName() : QString();
    const QString nameA = a->GetName();
    EXPECT_TRUE(undo.UndoesAndRedoes([&] { sheet->SwapGates(a, b, part, gate); }));
    if (b)
    {
      EXPECT_EQ(a->GetName(), nameB);
      EXPECT_EQ(b->GetName(), nameA);
    }
    else
      EXPECT_EQ(a->GetName(), QString(c.part) + c.gate);
    QStringList gone;
    for (const QString& name : partsBefore)
      if (!PartNames().contains(name))
        gone << name;
    EXPECT_EQ(gone, c.partsGone);
    EXPECT_EQ(References("N$1"), QStringList{c.n1});
    undo.handler.Undo();
  }
}

// ---- deleting a group ----

TEST_F(SheetEditTest, AGroupDeletionSkipsOrStopsAtAGateThatMustStay)
{
  const QString text = "This part has several \"Must\" gates.\nUse Shift+Left to delete them all!"
                       "\n\nClick OK to skip deleting 'U1A',\nCancel to cancel deleting the group.";
  struct tCase
  {
    int answer;
    QStringList left;  // the marked gates that are still placed
  };
  const tCase cases[] = {
      {MSG_OK, {"U1A"}},            // skipped; the deletion goes on with K1B
      {MSG_CANCEL, {"U1A", "K1B"}},  // the rest of the group stays
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.answer);
    TalvoTest::tUndoRecording undo(*loaded.drawing);
    const QString before = undo.Text();
    messages.texts.clear();
    messages.answers = {c.answer};
    {
      oGroup group(sheet, true);
      for (oInstance* instance : {Gate("R1", "G$1"), Gate("U1", "A"), Gate("K1", "B")})
        instance->SetFlags(0x1);
      undo.Step([&] { group.DeleteMembers(); });
    }
    EXPECT_EQ(messages.texts, QStringList{text});
    EXPECT_EQ(Gate("R1", "G$1"), nullptr);
    QStringList left;
    for (const char* name : {"U1A", "K1B"})
      if (sheet->FindInstanceByFullName(name))
        left << name;
    EXPECT_EQ(left, c.left);
    undo.handler.Undo();
    EXPECT_EQ(undo.Text(), before);
  }
}

// ---- paste ----

TEST_F(SheetEditTest, PastingASheetKeepsOnlyTheNamesThatSomethingFixes)
{
  TalvoTest::tLoadedDrawing source = TalvoTest::DrawingFromText(QString::fromUtf8(SchematicText), "source.sch");
  ASSERT_TRUE(source.drawing);
  oSchematic* sourceSchematic = source.drawing->GetContent()->AsSchematic();
  oSheet* from = sourceSchematic->Sheets().ToVector().first()->AsSheet();
  tSheetCopyMaps maps;
  for (oAny* part : sourceSchematic->Parts().ToVector())
    maps.parts.insert(part->AsPart(), schematic->FindPart(part->GetName()));
  const tTransform shift(tRotation(), 0, G(100));

  struct tCase
  {
    bool keepNames;
    int netsAdded;
    int n1Segments;  // the segments of the target's N$1 afterwards
  };
  const tCase cases[] = {
      // N$1 has no label, supply pin or bus: a fresh net; A, B, C, D likewise
      // are chosen names that stay free only when the sheet lacks them.
      {false, -1, 1},
      // Keeping the names, every pasted net joins its namesake.
      {true, 0, 2},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.keepNames);
    TalvoTest::tUndoRecording undo(*loaded.drawing);
    const int netsBefore = sheet->Nets().Count();
    const int instancesBefore = sheet->Instances().Count();
    tCopyFilter filter;
    filter.keepNames = c.keepNames;
    EXPECT_TRUE(undo.UndoesAndRedoes([&] { sheet->CopyChildrenMapped(filter, maps, from, shift); }));
    EXPECT_EQ(sheet->Instances().Count(), 2 * instancesBefore);
    if (c.netsAdded >= 0)
      EXPECT_EQ(sheet->Nets().Count(), netsBefore + c.netsAdded);
    else
      EXPECT_GT(sheet->Nets().Count(), netsBefore);
    EXPECT_EQ(sheet->FindNet("N$1")->Children().Count(), c.n1Segments);
    // Nets with a supply pin or a label join their namesakes in every case.
    EXPECT_EQ(sheet->FindNet("VCC")->Children().Count(), 6);
    EXPECT_EQ(sheet->FindNet("E")->Children().Count(), 2);
    // The bus joins the bus of the same name.
    EXPECT_EQ(sheet->Buses().Count(), 1);
    EXPECT_EQ(sheet->Buses().First()->Children().Count(), 2);
    // The pasted references point at the pasted gates, pin by pin.
    const oSegment* pasted = sheet->FindNet("VCC")->Children().ToVector().last()->AsSegment();
    const oPinRef* reference = pasted->Children().First()->AsPinRef();
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->GetInstance()->Y(), G(116));
    EXPECT_EQ(reference->GetInstance()->GetPart()->GetName(), "V4");
    EXPECT_EQ(reference->GetPin()->GetParent(), reference->GetInstance()->GetSymbol());
    undo.handler.Undo();
  }
  // A paste without maps keeps the parts of the target's own schematic only:
  // the gates of another schematic's parts are left out with their references.
  TalvoTest::tUndoRecording undo(*loaded.drawing);
  tCopyFilter filter;
  const int instancesBefore = sheet->Instances().Count();
  undo.Step([&] { sheet->CopyChildrenFiltered(filter, from, shift); });
  EXPECT_EQ(sheet->Instances().Count(), instancesBefore);
  EXPECT_EQ(References("VCC").mid(3), (QStringList{"", "", ""}));
}

TEST_F(SheetEditTest, AWireEndInsideAnInsertedGateMovesToThePoint)
{
  oWire* wire = sheet->FindNet("N$1")->Children().First()->AsSegment()->Children().ToVector().last()->AsWire();
  ASSERT_TRUE(wire);
  struct tCase
  {
    const char* part;
    const char* gate;
    QVector<tPoint> ends;
  };
  const tCase cases[] = {
      {"R1", "G$1", {{G(3), 0}, {G(4), 0}}},   // the first end lies in R1
      {"U1", "B", {{G(2), 0}, {G(3), 0}}},     // not in U1B: the second end moves
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.part);
    TalvoTest::tUndoRecording undo(*loaded.drawing);
    EXPECT_TRUE(undo.UndoesAndRedoes([&] { sheet->MoveWireEndNearInstance(Gate(c.part, c.gate), wire, {G(3), 0}); }));
    EXPECT_EQ((QVector<tPoint>{wire->GetEndPoint(0), wire->GetEndPoint(1)}), c.ends);
    undo.handler.Undo();
  }
}
