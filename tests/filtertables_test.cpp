#include "filtertables.h"

#include <gtest/gtest.h>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
TEST(FilterProperties, OfferedByDesignKind)
{
  const QStringList schematic = OfferedFilterProperties(FILTER_SCOPE_SCHEMATIC);
  const QStringList board = OfferedFilterProperties(FILTER_SCOPE_BOARD);
  EXPECT_EQ(schematic.mid(0, 4), (QStringList{"ObjectType", "Name", "Value", "InFilter"}));
  EXPECT_EQ(board.mid(0, 4), schematic.mid(0, 4));

  struct tCase
  {
    const char* name;
    bool inSchematic;
    bool inBoard;
  };
  const tCase cases[] = {{"DeviceName", true, false}, {"PadCount", false, true}, {"Name", true, true},
                         {"OnSheet", true, false},    {"OnSignal", false, true}, {"Has3dModel", true, true},
                         {"IsLocked", false, true},   {"HasPin", true, false}};
  for (const tCase& c : cases)
  {
    EXPECT_EQ(schematic.count(c.name), c.inSchematic ? 1 : 0) << c.name;
    EXPECT_EQ(board.count(c.name), c.inBoard ? 1 : 0) << c.name;
  }
  // After the first four the rest follows in name order.
  QStringList rest = board.mid(4);
  QStringList sorted = rest;
  sorted.sort();
  EXPECT_EQ(rest, sorted);
  // 19 properties of both kinds, 5 of schematics only, 7 of boards only.
  EXPECT_EQ(schematic.size(), 24);
  EXPECT_EQ(board.size(), 26);
}

TEST(FilterProperties, LookupIsExactAndRecordsHoldTheirRows)
{
  EXPECT_EQ(FilterProperties().size(), 31);
  EXPECT_EQ(FindFilterProperty("name"), nullptr);
  EXPECT_EQ(FindFilterProperty("OBJECTTYPE"), nullptr);
  const tFilterProperty* value = FindFilterProperty("Value");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->number, 2);
  EXPECT_EQ(value->valueType, 3);
  EXPECT_EQ(*value->operators, ComparisonOperators());
  const tFilterProperty* shape = FindFilterProperty("PadShape");
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->choiceKind, 2);
  EXPECT_EQ(shape->scope, 2);
  EXPECT_EQ(*shape->operators, EqualityOperators());
  const tFilterProperty* flag = FindFilterProperty("IsSimReady");
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->group, FILTER_GROUP_FLAG);
  EXPECT_EQ(flag->valueForm, 0);

  QSet<int> numbers;
  for (const tFilterProperty& p : FilterProperties())
    numbers.insert(p.number);
  EXPECT_EQ(numbers.size(), 31);
  EXPECT_EQ(FilterEvaluationOf(12), FILTER_EVAL_COMPARED);
  EXPECT_EQ(FilterEvaluationOf(13), FILTER_EVAL_MEMBERSHIP);
  EXPECT_EQ(FilterEvaluationOf(25), FILTER_EVAL_MEMBERSHIP);
  EXPECT_EQ(FilterEvaluationOf(26), FILTER_EVAL_HAS);
  EXPECT_EQ(FilterEvaluationOf(32), FILTER_EVAL_NONE);
}

TEST(SelectionFilter, TokensKeepTwoCharacterOperatorsWhole)
{
  struct tCase
  {
    const char* text;
    QStringList tokens;
  };
  const tCase cases[] = {
      {"Width<=0.5", {"Width", "<=", "0.5"}},
      {"Name!=U1", {"Name", "!=", "U1"}},
      {"a>=b<c", {"a", ">=", "b", "<", "c"}},
      {"Value = 10k", {"Value", "=", "10k"}},
      {"x>y", {"x", ">", "y"}},
  };
  for (const tCase& c : cases)
    EXPECT_EQ(TokenizeSelectionFilter(QString::fromLatin1(c.text)), c.tokens) << c.text;
}

TEST(FilterValue, FallsBackToTheSpiceForm)
{
  double v = 0;
  EXPECT_TRUE(FilterValueAsNumber("12.5", &v));
  EXPECT_DOUBLE_EQ(v, 12.5);
  EXPECT_TRUE(FilterValueAsNumber("10K", &v));
  EXPECT_DOUBLE_EQ(v, 10000);
  EXPECT_TRUE(FilterValueAsNumber("4.7uF", &v));
  EXPECT_DOUBLE_EQ(v, 4.7e-6);
  EXPECT_FALSE(FilterValueAsNumber("BC547", &v));
}

TEST(PropertyColumns, OrderHeadersAndCheckBoxes)
{
  const QVector<int>& order = PropertyColumnOrder();
  EXPECT_EQ(order.size(), 89);
  EXPECT_EQ(order.mid(0, 10), (QVector<int>{48, 49, 0, 1, 67, 68, 70, 71, 73, 74}));
  EXPECT_EQ(order.last(), 109);
  EXPECT_FALSE(order.contains(50));
  EXPECT_EQ(QSet<int>(order.begin(), order.end()).size(), 89);
  for (int code : order)
    EXPECT_FALSE(PropertyColumnHeader(code).isEmpty()) << code;

  EXPECT_EQ(ShownPropertyColumns({50, 1, 48, 12}), (QVector<int>{48, 1, 12}));
  EXPECT_EQ(PropertyColumnHeader(50), "Rotation");
  EXPECT_EQ(PropertyColumnHeader(46), "Dline3");
  EXPECT_EQ(PropertyColumnHeader(60), "");
  EXPECT_TRUE(IsCheckBoxProperty(66));
  EXPECT_FALSE(IsCheckBoxProperty(65));
  EXPECT_EQ(AttributeTableHeaders(), (QStringList{"Name", "Value", ""}));
  EXPECT_STREQ(DesignManagerUngroupedLabel, "[Ungrouped]");
}
}  // namespace
