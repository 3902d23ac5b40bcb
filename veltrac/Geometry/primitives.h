// Primitive shapes and their vertex chains.
//
// Every piece of copper, keepout, boundary and routing-space edge has its
// geometry in one primitive: a path (polyline with a width), a polygon, a
// circle, a quarter-based arc, an axis-aligned rectangle or a line section.
// A shape owns a singly linked chain of CPolyVertex nodes; for paths and line
// sections each vertex also names the segment that starts at it. A shape may
// belong to one design object (its owner object), whose object type code
// picks the list the shape is filed in in the spatial grid.
//
// A shape that is filed in the spatial grid must be taken out of it
// (RemoveFromGrid) before its points, widths or layers change and filed again
// afterwards; every destructor takes the shape out before freeing vertices.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Geometry/geompoint.h"

class CPrimitives;
class CPolyLine;
class CPolygon;
class CCircle;
class CArc;
class CRectangle;
class CLineSection;
class CPCBObject;

// Primitive type codes.
enum : uint32_t {
    kPrimLineSection = 2,
    kPrimCircle = 3,
    kPrimArc = 4,
    kPrimPath = 5,
    kPrimPolygon = 6,
    kPrimRectangle = 7,
};

// Layer codes below zero.
enum : int32_t {
    kLayerNone = -1,
    kLayerAllSignal = -2,
    kLayerAllPower = -3,
    kLayerAll = -4,
};

// Vertex flag bits.
enum : uint8_t {
    kVertexMade = 0x01,        // set whenever a vertex is made
    kVertexVisit = 0x02,       // visit mark of the one-type grid collections
    kVertexRegistered = 0x08,  // the element starting here is filed in the grid
    kVertexSearch = 0x10,      // visit mark of further grid searches
    kVertexVisitAll = 0x20,    // visit mark of the all-types grid search
    kVertexProtected = 0x40,   // declared protected by the design file
};

// Primitive flag bits.
enum : uint8_t {
    kPrimFlag0 = 0x01,
    kPrimFlag1 = 0x02,
    kPrimSelected = 0x04,
    kPrimRouted = 0x08,
};

// One node of a vertex chain.
class CPolyVertex
{
public:
    CPolyVertex(CPoint point, CPrimitives* owner);
    CPolyVertex(int32_t px, int32_t py, CPrimitives* owner);
    CPolyVertex(const CPolyVertex&) = delete;
    CPolyVertex& operator=(const CPolyVertex&) = delete;

    int32_t x = 0;
    int32_t y = 0;
    CPolyVertex* next = nullptr;
    CPrimitives* owner = nullptr;
    // Written by grid searches and by filing; kept indivisible so that the
    // two never lose each other's bits.
    std::atomic<uint8_t> flags{kVertexMade};
    uint8_t flags2 = 0;
    int32_t side = 0;
    int64_t work1 = 0;
    uint32_t level = 0;
    intptr_t link = 0;
    uint32_t order = 0;
    int64_t work2 = 0;
    int16_t work3 = 0;

    CPoint Point() const { return CPoint(x, y); }
    void SetPoint(CPoint p) { x = p.x; y = p.y; }

    bool HasFlag(uint8_t bit) const { return (flags.load() & bit) != 0; }
    void SetFlag(uint8_t bit) { flags.fetch_or(bit); }
    void ClearFlag(uint8_t bit) { flags.fetch_and(static_cast<uint8_t>(~bit)); }
    // Sets or clears the protected mark.
    void SetProtected(bool on) { on ? SetFlag(kVertexProtected) : ClearFlag(kVertexProtected); }
    bool IsProtected() const { return HasFlag(kVertexProtected); }

    // Box of the element that starts at the vertex: the segment to the next
    // vertex of a path (grown by the segment width / 2, truncated), the single
    // point at a path's end, the owner's whole box for other shapes.
    void GetSegmentBox(CBox& box) const;

    // Clearance tests of the element that starts at this vertex.
    bool IsCloserThan(const CPolyVertex* other, int32_t limit) const;
    bool IntersectsBox(const CBox& box) const;

