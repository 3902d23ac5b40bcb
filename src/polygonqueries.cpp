// Polygon buffer queries, convex decomposition, scan-line crossings and
// hatch lines.
#include "polygonqueries.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kFarthest = std::numeric_limits<int32_t>::max();

using tWide = __int128;

int Sign(tWide v)
{
  return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

bool IsSpecial(const tMpafPolygon& c)
{
  return c.IsCircle() || c.IsThickLine();
}

// Calls f for every contour of the selection until it answers false; false
// when it did.
template <class F>
bool ForSelectedContours(const tMpafPolygon& buffer, int selection, F f)
{
  for (const tMpafPolygon* c = &buffer; !c->IsEnd(); c = c->Next())
  {
    if (c != &buffer)
    {
      if (selection == tMpafPolygon::FIRST_CONTOUR)
        break;
      if (selection == tMpafPolygon::FIRST_POLYGON && (c->flags & tMpafPolygon::FLAG_OUTER))
        break;
    }
    if (!f(*c))
      return false;
  }
  return true;
}

// Calls f (start, end) for every edge of the contour until it answers false:
// the segments between successive entries, a thick line's centre segment,
// nothing for a circle.
template <class F>
bool ForContourEdges(const tMpafPolygon& c, F f)
{
  if (c.IsCircle())
    return true;
  if (c.IsThickLine())
    return f(c.Point(0), c.Point(1));
  for (int i = 1; i < c.count; ++i)
    if (!f(c.Point(i - 1), c.Point(i)))
      return false;
  return true;
}

// Calls f (point) for the distinct entries of the contour (all but the
// closing one), a thick line's two ends, a circle's centre.
template <class F>
bool ForContourPoints(const tMpafPolygon& c, F f)
{
  const int n = c.IsCircle() ? 1 : (c.IsThickLine() ? 2 : std::max(1, c.count - 1));
  for (int i = 0; i < n && i < c.count; ++i)
    if (!f(c.Point(i)))
      return false;
  return true;
}

template <class F>
bool ForSelectedEdges(const tMpafPolygon& buffer, int selection, F f)
{
  return ForSelectedContours(buffer, selection, [&](const tMpafPolygon& c) { return ForContourEdges(c, f); });
}

template <class F>
bool ForSelectedPoints(const tMpafPolygon& buffer, int selection, F f)
{
  return ForSelectedContours(buffer, selection, [&](const tMpafPolygon& c) { return ForContourPoints(c, f); });
}

tWide Cross(const tMpafPoint& o, const tMpafPoint& a, const tMpafPoint& b)
{
  return tWide(int64_t(a.x) - o.x) * (int64_t(b.y) - o.y) - tWide(int64_t(a.y) - o.y) * (int64_t(b.x) - o.x);
}

// Distance from p to the edge S-E; `onEdge` is set when p lies on it.
// The edge must not have length 0.
double EdgeDistance(const tMpafPoint& s, const tMpafPoint& e, const tMpafPoint& p, bool& onEdge)
{
  onEdge = false;
  const double ex = double(e.x) - s.x, ey = double(e.y) - s.y;
  const double px = double(p.x) - s.x, py = double(p.y) - s.y;
  const double m = px * ex + py * ey;
  const double len2 = ex * ex + ey * ey;
  if (m < 0)
    return std::hypot(px, py);
  if (len2 < m)
    return std::hypot(double(p.x) - e.x, double(p.y) - e.y);
  const tWide cross = Cross(s, e, p);
  if (cross == 0)
  {
    onEdge = true;
    return 0;
  }
  return std::fabs(double(cross)) / std::sqrt(len2);
}

// A measured distance as the int32 answer: truncated, and never beyond the
// int32 range (a wrapped value must not pass for a near one).
int32_t TruncatedDistance(double d)
{
  if (!(d < double(kFarthest)))
    return kFarthest;
  return int32_t(d);
}

bool Between(int64_t v, int64_t a, int64_t b)
{
  return std::min(a, b) <= v && v <= std::max(a, b);
}

// The disc or stadium area of a compact contour, the shoelace area of a
// plain one.
double ContourArea(const tMpafPolygon& c)
{
  if (c.IsCircle())
    return kPi * double(c.Point(1).x) * c.Point(1).x;
  if (c.IsThickLine())
  {
    const double w = c.Point(2).x;
    const double length = std::hypot(double(c.Point(1).x) - c.Point(0).x, double(c.Point(1).y) - c.Point(0).y);
    return w * length + kPi * w * w / 4;
  }
  const int n = c.count - 1;
  if (n < 3)
    return 0;
  double sum = 0;
  for (int i = 0; i < n; ++i)
    sum += double(c.Point(i).x) * (double(c.Point((i + 1) % n).y) - double(c.Point((i + n - 1) % n).y));
  return std::fabs(sum) / 2;
}
} // namespace

