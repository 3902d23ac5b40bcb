#include "camtables.h"

#include "cstools.h"

#include <gtest/gtest.h>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
using namespace Cam;

TEST(CamVocabulary, WordsAreLookedUpInAnyCase)
{
  struct tCase
  {
    const QMap<QString, int>& map;
    const char* word;
    int number;
  };
  const tCase cases[] = {
      {DrillTypeMap(), "PTH", 1},          {DrillTypeMap(), "NPTH", 0},        {DrillTypeMap(), "Blind", 2},
      {DrillTypeMap(), "via", -1},         {DrillLabelMap(), "Route", 1},      {DrillLabelMap(), "none", 3},
      {LayerDetailsMap(), "HATCHED", 3},   {LayerDetailsMap(), "solid", -1},   {LayerTypeMap(), "Bottom", 2},
      {PlatingMap(), "Non-Plated", 0},     {PlatingMap(), "plated", 1},        {PolarityMap(), "Negative", 1},
      {HeaderUnitMap(), "Imperial", 1},    {HeaderUnitMap(), "metric", 0},     {DrillUnitMap(), "IMPERIAL", 1},
  };
  for (const tCase& c : cases)
    EXPECT_EQ(LookupNumber(c.map, QString::fromLatin1(c.word)), c.number) << c.word;

  EXPECT_EQ(LookupNumberUpper(FormatVersionMap(), "rs274x_x2comments"), 2);
  EXPECT_EQ(LookupNumberUpper(FormatVersionMap(), "x2"), 0);
  EXPECT_EQ(WordOfNumber(DrillTypeMap(), 3), "buried");
}

TEST(CamVocabulary, OutputTypeAndUnitsValidateAndListTheirWords)
{
  EXPECT_EQ(LookupWord(OutputTypeWords(), "ZIP"), "zip");
  EXPECT_EQ(LookupWord(OutputTypeWords(), "folder"), "");
  EXPECT_EQ(ValidWordsText(OutputTypeWords()), "directory, zip");
  EXPECT_EQ(ValidWordsText(UnitWords()), "imperial, metric");
}

TEST(CamVocabulary, DescriptionFallsBackToEnglish)
{
  const QMap<QString, QString> onlyEnglish{{"EN", "Two layers"}};
  EXPECT_EQ(DescriptionText(onlyEnglish, "de"), "Two layers");
  const QMap<QString, QString> both{{"EN", "Two layers"}, {"de", "Zwei Lagen"}};
  EXPECT_EQ(DescriptionText(both, "de"), "Zwei Lagen");
  const QMap<QString, QString> emptyGerman{{"EN", "Two layers"}, {"de", ""}};
  EXPECT_EQ(DescriptionText(emptyGerman, "de"), "Two layers");
  EXPECT_EQ(DescriptionText({}, "de"), "");
}

TEST(FileNameTemplate, ExpandsLongerPlaceholdersFirst)
{
  const QDateTime moment(QDate(2021, 3, 24), QTime(12, 0, 5), Qt::UTC);
  QMap<QString, QString> values = DateTimePlaceholderValues(moment);
  values.insert("%N", "board");
  values.insert("%NAME", "Top Copper");
  values.insert("%PREFIX", "CAMOutputs/GerberFiles");
  values.insert("%DRILLPREFIX", "CAMOutputs/DrillFiles");
  values.insert("%FF", "copper_top");
  values.insert("%E", "brd");

  struct tCase
  {
    const char* pattern;
    const char* expanded;
  };
  const tCase cases[] = {
      {"%DATEUTC_%%", "20210324_%"},
      {"%TIMEUTC", "120005"},
      {"%PREFIX/%FF.gbr", "CAMOutputs/GerberFiles/copper_top.gbr"},
      {"%DRILLPREFIX/%N.%E", "CAMOutputs/DrillFiles/board.brd"},
      {"%NAME-%N", "Top Copper-board"},
      {"100%%%N", "100%board"},
      {"%%NAME", "%NAME"},
      {"%BOARDSIDE", "%BOARDSIDE"},  // no value: left as it is
      {"50%", "50%"},
  };
  for (const tCase& c : cases)
    EXPECT_EQ(ExpandFileNameTemplate(QString::fromLatin1(c.pattern), values), QString::fromLatin1(c.expanded))
        << c.pattern;

  // A value is put in as it is, not expanded again.
  values.insert("%NAME", "%N");
  EXPECT_EQ(ExpandFileNameTemplate("%NAME", values), "%N");
}

TEST(UnitConverters, ConvertBetweenTheirUnitAndInternalUnits)
{
  const auto inch = CreateInchesConverter();
  const auto mm = CreateMMConverter();
  EXPECT_EQ(inch->Unit(), "in");
  EXPECT_EQ(inch->Name(), "InchConverter");
  EXPECT_EQ(mm->Unit(), "mm");
  EXPECT_EQ(mm->Name(), "MmConverter");
  EXPECT_EQ(inch->ToInternal(1.0), 8128000);
  EXPECT_EQ(inch->ToInternal(-0.001), -8128);
  EXPECT_EQ(mm->ToInternal(0.254), 81280);
  EXPECT_EQ(mm->ToInternal(-1.5), -480000);
  EXPECT_DOUBLE_EQ(inch->FromInternal(4064000), 0.5);
  EXPECT_DOUBLE_EQ(mm->FromInternal(320000), 1.0);
  EXPECT_EQ(BoardOutlineLineWidth, RoundToInt(0.254 * 320000));
  EXPECT_EQ(BoardCutoutLineWidth, RoundToInt(0.254 * 320000));
}

TEST(JobTemplates, ChosenByTheExactCopperLayers)
{
  struct tCase
  {
    QList<int> layers;
    const char* resource;
  };
  QList<int> all;
  for (int i = 1; i <= 16; ++i)
    all << i;
  const tCase cases[] = {
      {all, ":/cam/job_templates/template_16_layer.cam"},
      {{1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16}, ":/cam/job_templates/template_14_layer.cam"},
      {{1, 2, 3, 14, 15, 16}, ":/cam/job_templates/template_6_layer.cam"},
      {{1, 2, 15, 16}, ":/cam/job_templates/template_4_layer.cam"},
      {{1, 16}, ":/cam/job_templates/template_2_layer.cam"},
      {{1}, ":/cam/job_templates/template_1_layer.cam"},
      {{1, 2, 16}, ""},
      {{16}, ""},
      {{}, ""},
      {{16, 1}, ""},  // the list must be ascending
  };
  for (const tCase& c : cases)
    EXPECT_EQ(JobTemplateForCopperLayers(c.layers), QString::fromLatin1(c.resource));
}

TEST(ManufacturingOutputs, ListFormatsAndLayers)
{
  EXPECT_EQ(PickAndPlaceColumnSeparator("csv"), ", ");
  EXPECT_EQ(PickAndPlaceColumnSeparator("txt"), "\t");
  EXPECT_TRUE(IsPickAndPlaceLayer(1));
  EXPECT_TRUE(IsPickAndPlaceLayer(16));
  EXPECT_FALSE(IsPickAndPlaceLayer(2));
  EXPECT_TRUE(BomOutputFormats().contains("html"));
  EXPECT_FALSE(PickAndPlaceOutputFormats().contains("html"));
  EXPECT_TRUE(BomListTypes().contains("values"));
  EXPECT_FALSE(BomListTypes().contains("Values"));
}
}  // namespace
