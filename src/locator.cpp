#include "locator.h"

#include "o_any.h"
#include "primitiv.h"
#include "talvoassert.h"

#ifndef BOOST_ALLOW_DEPRECATED_HEADERS
#define BOOST_ALLOW_DEPRECATED_HEADERS
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <utility>

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace
{
using tLocPoint = bg::model::point<int32_t, 2, bg::cs::cartesian>;
using tLocBox = bg::model::box<tLocPoint>;
using tLocValue = std::pair<tLocBox, oAny*>;

tLocBox ToBox(const tRect& rect)
{
  return tLocBox(tLocPoint(rect.x1, rect.y1), tLocPoint(rect.x2, rect.y2));
}

// Sign of the cross product (b - a) x (c - a), computed exactly.
int Side(int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t cx, int32_t cy)
{
  const __int128 cross = static_cast<__int128>(int64_t(bx) - ax) * (int64_t(cy) - ay) -
                         static_cast<__int128>(int64_t(by) - ay) * (int64_t(cx) - ax);
  return cross > 0 ? 1 : (cross < 0 ? -1 : 0);
}

// Whether the segment meets the box (edges included), exactly in integers.
// The caller has made sure that the segment's bounding box meets the box, so
// only the separating axis across the segment remains to be tested: the box
// is missed when all its corners lie strictly on one side of the line.
bool SegmentMeetsBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const tLocBox& box)
{
  const int32_t bx1 = bg::get<bg::min_corner, 0>(box);
  const int32_t by1 = bg::get<bg::min_corner, 1>(box);
  const int32_t bx2 = bg::get<bg::max_corner, 0>(box);
  const int32_t by2 = bg::get<bg::max_corner, 1>(box);
  if (bx2 < bx1 || by2 < by1)
    return false;
  const int sides[4] = {Side(x1, y1, x2, y2, bx1, by1), Side(x1, y1, x2, y2, bx2, by1),
                        Side(x1, y1, x2, y2, bx2, by2), Side(x1, y1, x2, y2, bx1, by2)};
  int positive = 0;
  int negative = 0;
  for (int side : sides)
  {
    if (side == 0)
      return true;
    (side > 0 ? positive : negative)++;
  }
  return positive != 0 && negative != 0;
}
}  // namespace

struct cLocator::tTree
{
  bgi::rtree<tLocValue, bgi::quadratic<16, 4>> tree;
};

cLocator::cLocator() = default;

cLocator::~cLocator() = default;

void cLocator::Insert(oAny* object)
{
  if (!object)
    return;
  const tRect rect = object->GetBoundingRect();
  if (!m_tree)
    m_tree = std::make_unique<tTree>();
  m_tree->tree.insert(tLocValue(ToBox(rect), object));
  ++m_count;
  object->SetStoredRect(rect);
}

bool cLocator::Remove(oAny* object)
{
  const bool removed =
      object && m_tree && m_tree->tree.remove(tLocValue(ToBox(object->GetStoredRect()), object)) > 0;
  if (!removed)
  {
    TalvoAssert(QStringLiteral("RetCode"), QStringLiteral("locator"), __LINE__);
    return false;
  }
  --m_count;
  return true;
}

void cLocator::Clear()
{
  m_tree.reset();
  m_count = 0;
}

void cLocator::QueryBox(const tRect& rect, QVector<oAny*>& result) const
{
  if (!m_tree || rect.IsEmpty() || rect.y2 < rect.y1)
    return;
  const tLocBox box = ToBox(rect);
  for (auto it = m_tree->tree.qbegin(bgi::intersects(box)); it != m_tree->tree.qend(); ++it)
    result.append(it->second);
}

void cLocator::QuerySegment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, QVector<oAny*>& result) const
{
  if (!m_tree)
    return;
  tRect bounds;
  bounds.Set(x1, y1, x2, y2);
  const tLocBox box = ToBox(bounds);
  auto meets = [x1, y1, x2, y2](const tLocValue& value) { return SegmentMeetsBox(x1, y1, x2, y2, value.first); };
  for (auto it = m_tree->tree.qbegin(bgi::intersects(box) && bgi::satisfies(meets)); it != m_tree->tree.qend();
       ++it)
    result.append(it->second);
}
