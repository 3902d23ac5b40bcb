// Plot items: queued drawing primitives of an output device, the memory pool
// they live in, and the cache that plays them back in an order that keeps
// the pen travel short.
//
// A device with a cache records each wide line, arc, circle, disc, octagon,
// rectangle, spline and drill as an item (coordinates already mapped through
// the device's placement) instead of drawing it. Flush takes the items one
// by one, always the one nearest to the pen, and each item replays itself by
// calling exactly one immediate primitive of the device.
//
// Items and the cache's list nodes are bump-allocated from the cache's pool
// in blocks of 8192 bytes and released only all together. Deleting a single
// item is a programming error: it is reported and the memory stays with the
// pool.
#pragma once

#include "primitiv.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class AnyPlotDevice;
struct tCubicSpline;
struct tMpafPolygon;

// The bump allocator of plot items and cache nodes.
class cPlotItemPool
{
public:
  static constexpr size_t BLOCK_SIZE = 8192;

  cPlotItemPool() = default;
  cPlotItemPool(const cPlotItemPool&) = delete;
  cPlotItemPool& operator=(const cPlotItemPool&) = delete;

  // Storage for one object, aligned for any scalar type; a request that does
  // not fit in the current block starts a new block.
  void* Allocate(size_t size);
  // Releases every block at once.
  void Release();
  size_t BlockCount() const { return m_Blocks.size(); }

private:
  std::vector<std::unique_ptr<unsigned char[]>> m_Blocks;
  size_t m_Used = BLOCK_SIZE;
};

// Memory base of the items: created only in a pool, never deleted one by one.
class cPlotItemMem
{
public:
  static void* operator new(size_t size, cPlotItemPool& pool) { return pool.Allocate(size); }
  // Releases the storage of a construction that failed: the pool keeps it.
  static void operator delete(void*, cPlotItemPool&) {}
  // Deleting a single item reports an internal error and keeps the memory
  // with its pool.
  static void operator delete(void* item);
  static void operator delete[](void*) {}
  static void* operator new(size_t) = delete;
  static void* operator new[](size_t) = delete;
};

class cPlotItem : public cPlotItemMem
{
public:
  cPlotItem(int32_t x, int32_t y) : x(x), y(y) {}
  virtual ~cPlotItem() = default;
  cPlotItem(const cPlotItem&) = delete;
  cPlotItem& operator=(const cPlotItem&) = delete;

  virtual int32_t EndX() const { return 0; }
  virtual int32_t EndY() const { return 0; }
  virtual bool HasEndPoint() const { return false; }
  // Replays the item through one immediate primitive of the device.
  virtual void Draw(AnyPlotDevice& device) const = 0;

  // The distance from (px, py) to the reference point, or to the nearer end
  // of an item with an end point, truncated; -2147483648 when it exceeds the
  // 32-bit range.
  int32_t DistanceTo(int32_t px, int32_t py) const;
  // The same distance without the 32-bit limit.
  int64_t Distance64(int32_t px, int32_t py) const;

  int32_t x;
  int32_t y;
  bool drawn = false;
};

// An item with a rotation word: the primitive's own rotation combined with
// the device's placement, a mirrored result replaced by the unmirrored one.
class cPlotItemRot : public cPlotItem
{
public:
  cPlotItemRot(int32_t x, int32_t y, tRotation rotation) : cPlotItem(x, y), rotation(rotation) {}
  // The transformation the immediate primitive turns the shape with.
  tTransform Placement() const;

  tRotation rotation;
};

class cPlotLine : public cPlotItem
{
public:
  cPlotLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, uint8_t layer)
      : cPlotItem(x1, y1), x2(x2), y2(y2), width(width), layer(layer)
  {
  }
  int32_t EndX() const override { return x2; }
  int32_t EndY() const override { return y2; }
  bool HasEndPoint() const override { return true; }
  void Draw(AnyPlotDevice& device) const override;

  int32_t x2;
  int32_t y2;
  int32_t width;
  uint8_t layer;
};

class cPlotCircle : public cPlotItem
{
public:
  cPlotCircle(int32_t x, int32_t y, int32_t radius, int32_t width, int32_t layer)
      : cPlotItem(x, y), radius(radius), width(width), layer(layer)
  {
  }
  void Draw(AnyPlotDevice& device) const override;

  int32_t radius;
  int32_t width;
  int32_t layer;
};

class cPlotDrill : public cPlotItem
{
public:
  cPlotDrill(int32_t x, int32_t y, int32_t diameter, uint8_t layer) : cPlotItem(x, y), diameter(diameter), layer(layer)
  {
  }
  void Draw(AnyPlotDevice& device) const override;

  int32_t diameter;
  uint8_t layer;
};

class cPlotPie : public cPlotItem
{
public:
  cPlotPie(int32_t x, int32_t y, int32_t diameter, int32_t layer) : cPlotItem(x, y), diameter(diameter), layer(layer) {}
  void Draw(AnyPlotDevice& device) const override;

  int32_t diameter;
  int32_t layer;
};

