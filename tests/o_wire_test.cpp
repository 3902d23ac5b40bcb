// Wires: curve values, the <wire> element, geometry, bounding rectangles,
// outlines and drawing.

#include "boarddrawing.h"
#include "o_boardgroup.h"
#include "o_drawin.h"
#include "o_wire.h"
#include "boarddrawing.h"
#include "messages.h"
#include "o_group.h"
#include "o_signal.h"
#include "objectproperties.h"
#include "picklist.h"
#include "optionvalues.h"
#include "parsexml.h"
#include "anyplotdevice.h"
#include "settings.h"
#include "objref.h"
#include "standinobjects.h"
#include "support/messagerecorder.h"
#include "support/restore.h"
#include "support/undofixture.h"
#include "undo.h"
#include "wireedit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
constexpr int MM = 320000;

// A drawing whose every layer is available and shown, with a plain
// container and a signal inside it.
struct tWireFixture
{
  oDrawing drawing;
  Standin::tBox* box;
  oSignal* signal;

  tWireFixture()
  {
    tLayerAttributeTable& table = drawing.EditParameters().LayerAttributes();
    for (int layer = 1; layer < 256; ++layer)
      table.flags[layer] = 0x0F;
    box = new Standin::tBox(&drawing);
    signal = new oSignal(&drawing);
  }
  ~tWireFixture()
  {
    delete box;
    delete signal;
  }
};

// Adds the wire to the real signal and answers it.
oWire* AddToSignal(oSignal* signal, oWire* wire)
{
  signal->AddChild(wire);
  return wire;
}

struct tReadResult
{
  oWire* wire = nullptr;  // the wire the parent received (owned by the parent)
  QStringList warnings;
  bool error = false;
  QString written;  // the wire written again
};

tReadResult ReadOne(oAny* parent, const QString& element)
{
  tReadResult result;
  cXmlReader reader(element);
  reader.readNextStartElement();
  const int before = parent->GetChildLists().isEmpty() ? 0 : parent->GetChildLists().first()->Count();
  ReadWireXml(reader, parent);
  result.warnings = reader.Warnings;
  result.error = reader.hasError();
  cObjListBase* list = parent->GetChildLists().isEmpty() ? nullptr : parent->GetChildLists().first();
  if (list && list->Count() > before)
  {
    result.wire = list->ToVector().last()->AsWire();
    QString text;
    {
      cXmlWriter writer(&text, false);
      result.wire->WriteXml(writer);
      writer.flush();
    }
    result.written = text;
  }
  return result;
}

// Records what a wire draws.
class tRecordingDevice : public AnyPlotDevice
{
public:
  struct tLine
  {
    int32_t x1, y1, x2, y2, width;
    int layer;
  };
  struct tText
  {
    int32_t size;
    int32_t x, y;
    int angle;
    QString text;
  };
  int ClipMode() const override { return clipMode; }
  double PixelSize() const override { return pixelSize; }
  void WideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int layer) override
  {
    lines.push_back({x1, y1, x2, y2, width, layer});
  }
  void Arc(int32_t, int32_t, double, int32_t, double, double, uint8_t, int) override { ++arcs; }
  void WideLine(int32_t, int32_t, int32_t, int32_t, int32_t, const QBrush&) override { ++brushLines; }
  void Arc(int32_t, int32_t, double, int32_t, double, double, uint8_t, const QBrush&) override { ++brushArcs; }
  void Circle(int32_t, int32_t, int32_t radius, int32_t, int) override { circles.push_back(radius); }
  QBrush FillPatternBrush(int pattern, const QColor& colour) const override
  {
    patterns.push_back(pattern);
    return QBrush(colour);
  }
  void ColoredText(int32_t size, int, int, const tTransform& placement, const QString& text, int, int, int,
                   const QColor&) override
  {
    texts.push_back({size, placement.TranslationX(), placement.TranslationY(), placement.Rotation().Angle(), text});
  }
  int clipMode = 3;
  double pixelSize = 1.0;
  std::vector<tLine> lines;
  std::vector<tText> texts;
  int arcs = 0;
  int brushLines = 0;
  int brushArcs = 0;
  std::vector<int32_t> circles;
  mutable std::vector<int> patterns;
};

TEST(WireCurve, DegreesAreReducedByWholeTurnsAndRounded)
{
  const struct
  {
    double degrees;
    int32_t stored;
  } cases[] = {{370.5, 10500000}, {-370.5, -10500000}, {360, 0}, {0.0000004, 0}, {0.0000005, 1},
               {-0.0000005, -1}, {90, 90000000}, {-719.25, -359250000}};
  for (const auto& c : cases)
    EXPECT_EQ(CurveFromDegrees(c.degrees), c.stored) << c.degrees;
}

TEST(WireXml, ElementsRoundTripByteForByte)
{
  tWireFixture f;
  const char* const plain[] = {
      "<wire x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\" width=\"0\" layer=\"21\"/>\n",
      "<wire x1=\"1.5\" y1=\"-2.25\" x2=\"3\" y2=\"4.000003125\" width=\"0.254\" layer=\"1\" style=\"longdash\"/>\n",
      "<wire x1=\"1\" y1=\"0\" x2=\"0\" y2=\"1\" width=\"0.1\" layer=\"21\" curve=\"90\"/>\n",
      "<wire x1=\"1\" y1=\"0\" x2=\"0\" y2=\"1\" width=\"0.1\" layer=\"21\" style=\"dashdot\" curve=\"-10.5\" cap=\"flat\"/>\n",
      "<wire x1=\"0\" y1=\"0\" x2=\"5\" y2=\"5\" width=\"0.2\" layer=\"16\" locked=\"yes\"/>\n",
  };
  for (const char* text : plain)
  {
    const tReadResult r = ReadOne(f.box, QString::fromLatin1(text));
    ASSERT_NE(r.wire, nullptr) << text;
    EXPECT_TRUE(r.warnings.isEmpty()) << r.warnings.join('\n').toStdString();
    EXPECT_EQ(r.written.toStdString(), std::string(text));
  }
  const QString airwire = "<wire x1=\"0\" y1=\"0\" x2=\"0\" y2=\"0\" width=\"0\" layer=\"19\" extent=\"1-16\"/>\n";
  const tReadResult r = ReadOne(f.signal, airwire);
  ASSERT_NE(r.wire, nullptr);
  EXPECT_TRUE(r.wire->IsAirwire());
  EXPECT_EQ(r.written, airwire);
}

