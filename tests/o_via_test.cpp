// Vias: the <via> element with its layer span, stop masks, shapes, drawing
// with the span text, probe points and rip-up.

#include "o_via.h"
#include "o_drawin.h"
#include "o_pad.h"
#include "o_signal.h"
#include "o_wire.h"
#include "objectproperties.h"
#include "optionvalues.h"
#include "parsexml.h"
#include "anyplotdevice.h"
#include "polygonengine.h"

#include "onetexttranslator.h"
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
  oSignal signal(nullptr);
  cXmlReader reader("<signal>" + element + "</signal>");
  reader.readNextStartElement();
  while (!reader.hasError() && reader.readNextStartElement())
    ReadViaXml(reader, &signal);
  result.warnings = reader.Warnings;
  result.error = reader.hasError();
  const QVector<oAny*> children = signal.Children().ToVector();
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
      {"0-5", INVALID_VIA_SPAN, "invalid", true},
      {"1-17", INVALID_VIA_SPAN, "invalid", true},
      {"top", INVALID_VIA_SPAN, "invalid", true},
      {"invalid", INVALID_VIA_SPAN, "invalid", true},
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

TEST(ViaXml, AnInvalidExtentIsWrittenInTheFileFormWhateverTheLanguage)
{
  TalvoTest::tInstalledTranslator tr("dfvias", "invalid", "ungueltig");
  EXPECT_EQ(FormatLayerSpan(INVALID_VIA_SPAN), QStringLiteral("ungueltig")) << "the user sees the translated word";
  const tReadResult r = ReadOne(QStringLiteral("<via x=\"0\" y=\"0\" extent=\"invalid\" drill=\"0.3\"/>"));
  EXPECT_EQ(r.span, INVALID_VIA_SPAN);
  EXPECT_EQ(r.written.toStdString(), "<via x=\"0\" y=\"0\" extent=\"invalid\" drill=\"0.3\"/>\n");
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
  via.SetProperties(0, 0, 0, MM, PAD_ROUND, THROUGH_LAYER_SPAN, false);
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
  via.SetSpan(INVALID_VIA_SPAN);
  for (int layer = 1; layer <= 16; ++layer)
    EXPECT_FALSE(via.IsOnLayer(layer)) << layer;
  via.SetSpan(THROUGH_LAYER_SPAN);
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
// ---- rip-up ----

TEST(ViaRipup, LoneViaGoesWithoutATraceAndAWireLeavesAnAirwire)
{
  // A via at the end of one wire only joins nothing: it goes without an
  // airwire.
  {
    oSignal signal(nullptr);
    oWire* wire = new oWire(&signal);
    wire->SetPoints(0, 0, MM, MM);
    wire->SetLayer(1);
    wire->SetWidth(MM / 4);
    signal.AddChild(wire);
    oVia* via = new oVia(&signal);
    via->SetProperties(MM, MM, 0, MM / 2, PAD_ROUND, MakeLayerSpan(1, 4), false);
    signal.AddChild(via);
    EXPECT_TRUE(via->Ripup());
    delete via;
    ASSERT_EQ(signal.Children().Count(), 1);
    EXPECT_EQ(signal.Children().ToVector().first(), wire);
  }
  // The signal's connectivity graph tells what meets the via.
  {
    oSignal signal(nullptr);
    oVia* via = new oVia(&signal);
    via->SetProperties(MM, MM, 0, MM / 2, PAD_ROUND, THROUGH_LAYER_SPAN, false);
    signal.AddChild(via);
    EXPECT_TRUE(via->Ripup());
    EXPECT_EQ(signal.Children().Count(), 0);
    delete via;  // outside a drawing the removed via goes back to the caller
  }
  {
    oSignal signal(nullptr);
    oWire* wire = new oWire(&signal);
    wire->SetPoints(0, 0, MM, MM);
    wire->SetLayer(1);
    wire->SetWidth(MM / 4);
    signal.AddChild(wire);
    // The wire on layer 4 meets the via on the last layer of its span.
    oWire* second = new oWire(&signal);
    second->SetPoints(MM, MM, 2 * MM, MM);
    second->SetLayer(4);
    second->SetWidth(MM / 4);
    signal.AddChild(second);
    oVia* via = new oVia(&signal);
    via->SetProperties(MM, MM, 0, MM / 2, PAD_ROUND, MakeLayerSpan(1, 4), false);
    signal.AddChild(via);
    EXPECT_TRUE(via->Ripup());
    delete via;
    const QVector<oAny*> children = signal.Children().ToVector();
    ASSERT_EQ(children.size(), 3);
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
    oSignal signal(nullptr);
    oVia* via = new oVia(&signal);
    via->SetProperties(MM, MM, 0, MM / 2, PAD_ROUND, THROUGH_LAYER_SPAN, false);
    signal.AddChild(via);
    via->SetLocked(true);
    EXPECT_FALSE(via->Ripup());
    EXPECT_EQ(signal.Children().Count(), 1);
  }
}
}  // namespace
