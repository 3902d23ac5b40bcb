#include "o_via.h"

#include "decomposer.h"
#include "o_drawin.h"
#include "o_grid.h"
#include "o_pad.h"
#include "o_signal.h"
#include "o_wire.h"
#include "objectproperties.h"
#include "objlist.h"
#include "objref.h"
#include "optionvalues.h"
#include "objectxml.h"
#include "parsexml.h"
#include "picklist.h"
#include "anyplotdevice.h"
#include "polygonengine.h"
#include "settings.h"
#include "talvoassert.h"
#include "units.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{
// A via is drawn on screen when a circle of its size + 2.54 mm reaches the
// clip window.
constexpr int32_t kVisibleMargin = 812800;

bool ShownIn(tLayerDisplayTable table, int layer, unsigned char bits)
{
  return !table || (table[layer] & bits) == bits;
}
}  // namespace

oVia::oVia(oAny* parent) : oAny(parent) {}

oVia::oVia(const oVia& other)
    : oAny(other), m_x(other.m_x), m_y(other.m_y), m_diameter(other.m_diameter), m_drill(other.m_drill),
      m_shape(other.m_shape), m_span(other.m_span), m_alwaysStop(other.m_alwaysStop), m_locked(other.m_locked)
{
}

oVia::~oVia() = default;

int& oVia::CopyPasteCounter()
{
  static int counter = 0;
  return counter;
}

void oVia::SetProperties(int32_t x, int32_t y, int32_t diameter, int32_t drill, int shape, uint8_t span,
                         bool alwaysStop)
{
  m_x = x;
  m_y = y;
  m_diameter = diameter;
  m_drill = drill;
  m_shape = shape;
  m_span = span;
  m_alwaysStop = alwaysStop;
}

// ---- per-layer values ----

int32_t oVia::GetDiameter(int) const
{
  return m_diameter;
}

int oVia::GetShape(int) const
{
  return m_shape;
}

bool oVia::HasStopMask() const
{
  return m_alwaysStop;
}

bool oVia::IsOnLayer(int layer) const
{
  if (IsValidLayerSpan(m_span) && SpanContains(layer))
    return true;
  if ((layer == 29 || layer == 30) && IsValidLayerSpan(m_span) && HasStopMask())
    return layer == 29 ? FirstLayer() == 1 : LastLayer() == 16;
  return false;
}

bool oVia::IsAtPoint(int32_t x, int32_t y, int layer) const
{
  return x == m_x && y == m_y && (layer == LAYER_UNROUTED || IsOnLayer(layer));
}

// ---- changes ----

bool oVia::CanChangeProperty(int propertyId) const
{
  switch (propertyId)
  {
  case PROP_DIAMETER:
  case PROP_DRILL:
  case PROP_SHAPE:
  case PROP_STOP:
  case PROP_VIA:
  case PROP_GROUP_REFS:
    return true;
  case PROP_POSITION:
    return !IsLocked();
  default:
    return GetParent() ? GetParent()->CanChangeProperty(propertyId) : false;
  }
}

bool oVia::ChangeDiameter(int value)
{
  if (value != m_diameter)
    ChangeWithUndo([this, value] { m_diameter = value; });
  return true;
}

bool oVia::ChangeDrill(int value)
{
  if (value != m_drill)
    ChangeWithUndo([this, value] { m_drill = value; });
  return true;
}

bool oVia::ChangeShape(int value)
{
  if (value == PAD_LONG || value == PAD_OFFSET || value < PAD_SQUARE || value > PAD_OFFSET || value == m_shape)
    return false;
  ChangeWithUndo([this, value] { m_shape = value; });
  return true;
}

bool oVia::ChangeStop(uint8_t value)
{
  const bool on = value != 0;
  if (on != m_alwaysStop)
    ChangeWithUndo([this, on] { m_alwaysStop = on; });
  return true;
}

