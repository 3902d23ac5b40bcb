// Attribute texts: display, drawing, properties, undoable changes and the
// <attribute> element; the element operations that create attribute texts
// from a package's placeholders; the name-and-value lists.
#include "o_attribute.h"

#include "cstools.h"
#include "o_basegroup.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_instance.h"
#include "o_package.h"
#include "o_part.h"
#include "o_wire.h"
#include "objectproperties.h"
#include "objectxml.h"
#include "objref.h"
#include "parsexml.h"
#include "settings.h"
#include "texthelpers.h"
#include "undo.h"

#include <QStringList>

#include <algorithm>
#include <memory>

const char* const AttributeDisplayKeywords[] = {"off", "value", "name", "both", nullptr};

namespace
{
const char* const kSourceFile = "o_attribute";

// Change notifications sent when an attribute value is set.
// (kind 21 with an instance's part is NOTIFY_PART_ATTRIBUTE_SET of o_part.h.)
constexpr int NOTIFY_OBJECT_ATTRIBUTE_SET = 4;

// The marks of "! ~=" in display-mode order.
const QString& PlaceholderMarks()
{
  static const QString marks = QStringLiteral("! ~=");
  return marks;
}

// Whether the layer shows in the drawing of the object (all three low bits
// of its display entry); outside a drawing every layer shows.
bool LayerShows(const oAny* object, int layer)
{
  oDrawing* drawing = object->GetDrawing();
  if (!drawing)
    return true;
  const unsigned char flags = drawing->EditParameters().LayerAttributes().flags[layer & 0xFF];
  return (flags & 0x07) == 0x07;
}

// Every text of the package whose string is a placeholder, in child order.
QVector<const oText*> PlaceholderTexts(const oPackage* package)
{
  QVector<const oText*> texts;
  if (!package)
    return texts;
  cObjListIterator<oAny*> it;
  for (it.Begin(package->Children()); it.Current(); it.Next())
  {
    const oText* text = it.Current()->AsText();
    if (text && !text->AsAttribute() && text->GetText().startsWith(QLatin1Char('>')))
      texts.append(text);
  }
  return texts;
}

void RecordBefore(oAny* object)
{
  if (cUndoHandler* handler = object ? object->GetUndoHandler() : nullptr)
    handler->RecordBeforeChange(object);
}

void RecordAfter(oAny* object)
{
  if (cUndoHandler* handler = object ? object->GetUndoHandler() : nullptr)
    handler->RecordAfterChange(object);
}
}  // namespace

bool SmashElementAttributes(oElement* element)
{
  if (!element)
    return false;
  const oBoard* board = element->GetOwningBoard();
  RemakeAttributeTextsAtPlaceholders(element, PlaceholderTexts(element->GetPackage()),
                                     [&](const QString& name, QString& value) {
                                       const oAttribute* own = element->FindAttribute(name, false);
                                       const bool global = board && board->GlobalAttributes().contains(name);
                                       if (!IsSystemAttributeName(name) && !own && !global)
                                         return false;
                                       if (own)
                                         value = own->GetText();
                                       else if (global)
                                         value = board->GlobalAttributes().value(name);
                                       return true;
                                     });
  return true;
}

namespace
{
// The name and value of one <attribute> of a name-and-value list; false
// (after its warning) when it has no name.
bool ReadNameValue(cXmlReader& reader, QString& name, QString& value)
{
  bool haveName = false;
  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& text, bool& valid) {
    if (key == QLatin1String("name"))
    {
      valid = XmlGetName(text, name, 1);
      haveName = valid;
    }
    else if (key == QLatin1String("value"))
      valid = XmlGetString(text, value);
    else
      return false;
    return true;
  });
  XmlSkipChildElements(reader);
  if (reader.hasError())
    return false;
  if (!haveName)
  {
    XmlWarnMissingAttribute(reader, QStringLiteral("name"));
    return false;
  }
  return true;
}

template <class Map>
void ReadIntoMap(cXmlReader& reader, Map& map)
{
  QString name;
  QString value;
  if (!ReadNameValue(reader, name, value))
    return;
  if (map.contains(name))
  {
    XmlRaiseRedefinition(reader, name);
    return;
  }
  map.insert(name, value);
}

