// Edit parameters of a drawing.
//
// Every drawing (board, schematic, library) owns one cEditParameters record:
// the current values that the editing commands apply to new and changed
// objects (wire width, drill, pad shape, text size, pin settings, frame rows,
// dimension style ...), either as plain members or as recently used value
// lists (valuelists.h). The parameter tool bar sets them by kind
// (SetParameter), the commands through the individual setters. Every accepted
// change posts the window event that announces changed parameters (7); every
// refusal that has a message shows it through ShowError.
//
// The record also keeps the wire-bend style, the wire-bend set in use and the
// styles the drawing allows, and switches the style on a right click.
#pragma once

#include "bitset.h"
#include "dfvias.h"
#include "editortables.h"
#include "units.h"
#include "valuelists.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <cstdint>
#include <memory>


// The window event that announces changed edit parameters.
constexpr int EVENT_PARAMETERS_CHANGED = 7;

// Drawing kinds: the editor mask of a drawing.
enum eDrawingKind : int
{
  DRAWING_BOARD = 1,
  DRAWING_SCHEMATIC = 2,
  DRAWING_LIBRARY = 4,
  DRAWING_SYMBOL = 8,
  DRAWING_PACKAGE = 16,
  DRAWING_DEVICE = 32,
};

// Parameter kinds. 0 to 43 follow the keyword table of the CHANGE command.
enum ePrimitiveAttributes : int
{
  PA_LAYER = 0,
  PA_WIDTH = 1,
  PA_STYLE = 2,
  PA_CAP = 3,
  PA_DIAMETER = 4,
  PA_DRILL = 5,
  PA_SHAPE = 6,
  PA_SMD = 7,
  PA_SPACING = 8,
  PA_ISOLATE = 9,
  PA_POUR = 10,
  PA_RANK = 11,
  PA_THERMALS = 12,
  PA_ORPHANS = 13,
  PA_CREAM = 14,
  PA_STOP = 15,
  PA_FIRST = 16,
  PA_SIZE = 17,
  PA_RATIO = 18,
  PA_FONT = 19,
  PA_TEXT = 20,
  PA_ALIGN = 21,
  PA_DIRECTION = 22,
  PA_FUNCTION = 23,
  PA_LENGTH = 24,
  PA_VISIBLE = 25,
  PA_SWAPLEVEL = 26,
  PA_ADDLEVEL = 27,
  PA_ROUNDNESS = 28,
  PA_CLASS = 29,
  PA_PACKAGE = 30,
  PA_PACKAGE3D = 31,
  PA_TECHNOLOGY = 32,
  PA_VIA = 33,
  PA_DISPLAY = 34,
  PA_COLUMNS = 35,
  PA_ROWS = 36,
  PA_BORDER = 37,
  PA_XREF = 38,
  PA_DTYPE = 39,
  PA_DLINE = 40,
  PA_DUNIT = 41,
  PA_LINEDISTANCE = 42,
  PA_POPULATE = 43,
  PA_DIMENSION_LINE_WIDTH = 44,
  PA_EXTENSION_LINE_WIDTH = 45,
  PA_EXTENSION_LINE_LENGTH = 46,
  PA_EXTENSION_LINE_OFFSET = 47,
  PA_ORIENTATION = 50,
  PA_PAD_DRILL = 55,
  PA_VIA_DRILL = 56,
  PA_HOLE_DRILL = 57,
  PA_REPLACE_MODE = 58,
  PA_MITER_RADIUS = 59,
  PA_ROUTE_RADIUS = 60,
  PA_NAME_VALUE_DISPLAY = 109,
};

// Keyword tables of the word parameters (null-terminated); the index of a
// word is the stored value.
extern const char* const LineStyleWords[];        // continuous longdash shortdash dashdot
extern const char* const WireCapWords[];          // flat round
extern const char* const PadShapeWords[];         // square round octagon long offset
extern const char* const PolygonPourWords[];      // solid hatch cutout
extern const char* const FontWords[];             // vector proportional fixed
extern const char* const PinDirectionWords[];     // nc in out io oc pwr pas hiz sup
extern const char* const PinFunctionWords[];      // none dot clk dotclk
extern const char* const PinLengthWords[];        // point short middle long
extern const char* const PinVisibleWords[];       // off pad pin both
extern const char* const AddLevelWords[];         // must can next request always
extern const char* const AttributeDisplayWords[]; // off value name both
extern const char* const DimensionTypeWords[];    // parallel ... leader
extern const char* const DimensionUnitWords[];    // mic mm mil inch
extern const char* const ReplaceModeWords[];      // Names Coords
extern const char* const ArcDirectionWords[];     // cw ccw
extern const char* const TextAlignWords[];        // center left right top bottom
extern const char* const FrameBorderWords[];      // None Bottom Right Top Left All
extern const char* const PadOptionWords[];        // NoThermals NoCream NoStop First

