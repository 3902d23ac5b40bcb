// Gate instances: names, attribute values, the instance element read and
// written, the unpopulated mark, renaming through the property record and
// the services the instances answer for pin references.

#include "o_instance.h"

#include "messages.h"
#include "o_attribute.h"
#include "o_deviceset.h"
#include "o_drawin.h"
#include "o_frame.h"
#include "settings.h"
#include "o_gate.h"
#include "o_label.h"
#include "o_library.h"
#include "o_part.h"
#include "o_pin.h"
#include "o_pinref.h"
#include "o_schematic.h"
#include "o_segment.h"
#include "o_sheet.h"
#include "o_symbol.h"
#include "o_text.h"
#include "o_variant.h"
#include "objectproperties.h"
#include "parsexml.h"
#include "talvorc.h"

#include "drawingtext.h"
#include "plainobjects.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
// Symbols: RES with two pins and the NAME and VALUE placeholders; UNIT with
// one pin. Device sets: R (one gate), IC (gates A and B), REQ (gate G$1 and
// the request gate P).
const char* const kLibrary =
    "<library name=\"lib\">"
    "<symbols>"
    "<symbol name=\"RES\">"
    "<text x=\"-2.54\" y=\"2\" size=\"1.778\" layer=\"95\">&gt;NAME</text>"
    "<text x=\"-2.54\" y=\"-3\" size=\"1.778\" layer=\"96\">&gt;value</text>"
    "<pin name=\"1\" x=\"-5.08\" y=\"0\" length=\"short\"/>"
    "<pin name=\"2\" x=\"5.08\" y=\"0\" length=\"short\" rot=\"R180\"/>"
    "</symbol>"
    "<symbol name=\"UNIT\"><pin name=\"A\" x=\"0\" y=\"0\" length=\"short\"/></symbol>"
    "</symbols>"
    "<devicesets>"
    "<deviceset name=\"R\"><gates><gate name=\"G$1\" symbol=\"RES\" x=\"0\" y=\"0\"/></gates>"
    "<devices><device name=\"\"/></devices></deviceset>"
    "<deviceset name=\"IC\"><gates><gate name=\"A\" symbol=\"UNIT\" x=\"0\" y=\"0\"/>"
    "<gate name=\"B\" symbol=\"UNIT\" x=\"0\" y=\"10\"/></gates>"
    "<devices><device name=\"\"/></devices></deviceset>"
    "<deviceset name=\"REQ\"><gates><gate name=\"G$1\" symbol=\"UNIT\" x=\"0\" y=\"0\"/>"
    "<gate name=\"P\" symbol=\"UNIT\" x=\"0\" y=\"10\" addlevel=\"request\"/></gates>"
    "<devices><device name=\"\"/></devices></deviceset>"
    "</devicesets>"
    "</library>";

struct tRead
{
  QStringList warnings;
  QString error;
  oInstance* instance = nullptr;
};

class Instances : public ::testing::Test
{
protected:
  void SetUp() override
  {
    drawing.reset(new oDrawing());
    tLayerAttributeTable& table = drawing->EditParameters().LayerAttributes();
    for (int layer = 1; layer <= 200; ++layer)
      table.flags[layer] = 0x0F;
    schematic.reset(new oSchematic(drawing.get()));
    cXmlReader reader(QString::fromLatin1(kLibrary));
    reader.SetFileVersion(QStringLiteral("9.6"));
    reader.readNextStartElement();
    library = XmlReadLibrary(reader, schematic.get(), tFileLocation());
    ASSERT_TRUE(library) << reader.errorString().toStdString();
    sheet = new oSheet(schematic.get());
    schematic->Sheets().Insert(sheet);
    second = new oSheet(schematic.get());
    schematic->Sheets().Insert(second);
  }
  void TearDown() override
  {
    schematic.reset();
    drawing.reset();
  }

  // Binds the part to an assembly-variant entry that leaves it unpopulated.
  static void Unpopulate(oPart* part)
  {
    oVariant* entry = new oVariant(part);
    entry->Set(nullptr, false, part->GetCurrentValue(), part->GetTechnology());
    part->Variants().Insert(entry);
    part->BindToEntry(entry, false);
  }

