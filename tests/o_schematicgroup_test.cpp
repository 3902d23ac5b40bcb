// Schematic groups and their sheet groups: reading and writing, the
// one-sheet rule and its question, the Selectable rules, the sheet group's
// life and its flags, the boundary rectangle, picking, and NEWGROUP and
// UNGROUP on a schematic, each one undo step.
#include "o_schematicgroup.h"

#include "support/drawingtext.h"
#include "support/recordingdevice.h"
#include "support/messagerecorder.h"
#include "support/restore.h"
#include "support/testcommandhost.h"
#include "support/undofixture.h"

#include "d_newgroup.h"
#include "d_ungroup.h"
#include "messages.h"
#include "o_drawin.h"
#include "objref.h"
#include "o_schematic.h"
#include "o_sheet.h"
#include "o_sheetgroup.h"
#include "objectproperties.h"
#include "optionvalues.h"
#include "parsexml.h"
#include "picklist.h"
#include "units.h"

#include <gtest/gtest.h>

using namespace TalvoTest;

namespace
{
// Two sheets with one plain wire each; the grid is 2.54 mm. The group A
// holds the wire of sheet 1; the group B is empty.
QString SchematicText(const QString& groups, const QString& refs1 = QString(), const QString& refs2 = QString())
{
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n"
             "<talvo version=\"9.5.1\">\n<drawing>\n"
             "<settings>\n<setting alwaysvectorfont=\"no\"/>\n<setting verticaltext=\"up\"/>\n</settings>\n"
             "<grid distance=\"2.54\" unitdist=\"mm\" unit=\"mm\" style=\"lines\" multiple=\"1\" display=\"no\" "
             "altdistance=\"0.1\" altunitdist=\"mm\" altunit=\"mm\"/>\n"
             "<layers>\n"
             "<layer number=\"91\" name=\"Nets\" color=\"2\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "<layer number=\"94\" name=\"Symbols\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "<layer number=\"95\" name=\"Names\" color=\"7\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "<layer number=\"97\" name=\"Info\" color=\"7\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "</layers>\n"
             "<schematic>\n<libraries>\n</libraries>\n<attributes>\n</attributes>\n<variantdefs>\n</variantdefs>\n"
             "<classes>\n</classes>\n%1<parts>\n</parts>\n<sheets>\n"
             "<sheet>\n<plain>\n<wire x1=\"1\" y1=\"1\" x2=\"5\" y2=\"5\" width=\"0\" layer=\"94\"%2/>\n</plain>\n"
             "<instances>\n</instances>\n<busses>\n</busses>\n<nets>\n</nets>\n</sheet>\n"
             "<sheet>\n<plain>\n<wire x1=\"20\" y1=\"20\" x2=\"30\" y2=\"20\" width=\"0\" layer=\"94\"%3/>\n</plain>\n"
             "<instances>\n</instances>\n<busses>\n</busses>\n<nets>\n</nets>\n</sheet>\n"
             "</sheets>\n</schematic>\n</drawing>\n"
             "<compatibility>\n<note version=\"9.5\" severity=\"warning\">\n"
             "Since Version 9.5, Talvo supports persistent groups with\n"
             "schematics, and board files. Those persistent groups\n"
             "will not be understood (or retained) with this version.\n</note>\n</compatibility>\n</talvo>\n")
      .arg(groups, refs1, refs2);
}

QString DefaultText()
{
  return SchematicText(QStringLiteral("<groups>\n<schematic_group name=\"A\"/>\n<schematic_group name=\"B\"/>\n"
                                      "</groups>\n"),
                       QStringLiteral(" grouprefs=\"A\""));
}

struct tSchematicFixture
{
  explicit tSchematicFixture(const QString& text = DefaultText())
      : f(tUndoDrawing::Load(text, QStringLiteral("groups.sch")))
  {
    host.drawing = f.drawing.get();
    host.handler = &f.Handler();
    drawing().SetEditedObject(sheet(1));
    saved = f.Text();
  }
  oDrawing& drawing() { return *f.drawing; }
  oSchematic* schematic() { return drawing().GetContent()->AsSchematic(); }
  oSheet* sheet(int number) { return schematic()->GetSheet(number); }
  oSchematicGroup* group(const char* name) { return schematic()->FindGroup(QString::fromLatin1(name)); }
  oAny* wire(int number) { return sheet(number)->Children().ToVector().first(); }

