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

// ---- cCreateVariant ----

cCreateVariant::cCreateVariant(oDrawing* drawing, const QString& variantName, const QString& packageReference)
    : iVariantStrategy(drawing, variantName, packageReference)
{
}

bool cCreateVariant::Execute()
{
  oLibrary* library = m_drawing ? m_drawing->GetLibrary() : nullptr;
  if (m_argument.contains(QLatin1Char('@')))
    CreateFromOtherLibrary(nullptr);
  else if (m_argument.startsWith(QLatin1String("urn:")))
  {
    // A 3D package the edited library does not hold would have to be
    // fetched from the content service, which this program does not reach.
    oPackage3d* package3d = library ? library->FindPackage3d(m_argument, false) : nullptr;
    CreateFrom3dPackage(package3d, false);
  }
  else if (HasExtension(m_argument, ".pac") || HasExtension(m_argument, ".fpt"))
  {
    m_argument = ToUpperAscii(StripExtension(m_argument));
    CreateWithPackage(nullptr, library ? library->FindPackage(m_argument) : nullptr, nullptr);
  }
  else if (HasExtension(m_argument, ".p3d"))
  {
    m_argument = ToUpperAscii(StripExtension(m_argument));
    CreateFrom3dPackage(library ? library->FindPackage3dByName(m_argument) : nullptr, false);
  }
  else
    CreateFromLibraryPackage(library, nullptr);
  return m_error.isEmpty();
}

void cCreateVariant::CreateWithPackage(const oDrawing* source, oPackage* package, oPackage3d* package3d)
{
  if (!package)
  {
    m_error = Tr("Can't find package: %1").arg(m_argument);
    return;
  }
  if (!m_deviceSet)
    return;
  const int pins = m_deviceSet->CountGatePins();
  if (package->CountContacts() < pins)
  {
    m_error = Tr("Footprint %1 doesn't have enough pads for\nall %2 pins of device %3")
                  .arg(package->GetName(), QString::number(pins), m_deviceSet->GetName());
    return;
  }
  if (source)
  {
    oLibrary* library = m_drawing ? m_drawing->GetLibrary() : nullptr;
    tAssetCopyOptions options;
    options.kind = QStringLiteral("footprint");
    package = library ? library->AddPackageCopy(package, options) : nullptr;
    if (!package)
      return;
    m_drawing->AddMissingLayersFrom(source);
  }
  oDevice* reuse = nullptr;
  for (oDevice* device : m_deviceSet->Devices().Items())
  {
    if (device->GetPackage())
      continue;
    if (!reuse)
      reuse = device;
    else
      m_deviceSet->RemoveChild(device, true);
  }
  const QString name = m_variantName;
  auto fill = [name, package, package3d](oDevice* device) {
    device->SetName(name);
    device->SetPackage(package);
    if (package3d)
    {
      QVector<oPackage3d*> list = device->Packages3d();
      list.append(package3d);
      device->SetPackages3d(list);
    }
  };
  if (reuse)
    reuse->ChangeWithUndo([reuse, fill] { fill(reuse); });
  else
  {
    oDevice* device = new oDevice(nullptr);
    m_deviceSet->InsertObject(device);
    device->ChangeWithUndo([device, fill] { fill(device); });
  }
  if (cEditParameters* parameters = Parameters())
    parameters->SetPackageVariant(m_variantName);
}

void cCreateVariant::CreateFrom3dPackage(oPackage3d* package3d, bool copyFirst)
{
  if (!package3d)
  {
    m_error = Tr("Can't find 3D package: %1").arg(m_argument);
    return;
  }
  if (copyFirst)
  {
    oLibrary* library = m_drawing ? m_drawing->GetLibrary() : nullptr;
    package3d = library ? library->AddPackage3dCopy(package3d, false, true) : nullptr;
    if (!package3d)
    {
      m_error = Tr("Error copying 3D package to library.");
      return;
    }
  }
  const QString base = m_variantName;
  int counter = 0;
  const QVector<oPackage*> packages = package3d->PackageInstances();
  for (oPackage* package : packages)
  {
    auto candidate = [&base, &counter] {
      return counter == 0 ? base : QStringLiteral("%1%2").arg(base).arg(counter + 1);
    };
    while (FindPackagedVariant(candidate()))
      ++counter;
    m_variantName = candidate();
    CreateWithPackage(nullptr, package, package3d);
    ++counter;
  }
}

void cCreateVariant::CreateFromLibraryPackage(oLibrary* library, const oDrawing* source)
{
  m_argument = ToUpperAscii(m_argument);
  oPackage* package = library ? library->FindPackage(m_argument) : nullptr;
  if (!package)
  {
    m_error = Tr("Can't find package: %1").arg(m_argument);
    return;
  }
  const QVector<oPackage3d*> listing = library->Packages3dOfPackage(package);
  if (listing.size() == 1 && listing.first()->PackageInstances().size() == 1)
  {
    const oLibrary* edited = m_drawing ? m_drawing->GetLibrary() : nullptr;
    CreateFrom3dPackage(listing.first(), library != edited);
    return;
  }
  CreateWithPackage(source, package, nullptr);
}

void cCreateVariant::CreateFromOtherLibrary(const oDrawing* loaded)
{
  const int at = m_argument.indexOf(QLatin1Char('@'));
  QString packagePart = m_argument.left(at);
  const QString libraryPart = m_argument.mid(at + 1);
  const bool isPackage = HasExtension(packagePart, ".pac") || HasExtension(packagePart, ".fpt");
  const bool is3d = HasExtension(packagePart, ".p3d");
  if (isPackage || is3d)
    packagePart = StripExtension(packagePart);
  const bool isUrn = packagePart.startsWith(QLatin1String("urn:"));
  if (!isUrn)
    packagePart = ToUpperAscii(packagePart);
  if (packagePart.isEmpty())
  {
    m_error = Tr("Missing name of package to copy!");
    return;
  }
  if (libraryPart.isEmpty())
  {
    m_error = Tr("Missing name of library to copy from!");
    return;
  }
  oLibrary* library = loaded ? const_cast<oDrawing*>(loaded)->GetLibrary() : nullptr;
  if (!library)
  {
    m_error = Tr("Can't find library %1").arg(libraryPart);
    return;
  }
  m_argument = packagePart;
  if (isPackage)
    CreateWithPackage(loaded, library->FindPackage(packagePart), nullptr);
  else if (is3d)
    CreateFrom3dPackage(library->FindPackage3dByName(packagePart), true);
  else if (isUrn)
    CreateFrom3dPackage(library->FindPackage3d(packagePart, false), true);
  else
    CreateFromLibraryPackage(library, loaded);
}
