// Owning object lists: removal during walks, nested walks, shared blocks,
// deletion order and the fatal errors of a broken list.
#include "messages.h"
#include "o_any.h"
#include "objlist.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <sstream>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
// Names of destroyed items, in order.
QStringList g_Deleted;

class tItem : public oAny
{
public:
  explicit tItem(const QString& name, int value = 0) : m_name(name), m_value(value) {}
  ~tItem() override { g_Deleted << m_name; }

  QString GetName() const override { return m_name; }
  oAny* Duplicate() const override { return new tItem(*this); }
  void Exchange(oAny& other) override { std::swap(m_value, static_cast<tItem&>(other).m_value); }
  QString GetClassName() const override { return QStringLiteral("Item"); }
  void WriteXml(cXmlWriter&) const override {}
  bool IsEqual(const oAny& other) const override
  {
    return m_value == static_cast<const tItem&>(other).m_value;
  }

private:
  QString m_name;
  int m_value;
};

// An item whose destructor walks the list it is deleted from.
class tWalkingItem : public tItem
{
public:
  tWalkingItem(const QString& name, cObjList<oAny*>* list) : tItem(name), m_list(list) {}
  ~tWalkingItem() override
  {
    QStringList seen;
    cObjListIterator<oAny*> it;
    for (it.Begin(*m_list); it.Current(); it.Next())
      seen << it.Current()->GetName();
    g_Seen << GetName() + ":" + seen.join(",");
  }
  static QStringList g_Seen;

private:
  cObjList<oAny*>* m_list;
};
QStringList tWalkingItem::g_Seen;

// The names of the live objects.
QStringList Names(const cObjListBase& list)
{
  QStringList names;
  for (oAny* object : list.ToVector())
    names << object->GetName();
  return names;
}

// Fills a list with items named a, b, c ... and answers them.
QVector<tItem*> Fill(cObjList<oAny*>& list, const QString& names)
{
  QVector<tItem*> items;
  for (const QChar c : names)
  {
    items.append(new tItem(QString(c)));
    list.Insert(items.last());
  }
  return items;
}

class ObjListTest : public ::testing::Test
{
protected:
  void SetUp() override { g_Deleted.clear(); }
};

TEST_F(ObjListTest, EmptyListHasNothingToWalk)
{
  cObjList<oAny*> list;
  cObjListIterator<oAny*> it;
  it.Begin(list);
  EXPECT_EQ(it.Current(), nullptr);
  EXPECT_FALSE(it.Next());
  EXPECT_EQ(list.Count(), 0);
  list.PurgeRemoved();
  EXPECT_EQ(list.EntryCount(), 0);
}

TEST_F(ObjListTest, InsertAppendsOrGoesInFrontOfTheNamedEntry)
{
  cObjList<oAny*> list;
  auto items = Fill(list, "ac");
  tItem* b = new tItem("b");
  list.Insert(b, items[1]);
  list.Insert(new tItem("z"), nullptr);
  list.Insert(new tItem("0"), items[0]);
  EXPECT_EQ(Names(list), QStringList({"0", "a", "b", "c", "z"}));
  EXPECT_EQ(list.First(), list.ToVector().first());
}

// Each row: the list, the objects taken during one walk (taken when the walk
// stands on the trigger), and what the walk visits and leaves.
struct tWalkCase
{
  const char* what;
  const char* content;
  const char* trigger;   // walk position at which the removals happen
  const char* taken;     // objects taken there
  const char* visited;   // what the walk sees
  const char* left;      // live objects afterwards
};

class ObjListWalkTest : public ::testing::TestWithParam<tWalkCase>
{
};

TEST_P(ObjListWalkTest, RemovalDuringAWalkClearsAndSkips)
{
  const tWalkCase& c = GetParam();
  g_Deleted.clear();
  cObjList<oAny*> list;
  auto items = Fill(list, c.content);
  auto item = [&](QChar name) {
    for (tItem* i : items)
      if (i->GetName() == QString(name))
        return i;
    return static_cast<tItem*>(nullptr);
  };
  QVector<oAny*> taken;
  QString visited;
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(list); it.Current(); it.Next())
    {
      visited += it.Current()->GetName();
      if (it.Current()->GetName() == QLatin1String(c.trigger))
        for (const QChar name : QString(c.taken))
        {
          list.Take(item(name));
          taken.append(item(name));
        }
    }
    EXPECT_EQ(list.Count(), QString(c.left).size()) << c.what;
    EXPECT_EQ(list.EntryCount(), QString(c.content).size()) << c.what << ": entries stay until the walk ends";
  }
  EXPECT_EQ(visited, QString(c.visited)) << c.what;
  EXPECT_EQ(Names(list).join(""), QString(c.left)) << c.what;
  EXPECT_EQ(list.EntryCount(), QString(c.left).size()) << c.what << ": purged when the walk ends";
  EXPECT_EQ(list.RemovedCount(), 0);
  EXPECT_TRUE(g_Deleted.isEmpty()) << c.what << ": the list deletes nothing it gave away";
  qDeleteAll(taken);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ObjListWalkTest,
    ::testing::Values(tWalkCase{"current object", "abcd", "b", "b", "abcd", "acd"},
                      tWalkCase{"objects ahead", "abcde", "b", "cd", "abe", "abe"},
                      tWalkCase{"objects behind", "abcd", "c", "ab", "abcd", "cd"},
                      tWalkCase{"every object", "abc", "a", "abc", "a", ""},
                      tWalkCase{"last object", "abc", "c", "c", "abc", "ab"}));

