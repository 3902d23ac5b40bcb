// Undoable changes of a drawing: insertion, removal with its empty parents,
// moves between parents, changes in place with their copies, the undo steps
// and what the observers hear, with and without an owner window.
#include "assertionreports.h"
#include "drawobservers.h"
#include "messages.h"
#include "o_any.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_signal.h"
#include "o_wire.h"
#include "objlist.h"
#include "scriptchain.h"
#include "support/messagerecorder.h"
#include "support/undofixture.h"
#include "undo.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <sstream>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
QStringList g_Log;

class tItem : public oAny
{
public:
  explicit tItem(const QString& name, int value = 0) : m_name(name), m_value(value) {}
  QString GetName() const override { return m_name; }
  oAny* Duplicate() const override { return new tItem(*this); }
  void Exchange(oAny& other) override { std::swap(m_value, static_cast<tItem&>(other).m_value); }
  QString GetClassName() const override { return QStringLiteral("Item"); }
  void WriteXml(cXmlWriter&) const override {}
  void BeforeInsertChild(oAny* child) override { g_Log << QStringLiteral("before-insert ") + child->GetName(); }
  void AfterInsertChild(oAny* child) override { g_Log << QStringLiteral("after-insert ") + child->GetName(); }
  void BeforeRemoveChild(oAny* child) override { g_Log << QStringLiteral("before-remove ") + child->GetName(); }
  void AfterRemoveChild(oAny* child) override { g_Log << QStringLiteral("after-remove ") + child->GetName(); }

  int Value() const { return m_value; }
  void SetValue(int value) { m_value = value; }

private:
  QString m_name;
  int m_value;
};

class tBox : public tItem
{
public:
  explicit tBox(const QString& name) : tItem(name) {}
  cObjListBase* FindList(const oAny*) override { return &m_children; }
  QVector<cObjListBase*> GetChildLists() override { return {&m_children}; }
  bool Empty(int) const override { return m_children.IsEmpty(); }
  oAny* Duplicate() const override { return new tBox(*this); }

  tItem* Add(tItem* child)
  {
    child->SetParent(this);
    m_children.Insert(child);
    return child;
  }
  QStringList Names() const
  {
    QStringList names;
    for (oAny* child : m_children.ToVector())
      names << child->GetName();
    return names;
  }

private:
  cObjList<oAny*> m_children;
};

class tStepObserver : public cObserver
{
public:
  tStepObserver() : cObserver(201) {}
  void DesignChangeFinished() override { ++stepsDone; }
  void InterimDesignChange() override { ++interactive; }
  void DesignRulesChanged(cDesignRules*) override { ++rulesChanged; }
  int stepsDone = 0;
  int interactive = 0;
  int rulesChanged = 0;
};

// A drawing holding "holder" with "keep" and the box "mid", which holds
// "leaf"; shown in a stand-in window whose handler records the changes.
class DrawingUndoTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    g_Log.clear();
    m_drawing.SetOwnerDocument(nullptr);  // shown by the window only after Show()
    m_drawing.GetObserverManager()->SetEnabled(true);
    m_drawing.AddObserver(&m_observer);
    Build();
  }

  // A fresh tree; the history of the former one goes first (its steps own
  // the objects they removed).
  void Build()
  {
    m_handler.Clear();
    g_Log.clear();
    m_holder = std::make_unique<tBox>(QStringLiteral("holder"));
    m_holder->SetParent(&m_drawing);
    m_holder->Add(new tItem(QStringLiteral("keep")));
    m_mid = static_cast<tBox*>(m_holder->Add(new tBox(QStringLiteral("mid"))));
    m_leaf = m_mid->Add(new tItem(QStringLiteral("leaf")));
  }
  void TearDown() override
  {
    m_handler.Clear();
    m_drawing.RemoveObserver(&m_observer);
  }

  void Show() { m_drawing.SetOwnerDocument(&m_undo.owner); }

  TalvoTest::tConsoleDialogue m_console{std::string(100, '\n')};
  // The assertions reported on the console so far, as "file:line".
  QStringList Assertions() const { return TalvoTest::AssertionReports(m_console.Err()); }
  oDrawing m_drawing;
  TalvoTest::tUndoRecording m_undo{m_drawing};
  cUndoHandler& m_handler = m_undo.handler;
  tStepObserver m_observer;
  std::unique_ptr<tBox> m_holder;
  tBox* m_mid = nullptr;
  tItem* m_leaf = nullptr;
};

