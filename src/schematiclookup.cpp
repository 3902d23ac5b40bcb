#include "schematiclookup.h"

#include "o_module.h"

#include "modulepaths.h"
#include "o_device.h"
#include "o_deviceset.h"
#include "o_instance.h"
#include "o_modinst.h"
#include "o_net.h"
#include "o_part.h"
#include "o_schematic.h"
#include "o_segment.h"
#include "o_sheet.h"
#include "o_symbol.h"
#include "o_variant.h"
#include "objlist.h"

#include <QSet>

namespace
{
// The live objects of a list in order (works for element types that are
// only declared here).
QVector<oAny*> LiveObjects(const cObjListBase& list) { return list.ToVector(); }

// The schematic itself, then its modules.
QVector<const oSchematicBase*> ContainersOf(const oSchematic* schematic)
{
  QVector<const oSchematicBase*> result;
  if (!schematic)
    return result;
  result.append(schematic);
  for (oSchematicBase* module : schematic->ModuleVector())
    result.append(module);
  return result;
}

// The containers whose parts and sheets a use question walks: a schematic
// with its modules, or the module alone.
QVector<const oSchematicBase*> UseScope(const oSchematicBase* container)
{
  if (const oSchematic* schematic = container ? container->AsSchematic() : nullptr)
    return ContainersOf(schematic);
  QVector<const oSchematicBase*> result;
  if (container)
    result.append(container);
  return result;
}

int NetClassOf(const oAny* net)
{
  const oNet* asNet = net ? net->AsNet() : nullptr;
  return asNet ? asNet->GetNetClass() : -1;
}

// The net of that name on the sheets of the container, in sheet order.
const oAny* FindNetIn(const oSchematicBase* container, const QString& name)
{
  for (oSheet* sheet : container->SheetVector())
  {
    for (oAny* net : LiveObjects(sheet->Nets()))
      if (net->GetName() == name)
        return net;
  }
  return nullptr;
}
}  // namespace

// ---- oSchematicBase: sheets ----

oSheet* oSchematicBase::GetSheet(int number) const
{
  const QVector<oSheet*> sheets = SheetVector();
  if (sheets.isEmpty())
    return nullptr;
  if (number < 1)
    return sheets.first();
  return number <= sheets.size() ? sheets.at(number - 1) : nullptr;
}

int oSchematicBase::GetSheetNumber(const oSheet* sheet) const
{
  if (!sheet)
    return 0;
  const QVector<oSheet*> sheets = SheetVector();
  const int index = sheets.indexOf(const_cast<oSheet*>(sheet));
  return index < 0 ? 0 : index + 1;
}

oSheet* oSchematicBase::FindSheetOfPart(const oPart* part, const oGate* gate) const
{
  if (!part)
    return nullptr;
  for (oSheet* sheet : SheetVector())
  {
    cObjListIterator<oInstance*> it;
    for (it.Begin(sheet->Instances()); it.Current(); it.Next())
    {
      const oInstance* instance = it.Current();
      if (instance->GetPart() == part && (!gate || instance->GetGate() == gate))
        return sheet;
    }
  }
  return nullptr;
}

// ---- oSchematicBase: nets ----

oNet* oSchematicBase::FindNet(const QString& name) const
{
  const oAny* net = FindNetIn(this, name);
  return net ? const_cast<oAny*>(net)->AsNet() : nullptr;
}

int oSchematicBase::GetNetClassOfNet(const QString& name, int defaultClass) const
{
  const oAny* net = FindNetIn(this, name);
  return net ? NetClassOf(net) : defaultClass;
}

bool oSchematicBase::IsNetInAnyBus(const QString& netName) const
{
  for (oSheet* sheet : SheetVector())
    if (sheet->IsNetInAnyBus(netName))
      return true;
  return false;
}

// ---- oSchematicBase: parts ----

bool oSchematicBase::IsHierarchicalPartName(const QString& name)
{
  if (oSchematicBase::FindPart(name, false, nullptr))
    return false;
  const oSchematic* schematic = TopSchematic();
  if (!schematic)
    return false;
  // The parts of the module that each path's first instance places, named
  // through the path.
  for (const QVector<oModInst*>& path : schematic->GetInstancePaths())
  {
    const oModule* module = path.first()->GetModule();
    if (!module)
      continue;
    cObjListIterator<oPart*> part;
    for (part.Begin(module->Parts()); part.Current(); part.Next())
    {
      QString hierarchical = part.Current()->GetName();
      module->GetHierarchicalPartName(path, hierarchical);
      if (hierarchical == name)
        return true;
    }
  }
  return false;
}

// ---- oSchematicBase: assembly-variant definitions ----

