// Packages: the <package> element, contact lookups, the ball-grid test,
// pattern matching, deletion of connected pads, copper linking on boards,
// wire joining stops and copies between libraries.

#include "boarddrawing.h"
#include "messages.h"
#include "nametable.h"
#include "o_drawin.h"
#include "o_library.h"
#include "o_package.h"
#include "o_pad.h"
#include "o_polygon.h"
#include "o_pseudo.h"
#include "o_smd.h"
#include "o_text.h"
#include "o_wire.h"
#include "parsexml.h"
#include "support/messagerecorder.h"

#include <gtest/gtest.h>

#include <QSet>

#include <memory>

namespace
{
// A library stand-in that answers which objects a device refers to.
class tLibraryStandIn : public oStructured
{
public:
  explicit tLibraryStandIn(oAny* parent = nullptr) : oStructured(parent) {}
  oAny* Duplicate() const override { return new tLibraryStandIn(*this); }
  QString GetClassName() const override { return QStringLiteral("Library"); }
  void WriteXml(cXmlWriter& writer) const override
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(Children()); it.Current(); it.Next())
      it.Current()->WriteXml(writer);
  }
  bool Uses(const oAny* object, bool) const override { return used.contains(object); }
  QSet<const oAny*> used;
};

// A library drawing whose layers all exist, with an empty library as its
// content.
struct tLibraryDrawing
{
  tLibraryDrawing()
  {
    tLayerAttributeTable& table = drawing.EditParameters().LayerAttributes();
    for (int layer = 1; layer < 256; ++layer)
      table.flags[layer] = 0x0F;
    library = new oLibrary(&drawing);
    drawing.SetContent(library);
  }
  oDrawing drawing;
  oLibrary* library = nullptr;
};

struct tRead
{
  QStringList warnings;
  bool error = false;
  QString errorText;
  QString written;
};

// Reads every package element under a root element into the library with
// one reader, then writes the packages of the library.
tRead ReadPackages(oAny& library, const QString& packages)
{
  tRead result;
  cXmlReader reader("<packages>" + packages + "</packages>");
  reader.readNextStartElement();
  while (XmlReadNextInElement(reader))
    if (reader.isStartElement())
      XmlReadPackage(reader, &library);
  result.warnings = reader.Warnings;
  result.error = reader.hasError();
  result.errorText = reader.errorString();
  cXmlWriter writer(&result.written, false);
  for (cObjListBase* list : library.GetChildLists())
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(*list); it.Current(); it.Next())
      if (it.Current()->AsPackage())
        it.Current()->WriteXml(writer);
  }
  writer.flush();
  return result;
}

oPackage* FirstPackage(oAny& library)
{
  for (cObjListBase* list : library.GetChildLists())
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(*list); it.Current(); it.Next())
      if (oPackage* package = it.Current()->AsPackage())
        return package;
  }
  return nullptr;
}

oSmd* AddSmd(oPackage& package, const QString& name, int32_t x, int32_t y, int layer = 1)
{
  oSmd* smd = new oSmd(&package);
  smd->SetProperties(x, y, 320000, 320000, layer, 0, tRotation(), name, true, true, true);
  package.AddChild(smd);
  return smd;
}

oPad* AddPad(oPackage& package, const QString& name, int32_t x, int32_t y)
{
  cXmlReader reader(QStringLiteral("<pad name=\"%1\" x=\"%2\" y=\"%3\" drill=\"0.8\"/>")
                        .arg(name, FormatCoordinate(x), FormatCoordinate(y)));
  reader.readNextStartElement();
  ReadPadXml(reader, &package);
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  cObjListIterator<oAny*> it;
  oPad* last = nullptr;
  for (it.Begin(package.Children()); it.Current(); it.Next())
    if (it.Current()->AsPad())
      last = it.Current()->AsPad();
  return last;
}

oWire* AddWire(oPackage& package, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int layer = 1)
{
  oWire* wire = new oWire(&package);
  wire->SetPoints(x1, y1, x2, y2);
  wire->SetLayer(layer);
  wire->SetWidth(32000);
  package.AddChild(wire);
  return wire;
}

