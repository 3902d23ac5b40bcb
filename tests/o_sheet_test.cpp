// Sheets: numbering and sheet references, text variables, the container
// operations (copy, exchange, equality, emptiness, child lists) and the
// lookups by name, position and part.

#include "o_sheet.h"

#include "o_net.h"
#include "o_pin.h"
#include "o_symbol.h"
#include "o_text.h"
#include "settings.h"
#include "schematic_testobjects.h"
#include "undofixture.h"

#include <gtest/gtest.h>

extern "C" {
int talvo_test_app_kind = 1;
}

using namespace SchematicTest;

namespace
{
// A schematic drawing whose window has an undo handler.
struct tUndoFixture : tSchematicFixture
{
  TalvoTest::tUndoRecording undo{drawing};
};
// A leaf that may join persistent groups.
class tJoinable : public Standin::tLeaf
{
public:
  bool CanJoinGroup() const override { return true; }
};
}  // namespace

// ---- sheet references ----

TEST(SheetRef, ParsesTheTextForms)
{
  struct tCase
  {
    const char* text;
    bool valid;
    int number;
    const char* module;
  };
  const tCase cases[] = {
      {".S3", true, 3, ""},       {".s3", true, 3, ""},     {"AMP.M2", true, 2, "AMP"}, {"amp.m12", true, 12, "AMP"},
      {"AMP.S2", false, 0, ""},   {".M2", false, 0, ""},    {".S0", false, 0, ""},      {"X.S1", false, 0, ""},
      {".M1", false, 0, ""},      {"S3", false, 0, ""},     {".S", false, 0, ""},       {"", false, 0, ""},
  };
  for (const tCase& c : cases)
  {
    tSheetRef ref(7, QStringLiteral("OLD"));
    EXPECT_EQ(tSheetRef::Parse(QLatin1String(c.text), ref), c.valid) << c.text;
    EXPECT_EQ(ref.number, c.number) << c.text;
    EXPECT_EQ(ref.module, QLatin1String(c.module)) << c.text;
    if (!c.valid)
    {
      EXPECT_TRUE(ref.module.isNull()) << c.text;
    }
  }
  EXPECT_EQ(tSheetRef(3, QString()).ToText(), ".S3");
  EXPECT_EQ(tSheetRef(2, "AMP").ToText(), "AMP.M2");
}

TEST(SheetRef, FormatsWithAndWithoutAFormat)
{
  struct tCase
  {
    int number;
    const char* module;
    const char* format;  // null: no format
    bool force;
    const char* text;
  };
  const tCase cases[] = {
      {1, "", nullptr, false, ".s1"},
      {3, "", nullptr, true, ".s3"},
      {2, "AMP", nullptr, false, "AMP.m2"},
      {2, "AMP", "%2:%1", false, "AMP:2"},
      {4, "", "%2:%1", false, "4"},
      {4, "", "%2:%1", true, ":4"},
      {12, "", "%1", false, "12"},
      {5, "AMP", "%1 of %2", false, "5 of AMP"},
  };
  for (const tCase& c : cases)
  {
    const tSheetRef ref(c.number, QString::fromUtf8(c.module));
    const QString format = c.format ? QString::fromUtf8(c.format) : QString();
    EXPECT_EQ(ref.Format(format, c.force).toStdString(), c.text) << c.number << " " << c.module;
  }
}

// ---- numbering and variables ----

