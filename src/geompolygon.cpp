// Polygon bridges of the geometry utilities: Clipper offsets and
// Boost.Geometry unions and buffers over polygon-engine buffers.
#include "geompolygon.h"

#include "circleapprox.h"
#include "cstools.h"
#include "polygonengine.h"

#include "clipper.hpp"

// The library's own envelope code trips a false uninitialised-value warning
// in optimised builds.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>

namespace bg = boost::geometry;

namespace
{
using tBgPoint = bg::model::d2::point_xy<double>;
using tBgPolygon = bg::model::polygon<tBgPoint>; // clockwise, closed
using tBgMultiPolygon = bg::model::multi_polygon<tBgPolygon>;
using tBgRing = tBgPolygon::ring_type;

// Points per full circle of the buffer's round joins, ends and points.
constexpr int kBufferCirclePoints = 36;

tMpafPolygon* PointsToNewPolygon(size_t n, const std::function<tMpafPoint(size_t)>& pointAt)
{
  tMpafPolygon* polygon = NewMpafPolygon(int(n), 2);
  if (!polygon)
    return nullptr;
  for (size_t i = 0; i < n; ++i)
    polygon->AddPoint(pointAt(i));
  polygon->CloseContour(-1);
  return polygon;
}

tBgRing ToBgRing(const tGeomRing& ring)
{
  tBgRing out;
  for (const QPointF& p : ring)
    out.push_back(tBgPoint(p.x(), p.y()));
  if (!ring.empty())
    out.push_back(tBgPoint(ring.front().x(), ring.front().y()));
  return out;
}

tGeomRing FromBgRing(const tBgRing& ring)
{
  tGeomRing out;
  for (const tBgPoint& p : ring)
    out.push_back(QPointF(p.x(), p.y()));
  if (out.size() > 1 && out.front() == out.back())
    out.pop_back();
  return out;
}

tGeomPolygonSet FromBgMulti(const tBgMultiPolygon& multi)
{
  tGeomPolygonSet set;
  for (const tBgPolygon& polygon : multi)
  {
    tGeomPolygon p;
    p.outer = FromBgRing(polygon.outer());
    for (const tBgRing& hole : polygon.inners())
      p.holes.push_back(FromBgRing(hole));
    set.push_back(std::move(p));
  }
  return set;
}

tBgMultiPolygon ToBgMulti(const tGeomPolygonSet& set)
{
  tBgMultiPolygon multi;
  for (const tGeomPolygon& polygon : set)
  {
    tBgPolygon p;
    p.outer() = ToBgRing(polygon.outer);
    for (const tGeomRing& hole : polygon.holes)
      p.inners().push_back(ToBgRing(hole));
    multi.push_back(std::move(p));
  }
  return multi;
}

// A contour as an open ring of doubles, clockwise.
tGeomRing ContourRing(const tMpafPolygon* contour)
{
  tGeomRing ring;
  for (int i = 0; i < contour->count; ++i)
    ring.push_back(QPointF(contour->Point(i).x, contour->Point(i).y));
  if (ring.size() >= 3 && ring.back() == ring.front())
    ring.pop_back();
  double area = 0;
  for (size_t i = 0; i < ring.size(); ++i)
  {
    const QPointF& a = ring[i];
    const QPointF& b = ring[(i + 1) % ring.size()];
    area += (a.y() - b.y()) * (a.x() + b.x());
  }
  if (area < 0)
    std::reverse(ring.begin(), ring.end());
  return ring;
}
} // namespace

tClipperPath PolygonToClipperPath(const tMpafPolygon* polygon)
{
  ClipperLib::Path path;
  if (!polygon)
    return path;
  path.reserve(size_t(std::max(0, polygon->count)));
  for (int i = 0; i < polygon->count; ++i)
    path.push_back(ClipperLib::IntPoint(polygon->Point(i).x, polygon->Point(i).y));
  if (!ClipperLib::Orientation(path))
    ClipperLib::ReversePath(path);
  return path;
}

tMpafPolygon* ClipperPathToPolygon(const tClipperPath& path)
{
  return PointsToNewPolygon(path.size(), [&](size_t i) {
    return tMpafPoint{int32_t(path[i].X), int32_t(path[i].Y)};
  });
}

