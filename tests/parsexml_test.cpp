// Attribute readers and writers of the design files, the reading report and
// the exact millimetre formatting of coordinates.
#include "parsexml.h"

#include "o_any.h"
#include "o_boardgroup.h"
#include "primitiv.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>

#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <unistd.h>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace {

// Runs fn while capturing what it writes to the standard error stream.
template <typename Fn>
QByteArray CaptureStderr(Fn fn)
{
  const QString path = TalvoTest::NewTempDir("stderr") + "/err.txt";
  fflush(stderr);
  const int saved = dup(fileno(stderr));
  FILE* file = fopen(path.toLocal8Bit().constData(), "w");
  dup2(fileno(file), fileno(stderr));
  fn();
  fflush(stderr);
  dup2(saved, fileno(stderr));
  close(saved);
  fclose(file);
  return TalvoTest::ReadFile(path);
}

// Moves the reader to the first start element named tag.
void MoveTo(cXmlReader& reader, const QString& tag)
{
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement() && reader.name() == tag)
      return;
  }
  ADD_FAILURE() << "no element " << tag.toStdString();
}

// Reads back the value of attribute "v" of the single element <a .../>.
QString ReadBackAttribute(const QString& attributeText, bool* wellFormed)
{
  QXmlStreamReader reader(QStringLiteral("<a") + attributeText + QStringLiteral("/>"));
  while (!reader.atEnd() && !reader.isStartElement())
    reader.readNext();
  const QString value = reader.attributes().value("v").toString();
  while (!reader.atEnd())
    reader.readNext();
  *wellFormed = !reader.hasError();
  return value;
}

// A small design object that writes its element the way every element
// writer does.
class oProbeObject : public oAny
{
public:
  oAny* Duplicate() const override { return new oProbeObject(*this); }
  void Exchange(oAny&) override {}
  QString GetClassName() const override { return QStringLiteral("oProbeObject"); }
  const tGroupRefSet& GetGroupRefs() const override { return groups; }
  void WriteXml(cXmlWriter& writer) const override
  {
    if (XmlWriteMode(writer, this))
      return;
    writer << "<probe" << XmlAttribute("name", name, QString()) << XmlCoordinate("x", x)
           << XmlGroupRefsAttribute("grouprefs", ' ', this) << "/>\n";
  }

  QString name;
  int x = 0;
  tGroupRefSet groups;
};

// A persistent group with its name.
std::unique_ptr<oBoardGroup> NamedGroup(const QString& name)
{
  std::unique_ptr<oBoardGroup> group(new oBoardGroup());
  group->SetName(name);
  return group;
}

}  // namespace

// ---- Value readers ----

TEST(ParseXmlValues, BoolIntRealAcceptExactlyTheirForms)
{
  struct Case
  {
    const char* text;
    bool boolOk;
    bool boolValue;
    bool intOk;
    int intValue;
    bool realOk;
    double realValue;
  } cases[] = {
    {"yes", true, true, false, 0, false, 0},
    {"no", true, false, false, 0, false, 0},
    {"Yes", false, false, false, 0, false, 0},
    {"1", false, false, true, 1, true, 1},
    {"-42", false, false, true, -42, true, -42},
    {"2.5", false, false, false, 0, true, 2.5},
    {"nan", false, false, false, 0, false, 0},
    {"inf", false, false, false, 0, false, 0},
    {"-inf", false, false, false, 0, false, 0},
    {"1e999", false, false, false, 0, false, 0},
    {"", false, false, false, 0, false, 0},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromLatin1(c.text);
    const QStringRef ref(&text);
    bool b = false;
    int i = 7;
    double r = 7;
    EXPECT_EQ(XmlGetBool(ref, b), c.boolOk) << c.text;
    if (c.boolOk) {
      EXPECT_EQ(b, c.boolValue) << c.text;
    }
    EXPECT_EQ(XmlGetInt(ref, i), c.intOk) << c.text;
    EXPECT_EQ(i, c.intOk ? c.intValue : 7) << c.text;
    EXPECT_EQ(XmlGetReal(ref, r), c.realOk) << c.text;
    EXPECT_EQ(r, c.realOk ? c.realValue : 7) << c.text;
  }
}

