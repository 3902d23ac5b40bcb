#include "queryfiltereval.h"

#include "busnames.h"
#include "o_attribute.h"
#include "o_bus.h"
#include "o_contactref.h"
#include "o_device.h"
#include "o_deviceset.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_instance.h"
#include "o_layer.h"
#include "o_package.h"
#include "o_pad.h"
#include "o_part.h"
#include "o_pin.h"
#include "o_pinref.h"
#include "o_sheet.h"
#include "o_smd.h"
#include "o_via.h"
#include "objectproperties.h"
#include "simtables.h"
#include "texthelpers.h"

#include <QRegularExpression>

#include <climits>
#include <cmath>

namespace
{
bool HasProperty(const oAny* object, int id)
{
  return object->GetPropertyIds().Contains(id);
}

// The object's property record (the single-object form, which marks the
// properties present).
tObjectProperties PropertyRecord(const oAny* object)
{
  tObjectProperties record;
  object->GetProperties(record, false);
  return record;
}

// Yes-or-no tests answer their result for every operator but "!=".
bool YesNo(const QString& op, bool result)
{
  return op == QLatin1String("!=") ? !result : result;
}

// Whether one of the texts matches the pattern ("=" match).
bool AnyMatches(const QString& pattern, const QStringList& texts)
{
  for (const QString& text : texts)
    if (MatchFilterText(QStringLiteral("="), pattern, text))
      return true;
  return false;
}

bool MembershipTest(const QString& op, const QString& pattern, const oAny* object, const tFilterMembership* map)
{
  if (!map)
    return false;
  auto it = map->constFind(object);
  if (it == map->constEnd())
    return false;
  for (const oAny* owner : *it)
    if (owner && MatchFilterText(QStringLiteral("="), pattern, owner->GetName()))
      return YesNo(op, true);
  return YesNo(op, false);
}

bool ReadDecimal(const QString& text, double* number)
{
  bool ok = false;
  const double value = ToDoubleAnyLocale(text, &ok);
  if (ok && number)
    *number = value;
  return ok;
}

// A value read as a number and truncated to a 32-bit integer; a number
// outside the range counts as the smallest 32-bit integer.
bool ReadTruncatedInteger(const QString& text, long long* number)
{
  double value = 0;
  if (!ReadDecimal(text.trimmed(), &value) || std::isnan(value))
    return false;
  if (value >= 2147483648.0 || value < -2147483648.0)
    *number = INT_MIN;
  else
    *number = static_cast<long long>(std::trunc(value));
  return true;
}

bool ShapeTest(const QString& op, const QString& value, bool haveShape, int shape)
{
  const int wanted = FilterShapeNumber(value);
  if (!haveShape || wanted < 0)
    return false;
  return CompareFilterIntegers(op, shape, wanted);
}

// The name of the device set of a gate instance's part; false when the
// instance has none.
bool DeviceSetName(const oInstance* instance, QString& name)
{
  const oDeviceSet* deviceSet = instance->GetDeviceSet();
  if (!deviceSet)
    return false;
  name = deviceSet->GetName();
  return true;
}

// The library of a gate instance's device set or of an element's package.
bool LibraryName(const oAny* object, QString& name)
{
  const oAny* library = nullptr;
  if (const oInstance* instance = object->AsInstance())
    library = instance->GetLibrary();
  else if (const oElement* element = object->AsElement())
    library = element->GetLibrary();
  if (!library)
    return false;
  name = library->GetName();
  return true;
}

// The package of a gate instance's device or of an element.
const oPackage* PackageOf(const oAny* object)
{
  if (const oInstance* instance = object->AsInstance())
  {
    const oDevice* device = instance->GetDevice();
    return device ? device->GetPackage() : nullptr;
  }
  if (const oElement* element = object->AsElement())
    return element->GetPackage();
  return nullptr;
}

// Whether the gate instance's part or the element refers to a 3D package.
bool Has3dPackage(const oAny* object)
{
  if (const oInstance* instance = object->AsInstance())
    return instance->GetPart() && instance->GetPart()->GetPackage3d();
  if (const oElement* element = object->AsElement())
    return element->GetPackage3d() != nullptr;
  return false;
}

// The names of the pins of a gate instance's symbol.
QStringList PinNames(const oInstance* instance)
{
  QStringList names;
  for (const oPin* pin : instance->GetPins())
    names.append(pin->GetPinName());
  return names;
}

// The names of the pads of an element's package: each contact found again
// under its name, when that is a pad.
QStringList PackagePadNames(const oElement* element)
{
  QStringList names;
  oPackage* package = element->GetPackage();
  if (!package)
    return names;
  for (cObjListBase* list : package->GetChildLists())
    if (list)
      for (oAny* child : list->ToVector())
        if (child->AsContact())
          if (const oContact* found = package->FindContact(child->GetName()))
            if (found->AsPad())
              names.append(found->GetName());
  return names;
}

// The names of the busses that refer to the net of a schematic wire's
// segment: the name part of each bus name that parses, or the
// bus's own name when the name part is empty.
QStringList BusNamesOfWire(const oAny* wire)
{
  QStringList names;
  const oAny* segment = wire->GetParent();
  const oAny* net = segment && segment->AsSegment() ? segment->GetParent() : nullptr;
  if (!net || !net->AsNet())
    return names;
  for (oAny* referencing : net->GetReferencingObjects())
  {
    const oBus* bus = referencing ? referencing->AsBus() : nullptr;
    if (!bus)
      continue;
    cBusName parsed(bus->GetName());
    if (!parsed.Parse())
      continue;
    const QString alias = bus->GetAlias();
    names.append(alias.isEmpty() ? bus->GetName() : alias);
  }
  return names;
}
}  // namespace

