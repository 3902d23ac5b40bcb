// The schematic's global attributes as the gate instances show them, and the
// order of the assembly-variant definitions: each change one undo step.

#include "o_attribute.h"
#include "o_instance.h"
#include "o_part.h"
#include "o_schematic.h"
#include "o_sheet.h"
#include "o_variant.h"
#include "support/drawingtext.h"
#include "support/undofixture.h"

#include <gtest/gtest.h>

namespace
{
// R1 shows the global MPN through a text without value; R2 has an MPN of
// its own. The symbol has the placeholders NAME, MPN and OWNER.
class SchematicAttributes : public ::testing::Test
{
protected:
  void SetUp() override
  {
    drawing = TalvoTest::LoadDataDrawing(QStringLiteral("schematicattributes/attributes.sch"));
    ASSERT_TRUE(drawing);
    schematic = drawing->GetContent()->AsSchematic();
    ASSERT_TRUE(schematic);
    undo.reset(new TalvoTest::tUndoRecording(*drawing));
  }
  void TearDown() override { undo.reset(); }

  oInstance* Instance(const char* part) const
  {
    for (oInstance* instance : schematic->SheetVector().at(0)->Instances().Items())
      if (instance->GetPart()->GetName() == QLatin1String(part))
        return instance;
    return nullptr;
  }
  // The names of the instance's attribute texts and their shown values.
  QString Texts(const char* part) const
  {
    QStringList texts;
    for (oAny* child : Instance(part)->Children().ToVector())
      if (oAttribute* attribute = child->AsAttribute())
        texts << attribute->GetName() + QLatin1Char('=') +
                     (attribute->GetValue().isNull() ? QStringLiteral("(null)") : attribute->GetValue());
    return texts.join(QLatin1Char(' '));
  }
  // One step that changes the text; undo gives the text before byte for byte.
  void ExpectOneStep(const std::function<void()>& change)
  {
    EXPECT_TRUE(undo->UndoesAndRedoes(change));
    undo->handler.Undo();
  }
  QStringList DefinitionNames() const { return schematic->GetVariantDefNames(false); }

