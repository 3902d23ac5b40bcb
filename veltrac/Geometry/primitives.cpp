// Primitive shapes and vertex chains: construction, chain operations, widths,
// boxes, movement and placement transforms, copying, visitor dispatch and
// destruction. Filing in the spatial grid lives in spatialgrid.cpp.
#include "Geometry/primitives.h"

#include <algorithm>
#include <cmath>

#include "DesignDB/designdatabase.h"
#include "DesignDB/pcbobject.h"
#include "Geometry/geomarc.h"

// ---------------------------------------------------------------------------
// CPolyVertex

CPolyVertex::CPolyVertex(CPoint point, CPrimitives* owner_)
    : x(point.x), y(point.y), owner(owner_)
{
}

CPolyVertex::CPolyVertex(int32_t px, int32_t py, CPrimitives* owner_)
    : x(px), y(py), owner(owner_)
{
}

void CPolyVertex::GetSegmentBox(CBox& box) const
{
    if (owner == nullptr || owner->m_nType != kPrimPath) {
        if (owner != nullptr) owner->GetBox(box);
        return;
    }
    if (next == nullptr) {
        box = CBox(x, y, x, y);
        return;
    }
    box = CBox(std::min(x, next->x), std::min(y, next->y), std::max(x, next->x),
               std::max(y, next->y));
    const int32_t h = owner->GetWidth(this) / 2;
    if (h >= 1) {
        box.x1 -= h;
        box.y1 -= h;
        box.x2 += h;
        box.y2 += h;
    }
}

