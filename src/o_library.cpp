// Libraries: lookups, asset bookkeeping and the <library> element.

#include "o_library.h"

#include "cstools.h"
#include "decomposer.h"
#include "drawingfiles.h"
#include "o_drawin.h"
#include "o_device.h"
#include "o_deviceset.h"
#include "o_gate.h"
#include "o_libasset.h"
#include "o_package.h"
#include "o_package3d.h"
#include "o_pin.h"
#include "o_smd.h"
#include "o_symbol.h"
#include "parsexml.h"
#include "settings.h"
#include "texthelpers.h"

#include <QSet>

#include <memory>

// ---- identities and locations ----

bool tLibraryId::operator==(const tLibraryId& other) const
{
  if (!Urn.isEmpty() || !other.Urn.isEmpty())
    return Urn.compare(other.Urn, Qt::CaseInsensitive) == 0;
  return Name.compare(other.Name, Qt::CaseInsensitive) == 0;
}

QString tLibraryId::GetDisplayText() const
{
  if (Urn.isEmpty())
    return Name;
  return Name + QStringLiteral(" (id: ") + Urn + QLatin1Char(')');
}

bool FileLocationsEqual(const tFileLocation& a, const tFileLocation& b)
{
  if (a.Kind != b.Kind)
    return false;
  if (a.IsManaged())
    return a.Urn.compare(b.Urn, Qt::CaseInsensitive) == 0;
  return a.Path.compare(b.Path, Qt::CaseInsensitive) == 0;
}

int FileLocationVersion(const tFileLocation& location)
{
  return location.IsManaged() ? location.Number1 : -1;
}

bool FileLocationEdited(const tFileLocation& location)
{
  return location.IsManaged() && location.Number2 != 0;
}

bool DeviceVariantLess(const tDeviceVariant& a, const tDeviceVariant& b)
{
  return CompareNatural(a.fullName, b.fullName) < 0;
}

namespace
{
QString Tr(const char* text)
{
  return TranslateInContext("o_library", text);
}

const char* const KIND_DEVICE = "Device";
const char* const KIND_SYMBOL = "Symbol";
const char* const KIND_FOOTPRINT = "Footprint";
const char* const KIND_PACKAGE3D = "3D Package";

// The first live object of the list that passes the test, or null.
template <class Test>
oAny* FindInList(const cObjListBase& list, Test test)
{
  cObjListIterator<oAny*> it;
  for (it.Begin(list); it.Current(); it.Next())
    if (test(it.Current()))
      return it.Current();
  return nullptr;
}

oAny* FindByName(const cObjListBase& list, const QString& name)
{
  return FindInList(list, [&](oAny* object) { return object->GetName() == name; });
}

// URN lookup of library assets: the given URN first, case ignored; a text
// that is no URN matches nothing.
bool AssetUrnMatches(const oAny* object, const QString& urn, bool exact)
{
  const oLibraryAsset* asset = object->AsLibraryAsset();
  if (!asset || !urn.startsWith(QLatin1String("urn:")))
    return false;
  return oLibraryAsset::UrnsEqual(urn.toLower(), asset->GetUrn().toLower(), exact);
}

oAny* FindByUrn(const cObjListBase& list, const QString& urn, bool exact)
{
  return FindInList(list, [&](oAny* object) { return AssetUrnMatches(object, urn, exact); });
}

}  // namespace

