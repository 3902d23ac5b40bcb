// Device sets: the <deviceset> element read and written back, reading
// faults, lookups and queries, drawing while placing, and the checks made
// before a symbol is added.

#include "nametable.h"
#include "o_drawin.h"
#include "o_device.h"
#include "o_deviceset.h"
#include "o_gate.h"
#include "o_library.h"
#include "o_package.h"
#include "o_package3d.h"
#include "o_pin.h"
#include "o_pseudo.h"
#include "o_symbol.h"
#include "o_text.h"
#include "parsexml.h"
#include "anyplotdevice.h"
#include "spicepinmap.h"
#include "undofixture.h"

#include "plainobjects.h"
#include "restore.h"

#include <gtest/gtest.h>

#include <QSet>

#include <functional>
#include <memory>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
constexpr int MM = 320000;

const char* const kSymbols =
    "<symbols>"
    "<symbol name=\"ONE\"><pin name=\"A\" x=\"0\" y=\"0\" length=\"short\"/></symbol>"
    "<symbol name=\"TWO\"><pin name=\"A\" x=\"0\" y=\"0\" length=\"short\"/>"
    "<pin name=\"B\" x=\"0\" y=\"2.54\" length=\"short\"/></symbol>"
    "</symbols>";
const char* const kPackages =
    "<packages>"
    "<package name=\"P2\"><smd name=\"1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>"
    "<smd name=\"2\" x=\"2\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/></package>"
    "</packages>";
const char* const kPackages3d =
    "<packages3d><package3d name=\"BODY\" urn=\"urn:qnmk.talvo:package3d:b1/2\"></package3d></packages3d>";

using tRead = PlainObjects::tReadReport;

// Reads the library parts (symbols, packages, 3D packages, device sets) in
// file order with one reader, as the library reader does.
tRead ReadLibrary(oLibrary& library, const QString& deviceSets, const QString& before = QString())
{
  return PlainObjects::ReadLibraryText(library, QStringLiteral("<library>") + kSymbols + kPackages + kPackages3d +
                                                    before + QStringLiteral("<devicesets>") + deviceSets +
                                                    QStringLiteral("</devicesets></library>"));
}

QString WriteSet(const oDeviceSet& set)
{
  QString text;
  cXmlWriter writer(&text, false);
  set.WriteXml(writer);
  writer.flush();
  return text;
}

oDeviceSet* FirstSet(oLibrary& library) { return library.DeviceSets().First(); }

// Records the lines drawn (their first x coordinate).
class tRecordingDevice : public AnyPlotDevice
{
public:
  bool IsEditorCanvas() const override { return canvas; }
  void WideLine(int32_t x1, int32_t, int32_t, int32_t, int32_t, int) override { xs.insert(x1); }
  QSet<int32_t> xs;
  bool canvas = false;
};

// Which gates (by the x of their origin, in whole 100 mm steps) drew lines.
QSet<int> DrawnGates(oDeviceSet& set, bool canvas)
{
  tRecordingDevice device;
  device.canvas = canvas;
  set.Draw(&device, nullptr, tTransform::Identity());
  QSet<int> gates;
  for (int32_t x : device.xs)
    gates.insert((x + 50 * MM) / (100 * MM));
  return gates;
}
}  // namespace

