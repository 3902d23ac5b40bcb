// Frames: corners and border strips, rendering of lines and labels,
// selection, the column and row grid and the <frame> element.

#include "o_frame.h"

#include "decomposer.h"
#include "textreaders.h"
#include "o_drawin.h"
#include "o_rectangle.h"
#include "o_text.h"
#include "o_wire.h"
#include "objectproperties.h"
#include "objref.h"
#include "objectxml.h"
#include "parsexml.h"
#include "picklist.h"
#include "anyplotdevice.h"
#include "settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace
{
constexpr uint32_t kMoveMarks = 0x0F0;
constexpr uint32_t kEdgePicking = 0x4000000;
constexpr int kLabelRatio = 8;
constexpr int kLabelFont = 1;  // proportional
// The line advance of a label (the default line distance of 50 percent).
constexpr int32_t kLabelLineAdvance = FRAME_TEXT_SIZE + FRAME_TEXT_SIZE / 2;

int32_t Half(int32_t a, int32_t b) { return int32_t((int64_t(a) + b) / 2); }

int32_t PointToSegmentDistance(tPoint a, tPoint b, tPoint p)
{
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  const double lengthSquared = dx * dx + dy * dy;
  double t = 0;
  if (lengthSquared > 0)
    t = std::max(0.0, std::min(1.0, ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / lengthSquared));
  const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  const double d = std::sqrt(ex * ex + ey * ey);
  return d >= 2147483647.0 ? 2147483647 : int32_t(d);
}


// The label of index k (1-based): a letter from "A" or a decimal number.
QString LabelText(int k, bool letters) { return letters ? QString(QChar(64 + k)) : QString::number(k); }

// The index that the i-th division (1-based, counted from the top or the
// left) of n carries for a signed count.
int LabelIndex(int i, int n, int signedCount) { return signedCount > 0 ? i : n - i + 1; }
}  // namespace


oFrame::oFrame(oAny* parent) : oAny(parent) {}

oFrame::oFrame(const oFrame& other)
    : oAny(other), m_x1(other.m_x1), m_y1(other.m_y1), m_x2(other.m_x2), m_y2(other.m_y2), m_locked(other.m_locked),
      m_layer(other.m_layer), m_columns(other.m_columns), m_rows(other.m_rows), m_borderLeft(other.m_borderLeft),
      m_borderTop(other.m_borderTop), m_borderRight(other.m_borderRight), m_borderBottom(other.m_borderBottom)
{
}

oFrame::~oFrame() = default;

void oFrame::SetCorners(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
  if (!HasFlags(RECT_CREATING))
  {
    if (x1 > x2)
      std::swap(x1, x2);
    if (y1 > y2)
      std::swap(y1, y2);
  }
  m_x1 = x1;
  m_y1 = y1;
  m_x2 = x2;
  m_y2 = y2;
}

void oFrame::Set(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int layer, int columns, int rows, int borderMask)
{
  SetCorners(x1, y1, x2, y2);
  m_layer = uint8_t(layer);
  m_columns = int8_t(columns);
  m_rows = int8_t(rows);
  SetBorderMask(borderMask);
}

int oFrame::GetBorderMask() const
{
  return (m_borderBottom ? FRAME_BORDER_BOTTOM : 0) | (m_borderRight ? FRAME_BORDER_RIGHT : 0) |
         (m_borderTop ? FRAME_BORDER_TOP : 0) | (m_borderLeft ? FRAME_BORDER_LEFT : 0);
}

void oFrame::SetBorderMask(int mask)
{
  m_borderBottom = (mask & FRAME_BORDER_BOTTOM) != 0;
  m_borderRight = (mask & FRAME_BORDER_RIGHT) != 0;
  m_borderTop = (mask & FRAME_BORDER_TOP) != 0;
  m_borderLeft = (mask & FRAME_BORDER_LEFT) != 0;
}

