// Schematic parts: values and attributes, gate instances, cloud override
// data, assembly-variant binding, and the <part> element.

#include "o_part.h"

#include "cstools.h"
#include "o_attribute.h"
#include "o_basegroup.h"
#include "o_device.h"
#include "o_deviceset.h"
#include "o_drawin.h"
#include "o_gate.h"
#include "o_instance.h"
#include "o_libasset.h"
#include "o_library.h"
#include "o_package.h"
#include "o_package3d.h"
#include "o_schematic.h"
#include "o_sheet.h"
#include "o_variant.h"
#include "parsexml.h"
#include "spicepinmap.h"
#include "undo.h"

#include <memory>
#include <utility>

namespace
{
QString Tr(const char* text)
{
  return TranslateInContext("o_part", text);
}

// The empty rectangle the part's measurement starts from.
const tRect kEmptyRect(640000000, 640000000, -640000000, -640000000);

// The gate instances of the part: on every sheet of its schematic (with
// those of its modules), each sheet's instances in order.
QVector<oAny*> AllInstances(const oPart* part)
{
  QVector<oAny*> result;
  const oAny* owner = part ? part->GetParent() : nullptr;
  const oSchematicBase* container = owner ? owner->AsSchematicBase() : nullptr;
  if (!container)
    return result;
  QVector<oSheet*> sheets = container->SheetVector();
  if (const oSchematic* top = container->AsSchematic())
    sheets = top->GetAllSheets();
  for (oSheet* sheet : sheets)
  {
    cObjListIterator<oInstance*> it;
    for (it.Begin(sheet->Instances()); it.Current(); it.Next())
      if (it.Current()->GetPart() == part)
        result.append(it.Current());
  }
  return result;
}

const oGate* GateOfInstance(const oAny* object)
{
  const oInstance* instance = object ? object->AsInstance() : nullptr;
  return instance ? instance->GetGate() : nullptr;
}

// The first ancestor of the object that is a schematic (not a module).
const oAny* SchematicOf(const oAny* object)
{
  for (const oAny* o = object ? object->GetParent() : nullptr; o; o = o->GetParent())
  {
    if (o->AsSchematic())
      return o;
    if (o->AsDrawing())
      break;
  }
  return nullptr;
}

tAttributeMap GlobalAttributesOf(const oAny* object)
{
  tAttributeMap result;
  const oAny* owner = SchematicOf(object);
  const oSchematic* schematic = owner ? owner->AsSchematic() : nullptr;
  if (!schematic)
    return result;
  const QHash<QString, QString>& globals = schematic->GlobalAttributes();
  for (auto it = globals.cbegin(); it != globals.cend(); ++it)
    result.insert(it.key(), it.value());
  return result;
}

// The text between the last ':' and the version '/', without a suffix that
// begins with '@'.
QString UrnItemId(const QString& urn)
{
  QString id = urn.mid(urn.lastIndexOf(QLatin1Char(':')) + 1);
  const int slash = id.indexOf(QLatin1Char('/'));
  if (slash >= 0)
    id.truncate(slash);
  const int at = id.indexOf(QLatin1Char('@'));
  if (at >= 0)
    id.truncate(at);
  return id;
}

// Suspends the undo recording of a handler for its lifetime.
class tRecordingPause
{
public:
  tRecordingPause(cUndoHandler* handler, bool active) : m_handler(active ? handler : nullptr)
  {
    if (m_handler)
      m_handler->ChangeRecordingAllowed(-1);
  }
  ~tRecordingPause()
  {
    if (m_handler)
      m_handler->ChangeRecordingAllowed(+1);
  }
  tRecordingPause(const tRecordingPause&) = delete;
  tRecordingPause& operator=(const tRecordingPause&) = delete;

private:
  cUndoHandler* m_handler;
};

// Whether the object lies on the sheet that its drawing edits.
bool IsOnEditedSheet(const oAny* object, const oDrawing* drawing)
{
  const oAny* edited = drawing ? drawing->GetEditedObject() : nullptr;
  if (!edited)
    return false;
  for (const oAny* o = object->GetParent(); o; o = o->GetParent())
    if (o->AsSheet())
      return o == edited;
  return false;
}
}  // namespace

// ---- construction ----

oPart::oPart(oAny* parent) : oAny(parent) {}

oPart::oPart(const oPart& other)
    : oAny(other), m_attributes(other.m_attributes), m_variants(other.m_variants), m_name(other.m_name),
      m_technology(other.m_technology), m_value(other.m_value), m_boundTechnology(other.m_boundTechnology),
      m_boundValue(other.m_boundValue), m_overridePackage3dUrn(other.m_overridePackage3dUrn),
      m_overridePackageUrn(other.m_overridePackageUrn), m_overrideLocallyModified(other.m_overrideLocallyModified),
      m_device(other.m_device), m_package3d(other.m_package3d), m_spicePinMapping(other.m_spicePinMapping)
{
}