TEST(DeviceSetXml, ElementsRoundTripByteForByte)
{
  const char* const texts[] = {
      // An empty set still writes both containers.
      "<deviceset name=\"EMPTY\">\n<gates>\n</gates>\n<devices>\n</devices>\n</deviceset>\n",
      "<deviceset name=\"R\" prefix=\"R\" uservalue=\"yes\">\n<description>Resistor &amp; more</description>\n"
      "<gates>\n<gate name=\"G$1\" symbol=\"ONE\" x=\"0\" y=\"0\"/>\n</gates>\n"
      "<devices>\n<device package=\"P2\">\n<connects>\n"
      "<connect gate=\"G$1\" pin=\"A\" pad=\"1 2\" route=\"any\"/>\n</connects>\n"
      "<package3dinstances>\n<package3dinstance package3d_urn=\"urn:qnmk.talvo:package3d:b1/2\"/>\n"
      "</package3dinstances>\n<technologies>\n<technology>\n"
      "<attribute name=\"VALUE\" value=\"10k\" constant=\"no\"/>\n</technology>\n"
      "<technology name=\"LS\"/>\n</technologies>\n</device>\n"
      "<device name=\"X\">\n<technologies>\n<technology/>\n</technologies>\n</device>\n</devices>\n"
      "</deviceset>\n",
      "<deviceset name=\"M\" urn=\"urn:qnmk.talvo:deviceset:m1/4\" locally_modified=\"yes\" library_version=\"3\" "
      "library_locally_modified=\"yes\">\n<gates>\n<gate name=\"A\" symbol=\"TWO\" x=\"0\" y=\"0\" "
      "addlevel=\"must\"/>\n</gates>\n<devices>\n</devices>\n<spice>\n<pinmapping>\n"
      "<pinmap gate=\"A\" pin=\"A\" pinorder=\"1\"/>\n<pinmap gate=\"A\" pin=\"B\" pinorder=\"2\"/>\n"
      "</pinmapping>\n</spice>\n</deviceset>\n",
  };
  for (const char* text : texts)
  {
    SCOPED_TRACE(text);
    oLibrary library;
    const tRead r = ReadLibrary(library, QString::fromUtf8(text));
    ASSERT_FALSE(r.error) << r.errorText.toStdString();
    EXPECT_TRUE(r.warnings.isEmpty()) << r.warnings.join('\n').toStdString();
    ASSERT_TRUE(FirstSet(library));
    EXPECT_EQ(WriteSet(*FirstSet(library)).toStdString(), std::string(text));
  }
}

TEST(DeviceSetXml, LoadingNeverMarksAManagedSetLocallyModified)
{
  oLibrary library;
  const tRead r = ReadLibrary(library, "<deviceset name=\"M\" urn=\"urn:qnmk.talvo:deviceset:m1/4\"><gates>"
                                       "<gate name=\"A\" symbol=\"ONE\" x=\"0\" y=\"0\"/></gates><devices>"
                                       "<device name=\"\"/></devices></deviceset>");
  ASSERT_FALSE(r.error) << r.errorText.toStdString();
  ASSERT_TRUE(FirstSet(library));
  EXPECT_FALSE(FirstSet(library)->IsLocallyModified());
  QString text;
  cXmlWriter writer(&text, false);
  FirstSet(library)->WriteXml(writer);
  writer.flush();
  EXPECT_TRUE(writer.WroteUrns);
  EXPECT_FALSE(text.contains(QStringLiteral("locally_modified")));
}

TEST(DeviceSetXml, AttributeValues)
{
  struct tCase
  {
    const char* attributes;
    const char* prefix;
    bool userValue;
    const char* warning;  // part of the one warning, or null for none
  };
  const tCase cases[] = {
      {"prefix=\"\"", "", false, nullptr},
      {"prefix=\"ic\"", "IC", false, nullptr},
      {"prefix=\"A B\"", "", false, "invalid value 'A B' for attribute 'prefix' in tag <deviceset>"},
      {"uservalue=\"maybe\"", "", false, "invalid value 'maybe' for attribute 'uservalue' in tag <deviceset>"},
      {"uservalue=\"yes\" color=\"red\"", "", true, "unknown attribute 'color' in tag <deviceset>"},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.attributes);
    oLibrary library;
    const tRead r = ReadLibrary(library, QStringLiteral("<deviceset name=\"s\" %1><gates/><devices/></deviceset>")
                                             .arg(QString::fromUtf8(c.attributes)));
    ASSERT_FALSE(r.error) << r.errorText.toStdString();
    oDeviceSet* set = FirstSet(library);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->GetName(), QStringLiteral("S"));
    EXPECT_EQ(set->GetPrefix(), QString::fromUtf8(c.prefix));
    EXPECT_EQ(set->GetUserValue(), c.userValue);
    if (c.warning)
    {
      ASSERT_EQ(r.warnings.size(), 1);
      EXPECT_TRUE(r.warnings.first().contains(QString::fromUtf8(c.warning))) << r.warnings.first().toStdString();
    }
    else
      EXPECT_TRUE(r.warnings.isEmpty()) << r.warnings.join('\n').toStdString();
  }
}

