// The process-wide state of a design-file load that the design-file scanner
// keeps and the design-file parser reads, and the settings the scanner reads.
#pragma once

#include <atomic>

struct CDSNLoadState
{
    int m_nStructureSeen = 0;  // 1 once the structure keyword was scanned
    int m_nSectionMark = 0;    // 1 after the structure keyword, 2 after a layer keyword
    bool m_bPcbSeen = false;   // the pcb keyword was scanned
    int m_nResolution1 = 0;
    int m_nResolution2 = 5;
    int m_nLineCounter = 0;    // lines scanned; syntax errors quote it plus one
};

// The load state, created on first use; it lives until the process ends.
CDSNLoadState* GetDSNLoadState();

// The "no_wiring" engine setting ("set no_wiring on|off"); off at start.
// While on, the wiring keyword of a design file gives NOT_SAVE_WIRING.
extern std::atomic<bool> g_bNoWiring;

// Set when the engine library is loaded and cleared by the first
// "[placement] loading" and "[wiring] loading" messages of the process.
extern bool g_bPlacementMessagePending;
extern bool g_bWiringMessagePending;