oPart& oPart::operator=(const oPart& other)
{
  if (this == &other)
    return *this;
  oAny::operator=(other);
  m_attributes = other.m_attributes;
  m_variants = other.m_variants;
  m_name = other.m_name;
  m_technology = other.m_technology;
  m_value = other.m_value;
  m_boundTechnology = other.m_boundTechnology;
  m_boundValue = other.m_boundValue;
  m_overridePackage3dUrn = other.m_overridePackage3dUrn;
  m_overridePackageUrn = other.m_overridePackageUrn;
  m_overrideLocallyModified = other.m_overrideLocallyModified;
  m_device = other.m_device;
  m_package3d = other.m_package3d;
  m_spicePinMapping = other.m_spicePinMapping;
  return *this;
}

oPart::~oPart() = default;

oAny* oPart::Duplicate() const
{
  return new oPart(*this);
}

void oPart::DetachVariantList()
{
  if (m_variants.ShareCount() > 1)
    m_variants = cObjList<oVariant*>();
}

oPart* oPart::DuplicateWithoutVariants() const
{
  oPart* copy = static_cast<oPart*>(Duplicate());
  copy->DetachVariantList();
  copy->ApplyVariant(nullptr, true);
  return copy;
}

oAny* oPart::DuplicateInto() const
{
  oPart* copy = DuplicateWithoutVariants();
  cObjListIterator<oVariant*> it;
  for (it.Begin(m_variants); it.Current(); it.Next())
  {
    oAny* entry = it.Current()->DuplicateInto();
    entry->SetParent(copy);
    copy->InsertObject(entry);
  }
  return copy;
}

oAny* oPart::CopyTransformed(const tTransform& transform)
{
  oAny* result = oAny::CopyTransformed(transform);
  oPart* copy = result ? result->AsPart() : nullptr;
  if (!copy)
    return result;
  copy->DetachVariantList();
  cObjListIterator<oVariant*> it;
  for (it.Begin(m_variants); it.Current(); it.Next())
  {
    oAny* entry = it.Current()->Duplicate();
    entry->SetParent(copy);
    copy->InsertObject(entry);
  }
  copy->ApplyVariant(nullptr, false);
  return copy;
}

void oPart::Init(const QString& name, const QString& value, oDevice* device, const QString& technology,
                 oPackage3d* package3d)
{
  QString v = value;
  if (v.isEmpty() && device)
  {
    const QString deviceValue = device->GetAttributeValue(technology, QStringLiteral("VALUE"), false);
    if (!deviceValue.isEmpty())
      v = deviceValue;
  }
  m_name = name;
  SetValue(v);
  m_device = device;
  SetTechnology(technology);
  m_package3d = package3d;
}

// ---- values ----

const QString& oPart::GetTechnology() const
{
  return m_boundTechnology ? m_boundTechnology->GetTechnology() : m_technology;
}

const QString& oPart::GetCurrentValue() const
{
  return m_boundValue ? m_boundValue->GetValue() : m_value;
}

bool oPart::GetPopulate() const
{
  return m_boundValue ? m_boundValue->GetPopulate() : true;
}

void oPart::SetTechnology(const QString& technology)
{
  if (m_boundTechnology)
    m_boundTechnology->SetTechnology(technology);
  else
    m_technology = technology;
}

void oPart::SetValue(const QString& value)
{
  if (m_boundValue)
    m_boundValue->SetValue(value);
  else
    m_value = value;
}

oDeviceSet* oPart::GetDeviceSet() const
{
  return m_device ? m_device->GetDeviceSet() : nullptr;
}

oLibrary* oPart::GetLibrary() const
{
  oDeviceSet* set = GetDeviceSet();
  return set ? oLibrary::GetLibraryOf(set) : nullptr;
}

bool oPart::IsUserValue() const
{
  oDeviceSet* set = GetDeviceSet();
  return set && set->GetUserValue();
}

QString oPart::DisplayValue(const QString& value, const QString& technology) const
{
  if (!value.isNull())
    return value;
  if (IsUserValue())
    return QStringLiteral("");
  return m_device ? m_device->GetFullName(technology) : QStringLiteral("");
}

QString oPart::GetDisplayText() const
{
  return DisplayValue(GetCurrentValue(), GetTechnology());
}

QString oPart::GetOwnValue() const
{
  return DisplayValue(m_value, m_technology);
}

oModule* oPart::GetModule() const
{
  return GetParent() ? GetParent()->AsModule() : nullptr;
}

void oPart::SendNotification(int kind, const QString& text1, const QString& text2, const QString& text3,
                             oAny* object)
{
  tNotification notification(kind, object ? object : this);
  notification.texts[0] = text1;
  notification.texts[1] = text2;
  notification.texts[2] = text3;
  Notify(notification);
}

// ---- undoable setters ----

