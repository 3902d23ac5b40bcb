// Module-instance paths, hierarchical part names and the global sheet
// numbering over a schematic and its modules.
#include "modulepaths.h"

#include "nametable.h"
#include "o_modinst.h"
#include "o_net.h"
#include "o_part.h"
#include "o_schematic.h"
#include "o_segment.h"
#include "o_sheet.h"

#include <QStringList>

namespace
{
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
  const oModInst* instance = moduleInstance->AsModInst();
  return HierarchicalPartName(partName, moduleInstance->GetName(), instance ? instance->GetOffset() : 0);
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

// ---- sheets and pin references of the modules ----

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
      for (const oNet* net : sheet.Current()->Nets().Items())
        for (oAny* member : net->SegmentMembers())
          if (member->AsPinRef())
            pinRefs.append(member);
    }
  }
}
