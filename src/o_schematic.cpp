// The schematic and its modules: data, name tables, notifications and the
// hierarchy services of o_schematic.h.
#include "o_schematic.h"

#include "boardquery.h"
#include "decomposer.h"
#include "nametable.h"
#include "o_basegroup.h"
#include "o_drawin.h"
#include "o_instance.h"
#include "o_library.h"
#include "o_modinst.h"
#include "o_module.h"
#include "o_net.h"
#include "o_part.h"
#include "o_sheet.h"
#include "texthelpers.h"
#include "o_variant.h"
#include "schematiclookup.h"
#include "settings.h"

#include <algorithm>

namespace
{
enum eTableKind
{
  TABLE_NONE,
  TABLE_PARTS,
  TABLE_NETS,
  TABLE_BUSES
};

eTableKind TableKindOf(const oAny* object)
{
  if (!object)
    return TABLE_NONE;
  if (object->AsPart() || object->AsModInst() || object->AsSchematicGroup())
    return TABLE_PARTS;
  if (object->AsNet())
    return TABLE_NETS;
  if (object->AsBus())
    return TABLE_BUSES;
  return TABLE_NONE;
}

// The live objects of a list in order.
QVector<oAny*> Live(const cObjListBase& list) { return list.ToVector(); }

// Calls the function on every live object of the given sheet list of every
// sheet of the container.
template <class ListOf, class Function>
void ForEachOnSheets(const oSchematicBase& container, ListOf listOf, Function function)
{
  cObjListIterator<oSheet*> sheet;
  for (sheet.Begin(container.Sheets()); sheet.Current(); sheet.Next())
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(listOf(*sheet.Current())); it.Current(); it.Next())
      function(sheet.Current(), it.Current());
  }
}

const cObjListBase& NetsOf(const oSheet& sheet) { return sheet.Nets(); }
const cObjListBase& BusesOf(const oSheet& sheet) { return sheet.Buses(); }
const cObjListBase& InstancesOf(const oSheet& sheet) { return sheet.Instances(); }
const cObjListBase& ModInstsOf(const oSheet& sheet) { return sheet.ModInsts(); }

// Enters the names of the container's objects of the kind into the table.
void FillTable(const oSchematicBase& container, eTableKind kind, cNameTable& table)
{
  auto enter = [&table](const oAny* object) {
    if (!object->GetName().isEmpty())
      table.MakeUniqueName(object->GetName());
  };
  switch (kind)
  {
    case TABLE_PARTS:
      for (oAny* part : Live(container.Parts()))
        enter(part);
      for (oAny* group : Live(container.Groups()))
        enter(group);
      ForEachOnSheets(container, ModInstsOf, [&](oSheet*, oAny* modInst) { enter(modInst); });
      break;
    case TABLE_NETS:
      ForEachOnSheets(container, NetsOf, [&](oSheet*, oAny* net) { enter(net); });
      break;
    case TABLE_BUSES:
      ForEachOnSheets(container, BusesOf, [&](oSheet*, oAny* bus) { enter(bus); });
      break;
    case TABLE_NONE:
      break;
  }
}

const char* ModuleCacheKindName(eTableKind kind)
{
  switch (kind)
  {
    case TABLE_PARTS:
      return "Part";
    case TABLE_NETS:
      return "Net";
    default:
      return "Bus";
  }
}

// Walks a sheet for GetAllSelectableObjects.
class cSelectableCollector : public cDecomposer
{
public:
  cSelectableCollector(QVector<oAny*>& objects, const cBitSet& kinds, const oDrawing* drawing)
      : m_objects(objects), m_kinds(kinds), m_drawing(drawing)
  {
  }

  bool Visit(oAny* object, const tTransform& /*transform*/) override
  {
    const int type = object->GetObjectType();
    if (type >= 0 && m_kinds.Contains(type))
    {
      // An attribute text that shows nothing is not offered.
      if (object->AsAttribute() && object->GetDisplayText().isEmpty())
        return false;
      m_objects.append(object);
      // Only gate instances, module instances and groups are entered.
      if (!object->AsInstance() && !object->AsModInst() && !object->AsBaseGroup() && !object->AsSheetGroup())
        return false;
    }
    return CollectorEntersObject(object, m_drawing);
  }

