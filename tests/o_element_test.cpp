// Board elements: placement of the placed package, origin marker sizes,
// locking, undo exchange, properties, and the <element> element of board
// files (round trip, rotation texts, reading errors and warnings).

#include "o_element.h"

#include "boarddrawing.h"
#include "drawingpair.h"
#include "decomposer.h"
#include "messages.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_library.h"
#include "o_schematic.h"
#include "o_text.h"
#include "o_package.h"
#include "o_package3d.h"
#include "o_smd.h"
#include "o_wire.h"
#include "o_multip.h"
#include "objectproperties.h"
#include "settings.h"
#include "parsexml.h"
#include "anyplotdevice.h"
#include "support/drawingtext.h"
#include "support/messagerecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
constexpr int32_t MM = 320000;

// A board drawing with one library "lib" holding the package P1 (two SMDs on
// the top layer: "1" at (1 mm, 0), "2" at (-1 mm, 2 mm), 0.5 by 1 mm) and the
// package TALL (one SMD of 2.5 by 40 mm at the origin), and the 3D package
// urn:x:p3d:abc/2 that fits P1.
class ElementTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    board = BoardObjects::NewBoardDrawing(drawing);
    library = BoardObjects::AddLibrary(board);
    p1 = AddPackage("P1", {{"1", 1 * MM, 0, MM / 2, MM}, {"2", -1 * MM, 2 * MM, MM / 2, MM}});
    tall = AddPackage("TALL", {{"1", 0, 0, 800000, 12800000}});
    package3d = new oPackage3d(library);
    package3d->SetUrn(QStringLiteral("urn:x:p3d:abc/2"));
    package3d->SetName(QStringLiteral("Model"));
    library->AddChild(package3d);
  }

  struct tSmdShape
  {
    const char* name;
    int32_t x, y, dx, dy;
  };

  oPackage* AddPackage(const char* name, std::initializer_list<tSmdShape> smds)
  {
    oPackage* package = new oPackage(library);
    package->SetName(QString::fromLatin1(name));
    for (const tSmdShape& shape : smds)
    {
      oSmd* smd = new oSmd(package);
      smd->SetProperties(shape.x, shape.y, shape.dx, shape.dy, 1, 0, tRotation(), QString::fromLatin1(shape.name), true,
                         true, true);
      package->AddChild(smd);
    }
    library->AddChild(package);
    return package;
  }

  oElement* NewElement(const QString& name, oPackage* package, int32_t x, int32_t y, tRotation rotation)
  {
    oElement* element = new oElement(board);
    element->Init(x, y, rotation, name, QString(), package, nullptr, QString(), QString());
    board->AddChild(element);
    return element;
  }

  static oSmd* PlacedSmd(const oElement* element, const QString& name)
  {
    oContact* contact = element->GetPlacedPackage() ? element->GetPlacedPackage()->FindContact(name) : nullptr;
    return contact ? contact->AsSmd() : nullptr;
  }

  std::unique_ptr<oDrawing> drawing;
  oBoard* board = nullptr;
  oLibrary* library = nullptr;
  oPackage* p1 = nullptr;
  oPackage* tall = nullptr;
  oPackage3d* package3d = nullptr;
};

// A device that records its lines.
class tLineRecorder : public AnyPlotDevice
{
public:
  struct tLine
  {
    int32_t x1, y1, x2, y2;
    int layer;
  };
  void WideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t, int layer) override
  {
    lines.push_back({x1, y1, x2, y2, layer});
  }
  QVector<tLine> lines;
};

// A decomposer that collects the wires handed over (the origin cross).
class tWireCollector : public cDecomposer
{
public:
  bool Visit(oAny* object, const tTransform&) override
  {
    if (const oWire* wire = object->AsWire())
      wires.push_back({wire->X1(), wire->Y1(), wire->X2(), wire->Y2(), wire->GetLayer()});
    return true;
  }
  QVector<tLineRecorder::tLine> wires;
};

TEST_F(ElementTest, NewElementHasTheDefaults)
{
  oElement element(board);
  EXPECT_TRUE(element.GetPopulate());
  EXPECT_FALSE(element.IsLocked());
  EXPECT_FALSE(element.IsSmashed());
  EXPECT_EQ(element.GetRotation().Word(), 0);
  EXPECT_TRUE(element.GetName().isEmpty());
  EXPECT_TRUE(element.GetValue().isEmpty());
  EXPECT_EQ(element.GetPackage(), nullptr);
  EXPECT_EQ(element.GetPlacedPackage(), nullptr);
  EXPECT_EQ(element.GetOriginLayer(), 23);
  EXPECT_EQ(element.GetSideLayer(), 1);
}

