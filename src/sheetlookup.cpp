#include "sheetlookup.h"

#include "busnames.h"
#include "cstools.h"
#include "geomutils.h"
#include "o_attribute.h"
#include "o_bus.h"
#include "o_drawin.h"
#include "o_grid.h"
#include "o_instance.h"
#include "o_junction.h"
#include "o_part.h"
#include "o_pin.h"
#include "o_pinref.h"
#include "o_pseudo.h"
#include "o_schematic.h"
#include "o_segment.h"
#include "o_sheet.h"
#include "o_wire.h"
#include "objref.h"
#include "optionvalues.h"
#include "texthelpers.h"
#include "units.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace
{
const char* const kContext = "sheetlookup";

// Walks the live entries of a list as design objects.
template <class Function>
bool AnyOf(const cObjListBase& list, Function function)
{
  cObjListIterator<oAny*> it;
  for (it.Begin(list); it.Current(); it.Next())
    if (function(it.Current()))
      return true;
  return false;
}

// The segments of a net or bus.
template <class Function>
bool AnySegmentOf(const oAny* owner, Function function)
{
  const oStructured* structured = owner ? owner->AsStructured() : nullptr;
  if (!structured)
    return false;
  return AnyOf(structured->Children(), [&](oAny* child) {
    oSegment* segment = child->AsSegment();
    return segment && function(segment);
  });
}

bool SegmentHasWireThrough(const oSegment* segment, int32_t x, int32_t y)
{
  return AnyOf(segment->Children(), [&](oAny* child) {
    const oWire* wire = child->AsWire();
    return wire && PointOnWire({x, y}, *wire);
  });
}

// The pin's connection point on the sheet.
tPoint PinPoint(const oInstance* instance, const oPin* pin)
{
  int x = pin->X(), y = pin->Y();
  instance->GetPlacement().TransformPoint(x, y);
  return tPoint{x, y};
}

// The pin's area: its line mapped through the placement, widened by the
// snap length.
tRect PinArea(const oInstance* instance, const oPin* pin)
{
  const tRect line = pin->GetLine();
  int x1 = line.x1, y1 = line.y1, x2 = line.x2, y2 = line.y2;
  const tTransform placement = instance->GetPlacement();
  placement.TransformPoint(x1, y1);
  placement.TransformPoint(x2, y2);
  tRect area;
  area.Set(x1, y1, x2, y2);
  area.Grow(g_SnapLength);
  return area;
}

bool AttributeDisplayed(const oAny* attribute)
{
  const oAttribute* text = attribute->AsAttribute();
  return text && text->GetDisplay() != TEXT_SHOW_OFF;
}

QString Tr(const char* text) { return TranslateInContext(kContext, text); }
}  // namespace

// ---- pins and ports at points ----

oPin* oSheet::FindPinAt(int32_t x, int32_t y, bool skipVisited, bool pinArea, oInstance** instance) const
{
  cObjListIterator<oInstance*> it;
  for (it.Begin(Instances()); it.Current(); it.Next())
  {
    oInstance* candidate = it.Current();
    if (!candidate->GetBoundingRect().ContainsPoint(x, y))
      continue;
    for (oPin* pin : candidate->GetPins())
    {
      bool hit = PinPoint(candidate, pin) == tPoint{x, y};
      if (!hit && pinArea)
        hit = PinArea(candidate, pin).ContainsPoint(x, y);
      if (!hit)
        continue;
      if (skipVisited)
      {
        const oSegment* segment = FindSegmentOfPin(candidate, pin);
        if (segment && segment->HasFlags(SEGMENT_VISITED_MARK))
          continue;
      }
      if (instance)
        *instance = candidate;
      return pin;
    }
  }
  return nullptr;
}

oPin* oSheet::FindNearestPin(int32_t x, int32_t y, oInstance** instance) const
{
  int64_t best = 1280000000;
  oPin* result = nullptr;
  cObjListIterator<oInstance*> it;
  for (it.Begin(Instances()); it.Current(); it.Next())
  {
    oInstance* candidate = it.Current();
    const tRect box = candidate->GetBoundingRect();
    if (box.IsEmpty() || box.x1 > x + best || box.x2 < x - best || box.y1 > y + best || box.y2 < y - best)
      continue;
    for (oPin* pin : candidate->GetPins())
    {
      const tPoint point = PinPoint(candidate, pin);
      const double dx = double(point.x) - x, dy = double(point.y) - y;
      const int64_t distance = int64_t(std::sqrt(dx * dx + dy * dy));
      if (distance >= best)
        continue;
      best = distance;
      result = pin;
      if (instance)
        *instance = candidate;
      if (distance == 0)
        return result;
    }
  }
  return result;
}

