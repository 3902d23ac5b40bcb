// The polygon buffer: building, copying, walking, transforming and dumping;
// the polygon set: cutting convex shapes out of a polygon, organising holes
// and writing the result back into a buffer.
#include "polygonengine.h"

#include "cstools.h"
#include "messages.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
int Sign(int64_t v)
{
  return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// The end header of a buffer: walks the contours from the first header.
const tMpafPolygon* EndHeader(const tMpafPolygon* p)
{
  while (!p->IsEnd())
    p = p->Next();
  return p;
}

void WriteEndHeader(tMpafPolygon* p)
{
  p->count = 0;
  p->flags = 0;
}
} // namespace

tMpafPolygon* NewMpafPolygon(int n, int e)
{
  const long entries = std::max<long>(0, long(n) + long(e) - 1);
  auto* p = static_cast<tMpafPolygon*>(std::malloc(size_t(entries + 2) * sizeof(tMpafPolygon)));
  if (p)
    WriteEndHeader(p);
  return p;
}

void tMpafPolygon::AddPoint(int x, int y)
{
  tMpafPoint* pts = Points();
  if (count >= 2)
  {
    const tMpafPoint& prev = pts[count - 2];
    tMpafPoint& last = pts[count - 1];
    const bool vertical = x == last.x && last.x == prev.x &&
                          Sign(int64_t(last.y) - prev.y) == Sign(int64_t(y) - last.y);
    const bool horizontal = y == last.y && last.y == prev.y &&
                            Sign(int64_t(last.x) - prev.x) == Sign(int64_t(x) - last.x);
    if (vertical || horizontal)
    {
      last.x = x;
      last.y = y;
      return;
    }
  }
  if (count >= 1 && pts[count - 1].x == x && pts[count - 1].y == y)
    return;
  pts[count].x = x;
  pts[count].y = y;
  ++count;
}

tMpafPolygon* tMpafPolygon::CloseContour(int mode)
{
  if (mode >= 0)
    count = mode;
  else
  {
    tMpafPoint* pts = Points();
    if (count > 1 && pts[count - 1].x == pts[0].x && pts[count - 1].y == pts[0].y)
      --count;
    const int least = mode == -2 ? 1 : 2;
    if (count <= least)
    {
      WriteEndHeader(this);
      return this;
    }
  }
  if (count <= 0)
  {
    WriteEndHeader(this);
    return this;
  }
  Points()[count] = Points()[0];
  ++count;
  tMpafPolygon* next = Next();
  WriteEndHeader(next);
  return next;
}

tMpafPolygon* tMpafPolygon::Terminate()
{
  tMpafPolygon* next = Next();
  WriteEndHeader(next);
  return next;
}

tMpafPolygon* tMpafPolygon::SetCircle(int x, int y, int diameter)
{
  count = 2;
  Points()[0] = {x, y};
  Points()[1] = {diameter / 2, 0};
  return Terminate();
}

tMpafPolygon* tMpafPolygon::SetThickLine(int x1, int y1, int x2, int y2, int width)
{
  count = 3;
  Points()[0] = {x1, y1};
  Points()[1] = {x2, y2};
  Points()[2] = {width, 0};
  return Terminate();
}

char tMpafPolygon::GetKind() const
{
  if (IsCircle())
    return 'c';
  if (IsThickLine())
    return 'l';
  return 'p';
}

size_t tMpafPolygon::ByteSize() const
{
  // The end header is counted together with the spare word that every
  // buffer has room for (see NewMpafPolygon), so an empty buffer reports 16.
  const auto* end = EndHeader(this);
  return size_t(reinterpret_cast<const char*>(end) - reinterpret_cast<const char*>(this)) + 2 * sizeof(tMpafPolygon);
}

tMpafPolygon* tMpafPolygon::Clone(bool firstPolygonOnly) const
{
  const tMpafPolygon* stop = nullptr;
  if (firstPolygonOnly && !IsEnd())
  {
    stop = Next();
    while (!stop->IsEnd() && !(stop->flags & FLAG_OUTER))
      stop = stop->Next();
  }
  else
    stop = EndHeader(this);
  const size_t body = size_t(reinterpret_cast<const char*>(stop) - reinterpret_cast<const char*>(this));
  auto* copy = static_cast<tMpafPolygon*>(std::malloc(body + 2 * sizeof(tMpafPolygon)));
  if (!copy)
    return nullptr;
  std::memcpy(copy, this, body);
  WriteEndHeader(reinterpret_cast<tMpafPolygon*>(reinterpret_cast<char*>(copy) + body));
  return copy;
}

tMpafPolygon* tMpafPolygon::FindMarkedContour()
{
  return const_cast<tMpafPolygon*>(static_cast<const tMpafPolygon*>(this)->FindMarkedContour());
}

const tMpafPolygon* tMpafPolygon::FindMarkedContour() const
{
  if (IsEnd())
    return nullptr;
  for (const tMpafPolygon* c = Next(); !c->IsEnd(); c = c->Next())
    if (c->flags & FLAG_OUTER)
      return c;
  return nullptr;
}

void tMpafPolygon::Reverse()
{
  std::reverse(Points(), Points() + count);
}

void tMpafPolygon::AppendPointsTo(std::vector<tPoint>& points) const
{
  points.reserve(points.size() + size_t(count));
  for (int i = 0; i < count; ++i)
    points.push_back(tPoint{Point(i).x, Point(i).y});
}

void tMpafPolygon::TransformPoints(const tTransform& transform)
{
  for (tMpafPolygon* c = this; !c->IsEnd(); c = c->Next())
  {
    // The size entry of a circle or thick-line contour is a length, not a
    // position: only the positions are mapped.
    const int positions = c->IsCircle() ? 1 : (c->IsThickLine() ? 2 : c->count);
    for (int i = 0; i < positions; ++i)
      transform.TransformPoint(c->Point(i).x, c->Point(i).y);
  }
}

