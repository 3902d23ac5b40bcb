// The schematic container: emptiness, name tables and the names they hand
// out, change notifications across sheets, the hierarchy lookups over the
// schematic and its modules, copying and exchange.

#include "o_schematic.h"

#include "o_library.h"
#include "o_net.h"
#include "o_text.h"
#include "optionvalues.h"
#include "settings.h"
#include "schematic_testobjects.h"
#include "support/drawingtext.h"
#include "support/undofixture.h"

#include <gtest/gtest.h>

extern "C" {
int talvo_test_app_kind = 1;
}

using namespace SchematicTest;

// ---- emptiness and equality ----

TEST(Schematic, EmptyLooksAtPartsSheetsAttributesAndLibraries)
{
  tSchematicFixture f;
  EXPECT_TRUE(f.schematic->Empty());
  oSheet* first = f.AddSheet(f.schematic);
  EXPECT_TRUE(f.schematic->Empty());
  EXPECT_FALSE(f.schematic->Empty(1));  // with the flag: no sheet at all
  f.AddSheet(f.schematic);
  EXPECT_FALSE(f.schematic->Empty());
  delete f.schematic->Sheets().Take(f.schematic->Sheets().Items().last());

  f.AddNet(first, "N$1");
  EXPECT_FALSE(f.schematic->Empty());
  delete first->Nets().TakeAny(first->Nets().FirstAny());
  EXPECT_TRUE(f.schematic->Empty());

  f.schematic->GlobalAttributes().insert("A", "1");
  EXPECT_FALSE(f.schematic->Empty());
  f.schematic->GlobalAttributes().clear();
  f.schematic->Libraries().Insert(new oLibrary(f.schematic));
  EXPECT_FALSE(f.schematic->Empty());

  // Groups are not considered.
  tSchematicFixture g;
  g.schematic->Groups().InsertAny(new tGroup(g.schematic, "G", true));
  EXPECT_TRUE(g.schematic->Empty());
  g.AddPart(g.schematic, "R1");
  EXPECT_FALSE(g.schematic->Empty());
}

TEST(Schematic, TwoSchematicsAreNeverEqualButModulesCompareTheirLists)
{
  tSchematicFixture f;
  EXPECT_FALSE(f.schematic->IsEqual(*f.schematic));
  tModule a(nullptr, "A"), b(nullptr, "A"), c(nullptr, "C");
  EXPECT_TRUE(a.IsEqual(b));
  EXPECT_FALSE(a.IsEqual(c));  // modules compare their names as well
  a.SetDescription("x");
  EXPECT_FALSE(a.IsEqual(b));
}

// ---- names ----

TEST(SchematicNames, AdjustTextHandsOutUniqueNames)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  oPart* r1 = f.AddPart(f.schematic, "R1");
  f.schematic->RegisterName(r1);

  oPart fresh(f.schematic);
  EXPECT_EQ(f.schematic->AdjustText(&fresh, "R2"), "R2");
  EXPECT_EQ(f.schematic->AdjustText(&fresh, "R1"), "R3");
  EXPECT_EQ(f.schematic->AdjustObjectText(&fresh, "R1", "IC"), "IC1");

  // A bus always gets the next default name, even when copied with a
  // bus name of its own.
  oBus* bus = f.AddBus(sheet, "DATA:D[0..7]");
  std::unique_ptr<oAny> copy(bus->Duplicate());
  const QString first = f.schematic->AdjustText(copy.get(), "DATA:D[0..7]");
  EXPECT_TRUE(first.startsWith("B$")) << first.toStdString();
  const QString second = f.schematic->AdjustText(copy.get(), "DATA:D[0..7]");
  EXPECT_TRUE(second.startsWith("B$"));
  EXPECT_NE(first, second);

  // The sheet hands the question to its parent.
  EXPECT_EQ(sheet->AdjustText(&fresh, "R1"), "R4");
}

