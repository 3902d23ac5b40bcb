#include "pourcalculator.h"

#include "polygonqueries.h"

#include <cstdlib>
#include <memory>

namespace
{
struct tFreeBuffer
{
  void operator()(tMpafPolygon* buffer) const { std::free(buffer); }
};
using tBuffer = std::unique_ptr<tMpafPolygon, tFreeBuffer>;

// Room for a circle or stadium outline of at most 256 segments.
constexpr int SHAPE_ROOM = 600;
}  // namespace

cPourCalculator::cPourCalculator(const tMpafPolygon* outline, bool validate, bool jitter)
  : m_Set(outline, validate, jitter)
{
}

bool cPourCalculator::IsInvalid(tPoint& first, tPoint& second) const
{
  return m_Set.GetErrorLocation(first, second);
}

void cPourCalculator::Subtract(const tMpafPolygon* region)
{
  if (!region)
    return;
  for (const tMpafPolygon* c = region; !c->IsEnd(); c = c->Next())
    SubtractContour(*c);
}

void cPourCalculator::SubtractContour(const tMpafPolygon& contour)
{
  tBuffer piece;
  switch (contour.GetKind())
  {
  case 'c':
    piece.reset(NewMpafPolygon(SHAPE_ROOM));
    piece->AddCircle(contour.Point(0).x, contour.Point(0).y, 2 * contour.Point(1).x, -1);
    break;
  case 'l':
    piece.reset(NewMpafPolygon(SHAPE_ROOM));
    piece->AddThickLine(contour.Point(0).x, contour.Point(0).y, contour.Point(1).x, contour.Point(1).y,
                        contour.Point(2).x, -1);
    break;
  default:
  {
    if (contour.count < 4)
      return;
    piece.reset(NewMpafPolygon(contour.count));
    tMpafPolygon* p = piece.get();
    p->count = contour.count;
    p->flags = 0;
    for (int i = 0; i < contour.count; ++i)
      p->Point(i) = contour.Point(i);
    p->Terminate();
    break;
  }
  }
  if (!piece || piece->IsEnd() || piece->count < 4)
    return;
  if (!piece->HasNegativeOrientation())
    piece->Reverse();
  // The cutting takes convex pieces only.
  tBuffer pieces(DecomposeMpafPolygon(*piece, false));
  m_Set.Cut(pieces ? pieces.get() : piece.get());
}

void cPourCalculator::RemoveAreasInside(const tMpafPolygon* points)
{
  if (points)
    m_Set.DropContoursInside(points);
}

void cPourCalculator::BeginConnections()
{
  if (m_Connections)
    return;
  m_Connections = true;
  if (!m_Set.IsOrganized())
    m_Set.Organize();
}

bool cPourCalculator::MarkConnection(int x, int y, bool spoke, int objectNumber, int cx, int cy, int radius)
{
  if (!m_Connections)
    BeginConnections();
  return m_Set.MarkConnected(x, y, spoke, objectNumber, cx, cy, radius);
}

tMpafPolygon* cPourCalculator::Result(bool orphans, int hatchSpacing, int originX, int originY)
{
  if (!m_Set.IsOrganized())
    m_Set.Organize();
  return m_Set.ToMpafPolygon(orphans || !m_Connections, hatchSpacing, originX, originY);
}
