// Plot items, their pool and the nearest-item cache.
#include "plotitems.h"

#include "anyplotdevice.h"
#include "circleapprox.h"
#include "geomutils.h"
#include "polygonengine.h"
#include "talvoassert.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr size_t kAlignment = alignof(std::max_align_t);

size_t AlignUp(size_t size) { return (size + kAlignment - 1) / kAlignment * kAlignment; }

constexpr double kPi = 3.14159265358979323846;

bool FitsInt32(ClipperLib::cInt value) { return value >= INT32_MIN && value <= INT32_MAX; }

// Words of one closed contour in a polygon buffer: header, entries and the
// closing repetition of the first entry.
size_t ContourWords(const ClipperLib::Path& path) { return path.size() + 2; }

// Collects the contours of the tree: each outer contour, then its holes;
// islands inside the holes come after as outer contours of their own.
void CollectContours(const ClipperLib::PolyNode& node, std::vector<const ClipperLib::PolyNode*>& order)
{
  for (const ClipperLib::PolyNode* outer : node.Childs)
  {
    order.push_back(outer);
    for (const ClipperLib::PolyNode* hole : outer->Childs)
      order.push_back(hole);
    for (const ClipperLib::PolyNode* hole : outer->Childs)
      CollectContours(*hole, order);
  }
}

// Writes one closed contour at the header and answers the header behind it.
tMpafPolygon* WriteContour(tMpafPolygon* header, ClipperLib::Path path, int32_t flags, bool counterClockwise)
{
  if (ClipperLib::Orientation(path) != counterClockwise)
    ClipperLib::ReversePath(path);
  const int n = int(path.size());
  header->count = n + 1;
  header->flags = flags;
  for (int i = 0; i < n; ++i)
    header->Point(i) = tMpafPoint{int32_t(path[size_t(i)].X), int32_t(path[size_t(i)].Y)};
  header->Point(n) = header->Point(0);
  return header->Next();
}

int ClampCell(int64_t index) { return int(std::max<int64_t>(0, std::min<int64_t>(cPlotItemCache::GRID - 1, index))); }
}  // namespace

// ---- pool ----

void* cPlotItemPool::Allocate(size_t size)
{
  size = AlignUp(std::max<size_t>(size, 1));
  if (size > BLOCK_SIZE)
  {
    // Larger than a block: a block of its own, put before the current one so
    // that filling goes on there.
    std::unique_ptr<unsigned char[]> big(new unsigned char[size]);
    void* p = big.get();
    m_Blocks.insert(m_Blocks.empty() ? m_Blocks.end() : m_Blocks.end() - 1, std::move(big));
    return p;
  }
  if (m_Blocks.empty() || m_Used + size > BLOCK_SIZE)
  {
    m_Blocks.emplace_back(new unsigned char[BLOCK_SIZE]);
    m_Used = 0;
  }
  void* p = m_Blocks.back().get() + m_Used;
  m_Used += size;
  return p;
}

void cPlotItemPool::Release()
{
  m_Blocks.clear();
  m_Used = BLOCK_SIZE;
}

void cPlotItemMem::operator delete(void* item)
{
  // Items live and die with their pool: the storage is kept, the request is
  // reported.
  TALVO_ASSERT(item == nullptr);
}

// ---- items ----

int64_t cPlotItem::Distance64(int32_t px, int32_t py) const
{
  const auto distance = [px, py](int32_t qx, int32_t qy) {
    const double dx = double(qx) - px;
    const double dy = double(qy) - py;
    return int64_t(std::sqrt(dx * dx + dy * dy));
  };
  int64_t d = distance(x, y);
  if (HasEndPoint())
    d = std::min(d, distance(EndX(), EndY()));
  return d;
}

int32_t cPlotItem::DistanceTo(int32_t px, int32_t py) const
{
  const int64_t d = Distance64(px, py);
  return d > INT32_MAX ? INT32_MIN : int32_t(d);
}

tTransform cPlotItemRot::Placement() const { return tTransform(rotation, 0, 0); }

void cPlotLine::Draw(AnyPlotDevice& device) const { device.WideLineNow(x, y, x2, y2, width, layer); }

void cPlotCircle::Draw(AnyPlotDevice& device) const { device.CircleNow(x, y, radius, width, layer & 0xFF); }

