// Group checks of design blocks: the independence check's findings and its
// message, the selection changes it makes, whole-object selection and the
// side-B removal rule.
#include "groupchecks.h"
#include "messages.h"
#include "o_drawin.h"
#include "o_group.h"
#include "standinobjects.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QStringList>

#include <sstream>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
// A named container that is taken whole when picked.
class tNamed : public Standin::tBox
{
public:
  explicit tNamed(const QString& name) : m_name(name) {}
  QString GetName() const override { return m_name; }
  uint32_t GetPickCategory() const override { return 0x80; }

private:
  QString m_name;
};

#define KIND_OBJECT(Kind)                                                 \
  class t##Kind : public tNamed                                           \
  {                                                                       \
  public:                                                                 \
    using tNamed::tNamed;                                                 \
    STANDIN_KIND(Kind)                                                    \
    oAny* Duplicate() const override { return new t##Kind(*this); }       \
  };
KIND_OBJECT(Schematic)
KIND_OBJECT(Sheet)
KIND_OBJECT(Net)
KIND_OBJECT(Segment)
KIND_OBJECT(Wire)
KIND_OBJECT(Junction)
KIND_OBJECT(PinRef)
KIND_OBJECT(Instance)
KIND_OBJECT(Part)
KIND_OBJECT(Board)
KIND_OBJECT(Element)
KIND_OBJECT(ContactRef)
#undef KIND_OBJECT

// Signals are never picked whole: a walk goes into them.
class tSignal : public tNamed
{
public:
  using tNamed::tNamed;
  STANDIN_KIND(Signal)
  oAny* Duplicate() const override { return new tSignal(*this); }
  uint32_t GetPickCategory() const override { return 0; }
};

// What the schematic and board services answer, set up by each test.
QHash<const oAny*, oAny*> g_InstancePart;
QHash<const oAny*, oAny*> g_PinRefInstance;
QHash<const oAny*, oAny*> g_ContactRefElement;

void RegisterServices()
{
  tGroupCheckServices& services = GroupCheckServices();
  services.instancePart = [](const oAny* instance) { return g_InstancePart.value(instance); };
  services.partInstances = [](const oAny* part) {
    QVector<oAny*> result;
    for (auto it = g_InstancePart.begin(); it != g_InstancePart.end(); ++it)
      if (it.value() == part)
        result << const_cast<oAny*>(it.key());
    return result;
  };
  services.pinRefInstance = [](const oAny* pinRef) { return g_PinRefInstance.value(pinRef); };
  services.contactRefElement = [](const oAny* contactRef) { return g_ContactRefElement.value(contactRef); };
}

template <class T>
T* Add(oAny* parent, T* child)
{
  parent->InsertObject(child, nullptr);
  return child;
}

class GroupChecksTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    SetConsoleStreams(&m_in, &m_err, &m_out);
    g_InstancePart.clear();
    g_PinRefInstance.clear();
    g_ContactRefElement.clear();
    RegisterServices();
  }
  void TearDown() override
  {
    GroupCheckServices() = tGroupCheckServices();
    SetConsoleStreams(nullptr, nullptr, nullptr);
  }

  std::istringstream m_in{std::string(100, '\n')};
  std::ostringstream m_err;
  std::ostringstream m_out;
};

TEST_F(GroupChecksTest, MessageListsAtMostTenLines)
{
  struct tCase
  {
    int lines;
    bool ellipsis;
  };
  for (const tCase& c : {tCase{1, false}, tCase{10, false}, tCase{11, true}})
  {
    SCOPED_TRACE(c.lines);
    QStringList lines;
    for (int i = 0; i < c.lines; ++i)
      lines << QStringLiteral("line %1\n").arg(i);
    const QString message = IndependenceMessage(lines);
    EXPECT_TRUE(message.startsWith("The selection doesn't form an independent Design Block!\n\nline 0\n"));
    EXPECT_TRUE(message.endsWith("\nAdd or remove objects from selection or restart!"));
    EXPECT_TRUE(message.contains("line 9\n") == (c.lines >= 10));
    EXPECT_FALSE(message.contains("line 10\n"));
    EXPECT_EQ(message.contains("...\n"), c.ellipsis);
  }
}

