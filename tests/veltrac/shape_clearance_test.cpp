// Clearance between elements: the dispatcher over the pair of shape kinds,
// the threshold test and the element-against-box tests.
#include "DesignDB/designdatabase.h"
#include "Geometry/clearance.h"
#include "Geometry/geomarc.h"
#include "Geometry/geomgap.h"
#include "Geometry/primitives.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

CPointList* Pts(std::initializer_list<CPoint> points)
{
    return new CPointList(points);
}

class ClearanceTest : public ::testing::Test
{
protected:
    void TearDown() override { CDesignDatabase::ReleaseDesignDatabase(); }
};

TEST_F(ClearanceTest, PathAndArcRuleHalvesTheWidthSumDownward)
{
    // Upper half of a circle of radius 100; a segment 5 units above its top.
    CPolyLine path(Pts({{-10, 105}, {10, 105}}), 4);
    ASSERT_EQ(GetSegmentArcDistance({-10, 105}, {10, 105},
                                    std::unique_ptr<CArc>(new CArc({0, 0}, 100, {100, 0}, {-100, 0}, 7)).get()),
              5);
    struct Case {
        int32_t pathWidth, arcWidth, gap;
    } cases[] = {{4, 7, 0}, {4, 8, -1}, {0, 0, 5}, {2, 2, 3}, {0, 11, 0}};
    for (const Case& c : cases) {
        CArc arc({0, 0}, 100, {100, 0}, {-100, 0}, c.arcWidth);
        path.SetWidth(c.pathWidth);
        EXPECT_EQ(CPrimitives::GetDistanceTo(path.m_pFirst, arc.m_pFirst), c.gap)
            << c.pathWidth << "+" << c.arcWidth;
        EXPECT_EQ(CPrimitives::GetDistanceTo(arc.m_pFirst, path.m_pFirst), c.gap)
            << c.pathWidth << "+" << c.arcWidth;
    }
    // The path's own width counts, not a per-segment width.
    path.SetWidth(4);
    path.SetSegmentWidth(path.m_pFirst, 40);
    CArc arc({0, 0}, 100, {100, 0}, {-100, 0}, 7);
    EXPECT_EQ(CPrimitives::GetDistanceTo(path.m_pFirst, arc.m_pFirst), 0);
}

TEST_F(ClearanceTest, SegmentCrossingTheArcConflictsWhateverTheWidths)
{
    CPolyLine path(Pts({{0, 50}, {0, 150}}), 0);
    CArc arc({0, 0}, 100, {100, 0}, {-100, 0}, 0);
    EXPECT_EQ(CPrimitives::GetDistanceTo(path.m_pFirst, arc.m_pFirst), -1);
    EXPECT_EQ(CPrimitives::GetDistanceTo(arc.m_pFirst, path.m_pFirst), -1);
}

