// Schematic lookups and queries: sheets by number and reference, assembly
// variant definitions, the sheets of parts, how far a segment's name reaches,
// the pin behind a board pad and what a schematic uses.

#include "schematiclookup.h"

#include "o_bus.h"
#include "o_device.h"
#include "o_deviceset.h"
#include "o_gate.h"
#include "o_instance.h"
#include "o_library.h"
#include "o_net.h"
#include "o_package.h"
#include "o_part.h"
#include "o_pin.h"
#include "o_schematic.h"
#include "o_segment.h"
#include "o_sheet.h"
#include "o_variant.h"
#include "parsexml.h"

#include <gtest/gtest.h>

#include <memory>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
const char* const kLibrary =
    "<library name=\"lib\">"
    "<packages><package name=\"R0805\">"
    "<smd name=\"1\" x=\"-1\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>"
    "<smd name=\"2\" x=\"1\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>"
    "</package></packages>"
    "<symbols><symbol name=\"RES\">"
    "<pin name=\"A\" x=\"-5.08\" y=\"0\" length=\"short\"/>"
    "<pin name=\"B\" x=\"5.08\" y=\"0\" length=\"short\" rot=\"R180\"/>"
    "</symbol></symbols>"
    "<devicesets><deviceset name=\"R\"><gates><gate name=\"G$1\" symbol=\"RES\" x=\"0\" y=\"0\"/></gates>"
    "<devices><device name=\"\" package=\"R0805\"><connects>"
    "<connect gate=\"G$1\" pin=\"A\" pad=\"1\"/><connect gate=\"G$1\" pin=\"B\" pad=\"2\"/>"
    "</connects></device></devices></deviceset>"
    "<deviceset name=\"UNUSED\"><gates><gate name=\"G$1\" symbol=\"RES\" x=\"0\" y=\"0\"/></gates>"
    "<devices><device name=\"\"/></devices></deviceset></devicesets>"
    "</library>";

class SchematicLookups : public ::testing::Test
{
protected:
  void SetUp() override
  {
    schematic.reset(new oSchematic());
    cXmlReader reader(QString::fromLatin1(kLibrary));
    reader.SetFileVersion(QStringLiteral("9.6"));
    reader.readNextStartElement();
    library = XmlReadLibrary(reader, schematic.get(), tFileLocation());
    ASSERT_TRUE(library) << reader.errorString().toStdString();
    for (int i = 0; i < 3; ++i)
    {
      sheets[i] = new oSheet(schematic.get());
      schematic->Sheets().Insert(sheets[i]);
    }
  }

  oPart* AddPart(const QString& name)
  {
    oPart* part = new oPart(schematic.get());
    part->Init(name, QString(), library->FindDeviceSet("R")->FindDevice(QString()), QString(), nullptr);
    schematic->Parts().Insert(part);
    return part;
  }

  oInstance* Place(oSheet* sheet, oPart* part)
  {
    oInstance* instance = new oInstance(sheet);
    instance->SetPlacement(0, 0, tRotation(), part, part->GetDeviceSet()->FindGate("G$1"));
    sheet->Instances().Insert(instance);
    return instance;
  }

  void AddVariantDef(const QString& name)
  {
    oVariantDef* definition = new oVariantDef(schematic.get());
    definition->SetName(name);
    schematic->VariantDefs().Insert(definition);
  }

  // A bus of the name on the sheet with the given number of segments.
  std::vector<oSegment*> AddBus(oSheet* sheet, const QString& name, int segments)
  {
    oBus* bus = new oBus(sheet);
    bus->SetName(name);
    sheet->Buses().Insert(bus);
    std::vector<oSegment*> result;
    for (int i = 0; i < segments; ++i)
    {
      oSegment* segment = new oSegment(bus);
      bus->Children().Insert(segment);
      result.push_back(segment);
    }
    return result;
  }

