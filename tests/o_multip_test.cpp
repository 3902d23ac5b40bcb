// Containers with children: walks over the children, bounding rectangles and
// their cache, culling when drawing, copies that share or own their
// children, filtered copies, merging, text lookup and selection marks.
#include "standinobjects.h"

#include "o_drawin.h"
#include "o_multip.h"
#include "o_symbol.h"
#include "o_text.h"
#include "undo.h"

#include <gtest/gtest.h>

extern "C" {
int talvo_test_app_kind = 1;
}

using namespace Standin;

namespace
{
// A device stand-in with the three properties the containers read.
struct tFakeDevice : AnyPlotDevice
{
  int outputKind = 0;
  bool restricted = false;
  tRect clip{0, 0, 100, 100};
  int OutputKind() const override { return outputKind; }
  bool RestrictsDrawing() const override { return restricted; }
  tRect ClipWindow() const override { return clip; }
};

AnyPlotDevice* AsDevice(tFakeDevice& device)
{
  return &device;
}

bool CountVisit(void* argument, oAny*)
{
  ++*static_cast<int*>(argument);
  return true;
}

class ContainersTest : public ::testing::Test
{
};
}  // namespace

TEST_F(ContainersTest, EmptyContainerAnswersNothingAndDrawsNothing)
{
  tBox box;
  tFakeDevice device;
  int visits = 0;
  EXPECT_TRUE(box.Empty());
  EXPECT_TRUE(box.GetBoundingRect().IsEmpty());
  EXPECT_EQ(box.GetBoundingRect(), tRect());
  EXPECT_FALSE(box.ForEachObject(&visits, CountVisit));
  EXPECT_EQ(visits, 0);
  tLeaf stranger;
  EXPECT_FALSE(box.CheckChild(&stranger));
  EXPECT_FALSE(box.Uses(&stranger, false));
  box.Draw(AsDevice(device), nullptr, tTransform::Identity());  // nothing to draw, no crash
}

TEST_F(ContainersTest, EmptyPackageOrSymbolHasZeroRectangle)
{
  tPackage package;
  tSymbol symbol;
  tBox plain;
  EXPECT_EQ(package.GetBoundingRect(), tRect(0, 0, 0, 0));
  EXPECT_EQ(symbol.GetBoundingRect(), tRect(0, 0, 0, 0));
  EXPECT_TRUE(plain.GetBoundingRect().IsEmpty());
}

TEST_F(ContainersTest, BoundingRectangleIsCachedUntilChangedOrInvalidated)
{
  tBox box;
  tLeaf* a = box.Add(new tLeaf(tRect(0, 0, 10, 10)));
  tLeaf* b = box.Add(new tLeaf(tRect(-5, 20, 3, 30)));
  EXPECT_EQ(box.GetBoundingRect(), tRect(-5, 0, 10, 30));
  EXPECT_TRUE(box.IsRectCached());
  const int asked = a->rectRequests;

  // Answered from the cache: the children are not asked, even when they
  // changed silently.
  b->rect = tRect(100, 100, 200, 200);
  EXPECT_EQ(box.GetBoundingRect(), tRect(-5, 0, 10, 30));
  EXPECT_EQ(a->rectRequests, asked);

  // A change notification of a child reaches the container.
  b->NotifyChanged(nullptr);
  EXPECT_FALSE(box.IsRectCached());
  EXPECT_EQ(box.GetBoundingRect(), tRect(0, 0, 200, 200));

  // One step of the generation makes every cache stale.
  tBox other;
  other.Add(new tLeaf(tRect(1, 1, 2, 2)));
  other.GetBoundingRect();
  a->rect = tRect(-50, -50, 0, 0);
  oBounded::InvalidateAllBoundingRects();
  EXPECT_FALSE(box.IsRectCached());
  EXPECT_FALSE(other.IsRectCached());
  EXPECT_EQ(box.GetBoundingRect(), tRect(-50, -50, 200, 200));
}

TEST_F(ContainersTest, WholeCoordinateRangeIsNeverCached)
{
  tBox box;
  tLeaf* leaf = box.Add(new tLeaf(tRect(-640000000, -640000000, 640000000, 640000000)));
  for (int round = 1; round <= 3; ++round)
  {
    EXPECT_EQ(box.GetBoundingRect(), tRect(-640000000, -640000000, 640000000, 640000000));
    EXPECT_FALSE(box.IsRectCached());
    EXPECT_EQ(leaf->rectRequests, round);
  }
}

