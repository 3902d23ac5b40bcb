// Polygons built from boxes, chains and shapes.
#pragma once

#include "Geometry/geompoint.h"

class CPolyVertex;
class CPolygon;
class CPrimitives;

// Side codes of a box tab: 0 below, 2 right, 4 above, 6 left.
CPolygon* MakeRectPolygon(const CBox& box);
CPolygon* MakeTabbedBoxPolygon(const CBox& box, int side);
// Octagonal hull of a primitive's points (width 0).
CPolygon* MakeBoundingOctagon(const CPrimitives* primitive);
// Vertex count of a convex closed chain with equal sides and equal corner
// distances from its centre (first vertex counted twice); 0 otherwise.
int GetRegularPolygonVertexCount(const CPolyVertex* first);
// Filled polygon of the run a..b and the run c..d.
CPolygon* MakePolygonFromTwoChains(const CPolyVertex* a, const CPolyVertex* b,
                                   const CPolyVertex* c, const CPolyVertex* d);
