// Devices: the undoable edits of technologies, attributes, connections and
// the package, and copying a device into another device set.

#include "o_device.h"

#include "o_deviceset.h"
#include "o_drawin.h"
#include "o_gate.h"
#include "o_library.h"
#include "o_package.h"
#include "o_package3d.h"
#include "o_pin.h"
#include "o_schematic.h"
#include "o_smd.h"
#include "o_symbol.h"
#include "talvoassert.h"
#include "texthelpers.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

void oDevice::ChangeAttribute(const QString& technology, const QString& name, const QString& value, int mode)
{
  ChangeWithUndo([this, technology, name, value, mode] {
    if (mode == 2)
    {
      for (auto it = m_technologies.begin(); it != m_technologies.end(); ++it)
        it->remove(name);
      return;
    }
    // One flag for every technology: the mode's, or for a negative mode the
    // flag the attribute has in the target technology (variable when new).
    bool constant = mode == 0;
    const auto target = m_technologies.constFind(technology);
    if (mode < 0 && target != m_technologies.constEnd() && target->contains(name))
      constant = target->value(name).constant;
    for (auto it = m_technologies.begin(); it != m_technologies.end(); ++it)
    {
      if (it.key() == technology)
      {
        QString newValue = value;
        const auto existing = it->constFind(name);
        if (existing != it->constEnd())
        {
          if (newValue.isNull())
            newValue = existing->value;
          it->remove(name);
        }
        tDeviceAttribute attribute;
        attribute.value = newValue.isNull() ? QStringLiteral("") : newValue;
        attribute.constant = constant;
        it->insert(name, attribute);
      }
      else if (!it->contains(name))
      {
        tDeviceAttribute attribute;
        attribute.value = QStringLiteral("");
        attribute.constant = constant;
        it->insert(name, attribute);
      }
    }
  });
}

void oDevice::ChangeAttributes(const QString& technology, const QMap<QString, QString>& attributes)
{
  ChangeWithUndo([this, technology, attributes] {
    auto it = m_technologies.find(technology);
    if (it == m_technologies.end())
      return;
    it->clear();
    for (auto entry = attributes.constBegin(); entry != attributes.constEnd(); ++entry)
    {
      tDeviceAttribute attribute;
      attribute.value = entry.value().mid(1);
      attribute.constant = entry.value().startsWith(QLatin1Char('C'));
      it->insert(entry.key(), attribute);
    }
  });
}

void oDevice::ChangeTechnologies(const QStringList& names)
{
  QSet<QString> wanted;
  for (const QString& name : names)
    wanted.insert(name);
  const QString quotes = QStringLiteral("''");
  const bool hadQuotes = wanted.remove(quotes);
  if (hadQuotes || wanted.isEmpty())
    wanted.insert(QString());
  tDeviceAttributes templateTable;
  if (!m_technologies.isEmpty())
  {
    // The technology first in name order gives the attribute names.
    QStringList existing = m_technologies.keys();
    std::sort(existing.begin(), existing.end());
    const tDeviceAttributes& first = m_technologies[existing.first()];
    for (auto it = first.constBegin(); it != first.constEnd(); ++it)
    {
      tDeviceAttribute attribute;
      attribute.value = QStringLiteral("");
      attribute.constant = false;
      templateTable.insert(it.key(), attribute);
    }
  }
  ChangeWithUndo([this, wanted, templateTable] {
    for (auto it = m_technologies.begin(); it != m_technologies.end();)
    {
      if (!wanted.contains(it.key()))
        it = m_technologies.erase(it);
      else
        ++it;
    }
    for (const QString& name : wanted)
      if (!m_technologies.contains(name))
        m_technologies.insert(name, templateTable);
  });
}

void oDevice::SetConnectLines(const QStringList& lines)
{
  tDeviceConnections table;
  const oDeviceSet* set = GetDeviceSet();
  static const QRegularExpression blanks(QStringLiteral("\\s+"));
  for (const QString& line : lines)
  {
    const QStringList fields = line.split(QLatin1Char('\t'));
    oGate* gate = set ? set->FindGate(fields.value(0)) : nullptr;
    if (!gate)
      continue;
    oPin* pin = gate->GetSymbol() ? gate->GetSymbol()->FindPin(fields.value(1)) : nullptr;
    if (!pin)
      continue;
    tPinConnection connection;
    connection.route = fields.value(2).toInt();
    for (const QString& piece : fields.value(3).split(blanks))
      if (oContact* contact = m_package ? m_package->FindContact(piece) : nullptr)
        connection.contacts.insert(contact);
    if (!connection.contacts.isEmpty())
      table[gate].insert(pin, connection);
  }
  TALVO_ASSERT(GetDrawing());
  ChangeWithUndo([this, table] { m_connections = table; });
}

