// Module instances: the <moduleinst> element, port references to instances,
// and the undoable changes of name, offset and variant.
#include "support/drawingtext.h"
#include "support/messagerecorder.h"
#include "support/undofixture.h"

#include "o_attribute.h"
#include "o_drawin.h"
#include "o_modinst.h"
#include "o_module.h"
#include "o_net.h"
#include "o_part.h"
#include "o_pinref.h"
#include "o_port.h"
#include "o_schematic.h"
#include "o_segment.h"
#include "o_sheet.h"
#include "o_variant.h"
#include "objectproperties.h"
#include "parsexml.h"
#include "schematiclookup.h"
#include "testenv.h"

#include <gtest/gtest.h>

using namespace TalvoTest;

namespace
{
std::string S(const QString& text) { return text.toStdString(); }

QString FixturePath() { return QStringLiteral(TALVO_TEST_DATA_DIR "/schematic/modinsts.sch"); }
QString Fixture() { return QString::fromUtf8(ReadFile(FixturePath())); }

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

oModule* ModuleOf(const oDrawing& drawing, const char* name)
{
  const oSchematic* schematic = drawing.GetSchematic();
  oSchematicBase* module = schematic ? schematic->FindModuleByName(QString::fromLatin1(name)) : nullptr;
  return module ? module->AsModule() : nullptr;
}

oModInst* ModInst(const oDrawing& drawing, const char* name)
{
  const oSchematic* schematic = drawing.GetSchematic();
  if (!schematic)
    return nullptr;
  for (const oSheet* sheet : schematic->GetAllSheets())
    if (oModInst* found = sheet->FindModInst(QString::fromLatin1(name)))
      return found;
  return nullptr;
}

// The port references of the first segment of the net on the sheet, as
// "instance.port".
QStringList PortRefsOf(const oSheet* sheet, const char* netName)
{
  QStringList refs;
  cObjListIterator<oNet*> net;
  for (net.Begin(sheet->Nets()); net.Current(); net.Next())
  {
    if (net.Current()->GetName() != QLatin1String(netName))
      continue;
    cObjListIterator<oSegment*> segment;
    for (segment.Begin(net.Current()->Children()); segment.Current(); segment.Next())
    {
      cObjListIterator<oAny*> child;
      for (child.Begin(segment.Current()->Children()); child.Current(); child.Next())
        if (const oPortRef* ref = child.Current()->AsPortRef())
          refs << (ref->GetModInst() ? ref->GetModInst()->GetName() : QStringLiteral("?")) + '.' +
                      (ref->GetPort() ? ref->GetPort()->GetName() : QStringLiteral("?"));
    }
  }
  return refs;
}

// The fixture with one more instance X1 on the first top-level sheet (and the
// version replaced when one is given).
QString FixtureWithExtra(const QString& element, const QString& version = QString())
{
  QString text = Fixture();
  const QString anchor = QStringLiteral("<moduleinst name=\"M1\" module=\"FILTER\" x=\"38.1\" y=\"0\"/>\n");
  EXPECT_TRUE(text.contains(anchor));
  text.replace(anchor, anchor + element + '\n');
  if (!version.isEmpty())
    text.replace(QStringLiteral("<talvo version=\"9.5.1\">"), QStringLiteral("<talvo version=\"%1\">").arg(version));
  return text;
}
}  // namespace

// ---- the hand-written schematic ----

TEST(ModInstFile, SchematicWithInstancesOnTwoSheetsRoundTripsByteForByteThroughTheTool)
{
  const QString out = NewTempDir() + QStringLiteral("/modinsts.sch");
  const tRunResult run = RunProgram(QStringLiteral("tests/talvo-roundtrip"), {FixturePath(), out});
  ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
  EXPECT_EQ(run.out.toStdString(), "");
  EXPECT_EQ(ReadFile(out).toStdString(), ReadFile(FixturePath()).toStdString());
}

