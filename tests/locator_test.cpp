// Object locator: box and segment queries (touching counts, near misses do
// not), removal by the stored box, and agreement with a plain scan over many
// objects.
#include "assertionreports.h"
#include "locator.h"
#include "messages.h"
#include "o_any.h"
#include "support/messagerecorder.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{

class tShape : public oAny
{
public:
  explicit tShape(const tRect& box) : m_box(box) {}
  tRect GetBoundingRect() const override { return m_box; }
  void MoveTo(const tRect& box) { m_box = box; }
  oAny* Duplicate() const override { return new tShape(*this); }
  void Exchange(oAny&) override {}
  QString GetClassName() const override { return QStringLiteral("Shape"); }
  void WriteXml(cXmlWriter&) const override {}

private:
  tRect m_box;
};

class LocatorTest : public ::testing::Test
{
protected:

  tShape* Add(cLocator& locator, const tRect& box)
  {
    m_shapes.push_back(std::make_unique<tShape>(box));
    locator.Insert(m_shapes.back().get());
    return m_shapes.back().get();
  }

  static QVector<oAny*> Sorted(QVector<oAny*> objects)
  {
    std::sort(objects.begin(), objects.end());
    return objects;
  }

  std::vector<std::unique_ptr<tShape>> m_shapes;
  TalvoTest::tConsoleDialogue m_console{std::string(100, '\n')};
  // The assertions reported on the console so far, as "file:line".
  QStringList Assertions() const { return TalvoTest::AssertionReports(m_console.Err()); }
};

TEST_F(LocatorTest, BoxQueriesCountTouchingBoxes)
{
  cLocator locator;
  tShape* shape = Add(locator, tRect(100, 100, 200, 200));
  const struct
  {
    tRect query;
    bool found;
  } cases[] = {
      {tRect(150, 150, 160, 160), true},   // inside
      {tRect(0, 0, 1000, 1000), true},     // around
      {tRect(200, 200, 300, 300), true},   // one corner only
      {tRect(0, 0, 100, 100), true},       // the opposite corner
      {tRect(200, 0, 300, 150), true},     // along the right edge
      {tRect(201, 100, 300, 200), false},  // one unit right of the edge
      {tRect(100, 201, 200, 300), false},  // one unit above
      {tRect(0, 0, 99, 99), false},        // one unit short of the corner
      {tRect(-640000000, -640000000, 640000000, 640000000), true},
      {tRect(), false},                    // the empty rectangle
  };
  for (const auto& c : cases)
  {
    QVector<oAny*> found;
    locator.QueryBox(c.query, found);
    EXPECT_EQ(found, c.found ? QVector<oAny*>{shape} : QVector<oAny*>{})
        << c.query.x1 << "," << c.query.y1 << "," << c.query.x2 << "," << c.query.y2;
  }
}

TEST_F(LocatorTest, SegmentQueriesFindBoxesTheSegmentMeets)
{
  cLocator locator;
  tShape* shape = Add(locator, tRect(100, 100, 200, 200));
  const struct
  {
    int x1, y1, x2, y2;
    bool found;
  } cases[] = {
      {0, 150, 300, 150, true},    // straight through
      {0, 0, 300, 300, true},      // diagonal through two corners
      {0, 400, 400, 0, true},      // the other diagonal passes through (200, 200)
      {0, 401, 401, 0, false},     // diagonal just outside the upper right corner
      {0, 300, 300, 0, true},      // diagonal through the middle
      {0, 300, 100, 200, true},    // ends on the corner (100, 200)
      {150, 260, 260, 150, false}, // cuts across near the corner (200, 200), outside
      {210, 0, 210, 300, false},   // beside the box
      {200, 0, 200, 50, false},    // on the edge's line, but short of the box
      {200, 0, 200, 100, true},    // ends on the corner
      {150, 150, 150, 150, true},  // a point inside
      {250, 250, 250, 250, false}, // a point outside
      {150, 150, 160, 160, true},  // wholly inside
      {-640000000, -640000000, 640000000, 640000000, true},
      {-640000000, 640000000, 640000000, -639999000, false},
  };
  for (const auto& c : cases)
  {
    QVector<oAny*> found;
    locator.QuerySegment(c.x1, c.y1, c.x2, c.y2, found);
    EXPECT_EQ(found, c.found ? QVector<oAny*>{shape} : QVector<oAny*>{})
        << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    // The direction of the segment does not matter.
    QVector<oAny*> reversed;
    locator.QuerySegment(c.x2, c.y2, c.x1, c.y1, reversed);
    EXPECT_EQ(reversed, found);
  }
}

