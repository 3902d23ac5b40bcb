// Modules: frame and resizing, port lookups, names inside a module, the
// <module> element and the order in which modules are written.
#include "support/drawingtext.h"
#include "support/messagerecorder.h"
#include "support/undofixture.h"

#include "nametable.h"
#include "o_drawin.h"
#include "o_modinst.h"
#include "o_module.h"
#include "o_part.h"
#include "o_port.h"
#include "o_schematic.h"
#include "o_sheet.h"
#include "objectproperties.h"
#include "parsexml.h"
#include "schematiclookup.h"
#include "undo.h"
#include "testenv.h"

#include <QFile>

#include <gtest/gtest.h>

#include <QHash>

using namespace TalvoTest;

namespace
{
std::string S(const QString& text) { return text.toStdString(); }

QString Written(const oAny& object)
{
  QString out;
  {
    cXmlWriter writer(&out, false);
    object.WriteXml(writer);
    writer.flush();
  }
  return out;
}

oPort* AddPort(oModule& module, const QString& name, int side, int32_t coordinate)
{
  oPort* port = new oPort(&module);
  port->SetName(name);
  port->SetSideAndCoordinate(side, coordinate);
  module.AddChild(port);
  return port;
}

oModule* ModuleOf(oDrawing& drawing, const char* name)
{
  oSchematic* schematic = drawing.GetSchematic();
  return schematic ? static_cast<oModule*>(schematic->FindModuleByName(QString::fromLatin1(name))) : nullptr;
}

// A schematic document whose <schematic> element holds the given modules.
QString DocumentWithModules(const QString& modules)
{
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<talvo version=\"9.5.1\">\n<drawing>\n"
             "<schematic>\n<modules>\n%1</modules>\n</schematic>\n</drawing>\n</talvo>\n")
      .arg(modules);
}

QStringList Names(const QVector<oSchematicBase*>& modules)
{
  QStringList names;
  for (const oSchematicBase* module : modules)
    names << module->GetName();
  return names;
}
}  // namespace

TEST(Module, NewModuleHasTheDefaultFrameAndNoPorts)
{
  oModule module;
  EXPECT_EQ(module.Width(), 9753600);
  EXPECT_EQ(module.Height(), 6502400);
  EXPECT_EQ(module.Ports().Count(), 0);
  EXPECT_EQ(S(module.GetFileSuffix()), ".mod");
  EXPECT_EQ(S(module.GetClassName()), "Module");
  EXPECT_TRUE(module.Empty());
  module.SetName(QStringLiteral("M"));
  EXPECT_EQ(S(module.GetInfoText()), "Module: M");
  EXPECT_EQ(S(module.GetAttributeValue(QStringLiteral("ASSEMBLY_VARIANT"), QString(), 0)), "");
  EXPECT_EQ(S(Written(module)),
            "<module name=\"M\" prefix=\"\" dx=\"30.48\" dy=\"20.32\">\n<ports>\n</ports>\n<variantdefs>\n"
            "</variantdefs>\n<parts>\n</parts>\n<sheets>\n</sheets>\n</module>\n");
}

TEST(Module, PortPositionsAndLookups)
{
  oModule module;
  module.SetSize(1001, 2001);
  const int expected[][2] = {{7, -1000}, {500, 7}, {7, 1000}, {-500, 7}};
  for (int side = 0; side < 4; ++side)
  {
    int32_t x = 0;
    int32_t y = 0;
    module.GetPortPosition(side, 7, x, y);
    EXPECT_EQ(x, expected[side][0]) << side;
    EXPECT_EQ(y, expected[side][1]) << side;
  }
  oPort* in = AddPort(module, QStringLiteral("IN"), PORT_SIDE_LEFT, 0);
  oPort* bus = AddPort(module, QStringLiteral("D[0..3]"), PORT_SIDE_TOP, 100);
  EXPECT_EQ(module.FindPort(QStringLiteral("IN")), in);
  EXPECT_EQ(module.FindPort(QStringLiteral("D[0..3]")), bus);
  EXPECT_EQ(module.FindPort(QStringLiteral("D2")), bus);
  EXPECT_EQ(module.FindPort(QStringLiteral("D4")), nullptr);
  EXPECT_EQ(module.FindPortAt(PORT_SIDE_TOP, 100), bus);
  EXPECT_EQ(module.FindPortAt(PORT_SIDE_BOTTOM, 100), nullptr);
  EXPECT_FALSE(module.Empty());
}

