#include "settings.h"

#include "cstools.h"
#include "dflayers.h"
#include "messages.h"
#include "optionvalues.h"
#include "texthelpers.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

// ---------------------------------------------------------------------------
// Keyword tables

const char* const LineStyleWords[] = {"continuous", "longdash", "shortdash", "dashdot", nullptr};
const char* const WireCapWords[] = {"flat", "round", nullptr};
const char* const PadShapeWords[] = {"square", "round", "octagon", "long", "offset", nullptr};
const char* const PolygonPourWords[] = {"solid", "hatch", "cutout", nullptr};
const char* const FontWords[] = {"vector", "proportional", "fixed", nullptr};
const char* const PinDirectionWords[] = {"nc", "in", "out", "io", "oc", "pwr", "pas", "hiz", "sup", nullptr};
const char* const PinFunctionWords[] = {"none", "dot", "clk", "dotclk", nullptr};
const char* const PinLengthWords[] = {"point", "short", "middle", "long", nullptr};
const char* const PinVisibleWords[] = {"off", "pad", "pin", "both", nullptr};
const char* const AddLevelWords[] = {"must", "can", "next", "request", "always", nullptr};
const char* const AttributeDisplayWords[] = {"off", "value", "name", "both", nullptr};
const char* const DimensionTypeWords[] = {"parallel", "horizontal", "vertical", "radius",
                                          "diameter", "angle",      "leader",   nullptr};
const char* const DimensionUnitWords[] = {"mic", "mm", "mil", "inch", nullptr};
const char* const ReplaceModeWords[] = {"Names", "Coords", nullptr};
const char* const ArcDirectionWords[] = {"cw", "ccw", nullptr};
const char* const TextAlignWords[] = {"center", "left", "right", "top", "bottom", nullptr};
const char* const FrameBorderWords[] = {"None", "Bottom", "Right", "Top", "Left", "All", nullptr};
const char* const PadOptionWords[] = {"NoThermals", "NoCream", "NoStop", "First", nullptr};

namespace
{
const char* const Context = "settings";

QString Tr(const char* text) { return TranslateInContext(Context, text); }

// ---- initial values of the value lists (internal units) ----

constexpr int Mil(int mil) { return mil * 8128; }
constexpr int Um(int micrometres) { return micrometres * 320; }
constexpr int MM200 = 64000000;
constexpr int MM2000 = 640000000;

const int WireWidthValues[] = {Mil(3),  Mil(4),  Mil(5),  Um(150), Mil(6),  Um(200),
                               Mil(8),  Mil(10), Mil(12), Mil(16), Mil(20), Mil(24),
                               Mil(32), Mil(40), Mil(50), Mil(100), -1};
const int PadDiameterValues[] = {0,       Mil(10), Mil(12), Mil(16), Mil(24), Mil(32),
                                 Mil(40), Mil(50), Mil(56), Mil(66), Mil(70), Mil(76),
                                 Mil(86), Mil(100), Mil(150), Mil(254), -1};
const int DrillValues[] = {Um(200), Um(250), Um(300), Um(350), Um(400), Um(450),
                           Um(500), Um(550), Um(600), Um(650), Um(700), Um(750),
                           Um(800), Um(850), Um(900), Um(1000), -1};
const int ViaDiameterValues[] = {Um(500),  Um(550),  Um(600),  Um(650),  Um(700),  Um(750),
                                 Um(800),  Um(850),  Um(900),  Um(950),  Um(1000), Um(1050),
                                 Um(1100), Um(1150), Um(1200), Um(1300), -1};
const int TextSizeValues[] = {Mil(10), Mil(12), Mil(16),  Mil(24),  Mil(32),  Mil(40),
                              Mil(50), Mil(56), Mil(66),  Mil(70),  Mil(76),  Mil(86),
                              Mil(100), Mil(150), Mil(200), Mil(254), -1};
const int MiterRadiusValues[] = {Mil(10),  101600,   Mil(25),  Mil(50),  Mil(100), Um(1000),
                                 Um(2000), Um(2500), Um(5000), Um(7500), Um(10000), -1};
const int RouteRadiusValues[] = {Mil(100), -1};
const int DimensionWidthValues[] = {0, Mil(5), Mil(10), Um(100), Um(130), Um(260), -1};
const int ExtensionLengthValues[] = {0, Mil(50), Mil(100), Um(1000), Um(2000), Um(3000), -1};
const tValuePair SmdSizeValues[] = {
    {Mil(10), Mil(6)},   {Mil(12), Mil(6)},   {Mil(16), Mil(8)},    {Mil(24), Mil(12)},
    {Mil(32), Mil(16)},  {Mil(40), Mil(20)},  {Mil(50), Mil(26)},   {Mil(56), Mil(28)},
    {Mil(66), Mil(32)},  {Mil(70), Mil(36)},  {Mil(76), Mil(38)},   {Mil(86), Mil(42)},
    {Mil(100), Mil(50)}, {Mil(150), Mil(76)}, {Mil(200), Mil(100)}, {Mil(254), Mil(128)},
    {-1, -1}};

// ---- rotation words ----
// Letters before "R": "M" mirrors, "S" spins (any order and case); after
// it the angle in degrees.
bool ParseRotation(const QString& text, int* word)
{
  int flags = 0;
  int i = 0;
  for (; i < text.size(); ++i) {
    const QChar c = text.at(i).toUpper();
    if (c == QLatin1Char('R'))
      break;
    if (c == QLatin1Char('M'))
      flags |= ROTATION_MIRROR;
    else if (c == QLatin1Char('S'))
      flags |= ROTATION_SPIN;
    else
      return false;
  }
  if (i >= text.size() - 1)
    return false;  // no "R", or "R" last
  bool ok = false;
  double degrees = ToDoubleAnyLocale(text.mid(i + 1).trimmed(), &ok);
  if (!ok || !std::isfinite(degrees))
    return false;
  if (degrees < 0)
    degrees += 360.0 * std::ceil(-degrees / 360.0);
  const long long steps = std::llround(degrees * 4096.0 / 360.0);
  *word = flags | static_cast<int>(steps & ROTATION_ANGLE_MASK);
  return true;
}

QString RotationToText(int word)
{
  QString text;
  if (word & ROTATION_SPIN)
    text += QLatin1Char('S');
  if (word & ROTATION_MIRROR)
    text += QLatin1Char('M');
  text += QLatin1Char('R');
  text += QString::asprintf("%.1f", (word & ROTATION_ANGLE_MASK) * 360.0 / 4096.0);
  return text;
}

// The first blank-separated word of the trimmed text.
QString FirstWord(const QString& text)
{
  const QString t = text.trimmed();
  const int blank = t.indexOf(QRegularExpression(QStringLiteral("\\s")));
  return blank < 0 ? t : t.left(blank);
}

bool ParseDecimal(const QString& text, int* value)
{
  static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
  if (!decimal.match(text).hasMatch())
    return false;
  bool ok = false;
  const int v = text.toInt(&ok, 10);
  if (!ok)
    return false;
  *value = v;
  return true;
}
}  // namespace

