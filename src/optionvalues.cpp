#include "optionvalues.h"

#include "talvorc.h"

#include <QStringList>

// ---------------------------------------------------------------- text options

tTextOption::tTextOption(const char* defaultValue)
  : m_default(QString::fromUtf8(defaultValue))
  , m_value(m_default)
{
}

QString tTextOption::GetValue()
{
  if (m_value.isEmpty())
    m_value = m_default;
  return m_value;
}

// ---------------------------------------------------------------- interface and command options

bool g_DeleteWireJointsWithoutCtrl = false;
bool g_WireIgnoreCtrlForRadiusMode = false;
bool g_LegacyRightClickWireBendStyle = false;
bool g_AutoOpenProjectFolder = true;
bool g_AllowUserOverrideConsistencyCheck = false;
QString g_ExternalTextEditor;
int g_PreferredUnit = 0;
bool g_UseCtrlForPanning = false;
bool g_DrawUnprocessedPolygonEdgesContinuous = false;
QString g_LayerSequence;
int g_RatsnestLimit = 0;
bool g_RepositionMouseCursorAfterContextMenu = false;
bool g_ShowPartOrigins = true;
bool g_ShowTextOrigins = true;
bool g_ToggleCtrlForGroupSelectionAndContextMenu = false;
bool g_AlwaysUseDeviceNameAsValue = false;
bool g_WarnPartHasNoUserDefinableValue = true;
bool g_WarnSupplyPinAutoOverwriteGeneratedNetName = false;
int g_AddSchPopularityThreshold = 8;

namespace
{
// One row of the interface and command options: exactly one of the three
// variable pointers is set.
struct tOptionRow
{
  const char* key;
  bool* flag;
  int* number;
  QString* text;
  int defaultValue;
};

const tOptionRow OptionRows[] = {
  {"Cmd.Delete.WireJointsWithoutCtrl", &g_DeleteWireJointsWithoutCtrl, nullptr, nullptr, 0},
  {"Cmd.Wire.IgnoreCtrlForRadiusMode", &g_WireIgnoreCtrlForRadiusMode, nullptr, nullptr, 0},
  {"Cmd.LegacyRightClickWireBendStyle", &g_LegacyRightClickWireBendStyle, nullptr, nullptr, 0},
  {"ControlPanel.View.AutoOpenProjectFolder", &g_AutoOpenProjectFolder, nullptr, nullptr, 1},
  {"Erc.AllowUserOverrideConsistencyCheck", &g_AllowUserOverrideConsistencyCheck, nullptr, nullptr, 0},
  {"Interface.ExternalTextEditor", nullptr, nullptr, &g_ExternalTextEditor, 0},
  {"Interface.PreferredUnit", nullptr, &g_PreferredUnit, nullptr, 0},
  {"Interface.UseCtrlForPanning", &g_UseCtrlForPanning, nullptr, nullptr, 0},
  {"Option.DrawUnprocessedPolygonEdgesContinuous", &g_DrawUnprocessedPolygonEdgesContinuous, nullptr, nullptr, 0},
  {"Option.LayerSequence", nullptr, nullptr, &g_LayerSequence, 0},
  {"Option.RatsnestLimit", nullptr, &g_RatsnestLimit, nullptr, 0},
  {"Option.RepositionMouseCursorAfterContextMenu", &g_RepositionMouseCursorAfterContextMenu, nullptr, nullptr, 0},
  {"Option.ShowPartOrigins", &g_ShowPartOrigins, nullptr, nullptr, 1},
  {"Option.ShowTextOrigins", &g_ShowTextOrigins, nullptr, nullptr, 1},
  {"Option.ToggleCtrlForGroupSelectionAndContextMenu", &g_ToggleCtrlForGroupSelectionAndContextMenu, nullptr,
   nullptr, 0},
  {"Sch.Cmd.Add.AlwaysUseDeviceNameAsValue", &g_AlwaysUseDeviceNameAsValue, nullptr, nullptr, 0},
  {"Warning.PartHasNoUserDefinableValue", &g_WarnPartHasNoUserDefinableValue, nullptr, nullptr, 1},
  {"Warning.SupplyPinAutoOverwriteGeneratedNetName", &g_WarnSupplyPinAutoOverwriteGeneratedNetName, nullptr,
   nullptr, 0},
  {"Dialog.Add.Sch.Popularity.Threshold", nullptr, &g_AddSchPopularityThreshold, nullptr, 8},
};

// Storing a missing default while refreshing changes the store, which asks
// for another refresh; the running one already covers every row.
bool s_refreshing = false;
}  // namespace

