#include "bitset.h"

#include "messages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
inline int FloorToByte(int number) { return number & ~7; }
}  // namespace

// ---------------------------------------------------------------------------
// Construction and storage

cBitSet::cBitSet(std::initializer_list<int> items)
{
  Build(items.begin(), int(items.size()));
}

cBitSet::cBitSet(const int* items, int count)
{
  Build(items, count);
}

cBitSet::cBitSet(const cBitSet& other)
{
  CopyFrom(other);
}

cBitSet::cBitSet(cBitSet&& other) noexcept
{
  m_First = other.m_First;
  m_Count = other.m_Count;
  if (m_Count > INLINE_BITS)
    m_Heap = other.m_Heap;
  else
    std::memcpy(m_Inline, other.m_Inline, sizeof m_Inline);
  other.m_Count = 0;
  other.m_First = 0;
  std::memset(other.m_Inline, 0, sizeof other.m_Inline);
}

cBitSet& cBitSet::operator=(const cBitSet& other)
{
  if (this != &other)
  {
    FreeHeap();
    CopyFrom(other);
  }
  return *this;
}

cBitSet& cBitSet::operator=(cBitSet&& other) noexcept
{
  if (this != &other)
  {
    FreeHeap();
    m_First = other.m_First;
    m_Count = other.m_Count;
    if (m_Count > INLINE_BITS)
      m_Heap = other.m_Heap;
    else
      std::memcpy(m_Inline, other.m_Inline, sizeof m_Inline);
    other.m_Count = 0;
    other.m_First = 0;
    std::memset(other.m_Inline, 0, sizeof other.m_Inline);
  }
  return *this;
}

cBitSet::~cBitSet()
{
  FreeHeap();
}

void cBitSet::CopyFrom(const cBitSet& other)
{
  m_First = other.m_First;
  m_Count = other.m_Count;
  if (m_Count > INLINE_BITS)
  {
    m_Heap = new uint8_t[ByteCount()];
    std::memcpy(m_Heap, other.m_Heap, size_t(ByteCount()));
  }
  else
    std::memcpy(m_Inline, other.m_Inline, sizeof m_Inline);
}

void cBitSet::FreeHeap()
{
  if (m_Count > INLINE_BITS)
    delete[] m_Heap;
  m_Count = 0;
  m_First = 0;
  std::memset(m_Inline, 0, sizeof m_Inline);
}

void cBitSet::Replace(int first, const uint8_t* bytes, int count)
{
  // `bytes` may point into the current storage: copy before freeing it.
  uint8_t inlineBytes[4] = {0, 0, 0, 0};
  uint8_t* heap = nullptr;
  if (count * 8 > INLINE_BITS)
    heap = new uint8_t[count];
  std::memcpy(heap ? heap : inlineBytes, bytes, size_t(count));
  FreeHeap();
  if (heap)
    m_Heap = heap;
  else
    std::memcpy(m_Inline, inlineBytes, sizeof m_Inline);
  m_First = first;
  m_Count = count * 8;
}

QString cBitSet::StartsWithRangeMessage()
{
  return QStringLiteral("Internal Error: bitset starts with BSR!");
}

QString cBitSet::EndsWithRangeMessage()
{
  return QStringLiteral("Internal Error: bitset ends with BSR!");
}

QString cBitSet::TooBigMessage()
{
  return QStringLiteral("Internal Error: bitset to big!");
}

void cBitSet::Build(const int* items, int count)
{
  int n = 0;
  while (n < count && items[n] != BSE)
    ++n;
  if (n == 0)
    return;
  // The lists are written into the program itself: a malformed one is a
  // programming error that ends the program.
  if (items[0] == BSR)
  {
    InternalError(StartsWithRangeMessage());
    return;
  }
  Include(items[0]);
  int previous = items[0];
  bool rangePending = false;
  for (int i = 1; i < n; ++i)
  {
    if (i >= MaxItems)
    {
      InternalError(TooBigMessage());
      return;
    }
    if (items[i] == BSR)
    {
      rangePending = true;
      continue;
    }
    if (rangePending)
    {
      IncludeRange(std::min(previous, items[i]), std::max(previous, items[i]));
      rangePending = false;
    }
    else
      Include(items[i]);
    previous = items[i];
  }
  if (rangePending)
    InternalError(EndsWithRangeMessage());
}

