// The <schematic> and <sheet> elements: the hand-written schematic through
// the round-trip tool, the errors that stop a load, unused parts, the
// canonical forms of the writer, approved-error hashes, the sheet reader's
// tolerance and the repair of net names in old files.

#include "drawingtext.h"
#include "testenv.h"

#include "o_bus.h"
#include "o_drawin.h"
#include "o_library.h"
#include "o_net.h"
#include "o_part.h"
#include "o_pinref.h"
#include "o_schematic.h"
#include "o_schematicgroup.h"
#include "o_segment.h"
#include "o_sheet.h"
#include "objectreaders.h"
#include "parsexml.h"
#include "schematic_testobjects.h"
#include "schematicxml.h"

#include <gtest/gtest.h>

#include <QFile>

extern "C" {
int talvo_test_app_kind = 1;
}

using namespace TalvoTest;

namespace
{
std::string S(const QString& text) { return text.toStdString(); }

QString FixturePath() { return QStringLiteral(TALVO_TEST_DATA_DIR "/schematic/roundtrip.sch"); }

QString FixtureText() { return QString::fromUtf8(ReadFile(FixturePath())); }

// The fixture with one piece of text replaced (the piece must occur).
QString FixtureWith(const QString& from, const QString& to)
{
  QString text = FixtureText();
  EXPECT_TRUE(text.contains(from)) << S(from);
  return text.replace(from, to);
}

const QString kLabelLine = QStringLiteral("<label x=\"7.62\" y=\"0\" size=\"1.778\" layer=\"95\"/>\n");

// The part of the fixture from the <schematic> start tag to its end tag.
QString Between(const QString& text, const QString& from, const QString& to)
{
  const int start = text.indexOf(from);
  const int end = text.indexOf(to, start);
  if (start < 0 || end < 0)
    return QString();
  return text.mid(start, end + to.size() - start);
}

// A schematic document around the given <schematic> element text.
QString Document(const QString& schematic, const char* version = "9.5.1")
{
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n"
             "<talvo version=\"%1\">\n<drawing>\n%2</drawing>\n</talvo>\n")
      .arg(QString::fromLatin1(version), schematic);
}

// The <schematic> element as a save writes it.
QString SchematicText(const oDrawing& drawing)
{
  return Between(DrawingToText(drawing), QStringLiteral("<schematic"), QStringLiteral("</schematic>\n"));
}

struct tToolRun
{
  tRunResult run;
  QString out;     // the saved file ("" when none)
  QString report;  // the load report
};

tToolRun RunTool(const QString& text)
{
  tToolRun result;
  const QString dir = NewTempDir();
  const QString in = dir + QStringLiteral("/in.sch");
  const QString out = dir + QStringLiteral("/out.sch");
  EXPECT_TRUE(WriteFile(in, text.toUtf8()));
  result.run = RunProgram(QStringLiteral("tests/talvo-roundtrip"), {in, out});
  result.report = QString::fromUtf8(result.run.out);
  if (QFile::exists(out))
    result.out = QString::fromUtf8(ReadFile(out));
  return result;
}

const oSchematic* SchematicOf(const tLoadedDrawing& loaded)
{
  return loaded.drawing ? loaded.drawing->GetSchematic() : nullptr;
}
}  // namespace

// ---- the hand-written schematic ----

TEST(SchematicFile, HandWrittenFileRoundTripsByteForByteThroughTheTool)
{
  const QString out = NewTempDir() + QStringLiteral("/roundtrip.sch");
  const tRunResult run = RunProgram(QStringLiteral("tests/talvo-roundtrip"), {FixturePath(), out});
  ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
  EXPECT_EQ(run.out.toStdString(), "");
  EXPECT_EQ(ReadFile(out).toStdString(), ReadFile(FixturePath()).toStdString());
}

