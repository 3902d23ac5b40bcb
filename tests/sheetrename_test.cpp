// Net and bus renaming on a sheet: renaming and joining nets, moving and
// merging segments, renaming and joining buses, the clean-up of duplicate
// buses, the fixed net name of a segment, and the notifications that tell
// the schematic/board pairing what changed.

#include "sheetrename.h"

#include "o_net.h"
#include "o_pin.h"
#include "o_pinref.h"
#include "o_symbol.h"
#include "schematic_testobjects.h"

#include <gtest/gtest.h>

extern "C" {
int talvo_test_app_kind = 1;
}

using namespace SchematicTest;

namespace
{
// A schematic base that records the notifications passing through it.
class tRecordingOwner : public tModule
{
public:
  using tModule::tModule;
  bool Notify(tNotification& notification) override
  {
    kinds.append(notification.kind);
    objects.append(notification.objects[0]);
    texts.append(notification.texts[0]);
    return tModule::Notify(notification);
  }
  QVector<int> kinds;
  QVector<oAny*> objects;
  QStringList texts;
};

class tPortLeaf : public Standin::tLeaf
{
public:
  using Standin::tLeaf::tLeaf;
  STANDIN_KIND(Port)
};

struct SheetRenameTest : ::testing::Test
{
  tSchematicFixture f;
  tRecordingOwner* owner = nullptr;
  oSheet* sheet = nullptr;
  oSymbol symbol;
  tDeviceSetFixture one{{0}};
  oInstance* instance = nullptr;
  tModInst* moduleInstance = nullptr;
  tPortLeaf port{tRect(), 0, "P"};

  SheetRenameTest()
  {
    owner = new tRecordingOwner(f.schematic, "OWNER");
    sheet = f.AddSheet(owner);
    for (const char* name : {"A", "B", "VCC", "GND"})
    {
      oPin* pin = new oPin(&symbol);
      pin->Set(0, 0, QString(name).size() > 1 ? PIN_DIRECTION_SUP : PIN_DIRECTION_IO, 0, tRotation(), 0, 0, 0,
               name);
      symbol.AddChild(pin);
    }
    one.gates[0]->SetSymbol(&symbol);
    instance = f.AddInstance(sheet, f.AddPart(owner, "U1", one.device), one.gates[0]);
    moduleInstance = f.Place(sheet, "M1", nullptr);
  }
  ~SheetRenameTest() override
  {
    // The owner is no module of the schematic: delete it here.
    delete owner;
  }

  // Makes the schematic count modules (the owner is one of them).
  void WithModules() { f.schematic->Modules().InsertAny(new tModule(f.schematic, "X")); }

  oSegment* Segment(tNet* net, bool pins = false)
  {
    oSegment* segment = f.AddSegment(net);
    f.AddWire(segment, 0, 0, MM, 0);
    if (pins)
    {
      oPinRef* pin = new oPinRef(segment);
      pin->Set(instance, symbol.FindPin("A"));
      segment->Children().Insert(pin);
      oPortRef* portRef = new oPortRef(segment);
      portRef->Set(moduleInstance, &port);
      segment->Children().Insert(portRef);
    }
    return segment;
  }
  QStringList NetNames() const
  {
    QStringList names;
    for (oAny* net : sheet->Nets().ToVector())
      names << net->GetName();
    return names;
  }
};
}  // namespace

// ---- nets ----

TEST_F(SheetRenameTest, RenameNetJoinsAnExistingNet)
{
  tNet* a = f.AddNet(sheet, "A");
  tNet* b = f.AddNet(sheet, "B");
  Segment(a);
  Segment(b);
  EXPECT_TRUE(SheetRename::RenameNet(sheet, "A", "B"));
  EXPECT_EQ(NetNames(), QStringList({"B"}));
  EXPECT_EQ(b->Children().Count(), 2);
  // The emptied net A announces its removal (16) inside the bracket.
  EXPECT_EQ(owner->kinds, QVector<int>({17, 38, 16, 35}));
  EXPECT_EQ(owner->texts.first(), "B");
}

TEST_F(SheetRenameTest, RenameNetToANewName)
{
  tNet* a = f.AddNet(sheet, "A");
  Segment(a);
  EXPECT_FALSE(SheetRename::RenameNet(sheet, "A", "A"));
  EXPECT_FALSE(SheetRename::RenameNet(sheet, "Z", "C"));
  EXPECT_TRUE(owner->kinds.isEmpty());
  EXPECT_TRUE(SheetRename::RenameNet(sheet, "A", "C"));
  EXPECT_EQ(NetNames(), QStringList({"C"}));
  EXPECT_EQ(a->renames, 1);
  EXPECT_EQ(owner->kinds, QVector<int>({17, 38, 35}));
  EXPECT_EQ(owner->objects.first(), a);
}

