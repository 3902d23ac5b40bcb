// SPICE pin mapping: pin orders, validity, the <spice> element read and
// written back.

#include "parsexml.h"
#include "spicepinmap.h"

#include <gtest/gtest.h>

#include <memory>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
struct tSpiceRead
{
  std::shared_ptr<oSpicePinMapping> mapping;
  QStringList warnings;
  bool error = false;
};

tSpiceRead ReadSpice(const QString& element)
{
  tSpiceRead result;
  cXmlReader reader(element);
  reader.readNextStartElement();
  result.mapping = ReadSpiceXml(reader, nullptr);
  result.warnings = reader.Warnings;
  result.error = reader.hasError();
  return result;
}

QString Written(const oAny& object)
{
  QString text;
  cXmlWriter writer(&text, false);
  object.WriteXml(writer);
  writer.flush();
  return text;
}

TEST(SpicePinMappingTest, ElementsReadAndWriteBackUnchanged)
{
  const char* const cases[] = {
      // Not made by the user: neither flag is written.
      "<spice>\n<pinmapping>\n<pinmap gate=\"G1\" pin=\"A\" pinorder=\"2\"/>\n"
      "<pinmap gate=\"G1\" pin=\"B\" pinorder=\"1\"/>\n</pinmapping>\n</spice>\n",
      // User mapping with both flags, a prefix, gates and pins in order, and a model.
      "<spice>\n<pinmapping isusermap=\"yes\" isdevicewide=\"no\" spiceprefix=\"X\">\n"
      "<pinmap gate=\"A\" pin=\"IN\" pinorder=\"3\"/>\n<pinmap gate=\"A\" pin=\"OUT\" pinorder=\"1\"/>\n"
      "<pinmap gate=\"B\" pin=\"VCC\" pinorder=\"2\"/>\n</pinmapping>\n"
      "<model name=\"AMP\">\n.SUBCKT AMP 1 2 3\nR1 1 2 1k &amp; more &lt;x&gt;\n.ENDS</model>\n</spice>\n",
  };
  for (const char* text : cases)
  {
    SCOPED_TRACE(text);
    const tSpiceRead r = ReadSpice(QString::fromUtf8(text));
    ASSERT_TRUE(r.mapping);
    EXPECT_FALSE(r.error);
    EXPECT_TRUE(r.warnings.isEmpty()) << r.warnings.join('\n').toStdString();
    EXPECT_EQ(Written(*r.mapping).toStdString(), std::string(text));
  }
}

TEST(SpicePinMappingTest, FlagsAndDefaultsWhenRead)
{
  // Without isdevicewide the mapping is device wide; without pinorder a pin maps to 1.
  tSpiceRead r = ReadSpice("<spice><pinmapping spiceprefix=\"q\"><pinmap gate=\"g\" pin=\"p\"/></pinmapping></spice>");
  ASSERT_TRUE(r.mapping);
  EXPECT_TRUE(r.mapping->IsDeviceWide());
  EXPECT_FALSE(r.mapping->IsUserMap());
  EXPECT_EQ(r.mapping->GetPinOrder("G", "P"), 1);
  EXPECT_EQ(r.mapping->GetSpicePrefix(), "Q");
  EXPECT_EQ(r.mapping->GetPinOrder("H", "P"), -1);
  EXPECT_EQ(r.mapping->GetPinOrder("G", "Q"), -1);

  // Not a user mapping: neither flag is written, so it reads back device
  // wide whatever it was.
  r.mapping->SetDeviceWide(false);
  const tSpiceRead again = ReadSpice(Written(*r.mapping));
  ASSERT_TRUE(again.mapping);
  EXPECT_TRUE(again.mapping->IsDeviceWide());

  // A later pinmap for the same pin replaces the earlier one.
  r = ReadSpice("<spice><pinmapping><pinmap gate=\"G\" pin=\"P\" pinorder=\"4\"/>"
                "<pinmap gate=\"G\" pin=\"P\" pinorder=\"7\"/></pinmapping></spice>");
  EXPECT_EQ(r.mapping->GetPinOrder("G", "P"), 7);
}