TEST_F(ContainersTest, TransformedRectangleLeavesTextsOut)
{
  tStructuredBox box;
  box.Add(new tLeaf(tRect(0, 0, 10, 10)));
  box.Add(new tTextLeaf(tRect(50, 50, 60, 60)));
  EXPECT_EQ(box.GetBoundingRect(), tRect(0, 0, 60, 60));
  EXPECT_EQ(box.GetTransformedBoundingRect(), tRect(0, 0, 10, 10));
}

TEST_F(ContainersTest, WalksVisitEveryChildButUsesStopsAtTheFirst)
{
  tBox box;
  QVector<tLeaf*> leaves;
  for (int i = 0; i < 4; ++i)
    leaves.append(box.Add(new tLeaf(tRect(i, i, i + 1, i + 1))));
  int visits = 0;
  EXPECT_TRUE(box.ForEachObject(&visits, CountVisit));
  EXPECT_EQ(visits, 4);

  tLeaf target;
  leaves[1]->usesTarget = &target;
  EXPECT_TRUE(box.Uses(&target, false));
  EXPECT_EQ(leaves[0]->usesCalls, 1);
  EXPECT_EQ(leaves[1]->usesCalls, 1);
  EXPECT_TRUE(leaves[1]->usesFlag);  // the children are asked with the flag set
  EXPECT_EQ(leaves[2]->usesCalls, 0);
  EXPECT_EQ(leaves[3]->usesCalls, 0);

  EXPECT_TRUE(box.CheckChild(leaves[2]));
  EXPECT_FALSE(box.CheckChild(&target));
}

TEST_F(ContainersTest, ChildRemovedDuringWalkDoesNotDisturbIt)
{
  struct tRemover
  {
    tBox* box;
    oAny* victim;
    int visits;
  };
  tBox box;
  box.Add(new tLeaf);
  tLeaf* second = box.Add(new tLeaf);
  box.Add(new tLeaf);
  tRemover remover{&box, second, 0};
  const int before = LiveLeaves();
  box.ForEachObject(&remover, [](void* argument, oAny* object) {
    auto* r = static_cast<tRemover*>(argument);
    ++r->visits;
    if (r->visits == 1)
    {
      r->box->Take(r->victim);  // the next one goes while the walk stands before it
      delete r->victim;
    }
    (void)object;
    return false;
  });
  EXPECT_EQ(remover.visits, 2);
  EXPECT_EQ(LiveLeaves(), before - 1);
  EXPECT_EQ(box.Children().Count(), 2);
  EXPECT_EQ(box.Children().RemovedCount(), 0);  // purged when the walk ended
}

TEST_F(ContainersTest, DrawingCullsOnScreenAgainstTheClipWindow)
{
  struct tCase
  {
    const char* what;
    int outputKind;
    tRect childRect;
    tRect clip;
    bool drawn;
  };
  const tCase cases[] = {
      {"inside", 0, {10, 10, 20, 20}, {0, 0, 100, 100}, true},
      {"touching the right edge", 0, {100, 10, 120, 20}, {0, 0, 100, 100}, true},
      {"touching the lower edge", 0, {10, -20, 20, 0}, {0, 0, 100, 100}, true},
      {"one unit outside", 0, {101, 10, 120, 20}, {0, 0, 100, 100}, false},
      {"below", 0, {10, -30, 20, -1}, {0, 0, 100, 100}, false},
      {"outside on a pixmap", 1, {500, 500, 600, 600}, {0, 0, 100, 100}, true},
      {"outside on a printer", 2, {500, 500, 600, 600}, {0, 0, 100, 100}, true},
      {"outside on a file device", 3, {500, 500, 600, 600}, {0, 0, 100, 100}, true},
  };
  for (const tCase& c : cases)
  {
    tBox box;
    tLeaf* leaf = box.Add(new tLeaf(c.childRect));
    tFakeDevice device;
    device.outputKind = c.outputKind;
    device.clip = c.clip;
    box.Draw(AsDevice(device), nullptr, tTransform::Identity());
    EXPECT_EQ(leaf->draws, c.drawn ? 1 : 0) << c.what;
  }

  // The rectangle is mapped through the transformation before the test.
  tBox box;
  tLeaf* leaf = box.Add(new tLeaf(tRect(500, 500, 510, 510)));
  tFakeDevice device;
  box.Draw(AsDevice(device), nullptr, tTransform(tRotation(), -450, -450));
  EXPECT_EQ(leaf->draws, 1);
}

