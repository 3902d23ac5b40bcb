// Layers: the layer object, its spatial index and its XML element.
#include "o_layer.h"

#include "locator.h"
#include "o_drawin.h"
#include "parsexml.h"
#include "settings.h"

#include <QXmlStreamAttributes>

oLayer::oLayer(oAny* parent) : oAny(parent), m_locator(new cLocator())
{
}

oLayer::oLayer(const oLayer& other) : oAny(nullptr), m_locator(new cLocator())
{
  Assign(other);
}

oLayer::~oLayer() = default;

void oLayer::Set(uint8_t number, const QString& name, uint8_t display, uint8_t fill, uint8_t colour)
{
  m_number = number;
  m_name = name;
  m_fill = fill;
  m_colour = colour;
  m_active = (display & 15) != 0;
  m_visible = (display & 4) != 0;
}

void oLayer::Assign(const oLayer& other)
{
  if (this == &other)
    return;
  // The layer stays where it is: exchanging with a parentless undo copy must
  // not take it out of its drawing.
  oAny* parent = GetParent();
  oAny::operator=(other);
  SetParent(parent);
  m_name = other.m_name;
  m_colour = other.m_colour;
  m_fill = other.m_fill;
  m_number = other.m_number;
  m_active = other.m_active;
  m_visible = other.m_visible;
  m_locator.reset(new cLocator());
}

void oLayer::LoadFromParameters()
{
  oDrawing* drawing = GetDrawing();
  if (!drawing)
    return;
  const tLayerAttributeTable& table = drawing->EditParameters().LayerAttributes();
  const unsigned char flags = table.flags[m_number];
  m_active = (flags & LAYER_ACTIVE) != 0;
  const unsigned char visibleMask = LAYER_AVAILABLE | LAYER_ACTIVE | LAYER_VISIBLE_LOW;
  m_visible = (flags & visibleMask) == visibleMask;
  m_colour = static_cast<uint8_t>(table.colours[m_number]);
  m_fill = static_cast<uint8_t>(table.fillStyles[m_number]);
}

// ---- Spatial index ----

void oLayer::IndexObject(oAny* object)
{
  object->SetLocated(true);
  m_locator->Insert(object);
}

void oLayer::UnindexObject(oAny* object)
{
  object->SetLocated(false);
  m_locator->Remove(object);
}

void oLayer::ClearIndex()
{
  m_locator->Clear();
}

void oLayer::FindInRect(const tRect& rect, QVector<oAny*>& result) const
{
  m_locator->QueryBox(rect, result);
}

void oLayer::FindAtPoints(int32_t x1, int32_t y1, int32_t x2, int32_t y2, QVector<oAny*>& result) const
{
  m_locator->QuerySegment(x1, y1, x2, y2, result);
}

// ---- oAny ----

QString oLayer::GetName() const
{
  return m_name;
}

void oLayer::SetName(const QString& name)
{
  m_name = name;
}

bool oLayer::ChangeName(const QString& name)
{
  if (name == m_name)
    return false;
  const QString newName = name;
  if (oDrawing* drawing = GetDrawing())
    drawing->ModifyWithUndo(this, [this, newName] { SetName(newName); });
  else
    SetName(newName);
  return true;
}

void oLayer::Draw(AnyPlotDevice*, const cEditParameters*, const tTransform&)
{
  oDrawing* drawing = GetDrawing();
  if (!drawing)
    return;
  tLayerAttributeTable& table = drawing->EditParameters().LayerAttributes();
  unsigned char flags = table.flags[m_number] & static_cast<unsigned char>(~(LAYER_ACTIVE | LAYER_VISIBLE));
  if (m_active)
    flags |= LAYER_ACTIVE;
  if (m_visible)
    flags |= LAYER_VISIBLE;
  table.flags[m_number] = flags;
  table.colours[m_number] = m_colour;
  table.fillStyles[m_number] = m_fill;
}

oAny* oLayer::Duplicate() const
{
  return new oLayer(*this);
}

bool oLayer::IsEqual(const oAny&) const
{
  return false;
}

void oLayer::Exchange(oAny& other)
{
  oLayer* layer = other.AsLayer();
  if (!layer || layer == this)
    return;
  oLayer saved(*this);
  Assign(*layer);
  layer->Assign(saved);
}

int oLayer::GetLayer() const
{
  return m_number;
}

QString oLayer::GetClassName() const
{
  return QStringLiteral("Layer");
}

void oLayer::WriteXml(cXmlWriter& writer) const
{
  writer << "<layer" << XmlAttribute("number", static_cast<int>(m_number)) << (m_name.isEmpty() ? QString() : XmlAttribute("name", m_name))
         << XmlAttribute("color", static_cast<int>(m_colour)) << XmlAttribute("fill", static_cast<int>(m_fill))
         << XmlEnumAttribute("visible", m_visible ? 1 : 0, -1) << XmlEnumAttribute("active", m_active ? 1 : 0, -1)
         << "/>\n";
}

// ---- Reading ----

void ReadLayerXml(cXmlReader& reader, oDrawing* drawing)
{
  std::unique_ptr<oLayer> layer(new oLayer(drawing));
  int number = 0;
  QString name;
  int colour = 0;
  int fill = 0;
  bool active = true;
  bool visible = true;

  const QXmlStreamAttributes attributes = reader.attributes();
  for (int i = attributes.size() - 1; i >= 0; --i)
  {
    const QXmlStreamAttribute& attribute = attributes.at(i);
    const QStringRef key = attribute.name();
    const QStringRef value = attribute.value();
    int integer = 0;
    bool flag = false;
    if (key == QLatin1String("number"))
    {
      if (XmlGetInt(value, integer) && integer >= 1 && integer <= 255)
        number = integer;
      else
        XmlWarnInvalidValue(reader, key.toString(), value.toString());
    }
    else if (key == QLatin1String("name"))
      name = value.toString();
    else if (key == QLatin1String("color") || key == QLatin1String("fill"))
    {
      if (XmlGetInt(value, integer) && integer >= 0 && integer <= 255)
        (key == QLatin1String("color") ? colour : fill) = integer;
      else
        XmlWarnInvalidValue(reader, key.toString(), value.toString());
    }
    else if (key == QLatin1String("active") || key == QLatin1String("visible"))
    {
      if (XmlGetBool(value, flag))
        (key == QLatin1String("active") ? active : visible) = flag;
      else
        XmlWarnInvalidValue(reader, key.toString(), value.toString());
    }
    else
      XmlWarnUnknownAttribute(reader, key.toString());
  }

  XmlSkipChildElements(reader);

  if (name.isEmpty())
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("name"));
    return;
  }
  if (number == 0)
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("number"));
    return;
  }
  cObjListIterator<oLayer*> it;
  for (it.Begin(drawing->Layers()); it.Current(); it.Next())
    if (it.Current()->GetNumber() == number)
    {
      XmlWarnRedefinition(reader, XmlAttribute("number", number));
      return;
    }

  layer->SetName(name);
  layer->Set(static_cast<uint8_t>(number), name, 0, static_cast<uint8_t>(fill), static_cast<uint8_t>(colour));
  layer->SetActive(active);
  layer->SetVisible(visible);
  drawing->AddChild(layer.release());
}
