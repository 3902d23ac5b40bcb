// Library assets: URN handling, the common attributes of asset elements, the
// locally-modified mark, library versions, comparison and copies.

#include "o_drawin.h"
#include "o_libasset.h"
#include "o_library.h"
#include "o_symbol.h"
#include "o_wire.h"
#include "parsexml.h"
#include "settings.h"
#include "undofixture.h"

#include <gtest/gtest.h>

#include <QHash>

#include <memory>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
// A library with the id state, version and edited mark of the asset tests;
// it writes only its symbols.
class tLibrary : public oLibrary
{
public:
  explicit tLibrary(bool hasId = false, int version = -1, bool modified = false, oAny* parent = nullptr)
    : oLibrary(parent)
  {
    if (hasId)
      SetLibraryId(tLibraryId(QStringLiteral("urn:qnmk.talvo:library:lib1"), QStringLiteral("lib")));
    if (version >= 0 || modified)
    {
      tFileLocation location;
      location.Kind = tFileLocation::MANAGED;
      location.Urn = QStringLiteral("urn:qnmk.talvo:library:lib1");
      location.Number1 = version;
      location.Number2 = modified ? 1 : 0;
      SetLocation(location);
    }
  }
  void WriteXml(cXmlWriter& writer) const override
  {
    cObjListIterator<oSymbol*> it;
    for (it.Begin(Symbols()); it.Current(); it.Next())
      it.Current()->WriteXml(writer);
  }
  void Add(oAny* asset)
  {
    asset->SetParent(this);
    AddChild(asset);
  }
  cObjList<oSymbol*>& Children() { return Symbols(); }
};

class LibraryAssetTest : public ::testing::Test
{
};

oSymbol* NewSymbol(const QString& name, const QString& urn = QString(), int wireX = 0)
{
  oSymbol* symbol = new oSymbol();
  symbol->SetName(name);
  symbol->SetUrn(urn);
  oWire* wire = new oWire(symbol);
  wire->Set(wireX, 0, 254000, 0, 25400, 94, 0);
  symbol->AddChild(wire);
  symbol->SetLocallyModified(false);
  return symbol;
}

struct tRead
{
  QStringList warnings;
  bool error = false;
  QString written;
};

tRead ReadAndWrite(tLibrary& library, const QString& symbols)
{
  tRead result;
  cXmlReader reader("<symbols>" + symbols + "</symbols>");
  reader.readNextStartElement();
  while (XmlReadNextInElement(reader))
    if (reader.isStartElement())
      ReadSymbolXml(reader, &library);
  result.warnings = reader.Warnings;
  result.error = reader.hasError();
  cXmlWriter writer(&result.written, false);
  library.WriteXml(writer);
  writer.flush();
  return result;
}

const QString kUrn = QStringLiteral("urn:qnmk.talvo:symbol:b8a2c1d4");
}  // namespace

TEST(LibraryAssetUrn, SetUrnStripsTheEditMark)
{
  struct tCase
  {
    QString text;
    bool modifiedBefore;
    QString stored;
    bool modifiedAfter;
    int version;
  };
  const tCase cases[] = {
      {kUrn + "/7+", false, kUrn + "/7", true, 7},
      {kUrn + "/7", false, kUrn + "/7", false, 7},
      {kUrn + "/12", true, kUrn + "/12", true, 12},
      {kUrn + "/3rc", false, kUrn + "/3rc", false, 3},
      {QString(), true, QString(), true, -1},
      {QString(), false, QString(), false, -1},
      {kUrn, false, kUrn, false, -1},
      {kUrn + "/", false, kUrn + "/", false, -1},
      {kUrn + "+", false, kUrn + "+", false, -1},
  };
  for (const tCase& c : cases)
  {
    oSymbol symbol;
    symbol.SetUrn(kUrn + "/1");
    symbol.SetLocallyModified(c.modifiedBefore);
    symbol.SetUrn(c.text);
    EXPECT_EQ(symbol.GetUrn(), c.stored) << c.text.toStdString();
    EXPECT_EQ(symbol.IsLocallyModified(), c.modifiedAfter) << c.text.toStdString();
    EXPECT_EQ(symbol.GetUrnVersion(), c.version) << c.text.toStdString();
    EXPECT_EQ(symbol.IsManaged(), !c.stored.isEmpty());
  }
}