bool oVia::ChangeVia(uint8_t value)
{
  // The signal's route-settings update that follows a span change acts on
  // wires only, so nothing more is due for a via.
  if (value != m_span)
    ChangeWithUndo([this, value] { m_span = value; });
  return true;
}

bool oVia::ChangeLocked(bool locked)
{
  if (locked != m_locked)
    ChangeWithUndo([this, locked] { m_locked = locked; });
  return true;
}

bool oVia::ChangeGroupRefs(const QStringList& groupNames)
{
  return LeaveGroupsNotNamed(this, groupNames);
}

bool oVia::SetProperties(tObjectProperties& properties)
{
  bool result = GetParent() ? GetParent()->SetProperties(properties) : true;
  if (properties.TakeChanged(PROP_DIAMETER))
    ChangeDiameter(properties.Diameter);
  if (properties.TakeChanged(PROP_DRILL))
    ChangeDrill(properties.Drill);
  if (properties.TakeChanged(PROP_SHAPE))
    ChangeShape(properties.Shape);
  if (properties.TakeChanged(PROP_STOP))
    ChangeStop(properties.Stop);
  if (properties.TakeChanged(PROP_VIA))
    ChangeVia(properties.ViaLayers);
  const bool x = properties.TakeChanged(PROP_X);
  const bool y = properties.TakeChanged(PROP_Y);
  if (properties.TakeChanged(PROP_POSITION) || x || y)
  {
    tRotation rotation;
    if (!Move(rotation, properties.X, properties.Y, properties.DeltaX, properties.DeltaY, false))
      result = false;
  }
  if (properties.TakeChanged(PROP_LOCKED))
    ChangeLocked(properties.Locked);
  if (properties.TakeChanged(PROP_GROUP_REFS))
    ChangeGroupRefs(properties.Groups);
  return result;
}

void oVia::GetProperties(tObjectProperties& properties, bool multiple) const
{
  if (GetParent())
    GetParent()->GetProperties(properties, multiple);
  auto present = [&](int id, int changeId) { properties.MarkPresent(id, CanChangeProperty(changeId)); };
  properties.X = m_x;
  properties.Y = m_y;
  present(PROP_POSITION, PROP_POSITION);
  present(PROP_X, PROP_POSITION);
  present(PROP_Y, PROP_POSITION);
  properties.Diameter = m_diameter;
  present(PROP_DIAMETER, PROP_DIAMETER);
  properties.Drill = m_drill;
  present(PROP_DRILL, PROP_DRILL);
  properties.Shape = m_shape;
  present(PROP_SHAPE, PROP_SHAPE);
  properties.Stop = m_alwaysStop;
  present(PROP_STOP, PROP_STOP);
  properties.ViaLayers = m_span;
  present(PROP_VIA, PROP_VIA);
  if (!multiple)
  {
    // The effective diameters (micro-via values included) in the grid unit.
    oDrawing* drawing = GetDrawing();
    const int unit = drawing ? drawing->Grid().Unit() : 0;
    properties.OuterDiameterText = FormatValueWithUnit(GetDiameter(1), unit);
    properties.InnerDiameterText = FormatValueWithUnit(GetDiameter(2), unit);
    properties.MarkPresent(PROP_VIA_DIAMETERS, false);
  }
  properties.Locked = m_locked;
  properties.MarkPresent(PROP_LOCKED, true);
  if (CanJoinGroup() && !GetGroupRefs().isEmpty())
  {
    properties.Groups = GetGroupRefNames(this);
    present(PROP_GROUP_REFS, PROP_GROUP_REFS);
  }
}

bool oVia::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  return decomposer.Visit(this, transform);
}

bool oVia::IsEqual(const oAny& other) const
{
  const oVia* via = other.AsVia();
  return via && via->m_x == m_x && via->m_y == m_y && via->m_diameter == m_diameter && via->m_drill == m_drill &&
         via->m_shape == m_shape && via->m_span == m_span && via->m_alwaysStop == m_alwaysStop;
}

