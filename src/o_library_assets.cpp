// Libraries: bringing symbols, packages, 3D packages and device sets of
// another library into this one, and updating a device set with everything
// it uses.

#include "o_library.h"

#include "cstools.h"
#include "messages.h"
#include "o_device.h"
#include "o_drawin.h"
#include "o_deviceset.h"
#include "o_gate.h"
#include "o_libasset.h"
#include "o_package.h"
#include "o_package3d.h"
#include "o_symbol.h"
#include "texthelpers.h"
#include "primitiv.h"

#include <QSet>

namespace
{
QString Tr(const char* text) { return TranslateInContext("o_library", text); }

// The local counterparts of an incoming asset: the asset of its kind with
// its name and the asset (any kind) with its URN apart from the version.
// Both present and different: the URN match is the primary when URNs are
// preferred, the other one the secondary, and `conflict` tells the two.
struct tCounterparts
{
  oLibraryAsset* primary = nullptr;
  oLibraryAsset* secondary = nullptr;
  QString conflict;
};

oLibraryAsset* AsAsset(oAny* object) { return object ? object->AsLibraryAsset() : nullptr; }

oLibraryAsset* FindByNameOfKind(const oLibrary& library, const oLibraryAsset& incoming)
{
  if (incoming.AsSymbol())
    return library.FindSymbol(incoming.GetName());
  if (incoming.AsPackage())
    return library.FindPackage(incoming.GetName());
  if (incoming.AsDeviceSet())
    return library.FindDeviceSet(incoming.GetName());
  return nullptr;
}

tCounterparts FindCounterpart(const oLibrary& library, const oLibraryAsset& incoming, const QString& kind,
                              bool preferUrn)
{
  tCounterparts result;
  oLibraryAsset* byName = FindByNameOfKind(library, incoming);
  oLibraryAsset* byUrn =
      incoming.GetUrn().isEmpty() ? nullptr : AsAsset(library.FindAnyAssetByUrn(incoming.GetUrn(), false));
  if (byName && byUrn && byName != byUrn)
  {
    result.primary = preferUrn ? byUrn : byName;
    result.secondary = preferUrn ? byName : byUrn;
    result.conflict = Tr("'%2' (same name as the new %1)\n'%3' (same URN, %4, as the new %1)")
                          .arg(kind, byName->GetName(), byUrn->GetName(), byUrn->GetUrn());
  }
  else
    result.primary = byUrn ? byUrn : byName;
  return result;
}

// Whether a local asset stands in the way of the incoming one, and why.
bool IsInTheWay(const oLibraryAsset* local, const oLibraryAsset& incoming, QString& reason)
{
  if (!local)
    return false;
  const bool sameUrn = !incoming.GetUrn().isEmpty() && oLibraryAsset::UrnsEqual(local->GetUrn(), incoming.GetUrn(), false);
  const bool edited = local->IsManaged() && local->IsLocallyModified();
  if (sameUrn && local->GetUrnVersion() < incoming.GetUrnVersion() && !(edited && !local->IsEquivalent(incoming)))
    return false;
  if (sameUrn)
    reason = edited ? Tr("with local edits") : Tr("at a newer version");
  else
    reason = Tr("with a different URN");
  return true;
}

// The version caption of a URN: " (Version N)", with " + Edits" for local
// edits; empty without a version.
QString VersionCaption(const oLibraryAsset& asset)
{
  const int version = asset.GetUrnVersion();
  if (version < 0)
    return QString();
  return QStringLiteral(" (") + Tr("Version") + QLatin1Char(' ') + QString::number(version) +
         (asset.IsLocallyModified() ? Tr(" + Edits") : QString()) + QLatin1Char(')');
}

// Keeps a replaced asset under the first free name "<name>-BACKUP",
// "<name>-BACKUP1", ...
void MakeBackup(oLibrary& library, oLibraryAsset* asset)
{
  const QString base = asset->GetName();
  for (int number = 0;; ++number)
  {
    const QString name = QStringLiteral("%1-BACKUP%2").arg(base, number ? QString::number(number) : QString());
    bool used = false;
    cObjListIterator<oAny*> it;
    for (it.Begin(*library.FindList(asset)); it.Current() && !used; it.Next())
      used = it.Current() != asset && it.Current()->GetName() == name;
    if (!used)
    {
      asset->ChangeName(name);
      return;
    }
  }
}

// The name, free in the asset's list, after "@" numbering.
template <class Find>
QString FreeAtName(const QString& name, Find find)
{
  QString candidate = NextAtSuffixName(name);
  while (find(candidate))
    candidate = NextAtSuffixName(candidate);
  return candidate;
}

// What the update does with one incoming asset.
enum class eAssetPlan
{
  Map,      // use the mapped local asset
  Rejected, // an update the user rejected: keep the local asset
  Update,   // copy in (a local counterpart differs)
  Add       // copy in (no counterpart)
};
}  // namespace