template <class Map>
void WriteMap(cXmlWriter& writer, const Map& map)
{
  QStringList names = map.keys();
  std::sort(names.begin(), names.end());
  for (const QString& name : names)
  {
    const QString value = map.value(name);
    writer << "<attribute";
    if (!name.isEmpty())
      writer << XmlAttribute("name", name);
    if (!value.isEmpty())
      writer << XmlAttribute("value", value);
    writer << "/>\n";
  }
}
}  // namespace

// ---- Names and placeholders ----

bool IsSystemAttributeName(const QString& name)
{
  return IsPredefinedTextVariableName(name);
}

int DisplayModeOfMark(QChar mark)
{
  return PlaceholderMarks().indexOf(mark);
}

int ParsePlaceholderName(const QString& placeholder, QString& name)
{
  if (!placeholder.isEmpty())
  {
    const int mode = DisplayModeOfMark(placeholder.back());
    if (mode >= 0)
    {
      name = placeholder.left(placeholder.size() - 1);
      return mode;
    }
  }
  name = placeholder;
  return TEXT_SHOW_VALUE;
}

bool PlaceholderOfText(const QString& text, QString& name, int& mode)
{
  if (!text.startsWith(QLatin1Char('>')))
    return false;
  mode = ParsePlaceholderName(ToUpperAscii(text.mid(1)), name);
  return true;
}

QString FormatAttributeDisplay(const QString& name, int display, const QString& value)
{
  switch (display)
  {
  case TEXT_SHOW_VALUE:
    return value;
  case TEXT_SHOW_NAME:
    return name;
  case TEXT_SHOW_BOTH:
    return name + QStringLiteral(" = ") + value;
  default:
    return QString();
  }
}

// ---- Placeholders of elements and groups ----

bool PlaceholdersName(const QVector<const oText*>& placeholders, const QString& name)
{
  for (const oText* placeholder : placeholders)
  {
    QString placeholderName;
    int mode = TEXT_SHOW_VALUE;
    if (PlaceholderOfText(placeholder->GetText(), placeholderName, mode) && placeholderName == name)
      return true;
  }
  return false;
}

void AddAttributeTextFromPlaceholder(oAny* owner, tTransform placement, bool mirrored, const oText* placeholder,
                                     int displayMode, const QString& name, const QString& value)
{
  if (!owner || !placeholder)
    return;
  tRotation rotation = placeholder->GetRotation();
  placement.Compose(rotation, placeholder->X(), placeholder->Y());
  int layer = placeholder->GetLayer();
  if (mirrored)
    layer = PartnerLayer(layer);
  oAttribute* attribute = new oAttribute(owner);
  attribute->SetProperties(placement.TranslationX(), placement.TranslationY(), placeholder->GetSize(),
                           placeholder->GetRatio(), placeholder->GetEffectiveFont(true), rotation, layer, displayMode,
                           name, value, placeholder->GetAlignment());
  owner->InsertObject(attribute);
  attribute->RefreshArea(tTransform::Identity());
}

void RemoveOwnedChild(oAny* owner, oAny* child)
{
  const bool inDrawing = owner->GetDrawing() != nullptr;
  child->RefreshArea(tTransform::Identity());
  owner->RemoveChild(child, true);
  if (!inDrawing)
    delete child;
}

void RemoveSystemVariableAttributeTexts(oAny* owner)
{
  const oStructured* structured = owner ? owner->AsStructured() : nullptr;
  if (!structured)
    return;
  for (oAny* child : structured->Children().ToVector())
    if (child && child->AsAttribute() && IsSystemAttributeName(child->GetName()))
      RemoveOwnedChild(owner, child);
}

// ---- oAttribute ----

oAttribute::oAttribute(oAny* owner) : oText(owner) {}

oAttribute::oAttribute(const oAttribute& other) : oText(other), m_name(other.m_name), m_display(other.m_display) {}

oAttribute& oAttribute::operator=(const oAttribute& other)
{
  if (this != &other)
  {
    oText::operator=(other);
    m_name = other.m_name;
    m_display = other.m_display;
  }
  return *this;
}

oAttribute::~oAttribute() = default;

