// Devices: name composition, technologies and attributes, pin connections
// and their element, supply tests, 3D packages and comparison.

#include "o_device.h"
#include "o_deviceset.h"
#include "o_gate.h"
#include "o_library.h"
#include "o_package.h"
#include "o_package3d.h"
#include "o_pin.h"
#include "o_smd.h"
#include "o_symbol.h"
#include "parsexml.h"

#include "plainobjects.h"

#include <gtest/gtest.h>

#include <memory>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
const char* const kLibraryHead =
    "<symbols>"
    "<symbol name=\"ONE\"><pin name=\"A\" x=\"0\" y=\"0\" length=\"short\"/></symbol>"
    "<symbol name=\"TWO\"><pin name=\"B\" x=\"0\" y=\"0\" length=\"short\"/>"
    "<pin name=\"A\" x=\"0\" y=\"2.54\" length=\"short\"/></symbol>"
    "<symbol name=\"VCC\"><pin name=\"VCC\" x=\"0\" y=\"0\" length=\"short\" direction=\"sup\"/></symbol>"
    "<symbol name=\"GND\"><pin name=\"GND\" x=\"0\" y=\"0\" length=\"short\" direction=\"sup\"/></symbol>"
    "</symbols>"
    "<packages>"
    "<package name=\"P3\"><smd name=\"10\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>"
    "<smd name=\"9\" x=\"2\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>"
    "<smd name=\"1\" x=\"4\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/></package>"
    "<package name=\"PA\"><smd name=\"A2\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>"
    "<smd name=\"A1\" x=\"2\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>"
    "<smd name=\"5\" x=\"4\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/></package>"
    "</packages>"
    "<packages3d><package3d name=\"BODY\" urn=\"urn:qnmk.talvo:package3d:b1/2\"></package3d>"
    "<package3d name=\"body\" urn=\"urn:qnmk.talvo:package3d:b2/7\"></package3d></packages3d>";

using tRead = PlainObjects::tReadReport;

// A library with the fixture symbols, packages and 3D packages and one device
// set "S" with the given gates and devices.
tRead ReadSet(oLibrary& library, const QString& gates, const QString& devices, const QString& setName = "S")
{
  return PlainObjects::ReadLibraryText(
      library, QStringLiteral("<library>") + kLibraryHead + QStringLiteral("<devicesets><deviceset name=\"") + setName +
                   QStringLiteral("\"><gates>") + gates + QStringLiteral("</gates><devices>") + devices +
                   QStringLiteral("</devices></deviceset></devicesets></library>"));
}

const char* const kGateG = "<gate name=\"G\" symbol=\"ONE\" x=\"0\" y=\"0\"/>";

oDeviceSet* Set(oLibrary& library) { return library.DeviceSets().First(); }
oDevice* FirstDevice(oLibrary& library)
{
  return Set(library) ? Set(library)->Devices().First() : nullptr;
}

QString Write(const oDevice& device)
{
  QString text;
  cXmlWriter writer(&text, false);
  device.WriteXml(writer);
  writer.flush();
  return text;
}
}  // namespace

TEST(DeviceNames, ComposeDeviceName)
{
  struct tCase
  {
    const char* set;
    const char* variant;
    const char* technology;
    bool blank;
    const char* result;
  };
  const tCase cases[] = {
      {"74*00?", "N", "LS", false, "74LS00N"},
      {"LM358", "", "", false, "LM358"},
      {"7400", "N", "LS", false, "7400LSN"},
      {"A*B", "", "", true, "A B"},
      {"A*B?", "''", "X", false, "AXB"},
      {"A?*", "V", "T", false, "AVT"},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.set);
    EXPECT_EQ(ComposeDeviceName(c.set, c.variant, c.technology, c.blank), QString::fromUtf8(c.result));
  }
}

