// Pins: the <pin> element, orientation folding, length changes, property
// records and the geometry other objects ask for.

#include "messages.h"
#include "o_device.h"
#include "o_deviceset.h"
#include "o_drawin.h"
#include "o_gate.h"
#include "o_pin.h"
#include "o_smd.h"
#include "o_symbol.h"
#include "objectproperties.h"
#include "parsexml.h"
#include "anyplotdevice.h"
#include "settings.h"
#include "support/standinowner.h"
#include "undo.h"
#include "vectortext.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
struct tPinRead
{
  oPin* pin = nullptr;
  QStringList warnings;
  bool error = false;
  QString written;
};

QString Written(const oAny& object)
{
  QString text;
  cXmlWriter writer(&text, false);
  object.WriteXml(writer);
  writer.flush();
  return text;
}

// Reads one pin element into the symbol with the given reader (so that the
// reader's pin table of the symbol carries over between calls).
tPinRead ReadPin(cXmlReader& reader, oSymbol& symbol)
{
  tPinRead result;
  reader.readNextStartElement();
  const int before = symbol.PinCount();
  ReadPinXml(reader, &symbol);
  result.warnings = reader.Warnings;
  result.error = reader.hasError();
  if (symbol.PinCount() > before)
  {
    result.pin = symbol.Children().ToVector().last()->AsPin();
    result.written = Written(*result.pin);
  }
  return result;
}

tPinRead ReadOnePin(oSymbol& symbol, const QString& element)
{
  cXmlReader reader(element);
  return ReadPin(reader, symbol);
}
}  // namespace

TEST(PinXml, ElementsRoundTripByteForByte)
{
  const char* const texts[] = {
      "<pin name=\"A\" x=\"0\" y=\"0\"/>\n",
      "<pin name=\"VCC\" x=\"-7.62\" y=\"2.54\" visible=\"off\" length=\"point\" direction=\"pwr\"/>\n",
      "<pin name=\"CLK\" x=\"1.000003125\" y=\"0\" visible=\"pin\" length=\"short\" direction=\"in\" "
      "function=\"dotclk\" swaplevel=\"2\" rot=\"R270\"/>\n",
      "<pin name=\"Q&amp;1\" x=\"5.08\" y=\"-5.08\" visible=\"pad\" length=\"middle\" direction=\"sup\" "
      "function=\"clk\" swaplevel=\"-1\" rot=\"MR90\"/>\n",
  };
  for (const char* text : texts)
  {
    oSymbol symbol;
    const tPinRead r = ReadOnePin(symbol, QString::fromUtf8(text));
    ASSERT_NE(r.pin, nullptr) << text;
    EXPECT_TRUE(r.warnings.isEmpty()) << r.warnings.join('\n').toStdString();
    EXPECT_EQ(r.written.toStdString(), std::string(text));
  }
}

TEST(PinXml, DefaultsAreLeftOutAndReadBack)
{
  oSymbol symbol;
  const tPinRead r = ReadOnePin(symbol, "<pin name=\"a\" x=\"1\" y=\"2\"/>");
  ASSERT_NE(r.pin, nullptr);
  EXPECT_EQ(r.pin->GetName(), "A") << "names are read in upper case";
  EXPECT_EQ(r.pin->GetVisible(), PIN_VISIBLE_BOTH);
  EXPECT_EQ(r.pin->GetLength(), PIN_LENGTH_LONG);
  EXPECT_EQ(r.pin->GetDirection(), PIN_DIRECTION_IO);
  EXPECT_EQ(r.pin->GetFunction(), PIN_FUNCTION_NONE);
  EXPECT_EQ(r.pin->GetSwapLevel(), 0);
  EXPECT_EQ(r.pin->GetRotation().Word(), 0);
  EXPECT_EQ(r.written, "<pin name=\"A\" x=\"1\" y=\"2\"/>\n");

  XmlWriteAllAttributes = true;
  const QString all = Written(*r.pin);
  XmlWriteAllAttributes = false;
  EXPECT_EQ(all.toStdString(), "<pin name=\"A\" x=\"1\" y=\"2\" visible=\"both\" length=\"long\" direction=\"io\" "
                               "function=\"none\" swaplevel=\"0\" rot=\"R0\"/>\n");
}

