#include "overlaplist.h"

#include "cstools.h"
#include "dfvias.h"
#include "messages.h"
#include "o_contactref.h"
#include "o_pad.h"
#include "o_polygon.h"
#include "polygonengine.h"
#include "o_pseudo.h"
#include "o_signal.h"
#include "o_smd.h"
#include "o_via.h"
#include "o_wire.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

namespace
{
// 1.27 mm: the unit of a wire's share of a group's weight.
constexpr int32_t WEIGHT_UNIT = 406400;

bool IsPadMember(const oAny* object)
{
  if (object->AsPad())
    return true;
  const oContactRef* reference = object->AsContactRef();
  return reference && reference->GetContact() && reference->GetContact()->AsPad();
}
}  // namespace

// ---- entries, members, groups ----

bool tOverlapEntry::MatchesLayers(const cBitSet& layers) const
{
  const int first = SpanFirstLayer(span);
  const int last = SpanLastLayer(span);
  if (last >= first)
  {
    for (int l = first; l <= last; ++l)
      if (layers.Contains(l))
        return true;
    return false;
  }
  return layers.Contains(layer);
}

tOverlapMember::~tOverlapMember()
{
  if (ownsCopy)
    delete object;
}

int tOverlapGroup::CountMembers() const
{
  int count = 0;
  for (const tOverlapMember* member = members; member; member = member->next)
    ++count;
  return count;
}

// ---- cOverlapList: the table ----

cOverlapList::cOverlapList()
{
  std::fill(std::begin(m_buckets), std::end(m_buckets), nullptr);
}

cOverlapList::~cOverlapList()
{
  Clear();
}

int cOverlapList::BucketIndex(int32_t x, int32_t y)
{
  return std::abs(x / BUCKET_SIZE + y / BUCKET_SIZE) % 100;
}

void cOverlapList::Clear()
{
  FreeEntries();
  FreeGroups();
}

void cOverlapList::FreeEntries()
{
  for (tOverlapEntry*& bucket : m_buckets)
  {
    while (bucket)
    {
      tOverlapEntry* next = bucket->next;
      delete bucket;
      bucket = next;
    }
  }
}

void cOverlapList::AddEntry(int32_t x, int32_t y, int layer, oAny* object, uint16_t tag, uint8_t span)
{
  tOverlapEntry* entry = new tOverlapEntry;
  entry->x = x;
  entry->y = y;
  entry->layer = uint8_t(layer);
  entry->object = object;
  entry->tag = tag;
  entry->span = span;
  tOverlapEntry*& bucket = m_buckets[BucketIndex(x, y)];
  entry->next = bucket;
  bucket = entry;
}

void cOverlapList::AddPoint(int32_t x, int32_t y, int layer, oAny* object)
{
  AddEntry(x, y, layer, object);
}

void cOverlapList::MarkPoint(int32_t x, int32_t y, const cBitSet& layers)
{
  for (tOverlapEntry* entry = m_buckets[BucketIndex(x, y)]; entry; entry = entry->next)
    if (entry->x == x && entry->y == y && entry->MatchesLayers(layers))
      entry->joinBlocked = 1;
}

oAny* cOverlapList::TakeEntry(int32_t x, int32_t y, const cBitSet& layers, int* layer, uint16_t* tag)
{
  for (tOverlapEntry* entry = m_buckets[BucketIndex(x, y)]; entry; entry = entry->next)
  {
    if (entry->taken || entry->x != x || entry->y != y || !entry->MatchesLayers(layers))
      continue;
    entry->taken = 1;
    if (layer)
      *layer = entry->layer;
    if (tag)
      *tag = entry->tag;
    return entry->object;
  }
  return nullptr;
}

oAny* cOverlapList::TakeContactRefEntry(int32_t x, int32_t y, const cBitSet& layers, int* layer)
{
  for (tOverlapEntry* entry = m_buckets[BucketIndex(x, y)]; entry; entry = entry->next)
  {
    if (entry->taken || entry->x != x || entry->y != y || !entry->object || !entry->object->AsContactRef())
      continue;
    if (!layers.IsEmpty() && !entry->MatchesLayers(layers))
      continue;
    entry->taken = 1;
    if (layer)
      *layer = entry->layer;
    return entry->object;
  }
  return nullptr;
}

