// Box packing: named rectangles arranged in rows next to each other, biggest
// first, on a snap grid. The packer only computes the offset by which each
// rectangle has to move; moving the objects is the caller's work.
#pragma once

#include <QString>
#include <QVector>

#include <cstdint>

class cSnapGrid;

class cBoxPacker
{
public:
  // The coordinate limit of packed positions and offsets.
  static constexpr int32_t COORD_LIMIT = 640000000;

  struct tEntry
  {
    QString name;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // x1 <= x2, y1 <= y2
    int32_t dx = 0, dy = 0;                  // the computed offset
  };

  // Appends an entry (corners in any order) with offset 0.
  void Add(const QString& name, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void Clear();
  int Count() const { return m_entries.size(); }

  // Sorts the entries (IsBefore) and packs them. A row length of 0 asks for
  // the square root of the total grid-rounded area.
  void Arrange(int32_t x, int32_t y, int direction, const cSnapGrid& grid, int32_t rowLength = 0);
  // Packs the entries in their current order from the start point. Direction
  // 2 fills rows to the left and stacks them upwards, 3 to the left and
  // downwards, 4 to the right and downwards, any other to the right and
  // upwards.
  void Pack(int32_t x, int32_t y, int direction, const cSnapGrid& grid, int32_t rowLength = 0);
  // The offset of the first entry with the name; an offset beyond the
  // coordinate limit is answered as (0, 0). False when no entry has the name.
  bool GetOffset(const QString& name, int32_t& dx, int32_t& dy) const;

  // Reading the entries in order: First resets, Next goes on; null at the end.
  const tEntry* First();
  const tEntry* Next();

  // Taller first, then wider, then by name in natural order.
  static bool IsBefore(const tEntry& a, const tEntry& b);

private:
  QVector<tEntry> m_entries;
  int m_readIndex = 0;
};
