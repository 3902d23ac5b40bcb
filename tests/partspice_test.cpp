// What a part answers for the circuit simulation: the mapping that applies,
// prefix and model, the model text and the tests on it, the prefix check
// against the element table with its messages, and the automatic prefix.

#include "o_part.h"
#include "o_deviceset.h"
#include "o_schematic.h"
#include "spicepinmap.h"
#include "support/drawingtext.h"
#include "support/messagerecorder.h"
#include "support/testenv.h"
#include "support/undofixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <memory>

namespace
{
QString Symbol(const char* name, const QStringList& pins, const char* direction = "pas")
{
  QString text = QStringLiteral("<symbol name=\"%1\">\n").arg(QLatin1String(name));
  int x = 0;
  for (const QString& pin : pins)
    text += QStringLiteral("<pin name=\"%1\" x=\"%2\" y=\"0\" length=\"short\" direction=\"%3\"/>\n")
                .arg(pin)
                .arg(x += 5)
                .arg(QLatin1String(direction));
  return text + QStringLiteral("</symbol>\n");
}

// A device set without package over the gates (name, symbol).
QString DeviceSet(const char* name, const QStringList& gates)
{
  QString text = QStringLiteral("<deviceset name=\"%1\">\n<gates>\n").arg(QLatin1String(name));
  for (const QString& gate : gates)
    text += QStringLiteral("<gate name=\"%1\" symbol=\"%2\" x=\"0\" y=\"0\"/>\n")
                .arg(gate.section(QLatin1Char('/'), 0, 0), gate.section(QLatin1Char('/'), 1, 1));
  return text + QStringLiteral("</gates>\n<devices>\n<device name=\"\">\n<technologies>\n<technology/>\n"
                               "</technologies>\n</device>\n</devices>\n</deviceset>\n");
}

QString SchematicText()
{
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n"
             "<talvo version=\"9.5.1\">\n<drawing>\n<settings>\n<setting alwaysvectorfont=\"no\"/>\n</settings>\n"
             "<grid distance=\"0.1\" unitdist=\"inch\" unit=\"inch\" style=\"lines\" multiple=\"1\" display=\"no\" "
             "altdistance=\"0.01\" altunitdist=\"inch\" altunit=\"inch\"/>\n<layers>\n"
             "<layer number=\"94\" name=\"Symbols\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "</layers>\n<schematic>\n<libraries>\n<library name=\"lib\">\n<symbols>\n") +
         Symbol("RES", {"A", "B"}) + Symbol("ONE", {"A"}) + Symbol("TRI", {"A", "B", "C"}) +
         Symbol("GNDSYM", {"GND"}, "sup") + Symbol("VCCSYM", {"VCC"}, "sup") +
         QStringLiteral("</symbols>\n<devicesets>\n") + DeviceSet("R", {"G$1/RES"}) +
         DeviceSet("PAIR", {"A/ONE", "B/ONE"}) + DeviceSet("MIX", {"A/TRI", "B/ONE"}) +
         DeviceSet("GND", {"G$1/GNDSYM"}) + DeviceSet("VCC", {"G$1/VCCSYM"}) +
         QStringLiteral(
             "</devicesets>\n</library>\n</libraries>\n<attributes>\n</attributes>\n<variantdefs>\n</variantdefs>\n"
             "<classes>\n<class number=\"0\" name=\"default\" width=\"0\" drill=\"0\"/>\n</classes>\n<parts>\n"
             "<part name=\"R5\" library=\"lib\" deviceset=\"R\" device=\"\"/>\n"
             "<part name=\"U1\" library=\"lib\" deviceset=\"R\" device=\"\"/>\n"
             "<part name=\"P1\" library=\"lib\" deviceset=\"PAIR\" device=\"\"/>\n"
             "<part name=\"M1\" library=\"lib\" deviceset=\"MIX\" device=\"\"/>\n"
             "<part name=\"GND1\" library=\"lib\" deviceset=\"GND\" device=\"\"/>\n"
             "<part name=\"VCC1\" library=\"lib\" deviceset=\"VCC\" device=\"\"/>\n"
             "</parts>\n<sheets>\n<sheet>\n<plain>\n</plain>\n<instances>\n"
             "<instance part=\"R5\" gate=\"G$1\" x=\"0\" y=\"0\"/>\n"
             "<instance part=\"U1\" gate=\"G$1\" x=\"0\" y=\"10.16\"/>\n"
             "<instance part=\"P1\" gate=\"A\" x=\"0\" y=\"20.32\"/>\n"
             "<instance part=\"M1\" gate=\"A\" x=\"0\" y=\"30.48\"/>\n"
             "<instance part=\"GND1\" gate=\"G$1\" x=\"0\" y=\"40.64\"/>\n"
             "<instance part=\"VCC1\" gate=\"G$1\" x=\"0\" y=\"50.8\"/>\n"
             "</instances>\n<busses>\n</busses>\n"
             "<nets>\n</nets>\n</sheet>\n</sheets>\n</schematic>\n</drawing>\n</talvo>\n");
}

