// Libraries: library files loaded and saved through the round-trip tool,
// load errors, the embedded <library> element of designs, lookups, use
// queries and the removal cascade of embedded libraries.

#include "drawingtext.h"
#include "testenv.h"

#include "o_device.h"
#include "o_deviceset.h"
#include "o_drawin.h"
#include "o_library.h"
#include "o_package.h"
#include "o_package3d.h"
#include "o_pin.h"
#include "o_smd.h"
#include "o_symbol.h"
#include "parsexml.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <memory>

extern "C" {
int talvo_test_app_kind = 1;
}

using namespace TalvoTest;

namespace
{
QString FixturePath()
{
  return QStringLiteral(TALVO_TEST_DATA_DIR "/library/roundtrip.lbr");
}

QString FixtureText()
{
  return QString::fromUtf8(ReadFile(FixturePath()));
}

std::string S(const QString& text)
{
  return text.toStdString();
}

// The fixture with one piece of text replaced (the replaced text must occur).
QString FixtureWith(const QString& from, const QString& to)
{
  QString text = FixtureText();
  EXPECT_TRUE(text.contains(from)) << S(from);
  return text.replace(from, to);
}

// A design stand-in that holds embedded libraries, inside a drawing (whose
// layer table the readers consult).
class tDesign : public oAny
{
public:
  std::shared_ptr<oDrawing> drawing = std::make_shared<oDrawing>();  // goes last

  tDesign() : oAny(nullptr) { SetParent(drawing.get()); }
  tDesign(const tDesign& other) : oAny(other) {}
  oAny* Duplicate() const override { return new tDesign(*this); }
  void Exchange(oAny&) override {}
  QString GetClassName() const override { return QStringLiteral("Design"); }
  bool Empty(int) const override { return libraries.IsEmpty(); }
  void WriteXml(cXmlWriter& writer) const override
  {
    cObjListIterator<oAny*> it;
    for (it.Begin(libraries); it.Current(); it.Next())
      it.Current()->WriteXml(writer);
  }
  cObjListBase* FindList(const oAny* child) override { return child && child->AsLibrary() ? &libraries : nullptr; }
  void RemoveChild(oAny* child, bool) override
  {
    libraries.Take(static_cast<oLibrary*>(child));
    removed.emplace_back(child);
  }

  cObjList<oLibrary*> libraries;
  std::vector<std::shared_ptr<oAny>> removed;
};

struct tEmbeddedRead
{
  oLibrary* library = nullptr;
  bool error = false;
  QString report;
};

// Reads every <library> element under a root element into the design.
tEmbeddedRead ReadEmbedded(tDesign& design, const QString& libraries, const QString& version = "9.5.1")
{
  tEmbeddedRead result;
  cXmlReader reader(QStringLiteral("<libraries>") + libraries + QStringLiteral("</libraries>"));
  reader.SetFileVersion(version);
  reader.readNextStartElement();
  while (XmlReadNextInElement(reader))
    if (reader.isStartElement())
      result.library = XmlReadLibrary(reader, &design, tFileLocation());
  result.error = reader.hasError();
  result.report = XmlGetReport(reader);
  return result;
}

// The body of the fixture's <library> element (without the element itself).
QString FixtureLibraryBody()
{
  const QString text = FixtureText();
  const int start = text.indexOf(QStringLiteral("<library>\n")) + 10;
  const int end = text.indexOf(QStringLiteral("</library>\n"));
  return text.mid(start, end - start);
}

QString WriteLibrary(const oLibrary& library, bool packagesOnly, cXmlWriter* useWriter = nullptr)
{
  QString text;
  cXmlWriter writer(&text, false);
  XmlWriteLibrary(library, useWriter ? *useWriter : writer, packagesOnly);
  (useWriter ? *useWriter : writer).flush();
  return text;
}
}  // namespace

// ---- Library files ----

