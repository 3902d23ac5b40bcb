// Routing-grid rasterisation of polygon outlines, grid point tests, trace
// following, the intersection kind of two outlines, and the ratsnest
// calculator.
#include "calcrat.h"

#include "geompolygon.h"
#include "polygonqueries.h"
#include "cstools.h"
#include "messages.h"
#include "optionvalues.h"

#include "clipper.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{
int Sign(int64_t v)
{
  return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

int64_t FloorDiv2(int64_t v)
{
  return v >= 0 ? v / 2 : -((-v + 1) / 2);
}

int Parity(int64_t v)
{
  return int(((v % 2) + 2) % 2);
}

// Visits the indices first..last from the middle outward: the middle, then
// alternately one further on the side `sign` (+1 above) and on the other,
// until an index passes `last`.
template <class F>
void VisitFromMiddle(int first, int last, int sign, F f)
{
  if (first > last)
    return;
  const int64_t middle = FloorDiv2(int64_t(first) + last);
  for (int64_t k = 0;; ++k)
  {
    const int64_t offset = k == 0 ? 0 : (k % 2 ? sign * ((k + 1) / 2) : -sign * (k / 2));
    const int64_t index = middle + offset;
    if (index > last)
      break;
    if (index >= first)
      f(int(index));
  }
}

// Steps of the planar direction codes 8 to 15.
struct tStep
{
  int dx;
  int dy;
};
constexpr tStep kPlanarSteps[8] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, -1}, {-1, 1}, {1, -1}};

// A trace walk stops after this many cell steps: a trace whose codes lead
// round in a circle has no end.
constexpr long kMaxTraceSteps = 1L << 26;
} // namespace

cGridRasterizer::~cGridRasterizer() = default;

int cGridRasterizer::GridToCoordinate(int index) const
{
  return int(std::trunc(index * step + 0.5));
}

int cGridRasterizer::CoordinateToGrid(int coordinate) const
{
  return int(std::floor(coordinate / step));
}

int cGridRasterizer::FirstLineAbove(int coordinate, int32_t offset) const
{
  return int(std::trunc((double(coordinate) + offset) / step)) + 1;
}

int cGridRasterizer::LastLineBelow(int coordinate, int32_t offset) const
{
  return int(std::trunc((double(coordinate) + offset - 1) / step));
}

bool cGridRasterizer::Record(int32_t value)
{
  if (m_CrossingCount + 1 >= MAX_CROSSINGS)
  {
    m_Crossings[0] = OVERFLOW_CROSSING;
    m_CrossingCount = 1;
    return false;
  }
  m_Crossings[m_CrossingCount++] = value;
  return true;
}

void cGridRasterizer::SortCrossings()
{
  ::SortCrossings(m_Crossings, m_CrossingCount);
}

