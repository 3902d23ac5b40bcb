// Selection groups: which objects the walk yields and in what order, the
// marks a group sets and clears, the member-wise operations (properties,
// locking, transformation, connection, repainting, marking) and undo of a
// group operation as one step.
#include "o_drawin.h"
#include "o_group.h"
#include "o_wire.h"
#include "standinobjects.h"
#include "support/standinowner.h"
#include "support/undofixture.h"
#include "undo.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
using Standin::tBox;

QStringList g_Calls;

// A member with the fields the group operations change. Its setters change
// the object through its drawing (undoable) when it lies in one.
class tPiece : public oAny
{
public:
  explicit tPiece(const QString& name, uint32_t category = 0x80, int layer = 1)
      : m_name(name), m_category(category), m_layer(layer)
  {
  }
  QString GetName() const override { return m_name; }
  oAny* Duplicate() const override { return new tPiece(*this); }
  void Exchange(oAny& other) override
  {
    auto& piece = static_cast<tPiece&>(other);
    std::swap(width, piece.width);
    std::swap(locked, piece.locked);
    std::swap(x, piece.x);
    std::swap(m_layer, piece.m_layer);
  }
  QString GetClassName() const override { return QStringLiteral("Piece"); }
  void WriteXml(cXmlWriter&) const override {}
  uint32_t GetPickCategory() const override { return m_category; }
  int GetLayer() const override { return m_layer; }
  bool IsOnLayer(int layer) const override { return layer == m_layer; }
  bool IsLocked() const override { return locked; }
  tRect GetBoundingRect() const override { return tRect(x, 0, x + 10, 10); }
  const cBitSet& GetPropertyIds() const override
  {
    static const cBitSet ids{PROP_LAYER, PROP_WIDTH};
    return ids;
  }
  bool CanChangeProperty(int id) const override { return id == PROP_WIDTH || id == PROP_LAYER; }

  bool ChangeWidth(int value) override
  {
    if (value == width)
      return false;
    Change([&] { width = value; });
    return true;
  }
  bool ChangeLocked(bool value) override
  {
    if (value == locked)
      return false;
    Change([&] { locked = value; });
    return true;
  }
  bool ChangeLayer(uint8_t value) override
  {
    Change([&] { m_layer = value; });
    return true;
  }
  void Transform(const tTransform& transform, bool onSheet) override
  {
    int y = 0;
    transform.TransformPoint(x, y);
    g_Calls << QStringLiteral("transform %1 %2").arg(m_name).arg(onSheet);
  }
  bool ConnectInParent(int, int) override
  {
    g_Calls << QStringLiteral("connect ") + m_name;
    return connects;
  }
  bool MarkForSelection(int32_t, int32_t, int, cBitSet, bool alsoMarked) override
  {
    g_Calls << QStringLiteral("mark %1 %2").arg(m_name).arg(alsoMarked);
    return true;
  }

  int width = 10;
  bool locked = false;
  int x = 0;
  bool connects = true;

private:
  template <class F>
  void Change(F action)
  {
    if (oDrawing* drawing = GetDrawing())
      drawing->ModifyWithUndo(this, action);
    else
      action();
  }

  QString m_name;
  uint32_t m_category;
  int m_layer;
};

class tElementBox : public tBox
{
public:
  using tBox::tBox;
  STANDIN_KIND(Element)
  oAny* Duplicate() const override { return new tElementBox(*this); }
  QString GetName() const override { return QStringLiteral("E"); }
};

class tPolygonBox : public tBox
{
public:
  using tBox::tBox;
  STANDIN_KIND(Polygon)
  oAny* Duplicate() const override { return new tPolygonBox(*this); }
  bool ChangeLocked(bool value) override
  {
    locked = value;
    return true;
  }
  bool locked = false;
};

class tWirePiece : public tPiece
{
public:
  using tPiece::tPiece;
  STANDIN_KIND(Wire)
};

class tPersistentGroup : public tPiece
{
public:
  using tPiece::tPiece;
  STANDIN_KIND(BaseGroup)
};

// A signal that holds the "Class" property and may refuse it.
class tSignalBox : public tBox
{
public:
  using tBox::tBox;
  STANDIN_KIND(Signal)
  oAny* Duplicate() const override { return new tSignalBox(*this); }
  const cBitSet& GetPropertyIds() const override
  {
    static const cBitSet ids{PROP_CLASS};
    return ids;
  }
  bool CanChangeProperty(int id) const override { return id == PROP_CLASS && allowClass; }
  bool ChangeClass(uint8_t value) override
  {
    g_Calls << QStringLiteral("class %1").arg(value);
    return true;
  }
  void Optimize(const cBitSet&) override { g_Calls << QStringLiteral("optimize signal"); }
  bool allowClass = true;
};

