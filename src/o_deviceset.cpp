// Device sets: lookups and queries over gates and devices, drawing, the
// undoable setters and the <deviceset> element.

#include "o_deviceset.h"

#include "cstools.h"
#include "decomposer.h"
#include "nametable.h"
#include "o_device.h"
#include "o_gate.h"
#include "o_package.h"
#include "o_pin.h"
#include "o_pseudo.h"
#include "o_symbol.h"
#include "parsexml.h"
#include "anyplotdevice.h"
#include "spicepinmap.h"
#include "texthelpers.h"

#include <QHash>
#include <QRegExp>

#include <algorithm>
#include <memory>

namespace
{
// Bit 0x400 on a set: its marks are already set for writing a selection;
// on a library: the library is touched.
constexpr uint32_t TOUCHED_FLAG = 0x400;

// The fixed extent of a set without contents: 2 inch by 1.7 inch on each side.
constexpr int32_t EMPTY_SET_HALF_WIDTH = 16256000;
constexpr int32_t EMPTY_SET_HALF_HEIGHT = 13817600;

const oGate* g_gateToPlace = nullptr;

QString TranslateSet(const char* text) { return TranslateInContext("o_deviceset", text); }

template <class Function>
void ForEachGate(const cObjListBase& list, Function function)
{
  for (cObjListIteratorBase it(list); it.CurrentAny(); it.Next())
    if (oGate* gate = it.CurrentAny()->AsGate())
      function(gate);
}

int SymbolPinCount(const oSymbol* symbol) { return symbol ? symbol->PinCount() : 0; }
}  // namespace

// ---- drawing state ----

tDeviceSetDrawState& DeviceSetDrawState(const cEditParameters* parameters)
{
  static QHash<const cEditParameters*, tDeviceSetDrawState> states;
  return states[parameters];
}

QString DeviceSetPinPadNames(const cEditParameters* parameters, const oPin* pin)
{
  const tDeviceSetDrawState& state = DeviceSetDrawState(parameters);
  if (!state.device || !state.gate || !pin)
    return QString();
  return state.device->GetPinPadLabel(state.gate, pin);
}

// ---- construction ----

oDeviceSet::oDeviceSet(oAny* parent) : oLibraryAsset(parent) {}

oDeviceSet::~oDeviceSet() = default;

void oDeviceSet::SetGateToPlace(const oGate* gate) { g_gateToPlace = gate; }

const oGate* oDeviceSet::GetGateToPlace() { return g_gateToPlace; }

// ---- overrides ----

bool oDeviceSet::CanChangeObject(oAny* object, const QString& newName)
{
  if (object && object->AsGate())
    return FindGate(newName) == nullptr;
  return true;
}

bool oDeviceSet::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  if (!decomposer.Visit(this, transform))
    return false;
  oMultiple::Decompose(decomposer, transform);
  for (cObjListIteratorBase it(m_devices); it.CurrentAny(); it.Next())
    it.CurrentAny()->Decompose(decomposer, transform);
  return true;
}

void oDeviceSet::Draw(AnyPlotDevice* device, const cEditParameters* parameters, const tTransform& transform)
{
  tDeviceSetDrawState& state = DeviceSetDrawState(parameters);
  state.drawingDeviceSet = true;
  const bool placing = device && device->IsEditorCanvas();
  if (placing)
  {
    const int mask = GetAddLevelMask();
    const oGate* marked = GetGateToPlace();
    int nextGates = 0;
    ForEachGate(Children(), [&](oGate* gate) {
      bool draw = false;
      if (marked && gate == marked)
        draw = true;
      else
        switch (gate->GetAddLevel())
        {
        case GATE_ADD_MUST:
        case GATE_ADD_ALWAYS:
          draw = true;
          break;
        case GATE_ADD_CAN:
        case GATE_ADD_REQUEST:
          draw = (mask & 0x15) == 0;
          break;
        case GATE_ADD_NEXT:
          if (!marked)
            draw = nextGates++ == 0;
          break;
        default:
          break;
        }
      if (draw)
        gate->Draw(device, parameters, transform);
    });
  }
  else
  {
    state.device = FindDevice(state.deviceName);
    const bool restricted = device && device->RestrictsDrawing();
    ForEachGate(Children(), [&](oGate* gate) {
      if (restricted && gate->HasFlags(OBJ_PICK_MARKS) && (gate->GetPickCategory() & 0x80))
        return;
      state.gate = gate;
      gate->Draw(device, parameters, transform);
      state.gate = nullptr;
    });
    state.device = nullptr;
  }
  state.drawingDeviceSet = false;
}

