// Primitive shapes and their vertex chains: construction, chain operations,
// widths and boxes, movement and placement, cloning and visitor dispatch.
#include "DesignDB/designdatabase.h"
#include "DesignDB/pcbobject.h"
#include "Geometry/geomarc.h"
#include "Geometry/primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

CPointList* Pts(std::initializer_list<CPoint> points)
{
    return new CPointList(points);
}

// A design with the given layer types (fresh database each time).
void UseLayers(const std::vector<int32_t>& types)
{
    CDesignDatabase::ReleaseDesignDatabase();
    CDesignDatabase* db = CDesignDatabase::GetDesignDatabase();
    for (size_t i = 0; i < types.size(); ++i)
        db->AddLayer(new CLayerRecord("L" + std::to_string(i), 0, types[i]));
}

std::string BoxText(const CBox& b)
{
    return std::to_string(b.x1) + "," + std::to_string(b.y1) + "," + std::to_string(b.x2) + "," +
           std::to_string(b.y2);
}

class ShapeTest : public ::testing::Test
{
protected:
    void SetUp() override { UseLayers({0, 0, 0, 0}); }
    void TearDown() override { CDesignDatabase::ReleaseDesignDatabase(); }
};

TEST_F(ShapeTest, PolygonFromPointsIsClosedAndStoredInOneSense)
{
    struct Case {
        const char* name;
        CPointList input;
        CPointList expected;
    } cases[] = {
        {"already in the stored sense",
         {{0, 0}, {100, 0}, {100, 100}, {0, 100}},
         {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}},
        {"the other sense is reversed",
         {{0, 0}, {0, 100}, {100, 100}, {100, 0}},
         {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}},
        {"a closed list gets no second closing point",
         {{0, 0}, {100, 0}, {100, 100}, {0, 0}},
         {{0, 0}, {100, 0}, {100, 100}, {0, 0}}},
        {"one point", {{5, 5}}, {{5, 5}}},
        {"no point", {}, {}},
    };
    for (const Case& c : cases) {
        CPolygon polygon(new CPointList(c.input), 0);
        EXPECT_EQ(polygon.Points(), c.expected) << c.name;
        EXPECT_EQ(polygon.m_nType, kPrimPolygon);
        EXPECT_NE(polygon.m_pFirst ? polygon.m_pFirst->GetOrientation() : 0, 1) << c.name;
    }
}

TEST_F(ShapeTest, NewVertexStartsWithOnlyTheMadeBit)
{
    CPolyLine path(Pts({{1, 2}, {3, 4}}), 0);
    for (CPolyVertex* v = path.m_pFirst; v; v = v->next) {
        EXPECT_EQ(v->flags.load(), kVertexMade);
        EXPECT_EQ(v->owner, &path);
        EXPECT_EQ(v->side, 0);
        EXPECT_EQ(v->level, 0u);
    }
    EXPECT_EQ(path.m_pEndVertex, path.m_pFirst->next);
    EXPECT_EQ(path.m_nFirstLayer, -1);
    EXPECT_EQ(path.m_nLastLayer, -1);
}

TEST_F(ShapeTest, BoxesOfEveryShapeKind)
{
    struct Case {
        const char* name;
        std::unique_ptr<CPrimitives> shape;
        std::string expected;
    };
    std::vector<Case> cases;
    cases.push_back({"path width 5 grows by its half width 3",
                     std::unique_ptr<CPrimitives>(new CPolyLine(Pts({{0, 0}, {100, 50}}), 5)),
                     "-3,-3,103,53"});
    cases.push_back({"path width 0 does not grow",
                     std::unique_ptr<CPrimitives>(new CPolyLine(Pts({{0, 0}, {100, 50}}), 0)),
                     "0,0,100,50"});
    cases.push_back({"circle width 4", std::unique_ptr<CPrimitives>(new CCircle({10, 20}, 5, 4)),
                     "3,13,17,27"});
    cases.push_back({"circle width 0", std::unique_ptr<CPrimitives>(new CCircle({10, 20}, 5, 0)),
                     "5,15,15,25"});
    cases.push_back({"rectangle width 0",
                     std::unique_ptr<CPrimitives>(new CRectangle({0, 0}, {10, 10}, 0)), "0,0,10,10"});
    cases.push_back({"rectangle width 3 grows by 2",
                     std::unique_ptr<CPrimitives>(new CRectangle({0, 0}, {10, 10}, 3)),
                     "-2,-2,12,12"});
    cases.push_back({"rectangle width -1 keeps its corners as stored",
                     std::unique_ptr<CPrimitives>(new CRectangle({10, 10}, {0, 0}, -1)),
                     "10,10,0,0"});
    for (const Case& c : cases) {
        CBox box(-99, -99, -99, -99);
        c.shape->GetBox(box);
        EXPECT_EQ(BoxText(box), c.expected) << c.name;
    }
    CRectangle r({0, 0}, {10, 10}, -1);
    EXPECT_EQ(r.m_nHalfWidth, -1);
    CPolyLine w5(Pts({{0, 0}, {10, 0}}), 5);
    EXPECT_EQ(w5.m_nHalfWidth, 3);
}