TEST_F(ObjListTest, TakeAnswersTheNextLiveObject)
{
  cObjList<oAny*> list;
  auto items = Fill(list, "abcd");
  EXPECT_EQ(list.Take(items[1]), items[2]);
  EXPECT_EQ(list.EntryCount(), 3) << "unlinked at once without a walk";
  EXPECT_EQ(list.Take(items[3]), nullptr) << "the last one has no successor";
  {
    cObjListIterator<oAny*> it(list);
    EXPECT_EQ(list.Take(items[0]), items[2]);
    EXPECT_EQ(list.EntryCount(), 2) << "cleared, not unlinked, during a walk";
    list.Insert(items[0]);  // entries: null, c, a
    EXPECT_EQ(list.Take(items[2]), items[0]) << "skips the cleared entries";
    EXPECT_EQ(list.Take(items[0]), nullptr);
  }
  EXPECT_EQ(list.EntryCount(), 0);
  EXPECT_TRUE(g_Deleted.isEmpty());
  qDeleteAll(items);
}

TEST_F(ObjListTest, NestedWalksPurgeOnceWhenTheOuterOneEnds)
{
  cObjList<oAny*> list;
  auto items = Fill(list, "abc");
  auto outer = std::make_unique<cObjListIterator<oAny*>>(list);
  {
    cObjListIterator<oAny*> inner(list);
    list.Take(items[0]);
    EXPECT_EQ(list.IterationCount(), 2);
  }
  EXPECT_EQ(list.EntryCount(), 3) << "the outer walk still runs";
  list.Take(items[1]);
  EXPECT_EQ(list.RemovedCount(), 2);
  outer.reset();
  EXPECT_EQ(list.EntryCount(), 1);
  EXPECT_EQ(list.RemovedCount(), 0);
  delete items[0];
  delete items[1];
}

TEST_F(ObjListTest, RepointingAnIteratorPurgesTheListItLeft)
{
  cObjList<oAny*> first;
  cObjList<oAny*> second;
  auto items = Fill(first, "ab");
  Fill(second, "xy");
  cObjListIterator<oAny*> it(first);
  first.Take(items[0]);
  EXPECT_EQ(first.EntryCount(), 2);
  it.Begin(second);
  EXPECT_EQ(first.EntryCount(), 1);
  EXPECT_EQ(first.IterationCount(), 0);
  EXPECT_EQ(second.IterationCount(), 1);
  EXPECT_EQ(it.Current()->GetName(), QStringLiteral("x"));
  delete items[0];
}

TEST_F(ObjListTest, RemovalThroughAnotherShareDuringAWalkIsSafe)
{
  auto list = std::make_unique<cObjList<oAny*>>();
  auto items = Fill(*list, "abc");
  cObjList<oAny*> copy(*list);
  ASSERT_TRUE(copy.SharesBlockWith(*list));
  QString visited;
  cObjListIterator<oAny*> it;
  for (it.Begin(*list); it.Current(); it.Next())
  {
    visited += it.Current()->GetName();
    if (it.Current() == items[0])
    {
      copy.Take(items[0]);  // the entry under the walk
      copy.Take(items[1]);
    }
  }
  EXPECT_EQ(visited, QStringLiteral("ac"));
  EXPECT_EQ(Names(copy), QStringList({"c"}));
  delete items[0];
  delete items[1];
}

TEST_F(ObjListTest, SharedBlockDeletesItsObjectsWithTheLastHandleFrontToBack)
{
  auto a = std::make_unique<cObjList<oAny*>>();
  Fill(*a, "abc");
  auto b = std::make_unique<cObjList<oAny*>>(*a);
  EXPECT_EQ(a->ShareCount(), 2);
  a.reset();
  EXPECT_TRUE(g_Deleted.isEmpty());
  EXPECT_EQ(Names(*b), QStringList({"a", "b", "c"}));
  b.reset();
  EXPECT_EQ(g_Deleted, QStringList({"a", "b", "c"}));
}

TEST_F(ObjListTest, AssignmentReleasesTheFormerBlock)
{
  cObjList<oAny*> a;
  Fill(a, "ab");
  cObjList<oAny*> b;
  Fill(b, "x");
  a = b;
  EXPECT_EQ(g_Deleted, QStringList({"a", "b"}));
  EXPECT_TRUE(a.SharesBlockWith(b));
  a = b;  // same block again: nothing happens
  EXPECT_EQ(a.ShareCount(), 2);
}

