// The consistency check of a schematic and its board.
#include "consist.h"

#include "cstools.h"
#include "ercerror.h"
#include "messages.h"
#include "o_attribute.h"
#include "o_board.h"
#include "o_contactref.h"
#include "o_device.h"
#include "o_deviceset.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_gate.h"
#include "o_instance.h"
#include "o_net.h"
#include "o_package.h"
#include "o_package3d.h"
#include "o_part.h"
#include "o_pin.h"
#include "o_pinref.h"
#include "o_schematic.h"
#include "o_segment.h"
#include "o_sheet.h"
#include "o_signal.h"
#include "o_smd.h"
#include "o_symbol.h"
#include "o_wire.h"
#include "o_via.h"
#include "primitiv.h"
#include "supplylist.h"
#include "talvorc.h"
#include "units.h"

#include <QMap>
#include <QVector>
#include <QXmlStreamReader>

#include <cmath>
#include <functional>

namespace
{
constexpr int32_t kNone = cErcError::None;
// Half extents of the location of a pin or a pad (1.27 mm).
constexpr int32_t kPinHalfExtent = 406400;
const QChar kTab = QLatin1Char('\t');

QString Tr(const char* text)
{
  return TranslateInContext("consist", text);
}

QString RouteWord(int route)
{
  return route == 1 ? QStringLiteral("any") : QStringLiteral("all");
}

struct tLocation
{
  tSheetRef sheet;
  int32_t x = kNone, y = kNone, halfWidth = kNone, halfHeight = kNone;

  void SetFromRect(const tRect& rect)
  {
    if (rect.IsEmpty())
      return;
    x = int32_t((int64_t(rect.x1) + rect.x2) / 2);
    y = int32_t((int64_t(rect.y1) + rect.y2) / 2);
    halfWidth = int32_t((int64_t(rect.x2) - rect.x1) / 2);
    halfHeight = int32_t((int64_t(rect.y2) - rect.y1) / 2);
  }
  void SetPoint(int32_t px, int32_t py)
  {
    x = px;
    y = py;
    halfWidth = halfHeight = kPinHalfExtent;
  }
};

// A net class as the design rules of a drawing hold it.
struct tNetClass
{
  QString name;
  int32_t width = 0;
  int32_t drill = 0;
};

int32_t MillimetresToInternal(const QStringRef& text)
{
  bool ok = false;
  const double value = text.toDouble(&ok);
  return ok ? int32_t(std::llround(value * 320000.0)) : 0;
}

// The net classes of a drawing's design rules, by class number.
QVector<tNetClass> NetClassesOf(const QString& rawClasses)
{
  QMap<int, tNetClass> classes;
  QXmlStreamReader reader(QStringLiteral("<classes>") + rawClasses + QStringLiteral("</classes>"));
  while (!reader.atEnd())
  {
    if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("class"))
      continue;
    const QXmlStreamAttributes attributes = reader.attributes();
    tNetClass netClass;
    netClass.name = attributes.value(QLatin1String("name")).toString();
    netClass.width = MillimetresToInternal(attributes.value(QLatin1String("width")));
    netClass.drill = MillimetresToInternal(attributes.value(QLatin1String("drill")));
    classes.insert(attributes.value(QLatin1String("number")).toInt(), netClass);
  }
  return classes.values().toVector();
}

QString LibraryNameOf(const oAny* asset)
{
  const oAny* library = asset ? asset->GetParent() : nullptr;
  while (library && !library->AsLibrary())
    library = library->GetParent();
  return library ? library->GetName() + QStringLiteral(".lbr") : QStringLiteral("''");
}

QString NameOrQuotes(const oAny* object)
{
  return object ? object->GetName() : QStringLiteral("''");
}

// The first sheet with instances of the part and the box around them there.
tLocation PartSchematicLocation(const oSchematic* schematic, const oPart* part)
{
  tLocation location;
  const oSheet* sheet = schematic ? schematic->FindSheetOfPart(part, nullptr) : nullptr;
  if (!sheet)
    return location;
  tRect box;
  for (oInstance* instance : sheet->Instances().Items())
    if (instance->GetPart() == part)
      box.Unite(instance->GetBoundingRect());
  location.sheet = tSheetRef(schematic->GetSheetNumber(sheet), QString());
  location.SetFromRect(box);
  return location;
}

