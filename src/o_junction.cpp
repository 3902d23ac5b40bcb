#include "o_junction.h"

#include "decomposer.h"
#include "o_drawin.h"
#include "o_segment.h"
#include "o_wire.h"
#include "objectproperties.h"
#include "objref.h"
#include "objectxml.h"
#include "parsexml.h"
#include "picklist.h"
#include "anyplotdevice.h"
#include "settings.h"

#include <cmath>
#include <memory>

oJunction::oJunction(oAny* segment) : oAny(segment), m_layer(LAYER_NETS) {}

oJunction::oJunction(const oJunction& other)
    : oAny(other), m_x(other.m_x), m_y(other.m_y), m_layer(other.m_layer)
{
}

oJunction& oJunction::operator=(const oJunction& other)
{
  if (this != &other)
  {
    oAny::operator=(other);
    m_x = other.m_x;
    m_y = other.m_y;
    m_layer = other.m_layer;
  }
  return *this;
}

oJunction::~oJunction() = default;

void oJunction::Set(int32_t x, int32_t y, int layer)
{
  m_x = x;
  m_y = y;
  m_layer = uint8_t(layer);
}

bool oJunction::Touches(const oAny* object) const
{
  if (!object)
    return false;
  if (const oWire* wire = object->AsWire())
    return wire->EndIndexAt(m_x, m_y) >= 0 || wire->DistanceToPoint(m_x, m_y) == 0;
  if (object->AsLabel())
  {
    int32_t x = 0, y = 0;
    object->GetReferencePoint(x, y);
    return x == m_x && y == m_y;
  }
  return false;
}

// ---- properties ----

bool oJunction::CanChangeProperty(int propertyId) const
{
  if (propertyId == PROP_POSITION || propertyId == PROP_GROUP_REFS)
    return true;
  const oAny* owner = GetParent();
  return owner ? owner->CanChangeProperty(propertyId) : false;
}

bool oJunction::ChangeGroupRefs(const QStringList& groupNames)
{
  return LeaveGroupsNotNamed(this, groupNames);
}

bool oJunction::SetProperties(tObjectProperties& properties)
{
  bool moved = true;
  if (properties.TakeChanged(PROP_POSITION))
  {
    tRotation rotation;
    moved = Move(rotation, properties.X, properties.Y, properties.DeltaX, properties.DeltaY, false);
  }
  if (properties.TakeChanged(PROP_GROUP_REFS))
    ChangeGroupRefs(properties.Groups);
  oAny* owner = GetParent();
  const bool result = owner ? owner->SetProperties(properties) : true;
  return result && moved;
}

void oJunction::GetProperties(tObjectProperties& properties, bool multiple) const
{
  if (const oAny* owner = GetParent())
    owner->GetProperties(properties, multiple);
  properties.X = m_x;
  properties.Y = m_y;
  for (int id : {int(PROP_POSITION), int(PROP_X), int(PROP_Y)})
    properties.MarkPresent(id, CanChangeProperty(id));
  if (CanJoinGroup() && !GetGroupRefs().isEmpty())
  {
    properties.Groups = GetGroupRefNames(this);
    properties.MarkPresent(PROP_GROUP_REFS, CanChangeProperty(PROP_GROUP_REFS));
  }
}

const cBitSet& oJunction::GetPropertyIds() const
{
  static const cBitSet ids{PROP_POSITION};
  return ids;
}

const cBitSet& oJunction::GetSecondaryPropertyIds() const
{
  static const cBitSet ids{PROP_NAME, PROP_GATE, 134};
  return ids;
}

// ---- geometry ----

bool oJunction::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  return decomposer.Visit(this, transform);
}

void oJunction::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  if (!device)
    return;
  if (!IsLayerShown(parameters, m_layer))
    return;
  int x = m_x, y = m_y;
  transform.TransformPoint(x, y);
  // Off-screen images and recorded pictures draw without the visibility test.
  const int kind = device->OutputKind();
  if (kind != 1 && device->ClipMode() == 0 && !device->IsCircleVisible(x, y, JUNCTION_VISIBLE_DIAMETER))
    return;
  device->Circle(x, y, JUNCTION_DIAMETER / 2, 0, m_layer);
}

oAny* oJunction::Duplicate() const { return new oJunction(*this); }

bool oJunction::IsEqual(const oAny& other) const
{
  const oJunction* junction = other.AsJunction();
  return junction && junction->m_x == m_x && junction->m_y == m_y && junction->m_layer == m_layer;
}

