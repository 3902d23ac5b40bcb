// Observers of a drawing and their manager.
#include "drawobservers.h"
#include "ratsnestobserver.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_signal.h"
#include "o_wire.h"
#include "support/drawingtext.h"
#include "support/undofixture.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <memory>

extern "C" {
int talvo_test_app_kind = 0;
}

namespace
{
// Logs every notification it receives by name.
class cLoggingObserver : public cObserver
{
public:
  explicit cLoggingObserver(int kind = 0) : cObserver(kind) {}

  void ObjectInserted(oAny* object) override { Log("ObjectInserted"), cObserver::ObjectInserted(object); }
  void ObjectRemoved(oAny* object) override { Log("ObjectRemoved"), cObserver::ObjectRemoved(object); }
  void ObjectChanged(oAny* object, oAny* snapshot) override
  {
    Log("ObjectChanged"), cObserver::ObjectChanged(object, snapshot);
  }
  void DesignRulesChanged(cDesignRules*) override { Log("DesignRulesChanged"); }
  void SettingsChanged(cTalvoRc*) override { Log("SettingsChanged"); }
  void ObjectSelected(oAny*) override { Log("ObjectSelected"); }
  void ObjectsSelected(const QVector<oAny*>&) override { Log("ObjectsSelected"); }
  void ObjectDeselected(oAny*) override { Log("ObjectDeselected"); }
  void ObjectsDeselected(const QVector<oAny*>&) override { Log("ObjectsDeselected"); }
  void DesignChangeFinished() override
  {
    Log("DesignChangeFinished");
    if (onChangeStep)
      onChangeStep();
  }
  void InterimDesignChange() override { Log("InterimDesignChange"); }
  void UserActionDone(const cEvent*) override { Log("UserActionDone"); }

  QStringList log;
  std::function<void()> onChangeStep;

private:
  void Log(const char* name) { log.append(QString::fromLatin1(name)); }
};

oAny* const kObject = reinterpret_cast<oAny*>(0x1000);
oAny* const kOther = reinterpret_cast<oAny*>(0x2000);

struct tNotificationCase
{
  const char* name;
  bool skipsSuspended;
  std::function<void(cObserverManager&)> send;
};

const tNotificationCase kNotifications[] = {
    {"ObjectInserted", false, [](cObserverManager& m) { m.NotifyObjectInserted(kObject); }},
    {"ObjectRemoved", false, [](cObserverManager& m) { m.NotifyObjectRemoved(kObject); }},
    {"ObjectChanged", false, [](cObserverManager& m) { m.NotifyObjectChanged(kObject, kOther); }},
    {"DesignRulesChanged", false, [](cObserverManager& m) { m.NotifyDesignRulesChanged(nullptr); }},
    {"SettingsChanged", false, [](cObserverManager& m) { m.NotifySettingsChanged(nullptr); }},
    {"ObjectSelected", false, [](cObserverManager& m) { m.NotifyObjectSelected(kObject); }},
    {"ObjectsSelected", false, [](cObserverManager& m) { m.NotifyObjectsSelected({kObject}); }},
    {"ObjectDeselected", false, [](cObserverManager& m) { m.NotifyObjectDeselected(kObject); }},
    {"ObjectsDeselected", false, [](cObserverManager& m) { m.NotifyObjectsDeselected({kObject}); }},
    {"DesignChangeFinished", true, [](cObserverManager& m) { m.NotifyDesignChangeFinished(); }},
    {"InterimDesignChange", true, [](cObserverManager& m) { m.NotifyInterimDesignChange(); }},
    {"UserActionDone", true, [](cObserverManager& m) { m.NotifyUserActionDone(nullptr); }},
};
}  // namespace

// Every notification against every observer state: a disabled observer hears
// nothing, a suspended one misses only the change-step and event
// notifications, and a disabled manager reaches nobody.
TEST(ObserverManager, NotificationsFollowManagerAndObserverState)
{
  for (const tNotificationCase& notification : kNotifications)
  {
    SCOPED_TRACE(notification.name);
    std::shared_ptr<cObserverManager> manager = cObserverManager::Create();
    cLoggingObserver normal, disabled, suspended;
    disabled.Disable();
    suspended.Suspend();
    for (cLoggingObserver* o : {&normal, &disabled, &suspended})
      manager->Register(o);

    notification.send(*manager);  // manager not enabled yet
    EXPECT_TRUE(normal.log.isEmpty());

    manager->SetEnabled(true);
    notification.send(*manager);
    EXPECT_EQ(normal.log, QStringList{notification.name});
    EXPECT_TRUE(disabled.log.isEmpty());
    EXPECT_EQ(suspended.log.isEmpty(), notification.skipsSuspended);

    // The notification sent while disabled was not replayed.
    EXPECT_EQ(normal.log.size(), 1);
  }
}

