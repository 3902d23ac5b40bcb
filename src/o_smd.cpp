#include "o_smd.h"

#include "anyplotdevice.h"
#include "cstools.h"
#include "decomposer.h"
#include "messages.h"
#include "o_drawin.h"
#include "objectproperties.h"
#include "o_pad.h"
#include "o_pseudo.h"
#include "o_wire.h"
#include "objectxml.h"
#include "parsexml.h"
#include "polygonengine.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <memory>

// ---- oContact ----

oContact::oContact(oAny* parent) : oAny(parent) {}

oContact::oContact(const oContact& other)
    : oAny(other), m_name(other.m_name), m_x(other.m_x), m_y(other.m_y), m_rotation(other.m_rotation),
      m_stop(other.m_stop), m_thermals(other.m_thermals), m_customShape(nullptr),
      m_contactRef(other.m_contactRef)
{
}

oContact::~oContact() { ClearCustomShape(); }

oSignal* oContact::GetSignal() const
{
  oAny* signal = m_contactRef ? m_contactRef->GetParent() : nullptr;
  return signal ? signal->AsSignal() : nullptr;
}


bool oContact::ApplyNameAndPlacement(tObjectProperties& properties, const char* context)
{
  bool result = true;
  if (properties.TakeChanged(PROP_NAME) && properties.Name != m_name)
  {
    oAny* package = GetParent();
    if (package && !package->CanChangeObject(this, properties.Name))
    {
      ShowError(TranslateInContext(context, "Pad name '%1' already exists!").arg(properties.Name));
      result = false;
    }
    else
      ChangeName(properties.Name);
  }
  const bool x = properties.TakeChanged(PROP_X);
  const bool y = properties.TakeChanged(PROP_Y);
  const bool moved = properties.TakeChanged(PROP_POSITION) || x || y;
  const bool turned = properties.TakeChanged(PROP_ROTATION);
  if ((moved && (properties.DeltaX != 0 || properties.DeltaY != 0)) ||
      (turned && properties.Rotation != m_rotation.Word()))
  {
    const int32_t nx = moved ? m_x + properties.DeltaX : m_x;
    const int32_t ny = moved ? m_y + properties.DeltaY : m_y;
    const tRotation rotation = turned ? tRotation(properties.Rotation) : m_rotation;
    ChangeWithUndo([this, nx, ny, rotation] {
      m_x = nx;
      m_y = ny;
      m_rotation = rotation;
    });
  }
  return result;
}

bool oContact::ChangeName(const QString& value)
{
  if (value == m_name)
    return true;
  ChangeWithUndo([this, value] { m_name = value; });
  return true;
}

bool oContact::ChangeStop(uint8_t value)
{
  const bool on = value != 0;
  if (on != m_stop)
    ChangeWithUndo([this, on] { m_stop = on; });
  return true;
}

bool oContact::ChangeThermals(uint8_t value)
{
  const bool on = value != 0;
  if (on != m_thermals)
    ChangeWithUndo([this, on] { m_thermals = on; });
  return true;
}

bool oContact::IsEqual(const oAny& other) const
{
  if (GetObjectType() != other.GetObjectType())
    return false;
  const oContact* contact = other.AsContact();
  return contact && contact->m_name == m_name && contact->m_x == m_x && contact->m_y == m_y &&
         contact->m_rotation == m_rotation && contact->m_stop == m_stop && contact->m_thermals == m_thermals;
}

bool oContact::IsLocked() const
{
  oAny* package = GetParent();
  oAny* element = package ? package->GetParent() : nullptr;
  return element && element->AsElement() ? element->IsLocked() : false;
}

bool oContact::PassesCopyFilter(tCopyFilter& filter) const
{
  if (filter.option2)
    return true;
  return oAny::PassesCopyFilter(filter);
}

