// The event queue of an editor.
#include "editorevents.h"

void cEventQueue::Add(const cEvent& event, bool atFront)
{
  if (atFront)
    m_events.push_front(event);
  else
    m_events.push_back(event);
}

void cEventQueue::Prepend(cEventQueue& other)
{
  m_events.insert(m_events.begin(), other.m_events.begin(), other.m_events.end());
  other.m_events.clear();
}

uint32_t cEventQueue::DiscardStatement()
{
  while (!m_events.empty())
  {
    const uint32_t kind = m_events.front().kind;
    if (kind == EV_OPEN_UNDO_STEP || kind == EV_CLOSE_UNDO_STEP)
      return 0;
    m_events.pop_front();
    if (kind == EV_END_OF_LINE || kind == EV_EXECUTE)
      return kind;
  }
  return 0;
}

void cEventQueue::Truncate(int size)
{
  if (size >= 0 && size < Size())
    m_events.erase(m_events.begin() + size, m_events.end());
}

cEvent cEventQueue::TakeFirst()
{
  cEvent event = m_events.front();
  m_events.pop_front();
  return event;
}

bool cEventQueue::HasFurtherInput(bool scriptRunning) const
{
  if (scriptRunning)
    return true;
  return !m_events.empty() && m_events.front().kind != EV_END_OF_LINE;
}
