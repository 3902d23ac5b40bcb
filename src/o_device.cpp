// Devices: names, technologies and attributes, pin connections, supply
// tests, comparison and the <device> element.

#include "o_device.h"

#include "cstools.h"
#include "decomposer.h"
#include "o_basegroup.h"
#include "o_deviceset.h"
#include "o_gate.h"
#include "o_package.h"
#include "o_package3d.h"
#include "o_pin.h"
#include "o_smd.h"
#include "o_symbol.h"
#include "parsexml.h"
#include "spicepinmap.h"
#include "texthelpers.h"

#include <QRegularExpression>

#include <algorithm>
#include <memory>

const char* const PinRouteWords[] = {"all", "any", nullptr};

namespace
{
// A non-null empty text: the default of attributes left out when empty.
const QString& EmptyDefault()
{
  static const QString empty(QLatin1String(""));
  return empty;
}

bool NameLess(const oAny* a, const oAny* b) { return a->GetName() < b->GetName(); }

QStringList ContactNames(const QSet<oContact*>& contacts)
{
  QStringList names;
  for (const oContact* contact : contacts)
    if (contact)
      names << contact->GetName();
  return names;
}

QString SortedContactText(const QSet<oContact*>& contacts)
{
  return SortStringsNaturally(ContactNames(contacts)).join(QLatin1Char(' '));
}

// The first object of the holder's child lists that the test accepts.
template <class Test>
oAny* FindInHolder(oAny* holder, Test test)
{
  if (!holder)
    return nullptr;
  for (cObjListBase* list : holder->GetChildLists())
  {
    if (!list)
      continue;
    for (cObjListIteratorBase it(*list); it.CurrentAny(); it.Next())
      if (test(it.CurrentAny()))
        return it.CurrentAny();
  }
  return nullptr;
}

QString TranslateDevice(const char* text) { return TranslateInContext("o_device", text); }
}  // namespace

QString ComposeDeviceName(const QString& setName, const QString& variantName, const QString& technology, bool blank)
{
  QString t = technology;
  if (blank && t.isEmpty())
    t = QStringLiteral(" ");
  QString v = variantName;
  if (v == QLatin1String("''"))
    v.clear();
  QString result = setName;
  const int star = result.indexOf(QLatin1Char('*'));
  if (star >= 0)
    result.replace(star, 1, t);
  else
    result += t;
  const int question = result.indexOf(QLatin1Char('?'));
  if (question >= 0)
    result.replace(question, 1, v);
  else
    result += v;
  return result;
}

QString EmptyAsQuotes(const QString& text) { return text.isEmpty() ? QStringLiteral("''") : text; }

// ---- construction ----

oDevice::oDevice(oAny* parent) : oAny(parent)
{
  m_technologies.insert(QString(), tDeviceAttributes());
}

oDevice& oDevice::operator=(const oDevice& other)
{
  if (this == &other)
    return *this;
  oAny::operator=(other);
  m_name = other.m_name;
  m_package = other.m_package;
  m_technologies = other.m_technologies;
  m_connections = other.m_connections;
  m_packages3d = other.m_packages3d;
  return *this;
}

oDevice::~oDevice() = default;

oDeviceSet* oDevice::GetDeviceSet() const
{
  oAny* parent = GetParent();
  return parent ? parent->AsDeviceSet() : nullptr;
}

// ---- overrides ----

QString oDevice::GetDescription() const
{
  const oDeviceSet* set = GetDeviceSet();
  return set ? set->GetDescription() : QString();
}

bool oDevice::ChangeName(const QString& value)
{
  if (value == m_name)
    return false;
  ChangeWithUndo([this, value] { SetName(value); });
  return true;
}

bool oDevice::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  return decomposer.Visit(this, transform);
}

void oDevice::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  DeviceSetDrawState(parameters).deviceName = m_name;
  if (oDeviceSet* set = GetDeviceSet())
    set->Draw(device, parameters, transform);
}

oAny* oDevice::Duplicate() const { return new oDevice(*this); }