TEST_F(ShapeTest, EmptyChainLeavesTheBoxAsPassed)
{
    CPolyLine empty;
    CPrimitives plain;
    CBox box(1, 2, 3, 4);
    empty.GetBox(box);
    plain.GetBox(box);
    EXPECT_EQ(box, CBox(1, 2, 3, 4));
}

TEST_F(ShapeTest, SegmentBoxRoundsDownWhereTheShapeBoxRoundsUp)
{
    CPolyLine path(Pts({{0, 0}, {100, 0}, {100, 50}}), 5);
    CBox box;
    path.m_pFirst->GetSegmentBox(box);
    EXPECT_EQ(box, CBox(-2, -2, 102, 2));
    path.GetLastVertex()->GetSegmentBox(box);
    EXPECT_EQ(box, CBox(100, 50, 100, 50)) << "the last vertex is the single point";
    path.SetSegmentWidth(path.m_pFirst, 20);
    path.m_pFirst->GetSegmentBox(box);
    EXPECT_EQ(box, CBox(-10, -10, 110, 10)) << "an own segment width counts";
    CCircle circle({0, 0}, 10, 0);
    circle.m_pFirst->GetSegmentBox(box);
    EXPECT_EQ(box, CBox(-10, -10, 10, 10)) << "other shapes give their whole box";
}

TEST_F(ShapeTest, ChainOperations)
{
    CPolyLine path(Pts({{0, 0}, {1, 0}, {2, 0}}), 1);
    CPolyVertex* second = path.m_pFirst->next;
    path.SetSegmentWidth(second, 9);

    // Removal of the last vertex: leaves a lone vertex alone.
    CPolyLine lone(CPoint(7, 7), 0);
    lone.RemoveLastVertex();
    EXPECT_EQ(lone.Points(), (CPointList{{7, 7}}));
    CPolyLine two(Pts({{1, 1}, {2, 2}}), 0);
    CPolyVertex* firstOfTwo = two.m_pFirst;
    two.RemoveLastVertex();
    EXPECT_EQ(two.m_pFirst, firstOfTwo);
    EXPECT_EQ(two.Points(), (CPointList{{1, 1}}));
    EXPECT_EQ(two.GetLastVertex(), firstOfTwo);
    EXPECT_EQ(two.GetPenultimateVertex(), firstOfTwo);

    // Insertion only after a vertex of this chain.
    EXPECT_FALSE(path.InsertVertexAfter({5, 5}, two.m_pFirst));
    EXPECT_EQ(path.VertexCount(), 3u);
    EXPECT_TRUE(path.InsertVertexAfter({1, 5}, second));
    EXPECT_EQ(path.Points(), (CPointList{{0, 0}, {1, 0}, {1, 5}, {2, 0}}));

    path.AppendVertex({3, 0});
    path.PrependVertex({-1, 0});
    EXPECT_EQ(path.Points(), (CPointList{{-1, 0}, {0, 0}, {1, 0}, {1, 5}, {2, 0}, {3, 0}}));
    EXPECT_EQ(GetPreviousVertex(second)->Point(), CPoint(0, 0));
    EXPECT_EQ(GetPreviousVertex(path.m_pFirst), nullptr);
    EXPECT_EQ(GetPreviousVertex(two.m_pFirst), nullptr);

    // Reversal keeps each own width on its vertex.
    path.Reverse();
    EXPECT_EQ(path.Points(), (CPointList{{3, 0}, {2, 0}, {1, 5}, {1, 0}, {0, 0}, {-1, 0}}));
    EXPECT_EQ(path.GetSegmentWidth(second), 9);

    // Removal after a vertex drops its width entry; with none the first goes.
    CPolyVertex* before = GetPreviousVertex(second);
    path.RemoveVertexAfter(before);
    EXPECT_TRUE(path.m_mSegmentWidth.empty());
    path.RemoveVertexAfter(nullptr);
    EXPECT_EQ(path.Points(), (CPointList{{2, 0}, {1, 5}, {0, 0}, {-1, 0}}));
    path.RemoveVertexAfter(path.GetLastVertex());
    EXPECT_EQ(path.VertexCount(), 4u) << "nothing follows the last vertex";
    EXPECT_EQ(path.RemoveFirstVertex()->Point(), CPoint(1, 5));
}