TEST(SchematicNames, CanChangeObjectConsultsTheTables)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  oPart* r1 = f.AddPart(f.schematic, "R1");
  tNet* net = f.AddNet(sheet, "GND");
  f.AddBus(sheet, "A,B");
  oBus* other = f.AddBus(sheet, "C");
  f.schematic->RebuildNameTable(r1);
  f.schematic->RebuildNameTable(net);

  EXPECT_FALSE(f.schematic->CanChangeObject(r1, "R1"));
  EXPECT_TRUE(f.schematic->CanChangeObject(r1, "R2"));
  EXPECT_FALSE(sheet->CanChangeObject(net, "GND"));
  EXPECT_TRUE(f.schematic->CanChangeObject(net, "VCC"));
  EXPECT_FALSE(f.schematic->CanChangeObject(other, "B,A"));
  EXPECT_TRUE(f.schematic->CanChangeObject(other, "B,A,C"));
  Standin::tLeaf leaf;
  EXPECT_TRUE(f.schematic->CanChangeObject(&leaf, "R1"));
}

TEST(SchematicNames, TemporaryNamesInsertAmpersands)
{
  tSchematicFixture f;
  EXPECT_EQ(f.schematic->MakeTemporaryName("Part", "R1"), "R&1");
  EXPECT_EQ(f.schematic->MakeTemporaryName("ModInst", "R1"), "R&&1");
  EXPECT_EQ(f.schematic->MakeTemporaryName("Net", "GND"), "GND&");
  EXPECT_EQ(f.schematic->MakeTemporaryName("Net", "GND"), "GND&&");
  EXPECT_EQ(f.schematic->MakeTemporaryName("Bus", "B1"), "B&1");
  EXPECT_TRUE(f.schematic->MakeTemporaryName("Part", "").isNull());
  EXPECT_TRUE(f.schematic->MakeTemporaryName("Wire", "W1").isNull());
  EXPECT_TRUE(f.schematic->GetPartNameTable().IsNameUsed("R&1"));
}

TEST(SchematicNames, CheckRenameFreesTheNameWithoutMarksMeanwhile)
{
  tSchematicFixture f;
  oPart* part = f.AddPart(f.schematic, "R&1");
  f.schematic->GetPartNameTable().MakeUniqueName("R1");
  EXPECT_TRUE(f.schematic->CheckRename(part, "R1", nullptr));
  EXPECT_TRUE(f.schematic->GetPartNameTable().IsNameUsed("R1"));
  EXPECT_FALSE(f.schematic->CheckName(part, "R1", nullptr));
}

TEST(SchematicNames, CheckNameFindsNoModuleInstanceInTheWay)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  tModule* module = f.AddModule("M");
  f.AddPart(module, "R5");
  tModInst* instance = f.Place(sheet, "A", module, 100);
  oPart* top = f.AddPart(f.schematic, "R1");
  f.schematic->GetPartNameTable().MakeUniqueName("R105");

  // Module instances carry no offset: R105 is no name of a module's part.
  tNameConflict conflict;
  EXPECT_TRUE(f.schematic->CheckName(top, "R105", &conflict));
  EXPECT_NE(conflict.moduleInstance, instance);
  EXPECT_EQ(conflict.name, QString());
  EXPECT_TRUE(f.schematic->CheckName(top, "R2", &conflict));
}

TEST(SchematicNames, RefreshRegistersModuleInstanceNamesButNoOffsetNames)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  tModule* module = f.AddModule("M");
  f.AddPart(module, "R1");
  f.Place(sheet, "A", module, 100);
  f.Place(sheet, "B", module, 200);
  f.Place(sheet, "C", module, 0);
  ResetNameGenerators();
  oPart probe(f.schematic);
  f.schematic->RefreshNameTables(&probe);
  cNameTable& table = f.schematic->GetPartNameTable();
  EXPECT_FALSE(table.IsNameUsed("R101"));
  EXPECT_FALSE(table.IsNameUsed("R201"));
  EXPECT_TRUE(table.IsNameUsed("A"));
  EXPECT_FALSE(table.IsNameUsed("C:R1"));
  EXPECT_TRUE(module->GetPartNameTable().IsNameUsed("R1"));
}

// ---- notifications ----

TEST(SchematicNotify, NetRenameFollowsOnTheOtherSheets)
{
  tSchematicFixture f;
  oSheet* one = f.AddSheet(f.schematic);
  oSheet* two = f.AddSheet(f.schematic);
  tNet* renamed = f.AddNet(one, "NEW");
  tNet* same = f.AddNet(two, "OLD");
  tNet* other = f.AddNet(two, "OTHER");

  tNotification notification(19, renamed);
  notification.texts[0] = "OLD";
  f.schematic->Notify(notification);
  EXPECT_EQ(same->name, "NEW");
  EXPECT_EQ(other->name, "OTHER");
  EXPECT_EQ(renamed->renames, 0);
}

