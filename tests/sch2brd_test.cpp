// Creating a board from a schematic: a small schematic written here (two
// resistors on two nets, a chip whose power pin joins its supply net
// without a wire, a ground symbol without package), the board made from it,
// the failure messages of the device check, the handling of an existing
// board file, the placement lists and the module tree.
#include "sch2brd.h"

#include "consist.h"
#include "ercerror.h"
#include "messages.h"
#include "o_attribute.h"
#include "o_board.h"
#include "o_contactref.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_signal.h"
#include "o_smd.h"
#include "o_wire.h"
#include "primitiv.h"
#include "support/drawingtext.h"
#include "support/messagerecorder.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <memory>

namespace
{
// R1 pin 2 and R2 pin 1 on N$1; R1 pin 1 (routed "any" over pads 1 and 3)
// on N$2 of class 1; R2 pin 2 on GND through the ground symbol GND1; U1's
// power pin VCC on no net.
const char* const kSchematic = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE talvo SYSTEM "talvo.dtd">
<talvo version="9.5.1">
<drawing>
<layers>
<layer number="91" name="Nets" color="2" fill="1" visible="yes" active="yes"/>
<layer number="94" name="Symbols" color="4" fill="1" visible="yes" active="yes"/>
</layers>
<schematic>
<libraries>
<library name="rlib">
<packages>
<package name="R0805">
<smd name="1" x="-0.95" y="0" dx="1.3" dy="1.5" layer="1"/>
<smd name="2" x="0.95" y="0" dx="1.3" dy="1.5" layer="1"/>
<smd name="3" x="0" y="1" dx="0.5" dy="0.5" layer="1"/>
</package>
<package name="SO2">
<smd name="1" x="0" y="1" dx="1" dy="1" layer="1"/>
<smd name="2" x="0" y="-1" dx="1" dy="1" layer="1"/>
</package>
</packages>
<symbols>
<symbol name="RES">
<pin name="1" x="-5.08" y="0" visible="off" length="short" direction="pas"/>
<pin name="2" x="5.08" y="0" visible="off" length="short" direction="pas" rot="R180"/>
</symbol>
<symbol name="CHIP">
<pin name="VCC" x="0" y="5.08" length="short" direction="pwr"/>
<pin name="A" x="0" y="-5.08" length="short" direction="pas"/>
</symbol>
<symbol name="GND">
<pin name="GND" x="0" y="0" visible="off" length="point" direction="sup"/>
</symbol>
</symbols>
<devicesets>
<deviceset name="R" prefix="R" uservalue="yes">
<gates>
<gate name="G$1" symbol="RES" x="0" y="0"/>
</gates>
<devices>
<device name="0805" package="R0805">
<connects>
<connect gate="G$1" pin="1" pad="1 3" route="any"/>
<connect gate="G$1" pin="2" pad="2"/>
</connects>
<technologies>
<technology/>
</technologies>
</device>
</devices>
</deviceset>
<deviceset name="IC" prefix="U">
<gates>
<gate name="G$1" symbol="CHIP" x="0" y="0"/>
</gates>
<devices>
<device name="" package="SO2">
<connects>
<connect gate="G$1" pin="VCC" pad="1"/>
<connect gate="G$1" pin="A" pad="2"/>
</connects>
<technologies>
<technology/>
</technologies>
</device>
</devices>
</deviceset>
<deviceset name="GND" prefix="GND">
<gates>
<gate name="1" symbol="GND" x="0" y="0"/>
</gates>
<devices>
<device name="">
<technologies>
<technology/>
</technologies>
</device>
</devices>
</deviceset>
</devicesets>
</library>
</libraries>
<classes>
<class number="0" name="default" width="0" drill="0"/>
<class number="1" name="power" width="0.5" drill="0"/>
</classes>
<parts>
<part name="R1" library="rlib" deviceset="R" device="0805" value="10k">
<attribute name="MPN" value="RC0805"/>
</part>
<part name="R2" library="rlib" deviceset="R" device="0805" value="4k7"/>
<part name="U1" library="rlib" deviceset="IC" device=""/>
<part name="GND1" library="rlib" deviceset="GND" device=""/>
</parts>
<sheets>
<sheet>
<instances>
<instance part="R1" gate="G$1" x="0" y="0"/>
<instance part="R2" gate="G$1" x="15.24" y="0"/>
<instance part="U1" gate="G$1" x="30" y="0"/>
<instance part="GND1" gate="1" x="25.4" y="-10.16"/>
</instances>
<nets>
<net name="N$1" class="0">
<segment>
<pinref part="R1" gate="G$1" pin="2"/>
<pinref part="R2" gate="G$1" pin="1"/>
<wire x1="5.08" y1="0" x2="10.16" y2="0" width="0.1524" layer="91"/>
</segment>
</net>
<net name="N$2" class="1">
<segment>
<pinref part="R1" gate="G$1" pin="1"/>
<wire x1="-5.08" y1="0" x2="-10.16" y2="0" width="0.1524" layer="91"/>
</segment>
</net>
<net name="GND" class="0">
<segment>
<pinref part="R2" gate="G$1" pin="2"/>
<pinref part="GND1" gate="1" pin="GND"/>
<wire x1="20.32" y1="0" x2="25.4" y2="-10.16" width="0.1524" layer="91"/>
</segment>
</net>
</nets>
</sheet>
</sheets>
</schematic>
</drawing>
</talvo>
)";