void oJunction::Exchange(oAny& other)
{
  oJunction* junction = other.AsJunction();
  if (!junction)
    return;
  ExchangeRootData(other);
  std::swap(m_x, junction->m_x);
  std::swap(m_y, junction->m_y);
  std::swap(m_layer, junction->m_layer);
}

tRect oJunction::GetBoundingRect() const
{
  return tRect(m_x - JUNCTION_RECT_MARGIN, m_y - JUNCTION_RECT_MARGIN, m_x + JUNCTION_RECT_MARGIN,
               m_y + JUNCTION_RECT_MARGIN);
}

uint32_t oJunction::MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags)
{
  if (!(flags & MARK_AREA_KEEP_MARKS))
    ClearFlags(0x0F);
  if (IsSelectable(layerTable) && area.rect.ContainsPoint(m_x, m_y) && area.Contains(m_x, m_y))
  {
    SetFlags(0x0F);
    return 1024;
  }
  return 0;
}

int oJunction::GetLayer() const { return m_layer; }

bool oJunction::IsOnLayer(int layer) const { return layer == m_layer; }

void oJunction::Transform(const tTransform& transform, bool)
{
  ChangeWithUndo([this, transform] { TransformPoints(transform); });
}

bool oJunction::TransformPoints(const tTransform& transform)
{
  int x = m_x, y = m_y;
  transform.TransformPoint(x, y);
  m_x = x;
  m_y = y;
  return true;
}

QString oJunction::GetClassName() const { return QStringLiteral("Junction"); }

void oJunction::GetReferencePoint(int32_t& x, int32_t& y) const
{
  x = m_x;
  y = m_y;
}

// ---- selection and picking ----

bool oJunction::MarkForSelection(int32_t x, int32_t y, int value, cBitSet, bool alsoMarked)
{
  const uint32_t flags = GetFlags();
  if ((alsoMarked && (flags & OBJ_ANY_SELECTED)) || (flags & OBJ_PICK_CANDIDATE))
  {
    // Taken along with a group.
    if (flags & OBJ_PICK_CONTAINER)
      return false;
    oAny* segment = GetParent();
    // A junction on a pin stays with the pin.
    if (segment && segment->HasConnectionAt(m_x, m_y, m_layer, 0))
      return false;
    SetFlags(0x2F0);
    if (segment)
      segment->MarkForSelection(m_x, m_y, value, cBitSet{int(m_layer)}, false);
    return true;
  }
  if (flags & OBJ_PICK_CONTAINER)
    return false;
  if ((x == m_x && y == m_y) || alsoMarked)
  {
    SetFlags(0x2F0);
    return true;
  }
  return false;
}

void oJunction::Pick(int32_t x, int32_t y, cPickList& pickList)
{
  if (!pickList.Accepts(this))
    return;
  const double distance = std::hypot(double(x) - m_x, double(y) - m_y);
  const double clamped = std::min(distance, 2147483647.0);
  pickList.Add(this, SoftLimitSize(int32_t(clamped), JUNCTION_PICK_LIMIT));
}

uint32_t oJunction::GetPickCategory() const { return JUNCTION_PICK_CATEGORY; }

// ---- the <junction> element ----

void oJunction::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  writer << "<junction" << XmlCoordinate("x", m_x) << XmlCoordinate("y", m_y);
  if (CanJoinGroupFlagged())
    XmlWriteGroupRefs(writer, this, true);
  writer << "/>\n";
}

void XmlReadJunction(cXmlReader& reader, oAny* segment)
{
  std::unique_ptr<oJunction> junction(new oJunction(segment));
  QString groupRefs;

  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    int coordinate = 0;
    if (key == QLatin1String("x") || key == QLatin1String("y"))
    {
      valid = XmlGetCoordinate(value, coordinate);
      if (!valid)
        return true;
      if (key == QLatin1String("x"))
        junction->Set(coordinate, junction->Y(), LAYER_NETS);
      else
        junction->Set(junction->X(), coordinate, LAYER_NETS);
    }
    else if (key == QLatin1String("grouprefs"))
      XmlGetString(value, groupRefs);
    else
      return false;
    return true;
  });
  XmlSkipChildElements(reader);
  if (reader.hasError())
    return;

  XmlAdoptReadObject(segment, std::move(junction), groupRefs);
}