TEST(ModInstFile, InstancesPlaceTheirModulesAndPortReferencesReachThePorts)
{
  std::unique_ptr<oDrawing> drawing = LoadDataDrawing(QStringLiteral("schematic/modinsts.sch"));
  ASSERT_TRUE(drawing);
  oSchematic* schematic = drawing->GetSchematic();
  oModule* filter = ModuleOf(*drawing, "FILTER");
  oModule* sense = ModuleOf(*drawing, "SENSE");
  ASSERT_TRUE(filter && sense);

  oModInst* f1 = ModInst(*drawing, "F1");
  oModInst* m2 = ModInst(*drawing, "M2");
  oModInst* m3 = ModInst(*drawing, "M3");
  oModInst* s9 = ModInst(*drawing, "S9");
  ASSERT_TRUE(f1 && m2 && m3 && s9);
  // F1 sits in SENSE, which comes before FILTER in the file.
  EXPECT_EQ(f1->GetModule(), filter);
  EXPECT_EQ(f1->GetVariantName(), QStringLiteral("LOW"));
  EXPECT_EQ(m2->GetModule(), sense);
  EXPECT_EQ(m2->GetOffset(), 100);
  EXPECT_EQ(m2->GetRotation().Angle(), tRotation::QUARTER_TURN);
  EXPECT_EQ(m3->GetOffset(), 200);
  EXPECT_EQ(s9->GetOffset(), -300);
  EXPECT_TRUE(m3->FindAttribute(QStringLiteral("NAME"), false));
  EXPECT_FALSE(s9->FindAttribute(QStringLiteral("NAME"), false)) << "a 9.5 file stores the NAME text itself";

  EXPECT_EQ(PortRefsOf(schematic->GetSheet(1), "N$2"), QStringList({"M1.IN", "M2.Z"}));
  EXPECT_EQ(PortRefsOf(schematic->GetSheet(2), "VCC"), QStringList({"S9.VCC", "M3.D[0..3]"}));
  EXPECT_EQ(PortRefsOf(sense->GetSheet(1), "SIG"), QStringList({"F1.OUT"}));

  EXPECT_EQ(schematic->FindModInstsOf(filter).size(), 3);
  EXPECT_EQ(sense->FindModInstOf(filter, true), f1);
  EXPECT_EQ(filter->GetDependentModules(false), QSet<oModule*>({sense}));
}

// ---- reading ----

