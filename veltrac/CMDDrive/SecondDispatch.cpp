// The second-table and test-table dispatch stages.
#include "CMDDrive/CmdDrive.h"

#include "CMDDrive/CommandWords.h"
#include "CMDDrive/HostMessenger.h"
#include "cmdscript.h"
#include "strhelp.h"

#include <atomic>

namespace {

enum ESecondCode
{
    kNoWordCode = 5,
    kStepCmd = 31,
    kAbortCmd = 46
};

enum ETestCode
{
    kNoTestWordA = 4,
    kNoTestWordB = 5
};

std::atomic<CCmdDrive::CommandHandler> g_secondHandlers[kNoSecondCommand] = {};
std::atomic<CCmdDrive::CommandHandler> g_testHandlers[kNoTestCommand] = {};

} // namespace

void CCmdDrive::RegisterSecondHandler(int code, CommandHandler handler)
{
    if (code >= 0 && code < kNoSecondCommand && code != kNoWordCode)
        g_secondHandlers[code] = handler;
}

void CCmdDrive::RegisterTestHandler(int code, CommandHandler handler)
{
    if (code >= 0 && code < kNoTestCommand && code != kNoTestWordA && code != kNoTestWordB)
        g_testHandlers[code] = handler;
}

int CCmdDrive::DispatchCommand2(std::wstring word)
{
    const int code = CommandCodeOfWord2(word);
    if (code >= kNoSecondCommand || code == kNoWordCode)
        return kDispatchNotMine;

    if (const CommandHandler handler = g_secondHandlers[code].load())
        return handler(*this, word) ? kDispatchDone : kDispatchFailed;

    switch (code) {
    case kStepCmd:
        // One more queued script line may run in step mode.
        RecordCommand(LineState().m_strReceived);
        if (m_bStepMode)
            m_bStepGranted = true;
        return kDispatchDone;
    case kAbortCmd:
        // In step mode the executor drops the rest of the script at its next
        // turn and closes it.
        m_bAbortRequested = true;
        return kDispatchDone;
    default:
        ReportNotAvailable(CStrTools::Capitals2Lowercase(word));
        return kDispatchFailed;
    }
}

int CCmdDrive::DispatchTestCommand(std::wstring word)
{
    const int code = TestCommandCodeOfWord(word);
    if (code >= kNoTestCommand || code == kNoTestWordA || code == kNoTestWordB)
        return kDispatchNotMine;
    if (const CommandHandler handler = g_testHandlers[code].load())
        return handler(*this, word) ? kDispatchDone : kDispatchFailed;
    ReportNotAvailable(CStrTools::Capitals2Lowercase(word));
    return kDispatchFailed;
}
