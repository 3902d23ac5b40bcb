// Shape text, writer nesting, unit words and output scale, layer statements
// and control records of the design-file writers.
#include "DesignDB/designdatabase.h"
#include "DesignDB/designrule.h"
#include "DesignDB/layerrecord.h"
#include "Geometry/primitives.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

CPointList* Pts(std::initializer_list<CPoint> points)
{
    return new CPointList(points);
}

class WriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CDesignDatabase::ReleaseDesignDatabase();
        g_nResolutionMode = 1;
        db = CDesignDatabase::GetDesignDatabase();
        db->AddLayer(new CLayerRecord("TOP", 0, kLayerSignal));
        db->AddLayer(new CLayerRecord("GND", 0, kLayerPower));
    }
    void TearDown() override
    {
        g_nResolutionMode = 1;
        CDesignDatabase::ReleaseDesignDatabase();
    }
    std::string Dsn(const CPrimitives& s)
    {
        std::string out = "unchanged";
        CPrimitives::WriteDsnShape(&s, out);
        return out;
    }
    std::string Raw(const CPrimitives& s)
    {
        std::string out = "unchanged";
        CPrimitives::WriteRawShape(&s, out);
        return out;
    }
    CDesignDatabase* db = nullptr;
};

TEST_F(WriterTest, ShapeLinesOfEveryKind)
{
    db->m_dOutputScale = 10;
    CCircle circle({10, 20}, 5, 0);
    CArc arc({0, 0}, 10, {10, 0}, {0, 10}, 4);
    CPolyLine path(Pts({{10, 20}, {30, 20}}), 5);
    CPolygon polygon(Pts({{0, 0}, {10, 0}, {10, 10}}), 0);
    CRectangle rect({0, 0}, {20, 10}, 7);
    CPolyLine square(Pts({{0, 0}, {10, 0}}), 2);
    square.m_nApertureType = 1;
    CPolygon flagged(Pts({{0, 0}, {10, 0}, {10, 10}}), 0);
    flagged.m_nViaPop = 1;
    flagged.m_nWirePlow = 1;
    const std::string arcAngles = std::to_string(arc.StartAngle()) + " " + std::to_string(arc.EndAngle());

    struct Case {
        const char* name;
        const CPrimitives* shape;
        int32_t layer;
        std::string dsn, raw;
    } cases[] = {
        {"circle on every signal layer", &circle, kLayerAllSignal,
         "(circle signal 1.000000 1.000000 2.000000 )\n", "(circle signal 10 10 20 )\n"},
        {"circle on the pcb", &circle, kLayerAll, "(circle pcb 1.000000 1.000000 2.000000 )\n",
         "(circle pcb 10 10 20 )\n"},
        {"arc: centre, start and end; raw: all five vertices", &arc, 0,
         "(qarc TOP 0.400000 0.000000 0.000000 1.000000 0.000000 0.000000 1.000000 )\n",
         "(qarc TOP 4 0 0 10 -1 10 0 0 10 " + arcAngles + " )\n"},
        {"path", &path, 1, "(path GND 0.500000 1.000000 2.000000 3.000000 2.000000 )\n",
         "(path GND 5 10 20 30 20 )\n"},
        {"square aperture, scaled writer only", &square, kLayerAllPower,
         "(path power 0.200000 0.000000 0.000000 1.000000 0.000000 (aperture_type square))\n",
         "(path power 2 0 0 10 0 )\n"},
        {"polygon", &polygon, 0,
         "(polygon TOP 0.000000 " + [&] {
             std::string s;
             for (CPoint p : polygon.Points())
                 s += std::to_string(p.x / 10) + ".000000 " + std::to_string(p.y / 10) + ".000000 ";
             return s;
         }() + ")\n",
         ""},
        {"polygon options each bring their blanks", &flagged, 0, "", ""},
        {"rectangle writes no width", &rect, 0,
         "(rect TOP 0.000000 0.000000 2.000000 1.000000 )\n", "(rect TOP 0 0 20 10 )\n"},
    };
    for (const Case& c : cases) {
        const_cast<CPrimitives*>(c.shape)->SetLayer(c.layer);
        if (!c.dsn.empty()) {
            EXPECT_EQ(Dsn(*c.shape), c.dsn) << c.name;
        }
        if (!c.raw.empty()) {
            EXPECT_EQ(Raw(*c.shape), c.raw) << c.name;
        }
        EXPECT_EQ(db->m_nLevel, 0) << c.name;
    }
    const std::string options = Dsn(flagged);
    EXPECT_NE(options.find("0.000000  ( viapop on )  ( wireplow on ) )\n"), std::string::npos)
        << options;
    EXPECT_EQ(Raw(flagged).find("wireplow") != std::string::npos, true);
}

