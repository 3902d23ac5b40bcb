// The schematic and its modules.
//
// oSchematicBase is the common container of a schematic drawing's content
// (oSchematic) and of each of its hierarchical modules (oModule). It owns the
// parts, the persistent schematic groups, the sheets and the assembly-variant
// definitions; it keeps (or reaches) the three name tables that hand out
// unique part, net and bus names; it answers the lookups over the whole
// hierarchy that the commands need; and change notifications from below are
// followed up here across sheets before they travel on to the drawing.
//
// oSchematic adds what exists once per schematic: the libraries kept in it,
// the global attributes, the modules, the cross-reference formats, the cache
// of module-instance paths (modulepaths.h), the approved electrical-rule
// errors and the cloud team model.
//
// Parts, module instances and persistent groups share one name table, nets
// have one and buses one. The schematic's tables are the program-wide ones
// (nametable.h); a module keeps three of its own.
//
// Where the operations live:
//   o_schematic.cpp      data, name tables, notifications, the hierarchy
//                        services of this file (instances, parts, sheets)
//   modulepaths.cpp      module-instance paths and hierarchical names
//   o_schematic_xml.cpp  the schematic element (WriteXml, XmlReadSchematic)
//   schematiclookup.cpp  lookups by name and number and the queries
#pragma once

#include "modulepaths.h"
#include "o_any.h"
#include "objlist.h"

#include <QHash>
#include <QMultiHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class cNameTable;
class oBus;
class oGate;
class oInstance;
class oLibrary;
class oModInst;
class oModule;
class oNet;
class oPart;
class oSchematicGroup;
class oSegment;
class oSheet;
class oVariant;
class oVariantDef;
struct tLibraryId;
struct tSheetRef;

// The gate instances of a container by (part, gate).
using tInstanceMap = QHash<QPair<const oPart*, const oGate*>, oInstance*>;

// A module instance that stands in the way of a part name (CheckName).
struct tNameConflict
{
  oAny* moduleInstance = nullptr;
  QString name;  // the name the new name would have inside the module
};

// ---- oSchematicBase ----

class oSchematicBase : public oAny
{
public:
  TALVO_KIND_CAST(SchematicBase)

  explicit oSchematicBase(oAny* parent = nullptr);
  // Shares the four lists with the other object; copies the description.
  oSchematicBase(const oSchematicBase& other);
  oSchematicBase& operator=(const oSchematicBase& other);
  ~oSchematicBase() override;

  // Whether a library object, layer or other object is used by the parts,
  // instances and sheets of the schematic or module.
  bool Uses(const oAny* object, bool flag) const override;

  // ---- the operations that the schematic and the module add ----

  virtual cNameTable& GetPartNameTable() = 0;
  virtual cNameTable& GetNetNameTable() = 0;
  virtual cNameTable& GetBusNameTable() = 0;
  // Enters the object's name in its table (parts, module instances, groups,
  // nets); other kinds are not entered.
  virtual void RegisterName(oAny* object);
  virtual void RegisterNameDeep(oAny* object);
  // Whether the object may take the name; a part conflicting with a module
  // instance fills the record when one is given.
  virtual bool CheckName(oAny* object, const QString& newName, tNameConflict* conflict);
  // CheckName for an object whose current name may carry '&' marks.
  virtual bool CheckRename(oAny* object, const QString& newName, tNameConflict* conflict);
  // The name the object gets: the wanted text when free, else a new one from
  // the prefix (the wanted text when the prefix is null); buses always get
  // the next default bus name.
  virtual QString AdjustObjectText(oAny* object, const QString& text, const QString& prefix);
  // The first module instance of the module (this level only with the flag;
  // without it a module asks its schematic).
  virtual oModInst* FindModInstOf(const oSchematicBase* module, bool thisLevelOnly);
  virtual oInstance* FindInstance(const oPart* part, const oGate* gate);
  virtual oInstance* FindFirstInstance(const oPart* part);
  virtual tInstanceMap& CollectInstances(tInstanceMap& instances);
  // The part of that name (exact). Hierarchical part names, which the
  // schematic would look up when asked (with the part's variant entry),
  // name no part while module instances place no module.
  virtual oPart* FindPart(const QString& name, bool hierarchy = false, oVariant** variant = nullptr);

