// Straight-edged polygons and polylines made from rectangles, circles, arcs
// and single path segments. Curves are approximated in 10-degree steps.
#include <algorithm>
#include <string>  // before the shape classes, which use it

#include "Geometry/geompoint.h"
#include "Geometry/primitives.h"

CPolygon* CRectangle::ToPolygon() const {
  const CPoint a = First(), b = Second();
  CPointList* pts = new CPointList{CPoint(a.x, a.y), CPoint(b.x, a.y), CPoint(b.x, b.y), CPoint(a.x, b.y),
                                   CPoint(a.x, a.y)};
  CPolygon* polygon = new CPolygon(pts, m_nWidth);
  polygon->SetLayers(m_nLastLayer, m_nLastLayer);
  return polygon;
}

CPolygon* CCircle::ToPolygon() const {
  const CPoint c = Centre();
  CPoint p(c.x, c.y + Radius());
  CPointList* pts = new CPointList;
  pts->reserve(38);
  pts->push_back(p);
  for (int i = 0; i < 36; ++i) {
    RotatePoint(p, 10, c);
    pts->push_back(p);
  }
  CPolygon* polygon = new CPolygon(pts, 1);
  polygon->SetLayers(m_nLastLayer, m_nLastLayer);
  return polygon;
}

CPolyLine* CArc::ToPolyLine() const {
  const int32_t as = StartAngle(), ae = EndAngle();
  const int32_t a0 = std::min(as, ae), a1 = std::max(as, ae);
  const CPoint p0 = as <= ae ? Start() : End();
  const CPoint p1 = as <= ae ? End() : Start();
  const CPoint c = Centre();
  CPointList* pts = new CPointList;
  pts->push_back(p0);
  CPoint p = p0;
  if (a1 - a0 <= 180) {
    for (int32_t k = a0; k < a1; k += 10) {
      RotatePoint(p, -10, c);
      pts->push_back(p);
    }
  } else {
    // The arc passes through the angle 0.
    for (int32_t k = a0 + 360; k > a1; k -= 10) {
      RotatePoint(p, 10, c);
      pts->push_back(p);
    }
  }
  pts->push_back(p1);
  CPolyLine* line = new CPolyLine(pts, m_nWidth);
  line->SetLayers(m_nLastLayer, m_nLastLayer);
  line->m_pSourceArc = const_cast<CArc*>(this);
  return line;
}

CPolygon* CPolyVertex::MakeSegmentRectangle() const {
  if (!next) return nullptr;
  const int32_t h = owner ? owner->m_nHalfWidth : 0;
  const CPolyVertex* lv = next->x < x ? next : this;
  const CPolyVertex* rv = lv == this ? next : this;
  const CPoint L = lv->Point(), R = rv->Point();
  CPointList* pts = new CPointList;
  if (L.x == R.x) {
    const int32_t top = std::max(L.y, R.y), bottom = std::min(L.y, R.y);
    *pts = {CPoint(L.x + h, top), CPoint(L.x - h, top), CPoint(L.x - h, bottom), CPoint(L.x + h, bottom),
            CPoint(L.x + h, top)};
  } else if (L.y == R.y) {
    *pts = {CPoint(R.x, L.y - h), CPoint(R.x, L.y + h), CPoint(L.x, L.y + h), CPoint(L.x, L.y - h),
            CPoint(R.x, L.y - h)};
  } else {
    const double m = double(L.x - R.x) / double(R.y - L.y);
    auto onPerpendicular = [m](CPoint base, int32_t dx) {
      const double px = double(base.x) + dx;
      return CPoint(int32_t(px), TruncToInt(px * m + (base.y - base.x * m)));
    };
    CPoint a1, a2, a3, a4;
    GetPointAlong(L, onPerpendicular(L, 10000), h, a1);
    GetPointAlong(L, onPerpendicular(L, -10000), h, a2);
    GetPointAlong(R, onPerpendicular(R, 10000), h, a3);
    GetPointAlong(R, onPerpendicular(R, -10000), h, a4);
    if (L.y < R.y)
      *pts = {a4, a2, a1, a3, a4};
    else
      *pts = {a3, a1, a2, a4, a3};
  }
  return new CPolygon(pts, 0);
}