TEST(DeviceSetXml, ReadingFaultsStopTheLoad)
{
  struct tCase
  {
    const char* text;
    const char* error;
    int setsKept;
  };
  const tCase cases[] = {
      {"<deviceset><gates/><devices/></deviceset>", "invalid/missing attribute 'name' in tag <deviceset>", 0},
      {"<deviceset name=\"A\"/><deviceset name=\"a\"/>", "redefinition of name 'A' in tag <deviceset>", 1},
      // Connections name gates through the gates read before.
      {"<deviceset name=\"A\"><devices><device name=\"\" package=\"P2\"><connects>"
       "<connect gate=\"G\" pin=\"A\" pad=\"1\"/></connects></device></devices>"
       "<gates><gate name=\"G\" symbol=\"ONE\" x=\"0\" y=\"0\"/></gates></deviceset>",
       "invalid/missing attribute 'gate' in tag <connect>", 1},
      // Readers resolve only backwards: the package must come first.
      {"<deviceset name=\"A\"><gates/><devices><device name=\"\" package=\"NOPE\"/></devices></deviceset>",
       "attribute 'package' references undefined object 'NOPE' in tag <device>", 1},
      {"<deviceset name=\"A\"><gates><gate name=\"G\" symbol=\"MISSING\" x=\"0\" y=\"0\"/></gates></deviceset>",
       "attribute 'symbol' references undefined object 'MISSING' in tag <gate>", 1},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.text);
    oLibrary library;
    const tRead r = ReadLibrary(library, QString::fromUtf8(c.text));
    EXPECT_TRUE(r.error);
    EXPECT_EQ(r.errorText.toStdString(), std::string(c.error));
    EXPECT_EQ(library.DeviceSets().Count(), c.setsKept);
  }
}

TEST(DeviceSetXml, UnexpectedChildrenAreSkippedWithAWarning)
{
  oLibrary library;
  const tRead r = ReadLibrary(library, "<deviceset name=\"A\"><foo/><gates><bar/></gates><devices><baz/>"
                                       "</devices></deviceset>");
  ASSERT_FALSE(r.error) << r.errorText.toStdString();
  ASSERT_EQ(r.warnings.size(), 3) << r.warnings.join('\n').toStdString();
  EXPECT_TRUE(r.warnings.at(0).contains(QStringLiteral("skipped unexpected tag <foo>")));
  EXPECT_TRUE(r.warnings.at(2).contains(QStringLiteral("skipped unexpected tag <baz>")));
}

TEST(DeviceSetXml, InvalidSpiceMappingIsNotWritten)
{
  oLibrary library;
  const tRead r = ReadLibrary(library, "<deviceset name=\"A\"><gates><gate name=\"G\" symbol=\"TWO\" x=\"0\" "
                                       "y=\"0\"/></gates><devices/><spice><pinmapping>"
                                       "<pinmap gate=\"G\" pin=\"A\" pinorder=\"1\"/>"
                                       "<pinmap gate=\"G\" pin=\"B\" pinorder=\"1\"/></pinmapping></spice>"
                                       "</deviceset>");
  ASSERT_FALSE(r.error) << r.errorText.toStdString();
  oDeviceSet* set = FirstSet(library);
  ASSERT_TRUE(set);
  EXPECT_TRUE(set->GetSpicePinMapping());
  EXPECT_FALSE(set->HasValidSpicePinMapping());
  EXPECT_FALSE(set->GetValidSpicePinMapping());
  EXPECT_FALSE(WriteSet(*set).contains(QStringLiteral("<spice>")));
}

TEST(DeviceSetQueries, EmptySetHasTheFixedExtent)
{
  oDeviceSet set;
  const tRect rect = set.GetBoundingRect();
  EXPECT_EQ(rect.x1, -16256000);
  EXPECT_EQ(rect.y1, -13817600);
  EXPECT_EQ(rect.x2, 16256000);
  EXPECT_EQ(rect.y2, 13817600);
  EXPECT_EQ(set.GetFileSuffix(), QStringLiteral(".dev"));
  EXPECT_EQ(set.GetClassName(), QStringLiteral("DeviceSet"));
}

