// Entries of the small hash tables of names and connection points, the
// table that holds them, and the location table: the cache of the connection
// points of one segment or signal while a selection group marks its members.
//
// A table has a fixed number of buckets; the entries of one bucket form a
// ring (a single entry points to itself). The bucket of an entry is its
// 16-bit hash value modulo the bucket count.
#pragma once

#include "nametable.h"

#include <QStringList>

#include <cstdint>

class oAny;

// The entry base of every such table.
class cHashItem
{
public:
  cHashItem() : m_next(this) {}
  cHashItem(const cHashItem&) = delete;
  cHashItem& operator=(const cHashItem&) = delete;
  virtual ~cHashItem() = default;

  // Appends the entry's names; the base appends one empty string.
  virtual void AppendNames(QStringList& names) const;
  // The hash of the entry's key.
  virtual uint32_t HashValue() const = 0;
  // Whether the other entry has the same key.
  virtual bool Equals(const cHashItem& other) const = 0;

  cHashItem* Next() const { return m_next; }

private:
  friend class cNameHashTable;
  cHashItem* m_next;
};

// A hash table of entries that it owns.
class cNameHashTable
{
public:
  explicit cNameHashTable(uint16_t bucketCount);
  cNameHashTable(const cNameHashTable&) = delete;
  cNameHashTable& operator=(const cNameHashTable&) = delete;
  ~cNameHashTable();

  // Answers the equal entry already present (the given one is then not
  // inserted and stays the caller's); otherwise inserts the given entry,
  // which the table then owns, and answers it.
  cHashItem* Insert(cHashItem* item);
  // The equal entry, or null.
  cHashItem* Lookup(const cHashItem& probe) const;
  // Deletes every entry.
  void Clear();

  uint16_t BucketCount() const { return m_bucketCount; }
  int BucketOf(const cHashItem& item) const;
  int Count() const;
  // Entries of one bucket, in ring order.
  int BucketSize(int bucket) const;

private:
  uint16_t m_bucketCount;
  cHashItem** m_buckets;
};

// A used name as a table entry (the key is the text, compared exactly).
class cNameItem : public cHashItem
{
public:
  explicit cNameItem(const QString& text) { m_name.text = text; }

  void AppendNames(QStringList& names) const override;
  uint32_t HashValue() const override;
  bool Equals(const cHashItem& other) const override;

  const cName& Name() const { return m_name; }

private:
  cName m_name;
};

// A numbered range of default names as a table entry (the key is the
// prefix); it lists the names it has handed out so far.
class cNameRangeItem : public cHashItem
{
public:
  explicit cNameRangeItem(const QString& prefix) : m_range(prefix) {}

  void AppendNames(QStringList& names) const override;
  uint32_t HashValue() const override;
  bool Equals(const cHashItem& other) const override;

  cNameRange& Range() { return m_range; }
  const cNameRange& Range() const { return m_range; }

private:
  cNameRange m_range;
};

// A connection point.
class cLocation : public cHashItem
{
public:
  cLocation(int32_t x, int32_t y, uint8_t layer) : m_x(x), m_y(y), m_layer(layer) {}

  // x + y in 32-bit arithmetic.
  uint32_t HashValue() const override;
  // Same point, and layers that match: equal, either 19 (unrouted), or 17
  // (pads) against a copper layer 1..16.
  bool Equals(const cHashItem& other) const override;

  int32_t X() const { return m_x; }
  int32_t Y() const { return m_y; }
  uint8_t Layer() const { return m_layer; }

private:
  int32_t m_x;
  int32_t m_y;
  uint8_t m_layer;
};

// The connection points of one owner (segment or signal). A table made for
// a board or a sheet becomes the current location table while it lives.
class tLocationTable
{
public:
  static constexpr uint16_t BUCKET_COUNT = 100;

  explicit tLocationTable(const oAny* container);
  tLocationTable(const tLocationTable&) = delete;
  tLocationTable& operator=(const tLocationTable&) = delete;
  ~tLocationTable();

  // True when the object is already the owner; otherwise empties the table,
  // makes the object the owner and answers false.
  bool SelectOwner(const oAny* object);
  bool Contains(int32_t x, int32_t y, uint8_t layer) const;
  void Add(int32_t x, int32_t y, uint8_t layer);

  const oAny* Owner() const { return m_owner; }
  int Count() const { return m_table.Count(); }

  // The current location table, or null.
  static tLocationTable* Current();

private:
  cNameHashTable m_table;
  const oAny* m_owner = nullptr;
  // The table that was current before this one; it is current again when
  // this one ends.
  tLocationTable* m_previous = nullptr;
  bool m_installed = false;
};