bool oContact::TransformPoints(const tTransform& transform)
{
  transform.TransformPoint(m_x, m_y);
  tRotation composed = transform.Rotation();
  composed.Add(m_rotation);
  m_rotation = tRotation(uint16_t(composed.Angle()));
  return true;
}

void oContact::AddToCustomShape(oAny* object)
{
  if (!object)
    return;
  if (!m_customShape)
    m_customShape = new oContainer();
  m_customShape->Add(object);
}

void oContact::ClearCustomShape()
{
  delete m_customShape;
  m_customShape = nullptr;
}

void oContact::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  if (!m_customShape)
    return;
  for (oAny* object : m_customShape->Items())
    if (object)
      object->Draw(device, parameters, transform);
}

void oContact::UniteCustomShapeBounds(tRect& rect) const
{
  if (!m_customShape)
    return;
  for (oAny* object : m_customShape->Items())
    if (object)
      rect.Unite(object->GetBoundingRect());
}

void oContact::ExchangeContact(oContact& other)
{
  ExchangeRootData(other);
  std::swap(m_name, other.m_name);
  std::swap(m_x, other.m_x);
  std::swap(m_y, other.m_y);
  std::swap(m_rotation, other.m_rotation);
  std::swap(m_stop, other.m_stop);
  std::swap(m_thermals, other.m_thermals);
  std::swap(m_contactRef, other.m_contactRef);
}

// ---- oSmd ----

oSmd::oSmd(oAny* parent) : oContact(parent) {}

oSmd::oSmd(const oSmd& other)
    : oContact(other), m_dx(other.m_dx), m_dy(other.m_dy), m_layer(other.m_layer), m_roundness(other.m_roundness),
      m_cream(other.m_cream), m_locked(other.m_locked)
{
}

oSmd::~oSmd() = default;

void oSmd::SetProperties(int32_t x, int32_t y, int32_t dx, int32_t dy, int layer, int roundness, tRotation rotation,
                         const QString& name, bool stop, bool thermals, bool cream)
{
  m_x = x;
  m_y = y;
  m_dx = dx;
  m_dy = dy;
  m_layer = uint8_t(layer);
  m_roundness = uint8_t(std::clamp(roundness, 0, 100));
  m_rotation = rotation;
  m_name = name;
  m_stop = stop;
  m_thermals = thermals;
  m_cream = cream;
}

void oSmd::GetProperties(tObjectProperties& properties, bool multiple) const
{
  oAny::GetProperties(properties, multiple);
  auto present = [&](int id) { properties.MarkPresent(id, CanChangeProperty(id)); };
  properties.Name = m_name;
  present(PROP_NAME);
  properties.X = m_x;
  properties.Y = m_y;
  present(PROP_POSITION);
  properties.MarkPresent(PROP_X, CanChangeProperty(PROP_POSITION));
  properties.MarkPresent(PROP_Y, CanChangeProperty(PROP_POSITION));
  properties.Cream = m_cream;
  present(PROP_CREAM);
  properties.Stop = m_stop;
  present(PROP_STOP);
  properties.Layer = m_layer;
  present(PROP_LAYER);
  properties.Rotation = m_rotation.Word();
  present(PROP_ROTATION);
  properties.Locked = m_locked;
  properties.MarkPresent(PROP_LOCKED, true);
  properties.Roundness = m_roundness;
  present(PROP_ROUNDNESS);
  properties.SmdDx = m_dx;
  properties.SmdDy = m_dy;
  present(PROP_SMD);
  properties.Thermals = m_thermals;
  present(PROP_THERMALS);
}

