// Circles: the <circle> element both ways, radius changes and grabbing of the
// circumference, picking, drawing and outlines.

#include "o_circle.h"

#include "decomposer.h"
#include "o_drawin.h"
#include "objectproperties.h"
#include "parsexml.h"
#include "picklist.h"
#include "anyplotdevice.h"
#include "polygonengine.h"
#include "settings.h"
#include "plainobjects.h"
#include "standinobjects.h"
#include "undo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
constexpr int32_t MM = 320000;

using tFixture = PlainObjects::tShownLayers;

struct tReadResult
{
  oCircle* circle = nullptr;  // owned by the container
  QStringList warnings;
  bool error = false;
  QString errorText;
  QString written;
};

using PlainObjects::Written;

tReadResult ReadOne(oAny* owner, const QString& element)
{
  const PlainObjects::tReadElement r = PlainObjects::ReadElement(owner, element, ReadCircleXml);
  return {r.object ? r.object->AsCircle() : nullptr, r.warnings, r.error, r.errorText, r.written};
}

// Records what a circle asks of a device.
class tRecordingDevice : public AnyPlotDevice
{
public:
  int ClipMode() const override { return clipMode; }
  bool IsCircleVisible(int32_t, int32_t, int32_t diameter) const override
  {
    lastVisibilityDiameter = diameter;
    return visible;
  }
  void Circle(int32_t x, int32_t y, int32_t radius, int32_t width, int layer) override
  {
    circles.push_back({x, y, radius, width, layer});
  }

  struct tCall
  {
    int32_t x, y, radius, width;
    int layer;
  };
  std::vector<tCall> circles;
  int clipMode = 3;
  bool visible = true;
  mutable int32_t lastVisibilityDiameter = -1;
};

class tRecordingCollector : public cContourCollector
{
public:
  void AddArcOutline(double cx, double cy, double radius, int32_t halfWidth, int32_t clearance, double,
                     double sweep, bool, int) override
  {
    arcs.push_back({cx, cy, radius, double(halfWidth), double(clearance), sweep});
  }
  void AddSegment(tPoint, tPoint, int32_t) override { ++segments; }
  void AddThickLine(tPoint start, tPoint end, int32_t width, int) override { lines.push_back({start, end, width}); }

  struct tLine
  {
    tPoint start, end;
    int32_t width;
  };
  std::vector<std::vector<double>> arcs;
  std::vector<tLine> lines;
  int segments = 0;
};

using tUndoFixture = PlainObjects::tShownLayersWithUndo;

oCircle* NewCircle(oAny* owner, int32_t x, int32_t y, int32_t radius, int32_t width, int layer = 21)
{
  oCircle* circle = new oCircle(owner);
  circle->Set(x, y, radius, width, layer);
  owner->AddChild(circle);
  return circle;
}

// ---- XML ----

TEST(CircleXml, RoundTripsByteForByte)
{
  const char* const elements[] = {
      "<circle x=\"1\" y=\"2\" radius=\"3\" width=\"0.254\" layer=\"21\"/>\n",
      "<circle x=\"-1.5\" y=\"0\" locked=\"yes\" radius=\"0\" width=\"0\" layer=\"94\"/>\n",
      "<circle x=\"0.000003125\" y=\"-2000\" radius=\"1000\" width=\"200\" layer=\"51\"/>\n",
  };
  for (const char* element : elements)
  {
    tFixture f;
    const tReadResult r = ReadOne(f.box, QString::fromUtf8(element));
    EXPECT_FALSE(r.error) << element << r.errorText.toStdString();
    EXPECT_TRUE(r.warnings.isEmpty()) << element << r.warnings.join('|').toStdString();
    EXPECT_EQ(r.written.toStdString(), std::string(element));
  }
}

TEST(CircleXml, ValuesReachTheirFields)
{
  tFixture f;
  const tReadResult r =
      ReadOne(f.box, "<circle x=\"1.5\" y=\"-2\" radius=\"3\" width=\"0.5\" layer=\"94\" locked=\"yes\"/>");
  ASSERT_NE(r.circle, nullptr);
  EXPECT_EQ(r.circle->X(), 480000);
  EXPECT_EQ(r.circle->Y(), -2 * MM);
  EXPECT_EQ(r.circle->GetRadius(), 3 * MM);
  EXPECT_EQ(r.circle->GetWidth(), MM / 2);
  EXPECT_EQ(r.circle->GetLayer(), 94);
  EXPECT_TRUE(r.circle->IsLocked());
  EXPECT_EQ(r.circle->GetParent(), f.box);
}

