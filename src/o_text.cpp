// Texts: data, text variables, geometry, drawing, undoable changes and the
// <text> element.

#include "o_text.h"

#include "decomposer.h"
#include "textreaders.h"
#include "o_attribute.h"
#include "o_drawin.h"
#include "o_instance.h"
#include "o_wire.h"
#include "objectproperties.h"
#include "objref.h"
#include "optionvalues.h"
#include "objectxml.h"
#include "parsexml.h"
#include "picklist.h"
#include "anyplotdevice.h"
#include "settings.h"
#include "vectortext.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <memory>

const char* const TextFontKeywords[] = {"vector", "proportional", "fixed", nullptr};
const char* const TextAlignKeywords[] = {"bottom-left", "bottom-center", "bottom-right", "center-left", "center",
                                         "center-right", "top-left", "top-center", "top-right", nullptr};

namespace
{
// The characters that select the display mode, by mode.
const QString kModeCharacters = QStringLiteral("! ~=");

int32_t Clamp32(int64_t value)
{
  return int32_t(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, value)));
}

}  // namespace

// ---- construction ----

oText::oText(oAny* owner) : oAny(owner) {}

oText::oText(const oText& other) : oAny(other) { CopyFields(other); }

oText& oText::operator=(const oText& other)
{
  if (this != &other)
  {
    oAny::operator=(other);
    CopyFields(other);
  }
  return *this;
}

oText::~oText() = default;

void oText::CopyFields(const oText& other)
{
  m_x = other.m_x;
  m_y = other.m_y;
  m_size = other.m_size;
  m_layer = other.m_layer;
  m_ratio = other.m_ratio;
  m_lineDistance = other.m_lineDistance;
  m_alignment = other.m_alignment;
  m_font = other.m_font;
  m_text = other.m_text;
  m_rotation = other.m_rotation;
  m_locked = other.m_locked;
}

void oText::SetProperties(int32_t x, int32_t y, int32_t size, int ratio, int font, tRotation rotation, int layer,
                          const QString& text, int alignment)
{
  m_x = x;
  m_y = y;
  m_size = size;
  m_ratio = uint8_t(ratio);
  m_font = font;
  m_rotation = rotation;
  m_layer = uint8_t(layer);
  m_text = text;
  m_alignment = alignment;
}


// ---- derived values ----

int32_t oText::GetLineAdvance() const
{
  return Clamp32((int64_t(m_lineDistance) + 100) * m_size / 100);
}

int oText::GetEffectiveFont(bool own) const
{
  if (own)
    return m_font;
  const oDrawing* drawing = GetDrawing();
  const AnyPlotDevice* device = drawing ? drawing->GetDevice() : nullptr;
  if (device)
  {
    if (device->AlwaysVectorFont() || device->OutputKind() >= 3)
      return TEXT_FONT_VECTOR;
  }
  return m_font;
}

bool oText::IsVariable() const { return m_text.startsWith(QLatin1Char('>')); }

bool oText::IsParamDirective() const
{
  const QString first = m_text.section(QLatin1Char('\n'), 0, 0);
  return first.contains(QLatin1String(".PARAM"), Qt::CaseInsensitive);
}

bool oText::KeepOldVectorFont() const
{
  const oDrawing* drawing = GetDrawing();
  return drawing && drawing->GetKeepOldVectorFont();
}

// ---- text variables ----