// A sheet that marks the child that asks as connected.
class tSheetBox : public tBox
{
public:
  using tBox::tBox;
  STANDIN_KIND(Sheet)
  oAny* Duplicate() const override { return new tSheetBox(*this); }
  void MarkConnected(oAny* child, bool flag, int) override
  {
    if (!child)
      return;
    if (flag)
      child->SetFlags(OBJ_SHEET_CONNECTED);
    else
      child->ClearFlags(OBJ_SHEET_CONNECTED);
    g_Calls << QStringLiteral("marked %1 %2").arg(child->GetName()).arg(flag);
  }
};

QStringList Names(const oGroup& group)
{
  QStringList names;
  for (oAny* member : group.Members())
    names << member->GetName();
  return names;
}

class GroupTest : public ::testing::Test
{
protected:
  void SetUp() override { g_Calls.clear(); }

  template <class T>
  T* Add(oAny* parent, T* child)
  {
    parent->InsertObject(child, nullptr);
    return child;
  }
};

// A container with a name and a pick category.
class tNamedBox : public tBox
{
public:
  tNamedBox(const QString& name, uint32_t category) : m_name(name), m_category(category) {}
  QString GetName() const override { return m_name; }
  uint32_t GetPickCategory() const override { return m_category; }

private:
  QString m_name;
  uint32_t m_category;
};

// The walk over a board: selected objects are yielded (and the marked
// children of an element right after it); owner-only objects are walked
// into; an object carrying a selection and an owner mark is yielded only when
// its pick category says it is taken whole.
TEST_F(GroupTest, ContentGroupWalkYieldsMembersDepthFirst)
{
  struct tCase
  {
    const char* title;
    uint32_t ownerCategory;
    uint32_t ownerFlags;
    QStringList expected;
  };
  const tCase cases[] = {
      {"owner only: walked into", 0x80, 0x400, {"E", "pad1", "owned", "after"}},
      {"selected owner taken whole", 0x80, 0x401, {"E", "pad1", "owner", "after"}},
      {"selected owner not taken whole", 0x00, 0x401, {"E", "pad1", "owned", "after"}},
      {"owner not marked", 0x80, 0x000, {"E", "pad1", "after"}},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.title);
    tBox board;
    auto* element = Add(&board, new tElementBox);
    auto* pad1 = Add(element, new tPiece("pad1"));
    Add(element, new tPiece("pad2"));
    auto* owner = Add(&board, new tNamedBox("owner", c.ownerCategory));
    auto* owned = Add(owner, new tPiece("owned"));
    Add(&board, new tPiece("unselected"));
    auto* after = Add(&board, new tPiece("after"));

    oGroup group(&board, true);
    EXPECT_EQ(group.GetMask(), 0xFFFu);
    element->SetFlags(0x1);
    pad1->SetFlags(0x1);
    owned->SetFlags(0x1);
    after->SetFlags(0x1);
    owner->SetFlags(c.ownerFlags);
    EXPECT_EQ(Names(group), c.expected);
    EXPECT_EQ(group.GetMemberCount(), c.expected.size());
    EXPECT_FALSE(group.Empty());
  }
}

TEST_F(GroupTest, OwnerMarkWalksIntoBoxes)
{
  tBox board;
  Add(&board, new tPiece("a"));
  auto* box = Add(&board, new tBox);
  auto* inner = Add(box, new tPiece("inner"));
  auto* last = Add(&board, new tPiece("last"));
  oGroup group(&board, true);
  box->SetFlags(0x400);
  inner->SetFlags(0x2);
  last->SetFlags(0x800);
  EXPECT_EQ(Names(group), (QStringList{"inner", "last"}));
}

// Members removed from their lists during a walk do not disturb it.
TEST_F(GroupTest, WalkSurvivesRemovalOfTheCurrentMember)
{
  tBox board;
  QVector<tPiece*> pieces;
  for (const char* name : {"a", "b", "c", "d"})
    pieces << Add(&board, new tPiece(name));
  oGroup group(&board, true);
  for (tPiece* piece : pieces)
    piece->SetFlags(0x1);
  QStringList seen;
  for (cGroupIterator it(group); it.Current(); it.Next())
  {
    oAny* member = it.Current();
    seen << member->GetName();
    if (member->GetName() == "b" || member->GetName() == "c")
    {
      board.RemoveChild(member, true);
      delete member;
    }
  }
  EXPECT_EQ(seen, (QStringList{"a", "b", "c", "d"}));
  EXPECT_EQ(Names(group), (QStringList{"a", "d"}));
  EXPECT_EQ(board.Children().EntryCount(), 2);  // compacted when the walk ended
}

