// Object references, persistent-group names, property queries, re-parenting
// and transformed copies.

#include "boarddrawing.h"
#include "o_boardgroup.h"
#include "o_drawin.h"
#include "o_signal.h"
#include "o_wire.h"
#include "objref.h"
#include "settings.h"
#include "standinobjects.h"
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
constexpr int MM = 320000;

TEST(ObjectRef, RestrictingLayer)
{
  const struct
  {
    int objectLayer;
    int asked;
    int expected;
  } cases[] = {
      {41, 1, 41},  {41, 16, 0},  {42, 16, 42}, {42, 1, 0},   {20, 1, 20}, {20, 5, 20},
      {20, 16, 20}, {21, 22, 0},  {21, 21, 21}, {1, 1, 1},    {41, 41, 41}, {41, 20, 0},
  };
  for (const auto& c : cases)
  {
    Standin::tLeaf leaf(tRect(), c.objectLayer);
    EXPECT_EQ(GetRestrictingLayer(&leaf, c.asked), c.expected) << c.objectLayer << " asked " << c.asked;
  }
}

TEST(ObjectRef, ReferencesAreKeptOnBothSides)
{
  Standin::tLeaf x, y, z;
  AddReference(&x, &y);
  AddReference(&x, &z);
  EXPECT_TRUE(x.GetReferencedObjects().contains(&y));
  EXPECT_TRUE(y.GetReferencingObjects().contains(&x));
  RemoveReference(&x, &y);
  EXPECT_FALSE(x.GetReferencedObjects().contains(&y));
  EXPECT_TRUE(y.GetReferencingObjects().isEmpty());
  EXPECT_TRUE(y.GetReferencedObjects().isEmpty());
  // Clearing empties only x's own sets.
  AddReference(&y, &x);
  ClearReferences(&x);
  EXPECT_TRUE(x.GetReferencedObjects().isEmpty());
  EXPECT_TRUE(x.GetReferencingObjects().isEmpty());
  EXPECT_TRUE(z.GetReferencingObjects().contains(&x));
  EXPECT_TRUE(y.GetReferencedObjects().contains(&x));
}

TEST(ObjectRef, UndoableReferencesOutsideADrawingApplyAtOnce)
{
  Standin::tLeaf x, y;
  AddReferenceUndoable(&x, &y);
  EXPECT_TRUE(x.GetReferencedObjects().contains(&y));
  EXPECT_TRUE(y.GetReferencingObjects().contains(&x));
  RemoveReferenceUndoable(&x, &y);
  EXPECT_TRUE(x.GetReferencedObjects().isEmpty());
  EXPECT_TRUE(y.GetReferencingObjects().isEmpty());
}

TEST(ObjectRef, UndoableReferencesAreOneStepThatUndoRestores)
{
  {
    oDrawing drawing;
    Standin::tBox box(&drawing);
    TalvoTest::tUndoRecording undo(drawing);
    cUndoHandler& handler = undo.handler;
    oWire* a = box.Add(new oWire(&box));
    oWire* b = box.Add(new oWire(&box));
    oWire* c = box.Add(new oWire(&box));
    AddReference(a, c);

    drawing.StartUndoStep(QStringLiteral("Reference"));
    AddReferenceUndoable(a, b);
    RemoveReferenceUndoable(a, c);
    drawing.EndUndoStep(0);
    EXPECT_EQ(a->GetReferencedObjects(), tObjectSet({b}));
    EXPECT_EQ(b->GetReferencingObjects(), tObjectSet({a}));
    EXPECT_TRUE(c->GetReferencingObjects().isEmpty());

    handler.Undo();
    EXPECT_EQ(a->GetReferencedObjects(), tObjectSet({c}));
    EXPECT_TRUE(b->GetReferencingObjects().isEmpty());
    EXPECT_EQ(c->GetReferencingObjects(), tObjectSet({a}));

    handler.Redo();
    EXPECT_EQ(a->GetReferencedObjects(), tObjectSet({b}));
    EXPECT_EQ(b->GetReferencingObjects(), tObjectSet({a}));

    drawing.StartUndoStep(QStringLiteral("Clear"));
    ClearReferencesUndoable(a);
    drawing.EndUndoStep(0);
    EXPECT_TRUE(a->GetReferencedObjects().isEmpty());
    handler.Undo();
    EXPECT_EQ(a->GetReferencedObjects(), tObjectSet({b}));
  }
}

TEST(ObjectRef, GroupRefNamesAreLookedUpOneByOne)
{
  std::unique_ptr<oDrawing> drawing;
  oBoard* board = BoardObjects::NewBoardDrawing(drawing);
  oWire* wire = new oWire(board);
  board->AddChild(wire);
  wire->Set(0, 0, MM, 0, 0, 21, 0);
  ASSERT_TRUE(wire->CanJoinGroup());
  // Only "B" exists.
  oBoardGroup* group = new oBoardGroup(board);
  group->SetName(QStringLiteral("B"));
  board->AddChild(group);

  ResolveGroupRefNames(wire, "A  B");
  EXPECT_EQ(GetGroupRefNames(wire), QStringList({"B"}));
  EXPECT_TRUE(group->GetMemberSet().contains(wire));

  ResolveGroupRefNames(wire, "");
  EXPECT_EQ(GetGroupRefNames(wire), QStringList({"B"}));

  // Dropping it again through the group.
  EXPECT_TRUE(RemovePersistentGroupMember(group, wire));
  EXPECT_FALSE(group->GetMemberSet().contains(wire));
  EXPECT_FALSE(RemovePersistentGroupMember(group, wire));
}

