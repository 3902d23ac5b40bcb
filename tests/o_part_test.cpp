// Schematic parts: the <part> element read and written, values and
// attributes, gate-instance lookups, cloud override data, comparison and
// the variant binding.

#include "o_device.h"
#include "o_deviceset.h"
#include "o_gate.h"
#include "o_package3d.h"
#include "o_instance.h"
#include "o_sheet.h"
#include "partfixture.h"
#include "spicepinmap.h"

#include <gtest/gtest.h>

#include <memory>

extern "C" {
int talvo_test_app_kind = 1;
}

using namespace PartTest;

namespace
{
const QString kLib = LibraryText();
// The same library without URN: parts name it by name alone.
const QString kPlainLib = LibraryText("lib", "");
const char* const kDefs = "<variantdef name=\"V1\"/>\n<variantdef name=\"V2\"/>\n";

// The fixture schematic with the library and the variant definitions read.
struct tFixture
{
  tSchematic schematic;
  tRead read;
  explicit tFixture(const QString& parts, const QString& library = kPlainLib)
  {
    read = ReadInto(schematic, library + kDefs + parts);
  }
  oPart* Part(const char* name) const { return schematic.Part(QString::fromLatin1(name)); }
};
}  // namespace

TEST(PartXml, PartsRoundTripByteForByte)
{
  const char* const texts[] = {
      // The canonical empty form: device written also when empty.
      "<part name=\"R1\" library=\"lib\" library_urn=\"urn:qnmk.talvo:library:lib1\" deviceset=\"R\" "
      "device=\"\"/>\n",
      // 3D package, overrides, technology, user value; attributes sorted by name; variants last.
      "<part name=\"R2\" library=\"lib\" library_urn=\"urn:qnmk.talvo:library:lib1\" deviceset=\"R\" "
      "device=\"\" package3d_urn=\"urn:qnmk.talvo:package3d:b1/2\" "
      "override_package3d_urn=\"urn:qnmk.talvo:package3d:other/1\" override_package_urn=\"urn:x:p/1\" "
      "override_locally_modified=\"yes\" technology=\"LS\" value=\"10k\">\n"
      "<attribute name=\"A\" value=\"1\"/>\n<attribute name=\"Z&amp;\" value=\"\"/>\n"
      "<variant name=\"V1\" populate=\"no\"/>\n<variant name=\"V2\" technology=\"\" value=\"22k\"/>\n"
      "</part>\n",
      // No user value: a set empty value is written; the device set's pin mapping is written as child.
      "<part name=\"U1\" library=\"lib\" library_urn=\"urn:qnmk.talvo:library:lib1\" deviceset=\"IC*?\" "
      "device=\"N\" value=\"\">\n<spice>\n<pinmapping>\n<pinmap gate=\"A\" pin=\"A\" pinorder=\"1\"/>\n"
      "<pinmap gate=\"A\" pin=\"B\" pinorder=\"2\"/>\n</pinmapping>\n</spice>\n"
      "<attribute name=\"X\" value=\"y\"/>\n</part>\n",
  };
  for (const char* text : texts)
  {
    SCOPED_TRACE(text);
    tFixture f(QString::fromUtf8(text), kLib);
    ASSERT_TRUE(f.read.error.isEmpty()) << f.read.error.toStdString();
    EXPECT_TRUE(f.read.warnings.isEmpty()) << f.read.warnings.join("\n").toStdString();
    EXPECT_EQ(WriteParts(f.schematic), QString::fromUtf8(text));
  }
}

TEST(PartXml, ReadingFillsTheReaderTablesAndNormalisesNames)
{
  tSchematic schematic;
  cXmlReader* reader = nullptr;
  const tRead read = ReadInto(schematic,
                              kLib + "<part name=\"r1\" library=\"LIB\" deviceset=\"r\" device=\"\" "
                                     "library_urn=\"urn:qnmk.talvo:library:lib1\"/>",
                              "9.6.2", &reader);
  std::unique_ptr<cXmlReader> owner(reader);
  ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
  oPart* part = schematic.Part("R1");
  ASSERT_TRUE(part);
  EXPECT_EQ(part->GetParent(), &schematic);
  EXPECT_EQ(reader->Parts.value("R1"), part);
  EXPECT_TRUE(reader->UnusedParts.contains(part));
  EXPECT_TRUE(reader->ObjectLines.contains(part));
  ASSERT_TRUE(part->GetDevice());
  EXPECT_EQ(part->GetDevice()->GetName(), "");
  // The library's own name is written, not the spelling of the file.
  EXPECT_TRUE(Write(*part).contains("library=\"lib\""));
}