TEST(ObserverManager, RegisteringElsewhereLeavesTheFirstManager)
{
  std::shared_ptr<cObserverManager> first = cObserverManager::Create();
  std::shared_ptr<cObserverManager> second = cObserverManager::Create();
  first->SetEnabled(true);
  second->SetEnabled(true);
  cLoggingObserver observer;

  first->Register(&observer);
  first->Register(&observer);  // twice with the same manager changes nothing
  EXPECT_EQ(first->ObserverCount(), 1);
  EXPECT_EQ(observer.GetManager(), first);

  second->Register(&observer);
  EXPECT_FALSE(first->IsRegistered(&observer));
  EXPECT_EQ(observer.GetManager(), second);
  first->NotifyDesignChangeFinished();
  EXPECT_TRUE(observer.log.isEmpty());
  second->NotifyDesignChangeFinished();
  EXPECT_EQ(observer.log, QStringList{"DesignChangeFinished"});

  second->Unregister(&observer);
  EXPECT_EQ(observer.GetManager(), nullptr);
  second->Unregister(&observer);  // not registered: nothing
  EXPECT_EQ(second->ObserverCount(), 0);
}

TEST(ObserverManager, EitherSideMayGoFirst)
{
  auto observer = std::make_unique<cLoggingObserver>();
  {
    std::shared_ptr<cObserverManager> manager = cObserverManager::Create();
    manager->Register(observer.get());
    EXPECT_EQ(observer->GetManager(), manager);
  }
  EXPECT_EQ(observer->GetManager(), nullptr);

  std::shared_ptr<cObserverManager> manager = cObserverManager::Create();
  manager->SetEnabled(true);
  manager->Register(observer.get());
  observer.reset();
  EXPECT_EQ(manager->ObserverCount(), 0);
  manager->NotifyDesignChangeFinished();  // reaches no deleted observer
}

TEST(ObserverManager, KindsAreComparedAsBytes)
{
  std::shared_ptr<cObserverManager> manager = cObserverManager::Create();
  EXPECT_EQ(manager->FindByKind(0), nullptr);
  manager->EnableKind(5);  // nothing to enable: no effect
  manager->DisableKind(5);

  cLoggingObserver drc(0), ratsnest(257);
  manager->Register(&drc);
  manager->Register(&ratsnest);
  EXPECT_EQ(manager->FindByKind(1), &ratsnest);
  EXPECT_EQ(manager->FindByKind(256), &drc);
  EXPECT_EQ(manager->FindByKind(7), nullptr);

  manager->DisableKind(1);
  EXPECT_FALSE(ratsnest.IsEnabled());
  EXPECT_TRUE(drc.IsEnabled());
  manager->EnableKind(1);
  EXPECT_TRUE(ratsnest.IsEnabled());
}

// Observers that delete or register observers while they are notified: the
// walk goes over a copy, an observer deleted meanwhile is not called, and one
// registered meanwhile first hears the next notification.
TEST(ObserverManager, ObserversMayChangeTheSetDuringANotification)
{
  std::shared_ptr<cObserverManager> manager = cObserverManager::Create();
  manager->SetEnabled(true);
  auto victim = std::make_unique<cLoggingObserver>(1);
  auto killer = std::make_unique<cLoggingObserver>(2);
  cLoggingObserver newcomer(3);
  cLoggingObserver* victimPointer = victim.get();
  manager->Register(victim.get());
  manager->Register(killer.get());
  killer->onChangeStep = [&] {
    victim.reset();
    manager->Register(&newcomer);
  };

  manager->NotifyDesignChangeFinished();
  EXPECT_EQ(victim, nullptr);
  EXPECT_FALSE(manager->IsRegistered(victimPointer));
  EXPECT_TRUE(newcomer.log.isEmpty());

  manager->NotifyDesignChangeFinished();
  EXPECT_EQ(newcomer.log, QStringList{"DesignChangeFinished"});
  EXPECT_EQ(killer->log.size(), 2);

  // An observer that unregisters itself during a notification.
  killer->onChangeStep = [&] { manager->Unregister(killer.get()); };
  manager->NotifyDesignChangeFinished();
  EXPECT_FALSE(manager->IsRegistered(killer.get()));
}