oAny* cOverlapList::TakeFirstEntry(int32_t& x, int32_t& y, int& layer, uint16_t& tag)
{
  for (tOverlapEntry* bucket : m_buckets)
    for (tOverlapEntry* entry = bucket; entry; entry = entry->next)
    {
      if (entry->taken)
        continue;
      entry->taken = 1;
      x = entry->x;
      y = entry->y;
      layer = entry->layer;
      tag = entry->tag;
      return entry->object;
    }
  return nullptr;
}

void cOverlapList::ConsumeObjectEntries(int32_t x, int32_t y, const oAny* object)
{
  for (tOverlapEntry* entry = m_buckets[BucketIndex(x, y)]; entry; entry = entry->next)
    if (!entry->taken && entry->object == object && entry->x == x && entry->y == y)
      entry->taken = 1;
}

int cOverlapList::CountEntries() const
{
  int count = 0;
  for (const tOverlapEntry* bucket : m_buckets)
    for (const tOverlapEntry* entry = bucket; entry; entry = entry->next)
      ++count;
  return count;
}

// ---- cOverlapList: the wire join pass ----

namespace
{
int32_t g_suspendedX = 0;
int32_t g_suspendedY = 0;
bool g_checkThirdWires = true;

int SignOf(int64_t v)
{
  return v > 0 ? 1 : (v < 0 ? -1 : 0);
}
}  // namespace

void cOverlapList::SetSuspendedPoint(int32_t x, int32_t y, bool checkThirdWires)
{
  g_suspendedX = x;
  g_suspendedY = y;
  g_checkThirdWires = checkThirdWires;
}

void cOverlapList::MarkEntries(int32_t x, int32_t y, const cBitSet& layers)
{
  for (tOverlapEntry* entry = m_buckets[BucketIndex(x, y)]; entry; entry = entry->next)
    if (!entry->taken && entry->x == x && entry->y == y && entry->MatchesLayers(layers))
      entry->taken = 1;
}

void cOverlapList::ReplaceObject(oAny* survivor, oAny* absorbed)
{
  for (tOverlapEntry* bucket : m_buckets)
    for (tOverlapEntry* entry = bucket; entry; entry = entry->next)
      if (!entry->taken && entry->object == absorbed)
        entry->object = survivor;
}

bool cOverlapList::CanJoinAt(const tOverlapEntry* entry, tOverlapEntry*& cursor) const
{
  // Only wires that still end at the point: a joined wire keeps the entries
  // of the joint, which no longer lead anywhere.
  const auto endsHere = [entry](const oWire* w) { return w->EndIndexAt(entry->x, entry->y) >= 0; };
  const oWire* wire = entry && entry->object ? entry->object->AsWire() : nullptr;
  if (!wire || !endsHere(wire))
  {
    cursor = nullptr;
    return false;
  }
  for (tOverlapEntry* candidate = cursor; candidate; candidate = candidate->next)
  {
    const oWire* other = candidate->object ? candidate->object->AsWire() : nullptr;
    if (candidate->taken || !other || other == wire || candidate->x != entry->x || candidate->y != entry->y ||
        candidate->layer != entry->layer || !endsHere(other))
      continue;
    // The same segment twice.
    if (int64_t(wire->X1()) + wire->X2() == int64_t(other->X1()) + other->X2() &&
        int64_t(wire->Y1()) + wire->Y2() == int64_t(other->Y1()) + other->Y2())
    {
      cursor = candidate;
      return true;
    }
    if (candidate->joinBlocked)
      continue;
    const int64_t ex = 2 * int64_t(entry->x) - wire->X1() - wire->X2();
    const int64_t ey = 2 * int64_t(entry->y) - wire->Y1() - wire->Y2();
    const int64_t cx = 2 * int64_t(entry->x) - other->X1() - other->X2();
    const int64_t cy = 2 * int64_t(entry->y) - other->Y1() - other->Y2();
    if (double(ey) * double(cx) != double(ex) * double(cy))
      continue;
    // One lying along the other from the point.
    if (SignOf(ex) == SignOf(cx) && SignOf(ey) == SignOf(cy))
    {
      cursor = candidate;
      return true;
    }
    // A continuation through the point, unless a third end branches off.
    bool third = false;
    if (g_checkThirdWires || entry->x != g_suspendedX || entry->y != g_suspendedY)
      for (const tOverlapEntry* other3 = m_buckets[BucketIndex(entry->x, entry->y)]; other3 && !third;
           other3 = other3->next)
        third = other3 != entry && other3 != candidate && other3->object != entry->object &&
                other3->object != candidate->object && !other3->taken && other3->x == entry->x &&
                other3->y == entry->y && other3->layer == entry->layer &&
                !(other3->object && other3->object->AsWire() && !endsHere(other3->object->AsWire()));
    if (!third)
    {
      cursor = candidate;
      return true;
    }
  }
  cursor = nullptr;
  return false;
}

