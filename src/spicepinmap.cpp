// SPICE pin mapping: pin orders, validity, the <spice> element.

#include "spicepinmap.h"

#include "parsexml.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <utility>

oSpicePinMapping::oSpicePinMapping(oAny* parent) : oAny(parent) {}

oSpicePinMapping::~oSpicePinMapping() = default;

oAny* oSpicePinMapping::Duplicate() const
{
  return new oSpicePinMapping(*this);
}

void oSpicePinMapping::Exchange(oAny& other)
{
  oSpicePinMapping* mapping = other.AsSpicePinMapping();
  if (!mapping || mapping == this)
    return;
  ExchangeRootData(*mapping);
  std::swap(m_pinOrders, mapping->m_pinOrders);
  std::swap(m_userMap, mapping->m_userMap);
  std::swap(m_deviceWide, mapping->m_deviceWide);
  std::swap(m_modelName, mapping->m_modelName);
  std::swap(m_modelText, mapping->m_modelText);
  std::swap(m_spicePrefix, mapping->m_spicePrefix);
}

QString oSpicePinMapping::GetClassName() const
{
  return QStringLiteral("SpicePinMapping");
}

void oSpicePinMapping::SetPinOrder(const QString& gate, const QString& pin, int number)
{
  m_pinOrders[gate][pin] = number;
}

int oSpicePinMapping::GetPinOrder(const QString& gate, const QString& pin) const
{
  const auto gateIt = m_pinOrders.constFind(gate);
  if (gateIt == m_pinOrders.constEnd())
    return -1;
  const auto pinIt = gateIt->constFind(pin);
  return pinIt == gateIt->constEnd() ? -1 : *pinIt;
}

bool oSpicePinMapping::IsValid() const
{
  // Gate and pin pairs cannot repeat: the tables are keyed by them.
  QSet<int> numbers;
  int mapped = 0;
  for (const QHash<QString, int>& pins : m_pinOrders)
  {
    for (int number : pins)
    {
      if (numbers.contains(number))
        return false;
      numbers.insert(number);
      ++mapped;
    }
  }
  return mapped > 0;
}

bool oSpicePinMapping::PinMapEquals(const oSpicePinMapping& other) const
{
  if (m_pinOrders.size() != other.m_pinOrders.size())
    return false;
  for (auto it = m_pinOrders.constBegin(); it != m_pinOrders.constEnd(); ++it)
  {
    const auto otherIt = other.m_pinOrders.constFind(it.key());
    if (otherIt == other.m_pinOrders.constEnd() || *otherIt != it.value())
      return false;
  }
  return true;
}

void oSpicePinMapping::Assign(const std::shared_ptr<const oSpicePinMapping>& other)
{
  if (other.get() == this)
    return;  // assigning a mapping to itself keeps its content
  m_userMap = false;
  m_deviceWide = false;
  m_pinOrders.clear();
  if (!other)
    return;
  m_userMap = other->m_userMap;
  m_deviceWide = other->m_deviceWide;
  m_modelName = other->m_modelName;
  m_modelText = other->m_modelText;
  m_spicePrefix = other->m_spicePrefix;
  m_pinOrders = other->m_pinOrders;
}

void oSpicePinMapping::RenamePins(const QString& gate, const QHash<QString, QString>* newNames)
{
  QHash<QString, int>& pins = m_pinOrders[gate];
  QHash<QString, int> renamed;
  if (newNames)
  {
    for (auto it = pins.constBegin(); it != pins.constEnd(); ++it)
    {
      const auto nameIt = newNames->constFind(it.key());
      if (nameIt != newNames->constEnd())
        renamed.insert(*nameIt, it.value());
    }
  }
  pins = renamed;
}

QString oSpicePinMapping::PrepareModelText(const QString& text)
{
  QString result;
  result.reserve(text.size());
  for (const QChar c : text)
  {
    if (c == QLatin1Char('\n') && (result.isEmpty() || result.endsWith(QLatin1Char('\n'))))
      continue;
    result.append(c);
  }
  while (result.endsWith(QLatin1Char('\n')))
    result.chop(1);
  return result;
}

namespace
{
QStringList SortedKeys(const QList<QString>& keys)
{
  QStringList sorted = keys;
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}
}  // namespace