TEST(DeviceSetQueries, CrossReferenceTextOfASymbolIsFoundByName)
{
  // The text is found by its text, ignoring case; a text that only starts
  // like it does not count.
  struct tCase
  {
    const char* text;
    bool xref;
  };
  const tCase cases[] = {{">XREF", true}, {">xref", true}, {">XREF2", false}, {">NAME", false}, {nullptr, false}};
  for (const tCase& c : cases)
  {
    oLibrary library;
    const tRead r = ReadLibrary(library, "<deviceset name=\"A\"><gates>"
                                         "<gate name=\"P\" symbol=\"ONE\" x=\"0\" y=\"0\" addlevel=\"must\"/>"
                                         "<gate name=\"X\" symbol=\"TWO\" x=\"0\" y=\"0\" addlevel=\"request\"/>"
                                         "</gates></deviceset>");
    ASSERT_FALSE(r.error) << r.errorText.toStdString();
    oDeviceSet* set = FirstSet(library);
    ASSERT_TRUE(set);
    const oGate* plain = set->FindGate(QStringLiteral("P"));
    const oGate* xref = set->FindGate(QStringLiteral("X"));
    ASSERT_TRUE(plain && xref && xref->GetSymbol());
    if (c.text)
    {
      oText* text = new oText(xref->GetSymbol());
      text->SetProperties(0, 0, MM, 8, 0, tRotation(), 95, QString::fromLatin1(c.text), 0);
      xref->GetSymbol()->Children().InsertAny(text);
    }
    const QString label = c.text ? c.text : "none";
    EXPECT_EQ(xref->GetSymbol()->FindChildByName(QStringLiteral(">Xref")) != nullptr, c.xref) << label.toStdString();
    EXPECT_EQ(xref->HasXrefText(), c.xref) << label.toStdString();
    EXPECT_FALSE(plain->HasXrefText());
    EXPECT_EQ(set->HasXrefGate(), c.xref) << label.toStdString();
  }
}

TEST(DeviceSetQueries, GatesPinsAndAddLevels)
{
  oLibrary library;
  const tRead r = ReadLibrary(library, "<deviceset name=\"A\"><gates>"
                                       "<gate name=\"P\" symbol=\"TWO\" x=\"0\" y=\"0\" addlevel=\"request\"/>"
                                       "<gate name=\"Q\" symbol=\"ONE\" x=\"0\" y=\"0\" addlevel=\"always\"/>"
                                       "<gate name=\"R\" symbol=\"ONE\" x=\"0\" y=\"0\" addlevel=\"request\"/>"
                                       "</gates></deviceset>");
  ASSERT_FALSE(r.error) << r.errorText.toStdString();
  oDeviceSet* set = FirstSet(library);
  ASSERT_TRUE(set);
  EXPECT_EQ(set->CountGates(), 3);
  EXPECT_EQ(set->CountGatePins(), 4);
  EXPECT_EQ(set->GetAddLevelMask(), 8 | 16);
  EXPECT_FALSE(set->HasSeveralNonRequestGates());
  EXPECT_TRUE(set->HasPins());
  EXPECT_FALSE(set->HasXrefGate());
  EXPECT_EQ(set->FindGate(QStringLiteral("Q"))->GetName(), QStringLiteral("Q"));
  EXPECT_FALSE(set->FindGate(QStringLiteral("q")));
  EXPECT_FALSE(set->CanChangeObject(set->FindGate(QStringLiteral("P")), QStringLiteral("Q")));
  EXPECT_TRUE(set->CanChangeObject(set->FindGate(QStringLiteral("P")), QStringLiteral("Z")));

  QString error;
  EXPECT_FALSE(set->FindObjectByName(QStringLiteral("Z"), &error, false));
  EXPECT_EQ(error, QStringLiteral("Unknown gate: Z"));
  EXPECT_EQ(set->FindObjectByName(QStringLiteral("R"), &error, false), set->FindGate(QStringLiteral("R")));
}