TEST_F(ClearanceTest, EveryPairGoesThroughOneMeasureInBothDirections)
{
    std::vector<std::unique_ptr<CPrimitives>> shapes;
    shapes.emplace_back(new CCircle({0, 0}, 20, 4));
    shapes.emplace_back(new CArc({200, 0}, 50, {250, 0}, {150, 0}, 6));
    shapes.emplace_back(new CPolyLine(Pts({{-100, 300}, {100, 320}, {300, 500}}), 10));
    shapes.emplace_back(new CPolygon(Pts({{400, 400}, {600, 400}, {600, 600}, {400, 600}}), 0));
    shapes.emplace_back(new CRectangle({-300, -300}, {-200, -150}, 2));
    // Each pair once per direction, with the measure the pair belongs to.
    auto expected = [](const CPolyVertex* a, const CPolyVertex* b) -> int32_t {
        const uint32_t ta = a->owner->m_nType, tb = b->owner->m_nType;
        auto is = [](uint32_t t, uint32_t k) { return t == k; };
        if (is(ta, kPrimCircle) && is(tb, kPrimCircle)) return CircleCircleGap(a, b);
        if (is(ta, kPrimArc) && is(tb, kPrimCircle)) return ArcCircleGap(a, b);
        if (is(ta, kPrimCircle) && is(tb, kPrimArc)) return ArcCircleGap(b, a);
        if (is(ta, kPrimCircle) && (is(tb, kPrimPath) || is(tb, kPrimPolygon))) return CircleElementGap(a, b);
        if (is(tb, kPrimCircle) && (is(ta, kPrimPath) || is(ta, kPrimPolygon))) return CircleElementGap(b, a);
        if (is(ta, kPrimCircle) && is(tb, kPrimRectangle)) return CircleRectGap(a, b);
        if (is(tb, kPrimCircle) && is(ta, kPrimRectangle)) return CircleRectGap(b, a);
        if (is(ta, kPrimArc) && is(tb, kPrimArc)) return ArcArcGap(a, b);
        if (is(ta, kPrimArc) && is(tb, kPrimPolygon)) return ArcPolygonGap(a, b);
        if (is(tb, kPrimArc) && is(ta, kPrimPolygon)) return ArcPolygonGap(b, a);
        if (is(ta, kPrimArc) && is(tb, kPrimRectangle)) return ArcRectGap(a, b);
        if (is(tb, kPrimArc) && is(ta, kPrimRectangle)) return ArcRectGap(b, a);
        if (is(ta, kPrimPath) && is(tb, kPrimPath)) return PathPathGap(a, b);
        if (is(ta, kPrimPolygon) && is(tb, kPrimPath)) return PolygonPathGap(a, b);
        if (is(tb, kPrimPolygon) && is(ta, kPrimPath)) return PolygonPathGap(b, a);
        if (is(ta, kPrimPolygon) && is(tb, kPrimPolygon)) return PolygonPolygonGap(a, b);
        if (is(ta, kPrimRectangle) && is(tb, kPrimPolygon)) return RectPolygonGap(a, b);
        if (is(tb, kPrimRectangle) && is(ta, kPrimPolygon)) return RectPolygonGap(b, a);
        if (is(ta, kPrimRectangle) && is(tb, kPrimPath)) return RectPathGap(a, b);
        if (is(tb, kPrimRectangle) && is(ta, kPrimPath)) return RectPathGap(b, a);
        if (is(ta, kPrimRectangle) && is(tb, kPrimRectangle)) return RectRectGap(a, b);
        return -2;   // the path and arc rule, checked below
    };
    for (auto& a : shapes) {
        for (auto& b : shapes) {
            if (a == b) continue;
            const CPolyVertex* va = a->m_pFirst;
            const CPolyVertex* vb = b->m_pFirst;
            const int32_t ab = CPrimitives::GetDistanceTo(va, vb);
            const int32_t ba = CPrimitives::GetDistanceTo(vb, va);
            EXPECT_EQ(ab, ba) << a->m_nType << " / " << b->m_nType;
            const int32_t measure = expected(va, vb);
            if (measure != -2) {
                EXPECT_EQ(ab, measure) << a->m_nType << " / " << b->m_nType;
            }
            EXPECT_GE(ab, -1);
        }
    }
}

TEST_F(ClearanceTest, PairWithoutMeasureConflicts)
{
    CLineSection section;
    section.SetEndpoints({0, 0}, {10, 0});
    CCircle far({10000, 10000}, 1, 0);
    CPrimitives plain;
    EXPECT_EQ(CPrimitives::GetDistanceTo(section.m_pFirst, far.m_pFirst), -1);
    EXPECT_EQ(CPrimitives::GetDistanceTo(far.m_pFirst, section.m_pFirst), -1);
}

TEST_F(ClearanceTest, BoxSegmentDistanceMeasuresToTheOutline)
{
    const CBox box(0, 0, 100, 100);
    struct Case {
        const char* name;
        CPoint a, b;
        int32_t width, gap;
    } cases[] = {
        {"inside, nearest edge 20 away", {20, 50}, {40, 50}, 0, 20},
        {"inside, half width taken off", {20, 50}, {40, 50}, 4, 18},
        {"outside to the right", {130, 10}, {130, 90}, 0, 30},
        {"crossing the outline", {50, 50}, {150, 50}, 0, -1},
    };
    for (const Case& c : cases) {
        CPolyLine path(Pts({c.a, c.b}), c.width);
        EXPECT_EQ(GetBoxSegmentDistance(path.m_pFirst, box), c.gap) << c.name;
    }
}