TEST_F(ElementTest, PlacedPackageCarriesBoardCoordinates)
{
  oElement* element = NewElement("IC1", p1, 10 * MM, 5 * MM, tRotation(0x0400));
  ASSERT_NE(element->GetPlacedPackage(), nullptr);
  EXPECT_NE(element->GetPlacedPackage(), p1);
  EXPECT_EQ(element->GetPlacedPackage()->GetParent(), element);
  oSmd* smd = PlacedSmd(element, "1");
  ASSERT_NE(smd, nullptr);
  // (1 mm, 0) turned by 90 degrees and moved to (10 mm, 5 mm).
  EXPECT_EQ(smd->X(), 10 * MM);
  EXPECT_EQ(smd->Y(), 6 * MM);
  // The library package is untouched.
  EXPECT_EQ(p1->FindContact("1")->X(), 1 * MM);
}

TEST_F(ElementTest, MirroredElementLiesOnTheBottomSide)
{
  oElement* element = NewElement("IC1", p1, 0, 0, tRotation(tRotation::MIRROR));
  EXPECT_EQ(element->GetOriginLayer(), 24);
  EXPECT_EQ(element->GetSideLayer(), 16);
  oSmd* smd = PlacedSmd(element, "1");
  ASSERT_NE(smd, nullptr);
  EXPECT_EQ(smd->GetLayer(), 16);
  EXPECT_EQ(smd->X(), -1 * MM);
  // Layer questions go to the partner layer: the package has copper on 1.
  EXPECT_TRUE(element->IsOnLayer(16));
  EXPECT_TRUE(element->IsOnLayer(24));
  EXPECT_FALSE(element->IsOnLayer(23));
}

TEST_F(ElementTest, TransformMovesFieldsAndPlacedContacts)
{
  oElement* element = NewElement("IC1", p1, 0, 0, tRotation());
  tTransform rotate(tRotation(0x0400), 2 * MM, 0, 0, 0);
  rotate.UpdateSinCos();
  element->Transform(rotate, false);
  EXPECT_EQ(element->X(), 2 * MM);
  EXPECT_EQ(element->Y(), 0);
  EXPECT_EQ(element->GetRotation().Word(), 0x0400);
  oSmd* smd = PlacedSmd(element, "2");
  ASSERT_NE(smd, nullptr);
  // (-1 mm, 2 mm) turned by 90 degrees: (-2 mm, -1 mm), then moved by 2 mm.
  EXPECT_EQ(smd->X(), 0);
  EXPECT_EQ(smd->Y(), -1 * MM);
}

TEST_F(ElementTest, LockedElementFollowsOnlyWhileCopyOrPasteRuns)
{
  oElement* element = NewElement("IC1", p1, 0, 0, tRotation());
  element->SetLocked(true);
  const tTransform shift(tRotation(), 3 * MM, 0, 0, 0);
  element->Transform(shift, false);
  EXPECT_EQ(element->X(), 0);
  EXPECT_EQ(PlacedSmd(element, "1")->X(), 1 * MM);

  ++oElement::CopyPasteCounter();
  element->Transform(shift, false);
  --oElement::CopyPasteCounter();
  EXPECT_EQ(element->X(), 3 * MM);
  EXPECT_EQ(PlacedSmd(element, "1")->X(), 4 * MM);
}

