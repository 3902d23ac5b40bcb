// Gates: the <gate> element read and written back, reading faults,
// transformations, the bounding rectangle and the property record.

#include "messagerecorder.h"
#include "messages.h"
#include "o_gate.h"
#include "o_pin.h"
#include "o_symbol.h"
#include "objectproperties.h"
#include "parsexml.h"
#include "anyplotdevice.h"
#include "primitiv.h"

#include <gtest/gtest.h>

#include <memory>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
constexpr int MM = 320000;

// Holds symbols (a library) or gates (a device set) and writes its children.
class tHolder : public oStructured
{
public:
  explicit tHolder(oAny* parent = nullptr) : oStructured(parent) {}
  oAny* Duplicate() const override { return new tHolder(*this); }
  QString GetClassName() const override { return QStringLiteral("Holder"); }
  QString GetName() const override { return QStringLiteral("LIB"); }
  void WriteXml(cXmlWriter& writer) const override
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(Children()); it.Current(); it.Next())
      it.Current()->WriteXml(writer);
  }
  // A gate may take a name no other gate has.
  bool CanChangeObject(oAny* object, const QString& newName) override
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(Children()); it.Current(); it.Next())
      if (it.Current() != object && it.Current()->GetName() == newName)
        return false;
    return true;
  }
  int Count() const { return Children().Count(); }
};

struct tGateRead
{
  QStringList warnings;
  bool error = false;
  QString errorText;
  QString written;  // the device set written
};

// Reads the library's symbols, then the gates into the device set, with one
// reader as the library reader does.
tGateRead ReadGates(tHolder& library, tHolder& deviceSet, const QString& symbols, const QString& gates)
{
  tGateRead result;
  cXmlReader reader("<library><symbols>" + symbols + "</symbols><gates>" + gates + "</gates></library>");
  reader.readNextStartElement();
  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    const bool readSymbols = reader.name() == QLatin1String("symbols");
    while (XmlReadNextInElement(reader))
    {
      if (!reader.isStartElement())
        continue;
      if (readSymbols)
        ReadSymbolXml(reader, &library);
      else
        ReadGateXml(reader, &deviceSet);
    }
  }
  result.warnings = reader.Warnings;
  result.error = reader.hasError();
  result.errorText = reader.errorString();
  cXmlWriter writer(&result.written, false);
  deviceSet.WriteXml(writer);
  writer.flush();
  return result;
}

const char* const kSymbols = "<symbol name=\"S\"><pin name=\"A\" x=\"-5.08\" y=\"0\" length=\"short\"/></symbol>";

oGate* FirstGate(tHolder& deviceSet)
{
  return deviceSet.Count() ? deviceSet.Children().ToVector().first()->AsGate() : nullptr;
}

TEST(GateXml, ElementsRoundTripByteForByte)
{
  const char* const texts[] = {
      "<gate name=\"G$1\" symbol=\"S\" x=\"0\" y=\"0\"/>\n",
      "<gate name=\"A\" symbol=\"S\" x=\"-2.54\" y=\"10.16\" addlevel=\"always\"/>\n",
      "<gate name=\"B\" symbol=\"S\" x=\"1.000003125\" y=\"0\" addlevel=\"must\" swaplevel=\"3\"/>\n",
      "<gate name=\"P&amp;Q\" symbol=\"S\" x=\"0\" y=\"-7.62\" addlevel=\"request\" swaplevel=\"-1\"/>\n",
  };
  for (const char* text : texts)
  {
    SCOPED_TRACE(text);
    tHolder library, deviceSet;
    const tGateRead r = ReadGates(library, deviceSet, kSymbols, QString::fromUtf8(text));
    EXPECT_FALSE(r.error) << r.errorText.toStdString();
    EXPECT_TRUE(r.warnings.isEmpty()) << r.warnings.join('\n').toStdString();
    EXPECT_EQ(r.written.toStdString(), std::string(text));
  }
}

