// Edit parameters: defaults, the parameter kinds of the tool bar, the
// individual setters with their ranges and messages, pad options, copying
// and the object-kind sets.
#include "messagerecorder.h"
#include "messages.h"
#include "settings.h"
#include "status.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
constexpr int MIL = 8128;

// Net classes as the design rules would provide them.
struct tClasses : iNetClassTable
{
  QStringList names;
  int NetClassCount() const override { return names.size(); }
  QString NetClassName(int index) const override { return names.at(index); }
};

class EditParametersTest : public ::testing::Test
{
protected:
  void Clear()
  {
    messages.Clear();
    window.posted.clear();
  }
  // The messages shown (each answered Ok) and the events posted to the
  // current main window.
  TalvoTest::tMessageRecorder messages{MSG_OK};
  TalvoTest::tWindowRecorder window;
};

TEST_F(EditParametersTest, ConstructorDefaults)
{
  cEditParameters board(DRAWING_BOARD);
  EXPECT_EQ(board.GetLayer(), 16);
  EXPECT_EQ(board.GetRank(), 1);
  EXPECT_EQ(board.GetAllowedWireBendStyles(), 0u);
  EXPECT_EQ(board.GetAttributeDisplay(), 1);
  EXPECT_EQ(board.GetPadShape(), PAD_SQUARE);
  EXPECT_EQ(board.GetViaShape(), PAD_ROUND);
  EXPECT_EQ(board.GetViaLayerSpan(), 240);
  EXPECT_EQ(board.GetColumns(), 8);
  EXPECT_EQ(board.GetRows(), 5);
  EXPECT_EQ(board.GetFrameBorders(), 15);
  EXPECT_EQ(board.GetDimensionUnit(), 1);
  EXPECT_EQ(board.GetDimensionPrecision(), 2);
  EXPECT_EQ(board.GetTextRatio(), 8);
  EXPECT_EQ(board.GetLineDistance(), 50);
  EXPECT_EQ(board.GetTextFont(), 1);
  EXPECT_EQ(board.GetPinDirection(), 3);
  EXPECT_EQ(board.GetPinLength(), 2);
  EXPECT_EQ(board.GetPinVisible(), 3);
  EXPECT_EQ(board.GetWireCap(), 1);
  EXPECT_EQ(board.GetAddLevel(), 2);
  EXPECT_EQ(board.GetMiterStyle(), 1);
  EXPECT_TRUE(board.GetThermals());
  EXPECT_FALSE(board.GetOrphans());
  EXPECT_TRUE(board.GetCream());
  EXPECT_TRUE(board.GetStop());
  EXPECT_FALSE(board.GetFirst());
  EXPECT_TRUE(board.GetPopulate());
  EXPECT_EQ(board.GetCachedInteger(3), cEditParameters::NOT_COMPUTED);
  EXPECT_EQ(board.GetSettingsPrefix(), QStringLiteral("Brd."));

  cEditParameters schematic(DRAWING_SCHEMATIC);
  EXPECT_EQ(schematic.GetRank(), 0);
  EXPECT_EQ(schematic.GetAllowedWireBendStyles(), 31u);
  EXPECT_EQ(schematic.GetSettingsPrefix(), QStringLiteral("Sch."));
  EXPECT_EQ(SettingsPrefixForDrawingKind(DRAWING_SYMBOL), QStringLiteral("Lbr."));
  EXPECT_TRUE(window.posted.empty()) << "building a record posts nothing";
}

TEST_F(EditParametersTest, DrawingKindSetsStylesAndRankOnlyTheFirstTime)
{
  cEditParameters p(0);
  EXPECT_EQ(p.GetRank(), 0);
  p.SetDrawingKind(DRAWING_SCHEMATIC);
  EXPECT_EQ(p.GetAllowedWireBendStyles(), 31u);
  p.SetDrawingKind(DRAWING_BOARD);
  EXPECT_EQ(p.GetDrawingKind(), DRAWING_BOARD);
  EXPECT_EQ(p.GetAllowedWireBendStyles(), 31u) << "only a kind set after 0 decides";
  EXPECT_EQ(p.GetRank(), 0);
}