TEST(PartXml, FaultsStopTheReadingOrWarnInTheirOrder)
{
  struct tCase
  {
    const char* part;
    const char* version;
    const char* error;      // "" when the part loads
    const char* warnings;   // joined by "|"
  };
  const tCase cases[] = {
      {"<part name=\"R1\" deviceset=\"R\" device=\"\"/>", "9.6.2", "invalid/missing attribute 'library' in tag <part>",
       "line 1: missing attribute 'library' in tag <part>"},
      // Without a name the name is reported first.
      {"<part deviceset=\"R\" device=\"\"/>", "9.6.2", "invalid/missing attribute 'name' in tag <part>",
       "line 1: missing attribute 'library' in tag <part>"},
      {"<part name=\"R:1\" library=\"lib\" deviceset=\"R\" device=\"\"/>", "6.5", "", ""},
      {"<part name=\"R:1\" library=\"lib\" deviceset=\"R\" device=\"\"/>", "6.50", "invalid/missing attribute 'name' in tag <part>",
       "line 1: invalid value 'R:1' for attribute 'name' in tag <part>"},
      {"<part name=\"R:1\" library=\"lib\" deviceset=\"R\" device=\"\"/>", "7.0", "invalid/missing attribute 'name' in tag <part>",
       "line 1: invalid value 'R:1' for attribute 'name' in tag <part>"},
      {"<part name=\"R 1\" library=\"lib\" deviceset=\"R\" device=\"\"/>", "6.5", "invalid/missing attribute 'name' in tag <part>",
       "line 1: invalid value 'R 1' for attribute 'name' in tag <part>"},
      {"<part name=\"R1\" library=\"lib\" deviceset=\"R\" device=\"\"/><part name=\"r1\" library=\"lib\" "
       "deviceset=\"R\" device=\"\"/>",
       "9.6.2", "redefinition of name 'R1' in tag <part>", ""},
      {"<part name=\"R1\" library=\"lib\" device=\"\"/>", "9.6.2", "invalid/missing attribute 'deviceset' in tag <part>", ""},
      {"<part name=\"R1\" library=\"other\" deviceset=\"R\" device=\"\"/>", "9.6.2",
       "tag <part> references undefined library 'other'", ""},
      {"<part name=\"R1\" library=\"lib\" library_urn=\"urn:x:library:9\" deviceset=\"R\" device=\"\"/>", "9.6.2",
       "tag <part> references undefined library 'lib (id: urn:x:library:9)'", ""},
      {"<part name=\"R1\" library=\"lib\" deviceset=\"C\" device=\"\"/>", "9.6.2",
       "attribute 'deviceset' references undefined object 'C' in tag <part>", ""},
      {"<part name=\"R1\" library=\"lib\" deviceset=\"R\" device=\"X\"/>", "9.6.2",
       "attribute 'device' references undefined object 'X' in tag <part>", ""},
      {"<part name=\"R1\" library=\"lib\" deviceset=\"R\" device=\"\" technology=\"HC\"/>", "9.6.2",
       "attribute 'technology' references undefined object 'HC' in tag <part>", ""},
      // An unknown 3D package and unknown attributes and tags only warn.
      {"<part name=\"R1\" library=\"lib\" deviceset=\"R\" device=\"\" package3d_urn=\"urn:x:package3d:z/1\" "
       "colour=\"red\"><foo/></part>",
       "9.6.2", "",
       "line 1: unknown attribute 'colour' in tag <part>|"
       "line 1: skipped unexpected tag <foo>|"
       "line 1: attribute 'package3d_urn' references undefined object 'urn:x:package3d:z/1' in tag <part>"},
      {"<part name=\"R1\" library=\"lib\" deviceset=\"R\" device=\"\" override_locally_modified=\"maybe\"/>", "9.6.2",
       "", "line 1: invalid value 'maybe' for attribute 'override_locally_modified' in tag <part>"},
      {"<part name=\"R1\" library=\"lib\" deviceset=\"R\" device=\"\"><attribute name=\"a\" value=\"1\"/>"
       "<attribute name=\"A\" value=\"2\"/></part>",
       "9.6.2", "redefinition of name 'A' in tag <attribute>", ""},
      {"<part name=\"R1\" library=\"lib\" deviceset=\"R\" device=\"\"><attribute value=\"1\"/></part>", "9.6.2", "",
       "line 1: missing attribute 'name' in tag <attribute>"},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.part);
    SCOPED_TRACE(c.version);
    tSchematic schematic;
    // The library on one line, so that the line numbers are those of the part.
    // A library without URN (parts then name it by its name alone), on one
    // line, so that the line numbers are those of the part.
    const QString head = QString(LibraryText("lib", "") + kDefs).replace('\n', ' ');
    const tRead read = ReadInto(schematic, head + QString::fromUtf8(c.part), c.version);
    EXPECT_EQ(read.error, QString::fromUtf8(c.error));
    QStringList warnings = read.warnings;
    EXPECT_EQ(warnings.join("|"), QString::fromUtf8(c.warnings));
    if (*c.error)
    {
      // The failing part is never added.
      EXPECT_LE(schematic.parts.Count(), 1);
    }
    else
      EXPECT_EQ(schematic.parts.Count(), 1);
  }
}

