// Module-instance paths: hierarchical part names formed by hand and along a
// path, no paths while module instances place no module, the global sheet
// numbering and the pin references inside modules.

#include "modulepaths.h"

#include "o_pinref.h"
#include "schematic_testobjects.h"

#include <gtest/gtest.h>

extern "C" {
int talvo_test_app_kind = 1;
}

using namespace SchematicTest;

TEST(HierarchicalName, OffsetsAndInstancePrefixes)
{
  struct tCase
  {
    const char* part;
    const char* instance;
    int offset;
    const char* expected;
  };
  const tCase cases[] = {
      {"R5", "A", 100, "R105"},    {"LED", "A", 100, "LED100"}, {"R5", "B", 0, "B:R5"},
      {"X:1", "A", 100, "A:X:1"}, {"R5", "B", -100, "B:R5"},   {"C12", "A", 200, "C212"},
  };
  for (const tCase& c : cases)
    EXPECT_EQ(HierarchicalPartName(QLatin1String(c.part), QLatin1String(c.instance), c.offset),
              QLatin1String(c.expected))
        << c.part << " " << c.offset;
}

TEST(ModulePaths, HierarchicalPartNamesAreKnownButLookupsDoNotFollowInstances)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  tModule* module = f.AddModule("M");
  f.AddPart(module, "R5");
  f.Place(sheet, "A", module, 100);
  f.Place(sheet, "B", module);
  EXPECT_EQ(f.schematic->FindPart("R105", true, nullptr), nullptr);
  EXPECT_EQ(f.schematic->FindPart("B:R5", true, nullptr), nullptr);
  EXPECT_TRUE(f.schematic->IsHierarchicalPartName("B:R5"));
  EXPECT_TRUE(f.schematic->IsHierarchicalPartName("R105"));
  EXPECT_FALSE(f.schematic->IsHierarchicalPartName("A:R5"));
  EXPECT_FALSE(f.schematic->IsHierarchicalNetName("A:N$1"));
}

TEST(ModulePaths, PathTextAndNamesAlongAPath)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  tModInst* outer = f.Place(sheet, "C", nullptr);
  tModInst* inner = f.Place(sheet, "B", nullptr);
  const tModulePath path{inner, outer};
  EXPECT_EQ(ModulePathText(path), "C:B");
  EXPECT_EQ(HierarchicalPartName(path, "R5"), "C:B:R5");
  EXPECT_EQ(HierarchicalPartName(static_cast<const oAny*>(nullptr), "R5"), "R5");
  // An instance's offset numbers the part.
  EXPECT_EQ(HierarchicalPartName(f.Place(sheet, "D", nullptr, 100), "R5"), "R105");
  EXPECT_EQ(HierarchicalPartName(tModulePath{inner, f.Place(sheet, "E", nullptr, 100)}, "R5"), "E:B:R5");
}

TEST(ModulePaths, GlobalSheetNumbers)
{
  tSchematicFixture f;
  for (int i = 0; i < 2; ++i)
    f.AddSheet(f.schematic);
  tModule* first = f.AddModule("FIRST", 2);
  tModule* amp = f.AddModule("AMP", 3);

  EXPECT_EQ(f.schematic->GetGlobalSheetNumber(tSheetRef(2, QString())), 2);
  EXPECT_EQ(f.schematic->GetGlobalSheetNumber(tSheetRef(9, QString())), 3);
  EXPECT_EQ(f.schematic->GetGlobalSheetNumber(tSheetRef(1, "FIRST")), 3);
  // Sheet 9 in a module of 3 sheets: the module's start plus 4.
  EXPECT_EQ(f.schematic->GetGlobalSheetNumber(tSheetRef(9, "AMP")), 4 + 4);
  EXPECT_EQ(f.schematic->GetGlobalSheetNumber(tSheetRef(1, "amp")), 0);
  EXPECT_EQ(f.schematic->GetGlobalSheetNumber(tSheetRef(1, "NONE")), 0);

  EXPECT_EQ(f.schematic->GetGlobalSheetIndex(f.schematic->SheetVector()[1]), 2);
  EXPECT_EQ(f.schematic->GetGlobalSheetIndex(first->SheetVector()[1]), 4);
  EXPECT_EQ(f.schematic->GetGlobalSheetIndex(amp->SheetVector()[2]), 7);
  oSheet loose;
  EXPECT_EQ(f.schematic->GetGlobalSheetIndex(&loose), 0);
}

TEST(ModulePaths, PinReferencesInsideModules)
{
  tSchematicFixture f;
  oSheet* main = f.AddSheet(f.schematic);
  tModule* module = f.AddModule("M");
  tNet* topNet = f.AddNet(main, "A");
  oSegment* topSegment = f.AddSegment(topNet);
  topSegment->Children().InsertAny(new oPinRef(topSegment));
  tNet* net = f.AddNet(module->SheetVector().first(), "B");
  oSegment* segment = f.AddSegment(net);
  oPinRef* one = new oPinRef(segment);
  oPinRef* two = new oPinRef(segment);
  segment->Children().InsertAny(one);
  f.AddWire(segment, 0, 0, MM, 0);
  segment->Children().InsertAny(two);

  QVector<oAny*> pinRefs;
  f.schematic->CollectModulePinRefs(pinRefs);
  EXPECT_EQ(pinRefs, (QVector<oAny*>{one, two}));
}
