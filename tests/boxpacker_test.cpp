#include "boxpacker.h"
#include "units.h"

#include <gtest/gtest.h>

namespace
{
constexpr int32_t MM = 320000;

// A grid of 1 mm.
cSnapGrid MillimetreGrid()
{
  cSnapGrid grid;
  grid.Set(UNIT_MM, UNIT_MM, 1.0, UNIT_MM, UNIT_MM, 0.1);
  return grid;
}

struct tPlaced
{
  int32_t x1, y1, x2, y2;
};

tPlaced PlacedRect(cBoxPacker& packer, const QString& name)
{
  for (const cBoxPacker::tEntry* e = packer.First(); e; e = packer.Next())
    if (e->name == name)
      return {e->x1 + e->dx, e->y1 + e->dy, e->x2 + e->dx, e->y2 + e->dy};
  ADD_FAILURE() << "no entry " << name.toStdString();
  return {0, 0, 0, 0};
}
}  // namespace

TEST(BoxPacker, EmptyPackerPacksNothing)
{
  cBoxPacker packer;
  packer.Arrange(0, 0, 1, MillimetreGrid());
  EXPECT_EQ(packer.First(), nullptr);
  int32_t dx = 7, dy = 7;
  EXPECT_FALSE(packer.GetOffset(QStringLiteral("R1"), dx, dy));
}

TEST(BoxPacker, SingleEntryMovesItsLowerLeftCornerToTheStartRoundedUp)
{
  cBoxPacker packer;
  packer.Add(QStringLiteral("U1"), -3 * MM - 100, 5 * MM + 7, 40 * MM, 90 * MM);
  packer.Arrange(10 * MM, 20 * MM, 1, MillimetreGrid(), 1000);
  int32_t dx = 0, dy = 0;
  ASSERT_TRUE(packer.GetOffset(QStringLiteral("U1"), dx, dy));
  // 10 mm - (-3 mm - 100) and 20 mm - (5 mm + 7), each rounded up to whole mm.
  EXPECT_EQ(dx, 14 * MM);
  EXPECT_EQ(dy, 15 * MM);
  EXPECT_FALSE(packer.GetOffset(QStringLiteral("U2"), dx, dy));
}

TEST(BoxPacker, FourEqualSquaresFormTwoRowsOfTwoInEveryDirection)
{
  struct tCase
  {
    int direction;
    // Expected lower left corners of the squares A, B, C, D in mm
    // (relative to the start point 0, 0).
    int corners[4][2];
  };
  const tCase cases[] = {
      {1, {{0, 0}, {5, 0}, {0, 5}, {5, 5}}},
      {2, {{-5, 0}, {-10, 0}, {-5, 5}, {-10, 5}}},
      {3, {{-5, -5}, {-10, -5}, {-5, -10}, {-10, -10}}},
      {4, {{0, -5}, {5, -5}, {0, -10}, {5, -10}}},
  };
  for (const tCase& c : cases)
  {
    cBoxPacker packer;
    const char* names[] = {"A", "B", "C", "D"};
    for (const char* name : names)
      packer.Add(QString::fromLatin1(name), 100 * MM, 100 * MM, 105 * MM, 105 * MM);
    packer.Arrange(0, 0, c.direction, MillimetreGrid());
    for (int i = 0; i < 4; ++i)
    {
      const tPlaced p = PlacedRect(packer, QString::fromLatin1(names[i]));
      EXPECT_EQ(p.x1, c.corners[i][0] * MM) << "direction " << c.direction << " " << names[i];
      EXPECT_EQ(p.y1, c.corners[i][1] * MM) << "direction " << c.direction << " " << names[i];
      EXPECT_EQ(p.x2 - p.x1, 5 * MM);
    }
  }
}

TEST(BoxPacker, EntriesAreOrderedTallerWiderThenByNaturalName)
{
  cBoxPacker packer;
  packer.Add(QStringLiteral("R10"), 0, 0, 2 * MM, 1 * MM);
  packer.Add(QStringLiteral("R2"), 0, 0, 2 * MM, 1 * MM);
  packer.Add(QStringLiteral("C1"), 0, 0, 3 * MM, 1 * MM);
  packer.Add(QStringLiteral("U1"), 0, 0, 1 * MM, 4 * MM);
  packer.Arrange(0, 0, 1, MillimetreGrid(), 100 * MM);
  QStringList order;
  for (const cBoxPacker::tEntry* e = packer.First(); e; e = packer.Next())
    order << e->name;
  EXPECT_EQ(order, QStringList({"U1", "C1", "R2", "R10"}));
  // One row, left to right, bottoms on the start line.
  EXPECT_EQ(PlacedRect(packer, "U1").x1, 0);
  EXPECT_EQ(PlacedRect(packer, "C1").x1, 1 * MM);
  EXPECT_EQ(PlacedRect(packer, "R2").x1, 4 * MM);
  EXPECT_EQ(PlacedRect(packer, "R10").x1, 6 * MM);
  EXPECT_EQ(PlacedRect(packer, "R10").y1, 0);
}

TEST(BoxPacker, NextRowStartsAboveTheTallestOfTheRowAndPackKeepsTheOrder)
{
  cBoxPacker packer;
  packer.Add(QStringLiteral("small"), 0, 0, 4 * MM, 1 * MM);
  packer.Add(QStringLiteral("tall"), 0, 0, 4 * MM, 3 * MM);
  packer.Add(QStringLiteral("third"), 0, 0, 4 * MM, 2 * MM);
  packer.Pack(0, 0, 1, MillimetreGrid(), 8 * MM);
  EXPECT_EQ(PlacedRect(packer, "small").x1, 0);
  EXPECT_EQ(PlacedRect(packer, "tall").x1, 4 * MM);
  EXPECT_EQ(PlacedRect(packer, "third").x1, 0);
  EXPECT_EQ(PlacedRect(packer, "third").y1, 3 * MM);
}

TEST(BoxPacker, OffsetBeyondTheCoordinateLimitIsAnsweredAsNone)
{
  cBoxPacker packer;
  packer.Add(QStringLiteral("far"), -600000000, 0, -599000000, 1000);
  packer.Pack(100000000, 0, 1, MillimetreGrid(), 1000);
  int32_t dx = 1, dy = 1;
  ASSERT_TRUE(packer.GetOffset(QStringLiteral("far"), dx, dy));
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
}
