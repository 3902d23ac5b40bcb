// Group checks of design blocks over real schematics and boards read from
// design files: the independence check's findings and its message, the
// selection changes it makes, whole-object selection, the partner selection
// and the side-B rules.
#include "drawingtext.h"
#include "groupchecks.h"
#include "messagerecorder.h"
#include "messages.h"
#include "o_board.h"
#include "o_contactref.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_group.h"
#include "o_instance.h"
#include "o_net.h"
#include "o_part.h"
#include "o_schematic.h"
#include "o_sheet.h"
#include "o_signal.h"
#include "o_smd.h"
#include "standinobjects.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QStringList>

#include <memory>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
std::unique_ptr<oDrawing> LoadFixture(const char* fileName)
{
  return TalvoTest::LoadDataDrawing(QStringLiteral("groupchecks/") + QString::fromUtf8(fileName));
}

QVector<oAny*> ChildrenOf(oAny* object, bool (*kind)(const oAny*))
{
  QVector<oAny*> result;
  for (cObjListBase* list : object->GetChildLists())
    if (list)
      for (oAny* child : list->ToVector())
        if (kind(child))
          result << child;
  return result;
}

bool IsSegment(const oAny* object) { return object->AsSegment() != nullptr; }
bool IsWire(const oAny* object) { return object->AsWire() != nullptr; }
bool IsPinRef(const oAny* object) { return object->AsPinRef() != nullptr; }
bool IsJunction(const oAny* object) { return object->AsJunction() != nullptr; }

// The contact reference of the signal to the element's contact.
oAny* ContactRef(oAny* signal, const QString& element, const QString& contact)
{
  for (cObjListBase* list : signal->GetChildLists())
    for (oAny* child : list->ToVector())
      if (const oContactRef* ref = child->AsContactRef())
        if (ref->GetElement() && ref->GetElement()->GetName() == element && ref->GetContact() &&
            ref->GetContact()->GetName() == contact)
          return child;
  ADD_FAILURE() << "no contact " << element.toStdString() << "." << contact.toStdString();
  return nullptr;
}

class GroupChecksTest : public ::testing::Test
{
protected:
  TalvoTest::tConsoleDialogue m_console;
};
}  // namespace

