// Picking: the pick list, the distance softening and moving one object.
#include "picklist.h"

#include "o_group.h"
#include "o_multip.h"
#include "o_wire.h"

#include <algorithm>
#include <memory>

namespace
{
constexpr uint32_t kPerParentBits = cPickList::kOnePerParent | cPickList::kSupersededOnly;
constexpr int32_t kDefaultSoftLimit = 812800;
}  // namespace

// ---- cPickList ----

void cPickList::SetSearch(int32_t x, int32_t y, int32_t tolerance, int32_t maximumDistance)
{
  m_x = x;
  m_y = y;
  m_tolerance = tolerance;
  m_maximumDistance = maximumDistance;
}

void cPickList::SetFilters(tLayerDisplayTable displayTable, uint32_t kindFilter, int propertyFilter)
{
  m_displayTable = displayTable;
  m_kindFilter = kindFilter;
  m_propertyFilter = propertyFilter;
}

bool cPickList::Find(int32_t x, int32_t y, oAny* root, tLayerDisplayTable displayTable, uint32_t kindFilter,
                     int propertyFilter, int32_t tolerance, int32_t maximumDistance)
{
  m_candidates.clear();
  SetSearch(x, y, tolerance, maximumDistance);
  SetFilters(displayTable, kindFilter, propertyFilter);
  m_bestDistance = kNoDistance;
  if (root)
    root->Pick(x, y, *this);
  if (m_kindFilter & kOnePerParent)
    ApplyPerParentRule();
  m_current = 0;
  return !m_candidates.isEmpty();
}

bool cPickList::Accepts(const oAny* object) const
{
  if (!object || !MatchesPickCategory(object, m_kindFilter))
    return false;
  if (!const_cast<oAny*>(object)->FindOwnerWithProperty(m_propertyFilter, true))
    return false;
  return object->IsSelectable(m_displayTable);
}

void cPickList::Add(oAny* object, int32_t distance)
{
  if (distance > m_maximumDistance)
    return;
  if (m_bestDistance > m_tolerance && distance < m_bestDistance)
    m_candidates.clear();
  if (distance > m_tolerance && distance >= m_bestDistance)
    return;
  // In front of every candidate of the same distance: the one offered last
  // comes first.
  auto position = std::lower_bound(m_candidates.begin(), m_candidates.end(), distance,
                                   [](const QPair<int32_t, oAny*>& entry, int32_t d) { return entry.first < d; });
  m_candidates.insert(position, qMakePair(distance, object));
  if (distance < m_bestDistance)
    m_bestDistance = distance;
  m_current = 0;
}

void cPickList::ApplyPerParentRule()
{
  const bool supersededOnly = (m_kindFilter & kSupersededOnly) != 0;
  QVector<bool> marked(m_candidates.size(), false);
  for (int a = 0; a < m_candidates.size(); ++a)
  {
    oAny* first = m_candidates[a].second;
    for (int b = a + 1; b < m_candidates.size(); ++b)
    {
      oAny* later = m_candidates[b].second;
      if (later->GetParent() != first->GetParent())
        continue;
      if (!supersededOnly)
      {
        m_candidates.remove(b);
        marked.remove(b);
        --b;
      }
      else if (first->Supersedes(later))
      {
        marked[b] = true;
      }
    }
  }
  if (supersededOnly)
    for (int i = m_candidates.size() - 1; i >= 0; --i)
      if (marked[i])
        m_candidates.remove(i);
}

void cPickList::NextCandidate()
{
  if (m_candidates.size() < 2)
    return;
  m_current = (m_current + 1) % m_candidates.size();
}

void cPickList::Clear()
{
  m_candidates.clear();
  m_current = 0;
}

bool cPickList::Reaches(const oAny* container) const
{
  if (!container)
    return false;
  const int64_t h = std::max(m_tolerance, m_bestDistance);
  const tRect rect = container->GetBoundingRect();
  return int64_t(rect.x1) <= m_x + h && int64_t(rect.x2) >= m_x - h && int64_t(rect.y1) <= m_y + h &&
         int64_t(rect.y2) >= m_y - h;
}

oAny* cPickList::Candidate(int index) const
{
  return index >= 0 && index < m_candidates.size() ? m_candidates[index].second : nullptr;
}

int32_t cPickList::Distance(int index) const
{
  return index >= 0 && index < m_candidates.size() ? m_candidates[index].first : kNoDistance;
}

QVector<oAny*> cPickList::Candidates() const
{
  QVector<oAny*> result;
  result.reserve(m_candidates.size());
  for (const auto& entry : m_candidates)
    result.append(entry.second);
  return result;
}

bool MatchesPickCategory(const oAny* object, uint32_t kindFilter)
{
  const uint32_t categories = kindFilter & ~kPerParentBits;
  return categories == 0 || (object && (categories & object->GetPickCategory()) != 0);
}

int32_t SoftLimitSize(int32_t distance, int32_t limit)
{
  if (limit == 0)
    limit = kDefaultSoftLimit;
  if (distance >= limit)
    return distance;
  if (2 * int64_t(distance) < limit)
    return (distance + 1) / 2;
  return static_cast<int32_t>(double(distance) * double(distance) / double(limit));
}

// ---- Moving one object ----

bool MoveAnyObject(oAny* object, tRotation& rotation, int32_t x, int32_t y, int32_t dx, int32_t dy, bool reconnect,
                   oAny* group)
{
  if (!object)
    return false;
  std::unique_ptr<oGroup> temporaryGroup;
  if (!group)
  {
    temporaryGroup.reset(new oGroup(object, false));
    group = temporaryGroup.get();
    tRotation own = object->GetRotation();
    own.Apply(rotation);
    group->MarkForSelection(x, y, 0, cBitSet(), false);
  }

  tTransform transform(rotation, x + dx, y + dy, x, y);
  transform.UpdateSinCos();

  const bool sheetGroup = object->AsSheetGroup() != nullptr;
  group->RefreshView(tTransform::Identity(), nullptr);
  if (rotation.Word() != 0 || dx != 0 || dy != 0)
    group->Transform(transform, false);
  if (oGroup* selection = group->AsGroup())
    selection->FixAfterMove(rotation);
  group->RefreshArea(tTransform::Identity());

  if (reconnect)
  {
    oAny* parent = object->GetParent();
    oStructured* container = parent ? parent->AsStructured() : nullptr;
    const oWire* wire = object->AsWire();
    if (wire && object != group && !sheetGroup && container)
    {
      const tPoint start = wire->GetEndPoint(0);
      const tPoint end = wire->GetEndPoint(1);
      const cBitSet layer(object->GetLayer());
      container->SplitWiresAt(layer, start.x, start.y, 0);
      container->SplitWiresAt(layer, end.x, end.y, 0);
    }
    group->ConnectInParent(0, 0);
    cBitSet allLayers;
    allLayers.IncludeRange(1, 255);
    group->Optimize(allLayers);
  }
  return true;
}
