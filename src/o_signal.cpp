#include "o_signal.h"

#include "calcrat.h"
#include "cstools.h"
#include "decomposer.h"
#include "geomutils.h"
#include "messages.h"
#include "nametableentries.h"
#include "netstuff.h"
#include "o_board.h"
#include "o_contactref.h"
#include "o_polygon.h"
#include "o_pseudo.h"
#include "o_schematic.h"
#include "o_smd.h"
#include "o_via.h"
#include "o_wire.h"
#include "overlaplist.h"
#include "objectproperties.h"
#include "objectreaders.h"
#include "objectxml.h"
#include "wireedit.h"
#include "wireoptimize.h"
#include "parsexml.h"
#include "talvoassert.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_map>
#include <vector>

namespace
{
constexpr uint32_t FLAG_MEASURED = 0x4000;
constexpr uint32_t FLAG_MARKED_MEMBER = 0x200;
constexpr int SNAP_LIMIT = 160;

// The layer a contact lies on: an SMD's own layer, 17 for a pad.
int ContactLayer(const oContact* contact)
{
  if (const oSmd* smd = contact->AsSmd())
    return smd->GetLayer();
  return LAYER_PADS;
}

bool ViaGeometry(const oAny* object, int32_t& x, int32_t& y, uint8_t& span)
{
  const oVia* via = object ? object->AsVia() : nullptr;
  if (!via)
    return false;
  x = via->X();
  y = via->Y();
  span = via->Span();
  return true;
}

bool SpanMeets(uint8_t span, const cBitSet& layers)
{
  for (int layer = SpanFirstLayer(span); layer <= SpanLastLayer(span); ++layer)
    if (layers.Contains(layer))
      return true;
  return false;
}

template <class Function>
void ForEachChildOf(const oSignal* signal, Function function)
{
  cObjListIterator<oAny*> it;
  for (it.Begin(const_cast<oSignal*>(signal)->Children()); it.Current(); it.Next())
    function(it.Current());
}

void SendNotification(oSignal* signal, int kind, const QString& t0 = QString(), const QString& t1 = QString(),
                      const QString& t2 = QString())
{
  tNotification notification(kind, signal);
  notification.texts[0] = t0;
  notification.texts[1] = t1;
  notification.texts[2] = t2;
  signal->Notify(notification);
}
}  // namespace

int32_t ManhattanDistance(tPoint p, tPoint q)
{
  return int32_t(std::llabs(int64_t(q.x) - p.x) + std::llabs(int64_t(q.y) - p.y));
}

int32_t PointDistance(tPoint p, tPoint q)
{
  const double dx = double(q.x) - p.x;
  const double dy = double(q.y) - p.y;
  return int32_t(std::sqrt(dx * dx + dy * dy));
}

// ---- oSignal ----

oSignal::oSignal(oAny* parent) : oBounded(parent), m_graph(std::make_shared<cConnectivityGraph>())
{
}

oSignal::oSignal(const oSignal& other)
    : oBounded(other), m_name(other.m_name), m_netClass(other.m_netClass),
      m_airwiresHidden(other.m_airwiresHidden), m_graph(other.m_graph)
{
}

oSignal::~oSignal() = default;

oContact* oSignal::ContactOf(const oAny* reference)
{
  const oContactRef* contactRef = reference ? reference->AsContactRef() : nullptr;
  return contactRef ? contactRef->GetContact() : nullptr;
}

oAny* oSignal::Board() const
{
  return GetParent();
}

oSchematic* oSignal::PartnerSchematic() const
{
  oAny* parent = Board();
  const oBoard* board = parent ? parent->AsBoard() : nullptr;
  return board ? board->GetPartnerSchematic() : nullptr;
}

bool oSignal::SetAirwiresHidden(bool hidden)
{
  if (hidden == m_airwiresHidden)
    return false;
  ChangeWithUndo([this, hidden] { m_airwiresHidden = hidden; });
  return true;
}

bool oSignal::ChangeNetClass(int netClass)
{
  if (netClass == m_netClass || !CanChangeProperty(PROP_CLASS))
    return false;
  ChangeWithUndo([this, netClass] { m_netClass = uint8_t(netClass); });
  SendNotification(this, 14);
  return true;
}

bool oSignal::ChangeClass(uint8_t value)
{
  return ChangeNetClass(value);
}

bool oSignal::ChangeName(const QString& value)
{
  if (value == m_name || !CanChangeProperty(PROP_NAME))
    return false;
  const QString oldName = m_name;
  ChangeWithUndo([this, value] { m_name = value; });
  SendNotification(this, 37, oldName, value, QString(""));
  return true;
}

bool oSignal::CanChangeProperty(int propertyId) const
{
  switch (propertyId)
  {
    case PROP_CLASS:
    case PROP_NAME:
    {
      // A net of the partner schematic keeps its name and class here.
      const oSchematic* schematic = PartnerSchematic();
      return !schematic || !schematic->FindNet(m_name);
    }
    case PROP_AIRWIRES_HIDDEN:
      return true;
    default:
      return GetParent() ? GetParent()->CanChangeProperty(propertyId) : oBounded::CanChangeProperty(propertyId);
  }
}