TEST(DeviceXml, TechnologiesAsRead)
{
  struct tCase
  {
    const char* device;
    QStringList technologies;
  };
  const tCase cases[] = {
      {"<device name=\"A\"/>", {""}},
      {"<device name=\"A\"><technologies/></device>", {""}},
      {"<device name=\"A\"><technologies><technology name=\"a\"/></technologies></device>", {"A"}},
      {"<device name=\"A\"><technologies><technology/><technology name=\"\"  /></technologies></device>", {}},
      {"<device name=\"A\"><technologies><technology/><technology name=\"HC\"/></technologies></device>",
       {"", "HC"}},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.device);
    oLibrary library;
    const tRead r = ReadSet(library, kGateG, c.device);
    oDevice* device = FirstDevice(library);
    ASSERT_TRUE(device);
    if (c.technologies.isEmpty())
    {
      EXPECT_TRUE(r.error);
      EXPECT_EQ(r.errorText, QStringLiteral("redefinition of name '' in tag <technology>"));
      continue;
    }
    ASSERT_FALSE(r.error) << r.errorText.toStdString();
    QStringList names = device->GetTechnologies();
    names.sort();
    EXPECT_EQ(names, c.technologies);
  }
}

TEST(DeviceXml, ElementRoundTripsWithSortedConnections)
{
  oLibrary library;
  const tRead r = ReadSet(library,
                          "<gate name=\"Z\" symbol=\"TWO\" x=\"0\" y=\"0\"/><gate name=\"G\" symbol=\"ONE\" x=\"0\" "
                          "y=\"0\"/>",
                          "<device name=\"v\" package=\"P3\"><technologies><technology name=\"T\">"
                          "<attribute name=\"X\"/><attribute name=\"A\" value=\"&quot;q&quot;\" constant=\"yes\"/>"
                          "</technology><technology/></technologies><connects>"
                          "<connect gate=\"Z\" pin=\"B\" pad=\"9\"/><connect gate=\"Z\" pin=\"A\" pad=\"1\"/>"
                          "<connect gate=\"G\" pin=\"A\" pad=\"10   \t9 1\" route=\"any\"/>"
                          "</connects><package3dinstances><package3dinstance package3d_urn=\""
                          "urn:qnmk.talvo:package3d:b1/2\"/></package3dinstances></device>");
  ASSERT_FALSE(r.error) << r.errorText.toStdString();
  EXPECT_TRUE(r.warnings.isEmpty()) << r.warnings.join('\n').toStdString();
  oDevice* device = FirstDevice(library);
  ASSERT_TRUE(device);
  const QString expected = QStringLiteral(
      "<device name=\"V\" package=\"P3\">\n<connects>\n"
      "<connect gate=\"G\" pin=\"A\" pad=\"1 9 10\" route=\"any\"/>\n"
      "<connect gate=\"Z\" pin=\"A\" pad=\"1\"/>\n<connect gate=\"Z\" pin=\"B\" pad=\"9\"/>\n</connects>\n"
      "<package3dinstances>\n<package3dinstance package3d_urn=\"urn:qnmk.talvo:package3d:b1/2\"/>\n"
      "</package3dinstances>\n<technologies>\n<technology/>\n<technology name=\"T\">\n"
      "<attribute name=\"A\" value=\"&quot;q&quot;\"/>\n<attribute name=\"X\"/>\n</technology>\n"
      "</technologies>\n</device>\n");
  EXPECT_EQ(Write(*device).toStdString(), expected.toStdString());

  // The text written reads back to the same text.
  oLibrary again;
  ASSERT_FALSE(ReadSet(again,
                       "<gate name=\"Z\" symbol=\"TWO\" x=\"0\" y=\"0\"/><gate name=\"G\" symbol=\"ONE\" x=\"0\" "
                       "y=\"0\"/>",
                       expected)
                   .error);
  ASSERT_TRUE(FirstDevice(again));
  EXPECT_EQ(Write(*FirstDevice(again)), expected);
  EXPECT_TRUE(FirstDevice(again)->IsEqual(*device));

  EXPECT_EQ(device->GetConnectLines(),
            (QStringList{"G\tA\t1\t1 9 10", "Z\tA\t0\t1", "Z\tB\t0\t9"}));
  QString omitted;
  cXmlWriter omitting(&omitted, false);
  omitting.Omit3dPackages = true;
  device->WriteXml(omitting);
  omitting.flush();
  EXPECT_FALSE(omitting.Wrote3dPackages);
  EXPECT_FALSE(omitted.contains(QStringLiteral("package3d")));
}

