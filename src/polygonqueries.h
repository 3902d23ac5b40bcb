// The convex decomposition of polygon buffers, and the scan-line crossings
// and hatch lines with which line-based outputs fill a buffer. The questions
// asked of a buffer (area, orientation, containment, distances, overlap) are
// members of tMpafPolygon; their definitions are in polygonqueries.cpp.
//
// All coordinates are integer internal units. The scan-line and outline
// walks pass over the compact circle and thick-line contours.
#pragma once

#include "polygonengine.h"

#include <cstdint>
#include <vector>

// ---------------------------------------------------------------------------
// Convex decomposition
// ---------------------------------------------------------------------------

// Splits each contour of the buffer (the first, or all) into convex pieces
// of the contour's orientation by growing fans of ears. Answers a new buffer
// (free() it) of the pieces (flags 0), or null when no splitting was needed
// (one convex piece per contour, or only triangles). The input is unchanged.
tMpafPolygon* DecomposeMpafPolygon(const tMpafPolygon& buffer, bool allContours);

// The working state of one decomposition.
class cMpafConvexSplitter
{
public:
  cMpafConvexSplitter() = default;
  cMpafConvexSplitter(const cMpafConvexSplitter&) = delete;
  cMpafConvexSplitter& operator=(const cMpafConvexSplitter&) = delete;
  ~cMpafConvexSplitter();

  // The decomposition itself (see DecomposeMpafPolygon).
  tMpafPolygon* Split(const tMpafPolygon& buffer, bool allContours);

  // Live vertices of the current contour (indices run cyclically over its
  // distinct vertices).
  int NextLive(int index) const;
  int PreviousLive(int index) const;
  int LiveCount() const;

private:
  const tMpafPoint& P(int index) const { return m_Contour->Point(index); }
  void SplitContour();
  void CopySmallContour();
  void WriteRemainder();
  bool IsEmptyEar();
  void EmitFan();
  void WritePiece(const std::vector<tMpafPoint>& points);
  void EnsureRoom(int entries);

  const tMpafPolygon* m_Contour = nullptr;
  std::vector<uint8_t> m_CutOff;
  tMpafPolygon* m_Output = nullptr;
  size_t m_OutputWords = 0;
  tMpafPolygon* m_OutputPos = nullptr;
  tMpafPolygon* m_Triangle = nullptr;
  std::vector<tMpafPoint> m_Fan;
  int m_Pieces = 0;
  int m_VertexCount = 0;
  int m_I0 = 0;
  int m_I1 = 0;
  int m_I2 = 0;
  bool m_Negative = false;
  bool m_Result = false;
};

// True when the turn is 0 (collinear) or when it is a right turn (-1) on a
// negative (clockwise) contour, resp. a left turn on a positive one.
bool TurnAgrees(int turn, bool negative);

// ---------------------------------------------------------------------------
// Scan-line crossings and hatch filling
// ---------------------------------------------------------------------------

// A growable array of int32 values in one C-allocated block. Access at or
// beyond the capacity enlarges it: to index + 1 entries on the first
// allocation, to index + (index + 1) / 8 + 11 entries later; new entries
// are zeroed when the zero-fill flag is set.
class GrowIntArray
{
public:
  GrowIntArray() = default;
  // Room for `capacity` values up front (none when not above 0).
  explicit GrowIntArray(int capacity);
  GrowIntArray(const GrowIntArray&) = delete;
  GrowIntArray& operator=(const GrowIntArray&) = delete;
  ~GrowIntArray();

  // The value at index (0 or above), growing the array when needed.
  int32_t& operator[](int index);
  int Capacity() const { return m_Capacity; }
  int32_t* Data() { return m_Values; }
  const int32_t* Data() const { return m_Values; }
  bool ZeroFill() const { return m_ZeroFill; }
  void SetZeroFill(bool zeroFill) { m_ZeroFill = zeroFill; }

private:
  int m_Capacity = 0;
  int32_t* m_Values = nullptr;
  bool m_ZeroFill = false;
};

// Ascending exchange sort of the first n values, ending after a pass
// without exchanges.
void SortCrossings(int32_t* values, int n);

// A polygon buffer (not owned) with the crossing list of its scan lines.
class cPolygonCalculator
{
public:
  // The crossing list starts with room for `crossingCapacity` values.
  cPolygonCalculator(const tMpafPolygon* polygon, int crossingCapacity);
  cPolygonCalculator(const cPolygonCalculator&) = delete;
  cPolygonCalculator& operator=(const cPolygonCalculator&) = delete;
  virtual ~cPolygonCalculator();

  const tMpafPolygon* Polygon() const { return m_Polygon; }
  void SetPolygon(const tMpafPolygon* polygon) { m_Polygon = polygon; }

  // Crossings of every contour with the line y = Y resp. x = X; the list
  // then holds their x (resp. y) values in ascending order. A vertex on the
  // line counts when the other end of its edge lies above (resp. right of)
  // it; an edge on the line adds nothing. The buffer is only read.
  int CrossingsAtY(int y);
  int CrossingsAtX(int x);
  int32_t Crossing(int index) const { return m_Crossings.Data()[index]; }
  const GrowIntArray& Crossings() const { return m_Crossings; }

private:
  template <bool alongX>
  int Crossings(int line);

  const tMpafPolygon* m_Polygon;
  GrowIntArray m_Crossings;
};

// Turns a buffer into line requests: hatch lines across it and its outline.
// Derived drawers send the lines where they belong (DrawLine).
class cPolygonDrawer : public cPolygonCalculator
{
public:
  cPolygonDrawer(const tMpafPolygon* polygon, int crossingCapacity, int clipXMin, int clipYMin, int clipXMax,
                 int clipYMax);

  // One line request in the buffer's units.
  virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;

  // Horizontal fill lines on the hatch grid (every `step` units from the
  // hatch origin; every integer row when step <= 1), and with `cross` 1 also
  // vertical ones, limited to the clip box; only runs longer than
  // `minimumLength` are drawn.
  void Hatch(int cross, int step, int minimumLength);
  // The edges of the selected contours (0: all; k: the k-th outer contour;
  // -k: the k-th hole).
  void DrawOutline();

  void SetHatchOrigin(int x, int y)
  {
    m_HatchOriginX = x;
    m_HatchOriginY = y;
  }
  void SetSelectedContour(int selection) { m_SelectedContour = selection; }
  void SetClipBox(int xMin, int yMin, int xMax, int yMax);
  int ClipXMin() const { return m_ClipXMin; }
  int ClipYMin() const { return m_ClipYMin; }
  int ClipXMax() const { return m_ClipXMax; }
  int ClipYMax() const { return m_ClipYMax; }

private:
  int m_ClipXMin;
  int m_ClipYMin;
  int m_ClipXMax;
  int m_ClipYMax;
  int m_HatchOriginX = 0;
  int m_HatchOriginY = 0;
  int m_SelectedContour = 0;
};