// R3's device leaves pin 2 without pad; X1 has neither package nor
// supply pin.
const QStringList kFaulty = {
    "</devices>\n</deviceset>\n<deviceset name=\"IC\"",
    "<device name=\"OPEN\" package=\"R0805\">\n<connects>\n<connect gate=\"G$1\" pin=\"1\" pad=\"1\"/>\n"
    "</connects>\n<technologies>\n<technology/>\n</technologies>\n</device>\n"
    "<device name=\"NONE\">\n<technologies>\n<technology/>\n</technologies>\n</device>\n"
    "</devices>\n</deviceset>\n<deviceset name=\"IC\"",
    "</parts>",
    "<part name=\"R3\" library=\"rlib\" deviceset=\"R\" device=\"OPEN\"/>\n"
    "<part name=\"X1\" library=\"rlib\" deviceset=\"R\" device=\"NONE\"/>\n</parts>",
    "</instances>",
    "<instance part=\"R3\" gate=\"G$1\" x=\"50\" y=\"0\"/>\n"
      "<instance part=\"X1\" gate=\"G$1\" x=\"60\" y=\"0\"/>\n</instances>"};

// The schematic after the text replacements (pairs of old and new text).
std::unique_ptr<oDrawing> LoadSchematic(const QStringList& edits = {})
{
  QString text = QString::fromLatin1(kSchematic);
  for (int i = 0; i + 1 < edits.size(); i += 2)
  {
    EXPECT_TRUE(text.contains(edits[i])) << edits[i].toStdString();
    text.replace(edits[i], edits[i + 1]);
  }
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(text, "pair.sch");
  EXPECT_TRUE(loaded.drawing && loaded.report.isEmpty()) << loaded.report.toStdString();
  return std::move(loaded.drawing);
}

// The contact references of a signal as "element.pad" or "element.pad@tag",
// sorted.
QStringList ContactsOf(const oSignal* signal)
{
  QStringList contacts;
  if (!signal)
    return contacts;
  for (oAny* child : signal->Children().ToVector())
    if (const oContactRef* reference = child->AsContactRef())
    {
      QString text = reference->GetElement()->GetName() + "." + reference->GetContact()->GetName();
      if (!reference->GetRouteTag().isEmpty())
        text += "@" + reference->GetRouteTag();
      contacts << text;
    }
  contacts.sort();
  return contacts;
}

QStringList ElementNames(const oBoard* board)
{
  QStringList names;
  for (const oElement* element : board->Elements().Items())
    names << element->GetName();
  return names;
}
// Moves every element back to the origin, as a new element stands.
void BackToTheOrigin(oBoard* board)
{
  for (oElement* element : board->Elements().Items())
  {
    const int32_t x = element->X(), y = element->Y();
    tTransform back(tRotation(), -x, -y);
    back.UpdateSinCos();
    element->TransformPlacedPackage(back);
    element->SetPosition(0, 0);
  }
}
}  // namespace