tLocation BoardLocationOf(const oAny* object)
{
  tLocation location;
  if (object)
    location.SetFromRect(object->GetBoundingRect());
  return location;
}
}  // namespace

cConsistencyCheck::cConsistencyCheck(oDrawing* boardDrawing, oDrawing* schematicDrawing, cErcErrorList* errors)
    : m_errors(errors), m_boardDrawing(boardDrawing), m_schematicDrawing(schematicDrawing)
{
  m_board = boardDrawing ? boardDrawing->GetBoard() : nullptr;
  m_schematic = schematicDrawing ? schematicDrawing->GetSchematic() : nullptr;
}

cConsistencyCheck::~cConsistencyCheck() = default;

void cConsistencyCheck::Record(int code, const QStringList& texts, const oPart* part, const oElement* element)
{
  if (!m_errors)
    return;
  const tLocation schematic = part ? PartSchematicLocation(m_schematic, part) : tLocation();
  const tLocation board = element ? BoardLocationOf(element) : tLocation();
  m_errors->Append(new cErcError(code, schematic.sheet, schematic.x, schematic.y, schematic.halfWidth,
                                 schematic.halfHeight, board.x, board.y, board.halfWidth, board.halfHeight,
                                 texts));
}

bool cConsistencyCheck::Run()
{
  tOverrideCursorGuard busy(true);
  if (!m_board || !m_schematic)
    return false;

  // 1. Net classes.
  bool structural = !CompareNetClasses();

  // 2. Parts and elements.
  CollectParts();
  CollectElements();
  MatchPartsAndElements();
  for (auto it = m_parts.cbegin(); it != m_parts.cend(); ++it)
  {
    const oDevice* device = it->part->GetDevice();
    if (HasAnyFlag(it->flags, NoPartner) && device && device->GetPackage())
    {
      Record(304, {it.key()}, it->part, nullptr);
      structural = true;
    }
  }
  for (auto it = m_elements.cbegin(); it != m_elements.cend(); ++it)
    if (HasAllFlags(it->flags, NoPartner | HasContacts | Connected))
    {
      Record(305, {it.key()}, nullptr, it->element);
      structural = true;
    }
  if (structural)
    return false;

  // 3. Part details.
  bool detail = false;
  for (auto it = m_elements.cbegin(); it != m_elements.cend(); ++it)
    if (HasAnyFlag(it->flags, PackageDiffers))
    {
      const oPart* part = m_parts.value(it.key()).part;
      const oDevice* device = part ? part->GetDevice() : nullptr;
      const oPackage* schematicPackage = device ? device->GetPackage() : nullptr;
      const oPackage* boardPackage = it->element->GetPackage();
      Record(306,
             {it.key(), NameOrQuotes(schematicPackage), LibraryNameOf(schematicPackage), NameOrQuotes(boardPackage),
              LibraryNameOf(boardPackage)},
             part, it->element);
      structural = true;
    }
  for (auto it = m_elements.cbegin(); it != m_elements.cend(); ++it)
    if (HasAnyFlag(it->flags, Package3dDiffers))
    {
      const oPart* part = m_parts.value(it.key()).part;
      const oPackage3d* schematicPackage = part ? part->GetPackage3d() : nullptr;
      const oPackage3d* boardPackage = it->element->GetPackage3d();
      Record(313,
             {it.key(), NameOrQuotes(schematicPackage), LibraryNameOf(schematicPackage), NameOrQuotes(boardPackage),
              LibraryNameOf(boardPackage)},
             part, it->element);
      structural = true;
    }
  for (auto it = m_elements.cbegin(); it != m_elements.cend(); ++it)
    if (HasAnyFlag(it->flags, OverridesDiffer))
    {
      const oPart* part = m_parts.value(it.key()).part;
      Record(314,
             {it.key(), part ? part->GetOverridePackage3dUrn() : QString(),
              part ? part->GetOverridePackageUrn() : QString(), it->element->GetOverridePackage3dUrn(),
              it->element->GetOverridePackageUrn()},
             part, it->element);
      structural = true;
    }
  for (auto it = m_parts.cbegin(); it != m_parts.cend(); ++it)
  {
    const oElement* element = m_elements.value(it.key()).element;
    if (HasAnyFlag(it->flags, ValueDiffers))
    {
      Record(307, {it.key(), it->part->GetVariantValue(it->variant), element ? element->GetValue() : QString()},
             it->part, element);
      detail = true;
    }
    if (HasAnyFlag(it->flags, PopulateDiffers))
    {
      Record(308,
             {it.key(), QString::number(int(it->part->GetVariantPopulate(it->variant))),
              QString::number(element ? int(element->GetPopulate()) : 0)},
             it->part, element);
      detail = true;
    }
  }
  if (!CompareAttributes())
    detail = true;
  if (structural)
    return false;

  // 4. Connections.
  CollectPinConnections();
  CollectImplicitPowerPins();
  CollectContactConnections();
  MatchConnections();

  // 5. Differences of connections, classes and variant.
  for (auto it = m_pinConnections.cbegin(); it != m_pinConnections.cend(); ++it)
    if (HasAnyFlag(it->flags, NoPartner))
    {
      ReportConnectionDifference(it->sheet, it->part, it->partName, it->gateName, it->pinName, it->netName,
                                 it->padName, QString(), -1, -1);
      detail = true;
    }
  for (auto it = m_pinConnections.cbegin(); it != m_pinConnections.cend(); ++it)
  {
    if (HasAnyFlag(it->flags, NoPartner) || !HasAnyFlag(it->flags, NetDiffers | RouteDiffers))
      continue;
    const tContactConnection contact = m_contactConnections.value(it.key());
    const QString signalName = contact.signal ? contact.signal->GetName() : QString();
    if (HasAnyFlag(it->flags, RouteDiffers))
    {
      const int boardRoute = contact.contactRef && !contact.contactRef->GetRouteTag().isEmpty() ? 1 : 0;
      ReportConnectionDifference(it->sheet, it->part, it->partName, it->gateName, it->pinName, it->netName,
                                 it->padName, signalName, it->route, boardRoute);
    }
    else
      ReportConnectionDifference(it->sheet, it->part, it->partName, it->gateName, it->pinName, it->netName,
                                 it->padName, signalName, -1, -1);
    if (HasAnyFlag(it->flags, ImplicitPower))
      m_implicitPowerDifference = true;
    else
      detail = true;
  }
  for (auto it = m_contactConnections.cbegin(); it != m_contactConnections.cend(); ++it)
    if (HasAnyFlag(it->flags, NoPartner))
    {
      const oContactRef* reference = it->contactRef;
      const QString elementName = reference->GetElement() ? reference->GetElement()->GetName() : QString();
      const QString padName = reference->GetContact() ? reference->GetContact()->GetName() : QString();
      ReportConnectionDifference(tSheetRef(), nullptr, elementName, QString(), QString(), QString(), padName,
                                 it->signal ? it->signal->GetName() : QString(), -1, -1);
      detail = true;
    }
  for (auto it = m_netClasses.cbegin(); it != m_netClasses.cend(); ++it)
  {
    auto signalClass = m_signalClasses.constFind(it.key());
    if (signalClass == m_signalClasses.cend() || *signalClass == *it)
      continue;
    detail = true;
    if (!m_errors)
      continue;
    tLocation schematic;
    for (oSheet* sheet : m_schematic->SheetVector())
      if (oNet* net = sheet->FindNet(it.key()))
      {
        schematic.sheet = tSheetRef(m_schematic->GetSheetNumber(sheet), QString());
        schematic.SetFromRect(net->GetBoundingRect());
        break;
      }
    tLocation board;
    if (const oSignal* signal = m_board->FindSignal(it.key()))
      for (oAny* child : signal->Children().ToVector())
        if (child->AsWire() || child->AsVia())
        {
          const tRect rect = child->GetBoundingRect();
          board.SetPoint(int32_t((int64_t(rect.x1) + rect.x2) / 2), int32_t((int64_t(rect.y1) + rect.y2) / 2));
          break;
        }
    m_errors->Append(new cErcError(309, schematic.sheet, schematic.x, schematic.y, schematic.halfWidth,
                                   schematic.halfHeight, board.x, board.y, board.halfWidth, board.halfHeight,
                                   {it.key(), QString::number(*it), QString::number(*signalClass)}));
  }
  const bool sameVariant = CompareAssemblyVariants();
  return !detail && sameVariant;
}

