// Rectangles: corners and rotation, edge moves, selection, drawing, outlines
// and the <rectangle> element.

#include "o_rectangle.h"

#include "decomposer.h"
#include "o_drawin.h"
#include "o_wire.h"
#include "objectproperties.h"
#include "objref.h"
#include "objectxml.h"
#include "parsexml.h"
#include "picklist.h"
#include "anyplotdevice.h"
#include "polygonengine.h"
#include "settings.h"
#include "units.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{
constexpr uint32_t kMoveMarks = 0x0F0;
constexpr uint32_t kEdgePicking = 0x4000000;

// Which of x1, x2, y1, y2 a move-mark code selects.
struct tSelectedEdges
{
  bool x1 = false, x2 = false, y1 = false, y2 = false;
};

tSelectedEdges EdgesOfCode(uint32_t code)
{
  tSelectedEdges e;
  switch (code)
  {
    case 0x30: e.x1 = true; break;
    case 0x50: e.y1 = true; break;
    case 0x70: e.x1 = e.y1 = true; break;
    case 0xA0: e.y2 = true; break;
    case 0xB0: e.x1 = e.y2 = true; break;
    case 0xC0: e.x2 = true; break;
    case 0xD0: e.x2 = e.y1 = true; break;
    case 0xE0: e.x2 = e.y2 = true; break;
    default: break;
  }
  return e;
}

// The point turned about the centre by the orientation word.
tPoint TurnAbout(tPoint p, tPoint centre, tRotation rotation)
{
  const tTransform turn(rotation, centre.x, centre.y, centre.x, centre.y);
  turn.TransformPoint(p.x, p.y);
  return p;
}

// The angle alone, negated.
tRotation NegatedAngle(tRotation rotation) { return tRotation(uint16_t((4096 - rotation.Angle()) & 0x0FFF)); }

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

int PrecisionClass(int flags) { return !(flags & 4) ? -1 : (flags & 8) ? -4 : -2; }


int32_t Half(int32_t a, int32_t b) { return int32_t((int64_t(a) + b) / 2); }
}  // namespace

bool ApplyMoveMarks(uint32_t code, int32_t x, int32_t y, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2)
{
  const tSelectedEdges e = EdgesOfCode(code & kMoveMarks);
  if (e.x1)
    x1 = x;
  if (e.x2)
    x2 = x;
  if (e.y1)
    y1 = y;
  if (e.y2)
    y2 = y;
  return e.x1 || e.x2 || e.y1 || e.y2;
}

oRectangle::oRectangle(oAny* parent) : oAny(parent) {}

oRectangle::oRectangle(const oRectangle& other)
    : oAny(other), m_x1(other.m_x1), m_y1(other.m_y1), m_x2(other.m_x2), m_y2(other.m_y2), m_locked(other.m_locked),
      m_rotation(other.m_rotation), m_layer(other.m_layer)
{
}

oRectangle::~oRectangle() = default;

