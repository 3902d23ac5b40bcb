// Hierarchical modules: frame, ports, name tables, the <module> element and
// the order in which modules are written.
#include "o_module.h"

#include "cstools.h"
#include "messages.h"
#include "nametable.h"
#include "o_drawin.h"
#include "o_modinst.h"
#include "o_multip.h"
#include "o_net.h"
#include "o_pinref.h"
#include "o_part.h"
#include "o_port.h"
#include "o_schematic.h"
#include "o_segment.h"
#include "o_sheet.h"
#include "objectproperties.h"
#include "objectxml.h"
#include "parsexml.h"
#include "o_variant.h"
#include "schematiclookup.h"
#include "schematicxml.h"

#include <QHash>

#include <cstdlib>
#include <utility>

namespace
{
const char* const kContext = "o_module";

QString Tr(const char* text) { return TranslateInContext(kContext, text); }

void WriteList(cXmlWriter& writer, const cObjListBase& list)
{
  cObjListIterator<oAny*> it;
  for (it.Begin(list); it.Current(); it.Next())
    it.Current()->WriteXml(writer);
}

// A table made on first use starts stale: it is filled before it is used.
cNameTable& TableOnFirstUse(std::unique_ptr<cNameTable>& table, const char* prefix)
{
  if (!table)
  {
    table.reset(new cNameTable(prefix));
    table->Reset(false);
  }
  return *table;
}

// The children of a container element: each child of the expected name goes
// to `read`, any other is skipped with a warning.
void ReadContainer(cXmlReader& reader, const char* child, const std::function<void()>& read)
{
  XmlReadContainer(reader, [&] {
    if (!XmlIsStartElement(reader, child))
      return false;
    read();
    return true;
  });
}
}  // namespace

// ---- construction ----

oModule::oModule(oAny* parent) : oSchematicBase(parent) {}

oModule::oModule(const oModule& other) : oSchematicBase(static_cast<oAny*>(nullptr)) { CopyFrom(other); }

oModule::~oModule() = default;

void oModule::CopyFrom(const oModule& other)
{
  if (this == &other)
    return;
  oSchematicBase::operator=(other);
  m_name = other.m_name;
  m_prefix = other.m_prefix;
  m_width = other.m_width;
  m_height = other.m_height;
  m_ports = other.m_ports;
  m_partNames.reset();
  m_netNames.reset();
  m_busNames.reset();
}

// ---- frame and ports ----

void oModule::SetPrefix(const QString& prefix)
{
  if (prefix == m_prefix)
    return;
  ChangeWithUndo([this, prefix] { m_prefix = prefix; });
}

void oModule::Resize(int32_t width, int32_t height)
{
  if (width == m_width && height == m_height)
    return;
  cObjListIterator<oPort*> it;
  for (it.Begin(m_ports); it.Current(); it.Next())
  {
    const oPort* port = it.Current();
    const int32_t needed = 2 * std::abs(port->Coordinate());
    if (port->Side() == PORT_SIDE_BOTTOM || port->Side() == PORT_SIDE_TOP)
      width = std::max(width, needed);
    else if (port->Side() == PORT_SIDE_RIGHT || port->Side() == PORT_SIDE_LEFT)
      height = std::max(height, needed);
  }
  if (width == m_width && height == m_height)
    return;
  ChangeWithUndo([this, width, height] {
    m_width = width;
    m_height = height;
  });
}

void oModule::GetPortPosition(int side, int32_t offset, int32_t& x, int32_t& y) const
{
  switch (side)
  {
    case PORT_SIDE_BOTTOM:
      x = offset;
      y = -m_height / 2;
      break;
    case PORT_SIDE_RIGHT:
      x = m_width / 2;
      y = offset;
      break;
    case PORT_SIDE_TOP:
      x = offset;
      y = m_height / 2;
      break;
    default:
      x = -m_width / 2;
      y = offset;
      break;
  }
}

oPort* oModule::FindPort(const QString& name) const
{
  cObjListIterator<oPort*> it;
  for (it.Begin(m_ports); it.Current(); it.Next())
    if (it.Current()->GetName() == name || it.Current()->IsMember(name))
      return it.Current();
  return nullptr;
}

