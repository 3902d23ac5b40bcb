// Point containment and shape overlap tests on vertex chains. Boundary points
// count as inside, with the tolerance of GetPointSegmentDistance (a point
// closer than 0.708 units to a slanted edge lies on it).
#pragma once

#include "Geometry/geompoint.h"

class CPolyVertex;

// Edge test: whether p lies on the edge v -> n.
bool IsPointOnEdge(CPoint p, CPoint v, CPoint n);
// Inside or on the outline of the polygon that owns v.
bool IsPointInsidePolygon(CPoint p, const CPolyVertex* v);
// The same test under the name the package description output uses.
inline bool IsPointWithinPolygon(CPoint p, const CPolyVertex* v) { return IsPointInsidePolygon(p, v); }
// On an edge of the chain from v to its end (no wrap-around).
bool IsPointOnChain(CPoint p, const CPolyVertex* v);
// As IsPointOnChain, false unless v's primitive is a polygon.
bool IsPointOnPolygonOutline(CPoint p, const CPolyVertex* v);
// On the one segment from v to its next vertex.
bool IsPointOnVertexSegment(CPoint p, const CPolyVertex* v);
// Inside the element of v (a path's segments, or the whole primitive).
bool PointInShape(CPoint p, const CPolyVertex* v);
// Every turn of the chain from v has the same orientation.
bool IsConvex(const CPolyVertex* v);
bool ShapeIntersectsBox(const CPolyVertex* v, const CBox& box);
// Some part of the segment a-b lies strictly inside the polygon.
bool SegmentCrossesPolygon(CPoint a, CPoint b, const CPolyVertex* v);
bool ShapesOverlap(const CPolyVertex* p, const CPolyVertex* q);
