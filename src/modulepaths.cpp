// Module-instance paths, hierarchical part names and the global sheet
// numbering over a schematic and its modules.
#include "modulepaths.h"

#include "nametable.h"
#include "o_part.h"
#include "o_schematic.h"
#include "o_segment.h"
#include "o_sheet.h"

#include <QStringList>

namespace ModuleSeams
{
tServices& Services()
{
  static tServices services;
  return services;
}

oSchematicBase* ModuleOf(const oAny* moduleInstance)
{
  return moduleInstance && Services().moduleOf ? Services().moduleOf(moduleInstance) : nullptr;
}

int OffsetOf(const oAny* moduleInstance)
{
  return moduleInstance && Services().offsetOf ? Services().offsetOf(moduleInstance) : 0;
}
}  // namespace ModuleSeams

namespace
{
// The module that the innermost instance of the path instantiates.
oSchematicBase* InnermostModule(const tModulePath& path)
{
  return path.isEmpty() ? nullptr : ModuleSeams::ModuleOf(path.first());
}

// The sheet count of a schematic base (live sheets).
int SheetCountOf(const oSchematicBase* container) { return container ? container->SheetCount() : 0; }
}  // namespace

// ---- names ----

QString HierarchicalPartName(const QString& partName, const QString& instanceName, int offset)
{
  return MakeOffsetName(partName, instanceName, offset);
}

QString HierarchicalPartName(const oAny* moduleInstance, const QString& partName)
{
  if (!moduleInstance)
    return partName;
  return HierarchicalPartName(partName, moduleInstance->GetName(), ModuleSeams::OffsetOf(moduleInstance));
}

QString HierarchicalPartName(const tModulePath& path, const QString& partName)
{
  QString name = partName;
  for (const oAny* instance : path)
    name = HierarchicalPartName(instance, name);
  return name;
}

QString ModulePathText(const tModulePath& path)
{
  QStringList names;
  for (int i = path.size() - 1; i >= 0; --i)
    names.append(path.at(i)->GetName());
  return names.join(QLatin1Char(':'));
}

// ---- paths ----

void CollectModulePaths(tModulePathList& paths, const oSchematicBase* container, const tModulePath& path)
{
  if (!container)
    return;
  if (!container->AsSchematic())
    paths.append(path);
  cObjListIterator<oSheet*> sheet;
  for (sheet.Begin(container->Sheets()); sheet.Current(); sheet.Next())
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(sheet.Current()->ModInsts()); it.Current(); it.Next())
    {
      const oSchematicBase* module = ModuleSeams::ModuleOf(it.Current());
      // The hierarchy has no cycles; a module met again on the path would
      // be one, and is not entered.
      if (!module || module == container)
        continue;
      bool cycle = false;
      for (const oAny* outer : path)
        if (ModuleSeams::ModuleOf(outer) == module)
          cycle = true;
      if (cycle)
        continue;
      tModulePath longer;
      longer.reserve(path.size() + 1);
      longer.append(it.Current());
      longer += path;
      CollectModulePaths(paths, module, longer);
    }
  }
}

tModulePathCache& oSchematic::GetModulePathCache()
{
  if (m_modulePaths.paths.isEmpty() || m_modulePaths.dirty)
  {
    m_modulePaths.paths.clear();
    m_modulePaths.cursor = -1;
    CollectModulePaths(m_modulePaths.paths, m_modulePaths.owner ? m_modulePaths.owner : this, tModulePath());
    m_modulePaths.dirty = false;
  }
  m_modulePaths.cursor = -1;
  return m_modulePaths;
}

int oSchematic::CollectHierarchicalParts(tHierarchicalParts& parts, const oSchematicBase* module,
                                         const oAny* moduleInstance, const oPart* part)
{
  tModulePathCache& cache = GetModulePathCache();
  while (cache.Advance())
  {
    const tModulePath& path = cache.Current();
    const oSchematicBase* inner = InnermostModule(path);
    if (!inner)
      continue;
    if (module && inner != module)
      continue;
    if (moduleInstance && !path.contains(const_cast<oAny*>(moduleInstance)))
      continue;
    cObjListIterator<oPart*> it;
    for (it.Begin(inner->Parts()); it.Current(); it.Next())
    {
      if (part && it.Current() != part)
        continue;
      parts.insert(HierarchicalPartName(path, it.Current()->GetName()),
                   // Module instances select no assembly variant: no entry.
                   qMakePair(it.Current(), static_cast<oVariant*>(nullptr)));
    }
  }
  return cache.paths.size();
}