const QString kFullPackage = QStringLiteral(
    "<package name=\"SOT23\" urn=\"urn:qnmk.talvo:footprint:0a1b/3\" locally_modified=\"yes\" "
    "library_version=\"7\" library_locally_modified=\"yes\">\n"
    "<description>Small &lt;b&gt;outline&lt;/b&gt; &amp; more</description>\n"
    "<smd name=\"1\" x=\"-0.95\" y=\"-1\" dx=\"0.6\" dy=\"0.7\" layer=\"1\"/>\n"
    "<pad name=\"2\" x=\"0.95\" y=\"-1\" drill=\"0.8\"/>\n"
    "<wire x1=\"-1.4\" y1=\"0.6\" x2=\"1.4\" y2=\"0.6\" width=\"0.127\" layer=\"21\"/>\n"
    "<text x=\"-1.4\" y=\"1\" size=\"1.27\" layer=\"25\">&gt;NAME</text>\n"
    "</package>\n");
}  // namespace

// ---- the element ----

TEST(PackageXml, FullPackageRoundTripsByteForByte)
{
  tLibraryDrawing file;
  oLibrary& library = *file.library;
  const tRead read = ReadPackages(library, kFullPackage);
  ASSERT_FALSE(read.error) << read.errorText.toStdString();
  EXPECT_TRUE(read.warnings.isEmpty()) << read.warnings.join("\n").toStdString();
  EXPECT_EQ(read.written.toStdString(), kFullPackage.toStdString());
  oPackage* package = FirstPackage(library);
  ASSERT_NE(package, nullptr);
  EXPECT_EQ(package->GetName(), "SOT23");
  EXPECT_EQ(package->CountContacts(), 2);
  EXPECT_TRUE(package->IsLocallyModified());
  EXPECT_EQ(package->LibraryVersion(), 7);
  EXPECT_TRUE(package->HasTextWithValue(">name", Qt::CaseInsensitive));
  EXPECT_FALSE(package->HasTextWithValue(">name", Qt::CaseSensitive));
  EXPECT_FALSE(package->HasTextWithValue(">VALUE", Qt::CaseInsensitive));
}

TEST(PackageXml, LoadingDoesNotMarkAManagedPackageModified)
{
  tLibraryDrawing file;
  const tRead read = ReadPackages(*file.library,
                                  "<package name=\"A\" urn=\"urn:qnmk.talvo:footprint:x/2\">"
                                  "<smd name=\"1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>"
                                  "<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" width=\"0.1\" layer=\"21\"/>"
                                  "</package>");
  ASSERT_FALSE(read.error) << read.errorText.toStdString();
  oPackage* package = file.library->FindPackage("A");
  ASSERT_NE(package, nullptr);
  EXPECT_FALSE(package->IsLocallyModified());
  EXPECT_FALSE(read.written.contains("locally_modified"));
  // An edit after loading does mark it.
  package->NotifyChanged(package);
  EXPECT_TRUE(package->IsLocallyModified());
}

TEST(PackageXml, DefaultsAreLeftOutAndNamesUpperCased)
{
  oLibrary library;
  const tRead read = ReadPackages(library, "<package name=\"so8\" locally_modified=\"no\"></package>");
  ASSERT_FALSE(read.error);
  EXPECT_EQ(read.written, "<package name=\"SO8\">\n</package>\n");
}

TEST(PackageXml, UrnEditMarkSetsLocallyModified)
{
  oLibrary library;
  const tRead read = ReadPackages(library, "<package name=\"A\" urn=\"urn:qnmk.talvo:footprint:x/2+\"></package>");
  ASSERT_FALSE(read.error);
  EXPECT_EQ(read.written, "<package name=\"A\" urn=\"urn:qnmk.talvo:footprint:x/2\" locally_modified=\"yes\">\n"
                          "</package>\n");
}

