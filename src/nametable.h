// Name tables: the names in use for one kind of object in one container, and
// the default names handed out from them (U$1, N$3, E$12 ...).
//
// A table keeps plain names one by one and numbered names (a prefix followed
// by decimal digits) as merged intervals of numbers per prefix, so the next
// free number of a prefix is found at once. MakeUniqueName is the single
// operation that reserves, tests and hands out names. A table is a cache:
// containers refill it from their objects whenever it is stale.
//
// Eight tables exist once for the whole program (one per kind of default
// name); the board reaches its element and signal tables through two
// program-wide references that SelectBoardNameTables switches to the
// schematic's part and net tables while a board and its schematic are
// annotated together.
#pragma once

#include "nametableentries.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class cNameTable
{
public:
  static constexpr uint16_t BucketCount = 100;

  explicit cNameTable(const char* defaultPrefix);
  cNameTable(const cNameTable&) = delete;
  cNameTable& operator=(const cNameTable&) = delete;
  ~cNameTable();

  // Reserves, tests or hands out a name.
  //  - A wanted name that is free is reserved and returned unchanged.
  //  - A wanted name that is taken answers null with a null hint; with a
  //    non-null hint a new name is handed out (from the hint's prefix, or
  //    from the name's own prefix when the hint is empty).
  //  - An empty name hands out a new name: from the hint's prefix when a
  //    hint is given, else as the seed decides, else from the default prefix.
  // In test mode a non-empty name is only looked up: the answer is the name
  // when it is in use, else null; nothing is reserved. A null answer means
  // "not possible".
  QString MakeUniqueName(const QString& name, const QString& hint = QString(), bool testOnly = false);
  bool IsNameUsed(const QString& name) { return !MakeUniqueName(name, QString(), true).isNull(); }
  // Frees a name (its number, or the plain name).
  void ReleaseName(const QString& name);
  // Back to the fresh state: no names, a new default range, stale; the seed
  // is emptied only when asked.
  void Reset(bool emptySeed);
  // The stale flag as it was; cleared when asked.
  bool TakeStale(bool clear);
  bool IsStale() const { return m_stale; }
  // A name or letter typed by the user for the next default name.
  void SetSeed(const QString& seed) { m_seed = seed; }
  const QString& GetSeed() const { return m_seed; }
  // The last name reserved or handed out.
  const QString& GetLastName() const { return m_lastName; }
  const QString& GetDefaultPrefix() const { return m_defaultPrefix; }
  // Every name in use: the plain names, then the numbered ones.
  QStringList GetAllNames() const;
  // The range of the prefix made of the first `length` characters of name.
  cNameRange* FindRange(const QString& name, int length) const;
  // MakeUniqueName of MakeOffsetName(partName, instanceName, offset).
  QString ReserveOffsetName(const QString& partName, const QString& instanceName, int offset, bool testOnly);
  // R1 -> R&1 (or R&&1 ... while taken), reserved; GND -> GND&.
  QString MakeAlternativeName(const QString& name);

private:
  // Hands out the next free number of the range (the default range when the
  // range is exhausted).
  QString HandOut(cNameRange* range);
  cNameRange* FindOrMakeRange(const QString& prefix);
  void MakeDefaultRange();

  uint8_t m_stale = 1;
  QString m_seed;
  QString m_lastName;
  QString m_defaultPrefix;
  cHashTable m_names;
  cHashTable m_ranges;
  cNameRange* m_defaultRange = nullptr;
};

// ---- Text helpers ----

// Where the run of decimal digits that ends the text begins; -1 when the
// text is empty or does not end in a digit. Only the last 9 digits count.
int FindNumberSuffix(const QString& text);
// The length of a digit text that starts with "0" (its padding width), else 0.
int NumberWidth(const QString& digits);
// R7 with offset 100 -> R107, GND -> GND100; with no offset, or a name with
// a colon: instance ":" name.
QString MakeOffsetName(const QString& name, const QString& instanceName, int offset);
// R107 with offset 100 -> R7 (R100 -> R); null when not applicable.
QString RemoveNameOffset(const QString& name, int offset);
// The positive number difference of name over the reference name; 0 for a
// name with a colon, -1 when there is none.
int NameOffset(const QString& name, const QString& referenceName);
bool HasAlternativeMark(const QString& name);
QString StripAlternativeMarks(const QString& name);
// R&&1 -> R&&1, R1, R&1.
QStringList ExpandAlternativeNames(const QString& name);

// ---- The program-wide tables ----

enum eNameGeneratorSlot
{
  NAME_SLOT_BOARD_SIGNALS = 0,   // "S$" (or the schematic's "N$" while annotated)
  NAME_SLOT_BOARD_ELEMENTS = 1,  // "E$" (or the schematic's "U$" while annotated)
  NAME_SLOT_PADS = 2,            // "P$" pads and SMDs of packages
  NAME_SLOT_PINS = 3,            // "P$" pins of symbols (a table of its own)
  NAME_SLOT_GATES = 4,           // "G$"
  NAME_SLOT_PARTS = 5,           // "U$" parts and module instances
  NAME_SLOT_NETS = 6,            // "N$"
  NAME_SLOT_BUSSES = 7,          // "B$"
  NAME_SLOT_COUNT = 8
};

// The table each user takes its names from, by slot (the two board slots
// are the board's references).
extern cNameTable* NameGenerators[NAME_SLOT_COUNT];
cNameTable& NameGenerator(eNameGeneratorSlot slot);
cNameTable& BoardElementNameTable();
cNameTable& BoardSignalNameTable();

// Resets all eight tables (seeds kept), in the order S$, E$, P$ (pads),
// P$ (pins), G$, U$, N$, B$, and marks the module tables of every kind stale.
void ResetNameGenerators();
// While annotation is active the board takes the schematic's part and net
// tables, else its own; then ResetNameGenerators.
void SelectBoardNameTables(bool annotationActive);

// Whether the module tables of an object kind ("Part" and "ModInst" share one
// flag, "Net" has one, every other kind one) must be rebuilt.
bool IsModuleNameCacheStale(const QString& kindName);
void MarkModuleNameCacheFresh(const QString& kindName);
