// The main command dispatcher: the first dispatch stage of every line.
#include "CMDDrive/CmdDrive.h"

#include "CMDDrive/CommandWords.h"
#include "CMDDrive/EngineServices.h"
#include "CMDDrive/HostMessenger.h"
#include "cmdscript.h"
#include "strhelp.h"

#include <atomic>

namespace {

enum EMainCode
{
    kCreate = 0, kDefine = 1, kForget = 2, kDelete = 3, kSelect = 4,
    kSetdraw = 6, kEnable = 7, kDisable = 8, kSet = 9, kRoute = 15,
    kOpenFile = 29, kAddBoundaryPoint = 34, kFinishDid = 44,
    kMoveSegment = 52, kProtect = 57, kUnprotect = 58, kBreakouts = 73
};

std::atomic<CCmdDrive::CommandHandler> g_mainHandlers[kNoMainCommand] = {};

// What a handler of the code receives besides the driver.
enum EArgument { kArgNone, kArgLine, kArgWord };

EArgument ArgumentOfCode(int code)
{
    switch (code) {
    case kCreate: case kDefine: case kForget: case kDelete: case kSelect:
    case kSet: case kRoute:
        return kArgLine;
    case kAddBoundaryPoint: case kMoveSegment: case kProtect: case kUnprotect:
        return kArgWord;
    default:
        return kArgNone;
    }
}

int ResultOf(bool ok)
{
    return ok ? kDispatchDone : kDispatchFailed;
}

// "openfile" and "of": the command-level wrapper around the open handler.
int OpenFileCommand(CCmdDrive& drive)
{
    const std::wstring path = drive.ReadCommandRest();
    if (path.empty()) {
        PostMessageToHost(L"<ERROR> This cmd is not supported [openfile]");
        return kDispatchFailed;
    }
    const std::wstring received = drive.LineState().m_strReceived;
    const std::wstring lowered = CStrTools::Capitals2Lowercase(received);
    const bool isScript = lowered.find(L".did") != std::wstring::npos
                          || lowered.find(L".scmd") != std::wstring::npos;
    drive.m_strLastError.clear();
    if (drive.OpenFile(path)) {
        // Opening a script is not recorded, so a saved history does not run
        // the script again.
        if (!isScript)
            RecordCommand(received);
        return kDispatchDone;
    }
    if (!drive.m_strLastError.empty())
        PostMessageToHost(L"<WARNING> " + StrToWStr(drive.m_strLastError));
    return kDispatchFailed;
}

// "finish_did", queued after the lines of a script: the script is over.
int FinishDidCommand(CCmdDrive& drive)
{
    for (const std::wstring& text : drive.m_lFailedCommands)
        PostMessageToHost(L"<ERROR> Cmd \"" + text + L"\" has error!");
    if (GetEngineServices().SetRouteStatus)
        GetEngineServices().SetRouteStatus(0);
    drive.m_bScriptRunning = false;
    drive.m_bHostDriven = false;
    return kDispatchDone;
}

int CallRegistered(CCmdDrive& drive, int code, CCmdDrive::CommandHandler handler,
                   const std::wstring& word)
{
    std::wstring argument;
    switch (ArgumentOfCode(code)) {
    case kArgLine: argument = drive.LineState().m_strReceived; break;
    case kArgWord: argument = word; break;
    case kArgNone: break;
    }
    return ResultOf(handler(drive, argument));
}

} // namespace

void CCmdDrive::RegisterMainHandler(int code, CommandHandler handler)
{
    if (code >= 0 && code < kNoMainCommand)
        g_mainHandlers[code] = handler;
}

int CCmdDrive::DispatchMainCommand(std::wstring word)
{
    // 1. The scale from user lengths to engine units.
    const CEngineServices& services = GetEngineServices();
    m_dCoordScale = services.ResolutionScale ? services.ResolutionScale() : 1.0;

    // 2. Not a main command: nothing posted, nothing read.
    const int code = CommandCodeOfWord(word);
    if (code == kNoMainCommand)
        return kDispatchNotMine;

    const CommandHandler handler = g_mainHandlers[code].load();
    if (!handler) {
        // Commands this driver carries out itself.
        switch (code) {
        case kOpenFile: return OpenFileCommand(*this);
        case kFinishDid: return FinishDidCommand(*this);
        case kEnable: return ResultOf(EnableCommand());
        case kDisable: return ResultOf(DisableCommand());
        default:
            ReportNotAvailable(CStrTools::Capitals2Lowercase(word));
            return kDispatchFailed;
        }
    }

    switch (code) {
    case kSetdraw: {
        // 4. A drawing setup that works is recorded; one that fails is
        //    answered with the command's usage.
        if (CallRegistered(*this, code, handler, word) == kDispatchDone) {
            RecordCommand(LineState().m_strReceived);
            return kDispatchDone;
        }
        PostMessageToHost(L"<ERROR> This cmd is not supported [setdraw]");
        return kDispatchFailed;
    }
    case kRoute: {
        // 5. Routing may change the net limits and the group-routing switch;
        //    the limits always come back, the switch only after a failure.
        const int maxPins = services.GetMaxNetPins ? services.GetMaxNetPins() : 20;
        const int maxVias = services.GetMaxNetVias ? services.GetMaxNetVias() : 50;
        const int groupSwitch = services.GetGroupRoutingSwitch ? services.GetGroupRoutingSwitch() : 0;
        const int result = CallRegistered(*this, code, handler, word);
        if (services.SetMaxNetPins)
            services.SetMaxNetPins(maxPins);
        if (services.SetMaxNetVias)
            services.SetMaxNetVias(maxVias);
        if (result != kDispatchDone && services.SetGroupRoutingSwitch)
            services.SetGroupRoutingSwitch(groupSwitch);
        return result;
    }
    case kBreakouts: {
        // 6. The display stays away while breakouts change the design.
        if (services.SetDisplayBusy)
            services.SetDisplayBusy(true);
        const int result = CallRegistered(*this, code, handler, word);
        if (services.SetDisplayBusy)
            services.SetDisplayBusy(false);
        return result;
    }
    default:
        // 3. Plain delegation.
        return CallRegistered(*this, code, handler, word);
    }
}

// --- Options of the driver itself ------------------------------------------

bool CCmdDrive::EnableCommand()
{
    const std::wstring option = CStrTools::Capitals2Lowercase(ReadCommandWord(false));
    if (option == L"step_cmd") {
        m_bStepMode = true;
    } else if (option == L"continue_with_error") {
        m_bContinueWithError = true;
    } else if (option == L"output_logfile") {
        const std::wstring name = ReadCommandWord(false);
        SetLogPath(MakeLogFilePath(m_strScriptFolder, name));
        StartLogFile();
    } else if (option.empty()) {
        PostMessageToHost(L"<ERROR> This cmd is not supported [enable]");
        return false;
    } else {
        return ReportNotAvailable(L"enable " + option);
    }
    RecordCommand(LineState().m_strReceived);
    return true;
}

bool CCmdDrive::DisableCommand()
{
    const std::wstring option = CStrTools::Capitals2Lowercase(ReadCommandWord(false));
    if (option == L"step_cmd") {
        m_bStepMode = false;
    } else if (option == L"continue_with_error") {
        m_bContinueWithError = false;
    } else if (option.empty()) {
        PostMessageToHost(L"<ERROR> This cmd is not supported [disable]");
        return false;
    } else {
        return ReportNotAvailable(L"disable " + option);
    }
    RecordCommand(LineState().m_strReceived);
    return true;
}