void cOverlapList::JoinWires(const tJoinFunction& join)
{
  for (tOverlapEntry* bucket : m_buckets)
    for (tOverlapEntry* entry = bucket; entry; entry = entry->next)
    {
      if (entry->taken)
        continue;
      tOverlapEntry* cursor = entry->next;
      while (CanJoinAt(entry, cursor))
      {
        tOverlapEntry* partner = cursor;
        oAny* survivor = join(entry->object, partner->object);
        if (!survivor || (survivor != entry->object && survivor != partner->object))
        {
          cursor = partner->next;
          continue;
        }
        if (survivor == partner->object)
          std::swap(entry->object, partner->object);
        ReplaceObject(entry->object, partner->object);
        cursor = entry->next;
      }
    }
}

// ---- cOverlapList: groups ----

tOverlapGroup* cOverlapList::PushGroup(tOverlapMember* members)
{
  tOverlapGroup* group = new tOverlapGroup;
  group->members = members;
  group->next = m_groups;
  m_groups = group;
  return group;
}

void cOverlapList::FreeMembers(tOverlapMember* member)
{
  while (member)
  {
    tOverlapMember* next = member->next;
    delete member;
    member = next;
  }
}

void cOverlapList::FreeGroupList(tOverlapGroup* list)
{
  while (list)
  {
    tOverlapGroup* next = list->next;
    FreeMembers(list->members);
    delete list;
    list = next;
  }
}

void cOverlapList::FreeGroups()
{
  FreeGroupList(m_groups);
  m_groups = nullptr;
}

bool cOverlapList::MergeGroups(tOverlapGroup* target, tOverlapGroup* group)
{
  if (!target || !group || target == group)
    return false;
  // The group is looked for behind the target, where a consistent list has
  // it; anywhere else it is reported.
  tOverlapGroup** link = &target->next;
  while (*link && *link != group)
    link = &(*link)->next;
  bool consistent = *link == group;
  if (!consistent)
  {
    ShowError(TranslateInContext("cOverlapList", "Inconsistency in Overlap list!"));
    link = &m_groups;
    while (*link && *link != group)
      link = &(*link)->next;
    if (*link != group)
      return false;
  }
  *link = group->next;
  tOverlapMember** tail = &target->members;
  while (*tail)
    tail = &(*tail)->next;
  *tail = group->members;
  target->weight += group->weight;
  delete group;
  return consistent;
}

int cOverlapList::CountGroups(const tOverlapGroup* list, bool all)
{
  int count = 0;
  for (const tOverlapGroup* group = list; group; group = group->next)
  {
    if (all)
    {
      ++count;
      continue;
    }
    for (const tOverlapMember* member = group->members; member; member = member->next)
      if (member->object && !member->object->AsPolygon())
      {
        ++count;
        break;
      }
  }
  return count;
}

void cOverlapList::ComputeGroupWeights(tOverlapGroup* list)
{
  for (tOverlapGroup* group = list; group; group = group->next)
  {
    int32_t weight = 0;
    for (const tOverlapMember* member = group->members; member; member = member->next)
    {
      if (!member->object)
        continue;
      if (IsPadMember(member->object))
        weight += 2;
      else if (const oWire* wire = member->object->AsWire())
      {
        const int64_t dx = std::llabs(int64_t(wire->X2()) - wire->X1());
        const int64_t dy = std::llabs(int64_t(wire->Y2()) - wire->Y1());
        weight += int32_t(std::max(dx, dy) / WEIGHT_UNIT);
      }
    }
    group->weight = weight;
  }
}