TEST(WireXml, GroupReferencesResolveAfterLoadingAndWriteBack)
{
  std::unique_ptr<oDrawing> owner;
  oBoard* board = BoardObjects::NewBoardDrawing(owner);
  oDrawing& drawing = *owner;
  tLayerAttributeTable& table = drawing.EditParameters().LayerAttributes();
  for (int layer = 1; layer < 256; ++layer)
    table.flags[layer] = 0x0F;
  oBoardGroup* groups[2] = {new oBoardGroup(board), new oBoardGroup(board)};
  groups[0]->SetName(QStringLiteral("G1"));
  groups[1]->SetName(QStringLiteral("G2"));
  board->AddChild(groups[0]);
  board->AddChild(groups[1]);

  const QString element =
      "<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" width=\"0.1\" layer=\"21\" grouprefs=\"G2\"/>\n";
  const int deferred = drawing.DeferredActionCount();
  tReadResult r = ReadOne(board, element);
  ASSERT_NE(r.wire, nullptr);
  EXPECT_EQ(drawing.DeferredActionCount(), deferred + 1);
  EXPECT_TRUE(r.wire->GetGroupRefs().isEmpty());  // not before the deferred actions run
  drawing.RunDeferredActions();
  EXPECT_EQ(GetGroupRefNames(r.wire), QStringList({"G2"}));
  EXPECT_TRUE(groups[1]->GetMemberSet().contains(r.wire));
  QString written;
  {
    cXmlWriter writer(&written, false);
    r.wire->WriteXml(writer);
    writer.flush();
    EXPECT_TRUE(writer.WroteGroupRefs);
  }
  EXPECT_EQ(written, element);
  {
    QString omitted;
    cXmlWriter writer(&omitted, false);
    writer.OmitGroupRefs = true;
    r.wire->WriteXml(writer);
    writer.flush();
    EXPECT_FALSE(omitted.contains("grouprefs"));
  }
  // Unknown names are ignored.
  r = ReadOne(board, "<wire x1=\"0\" y1=\"0\" x2=\"2\" y2=\"0\" width=\"0\" layer=\"21\" grouprefs=\"X G1\"/>");
  drawing.RunDeferredActions();
  EXPECT_EQ(GetGroupRefNames(r.wire), QStringList({"G1"}));
}

TEST(WireXml, MissingOrZeroLayerStopsReading)
{
  for (const char* text : {"<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" width=\"0\"/>",
                           "<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" width=\"0\" layer=\"0\"/>"})
  {
    tWireFixture f;
    const tReadResult r = ReadOne(f.box, QString::fromLatin1(text));
    EXPECT_TRUE(r.error) << text;
    EXPECT_EQ(r.wire, nullptr) << text;
  }
}

TEST(WireXml, ReadingRepairsAndWarns)
{
  const struct
  {
    bool inSignal;
    const char* element;
    bool kept;
    int warnings;      // lines of the report
    const char* written;
  } cases[] = {
      // A zero-length arc disappears silently; a zero-length straight wire stays.
      {false, "<wire x1=\"1\" y1=\"1\" x2=\"1\" y2=\"1\" width=\"0\" layer=\"21\" curve=\"90\"/>", false, 0, ""},
      {false, "<wire x1=\"1\" y1=\"1\" x2=\"1\" y2=\"1\" width=\"0\" layer=\"21\"/>", true, 0,
       "<wire x1=\"1\" y1=\"1\" x2=\"1\" y2=\"1\" width=\"0\" layer=\"21\"/>\n"},
      // Airwires carry neither width nor style.
      {true, "<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" width=\"0.2\" layer=\"19\" style=\"longdash\"/>", true, 2,
       "<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" width=\"0\" layer=\"19\"/>\n"},
      // Extents in either order; invalid ones are warned about.
      {true, "<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" width=\"0\" layer=\"19\" extent=\"16-1\"/>", true, 0,
       "<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" width=\"0\" layer=\"19\" extent=\"1-16\"/>\n"},
      {true, "<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" width=\"0\" layer=\"19\" extent=\"0-5\"/>", true, 1,
       "<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" width=\"0\" layer=\"19\"/>\n"},
      {true, "<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" width=\"0\" layer=\"19\" extent=\"1-17\"/>", true, 1,
       "<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" width=\"0\" layer=\"19\"/>\n"},
      {true, "<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" width=\"0\" layer=\"19\" extent=\"5\"/>", true, 1,
       "<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" width=\"0\" layer=\"19\"/>\n"},
      // A routed wire drops its extent.
      {true, "<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" width=\"0.2\" layer=\"1\" extent=\"1-16\"/>", true, 1,
       "<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" width=\"0.2\" layer=\"1\"/>\n"},
      // A radius beyond 32 bits makes the wire straight.
      {false, "<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" width=\"0\" layer=\"21\" curve=\"0.001\"/>", true, 1,
       "<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" width=\"0\" layer=\"21\"/>\n"},
      // Invalid values and unknown attributes.
      {false, "<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" width=\"0\" layer=\"21\" style=\"dotted\" bogus=\"1\"/>", true,
       2, "<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" width=\"0\" layer=\"21\"/>\n"},
      // Nets and busses are no layers for a wire outside segments.
      {false, "<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" width=\"0\" layer=\"91\"/>", false, 1, ""},
  };
  for (const auto& c : cases)
  {
    tWireFixture f;
    oAny* parent = c.inSignal ? static_cast<oAny*>(f.signal) : static_cast<oAny*>(f.box);
    const tReadResult r = ReadOne(parent, QString::fromLatin1(c.element));
    EXPECT_EQ(r.wire != nullptr, c.kept) << c.element;
    EXPECT_EQ(r.warnings.size(), c.warnings) << c.element << "\n" << r.warnings.join('\n').toStdString();
    if (c.kept) {
      EXPECT_EQ(r.written.toStdString(), std::string(c.written));
    }
  }
  tWireFixture f;
  const tReadResult r = ReadOne(
      f.signal, "<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" width=\"0.2\" layer=\"19\" style=\"longdash\"/>");
  ASSERT_EQ(r.warnings.size(), 2);
  for (const QString& line : r.warnings)
    EXPECT_TRUE(line.contains("ignoring attribute")) << line.toStdString();
}