TEST(SchematicFile, SchematicWithTwoModulesRoundTripsByteForByteThroughTheTool)
{
  const QString in = QStringLiteral(TALVO_TEST_DATA_DIR "/schematic/modules.sch");
  const QString dir = NewTempDir();
  const QString out = dir + QStringLiteral("/modules.sch");
  const tRunResult run = RunProgram(QStringLiteral("tests/talvo-roundtrip"), {in, out});
  ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
  EXPECT_EQ(run.out.toStdString(), "");
  EXPECT_EQ(ReadFile(out).toStdString(), ReadFile(in).toStdString());
  // The saved file loads again and gives the same bytes once more.
  const QString again = dir + QStringLiteral("/again.sch");
  const tRunResult second = RunProgram(QStringLiteral("tests/talvo-roundtrip"), {out, again});
  ASSERT_EQ(second.exitCode, 0) << second.out.toStdString() << second.err.toStdString();
  EXPECT_EQ(ReadFile(again).toStdString(), ReadFile(in).toStdString());
}

// Nested, non-selectable and described schematic groups with members on a
// sheet come back byte for byte.
TEST(SchematicFile, SchematicGroupsRoundTripByteForByteThroughTheTool)
{
  const QString fixture = QStringLiteral(TALVO_TEST_DATA_DIR "/schematic/groups.sch");
  const QString out = NewTempDir() + QStringLiteral("/groups.sch");
  const tRunResult run = RunProgram(QStringLiteral("tests/talvo-roundtrip"), {fixture, out});
  ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
  EXPECT_EQ(run.out.toStdString(), "");
  EXPECT_EQ(ReadFile(out).toStdString(), ReadFile(fixture).toStdString());

  tLoadedDrawing loaded = DrawingFromText(QString::fromUtf8(ReadFile(fixture)), QStringLiteral("groups.sch"));
  const oSchematic* schematic = SchematicOf(loaded);
  ASSERT_NE(schematic, nullptr);
  EXPECT_EQ(schematic->Groups().Count(), 3);
  const oSchematicGroup* inner = schematic->FindGroup("INNER");
  const oSchematicGroup* divider = schematic->FindGroup("DIVIDER");
  ASSERT_NE(inner, nullptr);
  ASSERT_NE(divider, nullptr);
  EXPECT_TRUE(divider->Contains(inner));
  EXPECT_EQ(divider->CountMembers(false), 3u);
  EXPECT_EQ(inner->CountMembers(false), 1u);
  // The selectable groups with members show on the sheet; LOOSE does not.
  EXPECT_EQ(schematic->GetSheet(1)->SheetGroups().Count(), 2);
  EXPECT_EQ(schematic->FindGroup("LOOSE")->SheetGroup(), nullptr);
}

TEST(SchematicFile, FixtureWithoutTheLabelRoundTripsThroughTheTool)
{
  const QString text = FixtureWith(kLabelLine, QString());
  const tToolRun tool = RunTool(text);
  ASSERT_EQ(tool.run.exitCode, 0) << S(tool.report) << tool.run.err.toStdString();
  EXPECT_EQ(S(tool.report), "");
  EXPECT_EQ(S(tool.out), S(text));
}