TEST(ModInstFile, ReaderChecksEachAttributeAndTheReferences)
{
  struct tCase
  {
    const char* element;
    const char* version;  // null: the fixture's 9.5.1
    const char* report;   // expected in the load report; null: none
    bool loads;
    int offset;
    int angle;
    bool hasName;  // a NAME text after reading
  };
  const tCase cases[] = {
      {"<moduleinst name=\"X1\" module=\"FILTER\" x=\"0\" y=\"0\" offset=\"150\"/>", nullptr, "offset", true, 0, 0,
       false},
      {"<moduleinst name=\"X1\" module=\"FILTER\" x=\"0\" y=\"0\" offset=\"-200\"/>", nullptr, nullptr, true, -200, 0,
       false},
      {"<moduleinst name=\"X1\" module=\"FILTER\" x=\"0\" y=\"0\" rot=\"R45\"/>", nullptr, "rot", true, 0, 0, false},
      {"<moduleinst name=\"X1\" module=\"FILTER\" x=\"0\" y=\"0\" rot=\"R270\"/>", nullptr, nullptr, true, 0, 270,
       false},
      {"<moduleinst name=\"X1\" module=\"FILTER\" x=\"0\" y=\"0\"/>", "9.1", nullptr, true, 0, 0, true},
      {"<moduleinst name=\"X1\" module=\"FILTER\" x=\"0\" y=\"0\" smashed=\"yes\"/>", "9.1", nullptr, true, 0, 0,
       false},
      {"<moduleinst name=\"X1\" module=\"FILTER\" x=\"0\" y=\"0\" smashed=\"no\"/>", "9.2", nullptr, true, 0, 0,
       false},
      {"<moduleinst name=\"X1\" module=\"FILTER\" x=\"0\" y=\"0\">\n<attribute name=\"NAME\" x=\"0\" y=\"0\" "
       "size=\"1.778\" layer=\"95\"/>\n<attribute name=\"COLOR\" x=\"0\" y=\"0\" size=\"1.778\" layer=\"95\"/>\n"
       "</moduleinst>",
       nullptr, nullptr, true, 0, 0, true},
      {"<moduleinst module=\"FILTER\" x=\"0\" y=\"0\"/>", nullptr, "invalid/missing attribute 'name'", false, 0, 0,
       false},
      {"<moduleinst name=\"M2\" module=\"FILTER\" x=\"0\" y=\"0\"/>", nullptr, "M2", false, 0, 0, false},
      {"<moduleinst name=\"X1\" module=\"NOPE\" x=\"0\" y=\"0\"/>", nullptr,
       "attribute 'module' references undefined object 'NOPE'", false, 0, 0, false},
      {"<moduleinst name=\"X1\" module=\"FILTER\" modulevariant=\"HIGH\" x=\"0\" y=\"0\"/>", nullptr,
       "attribute 'modulevariant' references undefined object 'HIGH'", false, 0, 0, false},
  };
  for (const tCase& c : cases)
  {
    const QString text = FixtureWithExtra(QString::fromLatin1(c.element),
                                          c.version ? QString::fromLatin1(c.version) : QString());
    tLoadedDrawing loaded = DrawingFromText(text, QStringLiteral("extra.sch"));
    ASSERT_EQ(loaded.drawing != nullptr, c.loads) << c.element << "\n" << S(loaded.report);
    if (c.report)
    {
      EXPECT_TRUE(loaded.report.contains(QString::fromLatin1(c.report))) << c.element << "\n" << S(loaded.report);
    }
    else if (!c.version)
    {
      EXPECT_EQ(S(loaded.report), "") << c.element;
    }
    if (!loaded.drawing)
      continue;
    oModInst* x1 = ModInst(*loaded.drawing, "X1");
    ASSERT_TRUE(x1) << c.element;
    EXPECT_EQ(x1->GetOffset(), c.offset) << c.element;
    EXPECT_EQ(x1->GetRotation().Angle() / tRotation::QUARTER_TURN * 90, c.angle) << c.element;
    EXPECT_EQ(x1->FindAttribute(QStringLiteral("NAME"), false) != nullptr, c.hasName) << c.element;
    EXPECT_FALSE(x1->FindAttribute(QStringLiteral("COLOR"), false)) << "only the NAME text stays";
  }
}

TEST(ModInstFile, AnOffsetInsideAModuleStopsTheRead)
{
  QString text = Fixture();
  text.replace(QStringLiteral("<moduleinst name=\"F1\" module=\"FILTER\" modulevariant=\"LOW\" x=\"0\" y=\"0\"/>"),
               QStringLiteral("<moduleinst name=\"F1\" module=\"FILTER\" x=\"0\" y=\"0\" offset=\"100\"/>"));
  tLoadedDrawing loaded = DrawingFromText(text, QStringLiteral("offset.sch"));
  EXPECT_FALSE(loaded.drawing);
  EXPECT_TRUE(loaded.report.contains(QStringLiteral("Invalid offset of Module instance 'F1' in module 'FILTER'.")))
      << S(loaded.report);
}

TEST(ModInstFile, APortReferenceToAMissingPortStopsTheRead)
{
  for (const char* port : {"NOPE", "IN"})
  {
    QString text = Fixture();
    // In SENSE the instance's module comes later in the file; on the top
    // sheet it is already read.
    text.replace(QStringLiteral("<portref moduleinst=\"F1\" port=\"OUT\"/>"),
                 QStringLiteral("<portref moduleinst=\"F1\" port=\"%1\"/>").arg(QLatin1String(port)));
    text.replace(QStringLiteral("<portref moduleinst=\"M2\" port=\"Z\"/>"),
                 QStringLiteral("<portref moduleinst=\"M2\" port=\"%1\"/>").arg(QLatin1String(port)));
    tLoadedDrawing loaded = DrawingFromText(text, QStringLiteral("port.sch"));
    if (QByteArray(port) == "IN")
    {
      // SENSE has no port IN either.
      EXPECT_FALSE(loaded.drawing);
      EXPECT_TRUE(loaded.report.contains(QStringLiteral("attribute 'port' references undefined object 'IN'")))
          << S(loaded.report);
      continue;
    }
    EXPECT_FALSE(loaded.drawing);
    EXPECT_TRUE(loaded.report.contains(QStringLiteral("attribute 'port' references undefined object 'NOPE'")))
        << S(loaded.report);
  }
}