  oPart* AddPart(const QString& name, const QString& deviceSet)
  {
    oDeviceSet* set = library->FindDeviceSet(deviceSet);
    EXPECT_TRUE(set);
    oPart* part = new oPart(schematic.get());
    part->Init(name, QString(), set ? set->FindDevice(QString()) : nullptr, QString(), nullptr);
    schematic->Parts().Insert(part);
    return part;
  }

  oInstance* Place(oSheet* on, oPart* part, const QString& gate, int32_t x = 0, int32_t y = 0,
                   tRotation rotation = tRotation())
  {
    oInstance* instance = new oInstance(on);
    instance->SetPlacement(x, y, rotation, part, part->GetDeviceSet()->FindGate(gate));
    on->Instances().Insert(instance);
    return instance;
  }

  tRead Read(const QString& element, const QString& version = QStringLiteral("9.6"), oSheet* on = nullptr)
  {
    oSheet* target = on ? on : sheet;
    tRead result;
    cXmlReader reader(element);
    reader.SetFileVersion(version);
    reader.readNextStartElement();
    const int before = target->Instances().Count();
    XmlReadInstance(reader, target);
    result.warnings = reader.Warnings;
    if (reader.hasError())
      result.error = reader.errorString();
    if (target->Instances().Count() > before)
      result.instance = target->Instances().Items().last();
    return result;
  }

  static QString Written(const oAny& object) { return PlainObjects::Written(object); }

  std::unique_ptr<oDrawing> drawing;
  std::unique_ptr<oSchematic> schematic;
  oLibrary* library = nullptr;
  oSheet* sheet = nullptr;
  oSheet* second = nullptr;
};
}  // namespace

TEST_F(Instances, NamesCarryTheGateWhereItMatters)
{
  oPart* r1 = AddPart("R1", "R");
  oPart* ic1 = AddPart("IC1", "IC");
  oPart* u1 = AddPart("U1", "REQ");
  struct tCase
  {
    oPart* part;
    const char* gate;
    const char* name;
  };
  const tCase cases[] = {
      {r1, "G$1", "R1"},  // one gate: the part's name
      {ic1, "B", "IC1B"},  // two gates added without request
      {ic1, "A", "IC1A"},
      {u1, "G$1", "U1"},  // one gate besides a request gate
      {u1, "P", "U1P"},   // a request gate always carries its name
  };
  for (const tCase& c : cases)
  {
    oInstance* instance = Place(sheet, c.part, c.gate);
    EXPECT_EQ(instance->GetName(), QString(c.name)) << c.name;
  }
  oInstance empty(sheet);
  EXPECT_EQ(empty.GetName(), QString());
  EXPECT_EQ(empty.GetClassName(), QString("Instance"));
}

TEST_F(Instances, NameVariableSwitchesThePlaceholderOff)
{
  oPart* r1 = AddPart("R1", "R");
  oInstance* instance = Place(sheet, r1, "G$1");
  int mode = TEXT_SHOW_BOTH;
  EXPECT_EQ(instance->GetAttributeValueMode("NAME", mode, false), QString("R1"));
  EXPECT_EQ(mode, TEXT_SHOW_OFF);
  mode = TEXT_SHOW_VALUE;
  EXPECT_EQ(instance->GetAttributeValueMode("GATE", mode, false), QString("G$1"));
  EXPECT_EQ(mode, TEXT_SHOW_OFF);
  r1->SetValue("10k");
  mode = TEXT_SHOW_NAME;
  EXPECT_EQ(instance->GetAttributeValueMode("VALUE", mode, false), QString("10k"));
  EXPECT_EQ(mode, TEXT_SHOW_OFF);
  mode = TEXT_SHOW_NAME;
  EXPECT_TRUE(instance->GetAttributeValueMode("NO_SUCH_ATTRIBUTE", mode, false).isNull());
  EXPECT_EQ(mode, TEXT_SHOW_NAME);  // unknown: the placeholder keeps its mode
  mode = TEXT_SHOW_VALUE;
  const QString contact = instance->GetAttributeValueMode("CONTACT_XREF", mode, false);
  EXPECT_FALSE(contact.isNull());
  EXPECT_TRUE(contact.isEmpty());
}

