// Group editing helpers: deleting a group's members (locked members, parents
// that refuse, a paired drawing's warning), joining two wires at a joint, the
// board clean-up after a move and an empty drawing like the group's own.
#include "boarddrawing.h"
#include "groupedit.h"
#include "messages.h"
#include "o_board.h"
#include "o_contactref.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_group.h"
#include "o_layer.h"
#include "o_library.h"
#include "o_package.h"
#include "o_signal.h"
#include "o_smd.h"
#include "o_via.h"
#include "o_wire.h"
#include "scriptchain.h"
#include "standinobjects.h"
#include "support/messagerecorder.h"
#include "support/undofixture.h"
#include "undo.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

using namespace Standin;

namespace
{
class tLockedLeaf : public tLeaf
{
public:
  using tLeaf::tLeaf;
  oAny* Duplicate() const override { return new tLockedLeaf(*this); }
  bool IsLocked() const override { return true; }
};

// A box whose DeleteObject refuses: the deletion loop must stop at once.
class tRefusingBox : public tBox
{
public:
  using tBox::tBox;
  oAny* Duplicate() const override { return new tRefusingBox(*this); }
  bool DeleteObject(oAny*, int) override
  {
    ++refusals;
    return false;
  }
  int refusals = 0;
};

// A drawing paired with another one.
class tPairedDrawing : public oDrawing
{
public:
  oAny* GetPartner(oAny*, int, int) override { return partner; }
  oDrawing* partner = nullptr;
};

oWire* NewWire(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int layer, int32_t width = 100)
{
  auto* wire = new oWire;
  wire->Set(x1, y1, x2, y2, width, layer, WIRE_STYLE_CONTINUOUS);
  return wire;
}

QStringList ChildNames(oAny* object)
{
  QStringList names;
  for (cObjListBase* list : object->GetChildLists())
    for (oAny* child : list->ToVector())
      names << child->GetName();
  return names;
}

class GroupEditTest : public ::testing::Test
{
public:
  void SetUp() override
  {
    m_drawing.SetOwnerDocument(nullptr);  // shown by the window only after Show()
    m_board = new oBoard(&m_drawing);
    m_drawing.SetContent(m_board);
  }
  // The window shows the drawing (its changes are recorded from now on);
  // the objects of a test are built before.
  void Show() { m_drawing.SetOwnerDocument(&m_undo.owner); }
  void Hide()
  {
    m_handler.Clear();
    m_drawing.SetOwnerDocument(nullptr);
  }

  // Appends a child to the board outside any undo step.
  template <class T>
  T* AddToBoard(T* child)
  {
    m_board->InsertObject(child, nullptr);
    return child;
  }
  template <class T>
  static T* AddTo(oAny* parent, T* child)
  {
    parent->InsertObject(child, nullptr);
    return child;
  }
  // Deletes every object of every list of the board.
  void ClearBoard()
  {
    for (cObjListBase* list : m_board->GetChildLists())
      for (oAny* child : list->ToVector())
        delete list->TakeAny(child);
  }

  // The content group of the board, made before the marks are set (making
  // a group clears its mask bits).
  std::unique_ptr<oGroup> ContentGroup() { return std::make_unique<oGroup>(m_board, true); }

  void DeleteInStep(oGroup& group)
  {
    m_drawing.StartUndoStep(QStringLiteral("Delete"));
    group.DeleteMembers();
    m_drawing.EndUndoStep(0);
  }

