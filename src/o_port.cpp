// Ports of hierarchical modules: members, naming rules, moves and the
// <port> element.
#include "o_port.h"

#include "cstools.h"
#include "messages.h"
#include "o_bus.h"
#include "o_module.h"
#include "o_net.h"
#include "o_pinref.h"
#include "o_schematic.h"
#include "o_sheet.h"
#include "o_multip.h"
#include "objectproperties.h"
#include "objectxml.h"
#include "parsexml.h"
#include "texthelpers.h"
#include "anyplotdevice.h"
#include "o_pin.h"
#include "o_text.h"
#include "optionvalues.h"
#include "vectortext.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

#include <memory>

const char* const kPortDirectionWords[] = {"nc", "in", "out", "io", "oc", "pwr", "pas", "hiz", "sup", nullptr};
const char* const kPortSideWords[] = {"bottom", "right", "top", "left", nullptr};

namespace
{
const char* const kContext = "o_port";

QString Tr(const char* text) { return TranslateInContext(kContext, text); }

constexpr int kLayerModules = 90;
constexpr int kStoredDirections = 8;

// The outward unit vector of a side.
void Outward(int side, int& dx, int& dy)
{
  dx = 0;
  dy = 0;
  switch (side)
  {
    case PORT_SIDE_BOTTOM:
      dy = -1;
      break;
    case PORT_SIDE_RIGHT:
      dx = 1;
      break;
    case PORT_SIDE_TOP:
      dy = 1;
      break;
    default:
      dx = -1;
      break;
  }
}

QString DirectionWord(int direction)
{
  return direction >= 0 && direction <= 8 ? QString::fromLatin1(kPortDirectionWords[direction]) : QString();
}
}  // namespace

oPort::oPort(oAny* module) : oAny(module) {}

oPort::~oPort() = default;

oModule* oPort::GetModule() const { return GetParent() ? GetParent()->AsModule() : nullptr; }

// ---- members ----

void oPort::ExpandMembers()
{
  m_members.clear();
  static const QRegularExpression pattern(
      QStringLiteral("^(%1)\\[(\\d+)\\.\\.(\\d+)\\]$").arg(QStringLiteral("[^,\\[\\]]+")));
  const QRegularExpressionMatch match = pattern.match(m_name);
  if (!match.hasMatch())
    return;
  bool firstOk = false;
  bool lastOk = false;
  const qlonglong first = match.captured(2).toLongLong(&firstOk);
  const qlonglong last = match.captured(3).toLongLong(&lastOk);
  if (!firstOk || !lastOk)
    return;
  const QString prefix = match.captured(1);
  for (qlonglong i = first; i <= last; ++i)
    m_members.insert(prefix + QString::number(i), QString::number(i));
}

bool oPort::IsMember(const QString& name) const
{
  if (!IsBusPort())
    return m_name == name;
  return m_members.contains(name);
}

QStringList oPort::GetMemberNames() const { return SortStringsNaturally(m_members.keys()); }

bool oPort::HasSameBusSuffix(const QString& text) const
{
  const int bracket = text.indexOf(QLatin1Char('['));
  return bracket > 0 && m_name.endsWith(text.mid(bracket));
}

QString oPort::MapMemberName(const QString& member, const QString& busName) const
{
  const auto found = m_members.constFind(member);
  if (found == m_members.constEnd())
    return QString();
  const int bracket = busName.indexOf(QLatin1Char('['));
  if (bracket <= 0 || !HasSameBusSuffix(busName))
    return QString();
  return busName.left(bracket) + found.value();
}

bool IsValidPortName(const QString& name)
{
  if (name.isEmpty() || name.contains(QLatin1Char(' ')) || name.contains(QLatin1Char(';')))
    return false;
  oPort trial;
  trial.SetName(name);
  if (trial.IsBusPort())
    return true;
  return !name.contains(QLatin1Char(',')) && !name.contains(QLatin1Char('[')) && !name.contains(QLatin1Char(']'));
}

// ---- geometry ----

void oPort::GetSidePoint(int32_t& x, int32_t& y) const
{
  if (const oModule* module = GetModule())
  {
    module->GetPortPosition(m_side, m_coordinate, x, y);
    return;
  }
  oModule frame;
  frame.GetPortPosition(m_side, m_coordinate, x, y);
}

