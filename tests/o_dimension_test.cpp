// Dimensions: the <dimension> element, its reading errors, the layout of
// lines, arrows and labels, normalisation of the label point, and how points
// are picked and moved.

#include "o_dimension.h"
#include "o_drawin.h"
#include "o_text.h"
#include "o_wire.h"
#include "objectproperties.h"
#include "decomposer.h"
#include "parsexml.h"
#include "anyplotdevice.h"
#include "settings.h"
#include "standinobjects.h"

#include "plainobjects.h"

#include "vectortext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
constexpr int32_t MM = 320000;
constexpr int32_t HALF_WIDTH = 20800;    // half the default line width
constexpr int32_t ARROW = 832000;        // 20 x the default line width (2.6 mm)
constexpr int32_t ARROW_HALF = 102157;   // tan(7 degrees) x ARROW

// A drawing in which layers 1 to 99 are available and shown; layer 200 is not.
struct tDimensionFixture
{
  oDrawing drawing;
  Standin::tBox* box;

  tDimensionFixture()
  {
    tLayerAttributeTable& table = drawing.EditParameters().LayerAttributes();
    for (int layer = 1; layer < 256; ++layer)
      table.flags[layer] = layer < 100 ? 0x0F : 0;
    box = new Standin::tBox(&drawing);
  }
  ~tDimensionFixture() { delete box; }
};

using PlainObjects::Written;

struct tReadResult
{
  oDimension* dimension = nullptr;  // owned by the parent
  QStringList warnings;
  bool error = false;
  QString errorText;
  QString written;
};

tReadResult ReadOne(oAny* parent, const QString& element)
{
  const PlainObjects::tReadElement r = PlainObjects::ReadElement(parent, element, ReadDimensionXml);
  return {r.object ? r.object->AsDimension() : nullptr, r.warnings, r.error, r.errorText, r.written};
}

// A dimension outside any drawing (every layer flag counts as shown).
std::unique_ptr<oDimension> Make(int type, tPoint p1, tPoint p2, tPoint p3)
{
  std::unique_ptr<oDimension> d(new oDimension());
  d->SetLayer(21);
  d->SetType(type);
  d->SetPoints(p1, p2, p3);
  return d;
}

struct tBuilt
{
  tPrimitiveLists lists;
  QString Label() const { return lists.texts.isEmpty() ? QString() : lists.texts.first()->GetText(); }
};

void Build(oDimension& d, tBuilt& built) { d.BuildPrimitives(&built.lists, nullptr, tTransform::Identity()); }

bool HasLine(const tPrimitiveLists& lists, tPoint a, tPoint b)
{
  for (const oWire* w : lists.wires)
    if ((w->GetEndPoint(0) == a && w->GetEndPoint(1) == b) || (w->GetEndPoint(0) == b && w->GetEndPoint(1) == a))
      return true;
  return false;
}

TEST(DimensionXml, RoundTripsByteForByte)
{
  const char* const elements[] = {
      "<dimension x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\" x3=\"5\" y3=\"5\" textsize=\"3.5\" layer=\"20\"/>\n",
      "<dimension x1=\"-1.5\" y1=\"2\" x2=\"3\" y2=\"4.000003125\" x3=\"1\" y3=\"1\" locked=\"yes\" textsize=\"1.27\" "
      "textratio=\"12\" layer=\"51\" dtype=\"radius\" width=\"0.2\" extwidth=\"0.1\" extlength=\"2\" "
      "extoffset=\"0.5\" unit=\"mil\" precision=\"0\" visible=\"yes\"/>\n",
      "<dimension x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\" x3=\"0\" y3=\"10\" textsize=\"2\" layer=\"20\" "
      "dtype=\"angle\"/>\n",
      "<dimension x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" x3=\"3\" y3=\"1\" textsize=\"3.5\" layer=\"21\" "
      "dtype=\"leader\" unit=\"inch\" precision=\"4\"/>\n",
  };
  for (const char* element : elements)
  {
    tDimensionFixture f;
    const tReadResult r = ReadOne(f.box, QLatin1String(element));
    ASSERT_TRUE(r.dimension) << element;
    EXPECT_TRUE(r.warnings.isEmpty()) << r.warnings.join("\n").toStdString();
    EXPECT_EQ(r.written, QLatin1String(element));
  }
}