TEST_F(ShapeTest, SegmentWidthFallsBackToThePathWidth)
{
    CPolyLine path(Pts({{0, 0}, {10, 0}, {20, 0}}), 8);
    CPolyVertex* v = path.m_pFirst->next;
    EXPECT_EQ(path.GetSegmentWidth(v), 8);
    path.SetSegmentWidth(v, 30);
    EXPECT_EQ(path.GetWidth(v), 30);
    EXPECT_EQ(path.GetWidth(path.m_pFirst), 8);
    path.ClearSegmentWidth(v);
    EXPECT_EQ(path.GetSegmentWidth(v), 8);
    CCircle circle({0, 0}, 3, 6);
    EXPECT_EQ(circle.GetWidth(circle.m_pFirst->next), 6);
}

TEST_F(ShapeTest, ArcConstructionAndMove)
{
    CArc arc({0, 0}, -1, {3, 4}, {-3, 4}, 2);
    EXPECT_EQ(arc.Radius(), 5);
    EXPECT_EQ(arc.VertexCount(), 5u);
    EXPECT_EQ(arc.StartAngle(), static_cast<int32_t>(GetArcAngle({0, 0}, {3, 4})));
    EXPECT_EQ(arc.EndAngle(), static_cast<int32_t>(GetArcAngle({0, 0}, {-3, 4})));

    CArc quarter({0, 0}, 10, {10, 0}, {0, 10}, 0);
    const int32_t as = quarter.StartAngle(), ae = quarter.EndAngle();
    quarter.Move(5, 5);
    EXPECT_EQ(quarter.Centre(), CPoint(5, 5));
    EXPECT_EQ(quarter.Start(), CPoint(15, 5));
    EXPECT_EQ(quarter.End(), CPoint(5, 15));
    EXPECT_EQ(quarter.Radius(), 10);
    EXPECT_EQ(quarter.StartAngle(), as);
    EXPECT_EQ(quarter.EndAngle(), ae);

    CCircle circle({1, 1}, 4, 0);
    circle.Move(2, 3);
    EXPECT_EQ(circle.Points(), (CPointList{{3, 4}, {4, -1}})) << "only the centre moves";
}

// Midpoint of the arc's curve: the point at the middle angle from the end
// angle up to the start angle, in the arc angle convention.
CPoint ArcMidpoint(const CArc& arc)
{
    double span = arc.StartAngle() - arc.EndAngle();
    while (span <= 0) span += 360;
    const double mid = (arc.EndAngle() + span / 2) * kGeomPi / 180.0;
    // Angle 0 lies to the left of the centre and angles grow clockwise.
    const double x = arc.Centre().x - arc.Radius() * std::cos(mid);
    const double y = arc.Centre().y + arc.Radius() * std::sin(mid);
    return CPoint(RoundToInt(x), RoundToInt(y));
}

// The arc's box holds both ends and the middle of its curve, and its angle
// pair names its end points.
void ExpectConsistentArc(const CArc& arc, const std::string& what)
{
    EXPECT_EQ(arc.StartAngle(), static_cast<int32_t>(GetArcAngle(arc.Centre(), arc.Start()))) << what;
    EXPECT_EQ(arc.EndAngle(), static_cast<int32_t>(GetArcAngle(arc.Centre(), arc.End()))) << what;
    CBox box(0, 0, -1, -1);
    arc.GetBox(box);
    for (CPoint p : {arc.Start(), arc.End(), ArcMidpoint(arc)}) {
        EXPECT_TRUE(IsPointInBox(p, CBox(box.x1 - 1, box.y1 - 1, box.x2 + 1, box.y2 + 1)))
            << what << ": " << p.x << "," << p.y << " outside " << BoxText(box);
    }
}