TEST(SchematicNotify, ReentryAnswersTrueAndDoesNothing)
{
  tSchematicFixture f;
  oSheet* one = f.AddSheet(f.schematic);
  oSheet* two = f.AddSheet(f.schematic);
  tNet* renamed = f.AddNet(one, "NEW");
  tNet* same = f.AddNet(two, "OLD");
  tNet* bystander = f.AddNet(two, "X");
  bool nestedAnswer = false;
  same->onRename = [&] {
    tNotification nested(19, bystander);
    nested.texts[0] = "OLD";
    nestedAnswer = f.schematic->Notify(nested);
  };
  tNotification notification(19, renamed);
  notification.texts[0] = "OLD";
  f.schematic->Notify(notification);
  EXPECT_TRUE(nestedAnswer);
  EXPECT_EQ(same->name, "NEW");
  EXPECT_EQ(bystander->name, "X");
  EXPECT_FALSE(f.schematic->IsHandlingNotification());
}

TEST(SchematicNotify, GroupAttributeRenameFollowsInTheGroupsTexts)
{
  tSchematicFixture f;
  tGroup* group = new tGroup(f.schematic, "G", true);
  f.schematic->Groups().InsertAny(group);
  oAttribute* text = NewAttribute("OLD");
  oAttribute* other = NewAttribute("KEEP");
  group->Children().InsertAny(text);
  group->Children().InsertAny(other);
  tNotification notification(8, group);
  notification.texts[0] = "NEW";
  notification.texts[2] = "OLD";
  f.schematic->Notify(notification);
  EXPECT_EQ(text->GetName(), "NEW");
  EXPECT_EQ(other->GetName(), "KEEP");
}

TEST(SchematicNotify, PartAttributeRenameFollowsAtEveryGateInstance)
{
  tSchematicFixture f;
  oSheet* one = f.AddSheet(f.schematic);
  oSheet* two = f.AddSheet(f.schematic);
  tDeviceSetFixture set({GATE_ADD_NEXT, GATE_ADD_NEXT});
  oPart* part = f.AddPart(f.schematic, "U1", set.device);
  oPart* other = f.AddPart(f.schematic, "U2", set.device);
  QVector<oAttribute*> texts;
  for (oInstance* instance : {f.AddInstance(one, part, set.gates[0]), f.AddInstance(two, part, set.gates[1]),
                              f.AddInstance(two, other, set.gates[0])})
  {
    oAttribute* text = NewAttribute("OLD");
    instance->Children().InsertAny(text);
    texts.append(text);
  }
  tNotification notification(21, part);
  notification.texts[0] = "NEW";
  notification.texts[1] = "value";
  notification.texts[2] = "OLD";
  f.schematic->Notify(notification);
  EXPECT_EQ(texts[0]->GetName(), "NEW");
  EXPECT_EQ(texts[1]->GetName(), "NEW");
  EXPECT_EQ(texts[2]->GetName(), "OLD");
}

TEST(SchematicNotify, NetClassFollowsOnTheOtherSheets)
{
  tSchematicFixture f;
  oSheet* one = f.AddSheet(f.schematic);
  oSheet* two = f.AddSheet(f.schematic);
  auto addNet = [](oSheet* sheet, const QString& name) {
    oNet* net = new oNet(sheet);
    net->SetName(name);
    sheet->Nets().Insert(net);
    return net;
  };
  oNet* changed = addNet(one, "GND");
  oNet* sameSheet = addNet(one, "GND");
  oNet* namesake = addNet(two, "GND");
  oNet* other = addNet(two, "VCC");
  // The change notifies the schematic, which follows on the other sheets.
  EXPECT_TRUE(changed->ChangeNetClass(3));
  EXPECT_EQ(namesake->GetNetClass(), 3);
  EXPECT_EQ(sameSheet->GetNetClass(), 0);
  EXPECT_EQ(other->GetNetClass(), 0);

  // A net of another container's sheet is not followed here.
  tSchematicFixture g;
  oSheet* foreign = g.AddSheet(g.schematic);
  oNet* stranger = addNet(foreign, "GND");
  stranger->SetNetClass(5);
  tNotification outside(14, stranger);
  f.schematic->Notify(outside);
  EXPECT_EQ(namesake->GetNetClass(), 3);
}

