#include "Geometry/geomoverlay.h"

#include <algorithm>
#include <cstdlib>
#include <string>  // before the shape classes, which use it

#include "Geometry/geomcontain.h"
#include "Geometry/geomsegment.h"
#include "Geometry/primitives.h"

bool MergeFailed = false;

namespace {

int64_t Manhattan(CPoint a, CPoint b) {
  return std::llabs(int64_t(a.x) - b.x) + std::llabs(int64_t(a.y) - b.y);
}

}  // namespace

void SplitPolygonEdges(const CPolyVertex* a, const CPolyVertex* b, OverlayEdgeList& list) {
  if (!a) return;
  const CPrimitives* owner = a->owner;
  for (const CPolyVertex* e = a; e->next; e = e->next) {
    const CPoint p = e->Point(), q = e->next->Point();
    CPointList cuts;
    for (const CPolyVertex* f = b; f && f->next; f = f->next) {
      const CPoint c = f->Point(), d = f->next->Point();
      const bool overlap = SegmentsOverlapCollinear(p, q, c, d);
      if (!overlap && SegmentsIntersect(p, q, c, d)) {
        CPoint x;
        GetSegmentsIntersection(p, q, c, d, x);
        if (x != p && x != q) cuts.push_back(x);
      }
      if (overlap) {
        if (IsPointOnEdge(c, p, q) && c != p && c != q) cuts.push_back(c);
        if (IsPointOnEdge(d, p, q) && d != p && d != q) cuts.push_back(d);
      }
    }
    if (cuts.size() >= 2) SortByManhattanDistance(p, cuts);
    CPoint from = p;
    for (const CPoint& c : cuts) {
      AddOverlayEdge(from, c, list, owner);
      from = c;
    }
    AddOverlayEdge(from, q, list, owner);
  }
}

void SortByManhattanDistance(CPoint o, CPointList& points) {
  const size_t n = points.size();
  for (size_t start = 0; start + 1 < n; ++start) {
    bool swapped = false;
    for (size_t i = n - 1; i > start; --i) {
      if (Manhattan(points[i], o) < Manhattan(points[i - 1], o)) {
        std::swap(points[i], points[i - 1]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
}

void AddOverlayEdge(CPoint p, CPoint q, OverlayEdgeList& list, const CPrimitives* owner) {
  if (p == q) return;
  OverlayEdge edge;
  edge.from = p;
  edge.to = q;
  edge.owner = owner;
  edge.unique = true;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->from == p && it->to == q) {
      edge.unique = false;
      break;
    }
    if (it->from == q && it->to == p) {
      // Of a piece both outlines share in opposite directions only the
      // later direction stays.
      list.erase(it);
      break;
    }
  }
  list.push_back(edge);
}

bool IsEdgeInside(const OverlayEdge& e, const CPolyVertex* v) {
  if (!PointInShape(e.from, v) || !PointInShape(e.to, v)) return false;
  if (!IsPointOnPolygonOutline(e.from, v) || !IsPointOnPolygonOutline(e.to, v)) return true;
  const CPoint m(RoundedMean(e.from.x, e.to.x), RoundedMean(e.from.y, e.to.y));
  return PointInShape(m, v) && !IsPointOnPolygonOutline(m, v);
}

void RemoveInnerEdges(OverlayEdgeList& list, const CPolyVertex* a, const CPolyVertex* b) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [a, b](const OverlayEdge& e) {
                              const CPolyVertex* other = nullptr;
                              if (e.owner == a->owner)
                                other = b;
                              else if (e.owner == b->owner)
                                other = a;
                              return other && e.unique && IsEdgeInside(e, other);
                            }),
             list.end());
}

void KeepEdgesInside(OverlayEdgeList& list, const CPolyVertex* v) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [v](const OverlayEdge& e) { return !IsEdgeInside(e, v); }),
             list.end());
}

