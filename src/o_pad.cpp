#include "o_pad.h"

#include "cstools.h"
#include "decomposer.h"
#include "drillsymbols.h"
#include "messages.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_pseudo.h"
#include "objectproperties.h"
#include "objlist.h"
#include "optionvalues.h"
#include "objectxml.h"
#include "parsexml.h"
#include "picklist.h"
#include "anyplotdevice.h"
#include "displaydevice.h"
#include "padrules.h"
#include "padshapes.h"
#include "polygonengine.h"
#include "settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace ThroughHole
{
int32_t DrillSymbolExtent() { return DrillSymbolSize + DrillSymbolLineWidth; }

bool LayerBits(const cEditParameters* parameters, int layer, unsigned char bits)
{
  if (!parameters || layer < 0 || layer > 255)
    return true;
  const tLayerAttributeTable& table = const_cast<cEditParameters*>(parameters)->LayerAttributes();
  return (table.flags[layer] & bits) == bits;
}

int LayerColour(const cEditParameters* parameters, int layer)
{
  if (!parameters || layer < 0 || layer > 255)
    return 0;
  return const_cast<cEditParameters*>(parameters)->LayerAttributes().colours[layer];
}

int LayerFill(const cEditParameters* parameters, int layer)
{
  if (!parameters || layer < 0 || layer > 255)
    return 1;
  return const_cast<cEditParameters*>(parameters)->LayerAttributes().fillStyles[layer];
}

namespace
{
// The primitives of a pad shape on an output device.
class tPlotShapeDevice : public iPadShapeDevice
{
public:
  explicit tPlotShapeDevice(AnyPlotDevice* device) : m_Device(device) {}
  void Rectangle(int32_t x, int32_t y, int32_t dx, int32_t dy, int layer, int roundness,
                 const tTransform& transform) override
  {
    const tRotation rotation = transform.Rotation();
    m_Device->Rectangle(x, y, dx, dy, layer, uint8_t(std::max(0, std::min(100, roundness))), &rotation);
  }
  void Disc(int32_t x, int32_t y, int32_t diameter, int layer) override { m_Device->Disc(x, y, diameter, layer); }
  void Octagon(int32_t x, int32_t y, int32_t width, int layer, const tTransform& transform) override
  {
    const tRotation rotation = transform.Rotation();
    m_Device->Octagon(x, y, width, layer, &rotation);
  }
  void WideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int layer, int) override
  {
    m_Device->WideLine(x1, y1, x2, y2, width, layer);
  }

private:
  AnyPlotDevice* m_Device;
};
}  // namespace

void DrawShape(AnyPlotDevice* device, int shape, int32_t x, int32_t y, int32_t diameter, int32_t frame,
               tRotation rotation, int layer)
{
  if (!device)
    return;
  tPlotShapeDevice shapes(device);
  tTransform placement(rotation, 0, 0);
  placement.UpdateSinCos();
  DrawPadShape(shape, x, y, diameter, frame, placement, layer, &shapes, nullptr);
}

bool PadsAfterCopper(const AnyPlotDevice* device)
{
  const cDisplayDevice* display = dynamic_cast<const cDisplayDevice*>(device);
  return display && display->PadsAfterCopper();
}

int CircleClass(int flags) { return !(flags & 4) ? -1 : !(flags & 8) ? -2 : -4; }

tMpafPolygon* AddRoundOutline(tMpafPolygon* at, int32_t x, int32_t y, int32_t d, int flags)
{
  if (flags & 1)
    return at->SetCircle(x, y, d);
  return at->AddCircle(x, y, d, CircleClass(flags));
}
}  // namespace ThroughHole

namespace
{

}  // namespace

// ---- oPad ----

oPad::oPad(oAny* parent) : oContact(parent) {}

oPad::oPad(const oPad& other)
    : oContact(other), m_diameter(other.m_diameter), m_drill(other.m_drill), m_shape(other.m_shape),
      m_first(other.m_first), m_locked(other.m_locked)
{
}

oPad::~oPad() = default;

void oPad::SetProperties(int32_t x, int32_t y, int32_t diameter, int32_t drill, int shape, tRotation rotation,
                         const QString& name, bool stop, bool thermals, bool first)
{
  m_x = x;
  m_y = y;
  m_diameter = diameter;
  m_drill = drill;
  m_shape = shape;
  m_rotation = rotation;
  m_name = name;
  m_stop = stop;
  m_thermals = thermals;
  m_first = first;
}

