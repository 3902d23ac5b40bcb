#include "o_segment.h"

#include "cstools.h"
#include "decomposer.h"
#include "geomutils.h"
#include "o_junction.h"
#include "o_label.h"
#include "o_pin.h"
#include "o_pinref.h"
#include "o_probe.h"
#include "o_sheet.h"
#include "o_wire.h"
#include "objectproperties.h"
#include "objectreaders.h"
#include "overlaplist.h"
#include "parsexml.h"
#include "talvorc.h"
#include "wireoptimize.h"

#include <algorithm>
#include <cmath>

namespace
{
const char* const kAutoJunctionKey = "Option.AutoJunction";
const char* const kOptimizingKey = "Option.Optimizing";

// The point of a deleted junction while the wire joiner may join there.
bool g_HaveFreedPoint = false;
tPoint g_FreedPoint;

bool IsFreedPoint(int32_t x, int32_t y)
{
  return g_HaveFreedPoint && g_FreedPoint.x == x && g_FreedPoint.y == y;
}

bool IsReference(const oAny* object) { return object && (object->AsPinRef() || object->AsPortRef()); }

tPoint ReferencePointOf(const oAny* object)
{
  int32_t x = 0, y = 0;
  object->GetReferencePoint(x, y);
  return tPoint{x, y};
}

// A label carries the simulation-result mark when it is a fixed-text label.
bool IsResultLabel(const oAny* object)
{
  const oLabel* label = object ? object->AsLabel() : nullptr;
  return label && label->IsFixedText();
}

bool WireEndsAt(const oWire* wire, int32_t x, int32_t y) { return wire->EndIndexAt(x, y) >= 0; }

// The segment's children, in order, as a list that stays valid while they
// are removed.
QVector<oAny*> ChildrenOf(const oSegment* segment) { return segment->Children().ToVector(); }
}  // namespace

oSegment::oSegment(oAny* owner) : oBounded(owner) {}

oSegment::~oSegment() = default;

// ---- the owner ----

oNet* oSegment::GetNet() const { return GetParent() ? GetParent()->AsNet() : nullptr; }

oBus* oSegment::GetBus() const { return GetParent() ? GetParent()->AsBus() : nullptr; }

int oSegment::ConnectionLayer() const { return GetBus() ? LAYER_BUSSES : LAYER_NETS; }

QString oSegment::GetName() const { return GetParent() ? GetParent()->GetName() : QString(); }

bool oSegment::CanChangeProperty(int propertyId) const
{
  return GetParent() ? GetParent()->CanChangeProperty(propertyId) : false;
}

bool oSegment::ChangeName(const QString& value) { return GetParent() ? GetParent()->ChangeName(value) : false; }

bool oSegment::SetProperties(tObjectProperties& properties)
{
  return GetParent() ? GetParent()->SetProperties(properties) : true;
}

void oSegment::GetProperties(tObjectProperties& properties, bool multiple) const
{
  if (GetParent())
    GetParent()->GetProperties(properties, multiple);
}

QString oSegment::GetClassName() const { return QStringLiteral("Segment"); }

oAny* oSegment::Duplicate() const { return new oSegment(*this); }

void oSegment::Exchange(oAny&) { InvalidCall("oSegment::Exchange", "o_segmen"); }

// ---- lookups ----

oPinRef* oSegment::FindPinRef(const oAny* instance, const oPin* pin) const
{
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
  {
    oPinRef* reference = it.Current()->AsPinRef();
    if (reference && reference->GetInstanceObject() == instance && reference->GetPin() == pin)
      return reference;
  }
  return nullptr;
}

oPortRef* oSegment::FindPortRef(const oAny* moduleInstance, const oAny* port) const
{
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
  {
    oPortRef* reference = it.Current()->AsPortRef();
    if (reference && reference->GetModInstObject() == moduleInstance && reference->GetPortObject() == port)
      return reference;
  }
  return nullptr;
}

oPinRef* oSegment::FindPinRefAt(int32_t x, int32_t y) const
{
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
  {
    oPinRef* reference = it.Current()->AsPinRef();
    if (reference && ReferencePointOf(reference) == tPoint{x, y})
      return reference;
  }
  return nullptr;
}

oPortRef* oSegment::FindPortRefAt(int32_t x, int32_t y) const
{
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
  {
    oPortRef* reference = it.Current()->AsPortRef();
    if (reference && ReferencePointOf(reference) == tPoint{x, y})
      return reference;
  }
  return nullptr;
}

