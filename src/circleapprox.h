// Circle and arc approximation for the polygon engine: the one rule for the
// number of segments of a circle or arc, and the shape outlines written into
// polygon buffers (the member shapes of tMpafPolygon live in circleapprox.cpp
// too).
//
// Circle outlines enclose the true curve: a regular n-gon whose edges touch
// the circle. The tolerance comes from a precision class: -4 gives 1600,
// -3 and -2 give 16000, -1 and every other negative value give 320 internal
// units; a class c >= 0 asks for a relative precision (tolerance 1 on a size
// of 2c).
#pragma once

#include "polygonengine.h"

// Segment counts run from 8 to 256.
constexpr int CIRCLE_MIN_SEGMENTS = 8;
constexpr int CIRCLE_MAX_SEGMENTS = 256;

// Entry n - 8 is 1 / cos(pi / n) - 1 (n = 8..256): how far the corners of a
// regular n-gon drawn around a circle lie outside it, relative to the radius.
// Filled before main runs.
extern double CircleExcessTable[CIRCLE_MAX_SEGMENTS - CIRCLE_MIN_SEGMENTS + 1];
void InitCircleErrorTable();
// The table entry for a segment count 8..256.
double CircleExcess(int n);

// The smallest segment count 8..256 whose overshoot stays within the
// tolerance of the class for the size d; with a sweep angle, the number of
// steps for that part of a turn (1 + floor(count * sweep / 2 pi) for a
// positive sweep).
int CircleSegmentCount(double d, int precisionClass, const double* sweep = nullptr);

// Callers of tMpafPolygon::AddArc reserve this many words for one arc
// outline. An outline that would not fit is reported on the error stream and
// written as one contour instead of separate pieces.
constexpr int MPAF_ARC_ROOM_WORDS = 1822;

// Whole turns an arc is drawn with at most: further turns would only retrace
// the same curve. The outline of that many turns still fits one contour.
constexpr int MPAF_ARC_MAX_TURNS = 100;
static_assert((MPAF_ARC_MAX_TURNS + 1) * CIRCLE_MAX_SEGMENTS + 2 < tMpafPolygon::MAX_CONTOUR_ENTRIES,
              "an arc outline fits one contour");

// The sweep an arc is drawn with: a sweep that is not a number draws
// nothing (0), and one of more than MPAF_ARC_MAX_TURNS turns (infinity
// included) keeps one whole turn and its remainder, which covers the same
// curve and ends at the same point. Other sweeps stay as they are.
double DrawnArcSweep(double sweep);

// The arc outline of tMpafPolygon::AddArc in a new buffer that holds all of
// it, however many words it takes (at least MPAF_ARC_ROOM_WORDS are
// allocated). The caller frees it with free().
tMpafPolygon* NewMpafArcOutline(double x, double y, double r, double t, double u, double startAngle, double sweep,
                                bool separatePieces, bool roundCaps, int outerClass, int capClass);

// Appends (through AddPoint) the points of an arc of radius r around (x, y),
// clockwise from the start angle over the sweep; a negative sweep covers the
// same part of the circle from the other end.
void AddMpafArcPoints(tMpafPolygon* contour, double x, double y, double r, double startAngle, int precisionClass,
                      double sweep);
// An open polyline along an ellipse (counter-clockwise for a positive
// sweep), terminated; answers the end header.
tMpafPolygon* AddMpafEllipseArc(tMpafPolygon* contour, double x, double y, double rx, double ry, double startAngle,
                                double sweep, int precisionClass);
// The same polyline, over the drawn sweep (DrawnArcSweep), in a new buffer
// that holds every turn of it; null when memory runs out. The caller frees
// it with free().
tMpafPolygon* NewMpafEllipseArc(double x, double y, double rx, double ry, double startAngle, double sweep,
                                int precisionClass);

// The outline of a cubic Bezier curve drawn with a width and round ends
// (cPlotSpline::GetOutline: outer contours counter-clockwise with flags 3);
// the buffer must hold cPlotSpline::OUTLINE_WORDS words. When there is no
// outline the buffer is left empty. Answers the buffer.
tMpafPolygon* AddMpafThickBezier(tMpafPolygon* buffer, const tPoint controlPoints[4], int width, int precisionClass);

// Grows a closed clockwise contour by the radius with round corners, written
// into the target; answers the target. The target must hold every corner's
// arc; NewMpafRoundedOffset sizes its buffer to fit.
tMpafPolygon* AddMpafRoundedOffset(const tMpafPolygon* source, tMpafPolygon* target, double radius);
// The same outline in a new buffer of the size it needs (free with free()).
tMpafPolygon* NewMpafRoundedOffset(const tMpafPolygon* source, double radius);

