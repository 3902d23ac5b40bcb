// 3D packages: the <package3d> element with its package instances, equality,
// copies into libraries and boards, the undoable setters and the P3D=
// parameter word.

#include "boarddrawing.h"
#include "o_drawin.h"
#include "o_library.h"
#include "o_package.h"
#include "o_package3d.h"
#include "parsexml.h"
#include "undofixture.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
struct tRead
{
  QStringList warnings;
  bool error = false;
  QString errorText;
  QString written;
};

// Reads the packages, then the 3D packages, into the library with one reader
// (as the library reader does), then writes the library's 3D packages.
tRead ReadLibraryContent(oLibrary& library, const QString& packages, const QString& packages3d)
{
  tRead result;
  cXmlReader reader("<library><packages>" + packages + "</packages><packages3d>" + packages3d +
                    "</packages3d></library>");
  reader.readNextStartElement();
  while (XmlReadNextInElement(reader))
  {
    if (!reader.isStartElement())
      continue;
    const bool threeD = reader.name() == QLatin1String("packages3d");
    while (XmlReadNextInElement(reader))
      if (reader.isStartElement())
      {
        if (threeD)
          XmlReadPackage3d(reader, &library);
        else
          XmlReadPackage(reader, &library);
      }
  }
  result.warnings = reader.Warnings;
  result.error = reader.hasError();
  result.errorText = reader.errorString();
  cXmlWriter writer(&result.written, false);
  cObjListIterator<oPackage3d*> it;
  for (it.Begin(library.Packages3d()); it.Current(); it.Next())
    it.Current()->WriteXml(writer);
  writer.flush();
  return result;
}

const QString kPackages = QStringLiteral("<package name=\"SOT23\"/><package name=\"SOT23-W\"/><package name=\"SO8\"/>");

oPackage3d* First3d(oLibrary& library) { return library.Packages3d().First(); }
}  // namespace

TEST(Package3dXml, RoundTripsByteForByte)
{
  const QString text = QStringLiteral(
      "<package3d name=\"SOT23-BODY\" urn=\"urn:qnmk.talvo:package3d:0f1e/4\" locally_modified=\"yes\" "
      "type=\"model\" library_version=\"12\" library_locally_modified=\"yes\">\n"
      "<description>Moulded &lt;i&gt;body&lt;/i&gt; &amp; leads</description>\n"
      "<packageinstances>\n"
      "<packageinstance name=\"SOT23-W\"/>\n"
      "<packageinstance name=\"SOT23\"/>\n"
      "</packageinstances>\n"
      "</package3d>\n"
      "<package3d urn=\"urn:qnmk.talvo:package3d:aaaa/1\">\n"
      "</package3d>\n");
  oLibrary library;
  const tRead read = ReadLibraryContent(library, kPackages, text);
  ASSERT_FALSE(read.error) << read.errorText.toStdString();
  EXPECT_TRUE(read.warnings.isEmpty()) << read.warnings.join("\n").toStdString();
  EXPECT_EQ(read.written.toStdString(), text.toStdString());
  oPackage3d* first = First3d(library);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetVersion(), 4);
  EXPECT_EQ(first->GetType(), "model");
  ASSERT_EQ(first->PackageInstances().size(), 2);
  EXPECT_EQ(first->PackageInstances().at(0), library.FindPackage("SOT23-W"));
}

TEST(Package3dXml, NamesAreUpperCasedAndDefaultsLeftOut)
{
  oLibrary library;
  const tRead read = ReadLibraryContent(
      library, kPackages, "<package3d name=\"body\" urn=\"urn:x:1\" locally_modified=\"no\" type=\"\"/>");
  ASSERT_FALSE(read.error);
  EXPECT_EQ(read.written, "<package3d name=\"BODY\" urn=\"urn:x:1\">\n</package3d>\n");
}

TEST(Package3dXml, PackageInstancesElementIsKeptEvenWhenEmpty)
{
  oLibrary library;
  const tRead read =
      ReadLibraryContent(library, kPackages,
                         "<package3d urn=\"urn:x:1\"><packageinstances/></package3d><package3d urn=\"urn:x:2\"/>");
  ASSERT_FALSE(read.error);
  EXPECT_EQ(read.written, "<package3d urn=\"urn:x:1\">\n<packageinstances>\n</packageinstances>\n</package3d>\n"
                          "<package3d urn=\"urn:x:2\">\n</package3d>\n");
}

