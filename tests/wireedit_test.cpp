// Wire editing: ripping up into airwires, following transformations with
// moving ends, layer changes between board and signals, the selection
// protocol, picking of airwires, the copy filter and the ARC rubber band.
#include "messagerecorder.h"
#include "messages.h"
#include "o_any.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_multip.h"
#include "o_signal.h"
#include "o_wire.h"
#include "picklist.h"
#include "qtprint.h"
#include "settings.h"
#include "wireedit.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <memory>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
// A plain container of wires (neither signal nor board).
class tContainer : public oBounded
{
public:
  explicit tContainer(oAny* parent = nullptr) : oBounded(parent) {}
  oAny* Duplicate() const override { return new tContainer(*this); }
  void WriteXml(cXmlWriter&) const override {}
};

// Appends a wire to the container, outside any drawing.
oWire* AddWire(oAny& container, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width = 10, int layer = 1)
{
  auto* wire = new oWire(nullptr);
  wire->Set(x1, y1, x2, y2, width, layer, WIRE_STYLE_CONTINUOUS);
  container.InsertObject(wire, nullptr);
  return wire;
}

QString Describe(const oWire* wire)
{
  QString text = QStringLiteral("%1,%2>%3,%4 w%5 L%6")
                     .arg(wire->X1())
                     .arg(wire->Y1())
                     .arg(wire->X2())
                     .arg(wire->Y2())
                     .arg(wire->GetWidth())
                     .arg(wire->GetLayer());
  if (wire->IsCurved())
    text += QStringLiteral(" c%1").arg(wire->GetCurve());
  return text;
}

QStringList Wires(const oStructured& container)
{
  QStringList result;
  for (oAny* child : container.Children().ToVector())
    if (const oWire* wire = child->AsWire())
      result << Describe(wire);
  return result;
}

// ---- Ripping up ----

QStringList g_Callbacks;
void RecordCut(void*, oWire*, oWire* piece, tPoint point)
{
  g_Callbacks << QStringLiteral("%1 %2,%3").arg(piece ? "piece" : "none").arg(point.x).arg(point.y);
}