// ---------------------------------------------------------------------------
// Small parsers

bool ParseOnOff(const QString& text, bool* value)
{
  static const char* const OnOff[] = {"off", "on", nullptr};
  const int i = FindKeywordExactIndex(OnOff, text);
  if (i < 0)
    return false;
  if (value)
    *value = i == 1;
  return true;
}

bool ParseInteger(const QString& text, const char* suffix, int* value)
{
  QString t = text;
  if (suffix && *suffix && t.endsWith(QLatin1String(suffix), Qt::CaseInsensitive)) {
    t.chop(static_cast<int>(qstrlen(suffix)));
    while (!t.isEmpty() && t.at(t.size() - 1).isSpace())
      t.chop(1);
  }
  return ParseDecimal(t, value);
}

// ---------------------------------------------------------------------------
// Free functions

QString SettingsPrefixForDrawingKind(int kind)
{
  switch (kind) {
    case DRAWING_BOARD:
      return QStringLiteral("Brd.");
    case DRAWING_SCHEMATIC:
      return QStringLiteral("Sch.");
    default:
      return QStringLiteral("Lbr.");
  }
}

bool IsWireBendInSet(int set, int style)
{
  for (const tWireBendEntry& entry : WireBendSet(set))
    if (entry.Contains(style))
      return true;
  return false;
}

// ---------------------------------------------------------------------------
// cEditParameters: construction and copying

cEditParameters::cEditParameters(int drawingKind)
    : m_wireWidth(m_snapGrid, "wire width", 0, MM200, Mil(6), WireWidthValues),
      m_padDiameter(m_snapGrid, "pad diameter", 0, MM200, 0, PadDiameterValues, "auto"),
      m_padDrill(m_snapGrid, "pad drill", 1, MM200, Um(600), DrillValues),
      m_viaDiameter(m_snapGrid, "via diameter", 0, MM200, 0, ViaDiameterValues, "auto"),
      m_viaDrill(m_snapGrid, "via drill", 1, MM200, Um(350), DrillValues),
      m_holeDrill(m_snapGrid, "hole drill", 1, MM200, Um(350), DrillValues),
      m_smdSize(m_snapGrid, "smd size", 0, MM200, tValuePair{Mil(50), Mil(25)}, SmdSizeValues),
      m_textSize(m_snapGrid, "text size", 1, MM200, Mil(70), TextSizeValues),
      m_polygonSpacing(m_snapGrid, "polygon spacing", 1, MM200, Mil(50), TextSizeValues),
      m_polygonIsolate(m_snapGrid, "polygon isolate", 0, MM200, 0, PadDiameterValues),
      m_miterRadius(m_snapGrid, "miter radius", 0, MM2000, 0, MiterRadiusValues),
      m_routeRadius(m_snapGrid, "route radius", 0, MM2000, Mil(100), RouteRadiusValues),
      m_dimensionLineWidth(m_snapGrid, "dimension line width", 0, MM200, Um(130), DimensionWidthValues),
      m_extensionLineWidth(m_snapGrid, "dimension extension line width", 0, MM200, 0,
                           DimensionWidthValues, "auto"),
      m_extensionLineLength(m_snapGrid, "dimension extension line length", 0, MM200, 0,
                            ExtensionLengthValues, "auto"),
      m_extensionLineOffset(m_snapGrid, "dimension extension line offset", 0, MM200, 0,
                            ExtensionLengthValues, "auto"),
      m_viaTypeTable(std::make_unique<tViaTypeTable>())
{
  InitLayerAttributeTable(m_layerAttributes);
  for (cValueList* list :
       {&m_wireWidth, &m_padDiameter, &m_padDrill, &m_viaDiameter, &m_viaDrill, &m_holeDrill,
        &m_textSize, &m_polygonSpacing, &m_polygonIsolate, &m_miterRadius, &m_routeRadius,
        &m_dimensionLineWidth, &m_extensionLineWidth, &m_extensionLineLength,
        &m_extensionLineOffset})
    list->Refill(false);
  m_smdSize.Refill(false);
  SetDrawingKind(drawingKind);
}

