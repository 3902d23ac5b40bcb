// Attribute texts: the shown text of the display modes, placeholder names,
// the <attribute> element (round trip, null values, reading errors), the
// element operations that make attribute texts from a package's
// placeholders (setting an attribute, smashing, mirrored elements), and the
// name-and-value lists.

#include "o_attribute.h"

#include "boarddrawing.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_library.h"
#include "o_package.h"
#include "o_smd.h"
#include "objectproperties.h"
#include "parsexml.h"
#include "plainobjects.h"
#include "qtprint.h"
#include "settings.h"

#include <gtest/gtest.h>

#include <QMap>

#include <memory>
#include <ostream>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
constexpr int32_t MM = 320000;

using PlainObjects::Written;

// A board drawing with one library holding the package P (two SMDs and the
// placeholder texts given to AddPlaceholder) and an element of it.
class AttributeTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    board = BoardObjects::NewBoardDrawing(drawing);
    library = BoardObjects::AddLibrary(board);
    package = new oPackage(library);
    package->SetName(QStringLiteral("P"));
    for (int i = 1; i <= 2; ++i)
    {
      oSmd* smd = new oSmd(package);
      smd->SetProperties(i * MM, 0, MM / 2, MM, 1, 0, tRotation(), QString::number(i), true, true, true);
      package->AddChild(smd);
    }
    library->AddChild(package);
  }

  // A placeholder text of the package at (x, y) on the layer.
  void AddPlaceholder(const char* text, int32_t x, int32_t y, int layer)
  {
    oText* placeholder = new oText(package);
    placeholder->SetProperties(x, y, MM, 10, TEXT_FONT_VECTOR, tRotation(), layer, QString::fromLatin1(text), 3);
    package->AddChild(placeholder);
  }

  oElement* NewElement(const QString& name, const QString& value, int32_t x, int32_t y, tRotation rotation)
  {
    oElement* element = new oElement(board);
    element->Init(x, y, rotation, name, value, package, nullptr, QString(), QString());
    board->AddChild(element);
    return element;
  }

  static QVector<oAttribute*> Attributes(const oElement* element)
  {
    QVector<oAttribute*> result;
    for (oAny* child : element->Children().ToVector())
      if (child && child->AsAttribute())
        result.append(child->AsAttribute());
    return result;
  }

  std::unique_ptr<oDrawing> drawing;
  oBoard* board = nullptr;
  oLibrary* library = nullptr;
  oPackage* package = nullptr;
};

struct tReadResult
{
  QString written;  // the attribute text written back; empty when none was read
  QStringList warnings;
  QString error;  // empty when reading went on
};

// Reads one <attribute> element into the element (its last attribute text
// is the one read).
tReadResult ReadInto(oElement* element, const QString& xml)
{
  tReadResult result;
  const int before = element->Children().Count();
  cXmlReader reader(xml);
  reader.readNextStartElement();
  XmlReadAttribute(reader, element);
  result.warnings = reader.Warnings;
  if (reader.hasError())
    result.error = reader.errorString();
  if (element->Children().Count() > before)
    result.written = Written(*element->Children().ToVector().last());
  return result;
}
}  // namespace

// ---- Display and placeholders ----

TEST(AttributeDisplay, ModesShowNameValueBothOrNothing)
{
  const struct
  {
    int mode;
    const char* shown;
  } cases[] = {{TEXT_SHOW_VALUE, "123"}, {TEXT_SHOW_NAME, "PARTNO"}, {TEXT_SHOW_BOTH, "PARTNO = 123"}, {TEXT_SHOW_OFF, ""}};
  for (const auto& c : cases)
  {
    EXPECT_EQ(FormatAttributeDisplay(QStringLiteral("PARTNO"), c.mode, QStringLiteral("123")),
              QString::fromLatin1(c.shown))
        << c.mode;
    oAttribute attribute;
    attribute.SetProperties(0, 0, MM, 8, 1, tRotation(), 27, c.mode, QStringLiteral("PARTNO"), QStringLiteral("123"),
                            0);
    EXPECT_EQ(attribute.GetDisplayText(), QString::fromLatin1(c.shown)) << c.mode;
  }
}