void cPlotDrill::Draw(AnyPlotDevice& device) const { device.DrillSymbol(x, y, diameter, layer); }

void cPlotPie::Draw(AnyPlotDevice& device) const { device.DiscNow(x, y, diameter, layer & 0xFF); }

void cPlotArc::Draw(AnyPlotDevice& device) const
{
  device.ArcNow(x, y, radius, width, start, sweep, capStyle, layer);
}

cPlotSpline::cPlotSpline(const tPoint points[4], int32_t width, uint8_t layer)
    : cPlotItem(points[0].x, points[0].y), p2(points[1]), p3(points[2]), p4(points[3]), width(width), layer(layer)
{
}

void cPlotSpline::Draw(AnyPlotDevice& device) const
{
  const tPoint points[4] = {tPoint{x, y}, p2, p3, p4};
  device.SplineNow(points, width, layer, tTransform::Identity());
}

void cPlotOctagon::Draw(AnyPlotDevice& device) const
{
  const tTransform placement = Placement();
  device.OctagonNow(x, y, diameter, layer, placement);
}

void cPlotRectangle::Draw(AnyPlotDevice& device) const
{
  const tTransform placement = Placement();
  device.RectangleNow(x, y, width, height, layer, roundness, placement);
}

// ---- cache ----

cPlotItemCache::cPlotItemCache(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    : m_Cells(size_t(GRID) * GRID)
{
  const int64_t left = std::min(x1, x2);
  const int64_t bottom = std::min(y1, y2);
  const int64_t width = std::max(x1, x2) - left;
  const int64_t height = std::max(y1, y2) - bottom;
  m_CellWidth = int32_t(std::max<int64_t>(1, width / GRID));
  m_CellHeight = int32_t(std::max<int64_t>(1, height / GRID));
  m_OffsetX = int32_t(std::max<int64_t>(INT32_MIN + 1, -left));
  m_OffsetY = int32_t(std::max<int64_t>(INT32_MIN + 1, -bottom));
}

cPlotItemCache::~cPlotItemCache() = default;

int cPlotItemCache::Column(int32_t x) const { return ClampCell((int64_t(x) + m_OffsetX) / m_CellWidth); }

int cPlotItemCache::Row(int32_t y) const { return ClampCell((int64_t(y) + m_OffsetY) / m_CellHeight); }

void cPlotItemCache::Push(tCell& cell, cPlotItem* item)
{
  tNode* node = static_cast<tNode*>(m_Pool.Allocate(sizeof(tNode)));
  node->next = cell.head;
  node->item = item;
  cell.head = node;
  cell.exhausted = false;
}

void cPlotItemCache::Add(cPlotItem* item)
{
  if (!item)
    return;
  const int column = Column(item->x);
  const int row = Row(item->y);
  Push(Cell(column, row), item);
  if (item->HasEndPoint())
  {
    const int endColumn = Column(item->EndX());
    const int endRow = Row(item->EndY());
    if (endColumn != column || endRow != row)
      Push(Cell(endColumn, endRow), item);
  }
  ++m_Count;
}

bool cPlotItemCache::SearchCell(int column, int row, tSearch& search)
{
  tCell& cell = Cell(column, row);
  if (cell.exhausted)
    return false;
  bool changed = false;
  bool undrawn = false;
  for (tNode* node = cell.head; node; node = node->next)
  {
    cPlotItem* item = node->item;
    if (item->drawn)
      continue;
    undrawn = true;
    const int64_t d = item->Distance64(search.x, search.y);
    // At equal distance an item without an end point (a pad) wins over a
    // line; otherwise the first one met stays.
    if (d < search.best ||
        (d == search.best && search.item && search.item != item && search.item->HasEndPoint() && !item->HasEndPoint()))
    {
      search.best = d;
      search.item = item;
      changed = true;
    }
  }
  if (!undrawn)
    cell.exhausted = true;
  return changed;
}

bool cPlotItemCache::SearchRing(int column, int row, int ring, tSearch& search)
{
  bool changed = false;
  for (int c = column - ring; c <= column + ring; ++c)
  {
    changed |= SearchCell(ClampCell(c), ClampCell(row - ring), search);
    changed |= SearchCell(ClampCell(c), ClampCell(row + ring), search);
  }
  for (int r = row - ring; r <= row + ring; ++r)
  {
    changed |= SearchCell(ClampCell(column - ring), ClampCell(r), search);
    changed |= SearchCell(ClampCell(column + ring), ClampCell(r), search);
  }
  return changed;
}

cPlotItem* cPlotItemCache::TakeNearest(int32_t x, int32_t y)
{
  tSearch search{x, y, INT64_MAX, nullptr};
  const int column = Column(x);
  const int row = Row(y);
  const bool inCentre = SearchCell(column, row, search);
  int ring = 1;
  if (inCentre || x != m_LastX || y != m_LastY)
    m_Ring = 1;
  else
    ring = m_Ring;
  m_LastX = x;
  m_LastY = y;
  if (!inCentre || search.best != 0)
  {
    const int lastRing = inCentre ? 1 : GRID - 1;
    for (; ring <= lastRing; ++ring)
    {
      if (SearchRing(column, row, ring, search))
      {
        m_Ring = ring;
        break;
      }
    }
  }
  if (search.item)
    search.item->drawn = true;
  return search.item;
}

void cPlotItemCache::Clear()
{
  m_Count = 0;
  m_LastX = INT32_MIN;
  m_LastY = INT32_MIN;
  m_Ring = 1;
  for (tCell& cell : m_Cells)
    cell = tCell();
  m_Pool.Release();
}

bool cPlotSpline::GetOutline(const tPoint points[4], int width, tMpafPolygon* buffer, const tTransform* transform)
{
  if (!buffer)
    return false;
  buffer->count = 0;
  buffer->flags = 0;
  if (width <= 0)
    return false;
  const tCubicSpline spline{points[0], points[1], points[2], points[3]};
  ClipperLib::Path path;
  for (const tPoint& p : SplinePoints(spline, SplineSegmentCount(spline, width), transform))
    if (path.empty() || path.back() != ClipperLib::IntPoint(p.x, p.y))
      path.push_back(ClipperLib::IntPoint(p.x, p.y));

  // The round ends and the outer sides of bends get as many steps per turn
  // as a circle of the half width.
  const double radius = width / 2.0;
  const int steps = CircleSegmentCount(radius, -1);
  ClipperLib::PolyTree tree;
  try
  {
    ClipperLib::ClipperOffset offset(2, radius * (1 - std::cos(kPi / steps)));
    offset.AddPath(path, ClipperLib::jtRound, ClipperLib::etOpenRound);
    offset.Execute(tree, radius);
  }
  catch (const ClipperLib::clipperException&)
  {
    return false;
  }

  std::vector<const ClipperLib::PolyNode*> order;
  CollectContours(tree, order);
  size_t words = 1;
  for (const ClipperLib::PolyNode* node : order)
  {
    if (node->Contour.size() < 3)
      return false;
    for (const ClipperLib::IntPoint& p : node->Contour)
      if (!FitsInt32(p.X) || !FitsInt32(p.Y))
        return false;
    words += ContourWords(node->Contour);
  }
  if (order.empty() || words > size_t(OUTLINE_WORDS))
    return false;

  tMpafPolygon* header = buffer;
  for (const ClipperLib::PolyNode* node : order)
  {
    const bool hole = node->IsHole();
    header = WriteContour(header, node->Contour, hole ? tMpafPolygon::FLAG_CONNECTED
                                                      : tMpafPolygon::FLAG_OUTER | tMpafPolygon::FLAG_CONNECTED,
                          !hole);
  }
  header->count = 0;
  header->flags = 0;
  return true;
}

bool cPlotSpline::GetOutline(const tCubicSpline& spline, int width, int distance, std::vector<tPoint>& points)
{
  points.clear();
  const int64_t grown = int64_t(width) + 2 * int64_t(distance);
  if (grown <= 0 || grown > INT32_MAX)
    return false;
  std::unique_ptr<tMpafPolygon, decltype(&std::free)> buffer(NewMpafPolygon(OUTLINE_WORDS), &std::free);
  const tPoint control[4] = {spline.p0, spline.p1, spline.p2, spline.p3};
  if (!buffer || !GetOutline(control, int(grown), buffer.get()))
    return false;
  buffer->AppendPointsTo(points);
  points.pop_back();
  return true;
}