TEST(PinXml, InvalidValuesWarnAndKeepTheDefault)
{
  const struct
  {
    const char* element;
    const char* warning;  // part of the single expected warning
    const char* written;
  } cases[] = {
      {"<pin name=\"P\" x=\"0\" y=\"0\" rot=\"R45\"/>", "R45", "<pin name=\"P\" x=\"0\" y=\"0\"/>\n"},
      {"<pin name=\"P\" x=\"0\" y=\"0\" direction=\"bidi\"/>", "bidi", "<pin name=\"P\" x=\"0\" y=\"0\"/>\n"},
      {"<pin name=\"P\" x=\"0\" y=\"0\" length=\"LONG\"/>", "LONG", "<pin name=\"P\" x=\"0\" y=\"0\"/>\n"},
      {"<pin name=\"P\" x=\"abc\" y=\"1\"/>", "abc", "<pin name=\"P\" x=\"0\" y=\"1\"/>\n"},
      {"<pin name=\"P\" x=\"0\" y=\"0\" swaplevel=\"1.5\"/>", "1.5", "<pin name=\"P\" x=\"0\" y=\"0\"/>\n"},
      {"<pin name=\"P\" x=\"0\" y=\"0\" colour=\"red\"/>", "colour", "<pin name=\"P\" x=\"0\" y=\"0\"/>\n"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.element);
    oSymbol symbol;
    const tPinRead r = ReadOnePin(symbol, QString::fromLatin1(c.element));
    ASSERT_NE(r.pin, nullptr);
    EXPECT_FALSE(r.error);
    ASSERT_EQ(r.warnings.size(), 1) << r.warnings.join('\n').toStdString();
    EXPECT_TRUE(r.warnings.first().contains(QLatin1String(c.warning))) << r.warnings.first().toStdString();
    EXPECT_EQ(r.written.toStdString(), std::string(c.written));
  }
}

TEST(PinXml, MirroredOrthogonalOrientationIsKeptAsRead)
{
  oSymbol symbol;
  const tPinRead r = ReadOnePin(symbol, "<pin name=\"P\" x=\"0\" y=\"0\" rot=\"MR90\"/>");
  ASSERT_NE(r.pin, nullptr);
  EXPECT_TRUE(r.warnings.isEmpty());
  EXPECT_EQ(r.pin->GetRotation().Word(), tRotation::MIRROR | 1024);
}

TEST(PinXml, MissingOrRepeatedNameStopsReading)
{
  for (const char* element : {"<pin x=\"0\" y=\"0\"/>", "<pin name=\"\" x=\"0\" y=\"0\"/>"})
  {
    oSymbol symbol;
    const tPinRead r = ReadOnePin(symbol, QString::fromLatin1(element));
    EXPECT_TRUE(r.error) << element;
    EXPECT_EQ(symbol.PinCount(), 0) << element;
  }

  // Two pins of one name in one symbol: the second ends the reading.
  oSymbol symbol;
  cXmlReader reader("<symbol><pin name=\"A\" x=\"0\" y=\"0\"/><pin name=\"a\" x=\"1\" y=\"0\"/></symbol>");
  reader.readNextStartElement();
  EXPECT_NE(ReadPin(reader, symbol).pin, nullptr);
  const tPinRead second = ReadPin(reader, symbol);
  EXPECT_TRUE(second.error);
  EXPECT_TRUE(reader.errorString().contains(QLatin1String("redefinition"))) << reader.errorString().toStdString();
  EXPECT_EQ(symbol.PinCount(), 1);
}

TEST(PinGeometry, TransformationsFoldTheMirrorAway)
{
  const struct
  {
    uint16_t start;
    uint16_t added;
    uint16_t result;
  } cases[] = {
      {0, tRotation::MIRROR, 2048},          // mirrored horizontal pin points the other way
      {2048, tRotation::MIRROR, 0},
      {1024, tRotation::MIRROR, 1024},       // mirrored vertical pin is unchanged
      {3072, tRotation::MIRROR, 3072},
      {0, 1024, 1024},
      {3072, 1024, 0},
      {1024, 512, 1024},                     // 45 degrees: nothing changes
  };
  for (const auto& c : cases)
  {
    oPin pin;
    pin.SetRotation(tRotation(c.start));
    pin.Rotate(tRotation(c.added));
    EXPECT_EQ(pin.GetRotation().Word(), c.result) << c.start << " + " << c.added;
  }

  oPin pin;
  pin.SetPosition(320000, 0);
  EXPECT_TRUE(pin.TransformPoints(tTransform(tRotation(tRotation::MIRROR), 0, 0)));
  EXPECT_EQ(pin.X(), -320000);
  EXPECT_EQ(pin.GetRotation().Word(), 2048);
}