TEST_F(Instances, PlaceholdersGiveNameAndMode)
{
  struct tCase
  {
    const char* text;
    const char* name;
    int mode;
  };
  const tCase cases[] = {
      {">NAME", "NAME", TEXT_SHOW_VALUE}, {">value!", "VALUE", TEXT_SHOW_OFF}, {">Part~", "PART", TEXT_SHOW_NAME},
      {">TOL=", "TOL", TEXT_SHOW_BOTH},   {">X ", "X", TEXT_SHOW_VALUE},
  };
  for (const tCase& c : cases)
  {
    int mode = -1;
    EXPECT_EQ(oInstance::PlaceholderName(c.text, &mode), QString(c.name)) << c.text;
    EXPECT_EQ(mode, c.mode) << c.text;
  }
  oPart* r1 = AddPart("R1", "R");
  oInstance* instance = Place(sheet, r1, "G$1");
  ASSERT_EQ(instance->GetPlaceholders().size(), 2);
}

TEST_F(Instances, ElementReadsAndWritesBack)
{
  AddPart("R1", "R");
  const QString text = "<instance part=\"R1\" gate=\"G$1\" x=\"2.54\" y=\"-5.08\" smashed=\"yes\" rot=\"MR270\"/>\n";
  const tRead read = Read(text);
  ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
  EXPECT_TRUE(read.warnings.isEmpty()) << read.warnings.join("\n").toStdString();
  ASSERT_TRUE(read.instance);
  EXPECT_EQ(read.instance->X(), 812800);
  EXPECT_EQ(read.instance->Y(), -1625600);
  EXPECT_TRUE(read.instance->GetRotation().IsMirrored());
  EXPECT_TRUE(read.instance->AttributeTextsBuilt());
  EXPECT_EQ(Written(*read.instance), text);
}

TEST_F(Instances, WriterAlwaysMarksTheInstanceSmashed)
{
  oPart* r1 = AddPart("R1", "R");
  oInstance* instance = Place(sheet, r1, "G$1", 320000, 0);
  EXPECT_EQ(Written(*instance), QString("<instance part=\"R1\" gate=\"G$1\" x=\"1\" y=\"0\" smashed=\"yes\"/>\n"));
}

TEST_F(Instances, RotationsOtherThanRightAnglesAreRefused)
{
  AddPart("R1", "R");
  const tRead read = Read("<instance part=\"R1\" gate=\"G$1\" x=\"0\" y=\"0\" rot=\"R45\"/>");
  ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
  ASSERT_EQ(read.warnings.size(), 1);
  EXPECT_TRUE(read.warnings[0].contains("invalid value 'R45' for attribute 'rot' in tag <instance>"))
      << read.warnings[0].toStdString();
  ASSERT_TRUE(read.instance);
  EXPECT_EQ(read.instance->GetRotation().Word(), 0);
}

TEST_F(Instances, UnknownAttributesAndChildrenAreWarnings)
{
  AddPart("R1", "R");
  const tRead read = Read("<instance part=\"R1\" gate=\"G$1\" x=\"0\" y=\"0\" colour=\"red\"><wire/></instance>");
  ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
  ASSERT_EQ(read.warnings.size(), 2);
  EXPECT_TRUE(read.warnings[0].contains("unknown attribute 'colour' in tag <instance>"));
  EXPECT_TRUE(read.warnings[1].contains("skipped unexpected tag <wire>"));
  EXPECT_TRUE(read.instance);
}

TEST_F(Instances, ReadingFaultsStopWithTheirMessages)
{
  AddPart("R1", "R");
  struct tCase
  {
    const char* element;
    const char* error;
  };
  const tCase cases[] = {
      {"<instance part=\"R1\" x=\"0\" y=\"0\"/>", "invalid/missing attribute 'gate' in tag <instance>"},
      {"<instance gate=\"G$1\" x=\"0\" y=\"0\"/>", "invalid/missing attribute 'part' in tag <instance>"},
      {"<instance part=\"R9\" gate=\"G$1\" x=\"0\" y=\"0\"/>",
       "attribute 'part' references undefined object 'R9' in tag <instance>"},
      {"<instance part=\"R1\" gate=\"Z\" x=\"0\" y=\"0\"/>",
       "attribute 'gate' references undefined object 'Z' in tag <instance>"},
  };
  for (const tCase& c : cases)
  {
    const tRead read = Read(c.element);
    EXPECT_TRUE(read.error.contains(c.error)) << c.element << ": " << read.error.toStdString();
    EXPECT_FALSE(read.instance) << c.element;
  }
  EXPECT_EQ(sheet->Instances().Count(), 0);
}