oPort* oModule::FindPortAt(int side, int32_t offset) const
{
  cObjListIterator<oPort*> it;
  for (it.Begin(m_ports); it.Current(); it.Next())
    if (it.Current()->Side() == side && it.Current()->Coordinate() == offset)
      return it.Current();
  return nullptr;
}

QSet<oModule*> oModule::GetDependentModules(bool includeSelf) const
{
  QSet<oModule*> modules;
  modules.insert(const_cast<oModule*>(this));
  if (const oSchematic* schematic = TopSchematic())
  {
    for (oSchematicBase* candidate : GetModulesInDependencyOrder(schematic))
    {
      oModule* module = candidate->AsModule();
      if (!module || modules.contains(module))
        continue;
      for (const oSchematicBase* placed : GetModulesPlacedBy(schematic, module))
        if (modules.contains(const_cast<oModule*>(placed->AsModule())))
        {
          modules.insert(module);
          break;
        }
    }
  }
  if (!includeSelf)
    modules.remove(const_cast<oModule*>(this));
  return modules;
}

bool oModule::CanMoveGroupHere(oAny* object, bool report) const
{
  if (!object)
    return true;
  const oSheet* sheet = object->AsSheet() ? object->AsSheet() : object->GetSheet();
  if (!sheet)
    return true;
  if (sheet->GetParent() == this)
    return true;
  const oSchematic* schematic = TopSchematic();
  if (!schematic)
    return true;
  // The module instances concerned: those on the sheet when the sheet moves;
  // a selection group of the sheet holds none that it could take along.
  if (!object->AsSheet())
    return true;
  const QSet<oModule*> dependent = GetDependentModules(true);
  cObjListIterator<oModInst*> it;
  for (it.Begin(sheet->ModInsts()); it.Current(); it.Next())
  {
    oModule* module = it.Current()->GetModule();
    if (!module || !dependent.contains(module))
      continue;
    if (report)
      ShowError(Tr("Can't move to module %1. This would lead to cyclic dependency:\nModule %2, which is "
                   "instantiated by %3, depends on this module.")
                    .arg(m_name, module->GetName(), it.Current()->GetName()));
    return false;
  }
  return true;
}

bool oModule::CanPasteHere(const oAny* content, bool report) const
{
  const oSchematicBase* base = content ? content->AsSchematicBase() : nullptr;
  if (!base)
    return true;
  QSet<QString> names;
  for (const oModule* module : GetDependentModules(true))
    names.insert(module->GetName());
  QVector<oSheet*> sheets = base->SheetVector();
  if (const oSchematic* pasted = content->AsSchematic())
    sheets = pasted->GetAllSheets();
  for (const oSheet* sheet : sheets)
  {
    cObjListIterator<oModInst*> it;
    for (it.Begin(sheet->ModInsts()); it.Current(); it.Next())
    {
      const QString moduleName = it.Current()->GetModule() ? it.Current()->GetModule()->GetName() : QString();
      if (!names.contains(moduleName))
        continue;
      if (report)
        ShowError(Tr("Can't paste to module %1. This would lead to cyclic dependency:\nModule %2, which is "
                     "instantiated by %3, depends on this module.")
                      .arg(m_name, moduleName, it.Current()->GetName()));
      return false;
    }
  }
  return true;
}

// ---- name tables ----

cNameTable& oModule::GetPartNameTable() { return TableOnFirstUse(m_partNames, "U$"); }
cNameTable& oModule::GetNetNameTable() { return TableOnFirstUse(m_netNames, "N$"); }
cNameTable& oModule::GetBusNameTable() { return TableOnFirstUse(m_busNames, "B$"); }

void oModule::RefreshTables(const oAny* object)
{
  if (oSchematic* schematic = TopSchematic())
    schematic->RefreshNameTables(object);
  const bool partKind =
      object && (object->AsPart() || object->AsElement() || object->AsModInst() || object->AsSchematicGroup());
  if (!partKind)
    RefillStaleTableFor(object);
  else if (GetPartNameTable().IsStale())
    RebuildNameTable(const_cast<oAny*>(object));
}