    // Outline polygons (new objects owned by the caller).
    CPolygon* MakeOutlinePolygon(int32_t a, std::set<CPolyVertex*>& covered);
    CPolygon* MakeElementOutline(int32_t a);

    // True for a rectangle, or a polygon whose first four vertices form a
    // parallelogram within 3 units.
    bool IsRectangleLike() const;

    // Sense of the closed chain that starts here: -1, 1 or 0.
    int GetOrientation() const;
    // Rectangular polygon of width 0 around the segment to the next vertex.
    CPolygon* MakeSegmentRectangle() const;
};

// The vertex of v's owner chain whose next is v; none when v is first or not
// in the chain.
CPolyVertex* GetPreviousVertex(const CPolyVertex* v);

// The visitor that CPrimitives::Accept calls; operation numbers as in the
// shape classes' dispatch (4 is called by none of them).
class CPrimitiveVisitor
{
public:
    virtual ~CPrimitiveVisitor() = default;
    virtual void Visit1(CPrimitives* shape, void* a, void* b) = 0;      // plain primitive
    virtual void Visit2(CPrimitives* shape, void* a, void* b) = 0;      // arc
    virtual void Visit3(CPrimitives* shape, void* a, void* b) = 0;      // circle
    virtual void Visit4(CPrimitives* shape, void* a, void* b) = 0;      // (unused)
    virtual void Visit5(CPrimitives* shape, void* a, void* b) = 0;      // line section
    virtual void Visit6(CPrimitives* shape, void* a, void* b) = 0;      // polygon
    virtual void Visit7(CPrimitives* shape, void* a, void* b) = 0;      // path
    virtual void Visit8(CPrimitives* shape, void* a, void* b) = 0;      // path of a wire in state 1 or 3
    virtual void Visit9(CPrimitives* shape, void* a, void* b) = 0;      // rectangle
};

class CPrimitives
{
public:
    CPrimitives();
    virtual ~CPrimitives();
    CPrimitives(const CPrimitives&) = delete;
    CPrimitives& operator=(const CPrimitives&) = delete;

    // Slot 1: width of the element starting at the vertex.
    virtual int32_t GetWidth(const CPolyVertex* v) const;
    // Slot 2: bounding box; a plain primitive leaves the box unchanged.
    virtual void GetBox(CBox& box) const;
    // Slots 3 and 4: filing in the spatial grids of the layer range.
    virtual bool AddToGrid();
    virtual bool RemoveFromGrid();
    // Slot 5.
    virtual void Move(int32_t dx, int32_t dy);
    // Slot 6.
    virtual void Accept(CPrimitiveVisitor* visitor, void* a, void* b);
    // Slot 7: a new, unregistered copy; a plain primitive answers none.
    virtual CPrimitives* Clone() const;
    // Slot 8: component placement of the points, then the back-side layer rule.
    virtual void Transform(CPoint origin, double angle, int side, int mirror, int order,
                           uint8_t keepLayer);

    void Rotate(double angle, CPoint origin);
    void Mirror(bool mirrorY, bool mirrorX, CPoint origin);

    // Copies half width, width and type, clears flag bit 0, and gives this
    // shape a fresh copy of the source's points (the old chain is not freed).
    void CopyFrom(const CPrimitives& source);
    // Frees every vertex of the chain that starts at head and leaves it empty.
    static void FreeVertices(CPolyVertex*& head);
    void FreeVertices() { FreeVertices(m_pFirst); }

    // Gap between the element named by this vertex and the element named by
    // the other vertex; -1 on contact or when the pair has no measure.
    static int32_t GetDistanceTo(const CPolyVertex* self, const CPolyVertex* other);

    // Rounded outline of a wide path (circles at the vertices); none when the
    // path has fewer than two vertices.
    static CPolygon* MakeRoundedPathOutline(const CPolyLine* path);
    // A circle for a polygon with at least eight equal sides; none otherwise.
    static CCircle* ToCircleIfRegular(const CPrimitives* polygon);

