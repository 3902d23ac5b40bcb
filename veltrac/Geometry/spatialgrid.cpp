// The spatial grid index and the filing of primitive shapes in it.
//
// Searches keep their visited set to themselves instead of marking the shared
// vertices, so that searches from several threads never skip or unmark each
// other's entries; the collections that use visit bit 1 run one at a time.
#include "Geometry/spatialgrid.h"

#include <algorithm>
#include <unordered_set>

#include "DesignDB/designdatabase.h"
#include "DesignDB/layerrecord.h"
#include "DesignDB/pcbobject.h"
#include "Geometry/primitives.h"

namespace {

// Serialises the collections that mark vertices with visit bit 1.
std::mutex g_collectLock;

}  // namespace

int32_t GridListIndex(const CPolyVertex* v)
{
    if (v == nullptr || v->owner == nullptr || v->owner->m_pOwnerObject == nullptr) return -1;
    const int32_t t = v->owner->m_pOwnerObject->m_nObjectType;
    if (t < 0 || t >= CGridCell::kListCount) return -1;
    return t;
}

void GetElementBox(const CPolyVertex* v, CBox& box)
{
    v->GetSegmentBox(box);
}

// ---------------------------------------------------------------------------
// CGridCell

void CGridCell::Add(CPolyVertex* v)
{
    const int32_t t = GridListIndex(v);
    if (t < 0) return;
    std::lock_guard<std::mutex> lock(m_locks[t]);
    m_lists[t].push_back(v);
}

bool CGridCell::Remove(CPolyVertex* v)
{
    const int32_t t = GridListIndex(v);
    if (t < 0) return false;
    std::lock_guard<std::mutex> lock(m_locks[t]);
    CVertexList& list = m_lists[t];
    auto it = std::find(list.begin(), list.end(), v);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

void CGridCell::CollectOfType(CVertexList& out, int32_t t)
{
    if (t < 0 || t >= kListCount) return;
    std::lock_guard<std::mutex> lock(m_locks[t]);
    for (CPolyVertex* v : m_lists[t]) {
        if (!v->HasFlag(kVertexVisit)) {
            v->SetFlag(kVertexVisit);
            out.push_back(v);
        }
    }
}

void CGridCell::CollectAll(CVertexList& out)
{
    for (int32_t t = 0; t < kListCount; ++t) CollectOfType(out, t);
}

size_t CGridCell::CountOfType(int32_t t)
{
    if (t < 0 || t >= kListCount) return 0;
    std::lock_guard<std::mutex> lock(m_locks[t]);
    return m_lists[t].size();
}

void CGridCell::ClearMarks(uint8_t bits)
{
    for (int32_t t = 0; t < kListCount; ++t) {
        std::lock_guard<std::mutex> lock(m_locks[t]);
        for (CPolyVertex* v : m_lists[t]) v->ClearFlag(bits);
    }
}

// ---------------------------------------------------------------------------
// CSpatialGrid

void CSpatialGrid::Init(int32_t layerIndex, const CBox& area, int32_t countX, int32_t countY)
{
    FreeCells();
    countX = std::max(countX, 1);
    countY = std::max(countY, 1);
    m_nLayerIndex = layerIndex;
    m_columns.assign(static_cast<size_t>(countX), nullptr);
    for (int32_t i = 0; i < countX; ++i) {
        m_columns[i] = new CGridCell[countY];
        for (int32_t j = 0; j < countY; ++j) {
            CGridCell& c = m_columns[i][j];
            c.m_pGrid = this;
            c.m_nColumn = i;
            c.m_nRow = j;
        }
    }
    x1 = area.x1;
    y1 = area.y1;
    x2 = area.x2;
    y2 = area.y2;
    m_nCountX = countX;
    m_nCountY = countY;
    m_nPitchX = (x2 - x1) / countX + 1;
    m_nPitchY = (y2 - y1) / countY + 1;
}

void CSpatialGrid::FreeCells()
{
    for (CGridCell* column : m_columns) delete[] column;
    m_columns.clear();
    m_nCountX = 0;
    m_nCountY = 0;
}

int32_t CSpatialGrid::CellX(int32_t x) const
{
    const int64_t i = (static_cast<int64_t>(x) - x1) / m_nPitchX;
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(i, 0), m_nCountX - 1));
}

int32_t CSpatialGrid::CellY(int32_t y) const
{
    const int64_t j = (static_cast<int64_t>(y) - y1) / m_nPitchY;
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(j, 0), m_nCountY - 1));
}