TEST(Module, ResizeKeepsThePortsOnTheFrameAsOneUndoStep)
{
  std::unique_ptr<oDrawing> drawing = LoadDataDrawing(QStringLiteral("schematic/modules.sch"));
  ASSERT_TRUE(drawing);
  oModule* sense = ModuleOf(*drawing, "SENSE");
  ASSERT_TRUE(sense);
  AddPort(*sense, QStringLiteral("EDGE"), PORT_SIDE_RIGHT, 1600000);  // 5 mm
  tUndoRecording undo(*drawing);
  EXPECT_TRUE(undo.UndoesAndRedoes([&] { sense->Resize(4000000, 2560000); }));  // 12.5 mm x 8 mm
  EXPECT_EQ(sense->Width(), 4000000);
  EXPECT_EQ(sense->Height(), 3200000);

  undo.handler.Clear();
  undo.Step([&] { sense->Resize(sense->Width(), sense->Height()); });
  EXPECT_FALSE(undo.handler.CanUndo());
}

TEST(Module, PropertyRecordSetsPrefixAndFrame)
{
  std::unique_ptr<oDrawing> drawing = LoadDataDrawing(QStringLiteral("schematic/modules.sch"));
  ASSERT_TRUE(drawing);
  oModule* filter = ModuleOf(*drawing, "FILTER");
  ASSERT_TRUE(filter);
  tObjectProperties properties;
  filter->GetProperties(properties);
  EXPECT_EQ(S(properties.ModuleName), "FILTER");
  EXPECT_EQ(S(properties.ModulePrefix), "F");
  EXPECT_EQ(S(properties.Description), "RC stage & buffer");
  tUndoRecording undo(*drawing);
  EXPECT_TRUE(undo.UndoesAndRedoes([&] {
    properties.ModulePrefix = QStringLiteral("G");
    properties.ModuleWidth = 12192000;
    properties.Changed.Include(PROP_MODULE);
    EXPECT_TRUE(filter->SetProperties(properties));
  }));
  EXPECT_EQ(S(filter->GetPrefix()), "G");
  EXPECT_EQ(filter->Width(), 12192000);
  EXPECT_TRUE(undo.UndoesAndRedoes([&] { EXPECT_TRUE(filter->ChangeName(QStringLiteral("LOWPASS"))); }));
}

TEST(Module, NamesInsideAModuleAreTheModulesOwn)
{
  std::unique_ptr<oDrawing> drawing = LoadDataDrawing(QStringLiteral("schematic/modules.sch"));
  ASSERT_TRUE(drawing);
  oModule* filter = ModuleOf(*drawing, "FILTER");
  oModule* sense = ModuleOf(*drawing, "SENSE");
  ASSERT_TRUE(filter && sense);
  oPart part;
  // R1 is taken inside FILTER; the schematic's R2 is no part of the module.
  EXPECT_FALSE(filter->CanChangeObject(&part, QStringLiteral("R1")));
  EXPECT_TRUE(filter->CanChangeObject(&part, QStringLiteral("R2")));
  EXPECT_TRUE(sense->CanChangeObject(&part, QStringLiteral("R1")));
  EXPECT_EQ(S(filter->AdjustText(&part, QStringLiteral("R1"))), "R2");
  EXPECT_FALSE(drawing->GetSchematic()->CanChangeObject(&part, QStringLiteral("R2")));
}

TEST(Module, DeletingAPortIsOneUndoStep)
{
  std::unique_ptr<oDrawing> drawing = LoadDataDrawing(QStringLiteral("schematic/modules.sch"));
  ASSERT_TRUE(drawing);
  oModule* sense = ModuleOf(*drawing, "SENSE");
  ASSERT_TRUE(sense);
  oPort* port = sense->FindPort(QStringLiteral("SIG"));
  ASSERT_TRUE(port);
  tUndoRecording undo(*drawing);
  EXPECT_TRUE(undo.UndoesAndRedoes([&] { EXPECT_TRUE(sense->DeleteObject(port)); }));
  EXPECT_EQ(sense->FindPort(QStringLiteral("SIG")), nullptr);
  EXPECT_EQ(sense->Ports().Count(), 4);
}