QString oText::GetDisplayText() const
{
  if (!m_text.startsWith(QLatin1Char('>')) || m_text.size() == 1)
    return m_text;
  const oDrawing* drawing = GetDrawing();
  if (!drawing)
    return m_text;
  // The instance being drawn, else the edited sheet, board, package or symbol.
  const oAny* context = InstanceVariableContext(drawing);
  if (!context)
    context = drawing->GetEditedObject();
  if (!context)
    return m_text;

  QString name = m_text.mid(1);
  for (QChar& c : name)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
      c = QChar(c.unicode() - 'a' + 'A');
  int mode = TEXT_SHOW_VALUE;
  const int selector = kModeCharacters.indexOf(name.at(name.size() - 1));
  if (selector >= 0)
  {
    mode = selector;
    name.chop(1);
  }

  const oInstance* instance = context->AsInstance();
  const QString value = instance ? instance->GetAttributeValueMode(name, mode, false)
                                 : context->GetAttributeValue(name, QString(), 0);
  if (value.isNull())
    return m_text;

  QString shown;
  switch (mode)
  {
  case TEXT_SHOW_OFF:
    break;
  case TEXT_SHOW_NAME:
    shown = name;
    break;
  case TEXT_SHOW_BOTH:
    shown = name + QStringLiteral(" = ") + value;
    break;
  default:
    shown = value;
    break;
  }
  if (shown.isEmpty())
  {
    const oAny* owner = GetParent();
    if (owner && (owner->AsBoard() || owner->AsSheet()))
      shown = QStringLiteral(" ");
  }
  return shown;
}

// ---- geometry ----

void oText::MeasureLines(QStringList& lines, QVector<int32_t>& widths, int32_t& widest) const
{
  lines = GetDisplayText().split(QLatin1Char('\n'));
  widths.clear();
  widest = 0;
  const bool legacy = KeepOldVectorFont() && GetEffectiveFont(false) == TEXT_FONT_VECTOR;
  for (const QString& line : lines)
  {
    const int32_t width = TextWidthCached(line, m_size, m_ratio, TEXT_FONT_VECTOR, legacy);
    widths.push_back(width);
    widest = std::max(widest, width);
  }
}