// ---------------------------------------------------------------------------
// Buffer queries
// ---------------------------------------------------------------------------

int tMpafPolygon::Orientation(const tMpafPoint& p, const tMpafPoint& q, const tMpafPoint& r)
{
  return Sign(tWide(int64_t(r.y) - q.y) * (int64_t(q.x) - p.x) - tWide(int64_t(q.y) - p.y) * (int64_t(r.x) - q.x));
}

double tMpafPolygon::Area(bool allContours) const
{
  const tMpafPolygon& buffer = *this;
  double area = 0;
  ForSelectedContours(buffer, allContours ? ALL_CONTOURS : FIRST_CONTOUR, [&](const tMpafPolygon& c) {
    area += ContourArea(c);
    return true;
  });
  return area;
}

bool tMpafPolygon::HasNegativeOrientation() const
{
  const tMpafPolygon& c = *this;
  if (c.count < 2)
    return false;
  const int n = c.count - 1;
  int a = 0;
  for (int i = 1; i < n; ++i)
    if (c.Point(i).x < c.Point(a).x)
      a = i;
  const int turn = Orientation(c.Point((a + n - 1) % n), c.Point(a), c.Point((a + 1) % n));
  if (turn != 0)
    return turn < 0;
  // A collinear corner at the leftmost vertex: sum the turning angles.
  double sum = 0;
  double previous = 0;
  for (int i = 1; i < c.count; ++i)
  {
    const double theta =
        std::atan2(double(c.Point(i).y) - c.Point(i - 1).y, double(c.Point(i).x) - c.Point(i - 1).x);
    double d = theta - previous - kPi;
    while (d < 0)
      d += 2 * kPi;
    if (d != 0)
    {
      sum += d - kPi;
      previous = theta;
    }
  }
  return sum < 0;
}

bool tMpafPolygon::ContainsPoint(const tMpafPoint& point, int selection, bool boundary) const
{
  const tMpafPolygon& buffer = *this;
  const int64_t px = point.x, py = point.y;
  bool parity = false;
  int verdict = -1; // 0 / 1 once the answer is known before the end
  ForSelectedContours(buffer, selection, [&](const tMpafPolygon& c) {
    if (IsSpecial(c) || c.count == 0)
      return true;
    const tMpafPoint* pts = c.Points();
    const int n = c.count;
    int side = 0;
    if (pts[0].x == px)
    {
      for (int k = n - 1; k >= 0 && side == 0; --k)
        if (pts[k].x != px)
          side = pts[k].x > px ? 1 : -1;
      if (side == 0)
      {
        // Every entry on the line: only its own boundary holds the point.
        for (int i = 0; i < n; ++i)
          if (pts[i].y == py || (i > 0 && Between(py, pts[i - 1].y, pts[i].y)))
          {
            verdict = boundary;
            return false;
          }
        verdict = 0;
        return false;
      }
    }
    else
      side = pts[0].x > px ? 1 : -1;
    for (int i = 0; i < n; ++i)
    {
      const tMpafPoint& q = pts[i];
      if (q.x == px)
      {
        if (q.y == py || (i > 0 && pts[i - 1].x == px && Between(py, pts[i - 1].y, q.y)))
        {
          verdict = boundary;
          return false;
        }
        continue;
      }
      const int s = q.x > px ? 1 : -1;
      if (s == side)
        continue;
      side = s;
      const tMpafPoint& r = pts[i - 1]; // i > 0: the first entry keeps the side
      const int64_t y0 = r.y, y1 = q.y;
      if (y0 < py && y1 < py)
        parity = !parity;
      else if (y0 > py && y1 > py)
        continue;
      else if (y0 == py && y1 == py)
      {
        verdict = boundary;
        return false;
      }
      else
      {
        const tWide y = y0 + tWide(y1 - y0) * (px - r.x) / (int64_t(q.x) - r.x);
        if (y < py)
          parity = !parity;
        else if (y == py)
        {
          verdict = boundary;
          return false;
        }
      }
    }
    return true;
  });
  return verdict >= 0 ? verdict == 1 : parity;
}