bool oDevice::IsEqual(const oAny& other) const { return CompareWith(other, false); }

bool oDevice::IsEquivalentDevice(const oDevice& a, const oDevice& b) { return a.CompareWith(b, true); }

bool oDevice::CompareWith(const oAny& other, bool equivalentPackages) const
{
  const oDevice* device = other.AsDevice();
  if (!device)
    return false;
  if (device->m_name != m_name)
    return false;
  if ((device->m_package == nullptr) != (m_package == nullptr))
    return false;
  if (device->m_technologies != m_technologies)
    return false;
  if (device->GetConnectLines() != GetConnectLines())
    return false;
  if (device->m_packages3d.size() != m_packages3d.size())
    return false;
  for (int i = 0; i < m_packages3d.size(); ++i)
  {
    const oPackage3d* mine = m_packages3d.at(i);
    const oPackage3d* theirs = device->m_packages3d.at(i);
    if (!mine || !theirs || !mine->IsEqual(*theirs))
      return false;
  }
  if (m_package)
    return equivalentPackages ? m_package->IsEquivalent(*device->m_package) : m_package->IsEqual(*device->m_package);
  return true;
}

void oDevice::Exchange(oAny& other)
{
  oDevice* device = other.AsDevice();
  if (!device || device == this)
    return;
  ExchangeRootData(*device);
  std::swap(m_name, device->m_name);
  std::swap(m_package, device->m_package);
  std::swap(m_technologies, device->m_technologies);
  std::swap(m_connections, device->m_connections);
  std::swap(m_packages3d, device->m_packages3d);
}

tRect oDevice::GetBoundingRect() const
{
  if (const oDeviceSet* set = GetDeviceSet())
    return set->GetBoundingRect();
  return tRect(XML_MAX_COORDINATE, XML_MAX_COORDINATE, -XML_MAX_COORDINATE, -XML_MAX_COORDINATE);
}

QString oDevice::GetClassName() const { return QStringLiteral("Device"); }

void oDevice::AfterChange()
{
  ChangeFlagsRecursive(OBJ_SELECTED, true);
  if (m_package)
    m_package->AfterChange();
  for (oPackage3d* package : m_packages3d)
    if (package)
      package->AfterChange();
}

// ---- names ----

QString oDevice::GetFullName(const QString& technology, bool blank) const
{
  const oDeviceSet* set = GetDeviceSet();
  if (!set)
    return m_name;
  return ComposeDeviceName(set->GetName(), m_name, technology, blank);
}

QString oDevice::GetDefaultValue(const QString& technology) const
{
  const QString value = GetAttributeValue(technology, QStringLiteral("VALUE"), false);
  if (!value.isEmpty())
    return value;
  const oDeviceSet* set = GetDeviceSet();
  if (set && set->GetUserValue())
    return value;
  return GetFullName(technology, false);
}

// ---- technologies and attributes ----

QStringList oDevice::GetTechnologies(bool forScript) const
{
  QStringList names;
  for (auto it = m_technologies.cbegin(); it != m_technologies.cend(); ++it)
    names << (forScript ? EmptyAsQuotes(it.key()) : it.key());
  return names;
}

bool oDevice::HasTechnology(const QString& name) const { return m_technologies.contains(name); }

QString oDevice::GetAttributeValue(const QString& technology, const QString& name, bool excludeSystem,
                                   bool* variable) const
{
  if (excludeSystem && IsPredefinedTextVariableName(name))
    return QString();
  const auto technologyIt = m_technologies.constFind(technology);
  if (technologyIt == m_technologies.cend())
    return QString();
  const auto attributeIt = technologyIt->constFind(name);
  if (attributeIt == technologyIt->cend())
    return QString();
  if (variable)
    *variable = !attributeIt->constant;
  // A found attribute answers a non-null text, even when its value is empty.
  return attributeIt->value.isNull() ? EmptyDefault() : attributeIt->value;
}