TEST_F(LocatorTest, EmptyLocatorFindsNothingAndQueriesAppend)
{
  cLocator locator;
  QVector<oAny*> found;
  locator.QueryBox(tRect(-10, -10, 10, 10), found);
  locator.QuerySegment(-10, -10, 10, 10, found);
  EXPECT_TRUE(found.isEmpty());
  EXPECT_FALSE(locator.HasTree());

  tShape* first = Add(locator, tRect(0, 0, 10, 10));
  cLocator other;
  tShape* second = Add(other, tRect(5, 5, 20, 20));
  locator.QueryBox(tRect(0, 0, 30, 30), found);
  other.QueryBox(tRect(0, 0, 30, 30), found);
  EXPECT_EQ(found, (QVector<oAny*>{first, second}));
}

TEST_F(LocatorTest, RemovalUsesTheBoxOfTheEntry)
{
  cLocator locator;
  tShape* moved = Add(locator, tRect(0, 0, 10, 10));
  tShape* kept = Add(locator, tRect(0, 0, 10, 10));  // same box, other object
  EXPECT_EQ(moved->GetStoredRect(), tRect(0, 0, 10, 10));
  EXPECT_EQ(locator.Count(), 2);

  // Moved without being removed first: still found at its old place only.
  moved->MoveTo(tRect(500, 500, 510, 510));
  QVector<oAny*> found;
  locator.QueryBox(tRect(500, 500, 600, 600), found);
  EXPECT_TRUE(found.isEmpty());
  locator.QueryBox(tRect(0, 0, 1, 1), found);
  EXPECT_EQ(Sorted(found), Sorted({moved, kept}));

  // An entry whose stored box no longer matches cannot be removed.
  moved->SetStoredRect(moved->GetBoundingRect());
  EXPECT_FALSE(locator.Remove(moved));
  ASSERT_EQ(Assertions().size(), 1);
  EXPECT_TRUE(Assertions()[0].startsWith(QLatin1String("locator:")));
  EXPECT_EQ(locator.Count(), 2);
  found.clear();
  locator.QueryBox(tRect(0, 0, 1, 1), found);
  EXPECT_EQ(found.size(), 2);

  // Removing the other object by its own entry leaves the moved one alone.
  EXPECT_TRUE(locator.Remove(kept));
  EXPECT_EQ(locator.Count(), 1);
  EXPECT_FALSE(locator.Remove(kept));
  EXPECT_EQ(Assertions().size(), 2);
  found.clear();
  locator.QueryBox(tRect(0, 0, 1, 1), found);
  EXPECT_EQ(found, QVector<oAny*>{moved});

  // The right way: remove by the entry, change, enter again.
  moved->SetStoredRect(tRect(0, 0, 10, 10));
  EXPECT_TRUE(locator.Remove(moved));
  locator.Insert(moved);
  found.clear();
  locator.QueryBox(tRect(505, 505, 505, 505), found);
  EXPECT_EQ(found, QVector<oAny*>{moved});

  locator.Clear();
  EXPECT_EQ(locator.Count(), 0);
  EXPECT_FALSE(locator.Remove(moved));
  found.clear();
  locator.QueryBox(tRect(0, 0, 1000, 1000), found);
  EXPECT_TRUE(found.isEmpty());
}

