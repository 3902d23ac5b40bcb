// Module-instance paths: the cache, hierarchical part names along a path,
// the renames they imply, the global sheet numbering and the pin references
// inside modules.

#include "modulepaths.h"

#include "o_pinref.h"
#include "schematic_testobjects.h"

#include <gtest/gtest.h>

extern "C" {
int talvo_test_app_kind = 1;
}

using namespace SchematicTest;

namespace
{
QStringList Names(const tHierarchicalParts& parts)
{
  QStringList names = parts.uniqueKeys();
  names.sort();
  return names;
}
}  // namespace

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

TEST(ModulePaths, SchematicWithoutModuleInstancesHasNoPaths)
{
  tSchematicFixture f;
  f.AddSheet(f.schematic);
  tModule* module = f.AddModule("M");
  f.AddPart(module, "R1");
  tHierarchicalParts parts;
  EXPECT_EQ(f.schematic->CollectHierarchicalParts(parts, nullptr, nullptr, nullptr), 0);
  EXPECT_TRUE(parts.isEmpty());
  EXPECT_TRUE(f.schematic->GetModulePathCache().paths.isEmpty());
}

TEST(ModulePaths, AModulePlacedTwiceGivesTwoPathsAndTwoNamesPerPart)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  tModule* module = f.AddModule("M");
  oPart* r5 = f.AddPart(module, "R5");
  f.AddPart(module, "LED");
  f.Place(sheet, "A", module, 100);
  f.Place(sheet, "B", module);

  tHierarchicalParts parts;
  EXPECT_EQ(f.schematic->CollectHierarchicalParts(parts, nullptr, nullptr, nullptr), 2);
  EXPECT_EQ(Names(parts), (QStringList{"B:LED", "B:R5", "LED100", "R105"}));
  EXPECT_EQ(parts.value("R105").first, r5);

  tHierarchicalParts onlyR5;
  f.schematic->CollectHierarchicalParts(onlyR5, module, nullptr, r5);
  EXPECT_EQ(Names(onlyR5), (QStringList{"B:R5", "R105"}));
}

TEST(ModulePaths, NestedModulesNameThroughEveryInstance)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  tModule* n = f.AddModule("N");
  tModule* m = f.AddModule("M");
  f.AddPart(m, "R5");
  f.AddPart(n, "C1");
  tModInst* b = f.Place(n->SheetVector().first(), "B", m, 100);
  tModInst* c = f.Place(sheet, "C", n, 200);

  tModulePathCache& cache = f.schematic->GetModulePathCache();
  ASSERT_EQ(cache.paths.size(), 2);
  EXPECT_EQ(cache.cursor, -1);
  EXPECT_EQ(cache.paths[0], (tModulePath{c}));
  EXPECT_EQ(cache.paths[1], (tModulePath{b, c}));
  EXPECT_EQ(ModulePathText(cache.paths[1]), "C:B");

  tHierarchicalParts parts;
  f.schematic->CollectHierarchicalParts(parts, nullptr, nullptr, nullptr);
  // R5 becomes R105 through B, then takes C's offset as well.
  EXPECT_EQ(Names(parts), (QStringList{"C201", "R305"}));

  b->offset = 0;
  tHierarchicalParts prefixed;
  f.schematic->CollectHierarchicalParts(prefixed, m, nullptr, nullptr);
  // Once the name holds ':' the outer offset does not apply.
  EXPECT_EQ(Names(prefixed), (QStringList{"C:B:R5"}));

  tHierarchicalParts throughC;
  EXPECT_EQ(f.schematic->CollectHierarchicalParts(throughC, nullptr, b, nullptr), 2);
  EXPECT_EQ(Names(throughC), (QStringList{"C:B:R5"}));
}

TEST(ModulePaths, RenamesForAnInstanceAndForAPart)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  tModule* module = f.AddModule("M");
  oPart* r5 = f.AddPart(module, "R5");
  f.AddPart(module, "R6");
  tModInst* a = f.Place(sheet, "A", module, 100);
  f.Place(sheet, "B", module);

  QHash<QString, QString> renames;
  f.schematic->CollectPartRenamesForModInst(renames, a, "A", 200);
  EXPECT_EQ(renames.size(), 2);
  EXPECT_EQ(renames.value("R205"), "R105");
  EXPECT_EQ(renames.value("R206"), "R106");

  renames.clear();
  f.schematic->CollectPartRenamesForModInst(renames, a, "X", 0);
  EXPECT_EQ(renames.value("X:R5"), "R105");

  renames.clear();
  f.schematic->CollectPartRenamesForPart(renames, r5, "R9");
  EXPECT_EQ(renames.size(), 2);
  EXPECT_EQ(renames.value("R109"), "R105");
  EXPECT_EQ(renames.value("B:R9"), "B:R5");

  // A part of the main schematic has no hierarchical names.
  oPart* top = f.AddPart(f.schematic, "R1");
  renames.clear();
  f.schematic->CollectPartRenamesForPart(renames, top, "R2");
  EXPECT_TRUE(renames.isEmpty());
}

TEST(ModulePaths, InstanceNameOfAHierarchicalName)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  tModule* module = f.AddModule("M");
  f.Place(sheet, "A", module, 100);
  f.Place(sheet, "B", module, 200);
  EXPECT_EQ(f.schematic->ModInstNameOfHierarchicalName("A:B:R5", "R5", module), "A:B");
  EXPECT_EQ(f.schematic->ModInstNameOfHierarchicalName("R205", "R5", module), "B");
  EXPECT_EQ(f.schematic->ModInstNameOfHierarchicalName("R905", "R5", module), "R905");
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
