// Hierarchical modules: sub-schematics that the schematic places as blocks.
//
// A module has its own sheets, parts, nets, buses, groups and assembly-variant
// definitions (the schematic base), a rectangular frame centred on its origin
// and the ports on the edges of that frame. It keeps its own part, net and
// bus name tables, made on first use. The module element of the design file
// is read by XmlReadModule and written by oModule::WriteXml.
#pragma once

#include "o_schematic.h"

#include <QHash>
#include <QMap>
#include <QPair>
#include <QVector>
#include <QSet>

#include <functional>

#include <cstdint>
#include <memory>

class cXmlReader;
class oModInst;
class oPort;

constexpr int32_t MODULE_DEFAULT_WIDTH = 9753600;   // 30.48 mm
constexpr int32_t MODULE_DEFAULT_HEIGHT = 6502400;  // 20.32 mm
constexpr int32_t MODULE_MAX_SIZE = 320000000;      // 1000 mm

class oModule : public oSchematicBase
{
public:
  TALVO_KIND_CAST(Module)

  explicit oModule(oAny* parent = nullptr);
  oModule(const oModule& other);
  oModule& operator=(const oModule& other) = delete;
  ~oModule() override;

  // The other's base content, name, prefix and frame; the port list is
  // shared; name tables and instance binding are not taken over.
  void CopyFrom(const oModule& other);

  const QString& GetPrefix() const { return m_prefix; }
  // One undoable change; an equal prefix changes nothing.
  void SetPrefix(const QString& prefix);
  // Without undo (readers).
  void AssignPrefix(const QString& prefix) { m_prefix = prefix; }
  int32_t Width() const { return m_width; }
  int32_t Height() const { return m_height; }
  // Without undo (readers).
  void SetSize(int32_t width, int32_t height)
  {
    m_width = width;
    m_height = height;
  }
  // Changes the frame as one undoable change, enlarged first so that every
  // port stays on it; nothing when the result is the current size.
  void Resize(int32_t width, int32_t height);
  // The point of the frame at the side (0 bottom, 1 right, 2 top, other
  // left) and the offset along it.
  void GetPortPosition(int side, int32_t offset, int32_t& x, int32_t& y) const;

  cObjList<oPort*>& Ports() { return m_ports; }
  const cObjList<oPort*>& Ports() const { return m_ports; }
  // The first port named so, or a bus port with that member; null when none.
  oPort* FindPort(const QString& name) const;
  // The first port on the side at the offset; null when none.
  oPort* FindPortAt(int side, int32_t offset) const;

  // ---- hierarchical names (paths from the innermost instance outwards) ----

  // The part name as the flat design knows it through the path: each
  // instance in turn applies its name and offset (MakeOffsetName).
  void GetHierarchicalPartName(const QVector<oModInst*>& path, QString& name) const;
  // The net name through the path: at each instance a port of the current
  // name that reaches a net of the parent sheet gives that net's name and
  // class; otherwise the instance name and ":" are put in front.
  void GetHierarchicalNetName(const QVector<oModInst*>& path, QString& name, int& netClass) const;
  // A part of this module took a new name: the renames of its hierarchical
  // names along every instance path go up as part renames without object,
  // in an order in which no new name is still the old name of a rename not
  // yet passed on. Other notifications go to the schematic base.
  bool Notify(tNotification& notification) override;
  // For every path through an instance of this module, the net's name
  // carried up the path set to its class in the map.
  void CollectNetClasses(QHash<QString, int>& classes, const QString& netName, int netClass) const;

  // The modules that contain this one directly or through others (with the
  // flag, the module itself too).
  QSet<oModule*> GetDependentModules(bool includeSelf) const;

