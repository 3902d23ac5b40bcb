// The selection model of a document view: the view's current selection, the
// document it belongs to and the observers that hear when objects are
// selected or deselected and when the selection is cleared.
#pragma once

#include "selection.h"

#include <QVector>

class IDesignDocument;

class iDocumentSelectionModel
{
public:
  class Observer
  {
  public:
    virtual ~Observer() = default;
    // The objects that became selected and those that were deselected.
    virtual void SelectionChanged(const cDocumentSelection& added, const cDocumentSelection& removed) = 0;
    virtual void SelectionCleared() = 0;
  };

  virtual ~iDocumentSelectionModel() = default;
};

class cDocumentSelectionModel : public iDocumentSelectionModel
{
public:
  cDocumentSelectionModel() = default;
  cDocumentSelectionModel(const cDocumentSelectionModel&) = delete;
  cDocumentSelectionModel& operator=(const cDocumentSelectionModel&) = delete;

  // An observer is held at most once; removing an absent one does nothing.
  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);
  int ObserverCount() const { return m_observers.size(); }

  IDesignDocument* Document() const { return m_document; }
  void SetDocument(IDesignDocument* document) { m_document = document; }

  const cDocumentSelection& Selection() const { return m_selection; }
  // Selects the objects not yet selected; the observers hear those (nothing
  // when all were selected already).
  void Select(const QVector<oAny*>& objects);
  // Deselects the selected ones among the objects; the observers hear those.
  void Deselect(const QVector<oAny*>& objects);
  // Empties the selection; the observers hear it when it was not empty.
  void Clear();

private:
  // Tells every observer through a copy of the list, so that an observer may
  // remove itself while it is told.
  template <class Tell>
  void TellObservers(Tell tell)
  {
    const QVector<Observer*> observers = m_observers;
    for (Observer* observer : observers)
      tell(observer);
  }

  cDocumentSelection m_selection;
  IDesignDocument* m_document = nullptr;
  QVector<Observer*> m_observers;
};
