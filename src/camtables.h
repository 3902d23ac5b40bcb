// The fixed vocabulary of CAM jobs and manufacturing outputs: JSON keys,
// enumeration words with their numbers, file-name placeholders, the unit
// converters, the built-in job template chosen by a board's copper layers and
// a few fixed choices of the output writers. Keys are matched exactly; the
// enumeration maps are looked up with the value lowered first (upper-cased
// for the Gerber format version).
#pragma once

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace Cam
{
// ---- Job header ----
constexpr char KeyAuthor[] = "author";
constexpr char KeyEmail[] = "email";
constexpr char KeyName[] = "name";
constexpr char KeyDescription[] = "description";
constexpr char KeyFallbackLanguage[] = "EN";
constexpr char KeyFilenameFormat[] = "filename_format";
constexpr char KeyOutputType[] = "output_type";
constexpr char KeyOutputs[] = "outputs";
constexpr char KeyTimestamp[] = "timestamp";
constexpr char KeyType[] = "type";
constexpr char KeyUnits[] = "units";
constexpr char KeyVersion[] = "version";

// Output-delivery and unit words ("directory", "zip"; "imperial", "metric"):
// maps from each word to itself.
const QMap<QString, QString>& OutputTypeWords();
const QMap<QString, QString>& UnitWords();
// The valid words of a map joined by ", ".
QString ValidWordsText(const QMap<QString, QString>& words);
// The word of the map that the value names (any case); empty when none.
QString LookupWord(const QMap<QString, QString>& words, const QString& value);

// Text of the "description" object for a language: that language's text,
// else the "EN" text when that is present.
QString DescriptionText(const QMap<QString, QString>& description, const QString& language);

// ---- File-name placeholders ----
constexpr char PhPercent[] = "%%";
constexpr char PhAssemblyPrefix[] = "%ASSEMBLYPREFIX";
constexpr char PhBoardSide[] = "%BOARDSIDE";
constexpr char PhDate[] = "%DATE";
constexpr char PhDateUtc[] = "%DATEUTC";
constexpr char PhDrawingPrefix[] = "%DRAWINGPREFIX";
constexpr char PhDrillPrefix[] = "%DRILLPREFIX";
constexpr char PhExtension[] = "%E";
constexpr char PhFileFunction[] = "%FF";
constexpr char PhFrom[] = "%FROM";
constexpr char PhBoardName[] = "%N";
constexpr char PhName[] = "%NAME";
constexpr char PhPrefix[] = "%PREFIX";
constexpr char PhTime[] = "%TIME";
constexpr char PhTimeUtc[] = "%TIMEUTC";
constexpr char PhTo[] = "%TO";

// Every placeholder except "%%", in table order.
const QStringList& FileNamePlaceholders();

// Values of the four date and time placeholders for one moment.
QMap<QString, QString> DateTimePlaceholderValues(const QDateTime& moment);

// Expands a file-name template: "%%" stands for a literal "%", every other
// placeholder is replaced by its value, longer placeholders first.
// Placeholders without a value are left as they are.
QString ExpandFileNameTemplate(const QString& pattern, const QMap<QString, QString>& values);

// ---- Output sections ----
constexpr char KeyFilenamePrefix[] = "filename_prefix";
constexpr char KeyBom[] = "bom";
constexpr char KeyPickAndPlace[] = "pick_and_place";

// ---- Unit converters ----
class IUnitConverter
{
public:
  virtual QString Unit() const = 0;                  // "in" / "mm"
  virtual QString Name() const = 0;                  // "InchConverter" / "MmConverter"
  virtual int32_t ToInternal(double value) const = 0;
  virtual double FromInternal(int32_t value) const = 0;
  virtual ~IUnitConverter() = default;
};

class InchesConverter : public IUnitConverter
{
public:
  QString Unit() const override;
  QString Name() const override;
  int32_t ToInternal(double value) const override;
  double FromInternal(int32_t value) const override;
};

class MMConverter : public IUnitConverter
{
public:
  QString Unit() const override;
  QString Name() const override;
  int32_t ToInternal(double value) const override;
  double FromInternal(int32_t value) const override;
};

std::unique_ptr<IUnitConverter> CreateInchesConverter();
std::unique_ptr<IUnitConverter> CreateMMConverter();

// ---- Board shape ----
// Line widths of the board shape's outer contour and of its cut-outs in
// Gerber X2 output (0.254 mm each).
constexpr int32_t BoardOutlineLineWidth = 81280;
constexpr int32_t BoardCutoutLineWidth = 81280;

// ---- Gerber X2 file functions ----
constexpr char KeyConfig[] = "config";
constexpr char KeyDrillLabel[] = "drill_label";
constexpr char KeyDrillType[] = "drill_type";
constexpr char KeyIndex[] = "index";
constexpr char KeyLayer[] = "layer";
constexpr char KeyLayerDetails[] = "layer_details";
constexpr char KeyLayerType[] = "layer_type";
constexpr char KeyPlating[] = "plating";
constexpr char KeyI[] = "i";
constexpr char KeyJ[] = "j";

// The configuration keys of a file function, in the order above
// ("description" first).
const QStringList& FileFunctionConfigKeys();

const QMap<QString, int>& DrillLabelMap();    // drill 0, route 1, mixed 2, none 3
const QMap<QString, int>& DrillTypeMap();     // npth 0, pth 1, blind 2, buried 3
const QMap<QString, int>& LayerDetailsMap();  // plane 0, signal 1, mixed 2, hatched 3, none 4
const QMap<QString, int>& LayerTypeMap();     // top 0, inner 1, bottom 2
const QMap<QString, int>& PlatingMap();       // non-plated 0, plated 1

// The number of a word in an enumeration map after lowering it; -1 when the
// word is not in the map.
int LookupNumber(const QMap<QString, int>& map, const QString& word);
// The same with the word upper-cased first (Gerber format version).
int LookupNumberUpper(const QMap<QString, int>& map, const QString& word);
// The word of a number; empty when none.
QString WordOfNumber(const QMap<QString, int>& map, int number);

constexpr char InvalidDrillTypeMessage[] = "Invalid Drill Type %1";
constexpr char InvalidCopperLayerDetailMessage[] = "invalid layer detail for function copper";
constexpr char InvalidPolarityMessage[] = "invalid polarity";

// Polarity.
constexpr char KeyPolarity[] = "polarity";
constexpr char PolarityPositive[] = "positive";
constexpr char PolarityNegative[] = "negative";

// Longest name, prefix and file name that the job editors accept, as text
// for their patterns.
constexpr char MaxNameLength[] = "250";

// ---- Job templates by copper layers ----

// The template resource of the first copper-layer set that equals the
// ascending copper layer numbers of a board; empty when none does.
QString JobTemplateForCopperLayers(const QList<int>& ascendingCopperLayers);
constexpr char EmptyJobTemplate[] = ":/cam/job_templates/template_empty.cam";
constexpr char UnsupportedStackupMessage[] = "This stackup is not supported by one-click CAM export.";

// ---- Gerber layer output ----
constexpr char KeyAdvancedOptions[] = "advanced_options";
constexpr char KeyBoardOutline[] = "board_outline";
constexpr char KeyFileFunction[] = "file_function";
constexpr char KeyLayers[] = "layers";
constexpr char KeyMilling[] = "milling";
constexpr char KeyMirror[] = "mirror";
constexpr char KeyOffsetX[] = "offset_x";
constexpr char KeyOffsetY[] = "offset_y";
constexpr char KeyRotate[] = "rotate";
constexpr char KeyUpsideDown[] = "upside_down";
const QStringList& GerberLayerKeys();
const QMap<QString, int>& PolarityMap();      // positive 0, negative 1

// ---- Gerber job header ----
constexpr char KeyExportFileAttributes[] = "export_file_attributes";
constexpr char KeyFormatSpecifier[] = "format_specifier";
constexpr char KeyDecimal[] = "decimal";
constexpr char KeyInteger[] = "integer";
constexpr char KeyKeepOldTechnique[] = "keepOldTechnique";
constexpr char KeyUnit[] = "unit";
constexpr char KeyGenerateJobFile[] = "generate_job_file";
constexpr char OutputTypeGerber[] = "gerber";
const QStringList& GerberHeaderKeys();
const QMap<QString, int>& HeaderUnitMap();    // imperial 1, metric 0
const QMap<QString, int>& FormatVersionMap(); // X2 0, RS274X 1, RS274X_X2COMMENTS 2

// ---- Drill output ----
constexpr char KeyDrills[] = "drills";
constexpr char KeyFrom[] = "from";
constexpr char KeyTo[] = "to";
constexpr char DrillKindNpth[] = "NPTH";
constexpr char DrillKindPth[] = "PTH";
constexpr char DrillKindVia[] = "VIA";
constexpr char OutputTypeDrill[] = "drill";
constexpr char FormatExcellon[] = "excellon";
const QStringList& DrillOutputKeys();
const QMap<QString, int>& DrillUnitMap();     // imperial 1, metric 0
const QMap<QString, int>& DrawingUnitMap();   // the drawing job builder's copy

// ---- Bill of materials ----
constexpr char KeyListAttribute[] = "list_attribute";
constexpr char KeyListType[] = "list_type";
constexpr char KeyOutputFormat[] = "output_format";
constexpr char OutputTypeBom[] = "bom";
constexpr char BomProgramResource[] = ":/cam/ulp/bom_for_cam_sch.ulp";
const QStringList& BomKeys();
const QSet<QString>& BomListTypes();          // parts, values
const QSet<QString>& BomOutputFormats();      // csv, html, txt

// ---- Pick and place ----
constexpr char OutputTypePickAndPlace[] = "pick_and_place";
const QStringList& PickAndPlaceKeys();
const QSet<QString>& PickAndPlaceOutputFormats();  // csv, txt
// ", " for "csv", a tab otherwise.
QString PickAndPlaceColumnSeparator(const QString& outputFormat);
// The layers whose objects the list considers: 1 and 16.
bool IsPickAndPlaceLayer(int layer);
}  // namespace Cam