TEST_F(Instances, AGateIsPlacedOnlyOnce)
{
  AddPart("R1", "R");
  const QString element = "<instance part=\"R1\" gate=\"G$1\" x=\"0\" y=\"0\"/>";
  ASSERT_TRUE(Read(element).instance);
  const tRead sameSheet = Read(element);
  EXPECT_TRUE(sameSheet.error.contains("gate 'G$1' of part 'R1' already used")) << sameSheet.error.toStdString();
  EXPECT_FALSE(sameSheet.instance);
  const tRead otherSheet = Read(element, "9.6", second);
  EXPECT_TRUE(otherSheet.error.contains("gate 'G$1' of part 'R1' already used")) << otherSheet.error.toStdString();
  EXPECT_EQ(second->Instances().Count(), 0);
}

TEST_F(Instances, ReadingAnInstanceUsesItsPart)
{
  oPart* r1 = AddPart("R1", "R");
  cXmlReader reader("<instance part=\"R1\" gate=\"G$1\" x=\"0\" y=\"0\"/>");
  reader.SetFileVersion("9.6");
  reader.UnusedParts.insert(r1, 3);
  reader.readNextStartElement();
  XmlReadInstance(reader, sheet);
  EXPECT_FALSE(reader.hasError());
  EXPECT_FALSE(reader.UnusedParts.contains(r1));
}

TEST_F(Instances, SimulationLabelsAreNotWritten)
{
  oPart* r1 = AddPart("R1", "R");
  oInstance* instance = Place(sheet, r1, "G$1");
  oLabel* label = new oLabel(instance);
  label->SetFixedText("1.5V");
  instance->AddChild(label);
  EXPECT_EQ(instance->FindSimulationLabel(), label);
  const QString written = Written(*instance);
  EXPECT_FALSE(written.contains("<label")) << written.toStdString();
  instance->RemoveSimulationLabels();
  EXPECT_EQ(instance->FindSimulationLabel(), nullptr);
  EXPECT_EQ(instance->Children().Count(), 0);
}

TEST_F(Instances, UnpopulatedMarkFollowsItsScaling)
{
  oPart* r1 = AddPart("R1", "R");
  oInstance* instance = Place(sheet, r1, "G$1", 3200000, 0);
  tPoint lines[4];
  int32_t width = 0;
  EXPECT_FALSE(instance->GetUnpopulatedMark(lines, width));  // populated

  Unpopulate(r1);
  // The box of the symbol as the instance shows it (its placeholders
  // resolved against the instance).
  tRect box;
  {
    tInstanceContextScope context(instance);
    box = instance->GetSymbol()->GetBoundingRect();
  }
  ASSERT_FALSE(box.IsEmpty());

  cTalvoRc::Instance().SetString("Option.UnpopulatedMarkScaling", "1");
  ASSERT_TRUE(instance->GetUnpopulatedMark(lines, width));
  EXPECT_EQ(width, 128000);
  EXPECT_EQ(lines[0].x, box.x1 + 3200000 + 64000);
  EXPECT_EQ(lines[0].y, box.y1 + 64000);
  EXPECT_EQ(lines[1].x, box.x2 + 3200000 - 64000);
  EXPECT_EQ(lines[1].y, box.y2 - 64000);

  cTalvoRc::Instance().SetString("Option.UnpopulatedMarkScaling", "2");
  ASSERT_TRUE(instance->GetUnpopulatedMark(lines, width));
  EXPECT_EQ(width, 256000);
  tRect doubled = box;
  doubled.Scale(2.0);
  EXPECT_EQ(lines[0].x, doubled.x1 + 3200000 + 128000);
  EXPECT_EQ(lines[1].y, doubled.y2 - 128000);

  cTalvoRc::Instance().SetString("Option.UnpopulatedMarkScaling", "0");
  EXPECT_FALSE(instance->GetUnpopulatedMark(lines, width));
}

