// Through-hole pads: the <pad> element and its reading errors, the per-layer
// values under the design rules, the first-pad flag, drawing in merged mode,
// bounds, outlines and probe points.

#include "o_pad.h"
#include "messages.h"
#include "o_board.h"
#include "o_element.h"
#include "o_drawin.h"
#include "o_package.h"
#include "objectproperties.h"
#include "optionvalues.h"
#include "parsexml.h"
#include "anyplotdevice.h"
#include "polygonengine.h"
#include "standinobjects.h"
#include "support/drawingtext.h"
#include "support/messagerecorder.h"
#include "support/undofixture.h"
#include "undo.h"

#include "plainobjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
// Appends a child outside any undo step.
template <class T>
T* AddTo(oAny* parent, T* child)
{
  parent->InsertObject(child, nullptr);
  return child;
}

constexpr int32_t MM = 320000;

struct tReadResult
{
  oPad* pad = nullptr;  // owned by the package
  QStringList warnings;
  bool error = false;
  QString errorText;
  QString written;
};

using PlainObjects::Written;

// Reads the elements into the package with one reader (one contact name
// table); <smd> elements go to the SMD reader. The result is that of the
// last element.
tReadResult ReadInto(oPackage& package, const QStringList& elements)
{
  tReadResult result;
  cXmlReader reader("<package>" + elements.join(QString()) + "</package>");
  reader.readNextStartElement();
  while (!reader.hasError() && reader.readNextStartElement())
  {
    const int before = package.GetChildLists().first()->Count();
    if (reader.name() == QLatin1String("smd"))
      ReadSmdXml(reader, &package);
    else
      ReadPadXml(reader, &package);
    result.pad = package.GetChildLists().first()->Count() > before
                     ? package.GetChildLists().first()->ToVector().last()->AsPad()
                     : nullptr;
  }
  result.warnings = reader.Warnings;
  result.error = reader.hasError();
  result.errorText = reader.errorString();
  if (result.pad)
    result.written = Written(*result.pad);
  return result;
}

tReadResult ReadOne(const QString& element)
{
  oPackage package;
  tReadResult result = ReadInto(package, {element});
  result.pad = nullptr;  // dies with the package
  return result;
}

TEST(PadXml, RoundTripsByteForByte)
{
  const char* const elements[] = {
      "<pad name=\"1\" x=\"0\" y=\"0\" drill=\"0.8\"/>\n",
      "<pad name=\"A&amp;B\" x=\"-1.27\" y=\"2.54\" locked=\"yes\" drill=\"1\" diameter=\"1.8\" shape=\"long\" "
      "rot=\"R90\" stop=\"no\" thermals=\"no\" first=\"yes\"/>\n",
      "<pad name=\"P7\" x=\"1.5\" y=\"-2.25\" drill=\"0.6\" diameter=\"1.2\" shape=\"square\" rot=\"R22.5\"/>\n",
      "<pad name=\"8\" x=\"0\" y=\"0\" drill=\"0\" shape=\"octagon\" rot=\"MR270\"/>\n",
      "<pad name=\"9\" x=\"0\" y=\"0\" drill=\"3.2\" shape=\"offset\" rot=\"SR45\"/>\n",
  };
  for (const char* element : elements)
  {
    const tReadResult r = ReadOne(element);
    EXPECT_FALSE(r.error) << element << r.errorText.toStdString();
    EXPECT_TRUE(r.warnings.isEmpty()) << element << r.warnings.join('|').toStdString();
    EXPECT_EQ(r.written.toStdString(), std::string(element));
  }
}