TEST_F(GroupTest, OneObjectGroupMarksObjectAndContainer)
{
  struct tCase
  {
    bool persistent;
    uint32_t mask;
  };
  for (const tCase& c : {tCase{false, 0x3F0}, tCase{true, 0xBF0}})
  {
    SCOPED_TRACE(c.persistent);
    tBox sheet;
    Add(&sheet, new tPiece("before"))->SetFlags(0x20);  // stale mark, cleared by the group
    oAny* object = c.persistent ? static_cast<oAny*>(new tPersistentGroup("object"))
                                : static_cast<oAny*>(new tWirePiece("object"));
    Add(&sheet, object);
    Add(&sheet, new tPiece("other"))->SetFlags(0x1);  // selection marks are not this group's
    {
      oGroup group(object, false);
      EXPECT_EQ(group.GetMask(), c.mask);
      EXPECT_EQ(group.GetContainer(), &sheet);
      EXPECT_TRUE(object->HasFlags(0x100));
      EXPECT_TRUE(sheet.HasFlags(0x200));
      EXPECT_EQ(Names(group), QStringList{"object"});
    }
    // The group's end clears its marks (and the transient ones) again.
    EXPECT_FALSE(object->HasFlags(0x3F0));
    EXPECT_FALSE(sheet.HasFlags(0x200));
  }
}

TEST_F(GroupTest, EmptyGroupAnswersNeutralValues)
{
  tBox board;
  Add(&board, new tPiece("idle"));
  oGroup group(&board, true);
  EXPECT_TRUE(group.Empty());
  EXPECT_EQ(group.GetMemberCount(), 0);
  EXPECT_TRUE(group.ConnectInParent(0, 0));
  EXPECT_TRUE(group.CanChangeProperty(PROP_CLASS));
  EXPECT_FALSE(group.ChangeLocked(true));
  EXPECT_FALSE(group.MarkForSelection(0, 0, 0, cBitSet(), false));
  EXPECT_TRUE(group.GetBoundingRect().IsEmpty());

  oGroup orphan(nullptr, true);
  EXPECT_TRUE(orphan.GetChildLists().isEmpty());
  EXPECT_TRUE(orphan.Empty());
}

// Properties go to the nearest owner that holds them, once per member.
TEST_F(GroupTest, ClassChangeReachesTheSignalOncePerMember)
{
  tBox board;
  auto* signal = Add(&board, new tSignalBox);
  Add(signal, new tWirePiece("w1"))->SetFlags(0x3);
  Add(signal, new tWirePiece("w2"))->SetFlags(0x3);
  oGroup group(&board, true);
  for (oAny* w : signal->Children().Items())
    w->SetFlags(0x3);
  signal->SetFlags(0x400);  // the owner of selected objects
  EXPECT_TRUE(group.CanChangeProperty(PROP_CLASS));
  EXPECT_TRUE(group.ChangeClass(3));
  EXPECT_EQ(g_Calls, (QStringList{"class 3", "class 3"}));

  signal->allowClass = false;
  EXPECT_FALSE(group.CanChangeProperty(PROP_CLASS));
  EXPECT_TRUE(group.CanChangeProperty(PROP_WIDTH));
}

TEST_F(GroupTest, LayerChangeOptimisesTheSignalsAfterwards)
{
  tBox board;
  auto* signal = Add(&board, new tSignalBox);
  auto* w1 = Add(signal, new tWirePiece("w1"));
  auto* loose = Add(&board, new tWirePiece("loose"));
  oGroup group(&board, true);
  w1->SetFlags(0x3);
  signal->SetFlags(0x400);
  loose->SetFlags(0x3);
  EXPECT_TRUE(group.ChangeLayer(16));
  EXPECT_EQ(w1->GetLayer(), 16);
  EXPECT_EQ(loose->GetLayer(), 16);
  EXPECT_EQ(g_Calls, QStringList{"optimize signal"});
}

TEST_F(GroupTest, LockingAPolygonNeedsAllItsOutlineWires)
{
  for (bool all : {false, true})
  {
    SCOPED_TRACE(all);
    tBox board;
    auto* polygon = Add(&board, new tPolygonBox);
    auto* e1 = Add(polygon, new tWirePiece("e1"));
    auto* e2 = Add(polygon, new tWirePiece("e2"));
    auto* piece = Add(&board, new tPiece("piece"));
    oGroup group(&board, true);
    e1->SetFlags(0x3);
    polygon->SetFlags(0x400);
    if (all)
      e2->SetFlags(0x3);
    piece->SetFlags(0x1);
    EXPECT_TRUE(group.ChangeLocked(true));
    EXPECT_EQ(polygon->locked, all);
    EXPECT_FALSE(e1->locked);  // outline wires follow their polygon
    EXPECT_TRUE(piece->locked);
  }
}

