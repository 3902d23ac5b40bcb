// Changing a placed part's package variant, technology or 3D package: the
// selection of the new device, the checks before the change and the change
// itself, which keeps the value, the part's own attributes, its variant
// entries and the board element in step with the new device.

#include "o_part.h"

#include "messages.h"
#include "o_attribute.h"
#include "o_board.h"
#include "o_device.h"
#include "o_deviceset.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_library.h"
#include "o_package3d.h"
#include "o_variant.h"

#include <QCoreApplication>

#include <algorithm>

namespace
{
QString Tr(const char* text) { return QCoreApplication::translate("oPart", text); }

const QString ValueAttribute = QStringLiteral("VALUE");

// The device's 3D package of the same URN (without version) as the given
// one; null when none is given or the device has none.
oPackage3d* Matching3d(const oDevice* device, const oPackage3d* current)
{
  if (!device || !current)
    return nullptr;
  return device->FindPackage3d(current->GetUrn(), false);
}

QStringList SortedTechnologies(const oDevice* device)
{
  QStringList technologies = device->GetTechnologies();
  std::sort(technologies.begin(), technologies.end());
  return technologies;
}

// The board that pairs with the part's drawing; null when none.
oBoard* PartnerBoard(const oPart& part)
{
  oDrawing* drawing = part.GetDrawing();
  oDrawing* partner = drawing ? drawing->GetPartnerDrawing() : nullptr;
  return partner ? partner->GetBoard() : nullptr;
}
}  // namespace

void oPart::ChangePackageVariant(const QString& text)
{
  oDeviceSet* set = GetDeviceSet();
  oDevice* device = nullptr;
  if (set)
    for (oDevice* candidate : set->Devices().Items())
      if (candidate->GetName() == text)
      {
        device = candidate;
        break;
      }
  if (!device)
  {
    ChangeDeviceByFullName(text);
    return;
  }
  if (device->HasTechnology(GetTechnology()))
    ChangeDevice(device, GetTechnology(), Matching3d(device, m_package3d));
}

void oPart::ChangeTechnology(const QString& text)
{
  if (text == GetTechnology())
    return;
  if (m_device && m_device->HasTechnology(text))
    ChangeDevice(m_device, text, m_package3d);
  else
    ChangeDeviceByFullName(text);
}

void oPart::ChangeDeviceByFullName(const QString& text)
{
  oDeviceSet* set = GetDeviceSet();
  if (!set)
    return;
  for (oDevice* device : set->Devices().Items())
    for (const QString& technology : SortedTechnologies(device))
      if (device->GetFullName(technology) == text)
      {
        ChangeDevice(device, technology, Matching3d(device, m_package3d));
        return;
      }
}

void oPart::ChangePackage3d(const QString& text)
{
  if (!m_device)
    return;
  oPackage3d* package3d = nullptr;
  if (text.startsWith(QLatin1String("urn:")))
    package3d = m_device->FindPackage3d(text, true);
  else
  {
    const QVector<oPackage3d*> named = m_device->FindPackages3dByName(text);
    package3d = named.isEmpty() ? nullptr : named.first();
  }
  if (package3d)
    ChangeDevice(m_device, GetTechnology(), package3d);
}

