// Vertex-chain cleaning: repeated points, points in the middle of straight
// runs and spikes are removed in place. Protected vertices are kept where
// the rules say so.
#pragma once

#include <vector>

#include "Geometry/geompoint.h"

class CPolyVertex;

bool RemoveCollinearVertices(CPolyVertex* first, bool keepSideChanges);
void RemoveNearDuplicateVertices(CPolyVertex* first, int32_t d);
void CleanVertexChain(CPolyVertex* first);
bool RemoveCollinearVertexPointers(std::vector<CPolyVertex*>& list);
bool IsPointNearSegment(CPoint p, CPoint a, CPoint b);
// Within 2 units of vertical, horizontal or a 45-degree diagonal.
bool IsNearOctilinear(CPoint a, CPoint b);
// Unlinks nothing: frees a vertex that the caller has already unlinked from
// its chain, dropping what its owner keeps about it (segment width, end
// vertex).
void DeleteUnlinkedVertex(CPolyVertex* v, CPolyVertex* previous);