TEST_F(SheetRenameTest, WithModulesEveryReferenceIsAnnounced)
{
  WithModules();
  tNet* a = f.AddNet(sheet, "A");
  Segment(a, true);
  EXPECT_TRUE(SheetRename::RenameNet(sheet, "A", "C"));
  EXPECT_EQ(owner->kinds, QVector<int>({31, 34, 38, 35, 30, 33}));
}

TEST_F(SheetRenameTest, MoveSegmentToNetWithoutModules)
{
  tNet* a = f.AddNet(sheet, "A");
  tNet* b = f.AddNet(sheet, "B");
  oSegment* segment = Segment(a, true);
  Segment(b);
  EXPECT_FALSE(SheetRename::MoveSegmentToNet(sheet, segment, "A"));
  EXPECT_TRUE(owner->kinds.isEmpty());
  EXPECT_TRUE(SheetRename::MoveSegmentToNet(sheet, segment, "B"));
  EXPECT_EQ(segment->GetParent(), b);
  EXPECT_EQ(NetNames(), QStringList({"B"}));  // A became empty and went
  EXPECT_EQ(owner->kinds, QVector<int>({18, 38, 16, 35}));
  EXPECT_EQ(owner->objects.first(), segment);
  EXPECT_EQ(owner->texts.first(), "B");
}

TEST_F(SheetRenameTest, MoveSegmentToNetWithModulesCreatesTheNet)
{
  WithModules();
  tNet* a = f.AddNet(sheet, "A");
  oSegment* segment = Segment(a, true);
  Segment(a);
  EXPECT_TRUE(SheetRename::MoveSegmentToNet(sheet, segment, "NEW"));
  EXPECT_EQ(NetNames(), QStringList({"A", "NEW"}));
  EXPECT_EQ(segment->GetName(), "NEW");
  EXPECT_EQ(owner->kinds, QVector<int>({31, 34, 38, 35, 30, 33}));
}

TEST_F(SheetRenameTest, NetClassesFollowTheNetsOfTheNewName)
{
  auto addNet = [&](oSheet* on, const QString& name, int netClass) {
    oNet* net = new oNet(on);
    net->SetNameAndClass(name, netClass);
    on->Nets().Insert(net);
    oSegment* segment = f.AddSegment(net);
    f.AddWire(segment, 0, 0, MM, 0);
    return net;
  };
  oSheet* other = f.AddSheet(owner);
  addNet(other, "C", 3);
  oNet* a = addNet(sheet, "A", 1);
  // A new name that a net on another sheet carries: its class is taken.
  EXPECT_TRUE(SheetRename::RenameNet(sheet, "A", "C"));
  EXPECT_EQ(a->GetName(), "C");
  EXPECT_EQ(a->GetNetClass(), 3);

  // Joining into an existing net of the sheet: that net keeps its class.
  oNet* b = addNet(sheet, "B", 2);
  addNet(sheet, "E", 5);
  EXPECT_TRUE(SheetRename::RenameNet(sheet, "E", "B"));
  EXPECT_EQ(b->GetNetClass(), 2);
  EXPECT_EQ(b->Children().Count(), 2);

  // A segment moved to a net that does not exist yet on the sheet.
  oSegment* segment = b->Children().Items().first()->AsSegment();
  ASSERT_TRUE(segment);
  EXPECT_TRUE(SheetRename::MoveSegmentToNet(sheet, segment, "NEW"));
  const oNet* created = segment->GetNet();
  ASSERT_TRUE(created);
  EXPECT_EQ(created->GetName(), "NEW");
  EXPECT_EQ(created->GetNetClass(), 2);  // the segment's former net's class
}

TEST_F(SheetRenameTest, MergeSegmentsOfOneNetOnlyBrackets)
{
  tNet* a = f.AddNet(sheet, "A");
  oSegment* one = Segment(a, true);
  oSegment* two = Segment(a);
  EXPECT_EQ(SheetRename::MergeSegments(sheet, one, two, false), one);
  EXPECT_EQ(a->Children().Count(), 1);
  EXPECT_EQ(owner->kinds, QVector<int>({38, 35}));

  owner->kinds.clear();
  EXPECT_EQ(SheetRename::MergeSegments(sheet, one, one, false), nullptr);
  EXPECT_EQ(owner->kinds, QVector<int>({38, 35}));
}