TEST_F(ElementTest, ExchangeWithSnapshotRestoresFieldsAndContacts)
{
  oElement* element = NewElement("IC1", p1, 4 * MM, 1 * MM, tRotation());
  std::unique_ptr<oAny> snapshot(element->Duplicate());
  // The snapshot shares the placed package.
  EXPECT_EQ(snapshot->AsElement()->GetPlacedPackage(), element->GetPlacedPackage());

  tTransform rotate(tRotation(0x0400), 4 * MM, 1 * MM, 4 * MM, 1 * MM);
  rotate.UpdateSinCos();
  element->Transform(rotate, false);
  ASSERT_EQ(element->GetRotation().Word(), 0x0400);
  EXPECT_EQ(PlacedSmd(element, "1")->X(), 4 * MM);
  EXPECT_EQ(PlacedSmd(element, "1")->Y(), 2 * MM);

  element->Exchange(*snapshot);
  EXPECT_EQ(element->GetRotation().Word(), 0);
  EXPECT_EQ(element->X(), 4 * MM);
  EXPECT_EQ(element->Y(), 1 * MM);
  EXPECT_EQ(PlacedSmd(element, "1")->X(), 5 * MM);
  EXPECT_EQ(PlacedSmd(element, "1")->Y(), 1 * MM);
  EXPECT_EQ(PlacedSmd(element, "2")->X(), 3 * MM);
  EXPECT_EQ(PlacedSmd(element, "2")->Y(), 3 * MM);
  // Redo: exchanging again brings the rotation back.
  element->Exchange(*snapshot);
  EXPECT_EQ(element->GetRotation().Word(), 0x0400);
  EXPECT_EQ(PlacedSmd(element, "1")->Y(), 2 * MM);
}

TEST_F(ElementTest, TransformedCopyHasAPlacedPackageOfItsOwn)
{
  oElement* element = NewElement("IC1", p1, 0, 0, tRotation());
  const tTransform shift(tRotation(), 5 * MM, 0, 0, 0);
  std::unique_ptr<oAny> copy(element->CopyTransformed(shift));
  ASSERT_TRUE(copy && copy->AsElement());
  const oElement* moved = copy->AsElement();
  EXPECT_NE(moved->GetPlacedPackage(), element->GetPlacedPackage());
  EXPECT_EQ(moved->X(), 5 * MM);
  EXPECT_EQ(PlacedSmd(moved, "1")->X(), 6 * MM);
  // The original stays where it was.
  EXPECT_EQ(element->X(), 0);
  EXPECT_EQ(PlacedSmd(element, "1")->X(), 1 * MM);
}

TEST_F(ElementTest, OriginMarkerSizesFollowTheBoundingRectangle)
{
  struct tCase
  {
    oPackage* package;
    bool locked;
    int32_t screenHalf;  // the plus sign's half size (0 for the cross)
    int32_t crossArm;    // the locked cross's arm (0 for the plus sign)
    int32_t decomposedHalf;
  };
  // 2.5 by 40 mm: 80000 raised to 81280 on screen, 266666 decomposed.
  const tCase cases[] = {{tall, false, 81280, 0, 266666}, {tall, true, 0, 54186, 266666}};
  int index = 0;
  for (const tCase& c : cases)
  {
    oElement* element = NewElement(QStringLiteral("E%1").arg(index++), c.package, 0, 0, tRotation());
    element->SetLocked(c.locked);
    const tRect rect = element->GetBoundingRect();
    EXPECT_EQ(rect.Width(), 800000);
    EXPECT_EQ(rect.Height(), 12800000);

    tLineRecorder device;
    element->DrawOriginMarker(&device, nullptr, tTransform::Identity());
    ASSERT_EQ(device.lines.size(), 2);
    if (!c.locked)
    {
      EXPECT_EQ(device.lines[0].x1, -c.screenHalf);
      EXPECT_EQ(device.lines[0].x2, c.screenHalf);
      EXPECT_EQ(device.lines[1].y1, -c.screenHalf);
    }
    else
    {
      EXPECT_EQ(device.lines[0].x1, -c.crossArm);
      EXPECT_EQ(device.lines[0].y1, -c.crossArm);
      EXPECT_EQ(device.lines[0].x2, c.crossArm);
      EXPECT_EQ(device.lines[1].y1, c.crossArm);
    }
    EXPECT_EQ(device.lines[0].layer, 23);

    tWireCollector collector;
    element->Decompose(collector, tTransform::Identity());
    ASSERT_GE(collector.wires.size(), 2);
    const tLineRecorder::tLine& first = collector.wires[collector.wires.size() - 2];
    EXPECT_EQ(first.x1, -c.decomposedHalf);
    EXPECT_EQ(first.x2, c.decomposedHalf);
    EXPECT_EQ(first.layer, 23);
  }
}

