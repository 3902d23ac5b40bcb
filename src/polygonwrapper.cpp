// Rebuilding a pen-drawn polygon area from its outline edges and fill lines,
// each widened to a band of the pen's width by Clipper's offsetting.
#include "polygonwrapper.h"

#include "cstools.h"
#include "messages.h"
#include "polygonqueries.h"

#include <cmath>
#include <new>

namespace
{
const char* const kContext = "polygonwrapper";

// Compact circle and thick-line contours have no edges of their own.
bool HasEdges(const tMpafPolygon& contour)
{
  return !contour.IsCircle() && !contour.IsThickLine();
}
} // namespace

cPolygonWrapper::cPolygonWrapper(const tMpafPolygon* polygon)
    : m_Polygon(polygon), m_Calculator(new cPolygonCalculator(polygon, 20))
{
  Rebuild();
}

cPolygonWrapper::~cPolygonWrapper() = default;

void cPolygonWrapper::Rebuild()
{
  m_InputPaths.clear();
  m_ResultPaths.clear();
  AddOutlineSegments();
}

void cPolygonWrapper::AddSegment(int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
  m_InputPaths.push_back({ClipperLib::IntPoint(x1, y1), ClipperLib::IntPoint(x2, y2)});
}

void cPolygonWrapper::AddOutlineSegments()
{
  if (!m_Polygon)
    return;
  for (const tMpafPolygon* c = m_Polygon; !c->IsEnd(); c = c->Next())
  {
    if (!HasEdges(*c))
      continue;
    for (int k = 0; k + 1 < c->count; ++k)
      AddSegment(c->Point(k).x, c->Point(k).y, c->Point(k + 1).x, c->Point(k + 1).y);
  }
}

int64_t cPolygonWrapper::FirstHatchLine(int64_t y) const
{
  if (m_HalfWidth <= 1)
    return y;
  // Start a grid line below y and step up along the grid.
  const double origin = m_FillOriginY;
  double line = std::trunc((double(y) - origin) / m_HalfWidth - 1) * m_HalfWidth + origin;
  while (line < double(y))
    line += m_HalfWidth;
  return int64_t(std::trunc(line));
}

void cPolygonWrapper::AddHatchSegments(int64_t yMin, int64_t yMax)
{
  // The half width is at least 1, so every step moves up by a whole unit.
  for (int64_t y = FirstHatchLine(yMin); y < yMax; y = int64_t(std::trunc(double(y) + m_HalfWidth)))
  {
    const int n = m_Calculator->CrossingsAtY(int(y));
    for (int k = 0; k + 1 < n; k += 2)
    {
      const int32_t x1 = m_Calculator->Crossing(k), x2 = m_Calculator->Crossing(k + 1);
      if (int64_t(x2) - x1 > 0)
        AddSegment(x1, y, x2, y);
    }
  }
}

void cPolygonWrapper::CollectSegments()
{
  // Starting from the outline each time keeps repeated computations from
  // piling up fill lines of earlier pen widths.
  Rebuild();
  int xMin, yMin, xMax, yMax;
  if (m_Polygon && m_Polygon->GetBoundingBox(xMin, yMin, xMax, yMax, true))
    AddHatchSegments(yMin, yMax);
}

void cPolygonWrapper::Offset(ClipperLib::ClipperOffset& offset)
{
  offset.ArcTolerance = m_ArcTolerance;
  offset.AddPaths(m_InputPaths, ClipperLib::jtRound, ClipperLib::etClosedLine);
}

bool cPolygonWrapper::ToPaths()
{
  try
  {
    CollectSegments();
    m_ResultPaths.clear();
    ClipperLib::ClipperOffset offset(2, 0.25);
    Offset(offset);
    offset.Execute(m_ResultPaths, m_HalfWidth);
    ClipperLib::SimplifyPolygons(m_ResultPaths, ClipperLib::pftEvenOdd);
    return true;
  }
  catch (const std::bad_alloc&)
  {
    m_ResultPaths.clear();
    OutOfMemory();
  }
  catch (const ClipperLib::clipperException&)
  {
    m_ResultPaths.clear();
    ShowError(TranslateInContext(kContext, "Error while processing polygons!"));
  }
  return false;
}

bool cPolygonWrapper::ToPolyTree()
{
  try
  {
    CollectSegments();
    m_ResultTree.Clear();
    ClipperLib::ClipperOffset offset(2, 0.25);
    Offset(offset);
    offset.Execute(m_ResultTree, m_HalfWidth);
    return true;
  }
  catch (const std::bad_alloc&)
  {
    m_ResultTree.Clear();
    OutOfMemory();
  }
  catch (const ClipperLib::clipperException&)
  {
    m_ResultTree.Clear();
    ShowError(TranslateInContext(kContext, "Error while processing polygons!"));
  }
  return false;
}