// ---------------------------------------------------------------------------
// Window

void cBitSet::Widen(int low, int high)
{
  low = std::max(low, int(MinMember));
  high = std::min(high, int(MaxMember));
  if (high < low)
    return;
  int newFirst = FloorToByte(low);
  int newLast = high | 7;
  if (m_Count > 0)
  {
    newFirst = std::min(newFirst, m_First);
    newLast = std::max(newLast, m_First + m_Count - 1);
  }
  const int newCount = newLast - newFirst + 1;
  if (newCount <= m_Count)
    return;
  const int newBytes = newCount / 8;
  uint8_t inlineBytes[4] = {0, 0, 0, 0};
  uint8_t* heap = nullptr;
  if (newCount > INLINE_BITS)
    heap = new uint8_t[newBytes]();
  uint8_t* target = heap ? heap : inlineBytes;
  if (m_Count > 0)
    std::memcpy(target + (m_First - newFirst) / 8, Bytes(), size_t(ByteCount()));
  FreeHeap();
  if (heap)
    m_Heap = heap;
  else
    std::memcpy(m_Inline, inlineBytes, sizeof m_Inline);
  m_First = newFirst;
  m_Count = newCount;
}

void cBitSet::Trim()
{
  if (m_Count == 0)
    return;
  const uint8_t* bytes = Bytes();
  const int n = ByteCount();
  int first = 0;
  while (first < n && bytes[first] == 0)
    ++first;
  if (first == n)
  {
    Clear();
    return;
  }
  int last = n - 1;
  while (bytes[last] == 0)
    --last;
  if (first == 0 && last == n - 1)
    return;
  Replace(m_First + 8 * first, bytes + first, last - first + 1);
}

void cBitSet::Clear()
{
  FreeHeap();
}

// ---------------------------------------------------------------------------
// Members

void cBitSet::Include(int number)
{
  if (number < MinMember || number > MaxMember)
    return;
  Widen(number, number);
  const int offset = number - m_First;
  Bytes()[offset >> 3] |= uint8_t(1u << (offset & 7));
}

void cBitSet::IncludeRange(int low, int high)
{
  high = std::min(high, int(MaxMember));
  low = std::max(low, int(MinMember));
  if (high < low)
    return;
  Widen(low, high);
  uint8_t* bytes = Bytes();
  const int from = low - m_First;
  const int to = high - m_First;
  const int fromByte = from >> 3, toByte = to >> 3;
  const unsigned lowMask = 0xFFu << (from & 7);
  const unsigned highMask = 0xFFu >> (7 - (to & 7));
  if (fromByte == toByte)
  {
    bytes[fromByte] |= uint8_t(lowMask & highMask);
    return;
  }
  bytes[fromByte] |= uint8_t(lowMask);
  for (int k = fromByte + 1; k < toByte; ++k)
    bytes[k] = 0xFF;
  bytes[toByte] |= uint8_t(highMask);
}

void cBitSet::Exclude(int number)
{
  if (number < m_First || number >= m_First + m_Count)
    return;
  const int offset = number - m_First;
  Bytes()[offset >> 3] &= uint8_t(~(1u << (offset & 7)));
  Trim();
}

void cBitSet::ExcludeRange(int low, int high)
{
  if (m_Count == 0)
    return;
  low = std::max(low, m_First);
  high = std::min(high, m_First + m_Count - 1);
  if (high < low)
    return;
  uint8_t* bytes = Bytes();
  for (int number = low; number <= high; ++number)
  {
    const int offset = number - m_First;
    bytes[offset >> 3] &= uint8_t(~(1u << (offset & 7)));
  }
  Trim();
}

bool cBitSet::IsEmpty() const
{
  const uint8_t* bytes = Bytes();
  for (int k = 0; k < ByteCount(); ++k)
    if (bytes[k])
      return false;
  return true;
}

int cBitSet::First() const
{
  const uint8_t* bytes = Bytes();
  for (int k = 0; k < ByteCount(); ++k)
    if (bytes[k])
      return m_First + 8 * k + __builtin_ctz(bytes[k]);
  return 0;
}

int cBitSet::Last() const
{
  const uint8_t* bytes = Bytes();
  for (int k = ByteCount() - 1; k >= 0; --k)
    if (bytes[k])
      return m_First + 8 * k + (31 - __builtin_clz(bytes[k]));
  return -1;
}