  tRestoreOnExit<bool> groupDefault{g_GroupDefault, false};
  tMessageRecorder messages;
  tUndoDrawing f;
  cTestCommandHost host;
  QString saved;
};

int32_t Mm(double mm)
{
  return int32_t(std::lround(mm * INTERNAL_PER_MM));
}
}  // namespace

// ---- reading, writing, sheet groups ----

TEST(SchematicGroup, LoadedMembersMakeTheSheetGroup)
{
  tSchematicFixture s;
  oSchematicGroup* a = s.group("A");
  oSchematicGroup* b = s.group("B");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(a->Contains(s.wire(1)));
  EXPECT_EQ(a->GetSheet(), s.sheet(1));
  ASSERT_NE(a->SheetGroup(), nullptr);
  EXPECT_EQ(a->SheetGroup()->GetParent(), s.sheet(1));
  EXPECT_EQ(s.sheet(1)->SheetGroups().Count(), 1);
  EXPECT_EQ(s.sheet(1)->FindSheetGroup("A"), a->SheetGroup());
  // An empty group has none.
  EXPECT_EQ(b->SheetGroup(), nullptr);
  EXPECT_EQ(s.sheet(2)->SheetGroups().Count(), 0);
  // The sheet group stands for the group.
  oAny* wrapped = a->SheetGroup();
  EXPECT_TRUE(ResolveWrapped(wrapped));
  EXPECT_EQ(wrapped, a);
  EXPECT_EQ(a->SheetGroup()->GetClassName(), "SchematicGroup");
  EXPECT_EQ(a->SheetGroup()->GetName(), "A");
  // Writing the sheet writes nothing for the proxy: the text is as loaded.
  EXPECT_EQ(s.f.Text(), DefaultText());
  EXPECT_TRUE(s.messages.texts.isEmpty());
}

TEST(SchematicGroup, ElementAttributesRoundTripAndDefaultsAreLeftOut)
{
  const struct
  {
    const char* element;
    int32_t width;
    int style;
    int32_t titleSize;
    int font;
    bool show;
    bool selectable;
    int layer;
    const char* description;
  } cases[] = {
      {"<schematic_group name=\"G\"/>", 65024, 2, 568960, 1, true, true, 97, ""},
      {"<schematic_group name=\"G\" width=\"0.4064\" style=\"continuous\" titleSize=\"2.54\" titleFont=\"fixed\" "
       "showAnnotations=\"no\" selectable=\"no\" layer=\"95\"/>",
       130048, 0, 812800, 2, false, false, 95, ""},
      {"<schematic_group name=\"G\" style=\"longdash\" titleFont=\"vector\">\n<description>x &lt; y</description>\n"
       "</schematic_group>",
       65024, 1, 568960, 0, true, true, 97, "x < y"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.element);
    const QString text =
        SchematicText(QStringLiteral("<groups>\n%1\n</groups>\n").arg(QString::fromLatin1(c.element)));
    tLoadedDrawing loaded = DrawingFromText(text, QStringLiteral("g.sch"));
    ASSERT_NE(loaded.drawing, nullptr);
    EXPECT_EQ(loaded.report.toStdString(), "");
    oSchematicGroup* g = loaded.drawing->GetContent()->AsSchematic()->FindGroup("G");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Width(), c.width);
    EXPECT_EQ(g->Style(), c.style);
    EXPECT_EQ(g->TitleSize(), c.titleSize);
    EXPECT_EQ(g->TitleFont(), c.font);
    EXPECT_EQ(g->ShowAnnotationsFlag(), c.show);
    EXPECT_EQ(g->IsSelectableGroup(), c.selectable);
    EXPECT_EQ(g->GroupLayer(), c.layer);
    EXPECT_EQ(g->GetDescription().toStdString(), c.description);
    EXPECT_EQ(DrawingToText(*loaded.drawing).toStdString(), text.toStdString());
  }
}