TEST(BoardFromSchematic, MakesOneElementPerPackagedPartAndTheSignalsOfTheNets)
{
  std::unique_ptr<oDrawing> schematic = LoadSchematic();
  ASSERT_TRUE(schematic);
  TalvoTest::tMessageRecorder messages;
  const QString path = TalvoTest::NewTempDir("sch2brd") + "/made.brd";

  cBoardFromSchematic run(schematic.get());
  std::unique_ptr<oDrawing> drawing(run.CreateBoard(path));
  ASSERT_TRUE(drawing);
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("\n").toStdString();
  EXPECT_FALSE(QFileInfo::exists(path));  // the caller saves
  EXPECT_EQ(drawing->GetName(), QString("made"));
  EXPECT_EQ(drawing->GetFileName(), path);

  const oBoard* board = drawing->GetBoard();
  ASSERT_TRUE(board);
  // The ground symbol has no package and gives no element.
  EXPECT_EQ(ElementNames(board), QStringList({"R1", "R2", "U1"}));
  EXPECT_EQ(run.ElementMap().keys(), QStringList({"R1", "R2", "U1"}));
  EXPECT_EQ(board->FindElement("R1")->GetValue(), QString("10k"));
  EXPECT_TRUE(board->FindElement("R1")->FindAttribute("MPN", false));
  EXPECT_TRUE(board->FindElement("R1")->IsSmashed());

  // Route "any": both pads of the pin carry gate "." pin.
  EXPECT_EQ(ContactsOf(board->FindSignal("N$1")), QStringList({"R1.2", "R2.1@G$1.1", "R2.3@G$1.1"}));
  EXPECT_EQ(ContactsOf(board->FindSignal("N$2")), QStringList({"R1.1@G$1.1", "R1.3@G$1.1"}));
  EXPECT_EQ(board->FindSignal("N$2")->GetNetClass(), 1);
  EXPECT_EQ(ContactsOf(board->FindSignal("GND")), QStringList({"R2.2"}));
  // The unconnected power pin joins its supply net.
  EXPECT_EQ(ContactsOf(board->FindSignal("VCC")), QStringList({"U1.1"}));
  EXPECT_EQ(board->Signals().Items().size(), 4);

  cErcErrorList errors;
  cConsistencyCheck check(drawing.get(), schematic.get(), &errors);
  EXPECT_TRUE(check.Run()) << errors.Messages().join("\n").toStdString();

  // The board saves and loads back cleanly, still consistent.
  TalvoTest::tLoadedDrawing reloaded = TalvoTest::DrawingFromText(TalvoTest::DrawingToText(*drawing), "made.brd");
  ASSERT_TRUE(reloaded.drawing) << reloaded.report.toStdString();
  EXPECT_TRUE(reloaded.report.isEmpty()) << reloaded.report.toStdString();
  cConsistencyCheck again(reloaded.drawing.get(), schematic.get(), nullptr);
  EXPECT_TRUE(again.Run());
}

