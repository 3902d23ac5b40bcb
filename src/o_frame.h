// Frames: a drawing frame on one layer, a rectangle outlined by a thick line
// with border strips along some of its sides that are divided into columns
// and rows and labelled with numbers and letters, with the <frame> element;
// and tFrameGrid, the column and row grid of a placed frame in which sheets
// and boards locate their objects.
//
// A positive column count numbers the columns from the left, a negative one
// from the right; a positive row count letters the rows from the top, a
// negative one from the bottom.
#pragma once

#include "o_any.h"
#include "o_dimension.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class cXmlReader;
class oText;
class oWire;

// Fixed dimensions of every frame.
constexpr int32_t FRAME_OUTER_LINE_WIDTH = 96000;  // 0.3 mm
constexpr int32_t FRAME_BORDER_WIDTH = 1219200;    // 3.81 mm
constexpr int32_t FRAME_INNER_LINE_WIDTH = 32000;  // 0.1 mm, also the division lines
constexpr int32_t FRAME_TEXT_SIZE = FRAME_BORDER_WIDTH - 4 * FRAME_OUTER_LINE_WIDTH;  // 2.61 mm
constexpr int FRAME_MAX_COLUMNS = 127;
constexpr int FRAME_MAX_ROWS = 26;

// Border mask bits.
enum eFrameBorder : int
{
  FRAME_BORDER_BOTTOM = 1,
  FRAME_BORDER_RIGHT = 2,
  FRAME_BORDER_TOP = 4,
  FRAME_BORDER_LEFT = 8
};

// The temporary lines and labels of a rendered frame (owned): the same lists
// a dimension builds its primitives into.
using tFramePrimitives = tPrimitiveLists;

class oFrame : public oAny
{
public:
  TALVO_KIND_CAST(Frame)

  using tCorners = std::array<tPoint, 4>;

  explicit oFrame(oAny* parent = nullptr);
  oFrame(const oFrame& other);
  oFrame& operator=(const oFrame&) = delete;
  ~oFrame() override;

  // Stores the corners, ordered unless the frame is being created (flag
  // 0x2000).
  void SetCorners(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  // Corners, layer, counts and border mask in one call; no undo.
  void Set(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int layer, int columns, int rows, int borderMask);
  // 1 bottom, 2 right, 4 top, 8 left.
  int GetBorderMask() const;
  void SetBorderMask(int mask);

  // The outer corners (lower left, lower right, upper right, upper left)
  // under the transformation, following partial move marks, and the inner
  // corners moved inward by the border strips that are on.
  void GetCorners(const tTransform& transform, tCorners* outer, tCorners* inner) const;
  // Draws the frame on the device, or builds its lines and labels as
  // temporary wires and texts (their parent is the frame) into the
  // collector; either may be null.
  void Render(tFramePrimitives* collector, AnyPlotDevice* device, const tTransform& transform) const;

  // The selection protocol with its answer byte: `flags` bit 26 asks for
  // edge picking, `click` is the click flag; *answer (when given) becomes 1
  // when a move mark was set by edge picking.
  bool MarkForSelectionAnswer(int32_t x, int32_t y, uint32_t flags, bool click, uint8_t* answer);

  int32_t X1() const { return m_x1; }
  int32_t Y1() const { return m_y1; }
  int32_t X2() const { return m_x2; }
  int32_t Y2() const { return m_y2; }
  int GetColumns() const { return m_columns; }
  int GetRows() const { return m_rows; }
  bool GetLockedField() const { return m_locked; }
  void SetLockedField(bool locked) { m_locked = locked; }
  void SetLayer(int layer) { m_layer = uint8_t(layer); }
  void SetColumns(int columns) { m_columns = int8_t(columns); }
  void SetRows(int rows) { m_rows = int8_t(rows); }

  // ---- oAny ----

  bool CanChangeProperty(int propertyId) const override;
  bool ChangeBorder(int value) override;
  // Column counts outside -127..127 and row counts outside -26..26 are
  // refused (false), as the reader would refuse them.
  bool ChangeColumns(int value) override;
  bool ChangeGroupRefs(const QStringList& groupNames) override;
  bool ChangeLayer(uint8_t value) override;
  // Layer, columns, rows, border mask, the two points, locked flag and
  // group references; answers true.
  bool SetProperties(tObjectProperties& properties) override;
  bool ChangeRows(int value) override;
  // The frame itself, then (when the visitor asks for its parts) its lines
  // and labels as temporary wires and texts.
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override;
  void Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) override;
  oAny* Duplicate() const override { return new oFrame(*this); }
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  tRect GetBoundingRect() const override;
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;
  uint32_t MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags) override;
  bool IsLocked() const override { return m_locked; }
  int GetLayer() const override { return m_layer; }
  bool ChangeLocked(bool locked) override;
  // The FRAME command's rubber band: the first corner stays, the second
  // follows the cursor (x, y).
  void MovePoint(int x, int y, int snap) override;
  void Transform(const tTransform& transform, bool keepEmpty) override;
  QString GetClassName() const override { return QStringLiteral("Frame"); }
  void GetReferencePoint(int32_t& x, int32_t& y) const override;
  bool PassesCopyFilter(tCopyFilter& filter) const override;
  const cBitSet& GetPropertyIds() const override;
  const cBitSet& GetSecondaryPropertyIds() const override;
  bool MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked) override;
  void Pick(int32_t x, int32_t y, cPickList& pickList) override;
  uint32_t GetPickCategory() const override { return 128; }
  bool TransformPoints(const tTransform& transform) override;
  bool IsOnLayer(int layer) const override { return layer == m_layer; }
  void WriteXml(cXmlWriter& writer) const override;

private:
  // The stored corners ordered (x1 <= x2, y1 <= y2).
  void OrderedCorners(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;

  int32_t m_x1 = 0;
  int32_t m_y1 = 0;
  int32_t m_x2 = 0;
  int32_t m_y2 = 0;
  bool m_locked = false;
  uint8_t m_layer = 0;
  int8_t m_columns = 0;
  int8_t m_rows = 0;
  bool m_borderLeft = true;
  bool m_borderTop = true;
  bool m_borderRight = true;
  bool m_borderBottom = true;
};

// The column and row grid of a frame seen through a placement (rotation
// word and origin): locates drawing points in the columns and rows that the
// frame's labels name.
class tFrameGrid
{
public:
  tFrameGrid(const oFrame& frame, tRotation placementRotation, tPoint origin);

  // Column (1 from the left) and row (1 from the top) of the point, both
  // following the numbering direction of their sign; points outside the
  // frame give the nearest column and row; 0 for a direction without
  // divisions.
  void Locate(int32_t x, int32_t y, int& column, int& row) const;

  int Columns() const { return m_columns; }
  int Rows() const { return m_rows; }
  int32_t ColumnWidth() const { return m_columnWidth; }
  int32_t RowHeight() const { return m_rowHeight; }
  const oFrame::tCorners& Inner() const { return m_inner; }

private:
  oFrame::tCorners m_inner;
  int m_columns = 0;
  int m_rows = 0;
  int32_t m_columnWidth = 0;
  int32_t m_rowHeight = 0;
  tTransform m_inverse;
  tPoint m_origin;
};

// Reads one <frame> element and hands the new frame to the parent
// (oAny::AddChild). A missing or unusable layer stops reading the file.
void ReadFrameXml(cXmlReader& reader, oAny* parent);