// What the library asks of device sets, devices and 3D packages.
namespace LibraryAssetParts
{
template <class Function>
void ForEachDevice(const oAny* deviceSet, Function function)
{
  const oDeviceSet* set = deviceSet ? deviceSet->AsDeviceSet() : nullptr;
  if (!set)
    return;
  cObjListIterator<oAny*> it;
  for (it.Begin(set->Devices()); it.Current(); it.Next())
    if (const oDevice* device = it.Current()->AsDevice())
      if (!function(device))
        return;
}

template <class Function>
void ForEachGate(const oAny* deviceSet, Function function)
{
  const oDeviceSet* set = deviceSet ? deviceSet->AsDeviceSet() : nullptr;
  if (!set)
    return;
  cObjListIterator<oAny*> it;
  for (it.Begin(set->Gates()); it.Current(); it.Next())
    if (const oGate* gate = it.Current()->AsGate())
      if (!function(gate))
        return;
}

void AppendOnce(QVector<oAny*>& list, oAny* object)
{
  if (object && !list.contains(object))
    list.append(object);
}

// The symbols of a device set's gates, the packages of its devices and the
// 3D packages its devices list; for a 3D package, its package instances.
void CollectDependents(oAny* asset, QVector<oAny*>& symbols, QVector<oAny*>& packages, QVector<oAny*>& packages3d)
{
  if (asset->AsDeviceSet())
  {
    ForEachGate(asset, [&](const oGate* gate) {
      AppendOnce(symbols, gate->GetSymbol());
      return true;
    });
    ForEachDevice(asset, [&](const oDevice* device) {
      AppendOnce(packages, device->GetPackage());
      for (oPackage3d* package3d : device->Packages3d())
        AppendOnce(packages3d, package3d);
      return true;
    });
  }
  else if (const oPackage3d* package3d = asset->AsPackage3d())
  {
    for (oPackage* package : package3d->PackageInstances())
      AppendOnce(packages, package);
  }
}

bool DeviceSetUsesSymbol(const oAny* deviceSet, const oAny* symbol)
{
  bool found = false;
  ForEachGate(deviceSet, [&](const oGate* gate) {
    found = gate->GetSymbol() && static_cast<const oAny*>(gate->GetSymbol()) == symbol;
    return !found;
  });
  return found;
}

bool Package3dHasInstance(const oAny* package3d, const oAny* package)
{
  const oPackage3d* p3d = package3d ? package3d->AsPackage3d() : nullptr;
  if (!p3d || !package)
    return false;
  for (const oPackage* instance : p3d->PackageInstances())
    if (static_cast<const oAny*>(instance) == package)
      return true;
  return false;
}

// A device has the object as its package, lists it among its 3D packages,
// or lists a 3D package whose instances hold it.
bool DeviceSetUsesPackage(const oAny* deviceSet, const oAny* object)
{
  bool found = false;
  ForEachDevice(deviceSet, [&](const oDevice* device) {
    if (device->GetPackage() && static_cast<const oAny*>(device->GetPackage()) == object)
      found = true;
    for (const oPackage3d* package3d : device->Packages3d())
      if (static_cast<const oAny*>(package3d) == object || Package3dHasInstance(package3d, object))
        found = true;
    return !found;
  });
  return found;
}

bool DeviceSetHasPackage(const oAny* deviceSet, const oAny* package)
{
  bool found = false;
  ForEachDevice(deviceSet, [&](const oDevice* device) {
    found = device->GetPackage() && static_cast<const oAny*>(device->GetPackage()) == package;
    return !found;
  });
  return found;
}

// The number of device 3D-package entries that are the 3D package.
int DeviceSetPackage3dEntries(const oAny* deviceSet, const oAny* package3d)
{
  int count = 0;
  ForEachDevice(deviceSet, [&](const oDevice* device) {
    for (const oPackage3d* entry : device->Packages3d())
      if (static_cast<const oAny*>(entry) == package3d)
        ++count;
    return true;
  });
  return count;
}

bool DeviceSetUsesContact(const oAny* deviceSet, const oAny* object)
{
  const oContact* contact = object ? object->AsContact() : nullptr;
  if (!contact)
    return false;
  const oAny* package = contact->GetParent();
  bool found = false;
  ForEachDevice(deviceSet, [&](const oDevice* device) {
    QString gateName;
    found = package && static_cast<const oAny*>(device->GetPackage()) == package &&
            !device->FindPinByContact(contact, gateName).isEmpty();
    return !found;
  });
  return found;
}

bool DeviceSetUsesPin(const oAny* deviceSet, const oAny* object)
{
  const oPin* pin = object ? object->AsPin() : nullptr;
  if (!pin)
    return false;
  const oAny* symbol = pin->GetParent();
  bool found = false;
  ForEachGate(deviceSet, [&](const oGate* gate) {
    if (!symbol || static_cast<const oAny*>(gate->GetSymbol()) != symbol)
      return true;
    ForEachDevice(deviceSet, [&](const oDevice* device) {
      found = !device->GetPinPadNames(gate, pin).isEmpty();
      return !found;
    });
    return !found;
  });
  return found;
}

void AppendDeviceVariants(const oAny* deviceSet, QVector<tDeviceVariant>& variants)
{
  ForEachDevice(deviceSet, [&](const oDevice* device) {
    for (const QString& technology : device->GetTechnologies())
    {
      tDeviceVariant variant;
      variant.fullName = device->GetFullName(technology, true);
      variant.device = const_cast<oDevice*>(device);
      variant.technology = technology;
      variants.append(variant);
    }
    return true;
  });
}

QString Package3dUrn(const oAny* package3d)
{
  const oPackage3d* p3d = package3d ? package3d->AsPackage3d() : nullptr;
  return p3d ? p3d->GetUrn() : QString();
}

bool Package3dUpdateAvailable(const oAny* package3d)
{
  const oPackage3d* p3d = package3d ? package3d->AsPackage3d() : nullptr;
  return p3d && p3d->IsUpdateAvailable();
}

using tReader = void (*)(cXmlReader&, oAny*);
tReader Package3dReader()
{
  return &XmlReadPackage3d;
}

tReader DeviceSetReader()
{
  return &XmlReadDeviceSet;
}

// Files older than 8.7 carry no package instances of 3D packages: they are
// made from the devices' packages, else from the package of the same name.
void RebuildPackageInstances(oLibrary& library)
{
  cObjListIterator<oAny*> sets;
  for (sets.Begin(library.DeviceSets()); sets.Current(); sets.Next())
    ForEachDevice(sets.Current(), [&](const oDevice* device) {
      oPackage* package = device->GetPackage();
      if (!package)
        return true;
      for (oPackage3d* package3d : device->Packages3d())
        if (package3d && !package3d->HasPackageInstances() && !package3d->HasPackageInstance(package))
          package3d->PackageInstances().append(package);
      return true;
    });
  cObjListIterator<oAny*> it;
  for (it.Begin(library.Packages3d()); it.Current(); it.Next())
  {
    oPackage3d* package3d = it.Current()->AsPackage3d();
    if (!package3d)
      continue;
    if (!package3d->HasPackageInstances() && package3d->PackageInstances().isEmpty())
      if (oPackage* package = library.FindPackage(package3d->GetName()))
        package3d->PackageInstances().append(package);
    package3d->SetHasPackageInstances(true);
  }
}
}  // namespace LibraryAssetParts