TEST(CircleXml, BadValuesWarnAndKeepTheDefault)
{
  const struct
  {
    const char* attributes;
    const char* warning;
    const char* written;
  } cases[] = {
      {"radius=\"1000.000003125\"", "invalid value '1000.000003125' for attribute 'radius'",
       "<circle x=\"1\" y=\"1\" radius=\"0\" width=\"0\" layer=\"21\"/>\n"},
      {"radius=\"-1\"", "invalid value '-1' for attribute 'radius'",
       "<circle x=\"1\" y=\"1\" radius=\"0\" width=\"0\" layer=\"21\"/>\n"},
      {"width=\"200.1\"", "invalid value '200.1' for attribute 'width'",
       "<circle x=\"1\" y=\"1\" radius=\"0\" width=\"0\" layer=\"21\"/>\n"},
      {"width=\"-0.1\"", "invalid value '-0.1' for attribute 'width'",
       "<circle x=\"1\" y=\"1\" radius=\"0\" width=\"0\" layer=\"21\"/>\n"},
      {"locked=\"maybe\"", "invalid value 'maybe' for attribute 'locked'",
       "<circle x=\"1\" y=\"1\" radius=\"0\" width=\"0\" layer=\"21\"/>\n"},
      {"colour=\"red\"", "unknown attribute 'colour' in tag <circle>",
       "<circle x=\"1\" y=\"1\" radius=\"0\" width=\"0\" layer=\"21\"/>\n"},
  };
  for (const auto& c : cases)
  {
    tFixture f;
    const tReadResult r = ReadOne(
        f.box, QStringLiteral("<circle x=\"1\" y=\"1\" %1 layer=\"21\"/>").arg(QString::fromUtf8(c.attributes)));
    ASSERT_NE(r.circle, nullptr) << c.attributes;
    EXPECT_FALSE(r.error);
    ASSERT_EQ(r.warnings.size(), 1) << c.attributes;
    EXPECT_TRUE(r.warnings.first().contains(QString::fromUtf8(c.warning))) << r.warnings.first().toStdString();
    EXPECT_EQ(r.written.toStdString(), std::string(c.written)) << c.attributes;
  }
}

TEST(CircleXml, MissingOrUnusableLayerStopsReading)
{
  const char* const elements[] = {
      "<circle x=\"0\" y=\"0\" radius=\"1\" width=\"0\"/>",
      "<circle x=\"0\" y=\"0\" radius=\"1\" width=\"0\" layer=\"0\"/>",
      "<circle x=\"0\" y=\"0\" radius=\"1\" width=\"0\" layer=\"x\"/>",
      "<circle x=\"0\" y=\"0\" radius=\"1\" width=\"0\" layer=\"201\"/>",  // not offered by the drawing
  };
  for (const char* element : elements)
  {
    tFixture f;
    const tReadResult r = ReadOne(f.box, QString::fromUtf8(element));
    EXPECT_TRUE(r.error) << element;
    EXPECT_EQ(r.circle, nullptr) << element;
    EXPECT_TRUE(r.errorText.contains(QStringLiteral("invalid/missing attribute 'layer' in tag <circle>")))
        << r.errorText.toStdString();
  }
}

TEST(CircleXml, SelectedOnlyWriterSkipsUnmarkedCircles)
{
  oCircle circle;
  circle.Set(0, 0, MM, 0, 21);
  QString out;
  {
    cXmlWriter writer(&out, true);
    circle.WriteXml(writer);
    writer.flush();
  }
  EXPECT_TRUE(out.isEmpty());
}

// ---- changes ----

