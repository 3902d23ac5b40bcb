// The consistency check of a schematic and its board: one consistent pair
// written here, and one row per kind of difference with the records the
// check writes.
#include "consist.h"

#include "ercerror.h"
#include "messages.h"
#include "o_board.h"
#include "o_contactref.h"
#include "o_drawin.h"
#include "o_signal.h"
#include "support/drawingtext.h"
#include "support/messagerecorder.h"
#include "support/undofixture.h"
#include "talvorc.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <memory>

namespace
{
// Two resistors: R1 pin 2 and R2 pin 1 on N$1, R1 pin 1 on N$2. Pin 1 of
// the device is routed "any" over the pads 1 and 3 of the package.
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
</packages>
<symbols>
<symbol name="RES">
<pin name="1" x="-5.08" y="0" visible="off" length="short" direction="pas"/>
<pin name="2" x="5.08" y="0" visible="off" length="short" direction="pas" rot="R180"/>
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
</parts>
<sheets>
<sheet>
<instances>
<instance part="R1" gate="G$1" x="0" y="0"/>
<instance part="R2" gate="G$1" x="15.24" y="0"/>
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
</nets>
</sheet>
</sheets>
</schematic>
</drawing>
</talvo>
)";

// The board of that schematic; R2's pin 2 is on no net.
const char* const kBoard = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE talvo SYSTEM "talvo.dtd">
<talvo version="9.5.1">
<drawing>
<layers>
<layer number="1" name="Top" color="4" fill="1" visible="yes" active="yes"/>
<layer number="16" name="Bottom" color="1" fill="1" visible="yes" active="yes"/>
<layer number="27" name="tValues" color="7" fill="1" visible="yes" active="yes"/>
</layers>
<board>
<libraries>
<library name="rlib">
<packages>
<package name="R0805">
<smd name="1" x="-0.95" y="0" dx="1.3" dy="1.5" layer="1"/>
<smd name="2" x="0.95" y="0" dx="1.3" dy="1.5" layer="1"/>
<smd name="3" x="0" y="1" dx="0.5" dy="0.5" layer="1"/>
</package>
<package name="R1206">
<smd name="1" x="-1.5" y="0" dx="1.3" dy="1.5" layer="1"/>
<smd name="2" x="1.5" y="0" dx="1.3" dy="1.5" layer="1"/>
<smd name="3" x="0" y="1" dx="0.5" dy="0.5" layer="1"/>
</package>
</packages>
</library>
</libraries>
<classes>
<class number="0" name="default" width="0" drill="0"/>
<class number="1" name="power" width="0.5" drill="0"/>
</classes>
<elements>
<element name="R1" library="rlib" package="R0805" value="10k" x="10" y="15">
<attribute name="MPN" value="RC0805" layer="27"/>
</element>
<element name="R2" library="rlib" package="R0805" value="4k7" x="40" y="15"/>
</elements>
<signals>
<signal name="N$1">
<contactref element="R1" pad="2"/>
<contactref element="R2" pad="1" route="any" routetag="1"/>
<contactref element="R2" pad="3" route="any" routetag="1"/>
</signal>
<signal name="N$2" class="1">
<contactref element="R1" pad="1" route="any" routetag="G$1.1"/>
<contactref element="R1" pad="3" route="any" routetag="G$1.1"/>
</signal>
</signals>
</board>
</drawing>
</talvo>
)";

struct tPair
{
  std::unique_ptr<oDrawing> board;
  std::unique_ptr<oDrawing> schematic;
};

// The pair after the text replacements (pairs of old and new text; an old
// text that is not found fails the test).
tPair LoadPair(const QStringList& schematicEdits = {}, const QStringList& boardEdits = {})
{
  auto edit = [](QString text, const QStringList& edits) {
    for (int i = 0; i + 1 < edits.size(); i += 2)
    {
      EXPECT_TRUE(text.contains(edits[i])) << edits[i].toStdString();
      text.replace(edits[i], edits[i + 1]);
    }
    return text;
  };
  tPair pair;
  TalvoTest::tLoadedDrawing schematic =
      TalvoTest::DrawingFromText(edit(QString::fromLatin1(kSchematic), schematicEdits), "pair.sch");
  TalvoTest::tLoadedDrawing board =
      TalvoTest::DrawingFromText(edit(QString::fromLatin1(kBoard), boardEdits), "pair.brd");
  EXPECT_TRUE(schematic.drawing && schematic.report.isEmpty()) << schematic.report.toStdString();
  EXPECT_TRUE(board.drawing && board.report.isEmpty()) << board.report.toStdString();
  pair.schematic = std::move(schematic.drawing);
  pair.board = std::move(board.drawing);
  return pair;
}

