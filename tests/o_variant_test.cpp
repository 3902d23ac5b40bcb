// Assembly variants: the variantdef and variant elements, binding parts to
// entries, the undoable entry changes, and variants of board elements.

#include "boarddrawing.h"
#include "o_device.h"
#include "o_deviceset.h"
#include "o_drawin.h"
#include "o_element.h"
#include "partfixture.h"
#include "undofixture.h"

#include <gtest/gtest.h>

#include <memory>

extern "C" {
int talvo_test_app_kind = 1;
}

using namespace PartTest;

namespace
{
const QString kLib = LibraryText("lib", "");

// Reads the variantdef elements into the board and the variant children
// of one <element> into the element.
tRead ReadElement(oAny& board, oAny& element, const QString& text, const QString& version = "9.6.2")
{
  tRead result;
  cXmlReader reader(QStringLiteral("<x>") + text + QStringLiteral("</x>"));
  reader.SetFileVersion(version);
  reader.readNextStartElement();
  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    if (reader.name() == QLatin1String("variantdef"))
      XmlReadVariantDef(reader, &board);
    else
    {
      reader.VariantNames.clear();
      while (XmlReadNextInElement(reader))
        if (reader.isStartElement())
          XmlReadVariant(reader, &element);
    }
  }
  result.warnings = reader.Warnings;
  if (reader.hasError())
    result.error = reader.errorString();
  return result;
}
}  // namespace

TEST(VariantDefXml, ReadWriteAndCurrentVariant)
{
  oDrawing drawing;
  tSchematic schematic(&drawing);
  const tRead read = ReadInto(schematic, "<variantdef name=\"Lite\"/><variantdef name=\"Full\" current=\"yes\"/>"
                                         "<variantdef name=\"X\" colour=\"1\" current=\"maybe\"><foo/><bar/></variantdef>");
  ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
  EXPECT_EQ(read.warnings, (QStringList{"line 1: invalid value 'maybe' for attribute 'current' in tag <variantdef>",
                                        "line 1: unknown attribute 'colour' in tag <variantdef>",
                                        "line 1: skipped unexpected tag <foo>"}));
  EXPECT_EQ(drawing.GetVariantName(), "Full");
  EXPECT_EQ(Write(*schematic.Definition("Full")), "<variantdef name=\"Full\" current=\"yes\"/>\n");
  EXPECT_EQ(Write(*schematic.Definition("Lite")), "<variantdef name=\"Lite\"/>\n");
  // The current name is compared case-sensitively when written.
  drawing.SetVariantName("lite");
  EXPECT_EQ(Write(*schematic.Definition("Lite")), "<variantdef name=\"Lite\"/>\n");
}

TEST(VariantDefXml, FaultsStopTheReading)
{
  const struct
  {
    const char* text;
    const char* error;
  } cases[] = {
      {"<variantdef current=\"yes\"/>", "invalid/missing attribute 'name' in tag <variantdef>"},
      {"<variantdef name=\"A\"/><variantdef name=\"A\"/>", "redefinition of name 'A' in tag <variantdef>"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.text);
    tSchematic schematic;
    const tRead read = ReadInto(schematic, c.text);
    EXPECT_EQ(read.error, QString::fromUtf8(c.error));
    EXPECT_LE(schematic.definitions.Count(), 1);
  }
  // A board does not check for a second definition of a name.
  std::unique_ptr<oDrawing> drawing;
  oBoard* board = BoardObjects::NewBoardDrawing(drawing);
  const tRead read = ReadElement(*board, *board, "<variantdef name=\"A\"/><variantdef name=\"A\"/>");
  EXPECT_TRUE(read.error.isEmpty());
  EXPECT_EQ(board->VariantDefs().Count(), 2);
}