void oAttribute::SetProperties(int32_t x, int32_t y, int32_t size, int ratio, int font, tRotation rotation, int layer,
                               int display, const QString& name, const QString& value, int alignment)
{
  oText::SetProperties(x, y, size, ratio, font, rotation, layer, value, alignment);
  m_display = display;
  m_name = name;
}

QString oAttribute::GetValue() const
{
  if (!GetText().isNull())
    return GetText();
  const oAny* owner = GetParent();
  return owner ? owner->GetAttributeValue(m_name, QString(), 1) : QString();
}

void oAttribute::NotifyValueChanged(const QString& name, const QString& value)
{
  oAny* owner = GetParent();
  if (!owner || owner->AsBaseGroup())
    return;
  const oInstance* instance = owner->AsInstance();
  tNotification notification(instance ? NOTIFY_PART_ATTRIBUTE_SET : NOTIFY_OBJECT_ATTRIBUTE_SET,
                             instance ? static_cast<oAny*>(instance->GetPart()) : owner);
  notification.texts[0] = name;
  notification.texts[1] = value;
  notification.texts[2] = QStringLiteral("");
  Notify(notification);
}

void oAttribute::SetOwnerValue(const QString& newName, const QString& value)
{
  oAny* owner = GetParent();
  if (owner)
  {
    owner->RefreshView(tTransform::Identity(), nullptr);
    RecordBefore(owner);
  }
  const QString oldName = m_name;
  if (!newName.isEmpty())
    ChangeName(newName);
  oInstance* instance = owner ? owner->AsInstance() : nullptr;
  if (instance)
  {
    if (oPart* part = instance->GetPart())
      part->SetAttribute(m_name, value, oldName);
  }
  else if (GetText() != value || GetText().isNull() != value.isNull())
    ChangeWithUndo([this, value] { SetText(value); });
  if (owner)
  {
    RecordAfter(owner);
    owner->RefreshArea(tTransform::Identity());
  }
  NotifyValueChanged(m_name, value);
}

bool oAttribute::ChangeAll(const QString& name, const QString& value, int display)
{
  if (m_name == name && GetText() == value && GetText().isNull() == value.isNull() && m_display == display)
    return false;
  ChangeWithUndo([this, name, value, display] {
    SetName(name);
    SetText(value);
    m_display = display;
  });
  NotifyValueChanged(name, value);
  return true;
}

QString oAttribute::GetDisplayText() const
{
  return FormatAttributeDisplay(m_name, m_display, GetValue());
}

bool oAttribute::CanChangeProperty(int propertyId) const
{
  if (propertyId == PROP_DISPLAY)
    return true;
  return oText::CanChangeProperty(propertyId);
}

bool oAttribute::ChangeDisplay(int value)
{
  if (value == m_display)
    return false;
  ChangeWithUndo([this, value] { m_display = value; });
  return true;
}

bool oAttribute::ChangeName(const QString& value)
{
  if (value == m_name)
    return false;
  ChangeWithUndo([this, value] { m_name = value; });
  return true;
}

bool oAttribute::SetProperties(tObjectProperties& properties)
{
  if (properties.TakeChanged(PROP_DISPLAY))
    ChangeDisplay(properties.Display);
  return oText::SetProperties(properties);
}

bool oAttribute::ChangeText(const QString&)
{
  return false;
}

bool oAttribute::ChangeValue(const QString& value)
{
  SetOwnerValue(QString(), value);
  return true;
}

bool oAttribute::ShowsOwnerLine() const
{
  const oAny* owner = GetParent();
  if (!owner || !LayerShows(this, GetLayer()))
    return false;
  return HasFlags(OBJ_PICK_CANDIDATE) || !owner->HasFlags(0x10F);
}

void oAttribute::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  oText::Draw(device, parameters, transform);
  if (!device || !HasFlags(OBJ_TRANSIENT_MARKS) || !ShowsOwnerLine())
    return;
  const int kind = device->OutputKind();
  if (kind != 0)
    return;
  int32_t ox = 0, oy = 0;
  GetParent()->GetReferencePoint(ox, oy);
  int ax = X(), ay = Y();
  transform.TransformPoint(ax, ay);
  int layer = GetLayer();
  if (transform.IsMirrored())
    layer = PartnerLayer(layer);
  device->WideLine(ox, oy, ax, ay, 0, layer);
}