// One row: drawing kind, kind, text; whether accepted; the value read back
// afterwards; the message shown (empty: none).
struct tKindCase
{
  int drawing;
  int kind;
  const char* text;
  bool ok;
  std::function<int(cEditParameters&)> read;
  int expected;
  const char* message;
};

TEST_F(EditParametersTest, SetParameterByKind)
{
  auto layer = [](cEditParameters& p) { return p.GetLayer(); };
  auto borders = [](cEditParameters& p) { return p.GetFrameBorders(); };
  auto align = [](cEditParameters& p) { return p.GetTextAlign(); };
  auto columns = [](cEditParameters& p) { return p.GetColumns(); };
  auto rows = [](cEditParameters& p) { return p.GetRows(); };
  auto rank = [](cEditParameters& p) { return p.GetRank(); };
  auto round = [](cEditParameters& p) { return p.GetRoundness(); };
  auto ratio = [](cEditParameters& p) { return p.GetTextRatio(); };
  auto distance = [](cEditParameters& p) { return p.GetLineDistance(); };
  auto swap = [](cEditParameters& p) { return p.GetSwapLevel(); };
  auto dir = [](cEditParameters& p) { return p.GetPinDirection(); };
  auto unit = [](cEditParameters& p) { return p.GetDimensionUnit(); };
  auto style = [](cEditParameters& p) { return p.GetLineStyle(); };
  auto cls = [](cEditParameters& p) { return p.GetNetClass(); };
  auto replace = [](cEditParameters& p) { return p.GetReplaceMode(); };
  auto nv = [](cEditParameters& p) { return p.GetNameValueDisplay(); };
  auto width = [](cEditParameters& p) { return p.WireWidths().GetValue(0); };
  auto xref = [](cEditParameters& p) { return int(p.GetXref()); };
  auto pour = [](cEditParameters& p) { return p.GetPolygonPour(); };
  const int B = DRAWING_BOARD, S = DRAWING_SCHEMATIC;

  const std::vector<tKindCase> cases = {
      {B, PA_LAYER, "<NONE>", true, layer, 255, ""},
      {B, PA_LAYER, " 21 tPlace", true, layer, 21, ""},
      {B, PA_LAYER, "0", false, layer, 16, ""},
      {B, PA_LAYER, "256", false, layer, 16, ""},
      {B, PA_LAYER, "Top", false, layer, 16, ""},
      {B, PA_STYLE, "sh", true, style, 2, ""},
      {B, PA_STYLE, "dotted", false, style, 0, ""},
      {B, PA_POUR, "H", true, pour, 1, ""},
      {B, PA_BORDER, "Bottom Left", true, borders, 9, ""},
      {B, PA_BORDER, "", true, borders, 0, ""},
      {B, PA_BORDER, "All None top", true, borders, 4, ""},
      {B, PA_BORDER, "Bottom Lft", false, borders, 15, ""},
      {B, PA_ALIGN, "left center", true, align, 3, ""},
      {B, PA_ALIGN, "center-left", true, align, 3, ""},
      {B, PA_ALIGN, "center left", true, align, 3, ""},
      {B, PA_ALIGN, "top", true, align, 6, ""},
      {B, PA_ALIGN, "center", true, align, 4, ""},
      {B, PA_ALIGN, "top right", true, align, 8, ""},
      {B, PA_ALIGN, "middle", false, align, 0, ""},
      {B, PA_COLUMNS, "-127", true, columns, -127, ""},
      {B, PA_COLUMNS, "127", true, columns, 127, ""},
      {B, PA_COLUMNS, "128", false, columns, 8, "Invalid columns: '128'\n\n(valid range is -127..127)"},
      {B, PA_COLUMNS, "x", false, columns, 8, "Invalid columns: 'x'\n\n(valid range is -127..127)"},
      {B, PA_ROWS, "-26", true, rows, -26, ""},
      {B, PA_ROWS, "27", false, rows, 5, "Invalid rows: '27'\n\n(valid range is -26..26)"},
      {B, PA_RANK, "6", true, rank, 6, ""},
      {B, PA_RANK, "7", false, rank, 1, "Invalid rank: '7'\n\n(valid range is 1..6)"},
      {S, PA_RANK, "3", false, rank, 0, ""},
      {B, PA_ROUNDNESS, "50 %", true, round, 50, ""},
      {B, PA_ROUNDNESS, "100%", true, round, 100, ""},
      {B, PA_ROUNDNESS, "50.5", false, round, 0,
       "Invalid roundness: '50.5'\n\n(valid is an integral value between 0 and 100)"},
      {B, PA_RATIO, "31%", true, ratio, 31, ""},
      {B, PA_RATIO, "32", false, ratio, 8, "Invalid text ratio: '32'\n\n(valid range is 0..31)"},
      {B, PA_LINEDISTANCE, "250", true, distance, 250, ""},
      {B, PA_LINEDISTANCE, "251 %", false, distance, 50, "Invalid line distance: '251 %'\n\n(valid range is 0..250)"},
      {B, PA_SWAPLEVEL, "4", true, swap, 4, ""},
      {B, PA_SWAPLEVEL, "-1", false, swap, 0, "Invalid swap level: '-1'"},
      {B, PA_DIRECTION, "I/O", true, dir, 3, ""},
      {B, PA_DIRECTION, "p", true, dir, 5, ""},
      {B, PA_DIRECTION, "xx", false, dir, 3, ""},
      {B, PA_DUNIT, "m", true, unit, 0, ""},
      {B, PA_DUNIT, "mi", true, unit, 0, ""},
      {B, PA_DUNIT, "mil", true, unit, 2, ""},
      {B, PA_DUNIT, "inch bogus", false, unit, 3, "Invalid Dunit value: 'bogus'\n\n(valid values: see help)"},
      {B, PA_CLASS, "3 power", true, cls, 3, ""},
      {B, PA_CLASS, "15", true, cls, 15, ""},
      {B, PA_CLASS, "16", false, cls, 0, ""},
      {B, PA_CLASS, "power", false, cls, 0, ""},
      {B, PA_REPLACE_MODE, "c", true, replace, 1, ""},
      {B, PA_REPLACE_MODE, "x", false, replace, 0, "Invalid replace mode: 'x'"},
      {B, PA_NAME_VALUE_DISPLAY, "Name & Value", true, nv, 13, ""},
      {B, PA_NAME_VALUE_DISPLAY, "Value", true, nv, 12, ""},
      {B, PA_NAME_VALUE_DISPLAY, "name", true, nv, 0, ""},
      {B, PA_NAME_VALUE_DISPLAY, "", false, nv, 0, ""},
      {B, PA_WIDTH, "0.3mm", true, width, 96000, ""},
      {B, PA_XREF, "on", true, xref, 1, ""},
      {B, PA_XREF, "o", false, xref, 0, ""},
      {B, PA_TEXT, "whatever", true, layer, 16, ""},
      {B, 99, "whatever", true, layer, 16, ""},
  };
  for (const tKindCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " '" + c.text + "'");
    cEditParameters p(c.drawing);
    Clear();
    EXPECT_EQ(p.SetParameter(c.kind, QString::fromLatin1(c.text)), c.ok);
    EXPECT_EQ(c.read(p), c.expected);
    if (*c.message) {
      ASSERT_EQ(messages.texts.size(), 1);
      EXPECT_EQ(messages.texts[0], QString::fromLatin1(c.message));
    } else {
      EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join('|').toStdString();
    }
    const bool handled = c.kind != PA_TEXT && c.kind != 99;
    if (handled) {
      EXPECT_FALSE(window.posted.empty()) << "accepted and refused texts both post event 7";
    }
    for (int e : window.posted)
      EXPECT_EQ(e, 7);
  }
}