TEST_F(Instances, PinsArePlacedByTheInstance)
{
  oPart* r1 = AddPart("R1", "R");
  oInstance* instance = Place(sheet, r1, "G$1", 3200000, 320000, tRotation(tRotation::QUARTER_TURN));
  EXPECT_EQ(instance->GetPins().size(), 2);
  // Pin 1 at (-5.08, 0) turned by 90 degrees lies at (0, -5.08) from the origin.
  oPin* pin = instance->FindPinAt(3200000, 320000 - 1625600);
  ASSERT_TRUE(pin);
  EXPECT_EQ(pin->GetName(), QString("1"));
  EXPECT_EQ(instance->FindPinAt(3200000 - 1625600, 320000), nullptr);
}

TEST_F(Instances, RenamingToAUsedNameIsRefused)
{
  std::istringstream in(std::string(20, '\n'));
  std::ostringstream err, out;
  SetConsoleStreams(&in, &err, &out);
  oPart* r1 = AddPart("R1", "R");
  AddPart("R2", "R");
  oInstance* instance = Place(sheet, r1, "G$1");

  tObjectProperties properties;
  properties.Name = "R2";
  properties.Changed.Include(PROP_NAME);
  EXPECT_FALSE(instance->SetProperties(properties));
  EXPECT_EQ(r1->GetName(), QString("R1"));
  EXPECT_NE(err.str().find("Name 'R2' already exists!"), std::string::npos) << err.str();

  properties = tObjectProperties();
  properties.Name = "R7";
  properties.Changed.Include(PROP_NAME);
  EXPECT_TRUE(instance->SetProperties(properties));
  EXPECT_EQ(r1->GetName(), QString("R7"));
  SetConsoleStreams(nullptr, nullptr, nullptr);
}

TEST_F(Instances, CopiesCompareEqualAndExchange)
{
  oPart* r1 = AddPart("R1", "R");
  oInstance* a = Place(sheet, r1, "G$1", 0, 0);
  std::unique_ptr<oAny> copy(a->Duplicate());
  EXPECT_TRUE(a->IsEqual(*copy));
  oInstance b(sheet);
  b.SetPlacement(320000, 0, tRotation(), r1, a->GetGate());
  EXPECT_FALSE(a->IsEqual(b));
  a->Exchange(b);
  EXPECT_EQ(a->X(), 320000);
  EXPECT_EQ(b.X(), 0);
  EXPECT_TRUE(b.IsEqual(*copy));
}

namespace
{
// Records the lines drawn on it.
class tLineRecorder : public AnyPlotDevice
{
public:
  struct tLine
  {
    int32_t x1, y1, x2, y2, width;
    int layer;
  };
  void WideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int layer) override
  {
    lines.push_back({x1, y1, x2, y2, width, layer});
  }
  using AnyPlotDevice::WideLine;
  int OutputKind() const override { return outputKind; }
  std::vector<tLine> lines;
  int outputKind = 3;

  int Count(int layer, int32_t width) const
  {
    int count = 0;
    for (const tLine& line : lines)
      if (line.layer == layer && line.width == width)
        ++count;
    return count;
  }
};
}  // namespace

TEST_F(Instances, NamePlaceholderShowsNothingAtTheInstance)
{
  oPart* r1 = AddPart("R1", "R");
  oInstance* instance = Place(sheet, r1, "G$1");
  const QVector<oText*> placeholders = instance->GetPlaceholders();
  ASSERT_EQ(placeholders.size(), 2);
  EXPECT_EQ(placeholders[0]->GetText(), QString(">NAME"));
  tInstanceContextScope context(instance);
  EXPECT_EQ(InstanceVariableContext(drawing.get()), instance);
  EXPECT_EQ(placeholders[0]->GetDisplayText(), QString(""));
}

