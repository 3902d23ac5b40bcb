#include "optionvalues.h"
#include "restore.h"
#include "units.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
struct tParseCase
{
  const char* text;
  int defaultUnit;
  int expected;
};

TEST(Units, ParseValueWithUnitReadsNumbersAndSuffixes)
{
  const tParseCase cases[] = {
      {"10", UNIT_INCH, 81280000},
      {"10inch", UNIT_INCH, 81280000},
      {"254MM", UNIT_INCH, 81280000},
      {"10 mm", UNIT_INCH, 3200000},
      {"10mic", UNIT_MM, 3200},
      {"10mil", UNIT_MM, 81280},
      {"1.5in", UNIT_MM, 12192000},
      {"-0.5mm", UNIT_INCH, -160000},
      {"0.0015625mm", UNIT_MM, 500},     // 499.99999... rounds to 500
      {"0.00015625mm", UNIT_MM, 50},
      {"0.0046875mm", UNIT_MM, 1500},
      {"10m", UNIT_INCH, INVALID_LENGTH},      // mic, mm and mil
      {"10mi", UNIT_INCH, INVALID_LENGTH},     // mic and mil
      {"10micron", UNIT_INCH, INVALID_LENGTH}, // no unit begins with it
      {"mm", UNIT_INCH, INVALID_LENGTH},
      {"", UNIT_INCH, INVALID_LENGTH},
      {"abc10", UNIT_INCH, INVALID_LENGTH},
      {"1,5mm", UNIT_INCH, INVALID_LENGTH},    // C locale: no decimal comma
  };
  QLocale::setDefault(QLocale::c());
  for (const tParseCase& c : cases)
    EXPECT_EQ(ParseValueWithUnit(QString::fromLatin1(c.text), c.defaultUnit), c.expected) << c.text;
  EXPECT_EQ(ParseValueWithUnitC("254MM", UNIT_INCH), 81280000);
  EXPECT_EQ(ParseValueWithUnitC(nullptr, UNIT_INCH), INVALID_LENGTH);
}

// The user's locale is fixed when the process starts, so the check runs in a
// child process of this test program started with a German locale.
TEST(Units, ParseValueWithUnitFallsBackToTheUsersDecimalComma)
{
  if (qEnvironmentVariableIsSet("TALVO_UNITS_LOCALE_CHILD")) {
    ASSERT_EQ(QLocale::system().decimalPoint(), QLatin1Char(','));
    EXPECT_EQ(ParseValueWithUnit(QStringLiteral("1,5mm"), UNIT_INCH), 480000);
    EXPECT_EQ(ParseValueWithUnit(QStringLiteral("2.5mm"), UNIT_INCH), 800000);
    EXPECT_EQ(ParseValueWithUnit(QStringLiteral("1,5"), UNIT_MM), 480000);
    return;
  }
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("TALVO_UNITS_LOCALE_CHILD"), QStringLiteral("1"));
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
  env.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=Units.ParseValueWithUnitFallsBackToTheUsersDecimalComma")});
  ASSERT_TRUE(child.waitForFinished(30000));
  EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().constData();
}

TEST(Units, LengthsBeyondTheInternalRangeAreRejectedNotWrapped)
{
  const tParseCase cases[] = {
      {"6710mm", UNIT_MM, 2147200000},
      {"6711mm", UNIT_MM, INVALID_LENGTH},   // 2147520000 > INT_MAX
      {"-6711mm", UNIT_MM, INVALID_LENGTH},
      {"100000inch", UNIT_MM, INVALID_LENGTH},
      {"1e300", UNIT_MM, INVALID_LENGTH},
      {"inf", UNIT_MM, INVALID_LENGTH},
      {"nan", UNIT_MM, INVALID_LENGTH},
  };
  for (const tParseCase& c : cases)
    EXPECT_EQ(ParseValueWithUnit(QString::fromLatin1(c.text), c.defaultUnit), c.expected) << c.text;

  int result = 0;
  EXPECT_TRUE(FromUnit(264.2, UNIT_INCH, &result));
  EXPECT_EQ(result, 2147417600);
  EXPECT_FALSE(FromUnit(265, UNIT_INCH, &result));
  EXPECT_EQ(result, INVALID_LENGTH);
  EXPECT_FALSE(FromUnit(1, 7, &result));
  EXPECT_TRUE(RoundLength(-2147483648.4, &result));
  EXPECT_EQ(result, INT_MIN);
  EXPECT_FALSE(RoundLength(2147483647.5, &result));
}

