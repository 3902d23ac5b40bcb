// Module-instance paths and hierarchical part names.
//
// A module is placed on a sheet through a module instance, and a module's
// sheets may hold instances of further modules. Every chain of module
// instances from the main schematic down to a module is a module-instance
// path; a part inside a module has a hierarchical name formed along the
// path (R5 through instance B is B:R5, through an instance with offset 100
// it is R105).
//
// Here: names formed along a given path, the global sheet numbering over
// the modules and the pin references inside them. The paths themselves come
// from oSchematic::GetInstancePaths.
#pragma once

#include <QString>
#include <QVector>

class oAny;

// A module-instance path: the module instances, innermost first.
using tModulePath = QVector<oAny*>;

// The name of a part through one module instance: with an offset above 0
// and a name without ':', the name's trailing number plus the offset (the
// offset as number when it has none); otherwise instance name ':' name.
QString HierarchicalPartName(const QString& partName, const QString& instanceName, int offset);
// The same through the instance object (its name and offset).
QString HierarchicalPartName(const oAny* moduleInstance, const QString& partName);
// The name along a whole path (innermost instance first).
QString HierarchicalPartName(const tModulePath& path, const QString& partName);

// The instance names of the path, outermost first, joined by ':'.
QString ModulePathText(const tModulePath& path);
