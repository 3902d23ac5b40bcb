// Layer objects: display state in the drawing's layer table, exchange, and
// the XML element `layer` in both directions.
#include "o_drawin.h"
#include "o_layer.h"
#include "parsexml.h"
#include "settings.h"

#include <gtest/gtest.h>

#include <QStringList>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
// Reads the `layer` elements of `<layers>...</layers>` into the drawing and
// answers the reading report.
QString ReadLayers(oDrawing& drawing, const QString& layersXml)
{
  cXmlReader reader(layersXml);
  reader.readNextStartElement();  // <layers>
  while (!reader.hasError() && reader.readNextStartElement())
  {
    if (reader.name() == QLatin1String("layer"))
      ReadLayerXml(reader, &drawing);
    else
      XmlSkipElement(reader, true);
  }
  drawing.RebuildLayerMap();
  return XmlGetReport(reader);
}

QString Written(const oLayer& layer)
{
  QString text;
  {
    cXmlWriter writer(&text, false);
    layer.WriteXml(writer);
  }
  return text;
}
}  // namespace

TEST(Layer, WritesItsElementOnOneLine)
{
  oDrawing drawing;
  drawing.AddCopperLayers();
  EXPECT_EQ(Written(*drawing.FindLayer(1)),
            "<layer number=\"1\" name=\"Top\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n");
  EXPECT_EQ(Written(*drawing.FindLayer(2)),
            "<layer number=\"2\" name=\"Route2\" color=\"16\" fill=\"1\" visible=\"no\" active=\"yes\"/>\n");

  oLayer special(&drawing);
  special.Set(200, QStringLiteral("a\"b<c"), 0, 255, 0);
  EXPECT_EQ(Written(special),
            "<layer number=\"200\" name=\"a&quot;b&lt;c\" color=\"0\" fill=\"255\" visible=\"no\" active=\"no\"/>\n");
}

// Written layers read back with the same state, including a name with
// characters that must be escaped.
TEST(Layer, RoundTripKeepsEveryAttribute)
{
  oDrawing source;
  struct tCase
  {
    uint8_t number;
    const char* name;
    bool active;
    bool visible;
    uint8_t colour;
    uint8_t fill;
  };
  const tCase cases[] = {
      {1, "Top", true, true, 4, 1},
      {29, "tStop", true, false, 7, 3},
      {100, "User & \"quoted\"\tlayer", false, true, 255, 0},
      {255, "Last", false, false, 0, 255},
  };
  QString xml = QStringLiteral("<layers>\n");
  for (const tCase& c : cases)
  {
    oLayer layer(&source);
    layer.Set(c.number, QString::fromUtf8(c.name), 0, c.fill, c.colour);
    layer.SetActive(c.active);
    layer.SetVisible(c.visible);
    xml += Written(layer);
  }
  xml += QStringLiteral("</layers>\n");

  oDrawing target;
  EXPECT_EQ(ReadLayers(target, xml), QString());
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    const oLayer* layer = target.FindLayer(c.number);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetName(), QString::fromUtf8(c.name));
    EXPECT_EQ(layer->IsActive(), c.active);
    EXPECT_EQ(layer->IsVisible(), c.visible);
    EXPECT_EQ(layer->GetColour(), c.colour);
    EXPECT_EQ(layer->GetFill(), c.fill);
    EXPECT_EQ(layer->GetParent(), &target);
  }
}

// Bad `layer` elements: the messages of the reading report, word for word,
// and which layers the drawing ends up with.
TEST(Layer, ReaderReportsBadElements)
{
  struct tCase
  {
    const char* name;
    const char* xml;
    const char* report;
    QList<int> layers;
  };
  const tCase cases[] = {
      {"visible must be yes or no",
       "<layers>\n<layer number=\"3\" name=\"X\" color=\"1\" fill=\"1\" visible=\"1\" active=\"no\"/>\n</layers>",
       "Warning(s):\n\nline 2: invalid value '1' for attribute 'visible' in tag <layer>\n\n", {3}},
      {"number 0 stops the reading",
       "<layers>\n<layer number=\"0\" name=\"X\"/>\n<layer number=\"4\" name=\"Y\"/>\n</layers>",
       "Warning(s):\n\nline 2: invalid value '0' for attribute 'number' in tag <layer>\n\nError:\n\n"
       "line 2, column 28: invalid/missing attribute 'number' in tag <layer>\n",
       {}},
      {"number 256 stops the reading",
       "<layers>\n<layer number=\"256\" name=\"X\"/>\n</layers>",
       "Warning(s):\n\nline 2: invalid value '256' for attribute 'number' in tag <layer>\n\nError:\n\n"
       "line 2, column 30: invalid/missing attribute 'number' in tag <layer>\n",
       {}},
      {"a missing name stops the reading",
       "<layers>\n<layer number=\"5\"/>\n</layers>",
       "Error:\n\nline 2, column 19: invalid/missing attribute 'name' in tag <layer>\n", {}},
      {"a second layer 1 is ignored",
       "<layers>\n<layer number=\"1\" name=\"First\"/>\n<layer number=\"1\" name=\"Second\"/>\n</layers>",
       "Warning(s):\n\nline 3: ignoring redefinition of  number=\"1\" in tag <layer>\n\n", {1}},
      {"unknown attributes, bad colours and child elements warn",
       "<layers>\n<layer number=\"7\" name=\"Z\" color=\"300\" fill=\"x\" shade=\"1\"><sub/><sub/></layer>\n</layers>",
       "Warning(s):\n\nline 2: unknown attribute 'shade' in tag <layer>\nline 2: invalid value 'x' for attribute "
       "'fill' in tag <layer>\nline 2: invalid value '300' for attribute 'color' in tag <layer>\n"
       "line 2: skipped unexpected tag <sub>\n\n",
       {7}},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    oDrawing drawing;
    EXPECT_EQ(ReadLayers(drawing, QString::fromUtf8(c.xml)).toStdString(), c.report);
    QList<int> numbers;
    for (oLayer* layer : drawing.Layers().Items())
      numbers.append(layer->GetNumber());
    EXPECT_EQ(numbers, c.layers);
  }
  // The first definition of a layer number stays.
  oDrawing drawing;
  ReadLayers(drawing, "<layers><layer number=\"1\" name=\"First\"/><layer number=\"1\" name=\"Second\"/></layers>");
  EXPECT_EQ(drawing.FindLayer(1)->GetName(), "First");
  // A bad visible value leaves the default (visible).
  ReadLayers(drawing, "<layers><layer number=\"9\" name=\"N\" visible=\"1\"/></layers>");
  EXPECT_TRUE(drawing.FindLayer(9)->IsVisible());
}