TEST(Module, ElementAttributesAreReadWithWarnings)
{
  struct tCase
  {
    const char* module;
    const char* start;    // the start tag as written back
    const char* warning;  // "" for none
  };
  const tCase cases[] = {
      {"<module name=\"m1\"/>", "<module name=\"M1\" prefix=\"\" dx=\"30.48\" dy=\"20.32\">", ""},
      {"<module name=\"m1\" prefix=\"Q\" dx=\"10\" dy=\"5.08\"/>",
       "<module name=\"M1\" prefix=\"Q\" dx=\"10\" dy=\"5.08\">", ""},
      {"<module name=\"m1\" dx=\"-1\"/>", "<module name=\"M1\" prefix=\"\" dx=\"30.48\" dy=\"20.32\">",
       "invalid value '-1' for attribute 'dx' in tag <module>"},
      {"<module name=\"m1\" dy=\"1000.1\"/>", "<module name=\"M1\" prefix=\"\" dx=\"30.48\" dy=\"20.32\">",
       "invalid value '1000.1' for attribute 'dy' in tag <module>"},
      {"<module name=\"a:b\"/>", "<module name=\"\" prefix=\"\" dx=\"30.48\" dy=\"20.32\">",
       "invalid value 'a:b' for attribute 'name' in tag <module>"},
      {"<module name=\"m1\" size=\"2\"/>", "<module name=\"M1\" prefix=\"\" dx=\"30.48\" dy=\"20.32\">",
       "unknown attribute 'size' in tag <module>"},
      {"<module name=\"m1\"><frame/></module>", "<module name=\"M1\" prefix=\"\" dx=\"30.48\" dy=\"20.32\">",
       "skipped unexpected tag <frame>"},
  };
  for (const tCase& c : cases)
  {
    tLoadedDrawing loaded = DrawingFromText(DocumentWithModules(QString::fromLatin1(c.module) + '\n'),
                                            QStringLiteral("m.sch"));
    ASSERT_TRUE(loaded.drawing) << S(loaded.report);
    const QString text = DrawingToText(*loaded.drawing);
    EXPECT_TRUE(text.contains(QString::fromLatin1(c.start) + '\n')) << c.module << "\n" << S(text);
    if (*c.warning)
      EXPECT_TRUE(loaded.report.contains(QString::fromLatin1(c.warning))) << S(loaded.report);
    else
      EXPECT_EQ(S(loaded.report), "");
  }
}

TEST(Module, DependencyOrderPutsPlacedModulesFirstAndLeavesCyclesOut)
{
  oModule m1;
  oModule m2;
  oModule m3;
  oModule a;
  oModule b;
  m1.SetName(QStringLiteral("M1"));
  m2.SetName(QStringLiteral("M2"));
  m3.SetName(QStringLiteral("M3"));
  a.SetName(QStringLiteral("A"));
  b.SetName(QStringLiteral("B"));
  QHash<const oSchematicBase*, QVector<const oSchematicBase*>> placed;
  placed[&m2] = {&m1};
  placed[&m3] = {&m2};
  placed[&a] = {&b};
  placed[&b] = {&a};
  auto relation = [&](const oSchematicBase* module) { return placed.value(module); };

  struct tCase
  {
    QVector<oSchematicBase*> modules;
    QStringList order;
    QStringList left;
  };
  const tCase cases[] = {
      {{&m2, &m1}, {"M1", "M2"}, {}},
      {{&m3, &m2, &m1}, {"M1", "M2", "M3"}, {}},
      {{&m1, &m2, &m3}, {"M1", "M2", "M3"}, {}},
      {{&a, &m1, &b}, {"M1"}, {"A", "B"}},
      {{}, {}, {}},
  };
  for (const tCase& c : cases)
  {
    QVector<oSchematicBase*> left;
    EXPECT_EQ(Names(OrderModulesByDependency(c.modules, relation, &left)), c.order);
    EXPECT_EQ(Names(left), c.left);
  }
}