TEST(Sheet, NumbersAndNamesFollowThePositionInTheParent)
{
  tSchematicFixture f;
  QVector<oSheet*> sheets;
  for (int i = 0; i < 5; ++i)
    sheets.append(f.AddSheet(f.schematic));
  EXPECT_EQ(sheets[1]->GetNumber(), 2);
  EXPECT_EQ(sheets[1]->GetName(), "2/5");
  EXPECT_EQ(sheets[1]->GetAttributeValue("SHEET", QString(), 0), "2/5");
  EXPECT_EQ(sheets[4]->GetAttributeValue("SHEETNR", QString(), 0), "5");
  EXPECT_EQ(sheets[0]->GetAttributeValue("SHEETS", QString(), 0), "5");

  oSheet loose;
  EXPECT_EQ(loose.GetNumber(), 0);
  EXPECT_EQ(loose.GetName(), "");
  // A sheet whose parent does not list it has number 0.
  oSheet stray(f.schematic);
  EXPECT_EQ(stray.GetNumber(), 0);
}

TEST(Sheet, VariablesOverTheWholeDesign)
{
  tSchematicFixture f;
  for (int i = 0; i < 3; ++i)
    f.AddSheet(f.schematic);
  tModule* amp = f.AddModule("AMP", 2);
  f.AddModule("PSU", 1);
  oSheet* moduleSheet = amp->SheetVector().first();
  oSheet* mainSheet = f.schematic->SheetVector().first();

  EXPECT_EQ(moduleSheet->GetAttributeValue("SHEET_TOTAL", QString(), 0), "4/6");
  EXPECT_EQ(moduleSheet->GetAttributeValue("SHEETNR_TOTAL", QString(), 0), "4");
  EXPECT_EQ(amp->SheetVector().last()->GetTotalNumber(), 5);
  EXPECT_EQ(mainSheet->GetAttributeValue("SHEETS_TOTAL", QString(), 0), "6");
  EXPECT_EQ(moduleSheet->GetAttributeValue("MODULE", QString(), 0), "AMP");
  EXPECT_EQ(moduleSheet->GetSheetRef(), tSheetRef(1, "AMP"));

  const QString module = mainSheet->GetAttributeValue("MODULE", QString(), 0);
  EXPECT_TRUE(module.isEmpty());
  EXPECT_FALSE(module.isNull());
  EXPECT_EQ(mainSheet->GetAttributeValue("CONTACT_XREF", QString(), 0), " ");

  mainSheet->SetDescription("<h1>Power &amp; ground</h1>\nsecond line");
  EXPECT_EQ(mainSheet->GetAttributeValue("SHEET_HEADLINE", QString(), 0), "Power & ground");

  // Other names are asked of the parent: the schematic's global attributes.
  f.schematic->GlobalAttributes().insert("AUTHOR", "Ann");
  EXPECT_EQ(mainSheet->GetAttributeValue("AUTHOR", QString(), 0), "Ann");
  EXPECT_EQ(moduleSheet->GetAttributeValue("sheet", QString(), 0), moduleSheet->GetAttributeValue("x", {}, 0));
}

TEST(Sheet, ModuleSheetOutsideTheModuleListIsPlacedByItsReference)
{
  tSchematicFixture f;
  f.AddSheet(f.schematic);
  f.AddModule("AMP", 2);
  // An edited copy of the module that the schematic does not list.
  tModule copy(f.schematic, "AMP");
  f.AddSheet(&copy);
  oSheet* second = f.AddSheet(&copy);
  EXPECT_EQ(second->GetTotalNumber(), 3);
  copy.SetName(QStringLiteral("NONE"));
  EXPECT_EQ(second->GetTotalNumber(), 0);
}

// ---- container operations ----

TEST(Sheet, EmptySheetReportsTheDefaultRectangle)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  const tRect rect = sheet->GetBoundingRect();
  EXPECT_EQ(rect.x1, -4064000);
  EXPECT_EQ(rect.y1, -4064000);
  EXPECT_EQ(rect.x2, 52832000);
  EXPECT_EQ(rect.y2, 32512000);
  EXPECT_TRUE(sheet->Empty());
  f.AddNet(sheet, "N$1");
  EXPECT_FALSE(sheet->Empty());
}

