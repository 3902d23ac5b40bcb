// Layer codes, the per-layer grid table and the board structure record.
#include "DesignDB/designdatabase.h"
#include "DesignDB/designrule.h"
#include "DesignDB/layergridtable.h"
#include "DesignDB/pcbobject.h"
#include "Geometry/primitives.h"
#include "Geometry/spatialgrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

CPointList* Pts(std::initializer_list<CPoint> points)
{
    return new CPointList(points);
}

CLayerList Layers(const std::vector<int32_t>& types, std::vector<std::unique_ptr<CLayerRecord>>& keep)
{
    CLayerList list;
    for (size_t i = 0; i < types.size(); ++i) {
        keep.emplace_back(new CLayerRecord("L" + std::to_string(i), static_cast<int32_t>(i), types[i]));
        list.push_back(keep.back().get());
    }
    return list;
}

CDesignDatabase* MakeDesign(const std::vector<int32_t>& types, const CBox* board)
{
    CDesignDatabase::ReleaseDesignDatabase();
    CDesignDatabase* db = CDesignDatabase::GetDesignDatabase();
    if (board) {
        CPolygon* outline = new CPolygon(
            Pts({{board->x1, board->y1}, {board->x2, board->y1}, {board->x2, board->y2},
                 {board->x1, board->y2}}),
            0);
        outline->SetLayer(kLayerAll);
        db->m_structure.SetBoundary(kBoundaryPcb, new CBoundary(kBoundaryPcb, outline));
    }
    for (size_t i = 0; i < types.size(); ++i)
        db->AddLayer(new CLayerRecord("L" + std::to_string(i), 0, types[i]));
    return db;
}

class LayerTableTest : public ::testing::Test
{
protected:
    void TearDown() override { CDesignDatabase::ReleaseDesignDatabase(); }
};

