// Rearranging sheets: the new place of a moved sheet within the schematic
// and within a module, the moves that change nothing, the new sheet that a
// from-number beyond the last sheet stands for, and undo of every move.

#include "o_schematic.h"
#include "o_sheet.h"
#include "support/drawingtext.h"
#include "support/undofixture.h"

#include <gtest/gtest.h>

namespace
{
const char* const SchematicText = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE talvo SYSTEM "talvo.dtd">
<talvo version="9.5.1">
<drawing>
<layers>
<layer number="91" name="Nets" color="2" fill="1" visible="yes" active="yes"/>
</layers>
<schematic>
<libraries>
</libraries>
<attributes>
</attributes>
<variantdefs>
</variantdefs>
<classes>
<class number="0" name="default" width="0" drill="0"/>
</classes>
<modules>
<module name="AMP" prefix="" dx="30.48" dy="20.32">
<ports>
</ports>
<variantdefs>
</variantdefs>
<parts>
</parts>
<sheets>
<sheet>
<description>a1</description>
</sheet>
<sheet>
<description>a2</description>
</sheet>
<sheet>
<description>a3</description>
</sheet>
</sheets>
</module>
</modules>
<parts>
</parts>
<sheets>
<sheet>
<description>s1</description>
</sheet>
<sheet>
<description>s2</description>
</sheet>
<sheet>
<description>s3</description>
</sheet>
<sheet>
<description>s4</description>
</sheet>
<sheet>
<description>s5</description>
</sheet>
</sheets>
</schematic>
</drawing>
</talvo>
)";

struct SheetMoveTest : ::testing::Test
{
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(QString::fromUtf8(SchematicText), "x.sch");
  oSchematic* schematic = nullptr;

  void SetUp() override
  {
    ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
    EXPECT_EQ(loaded.report.toStdString(), "");
    schematic = loaded.drawing->GetContent()->AsSchematic();
    ASSERT_TRUE(schematic);
    ASSERT_TRUE(schematic->FindModule("AMP"));
  }
  // The descriptions of the container's sheets in order ("-" for none).
  QString Order(const QString& module) const
  {
    oSchematicBase* container = module.isEmpty() ? schematic : schematic->FindModule(module);
    QStringList descriptions;
    for (oAny* sheet : container->Sheets().ToVector())
      descriptions << (sheet->GetDescription().isEmpty() ? QStringLiteral("-") : sheet->GetDescription());
    return descriptions.join(' ');
  }
};
}  // namespace

TEST_F(SheetMoveTest, MovesWithinOneContainer)
{
  struct tCase
  {
    const char* module;
    int from, to;
    int result;      // the new number, also in "to"; 0 when nothing moved
    int fromAfter;   // what "from" holds afterwards
    const char* order;
  };
  const tCase cases[] = {
      {"", 3, 1, 1, 3, "s3 s1 s2 s4 s5"},
      {"", 1, 4, 3, 1, "s2 s3 s1 s4 s5"},
      {"", 2, 9, 5, 2, "s1 s3 s4 s5 s2"},
      {"", 5, 1, 1, 5, "s5 s1 s2 s3 s4"},
      {"", 4, 6, 5, 4, "s1 s2 s3 s5 s4"},  // after the last
      {"", 5, 6, 0, 0, "s1 s2 s3 s4 s5"},  // after the last: already there
      {"", 3, 3, 0, 0, "s1 s2 s3 s4 s5"},  // its own place
      {"", 3, 4, 0, 0, "s1 s2 s3 s4 s5"},  // the place after it
      {"", 0, 2, 0, 0, "s1 s2 s3 s4 s5"},
      {"", 7, 2, 2, 0, "s1 - s2 s3 s4 s5"},  // a new sheet moved to place 2
      {"AMP", 3, 1, 1, 3, "a3 a1 a2"},
      {"AMP", 1, 3, 2, 1, "a2 a1 a3"},
      {"AMP", 2, 2, 0, 0, "a1 a2 a3"},
      {"NOPE", 2, 1, 0, 0, "s1 s2 s3 s4 s5"},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(std::string(c.module) + " " + std::to_string(c.from) + " -> " + std::to_string(c.to));
    const QString module = QString::fromUtf8(c.module);
    const QString shown = module == "NOPE" ? QString() : module;
    const QString before = TalvoTest::DrawingToText(*loaded.drawing);
    const QString orderBefore = Order(shown);
    TalvoTest::tUndoRecording undo(*loaded.drawing);
    tSheetRef from(c.from, module);
    tSheetRef to(c.to, module);
    tSheetRef result;
    undo.Step([&] { result = schematic->MoveSheet(from, to); }, QStringLiteral("Rearrange sheets"));
    EXPECT_EQ(result.number, c.result);
    EXPECT_EQ(to.number, c.result);
    EXPECT_EQ(from.number, c.fromAfter);
    if (c.result > 0)
    {
      EXPECT_EQ(result.module, module);
      EXPECT_EQ(to.module, module);
    }
    else
    {
      EXPECT_TRUE(result.module.isEmpty());
      EXPECT_TRUE(to.module.isEmpty() && from.module.isEmpty());
    }
    EXPECT_EQ(Order(shown).toStdString(), c.order);
    undo.handler.Undo();
    EXPECT_EQ(Order(shown), orderBefore);
    EXPECT_EQ(TalvoTest::DrawingToText(*loaded.drawing), before);
  }
}

TEST_F(SheetMoveTest, ANewSheetBeyondTheTargetStaysLast)
{
  const QString before = TalvoTest::DrawingToText(*loaded.drawing);
  tSheetRef from(8, QString());
  tSheetRef to(9, QString());
  const tSheetRef result = schematic->MoveSheet(from, to);
  EXPECT_EQ(result.number, 6);
  EXPECT_EQ(to.number, 6);
  EXPECT_EQ(from.number, 0);
  EXPECT_EQ(Order(QString()).toStdString(), "s1 s2 s3 s4 s5 -");
  EXPECT_NE(TalvoTest::DrawingToText(*loaded.drawing), before);
}

TEST_F(SheetMoveTest, ReferencesToDifferentContainersMoveNothingHere)
{
  const QString before = TalvoTest::DrawingToText(*loaded.drawing);
  tSheetRef from(1, QStringLiteral("AMP"));
  tSheetRef to(2, QString());
  EXPECT_EQ(schematic->MoveSheet(from, to).number, 0);
  EXPECT_EQ(TalvoTest::DrawingToText(*loaded.drawing), before);
}