TEST(Module, SchematicWithTwoModulesLoadsAsWritten)
{
  std::unique_ptr<oDrawing> drawing = LoadDataDrawing(QStringLiteral("schematic/modules.sch"));
  ASSERT_TRUE(drawing);
  oSchematic* schematic = drawing->GetSchematic();
  ASSERT_EQ(schematic->Modules().Count(), 2);
  EXPECT_EQ(Names(GetModulesInDependencyOrder(schematic)), QStringList({"FILTER", "SENSE"}));
  EXPECT_TRUE(schematic->FindModuleCycle().isEmpty());
  oModule* filter = ModuleOf(*drawing, "FILTER");
  oModule* sense = ModuleOf(*drawing, "SENSE");
  ASSERT_TRUE(filter && sense);
  EXPECT_EQ(filter->Parts().Count(), 1);
  EXPECT_EQ(filter->SheetCount(), 1);
  EXPECT_EQ(sense->Width(), 13004800);
  EXPECT_EQ(sense->Height(), 8128000);
  QStringList directions;
  for (const oModule* module : {filter, sense})
    for (const oPort* port : module->Ports().Items())
      directions << port->GetName() + '=' + QString::fromLatin1(kPortDirectionWords[port->Direction()]);
  EXPECT_EQ(directions, QStringList({"IN=in", "OUT=out", "D[0..3]=io", "GND=pwr", "VCC=pwr", "SIG=oc",
                                     "SPARE=nc", "P=pas", "Z=hiz"}));
  EXPECT_TRUE(filter->FindPort(QStringLiteral("D[0..3]"))->IsBusPort());
  // The parts of a module are no parts of the schematic.
  EXPECT_EQ(schematic->Parts().Count(), 2);
  EXPECT_EQ(schematic->GetAllParts().size(), 3);
  ASSERT_TRUE(schematic->GetSheet(1)->FindModInst(QStringLiteral("M2")));
  EXPECT_EQ(schematic->GetSheet(1)->FindModInst(QStringLiteral("M2"))->GetModule(), sense);
}

TEST(Module, MarkedModuleIsWrittenWholeInASelectiveWrite)
{
  std::unique_ptr<oDrawing> drawing = LoadDataDrawing(QStringLiteral("schematic/modules.sch"));
  ASSERT_TRUE(drawing);
  oModule* sense = ModuleOf(*drawing, "SENSE");
  ASSERT_TRUE(sense);
  const QString whole = Written(*sense);
  sense->ClearFlags(OBJ_UNSELECT_MASK);
  sense->ClearFlagsRecursive(OBJ_UNSELECT_MASK);
  auto selective = [&] {
    QString out;
    {
      cXmlWriter writer(&out, true);
      sense->WriteXml(writer);
      writer.flush();
    }
    return out;
  };
  EXPECT_EQ(S(selective()), "");
  sense->AfterChange();
  EXPECT_EQ(S(selective()), S(whole));
}

TEST(Module, CopyingFromAnotherModuleCopiesItsPortsAsOneUndoStep)
{
  std::unique_ptr<oDrawing> drawing = LoadDataDrawing(QStringLiteral("schematic/modules.sch"));
  ASSERT_TRUE(drawing);
  oModule* filter = ModuleOf(*drawing, "FILTER");
  oModule* sense = ModuleOf(*drawing, "SENSE");
  ASSERT_TRUE(filter && sense);
  tUndoRecording undo(*drawing);
  EXPECT_TRUE(undo.UndoesAndRedoes([&] {
    tCopyFilter filter;
    sense->CopyChildrenFiltered(filter, ModuleOf(*drawing, "FILTER"), tTransform::Identity());
  }));
  ASSERT_EQ(sense->Ports().Count(), 9);
  EXPECT_TRUE(sense->Ports().Items().last()->IsEqual(*filter->Ports().Items().last()));
  EXPECT_EQ(sense->Ports().Items().last()->GetParent(), sense);
}

namespace
{
const char* const kSenseStart = "<module name=\"SENSE\"";

QString ModulesFixture()
{
  return QString::fromUtf8(ReadFile(QStringLiteral(TALVO_TEST_DATA_DIR "/schematic/modules.sch")));
}

// The fixture with one piece of text replaced (the piece must occur).
QString ModulesFixtureWith(const QString& from, const QString& to)
{
  QString text = ModulesFixture();
  EXPECT_TRUE(text.contains(from)) << S(from);
  return text.replace(from, to);
}

// The <module> element of that name in the text, with its end tag.
QString ModuleElement(const QString& text, const QString& name)
{
  const int start = text.indexOf(QStringLiteral("<module name=\"%1\"").arg(name));
  const int end = text.indexOf(QStringLiteral("</module>\n"), start);
  return start < 0 || end < 0 ? QString() : text.mid(start, end + 10 - start);
}
}  // namespace