// A schematic sheet with every kind of finding: a part with an unselected
// second instance, a partially selected segment, a segment whose pin
// references lead to an unselected instance (reported once for two
// segments), a junction that is taken in and a segment selected only
// through its pin references (dropped and unmarked).
TEST_F(GroupChecksTest, SchematicFindingsAndTheirSelectionChanges)
{
  oDrawing drawing;
  auto* schematic = new tSchematic("schematic");
  drawing.SetContent(schematic);
  auto* sheet = Add(schematic, new tSheet("sheet"));
  drawing.SetEditedObject(sheet);

  auto* part = new tPart("P1");
  auto* other = new tPart("P2");
  std::unique_ptr<oAny> parts[] = {std::unique_ptr<oAny>(part), std::unique_ptr<oAny>(other)};
  auto* g1 = Add(sheet, new tInstance("P1G1"));
  auto* g2 = Add(sheet, new tInstance("P1G2"));
  auto* u2 = Add(sheet, new tInstance("P2G1"));
  g_InstancePart[g1] = part;
  g_InstancePart[g2] = part;
  g_InstancePart[u2] = other;

  auto* net = Add(sheet, new tNet("N1"));
  auto* s1 = Add(net, new tSegment("s1"));
  auto* w1 = Add(s1, new tWire("w1"));
  Add(s1, new tWire("w2"));  // unselected: partial
  auto* s2 = Add(net, new tSegment("s2"));
  auto* w3 = Add(s2, new tWire("w3"));
  auto* junction = Add(s2, new tJunction("j"));
  auto* p1 = Add(s2, new tPinRef("p1"));
  auto* s3 = Add(net, new tSegment("s3"));
  auto* w4 = Add(s3, new tWire("w4"));
  auto* p2 = Add(s3, new tPinRef("p2"));
  auto* s4 = Add(net, new tSegment("s4"));
  auto* p3 = Add(s4, new tPinRef("p3"));
  g_PinRefInstance[p1] = u2;
  g_PinRefInstance[p2] = u2;
  g_PinRefInstance[p3] = g1;

  oGroup group(sheet, true);
  for (oAny* selected : {static_cast<oAny*>(g1), static_cast<oAny*>(w1), static_cast<oAny*>(w3),
                         static_cast<oAny*>(w4), static_cast<oAny*>(p3)})
    selected->SetFlags(0xF);
  for (oAny* owner : {static_cast<oAny*>(net), static_cast<oAny*>(s1), static_cast<oAny*>(s2),
                      static_cast<oAny*>(s3), static_cast<oAny*>(s4)})
    owner->SetFlags(0x400);

  tGroupLink link;
  link.sideA = &group;
  EXPECT_FALSE(link.CheckIndependent());
  EXPECT_EQ(link.LastMessageLines(),
            (QStringList{"Not all instances of P1 are included in the selection.\n",
                         "A net segment of N1 is only partially included in the selection.\n",
                         "Instance P2G1 connected to net N1 is not included in the selection.\n"}));
  EXPECT_EQ(link.parts, QVector<oAny*>{part});
  EXPECT_EQ(link.netSegments.lists.value(net), (QVector<oAny*>{s1, s2, s3}));
  EXPECT_FALSE(s4->HasFlags(0xC0F));
  EXPECT_TRUE(junction->HasFlags(0xF));
  EXPECT_TRUE(p1->HasFlags(0xF));
  EXPECT_TRUE(p2->HasFlags(0xF));
  EXPECT_NE(m_err.str() + m_out.str(), std::string());

  // Selecting what was missing makes the block independent.
  g2->SetFlags(0xF);
  u2->SetFlags(0xF);
  for (oAny* child : s1->Children().Items())
    child->SetFlags(0xF);
  EXPECT_TRUE(link.CheckIndependent());
  EXPECT_FALSE(link.partnerSelected);
}

