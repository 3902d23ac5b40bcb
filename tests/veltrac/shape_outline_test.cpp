// Octagonal clearance outlines: segment and point octagons, the any-angle
// trim, cutting along a line, whole-element outlines and rounded outlines.
#include "DesignDB/designdatabase.h"
#include "DesignDB/pcbobject.h"
#include "Geometry/geomcontain.h"
#include "Geometry/geomoverlay.h"
#include "Geometry/outline.h"
#include "Geometry/primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

CPointList* Pts(std::initializer_list<CPoint> points)
{
    return new CPointList(points);
}

bool Inside(const CPolygon* polygon, CPoint p)
{
    return polygon && polygon->m_pFirst && IsPointInsidePolygon(p, polygon->m_pFirst);
}

class OutlineTest : public ::testing::Test
{
protected:
    void TearDown() override { CDesignDatabase::ReleaseDesignDatabase(); }
};

TEST_F(OutlineTest, CornerCutByMode)
{
    struct Case {
        int32_t a;
        int mode;
        int32_t m;
    } cases[] = {{10, 0, 6}, {10, 1, 4}, {10, 2, 5}, {10, 3, 5}, {10, 9, 4}, {0, 0, 2}, {0, 1, 0}, {100, 0, 43}};
    for (const Case& c : cases) EXPECT_EQ(OctagonCornerCut(c.a, c.mode), c.m) << c.a << " mode " << c.mode;
}

TEST_F(OutlineTest, HorizontalAndFortyFiveDegreeSegments)
{
    CPolyLine flat(Pts({{0, 0}, {100, 0}}), 0);
    CPointList points;
    MakeSegmentOctagonOutline(flat.m_pFirst, 10, points, 0);
    EXPECT_EQ(points, (CPointList{{110, 6}, {106, 10}, {-6, 10}, {-10, 6}, {-10, -6}, {-6, -10},
                                  {106, -10}, {110, -6}}));

    CPolyLine diagonal(Pts({{0, 0}, {100, 100}}), 0);
    points.clear();
    MakeSegmentOctagonOutline(diagonal.m_pFirst, 10, points, 0);
    EXPECT_EQ(points, (CPointList{{110, 106}, {106, 110}, {94, 110}, {-10, 6}, {-10, -6}, {-6, -10},
                                  {6, -10}, {110, 94}}));
    // Its two long sides run parallel to the segment.
    EXPECT_EQ(points[3].x - points[2].x, points[3].y - points[2].y);
    EXPECT_EQ(points[7].x - points[6].x, points[7].y - points[6].y);
}

TEST_F(OutlineTest, SegmentOctagonsHoldTheGrownSegmentInEveryDirection)
{
    const int32_t a = 20;
    struct Case {
        const char* name;
        CPoint p, q;
    } cases[] = {
        {"vertical", {0, 0}, {0, 100}},          {"vertical downward", {0, 100}, {0, 0}},
        {"horizontal leftward", {100, 0}, {0, 0}}, {"shallow rising", {0, 0}, {100, 30}},
        {"shallow falling", {0, 30}, {100, 0}},  {"steep rising", {0, 0}, {30, 100}},
        {"steep falling", {30, 0}, {0, 100}},    {"45 falling", {0, 100}, {100, 0}},
        {"zero length", {50, 50}, {50, 50}},
    };
    for (const Case& c : cases) {
        CPolyLine path(Pts({c.p, c.q}), 0);
        CPointList points;
        MakeSegmentOctagonOutline(path.m_pFirst, a, points, 0);
        ASSERT_EQ(points.size(), 8u) << c.name;
        CPolygon octagon(new CPointList(points), 0);
        // Every point within a - 1 of the segment lies inside.
        for (int i = 0; i < 16; ++i) {
            const double angle = i * kGeomPi / 8;
            for (CPoint base : {c.p, c.q, CPoint((c.p.x + c.q.x) / 2, (c.p.y + c.q.y) / 2)}) {
                const CPoint probe(base.x + static_cast<int32_t>((a - 1) * std::cos(angle)),
                                   base.y + static_cast<int32_t>((a - 1) * std::sin(angle)));
                EXPECT_TRUE(Inside(&octagon, probe)) << c.name << " misses " << probe.x << "," << probe.y;
            }
        }
        // And no corner lies beyond the grown box's corner cut.
        for (CPoint corner : points)
            EXPECT_LE(GetPointSegmentDistance(corner, c.p, c.q),
                      static_cast<int32_t>((a + OctagonCornerCut(a, 0)) * 1.4143)) << c.name;
    }
}