oVariantDef* oSchematicBase::FindVariantDef(const QString& name) const
{
  cObjListIterator<oVariantDef*> it;
  for (it.Begin(m_variantDefs); it.Current(); it.Next())
    if (it.Current()->GetName().compare(name, Qt::CaseInsensitive) == 0)
      return it.Current();
  return nullptr;
}

oVariantDef* oSchematicBase::GetVariantDef(int number) const
{
  const QVector<oVariantDef*> definitions = m_variantDefs.Items();
  if (number < 1 || number > definitions.size())
    return nullptr;
  return definitions.at(number - 1);
}

int oSchematicBase::GetVariantDefNumber(const QString& name) const
{
  if (name.isEmpty())
    return 0;
  const QVector<oVariantDef*> definitions = m_variantDefs.Items();
  for (int i = 0; i < definitions.size(); ++i)
    if (definitions.at(i)->GetName().compare(name, Qt::CaseInsensitive) == 0)
      return i + 1;
  // A name no definition has: no position (the same answer as for no name).
  return 0;
}

QString oSchematicBase::GetVariantDefName(int number) const
{
  const oVariantDef* definition = GetVariantDef(number);
  return definition ? definition->GetName() : QString(QLatin1String(""));
}

QStringList oSchematicBase::GetVariantDefNames(bool withEmpty) const
{
  QStringList names;
  if (withEmpty)
    names.append(QString(QLatin1String("")));
  for (oVariantDef* definition : m_variantDefs.Items())
    names.append(definition->GetName());
  return names;
}

// ---- oSchematicBase: segments ----

int oSchematicBase::ClassifySegmentSpread(const oSegment* segment) const
{
  const oAny* self = segment;
  const oAny* owner = self ? self->GetParent() : nullptr;
  if (!owner)
    return SPREAD_SINGLE_SEGMENT;

  int result = SPREAD_SINGLE_SEGMENT;
  for (cObjListBase* list : const_cast<oAny*>(owner)->GetChildLists())
  {
    for (oAny* child : list->ToVector())
      if (child != self && child->AsSegment())
        result = SPREAD_SEVERAL_SEGMENTS;
  }

  const bool isNet = owner->AsNet() != nullptr;
  const QString name = owner->GetName();
  int sheets = 0;
  for (oSheet* sheet : SheetVector())
  {
    const bool holds = isNet ? sheet->FindNet(name) != nullptr : sheet->FindBusByName(name) != nullptr;
    if (holds && ++sheets > 1)
    {
      result |= SPREAD_SEVERAL_SHEETS;
      break;
    }
  }
  return result;
}

// ---- oSchematicBase: parent ----

oSchematic* oSchematicBase::GetParentSchematic() const
{
  oAny* parent = GetParent();
  return parent ? parent->AsSchematic() : nullptr;
}

// ---- oSchematic: modules ----

oSchematicBase* oSchematic::LookupModule(const QString& name) const
{
  QString wanted = name;
  for (QChar& c : wanted)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
      c = QChar(c.unicode() - 'a' + 'A');
  const int point = wanted.lastIndexOf(QLatin1Char('.'));
  if (point >= 0)
  {
    const QString extension = wanted.mid(point);
    if (extension.toLower() == QLatin1String(".mod"))
      wanted = wanted.left(wanted.indexOf(extension));
  }
  for (oSchematicBase* module : ModuleVector())
    if (module->GetName() == wanted)
      return module;
  return nullptr;
}

oSchematicBase* oSchematic::FindModule(const QString& name) const { return LookupModule(name); }

// ---- oSchematic: parts and groups ----

oSchematicGroup* oSchematic::FindGroup(const QString& name) const
{
  cObjListIteratorBase it(Groups());
  for (; it.CurrentAny(); it.Next())
    if (it.CurrentAny()->GetName() == name)
      return it.CurrentAny()->AsSchematicGroup();
  return nullptr;
}

// ---- oSchematic: sheets ----

oSheet* oSchematic::FindSheetByRef(const tSheetRef& ref) const
{
  if (ref.module.isEmpty())
    return GetSheet(ref.number);
  for (oSchematicBase* module : ModuleVector())
    if (module->GetName() == ref.module)
      return module->GetSheet(ref.number);
  return nullptr;
}

int oSchematic::GetTotalSheetCount() const
{
  int count = SheetCount();
  for (oSchematicBase* module : ModuleVector())
    count += module->SheetCount();
  return count;
}

// ---- oSchematic: nets ----

bool oSchematic::IsHierarchicalNetName(const QString& name) const
{
  // The text before a colon would name a module-instance path and the rest
  // a net of the module at its end; module instances place no module, so no
  // such path exists.
  Q_UNUSED(name);
  return false;
}

bool oSchematic::IsNetClassUsed(int netClass) const
{
  for (const oSchematicBase* container : ContainersOf(this))
  {
    for (oSheet* sheet : container->SheetVector())
      for (oAny* net : LiveObjects(sheet->Nets()))
        if (NetClassOf(net) == netClass)
          return true;
  }
  return false;
}

