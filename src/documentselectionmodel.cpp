// The selection model of a document view.
#include "documentselectionmodel.h"

void cDocumentSelectionModel::AddObserver(Observer* observer)
{
  if (observer && !m_observers.contains(observer))
    m_observers.append(observer);
}

void cDocumentSelectionModel::RemoveObserver(Observer* observer)
{
  m_observers.removeOne(observer);
}

void cDocumentSelectionModel::Select(const QVector<oAny*>& objects)
{
  cDocumentSelection added;
  for (oAny* object : objects)
    if (!m_selection.Contains(object) && m_selection.Add(object))
      added.Add(object);
  if (added.IsEmpty())
    return;
  const cDocumentSelection removed;
  TellObservers([&](Observer* observer) { observer->SelectionChanged(added, removed); });
}

void cDocumentSelectionModel::Deselect(const QVector<oAny*>& objects)
{
  cDocumentSelection removed;
  for (oAny* object : objects)
    if (m_selection.Remove(object))
      removed.Add(object);
  if (removed.IsEmpty())
    return;
  const cDocumentSelection added;
  TellObservers([&](Observer* observer) { observer->SelectionChanged(added, removed); });
}

void cDocumentSelectionModel::Clear()
{
  if (m_selection.IsEmpty())
    return;
  m_selection.Clear();
  TellObservers([](Observer* observer) { observer->SelectionCleared(); });
}
