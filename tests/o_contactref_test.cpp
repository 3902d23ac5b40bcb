// Contact references: the <contactref> element (route tags, reading errors,
// contacts named by several signals), the geometry that comes from the
// contact, area selection through the element, the change of contact, and
// a board file with signals that loads and saves byte for byte.

#include "o_contactref.h"

#include "boarddrawing.h"
#include "drawingtext.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_library.h"
#include "o_package.h"
#include "o_pad.h"
#include "o_signal.h"
#include "o_smd.h"
#include "objectreaders.h"
#include "parsexml.h"
#include "plainobjects.h"
#include "qtprint.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
// The objects the signal's graph holds at one point.
QVector<oAny*> GraphObjectsAt(const cConnectivityGraph& graph, int32_t x, int32_t y, int layer)
{
  QVector<oAny*> objects;
  graph.GetObjectsAt(x, y, layer, objects);
  return objects;
}

constexpr int32_t MM = 320000;

using PlainObjects::Written;

QVector<oContactRef*> References(const oSignal* signal)
{
  QVector<oContactRef*> result;
  for (oAny* child : signal->Children().ToVector())
    if (child && child->AsContactRef())
      result.append(child->AsContactRef());
  return result;
}

// A board with the package P (SMD "1" on the top at (1 mm, 0), SMD "2" on
// the bottom at (-1 mm, 0), pad "3" at (0, 2 mm)), the elements R1 at
// (10 mm, 10 mm) and R2 at (20 mm, 10 mm), and the signals S1 and S2.
class ContactRefTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    board = BoardObjects::NewBoardDrawing(drawing);
    library = BoardObjects::AddLibrary(board);
    package = new oPackage(library);
    package->SetName(QStringLiteral("P"));
    oSmd* top = new oSmd(package);
    top->SetProperties(MM, 0, MM / 2, MM, 1, 0, tRotation(), QStringLiteral("1"), true, true, true);
    package->AddChild(top);
    oSmd* bottom = new oSmd(package);
    bottom->SetProperties(-MM, 0, MM / 2, MM, 16, 0, tRotation(), QStringLiteral("2"), true, true, true);
    package->AddChild(bottom);
    oPad* pad = new oPad(package);
    pad->SetProperties(0, 2 * MM, MM, MM / 2, 1, tRotation(), QStringLiteral("3"), true, true, false);
    package->AddChild(pad);
    library->AddChild(package);
    r1 = NewElement(QStringLiteral("R1"), 10 * MM, 10 * MM);
    r2 = NewElement(QStringLiteral("R2"), 20 * MM, 10 * MM);
    s1 = NewSignal(QStringLiteral("S1"));
    s2 = NewSignal(QStringLiteral("S2"));
  }

  oElement* NewElement(const QString& name, int32_t x, int32_t y)
  {
    oElement* element = new oElement(board);
    element->Init(x, y, tRotation(), name, QString(), package, nullptr, QString(), QString());
    board->AddChild(element);
    return element;
  }

  oSignal* NewSignal(const QString& name)
  {
    oSignal* signal = new oSignal(board);
    signal->SetName(name);
    board->AddChild(signal);
    return signal;
  }

  // Reads the <contactref> children of one text into the signal with the
  // reader given (so that several signals share the referenced contacts).
  void Read(cXmlReader& reader, oSignal* signal)
  {
    reader.Elements.insert(QStringLiteral("R1"), r1);
    reader.Elements.insert(QStringLiteral("R2"), r2);
    while (!reader.hasError() && reader.readNextStartElement())
    {
      if (reader.name() == QLatin1String("signal"))
        continue;
      XmlReadContactRef(reader, signal);
    }
  }

  oContact* Placed(const oElement* element, const char* name) const
  {
    return element->GetPlacedPackage()->FindContact(QString::fromLatin1(name));
  }

  std::unique_ptr<oDrawing> drawing;
  oBoard* board = nullptr;
  oLibrary* library = nullptr;
  oPackage* package = nullptr;
  oElement* r1 = nullptr;
  oElement* r2 = nullptr;
  oSignal* s1 = nullptr;
  oSignal* s2 = nullptr;
};
}  // namespace