TEST_F(ElementTest, LargeElementMarkerIsLimited)
{
  oPackage* big = AddPackage("BIG", {{"1", 0, 0, 20 * MM, 30 * MM}});
  oElement* element = NewElement("E1", big, 0, 0, tRotation());
  tLineRecorder device;
  element->DrawOriginMarker(&device, nullptr, tTransform::Identity());
  ASSERT_EQ(device.lines.size(), 2);
  EXPECT_EQ(device.lines[0].x2, 325120);
  tWireCollector collector;
  element->Decompose(collector, tTransform::Identity());
  ASSERT_GE(collector.wires.size(), 2);
  EXPECT_EQ(collector.wires[collector.wires.size() - 2].x2, 325120);
}

TEST_F(ElementTest, PropertiesRefuseATakenNameButApplyTheRest)
{
  NewElement("IC1", p1, 0, 0, tRotation());
  oElement* element = NewElement("IC2", p1, 0, 0, tRotation());
  tObjectProperties properties;
  properties.Name = QStringLiteral("IC1");
  properties.Value = QStringLiteral("74HC00");
  properties.Populate = false;
  properties.Locked = true;
  properties.Changed = cBitSet{PROP_NAME, PROP_VALUE, PROP_POPULATE, PROP_LOCKED};
  std::string err;
  {
    TalvoTest::tConsoleDialogue console(std::string(10, '\n'));
    EXPECT_FALSE(element->SetProperties(properties));
    err = console.Err();
  }
  EXPECT_NE(err.find("Element name 'IC1' already exists!"), std::string::npos) << err;
  EXPECT_EQ(element->GetName(), "IC2");
  EXPECT_EQ(element->GetValue(), "74HC00");
  EXPECT_FALSE(element->GetPopulate());
  EXPECT_TRUE(element->IsLocked());
  EXPECT_TRUE(properties.Changed.IsEmpty());
}

TEST_F(ElementTest, PropertiesReportPackageAndLibrary)
{
  oElement* element = NewElement("IC1", p1, 2 * MM, 3 * MM, tRotation(0x0400));
  element->SetValue(QStringLiteral("1k"));
  tObjectProperties properties;
  element->GetProperties(properties, false);
  EXPECT_EQ(properties.X, 2 * MM);
  EXPECT_EQ(properties.Y, 3 * MM);
  EXPECT_EQ(properties.Name, "IC1");
  EXPECT_EQ(properties.Value, "1k");
  EXPECT_EQ(properties.Rotation, 0x0400);
  EXPECT_TRUE(properties.Populate);
  EXPECT_EQ(properties.FootprintName, "P1");
  EXPECT_EQ(properties.LibraryName, "lib");
  EXPECT_TRUE(properties.Present.Contains(PROP_FOOTPRINT_NAME));
  EXPECT_FALSE(properties.Present.Contains(PROP_PACKAGE3D_NAME));
  EXPECT_EQ(element->GetInfoText(), "Element: IC1, P1, lib, Value: 1k");
  EXPECT_EQ(element->GetAttributeValue("NAME", QString(), 0), "IC1");
  EXPECT_EQ(element->GetAttributeValue("VALUE", QString(), 0), "1k");
}

TEST_F(ElementTest, NewPackage3dOfTheOverrideClearsTheOverrides)
{
  oElement* element = NewElement("IC1", p1, 0, 0, tRotation());
  element->StoreOverrides(QStringLiteral("urn:x:p3d:abc/1"), QStringLiteral("urn:x:pkg:q/3"), true);
  EXPECT_TRUE(element->HasNewerOverride3d());
  element->AssignPackage3d(package3d);  // same item, version 2 >= 1
  EXPECT_TRUE(element->GetOverridePackage3dUrn().isEmpty());
  EXPECT_TRUE(element->GetOverridePackageUrn().isEmpty());
  EXPECT_FALSE(element->GetOverrideLocallyModified());

  element->StoreOverrides(QStringLiteral("urn:x:p3d:other/1"), QString(), false);
  element->AssignPackage(tall);
  EXPECT_TRUE(element->GetOverrideLocallyModified());
  EXPECT_EQ(PlacedSmd(element, "1")->Dy(), 12800000);
}