TEST(DeviceSetQueries, FindMatchingObjectsSummarisesSeveralGates)
{
  oLibrary library;
  QString gates;
  for (int i = 7; i >= 1; --i)
    gates += QStringLiteral("<gate name=\"G%1\" symbol=\"ONE\" x=\"%1\" y=\"0\"/>").arg(i);
  gates += QStringLiteral("<gate name=\"X\" symbol=\"ONE\" x=\"0\" y=\"0\"/>");
  ASSERT_FALSE(ReadLibrary(library, "<deviceset name=\"A\"><gates>" + gates + "</gates></deviceset>").error);
  oDeviceSet* set = FirstSet(library);
  ASSERT_TRUE(set);

  oContainer container;
  EXPECT_EQ(set->FindMatchingObjects(QStringLiteral("g[12]"), &container), QStringLiteral("g[12]: Gates: 2 (G1, G2)"));
  EXPECT_EQ(set->FindMatchingObjects(QStringLiteral("G*"), nullptr),
            QStringLiteral("G*: Gates: 7 (G1, G2, G3, G4, G5, ...)"));
  EXPECT_EQ(set->FindMatchingObjects(QStringLiteral("x"), nullptr), set->FindGate(QStringLiteral("X"))->GetInfoText());
  EXPECT_TRUE(set->FindMatchingObjects(QStringLiteral("none*"), nullptr).isEmpty());
}

TEST(DeviceSetQueries, FindGateAt)
{
  oLibrary library;
  ASSERT_FALSE(ReadLibrary(library, "<deviceset name=\"A\"><gates>"
                                    "<gate name=\"A\" symbol=\"ONE\" x=\"0\" y=\"0\"/>"
                                    "<gate name=\"B\" symbol=\"ONE\" x=\"0\" y=\"0\"/>"
                                    "<gate name=\"C\" symbol=\"TWO\" x=\"5.08\" y=\"0\"/>"
                                    "<gate name=\"D\" symbol=\"ONE\" x=\"5.08\" y=\"0\"/>"
                                    "<gate name=\"E\" symbol=\"TWO\" x=\"10.16\" y=\"0\"/>"
                                    "</gates></deviceset>")
                   .error);
  oDeviceSet* set = FirstSet(library);
  ASSERT_TRUE(set);
  const QString one = QStringLiteral("ONE");
  // Two gates of the asked symbol at the point: ambiguous.
  EXPECT_FALSE(set->FindGateAt(0, 0, QStringLiteral("Z"), one));
  EXPECT_EQ(set->FindGateAt(0, 0, QStringLiteral("B"), one), set->FindGate(QStringLiteral("B")));
  // The later gate with the asked symbol replaces one without it.
  EXPECT_EQ(set->FindGateAt(int32_t(5.08 * MM), 0, QStringLiteral("Z"), one), set->FindGate(QStringLiteral("D")));
  // A single gate is always valid; nothing at a free point.
  EXPECT_EQ(set->FindGateAt(int32_t(10.16 * MM), 0, QStringLiteral("Z"), one), set->FindGate(QStringLiteral("E")));
  EXPECT_FALSE(set->FindGateAt(1, 1, QStringLiteral("A"), one));
}

TEST(DeviceSetQueries, CheckAddSymbolCountsFreeContacts)
{
  oLibrary library;
  ASSERT_FALSE(ReadLibrary(library, "<deviceset name=\"S\"><gates><gate name=\"G\" symbol=\"TWO\" x=\"0\" y=\"0\"/>"
                                    "</gates><devices><device name=\"V\" package=\"P2\"><connects>"
                                    "<connect gate=\"G\" pin=\"A\" pad=\"1\"/><connect gate=\"G\" pin=\"B\" pad=\"2\"/>"
                                    "</connects></device><device name=\"NOPKG\"/></devices></deviceset>")
                   .error);
  oDeviceSet* set = FirstSet(library);
  ASSERT_TRUE(set);
  oSymbol* one = library.FindSymbol(QStringLiteral("ONE"));
  ASSERT_TRUE(one);
  EXPECT_EQ(set->CheckAddSymbol(one),
            QStringLiteral("Adding symbol ONE to S would exceed the minimum number\nof pads (2) available in "
                           "package variant V"));

  // With one contact free a one-pin symbol fits.
  oDevice* device = set->FindDevice(QStringLiteral("V"));
  oGate* gate = set->FindGate(QStringLiteral("G"));
  device->SetPinConnection(gate, gate->GetSymbol()->FindPin(QStringLiteral("B")), tPinConnection());
  int freeContacts = 0;
  EXPECT_EQ(device->CountUnconnectedPins(freeContacts), 1);
  EXPECT_EQ(freeContacts, 1);
  EXPECT_FALSE(set->CheckAddSymbol(one).isEmpty()) << "the unconnected pin B still needs the free contact";
  device->SetPinConnection(gate, gate->GetSymbol()->FindPin(QStringLiteral("A")), tPinConnection());
  EXPECT_FALSE(set->CheckAddSymbol(one).isEmpty());

  oLibrary fits;
  ASSERT_FALSE(ReadLibrary(fits, "<deviceset name=\"S\"><gates><gate name=\"G\" symbol=\"ONE\" x=\"0\" y=\"0\"/>"
                                 "</gates><devices><device name=\"V\" package=\"P2\"><connects>"
                                 "<connect gate=\"G\" pin=\"A\" pad=\"1\"/></connects></device></devices>"
                                 "</deviceset>")
                   .error);
  EXPECT_TRUE(FirstSet(fits)->CheckAddSymbol(one).isEmpty());
}