oAny* oAttribute::Duplicate() const
{
  return new oAttribute(*this);
}

bool oAttribute::IsEqual(const oAny& other) const
{
  const oAttribute* attribute = other.AsAttribute();
  return attribute && oText::IsEqual(other) && attribute->m_name == m_name && attribute->m_display == m_display &&
         attribute->GetText().isNull() == GetText().isNull();
}

void oAttribute::Exchange(oAny& other)
{
  oAttribute* attribute = other.AsAttribute();
  if (!attribute || attribute == this)
    return;
  oText::Exchange(other);
  std::swap(m_name, attribute->m_name);
  std::swap(m_display, attribute->m_display);
}

tRect oAttribute::GetBoundingRect() const
{
  tRect rect = oText::GetBoundingRect();
  if (ShowsOwnerLine())
  {
    int32_t ox = 0, oy = 0;
    GetParent()->GetReferencePoint(ox, oy);
    rect.IncludePoint(ox, oy);
  }
  return rect;
}

QString oAttribute::GetInfoText()
{
  QString text = TranslateInContext(kSourceFile, "Attribute of ");
  if (oAny* owner = GetParent())
    text += owner->GetInfoText();
  return text;
}

void oAttribute::GetProperties(tObjectProperties& properties, bool multiple) const
{
  oText::GetProperties(properties, multiple);
  properties.AttributeName = m_name;
  properties.MarkPresent(PROP_ATTRIBUTE_NAME);
  properties.AttributeValue = GetValue();
  properties.MarkPresent(PROP_ATTRIBUTE_VALUE);
  properties.Display = m_display;
  properties.MarkPresent(PROP_DISPLAY, CanChangeProperty(PROP_DISPLAY));
}

bool oAttribute::MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked)
{
  if (oText::MarkForSelection(x, y, value, layers, alsoMarked))
    return true;
  const oAny* owner = GetParent();
  if (owner && owner->HasFlags(0x1F0))
  {
    SetFlags(0x2F0);
    return true;
  }
  return false;
}

QString oAttribute::GetClassName() const
{
  return QStringLiteral("Attribute");
}

const cBitSet& oAttribute::GetPropertyIds() const
{
  static const cBitSet ids{PROP_ALIGN, PROP_LAYER, PROP_SIZE, PROP_RATIO, PROP_FONT,
                           PROP_ROTATION, 51, PROP_POSITION, PROP_DISPLAY, cBitSet::BSE};
  return ids;
}

const cBitSet& oAttribute::GetSecondaryPropertyIds() const
{
  static const cBitSet ids{162, 33, 48, 74, 83, 86, 127, 134, cBitSet::BSE};
  return ids;
}

void oAttribute::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  writer << "<attribute";
  if (!m_name.isEmpty())
    writer << XmlAttribute("name", m_name);
  if (!GetText().isEmpty())
    writer << XmlAttribute("value", GetText());
  WriteTextElement(writer, true);
  writer << XmlEnumAttribute("display", m_display, AttributeDisplayKeywords, TEXT_SHOW_VALUE) << "/>\n";
}

// ---- Reading ----

bool XmlReadTextAttribute(const QStringRef& key, const QStringRef& value, oText& text, bool& valid)
{
  int integer = 0;
  if (XmlReadPosition(key, value, text, valid))
    return true;
  if (key == QLatin1String("size"))
  {
    valid = XmlGetLength(value, integer, TEXT_MAX_SIZE);
    if (valid)
      text.SetSize(integer);
  }
  else if (key == QLatin1String("layer"))
  {
    valid = XmlGetInt(value, integer) && integer >= 1 && integer <= 255;
    if (valid)
    {
      const int previous = text.GetLayer();
      text.SetLayer(integer);
      valid = text.GetLayerChoices().Contains(integer);
      if (!valid)
        text.SetLayer(previous);
    }
  }
  else if (key == QLatin1String("font"))
  {
    valid = XmlFindKeyword(value, TextFontKeywords, integer);
    if (valid)
      text.SetFont(integer);
  }
  else if (key == QLatin1String("ratio"))
  {
    valid = XmlGetInt(value, integer) && integer >= 0 && integer <= TEXT_MAX_RATIO;
    if (valid)
      text.SetRatio(integer);
  }
  else if (key == QLatin1String("align"))
  {
    valid = XmlFindKeyword(value, TextAlignKeywords, integer);
    if (valid)
      text.SetAlignment(integer);
  }
  else if (key == QLatin1String("rot"))
  {
    tRotation rotation = text.GetRotation();
    valid = rotation.Parse(value.toString());
    if (valid)
      text.SetRotation(rotation);
  }
  else
    return false;
  return true;
}