bool tMpafPolygon::ContainsAllPoints(const tMpafPolygon& points, bool boundary) const
{
  for (int i = 0; i < points.count; ++i)
    if (!ContainsPoint(points.Point(i), FIRST_CONTOUR, boundary))
      return false;
  return true;
}

int32_t tMpafPolygon::DistanceToPoint(const tMpafPoint& point, bool wholePolygon) const
{
  const tMpafPolygon& buffer = *this;
  if (buffer.IsEnd())
    return wholePolygon ? kFarthest : -1;
  if (wholePolygon && ContainsPoint(point, FIRST_POLYGON, true))
    return -1;
  double best = std::numeric_limits<double>::infinity();
  bool counted = false;
  bool onEdge = false;
  ForSelectedEdges(buffer, wholePolygon ? FIRST_POLYGON : FIRST_CONTOUR,
                   [&](const tMpafPoint& s, const tMpafPoint& e) {
                     if (s.x == e.x && s.y == e.y)
                       return true;
                     if (!wholePolygon && Orientation(s, e, point) < 0)
                       return true;
                     counted = true;
                     best = std::min(best, EdgeDistance(s, e, point, onEdge));
                     return !onEdge;
                   });
  if (onEdge)
    return 0;
  if (!counted)
    return wholePolygon ? kFarthest : -1;
  return TruncatedDistance(best);
}

int32_t tMpafPolygon::DistanceToPolygon(const tMpafPolygon& other, bool allContours) const
{
  const tMpafPolygon& buffer = *this;
  if (Overlaps(other, FIRST_CONTOUR))
    return 0;
  const int selection = allContours ? ALL_CONTOURS : FIRST_CONTOUR;
  double best = std::numeric_limits<double>::infinity();
  const tMpafPolygon* roles[2][2] = {{&buffer, &other}, {&other, &buffer}};
  for (const auto& role : roles)
  {
    ForSelectedEdges(*role[0], selection, [&](const tMpafPoint& s, const tMpafPoint& e) {
      if (s.x == e.x && s.y == e.y)
        return true;
      ForSelectedPoints(*role[1], selection, [&](const tMpafPoint& p) {
        bool onEdge = false;
        best = std::min(best, EdgeDistance(s, e, p, onEdge));
        return true;
      });
      return true;
    });
  }
  return TruncatedDistance(best);
}

bool tMpafPolygon::SegmentTouches(const tMpafPoint& a, const tMpafPoint& b, int selection) const
{
  const tMpafPolygon& buffer = *this;
  const bool isPoint = a.x == b.x && a.y == b.y;
  const bool useY = std::llabs(int64_t(b.y) - a.y) > std::llabs(int64_t(b.x) - a.x);
  const int64_t sa = useY ? a.y : a.x, sb = useY ? b.y : b.x;
  const int64_t lo = std::min(sa, sb), hi = std::max(sa, sb);
  const bool edgeHit = !ForSelectedEdges(buffer, selection, [&](const tMpafPoint& s, const tMpafPoint& e) {
    if (isPoint)
      // The segment is the point A: it touches an edge that passes through it.
      return !(Cross(s, e, a) == 0 && Between(a.x, s.x, e.x) && Between(a.y, s.y, e.y));
    const int o0 = Orientation(a, b, s), o1 = Orientation(a, b, e);
    if (o0 == o1 && o0 != 0)
      return true; // the edge lies strictly on one side of the line AB
    const tWide parallel = tWide(int64_t(b.x) - a.x) * (int64_t(e.y) - s.y) - tWide(int64_t(b.y) - a.y) * (int64_t(e.x) - s.x);
    if (parallel != 0)
    {
      const int oa = Orientation(s, e, a), ob = Orientation(s, e, b);
      return oa == ob && oa != 0;
    }
    // On the line AB: compare the extents along its longer axis.
    const int64_t e0 = useY ? s.y : s.x, e1 = useY ? e.y : e.x;
    if (e0 == sa || e0 == sb || e1 == sa || e1 == sb)
      return false;
    if ((lo < e0 && e0 < hi) || (lo < e1 && e1 < hi))
      return false;
    if (Between(sa, e0, e1) || Between(sb, e0, e1))
      return false;
    return true;
  });
  return edgeHit || ContainsPoint(a, selection, true);
}

