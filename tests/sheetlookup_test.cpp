// Sheet lookups: pins and ports at points, segments at points and of pins
// and ports, references, buses and nets, net points, and the two name
// lookups of the command language (FindObjectByName, FindMatchingObjects).

#include "sheetlookup.h"

#include "o_attribute.h"
#include "o_pin.h"
#include "o_pinref.h"
#include "o_pseudo.h"
#include "o_symbol.h"
#include "schematic_testobjects.h"

#include <gtest/gtest.h>

extern "C" {
int talvo_test_app_kind = 1;
}

using namespace SchematicTest;

namespace
{
// A port with a reference point.
class tPortLeaf : public Standin::tLeaf
{
public:
  tPortLeaf(const QString& portName, int32_t px, int32_t py) : Standin::tLeaf(tRect(), 91, portName), x(px), y(py) {}
  STANDIN_KIND(Port)
  void GetReferencePoint(int32_t& ox, int32_t& oy) const override
  {
    ox = x;
    oy = y;
  }
  int32_t x, y;
};

// A module instance placed at a point.
class tPlacedModInst : public tModInst
{
public:
  tPlacedModInst(const QString& name, int32_t px, int32_t py)
      : tModInst(name, nullptr, 0), x(px), y(py), rect(px - 20 * MM, py - 20 * MM, px + 20 * MM, py + 20 * MM)
  {
    SetX(px);
    SetY(py);
  }
  tRect GetBoundingRect() const override { return rect; }
  void GetReferencePoint(int32_t& ox, int32_t& oy) const override
  {
    ox = x;
    oy = y;
  }
  int32_t x, y;
  tRect rect;
};

class tSheetGroupLeaf : public Standin::tLeaf
{
public:
  using Standin::tLeaf::tLeaf;
  STANDIN_KIND(SheetGroup)
};

struct SheetLookup : ::testing::Test
{
  tSchematicFixture f;
  oSheet* sheet = nullptr;
  tDeviceSetFixture one{{0}};
  oSymbol symbol;

  SheetLookup()
  {
    sheet = f.AddSheet(f.schematic);
    // Pins A at (0, 0) and B at (10, 0), both short and pointing right.
    AddPin("A", 0);
    AddPin("B", 10 * MM);
    one.gates[0]->SetSymbol(&symbol);
  }

  void AddPin(const char* name, int32_t x)
  {
    oPin* pin = new oPin(&symbol);
    pin->Set(x, 0, PIN_DIRECTION_IO, PIN_LENGTH_SHORT, tRotation(), 0, 0, 0, name);
    symbol.AddChild(pin);
  }
  oPin* Pin(const char* name) { return symbol.FindPin(name); }

  oInstance* Place(const QString& partName, int32_t x, int32_t y)
  {
    oPart* part = f.AddPart(f.schematic, partName, one.device);
    return f.AddInstance(sheet, part, one.gates[0], x, y);
  }
  oPinRef* Connect(oSegment* segment, oInstance* instance, oPin* pin)
  {
    oPinRef* reference = new oPinRef(segment);
    reference->Set(instance, pin);
    segment->Children().Insert(reference);
    return reference;
  }
};
}  // namespace

// ---- pins and ports ----

TEST_F(SheetLookup, FindPinAtAnswersTheFirstInstanceAndHonoursThePinArea)
{
  oInstance* first = Place("R1", 0, 0);
  oInstance* second = Place("R2", 10 * MM, 0);  // its pin A lies on R1's pin B
  oInstance* found = nullptr;
  EXPECT_EQ(sheet->FindPinAt(10 * MM, 0, false, false, &found), Pin("B"));
  EXPECT_EQ(found, first);

  // On the pin line, away from the connection point.
  found = nullptr;
  EXPECT_EQ(sheet->FindPinAt(MM, 0, false, false, &found), nullptr);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(sheet->FindPinAt(MM, 0, false, true, &found), Pin("A"));
  EXPECT_EQ(found, first);

  // A pin whose segment carries the visited mark is passed over.
  tNet* net = f.AddNet(sheet, "N");
  oSegment* segment = f.AddSegment(net);
  Connect(segment, first, Pin("B"));
  segment->SetFlags(SEGMENT_VISITED_MARK);
  EXPECT_EQ(sheet->FindPinAt(10 * MM, 0, true, false, &found), Pin("A"));
  EXPECT_EQ(found, second);
  EXPECT_EQ(sheet->FindSegmentOfPin(first, Pin("B")), segment);
  EXPECT_EQ(sheet->FindSegmentOfPin(first, Pin("A")), nullptr);
  EXPECT_NE(sheet->FindPinRef(first, Pin("B")), nullptr);
}