TEST(ObjectRef, TransformedCopy)
{
  oWire wire;
  wire.Set(MM, 0, 2 * MM, 0, 0, 21, 0);
  EXPECT_EQ(TransformedCopy(&wire, tTransform::Identity()), nullptr);
  std::unique_ptr<oAny> copy(TransformedCopy(&wire, tTransform(tRotation(1024), 0, 0)));
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->AsWire(), nullptr);
  EXPECT_EQ(copy->AsWire()->GetEndPoint(0), (tPoint{0, MM}));
  EXPECT_EQ(copy->AsWire()->GetEndPoint(1), (tPoint{0, 2 * MM}));
  EXPECT_EQ(wire.GetEndPoint(0), (tPoint{MM, 0}));
  // A kind that cannot map its points gives no copy.
  Standin::tLeaf leaf;
  EXPECT_EQ(TransformedCopy(&leaf, tTransform(tRotation(1024), 0, 0)), nullptr);
}

TEST(ObjectRef, ChangeableAndEffectivePropertyIds)
{
  oDrawing drawing;
  tLayerAttributeTable& table = drawing.EditParameters().LayerAttributes();
  for (int layer = 1; layer < 256; ++layer)
    table.flags[layer] = 0x0F;
  Standin::tBox box(&drawing);
  oSignal signal(&drawing);

  oWire wire(&box);
  wire.Set(0, 0, MM, 0, 10, 21, 0);
  EXPECT_TRUE(GetChangeablePropertyIds(&wire, cBitSet()).IsEmpty());
  EXPECT_TRUE(GetChangeablePropertyIds(&wire, cBitSet{4, 5, 3, cBitSet::BSE}).IsEmpty());  // cap: straight
  EXPECT_EQ(GetChangeablePropertyIds(&wire, cBitSet{0, 1, 2, 3, cBitSet::BSE}), (cBitSet{0, 1, 2, cBitSet::BSE}));
  EXPECT_TRUE(HasProperty(&wire, 76));
  EXPECT_FALSE(HasProperty(&wire, 4));

  const cBitSet plain = GetEffectivePropertyIds(&wire);
  for (int id : {58, 80, 126, 92})
    EXPECT_FALSE(plain.Contains(id)) << id;
  for (int id : {46, 48, 74, 84, 86, 145})
    EXPECT_TRUE(plain.Contains(id)) << id;

  oWire trace(&signal);
  trace.Set(0, 0, MM, 0, 10, 1, 0);
  const cBitSet routed = GetEffectivePropertyIds(&trace);
  EXPECT_TRUE(routed.Contains(58));
  EXPECT_TRUE(routed.Contains(92));

  oWire air(&signal);
  air.Set(0, 0, MM, 0, 0, 19, 0);
  const cBitSet airwire = GetEffectivePropertyIds(&air);
  for (int id : {128, 58})
    EXPECT_TRUE(airwire.Contains(id)) << id;
  for (int id : {46, 74, 80, 84, 86, 145})
    EXPECT_FALSE(airwire.Contains(id)) << id;
}

TEST(ObjectRef, CopiesAndDetachedLists)
{
  Standin::tStructuredBox root;
  oWire source;
  source.Set(0, 0, MM, MM, 10, 21, 0);
  oAny* copy = AddCopyOf(&root, &source);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &source);
  EXPECT_EQ(copy->GetParent(), &root);
  EXPECT_TRUE(root.GetChildLists().first()->Contains(copy));
  EXPECT_TRUE(copy->IsEqual(source));

  Standin::tStructuredBox shared(root);
  cObjListBase* list = shared.GetChildLists().first();
  // A copy shares its child list until it is detached.
  ASSERT_TRUE(list->SharesBlockWith(*root.GetChildLists().first()));
  DetachChildLists(&shared);
  EXPECT_FALSE(shared.GetChildLists().first()->SharesBlockWith(*root.GetChildLists().first()));
  EXPECT_TRUE(shared.GetChildLists().first()->IsEmpty());
  EXPECT_TRUE(root.GetChildLists().first()->Contains(copy));
}

TEST(ObjectRef, MoveToParentRemovesTheEmptiedParentUnlessKept)
{
  for (bool keepEmpty : {false, true})
  {
    Standin::tStructuredBox root;
    Standin::tBox* from = root.Add(new Standin::tBox(&root));
    Standin::tBox* to = root.Add(new Standin::tBox(&root));
    oWire* wire = from->Add(new oWire(from));
    wire->Set(0, 0, MM, 0, 0, 21, 0);
    EXPECT_TRUE(MoveToParent(wire, to, keepEmpty));
    EXPECT_EQ(wire->GetParent(), to);
    EXPECT_TRUE(to->GetChildLists().first()->Contains(wire));
    EXPECT_EQ(root.GetChildLists().first()->Contains(from), keepEmpty) << keepEmpty;
    EXPECT_TRUE(root.GetChildLists().first()->Contains(to));
  }
}
}  // namespace
