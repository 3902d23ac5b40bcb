#include "nametableentries.h"

#include "o_any.h"

namespace
{
tLocationTable* g_CurrentLocationTable = nullptr;

constexpr uint8_t LAYER_PADS = 17;
constexpr uint8_t LAYER_UNROUTED = 19;

bool IsCopper(uint8_t layer)
{
  return layer >= 1 && layer <= 16;
}
}  // namespace

// ---- cHashItem ----

void cHashItem::AppendNames(QStringList& names) const
{
  names.append(QString(""));
}

cHashItem* cHashItem::FindPrevious(const cHashItem* item) const
{
  const cHashItem* entry = this;
  do
  {
    if (entry->m_next == item)
      return const_cast<cHashItem*>(entry);
    entry = entry->m_next;
  } while (entry != this);
  return nullptr;
}

// ---- cHashTable ----

cHashTable::cHashTable(uint16_t bucketCount)
    : m_bucketCount(bucketCount ? bucketCount : 1), m_buckets(new cHashItem*[m_bucketCount]())
{
}

cHashTable::~cHashTable()
{
  Clear();
  delete[] m_buckets;
}

int cHashTable::BucketOf(const cHashItem& item) const
{
  return static_cast<uint16_t>(item.HashValue() & 0xFFFF) % m_bucketCount;
}

cHashItem* cHashTable::BucketHead(int bucket) const
{
  if (bucket < 0 || bucket >= m_bucketCount)
    return nullptr;
  return m_buckets[bucket];
}

cHashItem* cHashTable::Find(const cHashItem& probe) const
{
  cHashItem* first = m_buckets[BucketOf(probe)];
  if (!first)
    return nullptr;
  cHashItem* item = first;
  do
  {
    if (item->Equals(probe))
      return item;
    item = item->m_next;
  } while (item != first);
  return nullptr;
}

cHashItem* cHashTable::Insert(cHashItem* item)
{
  if (!item)
    return nullptr;
  if (cHashItem* present = Find(*item))
    return present;
  cHashItem*& first = m_buckets[BucketOf(*item)];
  if (!first)
  {
    item->m_next = item;
    first = item;
  }
  else
  {
    // At the end of the ring: after the last entry, before the head.
    cHashItem* last = first->FindPrevious(first);
    item->m_next = first;
    last->m_next = item;
  }
  return item;
}

void cHashTable::Remove(cHashItem* item)
{
  if (!item)
    return;
  cHashItem*& first = m_buckets[BucketOf(*item)];
  if (first)
  {
    cHashItem* previous = first->FindPrevious(item);
    if (previous)
    {
      if (item->m_next == item)
        first = nullptr;
      else
      {
        previous->m_next = item->m_next;
        if (first == item)
          first = item->m_next;
      }
    }
  }
  item->m_next = item;
  delete item;
}

void cHashTable::Clear()
{
  for (int b = 0; b < m_bucketCount; ++b)
  {
    cHashItem* first = m_buckets[b];
    if (!first)
      continue;
    cHashItem* item = first->m_next;
    while (item != first)
    {
      cHashItem* next = item->m_next;
      delete item;
      item = next;
    }
    delete first;
    m_buckets[b] = nullptr;
  }
}

void cHashTable::AppendAllNames(QStringList& names) const
{
  for (int b = 0; b < m_bucketCount; ++b)
  {
    const cHashItem* first = m_buckets[b];
    if (!first)
      continue;
    const cHashItem* item = first;
    do
    {
      item->AppendNames(names);
      item = item->m_next;
    } while (item != first);
  }
}

int cHashTable::BucketSize(int bucket) const
{
  if (bucket < 0 || bucket >= m_bucketCount || !m_buckets[bucket])
    return 0;
  int count = 0;
  const cHashItem* item = m_buckets[bucket];
  do
  {
    ++count;
    item = item->m_next;
  } while (item != m_buckets[bucket]);
  return count;
}

int cHashTable::Count() const
{
  int count = 0;
  for (int b = 0; b < m_bucketCount; ++b)
    count += BucketSize(b);
  return count;
}

// ---- cName ----

void cName::AppendNames(QStringList& names) const
{
  names.append(m_name);
}

uint32_t cName::HashValue() const
{
  uint16_t sum = 0;
  for (QChar c : m_name)
    sum = static_cast<uint16_t>(sum + c.unicode());
  return sum;
}

bool cName::Equals(const cHashItem& other) const
{
  const cName* name = dynamic_cast<const cName*>(&other);
  return name && name->IsRange() == IsRange() && name->m_name == m_name;
}

// ---- cNameRange ----

cNameRange::cNameRange(const QString& prefix) : cName(prefix)
{
  m_intervals.resize(1);
}

void cNameRange::EnsureCapacity(int index)
{
  if (index < m_intervals.size())
    return;
  const int size = m_intervals.isEmpty() ? index + 1 : index + (index + 1) / 8 + 11;
  m_intervals.resize(size);
}