TEST(Units, UnitFactorByNameResolvesAbbreviations)
{
  const struct
  {
    const char* name;
    double factor;
  } cases[] = {
      {"", 8128.0},  // default unit mil
      {"mic", 320}, {"MM", 320000}, {"Mil", 8128}, {"inch", 8128000},
      {"i", 8128000}, {"in", 8128000}, {"inc", 8128000}, {"mic", 320},
      {"m", 0}, {"mi", 0}, {"micron", -1}, {"x", -1}, {"inches", -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UnitFactorByName(QString::fromLatin1(c.name), UNIT_MIL), c.factor) << c.name;
  EXPECT_EQ(UnitFactorByName(static_cast<const char*>(nullptr), UNIT_MM), 320000.0);
}

TEST(Units, FormattingStyles)
{
  const struct
  {
    QString actual;
    const char* expected;
  } cases[] = {
      {FormatValueWithUnit(160000, UNIT_MM), "0.5mm"},
      {FormatValueWithUnit(8128, UNIT_MIL), "1mil"},
      {FormatValueWithUnit(97536, UNIT_MIL), "12mil"},
      {FormatValueWithUnit(1, UNIT_MM), "0.000003mm"},   // at most 6 decimals
      {FormatValueWithUnit(-406400, UNIT_INCH), "-0.05inch"},
      {FormatLengthShortest(8128000, 1, false), "1000.0mil"},  // tie goes imperial
      {FormatLengthShortest(3200000, 1, false), "10.0mm"},
      {FormatLengthShortest(0, 1, false), "0.0mil"},
      {FormatLengthShortest(8128000, 0, true), "1inch"},
      {FormatLengthShortest(160000, 0, true), "0.5mm"},
      {FormatSizeWithUnit(1000000, 500000, UNIT_MM), "3.1 x 1.6 mm"},
      {FormatSizeWithUnit(8128000, 4064000, UNIT_INCH), "1 x 0.5 inch"},
      {FormatSizeWithUnit(406400, 8128, UNIT_MIL), "50 x 1 mil"},
      {TrimFractionZeros(QStringLiteral("2.500")), "2.5"},
      {TrimFractionZeros(QStringLiteral("2.000")), "2"},
      {TrimFractionZeros(QStringLiteral("200")), "200"},
      {TrimFractionZeros(QStringLiteral("100.0")), "100"},
      {TrailingLetters(QStringLiteral("12.5mm")), "mm"},
      {TrailingLetters(QStringLiteral("12.5")), ""},
      {TrailingLetters(QStringLiteral("4\u00b5")), "\u00b5"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.actual, QString::fromUtf8(c.expected));
}

TEST(Units, ReportUnitSelectsTheFormat)
{
  ResetReportUnit();
  EXPECT_EQ(GetReportUnit(), REPORT_AUTO);
  EXPECT_EQ(FormatLengthMmOrInch(8128000, 1), "1000.0mil");

  EXPECT_TRUE(SetReportUnit(QStringLiteral("inch")));
  EXPECT_EQ(GetReportUnit(), REPORT_INCH);
  EXPECT_EQ(FormatLengthMmOrInch(8128000, 1), "1.0000inch");

  EXPECT_FALSE(SetReportUnit(QStringLiteral("in")));
  EXPECT_EQ(GetReportUnit(), REPORT_INCH);

  EXPECT_TRUE(SetReportUnit(QStringLiteral("Mm")));
  SetReportDecimals(2);
  EXPECT_EQ(FormatLengthMmOrInch(8128000, 1), "25.40mm");

  ResetReportUnit();
  EXPECT_EQ(GetReportDecimals(), 4);
  EXPECT_EQ(GetReportUnit(), REPORT_AUTO);
}

TEST(Units, PreferredUnitSelectsTheFormat)
{
  TalvoTest::tRestoreOnExit<int> preferred(g_PreferredUnit);
  const struct
  {
    int preferred;
    bool inch;
    const char* expected;
  } cases[] = {
      {PREFERRED_IMPERIAL, false, "100mil"}, {PREFERRED_IMPERIAL, true, "0.1inch"},
      {PREFERRED_METRIC, false, "2.54mm"},   {PREFERRED_AUTO, false, "100mil"},
      {PREFERRED_AUTO, true, "0.1inch"},     {7, false, "100mil"},
  };
  for (const auto& c : cases) {
    g_PreferredUnit = c.preferred;
    EXPECT_EQ(FormatLengthInPreferredUnit(812800, c.inch), c.expected) << c.preferred;
  }
  g_PreferredUnit = PREFERRED_AUTO;
  EXPECT_EQ(FormatLengthInPreferredUnit(320000, false), "1mm");
}

TEST(Units, VectorAnglesAndNumberTests)
{
  const struct
  {
    double dx, dy, degrees;
  } angles[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 90}, {-1, 0, 180}, {0, -1, 270},
                {1, 1, 45}, {-1, 1, 135}, {-1, -1, 225}, {1, -1, 315}};
  for (const auto& a : angles)
    EXPECT_NEAR(VectorAngleDegrees(a.dx, a.dy), a.degrees, 1e-9) << a.dx << "," << a.dy;
  EXPECT_NEAR(VectorAngle(0, 1), M_PI / 2, 1e-12);

  const struct
  {
    const char* text;
    bool expected;
  } numbers[] = {{"12", true},  {"  -3x", true}, {"+.5", true}, {".5", true},
                 {".x", false}, {"-", false},    {"", false},   {"x1", false},
                 {"\t7", true}, {"+-1", false}};
  for (const auto& n : numbers)
    EXPECT_EQ(StartsWithNumber(QString::fromLatin1(n.text)), n.expected) << n.text;
  EXPECT_TRUE(StartsWithNumber("  -.5"));
  EXPECT_FALSE(StartsWithNumber("+x"));

  const struct
  {
    const char* text;
    bool integer;
  } integers[] = {{"+12", true}, {"-0", true}, {"7", true},   {"1.0", false}, {"", false},
                  {"+", false},  {" 1", false}, {"1 ", false}, {"1e3", false}, {"--1", false}, {"1\n", false}};
  for (const auto& i : integers)
    EXPECT_EQ(IsIntegerText(QString::fromLatin1(i.text)), i.integer) << i.text;
}

// ---------------------------------------------------------------------------
// Snap grid

TEST(SnapGrid, FreshGridIsTheDefaultBoardGrid)
{
  cSnapGrid g;
  EXPECT_DOUBLE_EQ(g.Distance(), 406400);
  EXPECT_DOUBLE_EQ(g.AltDistance(), 40640);
  EXPECT_EQ(g.DisplayUnit(), UNIT_MIL);
  EXPECT_EQ(g.Decimals(), 0);
  EXPECT_FALSE(g.HasReference());
  EXPECT_EQ(g.SnapCounter(), 1);
  EXPECT_EQ(g.FormatGridDistance(), "50 mil");
  EXPECT_EQ(g.FormatGridDistance(Qt::AltModifier), "5 mil");
}

TEST(SnapGrid, SnapCoordinateRoundsHalvesAwayFromZero)
{
  cSnapGrid g;
  const struct
  {
    int value;
    Qt::KeyboardModifiers modifiers;
    int expected;
  } cases[] = {
      {203200, Qt::NoModifier, 406400},  {-203200, Qt::NoModifier, -406400},
      {203199, Qt::NoModifier, 0},       {0, Qt::NoModifier, 0},
      {1000000, Qt::NoModifier, 812800}, {20320, Qt::AltModifier, 40640},
      {20319, Qt::AltModifier, 0},       {2147483647, Qt::NoModifier, 2147417600},
      {INT_MIN, Qt::NoModifier, -2147417600},
  };
  for (const auto& c : cases)
    EXPECT_EQ(g.SnapCoordinate(c.value, c.modifiers), c.expected) << c.value;
}

TEST(SnapGrid, SnapCounter)
{
  cSnapGrid g;
  EXPECT_EQ(g.DisableSnap(), 0);
  EXPECT_EQ(g.SnapCoordinate(203200), 203200);
  EXPECT_EQ(g.DisableSnap(), 0);
  g.EnableSnap();
  EXPECT_EQ(g.SnapCoordinate(203200), 406400);
  g.EnableSnap();
  EXPECT_EQ(g.DisableSnap(), 1);
  EXPECT_EQ(g.SnapCoordinate(203200), 406400);
}

TEST(SnapGrid, ReferencePoint)
{
  const int mil = 8128;
  TalvoTest::tRestoreOnExit<int32_t> snapLength(g_SnapLength, 20 * mil);
  struct tCase
  {
    const char* what;
    int x, y;       // pointer
    int rx, ry;     // reference
    bool wins;
    int ex, ey;
  };
  const tCase cases[] = {
      // 10 mil from the reference, on a grid point: within the snap length.
      {"near reference", 50 * mil, 0, 60 * mil, 0, false, 60 * mil, 0},
      // 30 mil away, grid point 0 away: the grid point is nearer.
      {"grid nearer", 50 * mil, 0, 80 * mil, 0, false, 50 * mil, 0},
      // 23 mil away, the grid point (100 mil) 25 mil away is farther.
      {"reference nearer", 75 * mil, 0, 52 * mil, 0, false, 52 * mil, 0},
      // both 24 mil away: the grid point stays.
      {"tie", 74 * mil, 0, 98 * mil, 0, false, 50 * mil, 0},
      {"reference wins", 0, 0, 1000 * mil, 1000 * mil, true, 1000 * mil, 1000 * mil},
  };
  for (const tCase& c : cases) {
    cSnapGrid g;
    g.SetReference(c.rx, c.ry, c.wins);
    int x = c.x, y = c.y;
    g.SnapPoint(x, y);
    EXPECT_EQ(x, c.ex) << c.what;
    EXPECT_EQ(y, c.ey) << c.what;
  }
  cSnapGrid g;
  g.SetReference(60 * mil, 0, false);
  g.ClearReference();
  int x = 70 * mil, y = 0;
  g.SnapPoint(x, y);
  EXPECT_EQ(x, 50 * mil);
}

TEST(SnapGrid, SnapStep)
{
  cSnapGrid g;
  const int step = 406400;
  const struct
  {
    int value, direction;
    Qt::KeyboardModifiers modifiers;
    int expected;
  } cases[] = {
      {step + 10, 1, Qt::NoModifier, 2 * step},
      {step, 1, Qt::NoModifier, step},
      {step + 10, -1, Qt::NoModifier, step},
      {2 * step - 10, -1, Qt::NoModifier, step},
      {2 * step - 10, 1, Qt::NoModifier, 2 * step},
      {2 * step, 0, Qt::NoModifier, 2 * step},
      // the Alt step is added, then snapped to the primary grid again
      {2 * step - 10, -1, Qt::AltModifier, 2 * step},
  };
  for (const auto& c : cases)
    EXPECT_EQ(g.SnapStep(c.value, c.direction, c.modifiers), c.expected) << c.value;
}

TEST(SnapGrid, ParseDistance)
{
  const struct
  {
    const char* text;
    bool ok;
    double distance;
    int unit;
  } cases[] = {
      {"0.1mm", true, 32000, UNIT_MM}, {"25", false, 0, 0},    {"0mm", false, 0, 0},
      {"-1mm", false, 0, 0},           {"2mi", true, 640, UNIT_MIC},
      {"2m", true, 640, UNIT_MIC},     {"1IN", true, 8128000, UNIT_INCH},
      {"mm", false, 0, 0},             {"3x", false, 0, 0},  {"1e9inch", false, 0, 0},
  };
  for (const auto& c : cases) {
    cSnapGrid g;
    g.Set(UNIT_MM, UNIT_MM, 1, UNIT_MM, UNIT_MM, 0.5);
    EXPECT_EQ(g.ParseDistance(QString::fromLatin1(c.text)), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(g.Distance(), c.distance) << c.text;
      EXPECT_EQ(g.DistanceUnit(), c.unit) << c.text;
      EXPECT_EQ(g.DisplayUnit(), c.unit) << c.text;
      EXPECT_DOUBLE_EQ(g.AltDistance(), 40640) << c.text;  // loaded from the default grid
    }
  }
}

TEST(SnapGrid, SetComputesDecimals)
{
  cSnapGrid g;
  g.Set(UNIT_MM, UNIT_MM, 1.27, UNIT_INCH, UNIT_MIL, 0.005);
  EXPECT_DOUBLE_EQ(g.Distance(), 406400);
  EXPECT_EQ(g.Decimals(), 2);
  EXPECT_DOUBLE_EQ(g.AltDistance(), 40640);
  EXPECT_EQ(g.AltDecimals(), 0);
  EXPECT_EQ(g.FormatGridDistance(), "1.27 mm");
  EXPECT_EQ(g.FormatGridDistance(Qt::AltModifier), "5 mil");

  // 0.1 mil shown in mm: 0.00254, three decimals
  g.Set(UNIT_MIL, UNIT_MM, 0.1, UNIT_MIC, UNIT_MIC, 1);
  EXPECT_EQ(g.Decimals(), 5);
  // 1 inch / 3 in inch: capped at the unit's most decimals shown
  g.Set(UNIT_INCH, UNIT_INCH, 1.0 / 3.0, UNIT_MIC, UNIT_MIC, 1);
  EXPECT_EQ(g.Decimals(), 8);
  g.SetDisplayUnit(UNIT_MIL);
  EXPECT_EQ(g.DisplayUnit(), UNIT_MIL);
  EXPECT_EQ(g.Decimals(), 8);
}

TEST(SnapGrid, Texts)
{
  cSnapGrid g;
  g.Set(UNIT_MM, UNIT_MM, 1.27, UNIT_MIL, UNIT_MIL, 5);
  EXPECT_EQ(g.FormatValue(406400), "1.27");
  EXPECT_EQ(g.FormatValue(-320000), "-1");
  EXPECT_EQ(g.FormatValue(0), "0");
  EXPECT_EQ(g.FormatDistance(3.0), "0.000009375");
  EXPECT_EQ(g.FormatPoint(406400, 812800), "(1.27 2.54)");
  EXPECT_TRUE(g.FormatPoint(406400, 812800, Qt::AltModifier | Qt::ShiftModifier).startsWith("(AS1.27"));
  EXPECT_EQ(g.FormatPoint(0, 0, Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier),
            "(ACS0 0)");
  EXPECT_EQ(g.FormatGridAndPoint(406400, 812800), "1.27 mm (1.27 2.54)");
  EXPECT_EQ(g.FormatGridAndPoint(406400, 812800, Qt::AltModifier), "5 mil (50 100)");

  cSnapGrid mil;
  EXPECT_EQ(mil.FormatValue(406400), "50");
  const QString deg = QString(QChar(0x00B0));
  EXPECT_EQ(mil.FormatRelativePolar(3 * 8128, 4 * 8128, 0, 0), "(R 3 4) (P 5.00 53.13" + deg + ")");
  EXPECT_EQ(mil.FormatRelativePolar(0, 0, 8128, 0), "(R -1 0) (P 1.00 180.00" + deg + ")");
  // a reference off the grid's decimals widens both parts
  EXPECT_EQ(mil.FormatRelativePolar(0, -8128, 4064, 0),
            "(R -0.5 -1.0) (P 1.12 243.43" + deg + ")");
}
}  // namespace
