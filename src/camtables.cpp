#include "camtables.h"

#include "cstools.h"

#include <algorithm>

namespace Cam
{
static QMap<QString, QString> SelfMap(std::initializer_list<const char*> words)
{
  QMap<QString, QString> map;
  for (const char* w : words)
    map.insert(QString::fromLatin1(w), QString::fromLatin1(w));
  return map;
}

const QMap<QString, QString>& OutputTypeWords()
{
  static const QMap<QString, QString> map = SelfMap({"directory", "zip"});
  return map;
}

const QMap<QString, QString>& UnitWords()
{
  static const QMap<QString, QString> map = SelfMap({"imperial", "metric"});
  return map;
}

QString ValidWordsText(const QMap<QString, QString>& words)
{
  return QStringList(words.keys()).join(QStringLiteral(", "));
}

QString LookupWord(const QMap<QString, QString>& words, const QString& value)
{
  return words.value(value.toLower());
}

QString DescriptionText(const QMap<QString, QString>& description, const QString& language)
{
  const QString text = description.value(language);
  if (text.isEmpty() && description.contains(QLatin1String(KeyFallbackLanguage)))
    return description.value(QLatin1String(KeyFallbackLanguage));
  return text;
}

// ---- File-name placeholders ----

const QStringList& FileNamePlaceholders()
{
  static const QStringList list{PhAssemblyPrefix, PhBoardSide, PhDate,  PhDateUtc,   PhDrawingPrefix,
                                PhDrillPrefix,    PhExtension, PhFileFunction, PhFrom, PhBoardName,
                                PhName,           PhPrefix,    PhTime,  PhTimeUtc,   PhTo};
  return list;
}

QMap<QString, QString> DateTimePlaceholderValues(const QDateTime& moment)
{
  const QDateTime local = moment.toLocalTime();
  const QDateTime utc = moment.toUTC();
  QMap<QString, QString> values;
  values.insert(QLatin1String(PhDate), local.toString(QStringLiteral("yyyyMMdd")));
  values.insert(QLatin1String(PhDateUtc), utc.toString(QStringLiteral("yyyyMMdd")));
  values.insert(QLatin1String(PhTime), local.toString(QStringLiteral("HHmmss")));
  values.insert(QLatin1String(PhTimeUtc), utc.toString(QStringLiteral("HHmmss")));
  return values;
}

QString ExpandFileNameTemplate(const QString& pattern, const QMap<QString, QString>& values)
{
  // Longest placeholders first, so that "%DATE" is never taken out of
  // "%DATEUTC" nor "%N" out of "%NAME". The text is scanned once: values are
  // put in as they are and never expanded again.
  static const QStringList byLength = [] {
    QStringList list = FileNamePlaceholders();
    std::stable_sort(list.begin(), list.end(),
                     [](const QString& a, const QString& b) { return a.length() > b.length(); });
    return list;
  }();

  QString result;
  int i = 0;
  while (i < pattern.length())
  {
    if (pattern.at(i) != QLatin1Char('%'))
    {
      result += pattern.at(i++);
      continue;
    }
    if (pattern.midRef(i, 2) == QLatin1String(PhPercent))
    {
      result += QLatin1Char('%');
      i += 2;
      continue;
    }
    bool matched = false;
    for (const QString& ph : byLength)
    {
      if (pattern.midRef(i, ph.length()) != ph)
        continue;
      auto it = values.constFind(ph);
      result += it != values.constEnd() ? it.value() : ph;
      i += ph.length();
      matched = true;
      break;
    }
    if (!matched)
      result += pattern.at(i++);
  }
  return result;
}

// ---- Unit converters ----

QString InchesConverter::Unit() const { return QStringLiteral("in"); }
QString InchesConverter::Name() const { return QStringLiteral("InchConverter"); }
int32_t InchesConverter::ToInternal(double value) const { return RoundToInt(value * 8128000.0); }
double InchesConverter::FromInternal(int32_t value) const { return value / 8128000.0; }

QString MMConverter::Unit() const { return QStringLiteral("mm"); }
QString MMConverter::Name() const { return QStringLiteral("MmConverter"); }
int32_t MMConverter::ToInternal(double value) const { return RoundToInt(value * 320000.0); }
double MMConverter::FromInternal(int32_t value) const { return value * 0.000003125; }

std::unique_ptr<IUnitConverter> CreateInchesConverter() { return std::make_unique<InchesConverter>(); }
std::unique_ptr<IUnitConverter> CreateMMConverter() { return std::make_unique<MMConverter>(); }

// ---- Enumeration maps ----

static QMap<QString, int> NumberMap(std::initializer_list<std::pair<const char*, int>> rows)
{
  QMap<QString, int> map;
  for (const auto& row : rows)
    map.insert(QString::fromLatin1(row.first), row.second);
  return map;
}

const QStringList& FileFunctionConfigKeys()
{
  static const QStringList list{KeyDescription, KeyDrillLabel,  KeyDrillType, KeyIndex, KeyLayer,
                                KeyLayerDetails, KeyLayerType, KeyPlating,   KeyI,     KeyJ};
  return list;
}

const QMap<QString, int>& DrillLabelMap()
{
  static const QMap<QString, int> map = NumberMap({{"drill", 0}, {"route", 1}, {"mixed", 2}, {"none", 3}});
  return map;
}

const QMap<QString, int>& DrillTypeMap()
{
  static const QMap<QString, int> map = NumberMap({{"npth", 0}, {"pth", 1}, {"blind", 2}, {"buried", 3}});
  return map;
}

const QMap<QString, int>& LayerDetailsMap()
{
  static const QMap<QString, int> map =
      NumberMap({{"plane", 0}, {"signal", 1}, {"mixed", 2}, {"hatched", 3}, {"none", 4}});
  return map;
}

const QMap<QString, int>& LayerTypeMap()
{
  static const QMap<QString, int> map = NumberMap({{"top", 0}, {"inner", 1}, {"bottom", 2}});
  return map;
}

const QMap<QString, int>& PlatingMap()
{
  static const QMap<QString, int> map = NumberMap({{"non-plated", 0}, {"plated", 1}});
  return map;
}

int LookupNumber(const QMap<QString, int>& map, const QString& word)
{
  return map.value(word.toLower(), -1);
}

int LookupNumberUpper(const QMap<QString, int>& map, const QString& word)
{
  return map.value(word.toUpper(), -1);
}

QString WordOfNumber(const QMap<QString, int>& map, int number)
{
  for (auto it = map.cbegin(); it != map.cend(); ++it)
    if (it.value() == number)
      return it.key();
  return QString();
}

// ---- Job templates by copper layers ----

QString JobTemplateForCopperLayers(const QList<int>& ascendingCopperLayers)
{
  struct tRow
  {
    QList<int> layers;
    const char* resource;
  };
  static const QVector<tRow> rows{
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, ":/cam/job_templates/template_16_layer.cam"},
      {{1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16}, ":/cam/job_templates/template_14_layer.cam"},
      {{1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16}, ":/cam/job_templates/template_12_layer.cam"},
      {{1, 2, 3, 4, 5, 12, 13, 14, 15, 16}, ":/cam/job_templates/template_10_layer.cam"},
      {{1, 2, 3, 4, 13, 14, 15, 16}, ":/cam/job_templates/template_8_layer.cam"},
      {{1, 2, 3, 14, 15, 16}, ":/cam/job_templates/template_6_layer.cam"},
      {{1, 2, 15, 16}, ":/cam/job_templates/template_4_layer.cam"},
      {{1, 16}, ":/cam/job_templates/template_2_layer.cam"},
      {{1}, ":/cam/job_templates/template_1_layer.cam"},
  };
  for (const tRow& row : rows)
    if (row.layers == ascendingCopperLayers)
      return QString::fromLatin1(row.resource);
  return QString();
}