TEST(PackageXml, OlderFormatOptionsLeaveOutUrnAndLibraryVersion)
{
  oPackage package;
  package.SetName("P");
  package.SetUrn("urn:qnmk.talvo:footprint:x/2");
  package.SetLibraryVersion(4);
  QString text;
  {
    cXmlWriter writer(&text, false);
    writer.OmitPackageUrns = true;
    writer.LegacyLibraries = true;
    package.WriteXml(writer);
  }
  EXPECT_EQ(text, "<package name=\"P\">\n</package>\n");
  QString full;
  {
    cXmlWriter writer(&full, false);
    package.WriteXml(writer);
    EXPECT_TRUE(writer.WroteUrns);
  }
  EXPECT_EQ(full, "<package name=\"P\" urn=\"urn:qnmk.talvo:footprint:x/2\" library_version=\"4\">\n</package>\n");
}

TEST(PackageXml, ReadingProblems)
{
  struct tCase
  {
    const char* text;
    bool error;
    const char* message;  // expected in the error text or a warning
    int packages;         // packages in the library afterwards
  };
  const tCase cases[] = {
      {"<package><smd name=\"1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/></package>", true,
       "invalid/missing attribute 'name' in tag <package>", 0},
      {"<package name=\"A\"/><package name=\"a\"/>", true, "redefinition of name 'A' in tag <package>", 1},
      {"<package name=\"A\"><bogus><wire/></bogus><smd name=\"1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" "
       "layer=\"1\"/></package>",
       false, "skipped unexpected tag <bogus>", 1},
      {"<package name=\"A\" colour=\"red\"/>", false, "unknown attribute 'colour' in tag <package>", 1},
      {"<package name=\"A\" library_version=\"x\"/>", false,
       "invalid value 'x' for attribute 'library_version' in tag <package>", 1},
      {"<package name=\"A\"><smd name=\"1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>"
       "<pad name=\"1\" x=\"1\" y=\"0\" drill=\"0.8\"/></package>",
       true, "redefinition of name '1'", 0},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.text);
    oLibrary library;
    const tRead read = ReadPackages(library, QString::fromUtf8(c.text));
    EXPECT_EQ(read.error, c.error);
    const QString all = read.errorText + "\n" + read.warnings.join("\n");
    EXPECT_TRUE(all.contains(QString::fromUtf8(c.message))) << all.toStdString();
    EXPECT_EQ(library.Packages().Items().size(), c.packages);
  }
}

TEST(PackageXml, UnknownChildIsSkippedAndTheRestKept)
{
  oLibrary library;
  const tRead read = ReadPackages(
      library, "<package name=\"A\"><bogus/><smd name=\"1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/></package>");
  ASSERT_FALSE(read.error);
  EXPECT_EQ(read.written, "<package name=\"A\">\n<smd name=\"1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n"
                          "</package>\n");
}

TEST(PackageXml, ReaderKeepsTheContactTableOfEachPackage)
{
  oLibrary library;
  cXmlReader reader(
      "<packages><package name=\"A\"><smd name=\"1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>"
      "<pad name=\"2\" x=\"2\" y=\"0\" drill=\"0.8\"/></package><package name=\"B\"><smd name=\"1\" x=\"0\" "
      "y=\"0\" dx=\"1\" dy=\"1\" layer=\"16\"/></package></packages>");
  reader.readNextStartElement();
  while (XmlReadNextInElement(reader))
    if (reader.isStartElement())
      XmlReadPackage(reader, &library);
  ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  oPackage* a = library.FindPackage("A");
  oPackage* b = library.FindPackage("B");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(reader.Packages.value("A"), a);
  EXPECT_EQ(reader.PackageContacts.value(a).size(), 2);
  EXPECT_EQ(reader.PackageContacts.value(a).value("2"), a->FindContact("2"));
  EXPECT_EQ(reader.PackageContacts.value(b).value("1"), b->FindContact("1"));
  EXPECT_TRUE(reader.Contacts.isEmpty());
}

// ---- lookups ----