TEST(SchematicGroup, DescriptionAttributeIsWrittenAsChildElement)
{
  const QString text = SchematicText(
      QStringLiteral("<groups>\n<schematic_group name=\"G\" description=\"about\"/>\n</groups>\n"));
  tLoadedDrawing loaded = DrawingFromText(text, QStringLiteral("g.sch"));
  ASSERT_NE(loaded.drawing, nullptr);
  EXPECT_TRUE(DrawingToText(*loaded.drawing)
                  .contains("<schematic_group name=\"G\">\n<description>about</description>\n</schematic_group>\n"));
}

TEST(SchematicGroup, GroupWithoutNameStopsReading)
{
  const QString text = SchematicText(QStringLiteral("<groups>\n<schematic_group width=\"1\"/>\n</groups>\n"));
  tLoadedDrawing loaded = DrawingFromText(text, QStringLiteral("g.sch"));
  EXPECT_TRUE(loaded.report.contains("invalid/missing attribute 'name' in tag <schematic_group>"))
      << loaded.report.toStdString();
}

// ---- the one-sheet rule ----

TEST(SchematicGroup, MemberOfAnotherSheetAsksBeforeJoining)
{
  for (const int answer : {MSG_NO, MSG_YES})
  {
    SCOPED_TRACE(answer == MSG_YES ? "yes" : "no");
    tSchematicFixture s;
    oSchematicGroup* a = s.group("A");
    s.messages.answers = {answer};
    bool added = false;
    s.f.Step([&] { added = a->AddObject(s.wire(2)); });
    ASSERT_EQ(s.messages.texts.size(), 1);
    EXPECT_EQ(s.messages.texts.first(),
              "Cannot add objects from multiple sheets to selectable group. Uncheck selectable property of A?");
    EXPECT_EQ(added, answer == MSG_YES);
    EXPECT_EQ(a->Contains(s.wire(2)), answer == MSG_YES);
    EXPECT_EQ(a->IsSelectableGroup(), answer != MSG_YES);
    // A group that is not selectable has no sheet group.
    EXPECT_EQ(a->SheetGroup() != nullptr, answer != MSG_YES);
    EXPECT_EQ(s.sheet(1)->SheetGroups().Count(), answer == MSG_YES ? 0 : 1);
    s.f.Handler().Undo();
    EXPECT_EQ(s.f.Text(), s.saved);
    EXPECT_TRUE(a->IsSelectableGroup());
    EXPECT_NE(a->SheetGroup(), nullptr);
  }
}

TEST(SchematicGroup, FirstMemberMakesAndLastMemberDropsTheSheetGroup)
{
  tSchematicFixture s;
  oSchematicGroup* b = s.group("B");
  s.f.Step([&] { b->AddObject(s.wire(2)); });
  ASSERT_NE(b->SheetGroup(), nullptr);
  EXPECT_EQ(b->SheetGroup()->GetParent(), s.sheet(2));
  EXPECT_TRUE(s.f.Text().contains("layer=\"94\" grouprefs=\"B\"/>"));
  s.f.Step([&] { b->RemoveObject(s.wire(2)); });
  EXPECT_EQ(b->SheetGroup(), nullptr);
  EXPECT_EQ(s.sheet(2)->SheetGroups().Count(), 0);
  EXPECT_EQ(s.f.Text(), s.saved);
  // Undoing the removal brings the sheet group back; undoing the addition
  // drops it again.
  s.f.Handler().Undo();
  EXPECT_NE(b->SheetGroup(), nullptr);
  EXPECT_EQ(s.sheet(2)->SheetGroups().Count(), 1);
  s.f.Handler().Undo();
  EXPECT_EQ(b->SheetGroup(), nullptr);
  EXPECT_EQ(s.sheet(2)->SheetGroups().Count(), 0);
  EXPECT_EQ(s.f.Text(), s.saved);
}

