// Junctions: the <junction> element, comparison, picking, the bounding
// rectangle, area selection, drawing and the marking for a group move.

#include "o_boardgroup.h"
#include "o_drawin.h"
#include "o_junction.h"
#include "o_net.h"
#include "o_segment.h"
#include "o_wire.h"
#include "parsexml.h"
#include "picklist.h"
#include "anyplotdevice.h"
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

struct tRead
{
  std::unique_ptr<oSegment> segment;
  QStringList warnings;
  QString error;
  oJunction* junction = nullptr;
  QString written;
};

tRead ReadJunction(const QString& element)
{
  tRead result;
  result.segment.reset(new oSegment);
  cXmlReader reader(element);
  reader.readNextStartElement();
  XmlReadJunction(reader, result.segment.get());
  result.warnings = reader.Warnings;
  if (reader.hasError())
    result.error = reader.errorString();
  if (oAny* first = result.segment->Children().First())
  {
    result.junction = first->AsJunction();
    cXmlWriter writer(&result.written, false);
    first->WriteXml(writer);
    writer.flush();
  }
  return result;
}

QString Write(const oAny* object)
{
  QString text;
  cXmlWriter writer(&text, false);
  object->WriteXml(writer);
  writer.flush();
  return text;
}

class tDiscDevice : public AnyPlotDevice
{
public:
  int ClipMode() const override { return 0; }
  bool IsCircleVisible(int32_t, int32_t, int32_t diameter) const override
  {
    visibleAsked = diameter;
    return visible;
  }
  void Circle(int32_t x, int32_t y, int32_t radius, int32_t width, int layer) override
  {
    circles.push_back({x, y, radius, width, layer});
  }
  bool visible = true;
  mutable int32_t visibleAsked = 0;
  std::vector<std::vector<int32_t>> circles;
};
}  // namespace

TEST(Junction, ElementReadsMillimetresOnTheNetsLayer)
{
  const tRead read = ReadJunction("<junction x=\"1.27\" y=\"2.54\"/>");
  ASSERT_TRUE(read.junction);
  EXPECT_EQ(read.junction->X(), 406400);
  EXPECT_EQ(read.junction->Y(), 812800);
  EXPECT_EQ(read.junction->GetLayer(), LAYER_NETS);
  EXPECT_EQ(read.written, "<junction x=\"1.27\" y=\"2.54\"/>\n");
  EXPECT_TRUE(read.warnings.isEmpty());
}

TEST(Junction, BadValuesAndUnknownAttributesWarn)
{
  const tRead read = ReadJunction("<junction x=\"abc\" y=\"1\" layer=\"92\"><dot/></junction>");
  ASSERT_TRUE(read.junction);
  EXPECT_TRUE(read.error.isEmpty());
  EXPECT_EQ(read.junction->X(), 0);
  EXPECT_EQ(read.junction->Y(), MM);
  EXPECT_EQ(read.junction->GetLayer(), LAYER_NETS);
  ASSERT_EQ(read.warnings.size(), 3);
  // Attributes are examined from the last to the first.
  EXPECT_TRUE(read.warnings[0].contains("unknown attribute 'layer' in tag <junction>"));
  EXPECT_TRUE(read.warnings[1].contains("invalid value 'abc' for attribute 'x' in tag <junction>"));
}

TEST(Junction, EqualOnlyAtTheSamePointOnTheSameLayer)
{
  oJunction a, b;
  a.Set(MM, 2 * MM, LAYER_NETS);
  b.Set(MM, 2 * MM, LAYER_BUSSES);
  EXPECT_FALSE(a.IsEqual(b));
  b.Set(MM, 2 * MM, LAYER_NETS);
  EXPECT_TRUE(a.IsEqual(b));
  std::unique_ptr<oAny> copy(a.Duplicate());
  EXPECT_TRUE(copy->IsEqual(a));
  b.Set(0, 0, 94);
  a.Exchange(b);
  EXPECT_EQ(a.GetLayer(), 94);
  EXPECT_EQ(b.X(), MM);
}

TEST(Junction, PickDistanceIsSoftLimited)
{
  struct tCase
  {
    int32_t distance;
    int32_t reported;
  };
  for (const tCase& c : {tCase{100000, int32_t(100000LL * 100000 / 162560)}, tCase{50000, 25000},
                         tCase{200000, 200000}})
  {
    oJunction junction;
    junction.Set(0, 0, LAYER_NETS);
    cPickList list;
    ASSERT_TRUE(list.Find(c.distance, 0, &junction, nullptr, 0, PROP_SELF, 0, cPickList::kNoDistance));
    EXPECT_EQ(list.Distance(0), c.reported) << c.distance;
  }
  oJunction junction;
  EXPECT_EQ(junction.GetPickCategory(), 392u);
}

TEST(Junction, RectangleSelectionAndReferencePoint)
{
  oJunction junction;
  junction.Set(MM, MM, LAYER_NETS);
  EXPECT_EQ(junction.GetBoundingRect(), tRect(MM - 325120, MM - 325120, MM + 325120, MM + 325120));
  EXPECT_EQ(junction.MarkInArea(tMarkArea(tRect(0, 0, MM, MM)), nullptr, 0), 1024u);
  EXPECT_TRUE(junction.HasFlags(0x0F));
  EXPECT_EQ(junction.MarkInArea(tMarkArea(tRect(0, 0, 10, 10)), nullptr, 0), 0u);
  EXPECT_FALSE(junction.HasFlags(0x0F));
  int32_t x = 0, y = 0;
  junction.GetReferencePoint(x, y);
  EXPECT_EQ(x, MM);
  EXPECT_EQ(y, MM);
  junction.TransformPoints(tTransform(tRotation(), MM, 0));
  EXPECT_EQ(junction.X(), 2 * MM);
}