TEST(Module, ModulesAreWrittenAfterTheModulesTheirInstancesPlace)
{
  // SENSE, which places FILTER, moved in front of it in the file.
  const QString original = ModulesFixture();
  const QString sense = ModuleElement(original, QStringLiteral("SENSE"));
  const QString filter = ModuleElement(original, QStringLiteral("FILTER"));
  ASSERT_FALSE(sense.isEmpty());
  ASSERT_FALSE(filter.isEmpty());
  QString swapped = original;
  swapped.replace(filter + sense, sense + filter);
  tLoadedDrawing loaded = DrawingFromText(swapped, QStringLiteral("swapped.sch"));
  ASSERT_TRUE(loaded.drawing) << S(loaded.report);
  oSchematic* schematic = loaded.drawing->GetSchematic();
  EXPECT_EQ(Names(schematic->ModuleVector()), QStringList({"SENSE", "FILTER"}));
  EXPECT_EQ(Names(GetModulesInDependencyOrder(schematic)), QStringList({"FILTER", "SENSE"}));
  EXPECT_EQ(S(DrawingToText(*loaded.drawing)), S(original));

  oModule* filterModule = ModuleOf(*loaded.drawing, "FILTER");
  oModule* senseModule = ModuleOf(*loaded.drawing, "SENSE");
  const QSet<oModule*> dependent = filterModule->GetDependentModules(true);
  EXPECT_EQ(dependent, QSet<oModule*>({filterModule, senseModule}));
  EXPECT_EQ(filterModule->GetDependentModules(false), QSet<oModule*>({senseModule}));
  EXPECT_TRUE(senseModule->GetDependentModules(false).isEmpty());
}

TEST(Module, SaveRefusesModulesThatContainEachOther)
{
  // FILTER places SENSE, which places FILTER.
  const QString text = ModulesFixtureWith(
      QStringLiteral("<text x=\"0\" y=\"7.62\" size=\"1.778\" layer=\"97\">Filter sheet</text>\n</plain>\n"),
      QStringLiteral("<text x=\"0\" y=\"7.62\" size=\"1.778\" layer=\"97\">Filter sheet</text>\n</plain>\n"
                     "<moduleinsts>\n<moduleinst name=\"S1\" module=\"SENSE\" x=\"0\" y=\"0\"/>\n"
                     "</moduleinsts>\n"));
  tLoadedDrawing loaded = DrawingFromText(text, QStringLiteral("cycle.sch"));
  ASSERT_TRUE(loaded.drawing) << S(loaded.report);
  oSchematic* schematic = loaded.drawing->GetSchematic();
  EXPECT_EQ(schematic->FindModuleCycle(), QStringList({"FILTER", "SENSE"}));
  EXPECT_TRUE(GetModulesInDependencyOrder(schematic).isEmpty());

  // Written out, no module is lost.
  const QString written = DrawingToText(*loaded.drawing);
  EXPECT_TRUE(written.contains(QString::fromLatin1(kSenseStart)));
  EXPECT_TRUE(written.contains(QStringLiteral("<module name=\"FILTER\"")));

  const QString path = NewTempDir() + QStringLiteral("/cycle.sch");
  tMessageRecorder messages;
  EXPECT_FALSE(loaded.drawing->SaveToFile(path, true, false, nullptr, false, false));
  EXPECT_EQ(messages.texts, QStringList{"Can't save: the modules FILTER, SENSE contain each other."});
  EXPECT_FALSE(QFile::exists(path));
}

