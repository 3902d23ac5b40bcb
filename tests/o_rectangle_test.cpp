// Rectangles: the <rectangle> element both ways, corners and rotation, edge
// moves, area selection, picking, drawing and outlines.

#include "o_rectangle.h"

#include "o_drawin.h"
#include "objectproperties.h"
#include "parsexml.h"
#include "picklist.h"
#include "anyplotdevice.h"
#include "polygonengine.h"
#include "settings.h"
#include "plainobjects.h"
#include "recordingdevice.h"
#include "standinobjects.h"
#include "undo.h"

#include <gtest/gtest.h>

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

using PlainObjects::Written;
using TalvoTest::tRecordingDevice;

struct tReadResult
{
  oRectangle* rectangle = nullptr;  // owned by the container
  QStringList warnings;
  bool error = false;
  QString errorText;
  QString written;
};

tReadResult ReadOne(oAny* owner, const QString& element)
{
  const PlainObjects::tReadElement r = PlainObjects::ReadElement(owner, element, ReadRectangleXml);
  return {r.object ? r.object->AsRectangle() : nullptr, r.warnings, r.error, r.errorText, r.written};
}

using tUndoFixture = PlainObjects::tShownLayersWithUndo;

oRectangle* NewRectangle(oAny* owner, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int layer = 21,
                         tRotation rotation = tRotation())
{
  oRectangle* r = new oRectangle(owner);
  r->Set(x1, y1, x2, y2, layer, rotation);
  owner->AddChild(r);
  return r;
}

// ---- XML ----