bool oSignal::SetProperties(tObjectProperties& properties)
{
  const bool result = oBounded::SetProperties(properties);
  if (properties.TakeChanged(PROP_AIRWIRES_HIDDEN))
    SetAirwiresHidden(properties.AirwiresHidden);
  if (properties.TakeChanged(PROP_CLASS))
    ChangeNetClass(properties.NetClass);
  if (properties.TakeChanged(PROP_NAME))
  {
    const QString newName = properties.Name;
    oAny* board = GetParent();
    if (!board || board->CanChangeObject(this, newName))
    {
      ChangeName(newName);
      return result;
    }
    if (GetDrawing())
    {
      const int answer = ShowMessage(MSG_WARNING | MSG_YES | MSG_NO,
                                     TranslateInContext("oSignal", "Connect %1 and %2?").arg(m_name, newName));
      if (answer != MSG_YES)
        return false;
      // This signal joins the signal of the new name; it leaves the board
      // with the join, so it is not touched afterwards.
      const QString oldName = m_name;
      QString joined = newName;
      if (!JoinSignals(board->AsBoard(), newName + QLatin1Char(' ') + oldName, joined, true))
        ShowError(TranslateInContext("oSignal", "Could not merge nets %1 and %2.").arg(oldName, newName));
      return false;
    }
    ShowError(TranslateInContext("oSignal", "Signal name '%1' already exists!\nUse the NAME command to combine signals.")
                  .arg(newName));
    return false;
  }
  return result;
}

oAny* oSignal::Duplicate() const
{
  return new oSignal(*this);
}

oAny* oSignal::DuplicateInto() const
{
  oSignal* copy = new oSignal(*this);
  copy->m_graph = std::make_shared<cConnectivityGraph>();
  copy->SetParent(nullptr);
  copy->DetachSharedChildList();
  ForEachChildOf(this, [copy](oAny* child) { copy->InsertObject(child->DuplicateInto(), nullptr); });
  return copy;
}

oAny* oSignal::CopyTransformed(const tTransform& transform)
{
  oAny* copy = oBounded::CopyTransformed(transform);
  if (oSignal* signal = copy ? copy->AsSignal() : nullptr)
  {
    signal->m_graph = std::make_shared<cConnectivityGraph>();
    signal->RebuildGraph();
  }
  return copy;
}

bool oSignal::Decompose(cDecomposer& decomposer, const tTransform& transform)
{
  if (!decomposer.Visit(this, transform))
    return false;
  oBounded::Decompose(decomposer, transform);
  return true;
}

void oSignal::DrawWithParameters(AnyPlotDevice* device, const tTransform& transform)
{
  oBounded::DrawWithParameters(device, transform);
}

bool oSignal::IsEqual(const oAny& other) const
{
  const oSignal* signal = other.AsSignal();
  return signal && signal->m_name == m_name && signal->m_netClass == m_netClass &&
         signal->m_airwiresHidden == m_airwiresHidden && oStructured::IsEqual(other);
}

void oSignal::Exchange(oAny& other)
{
  oSignal* signal = other.AsSignal();
  if (!signal)
  {
    TALVO_ASSERT(signal);
    return;
  }
  ExchangeRootData(other);
  std::swap(m_name, signal->m_name);
  std::swap(m_netClass, signal->m_netClass);
  std::swap(m_airwiresHidden, signal->m_airwiresHidden);
  std::swap(m_graph, signal->m_graph);
  cObjList<oAny*> children = Children();
  Children() = signal->Children();
  signal->Children() = children;
  NotifyChanged(nullptr);
  signal->NotifyChanged(nullptr);
}

QString oSignal::GetInfoText()
{
  // The net classes carry no names on the board: the name part stays empty.
  return QStringLiteral("Signal: ") + m_name +
         TranslateInContext("oSignal", ", Class: %1 %2").arg(m_netClass).arg(QString());
}

void oSignal::GetProperties(tObjectProperties& properties, bool multiple) const
{
  oBounded::GetProperties(properties, multiple);
  properties.Name = m_name;
  properties.MarkPresent(PROP_NAME, CanChangeProperty(PROP_NAME));
  properties.AirwiresHidden = m_airwiresHidden;
  properties.MarkPresent(PROP_AIRWIRES_HIDDEN, true);
  properties.NetClass = m_netClass;
  properties.MarkPresent(PROP_CLASS, CanChangeProperty(PROP_CLASS));
}

const cBitSet& oSignal::GetPropertyIds() const
{
  static const cBitSet ids{PROP_CLASS, PROP_NAME, PROP_AIRWIRES_HIDDEN, cBitSet::BSE};
  return ids;
}

const cBitSet& oSignal::GetSecondaryPropertyIds() const
{
  static const cBitSet ids{87, 117, 126, 134, cBitSet::BSE};
  return ids;
}

void oSignal::AddChild(oAny* child, oAny* before)
{
  if (!child)
    return;
  if (child->AsContactRef())
  {
    if (oContact* contact = ContactOf(child))
      contact->SetContactRef(child);
  }
  m_graph->AddObject(child);
  oBounded::AddChild(child, before);
}