void oRectangle::SetCorners(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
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

void oRectangle::Set(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int layer, tRotation rotation)
{
  SetCorners(x1, y1, x2, y2);
  m_layer = uint8_t(layer);
  m_rotation = rotation;
}

int32_t oRectangle::GetWidth() const { return int32_t(std::llabs(int64_t(m_x2) - m_x1)); }

int32_t oRectangle::GetHeight() const { return int32_t(std::llabs(int64_t(m_y2) - m_y1)); }

tPoint oRectangle::GetCentre() const { return tPoint{Half(m_x1, m_x2), Half(m_y1, m_y2)}; }

uint32_t oRectangle::PartialMarks() const
{
  const uint32_t code = GetFlags() & kMoveMarks;
  return code == kMoveMarks ? 0 : code;
}

std::array<tPoint, 4> oRectangle::GetCornerPoints() const
{
  std::array<tPoint, 4> corners = {tPoint{m_x2, m_y2}, tPoint{m_x1, m_y2}, tPoint{m_x1, m_y1}, tPoint{m_x2, m_y1}};
  if (m_rotation.Word() != 0)
  {
    const tPoint c = GetCentre();
    corners[0] = TurnAbout(corners[0], c, m_rotation);
    corners[1] = TurnAbout(corners[1], c, m_rotation);
    corners[2] = tPoint{int32_t(2 * int64_t(c.x) - corners[0].x), int32_t(2 * int64_t(c.y) - corners[0].y)};
    corners[3] = tPoint{int32_t(2 * int64_t(c.x) - corners[1].x), int32_t(2 * int64_t(c.y) - corners[1].y)};
  }
  return corners;
}

uint32_t oRectangle::GetMoveMarks(int32_t x, int32_t y) const
{
  const tPoint c = GetCentre();
  const tPoint p = TurnAbout(tPoint{x, y}, c, NegatedAngle(m_rotation));
  const int64_t w3 = GetWidth() / 3, h3 = GetHeight() / 3;
  uint32_t code = 0;
  if (p.x > c.x + w3)
    code = 0xC0;
  else if (p.x < c.x - w3)
    code = 0x30;
  if (p.y > c.y + h3)
    code |= 0xA0;
  else if (p.y < c.y - h3)
    code |= 0x50;
  return code;
}

std::array<int32_t, 4> oRectangle::GetMovedCorners(int32_t x, int32_t y) const
{
  const std::array<int32_t, 4> unchanged = {m_x1, m_y1, m_x2, m_y2};
  if ((GetFlags() & 0xFF) < 16)
    return unchanged;
  const tPoint c = GetCentre();
  const tPoint p = TurnAbout(tPoint{x, y}, c, NegatedAngle(m_rotation));
  int32_t x1 = m_x1, y1 = m_y1, x2 = m_x2, y2 = m_y2;
  if (!ApplyMoveMarks(GetFlags(), p.x, p.y, x1, y1, x2, y2) || x1 == x2 || y1 == y2)
    return unchanged;
  // For a turned rectangle the centre moves along the turned axes, so that
  // the edges that were not grabbed stay where they are on the drawing.
  const int32_t dx = Half(x1, x2) - c.x, dy = Half(y1, y2) - c.y;
  int32_t tx = dx, ty = dy;
  tTransform(tRotation(uint16_t(m_rotation.Angle())), 0, 0).TransformPoint(tx, ty);
  const int32_t sx = tx - dx, sy = ty - dy;
  return {x1 + sx, y1 + sy, x2 + sx, y2 + sy};
}

// ---- property changes ----

bool oRectangle::CanChangeProperty(int propertyId) const
{
  switch (propertyId)
  {
    case PROP_LAYER:
    case PROP_ROTATION:
    case PROP_GROUP_REFS:
      return !m_locked;
    case PROP_POSITION:
    case PROP_POSITION2:
      return m_rotation.Word() == 0 && !m_locked;
    default:
      return false;
  }
}

bool oRectangle::ChangeGroupRefs(const QStringList& groupNames)
{
  return LeaveGroupsNotNamed(this, groupNames);
}

bool oRectangle::ChangeLayer(uint8_t value)
{
  if (value == m_layer)
    return false;
  ChangeWithUndo([this, value] { m_layer = value; });
  return true;
}

bool oRectangle::ChangeLocked(bool locked)
{
  if (locked == m_locked)
    return false;
  ChangeWithUndo([this, locked] { m_locked = locked; });
  return true;
}

bool oRectangle::SetProperties(tObjectProperties& properties)
{
  bool result = true;
  if (properties.TakeChanged(PROP_LAYER))
    ChangeLayer(properties.Layer);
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
  if (properties.TakeChanged(PROP_ROTATION))
  {
    const tPoint c = GetCentre();
    tRotation rotation(properties.Rotation);
    result = Move(rotation, c.x, c.y, 0, 0, false);
  }
  if (properties.TakeChanged(PROP_LOCKED))
    ChangeLocked(properties.Locked);
  if (properties.TakeChanged(PROP_GROUP_REFS))
    ChangeGroupRefs(properties.Groups);
  return result;
}

void oRectangle::GetProperties(tObjectProperties& properties, bool multiple) const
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
  properties.Rotation = m_rotation.Word();
  present(PROP_ROTATION, PROP_ROTATION);
  const cEditParameters* parameters = GetEditParameters();
  if (parameters && !multiple)
  {
    properties.WidthText = parameters->SnapGrid().FormatValue(int32_t(int64_t(m_x2) - m_x1));
    properties.HeightText = parameters->SnapGrid().FormatValue(int32_t(int64_t(m_y2) - m_y1));
    properties.MarkPresent(PROP_WIDTH_TEXT);
    properties.MarkPresent(PROP_HEIGHT_TEXT);
  }
  if (CanJoinGroup() && !GetGroupRefs().isEmpty())
  {
    properties.Groups = GetGroupRefNames(this);
    present(PROP_GROUP_REFS, PROP_GROUP_REFS);
  }
}

