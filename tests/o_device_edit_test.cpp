// Device edits (attributes, technologies, connections, package) as single
// undoable changes, and copying devices and device sets into libraries and
// schematics.

#include "o_device.h"
#include "o_deviceset.h"
#include "o_drawin.h"
#include "o_gate.h"
#include "o_library.h"
#include "o_package.h"
#include "o_package3d.h"
#include "o_pin.h"
#include "o_schematic.h"
#include "o_symbol.h"

#include "librarytext.h"
#include "messagerecorder.h"
#include "undofixture.h"

#include <gtest/gtest.h>

#include <functional>

using TalvoTest::tUndoDrawing;

namespace
{
struct tDeviceFixture
{
  tUndoDrawing f{tUndoDrawing::Load(TalvoTest::DeviceLibraryText(), QStringLiteral("x.lbr"))};
  oLibrary* library = f.drawing->GetLibrary();
  oDeviceSet* set = library ? library->FindDeviceSet(QStringLiteral("S")) : nullptr;
  oDevice* device = set ? set->FindDevice(QStringLiteral("A")) : nullptr;
};

QString Attribute(const oDevice& device, const QString& technology, const QString& name)
{
  bool variable = false;
  const QString value = device.GetAttributeValue(technology, name, false, &variable);
  return value.isNull() ? QStringLiteral("<none>") : (variable ? QStringLiteral("V") : QStringLiteral("C")) + value;
}
}  // namespace

// Every edit is one change: undo gives the text before byte for byte, and
// the state after the edit is the one the edit describes.
TEST(DeviceEdit, EachEditIsOneUndoableChange)
{
  struct tCase
  {
    const char* name;
    std::function<void(oDevice&, oLibrary&)> edit;
    std::function<void(const oDevice&)> check;
  };
  const tCase cases[] = {
      {"constant attribute reaches the other technology empty",
       [](oDevice& d, oLibrary&) { d.ChangeAttribute("LS", "TOL", "5%", 0); },
       [](const oDevice& d) {
         EXPECT_EQ(Attribute(d, "LS", "TOL"), "C5%");
         EXPECT_EQ(Attribute(d, "", "TOL"), "C");
       }},
      {"delete removes from every technology",
       [](oDevice& d, oLibrary&) {
         d.ChangeAttribute("", "MPN", "Q", 1);
         d.ChangeAttribute("LS", "MPN", QString(), 2);
       },
       [](const oDevice& d) {
         EXPECT_EQ(Attribute(d, "LS", "MPN"), "<none>");
         EXPECT_EQ(Attribute(d, "", "MPN"), "<none>");
       }},
      {"null value changes only the flag", [](oDevice& d, oLibrary&) { d.ChangeAttribute("", "VALUE", QString(), 1); },
       [](const oDevice& d) { EXPECT_EQ(Attribute(d, "", "VALUE"), "V1K"); }},
      {"negative mode keeps the target's flag everywhere",
       [](oDevice& d, oLibrary&) { d.ChangeAttribute("", "VALUE", "2K", -1); },
       [](const oDevice& d) {
         EXPECT_EQ(Attribute(d, "", "VALUE"), "C2K");
         EXPECT_EQ(Attribute(d, "LS", "VALUE"), "C");
       }},
      {"attributes replaced from prefixed values",
       [](oDevice& d, oLibrary&) { d.ChangeAttributes("LS", {{"MPN", "CZ9"}, {"PWR", "V1W"}}); },
       [](const oDevice& d) {
         EXPECT_EQ(Attribute(d, "LS", "MPN"), "CZ9");
         EXPECT_EQ(Attribute(d, "LS", "PWR"), "V1W");
       }},
      {"technologies '' and HC", [](oDevice& d, oLibrary&) { d.ChangeTechnologies({"''", "HC"}); },
       [](const oDevice& d) {
         QStringList technologies = d.GetTechnologies();
         technologies.sort();
         EXPECT_EQ(technologies, QStringList({"", "HC"}));
         EXPECT_EQ(Attribute(d, "", "VALUE"), "C1K");
         EXPECT_EQ(Attribute(d, "HC", "VALUE"), "V");
       }},
      {"connect lines skip unknown contacts",
       [](oDevice& d, oLibrary&) { d.SetConnectLines({"G\tA\t0\t2 X", "NOGATE\tA\t0\t1", "G\tNOPIN\t0\t1"}); },
       [](const oDevice& d) { EXPECT_EQ(d.GetConnectLines(), QStringList({"G\tA\t0\t2"})); }},
      {"package with a map moves the connections",
       [](oDevice& d, oLibrary& l) {
         const QHash<QString, QString> map{{"1", "3"}};
         d.ChangePackage(l.FindPackage("P3"), &map);
       },
       [](const oDevice& d) {
         EXPECT_EQ(d.GetPackage()->GetName(), "P3");
         EXPECT_EQ(d.GetConnectLines(), QStringList({"G\tA\t0\t3"}));
       }},
      {"replacing the package matches by name, then by place",
       [](oDevice& d, oLibrary& l) { EXPECT_TRUE(d.ReplacePackage(l.FindPackage("PN"))); },
       [](const oDevice& d) {
         EXPECT_EQ(d.GetPackage()->GetName(), "PN");
         EXPECT_EQ(d.GetConnectLines(), QStringList({"G\tA\t0\tX"}));
       }},
      {"dropping the gate's connections", [](oDevice& d, oLibrary&) { d.DropGateConnects(d.GetDeviceSet()->FindGate("G")); },
       [](const oDevice& d) { EXPECT_TRUE(d.GetConnectLines().isEmpty()); }},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    tDeviceFixture x;
    ASSERT_TRUE(x.device);
    EXPECT_TRUE(x.f.UndoesAndRedoes([&] { c.edit(*x.device, *x.library); }));
    c.check(*x.device);
  }
}