// Two contact references of one unselected element on one signal give two
// identical lines.
TEST_F(GroupChecksTest, BoardReportsEveryContactOfAnUnselectedElement)
{
  oDrawing drawing;
  auto* board = new tBoard("board");
  drawing.SetContent(board);
  drawing.SetEditedObject(board);
  auto* inside = Add(board, new tElement("IC1"));
  auto* outside = Add(board, new tElement("R7"));
  auto* signal = Add(board, new tSignal("GND"));
  auto* c1 = Add(signal, new tContactRef("c1"));
  auto* c2 = Add(signal, new tContactRef("c2"));
  auto* c3 = Add(signal, new tContactRef("c3"));
  g_ContactRefElement[c1] = outside;
  g_ContactRefElement[c2] = outside;
  g_ContactRefElement[c3] = inside;

  oGroup group(board, true);
  inside->SetFlags(0xF);
  signal->SetFlags(0x400);
  for (oAny* c : {static_cast<oAny*>(c1), static_cast<oAny*>(c2), static_cast<oAny*>(c3)})
    c->SetFlags(0xF);

  tGroupLink link;
  link.sideA = &group;
  EXPECT_FALSE(link.CheckIndependent());
  const QString line = QStringLiteral("Element R7 connected to signal GND is not included in the group.\n");
  EXPECT_EQ(link.LastMessageLines(), (QStringList{line, line}));
  EXPECT_EQ(link.elements, QVector<oAny*>{inside});
  EXPECT_EQ(link.signalContacts.lists.value(signal), (QVector<oAny*>{c1, c2, c3}));
}

TEST_F(GroupChecksTest, SelectWholeMarksTheOwners)
{
  GroupCheckServices().markWhole = [](oAny* object, oDrawing*) {
    object->SetFlags(0x3);
    return uint32_t(0x3);
  };
  tBoard board("board");
  auto* signal = Add(&board, new tSignal("S"));
  auto* wire = Add(signal, new tWire("w"));
  EXPECT_EQ(oGroup::SelectWhole(wire, nullptr), 0x403u);
  EXPECT_EQ(signal->GetFlags() & 0xFFF, 0x403u);
  EXPECT_EQ(board.GetFlags() & 0xFFF, 0x403u);

  // By default the object marks itself: an object that lies nowhere marks
  // nothing, and nothing is claimed for its owners.
  GroupCheckServices().markWhole = nullptr;
  tBoard other("other");
  auto* lone = Add(&other, new tWire("w"));
  EXPECT_EQ(oGroup::SelectWhole(lone, nullptr), 0u);
  EXPECT_EQ(other.GetFlags(), 0u);
}

TEST_F(GroupChecksTest, PartnerRemovalRuleOnABoard)
{
  oDrawing drawing;
  auto* board = new tBoard("board");
  drawing.SetContent(board);
  drawing.SetEditedObject(board);
  auto* kept = Add(board, new tElement("IC1"));
  auto* free = Add(board, new tElement("R1"));
  auto* signal = Add(board, new tSignal("GND"));
  auto* loose = Add(board, new tSignal("N$1"));
  auto* contact = Add(signal, new tContactRef("c"));
  auto* wire = Add(signal, new tWire("w"));

  oGroup side(board, true);
  tGroupLink link;
  link.sideB = &side;
  link.elements << kept;
  link.signalContacts.Add(signal, contact);

  struct tCase
  {
    const oAny* object;
    bool selected;  // partner selection done
    bool may;
  };
  const tCase cases[] = {
      {kept, false, true},  {kept, true, false},   {free, true, true},     {board, true, false},
      {signal, true, false}, {loose, true, true},   {contact, true, false}, {wire, true, true},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.object->GetName().toStdString() + (c.selected ? " selected" : ""));
    link.partnerSelected = c.selected;
    EXPECT_EQ(link.MayUnselectInPartner(c.object), c.may);
  }
  link.sideB = nullptr;
}

