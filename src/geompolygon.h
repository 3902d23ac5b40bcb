// Bridges between the polygon engine's buffers (tMpafPolygon) and the two
// polygon libraries: Clipper for offsetting, Boost.Geometry for polygon sets
// and buffers. The libraries' headers stay inside geompolygon.cpp; polygon
// sets cross this interface as plain rings of double points.
#pragma once

#include <QPointF>

#include <vector>

struct tMpafPolygon;

namespace ClipperLib
{
struct IntPoint;
}

// A Clipper path of 64-bit points (ClipperLib::Path); include the Clipper
// header to use its points.
using tClipperPath = std::vector<ClipperLib::IntPoint>;

// One ring of a polygon set, without a repetition of its first point.
using tGeomRing = std::vector<QPointF>;
// A polygon of a set: a clockwise outer ring and counter-clockwise holes.
struct tGeomPolygon
{
  tGeomRing outer;
  std::vector<tGeomRing> holes;
};
using tGeomPolygonSet = std::vector<tGeomPolygon>;

// The entries of the polygon's first contour as a Clipper path, reversed
// when Clipper finds its orientation not positive.
tClipperPath PolygonToClipperPath(const tMpafPolygon* polygon);
// A new buffer (free() it) with one contour of the points, truncated to
// 32-bit integers, added one by one and closed so that a degenerate contour
// disappears (the buffer is then empty).
tMpafPolygon* ClipperPathToPolygon(const tClipperPath& path);
tMpafPolygon* PointsToPolygon(const std::vector<QPointF>& points);
// The polygon's first contour grown by the distance with round joins (arc
// tolerance 1 micrometre): the result path with the most points, or a copy
// of the polygon when the offset gives nothing. A negative distance shrinks
// the area. A new buffer (free() it).
tMpafPolygon* OffsetPolygon(const tMpafPolygon* polygon, double distance);
// The union of the polygon's contours as a polygon set; with `expand`, line
// and circle records count as their outlines.
tGeomPolygonSet PolygonToPolygonSet(const tMpafPolygon* polygon, bool expand);
// The set grown (or shrunk, for a negative distance) by the distance with
// round joins and ends of 36 points per circle; empty when every polygon of
// the set is empty.
tGeomPolygonSet BufferPolygonSet(const tGeomPolygonSet& set, double distance);
