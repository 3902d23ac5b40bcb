// Layer codes and the per-layer grid table.
#include "DesignDB/layergridtable.h"

#include <algorithm>
#include <unordered_set>

#include "DesignDB/designdatabase.h"
#include "DesignDB/designrule.h"
#include "DesignDB/pcbobject.h"
#include "Geometry/primitives.h"
#include "Geometry/spatialgrid.h"

static int32_t LayerTypeAt(const CLayerList& layers, int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(layers.size()) || layers[index] == nullptr)
        return -1;
    return layers[index]->m_nType;
}

static bool TypeMatchesClass(int32_t type, int32_t code)
{
    if (code == kLayerAllSignal) return type == kLayerSignal || type == kLayerMixed;
    if (code == kLayerAllPower) return type == kLayerPower || type == kLayerMixed;
    return false;
}

bool LayerCodeMatches(const CLayerList& layers, int32_t a, int32_t b)
{
    if (a == b) return true;
    if ((a < 0) == (b < 0)) return false;
    const int32_t code = a < 0 ? a : b;
    const int32_t index = a < 0 ? b : a;
    return TypeMatchesClass(LayerTypeAt(layers, index), code);
}

bool ExpandLayerCode(const CLayerList& layers, std::vector<int32_t>& out, int32_t code)
{
    if (code >= 0) {
        out.push_back(code);
        return false;
    }
    if (code != kLayerAllSignal && code != kLayerAllPower && code != kLayerAll) return false;
    for (size_t i = 0; i < layers.size(); ++i) {
        const int32_t type = layers[i] ? layers[i]->m_nType : -1;
        bool take = code == kLayerAll;
        if (code == kLayerAllSignal) take = type == kLayerSignal || type == kLayerMixed;
        if (code == kLayerAllPower) take = type == kLayerPower;
        if (take) out.push_back(static_cast<int32_t>(i));
    }
    return true;
}

bool ExpandLayerRange(const CLayerList& layers, std::vector<int32_t>& out, int32_t first,
                      int32_t last)
{
    if (first == last) return ExpandLayerCode(layers, out, first);
    for (int32_t i = first; i <= last; ++i) out.push_back(i);
    return true;
}

// ---------------------------------------------------------------------------

CLayerGridTable::CLayerGridTable()
{
    std::fill(std::begin(m_pGrids), std::end(m_pGrids), nullptr);
}

CLayerGridTable::~CLayerGridTable()
{
    Clear();
}

void CLayerGridTable::Clear()
{
    for (CSpatialGrid*& g : m_pSpare) {
        delete g;
        g = nullptr;
    }
    for (CSpatialGrid*& g : m_pGrids) {
        delete g;
        g = nullptr;
    }
    m_nCount = 0;
}

CSpatialGrid* CLayerGridTable::Grid(int32_t i) const
{
    return (i >= 0 && i < m_nCount) ? m_pGrids[i] : nullptr;
}

// Type of the layer a grid serves: its own record, else the structure's.
static int32_t GridLayerType(const CSpatialGrid* grid, int32_t index)
{
    if (grid && grid->m_pLayer) return grid->m_pLayer->m_nType;
    return LayerTypeAt(CDesignDatabase::GetDesignDatabase()->m_structure.m_vLayers, index);
}

bool CLayerGridTable::GetGrids(std::vector<CSpatialGrid*>& out, int32_t a, int32_t b) const
{
    const int32_t n = m_nCount;
    if (a >= n || b >= n) return false;
    if (a < 0 || b < 0) {
        if (a != b) return false;
        for (int32_t i = 0; i < n; ++i) {
            CSpatialGrid* g = m_pGrids[i];
            if (g == nullptr) continue;
            const int32_t type = GridLayerType(g, i);
            bool take = false;
            if (a == kLayerAll) take = true;
            else if (a == kLayerAllSignal) take = type == kLayerSignal || type == kLayerMixed;
            else if (a == kLayerAllPower) take = type == kLayerPower;
            if (take) out.push_back(g);
        }
        return true;
    }
    for (int32_t i = a; i <= b; ++i) {
        if (m_pGrids[i]) out.push_back(m_pGrids[i]);
    }
    return true;
}