bool oSignal::ChildChangeBegins(oAny* child)
{
  if (!child)
    return false;
  // Wires (airwires too, which may become routed), vias and contact
  // references are entered again after the change.
  if (!child->AsWire() && !child->AsVia() && !child->AsContactRef())
    return false;
  m_graph->RemoveObject(child);
  return true;
}

void oSignal::ChildChangeEnds(oAny* child)
{
  m_graph->AddObject(child);
}

oAny* oSignal::Take(oAny* child)
{
  if (child)
  {
    m_graph->RemoveObject(child);
    if (child->AsContactRef())
    {
      oContact* contact = ContactOf(child);
      if (contact && contact->GetContactRef() == child)
        contact->SetContactRef(nullptr);
    }
  }
  return oBounded::Take(child);
}

bool oSignal::MarkForSelection(int32_t x, int32_t y, int value, cBitSet layers, bool alsoMarked)
{
  bool any = false;
  ForEachChildOf(this, [&](oAny* child) {
    if (!child->AsPolygon() && child->MarkForSelection(x, y, value, layers, alsoMarked))
      any = true;
  });
  if (any)
    SetFlags(FLAG_MARKED_MEMBER);
  return any;
}

bool oSignal::DeleteObject(oAny* child, int value)
{
  return DeleteObject(child, value == 0, false) > 0;
}

int oSignal::CountPieces(const oAny* leftOut)
{
  // The groups of the signal's copper and airwires without the object; a
  // group counts when it holds something other than a polygon.
  cSignalOverlapList overlaps(this, cBitSet{LAYER_TOP, cBitSet::BSR, LAYER_BOTTOM, LAYER_UNROUTED, cBitSet::BSE});
  if (leftOut)
  {
    for (const tVertexPosition& point : GetConnectionPoints(leftOut))
      overlaps.ConsumeObjectEntries(point.x, point.y, leftOut);
    int32_t x = 0, y = 0;
    leftOut->GetReferencePoint(x, y);
    overlaps.ConsumeObjectEntries(x, y, leftOut);
  }
  return cOverlapList::CountGroups(overlaps.BuildGroups(), false);
}

int oSignal::DeleteObject(oAny* object, bool hasPickPoint, bool force)
{
  if (!object)
    return DELETE_NOTHING;
  const bool partner = PartnerSchematic() != nullptr;
  if (force || !partner || !HasContactRefs())
  {
    // The signal may fall apart into two pieces, which the board then
    // splits; more pieces cannot be split sensibly.
    if (CountPieces(object) <= 2)
    {
      const bool deleted = oAny::DeleteObject(object, 0);
      if (!Empty())
      {
        Optimize(cBitSet{LAYER_TOP, cBitSet::BSR, LAYER_BOTTOM, LAYER_UNROUTED, cBitSet::BSE});
        if (oBoard* board = Board() ? Board()->AsBoard() : nullptr)
          board->SplitSignal(this);
      }
      return deleted ? DELETE_DONE : DELETE_NOTHING;
    }
    QString text = TranslateInContext("oSignal",
                                      "Deleting this object might cause the signal to be split into more\nthan two "
                                      "segments. Please use Ratsnest to recalculate the airwires.");
    if (!hasPickPoint)
    {
      text += TranslateInContext("oSignal",
                                 "\n\nClick OK to skip deleting this object,\nCancel to cancel deleting the group.");
      return ShowMessage(MSG_ERROR | MSG_OK | MSG_CANCEL, text) == MSG_CANCEL ? DELETE_CANCELLED : DELETE_REFUSED;
    }
    ShowMessage(MSG_ERROR | MSG_OK, text);
    return DELETE_REFUSED;
  }

  // A board paired with its schematic: routed copper becomes airwires again.
  oWire* wire = object->AsWire();
  if (wire && !wire->IsAirwire() && !wire->IsLocked())
  {
    return WireRipup(*wire) ? DELETE_DONE : DELETE_REFUSED;
  }
  if (object->AsVia() && !object->IsLocked())
    return object->AsVia()->Ripup() ? DELETE_DONE : DELETE_REFUSED;
  ShowError(TranslateInContext("oSignal", "Can't backannotate this operation.\nPlease do this in the schematic!"));
  return DELETE_REFUSED;
}

bool oSignal::MergeFrom(oStructured* other)
{
  const QString otherName = other ? other->GetName() : QString();
  SendNotification(this, tNotification::SUSPEND_ANNOTATION);
  const bool merged = oBounded::MergeFrom(other);
  SendNotification(this, tNotification::RESUME_ANNOTATION);
  if (merged)
    SendNotification(this, 36, otherName, m_name, QString(""));
  return merged;
}

void oSignal::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  writer << "<signal" << XmlAttribute("name", m_name) << XmlIntAttribute("class", m_netClass, 0)
         << XmlEnumAttribute("airwireshidden", m_airwiresHidden ? 1 : 0, 0) << ">\n";
  ForEachChildOf(this, [&writer](oAny* child) { child->WriteXml(writer); });
  writer << "</signal>\n";
}

// ---- signal operations ----

bool oSignal::HasConnectionAt(int32_t x, int32_t y, int layer, int skip) const
{
  return HasConnectionPointAt(x, y, layer, skip != 0);
}

