// Observers of a drawing.
//
// Every drawing owns one cObserverManager: the set of observers that want to
// hear about changes of that drawing (ratsnest, live design-rule check, part
// bookkeeping, design managers, property inspector). The drawing's undoable
// changes, its selection operations, the options dialog and the editor
// windows call the manager's notification operations; the manager forwards
// each one to every registered observer that is enabled.
//
// The manager holds its observers without owning them and an observer holds
// its manager only weakly, so either side may be destroyed first: a dying
// manager leaves its observers without manager, a dying observer leaves its
// manager.
//
// Notifications walk a copy of the observer set, so an observer may register
// or unregister observers (itself included) while it is being notified; an
// observer unregistered during a notification receives nothing more from it.
#pragma once

#include <QHash>
#include <QSet>
#include <QVector>

#include <memory>

class cDesignRules;
class cEvent;
class cObserverManager;
class cTalvoRc;
class oAny;

// The base of all drawing observers. The defaults of the three object
// notifications keep a record of the changes (inserted and removed objects,
// changed objects with the snapshot taken before the change) that a derived
// observer works through at the end of a change step; the other defaults do
// nothing.
class cObserver
{
public:
  explicit cObserver(int kind);
  cObserver(const cObserver&) = delete;
  cObserver& operator=(const cObserver&) = delete;
  // Leaves the manager that the observer is still registered with.
  virtual ~cObserver();

  virtual void Enable();
  virtual void Disable();
  virtual bool IsEnabled() const;
  virtual void ObjectInserted(oAny* object);
  virtual void ObjectRemoved(oAny* object);
  virtual void ObjectChanged(oAny* object, oAny* snapshot);
  virtual void DesignRulesChanged(cDesignRules* rules);
  virtual void SettingsChanged(cTalvoRc* settings);
  virtual void ObjectSelected(oAny* object);
  virtual void ObjectsSelected(const QVector<oAny*>& objects);
  virtual void ObjectDeselected(oAny* object);
  virtual void ObjectsDeselected(const QVector<oAny*>& objects);
  virtual void DesignChangeFinished();
  virtual void InterimDesignChange();
  virtual void UserActionDone(const cEvent* event);

  int GetKind() const { return m_kind; }
  // The manager the observer is registered with; null when none (or when
  // that manager is gone).
  std::shared_ptr<cObserverManager> GetManager() const { return m_manager.lock(); }

  // Suspension: while the count is above zero the observer does not receive
  // the change-step and event notifications.
  int GetSuspensionCount() const { return m_suspension; }
  void Suspend() { ++m_suspension; }
  void Resume() { --m_suspension; }
  bool IsSuspended() const { return m_suspension > 0; }

  // The changes recorded by the default notifications since the last
  // ClearChanges: their net effect (an object inserted and removed again is
  // in neither set; a changed object keeps the copy taken before its first
  // change).
  const QSet<oAny*>& InsertedObjects() const { return m_inserted; }
  const QSet<oAny*>& RemovedObjects() const { return m_removed; }
  const QHash<oAny*, oAny*>& ChangedObjects() const { return m_changed; }
  void ClearChanges();

private:
  friend class cObserverManager;

  int m_kind;
  std::weak_ptr<cObserverManager> m_manager;
  bool m_enabled = true;
  int m_suspension = 0;

  QSet<oAny*> m_inserted;
  QSet<oAny*> m_removed;
  QHash<oAny*, oAny*> m_changed;  // object -> copy taken before its first change
};

class cObserverManager : public std::enable_shared_from_this<cObserverManager>
{
public:
  // A new manager (not enabled, no observers) owned by a new shared pointer.
  static std::shared_ptr<cObserverManager> Create();

  cObserverManager(const cObserverManager&) = delete;
  cObserverManager& operator=(const cObserverManager&) = delete;
  // Leaves every registered observer without manager.
  virtual ~cObserverManager();

  // Registers the observer here, taking it away from the manager it was
  // registered with before.
  void Register(cObserver* observer);
  void Unregister(cObserver* observer);
  bool IsRegistered(const cObserver* observer) const;
  int ObserverCount() const { return m_observers.size(); }

  // An observer of the kind (compared as 8-bit values); null when none.
  cObserver* FindByKind(int kind) const;
  void EnableKind(int kind);
  void DisableKind(int kind);

  // While disabled (the state after construction) no notification reaches
  // any observer; notifications sent then are lost, not replayed.
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  bool IsEnabled() const { return m_enabled; }

  // Notifications: to every enabled observer.
  void NotifyObjectInserted(oAny* object);
  void NotifyObjectRemoved(oAny* object);
  void NotifyObjectChanged(oAny* object, oAny* snapshot);
  void NotifyDesignRulesChanged(cDesignRules* rules);
  void NotifySettingsChanged(cTalvoRc* settings);
  void NotifyObjectSelected(oAny* object);
  void NotifyObjectsSelected(const QVector<oAny*>& objects);
  void NotifyObjectDeselected(oAny* object);
  void NotifyObjectsDeselected(const QVector<oAny*>& objects);
  // Only to observers that are enabled and not suspended.
  void NotifyDesignChangeFinished();
  void NotifyInterimDesignChange();
  void NotifyUserActionDone(const cEvent* event);

private:
  cObserverManager() = default;

  // Calls the operation on every observer of a snapshot of the set that is
  // still registered, enabled and (when asked) not suspended.
  template <class Operation>
  void Broadcast(bool skipSuspended, Operation operation);

  QSet<cObserver*> m_observers;
  bool m_enabled = false;
};
