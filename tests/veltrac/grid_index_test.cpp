// The spatial grid index: cell mapping, filing and removal of shapes, the
// box searches and their visit marks, layer classes and layer insertion.
#include "DesignDB/designdatabase.h"
#include "DesignDB/pcbobject.h"
#include "Geometry/primitives.h"
#include "Geometry/spatialgrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

CPointList* Pts(std::initializer_list<CPoint> points)
{
    return new CPointList(points);
}

// A board of (0,0)-(1000,1000) with one grid per layer (20 x 20 cells of 51).
CDesignDatabase* MakeBoard(const std::vector<int32_t>& types)
{
    CDesignDatabase::ReleaseDesignDatabase();
    CDesignDatabase* db = CDesignDatabase::GetDesignDatabase();
    CPolygon* outline = new CPolygon(Pts({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}), 0);
    outline->SetLayer(kLayerAll);
    db->m_structure.SetBoundary(kBoundaryPcb, new CBoundary(kBoundaryPcb, outline));
    for (size_t i = 0; i < types.size(); ++i)
        db->AddLayer(new CLayerRecord("L" + std::to_string(i), 0, types[i]));
    return db;
}

// A design object of the type owning the shape on the layer range.
std::unique_ptr<CPCBObject> Own(int32_t type, CPrimitives* shape, int32_t first, int32_t last)
{
    std::unique_ptr<CPCBObject> object(new CPCBObject(type));
    shape->SetLayers(first, last);
    object->SetShape(shape);
    return object;
}

// Number of cell entries of the vertex in the grid (all lists).
size_t EntriesOf(const CSpatialGrid* grid, const CPolyVertex* v)
{
    size_t n = 0;
    for (int32_t i = 0; i < grid->m_nCountX; ++i)
        for (int32_t j = 0; j < grid->m_nCountY; ++j)
            for (const CVertexList& list : grid->Cell(i, j)->m_lists)
                n += static_cast<size_t>(std::count(list.begin(), list.end(), v));
    return n;
}

size_t AllEntries(const CSpatialGrid* grid)
{
    size_t n = 0;
    for (int32_t i = 0; i < grid->m_nCountX; ++i)
        for (int32_t j = 0; j < grid->m_nCountY; ++j)
            for (const CVertexList& list : grid->Cell(i, j)->m_lists) n += list.size();
    return n;
}

bool AnyMarks(const CSpatialGrid* grid)
{
    for (int32_t i = 0; i < grid->m_nCountX; ++i)
        for (int32_t j = 0; j < grid->m_nCountY; ++j)
            for (const CVertexList& list : grid->Cell(i, j)->m_lists)
                for (const CPolyVertex* v : list)
                    if (v->HasFlag(kVertexVisit | kVertexSearch | kVertexVisitAll)) return true;
    return false;
}

class GridTest : public ::testing::Test
{
protected:
    void TearDown() override { CDesignDatabase::ReleaseDesignDatabase(); }
};

TEST_F(GridTest, CellOfACoordinateIsClampedIntoTheLattice)
{
    CSpatialGrid grid;
    grid.Init(0, CBox(0, 0, 1000, 1000), 10, 10);
    EXPECT_EQ(grid.m_nPitchX, 101);
    EXPECT_EQ(grid.m_nPitchY, 101);
    struct Case {
        int32_t coordinate, cell;
    } cases[] = {{0, 0}, {100, 0}, {101, 1}, {1000, 9}, {1010, 9}, {-50, 0}, {-500000, 0}, {999999, 9}};
    for (const Case& c : cases) {
        EXPECT_EQ(grid.CellX(c.coordinate), c.cell) << c.coordinate;
        EXPECT_EQ(grid.CellY(c.coordinate), c.cell) << c.coordinate;
    }
    for (int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(grid.Cell(i, 3)->m_nColumn, i);
        EXPECT_EQ(grid.Cell(i, 3)->m_nRow, 3);
        EXPECT_EQ(grid.Cell(i, 3)->m_pGrid, &grid);
        EXPECT_EQ(grid.Cell(i, 3)->m_nFlags, 0);
    }
    std::vector<CGridCell*> cells;
    grid.GetCellsInBox(CBox(-100, 150, 250, 2000), cells);
    ASSERT_EQ(cells.size(), 3u * 9u);
    EXPECT_EQ(cells.front(), grid.Cell(0, 1));
    EXPECT_EQ(cells[1], grid.Cell(0, 2)) << "rows inner";
    EXPECT_EQ(cells.back(), grid.Cell(2, 9));
}