TEST(RectangleXml, RoundTripsByteForByte)
{
  const char* const elements[] = {
      "<rectangle x1=\"0\" y1=\"0\" x2=\"1\" y2=\"2\" layer=\"21\"/>\n",
      "<rectangle x1=\"-2.54\" y1=\"-1\" x2=\"2.54\" y2=\"1\" locked=\"yes\" layer=\"94\" rot=\"R90\"/>\n",
      "<rectangle x1=\"0.000003125\" y1=\"1\" x2=\"3\" y2=\"4\" layer=\"51\" rot=\"SMR22.5\"/>\n",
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

TEST(RectangleXml, ReversedCornersLoadOrderedAndAreWrittenOrdered)
{
  tFixture f;
  const tReadResult r = ReadOne(f.box, "<rectangle x1=\"5\" y1=\"6\" x2=\"1\" y2=\"-2\" layer=\"21\"/>");
  ASSERT_NE(r.rectangle, nullptr);
  EXPECT_EQ(r.rectangle->X1(), MM);
  EXPECT_EQ(r.rectangle->Y1(), -2 * MM);
  EXPECT_EQ(r.rectangle->X2(), 5 * MM);
  EXPECT_EQ(r.rectangle->Y2(), 6 * MM);
  EXPECT_EQ(r.written.toStdString(), "<rectangle x1=\"1\" y1=\"-2\" x2=\"5\" y2=\"6\" layer=\"21\"/>\n");
}

TEST(RectangleXml, BadValuesWarnAndKeepTheDefault)
{
  const struct
  {
    const char* attributes;
    const char* warning;
    const char* written;
  } cases[] = {
      {"x2=\"abc\"", "invalid value 'abc' for attribute 'x2' in tag <rectangle>",
       "<rectangle x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\" layer=\"21\"/>\n"},
      {"rot=\"Q90\"", "invalid value 'Q90' for attribute 'rot'",
       "<rectangle x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" layer=\"21\"/>\n"},
      {"locked=\"1\"", "invalid value '1' for attribute 'locked'",
       "<rectangle x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" layer=\"21\"/>\n"},
      {"width=\"1\"", "unknown attribute 'width' in tag <rectangle>",
       "<rectangle x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" layer=\"21\"/>\n"},
  };
  for (const auto& c : cases)
  {
    tFixture f;
    QString element = QStringLiteral("<rectangle x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" %1 layer=\"21\"/>")
                          .arg(QString::fromUtf8(c.attributes));
    if (QString::fromUtf8(c.attributes).startsWith(QStringLiteral("x2")))
      element = QStringLiteral("<rectangle x1=\"0\" y1=\"0\" y2=\"1\" %1 layer=\"21\"/>").arg(c.attributes);
    const tReadResult r = ReadOne(f.box, element);
    ASSERT_NE(r.rectangle, nullptr) << c.attributes;
    ASSERT_EQ(r.warnings.size(), 1) << c.attributes;
    EXPECT_TRUE(r.warnings.first().contains(QString::fromUtf8(c.warning))) << r.warnings.first().toStdString();
    EXPECT_EQ(r.written.toStdString(), std::string(c.written)) << c.attributes;
  }
}

TEST(RectangleXml, MissingOrUnusableLayerStopsReading)
{
  const char* const elements[] = {
      "<rectangle x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/>",
      "<rectangle x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" layer=\"0\"/>",
      "<rectangle x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" layer=\"201\"/>",
  };
  for (const char* element : elements)
  {
    tFixture f;
    const tReadResult r = ReadOne(f.box, QString::fromUtf8(element));
    EXPECT_TRUE(r.error) << element;
    EXPECT_EQ(r.rectangle, nullptr) << element;
    EXPECT_TRUE(r.errorText.contains(QStringLiteral("invalid/missing attribute 'layer' in tag <rectangle>")))
        << r.errorText.toStdString();
  }
}

// ---- corners ----

TEST(RectangleCorners, OrderedUnlessBeingCreated)
{
  oRectangle r;
  r.SetCorners(5, 6, 1, 2);
  EXPECT_EQ(tRect(r.X1(), r.Y1(), r.X2(), r.Y2()), tRect(1, 2, 5, 6));
  r.SetFlags(RECT_CREATING);
  r.SetCorners(5, 6, 1, 2);
  EXPECT_EQ(tRect(r.X1(), r.Y1(), r.X2(), r.Y2()), tRect(5, 6, 1, 2)) << "the first click stays first";
  r.MovePoint(9, 0, 0);
  EXPECT_EQ(tRect(r.X1(), r.Y1(), r.X2(), r.Y2()), tRect(5, 6, 9, 0));
}

TEST(RectangleCorners, CornerPointsAndBoundingBoxFollowTheRotation)
{
  oRectangle r;
  r.Set(0, 0, 4 * MM, 2 * MM, 21, tRotation());
  auto corners = r.GetCornerPoints();
  EXPECT_EQ(corners[0], (tPoint{4 * MM, 2 * MM}));
  EXPECT_EQ(corners[2], (tPoint{0, 0}));
  EXPECT_EQ(r.GetBoundingRect(), tRect(0, 0, 4 * MM, 2 * MM));

  r.SetRotation(tRotation(1024));  // 90 degrees about the centre (2, 1)
  corners = r.GetCornerPoints();
  EXPECT_EQ(corners[0], (tPoint{MM, 3 * MM}));
  EXPECT_EQ(corners[1], (tPoint{MM, -MM}));
  EXPECT_EQ(corners[2], (tPoint{3 * MM, -MM}));
  EXPECT_EQ(corners[3], (tPoint{3 * MM, 3 * MM}));
  EXPECT_EQ(r.GetBoundingRect(), tRect(MM, -MM, 3 * MM, 3 * MM));
}

TEST(RectangleCorners, MoveMarkCodesOfThePickPoint)
{
  oRectangle r;
  r.Set(0, 0, 9 * MM, 9 * MM, 21, tRotation());
  const struct
  {
    int32_t x, y;
    uint32_t code;
  } cases[] = {
      {9 * MM, 4 * MM, 0xC0}, {0, 4 * MM, 0x30}, {4 * MM, 9 * MM, 0xA0}, {4 * MM, 0, 0x50},
      {9 * MM, 9 * MM, 0xE0}, {0, 0, 0x70},      {0, 9 * MM, 0xB0},      {9 * MM, 0, 0xD0},
      {4 * MM, 5 * MM, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(r.GetMoveMarks(c.x, c.y), c.code) << c.x << "," << c.y;
  r.SetRotation(tRotation(1024));
  EXPECT_EQ(r.GetMoveMarks(4 * MM, 9 * MM), 0xC0u) << "the top of a quarter-turned rectangle is its right edge";
}

// ---- edge moves ----

TEST(RectangleEdges, GrabbingARotatedRectangleKeepsTheOppositeEdgeInPlace)
{
  tFixture f;
  oRectangle* r = NewRectangle(f.box, 0, 0, 8 * MM, 2 * MM, 21, tRotation(1024));
  const auto before = r->GetCornerPoints();
  // The stored right edge (x2) lies on the drawing at the top: y = 1 + 4.
  r->SetFlags(OBJ_PICK_CANDIDATE);
  uint8_t answer = 0;
  ASSERT_TRUE(r->MarkForSelectionAnswer(4 * MM, 5 * MM, 0x4000000, false, &answer));
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(r->GetFlags() & 0xF0, 0xC0u);
  int32_t x = 0, y = 0;
  r->GetReferencePoint(x, y);
  EXPECT_EQ(x, 4 * MM);
  EXPECT_EQ(y, 5 * MM);

  r->Transform(tTransform(tRotation(), 0, 2 * MM), false);
  r->ClearFlags(0xFFF);
  const auto after = r->GetCornerPoints();
  EXPECT_EQ(r->GetWidth(), 10 * MM);
  EXPECT_EQ(r->GetHeight(), 2 * MM);
  // Corners 1 and 2 ((x1, y2) and (x1, y1)) form the edge that was not grabbed.
  EXPECT_EQ(after[1], before[1]);
  EXPECT_EQ(after[2], before[2]);
  EXPECT_EQ(after[0].y, before[0].y + 2 * MM);
}

TEST(RectangleEdges, DegenerateResultKeepsTheCorners)
{
  oRectangle r;
  r.Set(0, 0, 4 * MM, 2 * MM, 21, tRotation());
  r.SetFlags(0xC0);
  const auto moved = r.GetMovedCorners(0, MM);
  EXPECT_EQ(moved[0], 0);
  EXPECT_EQ(moved[2], 4 * MM) << "x2 onto x1 would leave no width";
  const auto wider = r.GetMovedCorners(6 * MM, MM);
  EXPECT_EQ(wider[2], 6 * MM);
  EXPECT_EQ(wider[3], 2 * MM);
  r.ClearFlags(0xF0);
  EXPECT_EQ(r.GetMovedCorners(6 * MM, MM)[2], 4 * MM) << "no marks: unchanged";
}

TEST(RectangleEdges, WholeMoveTurnsAndMirrors)
{
  oRectangle r;
  r.Set(0, 0, 4 * MM, 2 * MM, 21, tRotation());
  r.TransformPoints(tTransform(tRotation(1024), 10 * MM, 0));  // centre (2, 1) -> (9, 2)
  EXPECT_EQ(r.GetCentre(), (tPoint{9 * MM, 2 * MM}));
  EXPECT_EQ(r.GetWidth(), 4 * MM);
  EXPECT_EQ(r.GetRotation().Word(), 1024);
  r.TransformPoints(tTransform(tRotation(tRotation::MIRROR), 0, 0));
  EXPECT_EQ(r.GetCentre(), (tPoint{-9 * MM, 2 * MM}));
  EXPECT_EQ(r.GetLayer(), 22);
  EXPECT_TRUE(r.GetRotation().IsMirrored());

  oRectangle odd;
  odd.Set(0, 0, 3, 5, 21, tRotation());
  odd.TransformPoints(tTransform(tRotation(), 100, 0));
  EXPECT_EQ(odd.GetWidth(), 3) << "an odd size survives a move";
  EXPECT_EQ(odd.GetHeight(), 5);
}

TEST(RectangleEdges, EachChangeIsOneUndoStep)
{
  const struct
  {
    const char* name;
    std::function<void(oRectangle*)> change;
  } cases[] = {
      {"layer", [](oRectangle* r) { r->ChangeLayer(94); }},
      {"locked", [](oRectangle* r) { r->ChangeLocked(true); }},
      {"transform", [](oRectangle* r) { r->Transform(tTransform(tRotation(2048), MM, MM), false); }},
      {"points", [](oRectangle* r) {
         tObjectProperties record;
         r->GetProperties(record);
         record.DeltaX2 = MM;
         record.Changed.Include(PROP_POSITION2);
         r->SetProperties(record);
       }},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    tUndoFixture f;
    oRectangle* r = NewRectangle(f.box, 0, 0, 4 * MM, 2 * MM);
    const QString before = Written(*r);
    f.drawing.StartUndoStep(QStringLiteral("Change"));
    c.change(r);
    f.drawing.EndUndoStep(0);
    const QString after = Written(*r);
    EXPECT_NE(after, before);
    f.handler.Undo();
    EXPECT_EQ(Written(*r), before);
    f.handler.Redo();
    EXPECT_EQ(Written(*r), after);
  }
}

// ---- properties ----

TEST(RectangleProperties, RotatedRectangleRefusesPointChanges)
{
  oRectangle r;
  r.Set(0, 0, MM, MM, 21, tRotation());
  for (int id : {PROP_LAYER, PROP_ROTATION, PROP_GROUP_REFS, PROP_POSITION, PROP_POSITION2})
    EXPECT_TRUE(r.CanChangeProperty(id)) << id;
  for (uint16_t word : {uint16_t(1), uint16_t(tRotation::MIRROR), uint16_t(tRotation::SPIN)})
  {
    r.SetRotation(tRotation(word));
    EXPECT_FALSE(r.CanChangeProperty(PROP_POSITION)) << word;
    EXPECT_FALSE(r.CanChangeProperty(PROP_POSITION2)) << word;
    for (int id : {PROP_LAYER, PROP_ROTATION, PROP_GROUP_REFS})
      EXPECT_TRUE(r.CanChangeProperty(id)) << id;
  }
  r.SetLockedField(true);
  for (int id : {PROP_LAYER, PROP_ROTATION, PROP_GROUP_REFS})
    EXPECT_FALSE(r.CanChangeProperty(id)) << id;
}

TEST(RectangleProperties, RecordCarriesPointsAndSizeTexts)
{
  tFixture f;
  oRectangle* r = NewRectangle(f.box, MM, 2 * MM, 4 * MM, 6 * MM);
  tObjectProperties record;
  r->GetProperties(record);
  EXPECT_EQ(record.X, MM);
  EXPECT_EQ(record.Y2, 6 * MM);
  EXPECT_TRUE(record.Present.Contains(PROP_WIDTH_TEXT));
  EXPECT_EQ(record.WidthText, f.drawing.EditParameters().SnapGrid().FormatValue(3 * MM));
  EXPECT_EQ(record.HeightText, f.drawing.EditParameters().SnapGrid().FormatValue(4 * MM));
  tObjectProperties several;
  r->GetProperties(several, true);
  EXPECT_FALSE(several.Present.Contains(PROP_WIDTH_TEXT));
}

// ---- area selection and picking ----

TEST(RectangleArea, CornersInsideTheAreaAreMarked)
{
  oRectangle r;
  r.Set(0, 0, 4 * MM, 2 * MM, 21, tRotation());
  EXPECT_EQ(r.MarkInArea(tMarkArea(tRect(2 * MM, -MM, 5 * MM, 3 * MM)), nullptr, 0), 1024u);
  EXPECT_EQ(r.GetFlags() & 0xF, 0x1u | 0x8u) << "(x2, y2) and (x2, y1)";
  EXPECT_EQ(r.MarkInArea(tMarkArea(tRect(-MM, -MM, MM, MM)), nullptr, MARK_AREA_KEEP_MARKS), 1024u);
  EXPECT_EQ(r.GetFlags() & 0xF, 0xDu);
  EXPECT_EQ(r.MarkInArea(tMarkArea(tRect(MM, MM / 2, 2 * MM, MM)), nullptr, 0), 0u) << "inside, no corner";
  EXPECT_EQ(r.GetFlags() & 0xF, 0u);
}

TEST(RectanglePick, DistanceToTheNearestEdge)
{
  oRectangle r;
  r.Set(0, 0, 10 * MM, 4 * MM, 21, tRotation());
  const struct
  {
    int32_t x, y, expected;
  } cases[] = {{5 * MM, 2 * MM, 2 * MM}, {5 * MM, 5 * MM, MM}, {12 * MM, 2 * MM, 2 * MM}, {MM, 2 * MM, MM}};
  for (const auto& c : cases)
  {
    cPickList list;
    list.SetSearch(c.x, c.y, 0, cPickList::kNoDistance);
    r.Pick(c.x, c.y, list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Distance(0), c.expected) << c.x << "," << c.y;
  }
}

// ---- outlines, copies ----

TEST(RectangleOutline, GrownRectangleInBufferAndCollector)
{
  oRectangle r;
  r.Set(0, 0, 4 * MM, 2 * MM, 21, tRotation());
  tMpafPolygon* buffer = NewMpafPolygon(400, 20);
  EXPECT_EQ(r.AddOutlinePolygon(buffer, MM / 10, 22, 0), nullptr);
  ASSERT_NE(r.AddOutlinePolygon(buffer, MM / 10, 21, 0), nullptr);
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ASSERT_TRUE(buffer->GetBoundingBox(x1, y1, x2, y2, true));
  EXPECT_EQ(tRect(x1, y1, x2, y2), tRect(-MM / 10, -MM / 10, 4 * MM + MM / 10, 2 * MM + MM / 10));
  free(buffer);

  struct tCollector : cContourCollector
  {
    void AddArcOutline(double, double, double, int32_t, int32_t, double, double, bool, int) override {}
    void AddSegment(tPoint a, tPoint b, int32_t w) override
    {
      start = a;
      end = b;
      width = w;
    }
    void AddThickLine(tPoint, tPoint, int32_t, int) override {}
    tPoint start, end;
    int32_t width = 0;
  } collector;
  ASSERT_TRUE(r.AddOutline(collector, MM / 10, 21, 0));
  EXPECT_EQ(collector.start, (tPoint{-MM / 10, MM}));
  EXPECT_EQ(collector.end, (tPoint{4 * MM + MM / 10, MM}));
  EXPECT_EQ(collector.width, 2 * MM + MM / 5);
}

TEST(RectangleCopies, CopyFilterRefusesOddAnglesOnTheSchematicSide)
{
  const struct
  {
    int layer;
    uint16_t rotation;
    bool boardTarget;
    bool passes;
  } cases[] = {
      {21, 0, true, true},      {94, 0, true, false},  {94, 1024, false, true},
      {94, 512, false, false},  {21, 0, false, false}, {21, 512, true, true},
  };
  for (const auto& c : cases)
  {
    oRectangle r;
    r.Set(0, 0, MM, MM, c.layer, tRotation(c.rotation));
    tCopyFilter filter;
    filter.option1 = c.boardTarget;
    EXPECT_EQ(r.PassesCopyFilter(filter), c.passes) << c.layer << " " << c.rotation << " " << c.boardTarget;
  }
}

TEST(RectangleCopies, EqualityIgnoresTheLock)
{
  oRectangle a;
  a.Set(1, 2, 3, 4, 21, tRotation(1024));
  std::unique_ptr<oAny> copy(a.Duplicate());
  EXPECT_TRUE(a.IsEqual(*copy));
  copy->AsRectangle()->SetLockedField(true);
  EXPECT_TRUE(a.IsEqual(*copy));
  copy->AsRectangle()->SetRotation(tRotation());
  EXPECT_FALSE(a.IsEqual(*copy));
}
}  // namespace

TEST(RectangleDraw, FilledOnItsLayerWithTheChainedRotation)
{
  tFixture f;
  auto* rectangle = new oRectangle(f.box);
  rectangle->Set(0, 0, 4 * MM, 2 * MM, 21, tRotation(tRotation::QUARTER_TURN));
  f.box->Add(rectangle);

  tRecordingDevice device;
  rectangle->Draw(&device, &f.drawing.EditParameters(), tTransform::Identity());
  EXPECT_EQ(device.calls, QStringList({QStringLiteral("rect %1 %2 %3 %4 0 1024 0").arg(2 * MM).arg(MM).arg(4 * MM).arg(2 * MM)}));

  // A mirroring placement draws the mirrored rectangle on the partner layer
  // (hidden: nothing); a locked rectangle ignores the placement.
  device.calls.clear();
  const tTransform mirrored(tRotation(tRotation::MIRROR), 10 * MM, 0);
  rectangle->Draw(&device, &f.drawing.EditParameters(), mirrored);
  EXPECT_EQ(device.calls, QStringList({QStringLiteral("rect %1 %2 %3 %4 0 1024 0").arg(8 * MM).arg(MM).arg(4 * MM).arg(2 * MM)}));
  device.calls.clear();
  f.drawing.EditParameters().LayerAttributes().flags[22] = 0;
  rectangle->Draw(&device, &f.drawing.EditParameters(), mirrored);
  EXPECT_TRUE(device.calls.isEmpty());
  rectangle->SetLockedField(true);
  rectangle->Draw(&device, &f.drawing.EditParameters(), mirrored);
  EXPECT_EQ(device.calls, QStringList({QStringLiteral("rect %1 %2 %3 %4 0 1024 0").arg(2 * MM).arg(MM).arg(4 * MM).arg(2 * MM)}));
}

TEST(RectangleDraw, HiddenLayerDrawsNothingAndOneUnitIsDrawnAsTwo)
{
  tFixture f;
  auto* rectangle = new oRectangle(f.box);
  rectangle->Set(0, 0, 1, 3 * MM, 21, tRotation());
  f.box->Add(rectangle);

  tRecordingDevice device;
  rectangle->Draw(&device, &f.drawing.EditParameters(), tTransform::Identity());
  ASSERT_EQ(device.calls.size(), 1);
  EXPECT_TRUE(device.calls[0].startsWith(QStringLiteral("rect 0 %1 2 %2 ").arg(3 * MM / 2).arg(3 * MM)))
      << device.calls[0].toStdString();

  device.calls.clear();
  f.drawing.EditParameters().LayerAttributes().flags[21] = 0x03;
  rectangle->Draw(&device, &f.drawing.EditParameters(), tTransform::Identity());
  EXPECT_TRUE(device.calls.isEmpty());
}