bool cConsistencyCheck::CompareNetClasses()
{
  const QVector<tNetClass> boardClasses = NetClassesOf(m_board->RawClasses());
  const QVector<tNetClass> schematicClasses = NetClassesOf(m_schematic->RawClasses());
  if (boardClasses.size() != schematicClasses.size())
    return false;
  bool same = true;
  for (int i = 0; i < boardClasses.size(); ++i)
  {
    const tNetClass& s = schematicClasses[i];
    const tNetClass& b = boardClasses[i];
    if (s.name.compare(b.name, Qt::CaseInsensitive) == 0 && s.width == b.width && s.drill == b.drill)
      continue;
    same = false;
    const QString index = QString::number(i);
    if (s.name != b.name)
      Record(303, {index, QStringLiteral("Name"), s.name, b.name}, nullptr, nullptr);
    if (s.width != b.width)
      Record(303,
             {index, QStringLiteral("Width"), FormatLengthShortest(s.width, 1, false),
              FormatLengthShortest(b.width, 1, false)},
             nullptr, nullptr);
    if (s.drill != b.drill)
      Record(303,
             {index, QStringLiteral("Drill"), FormatLengthShortest(s.drill, 1, false),
              FormatLengthShortest(b.drill, 1, false)},
             nullptr, nullptr);
  }
  return same;
}