int32_t oPad::GetDiameter(int layer) const
{
  if (layer == 17)
    return m_diameter;
  // On a board every copper and stop layer takes the board's ring rules.
  // Elsewhere there is no rule set: the own diameter stands, and a pad
  // without one gets the ring of the default rules, so that it still has
  // copper around its drill.
  const oDrawing* drawing = GetDrawing();
  if (const oBoard* board = drawing ? drawing->GetBoard() : nullptr)
    return board->PadRingRules().PadDiameter(layer, m_drill, m_diameter);
  if (m_diameter > 0)
    return m_diameter;
  static const tPadRingRules defaults;
  return defaults.PadDiameter(layer, m_drill, 0);
}

int oPad::GetShape(int) const
{
  return m_shape;
}

bool oPad::IsSelectable(tLayerDisplayTable layerTable) const
{
  oDrawing* drawing = GetDrawing();
  if (!drawing || !drawing->GetEditedPackage())
    return false;
  return oAny::IsSelectable(layerTable);
}

bool oPad::CanChangeProperty(int propertyId) const
{
  switch (propertyId)
  {
  case PROP_DIAMETER:
  case PROP_DRILL:
  case PROP_SHAPE:
  case PROP_THERMALS:
  case PROP_STOP:
  case PROP_FIRST:
  case PROP_NAME:
    return true;
  case PROP_ROTATION:
  case PROP_POSITION:
    return !IsLocked();
  default:
    return false;
  }
}

bool oPad::ChangeDiameter(int value)
{
  if (value != m_diameter)
    ChangeWithUndo([this, value] { m_diameter = value; });
  return true;
}

bool oPad::ChangeDrill(int value)
{
  if (value != m_drill)
    ChangeWithUndo([this, value] { m_drill = value; });
  return true;
}

bool oPad::ChangeFirst(uint8_t value)
{
  const bool on = value != 0;
  if (on)
  {
    // Only one pad of a package is the first one.
    if (oAny* package = GetParent())
      for (cObjListBase* list : package->GetChildLists())
        for (oAny* object : list->ToVector())
          if (object && object != this && object->AsPad())
            object->ChangeFirst(0);
  }
  if (on != m_first)
    ChangeWithUndo([this, on] { m_first = on; });
  return true;
}

bool oPad::ChangeShape(int value)
{
  if (value < PAD_SQUARE || value > PAD_OFFSET)
    return false;
  if (value != m_shape)
    ChangeWithUndo([this, value] { m_shape = value; });
  return true;
}

bool oPad::ChangeLocked(bool locked)
{
  oDrawing* drawing = GetDrawing();
  oAny* content = drawing ? drawing->GetContent() : nullptr;
  if (content && content->AsLibrary() && locked != m_locked)
    ChangeWithUndo([this, locked] { m_locked = locked; });
  return true;
}

void oPad::GetProperties(tObjectProperties& properties, bool multiple) const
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
  properties.First = m_first;
  present(PROP_FIRST);
  properties.Stop = m_stop;
  present(PROP_STOP);
  properties.Thermals = m_thermals;
  present(PROP_THERMALS);
  properties.Diameter = m_diameter;
  present(PROP_DIAMETER);
  properties.Drill = m_drill;
  present(PROP_DRILL);
  properties.Rotation = m_rotation.Word();
  present(PROP_ROTATION);
  properties.Locked = m_locked;
  properties.MarkPresent(PROP_LOCKED, true);
  properties.Shape = m_shape;
  present(PROP_SHAPE);
}

bool oPad::SetProperties(tObjectProperties& properties)
{
  bool result = oAny::SetProperties(properties);
  if (properties.TakeChanged(PROP_FIRST))
    ChangeFirst(properties.First);
  if (properties.TakeChanged(PROP_STOP))
    ChangeStop(properties.Stop);
  if (properties.TakeChanged(PROP_THERMALS))
    ChangeThermals(properties.Thermals);
  if (properties.TakeChanged(PROP_DIAMETER))
    ChangeDiameter(properties.Diameter);
  if (properties.TakeChanged(PROP_DRILL))
    ChangeDrill(properties.Drill);
  if (properties.TakeChanged(PROP_SHAPE))
    ChangeShape(properties.Shape);
  if (properties.TakeChanged(PROP_LOCKED))
    ChangeLocked(properties.Locked);
  if (!ApplyNameAndPlacement(properties, "oPad"))
    result = false;
  return result;
}

