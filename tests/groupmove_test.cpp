// Moving the group of a schematic sheet to another sheet: completing the
// selection into whole objects, reusing or making nets and busses on the
// target, copying parts into another module once, and the pairing of the
// annotation notifications.
#include "groupmove.h"
#include "o_group.h"
#include "o_wire.h"
#include "standinobjects.h"

#include <gtest/gtest.h>

#include <memory>

extern "C" {
int talvo_test_app_kind = 1;
}

using namespace Standin;

namespace
{
template <class Base>
class tNamed : public tBoxOf<Base>
{
public:
  explicit tNamed(const QString& name = QString()) : m_name(name) {}
  QString GetName() const override { return m_name; }
  void SetName(const QString& name) override { m_name = name; }

private:
  QString m_name;
};

#define NAMED_KIND(Kind, Base)                                       \
  class t##Kind##Box : public tNamed<Base>                           \
  {                                                                  \
  public:                                                            \
    using tNamed<Base>::tNamed;                                      \
    STANDIN_KIND(Kind)                                               \
    oAny* Duplicate() const override { return new t##Kind##Box(*this); } \
  };
NAMED_KIND(Segment, oBounded)
NAMED_KIND(Bus, oBounded)
NAMED_KIND(Part, oBounded)
NAMED_KIND(Polygon, oBounded)
#undef NAMED_KIND

class tNetBox : public tNamed<oBounded>
{
public:
  using tNamed<oBounded>::tNamed;
  STANDIN_KIND(Net)
  oAny* Duplicate() const override { return new tNetBox(*this); }
  bool labelled = false;
  int netClass = 0;
};

// A schematic or module: counts the annotation notifications that reach it.
class tOwnerBox : public tNamed<oEditable>
{
public:
  using tNamed<oEditable>::tNamed;
  oAny* Duplicate() const override { return new tOwnerBox(*this); }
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

class tModuleBox : public tOwnerBox
{
public:
  using tOwnerBox::tOwnerBox;
  STANDIN_KIND(Module)
  oAny* Duplicate() const override { return new tModuleBox(*this); }
};

class tSheetBox : public tNamed<oEditable>
{
public:
  using tNamed<oEditable>::tNamed;
  STANDIN_KIND(Sheet)
  oAny* Duplicate() const override { return new tSheetBox(*this); }
  // The name a new net gets for an empty name.
  QString AdjustText(oAny*, const QString& text) override
  {
    return text.isEmpty() ? QStringLiteral("N$%1").arg(++netNumber) : text;
  }
  oSheet* Sheet() { return AsSheet(); }
  int netNumber = 0;
};

class tInstanceLeaf : public tLeaf
{
public:
  using tLeaf::tLeaf;
  STANDIN_KIND(Instance)
  oAny* Duplicate() const override { return new tInstanceLeaf(*this); }
  oAny* part = nullptr;
};

class tPinRefLeaf : public tLeaf
{
public:
  using tLeaf::tLeaf;
  STANDIN_KIND(PinRef)
  oAny* Duplicate() const override { return new tPinRefLeaf(*this); }
  oAny* instance = nullptr;
};

// The kind test of each stand-in class, through the kind casts.
template <class T>
bool IsKind(oAny* object);
template <>
bool IsKind<tNetBox>(oAny* object) { return object->AsNet(); }
template <>
bool IsKind<tBusBox>(oAny* object) { return object->AsBus(); }
template <>
bool IsKind<tSegmentBox>(oAny* object) { return object->AsSegment(); }
template <>
bool IsKind<tPartBox>(oAny* object) { return object->AsPart(); }
template <>
bool IsKind<tInstanceLeaf>(oAny* object) { return object->AsInstance(); }
template <>
bool IsKind<oWire>(oAny* object) { return object->AsWire(); }

template <class T>
QVector<T*> ChildrenOf(oAny* object)
{
  QVector<T*> result;
  for (cObjListBase* list : object->GetChildLists())
    for (oAny* child : list->ToVector())
      if (IsKind<T>(child))
        result.append(static_cast<T*>(child));
  return result;
}

oWire* NewWire(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
  auto* wire = new oWire;
  wire->Set(x1, y1, x2, y2, 100, 91, WIRE_STYLE_CONTINUOUS);
  return wire;
}

class GroupMoveTest : public ::testing::Test
{
public:
  void SetUp() override
  {
    tSheetMoveServices& s = SheetMoveServices();
    s.instanceOfPinRef = [](const oAny* ref) { return static_cast<const tPinRefLeaf*>(ref)->instance; };
    s.findNet = [](oAny* sheet, const QString& name) -> oAny* {
      for (tNetBox* net : ChildrenOf<tNetBox>(sheet))
        if (net->GetName() == name)
          return net;
      return nullptr;
    };
    s.findBus = [](oAny* sheet, const QString& name) -> oAny* {
      for (tBusBox* bus : ChildrenOf<tBusBox>(sheet))
        if (bus->GetName() == name)
          return bus;
      return nullptr;
    };
    s.newNet = [] { return static_cast<oAny*>(new tNetBox); };
    s.newBus = [](const QString& name) { return static_cast<oAny*>(new tBusBox(name)); };
    s.newSegment = [] { return static_cast<oAny*>(new tSegmentBox); };
    s.netHasLabelOrSupplyPin = [](const oAny* net) { return static_cast<const tNetBox*>(net)->labelled; };
    s.netClass = [](const oAny* net) { return static_cast<const tNetBox*>(net)->netClass; };
    s.setNetNameAndClass = [](oAny* net, const QString& name, int netClass) {
      net->SetName(name);
      static_cast<tNetBox*>(net)->netClass = netClass;
    };
    s.partOfInstance = [](const oAny* instance) { return static_cast<const tInstanceLeaf*>(instance)->part; };
    s.copyPartWithoutChildren = [](const oAny* part) { return static_cast<oAny*>(new tPartBox(part->GetName())); };
    s.setInstancePart = [](oAny* instance, oAny* part) { static_cast<tInstanceLeaf*>(instance)->part = part; };
    s.acceptsPartName = [](const oAny* owner, const QString& name) {
      for (tPartBox* part : ChildrenOf<tPartBox>(const_cast<oAny*>(owner)))
        if (part->GetName() == name)
          return false;
      return true;
    };
    s.proposePartName = [](const oAny*, const QString& name) { return name + QStringLiteral("_1"); };
    s.refreshPinConnections = [this](oAny* sheet) { refreshed << sheet; };

    schematic.reset(new tOwnerBox(QStringLiteral("schematic")));
    source = schematic->Add(new tSheetBox(QStringLiteral("1")));
    sameOwner = schematic->Add(new tSheetBox(QStringLiteral("2")));
    module.reset(new tModuleBox(QStringLiteral("module")));
    inModule = module->Add(new tSheetBox(QStringLiteral("m1")));
  }
  void TearDown() override { SheetMoveServices() = tSheetMoveServices(); }