bool oSmd::SetProperties(tObjectProperties& properties)
{
  bool result = oAny::SetProperties(properties);
  if (properties.TakeChanged(PROP_CREAM))
    ChangeCream(properties.Cream);
  if (properties.TakeChanged(PROP_STOP))
    ChangeStop(properties.Stop);
  if (properties.TakeChanged(PROP_THERMALS))
    ChangeThermals(properties.Thermals);
  if (properties.TakeChanged(PROP_LAYER))
    ChangeLayer(properties.Layer);
  if (properties.TakeChanged(PROP_LOCKED))
    ChangeLocked(properties.Locked);
  if (properties.TakeChanged(PROP_ROUNDNESS))
    ChangeRoundness(uint8_t(std::clamp(properties.Roundness, 0, 100)));
  if (properties.TakeChanged(PROP_SMD))
    ChangeSmd(properties.SmdDx, properties.SmdDy);
  if (!ApplyNameAndPlacement(properties, "oSmd"))
    result = false;
  return result;
}

bool oSmd::IsSelectable(tLayerDisplayTable layerTable) const
{
  oDrawing* drawing = GetDrawing();
  if (!drawing || !drawing->GetEditedPackage())
    return false;
  return oAny::IsSelectable(layerTable);
}

uint32_t oSmd::MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags)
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

bool oSmd::TransformPoints(const tTransform& transform)
{
  oContact::TransformPoints(transform);
  if (transform.IsMirrored())
    m_layer = uint8_t(PartnerLayer(m_layer));
  return true;
}

void oSmd::Transform(const tTransform& transform, bool /*keepEmpty*/)
{
  const tTransform copy = transform;
  ChangeWithUndo([this, copy] { TransformPoints(copy); });
}

