// The open handler: every file enters the engine through it. It resolves the
// path, tells the kind of file from the extensions the path contains, checks
// the order in which files may come, and queues the lines of a command script.
#include "CMDDrive/CmdDrive.h"

#include "CMDDrive/CmdFiles.h"
#include "CMDDrive/HostMessenger.h"
#include "cmdscript.h"
#include "strhelp.h"

namespace {

// A text counts as present when it occurs past the first character.
bool Has(const std::wstring& lowered, const wchar_t* text)
{
    const size_t at = lowered.find(text);
    return at != std::wstring::npos && at > 0 && at < lowered.size();
}

// This engine reads no design files: an accepted design file is answered as
// not available.
bool OpenKind(const wchar_t* kind)
{
    return ReportNotAvailable(std::wstring(L"openfile ") + kind);
}

bool NeedsDesign(CCmdDrive& drive)
{
    if (drive.m_bDesignLoaded)
        return true;
    drive.m_strLastError = "Please open a file";
    return false;
}

bool RefuseSecondDesign()
{
    PostMessageToHost(L"<ERROR> Please close this design first!");
    return false;
}

} // namespace

bool CCmdDrive::OpenFile(std::wstring path)
{
    // Path resolution: remember the folder, look bare names up in it.
    if (HasFolderSeparator(path))
        m_strInputFolder = FolderOfPath(path);
    else if (!m_strInputFolder.empty())
        path = JoinFolder(m_strInputFolder, path);
    m_strLastError.clear();

    const std::wstring lowered = CStrTools::Capitals2Lowercase(path);
    const bool dsn = Has(lowered, L".dsn"), did = Has(lowered, L".did"),
               scmd = Has(lowered, L".scmd"), txt = Has(lowered, L".txt"),
               ses = Has(lowered, L".ses"), pcl = Has(lowered, L".pcl"),
               flw = Has(lowered, L".flw"), dofile = Has(lowered, L".do"),
               bif = Has(lowered, L".bif"), sprj = Has(lowered, L".sprj"),
               scmdTxt = Has(lowered, L".scmd.txt"), rbw = Has(lowered, L".rbw"),
               rte = Has(lowered, L".rte"), netlist = Has(lowered, L".netlist"),
               note = Has(lowered, L".note"), ptbl = Has(lowered, L".ptbl"),
               nto = Has(lowered, L".nto"), snet = Has(lowered, L".snet");

    // Gate: only these kinds start an open.
    if (!dsn && !ses && !scmd && !did && !nto)
        return false;

    if (!FileIsReadable(path)) {
        const std::wstring retry = m_strScriptFolder + path;
        if (FileIsReadable(retry)) {
            path = retry;
        } else {
            PostMessageToHost(L"<INFO> Can't find " + path + L" file");
            if (dsn)
                m_bAbortScript = true;
            PostMessageToHost(L"<INFO> open file failed!");
            return false;
        }
    }

    if (dsn) {
        if (m_bDesignLoaded)
            return RefuseSecondDesign();
        return OpenKind(L"dsn");
    }
    if (pcl || flw)
        return OpenKind(L"pcl");
    if (did || scmd || scmdTxt) {
        // A command script: its lines are queued, not run here.
        m_strScriptFolder = FolderOfPath(path);
        m_strScriptFile = path;
        m_bScriptRunning = true;
        m_bHostDriven = true;
        g_bExecutorGate = false;
        g_bScriptPacing = true;
        for (const std::wstring& line : ReadTextLines(StrToWStr(NativePath(path)))) {
            if (line.find_first_not_of(L' ') == std::wstring::npos)
                continue;
            PostCommand(line);
        }
        PostCommand(L"finish_did");
        g_bExecutorGate = true;
        return true;
    }
    if (note)
        return OpenKind(L"note");
    if (txt)
        return OpenKind(L"txt");
    if (ses || rbw || rte || nto) {
        if (rbw || rte || nto) {
            if (!m_bDesignLoaded) {
                PostMessageToHost(L"<WARNING> Please open a DSN file");
                return false;
            }
            if (ses)
                return RefuseSecondDesign();
        } else if (m_bDesignLoaded) {
            return RefuseSecondDesign();
        }
        return OpenKind(L"ses");
    }
    if (dofile)
        return NeedsDesign(*this) && OpenKind(L"do");
    if (netlist)
        return NeedsDesign(*this) && OpenKind(L"netlist");
    if (bif)
        return true;   // nothing is read from it
    if (sprj)
        return OpenKind(L"sprj");
    if (ptbl)
        return NeedsDesign(*this) && OpenKind(L"ptbl");
    if (snet)
        return NeedsDesign(*this) && OpenKind(L"snet");
    m_strLastError = "The file format is not supported!";
    return false;
}
