// Assembly variants: definitions, the entries of parts, and their elements.

#include "o_variant.h"

#include "o_element.h"

#include "cstools.h"
#include "o_device.h"
#include "o_deviceset.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_part.h"
#include "parsexml.h"
#include "undo.h"

#include <memory>
#include <utility>

namespace
{
void SendEntryNotification(oAny* entry)
{
  tNotification notification(NOTIFY_VARIANT_CHANGED, entry);
  entry->Notify(notification);
}
}  // namespace

// ---- definitions ----

oVariantDef::~oVariantDef() = default;

bool oVariantDef::ChangeName(const QString& value)
{
  if (value == m_name)
    return false;
  const QString oldName = m_name;
  ChangeWithUndo([this, value]() { m_name = value; });
  tNotification notification(NOTIFY_VARIANTDEF_RENAMED, this);
  notification.texts[0] = oldName;
  Notify(notification);
  return true;
}

oAny* oVariantDef::Duplicate() const
{
  return new oVariantDef(*this);
}

bool oVariantDef::IsEqual(const oAny& other) const
{
  const oVariantDef* definition = other.AsVariantDef();
  return definition && definition->m_name == m_name;
}

void oVariantDef::Exchange(oAny& other)
{
  if (oVariantDef* definition = other.AsVariantDef())
    std::swap(m_name, definition->m_name);
}

QString oVariantDef::GetClassName() const
{
  return QStringLiteral("VariantDef");
}

void oVariantDef::AfterChange()
{
  SetFlags(1024);
}

void oVariantDef::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  const oDrawing* drawing = GetDrawing();
  const bool current = drawing && drawing->GetVariantName() == m_name;
  writer << "<variantdef" << XmlAttribute("name", m_name);
  if (current)
    writer << XmlAttribute("current", QStringLiteral("yes"));
  writer << "/>\n";
}

// ---- entries ----

oVariant::~oVariant() = default;

QString oVariant::GetName() const
{
  return m_definition ? m_definition->GetName() : QString();
}

oAny* oVariant::Duplicate() const
{
  return new oVariant(*this);
}

bool oVariant::IsEqual(const oAny& other) const
{
  const oVariant* entry = other.AsVariant();
  if (!entry || entry->m_value != m_value || entry->m_technology != m_technology ||
      entry->m_populate != m_populate)
    return false;
  if (!m_definition || !entry->m_definition)
    return m_definition == entry->m_definition;
  return m_definition == entry->m_definition || m_definition->IsEqual(*entry->m_definition);
}

void oVariant::Exchange(oAny& other)
{
  oVariant* entry = other.AsVariant();
  if (!entry)
    return;
  std::swap(m_definition, entry->m_definition);
  std::swap(m_value, entry->m_value);
  std::swap(m_technology, entry->m_technology);
  std::swap(m_populate, entry->m_populate);
}

QString oVariant::GetClassName() const
{
  return QStringLiteral("Variant");
}

void oVariant::AfterChange()
{
  if (m_definition)
    m_definition->AfterChange();
  SetFlags(1024);
}

oPart* oVariant::GetPart() const
{
  return GetParent() ? GetParent()->AsPart() : nullptr;
}

void oVariant::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  writer << "<variant" << XmlAttribute("name", GetName());
  if (!m_populate)
    writer << XmlAttribute("populate", QStringLiteral("no"));
  if (const oPart* part = GetPart())
  {
    const QString ownTechnology = part->GetOwnTechnology().isNull() ? QStringLiteral("") : part->GetOwnTechnology();
    if (!m_technology.isNull() && m_technology != ownTechnology)
      writer << XmlAttribute("technology", m_technology);
    if (m_value != part->GetOwnValue())
      writer << XmlAttribute("value", m_value);
  }
  writer << "/>\n";
}

void oVariant::Set(oVariantDef* definition, bool populate, const QString& value, const QString& technology)
{
  m_definition = definition;
  m_populate = populate;
  m_value = value;
  m_technology = technology;
}

void oVariant::BindPart(oPart* part, bool technology)
{
  if (part)
    part->BindToEntry(this, technology);
}

void oVariant::SetAll(bool populate, const QString& value, const QString& technology)
{
  if (populate == m_populate && value == m_value && technology == m_technology)
    return;
  oAny* owner = GetParent();
  cUndoHandler* handler = GetUndoHandler();
  if (owner)
    owner->RefreshView(tTransform::Identity(), nullptr);
  if (handler && owner)
    handler->RecordBeforeChange(owner);
  ChangeWithUndo([this, populate, value]() {
    m_populate = populate;
    SetValue(value);
  });
  oPart* part = GetPart();
  if (part && technology != m_technology)
  {
    ChangeWithUndo([this, technology]() { m_technology = technology; });
  }
  NotifyChanged(nullptr);
  if (handler && owner)
    handler->RecordAfterChange(owner);
  if (owner)
    owner->RefreshArea(tTransform::Identity());
  SendEntryNotification(this);
}

void oVariant::ReplaceValue(const QString& oldValue, const QString& newValue)
{
  if (m_value != oldValue)
    return;
  ChangeWithUndo([this, newValue]() { m_value = newValue; });
}