// ---- single assets ----

oSymbol* oLibrary::AddSymbolCopy(oSymbol* symbol, const tAssetCopyOptions& options, bool* keptExisting)
{
  if (keptExisting)
    *keptExisting = false;
  if (!symbol)
    return nullptr;
  const tCounterparts counterparts = FindCounterpart(*this, *symbol, options.kind, options.keepUrn);
  oSymbol* local = counterparts.primary ? counterparts.primary->AsSymbol() : nullptr;
  if (local && (local == symbol || local->IsEqual(*symbol)))
  {
    if (keptExisting)
      *keptExisting = true;
    return local;
  }
  oLibraryAsset* asset = symbol->CopyIntoLibrary(this, nullptr, options.keepUrn);
  oSymbol* copy = asset ? asset->AsSymbol() : nullptr;
  if (copy && FindSymbol(copy->GetName()) != copy)
    copy->ChangeName(FreeAtName(copy->GetName(), [this](const QString& name) { return FindSymbol(name); }));
  return copy;
}

oPackage* oLibrary::AddPackageCopy(oPackage* package, const tAssetCopyOptions& options, bool* keptExisting)
{
  if (keptExisting)
    *keptExisting = false;
  if (!package)
    return nullptr;
  const tCounterparts counterparts = FindCounterpart(*this, *package, options.kind, options.keepUrn);
  oPackage* local = counterparts.primary ? counterparts.primary->AsPackage() : nullptr;
  if (local && (local == package || local->IsEqual(*package)))
  {
    if (keptExisting)
      *keptExisting = true;
    return local;
  }
  return package->CopyIntoLibrary(this, nullptr);
}

oPackage3d* oLibrary::AddPackage3dCopy(oPackage3d* package3d, bool keepUrn, bool ask, bool* keptExisting)
{
  (void)keepUrn, (void)ask;
  if (keptExisting)
    *keptExisting = false;
  if (!package3d)
    return nullptr;
  oPackage3d* local = FindPackage3d(package3d->GetUrn(), false);
  if (local && (local == package3d || local->IsEqual(*package3d)))
  {
    if (keptExisting)
      *keptExisting = true;
    return local;
  }
  oPackage3d* copy = package3d->CopyIntoLibrary(this, nullptr);
  if (!copy || local)
    return copy;
  // A 3D package new to the library represents the devices of its packages
  // that have none yet, where no other 3D package lists the package.
  for (oPackage* package : copy->PackageInstances())
  {
    const QVector<oPackage3d*> listing = Packages3dOfPackage(package);
    if (listing.size() != 1 || listing.first() != copy)
      continue;
    cObjListIterator<oDeviceSet*> sets;
    for (sets.Begin(m_deviceSets); sets.Current(); sets.Next())
    {
      cObjListIterator<oDevice*> devices;
      for (devices.Begin(sets.Current()->Devices()); devices.Current(); devices.Next())
      {
        oDevice* device = devices.Current();
        if (device->GetPackage() != package || !device->Packages3d().isEmpty())
          continue;
        device->ChangeWithUndo([device, copy] { device->SetPackages3d({copy}); });
      }
    }
  }
  return copy;
}

