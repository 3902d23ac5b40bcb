// The selection of a drawing: the selection set and the selection marks,
// selected ancestors, groups that stand for their members, recursive
// selection and what the observers hear.
#include "standinobjects.h"

#include "drawobservers.h"
#include "o_drawin.h"
#include "o_group.h"
#include "selection.h"
#include "settings.h"

#include <gtest/gtest.h>

extern "C" {
int talvo_test_app_kind = 1;
}

using namespace Standin;

namespace
{
class tSelectionObserver : public cObserver
{
public:
  tSelectionObserver() : cObserver(7) {}
  void ObjectSelected(oAny* object) override { log << "+" + object->GetName(); }
  void ObjectDeselected(oAny* object) override { log << "-" + object->GetName(); }
  void ObjectsSelected(const QVector<oAny*>& objects) override { log << "+" + Names(objects); }
  void ObjectsDeselected(const QVector<oAny*>& objects) override { log << "-" + Names(objects); }
  static QString Names(const QVector<oAny*>& objects)
  {
    QStringList names;
    for (oAny* object : objects)
      names << object->GetName();
    return "[" + names.join(",") + "]";
  }
  QStringList log;
};

class tNamedBox : public tBox
{
public:
  explicit tNamedBox(const QString& name) : m_name(name) {}
  QString GetName() const override { return m_name; }

private:
  QString m_name;
};

// A board drawing whose objects are all selectable: board > box "B" >
// leaves "a", "b"; board > leaf "c".
class SelectionTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    board = new tBoard;
    drawing.SetContent(board);
    for (unsigned char& flags : drawing.EditParameters().LayerAttributes().flags)
      flags = 0x0F;
    box = new tNamedBox("B");
    board->InsertObject(box);
    a = new tLeaf(tRect(), 1, "a");
    b = new tLeaf(tRect(), 1, "b");
    box->InsertObject(a);
    box->InsertObject(b);
    c = new tLeaf(tRect(), 1, "c");
    board->InsertObject(c);
    drawing.GetObserverManager()->SetEnabled(true);
    drawing.AddObserver(&observer);
  }
  void TearDown() override
  {
    drawing.RemoveObserver(&observer);
  }

  QStringList Selected()
  {
    QStringList names;
    for (oAny* object : drawing.GetSelectionModel()->Objects())
      names << object->GetName();
    return names;
  }

  oDrawing drawing;
  tBoard* board = nullptr;
  tNamedBox* box = nullptr;
  tLeaf* a = nullptr;
  tLeaf* b = nullptr;
  tLeaf* c = nullptr;
  tSelectionObserver observer;
};
}  // namespace

TEST_F(SelectionTest, SelectingMarksTheObjectAndItsAncestors)
{
  drawing.SetSelected(a, true);
  EXPECT_TRUE(drawing.IsSelected(a));
  EXPECT_EQ(a->GetFlags() & OBJ_SELECTED, uint32_t(OBJ_SELECTED));
  EXPECT_TRUE(box->HasFlags(OBJ_CHILD_SELECTED));
  EXPECT_TRUE(board->HasFlags(OBJ_CHILD_SELECTED));
  EXPECT_FALSE(box->HasFlags(OBJ_SELECTED));
  EXPECT_TRUE(observer.log.isEmpty());  // SetSelected tells no observer

  // Partial marks (a wire's one end) are kept.
  c->SetFlags(0x1);
  drawing.SetSelected(c, true);
  EXPECT_EQ(c->GetFlags() & OBJ_SELECTED, 0x1u);
  EXPECT_EQ(Selected(), QStringList({"a", "c"}));

  // Selecting again adds no duplicate.
  drawing.SetSelected(a, true);
  EXPECT_EQ(Selected(), QStringList({"a", "c"}));

  drawing.SetSelected(a, false);
  EXPECT_FALSE(drawing.IsSelected(a));
  EXPECT_FALSE(a->HasFlags(OBJ_UNSELECT_MASK));
  EXPECT_FALSE(box->HasFlags(OBJ_CHILD_SELECTED));  // no marked child left in the box
  EXPECT_TRUE(board->HasFlags(OBJ_CHILD_SELECTED));  // c is still marked
}

TEST_F(SelectionTest, ChildOfASelectedParentIsMarkedUpwardsButNotAdded)
{
  drawing.SetSelected(box, true);
  EXPECT_EQ(Selected(), QStringList({"B"}));
  drawing.SetSelected(a, true);
  EXPECT_EQ(Selected(), QStringList({"B"}));
  EXPECT_FALSE(a->HasFlags(OBJ_SELECTED));
  EXPECT_TRUE(box->HasFlags(OBJ_CHILD_SELECTED));
  EXPECT_TRUE(drawing.HasSelectedAncestor(a));
  EXPECT_FALSE(drawing.HasSelectedAncestor(c));
}

TEST_F(SelectionTest, AncestorWalkStopsAtAnUnselectableAncestor)
{
  struct tHiddenBox : public tNamedBox
  {
    tHiddenBox() : tNamedBox("H") {}
    bool IsSelectable(tLayerDisplayTable) const override { return false; }
  };
  auto* hidden = new tHiddenBox;
  box->InsertObject(hidden);
  auto* deep = new tLeaf(tRect(), 1, "d");
  hidden->InsertObject(deep);
  drawing.SetSelected(box, true);
  EXPECT_TRUE(drawing.HasSelectedAncestor(hidden));
  EXPECT_FALSE(drawing.HasSelectedAncestor(deep));  // the walk ends at H
  drawing.SetSelected(deep, true);
  EXPECT_EQ(Selected(), QStringList({"B", "d"}));
}