bool oPart::ChangeName(const QString& value)
{
  if (value == m_name)
    return false;
  const QString oldName = m_name;
  ChangeWithUndo([this, value]() { SetName(value); });
  SendNotification(NOTIFY_PART_RENAMED, oldName);
  return true;
}

bool oPart::ChangeValue(const QString& value)
{
  const QString oldValue = GetDisplayText();
  if (value == oldValue)
    return false;
  // The record must hold the object that keeps the value: the bound entry
  // while a variant is applied (undoing then restores the entry), else the
  // part itself.
  oAny* holder = m_boundValue ? static_cast<oAny*>(m_boundValue) : this;
  holder->ChangeWithUndo([this, value]() { SetValue(value); });
  cObjListIterator<oVariant*> it;
  for (it.Begin(m_variants); it.Current(); it.Next())
    it.Current()->ReplaceValue(oldValue, value);
  NotifyChanged(nullptr);
  RefreshArea(tTransform::Identity());
  SendNotification(NOTIFY_PART_VALUE, value);
  return true;
}

// ---- the object interface ----

void oPart::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  for (oAny* instance : InstancesOnEditedSheet())
    instance->Draw(device, parameters, transform);
}

bool oPart::IsEqual(const oAny& other) const
{
  const oPart* part = other.AsPart();
  if (!part)
    return false;
  if (m_name != part->m_name || m_attributes != part->m_attributes || m_technology != part->m_technology ||
      m_value != part->m_value)
    return false;
  if ((m_device == nullptr) != (part->m_device == nullptr))
    return false;
  if (m_device && m_device != part->m_device && !m_device->IsEqual(*part->m_device))
    return false;
  if ((m_package3d == nullptr) != (part->m_package3d == nullptr))
    return false;
  if (m_package3d && m_package3d != part->m_package3d && !m_package3d->IsEqual(*part->m_package3d))
    return false;
  return m_variants == part->m_variants;
}

void oPart::RefreshView(const tTransform& transform, iDrawingOwner* window)
{
  RefreshArea(transform, window);
}

void oPart::Exchange(oAny& other)
{
  oPart* part = other.AsPart();
  if (!part || part == this)
    return;
  std::swap(m_attributes, part->m_attributes);
  std::swap(m_variants, part->m_variants);
  std::swap(m_name, part->m_name);
  std::swap(m_technology, part->m_technology);
  std::swap(m_value, part->m_value);
  std::swap(m_boundTechnology, part->m_boundTechnology);
  std::swap(m_boundValue, part->m_boundValue);
  std::swap(m_overridePackage3dUrn, part->m_overridePackage3dUrn);
  std::swap(m_overridePackageUrn, part->m_overridePackageUrn);
  std::swap(m_overrideLocallyModified, part->m_overrideLocallyModified);
  std::swap(m_device, part->m_device);
  std::swap(m_package3d, part->m_package3d);
  std::swap(m_spicePinMapping, part->m_spicePinMapping);
}

cObjListBase* oPart::FindList(const oAny* child)
{
  return child && child->AsVariant() ? &m_variants : nullptr;
}

QVector<cObjListBase*> oPart::GetChildLists()
{
  return {&m_variants};
}

QVector<oAny*> oPart::InstancesOnEditedSheet() const
{
  QVector<oAny*> result;
  const oDrawing* drawing = GetDrawing();
  if (!drawing)
    return result;
  for (oAny* instance : AllInstances(this))
    if (instance && IsOnEditedSheet(instance, drawing))
      result.append(instance);
  return result;
}

tRect oPart::GetBoundingRect() const
{
  tRect rect = kEmptyRect;
  for (oAny* instance : InstancesOnEditedSheet())
    rect.Unite(instance->GetBoundingRect());
  return rect;
}

QString oPart::GetInfoText()
{
  QString text = QStringLiteral("Part: ") + m_name;
  if (m_device)
  {
    text += QStringLiteral(", ") + m_device->GetName();
    const oLibrary* library = GetLibrary();
    text += QStringLiteral(", ") + (library ? library->GetName() : QString());
    if (const oPackage* package = m_device->GetPackage())
      text += QStringLiteral(", ") + package->GetName();
  }
  if (m_package3d)
    text += QStringLiteral(", ") + m_package3d->GetName();
  if (IsUserValue())
    text += QStringLiteral(", Value: ") + GetDisplayText();
  return text;
}

QString oPart::GetAttributeValue(const QString& name, const QString& value, int flag) const
{
  QString text;
  if (name == QLatin1String("VALUE"))
    text = GetDisplayText();
  else if (name == QLatin1String("PART"))
    text = m_name;
  else if (name == QLatin1String("XREF"))
  {
    if (const oDeviceSet* set = GetDeviceSet())
    {
      cObjListIterator<oAny*> it;
      for (it.Begin(set->Gates()); it.Current(); it.Next())
      {
        const oGate* gate = it.Current()->AsGate();
        if (gate && gate->GetAddLevel() == GATE_ADD_MUST)
        {
          const oAny* instance = FindInstance(gate);
          if (const oInstance* placed = instance ? instance->AsInstance() : nullptr)
            text = placed->GetXrefText();
          break;
        }
      }
    }
  }
  if (text.isNull())
    text = GetAttributeValue(name, true, false);
  if (text.isNull() && GetParent())
    text = GetParent()->GetAttributeValue(name, value, flag);
  return text;
}