bool oSignal::HasConnectionPointAt(int32_t x, int32_t y, int layer, bool skip) const
{
  if (!skip && FindContactAt(x, y, cBitSet(layer)))
    return true;
  auto lockedAt = [&](int onLayer) {
    cConnectivityGraph::tObjectList objects;
    m_graph->GetObjectsAt(x, y, onLayer, objects);
    // Locked routing; contacts answer through FindContactAt above.
    for (oAny* object : objects)
      if (!object->AsContact() && object->IsLocked())
        return true;
    return false;
  };
  if (layer == LAYER_UNROUTED)
  {
    // Every copper layer, the bottom layer included.
    for (int copper = LAYER_TOP; copper <= LAYER_BOTTOM; ++copper)
      if (lockedAt(copper))
        return true;
    return false;
  }
  return lockedAt(layer);
}

void oSignal::RebuildGraph()
{
  m_graph->Clear();
  ForEachChildOf(this, [this](oAny* child) { m_graph->AddObject(child); });
}

void oSignal::AttachContacts()
{
  ForEachChildOf(this, [](oAny* child) {
    if (!child->AsContactRef())
      return;
    oContact* contact = ContactOf(child);
    if (!contact)
    {
      TalvoAssert(QStringLiteral("ContactRef->Contact()"), QStringLiteral(__FILE__), __LINE__);
      return;
    }
    contact->SetContactRef(child);
  });
}

void oSignal::DetachContacts()
{
  ForEachChildOf(this, [](oAny* child) {
    if (!child->AsContactRef())
      return;
    oContact* contact = ContactOf(child);
    if (!contact)
    {
      TalvoAssert(QStringLiteral("ContactRef->Contact()"), QStringLiteral(__FILE__), __LINE__);
      return;
    }
    contact->SetContactRef(nullptr);
  });
}

int oSignal::CountAirwires() const
{
  int count = 0;
  ForEachChildOf(this, [&count](oAny* child) {
    if (child->AsWire() && child->AsWire()->IsAirwire())
      ++count;
  });
  return count;
}

double oSignal::RoutedLength() const
{
  double length = 0;
  ForEachChildOf(this, [&length](oAny* child) {
    if (child->AsWire() && !child->AsWire()->IsAirwire())
      length += child->AsWire()->GetLength();
  });
  return length;
}

double oSignal::AirwireLength() const
{
  double length = 0;
  ForEachChildOf(this, [&length](oAny* child) {
    if (child->AsWire() && child->AsWire()->IsAirwire())
      length += child->AsWire()->GetLength();
  });
  return length;
}

int oSignal::GetIndex() const
{
  oAny* board = Board();
  if (!board)
    return 0;
  int index = 0;
  for (cObjListBase* list : board->GetChildLists())
  {
    for (const oAny* child : list->ToVector())
    {
      if (!child || !child->AsSignal())
        continue;
      ++index;
      if (child == this)
        return index;
    }
  }
  return 0;
}

bool oSignal::HasAirwires() const
{
  return CountAirwires() > 0;
}

bool oSignal::HasContactRefs() const
{
  bool any = false;
  ForEachChildOf(this, [&any](oAny* child) { any = any || child->AsContactRef(); });
  return any;
}

oSignal* oSignal::GetDiffPairPartner() const
{
  static const QRegularExpression pattern(QStringLiteral("_[PN]$"));
  const QRegularExpressionMatch match = pattern.match(m_name);
  oAny* board = Board();
  if (!match.hasMatch() || !board)
    return nullptr;
  QString partnerName = m_name;
  const int at = match.capturedStart() + 1;
  partnerName[at] = m_name[at] == QLatin1Char('P') ? QLatin1Char('N') : QLatin1Char('P');
  for (cObjListBase* list : board->GetChildLists())
  {
    for (oAny* child : list->ToVector())
    {
      oSignal* signal = child ? child->AsSignal() : nullptr;
      if (signal && signal->m_name == partnerName)
        return signal->m_netClass == m_netClass ? signal : nullptr;
    }
  }
  return nullptr;
}

bool oSignal::RemoveAirwires()
{
  QVector<oAny*> airwires;
  ForEachChildOf(this, [&airwires](oAny* child) {
    if (child->AsWire() && child->AsWire()->IsAirwire())
      airwires.append(child);
  });
  for (oAny* airwire : airwires)
  {
    airwire->RefreshView(tTransform::Identity(), nullptr);
    RemoveChild(airwire, true);
  }
  return !airwires.isEmpty();
}

int oSignal::CalculateAirwires()
{
  cRatsnestCalculator calculator;
  const cBitSet layers{LAYER_TOP, cBitSet::BSR, LAYER_BOTTOM, LAYER_UNROUTED, cBitSet::BSE};
  if (!BuildRatsnestGraph(calculator, layers))
    return 0;
  if (calculator.Prepare() != 1)
    return 0;
  int made = 0;
  int group = 0, treeGroup = 0, distance = 0;
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint8_t span = INVALID_VIA_SPAN;
  while (calculator.NextAirwire(group, treeGroup, distance, x1, y1, x2, y2, &span))
  {
    oWire* airwire = new oWire(this);
    airwire->SetPoints(x1, y1, x2, y2);
    airwire->SetWidth(0);
    airwire->SetLayer(LAYER_UNROUTED);
    airwire->SetExtent(span);
    InsertObject(airwire, nullptr);
    airwire->RefreshArea(tTransform::Identity());
    ++made;
  }
  return made;
}