// Writing the state into the layer table and reading it back.
TEST(Layer, StateGoesThroughTheLayerTable)
{
  oDrawing drawing;
  drawing.AddLayer(21, 15, 1, 7, "tPlace");
  oLayer* layer = drawing.FindLayer(21);
  tLayerAttributeTable& table = drawing.EditParameters().LayerAttributes();

  table.flags[21] = 0xF1;  // available and the high bits, which the layer keeps
  layer->SetActive(true);
  layer->SetVisible(false);
  layer->SetColour(9);
  layer->SetFill(3);
  layer->Draw(nullptr, nullptr, tTransform::Identity());
  EXPECT_EQ(table.flags[21], 0xF3);
  EXPECT_EQ(table.colours[21], 9);
  EXPECT_EQ(table.fillStyles[21], 3);

  struct tCase
  {
    unsigned char flags;
    bool active;
    bool visible;
  };
  const tCase cases[] = {
      {0x0F, true, true},
      {0x0E, true, false},  // not available in the current editor: invisible
      {0x05, false, false},
      {0x03, true, false},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.flags);
    table.flags[21] = c.flags;
    table.colours[21] = 12;
    layer->LoadFromParameters();
    EXPECT_EQ(layer->IsActive(), c.active);
    EXPECT_EQ(layer->IsVisible(), c.visible);
    EXPECT_EQ(layer->GetColour(), 12);
  }
}

TEST(Layer, ExchangeTwiceRestoresBothAndEmptiesTheIndexes)
{
  oDrawing drawing;
  drawing.AddLayer(1, 15, 1, 4, "Top");
  drawing.AddLayer(16, 19, 2, 1, "Bottom");
  oLayer* top = drawing.FindLayer(1);
  oLayer* bottom = drawing.FindLayer(16);
  oLayer marker(nullptr);
  top->IndexObject(&marker);

  top->Exchange(*bottom);
  EXPECT_EQ(top->GetName(), "Bottom");
  EXPECT_EQ(top->GetNumber(), 16);
  EXPECT_FALSE(top->IsVisible());
  EXPECT_EQ(bottom->GetName(), "Top");
  EXPECT_EQ(bottom->GetFill(), 1);

  QVector<oAny*> found;
  top->FindInRect(tRect(-640000000, -640000000, 640000000, 640000000), found);
  EXPECT_TRUE(found.isEmpty());

  top->Exchange(*bottom);
  EXPECT_EQ(top->GetName(), "Top");
  EXPECT_EQ(top->GetNumber(), 1);
  EXPECT_EQ(bottom->GetName(), "Bottom");
  EXPECT_EQ(bottom->GetColour(), 1);

  top->Exchange(drawing);  // another kind: nothing
  EXPECT_EQ(top->GetName(), "Top");

  const std::unique_ptr<oAny> copy(top->Duplicate());
  EXPECT_EQ(copy->GetParent(), nullptr);
  EXPECT_EQ(copy->GetName(), "Top");
  EXPECT_FALSE(copy->IsEqual(*top));
}

TEST(Layer, RenameIsANoOpForTheSameName)
{
  oDrawing drawing;
  drawing.AddLayer(48, 15, 1, 7, "Document");
  oLayer* layer = drawing.FindLayer(48);
  EXPECT_FALSE(layer->ChangeName("Document"));
  EXPECT_TRUE(layer->ChangeName("Docs"));
  EXPECT_EQ(layer->GetName(), "Docs");
  EXPECT_EQ(drawing.FindLayerByName("docs", false), layer);
}