TEST(SchematicGroup, SelectableRulesOfNestedGroups)
{
  // OUTER (selectable) holds INNER; LOOSE (not selectable) holds the wire of
  // sheet 1 and is held by HOST.
  const QString text = SchematicText(
      QStringLiteral("<groups>\n<schematic_group name=\"OUTER\"/>\n<schematic_group name=\"INNER\" "
                     "grouprefs=\"OUTER\"/>\n<schematic_group name=\"HOST\" selectable=\"no\"/>\n"
                     "<schematic_group name=\"LOOSE\" selectable=\"no\" grouprefs=\"HOST\"/>\n"
                     "<schematic_group name=\"SPLIT\" selectable=\"no\"/>\n</groups>\n"),
      QStringLiteral(" grouprefs=\"INNER LOOSE SPLIT\""), QStringLiteral(" grouprefs=\"SPLIT\""));
  tSchematicFixture s(text);
  EXPECT_EQ(s.f.Text(), text);
  EXPECT_NE(s.group("INNER")->SheetGroup(), nullptr);
  EXPECT_NE(s.group("OUTER")->SheetGroup(), nullptr);

  const struct
  {
    const char* group;
    bool value;
    const char* message;
  } cases[] = {
      {"INNER", false, "Cannot uncheck Selectable property: All sub-groups of a selectable group must also be "
                       "selectable."},
      {"HOST", true, "Cannot check Selectable property: All sub-groups of a selectable group must also be "
                     "selectable."},
      {"SPLIT", true, "Cannot check Selectable property: A selectable group may not contain objects on multiple "
                      "sheets."},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.group);
    s.messages.texts.clear();
    oSchematicGroup* g = s.group(c.group);
    EXPECT_FALSE(g->CheckSelectable(c.value, true));
    EXPECT_TRUE(s.messages.texts.isEmpty());
    EXPECT_FALSE(g->ChangeSelectable(c.value ? 1 : 0));
    EXPECT_EQ(s.messages.texts, QStringList{QString::fromLatin1(c.message)});
    EXPECT_EQ(g->IsSelectableGroup(), !c.value);
  }
  EXPECT_EQ(s.f.Text(), text);

  // Making LOOSE selectable is allowed and gives it a sheet group.
  oSchematicGroup* loose = s.group("LOOSE");
  s.f.Step([&] { EXPECT_TRUE(loose->ChangeSelectable(1)); });
  EXPECT_NE(loose->SheetGroup(), nullptr);
  s.f.Handler().Undo();
  EXPECT_EQ(loose->SheetGroup(), nullptr);
  EXPECT_EQ(s.f.Text(), text);
}

// ---- flags ----

TEST(SchematicGroup, FlagsAreMirroredBetweenGroupAndSheetGroup)
{
  tSchematicFixture s;
  oSchematicGroup* a = s.group("A");
  oSheetGroup* proxy = a->SheetGroup();
  ASSERT_NE(proxy, nullptr);
  a->SetFlags(0x1);
  EXPECT_TRUE(proxy->HasFlags(0x1));
  EXPECT_TRUE(s.wire(1)->HasFlags(OBJ_GROUP_SELECTED));
  a->ClearFlags(0x1);
  EXPECT_FALSE(proxy->HasFlags(0x1));
  EXPECT_FALSE(s.wire(1)->HasFlags(OBJ_GROUP_SELECTED));
  proxy->SetFlags(0x2);
  EXPECT_TRUE(a->HasFlags(0x2));
  EXPECT_TRUE(proxy->HasFlags(0x2));
  proxy->ClearFlags(0x2);
  EXPECT_FALSE(a->HasFlags(0x2));
}

TEST(SchematicGroup, SheetGroupsCompareByTheirGroups)
{
  tSchematicFixture s;
  oSchematicGroup* a = s.group("A");
  oSheetGroup same(nullptr, a);
  EXPECT_TRUE(a->SheetGroup()->IsEqual(same));
  EXPECT_FALSE(a->SheetGroup()->IsEqual(*a));
}

