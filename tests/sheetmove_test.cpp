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
<library name="l">
<symbols>
<symbol name="S">
<pin name="1" x="-5.08" y="0" direction="pas"/>
<pin name="2" x="5.08" y="0" direction="pas"/>
</symbol>
</symbols>
<devicesets>
<deviceset name="R">
<gates>
<gate name="G$1" symbol="S" x="0" y="0"/>
</gates>
<devices>
<device>
<technologies>
<technology/>
</technologies>
</device>
</devices>
</deviceset>
</devicesets>
</library>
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
<part name="R1" library="l" deviceset="R" device=""/>
</parts>
<sheets>
<sheet>
<description>a1</description>
<instances>
<instance part="R1" gate="G$1" x="0" y="0"/>
</instances>
</sheet>
<sheet>
<description>a2</description>
</sheet>
<sheet>
<description>a3</description>
</sheet>
</sheets>
</module>
<module name="ONE" prefix="" dx="30.48" dy="20.32">
<ports>
</ports>
<variantdefs>
</variantdefs>
<parts>
</parts>
<sheets>
<sheet>
<description>o1</description>
</sheet>
</sheets>
</module>
</modules>
<parts>
<part name="R1" library="l" deviceset="R" device=""/>
<part name="R2" library="l" deviceset="R" device=""/>
</parts>
<sheets>
<sheet>
<description>s1</description>
</sheet>
<sheet>
<description>s2</description>
<instances>
<instance part="R1" gate="G$1" x="0" y="0"/>
<instance part="R2" gate="G$1" x="10.16" y="0"/>
</instances>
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

TEST_F(SheetMoveTest, MovesIntoAnotherContainer)
{
  struct tCase
  {
    const char* fromModule;
    int from;
    const char* toModule;
    int to;
    int result;  // the answer's number (the to-reference, or 0)
    const char* fromOrder;
    const char* toOrder;
    const char* toParts;  // the parts of the target container
  };
  const tCase cases[] = {
      {"", 2, "AMP", 1, 1, "s1 s3 s4 s5", "s2 a1 a2 a3", "R1 R2 R3"},
      {"", 2, "ONE", 9, 9, "s1 s3 s4 s5", "o1 s2", "R1 R2"},
      {"AMP", 1, "", 3, 3, "a2 a3", "s1 s2 a1 s3 s4 s5", "R1 R2 R3"},
      {"ONE", 1, "", 6, 6, "-", "s1 s2 s3 s4 s5 o1", "R1 R2"},
      {"AMP", 7, "", 1, 0, "a1 a2 a3", "s1 s2 s3 s4 s5", "R1 R2"},
      {"", 1, "NOPE", 1, 1, "s1 s2 s3 s4 s5", "", ""},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(std::string(c.fromModule) + "." + std::to_string(c.from) + " -> " + c.toModule + "." +
                 std::to_string(c.to));
    const QString before = TalvoTest::DrawingToText(*loaded.drawing);
    TalvoTest::tUndoRecording undo(*loaded.drawing);
    tSheetRef from(c.from, QString::fromUtf8(c.fromModule));
    tSheetRef to(c.to, QString::fromUtf8(c.toModule));
    tSheetRef result;
    undo.Step([&] { result = schematic->MoveSheet(from, to); }, QStringLiteral("Rearrange sheets"));
    EXPECT_EQ(result.number, c.result);
    if (c.result)
    {
      EXPECT_EQ(result.module, to.module);
    }
    EXPECT_EQ(Order(from.module).toStdString(), c.fromOrder);
    if (oSchematicBase* container = to.module.isEmpty() ? schematic : schematic->FindModule(to.module))
    {
      EXPECT_EQ(Order(to.module).toStdString(), c.toOrder);
      QStringList parts;
      for (oAny* part : container->Parts().ToVector())
        parts << part->GetName();
      EXPECT_EQ(parts.join(' ').toStdString(), c.toParts);
    }
    undo.handler.Undo();
    EXPECT_EQ(TalvoTest::DrawingToText(*loaded.drawing), before);
  }
}