TEST(SchematicFile, LoadedSchematicHoldsWhatTheFileDescribes)
{
  tLoadedDrawing loaded = DrawingFromText(FixtureWith(kLabelLine, QString()), QStringLiteral("roundtrip.sch"));
  const oSchematic* schematic = SchematicOf(loaded);
  ASSERT_TRUE(schematic) << S(loaded.report);
  EXPECT_EQ(S(schematic->Description()), "Hand-made schematic for the round trip & its checks");
  EXPECT_EQ(S(schematic->XrefLabelFormat()), "%F%N/%S.%C%R");
  EXPECT_EQ(S(schematic->XrefPartFormat()), "/%S.%C%R");
  EXPECT_EQ(schematic->Libraries().Count(), 1);
  EXPECT_EQ(schematic->Parts().Count(), 2);
  EXPECT_EQ(schematic->GlobalAttributes().value(QStringLiteral("AUTHOR")), "Test & Co");
  ASSERT_EQ(schematic->SheetCount(), 1);
  const oSheet* sheet = schematic->GetSheet(1);
  EXPECT_EQ(S(sheet->Description()), "Divider");
  EXPECT_EQ(sheet->Instances().Count(), 2);
  const oNet* net = sheet->FindNet(QStringLiteral("N$1"));
  ASSERT_TRUE(net);
  ASSERT_EQ(net->Children().Count(), 1);
  const oSegment* segment = net->Children().First()->AsSegment();
  ASSERT_TRUE(segment);
  int pinRefs = 0;
  for (oAny* child : segment->Children().ToVector())
    if (const oPinRef* reference = child->AsPinRef())
    {
      ++pinRefs;
      EXPECT_TRUE(reference->GetInstance());
      EXPECT_TRUE(reference->GetPin());
    }
  EXPECT_EQ(pinRefs, 2);
  EXPECT_EQ(SchematicText(*loaded.drawing), Between(FixtureWith(kLabelLine, QString()), QStringLiteral("<schematic"),
                                                    QStringLiteral("</schematic>\n")));
}

// ---- loads that stop, and unused parts ----

TEST(SchematicFile, ReferencesToWhatIsNotReadYetStopTheLoad)
{
  QString netsFirst = FixtureText();
  {
    const QString nets = Between(netsFirst, QStringLiteral("<nets>\n"), QStringLiteral("</nets>\n"));
    netsFirst.remove(nets);
    netsFirst.replace(QStringLiteral("<instances>\n"), nets + QStringLiteral("<instances>\n"));
  }
  struct tCase
  {
    const char* what;
    QString text;
    QString message;
  };
  const tCase cases[] = {
      {"nets before the instances they reference", netsFirst,
       QStringLiteral(
           "attributes part 'R1' and gate 'G$1' reference undefined instance on this sheet in tag <pinref>")},
      {"pin reference to a part without instance",
       FixtureWith(QStringLiteral("<pinref part=\"R2\""), QStringLiteral("<pinref part=\"R3\"")),
       QStringLiteral(
           "attributes part 'R3' and gate 'G$1' reference undefined instance on this sheet in tag <pinref>")},
      {"part naming an unknown library",
       FixtureWith(QStringLiteral("<part name=\"R2\" library=\"rlib\""),
                   QStringLiteral("<part name=\"R2\" library=\"nolib\"")),
       QStringLiteral("tag <part> references undefined library 'nolib'")},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    const tToolRun tool = RunTool(c.text);
    EXPECT_EQ(tool.run.exitCode, 1) << S(tool.report);
    EXPECT_TRUE(tool.report.contains(QStringLiteral("Error:"))) << S(tool.report);
    EXPECT_TRUE(tool.report.contains(c.message)) << S(tool.report);
    EXPECT_TRUE(tool.out.isEmpty());
  }
}

TEST(SchematicFile, UnusedPartIsDroppedWithAWarningNamingItsLine)
{
  const QString unused = QStringLiteral("<part name=\"R3\" library=\"rlib\" deviceset=\"R\" device=\"0805\"/>\n");
  const QString text = FixtureWith(kLabelLine, QString());
  QString withUnused = text;
  withUnused.replace(QStringLiteral("</parts>\n"), unused + QStringLiteral("</parts>\n"));
  const int line = withUnused.left(withUnused.indexOf(unused)).count(QLatin1Char('\n')) + 1;

  const tToolRun tool = RunTool(withUnused);
  ASSERT_EQ(tool.run.exitCode, 0) << S(tool.report);
  EXPECT_TRUE(tool.report.contains(QStringLiteral("line %1: ignoring unused part 'R3'").arg(line))) << S(tool.report);
  EXPECT_EQ(S(tool.out), S(text)) << "the unused part is gone, the used ones stay";
}

// ---- the writer's canonical forms ----

