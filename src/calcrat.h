// Polygon helpers of the routing grid and of the design-rule check: outlines
// become marked cells of a routing grid, grid points are tested against
// outlines, routed traces are followed through the grid's direction codes,
// and the intersection of two outlines is classified. The ratsnest
// calculator finds the shortest connections between the groups of a signal.
#pragma once

#include "polygonengine.h"

#include <cstdint>
#include <vector>

class cPolygonCalculator;

// The frame of a routing grid and the rasterisation of outlines into it.
// The grid's owner derives from it and keeps the cells: marking, unmarking
// and reading one cell are its virtual operations. One instance belongs to
// one routing run and its thread.
class cGridRasterizer
{
public:
  // Room of the crossing buffer; a scan line reaching it marks nothing.
  static constexpr int MAX_CROSSINGS = 60;
  // The single value left in the buffer by such a scan line.
  static constexpr int32_t OVERFLOW_CROSSING = 45054;

  cGridRasterizer() = default;
  cGridRasterizer(const cGridRasterizer&) = delete;
  cGridRasterizer& operator=(const cGridRasterizer&) = delete;
  virtual ~cGridRasterizer();

  // ---- The grid frame ----

  // Grid step in internal units (above 0).
  double step = 1;
  // Origin offsets: the grid line of index i lies at GridToCoordinate(i)
  // minus the offset of its axis.
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  // Offset of the shifted grid, deciding which cell a thin sliver gets.
  int32_t shiftOffset = 0;
  int layerCount = 1;
  // Marking mode 0 to 5 of the run.
  int markingMode = 0;

  // trunc(i * step + 0.5).
  int GridToCoordinate(int index) const;
  // floor(c / step).
  int CoordinateToGrid(int coordinate) const;

  // ---- Crossings of the current polygon ----

  // The polygon of the last fill (not owned).
  const tMpafPolygon* CurrentPolygon() const { return m_Polygon; }
  void SetCurrentPolygon(const tMpafPolygon* polygon) { m_Polygon = polygon; }
  int CrossingCount() const { return m_CrossingCount; }
  int32_t Crossing(int index) const { return m_Crossings[index]; }

  // Crossings of all contours with the line at y, sorted ascending; a vertex
  // where the outline turns back counts twice, a vertex passed through once.
  int ScanRow(int y);
  // Crossings of the first contour with the line at x.
  int ScanColumn(int x);
  // Crossings of the first contour with the line at y, the two intervals
  // meeting at an edge lying on the line joined into one.
  int ScanRowForPoint(int y);
  void SortCrossings();

  // ---- Fills and tests ----

  // Rows from the middle outward, then (marking mode 0) columns; the kinds
  // of the marked intervals follow the contour nesting.
  void FillPolygonOrthogonal(const tMpafPolygon& polygon);
  // The cells strictly inside the outline, row by row; with `testOnly`,
  // true at the first such cell instead of marking it.
  bool FillOrTestPolygon(const tMpafPolygon& polygon, bool testOnly);
  // The cells of the 45-degree grid inside the first contour. The polygon
  // is not changed.
  void FillPolygonDiagonal(const tMpafPolygon& polygon);
  // Marks (or unmarks) the cells strictly inside the scanner's polygon,
  // scanning across the narrower side of its box; a given polygon replaces
  // the scanner's.
  void FillPolygonCells(cPolygonCalculator& scanner, const tMpafPolygon* polygon, bool unmark);
  // Whether the point lies in or on the first contour.
  bool PointInPolygon(int x, int y, const tMpafPolygon& polygon);
  // Walks a trace from (x, y, layer) along the direction codes of its cells
  // to its end; answers the last corner, its layer and the final code in the
  // arguments. False when the code passed in is 0.
  bool FollowTrace(int& x, int& y, int& layer, int& code);

protected:
  // Marks one cell with a kind (0 normal, 1 and 10 special cases, the
  // interval kinds of the orthogonal fill) by the run's marking mode.
  virtual void MarkCell(int column, int row, int kind) = 0;
  virtual void UnmarkCell(int column, int row) = 0;
  // The state byte of a cell; its low four bits hold a direction code 6 to
  // 15 on a trace, a value below 6 elsewhere.
  virtual uint8_t CellState(int column, int row, int layer) const = 0;

private:
  int Scan(const tMpafPolygon& polygon, int line, bool vertical, bool allContours, bool joinFlatEdges);
  bool Record(int32_t value);
  void FillRow(int y, int row);
  void FillColumn(int x, int column);
  void FillDiagonal(int coordinate, int j, bool secondPass);
  int FirstLineAbove(int coordinate, int32_t offset) const;
  int LastLineBelow(int coordinate, int32_t offset) const;

  const tMpafPolygon* m_Polygon = nullptr;
  int32_t m_Crossings[MAX_CROSSINGS] = {};
  int m_CrossingCount = 0;
  int m_ContourCount = 0;
  int m_RotationSign = 1;
};