// ---- making room ----

bool oLibrary::MakeRoomForPackage(const oPackage* incoming)
{
  if (!incoming || incoming->GetParent() == this)
    return false;
  oPackage* local = FindPackage(incoming->GetName());
  if (!local || local->IsEqual(*incoming))
    return false;
  return local->ChangeName(FreeAtName(local->GetName(), [this](const QString& name) { return FindPackage(name); }));
}

bool oLibrary::MakeRoomForSymbol(const oSymbol* incoming)
{
  if (!incoming || incoming->GetParent() == this)
    return false;
  oSymbol* local = FindSymbol(incoming->GetName());
  if (!local || local->IsEqual(*incoming))
    return false;
  return local->ChangeName(FreeAtName(local->GetName(), [this](const QString& name) { return FindSymbol(name); }));
}

bool oLibrary::MakeRoomForPackage3d(const oPackage3d* incoming)
{
  if (!incoming || incoming->GetParent() == this || incoming->GetUrn().isEmpty())
    return false;
  oPackage3d* local = FindPackage3d(incoming->GetUrn(), false);
  if (!local || local->IsEqual(*incoming))
    return false;
  const QString urn = local->GetUrn();
  const int slash = urn.lastIndexOf(QLatin1Char('/'));
  QString id = slash < 0 ? urn : urn.left(slash);
  const QString version = slash < 0 ? QString() : urn.mid(slash);
  do
    id = NextAtSuffixName(id);
  while (FindPackage3d(id + version, false));
  return local->ChangeUrn(id + version);
}

// ---- device sets ----

oDeviceSet* oLibrary::AddDeviceSetCopy(const oDeviceSet* source, const QHash<oSymbol*, oSymbol*>& symbols,
                                       const QHash<oPackage*, oPackage*>& packages,
                                       const QHash<oPackage3d*, oPackage3d*>& packages3d, bool unmanaged)
{
  if (!source)
    return nullptr;
  oAny* duplicate = unmanaged ? const_cast<oDeviceSet*>(source)->CopyUnmanaged(tTransform::Identity())
                              : source->Duplicate();
  oDeviceSet* copy = duplicate ? duplicate->AsDeviceSet() : nullptr;
  if (!copy)
  {
    delete duplicate;
    return nullptr;
  }
  copy->SetParent(nullptr);
  copy->Children() = cObjList<oAny*>();
  copy->Devices() = cObjList<oDevice*>();
  copy->SuspendEditMark(true);
  cObjListIterator<oGate*> gates;
  for (gates.Begin(source->Gates()); gates.Current(); gates.Next())
  {
    oGate* gate = static_cast<oGate*>(gates.Current()->Duplicate());
    gate->SetParent(nullptr);
    gate->SetSymbol(symbols.value(gate->GetSymbol(), gate->GetSymbol()));
    copy->InsertObject(gate);
  }
  InsertObject(copy);
  cObjListIterator<oDevice*> devices;
  for (devices.Begin(source->Devices()); devices.Current(); devices.Next())
  {
    const oDevice* from = devices.Current();
    oDevice* device = static_cast<oDevice*>(from->Duplicate());
    device->SetParent(nullptr);
    device->SetConnections(tDeviceConnections());
    device->SetPackage(packages.value(from->GetPackage(), from->GetPackage()));
    QVector<oPackage3d*> list;
    for (oPackage3d* package3d : from->Packages3d())
      list.append(packages3d.value(package3d, package3d));
    device->SetPackages3d(list);
    copy->InsertObject(device);
    device->SetConnectLines(from->GetConnectLines());
  }
  copy->SuspendEditMark(false);
  return copy;
}

