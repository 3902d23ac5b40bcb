// Octagonal clearance outlines of elements.
#pragma once

#include "Geometry/geompoint.h"

class CPolyVertex;
class CPolygon;

// Corner cut of an outline at distance a by mode (0 general, 1 clearance
// checker, 2 and 3 connection routing and length tuning).
int32_t OctagonCornerCut(int32_t a, int mode);
// Appends the eight outline points of the element that starts at the vertex,
// grown by a; nothing for an element type without an outline.
void MakeSegmentOctagonOutline(const CPolyVertex* v, int32_t a, CPointList& list, int mode);
// Appends the eight points of an octagon of half size r around (x, y).
void MakePointOctagon(int32_t x, int32_t y, int32_t r, CPointList& list);
// Slope twice and the intercepts of two lines of that slope about a on either
// side of the line through the foot point.
void GetParallelLineIntercepts(int32_t a, CPoint foot, double slope, double& slope1,
                               double& slope2, double& intercept1, double& intercept2);
// Appends the points of the ring after 'from' up to and including 'to',
// wrapping from the last vertex to the first and skipping the chain's last
// vertex (the closing duplicate); nothing when the two are the same.
void CollectRingPoints(const CPolyVertex* from, const CPolyVertex* to, const CPolygon* polygon,
                       CPointList& list);
