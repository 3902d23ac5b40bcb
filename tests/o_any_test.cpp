// The design-object root: serial numbers and copies, the tree operations
// outside a drawing, flags, selection marks, owners with a property, change
// notification up the parent chain and the fatal errors of a broken tree.
#include "decomposer.h"
#include "messages.h"
#include "o_any.h"
#include "o_drawin.h"
#include "objlist.h"
#include "settings.h"
#include "talvorc.h"
#include "undo.h"

#include <gtest/gtest.h>


#include <sstream>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
// Records the objects that InformMod names while it lives.
class tInformSpy
{
public:
  tInformSpy()
  {
    m_connection = QObject::connect(cLegacyObserverHelper::Instance(), &cLegacyObserverHelper::InformMod,
                                    [this](const oAny* source) { sources.append(source); });
  }
  ~tInformSpy() { QObject::disconnect(m_connection); }
  int count() const { return sources.size(); }
  void clear() { sources.clear(); }

  QVector<const oAny*> sources;

private:
  QMetaObject::Connection m_connection;
};

// A leaf object.
class tThing : public oAny
{
public:
  explicit tThing(oAny* parent = nullptr, const QString& name = QString()) : oAny(parent), m_name(name) {}

  QString GetName() const override { return m_name; }
  oAny* Duplicate() const override { return new tThing(*this); }
  void Exchange(oAny& other) override { std::swap(m_name, static_cast<tThing&>(other).m_name); }
  QString GetClassName() const override { return QStringLiteral("Thing"); }
  void WriteXml(cXmlWriter&) const override {}
  void Transform(const tTransform& transform, bool flag) override
  {
    transformedWith = transform.TranslationX();
    transformFlag = flag;
  }
  // Named things own the name property (48) and answer an info text.
  const cBitSet& GetPropertyIds() const override
  {
    static const cBitSet named{PROP_NAME, cBitSet::BSE};
    static const cBitSet none;
    return m_name.isEmpty() ? none : named;
  }
  QString GetInfoText() override { return m_name.isEmpty() ? oAny::GetInfoText() : "info of " + m_name; }
  int GetLayer() const override { return layer; }

  int layer = 0;
  int transformedWith = -1;
  bool transformFlag = false;

private:
  QString m_name;
};

// A container with one child list.
class tBox : public tThing
{
public:
  explicit tBox(oAny* parent = nullptr, const QString& name = QString()) : tThing(parent, name) {}

  oAny* Duplicate() const override { return new tBox(*this); }
  QString GetClassName() const override { return QStringLiteral("Box"); }
  bool Empty(int) const override { return m_children.Count() == 0; }
  cObjListBase* FindList(const oAny*) override { return &m_children; }
  QVector<cObjListBase*> GetChildLists() override { return {&m_children}; }
  bool CheckChild(const oAny* object) const override { return m_children.Contains(object); }
  bool Notify(tNotification& notification) override
  {
    if (handles == notification.kind)
      return true;
    return oAny::Notify(notification);
  }

  cObjList<oAny*> m_children;
  int handles = -1;
};

// A box that keeps no list (FindList answers null).
class tListlessBox : public tBox
{
public:
  QString GetClassName() const override { return QStringLiteral("Listless"); }
  cObjListBase* FindList(const oAny*) override { return nullptr; }
};

