// Circles: geometry, selection, drawing, outlines and the <circle> element.

#include "o_circle.h"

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

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{
constexpr uint32_t kMoveMarks = 0x0F0;
constexpr uint32_t kWholeMoves = 0x010;
constexpr uint32_t kSelectionMarks = 0x2F0;
constexpr uint32_t kEdgePicking = 0x4000000;
constexpr int32_t kRangeLimit = 640000000;
constexpr double kTwoPi = 6.283185307179586;

int32_t TruncDistance(double dx, double dy)
{
  const double d = std::sqrt(dx * dx + dy * dy);
  return d >= 2147483647.0 ? 2147483647 : int32_t(d);
}

int PrecisionClass(int flags) { return !(flags & 4) ? -1 : (flags & 8) ? -4 : -2; }

}  // namespace

oCircle::oCircle(oAny* parent) : oAny(parent) {}

oCircle::oCircle(const oCircle& other)
    : oAny(other), m_x(other.m_x), m_y(other.m_y), m_locked(other.m_locked), m_radius(other.m_radius),
      m_width(other.m_width), m_layer(other.m_layer)
{
}

oCircle::~oCircle() = default;

void oCircle::Set(int32_t x, int32_t y, int32_t radius, int32_t width, int layer)
{
  m_x = x;
  m_y = y;
  m_radius = radius;
  m_width = width;
  m_layer = uint8_t(layer);
}

bool oCircle::ChangeRadius(int32_t radius)
{
  radius = std::min(radius, CIRCLE_MAX_RADIUS);
  if (radius == m_radius)
    return false;
  ChangeWithUndo([this, radius] { m_radius = radius; });
  return true;
}

bool oCircle::IsCircumferenceGrabbed() const
{
  const uint32_t marks = GetFlags() & kMoveMarks;
  return marks != 0 && !(marks & kWholeMoves);
}

void oCircle::GetPlacedGeometry(const tTransform& transform, int32_t& x, int32_t& y, int32_t& radius) const
{
  x = m_x;
  y = m_y;
  radius = m_radius;
  if (!IsCircumferenceGrabbed())
    transform.TransformPoint(x, y);
  else
  {
    const double px = double(m_x) + m_radius + transform.TranslationX();
    const double py = double(m_y) + transform.TranslationY();
    const int32_t moved = TruncDistance(px - m_x, py - m_y);
    if (moved != 0)
      radius = moved;
  }
  radius = std::min(radius, CIRCLE_MAX_RADIUS);
}

// ---- property changes ----

bool oCircle::CanChangeProperty(int propertyId) const
{
  switch (propertyId)
  {
    case PROP_LAYER:
    case PROP_WIDTH:
    case PROP_POSITION:
    case PROP_RADIUS:
    case PROP_GROUP_REFS:
      return !m_locked;
    default:
      return false;
  }
}

bool oCircle::ChangeGroupRefs(const QStringList& groupNames)
{
  return LeaveGroupsNotNamed(this, groupNames);
}

bool oCircle::ChangeLayer(uint8_t value)
{
  if (value == m_layer)
    return false;
  ChangeWithUndo([this, value] { m_layer = value; });
  return true;
}

bool oCircle::ChangeWidth(int value)
{
  if (value == m_width)
    return false;
  ChangeWithUndo([this, value] { m_width = value; });
  return true;
}

bool oCircle::ChangeLocked(bool locked)
{
  if (locked == m_locked)
    return false;
  ChangeWithUndo([this, locked] { m_locked = locked; });
  return true;
}

bool oCircle::SetProperties(tObjectProperties& properties)
{
  bool result = true;
  if (properties.TakeChanged(PROP_LAYER))
    ChangeLayer(properties.Layer);
  if (properties.TakeChanged(PROP_RADIUS))
    ChangeRadius(properties.Radius);
  if (properties.TakeChanged(PROP_WIDTH))
    ChangeWidth(properties.Width);
  const bool x = properties.TakeChanged(PROP_X);
  const bool y = properties.TakeChanged(PROP_Y);
  const bool moved = properties.TakeChanged(PROP_POSITION) || x || y;
  const bool turned = properties.TakeChanged(PROP_ROTATION);
  if (moved || turned)
  {
    tRotation rotation(properties.Rotation);
    result = Move(rotation, properties.X, properties.Y, properties.DeltaX, properties.DeltaY, false);
  }
  if (properties.TakeChanged(PROP_LOCKED))
    ChangeLocked(properties.Locked);
  if (properties.TakeChanged(PROP_GROUP_REFS))
    ChangeGroupRefs(properties.Groups);
  return result;
}

void oCircle::GetProperties(tObjectProperties& properties, bool) const
{
  auto present = [&](int id, int changeId) { properties.MarkPresent(id, CanChangeProperty(changeId)); };
  properties.X = m_x;
  properties.Y = m_y;
  present(PROP_POSITION, PROP_POSITION);
  present(PROP_X, PROP_POSITION);
  present(PROP_Y, PROP_POSITION);
  properties.Locked = m_locked;
  properties.MarkPresent(PROP_LOCKED, true);
  properties.Radius = m_radius;
  present(PROP_RADIUS, PROP_RADIUS);
  properties.Layer = m_layer;
  present(PROP_LAYER, PROP_LAYER);
  properties.Width = m_width;
  present(PROP_WIDTH, PROP_WIDTH);
  if (CanJoinGroup() && !GetGroupRefs().isEmpty())
  {
    properties.Groups = GetGroupRefNames(this);
    present(PROP_GROUP_REFS, PROP_GROUP_REFS);
  }
}