bool tMpafPolygon::Overlaps(const tMpafPolygon& other, int selection) const
{
  const tMpafPolygon& buffer = *this;
  int ax0, ay0, ax1, ay1, bx0, by0, bx1, by1;
  if (!buffer.GetBoundingBox(ax0, ay0, ax1, ay1) || !other.GetBoundingBox(bx0, by0, bx1, by1))
    return false;
  if (ax1 < bx0 || bx1 < ax0 || ay1 < by0 || by1 < ay0)
    return false;
  const bool touched = !ForSelectedEdges(other, selection, [&](const tMpafPoint& s, const tMpafPoint& e) {
    return !SegmentTouches(s, e, selection);
  });
  if (touched)
    return true;
  if (other.IsThickLine())
    return false;
  return !ForSelectedPoints(buffer, selection,
                            [&](const tMpafPoint& p) { return !other.ContainsPoint(p, selection, true); });
}

// ---------------------------------------------------------------------------
// Convex decomposition
// ---------------------------------------------------------------------------

bool TurnAgrees(int turn, bool negative)
{
  return turn == 0 || (turn == -1) == negative;
}

tMpafPolygon* DecomposeMpafPolygon(const tMpafPolygon& buffer, bool allContours)
{
  cMpafConvexSplitter splitter;
  return splitter.Split(buffer, allContours);
}

cMpafConvexSplitter::~cMpafConvexSplitter()
{
  std::free(m_Output);
  std::free(m_Triangle);
}

int cMpafConvexSplitter::NextLive(int index) const
{
  for (int k = 1; k < m_VertexCount; ++k)
  {
    const int j = (index + k) % m_VertexCount;
    if (!m_CutOff[size_t(j)])
      return j;
  }
  return m_CutOff[size_t(index)] ? -1 : index;
}

int cMpafConvexSplitter::PreviousLive(int index) const
{
  for (int k = 1; k < m_VertexCount; ++k)
  {
    const int j = (index - k + m_VertexCount) % m_VertexCount;
    if (!m_CutOff[size_t(j)])
      return j;
  }
  return m_CutOff[size_t(index)] ? -1 : index;
}

int cMpafConvexSplitter::LiveCount() const
{
  return int(std::count(m_CutOff.begin(), m_CutOff.begin() + m_VertexCount, uint8_t(0)));
}

tMpafPolygon* cMpafConvexSplitter::Split(const tMpafPolygon& buffer, bool allContours)
{
  const int selection = allContours ? tMpafPolygon::ALL_CONTOURS : tMpafPolygon::FIRST_CONTOUR;
  int longest = 0;
  long room = 0;
  ForSelectedContours(buffer, selection, [&](const tMpafPolygon& c) {
    longest = std::max(longest, c.count - 1);
    room += 5L * c.count - 15;
    return true;
  });
  room = std::max(room, 0L);
  m_CutOff.assign(size_t(longest), 0);
  m_Output = NewMpafPolygon(int(room), 2);
  m_Triangle = NewMpafPolygon(3, 2);
  if (!m_Output || !m_Triangle)
    throw std::bad_alloc();
  m_OutputWords = size_t(room) + 1 + 2;
  m_OutputPos = m_Output;
  ForSelectedContours(buffer, selection, [&](const tMpafPolygon& c) {
    m_Contour = &c;
    m_VertexCount = c.count - 1;
    m_I0 = 0;
    m_I1 = 1;
    if (m_VertexCount > 3)
      SplitContour();
    else
      CopySmallContour();
    if (m_Pieces > 1)
      m_Result = true;
    return true;
  });
  if (!m_Result)
    return nullptr;
  tMpafPolygon* result = m_Output;
  m_Output = nullptr;
  return result;
}