oAny* oDeviceSet::Duplicate() const { return new oDeviceSet(*this); }

bool oDeviceSet::IsEqual(const oAny& other) const
{
  const oDeviceSet* set = other.AsDeviceSet();
  return set && set->m_prefix == m_prefix && set->m_userValue == m_userValue && set->m_devices == m_devices &&
         set->Children() == Children() && oLibraryAsset::IsEqual(other);
}

bool oDeviceSet::IsEquivalent(const oAny& other) const
{
  const oDeviceSet* set = other.AsDeviceSet();
  if (!set || set->m_prefix != m_prefix || set->m_userValue != m_userValue)
    return false;
  const QVector<oDevice*> mine = m_devices.Items();
  const QVector<oDevice*> theirs = set->m_devices.Items();
  if (mine.size() != theirs.size())
    return false;
  for (int i = 0; i < mine.size(); ++i)
    if (!oDevice::IsEquivalentDevice(*mine.at(i), *theirs.at(i)))
      return false;
  const QVector<oAny*> myGates = Children().ToVector();
  const QVector<oAny*> theirGates = set->Children().ToVector();
  if (myGates.size() != theirGates.size())
    return false;
  const oGate::tSymbolComparator equivalentSymbols = [](const oSymbol* a, const oSymbol* b) {
    if (!a || !b)
      return a == b;
    return a->IsEquivalent(*b);
  };
  for (int i = 0; i < myGates.size(); ++i)
  {
    const oGate* gate = myGates.at(i)->AsGate();
    if (!gate || !gate->IsEqualWith(*theirGates.at(i), equivalentSymbols))
      return false;
  }
  // The asset data apart from the URN version; the gates were compared above.
  return set->GetName() == GetName() && set->GetDescription() == GetDescription() &&
         UrnsEqual(set->GetUrn(), GetUrn(), false);
}

void oDeviceSet::Exchange(oAny& other)
{
  oDeviceSet* set = other.AsDeviceSet();
  if (!set || set == this)
    return;
  ExchangeRootData(*set);
  const cObjList<oAny*> gates = Children();
  Children() = set->Children();
  set->Children() = gates;
  std::swap(m_prefix, set->m_prefix);
  std::swap(m_devices, set->m_devices);
  std::swap(m_userValue, set->m_userValue);
  std::swap(m_spicePinMapping, set->m_spicePinMapping);
  ExchangeAssetData(*set);
}

QString oDeviceSet::GetFileSuffix() const { return QStringLiteral(".dev"); }

cObjListBase* oDeviceSet::FindList(const oAny* child)
{
  if (!child)
    return nullptr;
  if (child->AsDevice())
    return &m_devices;
  if (child->AsGate())
    return &Children();
  return nullptr;
}

QString oDeviceSet::AdjustText(oAny* object, const QString& text)
{
  if (object && object->AsGate())
    return AdjustGateName(text, QString());
  return oLibraryAsset::AdjustText(object, text);
}

QString oDeviceSet::AdjustGateName(const QString& wanted, const QString& prefix)
{
  cNameTable& table = NameGenerator(NAME_SLOT_GATES);
  if (table.TakeStale(true))
    ForEachGate(Children(), [&](oGate* gate) { table.MakeUniqueName(gate->GetName()); });
  return table.MakeUniqueName(wanted, prefix.isEmpty() ? wanted : prefix);
}