// ---- editing ----

TEST(ModInstEditing, NameOffsetAndVariantChangesAreEachOneUndoStep)
{
  std::unique_ptr<oDrawing> drawing = LoadDataDrawing(QStringLiteral("schematic/modinsts.sch"));
  ASSERT_TRUE(drawing);
  oModInst* m3 = ModInst(*drawing, "M3");
  oModInst* f1 = ModInst(*drawing, "F1");
  ASSERT_TRUE(m3 && f1);
  oModule* filter = ModuleOf(*drawing, "FILTER");
  oVariantDef* low = filter->FindVariantDef(QStringLiteral("LOW"));
  ASSERT_TRUE(low);

  tUndoRecording undo(*drawing);
  EXPECT_TRUE(undo.UndoesAndRedoes([&] { EXPECT_TRUE(m3->ChangeName(QStringLiteral("M7"))); }));
  EXPECT_EQ(m3->GetName(), QStringLiteral("M7"));
  EXPECT_EQ(m3->FindAttribute(QStringLiteral("NAME"), false)->GetValue(), QStringLiteral("M7"));
  EXPECT_TRUE(Written(*m3).startsWith(QStringLiteral("<moduleinst name=\"M7\" module=\"FILTER\"")));
  EXPECT_TRUE(undo.UndoesAndRedoes([&] { m3->ChangeOffset(500); }));
  EXPECT_TRUE(Written(*m3).contains(QStringLiteral(" offset=\"500\"")));
  EXPECT_TRUE(undo.UndoesAndRedoes([&] { f1->ChangeVariant(nullptr); }));
  EXPECT_FALSE(Written(*f1).contains(QStringLiteral("modulevariant")));
  EXPECT_TRUE(undo.UndoesAndRedoes([&] { f1->ChangeVariant(low); }));

  // The same value records nothing.
  undo.handler.Clear();
  undo.Step([&] {
    EXPECT_FALSE(m3->ChangeName(m3->GetName()));
    m3->ChangeOffset(m3->GetOffset());
    f1->ChangeVariant(low);
  });
  EXPECT_FALSE(undo.handler.CanUndo());
}

TEST(ModInstEditing, PropertiesRefuseATakenNameAndAnOffsetInsideAModule)
{
  std::unique_ptr<oDrawing> drawing = LoadDataDrawing(QStringLiteral("schematic/modinsts.sch"));
  ASSERT_TRUE(drawing);
  oModInst* m3 = ModInst(*drawing, "M3");
  oModInst* f1 = ModInst(*drawing, "F1");
  ASSERT_TRUE(m3 && f1);
  tUndoRecording undo(*drawing);
  const QString before = undo.Text();

  tObjectProperties properties;
  m3->GetProperties(properties);
  EXPECT_EQ(properties.Name, QStringLiteral("M3"));
  EXPECT_EQ(properties.ModuleOffset, 200);
  EXPECT_EQ(properties.Variant, 0);
  tObjectProperties f1Properties;
  f1->GetProperties(f1Properties);
  EXPECT_EQ(f1Properties.Variant, 1);

  {
    tMessageRecorder messages;
    properties.Name = QStringLiteral("M1");
    properties.Changed.Include(PROP_NAME);
    undo.Step([&] { EXPECT_FALSE(m3->SetProperties(properties)); });
    EXPECT_EQ(messages.texts, QStringList{"Name 'M1' already exists!"});
  }
  tObjectProperties offset;
  f1->GetProperties(offset);
  offset.ModuleOffset = 100;
  offset.Changed.Include(PROP_MODULE_OFFSET);
  undo.Step([&] { EXPECT_FALSE(f1->SetProperties(offset)); });
  EXPECT_EQ(f1->GetOffset(), 0);
  EXPECT_EQ(S(undo.Text()), S(before));

  tObjectProperties variant;
  m3->GetProperties(variant);
  variant.Variant = 1;
  variant.ModuleOffset = 900;
  variant.Changed.Include(PROP_VARIANT);
  variant.Changed.Include(PROP_MODULE_OFFSET);
  EXPECT_TRUE(undo.UndoesAndRedoes([&] { EXPECT_TRUE(m3->SetProperties(variant)); }));
  EXPECT_EQ(m3->GetVariantName(), QStringLiteral("LOW"));
  EXPECT_EQ(m3->GetOffset(), 900);
}