TEST(DeviceSetQueries, RemovingAGateDropsItsConnections)
{
  oLibrary library;
  ASSERT_FALSE(ReadLibrary(library, "<deviceset name=\"S\"><gates><gate name=\"G\" symbol=\"ONE\" x=\"0\" y=\"0\"/>"
                                    "<gate name=\"H\" symbol=\"ONE\" x=\"0\" y=\"0\"/>"
                                    "</gates><devices><device name=\"V\" package=\"P2\"><connects>"
                                    "<connect gate=\"G\" pin=\"A\" pad=\"1\"/><connect gate=\"H\" pin=\"A\" pad=\"2\"/>"
                                    "</connects></device></devices></deviceset>")
                   .error);
  oDeviceSet* set = FirstSet(library);
  ASSERT_TRUE(set);
  set->BeforeRemoveChild(set->FindGate(QStringLiteral("G")));
  EXPECT_EQ(set->FindDevice(QStringLiteral("V"))->GetConnectLines(), QStringList{QStringLiteral("H\tA\t0\t2")});
}

TEST(DeviceSetQueries, SettersAndEquality)
{
  oLibrary library;
  const QString text = QStringLiteral("<deviceset name=\"S\" prefix=\"IC\"><gates><gate name=\"G\" symbol=\"ONE\" "
                                      "x=\"0\" y=\"0\"/></gates><devices><device name=\"V\" package=\"P2\"/>"
                                      "</devices></deviceset>");
  ASSERT_FALSE(ReadLibrary(library, text).error);
  oLibrary other;
  ASSERT_FALSE(ReadLibrary(other, text).error);
  oDeviceSet* set = FirstSet(library);
  oDeviceSet* twin = FirstSet(other);
  ASSERT_TRUE(set && twin);
  EXPECT_TRUE(set->IsEqual(*twin));
  EXPECT_TRUE(set->IsEquivalent(*twin));

  // A copy shares the devices and gates.
  std::unique_ptr<oAny> copy(set->Duplicate());
  EXPECT_TRUE(static_cast<oDeviceSet*>(copy.get())->Devices().SharesBlockWith(set->Devices()));

  EXPECT_FALSE(set->ChangePrefix(QStringLiteral("IC")));
  EXPECT_TRUE(set->ChangePrefix(QStringLiteral("U")));
  EXPECT_EQ(set->GetPrefix(), QStringLiteral("U"));
  EXPECT_FALSE(set->IsEqual(*twin));
  EXPECT_FALSE(set->ChangeUserValue(false));
  EXPECT_TRUE(set->ChangeUserValue(true));

  // Exchange swaps everything back and forth (the undo of a change).
  set->Exchange(*copy);
  EXPECT_EQ(set->GetPrefix(), QStringLiteral("IC"));
  EXPECT_FALSE(set->GetUserValue());
  EXPECT_TRUE(set->IsEqual(*twin));
}

TEST(DeviceSetQueries, GateNamesComeFromTheGateTable)
{
  oLibrary library;
  ASSERT_FALSE(ReadLibrary(library, "<deviceset name=\"S\"><gates><gate name=\"G$1\" symbol=\"ONE\" x=\"0\" y=\"0\"/>"
                                    "</gates></deviceset>")
                   .error);
  oDeviceSet* set = FirstSet(library);
  ASSERT_TRUE(set);
  NameGenerator(NAME_SLOT_GATES).Reset(true);
  oGate gate;
  EXPECT_EQ(set->AdjustText(&gate, QStringLiteral("G$1")), QStringLiteral("G$2"));
  EXPECT_EQ(set->AdjustText(&gate, QStringLiteral("FREE")), QStringLiteral("FREE"));
  EXPECT_EQ(set->AdjustGateName(QString(), QStringLiteral("G$")), QStringLiteral("G$3"));
  // Other objects keep their text.
  oDevice device;
  EXPECT_EQ(set->AdjustText(&device, QStringLiteral("G$1")), QStringLiteral("G$1"));
}