// Records, when drawn, whether some layers show in the parameter record.
class tLayerProbe : public oAny
{
public:
  oAny* Duplicate() const override { return new tLayerProbe(*this); }
  void Exchange(oAny&) override {}
  QString GetClassName() const override { return QStringLiteral("Probe"); }
  void WriteXml(cXmlWriter&) const override {}
  void Draw(AnyPlotDevice*, const cEditParameters* parameters, const tTransform&) override
  {
    const unsigned char* flags = const_cast<cEditParameters*>(parameters)->LayerAttributes().flags;
    for (int layer : {1, 21, 27, 29, 31, 120})
      if ((flags[layer] & 7) == 7)
        shown.append(layer);
    current = CurrentElement(GetDrawing());
  }
  QVector<int> shown;
  oElement* current = nullptr;
};

TEST_F(ElementTest, UnpopulatedElementHidesLayersWhileDrawn)
{
  oElement* element = NewElement("IC1", p1, 0, 0, tRotation());
  cEditParameters& parameters = drawing->EditParameters();
  unsigned char* flags = parameters.LayerAttributes().flags;
  for (int layer = 0; layer < 256; ++layer)
    flags[layer] = 7;
  tLayerProbe probe;
  probe.SetParent(board);
  AnyPlotDevice device;

  element->DrawMember(&probe, &device, &parameters, tTransform::Identity());
  EXPECT_EQ(probe.shown, (QVector<int>{1, 21, 27, 29, 31, 120}));
  EXPECT_EQ(probe.current, element);
  EXPECT_EQ(CurrentElement(drawing.get()), nullptr);

  element->SetPopulate(false);
  probe.shown.clear();
  // An output device (mode 3) loses only the cream layers.
  element->DrawMember(&probe, &device, &parameters, tTransform::Identity());
  EXPECT_EQ(probe.shown, (QVector<int>{1, 21, 27, 29, 120}));

  struct tScreen : AnyPlotDevice
  {
    int OutputKind() const override { return 0; }
  } screen;
  probe.shown.clear();
  element->DrawMember(&probe, &screen, &parameters, tTransform::Identity());
  // The screen keeps copper and stop mask only.
  EXPECT_EQ(probe.shown, (QVector<int>{1, 29}));
  // The table is restored afterwards.
  EXPECT_EQ(flags[21], 7);
  EXPECT_EQ(flags[31], 7);
}

TEST_F(ElementTest, PairedSchematicDecidesNameAndValueChanges)
{
  oElement* element = NewElement("IC1", p1, 0, 0, tRotation());
  EXPECT_TRUE(element->CanChangeProperty(PROP_NAME));
  EXPECT_TRUE(element->CanChangeProperty(PROP_VALUE));
  EXPECT_TRUE(element->CanChangeProperty(PROP_POSITION));
  element->SetLocked(true);
  EXPECT_FALSE(element->CanChangeProperty(PROP_POSITION));
  EXPECT_FALSE(element->CanChangeProperty(PROP_ROTATION));
  EXPECT_TRUE(element->CanChangeProperty(PROP_GROUP_REFS));

  EXPECT_EQ(element->GetPartnerPart(), nullptr);

  // Paired: the part of the same name has no device set taking a user
  // value, so the value stays; the name of a part of the schematic itself
  // may change.
  TalvoTest::tDrawingPair pair;
  oSchematic* schematic = pair.Pair(drawing.get());
  EXPECT_EQ(element->GetPartnerPart(), nullptr);
  EXPECT_TRUE(element->CanChangeProperty(PROP_NAME));
  oPart* part = TalvoTest::tDrawingPair::AddPart(schematic, QStringLiteral("IC1"));
  EXPECT_EQ(element->GetPartnerPart(), part);
  EXPECT_FALSE(element->CanChangeProperty(PROP_VALUE));
  EXPECT_TRUE(element->CanChangeProperty(PROP_NAME));
  pair.Unpair();
  EXPECT_EQ(element->GetPartnerPart(), nullptr);
  EXPECT_TRUE(element->CanChangeProperty(PROP_VALUE));
}

TEST(ElementUrn, ItemIdAndVersion)
{
  EXPECT_EQ(GetUrnId("urn:x:p3d:abc/2"), "abc");
  EXPECT_EQ(GetUrnId("urn:x:p3d:abc@main/12"), "abc");
  EXPECT_EQ(GetUrnId("abc"), "abc");
  EXPECT_EQ(GetUrnVersion("urn:x:p3d:abc/12"), 12);
  EXPECT_EQ(GetUrnVersion("urn:x:p3d:abc"), -1);
}

// ---- the <element> element ----