  // Whether the sheet (or the sheet of the selection group) may move into
  // this module: refused, with a message when asked, when a module instance
  // on it places this module or one that contains it.
  bool CanMoveGroupHere(oAny* object, bool report) const;
  // Whether the pasted content (a schematic or module) may be pasted into
  // this module: refused, with a message when asked, when a module instance
  // on one of its sheets places a module named as this one or as one that
  // contains it.
  bool CanPasteHere(const oAny* content, bool report) const;

  // ---- oSchematicBase ----

  cNameTable& GetPartNameTable() override;
  cNameTable& GetNetNameTable() override;
  cNameTable& GetBusNameTable() override;
  void RegisterName(oAny* object) override;
  bool CheckName(oAny* object, const QString& newName, tNameConflict* conflict) override;
  QString AdjustObjectText(oAny* object, const QString& text, const QString& prefix) override;

  // ---- oAny ----

  QString GetName() const override { return m_name; }
  void SetName(const QString& name) override { m_name = name; }
  bool CanChangeProperty(int propertyId) const override;
  bool ChangeName(const QString& value) override;
  bool SetProperties(tObjectProperties& properties) override;
  bool CanChangeObject(oAny* object, const QString& newName) override;
  // For parts, elements, module instances and groups: refills the part table
  // with every part's name (a name with '&' marks with each of its
  // alternative names), every module instance and every group; other kinds
  // as the schematic base.
  void RebuildNameTable(oAny* object) override;
  oAny* Duplicate() const override;
  bool Empty(int value = 0) const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  QString GetFileSuffix() const override;
  cObjListBase* FindList(const oAny* child) override;
  QString GetInfoText() override;
  QVector<cObjListBase*> GetChildLists() override;
  QString GetAttributeValue(const QString& name, const QString& value, int flag) const override;
  void GetProperties(tObjectProperties& properties, bool multiple = false) const override;
  QString GetClassName() const override;
  void AfterInsertChild(oAny* child) override;
  // From another module: a copy of each of its ports, each inserted as one
  // undoable insertion; then what the schematic base copies.
  void CopyChildrenFiltered(tCopyFilter& filter, oAny* source, const tTransform& transform) override;
  // Marks the module and everything in it for writing (a module instance
  // of it is being written), then lets each sheet mark what it needs.
  void AfterChange() override;
  const cBitSet& GetPropertyIds() const override;
  bool DeleteObject(oAny* child, int value = 0) override;
  void WriteXml(cXmlWriter& writer) const override;

private:
  // Brings the schematic's and the modules' tables of the object's kind up
  // to date.
  void RefreshTables(const oAny* object);

  QString m_name;
  QString m_prefix;
  int32_t m_width = MODULE_DEFAULT_WIDTH;
  int32_t m_height = MODULE_DEFAULT_HEIGHT;
  cObjList<oPort*> m_ports;
  std::unique_ptr<cNameTable> m_partNames;
  std::unique_ptr<cNameTable> m_netNames;
  std::unique_ptr<cNameTable> m_busNames;
};

// Reads one <module> element into a new module of the schematic.
// The renames (old name to new name) in an order in which no new name is
// still the old name of a rename not yet done. Renames that form a cycle
// are broken through a temporary name (old -> old&, later old& -> new; more
// '&' while a name is in use), and the cycle is reported with the message
// "Cycle in renaming elements (%1 -> %2, ...)".
QVector<QPair<QString, QString>> OrderRenames(QMap<QString, QString> renames);

void XmlReadModule(cXmlReader& reader, oAny* schematic);

// Orders the modules so that each comes after the modules it places
// (`placed` answers the modules that a module's instances place): passes
// over the list in list order take every module whose placed modules are
// all taken, while a pass takes one and postpones one. Modules that depend
// on each other in a cycle are not taken; they are answered in `left`.
QVector<oSchematicBase*> OrderModulesByDependency(
    const QVector<oSchematicBase*>& modules,
    const std::function<QVector<const oSchematicBase*>(const oSchematicBase*)>& placed,
    QVector<oSchematicBase*>* left = nullptr);