std::shared_ptr<oSpicePinMapping> Mapping(bool valid, bool userMap, const char* prefix, const char* model,
                                          const char* text)
{
  auto mapping = std::make_shared<oSpicePinMapping>();
  if (valid)
  {
    mapping->SetPinOrder(QStringLiteral("G$1"), QStringLiteral("A"), 1);
    mapping->SetPinOrder(QStringLiteral("G$1"), QStringLiteral("B"), 2);
  }
  mapping->SetUserMap(userMap);
  mapping->SetSpicePrefix(QLatin1String(prefix));
  mapping->SetModelName(QLatin1String(model));
  mapping->SetModelText(QLatin1String(text));
  return mapping;
}

class PartSpice : public ::testing::Test
{
protected:
  void SetUp() override
  {
    loaded = TalvoTest::DrawingFromText(SchematicText(), QStringLiteral("spice.sch"));
    ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
    schematic = loaded.drawing->GetContent()->AsSchematic();
    ASSERT_TRUE(schematic);
  }
  oPart* Part(const char* name) const { return schematic->FindPart(QLatin1String(name)); }
  void SetAttribute(const char* part, const char* name, const char* value)
  {
    Part(part)->SetAttribute(QLatin1String(name), QLatin1String(value));
  }

  TalvoTest::tLoadedDrawing loaded;
  oSchematic* schematic = nullptr;
};

TEST_F(PartSpice, TheApplicableMapping)
{
  oPart* part = Part("U1");
  EXPECT_FALSE(part->GetSpicePinMapping());
  EXPECT_EQ(part->GetSpicePrefix(), QString());
  EXPECT_EQ(part->GetSpiceModel(), QString());

  part->GetDeviceSet()->SetSpicePinMapping(Mapping(true, false, "D", "DSET", ""));
  part->SetOwnSpicePinMapping(Mapping(false, false, "Q", "OWN", ""));  // not valid: the device set's applies
  EXPECT_EQ(part->GetSpicePrefix(), QStringLiteral("D"));
  EXPECT_EQ(part->GetSpiceModel(), QStringLiteral("DSET"));

  part->SetOwnSpicePinMapping(Mapping(true, false, "Q", "OWN", ".MODEL OWN NPN"));
  EXPECT_EQ(part->GetSpicePrefix(), QStringLiteral("Q"));
  EXPECT_EQ(part->GetInlineSpiceModel(), QStringLiteral(".MODEL OWN NPN"));

  // A user map reads the attributes, the schematic's global ones included.
  part->SetOwnSpicePinMapping(Mapping(true, true, "Q", "OWN", ".MODEL OWN NPN"));
  schematic->GlobalAttributes().insert(QStringLiteral("SPICEMODEL"), QStringLiteral("GLOBALMODEL"));
  SetAttribute("U1", "SPICEPREFIX", "X");
  EXPECT_EQ(part->GetSpicePrefix(), QStringLiteral("X"));
  EXPECT_EQ(part->GetSpiceModel(), QStringLiteral("GLOBALMODEL"));
  EXPECT_EQ(part->GetInlineSpiceModel(), QString());
}