TEST(ObjectRoot, SerialNumbersGrowAndCopiesTakeNewOnes)
{
  tThing a;
  tThing b;
  EXPECT_EQ(b.GetSerialNumber(), a.GetSerialNumber() + 1);
  EXPECT_EQ(oAny::PeekNextSerialNumber(), b.GetSerialNumber() + 1);

  a.SetFlags(0x123);
  a.SetSpareWord(1);
  a.SetLocated(true);
  a.SetStoredRect(tRect(1, 2, 3, 4));
  a.ReferencedObjects().insert(&b);
  tThing copy(a);
  EXPECT_EQ(copy.GetSerialNumber(), b.GetSerialNumber() + 1);
  EXPECT_EQ(copy.GetFlags(), 0x123u);
  EXPECT_EQ(copy.GetSpareWord(), 0u);
  EXPECT_FALSE(copy.IsLocated());
  EXPECT_TRUE(copy.GetStoredRect().IsEmpty());
  EXPECT_TRUE(copy.GetReferencedObjects().contains(&b));
  EXPECT_FALSE(b.GetReferencingObjects().contains(&copy)) << "a copy is a snapshot";

  tThing target;
  target.SetStoredRect(tRect(5, 6, 7, 8));
  target.SetLocated(true);
  const uint32_t serial = target.GetSerialNumber();
  target = a;
  EXPECT_EQ(target.GetSerialNumber(), serial);
  EXPECT_EQ(target.GetFlags(), 0x123u);
  EXPECT_EQ(target.GetSpareWord(), 0u);
  EXPECT_FALSE(target.IsLocated());
  EXPECT_EQ(target.GetStoredRect(), tRect(5, 6, 7, 8));
}

TEST(ObjectRoot, RectanglesOfTheRootAreEmpty)
{
  tThing a;
  const tRect empty(640000000, 640000000, -640000000, -640000000);
  EXPECT_EQ(a.GetStoredRect(), empty);
  EXPECT_EQ(a.GetBoundingRect(), empty);
  EXPECT_EQ(a.GetTransformedBoundingRect(), empty);
}

TEST(ObjectRoot, OutsideADrawingNothingJoinsGroupsAndEverythingIsSelectable)
{
  tBox box;
  tThing* thing = new tThing;
  box.InsertObject(thing);
  auto* group = reinterpret_cast<oBaseGroup*>(&box);  // only compared, never used
  EXPECT_FALSE(thing->InsertToGroupsList(group));
  EXPECT_FALSE(thing->InsertToGroupsList(nullptr));
  EXPECT_FALSE(thing->CanJoinGroup());
  EXPECT_FALSE(thing->CanJoinGroupFlagged());
  EXPECT_FALSE(thing->AddGroupRefUndoable(group));
  EXPECT_TRUE(thing->GetGroupRefs().isEmpty());
  EXPECT_FALSE(thing->TakeFromGroupsList(group));

  unsigned char table[256] = {};
  EXPECT_TRUE(thing->IsSelectable(nullptr));
  EXPECT_TRUE(thing->IsSelectable(table)) << "no layer is pickable in the table, still selectable";
  EXPECT_EQ(thing->GetDrawing(), nullptr);
  EXPECT_EQ(thing->GetOwnerDocument(), nullptr);
  EXPECT_EQ(thing->GetEditParameters(), nullptr);
  EXPECT_TRUE(thing->GetLayerChoices().IsEmpty());
  EXPECT_FALSE(thing->IsEdited());
  EXPECT_EQ(thing->GetObjectType(), OBJTYPE_NONE);
}

TEST(ObjectRoot, OwnerWithAProperty)
{
  tBox parent(nullptr, "P");
  tThing* child = new tThing;
  parent.InsertObject(child);

  EXPECT_EQ(child->FindOwnerWithProperty(PROP_SELF, true), child) << "116 is every object's own";
  EXPECT_EQ(child->FindOwnerWithProperty(PROP_NAME, false), &parent);
  EXPECT_EQ(child->GetInfoText(), QStringLiteral("info of P"));
  EXPECT_EQ(child->FindOwnerWithProperty(PROP_WIDTH, false), child) << "nobody has it: the object itself";
  EXPECT_EQ(child->FindOwnerWithProperty(PROP_WIDTH, true), nullptr) << "strict: nobody";
  EXPECT_EQ(parent.FindOwnerWithProperty(PROP_NAME, true), &parent);

  tThing orphan;
  EXPECT_EQ(orphan.GetInfoText(), QString()) << "the owner is the object itself";
}

