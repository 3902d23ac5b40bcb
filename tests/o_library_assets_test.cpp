// Bringing assets of another library into a library: single copies, making
// room for incoming assets, and updating a device set with its question and
// backups, each as one undoable change.

#include "o_library.h"

#include "messages.h"
#include "o_device.h"
#include "o_deviceset.h"
#include "o_drawin.h"
#include "o_gate.h"
#include "o_package.h"
#include "o_package3d.h"
#include "o_symbol.h"

#include "librarytext.h"
#include "messagerecorder.h"
#include "undofixture.h"

#include <gtest/gtest.h>

#include <functional>

using TalvoTest::tUndoDrawing;

namespace
{
// The assets as in the target, with the given replacements, and a device
// set S (URN version 2) that uses ONE and P2 like the target's S.
QString IncomingText(const QString& setAttributes = QStringLiteral(" urn=\"urn:qnmk.talvo:component:s/2\""),
                     const QString& from = QString(), const QString& to = QString())
{
  QString assets = TalvoTest::LibraryAssetsText();
  if (!from.isEmpty())
    assets.replace(from, to);
  return TalvoTest::LibraryText(assets + QStringLiteral("<devicesets>\n<deviceset name=\"S\"") + setAttributes +
                                QStringLiteral(">\n"
                                               "<gates>\n"
                                               "<gate name=\"G\" symbol=\"ONE\" x=\"0\" y=\"0\"/>\n"
                                               "</gates>\n"
                                               "<devices>\n"
                                               "<device name=\"A\" package=\"P2\">\n"
                                               "<connects>\n"
                                               "<connect gate=\"G\" pin=\"A\" pad=\"2\"/>\n"
                                               "</connects>\n"
                                               "</device>\n"
                                               "</devices>\n"
                                               "</deviceset>\n"
                                               "</devicesets>\n"));
}

// Answers the check-box question with Ok and the given tick, and records it.
class tCheckBoxRecorder : public TalvoTest::tMessageRecorder
{
public:
  explicit tCheckBoxRecorder(bool tick, bool accept = true) : tick(tick), accept(accept) {}
  bool AskWithCheckBox(const QString& title, const QString& text, const QString& checkText, bool& checked) override
  {
    questions << title + QLatin1Char('|') + checkText + QLatin1Char('|') + (checked ? "on" : "off");
    texts << text;
    checked = tick;
    return accept;
  }
  bool tick;
  bool accept;
  QStringList questions;
};

struct tAssetFixture
{
  explicit tAssetFixture(const QString& incomingText = IncomingText())
      : incoming(tUndoDrawing::Load(incomingText, QStringLiteral("in.lbr")))
  {
  }
  tUndoDrawing f{tUndoDrawing::Load(TalvoTest::DeviceLibraryText(), QStringLiteral("x.lbr"))};
  tUndoDrawing incoming;
  oLibrary* library = f.drawing->GetLibrary();
  oLibrary* from = incoming.drawing->GetLibrary();
  QStringList DeviceSetNames() const
  {
    QStringList names;
    for (const oDeviceSet* set : library->DeviceSets().Items())
      names << set->GetName();
    return names;
  }
};
}  // namespace

// Single copies: an equal counterpart is kept and nothing is recorded; a
// different one of the same name leaves the copy a free "@" name.
TEST(AssetCopy, SingleAssets)
{
  struct tCase
  {
    const char* name;
    const char* from;  // replaced in the incoming assets
    const char* to;
    std::function<oAny*(oLibrary&, oLibrary&, bool*)> copy;
    bool kept;
    const char* resultName;
  };
  tAssetCopyOptions options;
  options.kind = "symbol";
  const tCase cases[] = {
      {"equal symbol", "", "", [&](oLibrary& l, oLibrary& in, bool* k) { return l.AddSymbolCopy(in.FindSymbol("ONE"), options, k); },
       true, "ONE"},
      {"different symbol", "\"A\" x=\"0\" y=\"0\"", "\"A\" x=\"2.54\" y=\"0\"",
       [&](oLibrary& l, oLibrary& in, bool* k) { return l.AddSymbolCopy(in.FindSymbol("ONE"), options, k); }, false,
       "ONE@1"},
      {"equal package", "", "",
       [&](oLibrary& l, oLibrary& in, bool* k) { return l.AddPackageCopy(in.FindPackage("P3"), options, k); }, true,
       "P3"},
      {"different package", "dx=\"1\" dy=\"1\" layer=\"1\"/>\n</package>\n<package name=\"PN\"",
       "dx=\"2\" dy=\"1\" layer=\"1\"/>\n</package>\n<package name=\"PN\"",
       [&](oLibrary& l, oLibrary& in, bool* k) { return l.AddPackageCopy(in.FindPackage("P3"), options, k); }, false,
       "P3@1"},
      {"through the update entry", "\"A\" x=\"0\" y=\"0\"", "\"A\" x=\"2.54\" y=\"0\"",
       [&](oLibrary& l, oLibrary& in, bool* k) {
         *k = false;
         return l.UpdateAssetFromLibrary(in.FindSymbol("ONE"), false);
       },
       false, "ONE@1"},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    tAssetFixture x(IncomingText(QString(), QString::fromUtf8(c.from), QString::fromUtf8(c.to)));
    ASSERT_TRUE(x.from);
    const QString before = x.f.Text();
    bool kept = false;
    oAny* result = nullptr;
    x.f.Step([&] { result = c.copy(*x.library, *x.from, &kept); });
    ASSERT_TRUE(result);
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(result->GetName(), QString::fromUtf8(c.resultName));
    EXPECT_EQ(result->GetParent(), x.library);
    EXPECT_EQ(x.f.Handler().CanUndo(), !c.kept);
    if (x.f.Handler().CanUndo())
      x.f.Handler().Undo();
    EXPECT_EQ(x.f.Text(), before);
  }
}