// Intersection of the first contours of two polygons (non-zero rule):
// 0 empty, 1 a single point, 2 two points, 3 an area. `result` (null, or a
// buffer that is freed) becomes a new buffer (free() it) holding the one
// intersection path, closed for kind 3; it is empty when the intersection
// is not exactly one path.
int IntersectionKind(const tMpafPolygon& polygon, const tMpafPolygon& other, tMpafPolygon*& result);

// ---- Ratsnest calculation ----
//
// A span byte packs a layer span: low nibble the first layer minus 1, high
// nibble the last layer minus 1 (0xF0 = layers 1 to 16); 1 is invalid.

// The span that joins two spans: from the nearer ends of the two when they
// do not overlap, else from the lower first layer to the higher one. 1 when
// either span is out of order.
uint8_t GetConnectingSpan(uint8_t a, uint8_t b);

struct tRatsnestPoint
{
  static constexpr uint8_t MARK_FIXED = 1;     // a via or a contact: never dropped by the limit
  static constexpr uint8_t MARK_REPEATED = 8;  // the place was entered more than once

  uint16_t group = 0;
  uint8_t span = 1;
  uint8_t marks = 0;
  int32_t x = 0;
  int32_t y = 0;
};

struct tRatsnestGroup
{
  int32_t candidatePoint = 0;  // the group's point nearest to the tree so far
  int32_t treePoint = 0;       // the tree's point it is nearest to
  int16_t bestDistance = 32767;
  uint8_t outside = 0;  // 1 while the group is not joined to the tree
  // The group's block of points [first, end).
  int32_t first = 0;
  int32_t end = 0;
};

// The minimum spanning tree over the connected groups of one signal: every
// group is a block of points (wire ends, vias, contacts) entered with
// AddPoint; NextAirwire then answers, one by one, the shortest connection
// that joins one more group to the tree (Prim's algorithm over groups).
// Distances are 16-bit steps of 8192 units plus 16; two points at one place
// in different groups cost the number of layer steps between them, so such
// a pair always wins. A calculator lives for one calculation and belongs to
// the thread that made it.
class cRatsnestCalculator
{
public:
  static constexpr int16_t NEVER = 32767;
  static constexpr int32_t NO_LIMIT = 2147483647;

  // Empty; the point limit from "Option.RatsnestLimit" (0: none), merging of
  // repeated places on.
  cRatsnestCalculator();
  cRatsnestCalculator(const cRatsnestCalculator&) = delete;
  cRatsnestCalculator& operator=(const cRatsnestCalculator&) = delete;
  ~cRatsnestCalculator();

  // No point limit and no merging (interactive routing).
  void SetUnlimited();
  void SetLimit(int32_t limit) { m_limit = limit > 0 ? limit : NO_LIMIT; }
  // Forgets the points; the allocations stay.
  void Reset();
  // False only when memory runs out.
  bool AddPoint(uint16_t group, int32_t x, int32_t y, bool fixed, uint8_t span);
  // Removes the points of every group that were entered more than once.
  void DropDuplicatePoints();
  // 0 without points, -1 when the distance matrix cannot be allocated
  // (after "Out of memory!"), 1 when ready for NextAirwire.
  int Prepare();
  // The next connection: the group joined and its point, the tree's group
  // and point, the distance and (when asked) the connecting span. False
  // when the tree is complete.
  bool NextAirwire(int& group, int& treeGroup, int& distance, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2,
                   uint8_t* span = nullptr);
  // The two groups of the closest pair of points in different groups.
  bool ShortestPair(int& group1, int& group2, int& distance) const;
  // The nearest point outside the nearest group; a snap distance above 0
  // (without rememberGroup) prefers a fixed point near the one found.
  bool FindNearestPoint(int32_t x, int32_t y, int32_t& outX, int32_t& outY, int32_t snapDistance,
                        bool rememberGroup);
  // Makes the group of the point nearest to (x, y) the excluded group.
  bool SelectNearestGroup(int32_t x, int32_t y);

  int Count() const { return m_count; }
  const tRatsnestPoint& Point(int index) const { return m_points[size_t(index)]; }
  int NearestGroup() const { return m_nearestGroup; }
  int16_t Distance(const tRatsnestPoint& p, const tRatsnestPoint& q) const;

private:
  int16_t MatrixDistance(int i, int j) const;
  bool Grow();
  void RemovePoint(int index);

  std::vector<tRatsnestGroup> m_groups;
  int m_current = -1;  // index into m_groups; -1 when the tree is complete
  std::vector<tRatsnestPoint> m_points;
  int32_t m_capacity = 0;
  int32_t m_limit = NO_LIMIT;
  int32_t m_count = 0;
  std::vector<int16_t> m_distances;
  uint16_t m_nearestGroup = 0;
  bool m_mergeRepeats = true;
};