TEST_F(SheetLookup, FindNearestPinStopsAtAnExactHit)
{
  oInstance* first = Place("R1", 0, 0);
  Place("R2", 10 * MM, 0);
  oInstance* found = nullptr;
  EXPECT_EQ(sheet->FindNearestPin(10 * MM, 0, &found), Pin("B"));
  EXPECT_EQ(found, first);
  EXPECT_EQ(sheet->FindNearestPin(-3 * MM, MM, &found), Pin("A"));
  EXPECT_EQ(found, first);

  oSheet* empty = f.AddSheet(f.schematic);
  EXPECT_EQ(empty->FindNearestPin(0, 0, &found), nullptr);
}

TEST_F(SheetLookup, PortsAndPortReferences)
{
  tPlacedModInst* instance = new tPlacedModInst("M1", 50 * MM, 0);
  instance->SetParent(sheet);
  sheet->ModInsts().InsertAny(instance);
  tPortLeaf port("P", 5 * MM, 0);

  // Module instances show no ports on the sheet: their module is not read.
  oModInst* found = nullptr;
  EXPECT_EQ(sheet->FindPortAt(55 * MM, 0, false, &found), nullptr);
  EXPECT_EQ(found, nullptr);

  // A port reference on a bus segment: the segment is found, the reference
  // is not (references are looked up on nets only).
  oBus* bus = f.AddBus(sheet, "B");
  oSegment* segment = f.AddSegment(bus);
  oPortRef* reference = new oPortRef(segment);
  reference->Set(instance, &port);
  segment->Children().Insert(reference);
  EXPECT_EQ(sheet->FindSegmentOfPort(instance->AsModInst(), port.AsPort()), segment);
  EXPECT_EQ(sheet->FindPortRef(instance->AsModInst(), port.AsPort()), nullptr);
  segment->SetFlags(SEGMENT_VISITED_MARK);
  EXPECT_EQ(sheet->FindPortAt(55 * MM, 0, true, &found), nullptr);
}

// ---- segments ----

TEST_F(SheetLookup, FindSegmentAtFollowsTheLayerSet)
{
  tNet* net = f.AddNet(sheet, "N");
  oSegment* netSegment = f.AddSegment(net);
  f.AddWire(netSegment, 0, 0, 10 * MM, 0);
  f.AddJunction(netSegment, 20 * MM, 0);
  oBus* bus = f.AddBus(sheet, "B");
  oSegment* busSegment = f.AddSegment(bus);
  f.AddWire(busSegment, 0, 0, 0, 10 * MM, 92);
  f.AddJunction(busSegment, 30 * MM, 0);

  const cBitSet both{91, 92};
  EXPECT_EQ(sheet->FindSegmentAt(5 * MM, 0, both), netSegment);
  EXPECT_EQ(sheet->FindSegmentAt(20 * MM, 0, both), netSegment);
  EXPECT_EQ(sheet->FindSegmentAt(0, 0, both), netSegment);
  EXPECT_EQ(sheet->FindSegmentAt(0, 0, cBitSet(92)), busSegment);
  EXPECT_EQ(sheet->FindSegmentAt(5 * MM, 0, cBitSet(92)), nullptr);
  EXPECT_EQ(sheet->FindSegmentAt(0, 5 * MM, cBitSet(91)), nullptr);
  EXPECT_EQ(sheet->FindSegmentAt(30 * MM, 0, both), nullptr);
  netSegment->SetFlags(SEGMENT_VISITED_MARK);
  EXPECT_EQ(sheet->FindSegmentAt(0, 0, both), busSegment);
}

// ---- buses and nets ----

TEST_F(SheetLookup, BusQuestions)
{
  oBus* data = f.AddBus(sheet, "D[0..7]");
  EXPECT_TRUE(sheet->IsNetInAnyBus("D3"));
  EXPECT_FALSE(sheet->IsNetInAnyBus("D8"));
  EXPECT_EQ(sheet->FindBusWithNamesake(), nullptr);

  f.AddWire(f.AddSegment(data), 0, 0, 0, 20 * MM, 92);
  tNet* net = f.AddNet(sheet, "D1");
  oSegment* segment = f.AddSegment(net);
  f.AddWire(segment, 10 * MM, 5 * MM, 0, 5 * MM);
  EXPECT_TRUE(sheet->NetTouchesBus(net->AsNet(), data));
  tNet* away = f.AddNet(sheet, "D2");
  f.AddWire(f.AddSegment(away), 10 * MM, 5 * MM, MM, 5 * MM);
  EXPECT_FALSE(sheet->NetTouchesBus(away->AsNet(), data));

  oBus* first = f.AddBus(sheet, "A,B");
  f.AddBus(sheet, "B,A,A");
  EXPECT_EQ(sheet->FindBusWithNamesake(), first);
}