  bool SkipPrimitive(const int32_t* /*line*/) override { return true; }

private:
  QVector<oAny*>& m_objects;
  const cBitSet& m_kinds;
  const oDrawing* m_drawing;
};
}  // namespace

// ---- oSchematicBase: construction ----

oSchematicBase::oSchematicBase(oAny* parent) : oAny(parent) {}

oSchematicBase::oSchematicBase(const oSchematicBase& other)
    : oAny(other),
      m_description(other.m_description),
      m_parts(other.m_parts),
      m_groups(other.m_groups),
      m_sheets(other.m_sheets),
      m_variantDefs(other.m_variantDefs),
      m_notifyGuard(other.m_notifyGuard)
{
}

oSchematicBase& oSchematicBase::operator=(const oSchematicBase& other)
{
  if (this == &other)
    return *this;
  oAny::operator=(other);
  m_description = other.m_description;
  m_parts = other.m_parts;
  m_groups = other.m_groups;
  m_sheets = other.m_sheets;
  m_variantDefs = other.m_variantDefs;
  m_notifyGuard = other.m_notifyGuard;
  return *this;
}

oSchematicBase::~oSchematicBase() = default;

bool oSchematicBase::Uses(const oAny* object, bool flag) const { return SchematicUses(this, object, flag); }

void oSchematicBase::ExchangeBase(oSchematicBase& other)
{
  ExchangeRootData(other);
  std::swap(m_description, other.m_description);
  const cObjList<oPart*> parts = m_parts;
  m_parts = other.m_parts;
  other.m_parts = parts;
  const cObjList<oSchematicGroup*> groups = m_groups;
  m_groups = other.m_groups;
  other.m_groups = groups;
  const cObjList<oSheet*> sheets = m_sheets;
  m_sheets = other.m_sheets;
  other.m_sheets = sheets;
  const cObjList<oVariantDef*> variantDefs = m_variantDefs;
  m_variantDefs = other.m_variantDefs;
  other.m_variantDefs = variantDefs;
}

// ---- oSchematicBase: name tables ----

cNameTable* oSchematicBase::TableFor(const oAny* object)
{
  switch (TableKindOf(object))
  {
    case TABLE_PARTS:
      return &GetPartNameTable();
    case TABLE_NETS:
      return &GetNetNameTable();
    case TABLE_BUSES:
      return &GetBusNameTable();
    case TABLE_NONE:
      break;
  }
  return nullptr;
}

void oSchematicBase::RegisterName(oAny* object)
{
  const eTableKind kind = TableKindOf(object);
  if (kind != TABLE_PARTS && kind != TABLE_NETS)
    return;
  TableFor(object)->MakeUniqueName(object->GetName());
}

void oSchematicBase::RefillStaleTableFor(const oAny* object)
{
  const eTableKind kind = TableKindOf(object);
  if (kind == TABLE_NONE)
    return;
  cNameTable* table = TableFor(object);
  if (!table->TakeStale(true))
    return;
  table->Reset(false);
  FillTable(*this, kind, *table);
  table->TakeStale(true);
}

void oSchematicBase::RegisterNameDeep(oAny* object) { RegisterName(object); }

void oSchematicBase::RegisterNames(const oAny* object)
{
  eTableKind kind = TableKindOf(object);
  if (kind == TABLE_NONE && object)
    kind = object->AsSignal() ? TABLE_NETS : object->AsElement() || object->AsBoardGroup() ? TABLE_PARTS : TABLE_NONE;
  if (kind == TABLE_PARTS)
    FillTable(*this, kind, GetPartNameTable());
  else if (kind == TABLE_NETS)
    FillTable(*this, kind, GetNetNameTable());
}