TEST_F(EditParametersTest, LayerNoneTwiceIsRefused)
{
  cEditParameters p(DRAWING_BOARD);
  EXPECT_TRUE(p.SetLayer(QStringLiteral("<NONE>")));
  EXPECT_FALSE(p.SetLayer(QStringLiteral("<NONE>")));
  EXPECT_EQ(p.GetLayer(), 255);
}

TEST_F(EditParametersTest, DiameterAndDrillKindsFillEachList)
{
  cEditParameters p(DRAWING_BOARD);
  EXPECT_TRUE(p.SetParameter(PA_DIAMETER, QStringLiteral("auto")));
  EXPECT_EQ(p.PadDiameters().GetValue(0), 0);
  EXPECT_EQ(p.ViaDiameters().GetValue(0), 0);
  EXPECT_TRUE(p.SetParameter(PA_DRILL, QStringLiteral("0.8mm")));
  EXPECT_EQ(p.PadDrills().GetValue(0), 256000);
  EXPECT_EQ(p.ViaDrills().GetValue(0), 256000);
  EXPECT_EQ(p.HoleDrills().GetValue(0), 256000);
  Clear();
  EXPECT_FALSE(p.SetParameter(PA_DRILL, QStringLiteral("0")));
  EXPECT_EQ(messages.texts.size(), 1) << "the first refusal ends it";
  EXPECT_EQ(p.ViaDrills().GetValue(0), 256000);

  EXPECT_TRUE(p.SetParameter(PA_VIA_DRILL, QStringLiteral("0.3mm")));
  EXPECT_EQ(p.ViaDrills().GetValue(0), 96000);
  EXPECT_EQ(p.PadDrills().GetValue(0), 256000);

  // The CHANGE forms: the pad list is parsed, the others take its value.
  EXPECT_TRUE(p.SetDiameter(QStringLiteral("1.6mm")));
  EXPECT_EQ(p.ViaDiameters().GetValue(0), 512000);
  EXPECT_TRUE(p.SetDrill(QStringLiteral("1mm")));
  EXPECT_EQ(p.HoleDrills().GetValue(0), 320000);
  EXPECT_TRUE(p.SetDiameter(QStringLiteral("AUTO")));
  EXPECT_EQ(p.ViaDiameters().GetValue(0), 0);
}