bool oText::GetTextBox(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const
{
  if (GetDisplayText().isEmpty())
    return false;
  QStringList lines;
  QVector<int32_t> widths;
  int32_t w = 0;
  MeasureLines(lines, widths, w);
  const int32_t h = Clamp32(int64_t(GetLineAdvance()) * (lines.size() - 1) + m_size);
  int32_t x = m_x;
  int32_t y = m_y;
  if (m_alignment != ALIGN_BOTTOM_LEFT)
  {
    int dx = 0, dy = 0;
    AlignmentAnchorOffset(m_alignment, w, h, dx, dy);
    x -= dx;
    y -= dy;
  }
  x1 = x;
  y1 = y - TEXT_BOX_MARGIN;
  x2 = Clamp32(int64_t(x) + w);
  y2 = Clamp32(int64_t(y) + h + TEXT_BOX_MARGIN);
  return true;
}

bool oText::GetLineBoxes(tRect& box, QVector<tRect>& boxes, bool tight) const
{
  if (GetDisplayText().isEmpty())
    return false;
  QStringList lines;
  QVector<int32_t> widths;
  int32_t w = 0;
  MeasureLines(lines, widths, w);
  const int32_t advance = GetLineAdvance();
  const int32_t h = Clamp32(int64_t(advance) * (lines.size() - 1) + m_size);
  int64_t left = m_x;
  int64_t bottom = m_y;
  if (m_alignment != ALIGN_BOTTOM_LEFT)
  {
    int dx = 0, dy = 0;
    AlignmentAnchorOffset(m_alignment, w, h, dx, dy);
    left -= dx;
    bottom -= dy;
  }
  const int column = AlignmentColumn(m_alignment);
  int64_t descender = int64_t(std::lround(m_size * 0.44));
  if (GetEffectiveFont(false) == TEXT_FONT_VECTOR && KeepOldVectorFont())
    descender = m_size / 3;
  const int64_t above = std::max<int64_t>(int64_t(m_ratio) * m_size / 100 * 2 + 16256, descender);
  const int64_t side = m_size / 3;

  boxes.clear();
  box = tRect();
  for (int i = lines.size() - 1, row = 0; i >= 0; --i, ++row)
  {
    const int64_t spare = int64_t(w) - widths.at(i);
    const int64_t shift = column == 1 ? spare / 2 : column == 2 ? spare : 0;
    const int64_t lx = left + shift;
    const int64_t baseline = bottom + int64_t(advance) * row;
    tRect line(Clamp32(lx), Clamp32(baseline), Clamp32(lx + widths.at(i)), Clamp32(baseline + m_size));
    if (!tight)
      line = tRect(Clamp32(lx - side), Clamp32(baseline - side), Clamp32(lx + widths.at(i) + side),
                   Clamp32(baseline + m_size + above));
    boxes.push_front(line);
    box.Unite(line);
  }
  return true;
}

bool oText::GetOutlineBox(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const
{
  tRect box;
  QVector<tRect> boxes;
  if (!GetLineBoxes(box, boxes, false))
    return false;
  box.Get(x1, y1, x2, y2);
  return true;
}

tRect oText::GetBoundingRect() const
{
  int32_t x1, y1, x2, y2;
  if (!GetOutlineBox(x1, y1, x2, y2))
    return tRect::Empty();
  tRect rect(x1, y1, x2, y2);
  if (m_rotation.Word() != 0)
    rect.Transform(tTransform(m_rotation, m_x, m_y, m_x, m_y));
  rect.IncludePoint(m_x, m_y, TEXT_ORIGIN_MARGIN);
  return rect;
}

tRect oText::GetTransformedBoundingRect() const
{
  int32_t x1, y1, x2, y2;
  if (!GetTextBox(x1, y1, x2, y2))
    return tRect(0, 0, 0, 0);
  tRect rect(x1, y1, x2, y2);
  if (m_rotation.Word() != 0)
    rect.Transform(tTransform(m_rotation, m_x, m_y, m_x, m_y));
  return rect;
}

tTransform oText::ComposePlacement(const tTransform& transform) const
{
  tTransform placement = transform;
  tRotation rotation = m_rotation;
  placement.Compose(rotation, m_x, m_y);
  return placement;
}

// ---- drawing ----

void oText::DrawOrigin(AnyPlotDevice* device, int32_t x, int32_t y, int layer) const
{
  if (!device)
    return;
  const int32_t m = std::min<int32_t>(m_size / 2, TEXT_ORIGIN_MARGIN);
  if (IsLocked())
  {
    const int32_t d = 2 * m / 3;
    device->WideLine(x - d, y - d, x + d, y + d, 0, layer);
    device->WideLine(x - d, y + d, x + d, y - d, 0, layer);
  }
  else
  {
    device->WideLine(x - m, y, x + m, y, 0, layer);
    device->WideLine(x, y - m, x, y + m, 0, layer);
  }
}

bool oText::InsideElement() const
{
  if (AsAttribute())
    return false;
  for (const oAny* owner = GetParent(); owner; owner = owner->GetParent())
    if (owner->AsElement())
      return true;
  return false;
}

bool oText::NoOriginMarks(const cEditParameters* parameters) const
{
  return InstanceSuppressesOriginMarks(parameters);
}

void oText::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& givenTransform)
{
  if (!device)
    return;
  if (InstanceDrawsContactImage(parameters))
    return;
  // A locked text of a locked owner that the running operation marked stays
  // where it is, unless a copy, paste or property change is running.
  const oAny* owner = GetParent();
  const bool pinned = owner && owner->IsLocked() && owner->HasFlags(0x0F) && !HasFlags(OBJ_PICK_CANDIDATE) &&
                      m_locked;
  const tTransform& transform = pinned ? tTransform::Identity() : givenTransform;
  int layer = m_layer;
  if (transform.IsMirrored())
    layer = PartnerLayer(layer);
  oDrawing* drawing = GetDrawing();
  if (drawing && !IsLayerShown(&drawing->EditParameters(), layer))
    return;
  const QString shown = GetDisplayText();
  if (shown.isEmpty())
    return;
  const int kind = device->OutputKind();
  if (kind == 0 && device->ClipMode() == 0)
  {
    const tRect rect = GetBoundingRect().Transformed(transform);
    if (!device->IsRectVisible(rect.x1, rect.y1, rect.x2, rect.y2, 0))
      return;
  }
  const tTransform placement = ComposePlacement(transform);
  if (g_ShowTextOrigins && kind == 0 && !NoOriginMarks(parameters) && !InsideElement())
  {
    int ox = m_x, oy = m_y;
    transform.TransformPoint(ox, oy);
    DrawOrigin(device, ox, oy, layer);
  }
  device->ColoredText(m_size, m_ratio, GetEffectiveFont(false), placement, shown, layer, m_alignment,
                      GetLineAdvance(), device->LayerColor(layer));
}

// ---- decomposition ----

cTextDecomposer::cTextDecomposer(const oText* text) : m_text(text)
{
  if (const oDrawing* drawing = text ? text->GetDrawing() : nullptr)
    SetTextSettingsFrom(*drawing);
}

void cTextDecomposer::SetTarget(cDecomposer* visitor, int layer, const tTransform& transform)
{
  m_visitor = visitor;
  m_layer = layer;
  m_transform = transform;
}

void cTextDecomposer::Hand(oWire* wire)
{
  std::unique_ptr<oWire> owned(wire);
  if (m_visitor)
    m_visitor->Visit(owned.get(), tTransform::Identity());
}

void cTextDecomposer::WideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int)
{
  oWire* wire = new oWire(m_text ? m_text->GetParent() : nullptr);
  wire->Set(x1, y1, x2, y2, width, m_layer, WIRE_STYLE_CONTINUOUS);
  Hand(wire);
}