void oFrame::OrderedCorners(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const
{
  x1 = std::min(m_x1, m_x2);
  x2 = std::max(m_x1, m_x2);
  y1 = std::min(m_y1, m_y2);
  y2 = std::max(m_y1, m_y2);
}

void oFrame::GetCorners(const tTransform& transform, tCorners* outer, tCorners* inner) const
{
  int32_t x1 = m_x1, y1 = m_y1, x2 = m_x2, y2 = m_y2;
  const uint32_t marks = GetFlags() & kMoveMarks;
  if (marks != 0 && marks != kMoveMarks)
  {
    // Only the grabbed edges follow the move.
    int32_t mx1 = x1, my1 = y1, mx2 = x2, my2 = y2;
    int32_t ax = 0, ay = 0, bx = 0, by = 0;
    ApplyMoveMarks(marks, transform.TranslationX(), transform.TranslationY(), ax, ay, bx, by);
    mx1 += ax;
    my1 += ay;
    mx2 += bx;
    my2 += by;
    x1 = mx1;
    y1 = my1;
    x2 = mx2;
    y2 = my2;
  }
  else
  {
    transform.TransformPoint(x1, y1);
    transform.TransformPoint(x2, y2);
  }
  if (marks != 0 && (x1 == x2 || y1 == y2))
  {
    x1 = m_x1;
    y1 = m_y1;
    x2 = m_x2;
    y2 = m_y2;
  }
  const int32_t minX = std::min(x1, x2), maxX = std::max(x1, x2);
  const int32_t minY = std::min(y1, y2), maxY = std::max(y1, y2);
  const tCorners o = {tPoint{minX, minY}, tPoint{maxX, minY}, tPoint{maxX, maxY}, tPoint{minX, maxY}};
  if (outer)
    *outer = o;
  if (inner)
  {
    const int32_t b = FRAME_BORDER_WIDTH;
    const int32_t left = m_borderLeft ? b : 0, right = m_borderRight ? b : 0;
    const int32_t bottom = m_borderBottom ? b : 0, top = m_borderTop ? b : 0;
    *inner = {tPoint{o[0].x + left, o[0].y + bottom}, tPoint{o[1].x - right, o[1].y + bottom},
              tPoint{o[2].x - right, o[2].y - top}, tPoint{o[3].x + left, o[3].y - top}};
  }
}

void oFrame::Render(tFramePrimitives* collector, AnyPlotDevice* device, const tTransform& transform) const
{
  const int layer = transform.IsMirrored() ? PartnerLayer(m_layer) : m_layer;
  tCorners outer, inner;
  GetCorners(transform, &outer, &inner);
  const bool large = std::llabs(int64_t(outer[1].x) - outer[0].x) > 2 * int64_t(FRAME_BORDER_WIDTH) &&
                     std::llabs(int64_t(outer[3].y) - outer[0].y) > 2 * int64_t(FRAME_BORDER_WIDTH);

  // Which way the labels run on the drawing.
  int columns = m_columns, rows = m_rows;
  bool columnLetters = false, rowLetters = true;
  const tRotation rotation = transform.Rotation();
  if (rotation.IsOrthogonal())
  {
    tRotation back(rotation);
    back.SetAngle(-rotation.Angle());
    tTransform(back, 0, 0).TransformPoint(columns, rows);
    if (rotation.Angle() == 1024 || rotation.Angle() == 3072)
    {
      columnLetters = true;
      rowLetters = false;
    }
  }

  auto line = [&](tPoint a, tPoint b, int32_t width) {
    if (device)
      device->WideLine(a.x, a.y, b.x, b.y, width, layer);
    if (collector)
    {
      oWire* wire = new oWire(const_cast<oFrame*>(this));
      wire->Set(a.x, a.y, b.x, b.y, width, layer, WIRE_STYLE_CONTINUOUS);
      collector->wires.append(wire);
    }
  };
  auto label = [&](int32_t x, int32_t y, const QString& text) {
    if (device)
      device->ColoredText(FRAME_TEXT_SIZE, kLabelRatio, kLabelFont, tTransform(rotation, x, y), text, layer,
                          ALIGN_CENTER, kLabelLineAdvance, device->LayerColor(layer));
    if (collector)
    {
      oText* item = new oText(const_cast<oFrame*>(this));
      item->SetProperties(x, y, FRAME_TEXT_SIZE, kLabelRatio, kLabelFont, tRotation(), layer, text, ALIGN_CENTER);
      collector->texts.append(item);
    }
  };
  // The rows of a side strip between the outer and the inner x.
  auto rowStrip = [&](int32_t outerX, int32_t innerX) {
    const int n = std::abs(rows);
    if (n == 0)
      return;
    const int32_t top = inner[3].y;
    const int32_t h = int32_t((int64_t(inner[3].y) - inner[0].y) / n);
    for (int i = 1; i <= n; ++i)
    {
      const int32_t y = int32_t(int64_t(top) - int64_t(i) * h);
      if (i < n)
        line(tPoint{outerX, y}, tPoint{innerX, y}, FRAME_INNER_LINE_WIDTH);
      label(Half(innerX, outerX), y + h / 2, LabelText(LabelIndex(i, n, rows), rowLetters));
    }
  };
  // The columns of a bottom or top strip between the outer and the inner y.
  auto columnStrip = [&](int32_t outerY, int32_t innerY) {
    const int n = std::abs(columns);
    if (n == 0)
      return;
    const int32_t left = inner[0].x;
    const int32_t w = int32_t((int64_t(inner[1].x) - inner[0].x) / n);
    for (int i = 1; i <= n; ++i)
    {
      const int32_t x = int32_t(int64_t(left) + int64_t(i) * w);
      if (i < n)
        line(tPoint{x, outerY}, tPoint{x, innerY}, FRAME_INNER_LINE_WIDTH);
      label(x - w / 2, Half(innerY, outerY), LabelText(LabelIndex(i, n, columns), columnLetters));
    }
  };

  // Left, bottom, right, top.
  line(outer[3], outer[0], FRAME_OUTER_LINE_WIDTH);
  if (large && m_borderLeft)
  {
    line(inner[3], inner[0], FRAME_INNER_LINE_WIDTH);
    rowStrip(outer[0].x, inner[0].x);
  }
  line(outer[0], outer[1], FRAME_OUTER_LINE_WIDTH);
  if (large && m_borderBottom)
  {
    line(inner[0], inner[1], FRAME_INNER_LINE_WIDTH);
    columnStrip(outer[0].y, inner[0].y);
  }
  line(outer[1], outer[2], FRAME_OUTER_LINE_WIDTH);
  if (large && m_borderRight)
  {
    line(inner[1], inner[2], FRAME_INNER_LINE_WIDTH);
    rowStrip(outer[1].x, inner[1].x);
  }
  line(outer[2], outer[3], FRAME_OUTER_LINE_WIDTH);
  if (large && m_borderTop)
  {
    line(inner[2], inner[3], FRAME_INNER_LINE_WIDTH);
    columnStrip(outer[3].y, inner[3].y);
  }
}

// ---- property changes ----

bool oFrame::CanChangeProperty(int propertyId) const
{
  switch (propertyId)
  {
    case PROP_LAYER:
    case PROP_COLUMNS:
    case PROP_ROWS:
    case PROP_BORDER:
    case PROP_POSITION:
    case PROP_POSITION2:
    case PROP_GROUP_REFS:
      return !m_locked;
    default:
      return false;
  }
}

bool oFrame::ChangeBorder(int value)
{
  if (value == GetBorderMask())
    return false;
  ChangeWithUndo([this, value] { SetBorderMask(value); });
  return true;
}

bool oFrame::ChangeColumns(int value)
{
  // Counts beyond the file's range would not survive a save and load.
  if (value == m_columns || value < -FRAME_MAX_COLUMNS || value > FRAME_MAX_COLUMNS)
    return false;
  ChangeWithUndo([this, value] { m_columns = int8_t(value); });
  return true;
}

bool oFrame::ChangeRows(int value)
{
  if (value == m_rows || value < -FRAME_MAX_ROWS || value > FRAME_MAX_ROWS)
    return false;
  ChangeWithUndo([this, value] { m_rows = int8_t(value); });
  return true;
}

bool oFrame::ChangeGroupRefs(const QStringList& groupNames)
{
  return LeaveGroupsNotNamed(this, groupNames);
}

bool oFrame::ChangeLayer(uint8_t value)
{
  if (value == m_layer)
    return false;
  ChangeWithUndo([this, value] { m_layer = value; });
  return true;
}

bool oFrame::ChangeLocked(bool locked)
{
  if (locked == m_locked)
    return false;
  ChangeWithUndo([this, locked] { m_locked = locked; });
  return true;
}

bool oFrame::SetProperties(tObjectProperties& properties)
{
  if (properties.TakeChanged(PROP_LAYER))
    ChangeLayer(properties.Layer);
  if (properties.TakeChanged(PROP_COLUMNS))
    ChangeColumns(properties.Columns);
  if (properties.TakeChanged(PROP_ROWS))
    ChangeRows(properties.Rows);
  if (properties.TakeChanged(PROP_BORDER))
    ChangeBorder(properties.Border);
  auto takePoint = [&properties](int moveId, int xId, int yId) {
    const bool x = properties.TakeChanged(xId);
    const bool y = properties.TakeChanged(yId);
    return properties.TakeChanged(moveId) || x || y;
  };
  const bool first = takePoint(PROP_POSITION, PROP_X, PROP_Y);
  const bool second = takePoint(PROP_POSITION2, PROP_X2, PROP_Y2);
  if (first || second)
  {
    const int32_t x1 = properties.X + properties.DeltaX, y1 = properties.Y + properties.DeltaY;
    const int32_t x2 = properties.X2 + properties.DeltaX2, y2 = properties.Y2 + properties.DeltaY2;
    ChangeWithUndo([this, x1, y1, x2, y2] { SetCorners(x1, y1, x2, y2); });
  }
  if (properties.TakeChanged(PROP_LOCKED))
    ChangeLocked(properties.Locked);
  if (properties.TakeChanged(PROP_GROUP_REFS))
    ChangeGroupRefs(properties.Groups);
  return true;
}

void oFrame::GetProperties(tObjectProperties& properties, bool) const
{
  auto present = [&](int id, int changeId) { properties.MarkPresent(id, CanChangeProperty(changeId)); };
  properties.X = m_x1;
  properties.Y = m_y1;
  present(PROP_POSITION, PROP_POSITION);
  present(PROP_X, PROP_POSITION);
  present(PROP_Y, PROP_POSITION);
  properties.X2 = m_x2;
  properties.Y2 = m_y2;
  present(PROP_POSITION2, PROP_POSITION2);
  present(PROP_X2, PROP_POSITION2);
  present(PROP_Y2, PROP_POSITION2);
  properties.Locked = m_locked;
  properties.MarkPresent(PROP_LOCKED, true);
  properties.Layer = m_layer;
  present(PROP_LAYER, PROP_LAYER);
  properties.Columns = m_columns;
  present(PROP_COLUMNS, PROP_COLUMNS);
  properties.Rows = m_rows;
  present(PROP_ROWS, PROP_ROWS);
  properties.Border = GetBorderMask();
  present(PROP_BORDER, PROP_BORDER);
  if (CanJoinGroup() && !GetGroupRefs().isEmpty())
  {
    properties.Groups = GetGroupRefNames(this);
    present(PROP_GROUP_REFS, PROP_GROUP_REFS);
  }
}

const cBitSet& oFrame::GetPropertyIds() const
{
  static const cBitSet ids{PROP_LAYER,  PROP_COLUMNS,  PROP_ROWS,      PROP_BORDER,
                           PROP_LOCKED, PROP_POSITION, PROP_POSITION2, cBitSet::BSE};
  return ids;
}

const cBitSet& oFrame::GetSecondaryPropertyIds() const
{
  static const cBitSet ids{46, 48, 74, 86, 134, cBitSet::BSE};
  return ids;
}

// ---- copies ----

bool oFrame::IsEqual(const oAny& other) const
{
  const oFrame* f = other.AsFrame();
  return f && f->m_x1 == m_x1 && f->m_y1 == m_y1 && f->m_x2 == m_x2 && f->m_y2 == m_y2 && f->m_layer == m_layer &&
         f->m_columns == m_columns && f->m_rows == m_rows && f->GetBorderMask() == GetBorderMask();
}

void oFrame::Exchange(oAny& other)
{
  oFrame* f = other.AsFrame();
  if (!f || f == this)
    return;
  ExchangeRootData(*f);
  std::swap(m_x1, f->m_x1);
  std::swap(m_y1, f->m_y1);
  std::swap(m_x2, f->m_x2);
  std::swap(m_y2, f->m_y2);
  std::swap(m_locked, f->m_locked);
  std::swap(m_layer, f->m_layer);
  std::swap(m_columns, f->m_columns);
  std::swap(m_rows, f->m_rows);
  std::swap(m_borderLeft, f->m_borderLeft);
  std::swap(m_borderTop, f->m_borderTop);
  std::swap(m_borderRight, f->m_borderRight);
  std::swap(m_borderBottom, f->m_borderBottom);
}

bool oFrame::PassesCopyFilter(tCopyFilter& filter) const
{
  const bool boardSide = filter.option1 || filter.option3;
  const bool refused = boardSide ? (m_layer >= 88 && m_layer <= 99) : (m_layer >= 1 && m_layer <= 80);
  return refused ? oAny::PassesCopyFilter(filter) : true;
}

// ---- geometry ----

tRect oFrame::GetBoundingRect() const
{
  tRect rect;
  rect.Set(m_x1, m_y1, m_x2, m_y2);
  return rect.Grow(FRAME_OUTER_LINE_WIDTH);
}

void oFrame::GetReferencePoint(int32_t& x, int32_t& y) const
{
  int32_t x1, y1, x2, y2;
  OrderedCorners(x1, y1, x2, y2);
  x = Half(x1, x2);
  y = Half(y1, y2);
  const uint32_t marks = GetFlags() & kMoveMarks;
  if (marks == 0 || marks == kMoveMarks)
    return;
  // The grabbed edges' coordinates, the centre's where the code leaves them
  // open: apply the code to a marker rectangle.
  int32_t ax1 = 0, ay1 = 0, ax2 = 0, ay2 = 0;
  ApplyMoveMarks(marks, 1, 1, ax1, ay1, ax2, ay2);
  if (ax1)
    x = x1;
  else if (ax2)
    x = x2;
  if (ay1)
    y = y1;
  else if (ay2)
    y = y2;
}

void oFrame::MovePoint(int x, int y, int) { SetCorners(m_x1, m_y1, x, y); }

void oFrame::Transform(const tTransform& transform, bool)
{
  tCorners outer;
  GetCorners(transform, &outer, nullptr);
  const tPoint low = outer[0], high = outer[2];
  ChangeWithUndo([this, low, high] { SetCorners(low.x, low.y, high.x, high.y); });
}

bool oFrame::TransformPoints(const tTransform& transform)
{
  transform.TransformPoint(m_x1, m_y1);
  transform.TransformPoint(m_x2, m_y2);
  if (transform.IsMirrored())
    m_layer = uint8_t(PartnerLayer(m_layer));
  return true;
}

// ---- selection and picking ----

uint32_t oFrame::MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags)
{
  if (!(flags & MARK_AREA_KEEP_MARKS))
    ClearFlags(OBJ_SELECTED);
  if (!IsSelectable(layerTable))
    return 0;
  tCorners outer;
  GetCorners(tTransform::Identity(), &outer, nullptr);
  for (int i = 0; i < 4; ++i)
    if (area.Contains(outer[i].x, outer[i].y))
      SetFlags(1u << i);
  return HasFlags(OBJ_SELECTED) ? 1024 : 0;
}