// ---- hierarchy lookups ----

TEST(SchematicHierarchy, ModuleInstancesAreFoundByNameAndByTheModuleTheyPlace)
{
  tSchematicFixture f;
  oSheet* main = f.AddSheet(f.schematic);
  tModule* outer = f.AddModule("OUTER");
  tModule* inner = f.AddModule("INNER");
  tModule* lonely = f.AddModule("LONELY");
  oModInst* nested = f.Place(outer->SheetVector().first(), "I1", inner);
  oModInst* top = f.Place(main, "I2", inner);
  f.Place(main, "O1", outer);
  // Without the level restriction the search starts at the schematic.
  EXPECT_EQ(outer->FindModInstOf(inner, false), top);
  EXPECT_EQ(outer->FindModInstOf(inner, true), nested);
  EXPECT_EQ(f.schematic->FindModInstOf(inner, true), top);
  EXPECT_EQ(f.schematic->FindModInstOf(lonely, false), nullptr);
  EXPECT_EQ(f.schematic->FindModInstByName("O1") != nullptr, true);
  EXPECT_EQ(f.schematic->FindModInstsOf(inner), QVector<oModInst*>({top, nested}));
  EXPECT_TRUE(f.schematic->FindModInstsOf(lonely).isEmpty());
}

TEST(SchematicHierarchy, InstancesAndPartsOverSchematicAndModules)
{
  tSchematicFixture f;
  oSheet* main = f.AddSheet(f.schematic);
  tModule* module = f.AddModule("M");
  tDeviceSetFixture set({GATE_ADD_NEXT, GATE_ADD_NEXT});
  oPart* top = f.AddPart(f.schematic, "R1", set.device);
  oPart* inner = f.AddPart(module, "R5", set.device);
  oInstance* topB = f.AddInstance(main, top, set.gates[1]);
  oInstance* innerA = f.AddInstance(module->SheetVector().first(), inner, set.gates[0]);

  EXPECT_EQ(f.schematic->FindInstance(inner, set.gates[0]), innerA);
  EXPECT_EQ(f.schematic->FindFirstInstance(top), topB);
  EXPECT_EQ(module->FindInstance(top, set.gates[1]), nullptr);
  tInstanceMap map;
  f.schematic->CollectInstances(map);
  EXPECT_EQ(map.size(), 2);
  EXPECT_EQ(map.value(qMakePair<const oPart*, const oGate*>(inner, set.gates[0])), innerA);

  EXPECT_EQ(f.schematic->FindPart("R1"), top);
  EXPECT_EQ(f.schematic->FindPart("r1"), nullptr);
  EXPECT_EQ(f.schematic->FindPart("A:R5", false), nullptr);
  EXPECT_EQ(f.schematic->FindPart("A:R5", true), nullptr);
  f.Place(main, "A", module);
  tNotification notification(11, nullptr);
  f.schematic->Notify(notification);
  EXPECT_EQ(f.schematic->FindPart("A:R5", true), nullptr) << "the instance places no module";

  EXPECT_EQ(f.schematic->GetAllSheets().size(), 2);
  EXPECT_EQ(f.schematic->GetAllSheets().first(), main);
  EXPECT_EQ(f.schematic->GetAllParts(), (QVector<oPart*>{top, inner}));
}

TEST(SchematicHierarchy, GetSchematicWalksUpTheOwners)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  tModule* module = f.AddModule("M");
  oSheet* moduleSheet = module->SheetVector().first();
  EXPECT_EQ(GetSchematic(sheet), f.schematic);
  EXPECT_EQ(GetSchematic(moduleSheet), f.schematic);
  EXPECT_EQ(GetSchematic(f.schematic), nullptr);
  EXPECT_EQ(moduleSheet->GetSchematic(), f.schematic);
}

// ---- lists, copying and exchange ----

