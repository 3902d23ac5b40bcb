#include "editortables.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
QList<int> Members(const cBitSet& set)
{
  return set.ToList();
}

QList<int> Range(int from, int to)
{
  QList<int> list;
  for (int i = from; i <= to; ++i)
    list << i;
  return list;
}

// The entry of a style: the first whose list holds it, 0 when none does.
int EntryOf(const tWireBendSet& set, int style)
{
  for (int i = 0; i < set.size(); ++i)
    if (set[i].Contains(style))
      return i;
  return 0;
}

TEST(WireBendTable, SetsListTheirEntriesInButtonOrder)
{
  struct tCase
  {
    int set;
    QStringList icons;
    QList<int> firstStyles;
  };
  const tCase cases[] = {
      {0, {"WireBend0", "WireBend1", "WireBend2", "WireBend5", "WireBend6", "WireBend7"}, {0, 1, 2, 5, 6, 7}},
      {1, {"WireBend0", "WireBend1", "WireBend2", "WireBend8", "WireBend9", "WireBend7"}, {0, 1, 2, 8, 9, 7}},
      {2, {"WireBend0", "WireBend1", "WireBend8", "WireBend9", "WireBend7"}, {0, 1, 8, 9, 7}},
  };
  for (const tCase& c : cases)
  {
    QStringList icons;
    QList<int> first;
    for (const tWireBendEntry& e : WireBendSet(c.set))
    {
      icons << QString::fromLatin1(e.iconName);
      first << e.FirstStyle();
    }
    EXPECT_EQ(icons, c.icons) << "set " << c.set;
    EXPECT_EQ(first, c.firstStyles) << "set " << c.set;
  }
}

TEST(WireBendTable, StylesBelongToTheFirstEntryListingThem)
{
  const tWireBendSet& set0 = wireBendTable[0];
  struct tCase
  {
    int style;
    int entry;
  };
  // 6 is listed by the entries of WireBend5 and WireBend6: the first wins.
  const tCase cases[] = {{4, 0}, {3, 1}, {2, 2}, {5, 3}, {6, 3}, {7, 5}, {8, 0}, {9, 0}};
  for (const tCase& c : cases)
    EXPECT_EQ(EntryOf(set0, c.style), c.entry) << "style " << c.style;

  bool twoInSet2 = false;
  int highest = -1;
  for (const tWireBendEntry& e : wireBendTable[2])
  {
    twoInSet2 = twoInSet2 || e.Contains(2);
    for (int i = 0; i < e.styleCount; ++i)
      highest = std::max(highest, e.styles[i]);
  }
  EXPECT_FALSE(twoInSet2);
  EXPECT_EQ(highest, 9);
  EXPECT_EQ(&WireBendSet(7), &wireBendTable[0]);
}

TEST(LayerSets, HoldTheirLayers)
{
  struct tCase
  {
    const char* name;
    const cBitSet& set;
    QList<int> members;
  };
  const tCase cases[] = {
      {"all", AllLayers(), Range(1, 255)},
      {"copper", CopperLayers(), Range(1, 16)},
      {"outer", OuterCopperLayers(), {1, 16}},
      {"board", BoardLayerRange(), Range(1, 80)},
      {"schematic", SchematicLayerRange(), Range(88, 99)},
      {"board+schematic", BoardAndSchematicRanges(), Range(1, 80) + Range(88, 99)},
      {"copper+keepout+restrict", CopperKeepoutRestrictLayers(), Range(1, 16) + QList<int>{39, 40, 41, 42}},
      {"special", SpecialLayers(), {17, 18, 19, 20, 44, 45, 91, 92, 93, 94, 95, 96}},
      {"cream", CreamLayers(), {31, 32}},
      {"graphic+user", GraphicAndUserLayers(),
       QList<int>{20, 21, 22, 25, 26, 27, 28, 31, 32, 35, 36, 47, 48, 49, 51, 52} + Range(100, 255)},
  };
  for (const tCase& c : cases)
    EXPECT_EQ(Members(c.set), c.members) << c.name;
}