QMap<QString, QString> oDevice::GetAttributes(const QString& technology, bool prefixed, bool excludeSystem) const
{
  QMap<QString, QString> result;
  const auto technologyIt = m_technologies.constFind(technology);
  if (technologyIt == m_technologies.cend())
    return result;
  for (auto it = technologyIt->cbegin(); it != technologyIt->cend(); ++it)
  {
    if (excludeSystem && IsPredefinedTextVariableName(it.key()))
      continue;
    QString value = it->value;
    if (prefixed)
      value.prepend(it->constant ? QLatin1Char('C') : QLatin1Char('V'));
    result.insert(it.key(), value);
  }
  return result;
}

QStringList oDevice::GetAttributeNames(bool excludeSystem) const
{
  QSet<QString> seen;
  QStringList names;
  for (const tDeviceAttributes& attributes : m_technologies)
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
    {
      if (excludeSystem && IsPredefinedTextVariableName(it.key()))
        continue;
      if (!seen.contains(it.key()))
      {
        seen.insert(it.key());
        names << it.key();
      }
    }
  return names;
}

bool oDevice::IsExternal() const
{
  return !m_package && GetAttributeNames(false).contains(QStringLiteral("_EXTERNAL_"));
}

// ---- connections ----

template <class Function>
void oDevice::ForEachGatePin(Function function) const
{
  const oDeviceSet* set = GetDeviceSet();
  if (!set)
    return;
  for (cObjListIteratorBase gates(set->Gates()); gates.CurrentAny(); gates.Next())
  {
    oGate* gate = gates.CurrentAny()->AsGate();
    if (!gate)
      continue;
    const oSymbol* symbol = gate->GetSymbol();
    if (!symbol)
      continue;
    for (cObjListIteratorBase pins(symbol->Children()); pins.CurrentAny(); pins.Next())
      if (oPin* pin = pins.CurrentAny()->AsPin())
        function(gate, pin);
  }
}

const cObjListBase* oDevice::GetGates() const
{
  const oDeviceSet* set = GetDeviceSet();
  return set ? &set->Gates() : nullptr;
}

bool oDevice::GetPinPads(const oGate* gate, const oPin* pin, QSet<oContact*>& contacts, int32_t& route) const
{
  const tPinConnections pins = m_connections.value(const_cast<oGate*>(gate));
  const auto it = pins.constFind(const_cast<oPin*>(pin));
  if (it == pins.cend())
  {
    contacts.clear();
    route = PIN_ROUTE_ALL;
    return false;
  }
  contacts = it->contacts;
  route = it->route;
  return !contacts.isEmpty();
}

bool oDevice::IsPinConnected(const oGate* gate, const oPin* pin) const
{
  QSet<oContact*> contacts;
  int32_t route = 0;
  return GetPinPads(gate, pin, contacts, route);
}

QStringList oDevice::GetPinPadNames(const oGate* gate, const oPin* pin, QString* anyLabel) const
{
  QSet<oContact*> contacts;
  int32_t route = 0;
  GetPinPads(gate, pin, contacts, route);
  if (anyLabel)
    *anyLabel = route == PIN_ROUTE_ANY && gate && pin ? gate->GetName() + QLatin1Char('.') + pin->GetName() : QString();
  return ContactNames(contacts);
}

QString oDevice::GetPinPadLabel(const oGate* gate, const oPin* pin) const
{
  const QStringList names = SortStringsNaturally(GetPinPadNames(gate, pin));
  if (names.isEmpty())
    return QString();
  if (names.size() == 1)
    return names.first();
  return names.first() + QLatin1Char('*') + QString::number(names.size());
}

bool oDevice::ConnectsContact(const oContact* contact) const
{
  for (const tPinConnections& pins : m_connections)
    for (const tPinConnection& connection : pins)
      if (connection.contacts.contains(const_cast<oContact*>(contact)))
        return true;
  return false;
}