oPort* oSheet::FindPortAt(int32_t, int32_t, bool, oModInst**) const
{
  // The ports of a module instance come from its module, and modules are not
  // read: no port is found at any point.
  return nullptr;
}

// ---- segments ----

oSegment* oSheet::FindSegmentAt(int32_t x, int32_t y, const cBitSet& layers) const
{
  oSegment* found = nullptr;
  if (layers.Contains(LAYER_NETS))
  {
    AnyOf(Nets(), [&](oAny* net) {
      return AnySegmentOf(net, [&](oSegment* segment) {
        if (segment->HasFlags(SEGMENT_VISITED_MARK) || !segment->FindWireOrJunctionAt(x, y))
          return false;
        found = segment;
        return true;
      });
    });
    if (found)
      return found;
  }
  if (layers.Contains(LAYER_BUSSES))
  {
    AnyOf(Buses(), [&](oAny* bus) {
      return AnySegmentOf(bus, [&](oSegment* segment) {
        if (segment->HasFlags(SEGMENT_VISITED_MARK) || !SegmentHasWireThrough(segment, x, y))
          return false;
        found = segment;
        return true;
      });
    });
  }
  return found;
}

oSegment* oSheet::FindSegmentOfPin(const oInstance* instance, const oPin* pin) const
{
  oSegment* found = nullptr;
  AnyOf(Nets(), [&](oAny* net) {
    return AnySegmentOf(net, [&](oSegment* segment) {
      if (!segment->FindPinRef(instance, pin))
        return false;
      found = segment;
      return true;
    });
  });
  return found;
}

oPinRef* oSheet::FindPinRef(const oInstance* instance, const oPin* pin) const
{
  oPinRef* found = nullptr;
  AnyOf(Nets(), [&](oAny* net) {
    return AnySegmentOf(net, [&](oSegment* segment) {
      found = segment->FindPinRef(instance, pin);
      return found != nullptr;
    });
  });
  return found;
}

oSegment* oSheet::FindSegmentOfPort(const oModInst* moduleInstance, const oPort* port) const
{
  oSegment* found = nullptr;
  auto holds = [&](oSegment* segment) {
    cObjListIterator<oAny*> it;
    for (it.Begin(segment->Children()); it.Current(); it.Next())
    {
      const oPortRef* reference = it.Current()->AsPortRef();
      if (reference && reference->GetModInst() == moduleInstance && reference->GetPort() == port)
      {
        found = segment;
        return true;
      }
    }
    return false;
  };
  if (AnyOf(Nets(), [&](oAny* net) { return AnySegmentOf(net, holds); }))
    return found;
  AnyOf(Buses(), [&](oAny* bus) { return AnySegmentOf(bus, holds); });
  return found;
}

oPortRef* oSheet::FindPortRef(const oModInst* moduleInstance, const oPort* port) const
{
  oPortRef* found = nullptr;
  AnyOf(Nets(), [&](oAny* net) {
    return AnySegmentOf(net, [&](oSegment* segment) {
      cObjListIterator<oAny*> it;
      for (it.Begin(segment->Children()); it.Current(); it.Next())
      {
        oPortRef* reference = it.Current()->AsPortRef();
        if (reference && reference->GetModInst() == moduleInstance && reference->GetPort() == port)
        {
          found = reference;
          return true;
        }
      }
      return false;
    });
  });
  return found;
}

// ---- names ----

oSheetGroup* oSheet::FindSheetGroup(const QString& name) const
{
  oSheetGroup* found = nullptr;
  AnyOf(SheetGroups(), [&](oAny* group) {
    if (group->GetName() != name)
      return false;
    found = group->AsSheetGroup();
    return true;
  });
  return found;
}

bool oSheet::IsNetInAnyBus(const QString& netName) const
{
  return AnyOf(Buses(), [&](oAny* bus) { return IsNetInBus(netName, bus->GetName()); });
}