TEST(LibraryFile, HandWrittenFileRoundTripsByteForByteThroughTheTool)
{
  const QString out = NewTempDir() + QStringLiteral("/roundtrip.lbr");
  const tRunResult run = RunProgram(QStringLiteral("tests/talvo-roundtrip"), {FixturePath(), out});
  ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
  EXPECT_EQ(run.out.toStdString(), "");
  EXPECT_EQ(ReadFile(out).toStdString(), ReadFile(FixturePath()).toStdString());
}

TEST(LibraryFile, LoadedLibraryHoldsTheAssetsAndTakesItsNameFromTheFile)
{
  tLoadedDrawing loaded = DrawingFromText(FixtureText(), QStringLiteral("/somewhere/roundtrip.lbr"));
  ASSERT_TRUE(loaded.drawing) << S(loaded.report);
  EXPECT_EQ(S(loaded.report), "");
  oLibrary* library = loaded.drawing->GetLibrary();
  ASSERT_TRUE(library);

  EXPECT_TRUE(library->IsLibraryFile());
  EXPECT_TRUE(library->StoredLibraryId().IsEmpty());
  EXPECT_EQ(S(library->GetName()), "roundtrip");
  EXPECT_EQ(S(library->GetLibraryId().GetName()), "roundtrip");
  EXPECT_EQ(S(library->GetDescription()), "Hand-made library for the round trip & its checks");
  EXPECT_EQ(library->Packages().Count(), 2);
  EXPECT_EQ(library->Packages3d().Count(), 1);
  EXPECT_EQ(library->Symbols().Count(), 2);
  EXPECT_EQ(library->DeviceSets().Count(), 3);

  oDeviceSet* resistors = library->FindDeviceSet(QStringLiteral("R"));
  ASSERT_TRUE(resistors);
  oDevice* chip = resistors->FindDevice(QStringLiteral("0805"));
  ASSERT_TRUE(chip);
  EXPECT_EQ(chip->GetPackage(), library->FindPackage(QStringLiteral("R0805")));
  ASSERT_EQ(chip->Packages3d().size(), 1);
  EXPECT_EQ(chip->Packages3d().first(), library->FindPackage3dByName(QStringLiteral("R0805_3D")));
  oPackage3d* model = library->FindPackage3dByName(QStringLiteral("R0805_3D"));
  ASSERT_TRUE(model);
  EXPECT_TRUE(model->HasPackageInstance(library->FindPackage(QStringLiteral("R0805"))));
  EXPECT_EQ(library->FindPackage(QStringLiteral("r0805")), nullptr);  // names compare exactly
}

TEST(LibraryFile, LoadingNeverMarksAManagedAssetAsLocallyModified)
{
  tLoadedDrawing loaded = DrawingFromText(FixtureText(), QStringLiteral("roundtrip.lbr"));
  ASSERT_TRUE(loaded.drawing) << S(loaded.report);
  const oLibrary* library = loaded.drawing->GetLibrary();
  ASSERT_TRUE(library);

  const struct
  {
    oLibraryAsset* asset;
    bool modified;  // as the file says
  } assets[] = {
      {library->FindPackage(QStringLiteral("R0805")), false},
      {library->FindPackage(QStringLiteral("DIL2")), true},
      {library->FindSymbol(QStringLiteral("RES")), false},
      {library->FindSymbol(QStringLiteral("SUPPLY")), true},
      {library->FindDeviceSet(QStringLiteral("R")), false},
      {library->FindDeviceSet(QStringLiteral("VCC")), false},
  };
  for (const auto& a : assets)
  {
    ASSERT_TRUE(a.asset);
    SCOPED_TRACE(S(a.asset->GetName()));
    EXPECT_EQ(a.asset->IsLocallyModified(), a.modified);
  }
  const oPackage3d* model = library->FindPackage3dByName(QStringLiteral("R0805_3D"));
  ASSERT_TRUE(model);
  EXPECT_FALSE(model->IsLocallyModified());
  EXPECT_EQ(DrawingToText(*loaded.drawing), FixtureText());
}