TEST_F(WriterTest, ShapeLineStartsAtTheCallersIndentation)
{
    db->m_dOutputScale = 1000;
    CPolyLine path(Pts({{1000, 2000}, {3000, 2000}}), 500);
    path.SetLayer(0);
    db->m_nLevel = 2;
    EXPECT_EQ(Dsn(path), "    (path TOP 0.500000 1.000000 2.000000 3.000000 2.000000 )\n");
    EXPECT_EQ(db->m_nLevel, 2);
    EXPECT_EQ(Raw(path), "    (path TOP 500 1000 2000 3000 2000 )\n");
    EXPECT_EQ(db->m_nLevel, 2);
}

TEST_F(WriterTest, ShapesWithoutAKeywordWriteNothing)
{
    CLineSection section;
    section.SetEndpoints({0, 0}, {10, 10});
    section.SetLayer(0);
    CPrimitives plain;
    db->m_nLevel = 1;
    for (const CPrimitives* s : std::vector<const CPrimitives*>{&section, &plain}) {
        EXPECT_EQ(Dsn(*s), "");
        EXPECT_EQ(Raw(*s), "");
        EXPECT_EQ(db->m_nLevel, 1);
    }
}

TEST_F(WriterTest, LayerOutsideTheListThrowsAndKeepsTheLevel)
{
    db->m_dOutputScale = 1;
    for (int32_t layer : std::vector<int32_t>{kLayerNone, 2, 99}) {
        CCircle circle({0, 0}, 1, 0);
        circle.SetLayer(layer);
        std::string out;
        EXPECT_THROW(CPrimitives::WriteDsnShape(&circle, out), std::out_of_range) << layer;
        EXPECT_EQ(db->m_nLevel, 0);
    }
}

TEST_F(WriterTest, ImageScaleWinsOverTheOutputScaleUnlessZero)
{
    CCircle circle({2540000, 0}, 1270000, 0);
    circle.SetLayer(0);
    db->m_dOutputScale = 1270000;
    db->m_dImageScale = 0;
    EXPECT_EQ(Dsn(circle), "(circle TOP 2.000000 2.000000 0.000000 )\n");
    db->m_dImageScale = 2540000;
    EXPECT_EQ(Dsn(circle), "(circle TOP 1.000000 1.000000 0.000000 )\n");
}

TEST_F(WriterTest, NestingHelpers)
{
    EXPECT_EQ(db->OpenParen(), "(");
    EXPECT_EQ(db->OpenParen(), "  (");
    EXPECT_EQ(db->OpenParen(), "    (");
    EXPECT_EQ(db->CloseParen(), ")\n");
    EXPECT_EQ(db->Outdent(), "  )\n");
    EXPECT_EQ(db->Outdent(), ")\n");
    EXPECT_EQ(db->m_nLevel, 0);
    EXPECT_EQ(db->Outdent(), ")\n") << "below zero no blanks";
    EXPECT_EQ(db->OpenParen(), "(");
    EXPECT_EQ(db->m_nLevel, 0);
}

TEST_F(WriterTest, OutputScaleFollowsUnitAndResolutionMode)
{
    struct Case {
        const char* name;
        int32_t designUnit, value, mode, section;
        double scale;
    } cases[] = {
        {"mm design, mm section", kUnitMm, 320000, 1, kUnitMm, 320000},
        {"alternative mode takes a tenth", kUnitMm, 320000, 0, kUnitMm, 32000},
        {"inch section of a mm design", kUnitMm, 320000, 1, kUnitInch, 2540000},
        {"inch section in the alternative mode", kUnitMm, 320000, 0, kUnitInch, 2540000},
        {"inch section of an inch design", kUnitInch, 10000, 1, kUnitInch, 10000},
        {"unit not set keeps the resolution scale", kUnitMm, 320000, 1, kUnitNotSet, 320000},
        {"no design read yet", kUnitNotSet, 2540000, 1, kUnitMil, 2540000},
    };
    for (const Case& c : cases) {
        db->m_resolution.unit = c.designUnit;
        db->m_resolution.value = c.value;
        db->m_resolution.tenth = c.value / 10;
        g_nResolutionMode = c.mode;
        EXPECT_DOUBLE_EQ(db->SetOutputScale(c.section), c.scale) << c.name;
        EXPECT_DOUBLE_EQ(db->m_dOutputScale, c.scale) << c.name;
    }
}