bool tMpafPolygon::GetBoundingBox(int& xMin, int& yMin, int& xMax, int& yMax, bool allContours) const
{
  if (IsEnd())
    return false;
  if (IsCircle())
  {
    const int r = Point(1).x;
    xMin = Point(0).x - r;
    yMin = Point(0).y - r;
    xMax = Point(0).x + r;
    yMax = Point(0).y + r;
    return true;
  }
  if (IsThickLine())
  {
    const int h = Point(2).x / 2;
    xMin = std::min(Point(0).x, Point(1).x) - h;
    yMin = std::min(Point(0).y, Point(1).y) - h;
    xMax = std::max(Point(0).x, Point(1).x) + h;
    yMax = std::max(Point(0).y, Point(1).y) + h;
    return true;
  }
  xMin = yMin = INT32_MAX;
  xMax = yMax = INT32_MIN;
  for (const tMpafPolygon* c = this; !c->IsEnd(); c = c->Next())
  {
    const int last = std::max(1, c->count - 1);
    for (int i = 0; i < last; ++i)
    {
      xMin = std::min(xMin, c->Point(i).x);
      yMin = std::min(yMin, c->Point(i).y);
      xMax = std::max(xMax, c->Point(i).x);
      yMax = std::max(yMax, c->Point(i).y);
    }
    if (!allContours)
      break;
  }
  return true;
}

int DumpMpafPolygonScript(const tMpafPolygon* buffer, const QString& label, bool allContours)
{
  static bool s_FirstDump = true;
  FILE* f = std::fopen("p.scr", s_FirstDump ? "w" : "a");
  s_FirstDump = false;
  if (!f)
    return 0;
  std::fputs("set wire_bend 2;\ngrid mm;\nwire 0;\nlayer tPlace;\n", f);
  if (!label.isEmpty())
    std::fprintf(f, "text '%s';\n", label.toLocal8Bit().constData());
  for (const tMpafPolygon* c = buffer; c && !c->IsEnd(); c = c->Next())
  {
    std::fputs("wire\n", f);
    for (int i = 0; i < c->count; ++i)
      std::fprintf(f, " (%8.6f %8.6f)\n", c->Point(i).x * 3.125e-6, c->Point(i).y * 3.125e-6);
    std::fputs(";\n", f);
    if (!allContours)
      break;
  }
  return std::fclose(f);
}

// ---------------------------------------------------------------------------
// Rings

namespace
{
constexpr double kPi = 3.14159265358979323846;

double Cross(double ax, double ay, double bx, double by)
{
  return ax * by - ay * bx;
}

double Dot(double ax, double ay, double bx, double by)
{
  return ax * bx + ay * by;
}

// The vertices of a ring in ring order, once around.
std::vector<tMpafVertex*> RingVertices(tMpafVertex* ring)
{
  std::vector<tMpafVertex*> out;
  if (!ring)
    return out;
  tMpafVertex* v = ring;
  do
  {
    out.push_back(v);
    v = v->next;
  } while (v && v != ring);
  return out;
}

// Relinks the vertices into one ring in the given order and answers it.
tMpafVertex* LinkRing(const std::vector<tMpafVertex*>& vertices)
{
  if (vertices.empty())
    return nullptr;
  for (size_t i = 0; i + 1 < vertices.size(); ++i)
    vertices[i]->next = vertices[i + 1];
  vertices.back()->next = vertices.front();
  return vertices.front();
}

void FreeRing(tMpafVertex* ring)
{
  for (tMpafVertex* v : RingVertices(ring))
    delete v;
}

// Side of p relative to the line a->b: +1 right, -1 left, 0 on the line.
// Crossing points carry the rounding of their computation, so a point less
// than a millionth of a unit from the line counts as on it.
int SideOf(const tMpafVertex& a, const tMpafVertex& b, const tMpafVertex& p)
{
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double c = Cross(dx, dy, p.x - a.x, p.y - a.y);
  if (std::fabs(c) <= 1e-6 * std::sqrt(dx * dx + dy * dy))
    return 0;
  return c < 0 ? 1 : -1;
}

// Twice the signed area of a ring.
double RingArea2(const tMpafVertex* ring)
{
  double sum = 0;
  const tMpafVertex* v = ring;
  do
  {
    sum += Cross(v->x, v->y, v->next->x, v->next->y);
    v = v->next;
  } while (v != ring);
  return sum;
}

// A crossing at a subject vertex that lies on the cutter's line takes the
// vertex's position exactly: crossings of the two edges at that vertex then
// share one position and are ordered by their angles alone.
void SnapToVertex(tMpafVertex* crossing, const tMpafVertex& vertex, int side)
{
  if (side != 0)
    return;
  crossing->x = vertex.x;
  crossing->y = vertex.y;
}

// Outcodes against the cutter's box, with the same allowance for rounding
// as SideOf.
int Outcode(double x, double y, const tMpafContour& box)
{
  constexpr double e = 1e-6;
  int code = 0;
  if (x < box.xMin - e)
    code |= 8;
  if (x > box.xMax + e)
    code |= 4;
  if (y < box.yMin - e)
    code |= 2;
  if (y > box.yMax + e)
    code |= 1;
  return code;
}

// Merges consecutive vertices at the same position; answers the ring (null
// when fewer than 3 vertices remain, which are then freed).
tMpafVertex* MergeRepeatedVertices(tMpafVertex* ring)
{
  std::vector<tMpafVertex*> vertices = RingVertices(ring);
  std::vector<tMpafVertex*> kept;
  kept.reserve(vertices.size());
  for (tMpafVertex* v : vertices)
  {
    if (!kept.empty() && kept.back()->x == v->x && kept.back()->y == v->y)
      delete v;
    else
      kept.push_back(v);
  }
  while (kept.size() > 1 && kept.back()->x == kept.front()->x && kept.back()->y == kept.front()->y)
  {
    delete kept.back();
    kept.pop_back();
  }
  if (kept.size() < 3)
  {
    for (tMpafVertex* v : kept)
      delete v;
    return nullptr;
  }
  return LinkRing(kept);
}

// The containment walk of one ring: flips `inside` for every crossing of
// the ray towards -y; answers 1 when the point is on the boundary, else 0.
// A vertical edge through the point counts as boundary only when asked.
int ContainmentWalk(const tMpafVertex* ring, double px, double py, bool verticalIsBoundary, bool& inside)
{
  const tMpafVertex* start = ring;
  while (start->x == px)
  {
    start = start->next;
    if (start == ring)
      return 0;
  }
  int side = start->x > px ? 1 : -1;
  const tMpafVertex* a = start;
  do
  {
    const tMpafVertex* b = a->next;
    if (b->x != px)
    {
      const int bs = b->x > px ? 1 : -1;
      if (bs != side)
      {
        if (a->y < py && b->y < py)
          inside = !inside;
        else if (!(a->y > py && b->y > py))
        {
          const double yc = a->y + (b->y - a->y) * (px - a->x) / (b->x - a->x);
          if (yc < py)
            inside = !inside;
          else if (yc == py)
            return 1;
        }
      }
      side = bs;
    }
    else
    {
      if (b->y == py)
        return 1;
      if (verticalIsBoundary && a->x == px && (a->y - py) * (b->y - py) <= 0)
        return 1;
    }
    a = b;
  } while (a != start);
  return 0;
}
} // namespace

