#include "commandtables.h"

#include <gtest/gtest.h>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
TEST(RepositionAttributes, StepOneAlignments)
{
  struct tCase
  {
    int placement;
    bool quarter;
    bool test;
    int name;
    int value;
  };
  const tCase cases[] = {
      {3, true, false, 3, 3}, {5, true, true, 5, 5},   {0, true, false, 8, 8},  {1, true, false, 8, 6},
      {2, true, false, 6, 6}, {4, true, false, 3, 5},  {6, true, false, 2, 2},  {7, true, false, 2, 0},
      {8, true, false, 0, 0}, {4, false, false, 1, 7}, {0, false, false, 0, 0}, {8, false, true, 8, 8},
      {3, false, true, 2, 8}, {3, false, false, 0, 6}, {5, false, true, 0, 6},  {5, false, false, 2, 8},
  };
  for (const tCase& c : cases)
  {
    const QPair<int, int> a = NameValueAlignment(c.placement, c.quarter, c.test);
    EXPECT_EQ(a.first, c.name) << "placement " << c.placement << " quarter " << c.quarter;
    EXPECT_EQ(a.second, c.value) << "placement " << c.placement << " quarter " << c.quarter;
  }
}

TEST(RepositionAttributes, StepTwoAlignments)
{
  struct tCase
  {
    int step1;
    int rotation;
    bool mirrored;
    int alignment;
  };
  const tCase cases[] = {
      {3, 0, false, 5},    {3, 0, true, 3},     {0, 1024, false, 6}, {0, 3072, true, 8},
      {8, 2048, false, 0}, {8, 2048, true, 2},  {4, 1024, true, 3},  {7, 3072, false, 3},
      {5, 0, true, 5},     {2, 1024, true, 6},
      {3, 512, false, -1},  // a rotation not in the table leaves the attribute alone
      {9, 0, false, -1},
  };
  for (const tCase& c : cases)
    EXPECT_EQ(AttributeAlignment(c.step1, c.rotation, c.mirrored), c.alignment)
        << c.step1 << " " << c.rotation << " " << c.mirrored;
  EXPECT_EQ(AttributeAlignmentTables().size(), 9);
}

TEST(PinListPaste, SupplyPinsAndLines)
{
  struct tCase
  {
    const char* pin;
    bool supply;
  };
  const tCase cases[] = {{"VCCIO", true}, {"vcc", false}, {"AGND", true}, {"+5V", true},
                         {"-5V_REF", true}, {"PA0", false}, {"Vss", false}};
  for (const tCase& c : cases)
    EXPECT_EQ(IsSupplyPinName(QString::fromLatin1(c.pin)), c.supply) << c.pin;
  EXPECT_EQ(SplitPasteLines("a\r\nb\rc\nd"), (QStringList{"a", "b", "c", "d"}));
  EXPECT_EQ(PinListSeparators(), (QStringList{" ", "\t", ","}));
  EXPECT_EQ(PinListColumns().first(), "name");
  EXPECT_EQ(PinReportColumns().last(), "#");
}

TEST(LaunchArguments, AreComparedCaseSensitively)
{
  EXPECT_TRUE(IsLaunchArgument("package3d-generator"));
  EXPECT_TRUE(IsLaunchArgument("package3d-web-search"));
  EXPECT_FALSE(IsLaunchArgument("PACKAGE3D-GENERATOR"));
  EXPECT_EQ(InvalidLaunchArgumentMessage("PACKAGE3D-GENERATOR"),
            "Invalid 'PACKAGE3D-GENERATOR' argument for Launch command.");
}

TEST(ImageExport, ChosenTypeMovesToTheFrontAndTypesAreChecked)
{
  ResetImageFileTypes();
  QString message;
  EXPECT_TRUE(CheckImageFileType("/tmp/board.png", &message));
  EXPECT_TRUE(CheckImageFileType("/tmp/board.tif", &message));
  EXPECT_TRUE(CheckImageFileType("/tmp/board.xpm", &message));
  EXPECT_FALSE(CheckImageFileType("/tmp/board.ti", &message));
  EXPECT_EQ(message, "Invalid image file type: '.ti'\n\nValid types are:\n   .png .bmp .pbm .pgm .ppm .tif .tiff .xbm .xpm");
  EXPECT_FALSE(CheckImageFileType("/tmp/board", &message));
  EXPECT_FALSE(CheckImageFileType("/tmp/board.jpg", &message));

  MoveImageFileTypeToFront(".tif");
  EXPECT_EQ(ImageFileTypes(), ".tif.png.bmp.pbm.pgm.ppm.tiff.xbm.xpm");
  MoveImageFileTypeToFront(".tiff");
  EXPECT_EQ(ImageFileTypes(), ".tiff.tif.png.bmp.pbm.pgm.ppm.xbm.xpm");
  MoveImageFileTypeToFront(".png");
  EXPECT_EQ(ImageFileTypes(), ".png.tiff.tif.bmp.pbm.pgm.ppm.xbm.xpm");
  ResetImageFileTypes();
  EXPECT_EQ(ImageFileTypes(), DefaultImageFileTypes);
}
}  // namespace