tMpafPolygon* PointsToPolygon(const std::vector<QPointF>& points)
{
  return PointsToNewPolygon(points.size(), [&](size_t i) {
    return tMpafPoint{int32_t(std::trunc(points[i].x())), int32_t(std::trunc(points[i].y()))};
  });
}

tMpafPolygon* OffsetPolygon(const tMpafPolygon* polygon, double distance)
{
  if (!polygon)
    return nullptr;
  ClipperLib::ClipperOffset offset(2, 0.25);
  offset.ArcTolerance = RoundToInt(320);
  // Offsetting the outline as a closed line gives the grown outline as its
  // largest path, but nothing at all for a negative distance: shrinking
  // offsets the area instead.
  const ClipperLib::EndType endType = distance < 0 ? ClipperLib::etClosedPolygon : ClipperLib::etClosedLine;
  offset.AddPath(PolygonToClipperPath(polygon), ClipperLib::jtRound, endType);
  ClipperLib::Paths result;
  offset.Execute(result, distance);
  ClipperLib::SimplifyPolygons(result, ClipperLib::pftEvenOdd);
  if (result.empty())
    return polygon->Clone();
  const ClipperLib::Path* largest = &result.front();
  for (const ClipperLib::Path& path : result)
    if (path.size() > largest->size())
      largest = &path;
  return ClipperPathToPolygon(*largest);
}

tGeomPolygonSet PolygonToPolygonSet(const tMpafPolygon* polygon, bool expand)
{
  tBgMultiPolygon set;
  bool started = false;
  // Room for the outline of a line or circle record.
  std::vector<tMpafPolygon> outline(CIRCLE_MAX_SEGMENTS + 8);
  for (const tMpafPolygon* c = polygon; c && !c->IsEnd(); c = c->Next())
  {
    const tMpafPolygon* contour = c;
    if (expand && (c->IsThickLine() || c->IsCircle()))
    {
      tMpafPolygon* o = outline.data();
      o->count = 0;
      o->flags = 0;
      if (c->IsThickLine())
        o->AddThickLine(c->Point(0).x, c->Point(0).y, c->Point(1).x, c->Point(1).y, c->Point(2).x, -1);
      else
        o->AddCircle(c->Point(0).x, c->Point(0).y, 2 * c->Point(1).x, -1, 0, 0);
      contour = o;
    }
    const tGeomRing ring = ContourRing(contour);
    if (ring.size() < 3)
      continue; // no area to unite
    tBgPolygon piece;
    piece.outer() = ToBgRing(ring);
    if (!started)
    {
      set.push_back(piece);
      started = true;
      continue;
    }
    try
    {
      tBgMultiPolygon united;
      bg::union_(set, piece, united);
      set = std::move(united);
    }
    catch (const std::exception&)
    {
      // A contour that the library cannot unite (it crosses itself) is left
      // out; the set stays as it was.
    }
  }
  return FromBgMulti(set);
}

tGeomPolygonSet BufferPolygonSet(const tGeomPolygonSet& set, double distance)
{
  const bool anyPoints = std::any_of(set.begin(), set.end(), [](const tGeomPolygon& p) {
    return !p.outer.empty() ||
           std::any_of(p.holes.begin(), p.holes.end(), [](const tGeomRing& r) { return !r.empty(); });
  });
  if (!anyPoints)
    return {};
  const tBgMultiPolygon in = ToBgMulti(set);
  tBgMultiPolygon out;
  bg::strategy::buffer::distance_symmetric<double> distanceStrategy(distance);
  bg::strategy::buffer::side_straight sideStrategy;
  bg::strategy::buffer::join_round joinStrategy(kBufferCirclePoints);
  bg::strategy::buffer::end_round endStrategy(kBufferCirclePoints);
  bg::strategy::buffer::point_circle pointStrategy(kBufferCirclePoints);
  bg::buffer(in, out, distanceStrategy, sideStrategy, joinStrategy, endStrategy, pointStrategy);
  return FromBgMulti(out);
}