TEST(ModInstEditing, InfoTextNamesInstanceOffsetModuleAndVariant)
{
  std::unique_ptr<oDrawing> drawing = LoadDataDrawing(QStringLiteral("schematic/modinsts.sch"));
  ASSERT_TRUE(drawing);
  oModInst* m3 = ModInst(*drawing, "M3");
  oModInst* f1 = ModInst(*drawing, "F1");
  ASSERT_TRUE(m3 && f1);
  m3->SetVariant(ModuleOf(*drawing, "FILTER")->FindVariantDef(QStringLiteral("LOW")));
  EXPECT_EQ(m3->GetInfoText(), QStringLiteral("Module instance: M3, Offset: 200, Module: FILTER, Variant: LOW"));
  EXPECT_EQ(f1->GetInfoText(), QStringLiteral("Module instance: F1, Module: FILTER, Variant: LOW"));
  EXPECT_EQ(ModInst(*drawing, "M1")->GetInfoText(), QStringLiteral("Module instance: M1, Module: FILTER"));
  EXPECT_EQ(m3->GetAttributeValue(QStringLiteral("NAME"), QString(), 0), QStringLiteral("M3"));
  EXPECT_EQ(m3->GetAttributeValue(QStringLiteral("VALUE"), QString(), 0), QString());
}

TEST(ModInstEditing, UnsmashPutsADefaultNameTextBack)
{
  std::unique_ptr<oDrawing> drawing = LoadDataDrawing(QStringLiteral("schematic/modinsts.sch"));
  ASSERT_TRUE(drawing);
  oModInst* m3 = ModInst(*drawing, "M3");
  ASSERT_TRUE(m3);
  tUndoRecording undo(*drawing);
  EXPECT_TRUE(undo.UndoesAndRedoes([&] { EXPECT_TRUE(m3->Unsmash()); }));
  const oAttribute* name = m3->FindAttribute(QStringLiteral("NAME"), false);
  ASSERT_TRUE(name);
  EXPECT_EQ(name->X(), m3->X());
  EXPECT_EQ(name->Y(), m3->Y());
  EXPECT_EQ(name->GetLayer(), 95);
  EXPECT_EQ(m3->Children().Count(), 1);
}

TEST(ModInstEditing, FrameFollowsTheModuleAndTurnsWithTheInstance)
{
  std::unique_ptr<oDrawing> drawing = LoadDataDrawing(QStringLiteral("schematic/modinsts.sch"));
  ASSERT_TRUE(drawing);
  oModInst* m1 = ModInst(*drawing, "M1");  // FILTER, 30.48 x 20.32 mm at (38.1, 0)
  oModInst* m3 = ModInst(*drawing, "M3");  // FILTER turned by 270 degrees at the origin
  ASSERT_TRUE(m1 && m3);
  const int32_t w = ModuleOf(*drawing, "FILTER")->Width();
  const int32_t h = ModuleOf(*drawing, "FILTER")->Height();
  EXPECT_EQ(m1->GetLeft(), m1->X() - w / 2);
  EXPECT_EQ(m1->GetTop(), h / 2);
  const tRect upright = m1->GetBoundingRect();
  EXPECT_EQ(upright.x2 - upright.x1, w);
  EXPECT_EQ(upright.y2 - upright.y1, h);
  const tRect turned = m3->GetBoundingRect();
  EXPECT_EQ(turned.x2 - turned.x1, h);
  EXPECT_EQ(turned.y2 - turned.y1, w);
  // Each port is found at its connection point on the placed frame.
  for (const oPort* port : ModuleOf(*drawing, "FILTER")->Ports().Items())
  {
    int32_t x = 0, y = 0;
    port->GetConnectionPointAndSide(x, y, nullptr, m3->GetPlacement());
    EXPECT_EQ(m3->FindPortAt(x, y), port) << S(port->GetName());
  }
  oModInst empty;
  EXPECT_EQ(empty.GetRight() - empty.GetLeft(), MODINST_DEFAULT_WIDTH);
  EXPECT_EQ(empty.GetTop() - empty.GetBottom(), MODINST_DEFAULT_HEIGHT);
}

