// Dimensions: drawn measurements.
//
// oDimension stores three points, a dimension type and the line and label
// parameters; every line, arrow and text of it is derived on demand by
// BuildPrimitives, for drawing on a device, for decomposition into wires and
// texts, and for the bounding rectangle. The same class and the same
// <dimension> element serve boards, schematic sheets, packages and symbols.
//
// The points: P1 and P2 are the measured points (radius: centre and circle
// point; angle: vertex and a point on the first leg; leader: the arrow tip
// and the bend), P3 the label point (angle: the point on the second leg that
// sets the arc radius; leader: the end of the leader).
#pragma once

#include "o_any.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

class cXmlReader;
class oText;
class oWire;

enum eDimensionType : int
{
  DIMENSION_PARALLEL = 0,
  DIMENSION_HORIZONTAL = 1,
  DIMENSION_VERTICAL = 2,
  DIMENSION_RADIUS = 3,
  DIMENSION_DIAMETER = 4,
  DIMENSION_ANGLE = 5,
  DIMENSION_LEADER = 6
};

// The dtype keywords by type, and the unit keywords by unit (eUnit),
// null-terminated.
extern const char* const DimensionTypeKeywords[];
extern const char* const DimensionUnitKeywords[];

// Built-in defaults of the line width (0.13 mm) and text size (3.5 mm).
constexpr int32_t DIMENSION_DEFAULT_WIDTH = 41600;
constexpr int32_t DIMENSION_DEFAULT_TEXT_SIZE = 1120000;
// Largest length read from a file (200 mm).
constexpr int32_t DIMENSION_MAX_LENGTH = 64000000;
constexpr uint32_t DIMENSION_PICK_CATEGORY = 128;

// Flag bits of a dimension: area marks and move marks of the three points.
enum eDimensionMarks : uint32_t
{
  DIMENSION_AREA_P1 = 0x1,
  DIMENSION_AREA_P2 = 0x2,
  DIMENSION_AREA_P3 = 0x4,
  DIMENSION_MOVE_P1 = 0x10,
  DIMENSION_MOVE_P2 = 0x20,
  DIMENSION_MOVE_P3 = 0x40,
  DIMENSION_MOVE_ALL = 0xF0
};

// Generated primitives: new wires and texts, owned by the lists.
struct tPrimitiveLists
{
  tPrimitiveLists() = default;
  tPrimitiveLists(const tPrimitiveLists&) = delete;
  tPrimitiveLists& operator=(const tPrimitiveLists&) = delete;
  ~tPrimitiveLists();
  void Clear();

  QVector<oText*> texts;
  QVector<oWire*> wires;
};

class oDimension : public oAny
{
public:
  TALVO_KIND_CAST(Dimension)

  explicit oDimension(oAny* parent = nullptr);
  oDimension(const oDimension& other);
  oDimension& operator=(const oDimension& other);
  ~oDimension() override;

  // ---- fields (no undo) ----

  tPoint P1() const { return {m_x1, m_y1}; }
  tPoint P2() const { return {m_x2, m_y2}; }
  tPoint P3() const { return {m_x3, m_y3}; }
  void SetPoints(tPoint p1, tPoint p2, tPoint p3);
  void SetP1(tPoint p) { m_x1 = p.x; m_y1 = p.y; }
  void SetP2(tPoint p) { m_x2 = p.x; m_y2 = p.y; }
  void SetP3(tPoint p) { m_x3 = p.x; m_y3 = p.y; }
  int32_t GetTextSize() const { return m_textSize; }
  int32_t GetWidth() const { return m_width; }
  int32_t GetExtWidth() const { return m_extWidth; }
  int32_t GetExtLength() const { return m_extLength; }
  int32_t GetExtOffset() const { return m_extOffset; }
  int GetTextRatio() const { return m_textRatio; }
  int GetType() const { return m_type; }
  int GetUnit() const { return m_unit; }
  bool GetUnitVisible() const { return m_visible; }
  int GetPrecision() const { return m_precision; }
  bool GetLockedField() const { return m_locked; }
  void SetTextSize(int32_t value) { m_textSize = value; }
  void SetWidth(int32_t value) { m_width = value; }
  void SetExtWidth(int32_t value) { m_extWidth = value; }
  void SetExtLength(int32_t value) { m_extLength = value; }
  void SetExtOffset(int32_t value) { m_extOffset = value; }
  void SetTextRatio(int value) { m_textRatio = uint8_t(value); }
  void SetType(int value) { m_type = value; }
  void SetUnit(int value) { m_unit = uint8_t(value); }
  void SetUnitVisible(bool on) { m_visible = on; }
  void SetPrecision(int value) { m_precision = value; }
  void SetLayer(int layer) { m_layer = uint8_t(layer); }
  void SetLocked(bool on) { m_locked = on; }

