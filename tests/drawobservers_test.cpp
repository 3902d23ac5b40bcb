// Observers of a drawing and their manager.
#include "drawobservers.h"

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
  void ObjectUnselected(oAny*) override { Log("ObjectUnselected"); }
  void ObjectsUnselected(const QVector<oAny*>&) override { Log("ObjectsUnselected"); }
  void ChangeStepDone() override
  {
    Log("ChangeStepDone");
    if (onChangeStep)
      onChangeStep();
  }
  void InteractiveChangeFinished() override { Log("InteractiveChangeFinished"); }
  void EventProcessed(const cEvent*) override { Log("EventProcessed"); }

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
    {"ObjectInserted", false, [](cObserverManager& m) { m.ObjectInserted(kObject); }},
    {"ObjectRemoved", false, [](cObserverManager& m) { m.ObjectRemoved(kObject); }},
    {"ObjectChanged", false, [](cObserverManager& m) { m.ObjectChanged(kObject, kOther); }},
    {"DesignRulesChanged", false, [](cObserverManager& m) { m.DesignRulesChanged(nullptr); }},
    {"SettingsChanged", false, [](cObserverManager& m) { m.SettingsChanged(nullptr); }},
    {"ObjectSelected", false, [](cObserverManager& m) { m.ObjectSelected(kObject); }},
    {"ObjectsSelected", false, [](cObserverManager& m) { m.ObjectsSelected({kObject}); }},
    {"ObjectUnselected", false, [](cObserverManager& m) { m.ObjectUnselected(kObject); }},
    {"ObjectsUnselected", false, [](cObserverManager& m) { m.ObjectsUnselected({kObject}); }},
    {"ChangeStepDone", true, [](cObserverManager& m) { m.ChangeStepDone(); }},
    {"InteractiveChangeFinished", true, [](cObserverManager& m) { m.InteractiveChangeFinished(); }},
    {"EventProcessed", true, [](cObserverManager& m) { m.EventProcessed(nullptr); }},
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
  first->ChangeStepDone();
  EXPECT_TRUE(observer.log.isEmpty());
  second->ChangeStepDone();
  EXPECT_EQ(observer.log, QStringList{"ChangeStepDone"});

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
  manager->ChangeStepDone();  // reaches no deleted observer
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

  manager->ChangeStepDone();
  EXPECT_EQ(victim, nullptr);
  EXPECT_FALSE(manager->IsRegistered(victimPointer));
  EXPECT_TRUE(newcomer.log.isEmpty());

  manager->ChangeStepDone();
  EXPECT_EQ(newcomer.log, QStringList{"ChangeStepDone"});
  EXPECT_EQ(killer->log.size(), 2);

  // An observer that unregisters itself during a notification.
  killer->onChangeStep = [&] { manager->Unregister(killer.get()); };
  manager->ChangeStepDone();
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
         o.ObjectChanged(kObject, kOther);
       },
       false, false, 2},
  };
  for (const tStep& step : steps)
  {
    SCOPED_TRACE(step.name);
    cObserver observer(0);
    step.run(observer);
    EXPECT_EQ(observer.InsertedObjects().contains(kObject), step.inserted);
    EXPECT_EQ(observer.RemovedObjects().contains(kObject), step.removed);
    EXPECT_EQ(observer.ChangedObjects().size(), step.changed);
    observer.ClearRecordedChanges();
    EXPECT_TRUE(observer.InsertedObjects().isEmpty() && observer.RemovedObjects().isEmpty() &&
                observer.ChangedObjects().isEmpty());
  }
}