oDeviceSet* oLibrary::UpdateDeviceSet(oDeviceSet* incoming)
{
  if (!incoming)
    return nullptr;
  const QString device = QStringLiteral("device");
  const tCounterparts sets = FindCounterpart(*this, *incoming, device, true);

  // 3D packages.
  QHash<oPackage3d*, oPackage3d*> map3d;
  QVector<oPackage3d*> update3d, add3d, rejected3d;
  QSet<oPackage3d*> seen3d;
  QVector<oPackage*> incomingPackages;
  QVector<oSymbol*> incomingSymbols;
  cObjListIterator<oDevice*> devices;
  for (devices.Begin(incoming->Devices()); devices.Current(); devices.Next())
  {
    if (oPackage* package = devices.Current()->GetPackage())
      if (!incomingPackages.contains(package))
        incomingPackages.append(package);
    for (oPackage3d* package3d : devices.Current()->Packages3d())
    {
      if (!package3d || seen3d.contains(package3d))
        continue;
      seen3d.insert(package3d);
      oPackage3d* local = FindPackage3d(package3d->GetUrn(), false);
      if (!local)
        add3d.append(package3d);
      else if (local->IsEqual(*package3d))
        map3d.insert(package3d, local);
      else if (local->RejectedVersion() >= package3d->GetVersion())
      {
        rejected3d.append(package3d);
        map3d.insert(package3d, local);
      }
      else
        update3d.append(package3d);
    }
  }
  cObjListIterator<oGate*> gates;
  for (gates.Begin(incoming->Gates()); gates.Current(); gates.Next())
    if (oSymbol* symbol = gates.Current()->GetSymbol())
      if (!incomingSymbols.contains(symbol))
        incomingSymbols.append(symbol);

  // Packages and symbols: the same plan for each.
  auto plan = [this](oLibraryAsset* asset, const QString& kind, oLibraryAsset*& mapped) {
    const tCounterparts found = FindCounterpart(*this, *asset, kind, true);
    mapped = nullptr;
    if (!found.primary)
      return eAssetPlan::Add;
    if (!found.secondary && found.primary->IsEqual(*asset))
    {
      mapped = found.primary;
      return eAssetPlan::Map;
    }
    const int version = asset->GetUrnVersion();
    if (found.primary->RejectedVersion() >= version)
    {
      mapped = found.primary;
      return eAssetPlan::Rejected;
    }
    if (found.secondary && found.secondary->RejectedVersion() >= version)
    {
      mapped = found.secondary;
      return eAssetPlan::Rejected;
    }
    return eAssetPlan::Update;
  };
  QHash<oPackage*, oPackage*> packageMap;
  QVector<oPackage*> copyPackages, rejectedPackages;
  for (oPackage* package : incomingPackages)
  {
    oLibraryAsset* mapped = nullptr;
    const eAssetPlan what = plan(package, QStringLiteral("footprint"), mapped);
    if (mapped)
      packageMap.insert(package, mapped->AsPackage());
    if (what == eAssetPlan::Rejected)
      rejectedPackages.append(package);
    else if (what == eAssetPlan::Update || what == eAssetPlan::Add)
      copyPackages.append(package);
  }
  QHash<oSymbol*, oSymbol*> symbolMap;
  QVector<oSymbol*> copySymbols, rejectedSymbols;
  for (oSymbol* symbol : incomingSymbols)
  {
    oLibraryAsset* mapped = nullptr;
    const eAssetPlan what = plan(symbol, QStringLiteral("symbol"), mapped);
    if (mapped)
      symbolMap.insert(symbol, mapped->AsSymbol());
    if (what == eAssetPlan::Rejected)
      rejectedSymbols.append(symbol);
    else if (what == eAssetPlan::Update || what == eAssetPlan::Add)
      copySymbols.append(symbol);
  }

  // The message.
  auto sections = [](const QVector<oSymbol*>& symbols, const QVector<oPackage*>& packages,
                     const QVector<oPackage3d*>& packages3d) {
    QString text;
    if (!symbols.isEmpty())
    {
      text += QStringLiteral("\n") + Tr("Symbols") + QStringLiteral("\n");
      for (const oSymbol* symbol : symbols)
        text += symbol->GetName() + QLatin1Char('\n');
    }
    if (!packages.isEmpty())
    {
      text += QStringLiteral("\n") + Tr("Footprints") + QStringLiteral("\n");
      for (const oPackage* package : packages)
        text += package->GetName() + QLatin1Char('\n');
    }
    if (!packages3d.isEmpty())
    {
      text += QStringLiteral("\n") + Tr("3D Packages") + QStringLiteral("\n");
      for (const oPackage3d* package3d : packages3d)
        text += package3d->GetName() + QLatin1Char('\n');
    }
    return text + QLatin1Char('\n');
  };
  QString text;
  if (sets.primary && sets.secondary)
    text += Tr("Two devices will be replaced:\n%1\n").arg(sets.conflict);
  QString primaryReason, secondaryReason;
  const bool primaryInWay = IsInTheWay(sets.primary, *incoming, primaryReason);
  const bool secondaryInWay = IsInTheWay(sets.secondary, *incoming, secondaryReason);
  if (primaryInWay && secondaryInWay)
    text += Tr("Both may need to be backed up.\n\n");
  else if (primaryInWay || secondaryInWay)
    text += Tr("Your local library contains a device %1.\n\n").arg(primaryInWay ? primaryReason : secondaryReason);
  const QVector<oPackage3d*> toCopy3d = update3d + add3d;
  if (!copySymbols.isEmpty() || !copyPackages.isEmpty() || !toCopy3d.isEmpty())
    text += Tr("To update device, the following must be updated:\n") + sections(copySymbols, copyPackages, toCopy3d);
  if (!rejectedSymbols.isEmpty() || !rejectedPackages.isEmpty() || !rejected3d.isEmpty())
    text += Tr("The updated version of the device will be modified to use the local versions of the following (to "
               "which updates were rejected):\n") +
            sections(rejectedSymbols, rejectedPackages, rejected3d);
  if (!text.isEmpty())
    text = Tr("Updating to device %1%2.\n\n").arg(incoming->GetName(), VersionCaption(*incoming)) + text +
           Tr("Do you want to proceed?");

  // The question.
  bool backup = false;
  if (primaryInWay || secondaryInWay)
  {
    backup = true;
    if (!AskWithCheckBox(Tr("Update Device"), text, Tr("Backup local copy of device."), backup))
      return nullptr;
  }
  else if (!text.isEmpty() && ShowMessage(MSG_WARNING | MSG_OK | MSG_CANCEL, text) != MSG_OK)
    return nullptr;

  // The copies.
  for (oSymbol* symbol : copySymbols)
  {
    tAssetCopyOptions options;
    options.keepUrn = true;
    options.ask = false;
    options.kind = QStringLiteral("symbol");
    oSymbol* copy = AddSymbolCopy(symbol, options);
    if (!copy)
      return nullptr;
    symbolMap.insert(symbol, copy);
  }
  for (oPackage* package : copyPackages)
  {
    tAssetCopyOptions options;
    options.keepUrn = true;
    options.ask = false;
    options.kind = QStringLiteral("footprint");
    oPackage* copy = AddPackageCopy(package, options);
    if (!copy)
      return nullptr;
    packageMap.insert(package, copy);
  }
  for (oPackage3d* package3d : toCopy3d)
  {
    oPackage3d* copy = AddPackage3dCopy(package3d, true, false);
    if (!copy)
      return nullptr;
    map3d.insert(package3d, copy);
  }

  oDeviceSet* result = AddDeviceSetCopy(incoming, symbolMap, packageMap, map3d);
  if (!result)
    return nullptr;
  result->SetLocallyModified(!incoming->GetUrn().isEmpty() && incoming->IsLocallyModified());

  for (oLibraryAsset* replaced : {sets.primary, sets.secondary})
  {
    if (!replaced || replaced == result)
      continue;
    if (backup)
      MakeBackup(*this, replaced);
    else
      RemoveChild(replaced, true);
  }
  return result;
}

