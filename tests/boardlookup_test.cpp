// The board's answers to names typed as command parameters and to SHOW
// patterns, the switch of the current assembly variant and the frame cells
// of the elements.
#include "o_board.h"

#include "support/groupboard.h"

#include "o_attribute.h"
#include "o_element.h"
#include "o_pseudo.h"
#include "o_signal.h"
#include "o_variant.h"
#include "undo.h"

#include <gtest/gtest.h>

using TalvoTest::tGroupBoard;
using TalvoTest::tUndoDrawing;

namespace
{
// The group board with a visible VALUE and a hidden PARTNO attribute on R1,
// and the signals and elements the pattern cases need.
QString LookupBoardText()
{
  QString text = QString::fromLatin1(TalvoTest::GroupBoardText);
  text.replace(QStringLiteral("x=\"20\" y=\"30\" grouprefs=\"G2\"/>"),
               QStringLiteral("x=\"20\" y=\"30\" grouprefs=\"G2\">\n"
                              "<attribute name=\"VALUE\" x=\"20\" y=\"28\" size=\"1.778\" layer=\"21\"/>\n"
                              "<attribute name=\"PARTNO\" value=\"X1\" x=\"20\" y=\"26\" size=\"1.778\" "
                              "layer=\"21\" display=\"off\"/>\n"
                              "</element>"));
  QString elements;
  for (const char* name : {"C7", "C2", "C5", "C1", "C6", "C3", "C4"})
    elements += QStringLiteral("<element name=\"%1\" library=\"rcl\" package=\"R0805\" x=\"5\" y=\"5\"/>\n")
                    .arg(QLatin1String(name));
  text.replace(QStringLiteral("</elements>"), elements + QStringLiteral("</elements>"));
  text.replace(QStringLiteral("<signal name=\"B\">"),
               QStringLiteral("<signal name=\"GND\">\n</signal>\n<signal name=\"GND2\">\n</signal>\n"
                              "<signal name=\"B\">"));
  return text;
}

struct tLookupBoard
{
  tUndoDrawing f{tUndoDrawing::Load(LookupBoardText(), QStringLiteral("lookup.brd"))};
  oBoard* board() { return f.drawing->GetContent()->AsBoard(); }
};
}  // namespace

TEST(BoardLookup, NamesFindElementsGroupsAndVisibleAttributes)
{
  tLookupBoard b;
  ASSERT_NE(b.board()->FindElement(QStringLiteral("R1")), nullptr);
  const struct
  {
    const char* name;
    const char* found;  // class name, null: nothing found
    const char* error;
  } cases[] = {
      {"R1", "Element", ""},
      {"G2", "BoardGroup", ""},
      {"G1", nullptr, "Non-selectable group: G1"},
      {"R1>VALUE", "Attribute", ""},
      {"R1>TOL", nullptr, "Element 'R1' has no attribute or accessible placeholder 'TOL'"},
      {"R1>PARTNO", nullptr, "Attribute 'PARTNO' of element 'R1' is not visible"},
      {">VALUE", nullptr, "Unknown element: >VALUE"},
      {"R9>VALUE", nullptr, "Unknown element: R9>VALUE"},
      {"r1", nullptr, "Unknown element: r1"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    QString error;
    oAny* found = b.board()->FindObjectByName(QString::fromLatin1(c.name), &error, false);
    if (c.found)
    {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->GetClassName(), QString::fromLatin1(c.found));
      EXPECT_TRUE(error.isEmpty());
    }
    else
      EXPECT_EQ(found, nullptr);
    EXPECT_EQ(error, QString::fromLatin1(c.error));
  }
  oAny* value = b.board()->FindObjectByName(QStringLiteral("R1>VALUE"), nullptr, false);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->GetParent(), b.board()->FindElement(QStringLiteral("R1")));
  // Without an error text nothing is written anywhere.
  EXPECT_EQ(b.board()->FindObjectByName(QStringLiteral("nothing"), nullptr, false), nullptr);
}

