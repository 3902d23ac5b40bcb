// Holes: the <hole> element, drawing with stop openings, bounds, outlines and
// decomposition into the drill circle.

#include "o_hole.h"
#include "decomposer.h"
#include "drillsymbols.h"
#include "o_circle.h"
#include "o_drawin.h"
#include "o_pad.h"
#include "objectproperties.h"
#include "parsexml.h"
#include "plotdevice_seam.h"
#include "polygonengine.h"
#include "standinobjects.h"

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
  Standin::tBoard board;
  cXmlReader reader("<plain>" + element + "</plain>");
  reader.readNextStartElement();
  while (!reader.hasError() && reader.readNextStartElement())
    ReadHoleXml(reader, &board);
  result.warnings = reader.Warnings;
  result.error = reader.hasError();
  const QVector<oAny*> children = board.GetChildLists().first()->ToVector();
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

char g_rulesStorage[1];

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
  void Circle(int32_t x, int32_t, int32_t radius, int32_t width, int layer) override
  {
    circles << QStringLiteral("%1/%2@%3:%4").arg(radius).arg(width).arg(layer).arg(x);
  }
  int DeviceKind() const override { return 1; }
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
  QStringList discs, circles, drills;
};

TEST(HoleDraw, StopOpeningsDrillAndDimensionCircle)
{
  SmdRuleSeams().stopFrame = [](const cDesignRules&, int32_t) { return MM / 10; };
  tRecordingDevice device;
  DrillDeviceSeams().adapt = [&device](AnyPlotDevice*) -> iDrillDevice* { return &device; };
  {
    oDrawing drawing;
    drawing.ShareDesignRules(
        std::shared_ptr<cDesignRules>(reinterpret_cast<cDesignRules*>(g_rulesStorage), [](cDesignRules*) {}));
    std::unique_ptr<Standin::tBoard> board(new Standin::tBoard(&drawing));
    oHole* hole = board->Add(new oHole(board.get()));
    hole->Set(0, 0, 32 * MM / 10);
    hole->Draw(&device, nullptr, tTransform::Identity());
    const QString opening = QStringLiteral("%1").arg(34 * MM / 10);
    EXPECT_EQ(device.discs, QStringList({opening + "@29:0", opening + "@30:0"}));
    EXPECT_EQ(device.circles, QStringList({QStringLiteral("%1/0@20:0").arg(16 * MM / 10)}));
    EXPECT_EQ(device.drills, QStringList({QStringLiteral("%1@45 span 1").arg(32 * MM / 10)}));
    // The bounding rectangle holds the openings (and the drill symbol).
    const int32_t half = std::max<int32_t>(34 * MM / 10, DrillSymbolSize + DrillSymbolLineWidth) / 2;
    EXPECT_EQ(hole->GetBoundingRect(), tRect(-half, -half, half, half));

    // A locked hole stays in place under a move unless COPY or PASTE runs.
    const tTransform shift(tRotation(), 10 * MM, 0);
    hole->SetLocked(true);
    device.discs.clear();
    hole->Draw(&device, nullptr, shift);
    EXPECT_TRUE(device.discs.first().endsWith(":0")) << device.discs.first().toStdString();
    ++oHole::CopyPasteCounter();
    device.discs.clear();
    hole->Draw(&device, nullptr, shift);
    --oHole::CopyPasteCounter();
    EXPECT_TRUE(device.discs.first().endsWith(QStringLiteral(":%1").arg(10 * MM))) << device.discs.first().toStdString();
    board.reset();
  }
  DrillDeviceSeams() = tDrillDeviceSeams();
  SmdRuleSeams() = tSmdRuleSeams();
}
}  // namespace