TEST(PadXml, ReadsTheFields)
{
  oPackage package;
  const tReadResult r = ReadInto(
      package, {"<pad name=\"a1\" x=\"1\" y=\"2\" drill=\"0.8\" diameter=\"1.6\" shape=\"octagon\" rot=\"R180\" "
                "first=\"yes\"/>"});
  ASSERT_NE(r.pad, nullptr);
  EXPECT_EQ(r.pad->GetName(), "A1");
  EXPECT_EQ(r.pad->X(), MM);
  EXPECT_EQ(r.pad->Y(), 2 * MM);
  EXPECT_EQ(r.pad->Drill(), 8 * MM / 10);
  EXPECT_EQ(r.pad->Diameter(), 16 * MM / 10);
  EXPECT_EQ(r.pad->Shape(), PAD_OCTAGON);
  EXPECT_EQ(r.pad->GetRotation().Angle(), 2048);
  EXPECT_TRUE(r.pad->First());
  EXPECT_TRUE(r.pad->Stop());
  EXPECT_TRUE(r.pad->Thermals());
  EXPECT_FALSE(r.pad->IsLocked());
  EXPECT_EQ(r.pad->GetParent(), &package);
}

TEST(PadXml, BadValuesWarnAndKeepTheDefault)
{
  struct
  {
    const char* element;
    const char* warning;
    const char* written;
  } cases[] = {
      {"<pad name=\"1\" x=\"0\" y=\"0\" drill=\"201\"/>", "drill", "<pad name=\"1\" x=\"0\" y=\"0\" drill=\"0\"/>\n"},
      {"<pad name=\"1\" x=\"0\" y=\"0\" drill=\"1\" diameter=\"-1\"/>", "diameter",
       "<pad name=\"1\" x=\"0\" y=\"0\" drill=\"1\"/>\n"},
      {"<pad name=\"1\" x=\"0\" y=\"0\" drill=\"1\" shape=\"star\"/>", "shape",
       "<pad name=\"1\" x=\"0\" y=\"0\" drill=\"1\"/>\n"},
      {"<pad name=\"1\" x=\"0\" y=\"0\" drill=\"1\" first=\"maybe\"/>", "first",
       "<pad name=\"1\" x=\"0\" y=\"0\" drill=\"1\"/>\n"},
      {"<pad name=\"1\" x=\"0\" y=\"0\" drill=\"1\" rot=\"X90\"/>", "rot",
       "<pad name=\"1\" x=\"0\" y=\"0\" drill=\"1\"/>\n"},
      {"<pad name=\"1\" x=\"0\" y=\"0\" drill=\"1\" colour=\"red\"/>", "colour",
       "<pad name=\"1\" x=\"0\" y=\"0\" drill=\"1\"/>\n"},
  };
  for (const auto& c : cases)
  {
    const tReadResult r = ReadOne(c.element);
    EXPECT_FALSE(r.error) << c.element;
    ASSERT_EQ(r.warnings.size(), 1) << c.element << r.warnings.join('|').toStdString();
    EXPECT_TRUE(r.warnings[0].contains(c.warning)) << r.warnings[0].toStdString();
    EXPECT_EQ(r.written.toStdString(), std::string(c.written)) << c.element;
  }
}

TEST(PadXml, MissingOrRepeatedNameStopsReading)
{
  struct
  {
    QStringList elements;
    const char* error;
  } cases[] = {
      {{"<pad x=\"0\" y=\"0\" drill=\"1\"/>"}, "invalid/missing attribute 'name' in tag <pad>"},
      {{"<pad name=\"p1\" x=\"0\" y=\"0\" drill=\"1\"/>", "<pad name=\"P1\" x=\"1\" y=\"0\" drill=\"1\"/>"},
       "redefinition of name 'P1' in tag <pad>"},
      // Pads and SMDs share one name table.
      {{"<smd name=\"1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>", "<pad name=\"1\" x=\"2\" y=\"0\" drill=\"1\"/>"},
       "redefinition of name '1' in tag <pad>"},
  };
  for (const auto& c : cases)
  {
    oPackage package;
    const tReadResult r = ReadInto(package, c.elements);
    EXPECT_TRUE(r.error) << c.elements.join(' ').toStdString();
    EXPECT_TRUE(r.errorText.contains(c.error)) << r.errorText.toStdString();
    EXPECT_EQ(r.pad, nullptr);
    EXPECT_EQ(package.GetChildLists().first()->Count(), c.elements.size() - 1);
  }
}