void cMpafConvexSplitter::SplitContour()
{
  const int n = m_VertexCount;
  std::fill(m_CutOff.begin(), m_CutOff.begin() + n, uint8_t(0));
  m_Fan.clear();
  m_Negative = m_Contour->HasNegativeOrientation();
  bool forward = true;
  // Rounds since a vertex was last cut off; a simple contour loses one
  // within a few turns, any other stops here instead of turning for ever.
  int idle = 0;
  while (LiveCount() > 2)
  {
    if (idle > 4 * n + 8)
    {
      WriteRemainder();
      return;
    }
    m_I2 = forward ? NextLive(m_I1) : PreviousLive(m_I0);
    if (m_Fan.empty())
    {
      int moves = 0;
      while (!TurnAgrees(tMpafPolygon::Orientation(P(m_I0), P(m_I1), P(m_I2)), m_Negative))
      {
        m_I0 = m_I1;
        m_I1 = m_I2;
        m_I2 = NextLive(m_I2);
        if (++moves > n)
        {
          WriteRemainder();
          return;
        }
      }
      if (IsEmptyEar())
      {
        m_Fan = {P(m_I0), P(m_I1), P(m_I2)};
        m_CutOff[size_t(m_I1)] = 1;
        idle = 0;
      }
      else
      {
        m_I0 = m_I1;
        ++idle;
      }
      m_I1 = m_I2;
      continue;
    }
    const size_t last = m_Fan.size() - 1;
    const tMpafPoint& next = P(m_I2);
    const bool joins = TurnAgrees(tMpafPolygon::Orientation(P(m_I0), P(m_I1), next), m_Negative) &&
                       TurnAgrees(tMpafPolygon::Orientation(m_Fan[0], m_Fan[1], next), m_Negative) &&
                       TurnAgrees(tMpafPolygon::Orientation(m_Fan[last - 1], m_Fan[last], next), m_Negative) && IsEmptyEar();
    if (joins)
    {
      if (forward)
      {
        m_Fan.push_back(next);
        m_CutOff[size_t(m_I1)] = 1;
        m_I1 = m_I2;
      }
      else
      {
        m_Fan.insert(m_Fan.begin(), next);
        m_CutOff[size_t(m_I0)] = 1;
        m_I0 = m_I2;
      }
      idle = 0;
      continue;
    }
    ++idle;
    if (forward)
    {
      forward = false;
      continue;
    }
    EmitFan();
    m_I0 = m_I1;
    m_I1 = NextLive(m_I1);
    forward = true;
  }
  if (!m_Fan.empty())
    EmitFan();
}

void cMpafConvexSplitter::CopySmallContour()
{
  const int n = std::max(0, m_VertexCount);
  EnsureRoom(n + 1);
  for (int i = 0; i < n; ++i)
    m_OutputPos->Point(i) = P(i);
  m_OutputPos->count = n;
  m_OutputPos->flags = 0;
  m_OutputPos = m_OutputPos->CloseContour(-1);
}

void cMpafConvexSplitter::WriteRemainder()
{
  if (!m_Fan.empty())
    EmitFan();
  std::vector<tMpafPoint> rest;
  for (int i = 0; i < m_VertexCount; ++i)
    if (!m_CutOff[size_t(i)])
    {
      rest.push_back(P(i));
      m_CutOff[size_t(i)] = 1;
    }
  if (rest.size() >= 3)
    WritePiece(rest);
}