void cTextDecomposer::Arc(int32_t cx, int32_t cy, double exactRadius, int32_t width, double start, double sweep,
                          uint8_t, int)
{
  // Wires take whole radii.
  const double radius = double(RoundHalfAway(exactRadius));
  const int32_t x1 = cx + int32_t(RoundHalfAway(radius * std::cos(start)));
  const int32_t y1 = cy + int32_t(RoundHalfAway(radius * std::sin(start)));
  const int32_t x2 = cx + int32_t(RoundHalfAway(radius * std::cos(start + sweep)));
  const int32_t y2 = cy + int32_t(RoundHalfAway(radius * std::sin(start + sweep)));
  oWire* wire = new oWire(m_text ? m_text->GetParent() : nullptr);
  wire->SetCurved(x1, y1, x2, y2, width, m_layer, WIRE_STYLE_CONTINUOUS, sweep * 180.0 / M_PI, true);
  Hand(wire);
}

bool oText::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  if (!decomposer.Visit(this, transform))
    return false;
  const QString shown = GetDisplayText();
  if (shown.isEmpty())
    return true;
  cTextDecomposer device(this);
  const int layer = transform.IsMirrored() ? PartnerLayer(m_layer) : m_layer;
  device.SetTarget(&decomposer, layer, transform);
  device.Text(m_size, m_ratio, m_font, ComposePlacement(transform), shown, layer, m_alignment, GetLineAdvance(),
              QBrush());
  return true;
}

bool oText::AddOutline(cContourCollector& collector, int32_t, int layer, int flags)
{
  if (GetDisplayText().isEmpty() || !IsOnLayer(layer))
    return false;
  if (!(flags & 2) && GetEffectiveFont(false) == TEXT_FONT_VECTOR)
    return false;
  int32_t x1, y1, x2, y2;
  if (!GetOutlineBox(x1, y1, x2, y2))
    return false;
  // The box as a thick line through its middle, turned with the text.
  const tTransform turn(m_rotation, m_x, m_y, m_x, m_y);
  const int64_t height = int64_t(y2) - y1;
  const int32_t midY = int32_t((int64_t(y1) + y2) / 2);
  tPoint start{x1, midY};
  tPoint end{x2, midY};
  if (m_rotation.Word() != 0)
  {
    turn.TransformPoint(start.x, start.y);
    turn.TransformPoint(end.x, end.y);
  }
  collector.AddSegment(start, end, int32_t(std::min<int64_t>(height, INT32_MAX)));
  return true;
}

