// Queries and small operations shared by the board's routing tools: where an
// object's ends lie and which way a wire runs, which objects of the same
// signal connect to an object at a point and how a trace continues from
// there, and which airwire a click near it means.
//
// Nothing is kept between calls. Trace following and flood fills mark the
// objects they collect with the trace mark (bit 14 of the flag word) so that
// nothing is visited twice, and clear the marks of everything collected
// before they return; only one of them may run at a time.
//
// Violated assumptions are reported through the assertion reporter; the
// function then goes on with a neutral answer.
#pragma once

#include "primitiv.h"

#include <QVector>

#include <cstdint>
#include <functional>

class oAny;
class oDrawing;
class oVia;
class oWire;

// The trace mark of the flag word.
constexpr uint32_t TRACE_MARK = 0x4000;
// A flag-word bit that makes a wire no plain routed wire.
constexpr uint32_t ROUTE_EXCLUDED_MARK = 0x200000;

// Decides whether a routing tool may start from an object.
using tRouteObjectPredicate = std::function<bool(oAny*)>;

// ---- geometry ----

// A wire's first end, else the object's reference point.
tPoint GetObjectStartPoint(const oAny* object);
// A wire's second end, else the object's reference point.
tPoint GetObjectEndPoint(const oAny* object);
// For a wire the end that is not the point (its second end when the point is
// its first end, else its first end); for anything else the point itself.
tPoint GetOtherEndPoint(const oAny* object, tPoint point);
// Straight wire: from the first to the second end. Arc: the tangent at the
// second end in the direction of travel, as (1000000, 0) turned by its angle
// and rounded.
tPoint GetWireDirection(const oWire* wire);
// The compass step of the wire's direction.
tPoint GetWireCompassStep(const oWire* wire);
// One of the eight steps (1, 0), (1, 1) ... (1, -1) for an angle of 0 to 360
// degrees; the sector bounds alternate between the lower and the upper
// sector.
tPoint AngleToCompassStep(double degrees);
double VectorDot(tPoint a, tPoint b);
double VectorLength(tPoint v);
double VectorLengthSquared(tPoint v);
// Whether the distance of the points, truncated, is at most width / 2.
bool IsWithinHalfWidth(tPoint p, tPoint q, int32_t width);
// A wire with curve 0.
bool IsStraightWire(const oAny* object);
// Two straight wires of non-zero length that point in exactly opposite
// directions.
bool AreWiresOpposite(const oAny* a, const oAny* b);
// Two vias at one location whose spans share a layer.
bool ViasCoincide(const oVia* a, const oVia* b);
// Forward: b starts where a ends; backward: b ends where a starts.
bool ConnectsInDirection(bool forward, const oAny* a, const oAny* b);
// A straight, unlocked wire of a signal on a copper layer 1 to 16 that is no
// airwire, carries no interactive-routing mark and lacks the excluded mark.
bool IsPlainRoutedWire(const oAny* object);

// ---- settings of the drawing ----

// The drawing's wire bend style is 0 or 4.
bool IsWireBendZeroOrFour(const oDrawing* drawing);
// The drawing's wire bend style is 7, 8 or 9.
bool IsWireBendSevenToNine(const oDrawing* drawing);

// ---- connection queries ----

// Appends the objects of the object's signal that connect to it at the
// point, as the drawing's spatial index finds them on the layers the object
// can meet others on (layer order): vias that coincide with a via, otherwise
// what connects at the point on the layer (19 meets every layer).
void CollectTouchingObjects(oAny* object, tPoint point, int layer, QVector<oAny*>& out);
// Nothing touches the wire at the point on its own layer.
bool IsWireEndFree(oWire* wire, tPoint point);
// A wire: IsWireEndFree; a via or a contact: at most one object touches it.
bool IsFreeEnd(oAny* object, tPoint point, int layer);

// Appends the object and sets its trace mark.
void AppendMarked(oAny* object, QVector<oAny*>& out);
// Appends (forward) or inserts at the front (backward) and sets the trace
// mark.
void AddMarkedAtEnd(oAny* object, bool forward, QVector<oAny*>& out);
// Follows the trace from the object's point: through vias, contacts (where
// it ends) and the one wire that continues it; a branch (or, with
// stopAtBranch, any point where several objects meet) ends it. The objects
// followed are added at the end (forward) or the front (backward), marked.
void FollowTrace(oAny* object, tPoint point, int layer, bool forward, QVector<oAny*>& out, bool stopAtBranch);
// The trace through the object, from its backward end to its forward end
// (a via is followed backward only); the marks are cleared.
void CollectTrace(oAny* object, int layer, QVector<oAny*>& out, bool stopAtBranch);
// The objects of the list with the trace followed backward from the first
// and, when the last is a wire, forward from the last; the marks are cleared.
void ExtendTraceOfObjects(const QVector<oAny*>& objects, int layer, QVector<oAny*>& out);
// Appends every unmarked object touching the object at the point, and floods
// on from its ends (depth first).
void FloodConnectedAt(oAny* object, tPoint point, int layer, QVector<oAny*>& out);
// FloodConnectedAt at the object's start point and, when different, at its
// end point.
void FloodFromObjectEnds(oAny* object, int layer, QVector<oAny*>& out);
// The objects of the list and everything connected to them; the marks are
// cleared.
void CollectConnectedObjects(const QVector<oAny*>& objects, int layer, QVector<oAny*>& out);

// ---- click resolution ----

// The airwire nearest to the point among the nearest airwires of the board's
// signals (signals that hide their airwires left out) that the predicate
// accepts and that lie within 20 screen pixels; null when layer 19 is not
// shown or the drawing has no window.
oWire* FindNearestAirwireMatching(oDrawing* drawing, tPoint point, const tRouteObjectPredicate& predicate);

// ---- other ----

// Deletes every non-null entry and empties the list.
void DeleteOwnedObjects(QVector<oAny*>& objects);
