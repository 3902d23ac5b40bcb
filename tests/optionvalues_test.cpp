// Option values cached from the settings store.
#include "layerset.h"
#include "optionvalues.h"

#include "talvorc.h"
#include "testenv.h"

#include <gtest/gtest.h>

extern "C" {
int talvo_test_app_kind = 1;
}

using namespace TalvoTest;

namespace
{
struct tKeyValue
{
  const char* key;
  const char* value;
};

// Every key a new settings file holds, with its value.
const tKeyValue NewFileEntries[] = {
  {"Cmd.Delete.WireJointsWithoutCtrl", "0"},
  {"Cmd.Wire.IgnoreCtrlForRadiusMode", "0"},
  {"Cmd.LegacyRightClickWireBendStyle", "0"},
  {"ControlPanel.View.AutoOpenProjectFolder", "1"},
  {"Erc.AllowUserOverrideConsistencyCheck", "0"},
  {"Interface.ExternalTextEditor", ""},
  {"Interface.PreferredUnit", "0"},
  {"Interface.UseCtrlForPanning", "0"},
  {"Option.DrawUnprocessedPolygonEdgesContinuous", "0"},
  {"Option.LayerSequence", ""},
  {"Option.RatsnestLimit", "0"},
  {"Option.RepositionMouseCursorAfterContextMenu", "0"},
  {"Option.ShowPartOrigins", "1"},
  {"Option.ShowTextOrigins", "1"},
  {"Option.ToggleCtrlForGroupSelectionAndContextMenu", "0"},
  {"Sch.Cmd.Add.AlwaysUseDeviceNameAsValue", "0"},
  {"Warning.PartHasNoUserDefinableValue", "1"},
  {"Warning.SupplyPinAutoOverwriteGeneratedNetName", "0"},
  {"Dialog.Add.Sch.Popularity.Threshold", "8"},
  {"Option.GridColorBlackBgDots", "51"},
  {"Option.GridColorBlackBgLines", "50"},
  {"Option.ColorBlackBgCanvas", "8"},
  {"Option.ColorBlackBgDim", "7"},
  {"Option.ColorBlackBgIndicator", "24"},
  {"Option.GridColorWhiteBgDots", "49"},
  {"Option.GridColorWhiteBgLines", "51"},
  {"Option.ColorWhiteBgCanvas", "50"},
  {"Option.ColorWhiteBgDim", "7"},
  {"Option.ColorWhiteBgIndicator", "24"},
  {"Option.GridColorColoredBgDots", "51"},
  {"Option.GridColorColoredBgLines", "50"},
  {"Option.ColorColoredBgCanvas", "8"},
  {"Option.ColorColoredBgDim", "7"},
  {"Option.ColorColoredBgIndicator", "24"},
  {"Option.HighContrast", "0"},
  {"Option.HueValue", "-175"},
  {"Option.DrcFillStyle", "3"},
  {"Option.UsePendingRouteFillStyle", "1"},
  {"Option.PendingRouteFillStyle", "0"},
  {"Option.MinGridSize", "5"},
  {"Option.MinTextSize", "3"},
  {"Option.DisplayMode", "1"},
  {"Option.PadNames", "1"},
  {"Option.SignalNamesOnPads", "1"},
  {"Option.SignalNamesOnTraces", "1"},
  {"Option.ViaLength", "1"},
  {"Option.SnapLength", "5080"},
  {"Option.BusWireWidth", "7620"},
  {"Option.NetWireWidth", "1524"},
  {"Option.GroupDefault", "1"},
  {"Option.CatchFactor", "0.05"},
  {"Option.SelectFactor", "0.02"},
  {"Option.XrefLabelFormat", "%F%N/%S.%C%R"},
  {"Option.XrefPartFormat", "/%S.%C%R"},
  {"Cmd.Copy.ClassicTalvoMode", "0"},
  {"Cmd.Name.RenameEntireNetByDefault", "0"},
  {"Cmd.Name.RenameEntireSignalByDefault", "0"},
  {"Option.AutoLoadMatchingDrawingFile", "0"},
};

class OptionValuesTest : public ::testing::Test
{
protected:
  void SetUp() override { ResetDisplayOptions(); }
  void TearDown() override { ResetDisplayOptions(); }
};
}  // namespace

TEST_F(OptionValuesTest, NewSettingsFileHoldsEveryDefault)
{
  const QString path = NewTempDir() + "/talvorc";
  {
    cTalvoRc store(false);
    store.SetFileName(path);
    LoadDisplayOptions(store);
    ASSERT_TRUE(store.Save());
  }
  cTalvoRc reread(true);
  ASSERT_TRUE(reread.Load(path));
  for (const tKeyValue& e : NewFileEntries)
  {
    SCOPED_TRACE(e.key);
    ASSERT_TRUE(reread.Contains(e.key));
    EXPECT_EQ(reread.GetString(e.key).toStdString(), e.value);
  }
  EXPECT_FALSE(reread.Contains("Option.HighlightValue"));
  EXPECT_EQ(g_HighlightValue, 128);
}