bool CSpatialGrid::RegisterVertex(CPolyVertex* v, const CBox& box)
{
    if (m_columns.empty()) return true;
    const int32_t c2 = CellX(box.x2), r2 = CellY(box.y2);
    for (int32_t i = CellX(box.x1); i <= c2; ++i)
        for (int32_t j = CellY(box.y1); j <= r2; ++j) Cell(i, j)->Add(v);
    return true;
}

bool CSpatialGrid::UnregisterVertex(CPolyVertex* v, const CBox& box)
{
    if (m_columns.empty()) return true;
    const int32_t c2 = CellX(box.x2), r2 = CellY(box.y2);
    for (int32_t i = CellX(box.x1); i <= c2; ++i)
        for (int32_t j = CellY(box.y1); j <= r2; ++j) Cell(i, j)->Remove(v);
    return true;
}

void CSpatialGrid::GetCellsInBox(const CBox& box, std::vector<CGridCell*>& out) const
{
    if (m_columns.empty()) return;
    const int32_t c2 = CellX(box.x2), r2 = CellY(box.y2);
    for (int32_t i = CellX(box.x1); i <= c2; ++i)
        for (int32_t j = CellY(box.y1); j <= r2; ++j) out.push_back(Cell(i, j));
}

void CSpatialGrid::FindSegmentsInBox(CVertexList& out, const CBox& box, int32_t t,
                                     uint8_t filter) const
{
    if (t < 0 || t >= CGridCell::kListCount || m_columns.empty()) return;
    std::unordered_set<const CPolyVertex*> seen;
    std::vector<CGridCell*> cells;
    GetCellsInBox(box, cells);
    CVertexList candidates;
    for (CGridCell* cell : cells) {
        candidates.clear();
        {
            std::lock_guard<std::mutex> lock(cell->m_locks[t]);
            for (CPolyVertex* v : cell->m_lists[t]) {
                if (seen.insert(v).second) candidates.push_back(v);
            }
        }
        for (CPolyVertex* v : candidates) {
            if (!filter) {
                out.push_back(v);
                continue;
            }
            CBox eb;
            GetElementBox(v, eb);
            if (BoxesOverlap(eb, box)) out.push_back(v);
        }
    }
}

void CSpatialGrid::FindObjectsInBoxAll(CVertexList& out, const CBox& box) const
{
    if (m_columns.empty()) return;
    std::unordered_set<const CPolyVertex*> seen;
    std::vector<CGridCell*> cells;
    GetCellsInBox(box, cells);
    CVertexList candidates;
    for (CGridCell* cell : cells) {
        for (int32_t t = 0; t <= 9; ++t) {
            candidates.clear();
            {
                std::lock_guard<std::mutex> lock(cell->m_locks[t]);
                for (CPolyVertex* v : cell->m_lists[t]) {
                    if (seen.insert(v).second) candidates.push_back(v);
                }
            }
            for (CPolyVertex* v : candidates) {
                CBox eb;
                GetElementBox(v, eb);
                if (BoxesOverlap(eb, box)) out.push_back(v);
            }
        }
    }
}

void CSpatialGrid::FindNearShape(CVertexList& out, const CPrimitives* shape, int32_t t) const
{
    if (shape == nullptr || shape->m_pFirst == nullptr) return;
    CBox box;
    shape->GetBox(box);
    CVertexList candidates;
    FindSegmentsInBox(candidates, box, t, 1);
    for (CPolyVertex* v : candidates) {
        if (v->IsCloserThan(shape->m_pFirst, 5)) out.push_back(v);
    }
}

void CSpatialGrid::CollectAllOfType(CVertexList& out, int32_t t)
{
    std::lock_guard<std::mutex> collecting(g_collectLock);
    for (int32_t i = 0; i < m_nCountX; ++i)
        for (int32_t j = 0; j < m_nCountY; ++j) Cell(i, j)->CollectOfType(out, t);
    ClearVisitMarks();
}

void CSpatialGrid::ClearMarksInCells(int32_t c1, int32_t c2, int32_t r1, int32_t r2,
                                     uint8_t bits) const
{
    for (int32_t i = c1; i <= c2; ++i)
        for (int32_t j = r1; j <= r2; ++j) Cell(i, j)->ClearMarks(bits);
}

void CSpatialGrid::ClearVisitMarks()
{
    if (!m_columns.empty()) ClearMarksInCells(0, m_nCountX - 1, 0, m_nCountY - 1, kVertexVisit);
}

void CSpatialGrid::ClearSearchMarks()
{
    if (!m_columns.empty()) ClearMarksInCells(0, m_nCountX - 1, 0, m_nCountY - 1, kVertexSearch);
}