  std::unique_ptr<oDrawing> drawing;
  oSchematic* schematic = nullptr;
  std::unique_ptr<TalvoTest::tUndoRecording> undo;
};

TEST_F(SchematicAttributes, GetTellsAbsentFromEmpty)
{
  EXPECT_EQ(schematic->GetGlobalAttribute(QStringLiteral("MPN")), QStringLiteral("GLOBAL"));
  EXPECT_TRUE(schematic->GetGlobalAttribute(QStringLiteral("NONE")).isNull());
  undo->Step([&] { schematic->SetGlobalAttribute(QStringLiteral("EMPTY"), QStringLiteral("")); });
  const QString empty = schematic->GetGlobalAttribute(QStringLiteral("EMPTY"));
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_FALSE(empty.isNull());
}

TEST_F(SchematicAttributes, SettingAnExistingAttributeChangesOnlyItsValue)
{
  const QString r1 = Texts("R1");
  ExpectOneStep([&] { schematic->SetGlobalAttribute(QStringLiteral("MPN"), QStringLiteral("OTHER")); });
  undo->Step([&] { schematic->SetGlobalAttribute(QStringLiteral("MPN"), QStringLiteral("OTHER")); });
  EXPECT_EQ(Texts("R1"), QStringLiteral("MPN=OTHER"));
  EXPECT_EQ(Texts("R2"), QStringLiteral("MPN=OWN"));
  EXPECT_NE(Texts("R1"), r1);
}

TEST_F(SchematicAttributes, ANewAttributeIsShownWhereTheSymbolHasAPlaceholder)
{
  ExpectOneStep([&] { schematic->SetGlobalAttribute(QStringLiteral("OWNER"), QStringLiteral("LAB")); });
  undo->Step([&] { schematic->SetGlobalAttribute(QStringLiteral("OWNER"), QStringLiteral("LAB")); });
  EXPECT_EQ(Texts("R1"), QStringLiteral("MPN=GLOBAL OWNER=LAB"));
  EXPECT_EQ(Texts("R2"), QStringLiteral("MPN=OWN OWNER=LAB"));
  // No placeholder, no text.
  undo->Step([&] { schematic->SetGlobalAttribute(QStringLiteral("COST"), QStringLiteral("1")); });
  EXPECT_EQ(Texts("R1"), QStringLiteral("MPN=GLOBAL OWNER=LAB"));
}

TEST_F(SchematicAttributes, ReplacingTheTableRenamesTheTextsThatShowedTheGlobalValue)
{
  const QHash<QString, QString> table = {{QStringLiteral("PN"), QStringLiteral("GLOBAL")}};
  const QHash<QString, QString> renames = {{QStringLiteral("PN"), QStringLiteral("MPN")}};
  ExpectOneStep([&] { schematic->SetGlobalAttributes(table, renames); });
  undo->Step([&] { schematic->SetGlobalAttributes(table, renames); });
  EXPECT_EQ(Texts("R1"), QStringLiteral("PN=GLOBAL"));
  EXPECT_EQ(Texts("R2"), QStringLiteral("MPN=OWN"));  // carries its own value
  EXPECT_EQ(schematic->GetGlobalAttribute(QStringLiteral("PN")), QStringLiteral("GLOBAL"));
  EXPECT_TRUE(schematic->GetGlobalAttribute(QStringLiteral("MPN")).isNull());
}

TEST_F(SchematicAttributes, ReplacingTheTableShowsNewNames)
{
  const QHash<QString, QString> table = {{QStringLiteral("MPN"), QStringLiteral("GLOBAL")},
                                         {QStringLiteral("OWNER"), QStringLiteral("LAB")}};
  const QHash<QString, QString> renames = {{QStringLiteral("OWNER"), QString()}};
  ExpectOneStep([&] { schematic->SetGlobalAttributes(table, renames); });
  undo->Step([&] { schematic->SetGlobalAttributes(table, renames); });
  EXPECT_TRUE(Texts("R1").startsWith(QStringLiteral("MPN=GLOBAL OWNER="))) << Texts("R1").toStdString();
  EXPECT_TRUE(Texts("R2").startsWith(QStringLiteral("MPN=OWN OWNER="))) << Texts("R2").toStdString();
}

TEST_F(SchematicAttributes, DeletingRemovesOnlyTheTextsThatShowedTheGlobalValue)
{
  bool any = false;
  ExpectOneStep([&] { any = schematic->DeleteGlobalAttributes({QStringLiteral("MPN")}); });
  EXPECT_TRUE(any);
  undo->Step([&] { any = schematic->DeleteGlobalAttributes({QStringLiteral("NONE"), QStringLiteral("MPN")}); });
  EXPECT_TRUE(any);
  EXPECT_EQ(Texts("R1"), QString());
  EXPECT_EQ(Texts("R2"), QStringLiteral("MPN=OWN"));
  const QString text = TalvoTest::DrawingToText(*drawing);
  undo->Step([&] { any = schematic->DeleteGlobalAttributes({QStringLiteral("MPN"), QStringLiteral("NONE")}); });
  EXPECT_FALSE(any);
  EXPECT_EQ(TalvoTest::DrawingToText(*drawing), text);
}

TEST_F(SchematicAttributes, VariantDefinitionOrder)
{
  struct tCase
  {
    QStringList names;
    QStringList order;
  };
  const tCase cases[] = {
      {{"Z", "X", "Y"}, {"Z", "X", "Y"}},
      {{"y", "z", "x"}, {"Y", "Z", "X"}},  // names compared without regard to case
      {{"Z", "W", "X"}, {"W", "Z", "X"}},  // Y, left out, takes the missing name
      {{"A", "B", "Y"}, {"A", "B", "Y"}},  // X and Z renamed in their new order
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.names.join(QLatin1Char(',')).toStdString());
    ExpectOneStep([&] { schematic->SetVariantDefOrder(c.names); });
    undo->Step([&] { schematic->SetVariantDefOrder(c.names); });
    EXPECT_EQ(DefinitionNames(), c.order);
    undo->handler.Undo();
    EXPECT_EQ(DefinitionNames(), QStringList({"X", "Y", "Z"}));
  }
}

TEST_F(SchematicAttributes, VariantDefinitionOrderOfTheWrongLengthChangesNothing)
{
  const QString before = TalvoTest::DrawingToText(*drawing);
  schematic->SetVariantDefOrder({QStringLiteral("Z"), QStringLiteral("X")});
  schematic->SetVariantDefOrder({QStringLiteral("Z"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("W")});
  EXPECT_EQ(TalvoTest::DrawingToText(*drawing), before);
  EXPECT_FALSE(undo->handler.CanUndo());
}
}  // namespace
