// Clearance between board elements. An element is named by the vertex that
// starts it: one segment of a path, the whole shape otherwise.
#pragma once

#include "Geometry/geompoint.h"

class CPolyVertex;

// Gap between the path segment named by the vertex and the outline of the box.
int32_t GetBoxSegmentDistance(const CPolyVertex* v, const CBox& box);
// True when a segment of the chain from the first vertex, taken with half its
// primitive's width, comes too near the box.
bool PathTouchesBox(const CPolyVertex* first, const CBox& box);
