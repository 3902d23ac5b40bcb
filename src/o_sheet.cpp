// Schematic sheets: data, container operations, numbering, text variables
// and the lookups by name, position and part.
#include "o_sheet.h"

#include "busnames.h"
#include "geomutils.h"
#include "o_bus.h"
#include "o_deviceset.h"
#include "o_drawin.h"
#include "o_gate.h"
#include "o_instance.h"
#include "o_junction.h"
#include "o_net.h"
#include "o_part.h"
#include "o_pinref.h"
#include "o_pin.h"
#include "o_schematic.h"
#include "o_segment.h"
#include "o_symbol.h"
#include "o_text.h"
#include "o_wire.h"
#include "settings.h"
#include "sheetlookup.h"
#include "texthelpers.h"
#include "undo.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace
{
const char* const kVariableNames[] = {"SHEET",         "SHEETNR",      "SHEETS", "SHEET_HEADLINE", "SHEET_TOTAL",
                                      "SHEETNR_TOTAL", "SHEETS_TOTAL", "MODULE", "CONTACT_XREF"};

// The farthest distance FindNearestSegment looks at.
constexpr int64_t kNoSegmentDistance = 1280000000;

QString PartNameOf(const oInstance* instance)
{
  const oPart* part = instance ? instance->GetPart() : nullptr;
  return part ? part->GetName() : QString();
}

QString GateNameOf(const oInstance* instance)
{
  const oGate* gate = instance ? instance->GetGate() : nullptr;
  return gate ? gate->GetName() : QString();
}

// The live objects of a list, walked in order.
template <class Function>
oAny* FirstInList(const cObjListBase& list, Function match)
{
  cObjListIterator<oAny*> it;
  for (it.Begin(list); it.Current(); it.Next())
    if (match(it.Current()))
      return it.Current();
  return nullptr;
}
}  // namespace

// ---- tSheetRef ----

QString tSheetRef::ToText() const
{
  if (!IsValid())
    return QString();
  return module.isEmpty() ? QStringLiteral(".S%1").arg(number) : QStringLiteral("%1.M%2").arg(module).arg(number);
}

QString tSheetRef::Format(const QString& format, bool force) const
{
  if (format.isNull())
    return QStringLiteral("%3.%1%2")
        .arg(module.isEmpty() ? QStringLiteral("s") : QStringLiteral("m"))
        .arg(number)
        .arg(module);
  if (force || !module.isEmpty())
    return QString(format).arg(number).arg(module);
  return QString::number(number);
}

bool tSheetRef::Parse(const QString& text, tSheetRef& ref)
{
  static const QRegularExpression pattern(QStringLiteral("^(.*)\\.([MS])(\\d+)$"));
  const QRegularExpressionMatch match = pattern.match(text.toUpper());
  if (match.hasMatch())
  {
    const QString name = match.captured(1);
    const bool sheetOfSchematic = match.captured(2) == QLatin1String("S");
    bool ok = false;
    const int number = match.captured(3).toInt(&ok);
    if (ok && number > 0 && name.isEmpty() == sheetOfSchematic)
    {
      ref.number = number;
      ref.module = name;
      return true;
    }
  }
  ref.Clear();
  return false;
}

const QStringList& SheetVariableNames()
{
  static const QStringList names = [] {
    QStringList list;
    for (const char* name : kVariableNames)
      list.append(QLatin1String(name));
    return list;
  }();
  return names;
}

// ---- construction ----

oSheet::oSheet(oAny* parent) : oEditable(parent) {}

oSheet::oSheet(const oSheet& other)
    : oEditable(other),
      m_description(other.m_description),
      m_buses(other.m_buses),
      m_instances(other.m_instances),
      m_nets(other.m_nets),
      m_modInsts(other.m_modInsts),
      m_sheetGroups(other.m_sheetGroups)
{
  // The view of the parent's groups is this sheet's own.
}

oSheet& oSheet::operator=(const oSheet& other)
{
  if (this == &other)
    return *this;
  oEditable::operator=(other);
  m_description = other.m_description;
  m_buses = other.m_buses;
  m_instances = other.m_instances;
  m_nets = other.m_nets;
  m_modInsts = other.m_modInsts;
  m_sheetGroups = other.m_sheetGroups;
  return *this;
}

