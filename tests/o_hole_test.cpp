// Holes: the <hole> element, drawing with stop openings, bounds, outlines and
// decomposition into the drill circle.

#include "o_hole.h"
#include "decomposer.h"
#include "drillsymbols.h"
#include "o_circle.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_pad.h"
#include "objectproperties.h"
#include "parsexml.h"
#include "anyplotdevice.h"
#include "polygonengine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
constexpr int32_t MM = 320000;

struct tReadResult
{
  QStringList warnings;
  bool error = false;
  QString written;
  int32_t drill = -1;
};

tReadResult ReadOne(const QString& element)
{
  tReadResult result;
  oBoard board(nullptr);
  cXmlReader reader("<plain>" + element + "</plain>");
  reader.readNextStartElement();
  while (!reader.hasError() && reader.readNextStartElement())
    ReadHoleXml(reader, &board);
  result.warnings = reader.Warnings;
  result.error = reader.hasError();
  const QVector<oAny*> children = board.Children().ToVector();
  if (!children.isEmpty() && children.last()->AsHole())
  {
    const oHole* hole = children.last()->AsHole();
    result.drill = hole->Drill();
    QString text;
    {
      cXmlWriter writer(&text, false);
      hole->WriteXml(writer);
      writer.flush();
    }
    result.written = text;
  }
  return result;
}

TEST(HoleXml, RoundTripsByteForByte)
{
  const char* const elements[] = {
      "<hole x=\"0\" y=\"0\" drill=\"3.2\"/>\n",
      "<hole x=\"-1.27\" y=\"2.54\" drill=\"0.8\" locked=\"yes\"/>\n",
      // Drill 0 is read and written without complaint.
      "<hole x=\"5\" y=\"5\" drill=\"0\"/>\n",
  };
  for (const char* element : elements)
  {
    const tReadResult r = ReadOne(element);
    EXPECT_FALSE(r.error) << element;
    EXPECT_TRUE(r.warnings.isEmpty()) << element << r.warnings.join('|').toStdString();
    EXPECT_EQ(r.written.toStdString(), std::string(element));
  }
}

TEST(HoleXml, BadValuesWarnAndKeepTheDefault)
{
  struct
  {
    const char* element;
    const char* warning;
    const char* written;
  } cases[] = {
      {"<hole x=\"0\" y=\"0\" drill=\"250\"/>", "drill", "<hole x=\"0\" y=\"0\" drill=\"0\"/>\n"},
      {"<hole x=\"abc\" y=\"0\" drill=\"1\"/>", "'x'", "<hole x=\"0\" y=\"0\" drill=\"1\"/>\n"},
      {"<hole x=\"0\" y=\"0\" drill=\"1\" locked=\"sometimes\"/>", "locked", "<hole x=\"0\" y=\"0\" drill=\"1\"/>\n"},
      {"<hole x=\"0\" y=\"0\" drill=\"1\" diameter=\"2\"/>", "diameter", "<hole x=\"0\" y=\"0\" drill=\"1\"/>\n"},
  };
  for (const auto& c : cases)
  {
    const tReadResult r = ReadOne(c.element);
    EXPECT_FALSE(r.error) << c.element;
    ASSERT_EQ(r.warnings.size(), 1) << c.element << r.warnings.join('|').toStdString();
    EXPECT_TRUE(r.warnings[0].contains(c.warning)) << r.warnings[0].toStdString();
    EXPECT_EQ(r.written.toStdString(), std::string(c.written)) << c.element;
  }
}

TEST(HoleXml, LockedFlagIsLeftOutWhenTheWriterSaysSo)
{
  oHole hole;
  hole.Set(0, 0, MM);
  hole.SetLocked(true);
  QString text;
  {
    cXmlWriter writer(&text, false);
    writer.OmitLocked = true;
    hole.WriteXml(writer);
    writer.flush();
    EXPECT_FALSE(writer.WroteLocked);
  }
  EXPECT_EQ(text.toStdString(), "<hole x=\"0\" y=\"0\" drill=\"1\"/>\n");
  text.clear();
  {
    cXmlWriter writer(&text, false);
    hole.WriteXml(writer);
    writer.flush();
    EXPECT_TRUE(writer.WroteLocked);
  }
  EXPECT_EQ(text.toStdString(), "<hole x=\"0\" y=\"0\" drill=\"1\" locked=\"yes\"/>\n");
}