bool oPad::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  return decomposer.Visit(this, transform);
}

bool oPad::IsEqual(const oAny& other) const
{
  if (!oContact::IsEqual(other))
    return false;
  const oPad* pad = other.AsPad();
  return pad && pad->m_diameter == m_diameter && pad->m_drill == m_drill && pad->m_shape == m_shape &&
         pad->m_first == m_first;
}

void oPad::Exchange(oAny& other)
{
  oPad* pad = other.AsPad();
  if (!pad || pad == this)
    return;
  ExchangeContact(*pad);
  std::swap(m_diameter, pad->m_diameter);
  std::swap(m_drill, pad->m_drill);
  std::swap(m_shape, pad->m_shape);
  std::swap(m_first, pad->m_first);
  std::swap(m_locked, pad->m_locked);
}

int32_t oPad::NameTextSize(bool signalNames) const
{
  const int32_t d1 = GetDiameter(1);
  const int s1 = GetShape(1);
  if (signalNames)
    return int32_t(int64_t(d1) * 5 / 20);
  if (s1 == PAD_LONG || s1 == PAD_OFFSET)
    return int32_t(int64_t(d1) * 2 / 3);
  return d1 / 2;
}

tRect oPad::PadExtent(bool withDrillAndNames) const
{
  int32_t a = withDrillAndNames ? m_drill : 0;
  for (int layer = 1; layer <= 16; ++layer)
    a = std::max(a, GetDiameter(layer));
  tRect rect(-a / 2, -a / 2, a / 2, a / 2);
  if (withDrillAndNames && (g_PadNames || g_SignalNamesOnPads))
  {
    // The name text (n characters of height t) lies along x, centred on the
    // pad; the rectangle grows symmetrically to hold it.
    oAny* reference = GetContactRef();
    oAny* signal = g_SignalNamesOnPads && reference ? reference->GetParent() : nullptr;
    const int32_t t = NameTextSize(signal != nullptr);
    int n = g_PadNames ? int(m_name.size()) : 0;
    if (signal)
      n = std::max(n, int(signal->GetName().size()));
    if (n > 0 && t > 0)
    {
      const int64_t halfWidth = int64_t(n) * t / 2;
      const int32_t hw = int32_t(std::min<int64_t>(halfWidth, 640000000));
      rect.Unite(tRect(-hw, -t / 2, hw, t / 2));
    }
  }
  tRect placed = rect.Transformed(tTransform(tRotation(uint16_t(m_rotation.Angle())), m_x, m_y));
  return placed;
}

void oPad::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  // Without a device only the custom shape is handed on.
  if (!device)
  {
    oContact::Draw(device, parameters, transform);
    return;
  }
  using namespace ThroughHole;
  int32_t cx = m_x, cy = m_y;
  transform.TransformPoint(cx, cy);
  const tRotation rotation = tRotation::ComposeUnmirrored(transform.Rotation(), m_rotation, true);
  const int kind = device->OutputKind();
  if (kind == 0 && device->ClipMode() == 0)
  {
    const tRect area = GetBoundingRect().Transformed(transform);
    if (!device->IsRectVisible(area.x1, area.y1, area.x2, area.y2, 0))
      return;
  }
  if (LayerBits(parameters, 17, 7))
  {
    if (PadsAfterCopper(device))
      device->Hole(cx, cy, m_drill);
    else if (kind >= 3 || LayerColour(parameters, 17) != 0)
    {
      // The shapes of the shown copper layers, those covered by another
      // left out, on the Pads layer.
      PadShapeSet shapes;
      shapes.Init(kind == 3 || LayerFill(parameters, 17) != 1, 0, 0);
      if (LayerBits(parameters, 1, 6))
        shapes.Add(GetShape(1), GetDiameter(1));
      for (int layer = 2; layer <= 15; ++layer)
        if (LayerBits(parameters, layer, 6))
        {
          shapes.Add(GetShape(layer), GetDiameter(layer));
          break;
        }
      if (LayerBits(parameters, 16, 6))
        shapes.Add(GetShape(16), GetDiameter(16));
      if (shapes.Count() == 0)
      {
        shapes.Add(GetShape(1), GetDiameter(1));
        shapes.Add(GetShape(16), GetDiameter(16));
      }
      int shape = 0;
      int32_t diameter = 0;
      while (shapes.Next(shape, diameter))
        DrawShape(device, shape, cx, cy, diameter, 0, rotation, 17);
      device->Hole(cx, cy, m_drill);
    }
    else
      for (int layer = 1; layer <= 16; ++layer)
        if (LayerBits(parameters, layer, 6))
        {
          DrawShape(device, GetShape(layer), cx, cy, GetDiameter(layer), 0, rotation, layer);
          device->Hole(cx, cy, m_drill);
        }
  }
  // The drawings carry no design rules: the stop openings have no frame.
  if (m_stop)
  {
    if (LayerBits(parameters, 29, 7))
      DrawShape(device, GetShape(1), cx, cy, GetDiameter(1), 0, rotation, 29);
    if (LayerBits(parameters, 30, 7))
      DrawShape(device, GetShape(16), cx, cy, GetDiameter(16), 0, rotation, 30);
  }
  if (LayerBits(parameters, 44, 7))
    device->Drill(cx, cy, m_drill, 44, 1);
  oContact::Draw(device, parameters, transform);
}