TEST(Package3dXml, ReadingProblems)
{
  struct tCase
  {
    const char* text;
    bool error;
    const char* message;
    int count;  // 3D packages in the library afterwards
  };
  const tCase cases[] = {
      {"<package3d name=\"A\"/>", true, "invalid/missing attribute 'urn' in tag <package3d>", 0},
      {"<package3d urn=\"urn:q:p3d:1/2\"/><package3d urn=\"urn:q:p3d:1/3\"/>", true,
       "redefinition of name 'urn:q:p3d:1/3' in tag <package3d>", 1},
      {"<package3d urn=\"urn:q:p3d:1/2\"/><package3d urn=\"urn:q:p3d:2/2\"/>", false, "", 2},
      {"<package3d urn=\"u\"><packageinstances><packageinstance name=\"SO8\"/><packageinstance name=\"so8\"/>"
       "</packageinstances></package3d>",
       false, "ignoring redefinition of SO8 in tag <packageinstance>", 1},
      {"<package3d urn=\"u\"><packageinstances><packageinstance name=\"QFN\"/></packageinstances></package3d>",
       true, "attribute 'name' references undefined object 'QFN' in tag <packageinstance>", 0},
      {"<package3d urn=\"u\"><packageinstances><packageinstance/></packageinstances></package3d>", true,
       "invalid/missing attribute 'name' in tag <packageinstance>", 0},
      {"<package3d urn=\"u\" colour=\"red\" library_version=\"v\"><model/></package3d>", false,
       "invalid value 'v' for attribute 'library_version' in tag <package3d>", 1},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.text);
    oLibrary library;
    const tRead read = ReadLibraryContent(library, kPackages, QString::fromUtf8(c.text));
    EXPECT_EQ(read.error, c.error);
    const QString all = read.errorText + "\n" + read.warnings.join("\n");
    EXPECT_TRUE(all.contains(QString::fromUtf8(c.message))) << all.toStdString();
    EXPECT_EQ(library.Packages3d().Items().size(), c.count);
  }
}

TEST(Package3dXml, UnexpectedContentGivesWarningsOnly)
{
  oLibrary library;
  const tRead read = ReadLibraryContent(
      library, kPackages,
      "<package3d urn=\"u\" colour=\"red\"><model/><packageinstances x=\"1\"><packageinstance name=\"SO8\" y=\"2\">"
      "<z/></packageinstance><other/></packageinstances></package3d>");
  ASSERT_FALSE(read.error);
  const QString all = read.warnings.join("\n");
  for (const char* expected :
       {"unknown attribute 'colour' in tag <package3d>", "skipped unexpected tag <model>",
        "unknown attribute 'x' in tag <packageinstances>", "unknown attribute 'y' in tag <packageinstance>",
        "skipped unexpected tag <z>", "skipped unexpected tag <other>"})
    EXPECT_TRUE(all.contains(QString::fromUtf8(expected))) << expected << "\n" << all.toStdString();
  ASSERT_EQ(First3d(library)->PackageInstances().size(), 1);
}

TEST(Package3d, EqualityIgnoresTheOrderOfPackageInstances)
{
  oLibrary library;
  ASSERT_FALSE(ReadLibraryContent(library, kPackages,
                                  "<package3d urn=\"u\"><packageinstances><packageinstance name=\"SO8\"/>"
                                  "<packageinstance name=\"SOT23\"/></packageinstances></package3d>")
                   .error);
  oPackage3d* original = First3d(library);
  std::unique_ptr<oPackage3d> reordered(static_cast<oPackage3d*>(original->Duplicate()));
  std::swap(reordered->PackageInstances()[0], reordered->PackageInstances()[1]);
  EXPECT_TRUE(original->IsEqual(*reordered));

  std::unique_ptr<oPackage3d> shorter(static_cast<oPackage3d*>(original->Duplicate()));
  shorter->PackageInstances().removeLast();
  EXPECT_FALSE(original->IsEqual(*shorter));
  EXPECT_FALSE(shorter->IsEqual(*original));

  std::unique_ptr<oPackage3d> other(static_cast<oPackage3d*>(original->Duplicate()));
  other->PackageInstances()[1] = library.FindPackage("SOT23-W");
  EXPECT_FALSE(original->IsEqual(*other));

  std::unique_ptr<oPackage3d> typed(static_cast<oPackage3d*>(original->Duplicate()));
  typed->SetType("model");
  EXPECT_FALSE(original->IsEqual(*typed));

  std::unique_ptr<oPackage3d> withoutFlag(static_cast<oPackage3d*>(original->Duplicate()));
  withoutFlag->SetHasPackageInstances(false);
  EXPECT_FALSE(original->IsEqual(*withoutFlag));

  std::unique_ptr<oPackage3d> newer(static_cast<oPackage3d*>(original->Duplicate()));
  newer->SetUrn("u/2");
  EXPECT_FALSE(original->IsEqual(*newer));
}