bool cMpafConvexSplitter::IsEmptyEar()
{
  m_Triangle->Point(0) = P(m_I0);
  m_Triangle->Point(1) = P(m_I1);
  m_Triangle->Point(2) = P(m_I2);
  m_Triangle->flags = 0;
  m_Triangle->CloseContour(3);
  m_CutOff[size_t(m_I0)] = m_CutOff[size_t(m_I1)] = m_CutOff[size_t(m_I2)] = 1;
  bool empty = true;
  const int start = NextLive(0);
  if (start >= 0)
  {
    int k = start;
    do
    {
      if (m_Triangle->ContainsPoint(P(k), tMpafPolygon::FIRST_CONTOUR, true))
      {
        empty = false;
        break;
      }
      k = NextLive(k);
    } while (k != start);
  }
  m_CutOff[size_t(m_I0)] = m_CutOff[size_t(m_I1)] = m_CutOff[size_t(m_I2)] = 0;
  return empty;
}

void cMpafConvexSplitter::EmitFan()
{
  WritePiece(m_Fan);
  m_Fan.clear();
}

void cMpafConvexSplitter::WritePiece(const std::vector<tMpafPoint>& points)
{
  const int n = int(points.size());
  EnsureRoom(n + 1);
  for (int i = 0; i < n; ++i)
    m_OutputPos->Point(i) = points[size_t(i)];
  m_OutputPos->count = n;
  m_OutputPos->flags = 0;
  m_OutputPos = m_OutputPos->CloseContour(-1);
  ++m_Pieces;
}

void cMpafConvexSplitter::EnsureRoom(int entries)
{
  // The contour's header, its entries and the end header behind them.
  const size_t used = size_t(m_OutputPos - m_Output);
  const size_t needed = used + size_t(entries) + 2;
  if (needed <= m_OutputWords)
    return;
  const size_t words = std::max(needed, 2 * m_OutputWords);
  auto* grown = static_cast<tMpafPolygon*>(std::realloc(m_Output, words * sizeof(tMpafPolygon)));
  if (!grown)
    throw std::bad_alloc();
  m_Output = grown;
  m_OutputWords = words;
  m_OutputPos = m_Output + used;
}

// ---------------------------------------------------------------------------
// Scan-line crossings and hatch filling
// ---------------------------------------------------------------------------

GrowIntArray::GrowIntArray(int capacity)
{
  if (capacity <= 0)
    return;
  m_Values = static_cast<int32_t*>(std::malloc(size_t(capacity) * sizeof(int32_t)));
  if (!m_Values)
    throw std::bad_alloc();
  m_Capacity = capacity;
}

GrowIntArray::~GrowIntArray()
{
  std::free(m_Values);
}

int32_t& GrowIntArray::operator[](int index)
{
  if (index >= m_Capacity)
  {
    const int64_t wanted = m_Values ? int64_t(index) + (int64_t(index) + 1) / 8 + 11 : int64_t(index) + 1;
    const int capacity = int(std::min<int64_t>(wanted, std::numeric_limits<int>::max()));
    auto* grown = static_cast<int32_t*>(std::realloc(m_Values, size_t(capacity) * sizeof(int32_t)));
    if (!grown)
      throw std::bad_alloc();
    if (m_ZeroFill)
      std::memset(grown + m_Capacity, 0, size_t(capacity - m_Capacity) * sizeof(int32_t));
    m_Values = grown;
    m_Capacity = capacity;
  }
  return m_Values[index];
}

void SortCrossings(int32_t* values, int n)
{
  for (bool exchanged = true; exchanged && n > 1; --n)
  {
    exchanged = false;
    for (int i = 1; i < n; ++i)
      if (values[i - 1] > values[i])
      {
        std::swap(values[i - 1], values[i]);
        exchanged = true;
      }
  }
}

cPolygonCalculator::cPolygonCalculator(const tMpafPolygon* polygon, int crossingCapacity)
    : m_Polygon(polygon), m_Crossings(crossingCapacity)
{
}

cPolygonCalculator::~cPolygonCalculator() = default;