TEST_F(SheetLookup, CanPlaceNetPointsOnlyAwayFromNetsOrOnBuses)
{
  const int32_t step = 812800;  // the default grid, 0.1 inch
  tNet* net = f.AddNet(sheet, "N");
  f.AddWire(f.AddSegment(net), 0, 0, 100 * step, 0);
  EXPECT_TRUE(sheet->CanPlaceNetPoints({}));
  EXPECT_TRUE(sheet->CanPlaceNetPoints({tPoint{0, 20 * step}}));
  EXPECT_FALSE(sheet->CanPlaceNetPoints({tPoint{0, 20 * step}, tPoint{20 * step, 0}}));
  // Points are snapped to the grid first.
  EXPECT_FALSE(sheet->CanPlaceNetPoints({tPoint{20 * step + 1000, 1000}}));
  oBus* bus = f.AddBus(sheet, "B");
  f.AddWire(f.AddSegment(bus), 20 * step, -10 * step, 20 * step, 10 * step, 92);
  EXPECT_TRUE(sheet->CanPlaceNetPoints({tPoint{20 * step, 0}}));
}

// ---- names ----

TEST_F(SheetLookup, FindObjectByNameResolvesPartsGroupsAndAttributes)
{
  oInstance* r1 = Place("R1", 0, 0);
  oAttribute* value = new oAttribute(r1);
  value->SetName("VALUE");
  value->SetDisplay(TEXT_SHOW_OFF);
  r1->Children().InsertAny(value);
  tSheetGroupLeaf* group = new tSheetGroupLeaf(tRect(), 0, "G1");
  group->SetParent(sheet);
  sheet->SheetGroups().InsertAny(group);

  QString error;
  EXPECT_EQ(SheetFindObjectByName(sheet, "R1", &error), r1);
  EXPECT_EQ(SheetFindObjectByName(sheet, "G1", &error), group);
  EXPECT_EQ(sheet->FindSheetGroup("G1"), group->AsSheetGroup());
  EXPECT_EQ(sheet->FindSheetGroup("g1"), nullptr);

  EXPECT_EQ(SheetFindObjectByName(sheet, "R1>VALUE", &error), nullptr);
  EXPECT_EQ(error, "Attribute 'VALUE' of part 'R1' is not visible");
  value->SetDisplay(TEXT_SHOW_VALUE);
  error.clear();
  EXPECT_EQ(SheetFindObjectByName(sheet, "R1>VALUE", &error), value);
  EXPECT_TRUE(error.isEmpty());
  EXPECT_EQ(SheetFindObjectByName(sheet, "R1>TOL", &error), nullptr);
  EXPECT_EQ(error, "Part 'R1' has no attribute or accessible placeholder 'TOL'");
  EXPECT_EQ(SheetFindObjectByName(sheet, ">VALUE", &error), nullptr);
  EXPECT_EQ(error, "Unknown part: >VALUE");
  EXPECT_EQ(SheetFindObjectByName(sheet, "X9", &error), nullptr);
  EXPECT_EQ(error, "Unknown part: X9");
  EXPECT_EQ(SheetFindObjectByName(sheet, "X9", nullptr), nullptr);

  tModInst* module = f.Place(sheet, "M1", nullptr);
  EXPECT_EQ(SheetFindObjectByName(sheet, "M1", &error), module);
  EXPECT_EQ(SheetFindObjectByName(sheet, "M1>X", &error), nullptr);
  EXPECT_EQ(error, "Module instance 'M1' has no attribute or accessible placeholder 'X'");
}

TEST_F(SheetLookup, FindMatchingObjectsDescribesWhatMatches)
{
  f.AddNet(sheet, "D0");
  f.AddNet(sheet, "D1");
  f.AddNet(sheet, "X");
  oInstance* d5 = Place("D5", 50 * MM, 0);
  oContainer collector;
  const QString text = SheetFindMatchingObjects(sheet, "D*", &collector);
  EXPECT_EQ(text, "D*: Nets: 2 (D0, D1) / " + d5->GetPart()->GetInfoText());
  EXPECT_EQ(collector.Count(), 3);
  EXPECT_TRUE(collector.Contains(d5));

  EXPECT_TRUE(SheetFindMatchingObjects(sheet, "Q*", nullptr).isEmpty());
}

TEST_F(SheetLookup, FindMatchingObjectsListsFiveNamesAndBusMembers)
{
  for (int i = 1; i <= 7; ++i)
    f.AddNet(sheet, QStringLiteral("N%1").arg(i));
  EXPECT_EQ(SheetFindMatchingObjects(sheet, "n*", nullptr), "n*: Nets: 7 (N1, N2, N3, N4, N5, ...)");

  f.AddBus(sheet, "D[0..7]");
  f.AddNet(sheet, "D3");
  oContainer collector;
  const QString text = SheetFindMatchingObjects(sheet, "D[0..7]", &collector);
  EXPECT_EQ(text, "Bus: D[0..7]");
  EXPECT_EQ(collector.Count(), 2);  // the bus and its member net D3
}

TEST(BusRanges, AreProtectedForWildcards)
{
  EXPECT_EQ(ProtectBusRanges("D[0..7]"), "D[[]0..7[]]");
  EXPECT_EQ(ProtectBusRanges("A[1..2],B[3..4]"), "A[[]1..2[]],B[[]3..4[]]");
  EXPECT_EQ(ProtectBusRanges("D[5]"), "D[5]");
  EXPECT_EQ(ProtectBusRanges("D*"), "D*");
}