TEST(WireGeometry, ClassifyLengthEqualityReverse)
{
  oWire wire;
  wire.Set(0, 0, 10 * MM, 0, 0, 21, 0);
  EXPECT_EQ(wire.ClassifyPoint(5 * MM, 0), 3);
  EXPECT_EQ(wire.ClassifyPoint(1 * MM, 0), 1);
  EXPECT_EQ(wire.ClassifyPoint(9 * MM, 0), 2);
  oWire point;
  point.Set(MM, MM, MM, MM, 0, 21, 0);
  EXPECT_EQ(point.ClassifyPoint(5 * MM, 5 * MM), 2);

  oWire half;
  half.SetCurved(MM, 0, -MM, 0, 0, 21, 0, 180, true);
  EXPECT_NEAR(half.GetLength(), M_PI * MM, 2.0);
  EXPECT_EQ(point.GetLength(), 0.0);

  oWire a, b;
  a.SetCurved(0, 0, MM, MM, 100, 21, 0, 45, false);
  b = a;
  EXPECT_TRUE(a.IsEqual(b));
  b.SetCap(WIRE_CAP_ROUND);
  EXPECT_FALSE(a.IsEqual(b));
  b = a;
  b.SetExtent(MakeLayerSpan(1, 16));
  EXPECT_FALSE(a.IsEqual(b));

  oWire r = a;
  r.Reverse();
  EXPECT_EQ(r.GetCurve(), -a.GetCurve());
  r.Reverse();
  EXPECT_TRUE(r.IsEqual(a));
}

TEST(WireGeometry, ArcCentreAnglesAndDistance)
{
  oWire arc;
  arc.SetCurved(MM, 0, 0, MM, 0, 21, 0, 90, true);
  double cx, cy, radius;
  arc.GetArcCenter(cx, cy, radius);
  EXPECT_NEAR(cx, 0, 1e-3);
  EXPECT_NEAR(cy, 0, 1e-3);
  EXPECT_NEAR(radius, MM, 1e-3);
  double start, end;
  arc.GetArcAngles(start, end);
  EXPECT_NEAR(end - start, M_PI / 2, 1e-9);
  // A point on the far side of the circle, outside the arc's range, is as
  // far as the nearer end.
  EXPECT_EQ(arc.DistanceToPoint(0, 2 * MM), MM);
  const int32_t d = arc.DistanceToPoint(int32_t(2 * MM * std::cos(M_PI / 4)), int32_t(2 * MM * std::sin(M_PI / 4)));
  EXPECT_NEAR(d, MM, 2);
  // Clockwise arc with the same end points goes the other way round.
  oWire cw;
  cw.SetCurved(MM, 0, 0, MM, 0, 21, 0, -270, true);
  cw.GetArcCenter(cx, cy, radius);
  EXPECT_NEAR(cx, 0, 1e-3);
  EXPECT_NEAR(cy, 0, 1e-3);
  EXPECT_NEAR(cw.GetLength(), 1.5 * M_PI * MM, 2.0);
}

TEST(WireBounds, ArcsCapsAndMarks)
{
  oWire quarter;
  quarter.SetCurved(MM, 0, 0, MM, 0, 21, 0, 90, true);
  EXPECT_EQ(quarter.GetTransformedBoundingRect(), tRect(0, 0, MM, MM));

  oWire threeQuarter;
  threeQuarter.SetCurved(MM, 0, 0, -MM, 0, 21, 0, 270, true);
  // The points at 90 and 180 degrees are in (the centre is computed, so they
  // may fall one unit short).
  const tRect r = threeQuarter.GetTransformedBoundingRect();
  EXPECT_NEAR(r.x1, -MM, 1);
  EXPECT_NEAR(r.y1, -MM, 1);
  EXPECT_NEAR(r.x2, MM, 1);
  EXPECT_NEAR(r.y2, MM, 1);

  const int32_t w = MM / 10;
  oWire flat;
  flat.SetCurved(MM, 0, 0, MM, w, 21, 0, 90, false);
  oWire round = flat;
  round.SetCap(WIRE_CAP_ROUND);
  // Flat: inner and outer points at both end angles; round: squares at the ends.
  EXPECT_EQ(flat.GetTransformedBoundingRect(), tRect(0, 0, MM + w / 2, MM + w / 2));
  EXPECT_EQ(round.GetTransformedBoundingRect(), tRect(-w / 2, -w / 2, MM + w / 2, MM + w / 2));

  oWire moving = quarter;
  moving.SetFlags(WIRE_MARK_START_MOVES);
  EXPECT_EQ(moving.GetBoundingRect(), tRect(-640000000, -640000000, 640000000, 640000000));

  tWireFixture f;
  oWire air(f.signal);
  air.Set(MM, MM, MM, MM, 0, 19, 0);
  EXPECT_EQ(air.GetTransformedBoundingRect(), tRect(MM - 195072, MM - 195072, MM + 195072, MM + 195072));
}