// The default object notifications keep a net record of a change step.
TEST(Observer, DefaultNotificationsRecordNetChanges)
{
  struct tStep
  {
    const char* name;
    std::function<void(cObserver&)> run;
    bool inserted;
    bool removed;
    int changed;
  };
  const tStep steps[] = {
      {"insert", [](cObserver& o) { o.ObjectInserted(kObject); }, true, false, 0},
      {"remove", [](cObserver& o) { o.ObjectRemoved(kObject); }, false, true, 0},
      {"insert then remove",
       [](cObserver& o) {
         o.ObjectInserted(kObject);
         o.ObjectChanged(kObject, kOther);
         o.ObjectRemoved(kObject);
       },
       false, false, 0},
      {"remove then insert",
       [](cObserver& o) {
         o.ObjectRemoved(kObject);
         o.ObjectInserted(kObject);
       },
       false, false, 0},
      {"change twice",
       [](cObserver& o) {
         o.ObjectChanged(kObject, kOther);
         o.ObjectChanged(kObject, kObject);
       },
       false, false, 1},
      {"change then remove",
       [](cObserver& o) {
         o.ObjectChanged(kObject, kOther);
         o.ObjectRemoved(kObject);
       },
       false, true, 0},
  };
  for (const tStep& step : steps)
  {
    SCOPED_TRACE(step.name);
    cObserver observer(0);
    step.run(observer);
    EXPECT_EQ(observer.InsertedObjects().contains(kObject), step.inserted);
    EXPECT_EQ(observer.RemovedObjects().contains(kObject), step.removed);
    EXPECT_EQ(observer.ChangedObjects().size(), step.changed);
    if (step.changed)
    {
      EXPECT_EQ(observer.ChangedObjects().value(kObject), kOther);  // the first copy stays
    }
    observer.ClearChanges();
    EXPECT_TRUE(observer.InsertedObjects().isEmpty() && observer.RemovedObjects().isEmpty() &&
                observer.ChangedObjects().isEmpty());
  }
}

namespace
{
// Two signals: S1 with two wires, S2 with one.
const char* const kObservedBoard = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE talvo SYSTEM "talvo.dtd">
<talvo version="9.5.1">
<drawing>
<layers>
<layer number="1" name="Top" color="4" fill="1" visible="yes" active="yes"/>
<layer number="16" name="Bottom" color="1" fill="1" visible="yes" active="yes"/>
<layer number="19" name="Unrouted" color="6" fill="1" visible="yes" active="yes"/>
</layers>
<board>
<signals>
<signal name="S1">
<wire x1="0" y1="0" x2="10" y2="0" width="0.254" layer="1"/>
<wire x1="10" y1="0" x2="20" y2="0" width="0.254" layer="1"/>
</signal>
<signal name="S2">
<wire x1="0" y1="10" x2="10" y2="10" width="0.254" layer="16"/>
</signal>
</signals>
</board>
</drawing>
</talvo>
)";

class ObservedBoardTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(QString::fromLatin1(kObservedBoard));
    ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
    drawing = std::move(loaded.drawing);
    board = drawing->GetBoard();
    ASSERT_NE(board, nullptr);
    s1 = board->FindSignal(QStringLiteral("S1"));
    s2 = board->FindSignal(QStringLiteral("S2"));
    ASSERT_TRUE(s1 && s2);
    undo = std::make_unique<TalvoTest::tUndoRecording>(*drawing);
    // The board's own ratsnest observer would add airwires to the steps;
    // these tests watch only the changes they make.
    drawing->GetObserverManager()->DisableKind(OBSERVER_RATSNEST);
    drawing->AddObserver(&observer);
  }
  void TearDown() override
  {
    drawing->RemoveObserver(&observer);
    undo.reset();
  }

  QVector<oAny*> WiresOf(oSignal* signal) const
  {
    QVector<oAny*> wires;
    for (oAny* child : signal->Children().ToVector())
      if (child->AsWire())
        wires.append(child);
    return wires;
  }
  int Count(const char* name) const { return observer.log.count(QString::fromLatin1(name)); }

  std::unique_ptr<oDrawing> drawing;
  oBoard* board = nullptr;
  oSignal* s1 = nullptr;
  oSignal* s2 = nullptr;
  std::unique_ptr<TalvoTest::tUndoRecording> undo;
  cLoggingObserver observer;
};
}  // namespace