TEST(DeviceXml, ConnectFaultsStopTheLoad)
{
  struct tCase
  {
    const char* connects;
    const char* error;
  };
  const tCase cases[] = {
      {"<connect gate=\"G\" pin=\"A\" pad=\"1 \"/>", "invalid/missing attribute 'pad' in tag <connect>"},
      {"<connect gate=\"G\" pin=\"A\" pad=\" 1\"/>", "invalid/missing attribute 'pad' in tag <connect>"},
      {"<connect gate=\"G\" pin=\"A\" pad=\"1 7\"/>", "invalid/missing attribute 'pad' in tag <connect>"},
      {"<connect gate=\"G\" pin=\"A\"/>", "invalid/missing attribute 'pad' in tag <connect>"},
      {"<connect gate=\"H\" pin=\"A\" pad=\"1\"/>", "invalid/missing attribute 'gate' in tag <connect>"},
      {"<connect gate=\"G\" pin=\"Q\" pad=\"1\"/>", "invalid/missing attribute 'pin' in tag <connect>"},
      {"<connect gate=\"G\" pin=\"A\" pad=\"1\"/><connect gate=\"G\" pin=\"A\" pad=\"9\"/>",
       "redefinition of name 'pin' in tag <connect>"},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.connects);
    oLibrary library;
    const tRead r = ReadSet(library, kGateG,
                            QStringLiteral("<device name=\"\" package=\"P3\"><connects>%1</connects></device>")
                                .arg(QString::fromUtf8(c.connects)));
    EXPECT_TRUE(r.error);
    EXPECT_EQ(r.errorText.toStdString(), std::string(c.error));
    // The device is kept with what was read before the fault.
    EXPECT_EQ(Set(library)->Devices().Count(), 1);
  }

  // Without a package no contact is found.
  oLibrary library;
  const tRead r =
      ReadSet(library, kGateG, "<device name=\"\"><connects><connect gate=\"G\" pin=\"A\" pad=\"1\"/></connects></device>");
  EXPECT_EQ(r.errorText, QStringLiteral("invalid/missing attribute 'pad' in tag <connect>"));
}

TEST(DeviceXml, DeviceFaultsStopTheLoad)
{
  struct tCase
  {
    const char* devices;
    const char* error;
    int devicesKept;
  };
  const tCase cases[] = {
      {"<device name=\"A\"/><device name=\"a\"/>", "redefinition of name 'A' in tag <device>", 1},
      {"<device name=\"A\" package=\"NOPE\"/>", "attribute 'package' references undefined object 'NOPE' in tag <device>",
       0},
      {"<device><package3dinstances><package3dinstance package3d_urn=\"urn:qnmk.talvo:package3d:b1/3\"/>"
       "</package3dinstances></device>",
       "attribute 'package3d_urn' references undefined object 'urn:qnmk.talvo:package3d:b1/3' in tag "
       "<package3dinstance>",
       1},
      {"<device><package3dinstances><package3dinstance/></package3dinstances></device>",
       "invalid/missing attribute 'package3d_urn' in tag <package3dinstance>", 1},
      {"<device><technologies><technology name=\"A\"/><technology name=\"A\"/></technologies></device>",
       "redefinition of name 'A' in tag <technology>", 1},
      {"<device><technologies><technology><attribute value=\"1\"/></technology></technologies></device>",
       "invalid/missing attribute 'name' in tag <attribute>", 1},
      {"<device><technologies><technology><attribute name=\"V\"/><attribute name=\"v\"/></technology>"
       "</technologies></device>",
       "redefinition of name 'V' in tag <attribute>", 1},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.devices);
    oLibrary library;
    const tRead r = ReadSet(library, kGateG, QString::fromUtf8(c.devices));
    EXPECT_TRUE(r.error);
    EXPECT_EQ(r.errorText.toStdString(), std::string(c.error));
    ASSERT_TRUE(Set(library));
    EXPECT_EQ(Set(library)->Devices().Count(), c.devicesKept);
  }
}