QString MpafInternalErrorText(int code, double x, double y, bool withLocation)
{
  QString text = QStringLiteral("Internal polygon error %1").arg(code);
  if (withLocation)
    text += QStringLiteral(" at (%1mm %2mm)").arg(x * 3.125e-6, 0, 'g', 6).arg(y * 3.125e-6, 0, 'g', 6);
  return text;
}

void tMpafContour::FreeVertices()
{
  FreeRing(ring);
  ring = nullptr;
  InvalidateBounds();
}

void tMpafContour::UpdateBounds()
{
  if (xMin != BOX_NOT_COMPUTED || !ring)
    return;
  double x0 = ring->x, y0 = ring->y, x1 = ring->x, y1 = ring->y;
  const tMpafVertex* v = ring;
  do
  {
    x0 = std::min(x0, v->x);
    y0 = std::min(y0, v->y);
    x1 = std::max(x1, v->x);
    y1 = std::max(y1, v->y);
    v = v->next;
  } while (v != ring);
  xMin = x0;
  yMin = y0;
  xMax = x1;
  yMax = y1;
}

bool tMpafContour::BoundsOverlap(const tMpafContour& other) const
{
  return xMin <= other.xMax && other.xMin <= xMax && yMin <= other.yMax && other.yMin <= yMax;
}

bool tMpafContour::LiesWithinCircle() const
{
  if (!ring)
    return true;
  const tMpafVertex* v = ring;
  do
  {
    const double dx = v->x - markX;
    const double dy = v->y - markY;
    if (int64_t(std::sqrt(dx * dx + dy * dy)) > markRadius)
      return false;
    v = v->next;
  } while (v != ring);
  return true;
}

int tMpafContour::VertexCount() const
{
  return int(RingVertices(ring).size());
}

tMpafContour* BuildMpafContours(const tMpafPolygon* buffer, bool reversed)
{
  tMpafContour* list = nullptr;
  for (const tMpafPolygon* c = buffer; c && !c->IsEnd(); c = c->Next())
  {
    if (c->count <= 1)
      continue;
    std::vector<tMpafVertex*> vertices;
    for (int i = 0; i + 1 < c->count; ++i)
    {
      const tMpafPoint& p = c->Point(i);
      if (!vertices.empty() && vertices.back()->x == p.x && vertices.back()->y == p.y)
        continue;
      auto* v = new tMpafVertex;
      v->x = p.x;
      v->y = p.y;
      vertices.push_back(v);
    }
    if (reversed)
      std::reverse(vertices.begin(), vertices.end());
    auto* record = new tMpafContour;
    record->ring = LinkRing(vertices);
    record->next = list;
    list = record;
  }
  return list;
}

tMpafContour* FreeMpafContour(tMpafContour* contour)
{
  if (!contour)
    return nullptr;
  tMpafContour* next = contour->next;
  contour->FreeVertices();
  delete contour;
  return next;
}

bool MpafRingContainsPoint(const tMpafVertex* ring, double x, double y, bool boundaryResult)
{
  if (!ring)
    return false;
  bool inside = false;
  if (ContainmentWalk(ring, x, y, true, inside))
    return boundaryResult;
  return inside;
}