bool oFrame::MarkForSelectionAnswer(int32_t x, int32_t y, uint32_t flags, bool click, uint8_t* answer)
{
  if (HasFlags(OBJ_PICK_CANDIDATE) && !HasFlags(OBJ_PICK_CONTAINER))
  {
    SetFlags(OBJ_PICK_CONTAINER);
    if (flags & kEdgePicking)
    {
      int32_t x1, y1, x2, y2;
      OrderedCorners(x1, y1, x2, y2);
      const int64_t cx = Half(x1, x2), cy = Half(y1, y2);
      const int64_t w3 = (int64_t(x2) - x1) / 3, h3 = (int64_t(y2) - y1) / 3;
      if (x - cx > w3)
        SetFlags(0xC0);
      else if (cx - x > w3)
        SetFlags(0x30);
      if (y - cy > h3)
        SetFlags(0xA0);
      else if (cy - y > h3)
        SetFlags(0x50);
      if (answer && HasFlags(kMoveMarks))
        *answer = 1;
    }
    else
      SetFlags(kMoveMarks);
  }
  else if (click && HasFlags(OBJ_ANY_SELECTED))
    SetFlags(0x2F0);
  return (GetFlags() & 0xFF) > 15;
}

bool oFrame::MarkForSelection(int32_t x, int32_t y, int value, cBitSet, bool alsoMarked)
{
  return MarkForSelectionAnswer(x, y, uint32_t(value), alsoMarked, nullptr);
}

