// What the command driver uses of the engine's other subsystems.
//
// The route controller, router, selection, design database, display state,
// the shared-memory channel and the peer link are built by their own
// subsystems. The driver reaches them only through this table of functions,
// which those subsystems fill in when they are linked into the engine. An
// entry left empty stands for a service that is not there: the driver then
// does without it (nothing is released, a link stays off, a value keeps its
// default) and never pretends that the service ran.
#pragma once

#include <string>

class CCmdDrive;

struct CEngineServices
{
    // Route controller and router (pass driver subsystem).
    void (*GetRouteControler)() = nullptr;          // create on first use
    void (*SetRouteStatus)(int status) = nullptr;   // 0 idle, 1 opening a file, ...
    int (*GetGroupRoutingSwitch)() = nullptr;
    void (*SetGroupRoutingSwitch)(int value) = nullptr;
    void (*ReleaseRouteControler)() = nullptr;
    void (*ReleaseRouter)() = nullptr;

    // Selection, conflicts and rules.
    void (*ReleaseSelection)() = nullptr;
    void (*ClearNetsPrepared)() = nullptr;          // g_bNetsPrepared := false
    void (*ReleaseRegionEdgeIndex)() = nullptr;
    void (*ReleaseClearanceChecker)() = nullptr;

    // Breakouts, templates, bundles and the display state.
    void (*ReleaseNetPatternMatcher)() = nullptr;
    void (*ReleaseCellRegistry)() = nullptr;
    void (*SetDisplayBusy)(bool busy) = nullptr;

    // Design database.
    void (*ReleaseDesignDatabase)() = nullptr;
    // Resolution scale that turns user lengths into engine units.
    double (*ResolutionScale)() = nullptr;
    // Largest pin count and via count of a net that routing accepts.
    int (*GetMaxNetPins)() = nullptr;
    int (*GetMaxNetVias)() = nullptr;
    void (*SetMaxNetPins)(int value) = nullptr;
    void (*SetMaxNetVias)(int value) = nullptr;

    // File input: writes "Can't find <path> file" into a new log file and
    // posts it.
    void (*WriteOpenFailureLog)(const std::wstring& logPath, const std::wstring& path) = nullptr;
    // Reads a file of a design kind ("dsn", "pcl", "note", "txt", "ses",
    // "do", "netlist", "bif", "sprj", "ptbl", "snet") once the open handler
    // has checked the order of files; true when it was accepted.
    bool (*OpenDesignFile)(CCmdDrive* drive, const std::wstring& kind,
                           const std::wstring& path) = nullptr;

    // Shared-memory channel: the link is off while IsShareLinkOn is empty.
    bool (*IsShareLinkOn)() = nullptr;
    bool (*BroadcastToShare)(const std::wstring& line) = nullptr;
    // Takes the oldest message of the own slot: false when there is none.
    bool (*DequeueShared)(char& type, std::wstring& line) = nullptr;

    // Peer link: the relay is off while ShouldRelayToPeer is empty.
    bool (*ShouldRelayToPeer)(const std::string& line) = nullptr;
    bool (*IsPeerRelayOn)() = nullptr;
    bool (*SendPeerFrame)(int kind, const std::string& line) = nullptr;
    // One turn of the socket thread's loop (connect, read frames, hand them
    // on); returns after at most about one second.
    void (*SocketLoopTurn)(CCmdDrive* driver) = nullptr;
};

// The process-wide service table.
CEngineServices& GetEngineServices();