TEST(DeviceEdit, ConnectLinesOfTheDeviceGiveItsConnectionsBack)
{
  tDeviceFixture x;
  ASSERT_TRUE(x.device);
  const QStringList lines = x.device->GetConnectLines();
  ASSERT_EQ(lines.size(), 2);
  const QString before = x.f.Text();
  x.f.Step([&] { x.device->SetConnectLines(lines); });
  EXPECT_EQ(x.f.Text(), before);
  EXPECT_EQ(x.f.Handler().CanUndo(), true);
}

TEST(DeviceEdit, RemapGatePinsMovesContactsAndDropsUnknownPins)
{
  tDeviceFixture x;
  ASSERT_TRUE(x.device);
  const QHash<QString, QString> map{{"A", "B"}, {"B", "NONE"}};
  x.device->RemapGatePins(x.set->FindGate("G"), &map);
  EXPECT_EQ(x.device->GetConnectLines(), QStringList({"G\tB\t0\t1"}));
  x.device->RemapGatePins(x.set->FindGate("G"), nullptr);
  EXPECT_EQ(x.device->GetConnectLines(), QStringList({"G\tB\t0\t1"}));
}

TEST(DeviceEdit, ChangePackageToTheSamePackageRecordsNothing)
{
  tDeviceFixture x;
  ASSERT_TRUE(x.device);
  x.f.Step([&] { x.device->ChangePackage(x.device->GetPackage()); });
  EXPECT_FALSE(x.f.Handler().CanUndo());
}