TEST(Package, FindContactAtTakesPadsOnAnyLayerAndSmdsOnTheirs)
{
  oPackage package;
  oPad* pad = AddPad(package, "P", 0, 0);
  oSmd* smd = AddSmd(package, "S", 320000, 0, 16);
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(package.FindContactAt(0, 0, cBitSet()), pad);
  EXPECT_EQ(package.FindContactAt(320000, 0, cBitSet()), nullptr);
  EXPECT_EQ(package.FindContactAt(320000, 0, cBitSet(1)), nullptr);
  EXPECT_EQ(package.FindContactAt(320000, 0, cBitSet{1, 16}), smd);
  EXPECT_EQ(package.FindContactAt(1, 0, cBitSet{1, 16}), nullptr);
  EXPECT_EQ(package.FindContact("S"), smd);
  EXPECT_EQ(package.FindContact("s"), nullptr);
}

TEST(Package, MapContactNamesByNameAndByPosition)
{
  oPackage from;
  AddSmd(from, "1", 0, 0);
  AddSmd(from, "2", 320000, 0);
  AddSmd(from, "3", 640000, 0, 16);
  oPackage to;
  AddSmd(to, "A", 0, 0);
  AddSmd(to, "2", 320000, 0);
  AddSmd(to, "C", 640000, 0, 1);  // other layer: no counterpart by position

  const QHash<QString, QString> byName = from.MapContactNames(to, true);
  EXPECT_EQ(byName.value("2"), "2");
  EXPECT_TRUE(byName.value("1").isNull());
  EXPECT_TRUE(byName.contains("1"));
  const QHash<QString, QString> byPosition = from.MapContactNames(to, false);
  EXPECT_EQ(byPosition.value("1"), "A");
  EXPECT_EQ(byPosition.value("2"), "2");
  EXPECT_TRUE(byPosition.value("3").isNull());
}

TEST(Package, SmdOnlyAndBallGrid)
{
  struct tCase
  {
    const char* what;
    int columns;
    int rows;
    bool checkerboard;  // only every other ball
    bool withPad;
    bool smdOnly;
    bool ballGrid;
  };
  const tCase cases[] = {
      {"no contacts", 0, 0, false, false, true, false},
      {"6 x 6 grid of 18 balls", 6, 6, true, false, true, true},
      {"6 x 12 full grid", 6, 12, false, false, true, false},
      {"10 x 10 full grid with a pad", 10, 10, false, true, false, false},
      {"5 x 5 full grid", 5, 5, false, false, true, false},
      {"8 x 8 full grid", 8, 8, false, false, true, true},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    oPackage package;
    int number = 0;
    for (int x = 0; x < c.columns; ++x)
      for (int y = 0; y < c.rows; ++y)
        if (!c.checkerboard || (x + y) % 2 == 0)
          AddSmd(package, QString::number(++number), x * 320000, y * 320000);
    if (c.withPad)
      AddPad(package, "P", 100 * 320000, 0);
    EXPECT_EQ(package.IsSmdOnly(), c.smdOnly);
    EXPECT_EQ(package.IsBallGrid(), c.ballGrid);
    EXPECT_EQ(package.HasContacts(), number > 0 || c.withPad);
  }
}

TEST(Package, FindMatchingObjectsDescribesTheMatches)
{
  oPackage package;
  const char* names[] = {"G", "B", "F", "A", "E", "C", "D", "X1"};
  for (int i = 0; i < 8; ++i)
    AddSmd(package, names[i], i * 320000, 0);

  oContainer none;
  EXPECT_TRUE(package.FindMatchingObjects("Z*", &none).isEmpty());
  EXPECT_EQ(none.Count(), 0);

  oContainer one;
  const QString single = package.FindMatchingObjects("x?", &one);
  EXPECT_EQ(one.Count(), 1);
  EXPECT_EQ(single, package.FindContact("X1")->GetInfoText());

  oContainer seven;
  EXPECT_EQ(package.FindMatchingObjects("?", &seven), "?: Pads: 7 (A, B, C, D, E, ...)");
  EXPECT_EQ(seven.Count(), 7);
  // The pattern covers the whole name, case ignored.
  EXPECT_EQ(package.FindMatchingObjects("x", nullptr), "");

  QString error;
  EXPECT_EQ(package.FindObjectByName("Q", &error, false), nullptr);
  EXPECT_EQ(error, "Unknown pad: Q");
  EXPECT_EQ(package.FindObjectByName("A", &error, false), package.FindContact("A"));
}