TEST(Junction, DrawsADiscWhenVisible)
{
  oJunction junction;
  junction.Set(MM, 0, LAYER_NETS);
  tDiscDevice device;
  junction.Draw(&device, nullptr, tTransform(tRotation(), 0, MM));
  ASSERT_EQ(device.circles.size(), 1u);
  EXPECT_EQ(device.circles[0], (std::vector<int32_t>{MM, MM, 162560, 0, LAYER_NETS}));
  EXPECT_EQ(device.visibleAsked, 650240);
  device.visible = false;
  junction.Draw(&device, nullptr, tTransform());
  EXPECT_EQ(device.circles.size(), 1u);
}

namespace
{
// A net segment whose pin references sit at the points listed.
class tPinSegment : public oSegment
{
public:
  using oSegment::oSegment;
  bool HasConnectionAt(int32_t x, int32_t y, int, int) const override
  {
    return x == pin.x && y == pin.y;
  }
  tPoint pin{-1, -1};
};
}  // namespace

TEST(Junction, GroupMoveLeavesAJunctionOnAPinAndTakesWireEndsElsewhere)
{
  oNet net;
  tPinSegment* segment = new tPinSegment(&net);
  net.AddChild(segment);
  oWire* wire = new oWire(segment);
  wire->Set(0, 0, MM, 0, 0, LAYER_NETS, 0);
  segment->AddChild(wire);
  oJunction* junction = new oJunction(segment);
  junction->Set(MM, 0, LAYER_NETS);
  segment->AddChild(junction);

  segment->pin = tPoint{MM, 0};
  junction->SetFlags(OBJ_PICK_CANDIDATE);
  EXPECT_FALSE(junction->MarkForSelection(0, 0, 0, cBitSet(), true));
  EXPECT_FALSE(junction->HasFlags(0x0F0));

  segment->pin = tPoint{-1, -1};
  EXPECT_TRUE(junction->MarkForSelection(0, 0, 0, cBitSet(), true));
  EXPECT_TRUE(junction->HasFlags(0x0F0));
  // The wire end at the junction was asked to move along.
  EXPECT_TRUE(wire->HasFlags(0x0F0));

  // Already taken: not again.
  oJunction lone;
  lone.Set(5, 5, LAYER_NETS);
  lone.SetFlags(OBJ_PICK_CONTAINER);
  EXPECT_FALSE(lone.MarkForSelection(5, 5, 0, cBitSet(), false));
  lone.ClearFlags(OBJ_PICK_CONTAINER);
  EXPECT_FALSE(lone.MarkForSelection(4, 5, 0, cBitSet(), false));
  EXPECT_TRUE(lone.MarkForSelection(5, 5, 0, cBitSet(), false));
}

TEST(Junction, PropertiesAndPropertyIds)
{
  oJunction junction;
  EXPECT_TRUE(junction.CanChangeProperty(PROP_POSITION));
  EXPECT_TRUE(junction.CanChangeProperty(PROP_GROUP_REFS));
  EXPECT_FALSE(junction.CanChangeProperty(PROP_WIDTH));
  EXPECT_TRUE(junction.GetPropertyIds().Contains(PROP_POSITION));
  EXPECT_EQ(junction.GetClassName(), "Junction");
}

TEST(Junction, GroupReferencesAreWrittenUnlessLeftOut)
{
  oDrawing drawing;
  drawing.EditParameters().SetDrawingKind(DRAWING_SCHEMATIC);
  oNet* net = new oNet(&drawing);
  oSegment* segment = new oSegment(net);
  net->AddChild(segment);
  oBoardGroup groups[2];
  groups[0].SetName(QStringLiteral("A"));
  groups[1].SetName(QStringLiteral("B"));

  cXmlReader reader("<junction x=\"1\" y=\"0\" grouprefs=\"A B\"/>");
  reader.readNextStartElement();
  const int deferred = drawing.DeferredActionCount();
  XmlReadJunction(reader, segment);
  EXPECT_EQ(drawing.DeferredActionCount(), deferred + 1);
  oJunction* junction = segment->Children().First()->AsJunction();
  ASSERT_TRUE(junction);
  EXPECT_EQ(Write(junction), "<junction x=\"1\" y=\"0\"/>\n");  // no group yet

  for (int i = 0; i < 2; ++i)
    junction->InsertToGroupsList(&groups[i]);
  QString text;
  {
    cXmlWriter writer(&text, false);
    junction->WriteXml(writer);
    writer.flush();
    EXPECT_TRUE(writer.WroteGroupRefs);
  }
  EXPECT_TRUE(text == "<junction x=\"1\" y=\"0\" grouprefs=\"A B\"/>\n" ||
              text == "<junction x=\"1\" y=\"0\" grouprefs=\"B A\"/>\n")
      << text.toStdString();
  {
    QString omitted;
    cXmlWriter writer(&omitted, false);
    writer.OmitGroupRefs = true;
    junction->WriteXml(writer);
    writer.flush();
    EXPECT_EQ(omitted, "<junction x=\"1\" y=\"0\"/>\n");
    EXPECT_FALSE(writer.WroteGroupRefs);
  }
  junction->ClearGroupRefs();
  delete net;
}