void oFrame::Pick(int32_t x, int32_t y, cPickList& pickList)
{
  if (!pickList.Accepts(this))
    return;
  tCorners outer;
  GetCorners(tTransform::Identity(), &outer, nullptr);
  int32_t best = cPickList::kNoDistance;
  for (int i = 0; i < 4; ++i)
    best = std::min(best, PointToSegmentDistance(outer[i], outer[(i + 1) % 4], tPoint{x, y}));
  pickList.Add(this, best);
}

// ---- drawing and decomposition ----

void oFrame::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& givenTransform)
{
  if (!device)
    return;
  const tTransform& transform = m_locked ? tTransform::Identity() : givenTransform;
  const int layer = transform.IsMirrored() ? PartnerLayer(m_layer) : m_layer;
  if (!IsLayerShown(parameters, layer))
    return;
  Render(nullptr, device, transform);
}

bool oFrame::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  if (!decomposer.Visit(this, transform))
    return false;
  tFramePrimitives parts;
  Render(&parts, nullptr, tTransform::Identity());
  for (oWire* wire : parts.wires)
    decomposer.Visit(wire, transform);
  for (oText* text : parts.texts)
    decomposer.Visit(text, transform);
  return true;
}

// ---- the column and row grid ----

tFrameGrid::tFrameGrid(const oFrame& frame, tRotation placementRotation, tPoint origin) : m_origin(origin)
{
  tRotation inverse(placementRotation);
  if (!placementRotation.IsMirrored())
    inverse.SetAngle(-placementRotation.Angle());
  m_inverse = tTransform(inverse, 0, 0);
  frame.GetCorners(tTransform::Identity(), nullptr, &m_inner);
  m_columns = frame.GetColumns();
  m_rows = frame.GetRows();
  const int64_t width = int64_t(m_inner[1].x) - m_inner[0].x;
  const int64_t height = int64_t(m_inner[3].y) - m_inner[0].y;
  m_columnWidth = m_columns ? int32_t(width / std::abs(m_columns)) : 0;
  m_rowHeight = m_rows ? int32_t(height / std::abs(m_rows)) : 0;
}

