// Polygon buffers for the tests of the polygon engine and its users: a buffer
// that frees itself, and one built from closed contours.
#pragma once

#include "polygonengine.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace TalvoTest
{
struct tFreePolygonBuffer
{
  void operator()(tMpafPolygon* p) const { std::free(p); }
};
// A polygon buffer from NewMpafPolygon, freed when it goes.
using tPolygonBuffer = std::unique_ptr<tMpafPolygon, tFreePolygonBuffer>;

// A buffer of closed contours (points without the closing repetition); the
// first contour is the outer one, the others its holes.
inline tPolygonBuffer ContourBuffer(const std::vector<std::vector<tMpafPoint>>& contours)
{
  int words = 1;
  for (const auto& c : contours)
    words += int(c.size()) + 2;
  tPolygonBuffer buffer(NewMpafPolygon(words, 1));
  tMpafPolygon* at = buffer.get();
  bool first = true;
  for (const auto& c : contours)
  {
    for (size_t i = 0; i < c.size(); ++i)
      at->Point(int(i)) = c[i];
    at->flags = first ? tMpafPolygon::FLAG_OUTER : 0;
    first = false;
    at = at->CloseContour(int(c.size()));
  }
  return buffer;
}

// Clockwise (y upwards) resp. counter-clockwise squares.
inline std::vector<tMpafPoint> ClockwiseSquare(int x0, int y0, int x1, int y1)
{
  return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}
inline std::vector<tMpafPoint> CounterClockwiseSquare(int x0, int y0, int x1, int y1)
{
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}
}  // namespace TalvoTest