void oPart::NotifyChanged(const oAny* source)
{
  const oAny* changed = source ? source : this;
  for (oAny* instance : AllInstances(this))
    if (instance)
      instance->NotifyChanged(changed);
}

QString oPart::GetClassName() const
{
  return QStringLiteral("Part");
}

bool oPart::IsCurrentVariantEntry(const oVariant* entry) const
{
  const oDrawing* drawing = GetDrawing();
  if (!entry || !entry->GetDefinition() || !drawing || !GetParent() || !GetParent()->AsSchematic())
    return false;
  return entry->GetDefinition()->GetName() == drawing->GetVariantName();
}

void oPart::AfterInsertChild(oAny* child)
{
  oVariant* entry = child ? child->AsVariant() : nullptr;
  if (!entry)
    return;
  if (IsCurrentVariantEntry(entry))
    ApplyVariant(entry->GetDefinition(), true);
  SendNotification(NOTIFY_VARIANT_CHANGED, QString(), QString(), QString(), entry);
}

void oPart::BeforeRemoveChild(oAny* child)
{
  oVariant* entry = child ? child->AsVariant() : nullptr;
  if (!entry)
    return;
  // An entry that leaves the part may not stay bound (the part would show
  // the values of an entry it no longer has).
  if (IsCurrentVariantEntry(entry) || m_boundValue == entry || m_boundTechnology == entry)
    ApplyVariant(nullptr, true);
}

void oPart::AfterRemoveChild(oAny* child)
{
  oVariant* entry = child ? child->AsVariant() : nullptr;
  if (entry)
    SendNotification(NOTIFY_VARIANT_CHANGED, QString(), QString(), QString(), entry);
}

void oPart::AfterChange()
{
  SetFlags(1024);
  if (GetParent() && GetParent()->AsModule())
    GetParent()->SetFlags(1024);
  if (oDeviceSet* set = GetDeviceSet())
    set->AfterChange();
  if (m_package3d)
    m_package3d->AfterChange();
  cObjListIterator<oVariant*> it;
  for (it.Begin(m_variants); it.Current(); it.Next())
    it.Current()->AfterChange();
}

const cBitSet& oPart::GetPropertyIds() const
{
  static const cBitSet ids{PROP_NAME, PROP_VALUE, PROP_PACKAGE, PROP_PACKAGE3D, PROP_TECHNOLOGY};
  return ids;
}

void oPart::RefreshArea(const tTransform& transform, iDrawingOwner* window)
{
  if (!window)
    window = GetOwnerDocument();
  for (oAny* instance : InstancesOnEditedSheet())
    instance->RefreshArea(transform, window);
}

// ---- device and 3D package ----

void oPart::SetDevice(oDevice* device)
{
  const oPackage* oldPackage = m_device ? m_device->GetPackage() : nullptr;
  const oPackage* newPackage = device ? device->GetPackage() : nullptr;
  if (oldPackage && newPackage && oldPackage != newPackage && !oldPackage->IsEqual(*newPackage) &&
      !m_overridePackage3dUrn.isEmpty())
    SetOverrideLocallyModified(true);
  if (!newPackage && (!m_overridePackage3dUrn.isEmpty() || !m_overridePackageUrn.isEmpty() ||
                      m_overrideLocallyModified))
    ClearOverrides();
  m_device = device;
}

void oPart::SetPackage3d(oPackage3d* package3d)
{
  m_package3d = package3d;
  if (m_overridePackage3dUrn.isEmpty() || !m_package3d)
    return;
  const QString urn = m_package3d->GetUrn();
  if (UrnItemId(m_overridePackage3dUrn) == UrnItemId(urn) &&
      oLibraryAsset::UrnVersion(urn) >= oLibraryAsset::UrnVersion(m_overridePackage3dUrn))
    ClearOverrides();
}

bool oPart::IsPackage3dOverridden() const
{
  if (m_overridePackage3dUrn.isEmpty())
    return false;
  const QString urn = m_package3d ? m_package3d->GetUrn() : QString();
  return UrnItemId(m_overridePackage3dUrn) != UrnItemId(urn);
}

void oPart::SetOverridePackage3dUrn(const QString& urn)
{
  const QString old = m_overridePackage3dUrn;
  ChangeWithUndo([this, urn]() { m_overridePackage3dUrn = urn; });
  SendNotification(NOTIFY_PART_OVERRIDE_3D, old);
}