TEST(DimensionXml, DefaultsAreLeftOutAndAnglesHaveNoUnit)
{
  tDimensionFixture f;
  const tReadResult r = ReadOne(f.box, "<dimension x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" x3=\"0\" y3=\"1\" "
                                       "textratio=\"8\" layer=\"20\" dtype=\"parallel\" width=\"0.13\" "
                                       "unit=\"mm\" precision=\"2\" visible=\"no\" locked=\"no\"/>");
  EXPECT_EQ(r.written, "<dimension x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" x3=\"0\" y3=\"1\" textsize=\"3.5\" "
                       "layer=\"20\"/>\n");

  const tReadResult angle = ReadOne(f.box, "<dimension x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" x3=\"0\" y3=\"1\" "
                                           "layer=\"20\" dtype=\"angle\" unit=\"mil\" precision=\"3\" "
                                           "visible=\"yes\"/>");
  ASSERT_TRUE(angle.dimension);
  EXPECT_EQ(angle.dimension->GetUnit(), UNIT_MIL);
  EXPECT_EQ(angle.dimension->GetPrecision(), 3);
  EXPECT_TRUE(angle.dimension->GetUnitVisible());
  EXPECT_FALSE(angle.written.contains("unit"));
  EXPECT_FALSE(angle.written.contains("precision"));
  EXPECT_FALSE(angle.written.contains("visible"));
}

TEST(DimensionXml, RefusedValuesAreReported)
{
  struct tCase
  {
    const char* attributes;
    bool kept;
    const char* message;
  };
  const tCase cases[] = {
      {"", false, "invalid/missing attribute 'layer' in tag <dimension>"},
      {" layer=\"200\"", false, "invalid value '200' for attribute 'layer'"},
      {" layer=\"20\" textratio=\"32\"", true, "invalid value '32' for attribute 'textratio'"},
      {" layer=\"20\" precision=\"10\"", true, "invalid value '10' for attribute 'precision'"},
      {" layer=\"20\" dtype=\"slanted\"", true, "invalid value 'slanted' for attribute 'dtype'"},
      {" layer=\"20\" textsize=\"201\"", true, "invalid value '201' for attribute 'textsize'"},
      {" layer=\"20\" colour=\"red\"", true, "unknown attribute 'colour'"},
  };
  for (const tCase& c : cases)
  {
    tDimensionFixture f;
    const tReadResult r = ReadOne(f.box, QStringLiteral("<dimension x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" x3=\"0\" "
                                                        "y3=\"1\"%1/>")
                                             .arg(QLatin1String(c.attributes)));
    EXPECT_EQ(r.dimension != nullptr, c.kept) << c.attributes;
    EXPECT_EQ(r.error, !c.kept) << c.attributes;
    const QString all = r.warnings.join("\n") + "\n" + r.errorText;
    EXPECT_TRUE(all.contains(QLatin1String(c.message))) << all.toStdString();
    if (r.dimension)
    {
      EXPECT_EQ(r.dimension->GetTextRatio(), 8);
      EXPECT_EQ(r.dimension->GetPrecision(), 2);
      EXPECT_EQ(r.dimension->GetType(), DIMENSION_PARALLEL);
      EXPECT_EQ(r.dimension->GetTextSize(), DIMENSION_DEFAULT_TEXT_SIZE);
    }
  }
}

TEST(Dimension, EqualityIgnoresTextSizeRatioAndLock)
{
  auto a = Make(DIMENSION_PARALLEL, {0, 0}, {MM, 0}, {0, MM});
  auto b = Make(DIMENSION_PARALLEL, {0, 0}, {MM, 0}, {0, MM});
  b->SetTextSize(2 * MM);
  b->SetTextRatio(20);
  b->SetLocked(true);
  EXPECT_TRUE(a->IsEqual(*b));
  b->SetPrecision(3);
  EXPECT_FALSE(a->IsEqual(*b));
}