TEST(PartXml, ValueAndSpiceRulesOfTheWriter)
{
  // A user-value part with an empty value is written without one.
  tFixture f("<part name=\"R1\" library=\"lib\" deviceset=\"R\" device=\"\" value=\"\"/>"
             "<part name=\"U1\" library=\"lib\" deviceset=\"IC*?\" device=\"N\"><attribute name=\"K\" value=\"1\"/>"
             "</part>");
  ASSERT_TRUE(f.read.error.isEmpty()) << f.read.error.toStdString();
  EXPECT_FALSE(Write(*f.Part("R1")).contains("value="));

  // The device set's mapping, written for the part, reads back as the part's own.
  oPart* u1 = f.Part("U1");
  EXPECT_FALSE(u1->GetOwnSpicePinMapping());
  const QString written = Write(*u1);
  EXPECT_TRUE(written.contains("<spice>"));
  tSchematic again;
  const tRead read = ReadInto(again, kPlainLib + written);
  ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
  ASSERT_TRUE(again.Part("U1")->GetOwnSpicePinMapping());
  EXPECT_TRUE(again.Part("U1")->HasOwnValidSpicePinMapping());

  // Writers for older versions leave SPICE data and 3D packages out; mapped library names.
  tWriteOptions options;
  options.omitSpice = true;
  options.omit3dPackages = true;
  options.legacyLibraries = true;
  EXPECT_EQ(Write(*u1, options), "<part name=\"U1\" library=\"lib\" deviceset=\"IC*?\" device=\"N\">\n"
                                  "<attribute name=\"K\" value=\"1\"/>\n</part>\n");
}

TEST(PartValues, DisplayValueFollowsTheUserValueFlag)
{
  tFixture f("<part name=\"R1\" library=\"lib\" deviceset=\"R\" device=\"\"/>"
             "<part name=\"U1\" library=\"lib\" deviceset=\"IC*?\" device=\"N\" technology=\"HC\"/>");
  ASSERT_TRUE(f.read.error.isEmpty()) << f.read.error.toStdString();
  oPart* r1 = f.Part("R1");
  oPart* u1 = f.Part("U1");
  EXPECT_EQ(r1->GetDisplayText(), "");
  EXPECT_EQ(u1->GetDisplayText(), "ICHCN");
  EXPECT_EQ(u1->GetOwnValue(), "ICHCN");
  EXPECT_TRUE(u1->GetOwnValueText().isNull());

  // Setting exactly the shown text changes and reports nothing.
  f.schematic.notifications.clear();
  EXPECT_FALSE(u1->ChangeValue("ICHCN"));
  EXPECT_TRUE(f.schematic.notifications.isEmpty());
  EXPECT_TRUE(u1->ChangeValue("74HC00"));
  EXPECT_EQ(u1->GetDisplayText(), "74HC00");
  EXPECT_EQ(f.schematic.notifications, QStringList{"25 74HC00"});
}