// Pad shape indices.
enum ePadShape : int
{
  PAD_SQUARE = 0,
  PAD_ROUND = 1,
  PAD_OCTAGON = 2,
  PAD_LONG = 3,
  PAD_OFFSET = 4,
};

// Flag word of a new pad or SMD (GetPadOptionFlags).
enum ePadOptionFlags : int
{
  PAD_FLAG_NO_STOP = 1,
  PAD_FLAG_NO_CREAM = 2,
  PAD_FLAG_NO_THERMALS = 4,
  PAD_FLAG_FIRST = 8,
};

// Out flags of SetDimensionUnit and SetDimensionWidths.
enum eDimensionFlags : int
{
  DIM_FLAG_UNIT = 1,
  DIM_FLAG_SHOW_UNIT = 2,
  DIM_FLAG_PRECISION = 4,
  DIM_FLAG_LINE_WIDTH = 16,
  DIM_FLAG_EXTENSION_WIDTH = 32,
  DIM_FLAG_EXTENSION_LENGTH = 64,
  DIM_FLAG_EXTENSION_OFFSET = 128,
};

// Rotation word bits: angle in 4096ths of a turn in the low 12 bits.
constexpr int ROTATION_ANGLE_MASK = 4095;
constexpr int ROTATION_MIRROR = 4096;
constexpr int ROTATION_SPIN = 16384;

// "on" / "off" as whole words in any case; value true for "on".
bool ParseOnOff(const QString& text, bool* value);
// An integer, optionally followed by the suffix (any case) and blanks.
bool ParseInteger(const QString& text, const char* suffix, int* value);

// The net classes of the design rules as the edit parameters see them. The
// design rules provide it; the record holds no ownership.
class iNetClassTable
{
public:
  virtual ~iNetClassTable() = default;
  virtual int NetClassCount() const = 0;
  // The name of the class with that index (0 <= index < NetClassCount()).
  virtual QString NetClassName(int index) const = 0;
};

// The drawing's layer attribute table.
struct tLayerAttributeTable
{
  unsigned char flags[256] = {};
  int colours[256] = {};
  int fillStyles[256] = {};
};

// "Brd." for a board, "Sch." for a schematic, "Lbr." otherwise.
QString SettingsPrefixForDrawingKind(int kind);

// Whether any entry of the wire-bend set lists the style.
bool IsWireBendInSet(int set, int style);

class cEditParameters
{
public:
  static constexpr int NOT_COMPUTED = 1280000000;
  static constexpr int NO_LAYER = 255;

  explicit cEditParameters(int drawingKind);
  cEditParameters(const cEditParameters&) = delete;
  // Copies the user's choices (see the implementation for the exact list),
  // not the drawing-bound state (layer, orientation, grid, kind ...).
  cEditParameters& operator=(const cEditParameters& other);

  // ---- by kind (parameter tool bar) ----
  // Unknown kinds are accepted without effect. A refused text still posts
  // the event so that the tool bar shows the unchanged value again.
  bool SetParameter(int kind, const QString& text);

  // ---- word setters ----
  bool SetLineStyle(const QString& text);
  bool SetWireCap(const QString& text);
  bool SetPolygonPour(const QString& text);
  bool SetTextFont(const QString& text);
  bool SetPinFunction(const QString& text);
  bool SetPinLength(const QString& text);
  bool SetPinVisible(const QString& text);
  bool SetAddLevel(const QString& text);
  bool SetAttributeDisplay(const QString& text);
  bool SetDimensionType(const QString& text);
  bool SetPinDirection(const QString& text);
  bool SetArcDirection(const QString& text);
  bool SetReplaceMode(const QString& text);
  bool SetPadShape(const QString& text, bool viaOnly = false);