void oPart::SetOverridePackageUrn(const QString& urn)
{
  const QString old = m_overridePackageUrn;
  ChangeWithUndo([this, urn]() { m_overridePackageUrn = urn; });
  SendNotification(NOTIFY_PART_OVERRIDE_PACKAGE, old);
}

void oPart::SetOverrideLocallyModified(bool on)
{
  const bool old = m_overrideLocallyModified;
  ChangeWithUndo([this, on]() { m_overrideLocallyModified = on; });
  SendNotification(NOTIFY_PART_LOCALLY_MODIFIED, old ? QStringLiteral("1") : QStringLiteral("0"));
}

void oPart::ClearOverrides()
{
  SetOverridePackage3dUrn(QStringLiteral(""));
  SetOverridePackageUrn(QStringLiteral(""));
  SetOverrideLocallyModified(false);
}

void oPart::SetOverrideData(const QString& package3dUrn, const QString& packageUrn, bool locallyModified)
{
  m_overridePackage3dUrn = package3dUrn;
  m_overridePackageUrn = packageUrn;
  m_overrideLocallyModified = locallyModified;
}

// ---- SPICE ----

bool oPart::HasOwnValidSpicePinMapping() const
{
  return m_spicePinMapping && m_spicePinMapping->IsValid();
}

std::shared_ptr<oSpicePinMapping> oPart::GetSpicePinMapping() const
{
  if (HasOwnValidSpicePinMapping())
    return m_spicePinMapping;
  const oDeviceSet* set = GetDeviceSet();
  return set ? set->GetValidSpicePinMapping() : std::shared_ptr<oSpicePinMapping>();
}

// ---- attributes ----

QString oPart::GetAttributeValue(const QString& name, bool skipGlobal, bool skipSystem) const
{
  if (skipSystem && IsPredefinedTextVariableName(name))
    return QString();
  const auto own = m_attributes.constFind(name);
  if (own != m_attributes.cend())
    return *own;
  if (!skipGlobal)
  {
    const QString global = GlobalAttributesOf(this).value(name);
    if (!global.isEmpty())
      return global;
  }
  return m_device ? m_device->GetAttributeValue(GetTechnology(), name, skipSystem) : QString();
}

tAttributeMap oPart::GetAttributes(bool skipGlobal, bool skipSystem, const oVariant* entry) const
{
  tAttributeMap result;
  if (m_device)
    result = m_device->GetAttributes(entry ? entry->GetTechnology() : GetTechnology(), false, skipSystem);
  if (!skipGlobal)
  {
    const tAttributeMap globals = GlobalAttributesOf(this);
    for (auto it = globals.cbegin(); it != globals.cend(); ++it)
      result.insert(it.key(), it.value());
  }
  for (auto it = m_attributes.cbegin(); it != m_attributes.cend(); ++it)
    if (!skipSystem || !IsPredefinedTextVariableName(it.key()))
      result.insert(it.key(), it.value());
  return result;
}

bool oPart::SetAttribute(const QString& name, const QString& value, const QString& oldName)
{
  const QString deviceValue =
      m_device ? m_device->GetAttributeValue(GetTechnology(), oldName.isNull() ? name : oldName, false) : QString();
  const bool sameAsDevice = !deviceValue.isNull() && deviceValue == value;
  bool store = !sameAsDevice;
  if (!oldName.isNull() && !(oldName == name && !sameAsDevice))
    ChangeWithUndo([this, oldName]() { m_attributes.remove(oldName); });
  if (sameAsDevice)
  {
    if (m_attributes.contains(name))
      ChangeWithUndo([this, name]() { m_attributes.remove(name); });
    store = false;
  }
  if (store)
    ChangeWithUndo([this, name, value]() { m_attributes.insert(name, value); });
  SendNotification(NOTIFY_PART_ATTRIBUTE_SET, name, value, oldName);
  return true;
}

bool oPart::SetAttributeValue(const QString& name, const QString& value)
{
  ChangeWithUndo([this, name, value]() { m_attributes.insert(name, value); });
  SendNotification(NOTIFY_PART_ATTRIBUTE_SET, name, value, QString());
  return true;
}

bool oPart::RemoveAttribute(const QString& name)
{
  for (oAny* object : AllInstances(this))
  {
    oInstance* instance = object->AsInstance();
    oAny* previous = nullptr;
    while (oAny* attribute = instance ? instance->FindAttribute(name, false) : nullptr)
    {
      if (attribute == previous)
        break;  // the instance did not give it up
      instance->RemoveChild(attribute, true);
      previous = attribute;
    }
  }
  if (!name.isEmpty())
    SendNotification(NOTIFY_PART_ATTRIBUTE_REMOVED, name);
  if (m_attributes.contains(name))
    ChangeWithUndo([this, name]() { m_attributes.remove(name); });
  return true;
}

// ---- gate instances ----