TEST(SchematicElement, EmptySchematicWritesTheSixContainers)
{
  tLoadedDrawing loaded =
      DrawingFromText(Document(QStringLiteral("<schematic>\n</schematic>\n")), QStringLiteral("empty.sch"));
  ASSERT_TRUE(SchematicOf(loaded)) << S(loaded.report);
  EXPECT_EQ(S(loaded.report), "");
  EXPECT_EQ(S(SchematicText(*loaded.drawing)),
            "<schematic>\n<libraries>\n</libraries>\n<attributes>\n</attributes>\n<variantdefs>\n</variantdefs>\n"
            "<classes>\n</classes>\n<parts>\n</parts>\n<sheets>\n</sheets>\n</schematic>\n");
}

TEST(SchematicElement, AttributesSortedFormatsEscapedUnknownsWarned)
{
  const QString element = QStringLiteral(
      "<schematic xrefpart=\"a&quot;b\" colour=\"red\">\n"
      "<attributes mode=\"x\">\n<attribute name=\"b\" value=\"2\"/>\n<attribute name=\"A\" value=\"1\"/>\n"
      "<bogus/>\n</attributes>\n"
      "<widgets/>\n"
      "<parts>\n</parts>\n"
      "</schematic>\n");
  tLoadedDrawing loaded = DrawingFromText(Document(element), QStringLiteral("a.sch"));
  ASSERT_TRUE(SchematicOf(loaded)) << S(loaded.report);
  for (const char* warning :
       {"unknown attribute 'colour' in tag <schematic>", "unknown attribute 'mode' in tag <attributes>",
        "skipped unexpected tag <bogus>", "skipped unexpected tag <widgets>"})
    EXPECT_TRUE(loaded.report.contains(QString::fromLatin1(warning))) << warning << "\n" << S(loaded.report);
  const QString written = SchematicText(*loaded.drawing);
  EXPECT_TRUE(written.startsWith(QStringLiteral("<schematic xrefpart=\"a&quot;b\">\n"))) << S(written);
  EXPECT_TRUE(written.contains(QStringLiteral(
      "<attributes>\n<attribute name=\"A\" value=\"1\"/>\n<attribute name=\"B\" value=\"2\"/>\n</attributes>\n")))
      << S(written);
}

TEST(SchematicElement, GlobalAttributesAreWrittenInCodeUnitOrder)
{
  tLoadedDrawing loaded =
      DrawingFromText(Document(QStringLiteral("<schematic>\n</schematic>\n")), QStringLiteral("a.sch"));
  oSchematic* schematic = loaded.drawing ? loaded.drawing->GetSchematic() : nullptr;
  ASSERT_TRUE(schematic);
  schematic->GlobalAttributes().insert(QStringLiteral("B"), QStringLiteral("2"));
  schematic->GlobalAttributes().insert(QStringLiteral("a"), QStringLiteral("3"));
  schematic->GlobalAttributes().insert(QStringLiteral("A"), QStringLiteral("1"));
  EXPECT_TRUE(SchematicText(*loaded.drawing)
                  .contains(QStringLiteral("<attribute name=\"A\" value=\"1\"/>\n<attribute name=\"B\" value=\"2\"/>\n"
                                           "<attribute name=\"a\" value=\"3\"/>\n")));
}

TEST(SchematicElement, GroupsAreLeftOutWhenTheWriterOmitsThem)
{
  SchematicTest::tSchematicFixture f;
  f.schematic->Groups().InsertAny(new SchematicTest::tGroup(f.schematic, QStringLiteral("G1"), true));
  for (bool omit : {false, true})
  {
    QString text;
    cXmlWriter writer(&text, false);
    writer.OmitGroupRefs = omit;
    f.schematic->WriteXml(writer);
    writer.flush();
    EXPECT_EQ(text.contains(QStringLiteral("<groups>\n</groups>\n")), !omit) << S(text);
    EXPECT_EQ(writer.WroteGroupRefs, !omit);
  }
}