int cGridRasterizer::Scan(const tMpafPolygon& polygon, int line, bool vertical, bool allContours, bool joinFlatEdges)
{
  // `across` is the coordinate compared with the line, `along` the one
  // recorded.
  auto across = [vertical](const tMpafPoint& p) { return vertical ? p.x : p.y; };
  auto along = [vertical](const tMpafPoint& p) { return vertical ? p.y : p.x; };
  m_CrossingCount = 0;
  int32_t flatEdges[MAX_CROSSINGS];
  int flatCount = 0;
  for (const tMpafPolygon* c = &polygon; !c->IsEnd(); c = c->Next())
  {
    if (c != &polygon && !allContours)
      break;
    if (c->IsCircle() || c->IsThickLine())
      continue;
    const int n = c->count;
    const tMpafPoint* pts = c->Points();
    // The direction of the last edge of non-zero length.
    int previousAcross = 0, previousAlong = 0;
    bool found = false;
    for (int i = n - 1; i >= 1 && !found; --i)
      if (pts[i].x != pts[i - 1].x || pts[i].y != pts[i - 1].y)
      {
        previousAcross = Sign(int64_t(across(pts[i])) - across(pts[i - 1]));
        previousAlong = Sign(int64_t(along(pts[i])) - along(pts[i - 1]));
        found = true;
      }
    if (!found)
    {
      if (n > 0 && (!Record(along(pts[0])) || !Record(along(pts[0]))))
        return m_CrossingCount;
      continue;
    }
    for (int i = 1; i < n; ++i)
    {
      const tMpafPoint& s = pts[i - 1];
      const tMpafPoint& e = pts[i];
      if (s.x == e.x && s.y == e.y)
        continue;
      const int dAcross = Sign(int64_t(across(e)) - across(s));
      const int dAlong = Sign(int64_t(along(e)) - along(s));
      bool ok = true;
      if (dAcross == 0)
      {
        // An edge parallel to the line: only a spike (two such edges running
        // against each other) records its start.
        if (previousAcross == 0 && dAlong != previousAlong)
          ok = Record(along(s));
        if (ok && joinFlatEdges && across(s) == line)
        {
          if (flatCount + 1 >= MAX_CROSSINGS)
          {
            m_Crossings[0] = OVERFLOW_CROSSING;
            m_CrossingCount = 1;
            return m_CrossingCount;
          }
          flatEdges[flatCount++] = std::min(along(s), along(e));
        }
      }
      else if (across(s) == line)
      {
        if (dAcross != previousAcross)
          ok = Record(along(s));
      }
      else if (across(e) == line)
        ok = Record(along(e));
      else if ((across(s) < line) != (across(e) < line))
      {
        const int32_t x = along(s) == along(e)
                              ? along(s)
                              : int32_t(std::trunc(along(s) + (double(line) - across(s)) *
                                                                  (double(along(e)) - along(s)) /
                                                                  (double(across(e)) - across(s))));
        ok = Record(x);
      }
      if (!ok)
        return m_CrossingCount;
      previousAcross = dAcross;
      previousAlong = dAlong;
    }
  }
  SortCrossings();
  // An edge on the line joins the interval ending at it with the next one.
  for (int f = 0; f < flatCount; ++f)
    for (int k = 1; k + 1 < m_CrossingCount; k += 2)
      if (m_Crossings[k] == flatEdges[f])
      {
        std::copy(m_Crossings + k + 2, m_Crossings + m_CrossingCount, m_Crossings + k);
        m_CrossingCount -= 2;
        break;
      }
  return m_CrossingCount;
}

int cGridRasterizer::ScanRow(int y)
{
  if (!m_Polygon)
    return m_CrossingCount = 0;
  return Scan(*m_Polygon, y, false, true, false);
}

int cGridRasterizer::ScanColumn(int x)
{
  if (!m_Polygon)
    return m_CrossingCount = 0;
  return Scan(*m_Polygon, x, true, false, false);
}

int cGridRasterizer::ScanRowForPoint(int y)
{
  if (!m_Polygon)
    return m_CrossingCount = 0;
  return Scan(*m_Polygon, y, false, false, true);
}

bool cGridRasterizer::PointInPolygon(int x, int y, const tMpafPolygon& polygon)
{
  int xMin, yMin, xMax, yMax;
  if (!polygon.GetBoundingBox(xMin, yMin, xMax, yMax) || y < yMin || y > yMax)
    return false;
  const int n = Scan(polygon, y, false, false, true);
  for (int k = (n / 2) * 2 - 2; k >= 0; k -= 2)
    if (m_Crossings[k] <= x)
      return x <= m_Crossings[k + 1];
  return false;
}

bool cGridRasterizer::FillOrTestPolygon(const tMpafPolygon& polygon, bool testOnly)
{
  m_Polygon = &polygon;
  int xMin, yMin, xMax, yMax;
  if (!polygon.GetBoundingBox(xMin, yMin, xMax, yMax, true))
    return false;
  const int lastRow = LastLineBelow(yMax, offsetY);
  for (int row = FirstLineAbove(yMin, offsetY); row <= lastRow; ++row)
  {
    const int n = ScanRow(GridToCoordinate(row) - offsetY);
    for (int k = 0; k + 1 < n; k += 2)
    {
      const int lastColumn = LastLineBelow(m_Crossings[k + 1], offsetX);
      for (int column = FirstLineAbove(m_Crossings[k], offsetX); column <= lastColumn; ++column)
      {
        if (testOnly)
          return true;
        MarkCell(column, row, 0);
      }
    }
  }
  return false;
}

