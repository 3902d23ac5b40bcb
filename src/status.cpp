#include "status.h"

#include "folders.h"

#include <csignal>
#include <iostream>

namespace
{
cStatusSink* g_Sink = nullptr;
QString g_ConsoleText;
int g_ConsoleBarLength = -1;
int g_BlockCount = 0;
std::ostream* g_Out = nullptr;

const int kConsoleLineWidth = 75;
const int kConsoleBarWidth = 30;

std::ostream& Out() { return g_Out ? *g_Out : std::cout; }

// Cancelling long work in the console: the first interrupt (Ctrl+C) asks the
// running work to stop at its next status report; a second one ends the
// program as usual. The handler is installed when console work first reports.
volatile std::sig_atomic_t g_InterruptRequested = 0;
bool g_InterruptHandlerInstalled = false;

void OnInterrupt(int)
{
  if (g_InterruptRequested)
  {
    std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
    return;
  }
  g_InterruptRequested = 1;
}

void InstallInterruptHandler()
{
  if (g_InterruptHandlerInstalled)
    return;
  struct sigaction action = {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  if (sigaction(SIGINT, &action, nullptr) == 0)
    g_InterruptHandlerInstalled = true;
}

void WriteConsole(const QString& text)
{
  Out() << text.toLocal8Bit().constData();
  Out().flush();
}
}  // namespace

void SetStatusSink(cStatusSink* sink) { g_Sink = sink; }

cStatusSink* GetStatusSink() { return g_Sink; }

cStatusSink* CurrentStatusWindow() { return g_Sink && g_Sink->HasCurrentMainWindow() ? g_Sink : nullptr; }

void CancelCurrentWindowCommand()
{
  if (cStatusSink* window = CurrentStatusWindow())
    window->slotCancelCommand();
}

bool SetStatusText(const QString& text, bool force)
{
  if (cStatusSink* window = CurrentStatusWindow())
    return window->SetStatusText(text);
  if (force || !text.isNull())
    g_ConsoleText = text;
  if (HaveGui())
    return true;
  InstallInterruptHandler();
  return !g_InterruptRequested;
}

void SetStatusPrefixText(const QString& text)
{
  if (cStatusSink* window = CurrentStatusWindow())
  {
    window->SetStatusPrefix(text.isEmpty() ? text : text + QStringLiteral(": "));
    return;
  }
  if (HaveGui())
    return;
  WriteConsole(QStringLiteral("\r%1\n").arg(text, -kConsoleLineWidth));
}

QString FormatConsoleProgressLine(const QString& statusText, int barLength)
{
  QString bar = statusText + QStringLiteral(": ") + QString(qMax(barLength, 0), QLatin1Char('='));
  if (barLength < kConsoleBarWidth)
    bar += QString(kConsoleBarWidth - qMax(barLength, 0), QLatin1Char('-'));
  return QStringLiteral("%1").arg(bar, -kConsoleLineWidth);
}

void ShowProgress(int total, int done)
{
  if (cStatusSink* window = CurrentStatusWindow())
    window->UpdateProgress(total, done);
  if (HaveGui())
    return;
  if (total == 0 && done == 0)
    ClearConsoleCancelRequest();  // work begins or ends: an old request is spent
  const int length = total != 0 ? int(qint64(done) * kConsoleBarWidth / total) : 0;
  if (length == g_ConsoleBarLength)
    return;
  WriteConsole(QStringLiteral("\r") + FormatConsoleProgressLine(g_ConsoleText, length));
  g_ConsoleBarLength = length;
}

bool ConsoleCancelRequested() { return g_InterruptRequested != 0; }

void RequestConsoleCancel() { g_InterruptRequested = 1; }

void ClearConsoleCancelRequest() { g_InterruptRequested = 0; }

QString ConsoleStatusText() { return g_ConsoleText; }

int ConsoleBarLength() { return g_ConsoleBarLength; }

void ResetConsoleStatus()
{
  g_ConsoleText.clear();
  g_ConsoleBarLength = -1;
}

void SetStatusOutputStream(std::ostream* out) { g_Out = out; }

int EventProcessingBlockCount() { return g_BlockCount; }

void RaiseEventProcessingBlock() { ++g_BlockCount; }

void LowerEventProcessingBlock()
{
  if (g_BlockCount > 0)
    --g_BlockCount;
}