TEST(GroupChecks, MessageListsAtMostTenLines)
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
// segments; the first report ends its segment's walk, the second one's
// walk goes on to take its junction in) and a segment selected only
// through its pin reference (dropped and unmarked).
TEST_F(GroupChecksTest, SchematicFindingsAndTheirSelectionChanges)
{
  std::unique_ptr<oDrawing> drawing = LoadFixture("findings.sch");
  ASSERT_TRUE(drawing);
  oSchematic* schematic = drawing->GetContent()->AsSchematic();
  ASSERT_TRUE(schematic);
  oSheet* sheet = schematic->GetSheet(1);
  ASSERT_TRUE(sheet);
  drawing->SetEditedObject(sheet);
  oPart* part = schematic->FindPart(QStringLiteral("P1"));
  oInstance* g1 = sheet->FindInstanceByNames(QStringLiteral("P1"), QStringLiteral("G1"));
  oInstance* g2 = sheet->FindInstanceByNames(QStringLiteral("P1"), QStringLiteral("G2"));
  oInstance* u2 = sheet->FindInstanceByNames(QStringLiteral("P2"), QStringLiteral("G$1"));
  oNet* net = sheet->FindNet(QStringLiteral("N1"));
  ASSERT_TRUE(part && g1 && g2 && u2 && net);
  const QVector<oAny*> segments = ChildrenOf(net, IsSegment);
  ASSERT_EQ(segments.size(), 4);
  oAny* s1 = segments[0];
  oAny* s2 = segments[1];
  oAny* s3 = segments[2];
  oAny* s4 = segments[3];
  oAny* w1 = ChildrenOf(s1, IsWire).value(0);
  oAny* w3 = ChildrenOf(s2, IsWire).value(0);
  oAny* junction = ChildrenOf(s3, IsJunction).value(0);
  oAny* p1 = ChildrenOf(s2, IsPinRef).value(0);
  oAny* w4 = ChildrenOf(s3, IsWire).value(0);
  oAny* p2 = ChildrenOf(s3, IsPinRef).value(0);
  oAny* p3 = ChildrenOf(s4, IsPinRef).value(0);
  ASSERT_TRUE(w1 && w3 && junction && p1 && w4 && p2 && p3);

  oGroup group(sheet, true);
  for (oAny* selected : {static_cast<oAny*>(g1), w1, w3, w4, p3})
    selected->SetFlags(0xF);
  for (oAny* owner : {static_cast<oAny*>(net), s1, s2, s3, s4})
    owner->SetFlags(0x400);

  tGroupLink link;
  link.sideA = &group;
  EXPECT_FALSE(link.CheckIndependent());
  EXPECT_EQ(link.LastMessageLines(),
            (QStringList{"Not all instances of P1 are included in the selection.\n",
                         "A net segment of N1 is only partially included in the selection.\n",
                         QStringLiteral("Instance %1 connected to net N1 is not included in the selection.\n")
                             .arg(u2->GetName())}));
  EXPECT_EQ(link.parts, QVector<oAny*>{part});
  EXPECT_EQ(link.netSegments.lists.value(net), (QVector<oAny*>{s1, s2, s3}));
  EXPECT_FALSE(s4->HasFlags(0xC0F));
  EXPECT_TRUE(junction->HasFlags(0xF));
  EXPECT_TRUE(p1->HasFlags(0xF));
  EXPECT_TRUE(p2->HasFlags(0xF));
  EXPECT_NE(m_console.Err() + m_console.Out(), std::string());

  // Selecting what was missing makes the block independent.
  g2->SetFlags(0xF);
  u2->SetFlags(0xF);
  for (oAny* child : s1->GetChildLists().first()->ToVector())
    child->SetFlags(0xF);
  EXPECT_TRUE(link.CheckIndependent()) << link.LastMessageLines().join("").toStdString();
  EXPECT_FALSE(link.partnerSelected);
}

// Two contact references of one unselected element on one signal give two
// identical lines.
TEST_F(GroupChecksTest, BoardReportsEveryContactOfAnUnselectedElement)
{
  std::unique_ptr<oDrawing> drawing = LoadFixture("pair.brd");
  ASSERT_TRUE(drawing);
  oBoard* board = drawing->GetContent()->AsBoard();
  ASSERT_TRUE(board);
  drawing->SetEditedObject(board);
  oElement* inside = board->FindElement(QStringLiteral("R1"));
  oSignal* signal = board->FindSignal(QStringLiteral("N1"));
  ASSERT_TRUE(inside && signal);
  oAny* c1 = ContactRef(signal, "IC1", "1");
  oAny* c2 = ContactRef(signal, "IC1", "2");
  oAny* c3 = ContactRef(signal, "R1", "1");

  oGroup group(board, true);
  inside->SetFlags(0xF);
  signal->SetFlags(0x400);
  for (oAny* c : {c1, c2, c3})
    c->SetFlags(0xF);

  tGroupLink link;
  link.sideA = &group;
  EXPECT_FALSE(link.CheckIndependent());
  const QString line = QStringLiteral("Element IC1 connected to signal N1 is not included in the group.\n");
  EXPECT_EQ(link.LastMessageLines(), (QStringList{line, line}));
  EXPECT_EQ(link.elements, QVector<oAny*>{inside});
  EXPECT_EQ(link.signalContacts.lists.value(signal), (QVector<oAny*>{c1, c2, c3}));
}

TEST_F(GroupChecksTest, SelectWholeMarksTheOwners)
{
  std::unique_ptr<oDrawing> drawing = LoadFixture("pair.brd");
  ASSERT_TRUE(drawing);
  oBoard* board = drawing->GetContent()->AsBoard();
  oSignal* signal = board->FindSignal(QStringLiteral("N$1"));
  ASSERT_TRUE(signal);
  oAny* wire = ChildrenOf(signal, IsWire).value(0);
  ASSERT_TRUE(wire);
  const uint32_t bits = oGroup::SelectWhole(wire, drawing.get());
  EXPECT_EQ(bits, uint32_t(OBJ_CHILD_SELECTED));
  EXPECT_EQ(wire->GetFlags() & 0x3, 0x3u) << "both ends of the wire are marked";
  EXPECT_EQ(signal->GetFlags() & bits, bits);
  EXPECT_EQ(board->GetFlags() & bits, bits);
  EXPECT_EQ(oGroup::SelectWhole(nullptr, drawing.get()), 0u);
}