TEST(ObjectRoot, InsertAddTakeAndRemoveOutsideADrawing)
{
  tBox root;
  tInformSpy spy;
  tThing* a = new tThing(nullptr, "a");
  tThing* c = new tThing(nullptr, "c");
  root.InsertObject(a);
  root.InsertObject(c);
  tThing* b = new tThing(nullptr, "b");
  root.InsertObject(b, c);
  EXPECT_EQ(b->GetParent(), &root);
  EXPECT_EQ(spy.count(), 3) << "every insertion notifies";
  QStringList names;
  for (oAny* o : root.m_children.ToVector())
    names << o->GetName();
  EXPECT_EQ(names, QStringList({"a", "b", "c"}));
  EXPECT_TRUE(b->CheckWithParent());

  // Take during a walk: the entry stays as null and the walk skips it.
  QString visited;
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(root.m_children); it.Current(); it.Next())
    {
      visited += it.Current()->GetName();
      if (it.Current() == a)
      {
        EXPECT_EQ(root.Take(b), c) << "the next live object";
      }
    }
  }
  EXPECT_EQ(visited, QStringLiteral("ac"));
  EXPECT_FALSE(b->CheckWithParent());
  delete b;

  // DeleteObject removes without deleting (the caller or the undo keeps it).
  EXPECT_TRUE(root.DeleteObject(a));
  EXPECT_EQ(root.m_children.Count(), 1);
  delete a;
}

// Each row: whether keep-empty is set, and whether the emptied box is still
// in its parent afterwards.
TEST(ObjectRoot, RemovingTheLastChildRemovesTheEmptyContainerUnlessKept)
{
  for (const bool keepEmpty : {false, true})
  {
    tBox top;
    tBox* box = new tBox;
    top.InsertObject(box);
    tThing* thing = new tThing;
    box->InsertObject(thing);
    box->RemoveChild(thing, keepEmpty);
    delete thing;
    EXPECT_EQ(top.m_children.Contains(box), keepEmpty) << "keep-empty " << keepEmpty;
    if (!keepEmpty)
      delete box;
  }
}

TEST(ObjectRoot, NotifyChangedNamesTheChangedObjectAtEveryLevel)
{
  tBox top;
  tBox* middle = new tBox;
  top.InsertObject(middle);
  tThing* leaf = new tThing;
  middle->InsertObject(leaf);

  tInformSpy spy;
  leaf->NotifyChanged(nullptr);
  ASSERT_EQ(spy.count(), 3);
  for (const oAny* source : spy.sources)
    EXPECT_EQ(source, leaf);

  spy.clear();
  tThing other;
  middle->NotifyChanged(&other);
  ASSERT_EQ(spy.count(), 2);
  for (const oAny* source : spy.sources)
    EXPECT_EQ(source, &other);
}

TEST(ObjectRoot, NotificationsTravelUpToTheFirstHandler)
{
  tBox top;
  top.handles = 38;
  tBox* middle = new tBox;
  top.InsertObject(middle);
  tThing* leaf = new tThing;
  middle->InsertObject(leaf);

  tNotification suspend(tNotification::SUSPEND_ANNOTATION, leaf);
  EXPECT_TRUE(leaf->Notify(suspend));
  tNotification resume(tNotification::RESUME_ANNOTATION, leaf);
  EXPECT_FALSE(leaf->Notify(resume)) << "nobody handles it";
  tThing orphan;
  EXPECT_FALSE(orphan.Notify(suspend));
}

TEST(ObjectRoot, MarkForSelectionAcceptsPickCandidatesAndMarkedObjects)
{
  struct tRow
  {
    uint32_t flags;
    bool alsoMarked;
    bool marked;
  };
  const tRow rows[] = {
      {0x000, false, false}, {0x100, false, true}, {0x001, false, false}, {0x001, true, true},
      {0x800, true, true},   {0x400, true, false}, {0x100, true, true},   {0x040, true, false},
  };
  for (const tRow& row : rows)
  {
    tThing thing;
    thing.SetFlags(row.flags);
    EXPECT_EQ(thing.MarkForSelection(0, 0, 0, cBitSet(), row.alsoMarked), row.marked) << std::hex << row.flags;
    EXPECT_EQ(thing.GetFlags(), row.marked ? (row.flags | 0x2F0u) : row.flags) << std::hex << row.flags;
  }
}