// ---- hierarchical names ----

namespace
{
QStringList PathNames(const QVector<QVector<oModInst*>>& paths)
{
  QStringList names;
  for (const QVector<oModInst*>& path : paths)
  {
    QStringList instances;
    for (const oModInst* instance : path)
      instances << instance->GetName();
    names << instances.join('/');
  }
  return names;
}
}  // namespace

TEST(ModInstHierarchy, PathsRunFromTheInnermostInstanceOutwards)
{
  std::unique_ptr<oDrawing> drawing = LoadDataDrawing(QStringLiteral("schematic/modinsts.sch"));
  ASSERT_TRUE(drawing);
  EXPECT_EQ(PathNames(drawing->GetSchematic()->GetInstancePaths()),
            QStringList({"M1", "M2", "F1/M2", "M3", "S9", "F1/S9"}));
}

TEST(ModInstHierarchy, PartAndNetNamesAlongEachPath)
{
  std::unique_ptr<oDrawing> drawing = LoadDataDrawing(QStringLiteral("schematic/modinsts.sch"));
  ASSERT_TRUE(drawing);
  oSchematic* schematic = drawing->GetSchematic();
  oModule* filter = ModuleOf(*drawing, "FILTER");
  oModule* sense = ModuleOf(*drawing, "SENSE");
  ASSERT_TRUE(filter && sense);
  // VCC on the second sheet reaches the bus port D[0..3] of M3.
  cObjListIterator<oNet*> net;
  for (net.Begin(schematic->GetSheet(2)->Nets()); net.Current(); net.Next())
    net.Current()->SetNetClass(3);

  struct tRow
  {
    const char* path;
    const char* part;  // R1 through the path
    const char* in;    // the net IN through the path
    const char* d2;    // the net D2 (a member of the bus port) through the path
    int d2Class;
  };
  // M1: offset 0 gives the prefix; M3: offset 200 numbers R1 as R201. IN
  // reaches N$2 at M1 only; a port without a reference at the instance
  // still gives the prefix.
  const tRow rows[] = {
      {"M1", "M1:R1", "N$2", "M1:D2", 1},
      {"F1/M2", "M2:F1:R1", "M2:F1:IN", "M2:F1:D2", 1},
      {"M3", "R201", "M3:IN", "VCC", 3},
      {"F1/S9", "S9:F1:R1", "S9:F1:IN", "S9:F1:D2", 1},
  };
  QHash<QString, QVector<oModInst*>> paths;
  for (const QVector<oModInst*>& path : schematic->GetInstancePaths())
    paths.insert(PathNames({path}).first(), path);
  for (const tRow& row : rows)
  {
    const QVector<oModInst*> path = paths.value(QString::fromLatin1(row.path));
    ASSERT_FALSE(path.isEmpty()) << row.path;
    QString part = QStringLiteral("R1");
    filter->GetHierarchicalPartName(path, part);
    EXPECT_EQ(S(part), row.part) << row.path;
    QString in = QStringLiteral("IN");
    int inClass = 1;
    filter->GetHierarchicalNetName(path, in, inClass);
    EXPECT_EQ(S(in), row.in) << row.path;
    QString d2 = QStringLiteral("D2");
    int d2Class = 1;
    filter->GetHierarchicalNetName(path, d2, d2Class);
    EXPECT_EQ(S(d2), row.d2) << row.path;
    EXPECT_EQ(d2Class, row.d2Class) << row.path;
  }
  // A net without a port of its name takes the prefix at every level.
  QString sig = QStringLiteral("LOCAL");
  int sigClass = 0;
  sense->GetHierarchicalNetName(paths.value(QStringLiteral("M2")), sig, sigClass);
  EXPECT_EQ(sig, QStringLiteral("M2:LOCAL"));

  QHash<QString, int> classes;
  filter->CollectNetClasses(classes, QStringLiteral("D2"), 1);
  EXPECT_EQ(classes, (QHash<QString, int>{{"M1:D2", 1}, {"M2:F1:D2", 1}, {"VCC", 3}, {"S9:F1:D2", 1}}));
}