TEST(Schematic, ListsCopiesAndExchange)
{
  tSchematicFixture f;
  f.AddSheet(f.schematic);
  f.AddPart(f.schematic, "R1");
  f.schematic->SetXrefLabelFormat("%F%N/%S");
  f.schematic->GlobalAttributes().insert("A", "1");

  const QVector<cObjListBase*> lists = f.schematic->GetChildLists();
  ASSERT_EQ(lists.size(), 6);
  EXPECT_EQ(lists[0], &f.schematic->Groups());
  EXPECT_EQ(lists[1], &f.schematic->Parts());
  EXPECT_EQ(lists[2], &f.schematic->Sheets());
  EXPECT_EQ(lists[3], &f.schematic->VariantDefs());
  EXPECT_EQ(lists[4], &f.schematic->Libraries());
  EXPECT_EQ(lists[5], &f.schematic->Modules());

  oLibrary library;
  tModule module(nullptr, "M");
  oPart part;
  EXPECT_EQ(f.schematic->FindList(&library), &f.schematic->Libraries());
  EXPECT_EQ(f.schematic->FindList(&module), &f.schematic->Modules());
  EXPECT_EQ(f.schematic->FindList(&part), &f.schematic->Parts());
  Standin::tLeaf leaf;
  EXPECT_EQ(f.schematic->FindList(&leaf), nullptr);

  std::unique_ptr<oSchematic> copy(static_cast<oSchematic*>(f.schematic->Duplicate()));
  EXPECT_TRUE(copy->Parts().SharesBlockWith(f.schematic->Parts()));
  EXPECT_TRUE(copy->Sheets().SharesBlockWith(f.schematic->Sheets()));
  copy->GlobalAttributes().insert("B", "2");
  EXPECT_EQ(f.schematic->GlobalAttributes().value("B"), "2");  // the table is shared
  EXPECT_EQ(copy->XrefLabelFormat(), "%F%N/%S");

  oSchematic other;
  other.SetXrefLabelFormat("x");
  other.Exchange(*copy);
  EXPECT_EQ(other.XrefLabelFormat(), "%F%N/%S");
  EXPECT_EQ(copy->XrefLabelFormat(), "x");
  EXPECT_EQ(other.Parts().Count(), 1);
  EXPECT_EQ(copy->Parts().Count(), 0);
  copy.reset();
}

TEST(Schematic, NameAttributesAndFormats)
{
  tSchematicFixture f;
  f.drawing.SetName("demo");
  EXPECT_EQ(f.schematic->GetName(), f.drawing.GetName());
  oSchematic loose;
  EXPECT_EQ(loose.GetName(), "");
  EXPECT_EQ(f.schematic->GetClassName(), "Schematic");

  f.schematic->GlobalAttributes().insert("AUTHOR", "Ann");
  EXPECT_EQ(f.schematic->GetAttributeValue("AUTHOR", QString(), 0), "Ann");

  EXPECT_FALSE(f.schematic->ChangeXrefLabelFormat(QString()));
  EXPECT_TRUE(f.schematic->ChangeXrefLabelFormat("%S"));
  EXPECT_EQ(f.schematic->XrefLabelFormat(), "%S");
  EXPECT_TRUE(f.schematic->ChangeXrefPartFormat("/%S"));
  EXPECT_FALSE(f.schematic->ChangeXrefPartFormat("/%S"));
  EXPECT_TRUE(f.schematic->ChangeDescription("d"));
  EXPECT_FALSE(f.schematic->ChangeDescription("d"));
  EXPECT_EQ(f.schematic->GetDescription(), "d");
}

TEST(Schematic, ANewSchematicDrawingHasOneSheetAndTheOptionsXrefFormats)
{
  oDrawing drawing;
  drawing.InitNewDrawing(QStringLiteral("s"), oDrawing::KIND_SCHEMATIC);
  oSchematic* schematic = drawing.GetSchematic();
  ASSERT_NE(schematic, nullptr);
  EXPECT_EQ(schematic->SheetCount(), 1);
  EXPECT_EQ(schematic->XrefLabelFormat(), g_XrefLabelFormat.GetValue());
  EXPECT_EQ(schematic->XrefPartFormat(), g_XrefPartFormat.GetValue());
  oSheet* sheet = schematic->SheetVector().first();
  EXPECT_EQ(sheet->GetSchematicBaseOwner(), schematic);
}