void XmlReadAttribute(cXmlReader& reader, oAny* owner)
{
  std::unique_ptr<oAttribute> attribute(new oAttribute(owner));
  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    int integer = 0;
    bool flag = false;
    if (XmlReadTextAttribute(key, value, *attribute, valid) || XmlReadName(key, value, *attribute, valid))
    {
    }
    else if (key == QLatin1String("locked"))
    {
      valid = XmlGetBool(value, flag);
      if (valid)
        attribute->SetLockedField(flag);
    }
    else if (key == QLatin1String("value"))
      attribute->SetText(value.toString());
    else if (key == QLatin1String("display"))
    {
      valid = XmlFindKeyword(value, AttributeDisplayKeywords, integer);
      if (valid)
        attribute->SetDisplay(integer);
    }
    else
      return false;
    return true;
  });
  XmlSkipChildElements(reader);
  if (reader.hasError())
    return;
  if (attribute->GetLayer() == 0)
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("layer"));
    return;
  }
  if (attribute->GetName().isEmpty())
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("name"));
    return;
  }
  XmlAdoptReadObject(owner, std::move(attribute), QString());
}

// ---- Name-and-value lists ----

void XmlReadNameValueMap(cXmlReader& reader, QMap<QString, QString>& map)
{
  ReadIntoMap(reader, map);
}

void XmlReadNameValueMap(cXmlReader& reader, QHash<QString, QString>& map)
{
  ReadIntoMap(reader, map);
}

void XmlWriteNameValueMap(cXmlWriter& writer, const QMap<QString, QString>& map)
{
  WriteMap(writer, map);
}

void XmlWriteNameValueMap(cXmlWriter& writer, const QHash<QString, QString>& map)
{
  WriteMap(writer, map);
}

// ---- Element operations on attribute texts ----

bool oElement::HasPlaceholder(const QString& name) const
{
  return PlaceholdersName(PlaceholderTexts(m_package), name);
}

void oElement::AddAttributeFromPlaceholder(const oText* placeholder, int displayMode, const QString& name,
                                           const QString& value)
{
  AddAttributeTextFromPlaceholder(this, GetPlacement(), IsMirrored(), placeholder, displayMode, name, value);
}

void oElement::AddPlaceholderAttributes(const QString& name, const QString& value)
{
  if (IsSystemAttributeName(name))
    return;
  ForPlaceholdersNaming(PlaceholderTexts(m_package), name, [&](const oText* placeholder, int mode) {
    AddAttributeFromPlaceholder(placeholder, mode, name, value);
  });
}

void oElement::SetAttribute(const QString& name, const QString& value)
{
  if (oAttribute* attribute = FindAttribute(name, false))
  {
    attribute->ChangeValue(value);
    return;
  }
  oAttribute* attribute = new oAttribute(this);
  attribute->SetProperties(m_x, m_y, ATTRIBUTE_DEFAULT_SIZE, TEXT_DEFAULT_RATIO, TEXT_FONT_PROPORTIONAL, m_rotation,
                           IsMirrored() ? ATTRIBUTE_BOTTOM_VALUES_LAYER : ATTRIBUTE_TOP_VALUES_LAYER, TEXT_SHOW_OFF,
                           name, value, 0);
  RecordBefore(this);
  RefreshView(tTransform::Identity(), nullptr);
  InsertObject(attribute);
  AddPlaceholderAttributes(name, value);
  RefreshArea(tTransform::Identity());
  RecordAfter(this);
}

void oElement::RemoveSystemVariableAttributes()
{
  RemoveSystemVariableAttributeTexts(this);
}