int oSegment::CountPinRefsAt(int32_t x, int32_t y) const
{
  int count = 0;
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
    if (it.Current()->AsPinRef() && ReferencePointOf(it.Current()) == tPoint{x, y})
      ++count;
  return count;
}

oAny* oSegment::FindWireOrJunctionAt(int32_t x, int32_t y) const
{
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
  {
    oAny* child = it.Current();
    if (const oWire* wire = child->AsWire())
    {
      if (PointOnWire({x, y}, *wire))
        return child;
    }
    else if (const oJunction* junction = child->AsJunction())
    {
      if (junction->X() == x && junction->Y() == y)
        return child;
    }
  }
  return nullptr;
}

oAny* oSegment::FindLabel() const
{
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
    if (it.Current()->AsLabel())
      return it.Current();
  return nullptr;
}

oProbe* oSegment::FindProbe() const
{
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
    if (oProbe* probe = it.Current()->AsProbe())
      return probe;
  return nullptr;
}

void oSegment::CollectProbes(QVector<oProbe*>& probes) const
{
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
    if (oProbe* probe = it.Current()->AsProbe())
      probes.append(probe);
}

bool oSegment::HasSupplyPin() const
{
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
  {
    const oPinRef* reference = it.Current()->AsPinRef();
    const oPin* pin = reference ? reference->GetPin() : nullptr;
    if (pin && pin->GetDirection() == PIN_DIRECTION_SUP)
      return true;
  }
  return false;
}

oAny* oSegment::FindResultLabel() const
{
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
    if (IsResultLabel(it.Current()))
      return it.Current();
  return nullptr;
}

void oSegment::RemoveResultLabels()
{
  // The labels go one at a time; the segment leaves its owner once, when
  // that leaves it empty.
  bool removed = false;
  while (oAny* label = FindResultLabel())
  {
    RemoveChild(label, true);
    removed = true;
  }
  if (removed && GetParent() && Empty(0))
    GetParent()->RemoveChild(this, false);
}

tPoint oSegment::FindNearestPoint(tPoint q) const
{
  tPoint best = q;
  double bestDistance = 1e99;
  auto offer = [&](tPoint p) {
    const double dx = double(p.x) - q.x, dy = double(p.y) - q.y;
    const double distance = dx * dx + dy * dy;
    if (distance < bestDistance)
    {
      bestDistance = distance;
      best = p;
    }
  };
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
  {
    const oAny* child = it.Current();
    if (const oWire* wire = child->AsWire())
    {
      if (wire->IsCurved())
      {
        const tPoint a = wire->GetEndPoint(0), b = wire->GetEndPoint(1);
        const double da = (double(a.x) - q.x) * (double(a.x) - q.x) + (double(a.y) - q.y) * (double(a.y) - q.y);
        const double db = (double(b.x) - q.x) * (double(b.x) - q.x) + (double(b.y) - q.y) * (double(b.y) - q.y);
        offer(db < da ? b : a);
      }
      else
        offer(wire->NearestPointOnLine(q, false, 0));
    }
    else if (child->AsPinRef() || child->AsJunction())
      offer(ReferencePointOf(child));
  }
  return best;
}

// ---- connectivity ----

bool oSegment::HasConnectionAt(int32_t x, int32_t y, int layer, int skip) const
{
  if (skip)
    return false;
  (void)layer;
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
  {
    if (!IsReference(it.Current()))
      continue;
    const tPoint point = ReferencePointOf(it.Current());
    if (point.x == x && point.y == y)
      return true;
  }
  return false;
}

void oSegment::AddConnectionPoints(iPointTable& table)
{
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
  {
    oAny* child = it.Current();
    if (const oWire* wire = child->AsWire())
    {
      table.AddPoint(wire->X1(), wire->Y1(), wire->GetLayer(), child);
      table.AddPoint(wire->X2(), wire->Y2(), wire->GetLayer(), child);
    }
    else if (const oJunction* junction = child->AsJunction())
      table.AddPoint(junction->X(), junction->Y(), junction->GetLayer(), child);
    else if (child->AsPinRef())
    {
      const tPoint point = ReferencePointOf(child);
      table.AddPoint(point.x, point.y, LAYER_NETS, child);
    }
    else if (child->AsPortRef())
    {
      const tPoint point = ReferencePointOf(child);
      table.AddPoint(point.x, point.y, ConnectionLayer(), child);
    }
  }
}

