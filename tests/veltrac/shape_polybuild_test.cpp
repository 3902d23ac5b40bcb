// Polygons built from boxes, chains and shapes; regular-polygon and
// rectangle-like tests; overlap of two polygons.
#include "DesignDB/designdatabase.h"
#include "Geometry/geomcontain.h"
#include "Geometry/polybuild.h"
#include "Geometry/primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

CPointList* Pts(std::initializer_list<CPoint> points)
{
    return new CPointList(points);
}

// The closed ring's points as a cyclic sequence starting at its smallest
// point and running in the smaller of its two senses, so that rings compare
// whatever vertex they start at and whichever way they run.
CPointList Canonical(CPointList ring)
{
    if (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
    auto less = [](CPoint a, CPoint b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
    auto start = [&](CPointList r) {
        std::rotate(r.begin(), std::min_element(r.begin(), r.end(), less), r.end());
        return r;
    };
    CPointList forward = start(ring);
    std::reverse(ring.begin(), ring.end());
    CPointList backward = start(ring);
    return std::lexicographical_compare(backward.begin(), backward.end(), forward.begin(),
                                        forward.end(), less)
               ? backward
               : forward;
}

CPointList RegularRing(int sides, int32_t r, CPoint c)
{
    CPointList ring;
    for (int i = 0; i < sides; ++i) {
        const double t = 2 * kGeomPi * i / sides + kGeomPi / sides;
        ring.push_back(CPoint(c.x + RoundToInt(r * std::cos(t)), c.y + RoundToInt(r * std::sin(t))));
    }
    ring.push_back(ring.front());
    return ring;
}

class PolyBuildTest : public ::testing::Test
{
protected:
    void TearDown() override { CDesignDatabase::ReleaseDesignDatabase(); }
};

TEST_F(PolyBuildTest, RectPolygon)
{
    std::unique_ptr<CPolygon> p(MakeRectPolygon(CBox(0, 0, 10, 5)));
    EXPECT_EQ(p->Points(), (CPointList{{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}}));
    EXPECT_EQ(p->m_nWidth, 1);
    EXPECT_NE(p->m_pFirst->GetOrientation(), 1);
}

TEST_F(PolyBuildTest, TabbedBoxPolygons)
{
    const CBox box(0, 0, 40, 20);
    struct Case {
        int side;
        CPointList tab;   // the two outer tab corners
    } cases[] = {
        {0, {{10, -10}, {30, -10}}},
        {4, {{30, 30}, {10, 30}}},
        {2, {{45, 5}, {45, 15}}},
        {6, {{-5, 15}, {-5, 5}}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CPolygon> p(MakeTabbedBoxPolygon(box, c.side));
        ASSERT_TRUE(p) << c.side;
        const CPointList ring = p->Points();
        EXPECT_EQ(ring.size(), 7u) << c.side;
        EXPECT_EQ(ring.front(), ring.back());
        for (CPoint corner : c.tab)
            EXPECT_NE(std::find(ring.begin(), ring.end(), corner), ring.end())
                << c.side << ": " << corner.x << "," << corner.y;
        for (CPoint corner : {CPoint(0, 0), CPoint(40, 0), CPoint(40, 20), CPoint(0, 20)})
            EXPECT_NE(std::find(ring.begin(), ring.end(), corner), ring.end()) << c.side;
        EXPECT_EQ(p->m_nWidth, 1);
    }
    for (int side : {1, 3, 5, 7, 8, -2}) EXPECT_EQ(MakeTabbedBoxPolygon(box, side), nullptr) << side;
}

TEST_F(PolyBuildTest, BoundingOctagon)
{
    struct Case {
        const char* name;
        CPointList points;
        CPointList expected;   // canonical ring
    } cases[] = {
        {"square: its corners each twice",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
         {{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}, {0, 10}}},
        {"single point: small horizontal octagon",
         {{5, 5}},
         {}},
        {"vertical line",
         {{0, 0}, {0, 100}},
         {}},
    };
    for (const Case& c : cases) {
        CPolyLine source(new CPointList(c.points), 0);
        std::unique_ptr<CPolygon> p(MakeBoundingOctagon(&source));
        ASSERT_TRUE(p) << c.name;
        const CPointList ring = p->Points();
        ASSERT_EQ(ring.size(), 9u) << c.name;
        EXPECT_EQ(ring.front(), ring.back()) << c.name;
        EXPECT_EQ(p->m_nWidth, 0);
        if (!c.expected.empty()) {
            CPointList got = ring;
            got.pop_back();
            CPointList want = c.expected;
            std::sort(got.begin(), got.end(), [](CPoint a, CPoint b) { return a.Packed() < b.Packed(); });
            std::sort(want.begin(), want.end(), [](CPoint a, CPoint b) { return a.Packed() < b.Packed(); });
            EXPECT_EQ(got, want) << c.name;
        }
    }
    CPolyLine point(CPoint(5, 5), 0);
    std::unique_ptr<CPolygon> small(MakeBoundingOctagon(&point));
    CPointList got = small->Points();
    got.pop_back();
    CPointList want{{7, 9}, {5, 7}, {5, 3}, {7, 1}, {3, 1}, {5, 3}, {5, 7}, {3, 9}};
    std::sort(got.begin(), got.end(), [](CPoint a, CPoint b) { return a.Packed() < b.Packed(); });
    std::sort(want.begin(), want.end(), [](CPoint a, CPoint b) { return a.Packed() < b.Packed(); });
    EXPECT_EQ(got, want);

    // A general point set lies inside its octagon.
    CPolyLine cloud(Pts({{0, 0}, {100, 20}, {60, 90}, {-30, 50}, {40, -40}}), 0);
    std::unique_ptr<CPolygon> hull(MakeBoundingOctagon(&cloud));
    for (CPoint p : cloud.Points()) EXPECT_TRUE(IsPointInsidePolygon(p, hull->m_pFirst)) << p.x << "," << p.y;

    CPolyLine empty;
    std::unique_ptr<CPolygon> zero(MakeBoundingOctagon(&empty));
    for (CPoint p : zero->Points()) EXPECT_EQ(p, CPoint(0, 0));
}

TEST_F(PolyBuildTest, RegularPolygonCount)
{
    struct Case {
        const char* name;
        CPointList ring;
        int count;
    } cases[] = {
        {"closed regular octagon", RegularRing(8, 1000, {0, 0}), 9},
        {"closed square", {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, 5},
        {"concave chain", {{0, 0}, {100, 0}, {50, 20}, {100, 100}, {0, 100}, {0, 0}}, 0},
        {"oblong rectangle", {{0, 0}, {300, 0}, {300, 100}, {0, 100}, {0, 0}}, 0},
        {"regular hexagon", RegularRing(6, 5000, {100, 100}), 7},
    };
    for (const Case& c : cases) {
        CPolygon polygon;
        polygon.SetPoints(new CPointList(c.ring), 0);
        EXPECT_EQ(GetRegularPolygonVertexCount(polygon.m_pFirst), c.count) << c.name;
    }
    // An open octagon chain is counted with its closing edge.
    CPointList open = RegularRing(8, 1000, {0, 0});
    open.pop_back();
    CPolygon chain;
    chain.SetPoints(new CPointList(open), 0);
    EXPECT_EQ(GetRegularPolygonVertexCount(chain.m_pFirst), 9);
}

TEST_F(PolyBuildTest, ToleranceIsZeroBelowAHundredUnits)
{
    // Edges of 90 units with one of 91: no tolerance, not regular.
    CPolygon nearly;
    nearly.SetPoints(Pts({{0, 0}, {90, 0}, {90, 90}, {0, 91}, {0, 0}}), 0);
    EXPECT_EQ(GetRegularPolygonVertexCount(nearly.m_pFirst), 0);
    CPolygon exact;
    exact.SetPoints(Pts({{0, 0}, {90, 0}, {90, 90}, {0, 90}, {0, 0}}), 0);
    EXPECT_EQ(GetRegularPolygonVertexCount(exact.m_pFirst), 5);
    // With 200-unit edges 10 units of difference pass.
    CPolygon rough;
    rough.SetPoints(Pts({{0, 0}, {200, 0}, {200, 200}, {0, 204}, {0, 0}}), 0);
    EXPECT_EQ(GetRegularPolygonVertexCount(rough.m_pFirst), 5);
}

TEST_F(PolyBuildTest, RegularPolygonBecomesACircle)
{
    CPolygon octagon(new CPointList(RegularRing(8, 1000, {500, -300})), 0);
    octagon.SetLayers(2, 3);
    std::unique_ptr<CCircle> circle(CPrimitives::ToCircleIfRegular(&octagon));
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->Centre(), CPoint(500, -300));
    EXPECT_NEAR(circle->Radius(), 1000, 1);
    EXPECT_EQ(circle->m_nWidth, 0);
    EXPECT_EQ(circle->m_nFirstLayer, 2);
    EXPECT_EQ(circle->m_nLastLayer, 2);
    CPolygon square(Pts({{0, 0}, {100, 0}, {100, 100}, {0, 100}}), 0);
    EXPECT_EQ(CPrimitives::ToCircleIfRegular(&square), nullptr);
}

TEST_F(PolyBuildTest, RectangleLike)
{
    CRectangle rect({0, 0}, {10, 10}, 0);
    struct Case {
        const char* name;
        CPointList ring;
        bool expected;
    } cases[] = {
        {"rectangle ring", {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}}, true},
        {"parallelogram", {{0, 0}, {100, 0}, {150, 50}, {50, 50}, {0, 0}}, true},
        {"within 3 units", {{0, 0}, {100, 0}, {100, 50}, {3, 50}, {0, 0}}, true},
        {"4 units off", {{0, 0}, {100, 0}, {100, 50}, {4, 50}, {0, 0}}, false},
        {"triangle", {{0, 0}, {100, 0}, {0, 100}, {0, 0}}, false},
    };
    EXPECT_TRUE(rect.m_pFirst->IsRectangleLike());
    for (const Case& c : cases) {
        CPolygon polygon;
        polygon.SetPoints(new CPointList(c.ring), 0);
        EXPECT_EQ(polygon.m_pFirst->IsRectangleLike(), c.expected) << c.name;
    }
    CPolyLine path(Pts({{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}}), 0);
    EXPECT_FALSE(path.m_pFirst->IsRectangleLike());
}

TEST_F(PolyBuildTest, OverlapPolygon)
{
    CPolygon a(Pts({{0, 0}, {100, 0}, {100, 100}, {0, 100}}), 0);
    CPolygon b(Pts({{50, 50}, {150, 50}, {150, 150}, {50, 150}}), 0);
    CPolygon far(Pts({{500, 500}, {600, 500}, {600, 600}}), 0);
    std::unique_ptr<CPolygon> shared(CPolygon::GetOverlapPolygon(&a, &b));
    ASSERT_TRUE(shared);
    EXPECT_EQ(Canonical(shared->Points()), Canonical({{50, 50}, {100, 50}, {100, 100}, {50, 100}}));
    EXPECT_EQ(CPolygon::GetOverlapPolygon(&a, &far), nullptr);
    EXPECT_EQ(CPolygon::GetOverlapPolygon(&a, &a), nullptr);
}

TEST_F(PolyBuildTest, PolygonFromTwoChains)
{
    CPolyLine top(Pts({{0, 100}, {50, 100}, {100, 100}, {110, 10}}), 0);
    CPolyLine bottom(Pts({{100, 0}, {0, 0}}), 0);
    // c lies nearer to the vertex after b than to a: no reversal.
    CPolyVertex* a = top.m_pFirst;
    CPolyVertex* b = a->next->next;
    std::unique_ptr<CPolygon> ring(MakePolygonFromTwoChains(a, b, bottom.m_pFirst, bottom.m_pFirst->next));
    EXPECT_EQ(ring->m_nWidth, -1);
    EXPECT_EQ(Canonical(ring->Points()), Canonical({{0, 100}, {50, 100}, {100, 100}, {100, 0}, {0, 0}}));
    // c near a: the first run is reversed.
    CPolyLine bottom2(Pts({{0, 0}, {100, 0}}), 0);
    std::unique_ptr<CPolygon> ring2(MakePolygonFromTwoChains(a, b, bottom2.m_pFirst, bottom2.m_pFirst->next));
    EXPECT_EQ(Canonical(ring2->Points()), Canonical({{100, 100}, {50, 100}, {0, 100}, {0, 0}, {100, 0}}));
}

TEST_F(PolyBuildTest, SpliceChainIntoPolygon)
{
    // An outline from left to right across a square and a run that dips
    // below it: the result runs along the run and back along the outline.
    CPolyLine outline(Pts({{0, 0}, {0, 100}, {100, 100}, {100, 0}}), 0);
    CPolyLine run(Pts({{20, 120}, {20, 50}, {80, 50}, {80, 120}}), 0);
    std::unique_ptr<CPolygon> spliced(outline.SpliceChainIntoPolygon(&run));
    ASSERT_TRUE(spliced);
    const CPointList ring = spliced->Points();
    EXPECT_EQ(ring.front(), ring.back());
    EXPECT_EQ(spliced->m_nWidth, 0);
    // The run's inner points are in the ring, its outer ends are replaced by
    // crossings with the outline.
    for (CPoint p : {CPoint(20, 50), CPoint(80, 50)})
        EXPECT_NE(std::find(ring.begin(), ring.end(), p), ring.end()) << p.x << "," << p.y;
    EXPECT_EQ(std::find(ring.begin(), ring.end(), CPoint(20, 120)), ring.end());
    EXPECT_EQ(std::find(ring.begin(), ring.end(), CPoint(80, 120)), ring.end());
    // It closes into the pocket between the run and the outline's top edge,
    // without running back over an edge.
    CPointList simple;
    for (CPoint p : ring)
        if (simple.empty() || simple.back() != p) simple.push_back(p);
    EXPECT_EQ(Canonical(simple), Canonical({{20, 50}, {80, 50}, {80, 100}, {20, 100}}));
}

}  // namespace