TEST(WireEdit, RipupSectionOfAStraightWire)
{
  struct
  {
    const char* name;
    bool inSignal;
    int32_t x, y;
    bool done;
    QStringList wires;
    QStringList callbacks;
  } cases[] = {
      {"middle inside a signal", true, 5000, 40, true,
       {"4500,0>5500,0 w0 L19", "0,0>4500,0 w200 L1", "5500,0>10000,0 w200 L1"},
       {"piece 4500,0", "piece 5500,0"}},
      {"middle outside a signal", false, 5000, -40, true,
       {"0,0>4500,0 w200 L1", "5500,0>10000,0 w200 L1"},
       {"piece 4500,0", "piece 5500,0"}},
      {"gap reaching past the start", true, 300, 0, true,
       {"0,0>800,0 w0 L19", "800,0>10000,0 w200 L1"},
       {"none 0,0", "piece 800,0"}},
      {"gap reaching past the end", true, 9800, 0, true,
       {"9300,0>10000,0 w0 L19", "0,0>9300,0 w200 L1"},
       {"piece 9300,0", "none 10000,0"}},
      {"beyond the start", true, -10, 0, false, {"0,0>10000,0 w200 L1"}, {}},
      {"beyond the end", false, 10001, 0, false, {"0,0>10000,0 w200 L1"}, {}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    g_Callbacks.clear();
    std::unique_ptr<oBounded> parent(c.inSignal ? static_cast<oBounded*>(new oSignal()) : new tContainer());
    oWire* wire = AddWire(*parent, 0, 0, 10000, 0, 200, 1);
    QVector<oWire*> pieces;
    // Gap 800 plus the width 200: 1000 units are cut out.
    EXPECT_EQ(WireRipupSection(*wire, c.x, c.y, 800, &pieces, nullptr, RecordCut), c.done);
    EXPECT_EQ(Wires(*parent), c.wires);
    EXPECT_EQ(g_Callbacks, c.callbacks);
    EXPECT_EQ(pieces.size(), c.done ? c.callbacks.filter(QStringLiteral("piece")).size() : 0);
  }
}

TEST(WireEdit, RipupSectionOfAnArcWhoseGapReachesPastItsStart)
{
  oSignal signal;
  oWire* arc = AddWire(signal, 100000, 0, -100000, 0, 0, 1);
  arc->SetCurved(100000, 0, -100000, 0, 0, 1, WIRE_STYLE_CONTINUOUS, 180, true);
  // The point at 10 degrees; the gap spans 0.2 radians (11.5 degrees) on
  // each side.
  const double angle = 10 * M_PI / 180;
  const int32_t x = int32_t(std::lround(100000 * std::cos(angle)));
  const int32_t y = int32_t(std::lround(100000 * std::sin(angle)));
  QVector<oWire*> pieces;
  ASSERT_TRUE(WireRipupSection(*arc, x, y, 40000, &pieces));
  ASSERT_EQ(pieces.size(), 1);

  const double high = std::atan2(double(y), double(x)) + 0.2;
  const tPoint cut{int32_t(std::lround(100000 * std::cos(high))), int32_t(std::lround(100000 * std::sin(high)))};
  // The airwire runs straight from the arc's own start to the cut point.
  EXPECT_EQ(Describe(arc), QStringLiteral("100000,0>%1,%2 w0 L19").arg(cut.x).arg(cut.y));
  // The kept piece runs on the circle from the cut point to the arc's end.
  const oWire* piece = pieces.first();
  EXPECT_EQ(piece->GetEndPoint(0), cut);
  EXPECT_EQ(piece->GetEndPoint(1), (tPoint{-100000, 0}));
  EXPECT_NEAR(piece->GetCurveDegrees(), 180 - high * 180 / M_PI, 0.001);

  // An arc whose radius is not larger than the gap stays.
  oSignal small;
  oWire* tiny = AddWire(small, 100, 0, -100, 0, 0, 1);
  tiny->SetCurved(100, 0, -100, 0, 0, 1, WIRE_STYLE_CONTINUOUS, 180, true);
  EXPECT_FALSE(WireRipupSection(*tiny, 0, 100, 200));
  EXPECT_EQ(small.Children().Count(), 1);
}

TEST(WireEdit, RipupAtPointsAppliesLaterPointsToThePieces)
{
  tContainer parent;
  oWire* wire = AddWire(parent, 0, 0, 10000, 0, 0, 1);
  QVector<oWire*> pieces;
  // The first point lies outside; the later ones cut the wire itself, the
  // last one the piece that the second left.
  EXPECT_TRUE(WireRipupAtPoints(*wire, {{-50, 0}, {2000, 0}, {7000, 0}}, 100, &pieces));
  EXPECT_EQ(Wires(parent), (QStringList{"0,0>1950,0 w0 L1", "2050,0>6950,0 w0 L1", "7050,0>10000,0 w0 L1"}));
}

TEST(WireEdit, RipupTurnsRoutedWiresIntoFullSpanAirwires)
{
  oSignal signal;
  oWire* locked = AddWire(signal, 0, 0, 100, 0, 50, 1);
  locked->SetLockedField(true);
  oWire* airwire = AddWire(signal, 0, 0, 100, 0, 0, LAYER_UNROUTED);
  oWire* trace = AddWire(signal, 0, 0, 500, 500, 50, 16);
  trace->SetStyle(WIRE_STYLE_LONGDASH);

  EXPECT_FALSE(WireRipup(*locked));
  EXPECT_EQ(locked->GetLayer(), 1);
  EXPECT_FALSE(WireRipup(*airwire));
  EXPECT_TRUE(WireRipup(*trace));
  EXPECT_TRUE(trace->IsAirwire());
  EXPECT_EQ(trace->GetWidth(), 0);
  EXPECT_EQ(trace->GetStyle(), WIRE_STYLE_CONTINUOUS);
  EXPECT_EQ(FormatLayerSpan(trace->GetExtent()), QStringLiteral("1-16"));

  oWire* other = AddWire(signal, 0, 0, 100, 0, 50, 1);
  EXPECT_TRUE(WireConvertToAirwire(*other, 5, 6, 7, 8, 45.0000004));
  EXPECT_EQ(Describe(other), QStringLiteral("5,6>7,8 w0 L19 c45000000"));
}

// ---- Transforming ----

TEST(WireEdit, TransformFollowsTheMovingEnds)
{
  struct
  {
    const char* name;
    uint32_t marks;
    tTransform transform;
    tPoint start, end;
    int layer;
    double curve;
    double tolerance;
  } cases[] = {
      {"both ends move: translated unchanged", 0x30, tTransform(tRotation(), 50000, 7),
       {150000, 7}, {50000, 100007}, 1, 90, 0},
      {"no marks: the whole wire moves", 0, tTransform(tRotation(), -3, 4), {99997, 4}, {-3, 100004}, 1, 90, 0},
      {"start moves: the arc keeps its angle", 0x10, tTransform(tRotation(), 0, 100000),
       {100000, 100000}, {0, 100000}, 1, 90, 0.001},
      {"end moves: the arc keeps its angle", 0x20, tTransform(tRotation(), 100000, 0),
       {100000, 0}, {100000, 100000}, 1, 90, 0.001},
      {"mirrored: curve negated, partner layer", 0x30, tTransform(tRotation(tRotation::MIRROR), 0, 0),
       {-100000, 0}, {0, 100000}, 16, -90, 0},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    tContainer parent;
    oWire* arc = AddWire(parent, 100000, 0, 0, 100000, 10, 1);
    arc->SetCurved(100000, 0, 0, 100000, 10, 1, WIRE_STYLE_CONTINUOUS, 90, true);
    arc->SetFlags(c.marks);
    WireTransform(*arc, c.transform, false);
    EXPECT_EQ(arc->GetEndPoint(0), c.start);
    EXPECT_EQ(arc->GetEndPoint(1), c.end);
    EXPECT_EQ(arc->GetLayer(), c.layer);
    if (c.tolerance == 0)
      EXPECT_EQ(arc->GetCurve(), int32_t(c.curve * 1000000));
    else
      EXPECT_NEAR(arc->GetCurveDegrees(), c.curve, c.tolerance);
  }
}

TEST(WireEdit, TransformRemovesAWireItLeavesEmptyUnlessKept)
{
  for (bool keep : {false, true})
  {
    SCOPED_TRACE(keep);
    tContainer parent;
    oWire* wire = AddWire(parent, 0, 0, 100, 0);
    AddWire(parent, 5, 5, 50, 5);
    wire->SetFlags(WIRE_MARK_START_MOVES);
    WireTransform(*wire, tTransform(tRotation(), 100, 0), keep);
    EXPECT_EQ(parent.Children().Count(), keep ? 2 : 1);
  }
}

// ---- Layers ----

TEST(WireEdit, ChangingTheLayerMovesWiresBetweenBoardAndSignals)
{
  oDrawing drawing;
  for (int layer = 1; layer < 256; ++layer)
    drawing.EditParameters().LayerAttributes().flags[layer] = layer < 100 ? 0x0F : 0x00;
  auto board = std::make_unique<oBoard>(nullptr);
  board->SetParent(&drawing);
  auto* signal = new oSignal();
  board->InsertObject(signal, nullptr);
  oWire* trace = AddWire(*signal, 0, 0, 100, 0, 10, 1);
  oWire* line = AddWire(*board, 0, 0, 100, 100, 10, 21);

  // Not a choice, or unchanged: nothing.
  EXPECT_FALSE(WireChangeLayer(*line, 200));
  EXPECT_FALSE(WireChangeLayer(*line, 21));

  // On copper the wire goes into a new signal of the board.
  EXPECT_TRUE(WireChangeLayer(*line, 1));
  ASSERT_NE(line->GetParent(), board.get());
  EXPECT_NE(line->GetParent()->AsSignal(), nullptr);
  EXPECT_EQ(line->GetParent()->GetParent(), board.get());

  EXPECT_TRUE(WireChangeLayer(*trace, 21));
  EXPECT_EQ(trace->GetParent(), board.get());
  EXPECT_EQ(trace->GetLayer(), 21);
  EXPECT_EQ(signal->Children().Count(), 0);
}

// ---- Selection protocol ----

TEST(WireEdit, PickedWireMarksTheEndsTheClickMeans)
{
  struct
  {
    const char* name;
    bool curved;
    int32_t x, y;
    uint32_t commandFlags;
    bool locked;
    uint32_t marks;  // of 0xF0
    bool neighbourMarked;
  } cases[] = {
      {"middle third: both ends", false, 1500, 0, 0, false, 0xB0, true},
      {"near the start: the start", false, 100, 0, 0, false, 0x90, true},
      {"near the end: the end", false, 2950, 0, 0, false, 0xA0, false},
      {"locked: no end", false, 1500, 0, 0, true, 0x80, false},
      {"reshaping an arc's middle", true, 1500, 1500, WIRE_COMMAND_RESHAPE, false, 0xC0, false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    tContainer parent;
    oWire* wire = AddWire(parent, 0, 0, 3000, 0);
    if (c.curved)
      wire->SetCurved(0, 0, 3000, 0, 10, 1, WIRE_STYLE_CONTINUOUS, 180, true);
    wire->SetLockedField(c.locked);
    oWire* neighbour = AddWire(parent, 0, 0, -500, -500);  // at the start, same layer
    oWire* elsewhere = AddWire(parent, 0, 0, 0, 700, 10, 21);  // at the start, another layer
    wire->SetFlags(OBJ_PICK_CANDIDATE);
    bool reshaping = false;
    const bool answer = WireMarkForSelection(*wire, c.x, c.y, cBitSet(), false, c.commandFlags, &reshaping);
    EXPECT_TRUE(answer);
    EXPECT_EQ(wire->GetFlags() & 0xF0, c.marks);
    EXPECT_EQ(reshaping, (c.commandFlags & WIRE_COMMAND_RESHAPE) != 0);
    EXPECT_EQ(neighbour->HasFlags(WIRE_MARK_START_MOVES), c.neighbourMarked);
    EXPECT_FALSE(elsewhere->HasFlags(0xF0));
    // Marked once per round.
    wire->ClearFlags(0xF0);
    EXPECT_FALSE(WireMarkForSelection(*wire, c.x, c.y, cBitSet(), false, c.commandFlags));
  }
}

TEST(WireEdit, AreaSelectedWireMovesItsSelectedEndsWithTheirNeighbours)
{
  tContainer parent;
  oWire* wire = AddWire(parent, 0, 0, 3000, 0);
  oWire* atStart = AddWire(parent, -400, 0, 0, 0);
  oWire* atEnd = AddWire(parent, 3000, 0, 3000, 800);
  wire->SetFlags(WIRE_MARK_START_SELECTED);
  EXPECT_TRUE(WireMarkForSelection(*wire, 0, 0, cBitSet(), true, 0));
  EXPECT_EQ(wire->GetFlags() & 0x2F0, 0x290u);
  EXPECT_TRUE(atStart->HasFlags(WIRE_MARK_END_MOVES));
  EXPECT_FALSE(atEnd->HasFlags(0xF0));

  // A neighbour on a layer outside the set asked for is left alone.
  tContainer other;
  oWire* line = AddWire(other, 0, 0, 3000, 0, 10, 21);
  oWire* trace = AddWire(other, -400, 0, 0, 0, 10, 1);
  line->SetFlags(WIRE_MARK_START_SELECTED | WIRE_MARK_END_SELECTED);
  EXPECT_TRUE(WireMarkForSelection(*line, 0, 0, cBitSet(), true, 0));
  EXPECT_EQ(line->GetFlags() & 0xF0, 0xB0u);
  EXPECT_FALSE(trace->HasFlags(0xF0));
}

// ---- Picking and copy filter ----

TEST(WireEdit, AirwiresArePickedOnlyForTheirFiltersAndWhenShown)
{
  struct
  {
    const char* name;
    int propertyFilter;
    bool hidden;
    bool picked;
  } cases[] = {
      {"default filter", PROP_SELF, false, true},
      {"layer filter", PROP_LAYER, false, false},
      {"hidden airwires", PROP_SELF, true, false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    oSignal signal;
    oWire* airwire = new oWire(&signal);
    airwire->Set(0, 0, 1000, 0, 0, LAYER_UNROUTED, WIRE_STYLE_CONTINUOUS);
    signal.AddChild(airwire);
    signal.SetAirwiresHiddenDirect(c.hidden);
    cPickList list;
    list.SetSearch(500, 20, 100, cPickList::kNoDistance);
    list.SetFilters(nullptr, 0, c.propertyFilter);
    WirePick(*airwire, 500, 20, list);
    EXPECT_EQ(list.Count(), c.picked ? 1 : 0);
    if (c.picked)
    {
      EXPECT_EQ(list.Distance(0), 20);
    }
  }
}

TEST(WireEdit, CopyFilterByLayerAndOwner)
{
  struct
  {
    const char* name;
    bool option1, option2, option3;
    int layer;
    bool inSignal;
    bool passes;
  } cases[] = {
      {"board layer without options", false, false, false, 21, false, false},
      {"schematic layer without options", false, false, false, 94, false, true},
      {"schematic layer under option 1", true, false, false, 94, false, false},
      {"copper outside a signal under option 1", true, false, false, 1, false, false},
      {"copper inside a signal under option 1", true, false, false, 1, true, true},
      {"airwire under option 3", false, false, true, LAYER_UNROUTED, true, false},
      {"routed wire under option 3", false, false, true, 16, true, true},
      {"net wire outside a net under option 2", false, true, false, LAYER_NETS, false, false},
      {"layer 81 without options", false, false, false, 81, false, true},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    std::unique_ptr<oBounded> parent(c.inSignal ? static_cast<oBounded*>(new oSignal()) : new tContainer());
    oWire* wire = AddWire(*parent, 0, 0, 10, 0, 10, c.layer);
    tCopyFilter filter;
    filter.option1 = c.option1;
    filter.option2 = c.option2;
    filter.option3 = c.option3;
    EXPECT_EQ(WirePassesCopyFilter(*wire, filter), c.passes);
    EXPECT_EQ(filter.objectsLeftOut, !c.passes);
  }
}

// ---- Setting end points and curve ----

class WireSetPropertiesTest : public ::testing::Test
{
protected:
  TalvoTest::tConsoleDialogue m_console;
};

// Each end moves like a picked wire end: a wire attached at a moving end
// follows it, one attached elsewhere stays.
TEST_F(WireSetPropertiesTest, EndPointsMoveEachByItsDisplacement)
{
  struct
  {
    const char* name;
    bool withStart, withEnd;
    tPoint startShift, endShift;
    bool result;
    QString wire;
    QString neighbour;
  } cases[] = {
      {"start only", true, false, {100, 50}, {}, true, "100,50>1000,0 w10 L1", "100,50>0,-800 w10 L1"},
      {"end only", false, true, {}, {0, 700}, true, "0,0>1000,700 w10 L1", "0,0>0,-800 w10 L1"},
      {"both", true, true, {-10, -20}, {30, 40}, true, "-10,-20>1030,40 w10 L1", "-10,-20>0,-800 w10 L1"},
      {"swapped ends never meet", true, true, {1000, 0}, {-1000, 0}, true, "1000,0>0,0 w10 L1",
       "1000,0>0,-800 w10 L1"},
      {"start onto the end, end elsewhere", true, true, {1000, 0}, {0, 5000}, true, "1000,0>1000,5000 w10 L1",
       "1000,0>0,-800 w10 L1"},
      {"identical ends are refused", true, true, {500, 0}, {-500, 0}, false, "0,0>1000,0 w10 L1",
       "0,0>0,-800 w10 L1"},
      {"start onto the unchanged end is refused", true, false, {1000, 0}, {}, false, "0,0>1000,0 w10 L1",
       "0,0>0,-800 w10 L1"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    m_console.ClearOutput();
    tContainer parent;
    oWire* wire = AddWire(parent, 0, 0, 1000, 0);
    oWire* neighbour = AddWire(parent, 0, 0, 0, -800);  // starts at the wire's start
    EXPECT_EQ(WireSetEndPoints(*wire, c.withStart ? &c.startShift : nullptr, c.withEnd ? &c.endShift : nullptr),
              c.result);
    ASSERT_EQ(parent.Children().ToVector(), (QVector<oAny*>{wire, neighbour}));
    EXPECT_EQ(Describe(wire), c.wire);
    EXPECT_EQ(Describe(neighbour), c.neighbour);
    EXPECT_FALSE(wire->HasFlags(0x3F1));
    EXPECT_FALSE(neighbour->HasFlags(0x3F1));
    EXPECT_EQ(m_console.Err().find("'From' and 'To' coordinates can't be identical") != std::string::npos, !c.result);
  }

  // A wire attached at the moving end follows it.
  tContainer parent;
  oWire* wire = AddWire(parent, 0, 0, 1000, 0);
  oWire* atEnd = AddWire(parent, 1000, 0, 1000, -800);
  const tPoint shift{0, 700};
  EXPECT_TRUE(WireSetEndPoints(*wire, nullptr, &shift));
  EXPECT_EQ(Describe(wire), QStringLiteral("0,0>1000,700 w10 L1"));
  EXPECT_EQ(Describe(atEnd), QStringLiteral("1000,700>1000,-800 w10 L1"));
}

TEST_F(WireSetPropertiesTest, CurvesOfAFullTurnOrMoreAreRefused)
{
  struct
  {
    double degrees;
    bool result;
    int32_t curve;
  } cases[] = {
      {90, true, 90000000}, {-359.9999994, true, -359999999}, {-359.9999995, false, 0}, {360, false, 0}, {-400, false, 0}, {0, true, 0},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.degrees);
    tContainer parent;
    oWire* wire = AddWire(parent, 0, 0, 1000, 0);
    EXPECT_EQ(WireSetCurveDegrees(*wire, c.degrees), c.result);
    EXPECT_EQ(wire->GetCurve(), c.curve);
  }
}

TEST_F(WireSetPropertiesTest, PropertyValuesOfStraightWiresArcsAndAirwires)
{
  oSignal signal;
  oWire* straight = AddWire(signal, 0, 0, 320000, 320000, 10, 1);
  oWire* arc = AddWire(signal, 320000, 0, 0, 320000, 10, 1);
  arc->SetCurved(320000, 0, 0, 320000, 10, 1, WIRE_STYLE_CONTINUOUS, 90, true);
  oWire* airwire = AddWire(signal, 0, 0, 100, 1, 0, LAYER_UNROUTED);
  oWire* edgeStyled = AddWire(signal, 0, 0, 100, 3, 10, 1);
  edgeStyled->SetStyle(WIRE_STYLE_DOTTED);

  const tWirePropertyValues s = WirePropertyValues(*straight, true);
  EXPECT_FALSE(s.curved);
  EXPECT_EQ(s.chordAngle, QStringLiteral("45"));
  EXPECT_TRUE(s.startAngle.isEmpty());
  EXPECT_TRUE(s.hasLocked && s.hasStyle && s.hasCapAndLayer);
  EXPECT_FALSE(s.length.isEmpty());
  EXPECT_TRUE(WirePropertyValues(*straight, false).chordAngle.isEmpty());

  const tWirePropertyValues a = WirePropertyValues(*arc, true);
  EXPECT_TRUE(a.curved);
  EXPECT_EQ(a.radius, 320000);
  EXPECT_EQ(a.startAngle, QStringLiteral("0"));
  EXPECT_EQ(a.endAngle, QStringLiteral("90"));
  EXPECT_EQ(a.centre, (tPoint{0, 0}));
  EXPECT_TRUE(a.chordAngle.isEmpty());
  EXPECT_DOUBLE_EQ(a.curveDegrees, 90);

  EXPECT_FALSE(WirePropertyValues(*airwire, true).hasLocked);
  EXPECT_FALSE(WirePropertyValues(*edgeStyled, true).hasStyle);
}

TEST_F(WireSetPropertiesTest, PropertyChangesApplyInOrderAndReportRefusals)
{
  tContainer parent;
  oWire* wire = AddWire(parent, 0, 0, 1000, 0, 10, 1);
  tWirePropertyChange change;
  change.width = 40;
  change.endShift = tPoint{0, 500};
  change.curveDegrees = 400;  // refused
  EXPECT_FALSE(WireApplyPropertyChanges(*wire, change));
  EXPECT_EQ(Describe(wire), QStringLiteral("0,0>1000,500 w40 L1"));

  change.curveDegrees = 45;
  change.endShift.reset();
  EXPECT_TRUE(WireApplyPropertyChanges(*wire, change));
  EXPECT_EQ(wire->GetCurve(), 45000000);
  EXPECT_FALSE(WireApplyPropertyChanges(*wire, tWirePropertyChange(), false)) << "the parent's answer stands";
}

// ---- ARC rubber band ----

TEST(WireEdit, ArcFollowsThePlacementPhases)
{
  tContainer parent;
  oWire* arc = AddWire(parent, 0, 0, 10, 0);
  arc->SetCurved(0, 0, 10, 0, 10, 1, WIRE_STYLE_CONTINUOUS, 180, true);

  // Phase 2: the diameter's far end; the centre is remembered.
  WireMovePoint(*arc, 2000, 0, -1, 2);
  EXPECT_EQ(ArcRubberBandCentre(), (tPoint{1000, 0}));
  EXPECT_EQ(arc->GetEndPoint(1), (tPoint{2000, 0}));
  EXPECT_EQ(arc->GetCap(), WIRE_CAP_FLAT);
  EXPECT_NEAR(arc->GetCurveDegrees(), 180, 0.0001);

  // Phase 3: the point is projected onto the circle.
  WireMovePoint(*arc, 1000, 5000, -1, 3);
  EXPECT_EQ(arc->GetEndPoint(1), (tPoint{1000, 1000}));
  EXPECT_EQ(arc->GetEndPoint(0), (tPoint{0, 0}));
  // At the centre: the point opposite the start.
  WireMovePoint(*arc, 1000, 0, -1, 3);
  EXPECT_EQ(arc->GetEndPoint(1), (tPoint{2000, 0}));

  // Other phases change nothing; a straight wire moves its end.
  WireMovePoint(*arc, 77, 77, -1, 0);
  EXPECT_EQ(arc->GetEndPoint(1), (tPoint{2000, 0}));
  oWire* straight = AddWire(parent, 0, 0, 5, 5);
  WireMovePoint(*straight, 40, 50, -1, 2);
  EXPECT_EQ(straight->GetEndPoint(1), (tPoint{40, 50}));
}
}  // namespace