TEST(VariantXml, EntriesOfPartsReadAndWriteBack)
{
  const char* const parts[] = {
      // Populate, value and technology only where they differ from the part.
      "<part name=\"U1\" library=\"lib\" deviceset=\"R\" device=\"\" technology=\"LS\" value=\"X\">\n"
      "<variant name=\"Lite\" populate=\"no\"/>\n<variant name=\"Full\" technology=\"\" value=\"Y\"/>\n</part>\n",
      // An entry without value takes the own value and is written without one again.
      "<part name=\"U2\" library=\"lib\" deviceset=\"R\" device=\"\">\n<variant name=\"Lite\"/>\n</part>\n",
  };
  for (const char* part : parts)
  {
    SCOPED_TRACE(part);
    tSchematic schematic;
    const tRead read =
        ReadInto(schematic, kLib + "<variantdef name=\"Lite\"/><variantdef name=\"Full\"/>" + QString::fromUtf8(part));
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    EXPECT_TRUE(read.warnings.isEmpty()) << read.warnings.join("\n").toStdString();
    EXPECT_EQ(WriteParts(schematic), QString::fromUtf8(part));
  }
}

TEST(VariantXml, NamesTechnologiesAndFaults)
{
  const struct
  {
    const char* variants;
    const char* version;
    const char* device;
    const char* error;
    int entries;
  } cases[] = {
      // Names resolve ignoring case; two entries differing only in case are both taken.
      {"<variant name=\"lite\"/><variant name=\"LITE\"/>", "9.6.2", "N", "", 2},
      {"<variant name=\"Lite\"/><variant name=\"Lite\"/>", "9.6.2", "N", "redefinition of name 'Lite' in tag <variant>", 0},
      {"<variant name=\"Other\"/>", "9.6.2", "N", "attribute 'name' references undefined object 'Other' in tag <variant>",
       0},
      {"<variant value=\"1\"/>", "9.6.2", "N", "invalid/missing attribute 'name' in tag <variant>", 0},
      {"<variant name=\"Lite\" technology=\"XX\"/>", "9.6.2", "N",
       "attribute 'technology' references undefined object 'XX' in tag <variant>", 0},
      // An empty technology: the part's own in 6.4.0, the empty one later.
      {"<variant name=\"Lite\" technology=\"\"/>", "6.4.0", "D", "", 1},
      {"<variant name=\"Lite\" technology=\"\"/>", "6.4.1", "D",
       "attribute 'technology' references undefined object '' in tag <variant>", 0},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.variants);
    SCOPED_TRACE(c.version);
    tSchematic schematic;
    const QString part = QStringLiteral("<part name=\"U1\" library=\"lib\" deviceset=\"IC*?\" device=\"") +
                         c.device + QStringLiteral("\" technology=\"HC\">") + c.variants + QStringLiteral("</part>");
    const tRead read = ReadInto(schematic, kLib + "<variantdef name=\"Lite\"/>" + part, c.version);
    EXPECT_EQ(read.error, QString::fromUtf8(c.error));
    oPart* u1 = schematic.Part("U1");
    EXPECT_EQ(u1 ? u1->Variants().Count() : 0, c.entries);
    if (u1 && c.entries)
    {
      cObjListIterator<oVariant*> it;
      for (it.Begin(u1->Variants()); it.Current(); it.Next())
      {
        EXPECT_EQ(it.Current()->GetDefinition(), schematic.Definition("Lite"));
        EXPECT_EQ(it.Current()->GetTechnology(), "HC");
      }
    }
  }
}

TEST(VariantXml, BoardElementsTakeTheCurrentVariantAndKeepNoEntry)
{
  const struct
  {
    const char* current;
    const char* value;
    bool populate;
  } cases[] = {{"full", "22k", false}, {"Lite", "orig", true}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.current);
    std::unique_ptr<oDrawing> drawing;
    oBoard* board = BoardObjects::NewBoardDrawing(drawing);
    drawing->SetVariantName(c.current);
    oElement* element = new oElement(board);
    element->SetName(QStringLiteral("R1"));
    element->SetValue(QStringLiteral("orig"));
    board->AddChild(element);
    const tRead read = ReadElement(*board, *element,
                                   "<variantdef name=\"Full\"/><variantdef name=\"Lite\"/><element>"
                                   "<variant name=\"Full\" populate=\"no\" value=\"22k\" technology=\"T\"/></element>");
    EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    EXPECT_EQ(read.warnings, QStringList{"line 1: ignoring attribute  technology=\"T\" in tag <variant>"});
    EXPECT_EQ(element->GetValue(), QString::fromUtf8(c.value));
    EXPECT_EQ(element->GetPopulate(), c.populate);
  }
}