TEST(CircleChanges, ChangeRadiusClampsAndRecordsNoStepWhenUnchanged)
{
  tUndoFixture f;
  oCircle* circle = NewCircle(f.box, 0, 0, 5 * MM, 0);

  f.drawing.StartUndoStep(QStringLiteral("Same"));
  EXPECT_FALSE(circle->ChangeRadius(5 * MM));
  f.drawing.EndUndoStep(0);
  EXPECT_FALSE(f.handler.CanUndo()) << "an unchanged radius records nothing";

  f.drawing.StartUndoStep(QStringLiteral("Large"));
  EXPECT_TRUE(circle->ChangeRadius(400000000));
  f.drawing.EndUndoStep(0);
  EXPECT_EQ(circle->GetRadius(), CIRCLE_MAX_RADIUS);
  f.handler.Undo();
  EXPECT_EQ(circle->GetRadius(), 5 * MM);
}

TEST(CircleChanges, EachChangeIsOneUndoStep)
{
  const struct
  {
    const char* name;
    std::function<void(oCircle*)> change;
  } cases[] = {
      {"radius", [](oCircle* c) { c->ChangeRadius(2 * MM); }},
      {"width", [](oCircle* c) { c->ChangeWidth(MM / 4); }},
      {"layer", [](oCircle* c) { c->ChangeLayer(94); }},
      {"locked", [](oCircle* c) { c->ChangeLocked(true); }},
      {"mirror", [](oCircle* c) { c->Transform(tTransform(tRotation(tRotation::MIRROR), MM, 0), false); }},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    tUndoFixture f;
    oCircle* circle = NewCircle(f.box, 3 * MM, 4 * MM, 5 * MM, 0, 21);
    const QString before = Written(*circle);
    f.drawing.StartUndoStep(QStringLiteral("Change"));
    c.change(circle);
    f.drawing.EndUndoStep(0);
    const QString after = Written(*circle);
    EXPECT_NE(after, before);
    f.handler.Undo();
    EXPECT_EQ(Written(*circle), before);
    f.handler.Redo();
    EXPECT_EQ(Written(*circle), after);
  }
}

TEST(CircleChanges, MirroringMovesToThePartnerLayer)
{
  oCircle circle;
  circle.Set(2 * MM, 0, MM, 0, 21);
  circle.TransformPoints(tTransform(tRotation(tRotation::MIRROR), 0, 0));
  EXPECT_EQ(circle.X(), -2 * MM);
  EXPECT_EQ(circle.GetLayer(), 22);
  EXPECT_EQ(circle.GetRadius(), MM);
}

TEST(CircleChanges, LockedCircleRefusesEveryPropertyChange)
{
  oCircle circle;
  circle.Set(0, 0, MM, 0, 21);
  for (int id : {PROP_LAYER, PROP_WIDTH, PROP_POSITION, PROP_RADIUS, PROP_GROUP_REFS})
    EXPECT_TRUE(circle.CanChangeProperty(id)) << id;
  EXPECT_FALSE(circle.CanChangeProperty(PROP_ROTATION));
  circle.SetLockedField(true);
  for (int id : {PROP_LAYER, PROP_WIDTH, PROP_POSITION, PROP_RADIUS, PROP_GROUP_REFS})
    EXPECT_FALSE(circle.CanChangeProperty(id)) << id;
}

TEST(CircleChanges, PropertyRecordAppliesRadiusWidthAndLayer)
{
  tFixture f;
  oCircle* circle = NewCircle(f.box, 0, 0, MM, 0, 21);
  tObjectProperties record;
  circle->GetProperties(record);
  EXPECT_TRUE(record.Present.Contains(PROP_RADIUS));
  EXPECT_TRUE(record.Changeable.Contains(PROP_RADIUS));
  record.Radius = 400000000;
  record.Width = MM / 2;
  record.Layer = 51;
  record.Changed.Include(PROP_RADIUS);
  record.Changed.Include(PROP_WIDTH);
  record.Changed.Include(PROP_LAYER);
  EXPECT_TRUE(circle->SetProperties(record));
  EXPECT_EQ(circle->GetRadius(), CIRCLE_MAX_RADIUS);
  EXPECT_EQ(circle->GetWidth(), MM / 2);
  EXPECT_EQ(circle->GetLayer(), 51);
  EXPECT_TRUE(record.Changed.IsEmpty());
}

// ---- grabbing ----