bool oSignal::BuildRatsnestGraph(cRatsnestCalculator& calculator, const cBitSet& layers)
{
  // The overlap list frees its groups when it goes.
  cSignalOverlapList overlaps(this, layers);
  const tOverlapGroup* groups = overlaps.BuildGroups();
  calculator.Reset();
  if (cOverlapList::CountGroups(groups, true) < 2)
    return false;
  if (!AddRatsnestVertices(calculator, groups))
    return false;
  if (GetDiffPairPartner())
    calculator.DropDuplicatePoints();
  return true;
}

bool oSignal::AddRatsnestVertices(cRatsnestCalculator& calculator, const tOverlapGroup* groups)
{
  // The objects of the signal at each place and layer, to tell open wire
  // ends.
  std::unordered_map<tVertexPosition, std::vector<const oAny*>> objectsAt;
  const auto enter = [&objectsAt](int32_t x, int32_t y, int layer, const oAny* object) {
    objectsAt[tVertexPosition{x, y, uint8_t(layer)}].push_back(object);
  };
  ForEachChildOf(this, [&](oAny* child) {
    if (const oWire* wire = child->AsWire())
    {
      enter(wire->X1(), wire->Y1(), wire->GetLayer(), wire);
      enter(wire->X2(), wire->Y2(), wire->GetLayer(), wire);
      return;
    }
    int32_t x = 0, y = 0;
    uint8_t span = 0;
    if (ViaGeometry(child, x, y, span))
    {
      for (int layer = SpanFirstLayer(span); layer <= SpanLastLayer(span); ++layer)
        enter(x, y, layer, child);
      return;
    }
    const oContact* contact = child->AsContactRef() ? ContactOf(child) : nullptr;
    if (!contact)
      return;
    child->GetReferencePoint(x, y);
    const int layer = ContactLayer(contact);
    if (layer == LAYER_PADS)
      for (int copper = LAYER_TOP; copper <= LAYER_BOTTOM; ++copper)
        enter(x, y, copper, child);
    else
      enter(x, y, layer, child);
    if (const oContainer* shape = contact->GetCustomShape())
      for (oAny* item : shape->Items())
        if (const oWire* shapeWire = item ? item->AsWire() : nullptr)
          enter(x, y, shapeWire->GetLayer(), child);
  });
  const auto isOpenEnd = [&objectsAt](const oWire* wire, int32_t x, int32_t y) {
    const auto found = objectsAt.find(tVertexPosition{x, y, uint8_t(wire->GetLayer())});
    if (found == objectsAt.end())
      return true;
    for (const oAny* object : found->second)
      if (object != wire)
        return false;
    return true;
  };

  uint16_t number = 0;
  for (const tOverlapGroup* group = groups; group; group = group->next)
  {
    ++number;
    for (const tOverlapMember* member = group->members; member; member = member->next)
    {
      const oAny* object = member->object;
      if (!object)
        continue;
      if (const oWire* wire = object->AsWire())
      {
        const uint8_t span = LayerSpanOf(wire->GetLayer());
        for (int end = 0; end < 2; ++end)
        {
          const tPoint point = wire->GetEndPoint(end);
          if (isOpenEnd(wire, point.x, point.y) && !calculator.AddPoint(number, point.x, point.y, false, span))
            return false;
        }
        continue;
      }
      int32_t x = 0, y = 0;
      uint8_t span = 0;
      if (ViaGeometry(object, x, y, span))
      {
        if (!calculator.AddPoint(number, x, y, true, span))
          return false;
        continue;
      }
      const oContact* contact = object->AsContactRef() ? ContactOf(object) : nullptr;
      if (!contact)
        continue;  // polygons join groups but give no points
      object->GetReferencePoint(x, y);
      const int layer = ContactLayer(contact);
      if (!calculator.AddPoint(number, x, y, true, layer == LAYER_PADS ? uint8_t(0xF0) : LayerSpanOf(layer)))
        return false;
      if (const oContainer* shape = contact->GetCustomShape())
        for (oAny* item : shape->Items())
          if (const oWire* shapeWire = item ? item->AsWire() : nullptr)
            for (int end = 0; end < 2; ++end)
              if (!calculator.AddPoint(number, x, y, false, LayerSpanOf(shapeWire->GetLayer())))
                return false;
    }
  }
  return true;
}

oSignal* FindOwnerSignal(const oAny* object)
{
  for (oAny* owner = object ? object->GetParent() : nullptr; owner; owner = owner->GetParent())
    if (oSignal* signal = owner->AsSignal())
      return signal;
  return nullptr;
}

// ---- connection queries ----