TEST(DimensionLayout, ParallelLabelFits)
{
  // A 1 mm label fits between extension lines 10 mm apart.
  auto d = Make(DIMENSION_PARALLEL, {0, 0}, {10 * MM, 0}, {5 * MM, 5 * MM});
  d->SetTextSize(MM);
  tBuilt built;
  Build(*d, built);
  ASSERT_EQ(built.lists.texts.size(), 1);
  EXPECT_EQ(built.Label(), "10.00");
  const oText* label = built.lists.texts.first();
  EXPECT_EQ(label->Y(), 5 * MM + 41600 + MM / 4);  // the gap: width + text size / 4
  EXPECT_EQ(label->GetRotation().Word(), 0);
  // Extension lines up to 6.95 mm.
  EXPECT_TRUE(HasLine(built.lists, {0, 0}, {0, 6 * MM + 304000}));
  EXPECT_TRUE(HasLine(built.lists, {10 * MM, 0}, {10 * MM, 6 * MM + 304000}));
  // The dimension line between the arrow tips.
  EXPECT_TRUE(HasLine(built.lists, {HALF_WIDTH, 5 * MM}, {10 * MM - HALF_WIDTH, 5 * MM}));
  // The arrows: 2.6 mm long, 102157 units half wide.
  EXPECT_TRUE(HasLine(built.lists, {HALF_WIDTH, 5 * MM}, {ARROW, 5 * MM + ARROW_HALF}));
  EXPECT_TRUE(HasLine(built.lists, {ARROW, 5 * MM + ARROW_HALF}, {ARROW, 5 * MM - ARROW_HALF}));
  EXPECT_TRUE(HasLine(built.lists, {10 * MM - HALF_WIDTH, 5 * MM}, {10 * MM - ARROW, 5 * MM + ARROW_HALF}));

  // The label is centred on its width in the vector font.
  EXPECT_EQ(label->X(), 5 * MM - TextWidthCached(label->GetText(), label->GetSize(), label->GetRatio(), 0, false) / 2);
}

TEST(DimensionLayout, ParallelLabelOutside)
{
  auto d = Make(DIMENSION_PARALLEL, {0, 0}, {2 * MM, 0}, {MM, 5 * MM});
  tBuilt built;
  Build(*d, built);
  EXPECT_EQ(built.Label(), "2.00");
  EXPECT_TRUE(HasLine(built.lists, {-HALF_WIDTH, 5 * MM}, {-2 * ARROW, 5 * MM}));
  // Arrows point inwards from outside.
  EXPECT_TRUE(HasLine(built.lists, {-HALF_WIDTH, 5 * MM}, {-ARROW, 5 * MM + ARROW_HALF}));
  bool beyond = false;
  for (const oWire* w : built.lists.wires)
    if (w->GetEndPoint(0) == (tPoint{2 * MM + HALF_WIDTH, 5 * MM}) && w->X2() > 2 * MM + ARROW)
      beyond = true;
  EXPECT_TRUE(beyond);
  // The label starts 2.6 mm beyond P2, its baseline at 6.005 mm.
  EXPECT_EQ(built.lists.texts.first()->X(), 2 * MM + ARROW);
  EXPECT_EQ(built.lists.texts.first()->Y(), 6 * MM + 1600);
}

TEST(DimensionLayout, MeasuredValues)
{
  struct tCase
  {
    int type;
    tPoint p1, p2, p3;
    int unit;
    int precision;
    bool visible;
    const char* label;
  };
  const tCase cases[] = {
      {DIMENSION_PARALLEL, {10 * MM, 0}, {0, 0}, {5 * MM, 5 * MM}, UNIT_MM, 2, false, "10.00"},
      {DIMENSION_HORIZONTAL, {0, 0}, {0, 7 * MM}, {5 * MM, 3 * MM}, UNIT_MM, 1, false, "7.0"},
      {DIMENSION_VERTICAL, {0, MM}, {4 * MM, MM}, {2 * MM, 5 * MM}, UNIT_MM, 2, false, "4.00"},
      {DIMENSION_PARALLEL, {0, 0}, {3 * MM, 4 * MM}, {0, 4 * MM}, UNIT_MM, 2, true, "5.00mm"},
      {DIMENSION_PARALLEL, {0, 0}, {10 * MM, 0}, {5 * MM, 5 * MM}, UNIT_MIL, 0, true, "394mil"},
      {DIMENSION_PARALLEL, {0, 0}, {MM, 0}, {5 * MM, 5 * MM}, UNIT_MIC, 0, false, "1000"},
  };
  for (const tCase& c : cases)
  {
    auto d = Make(c.type, c.p1, c.p2, c.p3);
    d->SetUnit(c.unit);
    d->SetPrecision(c.precision);
    d->SetUnitVisible(c.visible);
    tBuilt built;
    Build(*d, built);
    EXPECT_EQ(built.Label(), QLatin1String(c.label));
    EXPECT_EQ(d->LabelText(), QLatin1String(c.label));
    // Labels read upright: never turned by more than a quarter.
    const int angle = built.lists.texts.first()->GetRotation().Angle();
    EXPECT_TRUE(angle <= 1024 || angle >= 3072) << c.label << " " << angle;
  }
}