void cOverlapList::MoveHeaviestGroupFirst(tOverlapGroup* list)
{
  tOverlapGroup* heaviest = list;
  for (tOverlapGroup* group = list; group; group = group->next)
    if (group->weight > heaviest->weight)
      heaviest = group;
  if (!heaviest || heaviest == list)
    return;
  std::swap(heaviest->members, list->members);
  std::swap(heaviest->weight, list->weight);
}

void cOverlapList::RemoveLoneContactRefs(tOverlapGroup* list)
{
  for (tOverlapGroup* group = list; group; group = group->next)
  {
    tOverlapMember* member = group->members;
    if (!member || member->next || !member->object || !member->object->AsContactRef())
      continue;
    if (oAny* signal = member->object->GetParent())
      signal->RemoveChild(member->object, true);
    group->members = nullptr;
    delete member;
  }
}

void cOverlapList::DropLonePinRefMembers(tOverlapGroup* list)
{
  for (tOverlapGroup* group = list; group; group = group->next)
  {
    tOverlapMember* member = group->members;
    if (!member || member->next || !member->object || !member->object->AsPinRef())
      continue;
    group->members = nullptr;
    delete member;
  }
}

// ---- cSignalOverlapList ----

cSignalOverlapList::cSignalOverlapList(oSignal* signal, const cBitSet& layers)
    : m_signal(signal), m_baseLayers{LAYER_PADS, LAYER_UNROUTED}
{
  if (!signal)
    return;
  signal->AddConnectionPoints(
      [this](int32_t x, int32_t y, int layer, oAny* object, int value) {
        AddEntry(x, y, layer, object, 0, object && object->AsVia() ? uint8_t(value) : uint8_t(1));
      },
      layers);
  m_enabled = true;
}

cSignalOverlapList::~cSignalOverlapList() = default;

tOverlapMember* cSignalOverlapList::AddMember(oAny* object, int layer, int32_t x, int32_t y, uint16_t tag)
{
  if (!object)
    return nullptr;
  if (m_firstOfGroup)
    m_contactRefs.clear();
  oAny* memberObject = object;
  bool ownsCopy = false;
  uint8_t enteredAtEnd = 0;
  if (oWire* wire = object->AsWire())
  {
    if (wire->X1() == x && wire->Y1() == y)
      ConsumeObjectEntries(wire->X2(), wire->Y2(), wire);
    else if (wire->X2() == x && wire->Y2() == y)
    {
      ConsumeObjectEntries(wire->X1(), wire->Y1(), wire);
      enteredAtEnd = 1;
    }
    m_workingLayers.Include(wire->GetLayer());
    if (wire->GetLayer() == LAYER_UNROUTED)
      m_workingLayers.IncludeRange(LAYER_TOP, LAYER_BOTTOM);
  }
  else if (object->AsPad() || object->AsSmd())
  {
    if (object->AsPad())
      m_workingLayers.IncludeRange(LAYER_TOP, LAYER_BOTTOM);
    else
      m_workingLayers.Include(layer);
    oContact* copy = static_cast<oContact*>(object->Duplicate());
    copy->SetPosition(x, y);
    memberObject = copy;
    ownsCopy = true;
  }
  else if (const oVia* via = object->AsVia())
  {
    if (IsValidLayerSpan(via->Span()))
      m_workingLayers.IncludeRange(SpanFirstLayer(via->Span()), SpanLastLayer(via->Span()));
  }
  else if (object->AsContactRef())
  {
    if (layer == LAYER_PADS)
      m_workingLayers.IncludeRange(LAYER_TOP, LAYER_BOTTOM);
    else
      m_workingLayers.Include(layer);
    if (m_contactRefs.contains(object))
      return nullptr;
    m_contactRefs.insert(object);
  }
  tOverlapMember* member = new tOverlapMember;
  member->ownsCopy = ownsCopy;
  member->owner = m_signal;
  member->firstOfGroup = m_firstOfGroup;
  member->tag = tag;
  member->enteredAtEnd = enteredAtEnd;
  member->object = memberObject;
  member->next = m_current;
  m_current = member;
  return member;
}

void cSignalOverlapList::AddEntriesAt(int32_t x, int32_t y)
{
  int layer = 0;
  uint16_t tag = 0;
  // The working layers grow with every member, so each search sees them.
  while (oAny* object = TakeEntry(x, y, m_workingLayers, &layer, &tag))
  {
    MergeTouchedPolygonGroups(object, layer, x, y);
    AddMember(object, layer, x, y, tag);
  }
}