TEST(PinGeometry, LineRunsFromTheConnectionPointInward)
{
  const struct
  {
    int length;
    uint16_t rotation;
    tRect line;
  } cases[] = {
      {PIN_LENGTH_LONG, 0, tRect(100, 200, 100 + 2438400, 200)},
      {PIN_LENGTH_SHORT, 1024, tRect(100, 200, 100, 200 + 812800)},
      {PIN_LENGTH_MIDDLE, 2048, tRect(100, 200, 100 - 1625600, 200)},
      {PIN_LENGTH_POINT, 3072, tRect(100, 200, 100, 200)},
  };
  for (const auto& c : cases)
  {
    oPin pin;
    pin.Set(100, 200, PIN_DIRECTION_IO, c.length, tRotation(c.rotation), 0, 3, 0, "P");
    const tRect line = pin.GetLine();
    EXPECT_EQ(line.x1, c.line.x1);
    EXPECT_EQ(line.y1, c.line.y1);
    EXPECT_EQ(line.x2, c.line.x2) << c.length << "/" << c.rotation;
    EXPECT_EQ(line.y2, c.line.y2) << c.length << "/" << c.rotation;
  }
}

TEST(PinChanges, ShorterPinKeepsItsInnerEnd)
{
  const struct
  {
    uint16_t rotation;
    int from, to;
    int32_t x, y;
  } cases[] = {
      {0, PIN_LENGTH_LONG, PIN_LENGTH_SHORT, 1625600, 0},
      {1024, PIN_LENGTH_LONG, PIN_LENGTH_POINT, 0, 2438400},
      {2048, PIN_LENGTH_SHORT, PIN_LENGTH_MIDDLE, 812800, 0},
  };
  for (const auto& c : cases)
  {
    oPin pin;
    pin.SetRotation(tRotation(c.rotation));
    pin.SetLength(c.from);
    const tRect before = pin.GetLine();
    EXPECT_TRUE(pin.ChangeLength(c.to));
    EXPECT_EQ(pin.X(), c.x);
    EXPECT_EQ(pin.Y(), c.y);
    const tRect after = pin.GetLine();
    EXPECT_EQ(after.x2, before.x2);
    EXPECT_EQ(after.y2, before.y2);
    EXPECT_FALSE(pin.ChangeLength(c.to)) << "an unchanged value changes nothing";
  }
}

TEST(PinProperties, RecordRenamesUnlessTheSymbolHasTheName)
{
  oSymbol symbol;
  oPin* a = new oPin(&symbol);
  a->SetName("A");
  symbol.AddChild(a);
  oPin* b = new oPin(&symbol);
  b->SetName("B");
  symbol.AddChild(b);

  std::istringstream in(std::string(10, '\n'));
  std::ostringstream err, out;
  SetConsoleStreams(&in, &err, &out);
  tObjectProperties record;
  b->GetProperties(record);
  EXPECT_EQ(record.Name, "B");
  record.Name = "A";
  record.Direction = PIN_DIRECTION_OUT;
  record.Changed.Include(PROP_NAME);
  record.Changed.Include(PROP_DIRECTION);
  EXPECT_FALSE(b->SetProperties(record)) << "a name another pin has is refused";
  EXPECT_EQ(b->GetName(), "B");
  EXPECT_EQ(b->GetDirection(), PIN_DIRECTION_OUT) << "the other properties still apply";
  EXPECT_TRUE(record.Changed.IsEmpty());
  EXPECT_NE(err.str().find("Pin name 'A' already exists!"), std::string::npos) << err.str();

  err.str(std::string());
  record.Name = "C";
  record.Changed.Include(PROP_NAME);
  EXPECT_TRUE(b->SetProperties(record));
  EXPECT_EQ(b->GetName(), "C");
  EXPECT_EQ(err.str(), "");
  SetConsoleStreams(nullptr, nullptr, nullptr);
}