struct tReadResult
{
  bool error = false;
  QString errorText;
  QStringList warnings;
};

class ElementXmlTest : public ElementTest
{
protected:
  // Reads the elements of the text (a sequence of <element> elements) into
  // the board with one reader.
  tReadResult Read(const QString& elements, const QString& version = QStringLiteral("9.6"))
  {
    cXmlReader reader("<board>" + elements + "</board>");
    reader.SetFileVersion(version);
    reader.readNextStartElement();
    while (!reader.hasError() && reader.readNextStartElement())
      XmlReadElement(reader, board);
    tReadResult result;
    result.error = reader.hasError();
    result.errorText = reader.errorString();
    result.warnings = reader.Warnings;
    return result;
  }

  static QString Written(const oElement* element)
  {
    QString text;
    {
      cXmlWriter writer(&text, false);
      element->WriteXml(writer);
      writer.flush();
    }
    return text;
  }

  oElement* Last() const
  {
    const QVector<oElement*> elements = board->Elements().Items();
    return elements.isEmpty() ? nullptr : elements.last();
  }
};

TEST_F(ElementXmlTest, ElementsRoundTripByteForByte)
{
  const QString cases[] = {
      "<element name=\"IC1\" library=\"lib\" package=\"P1\" value=\"74HC00\" x=\"10\" y=\"5.5\" smashed=\"yes\" "
      "rot=\"R90\"/>\n",
      "<element name=\"R1\" library=\"lib\" package=\"P1\" x=\"-1.25\" y=\"0\" locked=\"yes\" populate=\"no\" "
      "smashed=\"yes\" rot=\"MR180\"/>\n",
      "<element name=\"Q1\" library=\"lib\" package=\"P1\" package3d_urn=\"urn:x:p3d:abc/2\" "
      "override_package3d_urn=\"urn:x:p3d:xyz/4\" override_package_urn=\"urn:x:pkg:q/3\" "
      "override_locally_modified=\"yes\" x=\"0\" y=\"0\" smashed=\"yes\" rot=\"SR22.5\"/>\n",
      "<element name=\"T1\" library=\"lib\" package=\"TALL\" value=\"a &amp; b\" x=\"1\" y=\"2\" smashed=\"yes\"/>\n"};
  for (const QString& text : cases)
  {
    const tReadResult result = Read(text);
    ASSERT_FALSE(result.error) << result.errorText.toStdString();
    EXPECT_TRUE(result.warnings.isEmpty()) << result.warnings.join("\n").toStdString();
    ASSERT_NE(Last(), nullptr);
    EXPECT_TRUE(Last()->IsSmashed());
    EXPECT_EQ(Written(Last()), text);
  }
  const oElement* q1 = board->FindElement("Q1");
  ASSERT_NE(q1, nullptr);
  EXPECT_EQ(q1->GetPackage3d(), package3d);
  EXPECT_EQ(q1->GetRotation().Word(), 0x4000 | 256);
  EXPECT_EQ(board->FindElement("R1")->GetRotation().Word(), 0x1800);
}

TEST_F(ElementXmlTest, AttributeTextsAreWrittenInNameOrder)
{
  const QString attributeA =
      "<attribute name=\"A\" value=\"1\" x=\"1\" y=\"2\" size=\"1.778\" layer=\"27\" display=\"off\"/>\n";
  const QString attributeB = "<attribute name=\"B\" x=\"0\" y=\"0\" size=\"1.27\" layer=\"25\"/>\n";
  const QString head = "<element name=\"IC1\" library=\"lib\" package=\"P1\" x=\"0\" y=\"0\" smashed=\"yes\">\n";
  const tReadResult result = Read(head + attributeB + attributeA + "</element>\n");
  ASSERT_FALSE(result.error) << result.errorText.toStdString();
  EXPECT_TRUE(result.warnings.isEmpty()) << result.warnings.join("\n").toStdString();
  oElement* element = board->FindElement("IC1");
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(Written(element), head + attributeA + attributeB + "</element>\n");
  ASSERT_NE(element->FindAttribute("A", true), nullptr);
  EXPECT_EQ(element->GetAttributeValue("A", QString(), 0), "1");
  EXPECT_EQ(element->FindAttribute("NAME", true), nullptr);
}

