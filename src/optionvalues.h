// Option values that the editors consult on every mouse move, redraw or
// command step, kept in process-wide variables instead of being looked up in
// the settings store each time.
//
// Interface and command options are refreshed from the main settings store
// after every change (RefreshOptionValues). Display and drawing options are
// read by LoadDisplayOptions at start and after the SET command stored a
// key; the SET command changes those variables directly and stores them back.
#pragma once

#include <QString>

#include <cstdint>

class cTalvoRc;

// A text option with a built-in default and a current value.
class tTextOption
{
public:
  explicit tTextOption(const char* defaultValue);
  // The current value, filled from the default when it is empty.
  QString GetValue();
  void SetValue(const QString& value) { m_value = value; }
  const QString& DefaultValue() const { return m_default; }

private:
  QString m_default;
  QString m_value;
};

// ---- interface and command options (RefreshOptionValues) ----
extern bool g_DeleteWireJointsWithoutCtrl;           // Cmd.Delete.WireJointsWithoutCtrl
extern bool g_WireIgnoreCtrlForRadiusMode;           // Cmd.Wire.IgnoreCtrlForRadiusMode
extern bool g_LegacyRightClickWireBendStyle;         // Cmd.LegacyRightClickWireBendStyle
extern bool g_AutoOpenProjectFolder;                 // ControlPanel.View.AutoOpenProjectFolder
extern bool g_AllowUserOverrideConsistencyCheck;     // Erc.AllowUserOverrideConsistencyCheck
extern QString g_ExternalTextEditor;                 // Interface.ExternalTextEditor
extern int g_PreferredUnit;                          // Interface.PreferredUnit: 1 imperial, 2 metric, else automatic
extern bool g_UseCtrlForPanning;                     // Interface.UseCtrlForPanning
extern bool g_DrawUnprocessedPolygonEdgesContinuous; // Option.DrawUnprocessedPolygonEdgesContinuous
extern QString g_LayerSequence;                      // Option.LayerSequence
extern int g_RatsnestLimit;                          // Option.RatsnestLimit
extern bool g_RepositionMouseCursorAfterContextMenu; // Option.RepositionMouseCursorAfterContextMenu
extern bool g_ShowPartOrigins;                       // Option.ShowPartOrigins
extern bool g_ShowTextOrigins;                       // Option.ShowTextOrigins
extern bool g_ToggleCtrlForGroupSelectionAndContextMenu; // Option.ToggleCtrlForGroupSelectionAndContextMenu
extern bool g_AlwaysUseDeviceNameAsValue;            // Sch.Cmd.Add.AlwaysUseDeviceNameAsValue
extern bool g_WarnPartHasNoUserDefinableValue;       // Warning.PartHasNoUserDefinableValue
extern bool g_WarnSupplyPinAutoOverwriteGeneratedNetName; // Warning.SupplyPinAutoOverwriteGeneratedNetName
extern int g_AddSchPopularityThreshold;              // Dialog.Add.Sch.Popularity.Threshold

// ---- display and drawing options (LoadDisplayOptions) ----

// Palette numbers: 0 black background, 1 white background, 2 coloured.
enum { PaletteBlack = 0, PaletteWhite = 1, PaletteColored = 2, PaletteCount = 3 };

// Colour entries (palette indices) of one background palette.
struct tPaletteOptions
{
  uint8_t GridDots;
  uint8_t GridLines;
  uint8_t Canvas;
  uint8_t Dim;
  uint8_t Indicator;
};
extern tPaletteOptions g_PaletteOptions[PaletteCount];

extern bool g_HighContrast;             // Option.HighContrast
extern int g_HueValue;                  // Option.HueValue
extern int g_HighlightValue;            // Option.HighlightValue
extern uint8_t g_DrcFillStyle;          // Option.DrcFillStyle
extern bool g_UsePendingRouteFillStyle; // Option.UsePendingRouteFillStyle
extern uint8_t g_PendingRouteFillStyle; // Option.PendingRouteFillStyle
extern int g_MinGridSize;               // Option.MinGridSize
extern int g_MinTextSize;               // Option.MinTextSize
extern int g_DisplayMode;               // Option.DisplayMode
extern bool g_PadNames;                 // Option.PadNames
extern bool g_SignalNamesOnPads;        // Option.SignalNamesOnPads
extern bool g_SignalNamesOnTraces;      // Option.SignalNamesOnTraces
extern bool g_ViaLength;                // Option.ViaLength
// Lengths in internal units (1/320000 mm); stored in units of 32.
extern int32_t g_SnapLength;            // Option.SnapLength
extern int32_t g_BusWireWidth;          // Option.BusWireWidth
extern int32_t g_NetWireWidth;          // Option.NetWireWidth
extern bool g_GroupDefault;             // Option.GroupDefault
extern double g_CatchFactor;            // Option.CatchFactor
extern double g_SelectFactor;           // Option.SelectFactor
extern tTextOption g_XrefLabelFormat;   // Option.XrefLabelFormat
extern tTextOption g_XrefPartFormat;    // Option.XrefPartFormat

// The scale between internal units and the numbers stored for lengths.
constexpr int OptionLengthScale = 32;

// Reads every interface and command option from the main store (nothing for
// an auxiliary store). Missing keys are stored with their defaults.
void RefreshOptionValues();
void RefreshOptionValues(cTalvoRc& store);

// Stores every interface and command option from its variable (used once,
// by the main store's constructor).
void StoreOptionDefaults();
void StoreOptionDefaults(cTalvoRc& store);

// Reads the display and drawing options from the main store; the current
// values serve as defaults and are stored for missing keys.
void LoadDisplayOptions();
void LoadDisplayOptions(cTalvoRc& store);

// Puts every display and drawing option back to its built-in value.
void ResetDisplayOptions();

// A snapshot of the display options; two snapshots are equal exactly when
// no display option differs.
QString FormatOptionStateString();