void oVariant::AdaptToDevice(const oDevice* oldDevice, const QString& oldTechnology, const oDevice* newDevice,
                             const QString& newTechnology)
{
  const QString entryTechnology = m_technology;
  if (entryTechnology == oldTechnology)
    ChangeWithUndo([this, newTechnology]() { m_technology = newTechnology; });
  const QString newDefault = newDevice ? newDevice->GetDefaultValue(m_technology) : QString();
  if (!newDefault.isEmpty())
  {
    const oDeviceSet* oldSet = oldDevice ? oldDevice->GetDeviceSet() : nullptr;
    bool take = false;
    if (oldSet && oldSet->GetUserValue())
      take = true;
    else
      take = oldDevice && m_value == oldDevice->GetDefaultValue(entryTechnology);
    if (take && m_value != newDefault)
      ChangeWithUndo([this, newDefault]() { m_value = newDefault; });
  }
  SendEntryNotification(this);
}

// ---- reading ----

void XmlReadVariantDef(cXmlReader& reader, oAny* container)
{
  std::unique_ptr<oVariantDef> definition(new oVariantDef(container));
  bool current = false;
  const QXmlStreamAttributes attributes = reader.attributes();
  for (int i = attributes.size() - 1; i >= 0; --i)
  {
    const QStringRef key = attributes.at(i).name();
    const QStringRef value = attributes.at(i).value();
    bool valid = true;
    if (key == QLatin1String("name"))
      definition->SetName(value.toString());
    else if (key == QLatin1String("current"))
      valid = XmlGetBool(value, current);
    else
    {
      XmlWarnUnknownAttribute(reader, key.toString());
      continue;
    }
    if (!valid)
      XmlWarnInvalidValue(reader, key.toString(), value.toString());
  }
  XmlSkipChildElements(reader);
  if (reader.hasError())
    return;

  const QString name = definition->GetName();
  if (name.isEmpty())
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("name"));
    return;
  }
  if (container && container->AsSchematicBase())
  {
    if (cObjListBase* list = container->FindList(definition.get()))
    {
      cObjListIterator<oAny*> it;
      for (it.Begin(*list); it.Current(); it.Next())
        if (it.Current()->AsVariantDef() && it.Current()->GetName() == name)
        {
          XmlRaiseRedefinition(reader, name);
          return;
        }
    }
  }
  if (current)
    if (oDrawing* drawing = container ? container->GetDrawing() : nullptr)
      drawing->SetVariantName(name);

  oVariantDef* result = definition.release();
  if (container)
    container->AddChild(result);
  reader.VariantDefs.insert(name.toUpper(), result);
  reader.ObjectLines.insert(result, static_cast<int>(reader.lineNumber()));
}

void XmlReadVariant(cXmlReader& reader, oAny* owner)
{
  std::unique_ptr<oVariant> entry(new oVariant(owner));
  QString name;
  // Files up to 6.4.0 meant "no technology of its own" by an empty text.
  const bool emptyMeansNone =
      (reader.FileMajor * 65536 + reader.FileMinor * 256 + reader.FilePatch) <= (6 * 65536 + 4 * 256 + 0);
  const QXmlStreamAttributes attributes = reader.attributes();
  for (int i = attributes.size() - 1; i >= 0; --i)
  {
    const QStringRef key = attributes.at(i).name();
    const QStringRef value = attributes.at(i).value();
    bool valid = true;
    if (key == QLatin1String("name"))
      name = value.toString();
    else if (key == QLatin1String("populate"))
    {
      bool populate = true;
      valid = XmlGetBool(value, populate);
      if (valid)
        entry->SetPopulate(populate);
    }
    else if (key == QLatin1String("value"))
      entry->SetValue(value.isEmpty() ? QStringLiteral("") : value.toString());
    else if (key == QLatin1String("technology"))
    {
      if (value.isEmpty())
      {
        if (!emptyMeansNone)
          entry->SetTechnology(QStringLiteral(""));
      }
      else
      {
        QString technology;
        valid = XmlGetName(value, technology, 0);
        if (valid)
          entry->SetTechnology(technology);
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
  if (reader.hasError())
    return;

  if (name.isEmpty())
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("name"));
    return;
  }
  if (reader.VariantNames.contains(name))
  {
    XmlRaiseRedefinition(reader, name);
    return;
  }
  oVariantDef* definition = reader.VariantDefs.value(name.toUpper());
  if (!definition)
  {
    XmlRaiseUndefinedReference(reader, QStringLiteral("name"), name);
    return;
  }

  if (oElement* element = owner ? owner->AsElement() : nullptr)
  {
    if (!entry->GetTechnology().isEmpty())
      XmlWarnIgnoredAttribute(reader, XmlAttribute("technology", entry->GetTechnology()));
    const oDrawing* drawing = owner->GetDrawing();
    if (drawing && name.compare(drawing->GetVariantName(), Qt::CaseInsensitive) == 0)
    {
      // The variant being shown applies to the element at once.
      if (!entry->GetValue().isNull())
        element->SetValue(entry->GetValue());
      element->SetPopulate(entry->GetPopulate());
    }
    return;  // elements keep no entries
  }

  if (oPart* part = owner ? owner->AsPart() : nullptr)
  {
    if (entry->GetValue().isNull())
      entry->SetValue(part->GetOwnValue());
    if (entry->GetTechnology().isNull())
      entry->SetTechnology(part->GetOwnTechnology().isNull() ? QStringLiteral("") : part->GetOwnTechnology());
    if (part->GetDevice() && !part->GetDevice()->HasTechnology(entry->GetTechnology()))
    {
      XmlRaiseUndefinedReference(reader, QStringLiteral("technology"), entry->GetTechnology());
      return;
    }
  }

  entry->SetDefinition(definition);
  reader.VariantNames.insert(name);
  oVariant* result = entry.release();
  if (owner)
    owner->AddChild(result);
  reader.ObjectLines.insert(result, static_cast<int>(reader.lineNumber()));
}
