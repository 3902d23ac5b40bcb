// Package variant operations and creating package variants on a small
// library: results, error texts, the current variant and technology, and
// each operation as one undoable change.

#include "variantsoperations.h"

#include "messages.h"
#include "o_device.h"
#include "o_deviceset.h"
#include "o_drawin.h"
#include "o_library.h"
#include "o_package.h"
#include "o_package3d.h"
#include "settings.h"

#include "librarytext.h"
#include "messagerecorder.h"
#include "undofixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using TalvoTest::tUndoDrawing;

namespace
{
// The assets, P1 (one contact), the 3D package B23 of P2 and PN, the set S
// (gate G of ONE; variant A on P2 with technologies "" and LS, variant B on
// P3) and the set E (gate G of ONE; one variant without name or package).
QString VariantLibraryText()
{
  QString assets = TalvoTest::LibraryAssetsText();
  assets.replace(QStringLiteral("</packages>\n"),
                 QStringLiteral("<package name=\"P1\">\n"
                                "<smd name=\"1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n"
                                "</package>\n"
                                "</packages>\n"));
  assets.replace(QStringLiteral("</packages3d>\n"),
                 QStringLiteral("<package3d name=\"B23\" urn=\"urn:qnmk.talvo:package3d:b23/1\">\n"
                                "<packageinstances>\n"
                                "<packageinstance name=\"P2\"/>\n"
                                "<packageinstance name=\"PN\"/>\n"
                                "</packageinstances>\n"
                                "</package3d>\n"
                                "</packages3d>\n"));
  return TalvoTest::LibraryText(
      assets + QStringLiteral("<devicesets>\n"
                              "<deviceset name=\"S\">\n"
                              "<gates>\n"
                              "<gate name=\"G\" symbol=\"ONE\" x=\"0\" y=\"0\"/>\n"
                              "</gates>\n"
                              "<devices>\n"
                              "<device name=\"A\" package=\"P2\">\n"
                              "<connects>\n"
                              "<connect gate=\"G\" pin=\"A\" pad=\"1\"/>\n"
                              "<connect gate=\"G\" pin=\"B\" pad=\"2\"/>\n"
                              "</connects>\n"
                              "<technologies>\n"
                              "<technology/>\n"
                              "<technology name=\"LS\"/>\n"
                              "</technologies>\n"
                              "</device>\n"
                              "<device name=\"B\" package=\"P3\">\n"
                              "<connects>\n"
                              "<connect gate=\"G\" pin=\"A\" pad=\"3\"/>\n"
                              "</connects>\n"
                              "</device>\n"
                              "</devices>\n"
                              "</deviceset>\n"
                              "<deviceset name=\"E\">\n"
                              "<gates>\n"
                              "<gate name=\"G\" symbol=\"ONE\" x=\"0\" y=\"0\"/>\n"
                              "</gates>\n"
                              "<devices>\n"
                              "<device/>\n"
                              "</devices>\n"
                              "</deviceset>\n"
                              "</devicesets>\n"));
}

struct tVariantFixture
{
  explicit tVariantFixture(const char* edited = "S")
  {
    library = f.drawing->GetLibrary();
    set = library ? library->FindDeviceSet(QString::fromLatin1(edited)) : nullptr;
    f.drawing->SetEditedObject(set);
    Parameters().SetPackageVariant(QStringLiteral("A"));
  }
  cEditParameters& Parameters() { return f.drawing->EditParameters(); }
  // Name ":" package "/" 3D packages of every variant, in list order.
  QString Variants() const
  {
    QStringList out;
    for (const oDevice* device : set->Devices().Items())
    {
      QString text = device->GetName() + QLatin1Char(':') +
                     (device->GetPackage() ? device->GetPackage()->GetName() : QStringLiteral("-"));
      for (const oPackage3d* package3d : device->Packages3d())
        text += QLatin1Char('/') + package3d->GetName();
      out << text;
    }
    return out.join(QLatin1Char(' '));
  }