TEST_F(ContactRefTest, RouteAttributesAreWrittenInTheirCanonicalForm)
{
  const struct
  {
    const char* read;
    const char* written;
  } cases[] = {
      {"<contactref element=\"R1\" pad=\"1\"/>", "<contactref element=\"R1\" pad=\"1\"/>\n"},
      {"<contactref element=\"r1\" pad=\"2\" route=\"any\"/>",
       "<contactref element=\"R1\" pad=\"2\" route=\"any\" routetag=\"?\"/>\n"},
      {"<contactref element=\"R2\" pad=\"1\" route=\"all\" routetag=\"X\"/>", "<contactref element=\"R2\" pad=\"1\"/>\n"},
      {"<contactref element=\"R2\" pad=\"2\" routetag=\"T7\"/>",
       "<contactref element=\"R2\" pad=\"2\" route=\"any\" routetag=\"T7\"/>\n"},
      {"<contactref element=\"R2\" pad=\"3\" route=\"any\" routetag=\"A B\"/>",
       "<contactref element=\"R2\" pad=\"3\" route=\"any\" routetag=\"A B\"/>\n"},
  };
  for (const auto& c : cases)
  {
    oSignal* signal = NewSignal(QStringLiteral("T"));
    cXmlReader reader(QLatin1String("<signal>") + QLatin1String(c.read) + QLatin1String("</signal>"));
    Read(reader, signal);
    ASSERT_FALSE(reader.hasError()) << c.read << reader.errorString().toStdString();
    EXPECT_TRUE(reader.Warnings.isEmpty()) << c.read;
    const QVector<oContactRef*> references = References(signal);
    ASSERT_EQ(references.size(), 1) << c.read;
    EXPECT_EQ(Written(*references.first()), QString::fromLatin1(c.written));
  }
}

TEST_F(ContactRefTest, ReadingErrorsStopTheLoad)
{
  const struct
  {
    const char* xml;
    const char* error;
  } cases[] = {
      {"<contactref pad=\"1\"/>", "invalid/missing attribute 'element' in tag <contactref>"},
      {"<contactref element=\"R1\"/>", "invalid/missing attribute 'pad' in tag <contactref>"},
      {"<contactref element=\"R9\" pad=\"1\"/>", "attribute 'element' references undefined object 'R9' in tag "
                                                "<contactref>"},
      {"<contactref element=\"R1\" pad=\"7\"/>", "attribute 'pad' references undefined object '7' in tag "
                                                "<contactref>"},
  };
  for (const auto& c : cases)
  {
    oSignal* signal = NewSignal(QStringLiteral("T"));
    cXmlReader reader(QLatin1String("<signal>") + QLatin1String(c.xml) + QLatin1String("</signal>"));
    Read(reader, signal);
    EXPECT_TRUE(reader.errorString().contains(QString::fromLatin1(c.error)))
        << c.xml << ": " << reader.errorString().toStdString();
    EXPECT_TRUE(References(signal).isEmpty()) << c.xml;
  }
}

TEST_F(ContactRefTest, UnknownRouteAndAttributesOnlyWarn)
{
  cXmlReader reader(QStringLiteral("<signal><contactref element=\"R1\" pad=\"1\" route=\"some\" x=\"1\"/></signal>"));
  Read(reader, s1);
  ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  const QString warnings = reader.Warnings.join(QLatin1Char('\n'));
  EXPECT_TRUE(warnings.contains(QStringLiteral("unknown attribute 'x' in tag <contactref>"))) << warnings.toStdString();
  EXPECT_TRUE(warnings.contains(QStringLiteral("invalid value 'some' for attribute 'route'"))) << warnings.toStdString();
  ASSERT_EQ(References(s1).size(), 1);
}

TEST_F(ContactRefTest, ContactInTwoSignalsWarnsAndTwiceInOneIsDropped)
{
  cXmlReader reader(QStringLiteral("<b><signal><contactref element=\"R1\" pad=\"1\"/>"
                                   "<contactref element=\"R1\" pad=\"1\"/></signal>"
                                   "<signal><contactref element=\"R1\" pad=\"1\"/></signal></b>"));
  reader.readNextStartElement();  // <b>
  reader.readNextStartElement();  // first <signal>
  reader.Elements.insert(QStringLiteral("R1"), r1);
  while (reader.readNextStartElement())
    XmlReadContactRef(reader, s1);
  ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  EXPECT_EQ(References(s1).size(), 1);
  EXPECT_TRUE(reader.Warnings.isEmpty());

  reader.readNextStartElement();  // second <signal>
  while (reader.readNextStartElement())
    XmlReadContactRef(reader, s2);
  ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  EXPECT_EQ(References(s2).size(), 1);
  EXPECT_EQ(References(s1).size(), 1);
  ASSERT_EQ(reader.Warnings.size(), 1);
  EXPECT_TRUE(reader.Warnings.first().contains(
      QStringLiteral("Contact '1' of element 'R1' is connected to several signals: 'S1' and 'S2'")))
      << reader.Warnings.first().toStdString();
}