QString oDevice::FindPinByContactName(const QString& contactName, QString& gateName) const
{
  for (auto gateIt = m_connections.cbegin(); gateIt != m_connections.cend(); ++gateIt)
    for (auto pinIt = gateIt->cbegin(); pinIt != gateIt->cend(); ++pinIt)
      for (const oContact* contact : pinIt->contacts)
        if (contact && contact->GetName() == contactName)
        {
          gateName = gateIt.key() ? gateIt.key()->GetName() : QString();
          return pinIt.key() ? pinIt.key()->GetName() : QString();
        }
  return QString();
}

QString oDevice::FindPinByContact(const oContact* contact, QString& gateName) const
{
  for (auto gateIt = m_connections.cbegin(); gateIt != m_connections.cend(); ++gateIt)
    for (auto pinIt = gateIt->cbegin(); pinIt != gateIt->cend(); ++pinIt)
      if (pinIt->contacts.contains(const_cast<oContact*>(contact)))
      {
        gateName = gateIt.key() ? gateIt.key()->GetName() : QString();
        return pinIt.key() ? pinIt.key()->GetName() : QString();
      }
  return QString();
}

QString oDevice::CheckConnects() const
{
  QString result;
  ForEachGatePin([&](const oGate* gate, const oPin* pin) {
    if (!pin || !result.isNull())
      return;
    if (GetPinPadLabel(gate, pin).isEmpty())
      result = TranslateDevice("has unconnected pin (%1/%2)").arg(gate->GetName(), pin->GetName());
  });
  return result;
}

int oDevice::CountUnconnectedPins(int& freeContacts) const
{
  freeContacts = m_package ? m_package->CountContacts() : 0;
  int unconnected = 0;
  ForEachGatePin([&](const oGate* gate, const oPin* pin) {
    if (!pin)
      return;
    QSet<oContact*> contacts;
    int32_t route = 0;
    GetPinPads(gate, pin, contacts, route);
    if (contacts.isEmpty())
      ++unconnected;
    else
      freeContacts -= contacts.size();
  });
  return unconnected;
}

QStringList oDevice::GetConnectLines() const
{
  QStringList lines;
  QVector<oGate*> gates = m_connections.keys().toVector();
  std::sort(gates.begin(), gates.end(), NameLess);
  for (oGate* gate : gates)
  {
    if (!gate)
      continue;
    const tPinConnections& pins = *m_connections.constFind(gate);
    QVector<oPin*> pinList = pins.keys().toVector();
    std::sort(pinList.begin(), pinList.end(), NameLess);
    for (oPin* pin : pinList)
    {
      if (!pin)
        continue;
      const tPinConnection& connection = *pins.constFind(pin);
      if (connection.contacts.isEmpty())
        continue;
      lines << gate->GetName() + QLatin1Char('\t') + pin->GetName() + QLatin1Char('\t') +
                   QString::number(connection.route) + QLatin1Char('\t') + SortedContactText(connection.contacts);
    }
  }
  return lines;
}

QHash<QString, QString> oDevice::MapContactAssignments(const oDevice& other) const
{
  QHash<QString, QString> map;
  if (!GetDeviceSet() || GetDeviceSet() != other.GetDeviceSet())
    return map;
  auto text = [](const oGate* gate, const oPin* pin, const tPinConnection& connection) {
    QString key;
    if (connection.route == PIN_ROUTE_ANY && gate && pin)
      key = gate->GetName() + QLatin1Char('.') + pin->GetName();
    return key + QLatin1Char(' ') + SortedContactText(connection.contacts);
  };
  for (auto gateIt = m_connections.cbegin(); gateIt != m_connections.cend(); ++gateIt)
    for (auto pinIt = gateIt->cbegin(); pinIt != gateIt->cend(); ++pinIt)
    {
      const tPinConnection theirs = other.m_connections.value(gateIt.key()).value(pinIt.key());
      map.insert(text(gateIt.key(), pinIt.key(), *pinIt), text(gateIt.key(), pinIt.key(), theirs));
    }
  return map;
}

void oDevice::DropGateConnects(const oGate* gate)
{
  oGate* key = const_cast<oGate*>(gate);
  if (!m_connections.contains(key))
    return;
  ChangeWithUndo([this, key] { m_connections.remove(key); });
}

