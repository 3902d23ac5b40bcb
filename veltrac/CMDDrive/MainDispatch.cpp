// The main command dispatcher: the first dispatch stage of every line.
#include "CMDDrive/CmdDrive.h"

#include "CMDDrive/CommandWords.h"
#include "CMDDrive/HostMessenger.h"
#include "cmdscript.h"
#include "strhelp.h"

namespace {

// Codes of the main commands this driver carries out itself.
enum EMainCode
{
    kEnable = 7, kDisable = 8, kOpenFile = 29, kFinishDid = 44
};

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
    drive.m_bScriptRunning = false;
    drive.m_bHostDriven = false;
    return kDispatchDone;
}

} // namespace

int CCmdDrive::DispatchMainCommand(std::wstring word)
{
    // Not a main command: nothing posted, nothing read.
    const int code = CommandCodeOfWord(word);
    if (code == kNoMainCommand)
        return kDispatchNotMine;

    switch (code) {
    case kOpenFile: return OpenFileCommand(*this);
    case kFinishDid: return FinishDidCommand(*this);
    case kEnable: return ResultOf(EnableCommand());
    case kDisable: return ResultOf(DisableCommand());
    default:
        // The other main commands are not part of this engine.
        ReportNotAvailable(CStrTools::Capitals2Lowercase(word));
        return kDispatchFailed;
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