// ---- the library ----

oLibrary::oLibrary(oAny* parent) : oAny(parent) {}

oLibrary::~oLibrary()
{
  // The lists go in this order; the assets go with the last share of each.
  m_deviceSets = cObjList<oDeviceSet*>();
  m_symbols = cObjList<oSymbol*>();
  m_packages3d = cObjList<oPackage3d*>();
  m_packages = cObjList<oPackage*>();
}

QString oLibrary::GetName() const
{
  if (!m_id.IsEmpty())
    return m_id.Name;
  return m_location.GetBaseName();
}

void oLibrary::SetName(const QString& name)
{
  if (!m_id.IsEmpty())
    m_id.Name = name;
  else
    m_location.BaseName = name;
}

tLibraryId oLibrary::GetLibraryId() const
{
  if (!m_id.IsEmpty())
    return m_id;
  if (m_location.IsManaged())
    return tLibraryId(m_location.Urn, m_location.GetBaseName());
  return tLibraryId(QString(), m_location.GetBaseName());
}

bool oLibrary::ChangeLibraryId(const tLibraryId& id)
{
  const tLibraryId current = GetLibraryId();
  if (current == id && current.Name == id.Name)
    return true;
  ChangeWithUndo([this, id] { m_id = id; });
  return true;
}

int oLibrary::GetVersion() const
{
  const bool empty = m_location.IsManaged() ? m_location.BaseName.isEmpty() && m_location.Urn.isEmpty()
                                            : m_location.Path.isEmpty();
  return empty ? -1 : FileLocationVersion(m_location);
}

bool oLibrary::IsLibraryFile() const
{
  return GetParent() && GetParent()->AsDrawing();
}

void oLibrary::InsertObject(oAny* child, oAny* before)
{
  oAny::InsertObject(child, before);
  oAny* parent = GetParent();
  if (child && parent && parent->AsBoard())
    if (oPackage* package = child->AsPackage())
      package->LinkCopperToContacts();
}

