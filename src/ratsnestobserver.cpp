#include "ratsnestobserver.h"

#include "o_any.h"
#include "o_board.h"
#include "o_instance.h"
#include "o_part.h"
#include "o_signal.h"
#include "talvoassert.h"
#include "undo.h"

namespace
{
oSignal* SignalOfObject(oAny* object)
{
  if (!object)
    return nullptr;
  if (oSignal* signal = object->AsSignal())
    return signal;
  return object->GetSignal();
}
}  // namespace

// ---- Ratsnest observer ----

cRatsNestObserver::cRatsNestObserver() : cObserver(OBSERVER_RATSNEST)
{
}

void cRatsNestObserver::Queue(oSignal* signal)
{
  if (!signal || m_pending.contains(signal))
    return;
  m_pending.insert(signal);
  m_order.append(signal);
}

void cRatsNestObserver::Dequeue(oSignal* signal)
{
  if (m_pending.remove(signal))
    m_order.removeAll(signal);
}

void cRatsNestObserver::ObjectInserted(oAny* object)
{
  Queue(SignalOfObject(object));
}

void cRatsNestObserver::ObjectRemoved(oAny* object)
{
  if (!object)
    return;
  if (oSignal* signal = object->AsSignal())
    Dequeue(signal);
  else
    Queue(object->GetSignal());
}

void cRatsNestObserver::ObjectChanged(oAny* object, oAny*)
{
  ObjectInserted(object);
}

bool cRatsNestObserver::CanRecalculate() const
{
  if (m_order.isEmpty())
    return false;
  const oSignal* first = m_order.first();
  if (!first)
  {
    TalvoAssert(QStringLiteral("Signal"), QStringLiteral("ratsnestobserver"), __LINE__);
    return false;
  }
  const cUndoHandler* handler = first->GetUndoHandler();
  return handler && handler->IsRecording();
}

void cRatsNestObserver::DesignChangeFinished()
{
  if (CanRecalculate())
  {
    // The airwires made and deleted here must not queue their signals again.
    Disable();
    const QVector<oSignal*> signals_ = m_order;
    for (oSignal* signal : signals_)
    {
      if (!signal)
        continue;
      if (oBoard* board = signal->GetParent() ? signal->GetParent()->AsBoard() : nullptr)
      {
        board->CalculateRatsnest(signal);
        ++m_recalculations;
      }
    }
    Enable();
  }
  ClearChanges();
  m_pending.clear();
  m_order.clear();
}

// ---- Part observer ----

cPartObserver::cPartObserver() : cObserver(OBSERVER_PART)
{
}

void cPartObserver::ObjectInserted(oAny*)
{
}

void cPartObserver::ObjectRemoved(oAny* object)
{
  if (oPart* part = object ? object->AsPart() : nullptr)
    m_changed.remove(part);
}

void cPartObserver::ObjectChanged(oAny* object, oAny*)
{
  if (oPart* part = object ? object->AsPart() : nullptr)
    m_changed.insert(part);
}

void cPartObserver::DesignChangeFinished()
{
  for (oPart* part : m_changed)
    for (oAny* instance : part->GetInstances())
      if (oInstance* each = instance ? instance->AsInstance() : nullptr)
        each->UpdateSpiceModelFlags();
  m_changed.clear();
}