void oVia::Exchange(oAny& other)
{
  oVia* via = other.AsVia();
  if (!via || via == this)
    return;
  ExchangeRootData(*via);
  std::swap(m_x, via->m_x);
  std::swap(m_y, via->m_y);
  std::swap(m_diameter, via->m_diameter);
  std::swap(m_drill, via->m_drill);
  std::swap(m_shape, via->m_shape);
  std::swap(m_span, via->m_span);
  std::swap(m_alwaysStop, via->m_alwaysStop);
  std::swap(m_locked, via->m_locked);
}

// ---- geometry ----

tRect oVia::GetBoundingRect() const
{
  int32_t e = std::max<int32_t>(m_drill, ThroughHole::DrillSymbolExtent());
  if (IsValidLayerSpan(m_span))
    for (int layer = FirstLayer(); layer <= LastLayer(); ++layer)
      e = std::max(e, GetDiameter(layer));
  const int32_t half = e / 2;
  return tRect(m_x - half, m_y - half, m_x + half, m_y + half);
}

tRect oVia::GetTransformedBoundingRect() const
{
  int32_t e = 0;
  if (IsValidLayerSpan(m_span))
    for (int layer = FirstLayer(); layer <= LastLayer(); ++layer)
      e = std::max(e, GetDiameter(layer));
  const int32_t half = e / 2;
  return tRect(m_x - half, m_y - half, m_x + half, m_y + half);
}

QString oVia::GetInfoText()
{
  const QString signal = GetParent() ? GetParent()->GetInfoText() : QString();
  return signal + QStringLiteral(", Via: ") + FormatLayerSpan(m_span);
}

bool oVia::SpanShown(const cEditParameters* parameters, unsigned char bits) const
{
  if (!IsValidLayerSpan(m_span))
    return false;
  for (int layer = FirstLayer(); layer <= LastLayer(); ++layer)
    if (ThroughHole::LayerBits(parameters, layer, bits))
      return true;
  return false;
}

uint32_t oVia::MarkInArea(const tMarkArea& area, tLayerDisplayTable layerTable, uint32_t flags)
{
  if (!(flags & MARK_AREA_KEEP_MARKS))
    ClearFlags(OBJ_SELECTED);
  if (!IsSelectable(layerTable))
    return 0;
  if (ThroughHole::LayerColour(GetEditParameters(), 18) == 0)
  {
    bool shown = false;
    if (IsValidLayerSpan(m_span))
      for (int layer = FirstLayer(); layer <= LastLayer() && !shown; ++layer)
        shown = ShownIn(layerTable, layer, 0x0F);
    if (!shown)
      return 0;
  }
  if (!area.Contains(m_x, m_y))
    return 0;
  SetFlags(OBJ_SELECTED);
  return 1024;
}

bool oVia::Uses(const oAny* object, bool flag) const
{
  if (!object || !object->AsLayer())
    return oAny::Uses(object, flag);
  const int layer = object->GetLayer();
  if (layer == 18 || layer == 44)
    return true;
  return (layer == 29 || layer == 30) && HasStopMask();
}

void oVia::Transform(const tTransform& transform, bool /*keepEmpty*/)
{
  const tTransform copy = transform;
  ChangeWithUndo([this, copy] { TransformPoints(copy); });
}

bool oVia::TransformPoints(const tTransform& transform)
{
  transform.TransformPoint(m_x, m_y);
  return true;
}

bool oVia::PassesCopyFilter(tCopyFilter& filter) const
{
  if (filter.option1)
    return true;
  return oAny::PassesCopyFilter(filter);
}

const cBitSet& oVia::GetPropertyIds() const
{
  static const cBitSet ids{PROP_DIAMETER, PROP_DRILL, PROP_SHAPE, PROP_STOP, PROP_VIA, PROP_LOCKED, PROP_POSITION};
  return ids;
}