TEST(PartValues, ChangingTheValueUnderAVariantChangesThatEntryAndEqualOnes)
{
  tFixture f("<variantdef name=\"V3\"/><part name=\"R1\" library=\"lib\" deviceset=\"R\" device=\"\" value=\"1k\">"
             "<variant name=\"V1\" value=\"2k\"/><variant name=\"V2\" value=\"2k\"/>"
             "<variant name=\"V3\" value=\"3k\"/></part>");
  ASSERT_TRUE(f.read.error.isEmpty()) << f.read.error.toStdString();
  oPart* part = f.Part("R1");
  part->ApplyVariant(f.schematic.Definition("V1"), false);
  EXPECT_EQ(part->GetDisplayText(), "2k");
  EXPECT_TRUE(part->ChangeValue("4k7"));
  EXPECT_EQ(part->FindVariant("v1")->GetValue(), "4k7");
  EXPECT_EQ(part->FindVariant("V2")->GetValue(), "4k7");
  EXPECT_EQ(part->FindVariant("V3")->GetValue(), "3k");
  EXPECT_EQ(part->GetOwnValueText(), "1k");

  // A definition without an entry of the part binds the own values again.
  oVariantDef other;
  other.SetName("V9");
  part->ApplyVariant(&other, false);
  EXPECT_EQ(part->GetDisplayText(), "1k");
  EXPECT_EQ(part->GetBoundEntry(), nullptr);
  // The own value and technology are written, never those of the applied entry.
  part->ApplyVariant(f.schematic.Definition("V3"), false);
  EXPECT_TRUE(Write(*part).startsWith("<part name=\"R1\" library=\"lib\" deviceset=\"R\" device=\"\" value=\"1k\">"));
}

TEST(PartAttributes, LookupMapAndChanges)
{
  tFixture f("<part name=\"R1\" library=\"lib\" deviceset=\"R\" device=\"\"><attribute name=\"OWN\" value=\"o\"/>"
             "</part>");
  ASSERT_TRUE(f.read.error.isEmpty()) << f.read.error.toStdString();
  oPart* part = f.Part("R1");
  EXPECT_EQ(part->GetAttributeValue("OWN", false, false), "o");
  EXPECT_EQ(part->GetAttributeValue("TOL", false, false), "5%");
  EXPECT_TRUE(part->GetAttributeValue("NONE", false, false).isNull());
  EXPECT_TRUE(part->GetAttributeValue("VALUE", false, true).isNull());
  EXPECT_EQ(part->GetAttributes(true, false), (tAttributeMap{{"OLD", "x"}, {"OWN", "o"}, {"TOL", "5%"}}));

  // Text variables of the part.
  EXPECT_EQ(part->GetAttributeValue("PART", QString(), 0), "R1");
  EXPECT_EQ(part->GetAttributeValue("TOL", QString(), 0), "5%");

  // A value equal to the device's removes the own attribute instead of storing it.
  part->SetAttribute("TOL", "1%");
  EXPECT_EQ(part->Attributes().value("TOL"), "1%");
  part->SetAttribute("TOL", "5%");
  EXPECT_FALSE(part->Attributes().contains("TOL"));

  // A rename whose device value equals the value leaves neither name.
  part->SetAttribute("TOL", "2%");
  f.schematic.notifications.clear();
  part->SetAttribute("TOL2", "5%", "TOL");
  EXPECT_FALSE(part->Attributes().contains("TOL"));
  EXPECT_FALSE(part->Attributes().contains("TOL2"));
  EXPECT_EQ(f.schematic.notifications, QStringList{"21 TOL2 5% TOL"});
  // A plain rename keeps the value under the new name.
  part->SetAttribute("OWN2", "o", "OWN");
  EXPECT_FALSE(part->Attributes().contains("OWN"));
  EXPECT_EQ(part->Attributes().value("OWN2"), "o");

  // Removing with an empty name sends nothing.
  f.schematic.notifications.clear();
  part->SetAttributeValue("X", "1");
  EXPECT_TRUE(part->RemoveAttribute(""));
  EXPECT_EQ(f.schematic.notifications, QStringList{"21 X 1"});
  EXPECT_TRUE(part->RemoveAttribute("X"));
  EXPECT_FALSE(part->Attributes().contains("X"));
  EXPECT_EQ(f.schematic.notifications.last(), "22 X");
}

namespace
{
// A sheet of the fixture schematic on which gates of a part are placed.
struct tPlacement
{
  oSheet* sheet;
  explicit tPlacement(oSchematic& schematic) : sheet(new oSheet(&schematic))
  {
    schematic.Sheets().Insert(sheet);
  }
  oInstance* Place(oPart* part, const oGate* gate)
  {
    oInstance* instance = new oInstance(sheet);
    instance->SetPlacement(0, 0, tRotation(), part, const_cast<oGate*>(gate));
    sheet->Instances().Insert(instance);
    return instance;
  }
  void Remove(oInstance* instance)
  {
    sheet->Instances().TakeAny(instance);
    delete instance;
  }
};
}  // namespace