TEST(ObjectRoot, FlagsChangeRecursivelyOverLiveChildren)
{
  tBox top;
  tBox* middle = new tBox;
  top.InsertObject(middle);
  tThing* leaf = new tThing;
  middle->InsertObject(leaf);
  tThing* sibling = new tThing;
  top.InsertObject(sibling);

  top.ChangeFlagsRecursive(0x300, true);
  for (oAny* o : {static_cast<oAny*>(&top), static_cast<oAny*>(middle), static_cast<oAny*>(leaf),
                  static_cast<oAny*>(sibling)})
    EXPECT_EQ(o->GetFlags(), 0x300u);
  middle->ClearFlagsRecursive(0x100);
  EXPECT_EQ(leaf->GetFlags(), 0x200u);
  EXPECT_EQ(middle->GetFlags(), 0x200u);
  EXPECT_EQ(top.GetFlags(), 0x300u) << "ancestors keep theirs";
  EXPECT_EQ(sibling->GetFlags(), 0x300u);
}

TEST(ObjectRoot, CopyTransformedTransformsAFreshCopy)
{
  tBox parent;
  tThing* thing = new tThing(nullptr, "t");
  parent.InsertObject(thing);
  tTransform move(tRotation(), 320, 0);
  oAny* copy = thing->CopyTransformed(move);
  ASSERT_NE(copy, thing);
  auto* copied = static_cast<tThing*>(copy);
  EXPECT_EQ(copied->transformedWith, 320);
  EXPECT_TRUE(copied->transformFlag);
  EXPECT_EQ(thing->transformedWith, -1);
  EXPECT_TRUE(copy->GetGroupRefs().isEmpty());
  EXPECT_EQ(copy->GetParent(), &parent) << "a copy remembers the parent but is in no list";
  EXPECT_EQ(parent.m_children.Count(), 1);
  delete copy;
}

TEST(ObjectRoot, RootDefaultsPassQuestionsUpOrAnswerNothing)
{
  tBox top;
  tThing* leaf = new tThing;
  top.InsertObject(leaf);

  int calls = 0;
  auto count = [](void* argument, oAny*) {
    ++*static_cast<int*>(argument);
    return true;
  };
  EXPECT_TRUE(leaf->ForEachObject(&calls, count));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(leaf->ConnectInParent(0, 0)) << "true at the top";
  EXPECT_FALSE(leaf->Uses(&top, true));
  EXPECT_FALSE(leaf->IsInUse());
  EXPECT_EQ(leaf->GetLayerName(1), QString());
  EXPECT_EQ(leaf->GetSignal(), nullptr);
  EXPECT_EQ(leaf->GetSheet(), nullptr);
  EXPECT_EQ(leaf->GetOwningBoard(), nullptr);
  EXPECT_EQ(leaf->GetSchematicBase(), nullptr);
  EXPECT_EQ(leaf->GetProject(), nullptr);
  EXPECT_EQ(leaf->AdjustText(&top, "x"), QStringLiteral("x"));
  tCopyFilter filter;
  EXPECT_FALSE(leaf->PassesCopyFilter(filter));
  EXPECT_TRUE(filter.objectsLeftOut);
  EXPECT_EQ(leaf->GetRotation(), tRotation());
  EXPECT_TRUE(leaf->GetPropertyIds().IsEmpty());
  EXPECT_EQ(&top.GetSecondaryPropertyIds(), &leaf->GetSecondaryPropertyIds()) << "one shared empty set";
}