void cConsistencyCheck::CollectParts()
{
  // Parts inside modules would follow under their hierarchical names; the
  // schematics read here hold no module instances.
  for (oPart* part : m_schematic->Parts().Items())
  {
    tPartEntry entry;
    entry.part = part;
    m_parts.insert(part->GetName(), entry);
  }
}

void cConsistencyCheck::CollectElements()
{
  for (oElement* element : m_board->Elements().Items())
  {
    tElementEntry entry;
    entry.element = element;
    const oPackage* package = element->GetPackage();
    if (package && package->HasContacts())
      entry.flags |= HasContacts;
    if (element->IsConnected())
      entry.flags |= Connected;
    m_elements.insert(element->GetName(), entry);
  }
}

bool cConsistencyCheck::SamePackage(const tPartEntry& part, const tElementEntry& element) const
{
  if (cTalvoRc::Instance().GetInt(QStringLiteral("Cmd.Replace.IgnoreSchematicInBoard"), 0, true) != 0)
    return true;
  const oPackage* schematicPackage = part.part->GetDevice()->GetPackage();
  const oPackage* boardPackage = element.element->GetPackage();
  return boardPackage && schematicPackage->IsEqual(*boardPackage);
}

bool cConsistencyCheck::SamePackage3d(const tPartEntry& part, const tElementEntry& element) const
{
  const oPackage3d* schematicPackage = part.part->GetPackage3d();
  const oPackage3d* boardPackage = element.element->GetPackage3d();
  if (!schematicPackage || !boardPackage)
    return !schematicPackage && !boardPackage;
  return schematicPackage->IsEqual(*boardPackage);
}

bool cConsistencyCheck::SameOverrides(const tPartEntry& part, const tElementEntry& element) const
{
  return part.part->GetOverridePackage3dUrn() == element.element->GetOverridePackage3dUrn() &&
         part.part->GetOverridePackageUrn() == element.element->GetOverridePackageUrn();
}