bool MpafRingIsNegative(const tMpafVertex* ring)
{
  // The first vertex with the smallest x and its neighbours.
  const tMpafVertex* prevOfV = nullptr;
  const tMpafVertex* v = ring;
  const tMpafVertex* before = nullptr;
  const tMpafVertex* w = ring;
  do
  {
    if (w->x < v->x)
    {
      v = w;
      prevOfV = before;
    }
    before = w;
    w = w->next;
  } while (w != ring);
  if (!prevOfV)
    prevOfV = before; // v is the first vertex: its predecessor is the last
  const tMpafVertex* n = v->next;
  const double angle = std::atan2(Cross(n->x - v->x, n->y - v->y, prevOfV->x - v->x, prevOfV->y - v->y),
                                  Dot(n->x - v->x, n->y - v->y, prevOfV->x - v->x, prevOfV->y - v->y));
  if (angle != 0)
    return angle < 0;
  // Degenerate corner: the sum of the turning angles decides.
  double sum = 0;
  double reference = 0;
  const tMpafVertex* a = ring;
  do
  {
    const tMpafVertex* b = a->next;
    const double direction = std::atan2(b->y - a->y, b->x - a->x);
    double turn = direction - reference;
    while (turn >= kPi)
      turn -= 2 * kPi;
    while (turn < -kPi)
      turn += 2 * kPi;
    if (turn != -kPi)
      sum += turn;
    reference = direction;
    a = b;
  } while (a != ring);
  return sum < 0;
}

tMpafVertex* MpafRingPrevious(tMpafVertex* vertex)
{
  tMpafVertex* v = vertex;
  for (int steps = 0; steps < 1000000 && v; ++steps)
  {
    if (v->next == vertex)
      return v;
    v = v->next;
  }
  ShowError(MpafInternalErrorText(74, 0, 0, false));
  return nullptr;
}

bool MpafRingSelfIntersects(const tMpafVertex* ring, tPoint& first, tPoint& second)
{
  std::vector<tMpafVertex*> vertices = RingVertices(const_cast<tMpafVertex*>(ring));
  const size_t n = vertices.size();
  if (n < 4)
    return false;
  auto side = [](const tMpafVertex& a, const tMpafVertex& b, const tMpafVertex& p) {
    const double c = Cross(b.x - a.x, b.y - a.y, p.x - a.x, p.y - a.y);
    return c > 0 ? 1 : (c < 0 ? -1 : 0);
  };
  for (size_t i = 0; i < n; ++i)
  {
    const tMpafVertex& a1 = *vertices[i];
    const tMpafVertex& a2 = *vertices[(i + 1) % n];
    for (size_t j = i + 2; j < n; ++j)
    {
      if (i == 0 && j == n - 1)
        continue; // adjacent through the closing edge
      const tMpafVertex& b1 = *vertices[j];
      const tMpafVertex& b2 = *vertices[(j + 1) % n];
      const int s1 = side(a1, a2, b1), s2 = side(a1, a2, b2);
      const int s3 = side(b1, b2, a1), s4 = side(b1, b2, a2);
      bool meet = false;
      const double d = Cross(a2.x - a1.x, a2.y - a1.y, b2.x - b1.x, b2.y - b1.y);
      if (d != 0)
        meet = s1 * s2 <= 0 && s3 * s4 <= 0;
      else if (s1 == 0 && s2 == 0)
      {
        // On one line: their extents along the main direction overlap or touch.
        const bool vertical = std::fabs(a2.y - a1.y) > std::fabs(a2.x - a1.x);
        const double aLo = vertical ? std::min(a1.y, a2.y) : std::min(a1.x, a2.x);
        const double aHi = vertical ? std::max(a1.y, a2.y) : std::max(a1.x, a2.x);
        const double bLo = vertical ? std::min(b1.y, b2.y) : std::min(b1.x, b2.x);
        const double bHi = vertical ? std::max(b1.y, b2.y) : std::max(b1.x, b2.x);
        meet = aLo <= bHi && bLo <= aHi;
      }
      if (!meet)
        continue;
      const double la = std::hypot(a2.x - a1.x, a2.y - a1.y);
      const double lb = std::hypot(b2.x - b1.x, b2.y - b1.y);
      const tMpafVertex& p = la <= lb ? a1 : b1;
      const tMpafVertex& q = la <= lb ? a2 : b2;
      first = tPoint{int32_t(p.x), int32_t(p.y)};
      second = tPoint{int32_t(q.x), int32_t(q.y)};
      return true;
    }
  }
  return false;
}

tMpafVertex* IntersectMpafEdges(const tMpafVertex& p1, const tMpafVertex& p2, const tMpafVertex& v,
                                const tMpafVertex& n)
{
  const double d1x = n.x - v.x, d1y = n.y - v.y;
  const double d2x = p2.x - p1.x, d2y = p2.y - p1.y;
  const double denominator = Cross(d1x, d1y, d2x, d2y);
  if (denominator == 0)
    return nullptr;
  const double t = Cross(p1.x - v.x, p1.y - v.y, d2x, d2y) / denominator;
  if (t < -1e-13 || t > 1.0000000000001)
    return nullptr;
  auto* x = new tMpafVertex;
  x->x = d1x == 0 ? v.x : v.x + t * d1x;
  x->y = d1y == 0 ? v.y : v.y + t * d1y;
  x->cotangent = Dot(d1x, d1y, d2x, d2y) / denominator;
  return x;
}

void InsertCrossingVertex(tMpafVertex* x, tMpafVertex* v, tMpafVertex* n)
{
  // Crossings are ordered by their distance from v along the edge; a
  // crossing taken from a subject vertex may lie a rounding error beside the
  // edge, which this order does not mind.
  const double dx = n->x - v->x, dy = n->y - v->y;
  auto along = [&](const tMpafVertex* c) { return (c->x - v->x) * dx + (c->y - v->y) * dy; };
  const double xAlong = along(x);
  tMpafVertex* before = v;
  for (tMpafVertex* c = v->next; c != n; c = c->next)
  {
    const bool samePlace = c->x == x->x && c->y == x->y;
    if ((!samePlace && along(c) < xAlong) || (samePlace && c->cotangent > x->cotangent))
      before = c;
    else
      break;
  }
  x->next = before->next;
  before->next = x;
}

// ---------------------------------------------------------------------------
// The polygon set