TEST(LibraryAssetUrn, UrnsCompareApartFromVersionUnlessExact)
{
  EXPECT_TRUE(oLibraryAsset::UrnsEqual(kUrn + "/3", kUrn + "/9", false));
  EXPECT_FALSE(oLibraryAsset::UrnsEqual(kUrn + "/3", kUrn + "/9", true));
  EXPECT_TRUE(oLibraryAsset::UrnsEqual(kUrn + "/3", kUrn + "/3", true));
  // Exact matching needs a version on both sides.
  EXPECT_TRUE(oLibraryAsset::UrnsEqual(kUrn, kUrn + "/9", true));
  EXPECT_FALSE(oLibraryAsset::UrnsEqual(kUrn + "/3", kUrn + "x/3", false));
}

TEST_F(LibraryAssetTest, AttributesRoundTripAndTheEditMarkBecomesAnAttribute)
{
  struct tCase
  {
    QString in;
    QString out;
    int warnings;
  };
  const tCase cases[] = {
      // An edit mark in the URN is written back as the attribute.
      {"<symbol name=\"A\" urn=\"" + kUrn + "/7+\">\n</symbol>\n",
       "<symbol name=\"A\" urn=\"" + kUrn + "/7\" locally_modified=\"yes\">\n</symbol>\n", 0},
      {"<symbol name=\"A\" urn=\"" + kUrn + "/7\" locally_modified=\"yes\" library_version=\"4\" "
       "library_locally_modified=\"yes\">\n</symbol>\n",
       QString(), 0},
      {"<symbol name=\"A\" urn=\"" + kUrn + "/1\" library_version=\"0\">\n"
       "<wire x1=\"0\" y1=\"0\" x2=\"2.54\" y2=\"0\" width=\"0.254\" layer=\"94\"/>\n</symbol>\n",
       QString(), 0},
      {"<symbol name=\"A\" urn=\"" + kUrn + "/2\">\n<description>Two &amp; more</description>\n</symbol>\n",
       QString(), 0},
      // Unreadable values keep the defaults and warn.
      {"<symbol name=\"A\" library_version=\"x\" locally_modified=\"maybe\">\n</symbol>\n",
       "<symbol name=\"A\">\n</symbol>\n", 2},
  };
  // Wires take the layers the drawing has.
  oDrawing drawing;
  tLayerAttributeTable& table = drawing.EditParameters().LayerAttributes();
  for (int layer = 1; layer < 256; ++layer)
    table.flags[layer] = 0x0F;
  for (const tCase& c : cases)
  {
    tLibrary library(false, -1, false, &drawing);
    const tRead read = ReadAndWrite(library, c.in);
    EXPECT_FALSE(read.error) << c.in.toStdString();
    EXPECT_EQ(read.warnings.size(), c.warnings) << c.in.toStdString() << read.warnings.join("|").toStdString();
    EXPECT_EQ(read.written, c.out.isEmpty() ? c.in : c.out);
    // Filling a symbol while reading it is no local edit.
    ASSERT_EQ(library.Children().Count(), 1);
    const oSymbol* symbol = library.Children().First()->AsSymbol();
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->IsLocallyModified(), c.out.contains("locally_modified=\"yes\"") ||
                                               c.in.contains(" locally_modified=\"yes\""));
  }
}

TEST_F(LibraryAssetTest, EditsMarkAssetsOnlyInLibraryFiles)
{
  struct tCase
  {
    bool inLibrary;
    bool hasId;
    bool expectModified;
  };
  const tCase cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
  for (const tCase& c : cases)
  {
    tLibrary library(c.hasId);
    oSymbol* symbol = NewSymbol("S", kUrn + "/3");
    std::unique_ptr<oSymbol> owner;
    if (c.inLibrary)
      library.Add(symbol);
    else
      owner.reset(symbol);
    ASSERT_FALSE(symbol->IsLocallyModified());
    oWire* wire = symbol->Children().First()->AsWire();
    wire->SetPoints(0, 100, 254000, 100);
    wire->NotifyChanged(nullptr);
    EXPECT_EQ(symbol->IsLocallyModified(), c.expectModified) << c.inLibrary << c.hasId;
  }
}