TEST(Sheet, CopySharesTheListsAndExchangeSwapsThem)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  sheet->SetDescription("one");
  f.AddNet(sheet, "A");
  std::unique_ptr<oSheet> copy(static_cast<oSheet*>(sheet->Duplicate()));
  EXPECT_TRUE(copy->Nets().SharesBlockWith(sheet->Nets()));
  EXPECT_TRUE(copy->Buses().SharesBlockWith(sheet->Buses()));
  EXPECT_TRUE(copy->Instances().SharesBlockWith(sheet->Instances()));
  EXPECT_EQ(copy->GetDescription(), "one");
  EXPECT_TRUE(copy->IsEqual(*sheet));

  oSheet other(f.schematic);
  other.SetDescription("two");
  f.AddNet(&other, "B");
  other.Exchange(*copy);
  EXPECT_EQ(other.GetDescription(), "one");
  EXPECT_EQ(copy->GetDescription(), "two");
  EXPECT_EQ(other.FindNet("A") != nullptr, true);
  EXPECT_EQ(copy->FindNet("B") != nullptr, true);
  EXPECT_EQ(copy->FindNet("A"), nullptr);

  // Exchange with another kind changes nothing.
  Standin::tLeaf leaf;
  other.Exchange(leaf);
  EXPECT_EQ(other.GetDescription(), "one");
}

TEST(Sheet, EqualityIgnoresSheetGroups)
{
  tSchematicFixture f;
  oSheet* a = f.AddSheet(f.schematic);
  oSheet* b = f.AddSheet(f.schematic);
  Standin::tLeaf* group = new Standin::tLeaf();
  b->SheetGroups().InsertAny(group);
  EXPECT_TRUE(a->IsEqual(*b));
  b->SetDescription("x");
  EXPECT_FALSE(a->IsEqual(*b));
  Standin::tLeaf leaf;
  EXPECT_FALSE(a->IsEqual(leaf));
}

TEST(Sheet, FindListChoosesByKind)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  oNet net;
  oWire wire;
  oBus bus;
  tModInst modInst("M1", nullptr, 0);
  EXPECT_EQ(sheet->FindList(&net), &sheet->Nets());
  EXPECT_EQ(sheet->FindList(&bus), &sheet->Buses());
  EXPECT_EQ(sheet->FindList(&modInst), &sheet->ModInsts());
  EXPECT_EQ(sheet->FindList(&wire), &sheet->Children());
  oInstance instance;
  EXPECT_EQ(sheet->FindList(&instance), &sheet->Instances());
}

TEST(Sheet, ChildListsListTheParentsEmptySelectableGroupsWithoutOwningThem)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  tGroup* empty = new tGroup(f.schematic, "G1", true);
  tGroup* hidden = new tGroup(f.schematic, "G2", false);
  tGroup* full = new tGroup(f.schematic, "G3", true);
  tJoinable member;
  ASSERT_TRUE(full->InsertMember(&member));
  f.schematic->Groups().InsertAny(empty);
  f.schematic->Groups().InsertAny(hidden);
  f.schematic->Groups().InsertAny(full);

  for (int round = 0; round < 2; ++round)
  {
    const QVector<cObjListBase*> lists = sheet->GetChildLists();
    ASSERT_EQ(lists.size(), 7);
    EXPECT_EQ(lists[0], &sheet->Children());
    EXPECT_EQ(lists[1], &sheet->SheetGroups());
    EXPECT_EQ(lists[2]->ToVector(), QVector<oAny*>{empty});
    EXPECT_EQ(lists[3], &sheet->Instances());
    EXPECT_EQ(lists[4], &sheet->ModInsts());
    EXPECT_EQ(lists[5], &sheet->Buses());
    EXPECT_EQ(lists[6], &sheet->Nets());
  }
  full->TakeMember(&member);
  // The sheet goes; the groups stay with the schematic.
  f.schematic->Sheets().Take(sheet);
  delete sheet;
  EXPECT_EQ(f.schematic->Groups().Count(), 3);
  EXPECT_EQ(empty->GetName(), "G1");
}