TEST_F(EditParametersTest, Orientation)
{
  struct tCase
  {
    int drawing;
    int start;  // current orientation word
    const char* text;
    bool ok;
    int expected;
    const char* message;
  };
  const tCase cases[] = {
      {DRAWING_BOARD, 0, "45", true, 512, ""},
      {DRAWING_PACKAGE, 0, "45", true, 512, ""},
      {DRAWING_SCHEMATIC, 1024, "45", true, 1024, "Non orthogonal orientations can only be used in a board or footprint!"},
      {DRAWING_SCHEMATIC, 0, "MR90", true, 4096 + 1024, ""},
      {DRAWING_BOARD, 4096 + 16384, "180", true, 4096 + 16384 + 2048, ""},
      {DRAWING_BOARD, 4096, "-90", true, 4096 + 3072, ""},
      {DRAWING_BOARD, 0, "smR270", true, 16384 + 4096 + 3072, ""},
      {DRAWING_BOARD, 0, "R360", true, 0, ""},
      {DRAWING_BOARD, 1024, "X90", false, 1024, "Invalid rotation: 'X90'"},
      {DRAWING_BOARD, 1024, "R", false, 1024, "Invalid rotation: 'R'"},
      {DRAWING_BOARD, 1024, "Rabc", false, 1024, "Invalid rotation: 'Rabc'"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.text);
    cEditParameters p(c.drawing);
    if (c.start) {
      const int angle = c.start & 4095;
      QString text = QString(c.start & 16384 ? "S" : "") + (c.start & 4096 ? "M" : "") + "R" +
                     QString::number(angle * 360.0 / 4096.0);
      ASSERT_TRUE(p.SetOrientation(text));
      ASSERT_EQ(p.GetOrientation(), c.start);
    }
    Clear();
    EXPECT_EQ(p.SetParameter(PA_ORIENTATION, QString::fromLatin1(c.text)), c.ok);
    EXPECT_EQ(p.GetOrientation(), c.expected);
    if (*c.message)
      EXPECT_EQ(messages.texts.value(0), QString::fromLatin1(c.message));
    else
      EXPECT_TRUE(messages.texts.isEmpty());
  }
}