template <bool alongX>
int cPolygonCalculator::Crossings(int line)
{
  // `a` is the coordinate across the scan line, `b` the one recorded.
  auto a = [](const tMpafPoint& p) { return alongX ? p.x : p.y; };
  auto b = [](const tMpafPoint& p) { return alongX ? p.y : p.x; };
  int n = 0;
  if (!m_Polygon)
    return 0;
  for (const tMpafPolygon* c = m_Polygon; !c->IsEnd(); c = c->Next())
  {
    if (IsSpecial(*c))
      continue;
    const int count = c->count;
    for (int i = 0; i < count; ++i)
    {
      const tMpafPoint& r = c->Point((i + count - 1) % count);
      const tMpafPoint& q = c->Point(i);
      const int ra = a(r), qa = a(q);
      if (ra != line && qa != line)
      {
        if ((ra < line) != (qa < line))
        {
          const int rb = b(r), qb = b(q);
          m_Crossings[n++] =
              rb == qb ? rb : int32_t(rb + std::trunc((double(qb) - rb) * (double(line) - ra) / (double(qa) - ra)));
        }
      }
      else if (qa == line && ra != line)
      {
        if (ra > line)
          m_Crossings[n++] = b(q);
      }
      else if (ra == line && qa != line)
      {
        if (qa > line)
          m_Crossings[n++] = b(r);
      }
    }
  }
  if (n > 1)
    SortCrossings(m_Crossings.Data(), n);
  return n;
}

int cPolygonCalculator::CrossingsAtY(int y)
{
  return Crossings<false>(y);
}

int cPolygonCalculator::CrossingsAtX(int x)
{
  return Crossings<true>(x);
}

cPolygonDrawer::cPolygonDrawer(const tMpafPolygon* polygon, int crossingCapacity, int clipXMin, int clipYMin,
                               int clipXMax, int clipYMax)
    : cPolygonCalculator(polygon, crossingCapacity),
      m_ClipXMin(clipXMin),
      m_ClipYMin(clipYMin),
      m_ClipXMax(clipXMax),
      m_ClipYMax(clipYMax)
{
}

void cPolygonDrawer::SetClipBox(int xMin, int yMin, int xMax, int yMax)
{
  m_ClipXMin = xMin;
  m_ClipYMin = yMin;
  m_ClipXMax = xMax;
  m_ClipYMax = yMax;
}

void cPolygonDrawer::Hatch(int cross, int step, int minimumLength)
{
  int boxXMin, boxYMin, boxXMax, boxYMax;
  if (!Polygon() || !Polygon()->GetBoundingBox(boxXMin, boxYMin, boxXMax, boxYMax, true))
    return;
  // Scan lines across one axis: vertical ones run along x.
  auto lines = [&](bool vertical) {
    const int64_t low = vertical ? std::max(boxXMin, m_ClipXMin) : std::max(boxYMin, m_ClipYMin);
    const int64_t high = vertical ? std::min(boxXMax, m_ClipXMax) : std::min(boxYMax, m_ClipYMax);
    int64_t first = low;
    int64_t pitch = 1;
    if (step > 1)
    {
      pitch = step;
      const int64_t origin = vertical ? m_HatchOriginX : m_HatchOriginY;
      int64_t k = (low - origin) / pitch;
      if (origin + k * pitch < low)
        ++k;
      first = origin + k * pitch;
    }
    for (int64_t v = first; v <= high; v += pitch)
    {
      const int n = vertical ? CrossingsAtX(int(v)) : CrossingsAtY(int(v));
      for (int k = 0; k + 1 < n; k += 2)
      {
        const int32_t from = Crossing(k), to = Crossing(k + 1);
        if (int64_t(to) - from <= minimumLength)
          continue;
        if (vertical)
          DrawLine(int(v), from, int(v), to);
        else
          DrawLine(from, int(v), to, int(v));
      }
    }
  };
  lines(false);
  if (cross == 1 && step > 1)
    lines(true);
}

void cPolygonDrawer::DrawOutline()
{
  if (!Polygon())
    return;
  int outer = 0, hole = 0;
  for (const tMpafPolygon* c = Polygon(); !c->IsEnd(); c = c->Next())
  {
    const int number = (c->flags & tMpafPolygon::FLAG_OUTER) ? ++outer : -++hole;
    if ((m_SelectedContour != 0 && number != m_SelectedContour) || IsSpecial(*c))
      continue;
    for (int i = 1; i < c->count; ++i)
      DrawLine(c->Point(i - 1).x, c->Point(i - 1).y, c->Point(i).x, c->Point(i).y);
  }
}
