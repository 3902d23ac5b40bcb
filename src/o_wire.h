// Wires: the line object of every drawing.
//
// oWire is a straight or circular-arc segment with a width on a layer. The
// same class serves as a board trace, as an airwire (an unrouted connection:
// layer 19 inside a board signal), as a drawn line in packages, symbols,
// sheets and boards, as a net or bus line inside a schematic segment and as
// an edge of a polygon outline.
//
// Arcs are stored as a curve: the signed angle of the arc in millionths of a
// degree, positive counterclockwise from the start point to the end point,
// kept within (-360, 360) degrees. Centre and radius are derived from the end
// points and the curve.
//
// The wire's geometry, queries and XML element live in o_wire.cpp; drawing,
// bounding rectangles and outlines in o_wire_draw.cpp; the splitting of
// styled wires into dashes in wirestyles.h.
#pragma once

#include "dfvias.h"
#include "o_any.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

class cXmlReader;

// End caps of arcs.
enum eWireCap : int
{
  WIRE_CAP_FLAT = 0,
  WIRE_CAP_ROUND = 1
};

// Line styles. WIRE_STYLE_DOTTED marks polygon edges inside signals and has no
// keyword in the files.
enum eWireStyle : int
{
  WIRE_STYLE_CONTINUOUS = 0,
  WIRE_STYLE_LONGDASH = 1,
  WIRE_STYLE_SHORTDASH = 2,
  WIRE_STYLE_DASHDOT = 3,
  WIRE_STYLE_DOTTED = 15
};

// Transient marks of the flag word that wire editing uses.
enum eWireMarks : uint32_t
{
  WIRE_MARK_START_SELECTED = 0x1,
  WIRE_MARK_END_SELECTED = 0x2,
  WIRE_MARK_START_MOVES = 0x10,
  WIRE_MARK_END_MOVES = 0x20,
  WIRE_MARK_MIDDLE = 0x40,
  WIRE_MARK_FULL_CIRCLE = 0x2000  // an arc shown as its full circle while placed
};

// Layer numbers wires care about.
constexpr int LAYER_TOP = 1;
constexpr int LAYER_BOTTOM = 16;
constexpr int LAYER_PADS = 17;
constexpr int LAYER_VIAS = 18;
constexpr int LAYER_UNROUTED = 19;
constexpr int LAYER_DIMENSION = 20;
constexpr int LAYER_TRESTRICT = 41;
constexpr int LAYER_BRESTRICT = 42;
constexpr int LAYER_NETS = 91;
constexpr int LAYER_BUSSES = 92;

// The value of the extent field that means "no extent".
constexpr uint8_t WIRE_NO_EXTENT = INVALID_VIA_SPAN;

// The copper layers 1 to 16 as a set: CopperLayers() of editortables.h.
inline bool IsCopperLayer(int layer) { return layer >= LAYER_TOP && layer <= LAYER_BOTTOM; }

// Rounding as wires use it: half away from zero, to 64 bits.
int64_t RoundHalfAway(double value);

// A curve given in degrees (files, properties, commands) as stored: reduced by
// whole turns (370.5 -> 10.5, -370.5 -> -10.5, 360 -> 0) and then in
// millionths of a degree, rounded half away from zero.
int32_t CurveFromDegrees(double degrees);

// The geometry of a wire under a transformation (drawing and transforming).
struct tWireGeometry
{
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool curved = false;
  bool counterClockwise = true;
  double cx = 0, cy = 0;  // centre (curved only)
  double radius = 0;      // radius (curved only)
};

class oWire : public oAny
{
public:
  TALVO_KIND_CAST(Wire)

  explicit oWire(oAny* parent = nullptr);
  oWire(const oWire& other);
  oWire& operator=(const oWire& other);
  ~oWire() override;

  // ---- construction and setting (no undo) ----

  // Straight, round cap.
  void Set(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int layer, int style);
  // Curve = degrees * 1000000 rounded (no reduction); round cap when the
  // stored curve is 0 or when asked, flat otherwise.
  void SetCurved(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int layer, int style,
                 double curveDegrees, bool roundCap);
  // direction 2 straight (round cap), 1 counterclockwise about (cx, cy),
  // 0 clockwise; cap round exactly when asked.
  void SetArcByCenter(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx, int32_t cy, int32_t width,
                      int layer, int style, int direction, bool roundCap);
  // which 0 the start, 1 the end; with keepArc a curved wire keeps its centre.
  void SetEndPoint(int which, tPoint point, bool keepArc);
  // Swaps start and end and negates the curve (the same line).
  virtual void Reverse();