TEST_F(SelectionTest, GroupsStandForTheirMembers)
{
  // The group of the box alone stands for the box.
  oGroup group(box, false);
  ASSERT_EQ(group.Members(), (QVector<oAny*>{box}));
  drawing.SetSelected(&group, true);
  EXPECT_EQ(Selected(), QStringList({"B"}));
  EXPECT_FALSE(drawing.IsSelected(&group));
  drawing.SetSelected(&group, false);
  EXPECT_TRUE(Selected().isEmpty());
}

TEST_F(SelectionTest, RecursiveSelectionTellsOnlyAboutNewlySelectedObjects)
{
  drawing.SetSelected(a, true);  // silently, before the observer listens
  observer.log.clear();
  drawing.SelectRecursive(box);
  EXPECT_EQ(observer.log, QStringList({"+b", "+B"}));
  EXPECT_EQ(Selected(), QStringList({"a", "b", "B"}));

  observer.log.clear();
  drawing.SelectRecursive(box);  // everything is selected already
  EXPECT_TRUE(observer.log.isEmpty());

  drawing.UnselectRecursive(box);
  EXPECT_EQ(observer.log, QStringList({"-a", "-b", "-B"}));
  EXPECT_TRUE(Selected().isEmpty());
  EXPECT_FALSE(box->HasFlags(OBJ_UNSELECT_MASK));
}

TEST_F(SelectionTest, VectorOperationsTellTheObserversOnce)
{
  drawing.SelectObjects({});
  drawing.UnselectObjects({});
  drawing.ClearSelection();
  EXPECT_TRUE(observer.log.isEmpty());

  drawing.SelectObjects({c, a});
  EXPECT_EQ(observer.log, QStringList({"+[c,a]"}));
  EXPECT_EQ(Selected(), QStringList({"c", "a"}));
  drawing.UnselectObjects({a});
  EXPECT_EQ(observer.log.last(), "-[a]");
  EXPECT_EQ(Selected(), QStringList({"c"}));

  drawing.SelectObjects({a, box});
  observer.log.clear();
  drawing.ClearSelection();
  EXPECT_EQ(observer.log, QStringList({"-[c,a,B]"}));
  EXPECT_TRUE(Selected().isEmpty());
  for (oAny* object : QVector<oAny*>{board, box, a, b, c})
    EXPECT_FALSE(object->HasFlags(OBJ_UNSELECT_MASK)) << object->GetName().toStdString();
}

TEST_F(SelectionTest, SelectedObjectsByTypeKeepTheSelectionOrder)
{
  auto* text = new tTextLeaf(tRect(), 1, "t");
  text->text = "x";
  board->InsertObject(text);
  drawing.SelectObjects({c, text, a});
  EXPECT_EQ(drawing.GetSelectedObjects(OBJTYPE_TEXT), QVector<oAny*>({text}));
  EXPECT_EQ(drawing.GetSelectedObjects(OBJTYPE_NONE), QVector<oAny*>({c, a}));
  QVector<oAny*> collected{board};
  drawing.AppendSelectedObjects(OBJTYPE_NONE, collected);
  EXPECT_EQ(collected, QVector<oAny*>({board, c, a}));
}

TEST_F(SelectionTest, CopyOfADrawingHasItsOwnEmptySelection)
{
  drawing.SelectObjects({a});
  oDrawing copy(drawing);
  EXPECT_TRUE(copy.GetSelectionModel()->IsEmpty());
  EXPECT_NE(copy.GetSelectionModel(), drawing.GetSelectionModel());
  EXPECT_TRUE(drawing.IsSelected(a));
  copy.SetParent(nullptr);
}

TEST(DocumentSelection, OrderedSetWithoutDuplicates)
{
  cDocumentSelection selection;
  tLeaf a;
  tLeaf b;
  EXPECT_TRUE(selection.IsEmpty());
  EXPECT_TRUE(selection.Add(&a));
  EXPECT_TRUE(selection.Add(&b));
  EXPECT_FALSE(selection.Add(&a));
  EXPECT_FALSE(selection.Add(nullptr));
  EXPECT_EQ(selection.Objects(), QVector<oAny*>({&a, &b}));
  EXPECT_TRUE(selection.Remove(&a));
  EXPECT_FALSE(selection.Remove(&a));
  EXPECT_TRUE(selection.Add(&a));
  EXPECT_EQ(selection.Objects(), QVector<oAny*>({&b, &a}));
  selection.Clear();
  EXPECT_FALSE(selection.Contains(&b));
  EXPECT_TRUE(selection.IsEmpty());
}

TEST(DocumentSelectionSet, ToggleAddsWhatIsMissingAndRemovesWhatIsHeld)
{
  tLeaf a, b;
  cDocumentSelection selection;
  selection.Add(&b);
  EXPECT_TRUE(selection.Toggle(&a));
  EXPECT_FALSE(selection.Toggle(&a));
  EXPECT_EQ(selection.Objects(), QVector<oAny*>({&b}));
  EXPECT_FALSE(selection.Contains(&a));
  EXPECT_FALSE(selection.Toggle(&b));
  EXPECT_TRUE(selection.IsEmpty());
}

TEST(DocumentSelectionSet, CopiesAndReplacementKeepEachObjectOnce)
{
  tLeaf a, b, c;
  const cDocumentSelection from({&a, &b, &a, nullptr});
  EXPECT_EQ(from.Objects(), QVector<oAny*>({&a, &b}));
  const iDocumentSelection& asInterface = from;
  cDocumentSelection copy(asInterface);
  EXPECT_EQ(copy.Objects(), from.Objects());
  cDocumentSelection other({&c});
  other = asInterface;
  EXPECT_EQ(other.Objects(), QVector<oAny*>({&a, &b}));
  EXPECT_FALSE(other.Contains(&c));
  other.Replace(other);
  EXPECT_EQ(other.Count(), 2);
}