cEditParameters& cEditParameters::operator=(const cEditParameters& other)
{
  if (this == &other)
    return *this;
  m_attributeDisplay = other.m_attributeDisplay;
  m_wireBendStyle = other.m_wireBendStyle;
  m_allowedWireBendStyles = other.m_allowedWireBendStyles;
  m_lineStyle = other.m_lineStyle;
  m_wireWidth.CopyEntries(other.m_wireWidth);
  m_padDiameter.CopyEntries(other.m_padDiameter);
  m_padDrill.CopyEntries(other.m_padDrill);
  m_viaDiameter.CopyEntries(other.m_viaDiameter);
  m_viaDrill.CopyEntries(other.m_viaDrill);
  m_holeDrill.CopyEntries(other.m_holeDrill);
  m_smdSize.CopyEntries(other.m_smdSize);
  m_textSize.CopyEntries(other.m_textSize);
  m_polygonSpacing.CopyEntries(other.m_polygonSpacing);
  m_polygonIsolate.CopyEntries(other.m_polygonIsolate);
  m_miterRadius.CopyEntries(other.m_miterRadius);
  m_routeRadius.CopyEntries(other.m_routeRadius);
  m_padShape = other.m_padShape;
  m_columns = other.m_columns;
  m_rows = other.m_rows;
  m_frameBorders = other.m_frameBorders;
  m_xref = other.m_xref;
  m_dimensionType = other.m_dimensionType;
  m_viaShape = other.m_viaShape;
  m_polygonPour = other.m_polygonPour;
  m_rank = other.m_rank;
  m_thermals = other.m_thermals;
  m_orphans = other.m_orphans;
  m_populate = other.m_populate;
  m_cream = other.m_cream;
  m_stop = other.m_stop;
  m_textRatio = other.m_textRatio;
  m_lineDistance = other.m_lineDistance;
  m_font = other.m_font;
  m_textAlign = other.m_textAlign;
  m_roundness = other.m_roundness;
  m_netClass = other.m_netClass;
  m_pinDirection = other.m_pinDirection;
  m_pinFunction = other.m_pinFunction;
  m_pinLength = other.m_pinLength;
  m_pinVisible = other.m_pinVisible;
  m_swapLevel = other.m_swapLevel;
  m_wireCap = other.m_wireCap;
  m_arcDirection = other.m_arcDirection;
  m_miterStyle = other.m_miterStyle;
  m_addLevel = other.m_addLevel;
  m_replaceMode = other.m_replaceMode;
  return *this;
}

// ---------------------------------------------------------------------------
// Drawing kind, object kinds, caches

void cEditParameters::SetDrawingKind(int kind)
{
  const int previous = m_drawingKind;
  m_drawingKind = kind;
  if (previous == 0) {
    m_allowedWireBendStyles = kind == DRAWING_SCHEMATIC ? 31u : 0u;
    m_rank = kind == DRAWING_BOARD ? 1 : 0;
  }
}

cBitSet cEditParameters::SelectableObjectKinds(int drawingKind)
{
  constexpr int R = cBitSet::BSR;
  constexpr int E = cBitSet::BSE;
  switch (drawingKind) {
    case DRAWING_BOARD:
      return cBitSet{0, 1, 5, 6, 8, 9, 11, 12, 16, 26, 28, 33, R, 35, E};
    case DRAWING_SCHEMATIC:
      return cBitSet{1, 4, 5, 6, 9, 11, 13, R, 17, 26, 27, 28, 33, 35, E};
    case DRAWING_SYMBOL:
      return cBitSet{5, 6, 16, 23, 26, 28, 33, E};
    case DRAWING_PACKAGE:
      return cBitSet{1, 5, 6, 9, 12, 16, 21, 26, 28, 32, 33, 35, E};
    case DRAWING_DEVICE:
      return cBitSet{10, E};
    default:
      return cBitSet();
  }
}

cBitSet cEditParameters::GroupableObjectKinds(int drawingKind)
{
  constexpr int R = cBitSet::BSR;
  constexpr int E = cBitSet::BSE;
  switch (drawingKind) {
    case DRAWING_BOARD:
      return cBitSet{5, 6, 8, 9, 11, 12, 16, 26, 28, 33, R, 35, E};
    case DRAWING_SCHEMATIC:
      return cBitSet{4, 5, 6, 9, 11, 13, R, 17, 26, 27, 28, 33, 35, E};
    default:
      return cBitSet();
  }
}

