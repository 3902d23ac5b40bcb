// Package variant operations of the device editor.

#include "variantsoperations.h"

#include "cstools.h"
#include "messages.h"
#include "o_device.h"
#include "o_deviceset.h"
#include "o_drawin.h"
#include "o_library.h"
#include "o_package.h"
#include "o_package3d.h"
#include "paths.h"
#include "settings.h"
#include "texthelpers.h"

namespace
{
QString Tr(const char* text) { return TranslateInContext("variantsoperations", text); }

bool HasExtension(const QString& reference, const char* extension)
{
  return ComparePaths(FileExtensionOf(reference), QLatin1String(extension)) == 0;
}
}  // namespace

// ---- iVariantStrategy ----

iVariantStrategy::iVariantStrategy(oDrawing* drawing, const QString& variantName, const QString& argument)
    : m_drawing(drawing),
      m_deviceSet(drawing ? drawing->GetEditedDeviceSet() : nullptr),
      m_variantName(variantName),
      m_argument(argument)
{
}

iVariantStrategy::~iVariantStrategy() = default;

void iVariantStrategy::SetVariantName(const QString& name) { m_variantName = name; }

void iVariantStrategy::SetArgument(const QString& argument) { m_argument = argument; }

cEditParameters* iVariantStrategy::Parameters() const
{
  return m_deviceSet ? m_deviceSet->GetEditParameters() : nullptr;
}

oDevice* iVariantStrategy::FindPackagedVariant(const QString& name) const
{
  oDevice* device = m_deviceSet ? m_deviceSet->FindDevice(name) : nullptr;
  return device && device->GetPackage() ? device : nullptr;
}

// ---- DeleteVariant ----

DeleteVariant::DeleteVariant(oDrawing* drawing, const QString& variantName, bool confirm)
    : iVariantStrategy(drawing, variantName, QString()), m_confirm(confirm), m_names{variantName}
{
}

DeleteVariant::DeleteVariant(oDeviceSet* deviceSet, bool confirm)
    : iVariantStrategy(nullptr, QString(), QString()), m_confirm(confirm)
{
  m_deviceSet = deviceSet;
  m_drawing = deviceSet ? deviceSet->GetDrawing() : nullptr;
}

bool DeleteVariant::Execute()
{
  for (const QString& name : m_names)
    if (!DeleteOne(name))
      return false;
  return true;
}

bool DeleteVariant::DeleteOne(const QString& name)
{
  const QString upper = ToUpperAscii(name);
  oDevice* device = m_deviceSet ? m_deviceSet->FindDevice(upper) : nullptr;
  if (!device)
  {
    m_error = Tr("Can't find package variant %1").arg(upper);
    return false;
  }
  if (m_confirm &&
      ShowMessage(MSG_WARNING | MSG_YES | MSG_NO, Tr("Delete package variant %1?").arg(upper)) != MSG_YES)
    return true;
  m_deviceSet->RemoveChild(device, true);
  const int left = m_deviceSet->Devices().Count();
  if (left == 0)
    m_deviceSet->InsertObject(new oDevice(nullptr));
  else if (left == 1)
    if (cEditParameters* parameters = Parameters())
      parameters->SetPackageVariant(m_deviceSet->Devices().First()->GetName());
  return true;
}

// ---- ModifyVariant ----

ModifyVariant::ModifyVariant(oDrawing* drawing, const QString& oldName, const QString& newName)
    : iVariantStrategy(drawing, oldName, newName)
{
}

bool ModifyVariant::Execute()
{
  const QString oldName = ToUpperAscii(m_variantName);
  const QString newName = ToUpperAscii(m_argument);
  oDevice* device = FindPackagedVariant(oldName);
  if (!device)
  {
    m_error = Tr("Package variant %1 does not exist!").arg(oldName);
    return false;
  }
  device->ChangeName(newName);
  if (cEditParameters* parameters = Parameters())
    parameters->SetPackageVariant(newName);
  return true;
}

// ---- SwitchVariant ----

SwitchVariant::SwitchVariant(oDrawing* drawing, const QString& variantName)
    : iVariantStrategy(drawing, variantName, QString())
{
}

bool SwitchVariant::Execute()
{
  oDevice* device = m_deviceSet ? m_deviceSet->FindDevice(m_variantName) : nullptr;
  cEditParameters* parameters = Parameters();
  if (!device || !parameters)
    return true;
  parameters->SetPackageVariant(m_variantName);
  if (!parameters->Technology().isEmpty() && !device->GetTechnologies().contains(parameters->Technology()))
    parameters->SetTechnology(QString());
  return true;
}

// ---- UpdateVariant ----

UpdateVariant::UpdateVariant(oDrawing* drawing, const QString& variantName, const QString& packageReference)
    : iVariantStrategy(drawing, variantName, packageReference)
{
}

bool UpdateVariant::Execute()
{
  const QString name = ToUpperAscii(m_variantName);
  oDevice* device = FindPackagedVariant(name);
  if (!device)
  {
    m_error = Tr("Package variant %1 does not exist!").arg(name);
    return false;
  }
  oLibrary* library = m_drawing ? m_drawing->GetLibrary() : nullptr;
  QString reference = m_argument;
  oPackage* package = nullptr;
  oPackage3d* package3d = nullptr;
  if (library)
  {
    if (reference.startsWith(QLatin1String("urn:")))
      package3d = library->FindPackage3d(reference, false);
    else if (HasExtension(reference, ".p3d"))
    {
      reference = ToUpperAscii(StripExtension(reference));
      package3d = library->FindPackage3dByName(reference);
    }
    else if (HasExtension(reference, ".pac") || HasExtension(reference, ".fpt"))
    {
      reference = ToUpperAscii(StripExtension(reference));
      package = library->FindPackage(reference);
    }
    else
    {
      reference = ToUpperAscii(reference);
      package = library->FindPackage(reference);
      const QVector<oPackage3d*> listing = package ? library->Packages3dOfPackage(package) : QVector<oPackage3d*>();
      if (listing.size() == 1 && listing.first()->PackageInstances().size() == 1)
        package3d = listing.first();
    }
  }
  if (package3d && !package)
  {
    if (package3d->PackageInstances().size() != 1)
    {
      m_error = Tr("3D package '%1' has more than one footprint but a device variant can only contain one footprint.")
                    .arg(reference);
      return false;
    }
    package = package3d->PackageInstances().first();
  }
  if (!package)
  {
    m_error = Tr("'%1' doesn't specify a valid package.").arg(reference);
    return false;
  }
  if (device->ReplacePackage(package))
  {
    QVector<oPackage3d*> packages;
    if (package3d)
      packages.append(package3d);
    device->ChangeWithUndo([device, packages] { device->SetPackages3d(packages); });
  }
  return true;
}