TEST(WireDraw, HiddenAirwiresOfASignalAreNeitherDrawnNorPickedNorMarked)
{
  std::unique_ptr<oDrawing> drawing;
  oBoard* board = BoardObjects::NewBoardDrawing(drawing);
  for (int layer = 1; layer < 256; ++layer)
    drawing->EditParameters().LayerAttributes().flags[layer] = 0x0F;
  const cEditParameters* parameters = &drawing->EditParameters();
  oSignal* signal = new oSignal(board);
  signal->SetName(QStringLiteral("N1"));
  board->InsertObject(signal, nullptr);
  oWire* airwire = new oWire(signal);
  airwire->Set(0, 0, 4 * MM, 0, 0, LAYER_UNROUTED, 0);
  signal->InsertObject(airwire, nullptr);
  ASSERT_TRUE(airwire->IsAirwire());

  for (bool hidden : {false, true})
  {
    SCOPED_TRACE(hidden ? "hidden" : "shown");
    ASSERT_EQ(signal->SetAirwiresHidden(hidden), hidden);
    EXPECT_EQ(airwire->IsHiddenAirwire(), hidden);

    tRecordingDevice device;
    board->Draw(&device, parameters, tTransform::Identity());
    int airwireLines = 0;
    for (const auto& line : device.lines)
      if (line.layer == LAYER_UNROUTED)
        ++airwireLines;
    EXPECT_EQ(airwireLines, hidden ? 0 : 1);

    cPickList list;
    list.SetSearch(2 * MM, 10, 100, cPickList::kNoDistance);
    list.SetFilters(nullptr, 0, PROP_SELF);
    airwire->Pick(2 * MM, 10, list);
    EXPECT_EQ(list.Count(), hidden ? 0 : 1);

    board->ClearFlagsRecursive(0xFFF);
    EXPECT_EQ(signal->MarkInArea(tMarkArea::Whole(), nullptr, 0), hidden ? 0u : 1024u);
    EXPECT_EQ(airwire->HasFlags(0xF), !hidden);
  }
}

TEST(WireDraw, AirwireCrossNamesAndHiddenLayers)
{
  tWireFixture f;
  oSignal signal(&f.drawing);
  signal.SetName(QStringLiteral("GND"));
  const cEditParameters* parameters = &f.drawing.EditParameters();

  oWire air(&signal);
  air.Set(MM, MM, MM, MM, 0, 19, 0);
  tRecordingDevice device;
  air.Draw(&device, parameters, tTransform::Identity());
  ASSERT_EQ(device.lines.size(), 2u);
  EXPECT_EQ(device.lines[0].x1, MM - 162560);
  EXPECT_EQ(device.lines[0].y2, MM + 162560);
  EXPECT_EQ(device.lines[1].y1, MM + 162560);
  EXPECT_EQ(device.lines[0].width, 65024);

  oWire trace(&signal);
  trace.Set(0, 0, 20 * MM, 0, 128000, 1, 0);
  {
    TalvoTest::tRestoreOnExit<bool> names(g_SignalNamesOnTraces, true);
    tRecordingDevice screen;
    screen.clipMode = 0;
    screen.pixelSize = 1000;
    trace.Draw(&screen, parameters, tTransform::Identity());
    ASSERT_EQ(screen.texts.size(), 4u);
    for (int k = 0; k < 4; ++k)
    {
      EXPECT_EQ(screen.texts[k].x, (k + 1) * 4 * MM);
      EXPECT_EQ(screen.texts[k].size, 102400);  // 0.32 mm
      EXPECT_EQ(screen.texts[k].text, QString("GND"));
    }
    ASSERT_EQ(screen.lines.size(), 1u);
  }

  f.drawing.EditParameters().LayerAttributes().flags[1] = 0x03;
  tRecordingDevice hidden;
  trace.Draw(&hidden, parameters, tTransform::Identity());
  EXPECT_TRUE(hidden.lines.empty());
  EXPECT_TRUE(hidden.texts.empty());
}

TEST(WireDraw, PendingRoutesAndStyles)
{
  tWireFixture f;
  const cEditParameters* parameters = &f.drawing.EditParameters();
  {
    TalvoTest::tRestoreOnExit<bool> use(g_UsePendingRouteFillStyle, true);
    TalvoTest::tRestoreOnExit<uint8_t> pattern(g_PendingRouteFillStyle, 5);

    oWire straight(f.box), arc(f.box);
    straight.Set(0, 0, 20 * MM, 0, 1000, 21, 0);
    arc.SetCurved(MM, 0, 0, MM, 1000, 21, 0, 90, true);
    straight.SetSpareWord(1);
    arc.SetSpareWord(1);
    tRecordingDevice device;
    straight.Draw(&device, parameters, tTransform::Identity());
    arc.Draw(&device, parameters, tTransform::Identity());
    EXPECT_EQ(device.brushLines, 1);
    EXPECT_EQ(device.brushArcs, 1);
    EXPECT_TRUE(device.lines.empty());
    EXPECT_EQ(device.patterns, std::vector<int>({5, 5}));
  }

  // A styled straight wire draws its dashes; mirrored it shows on the partner layer.
  oWire dashed(f.box);
  dashed.Set(0, 0, 20 * MM, 0, 0, 1, WIRE_STYLE_LONGDASH);
  tRecordingDevice styled;
  dashed.Draw(&styled, parameters, tTransform(tRotation(tRotation::MIRROR), 0, 0));
  ASSERT_EQ(styled.lines.size(), 4u);
  for (const auto& line : styled.lines)
    EXPECT_EQ(line.layer, 16);
  EXPECT_EQ(styled.lines[0].x1, 0);
  EXPECT_EQ(styled.lines[3].x2, -20 * MM);
}

TEST(WireBounds, GrowsForSignalNamesOnTheViewDevice)
{
  tWireFixture f;
  tRecordingDevice view;
  view.pixelSize = 1000;
  f.drawing.SetDevice(&view);
  TalvoTest::tRestoreOnExit<bool> names(g_SignalNamesOnTraces, true);
  oWire horizontal(f.signal), diagonal(f.signal);
  horizontal.Set(0, 0, 10 * MM, 0, 100000, 1, 0);
  diagonal.Set(0, 0, 10 * MM, 10 * MM / 2, 100000, 1, 0);
  EXPECT_EQ(horizontal.GetBoundingRect(), horizontal.GetTransformedBoundingRect().Grown(15000));
  EXPECT_EQ(diagonal.GetBoundingRect(), diagonal.GetTransformedBoundingRect());
  view.pixelSize = 40000;  // three pixels are wider than the wire
  EXPECT_EQ(horizontal.GetBoundingRect(), horizontal.GetTransformedBoundingRect());
  f.drawing.SetDevice(nullptr);
}

class tRecordingCollector : public cContourCollector
{
public:
  void AddArcOutline(double, double, double, int32_t, int32_t, double, double, bool, int mask) override
  {
    ++arcs;
    lastMask = mask;
  }
  void AddSegment(tPoint, tPoint, int32_t width) override
  {
    ++segments;
    lastWidth = width;
  }
  void AddThickLine(tPoint, tPoint, int32_t width, int mask) override
  {
    ++thick;
    lastWidth = width;
    lastMask = mask;
  }
  int arcs = 0, segments = 0, thick = 0, lastWidth = 0, lastMask = 0;
};