TEST_F(GroupChecksTest, LinkIsFreedOnceWhicheverGroupGoesFirst)
{
  for (bool sideAFirst : {true, false})
  {
    SCOPED_TRACE(sideAFirst);
    Standin::tBox boxA;
    Standin::tBox boxB;
    auto* a = new oGroup(&boxA, true);
    auto* b = new oGroup(&boxB, true);
    auto* link = new tGroupLink;
    link->sideA = a;
    link->sideB = b;
    a->SetLink(link);
    b->SetLink(link);
    if (sideAFirst)
    {
      delete a;
      EXPECT_EQ(b->GetLink(), nullptr);
      delete b;
    }
    else
    {
      delete b;
      EXPECT_EQ(a->GetLink(), nullptr);
      delete a;
    }
  }
  // Without a partner drawing no link is made.
  Standin::tBox box;
  oGroup group(&box, true);
  EXPECT_EQ(group.GetOrCreateLink(), nullptr);
}

// The pairing object above a schematic and a board drawing: it answers each
// drawing's partner and each object's partner object, and records the
// change notifications it hears.
class tPairing : public Standin::tBox
{
public:
  oAny* GetPartner(oAny* asking, int, int) override
  {
    if (asking == schematicDrawing)
      return boardDrawing;
    if (asking == boardDrawing)
      return schematicDrawing;
    return nullptr;
  }
  oAny* GetPartnerObject(oAny* object, int) override { return partners.value(object); }
  bool Notify(tNotification& notification) override
  {
    notifications << notification.kind;
    return true;
  }
  void Pair(oAny* a, oAny* b)
  {
    partners[a] = b;
    partners[b] = a;
  }

  oDrawing* schematicDrawing = nullptr;
  oDrawing* boardDrawing = nullptr;
  QHash<oAny*, oAny*> partners;
  QList<int> notifications;
};

QHash<const oAny*, oAny*> g_PinRefPin;
QHash<const oAny*, oAny*> g_ContactRefContact;
QHash<QPair<const oAny*, const oAny*>, QStringList> g_PinPads;