TEST_F(GridTest, PathCrossingSeveralCellsIsFoundOnceAndMarksAreCleared)
{
    CDesignDatabase* db = MakeBoard({kLayerSignal});
    CSpatialGrid* grid = db->m_gridTable.Grid(0);
    // One segment across three cells (pitch 51), a second one far away.
    auto wire = Own(kObjWire, new CPolyLine(Pts({{10, 10}, {140, 10}, {140, 900}}), 4), 0, 0);
    ASSERT_TRUE(wire->AddToGrid());
    CPolyVertex* first = wire->m_pShape->m_pFirst;
    EXPECT_EQ(EntriesOf(grid, first), 3u);
    EXPECT_TRUE(first->HasFlag(kVertexRegistered));
    EXPECT_TRUE(first->next->HasFlag(kVertexRegistered));
    EXPECT_FALSE(first->next->next->HasFlag(kVertexRegistered)) << "the last vertex starts nothing";

    CVertexList found;
    grid->FindSegmentsInBox(found, CBox(0, 0, 160, 30), kObjWire, 1);
    std::vector<CPolyVertex*> unique(found.begin(), found.end());
    std::sort(unique.begin(), unique.end());
    EXPECT_EQ(std::unique(unique.begin(), unique.end()), unique.end()) << "each vertex once";
    EXPECT_NE(std::find(found.begin(), found.end(), first), found.end());
    EXPECT_FALSE(AnyMarks(grid));

    found.clear();
    grid->FindSegmentsInBox(found, CBox(0, 0, 160, 30), kObjKeepout, 1);
    EXPECT_TRUE(found.empty()) << "other types' lists are not walked";
}

TEST_F(GridTest, FilterDecidesBetweenCellNeighboursAndTouchingElements)
{
    CDesignDatabase* db = MakeBoard({kLayerSignal});
    CSpatialGrid* grid = db->m_gridTable.Grid(0);
    // In cell (0,0) (0..50) but away from the query box.
    auto nearby = Own(kObjWire, new CPolyLine(Pts({{2, 2}, {5, 2}}), 0), 0, 0);
    // Its element box touches the query box exactly at x = 30.
    auto touching = Own(kObjWire, new CPolyLine(Pts({{20, 40}, {30, 40}}), 0), 0, 0);
    nearby->AddToGrid();
    touching->AddToGrid();
    const CBox query(30, 30, 45, 45);
    struct Case {
        uint8_t filter;
        bool nearbyFound, touchingFound;
    } cases[] = {{0, true, true}, {1, false, true}};
    for (const Case& c : cases) {
        CVertexList found;
        grid->FindSegmentsInBox(found, query, kObjWire, c.filter);
        auto has = [&](CPCBObject* o) {
            return std::find(found.begin(), found.end(), o->m_pShape->m_pFirst) != found.end();
        };
        EXPECT_EQ(has(nearby.get()), c.nearbyFound) << "filter " << int(c.filter);
        EXPECT_EQ(has(touching.get()), c.touchingFound) << "filter " << int(c.filter);
        EXPECT_FALSE(AnyMarks(grid));
    }
}