  // ---- oAny operations ----

  bool Notify(tNotification& notification) override;
  // A part that was inserted or is about to be removed is announced to the
  // board (kinds 20 and 23).
  void AfterInsertChild(oAny* child) override;
  void BeforeRemoveChild(oAny* child) override;
  QString GetDescription() const override;
  bool ChangeDescription(const QString& value) override;
  bool CanChangeObject(oAny* object, const QString& newName) override;
  bool Empty(int value = 0) const override;
  bool IsEqual(const oAny& other) const override;
  // Refills the table of the object's kind from every sheet and sends
  // notification 9.
  void RebuildNameTable(oAny* object) override;
  // Enters the names of this container's parts (for a part-like object:
  // a part, module instance, group, element or board group) or nets (for a
  // net or signal) into their unique-name table, without emptying it first.
  void RegisterNames(const oAny* object);
  cObjListBase* FindList(const oAny* child) override;
  QString AdjustText(oAny* object, const QString& text) override;
  // Groups, parts, sheets, variant definitions.
  QVector<cObjListBase*> GetChildLists() override;
  QString GetClassName() const override;

  // ---- lists ----

  const QString& Description() const { return m_description; }
  void SetDescription(const QString& description) { m_description = description; }
  cObjList<oPart*>& Parts() { return m_parts; }
  const cObjList<oPart*>& Parts() const { return m_parts; }
  cObjList<oSchematicGroup*>& Groups() { return m_groups; }
  const cObjList<oSchematicGroup*>& Groups() const { return m_groups; }
  cObjList<oSheet*>& Sheets() { return m_sheets; }
  const cObjList<oSheet*>& Sheets() const { return m_sheets; }
  cObjList<oVariantDef*>& VariantDefs() { return m_variantDefs; }
  const cObjList<oVariantDef*>& VariantDefs() const { return m_variantDefs; }
  // The live sheets in order.
  QVector<oSheet*> SheetVector() const;
  int SheetCount() const;

  // ---- further operations ----

  // Appends every schematic group that is selectable and has no members.
  void CollectEmptySelectableGroups(cObjListBase& list) const;
  QVector<oAny*> EmptySelectableGroups() const;
  // The first module instance of that name on the sheets, in sheet order.
  oModInst* FindModInstByName(const QString& name) const;
  // Every selectable object of every sheet.
  void GetAllSelectableObjects(QVector<oAny*>& objects);
  // Those that may join a persistent group (and are no groups themselves).
  void CollectGroupableObjects(tObjectSet& objects);
  // A placeholder name for the kind ("Part", "ModInst", "SchematicGroup",
  // "Net", "Bus"): '&' inserted before the trailing number (at the end when
  // there is none) until the table does not hold it; entered in the table.
  // Null for an empty name or an unknown kind.
  QString MakeTemporaryName(const QString& kind, const QString& name);
  // Whether the notification guard is set (a notification is being handled).
  bool IsHandlingNotification() const { return m_notifyGuard; }

  // Lookups by name and number (schematiclookup.cpp).
  oSheet* GetSheet(int number) const;
  int GetSheetNumber(const oSheet* sheet) const;
  oSheet* FindSheetOfPart(const oPart* part, const oGate* gate) const;
  oNet* FindNet(const QString& name) const;
  int GetNetClassOfNet(const QString& name, int defaultClass) const;
  bool IsNetInAnyBus(const QString& netName) const;
  // Whether no part of this schematic or module has the name but a part of
  // a module, named through an instance path, does.
  bool IsHierarchicalPartName(const QString& name);
  oVariantDef* FindVariantDef(const QString& name) const;
  oVariantDef* GetVariantDef(int number) const;
  int GetVariantDefNumber(const QString& name) const;
  QString GetVariantDefName(int number) const;
  QStringList GetVariantDefNames(bool withEmpty) const;
  int ClassifySegmentSpread(const oSegment* segment) const;
  oSchematic* GetParentSchematic() const;

  // ---- bus names and aliases (schematicbuses.cpp) ----