TEST(AttributeDisplay, PlaceholderMarksChooseTheMode)
{
  const struct
  {
    const char* text;
    const char* name;
    int mode;
  } cases[] = {{">VALUE", "VALUE", TEXT_SHOW_VALUE}, {">NAME~", "NAME", TEXT_SHOW_NAME},
               {">X!", "X", TEXT_SHOW_OFF},          {">X=", "X", TEXT_SHOW_BOTH},
               {">x ", "X", TEXT_SHOW_VALUE},        {">part_no", "PART_NO", TEXT_SHOW_VALUE}};
  for (const auto& c : cases)
  {
    QString name;
    int mode = -1;
    ASSERT_TRUE(PlaceholderOfText(QString::fromLatin1(c.text), name, mode)) << c.text;
    EXPECT_EQ(name, QString::fromLatin1(c.name)) << c.text;
    EXPECT_EQ(mode, c.mode) << c.text;
  }
  QString name;
  int mode = -1;
  EXPECT_FALSE(PlaceholderOfText(QStringLiteral("VALUE"), name, mode));
  EXPECT_EQ(ParsePlaceholderName(QStringLiteral("NAME"), name), TEXT_SHOW_VALUE);
  EXPECT_EQ(DisplayModeOfMark(QLatin1Char('=')), TEXT_SHOW_BOTH);
  EXPECT_EQ(DisplayModeOfMark(QLatin1Char('x')), -1);
}

TEST(AttributeDisplay, SystemNamesAreExactUpperCase)
{
  EXPECT_TRUE(IsSystemAttributeName(QStringLiteral("NAME")));
  EXPECT_TRUE(IsSystemAttributeName(QStringLiteral("SHEETS_TOTAL")));
  EXPECT_FALSE(IsSystemAttributeName(QStringLiteral("name")));
  EXPECT_FALSE(IsSystemAttributeName(QStringLiteral("PARTNO")));
}

// ---- The <attribute> element ----

TEST_F(AttributeTest, AttributeTextsRoundTripByteForByte)
{
  oElement* element = NewElement(QStringLiteral("R1"), QStringLiteral("10k"), 0, 0, tRotation());
  const char* const cases[] = {
      "<attribute name=\"PARTNO\" value=\"123\" x=\"1.27\" y=\"-2.54\" size=\"1.778\" layer=\"27\"/>\n",
      "<attribute name=\"NAME\" x=\"0\" y=\"0\" size=\"1.27\" layer=\"25\" display=\"name\"/>\n",
      "<attribute name=\"A&amp;B\" value=\"x &lt; y\" x=\"2\" y=\"3\" locked=\"yes\" size=\"2\" layer=\"21\" "
      "font=\"vector\" ratio=\"12\" rot=\"MR90\" align=\"top-right\" display=\"both\"/>\n",
      "<attribute name=\"OFF\" value=\"v\" x=\"0\" y=\"0\" size=\"1\" layer=\"27\" font=\"fixed\" display=\"off\"/>\n",
  };
  for (const char* xml : cases)
  {
    const tReadResult result = ReadInto(element, QString::fromUtf8(xml));
    EXPECT_TRUE(result.error.isEmpty()) << xml << result.error.toStdString();
    EXPECT_TRUE(result.warnings.isEmpty()) << xml << result.warnings.join('\n').toStdString();
    EXPECT_EQ(result.written, QString::fromUtf8(xml));
  }
}

TEST_F(AttributeTest, NullValueIsNotWrittenAndReadsBackNull)
{
  oElement* element = NewElement(QStringLiteral("R1"), QStringLiteral("10k"), 0, 0, tRotation());
  const tReadResult result = ReadInto(element, QStringLiteral("<attribute name=\"VALUE\" x=\"0\" y=\"0\" size=\"1\" "
                                                               "layer=\"27\"/>"));
  ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
  EXPECT_FALSE(result.written.contains(QStringLiteral("value=")));
  oAttribute* attribute = element->FindAttribute(QStringLiteral("VALUE"), false);
  ASSERT_NE(attribute, nullptr);
  EXPECT_TRUE(attribute->GetText().isNull());
  // The element answers for it.
  EXPECT_EQ(attribute->GetValue(), QStringLiteral("10k"));
  EXPECT_EQ(attribute->GetDisplayText(), QStringLiteral("10k"));
}

