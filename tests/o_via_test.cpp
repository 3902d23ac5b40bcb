// Vias: the <via> element with its layer span, stop masks, shapes, drawing
// with the span text, probe points and rip-up.

#include "o_via.h"
#include "o_drawin.h"
#include "o_pad.h"
#include "o_wire.h"
#include "objectproperties.h"
#include "optionvalues.h"
#include "parsexml.h"
#include "plotdevice_seam.h"
#include "polygonengine.h"
#include "standinobjects.h"

#include "plainobjects.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
constexpr int32_t MM = 320000;

using PlainObjects::Written;

struct tReadResult
{
  QStringList warnings;
  bool error = false;
  QString written;
  uint8_t span = 0;
  int shape = -1;
};

tReadResult ReadOne(const QString& element)
{
  tReadResult result;
  Standin::tSignal signal;
  cXmlReader reader("<signal>" + element + "</signal>");
  reader.readNextStartElement();
  while (!reader.hasError() && reader.readNextStartElement())
    ReadViaXml(reader, &signal);
  result.warnings = reader.Warnings;
  result.error = reader.hasError();
  const QVector<oAny*> children = signal.GetChildLists().first()->ToVector();
  if (!children.isEmpty() && children.last()->AsVia())
  {
    const oVia* via = children.last()->AsVia();
    EXPECT_EQ(via->GetParent(), &signal);
    result.span = via->Span();
    result.shape = via->Shape();
    result.written = Written(*via);
  }
  return result;
}

TEST(ViaXml, RoundTripsByteForByte)
{
  const char* const elements[] = {
      "<via x=\"0\" y=\"0\" extent=\"1-16\" drill=\"0.3\"/>\n",
      "<via x=\"-1.27\" y=\"2.54\" extent=\"2-15\" drill=\"0.2\" diameter=\"0.5\" shape=\"octagon\" "
      "alwaysstop=\"yes\" locked=\"yes\"/>\n",
      "<via x=\"1\" y=\"1\" extent=\"1-2\" drill=\"0.1\" shape=\"square\"/>\n",
      // The reader takes long and offset shapes as they are.
      "<via x=\"1\" y=\"1\" extent=\"1-16\" drill=\"0.6\" shape=\"long\"/>\n",
  };
  for (const char* element : elements)
  {
    const tReadResult r = ReadOne(element);
    EXPECT_FALSE(r.error) << element;
    EXPECT_TRUE(r.warnings.isEmpty()) << element << r.warnings.join('|').toStdString();
    EXPECT_EQ(r.written.toStdString(), std::string(element));
  }
}

TEST(ViaXml, ExtentsInEitherOrderAndInvalidOnes)
{
  struct
  {
    const char* extent;
    uint8_t span;
    const char* written;
    bool warns;
  } cases[] = {
      {"16-1", 0xF0, "1-16", false},
      {"3-2", 0x21, "2-3", false},
      {"0-5", VIA_SPAN_INVALID, "invalid", true},
      {"1-17", VIA_SPAN_INVALID, "invalid", true},
      {"top", VIA_SPAN_INVALID, "invalid", true},
      {"invalid", VIA_SPAN_INVALID, "invalid", true},
  };
  for (const auto& c : cases)
  {
    const tReadResult r =
        ReadOne(QStringLiteral("<via x=\"0\" y=\"0\" extent=\"%1\" drill=\"0.3\"/>").arg(c.extent));
    EXPECT_FALSE(r.error) << c.extent;
    EXPECT_EQ(r.span, c.span) << c.extent;
    EXPECT_EQ(r.warnings.size(), c.warns ? 1 : 0) << c.extent << r.warnings.join('|').toStdString();
    EXPECT_EQ(r.written.toStdString(),
              QStringLiteral("<via x=\"0\" y=\"0\" extent=\"%1\" drill=\"0.3\"/>\n").arg(c.written).toStdString());
  }
}