  // The first bus on the sheets in order, other than the one to skip, whose
  // name normalises like the given one; null when none or when the given
  // name does not parse.
  oBus* FindBusByName(const QString& busName, const oBus* skip = nullptr) const;
  // The first bus, other than the one to skip, whose name begins (ignoring
  // case) with the given name's alias and ':'; null without alias.
  oBus* FindBusBySynonym(const QString& busName, const oBus* skip = nullptr) const;
  // Whether some bus name of the container uses the alias of the given name
  // for other nets. Refills the bus name table (notification 9). With a bus,
  // its own name is passed over; with oneSegment set, any conflict is passed
  // over while the bus has at most one live segment.
  bool HasBusAliasConflict(const QString& busName, const oBus* bus, bool oneSegment);
  // 0: the name is free; 1: its alias stands for other nets (shown as an
  // error when report is set); 2: another bus has that alias with these
  // nets, or that name.
  int CheckBusName(const oBus* bus, const QString& busName, bool report);
  // Every sheet renames its bus of the old name, or joins it into its bus of
  // the new name; true when any sheet did.
  bool RenameBus(const QString& oldName, const QString& newName);

  // ---- net renaming across the sheets (schematicnetrename.cpp) ----

  // Every sheet renames its net of the old name, or joins it into its net of
  // the new name; true when any sheet did. While the sheets rename, the port
  // references that the rename may touch (those on buses whose names begin
  // with the stem of either name and '[', and, in a module, those that refer
  // to its port of the old name) point at a placeholder port and are
  // announced with 34 before and 33 after; the sheets' work is bracketed by
  // 38 and 35. A rename that happened is announced with 15 (old and new
  // name) and 14 (the net of the new name).
  bool RenameNet(const QString& oldName, const QString& newName);

  // ---- variant-definition order (schematicattributes.cpp) ----

  // Puts the definitions in the order of the names (undoable); names that no
  // definition has rename the definitions the list leaves out. Nothing
  // unless the list has one name per live definition. Notification 41.
  void SetVariantDefOrder(const QStringList& names);

protected:
  // The top schematic of this container: itself or the schematic that holds
  // the module; null when none.
  oSchematic* TopSchematic() const;
  // For Exchange of the derived classes: swaps the members of this class.
  void ExchangeBase(oSchematicBase& other);
  // Refills the table of the object's kind from this container's objects
  // when it is stale (no notification); the table is fresh afterwards.
  void RefillStaleTableFor(const oAny* object);

private:
  // Whether the object is of the kind that the part, net or bus table serves.
  cNameTable* TableFor(const oAny* object);
  void RenameAttributeTexts(oAny* owner, const QString& from, const QString& to);

  QString m_description;
  cObjList<oPart*> m_parts;
  cObjList<oSchematicGroup*> m_groups;
  cObjList<oSheet*> m_sheets;
  cObjList<oVariantDef*> m_variantDefs;
  bool m_notifyGuard = false;
  // Raised by notification 38, lowered by 35: while raised, a renamed net
  // is not followed on the other sheets.
  int m_renameNesting = 0;

  friend class oSchematic;
};

// ---- oSchematic ----

class oSchematic : public oSchematicBase
{
public:
  TALVO_KIND_CAST(Schematic)

  explicit oSchematic(oAny* parent = nullptr);
  // Shares the lists, the attribute table and the team model; copies the
  // description, formats, paths, approved errors and kept raw content.
  oSchematic(const oSchematic& other);
  oSchematic& operator=(const oSchematic& other);
  ~oSchematic() override;

  // ---- oSchematicBase operations ----

  cNameTable& GetPartNameTable() override;
  cNameTable& GetNetNameTable() override;
  cNameTable& GetBusNameTable() override;
  void RegisterName(oAny* object) override;
  bool CheckName(oAny* object, const QString& newName, tNameConflict* conflict) override;
  bool CheckRename(oAny* object, const QString& newName, tNameConflict* conflict) override;
  QString AdjustObjectText(oAny* object, const QString& text, const QString& prefix) override;
  oModInst* FindModInstOf(const oSchematicBase* module, bool thisLevelOnly) override;
  oInstance* FindInstance(const oPart* part, const oGate* gate) override;
  oInstance* FindFirstInstance(const oPart* part) override;
  tInstanceMap& CollectInstances(tInstanceMap& instances) override;
  oPart* FindPart(const QString& name, bool hierarchy = false, oVariant** variant = nullptr) override;

