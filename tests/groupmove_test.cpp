// Moving the group of a schematic sheet to another sheet, over real
// schematics read from design files: completing the selection into whole
// objects, reusing or making nets and busses on the target, copying parts
// into another schematic once, and the pairing of the annotation
// notifications.
#include "drawingtext.h"
#include "groupmove.h"
#include "o_bus.h"
#include "o_drawin.h"
#include "o_gate.h"
#include "o_group.h"
#include "o_instance.h"
#include "o_net.h"
#include "o_part.h"
#include "o_pinref.h"
#include "o_schematic.h"
#include "o_sheet.h"
#include "o_wire.h"
#include "nametable.h"
#include "standinobjects.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <memory>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
std::unique_ptr<oDrawing> LoadFixture(const char* fileName)
{
  return TalvoTest::LoadDataDrawing(QStringLiteral("groupmove/") + QString::fromUtf8(fileName));
}

template <class Kind>
QVector<oAny*> ChildrenOf(oAny* object, Kind kind)
{
  QVector<oAny*> result;
  for (cObjListBase* list : object->GetChildLists())
    if (list)
      for (oAny* child : list->ToVector())
        if (kind(child))
          result.append(child);
  return result;
}

const auto IsSegment = [](const oAny* object) { return object->AsSegment() != nullptr; };
const auto IsWire = [](const oAny* object) { return object->AsWire() != nullptr; };
const auto IsPinRef = [](const oAny* object) { return object->AsPinRef() != nullptr; };
const auto IsLabel = [](const oAny* object) { return object->AsLabel() != nullptr; };
const auto IsNet = [](const oAny* object) { return object->AsNet() != nullptr; };
const auto IsPart = [](const oAny* object) { return object->AsPart() != nullptr; };
const auto IsInstance = [](const oAny* object) { return object->AsInstance() != nullptr; };
const auto IsPolygon = [](const oAny* object) { return object->AsPolygon() != nullptr; };
const auto IsText = [](const oAny* object) { return object->AsText() != nullptr; };

// What stands above the drawings: counts the annotation notifications that
// reach it.
class tAnnotationCounter : public Standin::tBox
{
public:
  bool Notify(tNotification& notification) override
  {
    if (notification.kind == tNotification::SUSPEND_ANNOTATION)
      ++suspended;
    if (notification.kind == tNotification::RESUME_ANNOTATION)
      --suspended;
    maxSuspended = std::max(maxSuspended, suspended);
    return true;
  }
  int suspended = 0;
  int maxSuspended = 0;
};

class GroupMoveTest : public ::testing::Test
{
public:
  void SetUp() override
  {
    // The name tables are shared by all schematics: each load starts them
    // afresh.
    ResetNameGenerators();
    drawing = LoadFixture("move.sch");
    ResetNameGenerators();
    otherDrawing = LoadFixture("other.sch");
    ASSERT_TRUE(drawing && otherDrawing);
    drawing->SetParent(&counter);
    otherDrawing->SetParent(&counter);
    schematic = drawing->GetContent()->AsSchematic();
    other = otherDrawing->GetContent()->AsSchematic();
    ASSERT_TRUE(schematic && other);
    source = schematic->GetSheet(1);
    sameOwner = schematic->GetSheet(2);
    otherOwner = other->GetSheet(1);
    ASSERT_TRUE(source && sameOwner && otherOwner);
    drawing->SetEditedObject(source);
    netA = source->FindNet(QStringLiteral("A"));
    netL = source->FindNet(QStringLiteral("L"));
    ASSERT_TRUE(netA && netL);
    segmentA = ChildrenOf(netA, IsSegment).value(0);
    segmentL = ChildrenOf(netL, IsSegment).value(0);
    ASSERT_TRUE(segmentA && segmentL);
  }
  void TearDown() override
  {
    // The copied parts of the other schematic refer to this one's library.
    otherDrawing.reset();
    drawing.reset();
  }

  // Marks the whole net segment's wires and labels as selected.
  void SelectPieces(oAny* net, oAny* segment)
  {
    net->SetFlags(0x400);
    segment->SetFlags(0x400);
    for (oAny* wire : ChildrenOf(segment, IsWire))
      wire->SetFlags(0x3);
    for (oAny* label : ChildrenOf(segment, IsLabel))
      label->SetFlags(0xF);
  }

  tAnnotationCounter counter;
  std::unique_ptr<oDrawing> drawing;
  std::unique_ptr<oDrawing> otherDrawing;
  oSchematic* schematic = nullptr;
  oSchematic* other = nullptr;
  oSheet* source = nullptr;
  oSheet* sameOwner = nullptr;
  oSheet* otherOwner = nullptr;
  oNet* netA = nullptr;
  oNet* netL = nullptr;
  oAny* segmentA = nullptr;
  oAny* segmentL = nullptr;
};
}  // namespace