namespace
{
struct tVariantFixture
{
  oDrawing drawing;
  tSchematic schematic{&drawing};
  tRead read;
  explicit tVariantFixture(const QString& parts)
  {
    read = ReadInto(schematic, kLib + "<variantdef name=\"Lite\"/><variantdef name=\"Full\"/>" + parts);
  }
};
}  // namespace

TEST(VariantBinding, ApplyingBindsValueTechnologyAndPopulate)
{
  tVariantFixture f("<part name=\"U1\" library=\"lib\" deviceset=\"IC*?\" device=\"N\" value=\"7400\">"
                    "<variant name=\"Lite\" populate=\"no\" technology=\"HC\" value=\"74HC00\"/></part>");
  ASSERT_TRUE(f.read.error.isEmpty()) << f.read.error.toStdString();
  oPart* part = f.schematic.Part("U1");
  // Reading applies nothing.
  EXPECT_EQ(part->GetBoundEntry(), nullptr);
  part->ApplyVariant(f.schematic.Definition("Lite"), false);
  EXPECT_EQ(part->GetDisplayText(), "74HC00");
  EXPECT_EQ(part->GetTechnology(), "HC");
  EXPECT_FALSE(part->GetPopulate());
  EXPECT_EQ(part->GetOwnTechnology(), "");
  // A definition without an entry of the part binds the own values.
  part->ApplyVariant(f.schematic.Definition("Full"), false);
  EXPECT_EQ(part->GetDisplayText(), "7400");
  EXPECT_EQ(part->GetTechnology(), "");
  EXPECT_TRUE(part->GetPopulate());
  EXPECT_EQ(part->FindVariant("lite"), part->FindVariantByDef(f.schematic.Definition("Lite")));
  EXPECT_EQ(part->GetVariantValue(part->FindVariant("Lite")), "74HC00");
  EXPECT_FALSE(part->GetVariantPopulate(part->FindVariant("Lite")));
  EXPECT_TRUE(part->GetVariantPopulate(nullptr));
}

TEST(VariantBinding, InsertingAndRemovingAnEntryOfTheCurrentVariant)
{
  tVariantFixture f("<part name=\"U1\" library=\"lib\" deviceset=\"IC*?\" device=\"N\" value=\"7400\"/>");
  ASSERT_TRUE(f.read.error.isEmpty()) << f.read.error.toStdString();
  f.drawing.SetVariantName("Lite");
  oPart* part = f.schematic.Part("U1");
  auto* entry = new oVariant(part);
  entry->Set(f.schematic.Definition("Lite"), false, "74LS00", "");
  f.schematic.notifications.clear();
  part->InsertObject(entry);
  EXPECT_EQ(part->GetDisplayText(), "74LS00");
  EXPECT_FALSE(part->GetPopulate());
  EXPECT_TRUE(f.schematic.notifications.contains("39"));

  f.schematic.notifications.clear();
  part->RemoveChild(entry, true);
  EXPECT_EQ(part->GetDisplayText(), "7400");
  EXPECT_TRUE(part->GetPopulate());
  EXPECT_EQ(part->Variants().Count(), 0);
  EXPECT_TRUE(f.schematic.notifications.contains("39"));
}