bool oLibrary::ChangeDescription(const QString& value)
{
  if (value == m_description)
    return true;
  ChangeWithUndo([this, value] { m_description = value; });
  return true;
}

bool oLibrary::ChangeName(const QString& value)
{
  if (value == GetName())
    return true;
  ChangeWithUndo([this, value] { SetName(value); });
  return true;
}

bool oLibrary::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  if (!decomposer.Visit(this, transform))
    return false;
  for (const cObjListBase* list : {static_cast<const cObjListBase*>(&m_symbols),
                                   static_cast<const cObjListBase*>(&m_packages),
                                   static_cast<const cObjListBase*>(&m_deviceSets)})
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(*list); it.Current(); it.Next())
      it.Current()->Decompose(decomposer, transform);
  }
  return true;
}

oAny* oLibrary::Duplicate() const
{
  return new oLibrary(*this);
}

bool oLibrary::Empty(int) const
{
  return m_packages.IsEmpty() && m_packages3d.IsEmpty() && m_symbols.IsEmpty() && m_deviceSets.IsEmpty();
}

bool oLibrary::IsEqual(const oAny& other) const
{
  const oLibrary* library = other.AsLibrary();
  if (!library)
    return false;
  return FileLocationsEqual(m_location, library->m_location) && GetName() == library->GetName() &&
         m_description == library->m_description && m_packages == library->m_packages &&
         m_packages3d == library->m_packages3d && m_symbols == library->m_symbols &&
         m_deviceSets == library->m_deviceSets;
}

void oLibrary::Exchange(oAny& other)
{
  oLibrary* library = other.AsLibrary();
  if (!library || library == this)
    return;
  ExchangeRootData(*library);
  std::swap(m_location, library->m_location);
  std::swap(m_id, library->m_id);
  std::swap(m_description, library->m_description);
  std::swap(m_packages, library->m_packages);
  std::swap(m_packages3d, library->m_packages3d);
  std::swap(m_symbols, library->m_symbols);
  std::swap(m_deviceSets, library->m_deviceSets);
}

cObjListBase* oLibrary::FindList(const oAny* child)
{
  if (!child)
    return nullptr;
  if (child->AsDeviceSet())
    return &m_deviceSets;
  if (child->AsPackage())
    return &m_packages;
  if (child->AsPackage3d())
    return &m_packages3d;
  if (child->AsSymbol())
    return &m_symbols;
  return nullptr;
}

QVector<cObjListBase*> oLibrary::GetChildLists()
{
  return {&m_deviceSets, &m_packages, &m_packages3d, &m_symbols};
}

QString oLibrary::GetClassName() const
{
  return QStringLiteral("Library");
}

void oLibrary::WriteXml(cXmlWriter& writer) const
{
  XmlWriteLibrary(*this, writer, false);
}

// ---- removal and use ----

void oLibrary::RemoveChild(oAny* child, bool nested)
{
  if (!child)
    return;
  if (IsLibraryFile())
  {
    oAny::RemoveChild(child, true);
    return;
  }

  // An embedded library also drops what only the removed asset used.
  QVector<oAny*> symbols;
  QVector<oAny*> packages;
  QVector<oAny*> packages3d;
  LibraryAssetParts::CollectDependents(child, symbols, packages, packages3d);

  oAny::RemoveChild(child, true);

  for (const QVector<oAny*>* candidates : {&symbols, &packages, &packages3d})
    for (oAny* candidate : *candidates)
    {
      cObjListBase* list = FindList(candidate);
      if (list && list->Contains(candidate) && !Uses(candidate, false))
        RemoveChild(candidate, true);
    }

  if (!nested && Empty() && GetParent())
    GetParent()->RemoveChild(this, false);
}

