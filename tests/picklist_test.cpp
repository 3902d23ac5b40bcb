// Picking: which candidates a pick list keeps and in which order, the
// one-per-parent rule, cycling, the filters, containers that skip their
// children, the distance softening and moving one object.
#include "drawingtext.h"
#include "standinobjects.h"
#include "testenv.h"

#include "o_board.h"
#include "o_element.h"
#include "o_group.h"
#include "o_package.h"
#include "o_signal.h"
#include "o_smd.h"
#include "o_multip.h"
#include "o_wire.h"
#include "picklist.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

extern "C" {
int talvo_test_app_kind = 1;
}

using namespace Standin;

namespace
{
QVector<int32_t> Distances(const cPickList& list)
{
  QVector<int32_t> result;
  for (int i = 0; i < list.Count(); ++i)
    result.append(list.Distance(i));
  return result;
}

// A pick list ready to take offers (as during a search).
cPickList SearchingList(int32_t tolerance, int32_t maximum)
{
  cPickList list;
  list.Find(0, 0, nullptr, nullptr, 0, PROP_SELF, tolerance, maximum);
  return list;
}
}  // namespace

TEST(PickList, KeepsEverythingWithinToleranceOrTheSingleNearest)
{
  struct tCase
  {
    const char* what;
    int32_t tolerance;
    int32_t maximum;
    std::vector<int32_t> offers;
    std::vector<int32_t> kept;  // distances, nearest first
    std::vector<int> keptOffers;  // indexes into offers, in list order
  };
  const tCase cases[] = {
      {"better candidates replace worse ones outside the tolerance", 10, 1000, {50, 30, 5, 8, 20}, {5, 8}, {2, 3}},
      {"equal distances beyond the tolerance keep the first", 0, 1000, {7, 7}, {7}, {0}},
      {"beyond the maximum even into an empty list", 10, 40, {50}, {}, {}},
      {"equal distances within the tolerance, the later first", 10, 1000, {4, 4}, {4, 4}, {1, 0}},
      {"the maximum itself is taken", 0, 40, {40}, {40}, {0}},
      {"a nearer one within the tolerance keeps the others within", 10, 1000, {9, 3, 10}, {3, 9, 10}, {1, 0, 2}},
  };
  for (const tCase& c : cases)
  {
    std::vector<tLeaf> objects(c.offers.size());
    cPickList list = SearchingList(c.tolerance, c.maximum);
    for (size_t i = 0; i < c.offers.size(); ++i)
      list.Add(&objects[i], c.offers[i]);
    EXPECT_EQ(Distances(list), QVector<int32_t>(c.kept.begin(), c.kept.end())) << c.what;
    ASSERT_EQ(list.Count(), int(c.keptOffers.size())) << c.what;
    for (int i = 0; i < list.Count(); ++i)
      EXPECT_EQ(list.Candidate(i), &objects[c.keptOffers[i]]) << c.what << " #" << i;
  }
}

TEST(PickList, OnePerParentKeepsTheNearestOfEachParent)
{
  tStructuredBox first;
  tStructuredBox second;
  tLeaf* a1 = first.Add(new tLeaf(tRect(0, 0, 2, 2)));    // distance 1
  tLeaf* a2 = first.Add(new tLeaf(tRect(2, 2, 4, 4)));    // 3
  tLeaf* a3 = first.Add(new tLeaf(tRect(4, 4, 6, 6)));    // 5
  tLeaf* b1 = second.Add(new tLeaf(tRect(1, 1, 3, 3)));   // 2
  tLeaf* b2 = second.Add(new tLeaf(tRect(3, 3, 5, 5)));   // 4
  tBox root;
  root.Add(new tLeaf);  // keeps the root a container
  struct tRoot : public tBox
  {
    QVector<oAny*> objects;
    void Pick(int32_t x, int32_t y, cPickList& list) override
    {
      for (oAny* object : objects)
        object->Pick(x, y, list);
    }
  } picker;
  picker.objects = {a1, a2, a3, b1, b2};

  cPickList all;
  ASSERT_TRUE(all.Find(0, 0, &picker, nullptr, 0, PROP_SELF, 100, 1000));
  EXPECT_EQ(all.Candidates(), QVector<oAny*>({a1, b1, a2, b2, a3}));

  cPickList perParent;
  ASSERT_TRUE(perParent.Find(0, 0, &picker, nullptr, cPickList::kOnePerParent, PROP_SELF, 100, 1000));
  EXPECT_EQ(perParent.Candidates(), QVector<oAny*>({a1, b1}));

  // With 0x800 only the candidates that a nearer one of the same parent
  // supersedes go.
  a1->supersedes = {a3};
  b1->supersedes = {b2};
  cPickList superseded;
  ASSERT_TRUE(superseded.Find(0, 0, &picker, nullptr, cPickList::kOnePerParent | cPickList::kSupersededOnly,
                              PROP_SELF, 100, 1000));
  EXPECT_EQ(superseded.Candidates(), QVector<oAny*>({a1, b1, a2}));
}