TEST(Package, RenamingAContactToAnotherContactsNameIsRefused)
{
  oPackage package;
  oSmd* first = AddSmd(package, "1", 0, 0);
  AddPad(package, "2", 320000, 0);
  oText* text = new oText(&package);
  package.AddChild(text);
  EXPECT_FALSE(package.CanChangeObject(first, "2"));
  EXPECT_TRUE(package.CanChangeObject(first, "3"));
  EXPECT_TRUE(package.CanChangeObject(text, "2"));
}

TEST(Package, AdjustTextGivesAContactNameNotInUse)
{
  oPackage package;
  oSmd* first = AddSmd(package, "A", 0, 0);
  AddSmd(package, "A1", 320000, 0);
  EXPECT_EQ(package.AdjustText(first, "B"), "B");
  EXPECT_EQ(package.AdjustText(first, "A"), "A2");
  // Names handed out stay taken until the table is refilled.
  EXPECT_EQ(package.AdjustText(first, "B"), "B1");
  ContactNameTable().SetRefillMark();
  EXPECT_EQ(package.AdjustText(first, "B"), "B");
  // Another package gets names by its own contacts.
  oPackage other;
  oSmd* otherSmd = AddSmd(other, "Q", 0, 0);
  EXPECT_EQ(other.AdjustText(otherSmd, "A"), "A");
}

TEST(Package, ContactNamesComeFromThePadNameTable)
{
  oPackage package;
  oSmd* first = AddSmd(package, "1", 0, 0);
  AddSmd(package, "2", 320000, 0);
  AddSmd(package, "A1", 640000, 0);
  ContactNameTable().SetRefillMark();
  // A taken numbered name goes on with the next free number of its prefix.
  EXPECT_EQ(package.AdjustText(first, "1"), "3");
  EXPECT_EQ(package.AdjustText(first, "A1"), "A2");
  EXPECT_TRUE(NameGenerator(NAME_SLOT_PADS).IsNameUsed("A2"));
  // Resetting the program's name tables asks for a refill from the contacts.
  ResetNameGenerators();
  EXPECT_EQ(package.AdjustText(first, "A2"), "A2");
  EXPECT_EQ(package.AdjustText(first, "2"), "3");
}

TEST(Package, BoundingRectOfAnEmptyPackage)
{
  tLibraryDrawing file;
  oDrawing* drawing = &file.drawing;
  oLibrary* library = file.library;
  oPackage* package = new oPackage(library);
  library->AddChild(package);
  const tRect idle = package->GetBoundingRect();
  EXPECT_EQ(idle.x1, 0);
  EXPECT_EQ(idle.y1, 0);
  EXPECT_EQ(idle.x2, 0);
  EXPECT_EQ(idle.y2, 0);
  drawing->SetEditedObject(package);
  const tRect edited = package->GetBoundingRect();
  EXPECT_EQ(edited.x1, -4064000);
  EXPECT_EQ(edited.y1, -4064000);
  EXPECT_EQ(edited.x2, 4064000);
  EXPECT_EQ(edited.y2, 4064000);
  const tRect transformed = package->GetTransformedBoundingRect();
  EXPECT_EQ(transformed.x2, 4064000);
  drawing->SetEditedObject(nullptr);
}

TEST(Package, TransformedBoundsLeaveTextsOut)
{
  oPackage package;
  AddWire(package, 0, 0, 640000, 0, 21);
  oText* text = new oText(&package);
  text->SetPosition(10 * 320000, 10 * 320000);
  package.AddChild(text);
  const tRect rect = package.GetTransformedBoundingRect();
  EXPECT_EQ(rect.x1, -16000);  // the wire's half width
  EXPECT_EQ(rect.x2, 656000);
  EXPECT_LT(rect.y2, 320000);
}

