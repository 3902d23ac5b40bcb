// Rectangles: a filled rectangle on one layer, turned about its centre by an
// orientation word, with the <rectangle> element.
//
// Boards, packages, symbols and sheets hold rectangles; the RECT command
// builds them, and the DRC, WINDOW and GROUP commands show the area being
// chosen with one. The stored corners are those of the unturned rectangle
// and are kept ordered (x1 <= x2, y1 <= y2), except while the rectangle is
// being created and hangs at the cursor (flag RECT_CREATING).
#pragma once

#include "o_any.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class cXmlReader;
struct tMpafPolygon;

// Flag word bit: the object is being created and follows the cursor.
constexpr uint32_t RECT_CREATING = 0x2000;

class oRectangle : public oAny
{
public:
  TALVO_KIND_CAST(Rectangle)

  explicit oRectangle(oAny* parent = nullptr);
  oRectangle(const oRectangle& other);
  oRectangle& operator=(const oRectangle&) = delete;
  ~oRectangle() override;

  // Stores the corners, ordered unless the rectangle is being created.
  void SetCorners(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  // SetCorners, then layer and rotation; no undo.
  void Set(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int layer, tRotation rotation);

  int32_t X1() const { return m_x1; }
  int32_t Y1() const { return m_y1; }
  int32_t X2() const { return m_x2; }
  int32_t Y2() const { return m_y2; }
  int32_t GetWidth() const;
  int32_t GetHeight() const;
  // ((x1 + x2) / 2, (y1 + y2) / 2), halves truncated toward zero.
  tPoint GetCentre() const;
  bool GetLockedField() const { return m_locked; }
  void SetLockedField(bool locked) { m_locked = locked; }
  void SetLayer(int layer) { m_layer = uint8_t(layer); }
  void SetRotation(tRotation rotation) { m_rotation = rotation; }

  // The four corners (x2, y2), (x1, y2), (x1, y1), (x2, y1); turned about
  // the centre when the rotation word is not 0.
  std::array<tPoint, 4> GetCornerPoints() const;
  // The move-mark code (0x30 ... 0xE0, or 0) that a pick at the point
  // selects: the outer thirds of each direction.
  uint32_t GetMoveMarks(int32_t x, int32_t y) const;
  // The corners (x1, y1, x2, y2) after the edges that the move marks select
  // follow the point; unchanged without marks, for the whole-object code
  // 0xF0 and when the result would have no width or height.
  std::array<int32_t, 4> GetMovedCorners(int32_t x, int32_t y) const;

  // Writes the outline on the layer grown by the clearance at the header
  // and answers the next header; null when not on the layer.
  tMpafPolygon* AddOutlinePolygon(tMpafPolygon* at, int32_t clearance, int layer, int flags) const;

  // The selection protocol with its answer byte: `flags` bit 26 asks for
  // edge picking, `click` is the click flag; *answer (when given) becomes 1
  // when an edge was grabbed.
  bool MarkForSelectionAnswer(int32_t x, int32_t y, uint32_t flags, bool click, uint8_t* answer);

  // ---- oAny ----

  tRotation GetRotation() const override { return m_rotation; }
  bool CanChangeProperty(int propertyId) const override;
  bool ChangeGroupRefs(const QStringList& groupNames) override;
  bool ChangeLayer(uint8_t value) override;
  // Layer, the two points, rotation (a move about the centre), locked flag
  // and group references; false when the move refused.
  bool SetProperties(tObjectProperties& properties) override;
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  oAny* Duplicate() const override { return new oRectangle(*this); }
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  tRect GetBoundingRect() const override;
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;
  uint32_t MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags) override;
  bool IsLocked() const override { return m_locked; }
  int GetLayer() const override { return m_layer; }
  bool ChangeLocked(bool locked) override;
  // The RECT command's rubber band: the first corner stays, the second
  // follows the cursor (x, y).
  void MovePoint(int x, int y, int snap) override;
  void Transform(const tTransform& transform, bool keepEmpty) override;
  QString GetClassName() const override { return QStringLiteral("Rectangle"); }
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
  // The move-mark code of the flag word when it is partial (neither 0 nor
  // 0xF0), else 0.
  uint32_t PartialMarks() const;

  int32_t m_x1 = 0;
  int32_t m_y1 = 0;
  int32_t m_x2 = 0;
  int32_t m_y2 = 0;
  bool m_locked = false;
  tRotation m_rotation;
  uint8_t m_layer = 0;
};

// The corners of a rectangle-like object (x1, y1, x2, y2) after the edges
// that a move-mark code selects take the point's coordinates: 0x30 x1, 0x50
// y1, 0x70 x1 and y1, 0xA0 y2, 0xB0 x1 and y2, 0xC0 x2, 0xD0 x2 and y1, 0xE0
// x2 and y2; other codes change nothing. Answers whether the code selects
// anything.
bool ApplyMoveMarks(uint32_t code, int32_t x, int32_t y, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2);

// Reads one <rectangle> element and hands the new rectangle to the parent
// (oAny::AddChild). A missing or unusable layer stops reading the file.
void ReadRectangleXml(cXmlReader& reader, oAny* parent);