bool oLibrary::Uses(const oAny* object, bool flag) const
{
  if (!object)
    return false;
  if (object->AsSymbol())
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(m_deviceSets); it.Current(); it.Next())
      if (LibraryAssetParts::DeviceSetUsesSymbol(it.Current(), object))
        return true;
    return false;
  }
  if (object->AsPackage() || object->AsPackage3d())
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(m_packages3d); it.Current(); it.Next())
      if (LibraryAssetParts::Package3dHasInstance(it.Current(), object))
        return true;
    if (GetParent() && GetParent()->AsBoard())
      return GetParent()->Uses(object, flag);
    for (it.Begin(m_deviceSets); it.Current(); it.Next())
      if (LibraryAssetParts::DeviceSetUsesPackage(it.Current(), object))
        return true;
    return false;
  }
  if (object->AsLayer())
  {
    for (const cObjListBase* list :
         {static_cast<const cObjListBase*>(&m_symbols), static_cast<const cObjListBase*>(&m_packages)})
    {
      cObjListIterator<oAny*> it;
      for (it.Begin(*list); it.Current(); it.Next())
        if (it.Current()->Uses(object, true))
          return true;
    }
    return false;
  }
  if (object->AsContact())
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(m_deviceSets); it.Current(); it.Next())
      if (LibraryAssetParts::DeviceSetUsesContact(it.Current(), object))
        return true;
    return false;
  }
  if (object->AsPin())
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(m_deviceSets); it.Current(); it.Next())
      if (LibraryAssetParts::DeviceSetUsesPin(it.Current(), object))
        return true;
    return false;
  }
  return oAny::Uses(object, flag);
}

// ---- lookups ----

oDeviceSet* oLibrary::FindDeviceSet(const QString& name) const
{
  oAny* found = FindByName(m_deviceSets, name);
  return found ? found->AsDeviceSet() : nullptr;
}

oDeviceSet* oLibrary::FindDeviceSetByUrn(const QString& urn, bool exact) const
{
  oAny* found = FindByUrn(m_deviceSets, urn, exact);
  return found ? found->AsDeviceSet() : nullptr;
}

oPackage* oLibrary::FindPackage(const QString& name) const
{
  oAny* found = FindByName(m_packages, name);
  return found ? found->AsPackage() : nullptr;
}

oPackage* oLibrary::FindPackageByUrn(const QString& urn, bool exact) const
{
  oAny* found = FindByUrn(m_packages, urn, exact);
  return found ? found->AsPackage() : nullptr;
}

oSymbol* oLibrary::FindSymbol(const QString& name) const
{
  oAny* found = FindByName(m_symbols, name);
  return found ? found->AsSymbol() : nullptr;
}

oSymbol* oLibrary::FindSymbolByUrn(const QString& urn, bool exact) const
{
  oAny* found = FindByUrn(m_symbols, urn, exact);
  return found ? found->AsSymbol() : nullptr;
}

oPackage3d* oLibrary::FindPackage3dByName(const QString& name) const
{
  oAny* found = FindByName(m_packages3d, name);
  return found ? found->AsPackage3d() : nullptr;
}

namespace
{
oAny* FindPackage3dAny(const cObjListBase& list, const QString& urn, bool exact)
{
  auto withoutVersion = [](const QString& text) {
    const int slash = text.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? text : text.left(slash);
  };
  return FindInList(list, [&](oAny* object) {
    const QString own = LibraryAssetParts::Package3dUrn(object);
    return exact ? own == urn : withoutVersion(own) == withoutVersion(urn);
  });
}
}  // namespace

oPackage3d* oLibrary::FindPackage3d(const QString& urn, bool exact) const
{
  oAny* found = FindPackage3dAny(m_packages3d, urn, exact);
  return found ? found->AsPackage3d() : nullptr;
}

oAny* oLibrary::FindAnyAssetByName(const QString& name) const
{
  if (oAny* found = FindByName(m_packages, name))
    return found;
  if (oAny* found = FindByName(m_deviceSets, name))
    return found;
  return FindByName(m_symbols, name);
}

oAny* oLibrary::FindAnyAssetByUrn(const QString& urn, bool exact) const
{
  if (!urn.startsWith(QLatin1String("urn:")))
    return nullptr;
  if (oAny* found = FindByUrn(m_packages, urn, exact))
    return found;
  if (oAny* found = FindByUrn(m_deviceSets, urn, exact))
    return found;
  return FindByUrn(m_symbols, urn, exact);
}