TEST_F(Instances, ContextIsRestoredAfterwards)
{
  oPart* r1 = AddPart("R1", "R");
  oPart* r2 = AddPart("R2", "R");
  oInstance* a = Place(sheet, r1, "G$1");
  oInstance* b = Place(sheet, r2, "G$1");
  {
    tInstanceContextScope outer(a, &drawing->EditParameters());
    EXPECT_EQ(DeviceSetDrawState(&drawing->EditParameters()).gate, a->GetGate());
    {
      tInstanceContextScope inner(b);
      EXPECT_EQ(InstanceVariableContext(drawing.get()), b);
    }
    EXPECT_EQ(InstanceVariableContext(drawing.get()), a);
  }
  EXPECT_EQ(InstanceVariableContext(drawing.get()), nullptr);
  EXPECT_EQ(DeviceSetDrawState(&drawing->EditParameters()).gate, nullptr);
}

TEST_F(Instances, CrossReferenceTextFollowsThePartFormat)
{
  oPart* r1 = AddPart("R1", "R");
  oInstance* instance = Place(second, r1, "G$1", 100, 200);
  schematic->SetXrefPartFormat("/%S.%C%R");
  EXPECT_EQ(instance->GetXrefText(), QString("/2.??"));  // no frame on the sheet
  // A frame of four by four cells of 500 without border strips.
  oFrame* frame = new oFrame(second);
  frame->Set(-1000, -1000, 1000, 1000, 94, 4, 4, 0);
  second->Children().Insert(frame);
  EXPECT_EQ(instance->GetXrefText(), QString("/2.3B"));
  schematic->SetXrefPartFormat("%C-%R on %S");
  EXPECT_EQ(instance->GetXrefText(), QString("3-B on 2"));
}

TEST_F(Instances, FrameCellsComeFromAPlacedFrameSymbolUnlessTheSheetHasAFrame)
{
  // RES carries a frame of four columns and two rows (cells of 500) at its
  // origin; placed at (10000, 0) it frames the sheet.
  oFrame* symbolFrame = new oFrame(library->FindSymbol("RES"));
  symbolFrame->Set(0, 0, 2000, 1000, 94, 4, 2, 0);
  library->FindSymbol("RES")->Children().Insert(symbolFrame);
  Place(sheet, AddPart("FRAME1", "R"), "G$1", 10000, 0);
  oInstance* inside = Place(sheet, AddPart("U1", "IC"), "A", 10600, 100);
  oInstance* left = Place(sheet, AddPart("U2", "IC"), "A", 0, 900);
  struct tCase
  {
    oInstance* instance;
    int column, row;
  };
  for (const tCase& c : {tCase{inside, 2, 2}, tCase{left, 1, 1}})
  {
    int column = -1, row = -1;
    c.instance->GetFrameCell(column, row);
    EXPECT_EQ(column, c.column);
    EXPECT_EQ(row, c.row);
  }

  // A frame among the sheet's own objects goes first.
  oFrame* plain = new oFrame(sheet);
  plain->Set(10000, 0, 12000, 2000, 94, -2, -2, 0);
  sheet->Children().Insert(plain);
  int column = -1, row = -1;
  inside->GetFrameCell(column, row);
  EXPECT_EQ(column, 2);  // columns counted from the right
  EXPECT_EQ(row, 1);     // rows counted from the bottom
}

TEST_F(Instances, DrawingShowsOriginAndUnpopulatedCross)
{
  cTalvoRc::Instance().SetString("Option.UnpopulatedMarkScaling", "1");
  oPart* r1 = AddPart("R1", "R");
  oInstance* instance = Place(sheet, r1, "G$1", 640000, 0);

  tLineRecorder populated;
  populated.outputKind = 0;  // the screen
  instance->Draw(&populated, &drawing->EditParameters(), tTransform::Identity());
  EXPECT_EQ(populated.Count(INSTANCE_LAYER, 0), 2);  // the origin cross
  EXPECT_EQ(populated.Count(INSTANCE_LAYER, INSTANCE_UNPOPULATED_WIDTH), 0);
  bool horizontal = false;
  for (const tLineRecorder::tLine& line : populated.lines)
    if (line.layer == INSTANCE_LAYER && line.width == 0 && line.y1 == 0 && line.y2 == 0)
      horizontal = line.x1 == 640000 - INSTANCE_ORIGIN_SIZE && line.x2 == 640000 + INSTANCE_ORIGIN_SIZE;
  EXPECT_TRUE(horizontal);

  Unpopulate(r1);
  tLineRecorder unpopulated;
  unpopulated.outputKind = 0;
  instance->Draw(&unpopulated, &drawing->EditParameters(), tTransform::Identity());
  EXPECT_EQ(unpopulated.Count(INSTANCE_LAYER, INSTANCE_UNPOPULATED_WIDTH), 2);
}