void cGridRasterizer::FillPolygonOrthogonal(const tMpafPolygon& polygon)
{
  m_Polygon = &polygon;
  m_ContourCount = 0;
  for (const tMpafPolygon* c = &polygon; !c->IsEnd(); c = c->Next())
    ++m_ContourCount;
  int xMin, yMin, xMax, yMax;
  if (!polygon.GetBoundingBox(xMin, yMin, xMax, yMax, true))
    return;
  // Each scan line moves 1 unit away from the box's centre, off the grid
  // line itself.
  auto awayFromCentre = [](int line, double centre) {
    return line > centre ? line + 1 : (line < centre ? line - 1 : line);
  };
  const double centreY = (double(yMin) + yMax) / 2;
  const int firstRow = FirstLineAbove(yMin, offsetY);
  const int lastRow = LastLineBelow(yMax, offsetY);
  VisitFromMiddle(firstRow, lastRow, Parity(int64_t(firstRow) + lastRow) == 0 ? 1 : -1, [&](int row) {
    FillRow(awayFromCentre(GridToCoordinate(row) - offsetY, centreY), row);
  });
  if (markingMode != 0)
    return;
  const double centreX = (double(xMin) + xMax) / 2;
  const int lastColumn = LastLineBelow(xMax, offsetX);
  for (int column = FirstLineAbove(xMin, offsetX); column <= lastColumn; ++column)
    FillColumn(awayFromCentre(GridToCoordinate(column) - offsetX, centreX), column);
}

void cGridRasterizer::FillRow(int y, int row)
{
  const int c = ScanRow(y);
  if (c < 2)
    return;
  const std::vector<int32_t> crossings(m_Crossings, m_Crossings + c);
  int kind = m_ContourCount - 1;
  int kindStep = -1;
  int firstColumn = FirstLineAbove(crossings[0], offsetX);
  for (int k = 1; k < c; ++k)
  {
    if (kind == m_ContourCount - c / 2)
      kindStep = -kindStep;
    const int lastColumn = kindStep < 0 ? int(std::trunc((double(crossings[size_t(k)]) + offsetX) / step))
                                        : LastLineBelow(crossings[size_t(k)], offsetX);
    if (kind != 0 || lastColumn >= firstColumn)
    {
      VisitFromMiddle(firstColumn, lastColumn, 1, [&](int column) { MarkCell(column, row, kind); });
      firstColumn = lastColumn + 1;
    }
    else if (markingMode == kind)
    {
      // A sliver narrower than the grid step: the nearer of the two columns
      // around it.
      const double middle = (double(crossings[size_t(k - 1)]) + crossings[size_t(k)]) / 2;
      if (middle < double(GridToCoordinate(lastColumn)) - offsetX + shiftOffset)
      {
        MarkCell(lastColumn, row, 0);
        firstColumn = lastColumn;
      }
      else
        MarkCell(firstColumn, row, 0);
    }
    kind += kindStep;
  }
}

void cGridRasterizer::FillColumn(int x, int column)
{
  const int c = ScanColumn(x);
  const std::vector<int32_t> crossings(m_Crossings, m_Crossings + std::max(0, c));
  for (int k = 1; k < c; ++k)
  {
    const int firstRow = FirstLineAbove(crossings[size_t(k - 1)], offsetY);
    const int lastRow = LastLineBelow(crossings[size_t(k)], offsetY);
    if (firstRow <= lastRow)
      continue;
    const double middle = (double(crossings[size_t(k - 1)]) + crossings[size_t(k)]) / 2;
    if (middle < double(GridToCoordinate(lastRow)) - offsetY + shiftOffset)
      MarkCell(column, lastRow, 0);
    else
      MarkCell(column, firstRow, 0);
  }
}