cBitSet cEditParameters::SelectableObjectKinds() const { return SelectableObjectKinds(m_drawingKind); }

cBitSet cEditParameters::GroupableObjectKinds() const { return GroupableObjectKinds(m_drawingKind); }

void cEditParameters::ClearLayerSets()
{
  for (tLookupTable& table : m_lookupTables) {
    table.valid = false;
    table.hash.clear();
  }
  for (int32_t& entry : m_integerCache)
    entry = NOT_COMPUTED;
}

int cEditParameters::GetCachedInteger(int index) const
{
  if (index < 0 || index >= m_integerCache.size())
    return NOT_COMPUTED;
  return m_integerCache[index];
}

void cEditParameters::SetCachedInteger(int index, int value)
{
  if (index < 0)
    return;
  while (index >= m_integerCache.size())
    m_integerCache.append(NOT_COMPUTED);
  m_integerCache[index] = value;
}

// ---------------------------------------------------------------------------
// Helpers of the setters

bool cEditParameters::SetWord(const char* const* table, const QString& text, int& member)
{
  const int index = FindKeywordIndex(table, text);
  if (index < 0)
    return false;
  member = index;
  PostWindowEvent(EVENT_PARAMETERS_CHANGED);
  return true;
}

bool cEditParameters::SetOnOff(const QString& text, bool& member)
{
  bool on = false;
  if (!ParseOnOff(text, &on))
    return false;
  member = on;
  PostWindowEvent(EVENT_PARAMETERS_CHANGED);
  return true;
}

bool cEditParameters::SetRangedInteger(const QString& text, const char* suffix, int minimum,
                                       int maximum, const char* message, int& member)
{
  int value = 0;
  if (!ParseInteger(text, suffix, &value) || value < minimum || value > maximum) {
    ShowError(Tr(message).arg(text).arg(minimum).arg(maximum));
    return false;
  }
  member = value;
  PostWindowEvent(EVENT_PARAMETERS_CHANGED);
  return true;
}

bool cEditParameters::SetListValue(cValueList& list, const QString& text)
{
  return list.Parse(text, true);
}

// ---------------------------------------------------------------------------
// Word setters

bool cEditParameters::SetLineStyle(const QString& text) { return SetWord(LineStyleWords, text, m_lineStyle); }
bool cEditParameters::SetWireCap(const QString& text) { return SetWord(WireCapWords, text, m_wireCap); }
bool cEditParameters::SetPolygonPour(const QString& text) { return SetWord(PolygonPourWords, text, m_polygonPour); }
bool cEditParameters::SetTextFont(const QString& text) { return SetWord(FontWords, text, m_font); }
bool cEditParameters::SetPinFunction(const QString& text) { return SetWord(PinFunctionWords, text, m_pinFunction); }
bool cEditParameters::SetPinLength(const QString& text) { return SetWord(PinLengthWords, text, m_pinLength); }
bool cEditParameters::SetPinVisible(const QString& text) { return SetWord(PinVisibleWords, text, m_pinVisible); }
bool cEditParameters::SetAddLevel(const QString& text) { return SetWord(AddLevelWords, text, m_addLevel); }

bool cEditParameters::SetAttributeDisplay(const QString& text)
{
  return SetWord(AttributeDisplayWords, text, m_attributeDisplay);
}

bool cEditParameters::SetDimensionType(const QString& text)
{
  return SetWord(DimensionTypeWords, text, m_dimensionType);
}

bool cEditParameters::SetPinDirection(const QString& text)
{
  if (text.compare(QLatin1String("i/o"), Qt::CaseInsensitive) == 0) {
    m_pinDirection = 3;
    PostWindowEvent(EVENT_PARAMETERS_CHANGED);
    return true;
  }
  return SetWord(PinDirectionWords, text, m_pinDirection);
}

bool cEditParameters::SetArcDirection(const QString& text)
{
  if (text.isEmpty()) {
    m_arcDirection = m_arcDirection == 0 ? 1 : 0;
    PostWindowEvent(EVENT_PARAMETERS_CHANGED);
    return true;
  }
  const int index = FindKeywordExactIndex(ArcDirectionWords, text);
  if (index < 0)
    return false;
  m_arcDirection = index;
  PostWindowEvent(EVENT_PARAMETERS_CHANGED);
  return true;
}

bool cEditParameters::SetReplaceMode(const QString& text)
{
  if (SetWord(ReplaceModeWords, text, m_replaceMode))
    return true;
  ShowError(Tr("Invalid replace mode: '%1'").arg(text));
  return false;
}

bool cEditParameters::SetPadShape(const QString& text, bool viaOnly)
{
  const int index = FindKeywordIndex(PadShapeWords, text);
  if (index < 0)
    return false;
  m_padShape = index;
  const bool padOnlyShape = index == PAD_LONG || index == PAD_OFFSET;
  if (!padOnlyShape)
    m_viaShape = index;
  else if (viaOnly)
    return false;
  PostWindowEvent(EVENT_PARAMETERS_CHANGED);
  return true;
}