TEST_F(GridTest, AllTypesSearchSkipsPlanesRegionsMarksAndVirtualPins)
{
    CDesignDatabase* db = MakeBoard({kLayerSignal});
    CSpatialGrid* grid = db->m_gridTable.Grid(0);
    std::vector<std::unique_ptr<CPCBObject>> objects;
    for (int32_t type : {0, 1, 2, 3, 4, 6, 9, 10, 12, 15, 16, 28, 31}) {
        objects.push_back(Own(type, new CRectangle({100, 100}, {200, 200}, 0), 0, 0));
        objects.back()->AddToGrid();
    }
    CVertexList found;
    grid->FindObjectsInBoxAll(found, CBox(150, 150, 160, 160));
    std::vector<int32_t> types;
    for (CPolyVertex* v : found) types.push_back(v->owner->m_pOwnerObject->m_nObjectType);
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<int32_t>{0, 1, 2, 3, 4, 6, 9}));
    EXPECT_FALSE(AnyMarks(grid));

    CVertexList all;
    grid->CollectAllOfType(all, kObjRegion);
    EXPECT_EQ(all.size(), 1u) << "a shape filed in many cells is collected once";
    EXPECT_FALSE(AnyMarks(grid));
}

TEST_F(GridTest, FilingTwiceFilesOnceAndRemovingTwiceRemovesOnce)
{
    CDesignDatabase* db = MakeBoard({kLayerSignal, kLayerSignal});
    std::vector<std::unique_ptr<CPCBObject>> objects;
    objects.push_back(Own(kObjVia, new CCircle({500, 500}, 60, 0), 0, 1));
    objects.push_back(Own(kObjKeepout, new CPolygon(Pts({{0, 0}, {300, 0}, {300, 300}}), 0), 0, 1));
    objects.push_back(Own(kObjWire, new CPolyLine(Pts({{0, 0}, {300, 300}, {600, 300}}), 10), 0, 1));
    objects.push_back(Own(kObjPin, new CRectangle({10, 10}, {90, 90}, 2), 0, 1));
    objects.push_back(Own(kObjBond, new CArc({500, 500}, 100, {600, 500}, {500, 600}, 2), 0, 1));
    for (auto& o : objects) {
        for (int32_t layer = 0; layer < 2; ++layer) {
            CSpatialGrid* grid = db->m_gridTable.Grid(layer);
            ASSERT_TRUE(o->AddToGrid());
            const size_t once = EntriesOf(grid, o->m_pShape->m_pFirst);
            EXPECT_GT(once, 0u);
            ASSERT_TRUE(o->AddToGrid());
            EXPECT_EQ(EntriesOf(grid, o->m_pShape->m_pFirst), once);
            ASSERT_TRUE(o->RemoveFromGrid());
            EXPECT_EQ(AllEntries(grid), 0u);
            EXPECT_FALSE(o->m_pShape->m_pFirst->HasFlag(kVertexRegistered));
            ASSERT_TRUE(o->RemoveFromGrid());
            EXPECT_EQ(AllEntries(grid), 0u);
        }
    }
}