bool oSmd::GetProbePoint(int& index, int32_t width, int layer, tPoint& point, tPoint& centre, int32_t& radius) const
{
  if (layer != m_layer)
    return false;
  if (index < 1 || index > 9)
  {
    index = 0;
    return false;
  }
  const int32_t hx = m_dx / 2, hy = m_dy / 2;
  const int32_t inner = std::min(hx, hy) - width;
  const int32_t f = inner < 10 ? 15 : std::min(inner, width - 1) / 2 + 10;
  static const int directions[10][2] = {{0, 0}, {0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1},
                                        {1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  const int32_t reach = index <= 5 ? (directions[index][0] != 0 ? hx : hy) : f;
  int32_t ox = directions[index][0] * reach, oy = directions[index][1] * reach;
  radius = index == 1 ? 0 : directions[index][0] != 0 ? hx : hy;
  if (ox != 0 || oy != 0)
  {
    const tTransform turn(tRotation(uint16_t(m_rotation.Angle())), 0, 0);
    turn.TransformPoint(ox, oy);
  }
  point = tPoint{m_x + ox, m_y + oy};
  centre = tPoint{m_x, m_y};
  index = index == 9 ? 0 : index + 1;
  return true;
}

bool oSmd::CanChangeProperty(int propertyId) const
{
  switch (propertyId)
  {
  case PROP_LAYER:
  case PROP_ROTATION:
  case PROP_POSITION:
    return !IsLocked();
  case PROP_SMD:
  case PROP_THERMALS:
  case PROP_CREAM:
  case PROP_STOP:
  case PROP_ROUNDNESS:
  case PROP_NAME:
    return true;
  default:
    return false;
  }
}

cBitSet oSmd::GetLayerChoices() const { return cBitSet{1, 16}; }

bool oSmd::ChangeCream(uint8_t value)
{
  const bool on = value != 0;
  if (on != m_cream)
    ChangeWithUndo([this, on] { m_cream = on; });
  return true;
}

bool oSmd::ChangeLayer(uint8_t value)
{
  if (value != m_layer && GetLayerChoices().Contains(value))
    ChangeWithUndo([this, value] { m_layer = value; });
  return true;
}

bool oSmd::ChangeRoundness(uint8_t value)
{
  if (value > 100)
    return false;
  if (value != m_roundness)
    ChangeWithUndo([this, value] { m_roundness = value; });
  return true;
}

bool oSmd::ChangeSmd(int dx, int dy)
{
  if (dx != m_dx || dy != m_dy)
    ChangeWithUndo([this, dx, dy] {
      m_dx = dx;
      m_dy = dy;
    });
  return true;
}

bool oSmd::ChangeLocked(bool locked)
{
  oDrawing* drawing = GetDrawing();
  oAny* content = drawing ? drawing->GetContent() : nullptr;
  if (content && content->AsLibrary() && locked != m_locked)
    ChangeWithUndo([this, locked] { m_locked = locked; });
  return true;
}

bool oSmd::IsEqual(const oAny& other) const
{
  if (!oContact::IsEqual(other))
    return false;
  const oSmd* smd = other.AsSmd();
  return smd && smd->m_dx == m_dx && smd->m_dy == m_dy && smd->m_layer == m_layer &&
         smd->m_roundness == m_roundness && smd->m_cream == m_cream;
}

void oSmd::Exchange(oAny& other)
{
  oSmd* smd = other.AsSmd();
  if (!smd || smd == this)
    return;
  ExchangeContact(*smd);
  std::swap(m_dx, smd->m_dx);
  std::swap(m_dy, smd->m_dy);
  std::swap(m_layer, smd->m_layer);
  std::swap(m_roundness, smd->m_roundness);
  std::swap(m_cream, smd->m_cream);
  std::swap(m_locked, smd->m_locked);
}

bool oSmd::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  return decomposer.Visit(this, transform);
}

void oSmd::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  // Without a device only the custom shape is handed on.
  if (!device)
  {
    oContact::Draw(device, parameters, transform);
    return;
  }
  const int layer = transform.IsMirrored() ? PartnerLayer(m_layer) : m_layer;
  int32_t cx = m_x, cy = m_y;
  transform.TransformPoint(cx, cy);
  const tRotation rotation = tRotation::ComposeUnmirrored(transform.Rotation(), m_rotation, true);
  if (device->OutputKind() == 0 && device->ClipMode() == 0)
  {
    const tRect area = GetBoundingRect().Transformed(transform);
    if (!device->IsRectVisible(area.x1, area.y1, area.x2, area.y2, 0))
      return;
  }
  const auto shown = [&](int number) { return ThroughHole::LayerBits(parameters, number, 7); };
  if (shown(layer))
    device->Rectangle(cx, cy, m_dx, m_dy, layer, uint8_t(GetEffectiveRoundness()), &rotation);
  if ((layer == 1 || layer == 16) && std::min(m_dx, m_dy) != 0)
  {
    const int stopLayer = layer == 1 ? 29 : 30;
    const int creamLayer = layer == 1 ? 31 : 32;
    if (m_stop && shown(stopLayer))
      device->Rectangle(cx, cy, m_dx + 2 * StopFrame(), m_dy + 2 * StopFrame(), stopLayer,
                        uint8_t(StopRoundness()), &rotation);
    if (m_cream && shown(creamLayer))
      device->Rectangle(cx, cy, m_dx - 2 * CreamFrame(), m_dy - 2 * CreamFrame(), creamLayer,
                        uint8_t(CreamRoundness()), &rotation);
  }
  oContact::Draw(device, parameters, transform);
}

int oSmd::GetEffectiveRoundness() const
{
  return m_roundness;
}

int32_t oSmd::StopFrame() const
{
  return 0;
}

int32_t oSmd::CreamFrame() const
{
  return 0;
}

int oSmd::StopRoundness() const
{
  return AdjustRoundnessForOffset(std::min(m_dx, m_dy), GetEffectiveRoundness(), StopFrame());
}

int oSmd::CreamRoundness() const
{
  return AdjustRoundnessForOffset(std::min(m_dx, m_dy), GetEffectiveRoundness(), -CreamFrame());
}