// ---- geometry and picking ----

TEST(SchematicGroup, MembersRectangleGrowsByAGridStepAndMovesUpToTheGrid)
{
  tSchematicFixture s;
  oSchematicGroup* a = s.group("A");
  const tRect rect = a->GetMembersRect();
  EXPECT_EQ(rect.x1, 0);
  EXPECT_EQ(rect.y1, 0);
  EXPECT_EQ(rect.x2, Mm(7.62));
  EXPECT_EQ(rect.y2, Mm(7.62));
  tPoint corners[4];
  a->GetBoundaryCorners(corners);
  EXPECT_EQ(corners[0], (tPoint{Mm(7.62), Mm(7.62)}));
  EXPECT_EQ(corners[2], (tPoint{0, 0}));
  EXPECT_TRUE(s.group("B")->GetMembersRect().IsEmpty());
  EXPECT_TRUE(s.group("B")->GetBoundingRect().IsEmpty());
}

TEST(SchematicGroup, SmallerGroupSortsFirst)
{
  const QString text = SchematicText(
      QStringLiteral("<groups>\n<schematic_group name=\"ONE\"/>\n<schematic_group name=\"TWO\"/>\n</groups>\n"),
      QStringLiteral(" grouprefs=\"ONE\""), QStringLiteral(" grouprefs=\"TWO\""));
  tSchematicFixture s(text);
  EXPECT_TRUE(s.group("ONE")->IsSmallerThan(*s.group("TWO")));
  EXPECT_FALSE(s.group("TWO")->IsSmallerThan(*s.group("ONE")));
}

TEST(SchematicGroup, PickingNearTheBoundaryReportsTheSheetGroup)
{
  for (const int mode : {0, 1, 2})
  {
    SCOPED_TRACE(mode);
    tSchematicFixture s;
    s.schematic()->SetGroupAnnotationMode(mode);
    oSchematicGroup* a = s.group("A");
    cPickList list;
    list.SetSearch(Mm(7.62), Mm(3), Mm(1), Mm(10));
    a->Pick(Mm(7.62), Mm(3), list);
    const bool shown = mode == 1;
    EXPECT_EQ(list.Count(), shown ? 1 : 0);
    if (shown)
    {
      EXPECT_EQ(list.Candidate(0), a->SheetGroup());
    }
    // In mode 2 the pointer over the group shows it.
    if (mode == 2)
    {
      a->SetPointerOverGroup(true);
      cPickList again;
      again.SetSearch(Mm(7.62), Mm(3), Mm(1), Mm(10));
      a->Pick(Mm(7.62), Mm(3), again);
      EXPECT_EQ(again.Count(), 1);
    }
  }
}

// ---- NEWGROUP and UNGROUP ----

TEST(SchematicGroupCommands, NewGroupAndUngroupAreOneUndoStepEach)
{
  const struct
  {
    const char* name;
    const char* line;
    int sheet;
    const char* expectedGroup;  // null: none made
    bool selectable;
    QStringList messages;
  } cases[] = {
      {"selection on one sheet", "NEWGROUP new;", 1, "NEW", true, {}},
      {"not selectable", "NEWGROUP new 0;", 1, "NEW", false, {}},
      {"a part's name is taken", "NEWGROUP a;", 1, nullptr, true, {"Name 'A' already exists"}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    tSchematicFixture s;
    s.drawing().SelectObjects({s.wire(1)});
    s.host.Type(QString::fromLatin1(c.line));
    EXPECT_EQ(s.messages.texts, c.messages);
    if (!c.expectedGroup)
    {
      EXPECT_EQ(s.f.Handler().GetStepCount(), 0);
      EXPECT_EQ(s.f.Text(), s.saved);
      continue;
    }
    oSchematicGroup* g = s.group(c.expectedGroup);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->IsSelectableGroup(), c.selectable);
    EXPECT_TRUE(g->Contains(s.wire(1)));
    EXPECT_EQ(g->SheetGroup() != nullptr, c.selectable);
    const QString after = s.f.Text();
    EXPECT_TRUE(after.contains("grouprefs=\"A NEW\"")) << after.toStdString();
    EXPECT_EQ(s.f.Handler().GetStepCount(), 1);
    s.f.Handler().Undo();
    EXPECT_EQ(s.f.Text(), s.saved);
    EXPECT_EQ(s.sheet(1)->SheetGroups().Count(), 1);
    s.f.Handler().Redo();
    EXPECT_EQ(s.f.Text(), after);

    // UNGROUP by name dissolves it again, as one step.
    s.messages.texts.clear();
    s.host.Type(QStringLiteral("UNGROUP new;"));
    EXPECT_TRUE(s.messages.texts.isEmpty()) << s.messages.texts.join('|').toStdString();
    EXPECT_EQ(s.group(c.expectedGroup), nullptr);
    EXPECT_EQ(s.f.Text(), s.saved);
    EXPECT_EQ(s.sheet(1)->SheetGroups().Count(), 1);
    s.f.Handler().Undo();
    EXPECT_EQ(s.f.Text(), after);
  }
}