TEST(LibraryFile, DeviceWithMissingPackageStopsTheLoadWithTheReferenceError)
{
  const QString in = NewTempDir() + QStringLiteral("/missing.lbr");
  ASSERT_TRUE(WriteFile(in, FixtureWith(QStringLiteral("<device name=\"TH\" package=\"DIL2\">"),
                                        QStringLiteral("<device name=\"TH\" package=\"NOPE\">"))
                                .toUtf8()));
  const QString out = NewTempDir() + QStringLiteral("/out.lbr");
  const tRunResult run = RunProgram(QStringLiteral("tests/talvo-roundtrip"), {in, out});
  EXPECT_EQ(run.exitCode, 1);
  const QString report = QString::fromUtf8(run.out);
  EXPECT_TRUE(report.contains(QStringLiteral("Error:"))) << S(report);
  EXPECT_TRUE(report.contains(QStringLiteral("attribute 'package' references undefined object 'NOPE' in tag <device>")))
      << S(report);
  EXPECT_FALSE(QFile::exists(out));
}

TEST(LibraryFile, ReferencesResolveOnlyBackwards)
{
  // The device set moved in front of the packages: its device's package is
  // not read yet.
  QString text = FixtureText();
  const int setsStart = text.indexOf(QStringLiteral("<devicesets>\n"));
  const int setsEnd = text.indexOf(QStringLiteral("</devicesets>\n")) + 14;
  const QString sets = text.mid(setsStart, setsEnd - setsStart);
  text.remove(setsStart, setsEnd - setsStart);
  text.insert(text.indexOf(QStringLiteral("<packages>\n")), sets);

  tLoadedDrawing loaded = DrawingFromText(text, QStringLiteral("moved.lbr"));
  EXPECT_FALSE(loaded.drawing);
  EXPECT_TRUE(loaded.report.contains(QStringLiteral("references undefined object"))) << S(loaded.report);
}

TEST(LibraryFile, UnknownAttributesAndElementsAreReportedAndSkipped)
{
  QString text = FixtureWith(QStringLiteral("<packages>\n"), QStringLiteral("<odd/>\n<packages kind=\"x\">\n"));
  text.replace(QStringLiteral("<library>"), QStringLiteral("<library urn=\"urn:x\">"));
  text.replace(QStringLiteral("<symbols>\n"), QStringLiteral("<symbols>\n<package name=\"LOST\">\n</package>\n"));

  tLoadedDrawing loaded = DrawingFromText(text, QStringLiteral("odd.lbr"));
  ASSERT_TRUE(loaded.drawing) << S(loaded.report);
  EXPECT_TRUE(loaded.report.contains(QStringLiteral("unknown attribute 'urn' in tag <library>"))) << S(loaded.report);
  EXPECT_TRUE(loaded.report.contains(QStringLiteral("skipped unexpected tag <odd>"))) << S(loaded.report);
  EXPECT_TRUE(loaded.report.contains(QStringLiteral("unknown attribute 'kind' in tag <packages>")))
      << S(loaded.report);
  EXPECT_TRUE(loaded.report.contains(QStringLiteral("skipped unexpected tag <package>"))) << S(loaded.report);
  EXPECT_EQ(loaded.drawing->GetLibrary()->FindPackage(QStringLiteral("LOST")), nullptr);
  // The library element of a library file is written without attributes.
  EXPECT_EQ(DrawingToText(*loaded.drawing), FixtureText());
}

TEST(LibraryFile, GatesAndDevicesAreWrittenEvenWhenEmpty)
{
  const QString text = FixtureWith(
      QStringLiteral("<deviceset name=\"EMPTY\">\n<gates>\n</gates>\n<devices>\n</devices>\n</deviceset>\n"),
      QStringLiteral("<deviceset name=\"EMPTY\">\n</deviceset>\n"));
  EXPECT_EQ(RoundTripText(text, nullptr, QStringLiteral("empty.lbr")), FixtureText());
}