void oDevice::SetPinConnection(oGate* gate, oPin* pin, const tPinConnection& connection)
{
  if (connection.contacts.isEmpty())
  {
    auto it = m_connections.find(gate);
    if (it == m_connections.end())
      return;
    it->remove(pin);
    if (it->isEmpty())
      m_connections.erase(it);
    return;
  }
  m_connections[gate].insert(pin, connection);
}

int oDevice::CountGatePins() const
{
  const oDeviceSet* set = GetDeviceSet();
  return set ? set->CountGatePins() : 0;
}

bool oDevice::HasPins() const
{
  const oDeviceSet* set = GetDeviceSet();
  return set && set->HasPins();
}

int oDevice::GetAddLevelMask() const
{
  const oDeviceSet* set = GetDeviceSet();
  return set ? set->GetAddLevelMask() : 0;
}

// ---- supply devices ----

bool oDevice::IsSupplyDevice() const
{
  if (m_package)
    return false;
  bool supply = false;
  ForEachGatePin([&](const oGate*, const oPin* pin) {
    if (pin && pin->GetDirection() == PIN_DIRECTION_SUP)
      supply = true;
  });
  return supply;
}

namespace
{
struct tSupplyFacts
{
  bool premise = false;
  int gates = 0;
  int pins = 0;
  bool symbolGnd = false;
  bool pinGnd = false;
  bool objectGnd = false;
};
}  // namespace

static tSupplyFacts SupplyFacts(const oDevice& device, const oAny* object)
{
  tSupplyFacts facts;
  facts.premise = device.CountGatePins() == 1 && device.IsSupplyDevice();
  const QString gnd = QStringLiteral("GND");
  if (const oDeviceSet* set = device.GetDeviceSet())
  {
    for (cObjListIteratorBase gates(set->Gates()); gates.CurrentAny(); gates.Next())
    {
      const oGate* gate = gates.CurrentAny()->AsGate();
      if (!gate)
        continue;
      ++facts.gates;
      const oSymbol* symbol = gate->GetSymbol();
      facts.symbolGnd = symbol && symbol->GetName().contains(gnd, Qt::CaseInsensitive);
      if (!symbol)
        continue;
      for (cObjListIteratorBase pins(symbol->Children()); pins.CurrentAny(); pins.Next())
        if (const oPin* pin = pins.CurrentAny()->AsPin())
        {
          ++facts.pins;
          facts.pinGnd = pin->GetName().contains(gnd, Qt::CaseInsensitive);
        }
    }
  }
  facts.objectGnd = object && object->GetName().contains(gnd, Qt::CaseInsensitive);
  return facts;
}

bool oDevice::IsGroundSupply(const oAny* object) const
{
  const tSupplyFacts facts = SupplyFacts(*this, object);
  const bool single = facts.gates == 1 && facts.pins == 1;
  return facts.premise && (facts.objectGnd || (single && facts.symbolGnd) || (single && facts.pinGnd));
}

bool oDevice::IsNonGroundSupply(const oAny* object) const
{
  const tSupplyFacts facts = SupplyFacts(*this, object);
  return facts.premise && facts.gates == 1 && facts.pins == 1 && !facts.objectGnd && !facts.symbolGnd &&
         !facts.pinGnd;
}

// ---- 3D packages ----

oPackage3d* oDevice::FindPackage3d(const QString& urn, bool exact) const
{
  auto withoutVersion = [](const QString& text) {
    const int slash = text.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? text : text.left(slash);
  };
  for (oPackage3d* package : m_packages3d)
  {
    if (!package)
      continue;
    if (exact ? package->GetUrn() == urn : withoutVersion(package->GetUrn()) == withoutVersion(urn))
      return package;
  }
  return nullptr;
}

QVector<oPackage3d*> oDevice::FindPackages3dByName(const QString& name) const
{
  QVector<oPackage3d*> result;
  for (oPackage3d* package : m_packages3d)
    if (package && package->GetName().compare(name, Qt::CaseInsensitive) == 0)
      result.append(package);
  return result;
}

