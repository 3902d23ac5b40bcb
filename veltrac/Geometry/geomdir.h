// Eight-way direction codes, turn classes, bearing keys, lines in slope form
// and small point and box helpers.
//
// Direction codes: 0 down (smaller y), 1 down-right, 2 right, 3 up-right,
// 4 up, 5 up-left, 6 left, 7 down-left.
#pragma once

#include "Geometry/geompoint.h"

class CPolyVertex;

int GetDirectionCode(CPoint a, CPoint b, int32_t tolerance);
// Turn class 0..4 of the direction a->b followed by c->d; parallel or
// opposite directions give 4.
int GetTurnClass(CPoint a, CPoint b, CPoint c, CPoint d);
// The point the distance away in the direction of the code; (0,0) for a code
// outside 0..7.
CPoint StepInDirection(CPoint p, int32_t distance, int code);
int GetNextDirection(CPoint a, int b, int c, CPoint d);
// Sort key of the direction a->b, clockwise from straight up (0) through right
// (900), down (1800) and left (2700). Not an angle.
int32_t GetBearingKey(CPoint a, CPoint b);
// Perpendicularity of the segments that start at two vertices; false when
// either has no next vertex.
bool IsPerpendicularAtVertices(const CPolyVertex* v, const CPolyVertex* w);
bool AreSegmentsPerpendicular(CPoint a, CPoint b, CPoint c, CPoint d);
void GetLineSlopeIntercept(CPoint a, CPoint b, double& slope, double& intercept);
double GetLineIntercept(CPoint p, double slope);
// The two points at about the given distance on either side of p on the
// perpendicular through p to the line of the slope through p; appended to
// the list (first one first). False and nothing appended when they cannot be
// found.
bool PerpendicularFootOnLine(int32_t distance, CPoint p, double slope, CPointList& list);
// Cosine of the angle at a in the triangle a, b, c.
double GetAngleCosine(CPoint a, CPoint b, CPoint c);
// Rotation about c by angle radians, each coordinate truncated toward zero.
CPoint RotatePointRadians(CPoint p, CPoint c, double angle);
// Where the tangent from a touches the circle of radius r around b; side +1
// or -1 picks one of the two tangents.
CPoint GetTangentPoint(CPoint a, CPoint b, int32_t r, int side);
// Sum of the point distances along the list; the list is emptied and its
// storage released in every case.
int64_t GetPointListLength(CPointList& list);
void SetBox(CBox& box, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void GrowBox(CBox& box, int32_t d);
void ExtendBox(CBox& box, const CBox& other);
