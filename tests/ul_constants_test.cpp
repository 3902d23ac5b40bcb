#include "ul_constants.h"

#include "messages.h"
#include "restore.h"
#include "restoresettings.h"
#include "talvorc.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cstring>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
TEST(UlIntConstants, TableRowsAndEnd)
{
  int rows = 0;
  QSet<QByteArray> names;
  for (const tUlIntConstant* row = UlIntConstants; row->name; ++row, ++rows)
    names.insert(QByteArray(row->name));
  EXPECT_EQ(rows, UL_INT_CONSTANT_COUNT);
  EXPECT_EQ(names.size(), rows);
  EXPECT_STREQ(UlIntConstants[0].name, "TALVO_VERSION");
  EXPECT_EQ(UlIntConstants[0].value, int32_t(TalvoVersionMajor));
  EXPECT_STREQ(UlIntConstants[1].name, "TALVO_RELEASE");
  EXPECT_EQ(UlIntConstants[1].value, int32_t(TalvoVersionMinor));
  EXPECT_STREQ(UlIntConstants[UL_INT_CONSTANT_COUNT - 1].name, "WIRE_STYLE_DASHDOT");
}

TEST(UlIntConstants, Values)
{
  struct tCase
  {
    const char* name;
    int32_t value;
  };
  const tCase cases[] = {
      {"EXIT_SUCCESS", 0},
      {"EXIT_FAILURE", -1},
      {"INT_MAX", 2147483647},
      {"INT_MIN", INT32_MIN},
      {"ALIGN_TOP_RIGHT", 8},
      {"ATTRIBUTE_DISPLAY_FLAG_NAME", 2},
      {"ATTRIBUTE_DISPLAY_FLAG_VALUE", 1},
      {"FRAME_BORDER_LEFT", 8},
      {"MODULE_BORDER_LEFT", 3},
      {"LAYER_PADS", 17},
      {"LAYER_TKEEPOUT", 39},
      {"LAYER_REFERENCE", 49},
      {"LAYER_TDOCU", 51},
      {"LAYER_BDOCU", 52},
      {"LAYER_NETS", 91},
      {"LAYER_GUIDE", 98},
      {"LAYER_USER", 100},
      {"PAD_FLAG_FIRST", 8},
      {"PAD_SHAPE_THERMAL", 6},
      {"PALETTE_ENTRIES", 64},
      {"PIN_DIRECTION_SUP", 8},
      {"SMD_FLAG_CREAM", 2},
      {"VIA_SHAPE_ANNULUS", 5},
      {"INSTANCE_NAME_LENGTH", 16},
  };
  for (const tCase& c : cases)
  {
    int32_t v = 12345;
    ASSERT_TRUE(FindUlIntConstant(c.name, &v)) << c.name;
    EXPECT_EQ(v, c.value) << c.name;
  }
  // No layer constant has the value 50, and there is no via constant for 3 and 4.
  for (const tUlIntConstant* row = UlIntConstants; row->name; ++row)
  {
    if (std::strncmp(row->name, "LAYER_", 6) == 0 && std::strstr(row->name, "LENGTH") == nullptr)
    {
      EXPECT_NE(row->value, 50) << row->name;
    }
  }
  EXPECT_FALSE(FindUlIntConstant("VIA_SHAPE_LONG", nullptr));
  EXPECT_FALSE(FindUlIntConstant("PI", nullptr));
}

TEST(UlStringConstants, FirstBuildFillsOnceAndProjectFileFollowsTheSetting)
{
  const tUlStringConstant* rows = UlStringConstants();
  const char* expectedNames[] = {"TALVO_SIGNATURE", "TALVO_PATH", "TALVO_DIR", "TALVO_HOME", "OS_SIGNATURE",
                                 "talvo_tpj"};
  for (int i = 0; i < UL_STRING_CONSTANT_COUNT; ++i)
    EXPECT_STREQ(rows[i].name, expectedNames[i]);
  EXPECT_EQ(rows[UL_STRING_CONSTANT_COUNT].name, nullptr);
  EXPECT_STREQ(rows[UL_STRING_CONSTANT_COUNT].value, "");
  ASSERT_NE(rows[0].value, nullptr);
  EXPECT_EQ(QString::fromLatin1(rows[0].value), FormatVersionBanner());
  // Not filled before the first build.
  EXPECT_EQ(rows[3].value, nullptr);

  cTalvoRc& rc = cTalvoRc::Instance();
  TalvoTest::tRestoreSettingsOnExit project({"Project.Dir"}, "");
  CompleteUlStringConstants();
  EXPECT_STREQ(FindUlStringConstant("talvo_tpj"), "");
  ASSERT_NE(FindUlStringConstant("TALVO_HOME"), nullptr);
  const QByteArray home = FindUlStringConstant("TALVO_HOME");
  EXPECT_FALSE(home.isEmpty());
  EXPECT_FALSE(QByteArray(FindUlStringConstant("OS_SIGNATURE")).isEmpty());
  EXPECT_TRUE(QByteArray(FindUlStringConstant("TALVO_PATH")).startsWith(FindUlStringConstant("TALVO_DIR")));

  rc.SetString("Project.Dir", "/work/projects/amp");
  TalvoTest::tRestoreEnvOnExit otherHome("TALVO_HOME", "/somewhere/else");
  CompleteUlStringConstants();
  EXPECT_STREQ(FindUlStringConstant("talvo_tpj"), "/work/projects/amp/talvo.tpj");
  EXPECT_EQ(QByteArray(FindUlStringConstant("TALVO_HOME")), home);
}
}  // namespace