oAny* oLibrary::UpdateAssetFromLibrary(oAny* asset, bool keepUrn)
{
  if (!asset)
    return nullptr;
  tAssetCopyOptions options;
  options.keepUrn = keepUrn;
  if (oDeviceSet* set = asset->AsDeviceSet())
    return UpdateDeviceSet(set);
  if (oPackage* package = asset->AsPackage())
  {
    options.kind = QStringLiteral("footprint");
    return AddPackageCopy(package, options);
  }
  if (oPackage3d* package3d = asset->AsPackage3d())
    return AddPackage3dCopy(package3d, keepUrn, true);
  if (oSymbol* symbol = asset->AsSymbol())
  {
    options.kind = QStringLiteral("symbol");
    return AddSymbolCopy(symbol, options);
  }
  return nullptr;
}

// ---- managed library merge ----

namespace
{
QVector<oLibraryAsset*> AssetsOf(oLibrary* library, int kind)
{
  QVector<oLibraryAsset*> assets;
  cObjListBase* list = nullptr;
  switch (kind)
  {
  case 0: list = &library->DeviceSets(); break;
  case 1: list = &library->Packages(); break;
  default: list = &library->Symbols(); break;
  }
  cObjListIterator<oAny*> it;
  for (it.Begin(*list); it.Current(); it.Next())
    if (oLibraryAsset* asset = it.Current()->AsLibraryAsset())
      assets << asset;
  return assets;
}

// The asset of the kind (0 device sets, 1 packages, 2 symbols) with the URN
// apart from its version.
oLibraryAsset* FindOfKindByUrn(const oLibrary* library, int kind, const QString& urn)
{
  if (urn.isEmpty())
    return nullptr;
  switch (kind)
  {
  case 0: return library->FindDeviceSetByUrn(urn, false);
  case 1: return library->FindPackageByUrn(urn, false);
  default: return library->FindSymbolByUrn(urn, false);
  }
}

QVector<oPackage3d*> Packages3dOf(oLibrary* library)
{
  QVector<oPackage3d*> packages;
  cObjListIterator<oPackage3d*> it;
  for (it.Begin(library->Packages3d()); it.Current(); it.Next())
    packages << it.Current();
  return packages;
}

const char* const kMergeKinds[] = {"device", "footprint", "symbol"};

// Steps 3 and 4 of the merge: the symbols (kind 2) or packages (kind 1) of
// the latest library that are new or changed relative to the ancestor.
bool MergeChangedAssets(oLibrary* local, oLibrary* ancestor, oLibrary* latest, int kind)
{
  const QVector<oLibraryAsset*> incoming = AssetsOf(latest, kind);
  QSet<const oLibraryAsset*> attention;
  for (const oLibraryAsset* asset : incoming)
    if (oLibrary::NeedsAttention(local, FindOfKindByUrn(ancestor, kind, asset->GetUrn()), asset))
      attention.insert(asset);
  const QString word = QString::fromLatin1(kMergeKinds[kind]);
  int position = 0;
  for (oLibraryAsset* asset : incoming)
  {
    const oLibraryAsset* before = FindOfKindByUrn(ancestor, kind, asset->GetUrn());
    if (before && before->IsEqual(*asset))
      continue;
    tAssetCopyOptions options;
    options.keepUrn = true;
    options.kind = word;
    if (attention.contains(asset))
      options.conflict = ++position;
    options.conflicts = attention.size();
    bool kept = false;
    oLibraryAsset* result = nullptr;
    if (kind == 2)
      result = local->AddSymbolCopy(asset->AsSymbol(), options, &kept);
    else
      result = local->AddPackageCopy(asset->AsPackage(), options, &kept);
    if (!result)
      return false;
    if (kept)
    {
      tAssetCopyOptions back = options;
      back.keepUrn = false;
      if (kind == 2)
        latest->AddSymbolCopy(result->AsSymbol(), back);
      else
        latest->AddPackageCopy(result->AsPackage(), back);
    }
  }
  return true;
}

// Steps 7, 9 and 10: assets of the ancestor that the latest library no
// longer has leave the local library unless used there or kept by the user.
void RemoveDroppedAssets(oLibrary* local, oLibrary* ancestor, oLibrary* latest, int kind,
                         const QHash<const oLibraryAsset*, bool>& editedAtStart)
{
  static const char* const questions[] = {
      QT_TRANSLATE_NOOP("o_library", "The device %1 (%2) was removed from the latest version of the library, but has "
                                     "local edits. Would you like to keep it in the library?"),
      QT_TRANSLATE_NOOP("o_library", "The footprint %1 (%2) was removed from the latest version of the library, but "
                                     "has local edits. Would you like to keep it in the library?"),
      QT_TRANSLATE_NOOP("o_library", "The symbol %1 (%2) was removed from the latest version of the library, but has "
                                     "local edits. Would you like to keep it in the library?"),
  };
  for (const oLibraryAsset* gone : AssetsOf(ancestor, kind))
  {
    if (gone->GetUrn().isEmpty() || FindOfKindByUrn(latest, kind, gone->GetUrn()))
      continue;
    oLibraryAsset* asset = FindOfKindByUrn(local, kind, gone->GetUrn());
    if (!asset || asset->IsInUse())
      continue;
    const bool edited = kind == 0 ? editedAtStart.value(asset, false) : asset->IsManaged() && asset->IsLocallyModified();
    if (edited && ShowMessage(MSG_WARNING | MSG_YES | MSG_NO,
                              Tr(questions[kind]).arg(asset->GetName(), asset->GetUrn())) == MSG_YES)
      continue;
    local->RemoveChild(asset, false);
  }
}

// Sets the locally-modified flag of a local asset as one undoable change.
void SetLocallyModifiedFlag(oLibraryAsset* asset, bool on)
{
  if (!asset || asset->IsLocallyModified() == on)
    return;
  if (oDrawing* drawing = asset->GetDrawing())
    drawing->ModifyWithUndo(asset, [asset, on]() { asset->SetLocallyModified(on); });
  else
    asset->SetLocallyModified(on);
}
}  // namespace

