// The pour calculator of the polygon engine: the copper of a polygon pour,
// computed from its outline by subtracting regions, marking the areas that
// connect to the signal and handing back the areas that remain.
#pragma once

#include "polygonengine.h"

#include <cstdint>

class cPourCalculator
{
public:
  // The outline is one contour (copied). With `validate` an outline that
  // crosses itself makes an invalid calculator (see IsInvalid); with
  // `jitter` subtracted regions are grown by a tiny varying amount, so that
  // edges of neighbouring regions do not coincide.
  cPourCalculator(const tMpafPolygon* outline, bool validate, bool jitter);
  cPourCalculator(const cPourCalculator&) = delete;
  cPourCalculator& operator=(const cPourCalculator&) = delete;

  // The outline crossed itself: answers true with two points that show where.
  bool IsInvalid(tPoint& first, tPoint& second) const;
  // 0, or the number of the internal polygon error that abandoned the
  // calculation (the result is then empty).
  int InternalError() const { return m_Set.InternalError(); }

  // Removes the region (any contours, convex or not, either orientation;
  // circle and thick-line contours included) from the result areas.
  void Subtract(const tMpafPolygon* region);
  // Removes the result areas whose first vertex lies inside the contours of
  // the point buffer.
  void RemoveAreasInside(const tMpafPolygon* points);
  // Starts the connection marking; only the first call counts. Areas that no
  // MarkConnection reaches are orphans from then on.
  void BeginConnections();
  // Marks the result area that contains (x, y) as connected. A spoke mark
  // carries the circle (cx, cy, radius) of its thermal: an area marked only
  // through spokes that lies wholly within its circle is dropped.
  bool MarkConnection(int x, int y, bool spoke, int objectNumber, int cx, int cy, int radius);
  // The result as a new buffer (free with free()): orphans are dropped unless
  // `orphans` is set or no connection marking was started; with a hatch
  // spacing, areas lying inside one cell of the hatch grid (origin x, y) are
  // dropped. Only one result can be taken.
  tMpafPolygon* Result(bool orphans, int hatchSpacing, int originX, int originY);

private:
  void SubtractContour(const tMpafPolygon& contour);

  tMpafPolygonSet m_Set;
  bool m_Connections = false;
};