void oModule::RegisterName(oAny* object)
{
  RefreshTables(object);
  oSchematicBase::RegisterName(object);
}

bool oModule::CheckName(oAny* object, const QString& newName, tNameConflict* conflict)
{
  Q_UNUSED(conflict);
  return CanChangeObject(object, newName);
}

QString oModule::AdjustObjectText(oAny* object, const QString& text, const QString& prefix)
{
  RefreshTables(object);
  return oSchematicBase::AdjustObjectText(object, text, prefix);
}

bool oModule::CanChangeObject(oAny* object, const QString& newName)
{
  RefreshTables(object);
  return oSchematicBase::CanChangeObject(object, newName);
}

void oModule::RebuildNameTable(oAny* object)
{
  if (!object || !(object->AsPart() || object->AsElement() || object->AsModInst() || object->AsSchematicGroup()))
  {
    oSchematicBase::RebuildNameTable(object);
    return;
  }
  cNameTable& table = GetPartNameTable();
  table.Reset(false);
  auto reserve = [&table](const QString& name) {
    if (!name.isEmpty())
      table.MakeUniqueName(name);
  };
  for (const oPart* part : Parts().Items())
  {
    const QString name = part->GetName();
    if (name.contains(QLatin1Char('&')))
    {
      for (const QString& alternative : ExpandAlternativeNames(name))
        reserve(alternative);
    }
    else
      reserve(name);
  }
  for (const oSheet* sheet : SheetVector())
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(sheet->ModInsts()); it.Current(); it.Next())
      reserve(it.Current()->GetName());
  }
  cObjListIterator<oAny*> group;
  for (group.Begin(Groups()); group.Current(); group.Next())
    reserve(group.Current()->GetName());
  table.TakeStale(true);
}

// ---- oAny ----

bool oModule::CanChangeProperty(int propertyId) const { return propertyId == PROP_MODULE; }

bool oModule::ChangeName(const QString& value)
{
  if (value == m_name)
    return false;
  ChangeWithUndo([this, value] { SetName(value); });
  return true;
}

bool oModule::SetProperties(tObjectProperties& properties)
{
  if (properties.TakeChanged(PROP_MODULE))
  {
    SetPrefix(properties.ModulePrefix);
    Resize(properties.ModuleWidth, properties.ModuleHeight);
  }
  return true;
}

oAny* oModule::Duplicate() const { return new oModule(*this); }

bool oModule::Empty(int value) const
{
  return oSchematicBase::Empty(value) && m_ports.IsEmpty();
}

bool oModule::IsEqual(const oAny& other) const
{
  const oModule* module = other.AsModule();
  return module && module->m_name == m_name && module->m_prefix == m_prefix && module->m_width == m_width &&
         module->m_height == m_height && module->m_ports == m_ports && oSchematicBase::IsEqual(other);
}

void oModule::Exchange(oAny& other)
{
  oModule* module = other.AsModule();
  if (!module || module == this)
    return;
  ExchangeBase(*module);
  std::swap(m_name, module->m_name);
  std::swap(m_prefix, module->m_prefix);
  std::swap(m_width, module->m_width);
  std::swap(m_height, module->m_height);
  const cObjList<oPort*> ports = m_ports;
  m_ports = module->m_ports;
  module->m_ports = ports;
  // The name tables are made again from the exchanged content.
  m_partNames.reset();
  m_netNames.reset();
  m_busNames.reset();
  module->m_partNames.reset();
  module->m_netNames.reset();
  module->m_busNames.reset();
}

QString oModule::GetFileSuffix() const { return QStringLiteral(".mod"); }

cObjListBase* oModule::FindList(const oAny* child)
{
  if (child && child->AsPort())
    return &m_ports;
  return oSchematicBase::FindList(child);
}

QString oModule::GetInfoText() { return Tr("Module: ") + m_name; }

QVector<cObjListBase*> oModule::GetChildLists()
{
  QVector<cObjListBase*> lists = oSchematicBase::GetChildLists();
  lists << &m_ports;
  return lists;
}