TEST(Hole, LayersOutlinesAndClassData)
{
  oHole hole;
  hole.Set(MM, 2 * MM, 3 * MM);
  EXPECT_TRUE(hole.IsOnLayer(20));
  EXPECT_TRUE(hole.IsOnLayer(29));
  EXPECT_TRUE(hole.IsOnLayer(30));
  EXPECT_FALSE(hole.IsOnLayer(1));
  EXPECT_FALSE(hole.IsOnLayer(45));
  EXPECT_EQ(hole.GetLayer(), 45);
  EXPECT_EQ(hole.GetClassName(), "Hole");
  EXPECT_EQ(hole.GetPickCategory(), 8576u);

  std::unique_ptr<tMpafPolygon, void (*)(void*)> buffer(NewMpafPolygon(4096), free);
  EXPECT_EQ(hole.AddHoleOutline(buffer.get(), MM / 10, 1, 1), nullptr) << "no copper";
  ASSERT_NE(hole.AddHoleOutline(buffer.get(), MM / 10, 20, 1), nullptr);
  ASSERT_TRUE(buffer->IsCircle());
  EXPECT_EQ(buffer->Point(0).x, MM);
  EXPECT_EQ(buffer->Point(0).y, 2 * MM);
  EXPECT_EQ(buffer->Point(1).x, (3 * MM + MM / 5) / 2);

  std::unique_ptr<oAny> copy(hole.Duplicate());
  EXPECT_TRUE(copy->IsEqual(hole));
  hole.SetLocked(true);
  EXPECT_FALSE(hole.CanChangeProperty(PROP_POSITION));
  EXPECT_TRUE(hole.CanChangeProperty(PROP_DRILL));
  EXPECT_FALSE(hole.CanChangeProperty(PROP_LAYER));
}

// Records the visited objects.
class tRecordingDecomposer : public cDecomposer
{
public:
  bool Visit(oAny* object, const tTransform&) override
  {
    QString entry = object->GetClassName();
    if (const oCircle* circle = object->AsCircle())
      entry += QStringLiteral(" r=%1 w=%2 l=%3").arg(circle->GetRadius()).arg(circle->GetWidth()).arg(circle->GetLayer());
    visited << entry;
    return answer;
  }
  bool answer = true;
  QStringList visited;
};

TEST(Hole, DecomposesIntoTheHoleAndItsDrillCircle)
{
  oHole hole;
  hole.Set(0, 0, 2 * MM);
  tRecordingDecomposer decomposer;
  hole.Decompose(decomposer, tTransform::Identity());
  EXPECT_EQ(decomposer.visited, QStringList({"Hole", QStringLiteral("Circle r=%1 w=0 l=20").arg(MM)}));
  decomposer.visited.clear();
  decomposer.answer = false;
  hole.Decompose(decomposer, tTransform::Identity());
  EXPECT_EQ(decomposer.visited, QStringList({"Hole"}));
}

// Records the circles drawn.
class tRecordingDevice : public AnyPlotDevice
{
public:
  void Circle(int32_t x, int32_t, int32_t radius, int32_t width, int layer) override
  {
    circles << QStringLiteral("%1/%2@%3:%4").arg(radius).arg(width).arg(layer).arg(x);
  }
  QStringList circles;
};

TEST(HoleDraw, DimensionCircleAndLockedPosition)
{
  tRecordingDevice device;
  oDrawing drawing;
  std::unique_ptr<oBoard> board(new oBoard(&drawing));
  oHole* hole = new oHole(board.get());
  board->InsertObject(hole, nullptr);
  hole->Set(0, 0, 32 * MM / 10);
  hole->Draw(&device, nullptr, tTransform::Identity());
  EXPECT_EQ(device.circles, QStringList({QStringLiteral("%1/0@20:0").arg(16 * MM / 10)}));
  // The bounding rectangle holds the drill (and the drill symbol).
  const int32_t half = std::max<int32_t>(32 * MM / 10, DrillSymbolSize + DrillSymbolLineWidth) / 2;
  EXPECT_EQ(hole->GetBoundingRect(), tRect(-half, -half, half, half));

  // A locked hole stays in place under a move unless COPY or PASTE runs.
  const tTransform shift(tRotation(), 10 * MM, 0);
  hole->SetLocked(true);
  device.circles.clear();
  hole->Draw(&device, nullptr, shift);
  ASSERT_EQ(device.circles.size(), 1);
  EXPECT_TRUE(device.circles.first().endsWith(":0")) << device.circles.first().toStdString();
  ++oHole::CopyPasteCounter();
  device.circles.clear();
  hole->Draw(&device, nullptr, shift);
  --oHole::CopyPasteCounter();
  ASSERT_EQ(device.circles.size(), 1);
  EXPECT_TRUE(device.circles.first().endsWith(QStringLiteral(":%1").arg(10 * MM))) << device.circles.first().toStdString();

  // A hidden dimension layer draws nothing.
  drawing.EditParameters().LayerAttributes().flags[20] = 0x03;
  device.circles.clear();
  hole->Draw(&device, &drawing.EditParameters(), tTransform::Identity());
  EXPECT_TRUE(device.circles.isEmpty());
  board.reset();
}
}  // namespace