void oPort::GetReferencePoint(int32_t& x, int32_t& y) const
{
  GetSidePoint(x, y);
  int dx = 0;
  int dy = 0;
  Outward(m_side, dx, dy);
  x += dx * PORT_STUB_LENGTH;
  y += dy * PORT_STUB_LENGTH;
}

tRotation oPort::GetRotation() const
{
  switch (m_side)
  {
    case PORT_SIDE_LEFT:
      return tRotation(0);
    case PORT_SIDE_BOTTOM:
      return tRotation(1024);
    case PORT_SIDE_RIGHT:
      return tRotation(2048);
    case PORT_SIDE_TOP:
      return tRotation(3072);
    default:
      return tRotation(0);
  }
}

void oPort::GetConnectionPointAndSide(int32_t& x, int32_t& y, int* side, const tTransform& transform) const
{
  GetReferencePoint(x, y);
  int px = x;
  int py = y;
  transform.TransformPoint(px, py);
  x = px;
  y = py;
  if (!side)
    return;
  // The outward vector turned by the orientation alone.
  int dx = 0;
  int dy = 0;
  Outward(m_side, dx, dy);
  const tTransform turn(transform.Rotation(), 0, 0);
  int vx = dx * 1000;
  int vy = dy * 1000;
  turn.TransformPoint(vx, vy);
  static const int kSides[] = {PORT_SIDE_LEFT, PORT_SIDE_TOP, PORT_SIDE_RIGHT};
  *side = PORT_SIDE_BOTTOM;
  for (int candidate : kSides)
  {
    int ox = 0;
    int oy = 0;
    Outward(candidate, ox, oy);
    if (vx == ox * 1000 && vy == oy * 1000)
    {
      *side = candidate;
      break;
    }
  }
}

void oPort::SetPosition(int side, int32_t coordinate)
{
  if (side == m_side && coordinate == m_coordinate)
    return;
  ChangeWithUndo([this, side, coordinate] {
    m_side = side;
    m_coordinate = coordinate;
  });
  NotifyChanged(nullptr);
}

// ---- drawing ----

namespace
{
constexpr int32_t kMil = 8128;
constexpr int32_t kNameSize = 487680;
constexpr int32_t kWordSize = 276352;
constexpr int kTextRatio = 8;
constexpr int kLayerNames = 95;
constexpr int kLayerPins = 93;

tPoint Mapped(const tTransform& transform, int32_t x, int32_t y)
{
  int px = x;
  int py = y;
  transform.TransformPoint(px, py);
  return tPoint{px, py};
}
}  // namespace

