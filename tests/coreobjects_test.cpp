#include "coreobjects.h"

#include "cstools.h"
#include "nametable.h"

#include <gtest/gtest.h>

#include <cmath>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
TEST(NameGenerators, SlotsHandOutTheirPrefixes)
{
  ResetNameGenerators();
  struct tCase
  {
    eNameGeneratorSlot slot;
    const char* first;
  };
  const tCase cases[] = {
      {NAME_SLOT_BOARD_SIGNALS, "S$1"}, {NAME_SLOT_BOARD_ELEMENTS, "E$1"}, {NAME_SLOT_PADS, "P$1"},
      {NAME_SLOT_PINS, "P$1"},  // pins have a table of their own
      {NAME_SLOT_GATES, "G$1"},         {NAME_SLOT_PARTS, "U$1"},          {NAME_SLOT_NETS, "N$1"},
      {NAME_SLOT_BUSSES, "B$1"},
  };
  for (const tCase& c : cases)
    EXPECT_EQ(NameGenerator(c.slot).MakeUniqueName(QString()), QString::fromLatin1(c.first)) << c.slot;
  ResetNameGenerators();
}

TEST(NameGenerators, BoardTakesSchematicNamesWhileAnnotatedAndResetStartsOver)
{
  SelectBoardNameTables(true);
  NameGenerator(NAME_SLOT_PARTS).MakeUniqueName("U$1");
  EXPECT_EQ(BoardElementNameTable().MakeUniqueName(QString()), "U$2");
  EXPECT_EQ(BoardSignalNameTable().MakeUniqueName(QString()), "N$1");
  EXPECT_EQ(NameGenerator(NAME_SLOT_PARTS).MakeUniqueName(QString()), "U$3");
  SelectBoardNameTables(false);  // resets every table
  EXPECT_EQ(BoardElementNameTable().MakeUniqueName(QString()), "E$1");
  EXPECT_EQ(BoardSignalNameTable().MakeUniqueName(QString()), "S$1");

  NameGenerator(NAME_SLOT_PARTS).SetSeed("R1");
  ResetNameGenerators();
  EXPECT_FALSE(NameGenerator(NAME_SLOT_PARTS).IsNameUsed("U$1"));
  EXPECT_TRUE(NameGenerator(NAME_SLOT_PARTS).TakeStale(true));
  EXPECT_EQ(NameGenerator(NAME_SLOT_PARTS).GetSeed(), "R1");  // the seed survives a reset
  NameGenerator(NAME_SLOT_PARTS).Reset(true);
  EXPECT_EQ(NameGenerator(NAME_SLOT_PARTS).GetSeed(), "");
  EXPECT_EQ(NameGenerator(NAME_SLOT_PARTS).MakeUniqueName(QString()), "U$1");
  ResetNameGenerators();
}

TEST(CoreConstants, GridsUnitsAndLengths)
{
  EXPECT_EQ(UnitNames(), (QStringList{"mic", "mm", "mil", "inch"}));
  EXPECT_DOUBLE_EQ(DefaultBoardGrid.distance, 50.0);
  EXPECT_EQ(DefaultBoardGrid.unitdist, 2);
  EXPECT_DOUBLE_EQ(DefaultBoardGrid.altdistance, 5.0);
  EXPECT_DOUBLE_EQ(DefaultSchematicGrid.distance, 0.1);
  EXPECT_EQ(DefaultSchematicGrid.altunit, 3);
  EXPECT_STREQ(DefaultSchematicGrid.style, "lines");
  EXPECT_FALSE(DefaultSchematicGrid.display);

  EXPECT_EQ(DimensionDefaultWidth, RoundToInt(0.13 * 320000));
  EXPECT_EQ(DimensionDefaultTextSize, RoundToInt(3.5 * 320000));
  EXPECT_EQ(SchematicGroupDefault1, RoundToInt(0.2032 * 320000));
  EXPECT_EQ(SchematicGroupDefault2, RoundToInt(1.778 * 320000));
  EXPECT_DOUBLE_EQ(OctagonFactor, (std::sqrt(2.0) - 1.0) / 2.0);
  EXPECT_EQ(CoordinateRangeBox.x1, -640000000);
  EXPECT_EQ(CoordinateRangeBox.y2, 640000000);
}

TEST(CoreConstants, QuarterTurnsMapTheAxes)
{
  const QPointF p(1, 0);
  EXPECT_EQ(QuarterTurnLeft().map(p), QPointF(0, -1));
  EXPECT_EQ(HalfTurn().map(p), QPointF(-1, 0));
  EXPECT_EQ(QuarterTurnRight().map(p), QPointF(0, 1));
  EXPECT_EQ(QuarterTurnLeft() * QuarterTurnRight(), QTransform());
}

TEST(CoreConstants, SetsAndHelpers)
{
  EXPECT_EQ(OriginLayers().ToList(), (QList<int>{23, 24}));
  EXPECT_EQ(InspectorPropertySet().ToList(),
            (QList<int>{78, 79, 80, 83, 86, 87, 90, 93, 98, 101, 103, 104, 105, 106, 107, 108}));
  EXPECT_EQ(ConverterBoardLayers().Count(), 80);
  EXPECT_EQ(ConverterSchematicLayers().ToList().first(), 88);

  EXPECT_EQ(LibraryObjectName("R-US_ *", ".dev"), "R-US_.dev");
  EXPECT_EQ(LibraryObjectName("A * B *", ".sym"), "A B.sym");
  EXPECT_EQ(LibraryObjectName("SO8", ".fpt"), "SO8.fpt");

  struct tCase
  {
    int a, b;
    bool pair;
  };
  const tCase cases[] = {{0, 1, true}, {1, 0, true}, {7, 6, true}, {1, 2, false}, {3, 3, false}, {0, 7, false}};
  for (const tCase& c : cases)
    EXPECT_EQ(IsRoutingDirectionPair(c.a, c.b), c.pair) << c.a << "," << c.b;
}
}  // namespace