TEST(DeviceXml, WarningsKeepReading)
{
  oLibrary library;
  const tRead r = ReadSet(library, kGateG,
                          "<device name=\"A B\" size=\"1\" package=\"P3\"><technologies><technology name=\"x;y\" "
                          "k=\"1\"><attribute name=\"V\" constant=\"maybe\"/><other/></technology></technologies>"
                          "<connects><connect gate=\"G\" pin=\"A\" pad=\"1\" route=\"some\"/></connects>"
                          "<spicepinmapping/><unknown/></device>");
  ASSERT_FALSE(r.error) << r.errorText.toStdString();
  const QString all = r.warnings.join('\n');
  for (const char* warning :
       {"invalid value 'A B' for attribute 'name' in tag <device>", "unknown attribute 'size' in tag <device>",
        "invalid value 'x;y' for attribute 'name' in tag <technology>", "unknown attribute 'k' in tag <technology>",
        "invalid value 'maybe' for attribute 'constant' in tag <attribute>", "skipped unexpected tag <other>",
        "invalid value 'some' for attribute 'route' in tag <connect>", "skipped unexpected tag <unknown>"})
    EXPECT_TRUE(all.contains(QString::fromUtf8(warning))) << warning << "\n" << all.toStdString();
  oDevice* device = FirstDevice(library);
  ASSERT_TRUE(device);
  EXPECT_TRUE(device->GetName().isEmpty());
  EXPECT_EQ(device->GetTechnologies(), QStringList{QString()});
  EXPECT_EQ(device->GetConnectLines(), QStringList{"G\tA\t0\t1"});
  bool variable = true;
  EXPECT_EQ(device->GetAttributeValue(QString(), QStringLiteral("V"), false, &variable), QString(""));
  EXPECT_FALSE(variable);
}

TEST(DeviceQueries, PadLabelsAndContactLookups)
{
  oLibrary library;
  ASSERT_FALSE(ReadSet(library, "<gate name=\"G\" symbol=\"TWO\" x=\"0\" y=\"0\"/>",
                       "<device name=\"\" package=\"PA\"><connects><connect gate=\"G\" pin=\"A\" pad=\"A2 A1\"/>"
                       "<connect gate=\"G\" pin=\"B\" pad=\"5\"/></connects></device>")
                   .error);
  oDevice* device = FirstDevice(library);
  ASSERT_TRUE(device);
  oGate* gate = Set(library)->FindGate(QStringLiteral("G"));
  oSymbol* symbol = gate->GetSymbol();
  oPin* a = symbol->FindPin(QStringLiteral("A"));
  oPin* b = symbol->FindPin(QStringLiteral("B"));
  EXPECT_EQ(device->GetPinPadLabel(gate, b), QStringLiteral("5"));
  EXPECT_EQ(device->GetPinPadLabel(gate, a), QStringLiteral("A1*2"));
  QString label = QStringLiteral("x");
  QStringList names = device->GetPinPadNames(gate, a, &label);
  names.sort();
  EXPECT_EQ(names, (QStringList{"A1", "A2"}));
  EXPECT_TRUE(label.isNull());
  EXPECT_TRUE(device->IsPinConnected(gate, a));

  QString gateName = QStringLiteral("unchanged");
  EXPECT_EQ(device->FindPinByContactName(QStringLiteral("A1"), gateName), QStringLiteral("A"));
  EXPECT_EQ(gateName, QStringLiteral("G"));
  gateName = QStringLiteral("unchanged");
  EXPECT_TRUE(device->FindPinByContactName(QStringLiteral("X"), gateName).isNull());
  EXPECT_EQ(gateName, QStringLiteral("unchanged"));
  oContact* five = device->GetPackage()->FindContact(QStringLiteral("5"));
  EXPECT_TRUE(device->ConnectsContact(five));
  EXPECT_EQ(device->FindPinByContact(five, gateName), QStringLiteral("B"));
  EXPECT_TRUE(device->CheckConnects().isNull());

  int freeContacts = 0;
  EXPECT_EQ(device->CountUnconnectedPins(freeContacts), 0);
  EXPECT_EQ(freeContacts, 0);

  device->DropGateConnects(gate);
  EXPECT_TRUE(device->GetConnectLines().isEmpty());
  EXPECT_EQ(device->CheckConnects(), QStringLiteral("has unconnected pin (G/B)"));
  EXPECT_EQ(device->CountUnconnectedPins(freeContacts), 2);
  EXPECT_EQ(freeContacts, 3);
  EXPECT_TRUE(device->GetPinPadLabel(gate, a).isNull());
}