TEST(Schematic, SelectableObjectsOfEverySheet)
{
  tSchematicFixture f;
  f.drawing.EditParameters().SetDrawingKind(DRAWING_SCHEMATIC);
  oSheet* one = f.AddSheet(f.schematic);
  oSheet* two = f.AddSheet(f.schematic);
  auto* wire = new oWire(one);
  auto* text = new oText(two);
  auto* hidden = NewAttribute("VALUE");  // shows nothing
  auto* shown = NewAttribute("NAME");
  shown->SetText("R1");
  one->Children().InsertAny(wire);
  one->Children().InsertAny(hidden);
  two->Children().InsertAny(text);
  two->Children().InsertAny(shown);
  QVector<oAny*> objects;
  f.schematic->GetAllSelectableObjects(objects);
  EXPECT_EQ(objects, (QVector<oAny*>{wire, text, shown}));
}

// ---- libraries ----

TEST(SchematicLibraries, RenamingALibraryAsideTakesTheNextFreeAtName)
{
  const QString text = QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE talvo SYSTEM "talvo.dtd">
<talvo version="9.5.1">
<drawing>
<layers>
<layer number="91" name="Nets" color="2" fill="1" visible="yes" active="yes"/>
</layers>
<schematic>
<libraries>
<library name="LIB">
<symbols>
<symbol name="S">
<pin name="1" x="0" y="0"/>
</symbol>
</symbols>
</library>
<library name="LIB@1">
<symbols>
<symbol name="S">
<pin name="1" x="0" y="0"/>
</symbol>
</symbols>
</library>
<library name="LIB@3">
<symbols>
<symbol name="S">
<pin name="1" x="0" y="0"/>
</symbol>
</symbols>
</library>
<library name="LIB" urn="urn:qnmk.talvo:library:7">
<symbols>
<symbol name="S">
<pin name="1" x="0" y="0"/>
</symbol>
</symbols>
</library>
<library name="LIB@1" urn="urn:qnmk.talvo:library:8">
<symbols>
<symbol name="S">
<pin name="1" x="0" y="0"/>
</symbol>
</symbols>
</library>
</libraries>
<sheets>
<sheet>
</sheet>
</sheets>
</schematic>
</drawing>
</talvo>
)");
  struct tCase
  {
    const char* urn;
    const char* name;
    bool found;
    const char* newName;
  };
  const tCase cases[] = {
      {"", "LIB", true, "LIB@2"},         // LIB@1 is taken by a library without URN
      {"", "LIB@1", true, "LIB@2"},
      {"", "LIB@3", true, "LIB@4"},
      {"urn:qnmk.talvo:library:7", "LIB", true, "LIB@1"},  // one step with a URN
      {"urn:qnmk.talvo:library:8", "LIB@1", true, "LIB@2"},
      {"", "OTHER", false, ""},
      {"urn:qnmk.talvo:library:9", "LIB", false, ""},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(std::string(c.urn) + " " + c.name);
    TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(text, QStringLiteral("x.sch"));
    ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
    EXPECT_EQ(loaded.report.toStdString(), "");
    oSchematic* schematic = loaded.drawing->GetContent()->AsSchematic();
    ASSERT_TRUE(schematic);
    ASSERT_EQ(schematic->Libraries().Count(), 5);
    const tLibraryId id(QString::fromUtf8(c.urn), QString::fromUtf8(c.name));
    oLibrary* library = schematic->FindLibrary(id);
    EXPECT_EQ(library != nullptr, c.found);
    const QString before = TalvoTest::DrawingToText(*loaded.drawing);
    TalvoTest::tUndoRecording undo(*loaded.drawing);
    bool renamed = false;
    undo.Step([&] { renamed = schematic->RenameLibraryAside(id); });
    EXPECT_EQ(renamed, c.found);
    if (!library)
    {
      EXPECT_EQ(TalvoTest::DrawingToText(*loaded.drawing), before);
      continue;
    }
    EXPECT_EQ(library->GetName().toStdString(), c.newName);
    EXPECT_EQ(library->GetLibraryId().GetUrn(), id.GetUrn());
    undo.handler.Undo();
    EXPECT_EQ(TalvoTest::DrawingToText(*loaded.drawing), before);
  }
}