QStringList oSchematic::FindModuleCycle() const
{
  QVector<oSchematicBase*> cyclic;
  GetModulesInDependencyOrder(this, &cyclic);
  QStringList names;
  for (const oSchematicBase* module : cyclic)
    names.append(module->GetName());
  return names;
}

// ---- free queries ----

QVector<const oSchematicBase*> GetModulesPlacedBy(const oSchematic* schematic, const oSchematicBase* module)
{
  Q_UNUSED(schematic);
  QVector<const oSchematicBase*> placed;
  for (const oSheet* sheet : module->SheetVector())
  {
    cObjListIterator<oModInst*> it;
    for (it.Begin(sheet->ModInsts()); it.Current(); it.Next())
    {
      const oSchematicBase* found = it.Current()->GetModule();
      if (found && !placed.contains(found))
        placed.append(found);
    }
  }
  return placed;
}

QVector<oSchematicBase*> GetModulesInDependencyOrder(const oSchematic* schematic, QVector<oSchematicBase*>* cyclic)
{
  // A module comes after the modules that its module instances place.
  if (!schematic)
  {
    if (cyclic)
      cyclic->clear();
    return {};
  }
  return OrderModulesByDependency(
      schematic->ModuleVector(),
      [schematic](const oSchematicBase* module) { return GetModulesPlacedBy(schematic, module); }, cyclic);
}

oPin* FindPinOfPad(oSchematicBase* container, const oAny* element, const oAny* pad, oInstance** instance)
{
  if (instance)
    *instance = nullptr;
  if (!container || !element || !pad)
    return nullptr;
  oPart* part = container->oSchematicBase::FindPart(element->GetName(), false, nullptr);
  if (!part || !part->GetDevice())
    return nullptr;
  QString gateName;
  const QString pinName = part->GetDevice()->FindPinByContactName(pad->GetName(), gateName);
  if (gateName.isEmpty())
    return nullptr;
  oDeviceSet* deviceSet = part->GetDeviceSet();
  const oGate* gate = deviceSet ? deviceSet->FindGate(gateName) : nullptr;
  oInstance* placed = gate ? container->FindInstance(part, gate) : nullptr;
  oSymbol* symbol = placed ? placed->GetSymbol() : nullptr;
  oPin* pin = symbol ? symbol->FindPin(pinName) : nullptr;
  if (pin && instance)
    *instance = placed;
  return pin;
}

bool SchematicUses(const oSchematicBase* container, const oAny* object, bool flag)
{
  if (!container || !object)
    return false;
  const QVector<const oSchematicBase*> scope = UseScope(container);

  if (object->AsLibrary() || object->AsDeviceSet())
  {
    for (const oSchematicBase* base : scope)
    {
      cObjListIterator<oPart*> it;
      for (it.Begin(base->Parts()); it.Current(); it.Next())
      {
        const oDevice* device = it.Current()->GetDevice();
        const oDeviceSet* deviceSet = device ? device->GetDeviceSet() : nullptr;
        if (!deviceSet)
          continue;
        if (object->AsDeviceSet() ? deviceSet == object : deviceSet->GetLibrary() == object)
          return true;
      }
    }
    return false;
  }
  if (object->AsLayer())
  {
    for (const oSchematicBase* base : scope)
      for (oSheet* sheet : base->SheetVector())
        if (sheet->Uses(object, true))
          return true;
    return false;
  }
  if (const oPart* part = object->AsPart())
  {
    for (oSheet* sheet : container->SheetVector())
    {
      cObjListIterator<oInstance*> it;
      for (it.Begin(sheet->Instances()); it.Current(); it.Next())
        if (it.Current()->GetPart() == part)
          return true;
    }
    return false;
  }
  return container->oAny::Uses(object, flag);
}

namespace
{
void CollectPathsThrough(const oSchematicBase* container, const QVector<oModInst*>& outer,
                         QSet<const oSchematicBase*>& entered, QVector<QVector<oModInst*>>& paths)
{
  for (const oSheet* sheet : container->SheetVector())
  {
    cObjListIterator<oModInst*> it;
    for (it.Begin(sheet->ModInsts()); it.Current(); it.Next())
    {
      QVector<oModInst*> path{it.Current()};
      path += outer;
      paths.append(path);
      const oSchematicBase* module = it.Current()->GetModule();
      if (!module || entered.contains(module))
        continue;
      entered.insert(module);
      CollectPathsThrough(module, path, entered, paths);
      entered.remove(module);
    }
  }
}
}  // namespace

QVector<QVector<oModInst*>> oSchematic::GetInstancePaths() const
{
  QVector<QVector<oModInst*>> paths;
  QSet<const oSchematicBase*> entered;
  CollectPathsThrough(this, {}, entered, paths);
  return paths;
}