TEST(WireOutline, RecordsByKindAndFlags)
{
  oWire straight;
  straight.Set(0, 0, MM, 0, 0, 1, 0);
  tRecordingCollector c1;
  EXPECT_FALSE(straight.AddOutline(c1, 10, 16, 0));
  EXPECT_TRUE(straight.AddOutline(c1, 0, 1, 0));
  EXPECT_EQ(c1.thick, 1);
  EXPECT_EQ(c1.lastWidth, 2);  // at least 2
  EXPECT_EQ(c1.lastMask, -1);
  EXPECT_TRUE(straight.AddOutline(c1, 5, 1, 1));
  EXPECT_EQ(c1.segments, 1);
  EXPECT_EQ(c1.lastWidth, 10);
  EXPECT_TRUE(straight.AddOutline(c1, 5, 1, 4 | 8));
  EXPECT_EQ(c1.lastMask, -4);

  oWire arc;
  arc.SetCurved(MM, 0, 0, MM, 100, 1, 0, 90, true);
  tRecordingCollector c2;
  EXPECT_TRUE(arc.AddOutline(c2, 0, 1, 4));
  EXPECT_EQ(c2.arcs, 1);
  EXPECT_EQ(c2.lastMask, -2);
}

TEST(WireTransform, DrawGeometryFollowsTheMovingMarks)
{
  const tTransform shift(tRotation(0), MM, 0);
  oWire straight;
  straight.Set(0, 0, 2 * MM, 0, 0, 21, 0);
  tWireGeometry g = straight.GetDrawGeometry(shift);
  EXPECT_EQ((tPoint{g.x1, g.y1}), (tPoint{MM, 0}));
  EXPECT_EQ((tPoint{g.x2, g.y2}), (tPoint{3 * MM, 0}));
  straight.SetFlags(WIRE_MARK_START_MOVES);
  g = straight.GetDrawGeometry(shift);
  EXPECT_EQ((tPoint{g.x1, g.y1}), (tPoint{MM, 0}));
  EXPECT_EQ((tPoint{g.x2, g.y2}), (tPoint{2 * MM, 0}));
  EXPECT_FALSE(g.curved);

  // Reshaping through the middle: the circle through both ends and the
  // moved middle, clockwise when the middle lies to the left of the chord.
  oWire reshaped;
  reshaped.Set(0, 0, 2 * MM, 0, 0, 21, 0);
  reshaped.SetFlags(WIRE_MARK_MIDDLE);
  g = reshaped.GetDrawGeometry(tTransform(tRotation(0), 0, MM));
  ASSERT_TRUE(g.curved);
  EXPECT_NEAR(g.cx, MM, 1);
  EXPECT_NEAR(g.cy, 0, 1);
  EXPECT_NEAR(g.radius, MM, 1);
  EXPECT_FALSE(g.counterClockwise);
  EXPECT_EQ((tPoint{g.x2, g.y2}), (tPoint{2 * MM, 0}));

  // One end of an arc moving: the arc keeps its shape, scaled.
  oWire arc;
  arc.SetCurved(MM, 0, 0, MM, 0, 21, 0, 90, true);
  arc.SetFlags(WIRE_MARK_END_MOVES);
  g = arc.GetDrawGeometry(tTransform(tRotation(0), MM, MM));
  ASSERT_TRUE(g.curved);
  EXPECT_EQ((tPoint{g.x1, g.y1}), (tPoint{MM, 0}));
  EXPECT_EQ((tPoint{g.x2, g.y2}), (tPoint{MM, 2 * MM}));
  EXPECT_NEAR(std::hypot(g.x1 - g.cx, g.y1 - g.cy), g.radius, 2);
  EXPECT_NEAR(std::hypot(g.x2 - g.cx, g.y2 - g.cy), g.radius, 2);
  EXPECT_NEAR(g.radius, MM * std::sqrt(2.0), 2);  // chord doubled from sqrt(2) mm to 2 mm
  EXPECT_NEAR(g.cx, 0, 2);
  EXPECT_NEAR(g.cy, MM, 2);
  EXPECT_TRUE(g.counterClockwise);
}

TEST(WireTransform, PointsAndMirror)
{
  oWire wire;
  wire.SetCurved(MM, 0, 2 * MM, 0, 10, 1, 0, 30, true);
  const tTransform rotate(tRotation(1024), 0, 0);
  oWire rotated = wire;
  EXPECT_TRUE(rotated.TransformPoints(rotate));
  EXPECT_EQ(rotated.GetEndPoint(0), (tPoint{0, MM}));
  EXPECT_EQ(rotated.GetEndPoint(1), (tPoint{0, 2 * MM}));
  EXPECT_EQ(rotated.GetCurve(), wire.GetCurve());
  oWire mirrored = wire;
  EXPECT_TRUE(mirrored.TransformPoints(tTransform(tRotation(tRotation::MIRROR), 0, 0)));
  EXPECT_EQ(mirrored.GetLayer(), 16);
  EXPECT_EQ(mirrored.GetCurve(), -wire.GetCurve());
}
TEST(WireGeometry, NearestPointOnLineWithAndWithoutTheGrid)
{
  tWireFixture f;  // the board grid: 50 mil, alternative 5 mil
  oWire wire(f.box);
  wire.Set(0, 0, 10 * MM, 0, 0, 21, 0);
  const struct
  {
    tPoint p;
    bool snap;
    int choice;
    tPoint expected;
  } cases[] = {
      {{1000000, 5000}, false, 0, {1000000, 0}},
      {{1000000, 5000}, true, 0, {812800, 0}},
      {{1000000, 5000}, true, 0x8000000, {1016000, 0}},
      {{3168000, -7}, true, 0, {3200000, 0}},  // the end is nearer than any grid point
      {{20 * MM, 3}, true, 0, {10 * MM, 0}},
      {{-5, 300}, false, 0, {0, 0}},
  };
  for (const auto& c : cases)
  {
    const tPoint q = wire.NearestPointOnLine(c.p, c.snap, c.choice);
    EXPECT_EQ(q, c.expected) << c.p.x << "," << c.p.y << " snap " << c.snap << " -> " << q.x << "," << q.y;
  }
}