// ---- XML writing ----

void oDevice::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  writer << "<device" << XmlAttribute("name", m_name, EmptyDefault());
  if (m_package)
    writer << XmlAttribute("package", m_package->GetName());
  writer << ">\n";

  QVector<oGate*> gates = m_connections.keys().toVector();
  gates.removeAll(nullptr);
  if (!gates.isEmpty())
  {
    std::sort(gates.begin(), gates.end(), NameLess);
    writer << "<connects>\n";
    for (oGate* gate : gates)
    {
      const tPinConnections& pins = *m_connections.constFind(gate);
      QVector<oPin*> pinList = pins.keys().toVector();
      pinList.removeAll(nullptr);
      std::sort(pinList.begin(), pinList.end(), NameLess);
      for (oPin* pin : pinList)
      {
        const tPinConnection& connection = *pins.constFind(pin);
        writer << "<connect" << XmlAttribute("gate", gate->GetName()) << XmlAttribute("pin", pin->GetName())
               << XmlAttribute("pad", SortedContactText(connection.contacts))
               << XmlEnumAttribute("route", connection.route, PinRouteWords, PIN_ROUTE_ALL) << "/>\n";
      }
    }
    writer << "</connects>\n";
  }

  if (!m_packages3d.isEmpty() && !writer.Omit3dPackages)
  {
    writer << "<package3dinstances>\n";
    for (const oPackage3d* package : m_packages3d)
      writer << "<package3dinstance"
             << XmlAttribute("package3d_urn", package ? package->GetUrn() : QString()) << "/>\n";
    writer << "</package3dinstances>\n";
    writer.Wrote3dPackages = true;
  }

  if (!m_technologies.isEmpty())
  {
    writer << "<technologies>\n";
    QStringList names = m_technologies.keys();
    std::sort(names.begin(), names.end());
    for (const QString& name : names)
    {
      writer << "<technology" << XmlAttribute("name", name, EmptyDefault());
      const tDeviceAttributes& attributes = *m_technologies.constFind(name);
      if (attributes.isEmpty())
      {
        writer << "/>\n";
        continue;
      }
      writer << ">\n";
      QStringList attributeNames = attributes.keys();
      std::sort(attributeNames.begin(), attributeNames.end());
      for (const QString& attributeName : attributeNames)
      {
        const tDeviceAttribute& attribute = *attributes.constFind(attributeName);
        writer << "<attribute" << XmlAttribute("name", attributeName)
               << XmlAttribute("value", attribute.value, EmptyDefault())
               << XmlEnumAttribute("constant", attribute.constant ? 1 : 0, 1) << "/>\n";
      }
      writer << "</technology>\n";
    }
    writer << "</technologies>\n";
  }
  writer << "</device>\n";
}

// ---- XML reading ----

namespace
{
// Reads a name attribute value; an empty value is the empty name.
bool ReadOptionalName(const QStringRef& value, QString& result)
{
  if (value.isEmpty())
  {
    result = QString();
    return true;
  }
  return XmlGetName(value, result, 1);
}

void ReadDeviceAttribute(cXmlReader& reader, tDeviceAttributes& attributes)
{
  QString name;
  tDeviceAttribute attribute;
  const QXmlStreamAttributes xmlAttributes = reader.attributes();
  for (int i = xmlAttributes.size() - 1; i >= 0; --i)
  {
    const QStringRef key = xmlAttributes.at(i).name();
    const QStringRef value = xmlAttributes.at(i).value();
    bool valid = true;
    if (key == QLatin1String("name"))
      valid = XmlGetName(value, name, 1);
    else if (key == QLatin1String("value"))
      valid = XmlGetString(value, attribute.value);
    else if (key == QLatin1String("constant"))
      valid = XmlGetBool(value, attribute.constant);
    else
    {
      XmlWarnUnknownAttribute(reader, key.toString());
      continue;
    }
    if (!valid)
      XmlWarnInvalidValue(reader, key.toString(), value.toString());
  }
  XmlSkipChildElements(reader);
  if (name.isEmpty())
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("name"));
    return;
  }
  if (attributes.contains(name))
  {
    XmlRaiseRedefinition(reader, name);
    return;
  }
  attributes.insert(name, attribute);
}