bool oLibrary::NeedsAttention(const oLibrary* local, const oLibraryAsset* ancestorAsset,
                              const oLibraryAsset* latestAsset)
{
  if (!local || !latestAsset)
    return false;
  if (ancestorAsset && ancestorAsset->IsEqual(*latestAsset))
    return false;
  const tCounterparts counterparts = FindCounterpart(*local, *latestAsset, QString(), true);
  if (counterparts.secondary)
    return true;
  if (!counterparts.primary || counterparts.primary->IsEqual(*latestAsset))
    return false;
  QString reason;
  return IsInTheWay(counterparts.primary, *latestAsset, reason);
}

bool oLibrary::ConfirmRemoteChange(oLibrary* latest, oLibraryAsset* latestAsset, const oLibraryAsset* ancestorAsset,
                                   const QString& kind)
{
  bool keep = false;
  if (oLibraryAsset::UrnVersion(ancestorAsset->GetUrn()) != oLibraryAsset::UrnVersion(latestAsset->GetUrn()))
    keep = ShowMessage(MSG_WARNING | MSG_YES | MSG_NO,
                       Tr("The %1 %2 (%3) was removed from the local version of the library, but the device has "
                          "been modified in the remote version of the library. Would you like to continue the "
                          "update and add the remote version of the %1?")
                           .arg(kind, ancestorAsset->GetName(), ancestorAsset->GetUrn())) == MSG_YES;
  if (!keep)
    latest->RemoveChild(latestAsset, false);
  return keep;
}