void RefreshOptionValues(cTalvoRc& store)
{
  if (store.IsAuxiliary() || s_refreshing)
    return;
  s_refreshing = true;
  for (const tOptionRow& row : OptionRows)
  {
    const QString key = QLatin1String(row.key);
    if (row.flag)
      *row.flag = store.GetInt(key, row.defaultValue, true) != 0;
    else if (row.number)
      *row.number = store.GetInt(key, row.defaultValue, true);
    else
      *row.text = store.GetString(key, QString());
  }
  s_refreshing = false;
}

void RefreshOptionValues()
{
  RefreshOptionValues(cTalvoRc::Instance());
}

void StoreOptionDefaults(cTalvoRc& store)
{
  if (store.IsAuxiliary())
    return;
  // The store starts from the table defaults, whatever an earlier store left
  // in the variables.
  for (const tOptionRow& row : OptionRows)
  {
    if (row.flag)
      *row.flag = row.defaultValue != 0;
    else if (row.number)
      *row.number = row.defaultValue;
    else
      row.text->clear();
  }
  for (const tOptionRow& row : OptionRows)
  {
    const QString key = QLatin1String(row.key);
    if (row.flag)
      store.SetString(key, *row.flag ? QStringLiteral("1") : QStringLiteral("0"));
    else if (row.number)
      store.SetString(key, QString::number(*row.number));
    else
      store.SetString(key, row.text->isNull() ? QStringLiteral("") : *row.text);
  }
}

void StoreOptionDefaults()
{
  StoreOptionDefaults(cTalvoRc::Instance());
}

// ---------------------------------------------------------------- display and drawing options

namespace
{
const tPaletteOptions BuiltInPalettes[PaletteCount] = {
  {51, 50, 8, 7, 24},  // black background
  {49, 51, 50, 7, 24}, // white background
  {51, 50, 8, 7, 24},  // coloured background
};
const char* const PaletteWords[PaletteCount] = {"BlackBg", "WhiteBg", "ColoredBg"};
}  // namespace

tPaletteOptions g_PaletteOptions[PaletteCount] = {
  {51, 50, 8, 7, 24},
  {49, 51, 50, 7, 24},
  {51, 50, 8, 7, 24},
};

bool g_HighContrast = false;
int g_HueValue = -175;
int g_HighlightValue = 128;
uint8_t g_DrcFillStyle = 3;
bool g_UsePendingRouteFillStyle = true;
uint8_t g_PendingRouteFillStyle = 0;
int g_MinGridSize = 5;
int g_MinTextSize = 3;
int g_DisplayMode = 1;
bool g_PadNames = true;
bool g_SignalNamesOnPads = true;
bool g_SignalNamesOnTraces = true;
bool g_ViaLength = true;
int32_t g_SnapLength = 162560;
int32_t g_BusWireWidth = 243840;
int32_t g_NetWireWidth = 48768;
bool g_GroupDefault = true;
double g_CatchFactor = 0.05;
double g_SelectFactor = 0.02;
tTextOption g_XrefLabelFormat("%F%N/%S.%C%R");
tTextOption g_XrefPartFormat("/%S.%C%R");

void ResetDisplayOptions()
{
  for (int i = 0; i < PaletteCount; ++i)
    g_PaletteOptions[i] = BuiltInPalettes[i];
  g_HighContrast = false;
  g_HueValue = -175;
  g_HighlightValue = 128;
  g_DrcFillStyle = 3;
  g_UsePendingRouteFillStyle = true;
  g_PendingRouteFillStyle = 0;
  g_MinGridSize = 5;
  g_MinTextSize = 3;
  g_DisplayMode = 1;
  g_PadNames = true;
  g_SignalNamesOnPads = true;
  g_SignalNamesOnTraces = true;
  g_ViaLength = true;
  g_SnapLength = 162560;
  g_BusWireWidth = 243840;
  g_NetWireWidth = 48768;
  g_GroupDefault = true;
  g_CatchFactor = 0.05;
  g_SelectFactor = 0.02;
  g_XrefLabelFormat.SetValue(g_XrefLabelFormat.DefaultValue());
  g_XrefPartFormat.SetValue(g_XrefPartFormat.DefaultValue());
}

namespace
{
void ReadByte(cTalvoRc& store, const QString& key, uint8_t& value)
{
  value = uint8_t(store.GetInt(key, value, true));
}

void ReadInt(cTalvoRc& store, const char* key, int& value)
{
  value = store.GetInt(QLatin1String(key), value, true);
}

void ReadFlag(cTalvoRc& store, const char* key, bool& value)
{
  value = store.GetInt(QLatin1String(key), value ? 1 : 0, true) != 0;
}

void ReadLength(cTalvoRc& store, const char* key, int32_t& value)
{
  value = store.GetScaledInt(QLatin1String(key), value, OptionLengthScale, true);
}

void ReadText(cTalvoRc& store, const char* key, tTextOption& option)
{
  option.SetValue(store.GetString(QLatin1String(key), option.GetValue()));
}
}  // namespace