void oSegment::MarkConnectionPoints(iPointTable& table, const cBitSet& layers)
{
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
  {
    oAny* child = it.Current();
    if (const oJunction* junction = child->AsJunction())
    {
      if (junction->GetLayer() == LAYER_NETS)
        table.MarkPoint(junction->X(), junction->Y(), layers);
    }
    else if (IsReference(child))
    {
      const tPoint point = ReferencePointOf(child);
      table.MarkPoint(point.x, point.y, layers);
    }
  }
}

void oSegment::AddOptimizePoints(cOptimizePointIndex& pointIndex, const cBitSet& layers)
{
  // Wires are not joined where a junction or a reference meets them, except
  // at the point of a junction just deleted.
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
  {
    oAny* child = it.Current();
    int layer = 0;
    tPoint point;
    if (const oJunction* junction = child->AsJunction())
    {
      layer = junction->GetLayer();
      point = tPoint{junction->X(), junction->Y()};
    }
    else if (child->AsPinRef())
    {
      layer = LAYER_NETS;
      point = ReferencePointOf(child);
    }
    else if (child->AsPortRef())
    {
      layer = ConnectionLayer();
      point = ReferencePointOf(child);
    }
    else
      continue;
    if (layers.Contains(layer) && !IsFreedPoint(point.x, point.y))
      pointIndex.Add(point.x, point.y, layer, child);
  }
}

int oSegment::UpdateJunction(int32_t x, int32_t y, int mode, bool keepSegment)
{
  const bool automatic =
      mode == JUNCTION_PASTE ? false : cTalvoRc::Instance().GetInt(kAutoJunctionKey, 1, true) != 0;

  // Connections at the point, counted up to 3.
  int count = 0;
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current() && count < 3; it.Next())
  {
    const oWire* wire = it.Current()->AsWire();
    if (wire && WireEndsAt(wire, x, y))
      ++count;
  }
  for (it.Begin(Children()); it.Current() && count < 3; it.Next())
    if (IsReference(it.Current()) && ReferencePointOf(it.Current()) == tPoint{x, y})
      ++count;

  // Junctions at the point: the first stays where one is wanted, the
  // superfluous ones go.
  bool stayed = false;
  for (oAny* child : ChildrenOf(this))
  {
    oJunction* junction = child->AsJunction();
    if (!junction || junction->X() != x || junction->Y() != y)
      continue;
    if (count == 3 || !automatic || mode == JUNCTION_ADD_ONLY)
    {
      stayed = true;
      break;
    }
    junction->RefreshView(tTransform::Identity(), nullptr);
    RemoveChild(junction, keepSegment);
  }

  if (!stayed && ((count == 3 && automatic && mode != JUNCTION_REMOVE_ONLY) || (count < 2 && mode == JUNCTION_PASTE)))
  {
    oJunction* junction = new oJunction(this);
    junction->Set(x, y, LAYER_NETS);
    InsertObject(junction);
    junction->RefreshArea(tTransform::Identity(), nullptr);
    stayed = true;
  }
  return count + (stayed ? 1 : 0);
}

// ---- emptiness, rectangle, use ----

bool oSegment::Empty(int flag) const
{
  const int total = Children().Count();
  if (total == 0)
    return true;
  if (flag != 0)
    return false;
  int references = 0;
  int labels = 0;
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
  {
    if (IsReference(it.Current()))
    {
      if (++references >= 2)
        return false;
    }
    else if (it.Current()->AsLabel())
      ++labels;
  }
  return references + labels == total;
}

tRect oSegment::GetBoundingRect() const
{
  if (IsRectCached())
    return CachedRect();
  tRect rect = UniteChildRects();
  bool haveWire = false;
  const oPinRef* firstPin = nullptr;
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
  {
    if (it.Current()->AsWire())
      haveWire = true;
    else if (!firstPin)
      firstPin = it.Current()->AsPinRef();
  }
  if (!haveWire && firstPin)
  {
    const tPoint point = ReferencePointOf(firstPin);
    rect.IncludePoint(point.x, point.y, SEGMENT_PIN_MARGIN);
  }
  CacheRect(rect);
  return rect;
}