tRect oDeviceSet::GetBoundingRect() const
{
  const tRect rect = oLibraryAsset::GetBoundingRect();
  if (!rect.IsEmpty())
    return rect;
  return tRect(-EMPTY_SET_HALF_WIDTH, -EMPTY_SET_HALF_HEIGHT, EMPTY_SET_HALF_WIDTH, EMPTY_SET_HALF_HEIGHT);
}

QVector<cObjListBase*> oDeviceSet::GetChildLists()
{
  return QVector<cObjListBase*>{&Children()};
}

QString oDeviceSet::GetClassName() const { return QStringLiteral("DeviceSet"); }

void oDeviceSet::BeforeRemoveChild(oAny* child)
{
  oLibraryAsset::BeforeRemoveChild(child);
  const oGate* gate = child ? child->AsGate() : nullptr;
  if (!gate)
    return;
  for (cObjListIteratorBase it(m_devices); it.CurrentAny(); it.Next())
    if (oDevice* device = it.CurrentAny()->AsDevice())
      device->DropGateConnects(gate);
}

void oDeviceSet::AfterChange()
{
  if (!HasFlags(TOUCHED_FLAG))
    ChangeFlagsRecursive(OBJ_SELECTED, true);
  for (cObjListIteratorBase it(m_devices); it.CurrentAny(); it.Next())
    it.CurrentAny()->AfterChange();
  ForEachGate(Children(), [](oGate* gate) { gate->AfterChange(); });
  if (oAny* library = GetLibrary())
    library->SetFlags(TOUCHED_FLAG);
}

// ---- name lookups of the editor ----

QString oDeviceSet::FindMatchingObjects(const QString& pattern, oContainer* container)
{
  const QRegExp expression(pattern, Qt::CaseInsensitive, QRegExp::Wildcard);
  QString result;
  QStringList names;
  ForEachGate(Children(), [&](oGate* gate) {
    if (!expression.exactMatch(gate->GetName()))
      return;
    if (container)
      container->Add(gate);
    if (result.isEmpty())
      result = gate->GetInfoText();
    names << gate->GetName();
  });
  if (names.size() > 1)
  {
    std::sort(names.begin(), names.end());
    result = TranslateSet("%1: Gates: %2 (%3)").arg(pattern, QString::number(names.size()), JoinWithEllipsis(names, 5));
  }
  return result;
}

oAny* oDeviceSet::FindObjectByName(const QString& name, QString* errorText, bool)
{
  oGate* gate = FindGate(name);
  if (!gate && errorText)
    *errorText = TranslateSet("Unknown gate: %1").arg(name);
  return gate;
}

// ---- lookups and queries ----

oDevice* oDeviceSet::FindDevice(const QString& name) const
{
  for (cObjListIteratorBase it(m_devices); it.CurrentAny(); it.Next())
    if (it.CurrentAny()->GetName() == name)
      return it.CurrentAny()->AsDevice();
  return nullptr;
}

oGate* oDeviceSet::FindGate(const QString& name) const
{
  for (cObjListIteratorBase it(Children()); it.CurrentAny(); it.Next())
    if (oGate* gate = it.CurrentAny()->AsGate())
      if (gate->GetName() == name)
        return gate;
  return nullptr;
}

oGate* oDeviceSet::FindGateAt(int32_t x, int32_t y, const QString& gateName, const QString& symbolName) const
{
  auto hasSymbol = [&](const oGate* gate) { return gate->GetSymbol() && gate->GetSymbol()->GetName() == symbolName; };
  oGate* candidate = nullptr;
  bool valid = false;
  for (cObjListIteratorBase it(Children()); it.CurrentAny(); it.Next())
  {
    oGate* gate = it.CurrentAny()->AsGate();
    if (!gate || gate->X() != x || gate->Y() != y)
      continue;
    if (gate->GetName() == gateName)
      return gate;
    if (!candidate)
    {
      candidate = gate;
      valid = true;
    }
    else if (!hasSymbol(candidate))
    {
      candidate = gate;
      valid = hasSymbol(gate);
    }
    else if (hasSymbol(gate))
      return nullptr;
  }
  return valid ? candidate : nullptr;
}

int oDeviceSet::CountGates() const
{
  int count = 0;
  ForEachGate(Children(), [&](oGate*) { ++count; });
  return count;
}