TEST(GateXml, DefaultsNamesAndSymbol)
{
  tHolder library, deviceSet;
  const tGateRead r = ReadGates(library, deviceSet, kSymbols, "<gate name=\"g1\" symbol=\"s\" x=\"2.54\" y=\"0\"/>");
  ASSERT_FALSE(r.error);
  oGate* gate = FirstGate(deviceSet);
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->GetName(), "G1");
  EXPECT_EQ(gate->GetAddLevel(), GATE_ADD_NEXT);
  EXPECT_EQ(gate->GetSwapLevel(), 0);
  EXPECT_EQ(gate->X(), int(2.54 * MM));
  ASSERT_NE(gate->GetSymbol(), nullptr);
  EXPECT_EQ(gate->GetSymbol()->GetName(), "S");
  EXPECT_EQ(gate->GetInfoText(), "Gate: G1, S, 0, next, LIB");
  EXPECT_EQ(gate->GetAttributeValue("GATE", QString(), 0), "G1");
  EXPECT_EQ(gate->GetAttributeValue("VALUE", QString(), 0), "");

  // Written with every attribute when asked.
  XmlWriteAllAttributes = true;
  QString text;
  {
    cXmlWriter writer(&text, false);
    gate->WriteXml(writer);
  }
  XmlWriteAllAttributes = false;
  EXPECT_EQ(text, "<gate name=\"G1\" symbol=\"S\" x=\"2.54\" y=\"0\" addlevel=\"next\" swaplevel=\"0\"/>\n");
}

TEST(GateXml, BadValuesAreWarningsAndKeepDefaults)
{
  struct tCase
  {
    const char* gate;
    const char* warning;
  };
  const tCase cases[] = {
      {"<gate name=\"G\" symbol=\"S\" x=\"0\" y=\"0\" addlevel=\"sometimes\"/>",
       "invalid value 'sometimes' for attribute 'addlevel' in tag <gate>"},
      {"<gate name=\"G\" symbol=\"S\" x=\"0\" y=\"0\" swaplevel=\"two\"/>",
       "invalid value 'two' for attribute 'swaplevel' in tag <gate>"},
      {"<gate name=\"G\" symbol=\"S\" x=\"0\" y=\"0\" colour=\"red\"/>", "unknown attribute 'colour' in tag <gate>"},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.gate);
    tHolder library, deviceSet;
    const tGateRead r = ReadGates(library, deviceSet, kSymbols, QString::fromUtf8(c.gate));
    EXPECT_FALSE(r.error);
    ASSERT_EQ(r.warnings.size(), 1);
    EXPECT_TRUE(r.warnings.first().contains(QString::fromUtf8(c.warning))) << r.warnings.first().toStdString();
    EXPECT_EQ(r.written, "<gate name=\"G\" symbol=\"S\" x=\"0\" y=\"0\"/>\n");
  }
}

TEST(GateXml, FaultsStopReadingAndDiscardTheGate)
{
  struct tCase
  {
    const char* symbols;
    const char* gates;
    const char* error;
    int gatesKept;
  };
  const tCase cases[] = {
      {kSymbols, "<gate symbol=\"S\" x=\"0\" y=\"0\"/>", "name", 0},
      {kSymbols, "<gate name=\"\" symbol=\"S\" x=\"0\" y=\"0\"/>", "name", 0},
      {kSymbols, "<gate name=\"G\" x=\"0\" y=\"0\"/>", "symbol", 0},
      {kSymbols, "<gate name=\"G\" symbol=\"S\" x=\"0\" y=\"0\"/><gate name=\"g\" symbol=\"S\" x=\"1\" y=\"0\"/>",
       "G", 1},
      {kSymbols, "<gate name=\"G\" symbol=\"T\" x=\"0\" y=\"0\"/>",
       "attribute 'symbol' references undefined object 'T' in tag <gate>", 0},
      // A symbol that stands after the gate is not known yet.
      {"", "<gate name=\"G\" symbol=\"S\" x=\"0\" y=\"0\"/>",
       "attribute 'symbol' references undefined object 'S' in tag <gate>", 0},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.gates);
    tHolder library, deviceSet;
    const tGateRead r = ReadGates(library, deviceSet, QString::fromUtf8(c.symbols), QString::fromUtf8(c.gates));
    EXPECT_TRUE(r.error);
    EXPECT_TRUE(r.errorText.contains(QString::fromUtf8(c.error))) << r.errorText.toStdString();
    EXPECT_EQ(deviceSet.Count(), c.gatesKept);
  }
}

