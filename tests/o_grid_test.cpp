#include "o_grid.h"
#include "parsexml.h"
#include "units.h"

#include <gtest/gtest.h>

#include <memory>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
struct tGridRead
{
  std::unique_ptr<oGrid> grid;
  QStringList warnings;
  QString next;  // the start tag that follows the grid element
  bool error = false;
};

// Reads the first <grid> inside a small document, then the next start tag.
tGridRead Read(const QString& gridElement)
{
  cXmlReader reader(QStringLiteral("<drawing>\n") + gridElement + QStringLiteral("\n<layers/>\n</drawing>\n"));
  tGridRead result;
  if (!reader.readNextStartElement() || !reader.readNextStartElement())
    return result;
  result.grid.reset(ReadGridXml(reader, nullptr));
  if (reader.readNextStartElement())
    result.next = reader.name().toString();
  result.warnings = reader.Warnings;
  result.error = reader.hasError();
  return result;
}

QString Write(const oGrid& grid)
{
  QString text;
  {
    cXmlWriter writer(&text, false);
    grid.WriteXml(writer);
  }
  return text;
}

void ExpectDefaults(const oGrid& grid, const std::string& what)
{
  EXPECT_EQ(grid.Distance(), 50) << what;
  EXPECT_EQ(grid.AltDistance(), 50) << what;
  EXPECT_EQ(grid.Multiple(), 1) << what;
  EXPECT_EQ(grid.DistanceUnit(), UNIT_MIL) << what;
  EXPECT_EQ(grid.Unit(), UNIT_MIL) << what;
  EXPECT_EQ(grid.AltDistanceUnit(), UNIT_MIL) << what;
  EXPECT_EQ(grid.AltUnit(), UNIT_MIL) << what;
  EXPECT_EQ(grid.Style(), oGrid::STYLE_LINES) << what;
  EXPECT_FALSE(grid.Display()) << what;
}

TEST(GridTest, ElementWithoutAttributesGivesTheDefaults)
{
  const tGridRead r = Read(QStringLiteral("<grid/>"));
  ASSERT_TRUE(r.grid);
  ExpectDefaults(*r.grid, "empty element");
  EXPECT_TRUE(r.warnings.isEmpty());
  EXPECT_EQ(r.next, QStringLiteral("layers"));
  EXPECT_EQ(r.grid->GetParent(), nullptr);
  EXPECT_EQ(r.grid->GetClassName(), QStringLiteral("Grid"));
}

TEST(GridTest, ReadsEveryAttribute)
{
  const tGridRead r = Read(
      QStringLiteral("<grid distance=\"0.05\" unitdist=\"mm\" unit=\"inch\" style=\"dots\" multiple=\"4\" "
                     "display=\"yes\" altdistance=\"2.54\" altunitdist=\"mic\" altunit=\"mm\"/>"));
  ASSERT_TRUE(r.grid);
  EXPECT_TRUE(r.warnings.isEmpty()) << r.warnings.join(QLatin1Char('|')).toStdString();
  const oGrid& g = *r.grid;
  EXPECT_EQ(g.Distance(), 0.05);
  EXPECT_EQ(g.DistanceUnit(), UNIT_MM);
  EXPECT_EQ(g.Unit(), UNIT_INCH);
  EXPECT_EQ(g.Style(), oGrid::STYLE_DOTS);
  EXPECT_EQ(g.Multiple(), 4);
  EXPECT_TRUE(g.Display());
  EXPECT_EQ(g.AltDistance(), 2.54);
  EXPECT_EQ(g.AltDistanceUnit(), UNIT_MIC);
  EXPECT_EQ(g.AltUnit(), UNIT_MM);
}