TEST_F(ShapeTest, ArcBoxEnclosesTheCurve)
{
    struct Case {
        CPoint start, end;
        std::string expected;
    } cases[] = {
        // The curve runs from the end angle up to the start angle (left 0,
        // above 90, right 180, below 270).
        {{10, 0}, {0, 10}, "0,0,10,10"},
        {{0, 10}, {10, 0}, "-10,-10,10,10"},
        {{-10, 0}, {10, 0}, "-10,-10,10,0"},
        {{10, 0}, {-10, 0}, "-10,0,10,10"},
    };
    for (const Case& c : cases) {
        CArc arc({0, 0}, 10, c.start, c.end, 0);
        CBox box;
        arc.GetBox(box);
        EXPECT_EQ(BoxText(box), c.expected);
        ExpectConsistentArc(arc, "box " + c.expected);
    }
    CArc wide({0, 0}, 10, {10, 0}, {0, 10}, 3);
    CArc thin({0, 0}, 10, {10, 0}, {0, 10}, 0);
    CBox bw, bt;
    wide.GetBox(bw);
    thin.GetBox(bt);
    EXPECT_EQ(bw, CBox(bt.x1 - 3, bt.y1 - 3, bt.x2 + 3, bt.y2 + 3)) << "grows by the whole width";
}

TEST_F(ShapeTest, ArcStaysConsistentUnderTransformRotateAndMirror)
{
    struct Case {
        const char* name;
        double angle;
        int side, mirror, order;
    } cases[] = {
        {"rotate 90", 90, 0, 0, 1}, {"rotate 45", 45, 0, 0, 1}, {"rotate 30", 30, 0, 0, 1},
        {"back side", 0, 1, 0, 1},  {"mirror y", 0, 0, 1, 0},  {"mirror both", 180, 0, 3, 0},
        {"back side rotated", 270, 1, 2, 1},
    };
    for (const Case& c : cases) {
        CArc arc({100, 50}, 40, {140, 50}, {100, 90}, 0);
        arc.SetLayer(0);
        arc.Transform({7, -3}, c.angle, c.side, c.mirror, c.order, 0);
        ExpectConsistentArc(arc, c.name);
        EXPECT_EQ(arc.m_nFirstLayer, 0) << c.name << ": an arc keeps its layers";
        EXPECT_EQ(arc.Radius(), 40);
    }
    CArc rotated({100, 50}, 40, {140, 50}, {100, 90}, 0);
    rotated.Rotate(90, {0, 0});
    EXPECT_EQ(rotated.Centre(), CPoint(-50, 100));
    EXPECT_EQ(rotated.Radius(), 40);
    ExpectConsistentArc(rotated, "rotate");
    CArc mirrored({100, 50}, 40, {140, 50}, {100, 90}, 0);
    mirrored.Mirror(true, false, {0, 0});
    EXPECT_EQ(mirrored.Centre(), CPoint(100, -50));
    ExpectConsistentArc(mirrored, "mirror");
}