const cBitSet& oRectangle::GetPropertyIds() const
{
  static const cBitSet ids{PROP_LAYER, PROP_ROTATION, 51, PROP_LOCKED, PROP_POSITION, PROP_POSITION2, cBitSet::BSE};
  return ids;
}

const cBitSet& oRectangle::GetSecondaryPropertyIds() const
{
  static const cBitSet ids{46, 48, 74, 83, 86, 127, 134, cBitSet::BSE};
  return ids;
}

// ---- copies ----

bool oRectangle::IsEqual(const oAny& other) const
{
  const oRectangle* r = other.AsRectangle();
  return r && r->m_x1 == m_x1 && r->m_y1 == m_y1 && r->m_x2 == m_x2 && r->m_y2 == m_y2 &&
         r->m_rotation == m_rotation && r->m_layer == m_layer;
}

void oRectangle::Exchange(oAny& other)
{
  oRectangle* r = other.AsRectangle();
  if (!r || r == this)
    return;
  ExchangeRootData(*r);
  std::swap(m_x1, r->m_x1);
  std::swap(m_y1, r->m_y1);
  std::swap(m_x2, r->m_x2);
  std::swap(m_y2, r->m_y2);
  std::swap(m_locked, r->m_locked);
  std::swap(m_rotation, r->m_rotation);
  std::swap(m_layer, r->m_layer);
}

bool oRectangle::PassesCopyFilter(tCopyFilter& filter) const
{
  // Board and package targets take no schematic layers; sheets and symbols
  // take no board layers and no angles off the right angles.
  const bool boardSide = filter.option1 || filter.option3;
  const bool refused = boardSide ? (m_layer >= 88 && m_layer <= 99)
                                 : ((m_layer >= 1 && m_layer <= 80) || (m_rotation.Angle() & 0x3FF) != 0);
  return refused ? oAny::PassesCopyFilter(filter) : true;
}

// ---- geometry ----

tRect oRectangle::GetBoundingRect() const
{
  tRect rect;
  if (m_rotation.Word() == 0)
    return rect.Set(m_x1, m_y1, m_x2, m_y2);
  const std::array<tPoint, 4> corners = GetCornerPoints();
  rect.Set(corners[0].x, corners[0].y, corners[0].x, corners[0].y);
  for (const tPoint& p : corners)
    rect.IncludePoint(p.x, p.y);
  return rect;
}

void oRectangle::GetReferencePoint(int32_t& x, int32_t& y) const
{
  const tPoint c = GetCentre();
  const uint32_t partial = PartialMarks();
  if (!partial)
  {
    x = c.x;
    y = c.y;
    return;
  }
  const tSelectedEdges e = EdgesOfCode(partial);
  tPoint p{e.x1 ? m_x1 : e.x2 ? m_x2 : c.x, e.y1 ? m_y1 : e.y2 ? m_y2 : c.y};
  if (m_rotation.Word() != 0)
    p = TurnAbout(p, c, m_rotation);
  x = p.x;
  y = p.y;
}

void oRectangle::MovePoint(int x, int y, int) { SetCorners(m_x1, m_y1, x, y); }