bool oSegment::Uses(const oAny* object, bool flag) const
{
  if (!IsReference(object))
    return oMultiple::Uses(object, flag);
  const tPoint point = ReferencePointOf(object);
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
  {
    const oAny* child = it.Current();
    if (child == object)
      continue;
    if (const oWire* wire = child->AsWire())
    {
      if (wire->GetLayer() == LAYER_NETS && WireEndsAt(wire, point.x, point.y))
        return true;
    }
    else if (IsReference(child) && ReferencePointOf(child) == point)
      return true;
  }
  return false;
}

// ---- child hooks ----

void oSegment::AfterInsertChild(oAny* child)
{
  if (!child)
    return;
  if (child->AsPinRef())
  {
    tNotification notification(30, child);
    Notify(notification);
  }
  else if (const oJunction* junction = child->AsJunction())
    SplitWiresAt(cBitSet{LAYER_NETS}, junction->X(), junction->Y(), 0);
  else if (child->AsPortRef())
  {
    tNotification notification(33, child);
    Notify(notification);
  }
}

void oSegment::BeforeRemoveChild(oAny* child)
{
  if (!child)
    return;
  if (child->AsPinRef())
  {
    tNotification notification(31, child);
    Notify(notification);
  }
  else if (child->AsPortRef())
  {
    tNotification notification(34, child);
    Notify(notification);
  }
}

bool oSegment::MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked)
{
  const bool marked = oMultiple::MarkForSelection(x, y, value, layers, alsoMarked);
  if (marked && GetParent())
    GetParent()->SetFlags(OBJ_PICK_CONTAINER);
  return marked;
}

// ---- deleting ----

void oSegment::RemoveUnusedReferencesAt(int32_t x, int32_t y, bool& supply)
{
  if (GetNet())
  {
    oPinRef* reference = FindPinRefAt(x, y);
    if (reference && !Uses(reference, false))
    {
      const oPin* pin = reference->GetPin();
      if (pin && pin->GetDirection() == PIN_DIRECTION_SUP && pin->GetName() == GetName())
        supply = true;
      RemoveChild(reference, true);
    }
  }
  oPortRef* port = FindPortRefAt(x, y);
  if (port && !Uses(port, false))
    RemoveChild(port, true);
}

bool oSegment::DeleteObject(oAny* child, int whole)
{
  if (whole)
  {
    RefreshView(tTransform::Identity(), nullptr);
    if (GetParent())
      GetParent()->RemoveChild(this, false);
    return true;
  }
  if (!child)
    return true;
  child->RefreshView(tTransform::Identity(), nullptr);
  bool supply = false;

  if (const oWire* wire = child->AsWire())
  {
    const int layer = wire->GetLayer();
    const tPoint ends[2] = {wire->GetEndPoint(0), wire->GetEndPoint(1)};
    RemoveChild(child, true);
    if (!Empty(0))
    {
      for (const tPoint& end : ends)
      {
        RemoveUnusedReferencesAt(end.x, end.y, supply);
        if (GetNet())
          UpdateJunction(end.x, end.y, JUNCTION_REMOVE_ONLY, true);
      }
      if (!Empty(0))
        Optimize(cBitSet{layer});
      // A segment that fell apart is split into one segment per piece.
      if (!Empty(0) && GetParent())
        if (oSheet* sheet = GetSheet())
          sheet->SplitSegment(this, supply);
    }
  }
  else if (const oJunction* junction = child->AsJunction())
  {
    const tPoint point{junction->X(), junction->Y()};
    RemoveChild(child, true);
    if (GetNet() && !Empty(0))
    {
      cTalvoRc& settings = cTalvoRc::Instance();
      const bool wasOff = settings.GetInt(kOptimizingKey, 1, true) == 0;
      if (wasOff)
        settings.SetString(kOptimizingKey, "1");
      g_HaveFreedPoint = true;
      g_FreedPoint = point;
      // The two wires that met at the junction join even where a third
      // wire still ends.
      cOverlapList::SetSuspendedPoint(point.x, point.y, false);
      Optimize(cBitSet{LAYER_NETS});
      cOverlapList::SetSuspendedPoint(point.x, point.y, true);
      g_HaveFreedPoint = false;
      if (wasOff)
        settings.SetString(kOptimizingKey, "0");
      if (!Empty(0))
        RemoveUnusedReferencesAt(point.x, point.y, supply);
    }
  }
  else
    RemoveChild(child, true);

  // Labels and probes do not outlive the last wire.
  bool haveWire = false;
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current() && !haveWire; it.Next())
    haveWire = it.Current()->AsWire() != nullptr;
  if (!haveWire)
  {
    QVector<oAny*> leftovers;
    for (it.Begin(Children()); it.Current(); it.Next())
      if (it.Current()->AsProbe())
        leftovers.append(it.Current());
    for (it.Begin(Children()); it.Current(); it.Next())
      if (it.Current()->AsLabel())
        leftovers.append(it.Current());
    for (oAny* leftover : leftovers)
    {
      leftover->RefreshView(tTransform::Identity(), nullptr);
      RemoveChild(leftover, true);
    }
  }
  if (Empty(0))
  {
    RefreshView(tTransform::Identity(), nullptr);
    if (GetParent())
      GetParent()->RemoveChild(this, false);
  }
  return true;
}