  // Property-record fillers (values with their marks).
  void FillLineProperties(tObjectProperties& properties) const;
  void FillTypeProperty(tObjectProperties& properties) const;
  void FillUnitProperties(tObjectProperties& properties) const;
  void FillThirdPoint(tObjectProperties& properties) const;

  // ---- geometry ----

  // The points as they follow a move under the transformation (move marks
  // 0x10, 0x20, 0x40); unchanged without marks.
  void GetMovedPoints(const tTransform& transform, tPoint points[3]) const;
  // 1, 2 or 4: the point nearest to (x, y).
  int NearestPoint(int32_t x, int32_t y) const;
  // Moves the label point (angle: P2) to its normal place.
  void Recompute();
  // Builds the primitives into the lists, or draws them on the device, or,
  // with neither, normalises the points (Recompute).
  void BuildPrimitives(tPrimitiveLists* lists, AnyPlotDevice* device, const tTransform& transform,
                       const cEditParameters* parameters = nullptr);
  // The label text as drawn (with the degree sign for angles).
  QString LabelText() const;
  // Follows the cursor while the DIMENSION command places the dimension.
  void TrackCursor(int32_t x, int32_t y, int flags);

  // ---- undoable changes ----

  bool ChangeDtype(int value) override;
  // width, extwidth, extlength, extoffset; mask bits 0x10, 0x20, 0x40, 0x80.
  bool ChangeDline(int width, int extWidth, int extLength, int extOffset, int mask) override;
  // mask bits 1 unit, 2 visible, 4 precision.
  bool ChangeDunit(uint8_t unit, uint8_t visible, int precision, int mask) override;
  bool ChangeGroupRefs(const QStringList& groupNames) override;
  bool ChangeLayer(uint8_t value) override;
  bool ChangeRatio(uint8_t value) override;
  bool ChangeSize(int value) override;
  bool ChangeLocked(bool locked) override;
  bool SetProperties(tObjectProperties& properties) override;
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;
  bool CanChangeProperty(int propertyId) const override;

  // ---- oAny ----

  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  oAny* Duplicate() const override { return new oDimension(*this); }
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  tRect GetBoundingRect() const override;
  uint32_t MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags) override;
  bool IsLocked() const override { return m_locked; }
  int GetLayer() const override { return m_layer; }
  void Transform(const tTransform& transform, bool flag) override;
  QString GetClassName() const override { return QStringLiteral("Dimension"); }
  void GetReferencePoint(int32_t& x, int32_t& y) const override;
  bool PassesCopyFilter(tCopyFilter&) const override { return true; }
  const cBitSet& GetPropertyIds() const override;
  const cBitSet& GetSecondaryPropertyIds() const override;
  bool MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked) override;
  void Pick(int32_t x, int32_t y, cPickList& pickList) override;
  uint32_t GetPickCategory() const override { return DIMENSION_PICK_CATEGORY; }
  bool TransformPoints(const tTransform& transform) override;
  bool IsOnLayer(int layer) const override { return layer == m_layer; }
  void WriteXml(cXmlWriter& writer) const override;

  // Sets the move marks of the whole dimension.
  void MarkWholeForMove();

private:
  void CopyFields(const oDimension& other);
  // The three points for picking: P3 of a diameter dimension that equals P2
  // is replaced by the midpoint of P1 and P2.
  void PickPoints(tPoint points[3]) const;

  int32_t m_x1 = 0, m_y1 = 0;
  int32_t m_x2 = 0, m_y2 = 0;
  int32_t m_x3 = 0, m_y3 = 0;
  bool m_locked = false;
  int32_t m_textSize = DIMENSION_DEFAULT_TEXT_SIZE;
  int32_t m_width = DIMENSION_DEFAULT_WIDTH;
  int32_t m_extWidth = 0;
  int32_t m_extLength = 0;
  int32_t m_extOffset = 0;
  uint8_t m_layer = 0;
  uint8_t m_textRatio = 8;
  int32_t m_type = DIMENSION_PARALLEL;
  uint8_t m_unit = 1;
  bool m_visible = false;
  int32_t m_precision = 2;
};

// Reads a <dimension> element into a new dimension handed to the owner
// (oAny::AddChild); a missing or refused layer stops reading.
void ReadDimensionXml(cXmlReader& reader, oAny* parent);