// ---- polygon fills ----

namespace
{
// The fill pieces of a computed fill: the first contour and every further
// outer contour, each followed by its holes.
QVector<const tMpafPolygon*> FillPieces(const tMpafPolygon* fill)
{
  QVector<const tMpafPolygon*> pieces;
  for (const tMpafPolygon* contour = fill; contour && !contour->IsEnd(); contour = contour->Next())
    if (contour == fill || (contour->flags & tMpafPolygon::FLAG_OUTER))
      pieces.append(contour);
  return pieces;
}

const tMpafPolygon* PieceOf(const tOverlapMember& member)
{
  return static_cast<const tMpafPolygon*>(member.fillPiece);
}

// The probe points of a contact or via for a trace on the layer; false for
// other objects.
bool ProbePoint(const oAny* object, int& index, int32_t width, int layer, tPoint& point)
{
  tPoint centre;
  int32_t radius = 0;
  if (const oPad* pad = object->AsPad())
    return pad->GetProbePoint(index, width, layer, point, centre, radius);
  if (const oSmd* smd = object->AsSmd())
    return smd->GetProbePoint(index, width, layer, point, centre, radius);
  if (const oVia* via = object->AsVia())
    return via->GetProbePoint(index, width, layer, point, centre, radius);
  return false;
}

// Reach of a touch, in internal units.
constexpr int32_t TOUCH_DISTANCE = 2;
}  // namespace

int64_t cSignalOverlapList::DistanceToPieceBox(const void* piece, int32_t x, int32_t y) const
{
  const tPieceBox box = m_pieceBoxes.value(piece);
  const int64_t dx = x < box.xMin ? int64_t(box.xMin) - x : (x > box.xMax ? int64_t(x) - box.xMax : 0);
  const int64_t dy = y < box.yMin ? int64_t(box.yMin) - y : (y > box.yMax ? int64_t(y) - box.yMax : 0);
  return std::max(dx, dy);
}

void cSignalOverlapList::AddPolygonGroups()
{
  if (!m_signal)
    return;
  QVector<oPolygon*> polygons;
  cObjListIterator<oAny*> it;
  for (it.Begin(m_signal->Children()); it.Current(); it.Next())
    if (oPolygon* polygon = it.Current()->AsPolygon())
      polygons.append(polygon);
  for (oPolygon* polygon : polygons)
    for (const tMpafPolygon* piece : FillPieces(polygon->GetFill()))
    {
      m_hasPolygons = true;
      auto* member = new tOverlapMember;
      member->owner = m_signal;
      member->firstOfGroup = true;
      member->object = polygon;
      member->fillPiece = piece;
      tPieceBox box;
      piece->GetBoundingBox(box.xMin, box.yMin, box.xMax, box.yMax);
      m_pieceBoxes.insert(piece, box);

      tOverlapGroup* first = nullptr;
      tOverlapGroup* group = m_groups;
      while (group)
      {
        tOverlapGroup* next = group->next;
        bool overlaps = false;
        for (const tOverlapMember* other = group->members; other && !overlaps; other = other->next)
          if (other->object && other->object->AsPolygon() && other->fillPiece &&
              other->object->GetLayer() == polygon->GetLayer())
            overlaps = piece->Overlaps(*PieceOf(*other), tMpafPolygon::FIRST_POLYGON);
        if (overlaps)
        {
          if (!first)
          {
            first = group;
            member->firstOfGroup = false;
            tOverlapMember** tail = &first->members;
            while (*tail)
              tail = &(*tail)->next;
            *tail = member;
          }
          else
            MergeGroups(first, group);
        }
        group = next;
      }
      if (!first)
        PushGroup(member);
    }
}

