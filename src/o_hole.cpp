#include "o_hole.h"

#include "decomposer.h"
#include "o_circle.h"
#include "o_drawin.h"
#include "o_pad.h"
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
#include <memory>

namespace
{
// A hole is drawn on screen when a circle of drill + 5.08 mm reaches the
// clip window.
constexpr int32_t kVisibleMargin = 1625600;
}  // namespace

oHole::oHole(oAny* parent) : oAny(parent) {}

oHole::oHole(const oHole& other)
    : oAny(other), m_x(other.m_x), m_y(other.m_y), m_drill(other.m_drill), m_locked(other.m_locked)
{
}

oHole::~oHole() = default;

int& oHole::CopyPasteCounter()
{
  static int counter = 0;
  return counter;
}

void oHole::Set(int32_t x, int32_t y, int32_t drill)
{
  m_x = x;
  m_y = y;
  m_drill = drill;
}

int32_t oHole::StopFrame() const
{
  // The stop opening of a hole is its drill: the drawings carry no design
  // rules that would add a frame.
  return 0;
}

bool oHole::CanChangeProperty(int propertyId) const
{
  switch (propertyId)
  {
  case PROP_DRILL:
  case PROP_GROUP_REFS:
    return true;
  case PROP_POSITION:
    return !IsLocked();
  default:
    return false;
  }
}

bool oHole::ChangeDrill(int value)
{
  if (value != m_drill)
    ChangeWithUndo([this, value] { m_drill = value; });
  return true;
}

bool oHole::ChangeGroupRefs(const QStringList& groupNames)
{
  return LeaveGroupsNotNamed(this, groupNames);
}

bool oHole::SetProperties(tObjectProperties& properties)
{
  bool result = true;
  if (properties.TakeChanged(PROP_DRILL))
    ChangeDrill(properties.Drill);
  const bool x = properties.TakeChanged(PROP_X);
  const bool y = properties.TakeChanged(PROP_Y);
  if (properties.TakeChanged(PROP_POSITION) || x || y)
  {
    tRotation rotation;
    result = Move(rotation, properties.X, properties.Y, properties.DeltaX, properties.DeltaY, false);
  }
  if (properties.TakeChanged(PROP_LOCKED))
    ChangeLocked(properties.Locked);
  if (properties.TakeChanged(PROP_GROUP_REFS))
    ChangeGroupRefs(properties.Groups);
  return result;
}

void oHole::GetProperties(tObjectProperties& properties, bool) const
{
  auto present = [&](int id, int changeId) { properties.MarkPresent(id, CanChangeProperty(changeId)); };
  properties.X = m_x;
  properties.Y = m_y;
  present(PROP_POSITION, PROP_POSITION);
  present(PROP_X, PROP_POSITION);
  present(PROP_Y, PROP_POSITION);
  properties.Drill = m_drill;
  present(PROP_DRILL, PROP_DRILL);
  properties.Locked = m_locked;
  properties.MarkPresent(PROP_LOCKED, true);
  if (CanJoinGroup() && !GetGroupRefs().isEmpty())
  {
    properties.Groups = GetGroupRefNames(this);
    present(PROP_GROUP_REFS, PROP_GROUP_REFS);
  }
}

bool oHole::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  if (!decomposer.Visit(this, transform))
    return false;
  // Checks see the hole as a filled circle on the Dimension layer.
  oCircle circle;
  circle.Set(m_x, m_y, m_drill / 2, 0, 20);
  circle.Decompose(decomposer, transform);
  return true;
}

void oHole::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  if (!device)
    return;
  int32_t cx = m_x, cy = m_y;
  if (!m_locked || CopyPasteCounter() > 0)
    transform.TransformPoint(cx, cy);
  if (device->OutputKind() == 0 && device->ClipMode() == 0 && !device->IsCircleVisible(cx, cy, m_drill + 1625600))
    return;
  if (ThroughHole::LayerBits(parameters, 20, 7))
  {
    device->Circle(cx, cy, m_drill / 2, 0, 20);
    device->Hole(cx, cy, m_drill);
  }
  if (ThroughHole::LayerBits(parameters, 45, 7))
    device->Drill(cx, cy, m_drill, 45, 1);
  const tRotation rotation = transform.Rotation();
  for (int layer : {29, 30})
    if (ThroughHole::LayerBits(parameters, layer, 7))
      ThroughHole::DrawShape(device, PAD_ROUND, cx, cy, m_drill, StopFrame(), rotation, layer);
}

