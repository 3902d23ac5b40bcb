// The schematic's global attributes, shown at the gate instances through
// attribute texts without a value of their own, and the order of the
// assembly-variant definitions.

#include "o_schematic.h"

#include "o_attribute.h"
#include "o_drawin.h"
#include "o_instance.h"
#include "o_sheet.h"
#include "o_variant.h"

#include <memory>

namespace
{
// Every gate instance of every sheet, in sheet order.
QVector<oInstance*> AllInstances(const oSchematicBase& schematic)
{
  QVector<oInstance*> instances;
  for (oSheet* sheet : schematic.SheetVector())
    instances += sheet->Instances().Items();
  return instances;
}

// The attribute texts of the instance named like the name.
QVector<oAttribute*> AttributeTexts(const oInstance* instance, const QString& name)
{
  QVector<oAttribute*> texts;
  for (oAny* child : const_cast<oInstance*>(instance)->Children().ToVector())
    if (oAttribute* attribute = child->AsAttribute())
      if (attribute->GetName() == name)
        texts.append(attribute);
  return texts;
}
}  // namespace

QString oSchematic::GetGlobalAttribute(const QString& name) const
{
  const auto found = m_globalAttributes->constFind(name);
  return found != m_globalAttributes->constEnd() ? found.value() : QString();
}

void oSchematic::SetGlobalAttribute(const QString& name, const QString& value)
{
  const bool isNew = !m_globalAttributes->contains(name);
  // The table is shared with the copies that undo keeps: a changed table is
  // a new one.
  ChangeWithUndo([this, name, value] {
    auto table = std::make_shared<QHash<QString, QString>>(*m_globalAttributes);
    table->insert(name, value);
    m_globalAttributes = table;
  });
  if (!isNew)
    return;
  for (oInstance* instance : AllInstances(*this))
    if (!instance->FindAttribute(name, false))
      instance->ShowAttribute(name, value);
}

void oSchematic::SetGlobalAttributes(const QHash<QString, QString>& table, const QHash<QString, QString>& renames)
{
  ChangeWithUndo([this, table] { m_globalAttributes = std::make_shared<QHash<QString, QString>>(table); });
  for (auto entry = renames.constBegin(); entry != renames.constEnd(); ++entry)
  {
    const QString& name = entry.key();
    const QString& former = entry.value();
    if (former.isEmpty())
    {
      for (oInstance* instance : AllInstances(*this))
        if (!instance->FindAttribute(name, false))
          instance->ShowAttribute(name, QStringLiteral(""));
    }
    else if (former != name)
    {
      for (oInstance* instance : AllInstances(*this))
      {
        if (instance->FindAttribute(name, false))
          continue;
        for (oAttribute* attribute : AttributeTexts(instance, former))
          if (attribute->GetValue().isNull())
            attribute->ChangeName(name);
      }
    }
  }
}

bool oSchematic::DeleteGlobalAttributes(const QStringList& names)
{
  bool any = false;
  for (const QString& name : names)
  {
    if (!m_globalAttributes->contains(name))
      continue;
    any = true;
    ChangeWithUndo([this, name] {
      auto table = std::make_shared<QHash<QString, QString>>(*m_globalAttributes);
      table->remove(name);
      m_globalAttributes = table;
    });
    for (oInstance* instance : AllInstances(*this))
      for (oAttribute* attribute : AttributeTexts(instance, name))
        if (attribute->GetValue().isNull())
          instance->RemoveChild(attribute, true);
  }
  return any;
}

void oSchematicBase::SetVariantDefOrder(const QStringList& names)
{
  if (names.size() != m_variantDefs.Count())
    return;
  oDrawing* drawing = GetDrawing();
  QStringList missing;
  for (const QString& name : names)
  {
    oVariantDef* definition = FindVariantDef(name);
    if (!definition)
    {
      missing.append(name);
      continue;
    }
    // Taken out and appended at the end, its former place recorded.
    if (drawing)
      drawing->MoveObject(definition, this, true);
    else
    {
      m_variantDefs.Take(definition);
      m_variantDefs.Insert(definition);
    }
  }
  for (oAny* definition : m_variantDefs.ToVector())
  {
    if (missing.isEmpty())
      break;
    definition->ChangeName(missing.takeFirst());
  }
  tNotification notification(41, this);
  Notify(notification);
}