// Until an editor takes the drawing up its observers hear nothing; then they
// hear of every board object and of one finished design change.
TEST_F(ObservedBoardTest, TakingUpTheDrawingAnnouncesTheBoard)
{
  undo->Step([&] { WiresOf(s1)[0]->ChangeWidth(1000); });
  EXPECT_TRUE(observer.log.isEmpty());

  drawing->TakeUpInEditor();
  QSet<oAny*> expected;
  for (oAny* wire : WiresOf(s1) + WiresOf(s2))
    expected.insert(wire);
  EXPECT_EQ(observer.InsertedObjects(), expected);
  EXPECT_EQ(Count("ObjectInserted"), 3);
  EXPECT_EQ(observer.log.last(), QStringLiteral("DesignChangeFinished"));
  EXPECT_EQ(Count("DesignChangeFinished"), 1);
}

// A step that links, unlinks and changes objects tells each one as it
// happens and the finished change once, at the end of the step; undo and
// redo each end with one finished change as well.
TEST_F(ObservedBoardTest, OneFinishedChangePerUndoStep)
{
  drawing->TakeUpInEditor();
  observer.log.clear();
  observer.ClearChanges();

  oAny* changed = WiresOf(s1)[0];
  oAny* removed = WiresOf(s1)[1];
  auto* added = new oWire();
  added->Set(0, 320000, 3200000, 320000, 81280, 16, 0);
  int finishedInside = -1;
  undo->Step([&] {
    changed->ChangeWidth(1000);
    changed->ChangeWidth(2000);
    drawing->RemoveObject(removed, true);
    drawing->InsertObject(added, s2, nullptr);
    finishedInside = Count("DesignChangeFinished");
  });
  EXPECT_EQ(finishedInside, 0);
  EXPECT_EQ(Count("DesignChangeFinished"), 1);
  EXPECT_EQ(observer.log.last(), QStringLiteral("DesignChangeFinished"));
  EXPECT_EQ(observer.InsertedObjects(), QSet<oAny*>{added});
  EXPECT_EQ(observer.RemovedObjects(), QSet<oAny*>{removed});
  ASSERT_EQ(observer.ChangedObjects().keys(), QList<oAny*>{changed});
  // The copy before the first change of the step stays.
  EXPECT_EQ(observer.ChangedObjects().value(changed)->AsWire()->GetWidth(), 81280);
  EXPECT_EQ(Count("ObjectChanged"), 2);

  observer.log.clear();
  observer.ClearChanges();
  undo->handler.Undo();
  EXPECT_EQ(Count("DesignChangeFinished"), 1);
  EXPECT_EQ(observer.log.last(), QStringLiteral("DesignChangeFinished"));
  EXPECT_TRUE(observer.RemovedObjects().contains(added));
  EXPECT_TRUE(observer.InsertedObjects().contains(removed));
  EXPECT_EQ(changed->AsWire()->GetWidth(), 81280);

  observer.log.clear();
  undo->handler.Redo();
  EXPECT_EQ(Count("DesignChangeFinished"), 1);
  EXPECT_EQ(observer.log.last(), QStringLiteral("DesignChangeFinished"));

  // Jumping back over several steps ends with one finished change.
  undo->Step([&] { changed->ChangeWidth(3000); });
  observer.log.clear();
  undo->handler.Jump(-2);
  EXPECT_EQ(Count("DesignChangeFinished"), 1);
  EXPECT_EQ(changed->AsWire()->GetWidth(), 81280);
}

// A suspended observer still hears object changes but no finished change.
TEST_F(ObservedBoardTest, SuspendedObserverMissesOnlyTheFinishedChange)
{
  drawing->TakeUpInEditor();
  observer.log.clear();
  observer.Suspend();
  undo->Step([&] { WiresOf(s1)[0]->ChangeWidth(1000); });
  EXPECT_EQ(observer.log, QStringList{QStringLiteral("ObjectChanged")});
  observer.Resume();
  drawing->GetObserverManager()->DisableKind(0);
  undo->Step([&] { WiresOf(s1)[0]->ChangeWidth(2000); });
  EXPECT_EQ(observer.log, QStringList{QStringLiteral("ObjectChanged")});
  drawing->GetObserverManager()->EnableKind(0);
  undo->Step([&] { WiresOf(s1)[0]->ChangeWidth(3000); });
  EXPECT_EQ(Count("DesignChangeFinished"), 1);
}