  // ---- on/off setters ----
  bool SetThermals(const QString& text);
  bool SetOrphans(const QString& text);
  bool SetCream(const QString& text);
  bool SetStop(const QString& text);
  bool SetFirst(const QString& text);
  bool SetXref(const QString& text);
  bool SetPopulate(const QString& text);

  // ---- numeric and structured setters ----
  bool SetLayer(const QString& text);
  bool SetRank(const QString& text);
  bool SetRoundness(const QString& text);
  bool SetTextRatio(const QString& text);
  bool SetLineDistance(const QString& text);
  bool SetColumns(const QString& text);
  bool SetRows(const QString& text);
  bool SetSwapLevel(const QString& text);
  bool SetViaLayers(const QString& text);
  bool SetFrameBorders(const QString& text);
  bool SetTextAlign(const QString& text);
  bool SetTextAlignIndex(int alignment);
  bool SetOrientation(const QString& text);
  bool SetDimensionUnit(const QString& text, int* flags = nullptr);
  bool SetDimensionWidths(const QString& text, int start, int* flags = nullptr);
  bool SetNetClass(const QString& text, const iNetClassTable* rules);
  bool SetNetClassIndex(int number, const iNetClassTable* rules);
  bool SetNameValueDisplay(const QString& text);

  // ---- list setters ----
  bool SetWireWidth(const QString& text);
  bool SetDiameter(const QString& text);
  bool SetDrill(const QString& text);
  bool SetSmdSize(const QString& text);
  bool SetSpacing(const QString& text);
  bool SetIsolate(const QString& text);
  bool SetTextSize(const QString& text);
  bool SetMiterRadius(const QString& text);

  // ---- pad options ----
  bool SetPadOption(const QString& word, bool isSmd);
  bool SetViaStop(const QString& word);
  void ResetPadOptions(bool forVia);
  int GetPadOptionFlags() const;

  // ---- drawing kind, prefixes, caches ----
  void SetDrawingKind(int kind);
  int GetDrawingKind() const { return m_drawingKind; }
  QString GetSettingsPrefix() const { return SettingsPrefixForDrawingKind(m_drawingKind); }
  void ClearLayerSets();
  cBitSet SelectableObjectKinds() const;
  cBitSet GroupableObjectKinds() const;
  static cBitSet SelectableObjectKinds(int drawingKind);
  static cBitSet GroupableObjectKinds(int drawingKind);

  // The design rules whose classes kind 29 may select (none: classes 0..15).
  void SetDesignRules(const iNetClassTable* rules) { m_designRules = rules; }
  const iNetClassTable* DesignRules() const { return m_designRules; }

  // Integer cache of the drawing: reading past the end gives NOT_COMPUTED.
  int GetCachedInteger(int index) const;
  void SetCachedInteger(int index, int value);
  int CachedIntegerCount() const { return m_integerCache.size(); }

  // ---- wire-bend styles ----
  void SelectWireBendSet(int set);
  int GetWireBendSetNumber() const { return m_wireBendSet; }
  tWireBendSet GetWireBendSet() const;
  int GetWireBendStyle() const { return m_wireBendStyle; }
  void SetWireBendStyle(int style) { m_wireBendStyle = style; }
  unsigned GetAllowedWireBendStyles() const { return m_allowedWireBendStyles; }
  void SetAllowedWireBendStyles(unsigned mask) { m_allowedWireBendStyles = mask; }
  bool IsWireBendStyleAllowed(int style) const;
  // Queries on the set in use.
  int WireBendEntryIndex(int style) const;
  int NextWireBendStyle(int style) const;
  int PreviousWireBendStyle(int style) const;
  int AlternativeWireBendStyle(int style) const;
  int HighestWireBendStyle() const;
  // Right click while drawing: Qt modifier bits (Shift, Ctrl). True when a
  // new style was chosen.
  bool SwitchWireBend(int modifiers);