TEST_F(EditParametersTest, ViaLayersConsultTheSpanTable)
{
  cEditParameters p(DRAWING_BOARD);
  Clear();
  EXPECT_FALSE(p.SetViaLayers(QStringLiteral("1-16"))) << "nothing is allowed until the layer setup fills the table";
  EXPECT_EQ(messages.texts.value(0), QStringLiteral("Invalid via layers: '1-16'"));

  AddViaType(p.ViaTypeTable(), MakeLayerSpan(1, 16), false);
  AddViaType(p.ViaTypeTable(), MakeLayerSpan(2, 5), true);  // the smallest type reaching 2 and 3 is 2-5
  EXPECT_TRUE(p.SetParameter(PA_VIA, QStringLiteral("16-1")));
  EXPECT_EQ(p.GetViaLayerSpan(), 240);
  EXPECT_TRUE(p.SetViaLayers(QStringLiteral("3-2")));
  EXPECT_EQ(p.GetViaLayerSpan(), MakeLayerSpan(2, 5));

  for (int from = 1; from <= 16; ++from)
    for (int to = from; to <= 16; ++to)
      AddViaType(p.ViaTypeTable(), MakeLayerSpan(from, to), false);
  for (const char* bad : {"0-3", "1-17", "5", "a-b", ""}) {
    SCOPED_TRACE(bad);
    Clear();
    EXPECT_FALSE(p.SetViaLayers(QString::fromLatin1(bad)));
    EXPECT_EQ(messages.texts.value(0), QStringLiteral("Invalid via layers: '%1'").arg(QString::fromLatin1(bad)));
    EXPECT_EQ(p.GetViaLayerSpan(), MakeLayerSpan(2, 5));
  }
}

TEST_F(EditParametersTest, NetClassByNameNumberAndRules)
{
  tClasses rules;
  rules.names = QStringList{"default", "Signal", "", "Power", "Power2"};
  cEditParameters p(DRAWING_BOARD);
  struct tCase
  {
    const char* text;
    bool ok;
    int expected;
  };
  const tCase cases[] = {
      {"pow", true, 3},      {"POWER2", true, 4}, {"4 Power2", true, 4}, {"1", true, 1},
      {"2", false, 0},       {"7", false, 0},     {"ground", false, 0},  {"3 power", false, 0},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(p.SetNetClassIndex(0, &rules));
    Clear();
    EXPECT_EQ(p.SetNetClass(QString::fromLatin1(c.text), &rules), c.ok);
    EXPECT_EQ(p.GetNetClass(), c.expected);
    if (!c.ok) {
      EXPECT_EQ(messages.texts.value(0), QStringLiteral("Unknown net class: '%1'").arg(QString::fromLatin1(c.text)));
    }
  }
  EXPECT_FALSE(p.SetNetClass(QStringLiteral("0"), nullptr));

  // The tool bar's class number stays within the rules' class table.
  p.SetDesignRules(&rules);
  EXPECT_TRUE(p.SetParameter(PA_CLASS, QStringLiteral("4 whatever")));
  EXPECT_EQ(p.GetNetClass(), 4);
  EXPECT_FALSE(p.SetParameter(PA_CLASS, QStringLiteral("5")));
  EXPECT_EQ(p.GetNetClass(), 4);
}

TEST_F(EditParametersTest, DimensionUnitAndWidthsReportWhatWasSet)
{
  cEditParameters p(DRAWING_BOARD);
  p.SnapGrid().Set(UNIT_MM, UNIT_MM, 1, UNIT_MM, UNIT_MM, 0.1);
  int flags = 0;
  EXPECT_TRUE(p.SetDimensionUnit(QStringLiteral("inch on 3"), &flags));
  EXPECT_EQ(flags, 7);
  EXPECT_EQ(p.GetDimensionUnit(), 3);
  EXPECT_TRUE(p.GetDimensionShowsUnit());
  EXPECT_EQ(p.GetDimensionPrecision(), 3);
  EXPECT_FALSE(p.SetDimensionUnit(QStringLiteral("off 10 mm"), &flags));
  EXPECT_EQ(flags, 2);
  EXPECT_FALSE(p.GetDimensionShowsUnit()) << "words before the bad one stay applied";
  EXPECT_EQ(p.GetDimensionUnit(), 3);

  EXPECT_TRUE(p.SetDimensionWidths(QStringLiteral("0.2 - 1 2 3 4"), 0, &flags));
  EXPECT_EQ(flags, 16 | 64 | 128);
  EXPECT_EQ(p.DimensionLineWidths().GetValue(0), 64000);
  EXPECT_EQ(p.ExtensionLineWidths().GetValue(0), 0);
  EXPECT_EQ(p.ExtensionLineLengths().GetValue(0), 320000);
  EXPECT_EQ(p.ExtensionLineOffsets().GetValue(0), 640000);
  EXPECT_TRUE(p.SetParameter(PA_EXTENSION_LINE_LENGTH, QStringLiteral("auto 0.5")));
  EXPECT_EQ(p.ExtensionLineLengths().GetValue(0), 0);
  EXPECT_EQ(p.ExtensionLineOffsets().GetValue(0), 160000);
  Clear();
  EXPECT_FALSE(p.SetDimensionWidths(QStringLiteral("0.3 bad 0.4"), 1, &flags));
  EXPECT_EQ(flags, 32);
  EXPECT_EQ(p.ExtensionLineWidths().GetValue(0), 96000);
  EXPECT_EQ(p.ExtensionLineLengths().GetValue(0), 0);
  EXPECT_EQ(messages.texts.size(), 1);
}