QString oModule::GetAttributeValue(const QString& name, const QString& value, int flag) const
{
  // Only a view of a module instance selects a variant; a module itself
  // selects none.
  if (name == QLatin1String("ASSEMBLY_VARIANT"))
    return QString(QLatin1String(""));
  return GetParent() ? GetParent()->GetAttributeValue(name, value, flag) : QString();
}

void oModule::GetProperties(tObjectProperties& properties, bool multiple) const
{
  properties.ModuleName = m_name;
  properties.ModulePrefix = m_prefix;
  properties.ModuleWidth = m_width;
  properties.ModuleHeight = m_height;
  properties.MarkPresent(PROP_MODULE, true);
  if (!multiple)
  {
    properties.Description = Description();
    properties.MarkPresent(PROP_DESCRIPTION, true);
  }
}

QString oModule::GetClassName() const { return QStringLiteral("Module"); }

void oModule::AfterInsertChild(oAny* child)
{
  oSchematicBase::AfterInsertChild(child);
  if (!child)
    return;
  if (child->AsPart())
  {
    tNotification inserted(20, child);
    Notify(inserted);
  }
}

void oModule::CopyChildrenFiltered(tCopyFilter& filter, oAny* source, const tTransform& transform)
{
  if (const oModule* module = source ? source->AsModule() : nullptr)
  {
    oDrawing* drawing = GetDrawing();
    for (oPort* port : module->Ports().Items())
    {
      oAny* copy = port->Duplicate();
      copy->SetParent(this);
      if (drawing)
        drawing->InsertObject(copy, this, nullptr);
      else
        AddChild(copy);
    }
  }
  oSchematicBase::CopyChildrenFiltered(filter, source, transform);
}

void oModule::AfterChange()
{
  const uint32_t marks = 0x000F | OBJ_CHILD_SELECTED;
  SetFlags(marks);
  ChangeFlagsRecursive(marks, true);
  for (oSheet* sheet : SheetVector())
    sheet->oAny::AfterChange();
}

const cBitSet& oModule::GetPropertyIds() const
{
  static const cBitSet ids{PROP_MODULE};
  return ids;
}

bool oModule::DeleteObject(oAny* child, int value)
{
  if (child && child->AsPort())
  {
    // The port references at the module's instances go first, then the port.
    oSchematic* schematic = TopSchematic();
    if (schematic)
    {
      for (oSheet* sheet : schematic->GetAllSheets())
      {
        QVector<oAny*> references;
        auto scan = [&](const cObjListBase& owners) {
          cObjListIterator<oAny*> owner;
          for (owner.Begin(owners); owner.Current(); owner.Next())
          {
            const oStructured* net = dynamic_cast<const oStructured*>(owner.Current());
            if (!net)
              continue;
            cObjListIterator<oAny*> segment;
            for (segment.Begin(net->Children()); segment.Current(); segment.Next())
            {
              const oStructured* parts = dynamic_cast<const oStructured*>(segment.Current());
              if (!parts)
                continue;
              cObjListIterator<oAny*> it;
              for (it.Begin(parts->Children()); it.Current(); it.Next())
              {
                const oPortRef* reference = it.Current()->AsPortRef();
                if (reference && reference->GetPortObject() == child)
                  references.append(it.Current());
              }
            }
          }
        };
        scan(sheet->Nets());
        scan(sheet->Buses());
        for (oAny* reference : references)
          if (oAny* segment = reference->GetParent())
            segment->RemoveChild(reference, false);
      }
    }
    return oAny::DeleteObject(child, value);
  }
  return oSchematicBase::DeleteObject(child, value);
}

// ---- the <module> element ----

void oModule::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  writer << "<module" << XmlAttribute("name", m_name) << XmlAttribute("prefix", m_prefix)
         << XmlCoordinate("dx", m_width) << XmlCoordinate("dy", m_height) << ">\n";
  if (!Description().isEmpty())
    writer << "<description>" << XmlEscape(Description()) << "</description>\n";
  writer << "<ports>\n";
  WriteList(writer, m_ports);
  writer << "</ports>\n";
  writer << "<variantdefs>\n";
  WriteList(writer, VariantDefs());
  writer << "</variantdefs>\n";
  if (Groups().Count() > 0 && !writer.OmitGroupRefs)
  {
    writer << "<groups>\n";
    WriteList(writer, Groups());
    writer << "</groups>\n";
  }
  writer << "<parts>\n";
  WriteList(writer, Parts());
  writer << "</parts>\n";
  writer << "<sheets>\n";
  WriteList(writer, Sheets());
  writer << "</sheets>\n";
  writer << "</module>\n";
}

