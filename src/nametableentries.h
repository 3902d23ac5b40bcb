// Entries of the small hash tables of names and connection points, the
// table that holds them, and the location table: the cache of the connection
// points of one segment or signal while a selection group marks its members.
//
// A table has a fixed number of buckets; the entries of one bucket form a
// ring (a single entry points to itself). The bucket of an entry is its
// 16-bit hash value modulo the bucket count.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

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
  // The hash of the entry's key (the bucket takes its low 16 bits).
  virtual uint32_t HashValue() const = 0;
  // Whether the other entry has the same key.
  virtual bool Equals(const cHashItem& other) const = 0;

  cHashItem* Next() const { return m_next; }
  // The entry of this entry's ring that links to the given one (null when
  // the given entry is not in the ring).
  cHashItem* FindPrevious(const cHashItem* item) const;

private:
  friend class cHashTable;
  cHashItem* m_next;
};

// A hash table of entries that it owns. The bucket of an entry is its hash
// modulo the bucket count; a new entry goes to the end of its bucket's ring
// (after the last entry, before the head).
class cHashTable
{
public:
  explicit cHashTable(uint16_t bucketCount);
  cHashTable(const cHashTable&) = delete;
  cHashTable& operator=(const cHashTable&) = delete;
  ~cHashTable();

  // Answers the equal entry already present (the given one is then neither
  // inserted nor deleted: it stays the caller's); otherwise inserts the given
  // entry, which the table then owns, and answers it.
  cHashItem* Insert(cHashItem* item);
  // The equal entry, or null.
  cHashItem* Find(const cHashItem& probe) const;
  // Unlinks the entry and deletes it; null does nothing.
  void Remove(cHashItem* item);
  // Deletes every entry.
  void Clear();
  // The names of every entry: buckets from 0 on, each ring from its head.
  void AppendAllNames(QStringList& names) const;

  uint16_t BucketCount() const { return m_bucketCount; }
  int BucketOf(const cHashItem& item) const;
  // The head of a bucket's ring, or null.
  cHashItem* BucketHead(int bucket) const;
  int Count() const;
  // Entries of one bucket, in ring order.
  int BucketSize(int bucket) const;

private:
  uint16_t m_bucketCount;
  cHashItem** m_buckets;
};

// A plain name as a table entry: the key is the text, compared exactly; the
// hash is the sum of its UTF-16 code units, kept to 16 bits.
class cName : public cHashItem
{
public:
  explicit cName(const QString& name) : m_name(name) {}

  void AppendNames(QStringList& names) const override;
  uint32_t HashValue() const override;
  bool Equals(const cHashItem& other) const override;

  const QString& GetName() const { return m_name; }
  // Ranges are entries of their own kind: a name never equals a range.
  virtual bool IsRange() const { return false; }

private:
  QString m_name;
};

// All taken numbers of one prefix (the entry's name): sorted, disjoint and
// never adjacent intervals of numbers, and the zero-padding width with which
// its numbers are written.
class cNameRange : public cName
{
public:
  struct tInterval
  {
    int32_t lowest;
    int32_t highest;
  };
  // The largest number a range hands out.
  static constexpr int32_t HighestNumber = 2147483646;

  explicit cNameRange(const QString& prefix);

  // prefix + every taken number, written with at least `width` digits.
  void AppendNames(QStringList& names) const override;
  bool IsRange() const override { return true; }

  const QString& GetPrefix() const { return GetName(); }
  // False when n is taken already; else takes it (merging neighbours).
  bool Add(int32_t n);
  // Frees n (splitting its interval); nothing when n is free.
  void Remove(int32_t n);
  bool Contains(int32_t n) const;
  // The lowest free number, taken; 0 (nothing taken) beyond HighestNumber.
  int32_t NextFree();
  void RaiseWidth(int32_t width);
  int32_t GetWidth() const { return m_width; }
  int32_t GetHighest() const { return m_highest; }
  // prefix + n with at least `width` digits, zero-padded.
  QString MakeName(int32_t n) const;

  int IntervalCount() const { return m_count; }
  const tInterval& Interval(int index) const { return m_intervals[index]; }
  int Capacity() const { return m_intervals.size(); }
  // Inserts the interval at the index (the caller keeps the order).
  void InsertInterval(int index, int32_t lowest, int32_t highest);
  void RemoveInterval(int index);

private:
  void EnsureCapacity(int index);

  int32_t m_highest = HighestNumber;
  int32_t m_count = 0;
  int32_t m_width = 0;
  QVector<tInterval> m_intervals;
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
  cHashTable m_table;
  const oAny* m_owner = nullptr;
  // The table that was current before this one; it is current again when
  // this one ends.
  tLocationTable* m_previous = nullptr;
  bool m_installed = false;
};