TEST_F(GridTest, LayerRangeSelectsTheGrids)
{
    CDesignDatabase* db = MakeBoard({kLayerSignal, kLayerMixed, kLayerPower, kLayerSignal});
    struct Case {
        const char* name;
        int32_t first, last;
        std::vector<bool> filed;
    } cases[] = {
        {"one layer", 2, 2, {false, false, true, false}},
        {"a range", 1, 3, {false, true, true, true}},
        {"signal class", kLayerAllSignal, kLayerAllSignal, {true, true, false, true}},
        {"power class", kLayerAllPower, kLayerAllPower, {false, false, true, false}},
        {"every layer", kLayerAll, kLayerAll, {true, true, true, true}},
        {"no layer", kLayerNone, kLayerNone, {false, false, false, false}},
        {"unequal class codes", kLayerAllSignal, kLayerAllPower, {false, false, false, false}},
        {"beyond the last layer", 0, 4, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        auto via = Own(kObjVia, new CCircle({500, 500}, 20, 0), c.first, c.last);
        EXPECT_TRUE(via->AddToGrid());
        for (int32_t i = 0; i < 4; ++i) {
            const bool filed = EntriesOf(db->m_gridTable.Grid(i), via->m_pShape->m_pFirst) > 0;
            EXPECT_EQ(filed, c.filed[i]) << c.name << " layer " << i;
        }
    }
}

TEST_F(GridTest, ReversedLayerRangeIsMarkedButFiledNowhere)
{
    CDesignDatabase* db = MakeBoard({kLayerSignal, kLayerSignal});
    auto obj = Own(kObjKeepout, new CRectangle({0, 0}, {10, 10}, 0), 1, 0);
    EXPECT_TRUE(obj->AddToGrid());
    EXPECT_TRUE(obj->m_pShape->m_pFirst->HasFlag(kVertexRegistered));
    EXPECT_EQ(AllEntries(db->m_gridTable.Grid(0)) + AllEntries(db->m_gridTable.Grid(1)), 0u);
    EXPECT_TRUE(obj->RemoveFromGrid());
    EXPECT_FALSE(obj->m_pShape->m_pFirst->HasFlag(kVertexRegistered));
}

TEST_F(GridTest, ShapeWithoutOwnerObjectIsNotFiled)
{
    CDesignDatabase* db = MakeBoard({kLayerSignal});
    CCircle loose({10, 10}, 5, 0);
    loose.SetLayer(0);
    EXPECT_FALSE(loose.AddToGrid());
    EXPECT_FALSE(loose.m_pFirst->HasFlag(kVertexRegistered));
    EXPECT_EQ(AllEntries(db->m_gridTable.Grid(0)), 0u);
}

TEST_F(GridTest, DestroyingAFiledShapeLeavesNoEntry)
{
    CDesignDatabase* db = MakeBoard({kLayerSignal});
    CSpatialGrid* grid = db->m_gridTable.Grid(0);
    // Own segment widths larger than the path's width widen the filed cells.
    CPolyLine* path = new CPolyLine(Pts({{100, 100}, {400, 100}, {400, 700}}), 2);
    path->SetSegmentWidth(path->m_pFirst, 300);
    path->SetSegmentWidth(path->m_pFirst->next, 250);
    auto wire = Own(kObjWire, path, 0, 0);
    wire->AddToGrid();
    auto pad = Own(kObjPin, new CCircle({600, 600}, 80, 4), 0, 0);
    pad->AddToGrid();
    auto area = Own(kObjPlane, new CPolygon(Pts({{0, 0}, {900, 0}, {900, 900}}), 0), 0, 0);
    area->AddToGrid();
    EXPECT_GT(AllEntries(grid), 0u);
    wire.reset();
    pad.reset();
    area.reset();
    EXPECT_EQ(AllEntries(grid), 0u);
}

TEST_F(GridTest, NearShapeSearchKeepsElementsCloserThanFiveUnits)
{
    CDesignDatabase* db = MakeBoard({kLayerSignal});
    CSpatialGrid* grid = db->m_gridTable.Grid(0);
    // A triangle: both wires lie inside its box, only one near its outline.
    auto keepout = Own(kObjKeepout, new CPolygon(Pts({{100, 100}, {300, 100}, {300, 300}}), 0), 0, 0);
    auto close = Own(kObjWire, new CPolyLine(Pts({{200, 203}, {210, 213}}), 0), 0, 0);
    auto far = Own(kObjWire, new CPolyLine(Pts({{150, 250}, {160, 260}}), 0), 0, 0);
    close->AddToGrid();
    far->AddToGrid();
    CVertexList found;
    grid->FindNearShape(found, keepout->m_pShape, kObjWire);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], close->m_pShape->m_pFirst);
}