// Copies of device sets: into a library file (no 3D packages) and into a
// schematic (copies of the 3D packages), each as one undoable change; an
// equal set of the name is found again and nothing is copied.
TEST(DeviceCopy, DeviceSetIntoLibraryFileLosesThe3dPackages)
{
  tDeviceFixture source;
  ASSERT_TRUE(source.device);
  // The device uses P3 and the 3D package B3.
  source.device->SetPackage(source.library->FindPackage("P3"));
  source.device->SetPackages3d({source.library->FindPackage3d("urn:qnmk.talvo:package3d:b3/1", false)});

  tUndoDrawing target(tUndoDrawing::Load(TalvoTest::LibraryText(QString()), QStringLiteral("y.lbr")));
  oLibrary* library = target.drawing->GetLibrary();
  ASSERT_TRUE(library);
  oDeviceSet* copy = nullptr;
  const QString empty = target.Text();
  target.Step([&] { copy = source.set->CopyIntoLibrary(library); });
  ASSERT_TRUE(copy);
  EXPECT_FALSE(copy->IsLocallyModified());
  EXPECT_EQ(library->DeviceSets().Count(), 1);
  EXPECT_NE(copy, source.set);
  oDevice* device = copy->FindDevice("A");
  ASSERT_TRUE(device);
  EXPECT_EQ(device->GetPackage(), library->FindPackage("P3"));
  EXPECT_TRUE(device->Packages3d().isEmpty());
  EXPECT_EQ(device->GetConnectLines(), source.device->GetConnectLines());
  EXPECT_EQ(copy->FindGate("G")->GetSymbol(), library->FindSymbol("ONE"));
  EXPECT_FALSE(copy->IsLocallyModified());

  // The copy lacks the 3D package, so it is no longer equal: a second copy
  // takes a free name instead of a second set of the same name.
  oDeviceSet* second = nullptr;
  target.Step([&] { second = source.set->CopyIntoLibrary(library); });
  ASSERT_TRUE(second);
  EXPECT_EQ(second->GetName(), "S@1");
  target.Handler().Undo();
  target.Handler().Undo();
  EXPECT_EQ(target.Text(), empty);
}

TEST(DeviceCopy, DeviceSetIntoSchematicKeepsThe3dPackages)
{
  tDeviceFixture source;
  ASSERT_TRUE(source.device);
  source.device->SetPackage(source.library->FindPackage("P3"));
  source.device->SetPackages3d({source.library->FindPackage3d("urn:qnmk.talvo:package3d:b3/1", false)});

  std::unique_ptr<oDrawing> drawing(new oDrawing(nullptr));
  drawing->InitNewDrawing(QStringLiteral("z"), oDrawing::KIND_SCHEMATIC);
  TalvoTest::tUndoRecording undo(*drawing);
  oSchematic* schematic = drawing->GetSchematic();
  ASSERT_TRUE(schematic);
  oDeviceSet* copy = nullptr;
  EXPECT_TRUE(undo.UndoesAndRedoes([&] { copy = source.set->CopyIntoSchematic(schematic); }));
  ASSERT_TRUE(copy);
  oLibrary* embedded = schematic->FindLibrary(source.library->GetLibraryId());
  ASSERT_TRUE(embedded);
  EXPECT_EQ(embedded->GetName(), "x");
  oDevice* device = copy->FindDevice("A");
  ASSERT_TRUE(device);
  ASSERT_EQ(device->Packages3d().size(), 1);
  EXPECT_EQ(device->Packages3d().first()->GetParent(), embedded);

  // An equal set already there is taken and nothing is inserted.
  const QString before = undo.Text();
  oDeviceSet* again = nullptr;
  undo.Step([&] { again = source.set->CopyIntoSchematic(schematic); });
  EXPECT_EQ(again, copy);
  EXPECT_EQ(undo.Text(), before);
}

TEST(DeviceEdit, ConnectLinesOutsideADrawingAreReportedAndStillSet)
{
  tDeviceFixture x;
  ASSERT_TRUE(x.device);
  x.library->DeviceSets().Take(x.set);
  std::unique_ptr<oDeviceSet> set(x.set);
  set->SetParent(nullptr);
  TalvoTest::tMessageRecorder messages(MSG_OK);
  x.device->SetConnectLines({"G\tB\t1\t1 2"});
  EXPECT_EQ(messages.texts.size(), 1);
  EXPECT_EQ(x.device->GetConnectLines(), QStringList({"G\tB\t1\t1 2"}));
}