TEST_F(AttributeTest, ReadingErrorsAndWarnings)
{
  const struct
  {
    const char* label;
    const char* xml;
    const char* warning;  // part of a warning, or null for none
    const char* error;    // part of the error, or null when reading goes on
  } cases[] = {
      {"no layer", "<attribute name=\"A\" x=\"0\" y=\"0\" size=\"1\"/>", nullptr,
       "invalid/missing attribute 'layer' in tag <attribute>"},
      {"layer the drawing lacks", "<attribute name=\"A\" x=\"0\" y=\"0\" size=\"1\" layer=\"%1\"/>",
       "invalid value '%1' for attribute 'layer' in tag <attribute>",
       "invalid/missing attribute 'layer' in tag <attribute>"},
      {"no name", "<attribute x=\"0\" y=\"0\" size=\"1\" layer=\"27\"/>", nullptr,
       "invalid/missing attribute 'name' in tag <attribute>"},
      {"size above 200 mm", "<attribute name=\"A\" x=\"0\" y=\"0\" size=\"201\" layer=\"27\"/>",
       "invalid value '201' for attribute 'size'", nullptr},
      {"ratio above 31", "<attribute name=\"A\" x=\"0\" y=\"0\" size=\"1\" layer=\"27\" ratio=\"32\"/>",
       "invalid value '32' for attribute 'ratio'", nullptr},
      {"unknown display", "<attribute name=\"A\" x=\"0\" y=\"0\" size=\"1\" layer=\"27\" display=\"all\"/>",
       "invalid value 'all' for attribute 'display'", nullptr},
      {"unknown attribute", "<attribute name=\"A\" x=\"0\" y=\"0\" size=\"1\" layer=\"27\" colour=\"red\"/>",
       "unknown attribute 'colour' in tag <attribute>", nullptr},
  };
  // A layer number the drawing does not have.
  const int missing = 222;
  drawing->EditParameters().LayerAttributes().flags[missing] = 0;
  const QString layer = QString::number(missing);
  for (const auto& c : cases)
  {
    oElement* element = NewElement(QStringLiteral("E"), QString(), 0, 0, tRotation());
    const tReadResult result = ReadInto(element, QString::fromLatin1(c.xml).replace(QStringLiteral("%1"), layer));
    if (c.warning)
      EXPECT_TRUE(result.warnings.join('\n').contains(QString::fromLatin1(c.warning).replace(QStringLiteral("%1"), layer)))
          << c.label << ": " << result.warnings.join('\n').toStdString();
    else
      EXPECT_TRUE(result.warnings.isEmpty()) << c.label << ": " << result.warnings.join('\n').toStdString();
    if (c.error)
    {
      EXPECT_TRUE(result.error.contains(QString::fromLatin1(c.error))) << c.label << ": " << result.error.toStdString();
      EXPECT_EQ(element->Children().Count(), 0) << c.label;
    }
    else
    {
      EXPECT_TRUE(result.error.isEmpty()) << c.label << ": " << result.error.toStdString();
      ASSERT_EQ(element->Children().Count(), 1) << c.label;
      const oAttribute* attribute = element->Children().FirstAny()->AsAttribute();
      EXPECT_EQ(attribute->GetSize(), result.warnings.join('\n').contains(QStringLiteral("'size'")) ? 0 : MM)
          << c.label;
      EXPECT_EQ(attribute->GetRatio(), TEXT_DEFAULT_RATIO) << c.label;
      EXPECT_EQ(attribute->GetDisplay(), TEXT_SHOW_VALUE) << c.label;
    }
  }
}

// ---- Element operations ----