TEST(ParseXmlValues, MillimetresConvertWithRangeChecks)
{
  enum Reader { Coordinate, Width, Radius };
  struct Case
  {
    Reader reader;
    const char* text;
    bool ok;
    int units;
  } cases[] = {
    {Coordinate, "2000", true, 640000000},
    {Coordinate, "-2000", true, -640000000},
    {Coordinate, "2000.001", false, 0},
    {Coordinate, "-2000.001", false, 0},
    {Coordinate, "1", true, 320000},
    {Coordinate, "0.000003125", true, 1},
    {Coordinate, "0.0000015625", true, 1},     // half a unit rounds away from zero
    {Coordinate, "-0.0000015625", true, -1},
    {Coordinate, "-25.4", true, -8128000},
    {Coordinate, "1e30", false, 0},
    {Coordinate, "nan", false, 0},
    {Coordinate, "inf", false, 0},
    {Coordinate, "abc", false, 0},
    {Width, "-0.1", false, 0},
    {Width, "0", true, 0},
    {Width, "200", true, 64000000},
    {Width, "200.01", false, 0},
    {Radius, "1000", true, 320000000},
    {Radius, "1000.01", false, 0},
    {Radius, "-1", false, 0},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromLatin1(c.text);
    const QStringRef ref(&text);
    int units = 12345;
    bool ok = false;
    switch (c.reader) {
    case Coordinate:
      ok = XmlGetCoordinate(ref, units);
      break;
    case Width:
      ok = XmlGetLength(ref, units, 64000000);
      break;
    case Radius:
      ok = XmlGetRadius(ref, units);
      break;
    }
    EXPECT_EQ(ok, c.ok) << c.text;
    EXPECT_EQ(units, c.ok ? c.units : 12345) << c.text;
  }
}

TEST(ParseXmlValues, KeywordsAndNames)
{
  static const char* const table[] = {"up", "down", nullptr};
  struct KeywordCase
  {
    const char* text;
    bool ok;
    int index;
  } keywords[] = {{"up", true, 0}, {"down", true, 1}, {"Up", false, 2}, {"dow", false, 2}, {"downs", false, 2}};
  for (const KeywordCase& c : keywords) {
    const QString text = QString::fromLatin1(c.text);
    int index = -5;
    EXPECT_EQ(XmlFindKeyword(QStringRef(&text), table, index), c.ok) << c.text;
    EXPECT_EQ(index, c.index) << c.text;
  }

  struct NameCase
  {
    const char* text;
    int mode;
    bool ok;
    const char* name;
  } names[] = {
    {"gnd", 0, true, "GND"},
    {"r\xc3\xa4" "1", 0, true, "R\xc3\xa4" "1"},  // only a-z are upper-cased
    {"", 0, false, ""},
    {"a b", 0, false, ""},
    {"a;b", 0, false, ""},
    {"a:b", 0, true, "A:B"},
    {"a:b", 1, false, ""},
    {"a&b", 1, true, "A&B"},
    {"a&b", 2, false, ""},
    {"a:b", 2, false, ""},
  };
  for (const NameCase& c : names) {
    const QString text = QString::fromUtf8(c.text);
    QString name = "unchanged";
    EXPECT_EQ(XmlGetName(QStringRef(&text), name, c.mode), c.ok) << c.text << " mode " << c.mode;
    EXPECT_EQ(name, c.ok ? QString::fromUtf8(c.name) : QString("unchanged")) << c.text;
  }
}

// ---- File version ----

