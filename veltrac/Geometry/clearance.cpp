// Clearance distance between elements: the dispatcher over the pair of
// primitive types, the threshold test and the element-against-box tests.
#include "Geometry/clearance.h"

#include "Geometry/geomarc.h"
#include "Geometry/geomgap.h"
#include "Geometry/geomsegment.h"
#include "Geometry/primitives.h"

namespace {

uint32_t TypeOf(const CPolyVertex* v)
{
    return (v && v->owner) ? v->owner->m_nType : 0;
}

// The path and arc rule: the segment's distance to the arc's curve less half
// the sum of the two primitives' widths (truncated); -1 on contact.
int32_t PathArcGap(const CPolyVertex* path, const CPolyVertex* arc)
{
    const CPoint a = path->Point();
    const CPoint b = path->next ? path->next->Point() : a;
    const CArc* arcShape = static_cast<const CArc*>(arc->owner);
    const int32_t d = GetSegmentArcDistance(a, b, arcShape);
    const int32_t h = (path->owner->m_nWidth + arcShape->m_nWidth) / 2;
    return d < h ? -1 : d - h;
}

}  // namespace

int32_t CPrimitives::GetDistanceTo(const CPolyVertex* self, const CPolyVertex* other)
{
    const uint32_t a = TypeOf(self);
    const uint32_t b = TypeOf(other);
    switch (a) {
    case kPrimCircle:
        switch (b) {
        case kPrimCircle: return CircleCircleGap(self, other);
        case kPrimArc: return ArcCircleGap(other, self);
        case kPrimPath:
        case kPrimPolygon: return CircleElementGap(self, other);
        case kPrimRectangle: return CircleRectGap(self, other);
        default: return -1;
        }
    case kPrimArc:
        switch (b) {
        case kPrimCircle: return ArcCircleGap(self, other);
        case kPrimArc: return ArcArcGap(self, other);
        case kPrimPath: return PathArcGap(other, self);
        case kPrimPolygon: return ArcPolygonGap(self, other);
        case kPrimRectangle: return ArcRectGap(self, other);
        default: return -1;
        }
    case kPrimPath:
        switch (b) {
        case kPrimCircle: return CircleElementGap(other, self);
        case kPrimArc: return PathArcGap(self, other);
        case kPrimPath: return PathPathGap(self, other);
        case kPrimPolygon: return PolygonPathGap(other, self);
        case kPrimRectangle: return RectPathGap(other, self);
        default: return -1;
        }
    case kPrimPolygon:
        switch (b) {
        case kPrimCircle: return CircleElementGap(other, self);
        case kPrimArc: return ArcPolygonGap(other, self);
        case kPrimPath: return PolygonPathGap(self, other);
        case kPrimPolygon: return PolygonPolygonGap(self, other);
        case kPrimRectangle: return RectPolygonGap(other, self);
        default: return -1;
        }
    case kPrimRectangle:
        switch (b) {
        case kPrimCircle: return CircleRectGap(other, self);
        case kPrimArc: return ArcRectGap(other, self);
        case kPrimPath: return RectPathGap(self, other);
        case kPrimPolygon: return RectPolygonGap(self, other);
        case kPrimRectangle: return RectRectGap(self, other);
        default: return -1;
        }
    default:
        return -1;
    }
}

bool CPolyVertex::IsCloserThan(const CPolyVertex* other, int32_t limit) const
{
    if (owner == nullptr || other == nullptr || other->owner == nullptr) return false;
    const CPolyVertex* otherFirst = other->owner->m_pFirst;
    int32_t g;
    switch (owner->m_nType) {
    case kPrimCircle: g = CircleElementGap(this, other); break;
    case kPrimPath: g = PolygonPathGap(otherFirst, this); break;
    case kPrimPolygon: g = PolygonPolygonGap(otherFirst, this); break;
    case kPrimRectangle: g = RectPolygonGap(this, otherFirst); break;
    // An arc is measured against the polygon like the other shapes.
    case kPrimArc: g = ArcPolygonGap(owner->m_pFirst, otherFirst); break;
    default: return false;
    }
    return g < limit;
}

int32_t GetBoxSegmentDistance(const CPolyVertex* v, const CBox& box)
{
    CRectangle outline(CPoint(box.x1, box.y1), CPoint(box.x2, box.y2), 0);
    return RectPathGap(outline.m_pFirst, v);
}

bool CPolyVertex::IntersectsBox(const CBox& box) const
{
    if (owner == nullptr) return false;
    switch (owner->m_nType) {
    case kPrimCircle: {
        const CPolyVertex* c = owner->m_pFirst;
        if (!c || !c->next) return false;
        return IsPointNearBox(c->Point(), box, c->next->x);
    }
    case kPrimPath:
        return SegmentIntersectsBox(Point(), next ? next->Point() : Point(), box);
    case kPrimPolygon:
        for (const CPolyVertex* e = owner->m_pFirst; e && e->next; e = e->next) {
            if (SegmentIntersectsBox(e->Point(), e->next->Point(), box)) return true;
        }
        return false;
    case kPrimRectangle: {
        CBox r;
        owner->GetBox(r);
        return BoxesOverlap(r, box);
    }
    default:
        return false;
    }
}

bool PathTouchesBox(const CPolyVertex* first, const CBox& box)
{
    const CPoint corners[4] = {CPoint(box.x1, box.y1), CPoint(box.x1, box.y2),
                               CPoint(box.x2, box.y2), CPoint(box.x2, box.y1)};
    for (const CPolyVertex* v = first; v && v->next; v = v->next) {
        if (v->owner == nullptr) continue;
        const CPoint s = v->Point();
        const CPoint e = v->next->Point();
        if (SegmentIntersectsBox(s, e, box)) return true;
        const int32_t t = v->owner->m_nWidth / 2;
        for (int i = 0; i < 4; ++i) {
            const CPoint c = corners[i];
            const CPoint c2 = corners[(i + 1) % 4];
            if (GetPointDistance(s, c) < t || GetPointDistance(e, c) < t ||
                GetPointSegmentDistance(c, s, e) < t || GetPointSegmentDistance(s, c, c2) < t ||
                GetPointSegmentDistance(e, c, c2) < t)
                return true;
        }
    }
    return false;
}