class cPlotArc : public cPlotItem
{
public:
  cPlotArc(int32_t x, int32_t y, int32_t radius, int32_t width, double start, double sweep, uint8_t capStyle,
           uint8_t layer)
      : cPlotItem(x, y), radius(radius), width(width), start(start), sweep(sweep), capStyle(capStyle), layer(layer)
  {
  }
  void Draw(AnyPlotDevice& device) const override;

  int32_t radius;
  int32_t width;
  double start;
  double sweep;
  uint8_t capStyle;
  uint8_t layer;
};

// A cubic Bezier curve; the reference point is its first control point.
class cPlotSpline : public cPlotItem
{
public:
  cPlotSpline(const tPoint points[4], int32_t width, uint8_t layer);
  void Draw(AnyPlotDevice& device) const override;

  // Words (headers and entries, end header included) that a buffer given to
  // GetOutline must hold; NewMpafPolygon(OUTLINE_WORDS) is large enough. An
  // outline that would take more is a failure.
  static constexpr int OUTLINE_WORDS = 4096;

  // Writes into the buffer (emptied first) the closed outline of the cubic
  // Bezier curve through the four points drawn with the width and round
  // ends, the points mapped through the transformation when one is given.
  // Each outer contour has flags 3 and runs counter-clockwise (y upwards);
  // the holes that a looping curve encloses follow their outer contour with
  // flags 2, clockwise. On failure (no width, an outline beyond the room or
  // the coordinate range) the buffer stays empty and the answer is false.
  static bool GetOutline(const tPoint points[4], int width, tMpafPolygon* buffer,
                         const tTransform* transform = nullptr);
  // The outer contour of the spline drawn with width + 2 x distance, as
  // points without the closing repetition; false (and no points) when there
  // is none.
  static bool GetOutline(const tCubicSpline& spline, int width, int distance, std::vector<tPoint>& points);

  tPoint p2;
  tPoint p3;
  tPoint p4;
  int32_t width;
  uint8_t reserved = 0;
  uint8_t layer;
};

class cPlotOctagon : public cPlotItemRot
{
public:
  cPlotOctagon(int32_t x, int32_t y, tRotation rotation, int32_t diameter, uint8_t layer)
      : cPlotItemRot(x, y, rotation), diameter(diameter), layer(layer)
  {
  }
  void Draw(AnyPlotDevice& device) const override;

  int32_t diameter;
  uint8_t layer;
};

class cPlotRectangle : public cPlotItemRot
{
public:
  cPlotRectangle(int32_t x, int32_t y, tRotation rotation, int32_t width, int32_t height, uint8_t layer,
                 uint8_t roundness)
      : cPlotItemRot(x, y, rotation), width(width), height(height), layer(layer), roundness(roundness)
  {
  }
  void Draw(AnyPlotDevice& device) const override;

  int32_t width;
  int32_t height;
  uint8_t layer;
  uint8_t roundness;
};

// The plot-item cache: a 100 x 100 grid of cells over the output area, each
// cell a list of the items whose reference point (or, for lines, end point)
// lies in it.
class cPlotItemCache
{
public:
  static constexpr int GRID = 100;

  // The area in output coordinates; cells are at least one unit wide and
  // high, so small areas work too.
  cPlotItemCache(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  cPlotItemCache(const cPlotItemCache&) = delete;
  cPlotItemCache& operator=(const cPlotItemCache&) = delete;
  ~cPlotItemCache();

  cPlotItemPool& Pool() { return m_Pool; }

  // Lists the item in the cell of its reference point, and a line also in
  // the cell of its end point when that differs.
  void Add(cPlotItem* item);
  // The undrawn item nearest to (x, y) within the first ring of cells that
  // holds one, marked drawn; null when every item is drawn.
  cPlotItem* TakeNearest(int32_t x, int32_t y);
  // Forgets every item and releases the pool.
  void Clear();

  int32_t Count() const { return m_Count; }
  int32_t CellWidth() const { return m_CellWidth; }
  int32_t CellHeight() const { return m_CellHeight; }
  // The cell of a point: column and row clamped to 0..99.
  int Column(int32_t x) const;
  int Row(int32_t y) const;

private:
  struct tNode
  {
    tNode* next;
    cPlotItem* item;
  };
  struct tCell
  {
    tNode* head = nullptr;
    bool exhausted = false;
  };
  struct tSearch
  {
    int32_t x;
    int32_t y;
    int64_t best;
    cPlotItem* item;
  };

  tCell& Cell(int column, int row) { return m_Cells[size_t(column) * GRID + size_t(row)]; }
  void Push(tCell& cell, cPlotItem* item);
  // Searches one cell; true when it changed the best item.
  bool SearchCell(int column, int row, tSearch& search);
  bool SearchRing(int column, int row, int ring, tSearch& search);

  int32_t m_Count = 0;
  int32_t m_CellWidth = 1;
  int32_t m_CellHeight = 1;
  int32_t m_OffsetX = 0;
  int32_t m_OffsetY = 0;
  int32_t m_LastX = INT32_MIN;
  int32_t m_LastY = INT32_MIN;
  int32_t m_Ring = 1;
  std::vector<tCell> m_Cells;
  cPlotItemPool m_Pool;
};