// ---- deleting ----

TEST(Package, DeletingAPadThatADeviceConnects)
{
  struct tCase
  {
    const char* what;
    int context;  // nonzero: while deleting a group
    int answer;
    int result;
    bool cancelText;
  };
  const tCase cases[] = {
      {"alone", 0, MSG_OK, -1, false},
      {"in a group, OK", 1, MSG_OK, -1, true},
      {"in a group, Cancel", 1, MSG_CANCEL, -2, true},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    tLibraryStandIn library;
    oPackage* package = new oPackage(&library);
    library.AddChild(package);
    oSmd* pad = AddSmd(*package, "1", 0, 0);
    library.used = {package, pad};
    QString lastText;
    int lastFlags = 0;
    {
      TalvoTest::tMessageRecorder sink(c.answer);
      EXPECT_EQ(package->DeleteContact(pad, c.context != 0), c.result);
      EXPECT_FALSE(package->DeleteObject(pad, c.context));
      if (!sink.texts.isEmpty())
      {
        lastText = sink.texts.last();
        lastFlags = sink.flags.last();
      }
    }
    EXPECT_EQ(package->FindContact("1"), pad);
    EXPECT_TRUE(lastText.startsWith("Can't delete pad '1' because it is connected to a pin!"));
    EXPECT_EQ(lastText.contains("Cancel to cancel deleting the group."), c.cancelText);
    EXPECT_EQ((lastFlags & MSG_CANCEL) != 0, c.cancelText);
    EXPECT_TRUE(lastFlags & MSG_ERROR);
  }
}

TEST(Package, UnconnectedPadsAndOtherObjectsAreDeleted)
{
  tLibraryStandIn library;
  oPackage* package = new oPackage(&library);
  library.AddChild(package);
  oSmd* connected = AddSmd(*package, "1", 0, 0);
  oSmd* free = AddSmd(*package, "2", 320000, 0);
  oWire* wire = AddWire(*package, 0, 0, 320000, 0, 21);
  library.used = {package, connected};
  int shown = 0;
  {
    TalvoTest::tMessageRecorder sink(MSG_OK);
    EXPECT_TRUE(package->DeleteObject(free, 0));
    EXPECT_TRUE(package->DeleteObject(wire, 1));
    shown = sink.texts.size();
  }
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(package->CountContacts(), 1);
  // A package nothing uses lets even a connected pad go.
  library.used = {connected};
  EXPECT_TRUE(package->DeleteObject(connected, 0));
  EXPECT_FALSE(package->HasContacts());
}

// ---- copper on boards ----

TEST(Package, LinkCopperFollowsWireChainsFromContacts)
{
  oPackage package;
  oPad* pad = AddPad(package, "1", 0, 0);
  oSmd* smd = AddSmd(package, "2", 10 * 320000, 0, 1);
  // Listed out of chain order: the chain is followed whatever the order.
  oWire* third = AddWire(package, 640000, 320000, 640000, 640000);
  oWire* first = AddWire(package, 0, 0, 320000, 0);
  oWire* second = AddWire(package, 320000, 0, 640000, 320000);
  // Passes through the point where the first two wires meet without ending
  // there: chains join at wire ends only.
  oWire* crossing = AddWire(package, 320000, -320000, 320000, 320000);
  oWire* midCross = AddWire(package, 160000, -320000, 160000, 320000);  // crosses the first wire's middle
  oWire* otherLayer = AddWire(package, 0, 0, 0, 320000, 16);
  oWire* silk = AddWire(package, 10 * 320000, 0, 11 * 320000, 0, 21);
  oWire* onSmd = AddWire(package, 10 * 320000, 0, 12 * 320000, 0, 1);
  oWire* wrongLayerAtSmd = AddWire(package, 10 * 320000, 0, 10 * 320000, 320000, 16);
  package.LinkCopperToContacts();

  ASSERT_NE(pad, nullptr);
  ASSERT_NE(pad->GetCustomShape(), nullptr);
  QVector<oAny*> padCopper;
  for (int i = 0; i < pad->GetCustomShape()->Count(); ++i)
    padCopper.append(pad->GetCustomShape()->GetItem(i));
  EXPECT_TRUE(padCopper.contains(first));
  EXPECT_TRUE(padCopper.contains(second));
  EXPECT_TRUE(padCopper.contains(third));
  EXPECT_TRUE(padCopper.contains(otherLayer));  // a through-hole pad takes every copper layer
  EXPECT_FALSE(padCopper.contains(midCross));
  EXPECT_FALSE(padCopper.contains(crossing));
  EXPECT_FALSE(padCopper.contains(silk));
  ASSERT_NE(smd->GetCustomShape(), nullptr);
  EXPECT_EQ(smd->GetCustomShape()->Count(), 1);
  EXPECT_EQ(smd->GetCustomShape()->GetItem(0), onSmd);
  EXPECT_FALSE(padCopper.contains(wrongLayerAtSmd));

  // Linking again starts from scratch.
  package.LinkCopperToContacts();
  EXPECT_EQ(smd->GetCustomShape()->Count(), 1);
}