TEST(SpicePinMappingTest, FaultsAreWarningsAndKeepDefaults)
{
  struct tCase
  {
    const char* element;
    const char* warning;
  };
  const tCase cases[] = {
      {"<spice><pinmapping isusermap=\"maybe\"><pinmap gate=\"G\" pin=\"P\" pinorder=\"1\"/></pinmapping></spice>",
       "invalid value 'maybe' for attribute 'isusermap' in tag <pinmapping>"},
      {"<spice><pinmapping colour=\"red\"><pinmap gate=\"G\" pin=\"P\" pinorder=\"1\"/></pinmapping></spice>",
       "unknown attribute 'colour' in tag <pinmapping>"},
      {"<spice><pinmapping><pinmap gate=\"G\" pin=\"P\" pinorder=\"x1\"/></pinmapping></spice>",
       "invalid value 'x1' for attribute 'pinorder' in tag <pinmap>"},
      {"<spice><pinmapping><pinmap gate=\"G\" pin=\"P\" pinorder=\"1\"/><other/></pinmapping></spice>",
       "skipped unexpected tag <other>"},
      {"<spice><pinmapping><pinmap gate=\"G\" pin=\"P\" pinorder=\"1\"/></pinmapping><extra/></spice>",
       "skipped unexpected tag <extra>"},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.element);
    const tSpiceRead r = ReadSpice(QString::fromUtf8(c.element));
    ASSERT_TRUE(r.mapping);
    EXPECT_FALSE(r.error);
    ASSERT_EQ(r.warnings.size(), 1);
    EXPECT_TRUE(r.warnings.first().contains(QString::fromUtf8(c.warning))) << r.warnings.first().toStdString();
    EXPECT_FALSE(r.mapping->IsUserMap());
    EXPECT_TRUE(r.mapping->IsDeviceWide());
    EXPECT_EQ(r.mapping->GetPinOrder("G", "P"), 1);
  }
}

TEST(SpicePinMappingTest, InvalidMappingsAreNotWritten)
{
  oSpicePinMapping empty;
  EXPECT_FALSE(empty.IsValid());
  EXPECT_EQ(Written(empty), "");

  oSpicePinMapping shared;
  shared.SetPinOrder("G", "A", 1);
  shared.SetPinOrder("G", "B", 1);
  EXPECT_FALSE(shared.IsValid());
  EXPECT_EQ(Written(shared), "");

  oSpicePinMapping acrossGates;
  acrossGates.SetPinOrder("G1", "A", 2);
  acrossGates.SetPinOrder("G2", "A", 2);
  EXPECT_FALSE(acrossGates.IsValid());

  acrossGates.SetPinOrder("G2", "A", 3);
  EXPECT_TRUE(acrossGates.IsValid());

  // A writer that leaves SPICE data out writes nothing and records nothing.
  QString text;
  cXmlWriter writer(&text, false);
  writer.OmitSpice = true;
  acrossGates.WriteXml(writer);
  writer.flush();
  EXPECT_EQ(text, "");
  EXPECT_FALSE(writer.WroteSpice);
}

TEST(SpicePinMappingTest, ModelTextIsTidiedOnceAndStaysStable)
{
  struct tCase
  {
    const char* text;
    const char* written;
  };
  const tCase cases[] = {
      {"\n\n.SUBCKT A 1 2\n\nR1 1 2 10\n\n\n\n.ENDS\n\n\n", ".SUBCKT A 1 2\nR1 1 2 10\n.ENDS"},
      {"one\n\n\ntwo", "one\ntwo"},
      {"a < b & c", "a &lt; b &amp; c"},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.text);
    oSpicePinMapping mapping;
    mapping.SetPinOrder("G", "P", 1);
    mapping.SetModelName("M");
    mapping.SetModelText(QString::fromUtf8(c.text));
    const QString first = Written(mapping);
    EXPECT_EQ(first.toStdString(), "<spice>\n<pinmapping>\n<pinmap gate=\"G\" pin=\"P\" pinorder=\"1\"/>\n"
                                   "</pinmapping>\n<model name=\"M\">\n" +
                                       std::string(c.written) + "</model>\n</spice>\n");
    // Read back and written again: the same text.
    const tSpiceRead r = ReadSpice(first);
    ASSERT_TRUE(r.mapping);
    EXPECT_EQ(Written(*r.mapping), first);
  }

  // Without a name or without a text the model is left out.
  oSpicePinMapping noName;
  noName.SetPinOrder("G", "P", 1);
  noName.SetModelText("R1 1 2 1");
  EXPECT_FALSE(Written(noName).contains("<model"));
}