// ---------------------------------------------------------------- value helpers

bool CompareFilterIntegers(const QString& op, long long left, long long right)
{
  if (op == QLatin1String("="))
    return left == right;
  if (op == QLatin1String("!="))
    return left != right;
  if (op == QLatin1String("<"))
    return left < right;
  if (op == QLatin1String("<="))
    return left <= right;
  if (op == QLatin1String(">"))
    return left > right;
  if (op == QLatin1String(">="))
    return left >= right;
  return false;
}

bool CompareFilterDecimals(const QString& op, double left, double right)
{
  if (op == QLatin1String("!="))
    return std::isnan(left) || std::isnan(right) || left != right;
  if (op == QLatin1String("="))
    return left == right;
  if (op == QLatin1String("<"))
    return left < right;
  if (op == QLatin1String("<="))
    return left <= right;
  if (op == QLatin1String(">"))
    return left > right;
  if (op == QLatin1String(">="))
    return left >= right;
  return false;
}

bool FilterValueNumber(const QString& text, const QString& objectName, double* number)
{
  if (ReadDecimal(NormalizeSpiceValue(text), number))
    return true;
  if (objectName.startsWith(QLatin1Char('R'), Qt::CaseInsensitive) && text.contains(QLatin1Char('R'), Qt::CaseInsensitive))
  {
    QString replaced = text;
    replaced.replace(QLatin1Char('R'), QLatin1Char('.'), Qt::CaseInsensitive);
    return ReadDecimal(NormalizeSpiceValue(replaced), number);
  }
  return false;
}

bool FilterDisplayTextNumber(const QString& text, const QString& objectName, double* number)
{
  if (text.isEmpty())
    return false;
  QString used = text;
  double plain = 0;
  if (!ReadDecimal(NormalizeSpiceValue(text), &plain))
  {
    static const QRegularExpression twoWords(QStringLiteral("[\\w]+[\\s]+[\\w%]+"));
    if (twoWords.match(text).hasMatch())
    {
      const QString trimmed = text.trimmed();
      const int blank = trimmed.indexOf(QRegularExpression(QStringLiteral("\\s")));
      used = blank < 0 ? trimmed : trimmed.left(blank);
    }
  }
  return FilterValueNumber(used, objectName, number);
}

// ---------------------------------------------------------------- gathering

namespace
{
QVector<oAny*> ChildrenOf(oAny* object)
{
  QVector<oAny*> children;
  for (cObjListBase* list : object->GetChildLists())
    if (list)
      children += list->ToVector();
  return children;
}
// The sheet an object lies on: its first ancestor (or itself) that is a
// sheet, below the drawing; null when there is none.
const oAny* SheetOf(const oAny* object)
{
  for (const oAny* p = object; p && !p->AsDrawing(); p = p->GetParent())
    if (p->AsSheet())
      return p;
  return nullptr;
}
}  // namespace

QueryFilterDecomposer::QueryFilterDecomposer(QVector<tFilterCandidate>& candidates, tFilterMembership& netsOfObject,
                                             tFilterMembership& signalsOfObject, oDrawing* drawing,
                                             oAny* schematic, oAny* board)
    : m_candidates(candidates), m_netsOfObject(netsOfObject), m_signalsOfObject(signalsOfObject),
      m_drawing(drawing), m_schematic(schematic), m_board(board)
{
}