TEST(PickList, NextCandidateCyclesAndWraps)
{
  tLeaf a;
  tLeaf b;
  tLeaf c;
  cPickList one = SearchingList(100, 1000);
  one.Add(&a, 1);
  one.NextCandidate();
  EXPECT_EQ(one.Current(), &a);

  cPickList three = SearchingList(100, 1000);
  three.Add(&a, 1);
  three.Add(&b, 2);
  three.Add(&c, 3);
  EXPECT_EQ(three.Current(), &a);
  three.NextCandidate();
  EXPECT_EQ(three.Current(), &b);
  three.NextCandidate();
  EXPECT_EQ(three.Current(), &c);
  three.NextCandidate();
  EXPECT_EQ(three.Current(), &a);

  three.Clear();
  EXPECT_EQ(three.Current(), nullptr);
  cPickList empty;
  EXPECT_EQ(empty.Current(), nullptr);
  EXPECT_EQ(empty.BestDistance(), 1280000000);
  EXPECT_EQ(empty.PropertyFilter(), PROP_SELF);
}

TEST(PickList, AcceptsByCategoryPropertyAndLayerTable)
{
  tLeaf leaf(tRect(0, 0, 1, 1), 5);
  leaf.category = 0x02;
  unsigned char table[256] = {};
  table[5] = 0x0F;
  struct tCase
  {
    uint32_t kindFilter;
    int property;
    bool useTable;
    bool layerShown;
    bool accepted;
  };
  const tCase cases[] = {
      {0, PROP_SELF, false, true, true},          // no category wanted
      {0x400 | 0x800, PROP_SELF, false, true, true},  // the per-parent bits are no category
      {0x02, PROP_SELF, false, true, true},
      {0x04, PROP_SELF, false, true, false},
      {0x06, PROP_SELF, false, true, true},
      {0, PROP_WIDTH, false, true, false},        // no owner with the property
      {0, PROP_SELF, true, true, true},
  };
  for (const tCase& c : cases)
  {
    table[5] = c.layerShown ? 0x0F : 0x03;
    cPickList list;
    list.Find(0, 0, nullptr, c.useTable ? table : nullptr, c.kindFilter, c.property, 0, 0);
    EXPECT_EQ(list.Accepts(&leaf), c.accepted) << std::hex << c.kindFilter << " " << c.property;
    EXPECT_EQ(MatchesPickCategory(&leaf, c.kindFilter), c.kindFilter == 0x04 ? false : true);
  }
}

TEST(PickList, ContainersSkipChildrenThatCannotHoldABetterCandidate)
{
  tBox root;
  auto* near = root.Add(new tBox);
  tLeaf* hit = near->Add(new tLeaf(tRect(-2, -2, 2, 2)));  // distance 0
  auto* far = root.Add(new tBox);
  tLeaf* distant = far->Add(new tLeaf(tRect(1000, 1000, 1010, 1010)));

  cPickList list;
  ASSERT_TRUE(list.Find(0, 0, &root, nullptr, 0, PROP_SELF, 5, 100000));
  EXPECT_EQ(list.Candidates(), QVector<oAny*>({hit}));
  EXPECT_EQ(hit->picks, 1);
  EXPECT_EQ(distant->picks, 0);  // its box lies outside the square of the best distance

  // Far from everything, the first search reaches every container.
  cPickList wide;
  ASSERT_TRUE(wide.Find(900, 900, &root, nullptr, 0, PROP_SELF, 0, 100000));
  EXPECT_EQ(distant->picks, 1);
  EXPECT_EQ(wide.Count(), 1);
  EXPECT_EQ(wide.Current(), distant);
  EXPECT_FALSE(wide.Find(900, 900, &root, nullptr, 0, PROP_SELF, 0, 100));
  EXPECT_EQ(wide.Current(), nullptr);
}