TEST_F(DrawingUndoTest, InsertionCallsTheHooksInOrderAndUndoesToTheSamePlace)
{
  Show();
  auto* item = new tItem(QStringLiteral("new"));
  m_drawing.StartUndoStep(QStringLiteral("Add"));
  m_drawing.InsertObject(item, m_holder.get(), m_mid);
  m_drawing.EndUndoStep(0);
  EXPECT_EQ(g_Log, (QStringList{"before-insert new", "after-insert new"}));
  EXPECT_EQ(item->GetParent(), m_holder.get());
  EXPECT_EQ(m_holder->Names(), (QStringList{"keep", "new", "mid"}));
  EXPECT_TRUE(m_observer.InsertedObjects().contains(item));
  EXPECT_EQ(m_observer.stepsDone, 1);

  m_handler.Undo();
  EXPECT_EQ(m_holder->Names(), (QStringList{"keep", "mid"}));
  EXPECT_FALSE(m_observer.InsertedObjects().contains(item));  // the observer saw it go again
  m_handler.Redo();
  EXPECT_EQ(m_holder->Names(), (QStringList{"keep", "new", "mid"}));
  EXPECT_FALSE(item->HasFlags(OBJ_SELECTED));
}

TEST_F(DrawingUndoTest, RemovalTakesParentsThatBecomeEmptyUnlessKept)
{
  const struct
  {
    bool keepParents;
    QStringList holderAfter;
    QStringList midAfter;
    QStringList log;
  } cases[] = {
      {false, {"keep"}, {}, {"before-remove leaf", "after-remove leaf", "before-remove mid", "after-remove mid"}},
      {true, {"keep", "mid"}, {}, {"before-remove leaf", "after-remove leaf"}},
  };
  for (const auto& c : cases)
  {
    Build();
    Show();
    m_drawing.StartUndoStep(QStringLiteral("Delete"));
    m_drawing.RemoveObject(m_leaf, c.keepParents);
    m_drawing.EndUndoStep(0);
    EXPECT_EQ(m_holder->Names(), c.holderAfter);
    EXPECT_EQ(m_mid->Names(), c.midAfter);
    EXPECT_EQ(g_Log, c.log);
    EXPECT_EQ(m_leaf->GetParent(), m_mid);  // a removed object keeps its parent link
    EXPECT_TRUE(m_handler.IsModified());

    // One step takes back the whole removal.
    ASSERT_EQ(m_handler.GetStepCount(), 1);
    m_handler.Undo();
    EXPECT_EQ(m_holder->Names(), (QStringList{"keep", "mid"}));
    EXPECT_EQ(m_mid->Names(), (QStringList{"leaf"}));
    EXPECT_FALSE(m_handler.IsModified());
    m_handler.Redo();
    EXPECT_EQ(m_holder->Names(), c.holderAfter);
    m_handler.MarkSaved();
  }
}

TEST_F(DrawingUndoTest, MovingTheLastObjectOutRemovesItsFormerParentUnlessKept)
{
  for (bool keepParent : {false, true})
  {
    Build();
    Show();
    auto* target = static_cast<tBox*>(m_holder->Add(new tBox(QStringLiteral("target"))));
    m_drawing.StartUndoStep(QStringLiteral("Move"));
    const bool result = m_drawing.MoveObject(m_leaf, target, keepParent);
    m_drawing.EndUndoStep(0);
    EXPECT_TRUE(result);
    EXPECT_EQ(m_leaf->GetParent(), target);
    EXPECT_EQ(target->Names(), (QStringList{"leaf"}));
    EXPECT_EQ(m_holder->Names(), keepParent ? (QStringList{"keep", "mid", "target"}) : (QStringList{"keep", "target"}));
    EXPECT_TRUE(g_Log.filter(QStringLiteral("leaf")).isEmpty());  // no insertion or removal hooks for a move

    m_handler.Undo();
    EXPECT_EQ(m_holder->Names(), (QStringList{"keep", "mid", "target"}));
    EXPECT_EQ(m_mid->Names(), (QStringList{"leaf"}));
    EXPECT_EQ(m_leaf->GetParent(), m_mid);
    EXPECT_TRUE(target->Names().isEmpty());
    m_handler.Redo();
    EXPECT_EQ(target->Names(), (QStringList{"leaf"}));
    m_handler.MarkSaved();
  }
}