TEST(CircleGrab, OuterThirdGrabsTheCircumferenceInnerPartMovesTheCircle)
{
  const struct
  {
    int32_t pickX;
    bool grabsEdge;
  } cases[] = {
      {9 * MM, true},  // beyond 2/3 of the radius 9 mm: 6 mm
      {7 * MM, true},
      {5 * MM, false},
      {0, false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.pickX);
    oCircle circle;
    circle.Set(0, 0, 9 * MM, 0, 21);
    circle.SetFlags(OBJ_PICK_CANDIDATE);
    uint8_t answer = 0;
    EXPECT_TRUE(circle.MarkForSelectionAnswer(c.pickX, 0, 0x4000000, false, &answer));
    EXPECT_EQ(answer != 0, c.grabsEdge);
    EXPECT_EQ(circle.IsCircumferenceGrabbed(), c.grabsEdge);

    int32_t x = 0, y = 0;
    circle.GetReferencePoint(x, y);
    EXPECT_EQ(x, c.grabsEdge ? 9 * MM : 0);
    // Drag by (3 mm, 4 mm).
    circle.TransformPoints(tTransform());  // no change of the centre for an identity
    int32_t cx = 0, cy = 0, radius = 0;
    circle.GetPlacedGeometry(tTransform(tRotation(), 3 * MM, 4 * MM), cx, cy, radius);
    if (c.grabsEdge)
    {
      EXPECT_EQ(cx, 0);
      EXPECT_EQ(cy, 0);
      EXPECT_NEAR(radius, int32_t(std::sqrt(double(12 * MM) * (12 * MM) + double(4 * MM) * (4 * MM))), 1);
      EXPECT_EQ(circle.GetBoundingRect(), tRect(-640000000, -640000000, 640000000, 640000000));
    }
    else
    {
      EXPECT_EQ(cx, 3 * MM);
      EXPECT_EQ(cy, 4 * MM);
      EXPECT_EQ(radius, 9 * MM);
    }
  }
}

TEST(CircleGrab, WithoutEdgePickingTheWholeCircleIsMarked)
{
  oCircle circle;
  circle.Set(0, 0, 9 * MM, 0, 21);
  circle.SetFlags(OBJ_PICK_CANDIDATE);
  EXPECT_TRUE(circle.MarkForSelection(9 * MM, 0, 0, cBitSet(), false));
  EXPECT_EQ(circle.GetFlags() & 0x2F0, 0x2F0u);

  oCircle other;
  other.Set(0, 0, MM, 0, 21);
  EXPECT_FALSE(other.MarkForSelection(0, 0, 0, cBitSet(), true)) << "not hit, not inside an area";
  other.SetFlags(0x1);
  EXPECT_TRUE(other.MarkForSelection(0, 0, 0, cBitSet(), true));
  EXPECT_EQ(other.GetFlags() & 0x2F0, 0x2F0u);
}

TEST(CircleGrab, DraggingTheCircumferenceChangesTheRadiusAsOneStep)
{
  tUndoFixture f;
  oCircle* circle = NewCircle(f.box, 0, 0, 9 * MM, 0);
  circle->SetFlags(OBJ_PICK_CANDIDATE);
  circle->MarkForSelectionAnswer(9 * MM, 0, 0x4000000, false, nullptr);
  f.drawing.StartUndoStep(QStringLiteral("Move"));
  circle->Transform(tTransform(tRotation(), MM, 0), false);
  f.drawing.EndUndoStep(0);
  EXPECT_EQ(circle->GetRadius(), 10 * MM);
  EXPECT_EQ(circle->X(), 0);
  circle->ClearFlags(0xFFF);
  f.handler.Undo();
  EXPECT_EQ(circle->GetRadius(), 9 * MM);
}

TEST(CircleGrab, RubberBandRadiusFollowsTheCursorAndIsClamped)
{
  oCircle circle;
  circle.Set(MM, MM, 0, 0, 21);
  circle.MovePoint(4 * MM, 5 * MM, 0);
  EXPECT_EQ(circle.GetRadius(), 5 * MM);
  circle.MovePoint(600000000, MM, 0);
  EXPECT_EQ(circle.GetRadius(), CIRCLE_MAX_RADIUS);
}

