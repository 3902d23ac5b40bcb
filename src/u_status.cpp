#include "u_status.h"

#include <QCoreApplication>

void cBaseWindow::ProcessEventsWhenDue()
{
  if (!QCoreApplication::instance() || EventProcessingBlockCount() != 0 ||
      m_Clock.elapsed() <= StatusRefreshIntervalMs)
    return;
  QCoreApplication::processEvents();
  m_Clock.restart();
}

bool cBaseWindow::SetStatusText(const QString& text)
{
  if (!text.isNull())
  {
    const QString status = m_StatusPrefix + text;
    if (status != m_CurrentStatus)
    {
      m_CurrentStatus = status;
      m_ActivityPending = true;
      if (++m_ActivityBurst <= StatusImmediateReports)
        ShowActivity();
    }
  }
  if (m_ActivityPending || text.isNull())
    ProcessEventsWhenDue();
  return PerformShowActivity(QString());
}

void cBaseWindow::ShowActivitySlot(QString Message)
{
  if (!Message.isNull())
  {
    const QString status = m_StatusPrefix + Message;
    if (status != m_CurrentStatus)
    {
      m_CurrentStatus = status;
      m_ActivityPending = true;
      if (++m_ActivityBurst <= StatusImmediateReports)
        ShowActivity();
    }
  }
  PerformShowActivity(QString());
}

void cBaseWindow::ShowActivity()
{
  if (!m_ActivityPending && !m_ProgressPending)
  {
    m_ActivityBurst = 0;
    m_ProgressBurst = 0;
    return;
  }
  m_RefreshTimer.start(StatusRefreshIntervalMs);
  if (m_ActivityPending)
  {
    m_ActivityPending = false;
    PerformShowActivity(m_CurrentStatus);
  }
  if (m_ProgressPending)
  {
    m_ProgressPending = false;
    PerformShowProgress(m_ShownTotal, m_ShownDone);
  }
  ProcessEventsWhenDue();
}

void cBaseWindow::UpdateProgress(int total, int done)
{
  if (total < 0)
  {
    m_AccumulatedDone += -total;
    done = m_AccumulatedDone;
    total = m_LastTotal;
  }
  else
  {
    m_LastTotal = total;
    m_AccumulatedDone = 0;
  }
  if (m_ShownTotal == 0 || total == 0 ||
      qint64(m_ShownDone) * 100 / m_ShownTotal != qint64(done) * 100 / total)
  {
    ++m_ProgressBurst;
    m_ShownTotal = total;
    m_ShownDone = done;
    m_ProgressPending = true;
    if (m_ProgressBurst <= StatusImmediateReports)
      ShowActivity();
  }
  if (m_ProgressPending)
    ProcessEventsWhenDue();
}

void cBaseWindow::ShowProgressSlot(int Total, int Current) { PerformShowProgress(Total, Current); }

void cBaseWindow::SetHeader(QString Header) { m_StatusPrefix = Header; }

void cBaseWindow::ShowTip(QString Tip)
{
  const QString remembered = m_ActivityMessage;
  SetStatusText(Tip);
  m_ActivityMessage = remembered;
}

void cBaseWindow::RemoveTip() { SetStatusText(m_ActivityMessage); }

bool cBaseWindow::PerformShowActivity(QString Message)
{
  if (!Message.isNull())
    m_ActivityMessage = Message;
  return true;
}

void cBaseWindow::PerformShowProgress(int, int) {}