  void SetRouteMark(uint8_t value);
  uint8_t GetRouteMark() const;

  // Plain field access (no undo).
  int32_t X1() const { return m_x1; }
  int32_t Y1() const { return m_y1; }
  int32_t X2() const { return m_x2; }
  int32_t Y2() const { return m_y2; }
  int32_t GetWidth() const { return m_width; }
  int32_t GetCurve() const { return m_curve; }
  int GetCap() const { return m_cap; }
  int GetStyle() const { return m_style; }
  uint8_t GetExtent() const { return m_extent; }
  bool GetLockedField() const { return m_locked; }
  void SetWidth(int32_t width) { m_width = width; }
  void SetCurve(int32_t curve) { m_curve = curve; }
  void SetCap(int cap) { m_cap = cap; }
  void SetStyle(int style) { m_style = style; }
  void SetLayer(int layer) { m_layer = uint8_t(layer); }
  void SetExtent(uint8_t extent) { m_extent = extent; }
  void SetLockedField(bool locked) { m_locked = locked; }
  void SetPoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

  // ---- queries ----

  bool IsAirwire() const;
  // An airwire of a signal that hides its airwires: neither drawn nor
  // picked nor marked.
  bool IsHiddenAirwire() const;
  bool IsZeroLengthAirwire() const;
  bool IsZeroLength() const { return m_x1 == m_x2 && m_y1 == m_y2; }
  bool IsNetWire() const;
  bool IsBusWire() const;
  bool IsPolygonEdge() const;
  tPoint GetEndPoint(int which) const;
  QVector<tPoint> GetEndPoints() const;
  int EndIndexAt(int32_t x, int32_t y) const;
  bool GetOtherEnd(tPoint point, tPoint& other) const;
  bool GetCommonEndPoint(const oWire& other, tPoint& common) const;
  bool IsEndNearer(tPoint point) const;
  // 1 start, 2 end, 3 the whole wire.
  int ClassifyPoint(int32_t x, int32_t y) const;
  bool IsCurved() const { return m_curve != 0; }
  bool IsCounterClockwise() const { return m_curve >= 0; }
  double GetCurveDegrees() const { return m_curve * 0.000001; }
  double GetCurveRadians() const { return m_curve * 1.7453292519943295e-8; }
  // Direction from start to end in degrees, [0, 360).
  double GetChordAngle() const;
  // Meaningless for a zero-length wire (callers check first).
  void GetArcCenter(double& cx, double& cy, double& radius) const;
  // Radians, counterclockwise from start to end (end > start); both 0 when
  // straight. radius (optional) from the centre to the start point.
  void GetArcAngles(double& start, double& end, double* radius = nullptr) const;
  void GetArcAnglesDegrees(double& start, double& end) const;
  double GetLength() const;
  int32_t DistanceToPoint(int32_t x, int32_t y) const;
  tPoint GetEndDirection(int which) const;
  // The point of the straight line through the ends nearest to p (limited to
  // the ends); with snap, a point of the line that lies on the drawing's
  // snap grid (the alternative grid when gridChoice carries the Alt flag
  // 0x8000000) is preferred when it is nearer than one grid step.
  tPoint NearestPointOnLine(tPoint p, bool snap, int gridChoice) const;
  // Intersections with another wire appended to the list; true when found.
  bool Intersect(const oWire& other, QVector<tPoint>& points) const;
  // The arc as a polyline of `steps` points per full circle.
  QVector<tPoint> ToPolyline(int steps, const tTransform* transform = nullptr) const;
  // End points, centre and direction under a transformation, following the
  // moving-end marks.
  tWireGeometry GetDrawGeometry(const tTransform& transform) const;
  // The layer the wire shows on under a transformation (partner layer when
  // mirrored).
  int GetDrawLayer(const tTransform& transform) const;

  // ---- oAny ----