void XmlReadModule(cXmlReader& reader, oAny* schematic)
{
  // The module's parts resolve variant names against the module's own
  // definitions, and part names against the module's own parts.
  const QHash<QString, oVariantDef*> savedVariantDefs = std::exchange(reader.VariantDefs, {});
  const QHash<QString, oPart*> savedParts = std::exchange(reader.Parts, {});

  std::unique_ptr<oModule> module(new oModule(schematic));
  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    if (key == QLatin1String("name"))
    {
      QString name;
      valid = XmlGetName(value, name, 1);
      if (valid)
        module->SetName(name);
    }
    else if (key == QLatin1String("prefix"))
    {
      QString prefix;
      XmlGetString(value, prefix);
      module->AssignPrefix(prefix);
    }
    else if (key == QLatin1String("dx") || key == QLatin1String("dy"))
    {
      int length = 0;
      valid = XmlGetLength(value, length, MODULE_MAX_SIZE);
      if (valid)
      {
        if (key == QLatin1String("dx"))
          module->SetSize(length, module->Height());
        else
          module->SetSize(module->Width(), length);
      }
    }
    else
      return false;
    return true;
  });

  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    if (XmlIsStartElement(reader, "ports"))
      ReadContainer(reader, "port", [&] { XmlReadPort(reader, module.get()); });
    else if (XmlIsStartElement(reader, "variantdefs"))
      ReadContainer(reader, "variantdef", [&] { XmlReadVariantDef(reader, module.get()); });
    else if (XmlIsStartElement(reader, "parts"))
      ReadContainer(reader, "part", [&] { XmlReadPart(reader, module.get()); });
    else if (XmlIsStartElement(reader, "groups"))
      ReadContainer(reader, "schematic_group", [&] { XmlSkipElement(reader, true); });
    else if (XmlIsStartElement(reader, "sheets"))
      ReadContainer(reader, "sheet", [&] { XmlReadSheet(reader, module.get()); });
    else if (XmlIsStartElement(reader, "description"))
      module->SetDescription(XmlReadElementText(reader));
    else
      XmlSkipElement(reader, true);
  }

  // Parts of the module that no gate instance used stay listed for the
  // schematic's end of reading; the module's part names leave the table.
  reader.Parts = savedParts;
  reader.VariantDefs = savedVariantDefs;
  if (schematic && !reader.hasError())
    schematic->AddChild(module.release());
}

// ---- dependency order ----

QVector<oSchematicBase*> OrderModulesByDependency(
    const QVector<oSchematicBase*>& modules,
    const std::function<QVector<const oSchematicBase*>(const oSchematicBase*)>& placed,
    QVector<oSchematicBase*>* left)
{
  QVector<oSchematicBase*> ordered;
  QSet<const oSchematicBase*> taken;
  bool tookOne = true;
  bool postponed = true;
  while (tookOne && postponed)
  {
    tookOne = false;
    postponed = false;
    for (oSchematicBase* module : modules)
    {
      if (taken.contains(module))
        continue;
      bool ready = true;
      for (const oSchematicBase* other : placed(module))
        if (other && !taken.contains(other))
          ready = false;
      if (ready)
      {
        ordered.append(module);
        taken.insert(module);
        tookOne = true;
      }
      else
        postponed = true;
    }
  }
  if (left)
  {
    left->clear();
    for (oSchematicBase* module : modules)
      if (!taken.contains(module))
        left->append(module);
  }
  return ordered;
}

// ---- hierarchical names ----