void CSpatialGrid::SetLayerOfShapes(int32_t layerIndex)
{
    for (int32_t i = 0; i < m_nCountX; ++i) {
        for (int32_t j = 0; j < m_nCountY; ++j) {
            CGridCell* cell = Cell(i, j);
            for (int32_t t = 0; t < CGridCell::kListCount; ++t) {
                std::lock_guard<std::mutex> lock(cell->m_locks[t]);
                for (CPolyVertex* v : cell->m_lists[t]) {
                    CPrimitives* s = v->owner;
                    if (s && s->m_nFirstLayer >= 0 && s->m_nFirstLayer == s->m_nLastLayer) {
                        s->m_nFirstLayer = layerIndex;
                        s->m_nLastLayer = layerIndex;
                    }
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Filing of shapes

static void GridsOfShape(const CPrimitives* s, std::vector<CSpatialGrid*>& grids)
{
    if (s->m_nFirstLayer > s->m_nLastLayer) return;
    CDesignDatabase::GetDesignDatabase()->m_gridTable.GetGrids(grids, s->m_nFirstLayer,
                                                               s->m_nLastLayer);
}

bool CPrimitives::AddWholeToGrid(const CBox& box)
{
    if (m_pFirst == nullptr) return true;
    if (m_pFirst->HasFlag(kVertexRegistered)) return true;
    // A shape without an owner object has no list to go in: it stays unfiled.
    if (GridListIndex(m_pFirst) < 0) return false;
    std::vector<CSpatialGrid*> grids;
    GridsOfShape(this, grids);
    for (CSpatialGrid* g : grids) g->RegisterVertex(m_pFirst, box);
    m_pFirst->SetFlag(kVertexRegistered);
    return true;
}

bool CPrimitives::RemoveWholeFromGrid(const CBox& box)
{
    if (m_pFirst == nullptr || !m_pFirst->HasFlag(kVertexRegistered)) return true;
    std::vector<CSpatialGrid*> grids;
    GridsOfShape(this, grids);
    for (CSpatialGrid* g : grids) g->UnregisterVertex(m_pFirst, box);
    m_pFirst->ClearFlag(kVertexRegistered);
    return true;
}

bool CPrimitives::AddToGrid()
{
    CBox box;
    GetBox(box);
    return AddWholeToGrid(box);
}

bool CPrimitives::RemoveFromGrid()
{
    if (m_pFirst == nullptr || !m_pFirst->HasFlag(kVertexRegistered)) return true;
    CBox box;
    GetBox(box);
    return RemoveWholeFromGrid(box);
}

bool CCircle::AddToGrid()
{
    CBox box;
    CCircle::GetBox(box);
    return AddWholeToGrid(box);
}

bool CCircle::RemoveFromGrid()
{
    if (m_pFirst == nullptr || !m_pFirst->HasFlag(kVertexRegistered)) return true;
    CBox box;
    CCircle::GetBox(box);
    return RemoveWholeFromGrid(box);
}

bool CPolygon::AddToGrid()
{
    CBox box;
    CPolyLine::GetBox(box);
    return AddWholeToGrid(box);
}

bool CPolygon::RemoveFromGrid()
{
    if (m_pFirst == nullptr || !m_pFirst->HasFlag(kVertexRegistered)) return true;
    CBox box;
    CPolyLine::GetBox(box);
    return RemoveWholeFromGrid(box);
}

bool CPolyLine::AddToGrid()
{
    if (m_pFirst == nullptr || m_pFirst->HasFlag(kVertexRegistered)) return true;
    if (GridListIndex(m_pFirst) < 0) return false;
    std::vector<CSpatialGrid*> grids;
    GridsOfShape(this, grids);
    for (CPolyVertex* v = m_pFirst; v != nullptr && v->next != nullptr; v = v->next) {
        CBox box;
        GetElementBox(v, box);
        for (CSpatialGrid* g : grids) g->RegisterVertex(v, box);
        v->SetFlag(kVertexRegistered);
    }
    return true;
}

bool CPolyLine::RemoveFromGrid()
{
    if (m_pFirst == nullptr || !m_pFirst->HasFlag(kVertexRegistered)) return true;
    std::vector<CSpatialGrid*> grids;
    GridsOfShape(this, grids);
    for (CPolyVertex* v = m_pFirst; v != nullptr; v = v->next) {
        CBox box;
        GetElementBox(v, box);
        for (CSpatialGrid* g : grids) g->UnregisterVertex(v, box);
        v->ClearFlag(kVertexRegistered);
    }
    return true;
}
