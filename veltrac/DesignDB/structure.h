// The board structure record: layers, board and place boundaries, rule
// regions, keepouts, route boundaries, planes, via padstacks, control
// settings, the PCB rule and the grid settings.
#pragma once

#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "DesignDB/layerrecord.h"

class CBoundary;
class CPlaceBoundary;
class CDesignRule;
class CKeepout;
class CPadStack;
class CPlane;
class CRegion;
class CRouteBoundary;

enum : int32_t {
    kBoundaryPcb = 0,
    kBoundarySignal = 1,
    kBoundaryPower = 2,
};

// One grid setting of the structure section.
struct CGridSetting
{
    int32_t kind = 0;     // 0 via, 1 wire, 2 via keepout, 3 place, 4 snap
    double value = 0.0;   // engine units
    int32_t layer = -1;
};

class CStructure
{
public:
    static const int kVisibilityLayers = 256;
    static const int kVisibilityTypes = 32;

    CStructure();
    virtual ~CStructure();
    CStructure(const CStructure&) = delete;
    CStructure& operator=(const CStructure&) = delete;

    // Text of control setting code 0..9 in the given state ("via_at_smd on",
    // "noise_accumulation rss", ...); empty for any other code.
    virtual std::string WriteControlSection(int32_t code, bool state);
    // Word of a grid kind: 0 "via", 1 "wire", 2 "via_keepout", 3 "place",
    // 4 "snap"; empty for any other kind.
    virtual std::string WriteSnapSettings(int32_t kind);

    // File the board boundaries (pcb, signal, power) in the spatial grid, or
    // take them out.
    void AddBoundariesToGrid();
    void RemoveBoundariesFromGrid();

    // Stores a board boundary in the slot of its kind; a boundary held there
    // before is destroyed (unless it is the same object or still held by
    // another slot).
    void SetBoundary(int32_t kind, CBoundary* boundary);

    bool IsVisible(int32_t layer, int32_t objectType) const;
    void SetVisible(int32_t layer, int32_t objectType, bool on);

    int32_t LayerCount() const { return static_cast<int32_t>(m_vLayers.size()); }

    int32_t m_nUnit = 5;
    CDesignRule* m_pPcbRule = nullptr;
    CControlSettings m_control;
    double m_dAcuteAngle = 89.0;
    CLayerList m_vLayers;
    int32_t m_nActiveLayer = 0;
    uint8_t m_VisibilityTable[kVisibilityLayers * kVisibilityTypes];
    std::list<CPadStack*> m_lViaPadstacks;
    std::list<CPlane*> m_lPlanes;
    std::list<CKeepout*> m_lKeepouts;
    std::list<CGridSetting*> m_lGridSettings;
    std::list<CRegion*> m_lRegions;
    CBoundary* m_pBoundary[3] = {nullptr, nullptr, nullptr};
    CPlaceBoundary* m_pPlaceBoundary[3] = {nullptr, nullptr, nullptr};
    std::list<CRouteBoundary*> m_lRouteBoundaries;
    std::set<std::string> m_sRouteBoundaryNames;
};