void oDevice::ChangePackage(oPackage* package, const QHash<QString, QString>* contactMap)
{
  if (package == m_package)
    return;
  const bool remap = contactMap != nullptr;
  const QHash<QString, QString> map = remap ? *contactMap : QHash<QString, QString>();
  ChangeWithUndo([this, package, remap, map] {
    m_package = package;
    if (!remap)
      return;
    for (auto gate = m_connections.begin(); gate != m_connections.end();)
    {
      for (auto pin = gate->begin(); pin != gate->end();)
      {
        QSet<oContact*> contacts;
        for (oContact* old : pin->contacts)
          if (oContact* found = package ? package->FindContact(map.value(old->GetName())) : nullptr)
            contacts.insert(found);
        if (contacts.isEmpty())
        {
          pin = gate->erase(pin);
          continue;
        }
        pin->contacts = contacts;
        ++pin;
      }
      if (gate->isEmpty())
        gate = m_connections.erase(gate);
      else
        ++gate;
    }
  });
}

void oDevice::RemapGatePins(const oGate* gate, const QHash<QString, QString>* pinMap)
{
  if (!pinMap || !gate)
    return;
  oGate* key = const_cast<oGate*>(gate);
  const auto entry = m_connections.constFind(key);
  if (entry == m_connections.constEnd())
    return;
  tPinConnections rebuilt;
  const oSymbol* symbol = gate->GetSymbol();
  for (auto it = entry->constBegin(); it != entry->constEnd(); ++it)
  {
    if (!it.key())
      continue;
    oPin* pin = symbol ? symbol->FindPin(pinMap->value(it.key()->GetName())) : nullptr;
    if (pin)
      rebuilt.insert(pin, it.value());
  }
  if (rebuilt.isEmpty())
    m_connections.remove(key);
  else
    m_connections.insert(key, rebuilt);
}

bool oDevice::ReplacePackage(oPackage* package)
{
  if (package == m_package)
    return true;
  if (!package)
    return false;
  // Contacts are matched by name first; those left over by their position
  // and layer.
  QHash<QString, QString> map;
  if (m_package)
  {
    map = m_package->MapContactNames(*package, true);
    const QHash<QString, QString> byPlace = m_package->MapContactNames(*package, false);
    for (auto it = map.begin(); it != map.end(); ++it)
      if (it.value().isNull())
        it.value() = byPlace.value(it.key());
  }
  ChangePackage(package, &map);
  return true;
}

oDevice* oDevice::CopyIntoDeviceSet(oDeviceSet* target) const
{
  if (!target)
    return nullptr;
  if (oDevice* existing = target->FindDevice(m_name))
    return existing;
  oDevice* copy = static_cast<oDevice*>(Duplicate());
  copy->SetParent(nullptr);
  copy->m_connections.clear();
  copy->m_packages3d.clear();
  oLibrary* library = target->GetLibrary() ? target->GetLibrary()->AsLibrary() : nullptr;
  if (m_package && library)
    copy->m_package = m_package->CopyIntoLibrary(library, nullptr);
  else if (!library)
    copy->m_package = nullptr;
  if (library && !library->StoredLibraryId().IsEmpty())
    for (oPackage3d* package3d : m_packages3d)
      if (oPackage3d* copied = package3d ? package3d->CopyIntoLibrary(library, nullptr) : nullptr)
        copy->m_packages3d.append(copied);
  target->InsertObject(copy);
  copy->SetConnectLines(GetConnectLines());
  return copy;
}

// ---- gates and device sets ----