TEST_F(ElementXmlTest, WrittenFormAlwaysCarriesSmashed)
{
  oElement* element = NewElement("ic1", p1, 0, 0, tRotation());
  EXPECT_EQ(Written(element), "<element name=\"ic1\" library=\"lib\" package=\"P1\" x=\"0\" y=\"0\" smashed=\"yes\"/>\n");
}

TEST_F(ElementXmlTest, LibraryUrnIsWrittenUnlessLibrariesAreMapped)
{
  library->SetLibraryId(tLibraryId(QStringLiteral("urn:x:lib:7"), QStringLiteral("lib")));
  oElement* element = NewElement("IC1", p1, 0, 0, tRotation());
  EXPECT_EQ(Written(element), "<element name=\"IC1\" library=\"lib\" library_urn=\"urn:x:lib:7\" package=\"P1\" "
                              "x=\"0\" y=\"0\" smashed=\"yes\"/>\n");
  QString text;
  {
    cXmlWriter writer(&text, false);
    writer.LegacyLibraries = true;
    writer.SetLibraryName("lib", "urn:x:lib:7", "lib_2");
    element->WriteXml(writer);
    writer.flush();
  }
  EXPECT_EQ(text, "<element name=\"IC1\" library=\"lib_2\" package=\"P1\" x=\"0\" y=\"0\" smashed=\"yes\"/>\n");
}

TEST_F(ElementXmlTest, NameIsReadInUpperCase)
{
  const tReadResult result = Read("<element name=\"ic1\" library=\"lib\" package=\"p1\" x=\"0\" y=\"0\"/>");
  ASSERT_FALSE(result.error) << result.errorText.toStdString();
  ASSERT_NE(board->FindElement("IC1"), nullptr);
  EXPECT_EQ(board->FindElement("IC1")->GetPackage(), p1);
}

TEST_F(ElementXmlTest, ReadingErrorsStopTheLoad)
{
  struct tCase
  {
    const char* text;
    const char* message;
  };
  const tCase cases[] = {
      {"<element name=\"IC1\" library=\"lib\" package=\"P1\" x=\"0\" y=\"0\"/>"
       "<element name=\"IC1\" library=\"lib\" package=\"P1\" x=\"0\" y=\"0\"/>",
       "redefinition of name 'IC1' in tag <element>"},
      {"<element name=\"IC1\" library=\"lib\" package=\"NOPE\" x=\"0\" y=\"0\"/>",
       "attribute 'package' references undefined object 'NOPE' in tag <element>"},
      {"<element name=\"IC1\" library=\"other\" package=\"P1\" x=\"0\" y=\"0\"/>",
       "tag <element> references undefined library 'other'"},
      {"<element library=\"lib\" package=\"P1\" x=\"0\" y=\"0\"/>",
       "invalid/missing attribute 'name' in tag <element>"},
      {"<element name=\"IC1\" package=\"P1\" x=\"0\" y=\"0\"/>",
       "invalid/missing attribute 'library' in tag <element>"},
      {"<element name=\"IC1\" library=\"lib\" x=\"0\" y=\"0\"/>",
       "invalid/missing attribute 'package' in tag <element>"},
  };
  for (const tCase& c : cases)
  {
    SetUp();
    const tReadResult result = Read(QString::fromLatin1(c.text));
    EXPECT_TRUE(result.error) << c.text;
    EXPECT_TRUE(result.errorText.contains(QString::fromLatin1(c.message)))
        << result.errorText.toStdString() << " / " << c.message;
    // Only the first of two equal names was kept.
    EXPECT_LE(board->Elements().Count(), 1);
  }
}

TEST_F(ElementXmlTest, WarningsKeepReading)
{
  const tReadResult result =
      Read("<element name=\"IC1\" library=\"lib\" package=\"P1\" package3d_urn=\"urn:x:p3d:none/1\" x=\"zz\" "
           "y=\"0\" colour=\"red\" smashed=\"yes\"><bogus/></element>");
  ASSERT_FALSE(result.error) << result.errorText.toStdString();
  const QString warnings = result.warnings.join("\n");
  EXPECT_TRUE(warnings.contains("attribute 'package3d_urn' references undefined object 'urn:x:p3d:none/1'"))
      << warnings.toStdString();
  EXPECT_TRUE(warnings.contains("unknown attribute 'colour'")) << warnings.toStdString();
  EXPECT_TRUE(warnings.contains("invalid value 'zz' for attribute 'x'")) << warnings.toStdString();
  EXPECT_TRUE(warnings.contains("skipped unexpected tag <bogus>")) << warnings.toStdString();
  oElement* element = board->FindElement("IC1");
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->GetPackage3d(), nullptr);
  EXPECT_EQ(element->X(), 0);
}