void ReadTechnology(cXmlReader& reader, tDeviceTechnologies& technologies)
{
  QString name;
  const QXmlStreamAttributes xmlAttributes = reader.attributes();
  for (int i = xmlAttributes.size() - 1; i >= 0; --i)
  {
    const QStringRef key = xmlAttributes.at(i).name();
    const QStringRef value = xmlAttributes.at(i).value();
    if (key == QLatin1String("name"))
    {
      QString text;
      if (ReadOptionalName(value, text))
        name = text;
      else
        XmlWarnInvalidValue(reader, key.toString(), value.toString());
    }
    else
      XmlWarnUnknownAttribute(reader, key.toString());
  }
  if (technologies.contains(name))
  {
    XmlRaiseRedefinition(reader, name);
    return;
  }
  tDeviceAttributes& attributes = technologies[name];
  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    if (reader.name() == QLatin1String("attribute"))
      ReadDeviceAttribute(reader, attributes);
    else
      XmlSkipElement(reader, true);
  }
}

void ReadConnect(cXmlReader& reader, oDevice& device)
{
  QString gateName, pinName, padText;
  int route = PIN_ROUTE_ALL;
  const QXmlStreamAttributes xmlAttributes = reader.attributes();
  for (int i = xmlAttributes.size() - 1; i >= 0; --i)
  {
    const QStringRef key = xmlAttributes.at(i).name();
    const QStringRef value = xmlAttributes.at(i).value();
    bool valid = true;
    if (key == QLatin1String("gate"))
      valid = XmlGetName(value, gateName, 0);
    else if (key == QLatin1String("pin"))
      valid = XmlGetName(value, pinName, 0);
    else if (key == QLatin1String("pad"))
      valid = XmlGetString(value, padText);
    else if (key == QLatin1String("route"))
    {
      int index = 0;
      valid = XmlFindKeyword(value, PinRouteWords, index);
      route = valid ? index : PIN_ROUTE_ALL;
    }
    else
    {
      XmlWarnUnknownAttribute(reader, key.toString());
      continue;
    }
    if (!valid)
      XmlWarnInvalidValue(reader, key.toString(), value.toString());
  }

  oGate* gate = reader.Gates.value(gateName, nullptr);
  if (!gate)
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("gate"));
    return;
  }
  const oSymbol* symbol = gate->GetSymbol();
  const auto pinTable = reader.SymbolPins.constFind(symbol);
  oPin* pin = pinTable != reader.SymbolPins.cend() ? pinTable->value(pinName, nullptr) : nullptr;
  if (!pin)
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("pin"));
    return;
  }
  if (device.Connections().value(gate).contains(pin))
  {
    XmlRaiseRedefinition(reader, QStringLiteral("pin"));
    return;
  }

  tPinConnection connection;
  connection.route = route;
  if (const oPackage* package = device.GetPackage())
  {
    const auto contactTable = reader.PackageContacts.constFind(package);
    const QStringList pieces = padText.split(QRegularExpression(QStringLiteral("\\s+")));
    for (const QString& piece : pieces)
    {
      oContact* contact = contactTable != reader.PackageContacts.cend() ? contactTable->value(piece, nullptr)
                                                                         : package->FindContact(piece);
      if (!contact)
      {
        connection.contacts.clear();
        break;
      }
      connection.contacts.insert(contact);
    }
  }
  if (connection.contacts.isEmpty())
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("pad"));
    return;
  }
  device.SetPinConnection(gate, pin, connection);
  XmlSkipChildElements(reader);
}