TEST(PickList, ReachesMeetsTheSquareWithEdgesIncluded)
{
  struct tCase
  {
    tRect rect;
    bool reached;
  };
  const tCase cases[] = {
      {{10, -5, 20, 5}, true},   // left edge on the square's right edge
      {{11, -5, 20, 5}, false},
      {{-20, -20, -10, -10}, true},
      {{-20, -20, -11, -10}, false},
      {{-100, 10, 100, 12}, true},
  };
  for (const tCase& c : cases)
  {
    cPickList list;
    list.Find(0, 0, nullptr, nullptr, 0, PROP_SELF, 10, 1000);
    tLeaf far;
    list.Add(&far, 3);  // the best distance (3) lies within the tolerance (10)
    tLeaf object(c.rect);
    EXPECT_EQ(list.Reaches(&object), c.reached) << c.rect.x1 << "," << c.rect.y1;
  }
}

TEST(PickList, SoftLimitSize)
{
  struct tCase
  {
    int32_t d;
    int32_t limit;
    int32_t expected;
  };
  const tCase cases[] = {
      {0, 812800, 0},          {100000, 812800, 50000},     {406400, 812800, 203200},
      {812800, 812800, 812800}, {1000000, 812800, 1000000}, {100000, 0, 50000},
      {406400, 0, 203200},     {500000, 0, 307578},         {1, 10, 1},
      {4, 10, 2},              {5, 10, 2},                  {9, 10, 8},
  };
  for (const tCase& c : cases)
    EXPECT_EQ(SoftLimitSize(c.d, c.limit), c.expected) << c.d << " " << c.limit;
}

// ---- Moving one object ----

namespace
{
// A plain container of real wires.
class tWireBox : public oBounded
{
public:
  oAny* Duplicate() const override { return new tWireBox(*this); }
  void WriteXml(cXmlWriter&) const override {}

  oWire* Add(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int layer = 1)
  {
    auto* wire = new oWire(nullptr);
    wire->Set(x1, y1, x2, y2, 10, layer, WIRE_STYLE_CONTINUOUS);
    InsertObject(wire, nullptr);
    return wire;
  }
  QStringList Wires() const
  {
    QStringList result;
    for (oAny* child : Children().ToVector())
      if (const oWire* wire = child->AsWire())
        result << QStringLiteral("%1,%2>%3,%4 L%5")
                      .arg(wire->X1())
                      .arg(wire->Y1())
                      .arg(wire->X2())
                      .arg(wire->Y2())
                      .arg(wire->GetLayer());
    return result;
  }
};

bool AnyMarked(const tWireBox& box, uint32_t marks)
{
  if (box.HasFlags(marks))
    return true;
  for (oAny* child : box.Children().ToVector())
    if (child->HasFlags(marks))
      return true;
  return false;
}
}  // namespace

// A move by nothing changes no geometry, but with reconnect the moved wire's
// ends still split the wires of its layer they land on.
TEST(MoveAnyObject, ZeroMoveStillSplitsWhereTheEndsLand)
{
  for (bool reconnect : {false, true})
  {
    SCOPED_TRACE(reconnect);
    tWireBox box;
    oWire* wire = box.Add(0, 0, 1000, 0);
    box.Add(0, -500, 0, 500);
    box.Add(1000, -500, 1000, 500, 16);  // another layer: never split
    tRotation rotation;
    EXPECT_TRUE(MoveAnyObject(wire, rotation, 500, 0, 0, 0, reconnect));
    EXPECT_EQ(wire->GetParent(), &box);
    const QStringList unsplit{"0,0>1000,0 L1", "0,-500>0,500 L1", "1000,-500>1000,500 L16"};
    const QStringList split{"0,0>1000,0 L1", "0,-500>0,0 L1", "0,0>0,500 L1", "1000,-500>1000,500 L16"};
    EXPECT_EQ(box.Wires(), reconnect ? split : unsplit);
    EXPECT_FALSE(AnyMarked(box, 0x3FF)) << "the temporary group takes its marks along";
  }
}