TEST_F(AttributeTest, SetAttributeWithoutPlaceholderMakesOneHiddenText)
{
  oElement* element = NewElement(QStringLiteral("R1"), QString(), 5 * MM, 6 * MM, tRotation());
  element->SetAttribute(QStringLiteral("PARTNO"), QStringLiteral("123"));
  const QVector<oAttribute*> attributes = Attributes(element);
  ASSERT_EQ(attributes.size(), 1);
  const oAttribute* attribute = attributes.first();
  EXPECT_EQ(attribute->GetName(), QStringLiteral("PARTNO"));
  EXPECT_EQ(attribute->GetText(), QStringLiteral("123"));
  EXPECT_EQ(attribute->GetDisplay(), TEXT_SHOW_OFF);
  EXPECT_EQ(attribute->GetLayer(), 27);
  EXPECT_EQ(attribute->X(), 5 * MM);
  EXPECT_EQ(attribute->Y(), 6 * MM);
  EXPECT_EQ(attribute->GetSize(), ATTRIBUTE_DEFAULT_SIZE);
  EXPECT_EQ(attribute->GetFont(), TEXT_FONT_PROPORTIONAL);
  EXPECT_TRUE(attribute->GetDisplayText().isEmpty());
}

TEST_F(AttributeTest, SetAttributeWithTwoPlaceholdersAddsTwoVisibleTexts)
{
  AddPlaceholder(">PARTNO", MM, 2 * MM, 27);
  AddPlaceholder(">partno=", -MM, 0, 51);
  oElement* element = NewElement(QStringLiteral("R1"), QString(), 10 * MM, 0, tRotation());
  element->SetAttribute(QStringLiteral("PARTNO"), QStringLiteral("123"));
  const QVector<oAttribute*> attributes = Attributes(element);
  ASSERT_EQ(attributes.size(), 3);
  EXPECT_EQ(attributes[0]->GetDisplay(), TEXT_SHOW_OFF);
  EXPECT_EQ(attributes[1]->GetDisplay(), TEXT_SHOW_VALUE);
  EXPECT_EQ(attributes[1]->X(), 11 * MM);
  EXPECT_EQ(attributes[1]->Y(), 2 * MM);
  EXPECT_EQ(attributes[1]->GetLayer(), 27);
  EXPECT_EQ(attributes[1]->GetFont(), TEXT_FONT_VECTOR);
  EXPECT_EQ(attributes[1]->GetAlignment(), 3);
  EXPECT_EQ(attributes[1]->GetDisplayText(), QStringLiteral("123"));
  EXPECT_EQ(attributes[2]->GetDisplay(), TEXT_SHOW_BOTH);
  EXPECT_EQ(attributes[2]->GetLayer(), 51);
  EXPECT_EQ(attributes[2]->GetDisplayText(), QStringLiteral("PARTNO = 123"));
}

TEST_F(AttributeTest, SetAttributeOfAnExistingNameChangesTheFirstTextOnly)
{
  oElement* element = NewElement(QStringLiteral("R1"), QString(), 0, 0, tRotation());
  for (const char* value : {"1", "2"})
  {
    oAttribute* attribute = new oAttribute(element);
    attribute->SetProperties(0, 0, MM, 8, 1, tRotation(), 27, TEXT_SHOW_VALUE, QStringLiteral("PARTNO"),
                             QString::fromLatin1(value), 0);
    element->AddChild(attribute);
  }
  element->SetAttribute(QStringLiteral("PARTNO"), QStringLiteral("9"));
  const QVector<oAttribute*> attributes = Attributes(element);
  ASSERT_EQ(attributes.size(), 2);
  EXPECT_EQ(attributes[0]->GetText(), QStringLiteral("9"));
  EXPECT_EQ(attributes[1]->GetText(), QStringLiteral("2"));
}

TEST_F(AttributeTest, SmashingMakesTextsForNameAndValueAndAgainReplacesThem)
{
  AddPlaceholder(">NAME", 0, MM, 25);
  AddPlaceholder(">VALUE", 0, -MM, 27);
  AddPlaceholder(">UNSET", 0, 0, 27);
  oElement* element = NewElement(QStringLiteral("R1"), QStringLiteral("10k"), 0, 0, tRotation());
  ASSERT_TRUE(element->Smash());
  QVector<oAttribute*> attributes = Attributes(element);
  ASSERT_EQ(attributes.size(), 2);
  EXPECT_TRUE(attributes[0]->GetText().isNull());
  EXPECT_EQ(attributes[0]->GetDisplayText(), QStringLiteral("R1"));
  EXPECT_EQ(attributes[1]->GetDisplayText(), QStringLiteral("10k"));
  EXPECT_TRUE(element->IsSmashed());

  element->Smash();
  attributes = Attributes(element);
  ASSERT_EQ(attributes.size(), 2);
  EXPECT_EQ(attributes[0]->GetName(), QStringLiteral("NAME"));
  EXPECT_EQ(attributes[1]->GetName(), QStringLiteral("VALUE"));
}