bool oText::PassesCopyFilter(tCopyFilter& filter) const
{
  bool inSet;
  if (filter.option1 || filter.option3)
    inSet = m_layer >= 88 && m_layer <= 99;
  else
    inSet = m_layer >= 1 && m_layer <= 80;
  const bool oddAngle = !m_rotation.IsOrthogonal() && (filter.option2 || filter.option3);
  if (inSet || oddAngle)
    return oAny::PassesCopyFilter(filter);
  return true;
}

// ---- comparison, copies ----

oAny* oText::Duplicate() const { return new oText(*this); }

bool oText::IsEqual(const oAny& other) const
{
  const oText* text = other.AsText();
  return text && text->m_text == m_text && text->m_alignment == m_alignment && text->m_rotation == m_rotation &&
         text->m_x == m_x && text->m_y == m_y && text->m_size == m_size && text->m_font == m_font &&
         text->m_layer == m_layer && text->m_lineDistance == m_lineDistance && text->m_ratio == m_ratio &&
         text->m_locked == m_locked;
}

void oText::Exchange(oAny& other)
{
  oText* text = other.AsText();
  if (!text || text == this)
    return;
  ExchangeRootData(*text);
  const oText saved(*this);
  CopyFields(*text);
  text->CopyFields(saved);
}

// ---- properties and changes ----

tRotation oText::GetRotation() const { return m_rotation; }
bool oText::IsLocked() const { return m_locked; }
int oText::GetLayer() const { return m_layer; }
bool oText::IsOnLayer(int layer) const { return layer == m_layer; }
QString oText::GetClassName() const { return QStringLiteral("Text"); }
uint32_t oText::GetPickCategory() const { return TEXT_PICK_CATEGORY; }

void oText::GetReferencePoint(int32_t& x, int32_t& y) const
{
  x = m_x;
  y = m_y;
}

bool oText::Uses(const oAny* object, bool) const
{
  const oLayer* layer = object ? object->AsLayer() : nullptr;
  return layer && object->GetLayer() == m_layer;
}

bool oText::CanChangeProperty(int propertyId) const
{
  switch (propertyId)
  {
  case PROP_LAYER:
  case PROP_RATIO:
  case PROP_FONT:
  case PROP_ALIGN:
  case PROP_ROTATION:
  case PROP_POSITION:
  case PROP_GROUP_REFS:
    return !m_locked;
  case PROP_SIZE:
    return true;
  case PROP_LINEDISTANCE:
  case PROP_VALUE:
    if (!AsAttribute())
      return true;
    break;
  default:
    break;
  }
  const oAny* owner = GetParent();
  return owner ? owner->CanChangeProperty(propertyId) : false;
}

bool oText::ChangeAlign(int value)
{
  if (value == m_alignment)
    return false;
  ChangeWithUndo([this, value] { m_alignment = value; });
  return true;
}

bool oText::ChangeFont(int value)
{
  if (value == m_font)
    return false;
  ChangeWithUndo([this, value] { m_font = value; });
  return true;
}

bool oText::ChangeLayer(uint8_t value)
{
  if (value == m_layer)
    return false;
  ChangeWithUndo([this, value] { m_layer = value; });
  return true;
}

bool oText::ChangeLineDistance(uint8_t value)
{
  if (value == m_lineDistance)
    return false;
  ChangeWithUndo([this, value] { m_lineDistance = value; });
  return true;
}

bool oText::ChangeRatio(uint8_t value)
{
  if (value == m_ratio || GetEffectiveFont(false) != TEXT_FONT_VECTOR)
    return false;
  ChangeWithUndo([this, value] { m_ratio = value; });
  return true;
}

bool oText::ChangeSize(int value)
{
  if (value == m_size)
    return false;
  ChangeWithUndo([this, value] { m_size = value; });
  return true;
}

bool oText::ChangeText(const QString& value)
{
  if (value == m_text)
    return false;
  ChangeWithUndo([this, value] { m_text = value; });
  return true;
}

bool oText::ChangeLocked(bool locked)
{
  if (locked == m_locked)
    return false;
  ChangeWithUndo([this, locked] { m_locked = locked; });
  return true;
}