TEST_F(Instances, OldFilesGetAttributeTextsFromThePlaceholders)
{
  AddPart("R1", "R");
  AddPart("R2", "R");
  AddPart("R3", "R");
  struct tCase
  {
    const char* element;
    const char* version;
    int texts;
  };
  const tCase cases[] = {
      {"<instance part=\"R1\" gate=\"G$1\" x=\"10\" y=\"0\"/>", "9.1", 2},
      {"<instance part=\"R2\" gate=\"G$1\" x=\"10\" y=\"0\"/>", "9.2", 0},
      {"<instance part=\"R3\" gate=\"G$1\" x=\"10\" y=\"0\" smashed=\"yes\"/>", "9.1", 0},
  };
  for (const tCase& c : cases)
  {
    const tRead read = Read(c.element, c.version);
    ASSERT_TRUE(read.instance) << c.element << read.error.toStdString();
    EXPECT_EQ(read.instance->Children().Count(), c.texts) << c.element << " " << c.version;
    EXPECT_TRUE(read.instance->AttributeTextsBuilt());
  }
  // The NAME text sits at the placeholder's place relative to the origin
  // and shows the instance's name.
  oInstance* first = sheet->Instances().First();
  oAttribute* name = first->FindAttribute("NAME", false);
  ASSERT_TRUE(name);
  EXPECT_EQ(name->X(), 3200000 - 812800);
  EXPECT_EQ(name->Y(), 640000);
  EXPECT_EQ(name->GetLayer(), 95);
  EXPECT_TRUE(name->GetText().isNull());
  EXPECT_EQ(name->GetDisplayText(), QString("R1"));
  EXPECT_EQ(first->FindAttribute("NAME", true), nullptr);  // a system name is skipped when asked
  EXPECT_TRUE(first->FindAttribute("VALUE", false));
}

TEST_F(Instances, AttributeChildrenReadAndWriteBack)
{
  AddPart("R1", "R");
  const tRead read = Read(
      "<instance part=\"R1\" gate=\"G$1\" x=\"0\" y=\"0\" smashed=\"yes\">"
      "<attribute name=\"NAME\" x=\"1\" y=\"2\" size=\"1.778\" layer=\"95\"/>"
      "</instance>");
  ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
  EXPECT_TRUE(read.warnings.isEmpty()) << read.warnings.join("\n").toStdString();
  ASSERT_TRUE(read.instance);
  ASSERT_EQ(read.instance->Children().Count(), 1);
  const QString written = Written(*read.instance);
  EXPECT_TRUE(written.startsWith("<instance part=\"R1\" gate=\"G$1\" x=\"0\" y=\"0\" smashed=\"yes\">\n<attribute"))
      << written.toStdString();
  EXPECT_TRUE(written.endsWith("</instance>\n")) << written.toStdString();

  // An instance left without children stays on its sheet.
  read.instance->RemoveChild(read.instance->Children().First(), false);
  EXPECT_EQ(read.instance->Children().Count(), 0);
  EXPECT_EQ(read.instance->GetParent(), sheet);
  EXPECT_TRUE(sheet->Instances().Contains(read.instance));
}

TEST_F(Instances, AddedAttributeTextHandsItsValueToThePart)
{
  oPart* r1 = AddPart("R1", "R");
  oInstance* instance = Place(sheet, r1, "G$1");
  oAttribute* tolerance = new oAttribute(instance);
  tolerance->SetProperties(0, 0, 568960, 8, 0, tRotation(), 96, TEXT_SHOW_VALUE, "TOL", "5%", 0);
  instance->AddAttributeText(tolerance);
  EXPECT_TRUE(tolerance->GetText().isNull());
  EXPECT_EQ(r1->GetAttributeValue("TOL", false, false), QString("5%"));
  EXPECT_EQ(instance->FindAttribute("TOL", true), tolerance);
  EXPECT_EQ(tolerance->GetValue(), QString("5%"));
}