void oPort::DrawPort(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform) const
{
  if (!device)
    return;
  const bool bus = IsBusPort();
  const int layer = GetLayer();
  const int32_t wireWidth = g_NetWireWidth;
  const int32_t stubWidth = bus ? 243840 : wireWidth;
  const int32_t nameWidth = TextWidthCached(m_name, kNameSize, kTextRatio, TEXT_FONT_PROPORTIONAL, false);

  int dx = 0;
  int dy = 0;
  Outward(m_side, dx, dy);
  int32_t cx = 0;
  int32_t cy = 0;
  GetReferencePoint(cx, cy);
  const tPoint e = Mapped(transform, cx, cy);
  const tPoint f = Mapped(transform, cx - dx * PORT_STUB_LENGTH, cy - dy * PORT_STUB_LENGTH);
  const tPoint g =
      Mapped(transform, cx - dx * (PORT_STUB_LENGTH + nameWidth), cy - dy * (PORT_STUB_LENGTH + nameWidth));

  if (IsLayerShown(parameters, layer))
  {
    device->WideLine(e.x, e.y, f.x, f.y, stubWidth, layer);

    // Arrows: u points outwards, v across, both one mil long and turned
    // with the placement; A lies 100 mils inside the connection point.
    const tTransform turn(transform.Rotation(), 0, 0);
    const tPoint u = Mapped(turn, dx * kMil, dy * kMil);
    const tPoint v = Mapped(turn, -dy * kMil, dx * kMil);
    const tPoint a{e.x - 100 * u.x, e.y - 100 * u.y};
    const int w = bus ? 14 : 0;
    auto point = [&](int along, int across) {
      return tPoint{a.x + along * u.x + across * v.x, a.y + along * u.y + across * v.y};
    };
    auto arrow = [&](int tip, int back) {
      for (int sign : {-1, 1})
      {
        const tPoint from = point(tip, sign * w);
        const tPoint to = point(back, sign * (w + 20));
        device->WideLine(from.x, from.y, to.x, to.y, wireWidth, layer);
      }
    };
    if (m_direction == 1 || m_direction == 3)
      arrow(-70, -20);
    if (m_direction == 2 || m_direction == 3)
      arrow(70, 20);
  }

  tTransform frame = transform;
  tRotation own = GetRotation();
  frame.Compose(own, cx, cy);
  const bool culling = device->ClipMode() == 0;
  if ((!culling || device->IsRectVisible(std::min(e.x, g.x), std::min(e.y, g.y), std::max(e.x, g.x),
                                         std::max(e.y, g.y), kNameSize)) &&
      device->MinTextSize() <= kNameSize && IsLayerShown(parameters, kLayerNames))
  {
    tTransform placement = frame;
    tRotation none;
    placement.Compose(none, 1853184, -243840);
    device->ColoredText(kNameSize, kTextRatio, TEXT_FONT_PROPORTIONAL, placement, m_name, kLayerNames, 0, 0,
                        device->LayerColor(kLayerNames));
  }

  if (IsLayerShown(parameters, kLayerPins) && (!culling || device->IsCircleVisible(e.x, e.y, 2 * 1381760)))
  {
    if (device->MinTextSize() <= kWordSize)
    {
      tTransform placement;
      if (PinTextPlacement(frame, false, -113792, 113792, placement))
        device->ColoredText(kWordSize, kTextRatio, TEXT_FONT_PROPORTIONAL, placement, DirectionWord(m_direction),
                            kLayerPins, 0, 0, device->LayerColor(kLayerPins));
    }
    device->Circle(e.x, e.y, 316992, 0, kLayerPins);
  }
}

void oPort::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  DrawPort(device, parameters, transform);
}

// ---- oAny ----

void oPort::SetName(const QString& name)
{
  m_name = name;
  ExpandMembers();
}

bool oPort::CanChangeProperty(int propertyId) const
{
  return propertyId == PROP_DIRECTION || propertyId == PROP_NAME;
}

bool oPort::ChangeDirection(int value)
{
  if (value == m_direction)
    return false;
  ChangeWithUndo([this, value] { m_direction = value; });
  return true;
}

QVector<oAny*> oPort::CollectReferences() const
{
  QVector<oAny*> references;
  const oSchematic* schematic = GetSchematic(this);
  if (!schematic)
    return references;
  auto scan = [&](const cObjListBase& owners) {
    cObjListIterator<oAny*> owner;
    for (owner.Begin(owners); owner.Current(); owner.Next())
    {
      const oStructured* multi = dynamic_cast<const oStructured*>(owner.Current());
      if (!multi)
        continue;
      cObjListIterator<oAny*> segment;
      for (segment.Begin(multi->Children()); segment.Current(); segment.Next())
      {
        const oStructured* parts = dynamic_cast<const oStructured*>(segment.Current());
        if (!parts)
          continue;
        cObjListIterator<oAny*> child;
        for (child.Begin(parts->Children()); child.Current(); child.Next())
        {
          oPortRef* reference = child.Current()->AsPortRef();
          if (reference && reference->GetPortObject() == this)
            references.append(reference);
        }
      }
    }
  };
  for (oSheet* sheet : schematic->GetAllSheets())
  {
    scan(sheet->Nets());
    scan(sheet->Buses());
  }
  return references;
}

bool oPort::ChangeName(const QString& value)
{
  if (value == m_name)
    return false;
  const QVector<oAny*> references = CollectReferences();
  for (oAny* reference : references)
  {
    tNotification removed(34, reference);
    Notify(removed);
  }
  ChangeWithUndo([this, value] { SetName(value); });
  for (oAny* reference : references)
  {
    tNotification added(33, reference);
    Notify(added);
  }
  NotifyChanged(nullptr);
  return true;
}