TEST_F(OutlineTest, OnlyCirclesPathsAndPolygonsHaveSegmentOctagons)
{
    CCircle circle({50, 50}, 10, 0);
    CArc arc({0, 0}, 10, {10, 0}, {0, 10}, 0);
    CRectangle rect({0, 0}, {10, 10}, 0);
    CPolyLine lone(CPoint(5, 5), 0);
    struct Case {
        const char* name;
        const CPolyVertex* v;
        size_t count;
    } cases[] = {
        {"circle centre", circle.m_pFirst, 8},
        {"circle radius vertex", circle.m_pFirst->next, 0},
        {"arc", arc.m_pFirst, 0},
        {"rectangle", rect.m_pFirst, 0},
        {"path end without a next vertex", lone.m_pFirst, 0},
    };
    for (const Case& c : cases) {
        CPointList points;
        MakeSegmentOctagonOutline(c.v, 5, points, 0);
        EXPECT_EQ(points.size(), c.count) << c.name;
    }
    CPointList points;
    MakeSegmentOctagonOutline(circle.m_pFirst, 10, points, 1);
    EXPECT_EQ(points, (CPointList{{60, 54}, {54, 60}, {46, 60}, {40, 54}, {40, 46}, {46, 40}, {54, 40}, {60, 46}}))
        << "the radius is not added";
}

TEST_F(OutlineTest, PointOctagon)
{
    CPointList points;
    MakePointOctagon(100, 200, 10, points);
    EXPECT_EQ(points, (CPointList{{110, 205}, {105, 210}, {95, 210}, {90, 205}, {90, 195}, {95, 190},
                                  {105, 190}, {110, 195}}));
}

TEST_F(OutlineTest, ParallelLineIntercepts)
{
    // Horizontal line: the foot of (1,1) is (1, y); the two lines lie a apart
    // on either side, measured along the perpendicular.
    double s1, s2, t1, t2;
    GetParallelLineIntercepts(10, CPoint(1, 50), 0.0, s1, s2, t1, t2);
    EXPECT_EQ(s1, 0.0);
    EXPECT_EQ(s2, 0.0);
    const double e = std::sqrt(1.0 + 2500.0) + 0.5;
    EXPECT_DOUBLE_EQ(t1, 1 + static_cast<int32_t>(e - 10));
    EXPECT_DOUBLE_EQ(t2, 1 + static_cast<int32_t>(e + 10));
    GetParallelLineIntercepts(10, CPoint(40, 1), kVerticalSlope, s1, s2, t1, t2);
    EXPECT_DOUBLE_EQ(t2 - t1, 20.0) << "a vertical line's intercept is its x";
}

TEST_F(OutlineTest, AnyAngleTrimLeavesOtherSegmentsAlone)
{
    CPCBObject wire(kObjWire);
    CPCBObject keepout(kObjKeepout);
    struct Case {
        const char* name;
        CPoint p, q;
        CPCBObject* owner;
    } cases[] = {
        {"horizontal", {0, 0}, {100, 0}, &wire},     {"vertical", {0, 0}, {0, 100}, &wire},
        {"45 degrees", {0, 0}, {100, 100}, &wire},   {"dx below 4", {0, 0}, {3, 100}, &wire},
        {"dy below 4", {0, 0}, {100, 3}, &wire},     {"nearly 45", {0, 0}, {100, 97}, &wire},
        {"not a wire", {0, 0}, {100, 30}, &keepout}, {"no owner", {0, 0}, {100, 30}, nullptr},
    };
    for (const Case& c : cases) {
        CPolyLine* path = new CPolyLine(Pts({c.p, c.q}), 10);
        std::unique_ptr<CPCBObject> holder;
        if (c.owner) path->SetOwnerObject(c.owner);
        CPointList points;
        MakeSegmentOctagonOutline(path->m_pFirst, 20, points, 0);
        CPolygon* octagon = new CPolygon(new CPointList(points), 0);
        CPolygon* result = CPolygon::FitAnyAngleSegment(octagon, path->m_pFirst, 20);
        EXPECT_EQ(result, octagon) << c.name;
        delete result;
        path->SetOwnerObject(nullptr);
        delete path;
    }
}