  tUndoDrawing f{tUndoDrawing::Load(VariantLibraryText(), QStringLiteral("x.lbr"))};
  oLibrary* library = nullptr;
  oDeviceSet* set = nullptr;
};

using tMake = std::function<std::unique_ptr<iVariantStrategy>(oDrawing*)>;

template <class T, class... Args>
tMake Make(Args... args)
{
  return [=](oDrawing* drawing) { return std::unique_ptr<iVariantStrategy>(new T(drawing, args...)); };
}

struct tCase
{
  const char* name;
  const char* edited;
  tMake make;
  bool result;
  const char* error;
  const char* variants;  // after the operation
  const char* current;   // the current package variant after it
};

// Runs each case as one undo step; a case that changes the library is
// undone to the text before, byte for byte.
void RunCases(const std::vector<tCase>& cases)
{
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    tVariantFixture x(c.edited);
    ASSERT_TRUE(x.set);
    const QString before = x.f.Text();
    std::unique_ptr<iVariantStrategy> operation = c.make(x.f.drawing.get());
    bool result = false;
    x.f.Step([&] { result = operation->Execute(); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(operation->GetError(), QString::fromUtf8(c.error));
    EXPECT_EQ(x.Variants(), QString::fromUtf8(c.variants));
    EXPECT_EQ(x.Parameters().PackageVariant(), QString::fromUtf8(c.current));
    if (x.f.Handler().CanUndo())
    {
      x.f.Handler().Undo();
      EXPECT_EQ(x.f.Text(), before);
    }
    else
      EXPECT_EQ(x.f.Text(), before);
  }
}
}  // namespace

TEST(VariantOperations, DeleteRenameSwitchAndUpdate)
{
  RunCases({
      {"delete in lower case", "S", Make<DeleteVariant>(QString("a"), false), true, "", "B:P3", "B"},
      {"delete unknown", "S", Make<DeleteVariant>(QString("nope"), false), false, "Can't find package variant NOPE",
       "A:P2 B:P3", "A"},
      {"rename", "S", Make<ModifyVariant>(QString("a"), QString("c")), true, "", "C:P2 B:P3", "C"},
      {"rename unknown", "S", Make<ModifyVariant>(QString("z"), QString("c")), false,
       "Package variant Z does not exist!", "A:P2 B:P3", "A"},
      {"rename the package-less default", "E", Make<ModifyVariant>(QString(""), QString("c")), false,
       "Package variant  does not exist!", ":-", "A"},
      {"switch in lower case finds nothing", "S", Make<SwitchVariant>(QString("b")), true, "", "A:P2 B:P3", "A"},
      {"switch", "S", Make<SwitchVariant>(QString("B")), true, "", "A:P2 B:P3", "B"},
      {"update with a footprint file name", "S", Make<UpdateVariant>(QString("a"), QString("p3.fpt")), true, "",
       "A:P3 B:P3", "A"},
      {"update with a bare package name takes its only 3D package", "S",
       Make<UpdateVariant>(QString("A"), QString("p3")), true, "", "A:P3/B3 B:P3", "A"},
      {"update with a 3D package", "S", Make<UpdateVariant>(QString("A"), QString("B3.p3d")), true, "",
       "A:P3/B3 B:P3", "A"},
      {"update with the same package replaces the 3D list", "S", Make<UpdateVariant>(QString("B"), QString("P3")),
       true, "", "A:P2 B:P3/B3", "A"},
      {"update with a 3D package of two footprints", "S", Make<UpdateVariant>(QString("A"), QString("b23.p3d")),
       false, "3D package 'B23' has more than one footprint but a device variant can only contain one footprint.",
       "A:P2 B:P3", "A"},
      {"update with no package", "S", Make<UpdateVariant>(QString("A"), QString("nope")), false,
       "'NOPE' doesn't specify a valid package.", "A:P2 B:P3", "A"},
      {"update the package-less default", "E", Make<UpdateVariant>(QString(""), QString("P2")), false,
       "Package variant  does not exist!", ":-", "A"},
  });
}

TEST(VariantOperations, UpdateMovesTheConnectionsToTheNewPackage)
{
  tVariantFixture x;
  UpdateVariant update(x.f.drawing.get(), QStringLiteral("A"), QStringLiteral("P3.pac"));
  ASSERT_TRUE(update.Execute());
  EXPECT_EQ(x.set->FindDevice("A")->GetConnectLines(), QStringList({"G\tA\t0\t1", "G\tB\t0\t2"}));
}

TEST(VariantOperations, DeletingEveryVariantLeavesTheDefaultOne)
{
  tVariantFixture x;
  const QString before = x.f.Text();
  DeleteVariant remove(x.set, false);
  remove.SetNames({"A", "B"});
  x.f.Step([&] { EXPECT_TRUE(remove.Execute()); });
  EXPECT_EQ(x.Variants(), ":-");
  x.f.Handler().Undo();
  EXPECT_EQ(x.f.Text(), before);

  // A failing name stops the list; what was deleted before stays.
  DeleteVariant partly(x.set, false);
  partly.SetNames({"B", "NOPE", "A"});
  EXPECT_FALSE(partly.Execute());
  EXPECT_EQ(x.Variants(), "A:P2");
}

TEST(VariantOperations, DeleteAsksFirstWhenConfirming)
{
  tVariantFixture x;
  TalvoTest::tMessageRecorder messages(MSG_NO);
  DeleteVariant remove(x.f.drawing.get(), QStringLiteral("b"), true);
  EXPECT_TRUE(remove.Execute());
  EXPECT_EQ(messages.texts, QStringList({"Delete package variant B?"}));
  EXPECT_EQ(x.Variants(), "A:P2 B:P3");
  messages.answers = {MSG_YES};
  EXPECT_TRUE(remove.Execute());
  EXPECT_EQ(x.Variants(), "A:P2");
}

TEST(VariantOperations, SwitchingClearsATechnologyTheVariantLacks)
{
  struct tSwitch
  {
    const char* variant;
    const char* technology;
  };
  const tSwitch cases[] = {{"B", ""}, {"A", "LS"}};
  for (const tSwitch& c : cases)
  {
    SCOPED_TRACE(c.variant);
    tVariantFixture x;
    x.Parameters().SetTechnology(QStringLiteral("LS"));
    SwitchVariant change(x.f.drawing.get(), QString::fromLatin1(c.variant));
    EXPECT_TRUE(change.Execute());
    EXPECT_EQ(x.Parameters().Technology(), QString::fromLatin1(c.technology));
  }
}

TEST(CreateVariant, FromPackagesAnd3dPackages)
{
  RunCases({
      {"reuses the package-less device", "E", Make<cCreateVariant>(QString("N"), QString("P2.pac")), true, "", "N:P2",
       "N"},
      {"a package with exactly as many pads as pins", "S", Make<cCreateVariant>(QString("N"), QString("pn.fpt")), true,
       "", "A:P2 B:P3 N:PN", "N"},
      {"too few pads", "S", Make<cCreateVariant>(QString("N"), QString("P1.pac")), false,
       "Footprint P1 doesn't have enough pads for\nall 2 pins of device S", "A:P2 B:P3", "A"},
      {"unknown package", "S", Make<cCreateVariant>(QString("N"), QString("nope.pac")), false,
       "Can't find package: NOPE", "A:P2 B:P3", "A"},
      {"bare name through its only 3D package", "S", Make<cCreateVariant>(QString(""), QString("p3")), true, "",
       "A:P2 B:P3 :P3/B3", ""},
      {"a 3D package of two footprints gives numbered variants", "S",
       Make<cCreateVariant>(QString("A"), QString("B23.p3d")), true, "", "A:P2 B:P3 A2:P2/B23 A3:PN/B23", "A3"},
      {"a 3D package by its URN", "E", Make<cCreateVariant>(QString(""), QString("urn:qnmk.talvo:package3d:b23/9")),
       true, "", ":P2/B23 2:PN/B23", "2"},
      {"unknown 3D package", "S", Make<cCreateVariant>(QString("N"), QString("x.p3d")), false,
       "Can't find 3D package: X", "A:P2 B:P3", "A"},
      {"missing package name", "S", Make<cCreateVariant>(QString("N"), QString("@lib")), false,
       "Missing name of package to copy!", "A:P2 B:P3", "A"},
      {"missing library name", "S", Make<cCreateVariant>(QString("N"), QString("P2@")), false,
       "Missing name of library to copy from!", "A:P2 B:P3", "A"},
      {"library not found", "S", Make<cCreateVariant>(QString("N"), QString("P2@other")), false,
       "Can't find library other", "A:P2 B:P3", "A"},
  });
}

TEST(CreateVariant, FromAPackageOfAnotherLibrary)
{
  tVariantFixture x;
  tUndoDrawing other(tUndoDrawing::Load(
      TalvoTest::LibraryText(QStringLiteral("<packages>\n"
                                            "<package name=\"Q2\">\n"
                                            "<smd name=\"1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n"
                                            "<smd name=\"2\" x=\"2\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n"
                                            "</package>\n"
                                            "</packages>\n")),
      QStringLiteral("other.lbr")));
  const QString before = x.f.Text();
  cCreateVariant create(x.f.drawing.get(), QStringLiteral("Q"), QStringLiteral("q2.pac@other"));
  x.f.Step([&] { create.CreateFromOtherLibrary(other.drawing.get()); });
  EXPECT_EQ(create.GetError(), "");
  EXPECT_EQ(x.Variants(), "A:P2 B:P3 Q:Q2");
  ASSERT_TRUE(x.library->FindPackage("Q2"));
  EXPECT_NE(x.library->FindPackage("Q2"), other.drawing->GetLibrary()->FindPackage("Q2"));
  x.f.Handler().Undo();
  EXPECT_EQ(x.f.Text(), before);
}