TEST_F(EditParametersTest, WordSettersAcceptAbbreviations)
{
  struct tCase
  {
    std::function<bool(cEditParameters&, const QString&)> set;
    std::function<int(cEditParameters&)> read;
    const char* text;
    bool ok;
    int expected;
  };
  const std::vector<tCase> cases = {
      {&cEditParameters::SetWireCap, &cEditParameters::GetWireCap, "F", true, 0},
      {&cEditParameters::SetTextFont, &cEditParameters::GetTextFont, "v", true, 0},
      {&cEditParameters::SetPinFunction, &cEditParameters::GetPinFunction, "dot", true, 1},
      {&cEditParameters::SetPinFunction, &cEditParameters::GetPinFunction, "dotc", true, 3},
      {&cEditParameters::SetPinLength, &cEditParameters::GetPinLength, "s", true, 1},
      {&cEditParameters::SetPinVisible, &cEditParameters::GetPinVisible, "p", true, 1},
      {&cEditParameters::SetAddLevel, &cEditParameters::GetAddLevel, "alw", true, 4},
      {&cEditParameters::SetAttributeDisplay, &cEditParameters::GetAttributeDisplay, "b", true, 3},
      {&cEditParameters::SetDimensionType, &cEditParameters::GetDimensionType, "lea", true, 6},
      {&cEditParameters::SetArcDirection, &cEditParameters::GetArcDirection, "CCW", true, 1},
      {&cEditParameters::SetArcDirection, &cEditParameters::GetArcDirection, "c", false, 0},
      {&cEditParameters::SetArcDirection, &cEditParameters::GetArcDirection, "", true, 1},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.text);
    cEditParameters p(DRAWING_BOARD);
    Clear();
    EXPECT_EQ(c.set(p, QString::fromLatin1(c.text)), c.ok);
    EXPECT_EQ(c.read(p), c.expected);
    EXPECT_EQ(window.posted.size(), c.ok ? 1u : 0u);
    EXPECT_TRUE(messages.texts.isEmpty());
  }
}

TEST_F(EditParametersTest, PadShapeAndViaOnlyFlag)
{
  cEditParameters p(DRAWING_BOARD);
  EXPECT_TRUE(p.SetPadShape(QStringLiteral("oct")));
  EXPECT_EQ(p.GetPadShape(), PAD_OCTAGON);
  EXPECT_EQ(p.GetViaShape(), PAD_OCTAGON);
  EXPECT_TRUE(p.SetParameter(PA_SHAPE, QStringLiteral("long")));
  EXPECT_EQ(p.GetPadShape(), PAD_LONG);
  EXPECT_EQ(p.GetViaShape(), PAD_OCTAGON) << "a via cannot be long";
  Clear();
  EXPECT_FALSE(p.SetPadShape(QStringLiteral("off"), true));
  EXPECT_EQ(p.GetPadShape(), PAD_OFFSET);
  EXPECT_EQ(p.GetViaShape(), PAD_OCTAGON);
  EXPECT_TRUE(window.posted.empty());
  EXPECT_TRUE(messages.texts.isEmpty());
  EXPECT_FALSE(p.SetPadShape(QStringLiteral("triangle")));
}