TEST_F(GroupMoveTest, CompletionSelectsPinReferencesAndDropsPartialPieces)
{
  oInstance* instance = source->FindInstanceByNames(QStringLiteral("U1"), QStringLiteral("G1"));
  ASSERT_TRUE(instance);
  oAny* pinRef = nullptr;
  oAny* otherRef = nullptr;
  for (oAny* ref : ChildrenOf(segmentA, IsPinRef))
    (ref->AsPinRef()->GetInstanceObject() == instance ? pinRef : otherRef) = ref;
  ASSERT_TRUE(pinRef && otherRef);
  oAny* halfWire = ChildrenOf(segmentA, IsWire).value(0);
  const QVector<oAny*> polygons = ChildrenOf(source, IsPolygon);
  ASSERT_EQ(polygons.size(), 2);
  const QVector<oAny*> partEdges = ChildrenOf(polygons[0], IsWire);
  const QVector<oAny*> wholeEdges = ChildrenOf(polygons[1], IsWire);
  ASSERT_EQ(partEdges.size(), 3);
  ASSERT_EQ(wholeEdges.size(), 3);

  oGroup group(source, true);
  instance->SetFlags(0x31);
  netA->SetFlags(0x400);
  segmentA->SetFlags(0x400);
  halfWire->SetFlags(0x11);  // one end
  polygons[0]->SetFlags(0x400);
  partEdges[0]->SetFlags(0xF);
  partEdges[1]->SetFlags(0x1);
  polygons[1]->SetFlags(0x400);
  for (oAny* edge : wholeEdges)
    edge->SetFlags(0xF);

  group.CompleteSheetSelection();

  EXPECT_EQ(instance->GetFlags() & 0xFFF, 0xFu);
  EXPECT_EQ(pinRef->GetFlags() & 0xF, 0xFu);
  EXPECT_EQ(otherRef->GetFlags() & 0xFFF, 0u);
  EXPECT_TRUE(netA->HasFlags(0x400));
  EXPECT_TRUE(segmentA->HasFlags(0x400));
  EXPECT_EQ(halfWire->GetFlags() & 0xFF, 0u);
  EXPECT_EQ(polygons[0]->GetFlags() & 0xC0F, 0u);
  for (oAny* edge : partEdges)
    EXPECT_EQ(edge->GetFlags() & 0xC0F, 0u);
  EXPECT_EQ(polygons[1]->GetFlags() & 0xF, 0xFu);
}

// Within one schematic: a net piece goes into the target's net of the same
// name, a piece of a net the target lacks into a new net of that name and
// class, a bus piece into a new bus of that name; emptied source segments go.
TEST_F(GroupMoveTest, NetAndBusPiecesWithinOneSchematic)
{
  oNet* targetA = sameOwner->FindNet(QStringLiteral("A"));
  ASSERT_TRUE(targetA);
  const QVector<oAny*> wiresA = ChildrenOf(segmentA, IsWire);
  const QVector<oAny*> piecesL = ChildrenOf(segmentL, [](const oAny*) { return true; });
  oBus* bus = source->FindBusByName(QStringLiteral("B[0..1]"));
  ASSERT_TRUE(bus);
  oAny* busSegment = ChildrenOf(bus, IsSegment).value(0);
  oAny* busWire = ChildrenOf(busSegment, IsWire).value(0);
  ASSERT_TRUE(busWire);

  oGroup group(source, true);
  SelectPieces(netA, segmentA);
  SelectPieces(netL, segmentL);
  bus->SetFlags(0x400);
  busSegment->SetFlags(0x400);
  busWire->SetFlags(0x3);

  group.MoveToSheet(sameOwner, tTransform::Identity());

  // Net A: reused; the source segment keeps its pin references.
  const QVector<oAny*> targetSegments = ChildrenOf(targetA, IsSegment);
  ASSERT_EQ(targetSegments.size(), 2);
  EXPECT_EQ(ChildrenOf(targetSegments[1], IsWire), wiresA);
  EXPECT_EQ(ChildrenOf(segmentA, IsPinRef).size(), 2);
  EXPECT_TRUE(ChildrenOf(segmentA, IsWire).isEmpty());
  // Net L: new on the target with its name and class; the emptied source
  // segment went.
  oNet* targetL = sameOwner->FindNet(QStringLiteral("L"));
  ASSERT_TRUE(targetL);
  EXPECT_EQ(targetL->GetNetClass(), 2);
  const QVector<oAny*> segmentsL = ChildrenOf(targetL, IsSegment);
  ASSERT_EQ(segmentsL.size(), 1);
  EXPECT_EQ(ChildrenOf(segmentsL[0], [](const oAny*) { return true; }), piecesL);
  EXPECT_TRUE(ChildrenOf(netL, IsSegment).isEmpty());
  // The bus: new on the target.
  oBus* targetBus = sameOwner->FindBusByName(QStringLiteral("B[0..1]"));
  ASSERT_TRUE(targetBus);
  EXPECT_EQ(busWire->GetParent()->GetParent(), targetBus);

  EXPECT_EQ(counter.suspended, 0);
  EXPECT_GE(counter.maxSuspended, 1);
}