TEST(DeviceSetDrawing, PlacingDrawsTheGatesAPartGetsFirst)
{
  struct tCase
  {
    const char* levels[3];
    QSet<int> drawn;
  };
  const tCase cases[] = {
      {{"next", "next", "request"}, {0}},
      {{"can", "can", "can"}, {0, 1, 2}},
      {{"must", "can", "always"}, {0, 2}},
      {{"request", "next", "can"}, {1}},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.levels[0]);
    oLibrary library;
    QString gates;
    for (int i = 0; i < 3; ++i)
      gates += QStringLiteral("<gate name=\"G%1\" symbol=\"ONE\" x=\"%2\" y=\"0\" addlevel=\"%3\"/>")
                   .arg(i)
                   .arg(i * 100)
                   .arg(QString::fromUtf8(c.levels[i]));
    ASSERT_FALSE(ReadLibrary(library, "<deviceset name=\"S\"><gates>" + gates + "</gates></deviceset>").error);
    oDeviceSet* set = FirstSet(library);
    ASSERT_TRUE(set);
    EXPECT_EQ(DrawnGates(*set, true), c.drawn);
    // Elsewhere every gate is drawn.
    EXPECT_EQ(DrawnGates(*set, false), (QSet<int>{0, 1, 2}));
    EXPECT_FALSE(DeviceSetDrawState(nullptr).drawingDeviceSet);
  }
}

TEST(DeviceSetDrawing, TheMarkedGateIsAlwaysDrawnWhilePlacing)
{
  oLibrary library;
  ASSERT_FALSE(ReadLibrary(library, "<deviceset name=\"S\"><gates>"
                                    "<gate name=\"A\" symbol=\"ONE\" x=\"0\" y=\"0\" addlevel=\"next\"/>"
                                    "<gate name=\"B\" symbol=\"ONE\" x=\"100\" y=\"0\" addlevel=\"request\"/>"
                                    "</gates></deviceset>")
                   .error);
  oDeviceSet* set = FirstSet(library);
  ASSERT_TRUE(set);
  auto gateToPlace = TalvoTest::RestoreOnExit(oDeviceSet::GetGateToPlace, oDeviceSet::SetGateToPlace);
  oDeviceSet::SetGateToPlace(set->FindGate(QStringLiteral("B")));
  EXPECT_EQ(DrawnGates(*set, true), QSet<int>{1});
  oDeviceSet::SetGateToPlace(nullptr);
  EXPECT_EQ(DrawnGates(*set, true), QSet<int>{0});
}

TEST(DeviceSetDrawing, DrawingADeviceShowsItsContactsAtThePins)
{
  oLibrary library;
  ASSERT_FALSE(ReadLibrary(library, "<deviceset name=\"S\"><gates><gate name=\"G\" symbol=\"ONE\" x=\"0\" y=\"0\"/>"
                                    "</gates><devices><device name=\"V\" package=\"P2\"><connects>"
                                    "<connect gate=\"G\" pin=\"A\" pad=\"2\"/></connects></device></devices>"
                                    "</deviceset>")
                   .error);
  oDeviceSet* set = FirstSet(library);
  ASSERT_TRUE(set);
  // Records the contact names the pins would show while they are drawn.
  static QStringList shown;
  shown.clear();
  class tPadDevice : public AnyPlotDevice
  {
  public:
    void WideLine(int32_t, int32_t, int32_t, int32_t, int32_t, int) override
    {
      const tDeviceSetDrawState& state = DeviceSetDrawState(nullptr);
      if (state.gate && state.gate->GetSymbol())
        shown << DeviceSetPinPadNames(nullptr, state.gate->GetSymbol()->FindPin(QStringLiteral("A")));
    }
  } device;
  set->FindDevice(QStringLiteral("V"))->Draw(&device, nullptr, tTransform::Identity());
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_EQ(shown.first(), QStringLiteral("2"));
  EXPECT_FALSE(DeviceSetDrawState(nullptr).device);
  EXPECT_TRUE(DeviceSetPinPadNames(nullptr, nullptr).isEmpty());
}