// A schematic and a board drawing under one pairing: part P1 with instances
// P1G1 (on the edited sheet) and P1G2 (on a second sheet), net N1 with one
// segment holding a wire and a pin reference of P1G1; on the board element
// IC1 (partner of P1), element R1 (partner of a part P2 that is not
// concerned), signal N1 (partner of the net) with contacts of IC1 and R1,
// and signal VCC with a contact of IC1 that a power pin of P1 reaches.
class GroupPairTest : public GroupChecksTest
{
protected:
  void SetUp() override
  {
    GroupChecksTest::SetUp();
    g_PinRefPin.clear();
    g_ContactRefContact.clear();
    g_PinPads.clear();
    tGroupCheckServices& services = GroupCheckServices();
    services.pinRefPin = [](const oAny* pinRef) { return g_PinRefPin.value(pinRef); };
    services.contactRefContact = [](const oAny* ref) { return g_ContactRefContact.value(ref); };
    services.pinPads = [](const oAny* instance, const oAny* pin) { return g_PinPads.value(qMakePair(instance, pin)); };
    services.markWhole = [](oAny* object, oDrawing*) {
      object->SetFlags(0xF);
      return uint32_t(0xF);
    };
    services.partPowerPins = [this](const oAny* part) {
      QVector<QPair<oAny*, oAny*>> pins;
      if (part == p1)
        pins << qMakePair(static_cast<oAny*>(g1), vccPin);
      return pins;
    };
    services.pinName = [](const oAny* pin) { return pin->GetName(); };
    services.schematicSheets = [this](const oAny*) { return QVector<oAny*>{sheet, sheet2}; };

    schematicDrawing = std::make_unique<oDrawing>(&pairing);
    boardDrawing = std::make_unique<oDrawing>(&pairing);
    pairing.schematicDrawing = schematicDrawing.get();
    pairing.boardDrawing = boardDrawing.get();

    auto* schematic = new tSchematic("schematic");
    schematicDrawing->SetContent(schematic);
    sheet = Add(schematic, new tSheet("sheet1"));
    sheet2 = Add(schematic, new tSheet("sheet2"));
    schematicDrawing->SetEditedObject(sheet);
    p1 = Add(schematic, new tPart("P1"));
    p2 = Add(schematic, new tPart("P2"));
    g1 = Add(sheet, new tInstance("P1G1"));
    g2 = Add(sheet2, new tInstance("P1G2"));
    g_InstancePart[g1] = p1;
    g_InstancePart[g2] = p1;
    net = Add(sheet, new tNet("N1"));
    segment = Add(net, new tSegment("seg"));
    wire = Add(segment, new tWire("w"));
    pinRef = Add(segment, new tPinRef("pr"));
    pin = own(new tNamed("A"));
    vccPin = own(new tNamed("VCC"));
    g_PinRefInstance[pinRef] = g1;
    g_PinRefPin[pinRef] = pin;
    g_PinPads[qMakePair(static_cast<const oAny*>(g1), static_cast<const oAny*>(pin))] = QStringList{"1"};
    g_PinPads[qMakePair(static_cast<const oAny*>(g1), static_cast<const oAny*>(vccPin))] = QStringList{"7"};

    board = new tBoard("board");
    boardDrawing->SetContent(board);
    boardDrawing->SetEditedObject(board);
    ic1 = Add(board, new tElement("IC1"));
    r1 = Add(board, new tElement("R1"));
    signal = Add(board, new tSignal("N1"));
    icPin1 = contactRef(signal, "c1", ic1, "1");
    icPin2 = contactRef(signal, "c2", ic1, "2");
    rPin1 = contactRef(signal, "c3", r1, "1");
    vcc = Add(board, new tSignal("VCC"));
    icVcc = contactRef(vcc, "c7", ic1, "7");
    pairing.Pair(p1, ic1);
    pairing.Pair(p2, r1);
    pairing.Pair(net, signal);
  }
  void TearDown() override
  {
    // The groups go before their drawings.
    groupA.reset();
    schematicDrawing.reset();
    boardDrawing.reset();
    GroupChecksTest::TearDown();
  }

  template <class T>
  T* own(T* object)
  {
    owned.emplace_back(object);
    return object;
  }
  oAny* contactRef(oAny* inSignal, const char* name, oAny* element, const char* contact)
  {
    auto* ref = Add(inSignal, new tContactRef(name));
    g_ContactRefElement[ref] = element;
    g_ContactRefContact[ref] = own(new tNamed(contact));
    return ref;
  }

  tPairing pairing;
  std::vector<std::unique_ptr<oAny>> owned;
  std::unique_ptr<oDrawing> schematicDrawing;
  std::unique_ptr<oDrawing> boardDrawing;
  std::unique_ptr<oGroup> groupA;
  oAny *sheet, *sheet2, *p1, *p2, *g1, *g2, *net, *segment, *wire, *pinRef, *pin, *vccPin;
  oAny *board, *ic1, *r1, *signal, *icPin1, *icPin2, *rPin1, *vcc, *icVcc;
};