QHash<const oGate*, oAny*> oPart::GetInstances() const
{
  QHash<const oGate*, oAny*> result;
  for (oAny* instance : AllInstances(this))
  {
    const oGate* gate = GateOfInstance(instance);
    if (gate && !result.contains(gate))
      result.insert(gate, instance);
  }
  return result;
}

oAny* oPart::FindInstance(const oGate* gate) const
{
  if (!gate)
    return nullptr;
  for (oAny* instance : AllInstances(this))
    if (GateOfInstance(instance) == gate)
      return instance;
  return nullptr;
}

oAny* oPart::FindInstanceByGateName(const QString& name) const
{
  const oDeviceSet* set = GetDeviceSet();
  if (!set)
    return nullptr;
  int nonRequest = 0;
  cObjListIterator<oAny*> it;
  for (it.Begin(set->Gates()); it.Current(); it.Next())
    if (const oGate* gate = it.Current()->AsGate())
      if (gate->GetAddLevel() != GATE_ADD_REQUEST)
        ++nonRequest;
  for (it.Begin(set->Gates()); it.Current(); it.Next())
  {
    const oGate* gate = it.Current()->AsGate();
    if (!gate)
      continue;
    if (gate->GetName() == name ||
        (name.isEmpty() && nonRequest <= 1 && gate->GetAddLevel() != GATE_ADD_REQUEST))
      return FindInstance(gate);
  }
  return nullptr;
}

int oPart::CountMustInstances() const
{
  int count = 0;
  for (oAny* instance : AllInstances(this))
  {
    const oGate* gate = GateOfInstance(instance);
    if (!gate || gate->GetAddLevel() != GATE_ADD_MUST)
      return 0;
    ++count;
  }
  return count;
}

// ---- assembly variants ----

void oPart::BindOwnValues()
{
  m_boundValue = nullptr;
  m_boundTechnology = nullptr;
}

void oPart::BindToEntry(oVariant* entry, bool technology)
{
  m_boundValue = entry;
  if (technology)
    m_boundTechnology = entry;
}

oVariant* oPart::FindVariant(const QString& name) const
{
  cObjListIterator<oVariant*> it;
  for (it.Begin(m_variants); it.Current(); it.Next())
    if (it.Current()->GetName().compare(name, Qt::CaseInsensitive) == 0)
      return it.Current();
  return nullptr;
}

oVariant* oPart::FindVariantByDef(const oVariantDef* definition) const
{
  cObjListIterator<oVariant*> it;
  for (it.Begin(m_variants); it.Current(); it.Next())
    if (it.Current()->GetDefinition() == definition)
      return it.Current();
  return nullptr;
}

QString oPart::GetVariantValue(const oVariant* entry) const
{
  return entry ? entry->GetDisplayText() : GetDisplayText();
}

QString oPart::GetVariantTechnology(const oVariant* entry) const
{
  return entry ? entry->GetTechnology() : GetTechnology();
}

bool oPart::GetVariantPopulate(const oVariant* entry) const
{
  return entry ? entry->GetPopulate() : GetPopulate();
}

void oPart::ApplyVariant(const oVariantDef* definition, bool undoable)
{
  tRecordingPause pause(GetUndoHandler(), !undoable);

  oVariant* entry = definition ? FindVariantByDef(definition) : nullptr;
  if (entry)
  {
    if (undoable)
      ChangeWithUndo([this, entry]() { entry->BindPart(this, true); });
    else
      entry->BindPart(this, true);
  }
  else if (m_boundValue || m_boundTechnology)
  {
    if (undoable)
      ChangeWithUndo([this]() { BindOwnValues(); });
    else
      BindOwnValues();
  }
}

// ---- the <part> element ----