TEST(CircleArea, CentreInsideMarksAllCorners)
{
  oCircle circle;
  circle.Set(5 * MM, 5 * MM, 20 * MM, 0, 21);
  EXPECT_EQ(circle.MarkInArea(tMarkArea(tRect(0, 0, 10 * MM, 10 * MM)), nullptr, 0), 1024u);
  EXPECT_EQ(circle.GetFlags() & 0xF, 0xFu);
  EXPECT_EQ(circle.MarkInArea(tMarkArea(tRect(6 * MM, 0, 10 * MM, 10 * MM)), nullptr, 0), 0u);
  EXPECT_EQ(circle.GetFlags() & 0xF, 0u);
}

// ---- picking ----

TEST(CirclePick, DistancesOfDiscAndRing)
{
  const struct
  {
    int32_t width;
    int32_t pickX;
    int32_t expected;
  } cases[] = {
      {0, 2 * MM, 2 * MM},          // disc: inside half the radius, the distance to the centre
      {0, 6 * MM, 4 * MM},          // disc: farther out, the distance to the circumference
      {0, 12 * MM, 2 * MM},
      {4 * MM, 10 * MM, 0},         // ring: on the centre line
      {4 * MM, 10 * MM + MM / 2, MM / 2},  // within a quarter width of the centre line
      {4 * MM, 14 * MM, 2 * MM},    // outside: to the outer edge (12 mm)
      {4 * MM, 5 * MM, 3 * MM},     // inside: to the inner edge (8 mm)
      {24 * MM, 2 * MM, 2 * MM},    // inner edge below 0 counts as 0
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.pickX);
    oCircle circle;
    circle.Set(0, 0, 10 * MM, c.width, 21);
    cPickList list;
    list.SetSearch(c.pickX, 0, 0, cPickList::kNoDistance);
    circle.Pick(c.pickX, 0, list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Distance(0), c.expected);
  }
}

// ---- drawing ----

TEST(CircleDraw, DiscRingLayersAndVisibility)
{
  tFixture f;
  oCircle* disc = NewCircle(f.box, MM, 2 * MM, 3 * MM, 0, 21);
  const cEditParameters* parameters = &f.drawing.EditParameters();

  tRecordingDevice device;
  disc->Draw(&device, parameters, tTransform(tRotation(), 10 * MM, 0));
  ASSERT_EQ(device.circles.size(), 1u);
  EXPECT_EQ(device.circles[0].x, 11 * MM);
  EXPECT_EQ(device.circles[0].width, 0) << "width 0 is drawn filled";
  EXPECT_EQ(device.circles[0].radius, 3 * MM);

  device.circles.clear();
  disc->Draw(&device, parameters, tTransform(tRotation(tRotation::MIRROR), 0, 0));
  ASSERT_EQ(device.circles.size(), 1u);
  EXPECT_EQ(device.circles[0].layer, 22);
  EXPECT_EQ(device.circles[0].x, -MM);

  device.circles.clear();
  disc->SetLockedField(true);
  disc->Draw(&device, parameters, tTransform(tRotation(), 10 * MM, 0));
  ASSERT_EQ(device.circles.size(), 1u);
  EXPECT_EQ(device.circles[0].x, MM) << "a locked circle ignores the transformation";

  device.circles.clear();
  f.drawing.EditParameters().LayerAttributes().flags[21] = 0x03;
  disc->Draw(&device, parameters, tTransform());
  EXPECT_TRUE(device.circles.empty()) << "hidden layer";
  f.drawing.EditParameters().LayerAttributes().flags[21] = 0x0F;

  oCircle* ring = NewCircle(f.box, 0, 0, 3 * MM, MM, 21);
  device.clipMode = 0;
  device.visible = false;
  ring->Draw(&device, parameters, tTransform());
  EXPECT_TRUE(device.circles.empty()) << "outside the clip window";
  EXPECT_EQ(device.lastVisibilityDiameter, 7 * MM);
  device.visible = true;
  ring->Draw(&device, parameters, tTransform());
  ASSERT_EQ(device.circles.size(), 1u);
  EXPECT_EQ(device.circles[0].width, MM);
}

// ---- outlines ----

