// Small builders of engine shapes for the geometry tests.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "Geometry/primitives.h"

namespace geomtest {

inline std::unique_ptr<CPolygon> Polygon(std::initializer_list<CPoint> pts, int32_t width = 0) {
  return std::unique_ptr<CPolygon>(new CPolygon(new CPointList(pts), width));
}

inline std::unique_ptr<CPolyLine> Path(std::initializer_list<CPoint> pts, int32_t width) {
  return std::unique_ptr<CPolyLine>(new CPolyLine(new CPointList(pts), width));
}

inline std::unique_ptr<CPolygon> Square(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width = 0) {
  return Polygon({CPoint(x1, y1), CPoint(x2, y1), CPoint(x2, y2), CPoint(x1, y2)}, width);
}

inline std::unique_ptr<CCircle> Circle(int32_t x, int32_t y, int32_t r, int32_t width) {
  return std::unique_ptr<CCircle>(new CCircle(CPoint(x, y), r, width));
}

inline std::unique_ptr<CRectangle> Rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width) {
  return std::unique_ptr<CRectangle>(new CRectangle(CPoint(x1, y1), CPoint(x2, y2), width));
}

inline std::unique_ptr<CArc> Arc(CPoint c, CPoint start, CPoint end, int32_t width) {
  return std::unique_ptr<CArc>(new CArc(c, -1, start, end, width));
}

}  // namespace geomtest
