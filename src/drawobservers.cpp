// Observers of a drawing and the manager that forwards notifications to them.
#include "drawobservers.h"

// ---- cObserver ----

cObserver::cObserver(int kind) : m_kind(kind)
{
}

cObserver::~cObserver()
{
  if (std::shared_ptr<cObserverManager> manager = m_manager.lock())
    manager->Unregister(this);
}

void cObserver::Enable()
{
  m_enabled = true;
}

void cObserver::Disable()
{
  m_enabled = false;
}

bool cObserver::IsEnabled() const
{
  return m_enabled;
}

void cObserver::ObjectInserted(oAny* object)
{
  // An object removed and inserted again within one step is simply there.
  if (!m_removed.remove(object))
    m_inserted.insert(object);
}

void cObserver::ObjectRemoved(oAny* object)
{
  // A removed object's changes no longer matter; one inserted and removed
  // again within one step never was there.
  m_changed.remove(object);
  if (!m_inserted.remove(object))
    m_removed.insert(object);
}

void cObserver::ObjectChanged(oAny* object, oAny* snapshot)
{
  // The copy taken before the first change describes the state before the
  // whole step.
  if (!m_changed.contains(object))
    m_changed.insert(object, snapshot);
}

void cObserver::DesignRulesChanged(cDesignRules*)
{
}

void cObserver::SettingsChanged(cTalvoRc*)
{
}

void cObserver::ObjectSelected(oAny*)
{
}

void cObserver::ObjectsSelected(const QVector<oAny*>&)
{
}

void cObserver::ObjectDeselected(oAny*)
{
}

void cObserver::ObjectsDeselected(const QVector<oAny*>&)
{
}

void cObserver::DesignChangeFinished()
{
}

void cObserver::InterimDesignChange()
{
}

void cObserver::UserActionDone(const cEvent*)
{
}

void cObserver::ClearChanges()
{
  m_inserted.clear();
  m_removed.clear();
  m_changed.clear();
}

// ---- cObserverManager ----

std::shared_ptr<cObserverManager> cObserverManager::Create()
{
  return std::shared_ptr<cObserverManager>(new cObserverManager());
}

cObserverManager::~cObserverManager()
{
  for (cObserver* observer : m_observers)
    observer->m_manager.reset();
  m_observers.clear();
}

void cObserverManager::Register(cObserver* observer)
{
  if (!observer)
    return;
  if (std::shared_ptr<cObserverManager> former = observer->m_manager.lock())
    if (former.get() != this)
      former->Unregister(observer);
  m_observers.insert(observer);
  observer->m_manager = weak_from_this();
}

void cObserverManager::Unregister(cObserver* observer)
{
  if (!observer || !m_observers.remove(observer))
    return;
  observer->m_manager.reset();
}

bool cObserverManager::IsRegistered(const cObserver* observer) const
{
  return m_observers.contains(const_cast<cObserver*>(observer));
}

cObserver* cObserverManager::FindByKind(int kind) const
{
  const uint8_t wanted = static_cast<uint8_t>(kind);
  for (cObserver* observer : m_observers)
    if (static_cast<uint8_t>(observer->GetKind()) == wanted)
      return observer;
  return nullptr;
}

void cObserverManager::EnableKind(int kind)
{
  if (cObserver* observer = FindByKind(kind))
    observer->Enable();
}

void cObserverManager::DisableKind(int kind)
{
  if (cObserver* observer = FindByKind(kind))
    observer->Disable();
}

template <class Operation>
void cObserverManager::Broadcast(bool skipSuspended, Operation operation)
{
  if (!m_enabled)
    return;
  // Observers may register, unregister or delete observers while they are
  // notified: walk a copy and skip those that left the set meanwhile. The
  // manager itself stays alive for the walk when a shared owner exists.
  std::shared_ptr<cObserverManager> keepAlive = weak_from_this().lock();
  const QVector<cObserver*> observers = m_observers.values().toVector();
  for (cObserver* observer : observers)
  {
    if (!m_observers.contains(observer))
      continue;
    if (!observer->IsEnabled())
      continue;
    if (skipSuspended && observer->GetSuspensionCount() > 0)
      continue;
    operation(observer);
  }
}

void cObserverManager::NotifyObjectInserted(oAny* object)
{
  Broadcast(false, [&](cObserver* o) { o->ObjectInserted(object); });
}

void cObserverManager::NotifyObjectRemoved(oAny* object)
{
  Broadcast(false, [&](cObserver* o) { o->ObjectRemoved(object); });
}

void cObserverManager::NotifyObjectChanged(oAny* object, oAny* snapshot)
{
  Broadcast(false, [&](cObserver* o) { o->ObjectChanged(object, snapshot); });
}

void cObserverManager::NotifyDesignRulesChanged(cDesignRules* rules)
{
  Broadcast(false, [&](cObserver* o) { o->DesignRulesChanged(rules); });
}

void cObserverManager::NotifySettingsChanged(cTalvoRc* settings)
{
  Broadcast(false, [&](cObserver* o) { o->SettingsChanged(settings); });
}

void cObserverManager::NotifyObjectSelected(oAny* object)
{
  Broadcast(false, [&](cObserver* o) { o->ObjectSelected(object); });
}

void cObserverManager::NotifyObjectsSelected(const QVector<oAny*>& objects)
{
  Broadcast(false, [&](cObserver* o) { o->ObjectsSelected(objects); });
}

void cObserverManager::NotifyObjectDeselected(oAny* object)
{
  Broadcast(false, [&](cObserver* o) { o->ObjectDeselected(object); });
}

void cObserverManager::NotifyObjectsDeselected(const QVector<oAny*>& objects)
{
  Broadcast(false, [&](cObserver* o) { o->ObjectsDeselected(objects); });
}

void cObserverManager::NotifyDesignChangeFinished()
{
  Broadcast(true, [&](cObserver* o) { o->DesignChangeFinished(); });
}

void cObserverManager::NotifyInterimDesignChange()
{
  Broadcast(true, [&](cObserver* o) { o->InterimDesignChange(); });
}

void cObserverManager::NotifyUserActionDone(const cEvent* event)
{
  Broadcast(true, [&](cObserver* o) { o->UserActionDone(event); });
}