TEST_F(ContainersTest, RestrictedDrawingSkipsMarkedPickChildren)
{
  struct tCase
  {
    bool restricted;
    uint32_t flags;
    uint32_t category;
    bool drawn;
  };
  const tCase cases[] = {
      {true, 0x100, 0x80, false}, {true, 0x200, 0x81, false}, {true, 0x100, 0x01, true},
      {true, 0x00F, 0x80, true},  {false, 0x300, 0x80, true},
  };
  for (const tCase& c : cases)
  {
    tStructuredBox box;
    tLeaf* leaf = box.Add(new tLeaf(tRect(0, 0, 1, 1)));
    leaf->SetFlags(c.flags);
    leaf->category = c.category;
    tFakeDevice device;
    device.restricted = c.restricted;
    box.Draw(AsDevice(device), nullptr, tTransform::Identity());
    EXPECT_EQ(leaf->draws, c.drawn ? 1 : 0) << c.restricted << " " << c.flags << " " << c.category;
  }
}

TEST_F(ContainersTest, CopyConstructorSharesChildrenThatTheLastShareDeletes)
{
  const int before = LiveLeaves();
  auto* source = new tBox;
  tLeaf* a = source->Add(new tLeaf);
  source->Add(new tLeaf);
  {
    tBox copy(*source);
    EXPECT_TRUE(copy.Children().SharesBlockWith(source->Children()));
    EXPECT_TRUE(copy.CheckChild(a));
  }
  EXPECT_EQ(LiveLeaves(), before + 2);  // the copy went, the children stay
  EXPECT_EQ(a->GetParent(), source);
  delete source;
  EXPECT_EQ(LiveLeaves(), before);
}

TEST_F(ContainersTest, DuplicateIntoMakesAnIndependentDeepCopy)
{
  const int before = LiveLeaves();
  tBox parent;
  auto* source = parent.Add(new tBox);
  auto* inner = source->Add(new tBox);
  inner->Add(new tLeaf(tRect(0, 0, 5, 5), 1, "a"));
  source->Add(new tLeaf(tRect(1, 1, 2, 2), 2, "b"));

  oAny* duplicate = source->DuplicateInto();
  auto* copy = static_cast<tBox*>(duplicate);
  EXPECT_EQ(copy->GetParent(), nullptr);
  EXPECT_FALSE(copy->Children().SharesBlockWith(source->Children()));
  ASSERT_EQ(copy->Children().Count(), 2);
  auto* innerCopy = static_cast<tBox*>(copy->Children().First());
  EXPECT_NE(innerCopy, inner);
  EXPECT_EQ(innerCopy->GetParent(), copy);
  EXPECT_FALSE(innerCopy->Children().SharesBlockWith(inner->Children()));
  EXPECT_EQ(LiveLeaves(), before + 4);

  delete duplicate;
  EXPECT_EQ(LiveLeaves(), before + 2);
  EXPECT_EQ(source->Children().Count(), 2);
  EXPECT_EQ(inner->Children().Count(), 1);
}