tRect oPad::GetBoundingRect() const
{
  tRect rect = PadExtent(true);
  UniteCustomShapeBounds(rect);
  return rect;
}

tRect oPad::GetTransformedBoundingRect() const
{
  tRect rect = PadExtent(false);
  if (GetCustomShape())
    for (oAny* object : GetCustomShape()->Items())
      if (object)
        rect.Unite(object->GetTransformedBoundingRect());
  return rect;
}

QString oPad::GetInfoText() { return QStringLiteral("Pad: ") + m_name; }

uint32_t oPad::MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags)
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

bool oPad::Uses(const oAny* object, bool flag) const
{
  const oLayer* layerObject = object ? object->AsLayer() : nullptr;
  if (!layerObject)
    return oAny::Uses(object, flag);
  const int layer = object->GetLayer();
  return layer == 17 || layer == 29 || layer == 30 || layer == 44;
}

void oPad::Transform(const tTransform& transform, bool /*keepEmpty*/)
{
  const tTransform copy = transform;
  ChangeWithUndo([this, copy] { TransformPoints(copy); });
}

const cBitSet& oPad::GetPropertyIds() const
{
  static const cBitSet ids{PROP_DIAMETER, PROP_DRILL,    PROP_SHAPE,  PROP_THERMALS, PROP_STOP,
                           PROP_FIRST,    PROP_NAME,     PROP_ROTATION, PROP_LOCKED, PROP_POSITION};
  return ids;
}

const cBitSet& oPad::GetSecondaryPropertyIds() const
{
  static const cBitSet ids{46, 48, 74, 86, 87, 127, 134};
  return ids;
}

void oPad::Pick(int32_t x, int32_t y, cPickList& pickList)
{
  if (!pickList.Accepts(this))
    return;
  const double distance = std::hypot(double(x) - m_x, double(y) - m_y) - m_drill / 2.0;
  pickList.Add(this, int32_t(std::max(0.0, distance)));
}

bool oPad::IsOnLayer(int layer) const
{
  if (layer >= 1 && layer <= 16)
    return true;
  return m_stop && (layer == 29 || layer == 30);
}