TEST(DeviceQueries, AttributesAndDefaultValue)
{
  oLibrary library;
  ASSERT_FALSE(ReadSet(library, kGateG,
                       "<device name=\"N\"><technologies><technology name=\"LS\"><attribute name=\"VALUE\" "
                       "value=\"1k\" constant=\"no\"/><attribute name=\"MF\" value=\"ACME\"/></technology>"
                       "<technology name=\"HC\"><attribute name=\"_EXTERNAL_\"/></technology></technologies></device>"
                       "<device name=\"P\" package=\"P3\"><technologies><technology><attribute name=\"_EXTERNAL_\"/>"
                       "</technology></technologies></device>",
                       "74*00?")
                   .error);
  oDeviceSet* set = Set(library);
  oDevice* n = set->FindDevice(QStringLiteral("N"));
  oDevice* p = set->FindDevice(QStringLiteral("P"));
  ASSERT_TRUE(n && p);

  bool variable = false;
  EXPECT_EQ(n->GetAttributeValue(QStringLiteral("LS"), QStringLiteral("VALUE"), false, &variable), QStringLiteral("1k"));
  EXPECT_TRUE(variable);
  EXPECT_TRUE(n->GetAttributeValue(QStringLiteral("LS"), QStringLiteral("VALUE"), true).isNull());
  EXPECT_TRUE(n->GetAttributeValue(QStringLiteral("XX"), QStringLiteral("MF"), false).isNull());
  EXPECT_FALSE(n->GetAttributeValue(QStringLiteral("HC"), QStringLiteral("_EXTERNAL_"), false).isNull());
  const QMap<QString, QString> prefixed = n->GetAttributes(QStringLiteral("LS"), true, false);
  EXPECT_EQ(prefixed.value(QStringLiteral("VALUE")), QStringLiteral("V1k"));
  EXPECT_EQ(prefixed.value(QStringLiteral("MF")), QStringLiteral("CACME"));
  EXPECT_EQ(n->GetAttributes(QStringLiteral("LS"), false, true).keys(), QStringList{"MF"});
  QStringList names = n->GetAttributeNames(false);
  names.sort();
  EXPECT_EQ(names, (QStringList{"MF", "VALUE", "_EXTERNAL_"}));
  QStringList technologies = n->GetTechnologies(true);
  technologies.sort();
  EXPECT_EQ(technologies, (QStringList{"HC", "LS"}));
  EXPECT_EQ(p->GetTechnologies(true), QStringList{"''"});

  EXPECT_TRUE(n->IsExternal());
  EXPECT_FALSE(p->IsExternal());  // it has a package

  EXPECT_EQ(n->GetDefaultValue(QStringLiteral("LS")), QStringLiteral("1k"));
  EXPECT_EQ(n->GetDefaultValue(QStringLiteral("HC")), QStringLiteral("74HC00N"));
  EXPECT_EQ(n->GetFullName(QString(), true), QStringLiteral("74 00N"));
  set->SetUserValue(true);
  EXPECT_TRUE(n->GetDefaultValue(QStringLiteral("HC")).isEmpty());
  EXPECT_EQ(n->GetDescription(), set->GetDescription());
  EXPECT_EQ(n->GetClassName(), QStringLiteral("Device"));
}

TEST(DeviceQueries, SupplyDevices)
{
  struct tCase
  {
    const char* symbol;
    const char* part;
    bool ground;
    bool nonGround;
  };
  const tCase cases[] = {
      {"VCC", "VCC1", false, true},
      {"VCC", "GND1", true, false},
      {"GND", "SUPPLY", true, false},
      {"ONE", "VCC1", false, false},  // no supply pin
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.part);
    oLibrary library;
    ASSERT_FALSE(ReadSet(library, QStringLiteral("<gate name=\"G\" symbol=\"%1\" x=\"0\" y=\"0\"/>").arg(c.symbol),
                         "<device name=\"\"/>")
                     .error);
    oDevice* device = FirstDevice(library);
    ASSERT_TRUE(device);
    oGate part;
    part.SetName(QString::fromUtf8(c.part));
    EXPECT_EQ(device->IsGroundSupply(&part), c.ground);
    EXPECT_EQ(device->IsNonGroundSupply(&part), c.nonGround);
  }

  // A device with a package is no supply device.
  oLibrary library;
  ASSERT_FALSE(ReadSet(library, "<gate name=\"G\" symbol=\"VCC\" x=\"0\" y=\"0\"/>", "<device name=\"\" package=\"P3\"/>")
                   .error);
  EXPECT_FALSE(FirstDevice(library)->IsSupplyDevice());
}