tMpafPolygonSet::tMpafPolygonSet(const tMpafPolygon* subject, bool validate, bool jitter)
    : m_Jitter(jitter)
{
  m_Subject = BuildMpafContours(subject, false);
  if (m_Subject && m_Subject->next)
    m_Error = true;
  if (validate && !m_Error)
  {
    for (tMpafContour* r = m_Subject; r && !m_Error; r = r->next)
    {
      // Collinear vertices: a continuing direction is removed, a reversal
      // (a spike) makes the subject invalid.
      std::vector<tMpafVertex*> vertices = RingVertices(r->ring);
      bool removed = true;
      while (removed && vertices.size() >= 3 && !m_Error)
      {
        removed = false;
        for (size_t i = 0; i < vertices.size() && vertices.size() >= 3; ++i)
        {
          tMpafVertex* p = vertices[(i + vertices.size() - 1) % vertices.size()];
          tMpafVertex* v = vertices[i];
          tMpafVertex* n = vertices[(i + 1) % vertices.size()];
          const double c = Cross(v->x - p->x, v->y - p->y, n->x - v->x, n->y - v->y);
          if (c != 0)
            continue;
          if (Dot(v->x - p->x, v->y - p->y, n->x - v->x, n->y - v->y) < 0)
          {
            m_Error = true;
            m_ErrorFirst = m_ErrorSecond = tPoint{int32_t(v->x), int32_t(v->y)};
            break;
          }
          delete v;
          vertices.erase(vertices.begin() + long(i));
          removed = true;
          --i;
        }
      }
      if (m_Error)
      {
        r->ring = LinkRing(vertices);
        break;
      }
      if (vertices.size() < 3)
      {
        for (tMpafVertex* v : vertices)
          delete v;
        r->ring = nullptr;
        continue;
      }
      r->ring = LinkRing(vertices);
      if (!MpafRingIsNegative(r->ring))
      {
        std::reverse(vertices.begin(), vertices.end());
        r->ring = LinkRing(vertices);
      }
      if (MpafRingSelfIntersects(r->ring, m_ErrorFirst, m_ErrorSecond))
        m_Error = true;
    }
  }
  if (m_Error)
    FreeAll();
}

tMpafPolygonSet::~tMpafPolygonSet()
{
  FreeAll();
}

void tMpafPolygonSet::FreeAll()
{
  while (m_Subject)
    m_Subject = FreeMpafContour(m_Subject);
}

void tMpafPolygonSet::Abandon(int code, double x, double y, bool withLocation)
{
  if (!m_InternalError)
  {
    m_InternalError = code;
    ShowError(MpafInternalErrorText(code, x, y, withLocation));
  }
  FreeAll();
}

bool tMpafPolygonSet::GetErrorLocation(tPoint& first, tPoint& second) const
{
  if (!m_Error)
    return false;
  first = m_ErrorFirst;
  second = m_ErrorSecond;
  return true;
}

bool tMpafPolygonSet::ContainsPoint(double x, double y, bool boundaryResult) const
{
  bool inside = false;
  for (const tMpafContour* r = m_Subject; r; r = r->next)
  {
    if (!r->ring)
      continue;
    // A ring whose known box lies beside the point's vertical or above the
    // point neither meets the ray towards -y nor passes through the point.
    if (r->xMin != tMpafContour::BOX_NOT_COMPUTED && (x < r->xMin || x > r->xMax || y < r->yMin))
      continue;
    if (ContainmentWalk(r->ring, x, y, false, inside))
      return boundaryResult;
  }
  return inside;
}

void tMpafPolygonSet::Jitter(tMpafContour* cutter)
{
  const double amount = m_JitterCounter / 100000.0;
  m_JitterCounter += 1111;
  if (m_JitterCounter > 40000)
    m_JitterCounter -= 40000;
  std::vector<tMpafVertex*> vertices = RingVertices(cutter->ring);
  const size_t n = vertices.size();
  if (n < 3)
    return;
  std::vector<tMpafVertex> original;
  original.reserve(n);
  for (const tMpafVertex* v : vertices)
    original.push_back(*v);
  for (size_t i = 0; i < n; ++i)
  {
    const tMpafVertex& p = original[(i + n - 1) % n];
    const tMpafVertex& v = original[i];
    const tMpafVertex& q = original[(i + 1) % n];
    const double incoming = std::atan2(v.y - p.y, v.x - p.x);
    const double outgoing = std::atan2(q.y - v.y, q.x - v.x);
    double turn = outgoing - incoming;
    while (turn < 0)
      turn += 2 * kPi;
    while (turn >= 2 * kPi)
      turn -= 2 * kPi;
    const double direction = outgoing - (turn + kPi) / 2;
    vertices[i]->x = v.x + amount * std::cos(direction);
    vertices[i]->y = v.y + amount * std::sin(direction);
  }
  cutter->InvalidateBounds();
}

void tMpafPolygonSet::Cut(const tMpafPolygon* cutters)
{
  tMpafContour* list = BuildMpafContours(cutters, true);
  while (list)
  {
    // A cutter without area (fewer than three corners, or all on one line)
    // removes nothing; applied, it would take the subject vertices on its
    // line for inside ones.
    if (!m_InternalError && list->ring && RingArea2(list->ring) != 0)
    {
      if (m_Jitter)
        Jitter(list);
      CutContour(list);
    }
    list = FreeMpafContour(list);
  }
}