struct tResult
{
  bool consistent = false;
  bool implicitPower = false;
  QStringList messages;
};

tResult Check(tPair& pair, bool withList = true)
{
  cErcErrorList errors;
  cConsistencyCheck check(pair.board.get(), pair.schematic.get(), withList ? &errors : nullptr);
  tResult result;
  result.consistent = check.Run();
  result.implicitPower = check.HasImplicitPowerPinDifference();
  result.messages = errors.Messages();
  result.messages.sort();
  return result;
}
}  // namespace

TEST(ConsistencyCheck, TheWrittenPairIsConsistent)
{
  tPair pair = LoadPair();
  ASSERT_TRUE(pair.board && pair.schematic);
  const tResult result = Check(pair);
  EXPECT_TRUE(result.consistent);
  EXPECT_TRUE(result.messages.isEmpty()) << result.messages.join("\n").toStdString();
  EXPECT_FALSE(result.implicitPower);
}

// One row per kind of difference: the edits of the schematic and the board,
// the answer and the records written (sorted).
TEST(ConsistencyCheck, EachDifferenceGivesItsRecords)
{
  const struct
  {
    const char* what;
    QStringList schematicEdits;
    QStringList boardEdits;
    bool consistent;
    QStringList messages;
  } cases[] = {
      {"different value: the connections are still checked",
       {},
       {"value=\"10k\"", "value=\"22k\"", "<signal name=\"N$1\">", "<signal name=\"X\">"},
       false,
       {"Different connections on R1 pin 2 and pad 2 (N$1 / X)", "Different connections on R2 pin 1 and pad 1 (N$1 / X)",
        "Different connections on R2 pin 1 and pad 3 (N$1 / X)",
        "Part R1 has different values in schematic and board (10k / 22k)"}},
      {"element without part, connected",
       {},
       {"</elements>", "<element name=\"R3\" library=\"rlib\" package=\"R0805\" value=\"1\" x=\"0\" y=\"0\"/>\n</elements>",
        "<contactref element=\"R1\" pad=\"2\"/>", "<contactref element=\"R1\" pad=\"2\"/>\n<contactref element=\"R3\" pad=\"2\"/>"},
       false,
       {"Part R3 not found in schematic"}},
      {"element without part, not connected",
       {},
       {"</elements>", "<element name=\"R3\" library=\"rlib\" package=\"R0805\" value=\"1\" x=\"0\" y=\"0\"/>\n</elements>"},
       true,
       {}},
      {"part without element",
       {"</parts>", "<part name=\"R3\" library=\"rlib\" deviceset=\"R\" device=\"0805\" value=\"1\"/>\n</parts>",
        "</instances>", "<instance part=\"R3\" gate=\"G$1\" x=\"30\" y=\"0\"/>\n</instances>"},
       {},
       false,
       {"Part R3 not found in board"}},
      {"different footprint",
       {},
       {"name=\"R1\" library=\"rlib\" package=\"R0805\"", "name=\"R1\" library=\"rlib\" package=\"R1206\""},
       false,
       {"Part R1 has inconsistent footprints in schematic and board (R0805 from rlib.lbr / R1206 from rlib.lbr)"}},
      {"different populate setting",
       {},
       {"value=\"4k7\" x=\"40\"", "value=\"4k7\" populate=\"no\" x=\"40\""},
       false,
       {"Part R2 has different settings for populate in schematic and board (1 / 0)"}},
      {"attribute missing on the board",
       {},
       {"<attribute name=\"MPN\" value=\"RC0805\" layer=\"27\"/>\n", ""},
       false,
       {"Attribute MPN of part R1 not found in board"}},
      {"attribute with another value",
       {},
       {"value=\"RC0805\" layer", "value=\"RC0603\" layer"},
       false,
       {"Attribute MPN of part R1 has different value in schematic and board (RC0805 / RC0603)"}},
      {"attributes only the board has are no difference",
       {},
       {"layer=\"27\"/>", "layer=\"27\"/>\n<attribute name=\"X\" value=\"1\" layer=\"27\"/>"},
       true,
       {}},
      {"net class of a net",
       {"<net name=\"N$1\" class=\"0\">", "<net name=\"N$1\" class=\"1\">"},
       {},
       false,
       {"Net N$1 has different class in schematic and board (1 / 0)"}},
      {"one net class more on the board: nothing recorded",
       {},
       {"</classes>", "<class number=\"2\" name=\"x\" width=\"0\" drill=\"0\"/>\n</classes>"},
       false,
       {}},
      {"net class names differing in case only",
       {"name=\"power\"", "name=\"POWER\""},
       {},
       true,
       {}},
      {"net class name and width",
       {"name=\"power\" width=\"0.5\"", "name=\"POWER\" width=\"0.6\""},
       {},
       false,
       {"Net class 1 has different Name in schematic and board (POWER / power)",
        "Net class 1 has different Width in schematic and board (0.6mm / 0.5mm)"}},
      {"pin on a net whose pad has no contact reference",
       {},
       {"<contactref element=\"R1\" pad=\"2\"/>\n", ""},
       false,
       {"Different connections on R1 pin 2 and pad 2 (N$1 / none)"}},
      {"contact that only the board has",
       {},
       {"<contactref element=\"R1\" pad=\"1\" route=\"any\" routetag=\"G$1.1\"/>",
        "<contactref element=\"R1\" pad=\"1\" route=\"any\" routetag=\"G$1.1\"/>\n<contactref element=\"R2\" pad=\"2\"/>"},
       false,
       {"Different connections on R2G$1 pin 2 and pad 2 (none / N$2)"}},
      {"route \"all\" on the board where the device routes \"any\"",
       {},
       {"<contactref element=\"R2\" pad=\"1\" route=\"any\" routetag=\"1\"/>", "<contactref element=\"R2\" pad=\"1\"/>"},
       false,
       {"Different route parameters of connections on R2 pin 1 and pad 1 (any / all)"}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    tPair pair = LoadPair(c.schematicEdits, c.boardEdits);
    ASSERT_TRUE(pair.board && pair.schematic);
    tResult result = Check(pair);
    EXPECT_EQ(result.consistent, c.consistent);
    QStringList expected = c.messages;
    expected.sort();
    EXPECT_EQ(result.messages.join("\n").toStdString(), expected.join("\n").toStdString());
    // Without a list the answer is the same.
    tPair again = LoadPair(c.schematicEdits, c.boardEdits);
    EXPECT_EQ(Check(again, false).consistent, c.consistent);
  }
}

TEST(ConsistencyCheck, DifferentAssemblyVariantsAloneFail)
{
  tPair pair = LoadPair();
  ASSERT_TRUE(pair.board && pair.schematic);
  pair.board->SetVariantName(QStringLiteral("A"));
  const tResult result = Check(pair);
  EXPECT_FALSE(result.consistent);
  EXPECT_EQ(result.messages.join("\n").toStdString(),
            "Different selection of assembly variant in schematic and board ( / A)");
}

TEST(ConsistencyCheck, IgnoringSchematicPackagesKeepsOtherFootprintsEqual)
{
  cTalvoRc::Instance().SetInt(QStringLiteral("Cmd.Replace.IgnoreSchematicInBoard"), 1);
  tPair pair = LoadPair({}, {"name=\"R1\" library=\"rlib\" package=\"R0805\"", "name=\"R1\" library=\"rlib\" package=\"R1206\""});
  EXPECT_TRUE(Check(pair).consistent);
  cTalvoRc::Instance().SetInt(QStringLiteral("Cmd.Replace.IgnoreSchematicInBoard"), 0);
  EXPECT_FALSE(Check(pair).consistent);
}

// A contact routed "any" whose route tag is not the pin's name gets the tag
// gate "." pin as one undoable change; a tag equal to the bare pin name
// stays.
TEST(ConsistencyCheck, RouteTagRewriteIsOneUndoableStep)
{
  tPair pair = LoadPair({}, {"pad=\"1\" route=\"any\" routetag=\"G$1.1\"", "pad=\"1\" route=\"any\" routetag=\"X\""});
  TalvoTest::tUndoRecording undo(*pair.board);
  const QString before = undo.Text();
  EXPECT_TRUE(Check(pair).consistent);
  const QString after = undo.Text();
  EXPECT_NE(after, before);
  EXPECT_TRUE(after.contains("pad=\"1\" route=\"any\" routetag=\"G$1.1\"")) << after.toStdString();
  EXPECT_TRUE(after.contains("element=\"R2\" pad=\"1\" route=\"any\" routetag=\"1\"")) << after.toStdString();
  EXPECT_EQ(undo.handler.GetStepCount(), 1);
  undo.handler.Undo();
  EXPECT_EQ(undo.Text(), before);
  undo.handler.Redo();
  EXPECT_EQ(undo.Text(), after);
  // Nothing left to rewrite: no further step.
  EXPECT_TRUE(Check(pair).consistent);
  EXPECT_EQ(undo.handler.GetStepCount(), 1);
}

TEST(ConsistencyCheck, MissingBoardOrSchematicIsInconsistent)
{
  tPair pair = LoadPair();
  cConsistencyCheck swapped(pair.schematic.get(), pair.board.get(), nullptr);
  EXPECT_FALSE(swapped.Run());
  cConsistencyCheck none(nullptr, nullptr, nullptr);
  EXPECT_FALSE(none.Run());
}

// Pairing runs the check before annotation and warns when the pair differs
// (not when it runs without application object).
TEST(ConsistencyCheck, PairingWarnsAboutAnInconsistentPair)
{
  TalvoTest::tMessageRecorder messages;
  tPair good = LoadPair();
  EXPECT_TRUE(CheckPairForAnnotation(good.board.get(), good.schematic.get(), false));
  EXPECT_TRUE(messages.texts.isEmpty());

  tPair bad = LoadPair({}, {"value=\"10k\"", "value=\"22k\""});
  EXPECT_FALSE(CheckPairForAnnotation(bad.board.get(), bad.schematic.get(), true));
  EXPECT_TRUE(messages.texts.isEmpty());
  EXPECT_FALSE(CheckPairForAnnotation(bad.board.get(), bad.schematic.get(), false));
  EXPECT_EQ(messages.texts.join("|").toStdString(),
            "Board and schematic are not consistent!\n\nNo forward-/backannotation will be performed!\n\nUse the "
            "ERC command to get a detailed error report.");
  EXPECT_EQ(messages.flags.value(0), MSG_WARNING | MSG_OK);
}

// Where the records point: a connection at the pin in the schematic and at
// the pad on the board; a part missing on the board at the part only.
TEST(ConsistencyCheck, RecordsCarryTheirLocations)
{
  tPair pair = LoadPair({"</parts>", "<part name=\"R3\" library=\"rlib\" deviceset=\"R\" device=\"0805\" value=\"1\"/>\n</parts>",
                         "</instances>", "<instance part=\"R3\" gate=\"G$1\" x=\"30\" y=\"0\"/>\n</instances>"},
                        {});
  ASSERT_TRUE(pair.board && pair.schematic);
  cErcErrorList errors;
  EXPECT_FALSE(cConsistencyCheck(pair.board.get(), pair.schematic.get(), &errors).Run());
  ASSERT_EQ(errors.Count(), 1);
  const cErcError* missing = errors.At(0);
  EXPECT_EQ(missing->GetCode(), 304);
  EXPECT_EQ(missing->GetSheetRef().number, 1);
  EXPECT_TRUE(missing->HasSchematicLocation());
  EXPECT_FALSE(missing->HasBoardLocation());
  EXPECT_EQ(missing->BoardX(), cErcError::None);
  EXPECT_EQ(missing->BoardHalfHeight(), cErcError::None);

  tPair unconnected = LoadPair({}, {"<contactref element=\"R1\" pad=\"2\"/>\n", ""});
  ASSERT_TRUE(unconnected.board && unconnected.schematic);
  errors.Clear();
  EXPECT_FALSE(cConsistencyCheck(unconnected.board.get(), unconnected.schematic.get(), &errors).Run());
  ASSERT_EQ(errors.Count(), 1);
  const cErcError* connection = errors.At(0);
  EXPECT_EQ(connection->GetCode(), 301);
  EXPECT_EQ(connection->GetSheetRef().number, 1);
  // Pin 2 of R1 at (5.08 0) in the schematic, pad 2 of R1 at (10.95 15) on
  // the board.
  EXPECT_EQ(connection->X(), 1625600);
  EXPECT_EQ(connection->Y(), 0);
  EXPECT_EQ(connection->HalfWidth(), 406400);
  EXPECT_EQ(connection->BoardX(), 3504000);
  EXPECT_EQ(connection->BoardY(), 4800000);
  EXPECT_EQ(connection->BoardHalfHeight(), 406400);
}

// A power pin that no net reaches joins the supply net of its name: its pad
// must be in that signal on the board. A pad in another signal only sets the
// implicit power pin flag; a pad in no signal makes the pair inconsistent.
TEST(ConsistencyCheck, UnconnectedPowerPinsJoinTheirSupplyNet)
{
  const QStringList chip = {
      "<symbols>\n",
      "<symbols>\n<symbol name=\"CHIP\">\n"
      "<pin name=\"VCC\" x=\"0\" y=\"5.08\" length=\"short\" direction=\"pwr\"/>\n"
      "<pin name=\"A\" x=\"0\" y=\"-5.08\" length=\"short\" direction=\"pas\"/>\n</symbol>\n",
      "<packages>\n",
      "<packages>\n<package name=\"SO2\">\n<smd name=\"1\" x=\"0\" y=\"1\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n"
      "<smd name=\"2\" x=\"0\" y=\"-1\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n</package>\n",
      "<devicesets>\n",
      "<devicesets>\n<deviceset name=\"IC\" prefix=\"U\">\n<gates>\n<gate name=\"G$1\" symbol=\"CHIP\" x=\"0\" y=\"0\"/>\n"
      "</gates>\n<devices>\n<device name=\"\" package=\"SO2\">\n<connects>\n"
      "<connect gate=\"G$1\" pin=\"VCC\" pad=\"1\"/>\n<connect gate=\"G$1\" pin=\"A\" pad=\"2\"/>\n</connects>\n"
      "<technologies>\n<technology/>\n</technologies>\n</device>\n</devices>\n</deviceset>\n",
      "</parts>",
      "<part name=\"U1\" library=\"rlib\" deviceset=\"IC\" device=\"\"/>\n</parts>",
      "</instances>",
      "<instance part=\"U1\" gate=\"G$1\" x=\"30\" y=\"0\"/>\n</instances>"};
  const QStringList boardChip = {
      "<packages>\n",
      "<packages>\n<package name=\"SO2\">\n<smd name=\"1\" x=\"0\" y=\"1\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n"
      "<smd name=\"2\" x=\"0\" y=\"-1\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n</package>\n",
      "</elements>",
      "<element name=\"U1\" library=\"rlib\" package=\"SO2\" value=\"IC\" x=\"60\" y=\"15\"/>\n</elements>"};
  const struct
  {
    const char* what;
    const char* signalText;
    bool consistent;
    bool implicitPower;
  } cases[] = {
      {"pad in the supply signal", "<signal name=\"VCC\">\n<contactref element=\"U1\" pad=\"1\"/>\n</signal>\n", true,
       false},
      {"pad in another signal", "<signal name=\"OTHER\">\n<contactref element=\"U1\" pad=\"1\"/>\n</signal>\n", true,
       true},
      {"pad in no signal", "", false, false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    tPair pair = LoadPair(chip, boardChip + QStringList{"</signals>", QString::fromLatin1(c.signalText) + "</signals>"});
    ASSERT_TRUE(pair.board && pair.schematic);
    const tResult result = Check(pair);
    EXPECT_EQ(result.consistent, c.consistent) << result.messages.join("\n").toStdString();
    EXPECT_EQ(result.implicitPower, c.implicitPower);
    EXPECT_EQ(Check(pair, false).implicitPower, c.implicitPower);
  }
}
