// Bringing the board's copies of library packages and 3D packages up to a
// newer version of their library, and renaming a board library aside.

#include "o_board.h"

#include "cstools.h"
#include "messages.h"
#include "o_element.h"
#include "o_library.h"
#include "o_package.h"
#include "o_package3d.h"
#include "o_schematic.h"
#include "o_signal.h"
#include "o_smd.h"
#include "padmapping.h"
#include "texthelpers.h"

#include <QVector>

namespace
{
QString Tr(const char* text) { return TranslateInContext("o_board", text); }

void AddFlags(int* flags, int bits)
{
  if (flags)
    *flags |= bits;
}

// The contacts of the element's placed package in package order.
QVector<oContact*> PlacedContacts(const oElement* element)
{
  QVector<oContact*> contacts;
  const oPackage* placed = element ? element->GetPlacedPackage() : nullptr;
  if (!placed)
    return contacts;
  cObjListIterator<oAny*> it;
  for (it.Begin(placed->Children()); it.Current(); it.Next())
    if (oContact* contact = it.Current()->AsContact())
      contacts.append(contact);
  return contacts;
}
}  // namespace

bool oBoard::HasPartInPartner(const oElement* element) const
{
  oSchematic* schematic = GetPartnerSchematic();
  return schematic && element && schematic->FindPart(element->GetName(), true);
}

bool oBoard::CheckLibraryPackages(const oLibrary* source, oPackage* package, oPackage3d* package3d, int* flags,
                                  QStringList* packageConflicts, QStringList* package3dConflicts)
{
  if (!source)
    return true;
  const tLibraryId id = source->GetLibraryId();
  oLibrary* own = FindLibrary(id);
  if (!own)
    return true;
  oSchematic* schematic = GetPartnerSchematic();
  const oLibrary* partnerLibrary = schematic ? schematic->FindLibrary(id) : nullptr;
  // A package the partner schematic holds in another version: the schematic
  // side decides, the name is listed and the board copy stays.
  auto packageInConflict = [&](const oPackage* candidate) {
    return packageConflicts && partnerLibrary && PackageDiffers(partnerLibrary, candidate, packageConflicts);
  };
  auto package3dInConflict = [&](const oPackage3d* candidate) {
    return package3dConflicts && partnerLibrary && Package3dDiffers(partnerLibrary, candidate, package3dConflicts);
  };

  if (package)
  {
    oPackage* oldPackage = own->FindPackage(package->GetName());
    if (!oldPackage)
      return true;
    // A newer version of a 3D package carries a newer version in its URN.
    oPackage3d* oldPackage3d = package3d ? own->FindPackage3d(package3d->GetUrn(), false) : nullptr;
    if (packageInConflict(package) || (package3d && package3dInConflict(package3d)))
      return true;
    if (!UpdatePackage(oldPackage, package, 1, flags))
      return false;
    UpdatePackage3d(oldPackage3d, package3d, 1, flags);
    return true;
  }

  for (oPackage* oldPackage : own->Packages().Items())
  {
    oPackage* newPackage = source->FindPackage(oldPackage->GetName());
    if (!newPackage || packageInConflict(newPackage))
      continue;
    if (!UpdatePackage(oldPackage, newPackage, 0, flags))
      return false;
  }
  for (oPackage3d* oldPackage3d : own->Packages3d().Items())
  {
    oPackage3d* newPackage3d = source->FindPackage3d(oldPackage3d->GetUrn(), false);
    if (!newPackage3d || package3dInConflict(newPackage3d))
      continue;
    UpdatePackage3d(oldPackage3d, newPackage3d, 0, flags);
  }
  return true;
}