void oSpicePinMapping::WriteXml(cXmlWriter& writer) const
{
  if (writer.OmitSpice || XmlWriteMode(writer, this) || !IsValid())
    return;
  writer.WroteSpice = true;
  writer << "<spice>\n";
  writer << "<pinmapping";
  if (m_userMap)
  {
    writer << XmlAttribute("isusermap", QStringLiteral("yes"));
    writer << XmlAttribute("isdevicewide", m_deviceWide ? QStringLiteral("yes") : QStringLiteral("no"));
  }
  if (!m_spicePrefix.isEmpty())
    writer << XmlAttribute("spiceprefix", m_spicePrefix);
  writer << ">\n";
  for (const QString& gate : SortedKeys(m_pinOrders.keys()))
  {
    const QHash<QString, int>& pins = m_pinOrders[gate];
    for (const QString& pin : SortedKeys(pins.keys()))
    {
      writer << "<pinmap" << XmlAttribute("gate", gate) << XmlAttribute("pin", pin)
             << XmlAttribute("pinorder", pins.value(pin)) << "/>\n";
    }
  }
  writer << "</pinmapping>\n";
  if (!m_modelName.isEmpty() && !m_modelText.isEmpty())
  {
    writer << "<model" << XmlAttribute("name", m_modelName) << ">\n";
    writer << XmlEscape(PrepareModelText(m_modelText));
    writer << "</model>\n";
  }
  writer << "</spice>\n";
}

namespace
{
void ReadPinMap(cXmlReader& reader, oSpicePinMapping& mapping)
{
  QString gate;
  QString pin;
  int order = 1;
  const QXmlStreamAttributes attributes = reader.attributes();
  for (int i = attributes.size() - 1; i >= 0; --i)
  {
    const QStringRef key = attributes.at(i).name();
    const QStringRef value = attributes.at(i).value();
    bool valid = true;
    if (key == QLatin1String("gate"))
      valid = XmlGetName(value, gate, 0);
    else if (key == QLatin1String("pin"))
      valid = XmlGetName(value, pin, 0);
    else if (key == QLatin1String("pinorder"))
    {
      QString text;
      valid = XmlGetName(value, text, 0);
      if (valid)
      {
        bool ok = false;
        const int number = text.toInt(&ok, 10);
        valid = ok;
        if (ok)
          order = number;
      }
    }
    else
    {
      XmlWarnUnknownAttribute(reader, key.toString());
      continue;
    }
    if (!valid)
      XmlWarnInvalidValue(reader, key.toString(), value.toString());
  }
  XmlSkipChildElements(reader);
  mapping.SetPinOrder(gate, pin, order);
}

void ReadPinMapping(cXmlReader& reader, oSpicePinMapping& mapping)
{
  const QXmlStreamAttributes attributes = reader.attributes();
  for (int i = attributes.size() - 1; i >= 0; --i)
  {
    const QStringRef key = attributes.at(i).name();
    const QStringRef value = attributes.at(i).value();
    bool valid = true;
    bool flag = false;
    if (key == QLatin1String("isusermap"))
    {
      valid = XmlGetBool(value, flag);
      if (valid)
        mapping.SetUserMap(flag);
    }
    else if (key == QLatin1String("isdevicewide"))
    {
      valid = XmlGetBool(value, flag);
      if (valid)
        mapping.SetDeviceWide(flag);
    }
    else if (key == QLatin1String("spiceprefix"))
    {
      QString prefix;
      valid = XmlGetName(value, prefix, 0);
      if (valid)
        mapping.SetSpicePrefix(prefix);
    }
    else
    {
      XmlWarnUnknownAttribute(reader, key.toString());
      continue;
    }
    if (!valid)
      XmlWarnInvalidValue(reader, key.toString(), value.toString());
  }
  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    if (reader.name() == QLatin1String("pinmap"))
      ReadPinMap(reader, mapping);
    else
      XmlSkipElement(reader, true);
  }
}

void ReadModel(cXmlReader& reader, oSpicePinMapping& mapping)
{
  const QXmlStreamAttributes attributes = reader.attributes();
  for (int i = attributes.size() - 1; i >= 0; --i)
  {
    const QStringRef key = attributes.at(i).name();
    const QStringRef value = attributes.at(i).value();
    if (key == QLatin1String("name"))
    {
      QString name;
      if (XmlGetName(value, name, 0))
        mapping.SetModelName(name);
      else
        XmlWarnInvalidValue(reader, key.toString(), value.toString());
    }
    else
      XmlWarnUnknownAttribute(reader, key.toString());
  }
  // The stream reader has already resolved the entities: the text is taken
  // as it is, so that an escaped entity name in the model stays literal.
  mapping.SetModelText(XmlReadElementText(reader));
}
}  // namespace

std::shared_ptr<oSpicePinMapping> ReadSpiceXml(cXmlReader& reader, oAny* parent)
{
  auto mapping = std::make_shared<oSpicePinMapping>();
  mapping->SetUserMap(false);
  mapping->SetDeviceWide(true);
  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    if (reader.name() == QLatin1String("pinmapping"))
      ReadPinMapping(reader, *mapping);
    else if (reader.name() == QLatin1String("model"))
      ReadModel(reader, *mapping);
    else
      XmlSkipElement(reader, true);
  }
  // A device's mapping is read only to pass over it.
  if (parent && parent->AsDevice())
    return nullptr;
  return mapping;
}
