// Observers that keep derived data of a drawing current while it is edited:
// the ratsnest observer of a board recalculates the airwires of the signals
// that a finished design change touched; the part observer of a schematic
// recomputes the simulation flags of the instances of the parts that changed.
#pragma once

#include "drawobservers.h"

#include <QSet>
#include <QVector>

class oPart;
class oSignal;

// Observer kind of the ratsnest observer.
constexpr int OBSERVER_RATSNEST = 7;
// Observer kind of the part observer.
constexpr int OBSERVER_PART = 5;

// Queues the signals whose objects were inserted, removed or changed and, when
// the change step finishes while its undo step is still open, recalculates
// each queued signal's airwires once, so that the new airwires belong to that
// step. Intermediate changes (the stages of a move) leave the airwires alone.
class cRatsNestObserver : public cObserver
{
public:
  cRatsNestObserver();

  void ObjectInserted(oAny* object) override;
  void ObjectRemoved(oAny* object) override;
  void ObjectChanged(oAny* object, oAny* snapshot) override;
  void DesignChangeFinished() override;

  // Whether the queued signals can be recalculated now: at least one is
  // queued and the undo handler of the document of the first one records.
  bool CanRecalculate() const;
  // The queued signals, in the order they were queued.
  const QVector<oSignal*>& PendingSignals() const { return m_order; }
  // How many signals were recalculated since construction.
  int RecalculationCount() const { return m_recalculations; }

private:
  void Queue(oSignal* signal);
  void Dequeue(oSignal* signal);

  QSet<oSignal*> m_pending;
  QVector<oSignal*> m_order;  // the pending signals in queueing order
  int m_recalculations = 0;
};

// Collects the parts that a design change touched and, when the change is
// finished, updates the simulation-model flags of every instance of them.
class cPartObserver : public cObserver
{
public:
  cPartObserver();

  void ObjectInserted(oAny* object) override;
  void ObjectRemoved(oAny* object) override;
  void ObjectChanged(oAny* object, oAny* snapshot) override;
  void DesignChangeFinished() override;

  const QSet<oPart*>& ChangedParts() const { return m_changed; }

private:
  QSet<oPart*> m_changed;
};
