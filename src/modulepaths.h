// Module-instance paths and hierarchical part names.
//
// A module is placed on a sheet through a module instance, and a module's
// sheets may hold instances of further modules. Every chain of module
// instances from the main schematic down to a module is a module-instance
// path; each part inside a module exists once per path, under a
// hierarchical name formed along the path (R5 through instance B is B:R5,
// through an instance with offset 100 it is R105).
//
// The schematic keeps every path in a cache (tModulePathCache) that is built
// on first request and rebuilt after it was marked dirty (module-instance
// notifications, changes of the schematic). The hierarchy has no cycles.
//
// Module instances are not built yet (a schematic's modules and module
// instances are skipped when read): no module instance places a module or
// carries an offset, so the schematic has no module-instance paths and no
// part has a hierarchical name through a path. What does not need a module
// instance works: names formed by hand, the global sheet numbering over the
// modules and the pin references inside them.
#pragma once

#include <QHash>
#include <QMultiHash>
#include <QPair>
#include <QString>
#include <QVector>

class oAny;
class oPart;
class oSchematic;
class oSchematicBase;
class oVariant;

// A module-instance path: the module instances, innermost first.
using tModulePath = QVector<oAny*>;
using tModulePathList = QVector<tModulePath>;

// Hierarchical part name -> (part, the part's variant entry for the variant
// the innermost instance selects). Several entries of one name may exist; a
// lookup finds the one entered last.
using tHierarchicalParts = QMultiHash<QString, QPair<oPart*, oVariant*>>;

struct tModulePathCache
{
  tModulePathList paths;
  oSchematic* owner = nullptr;
  bool dirty = true;
  int cursor = -1;  // -1: before the first path

  // Moves the cursor to the next path; false when it has passed the last.
  bool Advance() { return ++cursor < paths.size(); }
  const tModulePath& Current() const { return paths.at(cursor); }
};

// The name of a part through one module instance: with an offset above 0
// and a name without ':', the name's trailing number plus the offset (the
// offset as number when it has none); otherwise instance name ':' name.
QString HierarchicalPartName(const QString& partName, const QString& instanceName, int offset);
// The same through the instance object (its name; no instance carries an
// offset).
QString HierarchicalPartName(const oAny* moduleInstance, const QString& partName);
// The name along a whole path (innermost instance first).
QString HierarchicalPartName(const tModulePath& path, const QString& partName);

// Appends the paths below the container (a schematic or module): the path
// so far when the container is a module; no module instance leads further.
void CollectModulePaths(tModulePathList& paths, const oSchematicBase* container, const tModulePath& path);

// The instance names of the path, outermost first, joined by ':'.
QString ModulePathText(const tModulePath& path);