namespace
{
// The first net of the instance's parent sheet (in list order, segments in
// order) with a port reference to the instance and the port.
const oNet* NetReachingPort(const oModInst* instance, const oPort* port)
{
  const oSheet* sheet = instance ? instance->GetParent() ? instance->GetParent()->AsSheet() : nullptr : nullptr;
  if (!sheet || !port)
    return nullptr;
  cObjListIterator<oNet*> net;
  for (net.Begin(sheet->Nets()); net.Current(); net.Next())
  {
    cObjListIterator<oSegment*> segment;
    for (segment.Begin(net.Current()->Children()); segment.Current(); segment.Next())
      if (segment.Current()->FindPortRef(instance, port))
        return net.Current();
  }
  return nullptr;
}
}  // namespace

void oModule::GetHierarchicalPartName(const QVector<oModInst*>& path, QString& name) const
{
  for (const oModInst* instance : path)
    name = MakeOffsetName(name, instance->GetName(), instance->GetOffset());
}

void oModule::GetHierarchicalNetName(const QVector<oModInst*>& path, QString& name, int& netClass) const
{
  for (const oModInst* instance : path)
  {
    QString candidate = instance->GetName() + ':' + name;
    const oModule* placed = instance->GetModule();
    if (const oPort* port = placed ? placed->FindPort(name) : nullptr)
      if (const oNet* net = NetReachingPort(instance, port))
      {
        candidate = net->GetName();
        netClass = net->GetNetClass();
      }
    name = candidate;
  }
}

void oModule::CollectNetClasses(QHash<QString, int>& classes, const QString& netName, int netClass) const
{
  const oSchematic* schematic = TopSchematic();
  if (!schematic)
    return;
  for (const QVector<oModInst*>& path : schematic->GetInstancePaths())
  {
    if (path.isEmpty() || path.first()->GetModule() != this)
      continue;
    QString name = netName;
    int pathClass = netClass;
    GetHierarchicalNetName(path, name, pathClass);
    classes.insert(name, pathClass);
  }
}

// ---- rename forwarding ----

QVector<QPair<QString, QString>> OrderRenames(QMap<QString, QString> renames)
{
  QVector<QPair<QString, QString>> ordered;
  while (!renames.isEmpty())
  {
    bool forwarded = false;
    for (auto it = renames.begin(); it != renames.end();)
    {
      if (it.value() != it.key() && renames.contains(it.value()))
      {
        ++it;
        continue;
      }
      ordered.append(qMakePair(it.key(), it.value()));
      it = renames.erase(it);
      forwarded = true;
    }
    if (forwarded)
      continue;
    // A cycle: the first remaining name steps aside to a temporary name
    // that no rename uses, and takes its new name once that is free.
    const QString oldName = renames.firstKey();
    const QString newName = renames.first();
    ShowError(TranslateInContext("o_module", "Cycle in renaming elements (%1 -> %2, ...)").arg(oldName, newName));
    QString temporary = oldName + '&';
    auto used = [&](const QString& name) {
      if (renames.contains(name))
        return true;
      for (const QString& value : renames)
        if (value == name)
          return true;
      for (const auto& done : ordered)
        if (done.first == name || done.second == name)
          return true;
      return false;
    };
    while (used(temporary))
      temporary += '&';
    ordered.append(qMakePair(oldName, temporary));
    renames.remove(oldName);
    renames.insert(temporary, newName);
  }
  return ordered;
}

bool oModule::Notify(tNotification& notification)
{
  if (IsHandlingNotification())
    return true;
  oAny* object = notification.objects[0];
  oPart* part = object ? object->AsPart() : nullptr;
  const oSchematic* schematic = TopSchematic();
  if (notification.kind != NOTIFY_PART_RENAMED || !part || !schematic)
    return oSchematicBase::Notify(notification);
  QMap<QString, QString> renames;
  for (const QVector<oModInst*>& path : schematic->GetInstancePaths())
  {
    if (path.isEmpty() || path.first()->GetModule() != this)
      continue;
    QString oldName = notification.texts[0];
    QString newName = part->GetName();
    GetHierarchicalPartName(path, oldName);
    GetHierarchicalPartName(path, newName);
    renames.insert(oldName, newName);
  }
  bool answer = true;
  for (const auto& rename : OrderRenames(renames))
  {
    tNotification forwarded(NOTIFY_PART_RENAMED);
    forwarded.texts[0] = rename.first;
    forwarded.texts[1] = rename.second;
    answer = Notify(forwarded) && answer;
  }
  return answer;
}