bool oPort::SetProperties(tObjectProperties& properties)
{
  if (properties.TakeChanged(PROP_DIRECTION))
    ChangeDirection(properties.Direction);
  if (!properties.TakeChanged(PROP_NAME))
    return true;
  const QString name = properties.Name;
  bool taken = name == m_name;
  if (const oModule* module = GetModule())
  {
    cObjListIterator<oPort*> it;
    for (it.Begin(module->Ports()); it.Current() && !taken; it.Next())
      taken = it.Current()->GetName() == name;
  }
  if (taken)
  {
    ShowError(Tr("Port name '%1' already exists!").arg(name));
    return false;
  }
  if (!IsValidPortName(name))
  {
    ShowError(Tr("Invalid port name: '%1'").arg(name));
    return false;
  }
  const bool bracket = name.contains(QLatin1Char('['));
  if (bracket != IsBusPort())
  {
    ShowError(Tr("It's not possible to change type of port (net/bus): '%1'").arg(name));
    return false;
  }
  ChangeName(name);
  return true;
}

oAny* oPort::Duplicate() const { return new oPort(*this); }

bool oPort::IsEqual(const oAny& other) const
{
  const oPort* port = other.AsPort();
  return port && port->m_name == m_name && port->m_side == m_side && port->m_coordinate == m_coordinate &&
         port->m_direction == m_direction;
}

void oPort::Exchange(oAny& other)
{
  oPort* port = other.AsPort();
  if (!port)
    return;
  ExchangeRootData(other);
  std::swap(m_side, port->m_side);
  std::swap(m_coordinate, port->m_coordinate);
  std::swap(m_name, port->m_name);
  std::swap(m_direction, port->m_direction);
  std::swap(m_members, port->m_members);
}

QString oPort::GetInfoText()
{
  return Tr("Port: %1, %2").arg(m_name, DirectionWord(m_direction));
}

void oPort::GetProperties(tObjectProperties& properties, bool multiple) const
{
  Q_UNUSED(multiple);
  properties.Name = m_name;
  properties.MarkPresent(PROP_NAME, true);
  properties.Direction = m_direction;
  properties.MarkPresent(PROP_DIRECTION, true);
}

int oPort::GetLayer() const { return kLayerModules; }

QString oPort::GetClassName() const { return QStringLiteral("Port"); }

const cBitSet& oPort::GetPropertyIds() const
{
  static const cBitSet ids{PROP_NAME, PROP_DIRECTION};
  return ids;
}

// ---- the <port> element ----

void oPort::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  writer << "<port";
  if (!m_name.isEmpty())
    writer << XmlAttribute("name", m_name);
  const int side = m_side >= 0 && m_side <= 3 ? m_side : PORT_SIDE_LEFT;
  writer << XmlAttribute("side", QString::fromLatin1(kPortSideWords[side]))
         << XmlCoordinate("coord", m_coordinate)
         << XmlAttribute("direction", DirectionWord(m_direction)) << "/>\n";
}

void XmlReadPort(cXmlReader& reader, oAny* module)
{
  std::unique_ptr<oPort> port(new oPort(module));
  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    if (key == QLatin1String("name"))
    {
      QString name;
      valid = XmlGetName(value, name, 0);
      if (valid)
        port->SetName(name);
    }
    else if (key == QLatin1String("side"))
    {
      int side = 0;
      valid = XmlFindKeyword(value, kPortSideWords, side);
      if (valid)
        port->SetSideAndCoordinate(side, port->Coordinate());
    }
    else if (key == QLatin1String("coord"))
    {
      int coordinate = 0;
      valid = XmlGetCoordinate(value, coordinate);
      if (valid)
        port->SetSideAndCoordinate(port->Side(), coordinate);
    }
    else if (key == QLatin1String("direction"))
    {
      int direction = 0;
      valid = XmlFindKeyword(value, kPortDirectionWords, direction) && direction < kStoredDirections;
      if (valid)
        port->SetDirection(direction);
    }
    else
      return false;
    return true;
  });
  XmlSkipChildElements(reader);
  if (reader.hasError() || !module)
    return;
  module->AddChild(port.release());
}