TEST(DimensionLayout, AngleLabels)
{
  struct tCase
  {
    double degrees;
    const char* label;
  };
  const tCase cases[] = {{90, "90"}, {45.25, "45.3"}, {359.96, "360"}, {30, "30"}};
  const double r = 100.0 * MM;
  for (const tCase& c : cases)
  {
    const double a = c.degrees * 3.141592653589793 / 180.0;
    auto d = Make(DIMENSION_ANGLE, {0, 0}, {int32_t(r), 0},
                  {int32_t(std::lround(r * std::cos(a))), int32_t(std::lround(r * std::sin(a)))});
    tBuilt built;
    Build(*d, built);
    EXPECT_EQ(built.Label(), QString::fromUtf8(c.label) + QChar(0x00B0));
  }
}

TEST(DimensionLayout, LeaderHasArrowOnly)
{
  auto d = Make(DIMENSION_LEADER, {MM, MM}, {5 * MM, 5 * MM}, {9 * MM, 5 * MM});
  d->SetWidth(0);
  tBuilt built;
  Build(*d, built);

  EXPECT_TRUE(built.lists.texts.isEmpty());
  // Two leader lines and three outline lines of the arrow (width 0: no fill).
  EXPECT_EQ(built.lists.wires.size(), 5);
  EXPECT_TRUE(HasLine(built.lists, {MM, MM}, {5 * MM, 5 * MM}));
  EXPECT_TRUE(HasLine(built.lists, {5 * MM, 5 * MM}, {9 * MM, 5 * MM}));
}

TEST(DimensionLayout, FilledArrowsHaveFillLines)
{
  auto d = Make(DIMENSION_LEADER, {0, 0}, {5 * MM, 0}, {9 * MM, 0});
  tBuilt built;
  Build(*d, built);
  // k from 41600 in steps of 41600 below 102157: 41600, 83200.
  EXPECT_EQ(built.lists.wires.size(), 2 + 3 + 2 * 2);
  // The arrow's tip is exactly P1.
  EXPECT_TRUE(HasLine(built.lists, {0, 0}, {ARROW, ARROW_HALF}));
  EXPECT_TRUE(HasLine(built.lists, {ARROW, -ARROW_HALF}, {0, 0}));
  EXPECT_TRUE(HasLine(built.lists, {0, 0}, {ARROW, 41600}));
}

TEST(DimensionNormalising, LabelPointsMoveToTheirPlaces)
{
  // Parallel: midway between the extension lines, at its distance.
  auto parallel = Make(DIMENSION_PARALLEL, {0, 0}, {10 * MM, 0}, {MM, 4 * MM});
  parallel->ChangeDline(2 * 41600, 0, 0, 0, 0x10);
  EXPECT_EQ(parallel->P3(), (tPoint{5 * MM, 4 * MM}));
  auto slanted = Make(DIMENSION_PARALLEL, {0, 0}, {6 * MM, 8 * MM}, {-8 * MM, 6 * MM});
  slanted->Recompute();
  EXPECT_NEAR(slanted->P3().x, -5 * MM, 2);
  EXPECT_NEAR(slanted->P3().y, 10 * MM, 2);

  // Angle: P2 goes onto the first leg at the distance of P3.
  auto angle = Make(DIMENSION_ANGLE, {0, 0}, {3 * MM, 0}, {0, 5 * MM});
  angle->Recompute();
  EXPECT_NEAR(angle->P2().x, 5 * MM, 2);
  EXPECT_NEAR(angle->P2().y, 0, 2);

  // Radius: a label point beyond the circle goes three arrow lengths out.
  auto outside = Make(DIMENSION_RADIUS, {0, 0}, {5 * MM, 0}, {9 * MM, 0});
  outside->Recompute();
  EXPECT_EQ(outside->P3(), (tPoint{5 * MM + 3 * ARROW, 0}));
  // Between centre and circle: midway.
  auto inside = Make(DIMENSION_RADIUS, {0, 0}, {5 * MM, 0}, {MM, 0});
  inside->Recompute();
  EXPECT_EQ(inside->P3(), (tPoint{5 * MM / 2, 0}));
  // Its label is wider than the radius less one text size: drawn outside.
  tBuilt built;
  Build(*inside, built);
  EXPECT_GT(built.lists.texts.first()->X(), 5 * MM);
}