oSheet::~oSheet()
{
  // The group view never owns its entries; the five lists are released by
  // their members in reverse declaration order (sheet groups, module
  // instances, nets, instances, buses).
  ReleaseEmptyGroupView();
}

void oSheet::ReleaseEmptyGroupView()
{
  for (oAny* group : m_emptyGroupView.ToVector())
    m_emptyGroupView.TakeAny(group);
  if (m_emptyGroupView.IterationCount() == 0)
    m_emptyGroupView.PurgeRemoved();
}

// ---- oAny operations ----

QString oSheet::GetDescription() const { return m_description; }

QString oSheet::GetName() const
{
  const oSchematicBase* owner = GetSchematicBaseOwner();
  if (!owner)
    return QString();
  return QStringLiteral("%1/%2").arg(GetNumber()).arg(owner->SheetCount());
}

bool oSheet::ChangeDescription(const QString& value)
{
  if (value == m_description)
    return false;
  cUndoHandler* undo = GetUndoHandler();
  if (undo)
    undo->RecordSheetChange(nullptr, nullptr);
  ChangeWithUndo([this, &value] { m_description = value; });
  if (undo)
    undo->RecordSheetChange(nullptr, nullptr);
  NotifyChanged(this);
  return true;
}

bool oSheet::CanChangeObject(oAny* object, const QString& newName)
{
  return GetParent() ? GetParent()->CanChangeObject(object, newName) : oEditable::CanChangeObject(object, newName);
}

oAny* oSheet::Duplicate() const { return new oSheet(*this); }

void oSheet::MarkConnected(oAny* child, bool flag, int /*value*/)
{
  if (!child)
    return;
  if (flag)
    child->SetFlags(OBJ_SHEET_CONNECTED);
  else
    child->ClearFlags(OBJ_SHEET_CONNECTED);
}

bool oSheet::Empty(int /*value*/) const
{
  return Children().IsEmpty() && m_buses.IsEmpty() && m_instances.IsEmpty() && m_nets.IsEmpty() &&
         m_modInsts.IsEmpty();
}

bool oSheet::IsEqual(const oAny& other) const
{
  const oSheet* sheet = other.AsSheet();
  if (!sheet)
    return false;
  return m_description == sheet->m_description && m_buses == sheet->m_buses &&
         m_instances == sheet->m_instances && m_nets == sheet->m_nets && m_modInsts == sheet->m_modInsts;
}

void oSheet::Exchange(oAny& other)
{
  oSheet* sheet = other.AsSheet();
  if (!sheet || sheet == this)
    return;
  ExchangeRootData(*sheet);
  std::swap(m_description, sheet->m_description);
  const cObjList<oAny*> children = Children();
  Children() = sheet->Children();
  sheet->Children() = children;
  const cObjList<oBus*> buses = m_buses;
  m_buses = sheet->m_buses;
  sheet->m_buses = buses;
  const cObjList<oInstance*> instances = m_instances;
  m_instances = sheet->m_instances;
  sheet->m_instances = instances;
  const cObjList<oNet*> nets = m_nets;
  m_nets = sheet->m_nets;
  sheet->m_nets = nets;
  const cObjList<oModInst*> modInsts = m_modInsts;
  m_modInsts = sheet->m_modInsts;
  sheet->m_modInsts = modInsts;
  const cObjList<oSheetGroup*> sheetGroups = m_sheetGroups;
  m_sheetGroups = sheet->m_sheetGroups;
  sheet->m_sheetGroups = sheetGroups;
}

cObjListBase* oSheet::FindList(const oAny* child)
{
  if (!child)
    return &Children();
  if (child->AsNet())
    return &m_nets;
  if (child->AsInstance())
    return &m_instances;
  if (child->AsBus())
    return &m_buses;
  if (child->AsModInst())
    return &m_modInsts;
  if (child->AsSheetGroup())
    return &m_sheetGroups;
  return &Children();
}

QString oSheet::AdjustText(oAny* object, const QString& text)
{
  return GetParent() ? GetParent()->AdjustText(object, text) : oEditable::AdjustText(object, text);
}

tRect oSheet::GetBoundingRect() const
{
  const tRect rect = oEditable::GetBoundingRect();
  if (rect.x1 > rect.x2)
    return tRect{DEFAULT_LEFT, DEFAULT_BOTTOM, DEFAULT_RIGHT, DEFAULT_TOP};
  return rect;
}

