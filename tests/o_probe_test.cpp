// Probes: the shown text by kind and value, the <probe> element with its
// faults, leaving probes out of copies for older versions, comparison and
// the connection line to the segment.

#include "o_drawin.h"
#include "o_net.h"
#include "o_probe.h"
#include "o_segment.h"
#include "o_wire.h"
#include "parsexml.h"
#include "settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
constexpr int MM = 320000;

// A drawing with layers 1 to 200 usable, a net and one of its segments.
struct Probe : ::testing::Test
{
  oDrawing drawing;
  oNet* net;
  oSegment* segment;

  Probe()
  {
    tLayerAttributeTable& table = drawing.EditParameters().LayerAttributes();
    for (int layer = 1; layer <= 200; ++layer)
      table.flags[layer] = 0x0F;
    net = new oNet(&drawing);
    net->SetName("VCC");
    segment = new oSegment(net);
    net->AddChild(segment);
  }
  ~Probe() override { delete net; }

  oProbe* NewProbe(int type, const QString& value = QString())
  {
    oProbe* probe = new oProbe(segment, type);
    probe->SetValue(value);
    segment->AddChild(probe);
    return probe;
  }

  struct tRead
  {
    oProbe* probe = nullptr;
    QStringList warnings;
    QString error;
    QString written;
  };
  tRead Read(const QString& element)
  {
    tRead result;
    const int before = segment->Children().Count();
    cXmlReader reader(element);
    reader.readNextStartElement();
    XmlReadProbe(reader, segment);
    result.warnings = reader.Warnings;
    if (reader.hasError())
      result.error = reader.errorString();
    if (segment->Children().Count() > before)
    {
      result.probe = segment->Children().ToVector().last()->AsProbe();
      cXmlWriter writer(&result.written, false);
      result.probe->WriteXml(writer);
      writer.flush();
    }
    return result;
  }
};

class tLineDevice : public AnyPlotDevice
{
public:
  void WideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int layer) override
  {
    lines.push_back({x1, y1, x2, y2, width, layer});
  }
  void Circle(int32_t x, int32_t y, int32_t radius, int32_t width, int layer) override
  {
    circles.push_back({x, y, radius, width, layer});
  }
  using AnyPlotDevice::WideLine;
  void ColoredText(int32_t, int, int, const tTransform& placement, const QString& text, int layer, int, int,
                   const QColor&) override
  {
    texts.push_back(text);
    textX = placement.TranslationX();
    textLayer = layer;
  }
  std::vector<std::vector<int32_t>> lines;
  std::vector<std::vector<int32_t>> circles;
  std::vector<QString> texts;
  int32_t textX = 0;
  int textLayer = 0;
};
}  // namespace

TEST_F(Probe, DisplayTextByKindAndValue)
{
  struct tCase
  {
    int type;
    const char* net;
    QString value;
    const char* shown;
  };
  const tCase cases[] = {
      {PROBE_VOLTAGE, "VCC", QString(), "V(VCC)"},
      {PROBE_VOLTAGE, "VCC", "4.98V", "V(VCC) = 4.98V"},
      {PROBE_PHASE, "OUT", "-45deg", "Vp(OUT) = -45deg"},
      {PROBE_CURRENT, "OUT", QString(), "I(OUT)"},
      {PROBE_DIGITAL, "CLK", "3.3V", "DIG(CLK) = 1"},
      {PROBE_DIGITAL, "CLK", "0.2", "DIG(CLK) = 0"},
      {PROBE_DIGITAL, "CLK", "0.5V", "DIG(CLK) = 1"},
      {PROBE_DIGITAL, "CLK", QString(""), "DIG(CLK) = 0"},
      {PROBE_DIGITAL, "CLK", "3.3v", "DIG(CLK) = 0"},
      {7, "X", QString(), "X"},
      {7, "X", "2", "X = 2"},
  };
  for (const tCase& c : cases)
  {
    net->SetName(c.net);
    oProbe* probe = NewProbe(c.type, c.value);
    EXPECT_EQ(probe->GetDisplayText(), c.shown) << c.shown;
  }
  oProbe orphan(nullptr, PROBE_VOLTAGE);
  EXPECT_TRUE(orphan.GetDisplayText().isNull());
}

TEST_F(Probe, ElementRoundTripsAndReadsItsAttributes)
{
  const QString text =
      "<probe x=\"1.27\" y=\"-2.54\" size=\"1.778\" layer=\"89\" font=\"vector\" ratio=\"12\" rot=\"R180\" "
      "probetype=\"3\"/>\n";
  const tRead read = Read(text);
  ASSERT_TRUE(read.probe) << read.error.toStdString();
  EXPECT_TRUE(read.warnings.isEmpty()) << read.warnings.join('\n').toStdString();
  EXPECT_EQ(read.written, text);
  EXPECT_EQ(read.probe->GetProbeType(), PROBE_DIGITAL);
  EXPECT_EQ(read.probe->X(), 406400);
  EXPECT_EQ(read.probe->GetLayer(), 89);
  EXPECT_TRUE(read.probe->GetText().isEmpty());
}

TEST_F(Probe, BadValuesWarnAndKeepDefaults)
{
  const tRead read = Read("<probe x=\"0\" y=\"0\" size=\"300\" layer=\"89\" ratio=\"32\" font=\"bold\" "
                          "probetype=\"x\" align=\"center\"/>");
  ASSERT_TRUE(read.probe);
  EXPECT_EQ(read.probe->GetRatio(), 8);
  EXPECT_EQ(read.probe->GetSize(), 0);
  EXPECT_EQ(read.probe->GetFont(), TEXT_FONT_PROPORTIONAL);
  EXPECT_EQ(read.probe->GetProbeType(), PROBE_VOLTAGE);
  const QString all = read.warnings.join('\n');
  EXPECT_TRUE(all.contains("invalid value '32' for attribute 'ratio' in tag <probe>"));
  EXPECT_TRUE(all.contains("invalid value '300' for attribute 'size' in tag <probe>"));
  EXPECT_TRUE(all.contains("invalid value 'bold' for attribute 'font' in tag <probe>"));
  EXPECT_TRUE(all.contains("invalid value 'x' for attribute 'probetype' in tag <probe>"));
  EXPECT_TRUE(all.contains("unknown attribute 'align' in tag <probe>"));
}