TEST(PadXml, WriteAllAttributesWritesTheDefaults)
{
  oPad pad;
  pad.SetProperties(0, 0, 0, MM, PAD_ROUND, tRotation(), "1", true, true, false);
  XmlWriteAllAttributes = true;
  const QString text = Written(pad);
  XmlWriteAllAttributes = false;
  EXPECT_EQ(text.toStdString(), "<pad name=\"1\" x=\"0\" y=\"0\" locked=\"no\" drill=\"1\" diameter=\"0\" "
                                "shape=\"round\" rot=\"R0\" stop=\"yes\" thermals=\"yes\" first=\"no\"/>\n");
}

TEST(Pad, CopiesCompareEqualAndExchangeSwapsTheFields)
{
  oPad a;
  a.SetProperties(MM, 2 * MM, 2 * MM, MM, PAD_OCTAGON, tRotation(1024), "1", true, false, true);
  std::unique_ptr<oAny> copy(a.Duplicate());
  ASSERT_NE(copy->AsPad(), nullptr);
  EXPECT_TRUE(copy->IsEqual(a));
  copy->AsPad()->SetDrill(2 * MM);
  EXPECT_FALSE(copy->IsEqual(a));
  copy->Exchange(a);
  EXPECT_EQ(a.Drill(), 2 * MM);
  EXPECT_EQ(copy->AsPad()->Drill(), MM);
  EXPECT_EQ(copy->AsPad()->Shape(), PAD_OCTAGON);
}

TEST(Pad, LayersAndClassData)
{
  oPad pad;
  pad.SetProperties(0, 0, 0, MM, PAD_ROUND, tRotation(), "1", true, true, false);
  for (int layer = 1; layer <= 16; ++layer)
    EXPECT_TRUE(pad.IsOnLayer(layer)) << layer;
  EXPECT_FALSE(pad.IsOnLayer(17));
  EXPECT_TRUE(pad.IsOnLayer(29));
  EXPECT_TRUE(pad.IsOnLayer(30));
  pad.SetStop(false);
  EXPECT_FALSE(pad.IsOnLayer(29));
  EXPECT_EQ(pad.GetLayer(), 17);
  EXPECT_EQ(pad.GetOriginLayer(), 17);
  EXPECT_EQ(pad.GetInfoText(), "Pad: 1");
  EXPECT_EQ(pad.GetClassName(), "Pad");
  EXPECT_EQ(pad.GetPickCategory(), 384u);
  EXPECT_TRUE(pad.CanChangeProperty(PROP_DRILL));
  EXPECT_TRUE(pad.CanChangeProperty(PROP_POSITION));
  EXPECT_FALSE(pad.CanChangeProperty(PROP_LAYER));
  pad.SetLocked(true);
  EXPECT_FALSE(pad.CanChangeProperty(PROP_POSITION));
  EXPECT_FALSE(pad.CanChangeProperty(PROP_ROTATION));
  EXPECT_TRUE(pad.CanChangeProperty(PROP_FIRST));
  EXPECT_FALSE(pad.ChangeShape(7)) << "no such shape";
}

class tLayerObject : public Standin::tLeaf
{
public:
  using tLeaf::tLeaf;
  STANDIN_KIND(Layer)
};

TEST(Pad, UsesThePadsStopAndDrillLayers)
{
  oPad pad;
  for (int layer = 1; layer <= 50; ++layer)
  {
    const tLayerObject object(tRect(), layer);
    const bool used = layer == 17 || layer == 29 || layer == 30 || layer == 44;
    EXPECT_EQ(pad.Uses(&object, false), used) << layer;
  }
}
}  // namespace