void oSchematic::CollectPartRenamesForModInst(QHash<QString, QString>& renames, const oAny* moduleInstance,
                                              const QString& newName, int newOffset)
{
  tModulePathCache& cache = GetModulePathCache();
  while (cache.Advance())
  {
    const tModulePath& path = cache.Current();
    if (!moduleInstance || !path.contains(const_cast<oAny*>(moduleInstance)))
      continue;
    const oSchematicBase* inner = InnermostModule(path);
    if (!inner)
      continue;
    cObjListIterator<oPart*> it;
    for (it.Begin(inner->Parts()); it.Current(); it.Next())
    {
      const QString partName = it.Current()->GetName();
      const QString oldName = HierarchicalPartName(path, partName);
      QString name = partName;
      for (const oAny* instance : path)
        name = instance == moduleInstance ? HierarchicalPartName(name, newName, newOffset)
                                          : HierarchicalPartName(instance, name);
      renames.insert(name, oldName);
    }
  }
}

void oSchematic::CollectPartRenamesForPart(QHash<QString, QString>& renames, const oPart* part,
                                           const QString& newName)
{
  const oAny* owner = part ? part->GetParent() : nullptr;
  if (!owner || !owner->AsSchematicBase() || owner->AsSchematic())
    return;
  const oSchematicBase* module = owner->AsSchematicBase();
  tModulePathCache& cache = GetModulePathCache();
  while (cache.Advance())
  {
    const tModulePath& path = cache.Current();
    if (InnermostModule(path) != module)
      continue;
    renames.insert(HierarchicalPartName(path, newName), HierarchicalPartName(path, part->GetName()));
  }
}

int oSchematic::GetGlobalSheetNumber(const tSheetRef& ref) const
{
  const int own = SheetCount();
  if (ref.module.isEmpty())
    return std::min(ref.number, own + 1);
  int start = own;
  for (const oSchematicBase* module : ModuleVector())
  {
    const int count = SheetCountOf(module);
    if (module->GetName() == ref.module)
      return start + std::min(ref.number, count + 1);
    start += count;
  }
  return 0;
}

int oSchematic::GetGlobalSheetIndex(const oSheet* sheet) const
{
  auto position = [sheet](const oSchematicBase* container) {
    int number = 0;
    cObjListIterator<oSheet*> it;
    for (it.Begin(container->Sheets()); it.Current(); it.Next())
    {
      ++number;
      if (it.Current() == sheet)
        return number;
    }
    return 0;
  };
  if (const int own = position(this))
    return own;
  int start = SheetCount();
  for (const oSchematicBase* module : ModuleVector())
  {
    if (const int inModule = position(module))
      return start + inModule;
    start += SheetCountOf(module);
  }
  return 0;
}

void oSchematic::CollectModulePinRefs(QVector<oAny*>& pinRefs) const
{
  for (const oSchematicBase* module : ModuleVector())
  {
    cObjListIterator<oSheet*> sheet;
    for (sheet.Begin(module->Sheets()); sheet.Current(); sheet.Next())
    {
      cObjListIterator<oAny*> net;
      for (net.Begin(sheet.Current()->Nets()); net.Current(); net.Next())
        for (cObjListBase* list : net.Current()->GetChildLists())
        {
          cObjListIterator<oAny*> segment;
          for (segment.Begin(*list); segment.Current(); segment.Next())
          {
            const oSegment* owner = segment.Current()->AsSegment();
            if (!owner)
              continue;
            cObjListIterator<oAny*> child;
            for (child.Begin(owner->Children()); child.Current(); child.Next())
              if (child.Current()->AsPinRef())
                pinRefs.append(child.Current());
          }
        }
    }
  }
}

QString oSchematicBase::ModInstNameOfHierarchicalName(const QString& name, const QString& partName,
                                                      const oSchematicBase* module) const
{
  const int offset = NameOffset(name, partName);
  if (offset > 0)
  {
    cObjListIterator<oSheet*> sheet;
    for (sheet.Begin(Sheets()); sheet.Current(); sheet.Next())
    {
      cObjListIterator<oAny*> it;
      for (it.Begin(sheet.Current()->ModInsts()); it.Current(); it.Next())
        if (ModuleSeams::ModuleOf(it.Current()) == module && ModuleSeams::OffsetOf(it.Current()) == offset)
          return it.Current()->GetName();
    }
  }
  const int colon = name.lastIndexOf(QLatin1Char(':'));
  return colon < 0 ? name : name.left(colon);
}
