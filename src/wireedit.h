// Editing of wires: layer changes between signals and the board, following a
// placement transformation while only some ends (or the middle of an arc)
// move, the selection protocol of the editing commands, picking, the copy
// filter, ripping routed wires up into airwires, and arcs following the ARC
// command's rubber band.
//
// The operations that oWire answers as overrides of oAny call these; every
// change goes through the drawing's undoable operations (outside a drawing
// it applies at once).
#pragma once

#include "bitset.h"
#include "primitiv.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <optional>

class cPickList;
class oAny;
class oWire;
struct tCopyFilter;

// ---- Geometry ----

// The sweep in millionths of a degree from the start to the end about the
// centre, positive for the counterclockwise direction (0 for radius 0).
int32_t SweepAboutCentre(tPoint start, tPoint end, double cx, double cy, bool counterClockwise);

// The remembered centre of the ARC command's rubber band (one for the whole
// program).
tPoint& ArcRubberBandCentre();

// ---- Editing operations ----

// Turns the wire into an airwire as one undoable change: optionally new
// coordinates and curve (degrees), width 0, extent 1-16, continuous, layer
// 19, no persistent groups; a signal parent then detaches its connections.
bool WireConvertToAirwire(oWire& wire);
bool WireConvertToAirwire(oWire& wire, int32_t x1, int32_t y1, int32_t x2, int32_t y2, double curveDegrees);

// Nothing (false) for a locked wire or one already on layer 19; else turns it
// into an airwire.
bool WireRipup(oWire& wire);

// Receives, for each side of the gap, the cut wire, the piece kept on that
// side (null when none) and the cut point (the cut wire's start, resp. end,
// when no piece is kept).
using tRipupCallback = void (*)(void* context, oWire* cutWire, oWire* piece, tPoint cutPoint);

// Cuts a gap of gap + width centred on the projection of (x, y) and turns
// the cut part into an airwire (inside a signal) or deletes it. False when
// the point lies outside the wire.
bool WireRipupSection(oWire& wire, int32_t x, int32_t y, int32_t gap, QVector<oWire*>* pieces = nullptr,
                      void* context = nullptr, tRipupCallback callback = nullptr);
// The same at a list of points; each later point is applied to the pieces
// the previous ones produced.
bool WireRipupAtPoints(oWire& wire, const QVector<tPoint>& points, int32_t gap, QVector<oWire*>* pieces = nullptr,
                       void* context = nullptr, tRipupCallback callback = nullptr);

// Changes the layer (when it is a choice and differs); in a board a wire
// leaving copper leaves its signal for the board, and a wire reaching copper
// outside a signal goes into a new signal.
bool WireChangeLayer(oWire& wire, int layer);

// Follows the transformation as far as the moving marks say; removes a wire
// that becomes empty unless asked to keep it.
void WireTransform(oWire& wire, const tTransform& transform, bool keepEmpty);

// The end-point part of setting a wire's properties: each given end moves
// (with its neighbours re-attached) from its current point by its
// displacement, start first. New ends that coincide are refused with the
// message "'From' and 'To' coordinates can't be identical". When both ends
// change and the new start lands on the current end, the end is first moved
// aside (in steps of 320 units) to a free point, so that the two never meet.
// Each end moves as a picked wire end: wires attached at it follow.
bool WireSetEndPoints(oWire& wire, const tPoint* startShift, const tPoint* endShift);

// The curve part of setting a wire's properties (degrees): a non-zero curve
// of 360 degrees or more in magnitude is refused; otherwise the curve is set
// as an undoable change and the parent joins the wire pieces on its layer.
bool WireSetCurveDegrees(oWire& wire, double degrees);

// ---- Property records ----
// A wire's share of the object property record (tObjectProperties,
// objectproperties.h) as plain values; oWire::GetProperties and
// oWire::SetProperties map them onto the record.

// What a wire adds to a property record, by id.
struct tWirePropertyValues
{
  bool curved = false;
  int32_t radius = 0;        // 77, arcs: centre to start, truncated
  QString startAngle;        // 101, arcs, full record: degrees, general form
  QString endAngle;          //   kept beside 101
  tPoint centre;             //   kept beside 101, truncated
  QString chordAngle;        // 103, straight wires, full record: "%.3f" trimmed
  tPoint start;              // 69 (with 67, 68)
  tPoint end;                // 72 (with 70, 71)
  QString length;            // 104, by the drawing's snap grid
  bool hasCapAndLayer = false;  // 3 and 0 unless the parent is a segment
  int cap = 0;
  int layer = 0;
  bool hasStyle = false;     // 2 unless the style is 15
  int style = 0;
  int32_t width = 0;         // 1
  double curveDegrees = 0;   // 76
  bool hasLocked = false;    // 61 unless a polygon edge or an airwire
  bool locked = false;
  QStringList groupNames;    // 112 when the wire can join groups and has any
};
tWirePropertyValues WirePropertyValues(const oWire& wire, bool fullRecord);

// The changes a property record asks of a wire.
struct tWirePropertyChange
{
  std::optional<int> width;          // 1
  std::optional<int> style;          // 2
  std::optional<int> layer;          // 0
  std::optional<tPoint> startShift;  // 69: displacement of the start
  std::optional<tPoint> endShift;    // 72: displacement of the end
  std::optional<double> curveDegrees;  // 76
  std::optional<int> cap;            // 3
  std::optional<bool> locked;        // 61
  std::optional<QStringList> groupNames;  // 112
};
// Applies the changes in the order width, style, layer, end points, curve,
// cap, locked, group references. The answer starts from the parent's answer
// and is and-ed with the end-point moves and the curve.
bool WireApplyPropertyChanges(oWire& wire, const tWirePropertyChange& change, bool parentResult = true);

// The rubber band of an arc being placed: in phase 2 the point is the far
// end of the diameter (the centre is remembered), in phase 3 it is projected
// onto the circle; other phases leave an arc as it is. A straight wire moves
// its end.
void WireMovePoint(oWire& wire, int32_t x, int32_t y, int snap, int arcPhase);

// Whether the wire passes the filter of a filtered copy.
bool WirePassesCopyFilter(const oWire& wire, tCopyFilter& filter);

// Offers the wire to the pick list.
void WirePick(oWire& wire, int32_t x, int32_t y, cPickList& pickList);

// The selection protocol of the editing commands. `areaMode` for a wire
// marked by an area, point mode when a neighbour asks at (x, y). With
// command flag 0x4000000 a click on the middle of a picked wire reshapes it
// (reported through `reshaping`). Answers whether any of the marks 0x10 to
// 0x80 is set.
bool WireMarkForSelection(oWire& wire, int32_t x, int32_t y, cBitSet layers, bool areaMode, uint32_t commandFlags,
                          bool* reshaping = nullptr);

constexpr uint32_t WIRE_COMMAND_RESHAPE = 0x4000000;