// Many objects, inserted and partly removed: every query agrees with a scan
// over the live objects.
TEST_F(LocatorTest, QueriesAgreeWithAPlainScan)
{
  std::mt19937 random(4711);
  std::uniform_int_distribution<int> position(-100000, 100000);
  std::uniform_int_distribution<int> size(0, 8000);
  cLocator locator;
  for (int i = 0; i < 2000; ++i)
  {
    const int x = position(random);
    const int y = position(random);
    Add(locator, tRect(x, y, x + size(random), y + size(random)));
  }
  std::vector<tShape*> live;
  for (size_t i = 0; i < m_shapes.size(); ++i)
    if (i % 3 == 0)
      ASSERT_TRUE(locator.Remove(m_shapes[i].get()));
    else
      live.push_back(m_shapes[i].get());
  EXPECT_EQ(locator.Count(), int(live.size()));

  // Independent reference: an end point lies in the box, or the segment
  // meets one of the four edges (orientation tests, collinear overlap
  // included).
  auto orientation = [](int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t cx, int64_t cy) {
    const int64_t cross = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    return cross > 0 ? 1 : (cross < 0 ? -1 : 0);
  };
  auto onSegment = [](int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t cx, int64_t cy) {
    return std::min(ax, bx) <= cx && cx <= std::max(ax, bx) && std::min(ay, by) <= cy && cy <= std::max(ay, by);
  };
  auto segmentsMeet = [&](int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t cx, int64_t cy, int64_t dx,
                          int64_t dy) {
    const int o1 = orientation(ax, ay, bx, by, cx, cy);
    const int o2 = orientation(ax, ay, bx, by, dx, dy);
    const int o3 = orientation(cx, cy, dx, dy, ax, ay);
    const int o4 = orientation(cx, cy, dx, dy, bx, by);
    if (o1 != o2 && o3 != o4)
      return true;
    return (o1 == 0 && onSegment(ax, ay, bx, by, cx, cy)) || (o2 == 0 && onSegment(ax, ay, bx, by, dx, dy)) ||
           (o3 == 0 && onSegment(cx, cy, dx, dy, ax, ay)) || (o4 == 0 && onSegment(cx, cy, dx, dy, bx, by));
  };
  auto meetsSegment = [&](const tRect& r, int x1, int y1, int x2, int y2) {
    if (r.ContainsPoint(x1, y1) || r.ContainsPoint(x2, y2))
      return true;
    return segmentsMeet(x1, y1, x2, y2, r.x1, r.y1, r.x2, r.y1) || segmentsMeet(x1, y1, x2, y2, r.x2, r.y1, r.x2, r.y2) ||
           segmentsMeet(x1, y1, x2, y2, r.x2, r.y2, r.x1, r.y2) || segmentsMeet(x1, y1, x2, y2, r.x1, r.y2, r.x1, r.y1);
  };

  for (int q = 0; q < 200; ++q)
  {
    const int x = position(random);
    const int y = position(random);
    tRect query;
    query.Set(x, y, x + size(random) * 3, y + size(random) * 3);
    QVector<oAny*> expected;
    for (tShape* shape : live)
    {
      const tRect& r = shape->GetBoundingRect();
      if (r.x1 <= query.x2 && query.x1 <= r.x2 && r.y1 <= query.y2 && query.y1 <= r.y2)
        expected.append(shape);
    }
    QVector<oAny*> found;
    locator.QueryBox(query, found);
    EXPECT_EQ(Sorted(found), Sorted(expected));

    const int x2 = position(random);
    const int y2 = position(random);
    expected.clear();
    for (tShape* shape : live)
      if (meetsSegment(shape->GetBoundingRect(), x, y, x2, y2))
        expected.append(shape);
    found.clear();
    locator.QuerySegment(x, y, x2, y2, found);
    EXPECT_EQ(Sorted(found), Sorted(expected));
  }
}
}  // namespace