TEST_F(GroupChecksTest, PartnerRemovalRuleOnABoard)
{
  std::unique_ptr<oDrawing> drawing = LoadFixture("pair.brd");
  ASSERT_TRUE(drawing);
  oBoard* board = drawing->GetContent()->AsBoard();
  drawing->SetEditedObject(board);
  oElement* kept = board->FindElement(QStringLiteral("IC1"));
  oElement* free = board->FindElement(QStringLiteral("R1"));
  oSignal* signal = board->FindSignal(QStringLiteral("N1"));
  oSignal* loose = board->FindSignal(QStringLiteral("N$1"));
  ASSERT_TRUE(kept && free && signal && loose);
  oAny* contact = ContactRef(signal, "IC1", "1");
  oAny* wire = ChildrenOf(signal, IsWire).value(0);
  ASSERT_TRUE(wire);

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
      {kept, false, true},   {kept, true, false},  {free, true, true},     {board, true, false},
      {signal, true, false}, {loose, true, true},  {contact, true, false}, {wire, true, true},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.object->GetName().toStdString() + (c.selected ? " selected" : ""));
    link.partnerSelected = c.selected;
    EXPECT_EQ(link.MayUnselectInPartner(c.object), c.may);
  }
  link.sideB = nullptr;
}

TEST(GroupChecks, LinkIsFreedOnceWhicheverGroupGoesFirst)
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