namespace
{
// A drawing with a package (the drawings carry no design rules: pads keep
// their own diameters and shapes).
struct tRulesFixture
{
  tRulesFixture()
  {
    drawing.reset(new oDrawing());
    package = new oPackage(drawing.get());
  }
  ~tRulesFixture()
  {
    delete package;
    drawing.reset();
  }
  std::unique_ptr<oDrawing> drawing;
  oPackage* package;
};

TEST(PadRules, OutlinesOfDrillRoundAndLongPads)
{
  tRulesFixture f;
  oPad* pad = AddTo(f.package, new oPad(f.package));
  std::unique_ptr<tMpafPolygon, void (*)(void*)> buffer(NewMpafPolygon(4096), free);
  const int32_t a = MM / 5;
  pad->SetProperties(2 * MM, 0, MM + MM / 2, MM, PAD_ROUND, tRotation(), "1", true, true, false);
  int x1, y1, x2, y2;
  // Layer 20: the drill grown by the distance.
  ASSERT_NE(pad->AddPadOutline(buffer.get(), a, 20, 0), nullptr);
  ASSERT_TRUE(buffer->GetBoundingBox(x1, y1, x2, y2));
  EXPECT_NEAR(x2 - x1, MM + 2 * a, 400);
  // Round with flag bit 0: a plain circle of the ring diameter + 2a.
  ASSERT_NE(pad->AddPadOutline(buffer.get(), a, 1, 1), nullptr);
  EXPECT_TRUE(buffer->IsCircle());
  EXPECT_EQ(buffer->Point(1).x, (MM + MM / 2 + 2 * a) / 2);
  // Stop layer: the copper's size (there is no stop frame); none without
  // the stop flag.
  ASSERT_NE(pad->AddPadOutline(buffer.get(), 0, 29, 1), nullptr);
  EXPECT_EQ(buffer->Point(1).x, (MM + MM / 2) / 2);
  pad->SetStop(false);
  EXPECT_EQ(pad->AddPadOutline(buffer.get(), 0, 29, 1), nullptr);
  // A long pad without elongation: a dot of its diameter on the pad.
  pad->SetProperties(0, 0, MM + MM / 2, MM, PAD_LONG, tRotation(), "1", true, true, false);
  ASSERT_NE(pad->AddPadOutline(buffer.get(), 0, 1, 0), nullptr);
  ASSERT_TRUE(buffer->GetBoundingBox(x1, y1, x2, y2));
  EXPECT_NEAR(x2 - x1, MM + MM / 2, 400);
  EXPECT_NEAR(y2 - y1, MM + MM / 2, 400);
}

TEST(PadRules, ProbePointsWalkTheEdgesAndTheInnerRing)
{
  tRulesFixture f;
  oPad* pad = AddTo(f.package, new oPad(f.package));
  pad->SetProperties(MM, MM, MM + MM / 2, MM, PAD_ROUND, tRotation(), "1", true, true, false);
  const int32_t d = MM + MM / 2;
  const int32_t a = MM / 10;
  // Inner offset: g = drill/2 - a = 0.4 mm, limited to a: a/2 + 10.
  const int32_t inner = a / 2 + 10;
  const tPoint expected[10] = {{0, 0},          {MM, MM},         {MM + d / 2, MM},     {MM, MM + d / 2},
                               {MM - d / 2, MM}, {MM, MM - d / 2}, {MM + inner, MM},     {MM, MM + inner},
                               {MM - inner, MM}, {MM, MM - inner}};
  int index = 1;
  for (int i = 1; i <= 9; ++i)
  {
    tPoint point, centre;
    int32_t radius = 0;
    ASSERT_TRUE(pad->GetProbePoint(index, a, 1, point, centre, radius)) << i;
    EXPECT_EQ(point, expected[i]) << i;
    EXPECT_EQ(centre, (tPoint{MM, MM}));
    EXPECT_EQ(radius, d / 2);
  }
  EXPECT_EQ(index, 0);
  tPoint point, centre;
  int32_t radius = 0;
  EXPECT_FALSE(pad->GetProbePoint(index, a, 1, point, centre, radius));
  index = 1;
  EXPECT_FALSE(pad->GetProbePoint(index, a, 17, point, centre, radius)) << "above the copper layers";
}

}  // namespace