TEST_F(DrawingUndoTest, ChangesInPlaceKeepACopyForUndoAndTellTheObservers)
{
  Show();
  m_leaf->SetValue(1);
  m_drawing.StartUndoStep(QStringLiteral("Change"));
  m_drawing.ModifyWithUndo(m_leaf, [this] { m_leaf->SetValue(2); });
  m_drawing.EndUndoStep(0);
  EXPECT_EQ(m_leaf->Value(), 2);
  ASSERT_EQ(m_observer.ChangedObjects().size(), 1);
  ASSERT_TRUE(m_observer.ChangedObjects().contains(m_leaf));
  const auto* copy = static_cast<const tItem*>(m_observer.ChangedObjects().value(m_leaf));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Value(), 1);
  EXPECT_EQ(m_handler.GetStep(0)->events.first()->GetObject(), copy);

  m_handler.Undo();
  EXPECT_EQ(m_leaf->Value(), 1);
  m_handler.Redo();
  EXPECT_EQ(m_leaf->Value(), 2);
}

TEST_F(DrawingUndoTest, DrawingSettingsChangeThroughTheDrawingAndTellTheRules)
{
  Show();
  m_drawing.StartUndoStep(QStringLiteral("Settings"));
  m_drawing.SetAlwaysVectorFont(!m_drawing.GetAlwaysVectorFont());
  m_drawing.EndUndoStep(0);
  const bool changed = m_drawing.GetAlwaysVectorFont();
  EXPECT_EQ(m_observer.rulesChanged, 1);
  m_handler.Undo();
  EXPECT_NE(m_drawing.GetAlwaysVectorFont(), changed);
  EXPECT_EQ(m_observer.rulesChanged, 2);
  m_handler.Redo();
  EXPECT_EQ(m_drawing.GetAlwaysVectorFont(), changed);
}