TEST(Package, LinkCopperGivesAPolygonToTheFirstContactOnly)
{
  tLibraryDrawing file;
  const tRead read = ReadPackages(*file.library,
                                  "<package name=\"P\">"
                                  "<smd name=\"1\" x=\"0\" y=\"0\" dx=\"0.5\" dy=\"0.5\" layer=\"1\"/>"
                                  "<smd name=\"2\" x=\"1\" y=\"0\" dx=\"0.5\" dy=\"0.5\" layer=\"1\"/>"
                                  "<smd name=\"3\" x=\"3\" y=\"0\" dx=\"0.5\" dy=\"0.5\" layer=\"1\"/>"
                                  "<smd name=\"4\" x=\"0\" y=\"0.5\" dx=\"0.5\" dy=\"0.5\" layer=\"16\"/>"
                                  "</package>");
  ASSERT_FALSE(read.error) << read.errorText.toStdString();
  oPackage* package = file.library->FindPackage("P");
  ASSERT_NE(package, nullptr);
  cXmlReader polygons(
      "<polygons><polygon width=\"0.1\" layer=\"1\"><vertex x=\"-1\" y=\"-1\"/><vertex x=\"2\" y=\"-1\"/>"
      "<vertex x=\"2\" y=\"1\"/><vertex x=\"-1\" y=\"1\"/></polygon>"
      "<polygon width=\"0.1\" layer=\"1\" pour=\"cutout\"><vertex x=\"2.5\" y=\"-1\"/><vertex x=\"3.5\" "
      "y=\"-1\"/><vertex x=\"3.5\" y=\"1\"/><vertex x=\"2.5\" y=\"1\"/></polygon></polygons>");
  polygons.readNextStartElement();
  while (XmlReadNextInElement(polygons))
    if (polygons.isStartElement())
      ReadPolygonXml(polygons, package);
  ASSERT_FALSE(polygons.hasError()) << polygons.errorString().toStdString();
  package->LinkCopperToContacts();
  auto copperCount = [&](const char* name) {
    const oContact* contact = package->FindContact(name);
    return contact->GetCustomShape() ? contact->GetCustomShape()->Count() : 0;
  };
  EXPECT_EQ(copperCount("1"), 1);
  EXPECT_EQ(copperCount("2"), 0);
  EXPECT_EQ(copperCount("3"), 0);  // under the cutout only
  EXPECT_EQ(copperCount("4"), 0);  // inside, but on another layer
}