TEST_F(AttributeTest, SmashingKeepsOwnValuesAndUsesGlobalAttributes)
{
  AddPlaceholder(">PARTNO", 0, 0, 27);
  AddPlaceholder(">AUTHOR", 0, 0, 27);
  board->GlobalAttributes().insert(QStringLiteral("AUTHOR"), QStringLiteral("me"));
  oElement* element = NewElement(QStringLiteral("R1"), QString(), 0, 0, tRotation());
  element->SetAttribute(QStringLiteral("PARTNO"), QStringLiteral("123"));  // hidden text and a shown one
  element->Smash();
  const QVector<oAttribute*> attributes = Attributes(element);
  ASSERT_EQ(attributes.size(), 2);
  EXPECT_EQ(attributes[0]->GetName(), QStringLiteral("PARTNO"));
  EXPECT_EQ(attributes[0]->GetText(), QStringLiteral("123"));
  EXPECT_EQ(attributes[1]->GetName(), QStringLiteral("AUTHOR"));
  EXPECT_EQ(attributes[1]->GetText(), QStringLiteral("me"));
}

TEST_F(AttributeTest, MirroredElementPutsPlaceholderTextsOnThePartnerLayer)
{
  AddPlaceholder(">NAME", MM, 0, 25);
  tRotation mirrored;
  mirrored.SetMirrored(true);
  oElement* element = NewElement(QStringLiteral("R1"), QString(), 10 * MM, 0, mirrored);
  element->Smash();
  const QVector<oAttribute*> attributes = Attributes(element);
  ASSERT_EQ(attributes.size(), 1);
  EXPECT_EQ(attributes[0]->GetLayer(), 26);
  EXPECT_EQ(attributes[0]->X(), 9 * MM);
  EXPECT_TRUE(attributes[0]->GetRotation().IsMirrored());

  element->SetAttribute(QStringLiteral("PARTNO"), QStringLiteral("1"));
  EXPECT_EQ(element->FindAttribute(QStringLiteral("PARTNO"), false)->GetLayer(), 28);
}

TEST_F(AttributeTest, FindAttributeSkipsSystemNamesWhenAsked)
{
  AddPlaceholder(">NAME", 0, 0, 25);
  oElement* element = NewElement(QStringLiteral("R1"), QString(), 0, 0, tRotation());
  element->Smash();
  EXPECT_NE(element->FindAttribute(QStringLiteral("NAME"), false), nullptr);
  EXPECT_EQ(element->FindAttribute(QStringLiteral("NAME"), true), nullptr);
  EXPECT_TRUE(element->HasPlaceholder(QStringLiteral("NAME")));
  EXPECT_FALSE(element->HasPlaceholder(QStringLiteral("VALUE")));
}

TEST_F(AttributeTest, ChangeAllAnswersWhetherSomethingChanged)
{
  oElement* element = NewElement(QStringLiteral("R1"), QString(), 0, 0, tRotation());
  element->SetAttribute(QStringLiteral("A"), QStringLiteral("1"));
  oAttribute* attribute = element->FindAttribute(QStringLiteral("A"), false);
  ASSERT_NE(attribute, nullptr);
  EXPECT_FALSE(attribute->ChangeAll(QStringLiteral("A"), QStringLiteral("1"), TEXT_SHOW_OFF));
  EXPECT_TRUE(attribute->ChangeAll(QStringLiteral("B"), QStringLiteral("2"), TEXT_SHOW_BOTH));
  EXPECT_EQ(attribute->GetDisplayText(), QStringLiteral("B = 2"));
}