  // ---- oAny operations ----

  bool Notify(tNotification& notification) override;
  bool CanChangeObject(oAny* object, const QString& newName) override;
  oAny* Duplicate() const override;
  // No parts, variant definitions, global attributes or libraries, and at
  // most one (empty) sheet.
  bool Empty(int value = 0) const override;
  // Always false: two schematics are never taken for equal.
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  cObjListBase* FindList(const oAny* child) override;
  QString AdjustText(oAny* object, const QString& text) override;
  // The name of the drawing that holds the schematic.
  QString GetName() const override;
  // The global attribute of that name, else the drawing's answer.
  QString GetAttributeValue(const QString& name, const QString& value, int flag) const override;
  // The base lists, then libraries and modules.
  QVector<cObjListBase*> GetChildLists() override;
  void NotifyChanged(const oAny* source) override;
  QString GetClassName() const override;
  // The schematic element (o_schematic_xml.cpp).
  void WriteXml(cXmlWriter& writer) const override;

  // ---- members ----

  QHash<QString, QString>& GlobalAttributes() { return *m_globalAttributes; }
  const QHash<QString, QString>& GlobalAttributes() const { return *m_globalAttributes; }
  cObjList<oLibrary*>& Libraries() { return m_libraries; }
  const cObjList<oLibrary*>& Libraries() const { return m_libraries; }
  cObjList<oModule*>& Modules() { return m_modules; }
  const cObjList<oModule*>& Modules() const { return m_modules; }
  // The live modules in order, as schematic bases.
  QVector<oSchematicBase*> ModuleVector() const;
  const QString& XrefLabelFormat() const { return m_xrefLabelFormat; }
  const QString& XrefPartFormat() const { return m_xrefPartFormat; }
  // How the groups show their boundaries and titles (not saved): 0 not at
  // all, 1 for every selectable group that shows annotations, 2 only while
  // the group is selected or the pointer lies over it.
  int GroupAnnotationMode() const { return m_groupAnnotationMode; }
  void SetGroupAnnotationMode(int mode) { m_groupAnnotationMode = mode; }
  // Without undo (reading a file).
  void SetXrefLabelFormat(const QString& format) { m_xrefLabelFormat = format; }
  void SetXrefPartFormat(const QString& format) { m_xrefPartFormat = format; }
  // One undoable change each; an equal text changes nothing.
  bool ChangeXrefLabelFormat(const QString& format);
  bool ChangeXrefPartFormat(const QString& format);
  // ---- global attributes (schematicattributes.cpp) ----

  // The value; a null text when the table has no such name.
  QString GetGlobalAttribute(const QString& name) const;
  // Sets the entry (undoable); a new name is shown at every gate instance
  // that has no attribute text of that name.
  void SetGlobalAttribute(const QString& name, const QString& value);
  // Replaces the table (undoable). renames maps new name to old name; an
  // empty old name marks a new attribute. Attribute texts that showed the
  // old global value take the new name; a new name is shown at every gate
  // instance that has no text of it.
  void SetGlobalAttributes(const QHash<QString, QString>& table, const QHash<QString, QString>& renames);
  // Removes the names (undoable) and the attribute texts that showed their
  // values; true when any name was in the table.
  bool DeleteGlobalAttributes(const QStringList& names);

  QStringList& ApprovedErrors() { return m_approvedErrors; }
  const QStringList& ApprovedErrors() const { return m_approvedErrors; }

  // Content kept as read and written back unchanged: the <classes> children
  // (without design rules to read them into) and the <norvexteam> element.
  const QString& RawClasses() const { return m_rawClasses; }
  const QString& RawTeam() const { return m_rawTeam; }
  void SetRawContent(const QString& classes, const QString& team)
  {
    m_rawClasses = classes;
    m_rawTeam = team;
  }

  // ---- hierarchy ----