TEST_F(Probe, MissingOrUnusableLayerStopsReading)
{
  for (const char* element : {"<probe x=\"0\" y=\"0\" size=\"1\"/>", "<probe layer=\"0\"/>"})
  {
    const tRead read = Read(element);
    EXPECT_EQ(read.error, "invalid/missing attribute 'layer' in tag <probe>") << element;
    EXPECT_FALSE(read.probe) << element;
  }
}

TEST_F(Probe, CopiesForOlderVersionsLeaveProbesOut)
{
  oProbe* probe = NewProbe(PROBE_CURRENT);
  probe->SetPlacement(MM, MM, MM, 8, TEXT_FONT_PROPORTIONAL, tRotation(), 89);
  QString text;
  cXmlWriter older(&text, false);
  older.OmitSpice = true;
  probe->WriteXml(older);
  older.flush();
  EXPECT_TRUE(text.isEmpty());
  EXPECT_FALSE(older.WroteSpice);

  cXmlWriter current(&text, false);
  probe->WriteXml(current);
  current.flush();
  EXPECT_EQ(text, "<probe x=\"1\" y=\"1\" size=\"1\" layer=\"89\" probetype=\"2\"/>\n");
  EXPECT_TRUE(current.WroteSpice);
}

TEST_F(Probe, ProbesDifferingOnlyInTypeAndValueCompareEqual)
{
  oProbe* a = NewProbe(PROBE_VOLTAGE, "1V");
  oProbe* b = NewProbe(PROBE_DIGITAL);
  a->SetPlacement(MM, MM, MM, 8, 1, tRotation(), 89);
  b->SetPlacement(MM, MM, MM, 8, 1, tRotation(), 89);
  EXPECT_TRUE(a->IsEqual(*b));
  b->SetPlacement(2 * MM, MM, MM, 8, 1, tRotation(), 89);
  EXPECT_FALSE(a->IsEqual(*b));
  std::unique_ptr<oAny> copy(a->Duplicate());
  EXPECT_EQ(copy->AsProbe()->GetValue(), "1V");
  EXPECT_EQ(copy->AsProbe()->GetProbeType(), PROBE_VOLTAGE);
  a->Exchange(*b);
  EXPECT_EQ(a->GetProbeType(), PROBE_DIGITAL);
  EXPECT_TRUE(b->GetValue() == "1V");
}

TEST_F(Probe, AlignmentLineDistanceAndTextDoNotChange)
{
  oProbe* probe = NewProbe(PROBE_VOLTAGE);
  EXPECT_FALSE(probe->ChangeAlign(4));
  EXPECT_FALSE(probe->ChangeLineDistance(80));
  EXPECT_FALSE(probe->ChangeText("X"));
  EXPECT_EQ(probe->GetAlignment(), 0);
  EXPECT_TRUE(probe->GetText().isEmpty());
  EXPECT_TRUE(probe->CanChangeProperty(PROP_XREF));
  oProbe orphan(nullptr, PROBE_VOLTAGE);
  EXPECT_FALSE(orphan.CanChangeProperty(PROP_XREF));
  EXPECT_EQ(probe->GetPickCategory(), 416u);
  EXPECT_EQ(probe->GetClassName(), "Probe");
}

TEST_F(Probe, ConnectionLineLeavesTheSegmentAtItsNearestPoint)
{
  oWire* wire = new oWire(segment);
  wire->Set(0, 0, 20 * MM, 0, 0, LAYER_NETS, 0);
  segment->AddChild(wire);
  oProbe* probe = NewProbe(PROBE_VOLTAGE);
  probe->SetPlacement(10 * MM, 10 * MM, MM, 8, 1, tRotation(), 89);

  tLineDevice device;
  probe->Draw(&device, nullptr, tTransform());
  ASSERT_EQ(device.lines.size(), 5u);
  // The line aims at a spot 1625600 units left of and below the probe.
  const int32_t nx = 10 * MM - 1625600;
  EXPECT_EQ(device.lines[0], (std::vector<int32_t>{nx, 0, 10 * MM, 10 * MM, 121920, 89}));
  EXPECT_EQ(device.lines[1], (std::vector<int32_t>{nx - 81280, -81280, nx - 81280, 81280, 121920, 89}));
  ASSERT_EQ(device.circles.size(), 1u);
  EXPECT_EQ(device.circles[0], (std::vector<int32_t>{10 * MM, 10 * MM, 81280, 121920, 89}));
  ASSERT_EQ(device.texts.size(), 1u);
  EXPECT_EQ(device.texts[0], "V(VCC)");
  EXPECT_EQ(device.textX, 10 * MM);
  EXPECT_EQ(device.textLayer, 89);

  const tRect rect = probe->GetBoundingRect();
  EXPECT_LE(rect.x1, nx - 812800);
  EXPECT_LE(rect.y1, -812800);
  EXPECT_GE(rect.y2, 10 * MM + 812800);

  // A hidden layer draws nothing.
  drawing.EditParameters().LayerAttributes().flags[89] = 0x01;
  tLineDevice hidden;
  probe->Draw(&hidden, &drawing.EditParameters(), tTransform());
  EXPECT_TRUE(hidden.lines.empty());
}