TEST_F(AttributeTest, PropertiesCarryNameValueAndDisplay)
{
  oElement* element = NewElement(QStringLiteral("R1"), QString(), 0, 0, tRotation());
  element->SetAttribute(QStringLiteral("A"), QStringLiteral("1"));
  oAttribute* attribute = element->FindAttribute(QStringLiteral("A"), false);
  tObjectProperties properties;
  attribute->GetProperties(properties);
  EXPECT_EQ(properties.AttributeName, QStringLiteral("A"));
  EXPECT_EQ(properties.AttributeValue, QStringLiteral("1"));
  EXPECT_EQ(properties.Display, TEXT_SHOW_OFF);
  EXPECT_TRUE(properties.Present.Contains(PROP_DISPLAY));
  EXPECT_TRUE(attribute->CanChangeProperty(PROP_DISPLAY));

  tObjectProperties change;
  change.Display = TEXT_SHOW_NAME;
  change.Changed.Include(PROP_DISPLAY);
  attribute->SetProperties(change);
  EXPECT_EQ(attribute->GetDisplay(), TEXT_SHOW_NAME);
}

// ---- Name-and-value lists ----

TEST(NameValueMap, WrittenSortedByPlainStringOrder)
{
  QMap<QString, QString> map;
  map.insert(QStringLiteral("B"), QStringLiteral("2"));
  map.insert(QStringLiteral("a"), QStringLiteral("3"));
  map.insert(QStringLiteral("Z"), QStringLiteral("1"));
  map.insert(QStringLiteral("A"), QString());
  QString text;
  {
    cXmlWriter writer(&text, false);
    XmlWriteNameValueMap(writer, map);
    writer.flush();
  }
  EXPECT_EQ(text, QStringLiteral("<attribute name=\"A\"/>\n<attribute name=\"B\" value=\"2\"/>\n"
                                 "<attribute name=\"Z\" value=\"1\"/>\n<attribute name=\"a\" value=\"3\"/>\n"));

  QHash<QString, QString> hash;
  for (auto it = map.cbegin(); it != map.cend(); ++it)
    hash.insert(it.key(), it.value());
  QString fromHash;
  {
    cXmlWriter writer(&fromHash, false);
    XmlWriteNameValueMap(writer, hash);
    writer.flush();
  }
  EXPECT_EQ(fromHash, text);
}

TEST(NameValueMap, ReadingNamesWarningsAndRedefinition)
{
  const struct
  {
    const char* label;
    const char* xml;
    const char* entries;  // "NAME=VALUE;..." after reading
    const char* warning;
    const char* error;
  } cases[] = {
      {"two entries", "<a><attribute name=\"b\" value=\"2\"/><attribute name=\"A\" value=\"x y\"/></a>", "A=x y;B=2;",
       nullptr, nullptr},
      {"missing name", "<a><attribute value=\"1\"/></a>", "", "missing attribute 'name' in tag <attribute>", nullptr},
      {"unknown attribute", "<a><attribute name=\"A\" kind=\"k\"/></a>", "A=;",
       "unknown attribute 'kind' in tag <attribute>", nullptr},
      {"name twice", "<a><attribute name=\"A\" value=\"1\"/><attribute name=\"a\" value=\"2\"/></a>", "A=1;", nullptr,
       "redefinition of name 'A' in tag <attribute>"},
  };
  for (const auto& c : cases)
  {
    QMap<QString, QString> map;
    cXmlReader reader(QString::fromLatin1(c.xml));
    reader.readNextStartElement();
    while (!reader.hasError() && reader.readNextStartElement())
      XmlReadNameValueMap(reader, map);
    QString entries;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
      entries += it.key() + QLatin1Char('=') + it.value() + QLatin1Char(';');
    EXPECT_EQ(entries, QString::fromLatin1(c.entries)) << c.label;
    const QString warnings = reader.Warnings.join(QLatin1Char('\n'));
    if (c.warning)
      EXPECT_TRUE(warnings.contains(QString::fromLatin1(c.warning))) << c.label << ": " << warnings.toStdString();
    else
      EXPECT_TRUE(warnings.isEmpty()) << c.label << ": " << warnings.toStdString();
    if (c.error)
      EXPECT_TRUE(reader.errorString().contains(QString::fromLatin1(c.error)))
          << c.label << ": " << reader.errorString().toStdString();
    else
      EXPECT_FALSE(reader.hasError()) << c.label << ": " << reader.errorString().toStdString();
  }
}
