// The edge overlay behind polygon union and difference: outlines are split
// where they meet, pieces inside the other outline are dropped and the rest
// is chained back into one contour.
#pragma once

#include <vector>

#include "Geometry/geompoint.h"

class CPolyVertex;
class CPrimitives;

// One directed piece of an outline.
struct OverlayEdge {
  CPoint from;
  CPoint to;
  const CPrimitives* owner = nullptr;
  // Clear when an equal piece with the same direction was already listed.
  bool unique = true;
};
typedef std::vector<OverlayEdge> OverlayEdgeList;

// Raised by a union that could not build a contour; the merge loops test it
// after each merge, stop and clear it.
extern bool MergeFailed;

void SplitPolygonEdges(const CPolyVertex* a, const CPolyVertex* b, OverlayEdgeList& list);
void SortByManhattanDistance(CPoint origin, CPointList& points);
void AddOverlayEdge(CPoint from, CPoint to, OverlayEdgeList& list, const CPrimitives* owner);
bool IsEdgeInside(const OverlayEdge& edge, const CPolyVertex* v);
void RemoveInnerEdges(OverlayEdgeList& list, const CPolyVertex* a, const CPolyVertex* b);
void KeepEdgesInside(OverlayEdgeList& list, const CPolyVertex* v);
// Traces one contour (closed by repeating its first point); its edges leave
// the list. Nothing is written when the trace gives up.
void TraceContour(CPointList& out, OverlayEdgeList& list);
bool AppendPointIfNew(CPoint p, CPointList& list);