oContact* oSignal::FindContactAt(int32_t x, int32_t y, const cBitSet& layers) const
{
  tLocationTable* cache = tLocationTable::Current();
  if (cache)
    cache->SelectOwner(this);
  oContact* found = nullptr;
  cObjListIterator<oAny*> it;
  for (it.Begin(const_cast<oSignal*>(this)->Children()); it.Current(); it.Next())
  {
    oContact* contact = it.Current()->AsContactRef() ? ContactOf(it.Current()) : nullptr;
    if (!contact)
      continue;
    const int layer = ContactLayer(contact);
    if (cache)
      cache->Add(contact->X(), contact->Y(), uint8_t(layer));
    if (!found && contact->X() == x && contact->Y() == y &&
        (!contact->AsSmd() || layers.Contains(layer) || layers.Contains(LAYER_UNROUTED)))
    {
      found = contact;
      if (!cache)
        break;
    }
  }
  return found;
}

oAny* oSignal::FindObjectAt(int32_t x, int32_t y, const cBitSet& layers) const
{
  oAny* found = nullptr;
  cObjListIterator<oAny*> it;
  for (it.Begin(const_cast<oSignal*>(this)->Children()); it.Current() && !found; it.Next())
  {
    oAny* child = it.Current();
    if (oWire* wire = child->AsWire())
    {
      if (layers.Contains(wire->GetLayer()) && PointOnWire({x, y}, *wire))
        found = wire;
    }
    else if (child->AsVia())
    {
      int32_t vx = 0, vy = 0;
      uint8_t span = 0;
      if (ViaGeometry(child, vx, vy, span) && vx == x && vy == y && SpanMeets(span, layers))
        found = child;
    }
  }
  return found;
}

cBitSet oSignal::GetLayersAt(int32_t x, int32_t y) const
{
  cBitSet layers;
  ForEachChildOf(this, [&](oAny* child) {
    if (child->AsContactRef())
    {
      const oContact* contact = ContactOf(child);
      if (!contact || contact->X() != x || contact->Y() != y)
        return;
      if (contact->AsSmd())
        layers.Include(contact->AsSmd()->GetLayer());
      else
        layers.IncludeRange(LAYER_TOP, LAYER_BOTTOM);
    }
    else if (child->AsVia())
    {
      int32_t vx = 0, vy = 0;
      uint8_t span = 0;
      if (ViaGeometry(child, vx, vy, span) && vx == x && vy == y)
        layers.IncludeRange(SpanFirstLayer(span), SpanLastLayer(span));
    }
    else if (oWire* wire = child->AsWire())
    {
      if (wire->EndIndexAt(x, y) >= 0 && IsCopperLayer(wire->GetLayer()))
        layers.Include(wire->GetLayer());
    }
  });
  return layers;
}

oAny* oSignal::FindContactRef(const oAny* element, const oAny* contact) const
{
  oAny* found = nullptr;
  ForEachChildOf(this, [&](oAny* child) {
    if (found || !child->AsContactRef() || ContactOf(child) != contact || !contact)
      return;
    if (element)
    {
      const oAny* owner = contact->GetParent();
      while (owner && owner != element)
        owner = owner->GetParent();
      if (!owner)
        return;
    }
    found = child;
  });
  return found;
}

void oSignal::CollectAirwiresAt(int32_t x, int32_t y, QVector<oWire*>& out) const
{
  ForEachChildOf(this, [&](oAny* child) {
    oWire* wire = child->AsWire();
    if (wire && wire->IsAirwire() && wire->EndIndexAt(x, y) >= 0)
      out.append(wire);
  });
}

bool oSignal::HasAirwireAt(int32_t x, int32_t y) const
{
  QVector<oWire*> airwires;
  CollectAirwiresAt(x, y, airwires);
  return !airwires.isEmpty();
}

oWire* oSignal::FindNearestAirwire(int32_t x, int32_t y) const
{
  oWire* nearest = nullptr;
  int32_t best = 640000000;
  ForEachChildOf(this, [&](oAny* child) {
    oWire* wire = child->AsWire();
    if (!wire || !wire->IsAirwire())
      return;
    const int32_t distance = wire->DistanceToPoint(x, y);
    if (distance < best)
    {
      best = distance;
      nearest = wire;
    }
  });
  return nearest;
}

oWire* oSignal::FindAttachedAirwire(oAny* object) const
{
  if (!object)
    return nullptr;
  oWire* wire = object->AsWire();
  if (wire && wire->IsAirwire())
    return nullptr;
  QVector<oWire*> found;
  for (const tVertexPosition& key : m_graph->GetGraphPoints(object, true))
  {
    if (!found.isEmpty() && !wire)
      break;
    QVector<tVertexPosition> path;
    m_graph->FindShortestPath(path, key, [&](const tVertexPosition& reached) {
      const int before = found.size();
      CollectAirwiresAt(reached.x, reached.y, found);
      return found.size() > before;
    });
  }
  if (found.isEmpty())
    return nullptr;
  if (!wire)
    return found.first();
  oWire* best = nullptr;
  int64_t bestDistance = std::numeric_limits<int64_t>::max();
  for (oWire* airwire : found)
    for (int end = 0; end < 2; ++end)
      for (int airEnd = 0; airEnd < 2; ++airEnd)
      {
        const int32_t distance = PointDistance(wire->GetEndPoint(end), airwire->GetEndPoint(airEnd));
        if (distance < bestDistance)
        {
          bestDistance = distance;
          best = airwire;
        }
      }
  return best;
}