TEST(VariantChanges, SetAllReplaceValueAndAdaptToDevice)
{
  tVariantFixture f("<part name=\"U1\" library=\"lib\" deviceset=\"IC*?\" device=\"N\">"
                    "<variant name=\"Lite\" value=\"ICN\"/><variant name=\"Full\" technology=\"HC\" value=\"own\"/>"
                    "</part>");
  ASSERT_TRUE(f.read.error.isEmpty()) << f.read.error.toStdString();
  oPart* part = f.schematic.Part("U1");
  oVariant* lite = part->FindVariant("Lite");
  oVariant* full = part->FindVariant("Full");

  // Unchanged values record and report nothing.
  f.schematic.notifications.clear();
  lite->SetAll(true, "ICN", "");
  EXPECT_TRUE(f.schematic.notifications.isEmpty());
  lite->SetAll(false, "X", "");
  EXPECT_EQ(f.schematic.notifications, QStringList{"39"});
  EXPECT_FALSE(lite->GetPopulate());
  EXPECT_EQ(lite->GetValue(), "X");

  lite->ReplaceValue("Y", "Z");
  EXPECT_EQ(lite->GetValue(), "X");
  lite->ReplaceValue("X", "ICN");
  EXPECT_EQ(lite->GetValue(), "ICN");

  // The part changes from device N to device D ("HC" only): the entry that
  // used the old technology follows; the automatic value follows the device.
  const oDevice* n = part->GetDevice();
  const oDevice* d = part->GetDeviceSet()->FindDevice("D");
  lite->AdaptToDevice(n, "", d, "HC");
  EXPECT_EQ(lite->GetTechnology(), "HC");
  EXPECT_EQ(lite->GetValue(), "ICHCD");
  full->AdaptToDevice(n, "", d, "HC");
  EXPECT_EQ(full->GetTechnology(), "HC");
  EXPECT_EQ(full->GetValue(), "own");
}

TEST(VariantCompare, EqualityAndExchange)
{
  oVariantDef a, b;
  a.SetName("A");
  b.SetName("A");
  oVariant x, y;
  x.Set(&a, true, "1", "");
  y.Set(&b, true, "1", "");
  EXPECT_TRUE(x.IsEqual(y));
  y.SetPopulate(false);
  EXPECT_FALSE(x.IsEqual(y));
  x.Exchange(y);
  EXPECT_FALSE(x.GetPopulate());
  EXPECT_EQ(x.GetDefinition(), &b);
  EXPECT_EQ(x.GetName(), "A");
  EXPECT_EQ(x.GetClassName(), "Variant");
  EXPECT_EQ(a.GetClassName(), "VariantDef");
}

TEST(VariantUndo, ValueChangesAndBindingsUndoAndRedo)
{
  tVariantFixture f("<part name=\"R1\" library=\"lib\" deviceset=\"R\" device=\"\" value=\"1k\">"
                    "<variant name=\"Lite\" value=\"2k\"/></part>");
  ASSERT_TRUE(f.read.error.isEmpty()) << f.read.error.toStdString();
  TalvoTest::tUndoRecording undo(f.drawing);
  cUndoHandler& handler = undo.handler;
  oPart* part = f.schematic.Part("R1");
  const QString before = Write(*part);

  undo.Step([&] { part->ApplyVariant(f.schematic.Definition("Lite"), true); }, "Variant");
  undo.Step([&] { EXPECT_TRUE(part->ChangeValue("3k3")); }, "Value");
  EXPECT_EQ(part->GetDisplayText(), "3k3");
  EXPECT_EQ(part->FindVariant("Lite")->GetValue(), "3k3");
  EXPECT_EQ(part->GetOwnValueText(), "1k");

  handler.Undo();
  EXPECT_EQ(part->GetDisplayText(), "2k");
  EXPECT_EQ(part->FindVariant("Lite")->GetValue(), "2k");
  handler.Undo();
  EXPECT_EQ(part->GetDisplayText(), "1k");
  EXPECT_EQ(part->GetBoundEntry(), nullptr);
  EXPECT_EQ(Write(*part), before);
  handler.Redo();
  handler.Redo();
  EXPECT_EQ(part->GetDisplayText(), "3k3");
}