TEST(Sheet, MarkConnectedSetsAndClearsTheConnectMark)
{
  oSheet sheet;
  Standin::tLeaf leaf;
  sheet.MarkConnected(&leaf, true, 0);
  EXPECT_TRUE(leaf.HasFlags(OBJ_SHEET_CONNECTED));
  sheet.MarkConnected(&leaf, false, 0);
  EXPECT_FALSE(leaf.HasFlags(OBJ_SHEET_CONNECTED));
}

TEST(Sheet, ChangeDescriptionIsOneUndoableChange)
{
  tUndoFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  f.AddNet(sheet, "A");
  sheet->SetDescription("same");

  f.undo.Step([&] { EXPECT_FALSE(sheet->ChangeDescription("same")); }, QStringLiteral("Same"));
  EXPECT_FALSE(f.undo.handler.CanUndo()) << "an unchanged description records nothing";

  f.undo.Step([&] { EXPECT_TRUE(sheet->ChangeDescription("new")); }, QStringLiteral("New"));
  EXPECT_EQ(sheet->GetDescription(), "new");
  ASSERT_TRUE(f.undo.handler.CanUndo());
  f.undo.handler.Undo();
  EXPECT_EQ(sheet->GetDescription(), "same");
  EXPECT_NE(sheet->FindNet("A"), nullptr);
  f.undo.handler.Redo();
  EXPECT_EQ(sheet->GetDescription(), "new");
}

// ---- lookups ----

TEST(SheetLookup, NetsAndJunctionsAtPoints)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  tNet* a = f.AddNet(sheet, "A");
  tNet* b = f.AddNet(sheet, "B");
  oSegment* sa = f.AddSegment(a);
  f.AddWire(sa, 0, 0, 10 * MM, 0);
  oSegment* sb = f.AddSegment(b);
  f.AddWire(sb, 0, 5 * MM, 10 * MM, 15 * MM);
  oJunction* junction = f.AddJunction(sb, 20 * MM, 20 * MM);

  EXPECT_EQ(sheet->FindNet("A"), a->AsNet());
  EXPECT_EQ(sheet->FindNet("a"), nullptr);
  EXPECT_EQ(sheet->FindNetAt(5 * MM, 0), a->AsNet());
  EXPECT_EQ(sheet->FindNetAt(5 * MM, 10 * MM), b->AsNet());
  EXPECT_EQ(sheet->FindNetAt(20 * MM, 20 * MM), b->AsNet());
  EXPECT_EQ(sheet->FindNetAt(5 * MM, 1), nullptr);
  EXPECT_EQ(sheet->FindJunctionAt(20 * MM, 20 * MM), junction);
  EXPECT_EQ(sheet->FindJunctionAt(20 * MM, 20 * MM + 1), nullptr);
}

TEST(SheetLookup, NearestSegmentKeepsTheEarlierOnTies)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  tNet* net = f.AddNet(sheet, "A");
  oSegment* first = f.AddSegment(net);
  f.AddWire(first, 0, 0, 10 * MM, 0);
  oSegment* second = f.AddSegment(net);
  f.AddWire(second, 0, 2 * MM, 10 * MM, 2 * MM);
  oSegment* third = f.AddSegment(net);
  f.AddJunction(third, 30 * MM, 30 * MM);
  tNet* other = f.AddNet(sheet, "B");
  oSegment* otherSegment = f.AddSegment(other);
  f.AddWire(otherSegment, 0, 5 * MM, 10 * MM, 5 * MM);
  f.AddJunction(otherSegment, 5 * MM, 4 * MM);  // junctions of the second object do not count

  EXPECT_EQ(sheet->FindNearestSegment(net->AsNet(), nullptr, 5 * MM, 1 * MM), first);
  EXPECT_EQ(sheet->FindNearestSegment(net->AsNet(), nullptr, 5 * MM, 1 * MM + 1), second);
  EXPECT_EQ(sheet->FindNearestSegment(net->AsNet(), nullptr, 29 * MM, 30 * MM), third);
  EXPECT_EQ(sheet->FindNearestSegment(net->AsNet(), other, 5 * MM, 4 * MM), otherSegment);
  EXPECT_EQ(sheet->FindNearestSegment(nullptr, other, 5 * MM, 4 * MM), otherSegment);
  EXPECT_EQ(sheet->FindNearestSegment(nullptr, nullptr, 0, 0), nullptr);
}

