// Polygons built from boxes, chains and shapes, and the tests whether a
// polygon is a circle or a rectangle in disguise.
#include "Geometry/polybuild.h"

#include <algorithm>
#include <cstdlib>

#include "Geometry/geomcontain.h"
#include "Geometry/geomoverlay.h"
#include "Geometry/geomsegment.h"
#include "Geometry/primitives.h"

namespace {

int32_t Manhattan(CPoint a, CPoint b)
{
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

CPolygon* PolygonFrom(const CPointList& points, int32_t width)
{
    return new CPolygon(new CPointList(points), width);
}

}  // namespace

CPolygon* MakeRectPolygon(const CBox& b)
{
    return PolygonFrom({CPoint(b.x1, b.y1), CPoint(b.x2, b.y1), CPoint(b.x2, b.y2),
                        CPoint(b.x1, b.y2)},
                       1);
}

CPolygon* MakeTabbedBoxPolygon(const CBox& b, int side)
{
    const int32_t x1 = b.x1, y1 = b.y1, x2 = b.x2, y2 = b.y2;
    CPointList pts;
    switch (side) {
    case 0: {
        const int32_t e = std::abs(x2 - x1) / 4;
        pts = {CPoint(x1 + e, y1 - e), CPoint(x2 - e, y1 - e), CPoint(x2, y1), CPoint(x2, y2),
               CPoint(x1, y2), CPoint(x1, y1), CPoint(x1 + e, y1 - e)};
        break;
    }
    case 2: {
        const int32_t e = std::abs(y2 - y1) / 4;
        pts = {CPoint(x2 + e, y1 + e), CPoint(x2 + e, y2 - e), CPoint(x2, y2), CPoint(x1, y2),
               CPoint(x1, y1), CPoint(x2, y1), CPoint(x2 + e, y1 + e)};
        break;
    }
    case 4: {
        const int32_t e = std::abs(x2 - x1) / 4;
        pts = {CPoint(x2 - e, y2 + e), CPoint(x1 + e, y2 + e), CPoint(x1, y2), CPoint(x1, y1),
               CPoint(x2, y1), CPoint(x2, y2), CPoint(x2 - e, y2 + e)};
        break;
    }
    case 6: {
        const int32_t e = std::abs(y2 - y1) / 4;
        pts = {CPoint(x1 - e, y2 - e), CPoint(x1 - e, y1 + e), CPoint(x1, y1), CPoint(x2, y1),
               CPoint(x2, y2), CPoint(x1, y2), CPoint(x1 - e, y2 - e)};
        break;
    }
    default:
        return nullptr;
    }
    return PolygonFrom(pts, 1);
}

CPolygon* MakeBoundingOctagon(const CPrimitives* primitive)
{
    const CPointList points = primitive ? primitive->Points() : CPointList();
    if (points.empty()) return PolygonFrom(CPointList(8, CPoint(0, 0)), 0);
    int32_t minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const CPoint& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    CPoint A = points[0], B = points[0], C = points[0], D = points[0];
    int32_t minU = 0, minV = 0, maxU = 0, maxV = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        CPoint r = points[i];
        RotatePoint(r, 45, CPoint(0, 0));
        if (i == 0 || r.x < minU) { minU = r.x; A = points[i]; }
        if (i == 0 || r.y < minV) { minV = r.y; B = points[i]; }
        if (i == 0 || r.x > maxU) { maxU = r.x; C = points[i]; }
        if (i == 0 || r.y > maxV) { maxV = r.y; D = points[i]; }
    }
    CPointList oct;
    if (minY == maxY) {
        oct = {CPoint(minX + 2, maxY + 4), CPoint(minX, maxY + 2), CPoint(minX, maxY - 2),
               CPoint(minX + 2, maxY - 4), CPoint(maxX - 2, maxY - 4), CPoint(maxX, maxY - 2),
               CPoint(maxX, maxY + 2), CPoint(maxX - 2, maxY + 4)};
    } else if (minX == maxX) {
        oct = {CPoint(minX - 2, maxY), CPoint(minX - 4, maxY - 2), CPoint(minX - 4, minY + 2),
               CPoint(minX - 2, minY), CPoint(minX + 2, minY), CPoint(minX + 4, minY + 2),
               CPoint(minX + 4, maxY - 2), CPoint(minX + 2, maxY)};
    } else if (minU == maxU) {
        oct = {CPoint(D.x - 4, D.y + 2), CPoint(B.x + 2, B.y + 4), CPoint(B.x + 2, B.y + 2),
               CPoint(B.x - 2, B.y - 2), CPoint(B.x - 4, B.y - 2), CPoint(D.x + 4, D.y - 4),
               CPoint(D.x + 2, D.y - 2), CPoint(D.x - 2, D.y + 2)};
    } else if (minV == maxV) {
        oct = {CPoint(A.x + 2, A.y + 2), CPoint(A.x - 2, A.y - 2), CPoint(A.x - 2, A.y - 4),
               CPoint(C.x - 4, C.y - 2), CPoint(C.x - 2, C.y - 2), CPoint(C.x + 2, C.y + 2),
               CPoint(C.x + 2, C.y + 4), CPoint(A.x + 4, A.y + 2)};
    } else {
        oct = {CPoint(maxY - A.y + A.x, maxY), CPoint(minX, minX - A.x + A.y),
               CPoint(minX, B.x + B.y - minX), CPoint(B.x + B.y - minY, minY),
               CPoint(C.x - C.y + minY, minY), CPoint(maxX, maxX - C.x + C.y),
               CPoint(maxX, D.x + D.y - maxX), CPoint(D.x + D.y - maxY, maxY)};
    }
    oct.push_back(oct.front());
    return PolygonFrom(oct, 0);
}