TEST_F(LibraryAssetTest, CopiesAreNotMarkedByBeingMade)
{
  tLibrary library(false);
  oSymbol* symbol = NewSymbol("S", kUrn + "/3");
  library.Add(symbol);
  tTransform transform;
  std::unique_ptr<oAny> copy(symbol->CopyTransformed(transform));
  ASSERT_TRUE(copy && copy->AsSymbol());
  EXPECT_FALSE(copy->AsSymbol()->IsLocallyModified());
  EXPECT_FALSE(copy->AsSymbol()->IsCopying());
  EXPECT_FALSE(symbol->IsCopying());
  EXPECT_FALSE(symbol->IsLocallyModified());
  EXPECT_TRUE(symbol->IsEqual(*copy));
}

TEST_F(LibraryAssetTest, LibraryVersionFallsBackToTheHoldingLibrary)
{
  struct tCase
  {
    int memberVersion;
    bool memberModified;
    bool inLibrary;
    int expectVersion;
    bool expectModified;
  };
  const tCase cases[] = {
      {-1, false, true, 5, true},   // the managed library file's version and mark
      {3, false, true, 3, false},   // the recorded version wins
      {0, true, true, 0, true},
      {-1, true, false, -1, false},  // in no library
  };
  for (const tCase& c : cases)
  {
    tLibrary library(false, 5, true);
    oSymbol* symbol = NewSymbol("S", kUrn + "/3");
    std::unique_ptr<oSymbol> owner;
    if (c.inLibrary)
      library.Add(symbol);
    else
      owner.reset(symbol);
    symbol->SetLibraryVersion(c.memberVersion);
    symbol->SetLibraryLocallyModified(c.memberModified);
    EXPECT_EQ(symbol->GetLibraryVersion(), c.expectVersion);
    EXPECT_EQ(symbol->GetLibraryLocallyModified(), c.expectModified);
  }
}

TEST(LibraryAssetCompare, EquivalenceIgnoresVersionAndEditMark)
{
  struct tCase
  {
    QString nameB;
    QString urnB;
    bool modifiedB;
    QString descriptionB;
    int wireXB;
    bool equivalent;
    bool equal;
  };
  const tCase cases[] = {
      {"S", kUrn + "/3", false, "d", 0, true, true},
      {"S", kUrn + "/8", true, "d", 0, true, false},
      {"S", kUrn + "/3", true, "d", 0, true, false},
      {"T", kUrn + "/3", false, "d", 0, false, false},
      {"S", kUrn + "x/3", false, "d", 0, false, false},
      {"S", kUrn + "/3", false, "D", 0, false, false},
      {"S", kUrn + "/3", false, "d", 100, false, false},
  };
  for (const tCase& c : cases)
  {
    std::unique_ptr<oSymbol> a(NewSymbol("S", kUrn + "/3"));
    a->SetDescription("d");
    std::unique_ptr<oSymbol> b(NewSymbol(c.nameB, c.urnB, c.wireXB));
    b->SetLocallyModified(c.modifiedB);
    b->SetDescription(c.descriptionB);
    EXPECT_EQ(a->IsEquivalent(*b), c.equivalent) << c.nameB.toStdString() << c.urnB.toStdString();
    EXPECT_EQ(a->IsEqual(*b), c.equal) << c.nameB.toStdString() << c.urnB.toStdString();
  }
}