  bool CanChangeProperty(int propertyId) const override;
  cBitSet GetLayerChoices() const override;
  bool ChangeCap(int value) override;
  bool ChangeGroupRefs(const QStringList& groupNames) override;
  bool ChangeStyle(int value) override;
  bool ChangeLayer(uint8_t value) override;
  void Transform(const tTransform& transform, bool keepEmpty) override;
  // The ARC command's rubber band: (x, y, snap).
  void MovePoint(int x, int y, int snap) override;
  bool PassesCopyFilter(tCopyFilter& filter) const override;
  void Pick(int32_t x, int32_t y, cPickList& pickList) override;
  bool ChangeWidth(int value) override;
  // Applies width, style, layer, the end points (69 and 72: the current
  // point and its displacement in the deltas), the curve, cap, locked flag
  // and group references, in this order, as far as the record marks them
  // changed; each id is cleared once applied.
  bool SetProperties(tObjectProperties& properties) override;
  // Radius (arcs), arc angles or chord angle (single objects), end points,
  // length, cap and layer (not in a schematic segment), style (not 15),
  // width, curve, locked flag (not for polygon edges and airwires), group
  // names (when the wire belongs to groups).
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;
  // Area selection: the flags may ask to keep the marks (MARK_AREA_KEEP_MARKS).
  uint32_t MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags) override;
  // The selection protocol of the editing commands: `alsoMarked` is the area
  // mode (a wire marked by an area), otherwise a neighbour asks at (x, y);
  // `value` carries the command flags. A click that reshapes an arc through
  // its middle leaves the middle mark WIRE_MARK_MIDDLE set.
  bool MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked) override;
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  oAny* Duplicate() const override;
  bool Empty(int value = 0) const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  tRect GetBoundingRect() const override;
  tRect GetTransformedBoundingRect() const override;
  bool Supersedes(const oAny* other) const override;
  bool IsLocked() const override;
  int GetLayer() const override;
  bool ChangeLocked(bool locked) override;
  QString GetClassName() const override;
  void GetReferencePoint(int32_t& x, int32_t& y) const override;
  const cBitSet& GetPropertyIds() const override;
  const cBitSet& GetSecondaryPropertyIds() const override;
  uint32_t GetPickCategory() const override;
  // The layer asked for, then the flag bits (1 plain segment records, 4 and 8
  // fewer end caps).
  bool AddOutline(cContourCollector& collector, int32_t clearance, int layer, int flags) override;
  bool TransformPoints(const tTransform& transform) override;
  bool IsOnLayer(int layer) const override;
  void WriteXml(cXmlWriter& writer) const override;

  // Area selection (the wire's part of MarkInArea): clears marks 0x1 to 0x8
  // unless keepMarks; sets 0x1 when the start lies inside the rectangle and
  // the polygon (an empty polygon does not restrict; its outline counts as
  // inside), 0x2 likewise for the end; answers 1024 when any of 0x1 to 0x8
  // is set. Nothing for a wire that is not selectable under the layer table
  // or an airwire whose signal hides its airwires.
  uint32_t MarkEndsInArea(const tRect& area, const QVector<tPoint>& polygon, tLayerDisplayTable layerTable,
                          bool keepMarks);

  // The connection test of RouteQuery in plain form: whether a route on the
  // layer may attach at the point.
  bool ConnectsAt(int32_t x, int32_t y, int layer) const;
  // The polygon cut test in plain form: counter 1 yields the start (counter
  // becomes 2), counter 2 the end (counter becomes 0); otherwise nothing.
  bool NextCutPoint(int& counter, int layer, int32_t& x, int32_t& y) const;

private:
  void CopyFields(const oWire& other);

  int32_t m_curve = 0;
  int32_t m_x1 = 0;
  int32_t m_y1 = 0;
  int32_t m_x2 = 0;
  int32_t m_y2 = 0;
  int32_t m_width = 0;
  uint8_t m_extent = WIRE_NO_EXTENT;
  int32_t m_cap = WIRE_CAP_ROUND;
  int32_t m_style = WIRE_STYLE_CONTINUOUS;
  uint8_t m_layer = 0;
  bool m_locked = false;
  uint8_t m_routeMark = 0;
};

// Reads one <wire> element and hands the new wire to the parent
// (oAny::AddChild). The layer choices of the wire are those it has under the
// parent.
void ReadWireXml(cXmlReader& reader, oAny* parent);

// The style and cap keywords of the files, in value order, null-terminated.
extern const char* const WireStyleKeywords[];
extern const char* const WireCapKeywords[];

// The partner layer a layer becomes when mirrored (the built-in mirror
// partners; the layer itself when it has none).
int PartnerLayer(int layer);
