// The object property record: defaults, copies and the comparison that marks
// the properties that differ.
#include "o_any.h"
#include "objectproperties.h"

#include <gtest/gtest.h>

#include <QList>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

extern "C" {
int talvo_test_app_kind = 0;
}

namespace
{
QList<int> Ids(const cBitSet& set) { return set.ToList(); }

std::string Text(const QList<int>& ids)
{
  std::string out;
  for (int id : ids)
    out += std::to_string(id) + " ";
  return out;
}

TEST(ObjectProperties, DefaultsAndCopies)
{
  const tObjectProperties defaults;
  EXPECT_TRUE(defaults.Present.IsEmpty() && defaults.Changeable.IsEmpty() && defaults.Changed.IsEmpty());
  EXPECT_EQ(defaults.Rotation, 0);
  EXPECT_EQ(defaults.ViaLayers, 1);
  EXPECT_EQ(defaults.Width, 0);
  EXPECT_EQ(defaults.Curve, 0.0);
  EXPECT_TRUE(defaults.Name.isEmpty() && defaults.Groups.isEmpty());

  tObjectProperties a;
  a.Name = QStringLiteral("R1");
  a.Groups = QStringList{QStringLiteral("G1")};
  a.MarkPresent(PROP_NAME, true);
  a.Changed.Include(PROP_WIDTH);
  tObjectProperties copy(a);
  copy.Present.Include(PROP_VALUE);
  copy.Name += QLatin1Char('x');
  EXPECT_FALSE(a.Present.Contains(PROP_VALUE)) << "the sets are copied, not shared";
  EXPECT_EQ(a.Name, QStringLiteral("R1"));
  EXPECT_TRUE(copy.Changeable.Contains(PROP_NAME));
  EXPECT_TRUE(copy.IsChanged(PROP_WIDTH));

  tObjectProperties moved(std::move(copy));
  EXPECT_EQ(moved.Name, QStringLiteral("R1x"));
  EXPECT_EQ(moved.Groups, QStringList{QStringLiteral("G1")});

  EXPECT_TRUE(moved.TakeChanged(PROP_WIDTH));
  EXPECT_FALSE(moved.TakeChanged(PROP_WIDTH)) << "an id is taken once";
  moved.SetPresentIds(cBitSet{1, 2});
  EXPECT_EQ(Ids(moved.Present), (QList<int>{1, 2}));
  EXPECT_EQ(Ids(a.GetChangedIds()), QList<int>{PROP_WIDTH});
}

// One field changed in the other record, and the ids that this marks.
struct tCompareCase
{
  const char* name;
  std::function<void(tObjectProperties&)> change;
  bool compareTexts;
  QList<int> marked;
};

TEST(ObjectProperties, ComparisonMarksTheIdsOfDifferingFields)
{
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const tCompareCase cases[] = {
      {"nothing", [](tObjectProperties&) {}, true, {}},
      {"width", [](tObjectProperties& r) { r.Width = 5; }, false, {1}},
      {"layer", [](tObjectProperties& r) { r.Layer = 16; }, false, {0}},
      {"locked", [](tObjectProperties& r) { r.Locked = true; }, false, {61}},
      {"airwires hidden", [](tObjectProperties& r) { r.AirwiresHidden = true; }, false, {66}},
      {"annotation layer", [](tObjectProperties& r) { r.AnnotationLayer = 94; }, false, {115}},
      {"via layers", [](tObjectProperties& r) { r.ViaLayers = 0x21; }, false, {33}},
      {"rotation", [](tObjectProperties& r) { r.Rotation = 1024; }, false, {50}},
      {"pin length", [](tObjectProperties& r) { r.PinLength = 2; }, false, {24}},
      {"first smd size", [](tObjectProperties& r) { r.SmdDx = 9; }, false, {7}},
      {"second smd size", [](tObjectProperties& r) { r.SmdDy = 9; }, false, {7}},
      {"extension line offset", [](tObjectProperties& r) { r.ExtensionLineOffset = 3; }, false, {40}},
      {"precision like unit", [](tObjectProperties& r) { r.Precision = 3; }, false, {41}},
      {"unit", [](tObjectProperties& r) { r.Unit = 1; }, false, {41}},
      {"unit visible", [](tObjectProperties& r) { r.UnitVisible = true; }, false, {41}},
      {"module height", [](tObjectProperties& r) { r.ModuleHeight = 7; }, false, {80}},
      {"module prefix", [](tObjectProperties& r) { r.ModulePrefix = QStringLiteral("P"); }, false, {80}},
      {"curve", [](tObjectProperties& r) { r.Curve = 90; }, false, {76}},
      {"curve NaN", [nan](tObjectProperties& r) { r.Curve = nan; }, false, {76}},
      {"x of the first point", [](tObjectProperties& r) { r.X = 100; }, false, {67, 69}},
      {"y of the first point", [](tObjectProperties& r) { r.Y = 100; }, false, {68, 69}},
      {"second point", [](tObjectProperties& r) { r.X2 = 1, r.Y2 = 2; }, false, {70, 71, 72}},
      {"y of the third point", [](tObjectProperties& r) { r.Y3 = -4; }, false, {74, 75}},
      {"name always", [](tObjectProperties& r) { r.Name = QStringLiteral("N"); }, false, {48}},
      {"value always", [](tObjectProperties& r) { r.Value = QStringLiteral("10k"); }, false, {49}},
      {"groups always", [](tObjectProperties& r) { r.Groups << QStringLiteral("G"); }, false, {112}},
      {"description without texts", [](tObjectProperties& r) { r.Description = QStringLiteral("d"); }, false, {}},
      {"description with texts", [](tObjectProperties& r) { r.Description = QStringLiteral("d"); }, true, {102}},
      {"end angle", [](tObjectProperties& r) { r.EndAngleText = QStringLiteral("90"); }, true, {101}},
      {"inner diameter", [](tObjectProperties& r) { r.InnerDiameterText = QStringLiteral("1"); }, true, {105}},
      {"module path", [](tObjectProperties& r) { r.ModulePath = QStringLiteral("M"); }, true, {108}},
      {"symbol version", [](tObjectProperties& r) { r.SymbolVersion = QStringLiteral("2"); }, true, {100}},
      {"length text", [](tObjectProperties& r) { r.LengthText = QStringLiteral("2"); }, true, {104}},
      {"overridden tooltip never", [](tObjectProperties& r) { r.OverriddenTooltip = QStringLiteral("t"); }, true, {}},
      {"custom 3d tooltip never", [](tObjectProperties& r) { r.CustomPackage3dTooltip = QStringLiteral("t"); }, true, {}},
      {"spare text never", [](tObjectProperties& r) { r.SpareText = QStringLiteral("t"); }, true, {}},
      {"attribute name never", [](tObjectProperties& r) { r.AttributeName = QStringLiteral("t"); }, true, {}},
      {"arc centre never", [](tObjectProperties& r) { r.ArcCenterX = 5; }, true, {}},
      {"sets never", [](tObjectProperties& r) { r.Present.Include(3); }, true, {}},
  };
  for (const tCompareCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    tObjectProperties a;
    a.X = 10;
    a.Y = 20;
    a.Changed.Include(PROP_SIZE);  // cleared first
    tObjectProperties b = a;
    b.Changed = cBitSet();
    c.change(b);
    a.CompareWith(b, c.compareTexts);
    EXPECT_EQ(Text(Ids(a.Changed)), Text(c.marked));
  }
}

TEST(ObjectProperties, ComparisonTakesTheOtherValuesAndKeepsTheOwnCoordinates)
{
  tObjectProperties a;
  a.X = 1000;
  a.Y = 2000;
  a.X2 = 3000;
  a.Y2 = 4000;
  a.X3 = -5;
  a.Y3 = 7;
  a.Width = 10;
  a.Present.Include(PROP_WIDTH);
  tObjectProperties b = a;
  b.X = 1500;  // the first point moves in x only
  b.Width = 40;
  b.Name = QStringLiteral("W");
  b.Present = cBitSet{1, 48};

  a.CompareWith(b, false);
  EXPECT_EQ(Text(Ids(a.Changed)), Text({1, 48, 67, 69}));
  EXPECT_EQ(a.Width, 40);
  EXPECT_EQ(a.Name, QStringLiteral("W"));
  EXPECT_EQ(Ids(a.Present), (QList<int>{1, 48})) << "the other's sets come along";
  EXPECT_EQ(a.X, 1000) << "the own coordinate stays";
  EXPECT_EQ(a.DeltaX, 500);
  EXPECT_EQ(a.Y, 2000);
  EXPECT_EQ(a.DeltaY, 0);
  EXPECT_EQ(a.X2, 3000);
  EXPECT_EQ(a.DeltaY2, 0);
  EXPECT_EQ(a.X3, -5);
  EXPECT_EQ(a.DeltaX3, 0);

  // Compared with an equal copy of itself: nothing marked, values kept,
  // deltas 0.
  tObjectProperties c = a;
  c.DeltaX = 77;
  const tObjectProperties same = c;
  c.CompareWith(same, true);
  EXPECT_TRUE(c.Changed.IsEmpty());
  EXPECT_EQ(c.DeltaX, 0);
  EXPECT_EQ(c.X, 1000);
  EXPECT_EQ(c.Width, 40);

  // With itself.
  c.CompareWith(c, true);
  EXPECT_TRUE(c.Changed.IsEmpty());
  EXPECT_EQ(c.X, 1000);
  EXPECT_EQ(c.DeltaX, 0);

  // Deltas over the whole coordinate range.
  tObjectProperties far;
  far.X = -640000000;
  tObjectProperties other;
  other.X = 640000000;
  far.CompareWith(other, false);
  EXPECT_EQ(far.DeltaX, 1280000000);
  EXPECT_EQ(far.X, -640000000);
}
}  // namespace