TEST_F(OutlineTest, AnyAngleTrimKeepsTheBandAroundAWireSegment)
{
    CPCBObject wire(kObjWire);
    CPolyLine* path = new CPolyLine(Pts({{0, 0}, {300, 90}}), 10);
    wire.SetShape(path);
    const int32_t a = 20;
    CPointList points;
    MakeSegmentOctagonOutline(path->m_pFirst, a, points, 0);
    CPolygon* octagon = new CPolygon(new CPointList(points), 0);
    CPolygon* trimmed = CPolygon::FitAnyAngleSegment(octagon, path->m_pFirst, a);
    ASSERT_TRUE(trimmed);
    const CPointList ring = trimmed->Points();
    ASSERT_GE(ring.size(), 4u);
    EXPECT_EQ(ring.front(), ring.back());
    // The sides along the wire now lie about a + 1 from its line.
    for (CPoint p : ring) {
        EXPECT_LE(GetPointLineDistance(p, {0, 0}, {300, 90}), a + 3) << p.x << "," << p.y;
    }
    for (CPoint probe : {CPoint(150, 45), CPoint(0, 0), CPoint(300, 90), CPoint(150, 45 + a - 2)})
        EXPECT_TRUE(Inside(trimmed, probe)) << probe.x << "," << probe.y;
    delete trimmed;
}

TEST_F(OutlineTest, CutByLine)
{
    // One crossing: the same polygon comes back.
    CPolygon* square = new CPolygon(Pts({{0, 0}, {100, 0}, {100, 100}, {0, 100}}), 0);
    EXPECT_EQ(CPolygon::CutByLine(square, {50, 50}, {50, 200}), square);
    // No crossing.
    EXPECT_EQ(CPolygon::CutByLine(square, {200, 0}, {200, 100}), square);
    // Two crossings: a new closed polygon on one side of the cut.
    CPolygon* cut = CPolygon::CutByLine(square, {20, -10}, {20, 110});
    ASSERT_NE(cut, square);
    const CPointList ring = cut->Points();
    ASSERT_GE(ring.size(), 4u);
    EXPECT_EQ(ring.front(), ring.back());
    bool allRight = true, allLeft = true;
    for (CPoint p : ring) {
        allRight = allRight && p.x >= 20;
        allLeft = allLeft && p.x <= 20;
    }
    EXPECT_TRUE(allRight || allLeft);
    EXPECT_NE(std::find(ring.begin(), ring.end(), CPoint(20, 0)), ring.end());
    EXPECT_NE(std::find(ring.begin(), ring.end(), CPoint(20, 100)), ring.end());
    delete cut;

    // The part with more points is kept.
    CPolygon* notched = new CPolygon(
        Pts({{0, 0}, {50, 0}, {60, 10}, {70, 0}, {100, 0}, {100, 100}, {0, 100}}), 0);
    CPolygon* kept = CPolygon::CutByLine(notched, {30, -10}, {30, 110});
    const CPointList keptRing = kept->Points();
    for (CPoint p : keptRing) EXPECT_GE(p.x, 30) << p.x << "," << p.y;
    delete kept;
}