void cConsistencyCheck::MatchPartsAndElements()
{
  int matched = 0;
  for (auto it = m_parts.begin(); it != m_parts.end(); ++it)
  {
    auto found = m_elements.find(it.key());
    if (found == m_elements.end())
    {
      it->flags |= NoPartner;
      continue;
    }
    tElementEntry& element = *found;
    element.flags |= PartnerFound;
    ++matched;
    const oDevice* device = it->part->GetDevice();
    const bool packagesDiffer = device && device->GetPackage() ? !SamePackage(*it, element)
                                                               : HasAnyFlag(element.flags, HasContacts);
    if (packagesDiffer)
    {
      it->flags |= PackageDiffers;
      element.flags |= PackageDiffers;
    }
    if (!SamePackage3d(*it, element))
    {
      it->flags |= Package3dDiffers;
      element.flags |= Package3dDiffers;
    }
    if (it->part->GetVariantValue(it->variant) != element.element->GetValue())
      it->flags |= ValueDiffers;
    if (it->part->GetVariantPopulate(it->variant) != element.element->GetPopulate())
      it->flags |= PopulateDiffers;
    if (!SameOverrides(*it, element))
    {
      it->flags |= OverridesDiffer;
      element.flags |= OverridesDiffer;
    }
  }
  if (matched < m_elements.size())
    for (tElementEntry& element : m_elements)
      if (!HasAnyFlag(element.flags, PartnerFound))
        element.flags |= NoPartner;
}

bool cConsistencyCheck::CompareAttributes()
{
  bool same = true;
  for (auto it = m_parts.cbegin(); it != m_parts.cend(); ++it)
  {
    const oElement* element = m_elements.value(it.key()).element;
    if (!element)
      continue;
    const tAttributeMap attributes = it->part->GetAttributes(true, true, it->variant);
    for (auto attribute = attributes.cbegin(); attribute != attributes.cend(); ++attribute)
    {
      const oAttribute* boardAttribute = element->FindAttribute(attribute.key(), false);
      if (!boardAttribute)
      {
        Record(311, {attribute.key(), it.key()}, it->part, element);
        same = false;
      }
      else if (boardAttribute->GetValue() != attribute.value())
      {
        Record(312, {attribute.key(), it.key(), attribute.value(), boardAttribute->GetValue()}, it->part, element);
        same = false;
      }
    }
  }
  return same;
}

void cConsistencyCheck::AddPinConnection(const QString& key, const tPinConnection& connection)
{
  m_pinConnections.insert(key, connection);
}

void cConsistencyCheck::CollectPinConnections()
{
  // Pin references on the sheets of modules would follow per module-instance
  // path; the schematics read here hold no module instances.
  for (oSheet* sheet : m_schematic->SheetVector())
  {
    const tSheetRef sheetRef(m_schematic->GetSheetNumber(sheet), QString());
    for (oNet* net : sheet->Nets().Items())
    {
      m_netClasses.insert(net->GetName(), uint8_t(net->GetNetClass()));
      for (oAny* segment : net->Children().ToVector())
      {
        if (!segment->AsSegment())
          continue;
        for (oAny* member : segment->AsSegment()->Children().ToVector())
        {
          oPinRef* pinRef = member->AsPinRef();
          oInstance* instance = pinRef ? pinRef->GetInstance() : nullptr;
          oPin* pin = pinRef ? pinRef->GetPin() : nullptr;
          oPart* part = instance ? instance->GetPart() : nullptr;
          const oDevice* device = part ? part->GetDevice() : nullptr;
          if (!device || !pin)
            continue;
          QSet<oContact*> contacts;
          int32_t route = 0;
          device->GetPinPads(instance->GetGate(), pin, contacts, route);
          for (oContact* contact : contacts)
          {
            tPinConnection connection;
            connection.sheet = sheetRef;
            connection.netName = net->GetName();
            connection.part = part;
            connection.partName = part->GetName();
            connection.gateName = instance->GetGate() ? instance->GetGate()->GetName() : QString();
            connection.padName = contact->GetName();
            connection.pinName = pin->GetName();
            connection.route = route == 1 ? 1 : 0;
            AddPinConnection(part->GetName() + kTab + contact->GetName(), connection);
          }
        }
      }
    }
  }
}