TEST_F(EditParametersTest, PadOptions)
{
  cEditParameters p(DRAWING_BOARD);
  Clear();
  EXPECT_TRUE(p.SetPadOption(QStringLiteral("NoCream"), false));
  EXPECT_EQ(messages.texts.value(0), QStringLiteral("'NoCream' is only valid for smds"));
  EXPECT_TRUE(p.GetCream());
  Clear();
  EXPECT_TRUE(p.SetPadOption(QStringLiteral("f"), true));
  EXPECT_EQ(messages.texts.value(0), QStringLiteral("'First' is only valid for pads"));
  EXPECT_FALSE(p.GetFirst());
  EXPECT_TRUE(p.SetPadOption(QStringLiteral("nocr"), true));
  EXPECT_TRUE(p.SetPadOption(QStringLiteral("nos"), false));
  EXPECT_TRUE(p.SetPadOption(QStringLiteral("NoT"), false));
  EXPECT_TRUE(p.SetPadOption(QStringLiteral("First"), false));
  EXPECT_EQ(p.GetPadOptionFlags(), 1 | 2 | 4 | 8);
  EXPECT_FALSE(p.SetPadOption(QStringLiteral("Thermals"), false));

  p.ResetPadOptions(false);
  EXPECT_EQ(p.GetPadOptionFlags(), 0);
  ASSERT_TRUE(p.SetPadOption(QStringLiteral("NoThermals"), false));
  p.ResetPadOptions(true);
  EXPECT_EQ(p.GetPadOptionFlags(), 1 | 4) << "a via has no stop mask and keeps thermals";
  EXPECT_TRUE(p.SetViaStop(QStringLiteral("st")));
  EXPECT_TRUE(p.GetStop());
  EXPECT_FALSE(p.SetViaStop(QStringLiteral("Stopp")));
}

TEST_F(EditParametersTest, MiterRadiusSign)
{
  cEditParameters p(DRAWING_BOARD);
  p.SnapGrid().Set(UNIT_MM, UNIT_MM, 1, UNIT_MM, UNIT_MM, 0.1);
  EXPECT_TRUE(p.SetMiterRadius(QStringLiteral("1")));
  EXPECT_EQ(p.GetMiterStyle(), 0);
  EXPECT_TRUE(p.SetMiterRadius(QStringLiteral("-2")));
  EXPECT_EQ(p.GetMiterStyle(), 1);
  EXPECT_EQ(p.MiterRadii().GetValue(0), 640000);
  EXPECT_FALSE(p.SetMiterRadius(QStringLiteral("x")));
  EXPECT_EQ(p.GetMiterStyle(), 1);
}

TEST_F(EditParametersTest, AssignmentCopiesChoicesButNotDrawingState)
{
  cEditParameters a(DRAWING_BOARD);
  a.SnapGrid().Set(UNIT_MM, UNIT_MM, 1, UNIT_MM, UNIT_MM, 0.1);
  ASSERT_TRUE(a.SetWireWidth(QStringLiteral("0.77")));
  ASSERT_TRUE(a.SetSmdSize(QStringLiteral("2x1")));
  ASSERT_TRUE(a.SetColumns(QStringLiteral("-3")));
  ASSERT_TRUE(a.SetPinDirection(QStringLiteral("pwr")));
  ASSERT_TRUE(a.SetLayer(QStringLiteral("1")));
  ASSERT_TRUE(a.SetOrientation(QStringLiteral("R90")));
  ASSERT_TRUE(a.SetDimensionUnit(QStringLiteral("inch")));
  ASSERT_TRUE(a.SetDimensionWidths(QStringLiteral("0.5"), 0));
  ASSERT_TRUE(a.SetFirst(QStringLiteral("on")));
  a.SelectWireBendSet(2);
  a.SetWireBendStyle(8);

  cEditParameters b(DRAWING_SCHEMATIC);
  b = a;
  EXPECT_EQ(b.WireWidths().GetValue(0), 246400);
  EXPECT_EQ(b.WireWidths().Count(), a.WireWidths().Count());
  EXPECT_EQ(b.SmdSizes().GetFirst(0), 640000);
  EXPECT_EQ(b.GetColumns(), -3);
  EXPECT_EQ(b.GetPinDirection(), 5);
  EXPECT_EQ(b.GetWireBendStyle(), 8);
  EXPECT_EQ(b.GetAllowedWireBendStyles(), 0u);
  EXPECT_EQ(b.GetRank(), 1);
  // Not copied:
  EXPECT_EQ(b.GetLayer(), 16);
  EXPECT_EQ(b.GetOrientation(), 0);
  EXPECT_EQ(b.GetDimensionUnit(), 1);
  EXPECT_EQ(b.DimensionLineWidths().GetValue(0), 41600);
  EXPECT_FALSE(b.GetFirst());
  EXPECT_EQ(b.GetWireBendSetNumber(), 0);
  EXPECT_EQ(b.GetDrawingKind(), DRAWING_SCHEMATIC);
  EXPECT_EQ(b.SnapGrid().DisplayUnit(), UNIT_MIL);
}