int oDeviceSet::CountGatePins() const
{
  int count = 0;
  ForEachGate(Children(), [&](oGate* gate) { count += SymbolPinCount(gate->GetSymbol()); });
  return count;
}

int oDeviceSet::GetAddLevelMask() const
{
  int mask = 0;
  ForEachGate(Children(), [&](oGate* gate) {
    const int level = gate->GetAddLevel();
    if (level >= 0 && level < 31)
      mask |= 1 << level;
  });
  return mask;
}

bool oDeviceSet::HasSeveralNonRequestGates() const
{
  int count = 0;
  ForEachGate(Children(), [&](oGate* gate) {
    if (gate->GetAddLevel() != GATE_ADD_REQUEST)
      ++count;
  });
  return count > 1;
}

bool oDeviceSet::HasPins() const
{
  bool pins = false;
  ForEachGate(Children(), [&](oGate* gate) { pins = pins || SymbolPinCount(gate->GetSymbol()) > 0; });
  return pins;
}

bool oDeviceSet::HasXrefGate() const
{
  bool xref = false;
  ForEachGate(Children(), [&](oGate* gate) { xref = xref || gate->HasXrefText(); });
  return xref;
}

QString oDeviceSet::CheckAddSymbol(const oSymbol* symbol) const
{
  const int pins = SymbolPinCount(symbol);
  for (cObjListIteratorBase it(m_devices); it.CurrentAny(); it.Next())
  {
    const oDevice* device = it.CurrentAny()->AsDevice();
    if (!device || !device->GetPackage())
      continue;
    int freeContacts = 0;
    const int unconnected = device->CountUnconnectedPins(freeContacts);
    if (freeContacts < pins + unconnected)
      return TranslateSet("Adding symbol %1 to %2 would exceed the minimum number\nof pads (%3) available in "
                          "package variant %4")
          .arg(symbol ? symbol->GetName() : QString(), GetName(),
               QString::number(device->GetPackage()->CountContacts()), device->GetName());
  }
  return QString();
}

bool oDeviceSet::HasValidSpicePinMapping() const { return m_spicePinMapping && m_spicePinMapping->IsValid(); }

std::shared_ptr<oSpicePinMapping> oDeviceSet::GetValidSpicePinMapping() const
{
  return HasValidSpicePinMapping() ? m_spicePinMapping : nullptr;
}

// ---- undoable setters ----

bool oDeviceSet::ChangePrefix(const QString& prefix)
{
  if (prefix == m_prefix)
    return false;
  ChangeWithUndo([this, prefix] { m_prefix = prefix; });
  return true;
}

bool oDeviceSet::ChangeUserValue(bool on)
{
  if (on == m_userValue)
    return false;
  ChangeWithUndo([this, on] { m_userValue = on; });
  return true;
}

void oDeviceSet::ChangeSpicePinMapping(const std::shared_ptr<oSpicePinMapping>& mapping)
{
  ChangeWithUndo([this, mapping] { m_spicePinMapping = mapping; });
}

// ---- XML ----

void oDeviceSet::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  writer << "<deviceset" << XmlAttribute("name", GetName());
  if (!GetUrn().isEmpty() && !writer.OmitSymbolUrns)
  {
    writer << XmlAttribute("urn", GetUrn()) << XmlEnumAttribute("locally_modified", IsLocallyModified() ? 1 : 0, 0);
    writer.WroteUrns = true;
  }
  if (!m_prefix.isEmpty() || XmlWriteAllAttributes)
    writer << XmlAttribute("prefix", m_prefix);
  writer << XmlEnumAttribute("uservalue", m_userValue ? 1 : 0, 0);
  if (LibraryVersion() != -1 && !writer.LegacyLibraries)
    writer << XmlAttribute("library_version", LibraryVersion())
           << XmlEnumAttribute("library_locally_modified", IsLibraryLocallyModified() ? 1 : 0, 0);
  writer << ">\n";
  if (!GetDescription().isEmpty())
    writer << "<description>" << XmlEscape(GetDescription()) << "</description>\n";
  writer << "<gates>\n";
  for (cObjListIteratorBase it(Children()); it.CurrentAny(); it.Next())
    it.CurrentAny()->WriteXml(writer);
  writer << "</gates>\n";
  writer << "<devices>\n";
  for (cObjListIteratorBase it(m_devices); it.CurrentAny(); it.Next())
    it.CurrentAny()->WriteXml(writer);
  writer << "</devices>\n";
  if (const std::shared_ptr<oSpicePinMapping> mapping = GetValidSpicePinMapping())
    if (!writer.OmitSpice)
    {
      mapping->WriteXml(writer);
      writer.WroteSpice = true;
    }
  writer << "</deviceset>\n";
}