bool oSheet::NetTouchesBus(const oNet* net, const oBus* bus) const
{
  const oAny* netObject = nullptr;
  AnyOf(Nets(), [&](oAny* object) {
    if (object->AsNet() != net)
      return false;
    netObject = object;
    return true;
  });
  if (!netObject || !bus)
    return false;
  return AnySegmentOf(netObject, [&](oSegment* netSegment) {
    return AnyOf(netSegment->Children(), [&](oAny* child) {
      const oWire* wire = child->AsWire();
      if (!wire)
        return false;
      const tPoint ends[2] = {tPoint{wire->X1(), wire->Y1()}, tPoint{wire->X2(), wire->Y2()}};
      return AnySegmentOf(bus, [&](oSegment* busSegment) {
        for (const tPoint& end : ends)
          if (busSegment->FindWireOrJunctionAt(end.x, end.y))
            return true;
        return false;
      });
    });
  });
}

oBus* oSheet::FindBusWithNamesake() const
{
  cObjListIterator<oBus*> it;
  for (it.Begin(Buses()); it.Current(); it.Next())
    if (FindBusByName(it.Current()->GetName(), it.Current()))
      return it.Current();
  return nullptr;
}

bool oSheet::CanPlaceNetPoints(const QVector<tPoint>& points) const
{
  cSnapGrid grid;
  if (const oDrawing* drawing = GetDrawing())
    grid.SetFromGrid(drawing->Grid());
  for (const tPoint& point : points)
  {
    int x = point.x, y = point.y;
    grid.SnapPoint(x, y);
    if (FindNetAt(x, y) && !FindBusAt(x, y))
      return false;
  }
  return true;
}

// ---- the command language's name lookups ----

oAny* SheetFindObjectByName(const oSheet* sheet, const QString& name, QString* errorText)
{
  if (!sheet)
    return nullptr;
  auto fail = [&](const QString& message) -> oAny* {
    if (errorText)
      *errorText = message;
    return nullptr;
  };
  if (oInstance* instance = sheet->FindInstanceByFullName(name))
    return instance;
  if (oSheetGroup* group = sheet->FindSheetGroup(name))
  {
    oAny* found = nullptr;
    AnyOf(sheet->SheetGroups(), [&](oAny* object) {
      if (object->AsSheetGroup() != group)
        return false;
      found = object;
      return true;
    });
    return found;
  }
  oAny* moduleInstance = nullptr;
  AnyOf(sheet->ModInsts(), [&](oAny* object) {
    if (object->GetName() != name)
      return false;
    moduleInstance = object;
    return true;
  });
  if (moduleInstance)
    return moduleInstance;
  const int arrow = name.indexOf(QLatin1Char('>'));
  if (arrow >= 1)
  {
    const QString objectName = name.left(arrow);
    const QString attributeName = name.mid(arrow + 1);
    if (oInstance* instance = sheet->FindInstanceByFullName(objectName))
    {
      oAttribute* attribute = instance->FindAttribute(attributeName, false);
      // The attribute texts are children of the instance.
      oAny* attributeObject = nullptr;
      if (attribute)
        AnyOf(instance->Children(), [&](oAny* child) {
          if (child->AsAttribute() != attribute)
            return false;
          attributeObject = child;
          return true;
        });
      if (!attributeObject)
        return fail(Tr("Part '%1' has no attribute or accessible placeholder '%2'").arg(objectName, attributeName));
      if (!AttributeDisplayed(attributeObject))
        return fail(Tr("Attribute '%1' of part '%2' is not visible").arg(attributeName, objectName));
      return attributeObject;
    }
    oAny* namedModInst = nullptr;
    AnyOf(sheet->ModInsts(), [&](oAny* object) {
      if (object->GetName() != objectName)
        return false;
      namedModInst = object;
      return true;
    });
    if (namedModInst)
    {
      // The attributes of a module instance come from its module, and
      // modules are not read.
      return fail(Tr("Module instance '%1' has no attribute or accessible placeholder '%2'")
                      .arg(objectName, attributeName));
    }
  }
  return fail(Tr("Unknown part: %1").arg(name));
}

QString ProtectBusRanges(const QString& pattern)
{
  static const QRegularExpression range(QStringLiteral("\\[[^[\\].]+\\.\\.[^[\\].]+\\]"));
  QString text = pattern;
  int from = 0;
  while (true)
  {
    const QRegularExpressionMatch match = range.match(text, from);
    if (!match.hasMatch())
      break;
    const int start = match.capturedStart();
    const int end = match.capturedEnd();  // one past the "]"
    text.replace(end - 1, 1, QStringLiteral("[]]"));
    text.replace(start, 1, QStringLiteral("[[]"));
    from = end + 4;
  }
  return text;
}