TEST(BusTemplates, EmptySettingsGroupOffersCanI2cSpiNumberedFromOne)
{
  const QVector<tBusMenuEntry> entries = DefaultBusMenuEntries();
  ASSERT_EQ(entries.size(), 3);
  EXPECT_EQ(entries[0].key, "Sch.CommandPopup.Bus.1");
  EXPECT_EQ(entries[0].label, "CAN");
  EXPECT_EQ(entries[0].definition, "CAN:CAN_L,CAN_H");
  EXPECT_EQ(entries[1].key, "Sch.CommandPopup.Bus.2");
  EXPECT_EQ(entries[1].definition, "I2C:SDA,SCL");
  EXPECT_EQ(entries[2].key, "Sch.CommandPopup.Bus.3");
  EXPECT_EQ(entries[2].label, "SPI");
  EXPECT_EQ(entries[2].definition, "SPI:MISO,MOSI,CLK,CS");
}

TEST(DocumentTypes, RegisterInBoardSchematicLibraryOrder)
{
  const QVector<const Document::cDocumentType*> types = Document::DocumentTypesInRegistrationOrder();
  ASSERT_EQ(types.size(), 3);
  EXPECT_EQ(types[0]->TypeName(), "board");
  EXPECT_EQ(types[1]->TypeName(), "schematic");
  EXPECT_EQ(types[2]->TypeName(), "library");
  EXPECT_EQ(types[2]->Suffix(), "lbr");
  EXPECT_EQ(types[1]->Description(), "circuit schematic design.");
  EXPECT_STREQ(types[0]->IconName(), "Brd");
  EXPECT_EQ(Document::DocumentTypeForSuffix("SCH"), types[1]);
  EXPECT_EQ(Document::DocumentTypeForSuffix("txt"), nullptr);
}

TEST(FilterSyntax, TermsMatchTheirForms)
{
  const tFilterSyntax& s = FilterSyntax();
  struct tCase
  {
    const QString* pattern;
    const char* text;
    bool whole;
  };
  const tCase cases[] = {
      {&s.comparisonTerm, "(layer = 1)", true},
      {&s.comparisonTerm, "( Width>=0.5mm)", true},
      {&s.comparisonTerm, "(name = U$1)", true},
      {&s.comparisonTerm, "(name = a:b/c-d)", true},
      {&s.comparisonTerm, "(visible)", false},
      {&s.flagTerm, "!(visible)", true},
      {&s.flagTerm, "(visible)", true},
      {&s.flagTerm, "!(layer = 1)", false},
      {&s.keywordTerm, "!(InNet GND)", true},
      {&s.keywordTerm, "(InNet)", false},
  };
  for (const tCase& c : cases)
  {
    const QRegularExpression re(QStringLiteral("^") + *c.pattern + QStringLiteral("$"));
    ASSERT_TRUE(re.isValid()) << c.pattern->toStdString();
    EXPECT_EQ(re.match(QString::fromLatin1(c.text)).hasMatch(), c.whole) << c.text;
  }
  EXPECT_EQ(s.open, "[\\(][\\s]*");
  EXPECT_TRUE(s.specialCharacters.startsWith("\\'\\%\\$"));
}

TEST(EditorTexts, FixedTexts)
{
  EXPECT_STREQ(DefaultLayerSetup, "(1*16)");
  EXPECT_STREQ(LockFileTimeFormat, "dd.MM.yyyy hh:mm.ss");
  EXPECT_EQ(PinBreakoutNamingChoices().size(), 4);
  EXPECT_EQ(NetBreakoutNamingChoices(), PinBreakoutNamingChoices().mid(0, 2));
  EXPECT_TRUE(QString::fromLatin1(UndeletableGroupMessage)
                  .startsWith("This group contains elements or signals that cannot be deleted,as the operation "
                              "cannot be back-annotated."));
  EXPECT_TRUE(BusNetsNotInBusNameMessage().endsWith("connection to this bus. "));
}
}  // namespace