bool cSignalOverlapList::TouchesPiece(const oAny* object, int layer, int32_t x, int32_t y,
                                      const tOverlapMember& member) const
{
  const oPolygon* polygon = member.object ? member.object->AsPolygon() : nullptr;
  const tMpafPolygon* piece = PieceOf(member);
  if (!polygon || !piece)
    return false;
  const int polygonLayer = polygon->GetLayer();
  const auto near = [&](int32_t px, int32_t py) {
    if (DistanceToPieceBox(piece, px, py) > TOUCH_DISTANCE)
      return false;
    const tMpafPoint point{px, py};
    if (piece->ContainsPoint(point, tMpafPolygon::FIRST_POLYGON, true))
      return true;
    const int32_t distance = piece->DistanceToPoint(point, true);
    return distance >= 0 && distance <= TOUCH_DISTANCE;
  };
  if (const oWire* wire = object->AsWire())
  {
    // The wire's centre line on the polygon's layer crossing or entering the
    // piece (a hole of a hatched fill is outside the piece).
    if (wire->GetLayer() != polygonLayer)
      return false;
    const tPoint a = wire->GetEndPoint(0);
    const tPoint b = wire->GetEndPoint(1);
    return near(a.x, a.y) || near(b.x, b.y) ||
           piece->SegmentTouches(tMpafPoint{a.x, a.y}, tMpafPoint{b.x, b.y}, tMpafPolygon::FIRST_POLYGON);
  }
  if (object->AsPad() || object->AsSmd() || object->AsVia())
  {
    int index = 1;
    tPoint point;
    while (ProbePoint(object, index, polygon->GetWidth(), polygonLayer, point))
    {
      if (near(point.x, point.y))
        return true;
      if (index == 0)
        break;
    }
    return false;
  }
  return layer == polygonLayer && near(x, y);
}

void cSignalOverlapList::MergeTouchedPolygonGroups(oAny* object, int layer, int32_t x, int32_t y)
{
  if (!m_hasPolygons || !object)
    return;
  // A contact reference touches through its contact, placed at its point.
  std::unique_ptr<oAny> placed;
  const oAny* probe = object;
  if (oContactRef* reference = object->AsContactRef())
  {
    oContact* contact = reference->GetContact();
    if (!contact)
      return;
    auto* copy = static_cast<oContact*>(contact->Duplicate());
    copy->SetPosition(x, y);
    placed.reset(copy);
    probe = copy;
  }
  tOverlapGroup* group = m_groups;
  while (group)
  {
    tOverlapGroup* next = group->next;
    bool touched = false;
    if (group != m_mergeTarget)
      for (const tOverlapMember* member = group->members; member && !touched; member = member->next)
        if (member->object && member->object->AsPolygon() && member->fillPiece)
          touched = TouchesPiece(probe, layer, x, y, *member);
    if (touched)
    {
      if (!m_mergeTarget)
        m_mergeTarget = group;
      else
      {
        // The group nearer the front of the list takes the other one in.
        bool targetFirst = false;
        for (const tOverlapGroup* each = m_groups; each && each != group; each = each->next)
          if (each == m_mergeTarget)
            targetFirst = true;
        if (targetFirst)
          MergeGroups(m_mergeTarget, group);
        else
        {
          MergeGroups(group, m_mergeTarget);
          m_mergeTarget = group;
        }
      }
    }
    group = next;
  }
}

void cSignalOverlapList::Spread(tOverlapMember* member)
{
  oAny* object = member->object;
  if (oWire* wire = object->AsWire())
  {
    const tPoint other = wire->GetEndPoint(member->enteredAtEnd ? 0 : 1);
    m_workingLayers = m_baseLayers;
    m_workingLayers.Include(wire->GetLayer());
    if (wire->GetLayer() == LAYER_UNROUTED)
      m_workingLayers.IncludeRange(LAYER_TOP, LAYER_BOTTOM);
    AddEntriesAt(other.x, other.y);
    return;
  }
  oContactRef* reference = object->AsContactRef();
  if (!reference)
    return;
  int32_t x = 0, y = 0;
  reference->GetReferencePoint(x, y);
  if (!reference->GetRouteTag().isEmpty() && m_signal)
  {
    // Contacts of one element that share a route tag are joined inside it.
    QVector<oContactRef*> partners;
    cObjListIterator<oAny*> it;
    for (it.Begin(m_signal->Children()); it.Current(); it.Next())
    {
      oContactRef* other = it.Current()->AsContactRef();
      if (other && other->GetElement() == reference->GetElement() &&
          other->GetRouteTag() == reference->GetRouteTag())
        partners.append(other);
    }
    for (oContactRef* partner : partners)
    {
      const int layer = partner->GetLayer();
      if (layer != LAYER_PADS)
      {
        m_workingLayers = m_baseLayers;
        m_workingLayers.Include(layer);
      }
      int32_t px = 0, py = 0;
      partner->GetReferencePoint(px, py);
      AddEntriesAt(px, py);
    }
  }
  const oContact* contact = reference->GetContact();
  if (const oContainer* shape = contact ? contact->GetCustomShape() : nullptr)
    for (oAny* item : shape->Items())
      if (const oWire* shapeWire = item ? item->AsWire() : nullptr)
        for (int end = 0; end < 2; ++end)
        {
          m_workingLayers = m_baseLayers;
          m_workingLayers.Include(shapeWire->GetLayer());
          AddEntriesAt(x, y);
        }
}

