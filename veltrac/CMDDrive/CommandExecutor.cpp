// The executor of one command line: design check, echo, and the dispatch
// stages in their fixed order.
#include "CMDDrive/CmdDrive.h"

#include "CMDDrive/HostMessenger.h"
#include "strhelp.h"

bool ExecuteCommandLine(CCmdDrive* drive, std::wstring line)
{
    CCommandLineState& state = drive->LineState();
    // 1. The line as received.
    state.m_strReceived = line;

    // 2. Fresh reading state; the first word is the command word.
    state.m_strCommand = line;
    state.m_nOpenParens = 0;
    state.m_nCloseParens = 0;
    const std::wstring word = drive->ReadCommandWord(false);

    // 3. Most commands need an open design.
    if (!drive->m_bDesignLoaded && !drive->IsNoDesignCommand(line)) {
        PostMessageToHost(L"<WARNING> Please open a DSN/SES file");
        return false;
    }

    // 4. Echo.
    if (line == L"finish_did")
        PostMessageToHost(L"<INFO> Executing <" + drive->m_strScriptFile + L"> finished.");
    else
        PostMessageToHost(L"<CMD>  " + line);

    // 5. Dispatch stages, each given a fresh copy of the word.
    int result = drive->DispatchMainCommand(word);
    if (result == kDispatchNotMine)
        result = drive->DispatchCommand2(word);
    if (result == kDispatchNotMine)
        result = drive->DispatchTestCommand(word);

    // 6. Long operations may have muted the messages; this line is over.
    g_bMessagesMuted = false;

    // 7. The result.
    if (result == kDispatchNotMine) {
        PostMessageToHost(L"<ERROR> This cmd is not supported");
        return false;
    }
    return result == kDispatchDone;
}