TEST(DeviceSetChanges, ChangesAreUndoableOneStepEach)
{
  oDrawing drawing;
  oLibrary* library = new oLibrary;
  drawing.SetContent(library);
  TalvoTest::tUndoRecording undo(drawing);
  cUndoHandler& handler = undo.handler;
  ASSERT_FALSE(ReadLibrary(*library, "<deviceset name=\"S\" prefix=\"IC\"><gates>"
                                     "<gate name=\"G\" symbol=\"ONE\" x=\"0\" y=\"0\"/>"
                                     "<gate name=\"H\" symbol=\"ONE\" x=\"0\" y=\"0\"/></gates><devices>"
                                     "<device name=\"V\" package=\"P2\"><connects>"
                                     "<connect gate=\"G\" pin=\"A\" pad=\"1\"/><connect gate=\"H\" pin=\"A\" pad=\"2\"/>"
                                     "</connects></device></devices></deviceset>")
                   .error);
  oDeviceSet* set = FirstSet(*library);
  ASSERT_TRUE(set);
  // The set as written, and whether it holds a mapping (an empty mapping
  // is not written).
  auto state = [&] { return WriteSet(*set) + (set->GetSpicePinMapping() ? "mapping" : ""); };
  const QString original = state();

  struct tCase
  {
    const char* what;
    std::function<void()> change;
    bool records;
  };
  const tCase cases[] = {
      {"prefix", [&] { set->ChangePrefix(QStringLiteral("U")); }, true},
      {"same prefix", [&] { set->ChangePrefix(QStringLiteral("IC")); }, false},
      {"user value", [&] { set->ChangeUserValue(true); }, true},
      {"mapping", [&] { set->ChangeSpicePinMapping(std::make_shared<oSpicePinMapping>()); }, true},
      {"device name", [&] { set->FindDevice(QStringLiteral("V"))->ChangeName(QStringLiteral("W")); }, true},
      // Removing a gate drops its connections in every device; undo brings both back.
      {"remove gate", [&] { set->RemoveChild(set->FindGate(QStringLiteral("G")), true); }, true},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    const int counter = handler.GetChangeCounter();
    undo.Step(c.change, QString::fromLatin1(c.what));
    EXPECT_EQ(handler.GetChangeCounter() != counter, c.records);
    if (!c.records)
      continue;
    EXPECT_NE(state(), original);
    handler.Undo();
    EXPECT_EQ(state().toStdString(), original.toStdString());
  }
}

TEST(DeviceSetChanges, AfterChangeMarksTheSetForASelectionWrite)
{
  oLibrary library;
  ASSERT_FALSE(ReadLibrary(library, "<deviceset name=\"S\"><gates><gate name=\"G\" symbol=\"ONE\" x=\"0\" y=\"0\"/>"
                                    "</gates><devices><device name=\"V\" package=\"P2\"/></devices></deviceset>"
                                    "<deviceset name=\"T\"><gates/><devices/></deviceset>")
                   .error);
  oDeviceSet* set = FirstSet(library);
  ASSERT_TRUE(set);
  set->AfterChange();
  EXPECT_TRUE(library.HasFlags(0x400));
  EXPECT_TRUE(library.FindPackage(QStringLiteral("P2"))->HasFlags(OBJ_SELECTED));
  EXPECT_TRUE(library.FindSymbol(QStringLiteral("ONE"))->HasFlags(OBJ_SELECTED));
  EXPECT_FALSE(library.FindDeviceSet(QStringLiteral("T"))->HasFlags(OBJ_SELECTED));

  // Written with the selection rules, the marked set comes out whole.
  QString selected;
  cXmlWriter writer(&selected, true);
  set->WriteXml(writer);
  library.FindDeviceSet(QStringLiteral("T"))->WriteXml(writer);
  writer.flush();
  QString all;
  cXmlWriter plain(&all, false);
  set->WriteXml(plain);
  plain.flush();
  EXPECT_EQ(selected, all);
}