tMpafPolygon* oSmd::AddPadOutline(tMpafPolygon* at, int32_t distance, int layer, int flags) const
{
  if (!at || !IsOnLayer(layer))
    return nullptr;
  int32_t hx = m_dx / 2, hy = m_dy / 2;
  if (hx == 0 || hy == 0)
    return nullptr;
  int roundness = GetEffectiveRoundness();
  if (layer == 29 || layer == 30)
  {
    if (!m_stop)
      return nullptr;
    const int32_t frame = StopFrame();
    roundness = AdjustRoundnessForOffset(std::min(m_dx, m_dy), roundness, frame);
    hx += frame;
    hy += frame;
  }
  if ((flags & 1) && hx == hy && roundness == 100)
    return at->SetCircle(m_x, m_y, 2 * (hx + distance));
  const int precision = !(flags & 4) ? -1 : !(flags & 8) ? -2 : -4;
  const tTransform rotation(m_rotation, 0, 0);
  return at->AddRoundedRectangle(m_x, m_y, 2 * hx, 2 * hy, distance, roundness, rotation, precision);
}

tRect oSmd::GetBoundingRect() const
{
  int32_t grow = 0;
  if (std::min(m_dx, m_dy) != 0 && m_stop)
    grow = std::max<int32_t>(StopFrame(), 0);
  tRect rect = PadRect(grow);
  UniteCustomShapeBounds(rect);
  return rect;
}

tRect oSmd::GetTransformedBoundingRect() const
{
  tRect rect = PadRect(0);
  UniteCustomShapeBounds(rect);
  return rect;
}

tRect oSmd::PadRect(int32_t grow) const
{
  // The pad rectangle rotated about and moved to the position.
  const tTransform placement(m_rotation, m_x, m_y);
  const int32_t hx = (m_dx + 2 * grow) / 2, hy = (m_dy + 2 * grow) / 2;
  const int32_t corners[4][2] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  for (int i = 0; i < 4; ++i)
  {
    int32_t x = corners[i][0], y = corners[i][1];
    placement.TransformPoint(x, y);
    if (i == 0 || x < x1)
      x1 = x;
    if (i == 0 || x > x2)
      x2 = x;
    if (i == 0 || y < y1)
      y1 = y;
    if (i == 0 || y > y2)
      y2 = y;
  }
  tRect rect;
  rect.Set(x1, y1, x2, y2);
  return rect;
}

QString oSmd::GetInfoText() { return QStringLiteral("Smd: ") + m_name; }

bool oSmd::Uses(const oAny* object, bool flag) const
{
  const oLayer* layerObject = object ? object->AsLayer() : nullptr;
  if (!layerObject)
    return oAny::Uses(object, flag);
  const int layer = object->GetLayer();
  if (layer == 1 || layer == 16)
    return layer == m_layer;
  if (m_layer == 1)
    return layer == 29 || layer == 31;
  if (m_layer == 16)
    return layer == 30 || layer == 32;
  return false;
}

const cBitSet& oSmd::GetPropertyIds() const
{
  static const cBitSet ids{PROP_LAYER,     PROP_SMD,  PROP_THERMALS, PROP_CREAM,  PROP_STOP,    PROP_ROUNDNESS,
                           PROP_NAME,      PROP_ROTATION, 51,         PROP_LOCKED, PROP_POSITION};
  return ids;
}

const cBitSet& oSmd::GetSecondaryPropertyIds() const
{
  static const cBitSet ids{46, 48, 74, 83, 86, 87, 127, 134};
  return ids;
}

bool oSmd::IsOnLayer(int layer) const
{
  if (layer == m_layer)
    return true;
  if (!m_stop)
    return false;
  return (layer == 29 && m_layer == 1) || (layer == 30 && m_layer == 16);
}

int32_t oSmd::NameTextSize(bool signalNames) const
{
  const int32_t longSide = std::max(m_dx, m_dy);
  const int32_t shortSide = std::min(m_dx, m_dy);
  if (int64_t(longSide) >= 3 * int64_t(shortSide) || signalNames)
    return shortSide / 4;
  return longSide / 4;
}