int cBitSet::CountInRange(int low, int high) const
{
  if (m_Count == 0)
    return 0;
  low = std::max(low, m_First);
  high = std::min(high, m_First + m_Count - 1);
  int count = 0;
  for (int number = low; number <= high; ++number)
    if (Contains(number))
      ++count;
  return count;
}

int cBitSet::Count() const
{
  const uint8_t* bytes = Bytes();
  int count = 0;
  for (int k = 0; k < ByteCount(); ++k)
    count += __builtin_popcount(bytes[k]);
  return count;
}

QList<int> cBitSet::ToList() const
{
  QList<int> list;
  for (int number = m_First; number < m_First + m_Count; ++number)
    if (Contains(number))
      list << number;
  return list;
}

cBitSet cBitSet::operator+(int number) const
{
  cBitSet result(*this);
  result.Include(number);
  return result;
}

cBitSet cBitSet::operator-(int number) const
{
  cBitSet result(*this);
  result.Exclude(number);
  return result;
}

// ---------------------------------------------------------------------------
// Set operations

cBitSet& cBitSet::operator&=(const cBitSet& other)
{
  if (other.IsEmpty())
  {
    Clear();
    return *this;
  }
  if (IsEmpty())
    return *this;
  ExcludeRange(MinMember, other.m_First - 1);
  ExcludeRange(other.m_First + other.m_Count, MaxMember);
  if (m_Count == 0)
    return *this;
  uint8_t* bytes = Bytes();
  const uint8_t* otherBytes = other.Bytes();
  for (int k = 0; k < ByteCount(); ++k)
  {
    // After the two exclusions the window lies inside the other window.
    const int otherIndex = (m_First + 8 * k - other.m_First) / 8;
    bytes[k] &= otherBytes[otherIndex];
  }
  Trim();
  return *this;
}

cBitSet& cBitSet::operator|=(const cBitSet& other)
{
  if (other.IsEmpty() || this == &other)
    return *this;
  Widen(other.m_First, other.m_First + other.m_Count - 1);
  uint8_t* bytes = Bytes();
  const uint8_t* otherBytes = other.Bytes();
  const int offset = (other.m_First - m_First) / 8;
  for (int k = 0; k < other.ByteCount(); ++k)
    bytes[offset + k] |= otherBytes[k];
  return *this;
}

cBitSet& cBitSet::operator-=(const cBitSet& other)
{
  if (IsEmpty() || other.IsEmpty())
    return *this;
  if (this == &other)
  {
    Clear();
    return *this;
  }
  const int low = std::max(m_First, other.m_First);
  const int high = std::min(m_First + m_Count, other.m_First + other.m_Count);  // exclusive
  if (low < high)
  {
    uint8_t* bytes = Bytes();
    const uint8_t* otherBytes = other.Bytes();
    for (int number = low; number < high; number += 8)
      bytes[(number - m_First) / 8] &= uint8_t(~otherBytes[(number - other.m_First) / 8]);
  }
  Trim();
  return *this;
}

cBitSet cBitSet::operator&(const cBitSet& other) const
{
  cBitSet result(*this);
  result &= other;
  return result;
}

cBitSet cBitSet::operator|(const cBitSet& other) const
{
  cBitSet result(*this);
  result |= other;
  return result;
}

cBitSet cBitSet::operator-(const cBitSet& other) const
{
  cBitSet result(*this);
  result -= other;
  return result;
}

bool cBitSet::operator==(const cBitSet& other) const
{
  if (m_Count != other.m_Count)
    return false;
  if (m_Count == 0)
    return true;
  return m_First == other.m_First && std::memcmp(Bytes(), other.Bytes(), size_t(ByteCount())) == 0;
}

// ---------------------------------------------------------------------------
// Diagnostics

void cBitSet::Dump(const char* label) const
{
  std::fprintf(stderr, "%10s:", label ? label : "");
  for (int number = m_First; number < m_First + m_Count; ++number)
    if (Contains(number))
      std::fprintf(stderr, " %d", number);
  std::fprintf(stderr, "\n");
  std::fflush(stderr);
}

void InternalError(const QString& message)
{
  std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  std::fflush(stderr);
  std::exit(1);
}