TEST_F(ShapeTest, BackSideLayerRule)
{
    struct Case {
        const char* name;
        int32_t layer;
        int side;
        uint8_t keep;
        int32_t expected;
    } cases[] = {
        {"layer 0 of four goes to 3", 0, 1, 0, 3},
        {"layer 1 of four goes to 2", 1, 1, 0, 2},
        {"signal class code stays", -2, 1, 0, -2},
        {"keep layer", 0, 1, 1, 0},
        {"front side", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CPolyLine path(Pts({{0, 0}, {10, 0}}), 1);
        path.SetLayer(c.layer);
        path.Transform({0, 0}, 0, c.side, 0, 1, c.keep);
        EXPECT_EQ(path.m_nFirstLayer, c.expected) << c.name;
        EXPECT_EQ(path.m_nLastLayer, c.expected) << c.name;
    }
}

TEST_F(ShapeTest, TransformMovesTheListedPointsOnly)
{
    CPolyLine path(Pts({{10, 0}, {20, 0}}), 1);
    path.Transform({100, 100}, 90, 0, 0, 1, 1);
    EXPECT_EQ(path.Points(), (CPointList{{100, 110}, {100, 120}}));

    CCircle circle({10, 0}, 5, 0);
    circle.Transform({100, 100}, 90, 0, 0, 1, 1);
    EXPECT_EQ(circle.Points(), (CPointList{{100, 110}, {5, -1}}));
}

TEST_F(ShapeTest, AxisAlignedTransformReordersTheCorners)
{
    CRectangle rect({0, 0}, {10, 5}, 0);
    rect.SetLayer(0);
    rect.TransformAxisAligned({0, 0}, 90, 0, 0, 1);
    EXPECT_EQ(rect.Points(), (CPointList{{-5, 0}, {0, 10}}));
    EXPECT_EQ(rect.m_nFirstLayer, 0);

    CRectangle back({0, 0}, {10, 5}, 0);
    back.SetLayer(0);
    back.TransformAxisAligned({0, 0}, 0, 1, 0, 1);
    EXPECT_EQ(back.Points(), (CPointList{{-10, 0}, {0, 5}}));
    EXPECT_EQ(back.m_nFirstLayer, 3);
    EXPECT_EQ(back.m_nLastLayer, 3);
}

TEST_F(ShapeTest, RotateAndMirrorLeaveTheCircleRadiusAlone)
{
    CCircle circle({10, 0}, 5, 0);
    circle.Rotate(90, {0, 0});
    EXPECT_EQ(circle.Points(), (CPointList{{0, 10}, {5, -1}}));
    circle.Mirror(true, true, {0, 0});
    EXPECT_EQ(circle.Points(), (CPointList{{0, -10}, {5, -1}}));

    CPolyLine path(Pts({{10, 0}, {10, 10}}), 0);
    path.Rotate(180, {5, 5});
    EXPECT_EQ(path.Points(), (CPointList{{0, 10}, {0, 0}}));
    path.Mirror(false, true, {1, 0});
    EXPECT_EQ(path.Points(), (CPointList{{2, 10}, {2, 0}}));
}

TEST_F(ShapeTest, CloneCopiesFieldsAndGetsItsOwnChain)
{
    CPCBObject owner(kObjWire);
    CPolyLine path(Pts({{0, 0}, {10, 0}, {20, 0}}), 8);
    path.SetOwnerObject(&owner);
    path.SetSegmentWidth(path.m_pFirst->next, 30);
    path.SetLayers(1, 2);
    path.m_nFlags = 0xff;
    path.m_nValue1 = 7;
    path.m_nApertureType = 1;
    std::unique_ptr<CPolyLine> clone(static_cast<CPolyLine*>(path.Clone()));
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->m_nType, kPrimPath);
    EXPECT_EQ(clone->Points(), path.Points());
    EXPECT_NE(clone->m_pFirst, path.m_pFirst);
    EXPECT_EQ(clone->m_pFirst->owner, clone.get());
    EXPECT_EQ(clone->GetSegmentWidth(clone->m_pFirst->next), 30);
    EXPECT_EQ(clone->GetSegmentWidth(clone->m_pFirst), 8);
    EXPECT_EQ(clone->m_pOwnerObject, &owner) << "the clone still names the source's owner";
    EXPECT_EQ(clone->m_nFirstLayer, 1);
    EXPECT_EQ(clone->m_nLastLayer, 2);
    EXPECT_EQ(clone->m_nFlags, 0x0e) << "bits 1 to 3 kept, bit 0 cleared, high bits clear";
    EXPECT_EQ(clone->m_nValue1, 7u);
    EXPECT_EQ(clone->m_nApertureType, 1u);
    EXPECT_EQ(clone->m_pEndVertex, clone->GetLastVertex());
    path.SetOwnerObject(nullptr);
    clone->SetOwnerObject(nullptr);

    CPolygon polygon(Pts({{0, 0}, {10, 0}, {10, 10}}), 0);
    polygon.m_nViaPop = 1;
    polygon.m_nWirePlow = 1;
    std::unique_ptr<CPrimitives> pc(polygon.Clone());
    EXPECT_EQ(static_cast<CPolygon*>(pc.get())->m_nViaPop, 1);
    EXPECT_EQ(static_cast<CPolygon*>(pc.get())->m_nWirePlow, 1);
    EXPECT_EQ(pc->Points(), polygon.Points());

    std::vector<std::unique_ptr<CPrimitives>> others;
    others.emplace_back(new CCircle({1, 2}, 3, 4));
    others.emplace_back(new CArc({0, 0}, 10, {10, 0}, {0, 10}, 2));
    others.emplace_back(new CRectangle({0, 0}, {5, 6}, 1));
    for (auto& s : others) {
        std::unique_ptr<CPrimitives> c(s->Clone());
        ASSERT_TRUE(c);
        EXPECT_EQ(c->m_nType, s->m_nType);
        EXPECT_EQ(c->Points(), s->Points());
        EXPECT_EQ(c->m_nWidth, s->m_nWidth);
        EXPECT_EQ(c->m_nHalfWidth, s->m_nHalfWidth);
    }
    CPrimitives plain;
    EXPECT_EQ(plain.Clone(), nullptr);
}