TEST(ViaXml, BadValuesWarnAndKeepTheDefault)
{
  struct
  {
    const char* attribute;
    const char* warning;
  } cases[] = {{"drill=\"300\"", "drill"},
               {"shape=\"star\"", "shape"},
               {"alwaysstop=\"perhaps\"", "alwaysstop"},
               {"width=\"1\"", "width"}};
  for (const auto& c : cases)
  {
    const tReadResult r = ReadOne(QStringLiteral("<via x=\"0\" y=\"0\" extent=\"1-16\" %1/>").arg(c.attribute));
    EXPECT_FALSE(r.error) << c.attribute;
    ASSERT_EQ(r.warnings.size(), 1) << c.attribute;
    EXPECT_TRUE(r.warnings[0].contains(c.warning)) << r.warnings[0].toStdString();
    EXPECT_EQ(r.written.toStdString(), "<via x=\"0\" y=\"0\" extent=\"1-16\" drill=\"0\"/>\n") << c.attribute;
  }
}

TEST(Via, ShapeChangesRefuseLongAndOffset)
{
  oVia via;
  via.SetProperties(0, 0, 0, MM, PAD_ROUND, VIA_SPAN_THROUGH, false);
  EXPECT_FALSE(via.ChangeShape(PAD_LONG));
  EXPECT_FALSE(via.ChangeShape(PAD_OFFSET));
  EXPECT_EQ(via.Shape(), PAD_ROUND);
  EXPECT_TRUE(via.ChangeShape(PAD_OCTAGON));
  EXPECT_EQ(via.Shape(), PAD_OCTAGON);
}

TEST(Via, LayersOfTheSpan)
{
  oVia via;
  via.SetProperties(0, 0, 0, MM, PAD_ROUND, MakeLayerSpan(2, 5), false);
  EXPECT_FALSE(via.IsOnLayer(1));
  EXPECT_TRUE(via.IsOnLayer(2));
  EXPECT_TRUE(via.IsOnLayer(5));
  EXPECT_FALSE(via.IsOnLayer(6));
  EXPECT_TRUE(via.IsAtPoint(0, 0, 19));
  EXPECT_FALSE(via.IsAtPoint(0, 0, 1));
  EXPECT_FALSE(via.IsAtPoint(1, 0, 3));
  // An invalid span puts the via on no layer.
  via.SetSpan(VIA_SPAN_INVALID);
  for (int layer = 1; layer <= 16; ++layer)
    EXPECT_FALSE(via.IsOnLayer(layer)) << layer;
  via.SetSpan(VIA_SPAN_THROUGH);
  EXPECT_TRUE(via.GetInfoText().endsWith(", Via: 1-16")) << via.GetInfoText().toStdString();

  tPoint point, centre;
  int32_t radius = 0;
  int index = 1;
  via.SetSpan(MakeLayerSpan(1, 2));
  EXPECT_FALSE(via.GetProbePoint(index, MM / 10, 3, point, centre, radius)) << "outside the span";
  ASSERT_TRUE(via.GetProbePoint(index, MM / 10, 2, point, centre, radius));
  EXPECT_EQ(index, 2);
}
}  // namespace