bool oBoard::UpdatePackage(oPackage* oldPackage, oPackage* newPackage, int mode, int* flags)
{
  if (!oldPackage || !newPackage || oldPackage->IsEqual(*newPackage))
    return true;

  QVector<oElement*> users;
  for (oElement* element : m_elements.Items())
    if (element->GetPackage() == oldPackage)
      users.append(element);

  // The old contacts that some element connects to a signal.
  QSet<QString> used;
  for (const oElement* element : users)
    for (const oContact* contact : PlacedContacts(element))
      if (FindSignalOfContact(element, contact->GetName()))
        used.insert(contact->GetName());

  QHash<QString, QString> byName = oldPackage->MapContactNames(*newPackage, true);
  QHash<QString, QString> byPosition = oldPackage->MapContactNames(*newPackage, false);
  for (QHash<QString, QString>* table : {&byName, &byPosition})
    for (auto it = table->begin(); it != table->end();)
      it = used.contains(it.key()) ? it + 1 : table->erase(it);

  const oLibrary* newLibrary = oLibrary::GetLibraryOf(newPackage);
  const QString item = newPackage->GetName() + QLatin1Char('@') + (newLibrary ? newLibrary->GetName() : QString());
  QHash<QString, QString> mapping;
  if (!ChoosePadMapping(QString(), QStringLiteral("package"), item, QStringLiteral("pads"), byName, byPosition, mode,
                        mapping))
  {
    AddFlags(flags, UPDATE_NO_MAPPING);
    return false;
  }

  // Every connected contact needs a counterpart before anything changes.
  for (const oElement* element : users)
    for (const oContact* contact : PlacedContacts(element))
    {
      const oSignal* signal = FindSignalOfContact(element, contact->GetName());
      if (signal && mapping.value(contact->GetName()).isEmpty())
      {
        ShowError(Tr("Pad %1 of element %2 is connected to signal %3, but can't be mapped\nto any pad in the new "
                     "version of package %4.")
                      .arg(contact->GetName(), element->GetName(), signal->GetName(), oldPackage->GetName()));
        AddFlags(flags, UPDATE_UNMAPPABLE_PAD);
        return false;
      }
    }

  // One board copy of the new version serves every element.
  oPackage* copy = nullptr;
  for (oElement* element : users)
  {
    if (HasPartInPartner(element))
      continue;
    if (!copy)
      copy = newPackage->CopyToBoard(this, oldPackage);
    if (!copy)
      return false;
    ReplaceElementPackage(element, copy, mapping, false);
    AddFlags(flags, UPDATE_CHANGED);
  }
  if (!copy)
    return true;

  oLibrary* oldLibrary = oLibrary::GetLibraryOf(oldPackage);
  if (oldLibrary)
    for (oPackage3d* package3d : oldLibrary->Packages3d().Items())
      if (package3d->HasPackageInstance(oldPackage))
        package3d->ChangeWithUndo([package3d, oldPackage, copy] {
          QVector<oPackage*>& instances = package3d->PackageInstances();
          const int at = instances.indexOf(oldPackage);
          if (instances.contains(copy))
            instances.removeAt(at);
          else
            instances[at] = copy;
        });

  if (oldLibrary && !Uses(oldPackage, false))
  {
    const QString oldName = oldPackage->GetName();
    oldLibrary->RemoveChild(oldPackage, false);
    // The copy took an "@" name beside the old version; with the old one
    // gone it carries the package's own name again.
    if (copy->GetName() != oldName && oLibrary::GetLibraryOf(copy) == oldLibrary && !oldLibrary->FindPackage(oldName))
      copy->ChangeName(oldName);
  }
  return true;
}

bool oBoard::UpdatePackage3d(oPackage3d* oldPackage3d, oPackage3d* newPackage3d, int mode, int* flags)
{
  (void)mode;
  if (!oldPackage3d || !newPackage3d || oldPackage3d->IsEqual(*newPackage3d))
    return true;
  oPackage3d* copy = nullptr;
  for (oElement* element : m_elements.Items())
  {
    if (element->GetPackage3d() != oldPackage3d || HasPartInPartner(element))
      continue;
    if (!copy)
      copy = newPackage3d->CopyToBoard(this, oldPackage3d);
    if (!copy)
      break;
    element->SetPackage3d(copy);
    AddFlags(flags, UPDATE_CHANGED);
  }
  if (copy && !Uses(oldPackage3d, false))
    if (oAny* owner = oldPackage3d->GetParent())
    {
      owner->RemoveChild(oldPackage3d, false);
      // The copy took an "@" id beside the old version; with the old one
      // gone it carries the new version's URN again.
      if (copy->GetUrn() != newPackage3d->GetUrn() && copy->GetParent() == owner &&
          !oPackage3d::FindInLibrary(owner, newPackage3d->GetUrn(), false))
        copy->ChangeUrn(newPackage3d->GetUrn());
    }
  return true;
}

bool oBoard::RenameLibraryAside(const tLibraryId& id)
{
  oLibrary* library = FindLibrary(id);
  if (!library)
    return false;
  QString name = NextAtSuffixName(id.GetName());
  if (id.GetUrn().isEmpty())
    while (FindLibrary(tLibraryId(QString(), name)))
      name = NextAtSuffixName(name);
  library->ChangeName(name);
  return true;
}