bool oSchematicBase::CheckName(oAny* object, const QString& newName, tNameConflict* /*conflict*/)
{
  return CanChangeObject(object, newName);
}

bool oSchematicBase::CheckRename(oAny* object, const QString& newName, tNameConflict* conflict)
{
  const QString current = object ? object->GetName() : QString();
  QString stripped;
  if (current.contains(QLatin1Char('&')))
  {
    stripped = current;
    stripped.remove(QLatin1Char('&'));
    GetPartNameTable().ReleaseName(stripped);
  }
  const bool result = CheckName(object, newName, conflict);
  if (!stripped.isNull())
    GetPartNameTable().MakeUniqueName(stripped);
  return result;
}

QString oSchematicBase::AdjustObjectText(oAny* object, const QString& text, const QString& prefix)
{
  switch (TableKindOf(object))
  {
    case TABLE_PARTS:
      return GetPartNameTable().MakeUniqueName(text, prefix.isNull() ? text : prefix);
    case TABLE_NETS:
      return GetNetNameTable().MakeUniqueName(text, prefix.isNull() ? text : prefix);
    case TABLE_BUSES:
    {
      // A bus always gets the next default name, whatever was wanted.
      cNameTable& table = GetBusNameTable();
      return table.MakeUniqueName(QString(), table.GetDefaultPrefix());
    }
    case TABLE_NONE:
      break;
  }
  return oAny::AdjustText(object, text);
}

QString oSchematicBase::AdjustText(oAny* object, const QString& text)
{
  return AdjustObjectText(object, text, QString());
}

bool oSchematicBase::CanChangeObject(oAny* object, const QString& newName)
{
  switch (TableKindOf(object))
  {
    case TABLE_PARTS:
      return !GetPartNameTable().IsNameUsed(newName);
    case TABLE_NETS:
      return !GetNetNameTable().IsNameUsed(newName);
    case TABLE_BUSES:
    {
      const oBus* bus = object->AsBus();
      cObjListIterator<oSheet*> sheet;
      for (sheet.Begin(m_sheets); sheet.Current(); sheet.Next())
        if (sheet.Current()->FindBusByName(newName, bus))
          return false;
      return true;
    }
    case TABLE_NONE:
      break;
  }
  return true;
}

void oSchematicBase::RebuildNameTable(oAny* object)
{
  const eTableKind kind = TableKindOf(object);
  if (kind != TABLE_NONE)
  {
    cNameTable* table = TableFor(object);
    table->Reset(false);
    FillTable(*this, kind, *table);
  }
  tNotification notification(9, object);
  Notify(notification);
}

QString oSchematicBase::MakeTemporaryName(const QString& kind, const QString& name)
{
  if (name.isEmpty())
    return QString();
  cNameTable* table = nullptr;
  if (kind == QLatin1String("Part") || kind == QLatin1String("ModInst") || kind == QLatin1String("SchematicGroup"))
    table = &GetPartNameTable();
  else if (kind == QLatin1String("Net"))
    table = &GetNetNameTable();
  else if (kind == QLatin1String("Bus"))
    table = &GetBusNameTable();
  if (!table)
    return QString();
  // '&' goes in front of the trailing number, or at the end.
  int position = FindNumberSuffix(name);
  if (position < 0)
    position = name.size();
  QString candidate = name;
  do
    candidate.insert(position, QLatin1Char('&'));
  while (table->IsNameUsed(candidate));
  table->MakeUniqueName(candidate);
  return candidate;
}

// ---- oSchematicBase: hierarchy services ----

oSchematic* oSchematicBase::TopSchematic() const
{
  if (AsSchematic())
    return const_cast<oSchematicBase*>(this)->AsSchematic();
  return ::GetSchematic(this);
}