TEST_F(OutlineTest, CollectRingPointsWrapsAndSkipsTheClosingVertex)
{
    CPolygon ring(Pts({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 0);
    ASSERT_EQ(ring.VertexCount(), 5u);
    const CPolyVertex* v0 = ring.m_pFirst;
    const CPolyVertex* v1 = v0->next;
    const CPolyVertex* v3 = v1->next->next;
    CPointList forward, around, none;
    CollectRingPoints(v1, v3, &ring, forward);
    EXPECT_EQ(forward, (CPointList{ring.Points()[2], ring.Points()[3]}));
    CollectRingPoints(v3, v1, &ring, around);
    EXPECT_EQ(around, (CPointList{ring.Points()[0], ring.Points()[1]}));
    CollectRingPoints(v1, v1, &ring, none);
    EXPECT_TRUE(none.empty());
}

TEST_F(OutlineTest, OutlineOfAnOpenPolygonChainCoversItsClosingEdge)
{
    CPolygon polygon;
    polygon.SetPoints(Pts({{0, 0}, {100, 0}, {100, 100}, {0, 100}}), 0);   // not closed
    const CPointList before = polygon.Points();
    std::set<CPolyVertex*> covered;
    std::unique_ptr<CPolygon> outline(polygon.m_pFirst->MakeOutlinePolygon(10, covered));
    ASSERT_TRUE(outline);
    EXPECT_TRUE(Inside(outline.get(), CPoint(-8, 50))) << "the closing edge (0,100)-(0,0)";
    EXPECT_TRUE(Inside(outline.get(), CPoint(108, 50)));
    EXPECT_FALSE(Inside(outline.get(), CPoint(-30, 50)));
    EXPECT_EQ(polygon.Points(), before);
    EXPECT_EQ(polygon.GetLastVertex()->next, nullptr);
    EXPECT_EQ(covered, (std::set<CPolyVertex*>{polygon.m_pFirst}));
}

TEST_F(OutlineTest, PathAndCircleOutlines)
{
    CPolyLine path(Pts({{0, 0}, {200, 0}, {200, 200}}), 10);
    std::set<CPolyVertex*> covered;
    std::unique_ptr<CPolygon> outline(path.m_pFirst->MakeOutlinePolygon(20, covered));
    EXPECT_EQ(covered, (std::set<CPolyVertex*>{path.m_pFirst, path.m_pFirst->next}))
        << "every segment start, not the last vertex";
    // Grown by a + w/2 + 2 = 27.
    for (CPoint p : {CPoint(100, 25), CPoint(100, -25), CPoint(225, 100), CPoint(175, 100), CPoint(-25, 0)})
        EXPECT_TRUE(Inside(outline.get(), p)) << p.x << "," << p.y;
    for (CPoint p : {CPoint(100, 40), CPoint(100, 100), CPoint(240, 100)})
        EXPECT_FALSE(Inside(outline.get(), p)) << p.x << "," << p.y;

    std::unique_ptr<CPolygon> element(path.m_pFirst->next->MakeElementOutline(20));
    EXPECT_TRUE(Inside(element.get(), CPoint(225, 100)));
    EXPECT_FALSE(Inside(element.get(), CPoint(100, 0))) << "only the segment at the vertex";

    CCircle circle({500, 500}, 30, 0);
    covered.clear();
    std::unique_ptr<CPolygon> round(circle.m_pFirst->MakeOutlinePolygon(10, covered));
    EXPECT_EQ(covered, (std::set<CPolyVertex*>{circle.m_pFirst}));
    EXPECT_TRUE(Inside(round.get(), CPoint(539, 500)));
    EXPECT_FALSE(Inside(round.get(), CPoint(545, 500)));
    std::unique_ptr<CPolygon> roundElement(circle.m_pFirst->MakeElementOutline(10));
    EXPECT_EQ(roundElement->Points(), round->Points());
}

TEST_F(OutlineTest, ArcsAndRectanglesGiveEmptyOutlines)
{
    CArc arc({0, 0}, 10, {10, 0}, {0, 10}, 0);
    CRectangle rect({0, 0}, {10, 10}, 0);
    for (CPrimitives* s : std::vector<CPrimitives*>{&arc, &rect}) {
        std::set<CPolyVertex*> covered;
        std::unique_ptr<CPolygon> outline(s->m_pFirst->MakeOutlinePolygon(5, covered));
        ASSERT_TRUE(outline);
        EXPECT_EQ(outline->m_pFirst, nullptr);
        EXPECT_EQ(covered.size(), 1u);
        std::unique_ptr<CPolygon> element(s->m_pFirst->MakeElementOutline(5));
        ASSERT_TRUE(element);
        EXPECT_EQ(element->m_pFirst, nullptr);
    }
}

TEST_F(OutlineTest, RoundedPathOutline)
{
    CPolyLine lone(CPoint(0, 0), 20);
    EXPECT_EQ(CPrimitives::MakeRoundedPathOutline(&lone), nullptr);
    CPolyLine path(Pts({{0, 0}, {100, 0}, {100, 100}}), 20);
    std::unique_ptr<CPolygon> outline(CPrimitives::MakeRoundedPathOutline(&path));
    ASSERT_TRUE(outline);
    for (CPoint p : {CPoint(50, 9), CPoint(50, -9), CPoint(-9, 0), CPoint(109, 50), CPoint(100, 109),
                     CPoint(106, -6)})
        EXPECT_TRUE(Inside(outline.get(), p)) << p.x << "," << p.y;
    for (CPoint p : {CPoint(50, 12), CPoint(-12, 0), CPoint(50, 50), CPoint(100, 112)})
        EXPECT_FALSE(Inside(outline.get(), p)) << p.x << "," << p.y;
    EXPECT_FALSE(MergeFailed);
}

}  // namespace