TEST(ModInstHierarchy, HierarchicalPartNamesAreRecognised)
{
  std::unique_ptr<oDrawing> drawing = LoadDataDrawing(QStringLiteral("schematic/modinsts.sch"));
  ASSERT_TRUE(drawing);
  oSchematic* schematic = drawing->GetSchematic();
  for (const char* name : {"M1:R1", "M2:F1:R1", "R201", "S9:F1:R1"})
    EXPECT_TRUE(schematic->IsHierarchicalPartName(QString::fromLatin1(name))) << name;
  // R1 is the schematic's own part; M3 places FILTER with offset 200, not 100.
  for (const char* name : {"R1", "R101", "M3:R1", "F1:R1"})
    EXPECT_FALSE(schematic->IsHierarchicalPartName(QString::fromLatin1(name))) << name;
}

// ---- renames along instance paths ----

TEST(ModInstHierarchy, RenamesAreOrderedSoThatNoNewNameIsStillInUse)
{
  using tPairs = QVector<QPair<QString, QString>>;
  struct tRow
  {
    QMap<QString, QString> renames;
    tPairs ordered;
    QStringList messages;
  };
  const tRow rows[] = {
      {{{"R101", "R102"}, {"R102", "R103"}}, {{"R102", "R103"}, {"R101", "R102"}}, {}},
      {{{"A:R1", "A:R1"}}, {{"A:R1", "A:R1"}}, {}},
      // A cycle is reported and broken through a temporary name.
      {{{"R1", "R2"}, {"R2", "R1"}},
       {{"R1", "R1&"}, {"R2", "R1"}, {"R1&", "R2"}},
       {"Cycle in renaming elements (R1 -> R2, ...)"}},
      {{{"R1", "R2"}, {"R2", "R1"}, {"R1&", "R9"}},
       {{"R1&", "R9"}, {"R1", "R1&&"}, {"R2", "R1"}, {"R1&&", "R2"}},
       {"Cycle in renaming elements (R1 -> R2, ...)"}},
  };
  for (const tRow& row : rows)
  {
    tMessageRecorder messages;
    EXPECT_EQ(OrderRenames(row.renames), row.ordered) << S(row.renames.firstKey());
    EXPECT_EQ(messages.texts, row.messages);
  }
}

TEST(ModInstHierarchy, RenamingAModulePartIsOneUndoStep)
{
  std::unique_ptr<oDrawing> drawing = LoadDataDrawing(QStringLiteral("schematic/modinsts.sch"));
  ASSERT_TRUE(drawing);
  oModule* filter = ModuleOf(*drawing, "FILTER");
  ASSERT_TRUE(filter);
  oPart* part = filter->oSchematicBase::FindPart(QStringLiteral("R1"), false, nullptr);
  ASSERT_TRUE(part);
  tUndoRecording undo(*drawing);
  tMessageRecorder messages;
  EXPECT_TRUE(undo.UndoesAndRedoes([&] { EXPECT_TRUE(part->ChangeName(QStringLiteral("R7"))); }));
  EXPECT_TRUE(messages.texts.isEmpty()) << S(messages.texts.join('\n'));
  EXPECT_TRUE(drawing->GetSchematic()->IsHierarchicalPartName(QStringLiteral("R207")));
}

TEST(ModInstEditing, ASelectedInstanceMarksItsModuleForWriting)
{
  std::unique_ptr<oDrawing> drawing = LoadDataDrawing(QStringLiteral("schematic/modinsts.sch"));
  ASSERT_TRUE(drawing);
  oModInst* m1 = ModInst(*drawing, "M1");
  oModule* filter = ModuleOf(*drawing, "FILTER");
  ASSERT_TRUE(m1 && filter);
  filter->ClearFlagsRecursive(OBJ_UNSELECT_MASK);
  m1->AfterChange();
  EXPECT_FALSE(filter->HasFlags(OBJ_UNSELECT_MASK)) << "an unselected instance marks nothing";
  m1->SetFlags(1);
  m1->AfterChange();
  EXPECT_TRUE(filter->HasFlags(OBJ_UNSELECT_MASK));
}