TEST(SheetLookup, BusesByNameSynonymAndPosition)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  oBus* data = f.AddBus(sheet, "DATA:D[0..3],CLK");
  oBus* other = f.AddBus(sheet, "A,B");
  oSegment* segment = f.AddSegment(other);
  f.AddWire(segment, 0, 0, 0, 10 * MM, 92);

  EXPECT_EQ(sheet->FindBusByName("DATA:CLK,D[0..3]"), data);
  EXPECT_EQ(sheet->FindBusByName("DATA:CLK,D[0..3],CLK"), data);
  EXPECT_EQ(sheet->FindBusByName("B,A,A"), other);
  EXPECT_EQ(sheet->FindBusByName("B,A", other), nullptr);
  EXPECT_EQ(sheet->FindBusByName("A;B"), nullptr);
  EXPECT_EQ(sheet->FindBusBySynonym("data:X"), data);
  EXPECT_EQ(sheet->FindBusBySynonym("DATA:X", data), nullptr);
  EXPECT_EQ(sheet->FindBusBySynonym("X,Y"), nullptr);
  EXPECT_EQ(sheet->FindBusAt(0, 5 * MM), other);
  EXPECT_EQ(sheet->FindBusAt(1, 5 * MM), nullptr);
}

TEST(SheetLookup, InstancesByNamesPartsAndFullName)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  tDeviceSetFixture twoGates({GATE_ADD_NEXT, GATE_ADD_NEXT});
  tDeviceSetFixture oneGate({GATE_ADD_NEXT, GATE_ADD_REQUEST});
  oPart* r5 = f.AddPart(f.schematic, "R5", twoGates.device);
  oPart* r6 = f.AddPart(f.schematic, "R6", oneGate.device);
  oInstance* r5a = f.AddInstance(sheet, r5, twoGates.gates[0]);
  oInstance* r5b = f.AddInstance(sheet, r5, twoGates.gates[1]);
  oInstance* r6a = f.AddInstance(sheet, r6, oneGate.gates[0]);
  oInstance* r6b = f.AddInstance(sheet, r6, oneGate.gates[1]);

  EXPECT_EQ(sheet->FindInstanceByFullName("R5"), nullptr);
  EXPECT_EQ(sheet->FindInstanceByFullName("R5A"), r5a);
  EXPECT_EQ(sheet->FindInstanceByFullName("R5B"), r5b);
  EXPECT_EQ(sheet->FindInstanceByFullName("R6"), r6a);
  EXPECT_EQ(sheet->FindInstanceByFullName("R6B"), r6b);
  EXPECT_EQ(sheet->FindInstanceByFullName("R5C"), nullptr);
  EXPECT_EQ(sheet->FindInstanceByFullName("r5a"), nullptr);

  EXPECT_EQ(sheet->FindInstanceByNames("R5", "B"), r5b);
  EXPECT_EQ(sheet->FindInstanceByNames("R5", "b"), nullptr);
  EXPECT_EQ(sheet->FindInstanceOf(r6, oneGate.gates[1]), r6b);
  EXPECT_EQ(sheet->FindInstanceOf(r6, twoGates.gates[1]), nullptr);
  EXPECT_EQ(sheet->FindInstanceByPartName("R6"), r6a);
  EXPECT_EQ(sheet->FindInstanceByPart(r5), r5a);
  EXPECT_EQ(sheet->FindInstanceByPart(nullptr), nullptr);
}