TEST(PinProperties, IdSetsAndTexts)
{
  oPin pin;
  pin.Set(0, 0, PIN_DIRECTION_PWR, PIN_LENGTH_LONG, tRotation(), 0, 3, 4, "VCC");
  EXPECT_EQ(pin.GetInfoText(), "Pin: VCC, pwr, 4");
  EXPECT_EQ(pin.GetClassName(), "Pin");
  for (int id = 0; id < 140; ++id)
  {
    const bool changeable = id == 22 || id == 23 || id == 24 || id == 25 || id == 26 || id == 56 || id == 58 ||
                            id == 69;
    EXPECT_EQ(pin.CanChangeProperty(id), changeable) << id;
  }
  for (int id : {48, 26, 22, 23, 24, 25, 50, 51, 69})
    EXPECT_TRUE(pin.GetPropertyIds().Contains(id)) << id;
  EXPECT_FALSE(pin.GetPropertyIds().Contains(67));
}

TEST(PinProperties, NameIsShownAsStoredWithItsSuffix)
{
  oPin pin;
  pin.SetName("GND@3");
  EXPECT_EQ(pin.GetPinName(), "GND@3");
}

TEST(PinProperties, EqualityAndExchangeCoverEveryMember)
{
  oPin a;
  a.Set(1, 2, PIN_DIRECTION_OUT, PIN_LENGTH_SHORT, tRotation(1024), PIN_FUNCTION_DOT, PIN_VISIBLE_PIN, 3, "Q");
  std::unique_ptr<oAny> copy(a.Duplicate());
  EXPECT_TRUE(a.IsEqual(*copy));
  const std::function<void(oPin&)> edits[] = {
      [](oPin& p) { p.SetName("R"); },        [](oPin& p) { p.SetPosition(9, 2); },
      [](oPin& p) { p.SetPosition(1, 9); },   [](oPin& p) { p.SetRotation(tRotation(0)); },
      [](oPin& p) { p.SetSwapLevel(0); },     [](oPin& p) { p.SetVisible(0); },
      [](oPin& p) { p.SetLength(0); },        [](oPin& p) { p.SetDirection(0); },
      [](oPin& p) { p.SetFunction(0); },
  };
  for (const auto& edit : edits)
  {
    oPin b(a);
    edit(b);
    EXPECT_FALSE(a.IsEqual(b));
    oPin c(a);
    c.Exchange(b);
    EXPECT_TRUE(b.IsEqual(a)) << "exchange swaps every member";
  }
}

namespace
{
// Records what a pin draws.
class tRecordingDevice : public AnyPlotDevice
{
public:
  struct tLine
  {
    int32_t x1, y1, x2, y2;
    int layer;
  };
  struct tCircle
  {
    int32_t x, y, radius, width;
    int layer;
  };
  struct tText
  {
    int32_t size;
    int32_t x, y;
    uint16_t rotation;
    QString text;
    int layer;
  };
  int ClipMode() const override { return 3; }
  int32_t MinTextSize() const override { return smallest; }
  void WideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t, int layer) override
  {
    lines.push_back({x1, y1, x2, y2, layer});
  }
  void Circle(int32_t x, int32_t y, int32_t radius, int32_t width, int layer) override
  {
    circles.push_back({x, y, radius, width, layer});
  }
  void ColoredText(int32_t size, int, int, const tTransform& placement, const QString& text, int layer, int, int,
                   const QColor&) override
  {
    texts.push_back({size, placement.TranslationX(), placement.TranslationY(), placement.Rotation().Word(), text,
                     layer});
  }
  std::vector<tLine> lines;
  std::vector<tCircle> circles;
  std::vector<tText> texts;
  int32_t smallest = 0;
};

// A drawing whose parameters carry, as while a placed gate draws, a device
// that binds the pin of gate G to the pads 7 and 9.
struct tPadNames
{
  oDrawing drawing;
  oDevice device;
  oGate gate;
  oSmd pad7, pad9;

