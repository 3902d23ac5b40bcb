// A compact set of small integers (layer numbers 1 to 255, property ids,
// object-kind numbers), members -32768 to 32767.
//
// The set stores a window of bits that grows and shrinks in whole bytes:
// additions widen the window to take in new members, every removal trims it to
// the bytes between the smallest and the largest member, and an emptied set
// keeps no storage. Windows of up to 32 bits live inside the object, larger
// ones on the heap. Since windows change only through these operations, two
// sets with the same members have the same window.
//
// Constant sets are written as lists: a range marker (BSR) between two
// numbers adds every number between them, both ends included (either order);
// the end marker (BSE) closes the list.
#pragma once

#include <QList>
#include <QString>

#include <climits>
#include <cstdint>
#include <initializer_list>

class cBitSet
{
public:
  // List markers; both lie outside the range of members.
  static constexpr int BSR = INT_MIN + 1;  // range marker
  static constexpr int BSE = INT_MIN;      // end marker
  // Most entries (numbers and range markers) of a list before its end marker.
  static constexpr int MaxItems = 43;
  static constexpr int MinMember = -32768;
  static constexpr int MaxMember = 32767;

  cBitSet() = default;
  explicit cBitSet(int number) { Include(number); }
  // Builds the set from a list closed by BSE (a list without BSE ends at its
  // last entry). A list that begins or ends with BSR, or that is too long, is
  // reported as an internal error and keeps the members read up to that point.
  cBitSet(std::initializer_list<int> items);
  cBitSet(const int* items, int count);
  cBitSet(const cBitSet& other);
  cBitSet(cBitSet&& other) noexcept;
  cBitSet& operator=(const cBitSet& other);
  cBitSet& operator=(cBitSet&& other) noexcept;
  ~cBitSet();

  // ---- Members
  // Numbers outside -32768..32767 are ignored.
  void Include(int number);
  // Adds low..high (clamped to the member range); nothing when high < low.
  void IncludeRange(int low, int high);
  void Exclude(int number);
  void ExcludeRange(int low, int high);
  bool Contains(int number) const
  {
    if (number < m_First || number >= m_First + m_Count)
      return false;
    const int offset = number - m_First;
    return (Bytes()[offset >> 3] >> (offset & 7)) & 1u;
  }
  bool IsEmpty() const;
  bool IsNotEmpty() const { return !IsEmpty(); }
  // Frees the storage; the set is empty.
  void Clear();
  // Smallest member, 0 for an empty set; largest member, -1 for an empty set.
  int First() const;
  int Last() const;
  int CountInRange(int low, int high) const;
  int Count() const;
  // The members in ascending order.
  QList<int> ToList() const;

  // Older names of Include and Exclude.
  void Add(int number) { Include(number); }
  void Remove(int number) { Exclude(number); }

  cBitSet& operator+=(int number)
  {
    Include(number);
    return *this;
  }
  cBitSet operator+(int number) const;
  cBitSet& operator-=(int number)
  {
    Exclude(number);
    return *this;
  }
  cBitSet operator-(int number) const;

  // ---- Set operations
  cBitSet& operator&=(const cBitSet& other);
  cBitSet& operator|=(const cBitSet& other);
  cBitSet& operator-=(const cBitSet& other);
  cBitSet operator&(const cBitSet& other) const;
  cBitSet operator|(const cBitSet& other) const;
  cBitSet operator-(const cBitSet& other) const;
  bool operator==(const cBitSet& other) const;
  bool operator!=(const cBitSet& other) const { return !(*this == other); }

  // ---- Window
  // Narrows the window to the bytes from the smallest to the largest member.
  void Trim();
  // Widens the window to take in low..high (whole bytes).
  void Widen(int low, int high);
  int WindowFirst() const { return m_First; }
  int WindowBits() const { return m_Count; }
  bool IsStoredInline() const { return m_Count <= INLINE_BITS; }

  // Writes "%10s:" with the label, " %d" for every member and a line feed to
  // the standard error stream.
  void Dump(const char* label) const;

  // Texts of the internal errors of a malformed list.
  static QString StartsWithRangeMessage();
  static QString EndsWithRangeMessage();
  static QString TooBigMessage();

private:
  static constexpr int INLINE_BITS = 32;

  void Build(const int* items, int count);
  uint8_t* Bytes() { return m_Count > INLINE_BITS ? m_Heap : m_Inline; }
  const uint8_t* Bytes() const { return m_Count > INLINE_BITS ? m_Heap : m_Inline; }
  int ByteCount() const { return m_Count / 8; }
  // Replaces the storage by a copy of `count` bytes starting at `bytes` and
  // stands for the numbers from `first` on.
  void Replace(int first, const uint8_t* bytes, int count);
  void FreeHeap();
  void CopyFrom(const cBitSet& other);

  int m_First = 0;  // number of the first stored bit, a multiple of 8
  int m_Count = 0;  // stored bits, a multiple of 8; 0 when empty
  union
  {
    uint8_t m_Inline[4] = {0, 0, 0, 0};
    uint8_t* m_Heap;
  };
};

// Writes the message in the local 8-bit encoding and a line feed to the
// standard error stream and ends the program with exit code 1.
[[noreturn]] void InternalError(const QString& message);
