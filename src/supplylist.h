// Supply lists: which supply names occur on each sheet of a schematic and
// which net each of them joins.
//
// A supply symbol (a symbol whose pin has the direction "sup") names a
// supply net by its pin name; power pins ("pwr") of parts join the supply
// net of their own name without a drawn wire. SheetSupplyList collects, per
// sheet, the supply pin names with the net each one is connected to, so
// that connectivity, checks, exports and scripts can tell which net the
// implicit connection of a power pin joins. A list is built from the current
// schematic on demand and thrown away after use; it is never stored.
//
// The supply lists are built on the small intrusive list classes below: a
// circular singly linked ring of cNode entries that a cList owns.
#pragma once

#include <QString>
#include <QVector>

#include <cstdint>

class oAny;
class oInstance;
class oPin;
class oSchematicBase;
class oSheet;

// ---- Simple intrusive lists ----

class cBase
{
public:
  virtual ~cBase() = default;
};

class cNode : public cBase
{
public:
  cNode() = default;
  cNode(const cNode&) = delete;
  cNode& operator=(const cNode&) = delete;

  // The successor in the ring (the first entry after the last).
  cNode* GetNext() const { return m_next; }
  // The entry whose successor this one is (walks the ring); null when the
  // node is in no list.
  cNode* Predecessor() const;

private:
  friend class cList;
  cNode* m_next = nullptr;
};

// A circular singly linked list that keeps a pointer to its last entry; it
// owns its entries.
class cList : public cBase
{
public:
  cList() = default;
  cList(const cList&) = delete;
  cList& operator=(const cList&) = delete;
  // Clears the list first.
  ~cList() override;

  bool IsEmpty() const { return m_last == nullptr; }
  cNode* First() const { return m_last ? m_last->m_next : nullptr; }
  cNode* Last() const { return m_last; }
  // Null after the last entry.
  cNode* Next(const cNode* node) const;
  // Null for the first entry.
  cNode* Previous(const cNode* node) const;
  void Append(cNode* node);
  void Prepend(cNode* node);
  void InsertBefore(cNode* node, cNode* newNode);
  // The new entry becomes the last when `node` was the last.
  void InsertAfter(cNode* node, cNode* newNode);
  // Unlinks the entry without deleting it.
  void Remove(cNode* node);
  // Unlinks and deletes every entry, first to last.
  virtual void Clear();
  // Exchanges two entries. Only sorted list kinds supply it: the plain list
  // reports an internal fault and leaves the list as it is.
  virtual void Swap(cNode* a, cNode* b);
  // Selection sort through Swap: for each entry, the last later entry b
  // with before(candidate, b) becomes the candidate; the entry and the
  // final candidate are exchanged when they differ.
  void Sort(bool (*before)(const cNode* a, const cNode* b));

  int Count() const;

private:
  cNode* m_last = nullptr;
};

// ---- Supply lists ----

class SupplyEntry : public cNode
{
public:
  SupplyEntry(const QString& pinName_, const QString& netName_, int32_t connected_)
      : pinName(pinName_), netName(netName_), connected(connected_)
  {
  }

  QString pinName;
  QString netName;
  // 1 when a drawn net segment joins a supply pin of this name, 0 when the
  // name is only implied.
  int32_t connected = 0;
};

// The supply names of one sheet, in the order they were found.
class SupplyList : public cBase
{
public:
  SupplyList() = default;
  // Collects the supply pins of every gate instance of the sheet.
  explicit SupplyList(const oSheet* sheet);
  SupplyList(const SupplyList&) = delete;
  SupplyList& operator=(const SupplyList&) = delete;

  // Joins the pair into an entry with that pin name (see the .cpp) or
  // appends a new entry.
  void AddEntry(const QString& pinName, const QString& netName, int32_t connected);
  // The net name of the first entry with the pin name, else the pin name.
  QString MapPinName(const QString& pinName) const;
  bool HasNetName(const QString& name) const;
  bool HasPinName(const QString& name) const;
  // The next entry's names (the first after the end or at the start) and
  // true; after the last entry false, and the next call starts again.
  bool NextEntry(QString* pinName, QString* netName);

  const cList& Entries() const { return m_entries; }

private:
  cList m_entries;
  cNode* m_position = nullptr;
};

// The supply lists of every sheet of a schematic (or module), addressed by
// the 1-based sheet number.
class SheetSupplyList : public cBase
{
public:
  explicit SheetSupplyList(const oSchematicBase* schematic);
  SheetSupplyList(const SheetSupplyList&) = delete;
  SheetSupplyList& operator=(const SheetSupplyList&) = delete;
  // Deletes the per-sheet lists, last first.
  ~SheetSupplyList() override;

  int Count() const { return m_count; }
  // Null for a number outside 1..Count().
  SupplyList* GetList(int sheetNumber) const;

  // The neutral answer (empty text, false) for numbers outside 1..Count().
  QString GetNetName(int sheetNumber, const QString& pinName) const;
  bool HasNetName(int sheetNumber, const QString& name) const;
  bool HasPinName(int sheetNumber, const QString& name) const;
  bool NextEntry(int sheetNumber, QString* pinName, QString* netName);

  // A power pin to which no net segment of the instance's sheet connects:
  // it joins the supply net of its name implicitly.
  static bool IsUnconnectedPowerPin(const oInstance* instance, const oPin* pin);
  // Whether the pin's direction is "pwr" (the two context objects are not
  // read).
  static bool IsPowerPin(const oAny* context1, const oAny* context2, const oPin* pin);

private:
  QVector<SupplyList*> m_lists;
  uint16_t m_count = 0;
};