QueryFilterDecomposer::~QueryFilterDecomposer() = default;

void QueryFilterDecomposer::Add(oAny* object, oAny* context1, oAny* context2)
{
  if (object)
    m_candidates.append({object, context1, context2});
}

bool QueryFilterDecomposer::Visit(oAny* object, const tTransform&)
{
  if (!object)
    return false;
  if (m_schematic)
    return VisitSchematicObject(object);
  if (m_board)
    return VisitBoardObject(object);
  return false;
}

bool QueryFilterDecomposer::VisitBoardObject(oAny* object)
{
  if (const oElement* element = object->AsElement())
  {
    Add(object);
    for (oAny* child : ChildrenOf(object))
      if (child->AsAttribute())
        Add(child, child, object);
    // The pads, SMDs and holes of the element's placed package.
    if (oPackage* placed = element->GetPlacedPackage())
      for (oAny* child : ChildrenOf(placed))
        if (child->AsContact() || child->AsHole())
          Add(child, object, object);
    return false;
  }
  if (object->AsBaseGroup() || object->AsDimension() || object->AsWire() || object->AsHole() || object->AsFrame() ||
      object->AsCircle() || object->AsRectangle() || object->AsText())
  {
    Add(object);
    return false;
  }
  if (object->AsSignal())
  {
    Add(object);
    for (oAny* child : ChildrenOf(object))
    {
      if (const oContactRef* reference = child->AsContactRef())
      {
        if (const oAny* contact = reference->GetContact())
          m_signalsOfObject[contact].insert(object);
        continue;
      }
      m_signalsOfObject[child].insert(object);
      if (child->AsWire() || child->AsCircle() || child->AsRectangle() || child->AsText() || child->AsVia())
        Add(child, child, object);
      else if (child->AsPolygon())
        for (oAny* edge : ChildrenOf(child))
          if (edge->AsWire())
          {
            Add(edge, edge, object);
            m_signalsOfObject[edge].insert(object);
          }
    }
    return false;
  }
  return true;
}

bool QueryFilterDecomposer::VisitSchematicObject(oAny* object)
{
  if (object->AsSheet())
    return true;
  if (object->AsSchematic() || object->AsModule())
  {
    for (oAny* child : ChildrenOf(object))
      if (child->AsBaseGroup())
        Add(child);
    return false;  // its sheets and modules are gathered one by one
  }
  if (const oInstance* instance = object->AsInstance())
  {
    Add(object);
    for (oPin* pin : instance->GetPins())
      Add(pin, object, object);
    for (oAny* child : ChildrenOf(object))
      if (child->AsAttribute())
        Add(child, child, object);
    return false;
  }
  if (object->AsBus())
  {
    for (oAny* segment : ChildrenOf(object))
      if (segment->AsSegment())
        for (oAny* child : ChildrenOf(segment))
          if (child->AsWire() || child->AsLabel())
            Add(child, nullptr, object);
    return false;
  }
  if (object->AsFrame() || object->AsBaseGroup() || object->AsCircle() || object->AsRectangle() ||
      (object->AsText() && !object->AsLabel()))
  {
    Add(object);
    return false;
  }
  if (object->AsWire())
  {
    // Bus and net wires come with their bus or net.
    if (!(object->GetParent() && object->GetParent()->AsSegment()))
      Add(object);
    return false;
  }
  if (object->AsPolygon())
  {
    for (oAny* edge : ChildrenOf(object))
      if (edge->AsWire())
        Add(edge);
    return false;
  }
  if (object->AsDimension())
  {
    Add(object);
    return false;
  }
  if (object->AsModInst())
  {
    Add(object);
    return false;
  }
  if (object->AsNet())
  {
    QVector<oAny*> probes;
    for (oAny* segment : ChildrenOf(object))
    {
      if (!segment->AsSegment())
        continue;
      for (oAny* child : ChildrenOf(segment))
      {
        if (const oPinRef* reference = child->AsPinRef())
        {
          if (oAny* pin = reference->GetPin())
            m_netsOfObject[pin].insert(object);
          continue;
        }
        m_netsOfObject[child].insert(object);
        if (child->AsProbe())
          probes.append(child);
        else if (child->AsWire() || child->AsJunction())
          Add(child, nullptr, object);
        else if (child->AsLabel())
          Add(child, nullptr, object);
      }
    }
    for (oAny* probe : probes)
      Add(probe, nullptr, object);
    return false;
  }
  return true;
}

