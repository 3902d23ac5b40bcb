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

// ---- cNameHashTable ----

cNameHashTable::cNameHashTable(uint16_t bucketCount)
    : m_bucketCount(bucketCount ? bucketCount : 1), m_buckets(new cHashItem*[m_bucketCount]())
{
}

cNameHashTable::~cNameHashTable()
{
  Clear();
  delete[] m_buckets;
}

int cNameHashTable::BucketOf(const cHashItem& item) const
{
  return static_cast<uint16_t>(item.HashValue() & 0xFFFF) % m_bucketCount;
}

cHashItem* cNameHashTable::Lookup(const cHashItem& probe) const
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

cHashItem* cNameHashTable::Insert(cHashItem* item)
{
  if (!item)
    return nullptr;
  if (cHashItem* present = Lookup(*item))
    return present;
  cHashItem*& first = m_buckets[BucketOf(*item)];
  if (!first)
  {
    item->m_next = item;
    first = item;
  }
  else
  {
    // Into the ring after the bucket's first entry.
    item->m_next = first->m_next;
    first->m_next = item;
  }
  return item;
}

void cNameHashTable::Clear()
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

int cNameHashTable::BucketSize(int bucket) const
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

int cNameHashTable::Count() const
{
  int count = 0;
  for (int b = 0; b < m_bucketCount; ++b)
    count += BucketSize(b);
  return count;
}

// ---- cNameItem, cNameRangeItem ----

namespace
{
uint32_t TextHash(const QString& text)
{
  uint32_t hash = 0;
  for (QChar c : text)
    hash = hash * 31 + c.unicode();
  return hash;
}
}  // namespace

void cNameItem::AppendNames(QStringList& names) const
{
  names.append(m_name.text);
}

uint32_t cNameItem::HashValue() const
{
  return TextHash(m_name.text);
}

bool cNameItem::Equals(const cHashItem& other) const
{
  const cNameItem* item = dynamic_cast<const cNameItem*>(&other);
  return item && item->m_name.text == m_name.text;
}

void cNameRangeItem::AppendNames(QStringList& names) const
{
  for (int n = 1; n < m_range.NextNumber(); ++n)
    names.append(m_range.Prefix() + QString::number(n));
}

uint32_t cNameRangeItem::HashValue() const
{
  return TextHash(m_range.Prefix());
}

bool cNameRangeItem::Equals(const cHashItem& other) const
{
  const cNameRangeItem* item = dynamic_cast<const cNameRangeItem*>(&other);
  return item && item->m_range.Prefix() == m_range.Prefix();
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
  return m_table.Lookup(probe) != nullptr;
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
