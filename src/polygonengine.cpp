// The polygon buffer: building, copying, walking, transforming and dumping.
#include "polygonengine.h"

#include <QByteArray>

#include <algorithm>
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