bool oSignal::KeepsAirwire(const oWire* wire) const
{
  if (!wire || wire->GetParent() != this || !wire->IsAirwire() || !wire->IsZeroLength())
    return true;
  // The copper the graph knows at the point, and the airwires that end there
  // (the wire itself among them).
  cConnectivityGraph::tObjectList found;
  for (int layer = LAYER_TOP; layer <= LAYER_BOTTOM; ++layer)
    m_graph->GetObjectsAt(wire->X1(), wire->Y1(), layer, found);
  QVector<oWire*> airwires;
  CollectAirwiresAt(wire->X1(), wire->Y1(), airwires);
  QSet<oAny*> objects(found.begin(), found.end());
  for (oWire* airwire : airwires)
    objects.insert(airwire);
  return objects.size() > 1;
}

void oSignal::AddOptimizePoints(cOptimizePointIndex& pointIndex, const cBitSet& layers)
{
  MarkConnectionPoints([&pointIndex](int32_t x, int32_t y, const cBitSet& set) { pointIndex.Mark(x, y, set); },
                       layers);
}

void oSignal::MarkConnectionPoints(const std::function<void(int32_t, int32_t, const cBitSet&)>& mark,
                                   const cBitSet& layers) const
{
  ForEachChildOf(this, [&](oAny* child) {
    if (child->AsVia())
    {
      int32_t x = 0, y = 0;
      uint8_t span = 0;
      if (!ViaGeometry(child, x, y, span))
        return;
      cBitSet onLayers;
      for (int layer = SpanFirstLayer(span); layer <= SpanLastLayer(span); ++layer)
        if (layers.Contains(layer))
          onLayers.Include(layer);
      if (onLayers.IsNotEmpty())
        mark(x, y, onLayers);
      return;
    }
    const oContact* contact = child->AsContactRef() ? ContactOf(child) : nullptr;
    if (!contact)
      return;
    const int layer = ContactLayer(contact);
    if (layer == LAYER_PADS)
      mark(contact->X(), contact->Y(), layers);
    else if (layers.Contains(layer))
      mark(contact->X(), contact->Y(), cBitSet(layer));
    if (const oContainer* shape = contact->GetCustomShape())
      for (oAny* item : shape->Items())
        if (const oWire* shapeWire = item ? item->AsWire() : nullptr)
        {
          mark(shapeWire->X1(), shapeWire->Y1(), cBitSet(shapeWire->GetLayer()));
          mark(shapeWire->X2(), shapeWire->Y2(), cBitSet(shapeWire->GetLayer()));
        }
  });
}

void oSignal::AddConnectionPoints(const std::function<void(int32_t, int32_t, int, oAny*, int)>& insert,
                                  const cBitSet& layers) const
{
  ForEachChildOf(this, [&](oAny* child) {
    if (oWire* wire = child->AsWire())
    {
      if (!layers.Contains(wire->GetLayer()))
        return;
      insert(wire->X1(), wire->Y1(), wire->GetLayer(), wire, 1);
      insert(wire->X2(), wire->Y2(), wire->GetLayer(), wire, 1);
    }
    else if (child->AsVia())
    {
      int32_t x = 0, y = 0;
      uint8_t span = 0;
      if (ViaGeometry(child, x, y, span))
        insert(x, y, LAYER_VIAS, child, span);
    }
    else if (child->AsContactRef())
    {
      int32_t x = 0, y = 0;
      child->GetReferencePoint(x, y);
      insert(x, y, child->GetLayer(), child, 0);
      const oContact* contact = ContactOf(child);
      if (const oContainer* shape = contact ? contact->GetCustomShape() : nullptr)
        for (oAny* item : shape->Items())
          if (const oWire* shapeWire = item ? item->AsWire() : nullptr)
          {
            insert(x, y, shapeWire->GetLayer(), child, 0);
            insert(x, y, shapeWire->GetLayer(), child, 0);
          }
    }
  });
}

void oSignal::SnapWires(uint8_t span, int32_t x, int32_t y)
{
  const tPoint point{x, y};
  QVector<oWire*> wires;
  ForEachChildOf(this, [&wires](oAny* child) {
    if (child->AsWire())
      wires.append(child->AsWire());
  });
  for (oWire* wire : wires)
  {
    if (!SpanContains(span, wire->GetLayer()) && !wire->IsAirwire())
      continue;
    for (int end = 0; end < 2; ++end)
    {
      const int32_t distance = ManhattanDistance(wire->GetEndPoint(end), point);
      if (distance > 0 && distance < SNAP_LIMIT)
        wire->ChangeWithUndo([wire, end, point] { wire->SetEndPoint(end, point, false); });
    }
    if (wire->Empty())
      RemoveChild(wire, true);
  }
}