// ---- drawing ----

void oSegment::DrawWithParameters(AnyPlotDevice* device, const tTransform& transform)
{
  oAny::DrawWithParameters(device, transform);
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
    if (IsReference(it.Current()))
      it.Current()->DrawWithParameters(device, transform);
}

// ---- the <segment> element ----

void oSegment::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  writer << "<segment>\n";
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
    if (!IsResultLabel(it.Current()))
      it.Current()->WriteXml(writer);
  writer << "</segment>\n";
}

void XmlReadSegment(cXmlReader& reader, oAny* owner)
{
  oSegment* segment = new oSegment(owner);
  XmlCheckAttributes(reader);
  const bool netSegment = owner && owner->AsNet();
  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    const QStringRef name = reader.name();
    if (name == QLatin1String("wire"))
      ReadWireXml(reader, segment);
    else if (name == QLatin1String("junction"))
      XmlReadJunction(reader, segment);
    else if (name == QLatin1String("label"))
      XmlReadLabel(reader, segment);
    else if (name == QLatin1String("probe"))
      XmlReadProbe(reader, segment);
    else if (name == QLatin1String("portref"))
      XmlReadPortRef(reader, segment);
    else if (name == QLatin1String("pinref"))
    {
      if (netSegment)
        XmlReadPinRef(reader, segment);
      else
      {
        XmlRaiseError(reader, TranslateInContext("o_segmen", "tag '%1' is only valid for net segments.")
                                  .arg(name.toString()));
        break;
      }
    }
    else
      XmlSkipElement(reader, true);
  }
  if (owner)
    owner->AddChild(segment);
  else
    delete segment;
}

void XmlReadSegments(cXmlReader& reader, oAny* owner)
{
  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    if (reader.name() == QLatin1String("segment"))
      XmlReadSegment(reader, owner);
    else
      XmlSkipElement(reader, true);
  }
}

QVector<oSegment*> SegmentsOf(const oAny* owner)
{
  QVector<oSegment*> segments;
  if (!owner)
    return segments;
  for (cObjListBase* list : const_cast<oAny*>(owner)->GetChildLists())
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(*list); it.Current(); it.Next())
      if (oSegment* segment = it.Current()->AsSegment())
        segments.append(segment);
  }
  return segments;
}

oSegment* GetHoldingSegment(const oAny* object)
{
  oAny* owner = object ? object->GetParent() : nullptr;
  return owner ? owner->AsSegment() : nullptr;
}

bool AnySegmentHasLabel(const cObjList<oAny*>& children)
{
  cObjListIterator<oAny*> it;
  for (it.Begin(children); it.Current(); it.Next())
    if (const oSegment* segment = it.Current()->AsSegment())
      if (segment->HasLabel())
        return true;
  return false;
}

bool DecomposeSegmentOwner(oStructured* owner, cDecomposer& decomposer, const tTransform& transform)
{
  if (!decomposer.Visit(owner, transform))
    return false;
  cObjListIterator<oAny*> it;
  for (it.Begin(owner->Children()); it.Current(); it.Next())
    it.Current()->Decompose(decomposer, transform);
  return true;
}

void DrawSegmentOwner(oStructured* owner, AnyPlotDevice* device, const tTransform& transform)
{
  cObjListIterator<oAny*> it;
  for (it.Begin(owner->Children()); it.Current(); it.Next())
    it.Current()->DrawWithParameters(device, transform);
}
