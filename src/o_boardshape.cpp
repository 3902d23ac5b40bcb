// Board shape detection: wire graphs of the outline layers, contours from
// their closed chains, the choice of the outline and the cutouts.

#include "o_boardshape.h"

#include "cstools.h"
#include "decomposer.h"
#include "geompolygon.h"
#include "geomutils.h"
#include "o_board.h"
#include "o_circle.h"
#include "o_element.h"
#include "o_hole.h"
#include "o_package.h"
#include "o_spline.h"
#include "o_wire.h"
#include "polygonengine.h"
#include "talvorc.h"

#include "clipper.hpp"

#include <QPainterPath>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <cmath>

namespace bg = boost::geometry;

namespace
{
constexpr int LAYER_MILLING_46 = 46;
// Largest step of an arc's approximation (5 degrees).
constexpr double kArcStepDegrees = 5.0;
// Points of a spline's curve in a chain.
constexpr int kSplineSteps = 72;

using tRing = std::vector<tPoint>;  // closed: the last point repeats the first
using tBgPoint = bg::model::d2::point_xy<double>;
using tBgPolygon = bg::model::polygon<tBgPoint, false, true>;  // counter-clockwise, closed
using tBgMultiPolygon = bg::model::multi_polygon<tBgPolygon>;

tRing RingOf(const tMpafPolygon* contour)
{
  tRing ring;
  if (contour && !contour->IsEnd())
    contour->AppendPointsTo(ring);
  return ring;
}

tMpafBuffer BufferOf(const tRing& ring)
{
  tMpafBuffer buffer(NewMpafPolygon(int(ring.size()) + 1));
  if (!buffer)
    return buffer;
  for (const tPoint& p : ring)
    buffer->AddPoint(p);
  buffer->CloseContour(-1);
  return buffer;
}

// Twice the signed area; positive for counter-clockwise rings (y upwards).
double SignedArea2(const tRing& ring)
{
  double sum = 0;
  for (size_t i = 1; i < ring.size(); ++i)
    sum += double(ring[i - 1].x) * ring[i].y - double(ring[i].x) * ring[i - 1].y;
  return sum;
}

void OrientPositively(tRing& ring)
{
  if (SignedArea2(ring) < 0)
    std::reverse(ring.begin(), ring.end());
}

tBgPolygon BgPolygonOf(const tRing& ring)
{
  tBgPolygon polygon;
  for (const tPoint& p : ring)
    bg::append(polygon.outer(), tBgPoint(p.x, p.y));
  return polygon;
}

bool IsValidRing(const tRing& ring)
{
  if (ring.size() < 4)
    return false;
  return bg::is_valid(BgPolygonOf(ring));
}

int DistinctPointCount(const tRing& ring)
{
  std::vector<std::pair<int32_t, int32_t>> points;
  for (const tPoint& p : ring)
    points.emplace_back(p.x, p.y);
  std::sort(points.begin(), points.end());
  return int(std::unique(points.begin(), points.end()) - points.begin());
}

struct tBox
{
  int64_t x1, y1, x2, y2;
};

tBox BoxOf(const tRing& ring)
{
  tBox box{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
  for (const tPoint& p : ring)
  {
    box.x1 = std::min<int64_t>(box.x1, p.x);
    box.y1 = std::min<int64_t>(box.y1, p.y);
    box.x2 = std::max<int64_t>(box.x2, p.x);
    box.y2 = std::max<int64_t>(box.y2, p.y);
  }
  return box;
}

int TurnOf(tPoint a, tPoint b, tPoint c)
{
  const double v = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
  return v > 0 ? 1 : v < 0 ? -1 : 0;
}

bool OnSegment(tPoint a, tPoint b, tPoint p)
{
  return TurnOf(a, b, p) == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
         std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
}

// Whether the segments a-b and c-d have a point in common.
bool SegmentsMeet(tPoint a, tPoint b, tPoint c, tPoint d)
{
  const int o1 = TurnOf(a, b, c), o2 = TurnOf(a, b, d);
  const int o3 = TurnOf(c, d, a), o4 = TurnOf(c, d, b);
  if (o1 * o2 < 0 && o3 * o4 < 0)
    return true;
  return (o1 == 0 && OnSegment(a, b, c)) || (o2 == 0 && OnSegment(a, b, d)) || (o3 == 0 && OnSegment(c, d, a)) ||
         (o4 == 0 && OnSegment(c, d, b));
}

// 1 inside, 0 on the boundary, -1 outside.
int PointLocation(const tRing& ring, tPoint p)
{
  bool inside = false;
  for (size_t i = 1; i < ring.size(); ++i)
  {
    const tPoint a = ring[i - 1], b = ring[i];
    if (OnSegment(a, b, p))
      return 0;
    if ((a.y > p.y) != (b.y > p.y))
    {
      const double x = a.x + (double(p.y) - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
      if (p.x < x)
        inside = !inside;
    }
  }
  return inside ? 1 : -1;
}

// The bounding boxes meet and an edge of one crosses the other or a point of
// one lies inside the other.
bool Overlaps(const tRing& a, const tRing& b)
{
  const tBox ba = BoxOf(a), bb = BoxOf(b);
  if (ba.x2 < bb.x1 || bb.x2 < ba.x1 || ba.y2 < bb.y1 || bb.y2 < ba.y1)
    return false;
  for (size_t i = 1; i < a.size(); ++i)
    for (size_t j = 1; j < b.size(); ++j)
      if (SegmentsMeet(a[i - 1], a[i], b[j - 1], b[j]))
        return true;
  return (!b.empty() && PointLocation(a, b.front()) > 0) || (!a.empty() && PointLocation(b, a.front()) > 0);
}

// Every point of the inner ring inside the outer one or on its boundary.
bool Contains(const tRing& outer, const tRing& inner)
{
  for (const tPoint& p : inner)
    if (PointLocation(outer, p) < 0)
      return false;
  return true;
}

// The points a wire contributes to a chain: from its start up to, but not
// including, its end.
void AppendWirePoints(const oWire& wire, tRing& points)
{
  if (const oSpline* spline = wire.AsSpline())
  {
    const QVector<tPoint> curve = SplinePoints(spline->Curve(), kSplineSteps);
    for (int i = 0; i + 1 < curve.size(); ++i)
      points.push_back(curve[i]);
    return;
  }
  const tPoint start = wire.GetEndPoint(0);
  points.push_back(start);
  if (!wire.IsCurved() || wire.IsZeroLength())
    return;
  double cx = 0, cy = 0, radius = 0;
  wire.GetArcCenter(cx, cy, radius);
  const double sweep = wire.GetCurveRadians();
  const int steps = std::max(1, int(std::ceil(std::fabs(wire.GetCurveDegrees()) / kArcStepDegrees - 1e-9)));
  const double startAngle = std::atan2(double(start.y) - cy, double(start.x) - cx);
  for (int i = 1; i < steps; ++i)
  {
    const double angle = startAngle + sweep * i / steps;
    points.push_back(tPoint{RoundToInt(cx + radius * std::cos(angle)), RoundToInt(cy + radius * std::sin(angle))});
  }
}

// The contours of one closed chain of the graph (Algorithms: expansion into
// wire lists, orientation, points, validity).
void ChainToPolygons(const QVector<tPoint>& chain, const cWireGraph& graph, std::vector<tRing>& contours)
{
  std::vector<std::vector<oWire*>> lists(1);
  auto extend = [&](tPoint a, tPoint b) {
    const int edge = graph.FindEdge(graph.FindVertex(a), graph.FindVertex(b));
    if (edge < 0)
      return false;
    const QVector<oWire*>& wires = graph.Edge(edge).wires;
    if (wires.isEmpty())
      return false;
    if (lists.size() * size_t(wires.size()) > size_t(oBoardShape::CHAIN_LIMIT))
      return false;
    std::vector<std::vector<oWire*>> extended;
    for (int w = 1; w < wires.size(); ++w)
      for (std::vector<oWire*> list : lists)
      {
        list.push_back(wires[w]);
        extended.push_back(std::move(list));
      }
    for (std::vector<oWire*>& list : lists)
      list.push_back(wires[0]);
    for (std::vector<oWire*>& list : extended)
      lists.push_back(std::move(list));
    return true;
  };
  for (int i = 1; i < chain.size(); ++i)
    if (!extend(chain[i - 1], chain[i]))
      return;
  if (chain.size() >= 3)
  {
    if (!extend(chain.last(), chain.first()))
      return;
  }
  else
  {
    std::vector<oWire*> all;
    for (const std::vector<oWire*>& list : lists)
      all.insert(all.end(), list.begin(), list.end());
    lists.assign(1, all);
  }

  for (const std::vector<oWire*>& list : lists)
  {
    if (list.size() < 2)
      continue;
    // Oriented copies: each wire begins where the previous one ends.
    std::vector<std::unique_ptr<oWire>> oriented;
    for (size_t i = 0; i < list.size(); ++i)
    {
      std::unique_ptr<oAny> copy(list[i]->Duplicate());
      std::unique_ptr<oWire> wire(copy && copy->AsWire() ? copy.release()->AsWire() : nullptr);
      if (!wire)
        return;
      bool reverse;
      if (i == 0)
      {
        const tPoint end = wire->GetEndPoint(1);
        reverse = end != list[1]->GetEndPoint(0) && end != list[1]->GetEndPoint(1);
      }
      else
        reverse = wire->GetEndPoint(0) != oriented.back()->GetEndPoint(1);
      if (reverse)
        wire->Reverse();
      oriented.push_back(std::move(wire));
    }
    tRing points;
    for (const std::unique_ptr<oWire>& wire : oriented)
      AppendWirePoints(*wire, points);
    tMpafBuffer buffer = BufferOf(points);
    tRing ring = RingOf(buffer.get());
    if (DistinctPointCount(ring) < 3)
      continue;
    OrientPositively(ring);
    if (IsValidRing(ring))
      contours.push_back(std::move(ring));
  }
}

// The closed chains of a graph; none when it has more than the limit.
QVector<QVector<tPoint>> ClosedChains(const cWireGraph& graph)
{
  if (graph.Loops(oBoardShape::CHAIN_LIMIT + 1).size() > oBoardShape::CHAIN_LIMIT)
    return {};
  return graph.ClosedOutlines(oBoardShape::CHAIN_LIMIT + 1);
}

// The contours of a layer: its closed chains, then its filled circles.
std::vector<tRing> CollectLayerContours(oBoard& board, const cWireGraph* graph, int layer)
{
  std::vector<tRing> contours;
  if (graph)
    for (const QVector<tPoint>& chain : ClosedChains(*graph))
      ChainToPolygons(chain, *graph, contours);
  for (oAny* object : board.Children().ToVector())
  {
    const oCircle* circle = object ? object->AsCircle() : nullptr;
    if (!circle || circle->GetLayer() != layer)
      continue;
    oCircle filled(*circle);
    filled.SetWidth(0);
    tMpafBuffer buffer(NewMpafPolygon(1024));
    if (!buffer || !filled.AddOutlinePolygon(buffer.get(), 0, layer, 0))
      continue;
    tRing ring = RingOf(buffer.get());
    OrientPositively(ring);
    if (IsValidRing(ring))
      contours.push_back(std::move(ring));
  }
  return contours;
}

// The outline: the contours must form one group of overlapping contours, in
// which one contour contains every other.
int SelectOutline(const std::vector<tRing>& contours)
{
  const int n = int(contours.size());
  if (n == 0)
    return -1;
  std::vector<int> group(n, -1);
  int groups = 0;
  for (int start = 0; start < n; ++start)
  {
    if (group[start] >= 0)
      continue;
    std::vector<int> stack{start};
    group[start] = groups;
    while (!stack.empty())
    {
      const int c = stack.back();
      stack.pop_back();
      for (int other = 0; other < n; ++other)
        if (group[other] < 0 && Overlaps(contours[c], contours[other]))
        {
          group[other] = groups;
          stack.push_back(other);
        }
    }
    ++groups;
  }
  if (groups != 1)
    return -1;
  for (int candidate = 0; candidate < n; ++candidate)
  {
    bool all = true;
    for (int other = 0; other < n && all; ++other)
      all = other == candidate || Contains(contours[candidate], contours[other]);
    if (all)
      return candidate;
  }
  return -1;
}

// The hole's drill circle on the Dimension layer, mapped through the
// placement when given.
tMpafBuffer HoleOutline(const oHole& hole, const tTransform* placement)
{
  tMpafBuffer buffer(NewMpafPolygon(1024));
  if (!buffer || !hole.AddHoleOutline(buffer.get(), 0, LAYER_DIMENSION, 0) || buffer->IsEnd())
    return nullptr;
  if (placement)
    buffer->TransformPoints(*placement);
  return buffer;
}

// The even-odd union of the cutouts.
std::vector<tRing> UniteCutouts(const std::vector<tMpafBuffer>& cutouts)
{
  ClipperLib::Clipper clipper;
  for (const tMpafBuffer& cutout : cutouts)
  {
    const tClipperPath path = PolygonToClipperPath(cutout.get());
    if (path.size() >= 3)
      clipper.AddPath(path, ClipperLib::ptSubject, true);
  }
  ClipperLib::Paths united;
  clipper.Execute(ClipperLib::ctUnion, united, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
  std::vector<tRing> rings;
  for (const ClipperLib::Path& path : united)
  {
    tMpafBuffer buffer(ClipperPathToPolygon(path));
    tRing ring = RingOf(buffer.get());
    if (ring.size() >= 4)
      rings.push_back(std::move(ring));
  }
  return rings;
}

// Whether taking one of the cutouts out of the outline leaves more than one
// piece.
bool CutoutsSplit(const tRing& outline, const std::vector<tRing>& cutouts)
{
  tBgPolygon board = BgPolygonOf(outline);
  bg::correct(board);
  for (const tRing& cutout : cutouts)
  {
    tBgPolygon hole = BgPolygonOf(cutout);
    bg::correct(hole);
    tBgMultiPolygon pieces;
    try
    {
      bg::difference(board, hole, pieces);
    }
    catch (const std::exception&)
    {
      continue;
    }
    if (pieces.size() > 1)
      return true;
  }
  return false;
}

void AddRingToPath(QPainterPath& path, const tMpafPolygon* contour)
{
  const tRing ring = RingOf(contour);
  if (ring.empty())
    return;
  path.moveTo(ring.front().x, ring.front().y);
  for (size_t i = 1; i < ring.size(); ++i)
    path.lineTo(ring[i].x, ring[i].y);
  path.closeSubpath();
}
// Calls the function on every child of the board (placement null), then on
// every child of each placed element's package (with the element's
// placement).
template <class Function>
void ForEachBoardAndPackageChild(const oBoard& board, Function function)
{
  for (oAny* object : board.Children().ToVector())
    if (object)
      function(object, static_cast<const tTransform*>(nullptr));
  for (oAny* object : board.Elements().ToVector())
  {
    const oElement* element = object ? object->AsElement() : nullptr;
    const oPackage* package = element ? element->GetPackage() : nullptr;
    if (!package)
      continue;
    const tTransform placement = element->GetPlacement();
    for (oAny* child : package->Children().ToVector())
      if (child)
        function(child, &placement);
  }
}

}  // namespace

oBoardShape::oBoardShape(oAny* board) : oAny(board) { Invalidate(); }

oBoardShape::~oBoardShape() { Free(); }

oAny* oBoardShape::Duplicate() const { return new oBoardShape(GetParent()); }

void oBoardShape::Free()
{
  m_outline.reset();
  m_cutouts.clear();
  m_wireGraphs.clear();
  m_wireCopies.clear();
}

void oBoardShape::Invalidate()
{
  m_detected = false;
  Free();
}

const tMpafPolygon* oBoardShape::GetPolygon()
{
  if (!m_detected)
    Detect();
  return m_outline.get();
}

const std::vector<tMpafBuffer>& oBoardShape::GetCutouts()
{
  if (!m_detected)
    Detect();
  return m_cutouts;
}

QVector<tPoint> oBoardShape::GetOutlinePoints()
{
  QVector<tPoint> points;
  for (const tPoint& p : RingOf(GetPolygon()))
    points.append(p);
  return points;
}

void oBoardShape::AddShapeToPath(QPainterPath& path)
{
  if (const tMpafPolygon* outline = GetPolygon())
    AddRingToPath(path, outline);
  AddCutoutsToPath(path);
}

void oBoardShape::AddCutoutsToPath(QPainterPath& path)
{
  for (const tMpafBuffer& cutout : GetCutouts())
    AddRingToPath(path, cutout.get());
}

void oBoardShape::BuildWireGraphs()
{
  oAny* parent = GetParent();
  oBoard* board = parent ? parent->AsBoard() : nullptr;
  if (!board)
    return;
  for (int layer : {LAYER_DIMENSION, LAYER_MILLING_46})
  {
    QVector<oWire*> wires;
    auto take = [&](const oWire* wire, const tTransform* placement) {
      std::unique_ptr<oAny> copy(wire->Duplicate());
      oWire* copied = copy ? copy->AsWire() : nullptr;
      if (!copied)
        return;
      if (placement)
        copied->TransformPoints(*placement);
      wires.append(copied);
      m_wireCopies.push_back(std::move(copy));
    };
    ForEachBoardAndPackageChild(*board, [&](oAny* object, const tTransform* placement) {
      if (const oWire* wire = object->AsWire())
        if (wire->GetLayer() == layer)
          take(wire, placement);
    });
    m_wireGraphs[layer].reset(new cWireGraph(wires));
  }
}

void oBoardShape::Detect()
{
  Free();
  if (cTalvoRc::Instance().GetInt(QStringLiteral("Brd.DetectBoardShape"), 1) == 0)
  {
    m_detected = true;
    return;
  }
  oAny* parent = GetParent();
  oBoard* board = parent ? parent->AsBoard() : nullptr;
  if (!board)
  {
    m_detected = true;
    return;
  }
  BuildWireGraphs();
  auto graphOf = [this](int layer) -> const cWireGraph* {
    const auto found = m_wireGraphs.find(layer);
    return found == m_wireGraphs.end() ? nullptr : found->second.get();
  };

  const std::vector<tRing> dimension = CollectLayerContours(*board, graphOf(LAYER_DIMENSION), LAYER_DIMENSION);
  const int outlineIndex = SelectOutline(dimension);
  tRing outline;
  if (outlineIndex >= 0)
    outline = dimension[outlineIndex];

  std::vector<tMpafBuffer> cutouts;
  for (const tRing& ring : CollectLayerContours(*board, graphOf(LAYER_MILLING_46), LAYER_MILLING_46))
    if (tMpafBuffer buffer = BufferOf(ring))
      cutouts.push_back(std::move(buffer));
  if (!outline.empty())
    for (const tRing& ring : dimension)
    {
      bool inside = true;
      for (const tPoint& p : ring)
        if (PointLocation(outline, p) <= 0)
        {
          inside = false;
          break;
        }
      if (inside)
        if (tMpafBuffer buffer = BufferOf(ring))
          cutouts.push_back(std::move(buffer));
    }
  ForEachBoardAndPackageChild(*board, [&](oAny* object, const tTransform* placement) {
    if (const oHole* hole = object->AsHole())
      if (tMpafBuffer buffer = HoleOutline(*hole, placement))
        cutouts.push_back(std::move(buffer));
  });

  if (!outline.empty() && !cutouts.empty() && CutoutsSplit(outline, UniteCutouts(cutouts)))
    outline.clear();

  m_outline = outline.empty() ? nullptr : BufferOf(outline);
  m_cutouts = std::move(cutouts);
  m_detected = true;
  emit cLegacyObserverHelper::Instance()->BoardShapeChanged(this);
}
