// The board structure record.
#include "DesignDB/structure.h"

#include <cstring>

#include "DesignDB/designrule.h"
#include "DesignDB/pcbobject.h"

CStructure::CStructure()
{
    std::memset(m_VisibilityTable, 1, sizeof(m_VisibilityTable));
}

CStructure::~CStructure()
{
    delete m_pPcbRule;
    m_pPcbRule = nullptr;
    CBoundary* pcb = m_pBoundary[kBoundaryPcb];
    for (int kind : {kBoundaryPower, kBoundarySignal}) {
        CBoundary* b = m_pBoundary[kind];
        const bool sharedWithSignal = kind == kBoundaryPower && b == m_pBoundary[kBoundarySignal];
        if (b && b != pcb && !sharedWithSignal) delete b;
        m_pBoundary[kind] = nullptr;
    }
    delete pcb;
    m_pBoundary[kBoundaryPcb] = nullptr;
    for (CPlane* p : m_lPlanes) delete p;
    m_lPlanes.clear();
    for (CKeepout* k : m_lKeepouts) delete k;
    m_lKeepouts.clear();
    for (CGridSetting* g : m_lGridSettings) delete g;
    m_lGridSettings.clear();
    for (CRegion* r : m_lRegions) delete r;
    m_lRegions.clear();
    for (CRouteBoundary* r : m_lRouteBoundaries) delete r;
    m_lRouteBoundaries.clear();
    m_sRouteBoundaryNames.clear();
    for (CLayerRecord* l : m_vLayers) delete l;
    m_vLayers.clear();
}

std::string CStructure::WriteControlSection(int32_t code, bool state)
{
    static const char* const texts[10][2] = {
        {"via_at_smd off", "via_at_smd on"},
        {"off_grid off", "off_grid on"},
        {"force_to_terminal_point off", "force_to_terminal_point on"},
        {"noise_accumulation rss", "noise_accumulation linear"},
        {"noise_calculation linear_interpolation", "noise_calculation stairstep"},
        {"crosstalk_model CCT1", "crosstalk_model CCT1A"},
        {"bbv_ctr2ctr off", "bbv_ctr2ctr on"},
        {"roundoff_rotation off", "roundoff_rotation on"},
        {"average_pair_length off", "average_pair_length on"},
        {"reroute_order_viols off", "reroute_order_viols on"},
    };
    if (code < 0 || code > 9) return std::string();
    return texts[code][state ? 1 : 0];
}

std::string CStructure::WriteSnapSettings(int32_t kind)
{
    static const char* const words[] = {"via", "wire", "via_keepout", "place", "snap"};
    if (kind < 0 || kind > 4) return std::string();
    return words[kind];
}

void CStructure::AddBoundariesToGrid()
{
    for (CBoundary* b : m_pBoundary) {
        if (b) b->AddToGrid();
    }
}

void CStructure::RemoveBoundariesFromGrid()
{
    for (CBoundary* b : m_pBoundary) {
        if (b) b->RemoveFromGrid();
    }
}

void CStructure::SetBoundary(int32_t kind, CBoundary* boundary)
{
    if (kind < 0 || kind > 2) return;
    CBoundary* old = m_pBoundary[kind];
    m_pBoundary[kind] = boundary;
    if (old == nullptr || old == boundary) return;
    for (CBoundary* b : m_pBoundary) {
        if (b == old) return;   // still held by another slot
    }
    delete old;
}

bool CStructure::IsVisible(int32_t layer, int32_t objectType) const
{
    if (layer < 0 || layer >= kVisibilityLayers || objectType < 0 || objectType >= kVisibilityTypes)
        return false;
    return m_VisibilityTable[layer * kVisibilityTypes + objectType] != 0;
}

void CStructure::SetVisible(int32_t layer, int32_t objectType, bool on)
{
    if (layer < 0 || layer >= kVisibilityLayers || objectType < 0 || objectType >= kVisibilityTypes)
        return;
    m_VisibilityTable[layer * kVisibilityTypes + objectType] = on ? 1 : 0;
}
