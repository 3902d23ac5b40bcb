#include "Geometry/geomcontain.h"

#include <algorithm>
#include <map>

#include "Geometry/geomarc.h"
#include "Geometry/geomsegment.h"
#include <string>  // before the shape classes, which use it

#include "Geometry/primitives.h"

bool IsPointOnEdge(CPoint p, CPoint v, CPoint n) {
  if (v.x == n.x && v.x == p.x) return std::min(v.y, n.y) <= p.y && p.y <= std::max(v.y, n.y);
  if ((v.x == p.x) != (n.x == p.x)) return v.x == p.x ? p == v : p == n;
  return GetPointSegmentDistance(p, v, n) == 0;
}

namespace {

const CPolyVertex* ChainHead(const CPolyVertex* v) {
  return v->owner && v->owner->m_pFirst ? v->owner->m_pFirst : v;
}

}  // namespace

bool IsPointInsidePolygon(CPoint p, const CPolyVertex* v) {
  if (!v) return false;
  const CPolyVertex* first = ChainHead(v);
  CBox box(p.x, p.y, p.x, p.y);
  if (v->owner)
    v->owner->GetBox(box);
  else {
    CPointList pts;
    for (const CPolyVertex* w = first; w; w = w->next) pts.push_back(w->Point());
    GetPointListBox(pts, box);
  }

  const CPolyVertex* s = first;
  while (s && s->y == p.y) s = s->next;
  if (!s) return box.x1 <= p.x && p.x <= box.x2;
  if (!s->next) return false;  // only the closing vertex lies off the ray's line

  size_t vertexCount = 0;
  for (const CPolyVertex* w = first; w; w = w->next) ++vertexCount;
  // The last vertex stands for the first one: the successor in the cycle.
  auto succ = [first](const CPolyVertex* w) {
    return w->next && w->next->next ? w->next : first;
  };

  int count = 0;
  const CPolyVertex* cur = s;
  size_t guard = 0;
  do {
    if (++guard > 2 * vertexCount + 4) break;
    const CPolyVertex* n = cur->next ? cur->next : first;
    const CPolyVertex* nc = succ(cur);
    const CPoint a = cur->Point(), b = n->Point();
    if (IsPointOnEdge(p, a, b)) return true;
    if (a.x < p.x && nc->x < p.x && nc->y != p.y) {
      cur = nc;
      continue;
    }
    if (nc->y != p.y) {
      if (SegmentsIntersect(a, b, p, CPoint(std::max(a.x, b.x) + 5, p.y))) ++count;
      cur = nc;
      continue;
    }
    // The walk reached the ray's line: follow the run of vertices on it.
    const CPolyVertex* w = nc;
    size_t runGuard = 0;
    while (true) {
      const CPolyVertex* wn = succ(w);
      if (wn->y != p.y || ++runGuard > vertexCount) break;
      const CPolyVertex* real = w->next ? w->next : first;
      if (IsPointOnEdge(p, w->Point(), real->Point())) return true;
      w = wn;
    }
    const CPolyVertex* u = succ(w);
    if (w->x >= p.x) {
      const bool vAbove = a.y > p.y, uAbove = u->y > p.y;
      count += vAbove != uAbove ? 1 : 2;
    }
    cur = u;
  } while (cur != s);
  return count % 2 == 1;
}

bool IsPointOnChain(CPoint p, const CPolyVertex* v) {
  for (; v && v->next; v = v->next)
    if (IsPointOnEdge(p, v->Point(), v->next->Point())) return true;
  return false;
}

bool IsPointOnPolygonOutline(CPoint p, const CPolyVertex* v) {
  if (!v || !v->owner || v->owner->m_nType != kPrimPolygon) return false;
  return IsPointOnChain(p, v);
}

bool IsPointOnVertexSegment(CPoint p, const CPolyVertex* v) {
  return v && v->next && IsPointOnEdge(p, v->Point(), v->next->Point());
}

bool PointInShape(CPoint p, const CPolyVertex* v) {
  if (!v || !v->owner) return false;
  const CPrimitives* prim = v->owner;
  switch (prim->m_nType) {
    case kPrimCircle: {
      const CPolyVertex* c = prim->m_pFirst;
      if (!c || !c->next) return false;
      return GetPointDistance(p, c->Point()) <= c->next->x;
    }
    case kPrimPath: {
      const CPolyVertex* last = v;
      while (last->next) last = last->next;
      if (last != v && last->Point() == v->Point()) return IsPointInsidePolygon(p, v);
      for (const CPolyVertex* w = prim->m_pFirst; w && w->next; w = w->next)
        if (GetPointSegmentDistance(p, w->Point(), w->next->Point()) < prim->GetWidth(w)) return true;
      return false;
    }
    case kPrimPolygon:
      return IsPointInsidePolygon(p, v);
    case kPrimRectangle: {
      CBox box;
      prim->GetBox(box);
      return IsPointInBox(p, box, true);
    }
    default:
      return false;
  }
}