TEST(ParseXmlReader, FileVersionTwoOrThreePartsClampedAt255)
{
  struct Case
  {
    const char* text;
    bool ok;
    int major, minor, patch;
  } cases[] = {
    {"9.5", true, 9, 5, 0},
    {"9.5.1", true, 9, 5, 1},
    {"6.50", true, 6, 50, 0},
    {"300.2", true, 255, 2, 0},
    {"1.256.4294967296", true, 1, 255, 255},
    {"9", false, 0, 0, 0},
    {"9.5.1.2", false, 0, 0, 0},
    {"9.x", false, 0, 0, 0},
    {"", false, 0, 0, 0},
    {"9.5.", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    cXmlReader reader(QStringLiteral("<talvo/>"));
    reader.readNext();
    reader.readNext();
    EXPECT_EQ(reader.SetFileVersion(c.text), c.ok) << c.text;
    EXPECT_EQ(reader.hasError(), !c.ok) << c.text;
    EXPECT_EQ(int(reader.FileMajor), c.major) << c.text;
    EXPECT_EQ(int(reader.FileMinor), c.minor) << c.text;
    EXPECT_EQ(int(reader.FilePatch), c.patch) << c.text;
    if (!c.ok) {
      EXPECT_EQ(reader.errorString(), QString("invalid file version: %1").arg(c.text));
    }
  }
}

// ---- Reading elements: warnings, skipping, report ----

TEST(ParseXmlReader, ElementReaderPatternProducesWarningsWithLines)
{
  const QString text = QStringLiteral(
    "<talvo>\n"
    "<wire flag=\"Yes\" count=\"1\" odd=\"x\">\n"
    "<a/>\n"
    "<b><c/></b>\n"
    "<d/>\n"
    "</wire>\n"
    "<after/>\n"
    "</talvo>\n");
  cXmlReader reader(text);
  MoveTo(reader, "wire");
  const QXmlStreamAttributes attributes = reader.attributes();
  for (int i = attributes.size() - 1; i >= 0; --i) {
    const QStringRef name = attributes[i].name();
    if (name == QLatin1String("flag")) {
      bool flag = false;
      if (!XmlGetBool(attributes[i].value(), flag))
        XmlWarnInvalidValue(reader, name.toString(), attributes[i].value().toString());
    } else if (name == QLatin1String("count")) {
      int count = 0;
      EXPECT_TRUE(XmlGetInt(attributes[i].value(), count));
    } else {
      XmlWarnUnknownAttribute(reader, name.toString());
    }
  }
  XmlSkipChildElements(reader);
  EXPECT_TRUE(reader.isEndElement());
  EXPECT_EQ(reader.name(), QLatin1String("wire"));
  EXPECT_FALSE(reader.hasError());

  // The reader goes on after the skipped element.
  ASSERT_TRUE(XmlReadNextInElement(reader));  // the line feed
  while (XmlReadNextInElement(reader) && !reader.isStartElement()) {
  }
  EXPECT_EQ(reader.name(), QLatin1String("after"));

  EXPECT_EQ(reader.Warnings, QStringList({"line 2: unknown attribute 'odd' in tag <wire>",
                                          "line 2: invalid value 'Yes' for attribute 'flag' in tag <wire>",
                                          "line 3: skipped unexpected tag <a>"}));
}

TEST(ParseXmlReader, MessagesWordForWord)
{
  cXmlReader reader(QStringLiteral("<talvo>\n\n<layer a=\"1\" b=\"2\"/></talvo>"));
  MoveTo(reader, "layer");
  XmlWarnMissingAttribute(reader, "name");
  XmlWarnRedefinition(reader, "GND");
  XmlWarnUndefinedReference(reader, "signal", "N$1");
  XmlWarnIgnoredAttribute(reader, XmlAttribute("x", 5));
  XmlAddWarning(reader, "free line", false);
  XmlAddWarning(reader, "given line", true, 17);
  XmlCheckAttributes(reader);
  EXPECT_EQ(reader.Warnings, QStringList({
                               "line 3: missing attribute 'name' in tag <layer>",
                               "line 3: ignoring redefinition of GND in tag <layer>",
                               "line 3: attribute 'signal' references undefined object 'N$1' in tag <layer>",
                               "line 3: ignoring attribute  x=\"5\" in tag <layer>",
                               "free line",
                               "line 17: given line",
                               "line 3: unknown attribute 'b' in tag <layer>",
                               "line 3: unknown attribute 'a' in tag <layer>",
                             }));

  struct ErrorCase
  {
    void (*raise)(cXmlReader&);
    const char* message;
  } errors[] = {
    {[](cXmlReader& r) { XmlRaiseInvalidAttribute(r, "name"); }, "invalid/missing attribute 'name' in tag <layer>"},
    {[](cXmlReader& r) { XmlRaiseRedefinition(r, "GND"); }, "redefinition of name 'GND' in tag <layer>"},
    {[](cXmlReader& r) { XmlRaiseUndefinedReference(r, "element", "U1"); },
     "attribute 'element' references undefined object 'U1' in tag <layer>"},
    {[](cXmlReader& r) { XmlRaiseError(r, "Can't handle file format!"); }, "Can't handle file format!"},
  };
  for (const ErrorCase& c : errors) {
    cXmlReader r(QStringLiteral("<talvo><layer/><more/></talvo>"));
    MoveTo(r, "layer");
    c.raise(r);
    EXPECT_TRUE(r.hasError());
    EXPECT_EQ(r.errorString(), QString(c.message));
    // Once stopped, walking ends at once.
    EXPECT_FALSE(XmlReadNextInElement(r));
  }
}

TEST(ParseXmlReader, ReportListsWarningsThenError)
{
  {
    cXmlReader reader(QStringLiteral("<talvo/>"));
    reader.readNext();
    EXPECT_EQ(XmlGetReport(reader), QString());
  }
  {
    cXmlReader reader(QStringLiteral("<talvo>\n<x a=\"1\"/></talvo>"));
    MoveTo(reader, "x");
    XmlCheckAttributes(reader);
    XmlAddWarning(reader, "second", false);
    EXPECT_EQ(XmlGetReport(reader), QString("Warning(s):\n\nline 2: unknown attribute 'a' in tag <x>\nsecond\n\n"));
    XmlRaiseError(reader, "This is not an Talvo file.");
    EXPECT_EQ(XmlGetReport(reader),
              QString("Warning(s):\n\nline 2: unknown attribute 'a' in tag <x>\nsecond\n\n"
                      "Error:\n\nline 2, column %1: This is not an Talvo file.\n")
                .arg(reader.columnNumber()));
  }
  {
    // A malformed document reports the stream's own error.
    cXmlReader reader(QStringLiteral("<talvo><a></b></talvo>"));
    while (!reader.atEnd())
      reader.readNext();
    const QString report = XmlGetReport(reader);
    EXPECT_TRUE(report.startsWith("Error:\n\nline 1, column ")) << report.toStdString();
    EXPECT_TRUE(report.endsWith("\n"));
  }
}

TEST(ParseXmlReader, ElementTextAndSkipWithoutWarning)
{
  cXmlReader reader(QStringLiteral("<talvo><description>a &lt;b&gt; c</description><x><y/></x><z/></talvo>"));
  MoveTo(reader, "description");
  EXPECT_EQ(XmlReadElementText(reader), QString("a <b> c"));
  MoveTo(reader, "x");
  XmlSkipElement(reader, false);
  EXPECT_TRUE(reader.isEndElement());
  EXPECT_EQ(reader.name(), QLatin1String("x"));
  EXPECT_TRUE(reader.Warnings.isEmpty());
}

// ---- Number formatting ----

TEST(ParseXmlFormat, CoordinatesAreExactMillimetres)
{
  struct Case
  {
    int units;
    const char* text;
  } cases[] = {
    {0, "0"},
    {1, "0.000003125"},
    {-1, "-0.000003125"},
    {31, "0.000096875"},
    {32, "0.0001"},
    {16000, "0.05"},
    {320000, "1"},
    {-8128000, "-25.4"},
    {640000000, "2000"},
    {320033, "1.000103125"},
    {INT_MAX, "6710.886396875"},
    {INT_MIN, "-6710.8864"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatCoordinate(c.units), QString(c.text)) << c.units;
    EXPECT_EQ(XmlCoordinate("x", c.units), QString(" x=\"%1\"").arg(c.text)) << c.units;
  }
}

TEST(ParseXmlFormat, EveryCoordinateReadsBackExactly)
{
  // Every residue of 32 and every digit count, positive and negative.
  for (int64_t v = -640000000; v <= 640000000; v += 987654 + 31) {
    for (int delta = 0; delta < 64; ++delta) {
      const int value = int(qBound<int64_t>(-640000000, v + delta, 640000000));
      const QString text = FormatCoordinate(value);
      int back = 0;
      ASSERT_TRUE(XmlGetCoordinate(QStringRef(&text), back)) << value << " " << text.toStdString();
      ASSERT_EQ(back, value) << text.toStdString();
    }
  }
}

TEST(ParseXmlFormat, FormattersReturnIndependentValues)
{
  const QString first = XmlCoordinate("x1", 320000);
  const QString second = XmlCoordinate("x2", -16000, 0);
  const QString third = FormatCoordinate(1);
  const QString fourth = FormatCoordinate(2);
  EXPECT_EQ(first, QString(" x1=\"1\""));
  EXPECT_EQ(second, QString(" x2=\"-0.05\""));
  EXPECT_EQ(third, QString("0.000003125"));
  EXPECT_EQ(fourth, QString("0.00000625"));
  // A long attribute name is written whole.
  const QByteArray longName(120, 'n');
  EXPECT_EQ(XmlCoordinate(longName.constData(), 32), QString(" %1=\"0.0001\"").arg(QString(longName)));
}

TEST(ParseXmlFormat, RealsWithoutTrailingZeros)
{
  struct Case
  {
    double value;
    int precision;
    const char* text;
  } cases[] = {
    {0, 6, "0"},           {100, 6, "100"},          {1.5, 6, "1.5"},
    {-2.25, 6, "-2.25"},   {0.1234567, 6, "0.123457"}, {1e-7, 6, "0"},
    {10.5, 1, "10.5"},     {0.000000000001, 12, "0.000000000001"},
    {123456789.0, 6, "123456789"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatReal(c.value, c.precision), QString(c.text)) << c.value;
    EXPECT_EQ(XmlAttribute("r", c.value, c.precision), QString(" r=\"%1\"").arg(c.text)) << c.value;
  }
  EXPECT_EQ(XmlAttribute("r", 2.5), QString(" r=\"2.5\""));
}

// ---- Attribute formatters ----

TEST(ParseXmlFormat, DefaultsAreLeftOut)
{
  static const char* const styles[] = {"continuous", "longdash", "shortdash", "dashdot", nullptr};
  struct Case
  {
    QString text;
    const char* expected;
  } cases[] = {
    {XmlAttribute("name", QString("GND"), QString("GND")), ""},
    {XmlAttribute("name", QString(""), QString("")), ""},
    {XmlAttribute("name", QString(""), QString()), " name=\"\""},
    {XmlAttribute("name", QString("A"), QString()), " name=\"A\""},
    {XmlAttribute("name", QString("A"), QString("B")), " name=\"A\""},
    {XmlAttribute("layer", 16), " layer=\"16\""},
    {XmlIntAttribute("rank", 0, 0), ""},
    {XmlIntAttribute("rank", -3, 0), " rank=\"-3\""},
    {XmlEnumAttribute("pour", 1, 1), ""},
    {XmlEnumAttribute("pour", 0, 1), " pour=\"no\""},
    {XmlEnumAttribute("thermals", 1, 0), " thermals=\"yes\""},
    {XmlEnumAttribute("always", 0, -1), " always=\"no\""},
    {XmlEnumAttribute("always", 1, -1), " always=\"yes\""},
    {XmlEnumAttribute("style", 0, styles, 0), ""},
    {XmlEnumAttribute("style", 3, styles, 0), " style=\"dashdot\""},
    {XmlEnumAttribute("style", 0, styles, -1), " style=\"continuous\""},
    {XmlRealAttribute("ratio", 8, 8), ""},
    {XmlRealAttribute("ratio", 8.5, 8), " ratio=\"8.5\""},
    {XmlRealAttribute("ratio", std::nan(""), std::nan("")), " ratio=\"nan\""},
    {XmlCoordinate("width", 0, 0), ""},
    {XmlCoordinate("width", 4064, 0), " width=\"0.0127\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.text, QString(c.expected));
}

TEST(ParseXmlFormat, WriteAllAttributesSwitchKeepsDefaults)
{
  XmlWriteAllAttributes = true;
  EXPECT_EQ(XmlAttribute("name", QString("A"), QString("A")), QString(" name=\"A\""));
  EXPECT_EQ(XmlIntAttribute("rank", 0, 0), QString(" rank=\"0\""));
  EXPECT_EQ(XmlCoordinate("width", 0, 0), QString(" width=\"0\""));
  EXPECT_EQ(XmlRotationAttribute("rot", tRotation()), QString(" rot=\"R0\""));
  XmlWriteAllAttributes = false;
  EXPECT_EQ(XmlIntAttribute("rank", 0, 0), QString());
}

TEST(ParseXmlFormat, RotationTexts)
{
  struct Case
  {
    uint16_t word;
    const char* expected;
  } cases[] = {
    {0, ""},
    {1024, " rot=\"R90\""},
    {0x1000, " rot=\"MR0\""},
    {0x1000 | 1024, " rot=\"MR90\""},
    {256, " rot=\"R22.5\""},
    {0x4000 | 1024, " rot=\"SR90\""},
    {0x4000, " rot=\"SR0\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(XmlRotationAttribute("rot", tRotation(c.word)), QString(c.expected)) << c.word;
}

TEST(ParseXmlFormat, AttributeValuesReadBackUnchanged)
{
  struct Case
  {
    QString value;
    const char* written;
    QString readBack;
    int droppedMessages;
  } cases[] = {
    {"a<b>&\"c'", " v=\"a&lt;b&gt;&amp;&quot;c'\"", "a<b>&\"c'", 0},
    {"tab\there", " v=\"tab&#9;here\"", "tab\there", 0},
    {"two\nlines\r\n", " v=\"two&#10;lines&#13;&#10;\"", "two\nlines\r\n", 0},
    {QString("x") + QChar(1) + "y" + QChar(0x1f), " v=\"xy\"", "xy", 2},
    {QString("a") + QChar(0xFFFE) + QChar(0xFFFF) + "b", " v=\"ab\"", "ab", 2},
    {QString::fromUtf8("\xc3\xa4\xe2\x82\xac"), " v=\"\xc3\xa4\xe2\x82\xac\"", QString::fromUtf8("\xc3\xa4\xe2\x82\xac"), 0},
  };
  for (const Case& c : cases) {
    QString written;
    const QByteArray err = CaptureStderr([&] { written = XmlAttribute("v", c.value); });
    EXPECT_EQ(written, QString::fromUtf8(c.written));
    EXPECT_EQ(err.count("XML write: dropping invalid character #0x"), c.droppedMessages) << err.constData();
    bool wellFormed = false;
    EXPECT_EQ(ReadBackAttribute(written, &wellFormed), c.readBack);
    EXPECT_TRUE(wellFormed) << written.toStdString();
  }
}

TEST(ParseXmlFormat, ElementTextEscaping)
{
  struct Case
  {
    QString text;
    QString escaped;
    const char* messages;
  } cases[] = {
    {"a<b>&c\"d'", "a&lt;b&gt;&amp;c\"d'", ""},
    {"line1\nline2\tx", "line1\nline2\tx", ""},
    {QString("a") + QChar(1) + "b", "ab", "XML write: dropping invalid character #0x1.\n"},
    {QString(QChar(0x1b)) + QChar(0x7), "", "XML write: dropping invalid character #0x1b.\n"
                                           "XML write: dropping invalid character #0x7.\n"},
  };
  for (const Case& c : cases) {
    QString escaped;
    const QByteArray err = CaptureStderr([&] { escaped = XmlEscape(c.text); });
    EXPECT_EQ(escaped, c.escaped);
    EXPECT_EQ(err, QByteArray(c.messages));
    // Element content reads back as written (without the dropped characters).
    cXmlReader reader(QStringLiteral("<t>") + escaped + QStringLiteral("</t>"));
    MoveTo(reader, "t");
    EXPECT_EQ(XmlReadElementText(reader), c.escaped.isEmpty() ? QString() : QString(c.escaped)
                                                                               .replace("&lt;", "<")
                                                                               .replace("&gt;", ">")
                                                                               .replace("&amp;", "&"));
  }

  // Replacements in this order: "&amp;lt;" gives "&lt;", not "<".
  EXPECT_EQ(XmlUnescape("&amp;lt; &lt;&gt;&amp;"), QString("&lt; <>&"));
}

// ---- Writer ----

TEST(ParseXmlWriter, FlagsResetAndLibraryNames)
{
  QString text;
  cXmlWriter writer(&text, true);
  EXPECT_TRUE(writer.SelectedOnly);
  writer.OmitFilters = true;
  writer.WroteLocked = true;
  writer.LegacyLibraries = true;
  writer.SetLibraryName("rcl", "urn:1", "rcl");
  writer.SetLibraryName("rcl", "urn:2", "rcl_2");
  EXPECT_EQ(writer.GetLibraryName("rcl", "urn:2"), QString("rcl_2"));
  EXPECT_EQ(writer.GetLibraryName("rcl", "urn:3"), QString());
  EXPECT_TRUE(writer.IsLibraryNameUsed("rcl_2"));
  EXPECT_FALSE(writer.IsLibraryNameUsed("urn:1"));

  writer.Reset();
  EXPECT_TRUE(writer.SelectedOnly);
  EXPECT_FALSE(writer.OmitFilters);
  EXPECT_FALSE(writer.WroteLocked);
  EXPECT_FALSE(writer.LegacyLibraries);
  EXPECT_FALSE(writer.IsLibraryNameUsed("rcl"));

  writer << "<a" << XmlAttribute("v", QString::fromUtf8("\xc3\xa4")) << "/>\n";
  writer.flush();
  EXPECT_EQ(text, QString::fromUtf8("<a v=\"\xc3\xa4\"/>\n"));
}

TEST(ParseXmlWriter, FileTargetIsUtf8)
{
  const QString path = TalvoTest::NewTempDir("writer") + "/out.xml";
  FILE* file = fopen(path.toLocal8Bit().constData(), "w+b");
  ASSERT_NE(file, nullptr);
  {
    cXmlWriter writer(file, false);
    EXPECT_FALSE(writer.SelectedOnly);
    writer << "<t" << XmlAttribute("name", QString::fromUtf8("\xce\xa9\xe2\x82\xac")) << ">"
           << XmlEscape(QString::fromUtf8("\xc3\xbc<")) << "</t>\n";
  }
  fclose(file);
  EXPECT_EQ(TalvoTest::ReadFile(path), QByteArray("<t name=\"\xce\xa9\xe2\x82\xac\">\xc3\xbc&lt;</t>\n"));
}

TEST(ParseXmlWriter, SelectedOnlyWritesMarkedObjects)
{
  struct Case
  {
    bool selectedOnly;
    uint32_t flags;
    bool narrow;
    bool skipped;
  } cases[] = {
    {false, 0, false, false},       {true, 0, false, true},          {true, 0x001, false, false},
    {true, 0x002, true, false},     {true, 0x400, false, false},     {true, 0x400, true, true},
    {true, 0x800, true, false},     {true, 0x0F0, false, true},      {true, 0x300, false, true},
    {true, 0x800000, false, true},
  };
  for (const Case& c : cases) {
    oProbeObject object;
    object.name = "P";
    object.SetFlags(c.flags);
    QString text;
    cXmlWriter writer(&text, c.selectedOnly);
    EXPECT_EQ(XmlWriteMode(writer, &object, c.narrow), c.skipped) << std::hex << c.flags;
    object.WriteXml(writer);
    writer.flush();
    if (!c.narrow) {
      EXPECT_EQ(text, c.skipped ? QString() : QString("<probe name=\"P\" x=\"0\"/>\n")) << std::hex << c.flags;
    }
  }
}

TEST(ParseXmlWriter, GroupReferencesNameEveryGroup)
{
  const std::unique_ptr<oBoardGroup> g1 = NamedGroup(QStringLiteral("G1"));
  const std::unique_ptr<oBoardGroup> ab = NamedGroup(QStringLiteral("A&B"));

  oProbeObject object;
  object.x = -320000;
  EXPECT_EQ(XmlGroupRefsAttribute("grouprefs", ' ', &object), QString());

  object.groups = {g1.get()};
  EXPECT_EQ(XmlGroupRefsAttribute("grouprefs", ' ', &object), QString(" grouprefs=\"G1\""));

  object.groups = {g1.get(), ab.get()};
  const QString text = XmlGroupRefsAttribute("grouprefs", ' ', &object);
  // Sorted, whatever the order of the set: the same drawing gives the same bytes.
  EXPECT_EQ(text, QString(" grouprefs=\"A&amp;B G1\""));

  QString document;
  {
    cXmlWriter writer(&document, false);
    object.WriteXml(writer);
  }
  bool wellFormed = false;
  QXmlStreamReader reader(document);
  while (!reader.atEnd() && !reader.isStartElement())
    reader.readNext();
  const QStringList names = reader.attributes().value("grouprefs").toString().split(' ');
  EXPECT_EQ(QSet<QString>(names.begin(), names.end()), QSet<QString>({"G1", "A&B"}));
  EXPECT_EQ(reader.attributes().value("x"), QLatin1String("-1"));
  while (!reader.atEnd())
    reader.readNext();
  wellFormed = !reader.hasError();
  EXPECT_TRUE(wellFormed);
}