namespace
{
// The library's equal symbol of the same name, or a copy inserted into it;
// a different symbol of that name leaves the copy the first free "@" name.
oSymbol* CopySymbolIntoLibrary(oSymbol* symbol, oLibrary* library)
{
  if (!symbol || !library)
    return nullptr;
  oSymbol* existing = library->FindSymbol(symbol->GetName());
  if (existing && (existing == symbol || symbol->IsEqual(*existing)))
    return existing;
  oLibraryAsset* asset = symbol->CopyIntoLibrary(library, nullptr, false);
  oSymbol* copy = asset ? asset->AsSymbol() : nullptr;
  if (copy && existing)
  {
    QString name = NextAtSuffixName(copy->GetName());
    while (library->FindSymbol(name))
      name = NextAtSuffixName(name);
    copy->ChangeName(name);
  }
  return copy;
}
}  // namespace

oGate* oGate::CopyIntoDeviceSet(oAny* target) const
{
  oDeviceSet* set = target ? target->AsDeviceSet() : nullptr;
  if (!set)
    return nullptr;
  if (oGate* existing = set->FindGate(GetName()))
    return existing;
  oGate* copy = static_cast<oGate*>(Duplicate());
  copy->SetParent(nullptr);
  oLibrary* library = set->GetLibrary() ? set->GetLibrary()->AsLibrary() : nullptr;
  copy->SetSymbol(library ? CopySymbolIntoLibrary(GetSymbol(), library) : GetSymbol());
  set->InsertObject(copy);
  return copy;
}

oDeviceSet* oDeviceSet::CopyIntoLibrary(oLibrary* library, oAny* position)
{
  if (!library)
    return nullptr;
  oDeviceSet* existing = library->FindDeviceSet(GetName());
  if (existing && (existing == this || IsEqual(*existing)))
    return existing;
  // The duplicate shares the gate and device lists; it gets lists of its own
  // before it goes into the library, and is filled there.
  oDeviceSet* copy = static_cast<oDeviceSet*>(Duplicate());
  copy->SetParent(nullptr);
  copy->Children() = cObjList<oAny*>();
  copy->m_devices = cObjList<oDevice*>();
  tLibraryInfo target;
  LibraryInfoOf(library, target);
  if (target.hasId)
  {
    copy->SetLibraryVersion(GetLibraryVersion());
    copy->SetLibraryLocallyModified(GetLibraryLocallyModified());
  }
  else
    copy->SetUrn(QString());
  copy->SetLocallyModified(!GetUrn().isEmpty() && IsLocallyModified());
  if (existing)
  {
    // A different set of that name stays: the copy takes the first free "@"
    // name, as two sets of one name would make the library unreadable.
    QString name = NextAtSuffixName(GetName());
    while (library->FindDeviceSet(name))
      name = NextAtSuffixName(name);
    copy->SetName(name);
  }
  // Filling the copy is no local edit of it.
  copy->SuspendEditMark(true);
  library->InsertObject(copy, position && position->GetParent() == library ? position : nullptr);
  cObjListIterator<oGate*> gates;
  for (gates.Begin(Children()); gates.Current(); gates.Next())
    gates.Current()->CopyIntoDeviceSet(copy);
  cObjListIterator<oDevice*> devices;
  for (devices.Begin(m_devices); devices.Current(); devices.Next())
    devices.Current()->CopyIntoDeviceSet(copy);
  copy->SuspendEditMark(false);
  return copy;
}

oDeviceSet* oDeviceSet::CopyIntoSchematic(oSchematic* schematic, oDeviceSet* reference)
{
  if (!schematic)
    return nullptr;
  const oAny* source = GetLibrary();
  const oLibrary* sourceLibrary = source ? source->AsLibrary() : nullptr;
  const tLibraryId id = sourceLibrary ? sourceLibrary->GetLibraryId() : tLibraryId();
  oLibrary* target = schematic->FindLibrary(id);
  if (!target)
  {
    target = new oLibrary(nullptr);
    target->SetLibraryId(id);
    if (sourceLibrary)
    {
      target->SetName(sourceLibrary->GetName());
      target->SetDescription(sourceLibrary->GetDescription());
    }
    oAny* before = nullptr;
    const oAny* referenceHolder = reference ? reference->GetLibrary() : nullptr;
    if (const oLibrary* referenceLibrary = referenceHolder ? referenceHolder->AsLibrary() : nullptr)
      before = schematic->FindLibrary(referenceLibrary->GetLibraryId());
    schematic->InsertObject(target, before);
  }
  return CopyIntoLibrary(target, reference);
}