TEST(SchematicGroupCommands, UngroupFindsTheGroupThroughItsSheetGroup)
{
  tSchematicFixture s;
  s.host.Type(QStringLiteral("UNGROUP a;"));
  EXPECT_TRUE(s.messages.texts.isEmpty()) << s.messages.texts.join('|').toStdString();
  EXPECT_EQ(s.group("A"), nullptr);
  EXPECT_EQ(s.sheet(1)->SheetGroups().Count(), 0);
  EXPECT_FALSE(s.f.Text().contains("grouprefs"));
  s.f.Handler().Undo();
  EXPECT_EQ(s.f.Text(), s.saved);
}

// ---- drawing ----

namespace
{
// The "line" calls of the device of that width (all widths for -1); the
// title's strokes have a width of their own.
QStringList LineCalls(const TalvoTest::tRecordingDevice& device, int32_t width = -1)
{
  QStringList lines;
  for (const QString& call : device.calls)
    if (call.startsWith("line ") && (width < 0 || call.endsWith(" " + QString::number(width))))
      lines << call;
  return lines;
}
}  // namespace

TEST(SchematicGroupDrawing, BoundaryFollowsModeAndSelection)
{
  tSchematicFixture s;
  oSchematicGroup* a = s.group("A");
  const QString full = QStringLiteral("%1").arg(Mm(7.62));

  // Mode 0: nothing is drawn.
  s.schematic()->SetGroupAnnotationMode(0);
  TalvoTest::tRecordingDevice off;
  a->Draw(&off, nullptr, tTransform());
  EXPECT_TRUE(LineCalls(off).isEmpty());

  // Mode 1: the dashed boundary, many short pieces of the group's width, and
  // the title anchor above the top side.
  s.schematic()->SetGroupAnnotationMode(1);
  TalvoTest::tRecordingDevice dashed;
  a->Draw(&dashed, nullptr, tTransform());
  EXPECT_GT(LineCalls(dashed, a->Width()).size(), 4);
  EXPECT_GT(LineCalls(dashed).size(), LineCalls(dashed, a->Width()).size());
  EXPECT_EQ(a->TitleX(), Mm(7.62) / 2);
  EXPECT_EQ(a->TitleY(), Mm(7.62) + Mm(2.54) / 2);

  // Selecting the sheet group selects the group's members on the sheet.
  s.drawing().SelectObjects({a->SheetGroup()});
  EXPECT_TRUE(s.drawing().IsSelected(s.wire(1)));
  EXPECT_EQ(full, QString::number(a->GetMembersRect().x2));

  // Not selectable any more: no boundary, and the title anchor is reset.
  s.drawing().ClearSelection();
  a->SetSelectable(false);
  EXPECT_EQ(a->TitleX(), 0);
  EXPECT_EQ(a->TitleY(), 0);
  TalvoTest::tRecordingDevice none;
  a->Draw(&none, nullptr, tTransform());
  EXPECT_TRUE(LineCalls(none).isEmpty());
}

// ---- property records ----