TEST(CircleOutline, DiscRingAndOverwideRing)
{
  const int32_t clearance = MM / 10;
  {
    oCircle disc;
    disc.Set(0, 0, 2 * MM, 0, 21);
    tRecordingCollector collector;
    EXPECT_FALSE(disc.AddOutline(collector, clearance, 22, 0)) << "other layer";
    ASSERT_TRUE(disc.AddOutline(collector, clearance, 21, 0));
    ASSERT_EQ(collector.lines.size(), 1u);
    EXPECT_EQ(collector.lines[0].width, 2 * (2 * MM + clearance)) << "a disc grown by the clearance";
    EXPECT_TRUE(collector.arcs.empty());
  }
  {
    oCircle ring;
    ring.Set(0, 0, 2 * MM, MM, 21);
    tRecordingCollector collector;
    ASSERT_TRUE(ring.AddOutline(collector, clearance, 21, 0));
    ASSERT_EQ(collector.arcs.size(), 1u);
    EXPECT_EQ(collector.arcs[0][2], 2.0 * MM);
    EXPECT_EQ(collector.arcs[0][3], MM / 2);
    EXPECT_NEAR(collector.arcs[0][5], 6.283185307179586, 1e-12);
  }
  {
    oCircle wide;
    wide.Set(0, 0, MM, 3 * MM, 21);  // width above twice the radius
    tRecordingCollector collector;
    ASSERT_TRUE(wide.AddOutline(collector, clearance, 21, 0));
    EXPECT_TRUE(collector.arcs.empty());
    ASSERT_EQ(collector.lines.size(), 1u);
    EXPECT_EQ(collector.lines[0].width, 2 * (MM + 3 * MM / 2 + clearance));
  }
}

TEST(CircleOutline, PolygonBufferEnclosesTheGrownCircle)
{
  const struct
  {
    int32_t width;
    int32_t outer;
  } cases[] = {{0, 2 * MM + 1000}, {MM, 2 * MM + MM / 2 + 1000}, {5 * MM, 2 * MM + 5 * MM / 2 + 1000}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.width);
    oCircle circle;
    circle.Set(MM, MM, 2 * MM, c.width, 21);
    tMpafPolygon* buffer = NewMpafPolygon(4000, 200);
    EXPECT_EQ(circle.AddOutlinePolygon(buffer, 1000, 22, 0), nullptr);
    ASSERT_NE(circle.AddOutlinePolygon(buffer, 1000, 21, 0), nullptr);
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_TRUE(buffer->GetBoundingBox(x1, y1, x2, y2, true));
    EXPECT_LE(x1, MM - c.outer);
    EXPECT_GE(x2, MM + c.outer);
    EXPECT_LE(x2, MM + c.outer + c.outer / 20) << "encloses closely";
    free(buffer);
  }
}

// ---- copies ----

TEST(CircleCopies, EqualityIgnoresTheLockAndExchangeSwapsEverything)
{
  oCircle a;
  a.Set(1, 2, 3, 4, 21);
  std::unique_ptr<oAny> copy(a.Duplicate());
  ASSERT_NE(copy->AsCircle(), nullptr);
  EXPECT_TRUE(a.IsEqual(*copy));
  copy->AsCircle()->SetLockedField(true);
  EXPECT_TRUE(a.IsEqual(*copy));
  copy->AsCircle()->SetWidth(5);
  EXPECT_FALSE(a.IsEqual(*copy));

  oCircle b;
  b.Set(9, 8, 7, 6, 51);
  a.Exchange(b);
  EXPECT_EQ(a.X(), 9);
  EXPECT_EQ(a.GetLayer(), 51);
  EXPECT_EQ(b.GetRadius(), 3);
}

TEST(CircleCopies, CopyFilterLeavesOutTheOtherSidesLayers)
{
  const struct
  {
    int layer;
    bool boardTarget;
    bool passes;
  } cases[] = {{21, true, true}, {94, true, false}, {94, false, true}, {21, false, false}, {100, false, true}};
  for (const auto& c : cases)
  {
    oCircle circle;
    circle.Set(0, 0, MM, 0, c.layer);
    tCopyFilter filter;
    filter.option1 = c.boardTarget;
    EXPECT_EQ(circle.PassesCopyFilter(filter), c.passes) << c.layer << " " << c.boardTarget;
    EXPECT_EQ(filter.objectsLeftOut, !c.passes);
  }
}
}  // namespace
