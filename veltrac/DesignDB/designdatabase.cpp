// The design database: writer nesting, unit words and output scale, layers
// and their grids.
#include "DesignDB/designdatabase.h"

#include <algorithm>
#include <mutex>

#include "DesignDB/designrule.h"
#include "DesignDB/pcbobject.h"
#include "Geometry/primitives.h"
#include "Geometry/spatialgrid.h"

int32_t g_nResolutionMode = 1;

namespace {
CDesignDatabase* g_pDesignDatabase = nullptr;
std::mutex g_designDatabaseLock;
}  // namespace

CDesignDatabase* CDesignDatabase::GetDesignDatabase()
{
    std::lock_guard<std::mutex> lock(g_designDatabaseLock);
    if (g_pDesignDatabase == nullptr) g_pDesignDatabase = new CDesignDatabase();
    return g_pDesignDatabase;
}

void CDesignDatabase::ReleaseDesignDatabase()
{
    CDesignDatabase* db = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_designDatabaseLock);
        db = g_pDesignDatabase;
    }
    // The pointer stays valid while the database is destroyed: the shapes of
    // the structure take themselves out of its grids on the way.
    delete db;
    std::lock_guard<std::mutex> lock(g_designDatabaseLock);
    if (g_pDesignDatabase == db) g_pDesignDatabase = nullptr;
}

CDesignDatabase::CDesignDatabase() = default;

CDesignDatabase::~CDesignDatabase() = default;

std::string CDesignDatabase::OpenParen()
{
    std::string out;
    if (m_nLevel > 0) out.assign(static_cast<size_t>(2 * m_nLevel), ' ');
    out += "(";
    ++m_nLevel;
    return out;
}

std::string CDesignDatabase::CloseParen()
{
    --m_nLevel;
    return ")\n";
}

std::string CDesignDatabase::Outdent()
{
    --m_nLevel;
    std::string out;
    if (m_nLevel > 0) out.assign(static_cast<size_t>(2 * m_nLevel), ' ');
    out += ")\n";
    return out;
}

std::string CDesignDatabase::WriteRecord(const std::string& text)
{
    std::string out = OpenParen();
    out += text;
    out += CloseParen();
    return out;
}

std::string UnitWord(int32_t unit)
{
    switch (unit) {
    case kUnitInch: return "inch";
    case kUnitMil: return "mil";
    case kUnitCm: return "cm";
    case kUnitMm: return "mm";
    case kUnitUm: return "um";
    default: return std::string();
    }
}

std::string FormatResolution(int32_t unit, int32_t value)
{
    if (unit == kUnitNotSet) return std::string();
    static const char* const words[] = {"INCH", "MIL", "CM", "MM", "UM"};
    const std::string word = (unit >= 0 && unit <= 4) ? words[unit] : " ";
    return word + "  " + std::to_string(value);
}

double CDesignDatabase::SetOutputScale(int32_t unit)
{
    double scale = g_nResolutionMode == 1 ? m_resolution.value : m_resolution.tenth;
    if (unit == kUnitInch && m_resolution.unit != kUnitInch) scale = 2540000.0;
    m_dOutputScale = scale;
    return scale;
}

std::string CDesignDatabase::WriteUnitRecord(int32_t unit)
{
    const std::string word = UnitWord(unit);
    if (word.empty()) return std::string();
    return WriteRecord("unit " + word);
}

int32_t CDesignDatabase::FindLayerIndex(std::string name) const
{
    const CLayerList& layers = m_structure.m_vLayers;
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layers[i] && layers[i]->m_strName == name) return static_cast<int32_t>(i);
    }
    return -1;
}

CBox CDesignDatabase::GetPcbBoundaryBox() const
{
    CBox box(0, 0, 0, 0);
    const CBoundary* pcb = m_structure.m_pBoundary[kBoundaryPcb];
    if (pcb && pcb->m_pShape) pcb->m_pShape->GetBox(box);
    return box;
}

bool CDesignDatabase::GridAreaForLayer(int32_t type, CBox& area) const
{
    const CBoundary* const* b = m_structure.m_pBoundary;
    const CBoundary* chosen = nullptr;
    if (type == kLayerSignal && b[kBoundarySignal]) chosen = b[kBoundarySignal];
    else if (type == kLayerPower && b[kBoundaryPower]) chosen = b[kBoundaryPower];
    if (!chosen) chosen = b[kBoundaryPcb] ? b[kBoundaryPcb]
                          : b[kBoundarySignal] ? b[kBoundarySignal] : b[kBoundaryPower];
    if (!chosen || !chosen->m_pShape) return false;
    chosen->m_pShape->GetBox(area);
    return true;
}

// A new grid for the layer record over its boundary's box.
static CSpatialGrid* MakeLayerGrid(const CDesignDatabase& db, CLayerRecord* layer, int32_t index,
                                   const CBox& area)
{
    const CStructure& st = db.m_structure;
    const int32_t d = std::max(area.x2 - area.x1, area.y2 - area.y1);
    const int32_t width = (st.m_pPcbRule && st.m_pPcbRule->m_nWidth > 0) ? st.m_pPcbRule->m_nWidth : 0;
    const int32_t cells = CLayerGridTable::CellsPerAxis(d, width, db.m_nZoneSize);
    CSpatialGrid* grid = new CSpatialGrid();
    grid->Init(index, area, cells, cells);
    grid->m_pLayer = layer;
    return grid;
}

void CDesignDatabase::AddLayer(CLayerRecord* layer)
{
    if (layer == nullptr) return;
    layer->m_nIndex = m_structure.LayerCount();
    m_structure.m_vLayers.push_back(layer);
    CBox area(0, 0, 0, 0);
    GridAreaForLayer(layer->m_nType, area);
    m_gridTable.AppendGrid(MakeLayerGrid(*this, layer, layer->m_nIndex, area));
}

void CDesignDatabase::InsertLayer(CLayerRecord* layer, int32_t index)
{
    if (layer == nullptr) return;
    CLayerList& layers = m_structure.m_vLayers;
    index = std::max(0, std::min(index, static_cast<int32_t>(layers.size())));
    layers.insert(layers.begin() + index, layer);
    for (size_t i = 0; i < layers.size(); ++i) layers[i]->m_nIndex = static_cast<int32_t>(i);
    CBox area(0, 0, 0, 0);
    GridAreaForLayer(layer->m_nType, area);
    m_gridTable.InsertGrid(MakeLayerGrid(*this, layer, index, area), index);
}

void ReplaceBoardBoundary()
{
    CDesignDatabase* db = CDesignDatabase::GetDesignDatabase();
    CStructure& st = db->m_structure;
    st.RemoveBoundariesFromGrid();
    db->m_gridTable.Rebuild();
    for (CKeepout* k : st.m_lKeepouts) k->AddToGrid();
    for (CRegion* r : st.m_lRegions) r->AddToGrid();
    for (CPlane* p : st.m_lPlanes) p->AddToGrid();
    for (CRouteBoundary* r : st.m_lRouteBoundaries) r->AddToGrid();
    st.AddBoundariesToGrid();
}