oAny* oLibrary::FindAnyAsset(const QString& urn, bool exact, QString* kind) const
{
  auto answer = [&](oAny* found, const char* word) {
    if (found && kind)
      *kind = QLatin1String(word);
    return found;
  };
  if (oAny* found = FindByUrn(m_deviceSets, urn, exact))
    return answer(found, KIND_DEVICE);
  if (oAny* found = FindByUrn(m_symbols, urn, exact))
    return answer(found, KIND_SYMBOL);
  if (oAny* found = FindByUrn(m_packages, urn, exact))
    return answer(found, KIND_FOOTPRINT);
  if (urn.startsWith(QLatin1String("urn:")))
    if (oAny* found = FindPackage3dAny(m_packages3d, urn, exact))
      return answer(found, KIND_PACKAGE3D);
  return nullptr;
}

oAny* oLibrary::FindAssetByFileName(const QString& name, QString* kind) const
{
  const oDrawing* drawing = GetDrawing();
  if (!drawing)
    return nullptr;
  auto answer = [&](oAny* found, const char* word) {
    if (found && kind)
      *kind = QLatin1String(word);
    return found;
  };

  const int dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot >= 0)
  {
    const QString suffix = name.mid(dot);
    const QString base = ToUpperAscii(name.left(name.indexOf(suffix)));
    if (suffix.compare(QLatin1String(".dev"), Qt::CaseInsensitive) == 0)
    {
      if (oAny* found = FindByName(m_deviceSets, base))
        return answer(found, KIND_DEVICE);
    }
    else if (suffix.compare(QLatin1String(".sym"), Qt::CaseInsensitive) == 0)
    {
      if (oAny* found = FindByName(m_symbols, base))
        return answer(found, KIND_SYMBOL);
    }
    else if (suffix.compare(QLatin1String(".pac"), Qt::CaseInsensitive) == 0 ||
             suffix.compare(QLatin1String(".fpt"), Qt::CaseInsensitive) == 0)
    {
      if (oAny* found = FindByName(m_packages, base))
        return answer(found, KIND_FOOTPRINT);
    }
    else if (suffix.compare(QLatin1String(".p3d"), Qt::CaseInsensitive) == 0)
    {
      if (oAny* found = FindByName(m_packages3d, base))
        return answer(found, KIND_PACKAGE3D);
    }
  }

  // The whole name in the kind of the asset being edited.
  const QString whole = ToUpperAscii(name);
  if (drawing->GetEditedDeviceSet())
    return answer(FindByName(m_deviceSets, whole), KIND_DEVICE);
  if (drawing->GetEditedSymbol())
    return answer(FindByName(m_symbols, whole), KIND_SYMBOL);
  if (drawing->GetEditedPackage())
    return answer(FindByName(m_packages, whole), KIND_FOOTPRINT);
  return nullptr;
}

oLibrary* oLibrary::GetLibraryOf(const oAny* object)
{
  for (oAny* parent = object ? object->GetParent() : nullptr; parent; parent = parent->GetParent())
    if (oLibrary* library = parent->AsLibrary())
      return library;
  return nullptr;
}

// ---- collections ----

QVector<oDeviceSet*> oLibrary::DeviceSetsUsingPackage(const oAny* package) const
{
  QVector<oDeviceSet*> result;
  cObjListIterator<oAny*> it;
  for (it.Begin(m_deviceSets); it.Current(); it.Next())
    if (LibraryAssetParts::DeviceSetHasPackage(it.Current(), package))
      result.append(it.Current()->AsDeviceSet());
  return result;
}

QVector<oDeviceSet*> oLibrary::DeviceSetsUsingSymbol(const oAny* symbol) const
{
  QVector<oDeviceSet*> result;
  cObjListIterator<oAny*> it;
  for (it.Begin(m_deviceSets); it.Current(); it.Next())
    if (LibraryAssetParts::DeviceSetUsesSymbol(it.Current(), symbol))
      result.append(it.Current()->AsDeviceSet());
  return result;
}

QVector<oDeviceSet*> oLibrary::DeviceSetsUsingPackage3d(const oAny* package3d) const
{
  QVector<oDeviceSet*> result;
  cObjListIterator<oAny*> it;
  for (it.Begin(m_deviceSets); it.Current(); it.Next())
    for (int i = LibraryAssetParts::DeviceSetPackage3dEntries(it.Current(), package3d); i > 0; --i)
      result.append(it.Current()->AsDeviceSet());
  return result;
}