oModInst* oSchematicBase::FindModInstOf(const oSchematicBase* module, bool thisLevelOnly)
{
  if (!thisLevelOnly && GetParent())
    if (oSchematic* schematic = GetParent()->AsSchematic())
      return schematic->FindModInstOf(module, false);
  cObjListIterator<oSheet*> sheet;
  for (sheet.Begin(m_sheets); sheet.Current(); sheet.Next())
  {
    cObjListIterator<oModInst*> it;
    for (it.Begin(sheet.Current()->ModInsts()); it.Current(); it.Next())
      if (it.Current()->GetModule() == module)
        return it.Current();
  }
  return nullptr;
}

oInstance* oSchematicBase::FindInstance(const oPart* part, const oGate* gate)
{
  cObjListIterator<oSheet*> sheet;
  for (sheet.Begin(m_sheets); sheet.Current(); sheet.Next())
    if (oInstance* instance = sheet.Current()->FindInstanceOf(part, gate))
      return instance;
  return nullptr;
}

oInstance* oSchematicBase::FindFirstInstance(const oPart* part)
{
  cObjListIterator<oSheet*> sheet;
  for (sheet.Begin(m_sheets); sheet.Current(); sheet.Next())
    if (oInstance* instance = sheet.Current()->FindInstanceByPart(part))
      return instance;
  return nullptr;
}

tInstanceMap& oSchematicBase::CollectInstances(tInstanceMap& instances)
{
  cObjListIterator<oSheet*> sheet;
  for (sheet.Begin(m_sheets); sheet.Current(); sheet.Next())
  {
    cObjListIterator<oInstance*> it;
    for (it.Begin(sheet.Current()->Instances()); it.Current(); it.Next())
      instances.insert(qMakePair<const oPart*, const oGate*>(it.Current()->GetPart(), it.Current()->GetGate()),
                       it.Current());
  }
  return instances;
}

oPart* oSchematicBase::FindPart(const QString& name, bool /*hierarchy*/, oVariant** /*variant*/)
{
  cObjListIterator<oPart*> it;
  for (it.Begin(m_parts); it.Current(); it.Next())
    if (it.Current()->GetName() == name)
      return it.Current();
  return nullptr;
}

QVector<oSheet*> oSchematicBase::SheetVector() const { return m_sheets.Items(); }

int oSchematicBase::SheetCount() const { return m_sheets.Count(); }

void oSchematicBase::CollectEmptySelectableGroups(cObjListBase& list) const
{
  for (oAny* object : EmptySelectableGroups())
    list.InsertAny(object);
}

QVector<oAny*> oSchematicBase::EmptySelectableGroups() const
{
  QVector<oAny*> result;
  cObjListIterator<oAny*> it;
  for (it.Begin(m_groups); it.Current(); it.Next())
  {
    const oBaseGroup* group = it.Current()->AsBaseGroup();
    if (group && group->IsSelectableGroup() && group->GetMemberSet().isEmpty())
      result.append(it.Current());
  }
  return result;
}

oModInst* oSchematicBase::FindModInstByName(const QString& name) const
{
  cObjListIterator<oSheet*> sheet;
  for (sheet.Begin(m_sheets); sheet.Current(); sheet.Next())
    if (oModInst* modInst = sheet.Current()->FindModInst(name))
      return modInst;
  return nullptr;
}

void oSchematicBase::GetAllSelectableObjects(QVector<oAny*>& objects)
{
  const oDrawing* drawing = GetDrawing();
  const cEditParameters* parameters = GetEditParameters();
  const cBitSet kinds = cEditParameters::SelectableObjectKinds(parameters ? parameters->GetDrawingKind() : 2);
  cObjListIterator<oSheet*> sheet;
  for (sheet.Begin(m_sheets); sheet.Current(); sheet.Next())
  {
    cSelectableCollector collector(objects, kinds, drawing);
    sheet.Current()->Decompose(collector, tTransform());
  }
}

void oSchematicBase::CollectGroupableObjects(tObjectSet& objects)
{
  QVector<oAny*> selectable;
  GetAllSelectableObjects(selectable);
  for (oAny* object : selectable)
    if (object->CanJoinGroup() && !object->CanJoinGroupFlagged() && !object->AsBaseGroup())
      objects.insert(object);
}