namespace
{
}  // namespace

namespace
{
TEST(PadUndo, SettingFirstClearsItOnTheOtherPadsInTheSameStep)
{
  TalvoTest::tConsoleDialogue console(std::string(20, '\n'));
  oDrawing drawing;
  std::unique_ptr<oPackage> package(new oPackage(&drawing));
  TalvoTest::tUndoRecording undo(drawing);
  oPad* one = AddTo(package.get(), new oPad(package.get()));
  one->SetProperties(0, 0, 0, MM, PAD_ROUND, tRotation(), "1", true, true, true);
  oPad* two = AddTo(package.get(), new oPad(package.get()));
  two->SetProperties(MM, 0, 0, MM, PAD_ROUND, tRotation(), "2", true, true, false);

  undo.Step([&] { two->ChangeFirst(1); });
  EXPECT_FALSE(one->First());
  EXPECT_TRUE(two->First());

  undo.handler.Undo();
  EXPECT_TRUE(one->First()) << "one step undoes both";
  EXPECT_FALSE(two->First());
}
}  // namespace

namespace
{
// A board whose package "P" has the pad "1" (drill 0.8 mm) with the given
// diameter attribute, placed as element A, under the given rules.
QString PadBoardText(const QString& diameter, const QString& rules)
{
  return QStringLiteral(R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE talvo SYSTEM "talvo.dtd">
<talvo version="9.5.1">
<drawing>
<layers>
<layer number="1" name="Top" color="4" fill="1" visible="yes" active="yes"/>
<layer number="16" name="Bottom" color="1" fill="1" visible="yes" active="yes"/>
<layer number="17" name="Pads" color="2" fill="1" visible="yes" active="yes"/>
</layers>
<board>
<plain>
</plain>
<libraries>
<library name="lib">
<packages>
<package name="P">
<pad name="1" x="0" y="0" drill="0.8"%1/>
</package>
</packages>
</library>
</libraries>
<designrules name="default">
%2</designrules>
<elements>
<element name="A" library="lib" package="P" value="" x="10" y="10"/>
</elements>
<signals>
</signals>
</board>
</drawing>
</talvo>
)")
      .arg(diameter, rules);
}

int32_t Mm(double mm)
{
  return int32_t(std::lround(mm * MM));
}
}  // namespace

