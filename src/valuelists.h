// Recently used value lists.
//
// Sizes that the user picks again and again (wire width, drills, diameters,
// text size, SMD size, polygon and dimension values) live per drawing in
// small lists of at most 16 recently used values; entry 0 is the current
// value. Typed values are read with a unit, checked against the list's range
// and moved to the front. Values are in internal units. The lists read and
// show values in the unit of the owning record's snap grid.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class cSnapGrid;

// A list of single values.
class cValueList
{
public:
  static constexpr int MAX_ENTRIES = 16;

  // initialValues is a table ended by a negative value; it and the texts
  // must outlive the list (static tables). specialWord, when given, stands
  // for the value 0 ("auto").
  cValueList(const cSnapGrid& grid, const char* name, int minimum, int maximum, int defaultValue,
             const int* initialValues, const char* specialWord = nullptr);
  cValueList(const cValueList&) = delete;
  cValueList& operator=(const cValueList&) = delete;

  // Reloads the entries from the initial values and the default, which
  // becomes current. With post the window event 7 is posted.
  void Refill(bool post);
  // Reads a value with an optional unit (or the special word). With value
  // given the result only goes there; otherwise it is selected. False (and a
  // message) when the text is no valid value.
  bool Parse(const QString& text, bool post, int* value = nullptr);
  // Makes the value current; false (and a message) when out of range.
  bool Select(int value, bool post);
  // Entry at the index (negative counts as 0); -1 at or beyond the count.
  int GetValue(int index = 0) const;
  // The entries as texts in ascending order, each value once; position gets
  // the place of the current value, or of extra when given (merged in).
  QStringList GetSortedEntries(int* position, std::optional<int> extra = std::nullopt) const;
  // Copies count and entries (name, range and tables stay).
  void CopyEntries(const cValueList& other);

  int Count() const { return m_count; }
  const char* Name() const { return m_name; }
  const char* SpecialWord() const { return m_specialWord; }
  int Minimum() const { return m_minimum; }
  int Maximum() const { return m_maximum; }
  int Default() const { return m_default; }

private:
  QString FormatEntry(int value) const;
  void ShowRangeError(const QString& text) const;

  int m_count = 0;
  const cSnapGrid* m_grid;
  const char* m_name;
  const char* m_specialWord;
  int m_minimum;
  int m_maximum;
  int m_entries[MAX_ENTRIES] = {};
  const int* m_initialValues;
  int m_default;
};

// One pair of a value pair list (the SMD size: width by height).
struct tValuePair
{
  int first = 0;
  int second = 0;
  bool operator==(const tValuePair& o) const { return first == o.first && second == o.second; }
  bool operator!=(const tValuePair& o) const { return !(*this == o); }
};

// A list of value pairs; one range applies to both members.
class cValuePairList
{
public:
  static constexpr int MAX_ENTRIES = 16;

  // initialPairs is a table ended by a pair with a negative member.
  cValuePairList(const cSnapGrid& grid, const char* name, int minimum, int maximum,
                 tValuePair defaultPair, const tValuePair* initialPairs);
  cValuePairList(const cValuePairList&) = delete;
  cValuePairList& operator=(const cValuePairList&) = delete;

  void Refill(bool post);
  // "w x h", "wxh" or "w h", each with an optional unit.
  bool Parse(const QString& text, bool post, tValuePair* value = nullptr);
  bool Select(int first, int second, bool post);
  int GetFirst(int index = 0) const;
  int GetSecond(int index = 0) const;
  QStringList GetSortedEntries(int* position, std::optional<tValuePair> extra = std::nullopt) const;
  void CopyEntries(const cValuePairList& other);

  int Count() const { return m_count; }
  const char* Name() const { return m_name; }
  int Minimum() const { return m_minimum; }
  int Maximum() const { return m_maximum; }
  tValuePair Default() const { return m_default; }

private:
  void ShowRangeError(const QString& text) const;

  int m_count = 0;
  const cSnapGrid* m_grid;
  const char* m_name;
  int m_minimum;
  int m_maximum;
  int m_first[MAX_ENTRIES] = {};
  int m_second[MAX_ENTRIES] = {};
  const tValuePair* m_initialPairs;
  tValuePair m_default;
};
