// The executor of one command line: relay to peers, design check, echo, and
// the dispatch stages in their fixed order.
#include "CMDDrive/CmdDrive.h"

#include "CMDDrive/EngineServices.h"
#include "CMDDrive/HostMessenger.h"
#include "strhelp.h"

bool ExecuteCommandLine(CCmdDrive* drive, std::wstring line, int mode)
{
    CCommandLineState& state = drive->LineState();
    // 1. The line as received.
    state.m_strReceived = line;

    // 2. Lines raised here go to the peers instead of running here while a
    //    link shares commands.
    if (mode == kCommandLocal) {
        const CEngineServices& services = GetEngineServices();
        bool relayed = false;
        if (services.IsShareLinkOn && services.IsShareLinkOn() && services.BroadcastToShare
            && line != L"share cmd off" && line.find(L"openfile") == std::wstring::npos) {
            services.BroadcastToShare(line);
            relayed = true;
        }
        if (services.ShouldRelayToPeer && services.SendPeerFrame) {
            const std::string narrow = WStrToStr(line);
            if (services.ShouldRelayToPeer(narrow)) {
                services.SendPeerFrame(0, narrow);
                relayed = true;
            }
        }
        if (relayed)
            return true;
    }

    // 3. Fresh reading state; the first word is the command word.
    state.m_strCommand = line;
    state.m_nOpenParens = 0;
    state.m_nCloseParens = 0;
    const std::wstring word = drive->ReadCommandWord(false);

    // 4. Most commands need an open design.
    if (!drive->m_bDesignLoaded && !drive->IsNoDesignCommand(line)) {
        PostMessageToHost(L"<WARNING> Please open a DSN/SES file");
        return false;
    }

    // 5. Echo.
    if (line == L"finish_did")
        PostMessageToHost(L"<INFO> Executing <" + drive->m_strScriptFile + L"> finished.");
    else
        PostMessageToHost(L"<CMD>  " + line);

    // 6. Dispatch stages, each given a fresh copy of the word.
    int result = drive->DispatchMainCommand(word);
    if (result == kDispatchNotMine)
        result = drive->DispatchCommand2(word);
    if (result == kDispatchNotMine)
        result = DispatchOtherCommand(word);
    if (result == kDispatchNotMine)
        result = drive->DispatchTestCommand(word);

    // 7. Long operations may have muted the messages; this line is over.
    g_bMessagesMuted = false;

    // 8. The result.
    if (result == kDispatchNotMine) {
        PostMessageToHost(L"<ERROR> This cmd is not supported");
        return false;
    }
    return result == kDispatchDone;
}

int DispatchOtherCommand(std::wstring)
{
    return kDispatchNotMine;
}