QString SheetFindMatchingObjects(const oSheet* sheet, const QString& pattern, oContainer* collector)
{
  if (!sheet)
    return QString();
  const QRegularExpression matcher(QRegularExpression::wildcardToRegularExpression(ProtectBusRanges(pattern)),
                                   QRegularExpression::CaseInsensitiveOption);
  auto matches = [&](const QString& name) { return matcher.match(name).hasMatch(); };
  auto add = [&](oAny* object) {
    if (collector)
      collector->Add(object);
  };
  bool several = false;
  QStringList texts;
  auto describe = [&](const QString& heading, const QStringList& names, const QString& firstInfo) {
    if (names.size() > 1)
    {
      QStringList sorted = names;
      std::sort(sorted.begin(), sorted.end());
      texts << QString(heading).arg(names.size()).arg(JoinWithEllipsis(sorted, 5));
      several = true;
    }
    else if (names.size() == 1)
      texts << firstInfo;
  };

  // Buses.
  QStringList busNames;
  QString busInfo;
  AnyOf(sheet->Buses(), [&](oAny* bus) {
    if (!matches(bus->GetName()))
      return false;
    add(bus);
    if (busNames.isEmpty())
      busInfo = bus->GetInfoText();
    busNames << bus->GetName();
    return false;
  });
  describe(Tr("Busses: %1 (%2)"), busNames, busInfo);
  cBusName busNameSyntax(busNames.join(QLatin1Char(',')));
  const bool haveBusNames = !busNames.isEmpty() && busNameSyntax.Parse();

  // Nets.
  QStringList netNames;
  QString netInfo;
  AnyOf(sheet->Nets(), [&](oAny* net) {
    const QString name = net->GetName();
    if (matches(name))
    {
      add(net);
      if (netNames.isEmpty())
        netInfo = net->GetInfoText();
      netNames << name;
    }
    else if (haveBusNames && busNameSyntax.ContainsNet(name))
      add(net);
    return false;
  });
  describe(Tr("Nets: %1 (%2)"), netNames, netInfo);

  // Parts.
  QStringList partNames;
  QString partInfo;
  AnyOf(sheet->Instances(), [&](oAny* object) {
    oInstance* instance = object->AsInstance();
    oPart* part = instance ? instance->GetPart() : nullptr;
    if (!part || !matches(part->GetName()))
      return false;
    add(object);
    if (!partNames.contains(part->GetName()))
    {
      if (partNames.isEmpty())
        partInfo = part->GetInfoText();
      partNames << part->GetName();
    }
    return false;
  });
  if (partNames.isEmpty())
  {
    if (oInstance* instance = sheet->FindInstanceByFullName(pattern))
    {
      add(instance);
      partInfo = instance->GetInfoText();
      texts << partInfo;
    }
  }
  else
    describe(Tr("Parts: %1 (%2)"), partNames, partInfo);

  // Module instances.
  QStringList modInstNames;
  QString modInstInfo;
  AnyOf(sheet->ModInsts(), [&](oAny* moduleInstance) {
    if (!matches(moduleInstance->GetName()))
      return false;
    add(moduleInstance);
    if (modInstNames.isEmpty())
      modInstInfo = moduleInstance->GetInfoText();
    modInstNames << moduleInstance->GetName();
    return false;
  });
  describe(Tr("Module instances: %1 (%2)"), modInstNames, modInstInfo);

  // Sheet groups.
  QStringList groupNames;
  QString groupInfo;
  AnyOf(sheet->SheetGroups(), [&](oAny* group) {
    if (!matches(group->GetName()))
      return false;
    add(group);
    if (groupNames.isEmpty())
      groupInfo = group->GetInfoText();
    groupNames << group->GetName();
    return false;
  });
  describe(Tr("Persistent groups: %1 (%2)"), groupNames, groupInfo);

  texts.removeAll(QString());
  QString result = texts.join(QStringLiteral(" / "));
  if (several && !result.isEmpty())
    result.prepend(QStringLiteral("%1: ").arg(pattern));
  return result;
}