TEST(SpicePinMappingTest, EscapedEntityNamesInTheModelStayLiteral)
{
  // The file holds "&amp;lt;": the model text is "&lt;", not "<".
  const tSpiceRead r = ReadSpice("<spice><pinmapping><pinmap gate=\"G\" pin=\"P\" pinorder=\"1\"/></pinmapping>"
                                 "<model name=\"M\">V1 &amp;lt; &amp;amp; &lt;</model></spice>");
  ASSERT_TRUE(r.mapping);
  EXPECT_EQ(r.mapping->GetModelText(), "V1 &lt; &amp; <");
  EXPECT_EQ(r.mapping->GetModelName(), "M");
}

TEST(SpicePinMappingTest, CompareAssignRenameAndExchange)
{
  oSpicePinMapping a;
  a.SetPinOrder("G", "A", 1);
  a.SetPinOrder("G", "B", 2);
  a.SetUserMap(true);
  a.SetModelName("X");
  oSpicePinMapping b;
  b.SetPinOrder("G", "B", 2);
  b.SetPinOrder("G", "A", 1);
  EXPECT_TRUE(a.PinMapEquals(b));  // flags and texts are not compared
  b.SetPinOrder("G", "A", 3);
  EXPECT_FALSE(a.PinMapEquals(b));
  b.SetPinOrder("G", "A", 1);
  b.SetPinOrder("H", "A", 3);
  EXPECT_FALSE(a.PinMapEquals(b));
  EXPECT_FALSE(b.PinMapEquals(a));

  // Assign copies everything; an empty source clears flags and pins.
  auto source = std::make_shared<oSpicePinMapping>(a);
  oSpicePinMapping c;
  c.SetPinOrder("Z", "Z", 9);
  c.Assign(source);
  EXPECT_TRUE(c.PinMapEquals(a));
  EXPECT_TRUE(c.IsUserMap());
  EXPECT_EQ(c.GetModelName(), "X");
  c.Assign(nullptr);
  EXPECT_TRUE(c.PinOrders().isEmpty());
  EXPECT_FALSE(c.IsUserMap());

  // Renaming: mapped pins move, unmapped ones are dropped, no table drops all.
  oSpicePinMapping r(a);
  const QHash<QString, QString> names{{"A", "IN"}};
  r.RenamePins("G", &names);
  EXPECT_EQ(r.GetPinOrder("G", "IN"), 1);
  EXPECT_EQ(r.GetPinOrder("G", "A"), -1);
  EXPECT_EQ(r.GetPinOrder("G", "B"), -1);
  r.RenamePins("G", nullptr);
  EXPECT_TRUE(r.PinOrders().value("G").isEmpty());
  r.RenamePins("NEW", &names);
  EXPECT_TRUE(r.PinOrders().contains("NEW"));

  // Exchange swaps the whole content.
  oSpicePinMapping e1(a);
  oSpicePinMapping e2;
  e2.SetSpicePrefix("U");
  e1.Exchange(e2);
  EXPECT_TRUE(e2.PinMapEquals(a));
  EXPECT_TRUE(e2.IsUserMap());
  EXPECT_EQ(e1.GetSpicePrefix(), "U");
  EXPECT_TRUE(e1.PinOrders().isEmpty());
}
}  // namespace