TEST(WireGeometry, IntersectionsAndPolylines)
{
  oWire a, b;
  a.Set(0, 0, 2 * MM, 2 * MM, 0, 21, 0);
  b.Set(0, 2 * MM, 2 * MM, 0, 0, 21, 0);
  QVector<tPoint> points;
  EXPECT_TRUE(a.Intersect(b, points));
  EXPECT_EQ(points, QVector<tPoint>({{MM, MM}}));
  oWire parallel;
  parallel.Set(0, MM, 2 * MM, 3 * MM, 0, 21, 0);
  EXPECT_FALSE(a.Intersect(parallel, points));

  // A half circle of radius 1 mm about the origin, counterclockwise over the
  // top, cut by the y axis only at (0, 1 mm).
  oWire arc;
  arc.SetCurved(MM, 0, -MM, 0, 0, 21, 0, 180, true);
  oWire axis;
  axis.Set(0, -2 * MM, 0, 2 * MM, 0, 21, 0);
  points.clear();
  EXPECT_TRUE(arc.Intersect(axis, points));
  ASSERT_EQ(points.size(), 1);
  EXPECT_NEAR(points[0].x, 0, 1);
  EXPECT_NEAR(points[0].y, MM, 1);
  EXPECT_FALSE(axis.Intersect(arc, points));  // curved other wire: nothing

  const QVector<tPoint> line = arc.ToPolyline(8);
  ASSERT_EQ(line.size(), 5);  // start, 45, 90, 135 degrees, end
  EXPECT_EQ(line.front(), (tPoint{MM, 0}));
  EXPECT_NEAR(line[2].x, 0, 1);
  EXPECT_NEAR(line[2].y, MM, 1);
  EXPECT_EQ(line.back(), (tPoint{-MM, 0}));
}