TEST_F(ContactRefTest, GeometryComesFromTheContact)
{
  cXmlReader reader(QStringLiteral("<signal><contactref element=\"R1\" pad=\"1\"/><contactref element=\"R1\" pad=\"2\"/>"
                                   "<contactref element=\"R1\" pad=\"3\"/></signal>"));
  Read(reader, s1);
  const QVector<oContactRef*> references = References(s1);
  ASSERT_EQ(references.size(), 3);
  const oContactRef* top = references[0];
  const oContactRef* bottom = references[1];
  const oContactRef* pad = references[2];

  EXPECT_EQ(top->GetLayer(), 1);
  EXPECT_EQ(bottom->GetLayer(), 16);
  EXPECT_EQ(pad->GetLayer(), 17);
  EXPECT_EQ(top->GetReferencePointPair(), (tPoint{11 * MM, 10 * MM}));
  const tRect box = bottom->GetBoundingRect();
  EXPECT_EQ(box.x1, 9 * MM);
  EXPECT_EQ(box.x2, 9 * MM);
  EXPECT_EQ(box.y1, 10 * MM);
  EXPECT_EQ(box.y2, 10 * MM);

  // The contacts know their signal through the back link.
  EXPECT_EQ(Placed(r1, "2")->GetSignal(), s1);
  EXPECT_EQ(Placed(r1, "2")->GetContactRef(), bottom);
  EXPECT_EQ(bottom->GetContact(), Placed(r1, "2"));
  EXPECT_EQ(oSignal::ContactOf(pad), Placed(r1, "3"));

  // Layer 19 finds any contact at its position; a pad is on every layer.
  EXPECT_TRUE(bottom->IsAtPoint(9 * MM, 10 * MM, 19));
  EXPECT_TRUE(bottom->IsAtPoint(9 * MM, 10 * MM, 16));
  EXPECT_FALSE(bottom->IsAtPoint(9 * MM, 10 * MM, 1));
  EXPECT_FALSE(bottom->IsAtPoint(9 * MM + 1, 10 * MM, 19));
  for (int layer : {1, 2, 16, 17, 19})
    EXPECT_TRUE(pad->IsAtPoint(10 * MM, 12 * MM, layer)) << layer;
}

TEST_F(ContactRefTest, AreaSelectionFollowsTheElement)
{
  cXmlReader reader(QStringLiteral("<signal><contactref element=\"R1\" pad=\"1\"/></signal>"));
  Read(reader, s1);
  oContactRef* reference = References(s1).first();
  const tMarkArea area = tMarkArea::Whole();

  EXPECT_EQ(reference->MarkInArea(area, nullptr, 0), 0u);
  EXPECT_FALSE(reference->HasFlags(0x0F));

  r1->SetFlags(0x0F);
  EXPECT_EQ(reference->MarkInArea(area, nullptr, 0), 1024u);
  EXPECT_TRUE(reference->HasFlags(0x0F));
  EXPECT_TRUE(Placed(r1, "1")->HasFlags(0x0F));
  EXPECT_EQ(reference->MarkInArea(tMarkArea(tRect(0, 0, MM, MM)), nullptr, 0), 0u);
  EXPECT_FALSE(reference->HasFlags(0x0F));

  reference->SetFlags(0x0F);
  r1->ClearFlags(0x0F);
  reference->AfterChange();
  EXPECT_FALSE(reference->HasFlags(0x0F));
  EXPECT_FALSE(reference->IsSelectable(nullptr));
}

TEST_F(ContactRefTest, SetContactMovesTheBackLinkAndTheGraph)
{
  cXmlReader reader(QStringLiteral("<signal><contactref element=\"R1\" pad=\"1\"/></signal>"));
  Read(reader, s1);
  oContactRef* reference = References(s1).first();
  oContact* first = Placed(r1, "1");
  oContact* second = Placed(r1, "2");
  ASSERT_EQ(GraphObjectsAt(s1->Graph(), 11 * MM, 10 * MM, 1).size(), 1);

  reference->SetContact(second, QStringLiteral("T"));
  EXPECT_EQ(reference->GetContact(), second);
  EXPECT_EQ(reference->GetRouteTag(), QStringLiteral("T"));
  EXPECT_EQ(second->GetContactRef(), reference);
  EXPECT_EQ(first->GetContactRef(), nullptr);
  EXPECT_TRUE(GraphObjectsAt(s1->Graph(), 11 * MM, 10 * MM, 1).isEmpty());
  EXPECT_EQ(GraphObjectsAt(s1->Graph(), 9 * MM, 10 * MM, 16).size(), 1);
}

TEST_F(ContactRefTest, CopiesCompareAndExchange)
{
  cXmlReader reader(QStringLiteral("<signal><contactref element=\"R1\" pad=\"1\"/>"
                                   "<contactref element=\"R2\" pad=\"1\" routetag=\"A\"/></signal>"));
  Read(reader, s1);
  const QVector<oContactRef*> references = References(s1);
  ASSERT_EQ(references.size(), 2);
  std::unique_ptr<oAny> copy(references[0]->Duplicate());
  EXPECT_TRUE(copy->IsEqual(*references[0]));
  EXPECT_FALSE(copy->IsEqual(*references[1]));
  copy->Exchange(*references[1]);
  EXPECT_EQ(copy->AsContactRef()->GetElement(), r2);
  EXPECT_EQ(copy->AsContactRef()->GetRouteTag(), QStringLiteral("A"));
  EXPECT_EQ(references[1]->GetElement(), r1);
  references[1]->Exchange(*copy);  // back, so that the back links stay right
  EXPECT_EQ(copy->GetClassName(), QStringLiteral("ContactRef"));
}