TEST_F(ElementXmlTest, OlderFilesWithoutSmashedAreSmashed)
{
  // A placeholder text of the package becomes an attribute text of the
  // element when the element is smashed on reading.
  oText* placeholder = new oText(p1);
  placeholder->SetText(QStringLiteral(">NAME"));
  p1->AddChild(placeholder);
  auto attributeTexts = [this](const char* name) {
    int count = 0;
    for (oAny* child : board->FindElement(name)->Children().ToVector())
      if (child->AsAttribute())
        ++count;
    return count;
  };
  const QString text = "<element name=\"IC%1\" library=\"lib\" package=\"P1\" x=\"0\" y=\"0\"%2/>";
  Read(text.arg(1).arg(QString()), "9.1");
  Read(text.arg(2).arg(" smashed=\"yes\""), "9.1");
  Read(text.arg(3).arg(QString()), "9.2");
  EXPECT_EQ(attributeTexts("IC1"), 1);
  EXPECT_EQ(attributeTexts("IC2"), 0);
  EXPECT_EQ(attributeTexts("IC3"), 0);
  for (const char* name : {"IC1", "IC2", "IC3"})
  {
    ASSERT_NE(board->FindElement(name), nullptr) << name;
    EXPECT_TRUE(board->FindElement(name)->IsSmashed());
  }
}
// ---- whole board files ----

QString BoardFile(const QString& elements)
{
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
             "<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n"
             "<talvo version=\"9.6\">\n<drawing>\n<layers>\n"
             "<layer number=\"1\" name=\"Top\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "</layers>\n<board>\n<libraries>\n<library name=\"rcl\">\n<packages>\n"
             "<package name=\"R0805\">\n"
             "<smd name=\"1\" x=\"-0.95\" y=\"0\" dx=\"1.3\" dy=\"1.5\" layer=\"1\"/>\n"
             "</package>\n</packages>\n</library>\n</libraries>\n<elements>\n") +
         elements + QStringLiteral("</elements>\n</board>\n</drawing>\n</talvo>\n");
}

TEST(ElementFile, ElementsOfABoardFileLoadAndSaveUnchanged)
{
  const QString elements =
      "<element name=\"R1\" library=\"rcl\" package=\"R0805\" value=\"10k\" x=\"10\" y=\"15\" "
      "locked=\"yes\" smashed=\"yes\" rot=\"MR180\"/>\n"
      "<element name=\"R2\" library=\"rcl\" package=\"R0805\" x=\"40\" y=\"15\" populate=\"no\" "
      "smashed=\"yes\" rot=\"R90\"/>\n";
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(BoardFile(elements));
  ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
  const QString saved = TalvoTest::DrawingToText(*loaded.drawing);
  EXPECT_TRUE(saved.contains(elements)) << saved.toStdString();
  const oBoard* board = loaded.drawing->GetBoard();
  ASSERT_NE(board, nullptr);
  const oElement* r1 = board->FindElement("R1");
  ASSERT_NE(r1, nullptr);
  // The placed contact of the mirrored, turned element: (-0.95, 0) mirrored
  // and turned by 180 degrees lies at (-0.95 mm, 0) from the origin.
  const oContact* contact = r1->GetPlacedPackage()->FindContact("1");
  ASSERT_NE(contact, nullptr);
  EXPECT_EQ(contact->X(), 10 * MM - 304000);
  EXPECT_EQ(contact->Y(), 15 * MM);
  EXPECT_EQ(contact->GetLayer(), 16);
}

TEST(ElementFile, ElementWithMissingPackageStopsTheLoad)
{
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(
      BoardFile("<element name=\"R1\" library=\"rcl\" package=\"R0603\" x=\"0\" y=\"0\" smashed=\"yes\"/>\n"));
  EXPECT_FALSE(loaded.drawing);
  EXPECT_TRUE(loaded.report.contains("attribute 'package' references undefined object 'R0603' in tag <element>"))
      << loaded.report.toStdString();
}
}  // namespace