TEST(Module, MovesAndPastesThatWouldMakeAModuleContainItselfAreRefused)
{
  std::unique_ptr<oDrawing> drawing = LoadDataDrawing(QStringLiteral("schematic/modules.sch"));
  std::unique_ptr<oDrawing> pasted = LoadDataDrawing(QStringLiteral("schematic/modules.sch"));
  ASSERT_TRUE(drawing && pasted);
  oSchematic* schematic = drawing->GetSchematic();
  oModule* filter = ModuleOf(*drawing, "FILTER");
  oModule* sense = ModuleOf(*drawing, "SENSE");
  ASSERT_TRUE(filter && sense);
  oSheet* top = schematic->GetSheet(1);
  oSheet* filterSheet = filter->GetSheet(1);
  oSheet* senseSheet = sense->GetSheet(1);
  const QString move = QStringLiteral(
      "Can't move to module %1. This would lead to cyclic dependency:\nModule %2, which is instantiated by %3, "
      "depends on this module.");
  const QString paste = QStringLiteral(
      "Can't paste to module %1. This would lead to cyclic dependency:\nModule %2, which is instantiated by %3, "
      "depends on this module.");

  struct tMove
  {
    oModule* target;
    oSheet* sheet;
    QString message;  // empty when allowed
  };
  const tMove moves[] = {
      {filter, senseSheet, move.arg("FILTER", "FILTER", "F1")},
      {filter, top, move.arg("FILTER", "FILTER", "M1")},
      {sense, top, move.arg("SENSE", "SENSE", "M2")},
      {sense, filterSheet, QString()},
      {filter, filterSheet, QString()},
  };
  for (const tMove& m : moves)
  {
    tMessageRecorder messages;
    EXPECT_EQ(m.target->CanMoveGroupHere(m.sheet, true), m.message.isEmpty()) << S(m.message);
    EXPECT_EQ(messages.texts, m.message.isEmpty() ? QStringList() : QStringList{m.message});
    tMessageRecorder quiet;
    m.target->CanMoveGroupHere(m.sheet, false);
    EXPECT_TRUE(quiet.texts.isEmpty());
  }
  EXPECT_TRUE(filter->CanMoveGroupHere(nullptr, true));

  struct tPaste
  {
    oModule* target;
    const oAny* content;
    QString message;
  };
  const tPaste pastes[] = {
      {filter, pasted->GetSchematic(), paste.arg("FILTER", "FILTER", "M1")},
      {sense, pasted->GetSchematic(), paste.arg("SENSE", "SENSE", "M2")},
      {sense, ModuleOf(*pasted, "FILTER"), QString()},
      {filter, filter->Parts().Items().first(), QString()},
  };
  for (const tPaste& p : pastes)
  {
    tMessageRecorder messages;
    EXPECT_EQ(p.target->CanPasteHere(p.content, true), p.message.isEmpty()) << S(p.message);
    EXPECT_EQ(messages.texts, p.message.isEmpty() ? QStringList() : QStringList{p.message});
  }
}

TEST(Module, RebuildingThePartTableTakesEveryAlternativeName)
{
  std::unique_ptr<oDrawing> drawing = LoadDataDrawing(QStringLiteral("schematic/modules.sch"));
  ASSERT_TRUE(drawing);
  oModule* filter = ModuleOf(*drawing, "FILTER");
  ASSERT_TRUE(filter);
  oPart* part = filter->Parts().Items().first();
  part->SetName(QStringLiteral("R&&7"));
  filter->RebuildNameTable(part);
  cNameTable& table = filter->GetPartNameTable();
  for (const char* name : {"R&&7", "R7", "R&7"})
    EXPECT_TRUE(table.IsNameUsed(QString::fromLatin1(name))) << name;
  EXPECT_FALSE(table.IsNameUsed(QStringLiteral("R1")));
}

TEST(Module, ExchangeSwapsTheContentAndKeepsEachOwner)
{
  oSchematic owner;
  oModule a(&owner);
  oModule b;
  a.SetName(QStringLiteral("A"));
  a.AssignPrefix(QStringLiteral("P"));
  a.SetSize(100, 200);
  AddPort(a, QStringLiteral("IN"), PORT_SIDE_LEFT, 0);
  b.SetName(QStringLiteral("B"));
  a.Exchange(b);
  EXPECT_EQ(S(a.GetName()), "B");
  EXPECT_EQ(a.Width(), MODULE_DEFAULT_WIDTH);
  EXPECT_EQ(a.Ports().Count(), 0);
  EXPECT_EQ(a.GetParent(), &owner);
  EXPECT_EQ(S(b.GetName()), "A");
  EXPECT_EQ(S(b.GetPrefix()), "P");
  EXPECT_EQ(b.Height(), 200);
  EXPECT_EQ(b.Ports().Count(), 1);
  EXPECT_EQ(b.GetParent(), nullptr);
}