  TalvoTest::tConsoleDialogue m_console{std::string(100, '\n')};
  TalvoTest::tMessageRecorder m_sink{MSG_OK};
  tPairedDrawing m_drawing;
  TalvoTest::tUndoRecording m_undo{m_drawing};
  cUndoHandler& m_handler = m_undo.handler;
  oBoard* m_board = nullptr;
};

TEST_F(GroupEditTest, DeletingHandlesEveryMemberOnceAndKeepsLockedOnes)
{
  auto* a = AddToBoard(new tTextLeaf(tRect(), 21, "a"));
  auto* locked = AddToBoard(new tLockedLeaf(tRect(), 21, "locked"));
  auto* viaPersistent = AddToBoard(new tTextLeaf(tRect(), 21, "persistent"));
  auto* b = AddToBoard(new tTextLeaf(tRect(), 21, "b"));
  auto group = ContentGroup();
  a->SetFlags(0x1);
  // The locked member keeps a move mark after losing its selection marks, so
  // a walk restarted from the first member meets it again.
  locked->SetFlags(0x11);
  viaPersistent->SetFlags(OBJ_GROUP_SELECTED);
  b->SetFlags(0x1);
  Show();

  DeleteInStep(*group);

  EXPECT_EQ(ChildNames(m_board), (QStringList{"locked", "persistent"}));
  EXPECT_EQ(locked->GetFlags() & 0xFFF, 0x10u);
  EXPECT_EQ(viaPersistent->GetFlags() & 0xFFF, 0u);
  EXPECT_TRUE(m_sink.texts.isEmpty()) << m_sink.texts.join("|").toStdString();  // no partner: no question
  EXPECT_EQ(m_handler.GetStepCount(), 1);
  m_handler.Undo();
  EXPECT_EQ(ChildNames(m_board), (QStringList{"a", "locked", "persistent", "b"}));
}

TEST_F(GroupEditTest, AParentThatRefusesStopsTheDeletionAtOnce)
{
  auto* box = AddToBoard(new tRefusingBox);
  auto* inside = box->Add(new tTextLeaf(tRect(), 21, "inside"));
  auto* after = AddToBoard(new tTextLeaf(tRect(), 21, "after"));
  auto group = ContentGroup();
  box->SetFlags(0x400);
  inside->SetFlags(0x1);
  after->SetFlags(0x1);
  Show();
  DeleteInStep(*group);
  EXPECT_EQ(box->refusals, 1);
  EXPECT_EQ(ChildNames(box), (QStringList{"inside"}));
  EXPECT_EQ(ChildNames(m_board).count("after"), 1);
}

TEST_F(GroupEditTest, APairedBoardKeepsWhatTheSchematicCannotFollow)
{
  tPairedDrawing partner;
  m_drawing.partner = &partner;

  const struct
  {
    int answer;
    QStringList signalAfter;
    QStringList boardAfter;
  } cases[] = {
      // The board's lists in order: plain objects, groups, elements, signals.
      // The signal connects the element through its contact reference.
      {MSG_CANCEL, {"reference", "routed", "airwire", "via"}, {"text", "element", "signal"}},
      {MSG_OK, {"reference", "airwire"}, {"element", "signal"}},
  };
  for (const auto& c : cases)
  {
    Hide();
    m_sink.Clear();
    m_sink.defaultAnswer = c.answer;
    auto* signal = AddToBoard(new oSignal);
    auto* element = AddToBoard(new oElement);
    auto* reference = AddTo(signal, new oContactRef(signal));
    reference->Assign(element, nullptr, QString());
    oWire* routed = NewWire(0, 0, 100, 0, 1);
    oWire* airwire = NewWire(0, 0, 100, 100, LAYER_UNROUTED);
    AddTo(signal, routed);
    AddTo(signal, airwire);
    auto* via = new oVia(signal);
    via->SetPosition(500, 500);
    AddTo(signal, via);
    auto* text = AddToBoard(new tTextLeaf(tRect(), 21, "text"));
    auto group = ContentGroup();
    signal->SetFlags(0x400);
    for (oAny* object : {static_cast<oAny*>(routed), static_cast<oAny*>(airwire), static_cast<oAny*>(via),
                         static_cast<oAny*>(element), static_cast<oAny*>(text)})
      object->SetFlags(0x3);
    Show();

    DeleteInStep(*group);

    ASSERT_EQ(m_sink.texts.size(), 1);
    EXPECT_EQ(m_sink.texts[0], GroupDeleteWarningText());
    EXPECT_TRUE(m_sink.flags.last() & MSG_ERROR);
    auto nameOf = [&](oAny* child) -> QString {
      if (child == routed)
        return QStringLiteral("routed");
      if (child == airwire)
        return QStringLiteral("airwire");
      if (child == signal)
        return QStringLiteral("signal");
      if (child == element)
        return QStringLiteral("element");
      if (child == reference)
        return QStringLiteral("reference");
      if (child == via)
        return QStringLiteral("via");
      return child->GetName();
    };
    QStringList signalNames;
    for (oAny* child : signal->Children().ToVector())
      signalNames << nameOf(child);
    EXPECT_EQ(signalNames, c.signalAfter) << c.answer;
    QStringList boardNames;
    for (cObjListBase* list : m_board->GetChildLists())
      for (oAny* child : list->ToVector())
        boardNames << nameOf(child);
    EXPECT_EQ(boardNames, c.boardAfter) << c.answer;
    if (c.answer == MSG_OK)
    {
      EXPECT_FALSE(airwire->HasFlags(OBJ_UNSELECT_MASK));
      EXPECT_FALSE(element->HasFlags(OBJ_UNSELECT_MASK));
    }
    group.reset();
    Hide();
    ClearBoard();
  }
  m_drawing.partner = nullptr;
}

TEST_F(GroupEditTest, TwoWiresJoinAtTheirJointOnlyWhenTheyMatch)
{
  const struct
  {
    const char* what;
    std::function<void(oWire* b)> change;
    uint32_t markA, markB;
    bool third;
    bool joined;
  } cases[] = {
      {"matching", [](oWire*) {}, 0x20, 0x10, false, true},
      {"flat cap", [](oWire* b) { b->SetCap(WIRE_CAP_FLAT); }, 0x20, 0x10, false, false},
      {"other width", [](oWire* b) { b->SetWidth(200); }, 0x20, 0x10, false, false},
      {"other layer", [](oWire* b) { b->SetLayer(16); }, 0x20, 0x10, false, false},
      {"other style", [](oWire* b) { b->SetStyle(WIRE_STYLE_SHORTDASH); }, 0x20, 0x10, false, false},
      {"locked", [](oWire* b) { b->SetLockedField(true); }, 0x20, 0x10, false, false},
      {"both ends", [](oWire*) {}, 0x20, 0x30, false, false},
      {"third member", [](oWire*) {}, 0x20, 0x10, true, false},
  };
  for (const auto& c : cases)
  {
    Hide();
    ClearBoard();
    oWire* a = NewWire(0, 0, 100, 0, 1);
    oWire* b = NewWire(100, 0, 200, 50, 1);
    c.change(b);
    AddToBoard(a);
    AddToBoard(b);
    oWire* third = c.third ? AddToBoard(NewWire(500, 500, 600, 600, 1)) : nullptr;
    auto group = ContentGroup();
    a->SetFlags(c.markA);
    b->SetFlags(c.markB);
    if (third)
      third->SetFlags(0x3);
    Show();
    m_drawing.StartUndoStep(QStringLiteral("Delete"));
    EXPECT_EQ(group->JoinWireEnds(), c.joined) << c.what;
    m_drawing.EndUndoStep(0);
    if (c.joined)
    {
      EXPECT_EQ(a->GetEndPoint(0), (tPoint{0, 0})) << c.what;
      EXPECT_EQ(a->GetEndPoint(1), (tPoint{200, 50})) << c.what;
      EXPECT_FALSE(m_board->Children().ToVector().contains(b)) << c.what;
      m_handler.Undo();
      EXPECT_EQ(a->GetEndPoint(1), (tPoint{100, 0})) << c.what;
      EXPECT_TRUE(m_board->Children().ToVector().contains(b)) << c.what;
    }
    else
    {
      EXPECT_EQ(a->GetEndPoint(1), (tPoint{100, 0})) << c.what;
      EXPECT_TRUE(m_board->Children().ToVector().contains(b)) << c.what;
    }
  }
}

// An element turned to an odd angle (by the move or on its own) takes the
// ends of its signal's wires at its contacts along.
TEST_F(GroupEditTest, AfterAMoveOddAnglesSnapTheSignalWiresToTheContacts)
{
  const struct
  {
    uint16_t moveWord;
    uint16_t elementWord;
    bool snapped;
  } cases[] = {
      {1024, 0, false},    // 90 degrees
      {512, 0, true},      // 45 degrees
      {0, 512, true},      // the element itself at 45
      {0x1000, 0, false},  // mirrored: the vias stay as they are
  };
  for (const auto& c : cases)
  {
    oLibrary* library = BoardObjects::AddLibrary(m_board);
    oPackage* package = new oPackage(library);
    package->SetName(QStringLiteral("P"));
    oSmd* smd = new oSmd(package);
    smd->SetProperties(0, 0, 1000, 1000, 1, 0, tRotation(), QStringLiteral("1"), true, true, true);
    package->AddChild(smd);
    library->AddChild(package);
    auto* element = new oElement(m_board);
    element->Init(10000, 10000, tRotation(c.elementWord), QStringLiteral("E"), QString(), package, nullptr, QString(),
                  QString());
    AddToBoard(element);
    oContact* placed = element->GetPlacedPackage() ? element->GetPlacedPackage()->FindContact(QStringLiteral("1"))
                                                   : nullptr;
    ASSERT_NE(placed, nullptr);
    auto* signal = AddToBoard(new oSignal);
    AddTo(signal, new oContactRef(signal))->Assign(element, placed, QString());
    oWire* wire = AddTo(signal, NewWire(10100, 10000, 20000, 10000, 1));  // 100 off the contact

    auto group = ContentGroup();
    element->SetFlags(0x1);
    group->FixAfterMove(tRotation(c.moveWord));
    const tPoint start = wire->GetEndPoint(0);
    EXPECT_EQ(start.x, c.snapped ? placed->X() : 10100) << c.moveWord << " " << c.elementWord;
    EXPECT_EQ(start.y, 10000);
    group.reset();
    ClearBoard();
  }
}

TEST_F(GroupEditTest, NothingHappensAfterAMoveOutsideABoard)
{
  auto* box = AddToBoard(new tBox);
  auto* element = new oElement(box);
  element->Init(0, 0, tRotation(512), QStringLiteral("E"), QString(), nullptr, nullptr, QString(), QString());
  box->InsertObject(element, nullptr);
  auto* signal = AddToBoard(new oSignal);
  AddTo(signal, new oContactRef(signal))->Assign(element, nullptr, QString());
  oWire* wire = AddTo(signal, NewWire(100, 0, 2000, 0, 1));
  oGroup group(element, false);  // container: the box
  group.FixAfterMove(tRotation(512));
  EXPECT_EQ(wire->GetEndPoint(0).x, 100);
}

TEST_F(GroupEditTest, AnEmptyDrawingTakesTheGridLayersAndKind)
{
  m_drawing.AddDefaultBoardLayers();
  AddToBoard(NewWire(0, 0, 100, 0, 1));
  m_drawing.SetAlwaysVectorFont(true);
  m_drawing.SetFileName(QStringLiteral("/tmp/source.brd"));
  auto group = ContentGroup();
  std::unique_ptr<oDrawing> copy(group->NewDrawingLikeOwn());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Layers().Count(), m_drawing.Layers().Count());
  EXPECT_TRUE(copy->GetAlwaysVectorFont());
  auto head = [](const QString& text) { return text.left(text.indexOf(QStringLiteral("</layers>"))); };
  EXPECT_EQ(head(copy->ToXmlString()), head(m_drawing.ToXmlString()));
  EXPECT_TRUE(copy->ToXmlString().contains(QStringLiteral("<board>")));
  // A board of its own, empty: nothing of the source board comes along.
  ASSERT_NE(copy->GetBoard(), nullptr);
  EXPECT_NE(static_cast<oAny*>(copy->GetBoard()), static_cast<oAny*>(m_board));
  EXPECT_TRUE(copy->GetBoard()->Empty());
  EXPECT_FALSE(m_board->Empty());
}
}  // namespace