void tFrameGrid::Locate(int32_t x, int32_t y, int& column, int& row) const
{
  int px = int(int64_t(x) - m_origin.x), py = int(int64_t(y) - m_origin.y);
  m_inverse.TransformPoint(px, py);
  const int columns = std::abs(m_columns), rows = std::abs(m_rows);
  const int32_t left = m_inner[0].x, right = m_inner[1].x;
  const int32_t bottom = m_inner[0].y, top = m_inner[3].y;

  column = 0;
  if (columns != 0)
  {
    if (px < left)
      column = 1;
    else if (px > right)
      column = columns;
    else if (m_columnWidth != 0)
      column = int(std::min<int64_t>((int64_t(px) - left) / m_columnWidth + 1, columns));
    if (m_columns < 0 && column != 0)
      column = columns - column + 1;
  }
  row = 0;
  if (rows != 0)
  {
    if (py < bottom)
      row = rows;
    else if (py > top)
      row = 1;
    else if (m_rowHeight != 0)
      row = int(std::min<int64_t>((int64_t(top) - py) / m_rowHeight + 1, rows));
    if (m_rows < 0 && row != 0)
      row = rows - row + 1;
  }
}

// ---- the <frame> element ----

void oFrame::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  writer << "<frame" << XmlCoordinate("x1", m_x1) << XmlCoordinate("y1", m_y1) << XmlCoordinate("x2", m_x2)
         << XmlCoordinate("y2", m_y2);
  XmlWriteLocked(writer, m_locked);
  writer << XmlAttribute("columns", int(m_columns)) << XmlAttribute("rows", int(m_rows))
         << XmlAttribute("layer", int(m_layer)) << XmlEnumAttribute("border-left", m_borderLeft ? 1 : 0, 1)
         << XmlEnumAttribute("border-top", m_borderTop ? 1 : 0, 1)
         << XmlEnumAttribute("border-right", m_borderRight ? 1 : 0, 1)
         << XmlEnumAttribute("border-bottom", m_borderBottom ? 1 : 0, 1);
  if (CanJoinGroupFlagged())
    XmlWriteGroupRefs(writer, this);
  writer << "/>\n";
}