TEST_F(EditParametersTest, ObjectKindSets)
{
  auto list = [](const cBitSet& s) { return s.ToList(); };
  EXPECT_EQ(list(cEditParameters(DRAWING_BOARD).SelectableObjectKinds()),
            (QList<int>{0, 1, 5, 6, 8, 9, 11, 12, 16, 26, 28, 33, 34, 35}));
  EXPECT_EQ(list(cEditParameters(DRAWING_SCHEMATIC).SelectableObjectKinds()),
            (QList<int>{1, 4, 5, 6, 9, 11, 13, 14, 15, 16, 17, 26, 27, 28, 33, 35}));
  EXPECT_EQ(list(cEditParameters(DRAWING_SYMBOL).SelectableObjectKinds()), (QList<int>{5, 6, 16, 23, 26, 28, 33}));
  EXPECT_EQ(list(cEditParameters(DRAWING_PACKAGE).SelectableObjectKinds()),
            (QList<int>{1, 5, 6, 9, 12, 16, 21, 26, 28, 32, 33, 35}));
  EXPECT_EQ(list(cEditParameters(DRAWING_DEVICE).SelectableObjectKinds()), (QList<int>{10}));
  EXPECT_TRUE(cEditParameters(DRAWING_LIBRARY).SelectableObjectKinds().IsEmpty());
  EXPECT_EQ(list(cEditParameters(DRAWING_BOARD).GroupableObjectKinds()),
            (QList<int>{5, 6, 8, 9, 11, 12, 16, 26, 28, 33, 34, 35}));
  EXPECT_EQ(list(cEditParameters(DRAWING_SCHEMATIC).GroupableObjectKinds()),
            (QList<int>{4, 5, 6, 9, 11, 13, 14, 15, 16, 17, 26, 27, 28, 33, 35}));
  EXPECT_TRUE(cEditParameters(DRAWING_PACKAGE).GroupableObjectKinds().IsEmpty());
}

TEST_F(EditParametersTest, ClearLayerSetsResetsTheIntegerCache)
{
  cEditParameters p(DRAWING_BOARD);
  p.SetCachedInteger(4, 77);
  EXPECT_EQ(p.CachedIntegerCount(), 5);
  EXPECT_EQ(p.GetCachedInteger(2), cEditParameters::NOT_COMPUTED);
  EXPECT_EQ(p.GetCachedInteger(4), 77);
  p.ClearLayerSets();
  EXPECT_EQ(p.CachedIntegerCount(), 5);
  EXPECT_EQ(p.GetCachedInteger(4), cEditParameters::NOT_COMPUTED);
  EXPECT_EQ(p.GetCachedInteger(99), cEditParameters::NOT_COMPUTED);
}

TEST(ParseHelpers, IntegerAndOnOff)
{
  int v = 0;
  EXPECT_TRUE(ParseInteger(QStringLiteral("50 %"), "%", &v));
  EXPECT_EQ(v, 50);
  EXPECT_TRUE(ParseInteger(QStringLiteral("-7"), nullptr, &v));
  EXPECT_EQ(v, -7);
  EXPECT_FALSE(ParseInteger(QStringLiteral("50%"), nullptr, &v));
  EXPECT_FALSE(ParseInteger(QStringLiteral("99999999999"), nullptr, &v));
  EXPECT_FALSE(ParseInteger(QStringLiteral(""), "%", &v));
  bool on = false;
  EXPECT_TRUE(ParseOnOff(QStringLiteral("ON"), &on));
  EXPECT_TRUE(on);
  EXPECT_TRUE(ParseOnOff(QStringLiteral("Off"), &on));
  EXPECT_FALSE(on);
  EXPECT_FALSE(ParseOnOff(QStringLiteral("o"), &on));
}
}  // namespace