    // Shape text in design-file units and in whole engine units.
    static void WriteDsnShape(const CPrimitives* shape, std::string& out);
    static void WriteRawShape(const CPrimitives* shape, std::string& out);

    void SetOwnerObject(CPCBObject* o) { m_pOwnerObject = o; }
    CPCBObject* GetOwnerObject() const { return m_pOwnerObject; }
    // Object type code of the owner object, -1 when there is none.
    int32_t GetOwnerObjectType() const;

    // Sets the width and half width ((width + 1) / 2, -1 for a negative width).
    void SetWidth(int32_t width);
    void SetLayers(int32_t first, int32_t last) { m_nFirstLayer = first; m_nLastLayer = last; }
    void SetLayer(int32_t layer) { SetLayers(layer, layer); }

    // Number of vertices of the chain.
    size_t VertexCount() const;
    // The chain's points in order.
    CPointList Points() const;

    CPolyVertex* m_pFirst = nullptr;
    uint32_t m_nType = 0;
    CPCBObject* m_pOwnerObject = nullptr;
    int32_t m_nWidth = 0;
    int32_t m_nHalfWidth = 0;
    int32_t m_nLastLayer = kLayerNone;
    int32_t m_nFirstLayer = kLayerNone;
    uint8_t m_nFlags = 0;
    uint32_t m_nValue1 = 0;
    uint8_t m_nValue2 = 0;

protected:
    // Copies the fields a clone shares with its source (not the chain).
    void CopyBaseFields(const CPrimitives& source);
    // Files / removes the first vertex over the given box.
    bool AddWholeToGrid(const CBox& box);
    bool RemoveWholeFromGrid(const CBox& box);
    // Back-side layer rule of Transform.
    void ApplyBackSideLayer(int side, uint8_t keepLayer);
};

class CPolyLine : public CPrimitives
{
public:
    CPolyLine();
    CPolyLine(CPointList* points, int32_t width);
    CPolyLine(CPoint point, int32_t width);
    ~CPolyLine() override;

    int32_t GetWidth(const CPolyVertex* v) const override;
    void GetBox(CBox& box) const override;
    bool AddToGrid() override;
    bool RemoveFromGrid() override;
    void Accept(CPrimitiveVisitor* visitor, void* a, void* b) override;
    CPrimitives* Clone() const override;

    // Replaces the chain by the list's points (the list is consumed and
    // deleted); the last vertex becomes the end vertex.
    void SetPoints(CPointList* points, int32_t width);
    void SetSinglePoint(CPoint point, int32_t width);

    CPolyVertex* AppendVertex(CPoint p);
    CPolyVertex* PrependVertex(CPoint p);
    bool InsertVertexAfter(CPoint p, CPolyVertex* v);
    void RemoveVertexAfter(CPolyVertex* v);
    CPolyVertex* RemoveFirstVertex();
    void RemoveLastVertex();
    CPolyVertex* GetLastVertex() const;
    CPolyVertex* GetPenultimateVertex() const;
    void Reverse();

    int32_t GetSegmentWidth(const CPolyVertex* v) const { return GetWidth(v); }
    void SetSegmentWidth(const CPolyVertex* v, int32_t width);
    void ClearSegmentWidth(const CPolyVertex* v);

    // The polygon made of this polyline and another primitive's open run.
    CPolygon* SpliceChainIntoPolygon(const CPrimitives* run) const;

    std::map<const CPolyVertex*, int32_t> m_mSegmentWidth;
    CArc* m_pSourceArc = nullptr;
    CPolyVertex* m_pEndVertex = nullptr;
    uint32_t m_nApertureType = 0;

protected:
    // Fields a polyline clone shares with its source, the chain and the
    // segment widths carried over to the copied vertices.
    void CopyPolyLineInto(CPolyLine& clone) const;
};

class CPolygon : public CPolyLine
{
public:
    CPolygon();
    // Closes the ring when needed and stores it so that its orientation is
    // never 1.
    CPolygon(CPointList* points, int32_t width);
    ~CPolygon() override;

    bool AddToGrid() override;
    bool RemoveFromGrid() override;
    void Accept(CPrimitiveVisitor* visitor, void* a, void* b) override;
    CPrimitives* Clone() const override;

