#include "Geometry/geomchain.h"

#include <algorithm>
#include <cstdlib>
#include <string>  // before the shape classes, which use it

#include "Geometry/geomcontain.h"
#include "Geometry/geomdir.h"
#include "Geometry/geomsegment.h"
#include "Geometry/primitives.h"

void DeleteUnlinkedVertex(CPolyVertex* v, CPolyVertex* previous) {
  if (!v) return;
  CPrimitives* owner = v->owner;
  if (owner && (owner->m_nType == kPrimPath || owner->m_nType == kPrimPolygon ||
                owner->m_nType == kPrimLineSection)) {
    CPolyLine* line = static_cast<CPolyLine*>(owner);
    line->ClearSegmentWidth(v);
    if (line->m_pEndVertex == v) line->m_pEndVertex = previous;
  }
  delete v;
}

namespace {

// Unlinks and frees the vertex after p.
void RemoveAfter(CPolyVertex* p) {
  CPolyVertex* gone = p->next;
  p->next = gone->next;
  DeleteUnlinkedVertex(gone, p);
}

}  // namespace

bool RemoveCollinearVertices(CPolyVertex* p, bool keepSideChanges) {
  if (!p) return false;
  while (CPolyVertex* q = p->next) {
    if (p->IsProtected() || q->IsProtected() || (keepSideChanges && (p->side > 0) != (q->side > 0))) {
      p = q;
      continue;
    }
    CPolyVertex* r = q->next;
    if (!r) break;
    if (IsPointOnEdge(q->Point(), p->Point(), r->Point()))
      RemoveAfter(p);
    else
      p = q;
  }
  return true;
}

void RemoveNearDuplicateVertices(CPolyVertex* p, int32_t d) {
  while (p && p->next) {
    CPolyVertex* n = p->next;
    if (std::abs(p->x - n->x) < d && std::abs(p->y - n->y) < d)
      RemoveAfter(p);
    else
      p = n;
  }
}

void CleanVertexChain(CPolyVertex* first) {
  CPolyVertex* q = first;
  auto near1 = [](int32_t a, int32_t b) { return std::abs(a - b) <= 1; };
  while (true) {
    while (q && q->IsProtected()) q = q->next;
    if (!q || !q->next) return;
    CPolyVertex* s = q->next;
    if (near1(q->x, s->x) && near1(q->y, s->y)) {
      RemoveAfter(q);
      continue;
    }
    CPolyVertex* t = s->next;
    if (t && ((near1(q->x, s->x) && near1(t->x, s->x)) || (near1(q->y, s->y) && near1(t->y, s->y)))) {
      RemoveAfter(q);
      continue;
    }
    // A straight closing corner of a ring: the closing vertex goes and the
    // first vertex takes the place of the one before it. Only a closed
    // chain of at least three vertices has such a corner; an open run keeps
    // its end.
    if (!t && q != first && s->Point() == first->Point()) {
      const CPolyVertex* n = first->next;
      if ((near1(q->x, s->x) && near1(n->x, s->x)) || (near1(q->y, s->y) && near1(n->y, s->y))) {
        RemoveAfter(q);
        first->SetPoint(q->Point());
        return;
      }
    }
    if (t && SegmentsLieAlong(q->Point(), s->Point(), s->Point(), t->Point())) {
      RemoveAfter(q);
      continue;
    }
    q = s;
  }
}

bool RemoveCollinearVertexPointers(std::vector<CPolyVertex*>& list) {
  size_t i = 0;
  while (i + 2 < list.size()) {
    if (IsPointNearSegment(list[i + 1]->Point(), list[i]->Point(), list[i + 2]->Point())) {
      CPolyVertex* gone = list[i + 1];
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i + 1));
      DeleteUnlinkedVertex(gone, nullptr);
    } else {
      ++i;
    }
  }
  return true;
}

bool IsPointNearSegment(CPoint p, CPoint a, CPoint b) {
  auto near1 = [](int32_t u, int32_t v) { return std::abs(u - v) <= 1; };
  if (near1(a.x, b.x) && near1(a.x, p.x) && near1(b.x, p.x))
    return std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
  if (near1(a.y, b.y) && near1(a.y, p.y) && near1(b.y, p.y))
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x);
  return GetPointSegmentDistance(p, a, b) < 2;
}

bool IsNearOctilinear(CPoint a, CPoint b) {
  const int32_t dx = std::abs(a.x - b.x), dy = std::abs(a.y - b.y);
  if (dx <= 2) return true;
  if (dy > 2 && std::abs(dx - dy) > 2) return false;
  return true;
}

int CPolyVertex::GetOrientation() const {
  const CPolyVertex* n = next;
  if (!n) return 0;
  const int32_t dx = n->x - x, dy = n->y - y;
  const CPoint m(x + dx / 2, y + dy / 2);
  CPoint test;
  if (dy == 0 || (dx != 0 && std::abs(dy) <= std::abs(dx)))
    test = x < n->x ? CPoint(m.x, m.y + 2) : CPoint(m.x, m.y - 2);
  else
    test = y > n->y ? CPoint(m.x + 2, m.y) : CPoint(m.x - 2, m.y);
  return IsPointInsidePolygon(test, this) ? -1 : 1;
}

bool IsPerpendicularAtVertices(const CPolyVertex* v, const CPolyVertex* w) {
  if (!v || !w || !v->next || !w->next) return false;
  return AreSegmentsPerpendicular(v->Point(), v->next->Point(), w->Point(), w->next->Point());
}