TEST_F(Instances, RebuildingDropsSystemTextsAndMakesThemAgain)
{
  oPart* r1 = AddPart("R1", "R");
  oInstance* instance = Place(sheet, r1, "G$1", 320000, 0, tRotation(tRotation::QUARTER_TURN));
  EXPECT_TRUE(instance->CreateAttributeTexts());
  EXPECT_EQ(instance->Children().Count(), 2);
  // Rebuilding removes the NAME and VALUE texts and makes them again.
  EXPECT_TRUE(instance->CreateAttributeTexts());
  EXPECT_EQ(instance->Children().Count(), 2);
  oAttribute* name = instance->FindAttribute("NAME", false);
  ASSERT_TRUE(name);
  // (-2.54, 2) turned by 90 degrees: (-2, -2.54), then moved by (1, 0).
  EXPECT_EQ(name->X(), 320000 - 640000);
  EXPECT_EQ(name->Y(), -812800);
  EXPECT_EQ(name->GetRotation().Angle(), tRotation::QUARTER_TURN);
  instance->RemoveObsoleteAttributeTexts();
  EXPECT_EQ(instance->Children().Count(), 0);
}

namespace
{
// The hand-written schematic of the round-trip tests, without its net label
// (labels are not the business of these tests).
QString FixtureText()
{
  QString text = TalvoTest::ReadFile(QStringLiteral(TALVO_TEST_DATA_DIR "/schematic/roundtrip.sch"));
  const int label = text.indexOf(QLatin1String("<label "));
  if (label >= 0)
    text.remove(label, text.indexOf(QLatin1Char('\n'), label) - label + 1);
  return text;
}

const char* const kFixtureInstances =
    "<instance part=\"R1\" gate=\"G$1\" x=\"0\" y=\"0\" smashed=\"yes\"/>\n"
    "<instance part=\"R2\" gate=\"G$1\" x=\"15.24\" y=\"0\" smashed=\"yes\"/>\n";
}  // namespace

TEST(InstancesInFiles, RotatedInstancesWithAttributeTextsRoundTrip)
{
  const QString text = FixtureText();
  ASSERT_TRUE(text.contains(kFixtureInstances));
  QString changed = text;
  changed.replace(kFixtureInstances,
                  "<instance part=\"R1\" gate=\"G$1\" x=\"0\" y=\"0\" smashed=\"yes\" rot=\"MR90\">\n"
                  "<attribute name=\"NAME\" x=\"1.27\" y=\"2.54\" size=\"1.778\" layer=\"95\"/>\n"
                  "</instance>\n"
                  "<instance part=\"R2\" gate=\"G$1\" x=\"15.24\" y=\"0\" smashed=\"yes\" rot=\"R180\"/>\n");
  QString report;
  const QString written = TalvoTest::RoundTripText(changed, &report, "instances.sch");
  EXPECT_TRUE(report.isEmpty()) << report.toStdString();
  EXPECT_EQ(written.toStdString(), changed.toStdString());
}

TEST(InstancesInFiles, FaultsStopTheLoad)
{
  const QString text = FixtureText();
  ASSERT_TRUE(text.contains(kFixtureInstances));
  struct tCase
  {
    const char* instances;
    const char* message;
  };
  const tCase cases[] = {
      {"<instance part=\"R1\" gate=\"G$1\" x=\"0\" y=\"0\" smashed=\"yes\"/>\n"
       "<instance part=\"R1\" gate=\"G$1\" x=\"5.08\" y=\"0\" smashed=\"yes\"/>\n",
       "gate 'G$1' of part 'R1' already used"},
      {"<instance part=\"R7\" gate=\"G$1\" x=\"0\" y=\"0\" smashed=\"yes\"/>\n",
       "attribute 'part' references undefined object 'R7' in tag <instance>"},
      {"<instance part=\"R1\" gate=\"G$2\" x=\"0\" y=\"0\" smashed=\"yes\"/>\n",
       "attribute 'gate' references undefined object 'G$2' in tag <instance>"},
  };
  for (const tCase& c : cases)
  {
    QString changed = text;
    changed.replace(kFixtureInstances, c.instances);
    const TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(changed, "faults.sch");
    EXPECT_FALSE(loaded.drawing) << c.message;
    EXPECT_TRUE(loaded.report.contains(c.message)) << loaded.report.toStdString();
  }
}