TEST_F(GroupTest, TransformLeavesLockedMembersInPlace)
{
  tSheetBox sheet;
  auto* free = Add(&sheet, new tPiece("free"));
  auto* fixed = Add(&sheet, new tPiece("fixed"));
  oGroup group(&sheet, true);
  free->SetFlags(0x1);
  fixed->SetFlags(0x1);
  fixed->locked = true;
  group.Transform(tTransform(tRotation(), 100, 0), false);
  EXPECT_EQ(free->x, 100);
  EXPECT_EQ(fixed->x, 0);
  // Members on a sheet are told so.
  EXPECT_EQ(g_Calls, QStringList{"transform free 1"});
}

TEST_F(GroupTest, ConnectingStopsAtTheFirstFailureAndClearsTheMarks)
{
  tSheetBox sheet;
  auto* a = Add(&sheet, new tPiece("a"));
  auto* b = Add(&sheet, new tPiece("b"));
  auto* c = Add(&sheet, new tPiece("c"));
  oGroup group(&sheet, true);
  for (oAny* p : {static_cast<oAny*>(a), static_cast<oAny*>(b), static_cast<oAny*>(c)})
    p->SetFlags(0x1);
  b->connects = false;
  EXPECT_FALSE(group.ConnectInParent(0, 0));
  EXPECT_EQ(g_Calls, (QStringList{"connect a", "marked a 1", "connect b", "marked a 0", "marked b 0",
                                  "marked c 0"}));
  EXPECT_FALSE(a->HasFlags(OBJ_SHEET_CONNECTED));
}

TEST_F(GroupTest, MarkingSkipsMembersAlreadyMarkedInAnObjectGroup)
{
  tBox sheet;
  auto* object = Add(&sheet, new tPiece("object"));
  oGroup group(object, false);
  EXPECT_TRUE(group.MarkForSelection(1, 2, 0, cBitSet(), true));
  EXPECT_EQ(g_Calls, QStringList{"mark object 0"});  // not a drawing's group
  EXPECT_TRUE(object->HasFlags(0x200));

  tBox board;
  auto* selected = Add(&board, new tPiece("selected"));
  oGroup content(&board, true);
  selected->SetFlags(0x1 | 0x200);
  g_Calls.clear();
  EXPECT_TRUE(content.MarkForSelection(0, 0, 0, cBitSet(), false));
  EXPECT_EQ(g_Calls, QStringList{"mark selected 1"});
}

TEST_F(GroupTest, RepaintCoversTheWholeRangeForDimensionAndMillingLayers)
{
  TalvoTest::cStandInOwner owner;
  iDrawingOwner* window = &owner;
  struct tCase
  {
    int layer;
    tRect expected;
  };
  const tCase cases[] = {{1, tRect(5, 0, 15, 10)},
                         {20, tRect(-640000000, -640000000, 640000000, 640000000)},
                         {46, tRect(-640000000, -640000000, 640000000, 640000000)}};
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.layer);
    tBox board;
    auto* piece = Add(&board, new tPiece("p", 0x80, c.layer));
    oGroup group(&board, true);
    piece->SetFlags(0x1);
    owner.invalidated.clear();
    group.RefreshArea(tTransform(tRotation(), 5, 0), window);
    ASSERT_EQ(owner.invalidated.size(), 1);
    EXPECT_EQ(owner.invalidated[0].x1, c.expected.x1);
    EXPECT_EQ(owner.invalidated[0].x2, c.expected.x2);
    EXPECT_EQ(owner.invalidated[0].y2, c.expected.y2);
  }
  // Without a window nothing is repainted.
  tBox board;
  Add(&board, new tPiece("p"))->SetFlags(0x1);
  oGroup group(&board, true);
  owner.invalidated.clear();
  group.RefreshArea(tTransform::Identity(), nullptr);
  EXPECT_TRUE(owner.invalidated.isEmpty());
}

// A segment whose pin references stand at the points given.
class tSegmentBox : public tBox
{
public:
  using tBox::tBox;
  STANDIN_KIND(Segment)
  oAny* Duplicate() const override { return new tSegmentBox(*this); }
  bool HasConnectionAt(int32_t x, int32_t y, int, int) const override { return connected && x == 50 && y == 0; }
  bool connected = false;
};