TEST_F(LayerTableTest, LayerCodeMatches)
{
    std::vector<std::unique_ptr<CLayerRecord>> keep;
    // 0 signal, 1 power, 2 mixed, 3 jumper
    const CLayerList layers = Layers({0, 1, 2, 3}, keep);
    struct Case {
        int32_t a, b;
        bool expected;
    } cases[] = {
        {1, 1, true},   {-2, -2, true},  {-4, -4, true},  {0, 1, false},  {-2, -3, false},
        {-2, 0, true},  {0, -2, true},   {-2, 2, true},   {-2, 1, false}, {-3, 1, true},
        {-3, 2, true},  {2, -3, true},   {-3, 0, false},  {-4, 0, false}, {-1, 0, false},
        {-2, 3, false}, {-2, 99, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LayerCodeMatches(layers, c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST_F(LayerTableTest, ExpandLayerCodeAndRange)
{
    std::vector<std::unique_ptr<CLayerRecord>> keep;
    const CLayerList layers = Layers({0, 1, 2, 0}, keep);
    struct Case {
        int32_t first, last;
        bool range;
        std::vector<int32_t> expected;
        bool result;
    } cases[] = {
        {2, 2, false, {2}, false},
        {-1, -1, false, {}, false},
        {-2, -2, false, {0, 2, 3}, true},
        {-3, -3, false, {1}, true},   // a mixed layer is not a power layer here
        {-4, -4, false, {0, 1, 2, 3}, true},
        {-5, -5, false, {}, false},
        {1, 3, true, {1, 2, 3}, true},
        {-2, -2, true, {0, 2, 3}, true},
        {3, 1, true, {}, true},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> out;
        const bool result = c.range ? ExpandLayerRange(layers, out, c.first, c.last)
                                    : ExpandLayerCode(layers, out, c.first);
        EXPECT_EQ(out, c.expected) << c.first << ".." << c.last;
        EXPECT_EQ(result, c.result) << c.first << ".." << c.last;
    }
}

TEST_F(LayerTableTest, GetGridsOfALayerRange)
{
    const CBox board(0, 0, 1000, 1000);
    CDesignDatabase* db = MakeDesign({kLayerSignal, kLayerMixed, kLayerPower}, &board);
    const CLayerGridTable& table = db->m_gridTable;
    struct Case {
        int32_t a, b;
        bool result;
        std::vector<int32_t> grids;
    } cases[] = {
        {-2, -2, true, {0, 1}}, {-3, -3, true, {2}},   {-4, -4, true, {0, 1, 2}},
        {0, 3, false, {}},      {3, 3, false, {}},     {1, 2, true, {1, 2}},
        {2, 1, true, {}},       {-2, -3, false, {}},   {-2, 1, false, {}},
        {-1, -1, true, {}},
    };
    for (const Case& c : cases) {
        std::vector<CSpatialGrid*> grids;
        EXPECT_EQ(table.GetGrids(grids, c.a, c.b), c.result) << c.a << "," << c.b;
        std::vector<int32_t> indices;
        for (CSpatialGrid* g : grids) indices.push_back(g->m_nLayerIndex);
        EXPECT_EQ(indices, c.grids) << c.a << "," << c.b;
    }
}

TEST_F(LayerTableTest, CellsPerAxisOfTheRebuild)
{
    struct Case {
        int32_t d, width, zone, cells;
    } cases[] = {
        {100000, 50, 0, 20},   // 100000 / (50 x 100)
        {100000, 2, 0, 50},    // 500 lowered to 50
        {100000, 2, 1000, 100}, // a zone size lifts the upper limit
        {100000, 0, 0, 20},
        {10 * 40 * 100, 40, 0, 10},
        {3 * 40 * 100, 40, 0, 5},
        {2 * 40 * 100, 40, 0, 5},  // raised to 5
        {100, 0, 1000, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLayerGridTable::CellsPerAxis(c.d, c.width, c.zone), c.cells)
            << c.d << " " << c.width << " " << c.zone;
}

TEST_F(LayerTableTest, RebuildWithoutBoardBoundaryChangesNothing)
{
    CDesignDatabase* db = MakeDesign({kLayerSignal, kLayerSignal}, nullptr);
    CSpatialGrid* before = db->m_gridTable.Grid(0);
    CPCBObject via(kObjVia);
    CCircle* pad = new CCircle({0, 0}, 5, 0);
    pad->SetLayer(0);
    via.SetShape(pad);
    via.AddToGrid();
    db->m_gridTable.Rebuild();
    EXPECT_EQ(db->m_gridTable.Grid(0), before);
    EXPECT_TRUE(pad->m_pFirst->HasFlag(kVertexRegistered));
}

TEST_F(LayerTableTest, RebuildMakesNewGridsAndLeavesNothingFiled)
{
    const CBox board(0, 0, 100000, 40000);
    CDesignDatabase* db = MakeDesign({kLayerSignal, kLayerPower}, &board);
    db->m_structure.m_pPcbRule = new CDesignRule();
    db->m_structure.m_pPcbRule->m_nWidth = 2;
    std::vector<std::unique_ptr<CPCBObject>> objects;
    for (int32_t layer : {0, 1}) {
        objects.emplace_back(new CPCBObject(kObjWire));
        CPolyLine* path = new CPolyLine(Pts({{10, 10}, {90000, 30000}, {100, 39000}}), 100);
        path->SetLayer(layer);
        objects.back()->SetShape(path);
        objects.back()->AddToGrid();
    }
    objects.emplace_back(new CPCBObject(kObjVia));
    CCircle* through = new CCircle({5000, 5000}, 300, 0);
    through->SetLayers(0, 1);
    objects.back()->SetShape(through);
    objects.back()->AddToGrid();
    db->m_structure.AddBoundariesToGrid();

    db->m_gridTable.Rebuild();
    for (int32_t i = 0; i < 2; ++i) {
        CSpatialGrid* g = db->m_gridTable.Grid(i);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->m_nCountX, 50);
        EXPECT_EQ(g->m_nCountY, 50);
        EXPECT_EQ(g->m_nLayerIndex, i);
        EXPECT_EQ(g->m_pLayer, db->m_structure.m_vLayers[i]);
        EXPECT_EQ(g->x2, 100000);
        std::vector<CGridCell*> cells;
        g->GetCellsInBox(board, cells);
        for (CGridCell* c : cells)
            for (int32_t t = 0; t < CGridCell::kListCount; ++t) EXPECT_EQ(c->CountOfType(t), 0u);
    }
    for (auto& o : objects)
        for (CPolyVertex* v = o->m_pShape->m_pFirst; v; v = v->next)
            EXPECT_FALSE(v->HasFlag(kVertexRegistered));
    // Filing again after the rebuild works on the new grids.
    db->m_structure.AddBoundariesToGrid();
    for (auto& o : objects) EXPECT_TRUE(o->AddToGrid());
    CVertexList found;
    db->m_gridTable.Grid(1)->FindObjectsInBoxAll(found, CBox(4900, 4900, 5100, 5100));
    std::vector<int32_t> types;
    for (CPolyVertex* v : found) types.push_back(v->owner->m_pOwnerObject->m_nObjectType);
    std::sort(types.begin(), types.end());
    // The wire's segment box, the via and the board boundary (a keepout).
    EXPECT_EQ(types, (std::vector<int32_t>{kObjWire, kObjVia, kObjKeepout}));
}

TEST_F(LayerTableTest, StructureStartsWithItsInitialValues)
{
    CStructure st;
    EXPECT_EQ(st.m_nUnit, 5);
    EXPECT_EQ(st.m_pPcbRule, nullptr);
    EXPECT_DOUBLE_EQ(st.m_dAcuteAngle, 89.0);
    EXPECT_EQ(st.m_nActiveLayer, 0);
    EXPECT_TRUE(st.IsVisible(0, 0));
    EXPECT_TRUE(st.IsVisible(255, 31));
    EXPECT_FALSE(st.IsVisible(256, 0));
    st.SetVisible(3, 15, false);
    EXPECT_FALSE(st.IsVisible(3, 15));
    EXPECT_EQ(st.m_VisibilityTable[3 * 32 + 15], 0);
    const CControlSettings& c = st.m_control;
    EXPECT_EQ(std::vector<int>({c.viaAtSmd, c.offGrid, c.forceToTerminalPoint, c.noiseAccumulation,
                                c.noiseCalculation, c.crosstalkModel, c.bbvCtr2Ctr,
                                c.roundoffRotation, c.averagePairLength, c.rerouteOrderViols,
                                c.sameNetChecking}),
              std::vector<int>({0, 1, 0, 1, 1, 0, 0, 0, 1, 0, 0}));
    for (CBoundary* b : st.m_pBoundary) EXPECT_EQ(b, nullptr);
}

TEST_F(LayerTableTest, StructureControlTextsAndGridWords)
{
    CStructure st;
    struct Case {
        int32_t code;
        bool state;
        std::string text;
    } cases[] = {
        {0, true, "via_at_smd on"}, {1, false, "off_grid off"}, {3, false, "noise_accumulation rss"},
        {3, true, "noise_accumulation linear"}, {4, false, "noise_calculation linear_interpolation"},
        {5, true, "crosstalk_model CCT1A"}, {5, false, "crosstalk_model CCT1"},
        {9, true, "reroute_order_viols on"}, {10, true, ""}, {-1, false, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(st.WriteControlSection(c.code, c.state), c.text) << c.code;
    const std::vector<std::string> words = {"via", "wire", "via_keepout", "place", "snap", "", ""};
    const std::vector<int32_t> kinds = {0, 1, 2, 3, 4, 5, -1};
    for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(st.WriteSnapSettings(kinds[i]), words[i]) << kinds[i];
}

// Counts its destructions.
class CountedBoundary : public CBoundary
{
public:
    CountedBoundary(int32_t kind, int* counter)
        : CBoundary(kind, new CPolygon(Pts({{0, 0}, {10, 0}, {10, 10}}), 0)), m_counter(counter)
    {
    }
    ~CountedBoundary() override { ++*m_counter; }
    int* m_counter;
};

TEST_F(LayerTableTest, StructureReleasesSharedBoundariesOnce)
{
    struct Case {
        const char* name;
        bool signalIsPcb, powerIsSignal;
        int destroyed;
    } cases[] = {
        {"three boundaries", false, false, 3},
        {"signal is the pcb boundary", true, false, 2},
        {"power is the signal boundary", false, true, 2},
        {"one boundary in every slot", true, true, 1},
    };
    for (const Case& c : cases) {
        int destroyed = 0;
        {
            CStructure st;
            CBoundary* pcb = new CountedBoundary(0, &destroyed);
            CBoundary* signal = c.signalIsPcb ? pcb : new CountedBoundary(1, &destroyed);
            CBoundary* power = c.powerIsSignal ? signal : new CountedBoundary(2, &destroyed);
            st.m_pBoundary[0] = pcb;
            st.m_pBoundary[1] = signal;
            st.m_pBoundary[2] = power;
            st.m_vLayers.push_back(new CLayerRecord("TOP", 0, 0));
            st.m_lKeepouts.push_back(new CKeepout());
            st.m_lRegions.push_back(new CRegion());
            st.m_lPlanes.push_back(new CPlane());
            st.m_lGridSettings.push_back(new CGridSetting());
            st.m_pPcbRule = new CDesignRule();
        }
        EXPECT_EQ(destroyed, c.destroyed) << c.name;
    }
}

TEST_F(LayerTableTest, SetBoundaryReplacesTheSlotAndFreesTheOldOne)
{
    int destroyed = 0;
    {
        CStructure st;
        CBoundary* first = new CountedBoundary(0, &destroyed);
        st.SetBoundary(kBoundaryPcb, first);
        st.SetBoundary(kBoundarySignal, first);
        st.SetBoundary(kBoundaryPcb, new CountedBoundary(0, &destroyed));
        EXPECT_EQ(destroyed, 0) << "still held by the signal slot";
        st.SetBoundary(kBoundarySignal, nullptr);
        EXPECT_EQ(destroyed, 1);
    }
    EXPECT_EQ(destroyed, 2);
}

TEST_F(LayerTableTest, BoundaryTurnsCirclesAndRectanglesIntoPolygons)
{
    CCircle* circle = new CCircle({0, 0}, 1000, 0);
    circle->SetLayer(kLayerAll);
    CBoundary round(kBoundaryPcb, circle);
    ASSERT_TRUE(round.m_pShape);
    EXPECT_EQ(round.m_pShape->m_nType, kPrimPolygon);
    EXPECT_EQ(round.m_pShape->m_pOwnerObject, &round);
    EXPECT_EQ(round.m_pShape->m_nFirstLayer, kLayerAll);

    CBoundary box(kBoundarySignal, new CRectangle({0, 0}, {100, 50}, 0));
    ASSERT_TRUE(box.m_pShape);
    EXPECT_EQ(box.m_pShape->m_nType, kPrimPolygon);
    EXPECT_EQ(box.m_pShape->m_nWidth, 1);
    EXPECT_EQ(box.m_pShape->m_nHalfWidth, 1);
    EXPECT_EQ(box.m_nObjectType, kObjKeepout);
}

TEST_F(LayerTableTest, BoundariesEnterAndLeaveTheGrid)
{
    const CBox board(0, 0, 1000, 1000);
    CDesignDatabase* db = MakeDesign({kLayerSignal, kLayerPower}, &board);
    CPolygon* signalOutline = new CPolygon(Pts({{10, 10}, {990, 10}, {990, 990}, {10, 990}}), 0);
    signalOutline->SetLayer(kLayerAllSignal);
    db->m_structure.SetBoundary(kBoundarySignal, new CBoundary(kBoundarySignal, signalOutline));
    db->m_structure.AddBoundariesToGrid();
    CVertexList onSignal, onPower;
    db->m_gridTable.Grid(0)->CollectAllOfType(onSignal, kObjKeepout);
    db->m_gridTable.Grid(1)->CollectAllOfType(onPower, kObjKeepout);
    EXPECT_EQ(onSignal.size(), 2u);
    EXPECT_EQ(onPower.size(), 1u);
    db->m_structure.RemoveBoundariesFromGrid();
    onSignal.clear();
    db->m_gridTable.Grid(0)->CollectAllOfType(onSignal, kObjKeepout);
    EXPECT_TRUE(onSignal.empty());
}

TEST_F(LayerTableTest, ReplacingTheBoardBoundaryRefilesOverTheNewOutline)
{
    const CBox board(0, 0, 1000, 1000);
    CDesignDatabase* db = MakeDesign({kLayerSignal}, &board);
    CKeepout* keepout = new CKeepout();
    CRectangle* area = new CRectangle({1500, 1500}, {1600, 1600}, 0);
    area->SetLayer(0);
    keepout->SetShape(area);
    db->m_structure.m_lKeepouts.push_back(keepout);
    keepout->AddToGrid();
    db->m_structure.AddBoundariesToGrid();

    CPolygon* larger = new CPolygon(Pts({{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}}), 0);
    larger->SetLayer(kLayerAll);
    db->m_structure.RemoveBoundariesFromGrid();
    db->m_structure.SetBoundary(kBoundaryPcb, new CBoundary(kBoundaryPcb, larger));
    ReplaceBoardBoundary();

    CSpatialGrid* grid = db->m_gridTable.Grid(0);
    EXPECT_EQ(grid->x2, 4000);
    EXPECT_EQ(grid->m_nCountX, 20);
    // The keepout, away from the old outline, now sits in its own cells.
    CVertexList found;
    grid->FindSegmentsInBox(found, CBox(1550, 1550, 1560, 1560), kObjKeepout, 1);
    EXPECT_EQ(found.size(), 2u) << "the keepout and the new board boundary";
    std::vector<CGridCell*> cells;
    grid->GetCellsInBox(CBox(3900, 3900, 3900, 3900), cells);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0]->CountOfType(kObjKeepout), 1u) << "only the boundary reaches the far corner";
}

}  // namespace