TEST(Gate, TransformationsMoveTheOriginOnly)
{
  struct tCase
  {
    uint16_t rotation;
    int32_t x, y;
  };
  const tCase cases[] = {
      {0x0400, -2 * MM, 1 * MM},  // R90
      {0x1000, -1 * MM, 2 * MM},  // MR0
      {0x0800, -1 * MM, -2 * MM},  // R180
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.rotation);
    tHolder library, deviceSet;
    ReadGates(library, deviceSet, kSymbols, "<gate name=\"G\" symbol=\"S\" x=\"1\" y=\"2\"/>");
    oGate* gate = FirstGate(deviceSet);
    ASSERT_NE(gate, nullptr);
    gate->Transform(tTransform(tRotation(c.rotation), 0, 0), false);
    EXPECT_EQ(gate->X(), c.x);
    EXPECT_EQ(gate->Y(), c.y);
    EXPECT_EQ(gate->GetRotation().Word(), 0);
    QString text;
    {
      cXmlWriter writer(&text, false);
      gate->WriteXml(writer);
    }
    EXPECT_FALSE(text.contains("rot"));
  }
}

TEST(Gate, BoundingRectLeavesRoomForTheLevelTexts)
{
  tHolder library, deviceSet;
  ReadGates(library, deviceSet, kSymbols, "<gate name=\"G\" symbol=\"S\" x=\"10\" y=\"20\"/>");
  oGate* gate = FirstGate(deviceSet);
  ASSERT_NE(gate, nullptr);
  const tRect symbol = gate->GetSymbol()->GetBoundingRect();
  ASSERT_FALSE(symbol.IsEmpty());
  const tRect box = gate->GetBoundingRect();
  EXPECT_EQ(box.x1, std::min(symbol.x1 + 10 * MM, 10 * MM - 162560));
  EXPECT_EQ(box.y1, std::min(symbol.y1 + 20 * MM, 20 * MM - 162560));
  EXPECT_EQ(box.y2, std::max(symbol.y2 + 650240 + 20 * MM, 20 * MM + 162560));
  EXPECT_EQ(box.x2, std::max(symbol.x2 + 10 * MM, 10 * MM + 162560));

  // Without a symbol: the square around the origin.
  oGate bare;
  bare.SetPosition(MM, MM);
  const tRect square = bare.GetBoundingRect();
  EXPECT_EQ(square.x1, MM - 162560);
  EXPECT_EQ(square.y2, MM + 162560);
}

TEST(Gate, PropertyRecordAndEquality)
{
  tHolder library, deviceSet;
  ReadGates(library, deviceSet, kSymbols,
            "<gate name=\"A\" symbol=\"S\" x=\"0\" y=\"0\"/><gate name=\"B\" symbol=\"S\" x=\"5\" y=\"0\"/>");
  ASSERT_EQ(deviceSet.Count(), 2);
  oGate* a = deviceSet.Children().ToVector().at(0)->AsGate();
  oGate* b = deviceSet.Children().ToVector().at(1)->AsGate();

  tObjectProperties record;
  a->GetProperties(record);
  EXPECT_EQ(record.Name, "A");
  EXPECT_EQ(record.SymbolName, "S");
  EXPECT_EQ(record.AddLevel, GATE_ADD_NEXT);
  EXPECT_TRUE(record.Present.Contains(PROP_SWAPLEVEL));

  // A taken name is refused; the other changes still apply.
  record.Name = "B";
  record.AddLevel = GATE_ADD_CAN;
  record.SwapLevel = 4;
  record.Changed.Include(PROP_NAME);
  record.Changed.Include(PROP_ADDLEVEL);
  record.Changed.Include(PROP_SWAPLEVEL);
  std::string err;
  {
    TalvoTest::tConsoleDialogue console(std::string(10, '\n'));
    EXPECT_FALSE(a->SetProperties(record));
    err = console.Err();
  }
  EXPECT_NE(err.find("Gate name 'B' already exists!"), std::string::npos) << err;
  EXPECT_TRUE(record.Changed.IsEmpty());
  EXPECT_EQ(a->GetName(), "A");
  EXPECT_EQ(a->GetAddLevel(), GATE_ADD_CAN);
  EXPECT_EQ(a->GetSwapLevel(), 4);

  record.Name = "C";
  record.Changed.Include(PROP_NAME);
  EXPECT_TRUE(a->SetProperties(record));
  EXPECT_EQ(a->GetName(), "C");

  // Equality: the same members and equal symbols; Duplicate keeps them.
  std::unique_ptr<oAny> copy(b->Duplicate());
  EXPECT_TRUE(b->IsEqual(*copy));
  EXPECT_FALSE(a->IsEqual(*b));
  copy->AsGate()->SetSwapLevel(1);
  EXPECT_FALSE(b->IsEqual(*copy));
  EXPECT_FALSE(b->IsEqualWith(*copy, [](const oSymbol*, const oSymbol*) { return false; }));
}
}  // namespace