TEST(PartInstances, GateLookupsAndMustCount)
{
  tFixture f("<part name=\"U1\" library=\"lib\" deviceset=\"IC*?\" device=\"N\"/>");
  ASSERT_TRUE(f.read.error.isEmpty()) << f.read.error.toStdString();
  oPart* part = f.Part("U1");
  const oDeviceSet* set = part->GetDeviceSet();
  const oGate* a = set->FindGate("A");
  const oGate* b = set->FindGate("B");
  tPlacement placement(f.schematic);

  // Nothing placed.
  EXPECT_EQ(part->FindInstanceByGateName(""), nullptr);
  EXPECT_EQ(part->CountMustInstances(), 0);

  oInstance* ib = placement.Place(part, b);
  oInstance* ia = placement.Place(part, a);
  EXPECT_EQ(part->FindInstance(a), ia);
  EXPECT_EQ(part->FindInstanceByGateName("B"), ib);
  // The empty name finds the only gate that is not of add level request.
  EXPECT_EQ(part->FindInstanceByGateName(""), ia);
  EXPECT_EQ(part->GetInstances().size(), 2);
  // A placed request gate makes the count 0.
  EXPECT_EQ(part->CountMustInstances(), 0);
  placement.Remove(ib);
  EXPECT_EQ(part->CountMustInstances(), 1);

  // Without an edited sheet the part measures nothing.
  const tRect rect = part->GetBoundingRect();
  EXPECT_TRUE(rect.IsEmpty());
  EXPECT_EQ(rect.x1, 640000000);
}

TEST(PartInstances, EmptyGateNameWithTwoNonRequestGatesFindsNothing)
{
  tFixture f("<part name=\"U1\" library=\"lib\" deviceset=\"IC*?\" device=\"N\"/>");
  oPart* part = f.Part("U1");
  oGate* b = part->GetDeviceSet()->FindGate("B");
  b->SetAddLevel(GATE_ADD_CAN);
  tPlacement placement(f.schematic);
  placement.Place(part, part->GetDeviceSet()->FindGate("A"));
  EXPECT_EQ(part->FindInstanceByGateName(""), nullptr);
  b->SetAddLevel(GATE_ADD_REQUEST);
}

TEST(PartAttributes, GlobalAttributesOfTheSchematicComeBetweenOwnAndDeviceAttributes)
{
  tFixture f("<part name=\"U1\" library=\"lib\" deviceset=\"IC*?\" device=\"N\"/>");
  ASSERT_TRUE(f.read.error.isEmpty()) << f.read.error.toStdString();
  oPart* part = f.Part("U1");
  f.schematic.GlobalAttributes().insert("PROJECT", "P1");
  f.schematic.GlobalAttributes().insert("OWN", "global");
  part->SetAttributeValue("OWN", "own");

  EXPECT_EQ(part->GetAttributeValue("PROJECT", false, false), "P1");
  EXPECT_TRUE(part->GetAttributeValue("PROJECT", true, false).isNull());  // globals skipped
  EXPECT_EQ(part->GetAttributeValue("OWN", false, false), "own");
  const tAttributeMap all = part->GetAttributes(false, false, nullptr);
  EXPECT_EQ(all.value("PROJECT"), "P1");
  EXPECT_EQ(all.value("OWN"), "own");
  EXPECT_FALSE(part->GetAttributes(true, false, nullptr).contains("PROJECT"));
}

TEST(PartCompare, EqualityIgnoresSpiceAndOverrideData)
{
  tFixture f("<part name=\"U1\" library=\"lib\" deviceset=\"IC*?\" device=\"N\"/>");
  oPart* part = f.Part("U1");
  std::unique_ptr<oPart> copy(static_cast<oPart*>(part->Duplicate()));
  copy->SetOverrideData("urn:a:package3d:x/1", "urn:b", true);
  copy->SetOwnSpicePinMapping(std::make_shared<oSpicePinMapping>());
  EXPECT_TRUE(part->IsEqual(*copy));
  copy->SetAttributes({{"A", "1"}});
  EXPECT_FALSE(part->IsEqual(*copy));
}