namespace
{
// The holder's device set of the name, in the list a device set goes to.
oDeviceSet* FindSetInHolder(oAny* holder, const oDeviceSet* set, const QString& name)
{
  cObjListBase* list = holder ? holder->FindList(set) : nullptr;
  if (!list)
    return nullptr;
  for (cObjListIteratorBase it(*list); it.CurrentAny(); it.Next())
    if (oDeviceSet* other = it.CurrentAny()->AsDeviceSet())
      if (other != set && other->GetName() == name)
        return other;
  return nullptr;
}

template <class Reader>
void ReadChildren(cXmlReader& reader, const char* childTag, Reader read)
{
  XmlCheckAttributes(reader);
  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    if (reader.name() == QLatin1String(childTag))
      read();
    else
      XmlSkipElement(reader, true);
  }
}
}  // namespace

void XmlReadDeviceSet(cXmlReader& reader, oAny* library)
{
  reader.Gates.clear();
  std::unique_ptr<oDeviceSet> set(new oDeviceSet(library));
  // Filling the set is no edit of a library asset.
  set->SuspendEditMark(true);

  const QXmlStreamAttributes attributes = reader.attributes();
  for (int i = attributes.size() - 1; i >= 0; --i)
  {
    const QStringRef key = attributes.at(i).name();
    const QStringRef value = attributes.at(i).value();
    QString text;
    bool flag = false;
    bool valid = true;
    if (key == QLatin1String("name"))
    {
      valid = XmlGetName(value, text, 1);
      if (valid)
        set->SetName(text);
    }
    else if (key == QLatin1String("prefix"))
    {
      valid = value.isEmpty() || XmlGetName(value, text, 1);
      if (valid)
        set->SetPrefix(text);
    }
    else if (key == QLatin1String("uservalue"))
    {
      valid = XmlGetBool(value, flag);
      if (valid)
        set->SetUserValue(flag);
    }
    else if (set->ReadAssetAttribute(reader, key, value))
      continue;
    else
    {
      XmlWarnUnknownAttribute(reader, key.toString());
      continue;
    }
    if (!valid)
      XmlWarnInvalidValue(reader, key.toString(), value.toString());
  }

  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    const QStringRef tag = reader.name();
    if (tag == QLatin1String("description"))
      set->SetDescription(XmlReadElementText(reader));
    else if (tag == QLatin1String("gates"))
      ReadChildren(reader, "gate", [&] { ReadGateXml(reader, set.get()); });
    else if (tag == QLatin1String("devices"))
      ReadChildren(reader, "device", [&] { XmlReadDevice(reader, set.get()); });
    else if (tag == QLatin1String("spice"))
    {
      if (std::shared_ptr<oSpicePinMapping> mapping = ReadSpiceXml(reader, set.get()))
        set->SetSpicePinMapping(mapping);
    }
    else
      XmlSkipElement(reader, true);
  }

  const bool failed = reader.hasError();
  if (set->GetName().isEmpty())
  {
    if (!failed)
      XmlRaiseInvalidAttribute(reader, QStringLiteral("name"));
    return;
  }
  if (FindSetInHolder(library, set.get(), set->GetName()))
  {
    if (!failed)
      XmlRaiseRedefinition(reader, set->GetName());
    return;
  }
  if (!library)
    return;
  oDeviceSet* result = set.release();
  library->AddChild(result);
  result->SuspendEditMark(false);
}