// The schematic and board of pair.sch and pair.brd under one pairing: part
// P1 with instances of gate G1 (on the edited sheet) and G2 (on a second
// sheet) and an unplaced power gate, net N1 with one segment holding a wire
// and a pin reference of G1's pin A (pad 1); on the board element IC1
// (partner of P1), element R1 (partner of P2, not concerned), signal N1
// (partner of the net) with contacts IC1.1, IC1.2 and R1.1, and signal VCC
// with IC1.7, the pad of P1's power pin.
class GroupPairTest : public GroupChecksTest
{
protected:
  void SetUp() override
  {
    GroupChecksTest::SetUp();
    schematicDrawing = LoadFixture("pair.sch");
    boardDrawing = LoadFixture("pair.brd");
    ASSERT_TRUE(schematicDrawing && boardDrawing);
    schematicDrawing->SetParent(&pairing);
    boardDrawing->SetParent(&pairing);
    pairing.schematicDrawing = schematicDrawing.get();
    pairing.boardDrawing = boardDrawing.get();

    oSchematic* schematic = schematicDrawing->GetContent()->AsSchematic();
    ASSERT_TRUE(schematic);
    sheet = schematic->GetSheet(1);
    oSheet* sheet2 = schematic->GetSheet(2);
    ASSERT_TRUE(sheet && sheet2);
    schematicDrawing->SetEditedObject(sheet);
    p1 = schematic->FindPart(QStringLiteral("P1"));
    p2 = schematic->FindPart(QStringLiteral("P2"));
    g1 = sheet->FindInstanceByNames(QStringLiteral("P1"), QStringLiteral("G1"));
    g2 = sheet2->FindInstanceByNames(QStringLiteral("P1"), QStringLiteral("G2"));
    net = sheet->FindNet(QStringLiteral("N1"));
    ASSERT_TRUE(p1 && p2 && g1 && g2 && net);
    segment = ChildrenOf(net, IsSegment).value(0);
    ASSERT_TRUE(segment);
    wire = ChildrenOf(segment, IsWire).value(0);
    pinRef = ChildrenOf(segment, IsPinRef).value(0);
    ASSERT_TRUE(wire && pinRef);

    board = boardDrawing->GetContent()->AsBoard();
    ASSERT_TRUE(board);
    boardDrawing->SetEditedObject(board);
    ic1 = board->FindElement(QStringLiteral("IC1"));
    r1 = board->FindElement(QStringLiteral("R1"));
    signal = board->FindSignal(QStringLiteral("N1"));
    vcc = board->FindSignal(QStringLiteral("VCC"));
    ASSERT_TRUE(ic1 && r1 && signal && vcc);
    icPin1 = ContactRef(signal, "IC1", "1");
    icPin2 = ContactRef(signal, "IC1", "2");
    rPin1 = ContactRef(signal, "R1", "1");
    icVcc = ContactRef(vcc, "IC1", "7");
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

  tPairing pairing;
  std::unique_ptr<oDrawing> schematicDrawing;
  std::unique_ptr<oDrawing> boardDrawing;
  std::unique_ptr<oGroup> groupA;
  oSheet* sheet = nullptr;
  oAny *p1 = nullptr, *p2 = nullptr, *g1 = nullptr, *g2 = nullptr, *net = nullptr, *segment = nullptr;
  oAny *wire = nullptr, *pinRef = nullptr;
  oBoard* board = nullptr;
  oAny *ic1 = nullptr, *r1 = nullptr, *signal = nullptr, *vcc = nullptr;
  oAny *icPin1 = nullptr, *icPin2 = nullptr, *rPin1 = nullptr, *icVcc = nullptr;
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

// From the board: the partner part and its instances, and the net segments
// whose pin references stand for the selected contacts (IC1.1 is pin A of
// gate G1).
TEST_F(GroupPairTest, PartnerSelectionFromTheBoardMarksTheSchematic)
{
  for (bool pinOnTheNet : {true, false})
  {
    SCOPED_TRACE(pinOnTheNet);
    groupA = std::make_unique<oGroup>(board, true);
    tGroupLink* link = groupA->GetOrCreateLink();
    ASSERT_NE(link, nullptr);
    // IC1.1 is pin A of gate G1, which the net's segment references; IC1.2
    // (pin B) has no reference there.
    link->elements << ic1;
    link->signalContacts.Add(signal, pinOnTheNet ? icPin1 : icPin2);

    ASSERT_TRUE(link->SelectPartner());
    ASSERT_NE(link->sideB, nullptr);
    EXPECT_EQ(schematicDrawing->GetTemporaryObject(), link->sideB);
    EXPECT_EQ(link->parts, QVector<oAny*>{p1});
    EXPECT_TRUE(g1->HasFlags(0xF));
    EXPECT_TRUE(g2->HasFlags(0xF));
    EXPECT_EQ(link->netSegments.Contains(net), pinOnTheNet);
    EXPECT_EQ(pinRef->HasFlags(0xF), pinOnTheNet);
    EXPECT_EQ(wire->HasFlags(0x3), pinOnTheNet);
    groupA.reset();
  }
}

TEST_F(GroupPairTest, BoardSummaryNamesInstancesOffTheEditedSheet)
{
  groupA = std::make_unique<oGroup>(board, true);
  ic1->SetFlags(0xF);
  tGroupLink* link = groupA->GetOrCreateLink();
  ASSERT_NE(link, nullptr);
  EXPECT_FALSE(link->CheckIndependent());
  EXPECT_EQ(link->LastMessageLines(),
            QStringList{QStringLiteral("Some corresponding schematic objects of current selection are not on current "
                                       "sheet or present on multiple sheets:\n  %1\n\n")
                            .arg(g2->GetName())});
}

// The board and schematic comparison of a pair does not exist: with a
// partner nothing can be said (false, nothing told); without one nothing is
// tested.
TEST_F(GroupPairTest, ConsistencyCheckAfterAStructuralChange)
{
  groupA = std::make_unique<oGroup>(sheet, true);
  EXPECT_FALSE(CheckPairConsistency(groupA.get()));
  EXPECT_FALSE(pairing.notifications.contains(tNotification::DRAWING_CHANGED));
  EXPECT_EQ(m_console.Err() + m_console.Out(), std::string());

  Standin::tBox alone;
  oGroup single(&alone, true);
  EXPECT_TRUE(CheckPairConsistency(&single));
}