void tMpafPolygonSet::CutContour(tMpafContour* cutter)
{
  cutter->InvalidateBounds();
  cutter->UpdateBounds();

  // 1. Classify the subject edges by the cutter's box.
  std::vector<tMpafContour*> meeting;
  for (tMpafContour* r = m_Subject; r; r = r->next)
  {
    r->kind = tMpafContour::PLAIN;
    if (!r->ring)
      continue;
    r->UpdateBounds();
    if (!r->BoundsOverlap(*cutter))
      continue;
    bool meets = false;
    tMpafVertex* v = r->ring;
    do
    {
      v->link = nullptr;
      const int a = Outcode(v->x, v->y, *cutter);
      const int b = Outcode(v->next->x, v->next->y, *cutter);
      v->state = (a & b) ? tMpafVertex::OUTSIDE_BOX : tMpafVertex::UNCLASSIFIED;
      meets = meets || v->state == tMpafVertex::UNCLASSIFIED;
      v = v->next;
    } while (v != r->ring);
    if (meets)
    {
      r->kind = tMpafContour::MEETS_CUTTER;
      meeting.push_back(r);
    }
  }

  bool touched = false;
  bool changed = false;
  if (!meeting.empty())
  {
    // 2. Crossings of the subject edges with each cutter edge.
    tMpafVertex* first = cutter->ring;
    tMpafVertex* v = first;
    do
    {
      tMpafVertex* n = v->next;
      for (tMpafContour* r : meeting)
      {
        tMpafVertex* a = r->ring;
        do
        {
          tMpafVertex* b = a->next;
          if (a->state != tMpafVertex::OUTSIDE_BOX)
          {
            const int sa = SideOf(*v, *n, *a);
            const int sb = SideOf(*v, *n, *b);
            if (sa > 0 && a->state == tMpafVertex::UNCLASSIFIED)
              a->state = tMpafVertex::OUTSIDE;
            touched = true;
            if (sa <= 0 && sb > 0)
            {
              if (tMpafVertex* x = IntersectMpafEdges(*a, *b, *v, *n))
              {
                SnapToVertex(x, *a, sa);
                InsertCrossingVertex(x, v, n);
                x->link = b;
              }
            }
            else if (sa > 0 && sb <= 0)
            {
              if (tMpafVertex* x = IntersectMpafEdges(*b, *a, *v, *n))
              {
                SnapToVertex(x, *b, sb);
                InsertCrossingVertex(x, v, n);
                const bool keepOld = a->link && n == first && x->x == n->x && x->y == n->y;
                if (!keepOld)
                  a->link = x;
              }
            }
            if (sb > 0 && b->state == tMpafVertex::UNCLASSIFIED)
              b->state = tMpafVertex::OUTSIDE;
          }
          a = b;
        } while (a != r->ring);
      }
      v = n;
    } while (v != first);
  }

  if (touched)
  {
    // 3. Walk the subject rings that meet the cutter: the parts outside the
    // cutter, rerouted along the cutter where they enter it.
    std::vector<tMpafContour*> walked;
    std::vector<std::vector<tMpafVertex*>> rings;
    tMpafContour* kept = nullptr;
    tMpafContour** keptTail = &kept;
    for (tMpafContour* r = m_Subject; r;)
    {
      tMpafContour* next = r->next;
      r->next = nullptr;
      if (!r->ring)
        FreeMpafContour(r);
      else if (r->kind == tMpafContour::PLAIN)
      {
        *keptTail = r;
        keptTail = &r->next;
      }
      else
      {
        walked.push_back(r);
        rings.push_back(RingVertices(r->ring));
        r->ring = nullptr;
      }
      r = next;
    }
    m_Subject = nullptr;

    std::vector<tMpafContour*> output;
    std::vector<tMpafVertex*> copies;
    int failure = 0;
    double failX = 0, failY = 0;
    for (size_t k = 0; k < rings.size() && !failure; ++k)
    {
      for (tMpafVertex* start : rings[k])
      {
        if (start->state != tMpafVertex::OUTSIDE_BOX && start->state != tMpafVertex::OUTSIDE)
          continue;
        std::vector<tMpafVertex*> piece{start};
        start->state = tMpafVertex::VISITED;
        tMpafVertex* cur = start;
        while (true)
        {
          tMpafVertex* following = nullptr;
          if (cur->link)
          {
            changed = true;
            // Along the cutter from the entry crossing up to the crossing
            // where the subject leaves it again.
            tMpafVertex* c = cur->link;
            size_t guard = 0;
            while (true)
            {
              auto* copy = new tMpafVertex;
              copy->x = c->x;
              copy->y = c->y;
              copy->state = tMpafVertex::VISITED;
              copies.push_back(copy);
              piece.push_back(copy);
              if (c->link)
              {
                following = c->link;
                break;
              }
              c = c->next;
              if (c == cur->link || ++guard > 100000000)
                break;
            }
            if (!following)
            {
              failure = 71;
              failX = c->x;
              failY = c->y;
              break;
            }
          }
          else
            following = cur->next;
          cur = following;
          if (cur == start)
            break;
          if (cur->state == tMpafVertex::VISITED || cur->state == tMpafVertex::UNCLASSIFIED)
          {
            failure = cur->state == tMpafVertex::VISITED ? 71 : 72;
            failX = cur->x;
            failY = cur->y;
            break;
          }
          cur->state = tMpafVertex::VISITED;
          piece.push_back(cur);
        }
        if (failure)
          break;
        for (tMpafVertex* p : piece)
          p->link = nullptr;
        auto* record = new tMpafContour;
        record->ring = LinkRing(piece);
        output.push_back(record);
      }
    }
    // Subject vertices that no piece took lay inside the cutter.
    for (auto& ring : rings)
      for (tMpafVertex* v : ring)
        if (v->state != tMpafVertex::VISITED || failure)
          delete v;
    for (tMpafContour* r : walked)
      delete r;
    if (failure)
    {
      for (tMpafVertex* copy : copies)
        delete copy;
      for (tMpafContour* r : output)
      {
        r->ring = nullptr;
        delete r;
      }
      m_Subject = kept;
      Abandon(failure, failX, failY, true);
      return;
    }
    // 4. The pieces go in front of the contours that were not walked.
    tMpafContour* list = kept;
    for (auto it = output.rbegin(); it != output.rend(); ++it)
    {
      (*it)->next = list;
      list = *it;
    }
    m_Subject = list;

    // 5. After a change: plain kinds, repeated vertices merged, slivers
    // gone. The records that were not walked are as the last cut left them.
    if (changed)
    {
      tMpafContour** link = &m_Subject;
      for (size_t i = 0; i < output.size(); ++i)
      {
        tMpafContour* r = *link;
        r->kind = tMpafContour::PLAIN;
        r->ring = r->ring ? MergeRepeatedVertices(r->ring) : nullptr;
        r->InvalidateBounds();
        if (!r->ring)
        {
          *link = FreeMpafContour(r);
          continue;
        }
        link = &r->next;
      }
      for (tMpafContour* r = *link; r; r = r->next)
        r->kind = tMpafContour::PLAIN;
      return;
    }
  }

  // 6. No crossing: a cutter inside the set becomes a hole.
  if (cutter->ring && ContainsPoint(cutter->ring->x, cutter->ring->y, false))
  {
    auto* hole = new tMpafContour;
    hole->ring = cutter->ring;
    cutter->ring = nullptr;
    for (tMpafVertex* v : RingVertices(hole->ring))
    {
      v->link = nullptr;
      v->state = tMpafVertex::UNCLASSIFIED;
    }
    hole->next = m_Subject;
    m_Subject = hole;
  }
  for (tMpafContour* r = m_Subject; r; r = r->next)
    r->kind = tMpafContour::PLAIN;
}