void oRectangle::Transform(const tTransform& transform, bool)
{
  if (PartialMarks())
  {
    int32_t x = 0, y = 0;
    GetReferencePoint(x, y);
    transform.TransformPoint(x, y);
    const std::array<int32_t, 4> c = GetMovedCorners(x, y);
    ChangeWithUndo([this, c] { SetCorners(c[0], c[1], c[2], c[3]); });
    return;
  }
  const tTransform copy = transform;
  ChangeWithUndo([this, copy] { TransformPoints(copy); });
}

bool oRectangle::TransformPoints(const tTransform& transform)
{
  // The corners follow the centre's displacement, so that the size stays
  // exact; the turn is kept in the rotation word.
  const tPoint c = GetCentre();
  int32_t x = c.x, y = c.y;
  transform.TransformPoint(x, y);
  const int32_t dx = x - c.x, dy = y - c.y;
  m_x1 += dx;
  m_x2 += dx;
  m_y1 += dy;
  m_y2 += dy;
  m_rotation.Add(transform.Rotation());
  if (transform.IsMirrored())
    m_layer = uint8_t(PartnerLayer(m_layer));
  return true;
}

// ---- selection and picking ----

uint32_t oRectangle::MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags)
{
  if (!(flags & MARK_AREA_KEEP_MARKS))
    ClearFlags(OBJ_SELECTED);
  if (!IsSelectable(layerTable))
    return 0;
  const std::array<tPoint, 4> corners = GetCornerPoints();
  for (int i = 0; i < 4; ++i)
    if (area.Contains(corners[i].x, corners[i].y))
      SetFlags(1u << i);
  return HasFlags(OBJ_SELECTED) ? 1024 : 0;
}