const cBitSet& oVia::GetSecondaryPropertyIds() const
{
  static const cBitSet ids{46, 48, 74, 86, 126, 134};
  return ids;
}

bool oVia::MarkForSelection(int32_t x, int32_t y, int /*value*/, cBitSet layers, bool alsoMarked)
{
  if (HasFlags(0x200))
    return false;
  bool mark = HasFlags(0x100) || alsoMarked;
  if (!mark && x == m_x && y == m_y && layers.Contains(18) && IsValidLayerSpan(m_span))
    for (int layer = FirstLayer(); layer <= LastLayer() && !mark; ++layer)
      mark = layers.Contains(layer);
  if (!mark)
    return false;
  SetFlags(0x2F0);
  if (oAny* signal = GetParent())
  {
    cBitSet spanLayers(LAYER_UNROUTED);
    if (IsValidLayerSpan(m_span))
      for (int layer = FirstLayer(); layer <= LastLayer(); ++layer)
        spanLayers.Include(layer);
    signal->MarkForSelection(m_x, m_y, 0, spanLayers, false);
  }
  return true;
}

void oVia::Pick(int32_t x, int32_t y, cPickList& pickList)
{
  if (!pickList.Accepts(this))
    return;
  if (ThroughHole::LayerColour(GetEditParameters(), 18) == 0)
  {
    bool shown = false;
    if (IsValidLayerSpan(m_span))
      for (int layer = FirstLayer(); layer <= LastLayer() && !shown; ++layer)
        shown = ShownIn(pickList.DisplayTable(), layer, 0x0F);
    if (!shown)
      return;
  }
  const double distance = std::hypot(double(x) - m_x, double(y) - m_y) - m_drill / 2.0;
  pickList.Add(this, int32_t(std::max(0.0, distance)));
}

