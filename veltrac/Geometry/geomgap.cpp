#include "Geometry/geomgap.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "Geometry/geomcontain.h"
#include "Geometry/geomsegment.h"
#include <string>  // before the shape classes, which use it

#include "Geometry/primitives.h"

int32_t DesignExtent = INT32_MAX;

namespace {

const CPolyVertex* Head(const CPolyVertex* v) {
  return v->owner && v->owner->m_pFirst ? v->owner->m_pFirst : v;
}

int32_t WidthAt(const CPolyVertex* v) { return v->owner ? v->owner->GetWidth(v) : 0; }

int32_t HalfWidth(int32_t w) { return w >= 0 ? w / 2 : 0; }

// The common tail: the raw outline distance less both half widths, -1 when
// that is negative.
int32_t Tail(int64_t e, int32_t w1, int32_t w2) {
  if (e < 0) return -1;
  const int64_t g = e - HalfWidth(w1) - HalfWidth(w2);
  return g < 0 ? -1 : static_cast<int32_t>(std::min<int64_t>(g, INT32_MAX));
}

struct RectCorners {
  int32_t x1, y1, x2, y2;
};

RectCorners Corners(const CPolyVertex* r) {
  const CPolyVertex* a = Head(r);
  const CPolyVertex* b = a->next ? a->next : a;
  return RectCorners{a->x, a->y, b->x, b->y};
}

CBox BoxOf(const CPolyVertex* v) {
  CBox box(v->x, v->y, v->x, v->y);
  if (v->owner) v->owner->GetBox(box);
  return box;
}

struct Circle {
  CPoint c;
  int32_t r;
};

Circle CircleOf(const CPolyVertex* v) {
  const CPolyVertex* h = Head(v);
  return Circle{h->Point(), h->next ? h->next->x : 0};
}

bool IsPathType(const CPolyVertex* v) {
  return v->owner && (v->owner->m_nType == kPrimPath || v->owner->m_nType == kPrimLineSection);
}

CPoint SegmentEnd(const CPolyVertex* v) { return v->next ? v->next->Point() : v->Point(); }

// Box of a segment grown by half its width, as a path segment's box is.
CBox SegmentBox(CPoint a, CPoint b, int32_t w) {
  CBox box(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
  const int32_t h = w / 2;
  if (h >= 1) {
    box.x1 -= h;
    box.y1 -= h;
    box.x2 += h;
    box.y2 += h;
  }
  return box;
}

// Smallest value of f over the vertices of the chain that owns v.
template <typename F>
int64_t MinOverVertices(const CPolyVertex* v, F f) {
  int64_t m = INT64_MAX;
  for (const CPolyVertex* w = Head(v); w; w = w->next) m = std::min<int64_t>(m, f(w->Point()));
  return m;
}

// Whether all vertices of q's chain agree on PointInShape against other; the
// shared answer goes to inside.
bool VerticesAgree(const CPolyVertex* q, const CPolyVertex* other, bool& inside) {
  const CPolyVertex* h = Head(q);
  inside = PointInShape(h->Point(), other);
  for (const CPolyVertex* w = h->next; w; w = w->next)
    if (PointInShape(w->Point(), other) != inside) return false;
  return true;
}

int32_t PolygonSegmentGap(const CPolyVertex* q, CPoint a, CPoint b, int32_t segWidth) {
  if (BoxesOverlap(BoxOf(q), SegmentBox(a, b, segWidth))) {
    const bool ina = PointInShape(a, q);
    if (ina != PointInShape(b, q)) return -1;
    if (q->owner && q->owner->m_nWidth == -1 && ina) return -1;
  }
  return Tail(GetPolygonSegmentDistance(q, a, b), WidthAt(q), segWidth);
}

}  // namespace

int32_t GetPointRectDistance(CPoint p, const CPolyVertex* r) {
  const RectCorners k = Corners(r);
  if (p.x <= k.x1) {
    if (p.y >= k.y2) return GetPointDistance(p, CPoint(k.x1, k.y2));
    if (p.y <= k.y1) return GetPointDistance(p, CPoint(k.x1, k.y1));
    return k.x1 - p.x;
  }
  if (p.x >= k.x2) {
    if (p.y >= k.y2) return GetPointDistance(p, CPoint(k.x2, k.y2));
    if (p.y <= k.y1) return GetPointDistance(p, CPoint(k.x2, k.y1));
    return p.x - k.x2;
  }
  if (p.y >= k.y2) return p.y - k.y2;
  if (p.y <= k.y1) return k.y1 - p.y;
  return std::min(std::min(p.x - k.x1, k.x2 - p.x), std::min(p.y - k.y1, k.y2 - p.y));
}

int32_t GetPointRectFarDistance(CPoint p, const CPolyVertex* r) {
  // Points on the lines that carry the edges are measured as the band they
  // border, so that every point has a non-negative far distance.
  const RectCorners k = Corners(r);
  if (p.x < k.x1) {
    if (p.y > k.y2) return GetPointDistance(p, CPoint(k.x2, k.y1));
    if (p.y < k.y1) return GetPointDistance(p, CPoint(k.x2, k.y2));
    return k.x2 - p.x;
  }
  if (p.x > k.x2) {
    if (p.y > k.y2) return GetPointDistance(p, CPoint(k.x1, k.y1));
    if (p.y < k.y1) return GetPointDistance(p, CPoint(k.x1, k.y2));
    return p.x - k.x1;
  }
  if (p.y > k.y2) return p.y - k.y1;
  if (p.y < k.y1) return k.y2 - p.y;
  return std::max(std::max(p.x - k.x1, k.x2 - p.x), std::max(p.y - k.y1, k.y2 - p.y));
}

int32_t GetPointElementDistance(CPoint p, const CPolyVertex* v) {
  if (IsPathType(v)) {
    if (!v->next) return GetPointDistance(p, v->Point());
    return GetPointSegmentFootDistance(p, v->Point(), v->next->Point());
  }
  const CPolyVertex* h = Head(v);
  if (!h->next) return 0;
  int32_t m = INT32_MAX;
  for (const CPolyVertex* w = h; w->next; w = w->next)
    m = std::min(m, GetPointSegmentFootDistance(p, w->Point(), w->next->Point()));
  return m;
}

int32_t GetPointElementFarDistance(CPoint p, const CPolyVertex* v) {
  if (IsPathType(v)) {
    if (!v->next) return GetPointDistance(p, v->Point());
    return GetPointSegmentFarDistance(p, v->Point(), v->next->Point());
  }
  const CPolyVertex* h = Head(v);
  if (!h->next) return 0;
  int32_t m = 0;
  for (const CPolyVertex* w = h; w->next; w = w->next)
    m = std::max(m, GetPointSegmentFarDistance(p, w->Point(), w->next->Point()));
  return m;
}

int32_t GetPolygonSegmentDistance(const CPolyVertex* v, CPoint a, CPoint b) {
  int32_t d = DesignExtent;
  for (const CPolyVertex* w = Head(v); w->next; w = w->next) {
    const CPoint e1 = w->Point(), e2 = w->next->Point();
    d = std::min(d, a == b ? GetPointSegmentDistance(a, e1, e2) : GetSegmentDistance(e1, e2, a, b));
  }
  return d;
}

int32_t GetPointElementGap(CPoint p, const CPolyVertex* v) {
  if (!v || !v->owner) return 0;
  switch (v->owner->m_nType) {
    case kPrimCircle: {
      const Circle c = CircleOf(v);
      const int32_t w = v->owner->m_nWidth;
      const int32_t d = GetPointDistance(p, c.c);
      if (d >= c.r) return d - w / 2 - c.r;
      if (w != -1) return c.r - w / 2 - d;
      return 0;
    }
    case kPrimRectangle:
      return GetPointRectDistance(p, v);
    case kPrimPath:
    case kPrimLineSection:
    case kPrimPolygon:
      return GetPointElementDistance(p, v);
    default:
      return 0;
  }
}

int32_t CircleCircleGap(const CPolyVertex* v1, const CPolyVertex* v2) {
  const Circle c1 = CircleOf(v1), c2 = CircleOf(v2);
  const int32_t w1 = WidthAt(v1), w2 = WidthAt(v2);
  const int64_t d = GetPointDistance(c1.c, c2.c);
  const int64_t hw = HalfWidth(w1) + HalfWidth(w2);
  if (d > int64_t(c1.r) + c2.r) {
    const int64_t g = d - c1.r - c2.r - hw;
    return g < 0 ? -1 : int32_t(g);
  }
  if (c1.r > c2.r + d) {
    if (w1 == -1) return -1;
    const int64_t g = c1.r - d - c2.r - hw;
    return g > 0 ? int32_t(g) : -1;
  }
  if (c2.r > c1.r + d) {
    if (w2 == -1) return -1;
    const int64_t g = c2.r - d - c1.r - hw;
    return g > 0 ? int32_t(g) : -1;
  }
  return -1;
}

namespace {

int32_t CircleGapRule(const CPolyVertex* c, const CPolyVertex* other, int32_t dmin, int32_t dmax,
                      bool insideCounts) {
  const Circle k = CircleOf(c);
  const int32_t wc = WidthAt(c), wo = WidthAt(other);
  if (dmin > k.r) {
    if (insideCounts && wo == -1 && PointInShape(k.c, other)) return -1;
    return Tail(int64_t(dmin) - k.r, wc, wo);
  }
  if (dmax >= k.r || wc == -1) return -1;
  const int64_t g = int64_t(k.r) - HalfWidth(wc) - HalfWidth(wo) - dmax;
  return g > 0 ? int32_t(g) : -1;
}

}  // namespace

int32_t CircleRectGap(const CPolyVertex* c, const CPolyVertex* r) {
  const CPoint centre = CircleOf(c).c;
  return CircleGapRule(c, r, GetPointRectDistance(centre, r), GetPointRectFarDistance(centre, r), true);
}

int32_t CircleElementGap(const CPolyVertex* c, const CPolyVertex* e) {
  const CPoint centre = CircleOf(c).c;
  const bool polygon = e->owner && e->owner->m_nType == kPrimPolygon;
  return CircleGapRule(c, e, GetPointElementDistance(centre, e), GetPointElementFarDistance(centre, e),
                       polygon);
}

int32_t RectRectGap(const CPolyVertex* r1, const CPolyVertex* r2) {
  const CBox b1 = BoxOf(r1), b2 = BoxOf(r2);
  const RectCorners k = Corners(r1), q = Corners(r2);
  const int32_t w1 = WidthAt(r1), w2 = WidthAt(r2);
  int64_t e;
  if (!BoxesOverlap(b1, b2)) {
    const int32_t mx = (b2.x1 + b2.x2) / 2, my = (b2.y1 + b2.y2) / 2;
    CPoint p1, p2;
    if (mx > k.x2) {
      p1 = CPoint(q.x1, q.y2);
      p2 = CPoint(q.x1, q.y1);
    } else if (mx < k.x1) {
      p1 = CPoint(q.x2, q.y1);
      p2 = CPoint(q.x2, q.y2);
    } else if (my > k.y2) {
      p1 = CPoint(q.x2, q.y1);
      p2 = CPoint(q.x1, q.y1);
    } else {
      p1 = CPoint(q.x1, q.y2);
      p2 = CPoint(q.x2, q.y2);
    }
    e = std::min(GetPointRectDistance(p1, r1), GetPointRectDistance(p2, r1));
  } else {
    const CPoint qc[4] = {CPoint(q.x1, q.y1), CPoint(q.x2, q.y2), CPoint(q.x2, q.y1), CPoint(q.x1, q.y2)};
    const bool inside = PointInShape(qc[0], r1);
    for (int i = 1; i < 4; ++i)
      if (PointInShape(qc[i], r1) != inside) return -1;
    if (inside) {
      if (w1 == -1) return -1;
      e = std::min(GetPointRectDistance(qc[1], r1), GetPointRectDistance(qc[0], r1));
    } else {
      if (w2 == -1) return -1;
      e = std::min(GetPointRectDistance(CPoint(k.x2, k.y2), r2), GetPointRectDistance(CPoint(k.x1, k.y1), r2));
    }
  }
  return Tail(e, w1, w2);
}

int32_t RectPolygonGap(const CPolyVertex* r, const CPolyVertex* q) {
  const RectCorners k = Corners(r);
  const CPoint rc[4] = {CPoint(k.x1, k.y1), CPoint(k.x2, k.y2), CPoint(k.x2, k.y1), CPoint(k.x1, k.y2)};
  const int32_t wr = WidthAt(r), wq = WidthAt(q);
  auto vertsToRect = [&] { return MinOverVertices(q, [&](CPoint p) { return GetPointRectDistance(p, r); }); };
  auto cornersToPolygon = [&] {
    int64_t m = INT64_MAX;
    for (const CPoint& c : rc) m = std::min<int64_t>(m, GetPointElementDistance(c, q));
    return m;
  };
  int64_t e;
  if (!BoxesOverlap(BoxOf(r), BoxOf(q))) {
    e = std::min(vertsToRect(), cornersToPolygon());
  } else {
    bool inside;
    if (!VerticesAgree(q, r, inside)) return -1;
    if (inside) {
      if (r->owner && r->owner->m_nWidth == -1) return -1;
      e = vertsToRect();
    } else {
      const bool cin = PointInShape(rc[0], q);
      for (int i = 1; i < 4; ++i)
        if (PointInShape(rc[i], q) != cin) return -1;
      if (cin) {
        if (q->owner && q->owner->m_nWidth == -1) return -1;
        e = cornersToPolygon();
        if (!IsConvex(Head(q))) e = std::min(e, vertsToRect());
      } else {
        e = std::min(vertsToRect(), cornersToPolygon());
      }
    }
  }
  return Tail(e, wr, wq);
}

int32_t RectPathGap(const CPolyVertex* r, const CPolyVertex* path) {
  const CPoint a = path->Point(), b = SegmentEnd(path);
  const CBox b1 = BoxOf(r);
  CBox b2;
  path->GetSegmentBox(b2);
  const RectCorners k = Corners(r);
  const int32_t wr = WidthAt(r), wp = WidthAt(path);
  auto outsideDistance = [&] {
    int64_t m = std::min(GetPointRectDistance(b, r), GetPointRectDistance(a, r));
    const CPoint rc[4] = {CPoint(k.x1, k.y1), CPoint(k.x2, k.y2), CPoint(k.x2, k.y1), CPoint(k.x1, k.y2)};
    for (const CPoint& c : rc) m = std::min<int64_t>(m, GetPointSegmentFootDistance(c, a, b));
    return m;
  };
  int64_t e;
  if (!BoxesOverlap(b1, b2)) {
    e = outsideDistance();
  } else {
    const bool ina = PointInShape(a, r);
    if (ina != PointInShape(b, r)) return -1;
    if (ina) {
      if (r->owner && r->owner->m_nWidth == -1) return -1;
      e = std::min(GetPointRectDistance(b, r), GetPointRectDistance(a, r));
    } else {
      if (SegmentIntersectsBox(a, b, b1)) return -1;
      e = outsideDistance();
    }
  }
  return Tail(e, wr, wp);
}

int32_t PolygonPolygonGap(const CPolyVertex* q1, const CPolyVertex* q2) {
  const int32_t w1 = WidthAt(q1), w2 = WidthAt(q2);
  auto vertsOf = [](const CPolyVertex* from, const CPolyVertex* against) {
    return MinOverVertices(from, [&](CPoint p) { return GetPointElementDistance(p, against); });
  };
  if (!BoxesOverlap(BoxOf(q1), BoxOf(q2)))
    return Tail(std::min(vertsOf(q2, q1), vertsOf(q1, q2)), w1, w2);

  bool contained = false;
  int64_t e = 0;
  bool inside;
  if (!VerticesAgree(q2, q1, inside)) return -1;
  if (inside) {
    if (q1->owner && q1->owner->m_nWidth == -1) return -1;
    e = vertsOf(q2, q1);
    if (!IsConvex(Head(q1))) e = std::min(e, vertsOf(q1, q2));
    contained = true;
  }
  if (!VerticesAgree(q1, q2, inside)) return -1;
  if (inside) {
    if (q2->owner && q2->owner->m_nWidth == -1) return -1;
    e = vertsOf(q1, q2);
    if (!IsConvex(Head(q2))) e = std::min(e, vertsOf(q2, q1));
    contained = true;
  }
  if (contained) return Tail(e, w1, w2);

  int32_t best = INT32_MAX;
  for (const CPolyVertex* w = Head(q2); w->next; w = w->next) {
    const int32_t g = PolygonSegmentGap(q1, w->Point(), w->next->Point(), WidthAt(w));
    if (g == 0) return -1;
    best = std::min(best, g);
  }
  return best;
}

int32_t PolygonPathGap(const CPolyVertex* q, const CPolyVertex* path) {
  return PolygonSegmentGap(q, path->Point(), SegmentEnd(path), WidthAt(path));
}

int32_t PathPathGap(const CPolyVertex* p1, const CPolyVertex* p2) {
  const int32_t e = GetSegmentDistance(p1->Point(), SegmentEnd(p1), p2->Point(), SegmentEnd(p2));
  if (e == 0) return -1;
  return Tail(e, WidthAt(p1), WidthAt(p2));
}