TEST_F(DrawingUndoTest, TheSignalGraphFollowsAWireChangedInPlace)
{
  // The end points at which the signal's graph holds the wire, as
  // "x,y,layer".
  const auto keysOf = [](const oSignal& signal, oAny* wire) {
    QStringList keys;
    for (const tVertexPosition& key : GetConnectionPoints(wire))
    {
      QVector<oAny*> objects;
      signal.Graph().GetObjectsAt(key.x, key.y, key.layer, objects);
      if (objects.contains(wire))
        keys << QStringLiteral("%1,%2,%3").arg(key.x).arg(key.y).arg(key.layer);
    }
    return keys;
  };
  const auto newWire = [](oSignal& signal, const tRect& ends, int layer) {
    auto* wire = new oWire(&signal);
    wire->Set(ends.x1, ends.y1, ends.x2, ends.y2, 0, layer, WIRE_STYLE_CONTINUOUS);
    signal.AddChild(wire);
    return wire;
  };
  const struct
  {
    const char* name;
    int layer;
    tRect before;
    int layerAfter;
    tRect after;
    bool inGraph;
  } cases[] = {
      {"routed wire", 1, tRect(0, 0, 100, 0), 1, tRect(0, 50, 200, 50), true},
      {"airwire", 19, tRect(0, 0, 100, 0), 19, tRect(10, 10, 100, 0), false},
      {"airwire routed", 19, tRect(0, 0, 100, 0), 1, tRect(10, 10, 100, 0), true},
      {"wire made an airwire", 1, tRect(0, 0, 100, 0), 19, tRect(0, 0, 100, 0), false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    oSignal signal;
    oWire* wire = newWire(signal, c.before, c.layer);
    oSignal reference;
    const QStringList expected = keysOf(reference, newWire(reference, c.after, c.layerAfter));
    EXPECT_EQ(expected.size(), c.inGraph ? 2 : 0);
    m_drawing.ApplyChange(wire, nullptr, [wire, &c] {
      wire->Set(c.after.x1, c.after.y1, c.after.x2, c.after.y2, 0, c.layerAfter, WIRE_STYLE_CONTINUOUS);
    });
    EXPECT_EQ(keysOf(signal, wire), expected);
    // Nothing of the old position is left behind.
    EXPECT_EQ(signal.Graph().VertexCount(), c.inGraph ? 2 : 0);
  }
}

TEST_F(DrawingUndoTest, NestedStepsNotifyOnceAtTheOutermostEnd)
{
  Show();
  m_drawing.StartUndoStep(QStringLiteral("Outer"));
  m_drawing.StartUndoStep(QStringLiteral("Inner"));
  m_drawing.ModifyWithUndo(m_leaf, [this] { m_leaf->SetValue(5); });
  m_drawing.EndUndoStep(0);
  EXPECT_EQ(m_observer.stepsDone, 0);
  m_drawing.EndUndoStep(0);
  EXPECT_EQ(m_observer.stepsDone, 1);
  EXPECT_EQ(m_handler.GetStepCount(), 1);

  // An interactive command continues the latest step and ends it with mode 1.
  m_drawing.BeginUndoStep(QStringLiteral("Drag"));
  m_drawing.ModifyWithUndo(m_leaf, [this] { m_leaf->SetValue(6); });
  m_drawing.EndUndoStep(1);
  EXPECT_EQ(m_observer.interactive, 1);
  EXPECT_EQ(m_handler.GetStepCount(), 1);
  // Undo and redo tell the observers once per step, as an interactive change.
  m_handler.Undo();
  EXPECT_EQ(m_observer.interactive, 2);
  EXPECT_EQ(m_leaf->Value(), 0);
}

TEST_F(DrawingUndoTest, ObserversHearOfAStepWhileItIsStillOpen)
{
  // An observer that asks the handler whether the change belongs to a step.
  class tLevelObserver : public cObserver
  {
  public:
    explicit tLevelObserver(cUndoHandler& handler) : cObserver(202), m_handler(handler) {}
    void DesignChangeFinished() override { levels.append(m_handler.GetRecordingLevel()); }
    QList<int> levels;

  private:
    cUndoHandler& m_handler;
  } observer(m_handler);
  m_drawing.AddObserver(&observer);
  Show();
  m_drawing.StartUndoStep(QStringLiteral("Outer"));
  m_drawing.StartUndoStep(QStringLiteral("Inner"));
  m_drawing.ModifyWithUndo(m_leaf, [this] { m_leaf->SetValue(5); });
  m_drawing.EndUndoStep(0);
  m_drawing.EndUndoStep(0);
  m_drawing.RemoveObserver(&observer);
  EXPECT_EQ(observer.levels, QList<int>{1});
  EXPECT_EQ(m_handler.GetStepCount(), 1);
}

TEST_F(DrawingUndoTest, AStepScopeLeftWithoutCommitTakesBackEveryChange)
{
  Show();
  auto* added = new tItem(QStringLiteral("added"));
  {
    cUndoStepScope step(m_drawing, QStringLiteral("Fails"));
    m_drawing.InsertObject(added, m_holder.get(), nullptr);
    m_drawing.ModifyWithUndo(m_leaf, [this] { m_leaf->SetValue(5); });
    m_drawing.RemoveObject(m_leaf, false);
  }
  EXPECT_EQ(m_holder->Names(), (QStringList{"keep", "mid"}));
  EXPECT_EQ(m_mid->Names(), (QStringList{"leaf"}));
  EXPECT_EQ(m_leaf->Value(), 0);
  EXPECT_EQ(m_handler.GetStepCount(), 0);
  EXPECT_FALSE(m_handler.IsRecording());
  EXPECT_FALSE(m_handler.IsModified());

  // Committed, the same changes form one step.
  {
    cUndoStepScope step(m_drawing, QStringLiteral("Works"));
    m_drawing.ModifyWithUndo(m_leaf, [this] { m_leaf->SetValue(6); });
    step.Commit();
  }
  EXPECT_EQ(m_leaf->Value(), 6);
  EXPECT_EQ(m_handler.GetStepCount(), 1);
  EXPECT_EQ(m_observer.stepsDone, 1);
  // A continuing scope that fails keeps the step it continued.
  {
    cUndoStepScope step(m_drawing, QStringLiteral("Works"), true);
    m_drawing.ModifyWithUndo(m_leaf, [this] { m_leaf->SetValue(7); });
  }
  EXPECT_EQ(m_leaf->Value(), 6);
  EXPECT_EQ(m_handler.GetStepCount(), 1);
  m_handler.Undo();
  EXPECT_EQ(m_leaf->Value(), 0);
}

TEST(UndoStepScope, AFailedBoardChangeLeavesTheSavedTextByteForByte)
{
  TalvoTest::tUndoDrawing f;
  oBoard* board = new oBoard(f.drawing.get());
  f.drawing->SetContent(board);
  board->SetDescription(QStringLiteral("old"));
  const QString before = f.Text();
  {
    cUndoStepScope step(*f.drawing, QStringLiteral("Fails"));
    board->ChangeDescription(QStringLiteral("new"));
    board->ChangeDescription(QStringLiteral("newer"));
  }
  EXPECT_EQ(f.Text(), before);
  EXPECT_EQ(f.Handler().GetStepCount(), 0);
  EXPECT_FALSE(f.Handler().IsModified());
  // The same change as one committed step undoes and redoes byte for byte.
  EXPECT_TRUE(f.UndoesAndRedoes([&] {
    board->ChangeDescription(QStringLiteral("new"));
    board->ChangeDescription(QStringLiteral("newer"));
  }));
  EXPECT_EQ(f.Handler().GetStepCount(), 1);
}

TEST_F(DrawingUndoTest, WithoutOwnerChangesApplyAndNothingIsRecorded)
{
  auto* item = new tItem(QStringLiteral("new"));
  m_drawing.StartUndoStep(QStringLiteral("Ignored"));
  m_drawing.InsertObject(item, m_holder.get(), nullptr);
  m_drawing.ModifyWithUndo(m_leaf, [this] { m_leaf->SetValue(3); });
  m_drawing.RemoveObject(m_leaf, false);
  m_drawing.EndUndoStep(0);
  EXPECT_EQ(m_holder->Names(), (QStringList{"keep", "new"}));
  EXPECT_EQ(m_leaf->Value(), 3);
  EXPECT_EQ(m_handler.GetStepCount(), 0);
  EXPECT_EQ(m_observer.stepsDone, 0);
  EXPECT_TRUE(Assertions().isEmpty());
  EXPECT_FALSE(cUndoHandler::Fallback()->IsModified());
  // Removed, and owned by nobody since nothing recorded them.
  delete m_leaf;
  delete m_mid;
}

TEST_F(DrawingUndoTest, MissingParentsAreReportedAndChangeNothing)
{
  Show();
  tItem loose(QStringLiteral("loose"));
  m_drawing.StartUndoStep(QStringLiteral("Bad"));
  EXPECT_FALSE(m_drawing.InsertObject(&loose, nullptr, nullptr));
  m_drawing.RemoveObject(&loose, false);
  EXPECT_EQ(m_drawing.UnlinkObject(&loose, true), nullptr);
  m_drawing.EndUndoStep(0);
  EXPECT_EQ(Assertions().size(), 3);
  for (const QString& assertion : Assertions())
    EXPECT_TRUE(assertion.startsWith(QLatin1String("o_drawin:"))) << assertion.toStdString();
  EXPECT_TRUE(g_Log.isEmpty());
  EXPECT_EQ(m_handler.GetStepCount(), 0);
}
}  // namespace