TEST(AssetCopy, New3dPackageGoesToTheDevicesOfItsPackage)
{
  tAssetFixture x(IncomingText(QString(), QStringLiteral("<packageinstance name=\"P3\"/>"),
                               QStringLiteral("<packageinstance name=\"P2\"/>")));
  // The incoming 3D package of P2 under another URN.
  oPackage3d* incoming = x.from->FindPackage3dByName("B3");
  ASSERT_TRUE(incoming);
  incoming->SetUrn("urn:qnmk.talvo:package3d:b2/1");
  oDevice* device = x.library->FindDeviceSet("S")->FindDevice("A");
  bool kept = true;
  oPackage3d* copy = nullptr;
  EXPECT_TRUE(x.f.UndoesAndRedoes([&] { copy = x.library->AddPackage3dCopy(incoming, true, false, &kept); }));
  EXPECT_FALSE(kept);
  ASSERT_TRUE(copy);
  ASSERT_EQ(device->Packages3d().size(), 1);
  EXPECT_EQ(device->Packages3d().first(), copy);
}

TEST(AssetCopy, MakingRoomRenamesOnlyDifferentLocalAssets)
{
  tAssetFixture x(IncomingText(QString(), QStringLiteral("<package3d name=\"B3\""),
                               QStringLiteral("<package3d name=\"B3X\"")));
  // Equal incoming assets leave the names alone.
  x.f.Step([&] {
    EXPECT_FALSE(x.library->MakeRoomForPackage(x.from->FindPackage("P2")));
    EXPECT_FALSE(x.library->MakeRoomForSymbol(x.from->FindSymbol("ONE")));
  });
  EXPECT_FALSE(x.f.Handler().CanUndo());

  oPackage* package = x.from->FindPackage("P3");
  package->SetDescription("changed");
  oPackage3d* package3d = x.from->FindPackage3dByName("B3X");
  EXPECT_TRUE(x.f.UndoesAndRedoes([&] {
    EXPECT_TRUE(x.library->MakeRoomForPackage(package));
    EXPECT_TRUE(x.library->MakeRoomForPackage3d(package3d));
  }));
  EXPECT_TRUE(x.library->FindPackage("P3@1"));
  EXPECT_FALSE(x.library->FindPackage("P3"));
  EXPECT_TRUE(x.library->FindPackage3d("urn:qnmk.talvo:package3d:b3@1/1", true));
}