// ---------------------------------------------------------------------------
// On/off setters

bool cEditParameters::SetThermals(const QString& text) { return SetOnOff(text, m_thermals); }
bool cEditParameters::SetOrphans(const QString& text) { return SetOnOff(text, m_orphans); }
bool cEditParameters::SetCream(const QString& text) { return SetOnOff(text, m_cream); }
bool cEditParameters::SetStop(const QString& text) { return SetOnOff(text, m_stop); }
bool cEditParameters::SetFirst(const QString& text) { return SetOnOff(text, m_first); }
bool cEditParameters::SetXref(const QString& text) { return SetOnOff(text, m_xref); }
bool cEditParameters::SetPopulate(const QString& text) { return SetOnOff(text, m_populate); }

// ---------------------------------------------------------------------------
// Numeric and structured setters

bool cEditParameters::SetLayer(const QString& text)
{
  const QString word = FirstWord(text);
  if (word == QLatin1String("<NONE>")) {
    if (m_layer == NO_LAYER)
      return false;
    m_layer = NO_LAYER;
    PostWindowEvent(EVENT_PARAMETERS_CHANGED);
    return true;
  }
  int layer = 0;
  if (!ParseDecimal(word, &layer) || layer < 1 || layer > 255)
    return false;
  m_layer = layer;
  PostWindowEvent(EVENT_PARAMETERS_CHANGED);
  return true;
}

bool cEditParameters::SetRank(const QString& text)
{
  if (m_drawingKind != DRAWING_BOARD)
    return false;
  return SetRangedInteger(text, nullptr, 1, 6, "Invalid rank: '%1'\n\n(valid range is %2..%3)", m_rank);
}

bool cEditParameters::SetRoundness(const QString& text)
{
  return SetRangedInteger(text, "%", 0, 100,
                          "Invalid roundness: '%1'\n\n(valid is an integral value between %2 and %3)",
                          m_roundness);
}

bool cEditParameters::SetTextRatio(const QString& text)
{
  return SetRangedInteger(text, "%", 0, 31, "Invalid text ratio: '%1'\n\n(valid range is %2..%3)",
                          m_textRatio);
}

bool cEditParameters::SetLineDistance(const QString& text)
{
  return SetRangedInteger(text, "%", 0, 250, "Invalid line distance: '%1'\n\n(valid range is %2..%3)",
                          m_lineDistance);
}

bool cEditParameters::SetColumns(const QString& text)
{
  return SetRangedInteger(text, nullptr, -127, 127, "Invalid columns: '%1'\n\n(valid range is %2..%3)",
                          m_columns);
}

bool cEditParameters::SetRows(const QString& text)
{
  return SetRangedInteger(text, nullptr, -26, 26, "Invalid rows: '%1'\n\n(valid range is %2..%3)", m_rows);
}

bool cEditParameters::SetSwapLevel(const QString& text)
{
  int value = 0;
  if (!ParseDecimal(text.trimmed(), &value) || value < 0) {
    ShowError(Tr("Invalid swap level: '%1'").arg(text));
    return false;
  }
  m_swapLevel = value;
  PostWindowEvent(EVENT_PARAMETERS_CHANGED);
  return true;
}

bool cEditParameters::SetViaLayers(const QString& text)
{
  const uint8_t span = ViaSpanForLayers(*m_viaTypeTable, ParseDrillLayerSpan(text));
  if (!IsValidLayerSpan(span)) {
    ShowError(Tr("Invalid via layers: '%1'").arg(text));
    return false;
  }
  m_viaLayerSpan = span;
  PostWindowEvent(EVENT_PARAMETERS_CHANGED);
  return true;
}

bool cEditParameters::SetFrameBorders(const QString& text)
{
  static const int Bits[] = {0, 1, 2, 4, 8, 15};
  int borders = 0;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const int index = FindKeywordIndex(FrameBorderWords, word);
    if (index < 0)
      return false;
    if (index == 0)
      borders = 0;
    else if (index == 5)
      borders = 15;
    else
      borders |= Bits[index];
  }
  m_frameBorders = borders;
  PostWindowEvent(EVENT_PARAMETERS_CHANGED);
  return true;
}

bool cEditParameters::SetTextAlign(const QString& text)
{
  static const QRegularExpression separators(QStringLiteral("[ -]"));
  int horizontal = -1;
  int vertical = -1;
  for (const QString& word : text.split(separators, Qt::SkipEmptyParts)) {
    switch (FindKeywordIndex(TextAlignWords, word)) {
      case 0:  // center
        if (horizontal < 0)
          horizontal = 1;
        if (vertical < 0)
          vertical = 1;
        break;
      case 1:
        horizontal = 0;
        break;
      case 2:
        horizontal = 2;
        break;
      case 3:
        vertical = 2;
        break;
      case 4:
        vertical = 0;
        break;
      default:
        return false;
    }
  }
  m_textAlign = qMax(vertical, 0) * 3 + qMax(horizontal, 0);
  PostWindowEvent(EVENT_PARAMETERS_CHANGED);
  return true;
}