TEST_F(OptionValuesTest, StoredValuesReachTheVariables)
{
  cTalvoRc store(false);
  store.SetString("Option.NetWireWidth", "2000");
  store.SetString("Option.ColorWhiteBgCanvas", "300");  // only the low 8 bits
  store.SetString("Option.DrcFillStyle", "x");          // not a number
  store.SetString("Option.CatchFactor", "0.125");
  store.SetString("Option.XrefPartFormat", "");
  store.SetString("Option.ContrastValue", "12");
  LoadDisplayOptions(store);
  EXPECT_EQ(g_NetWireWidth, 64000);
  EXPECT_EQ(g_PaletteOptions[PaletteWhite].Canvas, 44);
  EXPECT_EQ(g_DrcFillStyle, 0);
  EXPECT_DOUBLE_EQ(g_CatchFactor, 0.125);
  EXPECT_EQ(g_XrefPartFormat.GetValue(), "/%S.%C%R");  // empty falls back to the default
  EXPECT_FALSE(store.Contains("Option.ContrastValue"));
}

TEST_F(OptionValuesTest, OlderHighlightKeyIsMigrated)
{
  const struct
  {
    const char* intensity;  // null: no older key
    const char* value;      // null: no current key
    int expected;
    const char* stored;     // null: the key stays absent
  } cases[] = {
    {"50", nullptr, 150, "150"},
    {"100", nullptr, 128, "128"},
    {"85", nullptr, 255, "255"},
    {"50", "77", 77, "77"},
    {nullptr, nullptr, 128, nullptr},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.intensity ? c.intensity : "none");
    g_HighlightValue = 128;
    cTalvoRc store(false);
    if (c.intensity)
    {
      store.SetString("Option.HighlightIntensity", c.intensity);
    }
    if (c.value)
    {
      store.SetString("Option.HighlightValue", c.value);
    }
    LoadDisplayOptions(store);
    EXPECT_EQ(g_HighlightValue, c.expected);
    if (c.stored)
    {
      EXPECT_EQ(store.GetString("Option.HighlightValue").toStdString(), c.stored);
    }
    else
    {
      EXPECT_FALSE(store.Contains("Option.HighlightValue"));
    }
    if (c.intensity)
    {
      EXPECT_TRUE(store.Contains("Option.HighlightIntensity"));
    }
  }
}

TEST_F(OptionValuesTest, RefreshFollowsTheMainStoreOnly)
{
  cTalvoRc store(false);
  EXPECT_TRUE(g_ShowPartOrigins);
  store.SetString("Option.ShowPartOrigins", "0");
  EXPECT_FALSE(g_ShowPartOrigins);  // at once
  store.SetString("Interface.PreferredUnit", "2");
  EXPECT_EQ(g_PreferredUnit, 2);
  store.SetString("Option.LayerSequence", "1 16");
  EXPECT_EQ(g_LayerSequence, "1 16");

  store.SetString("Option.MinGridSize", "9");
  EXPECT_EQ(g_MinGridSize, 5);  // only at the next load of the display options
  LoadDisplayOptions(store);
  EXPECT_EQ(g_MinGridSize, 9);

  cTalvoRc aux(true);
  aux.SetString("Option.ShowPartOrigins", "1");
  aux.SetString("Option.MinGridSize", "20");
  LoadDisplayOptions(aux);
  EXPECT_FALSE(g_ShowPartOrigins);
  EXPECT_EQ(g_MinGridSize, 9);
  EXPECT_FALSE(aux.Contains("Option.ShowTextOrigins"));
}

// A change of the layer sequence through the main store rebuilds the editors'
// sequence table; other keys, auxiliary stores and changes without the
// refresh leave the table as it is.
TEST_F(OptionValuesTest, LayerSequenceIsAppliedOnRequest)
{
  ParseLayerSequence(QString(), 0);
  const QVector<int> defaults = LayerSequenceEntries();
  ASSERT_EQ(defaults, DefaultLayerSequence());
  cTalvoRc store(false);
  cTalvoRc aux(true);
  store.SetString("Option.LayerSequence", "1 16", false);
  EXPECT_EQ(LayerSequenceEntries(), defaults);
  store.SetString("Option.Other", "1 16", true);
  EXPECT_EQ(LayerSequenceEntries(), defaults);
  aux.SetString("Option.LayerSequence", "2", true);
  EXPECT_EQ(LayerSequenceEntries(), defaults);
  store.SetString("Option.LayerSequence", "16t 1", true);
  const QVector<int> entries = LayerSequenceEntries();
  ASSERT_EQ(entries.size(), 2);
  EXPECT_EQ(entries[0], 16 + LAYER_SEQUENCE_TOP);
  EXPECT_EQ(entries[1], 1);
  ParseLayerSequence(QString(), 0);
}

TEST_F(OptionValuesTest, StateStringTracksDisplayOptions)
{
  const QString base = FormatOptionStateString();
  EXPECT_EQ(base, "33#32#8#7#18#31#33#32#7#18#33#32#8#7#18#3#1#0#5#3#1#1#1#1#1");
  struct tChange
  {
    const char* name;
    void (*apply)();
  };
  const tChange changes[] = {
    {"canvas", [] { g_PaletteOptions[PaletteColored].Canvas = 9; }},
    {"fill", [] { g_PendingRouteFillStyle = 2; }},
    {"via length", [] { g_ViaLength = false; }},
    {"signal names", [] { g_SignalNamesOnTraces = false; }},
  };
  for (const tChange& c : changes)
  {
    SCOPED_TRACE(c.name);
    ResetDisplayOptions();
    c.apply();
    EXPECT_NE(FormatOptionStateString(), base);
  }
  ResetDisplayOptions();
  EXPECT_EQ(FormatOptionStateString(), base);
}
