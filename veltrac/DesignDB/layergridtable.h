// Layer codes and the design database's table of per-layer spatial grids.
#pragma once

#include <cstdint>
#include <vector>

#include "DesignDB/layerrecord.h"

class CSpatialGrid;

// True when a equals b, or when one is -2 / -3 and the other names a layer
// of a matching type (-2: signal or mixed, -3: power or mixed).
bool LayerCodeMatches(const CLayerList& layers, int32_t a, int32_t b);
// Appends the layer indices a code stands for; true for the class codes
// -2, -3 and -4.
bool ExpandLayerCode(const CLayerList& layers, std::vector<int32_t>& out, int32_t code);
// The code's layers when first equals last, else every index from first to
// last (true).
bool ExpandLayerRange(const CLayerList& layers, std::vector<int32_t>& out, int32_t first,
                      int32_t last);

class CLayerGridTable
{
public:
    static const int kMaxGrids = 256;

    CLayerGridTable();
    ~CLayerGridTable();
    CLayerGridTable(const CLayerGridTable&) = delete;
    CLayerGridTable& operator=(const CLayerGridTable&) = delete;

    // The grids of the layer range (a, b); false when nothing applies.
    bool GetGrids(std::vector<CSpatialGrid*>& out, int32_t a, int32_t b) const;
    // Inserts a grid (taken over) at the layer index; the grids after it move
    // up by one and their single-layer shapes follow.
    void InsertGrid(CSpatialGrid* grid, int32_t layerIndex);
    // New grids over the pcb boundary; afterwards no shape is filed anywhere.
    void Rebuild();
    // Appends a grid (taken over) for the next layer.
    void AppendGrid(CSpatialGrid* grid);
    // Cells per axis for a board of larger side d.
    static int32_t CellsPerAxis(int32_t d, int32_t pcbWidth, int32_t zoneSize);

    int32_t Count() const { return m_nCount; }
    CSpatialGrid* Grid(int32_t i) const;
    // Destroys every grid.
    void Clear();

    CSpatialGrid* m_pSpare[4] = {nullptr, nullptr, nullptr, nullptr};
    int32_t m_nCount = 0;
    CSpatialGrid* m_pGrids[kMaxGrids];
};