TEST_F(WriterTest, UnitWordsAndRecords)
{
    struct Case {
        int32_t unit;
        std::string word, record, resolution;
    } cases[] = {
        {0, "inch", "(unit inch)\n", "INCH  2540000"},
        {1, "mil", "(unit mil)\n", "MIL  2540000"},
        {2, "cm", "(unit cm)\n", "CM  2540000"},
        {3, "mm", "(unit mm)\n", "MM  2540000"},
        {4, "um", "(unit um)\n", "UM  2540000"},
        {5, "", "", ""},
        {9, "", "", "   2540000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnitWord(c.unit), c.word) << c.unit;
        EXPECT_EQ(db->WriteUnitRecord(c.unit), c.record) << c.unit;
        EXPECT_EQ(FormatResolution(c.unit, 2540000), c.resolution) << c.unit;
        EXPECT_EQ(db->m_nLevel, 0);
    }
}

TEST_F(WriterTest, LayerStatement)
{
    struct Case {
        const char* name;
        int32_t type, direction;
        std::vector<std::string> nets;
        std::string expected;
    } cases[] = {
        {"plain signal layer", kLayerSignal, 7, {}, "(layer TOP\n  (type signal)\n)\n"},
        {"unknown type has an empty word", 4, 7, {}, "(layer TOP\n  (type )\n)\n"},
        {"direction and nets", kLayerPower, 2, {"GND", "VCC"},
         "(layer TOP\n  (type power)\n  (direct vertical)\n  (use_net GND VCC)\n)\n"},
        {"mixed diagonal", kLayerMixed, 6, {}, "(layer TOP\n  (type mixed)\n  (direct diagonal)\n)\n"},
        {"jumper off", kLayerJumper, 0, {}, "(layer TOP\n  (type jumper)\n  (direct off)\n)\n"},
    };
    for (const Case& c : cases) {
        CLayerRecord layer("TOP", 0, c.type);
        layer.m_nDirection = c.direction;
        layer.m_vUseNets = c.nets;
        EXPECT_EQ(layer.WriteDsn(), c.expected) << c.name;
        EXPECT_EQ(db->m_nLevel, 0);
    }
    CLayerRecord fresh("X", 3, kLayerSignal);
    EXPECT_EQ(fresh.m_nDirection, 7);
    EXPECT_EQ(fresh.m_nFlag, 1);
    EXPECT_EQ(fresh.m_nThickness, 0);
    EXPECT_EQ(fresh.m_nIndex, 3);
}

TEST_F(WriterTest, LayerStatementLeavesItsRuleOut)
{
    CLayerRecord layer("TOP", 0, kLayerSignal);
    layer.m_pRule = new CDesignRule();
    layer.m_pRule->m_nWidth = 100;
    EXPECT_EQ(layer.WriteDsn(), "(layer TOP\n  (type signal)\n)\n");
    EXPECT_EQ(db->m_nLevel, 0);
}

TEST_F(WriterTest, FindLayerIndexIsExactAndTakesTheFirst)
{
    db->AddLayer(new CLayerRecord("TOP", 0, kLayerSignal));
    struct Case {
        const char* name;
        int32_t index;
    } cases[] = {{"TOP", 0}, {"GND", 1}, {"top", -1}, {"TOP ", -1}, {"", -1}};
    for (const Case& c : cases) EXPECT_EQ(db->FindLayerIndex(c.name), c.index) << c.name;
    EXPECT_EQ(db->m_structure.m_vLayers[2]->m_nIndex, 2);
}

TEST_F(WriterTest, ControlRecordsOnlyForChangedSettings)
{
    struct Case {
        const char* name;
        void (*change)(CControlSettings&);
        std::string expected;
    } cases[] = {
        {"defaults", [](CControlSettings&) {}, ""},
        {"off grid", [](CControlSettings& s) { s.offGrid = 0; }, "(control (off_grid off))\n"},
        {"noise accumulation", [](CControlSettings& s) { s.noiseAccumulation = 0; },
         "(control (noise_accumulation RSS))\n"},
        {"every setting",
         [](CControlSettings& s) {
             s.viaAtSmd = 1; s.offGrid = 0; s.forceToTerminalPoint = 1; s.noiseAccumulation = 0;
             s.noiseCalculation = 0; s.crosstalkModel = 1; s.bbvCtr2Ctr = 1; s.roundoffRotation = 1;
             s.averagePairLength = 0; s.rerouteOrderViols = 1; s.sameNetChecking = 1;
         },
         "(control (via_at_smd on))\n(control (off_grid off))\n"
         "(control (force_to_terminal_point on))\n(control (noise_accumulation RSS))\n"
         "(control (noise_calculation linear_interpolation))\n(control (crosstalk_model CCT1A))\n"
         "(control (bbv_ctr2ctr on))\n(control (roundoff_rotation on))\n"
         "(control (average_pair_length off))\n(control (reroute_order_viols on))\n"
         "(control (same_net_checking on))\n"},
    };
    for (const Case& c : cases) {
        CControlSettings settings;
        c.change(settings);
        EXPECT_EQ(WriteControlRecords(settings), c.expected) << c.name;
    }
    db->m_nLevel = 1;
    CControlSettings offGrid;
    offGrid.offGrid = 0;
    EXPECT_EQ(WriteControlRecords(offGrid), "  (control (off_grid off))\n");
    EXPECT_EQ(db->m_nLevel, 1);
}

TEST_F(WriterTest, LayerNameLookup)
{
    const CLayerList& layers = db->m_structure.m_vLayers;
    EXPECT_EQ(GetLayerNameAt(layers, 1), "GND");
    EXPECT_THROW(GetLayerNameAt(layers, 2), std::out_of_range);
    EXPECT_THROW(GetLayerNameAt(layers, -1), std::out_of_range);
}

}  // namespace