TEST(PartInfo, InfoTextItems)
{
  tFixture f("<part name=\"R1\" library=\"lib\" deviceset=\"R\" device=\"\" value=\"1k\" "
             "package3d_urn=\"urn:qnmk.talvo:package3d:b1/2\"/>");
  ASSERT_TRUE(f.read.error.isEmpty()) << f.read.error.toStdString();
  EXPECT_EQ(f.Part("R1")->GetInfoText(), "Part: R1, , lib, P, BODY, Value: 1k");
  // A device without package and without 3D package: three items after "Part: ".
  oPart bare;
  bare.SetName("X1");
  oDevice device;
  bare.SetDevice(&device);
  EXPECT_EQ(bare.GetInfoText(), "Part: X1, , ");
}

TEST(PartOverrides, PackageAndDeviceChangesTouchTheOverrideData)
{
  tFixture f("<part name=\"R1\" library=\"lib\" deviceset=\"R\" device=\"\" "
             "override_package3d_urn=\"urn:qnmk.talvo:package3d:b1/1\"/>"
             "<part name=\"U1\" library=\"lib\" deviceset=\"IC*?\" device=\"N\" "
             "override_package3d_urn=\"urn:qnmk.talvo:package3d:zz/1\"/>");
  ASSERT_TRUE(f.read.error.isEmpty()) << f.read.error.toStdString();
  oPart* r1 = f.Part("R1");
  oPackage3d* body = r1->GetLibrary()->FindPackage3d("urn:qnmk.talvo:package3d:b1/2", true);
  ASSERT_TRUE(body);
  EXPECT_TRUE(r1->IsPackage3dOverridden());
  // The same item in a version at least that of the override clears the override data.
  r1->SetPackage3d(body);
  EXPECT_TRUE(r1->GetOverridePackage3dUrn().isEmpty());
  EXPECT_FALSE(r1->IsPackage3dOverridden());

  // Another package marks an overridden part as locally modified.
  oPart* u1 = f.Part("U1");
  EXPECT_FALSE(u1->GetOverrideLocallyModified());
  u1->SetDevice(u1->GetDeviceSet()->FindDevice("D"));
  EXPECT_TRUE(u1->GetOverrideLocallyModified());
  EXPECT_TRUE(Write(*u1).contains("override_locally_modified=\"yes\""));
}

TEST(PartCopies, DuplicatesWithoutVariantsHaveTheirOwnEmptyList)
{
  tFixture f("<part name=\"R1\" library=\"lib\" deviceset=\"R\" device=\"\" value=\"1k\">"
             "<variant name=\"V1\" value=\"2k\"/></part>");
  oPart* part = f.Part("R1");
  part->ApplyVariant(f.schematic.Definition("V1"), false);
  std::unique_ptr<oPart> undoCopy(static_cast<oPart*>(part->Duplicate()));
  EXPECT_TRUE(undoCopy->Variants().SharesBlockWith(part->Variants()));
  EXPECT_EQ(undoCopy->GetDisplayText(), "2k");  // keeps the binding

  std::unique_ptr<oPart> copy(part->DuplicateWithoutVariants());
  EXPECT_FALSE(copy->Variants().SharesBlockWith(part->Variants()));
  EXPECT_EQ(copy->Variants().Count(), 0);
  EXPECT_EQ(copy->GetDisplayText(), "1k");

  std::unique_ptr<oPart> full(static_cast<oPart*>(part->DuplicateInto()));
  ASSERT_EQ(full->Variants().Count(), 1);
  EXPECT_NE(full->Variants().First(), part->Variants().First());
  EXPECT_EQ(full->Variants().First()->GetParent(), full.get());
  EXPECT_TRUE(full->IsEqual(*part));
}

TEST(PartXml, LibrariesOfTheSameNameAreToldApartByUrn)
{
  tSchematic schematic;
  const tRead read = ReadInto(schematic, LibraryText("lib", "urn:x:library:a") + LibraryText("lib", "urn:x:library:b") +
                                             "<part name=\"R1\" library=\"lib\" library_urn=\"urn:x:library:b\" "
                                             "deviceset=\"R\" device=\"\"/>");
  ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
  ASSERT_EQ(schematic.libraries.Count(), 2);
  const oLibrary* second = schematic.libraries.ToVector().at(1)->AsLibrary();
  EXPECT_EQ(schematic.Part("R1")->GetLibrary(), second);
}