void tMpafPolygonSet::DropContoursInside(const tMpafPolygon* buffer)
{
  tMpafContour* rings = BuildMpafContours(buffer, false);
  for (tMpafContour* r = m_Subject; r; r = r->next)
  {
    if (!r->ring)
      continue;
    int count = 0;
    for (const tMpafContour* c = rings; c; c = c->next)
      if (c->ring && MpafRingContainsPoint(c->ring, r->ring->x, r->ring->y, false))
        ++count;
    if (count % 2)
      r->FreeVertices();
  }
  while (rings)
    rings = FreeMpafContour(rings);
}

bool tMpafPolygonSet::OrganizeHoles()
{
  // 1./2. Drop empty records; classify outer contours and holes.
  std::vector<tMpafContour*> outers;
  std::vector<tMpafContour*> holes;
  for (tMpafContour* r = m_Subject; r;)
  {
    tMpafContour* next = r->next;
    r->next = nullptr;
    if (!r->ring)
      FreeMpafContour(r);
    else
    {
      r->kind = MpafRingIsNegative(r->ring) ? tMpafContour::OUTER : tMpafContour::HOLE;
      (r->kind == tMpafContour::OUTER ? outers : holes).push_back(r);
    }
    r = next;
  }
  m_Subject = nullptr;
  // 3. An outer contour goes before the first one that contains it.
  std::vector<tMpafContour*> ordered;
  for (tMpafContour* o : outers)
  {
    auto at = std::find_if(ordered.begin(), ordered.end(), [&](const tMpafContour* e) {
      return MpafRingContainsPoint(e->ring, o->ring->x, o->ring->y, false);
    });
    ordered.insert(at, o);
  }
  // 4. Each outer contour takes the holes that lie in it.
  std::vector<tMpafContour*> result;
  for (tMpafContour* o : ordered)
  {
    result.push_back(o);
    const size_t after = result.size();
    for (auto it = holes.begin(); it != holes.end();)
    {
      if (MpafRingContainsPoint(o->ring, (*it)->ring->x, (*it)->ring->y, true))
      {
        result.insert(result.begin() + long(after), *it);
        it = holes.erase(it);
      }
      else
        ++it;
    }
  }
  tMpafContour** tail = &m_Subject;
  for (tMpafContour* r : result)
  {
    *tail = r;
    tail = &r->next;
  }
  *tail = nullptr;
  // 5. A hole outside every outer contour cannot be.
  if (!holes.empty())
  {
    for (tMpafContour* h : holes)
      FreeMpafContour(h);
    Abandon(73, 0, 0, false);
    return false;
  }
  return true;
}

void tMpafPolygonSet::Organize()
{
  if (m_InternalError)
    return;
  if (!m_Organized)
    OrganizeHoles();
  m_Organized = true;
}

bool tMpafPolygonSet::MarkConnected(int x, int y, bool withCircle, int id, int cx, int cy, int r)
{
  Organize();
  if (m_InternalError)
    return false;
  for (tMpafContour* o = m_Subject; o; o = o->next)
  {
    const bool candidate =
        o->kind == tMpafContour::OUTER || (o->kind == tMpafContour::OUTER_CIRCLE && o->markId != id);
    if (!candidate || !MpafRingContainsPoint(o->ring, x, y, true))
      continue;
    tMpafContour* inHole = nullptr;
    for (tMpafContour* h = o->next; h && h->kind == tMpafContour::HOLE; h = h->next)
      if (MpafRingContainsPoint(h->ring, x, y, true))
      {
        inHole = h;
        break;
      }
    if (inHole)
    {
      o = inHole;
      continue;
    }
    o->markId = id;
    if (withCircle)
    {
      o->markX = cx;
      o->markY = cy;
      o->markRadius = r;
      o->kind = o->kind == tMpafContour::OUTER ? tMpafContour::OUTER_CIRCLE : tMpafContour::OUTER_MARKED;
    }
    else
      o->kind = tMpafContour::OUTER_MARKED;
    return true;
  }
  return false;
}