void TraceContour(CPointList& out, OverlayEdgeList& list) {
  if (list.empty()) return;
  CPointList contour{list.front().from, list.front().to};
  list.erase(list.begin());
  CPoint cur = contour.back();
  bool joined = false;
  while (true) {
    auto it = std::find_if(list.begin(), list.end(), [cur](const OverlayEdge& e) { return e.from == cur; });
    if (it == list.end())
      it = std::find_if(list.begin(), list.end(), [cur](const OverlayEdge& e) { return Manhattan(e.from, cur) <= 4; });
    if (it != list.end()) {
      joined = true;
      const CPoint to = it->to;
      const bool seen = std::find(contour.begin() + 1, contour.end(), to) != contour.end();
      list.erase(it);
      if (!seen) {
        contour.push_back(to);
        cur = to;
      }
      continue;
    }
    // Dead end.
    if (list.empty()) break;
    if (joined && std::abs(contour.front().x - cur.x) <= 1 && std::abs(contour.front().y - cur.y) <= 1) break;
    contour.pop_back();
    if (contour.empty()) return;  // gave up
    cur = contour.back();
  }
  out = contour;
  // Closed by repeating the first point, once.
  if (out.back() != out.front()) out.push_back(out.front());
}

bool AppendPointIfNew(CPoint p, CPointList& list) {
  if (list.size() > 1 && std::find(list.begin() + 1, list.end(), p) != list.end()) return false;
  list.push_back(p);
  return true;
}

CPolygon* CPolygon::MergeWith(CPolygon* other, bool deleteOther) {
  if (!other || other == this) return this;
  OverlayEdgeList list;
  SplitPolygonEdges(m_pFirst, other->m_pFirst, list);
  SplitPolygonEdges(other->m_pFirst, m_pFirst, list);
  if (m_pFirst && other->m_pFirst) RemoveInnerEdges(list, m_pFirst, other->m_pFirst);

  CPointList contour;
  TraceContour(contour, list);
  while (list.size() >= 2) {
    CPointList next;
    TraceContour(next, list);
    CBox kb, nb;
    GetPointListBox(contour, kb);
    GetPointListBox(next, nb);
    if (int64_t(kb.x2) - kb.x1 + kb.y2 - kb.y1 < int64_t(nb.x2) - nb.x1 + nb.y2 - nb.y1) contour.swap(next);
  }
  if (contour.empty()) {
    MergeFailed = true;
    if (deleteOther) delete other;
    return this;
  }
  CPolygon* result = new CPolygon(new CPointList(contour), m_nWidth == other->m_nWidth ? m_nWidth : 0);
  result->SetLayers(m_nLastLayer, m_nLastLayer);
  RemoveFromGrid();
  other->RemoveFromGrid();
  if (deleteOther) {
    delete other;
    delete this;
  }
  return result;
}

CPolygon* CPolygon::Subtract(CPolygon* other, const CPoint* keepPoint) {
  if (!other || other == this || !m_pFirst || !other->m_pFirst) return this;
  OverlayEdgeList list;
  SplitPolygonEdges(m_pFirst, other->m_pFirst, list);
  const CPolyVertex* b = other->m_pFirst;
  list.erase(std::remove_if(list.begin(), list.end(), [b](const OverlayEdge& e) { return IsEdgeInside(e, b); }),
             list.end());
  if (list.empty()) return this;
  OverlayEdgeList inner;
  SplitPolygonEdges(other->m_pFirst, m_pFirst, inner);
  KeepEdgesInside(inner, m_pFirst);
  for (OverlayEdge& e : inner) {
    std::swap(e.from, e.to);
    list.push_back(e);
  }
  CPointList contour;
  TraceContour(contour, list);
  if (contour.empty()) return this;
  CPolygon* result = new CPolygon(new CPointList(contour), 0);
  if (keepPoint && !IsPointInsidePolygon(*keepPoint, result->m_pFirst) && !list.empty()) {
    delete result;
    CPointList again;
    TraceContour(again, list);
    if (again.empty()) return this;
    result = new CPolygon(new CPointList(again), 0);
  }
  return result;
}
