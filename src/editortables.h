// Constant tables shared by the drawing editors and their commands: the
// wire-bend button sets, the layer sets, the bus templates, the breakout
// net-naming choices, the document types, the filter-expression syntax, the
// default layer setup and a few fixed texts. Everything here is made before
// the entry function runs and never changes afterwards. (The two
// cross-reference text options live with the cached option values in
// optionvalues.h, because they follow the settings.)
#pragma once

#include "bitset.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// ---- Wire-bend sets ----

// One choice of the wire-bend button: an icon of the SVG icon registry (named
// by its registry name, e.g. "WireBend5") and the wire-bend styles (0 to 9)
// it stands for. Choosing the entry selects its first style.
struct tWireBendEntry
{
  const char* iconName;
  int styleCount;
  int styles[2];

  int FirstStyle() const { return styles[0]; }
  bool Contains(int style) const
  {
    for (int i = 0; i < styleCount; ++i)
      if (styles[i] == style)
        return true;
    return false;
  }
};

// One wire-bend set: its entries in button order.
struct tWireBendSet
{
  int entryCount;
  tWireBendEntry entries[6];

  const tWireBendEntry* begin() const { return entries; }
  const tWireBendEntry* end() const { return entries + entryCount; }
  int size() const { return entryCount; }
  const tWireBendEntry& operator[](int i) const { return entries[i]; }
};

constexpr int WIRE_BEND_SET_COUNT = 3;
constexpr int WIRE_BEND_STYLE_COUNT = 10;

// Set 0 serves the line-drawing commands, set 1 the single-route command and
// set 2 the multi-route command. Constant data: usable at any time, also
// while other static objects are being built.
inline constexpr tWireBendSet wireBendTable[WIRE_BEND_SET_COUNT] = {
    {6,
     {{"WireBend0", 2, {0, 4}},
      {"WireBend1", 2, {1, 3}},
      {"WireBend2", 1, {2, 0}},
      {"WireBend5", 2, {5, 6}},
      {"WireBend6", 2, {6, 5}},
      {"WireBend7", 1, {7, 0}}}},
    {6,
     {{"WireBend0", 2, {0, 4}},
      {"WireBend1", 2, {1, 3}},
      {"WireBend2", 1, {2, 0}},
      {"WireBend8", 1, {8, 0}},
      {"WireBend9", 1, {9, 0}},
      {"WireBend7", 1, {7, 0}}}},
    {5,
     {{"WireBend0", 2, {0, 4}},
      {"WireBend1", 2, {1, 3}},
      {"WireBend8", 1, {8, 0}},
      {"WireBend9", 1, {9, 0}},
      {"WireBend7", 1, {7, 0}},
      {"", 0, {0, 0}}}},
};

// The set of the given number; numbers outside 0..2 give set 0.
const tWireBendSet& WireBendSet(int set);

// ---- Layer sets ----
// Built on first use (so that other static objects may take them while they
// are built); each derived set is built after the sets it is made of.

const cBitSet& AllLayers();                  // 1..255
const cBitSet& CopperLayers();               // 1..16
const cBitSet& OuterCopperLayers();          // 1, 16
const cBitSet& BoardLayerRange();            // 1..80
const cBitSet& SchematicLayerRange();        // 88..99
const cBitSet& BoardAndSchematicRanges();    // 1..80, 88..99
const cBitSet& CopperKeepoutRestrictLayers();// 1..16, 39..42
const cBitSet& SpecialLayers();              // 17..20, 44, 45, 91..96
const cBitSet& CreamLayers();                // 31, 32
const cBitSet& GraphicAndUserLayers();       // graphic layers and 100..255
// The layers that commands may use; every command starts with a copy as its
// layer set. All layers 1..255 until an editor narrows it.
cBitSet& UsableLayers();

// ---- Bus templates ----

// Kind ("CAN", "I2C", "SPI") to "menu label;bus definition".
const QMap<QString, QString>& BusTemplates();