TEST(GridTest, BadValuesWarnAndKeepTheDefault)
{
  struct
  {
    const char* attribute;
    const char* value;
  } const cases[] = {
      {"multiple", "0"},    {"multiple", "-2"},    {"multiple", "x"},       {"unit", "cm"},
      {"unit", "MIL"},      {"unitdist", "Mil"},   {"altunit", ""},         {"altunitdist", "inches"},
      {"style", "DOTS"},    {"style", "line"},     {"display", "true"},     {"display", "Yes"},
      {"distance", "abc"},  {"distance", "nan"},   {"altdistance", "inf"},  {"altdistance", "1,5"},
  };
  for (const auto& c : cases)
  {
    const QString element = QStringLiteral("<grid %1=\"%2\"/>").arg(QLatin1String(c.attribute), QLatin1String(c.value));
    const tGridRead r = Read(element);
    ASSERT_TRUE(r.grid) << element.toStdString();
    ExpectDefaults(*r.grid, element.toStdString());
    ASSERT_EQ(r.warnings.size(), 1) << element.toStdString();
    EXPECT_EQ(r.warnings.first(), QStringLiteral("line 2: invalid value '%1' for attribute '%2' in tag <grid>")
                                      .arg(QLatin1String(c.value), QLatin1String(c.attribute)));
    EXPECT_EQ(r.next, QStringLiteral("layers"));
  }
}

TEST(GridTest, UnknownAttributesAndChildrenAreSkippedWithWarnings)
{
  const tGridRead r = Read(
      QStringLiteral("<grid foo=\"1\" distance=\"10\" bar=\"2\">\n<child a=\"1\"><inner/></child><other/>\n</grid>"));
  ASSERT_TRUE(r.grid);
  EXPECT_EQ(r.grid->Distance(), 10);
  // Attributes are examined from the last to the first; only the first child
  // element is reported.
  EXPECT_EQ(r.warnings, (QStringList{QStringLiteral("line 2: unknown attribute 'bar' in tag <grid>"),
                                     QStringLiteral("line 2: unknown attribute 'foo' in tag <grid>"),
                                     QStringLiteral("line 3: skipped unexpected tag <child>")}));
  EXPECT_EQ(r.next, QStringLiteral("layers"));
  EXPECT_FALSE(r.error);
}

TEST(GridTest, WritesOneLineWithEveryAttribute)
{
  EXPECT_EQ(Write(DefaultBoardGrid()),
            QStringLiteral("<grid distance=\"50\" unitdist=\"mil\" unit=\"mil\" style=\"lines\" multiple=\"1\" "
                           "display=\"no\" altdistance=\"5\" altunitdist=\"mil\" altunit=\"mil\"/>\n"));
  EXPECT_EQ(Write(DefaultSchematicGrid()),
            QStringLiteral("<grid distance=\"0.1\" unitdist=\"inch\" unit=\"inch\" style=\"lines\" multiple=\"1\" "
                           "display=\"no\" altdistance=\"0.01\" altunitdist=\"inch\" altunit=\"inch\"/>\n"));

  struct
  {
    double distance;
    const char* text;
  } const reals[] = {{0.05, "0.05"}, {2.54, "2.54"}, {50, "50"}, {100, "100"}, {0.000000000001, "0.000000000001"},
                     {1.0 / 3, "0.333333333333"}};
  for (const auto& c : reals)
  {
    oGrid g;
    g.SetValues(c.distance, 1, UNIT_MM, UNIT_MM, c.distance, UNIT_MM, UNIT_MM);
    const QString text = Write(g);
    EXPECT_TRUE(text.startsWith(QStringLiteral("<grid distance=\"%1\" ").arg(QLatin1String(c.text))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(" altdistance=\"%1\" ").arg(QLatin1String(c.text))))
        << text.toStdString();
  }
}

TEST(GridTest, WrittenGridsReadBackUnchanged)
{
  std::vector<oGrid> grids;
  grids.push_back(DefaultBoardGrid());
  grids.push_back(DefaultSchematicGrid());
  oGrid g;
  g.SetValues(0.635, 7, UNIT_MM, UNIT_MIC, 12.5, UNIT_INCH, UNIT_MIL);
  g.SetStyle(oGrid::STYLE_DOTS);
  g.SetDisplay(true);
  grids.push_back(g);
  for (const oGrid& grid : grids)
  {
    const QString text = Write(grid);
    const tGridRead r = Read(text.trimmed());
    ASSERT_TRUE(r.grid);
    EXPECT_TRUE(r.warnings.isEmpty());
    EXPECT_TRUE(r.grid->HasSameValues(grid)) << text.toStdString();
    EXPECT_EQ(Write(*r.grid), text);
  }
}