// ---- oSchematicBase: notifications ----

void oSchematicBase::RenameAttributeTexts(oAny* owner, const QString& from, const QString& to)
{
  for (cObjListBase* list : owner->GetChildLists())
    for (oAny* child : list->ToVector())
      if (child->AsAttribute() && child->GetName() == from)
        child->ChangeName(to);
}

bool oSchematicBase::Notify(tNotification& notification)
{
  if (m_notifyGuard)
    return true;
  m_notifyGuard = true;
  oAny* object = notification.objects[0];
  switch (notification.kind)
  {
    case 21:
      // An attribute of a part was renamed: follow it at every gate instance.
      if (object && notification.texts[2] != notification.texts[0])
        ForEachOnSheets(*this, InstancesOf, [&](oSheet*, oAny* any) {
          const oInstance* instance = any->AsInstance();
          if (instance && instance->GetPart() == object->AsPart())
            RenameAttributeTexts(any, notification.texts[2], notification.texts[0]);
        });
      break;
    case 8:
      if (object && notification.texts[2] != notification.texts[0])
        RenameAttributeTexts(object, notification.texts[2], notification.texts[0]);
      break;
    case 14:
      // A net class changed: the same-named nets of the other sheets follow.
      if (oNet* changed = object ? object->AsNet() : nullptr)
      {
        const oSheet* own = changed->GetSheet();
        if (own && own->GetParent() == this)
        {
          const QString name = changed->GetName();
          const int netClass = changed->GetNetClass();
          ForEachOnSheets(*this, NetsOf, [&](oSheet* sheet, oAny* any) {
            oNet* net = any->AsNet();
            if (sheet != own && net && net != changed && net->GetName() == name)
              net->ChangeNetClass(netClass);
          });
        }
      }
      break;
    case tNotification::SUSPEND_ANNOTATION:
      ++m_renameNesting;
      break;
    case tNotification::RESUME_ANNOTATION:
      if (m_renameNesting > 0)
        --m_renameNesting;
      break;
    case 19:
      // Inside a structural change the sheets rename the nets themselves.
      if (object && object->AsNet() && m_renameNesting == 0)
      {
        const QString oldName = notification.texts[0];
        const QString newName = object->GetName();
        if (oldName != newName)
          ForEachOnSheets(*this, NetsOf, [&](oSheet*, oAny* net) {
            if (net != object && net->GetName() == oldName)
              net->ChangeName(newName);
          });
      }
      break;
    default:
      break;
  }
  const bool answer = GetParent() ? GetParent()->Notify(notification) : false;
  m_notifyGuard = false;
  return answer;
}

void oSchematicBase::AfterInsertChild(oAny* child)
{
  oAny::AfterInsertChild(child);
  const int kind = !child ? 0 : child->AsPart() ? NOTIFY_PART_ADDED : child->AsVariantDef() ? NOTIFY_VARIANTDEF_ADDED : 0;
  if (kind)
  {
    tNotification notification(kind, child);
    Notify(notification);
  }
}

void oSchematicBase::BeforeRemoveChild(oAny* child)
{
  const int kind =
      !child ? 0 : child->AsPart() ? NOTIFY_PART_REMOVING : child->AsVariantDef() ? NOTIFY_VARIANTDEF_REMOVING : 0;
  if (kind)
  {
    tNotification notification(kind, child);
    Notify(notification);
  }
  oAny::BeforeRemoveChild(child);
}

// ---- oSchematicBase: other oAny operations ----

QString oSchematicBase::GetDescription() const { return m_description; }

bool oSchematicBase::ChangeDescription(const QString& value)
{
  if (value == m_description)
    return false;
  ChangeWithUndo([this, &value] { m_description = value; });
  return true;
}

bool oSchematicBase::Empty(int value) const
{
  if (!m_parts.IsEmpty() || !m_variantDefs.IsEmpty() || m_sheets.Count() > 1)
    return false;
  if (value)
    return m_sheets.IsEmpty();
  const oAny* first = m_sheets.FirstAny();
  return !first || first->Empty();
}