void CLayerGridTable::AppendGrid(CSpatialGrid* grid)
{
    if (m_nCount >= kMaxGrids) {
        delete grid;
        return;
    }
    m_pGrids[m_nCount++] = grid;
}

void CLayerGridTable::InsertGrid(CSpatialGrid* grid, int32_t layerIndex)
{
    const int32_t n = m_nCount;
    if (layerIndex < 0 || layerIndex > n || n >= kMaxGrids) {
        delete grid;
        return;
    }
    std::vector<CSpatialGrid*> sequence;
    sequence.push_back(grid);
    for (int32_t i = layerIndex; i < n; ++i) sequence.push_back(m_pGrids[i]);
    m_nCount = n + 1;
    const CLayerList& layers = CDesignDatabase::GetDesignDatabase()->m_structure.m_vLayers;
    for (int32_t i = layerIndex; i <= n; ++i) {
        CSpatialGrid* g = sequence[static_cast<size_t>(i - layerIndex)];
        if (g) {
            g->m_pLayer = i < static_cast<int32_t>(layers.size()) ? layers[i] : nullptr;
            g->m_nLayerIndex = i;
            g->SetLayerOfShapes(i);
        }
        m_pGrids[i] = g;
    }
}

int32_t CLayerGridTable::CellsPerAxis(int32_t d, int32_t pcbWidth, int32_t zoneSize)
{
    int32_t cells = 20;
    if (pcbWidth >= 1) cells = static_cast<int32_t>(static_cast<int64_t>(d) / (static_cast<int64_t>(pcbWidth) * 100));
    if (zoneSize > 0) cells = d / zoneSize;
    if (cells < 5) cells = 5;
    if (zoneSize <= 0 && cells > 50) cells = 50;
    return cells;
}

void CLayerGridTable::Rebuild()
{
    CDesignDatabase* db = CDesignDatabase::GetDesignDatabase();
    CStructure& st = db->m_structure;
    CBoundary* pcb = st.m_pBoundary[kBoundaryPcb];
    if (pcb == nullptr || pcb->m_pShape == nullptr) return;
    CBox box;
    pcb->m_pShape->GetBox(box);
    const int32_t d = std::max(box.x2 - box.x1, box.y2 - box.y1);
    const int32_t width = (st.m_pPcbRule && st.m_pPcbRule->m_nWidth > 0) ? st.m_pPcbRule->m_nWidth : 0;
    const int32_t cells = CellsPerAxis(d, width, db->m_nZoneSize);

    for (int32_t i = 0; i < m_nCount; ++i) {
        CSpatialGrid* fresh = new CSpatialGrid();
        fresh->Init(i, box, cells, cells);
        fresh->m_pLayer = i < st.LayerCount() ? st.m_vLayers[i] : nullptr;
        CSpatialGrid* old = m_pGrids[i];
        if (old) {
            // Every filed vertex once, then the shapes leave every grid.
            std::unordered_set<CPrimitives*> shapes;
            for (int32_t cx = 0; cx < old->m_nCountX; ++cx) {
                for (int32_t cy = 0; cy < old->m_nCountY; ++cy) {
                    CGridCell* cell = old->Cell(cx, cy);
                    for (int32_t t = 0; t < CGridCell::kListCount; ++t) {
                        std::lock_guard<std::mutex> lock(cell->m_locks[t]);
                        for (CPolyVertex* v : cell->m_lists[t]) {
                            if (v->owner) shapes.insert(v->owner);
                        }
                    }
                }
            }
            for (CPrimitives* s : shapes) s->RemoveFromGrid();
            delete old;
        }
        m_pGrids[i] = fresh;
    }
}