TEST(GridTest, ValueCopiesExchangeAndDuplicate)
{
  oGrid a;
  a.SetValues(1, 2, UNIT_MM, UNIT_MM, 3, UNIT_MIC, UNIT_MIC);
  a.SetStyle(oGrid::STYLE_DOTS);
  a.SetDisplay(true);
  oGrid b(DefaultBoardGrid());

  // Copying the step values keeps style and display.
  oGrid c(b);
  c.CopyValuesFrom(a);
  EXPECT_EQ(c.Distance(), 1);
  EXPECT_EQ(c.Multiple(), 2);
  EXPECT_EQ(c.AltDistanceUnit(), UNIT_MIC);
  EXPECT_EQ(c.Style(), oGrid::STYLE_LINES);
  EXPECT_FALSE(c.Display());
  c.AssignValues(a);
  EXPECT_TRUE(c.HasSameValues(a));

  // Exchanging twice restores both; another kind of object changes nothing.
  const oGrid savedA(a), savedB(b);
  a.Exchange(b);
  EXPECT_TRUE(a.HasSameValues(savedB));
  EXPECT_TRUE(b.HasSameValues(savedA));
  a.Exchange(b);
  EXPECT_TRUE(a.HasSameValues(savedA));
  EXPECT_TRUE(b.HasSameValues(savedB));
  a.Exchange(a);
  EXPECT_TRUE(a.HasSameValues(savedA));

  std::unique_ptr<oAny> copy(a.Duplicate());
  ASSERT_NE(copy->AsGrid(), nullptr);
  EXPECT_TRUE(copy->AsGrid()->HasSameValues(a));
  EXPECT_NE(copy->GetSerialNumber(), a.GetSerialNumber());
  EXPECT_EQ(static_cast<const oAny&>(a).AsGrid(), &a);
}

TEST(GridTest, SnapGridTakesAndGivesBackTheGridValues)
{
  cSnapGrid snap;
  snap.SetFromGrid(DefaultSchematicGrid());
  EXPECT_EQ(snap.DistanceUnit(), UNIT_INCH);
  EXPECT_EQ(snap.DisplayUnit(), UNIT_INCH);
  EXPECT_NEAR(snap.Distance(), 812800, 1e-6);
  EXPECT_NEAR(snap.AltDistance(), 81280, 1e-6);

  oGrid g;
  g.SetValues(9, 3, UNIT_MM, UNIT_MM, 9, UNIT_MM, UNIT_MM);
  g.SetStyle(oGrid::STYLE_DOTS);
  g.SetDisplay(true);
  snap.ApplyToGrid(g);
  EXPECT_NEAR(g.Distance(), 0.1, 1e-12);
  EXPECT_NEAR(g.AltDistance(), 0.01, 1e-12);
  EXPECT_EQ(g.DistanceUnit(), UNIT_INCH);
  EXPECT_EQ(g.Unit(), UNIT_INCH);
  EXPECT_EQ(g.AltUnit(), UNIT_INCH);
  // The grid's other settings stay.
  EXPECT_EQ(g.Multiple(), 3);
  EXPECT_EQ(g.Style(), oGrid::STYLE_DOTS);
  EXPECT_TRUE(g.Display());

  // Distance and display unit may differ.
  oGrid mixed;
  mixed.SetValues(0.5, 1, UNIT_MM, UNIT_MIL, 10, UNIT_MIL, UNIT_MM);
  snap.SetFromGrid(mixed);
  EXPECT_EQ(snap.DistanceUnit(), UNIT_MM);
  EXPECT_EQ(snap.DisplayUnit(), UNIT_MIL);
  EXPECT_EQ(snap.AltDisplayUnit(), UNIT_MM);
  EXPECT_NEAR(snap.Distance(), 160000, 1e-6);
  oGrid back;
  snap.ApplyToGrid(back);
  EXPECT_NEAR(back.Distance(), 0.5, 1e-12);
  EXPECT_EQ(back.Unit(), UNIT_MIL);
  EXPECT_EQ(back.AltDistanceUnit(), UNIT_MIL);
}
}  // namespace