TEST_F(SheetRenameTest, MergeSegmentsOfTwoNetsAnnouncesTheSource)
{
  tNet* a = f.AddNet(sheet, "A");
  tNet* b = f.AddNet(sheet, "B");
  oSegment* one = Segment(a);
  oSegment* two = Segment(b, true);
  // Swapped: the second segment survives.
  EXPECT_EQ(SheetRename::MergeSegments(sheet, one, two, true), two);
  // The emptied net A announces its removal (16).
  EXPECT_EQ(owner->kinds, QVector<int>({18, 38, 16, 35}));
  EXPECT_EQ(owner->objects.first(), one);
  EXPECT_EQ(owner->texts.first(), "B");
  EXPECT_EQ(two->Children().Count(), 4);
}

// ---- buses ----

TEST_F(SheetRenameTest, RenameBusJoinsABusThatDiffersOnlyInOrder)
{
  oBus* first = f.AddBus(sheet, "A,B");
  oBus* second = f.AddBus(sheet, "C,D");
  f.AddSegment(first);
  f.AddSegment(second);
  EXPECT_FALSE(SheetRename::RenameBus(sheet, "C,D", "C,D"));
  EXPECT_FALSE(SheetRename::RenameBus(sheet, "X", "Y"));
  EXPECT_TRUE(SheetRename::RenameBus(sheet, "D,C", "B,A"));
  ASSERT_EQ(sheet->Buses().Count(), 1);
  EXPECT_EQ(sheet->Buses().First(), first);
  EXPECT_EQ(first->Children().Count(), 2);

  EXPECT_TRUE(SheetRename::RenameBus(sheet, "A,B", "X,Y"));
  EXPECT_EQ(first->GetName(), "X,Y");
}

TEST_F(SheetRenameTest, MoveSegmentToBusFindsByAliasOrCreates)
{
  oBus* data = f.AddBus(sheet, "DATA:D[0..7]");
  oBus* other = f.AddBus(sheet, "X,Y");
  oSegment* segment = f.AddSegment(other);
  f.AddSegment(other);
  EXPECT_FALSE(SheetRename::MoveSegmentToBus(sheet, segment, "X,Y", nullptr));
  EXPECT_TRUE(SheetRename::MoveSegmentToBus(sheet, segment, "data:Q", nullptr));
  EXPECT_EQ(segment->GetParent(), data);
  EXPECT_TRUE(SheetRename::MoveSegmentToBus(sheet, segment, "Z", nullptr));
  oAny* created = segment->GetParent();
  ASSERT_TRUE(created && created->AsBus());
  EXPECT_EQ(created->GetName(), "Z");
  // The alias bus lost its only segment and went.
  EXPECT_EQ(sheet->Buses().Count(), 2);
  EXPECT_FALSE(sheet->Buses().Contains(data));
}

TEST_F(SheetRenameTest, DuplicateBusesAreMergedAfterLoading)
{
  oBus* first = f.AddBus(sheet, "A,B");
  oBus* second = f.AddBus(sheet, "B,A,A");
  oBus* third = f.AddBus(sheet, "C");
  for (oBus* bus : {first, first, second, second, second, third})
    f.AddSegment(bus);
  SheetRename::MergeDuplicateBuses(sheet);
  ASSERT_EQ(sheet->Buses().Count(), 2);
  EXPECT_EQ(sheet->Buses().Items().at(0), second);
  EXPECT_EQ(second->Children().Count(), 5);
  EXPECT_EQ(third->Children().Count(), 1);
}

// ---- fixed net names ----

TEST_F(SheetRenameTest, FixedNetNameComesFromSupplyPinsOrBuses)
{
  auto connect = [&](oSegment* segment, const char* pin) {
    oPinRef* reference = new oPinRef(segment);
    reference->Set(instance, symbol.FindPin(pin));
    segment->Children().Insert(reference);
  };
  tNet* net = f.AddNet(sheet, "VCC");
  oSegment* segment = Segment(net);
  QString out = "old";
  EXPECT_TRUE(SheetRename::GetFixedNetName(out, sheet, segment).isEmpty());

  connect(segment, "GND");
  EXPECT_EQ(SheetRename::GetFixedNetName(out, sheet, segment), "GND");
  connect(segment, "VCC");
  connect(segment, "A");
  EXPECT_EQ(SheetRename::GetFixedNetName(out, sheet, segment), "VCC");
  EXPECT_EQ(out, "VCC");

  tNet* d3 = f.AddNet(sheet, "D3");
  oSegment* member = Segment(d3);
  EXPECT_TRUE(SheetRename::GetFixedNetName(out, sheet, member).isEmpty());
  f.AddBus(sheet, "D[0..7]");
  EXPECT_EQ(SheetRename::GetFixedNetName(out, sheet, member), "D3");
}