void cConsistencyCheck::CollectImplicitPowerPins()
{
  SheetSupplyList supplies(m_schematic);
  // The invoked gates by part name and gate name.
  QHash<QString, oInstance*> invoked;
  for (oSheet* sheet : m_schematic->SheetVector())
    for (oInstance* instance : sheet->Instances().Items())
      if (instance->GetPart() && instance->GetGate())
        invoked.insert(instance->GetPart()->GetName() + kTab + instance->GetGate()->GetName(), instance);

  for (oPart* part : m_schematic->Parts().Items())
  {
    const oDevice* device = part->GetDevice();
    const oDeviceSet* deviceSet = part->GetDeviceSet();
    if (!device || !deviceSet)
      continue;
    for (oAny* gateObject : deviceSet->Gates().ToVector())
    {
      oGate* gate = gateObject->AsGate();
      if (!gate)
        continue;
      oInstance* instance = invoked.value(part->GetName() + kTab + gate->GetName());
      const oSheet* sheet = nullptr;
      if (instance)
        sheet = m_schematic->GetSheet(instance->GetSheetNumber());
      else
        sheet = m_schematic->FindSheetOfPart(part, nullptr);
      if (!sheet)
        continue;
      const int sheetNumber = m_schematic->GetSheetNumber(sheet);
      ForEachPinOf(gate->GetSymbol(), [&](oPin* pin) {
        if (pin->GetDirection() != PIN_DIRECTION_PWR)
          return;
        if (instance && !SheetSupplyList::IsUnconnectedPowerPin(instance, pin))
          return;
        const QString netName = supplies.GetNetName(sheetNumber, pin->GetPinName());
        QSet<oContact*> contacts;
        int32_t route = 0;
        device->GetPinPads(gate, pin, contacts, route);
        for (oContact* contact : contacts)
        {
          tPinConnection connection;
          connection.flags = ImplicitPower;
          connection.sheet = tSheetRef(sheetNumber, QString());
          connection.netName = netName;
          connection.part = part;
          connection.partName = part->GetName();
          connection.gateName = gate->GetName();
          connection.padName = contact->GetName();
          connection.pinName = pin->GetName();
          connection.route = route == 1 ? 1 : 0;
          AddPinConnection(part->GetName() + kTab + contact->GetName(), connection);
        }
      });
    }
  }
}

void cConsistencyCheck::CollectContactConnections()
{
  for (oSignal* signal : m_board->Signals().Items())
  {
    m_signalClasses.insert(signal->GetName(), uint8_t(signal->GetNetClass()));
    for (oAny* child : signal->Children().ToVector())
    {
      oContactRef* reference = child->AsContactRef();
      if (!reference || !reference->GetElement() || !reference->GetContact())
        continue;
      tContactConnection connection;
      connection.signal = signal;
      connection.contactRef = reference;
      m_contactConnections.insert(reference->GetElement()->GetName() + kTab + reference->GetContact()->GetName(),
                                  connection);
    }
  }
}

void cConsistencyCheck::MatchConnections()
{
  // Route tags to rewrite: reference and new tag.
  QVector<QPair<oContactRef*, QString>> rewrites;
  for (auto it = m_pinConnections.begin(); it != m_pinConnections.end(); ++it)
  {
    auto found = m_contactConnections.find(it.key());
    if (found == m_contactConnections.end())
    {
      it->flags |= NoPartner;
      continue;
    }
    found->flags |= PartnerFound;
    if (it->netName != found->signal->GetName())
      it->flags |= NetDiffers;
    const QString& routeTag = found->contactRef->GetRouteTag();
    const int boardRoute = routeTag.isEmpty() ? 0 : 1;
    if (boardRoute != it->route)
      it->flags |= RouteDiffers;
    else if (boardRoute == 1 && routeTag != it->pinName)
      rewrites.append(qMakePair(found->contactRef, it->gateName + QLatin1Char('.') + it->pinName));
  }
  for (tContactConnection& connection : m_contactConnections)
    if (!HasAnyFlag(connection.flags, PartnerFound))
      connection.flags |= NoPartner;

  // The rewrite is a change of the board like any other: one undoable step
  // (or part of the step that is open).
  bool changes = false;
  for (const auto& rewrite : rewrites)
    changes = changes || rewrite.first->GetRouteTag() != rewrite.second;
  if (!changes)
    return;
  cUndoStepScope step(*m_boardDrawing, Tr("Route tags"));
  for (const auto& rewrite : rewrites)
    rewrite.first->SetContact(rewrite.first->GetContact(), rewrite.second);
  step.Commit();
}