QVector<cObjListBase*> oSheet::GetChildLists()
{
  // The groups view is refilled in place, so the pointer handed out stays
  // owned by this sheet and valid while it lives.
  ReleaseEmptyGroupView();
  if (const oSchematicBase* owner = GetSchematicBaseOwner())
    owner->CollectEmptySelectableGroups(m_emptyGroupView);
  return {&Children(), &m_sheetGroups, &m_emptyGroupView, &m_instances, &m_modInsts, &m_buses, &m_nets};
}

QString oSheet::GetAttributeValue(const QString& name, const QString& value, int flag) const
{
  const oSchematicBase* owner = GetSchematicBaseOwner();
  if (name == QLatin1String("SHEET"))
    return GetName();
  if (name == QLatin1String("SHEETNR"))
    return QString::number(GetNumber());
  if (name == QLatin1String("SHEETS"))
    return QString::number(owner ? owner->SheetCount() : 0);
  if (name == QLatin1String("SHEET_HEADLINE"))
    return DescriptionHeadline(m_description);
  if (name == QLatin1String("SHEET_TOTAL") || name == QLatin1String("SHEETNR_TOTAL") ||
      name == QLatin1String("SHEETS_TOTAL"))
  {
    const oSchematic* schematic = GetSchematic();
    int total = 0;
    if (schematic)
      total = schematic->GetAllSheets().size();
    if (name == QLatin1String("SHEETS_TOTAL"))
      return QString::number(total);
    const QString number = QString::number(GetTotalNumber());
    return name == QLatin1String("SHEETNR_TOTAL") ? number : QStringLiteral("%1/%2").arg(number).arg(total);
  }
  if (name == QLatin1String("MODULE"))
  {
    const QString module = GetSheetRef().module;
    return module.isNull() ? QStringLiteral("") : module;
  }
  if (name == QLatin1String("CONTACT_XREF"))
    return QStringLiteral(" ");
  return GetParent() ? GetParent()->GetAttributeValue(name, value, flag) : QString();
}

QString oSheet::GetClassName() const { return QStringLiteral("Sheet"); }

QString oSheet::FindMatchingObjects(const QString& pattern, oContainer* container)
{
  return SheetFindMatchingObjects(this, pattern, container);
}

oAny* oSheet::FindObjectByName(const QString& name, QString* errorText, bool /*flag*/)
{
  return SheetFindObjectByName(this, name, errorText);
}

// ---- owners and numbering ----

oSchematicBase* oSheet::GetSchematicBaseOwner() const
{
  return GetParent() ? GetParent()->AsSchematicBase() : nullptr;
}

oSchematic* oSheet::GetSchematic() const
{
  oAny* parent = GetParent();
  if (!parent)
    return nullptr;
  if (oSchematic* schematic = parent->AsSchematic())
    return schematic;
  return ::GetSchematic(parent);
}

int oSheet::GetNumber() const
{
  const oSchematicBase* owner = GetSchematicBaseOwner();
  if (!owner)
    return 0;
  int number = 0;
  cObjListIterator<oAny*> it;
  for (it.Begin(owner->Sheets()); it.Current(); it.Next())
  {
    ++number;
    if (it.Current() == this)
      return number;
  }
  return 0;
}

tSheetRef oSheet::GetSheetRef() const
{
  tSheetRef ref;
  ref.number = GetNumber();
  const oAny* parent = GetParent();
  if (parent && parent->AsSchematicBase() && !parent->AsSchematic())
    ref.module = parent->GetName();
  return ref;
}

int oSheet::GetTotalNumber() const
{
  const oSchematic* schematic = GetSchematic();
  if (!schematic)
    return 0;
  const oAny* parent = GetParent();
  if (parent && parent->AsSchematicBase() && !parent->AsSchematic() && !schematic->Modules().Contains(parent))
  {
    // A module object that is not the schematic's own (a copy being edited):
    // place the sheet by its reference.
    const tSheetRef ref = GetSheetRef();
    const oSchematicBase* module = schematic->FindModuleByName(ref.module);
    if (!module)
      return 0;
    const QVector<oSheet*> sheets = module->SheetVector();
    if (ref.number < 1 || ref.number > sheets.size())
      return 0;
    return schematic->GetGlobalSheetIndex(sheets.at(ref.number - 1));
  }
  return schematic->GetGlobalSheetIndex(this);
}