TEST(SheetLookup, ModuleInstancesByName)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  tModule* module = f.AddModule("AMP");
  tModInst* a = f.Place(sheet, "A", module);
  EXPECT_EQ(sheet->FindModInst("A"), a->AsModInst());
  EXPECT_EQ(sheet->FindModInst("B"), nullptr);
}

TEST(SheetPlacement, PinPositionAndOrientationOfAPlacedGate)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  tDeviceSetFixture set({GATE_ADD_NEXT});
  oPart* part = f.AddPart(f.schematic, "U1", set.device);
  oPin pin;
  pin.SetPosition(2 * MM, 0);
  struct tCase
  {
    uint16_t instance;
    int32_t x, y;
    int angle;
  };
  const tCase cases[] = {
      {0x0000, 12 * MM, 20 * MM, 0},            // no turn
      {0x0400, 10 * MM, 22 * MM, 1024},         // a quarter turn
      {0x1000, 8 * MM, 20 * MM, 2048},          // mirrored at 0: half a turn more
      {0x1400, 0, 0, 1024},                     // mirrored at a quarter turn: no extra turn
  };
  for (const tCase& c : cases)
  {
    oInstance* instance = new oInstance(sheet);
    instance->SetPlacement(10 * MM, 20 * MM, tRotation(c.instance), part, set.gates[0]);
    sheet->Instances().Insert(instance);
    tRotation rotation;
    int32_t x = 0, y = 0;
    GetPinSheetPlacement(&pin, instance, rotation, x, y);
    if (c.x || c.y)
    {
      EXPECT_EQ(x, c.x) << c.instance;
      EXPECT_EQ(y, c.y) << c.instance;
    }
    EXPECT_EQ(rotation.Angle(), c.angle) << c.instance;
  }
}

TEST(SheetLookup, ContactCrossReferenceOfAPlacedSymbolServesASheetWithoutOne)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  oSymbol symbol;
  tDeviceSetFixture set({GATE_ADD_NEXT});
  oText* text = new oText(&symbol);
  text->SetText(">contact_xref");  // the name is compared ignoring case
  text->SetPosition(3 * MM, 4 * MM);
  symbol.Children().InsertAny(text);
  set.gates[0]->SetSymbol(&symbol);
  oPart* part = f.AddPart(f.schematic, "U1", set.device);
  oInstance* instance = new oInstance(sheet);
  instance->SetPlacement(10 * MM, 20 * MM, tRotation(0x0400), part, set.gates[0]);
  sheet->Instances().Insert(instance);

  int32_t x = 0;
  EXPECT_TRUE(sheet->GetContactXrefX(x));
  EXPECT_EQ(x, 6 * MM);  // (3, 4) turned a quarter: (-4, 3), placed at x 10
  set.gates[0]->SetSymbol(nullptr);
}

TEST(SheetLookup, ContactCrossReferenceColumnIsFoundAndCached)
{
  tSchematicFixture f;
  oSheet* withColumn = f.AddSheet(f.schematic);
  oSheet* without = f.AddSheet(f.schematic);
  oText* text = new oText(withColumn);
  text->SetText(">CONTACT_XREF");
  text->SetPosition(100 * MM, 5 * MM);
  withColumn->Children().InsertAny(text);

  int32_t x = 0;
  EXPECT_TRUE(withColumn->GetContactXrefX(x));
  EXPECT_EQ(x, 100 * MM);
  // The answer is kept per sheet number until the cache is cleared.
  text->SetPosition(50 * MM, 5 * MM);
  x = 0;
  EXPECT_TRUE(withColumn->GetContactXrefX(x));
  EXPECT_EQ(x, 100 * MM);

  x = 7;
  EXPECT_FALSE(without->GetContactXrefX(x));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(f.drawing.EditParameters().GetCachedInteger(2), oSheet::XREF_NO_COLUMN);
}