bool oSchematicBase::IsEqual(const oAny& other) const
{
  const oSchematicBase* base = other.AsSchematicBase();
  return base && m_description == base->m_description && m_parts == base->m_parts && m_sheets == base->m_sheets &&
         m_variantDefs == base->m_variantDefs;
}

cObjListBase* oSchematicBase::FindList(const oAny* child)
{
  if (!child)
    return nullptr;
  if (child->AsPart())
    return &m_parts;
  if (child->AsSchematicGroup())
    return &m_groups;
  if (child->AsSheet())
    return &m_sheets;
  if (child->AsVariantDef())
    return &m_variantDefs;
  return nullptr;
}

QVector<cObjListBase*> oSchematicBase::GetChildLists() { return {&m_groups, &m_parts, &m_sheets, &m_variantDefs}; }

QString oSchematicBase::GetClassName() const { return QStringLiteral("SchematicBase"); }

// ---- oSchematic ----

oSchematic::oSchematic(oAny* parent)
    : oSchematicBase(parent), m_globalAttributes(std::make_shared<QHash<QString, QString>>())
{
}

oSchematic::oSchematic(const oSchematic& other)
    : oSchematicBase(other),
      m_globalAttributes(other.m_globalAttributes),
      m_libraries(other.m_libraries),
      m_modules(other.m_modules),
      m_xrefLabelFormat(other.m_xrefLabelFormat),
      m_xrefPartFormat(other.m_xrefPartFormat),
      m_approvedErrors(other.m_approvedErrors),
      m_rawClasses(other.m_rawClasses),
      m_rawTeam(other.m_rawTeam)
{
}

oSchematic& oSchematic::operator=(const oSchematic& other)
{
  if (this == &other)
    return *this;
  oSchematicBase::operator=(other);
  m_globalAttributes = other.m_globalAttributes;
  m_libraries = other.m_libraries;
  m_modules = other.m_modules;
  m_xrefLabelFormat = other.m_xrefLabelFormat;
  m_xrefPartFormat = other.m_xrefPartFormat;
  m_approvedErrors = other.m_approvedErrors;
  m_rawClasses = other.m_rawClasses;
  m_rawTeam = other.m_rawTeam;
  return *this;
}

oSchematic::~oSchematic() = default;

cNameTable& oSchematic::GetPartNameTable() { return NameGenerator(NAME_SLOT_PARTS); }
cNameTable& oSchematic::GetNetNameTable() { return NameGenerator(NAME_SLOT_NETS); }
cNameTable& oSchematic::GetBusNameTable() { return NameGenerator(NAME_SLOT_BUSSES); }

void oSchematic::RefreshNameTables(const oAny* object)
{
  const eTableKind kind = TableKindOf(object);
  if (kind == TABLE_NONE)
    return;
  cNameTable* own = TableFor(object);
  if (own->TakeStale(true))
  {
    own->Reset(false);
    own->TakeStale(true);
    FillTable(*this, kind, *own);
  }
  const char* kindName = ModuleCacheKindName(kind);
  if (!IsModuleNameCacheStale(QLatin1String(kindName)))
    return;
  for (oSchematicBase* module : ModuleVector())
  {
    cNameTable* table = module->TableFor(object);
    table->Reset(false);
    // A module enters the alternative names of its parts as well.
    if (kind == TABLE_PARTS && module->AsModule())
      module->RebuildNameTable(const_cast<oAny*>(object));
    else
      FillTable(*module, kind, *table);
  }
  MarkModuleNameCacheFresh(QLatin1String(kindName));
}

void oSchematic::RegisterName(oAny* object)
{
  RefreshNameTables(object);
  oSchematicBase::RegisterName(object);
}

bool oSchematic::CheckName(oAny* object, const QString& newName, tNameConflict* conflict)
{
  // No module instance carries a part-number offset, so no instance stands
  // in the way of a name.
  Q_UNUSED(conflict);
  return CanChangeObject(object, newName);
}