namespace
{
char g_rulesStorage[1];

// Rules: via stop limit 0.35 mm, stop frame 0.05 mm; diameters drill + 0.2 mm.
struct tRulesFixture
{
  tRulesFixture()
  {
    SmdRuleSeams().stopFrame = [](const cDesignRules&, int32_t) { return MM / 20; };
    ThroughHoleRuleSeams().viaStopLimit = [](const cDesignRules&) { return 35 * MM / 100; };
    ThroughHoleRuleSeams().viaDiameter = [](const cDesignRules&, int, int32_t drill, int32_t own, bool) {
      return std::max(drill + 2 * MM / 10, own);
    };
    drawing.reset(new oDrawing());
    drawing->ShareDesignRules(
        std::shared_ptr<cDesignRules>(reinterpret_cast<cDesignRules*>(g_rulesStorage), [](cDesignRules*) {}));
    signal = new Standin::tSignal(drawing.get());
  }
  ~tRulesFixture()
  {
    delete signal;
    drawing.reset();
    SmdRuleSeams() = tSmdRuleSeams();
    ThroughHoleRuleSeams() = tThroughHoleRuleSeams();
  }
  std::unique_ptr<oDrawing> drawing;
  Standin::tSignal* signal;
};

class tLayerObject : public Standin::tLeaf
{
public:
  using tLeaf::tLeaf;
  STANDIN_KIND(Layer)
};

TEST(ViaRules, StopMaskFollowsTheDrillLimitOrTheAlwaysFlag)
{
  tRulesFixture f;
  oVia* via = f.signal->Add(new oVia(f.signal));
  via->SetProperties(0, 0, 0, 3 * MM / 10, PAD_ROUND, VIA_SPAN_THROUGH, false);
  const tLayerObject tStop(tRect(), 29), vias(tRect(), 18);
  EXPECT_FALSE(via->HasStopMask());
  EXPECT_FALSE(via->IsOnLayer(29));
  EXPECT_FALSE(via->Uses(&tStop, false));
  EXPECT_TRUE(via->Uses(&vias, false));
  std::unique_ptr<tMpafPolygon, void (*)(void*)> buffer(NewMpafPolygon(4096), free);
  EXPECT_EQ(via->AddViaOutline(buffer.get(), 0, 29, 1), nullptr);

  via->SetDrill(4 * MM / 10);
  EXPECT_TRUE(via->HasStopMask());
  EXPECT_TRUE(via->IsOnLayer(29));
  EXPECT_TRUE(via->IsOnLayer(30));
  ASSERT_NE(via->AddViaOutline(buffer.get(), 0, 29, 1), nullptr);
  EXPECT_EQ(buffer->Point(1).x, (6 * MM / 10 + MM / 10) / 2);

  // A blind via from layer 2 gets no opening on the top side.
  via->SetSpan(MakeLayerSpan(2, 16));
  EXPECT_FALSE(via->IsOnLayer(29));
  EXPECT_TRUE(via->IsOnLayer(30));

  via->SetDrill(3 * MM / 10);
  via->SetAlwaysStop(true);
  EXPECT_TRUE(via->HasStopMask());
  EXPECT_TRUE(via->Uses(&tStop, false));
}

class tRecordingDevice : public AnyPlotDevice, public iDrillDevice
{
public:
  void Rectangle(int32_t, int32_t, int32_t, int32_t, int, int, const tTransform&) override {}
  void Disc(int32_t x, int32_t, int32_t diameter, int layer) override
  {
    discs << QStringLiteral("%1@%2:%3").arg(diameter).arg(layer).arg(x);
  }
  void Octagon(int32_t, int32_t, int32_t, int, const tTransform&) override {}
  void WideLine(int32_t, int32_t, int32_t, int32_t, int32_t, int, int) override {}
  void ColoredText(int32_t size, int, int, const tTransform&, const QString& text, int, int, int,
                   const QColor&) override
  {
    texts << QStringLiteral("%1 %2").arg(text).arg(size);
  }
  int DeviceKind() const override { return 0; }
  bool DrawsHoles() const override { return false; }
  bool PaintingPadsAfterCopper() const override { return false; }
  int SingleLayerView() const override { return 0; }
  bool IsEditorCanvas() const override { return false; }
  int CanvasFillMode() const override { return 0; }
  int32_t MinTextSize() const override { return 1; }
  bool ReadsUpsideDown(int) const override { return false; }
  void Hole(int32_t, int32_t, int32_t) override {}
  void Drill(int32_t, int32_t, int32_t drill, int layer, uint8_t span, const QColor&) override
  {
    drills << QStringLiteral("%1@%2 span %3").arg(drill).arg(layer).arg(span);
  }
  QStringList discs, texts, drills;
};

TEST(ViaDraw, PerLayerShapesSpanTextAndLockedPosition)
{
  tRulesFixture f;
  tRecordingDevice device;
  DrillDeviceSeams().adapt = [&device](AnyPlotDevice*) -> iDrillDevice* { return &device; };
  const bool viaLength = g_ViaLength;
  g_ViaLength = true;
  oVia* via = f.signal->Add(new oVia(f.signal));
  via->SetProperties(0, 0, 0, 3 * MM / 10, PAD_ROUND, MakeLayerSpan(1, 2), false);
  via->Draw(&device, nullptr, tTransform::Identity());
  const QString d = QString::number(5 * MM / 10);
  EXPECT_EQ(device.discs, QStringList({d + "@1:0", d + "@2:0"})) << "one shape per layer of the span";
  EXPECT_EQ(device.texts, QStringList({QStringLiteral("1-2 %1").arg(5 * MM / 10 / 4)}));
  EXPECT_EQ(device.drills, QStringList({QStringLiteral("%1@44 span 16").arg(3 * MM / 10)}));

  const tTransform shift(tRotation(), MM, 0);
  via->SetLocked(true);
  device.discs.clear();
  via->Draw(&device, nullptr, shift);
  EXPECT_TRUE(device.discs.first().endsWith(":0"));
  ++oVia::CopyPasteCounter();
  device.discs.clear();
  via->Draw(&device, nullptr, shift);
  --oVia::CopyPasteCounter();
  EXPECT_TRUE(device.discs.first().endsWith(QStringLiteral(":%1").arg(MM)));
  g_ViaLength = viaLength;
  DrillDeviceSeams() = tDrillDeviceSeams();
}

// ---- rip-up ----

TEST(ViaRipup, LoneViaGoesWithoutATraceAndAWireLeavesAnAirwire)
{
  // The stand-in signal has no connectivity graph: count without one.
  const tConnectivityGraphSeams registered = ConnectivityGraphSeams();
  ConnectivityGraphSeams() = tConnectivityGraphSeams();
  {
    Standin::tSignal signal;
    oVia* via = signal.Add(new oVia(&signal));
    via->SetProperties(MM, MM, 0, MM / 2, PAD_ROUND, VIA_SPAN_THROUGH, false);
    EXPECT_TRUE(via->Ripup());
    EXPECT_EQ(signal.GetChildLists().first()->Count(), 0);
    delete via;  // outside a drawing the removed via goes back to the caller
  }
  {
    Standin::tSignal signal;
    oWire* wire = signal.Add(new oWire(&signal));
    wire->SetPoints(0, 0, MM, MM);
    wire->SetLayer(1);
    wire->SetWidth(MM / 4);
    oVia* via = signal.Add(new oVia(&signal));
    via->SetProperties(MM, MM, 0, MM / 2, PAD_ROUND, MakeLayerSpan(1, 4), false);
    EXPECT_TRUE(via->Ripup());
    delete via;
    const QVector<oAny*> children = signal.GetChildLists().first()->ToVector();
    ASSERT_EQ(children.size(), 2);
    const oWire* airwire = children.last()->AsWire();
    ASSERT_NE(airwire, nullptr);
    EXPECT_EQ(airwire->GetLayer(), 19);
    EXPECT_EQ(airwire->GetEndPoint(0), (tPoint{MM, MM}));
    EXPECT_EQ(airwire->GetEndPoint(1), (tPoint{MM, MM}));
    EXPECT_EQ(Written(*airwire).toStdString(),
              "<wire x1=\"1\" y1=\"1\" x2=\"1\" y2=\"1\" width=\"0\" layer=\"19\" extent=\"1-4\"/>\n");
  }
  {
    // A locked via stays.
    Standin::tSignal signal;
    oVia* via = signal.Add(new oVia(&signal));
    via->SetProperties(MM, MM, 0, MM / 2, PAD_ROUND, VIA_SPAN_THROUGH, false);
    via->SetLocked(true);
    EXPECT_FALSE(via->Ripup());
    EXPECT_EQ(signal.GetChildLists().first()->Count(), 1);
  }
  ConnectivityGraphSeams() = registered;
}

TEST(ViaRipup, TheConnectivityGraphDecidesWhenRegistered)
{
  Standin::tSignal signal;
  oVia* via = signal.Add(new oVia(&signal));
  via->SetProperties(MM, MM, 0, MM / 2, PAD_ROUND, VIA_SPAN_THROUGH, false);
  const tConnectivityGraphSeams registered = ConnectivityGraphSeams();
  int asked = 0;
  ConnectivityGraphSeams().getObjectsAt = [&](oAny* s, int32_t x, int32_t y, int layer) {
    ++asked;
    EXPECT_EQ(s, &signal);
    EXPECT_EQ(x, MM);
    EXPECT_EQ(y, MM);
    EXPECT_EQ(layer, 1);
    return QVector<oAny*>{via, &signal};
  };
  EXPECT_TRUE(via->Ripup());
  ConnectivityGraphSeams() = registered;
  delete via;
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(signal.GetChildLists().first()->Count(), 1);
  EXPECT_NE(signal.GetChildLists().first()->ToVector().first()->AsWire(), nullptr);
}
}  // namespace