void cNameRange::InsertInterval(int index, int32_t lowest, int32_t highest)
{
  if (index < 0 || index > m_count)
    return;
  EnsureCapacity(m_count);
  for (int i = m_count; i > index; --i)
    m_intervals[i] = m_intervals[i - 1];
  m_intervals[index] = tInterval{lowest, highest};
  ++m_count;
}

void cNameRange::RemoveInterval(int index)
{
  if (index < 0 || index >= m_count)
    return;
  for (int i = index; i + 1 < m_count; ++i)
    m_intervals[i] = m_intervals[i + 1];
  --m_count;
}

bool cNameRange::Add(int32_t n)
{
  for (int i = 0; i < m_count; ++i)
  {
    tInterval& interval = m_intervals[i];
    if (n >= interval.lowest && n <= interval.highest)
      return false;
    if (int64_t(n) + 1 == interval.lowest)
    {
      interval.lowest = n;
      return true;
    }
    if (int64_t(n) - 1 == interval.highest)
    {
      interval.highest = n;
      // Closing the gap to the next interval merges the two.
      if (i + 1 < m_count && int64_t(m_intervals[i + 1].lowest) == int64_t(n) + 1)
      {
        interval.highest = m_intervals[i + 1].highest;
        RemoveInterval(i + 1);
      }
      return true;
    }
    if (n < interval.lowest)
    {
      InsertInterval(i, n, n);
      return true;
    }
  }
  InsertInterval(m_count, n, n);
  return true;
}

void cNameRange::Remove(int32_t n)
{
  for (int i = 0; i < m_count; ++i)
  {
    tInterval& interval = m_intervals[i];
    if (n < interval.lowest || n > interval.highest)
      continue;
    if (interval.lowest == interval.highest)
      RemoveInterval(i);
    else if (n == interval.highest)
      --interval.highest;
    else if (n == interval.lowest)
      ++interval.lowest;
    else
    {
      const int32_t highest = interval.highest;
      interval.highest = n - 1;
      InsertInterval(i + 1, n + 1, highest);
    }
    return;
  }
}

bool cNameRange::Contains(int32_t n) const
{
  for (int i = 0; i < m_count; ++i)
    if (n >= m_intervals[i].lowest && n <= m_intervals[i].highest)
      return true;
  return false;
}

int32_t cNameRange::NextFree()
{
  int64_t n = 1;
  if (m_count > 0 && m_intervals[0].lowest <= 1)
    n = int64_t(m_intervals[0].highest) + 1;
  if (n > m_highest)
    return 0;
  Add(int32_t(n));
  return int32_t(n);
}

void cNameRange::RaiseWidth(int32_t width)
{
  if (width > m_width)
    m_width = width;
}

QString cNameRange::MakeName(int32_t n) const
{
  return GetPrefix() + QString::asprintf("%0*d", int(m_width), int(n));
}

void cNameRange::AppendNames(QStringList& names) const
{
  for (int i = 0; i < m_count; ++i)
    for (int64_t n = m_intervals[i].lowest; n <= m_intervals[i].highest; ++n)
      names.append(MakeName(int32_t(n)));
}

// ---- cLocation ----

uint32_t cLocation::HashValue() const
{
  return static_cast<uint32_t>(m_x) + static_cast<uint32_t>(m_y);
}

bool cLocation::Equals(const cHashItem& other) const
{
  const cLocation* location = dynamic_cast<const cLocation*>(&other);
  if (!location || location->m_x != m_x || location->m_y != m_y)
    return false;
  const uint8_t a = m_layer;
  const uint8_t b = location->m_layer;
  if (a == b || a == LAYER_UNROUTED || b == LAYER_UNROUTED)
    return true;
  return (a == LAYER_PADS && IsCopper(b)) || (b == LAYER_PADS && IsCopper(a));
}

// ---- tLocationTable ----

tLocationTable::tLocationTable(const oAny* container) : m_table(BUCKET_COUNT)
{
  if (container && (container->AsBoard() || container->AsSheet()))
  {
    m_previous = g_CurrentLocationTable;
    g_CurrentLocationTable = this;
    m_installed = true;
  }
}

tLocationTable::~tLocationTable()
{
  // The slot goes back to the table that was current before this one, so a
  // table made inside another table's run does not leave the outer run
  // without its cache.
  if (m_installed && g_CurrentLocationTable == this)
    g_CurrentLocationTable = m_previous;
  m_table.Clear();
}

bool tLocationTable::SelectOwner(const oAny* object)
{
  if (object == m_owner)
    return true;
  m_table.Clear();
  m_owner = object;
  return false;
}

bool tLocationTable::Contains(int32_t x, int32_t y, uint8_t layer) const
{
  const cLocation probe(x, y, layer);
  return m_table.Find(probe) != nullptr;
}

void tLocationTable::Add(int32_t x, int32_t y, uint8_t layer)
{
  cLocation* location = new cLocation(x, y, layer);
  if (m_table.Insert(location) != location)
    delete location;
}

tLocationTable* tLocationTable::Current()
{
  return g_CurrentLocationTable;
}
