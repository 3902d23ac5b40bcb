// Clearance gaps between circles, rectangles, paths and polygons. A gap is
// the distance between the outer edges of two elements with the half widths
// taken off; -1 means touching, overlapping or lying inside a filled shape.
// A width of -1 marks a filled shape.
#pragma once

#include "Geometry/geompoint.h"

class CPolyVertex;

// Larger of the right edge and the width of the loaded design's boundary;
// 2147483647 until a design is loaded. Set by the design loader.
extern int32_t DesignExtent;

// Point-to-outline distances.
int32_t GetPointRectDistance(CPoint p, const CPolyVertex* rect);
int32_t GetPointRectFarDistance(CPoint p, const CPolyVertex* rect);
int32_t GetPointElementDistance(CPoint p, const CPolyVertex* v);
int32_t GetPointElementFarDistance(CPoint p, const CPolyVertex* v);
// Smallest distance from the polygon's edges to the segment; -1 on contact.
int32_t GetPolygonSegmentDistance(const CPolyVertex* polygon, CPoint a, CPoint b);
int32_t GetPointElementGap(CPoint p, const CPolyVertex* v);

// Pair measures; path elements are named by the vertex their segment starts at.
int32_t CircleCircleGap(const CPolyVertex* c1, const CPolyVertex* c2);
int32_t CircleRectGap(const CPolyVertex* c, const CPolyVertex* r);
int32_t CircleElementGap(const CPolyVertex* c, const CPolyVertex* e);
int32_t RectRectGap(const CPolyVertex* r1, const CPolyVertex* r2);
int32_t RectPolygonGap(const CPolyVertex* r, const CPolyVertex* q);
int32_t RectPathGap(const CPolyVertex* r, const CPolyVertex* path);
int32_t PolygonPolygonGap(const CPolyVertex* q1, const CPolyVertex* q2);
int32_t PolygonPathGap(const CPolyVertex* q, const CPolyVertex* path);
int32_t PathPathGap(const CPolyVertex* p1, const CPolyVertex* p2);