bool oRectangle::MarkForSelectionAnswer(int32_t x, int32_t y, uint32_t flags, bool click, uint8_t* answer)
{
  if (HasFlags(OBJ_PICK_CANDIDATE) && !HasFlags(OBJ_PICK_CONTAINER))
  {
    SetFlags(OBJ_PICK_CONTAINER);
    if (flags & kEdgePicking)
    {
      const uint32_t code = GetMoveMarks(x, y);
      if (code)
        SetFlags(code);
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

bool oRectangle::MarkForSelection(int32_t x, int32_t y, int value, cBitSet, bool alsoMarked)
{
  return MarkForSelectionAnswer(x, y, uint32_t(value), alsoMarked, nullptr);
}

void oRectangle::Pick(int32_t x, int32_t y, cPickList& pickList)
{
  if (!pickList.Accepts(this))
    return;
  const std::array<tPoint, 4> corners = GetCornerPoints();
  int32_t best = cPickList::kNoDistance;
  for (int i = 0; i < 4; ++i)
    best = std::min(best, PointToSegmentDistance(corners[i], corners[(i + 1) % 4], tPoint{x, y}));
  pickList.Add(this, best);
}

// ---- drawing and outlines ----

bool oRectangle::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  return decomposer.Visit(this, transform);
}

void oRectangle::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& givenTransform)
{
  if (!device)
    return;
  const tTransform& transform = m_locked ? tTransform::Identity() : givenTransform;
  const int layer = transform.IsMirrored() ? PartnerLayer(m_layer) : m_layer;
  if (!IsLayerShown(parameters, layer))
    return;
  int32_t x = 0, y = 0, width = 0, height = 0;
  tRotation rotation = m_rotation;
  if (PartialMarks())
  {
    // The rubber band while an edge is dragged: the corners the moved
    // reference point gives, in the rectangle's own rotation.
    int32_t rx = 0, ry = 0;
    GetReferencePoint(rx, ry);
    transform.TransformPoint(rx, ry);
    const std::array<int32_t, 4> c = GetMovedCorners(rx, ry);
    x = int32_t((int64_t(c[0]) + c[2]) / 2);
    y = int32_t((int64_t(c[1]) + c[3]) / 2);
    width = std::abs(c[2] - c[0]);
    height = std::abs(c[3] - c[1]);
  }
  else
  {
    const tPoint centre = GetCentre();
    tTransform placement = transform;
    placement.Compose(rotation, centre.x, centre.y);
    x = centre.x;
    y = centre.y;
    transform.TransformPoint(x, y);
    width = GetWidth();
    height = GetHeight();
  }
  if (width == 1)
    width = 2;
  if (height == 1)
    height = 2;
  if (device->ClipMode() == 0 && !device->IsCircleVisible(x, y, 3 * (std::max(width, height) / 2)))
    return;
  device->Rectangle(x, y, width, height, layer, 0, &rotation);
}

tMpafPolygon* oRectangle::AddOutlinePolygon(tMpafPolygon* at, int32_t clearance, int layer, int flags) const
{
  if (!at || !IsOnLayer(layer))
    return nullptr;
  const tPoint c = GetCentre();
  return at->AddRoundedRectangle(c.x, c.y, GetWidth(), GetHeight(), clearance, 0, tTransform(m_rotation, 0, 0),
                                 PrecisionClass(flags));
}

bool oRectangle::AddOutline(cContourCollector& collector, int32_t clearance, int layer, int)
{
  if (!IsOnLayer(layer))
    return false;
  // The grown rectangle as a plain segment along its width, turned with it.
  const tPoint c = GetCentre();
  const int32_t reach = int32_t(std::min<int64_t>(GetWidth() / 2 + int64_t(clearance), 2147483647));
  tPoint start{c.x - reach, c.y};
  tPoint end{c.x + reach, c.y};
  if (m_rotation.Word() != 0)
  {
    start = TurnAbout(start, c, m_rotation);
    end = TurnAbout(end, c, m_rotation);
  }
  collector.AddSegment(start, end, int32_t(std::min<int64_t>(GetHeight() + 2 * int64_t(clearance), 2147483647)));
  return true;
}

// ---- the <rectangle> element ----

void oRectangle::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  writer << "<rectangle" << XmlCoordinate("x1", m_x1) << XmlCoordinate("y1", m_y1) << XmlCoordinate("x2", m_x2)
         << XmlCoordinate("y2", m_y2);
  XmlWriteLocked(writer, m_locked);
  writer << XmlAttribute("layer", int(m_layer)) << XmlRotationAttribute("rot", m_rotation);
  if (CanJoinGroupFlagged())
    XmlWriteGroupRefs(writer, this);
  writer << "/>\n";
}

void ReadRectangleXml(cXmlReader& reader, oAny* parent)
{
  std::unique_ptr<oRectangle> rectangle(new oRectangle(parent));
  QString groupRefs;
  int32_t corners[4] = {0, 0, 0, 0};
  const char* const cornerNames[4] = {"x1", "y1", "x2", "y2"};
  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    int integer = 0;
    bool flag = false;
    int corner = -1;
    for (int k = 0; k < 4; ++k)
      if (key == QLatin1String(cornerNames[k]))
        corner = k;
    if (corner >= 0)
    {
      valid = XmlGetCoordinate(value, integer);
      if (valid)
        corners[corner] = integer;
    }
    else if (key == QLatin1String("layer"))
    {
      valid = XmlGetLayerChoice(value, *rectangle, integer);
      if (valid)
        rectangle->SetLayer(integer);
    }
    else if (key == QLatin1String("locked"))
    {
      valid = XmlGetBool(value, flag);
      if (valid)
        rectangle->SetLockedField(flag);
    }
    else if (key == QLatin1String("rot"))
    {
      tRotation rotation;
      valid = rotation.Parse(value.toString());
      if (valid)
        rectangle->SetRotation(rotation);
    }
    else if (key == QLatin1String("grouprefs"))
      XmlGetString(value, groupRefs);
    else
      return false;
    return true;
  });
  rectangle->SetCorners(corners[0], corners[1], corners[2], corners[3]);

  XmlSkipChildElements(reader);

  if (rectangle->GetLayer() == 0)
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("layer"));
    return;
  }
  XmlAdoptReadObject(parent, std::move(rectangle), groupRefs);
}