void cGridRasterizer::FillPolygonDiagonal(const tMpafPolygon& polygon)
{
  if (polygon.IsEnd())
  {
    m_Polygon = &polygon;
    return;
  }
  // The frame is rotated on a copy of the first contour; the caller's
  // polygon stays as it is.
  const int n = polygon.count;
  std::vector<tMpafPolygon> copy(size_t(n) + 2);
  copy[0].count = n;
  copy[0].flags = polygon.flags;
  std::copy(polygon.Points(), polygon.Points() + n, copy[0].Points());
  copy[0].Terminate();
  tMpafPolygon& rotated = copy[0];
  m_Polygon = &rotated;
  for (int pass = 0; pass < 2; ++pass)
  {
    for (int i = 0; i < n; ++i)
    {
      tMpafPoint& p = rotated.Point(i);
      if (pass == 0)
      {
        const int64_t x = int64_t(p.x) + offsetX, y = int64_t(p.y) + offsetY;
        p = tMpafPoint{int32_t(x - y), int32_t(x + y)};
      }
      else
        p = tMpafPoint{p.y, int32_t(-int64_t(p.x))};
    }
    m_RotationSign = pass == 0 ? 1 : -1;
    int xMin, yMin, xMax, yMax;
    if (!rotated.GetBoundingBox(xMin, yMin, xMax, yMax))
      continue;
    const int last = CoordinateToGrid(yMax - 1);
    for (int j = CoordinateToGrid(yMin) + 1; j <= last; ++j)
      FillDiagonal(GridToCoordinate(j), j, pass == 1);
  }
  m_Polygon = &polygon;
}

void cGridRasterizer::FillDiagonal(int coordinate, int j, bool secondPass)
{
  if (ScanRow(coordinate) < 2)
    return;
  const int32_t c0 = m_Crossings[0], c1 = m_Crossings[1];
  const int d = CoordinateToGrid(c0);
  const int end = CoordinateToGrid(c1 - 1);
  const int f = Parity(int64_t(j) + d + 1);
  const int g = f == 1 ? d : d + 1;
  const int s = m_RotationSign;
  auto mark = [&](int i) { MarkCell((i + j * s) / 2, (j - i * s) / 2, 10); };
  int start = g + 1;
  if (end < g + 1)
  {
    const int h = GridToCoordinate(g);
    if (h >= c1)
      start = d - f;
    else if (c0 >= h)
    {
      mark(g + 1);
      return;
    }
    else
      return;
  }
  else if (secondPass)
    return;
  for (int i = start; i <= end; i += 2)
    mark(i);
}

void cGridRasterizer::FillPolygonCells(cPolygonCalculator& scanner, const tMpafPolygon* polygon, bool unmark)
{
  if (polygon)
    scanner.SetPolygon(polygon);
  const tMpafPolygon* p = scanner.Polygon();
  int xMin, yMin, xMax, yMax;
  if (!p || !p->GetBoundingBox(xMin, yMin, xMax, yMax, true))
    return;
  auto apply = [&](int column, int row) {
    if (unmark)
      UnmarkCell(column, row);
    else
      MarkCell(column, row, 0);
  };
  if (int64_t(xMax) - xMin < int64_t(yMax) - yMin)
  {
    const int lastColumn = LastLineBelow(xMax, offsetX);
    for (int column = FirstLineAbove(xMin, offsetX); column <= lastColumn; ++column)
    {
      const int n = scanner.CrossingsAtX(GridToCoordinate(column) - offsetX);
      for (int k = 0; k + 1 < n; k += 2)
      {
        const int lastRow = LastLineBelow(scanner.Crossing(k + 1), offsetY);
        for (int row = FirstLineAbove(scanner.Crossing(k), offsetY); row <= lastRow; ++row)
          apply(column, row);
      }
    }
    return;
  }
  const int lastRow = LastLineBelow(yMax, offsetY);
  for (int row = FirstLineAbove(yMin, offsetY); row <= lastRow; ++row)
  {
    const int n = scanner.CrossingsAtY(GridToCoordinate(row) - offsetY);
    for (int k = 0; k + 1 < n; k += 2)
    {
      const int lastColumn = LastLineBelow(scanner.Crossing(k + 1), offsetX);
      for (int column = FirstLineAbove(scanner.Crossing(k), offsetX); column <= lastColumn; ++column)
        apply(column, row);
    }
  }
}