TEST_F(LibraryAssetTest, CopyUnmanagedDropsManagementState)
{
  tLibrary library(false);
  oSymbol* symbol = NewSymbol("S", kUrn + "/3+");
  library.Add(symbol);
  symbol->SetLibraryVersion(2);
  symbol->SetUpdateAvailable(true);
  symbol->SetNewestVersion(9);
  symbol->SetRejectedVersion(8);
  tTransform transform;
  std::unique_ptr<oLibraryAsset> copy(symbol->CopyUnmanaged(transform));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetParent(), nullptr);
  EXPECT_TRUE(copy->GetUrn().isEmpty());
  EXPECT_EQ(copy->LibraryVersion(), -1);
  EXPECT_FALSE(copy->IsLocallyModified());
  EXPECT_FALSE(copy->IsUpdateAvailable());
  EXPECT_EQ(copy->NewestVersion(), -1);
  EXPECT_EQ(copy->RejectedVersion(), -1);
  EXPECT_EQ(copy->GetName(), "S");
  EXPECT_EQ(copy->Children().Count(), 1);
}

TEST_F(LibraryAssetTest, CopyIntoLibraryRecordsOriginAndPlacesTheCopy)
{
  struct tCase
  {
    bool targetHasId;
    bool keepUrn;
    bool positionInTarget;
    bool expectUrn;
    int expectLibraryVersion;
  };
  const tCase cases[] = {
      {true, false, true, true, 6},    // embedded library: records the source library
      {false, false, false, false, -1},  // library file: the URN goes
      {false, true, true, true, -1},    // unless it is kept
  };
  for (const tCase& c : cases)
  {
    tLibrary source(false, 6, true);
    oSymbol* symbol = NewSymbol("S", kUrn + "/3");
    source.Add(symbol);
    tLibrary target(c.targetHasId);
    oSymbol* first = NewSymbol("A");
    target.Add(first);
    oSymbol* elsewhere = NewSymbol("B");
    source.Add(elsewhere);
    oLibraryAsset* copy = symbol->CopyIntoLibrary(&target, c.positionInTarget ? first : elsewhere, c.keepUrn);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetParent(), &target);
    ASSERT_EQ(target.Children().Count(), 2);
    EXPECT_EQ(target.Children().First() == copy, c.positionInTarget);
    EXPECT_EQ(copy->GetUrn(), c.expectUrn ? kUrn + "/3" : QString());
    EXPECT_EQ(copy->LibraryVersion(), c.expectLibraryVersion);
    EXPECT_EQ(copy->IsLibraryLocallyModified(), c.targetHasId);
    EXPECT_EQ(copy->Children().Count(), 1);
    EXPECT_NE(copy->Children().First(), symbol->Children().First());
  }
}

TEST(LibraryAssetChanges, ChangesAreUndoableAndEqualValuesRecordNothing)
{
  oDrawing drawing;
  tLibrary* library = new tLibrary(true);
  drawing.SetContent(library);
  TalvoTest::tUndoRecording undo(drawing);
  cUndoHandler& handler = undo.handler;
  oSymbol* symbol = NewSymbol("S");
  symbol->SetDescription("old");
  library->Add(symbol);

  struct tCase
  {
    const char* what;
    std::function<bool()> change;
    std::function<QString()> value;
    QString before;
    QString after;
  };
  const tCase cases[] = {
      {"name", [&] { return symbol->ChangeName("T"); }, [&] { return symbol->GetName(); }, "S", "T"},
      {"same name", [&] { return symbol->ChangeName("S"); }, [&] { return symbol->GetName(); }, "S", "S"},
      {"description", [&] { return symbol->ChangeDescription("new"); }, [&] { return symbol->GetDescription(); },
       "old", "new"},
      // Case matters for descriptions.
      {"description case", [&] { return symbol->ChangeDescription("OLD"); },
       [&] { return symbol->GetDescription(); }, "old", "OLD"},
      {"same description", [&] { return symbol->ChangeDescription("old"); },
       [&] { return symbol->GetDescription(); }, "old", "old"},
  };
  for (const tCase& c : cases)
  {
    const int counter = handler.GetChangeCounter();
    undo.Step([&] { EXPECT_TRUE(c.change()) << c.what; }, QString::fromLatin1(c.what));
    EXPECT_EQ(c.value(), c.after) << c.what;
    EXPECT_EQ(handler.GetChangeCounter() != counter, c.before != c.after) << c.what;
    if (c.before != c.after)
    {
      handler.Undo();
      EXPECT_EQ(c.value(), c.before) << c.what;
    }
  }
}
