// Octagonal clearance outlines: octagons around segments, circles and points,
// the any-angle trim, cutting a polygon along a line, whole-element outlines
// and the rounded outline of a wide path.
#include "Geometry/outline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "DesignDB/pcbobject.h"
#include "Geometry/geomchain.h"
#include "Geometry/geomoverlay.h"
#include "Geometry/geomsegment.h"
#include "Geometry/primitives.h"

namespace {

const double kTan22_5 = 0.4142135623;

int32_t Manhattan(CPoint a, CPoint b)
{
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

CPolygon* PolygonOf(CPointList& points, int32_t width)
{
    return new CPolygon(new CPointList(points), width);
}

}  // namespace

int32_t OctagonCornerCut(int32_t a, int mode)
{
    switch (mode) {
    case 0: return static_cast<int32_t>(a * kTan22_5 + 2.5);
    case 2:
    case 3: return static_cast<int32_t>(a * kTan22_5 + 1.5);
    default: return static_cast<int32_t>(a * kTan22_5);
    }
}

void MakeSegmentOctagonOutline(const CPolyVertex* v, int32_t a, CPointList& list, int mode)
{
    if (v == nullptr || v->owner == nullptr) return;
    const int32_t m = OctagonCornerCut(a, mode);
    const uint32_t type = v->owner->m_nType;
    if (type == kPrimCircle) {
        if (v != v->owner->m_pFirst) return;
        const int32_t x = v->x, y = v->y;
        list.insert(list.end(), {CPoint(x + a, y + m), CPoint(x + m, y + a), CPoint(x - m, y + a),
                                 CPoint(x - a, y + m), CPoint(x - a, y - m), CPoint(x - m, y - a),
                                 CPoint(x + m, y - a), CPoint(x + a, y - m)});
        return;
    }
    if ((type != kPrimPath && type != kPrimPolygon) || v->next == nullptr) return;
    const CPoint p = v->Point();
    const CPoint q = v->next->Point();
    const int32_t minX = std::min(p.x, q.x), maxX = std::max(p.x, q.x);
    const int32_t minY = std::min(p.y, q.y), maxY = std::max(p.y, q.y);
    const int32_t L = minX - a, R = maxX + a, B = minY - a, T = maxY + a;
    const CPoint left = p.x <= q.x ? p : q;
    const CPoint right = p.x <= q.x ? q : p;
    const bool rising = left.y < right.y;
    if (p.x == q.x) {
        list.insert(list.end(), {CPoint(R, maxY + m), CPoint(maxX + m, T), CPoint(maxX - m, T),
                                 CPoint(L, maxY + m), CPoint(L, minY - m), CPoint(maxX - m, B),
                                 CPoint(maxX + m, B), CPoint(R, minY - m)});
    } else if (p.y == q.y) {
        list.insert(list.end(), {CPoint(R, maxY + m), CPoint(maxX + m, T), CPoint(minX - m, T),
                                 CPoint(L, maxY + m), CPoint(L, maxY - m), CPoint(minX - m, B),
                                 CPoint(maxX + m, B), CPoint(R, maxY - m)});
    } else if (maxY - minY < maxX - minX) {
        const int32_t k = T - minY - m;
        if (rising) {
            list.insert(list.end(), {CPoint(R, maxY + m), CPoint(maxX + m, T), CPoint(L + k, T),
                                     CPoint(L, minY + m), CPoint(L, minY - m), CPoint(minX - m, B),
                                     CPoint(R - k, B), CPoint(R, maxY - m)});
        } else {
            list.insert(list.end(), {CPoint(R, minY + m), CPoint(R - k, T), CPoint(minX - m, T),
                                     CPoint(L, maxY + m), CPoint(L, maxY - m), CPoint(L + k, B),
                                     CPoint(maxX + m, B), CPoint(R, minY - m)});
        }
    } else {
        const int32_t k = R - minX - m;
        if (rising) {
            list.insert(list.end(), {CPoint(R, maxY + m), CPoint(maxX + m, T), CPoint(maxX - m, T),
                                     CPoint(L, T - k), CPoint(L, minY - m), CPoint(minX - m, B),
                                     CPoint(minX + m, B), CPoint(R, B + k)});
        } else {
            list.insert(list.end(), {CPoint(R, T - k), CPoint(minX + m, T), CPoint(minX - m, T),
                                     CPoint(L, maxY + m), CPoint(L, B + k), CPoint(maxX - m, B),
                                     CPoint(maxX + m, B), CPoint(R, minY - m)});
        }
    }
}

void MakePointOctagon(int32_t x, int32_t y, int32_t r, CPointList& list)
{
    const int32_t g = static_cast<int32_t>(r * kTan22_5 + 1.5);
    list.insert(list.end(), {CPoint(x + r, y + g), CPoint(x + g, y + r), CPoint(x - g, y + r),
                             CPoint(x - r, y + g), CPoint(x - r, y - g), CPoint(x - g, y - r),
                             CPoint(x + g, y - r), CPoint(x + r, y - g)});
}

void GetParallelLineIntercepts(int32_t a, CPoint foot, double slope, double& slope1,
                               double& slope2, double& intercept1, double& intercept2)
{
    slope1 = slope;
    slope2 = slope;
    const double len = std::sqrt(static_cast<double>(foot.x) * foot.x +
                                 static_cast<double>(foot.y) * foot.y);
    const double e = len == 0.0 ? len - 0.5 : len + 0.5;
    CPoint p1, p2;
    GetPointAlong(CPoint(1, 1), foot, static_cast<int32_t>(e - a), p1);
    GetPointAlong(CPoint(1, 1), foot, static_cast<int32_t>(a + e), p2);
    auto intercept = [slope](CPoint p) {
        return slope == kVerticalSlope ? static_cast<double>(p.x) : p.y - p.x * slope;
    };
    intercept1 = intercept(p1);
    intercept2 = intercept(p2);
}

void CollectRingPoints(const CPolyVertex* from, const CPolyVertex* to, const CPolygon* polygon,
                       CPointList& list)
{
    if (from == to || polygon == nullptr || polygon->m_pFirst == nullptr) return;
    const CPolyVertex* first = polygon->m_pFirst;
    const CPolyVertex* last = polygon->GetLastVertex();
    const size_t guard = polygon->VertexCount() + 1;
    const CPolyVertex* v = from;
    for (size_t steps = 0; steps < guard; ++steps) {
        v = v->next ? v->next : first;
        if (v != last) list.push_back(v->Point());
        if (v == to) return;
    }
}

// ---------------------------------------------------------------------------

CPolygon* CPolygon::CutByLine(CPolygon* polygon, CPoint a, CPoint b)
{
    if (polygon == nullptr) return polygon;
    const CPolyVertex* e1 = nullptr;
    const CPolyVertex* e2 = nullptr;
    CPoint x1, x2;
    int crossings = 0;
    for (const CPolyVertex* e = polygon->m_pFirst; e && e->next; e = e->next) {
        if (!SegmentsIntersect(e->Point(), e->next->Point(), a, b)) continue;
        CPoint x;
        GetSegmentsIntersection(a, b, e->Point(), e->next->Point(), x);
        if (crossings == 0) {
            e1 = e;
            x1 = x;
        } else {
            e2 = e;
            x2 = x;
        }
        ++crossings;
    }
    if (crossings < 2) return polygon;
    CPointList run1, run2;
    CollectRingPoints(e1, e2, polygon, run1);
    CollectRingPoints(e2, e1, polygon, run2);
    const CPointList& kept = run1.size() > run2.size() ? run1 : run2;
    if (kept.empty()) return polygon;
    CPointList* ring = new CPointList();
    const CPoint k0 = kept.front();
    const bool x1First = Manhattan(k0, x1) < Manhattan(k0, x2);
    const CPoint head = x1First ? x1 : x2;
    const CPoint tail = x1First ? x2 : x1;
    ring->push_back(head);
    ring->insert(ring->end(), kept.begin(), kept.end());
    ring->push_back(tail);
    ring->push_back(head);
    CPolygon* cut = new CPolygon(ring, 0);
    if (cut->m_pFirst) RemoveCollinearVertices(cut->m_pFirst, true);
    delete polygon;
    return cut;
}

CPolygon* CPolygon::FitAnyAngleSegment(CPolygon* polygon, const CPolyVertex* v, int32_t a)
{
    if (polygon == nullptr || v == nullptr || v->next == nullptr) return polygon;
    const CPolyVertex* q = v->next;
    const int32_t dx = std::abs(v->x - q->x);
    const int32_t dy = std::abs(v->y - q->y);
    if ((dx == 0 && dy != 0) || (dx != 0 && (dy == 0 || dx == dy))) return polygon;
    if (dx == 0 && dy == 0) return polygon;
    const CPCBObject* obj = v->owner ? v->owner->m_pOwnerObject : nullptr;
    if (obj == nullptr || obj->m_nObjectType != kObjWire) return polygon;
    if (dx < 4 || dy < 4 || std::abs(dx - dy) < 4) return polygon;

    const double l = static_cast<double>(q->y - v->y) / static_cast<double>(q->x - v->x);
    const double h = v->y - v->x * l;
    const double perpSlope = -1.0 / l;
    const double perpIntercept = 1.0 - perpSlope;
    CPoint foot;
    IntersectLines(l, h, perpSlope, perpIntercept, foot);
    const int32_t a1 = a + 1;
    double s1, s2, t1, t2;
    GetParallelLineIntercepts(a1, foot, l, s1, s2, t1, t2);
    CBox box;
    polygon->GetBox(box);
    const int32_t bx1 = box.x1 - a1;
    const int32_t bx2 = box.x2 + a1;
    for (double t : {t1, t2}) {
        const CPoint from(bx1, RoundToInt(bx1 * l + t));
        const CPoint to(bx2, RoundToInt(bx2 * l + t));
        polygon = CutByLine(polygon, from, to);
    }
    return polygon;
}

// Outline pieces of the segments of a path or polygon, united.
static CPolygon* OutlineOfSegments(const CPolyVertex* head, const CPolyVertex* only, int32_t a,
                                   bool trim, std::set<CPolyVertex*>* covered)
{
    CPrimitives* shape = head->owner;
    const bool isPolygon = shape->m_nType == kPrimPolygon;
    const CPolyLine* line = static_cast<const CPolyLine*>(shape);
    CPolyVertex* last = line->GetLastVertex();
    const bool link = isPolygon && last != head && last->Point() != head->Point();
    if (link) last->next = const_cast<CPolyVertex*>(head);
    CPolygon* outline = nullptr;
    const CPolyVertex* s = only ? only : head;
    while (s != nullptr && s->next != nullptr) {
        const int32_t w = line->GetSegmentWidth(s);
        if (covered && shape->m_nType == kPrimPath) covered->insert(const_cast<CPolyVertex*>(s));
        const int32_t grow = a + w / 2 + 2;
        CPointList points;
        MakeSegmentOctagonOutline(s, grow, points, 0);
        CPolygon* piece = PolygonOf(points, 0);
        if (trim) piece = CPolygon::FitAnyAngleSegment(piece, s, grow);
        outline = outline ? outline->MergeWith(piece, true) : piece;
        if (only) break;
        s = s->next;
        if (s == head) break;
    }
    if (link) last->next = nullptr;
    return outline ? outline : new CPolygon();
}

CPolygon* CPolyVertex::MakeOutlinePolygon(int32_t a, std::set<CPolyVertex*>& covered)
{
    if (owner == nullptr || owner->m_pFirst == nullptr) return new CPolygon();
    CPolyVertex* h = owner->m_pFirst;
    CPointList points;
    switch (owner->m_nType) {
    case kPrimCircle:
        covered.insert(h);
        if (h->next) MakeSegmentOctagonOutline(h, a + h->next->x, points, 0);
        return PolygonOf(points, 0);
    case kPrimPolygon:
        covered.insert(h);
        return OutlineOfSegments(h, nullptr, a, true, &covered);
    case kPrimPath:
        return OutlineOfSegments(h, nullptr, a, true, &covered);
    default:
        covered.insert(h);
        MakeSegmentOctagonOutline(h, a, points, 0);
        return PolygonOf(points, 0);
    }
}

CPolygon* CPolyVertex::MakeElementOutline(int32_t a)
{
    if (owner == nullptr || owner->m_pFirst == nullptr) return new CPolygon();
    CPolyVertex* h = owner->m_pFirst;
    CPointList points;
    switch (owner->m_nType) {
    case kPrimCircle:
        if (h->next) MakeSegmentOctagonOutline(h, a + h->next->x, points, 0);
        return PolygonOf(points, 0);
    case kPrimPolygon:
        return OutlineOfSegments(h, nullptr, a, false, nullptr);
    case kPrimPath:
        return OutlineOfSegments(h, this, a, false, nullptr);
    default:
        MakeSegmentOctagonOutline(this, a, points, 0);
        return PolygonOf(points, 0);
    }
}

CPolygon* CPrimitives::MakeRoundedPathOutline(const CPolyLine* path)
{
    if (path == nullptr || path->m_pFirst == nullptr || path->m_pFirst->next == nullptr)
        return nullptr;
    auto circleAt = [path](const CPolyVertex* v) {
        CCircle circle(v->Point(), path->m_nHalfWidth, -1);
        return circle.ToPolygon();
    };
    CPolygon* outline = nullptr;
    const CPolyVertex* v = path->m_pFirst;
    for (; v->next != nullptr; v = v->next) {
        CPolygon* piece = circleAt(v)->MergeWith(v->MakeSegmentRectangle(), true);
        if (MergeFailed) {
            MergeFailed = false;
            delete piece;
            break;
        }
        outline = outline ? outline->MergeWith(piece, true) : piece;
        if (MergeFailed) {
            MergeFailed = false;
            break;
        }
    }
    CPolygon* last = circleAt(v);
    if (outline == nullptr) return last;
    outline = outline->MergeWith(last, true);
    MergeFailed = false;
    return outline;
}