QVector<oPackage3d*> oLibrary::Packages3dOfPackage(const oAny* package) const
{
  QVector<oPackage3d*> result;
  cObjListIterator<oAny*> it;
  for (it.Begin(m_packages3d); it.Current(); it.Next())
    if (LibraryAssetParts::Package3dHasInstance(it.Current(), package))
      result.append(it.Current()->AsPackage3d());
  return result;
}

namespace
{
template <class P, class Cast>
QVector<P> AssetsWithUpdates(const cObjListBase& list, Cast cast)
{
  QVector<P> result;
  cObjListIterator<oAny*> it;
  for (it.Begin(list); it.Current(); it.Next())
  {
    const oLibraryAsset* asset = it.Current()->AsLibraryAsset();
    if (asset && asset->IsUpdateAvailable())
      result.append(cast(it.Current()));
  }
  return result;
}
}  // namespace

QVector<oDeviceSet*> oLibrary::DeviceSetsWithUpdates() const
{
  return AssetsWithUpdates<oDeviceSet*>(m_deviceSets, [](oAny* object) { return object->AsDeviceSet(); });
}

QVector<oPackage*> oLibrary::PackagesWithUpdates() const
{
  return AssetsWithUpdates<oPackage*>(m_packages, [](oAny* object) { return object->AsPackage(); });
}

QVector<oSymbol*> oLibrary::SymbolsWithUpdates() const
{
  return AssetsWithUpdates<oSymbol*>(m_symbols, [](oAny* object) { return object->AsSymbol(); });
}

QVector<oPackage3d*> oLibrary::Packages3dWithUpdates() const
{
  QVector<oPackage3d*> result;
  cObjListIterator<oAny*> it;
  for (it.Begin(m_packages3d); it.Current(); it.Next())
    if (LibraryAssetParts::Package3dUpdateAvailable(it.Current()))
      result.append(it.Current()->AsPackage3d());
  return result;
}

QVector<tDeviceVariant> oLibrary::ListDeviceVariants() const
{
  QVector<tDeviceVariant> result;
  cObjListIterator<oAny*> it;
  for (it.Begin(m_deviceSets); it.Current(); it.Next())
    LibraryAssetParts::AppendDeviceVariants(it.Current(), result);
  return result;
}

// ---- XML ----

namespace
{
// Reads one of the four asset containers: every `child` element through the
// reader, anything else skipped with a warning.
void ReadAssetContainer(cXmlReader& reader, oLibrary* library, const char* child,
                        void (*read)(cXmlReader&, oAny*))
{
  XmlCheckAttributes(reader);
  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    if (read && reader.name() == QLatin1String(child))
      read(reader, library);
    else
      XmlSkipElement(reader, true);
  }
}

// A library name not yet written in this file: "@1" appended, or the
// trailing "@<digits>" counted up, while the name is taken.
QString UniqueLegacyName(const cXmlWriter& writer, QString name)
{
  while (writer.IsLibraryNameUsed(name))
  {
    const int at = name.lastIndexOf(QLatin1Char('@'));
    bool numbered = false;
    if (at >= 0 && at + 1 < name.size())
    {
      const QString digits = name.mid(at + 1);
      bool ok = true;
      for (QChar c : digits)
        ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
      if (ok)
      {
        name = name.left(at + 1) + QString::number(digits.toLongLong() + 1);
        numbered = true;
      }
    }
    if (!numbered)
      name += QStringLiteral("@1");
  }
  return name;
}
}  // namespace