// A board pad takes its copper diameter from the board's ring rules; the
// Pads layer keeps the own diameter.
TEST(PadRules, BoardPadDiameterFollowsTheRingRules)
{
  struct tCase
  {
    const char* name;
    QString diameter;
    QString rules;
    int layer;
    int32_t expected;
  };
  const QString custom = QStringLiteral("<param name=\"rvPadTop\" value=\"0.5\"/>\n"
                                        "<param name=\"rlMinPadTop\" value=\"0.1mm\"/>\n"
                                        "<param name=\"rlMaxPadTop\" value=\"0.3mm\"/>\n"
                                        "<param name=\"rvPadInner\" value=\"0.1\"/>\n"
                                        "<param name=\"rlMinPadInner\" value=\"0.2mm\"/>\n"
                                        "<param name=\"rlMaxPadInner\" value=\"0.1mm\"/>\n"
                                        "<param name=\"useDiameter\" value=\"0\"/>\n");
  const tCase cases[] = {
      // Default rules: ring 0.8 x 0.25 = 0.2 mm, raised to 10 mil.
      {"no diameter, top", QString(), QString(), 1, Mm(0.8) + 2 * Mm(0.254)},
      {"no diameter, inner", QString(), QString(), 8, Mm(0.8) + 2 * Mm(0.254)},
      {"no diameter, bottom stop", QString(), QString(), 30, Mm(0.8) + 2 * Mm(0.254)},
      {"no diameter, Pads layer", QString(), QString(), 17, 0},
      // The own diameter counts as a minimum on top and bottom only.
      {"own diameter on top", " diameter=\"1.6\"", QString(), 1, Mm(1.6)},
      {"own diameter on bottom", " diameter=\"1.6\"", QString(), 16, Mm(1.6)},
      {"own diameter inner", " diameter=\"1.6\"", QString(), 2, Mm(0.8) + 2 * Mm(0.254)},
      {"own diameter, Pads layer", " diameter=\"1.6\"", QString(), 17, Mm(1.6)},
      // Rules of the board: 0.8 x 0.5 = 0.4 mm held at 0.3 mm; the inner
      // minimum above the maximum gives the maximum; useDiameter 0 ignores
      // the own diameter.
      {"board rules, top", " diameter=\"1.6\"", custom, 1, Mm(0.8) + 2 * Mm(0.3)},
      {"board rules, inner", " diameter=\"1.6\"", custom, 5, Mm(0.8) + 2 * Mm(0.1)},
      {"board rules, bottom defaults", QString(), custom, 16, Mm(0.8) + 2 * Mm(0.254)},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(PadBoardText(c.diameter, c.rules));
    ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
    oBoard* board = loaded.drawing->GetBoard();
    ASSERT_TRUE(board);
    oElement* element = board->FindElement(QStringLiteral("A"));
    ASSERT_TRUE(element && element->GetPlacedPackage());
    oContact* contact = element->GetPlacedPackage()->FindContact(QStringLiteral("1"));
    ASSERT_TRUE(contact && contact->AsPad());
    EXPECT_EQ(contact->AsPad()->GetDiameter(c.layer), c.expected);
  }
}

// The probe points of a board pad without a diameter lie on the rim of its
// rule-sized copper, not on its centre.
TEST(PadRules, ProbePointsOfAPadWithoutDiameterLieOnItsRim)
{
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(PadBoardText(QString(), QString()));
  ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
  oElement* element = loaded.drawing->GetBoard()->FindElement(QStringLiteral("A"));
  ASSERT_TRUE(element && element->GetPlacedPackage());
  oContact* contact = element->GetPlacedPackage()->FindContact(QStringLiteral("1"));
  ASSERT_TRUE(contact && contact->AsPad());
  const int32_t radius = (Mm(0.8) + 2 * Mm(0.254)) / 2;
  int index = 2;
  tPoint point, centre;
  int32_t r = 0;
  ASSERT_TRUE(contact->AsPad()->GetProbePoint(index, 0, 1, point, centre, r));
  EXPECT_EQ(r, radius);
  EXPECT_EQ(point, (tPoint{centre.x + radius, centre.y}));
}

// Outside a board there is no rule set: the own diameter stands, and a pad
// without one gets the default ring.
TEST(PadRules, LibraryPadKeepsItsOwnDiameter)
{
  tRulesFixture f;
  oPad* pad = AddTo(f.package, new oPad(f.package));
  pad->SetProperties(0, 0, Mm(1.0), Mm(0.8), PAD_ROUND, tRotation(), "1", true, true, false);
  EXPECT_EQ(pad->GetDiameter(1), Mm(1.0));
  EXPECT_EQ(pad->GetDiameter(8), Mm(1.0));
  pad->SetProperties(0, 0, 0, Mm(0.8), PAD_ROUND, tRotation(), "1", true, true, false);
  EXPECT_EQ(pad->GetDiameter(1), Mm(0.8) + 2 * Mm(0.254));
  EXPECT_EQ(pad->GetDiameter(17), 0);
}