TEST_F(ShapeTest, CopyFromTakesPointsWidthAndType)
{
    CCircle source({3, 4}, 5, 6);
    CPolyLine target;
    target.m_nFlags = kPrimFlag0 | kPrimSelected;
    target.CopyFrom(source);
    EXPECT_EQ(target.m_nType, kPrimCircle);
    EXPECT_EQ(target.m_nWidth, 6);
    EXPECT_EQ(target.m_nHalfWidth, 3);
    EXPECT_EQ(target.m_nFlags, kPrimSelected);
    EXPECT_EQ(target.Points(), source.Points());
    EXPECT_EQ(target.m_pFirst->owner, &target);
    target.m_nType = kPrimPath;
}

class RecordingVisitor : public CPrimitiveVisitor
{
public:
    std::vector<int> calls;
    void Visit1(CPrimitives*, void*, void*) override { calls.push_back(1); }
    void Visit2(CPrimitives*, void*, void*) override { calls.push_back(2); }
    void Visit3(CPrimitives*, void*, void*) override { calls.push_back(3); }
    void Visit4(CPrimitives*, void*, void*) override { calls.push_back(4); }
    void Visit5(CPrimitives*, void*, void*) override { calls.push_back(5); }
    void Visit6(CPrimitives*, void*, void*) override { calls.push_back(6); }
    void Visit7(CPrimitives*, void*, void*) override { calls.push_back(7); }
    void Visit8(CPrimitives*, void*, void*) override { calls.push_back(8); }
    void Visit9(CPrimitives*, void*, void*) override { calls.push_back(9); }
};

class StatefulWire : public CPCBObject
{
public:
    explicit StatefulWire(int32_t state) : CPCBObject(kObjWire), m_state(state) {}
    int32_t GetStateValue() const override { return m_state; }
    int32_t m_state;
};

TEST_F(ShapeTest, AcceptCallsTheOperationOfTheShapeKind)
{
    struct Case {
        const char* name;
        std::unique_ptr<CPrimitives> shape;
        std::vector<int> expected;
    };
    std::vector<Case> cases;
    cases.push_back({"plain", std::unique_ptr<CPrimitives>(new CPrimitives()), {1}});
    cases.push_back({"arc", std::unique_ptr<CPrimitives>(new CArc({0, 0}, 5, {5, 0}, {0, 5}, 0)), {2}});
    cases.push_back({"circle", std::unique_ptr<CPrimitives>(new CCircle({0, 0}, 5, 0)), {3}});
    cases.push_back({"line section", std::unique_ptr<CPrimitives>(new CLineSection()), {5}});
    cases.push_back({"polygon", std::unique_ptr<CPrimitives>(new CPolygon()), {6}});
    cases.push_back({"path", std::unique_ptr<CPrimitives>(new CPolyLine()), {7}});
    cases.push_back({"rectangle", std::unique_ptr<CPrimitives>(new CRectangle({0, 0}, {1, 1}, 0)), {9}});
    for (Case& c : cases) {
        RecordingVisitor visitor;
        c.shape->Accept(&visitor, nullptr, nullptr);
        EXPECT_EQ(visitor.calls, c.expected) << c.name;
    }
    for (int32_t state : {0, 1, 2, 3}) {
        StatefulWire wire(state);
        CPolyLine* path = new CPolyLine(Pts({{0, 0}, {1, 0}}), 1);
        wire.SetShape(path);
        RecordingVisitor visitor;
        path->Accept(&visitor, nullptr, nullptr);
        const std::vector<int> expected =
            (state == 1 || state == 3) ? std::vector<int>{7, 8} : std::vector<int>{7};
        EXPECT_EQ(visitor.calls, expected) << "wire state " << state;
    }
}

TEST_F(ShapeTest, LineSectionSetEndpoints)
{
    CLineSection section;
    section.m_nWidth = 9;
    section.m_nHalfWidth = 4;
    section.SetEndpoints({1, 2}, {3, 4});
    EXPECT_EQ(section.m_nType, kPrimLineSection);
    EXPECT_EQ(section.Points(), (CPointList{{1, 2}, {3, 4}}));
    EXPECT_EQ(section.m_nWidth, 0);
    EXPECT_EQ(section.m_nHalfWidth, 4) << "half width left as it was";
}

}  // namespace