// ---- lookups ----

oNet* oSheet::FindNet(const QString& name) const
{
  oAny* net = FirstInList(m_nets, [&](oAny* object) { return object->GetName() == name; });
  return net ? net->AsNet() : nullptr;
}

oModInst* oSheet::FindModInst(const QString& name) const
{
  oAny* modInst = FirstInList(m_modInsts, [&](oAny* object) { return object->GetName() == name; });
  return modInst ? modInst->AsModInst() : nullptr;
}

oNet* oSheet::FindNetAt(int32_t x, int32_t y) const
{
  oAny* net = FirstInList(m_nets, [&](oAny* object) {
    for (const oSegment* segment : SegmentsOf(object))
      if (segment->FindWireOrJunctionAt(x, y))
        return true;
    return false;
  });
  return net ? net->AsNet() : nullptr;
}

oJunction* oSheet::FindJunctionAt(int32_t x, int32_t y) const
{
  cObjListIterator<oAny*> it;
  for (it.Begin(m_nets); it.Current(); it.Next())
    for (const oSegment* segment : SegmentsOf(it.Current()))
    {
      cObjListIterator<oAny*> child;
      for (child.Begin(segment->Children()); child.Current(); child.Next())
        if (oJunction* junction = child.Current()->AsJunction())
          if (junction->X() == x && junction->Y() == y)
            return junction;
    }
  return nullptr;
}

oBus* oSheet::FindBusAt(int32_t x, int32_t y) const
{
  cObjListIterator<oBus*> it;
  for (it.Begin(m_buses); it.Current(); it.Next())
    for (const oSegment* segment : SegmentsOf(it.Current()))
    {
      // A bus segment is hit by its wires only.
      cObjListIterator<oAny*> child;
      for (child.Begin(segment->Children()); child.Current(); child.Next())
      {
        const oWire* wire = child.Current()->AsWire();
        if (wire && PointOnWire({x, y}, *wire))
          return it.Current();
      }
    }
  return nullptr;
}

oBus* oSheet::FindBusByName(const QString& busName, const oBus* skip) const
{
  const QString wanted = NormalizeBusName(busName);
  cObjListIterator<oBus*> it;
  for (it.Begin(m_buses); it.Current(); it.Next())
  {
    oBus* bus = it.Current();
    if (bus == skip)
      continue;
    const QString normalized = NormalizeBusName(bus->GetName());
    // A bus whose name does not parse never matches.
    if (!normalized.isEmpty() && normalized == wanted)
      return bus;
  }
  return nullptr;
}

oBus* oSheet::FindBusBySynonym(const QString& busName, const oBus* skip) const
{
  cBusName parsed(busName);
  if (!parsed.Parse() || parsed.GetSynonym().isEmpty())
    return nullptr;
  const QString prefix = parsed.GetSynonym() + QLatin1Char(':');
  cObjListIterator<oBus*> it;
  for (it.Begin(m_buses); it.Current(); it.Next())
    if (it.Current() != skip && it.Current()->GetName().startsWith(prefix, Qt::CaseInsensitive))
      return it.Current();
  return nullptr;
}

oInstance* oSheet::FindInstanceByNames(const QString& partName, const QString& gateName) const
{
  cObjListIterator<oInstance*> it;
  for (it.Begin(m_instances); it.Current(); it.Next())
    if (PartNameOf(it.Current()) == partName && GateNameOf(it.Current()) == gateName)
      return it.Current();
  return nullptr;
}

oInstance* oSheet::FindInstanceByFullName(const QString& text) const
{
  cObjListIterator<oInstance*> it;
  for (it.Begin(m_instances); it.Current(); it.Next())
  {
    const oInstance* instance = it.Current();
    const QString partName = PartNameOf(instance);
    if (partName.isEmpty() || !text.startsWith(partName))
      continue;
    const QString rest = text.mid(partName.size());
    const oGate* gate = instance->GetGate();
    if (!rest.isEmpty())
    {
      if (gate && rest == gate->GetName())
        return it.Current();
      continue;
    }
    if (!gate || gate->GetAddLevel() == GATE_ADD_REQUEST)
      continue;
    const oDeviceSet* deviceSet = instance->GetDeviceSet();
    if (!deviceSet || !deviceSet->HasSeveralNonRequestGates())
      return it.Current();
  }
  return nullptr;
}