// The new board shows its unrouted connections: one airwire per pair of
// unconnected groups, none where a route tag joins the pads of one pin.
TEST(BoardFromSchematic, TheNewBoardHasItsAirwires)
{
  std::unique_ptr<oDrawing> schematic = LoadSchematic();
  ASSERT_TRUE(schematic);
  TalvoTest::tMessageRecorder messages;
  cBoardFromSchematic run(schematic.get());
  std::unique_ptr<oDrawing> drawing(run.CreateBoard(TalvoTest::NewTempDir("sch2brd") + "/airwires.brd"));
  ASSERT_TRUE(drawing);
  const oBoard* board = drawing->GetBoard();
  ASSERT_TRUE(board);

  const auto airwiresOf = [](const oSignal* signal) {
    QVector<const oWire*> airwires;
    for (oAny* child : signal->Children().ToVector())
      if (const oWire* wire = child->AsWire())
        if (wire->IsAirwire())
          airwires.append(wire);
    return airwires;
  };
  const auto pointOf = [](const oSignal* signal, const QString& element, const QString& pad) {
    for (oAny* child : signal->Children().ToVector())
      if (const oContactRef* reference = child->AsContactRef())
        if (reference->GetElement()->GetName() == element && reference->GetContact()->GetName() == pad)
        {
          int32_t x = 0, y = 0;
          reference->GetReferencePoint(x, y);
          return tPoint{x, y};
        }
    return tPoint{-1, -1};
  };

  const oSignal* n1 = board->FindSignal("N$1");
  ASSERT_TRUE(n1);
  const QVector<const oWire*> airwires = airwiresOf(n1);
  ASSERT_EQ(airwires.size(), 1);
  const QVector<tPoint> ends{airwires[0]->GetEndPoint(0), airwires[0]->GetEndPoint(1)};
  EXPECT_TRUE(ends.contains(pointOf(n1, "R1", "2")));
  EXPECT_TRUE(ends.contains(pointOf(n1, "R2", "1")) || ends.contains(pointOf(n1, "R2", "3")));
  for (const char* name : {"N$2", "GND", "VCC"})
  {
    SCOPED_TRACE(name);
    ASSERT_TRUE(board->FindSignal(name));
    EXPECT_TRUE(airwiresOf(board->FindSignal(name)).isEmpty());
  }
}

// The assembly-variant definitions are copied in order, the current one is
// current on the board too.
TEST(BoardFromSchematic, CopiesTheAssemblyVariants)
{
  std::unique_ptr<oDrawing> schematic =
      LoadSchematic({"<classes>", "<variantdefs>\n<variantdef name=\"Lite\"/>\n"
                                  "<variantdef name=\"Full\" current=\"yes\"/>\n</variantdefs>\n<classes>",
                     "<part name=\"R2\" library=\"rlib\" deviceset=\"R\" device=\"0805\" value=\"4k7\"/>",
                     "<part name=\"R2\" library=\"rlib\" deviceset=\"R\" device=\"0805\" value=\"4k7\">\n"
                     "<variant name=\"Full\" value=\"1k\"/>\n</part>"});
  ASSERT_TRUE(schematic);
  ASSERT_EQ(schematic->GetVariantName(), QString("Full"));
  TalvoTest::tMessageRecorder messages;
  cBoardFromSchematic run(schematic.get());
  std::unique_ptr<oDrawing> drawing(run.CreateBoard(TalvoTest::NewTempDir("sch2brd") + "/variants.brd"));
  ASSERT_TRUE(drawing);
  const oBoard* board = drawing->GetBoard();
  EXPECT_EQ(board->GetVariantDefNames(), QStringList({"Lite", "Full"}));
  EXPECT_EQ(run.VariantDefCopies().size(), 2);
  EXPECT_EQ(drawing->GetVariantName(), QString("Full"));
  // The element takes the part's own value, as the check compares it.
  EXPECT_EQ(board->FindElement("R2")->GetValue(), QString("4k7"));
  cErcErrorList errors;
  cConsistencyCheck check(drawing.get(), schematic.get(), &errors);
  EXPECT_TRUE(check.Run()) << errors.Messages().join("\n").toStdString();
}

// The elements lie in rows left of the origin: every one ends at least
// 12.7 mm left of it, sits on or above the x axis, on the grid, and no two
// overlap.
TEST(BoardFromSchematic, ArrangesTheElementsInRowsLeftOfTheOrigin)
{
  // Enough parts for several rows.
  QString parts;
  QString instances;
  for (int i = 3; i <= 12; ++i)
  {
    parts += QString("<part name=\"R%1\" library=\"rlib\" deviceset=\"R\" device=\"0805\"/>\n").arg(i);
    instances += QString("<instance part=\"R%1\" gate=\"G$1\" x=\"%2\" y=\"30\"/>\n").arg(i).arg(i * 10);
  }
  std::unique_ptr<oDrawing> schematic =
      LoadSchematic({"</parts>", parts + "</parts>", "</instances>", instances + "</instances>"});
  ASSERT_TRUE(schematic);
  TalvoTest::tMessageRecorder messages;
  cBoardFromSchematic run(schematic.get());
  std::unique_ptr<oDrawing> drawing(run.CreateBoard(TalvoTest::NewTempDir("sch2brd") + "/rows.brd"));
  ASSERT_TRUE(drawing);
  const cSnapGrid grid;
  QVector<tRect> boxes;
  QSet<int32_t> rowBases;
  for (const oElement* element : drawing->GetBoard()->Elements().Items())
  {
    SCOPED_TRACE(element->GetName().toStdString());
    const tRect box = element->GetBoundingRect();
    EXPECT_LE(box.x2, -4064000);
    EXPECT_GE(box.y1, 0);
    EXPECT_EQ(grid.SnapCoordinate(element->X()), element->X());
    EXPECT_EQ(grid.SnapCoordinate(element->Y()), element->Y());
    for (const tRect& other : boxes)
      EXPECT_FALSE(box.x1 < other.x2 && other.x1 < box.x2 && box.y1 < other.y2 && other.y1 < box.y2);
    boxes << box;
    rowBases.insert(element->Y());
  }
  EXPECT_GT(rowBases.size(), 1);
}