bool oHole::IsEqual(const oAny& other) const
{
  const oHole* hole = other.AsHole();
  return hole && hole->m_x == m_x && hole->m_y == m_y && hole->m_drill == m_drill;
}

void oHole::Exchange(oAny& other)
{
  oHole* hole = other.AsHole();
  if (!hole || hole == this)
    return;
  ExchangeRootData(*hole);
  std::swap(m_x, hole->m_x);
  std::swap(m_y, hole->m_y);
  std::swap(m_drill, hole->m_drill);
  std::swap(m_locked, hole->m_locked);
}

tRect oHole::GetBoundingRect() const
{
  const int32_t side = std::max<int32_t>(m_drill + 2 * StopFrame(), ThroughHole::DrillSymbolExtent());
  const int32_t half = side / 2;
  return tRect(m_x - half, m_y - half, m_x + half, m_y + half);
}

uint32_t oHole::MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags)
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

bool oHole::ChangeLocked(bool locked)
{
  if (locked != m_locked)
    ChangeWithUndo([this, locked] { m_locked = locked; });
  return true;
}

bool oHole::Uses(const oAny* object, bool flag) const
{
  if (!object || !object->AsLayer())
    return oAny::Uses(object, flag);
  const int layer = object->GetLayer();
  return layer == 20 || layer == 29 || layer == 30 || layer == 45;
}

void oHole::Transform(const tTransform& transform, bool /*keepEmpty*/)
{
  const tTransform copy = transform;
  ChangeWithUndo([this, copy] { TransformPoints(copy); });
}

bool oHole::TransformPoints(const tTransform& transform)
{
  transform.TransformPoint(m_x, m_y);
  return true;
}

bool oHole::PassesCopyFilter(tCopyFilter& filter) const
{
  if (filter.option1 || filter.option2)
    return true;
  return oAny::PassesCopyFilter(filter);
}

const cBitSet& oHole::GetPropertyIds() const
{
  static const cBitSet ids{PROP_DRILL, PROP_LOCKED, PROP_POSITION};
  return ids;
}

const cBitSet& oHole::GetSecondaryPropertyIds() const
{
  static const cBitSet ids{46, 48, 74, 86, 134};
  return ids;
}

void oHole::Pick(int32_t x, int32_t y, cPickList& pickList)
{
  if (!pickList.Accepts(this))
    return;
  const double distance = std::hypot(double(x) - m_x, double(y) - m_y) - m_drill / 2.0;
  pickList.Add(this, int32_t(std::max(0.0, distance)));
}

tMpafPolygon* oHole::AddHoleOutline(tMpafPolygon* at, int32_t distance, int layer, int flags) const
{
  if (!at || !IsOnLayer(layer))
    return nullptr;
  return ThroughHole::AddRoundOutline(at, m_x, m_y, m_drill + 2 * distance, flags);
}

void oHole::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  writer << "<hole" << XmlCoordinate("x", m_x) << XmlCoordinate("y", m_y) << XmlCoordinate("drill", m_drill);
  XmlWriteLocked(writer, m_locked);
  if (CanJoinGroup())
    XmlWriteGroupRefs(writer, this);
  writer << "/>\n";
}

void ReadHoleXml(cXmlReader& reader, oAny* parent)
{
  std::unique_ptr<oHole> hole(new oHole(parent));
  QString groupRefs;
  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    int integer = 0;
    bool flag = false;
    if (XmlReadPosition(key, value, *hole, valid))
    {
    }
    else if (key == QLatin1String("drill"))
    {
      valid = XmlGetLength(value, integer, HOLE_MAX_DRILL);
      if (valid)
        hole->SetDrill(integer);
    }
    else if (key == QLatin1String("locked"))
    {
      valid = XmlGetBool(value, flag);
      if (valid)
        hole->SetLocked(flag);
    }
    else if (key == QLatin1String("grouprefs"))
      XmlGetString(value, groupRefs);
    else
      return false;
    return true;
  });

  XmlSkipChildElements(reader);

  XmlAdoptReadObject(parent, std::move(hole), groupRefs);
}
