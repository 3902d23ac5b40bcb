#include "drillsymbols.h"
#include "talvoopt.h"
#include "talvorc.h"

#include <QImage>
#include <QPointF>

#include <gtest/gtest.h>

#include <algorithm>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
class DrillSymbols : public ::testing::Test
{
protected:
  void SetUp() override
  {
    for (int nr = 0; nr < DRILL_SYMBOL_COUNT; ++nr)
      DrillSymbolDiameters[nr] = std::max(0, DefaultDrillSymbolDiameter(nr));
  }
};

TEST_F(DrillSymbols, FindToolWithinTolerance)
{
  const struct
  {
    int diameter;
    double plus, minus;
    int expected;
  } cases[] = {
      {128000, 0, 0, 4},        // 0.4 mm
      {304000, 0, 0, -1},       // 0.95 mm: no symbol without tolerance
      {320000, 0, 0, 15},
      {0, 0, 0, 17},            // unused entries hold 0; the highest wins
      {304000, 0.1, 0.1, 15},   // 0.9 and 1.0 mm equally near: the higher number
      {100000, 0.1, 0.1, 2},    // 0.3 mm, 4000 below; 0.35 mm is 12000 above
      {100000, 0.1, 0, -1},     // only above: 0.35 mm is beyond 10000
      {100000, 0.2, 0, 3},      // 12000 above within 20000
      {100000, 0, 0.1, 2},      // only below
      {304000, 0.1, 0, 15},
      {304000, 0, 0.1, 14},
      {500000, 0.1, 0.1, -1},
      {128000, -0.5, -0.5, 4},  // negative tolerances count as none
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindToolWithinTolerance(c.diameter, c.plus, c.minus), c.expected)
        << c.diameter << " +" << c.plus << " -" << c.minus;
}

TEST_F(DrillSymbols, ToleranceComesFromTheGlobalOptionSet)
{
  EXPECT_EQ(FindToolWithinTolerance(304000), -1);  // no option set at all
  cArgsTalvo args(QStringLiteral("test"), QStringLiteral("talvo"), QStringList(), QString(), QString());
  args.CamOptions.DrillTolerancePlus = 0.1;
  args.CamOptions.DrillToleranceMinus = 0.1;
  SetTalvoArgs(&args);
  EXPECT_EQ(FindToolWithinTolerance(304000), 15);
  EXPECT_EQ(FindToolWithinTolerance(100000), 2);
  SetTalvoArgs(nullptr);
}

TEST_F(DrillSymbols, SettingsAreStoredInUnitsOf32)
{
  cTalvoRc& rc = cTalvoRc::Instance();
  rc.SetString(QStringLiteral("Option.Drill.Symbol.Nr.0"), QStringLiteral("5080"));
  rc.SetString(QStringLiteral("Option.Drill.Symbol.Width"), QStringLiteral("100"));
  rc.Remove(QStringLiteral("Option.Drill.Symbol.Nr.3"));
  LoadDrillSymbolSettings();

  EXPECT_EQ(DrillSymbolDiameters[0], 162560);  // 20 mil
  EXPECT_EQ(DrillSymbolLineWidth, 3200);
  EXPECT_EQ(DrillSymbolSize, 650240);
  EXPECT_EQ(DrillSymbolDiameters[3], 112000);
  EXPECT_EQ(DrillSymbolDiameters[15], 320000);
  EXPECT_EQ(DrillSymbolDiameters[16], 0);
  EXPECT_EQ(DrillSymbolDiameters[17], 0);

  // Missing keys get their defaults stored, divided by 32.
  const struct
  {
    const char* key;
    const char* stored;
  } stored[] = {
      {"Option.Drill.Symbol.Diameter", "20320"}, {"Option.Drill.Symbol.Nr.3", "3500"},
      {"Option.Drill.Symbol.Nr.15", "10000"},    {"Option.Drill.Symbol.Nr.16", "0"},
      {"Option.Drill.Symbol.Nr.17", "0"},        {"Option.Drill.Symbol.Nr.0", "5080"},
  };
  for (const auto& s : stored)
    EXPECT_EQ(rc.GetString(QString::fromLatin1(s.key)), QString::fromLatin1(s.stored)) << s.key;
  EXPECT_EQ(FindToolWithinTolerance(162560, 0, 0), 0);
}

TEST(ViewTransform, NewOperationsApplyBeforeTheOldOnes)
{
  QImage image(10, 10, QImage::Format_ARGB32);
  cViewTransform t(&image);
  t.Rotate(90);
  t.Translate(10, 0);
  // translated first: (0,0) -> (10,0), then rotated by 90 degrees -> (0,10)
  const QPointF p = t.Matrix().map(QPointF(0, 0));
  EXPECT_NEAR(p.x(), 0, 1e-9);
  EXPECT_NEAR(p.y(), 10, 1e-9);
  t.Scale(2, 3);
  const QPointF points[] = {{1, 2}, {-5.5, 7}, {1000, -3}};
  for (const QPointF& q : points) {
    const QPointF back = t.Inverse().map(t.Matrix().map(q));
    EXPECT_NEAR(back.x(), q.x(), 1e-9);
    EXPECT_NEAR(back.y(), q.y(), 1e-9);
  }
  // (1,1) scaled (2,3), translated (12,3), rotated 90 -> (-3,12)
  const QPointF s = t.Matrix().map(QPointF(1, 1));
  EXPECT_NEAR(s.x(), -3, 1e-9);
  EXPECT_NEAR(s.y(), 12, 1e-9);
  t.ResetMatrix();
  EXPECT_TRUE(t.Matrix().isIdentity());
  t.end();
}
}  // namespace