TEST(ObjectRoot, KindCastsAnswerNullInTheRoot)
{
  tThing thing;
  const oAny& constant = thing;
  int nonNull = 0;
#define TALVO_COUNT_CAST(Kind) nonNull += (thing.As##Kind() != nullptr) + (constant.As##Kind() != nullptr);
  TALVO_OBJECT_KINDS(TALVO_COUNT_CAST)
#undef TALVO_COUNT_CAST
  EXPECT_EQ(nonNull, 0);
  EXPECT_EQ(ObjectKinds::Count, 64);
}

TEST(ObjectRoot, PropertyWordsAreTheChangeWordsInIdOrder)
{
  const struct
  {
    int id;
    const char* word;
  } rows[] = {{PROP_LAYER, "Layer"},   {PROP_SMD, "Smd"},          {PROP_TEXT, "Text"},
              {PROP_CLASS, "Class"},   {PROP_PACKAGE3D, "Package3d"}, {PROP_XREF, "Xref"},
              {PROP_POPULATE, "Populate"}};
  ASSERT_EQ(PropertyWords().size(), PROP_WORD_COUNT);
  for (const auto& row : rows)
    EXPECT_EQ(PropertyWords().at(row.id), QLatin1String(row.word));
}

TEST(ObjectRoot, DecomposeHandsTheObjectToTheVisitor)
{
  // Records each object with the x offset it was handed over with.
  struct tRecorder : cDecomposer
  {
    bool Visit(oAny* object, const tTransform& transform) override
    {
      visited = object;
      visitedX = transform.TranslationX();
      return answer;
    }
    const oAny* visited = nullptr;
    int visitedX = 0;
    bool answer = true;
  };
  tThing thing;
  tRecorder recorder;
  EXPECT_TRUE(thing.Decompose(recorder, tTransform(tRotation(), 77, 0)));
  EXPECT_EQ(recorder.visited, &thing);
  EXPECT_EQ(recorder.visitedX, 77);
  recorder.answer = false;
  EXPECT_FALSE(thing.Decompose(recorder, tTransform::Identity())) << "the visitor's answer is passed on";
}

// ---- inside a drawing ----

// A container hung below a drawing by its parent link only (the drawing's
// own lists hold layers, content and filters).
class ObjectInDrawing : public ::testing::Test
{
protected:
  void SetUp() override
  {
    drawing = std::make_unique<oDrawing>();
    box = std::make_unique<tBox>(drawing.get());
  }
  void TearDown() override
  {
    box.reset();
    drawing.reset();
  }
  std::unique_ptr<oDrawing> drawing;
  std::unique_ptr<tBox> box;
};

TEST_F(ObjectInDrawing, ObjectsFindTheirDrawingAndItsParameters)
{
  tThing* thing = new tThing;
  box->InsertObject(thing);
  EXPECT_EQ(thing->GetParent(), box.get());
  EXPECT_TRUE(box->m_children.Contains(thing)) << "inserted through the drawing";
  EXPECT_EQ(thing->GetDrawing(), drawing.get());
  EXPECT_EQ(drawing->GetDrawing(), drawing.get());
  EXPECT_EQ(thing->GetEditParameters(), &drawing->EditParameters());
  EXPECT_EQ(thing->GetOwnerDocument(), nullptr) << "no window shows the drawing";
  EXPECT_EQ(thing->GetSheet(), nullptr) << "the walk stops at the drawing";
  EXPECT_FALSE(thing->IsEdited());
  drawing->SetEditedObject(thing);
  EXPECT_TRUE(thing->IsEdited());
  drawing->SetEditedObject(nullptr);

  box->RemoveChild(thing, true);
  EXPECT_FALSE(box->m_children.Contains(thing));
  delete thing;
}

TEST_F(ObjectInDrawing, UndoHandlerWithoutWindowIsTheFallbackThatNeverCountsAsModified)
{
  tThing* thing = new tThing;
  box->InsertObject(thing);
  cUndoHandler* handler = thing->GetUndoHandler();
  ASSERT_EQ(handler, cUndoHandler::Fallback());
  handler->SetSavedCounter(-1);
  EXPECT_FALSE(thing->GetUndoHandler()->IsModified()) << "marked saved on every request";
  tThing free;
  EXPECT_EQ(free.GetUndoHandler(), cUndoHandler::Fallback());
  box->RemoveChild(thing, true);
  delete thing;
}