TEST_F(PartSpice, ModelTextInlineOrFromTheModelFile)
{
  const QString folder = TalvoTest::NewTempDir(QStringLiteral("spice"));
  loaded.drawing->SetFileName(QDir(folder).filePath(QStringLiteral("spice.sch")));
  QFile file(QDir(folder).filePath(QStringLiteral("OPAMP.mdl")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(".MODEL DAC1 DAC_BRIDGE(out_low=0)\n");
  file.close();

  oPart* part = Part("U1");
  QString model = QStringLiteral("untouched");
  QString text = QStringLiteral("untouched");
  part->GetSpiceModelText(model, text);  // no mapping: both stay
  EXPECT_EQ(model, QStringLiteral("untouched"));
  EXPECT_EQ(text, QStringLiteral("untouched"));
  EXPECT_FALSE(part->IsBridgeModel());

  part->SetOwnSpicePinMapping(Mapping(true, false, "X", "OPAMP", ".MODEL A1 D_SOURCE(INPUT_FILE=\"x\")"));
  model.clear();
  part->GetSpiceModelText(model, text);
  EXPECT_EQ(text, QStringLiteral(".model a1 d_source(input_file=\"x\")"));
  EXPECT_EQ(model, QString());  // the file is not looked for
  EXPECT_TRUE(part->IsDigitalSourceModel());
  EXPECT_TRUE(part->IsDigitalModel());
  EXPECT_FALSE(part->IsBridgeModel());

  part->SetOwnSpicePinMapping(Mapping(true, false, "X", "OPAMP", ""));
  part->GetSpiceModelText(model, text);
  EXPECT_EQ(model, QStringLiteral("OPAMP"));
  EXPECT_EQ(text, QStringLiteral(".model dac1 dac_bridge(out_low=0)\n"));
  EXPECT_TRUE(part->IsBridgeModel());
  EXPECT_FALSE(part->IsDigitalModel());
  int where = -1;
  EXPECT_EQ(FindSpiceModelFile(loaded.drawing.get(), QStringLiteral("OPAMP"), &where), file.fileName());
  EXPECT_EQ(where, 1);
  EXPECT_TRUE(FindSpiceModelFile(loaded.drawing.get(), QStringLiteral("NONE"), &where).isNull());
  EXPECT_EQ(where, 0);
}

TEST_F(PartSpice, WhichPartsNeedAModel)
{
  struct tCase
  {
    const char* part;
    const char* attribute;  // set before asking, or null
    const char* value;
    bool requires;
  };
  const tCase cases[] = {
      {"R5", nullptr, nullptr, false},           // R needs no model
      {"U1", nullptr, nullptr, true},            // U does
      {"U1", "SPICEPREFIX", "c", false},         // letters compared ignoring case
      {"R5", "SPICEPREFIX", "X", true},          // the prefix before the name
      {"U1", "SPICEGROUND", "", false},          // a ground part never does
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(std::string(c.part) + " " + (c.attribute ? c.attribute : "") + "=" + (c.value ? c.value : ""));
    SetUp();
    if (c.attribute)
      SetAttribute(c.part, c.attribute, c.value);
    EXPECT_EQ(Part(c.part)->RequiresSpiceModel(), c.requires);
  }
}

TEST_F(PartSpice, PrefixCheckAgainstTheElementTable)
{
  struct tCase
  {
    const char* part;
    const char* prefix;
    bool fits;
    QStringList messages;
  };
  const tCase cases[] = {
      {"R5", "R", true, {}},
      {"R5", "N", false, {"[Part: R5] Invalid SPICE prefix."}},
      {"R5", "", false, {"[Part: R5] Invalid SPICE prefix."}},
      {"P1", "X", true, {}},  // one pin or more
      {"P1", "A", true, {}},
      {"P1", "E",
       false,
       {"[Part: P1] A part with this prefix should have 4 pin(s).",
        "[Part: P1] A part with this prefix should have 4 pin(s)."}},
      {"P1", "Q",
       false,
       {"[Part: P1] A part with this prefix should have between 3 and 4 pin(s).",
        "[Part: P1] A part with this prefix should have between 3 and 4 pin(s)."}},
      // A failing gate after one with enough pins keeps the table's maximum.
      {"M1", "M", false, {"[Part: M1] A part with this prefix should have between 3 and 4 pin(s)."}},
      {"VCC1", "N", true, {}},   // a supply part without GND is not checked
      {"GND1", "N", false, {"[Part: GND1] Invalid SPICE prefix."}},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(std::string(c.part) + " " + c.prefix);
    SetUp();
    if (*c.prefix)
      SetAttribute(c.part, "SPICEPREFIX", c.prefix);
    TalvoTest::tMessageRecorder messages;
    EXPECT_EQ(Part(c.part)->CheckSpicePrefix(), c.fits);
    EXPECT_EQ(messages.texts, c.messages);
  }
  SetAttribute("GND1", "SPICEGROUND", "");
  TalvoTest::tMessageRecorder messages;
  EXPECT_TRUE(Part("GND1")->CheckSpicePrefix());
  EXPECT_TRUE(messages.texts.isEmpty());
}

TEST_F(PartSpice, AssigningPrefixesIsOneUndoStep)
{
  struct tCase
  {
    const char* part;
    bool makeGround;
    const char* attributes;  // the part's attributes afterwards
  };
  const tCase cases[] = {
      {"R5", false, "SPICEPREFIX=R"},
      {"U1", true, "SPICEPREFIX=U"},
      {"GND1", false, "SPICEPREFIX=G"},
      {"GND1", true, "SPICEGROUND="},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(std::string(c.part) + (c.makeGround ? " ground" : ""));
    SetUp();
    TalvoTest::tUndoRecording undo(*loaded.drawing);
    EXPECT_TRUE(undo.UndoesAndRedoes([&] { EXPECT_TRUE(Part(c.part)->AssignSpicePrefix(c.makeGround)); }));
    QStringList attributes;
    const tAttributeMap map = Part(c.part)->Attributes();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
      attributes << it.key() + QLatin1Char('=') + it.value();
    EXPECT_EQ(attributes.join(QLatin1Char(' ')), QLatin1String(c.attributes));
  }
  // The mapping's prefix comes before the name's letter; a prefix that is set stays.
  SetUp();
  Part("U1")->SetOwnSpicePinMapping(Mapping(true, false, "D", "", ""));
  Part("U1")->AssignSpicePrefix(false);
  EXPECT_EQ(Part("U1")->GetAttributeValue(QStringLiteral("SPICEPREFIX"), true, false), QStringLiteral("D"));
  SetAttribute("R5", "SPICEPREFIX", "V");
  Part("R5")->AssignSpicePrefix(true);
  EXPECT_EQ(Part("R5")->GetAttributeValue(QStringLiteral("SPICEPREFIX"), true, false), QStringLiteral("V"));
  // A supply part without GND in its names is left alone.
  const QString before = TalvoTest::DrawingToText(*loaded.drawing);
  EXPECT_TRUE(Part("VCC1")->AssignSpicePrefix(true));
  EXPECT_EQ(TalvoTest::DrawingToText(*loaded.drawing), before);
}

TEST_F(PartSpice, ChangingTheMappingIsOneUndoStep)
{
  TalvoTest::tUndoRecording undo(*loaded.drawing);
  oPart* part = Part("U1");
  EXPECT_TRUE(undo.UndoesAndRedoes([&] { part->ChangeSpicePinMapping(Mapping(true, false, "D", "", "")); }));
  EXPECT_EQ(part->GetSpicePrefix(), QStringLiteral("D"));
}
}  // namespace