bool oText::ChangeRotation(tRotation rotation)
{
  if (rotation.ToText() == m_rotation.ToText())
    return false;
  ChangeWithUndo([this, rotation] { m_rotation = rotation; });
  return true;
}

bool oText::ChangeGroupRefs(const QStringList& groupNames)
{
  return LeaveGroupsNotNamed(this, groupNames);
}

// ---- property records ----

const cBitSet& oText::GetPropertyIds() const
{
  static const cBitSet ids{PROP_LAYER,    PROP_SIZE,  PROP_RATIO,    PROP_FONT,     PROP_TEXT,
                           PROP_ALIGN,    PROP_LINEDISTANCE,         PROP_VALUE,    PROP_ROTATION,
                           51,            PROP_LOCKED, PROP_X,       PROP_Y,        PROP_POSITION,
                           PROP_GROUP_REFS};
  return ids;
}

bool oText::SetProperties(tObjectProperties& properties)
{
  oAny* owner = GetParent();
  bool result = owner ? owner->SetProperties(properties) : true;
  const bool rotate = properties.TakeChanged(PROP_ROTATION);
  const bool move = properties.TakeChanged(PROP_POSITION);
  if (rotate || move)
  {
    tRotation rotation(properties.Rotation);
    result = Move(rotation, properties.X, properties.Y, properties.DeltaX, properties.DeltaY, false) && result;
  }
  if (properties.TakeChanged(PROP_ALIGN))
    ChangeAlign(properties.Align);
  if (properties.TakeChanged(PROP_FONT))
    ChangeFont(properties.Font);
  if (properties.TakeChanged(PROP_LAYER))
    ChangeLayer(properties.Layer);
  if (properties.TakeChanged(PROP_LINEDISTANCE))
    ChangeLineDistance(uint8_t(properties.LineDistance));
  if (properties.TakeChanged(PROP_RATIO))
    ChangeRatio(uint8_t(properties.Ratio));
  if (properties.TakeChanged(PROP_SIZE))
    ChangeSize(properties.Size);
  if (!AsAttribute() && properties.TakeChanged(PROP_VALUE))
    ChangeText(properties.Value);
  if (properties.TakeChanged(PROP_LOCKED))
    ChangeLocked(properties.Locked);
  if (properties.TakeChanged(PROP_GROUP_REFS))
    ChangeGroupRefs(properties.Groups);
  return result;
}

void oText::GetProperties(tObjectProperties& properties, bool multiple) const
{
  if (const oAny* owner = GetParent())
    owner->GetProperties(properties, multiple);
  auto present = [&](int id) { properties.MarkPresent(id, CanChangeProperty(id)); };
  properties.Align = m_alignment;
  present(PROP_ALIGN);
  properties.X = m_x;
  properties.Y = m_y;
  present(PROP_POSITION);
  present(PROP_X);
  present(PROP_Y);
  properties.Font = m_font;
  present(PROP_FONT);
  properties.Layer = m_layer;
  present(PROP_LAYER);
  properties.LineDistance = m_lineDistance;
  present(PROP_LINEDISTANCE);
  properties.Ratio = m_ratio;
  present(PROP_RATIO);
  properties.Rotation = m_rotation.Word();
  present(PROP_ROTATION);
  properties.Size = m_size;
  present(PROP_SIZE);
  if (!AsAttribute())
  {
    properties.Locked = m_locked;
    present(PROP_LOCKED);
  }
  if (!AsAttribute() && !AsLabel() && !AsProbe())
  {
    properties.Value = m_text;
    present(PROP_VALUE);
  }
  if (CanJoinGroup() && !GetGroupRefs().isEmpty())
  {
    properties.Groups = GetGroupRefNames(this);
    present(PROP_GROUP_REFS);
  }
}

// ---- selection and picking ----

