// Segment, line and box intersection tests on packed points.
// Lines in slope form: y = slope * x + intercept; a vertical line has the
// slope kVerticalSlope and its x as intercept.
#pragma once

#include "Geometry/geompoint.h"

// True when the segments a-b and c-d touch or cross (shared ends and
// collinear overlaps count).
bool SegmentsIntersect(CPoint a, CPoint b, CPoint c, CPoint d);
// Distance between two segments, -1 when they touch or cross.
int32_t GetSegmentDistance(CPoint a, CPoint b, CPoint c, CPoint d);
// Meeting point of two lines in slope form; false (and (0,0)) when parallel.
// A point on a 45-degree line is snapped onto that line's integer lattice.
bool IntersectLines(double slope1, double intercept1, double slope2, double intercept2,
                    CPoint& out);
// Meeting point of the infinite lines through a-b and c-d.
bool GetSegmentsIntersection(CPoint a, CPoint b, CPoint c, CPoint d, CPoint& out);
// Slope form of the line through a and b.
void GetSlopeForm(CPoint a, CPoint b, double& slope, double& intercept);
bool AreSegmentsParallel(CPoint p1, CPoint p2, CPoint p3, CPoint p4);
bool AreSegmentsCollinear(CPoint p1, CPoint p2, CPoint p3, CPoint p4);
// True when the segments share more than one point.
bool SegmentsOverlapCollinear(CPoint a, CPoint b, CPoint c, CPoint d);
// True when the segments run along each other within one unit without
// sharing an end point.
bool SegmentsLieAlong(CPoint p1, CPoint p2, CPoint p3, CPoint p4);
// The two points where the line leaves the box; false unless exactly two
// border candidates are found.
bool ClipLineToBox(double slope, double intercept, const CBox& box, CPoint& first, CPoint& second);
// Where the ray from a (inside the box) through b leaves the box.
CPoint GetBoxExitPoint(CPoint a, CPoint b, const CBox& box);
bool SegmentIntersectsBox(CPoint a, CPoint b, const CBox& box);
// True when an end point lies in the box or the infinite line through a and b
// meets it.
bool LineIntersectsBox(CPoint a, CPoint b, const CBox& box);
bool IsPointNearBox(CPoint p, const CBox& box, int32_t d);