bool IsConvex(const CPolyVertex* v) {
  if (!v || !v->next || !v->next->next) return true;
  auto positive = [](const CPolyVertex* p) {
    const CPolyVertex* q = p->next;
    const CPolyVertex* r = q->next;
    return double(r->y - p->y) * double(q->x - p->x) - double(q->y - p->y) * double(r->x - p->x) > 0;
  };
  const bool sense = positive(v);
  for (const CPolyVertex* p = v->next; p->next && p->next->next; p = p->next)
    if (positive(p) != sense) return false;
  return true;
}

bool ShapeIntersectsBox(const CPolyVertex* v, const CBox& box) {
  if (!v || !v->owner) return false;
  const CPoint corners[4] = {CPoint(box.x1, box.y1), CPoint(box.x1, box.y2),
                             CPoint(box.x2, box.y2), CPoint(box.x2, box.y1)};
  const CPrimitives* prim = v->owner;
  // Circles and arcs keep a radius and an angle pair in their chains; those
  // are not points and take no part in the vertex and edge tests.
  if (prim->m_nType == kPrimCircle) {
    const CPolyVertex* c = prim->m_pFirst;
    if (!c || !c->next) return false;
    const int32_t r = c->next->x;
    if (IsPointInBox(c->Point(), box, true)) return true;
    for (int k = 0; k < 4; ++k)
      if (GetPointSegmentDistance(c->Point(), corners[k], corners[(k + 1) % 4]) <= r) return true;
    return false;
  }
  if (prim->m_nType == kPrimArc) {
    const CArc* arc = static_cast<const CArc*>(prim);
    if (IsPointInBox(arc->Start(), box, true) || IsPointInBox(arc->End(), box, true)) return true;
    for (int k = 0; k < 4; ++k)
      if (SegmentTouchesArc(corners[k], corners[(k + 1) % 4], arc)) return true;
    return false;
  }
  for (const CPoint& c : corners)
    if (PointInShape(c, v)) return true;
  if (v->next)
    for (const CPolyVertex* w = v; w->next; w = w->next)
      if (IsPointInBox(w->Point(), box, true)) return true;
  for (const CPolyVertex* w = v; w->next; w = w->next)
    for (int k = 0; k < 4; ++k)
      if (SegmentsIntersect(w->Point(), w->next->Point(), corners[k], corners[(k + 1) % 4])) return true;
  return false;
}

bool SegmentCrossesPolygon(CPoint a, CPoint b, const CPolyVertex* v) {
  if (!v) return false;
  if (IsPointInsidePolygon(a, v) && !IsPointOnChain(a, v)) return true;
  if (IsPointInsidePolygon(b, v) && !IsPointOnChain(b, v)) return true;
  std::map<int32_t, CPoint> cuts;
  cuts[0] = a;
  for (const CPolyVertex* w = v; w->next; w = w->next) {
    const CPoint c = w->Point(), d = w->next->Point();
    const bool overlap = SegmentsOverlapCollinear(a, b, c, d);
    if (!overlap && SegmentsIntersect(a, b, c, d)) {
      CPoint x;
      GetSegmentsIntersection(a, b, c, d, x);
      if (x != a && x != b) cuts[GetPointDistance(a, x)] = x;
    }
    if (overlap) {
      if (IsPointOnSegment(c, a, b) && c != a && c != b) cuts[GetPointDistance(a, c)] = c;
      if (IsPointOnSegment(d, a, b) && d != a && d != b) cuts[GetPointDistance(a, d)] = d;
    }
  }
  cuts[GetPointDistance(a, b)] = b;
  auto it = cuts.begin();
  for (auto nx = std::next(it); nx != cuts.end(); it = nx, ++nx) {
    const CPoint m((it->second.x + nx->second.x) / 2, (it->second.y + nx->second.y) / 2);
    if (IsPointInsidePolygon(m, v) && !IsPointOnChain(m, v)) return true;
  }
  return false;
}

bool ShapesOverlap(const CPolyVertex* p, const CPolyVertex* q) {
  if (!p || !q || !p->owner || !q->owner) return false;
  CBox bp, bq;
  p->GetSegmentBox(bp);
  q->GetSegmentBox(bq);
  if (!BoxesOverlap(bp, bq)) return false;
  for (const CPolyVertex* a = p; a->next; a = a->next)
    for (const CPolyVertex* c = q; c->next; c = c->next)
      if (SegmentsIntersect(a->Point(), a->next->Point(), c->Point(), c->next->Point())) return true;
  if (q->owner->m_nWidth == -1 && IsPointInsidePolygon(p->Point(), q)) return true;
  if (p->owner->m_nWidth == -1 && IsPointInsidePolygon(q->Point(), p)) return true;
  return false;
}