void oPart::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  const oDeviceSet* set = GetDeviceSet();
  const oLibrary* library = GetLibrary();

  writer << "<part" << XmlAttribute("name", m_name);
  const tLibraryId id = library ? library->GetLibraryId() : tLibraryId();
  if (writer.LegacyLibraries)
  {
    QString written = writer.GetLibraryName(id.Name, id.Urn);
    if (written.isEmpty())
      written = id.Name;
    writer << XmlAttribute("library", written);
  }
  else
  {
    writer << XmlAttribute("library", id.Name);
    if (!id.Urn.isEmpty())
      writer << XmlAttribute("library_urn", id.Urn);
  }
  writer << XmlAttribute("deviceset", set ? set->GetName() : QString())
         << XmlAttribute("device", m_device ? m_device->GetName() : QString());
  if (m_package3d && !writer.Omit3dPackages)
  {
    writer << XmlAttribute("package3d_urn", m_package3d->GetUrn());
    writer.Wrote3dPackages = true;
  }
  if (!m_overridePackage3dUrn.isEmpty() && !writer.Omit3dPackages)
  {
    writer << XmlAttribute("override_package3d_urn", m_overridePackage3dUrn);
    writer.Wrote3dPackages = true;
    writer.WroteOverridden3dPackages = true;
  }
  if (!m_overridePackageUrn.isEmpty())
    writer << XmlAttribute("override_package_urn", m_overridePackageUrn);
  if (m_overrideLocallyModified)
    writer << XmlAttribute("override_locally_modified", QStringLiteral("yes"));
  if (!m_technology.isEmpty())
    writer << XmlAttribute("technology", m_technology);
  if (IsUserValue() ? !m_value.isEmpty() : !m_value.isNull())
    writer << XmlAttribute("value", m_value);

  bool liveEntries = false;
  {
    cObjListIterator<oVariant*> it;
    it.Begin(m_variants);
    liveEntries = it.Current() != nullptr;
  }
  if (m_attributes.isEmpty() && !liveEntries && (writer.OmitSpice || !HasOwnValidSpicePinMapping()))
  {
    writer << "/>\n";
    return;
  }
  writer << ">\n";
  if (!writer.OmitSpice)
  {
    if (const std::shared_ptr<oSpicePinMapping> mapping = GetSpicePinMapping())
    {
      mapping->WriteXml(writer);
      writer.WroteSpice = true;
    }
  }
  for (auto it = m_attributes.cbegin(); it != m_attributes.cend(); ++it)
    writer << "<attribute" << XmlAttribute("name", it.key()) << XmlAttribute("value", it.value()) << "/>\n";
  cObjListIterator<oVariant*> it;
  for (it.Begin(m_variants); it.Current(); it.Next())
    it.Current()->WriteXml(writer);
  writer << "</part>\n";
}

namespace
{
// Reads an <attribute name=".." value=".."/> into the part's own attributes;
// a name defined twice stops the reading.
void ReadPartAttribute(cXmlReader& reader, tAttributeMap& attributes)
{
  QString name;
  QString value = QStringLiteral("");
  bool hasName = false;
  const QXmlStreamAttributes xmlAttributes = reader.attributes();
  for (int i = xmlAttributes.size() - 1; i >= 0; --i)
  {
    const QStringRef key = xmlAttributes.at(i).name();
    const QStringRef text = xmlAttributes.at(i).value();
    bool valid = true;
    if (key == QLatin1String("name"))
    {
      valid = XmlGetName(text, name, 0);
      hasName = valid;
    }
    else if (key == QLatin1String("value"))
      valid = XmlGetString(text, value);
    else
    {
      XmlWarnUnknownAttribute(reader, key.toString());
      continue;
    }
    if (!valid)
      XmlWarnInvalidValue(reader, key.toString(), text.toString());
  }
  XmlSkipChildElements(reader);
  if (!hasName)
  {
    if (!xmlAttributes.hasAttribute(QStringLiteral("name")))
      XmlWarnMissingAttribute(reader, QStringLiteral("name"));
    return;
  }
  if (attributes.contains(name))
  {
    XmlRaiseRedefinition(reader, name);
    return;
  }
  attributes.insert(name, value);
}

// The library of the id among the libraries of the schematic that holds
// the container (the first owner, from the container up, that keeps
// libraries); the reader's library table when none does.
oLibrary* FindReadLibrary(const cXmlReader& reader, oAny* container, const tLibraryId& id)
{
  oLibrary probe;
  for (oAny* owner = container; owner && !owner->AsDrawing(); owner = owner->GetParent())
  {
    cObjListBase* list = owner->FindList(&probe);
    if (!list)
      continue;
    cObjListIterator<oAny*> it;
    for (it.Begin(*list); it.Current(); it.Next())
    {
      oLibrary* library = it.Current()->AsLibrary();
      if (library && library->GetLibraryId() == id)
        return library;
    }
    return nullptr;
  }
  for (oLibrary* library : reader.Libraries)
    if (library && library->GetLibraryId() == id)
      return library;
  return nullptr;
}
}  // namespace