bool cEditParameters::SetTextAlignIndex(int alignment)
{
  m_textAlign = alignment;
  PostWindowEvent(EVENT_PARAMETERS_CHANGED);
  return true;
}

bool cEditParameters::SetOrientation(const QString& text)
{
  int word = 0;
  if (!ParseRotation(text, &word))
    return false;
  if ((word & 1023) != 0 && m_drawingKind != DRAWING_BOARD && m_drawingKind != DRAWING_PACKAGE) {
    ShowError(Tr("Non orthogonal orientations can only be used in a board or footprint!"));
    return true;
  }
  m_orientation = static_cast<uint16_t>(word);
  PostWindowEvent(EVENT_PARAMETERS_CHANGED);
  return true;
}

bool cEditParameters::SetDimensionUnit(const QString& text, int* flags)
{
  int outFlags = 0;
  bool ok = true;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const int unit = FindKeywordIndex(DimensionUnitWords, word);
    bool on = false;
    int precision = -1;
    if (unit >= 0) {
      m_dimensionUnit = static_cast<unsigned char>(unit);
      outFlags |= DIM_FLAG_UNIT;
    } else if (ParseOnOff(word, &on)) {
      m_dimensionShowsUnit = on;
      outFlags |= DIM_FLAG_SHOW_UNIT;
    } else if (ParseDecimal(word, &precision) && precision >= 0 && precision <= 9) {
      m_dimensionPrecision = precision;
      outFlags |= DIM_FLAG_PRECISION;
    } else {
      ShowError(Tr("Invalid Dunit value: '%1'\n\n(valid values: see help)").arg(word));
      ok = false;
      break;
    }
  }
  if (flags)
    *flags = outFlags;
  if (ok)
    PostWindowEvent(EVENT_PARAMETERS_CHANGED);
  return ok;
}

bool cEditParameters::SetDimensionWidths(const QString& text, int start, int* flags)
{
  cValueList* const lists[4] = {&m_dimensionLineWidth, &m_extensionLineWidth, &m_extensionLineLength,
                                &m_extensionLineOffset};
  static const int Flags[4] = {DIM_FLAG_LINE_WIDTH, DIM_FLAG_EXTENSION_WIDTH, DIM_FLAG_EXTENSION_LENGTH,
                               DIM_FLAG_EXTENSION_OFFSET};
  int outFlags = 0;
  bool ok = true;
  int position = qBound(0, start, 4);
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (position >= 4)
      break;
    if (word != QLatin1String("-")) {
      if (!lists[position]->Parse(word, true)) {
        ok = false;
        break;
      }
      outFlags |= Flags[position];
    }
    ++position;
  }
  if (flags)
    *flags = outFlags;
  return ok;
}

bool cEditParameters::SetNetClassIndex(int number, const iNetClassTable* rules)
{
  if (!rules || number < 0 || number >= rules->NetClassCount() || rules->NetClassName(number).isEmpty())
    return false;
  m_netClass = number;
  PostWindowEvent(EVENT_PARAMETERS_CHANGED);
  return true;
}

bool cEditParameters::SetNetClass(const QString& text, const iNetClassTable* rules)
{
  int number = -1;
  if (!ParseDecimal(text.trimmed(), &number) && rules) {
    number = -1;
    const int count = rules->NetClassCount();
    for (int i = 0; i < count && number < 0; ++i) {
      const QString name = rules->NetClassName(i);
      if (name.startsWith(text, Qt::CaseInsensitive) || QString::number(i) + QLatin1Char(' ') + name == text)
        number = i;
    }
  }
  if (SetNetClassIndex(number, rules))
    return true;
  ShowError(Tr("Unknown net class: '%1'").arg(text));
  return false;
}

bool cEditParameters::SetNameValueDisplay(const QString& text)
{
  if (text.isEmpty())
    return false;
  if (text == QLatin1String("Name"))
    m_nameValueDisplay = 11;
  else if (text == QLatin1String("Value"))
    m_nameValueDisplay = 12;
  else if (text == QLatin1String("Name & Value"))
    m_nameValueDisplay = 13;
  else
    m_nameValueDisplay = 0;
  PostWindowEvent(EVENT_PARAMETERS_CHANGED);
  return true;
}

// ---------------------------------------------------------------------------
// List setters

bool cEditParameters::SetWireWidth(const QString& text) { return SetListValue(m_wireWidth, text); }
bool cEditParameters::SetSmdSize(const QString& text) { return m_smdSize.Parse(text, true); }
bool cEditParameters::SetSpacing(const QString& text) { return SetListValue(m_polygonSpacing, text); }
bool cEditParameters::SetIsolate(const QString& text) { return SetListValue(m_polygonIsolate, text); }
bool cEditParameters::SetTextSize(const QString& text) { return SetListValue(m_textSize, text); }

bool cEditParameters::SetDiameter(const QString& text)
{
  const QString t = text.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0 ? QStringLiteral("0") : text;
  if (!m_padDiameter.Parse(t, true))
    return false;
  return m_viaDiameter.Select(m_padDiameter.GetValue(0), false);
}