uint32_t oText::MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags)
{
  if (!(flags & MARK_AREA_KEEP_MARKS))
    ClearFlags(0x0F);
  if (IsSelectable(layerTable) && !GetDisplayText().isEmpty() && area.rect.ContainsPoint(m_x, m_y) &&
      area.Contains(m_x, m_y))
  {
    SetFlags(0x0F);
    return 1024;
  }
  return 0;
}

bool oText::MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked)
{
  if (m_locked)
    return false;
  return oAny::MarkForSelection(x, y, value, layers, alsoMarked);
}

void oText::Pick(int32_t x, int32_t y, cPickList& pickList)
{
  if (!pickList.Accepts(this) || GetDisplayText().isEmpty())
    return;
  const double distance = std::hypot(double(x) - m_x, double(y) - m_y);
  pickList.Add(this, Clamp32(int64_t(std::llround(distance))));
}

// ---- transformations ----

void oText::Transform(const tTransform& transform, bool)
{
  const oAny* owner = GetParent();
  if (owner && owner->IsLocked() && owner->HasFlags(0x0F) && !HasFlags(OBJ_PICK_CANDIDATE))
    return;
  ChangeWithUndo([this, transform] { TransformPoints(transform); });
}

bool oText::TransformPoints(const tTransform& transform)
{
  int x = m_x, y = m_y;
  transform.TransformPoint(x, y);
  m_x = x;
  m_y = y;
  m_rotation.Add(transform.Rotation());
  if (transform.IsMirrored())
    m_layer = uint8_t(PartnerLayer(m_layer));
  return true;
}

// ---- the <text> element ----

void oText::WriteXml(cXmlWriter& writer) const { WriteTextElement(writer, false); }

void oText::WriteTextElement(cXmlWriter& writer, bool attributesOnly) const
{
  if (XmlWriteMode(writer, this))
    return;
  if (!attributesOnly)
    writer << "<text";
  writer << XmlCoordinate("x", m_x) << XmlCoordinate("y", m_y);
  if (!AsProbe())
    writer << XmlEnumAttribute("locked", m_locked ? 1 : 0, 0);
  writer << XmlCoordinate("size", m_size) << XmlAttribute("layer", int(m_layer))
         << XmlEnumAttribute("font", m_font, TextFontKeywords, TEXT_FONT_PROPORTIONAL)
         << XmlIntAttribute("ratio", m_ratio, TEXT_DEFAULT_RATIO);
  if (!attributesOnly)
    writer << XmlIntAttribute("distance", m_lineDistance, TEXT_DEFAULT_LINE_DISTANCE);
  writer << XmlRotationAttribute("rot", m_rotation)
         << XmlEnumAttribute("align", m_alignment, TextAlignKeywords, ALIGN_BOTTOM_LEFT);
  if (attributesOnly)
    return;
  if (CanJoinGroup())
    XmlWriteGroupRefs(writer, this);
  if (m_text.contains(QLatin1Char('\n')))
    writer.WroteMultilineText = true;
  writer << ">" << XmlEscape(m_text) << "</text>\n";
}

void XmlReadText(cXmlReader& reader, oAny* owner)
{
  std::unique_ptr<oText> text(new oText(owner));
  QString groupRefs;

  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    int integer = 0;
    bool flag = false;
    if (XmlReadTextAttribute(key, value, *text, valid))
    {
    }
    else if (key == QLatin1String("distance"))
    {
      valid = XmlGetInt(value, integer) && integer >= 0 && integer <= TEXT_MAX_LINE_DISTANCE;
      if (valid)
        text->SetLineDistance(integer);
    }
    else if (key == QLatin1String("locked"))
    {
      valid = XmlGetBool(value, flag);
      if (valid)
        text->SetLockedField(flag);
    }
    else if (key == QLatin1String("grouprefs"))
      XmlGetString(value, groupRefs);
    else
      return false;
    return true;
  });

  QString content = XmlReadElementText(reader);
  content.replace(QLatin1Char('\t'), QLatin1Char(' '));
  text->SetText(content);

  if (text->GetLayer() == 0)
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("layer"));
    return;
  }
  XmlAdoptReadObject(owner, std::move(text), groupRefs);
}