  // ---- read access ----
  int GetLayer() const { return m_layer; }
  // Makes the layer current without announcing it (the caller posts the
  // parameters-changed event when it wants one).
  void SetCurrentLayer(int layer) { m_layer = layer; }
  int GetLineStyle() const { return m_lineStyle; }
  int GetWireCap() const { return m_wireCap; }
  int GetPadShape() const { return m_padShape; }
  int GetViaShape() const { return m_viaShape; }
  int GetPolygonPour() const { return m_polygonPour; }
  int GetTextFont() const { return m_font; }
  int GetPinDirection() const { return m_pinDirection; }
  int GetPinFunction() const { return m_pinFunction; }
  int GetPinLength() const { return m_pinLength; }
  int GetPinVisible() const { return m_pinVisible; }
  int GetAddLevel() const { return m_addLevel; }
  int GetAttributeDisplay() const { return m_attributeDisplay; }
  int GetDimensionType() const { return m_dimensionType; }
  int GetArcDirection() const { return m_arcDirection; }
  int GetReplaceMode() const { return m_replaceMode; }
  bool GetThermals() const { return m_thermals; }
  bool GetOrphans() const { return m_orphans; }
  bool GetCream() const { return m_cream; }
  bool GetStop() const { return m_stop; }
  bool GetFirst() const { return m_first; }
  bool GetPopulate() const { return m_populate; }
  bool GetXref() const { return m_xref; }
  int GetRank() const { return m_rank; }
  int GetRoundness() const { return m_roundness; }
  int GetTextRatio() const { return m_textRatio; }
  int GetLineDistance() const { return m_lineDistance; }
  int GetColumns() const { return m_columns; }
  int GetRows() const { return m_rows; }
  int GetFrameBorders() const { return m_frameBorders; }
  int GetSwapLevel() const { return m_swapLevel; }
  unsigned char GetViaLayerSpan() const { return m_viaLayerSpan; }
  int GetTextAlign() const { return m_textAlign; }
  uint16_t GetOrientation() const { return m_orientation; }
  int GetDimensionUnit() const { return m_dimensionUnit; }
  bool GetDimensionShowsUnit() const { return m_dimensionShowsUnit; }
  int GetDimensionPrecision() const { return m_dimensionPrecision; }
  int GetNetClass() const { return m_netClass; }
  int GetMiterStyle() const { return m_miterStyle; }
  int GetNameValueDisplay() const { return m_nameValueDisplay; }

  cValueList& WireWidths() { return m_wireWidth; }
  cValueList& PadDiameters() { return m_padDiameter; }
  cValueList& PadDrills() { return m_padDrill; }
  cValueList& ViaDiameters() { return m_viaDiameter; }
  cValueList& ViaDrills() { return m_viaDrill; }
  cValueList& HoleDrills() { return m_holeDrill; }
  cValuePairList& SmdSizes() { return m_smdSize; }
  cValueList& TextSizes() { return m_textSize; }
  cValueList& PolygonSpacings() { return m_polygonSpacing; }
  cValueList& PolygonIsolates() { return m_polygonIsolate; }
  cValueList& MiterRadii() { return m_miterRadius; }
  cValueList& RouteRadii() { return m_routeRadius; }
  cValueList& DimensionLineWidths() { return m_dimensionLineWidth; }
  cValueList& ExtensionLineWidths() { return m_extensionLineWidth; }
  cValueList& ExtensionLineLengths() { return m_extensionLineLength; }
  cValueList& ExtensionLineOffsets() { return m_extensionLineOffset; }

  cSnapGrid& SnapGrid() { return m_snapGrid; }
  const cSnapGrid& SnapGrid() const { return m_snapGrid; }
  tViaTypeTable& ViaTypeTable() { return *m_viaTypeTable; }
  tLayerAttributeTable& LayerAttributes() { return m_layerAttributes; }
  cBitSet& LayerSet() { return m_layerSet; }

  // Routing tool options, kept for the parameter tool bar's routing buttons.
  struct tRoutingOptions
  {
    int32_t value1 = 128;
    unsigned char obstacleMode = 1;
    int32_t value2 = 0;
    int32_t fanoutMode = 0;
    int32_t fanoutViaPlacement = 0;
    bool allowViolations = false;
    int32_t value3 = 0;
    bool loopRemoval = true;
  };
  tRoutingOptions& RoutingOptions() { return m_routingOptions; }

  // Members kept for other parts of the drawing.
  struct tDrawingMembers
  {
    int64_t value1 = 0;
    int64_t value2 = 0;
    QString text1;
    int64_t value3 = 0;
    QString text2;
    QString text3;
    bool flag = true;
    unsigned char bytes[3] = {0, 0, 0};
  };
  tDrawingMembers& DrawingMembers() { return m_drawingMembers; }