bool oLibrary::MergeLatest(oLibrary* local, oLibrary* ancestor, oLibrary* latest)
{
  if (!local || !ancestor || !latest)
    return false;

  // 1. Which device sets were managed and locally edited at the start.
  QHash<const oLibraryAsset*, bool> editedAtStart;
  for (oLibraryAsset* set : AssetsOf(local, 0))
    editedAtStart.insert(set, set->IsManaged() && set->IsLocallyModified());

  // 2. Assets removed locally that the latest version still has: device
  // sets, then 3D packages, then packages, then symbols.
  auto removedLocally = [&](int kind) {
    for (const oLibraryAsset* before : AssetsOf(ancestor, kind))
    {
      oLibraryAsset* now = FindOfKindByUrn(latest, kind, before->GetUrn());
      if (now && !FindOfKindByUrn(local, kind, before->GetUrn()))
        ConfirmRemoteChange(latest, now, before, QString::fromLatin1(kMergeKinds[kind]));
    }
  };
  removedLocally(0);
  for (const oPackage3d* before : Packages3dOf(ancestor))
  {
    if (before->GetUrn().isEmpty())
      continue;
    oPackage3d* now = latest->FindPackage3d(before->GetUrn(), false);
    if (now && !local->FindPackage3d(before->GetUrn(), false) &&
        oLibraryAsset::UrnVersion(before->GetUrn()) == oLibraryAsset::UrnVersion(now->GetUrn()))
      latest->RemoveChild(now, false);
  }
  removedLocally(1);
  removedLocally(2);

  // 3. and 4. Symbols, then packages.
  if (!MergeChangedAssets(local, ancestor, latest, 2) || !MergeChangedAssets(local, ancestor, latest, 1))
    return false;

  // 5. 3D packages.
  for (oPackage3d* package3d : Packages3dOf(latest))
  {
    const oPackage3d* before = package3d->GetUrn().isEmpty() ? nullptr : ancestor->FindPackage3d(package3d->GetUrn(), false);
    if (before && before->IsEqual(*package3d))
      continue;
    bool kept = false;
    oPackage3d* result = local->AddPackage3dCopy(package3d, true, true, &kept);
    if (!result)
      return false;
    if (kept)
      latest->AddPackage3dCopy(result, false, true);
  }

  // 6. Device sets.
  for (oLibraryAsset* incoming : AssetsOf(latest, 0))
  {
    const oLibraryAsset* before = FindOfKindByUrn(ancestor, 0, incoming->GetUrn());
    if (before && before->IsEquivalent(*incoming))
      continue;
    const tCounterparts pair = FindCounterpart(*local, *incoming, QStringLiteral("device"), true);
    oLibraryAsset* counterparts[] = {pair.primary, pair.secondary};
    bool formerFlags[] = {false, false};
    for (int i = 0; i < 2; ++i)
    {
      oLibraryAsset* asset = counterparts[i];
      if (!asset)
        continue;
      formerFlags[i] = asset->IsLocallyModified();
      SetLocallyModifiedFlag(asset, editedAtStart.value(asset, false) && !asset->IsEquivalent(*incoming));
    }
    if (!local->UpdateDeviceSet(incoming->AsDeviceSet()))
    {
      for (int i = 0; i < 2; ++i)
        if (counterparts[i])
          SetLocallyModifiedFlag(counterparts[i], counterparts[i]->IsManaged() && formerFlags[i]);
      return false;
    }
  }

  // 7. Device sets the latest version dropped.
  RemoveDroppedAssets(local, ancestor, latest, 0, editedAtStart);

  // 8. 3D packages the latest version dropped.
  for (const oPackage3d* gone : Packages3dOf(ancestor))
  {
    if (gone->GetUrn().isEmpty() || latest->FindPackage3d(gone->GetUrn(), false))
      continue;
    oPackage3d* package3d = local->FindPackage3d(gone->GetUrn(), false);
    if (package3d && !package3d->IsInUse())
      local->RemoveChild(package3d, false);
  }

  // 9. Symbols, 10. packages the latest version dropped.
  RemoveDroppedAssets(local, ancestor, latest, 2, editedAtStart);
  RemoveDroppedAssets(local, ancestor, latest, 1, editedAtStart);
  return true;
}

bool MergeLatestIntoDrawing(oDrawing* editorDrawing, oDrawing* ancestorDrawing, oDrawing* latestDrawing)
{
  if (!editorDrawing || !ancestorDrawing || !latestDrawing)
    return false;
  cUndoStepScope step(*editorDrawing, Tr("Merge"));
  const bool merged = oLibrary::MergeLatest(editorDrawing->GetLibrary(), ancestorDrawing->GetLibrary(),
                                            latestDrawing->GetLibrary());
  // A cancelled merge keeps what it changed so far inside the step.
  step.Commit();
  return merged;
}