bool oVia::GetProbePoint(int& index, int32_t width, int layer, tPoint& point, tPoint& centre, int32_t& radius) const
{
  if (!IsValidLayerSpan(m_span) || !SpanContains(layer))
    return false;
  if (index < 1 || index > 9)
  {
    index = 0;
    return false;
  }
  const int32_t d = GetDiameter(layer);
  int32_t f = 0;
  if (index >= 2 && index <= 5)
    f = d / 2;
  else if (index >= 6)
  {
    const int32_t b = std::max<int32_t>(width, 10);
    const int32_t g = m_drill / 2 - b;
    f = (g < 10 ? 10 : std::min(g, b)) / 2 + 10;
  }
  static const int directions[10][2] = {{0, 0}, {0, 0}, {1, 0}, {0, 1}, {-1, 0}, {0, -1},
                                        {1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  point = tPoint{m_x + directions[index][0] * f, m_y + directions[index][1] * f};
  centre = tPoint{m_x, m_y};
  radius = d / 2;
  index = index == 9 ? 0 : index + 1;
  return true;
}

tMpafPolygon* oVia::AddViaOutline(tMpafPolygon* at, int32_t distance, int layer, int flags) const
{
  if (!at)
    return nullptr;
  if (layer == 20)
    return at->AddCircle(m_x, m_y, m_drill + 2 * distance, -1);
  const int32_t c = GetDiameter(layer);
  if ((layer == 29 || layer == 30) &&
      (!HasStopMask() || !IsValidLayerSpan(m_span) || (layer == 29 ? FirstLayer() != 1 : LastLayer() != 16)))
    return nullptr;
  const int precision = ThroughHole::CircleClass(flags);
  switch (GetShape(layer))
  {
  case PAD_SQUARE:
    return at->AddRoundedRectangle(m_x, m_y, c, c, distance, 0, tTransform::Identity(), precision);
  case PAD_OCTAGON:
    return at->AddOctagonPad(m_x, m_y, c, distance, tTransform::Identity(), precision, 0, false);
  case PAD_ROUND:
    return ThroughHole::AddRoundOutline(at, m_x, m_y, c + 2 * distance, flags);
  default:
    return nullptr;
  }
}

// ---- drawing ----

void oVia::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  if (!device)
    return;
  using namespace ThroughHole;
  // Vias are drawn unrotated; a locked via keeps its place unless a copy or
  // paste is running.
  int32_t cx = m_x, cy = m_y;
  if (!m_locked || CopyPasteCounter() > 0)
    transform.TransformPoint(cx, cy);
  const int kind = device->OutputKind();
  if (kind == 0 && device->ClipMode() == 0 &&
      !device->IsCircleVisible(cx, cy, std::max(m_drill, m_diameter) + 812800))
    return;
  const bool validSpan = IsValidLayerSpan(m_span);
  if (LayerBits(parameters, 18, 7) && validSpan)
  {
    const int first = FirstLayer();
    const int last = LastLayer();
    if (PadsAfterCopper(device))
      device->Hole(cx, cy, m_drill);
    else if (LayerColour(parameters, 18) != 0)
    {
      // The shapes of the shown layers of the span, merged, on the Vias
      // layer.
      PadShapeSet shapes;
      shapes.Init(kind == 3 || LayerFill(parameters, 18) != 1, 0, 0);
      int shown = -1;
      for (int layer = first; layer <= last; ++layer)
        if (LayerBits(parameters, layer, 6))
        {
          shown = layer;
          break;
        }
      if (shown > 0)
      {
        shapes.Add(GetShape(shown), GetDiameter(shown));
        if (shown == 1)
          for (int layer = 2; layer <= last; ++layer)
            if (LayerBits(parameters, layer, 6))
            {
              shapes.Add(GetShape(layer), GetDiameter(layer));
              break;
            }
      }
      if (LayerBits(parameters, last, 6))
        shapes.Add(GetShape(last), GetDiameter(last));
      if (shapes.Count() == 0)
      {
        bool copperShown = false;
        for (int layer = 1; layer <= 16; ++layer)
          copperShown = copperShown || LayerBits(parameters, layer, 6);
        if (kind != 3 || !copperShown)
        {
          shapes.Add(GetShape(first), GetDiameter(first));
          shapes.Add(GetShape(last), GetDiameter(last));
        }
      }
      const bool any = shapes.Count() > 0;
      int shape = 0;
      int32_t diameter = 0;
      while (shapes.Next(shape, diameter))
        DrawShape(device, shape, cx, cy, diameter, 0, tRotation(), 18);
      if (any)
        device->Hole(cx, cy, m_drill);
    }
    else
      for (int layer = first; layer <= last; ++layer)
        if (LayerBits(parameters, layer, 6))
        {
          DrawShape(device, GetShape(layer), cx, cy, GetDiameter(layer), 0, tRotation(), layer);
          device->Hole(cx, cy, m_drill);
        }
  }
  // The drawings carry no design rules: the stop openings have no frame.
  if (HasStopMask() && validSpan)
  {
    if (LayerBits(parameters, 29, 7) && FirstLayer() == 1)
      DrawShape(device, GetShape(1), cx, cy, GetDiameter(1), 0, tRotation(), 29);
    if (LayerBits(parameters, 30, 7) && m_span >= 240)
      DrawShape(device, GetShape(16), cx, cy, GetDiameter(16), 0, tRotation(), 30);
  }
  if (LayerBits(parameters, 44, 7))
    device->Drill(cx, cy, m_drill, 44, m_span);
}

// ---- rip-up ----

bool oVia::Ripup()
{
  oAny* signal = GetParent();
  if (!signal || !signal->AsSignal())
  {
    TalvoAssert(QStringLiteral("SignalObject"), QStringLiteral(__FILE__), __LINE__);
    if (!signal)
      return false;
  }
  if (m_locked)
    return false;
  // The other objects of the signal that meet the via at its position on a
  // layer of its span, as the signal's graph knows them.
  const int first = IsValidLayerSpan(m_span) ? FirstLayer() : 1;
  const int last = IsValidLayerSpan(m_span) ? LastLayer() : 1;
  const oSignal* owner = signal->AsSignal();
  QSet<const oAny*> touching;
  for (int layer = first; owner && layer <= last; ++layer)
  {
    cConnectivityGraph::tObjectList objects;
    owner->Graph().GetObjectsAt(m_x, m_y, layer, objects);
    for (const oAny* object : objects)
      if (object != this)
        touching.insert(object);
  }
  // Only a via that joins two or more objects leaves their connection as an
  // airwire.
  if (touching.size() >= 2)
  {
    oWire* airwire = new oWire(signal);
    airwire->SetPoints(m_x, m_y, m_x, m_y);
    airwire->SetWidth(0);
    airwire->SetLayer(LAYER_UNROUTED);
    airwire->SetExtent(m_span);
    if (oDrawing* drawing = GetDrawing())
      drawing->InsertObject(airwire, signal, nullptr);
    else
      signal->InsertObject(airwire, nullptr);
    airwire->RefreshArea(tTransform::Identity());
  }
  RefreshArea(tTransform::Identity());
  NotifyChanged(this);
  signal->RemoveChild(this, false);
  return true;
}

// ---- XML ----

void oVia::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  // The file keeps the untranslated word for an invalid span.
  const QString extent = IsValidLayerSpan(m_span) ? FormatLayerSpan(m_span) : QStringLiteral("invalid");
  writer << "<via" << XmlCoordinate("x", m_x) << XmlCoordinate("y", m_y) << XmlAttribute("extent", extent) << XmlCoordinate("drill", m_drill)
         << XmlCoordinate("diameter", m_diameter, 0) << XmlEnumAttribute("shape", m_shape, PadShapeKeywords, PAD_ROUND)
         << XmlEnumAttribute("alwaysstop", m_alwaysStop ? 1 : 0, 0);
  XmlWriteLocked(writer, m_locked);
  if (CanJoinGroup())
    XmlWriteGroupRefs(writer, this);
  writer << "/>\n";
}