TEST(BoardLookup, PatternsDescribeAndCollectSignalsElementsAndGroups)
{
  tLookupBoard b;
  const QString gndInfo = b.board()->FindSignal(QStringLiteral("GND"))->GetInfoText();
  const QString r1Info = b.board()->FindElement(QStringLiteral("R1"))->GetInfoText();
  const struct
  {
    const char* pattern;
    QString text;
    int collected;
  } cases[] = {
      {"gnd", gndInfo, 1},
      {"r1", r1Info, 1},
      {"GND*", "GND*: Signals: 2 (GND, GND2)", 2},
      {"[AB]", "[AB]: Signals: 2 (A, B)", 2},
      {"C*", "C*: Elements: 7 (C1, C2, C3, C4, C5, ...)", 7},
      {"g?", "g?: Persistent groups: 2 (G1, G2)", 2},
      {"*", "*: Signals: 4 (A, B, GND, GND2) / Elements: 8 (C1, C2, C3, C4, C5, ...) / Persistent groups: 2 (G1, G2)",
       14},
      {"nothing", "", 0},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.pattern);
    oContainer container;
    EXPECT_EQ(b.board()->FindMatchingObjects(QString::fromLatin1(c.pattern), &container), c.text);
    EXPECT_EQ(container.Count(), c.collected);
  }
  // A single match of one kind beside several of another keeps its info text.
  EXPECT_EQ(b.board()->FindMatchingObjects(QStringLiteral("[GR]*"), nullptr),
            QStringLiteral("[GR]*: Signals: 2 (GND, GND2) / ") + r1Info +
                QStringLiteral(" / Persistent groups: 2 (G1, G2)"));
}

TEST(BoardLookup, VariantSwitchTakesTheDefinitionsNameAndIsUndone)
{
  QString text = LookupBoardText();
  text.replace(QStringLiteral("<groups>"),
               QStringLiteral("<variantdefs>\n<variantdef name=\"Lite\"/>\n</variantdefs>\n<groups>"));
  tUndoDrawing f{tUndoDrawing::Load(text, QStringLiteral("variants.brd"))};
  oBoard* board = f.drawing->GetContent()->AsBoard();
  ASSERT_EQ(board->VariantDefs().Count(), 1);

  EXPECT_FALSE(board->SetCurrentVariant(QStringLiteral("Full"), true));
  EXPECT_EQ(f.drawing->GetVariantName(), QString());

  f.Step([&] { EXPECT_TRUE(board->SetCurrentVariant(QStringLiteral("LITE"), true)); });
  EXPECT_EQ(f.drawing->GetVariantName(), QStringLiteral("Lite"));
  f.Handler().Undo();
  EXPECT_EQ(f.drawing->GetVariantName(), QString());
  f.Handler().Redo();
  EXPECT_EQ(f.drawing->GetVariantName(), QStringLiteral("Lite"));

  EXPECT_TRUE(board->SetCurrentVariant(QString(), false));
  EXPECT_EQ(f.drawing->GetVariantName(), QString());
}

TEST(BoardLookup, FrameCellsOfElements)
{
  tLookupBoard b;
  oElement* r1 = b.board()->FindElement(QStringLiteral("R1"));
  int column = -1, row = -1;
  r1->GetFrameLocation(column, row);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(row, 0);
  EXPECT_TRUE(b.board()->FrameLocationsValid());

  // A frame of 4 columns and 3 rows over (0 0)-(100 60): R1 at (20 30) lies
  // in column 1, row 2; C1 at (5 5) in column 1, row 3 (rows count from the
  // top), and moved to (65 55) in column 3, row 1.
  QString text = LookupBoardText();
  text.replace(QStringLiteral("<plain>\n"),
               QStringLiteral("<plain>\n<frame x1=\"0\" y1=\"0\" x2=\"100\" y2=\"60\" columns=\"4\" rows=\"3\" "
                              "layer=\"21\"/>\n"));
  tUndoDrawing framed{tUndoDrawing::Load(text, QStringLiteral("framed.brd"))};
  oBoard* board = framed.drawing->GetContent()->AsBoard();
  board->FindElement(QStringLiteral("R1"))->GetFrameLocation(column, row);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(row, 2);
  board->FindElement(QStringLiteral("C1"))->GetFrameLocation(column, row);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(row, 3);
  // A change makes the table be computed again.
  oElement* c1 = board->FindElement(QStringLiteral("C1"));
  framed.Step([&] { c1->Transform(tTransform(tRotation(), 60 * INTERNAL_PER_MM, 50 * INTERNAL_PER_MM), false); });
  EXPECT_FALSE(board->FrameLocationsValid());
  c1->GetFrameLocation(column, row);
  EXPECT_EQ(column, 3);
  EXPECT_EQ(row, 1);
}