void ReadPackage3dInstance(cXmlReader& reader, QVector<oPackage3d*>& packages, oAny* library)
{
  QString urn;
  const QXmlStreamAttributes xmlAttributes = reader.attributes();
  for (int i = xmlAttributes.size() - 1; i >= 0; --i)
  {
    const QStringRef key = xmlAttributes.at(i).name();
    if (key == QLatin1String("package3d_urn"))
      XmlGetString(xmlAttributes.at(i).value(), urn);
    else
      XmlWarnUnknownAttribute(reader, key.toString());
  }
  XmlSkipChildElements(reader);
  if (urn.isEmpty())
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("package3d_urn"));
    return;
  }
  oAny* found = FindInHolder(library, [&](oAny* object) {
    const oPackage3d* package = object->AsPackage3d();
    return package && package->GetUrn() == urn;
  });
  if (!found)
  {
    XmlRaiseUndefinedReference(reader, QStringLiteral("package3d_urn"), urn);
    return;
  }
  packages.append(found->AsPackage3d());
}
}  // namespace

void XmlReadDevice(cXmlReader& reader, oAny* deviceSet)
{
  oDeviceSet* set = deviceSet ? deviceSet->AsDeviceSet() : nullptr;
  oAny* library = deviceSet ? deviceSet->GetParent() : nullptr;
  std::unique_ptr<oDevice> device(new oDevice(deviceSet));
  QString packageName;
  bool hasPackage = false;

  const QXmlStreamAttributes attributes = reader.attributes();
  for (int i = attributes.size() - 1; i >= 0; --i)
  {
    const QStringRef key = attributes.at(i).name();
    const QStringRef value = attributes.at(i).value();
    bool valid = true;
    if (key == QLatin1String("name"))
    {
      QString name;
      valid = ReadOptionalName(value, name);
      if (valid)
        device->SetName(name);
    }
    else if (key == QLatin1String("package"))
    {
      valid = XmlGetName(value, packageName, 1);
      if (valid)
        hasPackage = true;
    }
    else
    {
      XmlWarnUnknownAttribute(reader, key.toString());
      continue;
    }
    if (!valid)
      XmlWarnInvalidValue(reader, key.toString(), value.toString());
  }

  if (set && set->FindDevice(device->GetName()))
  {
    XmlRaiseRedefinition(reader, device->GetName());
    return;
  }
  if (hasPackage)
  {
    oAny* found = FindInHolder(library, [&](oAny* object) {
      return object->AsPackage() && object->GetName() == packageName;
    });
    if (!found)
    {
      XmlRaiseUndefinedReference(reader, QStringLiteral("package"), packageName);
      return;
    }
    device->SetPackage(found->AsPackage());
  }

  tDeviceTechnologies technologies = device->Technologies();
  QVector<oPackage3d*> packages3d;
  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    const QStringRef tag = reader.name();
    if (tag == QLatin1String("connects"))
    {
      XmlCheckAttributes(reader);
      while (XmlReadNextInElement(reader))
        if (reader.isStartElement())
        {
          if (reader.name() == QLatin1String("connect"))
            ReadConnect(reader, *device);
          else
            XmlSkipElement(reader, true);
        }
    }
    else if (tag == QLatin1String("technologies"))
    {
      XmlCheckAttributes(reader);
      bool first = true;
      while (XmlReadNextInElement(reader))
        if (reader.isStartElement())
        {
          if (reader.name() == QLatin1String("technology"))
          {
            if (first)
              technologies.clear();
            first = false;
            ReadTechnology(reader, technologies);
          }
          else
            XmlSkipElement(reader, true);
        }
    }
    else if (tag == QLatin1String("package3dinstances"))
    {
      XmlCheckAttributes(reader);
      while (XmlReadNextInElement(reader))
        if (reader.isStartElement())
        {
          if (reader.name() == QLatin1String("package3dinstance"))
            ReadPackage3dInstance(reader, packages3d, library);
          else
            XmlSkipElement(reader, true);
        }
    }
    else if (tag == QLatin1String("spicepinmapping"))
      ReadSpiceXml(reader, device.get());
    else
      XmlSkipElement(reader, true);
  }
  device->SetTechnologies(technologies);
  device->SetPackages3d(packages3d);
  if (deviceSet)
    deviceSet->AddChild(device.release());
}