  // A net of the name and class on the sheet with the given number of
  // segments.
  std::vector<oSegment*> AddNet(oSheet* sheet, const QString& name, int netClass, int segments)
  {
    oNet* net = new oNet(sheet);
    net->SetNameAndClass(name, netClass);
    sheet->Nets().Insert(net);
    std::vector<oSegment*> result;
    for (int i = 0; i < segments; ++i)
    {
      oSegment* segment = new oSegment(net);
      net->Children().Insert(segment);
      result.push_back(segment);
    }
    return result;
  }

  std::unique_ptr<oSchematic> schematic;
  oLibrary* library = nullptr;
  oSheet* sheets[3] = {};
};
}  // namespace

TEST_F(SchematicLookups, SheetsByNumber)
{
  EXPECT_EQ(schematic->GetSheet(0), sheets[0]);
  EXPECT_EQ(schematic->GetSheet(-5), sheets[0]);
  EXPECT_EQ(schematic->GetSheet(1), sheets[0]);
  EXPECT_EQ(schematic->GetSheet(3), sheets[2]);
  EXPECT_EQ(schematic->GetSheet(4), nullptr);
  EXPECT_EQ(schematic->GetSheetNumber(sheets[1]), 2);
  oSheet stray;
  EXPECT_EQ(schematic->GetSheetNumber(&stray), 0);
  oSchematic empty;
  EXPECT_EQ(empty.GetSheet(0), nullptr);
}

TEST_F(SchematicLookups, SheetsByReference)
{
  tSheetRef ref;
  ASSERT_TRUE(tSheetRef::Parse(".S2", ref));
  EXPECT_EQ(schematic->FindSheetByRef(ref), sheets[1]);
  ASSERT_TRUE(tSheetRef::Parse("AMP.M1", ref));
  EXPECT_EQ(schematic->FindSheetByRef(ref), nullptr);  // no such module
}

TEST_F(SchematicLookups, WithoutModules)
{
  EXPECT_EQ(schematic->GetTotalSheetCount(), 3);
  EXPECT_TRUE(GetModulesInDependencyOrder(schematic.get()).isEmpty());
  EXPECT_EQ(schematic->FindModule("amp.mod"), nullptr);
  EXPECT_FALSE(schematic->IsHierarchicalNetName("GND"));
  EXPECT_FALSE(schematic->IsHierarchicalNetName(":GND"));
  EXPECT_FALSE(schematic->IsHierarchicalNetName("M1:GND"));  // no such path
  EXPECT_EQ(schematic->GetParentSchematic(), nullptr);
}

TEST_F(SchematicLookups, VariantDefinitionsIgnoreLetterCase)
{
  AddVariantDef("Default");
  AddVariantDef("Cheap");
  EXPECT_EQ(schematic->FindVariantDef("DEFAULT"), schematic->GetVariantDef(1));
  EXPECT_EQ(schematic->FindVariantDef("none"), nullptr);
  EXPECT_EQ(schematic->GetVariantDefNumber(""), 0);
  EXPECT_EQ(schematic->GetVariantDefNumber("cHEAP"), 2);
  EXPECT_EQ(schematic->GetVariantDef(0), nullptr);
  EXPECT_EQ(schematic->GetVariantDef(3), nullptr);
  EXPECT_EQ(schematic->GetVariantDefName(2), QString("Cheap"));
  EXPECT_EQ(schematic->GetVariantDefName(3), QString(""));
  EXPECT_EQ(schematic->GetVariantDefNames(true), (QStringList{"", "Default", "Cheap"}));
  EXPECT_EQ(schematic->GetVariantDefNames(false), (QStringList{"Default", "Cheap"}));
}

TEST_F(SchematicLookups, PartsAndTheirSheets)
{
  oPart* r1 = AddPart("R1");
  oPart* r2 = AddPart("R2");
  EXPECT_EQ(schematic->oSchematicBase::FindPart("R1"), r1);
  EXPECT_EQ(schematic->oSchematicBase::FindPart("r1"), nullptr);
  Place(sheets[2], r1);
  EXPECT_EQ(schematic->FindSheetOfPart(r1, nullptr), sheets[2]);
  EXPECT_EQ(schematic->FindSheetOfPart(r1, r1->GetDeviceSet()->FindGate("G$1")), sheets[2]);
  EXPECT_EQ(schematic->FindSheetOfPart(r2, nullptr), nullptr);
  EXPECT_FALSE(schematic->IsHierarchicalPartName("R1"));
  EXPECT_FALSE(schematic->IsHierarchicalPartName("M1:R1"));
}