oInstance* oSheet::FindInstanceOf(const oPart* part, const oGate* gate) const
{
  cObjListIterator<oInstance*> it;
  for (it.Begin(m_instances); it.Current(); it.Next())
    if (it.Current()->GetPart() == part && it.Current()->GetGate() == gate)
      return it.Current();
  return nullptr;
}

oInstance* oSheet::FindInstanceByPartName(const QString& partName) const
{
  cObjListIterator<oInstance*> it;
  for (it.Begin(m_instances); it.Current(); it.Next())
    if (PartNameOf(it.Current()) == partName)
      return it.Current();
  return nullptr;
}

oInstance* oSheet::FindInstanceByPart(const oPart* part) const
{
  cObjListIterator<oInstance*> it;
  for (it.Begin(m_instances); it.Current(); it.Next())
    if (it.Current()->GetPart() == part)
      return it.Current();
  return nullptr;
}

oSegment* oSheet::FindNearestSegment(const oNet* net, const oAny* netOrBus, int32_t x, int32_t y) const
{
  int64_t best = kNoSegmentDistance;
  oSegment* result = nullptr;
  auto consider = [&](oSegment* segment, int64_t distance) {
    if (distance < best)
    {
      best = distance;
      result = segment;
    }
  };
  const oAny* first = nullptr;
  if (net)
    first = FirstInList(m_nets, [net](oAny* object) { return object->AsNet() == net; });
  for (oSegment* segment : SegmentsOf(first))
  {
    cObjListIterator<oAny*> child;
    for (child.Begin(segment->Children()); child.Current(); child.Next())
    {
      if (const oWire* wire = child.Current()->AsWire())
        consider(segment, wire->DistanceToPoint(x, y));
      else if (const oJunction* junction = child.Current()->AsJunction())
      {
        const double dx = double(junction->X()) - x, dy = double(junction->Y()) - y;
        consider(segment, int64_t(std::sqrt(dx * dx + dy * dy)));
      }
    }
  }
  for (oSegment* segment : SegmentsOf(netOrBus))
  {
    cObjListIterator<oAny*> child;
    for (child.Begin(segment->Children()); child.Current(); child.Next())
      if (const oWire* wire = child.Current()->AsWire())
        consider(segment, wire->DistanceToPoint(x, y));
  }
  return result;
}

bool oSheet::GetContactXrefX(int32_t& x) const
{
  cEditParameters* parameters = GetEditParameters();
  const int number = GetNumber();
  if (parameters)
  {
    const int cached = parameters->GetCachedInteger(number);
    if (cached == XREF_NO_COLUMN)
      return false;
    if (cached != XREF_NOT_COMPUTED)
    {
      x = cached;
      return true;
    }
  }
  static const QString kName = QStringLiteral(">CONTACT_XREF");
  const oText* text = FindChildByName(kName);
  tTransform transform;
  if (!text)
  {
    cObjListIterator<oInstance*> it;
    for (it.Begin(m_instances); it.Current() && !text; it.Next())
    {
      const oSymbol* symbol = it.Current()->GetSymbol();
      if (symbol)
        if ((text = symbol->FindChildByName(kName)))
          transform = it.Current()->GetPlacement();
    }
  }
  if (!text)
  {
    if (parameters)
      parameters->SetCachedInteger(number, XREF_NO_COLUMN);
    return false;
  }
  int32_t tx = 0, ty = 0;
  text->GetReferencePoint(tx, ty);
  int px = tx, py = ty;
  transform.TransformPoint(px, py);
  x = px;
  if (parameters)
    parameters->SetCachedInteger(number, x);
  return true;
}

void GetPinSheetPlacement(const oPin* pin, const oInstance* instance, tRotation& rotation, int32_t& x, int32_t& y)
{
  if (!pin || !instance)
    return;
  int px = pin->X(), py = pin->Y();
  const tTransform transform(instance->GetRotation(), 0, 0);
  transform.TransformPoint(px, py);
  x = px + instance->X();
  y = py + instance->Y();
  rotation = instance->GetRotation();
  rotation.Add(pin->GetRotation());
  if (instance->GetRotation().IsMirrored() && (rotation.Angle() & 0x7FF) == 0)
    rotation.Add(tRotation(2048));
}