void ReadViaXml(cXmlReader& reader, oAny* parent)
{
  std::unique_ptr<oVia> via(new oVia(parent));
  QString groupRefs;
  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    int integer = 0;
    bool flag = false;
    if (XmlReadPosition(key, value, *via, valid))
    {
    }
    else if (key == QLatin1String("diameter") || key == QLatin1String("drill"))
    {
      valid = XmlGetLength(value, integer, VIA_MAX_SIZE);
      if (valid)
      {
        if (key == QLatin1String("diameter"))
          via->SetDiameter(integer);
        else
          via->SetDrill(integer);
      }
    }
    else if (key == QLatin1String("shape"))
    {
      valid = XmlFindKeyword(value, PadShapeKeywords, integer);
      if (valid)
        via->SetShape(integer);
    }
    else if (key == QLatin1String("extent"))
    {
      const uint8_t span = ParseDrillLayerSpan(value.toString());
      valid = span != INVALID_VIA_SPAN && IsValidLayerSpan(span);
      if (valid)
        via->SetSpan(span);
    }
    else if (key == QLatin1String("alwaysstop") || key == QLatin1String("locked"))
    {
      valid = XmlGetBool(value, flag);
      if (valid)
      {
        if (key == QLatin1String("alwaysstop"))
          via->SetAlwaysStop(flag);
        else
          via->SetLocked(flag);
      }
    }
    else if (key == QLatin1String("grouprefs"))
      XmlGetString(value, groupRefs);
    else
      return false;
    return true;
  });

  XmlSkipChildElements(reader);

  XmlAdoptReadObject(parent, std::move(via), groupRefs);
}
