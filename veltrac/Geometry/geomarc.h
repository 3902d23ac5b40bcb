// Arc angles, segment/line/circle/arc intersections and the clearance
// measures that pair an arc with another element.
//
// Arc angle convention: 180 minus the counter-clockwise direction angle of
// the point seen from the centre, in [0, 360): left of the centre 0, above
// 90, right 180, below 270. An arc covers the angles from its end angle up to
// its start angle.
#pragma once

#include "Geometry/geompoint.h"

class CArc;
class CCircle;
class CPolyVertex;

// Angle of p about c in degrees; -1 when p is c.
double GetArcAngle(CPoint c, CPoint p);
// Foot of the perpendicular from p on the line a-b; (0,0) when none.
CPoint GetPerpendicularFoot(CPoint p, CPoint a, CPoint b);
// Points where the segment meets the circle, appended to the list.
bool GetSegmentCircleIntersections(CPoint a, CPoint b, CPoint c, int32_t r, CPointList& list);
// The same for the whole line through a and b.
bool GetLineCircleIntersections(CPoint a, CPoint b, CPoint c, int32_t r, CPointList& list);
// Meeting points of two circles; true with no point when one lies inside the
// other.
bool GetCircleIntersections(CPoint c1, int32_t r1, CPoint c2, int32_t r2, CPointList& list);
// Span tests of a truncated angle against an arc's stored angle pair.
bool ArcSpanContains(int32_t startAngle, int32_t endAngle, int32_t a);
bool ArcSpanContainsStrict(int32_t startAngle, int32_t endAngle, int32_t a);
bool SegmentTouchesArc(CPoint a, CPoint b, const CArc* arc);
bool ArcsIntersect(const CArc* arc1, const CArc* arc2);
bool ArcIntersectsCircle(const CArc* arc, const CCircle* circle);
int32_t GetPointArcDistance(CPoint p, const CArc* arc);
int32_t GetSegmentArcDistance(CPoint a, CPoint b, const CArc* arc);
// Gaps: the arc's vertex first, then the other element's vertex.
int32_t ArcCircleGap(const CPolyVertex* arc, const CPolyVertex* circle);
int32_t ArcRectGap(const CPolyVertex* arc, const CPolyVertex* rect);
int32_t ArcPolygonGap(const CPolyVertex* arc, const CPolyVertex* polygon);
int32_t ArcArcGap(const CPolyVertex* arc1, const CPolyVertex* arc2);