TEST_F(SchematicLookups, SegmentSpread)
{
  const std::vector<oSegment*> single = AddBus(sheets[0], "A[0..3]", 1);
  EXPECT_EQ(schematic->ClassifySegmentSpread(single[0]), 1);
  const std::vector<oSegment*> twice = AddBus(sheets[0], "D[0..7]", 2);
  EXPECT_EQ(schematic->ClassifySegmentSpread(twice[0]), 2);
  AddBus(sheets[2], "D[0..7]", 1);
  EXPECT_EQ(schematic->ClassifySegmentSpread(twice[1]), 6);
}

TEST_F(SchematicLookups, PinBehindAPad)
{
  oPart* r1 = AddPart("R1");
  oPackage* package = library->FindDeviceSet("R")->FindDevice(QString())->GetPackage();
  ASSERT_TRUE(package);
  oAny* pad2 = nullptr;
  cObjListIterator<oAny*> it;
  for (it.Begin(package->Children()); it.Current(); it.Next())
    if (it.Current()->GetName() == "2")
      pad2 = it.Current();
  ASSERT_TRUE(pad2);

  oInstance sentinel;
  oInstance* found = &sentinel;
  EXPECT_EQ(FindPinOfPad(schematic.get(), r1, pad2, &found), nullptr);  // gate not placed
  EXPECT_EQ(found, nullptr);

  oInstance* instance = Place(sheets[1], r1);
  oPin* pin = FindPinOfPad(schematic.get(), r1, pad2, &found);
  ASSERT_TRUE(pin);
  EXPECT_EQ(pin->GetName(), QString("B"));
  EXPECT_EQ(found, instance);

  oPart other;
  other.SetName("R9");  // names no part of the schematic
  EXPECT_EQ(FindPinOfPad(schematic.get(), &other, pad2, nullptr), nullptr);
}

TEST_F(SchematicLookups, WhatTheSchematicUses)
{
  oPart* r1 = AddPart("R1");
  oDeviceSet* used = library->FindDeviceSet("R");
  oDeviceSet* unused = library->FindDeviceSet("UNUSED");
  EXPECT_TRUE(SchematicUses(schematic.get(), library, false));
  EXPECT_TRUE(SchematicUses(schematic.get(), used, false));
  EXPECT_FALSE(SchematicUses(schematic.get(), unused, false));
  EXPECT_FALSE(SchematicUses(schematic.get(), r1, false));
  Place(sheets[0], r1);
  EXPECT_TRUE(SchematicUses(schematic.get(), r1, false));
}

TEST_F(SchematicLookups, NetsAndTheirClasses)
{
  const std::vector<oSegment*> gnd = AddNet(sheets[1], "GND", 2, 2);
  const std::vector<oSegment*> vcc = AddNet(sheets[0], "VCC", 0, 1);
  AddNet(sheets[2], "GND", 2, 1);
  EXPECT_EQ(schematic->FindNet("GND"), gnd[0]->GetParent()->AsNet());
  EXPECT_EQ(schematic->FindNet("gnd"), nullptr);
  EXPECT_EQ(schematic->GetNetClassOfNet("GND", 7), 2);
  EXPECT_EQ(schematic->GetNetClassOfNet("N$9", 7), 7);
  EXPECT_TRUE(schematic->IsNetClassUsed(2));
  EXPECT_TRUE(schematic->IsNetClassUsed(0));
  EXPECT_FALSE(schematic->IsNetClassUsed(1));
  // The only segment of a net named on one sheet; one of two segments of a
  // net whose name also occurs on another sheet.
  EXPECT_EQ(schematic->ClassifySegmentSpread(vcc[0]), 1);
  EXPECT_EQ(schematic->ClassifySegmentSpread(gnd[1]), 6);
}