TEST(Package, WiresMeetingOnAContactAreNotJoined)
{
  oPackage package;
  AddSmd(package, "1", 320000, 0, 1);
  AddWire(package, 0, 0, 320000, 0);
  AddWire(package, 320000, 0, 640000, 0);
  // The same run away from any contact is joined.
  AddWire(package, 0, 320000, 320000, 320000);
  AddWire(package, 320000, 320000, 640000, 320000);
  package.Optimize(cBitSet{1});
  int wires = 0;
  cObjListIterator<oAny*> it;
  for (it.Begin(package.Children()); it.Current(); it.Next())
    if (it.Current()->AsWire())
      ++wires;
  EXPECT_EQ(wires, 3);
}

// ---- copies ----

TEST(Package, CopyIntoLibraryReusesAnEqualPackage)
{
  tLibraryDrawing file;
  oLibrary& source = *file.library;
  ASSERT_FALSE(ReadPackages(source, kFullPackage).error);
  oPackage* original = source.FindPackage("SOT23");
  ASSERT_NE(original, nullptr);

  oLibrary target;
  oPackage* copy = original->CopyIntoLibrary(&target, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->GetParent(), &target);
  EXPECT_TRUE(copy->IsEqual(*original));
  EXPECT_EQ(copy->CountContacts(), 2);
  EXPECT_NE(copy->FindContact("1"), original->FindContact("1"));
  EXPECT_EQ(original->CopyIntoLibrary(&target, nullptr), copy);
  EXPECT_EQ(target.Packages().Items().size(), 1);

  // A different package of the same name in the target never gives two
  // packages of one name.
  oLibrary crowded;
  ASSERT_FALSE(ReadPackages(crowded, "<package name=\"SOT23\"/>").error);
  oPackage* second = original->CopyIntoLibrary(&crowded, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetName(), "SOT23@1");
  EXPECT_EQ(crowded.Packages().Items().size(), 2);
}

TEST(Package, CopyToBoardGoesIntoTheBoardsLibraryOfTheSameId)
{
  tLibraryDrawing file;
  oLibrary& source = *file.library;
  ASSERT_FALSE(ReadPackages(source, kFullPackage).error);
  oPackage* original = source.FindPackage("SOT23");
  tLibraryStandIn notABoard;
  EXPECT_EQ(original->CopyToBoard(&notABoard, nullptr), nullptr);

  std::unique_ptr<oDrawing> drawing;
  oBoard* board = BoardObjects::NewBoardDrawing(drawing);
  oPackage* copy = original->CopyToBoard(board, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(original->CopyToBoard(board, nullptr), copy);
  ASSERT_EQ(board->Libraries().Count(), 1);
  oLibrary* target = board->Libraries().First();
  EXPECT_EQ(copy->GetParent(), target);
  EXPECT_TRUE(target->GetLibraryId() == source.GetLibraryId());
  EXPECT_EQ(target->Packages().Items().size(), 1);
}

TEST(Package, KindAnswers)
{
  oPackage package;
  EXPECT_EQ(package.GetFileSuffix(), ".fpt");
  EXPECT_EQ(package.GetClassName(), "Package");
  EXPECT_EQ(package.AsPackage(), &package);
  oSmd* smd = AddSmd(package, "1", 0, 0);
  EXPECT_EQ(GetOwningPackage(smd), &package);
  EXPECT_EQ(GetOwningPackage(&package), nullptr);
  EXPECT_TRUE(package.IsOnLayer(1));
  EXPECT_FALSE(package.IsOnLayer(16));
}

TEST(Package, AfterChangeMarksThePackageForASelectionWrite)
{
  tLibraryDrawing file;
  ASSERT_FALSE(ReadPackages(*file.library, kFullPackage + "<package name=\"OTHER\"/>").error);
  oPackage* package = file.library->FindPackage("SOT23");
  package->AfterChange();
  EXPECT_TRUE(file.library->HasFlags(0x400));
  EXPECT_TRUE(package->FindContact("2")->HasFlags(OBJ_SELECTED));

  QString text;
  cXmlWriter writer(&text, true);
  cObjListIterator<oAny*> it;
  for (it.Begin(file.library->Packages()); it.Current(); it.Next())
    it.Current()->WriteXml(writer);
  writer.flush();
  EXPECT_EQ(text.toStdString(), kFullPackage.toStdString());
}