TEST(LibraryFile, FilesBefore87GetPackageInstancesFromTheDevices)
{
  QString text = FixtureWith(QStringLiteral("<packageinstances>\n<packageinstance name=\"R0805\"/>\n</packageinstances>\n"),
                             QString());
  text.replace(QStringLiteral("<talvo version=\"9.5.1\">"), QStringLiteral("<talvo version=\"8.6\">"));
  tLoadedDrawing loaded = DrawingFromText(text, QStringLiteral("old.lbr"));
  ASSERT_TRUE(loaded.drawing) << S(loaded.report);
  const oLibrary* library = loaded.drawing->GetLibrary();
  const oPackage3d* model = library->FindPackage3dByName(QStringLiteral("R0805_3D"));
  ASSERT_TRUE(model);
  EXPECT_TRUE(model->HasPackageInstances());
  ASSERT_EQ(model->PackageInstances().size(), 1);
  EXPECT_EQ(model->PackageInstances().first(), library->FindPackage(QStringLiteral("R0805")));

  // A current file keeps the 3D package without instances as it is.
  text.replace(QStringLiteral("<talvo version=\"8.6\">"), QStringLiteral("<talvo version=\"9.5.1\">"));
  tLoadedDrawing current = DrawingFromText(text, QStringLiteral("new.lbr"));
  ASSERT_TRUE(current.drawing) << S(current.report);
  EXPECT_TRUE(current.drawing->GetLibrary()->FindPackage3dByName(QStringLiteral("R0805_3D"))->PackageInstances().isEmpty());
}

// ---- Embedded libraries ----

TEST(EmbeddedLibrary, ReadsTheIdAndWritesNameAndUrn)
{
  tDesign design;
  const tEmbeddedRead read =
      ReadEmbedded(design, QStringLiteral("<library name=\"my lib\" urn=\"urn:qnmk.talvo:library:77/3\">\n") +
                               FixtureLibraryBody() + QStringLiteral("</library>\n"));
  ASSERT_FALSE(read.error) << S(read.report);
  ASSERT_TRUE(read.library);
  EXPECT_EQ(design.libraries.Count(), 1);
  EXPECT_FALSE(read.library->IsLibraryFile());
  EXPECT_EQ(S(read.library->GetName()), "my lib");  // taken as written
  EXPECT_EQ(S(read.library->GetLibraryId().GetDisplayText()), "my lib (id: urn:qnmk.talvo:library:77/3)");

  QString text;
  cXmlWriter writer(&text, false);
  read.library->WriteXml(writer);
  writer.flush();
  EXPECT_EQ(S(text), S(QStringLiteral("<library name=\"my lib\" urn=\"urn:qnmk.talvo:library:77/3\">\n") +
                       FixtureLibraryBody() + QStringLiteral("</library>\n")));
  EXPECT_TRUE(writer.WroteLibraryIds);
  EXPECT_TRUE(writer.Wrote3dPackages);
}