// Each faulty part is reported; OK goes on to the next one, Cancel stops at
// once; no board is made either way.
TEST(BoardFromSchematic, TheDeviceCheckReportsEveryFaultyPart)
{
  const struct
  {
    const char* what;
    QList<int> answers;
    QStringList expected;
    bool external = false;
  } cases[] = {
      {"OK shows the next", {MSG_OK, MSG_OK},
       {"ERROR: R3 has unconnected pin (G$1/2)!", "ERROR: X1 has no package!"}},
      {"Cancel stops", {MSG_CANCEL}, {"ERROR: R3 has unconnected pin (G$1/2)!"}},
      {"an external device passes", {MSG_OK}, {"ERROR: R3 has unconnected pin (G$1/2)!"}, true},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    QStringList edits = kFaulty;
    if (c.external)
      edits << "<device name=\"NONE\">\n<technologies>\n<technology/>"
            << "<device name=\"NONE\">\n<technologies>\n<technology><attribute name=\"_EXTERNAL_\"/></technology>";
    std::unique_ptr<oDrawing> schematic = LoadSchematic(edits);
    ASSERT_TRUE(schematic);
    TalvoTest::tMessageRecorder messages;
    TalvoTest::tWindowRecorder window;
    messages.answers = c.answers;
    cBoardFromSchematic run(schematic.get());
    std::unique_ptr<oDrawing> drawing(run.CreateBoard(TalvoTest::NewTempDir("sch2brd") + "/faulty.brd"));
    EXPECT_FALSE(drawing);
    EXPECT_EQ(messages.texts, c.expected);
    EXPECT_TRUE(run.ElementMap().isEmpty());
    ASSERT_FALSE(window.statusLine.empty());
    EXPECT_EQ(window.statusLine.front(), "text:Checking devices...");
    EXPECT_EQ(window.statusLine.back(), "text:Stopped!");
  }
}