// A hand-made board whose signals name contacts, through the drawing reader.
TEST(ContactRefBoard, BoardWithSignalsLoadsAndSavesByteForByte)
{
  ASSERT_NE(ObjectReader(QStringLiteral("contactref")), nullptr);
  const QString text = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n"
      "<talvo version=\"9.5.1\">\n"
      "<drawing>\n"
      "<settings>\n<setting alwaysvectorfont=\"no\"/>\n<setting verticaltext=\"up\"/>\n</settings>\n"
      "<grid distance=\"0.05\" unitdist=\"inch\" unit=\"inch\" style=\"lines\" multiple=\"1\" display=\"no\" "
      "altdistance=\"0.025\" altunitdist=\"inch\" altunit=\"inch\"/>\n"
      "<layers>\n"
      "<layer number=\"1\" name=\"Top\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "<layer number=\"16\" name=\"Bottom\" color=\"1\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "<layer number=\"17\" name=\"Pads\" color=\"2\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "<layer number=\"27\" name=\"tValues\" color=\"7\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "</layers>\n"
      "<board>\n"
      "<plain>\n</plain>\n"
      "<libraries>\n<library name=\"rcl\">\n<packages>\n<package name=\"R0805\">\n"
      "<smd name=\"1\" x=\"-0.95\" y=\"0\" dx=\"1.3\" dy=\"1.5\" layer=\"1\"/>\n"
      "<smd name=\"2\" x=\"0.95\" y=\"0\" dx=\"1.3\" dy=\"1.5\" layer=\"1\"/>\n"
      "</package>\n</packages>\n</library>\n</libraries>\n"
      "<attributes>\n</attributes>\n"
      "<variantdefs>\n</variantdefs>\n"
      "<classes>\n</classes>\n"
      "<designrules name=\"\">\n</designrules>\n"
      "<autorouter>\n</autorouter>\n"
      "<elements>\n"
      "<element name=\"R1\" library=\"rcl\" package=\"R0805\" value=\"10k\" x=\"10\" y=\"15\" smashed=\"yes\">\n"
      "<attribute name=\"PARTNO\" value=\"A-1\" x=\"10\" y=\"17\" size=\"1.778\" layer=\"27\" display=\"both\"/>\n"
      "<attribute name=\"VALUE\" x=\"10\" y=\"13\" size=\"1.778\" layer=\"27\"/>\n"
      "</element>\n"
      "<element name=\"R2\" library=\"rcl\" package=\"R0805\" value=\"22k\" x=\"40\" y=\"15\" smashed=\"yes\"/>\n"
      "</elements>\n"
      "<signals>\n"
      "<signal name=\"N$1\">\n"
      "<contactref element=\"R1\" pad=\"2\"/>\n"
      "<contactref element=\"R2\" pad=\"1\" route=\"any\" routetag=\"?\"/>\n"
      "</signal>\n"
      "<signal name=\"N$2\">\n"
      "<contactref element=\"R2\" pad=\"2\" route=\"any\" routetag=\"T1\"/>\n"
      "</signal>\n"
      "</signals>\n"
      "<mfgpreviewcolors>\n</mfgpreviewcolors>\n"
      "</board>\n"
      "</drawing>\n"
      "</talvo>\n");
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(text);
  ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
  const QString saved = TalvoTest::DrawingToText(*loaded.drawing);
  // The board element is compared; the head and the compatibility notes are
  // the drawing's.
  const int from = text.indexOf(QStringLiteral("<board>"));
  const int to = text.indexOf(QStringLiteral("</board>"));
  EXPECT_EQ(saved.mid(saved.indexOf(QStringLiteral("<board>")),
                      saved.indexOf(QStringLiteral("</board>")) - saved.indexOf(QStringLiteral("<board>"))),
            text.mid(from, to - from));
  EXPECT_EQ(TalvoTest::RoundTripText(saved), saved);

  // Elements must come before the signals that name them.
  QString late = text;
  late.replace(QStringLiteral("<element name=\"R2\" library=\"rcl\" package=\"R0805\" value=\"22k\" x=\"40\" "
                              "y=\"15\" smashed=\"yes\"/>\n"),
               QString());
  QString report;
  EXPECT_TRUE(TalvoTest::RoundTripText(late, &report).isNull());
  EXPECT_TRUE(report.contains(QStringLiteral("references undefined object 'R2'"))) << report.toStdString();
}