void oSmd::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  writer << "<smd" << XmlAttribute("name", m_name) << XmlCoordinate("x", m_x) << XmlCoordinate("y", m_y)
         << XmlCoordinate("dx", m_dx) << XmlCoordinate("dy", m_dy) << XmlAttribute("layer", int(m_layer))
         << XmlEnumAttribute("locked", m_locked ? 1 : 0, 0) << XmlIntAttribute("roundness", m_roundness, 0)
         << XmlRotationAttribute("rot", m_rotation) << XmlEnumAttribute("stop", m_stop ? 1 : 0, 1)
         << XmlEnumAttribute("thermals", m_thermals ? 1 : 0, 1) << XmlEnumAttribute("cream", m_cream ? 1 : 0, 1)
         << "/>\n";
}

// ---- free functions ----

int AdjustRoundnessForOffset(int32_t m, int roundness, int32_t offset)
{
  if (m <= 0 || roundness == 0 || int64_t(offset) * 2 <= -int64_t(m))
    return 0;
  if (offset == 0)
    return roundness;
  if (roundness > 99)
    return 100;
  const double c = roundness / 100.0 * m + 2.0 * offset;
  if (c <= 0)
    return 0;
  const double d = double(m) + 2.0 * offset;
  if (d <= 0)
    return 0;
  return std::min(100, int(std::lround(c / d * 100.0)));
}

QString PadNameText(const QString& padName, const QString& signalName, int32_t width, int32_t height)
{
  if (padName.isEmpty())
    return signalName;
  if (signalName.isEmpty())
    return padName;
  const QString separator =
      int64_t(width) < 3 * int64_t(height) ? QStringLiteral("\n") : QStringLiteral(":");
  return padName + separator + signalName;
}

void ReadSmdXml(cXmlReader& reader, oAny* parent)
{
  std::unique_ptr<oSmd> smd(new oSmd(parent));
  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    int integer = 0;
    bool flag = false;
    if (XmlReadName(key, value, *smd, valid) || XmlReadPosition(key, value, *smd, valid))
    {
    }
    else if (key == QLatin1String("dx") || key == QLatin1String("dy"))
    {
      valid = XmlGetLength(value, integer, SMD_MAX_SIZE);
      if (valid)
      {
        if (key == QLatin1String("dx"))
          smd->SetSize(integer, smd->Dy());
        else
          smd->SetSize(smd->Dx(), integer);
      }
    }
    else if (key == QLatin1String("layer"))
    {
      valid = XmlGetInt(value, integer) && smd->GetLayerChoices().Contains(integer);
      if (valid)
        smd->SetLayer(integer);
    }
    else if (key == QLatin1String("roundness"))
    {
      valid = XmlGetInt(value, integer) && integer >= 0 && integer <= 100;
      if (valid)
        smd->SetRoundness(integer);
    }
    else if (key == QLatin1String("rot"))
    {
      tRotation rotation;
      valid = rotation.Parse(value.toString()) && !rotation.IsMirrored() && !rotation.IsSpin();
      if (valid)
        smd->SetRotation(rotation);
    }
    else if (key == QLatin1String("locked") || key == QLatin1String("stop") || key == QLatin1String("thermals") ||
             key == QLatin1String("cream"))
    {
      valid = XmlGetBool(value, flag);
      if (valid)
      {
        if (key == QLatin1String("locked"))
          smd->SetLocked(flag);
        else if (key == QLatin1String("stop"))
          smd->SetStop(flag);
        else if (key == QLatin1String("thermals"))
          smd->SetThermals(flag);
        else
          smd->SetCream(flag);
      }
    }
    else
      return false;
    return true;
  });

  XmlSkipChildElements(reader);

  if (smd->GetLayer() == 0)
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("layer"));
    return;
  }
  XmlAdoptNamedObject(reader, reader.Contacts, parent, std::move(smd));
}