bool cEditParameters::SetDrill(const QString& text)
{
  if (!m_padDrill.Parse(text, true))
    return false;
  const int drill = m_padDrill.GetValue(0);
  const bool via = m_viaDrill.Select(drill, false);
  const bool hole = m_holeDrill.Select(drill, false);
  return via && hole;
}

bool cEditParameters::SetMiterRadius(const QString& text)
{
  const bool leadingMinus = text.startsWith(QLatin1Char('-'));
  if (!m_miterRadius.Parse(leadingMinus ? text.mid(1) : text, true))
    return false;
  m_miterStyle = leadingMinus ? 1 : 0;
  return true;
}

// ---------------------------------------------------------------------------
// Pad options

bool cEditParameters::SetPadOption(const QString& word, bool isSmd)
{
  const int index = FindKeywordIndex(PadOptionWords, word);
  const QString tableWord = index >= 0 ? QString::fromLatin1(PadOptionWords[index]) : QString();
  switch (index) {
    case 0:
      m_thermals = false;
      break;
    case 1:
      if (isSmd)
        m_cream = false;
      else
        ShowError(Tr("'%1' is only valid for smds").arg(tableWord));
      break;
    case 2:
      m_stop = false;
      break;
    case 3:
      if (isSmd)
        ShowError(Tr("'%1' is only valid for pads").arg(tableWord));
      else
        m_first = true;
      break;
    default:
      return false;
  }
  PostWindowEvent(EVENT_PARAMETERS_CHANGED);
  return true;
}

bool cEditParameters::SetViaStop(const QString& word)
{
  if (word.isEmpty() || !QLatin1String("Stop").startsWith(word, Qt::CaseInsensitive))
    return false;
  m_stop = true;
  PostWindowEvent(EVENT_PARAMETERS_CHANGED);
  return true;
}

void cEditParameters::ResetPadOptions(bool forVia)
{
  m_first = false;
  m_cream = true;
  if (forVia) {
    m_stop = false;
  } else {
    m_stop = true;
    m_thermals = true;
  }
}

int cEditParameters::GetPadOptionFlags() const
{
  int flags = 0;
  if (!m_stop)
    flags |= PAD_FLAG_NO_STOP;
  if (!m_cream)
    flags |= PAD_FLAG_NO_CREAM;
  if (!m_thermals)
    flags |= PAD_FLAG_NO_THERMALS;
  if (m_first)
    flags |= PAD_FLAG_FIRST;
  return flags;
}

// ---------------------------------------------------------------------------
// By kind

bool cEditParameters::SetParameterLayer(const QString& text) { return SetLayer(text); }

bool cEditParameters::SetParameterNetClass(const QString& text)
{
  int number = 0;
  if (!ParseDecimal(FirstWord(text), &number) || number < 0 || number > 15)
    return false;
  // Only classes that the design rules hold can be chosen, so that no later
  // lookup reads past the end of their class table.
  if (m_designRules && number >= m_designRules->NetClassCount())
    return false;
  m_netClass = number;
  PostWindowEvent(EVENT_PARAMETERS_CHANGED);
  return true;
}

bool cEditParameters::SetParameterOrientation(const QString& text)
{
  QString full = text;
  if (!text.isEmpty() &&
      (text.at(0).isDigit() || text.at(0) == QLatin1Char('+') || text.at(0) == QLatin1Char('-'))) {
    const QString current = RotationToText(m_orientation);
    full = current.left(current.indexOf(QLatin1Char('R')) + 1) + text;
  }
  if (SetOrientation(full))
    return true;
  ShowError(Tr("Invalid rotation: '%1'").arg(text));
  return false;
}

