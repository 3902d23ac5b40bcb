// The root of the engine's design objects and the board-level objects that
// the structure record owns (boundaries, keepouts, regions, planes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Geometry/geompoint.h"

class CPrimitives;
class CPolyLine;
class CDesignRule;

// Object type codes of design objects: they pick a grid cell's list and
// index the visibility table.
enum : int32_t {
    kObjPin = 0,
    kObjSmdPin = 1,
    kObjWire = 2,
    kObjVia = 3,
    kObjKeepout = 4,
    kObjWiringPolygon = 6,
    kObjConductor = 9,
    kObjOutline = 10,
    kObjPlane = 12,
    kObjGuide = 15,
    kObjRegion = 16,
    kObjBundle = 24,
    kObjBond = 26,
    kObjMarkShape = 28,
    kObjVirtualPin = 31,
    kObjTypeCount = 32,
};

// Object flag bits.
enum : uint8_t {
    kObjFlagSelected = 0x02,
    kObjFlagHighlighted = 0x04,
};

class CPCBObject
{
public:
    explicit CPCBObject(int32_t objectType = 0);
    // Deletes the owned shape (which takes itself out of the grid).
    virtual ~CPCBObject();
    CPCBObject(const CPCBObject&) = delete;
    CPCBObject& operator=(const CPCBObject&) = delete;

    virtual void SetSelected(bool on);
    virtual void SetHighlighted(bool on);
    virtual bool IsSelected() const;
    virtual bool IsHighlighted() const;
    // Register / unregister the owned shape in the spatial grid.
    virtual bool AddToGrid();
    virtual bool RemoveFromGrid();
    virtual void Move(int32_t dx, int32_t dy);
    // Route state of a wire (1 and 3 select the extra path visit); 0 for
    // every other object.
    virtual int32_t GetStateValue() const { return 0; }

    // Makes the object own the shape (deleting a shape owned before) and the
    // shape's owner object this object.
    void SetShape(CPrimitives* shape);
    CPrimitives* GetShape() const { return m_pShape; }
    // Gives the shape up without deleting it.
    CPrimitives* TakeShape();

    CPrimitives* m_pShape = nullptr;
    int32_t m_nObjectType = 0;
    uint8_t m_nFlags = 0;
};

// A board boundary (kind 0 pcb, 1 signal, 2 power). A circle is turned into
// a polygon, a rectangle into a polygon of width and half width 1.
class CBoundary : public CPCBObject
{
public:
    // Builds the boundary around the shape (taken over); does not file it in
    // the design database (see CStructure::SetBoundary).
    CBoundary(int32_t kind, CPrimitives* shape);
    ~CBoundary() override;

    int32_t m_nKind = 0;
    CDesignRule* m_pRule = nullptr;
};

// Where components may be placed (kind as for CBoundary).
class CPlaceBoundary : public CBoundary
{
public:
    CPlaceBoundary(int32_t kind, CPrimitives* shape) : CBoundary(kind, shape) {}
};

class CKeepout : public CPCBObject
{
public:
    CKeepout() : CPCBObject(kObjKeepout) {}
    std::string m_strName;
};

class CRegion : public CPCBObject
{
public:
    CRegion() : CPCBObject(kObjRegion) {}
    std::string m_strName;
};

class CPlane : public CPCBObject
{
public:
    CPlane() : CPCBObject(kObjPlane) {}
    std::string m_strNetName;
};

// A named route boundary; owns its outline.
class CRouteBoundary : public CKeepout
{
public:
    explicit CRouteBoundary(CPolyLine* outline);
    ~CRouteBoundary() override;
};