TEST_F(ObjectInDrawing, LayerTableDecidesSelectability)
{
  struct tRow
  {
    unsigned char entry;
    bool withTable;
    bool selectable;
  };
  const tRow rows[] = {{0x0F, true, true}, {0x07, true, false}, {0x1F, true, true},
                       {0x00, true, false}, {0x00, false, true}};
  tThing* thing = new tThing;
  thing->layer = 21;
  box->InsertObject(thing);
  for (const tRow& row : rows)
  {
    unsigned char table[256] = {};
    table[21] = row.entry;
    EXPECT_EQ(thing->IsSelectable(row.withTable ? table : nullptr), row.selectable)
        << std::hex << int(row.entry) << " table " << row.withTable;
  }
  box->RemoveChild(thing, true);
  delete thing;
}

TEST_F(ObjectInDrawing, LayerChoicesAreTheLayersMarkedInTheFlagTable)
{
  tLayerAttributeTable& table = drawing->EditParameters().LayerAttributes();
  std::fill(std::begin(table.flags), std::end(table.flags), 0);
  table.flags[1] = 0x01;
  table.flags[16] = 0x03;
  table.flags[20] = 0x02;
  table.flags[255] = 0x01;
  tThing* thing = new tThing;
  box->InsertObject(thing);
  EXPECT_EQ(thing->GetLayerChoices().ToList(), QList<int>({1, 16, 255}));
  box->RemoveChild(thing, true);
  delete thing;
}

TEST_F(ObjectInDrawing, ObjectsThatNoEditorGroupsCannotJoinGroups)
{
  drawing->EditParameters().SetDrawingKind(1);
  tThing* thing = new tThing;
  box->InsertObject(thing);
  auto* group = reinterpret_cast<oBaseGroup*>(box.get());  // only compared, never used
  EXPECT_FALSE(thing->CanJoinGroup()) << "type 36 is groupable nowhere";
  EXPECT_FALSE(thing->InsertToGroupsList(group));
  box->RemoveChild(thing, true);
  delete thing;
}

// ---- programming errors ----

void AddBeforeStranger()
{
  tBox box;
  tThing stranger;
  box.AddChild(new tThing, &stranger);
}

void AddWithoutList()
{
  tListlessBox box;
  box.AddChild(new tThing);
}

void TakeWithoutList()
{
  tListlessBox box;
  tThing thing;
  box.Take(&thing);
}

void TakeStranger()
{
  tBox box;
  tThing thing;
  box.Take(&thing);
}

struct tFatalCase
{
  const char* what;
  void (*action)();
  const char* message;
};

class ObjectRootFatalTest : public ::testing::TestWithParam<tFatalCase>
{
};

TEST_P(ObjectRootFatalTest, BrokenTreeEndsTheProgram)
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

INSTANTIATE_TEST_SUITE_P(
    Cases, ObjectRootFatalTest,
    ::testing::Values(
        tFatalCase{"insert before a stranger", &AddBeforeStranger, "'Insert before' failed!"},
        tFatalCase{"add without list", &AddWithoutList, "FindList\\(\\) of Listless can't find proper list for Thing!"},
        tFatalCase{"take without list", &TakeWithoutList, "FindList\\(\\) can't find proper list in Take\\(\\)!"},
        tFatalCase{"take a stranger", &TakeStranger, "'Take\\(Object\\)' failed!"}));

TEST(ObjectRootDeathTest, EmptyOfTheRootIsAnInvalidCall)
{
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  tThing thing;
  EXPECT_DEATH(thing.Empty(), "invalid call to oAny::Empty \\(o_any\\)");
}
}  // namespace