bool cEditParameters::SetParameter(int kind, const QString& text)
{
  bool ok = true;
  switch (kind) {
    case PA_LAYER: ok = SetParameterLayer(text); break;
    case PA_WIDTH: ok = m_wireWidth.Parse(text, true); break;
    case PA_STYLE: ok = SetLineStyle(text); break;
    case PA_CAP: ok = SetWireCap(text); break;
    case PA_DIAMETER: ok = m_padDiameter.Parse(text, true) && m_viaDiameter.Parse(text, true); break;
    case PA_DRILL:
      ok = m_padDrill.Parse(text, true) && m_viaDrill.Parse(text, true) && m_holeDrill.Parse(text, true);
      break;
    case PA_SHAPE: ok = SetPadShape(text, false); break;
    case PA_SMD: ok = m_smdSize.Parse(text, true); break;
    case PA_SPACING: ok = m_polygonSpacing.Parse(text, true); break;
    case PA_ISOLATE: ok = m_polygonIsolate.Parse(text, true); break;
    case PA_POUR: ok = SetPolygonPour(text); break;
    case PA_RANK: ok = SetRank(text); break;
    case PA_THERMALS: ok = SetThermals(text); break;
    case PA_ORPHANS: ok = SetOrphans(text); break;
    case PA_SIZE: ok = m_textSize.Parse(text, true); break;
    case PA_RATIO: ok = SetTextRatio(text); break;
    case PA_FONT: ok = SetTextFont(text); break;
    case PA_ALIGN: ok = SetTextAlign(text); break;
    case PA_DIRECTION: ok = SetPinDirection(text); break;
    case PA_FUNCTION: ok = SetPinFunction(text); break;
    case PA_LENGTH: ok = SetPinLength(text); break;
    case PA_VISIBLE: ok = SetPinVisible(text); break;
    case PA_SWAPLEVEL: ok = SetSwapLevel(text); break;
    case PA_ADDLEVEL: ok = SetAddLevel(text); break;
    case PA_ROUNDNESS: ok = SetRoundness(text); break;
    case PA_CLASS: ok = SetParameterNetClass(text); break;
    case PA_VIA: ok = SetViaLayers(text); break;
    case PA_COLUMNS: ok = SetColumns(text); break;
    case PA_ROWS: ok = SetRows(text); break;
    case PA_BORDER: ok = SetFrameBorders(text); break;
    case PA_XREF: ok = SetXref(text); break;
    case PA_DLINE: ok = SetDimensionWidths(text, 0); break;
    case PA_DUNIT: ok = SetDimensionUnit(text); break;
    case PA_LINEDISTANCE: ok = SetLineDistance(text); break;
    case PA_POPULATE: ok = SetPopulate(text); break;
    case PA_DIMENSION_LINE_WIDTH:
    case PA_EXTENSION_LINE_WIDTH:
    case PA_EXTENSION_LINE_LENGTH:
    case PA_EXTENSION_LINE_OFFSET:
      ok = SetDimensionWidths(text, kind - PA_DIMENSION_LINE_WIDTH);
      break;
    case PA_ORIENTATION: ok = SetParameterOrientation(text); break;
    case PA_PAD_DRILL: ok = m_padDrill.Parse(text, true); break;
    case PA_VIA_DRILL: ok = m_viaDrill.Parse(text, true); break;
    case PA_HOLE_DRILL: ok = m_holeDrill.Parse(text, true); break;
    case PA_REPLACE_MODE: ok = SetReplaceMode(text); break;
    case PA_MITER_RADIUS: ok = m_miterRadius.Parse(text, true); break;
    case PA_ROUTE_RADIUS: ok = m_routeRadius.Parse(text, true); break;
    case PA_NAME_VALUE_DISPLAY: ok = SetNameValueDisplay(text); break;
    default: return true;
  }
  if (!ok)
    PostWindowEvent(EVENT_PARAMETERS_CHANGED);
  return ok;
}

// ---------------------------------------------------------------------------
// Wire-bend styles

void cEditParameters::SelectWireBendSet(int set)
{
  m_wireBendSet = set;
}

tWireBendSet cEditParameters::GetWireBendSet() const { return WireBendSet(m_wireBendSet); }

bool cEditParameters::IsWireBendStyleAllowed(int style) const
{
  return m_allowedWireBendStyles == 0 || ((m_allowedWireBendStyles >> (static_cast<unsigned>(style) % 32u)) & 1u);
}

int cEditParameters::WireBendEntryIndex(int style) const
{
  const tWireBendSet& set = WireBendSet(m_wireBendSet);
  for (int i = 0; i < set.size(); ++i)
    if (set[i].Contains(style))
      return i;
  return 0;
}

int cEditParameters::NextWireBendStyle(int style) const
{
  const tWireBendSet& set = WireBendSet(m_wireBendSet);
  const int n = set.size();
  const int next = (WireBendEntryIndex(style) + 1) % n;
  const int result = set[next].FirstStyle();
  if (result != style)
    return result;
  return set[(next + 1) % n].FirstStyle();
}

int cEditParameters::PreviousWireBendStyle(int style) const
{
  const tWireBendSet& set = WireBendSet(m_wireBendSet);
  const int n = set.size();
  const int previous = (WireBendEntryIndex(style) + n - 1) % n;
  const int result = set[previous].FirstStyle();
  if (result != style)
    return result;
  return set[(previous + 1) % n].FirstStyle();
}

int cEditParameters::AlternativeWireBendStyle(int style) const
{
  const tWireBendEntry& entry = WireBendSet(m_wireBendSet)[WireBendEntryIndex(style)];
  for (int i = 0; i < entry.styleCount; ++i)
    if (entry.styles[i] != style)
      return entry.styles[i];
  return style;
}

int cEditParameters::HighestWireBendStyle() const
{
  int highest = 0;
  for (const tWireBendEntry& entry : WireBendSet(m_wireBendSet))
    for (int i = 0; i < entry.styleCount; ++i)
      highest = qMax(highest, entry.styles[i]);
  return highest;
}

bool cEditParameters::SwitchWireBend(int modifiers)
{
  const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
  const bool shift = (modifiers & Qt::ShiftModifier) != 0;
  int style = m_wireBendStyle;
  if (ctrl == g_LegacyRightClickWireBendStyle) {
    style = AlternativeWireBendStyle(style);
  } else {
    const int steps = HighestWireBendStyle() + 3;
    bool found = false;
    for (int i = 0; i < steps && !found; ++i) {
      style = shift ? PreviousWireBendStyle(style) : NextWireBendStyle(style);
      found = IsWireBendStyleAllowed(style);
    }
    if (!found)
      return false;
  }
  m_wireBendStyle = style;
  PostWindowEvent(EVENT_PARAMETERS_CHANGED);
  return true;
}