void ReadFrameXml(cXmlReader& reader, oAny* parent)
{
  std::unique_ptr<oFrame> frame(new oFrame(parent));
  QString groupRefs;
  int32_t corners[4] = {0, 0, 0, 0};
  const char* const cornerNames[4] = {"x1", "y1", "x2", "y2"};
  int borderMask = frame->GetBorderMask();
  const struct
  {
    const char* name;
    int bit;
  } borders[] = {{"border-left", FRAME_BORDER_LEFT},
                 {"border-top", FRAME_BORDER_TOP},
                 {"border-right", FRAME_BORDER_RIGHT},
                 {"border-bottom", FRAME_BORDER_BOTTOM}};
  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    int integer = 0;
    bool flag = false;
    int corner = -1;
    for (int k = 0; k < 4; ++k)
      if (key == QLatin1String(cornerNames[k]))
        corner = k;
    int borderBit = 0;
    for (const auto& border : borders)
      if (key == QLatin1String(border.name))
        borderBit = border.bit;
    if (corner >= 0)
    {
      valid = XmlGetCoordinate(value, integer);
      if (valid)
        corners[corner] = integer;
    }
    else if (borderBit)
    {
      valid = XmlGetBool(value, flag);
      if (valid)
        borderMask = flag ? (borderMask | borderBit) : (borderMask & ~borderBit);
    }
    else if (key == QLatin1String("columns"))
    {
      valid = XmlGetInt(value, integer) && integer >= -FRAME_MAX_COLUMNS && integer <= FRAME_MAX_COLUMNS;
      if (valid)
        frame->SetColumns(integer);
    }
    else if (key == QLatin1String("rows"))
    {
      valid = XmlGetInt(value, integer) && integer >= -FRAME_MAX_ROWS && integer <= FRAME_MAX_ROWS;
      if (valid)
        frame->SetRows(integer);
    }
    else if (key == QLatin1String("layer"))
    {
      valid = XmlGetLayerChoice(value, *frame, integer);
      if (valid)
        frame->SetLayer(integer);
    }
    else if (key == QLatin1String("locked"))
    {
      valid = XmlGetBool(value, flag);
      if (valid)
        frame->SetLockedField(flag);
    }
    else if (key == QLatin1String("grouprefs"))
      XmlGetString(value, groupRefs);
    else
      return false;
    return true;
  });
  frame->SetCorners(corners[0], corners[1], corners[2], corners[3]);
  frame->SetBorderMask(borderMask);

  XmlSkipChildElements(reader);

  if (frame->GetLayer() == 0)
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("layer"));
    return;
  }
  XmlAdoptReadObject(parent, std::move(frame), groupRefs);
}