TEST_F(ClearanceTest, ElementIntersectsBox)
{
    const CBox box(0, 0, 100, 100);
    struct Case {
        const char* name;
        std::unique_ptr<CPrimitives> shape;
        bool expected;
    };
    std::vector<Case> cases;
    cases.push_back({"circle reaching the box", std::unique_ptr<CPrimitives>(new CCircle({110, 50}, 12, 0)), true});
    cases.push_back({"circle short of the box", std::unique_ptr<CPrimitives>(new CCircle({130, 50}, 12, 0)), false});
    cases.push_back({"segment crossing", std::unique_ptr<CPrimitives>(new CPolyLine(Pts({{-10, 50}, {10, 50}}), 0)), true});
    cases.push_back({"wide segment outside: width not considered",
                     std::unique_ptr<CPrimitives>(new CPolyLine(Pts({{-10, 150}, {10, 150}}), 200)), false});
    cases.push_back({"polygon containing the box",
                     std::unique_ptr<CPrimitives>(new CPolygon(Pts({{-50, -50}, {150, -50}, {150, 150}, {-50, 150}}), 0)),
                     false});
    cases.push_back({"polygon with an edge through the box",
                     std::unique_ptr<CPrimitives>(new CPolygon(Pts({{50, 50}, {150, 50}, {150, 150}}), 0)), true});
    cases.push_back({"rectangle touching at an edge",
                     std::unique_ptr<CPrimitives>(new CRectangle({100, 100}, {200, 200}, 0)), true});
    cases.push_back({"rectangle beside", std::unique_ptr<CPrimitives>(new CRectangle({101, 0}, {200, 200}, 0)), false});
    cases.push_back({"arc", std::unique_ptr<CPrimitives>(new CArc({50, 50}, 10, {60, 50}, {40, 50}, 0)), false});
    for (const Case& c : cases) EXPECT_EQ(c.shape->m_pFirst->IntersectsBox(box), c.expected) << c.name;
}

TEST_F(ClearanceTest, PathTouchesBoxWithHalfItsWidth)
{
    const CBox box(0, 0, 100, 100);
    struct Case {
        const char* name;
        CPointList points;
        int32_t width;
        bool expected;
    } cases[] = {
        {"crossing, width 0", {{-10, 50}, {10, 50}}, 0, true},
        {"touching an edge, width 0", {{-10, 100}, {-10, 100}, {0, 100}}, 0, true},
        {"one unit away, width 1", {{-10, 101}, {50, 101}}, 1, false},
        {"two units above, width 6", {{-10, 102}, {50, 102}}, 6, true},
        {"three units above, width 6", {{-10, 103}, {50, 103}}, 6, false},
        {"near a corner diagonally, width 10", {{103, 103}, {200, 200}}, 10, true},
        {"second segment comes near", {{300, 300}, {300, 104}, {50, 104}}, 10, true},
        {"far away", {{300, 300}, {400, 300}}, 10, false},
    };
    for (const Case& c : cases) {
        CPolyLine path(new CPointList(c.points), c.width);
        EXPECT_EQ(PathTouchesBox(path.m_pFirst, box), c.expected) << c.name;
    }
}

TEST_F(ClearanceTest, CloserThanWithLimitZeroIsTrueExactlyForConflicts)
{
    CPolygon area(Pts({{0, 0}, {100, 0}, {100, 100}, {0, 100}}), 0);
    struct Case {
        const char* name;
        std::unique_ptr<CPrimitives> shape;
        int32_t gap;
    };
    std::vector<Case> cases;
    cases.push_back({"circle overlapping", std::unique_ptr<CPrimitives>(new CCircle({110, 50}, 20, 0)), -1});
    cases.push_back({"circle 10 away", std::unique_ptr<CPrimitives>(new CCircle({130, 50}, 20, 0)), 10});
    cases.push_back({"path crossing", std::unique_ptr<CPrimitives>(new CPolyLine(Pts({{50, 50}, {150, 50}}), 0)), -1});
    cases.push_back({"path 3 away", std::unique_ptr<CPrimitives>(new CPolyLine(Pts({{103, 10}, {103, 90}}), 0)), 3});
    cases.push_back({"polygon 7 away",
                     std::unique_ptr<CPrimitives>(new CPolygon(Pts({{107, 0}, {200, 0}, {200, 100}}), 0)), 7});
    cases.push_back({"rectangle 4 away", std::unique_ptr<CPrimitives>(new CRectangle({104, 0}, {200, 50}, 0)), 4});
    for (const Case& c : cases) {
        const CPolyVertex* v = c.shape->m_pFirst;
        EXPECT_EQ(v->IsCloserThan(area.m_pFirst->next, 0), c.gap == -1) << c.name;
        EXPECT_EQ(v->IsCloserThan(area.m_pFirst, 5), c.gap < 5) << c.name;
        EXPECT_TRUE(v->IsCloserThan(area.m_pFirst, 1000)) << c.name;
    }
}

}  // namespace