// ---- approved errors ----

TEST(ApprovedErrors, HashTextsAreEncodedAndDecoded)
{
  struct tCase
  {
    const char* hash;
    const char* encoded;
  };
  const tCase cases[] = {
      {"ERC\tR1,R2\\x", "ERC,R1\\,R2\\\\x"},
      {"a\tb\tc", "a,b,c"},
      {"", ""},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.hash);
    EXPECT_EQ(S(EncodeErrorHash(QString::fromLatin1(c.hash))), c.encoded);
    EXPECT_EQ(S(DecodeErrorHash(QString::fromLatin1(c.encoded))), c.hash);
  }
  EXPECT_EQ(S(DecodeErrorHash(QStringLiteral("a\\"))), "a") << "a trailing backslash is dropped";
}

TEST(ApprovedErrors, ReadAndWrittenWithTheSchematic)
{
  const QString errors =
      QStringLiteral("<errors>\n<approved hash=\"ERC,R1\\,R2\\\\x\"/>\n<approved hash=\"B\"/>\n</errors>\n");
  const QString element = QStringLiteral(
                              "<schematic>\n<libraries>\n</libraries>\n<attributes>\n</attributes>\n"
                              "<variantdefs>\n</variantdefs>\n<classes>\n</classes>\n<parts>\n</parts>\n"
                              "<sheets>\n</sheets>\n") +
                          errors + QStringLiteral("</schematic>\n");
  tLoadedDrawing loaded = DrawingFromText(Document(element + QStringLiteral("<approved/>")), QStringLiteral("e.sch"));
  const oSchematic* schematic = SchematicOf(loaded);
  ASSERT_TRUE(schematic) << S(loaded.report);
  EXPECT_EQ(schematic->ApprovedErrors(), QStringList({QStringLiteral("ERC\tR1,R2\\x"), QStringLiteral("B")}));
  EXPECT_EQ(S(SchematicText(*loaded.drawing)), S(element));
}

// ---- sheets ----

namespace
{
const QString kEmptySheet = QStringLiteral(
    "<sheet>\n<plain>\n</plain>\n<instances>\n</instances>\n<busses>\n</busses>\n<nets>\n</nets>\n</sheet>\n");

QString SchematicWithSheet(const QString& sheet)
{
  return Document(QStringLiteral("<schematic>\n<sheets>\n") + sheet + QStringLiteral("</sheets>\n</schematic>\n"));
}
}  // namespace

TEST(SheetElement, EmptySheetWritesItsFourContainers)
{
  tLoadedDrawing loaded = DrawingFromText(SchematicWithSheet(QStringLiteral("<sheet/>\n")), QStringLiteral("s.sch"));
  ASSERT_TRUE(SchematicOf(loaded)) << S(loaded.report);
  EXPECT_EQ(S(Between(DrawingToText(*loaded.drawing), QStringLiteral("<sheet>"), QStringLiteral("</sheet>\n"))),
            S(kEmptySheet));
}