const cBitSet& oCircle::GetPropertyIds() const
{
  static const cBitSet ids{PROP_LAYER, PROP_WIDTH, PROP_LOCKED, PROP_POSITION, cBitSet::BSE};
  return ids;
}

const cBitSet& oCircle::GetSecondaryPropertyIds() const
{
  static const cBitSet ids{46, 48, 50, 74, 86, 134, cBitSet::BSE};
  return ids;
}

// ---- copies ----

bool oCircle::IsEqual(const oAny& other) const
{
  const oCircle* circle = other.AsCircle();
  return circle && circle->m_x == m_x && circle->m_y == m_y && circle->m_radius == m_radius &&
         circle->m_width == m_width && circle->m_layer == m_layer;
}

void oCircle::Exchange(oAny& other)
{
  oCircle* circle = other.AsCircle();
  if (!circle || circle == this)
    return;
  ExchangeRootData(*circle);
  std::swap(m_x, circle->m_x);
  std::swap(m_y, circle->m_y);
  std::swap(m_locked, circle->m_locked);
  std::swap(m_radius, circle->m_radius);
  std::swap(m_width, circle->m_width);
  std::swap(m_layer, circle->m_layer);
}

bool oCircle::PassesCopyFilter(tCopyFilter& filter) const
{
  // Board and package targets take no schematic layers, the others no board
  // layers.
  const bool boardSide = filter.option1 || filter.option3;
  const bool refused = boardSide ? (m_layer >= 88 && m_layer <= 99) : (m_layer >= 1 && m_layer <= 80);
  return refused ? oAny::PassesCopyFilter(filter) : true;
}

// ---- geometry ----

tRect oCircle::GetBoundingRect() const
{
  if (IsCircumferenceGrabbed())
    return tRect(-kRangeLimit, -kRangeLimit, kRangeLimit, kRangeLimit);
  const int64_t reach = int64_t(m_width / 2) + m_radius;
  tRect rect;
  rect.Set(int32_t(std::max<int64_t>(-kRangeLimit, m_x - reach)), int32_t(std::max<int64_t>(-kRangeLimit, m_y - reach)),
           int32_t(std::min<int64_t>(kRangeLimit, m_x + reach)), int32_t(std::min<int64_t>(kRangeLimit, m_y + reach)));
  return rect;
}

void oCircle::GetReferencePoint(int32_t& x, int32_t& y) const
{
  x = IsCircumferenceGrabbed() ? int32_t(std::min<int64_t>(int64_t(m_x) + m_radius, kRangeLimit)) : m_x;
  y = m_y;
}

void oCircle::MovePoint(int x, int y, int)
{
  const int32_t distance = TruncDistance(double(x) - m_x, double(y) - m_y);
  m_radius = std::min(distance, CIRCLE_MAX_RADIUS);
}

void oCircle::Transform(const tTransform& transform, bool)
{
  int32_t x = 0, y = 0, radius = 0;
  GetPlacedGeometry(transform, x, y, radius);
  const int layer = transform.IsMirrored() ? PartnerLayer(m_layer) : m_layer;
  ChangeWithUndo([this, x, y, radius, layer] {
    m_x = x;
    m_y = y;
    m_radius = radius;
    m_layer = uint8_t(layer);
  });
}

bool oCircle::TransformPoints(const tTransform& transform)
{
  transform.TransformPoint(m_x, m_y);
  if (transform.IsMirrored())
    m_layer = uint8_t(PartnerLayer(m_layer));
  return true;
}

// ---- selection and picking ----

uint32_t oCircle::MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags)
{
  if (!(flags & MARK_AREA_KEEP_MARKS))
    ClearFlags(OBJ_SELECTED);
  if (IsSelectable(layerTable) && area.Contains(m_x, m_y))
  {
    SetFlags(OBJ_SELECTED);
    return 1024;
  }
  return 0;
}

bool oCircle::MarkForSelectionAnswer(int32_t x, int32_t y, uint32_t flags, bool click, uint8_t* answer)
{
  if (HasFlags(OBJ_PICK_CANDIDATE) && !HasFlags(OBJ_PICK_CONTAINER))
  {
    SetFlags(kSelectionMarks);
    if (flags & kEdgePicking)
    {
      const double distance = std::sqrt((double(x) - m_x) * (double(x) - m_x) + (double(y) - m_y) * (double(y) - m_y));
      if (distance > double((2 * int64_t(m_radius)) / 3))
      {
        ClearFlags(kWholeMoves);
        if (answer)
          *answer = 1;
      }
    }
  }
  else if (click && HasFlags(OBJ_ANY_SELECTED))
    SetFlags(kSelectionMarks);
  return (GetFlags() & 0xFF) > 15;
}