TEST(SchematicGroup, PropertyRecordChangesTheGroupInOneStep)
{
  tSchematicFixture s;
  oSchematicGroup* a = s.group("A");
  tObjectProperties read;
  a->GetProperties(read);
  EXPECT_TRUE(read.Present.Contains(113));
  EXPECT_EQ(read.Width, 65024);
  EXPECT_EQ(read.AnnotationLayer, 97);

  tObjectProperties record;
  record.Width = 130048;
  record.Style = GROUP_STYLE_DASHDOT;
  record.TitleSize = 812800;
  record.AnnotationLayer = 95;
  record.Name = QStringLiteral("B");
  for (const int id : {1, 2, 113, 115, 48})
    record.Changed.Include(id);
  bool result = true;
  s.f.Step([&] { result = a->SetProperties(record); });
  EXPECT_FALSE(result);
  EXPECT_EQ(s.messages.texts, QStringList{"Group name 'B' already exists!"});
  EXPECT_EQ(a->GetName(), "A");
  EXPECT_EQ(a->Width(), 130048);
  EXPECT_EQ(a->Style(), GROUP_STYLE_DASHDOT);
  EXPECT_EQ(a->TitleSize(), 812800);
  EXPECT_EQ(a->GroupLayer(), 95);
  EXPECT_TRUE(s.f.Text().contains(
      "<schematic_group name=\"A\" width=\"0.4064\" style=\"dashdot\" titleSize=\"2.54\" layer=\"95\"/>"));
  EXPECT_EQ(s.f.Handler().GetStepCount(), 1);
  s.f.Handler().Undo();
  EXPECT_EQ(s.f.Text(), s.saved);

  // A group that is not selectable keeps its drawing values.
  s.f.Step([&] { a->ChangeSelectable(0); });
  EXPECT_FALSE(a->ChangeWidth(1000));
  EXPECT_FALSE(a->CanChangeProperty(113));
  EXPECT_TRUE(a->CanChangeProperty(48));
}

// ---- deleting a group's parts ----

TEST(SchematicGroup, CheckDeletePartsAsksForPartsWithSeveralMustGates)
{
  QString text = QString::fromUtf8(ReadFile(QStringLiteral(TALVO_TEST_DATA_DIR "/schematic/groups.sch")));
  text.replace("<gate name=\"G$1\" symbol=\"RES\" x=\"0\" y=\"0\"/>",
               "<gate name=\"G$1\" symbol=\"RES\" x=\"0\" y=\"0\" addlevel=\"must\"/>\n<gate name=\"G$2\" "
               "symbol=\"RES\" x=\"0\" y=\"10.16\" addlevel=\"must\"/>");
  text.replace("<instance part=\"R2\" gate=\"G$1\" x=\"15.24\" y=\"0\" smashed=\"yes\" grouprefs=\"DIVIDER LOOSE\"/>",
               "<instance part=\"R2\" gate=\"G$1\" x=\"15.24\" y=\"0\" smashed=\"yes\" grouprefs=\"DIVIDER LOOSE\"/>\n"
               "<instance part=\"R2\" gate=\"G$2\" x=\"15.24\" y=\"20.32\"/>");
  for (const int answer : {MSG_CANCEL, MSG_OK})
  {
    SCOPED_TRACE(answer == MSG_OK ? "ok" : "cancel");
    tSchematicFixture s(text);
    oSchematicGroup* divider = s.group("DIVIDER");
    ASSERT_NE(divider, nullptr);
    ASSERT_EQ(divider->CountMembers(false), 3u);
    s.messages.answers = {answer};
    EXPECT_EQ(divider->CheckDeleteParts(), answer == MSG_OK);
    EXPECT_EQ(s.messages.texts.join('|').toStdString(),
              std::string{"This part has several \"Must\" gates.\nUse Shift+Left to delete them all!\n\nClick OK to "
                          "skip deleting 'R2G$1',\nCancel to cancel deleting the objects in group."});
    EXPECT_EQ(divider->CountMembers(false), answer == MSG_OK ? 2u : 3u);
  }
}