// An existing board file is asked about; refused, nothing happens. Accepted,
// the file stays untouched while the device check fails, and goes only when
// the new board has been made.
TEST(BoardFromSchematic, AnExistingBoardFileIsKeptUntilEveryCheckHasPassed)
{
  const QByteArray oldContent = "old board";
  const struct
  {
    const char* what;
    QStringList edits;
    int answer;
    bool made;
    bool fileKept;
  } cases[] = {
      {"overwrite refused", {}, MSG_NO, false, true},
      {"check fails", kFaulty, MSG_YES, false, true},
      {"board made", {}, MSG_YES, true, false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    std::unique_ptr<oDrawing> schematic = LoadSchematic(c.edits);
    ASSERT_TRUE(schematic);
    const QString path = TalvoTest::NewTempDir("sch2brd") + "/old.brd";
    ASSERT_TRUE(TalvoTest::WriteFile(path, oldContent));
    TalvoTest::tMessageRecorder messages(MSG_OK);
    messages.answers = {c.answer};
    cBoardFromSchematic run(schematic.get());
    std::unique_ptr<oDrawing> drawing(run.CreateBoard(path));
    ASSERT_FALSE(messages.texts.isEmpty());
    EXPECT_EQ(messages.texts.first(), QString("File '%1' already exists.\n\nOverwrite?").arg(path));
    EXPECT_NE(messages.flags.first() & MSG_DEFAULT_SECOND, 0);
    EXPECT_EQ(bool(drawing), c.made);
    EXPECT_EQ(QFileInfo::exists(path), c.fileKept);
    if (c.fileKept)
    {
      EXPECT_EQ(TalvoTest::ReadFile(path), oldContent);
    }
  }
}

// The questions are never taken as answered with Yes: a box that is closed
// without an answer refuses the overwrite.
TEST(BoardFromSchematic, AnUnansweredOverwriteQuestionRefuses)
{
  std::unique_ptr<oDrawing> schematic = LoadSchematic();
  ASSERT_TRUE(schematic);
  const QString path = TalvoTest::NewTempDir("sch2brd") + "/old.brd";
  ASSERT_TRUE(TalvoTest::WriteFile(path, "old"));
  TalvoTest::tMessageRecorder messages(0);
  cBoardFromSchematic run(schematic.get());
  EXPECT_FALSE(std::unique_ptr<oDrawing>(run.CreateBoard(path)));
  EXPECT_EQ(TalvoTest::ReadFile(path), QByteArray("old"));
}

// The power pin of a gate that no sheet shows joins its supply signal when
// another gate of the part is placed.
TEST(BoardFromSchematic, APowerPinOfAnUnplacedGateJoinsItsSupply)
{
  std::unique_ptr<oDrawing> schematic = LoadSchematic(
      {"<symbol name=\"CHIP\">\n<pin name=\"VCC\" x=\"0\" y=\"5.08\" length=\"short\" direction=\"pwr\"/>\n",
       "<symbol name=\"PWR\">\n<pin name=\"VCC\" x=\"0\" y=\"0\" length=\"short\" direction=\"pwr\"/>\n</symbol>\n"
       "<symbol name=\"CHIP\">\n",
       "<gate name=\"G$1\" symbol=\"CHIP\" x=\"0\" y=\"0\"/>",
       "<gate name=\"G$1\" symbol=\"CHIP\" x=\"0\" y=\"0\"/>\n<gate name=\"P\" symbol=\"PWR\" x=\"0\" y=\"10.16\" "
       "addlevel=\"request\"/>",
       "<connect gate=\"G$1\" pin=\"VCC\" pad=\"1\"/>", "<connect gate=\"P\" pin=\"VCC\" pad=\"1\"/>"});
  ASSERT_TRUE(schematic);
  TalvoTest::tMessageRecorder messages;
  cBoardFromSchematic run(schematic.get());
  std::unique_ptr<oDrawing> drawing(run.CreateBoard(TalvoTest::NewTempDir("sch2brd") + "/power.brd"));
  ASSERT_TRUE(drawing);
  EXPECT_EQ(ContactsOf(drawing->GetBoard()->FindSignal("VCC")), QStringList({"U1.1"}));
  cConsistencyCheck check(drawing.get(), schematic.get(), nullptr);
  EXPECT_TRUE(check.Run());
}

TEST(BoardFromSchematic, AContextForAnotherDrawingHasNoSchematic)
{
  oDrawing board;
  board.InitNewDrawing("b", oDrawing::KIND_BOARD);
  oDrawing empty;
  for (oDrawing* drawing : {&board, &empty})
  {
    cBoardFromSchematic run(drawing);
    EXPECT_EQ(run.Schematic(), nullptr);
    EXPECT_TRUE(run.ElementMap().isEmpty());
    EXPECT_TRUE(run.VariantDefCopies().isEmpty());
    EXPECT_EQ(run.CreateBoard(TalvoTest::NewTempDir("sch2brd") + "/x.brd"), nullptr);
  }
}

// Equal items go in the natural order of their names, right to left from
// the start, each on the grid; an item that would end beyond the limit
// starts a new row above the highest item so far.
TEST(PlacementList, PlacesRowsToTheLeftAndStacksThemUpward)
{
  const cSnapGrid grid;  // 50 mil = 406400
  tPlacementList list;
  for (const char* name : {"A10", "A2", "A1"})
    list.Append(new tPlacementItem(name, -100, -100, 100, 100));
  list.Arrange(0, 0, 2, grid, 1000000);
  const struct
  {
    const char* name;
    int32_t dx, dy;
  } expected[] = {{"A1", -406400, 406400}, {"A2", -812800, 406400}, {"A10", -406400, 812800}};
  for (const auto& e : expected)
  {
    SCOPED_TRACE(e.name);
    int32_t dx = 1, dy = 1;
    ASSERT_TRUE(list.FindOffset(e.name, dx, dy));
    EXPECT_EQ(dx, e.dx);
    EXPECT_EQ(dy, e.dy);
  }
  int32_t dx = 0, dy = 0;
  EXPECT_FALSE(list.FindOffset("B", dx, dy));
}

TEST(PlacementList, TallerItemsComeFirstAndALimitOfZeroIsComputed)
{
  const cSnapGrid grid;
  tPlacementList list;
  list.Append(new tPlacementItem("small", 0, 0, 406400, 406400));
  list.Append(new tPlacementItem("tall", 0, 0, 406400, 1219200));
  list.Arrange(0, 0, 2, grid, 0);
  int32_t dx = 0, dy = 0;
  // The limit is sqrt(406400^2 + 3 * 406400^2) = 812800: both fit in one row.
  ASSERT_TRUE(list.FindOffset("tall", dx, dy));
  EXPECT_EQ(dx, -406400);
  EXPECT_EQ(dy, 0);
  ASSERT_TRUE(list.FindOffset("small", dx, dy));
  EXPECT_EQ(dx, -812800);
  EXPECT_EQ(dy, 0);
  EXPECT_EQ(tPlacementList::LimitFromArea(4.0 * 406400.0 * 406400.0), 812800);
  EXPECT_EQ(tPlacementList::LimitFromArea(1e30), 640000000);
}

TEST(PlacementList, AnOffsetOutsideTheCoordinateRangeIsReportedAsZero)
{
  const cSnapGrid grid;
  tPlacementList list;
  list.Append(new tPlacementItem("far", -700000000, 0, -699990000, 10));
  list.Arrange(0, 0, 2, grid, 1000);
  int32_t dx = 1, dy = 1;
  ASSERT_TRUE(list.FindOffset("far", dx, dy));
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
}

TEST(PlacementList, ANewItemHasNoOffset)
{
  const tPlacementItem item("R1", -5, -6, 7, 8);
  EXPECT_EQ(item.name, QString("R1"));
  EXPECT_EQ(item.x1, -5);
  EXPECT_EQ(item.y1, -6);
  EXPECT_EQ(item.x2, 7);
  EXPECT_EQ(item.y2, 8);
  EXPECT_EQ(item.dx, 0);
  EXPECT_EQ(item.dy, 0);
}

TEST(ModVertexTree, AFreshTreeHoldsOnlyItsRoot)
{
  cModVertexTree tree;
  ASSERT_EQ(tree.Vertices().size(), 1);
  cModVertex* root = tree.Root();
  EXPECT_EQ(tree.Vertices().first(), root);
  EXPECT_TRUE(root->Name().isEmpty());
  EXPECT_EQ(root->Parent(), nullptr);
  EXPECT_EQ(root->ModuleInstance(), nullptr);
  EXPECT_TRUE(root->Children().isEmpty());
  EXPECT_TRUE(root->Elements().isEmpty());
  EXPECT_EQ(root->PlacementList().Count(), 0);
  EXPECT_EQ(root->PlacementList().Cursor(), 0);
  EXPECT_EQ(root->X1() | root->Y1() | root->X2() | root->Y2() | root->OriginX() | root->OriginY(), 0);
  EXPECT_TRUE(root->GetPathName().isEmpty());
  EXPECT_EQ(root->GetHierarchicalPartName("R5"), QString("R5"));
}

// A vertex made by its constructor is in neither its parent nor the tree;
// AddChild enters it in both; the tree deletes what it owns.
TEST(ModVertexTree, OnlyAddChildRegistersAVertex)
{
  cModVertexTree tree;
  std::unique_ptr<cModVertex> loose(new cModVertex("A", tree.Root(), nullptr));
  EXPECT_TRUE(tree.Root()->Children().isEmpty());
  EXPECT_EQ(tree.Vertices().size(), 1);

  cModVertex* child = tree.Root()->AddChild(tree, "B", nullptr);
  EXPECT_EQ(child->Parent(), tree.Root());
  EXPECT_EQ(tree.Root()->Children(), QVector<cModVertex*>({child}));
  EXPECT_EQ(tree.Vertices(), QVector<cModVertex*>({tree.Root(), child}));

  tree.Adopt(loose.release());
  EXPECT_EQ(tree.Vertices().size(), 3);
}

// The elements of one level are arranged like the flat list and moved with
// their attribute texts.
TEST(ModVertexTree, ArrangingALevelMovesItsElements)
{
  std::unique_ptr<oDrawing> schematic = LoadSchematic();
  ASSERT_TRUE(schematic);
  TalvoTest::tMessageRecorder messages;
  cBoardFromSchematic run(schematic.get());
  std::unique_ptr<oDrawing> drawing(run.CreateBoard(TalvoTest::NewTempDir("sch2brd") + "/level.brd"));
  ASSERT_TRUE(drawing);
  oBoard* board = drawing->GetBoard();
  BackToTheOrigin(board);
  cModVertexTree tree;
  for (oElement* element : board->Elements().Items())
    tree.Root()->Elements().append(element);
  const cSnapGrid grid;
  tree.Root()->Arrange(-4064000, 0, 2, grid, 0);
  tree.Root()->SetCoordinates(0, 0);
  oElement* r1 = board->FindElement("R1");
  EXPECT_LT(r1->X(), 0);
  const tRect box = r1->GetBoundingRect();
  EXPECT_LE(box.x2, -4064000);
  EXPECT_GE(tree.Root()->X2(), box.x2);
  EXPECT_LE(tree.Root()->X1(), box.x1);
  const oAttribute* mpn = r1->FindAttribute("MPN", false);
  ASSERT_TRUE(mpn);
  EXPECT_EQ(mpn->X(), r1->X());
  EXPECT_EQ(mpn->Y(), r1->Y());
}

// A sub-level is arranged in its own frame and placed as one block beside
// the elements of its parent: nothing overlaps and everything stays left of
// the start.
TEST(ModVertexTree, ASubLevelIsPlacedAsOneBlock)
{
  std::unique_ptr<oDrawing> schematic = LoadSchematic();
  ASSERT_TRUE(schematic);
  TalvoTest::tMessageRecorder messages;
  cBoardFromSchematic run(schematic.get());
  std::unique_ptr<oDrawing> drawing(run.CreateBoard(TalvoTest::NewTempDir("sch2brd") + "/block.brd"));
  ASSERT_TRUE(drawing);
  oBoard* board = drawing->GetBoard();
  BackToTheOrigin(board);
  cModVertexTree tree;
  cModVertex* block = tree.Root()->AddChild(tree, "A", nullptr);
  tree.Root()->Elements().append(board->FindElement("R1"));
  block->Elements() << board->FindElement("R2") << board->FindElement("U1");
  const cSnapGrid grid;
  tree.Root()->Arrange(-4064000, 0, 2, grid, 1);  // one item per row
  tree.Root()->SetCoordinates(0, 0);
  EXPECT_EQ(tree.Root()->PlacementList().Count(), 2);
  EXPECT_EQ(block->PlacementList().Count(), 2);

  QVector<tRect> boxes;
  for (const char* name : {"R1", "R2", "U1"})
  {
    SCOPED_TRACE(name);
    const tRect box = board->FindElement(name)->GetBoundingRect();
    EXPECT_LE(box.x2, -4064000);
    EXPECT_GE(box.y1, 0);
    for (const tRect& other : boxes)
      EXPECT_FALSE(box.x1 < other.x2 && other.x1 < box.x2 && box.y1 < other.y2 && other.y1 < box.y2);
    boxes << box;
    EXPECT_GE(box.x1, tree.Root()->X1());
    EXPECT_LE(box.y2, tree.Root()->Y2());
  }
}