CPolyVertex* GetPreviousVertex(const CPolyVertex* v)
{
    if (v == nullptr || v->owner == nullptr) return nullptr;
    for (CPolyVertex* p = v->owner->m_pFirst; p != nullptr; p = p->next) {
        if (p->next == v) return p;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// CPrimitives

CPrimitives::CPrimitives() = default;

CPrimitives::~CPrimitives()
{
    // A derived destructor has taken the shape out already when it needed
    // its own removal; this one does nothing once the registered bit is clear.
    CPrimitives::RemoveFromGrid();
    FreeVertices(m_pFirst);
}

int32_t CPrimitives::GetWidth(const CPolyVertex*) const
{
    return m_nWidth;
}

void CPrimitives::GetBox(CBox&) const
{
}

void CPrimitives::Move(int32_t dx, int32_t dy)
{
    for (CPolyVertex* v = m_pFirst; v != nullptr; v = v->next) {
        v->x += dx;
        v->y += dy;
    }
}

void CPrimitives::Accept(CPrimitiveVisitor* visitor, void* a, void* b)
{
    if (visitor) visitor->Visit1(this, a, b);
}

CPrimitives* CPrimitives::Clone() const
{
    return nullptr;
}

void CPrimitives::ApplyBackSideLayer(int side, uint8_t keepLayer)
{
    if (keepLayer || side != 1 || m_nLastLayer < 0) return;
    const int32_t n = CDesignDatabase::GetDesignDatabase()->m_structure.LayerCount();
    const int32_t layer = n - m_nLastLayer - 1;
    m_nFirstLayer = layer;
    m_nLastLayer = layer;
}

void CPrimitives::Transform(CPoint origin, double angle, int side, int mirror, int order,
                            uint8_t keepLayer)
{
    for (CPolyVertex* v = m_pFirst; v != nullptr; v = v->next) {
        CPoint p = v->Point();
        TransformPoint(p, origin, angle, side, mirror, order);
        v->SetPoint(p);
    }
    ApplyBackSideLayer(side, keepLayer);
}

void CPrimitives::Rotate(double angle, CPoint origin)
{
    if (m_nType == kPrimArc && VertexCount() >= 5) {
        CArc* arc = static_cast<CArc*>(this);
        CPolyVertex* c = m_pFirst;
        CPolyVertex* s = c->next->next;
        CPolyVertex* e = s->next;
        for (CPolyVertex* v : {c, s, e}) {
            CPoint p = v->Point();
            RotatePoint(p, angle, origin);
            v->SetPoint(p);
        }
        arc->UpdateAngles();
        return;
    }
    for (CPolyVertex* v = m_pFirst; v != nullptr; v = v->next) {
        if (m_nType == kPrimCircle && v->next == nullptr && v != m_pFirst) break;
        CPoint p = v->Point();
        RotatePoint(p, angle, origin);
        v->SetPoint(p);
    }
}

void CPrimitives::Mirror(bool mirrorY, bool mirrorX, CPoint origin)
{
    auto reflect = [&](CPolyVertex* v) {
        if (mirrorY) v->y = 2 * origin.y - v->y;
        if (mirrorX) v->x = 2 * origin.x - v->x;
    };
    if (m_nType == kPrimArc && VertexCount() >= 5) {
        CPolyVertex* c = m_pFirst;
        CPolyVertex* s = c->next->next;
        CPolyVertex* e = s->next;
        reflect(c);
        reflect(s);
        reflect(e);
        // A reflection reverses the sense of the arc: swap its ends so that
        // it still runs from its end angle up to its start angle.
        if (mirrorX != mirrorY) {
            CPoint tmp = s->Point();
            s->SetPoint(e->Point());
            e->SetPoint(tmp);
        }
        static_cast<CArc*>(this)->UpdateAngles();
        return;
    }
    for (CPolyVertex* v = m_pFirst; v != nullptr; v = v->next) {
        if (m_nType == kPrimCircle && v->next == nullptr && v != m_pFirst) break;
        reflect(v);
    }
}

void CPrimitives::CopyFrom(const CPrimitives& source)
{
    m_nHalfWidth = source.m_nHalfWidth;
    m_nWidth = source.m_nWidth;
    m_nType = source.m_nType;
    m_nFlags &= static_cast<uint8_t>(~kPrimFlag0);
    if (source.m_pFirst == nullptr) return;
    CPolyVertex* head = nullptr;
    CPolyVertex* tail = nullptr;
    for (const CPolyVertex* v = source.m_pFirst; v != nullptr; v = v->next) {
        CPolyVertex* n = new CPolyVertex(v->Point(), this);
        if (tail) tail->next = n; else head = n;
        tail = n;
    }
    m_pFirst = head;
}

void CPrimitives::FreeVertices(CPolyVertex*& head)
{
    CPolyVertex* v = head;
    while (v != nullptr) {
        CPolyVertex* n = v->next;
        delete v;
        v = n;
    }
    head = nullptr;
}

int32_t CPrimitives::GetOwnerObjectType() const
{
    return m_pOwnerObject ? m_pOwnerObject->m_nObjectType : -1;
}

void CPrimitives::SetWidth(int32_t width)
{
    m_nWidth = width;
    m_nHalfWidth = width < 0 ? -1 : (width + 1) / 2;
}

size_t CPrimitives::VertexCount() const
{
    size_t n = 0;
    for (const CPolyVertex* v = m_pFirst; v != nullptr; v = v->next) ++n;
    return n;
}

CPointList CPrimitives::Points() const
{
    CPointList out;
    for (const CPolyVertex* v = m_pFirst; v != nullptr; v = v->next) out.push_back(v->Point());
    return out;
}

void CPrimitives::CopyBaseFields(const CPrimitives& source)
{
    m_nType = source.m_nType;
    m_pOwnerObject = source.m_pOwnerObject;
    m_nWidth = source.m_nWidth;
    m_nHalfWidth = source.m_nHalfWidth;
    m_nFirstLayer = source.m_nFirstLayer;
    m_nLastLayer = source.m_nLastLayer;
    m_nFlags = static_cast<uint8_t>(source.m_nFlags & 0x0f);
    m_nValue1 = source.m_nValue1;
    m_nValue2 = source.m_nValue2;
}

// Builds a fresh chain of the points, owned by the shape.
static CPolyVertex* MakeChain(const CPointList& points, CPrimitives* owner, CPolyVertex** last)
{
    CPolyVertex* head = nullptr;
    CPolyVertex* tail = nullptr;
    for (const CPoint& p : points) {
        CPolyVertex* n = new CPolyVertex(p, owner);
        if (tail) tail->next = n; else head = n;
        tail = n;
    }
    if (last) *last = tail;
    return head;
}

// ---------------------------------------------------------------------------
// CPolyLine

CPolyLine::CPolyLine()
{
    m_nType = kPrimPath;
}

CPolyLine::CPolyLine(CPointList* points, int32_t width) : CPolyLine()
{
    SetPoints(points, width);
}

CPolyLine::CPolyLine(CPoint point, int32_t width) : CPolyLine()
{
    SetSinglePoint(point, width);
}

CPolyLine::~CPolyLine()
{
    // Per-segment removal while the segment widths still give the boxes.
    CPolyLine::RemoveFromGrid();
    m_mSegmentWidth.clear();
}

int32_t CPolyLine::GetWidth(const CPolyVertex* v) const
{
    if (!m_mSegmentWidth.empty()) {
        auto it = m_mSegmentWidth.find(v);
        if (it != m_mSegmentWidth.end()) return it->second;
    }
    return m_nWidth;
}

void CPolyLine::GetBox(CBox& box) const
{
    if (m_pFirst == nullptr) return;
    CBox b(m_pFirst->x, m_pFirst->y, m_pFirst->x, m_pFirst->y);
    for (const CPolyVertex* v = m_pFirst->next; v != nullptr; v = v->next) {
        b.x1 = std::min(b.x1, v->x);
        b.y1 = std::min(b.y1, v->y);
        b.x2 = std::max(b.x2, v->x);
        b.y2 = std::max(b.y2, v->y);
    }
    if (m_nWidth > 0) {
        b.x1 -= m_nHalfWidth;
        b.y1 -= m_nHalfWidth;
        b.x2 += m_nHalfWidth;
        b.y2 += m_nHalfWidth;
    }
    box = b;
}

void CPolyLine::Accept(CPrimitiveVisitor* visitor, void* a, void* b)
{
    if (!visitor) return;
    visitor->Visit7(this, a, b);
    if (m_pOwnerObject && m_pOwnerObject->m_nObjectType == kObjWire) {
        const int32_t state = m_pOwnerObject->GetStateValue();
        if (state == 1 || state == 3) visitor->Visit8(this, a, b);
    }
}

void CPolyLine::CopyPolyLineInto(CPolyLine& clone) const
{
    clone.CopyBaseFields(*this);
    clone.m_nApertureType = m_nApertureType;
    clone.m_pSourceArc = m_pSourceArc;
    clone.m_pEndVertex = nullptr;
    clone.m_pFirst = nullptr;
    clone.CopyFrom(*this);
    // Carry the segment widths and the end vertex over to the corresponding
    // copied vertices, so that the clone never names a vertex of the source.
    const CPolyVertex* s = m_pFirst;
    CPolyVertex* c = clone.m_pFirst;
    for (; s != nullptr && c != nullptr; s = s->next, c = c->next) {
        if (!m_mSegmentWidth.empty()) {
            auto it = m_mSegmentWidth.find(s);
            if (it != m_mSegmentWidth.end()) clone.m_mSegmentWidth[c] = it->second;
        }
        if (s == m_pEndVertex) clone.m_pEndVertex = c;
    }
}

CPrimitives* CPolyLine::Clone() const
{
    CPolyLine* clone = new CPolyLine();
    CopyPolyLineInto(*clone);
    return clone;
}

void CPolyLine::SetPoints(CPointList* points, int32_t width)
{
    FreeVertices(m_pFirst);
    m_mSegmentWidth.clear();
    m_pEndVertex = nullptr;
    m_nWidth = width;
    m_nHalfWidth = (width + 1) / 2;
    if (points) {
        m_pFirst = MakeChain(*points, this, &m_pEndVertex);
        delete points;
    }
}

void CPolyLine::SetSinglePoint(CPoint point, int32_t width)
{
    FreeVertices(m_pFirst);
    m_mSegmentWidth.clear();
    m_pEndVertex = nullptr;
    m_nWidth = width;
    m_nHalfWidth = (width + 1) / 2;
    m_pFirst = new CPolyVertex(point, this);
}

CPolyVertex* CPolyLine::AppendVertex(CPoint p)
{
    CPolyVertex* n = new CPolyVertex(p, this);
    if (m_pFirst == nullptr) {
        m_pFirst = n;
    } else {
        GetLastVertex()->next = n;
    }
    return n;
}

CPolyVertex* CPolyLine::PrependVertex(CPoint p)
{
    CPolyVertex* n = new CPolyVertex(p, this);
    n->next = m_pFirst;
    m_pFirst = n;
    return n;
}

bool CPolyLine::InsertVertexAfter(CPoint p, CPolyVertex* v)
{
    for (CPolyVertex* w = m_pFirst; w != nullptr; w = w->next) {
        if (w == v) {
            CPolyVertex* n = new CPolyVertex(p, this);
            n->next = v->next;
            v->next = n;
            return true;
        }
    }
    return false;
}

void CPolyLine::RemoveVertexAfter(CPolyVertex* v)
{
    if (v == nullptr) {
        if (m_pFirst) RemoveFirstVertex();
        return;
    }
    CPolyVertex* gone = v->next;
    if (gone == nullptr) return;
    v->next = gone->next;
    m_mSegmentWidth.erase(gone);
    if (m_pEndVertex == gone) m_pEndVertex = nullptr;
    delete gone;
}

CPolyVertex* CPolyLine::RemoveFirstVertex()
{
    CPolyVertex* gone = m_pFirst;
    if (gone == nullptr) return nullptr;
    m_pFirst = gone->next;
    m_mSegmentWidth.erase(gone);
    if (m_pEndVertex == gone) m_pEndVertex = nullptr;
    delete gone;
    return m_pFirst;
}

void CPolyLine::RemoveLastVertex()
{
    if (m_pFirst == nullptr || m_pFirst->next == nullptr) return;
    RemoveVertexAfter(GetPenultimateVertex());
}

CPolyVertex* CPolyLine::GetLastVertex() const
{
    CPolyVertex* v = m_pFirst;
    while (v != nullptr && v->next != nullptr) v = v->next;
    return v;
}

CPolyVertex* CPolyLine::GetPenultimateVertex() const
{
    CPolyVertex* v = m_pFirst;
    if (v == nullptr || v->next == nullptr) return v;
    while (v->next->next != nullptr) v = v->next;
    return v;
}

void CPolyLine::Reverse()
{
    CPolyVertex* prev = nullptr;
    CPolyVertex* v = m_pFirst;
    while (v != nullptr) {
        CPolyVertex* n = v->next;
        v->next = prev;
        prev = v;
        v = n;
    }
    m_pFirst = prev;
}

void CPolyLine::SetSegmentWidth(const CPolyVertex* v, int32_t width)
{
    m_mSegmentWidth[v] = width;
}

void CPolyLine::ClearSegmentWidth(const CPolyVertex* v)
{
    m_mSegmentWidth.erase(v);
}

// ---------------------------------------------------------------------------
// CPolygon

CPolygon::CPolygon()
{
    m_nType = kPrimPolygon;
}

CPolygon::CPolygon(CPointList* points, int32_t width) : CPolygon()
{
    if (points && points->size() > 1 && points->back() != points->front()) {
        points->push_back(points->front());
    }
    SetPoints(points, width);
    if (m_pFirst != nullptr && m_pFirst->GetOrientation() == 1) Reverse();
}

CPolygon::~CPolygon()
{
    CPolygon::RemoveFromGrid();
}

void CPolygon::Accept(CPrimitiveVisitor* visitor, void* a, void* b)
{
    if (visitor) visitor->Visit6(this, a, b);
}

CPrimitives* CPolygon::Clone() const
{
    CPolygon* clone = new CPolygon();
    CopyPolyLineInto(*clone);
    clone->m_nViaPop = m_nViaPop;
    clone->m_nWirePlow = m_nWirePlow;
    return clone;
}

// ---------------------------------------------------------------------------
// CLineSection

CLineSection::CLineSection()
{
    m_nType = kPrimLineSection;
}

CPrimitives* CLineSection::Clone() const
{
    CLineSection* clone = new CLineSection();
    CopyPolyLineInto(*clone);
    return clone;
}

void CLineSection::Accept(CPrimitiveVisitor* visitor, void* a, void* b)
{
    if (visitor) visitor->Visit5(this, a, b);
}

void CLineSection::SetEndpoints(CPoint start, CPoint end)
{
    FreeVertices(m_pFirst);
    m_mSegmentWidth.clear();
    m_pFirst = new CPolyVertex(start, this);
    m_pFirst->next = new CPolyVertex(end, this);
    m_pEndVertex = m_pFirst->next;
    m_nWidth = 0;
}

// ---------------------------------------------------------------------------
// CCircle

CCircle::CCircle(CPoint centre, int32_t radius, int32_t width)
{
    m_nType = kPrimCircle;
    SetCircle(centre, radius, width);
}

CCircle::~CCircle()
{
    CCircle::RemoveFromGrid();
}

void CCircle::SetCircle(CPoint centre, int32_t radius, int32_t width)
{
    FreeVertices(m_pFirst);
    m_pFirst = new CPolyVertex(centre, this);
    m_pFirst->next = new CPolyVertex(radius, -1, this);
    m_nWidth = width;
    m_nHalfWidth = (width + 1) / 2;
}

void CCircle::GetBox(CBox& box) const
{
    if (m_pFirst == nullptr || m_pFirst->next == nullptr) return;
    int32_t r = m_pFirst->next->x;
    if (m_nWidth > 0) r += m_nHalfWidth;
    box = CBox(m_pFirst->x - r, m_pFirst->y - r, m_pFirst->x + r, m_pFirst->y + r);
}

void CCircle::Move(int32_t dx, int32_t dy)
{
    if (m_pFirst == nullptr) return;
    m_pFirst->x += dx;
    m_pFirst->y += dy;
}

void CCircle::Accept(CPrimitiveVisitor* visitor, void* a, void* b)
{
    if (visitor) visitor->Visit3(this, a, b);
}

CPrimitives* CCircle::Clone() const
{
    CCircle* clone = new CCircle();
    clone->CopyBaseFields(*this);
    clone->CopyFrom(*this);
    return clone;
}

void CCircle::Transform(CPoint origin, double angle, int side, int mirror, int order,
                        uint8_t keepLayer)
{
    if (m_pFirst != nullptr) {
        CPoint p = m_pFirst->Point();
        TransformPoint(p, origin, angle, side, mirror, order);
        m_pFirst->SetPoint(p);
    }
    ApplyBackSideLayer(side, keepLayer);
}

// ---------------------------------------------------------------------------
// CArc

CArc::CArc(CPoint centre, int32_t radius, CPoint start, CPoint end, int32_t width)
{
    m_nType = kPrimArc;
    SetArc(centre, radius, start, end, width);
}

CArc::~CArc()
{
    CPrimitives::RemoveFromGrid();
}

void CArc::SetArc(CPoint centre, int32_t radius, CPoint start, CPoint end, int32_t width)
{
    FreeVertices(m_pFirst);
    if (radius == -1) {
        const double dx = static_cast<double>(start.x) - centre.x;
        const double dy = static_cast<double>(start.y) - centre.y;
        radius = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
    }
    CPointList pts = {centre,
                      CPoint(radius, -1),
                      start,
                      end,
                      CPoint(static_cast<int32_t>(GetArcAngle(centre, start)),
                             static_cast<int32_t>(GetArcAngle(centre, end)))};
    m_pFirst = MakeChain(pts, this, nullptr);
    m_nWidth = width;
}

void CArc::UpdateAngles()
{
    if (VertexCount() < 5) return;
    CPolyVertex* angles = m_pFirst->next->next->next->next;
    angles->x = static_cast<int32_t>(GetArcAngle(Centre(), Start()));
    angles->y = static_cast<int32_t>(GetArcAngle(Centre(), End()));
}

// True when the angle a lies on the arc that runs from e up to s (degrees,
// increasing, modulo 360); equal ends stand for the whole circle.
static bool ArcCoversAngle(int32_t s, int32_t e, int32_t a)
{
    auto norm = [](int32_t v) { return ((v % 360) + 360) % 360; };
    s = norm(s);
    e = norm(e);
    a = norm(a);
    if (s == e) return true;
    const int32_t span = norm(s - e);
    return norm(a - e) <= span;
}

void CArc::GetBox(CBox& box) const
{
    if (VertexCount() < 5) return;
    const CPoint c = Centre();
    const int32_t r = Radius();
    const CPoint s = Start();
    const CPoint e = End();
    CBox b(std::min(s.x, e.x), std::min(s.y, e.y), std::max(s.x, e.x), std::max(s.y, e.y));
    const int32_t as = StartAngle();
    const int32_t ae = EndAngle();
    // Extreme points of the circle in the arc's angle convention: 0 left,
    // 90 above, 180 right, 270 below.
    if (ArcCoversAngle(as, ae, 0)) b.x1 = std::min(b.x1, c.x - r);
    if (ArcCoversAngle(as, ae, 90)) b.y2 = std::max(b.y2, c.y + r);
    if (ArcCoversAngle(as, ae, 180)) b.x2 = std::max(b.x2, c.x + r);
    if (ArcCoversAngle(as, ae, 270)) b.y1 = std::min(b.y1, c.y - r);
    if (m_nWidth >= 1) {
        b.x1 -= m_nWidth;
        b.y1 -= m_nWidth;
        b.x2 += m_nWidth;
        b.y2 += m_nWidth;
    }
    box = b;
}

void CArc::Move(int32_t dx, int32_t dy)
{
    if (VertexCount() < 4) return;
    for (CPolyVertex* v : {m_pFirst, m_pFirst->next->next, m_pFirst->next->next->next}) {
        v->x += dx;
        v->y += dy;
    }
}

void CArc::Accept(CPrimitiveVisitor* visitor, void* a, void* b)
{
    if (visitor) visitor->Visit2(this, a, b);
}

CPrimitives* CArc::Clone() const
{
    CArc* clone = new CArc();
    clone->CopyBaseFields(*this);
    clone->CopyFrom(*this);
    return clone;
}

void CArc::Transform(CPoint origin, double angle, int side, int mirror, int order, uint8_t)
{
    if (VertexCount() < 5) return;
    CPolyVertex* c = m_pFirst;
    CPolyVertex* s = c->next->next;
    CPolyVertex* e = s->next;
    for (CPolyVertex* v : {c, s, e}) {
        CPoint p = v->Point();
        TransformPoint(p, origin, angle, side, mirror, order);
        v->SetPoint(p);
    }
    // An odd number of reflections reverses the arc's sense: swap the ends
    // so that it still runs from the end angle up to the start angle.
    int reflections = (side == 1 ? 1 : 0) + ((mirror == 1 || mirror == 3) ? 1 : 0) +
                      ((mirror == 2 || mirror == 3) ? 1 : 0);
    if (reflections % 2 == 1) {
        CPoint tmp = s->Point();
        s->SetPoint(e->Point());
        e->SetPoint(tmp);
    }
    // The angle pair always follows the transformed points; an arc keeps its
    // layers.
    UpdateAngles();
}

// ---------------------------------------------------------------------------
// CRectangle

CRectangle::CRectangle(CPoint first, CPoint second, int32_t width)
{
    m_nType = kPrimRectangle;
    SetCorners(first, second, width);
}

CRectangle::~CRectangle()
{
    CPrimitives::RemoveFromGrid();
}

void CRectangle::SetCorners(CPoint first, CPoint second, int32_t width)
{
    FreeVertices(m_pFirst);
    m_pFirst = new CPolyVertex(first, this);
    m_pFirst->next = new CPolyVertex(second, this);
    m_nWidth = width;
    m_nHalfWidth = width < 1 ? width : (width + 1) / 2;
}

void CRectangle::GetBox(CBox& box) const
{
    if (m_pFirst == nullptr || m_pFirst->next == nullptr) return;
    CBox b(m_pFirst->x, m_pFirst->y, m_pFirst->next->x, m_pFirst->next->y);
    if (m_nWidth >= 1) {
        b.x1 -= m_nHalfWidth;
        b.y1 -= m_nHalfWidth;
        b.x2 += m_nHalfWidth;
        b.y2 += m_nHalfWidth;
    }
    box = b;
}

void CRectangle::Accept(CPrimitiveVisitor* visitor, void* a, void* b)
{
    if (visitor) visitor->Visit9(this, a, b);
}

CPrimitives* CRectangle::Clone() const
{
    CRectangle* clone = new CRectangle();
    clone->CopyBaseFields(*this);
    clone->CopyFrom(*this);
    return clone;
}

void CRectangle::TransformAxisAligned(CPoint origin, double angle, int side, int mirror,
                                      int order)
{
    Transform(origin, angle, side, mirror, order, 0);
    if (m_pFirst == nullptr || m_pFirst->next == nullptr) return;
    CPolyVertex* a = m_pFirst;
    CPolyVertex* b = m_pFirst->next;
    const CPoint lo(std::min(a->x, b->x), std::min(a->y, b->y));
    const CPoint hi(std::max(a->x, b->x), std::max(a->y, b->y));
    a->SetPoint(lo);
    b->SetPoint(hi);
}