namespace
{
// Gathers a schematic or module: the object itself, its sheets, then its
// modules the same way.
void GatherSchematicBase(oAny* base, QueryFilterDecomposer& decomposer)
{
  // The visitor takes the schematic or module itself without entering it.
  const tTransform& identity = tTransform::Identity();
  decomposer.Visit(base, identity);
  for (oAny* child : ChildrenOf(base))
    if (child->AsSheet())
      child->Decompose(decomposer, identity);
  for (oAny* child : ChildrenOf(base))
    if (child->AsModule())
      GatherSchematicBase(child, decomposer);
}
}  // namespace

void GatherFilterCandidates(oDrawing* drawing, oAny* schematic, oAny* board, QVector<tFilterCandidate>& candidates,
                            tFilterMembership& netsOfObject, tFilterMembership& signalsOfObject)
{
  QueryFilterDecomposer decomposer(candidates, netsOfObject, signalsOfObject, drawing, schematic, board);
  if (schematic)
    GatherSchematicBase(schematic, decomposer);
  else if (board)
    board->Decompose(decomposer, tTransform::Identity());
}

// ---------------------------------------------------------------- property tests

bool TestFilterProperty(int id, const tFilterCondition& condition, oAny* object, const tFilterTestContext& context)
{
  const QString& op = condition.op;
  const QString& value = condition.value;
  switch (id)
  {
    case 1:  // ObjectType
    {
      bool ok = false;
      const int type = value.toInt(&ok);
      const bool equal = ok && object->GetObjectType() == type;
      return op == QLatin1String("=") ? equal : !equal;
    }
    case 2:  // Value
    {
      if (!HasProperty(object, PROP_VALUE))
        return false;
      const QString display = object->GetDisplayText();
      if (value.size() >= 2 && value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))
        return MatchFilterText(op, value.mid(1, value.size() - 2), display);
      double wanted = 0;
      if (FilterValueNumber(value, object->GetName(), &wanted))
      {
        if (display.isEmpty())
          return false;
        double actual = std::nan("");
        FilterDisplayTextNumber(display, object->GetName(), &actual);
        return CompareFilterDecimals(op, actual, wanted);
      }
      return MatchFilterText(op, value, display);
    }
    case 3:  // Name
    {
      if (!HasProperty(object, PROP_NAME))
        return false;
      QString name = object->GetName();
      if (name.isEmpty() && object->GetParent())
        name = object->GetParent()->GetName();
      return MatchFilterText(op, value, name);
    }
    case 4:  // DeviceName
    {
      QString name;
      const oInstance* instance = object->AsInstance();
      if (!instance || !DeviceSetName(instance, name))
        return false;
      return MatchFilterText(op, value, name);
    }
    case 5:  // Width
    {
      const tObjectProperties record = PropertyRecord(object);
      if (!record.Present.Contains(PROP_WIDTH))
        return false;
      return CompareFilterIntegers(op, record.Width, ParseFilterLength(value, context.drawing));
    }
    case 6:  // Length
    {
      const tObjectProperties record = PropertyRecord(object);
      if (!record.Present.Contains(PROP_LENGTH_TEXT))
        return false;
      double left = 0;
      double right = 0;
      if (!ReadDecimal(record.LengthText.trimmed(), &left) || !ReadDecimal(value.trimmed(), &right))
        return false;
      return CompareFilterDecimals(op, left, right);
    }
    case 7:  // PositionX
    case 8:  // PositionY
    {
      const tObjectProperties record = PropertyRecord(object);
      if (!record.Present.Contains(PROP_POSITION))
        return false;
      return CompareFilterIntegers(op, id == 7 ? record.X : record.Y, ParseFilterLength(value, context.drawing));
    }
    case 9:  // Rotation
    {
      double wanted = 0;
      if (!HasProperty(object, 50) || !ReadDecimal(value.trimmed(), &wanted))
        return false;
      return CompareFilterDecimals(op, object->GetRotation().GetDegrees(), wanted);
    }
    case 10:  // PadCount
    {
      long long wanted = 0;
      const oElement* element = object->AsElement();
      if (!element || !element->GetPackage() || !ReadTruncatedInteger(value, &wanted))
        return false;
      return CompareFilterIntegers(op, element->GetPackage()->CountContacts(), wanted);
    }
    case 11:  // ViaShape
    {
      const oVia* via = object->AsVia();
      if (!via)
        return false;
      return ShapeTest(op, value, true, via->Shape());
    }
    case 12:  // PadShape
    {
      const oPad* pad = object->AsPad();
      if (!pad)
        return false;
      return ShapeTest(op, value, true, pad->Shape());
    }
    case 13:  // InLibrary
    {
      QString library;
      if (!LibraryName(object, library))
        return false;
      return YesNo(op, MatchFilterText(QStringLiteral("="), value, library));
    }
    case 14:  // InNetClass: no net classes to match
      return false;
    case 16:  // IsLocked
      if (!HasProperty(object, 61))
        return false;
      return YesNo(op, object->IsLocked());
    case 17:  // IsMemberOfBus: schematic wires (a board has no paired schematic to ask)
      if (!object->AsWire() || !context.schematic)
        return false;
      return YesNo(op, AnyMatches(value, BusNamesOfWire(object)));
    case 18:  // IsSimReady: no simulation models to ask
    case 19:  // RequiresSpiceModel
      return false;
    case 20:  // IsMirrored
      if (!HasProperty(object, 50))
        return false;
      return YesNo(op, object->GetRotation().IsMirrored());
    case 21:  // OnLayer
    {
      if (!HasProperty(object, PROP_LAYER))
        return false;
      const oLayer* layer = context.drawing ? context.drawing->FindLayer(object->GetLayer()) : nullptr;
      const bool matches = layer && MatchFilterText(QStringLiteral("="), value, layer->GetName());
      return YesNo(op, matches);
    }
    case 22:  // InNet
      return MembershipTest(op, value, object, context.netsOfObject);
    case 23:  // OnSignal
      return MembershipTest(op, value, object, context.signalsOfObject);
    case 24:  // OnSheet
    {
      if (!context.schematic)
        return false;
      const oAny* sheet = SheetOf(object);
      bool matches = false;
      QString pattern = value;
      pattern.remove(QLatin1Char(' '));
      if (sheet && pattern == QLatin1String("*"))
        matches = true;
      else if (sheet && sheet->AsSheet())
      {
        QString text = QString::number(sheet->AsSheet()->GetNumber());
        if (const oAny* owner = sheet->GetParent())
          if (owner->AsModule())
            text.prepend(owner->GetName() + QLatin1Char(':'));
        matches = MatchFilterText(QStringLiteral("="), value, text);
      }
      return YesNo(op, matches);
    }
    case 25:  // InModule
    {
      QString module;
      bool haveModule = false;
      if (object->AsInstance())
      {
        const oAny* sheet = SheetOf(object);
        const oAny* owner = sheet ? sheet->GetParent() : nullptr;
        if (owner && owner->AsModule())
        {
          module = owner->GetName();
          haveModule = true;
        }
      }
      if (!haveModule)
        return op == QLatin1String("!=");
      return YesNo(op, MatchFilterText(QStringLiteral("="), value, module));
    }
    case 26:  // HasAttribute
    {
      if (!(object->AsInstance() || object->AsElement() || object->AsBaseGroup()))
        return false;
      QStringList names;
      for (oAny* child : ChildrenOf(object))
        if (child->AsAttribute() && !IsSystemAttributeName(child->GetName()))
          names.append(child->GetName());
      if (const oInstance* instance = object->AsInstance())
        if (const oPart* part = instance->GetPart())
          names += part->GetAttributes(false, false).keys();
      return YesNo(op, AnyMatches(value, names));
    }
    case 27:  // HasSpiceModel: no simulation models to ask
      return false;
    case 28:  // HasFootprint
    {
      if (!(object->AsInstance() || object->AsElement()))
        return false;
      const oPackage* package = PackageOf(object);
      return YesNo(op, package && MatchFilterText(QStringLiteral("="), value, package->GetName()));
    }
    case 29:  // Has3dModel
      if (!(object->AsInstance() || object->AsElement()))
        return false;
      return YesNo(op, Has3dPackage(object));
    case 30:  // HasPin
      if (!object->AsInstance())
        return false;
      return YesNo(op, AnyMatches(value, PinNames(object->AsInstance())));
    case 31:  // HasPad
      if (!object->AsElement())
        return false;
      return YesNo(op, AnyMatches(value, PackagePadNames(object->AsElement())));
    default:
      return false;
  }
}