TEST(DimensionPoints, ClickNearP3MovesOnlyP3)
{
  auto d = Make(DIMENSION_RADIUS, {0, 0}, {5 * MM, 0}, {9 * MM, 0});
  d->SetFlags(OBJ_PICK_CANDIDATE);
  EXPECT_TRUE(d->MarkForSelection(9 * MM - 10, 10, 0, cBitSet(), false));
  EXPECT_EQ(d->GetFlags() & DIMENSION_MOVE_ALL, uint32_t(DIMENSION_MOVE_P3));
  d->ClearFlags(OBJ_PICK_CANDIDATE);
  int32_t x = 0, y = 0;
  d->GetReferencePoint(x, y);
  EXPECT_EQ((tPoint{x, y}), (tPoint{9 * MM, 0}));
  // P3 goes up a quarter turn: P2 turns with it about P1.
  d->Transform(tTransform(tRotation(), -9 * MM, 9 * MM), false);
  EXPECT_EQ(d->P1(), (tPoint{0, 0}));
  EXPECT_EQ(d->P2(), (tPoint{0, 5 * MM}));
  EXPECT_EQ(d->P3().x, 0);
}

TEST(DimensionPoints, DraggingP1TurnsP3AboutP2)
{
  auto d = Make(DIMENSION_PARALLEL, {0, 0}, {10 * MM, 0}, {5 * MM, 2 * MM});
  d->SetFlags(DIMENSION_MOVE_P1);
  // Partially dragged: the bounding rectangle is everything.
  EXPECT_EQ(d->GetBoundingRect(), tRect(-640000000, -640000000, 640000000, 640000000));
  // P1 moves from (0, 0) to (10, 10): the line turns by 90 degrees about P2.
  d->Transform(tTransform(tRotation(), 10 * MM, 10 * MM), false);
  EXPECT_EQ(d->P1(), (tPoint{10 * MM, 10 * MM}));
  EXPECT_EQ(d->P2(), (tPoint{10 * MM, 0}));
  // The label point keeps its 2 mm offset from the measured line.
  EXPECT_NEAR(d->P3().x, 12 * MM, 2);
  EXPECT_NEAR(d->P3().y, 5 * MM, 2);
}

TEST(DimensionPoints, AreaMarksAndPicking)
{
  auto d = Make(DIMENSION_PARALLEL, {0, 0}, {10 * MM, 0}, {5 * MM, 5 * MM});
  EXPECT_EQ(d->MarkInArea(tMarkArea(tRect(-MM, -MM, MM, MM)), nullptr, 0), 1024u);
  EXPECT_EQ(d->GetFlags() & 0xF, uint32_t(DIMENSION_AREA_P1));
  EXPECT_TRUE(d->MarkForSelection(0, 0, 0, cBitSet(), true));
  EXPECT_EQ(d->GetFlags() & DIMENSION_MOVE_ALL, uint32_t(DIMENSION_MOVE_P1));
  EXPECT_EQ(d->NearestPoint(9 * MM, MM), 2);
  EXPECT_EQ(d->NearestPoint(5 * MM, 4 * MM), 4);
}