  explicit tPadNames(oPin* pin)
  {
    tLayerAttributeTable& table = drawing.EditParameters().LayerAttributes();
    for (int layer = 1; layer <= 200; ++layer)
      table.flags[layer] = 0x0F;
    gate.SetName(QStringLiteral("G"));
    pad7.SetName(QStringLiteral("7"));
    pad9.SetName(QStringLiteral("9"));
    tPinConnection connection;
    connection.contacts = {&pad7, &pad9};
    device.SetPinConnection(&gate, pin, connection);
    tDeviceSetDrawState& state = DeviceSetDrawState(Parameters());
    state.device = &device;
    state.gate = &gate;
  }
  ~tPadNames() { DeviceSetDrawState(Parameters()) = tDeviceSetDrawState(); }
  const cEditParameters* Parameters() { return &drawing.EditParameters(); }
};
}  // namespace

TEST(PinDrawing, LinesDotsClocksAndCrossesFollowTheLength)
{
  const struct
  {
    const char* what;
    int length, function, direction;
    std::vector<tRecordingDevice::tLine> lines;
    int dots;  // inversion circles on the symbol layer
  } cases[] = {
      {"point with clock", PIN_LENGTH_POINT, PIN_FUNCTION_CLK, PIN_DIRECTION_NC,
       {{0, 316992, 633984, 0, 94}, {0, -316992, 633984, 0, 94}}, 0},
      {"point with dot", PIN_LENGTH_POINT, PIN_FUNCTION_DOT, PIN_DIRECTION_IO, {}, 0},
      {"long", PIN_LENGTH_LONG, PIN_FUNCTION_NONE, PIN_DIRECTION_IO, {{0, 0, 2438400, 0, 94}}, 0},
      {"short with dot", PIN_LENGTH_SHORT, PIN_FUNCTION_DOT, PIN_DIRECTION_IO, {{0, 0, 812800 - 633984, 0, 94}}, 1},
      {"middle not connected", PIN_LENGTH_MIDDLE, PIN_FUNCTION_NONE, PIN_DIRECTION_NC,
       {{0, 0, 1625600, 0, 94}, {-195072, -195072, 195072, 195072, 94}, {-195072, 195072, 195072, -195072, 94}},
       0},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    oPin pin;
    pin.Set(0, 0, c.direction, c.length, tRotation(), c.function, PIN_VISIBLE_OFF, 0, "P");
    tRecordingDevice device;
    pin.Draw(&device, nullptr, tTransform::Identity());
    ASSERT_EQ(device.lines.size(), c.lines.size());
    for (size_t i = 0; i < c.lines.size(); ++i)
    {
      EXPECT_EQ(device.lines[i].x1, c.lines[i].x1) << i;
      EXPECT_EQ(device.lines[i].y1, c.lines[i].y1) << i;
      EXPECT_EQ(device.lines[i].x2, c.lines[i].x2) << i;
      EXPECT_EQ(device.lines[i].y2, c.lines[i].y2) << i;
      EXPECT_EQ(device.lines[i].layer, 94);
    }
    int dots = 0, marks = 0;
    for (const auto& circle : device.circles)
    {
      if (circle.layer == 94)
      {
        ++dots;
        EXPECT_EQ(circle.x, 812800 - 316992);
      }
      if (circle.layer == 93 && circle.width == 0 && circle.radius == 316992 && circle.x == 0 && circle.y == 0)
        ++marks;
    }
    EXPECT_EQ(dots, c.dots);
    EXPECT_EQ(marks, 1) << "the connection mark";
  }
}

