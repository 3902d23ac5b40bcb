// The second-table and test-table dispatch stages.
#include "CMDDrive/CmdDrive.h"

#include "CMDDrive/CommandWords.h"
#include "CMDDrive/HostMessenger.h"
#include "cmdscript.h"
#include "strhelp.h"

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

} // namespace

int CCmdDrive::DispatchCommand2(std::wstring word)
{
    const int code = CommandCodeOfWord2(word);
    if (code >= kNoSecondCommand || code == kNoWordCode)
        return kDispatchNotMine;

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
        // The other commands of the second table are not part of this engine.
        ReportNotAvailable(CStrTools::Capitals2Lowercase(word));
        return kDispatchFailed;
    }
}

int CCmdDrive::DispatchTestCommand(std::wstring word)
{
    const int code = TestCommandCodeOfWord(word);
    if (code >= kNoTestCommand || code == kNoTestWordA || code == kNoTestWordB)
        return kDispatchNotMine;
    // The test commands are not part of this engine.
    ReportNotAvailable(CStrTools::Capitals2Lowercase(word));
    return kDispatchFailed;
}
