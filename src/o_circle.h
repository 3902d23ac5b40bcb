// Circles: a ring of a given width around a centre on one layer, or a filled
// disc when the width is 0, with the <circle> element.
//
// Boards, packages, symbols and sheets hold circles; holes make a temporary
// filled circle of their drill when they are decomposed. While its
// circumference is grabbed (move marks present but mark 0x10 clear) a move
// changes the radius instead of the position.
#pragma once

#include "o_any.h"

#include <QString>

#include <cstdint>

class cXmlReader;
struct tMpafPolygon;

// Largest radius of a circle (1000 mm) and largest width read from a file
// (200 mm).
constexpr int32_t CIRCLE_MAX_RADIUS = 320000000;
constexpr int32_t CIRCLE_MAX_WIDTH = 64000000;

class oCircle : public oAny
{
public:
  TALVO_KIND_CAST(Circle)

  explicit oCircle(oAny* parent = nullptr);
  oCircle(const oCircle& other);
  oCircle& operator=(const oCircle&) = delete;
  ~oCircle() override;

  // Sets all five values without undo and without clamping.
  void Set(int32_t x, int32_t y, int32_t radius, int32_t width, int layer);
  // Clamps the radius to CIRCLE_MAX_RADIUS; a different value becomes one
  // undoable step. Answers whether the radius changed.
  bool ChangeRadius(int32_t radius);
  // Centre and radius as a move under the transformation leaves them: the
  // whole circle moves, or, while the circumference is grabbed, the centre
  // stays and the radius follows the moved point (x + radius, y).
  void GetPlacedGeometry(const tTransform& transform, int32_t& x, int32_t& y, int32_t& radius) const;
  // Whether the circumference is grabbed (move marks present, 0x10 clear).
  bool IsCircumferenceGrabbed() const;

  // Writes the outline on the layer grown by the clearance at the header
  // (which must have room for a ring of quadrilaterals) and answers the next
  // header; null when the circle is not on the layer. Flag bit 0x4 chooses a
  // coarser tolerance (0x8 the coarsest).
  tMpafPolygon* AddOutlinePolygon(tMpafPolygon* at, int32_t clearance, int layer, int flags) const;

  // The selection protocol with its answer byte: `flags` bit 26 asks for
  // edge picking, `click` is the click flag; *answer (when given) becomes 1
  // when the circumference was grabbed.
  bool MarkForSelectionAnswer(int32_t x, int32_t y, uint32_t flags, bool click, uint8_t* answer);

  // Plain field access (no undo).
  int32_t X() const { return m_x; }
  int32_t Y() const { return m_y; }
  int32_t GetRadius() const { return m_radius; }
  int32_t GetWidth() const { return m_width; }
  bool GetLockedField() const { return m_locked; }
  void SetPosition(int32_t x, int32_t y)
  {
    m_x = x;
    m_y = y;
  }
  void SetRadius(int32_t radius) { m_radius = radius; }
  void SetWidth(int32_t width) { m_width = width; }
  void SetLayer(int layer) { m_layer = uint8_t(layer); }
  void SetLockedField(bool locked) { m_locked = locked; }

  // ---- oAny ----

  bool CanChangeProperty(int propertyId) const override;
  bool ChangeGroupRefs(const QStringList& groupNames) override;
  bool ChangeLayer(uint8_t value) override;
  // Layer, radius, width, then rotation and position together (a move),
  // locked flag and group references.
  bool SetProperties(tObjectProperties& properties) override;
  bool ChangeWidth(int value) override;
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  oAny* Duplicate() const override { return new oCircle(*this); }
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  tRect GetBoundingRect() const override;
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;
  uint32_t MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags) override;
  bool IsLocked() const override { return m_locked; }
  int GetLayer() const override { return m_layer; }
  bool ChangeLocked(bool locked) override;
  // The CIRCLE command's rubber band: the radius follows the cursor (x, y).
  void MovePoint(int x, int y, int snap) override;
  void Transform(const tTransform& transform, bool keepEmpty) override;
  QString GetClassName() const override { return QStringLiteral("Circle"); }
  void GetReferencePoint(int32_t& x, int32_t& y) const override;
  bool PassesCopyFilter(tCopyFilter& filter) const override;
  const cBitSet& GetPropertyIds() const override;
  const cBitSet& GetSecondaryPropertyIds() const override;
  bool MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked) override;
  void Pick(int32_t x, int32_t y, cPickList& pickList) override;
  uint32_t GetPickCategory() const override { return 8576; }
  // The layer asked for, then the precision flags (0x4, 0x8).
  bool AddOutline(cContourCollector& collector, int32_t clearance, int layer, int flags) override;
  bool TransformPoints(const tTransform& transform) override;
  bool IsOnLayer(int layer) const override { return layer == m_layer; }
  void WriteXml(cXmlWriter& writer) const override;

private:
  int32_t m_x = 0;
  int32_t m_y = 0;
  bool m_locked = false;
  int32_t m_radius = 0;
  int32_t m_width = 0;
  uint8_t m_layer = 0;
};

// Reads one <circle> element and hands the new circle to the parent
// (oAny::AddChild). A missing or unusable layer stops reading the file.
void ReadCircleXml(cXmlReader& reader, oAny* parent);