  // The schematic's sheets, then each module's in module order.
  QVector<oSheet*> GetAllSheets() const;
  // The same for parts.
  QVector<oPart*> GetAllParts() const;
  // The module of that name (exact comparison); null when none.
  oSchematicBase* FindModuleByName(const QString& name) const;
  // The first library whose id equals the given one.
  oLibrary* FindLibrary(const tLibraryId& id) const;
  // Gives the library of that id the next free name with an "@" number
  // suffix ("LIB" -> "LIB@1", "LIB@1" -> "LIB@2"; for a library without URN
  // until no library without URN has the name), one undoable change; false
  // when the schematic has no such library.
  bool RenameLibraryAside(const tLibraryId& id);
  // ---- rearranging sheets (sheetmove.cpp) ----

  // Moves the sheet "from" in front of the sheet "to", one undoable change.
  // Into another container (the schematic, or the module of that name): a
  // new sheet there takes a copy of the content, with copies of the parts
  // it places (a name the container has is made unique), the source sheet
  // goes (its container keeps a new empty sheet when it was the only one),
  // and the answer is "to"; an unknown from-sheet moves nothing and answers
  // number 0, an unknown target container moves nothing and answers "to".
  // Within one container (the schematic, or the module of that name): a
  // from-number beyond the last sheet stands for a new empty sheet that is
  // appended first; a to-number beyond the last sheet means after the last.
  // Answers the sheet's new place, which "to" receives as well ("from" keeps
  // its number, or becomes 0 for a new sheet); a sheet moved onto its own place or the
  // place after it, or an unknown module, move nothing and answer (and leave
  // in both) number 0.
  tSheetRef MoveSheet(tSheetRef& from, tSheetRef& to);
  // The ids of the libraries whose id name equals the name exactly.
  QVector<tLibraryId> FindLibraryIdsByName(const QString& name) const;
  // Every module instance of the module on the sheets of the schematic and
  // of every other module.
  QVector<oModInst*> FindModInstsOf(const oSchematicBase* module) const;
  // Every instance path: module instances from the innermost outwards, the
  // last one on a sheet of the schematic. For each instance of the
  // schematic's sheets in order, its own path, then the paths through the
  // instances inside the module it places (depth first; a module that
  // contains itself is not entered again).
  QVector<QVector<oModInst*>> GetInstancePaths() const;

  // The names of the modules that contain each other in a cycle (empty when
  // every module can be written after the modules it places).
  QStringList FindModuleCycle() const;

  // Brings the name tables of the object's kind up to date over the
  // hierarchy (parts with module instances and groups, nets, buses).
  void RefreshNameTables(const oAny* object);

  // ---- module-instance paths (modulepaths.cpp) ----

  // Sheet number over the schematic and its modules of (module name, number).
  int GetGlobalSheetNumber(const tSheetRef& ref) const;
  // The 1-based position of the sheet over the schematic and its modules.
  int GetGlobalSheetIndex(const oSheet* sheet) const;
  // The pin references on the sheets of every module.
  void CollectModulePinRefs(QVector<oAny*>& pinRefs) const;

  // ---- lookups by name and number (schematiclookup.cpp) ----

  oSchematicBase* FindModule(const QString& name) const;
  oSchematicBase* LookupModule(const QString& name) const;
  oSchematicGroup* FindGroup(const QString& name) const;
  oSheet* FindSheetByRef(const tSheetRef& ref) const;
  int GetTotalSheetCount() const;
  // Whether the name is a module-instance path, ':' and a net of the module
  // at its end: never, while module instances place no module.
  bool IsHierarchicalNetName(const QString& name) const;
  bool IsNetClassUsed(int netClass) const;

private:
  std::shared_ptr<QHash<QString, QString>> m_globalAttributes;
  cObjList<oLibrary*> m_libraries;
  cObjList<oModule*> m_modules;
  QString m_xrefLabelFormat;
  QString m_xrefPartFormat;
  int m_groupAnnotationMode = 1;
  QStringList m_approvedErrors;
  QString m_rawClasses;
  QString m_rawTeam;
};

// The text shown for a bus name conflict of the new name with the bus (or
// null).
QString BusConflictMessage(const QString& busName, const oBus* bus);

// The first owner of the object (not the object itself) that is a schematic;
// null when none.
oSchematic* GetSchematic(const oAny* object);