TEST(DeviceQueries, Packages3dAndContactAssignments)
{
  oLibrary library;
  ASSERT_FALSE(ReadSet(library, "<gate name=\"G\" symbol=\"TWO\" x=\"0\" y=\"0\"/>",
                       "<device name=\"A\" package=\"P3\"><connects><connect gate=\"G\" pin=\"A\" pad=\"1 9\" "
                       "route=\"any\"/><connect gate=\"G\" pin=\"B\" pad=\"10\"/></connects><package3dinstances>"
                       "<package3dinstance package3d_urn=\"urn:qnmk.talvo:package3d:b1/2\"/>"
                       "<package3dinstance package3d_urn=\"urn:qnmk.talvo:package3d:b2/7\"/></package3dinstances>"
                       "</device><device name=\"B\" package=\"P3\"><connects><connect gate=\"G\" pin=\"A\" pad=\"10\"/>"
                       "</connects></device>")
                   .error);
  oDeviceSet* set = Set(library);
  oDevice* a = set->FindDevice(QStringLiteral("A"));
  oDevice* b = set->FindDevice(QStringLiteral("B"));
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->FindPackage3d(QStringLiteral("urn:qnmk.talvo:package3d:b1/9"), false));
  EXPECT_FALSE(a->FindPackage3d(QStringLiteral("urn:qnmk.talvo:package3d:b1/9"), true));
  EXPECT_EQ(a->FindPackage3d(QStringLiteral("urn:qnmk.talvo:package3d:b2/7"), true)->GetName(), QStringLiteral("BODY"));
  EXPECT_EQ(a->FindPackages3dByName(QStringLiteral("Body")).size(), 2);

  const QHash<QString, QString> map = a->MapContactAssignments(*b);
  EXPECT_EQ(map.value(QStringLiteral("G.A 1 9")), QStringLiteral(" 10"));
  EXPECT_EQ(map.value(QStringLiteral(" 10")), QStringLiteral(" "));
  EXPECT_EQ(map.size(), 2);

  oDevice stranger;
  EXPECT_TRUE(a->MapContactAssignments(stranger).isEmpty());
}

TEST(DeviceQueries, ComparisonCopyAndExchange)
{
  const QString devices = QStringLiteral(
      "<device name=\"A\" package=\"P3\"><connects><connect gate=\"G\" pin=\"A\" pad=\"1\"/></connects>"
      "<technologies><technology name=\"T\"><attribute name=\"V\" value=\"1\"/></technology></technologies></device>");
  oLibrary one, two;
  ASSERT_FALSE(ReadSet(one, kGateG, devices).error);
  ASSERT_FALSE(ReadSet(two, kGateG, devices).error);
  oDevice* a = FirstDevice(one);
  oDevice* b = FirstDevice(two);
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->IsEqual(*b));
  EXPECT_TRUE(oDevice::IsEquivalentDevice(*a, *b));

  std::unique_ptr<oAny> copy(a->Duplicate());
  ASSERT_TRUE(copy->AsDevice());
  EXPECT_TRUE(copy->IsEqual(*a));

  EXPECT_FALSE(a->ChangeName(QStringLiteral("A")));
  EXPECT_TRUE(a->ChangeName(QStringLiteral("B")));
  EXPECT_FALSE(a->IsEqual(*b));
  a->Exchange(*copy);
  EXPECT_EQ(a->GetName(), QStringLiteral("A"));
  EXPECT_TRUE(a->IsEqual(*b));

  tDeviceTechnologies technologies = b->Technologies();
  technologies[QStringLiteral("T")][QStringLiteral("V")].constant = false;
  b->SetTechnologies(technologies);
  EXPECT_FALSE(a->IsEqual(*b));
}