namespace
{
// The sign of the area of a closed contour: -1 clockwise, +1
// counter-clockwise, 0 flat (exact).
int Area2Sign(const tMpafPolygon* contour)
{
  __int128 sum = 0;
  const tMpafPoint& o = contour->Point(0);
  for (int i = 1; i + 2 < contour->count; ++i)
  {
    const int64_t ax = int64_t(contour->Point(i).x) - o.x, ay = int64_t(contour->Point(i).y) - o.y;
    const int64_t bx = int64_t(contour->Point(i + 1).x) - o.x, by = int64_t(contour->Point(i + 1).y) - o.y;
    sum += __int128(ax) * by - __int128(bx) * ay;
  }
  return sum > 0 ? 1 : (sum < 0 ? -1 : 0);
}

int64_t GridCell(double value, double origin, int step)
{
  return int64_t(std::floor((double(int64_t(value)) - origin) / step));
}

bool OnGridLine(double value, double origin, int step)
{
  return (int64_t(value) - int64_t(origin)) % step == 0;
}

// The record lies strictly inside one grid cell.
bool WithinOneGridCell(const tMpafContour& r, int step, int ox, int oy)
{
  const tMpafVertex* v = r.ring;
  int64_t cx = GridCell(v->x, ox, step), cy = GridCell(v->y, oy, step);
  do
  {
    if (OnGridLine(v->x, ox, step) || OnGridLine(v->y, oy, step))
      return false;
    if (GridCell(v->x, ox, step) != cx || GridCell(v->y, oy, step) != cy)
      return false;
    cx = GridCell(v->x, ox, step);
    cy = GridCell(v->y, oy, step);
    v = v->next;
  } while (v != r.ring);
  return true;
}
} // namespace

tMpafPolygon* tMpafPolygonSet::ToMpafPolygon(bool keepUnmarked, int gridStep, int gridX, int gridY)
{
  // 1. Contours strictly inside one grid cell.
  if (gridStep != 0)
  {
    for (tMpafContour** link = &m_Subject; *link;)
    {
      tMpafContour* r = *link;
      if (!r->ring || WithinOneGridCell(*r, gridStep, gridX, gridY))
      {
        *link = FreeMpafContour(r);
        continue;
      }
      link = &r->next;
    }
  }
  if (m_Organized)
  {
    // 2. Contours marked only through circles they do not leave go with
    // their holes; without keepUnmarked so do unmarked contours.
    for (tMpafContour* r = m_Subject; r; r = r->next)
      if (r->kind == tMpafContour::OUTER_CIRCLE && !r->LiesWithinCircle())
        r->kind = tMpafContour::OUTER_MARKED;
    bool dropping = true; // leading holes have no outer contour
    for (tMpafContour** link = &m_Subject; *link;)
    {
      tMpafContour* r = *link;
      if (r->kind == tMpafContour::OUTER_CIRCLE)
        dropping = true;
      else if (r->kind != tMpafContour::HOLE)
        dropping = false;
      if (dropping)
      {
        *link = FreeMpafContour(r);
        continue;
      }
      link = &r->next;
    }
    if (!keepUnmarked)
    {
      dropping = true; // leading records that are not marked
      for (tMpafContour** link = &m_Subject; *link;)
      {
        tMpafContour* r = *link;
        if (r->kind == tMpafContour::OUTER)
          dropping = true;
        else if (r->kind == tMpafContour::OUTER_MARKED)
          dropping = false;
        if (dropping)
        {
          *link = FreeMpafContour(r);
          continue;
        }
        link = &r->next;
      }
    }
  }
  else if (!m_InternalError)
    OrganizeHoles();

  // 4. One contour per record.
  long total = 0;
  for (const tMpafContour* r = m_Subject; r; r = r->next)
    total += r->VertexCount() + 2;
  tMpafPolygon* buffer = NewMpafPolygon(int(total), 1);
  if (!buffer)
  {
    FreeAll();
    return nullptr;
  }
  tMpafPolygon* at = buffer;
  bool skipHoles = false;
  while (m_Subject)
  {
    tMpafContour* r = m_Subject;
    const bool hole = r->kind == tMpafContour::HOLE;
    const bool outer = r->kind == tMpafContour::OUTER || r->kind == tMpafContour::OUTER_MARKED;
    if (!hole)
      skipHoles = false;
    if (r->ring && !(hole && skipHoles))
    {
      int flags = 0;
      if (r->kind == tMpafContour::OUTER)
        flags = m_Organized ? tMpafPolygon::FLAG_OUTER : tMpafPolygon::FLAG_OUTER | tMpafPolygon::FLAG_CONNECTED;
      else if (r->kind == tMpafContour::OUTER_MARKED)
        flags = tMpafPolygon::FLAG_OUTER | tMpafPolygon::FLAG_CONNECTED;
      at->count = 0;
      at->flags = flags;
      const tMpafVertex* v = r->ring;
      do
      {
        at->AddPoint(int(v->x), int(v->y));
        v = v->next;
      } while (v != r->ring);
      tMpafPolygon* next = at->CloseContour(-1);
      bool dropped = next == at;
      if (!dropped)
      {
        // A sliver that truncation flattened, or turned the wrong way round,
        // covers nothing.
        const int sign = Area2Sign(at);
        if (sign == 0 || (outer && sign > 0) || (hole && sign < 0))
        {
          dropped = true;
          next = at;
          WriteEndHeader(at);
        }
      }
      // The holes of an outer contour that is gone go with it.
      if (dropped && outer)
        skipHoles = true;
      at = next;
    }
    m_Subject = FreeMpafContour(r);
  }
  at->count = 0;
  at->flags = 0;
  return buffer;
}
