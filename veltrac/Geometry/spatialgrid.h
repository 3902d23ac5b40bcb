// The spatial grid index: one regular lattice of cells per layer, each cell
// holding the vertices of the elements whose boxes cover it, in 32 lists by
// the object type code of the element's design object. Every list has its own
// lock; an operation holds at most one list lock at a time.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "Geometry/geompoint.h"

class CPolyVertex;
class CPrimitives;
class CSpatialGrid;
class CLayerRecord;

typedef std::vector<CPolyVertex*> CVertexList;

class CGridCell
{
public:
    static const int kListCount = 32;

    CGridCell() = default;
    ~CGridCell() = default;
    CGridCell(const CGridCell&) = delete;
    CGridCell& operator=(const CGridCell&) = delete;

    // Appends the vertex to the list of its owner object's type.
    void Add(CPolyVertex* v);
    // Removes the first entry equal to the vertex; true when one was found.
    bool Remove(CPolyVertex* v);
    // Appends every entry of list t whose visit bit 1 is clear, setting it.
    void CollectOfType(CVertexList& out, int32_t t);
    // The same for all lists; the caller clears the marks.
    void CollectAll(CVertexList& out);
    // Number of entries in list t.
    size_t CountOfType(int32_t t);
    // Clears the given vertex flag bits on every entry of every list.
    void ClearMarks(uint8_t bits);

    CVertexList m_lists[kListCount];
    std::mutex m_locks[kListCount];
    CSpatialGrid* m_pGrid = nullptr;
    int32_t m_nColumn = 0;
    int32_t m_nRow = 0;
    uint8_t m_nFlags = 0;   // bit 0: region mark
};

// List index of a vertex: the object type code of its shape's owner object;
// -1 when the vertex cannot be filed (no owner shape or object, or a code
// outside 0..31).
int32_t GridListIndex(const CPolyVertex* v);

// Box of the element that starts at the vertex, as the grid files it.
void GetElementBox(const CPolyVertex* v, CBox& box);

class CSpatialGrid
{
public:
    CSpatialGrid() = default;
    ~CSpatialGrid() { FreeCells(); }
    CSpatialGrid(const CSpatialGrid&) = delete;
    CSpatialGrid& operator=(const CSpatialGrid&) = delete;

    // Sets up the lattice over the area; counts below 1 are taken as 1.
    void Init(int32_t layerIndex, const CBox& area, int32_t countX, int32_t countY);
    void FreeCells();

    int32_t CellX(int32_t x) const;
    int32_t CellY(int32_t y) const;
    CGridCell* Cell(int32_t i, int32_t j) const { return m_columns[i] + j; }

    bool RegisterVertex(CPolyVertex* v, const CBox& box);
    bool UnregisterVertex(CPolyVertex* v, const CBox& box);
    void GetCellsInBox(const CBox& box, std::vector<CGridCell*>& out) const;
    // Entries of type t near the box, each once; with filter the element box
    // must meet the box (touching counts).
    void FindSegmentsInBox(CVertexList& out, const CBox& box, int32_t t, uint8_t filter) const;
    // Entries of types 0 to 9 whose element box meets the box, each once.
    void FindObjectsInBoxAll(CVertexList& out, const CBox& box) const;
    // Entries of type t whose element lies closer than 5 units to the shape.
    void FindNearShape(CVertexList& out, const CPrimitives* shape, int32_t t) const;
    // Every entry of type t in the grid, each once.
    void CollectAllOfType(CVertexList& out, int32_t t);
    void ClearVisitMarks();
    void ClearSearchMarks();
    // Every filed single-layer shape takes the layer index.
    void SetLayerOfShapes(int32_t layerIndex);

    std::vector<CGridCell*> m_columns;
    int32_t m_nLayerIndex = 0;
    CLayerRecord* m_pLayer = nullptr;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t m_nPitchX = 1, m_nPitchY = 1;
    int32_t m_nCountX = 0, m_nCountY = 0;

private:
    void ClearMarksInCells(int32_t c1, int32_t c2, int32_t r1, int32_t r2, uint8_t bits) const;
};