TEST(Package3d, CopyIntoAnotherLibraryBringsItsPackages)
{
  oLibrary source;
  ASSERT_FALSE(ReadLibraryContent(source, "<package name=\"SO8\"><smd name=\"1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" "
                                          "layer=\"1\"/></package>",
                                  "<package3d name=\"B\" urn=\"urn:q:p3d:9/1\"><packageinstances>"
                                  "<packageinstance name=\"SO8\"/></packageinstances></package3d>")
                   .error);
  oPackage3d* original = First3d(source);

  oLibrary target;
  oPackage3d* copy = original->CopyIntoLibrary(&target, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->GetParent(), &target);
  ASSERT_EQ(copy->PackageInstances().size(), 1);
  EXPECT_EQ(copy->PackageInstances().at(0), target.FindPackage("SO8"));
  EXPECT_NE(copy->PackageInstances().at(0), source.FindPackage("SO8"));
  EXPECT_TRUE(copy->IsEqual(*original));

  // Copying again finds the equal copy.
  EXPECT_EQ(original->CopyIntoLibrary(&target, nullptr), copy);
  EXPECT_EQ(target.Packages3d().Items().size(), 1);
  EXPECT_EQ(target.Packages().Items().size(), 1);

  // A different 3D package of the same URN left in the target: the copy
  // gets a URN of its own, never one differing only in version.
  oLibrary crowded;
  ASSERT_FALSE(ReadLibraryContent(crowded, "", "<package3d name=\"OTHER\" urn=\"urn:q:p3d:9/3\"/>").error);
  oPackage3d* second = original->CopyIntoLibrary(&crowded, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetUrn(), "urn:q:p3d:9@1/1");
  EXPECT_EQ(crowded.Packages3d().Items().size(), 2);
}

