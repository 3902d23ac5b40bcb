// Bus names and aliases over all sheets of a schematic or module: finding a
// bus by name or alias, telling an alias that stands for other nets, the
// answer the bus and NAME commands act on, the conflict text and renaming a
// bus on every sheet.

#include "o_schematic.h"

#include "busnames.h"
#include "messages.h"
#include "nametable.h"
#include "o_bus.h"
#include "o_sheet.h"
#include "sheetrename.h"

#include <QCoreApplication>

namespace
{
QString Tr(const char* text) { return QCoreApplication::translate("o_schema", text); }

// The live segments of the bus.
int SegmentCount(const oBus* bus) { return const_cast<oBus*>(bus)->Children().Count(); }
}  // namespace

oBus* oSchematicBase::FindBusByName(const QString& busName, const oBus* skip) const
{
  if (NormalizeBusName(busName).isEmpty())
    return nullptr;
  for (oSheet* sheet : SheetVector())
    if (oBus* bus = sheet->FindBusByName(busName, skip))
      return bus;
  return nullptr;
}

oBus* oSchematicBase::FindBusBySynonym(const QString& busName, const oBus* skip) const
{
  for (oSheet* sheet : SheetVector())
    if (oBus* bus = sheet->FindBusBySynonym(busName, skip))
      return bus;
  return nullptr;
}

bool oSchematicBase::HasBusAliasConflict(const QString& busName, const oBus* bus, bool oneSegment)
{
  // The table is filled again from every bus of every sheet; the bus handed
  // over only tells which table to refill.
  oBus probe;
  RebuildNameTable(&probe);
  const QStringList names = GetBusNameTable().GetAllNames();
  for (const QString& name : names)
  {
    if (!BusSynonymConflict(name, busName))
      continue;
    if (bus)
    {
      if (oneSegment)
      {
        if (SegmentCount(bus) <= 1)
          continue;
      }
      else if (name == bus->GetName() || FindBusByName(name, nullptr) == bus)
        continue;
    }
    return true;
  }
  return false;
}

int oSchematicBase::CheckBusName(const oBus* bus, const QString& busName, bool report)
{
  const oBus* namesake = FindBusBySynonym(busName, bus);
  if (!namesake)
    return FindBusByName(busName, bus) ? 2 : 0;
  if (!HasBusAliasConflict(busName, nullptr, false))
    return 2;
  if (report)
    ShowError(BusConflictMessage(busName, namesake));
  return 1;
}

bool oSchematicBase::RenameBus(const QString& oldName, const QString& newName)
{
  bool any = false;
  for (oSheet* sheet : SheetVector())
    if (SheetRename::RenameBus(sheet, oldName, newName))
      any = true;
  return any;
}

QString BusConflictMessage(const QString& busName, const oBus* bus)
{
  QString text = Tr("Error: Bus name conflict. ");
  cBusName wanted(busName);
  if (wanted.Parse() && !wanted.GetSynonym().isEmpty() && bus)
  {
    cBusName existing(bus->GetName());
    existing.Parse();
    text = Tr("Error: Bus alias already exists. \nBus %1 exists with nets %2, and you are trying to define a new "
              "bus with same alias but with nets %3")
               .arg(wanted.GetSynonym(), existing.GetText(), wanted.GetText());
  }
  return text;
}
