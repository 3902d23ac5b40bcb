// Splines: a cubic Bezier curve with a width on the Dimension layer 20 of a
// board, with the <spline> element.
//
// A spline is a kind of wire: the wire's end points always equal the first
// and the last control point, so code that looks for wires finds splines too
// and tells them apart through the spline casts. Its four handles are the
// curve points at t = 0, 1/3, 2/3 and 1; the move marks 0x10, 0x20, 0x40 and
// 0x80 belong to them in this order. With all four set the whole spline
// moves, otherwise exactly the handles whose mark is clear move and the
// curve is fitted through the four handles again.
#pragma once

#include "geomutils.h"
#include "o_wire.h"

class cXmlReader;

// Largest width read from a file (200 mm) and the width of a spline whose
// file element gives none (0.1524 mm).
constexpr int32_t SPLINE_MAX_WIDTH = 64000000;
constexpr int32_t SPLINE_DEFAULT_WIDTH = 48768;

class oSpline : public oWire
{
public:
  TALVO_KIND_CAST(Spline)

  explicit oSpline(oAny* parent = nullptr);
  oSpline(const oSpline& other);
  oSpline& operator=(const oSpline&) = delete;
  ~oSpline() override;

  // ---- own operations ----

  // Control points through which the curve passes at the n points (1 to 4;
  // more are ignored): the ends at t = 0 and 1, one inner point at t = 1/2,
  // two at t = 1/3 and 2/3. The wire end points follow.
  void FitThroughPoints(const tPoint* points, int n);
  // Sets the four control points and the wire end points (no undo).
  void SetControlPoints(const tPoint points[4]);
  // The control points mapped through the transformation.
  void TransformControlPoints(const tTransform& transform, tPoint points[4]) const;
  // The handle (1 to 4) nearest to the point on the drawing's grid, the end
  // handles weighted three times.
  int NearestHandle(tPoint point) const;
  // The curve points at t = 0, 1/3, 2/3 and 1.
  void GetHandles(tPoint handles[4]) const;
  const tPoint* ControlPoints() const { return m_control; }
  tCubicSpline Curve() const;
  int ThroughCount() const { return m_throughCount; }

  // ---- oWire ----
  void Reverse() override;

  // ---- oAny ----
  bool CanChangeProperty(int propertyId) const override;
  cBitSet GetLayerChoices() const override;
  bool ChangeLayer(uint8_t value) override;
  // Layer, width, the move of the first point (or a rotation), the move of
  // the second point, locked flag and group references.
  bool SetProperties(tObjectProperties& properties) override;
  bool ChangeWidth(int value) override;
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  oAny* Duplicate() const override { return new oSpline(*this); }
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  tRect GetBoundingRect() const override;
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;
  // Following the cursor while the spline is placed: (x, y) becomes the next
  // through point.
  void MovePoint(int x, int y, int snap) override;
  void Transform(const tTransform& transform, bool keepEmpty) override;
  QString GetClassName() const override { return QStringLiteral("Spline"); }
  void GetReferencePoint(int32_t& x, int32_t& y) const override;
  bool PassesCopyFilter(tCopyFilter& filter) const override;
  const cBitSet& GetPropertyIds() const override;
  const cBitSet& GetSecondaryPropertyIds() const override;
  bool MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked) override;
  void Pick(int32_t x, int32_t y, cPickList& pickList) override;
  uint32_t GetPickCategory() const override { return 8576; }
  // The flattened curve, each segment a line with round ends of the width
  // grown by the clearance on both sides (at least 8128).
  bool AddOutline(cContourCollector& collector, int32_t clearance, int layer, int flags) override;
  bool TransformPoints(const tTransform& transform) override;
  bool IsOnLayer(int layer) const override { return layer == GetLayer(); }
  void WriteXml(cXmlWriter& writer) const override;

private:
  // The flattened curve for the width (consecutive equal points skipped).
  QVector<tPoint> FlattenedPoints() const;
  void SetEndsFromControlPoints();

  tPoint m_control[4];
  tPoint m_through[4];
  int32_t m_throughCount = 0;
};

// Reads one <spline> element; a spline with four vertices is handed to the
// parent (oAny::AddChild), one with fewer is dropped.
void XmlReadSpline(cXmlReader& reader, oAny* parent);
