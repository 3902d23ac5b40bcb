#include "editortables.h"

#include "cstools.h"

#include <QRegularExpression>

const tWireBendSet& WireBendSet(int set)
{
  if (set < 0 || set >= WIRE_BEND_SET_COUNT)
    set = 0;
  return wireBendTable[set];
}

// ---- Layer sets ----

const cBitSet& AllLayers()
{
  static const cBitSet set{1, cBitSet::BSR, 255, cBitSet::BSE};
  return set;
}

cBitSet& UsableLayers()
{
  static cBitSet set(AllLayers());
  return set;
}

const cBitSet& CopperLayers()
{
  static const cBitSet set{1, cBitSet::BSR, 16, cBitSet::BSE};
  return set;
}

const cBitSet& OuterCopperLayers()
{
  static const cBitSet set{1, 16, cBitSet::BSE};
  return set;
}

const cBitSet& BoardLayerRange()
{
  static const cBitSet set{1, cBitSet::BSR, 80, cBitSet::BSE};
  return set;
}

const cBitSet& SchematicLayerRange()
{
  static const cBitSet set{88, cBitSet::BSR, 99, cBitSet::BSE};
  return set;
}

const cBitSet& BoardAndSchematicRanges()
{
  static const cBitSet set = BoardLayerRange() | SchematicLayerRange();
  return set;
}

const cBitSet& CopperKeepoutRestrictLayers()
{
  // 41 tRestrict, 42 bRestrict, 39 tKeepout, 40 bKeepout
  static const cBitSet set = CopperLayers() + 41 + 42 + 39 + 40;
  return set;
}

const cBitSet& SpecialLayers()
{
  // Pads, Vias, Unrouted, Dimension, Drills, Holes, Nets, Busses, Pins,
  // Symbols, Names, Values
  static const cBitSet set{17, 18, 19, 20, 44, 45, 91, 92, 93, 94, 95, 96, cBitSet::BSE};
  return set;
}

const cBitSet& CreamLayers()
{
  static const cBitSet set{31, 32, cBitSet::BSE};
  return set;
}

const cBitSet& GraphicAndUserLayers()
{
  static const cBitSet set{20, 21, 22, 25, 26, 27, 28, 31, 32, 35, 36, 47, 48, 49, 51, 52,
                           100, cBitSet::BSR, 255, cBitSet::BSE};
  return set;
}

// ---- Bus templates ----


const QMap<QString, QString>& BusTemplates()
{
  static const QMap<QString, QString> templates{
      {QStringLiteral("CAN"), QStringLiteral("CAN;CAN:CAN_L,CAN_H")},
      {QStringLiteral("I2C"), QStringLiteral("I2C;I2C:SDA,SCL")},
      {QStringLiteral("SPI"), QStringLiteral("SPI;SPI:MISO,MOSI,CLK,CS")},
  };
  return templates;
}

QVector<tBusMenuEntry> DefaultBusMenuEntries()
{
  QVector<tBusMenuEntry> entries;
  int number = 0;
  const QMap<QString, QString>& templates = BusTemplates();
  for (auto it = templates.cbegin(); it != templates.cend(); ++it)
  {
    tBusMenuEntry entry;
    entry.key = QStringLiteral("%1.%2").arg(QLatin1String(BusMenuSettingsKey)).arg(++number);
    const int semicolon = it.value().indexOf(QLatin1Char(';'));
    entry.label = it.value().left(semicolon);
    entry.definition = it.value().mid(semicolon + 1);
    entries << entry;
  }
  return entries;
}

// ---- Breakout net naming ----


QStringList NetBreakoutNamingChoices()
{
  return {QStringLiteral("Unique (<part>_<gate>_<pin>)"), QStringLiteral("Pin names (<pin>)")};
}

QStringList PinBreakoutNamingChoices()
{
  return {QStringLiteral("Unique (<part>_<gate>_<pin>)"), QStringLiteral("Pin names (<pin>)"),
          QStringLiteral("Default (N$1)"), QStringLiteral("None")};
}

// ---- Document types ----

namespace Document
{
const cDocumentType& BoardDocumentType()
{
  static const cDocumentType type("board", "Board", "brd", "Printed circuit board design.", "Brd");
  return type;
}

const cDocumentType& LibraryDocumentType()
{
  static const cDocumentType type("library", "Library", "lbr", "Components library.", "Lbr");
  return type;
}

const cDocumentType& SchematicDocumentType()
{
  static const cDocumentType type("schematic", "Schematic", "sch", "circuit schematic design.", "Sch");
  return type;
}

QVector<const cDocumentType*> DocumentTypesInRegistrationOrder()
{
  return {&BoardDocumentType(), &SchematicDocumentType(), &LibraryDocumentType()};
}

const cDocumentType* DocumentTypeForSuffix(const QString& suffix)
{
  for (const cDocumentType* type : DocumentTypesInRegistrationOrder())
    if (type->Suffix().compare(suffix, Qt::CaseInsensitive) == 0)
      return type;
  return nullptr;
}
}  // namespace Document

// ---- Filter-expression syntax ----


static tFilterSyntax BuildFilterSyntax()
{
  tFilterSyntax s;
  static const char special[] = "'%$*+.?[,]`^{|}/\\:-";
  for (const char* p = special; *p; ++p)
    s.specialCharacters += QRegularExpression::escape(QString(QLatin1Char(*p)));
  s.valueCharacters = QStringLiteral("\\w\\s") + s.specialCharacters;
  s.value = QStringLiteral("([") + s.valueCharacters + QStringLiteral("]+[\\s]*)+");
  s.open = QStringLiteral("[\\(][\\s]*");
  s.close = QStringLiteral("[\\)]");
  s.negation = QStringLiteral("([\\!][\\s]*)?");
  s.op = QStringLiteral("(=|<|>|<=|>=|!=)[\\s]*");
  s.word = QStringLiteral("([\\w]+[\\s]*)");
  s.wordAndBlank = QStringLiteral("([\\w]+[\\s]+)");
  s.comparisonTerm = QStringLiteral("(") + s.open + s.word + s.op + s.value + s.close + QStringLiteral(")");
  s.keywordTerm = s.negation + QStringLiteral("(") + s.open + s.wordAndBlank + s.value + s.close + QStringLiteral(")");
  s.flagTerm = s.negation + QStringLiteral("(") + s.open + s.word + s.close + QStringLiteral(")");
  return s;
}

const tFilterSyntax& FilterSyntax()
{
  static const tFilterSyntax syntax = BuildFilterSyntax();
  return syntax;
}

// ---- Other fixed data ----


QStringList LayerStackHeaders()
{
  return {QStringLiteral("Layer"), QStringLiteral("Material"), QStringLiteral("Thickness")};
}

QStringList ViaPairHeaders()
{
  return {QStringLiteral("Type"), QStringLiteral("From"), QStringLiteral("To")};
}

QStringList DesignRuleParameterNames()
{
  return {QStringLiteral("viaSetup"), QStringLiteral("checkGrid")};
}

QString FilterChangedNotice()
{
  return TranslateInContext("editortables", "Change detected, click Apply");
}

QStringList AutomaticDesignBlockAttributes()
{
  return {QStringLiteral("BOARDSIZE"), QStringLiteral("LAYERS"), QStringLiteral("AIRWIRES")};
}


QString BusNetsNotInBusNameMessage()
{
  return TranslateInContext("o_bus",
                            "You cannot have nets physically connected to the bus that are not part of the bus "
                            "name. You must rename these nets, or remove their connection to this bus. ");
}