bool cGridRasterizer::FollowTrace(int& x, int& y, int& layer, int& code)
{
  if (code == 0)
    return false;
  int cx = x, cy = y, cl = layer, current = code;
  long steps = 0;
  while (current >= 6)
  {
    if (current >= 8)
    {
      const tStep& d = kPlanarSteps[current - 8];
      for (;;)
      {
        if (++steps > kMaxTraceSteps)
          return false;
        cx += d.dx;
        cy += d.dy;
        const int next = CellState(cx, cy, cl) & 15;
        if (next != current)
        {
          x = cx;
          y = cy;
          current = next;
          break;
        }
      }
    }
    else
    {
      const int dl = current == 6 ? 1 : -1;
      for (;;)
      {
        if (++steps > kMaxTraceSteps)
          return false;
        cl += dl;
        const int next = CellState(cx, cy, cl) & 15;
        if (next != current || cl == 0 || cl == layerCount)
        {
          layer = cl;
          current = next;
          break;
        }
      }
    }
  }
  code = current;
  return true;
}

int IntersectionKind(const tMpafPolygon& polygon, const tMpafPolygon& other, tMpafPolygon*& result)
{
  ClipperLib::Clipper clipper;
  clipper.AddPath(PolygonToClipperPath(&polygon), ClipperLib::ptSubject, true);
  clipper.AddPath(PolygonToClipperPath(&other), ClipperLib::ptClip, true);
  ClipperLib::Paths solution;
  clipper.Execute(ClipperLib::ctIntersection, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  std::free(result);
  if (solution.size() != 1)
  {
    result = NewMpafPolygon(0, 1);
    return 0;
  }
  const ClipperLib::Path& path = solution[0];
  const int n = int(path.size());
  result = NewMpafPolygon(n, 2);
  if (!result)
    return 0;
  for (int i = 0; i < n; ++i)
    result->Point(i) = tMpafPoint{int32_t(path[size_t(i)].X), int32_t(path[size_t(i)].Y)};
  result->flags = 0;
  result->count = n;
  if (n >= 3)
  {
    result->CloseContour(-1);
    return 3;
  }
  result->Terminate();
  return n;
}

// ---- Ratsnest calculation ----

namespace
{
constexpr int32_t FIRST_CAPACITY = 254;
constexpr int64_t FAR_DISTANCE = 268296192;

int SpanFirst(uint8_t span)
{
  return span & 15;
}

int SpanLast(uint8_t span)
{
  return span >> 4;
}

uint8_t PackSpan(int first, int last)
{
  return uint8_t((first & 15) | (last & 15) << 4);
}

size_t MatrixIndex(int i, int j)
{
  const size_t low = size_t(std::min(i, j));
  const size_t high = size_t(std::max(i, j));
  return low + high * (high + 1) / 2;
}
}  // namespace

uint8_t GetConnectingSpan(uint8_t a, uint8_t b)
{
  const int af = SpanFirst(a), al = SpanLast(a);
  const int bf = SpanFirst(b), bl = SpanLast(b);
  if (af > al || bf > bl)
    return 1;
  if (bf >= al)
    return PackSpan(al, bf);
  if (af >= bl)
    return PackSpan(bl, af);
  if (bf < af)
    return PackSpan(bf, af);
  return PackSpan(af, bf);
}

cRatsnestCalculator::cRatsnestCalculator()
{
  SetLimit(g_RatsnestLimit);
}

cRatsnestCalculator::~cRatsnestCalculator() = default;

void cRatsnestCalculator::SetUnlimited()
{
  m_limit = NO_LIMIT;
  m_mergeRepeats = false;
}

void cRatsnestCalculator::Reset()
{
  m_count = 0;
  m_nearestGroup = 0;
  m_current = -1;
  m_groups.clear();
}

bool cRatsnestCalculator::Grow()
{
  const int64_t wanted = int64_t(m_capacity) + m_capacity / 2;
  try
  {
    if (wanted > NO_LIMIT)
      throw std::bad_alloc();
    m_points.resize(size_t(wanted));
  }
  catch (const std::bad_alloc&)
  {
    OutOfMemory();
    ShowError(TranslateInContext("cRatsnestCalculator", "Can't calculate Ratsnest!"));
    return false;
  }
  m_capacity = int32_t(wanted);
  return true;
}

void cRatsnestCalculator::RemovePoint(int index)
{
  std::copy(m_points.begin() + index + 1, m_points.begin() + m_count, m_points.begin() + index);
  --m_count;
}

bool cRatsnestCalculator::AddPoint(uint16_t group, int32_t x, int32_t y, bool fixed, uint8_t span)
{
  if (m_capacity == 0)
  {
    try
    {
      m_points.resize(FIRST_CAPACITY);
    }
    catch (const std::bad_alloc&)
    {
      return false;
    }
    m_capacity = FIRST_CAPACITY;
  }

  // A place already entered for the group at the end of the array.
  if (m_mergeRepeats)
    for (int i = m_count - 1; i >= 0 && m_points[size_t(i)].group == group; --i)
    {
      tRatsnestPoint& point = m_points[size_t(i)];
      if (point.x == x && point.y == y)
      {
        point.marks |= tRatsnestPoint::MARK_REPEATED;
        if (fixed)
          point.marks |= tRatsnestPoint::MARK_FIXED;
        return true;
      }
    }

  // The point limit is soft: free points make room, fixed ones never go.
  if (m_count >= m_limit && m_count > 0)
  {
    const tRatsnestPoint& last = m_points[size_t(m_count - 1)];
    const bool lastIsFree = !(last.marks & tRatsnestPoint::MARK_FIXED);
    if (!fixed && last.group == group)
      return true;
    if (m_count == m_limit)
    {
      for (int i = m_count - 1; i >= 0; --i)
      {
        const tRatsnestPoint& point = m_points[size_t(i)];
        if (point.marks & tRatsnestPoint::MARK_FIXED)
          continue;
        const bool before = i > 0 && m_points[size_t(i - 1)].group == point.group;
        const bool after = i + 1 < m_count && m_points[size_t(i + 1)].group == point.group;
        if (before || after)
        {
          RemovePoint(i);
          break;
        }
      }
    }
    else if (last.group == group && lastIsFree)
      RemovePoint(m_count - 1);
  }

  if (m_count >= m_capacity && !Grow())
    return false;
  tRatsnestPoint& point = m_points[size_t(m_count++)];
  point.group = group;
  point.marks = fixed ? tRatsnestPoint::MARK_FIXED : 0;
  point.x = x;
  point.y = y;
  point.span = span;
  return true;
}

void cRatsnestCalculator::DropDuplicatePoints()
{
  int kept = 0;
  for (int i = 0; i < m_count; ++i)
    if (!(m_points[size_t(i)].marks & tRatsnestPoint::MARK_REPEATED))
      m_points[size_t(kept++)] = m_points[size_t(i)];
  m_count = kept;
}

int16_t cRatsnestCalculator::Distance(const tRatsnestPoint& p, const tRatsnestPoint& q) const
{
  if (p.group == q.group)
    return NEVER;
  const double dx = double(p.x) - q.x;
  const double dy = double(p.y) - q.y;
  const int64_t d = int64_t(std::sqrt(dx * dx + dy * dy));
  if (d > 0)
    return d < FAR_DISTANCE ? int16_t((d >> 13) + 16) : int16_t(32766);
  // The same place: the layer steps between the two.
  const uint8_t span = GetConnectingSpan(p.span, q.span);
  return int16_t(std::max(0, SpanLast(span) - SpanFirst(span)));
}

int16_t cRatsnestCalculator::MatrixDistance(int i, int j) const
{
  return m_distances[MatrixIndex(i, j)];
}

int cRatsnestCalculator::Prepare()
{
  m_groups.clear();
  m_current = -1;
  if (m_count == 0)
    return 0;
  try
  {
    m_distances.assign(MatrixIndex(m_count - 1, m_count - 1) + 1, NEVER);
  }
  catch (const std::bad_alloc&)
  {
    OutOfMemory();
    return -1;
  }

  tRatsnestGroup group;
  group.first = 0;
  for (int i = 1; i <= m_count; ++i)
    if (i == m_count || m_points[size_t(i)].group != m_points[size_t(i - 1)].group)
    {
      group.end = i;
      group.candidatePoint = group.first;
      group.outside = m_groups.empty() ? 0 : 1;
      group.bestDistance = NEVER;
      m_groups.push_back(group);
      group.first = i;
    }
  m_current = 0;

  for (int j = 0; j < m_count; ++j)
    for (int i = 0; i <= j; ++i)
      m_distances[MatrixIndex(i, j)] = Distance(m_points[size_t(i)], m_points[size_t(j)]);
  return 1;
}

bool cRatsnestCalculator::NextAirwire(int& group, int& treeGroup, int& distance, int32_t& x1, int32_t& y1,
                                      int32_t& x2, int32_t& y2, uint8_t* span)
{
  if (m_current < 0)
    return false;
  const tRatsnestGroup& current = m_groups[size_t(m_current)];

  // The outside groups measured against the group joined last.
  int chosen = -1;
  for (size_t g = 0; g < m_groups.size(); ++g)
  {
    tRatsnestGroup& record = m_groups[g];
    if (!record.outside)
      continue;
    for (int j = record.first; j < record.end; ++j)
      for (int l = current.first; l < current.end; ++l)
      {
        const int16_t d = MatrixDistance(j, l);
        if (d < record.bestDistance)
        {
          record.bestDistance = d;
          record.candidatePoint = j;
          record.treePoint = l;
        }
      }
    if (chosen < 0 || record.bestDistance < m_groups[size_t(chosen)].bestDistance)
      chosen = int(g);
  }
  if (chosen < 0)
  {
    m_current = -1;
    return false;
  }
  tRatsnestGroup& joined = m_groups[size_t(chosen)];
  joined.outside = 0;
  m_current = chosen;
  if (joined.bestDistance == NEVER)
    return false;

  const tRatsnestPoint& candidate = m_points[size_t(joined.candidatePoint)];
  const tRatsnestPoint& tree = m_points[size_t(joined.treePoint)];
  group = candidate.group;
  treeGroup = tree.group;
  distance = joined.bestDistance;
  x1 = candidate.x;
  y1 = candidate.y;
  x2 = tree.x;
  y2 = tree.y;
  if (span)
    *span = GetConnectingSpan(candidate.span, tree.span);
  return true;
}

bool cRatsnestCalculator::ShortestPair(int& group1, int& group2, int& distance) const
{
  if (m_count < 2 || m_groups.empty())
    return false;
  int16_t best = NEVER;
  int bestI = -1, bestJ = -1;
  for (int i = 0; i < m_count; ++i)
    for (int j = i + 1; j < m_count; ++j)
    {
      const int16_t d = MatrixDistance(i, j);
      if (d < best)
      {
        best = d;
        bestI = i;
        bestJ = j;
      }
    }
  if (bestI < 0)
    return false;
  group1 = m_points[size_t(bestI)].group;
  group2 = m_points[size_t(bestJ)].group;
  distance = best;
  return true;
}

bool cRatsnestCalculator::FindNearestPoint(int32_t x, int32_t y, int32_t& outX, int32_t& outY,
                                           int32_t snapDistance, bool rememberGroup)
{
  tRatsnestPoint query;
  query.group = m_nearestGroup;
  query.span = 255;
  query.x = x;
  query.y = y;

  int16_t best = NEVER;
  int found = -1;
  for (int i = m_count - 1; i >= 0; --i)
  {
    const int16_t d = Distance(query, m_points[size_t(i)]);
    if (d < best)
    {
      best = d;
      found = i;
    }
  }
  if (found >= 0)
  {
    outX = m_points[size_t(found)].x;
    outY = m_points[size_t(found)].y;
    if (rememberGroup && m_points[size_t(found)].group != 0)
      m_nearestGroup = m_points[size_t(found)].group;
  }
  if (snapDistance == 0 || rememberGroup || found < 0)
    return found >= 0;

  // A fixed point close to the one found is preferred.
  query.x = outX;
  query.y = outY;
  int16_t snapBest = int16_t(std::min<int64_t>(NEVER, (int64_t(snapDistance) >> 13) + 16));
  for (int i = m_count - 1; i >= 0; --i)
  {
    const tRatsnestPoint& point = m_points[size_t(i)];
    if (!(point.marks & tRatsnestPoint::MARK_FIXED))
      continue;
    const int16_t d = Distance(query, point);
    if (d < snapBest)
    {
      snapBest = d;
      outX = point.x;
      outY = point.y;
    }
  }
  return true;
}

bool cRatsnestCalculator::SelectNearestGroup(int32_t x, int32_t y)
{
  m_nearestGroup = 0;
  int32_t outX = 0, outY = 0;
  return FindNearestPoint(x, y, outX, outY, 0, true);
}
