#include "boxpacker.h"

#include "texthelpers.h"
#include "units.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
// A grid step of a value held within the 32-bit range.
int32_t Snap(const cSnapGrid& grid, int64_t value, int direction)
{
  return grid.SnapStep(int32_t(std::max<int64_t>(INT_MIN + 1, std::min<int64_t>(INT_MAX - 1, value))), direction);
}

int32_t DefaultRowLength(const QVector<cBoxPacker::tEntry>& entries, const cSnapGrid& grid)
{
  double area = 0;
  for (const cBoxPacker::tEntry& e : entries)
    area += (double(grid.SnapStep(e.x2, 1)) - e.x1) * (double(grid.SnapStep(e.y2, 1)) - e.y1);
  const double root = std::sqrt(std::max(0.0, area));
  if (!(root <= double(INT_MAX)))
    return INT_MIN;
  return std::min<int32_t>(int32_t(root), cBoxPacker::COORD_LIMIT);
}
}  // namespace

void cBoxPacker::Add(const QString& name, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
  tEntry entry;
  entry.name = name;
  entry.x1 = std::min(x1, x2);
  entry.x2 = std::max(x1, x2);
  entry.y1 = std::min(y1, y2);
  entry.y2 = std::max(y1, y2);
  m_entries.append(entry);
}

void cBoxPacker::Clear()
{
  m_entries.clear();
  m_readIndex = 0;
}

bool cBoxPacker::IsBefore(const tEntry& a, const tEntry& b)
{
  const int64_t ha = int64_t(a.y2) - a.y1, hb = int64_t(b.y2) - b.y1;
  if (ha != hb)
    return ha > hb;
  const int64_t wa = int64_t(a.x2) - a.x1, wb = int64_t(b.x2) - b.x1;
  if (wa != wb)
    return wa > wb;
  return NaturalSortKey(a.name).compare(NaturalSortKey(b.name), Qt::CaseSensitive) < 0;
}

void cBoxPacker::Arrange(int32_t x, int32_t y, int direction, const cSnapGrid& grid, int32_t rowLength)
{
  std::stable_sort(m_entries.begin(), m_entries.end(), &cBoxPacker::IsBefore);
  Pack(x, y, direction, grid, rowLength);
}

void cBoxPacker::Pack(int32_t x, int32_t y, int direction, const cSnapGrid& grid, int32_t rowLength)
{
  const int64_t length = rowLength != 0 ? rowLength : DefaultRowLength(m_entries, grid);
  int64_t x0 = x, y0 = y;
  int64_t current = x0;
  int64_t rowLine = y0;
  int64_t extreme = y0;
  bool rowEmpty = true;
  for (tEntry& e : m_entries)
  {
    const bool left = direction == 2 || direction == 3;
    const bool down = direction == 3 || direction == 4;
    int32_t dx = 0, dy = 0;
    for (int attempt = 0; attempt < 2; ++attempt)
    {
      dx = left ? Snap(grid, current - e.x2, -1) : Snap(grid, current - e.x1, 1);
      dy = down ? Snap(grid, rowLine - e.y2, -1) : Snap(grid, rowLine - e.y1, 1);
      bool fits;
      if (left)
      {
        const int64_t newLeft = int64_t(e.x1) + dx;
        fits = newLeft >= x0 - length && newLeft >= -COORD_LIMIT;
      }
      else
      {
        const int64_t newRight = int64_t(e.x2) + dx;
        fits = newRight <= x0 + length && newRight <= COORD_LIMIT;
      }
      if (rowEmpty || fits)
        break;
      // A new row: back to the row start, beyond the extreme of the last one.
      current = x0;
      rowLine = extreme;
      rowEmpty = true;
    }
    rowEmpty = false;
    current = left ? int64_t(e.x1) + dx : int64_t(e.x2) + dx;
    if (down)
      extreme = std::min<int64_t>(extreme, int64_t(e.y1) + dy);
    else
      extreme = std::max<int64_t>(extreme, int64_t(e.y2) + dy);
    e.dx = dx;
    e.dy = dy;

    // Out of space in the rows: go on in the next direction of the cycle
    // 2, 3, 4, 2 from the mirrored start point.
    if (rowLine == y0)
      continue;
    if (direction == 2 && extreme > COORD_LIMIT)
    {
      direction = 3;
      y0 = -y0;
      current = x0;
      rowLine = extreme = y0;
      rowEmpty = true;
    }
    else if (direction == 3 && extreme < -COORD_LIMIT)
    {
      direction = 4;
      x0 = -x0;
      current = x0;
      rowLine = extreme = y0;
      rowEmpty = true;
    }
    else if (direction == 4 && extreme < -COORD_LIMIT)
    {
      direction = 2;
      x0 = -x0;
      y0 = -y0;
      current = x0;
      rowLine = extreme = y0;
      rowEmpty = true;
    }
  }
}

bool cBoxPacker::GetOffset(const QString& name, int32_t& dx, int32_t& dy) const
{
  for (const tEntry& e : m_entries)
  {
    if (e.name != name)
      continue;
    const bool inRange = e.dx >= -COORD_LIMIT && e.dx <= COORD_LIMIT && e.dy >= -COORD_LIMIT && e.dy <= COORD_LIMIT;
    dx = inRange ? e.dx : 0;
    dy = inRange ? e.dy : 0;
    return true;
  }
  return false;
}

const cBoxPacker::tEntry* cBoxPacker::First()
{
  m_readIndex = 0;
  return Next();
}

const cBoxPacker::tEntry* cBoxPacker::Next()
{
  if (m_readIndex >= m_entries.size())
    return nullptr;
  return &m_entries[m_readIndex++];
}