// Updating a device set: the question, its answers and the backups.
TEST(AssetUpdate, DeviceSetQuestionsAndBackups)
{
  struct tCase
  {
    const char* name;
    bool tick;
    bool accept;
    bool done;
    const char* sets;  // the library's device sets afterwards
  };
  const tCase cases[] = {
      {"backed up", true, true, true, "S-BACKUP S"},
      {"unticked: removed", false, true, true, "S"},
      {"cancelled", true, false, false, "S"},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    tAssetFixture x;
    tCheckBoxRecorder messages(c.tick, c.accept);
    const QString before = x.f.Text();
    oDeviceSet* result = nullptr;
    x.f.Step([&] { result = x.library->UpdateDeviceSet(x.from->FindDeviceSet("S")); });
    EXPECT_EQ(result != nullptr, c.done);
    EXPECT_EQ(messages.questions, QStringList({"Update Device|Backup local copy of device.|on"}));
    EXPECT_EQ(messages.texts, QStringList({"Updating to device S (Version 2).\n\n"
                                           "Your local library contains a device with a different URN.\n\n"
                                           "Do you want to proceed?"}));
    EXPECT_EQ(x.DeviceSetNames().join(' '), QString::fromUtf8(c.sets));
    if (result)
    {
      oDevice* device = result->FindDevice("A");
      ASSERT_TRUE(device);
      EXPECT_EQ(device->GetPackage(), x.library->FindPackage("P2"));
      EXPECT_EQ(device->GetConnectLines(), QStringList({"G\tA\t0\t2"}));
      EXPECT_EQ(result->GetUrn(), "urn:qnmk.talvo:component:s/2");
      x.f.Handler().Undo();
    }
    EXPECT_EQ(x.f.Text(), before);
  }
}

TEST(AssetUpdate, RejectedAndNewAssetsAreListed)
{
  // The incoming P2 is version 2 and differs; the local one rejected
  // version 2 earlier. THREE is new.
  tAssetFixture x(IncomingText(QStringLiteral(" urn=\"urn:qnmk.talvo:component:s/2\""),
                               QStringLiteral("<package name=\"P2\" urn=\"urn:qnmk.talvo:footprint:p2/1\">\n"
                                              "<smd name=\"1\" x=\"0\""),
                               QStringLiteral("<package name=\"P2\" urn=\"urn:qnmk.talvo:footprint:p2/2\">\n"
                                              "<smd name=\"1\" x=\"1\"")));
  x.library->FindPackage("P2")->SetRejectedVersion(2);
  x.library->FindDeviceSet("S")->SetUrn("urn:qnmk.talvo:component:s/1");
  oSymbol* three = x.library->FindSymbol("THREE");
  x.library->Symbols().Take(three);
  delete three;
  x.from->FindDeviceSet("S")->FindGate("G")->SetSymbol(x.from->FindSymbol("THREE"));
  tCheckBoxRecorder messages(false);
  messages.answers = {MSG_OK};
  oDeviceSet* result = nullptr;
  x.f.Step([&] { result = x.library->UpdateDeviceSet(x.from->FindDeviceSet("S")); });
  ASSERT_TRUE(result);
  // The local set is an older version of the incoming one: not in the way,
  // so a plain Ok/Cancel question.
  EXPECT_TRUE(messages.questions.isEmpty());
  EXPECT_EQ(messages.texts, QStringList({"Updating to device S (Version 2).\n\n"
                                         "To update device, the following must be updated:\n"
                                         "\nSymbols\nTHREE\n\n"
                                         "The updated version of the device will be modified to use the local "
                                         "versions of the following (to which updates were rejected):\n"
                                         "\nFootprints\nP2\n\n"
                                         "Do you want to proceed?"}));
  EXPECT_EQ(result->FindDevice("A")->GetPackage(), x.library->FindPackage("P2"));
  EXPECT_EQ(result->FindGate("G")->GetSymbol(), x.library->FindSymbol("THREE"));
  EXPECT_EQ(x.DeviceSetNames().join(' '), "S");
}

TEST(AssetUpdate, TwoLocalDevicesAreReplaced)
{
  tAssetFixture x;
  // T holds the incoming URN at an older version, S the incoming name.
  oDeviceSet* t = static_cast<oDeviceSet*>(x.library->FindDeviceSet("S")->Duplicate());
  t->SetParent(x.library);
  t->SetName("T");
  t->SetUrn("urn:qnmk.talvo:component:s/1");
  x.library->DeviceSets().Insert(t);
  tCheckBoxRecorder messages(false);
  const QString before = x.f.Text();
  oDeviceSet* result = nullptr;
  x.f.Step([&] { result = x.library->UpdateDeviceSet(x.from->FindDeviceSet("S")); });
  ASSERT_TRUE(result);
  EXPECT_EQ(messages.texts, QStringList({"Updating to device S (Version 2).\n\n"
                                         "Two devices will be replaced:\n"
                                         "'S' (same name as the new device)\n"
                                         "'T' (same URN, urn:qnmk.talvo:component:s/1, as the new device)\n"
                                         "Your local library contains a device with a different URN.\n\n"
                                         "Do you want to proceed?"}));
  EXPECT_EQ(x.DeviceSetNames().join(' '), "S");
  x.f.Handler().Undo();
  EXPECT_EQ(x.f.Text(), before);
}