  // A net of the source sheet with one segment holding the given wires.
  tNetBox* AddNet(tSheetBox* sheet, const QString& name, QVector<oWire*> wires, bool labelled = false)
  {
    auto* net = sheet->Add(new tNetBox(name));
    net->labelled = labelled;
    net->netClass = 3;
    auto* segment = net->Add(new tSegmentBox);
    for (oWire* wire : wires)
      segment->Add(wire);
    return net;
  }

  std::unique_ptr<tOwnerBox> schematic;
  std::unique_ptr<tModuleBox> module;
  tSheetBox* source = nullptr;
  tSheetBox* sameOwner = nullptr;
  tSheetBox* inModule = nullptr;
  QVector<oAny*> refreshed;
};

TEST_F(GroupMoveTest, CompletionSelectsPinReferencesAndDropsPartialPieces)
{
  auto* instance = source->Add(new tInstanceLeaf(tRect(), 94, QStringLiteral("U1")));
  auto* net = AddNet(source, QStringLiteral("A"), {NewWire(0, 0, 10, 0)});
  auto* segment = ChildrenOf<tSegmentBox>(net)[0];
  auto* pinRef = segment->Add(new tPinRefLeaf);
  pinRef->instance = instance;
  auto* otherRef = segment->Add(new tPinRefLeaf);
  oWire* halfWire = ChildrenOf<oWire>(segment)[0];
  auto* polygon = source->Add(new tPolygonBox);
  oWire* edge1 = polygon->Add(NewWire(0, 0, 10, 0));
  oWire* edge2 = polygon->Add(NewWire(10, 0, 0, 0));
  auto* wholePolygon = source->Add(new tPolygonBox);
  oWire* edge3 = wholePolygon->Add(NewWire(0, 0, 10, 0));

  oGroup group(source, true);
  instance->SetFlags(0x31);
  net->SetFlags(0x400);
  segment->SetFlags(0x400);
  halfWire->SetFlags(0x11);  // one end
  polygon->SetFlags(0x400);
  edge1->SetFlags(0xF);
  edge2->SetFlags(0x1);
  wholePolygon->SetFlags(0x400);
  edge3->SetFlags(0xF);

  group.CompleteSheetSelection();

  EXPECT_EQ(instance->GetFlags() & 0xFFF, 0xFu);
  EXPECT_EQ(pinRef->GetFlags() & 0xF, 0xFu);
  EXPECT_EQ(otherRef->GetFlags() & 0xFFF, 0u);
  EXPECT_TRUE(net->HasFlags(0x400));
  EXPECT_TRUE(segment->HasFlags(0x400));
  EXPECT_EQ(halfWire->GetFlags() & 0xFF, 0u);
  EXPECT_EQ(polygon->GetFlags() & 0xC0F, 0u);
  EXPECT_EQ(edge1->GetFlags() & 0xC0F, 0u);
  EXPECT_EQ(edge2->GetFlags() & 0xC0F, 0u);
  EXPECT_EQ(wholePolygon->GetFlags() & 0xF, 0xFu);
}

TEST_F(GroupMoveTest, NetPiecesReuseTheTargetNetOfTheSameSchematic)
{
  auto* targetNet = sameOwner->Add(new tNetBox(QStringLiteral("A")));
  oWire* first = NewWire(0, 0, 10, 0);
  oWire* second = NewWire(10, 0, 20, 0);
  auto* net = AddNet(source, QStringLiteral("A"), {first, second});
  auto* segment = ChildrenOf<tSegmentBox>(net)[0];
  oGroup group(source, true);
  net->SetFlags(0x400);
  segment->SetFlags(0x400);
  first->SetFlags(0x3);
  second->SetFlags(0x3);

  group.MoveToSheet(sameOwner->Sheet(), tTransform::Identity());

  EXPECT_EQ(ChildrenOf<tNetBox>(sameOwner), QVector<tNetBox*>{targetNet});
  ASSERT_EQ(ChildrenOf<tSegmentBox>(targetNet).size(), 1);
  EXPECT_EQ(ChildrenOf<oWire>(ChildrenOf<tSegmentBox>(targetNet)[0]), (QVector<oWire*>{first, second}));
  EXPECT_TRUE(ChildrenOf<tSegmentBox>(net).isEmpty());  // the emptied source segment went
  EXPECT_EQ(refreshed, QVector<oAny*>{sameOwner});
  EXPECT_EQ(schematic->suspended, 0);
  EXPECT_GE(schematic->maxSuspended, 1);
}

TEST_F(GroupMoveTest, IntoAModuleANetKeepsItsNameOnlyWithALabelOrSupplyPin)
{
  const struct
  {
    bool labelled;
    QString expectedName;
  } cases[] = {{false, QStringLiteral("N$1")}, {true, QStringLiteral("A")}};
  for (const auto& c : cases)
  {
    SetUp();
    oWire* wire = NewWire(0, 0, 10, 0);
    auto* net = AddNet(source, QStringLiteral("A"), {wire}, c.labelled);
    inModule->Add(new tNetBox(QStringLiteral("A")));  // reused only for a labelled net
    oGroup group(source, true);
    net->SetFlags(0x400);
    ChildrenOf<tSegmentBox>(net)[0]->SetFlags(0x400);
    wire->SetFlags(0x3);
    group.MoveToSheet(inModule->Sheet(), tTransform::Identity());
    oAny* target = wire->GetParent() ? wire->GetParent()->GetParent() : nullptr;
    ASSERT_TRUE(target && target->AsNet());
    EXPECT_EQ(target->GetName(), c.expectedName) << c.labelled;
    // A new net takes the source net's class; a reused one keeps its own.
    EXPECT_EQ(static_cast<tNetBox*>(target)->netClass, c.labelled ? 0 : 3) << c.labelled;
    EXPECT_EQ(ChildrenOf<tNetBox>(inModule).size(), c.labelled ? 1 : 2) << c.labelled;
  }
}

TEST_F(GroupMoveTest, TwoInstancesOfOnePartCopyThePartOnceIntoAModule)
{
  auto* part = schematic->Add(new tPartBox(QStringLiteral("U1")));
  module->Add(new tPartBox(QStringLiteral("U1")));  // the name is taken there
  auto* gateA = source->Add(new tInstanceLeaf(tRect(), 94, QStringLiteral("A")));
  auto* gateB = source->Add(new tInstanceLeaf(tRect(), 94, QStringLiteral("B")));
  gateA->part = part;
  gateB->part = part;
  oGroup group(source, true);
  gateA->SetFlags(0xF);
  gateB->SetFlags(0xF);

  group.MoveToSheet(inModule->Sheet(), tTransform::Identity());

  const QVector<tPartBox*> parts = ChildrenOf<tPartBox>(module.get());
  ASSERT_EQ(parts.size(), 2);
  EXPECT_EQ(parts[1]->GetName(), "U1_1");
  const QVector<tInstanceLeaf*> moved = ChildrenOf<tInstanceLeaf>(inModule);
  ASSERT_EQ(moved.size(), 2);
  EXPECT_EQ(moved[0]->part, parts[1]);
  EXPECT_EQ(moved[1]->part, parts[1]);
  EXPECT_TRUE(ChildrenOf<tInstanceLeaf>(source).isEmpty());
  EXPECT_EQ(schematic->suspended, 0);  // every suspension was resumed
}

TEST_F(GroupMoveTest, ATargetThatIsTheSourceOnlyPairsTheNotifications)
{
  auto* text = source->Add(new tTextLeaf(tRect(), 94, QStringLiteral("note")));
  oGroup group(source, true);
  text->SetFlags(0x3);
  group.MoveToSheet(source->Sheet(), tTransform::Identity());
  EXPECT_EQ(text->GetParent(), source);
  EXPECT_EQ(schematic->suspended, 0);
  EXPECT_EQ(schematic->maxSuspended, 1);
  EXPECT_TRUE(refreshed.isEmpty());
}
}  // namespace