TEST(SheetElement, ChildrenInAnyOrderRepeatedOrUnexpected)
{
  const QString sheet = QStringLiteral(
      "<sheet number=\"3\">\n"
      "<nets>\n<net name=\"B\" class=\"0\">\n<segment>\n"
      "<wire x1=\"0\" y1=\"0\" x2=\"2.54\" y2=\"0\" width=\"0.1524\" layer=\"91\"/>\n</segment>\n</net>\n</nets>\n"
      "<description>first</description>\n"
      "<label x=\"0\" y=\"0\" size=\"1.778\" layer=\"95\"/>\n"
      "<plain>\n<junction x=\"0\" y=\"0\"/>\n<wire x1=\"0\" y1=\"5\" x2=\"2\" y2=\"5\" width=\"0.254\" layer=\"94\"/>\n"
      "</plain>\n"
      "<busses>\n<bus name=\"d[0..1],clk\">\n<segment>\n"
      "<wire x1=\"0\" y1=\"10\" x2=\"5\" y2=\"10\" width=\"0.762\" layer=\"92\"/>\n</segment>\n</bus>\n</busses>\n"
      "<busses>\n<bus name=\"CLK,D[0..1]\">\n<segment>\n"
      "<wire x1=\"0\" y1=\"20\" x2=\"5\" y2=\"20\" width=\"0.762\" layer=\"92\"/>\n</segment>\n</bus>\n</busses>\n"
      "<description>second &amp; last</description>\n"
      "<nets>\n<net name=\"A\" class=\"0\">\n<segment>\n"
      "<wire x1=\"0\" y1=\"30\" x2=\"2.54\" y2=\"30\" width=\"0.1524\" layer=\"91\"/>\n</segment>\n</net>\n</nets>\n"
      "</sheet>\n");
  tLoadedDrawing loaded = DrawingFromText(SchematicWithSheet(sheet), QStringLiteral("s.sch"));
  const oSchematic* schematic = SchematicOf(loaded);
  ASSERT_TRUE(schematic) << S(loaded.report);
  for (const char* warning : {"unknown attribute 'number' in tag <sheet>", "skipped unexpected tag <label>",
                              "skipped unexpected tag <junction>"})
    EXPECT_TRUE(loaded.report.contains(QString::fromLatin1(warning))) << warning << "\n" << S(loaded.report);
  ASSERT_EQ(schematic->SheetCount(), 1);
  const oSheet* read = schematic->GetSheet(1);
  EXPECT_EQ(S(read->Description()), "second & last");
  EXPECT_EQ(read->Children().Count(), 1);
  QStringList nets;
  for (oNet* net : read->Nets().Items())
    nets.append(net->GetName());
  EXPECT_EQ(nets, QStringList({QStringLiteral("B"), QStringLiteral("A")}));
  ASSERT_EQ(read->Buses().Count(), 1) << "two spellings of one bus are merged";
  EXPECT_EQ(read->Buses().First()->Children().Count(), 2);

  const QString written =
      Between(DrawingToText(*loaded.drawing), QStringLiteral("<sheet>"), QStringLiteral("</sheet>\n"));
  EXPECT_TRUE(written.startsWith(QStringLiteral("<sheet>\n<description>second &amp; last</description>\n<plain>\n")))
      << S(written);
  EXPECT_LT(written.indexOf(QStringLiteral("<net name=\"B\"")), written.indexOf(QStringLiteral("<net name=\"A\"")));
}

TEST(SheetElement, SelectionModeWritesOnlyPreparedSheets)
{
  SchematicTest::tSchematicFixture f;
  oSheet* first = f.AddSheet(f.schematic);
  oSheet* second = f.AddSheet(f.schematic);
  second->SetFlags(OBJ_UNSELECT_MASK);
  auto written = [](const oSheet* sheet)
  {
    QString text;
    cXmlWriter writer(&text, true);
    sheet->WriteXml(writer);
    writer.flush();
    return text;
  };
  EXPECT_EQ(S(written(first)), "") << "an unmarked sheet writes not even its start tag";

  PrepareSheetSelectiveWrite(first);
  EXPECT_EQ(S(written(first)), S(kEmptySheet));
  EXPECT_EQ(S(written(second)), "") << "the other sheets' marks are cleared";
}

// ---- old files ----