namespace
{
// Records the texts and lines a gate draws.
class tRecordingDevice : public AnyPlotDevice
{
public:
  bool IsEditorCanvas() const override { return canvas; }
  int32_t MinTextSize() const override { return smallest; }
  void WideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t, int layer) override
  {
    lines << QStringLiteral("%1 %2 %3 %4 %5").arg(x1).arg(y1).arg(x2).arg(y2).arg(layer);
  }
  void ColoredText(int32_t size, int ratio, int, const tTransform& placement, const QString& text, int layer,
                   int alignment, int, const QColor&) override
  {
    int x = 0, y = 0;
    placement.TransformPoint(x, y);
    // Only the gate's own texts; the symbol's pins draw theirs too.
    if (!text.startsWith("Add=") && !text.startsWith("Swap="))
      return;
    texts << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                 .arg(text)
                 .arg(x)
                 .arg(y)
                 .arg(size)
                 .arg(ratio)
                 .arg(layer)
                 .arg(alignment);
  }
  QStringList lines, texts;
  bool canvas = false;
  int32_t smallest = 0;
};

TEST(Gate, DrawsTheLevelTextsAboveTheSymbol)
{
  tHolder library, deviceSet;
  ReadGates(library, deviceSet, kSymbols,
            "<gate name=\"G\" symbol=\"S\" x=\"1\" y=\"0\" addlevel=\"can\" swaplevel=\"2\"/>");
  oGate* gate = FirstGate(deviceSet);
  ASSERT_NE(gate, nullptr);
  const tRect box = gate->GetBoundingRect();

  struct tCase
  {
    bool editorCanvas;
    int32_t smallest;
    bool texts;
  };
  const tCase cases[] = {{false, 325120, true}, {true, 0, false}, {false, 325121, false}};
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.smallest);
    tRecordingDevice device;
    device.canvas = c.editorCanvas;
    device.smallest = c.smallest;
    gate->Draw(&device, nullptr, tTransform());
    if (c.texts)
    {
      const QStringList expected{QStringLiteral("Add=can %1 %2 325120 8 93 0").arg(box.x1).arg(box.y2 - 325120),
                                 QStringLiteral("Swap=2 %1 %2 325120 8 93 0").arg(box.x1).arg(box.y2 - 650240)};
      EXPECT_EQ(device.texts, expected);
    }
    else
      EXPECT_TRUE(device.texts.isEmpty());
  }

  // A gate without a symbol draws nothing.
  oGate bare;
  tRecordingDevice device;
  bare.Draw(&device, nullptr, tTransform());
  EXPECT_TRUE(device.texts.isEmpty());
  EXPECT_TRUE(device.lines.isEmpty());
}
}  // namespace

namespace
{
TEST(Gate, CopyToDeviceSet)
{
  tHolder library, source, target;
  ReadGates(library, source, kSymbols,
            "<gate name=\"A\" symbol=\"S\" x=\"1\" y=\"2\" swaplevel=\"3\"/>"
            "<gate name=\"B\" symbol=\"S\" x=\"0\" y=\"0\"/>");
  oGate* a = source.Children().ToVector().at(0)->AsGate();
  oGate* b = source.Children().ToVector().at(1)->AsGate();
  oGate* existing = new oGate;
  existing->SetName("A");
  target.InsertObject(existing);

  // A gate of the same name is taken as it is.
  EXPECT_EQ(a->CopyToDeviceSet(&target), existing);

  // A gate with a symbol is not copied: nothing is inserted.
  EXPECT_EQ(b->CopyToDeviceSet(&target), nullptr);
  EXPECT_EQ(target.Count(), 1);

  // A gate without a symbol is copied into the target.
  b->SetSymbol(nullptr);
  oGate* copy = b->CopyToDeviceSet(&target);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(target.Count(), 2);
  EXPECT_EQ(copy->GetParent(), &target);
  EXPECT_EQ(copy->GetName(), "B");
  EXPECT_EQ(copy->GetSymbol(), nullptr);
}
}  // namespace