TEST_F(ObjListTest, DestroyingAListWithClearedEntriesDeletesOnlyTheLiveOnes)
{
  tItem* taken = nullptr;
  {
    cObjList<oAny*> list;
    auto items = Fill(list, "abc");
    taken = items[1];
    list.BeginIteration();
    list.Take(taken);
    // The list goes while a walk is open on it (as when a container is
    // deleted from inside a walk).
  }
  EXPECT_EQ(g_Deleted, QStringList({"a", "c"}));
  delete taken;
}

TEST_F(ObjListTest, ObjectsOfAListThatGoesDuringAWalkLiveUntilTheWalkEnds)
{
  auto list = std::make_unique<cObjList<oAny*>>();
  Fill(*list, "ab");
  cObjListIterator<oAny*> it(*list);
  list.reset();
  EXPECT_TRUE(g_Deleted.isEmpty());
  EXPECT_EQ(it.Current()->GetName(), QStringLiteral("a"));
  EXPECT_TRUE(it.Next());
  EXPECT_EQ(it.Current()->GetName(), QStringLiteral("b"));
  it.Begin(cObjList<oAny*>());
  EXPECT_EQ(g_Deleted, QStringList({"a", "b"}));
}

TEST_F(ObjListTest, DestructorsSeeTheListWithoutTheDyingObject)
{
  tWalkingItem::g_Seen.clear();
  auto* list = new cObjList<oAny*>;
  list->Insert(new tWalkingItem("a", list));
  list->Insert(new tWalkingItem("b", list));
  list->Insert(new tWalkingItem("c", list));
  delete list;
  EXPECT_EQ(tWalkingItem::g_Seen, QStringList({"a:b,c", "b:c", "c:"}));
  EXPECT_EQ(g_Deleted, QStringList({"a", "b", "c"}));
}

TEST_F(ObjListTest, EqualityPairsLiveObjectsInOrder)
{
  struct tRow
  {
    QVector<int> a;
    QVector<int> b;
    int clearedInA;  // index of an entry of a cleared during a walk, -1 none
    bool equal;
  };
  const tRow rows[] = {
      {{}, {}, -1, true},
      {{1, 2}, {1, 2}, -1, true},
      {{1, 2}, {2, 1}, -1, false},
      {{1, 2}, {1, 2, 3}, -1, false},
      {{1, 9, 2}, {1, 2}, 1, true},
      {{9, 1, 2}, {1, 2}, 0, true},
      {{1, 9, 3}, {1, 2}, 1, false},
  };
  for (const tRow& row : rows)
  {
    cObjList<oAny*> a;
    cObjList<oAny*> b;
    QVector<tItem*> aItems;
    for (int v : row.a)
    {
      aItems.append(new tItem("a", v));
      a.Insert(aItems.last());
    }
    for (int v : row.b)
      b.Insert(new tItem("b", v));
    cObjListIterator<oAny*> walk(a);
    tItem* cleared = row.clearedInA >= 0 ? aItems[row.clearedInA] : nullptr;
    if (cleared)
      a.Take(cleared);
    EXPECT_EQ(a == b, row.equal) << "row " << (&row - rows);
    EXPECT_EQ(b == a, row.equal) << "row " << (&row - rows);
    delete cleared;
  }
}

TEST_F(ObjListTest, TypedIteratorWalksAnyListWithItsOwnStaticType)
{
  cObjList<tItem*> items;
  items.Insert(new tItem("a", 5));
  items.Insert(new tItem("b", 7));
  int sum = 0;
  cObjListIterator<oAny*> it;
  for (it.Begin(items); it.Current(); it.Next())
    sum += it.Current()->GetName() == QLatin1String("b") ? 1 : 0;
  EXPECT_EQ(sum, 1);
  EXPECT_EQ(items.Items().size(), 2);
  EXPECT_EQ(items.First()->GetName(), QStringLiteral("a"));
}

// ---- fatal errors ----

struct tFatalCase
{
  const char* what;
  void (*action)();
  const char* message;
};

void TakeAbsent()
{
  cObjList<oAny*> list;
  auto items = Fill(list, "a");
  list.Take(items[0]);
  list.Take(items[0]);
}

void InsertBeforeAbsent()
{
  cObjList<oAny*> list;
  Fill(list, "a");
  tItem stranger("s");
  list.Insert(new tItem("n"), &stranger);
}

class ObjListFatalTest : public ::testing::TestWithParam<tFatalCase>
{
};

TEST_P(ObjListFatalTest, BrokenListEndsTheProgram)
{
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  const tFatalCase& c = GetParam();
  EXPECT_EXIT(
      {
        static std::istringstream in("\n");
        SetConsoleStreams(&in, nullptr);
        c.action();
      },
      ::testing::ExitedWithCode(1), std::string("ABORT: ") + c.message)
      << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjListFatalTest,
                         ::testing::Values(tFatalCase{"take twice", &TakeAbsent, "'Take\\(Object\\)' failed!"},
                                           tFatalCase{"insert before a stranger", &InsertBeforeAbsent,
                                                      "'Insert before' failed!"}));
}  // namespace