int GetRegularPolygonVertexCount(const CPolyVertex* v)
{
    if (v == nullptr || v->next == nullptr) return 0;
    if (!IsConvex(v)) return 0;
    CBox box;
    v->GetSegmentBox(box);
    const CPoint m((box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2);
    const int32_t e = GetPointDistance(v->next->Point(), v->Point());
    const int32_t r0 = GetPointDistance(v->Point(), m);
    const int32_t tol = (e / 100) * 5;
    auto fits = [&](CPoint from, CPoint to) {
        return std::abs(GetPointDistance(from, to) - e) <= tol &&
               std::abs(GetPointDistance(from, m) - r0) <= tol;
    };
    int count = 1;
    const CPolyVertex* last = v;
    for (const CPolyVertex* s = v; s->next != nullptr; s = s->next) {
        last = s->next;
        if (s->Point() == s->next->Point()) continue;
        if (!fits(s->Point(), s->next->Point())) return 0;
        ++count;
    }
    if (last->Point() != v->Point()) {
        if (!fits(last->Point(), v->Point())) return 0;
        ++count;
    }
    return count > 2 ? count : 0;
}

CCircle* CPrimitives::ToCircleIfRegular(const CPrimitives* polygon)
{
    if (polygon == nullptr || polygon->m_pFirst == nullptr) return nullptr;
    if (GetRegularPolygonVertexCount(polygon->m_pFirst) < 9) return nullptr;
    CBox box;
    polygon->GetBox(box);
    const CPoint centre((box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2);
    CCircle* circle = new CCircle(centre, GetPointDistance(polygon->m_pFirst->Point(), centre), 0);
    circle->SetLayers(polygon->m_nFirstLayer, polygon->m_nFirstLayer);
    return circle;
}

bool CPolyVertex::IsRectangleLike() const
{
    if (owner == nullptr) return false;
    if (owner->m_nType == kPrimRectangle) return true;
    if (owner->m_nType != kPrimPolygon) return false;
    const CPolyVertex* v0 = this;
    const CPolyVertex* v1 = v0->next;
    const CPolyVertex* v2 = v1 ? v1->next : nullptr;
    const CPolyVertex* v3 = v2 ? v2->next : nullptr;
    if (v3 == nullptr || v3 == v0) return false;
    return std::abs(GetPointDistance(v0->Point(), v1->Point()) -
                    GetPointDistance(v2->Point(), v3->Point())) <= 3 &&
           std::abs(GetPointDistance(v1->Point(), v2->Point()) -
                    GetPointDistance(v3->Point(), v0->Point())) <= 3;
}

CPolygon* CPolygon::GetOverlapPolygon(CPolygon* p, CPolygon* q)
{
    if (p == nullptr || q == nullptr || p == q || !p->m_pFirst || !q->m_pFirst) return nullptr;
    OverlayEdgeList e1;
    SplitPolygonEdges(p->m_pFirst, q->m_pFirst, e1);
    e1.erase(std::remove_if(e1.begin(), e1.end(),
                            [q](const OverlayEdge& e) { return !IsEdgeInside(e, q->m_pFirst); }),
             e1.end());
    if (e1.empty()) return nullptr;
    OverlayEdgeList e2;
    SplitPolygonEdges(q->m_pFirst, p->m_pFirst, e2);
    KeepEdgesInside(e2, p->m_pFirst);
    e1.insert(e1.end(), e2.begin(), e2.end());
    CPointList contour;
    TraceContour(contour, e1);
    if (contour.empty()) return nullptr;
    return PolygonFrom(contour, 0);
}

CPolygon* MakePolygonFromTwoChains(const CPolyVertex* a, const CPolyVertex* b,
                                   const CPolyVertex* c, const CPolyVertex* d)
{
    CPointList l;
    for (const CPolyVertex* v = a; v != nullptr; v = v->next) {
        l.push_back(v->Point());
        if (v == b) break;
    }
    const CPolyVertex* afterB = (b && b->next) ? b->next : b;
    if (c && a && afterB && Manhattan(c->Point(), a->Point()) < Manhattan(c->Point(), afterB->Point()))
        std::reverse(l.begin(), l.end());
    for (const CPolyVertex* v = c; v != nullptr; v = v->next) {
        l.push_back(v->Point());
        if (v == d) break;
    }
    return PolygonFrom(l, -1);
}

CPolygon* CPolyLine::SpliceChainIntoPolygon(const CPrimitives* run) const
{
    CPointList l = run ? run->Points() : CPointList();
    const size_t n = l.size();
    if (m_pFirst == nullptr || n < 2) {
        CPointList all = l;
        for (const CPolyVertex* v = m_pFirst; v; v = v->next) all.push_back(v->Point());
        return PolygonFrom(all, 0);
    }
    const CPoint t0 = m_pFirst->Point();
    if (Manhattan(l.front(), t0) < Manhattan(l.back(), t0)) std::reverse(l.begin(), l.end());
    const CPolyVertex* es = nullptr;
    const CPolyVertex* ve = nullptr;
    CPoint xa, xb;
    for (const CPolyVertex* e = m_pFirst; e && e->next && !(es && ve); e = e->next) {
        const CPoint p = e->Point(), q = e->next->Point();
        // Each crossing is taken with the run segment that met the edge.
        if (!es && SegmentsIntersect(p, q, l[n - 2], l[n - 1])) {
            es = e;
            GetSegmentsIntersection(l[n - 2], l[n - 1], p, q, xa);
        }
        if (!ve && SegmentsIntersect(p, q, l[0], l[1])) {
            ve = e->next;
            GetSegmentsIntersection(l[0], l[1], p, q, xb);
        }
    }
    CPointList ring;
    bool taking = es == nullptr;
    for (const CPolyVertex* v = m_pFirst; v != nullptr; v = v->next) {
        if (!taking) {
            if (v != es) continue;
            taking = true;
            ring.push_back(xa);
            if (v == ve) {
                ring.push_back(xb);
                break;
            }
            continue;
        }
        if (v == ve) {
            ring.push_back(xb);
            break;
        }
        ring.push_back(v->Point());
    }
    // The run ends where its end segments cross the outline: its last point
    // joins the outline part (which starts at xa), and the outline part
    // (which ends at xb) closes back to its first point.
    if (es) l[n - 1] = xa;
    if (ve) l[0] = xb;
    l.insert(l.end(), ring.begin(), ring.end());
    return PolygonFrom(l, 0);
}