    // Union with another polygon; on failure this polygon and MergeFailed.
    CPolygon* MergeWith(CPolygon* other, bool deleteOther);
    // This polygon less the other.
    CPolygon* Subtract(CPolygon* other, const CPoint* keepPoint = nullptr);

    // Outline trimming (they may delete this polygon and return a new one).
    static CPolygon* FitAnyAngleSegment(CPolygon* polygon, const CPolyVertex* v, int32_t a);
    static CPolygon* CutByLine(CPolygon* polygon, CPoint a, CPoint b);
    // The area two polygons share, or none.
    static CPolygon* GetOverlapPolygon(CPolygon* p, CPolygon* q);

    uint8_t m_nViaPop = 0;
    uint8_t m_nWirePlow = 0;
};

class CLineSection : public CPolyLine
{
public:
    CLineSection();
    CPrimitives* Clone() const override;
    void Accept(CPrimitiveVisitor* visitor, void* a, void* b) override;
    // Chain: start, end; width 0 (half width left as it was).
    void SetEndpoints(CPoint start, CPoint end);
};

class CCircle : public CPrimitives
{
public:
    CCircle(CPoint centre, int32_t radius, int32_t width);
    ~CCircle() override;

    void GetBox(CBox& box) const override;
    bool AddToGrid() override;
    bool RemoveFromGrid() override;
    void Move(int32_t dx, int32_t dy) override;
    void Accept(CPrimitiveVisitor* visitor, void* a, void* b) override;
    CPrimitives* Clone() const override;
    void Transform(CPoint origin, double angle, int side, int mirror, int order,
                   uint8_t keepLayer) override;

    void SetCircle(CPoint centre, int32_t radius, int32_t width);
    CPoint Centre() const { return m_pFirst->Point(); }
    int32_t Radius() const { return m_pFirst->next->x; }

    // 36-sided polygon of width 1.
    CPolygon* ToPolygon() const;

private:
    CCircle() = default;
};

class CArc : public CPrimitives
{
public:
    // radius -1: the distance from centre to start.
    CArc(CPoint centre, int32_t radius, CPoint start, CPoint end, int32_t width);
    ~CArc() override;

    void GetBox(CBox& box) const override;
    void Move(int32_t dx, int32_t dy) override;
    void Accept(CPrimitiveVisitor* visitor, void* a, void* b) override;
    CPrimitives* Clone() const override;
    void Transform(CPoint origin, double angle, int side, int mirror, int order,
                   uint8_t keepLayer) override;

    void SetArc(CPoint centre, int32_t radius, CPoint start, CPoint end, int32_t width);
    CPoint Centre() const { return m_pFirst->Point(); }
    int32_t Radius() const { return m_pFirst->next->x; }
    CPoint Start() const { return m_pFirst->next->next->Point(); }
    CPoint End() const { return m_pFirst->next->next->next->Point(); }
    int32_t StartAngle() const { return m_pFirst->next->next->next->next->x; }
    int32_t EndAngle() const { return m_pFirst->next->next->next->next->y; }
    // Recomputes the stored angle pair from the centre, start and end points.
    void UpdateAngles();

    CPolyLine* ToPolyLine() const;

private:
    CArc() = default;
};

class CRectangle : public CPrimitives
{
public:
    CRectangle(CPoint first, CPoint second, int32_t width);
    ~CRectangle() override;

    void GetBox(CBox& box) const override;
    void Accept(CPrimitiveVisitor* visitor, void* a, void* b) override;
    CPrimitives* Clone() const override;
    // Slot 9: Transform (keep layer false), then the corners re-ordered.
    virtual void TransformAxisAligned(CPoint origin, double angle, int side, int mirror,
                                      int order);

    void SetCorners(CPoint first, CPoint second, int32_t width);
    CPoint First() const { return m_pFirst->Point(); }
    CPoint Second() const { return m_pFirst->next->Point(); }

    CPolygon* ToPolygon() const;

private:
    CRectangle() = default;
};