void LoadDisplayOptions(cTalvoRc& store)
{
  if (store.IsAuxiliary())
    return;
  for (int i = 0; i < PaletteCount; ++i)
  {
    const QString word = QLatin1String(PaletteWords[i]);
    tPaletteOptions& p = g_PaletteOptions[i];
    ReadByte(store, QStringLiteral("Option.GridColor%1Dots").arg(word), p.GridDots);
    ReadByte(store, QStringLiteral("Option.GridColor%1Lines").arg(word), p.GridLines);
    ReadByte(store, QStringLiteral("Option.Color%1Canvas").arg(word), p.Canvas);
    ReadByte(store, QStringLiteral("Option.Color%1Dim").arg(word), p.Dim);
    ReadByte(store, QStringLiteral("Option.Color%1Indicator").arg(word), p.Indicator);
  }
  ReadFlag(store, "Option.HighContrast", g_HighContrast);
  ReadInt(store, "Option.HueValue", g_HueValue);

  const QString highlightKey = QStringLiteral("Option.HighlightValue");
  const QString oldHighlightKey = QStringLiteral("Option.HighlightIntensity");
  if (!store.GetString(highlightKey, QString()).isEmpty())
    g_HighlightValue = store.GetInt(highlightKey, g_HighlightValue, true);
  else if (!store.GetString(oldHighlightKey, QString()).isEmpty())
  {
    int value = store.GetInt(oldHighlightKey, g_HighlightValue, true) * 3;
    if (value > 255)
      value = 128;
    g_HighlightValue = value;
    store.SetInt(highlightKey, value);
  }

  const QString contrastKey = QStringLiteral("Option.ContrastValue");
  if (!store.GetString(contrastKey, QString()).isEmpty())
    store.Remove(contrastKey);

  ReadByte(store, QStringLiteral("Option.DrcFillStyle"), g_DrcFillStyle);
  ReadFlag(store, "Option.UsePendingRouteFillStyle", g_UsePendingRouteFillStyle);
  ReadByte(store, QStringLiteral("Option.PendingRouteFillStyle"), g_PendingRouteFillStyle);
  ReadInt(store, "Option.MinGridSize", g_MinGridSize);
  ReadInt(store, "Option.MinTextSize", g_MinTextSize);
  ReadInt(store, "Option.DisplayMode", g_DisplayMode);
  ReadFlag(store, "Option.PadNames", g_PadNames);
  ReadFlag(store, "Option.SignalNamesOnPads", g_SignalNamesOnPads);
  ReadFlag(store, "Option.SignalNamesOnTraces", g_SignalNamesOnTraces);
  ReadFlag(store, "Option.ViaLength", g_ViaLength);
  ReadLength(store, "Option.SnapLength", g_SnapLength);
  ReadLength(store, "Option.BusWireWidth", g_BusWireWidth);
  ReadLength(store, "Option.NetWireWidth", g_NetWireWidth);
  ReadFlag(store, "Option.GroupDefault", g_GroupDefault);
  g_CatchFactor = store.GetDouble(QStringLiteral("Option.CatchFactor"), g_CatchFactor);
  g_SelectFactor = store.GetDouble(QStringLiteral("Option.SelectFactor"), g_SelectFactor);
  ReadText(store, "Option.XrefLabelFormat", g_XrefLabelFormat);
  ReadText(store, "Option.XrefPartFormat", g_XrefPartFormat);

  for (const char* key : {"Cmd.Copy.ClassicTalvoMode", "Cmd.Name.RenameEntireNetByDefault",
                          "Cmd.Name.RenameEntireSignalByDefault", "Option.AutoLoadMatchingDrawingFile"})
    store.GetInt(QLatin1String(key), 0, true);
}

void LoadDisplayOptions()
{
  LoadDisplayOptions(cTalvoRc::Instance());
}

QString FormatOptionStateString()
{
  QStringList parts;
  auto hex = [&parts](long long value) { parts << QString::number(value, 16); };
  for (const tPaletteOptions& p : g_PaletteOptions)
  {
    hex(p.GridDots);
    hex(p.GridLines);
    hex(p.Canvas);
    hex(p.Dim);
    hex(p.Indicator);
  }
  hex(g_DrcFillStyle);
  hex(g_UsePendingRouteFillStyle ? 1 : 0);
  hex(g_PendingRouteFillStyle);
  hex(g_MinGridSize);
  hex(g_MinTextSize);
  hex(g_DisplayMode);
  hex(g_PadNames ? 1 : 0);
  hex(g_ViaLength ? 1 : 0);
  hex(g_SignalNamesOnPads ? 1 : 0);
  hex(g_SignalNamesOnTraces ? 1 : 0);
  return parts.join(QLatin1Char('#'));
}