bool oPart::ChangeDevice(oDevice* device, const QString& technology, oPackage3d* package3d)
{
  if (!device)
    return false;
  oDevice* const oldDevice = m_device;
  oPackage3d* const oldPackage3d = m_package3d;
  const QString oldTechnology = GetTechnology();

  if (device != oldDevice)
  {
    const QString oldAnswer = oldDevice ? oldDevice->CheckConnects() : QString();
    const QString newAnswer = device->CheckConnects();
    if (!oldAnswer.isEmpty() || !newAnswer.isEmpty())
    {
      QString message = Tr("Can't change footprint of '%1'\n\n").arg(m_name);
      if (!oldAnswer.isEmpty())
        message += QStringLiteral("%1 %2\n").arg(oldDevice->GetFullName(oldTechnology), oldAnswer);
      if (!newAnswer.isEmpty())
        message += QStringLiteral("%1 %2\n").arg(device->GetFullName(technology), newAnswer);
      ShowError(message);
      return false;
    }
    if (oBoard* board = PartnerBoard(*this))
      if (device->GetPackage())
      {
        int flags = 0;
        if (!board->CheckLibraryPackages(oLibrary::GetLibraryOf(device->GetDeviceSet()), device->GetPackage(),
                                         package3d, &flags, nullptr, nullptr))
          return false;
      }
  }
  if (device == oldDevice && technology == oldTechnology && package3d == oldPackage3d)
    return false;

  if (device != oldDevice || technology != oldTechnology)
  {
    // The old device's attributes for the part and for every variant entry.
    const tAttributeMap oldMap = oldDevice ? oldDevice->GetAttributes(oldTechnology, false, false) : tAttributeMap();
    const QVector<oVariant*> entries = m_variants.Items();
    QVector<tAttributeMap> entryMaps;
    for (const oVariant* entry : entries)
      entryMaps.append(oldDevice ? oldDevice->GetAttributes(GetVariantTechnology(entry), false, false)
                                 : tAttributeMap());

    const QString oldValue = GetDisplayText();
    const bool automatic =
        !IsUserValue() && ((oldDevice && oldValue == oldDevice->GetFullName(oldTechnology)) ||
                           oldValue == GetAttributeValue(ValueAttribute, false, false));

    oVariant* technologyEntry = m_boundTechnology;
    ChangeWithUndo([this, device, technology, technologyEntry] {
      SetDevice(device);
      if (!technologyEntry)
        m_technology = technology;
    });
    if (technologyEntry)
      technologyEntry->ChangeWithUndo([technologyEntry, technology] { technologyEntry->SetTechnology(technology); });

    UpdateAttributesFromDevice(oldMap, true, nullptr);

    const QString deviceValue = GetAttributeValue(ValueAttribute, false, false);
    QString newValue;
    bool setValue = false;
    if (!deviceValue.isNull())
    {
      newValue = deviceValue;
      setValue = true;
    }
    else if (automatic)
    {
      newValue = device->GetFullName(technology);
      setValue = true;
    }
    if (setValue && newValue != GetCurrentValue())
    {
      oVariant* valueEntry = m_boundValue;
      if (valueEntry)
        valueEntry->ChangeWithUndo([valueEntry, newValue] { valueEntry->SetValue(newValue); });
      else
        ChangeWithUndo([this, newValue] { m_value = newValue; });
    }

    const QString displayValue = GetDisplayText();
    if (displayValue != oldValue)
      for (oVariant* entry : entries)
        entry->ReplaceValue(oldValue, displayValue);
    for (int i = 0; i < entries.size(); ++i)
    {
      entries.at(i)->AdaptToDevice(oldDevice, oldTechnology, device, technology);
      UpdateAttributesFromDevice(entryMaps.at(i), true, entries.at(i));
    }
  }
  if (package3d != m_package3d)
    ChangeWithUndo([this, package3d] { SetPackage3d(package3d); });

  tNotification notification(NOTIFY_PART_DEVICE, this, oldDevice, oldPackage3d);
  Notify(notification);
  return true;
}

void oPart::UpdateAttributesFromDevice(const tAttributeMap& oldMap, bool constantsFromDevice, const oVariant* entry)
{
  oBoard* board = PartnerBoard(*this);
  // Parts of modules have one board element per hierarchical name; while
  // module instances place no module, a part serves its own name only.
  struct tServed
  {
    QString name;
    const oVariant* entry;
  };
  const QVector<tServed> served{{m_name, nullptr}};

  tNotification suspend(tNotification::SUSPEND_ANNOTATION, this);
  Notify(suspend);

  const QString technology = entry ? GetVariantTechnology(entry) : GetTechnology();
  const tAttributeMap newMap = m_device ? m_device->GetAttributes(technology, true, false) : tAttributeMap();

  for (const tServed& target : served)
  {
    if (target.entry != entry)
      continue;
    oElement* element = board ? board->FindElement(target.name) : nullptr;
    for (auto old = oldMap.constBegin(); old != oldMap.constEnd(); ++old)
    {
      if (newMap.contains(old.key()))
        continue;
      if (!entry)
        RemoveAttribute(old.key());
      if (element)
        if (oAttribute* attribute = element->FindAttribute(old.key(), false))
          element->RemoveChild(attribute, true);
    }
  }

  for (const tServed& target : served)
  {
    if (target.entry != entry)
      continue;
    oElement* element = board ? board->FindElement(target.name) : nullptr;
    for (auto attribute = newMap.constBegin(); attribute != newMap.constEnd(); ++attribute)
    {
      const QString& name = attribute.key();
      QString oldValue;
      if (oldMap.contains(name))
        oldValue = oldMap.value(name);
      else if (m_attributes.contains(name))
        oldValue = m_attributes.value(name);
      QString value = attribute->mid(1);
      const bool constant = attribute->startsWith(QLatin1Char('C'));
      if (oldValue.isNull())
      {
        if (element)
          element->SetAttribute(name, value);
        continue;
      }
      if (oldValue == value)
        continue;
      if (!entry)
      {
        if (!m_attributes.contains(name) || (constantsFromDevice && constant))
          SetAttribute(name, value);
        else
          value = m_attributes.value(name);
      }
      if (element)
        if (oAttribute* text = element->FindAttribute(name, false))
          if (text->GetValue() != value)
            text->ChangeValue(value);
    }
  }

  tNotification resume(tNotification::RESUME_ANNOTATION, this);
  Notify(resume);
}