void cConsistencyCheck::ReportConnectionDifference(tSheetRef sheet, oPart* part, const QString& partName,
                                                   QString gateName, QString pinName, const QString& netName,
                                                   const QString& padName, const QString& signalName,
                                                   int schematicRoute, int boardRoute)
{
  if (!m_errors)
    return;
  tLocation schematic;
  tLocation board;
  if (pinName.isEmpty())
  {
    // A contact that only the board has: the gate and pin the part's device
    // joins to the pad, on the sheet of that gate's instance.
    oPart* namedPart = m_schematic->oSchematicBase::FindPart(partName, false, nullptr);
    const oDevice* device = namedPart ? namedPart->GetDevice() : nullptr;
    const oPackage* package = device ? device->GetPackage() : nullptr;
    if (package && package->FindContact(padName))
    {
      pinName = device->FindPinByContactName(padName, gateName);
      const oDeviceSet* deviceSet = namedPart->GetDeviceSet();
      const oGate* gate = deviceSet ? deviceSet->FindGate(gateName) : nullptr;
      if (sheet.number == 0)
        if (const oSheet* gateSheet = gate ? m_schematic->FindSheetOfPart(namedPart, gate) : nullptr)
          sheet = tSheetRef(m_schematic->GetSheetNumber(gateSheet), QString());
    }
  }
  const oSheet* schematicSheet = m_schematic->FindSheetByRef(sheet);
  oInstance* instance = nullptr;
  if (schematicSheet && part)
    for (oInstance* candidate : schematicSheet->Instances().Items())
      if (candidate->GetPart() == part && candidate->GetGate() && candidate->GetGate()->GetName() == gateName)
      {
        instance = candidate;
        break;
      }
  oSymbol* symbol = instance ? instance->GetSymbol() : nullptr;
  if (const oPin* pin = symbol ? symbol->FindPin(pinName) : nullptr)
  {
    int x = pin->X();
    int y = pin->Y();
    instance->GetPlacement().TransformPoint(x, y);
    schematic.SetPoint(x, y);
    const oDeviceSet* deviceSet = part->GetDeviceSet();
    const bool namesGate = (deviceSet && deviceSet->HasSeveralNonRequestGates()) ||
                           instance->GetGate()->GetAddLevel() == GATE_ADD_REQUEST;
    if (!namesGate)
      gateName.clear();
  }
  const oElement* element = m_board->FindElement(partName);
  const oPackage* placed = element ? element->GetPlacedPackage() : nullptr;
  if (const oContact* contact = placed ? placed->FindContact(padName) : nullptr)
    board.SetPoint(contact->X(), contact->Y());

  QStringList texts{partName, gateName, pinName, padName};
  if (schematicRoute < 0 && boardRoute < 0)
    texts << (netName.isEmpty() ? Tr("none") : netName) << (signalName.isEmpty() ? Tr("none") : signalName);
  else
    texts << RouteWord(schematicRoute) << RouteWord(boardRoute);
  m_errors->Append(new cErcError(schematicRoute < 0 && boardRoute < 0 ? 301 : 302, sheet, schematic.x, schematic.y,
                                 schematic.halfWidth, schematic.halfHeight, board.x, board.y, board.halfWidth,
                                 board.halfHeight, texts));
}

bool cConsistencyCheck::CompareAssemblyVariants()
{
  const QString schematicVariant = m_schematicDrawing->GetVariantName();
  const QString boardVariant = m_boardDrawing->GetVariantName();
  if (schematicVariant == boardVariant)
    return true;
  Record(310, {schematicVariant, boardVariant}, nullptr, nullptr);
  return false;
}

bool CheckPairForAnnotation(oDrawing* boardDrawing, oDrawing* schematicDrawing, bool quiet)
{
  cConsistencyCheck check(boardDrawing, schematicDrawing, nullptr);
  if (check.Run())
    return true;
  if (!quiet)
    ShowMessage(MSG_WARNING | MSG_OK,
                TranslateInContext("o_projec", "Board and schematic are not consistent!\n\n"
                                               "No forward-/backannotation will be performed!\n\n"
                                               "Use the ERC command to get a detailed error report."));
  return false;
}