TEST(DimensionProperties, UnitChangesDependOnTheType)
{
  auto d = Make(DIMENSION_PARALLEL, {0, 0}, {10 * MM, 0}, {5 * MM, 5 * MM});
  d->SetLocked(true);
  EXPECT_TRUE(d->CanChangeProperty(PROP_DUNIT));
  EXPECT_FALSE(d->CanChangeProperty(PROP_DLINE));
  d->SetType(DIMENSION_ANGLE);
  EXPECT_FALSE(d->CanChangeProperty(PROP_DUNIT));

  auto e = Make(DIMENSION_PARALLEL, {0, 0}, {10 * MM, 0}, {MM, 5 * MM});
  tObjectProperties properties;
  e->GetProperties(properties);
  EXPECT_TRUE(properties.Present.Contains(PROP_DUNIT));
  EXPECT_EQ(properties.DimensionLineWidth, DIMENSION_DEFAULT_WIDTH);
  properties.Changed = cBitSet{PROP_DUNIT, PROP_SIZE, PROP_POSITION2};
  properties.Unit = UNIT_MIL;
  properties.Size = 2 * MM;
  properties.DeltaX2 = 10 * MM;
  EXPECT_TRUE(e->SetProperties(properties));
  EXPECT_EQ(e->GetUnit(), UNIT_MIL);
  EXPECT_EQ(e->GetTextSize(), 2 * MM);
  EXPECT_EQ(e->P2(), (tPoint{20 * MM, 0}));
  EXPECT_EQ(e->P3(), (tPoint{10 * MM, 5 * MM}));  // normalised after the move
  EXPECT_TRUE(properties.Changed.IsEmpty());
}
}  // namespace

namespace
{
class tRecordingDevice : public AnyPlotDevice
{
public:
  void WideLine(int32_t, int32_t, int32_t, int32_t, int32_t, int layer) override
  {
    ++lines;
    lastLayer = layer;
  }
  void Arc(int32_t, int32_t, double, int32_t, double, double sweep, uint8_t, int) override
  {
    ++arcs;
    lastSweep = sweep;
  }
  void ColoredText(int32_t, int, int, const tTransform&, const QString& text, int, int, int, const QColor&) override
  {
    texts << text;
  }
  int lines = 0;
  int arcs = 0;
  int lastLayer = 0;
  double lastSweep = 0;
  QStringList texts;
};

class tCollector : public cDecomposer
{
public:
  bool Visit(oAny* object, const tTransform&) override
  {
    if (object->AsDimension())
      ++dimensions;
    else if (object->AsWire())
      ++wires;
    else if (object->AsText())
      ++texts;
    return true;
  }
  int dimensions = 0, wires = 0, texts = 0;
};

TEST(DimensionDrawing, DevicesGetLinesArcsAndLabels)
{
  tDimensionFixture f;
  const tReadResult r = ReadOne(f.box, "<dimension x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\" x3=\"0\" y3=\"10\" "
                                       "layer=\"21\" dtype=\"angle\"/>");
  ASSERT_TRUE(r.dimension);
  tRecordingDevice device;
  r.dimension->Draw(&device, &f.drawing.EditParameters(), tTransform::Identity());
  EXPECT_EQ(device.arcs, 1);
  EXPECT_NEAR(device.lastSweep, 3.141592653589793 / 2, 1e-6);
  EXPECT_EQ(device.texts, QStringList{QString::fromUtf8("90") + QChar(0x00B0)});
  EXPECT_GT(device.lines, 2);

  // A layer that is not shown in full draws nothing.
  f.drawing.EditParameters().LayerAttributes().flags[21] = 0x03;
  tRecordingDevice hidden;
  r.dimension->Draw(&hidden, &f.drawing.EditParameters(), tTransform::Identity());
  EXPECT_EQ(hidden.lines + hidden.arcs + hidden.texts.size(), 0);

  // Decomposition hands over the dimension, then its wires and its label.
  tCollector collector;
  EXPECT_TRUE(r.dimension->Decompose(collector, tTransform::Identity()));
  EXPECT_EQ(collector.dimensions, 1);
  EXPECT_EQ(collector.texts, 1);
  EXPECT_EQ(collector.wires, device.lines + device.arcs);
}

TEST(DimensionDrawing, BoundingRectCoversTheLayout)
{
  auto d = Make(DIMENSION_PARALLEL, {0, 0}, {10 * MM, 0}, {5 * MM, 5 * MM});
  const tRect rect = d->GetBoundingRect();
  EXPECT_LE(rect.x1, 0);
  EXPECT_GE(rect.x2, 10 * MM);
  EXPECT_LE(rect.y1, 0);
  EXPECT_GE(rect.y2, 6 * MM + 304000);
}
}  // namespace