// The bus button's menu entries when the settings group of the bus menu is
// empty: (settings entry name "Sch.CommandPopup.Bus.<n>", template), numbered
// from 1 in key order.
struct tBusMenuEntry
{
  QString key;
  QString label;
  QString definition;
};
QVector<tBusMenuEntry> DefaultBusMenuEntries();

constexpr char BusMenuSettingsKey[] = "Sch.CommandPopup.Bus";

// ---- Breakout net naming ----

QStringList NetBreakoutNamingChoices();  // net breakout dialog
QStringList PinBreakoutNamingChoices();  // pin breakout dialog and menu
constexpr char SelectPinsEntry[] = "Select pins ...";

// ---- Document types ----

namespace Document
{
// A shared, constant record of one kind of document. The icon is named by
// its registry name ("Brd", "Lbr", "Sch").
class cDocumentType
{
public:
  cDocumentType(const char* typeName, const char* displayName, const char* suffix, const char* description,
                const char* iconName)
      : m_TypeName(typeName), m_DisplayName(displayName), m_Suffix(suffix), m_Description(description),
        m_IconName(iconName)
  {
  }

  QString TypeName() const { return QString::fromLatin1(m_TypeName); }
  QString DisplayName() const { return QString::fromLatin1(m_DisplayName); }
  QString Suffix() const { return QString::fromLatin1(m_Suffix); }
  QString Description() const { return QString::fromLatin1(m_Description); }
  const char* IconName() const { return m_IconName; }

private:
  const char* m_TypeName;
  const char* m_DisplayName;
  const char* m_Suffix;
  const char* m_Description;
  const char* m_IconName;
};

const cDocumentType& BoardDocumentType();
const cDocumentType& LibraryDocumentType();
const cDocumentType& SchematicDocumentType();

// The types in the order the document manager registers their creators:
// board, schematic, library.
QVector<const cDocumentType*> DocumentTypesInRegistrationOrder();

// The type of a file suffix (without the dot, any case); null when none.
const cDocumentType* DocumentTypeForSuffix(const QString& suffix);
}  // namespace Document

// ---- Filter-expression syntax ----
// Regular-expression building blocks of the query filters, combined once in
// this order.

struct tFilterSyntax
{
  QString specialCharacters;  // each special character escaped as a literal
  QString valueCharacters;
  QString value;
  QString open;
  QString close;
  QString negation;
  QString op;
  QString word;
  QString wordAndBlank;
  QString comparisonTerm;
  QString keywordTerm;
  QString flagTerm;
};
const tFilterSyntax& FilterSyntax();

constexpr char BoardFilterKey[] = "Brd.Filter";
constexpr char SchematicFilterKey[] = "Sch.Filter";

// ---- Other fixed data ----

constexpr char DefaultLayerSetup[] = "(1*16)";
QStringList LayerStackHeaders();               // "Layer", "Material", "Thickness"
QStringList ViaPairHeaders();                  // "Type", "From", "To"
QStringList DesignRuleParameterNames();        // "viaSetup", "checkGrid"
constexpr char PrintToFileName[] = "FILE:";
constexpr char ExtraCommandTextMenuEntry[] = "[bin/zuv-ovidora.svg] ZUV Ovidora : Run zuv-ovidora.ulp;";
constexpr char UngroupedItemsName[] = "[Ungrouped]";
QString FilterChangedNotice();                 // translated "Change detected, click Apply"
constexpr char LockFileTimeFormat[] = "dd.MM.yyyy hh:mm.ss";
QStringList AutomaticDesignBlockAttributes();  // "BOARDSIZE", "LAYERS", "AIRWIRES"

// Messages.
constexpr char UndeletableGroupMessage[] =
    "This group contains elements or signals that cannot be deleted,as the operation cannot be back-annotated.\n"
    "Use the RIPUP tool to remove their connections first.\n\n"
    "Press OK to delete the other grouped objects, or Cancel to keep the group as it is.";  // not translated
QString BusNetsNotInBusNameMessage();        // translated, context "o_bus"