TEST(SchematicFile, ColonsInNetNamesOfOldFilesAreRepaired)
{
  const QString sheet = QStringLiteral(
      "<sheet>\n<nets>\n<net name=\"A:B\" class=\"0\">\n<segment>\n"
      "<wire x1=\"0\" y1=\"0\" x2=\"2.54\" y2=\"0\" width=\"0.1524\" layer=\"91\"/>\n</segment>\n</net>\n</nets>\n"
      "</sheet>\n");
  tLoadedDrawing loaded = DrawingFromText(
      Document(QStringLiteral("<schematic>\n<sheets>\n") + sheet + QStringLiteral("</sheets>\n</schematic>\n"), "6.4"),
      QStringLiteral("old.sch"));
  const oSchematic* schematic = SchematicOf(loaded);
  ASSERT_TRUE(schematic) << S(loaded.report);
  EXPECT_TRUE(schematic->GetSheet(1)->FindNet(QStringLiteral("A_B"))) << S(loaded.report);
  EXPECT_TRUE(loaded.report.contains(QStringLiteral("'A:B' -> 'A_B'"))) << S(loaded.report);

  const tToolRun tool = RunTool(Document(
      QStringLiteral("<schematic>\n<sheets>\n") + sheet + QStringLiteral("</sheets>\n</schematic>\n"), "9.5.1"));
  EXPECT_EQ(tool.run.exitCode, 1) << "a current file may not hold ':' in net names\n" << S(tool.report);
}

// ---- modules, approved errors from the error list, module instances ----

namespace
{
// A module that writes a one-line element with its name.
class tWrittenModule : public SchematicTest::tModule
{
public:
  using SchematicTest::tModule::tModule;
  void WriteXml(cXmlWriter& writer) const override { writer << "<module name=\"" << GetName() << "\"/>\n"; }
};

QString WriteSchematic(const oSchematic* schematic)
{
  QString text;
  cXmlWriter writer(&text, false);
  schematic->WriteXml(writer);
  writer.flush();
  return text;
}
}  // namespace

TEST(SchematicElement, ModulesAreWrittenAfterTheModulesTheirInstancesPlace)
{
  SchematicTest::tSchematicFixture f;
  auto add = [&](const char* name)
  {
    tWrittenModule* module = new tWrittenModule(f.schematic, QString::fromLatin1(name));
    f.schematic->Modules().InsertAny(module);
    f.AddSheet(module);
    return module;
  };
  tWrittenModule* m3 = add("M3");
  tWrittenModule* m2 = add("M2");
  tWrittenModule* m1 = add("M1");
  f.Place(m3->GetSheet(1), QStringLiteral("I2"), m2);
  f.Place(m2->GetSheet(1), QStringLiteral("I1"), m1);
  const QString text = WriteSchematic(f.schematic);
  EXPECT_TRUE(text.contains(
      QStringLiteral("<modules>\n<module name=\"M1\"/>\n<module name=\"M2\"/>\n<module name=\"M3\"/>\n</modules>\n")))
      << S(text);
}

TEST(SchematicElement, ApprovedErrorsAreWrittenEncoded)
{
  SchematicTest::tSchematicFixture f;
  f.schematic->ApprovedErrors() = QStringList({QStringLiteral("ERC\tA"), QStringLiteral("ERC\tB,C")});
  const QString text = WriteSchematic(f.schematic);
  EXPECT_TRUE(text.endsWith(QStringLiteral(
      "<errors>\n<approved hash=\"ERC,A\"/>\n<approved hash=\"ERC,B\\,C\"/>\n</errors>\n</schematic>\n")))
      << S(text);
  EXPECT_EQ(f.schematic->ApprovedErrors().size(), 2);
}

TEST(SheetElement, ModuleInstancesAreWrittenOnlyWhileOneIsLive)
{
  SchematicTest::tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  SchematicTest::tModule* module = f.AddModule(QStringLiteral("M"));
  oAny* instance = f.Place(sheet, QStringLiteral("I1"), module);
  auto written = [&]
  {
    QString text;
    cXmlWriter writer(&text, false);
    sheet->WriteXml(writer);
    writer.flush();
    return text;
  };
  EXPECT_TRUE(written().contains(QStringLiteral("<moduleinsts>\n")));
  {
    cObjListIterator<oAny*> walk(sheet->ModInsts());
    sheet->ModInsts().TakeAny(instance);
    EXPECT_FALSE(written().contains(QStringLiteral("<moduleinsts>"))) << "a removed entry not yet purged";
  }
  delete instance;
}