void oSignal::SnapToPoint(int layer, int32_t x, int32_t y)
{
  SnapWires(layer == LAYER_PADS ? THROUGH_LAYER_SPAN : LayerSpanOf(layer), x, y);
  if (layer == LAYER_PADS)
    return;
  QVector<oAny*> vias;
  ForEachChildOf(this, [&vias](oAny* child) {
    if (child->AsVia())
      vias.append(child);
  });
  for (oAny* via : vias)
  {
    int32_t vx = 0, vy = 0;
    uint8_t span = 0;
    if (!ViaGeometry(via, vx, vy, span) || !SpanContains(span, layer))
      continue;
    const int32_t distance = ManhattanDistance(tPoint{vx, vy}, tPoint{x, y});
    if (distance <= 0 || distance >= SNAP_LIMIT)
      continue;
    const tTransform shift(tRotation(), x - vx, y - vy);
    via->ChangeWithUndo([via, shift] { via->Transform(shift, false); });
    SnapWires(span, x, y);
  }
}

double oSignal::MeasureSegment(oAny* object)
{
  oWire* wire = object ? object->AsWire() : nullptr;
  if (!wire)
  {
    ShowError(TranslateInContext("oSignal", "Internal error while measuring a segment (%1).")
                  .arg(object ? object->GetClassName() : QString()));
    return 0;
  }
  ClearFlagsRecursive(FLAG_MEASURED);
  wire->SetFlags(FLAG_MEASURED);
  const cBitSet layer(wire->GetLayer());
  return wire->GetLength() + RoutedLengthFrom(wire->X1(), wire->Y1(), layer) +
         RoutedLengthFrom(wire->X2(), wire->Y2(), layer);
}

double oSignal::RoutedLengthFrom(int32_t x, int32_t y, const cBitSet& layers)
{
  if (FindContactAt(x, y, layers))
    return 0;
  double length = 0;
  cObjListIterator<oAny*> it;
  for (it.Begin(Children()); it.Current(); it.Next())
  {
    oAny* child = it.Current();
    if (child->HasFlags(FLAG_MEASURED))
      continue;
    if (oWire* wire = child->AsWire())
    {
      const int end = wire->EndIndexAt(x, y);
      if (!layers.Contains(wire->GetLayer()) || end < 0)
        continue;
      wire->SetFlags(FLAG_MEASURED);
      const tPoint other = wire->GetEndPoint(1 - end);
      length += wire->GetLength() + RoutedLengthFrom(other.x, other.y, cBitSet(wire->GetLayer()));
    }
    else if (child->AsVia())
    {
      int32_t vx = 0, vy = 0;
      uint8_t span = 0;
      if (!ViaGeometry(child, vx, vy, span) || vx != x || vy != y || !SpanMeets(span, layers))
        continue;
      child->SetFlags(FLAG_MEASURED);
      cBitSet spanLayers;
      spanLayers.IncludeRange(SpanFirstLayer(span), SpanLastLayer(span));
      length += RoutedLengthFrom(vx, vy, spanLayers);
    }
  }
  return length;
}

// ---- <signal> ----

void ReadSignalXml(cXmlReader& reader, oAny* board)
{
  std::unique_ptr<oSignal> signal(new oSignal(board));
  const int nameMode = XmlColonRefusedInNames(reader) ? 1 : 0;
  XmlReadAttributes(reader, [&](const QStringRef& key, const QStringRef& value, bool& valid) {
    if (key == QLatin1String("name"))
    {
      QString name;
      valid = XmlGetName(value, name, nameMode);
      if (valid)
        signal->SetName(name);
      return true;
    }
    if (key == QLatin1String("class"))
    {
      int netClass = 0;
      valid = XmlGetInt(value, netClass) && netClass >= 0 && netClass <= 15;
      if (valid)
        signal->SetNetClass(netClass);
    }
    else if (key == QLatin1String("airwireshidden"))
    {
      bool hidden = false;
      valid = XmlGetBool(value, hidden);
      if (valid)
        signal->SetAirwiresHiddenDirect(hidden);
    }
    else
      return false;
    return true;
  });

  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    const QString tag = reader.name().toString();
    if (tag == QLatin1String("wire"))
      ReadWireXml(reader, signal.get());
    else if (tag == QLatin1String("via"))
      ReadViaXml(reader, signal.get());
    else if (tag == QLatin1String("polygon"))
      ReadPolygonXml(reader, signal.get());
    else if (tObjectReaderFn read = tag == QLatin1String("contactref") ? ObjectReader(tag) : nullptr)
      read(reader, signal.get());
    else
      XmlSkipElement(reader, true);
  }

  // A discarded signal leaves no contact pointing at it.
  auto discard = [&signal] {
    ForEachChildOf(signal.get(), [](oAny* child) {
      oContact* contact = child->AsContactRef() ? oSignal::ContactOf(child) : nullptr;
      if (contact && contact->GetContactRef() == child)
        contact->SetContactRef(nullptr);
    });
  };
  if (reader.hasError())
  {
    discard();
    return;
  }
  if (signal->GetName().isEmpty())
  {
    discard();
    XmlRaiseInvalidAttribute(reader, QStringLiteral("name"));
    return;
  }
  if (reader.Signals.contains(signal->GetName()))
  {
    discard();
    XmlRaiseRedefinition(reader, signal->GetName());
    return;
  }
  if (!board)
  {
    discard();
    return;
  }
  oSignal* result = signal.release();
  board->AddChild(result);
  reader.Signals.insert(result->GetName(), result);
}