  // The package variant and the technology the device editor shows.
  const QString& PackageVariant() const { return m_packageVariant; }
  void SetPackageVariant(const QString& name) { m_packageVariant = name; }
  const QString& Technology() const { return m_technology; }
  void SetTechnology(const QString& name) { m_technology = name; }

private:
  bool SetWord(const char* const* table, const QString& text, int& member);
  bool SetOnOff(const QString& text, bool& member);
  bool SetRangedInteger(const QString& text, const char* suffix, int minimum, int maximum,
                        const char* message, int& member);
  bool SetListValue(cValueList& list, const QString& text);
  bool SetParameterLayer(const QString& text);
  bool SetParameterNetClass(const QString& text);
  bool SetParameterOrientation(const QString& text);
  bool IsAllowed(int style) const { return IsWireBendStyleAllowed(style); }

  QVector<int32_t> m_integerCache;
  tDrawingMembers m_drawingMembers;
  QString m_packageVariant;
  QString m_technology;
  tLayerAttributeTable m_layerAttributes;
  int32_t m_attributeDisplay = 1;
  int32_t m_nameValueDisplay = 0;
  tRoutingOptions m_routingOptions;
  int32_t m_wireBendStyle = 0;
  uint32_t m_allowedWireBendStyles = 0;
  int32_t m_wireBendSet = 0;
  int32_t m_lineStyle = 0;
  cValueList m_wireWidth;
  cValueList m_padDiameter;
  cValueList m_padDrill;
  int32_t m_padShape = PAD_SQUARE;
  cValueList m_viaDiameter;
  cValueList m_viaDrill;
  unsigned char m_viaLayerSpan = THROUGH_LAYER_SPAN;
  int32_t m_columns = 8;
  int32_t m_rows = 5;
  int32_t m_frameBorders = 15;
  bool m_xref = false;
  int32_t m_unused1 = 0;
  int32_t m_unused2 = 0;
  int32_t m_dimensionType = 0;
  unsigned char m_dimensionUnit = UNIT_MM;
  bool m_dimensionShowsUnit = false;
  int32_t m_dimensionPrecision = 2;
  int32_t m_viaShape = PAD_ROUND;
  cValueList m_holeDrill;
  cValuePairList m_smdSize;
  cValueList m_textSize;
  cValueList m_polygonSpacing;
  cValueList m_polygonIsolate;
  cValueList m_miterRadius;
  cValueList m_routeRadius;
  cValueList m_dimensionLineWidth;
  cValueList m_extensionLineWidth;
  cValueList m_extensionLineLength;
  cValueList m_extensionLineOffset;
  int32_t m_polygonPour = 0;
  int32_t m_rank = 0;
  bool m_thermals = true;
  bool m_orphans = false;
  bool m_cream = true;
  bool m_stop = true;
  bool m_first = false;
  bool m_populate = true;
  int32_t m_textRatio = 8;
  int32_t m_lineDistance = 50;
  int32_t m_font = 1;
  int32_t m_textAlign = 0;
  int32_t m_roundness = 0;
  int32_t m_netClass = 0;
  int32_t m_pinDirection = 3;
  int32_t m_pinFunction = 0;
  int32_t m_pinLength = 2;
  int32_t m_pinVisible = 3;
  uint16_t m_orientation = 0;
  int32_t m_swapLevel = 0;
  int32_t m_wireCap = 1;
  int32_t m_arcDirection = 0;
  int32_t m_miterStyle = 1;
  int32_t m_addLevel = 2;
  int32_t m_replaceMode = 0;
  bool m_extraFlag = false;
  int32_t m_extraValue1 = 0;
  int32_t m_extraValue2 = 0;
  int32_t m_layer = 16;
  cSnapGrid m_snapGrid;
  cBitSet m_layerSet;
  std::unique_ptr<tViaTypeTable> m_viaTypeTable;
  struct tLookupTable
  {
    bool valid = false;
    QHash<int, int> hash;
  };
  tLookupTable m_lookupTables[6];
  int32_t m_drawingKind = 0;
  const iNetClassTable* m_designRules = nullptr;
};