oLibrary* XmlReadLibrary(cXmlReader& reader, oAny* parent, const tFileLocation& location)
{
  std::unique_ptr<oLibrary> library(new oLibrary(parent));

  // The id: `name` (taken as written) and `urn`; without a name the URN
  // stays and is reported with the other unknown attributes.
  const QXmlStreamAttributes attributes = reader.attributes();
  const bool hasName = attributes.hasAttribute(QStringLiteral("name"));
  if (hasName)
    library->SetLibraryId(tLibraryId(attributes.value(QStringLiteral("urn")).toString(),
                                     attributes.value(QStringLiteral("name")).toString()));
  for (int i = attributes.size() - 1; i >= 0; --i)
  {
    const QString key = attributes.at(i).qualifiedName().toString();
    if (hasName && (key == QLatin1String("name") || key == QLatin1String("urn")))
      continue;
    XmlWarnUnknownAttribute(reader, key);
  }

  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    if (XmlIsStartElement(reader, "packages"))
      ReadAssetContainer(reader, library.get(), "package", &XmlReadPackage);
    else if (XmlIsStartElement(reader, "packages3d"))
      ReadAssetContainer(reader, library.get(), "package3d", LibraryAssetParts::Package3dReader());
    else if (XmlIsStartElement(reader, "symbols"))
      ReadAssetContainer(reader, library.get(), "symbol", &ReadSymbolXml);
    else if (XmlIsStartElement(reader, "devicesets"))
      ReadAssetContainer(reader, library.get(), "deviceset", LibraryAssetParts::DeviceSetReader());
    else if (XmlIsStartElement(reader, "description"))
      library->SetDescription(XmlReadElementText(reader));
    else
      XmlSkipElement(reader, true);
  }

  // Each library resolves references only among its own assets.
  reader.Packages.clear();
  reader.Symbols.clear();
  reader.Packages3d.clear();

  if (reader.hasError())
    return nullptr;

  if (oDrawing* drawing = parent ? parent->AsDrawing() : nullptr)
  {
    if (reader.FileVersion() < 8 * 256 + 7)
      LibraryAssetParts::RebuildPackageInstances(*library);
    library->SetLocation(location.IsEmpty() ? tFileLocation(drawing->GetFileName()) : location);
    library->SetName(drawing->GetName());
    oLibrary* result = library.release();
    drawing->SetContent(result);
    return result;
  }

  if (!hasName)
  {
    XmlRaiseError(reader, Tr("Invalid/missing library reference in tag <%2>").replace(QLatin1String("%2"),
                                                                                        reader.name().toString()));
    return nullptr;
  }

  if (parent)
  {
    const tLibraryId id = library->GetLibraryId();
    if (cObjListBase* list = parent->FindList(library.get()))
    {
      cObjListIterator<oAny*> it;
      for (it.Begin(*list); it.Current(); it.Next())
      {
        const oLibrary* other = it.Current()->AsLibrary();
        if (other && other->GetLibraryId() == id)
        {
          XmlRaiseError(reader, Tr("Redefinition of library '%1' in tag <%2>")
                                    .arg(id.GetDisplayText(), reader.name().toString()));
          return nullptr;
        }
      }
    }
  }

  if (library->Empty() || !parent)
    return nullptr;
  oLibrary* result = library.release();
  reader.Libraries.insert(result->GetName(), result);
  parent->AddChild(result);
  return result;
}

void XmlWriteLibrary(const oLibrary& library, cXmlWriter& writer, bool packagesOnly)
{
  if (XmlWriteMode(writer, &library))
    return;

  writer << "<library";
  if (!library.IsLibraryFile())
  {
    const tLibraryId& id = library.StoredLibraryId();
    if (writer.LegacyLibraries)
    {
      const QString name = UniqueLegacyName(writer, library.GetName());
      writer << XmlAttribute("name", name);
      writer.SetLibraryName(library.GetName(), id.Urn, name);
    }
    else
    {
      writer << XmlAttribute("name", id.Name);
      if (!id.Urn.isEmpty())
      {
        writer << XmlAttribute("urn", id.Urn);
        writer.WroteLibraryIds = true;
      }
    }
  }
  writer << ">\n";
  if (!library.GetDescription().isEmpty())
    writer << "<description>" << XmlEscape(library.GetDescription()) << "</description>\n";

  auto writeList = [&writer](const cObjListBase& list) {
    cObjListIterator<oAny*> it;
    for (it.Begin(list); it.Current(); it.Next())
      it.Current()->WriteXml(writer);
  };

  writer << "<packages>\n";
  writeList(library.Packages());
  writer << "</packages>\n";
  if (!writer.Omit3dPackages && !library.Packages3d().IsEmpty())
  {
    writer << "<packages3d>\n";
    writeList(library.Packages3d());
    writer << "</packages3d>\n";
    writer.Wrote3dPackages = true;
  }
  if (!packagesOnly)
  {
    writer << "<symbols>\n";
    writeList(library.Symbols());
    writer << "</symbols>\n";
    writer << "<devicesets>\n";
    writeList(library.DeviceSets());
    writer << "</devicesets>\n";
  }
  writer << "</library>\n";
}