TEST(EmbeddedLibrary, ReadingErrorsStopTheReading)
{
  const QString body = QStringLiteral("<symbols>\n<symbol name=\"S\">\n</symbol>\n</symbols>\n");
  const struct
  {
    const char* name;
    QString libraries;
    const char* error;
  } cases[] = {
      {"no name", QStringLiteral("<library>") + body + QStringLiteral("</library>"),
       "Invalid/missing library reference in tag <library>"},
      {"only a URN", QStringLiteral("<library urn=\"urn:qnmk.talvo:library:1/1\">") + body + "</library>",
       "Invalid/missing library reference in tag <library>"},
      {"same URN twice",
       QStringLiteral("<library name=\"A\" urn=\"urn:qnmk.talvo:library:1/1\">") + body +
           "</library><library name=\"B\" urn=\"URN:qnmk.talvo:library:1/1\">" + body + "</library>",
       "Redefinition of library 'B (id: URN:qnmk.talvo:library:1/1)' in tag <library>"},
      {"same name twice", QStringLiteral("<library name=\"A\">") + body + "</library><library name=\"a\">" + body +
                              "</library>",
       "Redefinition of library 'a' in tag <library>"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    tDesign design;
    const tEmbeddedRead read = ReadEmbedded(design, c.libraries);
    EXPECT_TRUE(read.error);
    EXPECT_TRUE(read.report.contains(QLatin1String(c.error))) << S(read.report);
    EXPECT_LE(design.libraries.Count(), 1);
  }

  // The same name under different URNs is no redefinition; an empty library
  // is dropped silently.
  tDesign design;
  const tEmbeddedRead read =
      ReadEmbedded(design, QStringLiteral("<library name=\"A\" urn=\"urn:qnmk.talvo:library:1/1\">") + body +
                               "</library><library name=\"A\" urn=\"urn:qnmk.talvo:library:2/1\">" + body +
                               "</library><library name=\"EMPTY\"><packages/></library>");
  EXPECT_FALSE(read.error) << S(read.report);
  EXPECT_EQ(S(read.report), "");
  EXPECT_EQ(design.libraries.Count(), 2);
  EXPECT_EQ(read.library, nullptr);
}

TEST(EmbeddedLibrary, PackagesOnlyAndOlderFormatWriting)
{
  tDesign design;
  const tEmbeddedRead read = ReadEmbedded(
      design, QStringLiteral("<library name=\"LIB\">\n") + FixtureLibraryBody() + QStringLiteral("</library>\n"));
  ASSERT_TRUE(read.library) << S(read.report);

  const QString packagesOnly = WriteLibrary(*read.library, true);
  EXPECT_TRUE(packagesOnly.contains(QStringLiteral("<packages>\n")));
  EXPECT_TRUE(packagesOnly.contains(QStringLiteral("<packages3d>\n")));
  EXPECT_FALSE(packagesOnly.contains(QStringLiteral("<symbols>")));
  EXPECT_FALSE(packagesOnly.contains(QStringLiteral("<devicesets>")));

  // Without 3D packages there is no packages3d element.
  oLibrary plain(&design);
  plain.SetLibraryId(tLibraryId(QString(), QStringLiteral("P")));
  EXPECT_EQ(S(WriteLibrary(plain, false)), "<library name=\"P\">\n<packages>\n</packages>\n<symbols>\n</symbols>\n"
                                           "<devicesets>\n</devicesets>\n</library>\n");

  // Older format: unique names, no URNs.
  const struct
  {
    const char* name;
    const char* urn;
    const char* written;
  } libraries[] = {{"LIB", "urn:qnmk.talvo:library:1/1", "LIB"},
                   {"LIB", "urn:qnmk.talvo:library:2/1", "LIB@1"},
                   {"LIB", "urn:qnmk.talvo:library:3/1", "LIB@2"},
                   {"X@1", "urn:qnmk.talvo:library:4/1", "X@1"},
                   {"X@1", "urn:qnmk.talvo:library:5/1", "X@2"}};
  QString text;
  cXmlWriter writer(&text, false);
  writer.LegacyLibraries = true;
  for (const auto& l : libraries)
  {
    SCOPED_TRACE(l.written);
    oLibrary library(&design);
    library.SetLibraryId(tLibraryId(QLatin1String(l.urn), QLatin1String(l.name)));
    text.clear();
    XmlWriteLibrary(library, writer, true);
    writer.flush();
    EXPECT_TRUE(text.startsWith(QStringLiteral("<library name=\"%1\">\n").arg(QLatin1String(l.written)))) << S(text);
    EXPECT_EQ(S(writer.GetLibraryName(QLatin1String(l.name), QLatin1String(l.urn))), l.written);
  }
}

TEST(EmbeddedLibrary, RemovingTheLastDeviceSetTakesUnusedAssetsAndTheLibrary)
{
  tDesign design;
  const tEmbeddedRead read = ReadEmbedded(
      design, QStringLiteral("<library name=\"LIB\">\n") + FixtureLibraryBody() + QStringLiteral("</library>\n"));
  oLibrary* library = read.library;
  ASSERT_TRUE(library) << S(read.report);

  library->RemoveChild(library->FindDeviceSet(QStringLiteral("EMPTY")), false);
  library->RemoveChild(library->FindDeviceSet(QStringLiteral("R")), false);
  EXPECT_EQ(library->FindSymbol(QStringLiteral("RES")), nullptr);
  EXPECT_EQ(library->FindPackage(QStringLiteral("R0805")), nullptr);
  EXPECT_EQ(library->FindPackage(QStringLiteral("DIL2")), nullptr);
  EXPECT_EQ(library->FindPackage3dByName(QStringLiteral("R0805_3D")), nullptr);
  EXPECT_TRUE(library->FindSymbol(QStringLiteral("SUPPLY")));  // still used by VCC
  EXPECT_EQ(design.libraries.Count(), 1);

  library->RemoveChild(library->FindDeviceSet(QStringLiteral("VCC")), false);
  EXPECT_TRUE(library->Empty());
  EXPECT_EQ(design.libraries.Count(), 0);
}

// ---- Lookups and queries ----

class LibraryQueries : public ::testing::Test
{
protected:
  void SetUp() override
  {
    loaded = DrawingFromText(FixtureText(), QStringLiteral("roundtrip.lbr"));
    ASSERT_TRUE(loaded.drawing) << S(loaded.report);
    library = loaded.drawing->GetLibrary();
    ASSERT_TRUE(library);
  }

  tLoadedDrawing loaded;
  oLibrary* library = nullptr;
};

TEST_F(LibraryQueries, FindAssetByFileName)
{
  const struct
  {
    const char* name;
    const char* found;  // null: nothing
    const char* kind;
  } cases[] = {
      {"r.dev", "R", "Device"},          {"res.SYM", "RES", "Symbol"},      {"r0805.fpt", "R0805", "Footprint"},
      {"dil2.pac", "DIL2", "Footprint"}, {"r0805_3d.p3d", "R0805_3D", "3D Package"},
      {"nope.dev", nullptr, ""},         {"res", nullptr, ""},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    QString kind;
    oAny* found = library->FindAssetByFileName(QLatin1String(c.name), &kind);
    if (!c.found)
    {
      EXPECT_EQ(found, nullptr);
      continue;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(S(found->GetName()), c.found);
    EXPECT_EQ(S(kind), c.kind);
  }

  // Without a known suffix the name is looked up in the kind being edited.
  loaded.drawing->SetEditedObject(library->FindSymbol(QStringLiteral("SUPPLY")));
  QString kind;
  EXPECT_EQ(library->FindAssetByFileName(QStringLiteral("res"), &kind), library->FindSymbol(QStringLiteral("RES")));
  EXPECT_EQ(S(kind), "Symbol");
  EXPECT_EQ(library->FindAssetByFileName(QStringLiteral("res.xyz"), &kind), nullptr);
}

TEST_F(LibraryQueries, UrnLookups)
{
  QString kind;
  EXPECT_EQ(library->FindAnyAsset(QStringLiteral("urn:qnmk.talvo:component:4001/9"), false, &kind),
            library->FindDeviceSet(QStringLiteral("R")));
  EXPECT_EQ(S(kind), "Device");
  EXPECT_EQ(library->FindAnyAsset(QStringLiteral("urn:qnmk.talvo:component:4001/9"), true, &kind), nullptr);
  EXPECT_EQ(library->FindAnyAsset(QStringLiteral("urn:QNMK.TALVO:SYMBOL:3001/4"), true, &kind),
            library->FindSymbol(QStringLiteral("SUPPLY")));
  EXPECT_EQ(S(kind), "Symbol");
  EXPECT_EQ(library->FindAnyAsset(QStringLiteral("urn:qnmk.talvo:package3d:2001/5"), false, &kind),
            library->FindPackage3dByName(QStringLiteral("R0805_3D")));
  EXPECT_EQ(S(kind), "3D Package");
  EXPECT_EQ(library->FindPackage3d(QStringLiteral("urn:qnmk.talvo:package3d:2001/5"), true), nullptr);
  EXPECT_EQ(library->FindPackageByUrn(QStringLiteral("urn:qnmk.talvo:footprint:1002/1"), false),
            library->FindPackage(QStringLiteral("DIL2")));
  EXPECT_EQ(library->FindAnyAssetByUrn(QStringLiteral("qnmk.talvo:footprint:1002/5"), false), nullptr);
  EXPECT_EQ(library->FindAnyAssetByName(QStringLiteral("VCC")), library->FindDeviceSet(QStringLiteral("VCC")));
}

TEST_F(LibraryQueries, UsesAndCollections)
{
  oSymbol* res = library->FindSymbol(QStringLiteral("RES"));
  oPackage* chip = library->FindPackage(QStringLiteral("R0805"));
  oPackage* dil = library->FindPackage(QStringLiteral("DIL2"));
  oPackage3d* model = library->FindPackage3dByName(QStringLiteral("R0805_3D"));
  oDeviceSet* resistors = library->FindDeviceSet(QStringLiteral("R"));
  ASSERT_TRUE(res && chip && dil && model && resistors);

  EXPECT_TRUE(library->Uses(res, false));
  EXPECT_TRUE(library->Uses(chip, false));
  EXPECT_TRUE(library->Uses(model, false));
  EXPECT_TRUE(library->Uses(res->FindPin(QStringLiteral("1")), false));
  EXPECT_TRUE(library->Uses(chip->FindContact(QStringLiteral("2")), false));

  EXPECT_EQ(library->DeviceSetsUsingPackage(dil), QVector<oDeviceSet*>{resistors});
  EXPECT_EQ(library->DeviceSetsUsingSymbol(res), QVector<oDeviceSet*>{resistors});
  EXPECT_EQ(library->DeviceSetsUsingPackage3d(model), QVector<oDeviceSet*>{resistors});
  EXPECT_EQ(library->Packages3dOfPackage(chip), QVector<oPackage3d*>{model});
  EXPECT_TRUE(library->Packages3dOfPackage(dil).isEmpty());

  library->FindPackage(QStringLiteral("DIL2"))->SetUpdateAvailable(true);
  EXPECT_EQ(library->PackagesWithUpdates(), QVector<oPackage*>{dil});
  EXPECT_TRUE(library->SymbolsWithUpdates().isEmpty());

  QVector<tDeviceVariant> variants = library->ListDeviceVariants();
  std::sort(variants.begin(), variants.end(), DeviceVariantLess);
  QStringList names;
  for (const tDeviceVariant& variant : variants)
    names << variant.fullName + QLatin1Char('|') + variant.technology;
  EXPECT_EQ(S(names.join(QLatin1Char(','))), "R 0805|,R TH|,RHP0805|HP,VCC |");
}

TEST_F(LibraryQueries, DuplicateSharesTheListsAndChangesAreUndoable)
{
  std::unique_ptr<oAny> copy(library->Duplicate());
  ASSERT_TRUE(copy->AsLibrary());
  EXPECT_TRUE(copy->AsLibrary()->Packages().SharesBlockWith(library->Packages()));
  EXPECT_TRUE(copy->IsEqual(*library));

  library->ChangeDescription(QStringLiteral("changed"));
  EXPECT_EQ(S(library->GetDescription()), "changed");
  EXPECT_FALSE(copy->IsEqual(*library));
  library->Exchange(*copy);
  EXPECT_EQ(S(library->GetDescription()), "Hand-made library for the round trip & its checks");
}