void XmlReadPart(cXmlReader& reader, oAny* container)
{
  std::unique_ptr<oPart> part(new oPart(container));
  reader.VariantNames.clear();

  QXmlStreamAttributes attributes = reader.attributes();
  // The library reference: `library` and `library_urn`.
  tLibraryId libraryId;
  bool hasLibrary = false;
  for (int i = attributes.size() - 1; i >= 0; --i)
  {
    const QStringRef key = attributes.at(i).name();
    if (key == QLatin1String("library"))
    {
      libraryId.Name = attributes.at(i).value().toString();
      hasLibrary = true;
    }
    else if (key == QLatin1String("library_urn"))
      libraryId.Urn = attributes.at(i).value().toString();
  }
  if (hasLibrary)
  {
    QXmlStreamAttributes rest;
    for (const QXmlStreamAttribute& attribute : attributes)
      if (attribute.name() != QLatin1String("library") && attribute.name() != QLatin1String("library_urn"))
        rest.append(attribute);
    attributes = rest;
  }
  else
    XmlWarnMissingAttribute(reader, QStringLiteral("library"));

  QString deviceSetName;
  QString deviceName = QStringLiteral("");
  QString package3dUrn;
  QString override3dUrn;
  QString overridePackageUrn;
  bool locallyModified = false;
  const int nameMode = XmlColonRefusedInNames(reader) ? 1 : 0;
  for (int i = attributes.size() - 1; i >= 0; --i)
  {
    const QStringRef key = attributes.at(i).name();
    const QStringRef value = attributes.at(i).value();
    bool valid = true;
    if (key == QLatin1String("name"))
    {
      QString name;
      valid = XmlGetName(value, name, nameMode);
      if (valid)
        part->SetName(name);
    }
    else if (key == QLatin1String("deviceset"))
      valid = XmlGetName(value, deviceSetName, 0);
    else if (key == QLatin1String("device"))
    {
      if (value.isEmpty())
        deviceName = QStringLiteral("");
      else
        valid = XmlGetName(value, deviceName, 0);
    }
    else if (key == QLatin1String("package3d_urn"))
      package3dUrn = value.toString();
    else if (key == QLatin1String("override_package3d_urn"))
      override3dUrn = value.toString();
    else if (key == QLatin1String("override_package_urn"))
      overridePackageUrn = value.toString();
    else if (key == QLatin1String("override_locally_modified"))
      valid = XmlGetBool(value, locallyModified);
    else if (key == QLatin1String("technology"))
    {
      QString technology = QStringLiteral("");
      if (!value.isEmpty())
        valid = XmlGetName(value, technology, 0);
      if (valid)
        part->SetOwnTechnology(technology);
    }
    else if (key == QLatin1String("value"))
      part->SetOwnValue(value.isEmpty() ? QStringLiteral("") : value.toString());
    else
    {
      XmlWarnUnknownAttribute(reader, key.toString());
      continue;
    }
    if (!valid)
      XmlWarnInvalidValue(reader, key.toString(), value.toString());
  }

  // The checks, in this order.
  if (part->GetName().isEmpty())
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("name"));
    return;
  }
  if (container)
  {
    if (cObjListBase* list = container->FindList(part.get()))
    {
      cObjListIterator<oAny*> it;
      for (it.Begin(*list); it.Current(); it.Next())
        if (it.Current()->AsPart() && it.Current()->GetName() == part->GetName())
        {
          XmlRaiseRedefinition(reader, part->GetName());
          return;
        }
    }
  }
  if (!hasLibrary)
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("library"));
    return;
  }
  if (deviceSetName.isEmpty())
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("deviceset"));
    return;
  }
  oLibrary* library = FindReadLibrary(reader, container, libraryId);
  if (!library)
  {
    XmlRaiseError(reader, Tr("tag <%1> references undefined library '%2'")
                              .arg(reader.name().toString(), libraryId.GetDisplayText()));
    return;
  }
  oDeviceSet* deviceSet = library->FindDeviceSet(deviceSetName);
  if (!deviceSet)
  {
    XmlRaiseUndefinedReference(reader, QStringLiteral("deviceset"), deviceSetName);
    return;
  }
  oDevice* device = deviceSet->FindDevice(deviceName);
  if (!device)
  {
    XmlRaiseUndefinedReference(reader, QStringLiteral("device"), deviceName);
    return;
  }
  if (!device->HasTechnology(part->GetOwnTechnology()))
  {
    XmlRaiseUndefinedReference(reader, QStringLiteral("technology"), part->GetOwnTechnology());
    return;
  }
  part->SetDevice(device);

  // The children.
  tAttributeMap ownAttributes;
  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    const QStringRef tag = reader.name();
    if (tag == QLatin1String("attribute"))
      ReadPartAttribute(reader, ownAttributes);
    else if (tag == QLatin1String("variant"))
      XmlReadVariant(reader, part.get());
    else if (tag == QLatin1String("spice"))
    {
      std::shared_ptr<oSpicePinMapping> mapping = ReadSpiceXml(reader, part.get());
      if (mapping)
        part->SetOwnSpicePinMapping(mapping);
    }
    else
      XmlSkipElement(reader, true);
  }
  if (reader.hasError())
    return;
  part->SetAttributes(ownAttributes);

  part->SetOverrideData(override3dUrn, overridePackageUrn, locallyModified);
  if (!package3dUrn.isEmpty())
  {
    oPackage3d* package3d = library->FindPackage3d(package3dUrn, false);
    if (package3d)
      part->SetPackage3d(package3d);
    else
      XmlWarnUndefinedReference(reader, QStringLiteral("package3d_urn"), package3dUrn);
  }

  oPart* result = part.release();
  const int line = static_cast<int>(reader.lineNumber());
  if (container)
    container->AddChild(result);
  reader.ObjectLines.insert(result, line);
  reader.UnusedParts.insert(result, line);
  reader.Parts.insert(result->GetName(), result);
}
