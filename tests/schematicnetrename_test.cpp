// Renaming a net on every sheet of a schematic: the net of the old name on
// each sheet takes the new name or joins the net of the new name there; the
// whole rename is one undoable change.

#include "o_net.h"
#include "o_schematic.h"
#include "o_sheet.h"
#include "support/drawingtext.h"
#include "support/undofixture.h"

#include <gtest/gtest.h>

namespace
{
const char* const TwoSheets = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE talvo SYSTEM "talvo.dtd">
<talvo version="9.5.1">
<drawing>
<layers>
<layer number="91" name="Nets" color="2" fill="1" visible="yes" active="yes"/>
<layer number="92" name="Busses" color="1" fill="1" visible="yes" active="yes"/>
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
<class number="1" name="power" width="0" drill="0"/>
</classes>
<parts>
</parts>
<sheets>
<sheet>
<plain>
</plain>
<nets>
<net name="A" class="0">
<segment>
<wire x1="0" y1="0" x2="10.16" y2="0" width="0.1524" layer="91"/>
</segment>
</net>
<net name="D1" class="0">
<segment>
<wire x1="0" y1="10.16" x2="10.16" y2="10.16" width="0.1524" layer="91"/>
</segment>
</net>
</nets>
</sheet>
<sheet>
<plain>
</plain>
<nets>
<net name="A" class="0">
<segment>
<wire x1="0" y1="20.32" x2="10.16" y2="20.32" width="0.1524" layer="91"/>
</segment>
</net>
<net name="B" class="1">
<segment>
<wire x1="0" y1="30.48" x2="10.16" y2="30.48" width="0.1524" layer="91"/>
</segment>
</net>
</nets>
</sheet>
</sheets>
</schematic>
</drawing>
</talvo>
)";

struct SchematicNetRenameTest : ::testing::Test
{
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(QString::fromUtf8(TwoSheets), "x.sch");
  oSchematic* schematic = nullptr;

  void SetUp() override
  {
    ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
    schematic = loaded.drawing->GetContent()->AsSchematic();
    ASSERT_TRUE(schematic);
  }
  // "name:class" of every net, sheets separated by '|'.
  QString Nets() const
  {
    QStringList sheets;
    for (oSheet* sheet : schematic->SheetVector())
    {
      QStringList nets;
      for (oAny* net : sheet->Nets().ToVector())
        nets << net->GetName() + ":" + QString::number(net->AsNet()->GetNetClass());
      sheets << nets.join(' ');
    }
    return sheets.join('|');
  }
};
}  // namespace

TEST_F(SchematicNetRenameTest, RenamesOnEverySheetAsOneChange)
{
  struct tCase
  {
    const char* oldName;
    const char* newName;
    const char* nets;
  };
  const tCase cases[] = {
      // A new name: both sheets rename their net A.
      {"A", "C", "C:0 D1:0|C:0 B:1"},
      // The name of a net on the second sheet: A joins B there (B keeps its
      // class) and takes the name and class of B on the first sheet.
      {"A", "B", "B:1 D1:0|B:1"},
      // A net on one sheet only; a name with trailing digits.
      {"D1", "E1", "A:0 E1:0|A:0 B:1"},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(std::string(c.oldName) + " to " + c.newName);
    TalvoTest::tUndoRecording undo(*loaded.drawing);
    const QString before = Nets();
    bool renamed = false;
    EXPECT_TRUE(undo.UndoesAndRedoes([&] { renamed = schematic->RenameNet(c.oldName, c.newName); }));
    EXPECT_TRUE(renamed);
    EXPECT_EQ(Nets().toStdString(), c.nets);
    undo.handler.Undo();
    EXPECT_EQ(Nets(), before);
  }
}

TEST_F(SchematicNetRenameTest, NothingToRenameAnswersFalse)
{
  const char* const names[][2] = {{"X", "Y"}, {"A", "A"}};
  for (const auto& pair : names)
  {
    TalvoTest::tUndoRecording undo(*loaded.drawing);
    const QString before = undo.Text();
    undo.Step([&] { EXPECT_FALSE(schematic->RenameNet(pair[0], pair[1])); });
    EXPECT_EQ(undo.Text(), before);
  }
}
