#include "u_camwindowtables.h"

#include "camtables.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
using namespace CamWindow;

TEST(GerberFunctionTemplates, EveryTemplateIsAGerberLayerOutput)
{
  EXPECT_EQ(GerberFunctionTemplates().size(), 24);
  for (auto it = GerberFunctionTemplates().cbegin(); it != GerberFunctionTemplates().cend(); ++it)
  {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(it.value().toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << it.key().toStdString();
    const QJsonObject o = doc.object();
    EXPECT_EQ(o["filename_format"].toString(), "%PREFIX/%FF.gbr") << it.key().toStdString();
    EXPECT_EQ(o["polarity"].toString(), "positive");
    EXPECT_EQ(o["type"].toString(), "gerber_layer");
    EXPECT_EQ(o["name"].toString(), "");
    EXPECT_FALSE(o["board_outline"].toBool(true));
    EXPECT_FALSE(o["milling"].toBool(true));
    EXPECT_TRUE(o["config"].isObject());
  }
}

TEST(GerberFunctionTemplates, ChoosingAFunctionYieldsItsOutput)
{
  const QJsonObject plated = GerberOutputForFunction("Plated");
  const QJsonObject config = plated["config"].toObject();
  EXPECT_EQ(config["drill_type"].toString(), "PTH");
  EXPECT_EQ(Cam::LookupNumber(Cam::DrillTypeMap(), config["drill_type"].toString()), 1);
  EXPECT_EQ(config["drill_label"].toString(), "route");
  EXPECT_EQ(config["i"].toInt(), 1);
  EXPECT_EQ(config["j"].toInt(), 2);
  EXPECT_EQ(plated["layers"].toArray(), (QJsonArray{17, 18}));
  const QJsonObject advanced = plated["advanced_options"].toObject();
  EXPECT_EQ(advanced.size(), 5);
  for (const char* flag : {"mirror", "upside_down", "rotate"})
    EXPECT_EQ(advanced[flag], QJsonValue(false)) << flag;
  EXPECT_EQ(advanced["offset_x"], QJsonValue(0));
  EXPECT_EQ(advanced["offset_y"], QJsonValue(0));
  EXPECT_EQ(FunctionControlsOf("Plated"), FUNCTION_CONTROLS_DRILL);

  const QJsonObject keepout = GerberOutputForFunction("Keepout");
  EXPECT_EQ(keepout["config"].toObject()["file_function"].toString(), "Keep-out");
  EXPECT_EQ(FunctionControlsOf("Keepout"), FUNCTION_CONTROLS_NONE);

  EXPECT_EQ(GerberOutputForFunction("Other")["config"].toObject()["description"].toString(), "Other");
  const QJsonObject otherDrawing = GerberOutputForFunction("OtherDrawing")["config"].toObject();
  EXPECT_TRUE(otherDrawing.contains("description"));
  EXPECT_EQ(otherDrawing["description"].toString(), "");
  EXPECT_EQ(GerberOutputForFunction("PeelableSoldermask")["config"].toObject()["file_function"].toString(),
            "Peelablesoldermask");
  EXPECT_EQ(GerberOutputForFunction("Profile")["layers"].toArray(), (QJsonArray{20}));
  EXPECT_EQ(FunctionControlsOf("Copper"), FUNCTION_CONTROLS_BOARD_SIDE_AND_COPPER_LAYER);
  EXPECT_EQ(FunctionControlsOf("Soldermask"), FUNCTION_CONTROLS_BOARD_SIDE);

  QString error;
  EXPECT_TRUE(GerberOutputForFunction("Nonsense", &error).isEmpty());
  EXPECT_FALSE(error.isEmpty());
}

TEST(CamWindowTexts, TooltipsNameTheirPlaceholders)
{
  EXPECT_TRUE(GerberFileNameTooltip().startsWith("<b>Filename</b>"));
  EXPECT_TRUE(GerberFileNameTooltip().contains(".gbr"));
  EXPECT_TRUE(ExcellonFileNameTooltip().contains("%DRAWINGPREFIX"));
  EXPECT_FALSE(ExcellonGroupFileNameTooltip().contains("%DRAWINGPREFIX"));
  EXPECT_TRUE(PickAndPlaceFileNameTooltip().contains("%BOARDSIDE"));
  EXPECT_FALSE(BomFileNameTooltip().contains("%BOARDSIDE"));
  EXPECT_EQ(PickAndPlaceTabFormatText(), "Tab separated list");
}
}  // namespace