TEST(Package3d, CopyToBoardTwiceInsertsOnce)
{
  oLibrary source;
  ASSERT_FALSE(ReadLibraryContent(source, kPackages, "<package3d name=\"B\" urn=\"urn:q:p3d:9/1\"/>").error);
  oPackage3d* original = First3d(source);
  oLibrary notABoard;
  EXPECT_EQ(original->CopyToBoard(&notABoard, nullptr), nullptr);

  std::unique_ptr<oDrawing> drawing;
  oBoard* board = BoardObjects::NewBoardDrawing(drawing);
  oPackage3d* first = original->CopyToBoard(board, nullptr);
  oPackage3d* second = original->CopyToBoard(board, nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  ASSERT_EQ(board->Libraries().Count(), 1);
  EXPECT_EQ(first->GetParent(), board->Libraries().First());
  EXPECT_EQ(board->Libraries().First()->Packages3d().Items().size(), 1);
}

TEST(Package3d, SettersChangeOnlyWhatDiffersAndUndo)
{
  oDrawing drawing;
  oLibrary* library = new oLibrary(&drawing);
  drawing.SetContent(library);
  TalvoTest::tUndoRecording undo(drawing);
  cUndoHandler& handler = undo.handler;
  oPackage3d* package3d = new oPackage3d(library);
  package3d->SetName("A");
  package3d->SetUrn("urn:x:1/1");
  package3d->SetDescription("old");
  library->AddChild(package3d);

  struct tCase
  {
    const char* what;
    std::function<bool()> change;
    std::function<QString()> value;
    QString before;
    QString after;
  };
  const tCase cases[] = {
      {"name", [&] { return package3d->ChangeName("B"); }, [&] { return package3d->GetName(); }, "A", "B"},
      {"same name", [&] { return package3d->ChangeName("A"); }, [&] { return package3d->GetName(); }, "A", "A"},
      {"description case", [&] { return package3d->ChangeDescription("OLD"); },
       [&] { return package3d->GetDescription(); }, "old", "OLD"},
      {"same description", [&] { return package3d->ChangeDescription("old"); },
       [&] { return package3d->GetDescription(); }, "old", "old"},
      {"urn", [&] { return package3d->ChangeUrn("urn:x:1/2"); }, [&] { return package3d->GetUrn(); },
       "urn:x:1/1", "urn:x:1/2"},
      {"same urn", [&] { return package3d->ChangeUrn("urn:x:1/1"); }, [&] { return package3d->GetUrn(); },
       "urn:x:1/1", "urn:x:1/1"},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    const int counter = handler.GetChangeCounter();
    undo.Step([&] { EXPECT_TRUE(c.change()); }, QString::fromLatin1(c.what));
    EXPECT_EQ(c.value(), c.after);
    EXPECT_EQ(handler.GetChangeCounter() != counter, c.before != c.after);
    if (c.before != c.after)
    {
      handler.Undo();
      EXPECT_EQ(c.value(), c.before);
    }
  }
}

TEST(Package3d, Exchange)
{
  oPackage3d a;
  a.SetName("A");
  a.SetUrn("urn:a/1");
  a.SetType("model");
  oPackage3d b;
  b.SetName("B");
  b.SetUrn("urn:b/2");
  b.SetHasPackageInstances(true);
  a.Exchange(b);
  EXPECT_EQ(a.GetName(), "B");
  EXPECT_EQ(a.GetUrn(), "urn:b/2");
  EXPECT_TRUE(a.HasPackageInstances());
  EXPECT_TRUE(a.GetType().isEmpty());
  EXPECT_EQ(b.GetName(), "A");
  EXPECT_EQ(b.GetType(), "model");
  EXPECT_FALSE(b.HasPackageInstances());
}

TEST(Package3d, AfterChangeMarksItsLibraryAndPackages)
{
  oLibrary library;
  ASSERT_FALSE(ReadLibraryContent(library, kPackages,
                                  "<package3d urn=\"u\"><packageinstances><packageinstance name=\"SO8\"/>"
                                  "</packageinstances></package3d>")
                   .error);
  First3d(library)->AfterChange();
  EXPECT_TRUE(First3d(library)->HasFlags(OBJ_SELECTED));
  EXPECT_TRUE(library.HasFlags(0x400));
  EXPECT_TRUE(library.FindPackage("SO8")->HasFlags(OBJ_SELECTED));
  EXPECT_FALSE(library.FindPackage("SOT23")->HasFlags(OBJ_SELECTED));

  // A selection write then holds the 3D package and its footprint only.
  QString text;
  cXmlWriter writer(&text, true);
  cObjListIterator<oAny*> it;
  for (it.Begin(library.Packages()); it.Current(); it.Next())
    it.Current()->WriteXml(writer);
  First3d(library)->WriteXml(writer);
  writer.flush();
  EXPECT_EQ(text, "<package name=\"SO8\">\n</package>\n<package3d urn=\"u\">\n<packageinstances>\n"
                  "<packageinstance name=\"SO8\"/>\n</packageinstances>\n</package3d>\n");
}

TEST(Package3d, KindAnswersAndEditableStatus)
{
  oPackage3d package3d;
  EXPECT_EQ(package3d.GetFileSuffix(), ".p3d");
  EXPECT_EQ(package3d.GetClassName(), "Package3d");
  EXPECT_EQ(package3d.AsPackage3d(), &package3d);
  EXPECT_EQ(package3d.AsLibraryAsset(), nullptr);
  EXPECT_EQ(package3d.GetVersion(), -1);
  EXPECT_FALSE(package3d.IsEditable());
  package3d.SetAssetStatus(0, false, false, true);
  EXPECT_TRUE(package3d.IsEditable());
  package3d.SetAssetStatus(0, true, false, true);
  EXPECT_FALSE(package3d.IsEditable());
}

TEST(Package3d, ParseP3dParameter)
{
  struct tCase
  {
    const char* word;
    bool recognised;
    const char* rest;
  };
  const tCase cases[] = {
      {"P3D=urn:q:p3d:1/2", true, "urn:q:p3d:1/2"},
      {"p3d=body", true, "body"},
      {"P3D=", true, ""},
      {"P3D", false, ""},
      {"XP3D=a", false, ""},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.word);
    QString rest;
    EXPECT_EQ(ParseP3dParameter(QString::fromUtf8(c.word), rest), c.recognised);
    EXPECT_EQ(rest, QString::fromUtf8(c.rest));
  }
}