tOverlapGroup* cSignalOverlapList::BuildGroups()
{
  m_mergeTarget = nullptr;
  FreeGroups();
  if (!m_enabled)
    return nullptr;
  m_hasPolygons = false;
  m_pieceBoxes.clear();
  AddPolygonGroups();
  int32_t x = 0, y = 0;
  int layer = 0;
  uint16_t tag = 0;
  while (oAny* start = TakeFirstEntry(x, y, layer, tag))
  {
    m_workingLayers = m_baseLayers;
    m_mergeTarget = nullptr;
    m_firstOfGroup = true;
    m_current = nullptr;
    MergeTouchedPolygonGroups(start, layer, x, y);
    AddMember(start, layer, x, y, tag);
    m_firstOfGroup = false;
    AddEntriesAt(x, y);
    // Visit the members added since the previous pass, newest first, until a
    // pass adds none.
    tOverlapMember* visitedUpTo = nullptr;
    while (m_current != visitedUpTo)
    {
      tOverlapMember* newest = m_current;
      for (tOverlapMember* member = newest; member != visitedUpTo; member = member->next)
        Spread(member);
      visitedUpTo = newest;
    }
    if (!m_current)
      continue;
    if (m_mergeTarget)
    {
      tOverlapMember** tail = &m_mergeTarget->members;
      while (*tail)
        tail = &(*tail)->next;
      *tail = m_current;
    }
    else
      PushGroup(m_current);
    m_current = nullptr;
  }
  return m_groups;
}

// ---- cNetOverlapList ----

cNetOverlapList::cNetOverlapList(oSegment* segment, int baseLayer) : m_segment(segment), m_baseLayer(baseLayer)
{
  if (!segment)
    return;
  segment->AddConnectionPoints(*this);
  m_enabled = true;
}

cNetOverlapList::~cNetOverlapList() = default;

void cNetOverlapList::AddMember(oAny* object, int32_t x, int32_t y)
{
  if (!object)
    return;
  tOverlapMember* member = new tOverlapMember;
  member->owner = m_segment;
  member->firstOfGroup = m_firstOfGroup;
  member->object = object;
  member->next = m_current;
  m_current = member;
  m_firstOfGroup = false;
  if (oWire* wire = object->AsWire())
  {
    if (wire->X1() == x && wire->Y1() == y)
      ConsumeObjectEntries(wire->X2(), wire->Y2(), wire);
    else if (wire->X2() == x && wire->Y2() == y)
      ConsumeObjectEntries(wire->X1(), wire->Y1(), wire);
    const cBitSet layer(wire->GetLayer());
    for (int end = 0; end < 2; ++end)
    {
      const tPoint at = wire->GetEndPoint(end);
      while (oAny* found = TakeEntry(at.x, at.y, layer))
        AddMember(found, at.x, at.y);
    }
    return;
  }
  if (object->AsPinRef() || object->AsPortRef() || object->AsJunction())
  {
    const cBitSet layer(m_baseLayer);
    while (oAny* found = TakeEntry(x, y, layer))
      AddMember(found, x, y);
  }
}

tOverlapGroup* cNetOverlapList::BuildGroups()
{
  FreeGroups();
  if (!m_enabled)
    return nullptr;
  int layer = 0;
  uint16_t tag = 0;
  for (;;)
  {
    m_firstOfGroup = true;
    m_current = nullptr;
    oAny* start = TakeFirstEntry(m_x, m_y, layer, tag);
    if (!start)
      break;
    AddMember(start, m_x, m_y);
    if (m_current)
      PushGroup(m_current);
    m_current = nullptr;
  }
  return m_groups;
}