// A click on the middle of a wire moves all of it: turned about the pick
// point, then carried by the offset; the rotation receives the wire's own
// orientation applied to it.
TEST(MoveAnyObject, OffsetAndRotationTransformAboutThePickPoint)
{
  tWireBox box;
  oWire* wire = box.Add(0, 0, 30, 0);
  oWire* other = box.Add(100, 100, 200, 100);
  tRotation rotation(tRotation::QUARTER_TURN);
  EXPECT_TRUE(MoveAnyObject(wire, rotation, 15, 0, 5, 5, false));
  EXPECT_EQ(box.Wires(), (QStringList{"20,-10>20,20 L1", "100,100>200,100 L1"}));
  EXPECT_EQ(rotation.Word(), tRotation::QUARTER_TURN);
  EXPECT_EQ(other->GetParent(), &box);
  EXPECT_FALSE(AnyMarked(box, 0x3FF));
}

// A given group is used without marking: its marked members move, and the
// caller's rotation is used unchanged.
TEST(MoveAnyObject, GivenGroupIsUsedWithoutMarking)
{
  tWireBox box;
  oWire* wire = box.Add(0, 0, 10, 0);
  oWire* still = box.Add(0, 50, 10, 50);
  {
    oGroup group(wire, false);
    wire->SetFlags(0x230);  // both ends move
    tRotation rotation;
    EXPECT_TRUE(MoveAnyObject(wire, rotation, 0, 0, 10, 0, false, &group));
    EXPECT_EQ(rotation.Word(), 0);
    EXPECT_TRUE(wire->HasFlags(0x100)) << "the caller's group still holds its object";
  }
  EXPECT_EQ(box.Wires(), (QStringList{"10,0>20,0 L1", "0,50>10,50 L1"}));
  EXPECT_EQ(still->GetParent(), &box);
}

// An element moved alone, here turned by 45 degrees about its origin, takes
// the end of the signal wire at its contact along.
TEST(MoveAnyObject, AnElementMovedAloneTakesTheWiresAtItsContactsAlong)
{
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(
      QString::fromUtf8(TalvoTest::ReadFile(QStringLiteral(TALVO_TEST_DATA_DIR "/groupchecks/pair.brd"))),
      QStringLiteral("pair.brd"));
  ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
  oBoard* board = loaded.drawing->GetContent()->AsBoard();
  ASSERT_TRUE(board);
  oElement* element = board->FindElement(QStringLiteral("IC1"));
  oSignal* signal = board->FindSignal(QStringLiteral("N1"));
  ASSERT_TRUE(element && signal);
  oWire* wire = nullptr;
  for (oAny* child : signal->Children().ToVector())
    if (child->AsWire())
      wire = child->AsWire();
  ASSERT_TRUE(wire);
  auto contactAt = [element] {
    const oContact* contact =
        element->GetPlacedPackage() ? element->GetPlacedPackage()->FindContact(QStringLiteral("1")) : nullptr;
    return contact ? tPoint{contact->X(), contact->Y()} : tPoint{};
  };
  ASSERT_EQ(wire->GetEndPoint(0), contactAt());

  tRotation rotation(512);  // 45 degrees
  EXPECT_TRUE(MoveAnyObject(element, rotation, element->X(), element->Y(), 0, 0, false));
  EXPECT_EQ(element->GetRotation().Word(), 512);
  const tPoint turned = contactAt();
  EXPECT_NE(turned, wire->GetEndPoint(1));
  EXPECT_EQ(wire->GetEndPoint(0), turned);
}