// A net line of zero length left by a move goes; the lines meeting at its
// point gain or lose their end marks by whether a pin reference stands there.
TEST_F(GroupTest, ZeroLengthNetLinesAreRemovedOnASheet)
{
  for (bool connected : {false, true})
  {
    SCOPED_TRACE(connected);
    tSheetBox sheet;
    auto* segment = Add(&sheet, new tSegmentBox);
    segment->connected = connected;
    auto* zero = Add(segment, new oWire);
    zero->Set(50, 0, 50, 0, 0, 91, 0);
    auto* marked = Add(segment, new oWire);
    marked->Set(50, 0, 50, 100, 0, 91, 0);
    auto* unmarked = Add(segment, new oWire);
    unmarked->Set(0, 0, 50, 0, 0, 91, 0);
    oGroup group(&sheet, true);
    segment->SetFlags(0x400);
    zero->SetFlags(0x1);
    marked->SetFlags(0x1);
    group.Transform(tTransform::Identity(), false);
    EXPECT_EQ(segment->Children().Count(), 2);
    EXPECT_FALSE(segment->Children().Contains(zero));
    EXPECT_EQ(marked->GetFlags() & 0xF, connected ? 0u : 0x1u);
    EXPECT_EQ(unmarked->GetFlags() & 0xF, connected ? 0u : 0x2u);
  }
}

// A group that goes tells its drawing's window to drop every reference to it.
TEST_F(GroupTest, EndOfAGroupIsToldToTheWindow)
{
  TalvoTest::cStandInOwner owner;
  iDrawingOwner* window = &owner;
  oDrawing drawing;
  drawing.SetOwnerDocument(window);
  auto* board = new tBox;
  board->SetParent(&drawing);
  std::unique_ptr<tBox> boardOwner(board);
  auto* piece = Add(board, new tPiece("p"));
  auto* group = new oGroup(board, true);
  piece->SetFlags(0x1 | 0x10);
  delete group;
  EXPECT_EQ(owner.droppedReferences, QVector<oAny*>{group});
  EXPECT_EQ(piece->GetFlags() & 0xFFF, 0u);
  drawing.SetOwnerDocument(nullptr);
}

// ---- Undo ----

struct tPieceState
{
  int width;
  bool locked;
  int layer;
  bool operator==(const tPieceState& o) const { return width == o.width && locked == o.locked && layer == o.layer; }
};

// A group operation inside one undo step is undone whole: every member gets
// back exactly its former state.
TEST_F(GroupTest, GroupOperationsAreOneUndoStep)
{
  struct tOperation
  {
    const char* title;
    bool (*run)(oGroup& group);
  };
  const tOperation operations[] = {
      {"width", [](oGroup& g) { return g.ChangeWidth(42); }},
      {"lock", [](oGroup& g) { return g.ChangeLocked(true); }},
      {"layer", [](oGroup& g) { return g.ChangeLayer(16); }},
  };
  for (const tOperation& operation : operations)
  {
    SCOPED_TRACE(operation.title);
    auto drawing = std::make_unique<oDrawing>();
    TalvoTest::tUndoRecording undo(*drawing);
    cUndoHandler& handler = undo.handler;
    auto* board = new tBox;
    board->SetParent(drawing.get());
    std::unique_ptr<tBox> boardOwner(board);
    QVector<tPiece*> pieces;
    for (int i = 0; i < 3; ++i)
    {
      auto* piece = new tPiece(QStringLiteral("p%1").arg(i));
      piece->width = 10 + i;
      board->Children().Insert(piece);
      piece->SetParent(board);
      pieces << piece;
    }
    auto state = [&] {
      QVector<tPieceState> s;
      for (tPiece* p : pieces)
        s << tPieceState{p->width, p->locked, p->GetLayer()};
      return s;
    };
    const QVector<tPieceState> before = state();
    {
      oGroup group(board, true);
      pieces[0]->SetFlags(0x1);
      pieces[2]->SetFlags(0x1);
      drawing->StartUndoStep(QStringLiteral("group"));
      EXPECT_TRUE(operation.run(group));
      drawing->EndUndoStep(0);
    }
    EXPECT_NE(state(), before);
    EXPECT_EQ(state()[1], before[1]);  // not a member
    EXPECT_EQ(handler.GetStepCount(), 1);
    handler.Undo();
    EXPECT_EQ(state(), before);
    handler.Redo();
    EXPECT_NE(state(), before);
    handler.Clear();
  }
}
}  // namespace
