// Design objects: the root class and the board-level objects.
#include "DesignDB/pcbobject.h"

#include "DesignDB/designrule.h"
#include "Geometry/primitives.h"

CPCBObject::CPCBObject(int32_t objectType) : m_nObjectType(objectType)
{
}

CPCBObject::~CPCBObject()
{
    delete m_pShape;
    m_pShape = nullptr;
}

void CPCBObject::SetSelected(bool on)
{
    if (on) m_nFlags |= kObjFlagSelected; else m_nFlags &= static_cast<uint8_t>(~kObjFlagSelected);
    if (m_pShape) {
        if (on) m_pShape->m_nFlags |= kPrimSelected;
        else m_pShape->m_nFlags &= static_cast<uint8_t>(~kPrimSelected);
    }
}

void CPCBObject::SetHighlighted(bool on)
{
    if (on) m_nFlags |= kObjFlagHighlighted;
    else m_nFlags &= static_cast<uint8_t>(~kObjFlagHighlighted);
}

bool CPCBObject::IsSelected() const
{
    return (m_nFlags & kObjFlagSelected) != 0;
}

bool CPCBObject::IsHighlighted() const
{
    return (m_nFlags & kObjFlagHighlighted) != 0;
}

bool CPCBObject::AddToGrid()
{
    return m_pShape ? m_pShape->AddToGrid() : false;
}

bool CPCBObject::RemoveFromGrid()
{
    return m_pShape ? m_pShape->RemoveFromGrid() : false;
}

void CPCBObject::Move(int32_t dx, int32_t dy)
{
    if (m_pShape) m_pShape->Move(dx, dy);
}

void CPCBObject::SetShape(CPrimitives* shape)
{
    if (m_pShape == shape) {
        if (shape) shape->m_pOwnerObject = this;
        return;
    }
    delete m_pShape;
    m_pShape = shape;
    if (shape) shape->m_pOwnerObject = this;
}

CPrimitives* CPCBObject::TakeShape()
{
    CPrimitives* s = m_pShape;
    m_pShape = nullptr;
    return s;
}

// ---------------------------------------------------------------------------

CBoundary::CBoundary(int32_t kind, CPrimitives* shape) : CPCBObject(kObjKeepout), m_nKind(kind)
{
    if (shape && shape->m_nType == kPrimCircle) {
        CPolygon* polygon = static_cast<CCircle*>(shape)->ToPolygon();
        if (polygon) {
            polygon->SetLayers(shape->m_nFirstLayer, shape->m_nLastLayer);
            delete shape;
            shape = polygon;
        }
    } else if (shape && shape->m_nType == kPrimRectangle) {
        CPolygon* polygon = static_cast<CRectangle*>(shape)->ToPolygon();
        if (polygon) {
            polygon->SetLayers(shape->m_nFirstLayer, shape->m_nLastLayer);
            polygon->m_nWidth = 1;
            polygon->m_nHalfWidth = 1;
            delete shape;
            shape = polygon;
        }
    }
    SetShape(shape);
}

CBoundary::~CBoundary()
{
    delete m_pRule;
    m_pRule = nullptr;
}

CRouteBoundary::CRouteBoundary(CPolyLine* outline)
{
    SetShape(outline);
}

CRouteBoundary::~CRouteBoundary() = default;