bool oCircle::MarkForSelection(int32_t x, int32_t y, int value, cBitSet, bool alsoMarked)
{
  return MarkForSelectionAnswer(x, y, uint32_t(value), alsoMarked, nullptr);
}

void oCircle::Pick(int32_t x, int32_t y, cPickList& pickList)
{
  if (!pickList.Accepts(this))
    return;
  const int64_t d = TruncDistance(double(x) - m_x, double(y) - m_y);
  int64_t candidate;
  if (m_width != 0)
  {
    int64_t edge = m_radius;
    if (std::llabs(d - m_radius) > m_width / 4)
      edge = d < m_radius ? std::max<int64_t>(0, int64_t(m_radius) - m_width / 2) : int64_t(m_radius) + m_width / 2;
    candidate = std::llabs(d - edge);
  }
  else
    candidate = d < m_radius / 2 ? d : std::llabs(d - m_radius);
  pickList.Add(this, int32_t(std::min<int64_t>(candidate, cPickList::kNoDistance)));
}

// ---- drawing and outlines ----

bool oCircle::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  return decomposer.Visit(this, transform);
}

void oCircle::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& givenTransform)
{
  if (!device)
    return;
  const tTransform& transform = m_locked ? tTransform::Identity() : givenTransform;
  const int layer = transform.IsMirrored() ? PartnerLayer(m_layer) : m_layer;
  if (!IsLayerShown(parameters, layer))
    return;
  int32_t x = 0, y = 0, radius = 0;
  GetPlacedGeometry(transform, x, y, radius);
  if (device->ClipMode() == 0)
  {
    const int64_t diameter = int64_t(m_width) + 2 * int64_t(radius);
    if (!device->IsCircleVisible(x, y, int32_t(std::min<int64_t>(diameter, 2147483647))))
      return;
  }
  // A width of 0 asks the device for a filled disc.
  device->Circle(x, y, radius, m_width, layer);
}

tMpafPolygon* oCircle::AddOutlinePolygon(tMpafPolygon* at, int32_t clearance, int layer, int flags) const
{
  if (!at || !IsOnLayer(layer))
    return nullptr;
  const int32_t half = m_width / 2;
  const int32_t outer = m_radius + half + clearance;
  const int precision = PrecisionClass(flags);
  if (m_width != 0)
  {
    const int32_t inner = m_radius - half - clearance;
    if (inner > 0)
      return at->AddRing(m_x, m_y, inner, inner, outer, outer, true, precision);
  }
  return at->AddCircle(m_x, m_y, 2 * outer, precision);
}

bool oCircle::AddOutline(cContourCollector& collector, int32_t clearance, int layer, int flags)
{
  if (!IsOnLayer(layer))
    return false;
  const int32_t half = m_width / 2;
  const int32_t outer = m_radius + half + clearance;
  const int mask = PrecisionClass(flags);
  const tPoint centre{m_x, m_y};
  if (m_width != 0 && m_radius - half - clearance > 0)
    collector.AddArcOutline(m_x, m_y, m_radius, half, clearance, 0.0, kTwoPi, true, mask);
  else
    // A line of no length with round ends is the disc.
    collector.AddThickLine(centre, centre, 2 * outer, mask);
  return true;
}

// ---- the <circle> element ----

void oCircle::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  writer << "<circle" << XmlCoordinate("x", m_x) << XmlCoordinate("y", m_y);
  XmlWriteLocked(writer, m_locked);
  writer << XmlCoordinate("radius", m_radius) << XmlCoordinate("width", m_width)
         << XmlAttribute("layer", int(m_layer));
  if (CanJoinGroupFlagged())
    XmlWriteGroupRefs(writer, this);
  writer << "/>\n";
}

void ReadCircleXml(cXmlReader& reader, oAny* parent)
{
  std::unique_ptr<oCircle> circle(new oCircle(parent));
  QString groupRefs;
  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    int integer = 0;
    bool flag = false;
    if (XmlReadPosition(key, value, *circle, valid))
    {
    }
    else if (key == QLatin1String("radius"))
    {
      valid = XmlGetRadius(value, integer);
      if (valid)
        circle->SetRadius(integer);
    }
    else if (key == QLatin1String("width"))
    {
      valid = XmlGetLength(value, integer, CIRCLE_MAX_WIDTH);
      if (valid)
        circle->SetWidth(integer);
    }
    else if (key == QLatin1String("layer"))
    {
      valid = XmlGetLayerChoice(value, *circle, integer);
      if (valid)
        circle->SetLayer(integer);
    }
    else if (key == QLatin1String("locked"))
    {
      valid = XmlGetBool(value, flag);
      if (valid)
        circle->SetLockedField(flag);
    }
    else if (key == QLatin1String("grouprefs"))
      XmlGetString(value, groupRefs);
    else
      return false;
    return true;
  });

  XmlSkipChildElements(reader);

  if (circle->GetLayer() == 0)
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("layer"));
    return;
  }
  XmlAdoptReadObject(parent, std::move(circle), groupRefs);
}