TEST_F(GridTest, InsertedLayerShiftsTheGridsAfterIt)
{
    CDesignDatabase* db = MakeBoard({kLayerSignal, kLayerSignal, kLayerSignal, kLayerSignal,
                                     kLayerSignal});
    CSpatialGrid* old2 = db->m_gridTable.Grid(2);
    CSpatialGrid* old4 = db->m_gridTable.Grid(4);
    auto onTwo = Own(kObjWire, new CPolyLine(Pts({{10, 10}, {90, 10}}), 0), 2, 2);
    auto onFour = Own(kObjVia, new CCircle({500, 500}, 10, 0), 4, 4);
    auto spanning = Own(kObjKeepout, new CRectangle({0, 0}, {50, 50}, 0), 1, 3);
    onTwo->AddToGrid();
    onFour->AddToGrid();
    spanning->AddToGrid();

    db->InsertLayer(new CLayerRecord("NEW", 0, kLayerPower), 2);
    EXPECT_EQ(db->m_gridTable.Count(), 6);
    EXPECT_EQ(db->m_gridTable.Grid(3), old2);
    EXPECT_EQ(db->m_gridTable.Grid(5), old4);
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(db->m_gridTable.Grid(i)->m_nLayerIndex, i);
        EXPECT_EQ(db->m_gridTable.Grid(i)->m_pLayer, db->m_structure.m_vLayers[i]);
    }
    EXPECT_EQ(db->m_structure.m_vLayers[2]->m_strName, "NEW");
    EXPECT_EQ(onTwo->m_pShape->m_nFirstLayer, 3);
    EXPECT_EQ(onTwo->m_pShape->m_nLastLayer, 3);
    EXPECT_EQ(onFour->m_pShape->m_nFirstLayer, 5);
    EXPECT_EQ(spanning->m_pShape->m_nFirstLayer, 1) << "a layer range is left alone";
    EXPECT_EQ(spanning->m_pShape->m_nLastLayer, 3);
    // The shifted shapes are found where their layers now say.
    onTwo.reset();
    onFour.reset();
    EXPECT_EQ(AllEntries(db->m_gridTable.Grid(3)),
              EntriesOf(db->m_gridTable.Grid(3), spanning->m_pShape->m_pFirst));
    EXPECT_EQ(AllEntries(db->m_gridTable.Grid(5)), 0u);
}

TEST_F(GridTest, SearchesRunWhileOtherThreadsFileAndRemove)
{
    CDesignDatabase* db = MakeBoard({kLayerSignal});
    CSpatialGrid* grid = db->m_gridTable.Grid(0);
    std::vector<std::unique_ptr<CPCBObject>> fixed;
    for (int32_t i = 0; i < 20; ++i) {
        fixed.push_back(Own(kObjWire, new CPolyLine(Pts({{i * 40, 0}, {i * 40, 990}}), 4), 0, 0));
        fixed.back()->AddToGrid();
    }
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    // Shapes taken out of the grid stay alive until the searchers end: a
    // search may still be looking at a vertex it collected before the removal,
    // as in the engine, where objects are freed only once no search runs.
    std::vector<std::unique_ptr<CPCBObject>> retired[2];
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&, t] {
            std::vector<std::unique_ptr<CPCBObject>> mine;
            for (int round = 0; round < 200; ++round) {
                mine.push_back(Own(kObjWire, new CPolyLine(Pts({{0, 500 + t}, {990, 500 + t}}), 2), 0, 0));
                mine.back()->AddToGrid();
                if (mine.size() > 5) {
                    mine.front()->RemoveFromGrid();
                    retired[t].push_back(std::move(mine.front()));
                    mine.erase(mine.begin());
                }
            }
            for (auto& o : mine) {
                o->RemoveFromGrid();
                retired[t].push_back(std::move(o));
            }
        });
    }
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&] {
            while (!stop) {
                CVertexList found;
                grid->FindSegmentsInBox(found, CBox(0, 0, 1000, 1000), kObjWire, 1);
                std::vector<CPolyVertex*> sorted(found.begin(), found.end());
                std::sort(sorted.begin(), sorted.end());
                if (std::unique(sorted.begin(), sorted.end()) != sorted.end()) ++wrong;
                size_t fixedFound = 0;
                for (auto& o : fixed)
                    fixedFound += std::count(found.begin(), found.end(), o->m_pShape->m_pFirst);
                if (fixedFound != fixed.size()) ++wrong;
            }
        });
    }
    threads[0].join();
    threads[1].join();
    stop = true;
    threads[2].join();
    threads[3].join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_FALSE(AnyMarks(grid));
    size_t expected = 0;
    for (auto& o : fixed) expected += EntriesOf(grid, o->m_pShape->m_pFirst);
    EXPECT_EQ(AllEntries(grid), expected);
}

}  // namespace