TEST_F(ContainersTest, CopyTransformedFillsAndRenewsTheCopyMap)
{
  tBox source;
  QVector<tLeaf*> children;
  for (int i = 0; i < 3; ++i)
    children.append(source.Add(new tLeaf(tRect(i * 10, 0, i * 10 + 5, 5))));
  const tTransform shift(tRotation(), 1000, 0);

  oAny* first = source.CopyTransformed(shift);
  auto* copy = static_cast<tBox*>(first);
  ASSERT_EQ(source.CopyMap().size(), 3);
  const QVector<oAny*> copies = copy->Children().ToVector();
  ASSERT_EQ(copies.size(), 3);
  for (int i = 0; i < 3; ++i)
  {
    EXPECT_EQ(source.CopyMap().value(children[i]), copies[i]);
    EXPECT_EQ(copies[i]->GetParent(), copy);
    EXPECT_EQ(copies[i]->GetBoundingRect(), tRect(1000 + i * 10, 0, 1005 + i * 10, 5));
  }
  EXPECT_EQ(children[0]->rect, tRect(0, 0, 5, 5));  // the source is untouched

  oAny* second = source.CopyTransformed(shift);
  const QVector<oAny*> secondCopies = static_cast<tBox*>(second)->Children().ToVector();
  ASSERT_EQ(source.CopyMap().size(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(source.CopyMap().value(children[i]), secondCopies[i]);
  delete first;
  delete second;
}

TEST_F(ContainersTest, FilteredCopyDescendsIntoRejectedContainers)
{
  tBox source;
  source.Add(new tLeaf(tRect(0, 0, 1, 1), 1, "A"));
  tLeaf* refused = source.Add(new tLeaf(tRect(0, 0, 1, 1), 1, "B"));
  refused->acceptCopy = false;
  auto* rejectedBox = source.Add(new tBox);  // containers refuse by the root's rule
  rejectedBox->Add(new tLeaf(tRect(0, 0, 1, 1), 1, "C"));
  rejectedBox->Add(new tLeaf(tRect(0, 0, 1, 1), 1, "D"));

  tBox target;
  tCopyFilter filter;
  target.CopyChildrenFiltered(filter, &source, tTransform::Identity());
  QStringList names;
  for (oAny* child : target.Children().ToVector())
  {
    names << child->GetName();
    EXPECT_EQ(child->GetParent(), &target);
  }
  EXPECT_EQ(names, QStringList({"A", "C", "D"}));
  EXPECT_TRUE(filter.objectsLeftOut);
  EXPECT_EQ(source.Children().Count(), 3);
}

TEST_F(ContainersTest, MergeMovesEveryChildAndRemovesTheOther)
{
  const int before = LiveLeaves();
  tBox parent;
  auto* keep = parent.Add(new tBox);
  auto* other = parent.Add(new tBox);
  keep->Add(new tLeaf(tRect(), 0, "k"));
  tLeaf* x = other->Add(new tLeaf(tRect(), 0, "x"));
  tLeaf* y = other->Add(new tLeaf(tRect(), 0, "y"));

  EXPECT_FALSE(keep->MergeFrom(keep));
  EXPECT_EQ(keep->Children().Count(), 1);

  EXPECT_TRUE(keep->MergeFrom(other));
  EXPECT_EQ(keep->Children().Count(), 3);
  EXPECT_EQ(x->GetParent(), keep);
  EXPECT_EQ(y->GetParent(), keep);
  EXPECT_EQ(parent.Children().Count(), 1);
  EXPECT_FALSE(parent.CheckChild(other));
  EXPECT_EQ(LiveLeaves(), before + 3);
}

TEST_F(ContainersTest, MergeInsideADrawingIsOneUndoableMove)
{
  oDrawing drawing;
  auto* board = new tBoard;
  drawing.SetContent(board);
  auto* keep = new tBox;
  auto* other = new tBox;
  board->InsertObject(keep);
  board->InsertObject(other);
  tLeaf* x = new tLeaf;
  other->InsertObject(x);
  EXPECT_TRUE(keep->MergeFrom(other));
  EXPECT_EQ(x->GetParent(), keep);
  EXPECT_TRUE(keep->CheckChild(x));
  EXPECT_FALSE(board->CheckChild(other));
}

TEST_F(ContainersTest, FindChildByNameIgnoresCase)
{
  oSymbol symbol;
  auto addText = [&](const QString& value) {
    oText* text = new oText(&symbol);
    text->SetText(value);
    symbol.Children().InsertAny(text);
    return text;
  };
  tLeaf* plain = new tLeaf;
  plain->text = ">xref";  // not a text object
  symbol.Children().InsertAny(plain);
  oText* name = addText(">NAME");
  oText* xref = addText(">XREF");
  EXPECT_EQ(symbol.FindChildByName(">xref"), xref);
  EXPECT_EQ(symbol.FindChildByName(">Name"), name);
  EXPECT_EQ(symbol.FindChildByName(">VALUE"), nullptr);
  EXPECT_TRUE(symbol.HasXrefText());
}

TEST_F(ContainersTest, SelectionMarksSpreadUpAndClearUpToAMarkedSibling)
{
  tBox top;
  auto* middle = top.Add(new tBox);
  tLeaf* a = middle->Add(new tLeaf);
  tLeaf* b = middle->Add(new tLeaf);

  a->SetFlags(OBJ_SELECTED);
  a->SelectionChanged(true);
  EXPECT_TRUE(middle->HasFlags(OBJ_CHILD_SELECTED));
  EXPECT_TRUE(top.HasFlags(OBJ_CHILD_SELECTED));

  b->SetFlags(OBJ_SELECTED);
  b->SelectionChanged(true);  // stops at the first ancestor that has the mark

  b->ClearFlags(OBJ_UNSELECT_MASK);
  b->SelectionChanged(false);  // a is still marked: nothing clears
  EXPECT_TRUE(middle->HasFlags(OBJ_CHILD_SELECTED));
  EXPECT_TRUE(top.HasFlags(OBJ_CHILD_SELECTED));

  a->ClearFlags(OBJ_UNSELECT_MASK);
  a->SelectionChanged(false);
  EXPECT_FALSE(middle->HasFlags(OBJ_CHILD_SELECTED));
  EXPECT_FALSE(top.HasFlags(OBJ_CHILD_SELECTED));
}

TEST_F(ContainersTest, MarkingCarriesTheChildrenResultsToTheContainer)
{
  tBox box;
  tLeaf* a = box.Add(new tLeaf);
  tLeaf* b = box.Add(new tLeaf);
  a->markBits = 0x400;
  b->markBits = 0x001;
  EXPECT_EQ(box.MarkInArea(tMarkArea::Whole(), nullptr, 0), 0x401u);
  EXPECT_TRUE(box.HasFlags(0x401));

  tBox other;
  tLeaf* c = other.Add(new tLeaf);
  other.Add(new tLeaf);
  EXPECT_FALSE(other.MarkForSelection(0, 0, 0, cBitSet(), false));
  EXPECT_FALSE(other.HasFlags(OBJ_PICK_CONTAINER));
  c->SetFlags(OBJ_PICK_CANDIDATE);
  EXPECT_TRUE(other.MarkForSelection(0, 0, 0, cBitSet(), false));
  EXPECT_TRUE(other.HasFlags(OBJ_PICK_CONTAINER));
  EXPECT_TRUE(c->HasFlags(OBJ_TRANSIENT_MARKS));
}

TEST_F(ContainersTest, AfterChangeRunsOnlyForMarkedContainersAndEditablesClearTransientMarks)
{
  tBox box;
  tLeaf* leaf = box.Add(new tLeaf);
  box.AfterChange();
  EXPECT_EQ(leaf->afterChanges, 0);
  box.SetFlags(OBJ_CHILD_SELECTED);
  box.AfterChange();
  EXPECT_EQ(leaf->afterChanges, 1);

  tEditableBox sheet;
  auto* inner = sheet.Add(new tBox);
  tLeaf* deep = inner->Add(new tLeaf);
  deep->SetFlags(OBJ_TRANSIENT_MARKS | OBJ_SELECTED);
  sheet.SetFlags(OBJ_TRANSIENT_MARKS);
  sheet.AfterChange();
  EXPECT_FALSE(deep->HasFlags(OBJ_TRANSIENT_MARKS));
  EXPECT_TRUE(deep->HasFlags(OBJ_SELECTED));
  EXPECT_FALSE(sheet.HasFlags(OBJ_TRANSIENT_MARKS));
}

TEST_F(ContainersTest, StructuredEqualityComparesTheChildLists)
{
  tStructuredBox a;
  tStructuredBox b;
  tLeaf leaf;
  EXPECT_TRUE(a.IsEqual(b));  // no live children on either side
  EXPECT_FALSE(a.IsEqual(leaf));
  a.Add(new tStructuredBox);
  EXPECT_FALSE(a.IsEqual(b));
  b.Add(new tStructuredBox);
  EXPECT_TRUE(a.IsEqual(b));
}

TEST_F(ContainersTest, ClassNamesAndEditableLookups)
{
  tStructuredBox structured;
  tBox bounded;
  tEditableBox editable;
  EXPECT_EQ(structured.GetClassName(), "Structured");
  EXPECT_EQ(bounded.GetClassName(), "Structured");
  EXPECT_EQ(editable.GetClassName(), "Structured");
  EXPECT_TRUE(editable.FindMatchingObjects("*", nullptr).isNull());
  QString error;
  EXPECT_EQ(editable.FindObjectByName("R1", &error, false), nullptr);
  EXPECT_NE(editable.AsEditable(), nullptr);
  EXPECT_NE(editable.AsBounded(), nullptr);
  EXPECT_EQ(structured.AsBounded(), nullptr);
}

TEST(ContainersDeathTest, ExchangeOfAPlainContainerEndsTheProcess)
{
  tStructuredBox a;
  tStructuredBox b;
  EXPECT_DEATH(a.Exchange(b), "invalid call to oMultiple::Exchange \\(o_multip\\)");
}