bool oPad::GetProbePoint(int& index, int32_t width, int layer, tPoint& point, tPoint& centre, int32_t& radius) const
{
  if (layer > 16)
    return false;
  if (index < 1 || index > 9)
  {
    index = 0;
    return false;
  }
  const int32_t d = GetDiameter(layer);
  const int s = GetShape(layer);
  int32_t f = 0;
  if (index >= 2 && index <= 5)
    f = d / 2;
  else if (index >= 6)
  {
    const int32_t b = std::max<int32_t>(width, 10);
    const int32_t g = m_drill / 2 - b;
    f = (g < 10 ? 10 : std::min(g, b)) / 2 + 10;
  }
  radius = d / 2;
  // Long and offset shapes have no elongation: their snap points are
  // those of a round pad.
  if (s == PAD_LONG && index % 2 == 0)
  {
    radius = 0;
    if (index == 2 || index == 4)
      f = 0;
  }
  static const int directions[10][2] = {{0, 0}, {0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1},
                                        {1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  int32_t ox = directions[index][0] * f, oy = directions[index][1] * f;
  if ((ox != 0 || oy != 0) && m_rotation.Angle() != 0)
  {
    const tTransform turn(tRotation(uint16_t(m_rotation.Angle())), 0, 0);
    turn.TransformPoint(ox, oy);
  }
  point = tPoint{m_x + ox, m_y + oy};
  centre = tPoint{m_x, m_y};
  index = index == 9 ? 0 : index + 1;
  return true;
}

tMpafPolygon* oPad::AddPadOutline(tMpafPolygon* at, int32_t distance, int layer, int flags) const
{
  if (!at)
    return nullptr;
  if (layer == 20)
    return at->AddCircle(m_x, m_y, m_drill + 2 * distance, -1);
  const int32_t d = GetDiameter(layer);
  const int s = GetShape(layer);
  if ((layer == 29 || layer == 30) && !m_stop)
    return nullptr;
  const tTransform rotation(tRotation(uint16_t(m_rotation.Angle())), 0, 0);
  const int precision = ThroughHole::CircleClass(flags);
  switch (s)
  {
  case PAD_SQUARE:
    return at->AddRoundedRectangle(m_x, m_y, d, d, distance, 0, rotation, precision);
  case PAD_OCTAGON:
    return at->AddOctagonPad(m_x, m_y, d, distance, rotation, precision, 0, false);
  case PAD_LONG:
  case PAD_OFFSET:
  {
    // Without elongation the shape is a dot of the diameter.
    return at->AddThickLine(m_x, m_y, m_x, m_y, std::max<int32_t>(d + 2 * distance, 2), precision);
  }
  case PAD_ROUND:
    return ThroughHole::AddRoundOutline(at, m_x, m_y, d + 2 * distance, flags);
  default:
    return nullptr;
  }
}

void oPad::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  writer << "<pad" << XmlAttribute("name", m_name) << XmlCoordinate("x", m_x) << XmlCoordinate("y", m_y)
         << XmlEnumAttribute("locked", m_locked ? 1 : 0, 0) << XmlCoordinate("drill", m_drill)
         << XmlCoordinate("diameter", m_diameter, 0) << XmlEnumAttribute("shape", m_shape, PadShapeKeywords, PAD_ROUND)
         << XmlRotationAttribute("rot", m_rotation) << XmlEnumAttribute("stop", m_stop ? 1 : 0, 1)
         << XmlEnumAttribute("thermals", m_thermals ? 1 : 0, 1) << XmlEnumAttribute("first", m_first ? 1 : 0, 0)
         << "/>\n";
}

void ReadPadXml(cXmlReader& reader, oAny* parent)
{
  std::unique_ptr<oPad> pad(new oPad(parent));
  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    int integer = 0;
    bool flag = false;
    if (XmlReadName(key, value, *pad, valid) || XmlReadPosition(key, value, *pad, valid))
    {
    }
    else if (key == QLatin1String("diameter") || key == QLatin1String("drill"))
    {
      valid = XmlGetLength(value, integer, PAD_MAX_SIZE);
      if (valid)
      {
        if (key == QLatin1String("diameter"))
          pad->SetDiameter(integer);
        else
          pad->SetDrill(integer);
      }
    }
    else if (key == QLatin1String("shape"))
    {
      valid = XmlFindKeyword(value, PadShapeKeywords, integer);
      if (valid)
        pad->SetShape(integer);
    }
    else if (key == QLatin1String("rot"))
    {
      tRotation rotation;
      valid = rotation.Parse(value.toString());
      if (valid)
        pad->SetRotation(rotation);
    }
    else if (key == QLatin1String("stop") || key == QLatin1String("thermals") || key == QLatin1String("first") ||
             key == QLatin1String("locked"))
    {
      valid = XmlGetBool(value, flag);
      if (valid)
      {
        if (key == QLatin1String("stop"))
          pad->SetStop(flag);
        else if (key == QLatin1String("thermals"))
          pad->SetThermals(flag);
        else if (key == QLatin1String("first"))
          pad->SetFirst(flag);
        else
          pad->SetLocked(flag);
      }
    }
    else
      return false;
    return true;
  });

  XmlSkipChildElements(reader);

  XmlAdoptNamedObject(reader, reader.Contacts, parent, std::move(pad));
}