// ---- Outputs ----

const QStringList& GerberLayerKeys()
{
  static const QStringList list{KeyAdvancedOptions, KeyBoardOutline, KeyConfig,  KeyFileFunction, KeyFilenameFormat,
                                KeyLayers,          KeyMilling,      KeyMirror,  KeyName,         KeyOffsetX,
                                KeyOffsetY,         KeyRotate,       KeyUpsideDown, KeyPolarity};
  return list;
}

const QMap<QString, int>& PolarityMap()
{
  static const QMap<QString, int> map = NumberMap({{PolarityPositive, 0}, {PolarityNegative, 1}});
  return map;
}

const QStringList& GerberHeaderKeys()
{
  static const QStringList list{KeyExportFileAttributes, KeyFormatSpecifier, KeyDecimal,
                                KeyInteger,              KeyKeepOldTechnique, KeyOutputType,
                                KeyUnit,                 KeyVersion,          KeyGenerateJobFile};
  return list;
}

const QMap<QString, int>& HeaderUnitMap()
{
  static const QMap<QString, int> map = NumberMap({{"imperial", 1}, {"metric", 0}});
  return map;
}

const QMap<QString, int>& FormatVersionMap()
{
  static const QMap<QString, int> map = NumberMap({{"X2", 0}, {"RS274X", 1}, {"RS274X_X2COMMENTS", 2}});
  return map;
}

const QStringList& DrillOutputKeys()
{
  static const QStringList list{KeyAdvancedOptions, KeyDrills,  KeyFilenameFormat, KeyFilenamePrefix,
                                KeyFormatSpecifier, KeyDecimal, KeyInteger,        KeyLayers,
                                KeyFrom,            KeyTo,      KeyMirror,         KeyName,
                                KeyType,            KeyOffsetX, KeyOffsetY,        KeyOutputs,
                                KeyOutputType,      KeyRotate,  KeyUpsideDown};
  return list;
}

const QMap<QString, int>& DrillUnitMap()
{
  static const QMap<QString, int> map = NumberMap({{"imperial", 1}, {"metric", 0}});
  return map;
}

const QMap<QString, int>& DrawingUnitMap()
{
  static const QMap<QString, int> map = NumberMap({{"imperial", 1}, {"metric", 0}});
  return map;
}

const QStringList& BomKeys()
{
  static const QStringList list{KeyFilenameFormat, KeyListAttribute, KeyListType, KeyName, KeyOutputFormat, KeyType};
  return list;
}

const QSet<QString>& BomListTypes()
{
  static const QSet<QString> set{QStringLiteral("parts"), QStringLiteral("values")};
  return set;
}

const QSet<QString>& BomOutputFormats()
{
  static const QSet<QString> set{QStringLiteral("csv"), QStringLiteral("html"), QStringLiteral("txt")};
  return set;
}

const QStringList& PickAndPlaceKeys()
{
  static const QStringList list{KeyFilenameFormat, KeyName, KeyOutputFormat, KeyType};
  return list;
}

const QSet<QString>& PickAndPlaceOutputFormats()
{
  static const QSet<QString> set{QStringLiteral("csv"), QStringLiteral("txt")};
  return set;
}

QString PickAndPlaceColumnSeparator(const QString& outputFormat)
{
  return outputFormat == QLatin1String("csv") ? QStringLiteral(", ") : QStringLiteral("\t");
}

bool IsPickAndPlaceLayer(int layer)
{
  return layer == 1 || layer == 16;
}
}  // namespace Cam