TEST(PinDrawing, PadNameSitsAtTheLengthAnchor)
{
  const struct
  {
    int length, function;
    int32_t x;
  } cases[] = {
      {PIN_LENGTH_SHORT, PIN_FUNCTION_DOT, 178816 - 113792},
      {PIN_LENGTH_SHORT, PIN_FUNCTION_NONE, 812800 - 113792},
      {PIN_LENGTH_LONG, PIN_FUNCTION_NONE, 1804416 - 113792},
  };
  for (const auto& c : cases)
  {
    oPin pin;
    pin.Set(0, 0, PIN_DIRECTION_IO, c.length, tRotation(), c.function, PIN_VISIBLE_BOTH, 0, "CLK");
    tPadNames pads(&pin);
    tRecordingDevice device;
    pin.Draw(&device, pads.Parameters(), tTransform::Identity());
    bool found = false;
    for (const auto& text : device.texts)
      if (text.text == "7*2")
      {
        found = true;
        EXPECT_EQ(text.x, c.x);
        EXPECT_EQ(text.y, 113792);
        EXPECT_EQ(text.layer, 95);
      }
    EXPECT_TRUE(found) << c.length << "/" << c.function;
  }

  // Without a device in the parameters no pad name is drawn; a device whose
  // smallest text is above the name size draws no texts at all.
  oPin pin;
  pin.Set(0, 0, PIN_DIRECTION_IO, PIN_LENGTH_LONG, tRotation(), 0, PIN_VISIBLE_BOTH, 0, "A");
  tPadNames pads(&pin);
  tRecordingDevice plain;
  pin.Draw(&plain, nullptr, tTransform::Identity());
  ASSERT_FALSE(plain.texts.empty());
  for (const auto& text : plain.texts)
    EXPECT_NE(text.text, "7*2");
  tRecordingDevice coarse;
  coarse.smallest = 1000000;
  pin.Draw(&coarse, pads.Parameters(), tTransform::Identity());
  EXPECT_TRUE(coarse.texts.empty());
}

TEST(PinChanges, OneUndoStepRestoresThePin)
{
  TalvoTest::cStandInOwner owner;
  iDrawingOwner* window = &owner;
  cUndoHandler handler(window);
  owner.handler = &handler;
  {
    oDrawing drawing;
    drawing.SetOwnerDocument(window);
    oSymbol* symbol = new oSymbol(&drawing);
    oPin* pin = new oPin(symbol);
    pin->Set(0, 0, PIN_DIRECTION_IO, PIN_LENGTH_LONG, tRotation(), 0, 3, 0, "A");
    symbol->AddChild(pin);
    const QString before = Written(*pin);

    drawing.StartUndoStep(QStringLiteral("Change"));
    EXPECT_TRUE(pin->ChangeLength(PIN_LENGTH_SHORT));
    EXPECT_TRUE(pin->ChangeDirection(PIN_DIRECTION_OUT));
    EXPECT_TRUE(pin->ChangeFunction(PIN_FUNCTION_CLK));
    EXPECT_TRUE(pin->ChangeVisible(PIN_VISIBLE_PAD));
    EXPECT_TRUE(pin->ChangeSwapLevel(5));
    EXPECT_TRUE(pin->ChangeName("B"));
    EXPECT_FALSE(pin->ChangeName("B"));
    drawing.EndUndoStep(0);
    const QString after = Written(*pin);
    EXPECT_EQ(after.toStdString(), "<pin name=\"B\" x=\"5.08\" y=\"0\" visible=\"pad\" length=\"short\" "
                                   "direction=\"out\" function=\"clk\" swaplevel=\"5\"/>\n");
    handler.Undo();
    EXPECT_EQ(Written(*pin), before);
    handler.Redo();
    EXPECT_EQ(Written(*pin), after);
    handler.Clear();
    drawing.SetOwnerDocument(nullptr);
    delete symbol;
  }
}

TEST(PinGeometry, BoundingRectanglesFollowLengthAndTexts)
{
  oPin pin;
  pin.Set(0, 0, PIN_DIRECTION_IO, PIN_LENGTH_MIDDLE, tRotation(1024), 0, PIN_VISIBLE_OFF, 0, "AB");
  const tRect outline = pin.GetTransformedBoundingRect();
  EXPECT_EQ(outline.x1, -341376);
  EXPECT_EQ(outline.x2, 341376);
  EXPECT_EQ(outline.y1, 0);
  EXPECT_EQ(outline.y2, 1625600 + 633984);

  pin.SetRotation(tRotation());
  const tRect hidden = pin.GetBoundingRect();
  EXPECT_EQ(hidden.x1, -1381760);
  EXPECT_EQ(hidden.x2, 1625600 + 747776);
  EXPECT_EQ(hidden.y1, -601472);
  EXPECT_EQ(hidden.y2, 601472);
  pin.SetVisible(PIN_VISIBLE_PIN);
  const int32_t nameWidth = TextWidthCached(QStringLiteral("AB"), 487680, 8, 0, false);
  ASSERT_GT(nameWidth, 0);
  EXPECT_EQ(pin.GetBoundingRect().x2, 1625600 + 747776 + nameWidth) << "the pin name widens the rectangle";
}