TEST_F(GroupPairTest, PartnerSelectionFromTheSchematicMarksTheBoard)
{
  groupA = std::make_unique<oGroup>(sheet, true);
  g1->SetFlags(0xF);
  g2->SetFlags(0xF);
  net->SetFlags(0x400);
  segment->SetFlags(0x400);
  wire->SetFlags(0xF);
  tGroupLink* link = groupA->GetOrCreateLink();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->sideA, groupA.get());
  ASSERT_TRUE(link->CheckIndependent()) << link->LastMessageLines().join("").toStdString();
  EXPECT_TRUE(pinRef->HasFlags(0xF));  // taken in with its selected instance

  ASSERT_TRUE(link->SelectPartner());
  EXPECT_TRUE(link->partnerSelected);
  ASSERT_NE(link->sideB, nullptr);
  EXPECT_EQ(boardDrawing->GetTemporaryObject(), link->sideB);
  EXPECT_EQ(link->sideB->GetLink(), link);
  EXPECT_EQ(link->elements, QVector<oAny*>{ic1});
  EXPECT_TRUE(ic1->HasFlags(0xF));
  EXPECT_FALSE(r1->HasFlags(0xF));
  // The contact of the pin's pad, and the power pin's contact on the signal
  // named like the pin (its net is not drawn on the sheet).
  EXPECT_EQ(link->signalContacts.lists.value(signal), QVector<oAny*>{icPin1});
  EXPECT_EQ(link->signalContacts.lists.value(vcc), QVector<oAny*>{icVcc});
  EXPECT_TRUE(icPin1->HasFlags(0xF));
  EXPECT_FALSE(icPin2->HasFlags(0xF));
  EXPECT_FALSE(rPin1->HasFlags(0xF));

  // Side B rules: paired objects stay, others with partners are taken out.
  EXPECT_FALSE(link->MayUnselectInPartner(ic1));
  EXPECT_TRUE(link->MayUnselectInPartner(r1));
  EXPECT_FALSE(link->MayUnselectInPartner(icPin2));
  r1->SetFlags(0xF);
  icPin2->SetFlags(0xF);
  link->RestrictPartnerGroup();
  EXPECT_FALSE(r1->HasFlags(0xC0F));
  EXPECT_FALSE(icPin2->HasFlags(0xF));
  EXPECT_TRUE(icPin1->HasFlags(0xF));
  EXPECT_TRUE(ic1->HasFlags(0xF));
}

TEST_F(GroupPairTest, BoardSummaryNamesInstancesOffTheEditedSheet)
{
  groupA = std::make_unique<oGroup>(board, true);
  ic1->SetFlags(0xF);
  tGroupLink* link = groupA->GetOrCreateLink();
  ASSERT_NE(link, nullptr);
  EXPECT_FALSE(link->CheckIndependent());
  EXPECT_EQ(link->LastMessageLines(),
            QStringList{"Some corresponding schematic objects of current selection are not on current sheet or "
                        "present on multiple sheets:\n  P1G2\n\n"});
}

TEST_F(GroupPairTest, ConsistencyCheckAfterAStructuralChange)
{
  groupA = std::make_unique<oGroup>(sheet, true);
  struct tCase
  {
    int service;  // 0 none, 1 consistent, 2 inconsistent
    bool result;
    bool told;
  };
  for (const tCase& c : {tCase{0, false, false}, tCase{1, true, false}, tCase{2, false, true}})
  {
    SCOPED_TRACE(c.service);
    m_err.str(std::string());
    m_out.str(std::string());
    pairing.notifications.clear();
    GroupCheckServices().consistencyCheck = nullptr;
    if (c.service)
      GroupCheckServices().consistencyCheck = [c](oDrawing* partner, oDrawing* own) {
        return partner->GetContent()->AsBoard() && own->GetContent()->AsSchematic() && c.service == 1;
      };
    EXPECT_EQ(CheckPairConsistency(groupA.get()), c.result);
    EXPECT_EQ(pairing.notifications.contains(tNotification::DRAWING_CHANGED), c.told);
    EXPECT_EQ(QString::fromStdString(m_err.str() + m_out.str()).contains("Consistency lost!"), c.told);
  }
  // Without a partner nothing is tested.
  Standin::tBox alone;
  oGroup single(&alone, true);
  EXPECT_TRUE(CheckPairConsistency(&single));
}
}  // namespace