TEST(WireGeometry, EndsSupersedeAndConnect)
{
  tWireFixture f;
  oWire trace(f.signal), other(f.signal), apart(f.signal), air(f.signal);
  trace.Set(0, 0, MM, 0, 10, 1, 0);
  other.Set(MM, 0, MM, MM, 10, 1, 0);
  apart.Set(MM, 0, MM, MM, 10, 16, 0);
  air.Set(0, 0, MM, 0, 0, 19, 0);
  EXPECT_TRUE(trace.Supersedes(&other));
  EXPECT_FALSE(trace.Supersedes(&apart));  // another layer
  tPoint common;
  EXPECT_TRUE(trace.GetCommonEndPoint(other, common));
  EXPECT_EQ(common, (tPoint{MM, 0}));
  EXPECT_FALSE(trace.GetCommonEndPoint(apart, common));

  const struct
  {
    const oWire* wire;
    int32_t x;
    int layer;
    bool connects;
  } cases[] = {
      {&trace, 0, 1, true},  {&trace, 0, 19, true}, {&trace, 0, 16, false}, {&trace, 0, 17, true},
      {&trace, 5, 1, false}, {&air, MM, 16, true},  {&air, MM, 21, false},  {&air, MM, 0, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.wire->ConnectsAt(c.x, 0, c.layer), c.connects) << c.x << " layer " << c.layer;
  EXPECT_EQ(air.GetPickCategory(), 8578u);
  EXPECT_EQ(trace.GetPickCategory(), 41346u);
  EXPECT_FALSE(air.ChangeLocked(true));
  air.SetRouteMark(3);
  EXPECT_EQ(air.GetRouteMark(), 0);
}

TEST(WireSelection, AreaMarksTheEndsInside)
{
  const QVector<tPoint> triangle{{0, 0}, {4 * MM, 0}, {0, 4 * MM}};
  const struct
  {
    tRect area;
    QVector<tPoint> polygon;
    bool keep;
    uint32_t before;
    uint32_t marks;
  } cases[] = {
      {tRect(-MM, -MM, 5 * MM, 5 * MM), {}, false, 0, 0x3},
      {tRect(-MM, -MM, 2 * MM, 2 * MM), {}, false, 0, 0x1},
      {tRect(2 * MM, -MM, 5 * MM, 5 * MM), {}, false, 0x1, 0x2},
      {tRect(2 * MM, -MM, 5 * MM, 5 * MM), {}, true, 0x1, 0x3},
      {tRect(10 * MM, 10 * MM, 11 * MM, 11 * MM), {}, false, 0x3, 0},
      {tRect(-MM, -MM, 5 * MM, 5 * MM), triangle, false, 0, 0x3},  // (3, 1) inside, (1, 1) inside
      {tRect(-MM, -MM, 5 * MM, 5 * MM), {{0, 0}, {2 * MM, 0}, {0, 2 * MM}}, false, 0, 0x1},
      {tRect(-MM, -MM, 5 * MM, 5 * MM), {{MM, MM}, {MM, 0}, {0, 0}}, false, 0, 0x1},  // on the outline
  };
  for (const auto& c : cases)
  {
    oWire wire;
    wire.Set(MM, MM, 3 * MM, MM, 0, 21, 0);
    wire.SetFlags(c.before);
    const uint32_t answer = wire.MarkInArea(tMarkArea(c.area, c.polygon), nullptr, c.keep ? uint32_t(MARK_AREA_KEEP_MARKS) : 0u);
    EXPECT_EQ(wire.GetFlags() & 0x0F, c.marks) << c.area.x1 << " keep " << c.keep;
    EXPECT_EQ(answer, c.marks ? 1024u : 0u);
  }
}

TEST(WireSelection, ContainersCarryTheMarksOfTheirWires)
{
  tWireFixture f;
  oWire* inside = f.box->Add(new oWire(f.box));
  inside->Set(MM, MM, 2 * MM, MM, 0, 21, 0);
  oWire* half = f.box->Add(new oWire(f.box));
  half->Set(2 * MM, MM, 9 * MM, MM, 0, 21, 0);
  oWire* outside = f.box->Add(new oWire(f.box));
  outside->Set(8 * MM, 8 * MM, 9 * MM, 9 * MM, 0, 21, 0);
  oWire* air = AddToSignal(f.signal, new oWire(f.signal));
  air->Set(MM, MM, 2 * MM, 2 * MM, 0, LAYER_UNROUTED, 0);

  EXPECT_EQ(f.box->MarkInArea(tMarkArea(tRect(0, 0, 3 * MM, 3 * MM)), nullptr, 0), 1024u);
  EXPECT_TRUE(f.box->HasFlags(1024));
  EXPECT_EQ(inside->GetFlags() & 0xF, 0x3u);
  EXPECT_EQ(half->GetFlags() & 0xF, 0x1u);
  EXPECT_EQ(outside->GetFlags() & 0xF, 0u);

  // A signal that hides its airwires keeps them out of the area.
  f.signal->SetAirwiresHiddenDirect(true);
  EXPECT_EQ(f.signal->MarkInArea(tMarkArea::Whole(), nullptr, 0), 0u);
  EXPECT_FALSE(air->HasFlags(0xF));
  f.signal->SetAirwiresHiddenDirect(false);
  EXPECT_EQ(f.signal->MarkInArea(tMarkArea::Whole(), nullptr, 0), 1024u);
  EXPECT_EQ(air->GetFlags() & 0xF, 0x3u);

  // A layer table that hides the wire's layer leaves it alone; one that
  // shows it lets it be marked.
  unsigned char table[256] = {};
  f.box->ClearFlagsRecursive(0xFFF);
  EXPECT_EQ(f.box->MarkInArea(tMarkArea::Whole(), table, 0), 0u);
  EXPECT_FALSE(inside->HasFlags(0xF));
  table[21] = 0x0F;
  EXPECT_EQ(f.box->MarkInArea(tMarkArea::Whole(), table, 0), 1024u);
  EXPECT_EQ(outside->GetFlags() & 0xF, 0x3u);
}

TEST(WireSelection, MarkingForSelectionTakesTheAreaModeAndTheCommandFlags)
{
  // (x, y) on a wire from (0, 0) to (9 mm, 0); the flag word before; the
  // also-marked argument (area mode) and the value (command flags).
  const struct
  {
    const char* name;
    int32_t x;
    uint32_t before;
    bool alsoMarked;
    int value;
    bool answer;
    uint32_t marks;  // of 0xF0
  } cases[] = {
      {"picked in the middle", 4 * MM, 0x100, false, 0, true, 0xB0},
      {"picked in the middle, reshaping", 4 * MM, 0x100, false, int(WIRE_COMMAND_RESHAPE), true, 0xC0},
      {"picked near the start", 0, 0x100, false, 0, true, 0x90},
      {"area-marked start", 0, 0x1, true, 0, true, 0x90},
      {"area-marked end", 0, 0x2, true, 0, true, 0xA0},
      {"nothing marked, area mode", 0, 0, true, 0, false, 0},
      {"a neighbour asks at the end", 9 * MM, 0, false, 0, true, 0x20},
      {"a neighbour asks elsewhere", 5, 0, false, 0, false, 0},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    tWireFixture f;
    oWire* wire = f.box->Add(new oWire(f.box));
    wire->Set(0, 0, 9 * MM, 0, 10, 21, 0);
    wire->SetFlags(c.before);
    EXPECT_EQ(wire->MarkForSelection(c.x, 0, c.value, cBitSet(21), c.alsoMarked), c.answer);
    EXPECT_EQ(wire->GetFlags() & 0xF0, c.marks);
  }
}

// ---- Property record ----

QList<int> Ids(const cBitSet& set) { return set.ToList(); }

TEST(WireProperties, RecordOfStraightWiresArcsAndAirwires)
{
  tWireFixture f;
  oWire* straight = f.box->Add(new oWire(f.box));
  straight->Set(0, 0, MM, MM, 100, 21, WIRE_STYLE_LONGDASH);
  oWire* arc = f.box->Add(new oWire(f.box));
  arc->SetCurved(MM, 0, 0, MM, 100, 21, WIRE_STYLE_CONTINUOUS, 90, false);
  oWire* air = AddToSignal(f.signal, new oWire(f.signal));
  air->Set(0, 0, MM, 0, 0, LAYER_UNROUTED, 0);
  oWire* dotted = f.box->Add(new oWire(f.box));
  dotted->Set(0, 0, MM, 0, 10, 21, WIRE_STYLE_DOTTED);

  const struct
  {
    const char* name;
    oWire* wire;
    bool multiple;
    QList<int> present;
  } cases[] = {
      {"straight", straight, false, {0, 1, 2, 3, 61, 67, 68, 69, 70, 71, 72, 76, 103, 104}},
      {"straight, several", straight, true, {0, 1, 2, 3, 61, 67, 68, 69, 70, 71, 72, 76, 104}},
      {"arc", arc, false, {0, 1, 2, 3, 61, 67, 68, 69, 70, 71, 72, 76, 77, 101, 104}},
      {"arc, several", arc, true, {0, 1, 2, 3, 61, 67, 68, 69, 70, 71, 72, 76, 77, 104}},
      {"airwire", air, false, {0, 1, 2, 3, 67, 68, 69, 70, 71, 72, 76, 103, 104}},
      {"style 15", dotted, false, {0, 1, 3, 61, 67, 68, 69, 70, 71, 72, 76, 103, 104}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    tObjectProperties record;
    c.wire->GetProperties(record, c.multiple);
    EXPECT_EQ(Ids(record.Present), c.present);
    EXPECT_TRUE(record.Changed.IsEmpty());
  }

  tObjectProperties s;
  straight->GetProperties(s);
  EXPECT_EQ(s.X, 0);
  EXPECT_EQ(s.X2, MM);
  EXPECT_EQ(s.Y2, MM);
  EXPECT_EQ(s.Width, 100);
  EXPECT_EQ(s.Layer, 21);
  EXPECT_EQ(s.Style, WIRE_STYLE_LONGDASH);
  EXPECT_EQ(s.AngleText, QStringLiteral("45"));
  EXPECT_FALSE(s.LengthText.isEmpty());
  EXPECT_TRUE(s.Changeable.Contains(PROP_WIDTH) && s.Changeable.Contains(PROP_POSITION));
  EXPECT_FALSE(s.Changeable.Contains(PROP_CAP)) << "a straight wire has no cap to change";

  tObjectProperties a;
  arc->GetProperties(a);
  EXPECT_EQ(a.Radius, MM);
  EXPECT_DOUBLE_EQ(a.Curve, 90);
  EXPECT_EQ(a.StartAngleText, QStringLiteral("0"));
  EXPECT_EQ(a.EndAngleText, QStringLiteral("90"));
  EXPECT_EQ(a.ArcCenterX, 0);
  EXPECT_EQ(a.Cap, WIRE_CAP_FLAT);
  EXPECT_TRUE(a.Changeable.Contains(PROP_CAP));

  tObjectProperties r;
  air->GetProperties(r);
  EXPECT_FALSE(r.Changeable.Contains(PROP_WIDTH) || r.Changeable.Contains(PROP_POSITION) ||
               r.Changeable.Contains(PROP_CURVE))
      << "an airwire's geometry is not the user's to change";
}

TEST(WireProperties, ApplyingARecordIsOneUndoStep)
{
  TalvoTest::tConsoleDialogue console(std::string(100, '\n'));

  const struct
  {
    const char* name;
    std::function<void(tObjectProperties&)> edit;
    QList<int> marked;
    bool result;
    const char* after;  // the wire afterwards (null: unchanged)
    bool message;
  } cases[] = {
      {"width, style, cap and lock", [](tObjectProperties& r) { r.Width = 200, r.Style = 2, r.Cap = 0, r.Locked = true; },
       {1, 2, 3, 61}, true,
       "<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" width=\"0.000625\" layer=\"21\" style=\"shortdash\" curve=\"45\" "
       "cap=\"flat\" locked=\"yes\"/>\n",
       false},
      {"layer and curve", [](tObjectProperties& r) { r.Layer = 22, r.Curve = -90; }, {0, 76}, true,
       "<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" width=\"0.0003125\" layer=\"22\" curve=\"-90\"/>\n", false},
      {"end point", [](tObjectProperties& r) { r.X2 = 2 * MM; }, {70, 72}, true,
       "<wire x1=\"0\" y1=\"0\" x2=\"2\" y2=\"1\" width=\"0.0003125\" layer=\"21\" curve=\"45\"/>\n", false},
      {"both points swapped", [](tObjectProperties& r) { std::swap(r.X, r.X2), std::swap(r.Y, r.Y2); },
       {67, 68, 69, 70, 71, 72}, true,
       "<wire x1=\"1\" y1=\"1\" x2=\"0\" y2=\"0\" width=\"0.0003125\" layer=\"21\" curve=\"45\"/>\n", false},
      {"identical points", [](tObjectProperties& r) { r.X2 = 0, r.Y2 = 0; }, {70, 71, 72}, false, nullptr, true},
      {"full turn", [](tObjectProperties& r) { r.Curve = 360; }, {76}, false, nullptr, false},
      {"width with a refused curve", [](tObjectProperties& r) { r.Width = 640, r.Curve = -400; }, {1, 76}, false,
       "<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" width=\"0.002\" layer=\"21\" curve=\"45\"/>\n", false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    console.ClearOutput();
    tWireFixture f;
    TalvoTest::tUndoRecording undo(f.drawing);
    cUndoHandler& handler = undo.handler;
    oWire* wire = f.box->Add(new oWire(f.box));
    wire->SetCurved(0, 0, MM, MM, 100, 21, 0, 45, true);
    auto text = [wire] {
      QString written;
      cXmlWriter writer(&written, false);
      wire->WriteXml(writer);
      writer.flush();
      return written;
    };
    const QString before = text();

    // What the inspector does: the object's record, compared with the
    // edited copy, marks the changes; the object applies them.
    tObjectProperties record;
    wire->GetProperties(record);
    tObjectProperties edited = record;
    c.edit(edited);
    record.CompareWith(edited, false);
    EXPECT_EQ(Ids(record.Changed), c.marked);

    f.drawing.StartUndoStep(QStringLiteral("Change"));
    EXPECT_EQ(wire->SetProperties(record), c.result);
    f.drawing.EndUndoStep(0);
    EXPECT_TRUE(record.Changed.IsEmpty()) << "every applied id is cleared";
    const QString after = text();
    EXPECT_EQ(after.toStdString(), c.after ? std::string(c.after) : before.toStdString());
    EXPECT_EQ(console.Err().find("'From' and 'To' coordinates can't be identical") != std::string::npos, c.message);
    EXPECT_EQ(wire->GetParent(), f.box);

    if (after != before)
    {
      handler.Undo();
      EXPECT_EQ(text(), before) << "one undo step restores the wire";
      handler.Redo();
      EXPECT_EQ(text(), after);
    }
  }
}

TEST(WireChanges, OneUndoStepRestoresTheWireExactly)
{
  {
    tWireFixture f;
    TalvoTest::tUndoRecording undo(f.drawing);
    cUndoHandler& handler = undo.handler;
    oWire* wire = f.box->Add(new oWire(f.box));
    wire->SetCurved(0, 0, MM, MM, 100, 21, 0, 45, true);
    auto text = [wire] {
      QString out;
      cXmlWriter writer(&out, false);
      wire->WriteXml(writer);
      writer.flush();
      return out;
    };
    const QString before = text();

    f.drawing.StartUndoStep(QStringLiteral("Change"));
    EXPECT_TRUE(wire->ChangeWidth(200));
    EXPECT_FALSE(wire->ChangeWidth(200));  // unchanged value
    EXPECT_TRUE(wire->ChangeStyle(WIRE_STYLE_SHORTDASH));
    EXPECT_TRUE(wire->ChangeCap(WIRE_CAP_FLAT));
    EXPECT_TRUE(wire->ChangeLocked(true));
    f.drawing.EndUndoStep(0);
    const QString after = text();
    EXPECT_EQ(after.toStdString(),
              "<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" width=\"0.000625\" layer=\"21\" style=\"shortdash\" "
              "curve=\"45\" cap=\"flat\" locked=\"yes\"/>\n");

    handler.Undo();
    EXPECT_EQ(text(), before);
    handler.Redo();
    EXPECT_EQ(text(), after);
  }
}
}  // namespace