bool oSchematic::CheckRename(oAny* object, const QString& newName, tNameConflict* conflict)
{
  RefreshNameTables(object);
  return oSchematicBase::CheckRename(object, newName, conflict);
}

QString oSchematic::AdjustObjectText(oAny* object, const QString& text, const QString& prefix)
{
  RefreshNameTables(object);
  return oSchematicBase::AdjustObjectText(object, text, prefix);
}

bool oSchematic::CanChangeObject(oAny* object, const QString& newName)
{
  RefreshNameTables(object);
  return oSchematicBase::CanChangeObject(object, newName);
}

QString oSchematic::AdjustText(oAny* object, const QString& text)
{
  return AdjustObjectText(object, text, QString());
}

oModInst* oSchematic::FindModInstOf(const oSchematicBase* module, bool thisLevelOnly)
{
  if (oModInst* found = oSchematicBase::FindModInstOf(module, thisLevelOnly))
    return found;
  if (thisLevelOnly)
    return nullptr;
  for (oSchematicBase* each : ModuleVector())
    if (oModInst* found = each->FindModInstOf(module, true))
      return found;
  return nullptr;
}

oInstance* oSchematic::FindInstance(const oPart* part, const oGate* gate)
{
  if (oInstance* found = oSchematicBase::FindInstance(part, gate))
    return found;
  for (oSchematicBase* module : ModuleVector())
    if (oInstance* found = module->FindInstance(part, gate))
      return found;
  return nullptr;
}

oInstance* oSchematic::FindFirstInstance(const oPart* part)
{
  if (oInstance* found = oSchematicBase::FindFirstInstance(part))
    return found;
  for (oSchematicBase* module : ModuleVector())
    if (oInstance* found = module->FindFirstInstance(part))
      return found;
  return nullptr;
}

tInstanceMap& oSchematic::CollectInstances(tInstanceMap& instances)
{
  oSchematicBase::CollectInstances(instances);
  for (oSchematicBase* module : ModuleVector())
  {
    tInstanceMap moduleInstances;
    module->CollectInstances(moduleInstances);
    for (auto it = moduleInstances.cbegin(); it != moduleInstances.cend(); ++it)
      instances.insert(it.key(), it.value());
  }
  return instances;
}

oPart* oSchematic::FindPart(const QString& name, bool hierarchy, oVariant** variant)
{
  // Module instances place no module, so no part has a hierarchical name
  // to be found by.
  Q_UNUSED(hierarchy);
  Q_UNUSED(variant);
  return oSchematicBase::FindPart(name);
}

bool oSchematic::Notify(tNotification& notification)
{
  if (IsHandlingNotification())
    return true;
  return oSchematicBase::Notify(notification);
}

oAny* oSchematic::Duplicate() const { return new oSchematic(*this); }

bool oSchematic::Empty(int value) const
{
  return oSchematicBase::Empty(value) && m_globalAttributes->isEmpty() && m_libraries.IsEmpty();
}

bool oSchematic::IsEqual(const oAny& /*other*/) const { return false; }

void oSchematic::Exchange(oAny& other)
{
  oSchematic* schematic = other.AsSchematic();
  if (!schematic || schematic == this)
    return;
  ExchangeBase(*schematic);
  std::swap(m_globalAttributes, schematic->m_globalAttributes);
  const cObjList<oLibrary*> libraries = m_libraries;
  m_libraries = schematic->m_libraries;
  schematic->m_libraries = libraries;
  const cObjList<oModule*> modules = m_modules;
  m_modules = schematic->m_modules;
  schematic->m_modules = modules;
  std::swap(m_xrefLabelFormat, schematic->m_xrefLabelFormat);
  std::swap(m_xrefPartFormat, schematic->m_xrefPartFormat);
  std::swap(m_approvedErrors, schematic->m_approvedErrors);
  std::swap(m_rawClasses, schematic->m_rawClasses);
  std::swap(m_rawTeam, schematic->m_rawTeam);
}