// Into another schematic a net keeps its name only with a label or a supply
// pin; otherwise it gets a fresh name (and keeps its class).
TEST_F(GroupMoveTest, IntoAnotherSchematicANetKeepsItsNameOnlyWithALabel)
{
  oAny* wireA = ChildrenOf(segmentA, IsWire).value(0);
  oAny* wireL = ChildrenOf(segmentL, IsWire).value(0);
  oGroup group(source, true);
  SelectPieces(netA, segmentA);
  SelectPieces(netL, segmentL);

  group.MoveToSheet(otherOwner, tTransform::Identity());

  oAny* newA = wireA->GetParent() ? wireA->GetParent()->GetParent() : nullptr;
  ASSERT_TRUE(newA && newA->AsNet());
  EXPECT_NE(newA, otherOwner->FindNet(QStringLiteral("A")));
  EXPECT_NE(newA->GetName(), QStringLiteral("A"));
  EXPECT_FALSE(newA->GetName().isEmpty());
  EXPECT_EQ(newA->AsNet()->GetNetClass(), 3);
  EXPECT_EQ(wireL->GetParent()->GetParent(), otherOwner->FindNet(QStringLiteral("L")));
  EXPECT_EQ(ChildrenOf(otherOwner, IsNet).size(), 3);
  EXPECT_EQ(counter.suspended, 0);
}

TEST_F(GroupMoveTest, TwoInstancesOfOnePartCopyThePartOnceIntoAnotherSchematic)
{
  oPart* part = schematic->FindPart(QStringLiteral("U1"));
  oAny* gateA = source->FindInstanceByNames(QStringLiteral("U1"), QStringLiteral("G1"));
  oAny* gateB = source->FindInstanceByNames(QStringLiteral("U1"), QStringLiteral("G2"));
  ASSERT_TRUE(part && gateA && gateB);
  oGroup group(source, true);
  gateA->SetFlags(0xF);
  gateB->SetFlags(0xF);
  ResetNameGenerators();

  group.MoveToSheet(otherOwner, tTransform::Identity());

  const QVector<oAny*> parts = ChildrenOf(other, IsPart);
  ASSERT_EQ(parts.size(), 2);
  oPart* copy = parts[1]->AsPart();
  EXPECT_NE(copy->GetName(), QStringLiteral("U1")) << "the name is taken there";
  EXPECT_FALSE(copy->GetName().isEmpty());
  EXPECT_EQ(copy->GetDevice(), part->GetDevice());
  QVector<oAny*> moved = ChildrenOf(otherOwner, IsInstance);
  ASSERT_EQ(moved.size(), 3);
  moved.removeFirst();  // the instance of the other schematic's own U1
  EXPECT_EQ(moved[0]->AsInstance()->GetPart(), copy);
  EXPECT_EQ(moved[1]->AsInstance()->GetPart(), copy);
  EXPECT_EQ(moved[0]->AsInstance()->GetGate()->GetName(), QStringLiteral("G1"));
  EXPECT_EQ(moved[1]->AsInstance()->GetGate()->GetName(), QStringLiteral("G2"));
  // Only the other part's instance stays behind.
  const QVector<oAny*> left = ChildrenOf(source, IsInstance);
  ASSERT_EQ(left.size(), 1);
  EXPECT_EQ(left[0]->AsInstance()->GetPart()->GetName(), QStringLiteral("R1"));
  EXPECT_EQ(counter.suspended, 0);  // every suspension was resumed
}

TEST_F(GroupMoveTest, ATargetThatIsTheSourceOnlyPairsTheNotifications)
{
  oAny* text = ChildrenOf(source, IsText).value(0);
  ASSERT_TRUE(text);
  oGroup group(source, true);
  text->SetFlags(0x3);
  group.MoveToSheet(source, tTransform::Identity());
  EXPECT_EQ(text->GetParent(), source);
  EXPECT_EQ(counter.suspended, 0);
  EXPECT_EQ(counter.maxSuspended, 1);
}