cObjListBase* oSchematic::FindList(const oAny* child)
{
  if (child && child->AsLibrary())
    return &m_libraries;
  if (child && child->AsModule())
    return &m_modules;
  return oSchematicBase::FindList(child);
}

QString oSchematic::GetName() const { return GetParent() ? GetParent()->GetName() : QString(); }

QString oSchematic::GetAttributeValue(const QString& name, const QString& value, int flag) const
{
  const auto it = m_globalAttributes->constFind(name);
  if (it != m_globalAttributes->cend())
    return it.value();
  return GetParent() ? GetParent()->GetAttributeValue(name, value, flag) : QString();
}

QVector<cObjListBase*> oSchematic::GetChildLists()
{
  QVector<cObjListBase*> lists = oSchematicBase::GetChildLists();
  lists << &m_libraries << &m_modules;
  return lists;
}

void oSchematic::NotifyChanged(const oAny* source)
{
  oSchematicBase::NotifyChanged(source);
}

QString oSchematic::GetClassName() const { return QStringLiteral("Schematic"); }

QVector<oSchematicBase*> oSchematic::ModuleVector() const
{
  QVector<oSchematicBase*> modules;
  cObjListIterator<oAny*> it;
  for (it.Begin(m_modules); it.Current(); it.Next())
    if (oSchematicBase* module = it.Current()->AsSchematicBase())
      modules.append(module);
  return modules;
}

bool oSchematic::ChangeXrefLabelFormat(const QString& format)
{
  if (format == m_xrefLabelFormat)
    return false;
  ChangeWithUndo([this, &format] { m_xrefLabelFormat = format; });
  return true;
}

bool oSchematic::ChangeXrefPartFormat(const QString& format)
{
  if (format == m_xrefPartFormat)
    return false;
  ChangeWithUndo([this, &format] { m_xrefPartFormat = format; });
  return true;
}

QVector<oSheet*> oSchematic::GetAllSheets() const
{
  QVector<oSheet*> sheets = SheetVector();
  for (const oSchematicBase* module : ModuleVector())
    sheets += module->SheetVector();
  return sheets;
}

QVector<oPart*> oSchematic::GetAllParts() const
{
  QVector<oPart*> parts = Parts().Items();
  for (const oSchematicBase* module : ModuleVector())
    parts += module->Parts().Items();
  return parts;
}

oSchematicBase* oSchematic::FindModuleByName(const QString& name) const
{
  for (oSchematicBase* module : ModuleVector())
    if (module->GetName() == name)
      return module;
  return nullptr;
}

oLibrary* oSchematic::FindLibrary(const tLibraryId& id) const
{
  cObjListIterator<oLibrary*> it;
  for (it.Begin(m_libraries); it.Current(); it.Next())
    if (it.Current()->GetLibraryId() == id)
      return it.Current();
  return nullptr;
}

bool oSchematic::RenameLibraryAside(const tLibraryId& id)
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

QVector<tLibraryId> oSchematic::FindLibraryIdsByName(const QString& name) const
{
  QVector<tLibraryId> ids;
  cObjListIterator<oLibrary*> it;
  for (it.Begin(m_libraries); it.Current(); it.Next())
  {
    const tLibraryId id = it.Current()->GetLibraryId();
    if (id.Name == name)
      ids.append(id);
  }
  return ids;
}

QVector<oModInst*> oSchematic::FindModInstsOf(const oSchematicBase* module) const
{
  QVector<oModInst*> found;
  for (const oSheet* sheet : GetAllSheets())
  {
    cObjListIterator<oModInst*> it;
    for (it.Begin(sheet->ModInsts()); it.Current(); it.Next())
      if (it.Current()->GetModule() == module)
        found.append(it.Current());
  }
  return found;
}

oSchematic* GetSchematic(const oAny* object)
{
  for (oAny* owner = object ? object->GetParent() : nullptr; owner; owner = owner->GetParent())
    if (oSchematic* schematic = owner->AsSchematic())
      return schematic;
  return nullptr;
}
