#include "dfvias.h"

#include "support/messagerecorder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
uint8_t Span(int first, int last) { return MakeLayerSpan(first, last); }

tViaTypeTable Types(std::initializer_list<uint8_t> spans)
{
  tViaTypeTable table;
  for (uint8_t span : spans)
    AddViaType(table, span, false);
  return table;
}

// The listed spans of the 1-based pair of layers, up to the first empty entry.
std::vector<uint8_t> List(const tViaTypeTable& table, int from, int to)
{
  std::vector<uint8_t> list;
  for (int entry = 0; entry < 16 && IsValidLayerSpan(LookupViaSpan(table, from, to, entry)); ++entry)
    list.push_back(LookupViaSpan(table, from, to, entry));
  return list;
}
}  // namespace

TEST(LayerSpan, MakeParseFormatAndOverlap)
{
  EXPECT_EQ(MakeDrillLayerSpan(0, 15), 240);
  EXPECT_EQ(MakeDrillLayerSpan(1, 2), 0x21);
  EXPECT_EQ(MakeDrillLayerSpan(3, 3), 0x33);
  for (auto bad : {std::make_pair(2, 1), {-1, 3}, {0, 16}, {16, 16}})
    EXPECT_EQ(MakeDrillLayerSpan(bad.first, bad.second), INVALID_VIA_SPAN) << bad.first << " " << bad.second;
  EXPECT_EQ(Span(1, 16), 240);
  EXPECT_EQ(LayerSpanOf(5), Span(5, 5));
  EXPECT_EQ(SpanFirstLayer(Span(3, 7)), 3);
  EXPECT_EQ(SpanLastLayer(Span(3, 7)), 7);
  EXPECT_TRUE(SpanContains(Span(3, 7), 3));
  EXPECT_TRUE(SpanContains(Span(3, 7), 7));
  EXPECT_FALSE(SpanContains(Span(3, 7), 2));
  EXPECT_FALSE(SpanContains(Span(3, 7), 8));
  EXPECT_EQ(Span(0, 3), INVALID_VIA_SPAN);

  const struct
  {
    const char* text;
    int span;
  } spans[] = {{"1-16", 0xF0}, {"16-1", 0xF0}, {"2-3", 0x21}, {"1-1", 0x00},
               {" 3- 5", 0x42}, {"0-5", 1},    {"1-17", 1},   {"5", 1},
               {"a-b", 1},      {"1 -2", 1},   {"99999999999-2", 1}};
  for (const auto& s : spans)
    EXPECT_EQ(ParseDrillLayerSpan(QString::fromLatin1(s.text)), s.span) << s.text;

  EXPECT_EQ(FormatLayerSpan(INVALID_VIA_SPAN), QStringLiteral("invalid"));
  EXPECT_EQ(FormatLayerSpan(240), QStringLiteral("1-16"));
  EXPECT_EQ(FormatLayerSpan(0), QStringLiteral("1-1"));
  EXPECT_EQ(FormatLayerSpan(0x21), QStringLiteral("2-3"));

  EXPECT_EQ(LayerSpanOverlap(Span(1, 4), Span(3, 8)), 2);
  EXPECT_EQ(LayerSpanOverlap(Span(3, 8), Span(1, 16)), 6);
  EXPECT_EQ(LayerSpanOverlap(Span(1, 2), Span(3, 4)), 0);
  EXPECT_EQ(LayerSpanOverlap(Span(5, 5), Span(5, 5)), 1);
  EXPECT_EQ(LayerSpanOverlap(INVALID_VIA_SPAN, Span(1, 16)), 0);
}

TEST(LayerSpan, LayerSetFromFirstToLast)
{
  const cBitSet blind = LayerSpanToLayerSet(MakeLayerSpan(2, 5));
  EXPECT_EQ(blind.CountInRange(0, 255), 4);
  EXPECT_TRUE(blind.Contains(2));
  EXPECT_TRUE(blind.Contains(5));
  EXPECT_FALSE(blind.Contains(6));
  EXPECT_EQ(LayerSpanToLayerSet(THROUGH_LAYER_SPAN).CountInRange(1, 16), 16);
  EXPECT_EQ(LayerSpanToLayerSet(LayerSpanOf(16)).CountInRange(0, 255), 1);
  EXPECT_TRUE(LayerSpanToLayerSet(INVALID_VIA_SPAN).IsEmpty());
}

TEST(ViaTypes, SmallestTypesReachEachPair)
{
  TalvoTest::tMessageRecorder messages;
  tViaTypeTable table = Types({Span(1, 16), Span(2, 3)});
  EXPECT_EQ(List(table, 2, 3), std::vector<uint8_t>{Span(2, 3)});
  EXPECT_EQ(List(table, 3, 2), std::vector<uint8_t>{Span(2, 3)});
  EXPECT_EQ(List(table, 1, 2), std::vector<uint8_t>{Span(1, 16)});
  EXPECT_TRUE(List(table, 4, 4).empty()) << "a layer with itself has no list";
  EXPECT_EQ(ViaSpanForLayers(table, Span(2, 3)), Span(2, 3));
  EXPECT_EQ(ViaSpanForLayers(table, Span(1, 3)), Span(1, 16));
  EXPECT_EQ(ViaSpanForLayers(table, INVALID_VIA_SPAN), INVALID_VIA_SPAN);
  EXPECT_TRUE(IsViaType(table, Span(1, 16)));
  EXPECT_TRUE(IsViaType(table, Span(2, 3)));
  EXPECT_FALSE(IsViaType(table, Span(1, 3)));
  EXPECT_FALSE(IsViaType(table, INVALID_VIA_SPAN));
  EXPECT_TRUE(table.nonThrough);

  // The order of adding does not change which types a list keeps.
  tViaTypeTable reversed = Types({Span(2, 3), Span(1, 16)});
  EXPECT_EQ(List(reversed, 2, 3), std::vector<uint8_t>{Span(2, 3)});
  EXPECT_EQ(List(reversed, 1, 3), std::vector<uint8_t>{Span(1, 16)});
  EXPECT_TRUE(messages.texts.isEmpty());
}

TEST(ViaTypes, OverlappingTypesShareAListUntilASmallerOneComes)
{
  tViaTypeTable table = Types({Span(1, 4), Span(2, 6)});
  EXPECT_EQ(List(table, 2, 3), (std::vector<uint8_t>{Span(1, 4), Span(2, 6)}));
  EXPECT_EQ(List(table, 5, 6), std::vector<uint8_t>{Span(2, 6)});
  AddViaType(table, Span(2, 3), false);
  EXPECT_EQ(List(table, 2, 3), std::vector<uint8_t>{Span(2, 3)});
  EXPECT_EQ(LookupViaSpan(table, 2, 3, 1), INVALID_VIA_SPAN) << "dropped entries become empty";
  EXPECT_EQ(List(table, 2, 4), (std::vector<uint8_t>{Span(1, 4), Span(2, 6)}));

  // A smaller type takes the place of the first larger one it replaces.
  tViaTypeTable order = Types({Span(3, 5), Span(1, 8), Span(2, 9)});
  EXPECT_EQ(List(order, 3, 4), std::vector<uint8_t>{Span(3, 5)});
  EXPECT_EQ(List(order, 2, 3), (std::vector<uint8_t>{Span(1, 8), Span(2, 9)}));
  AddViaType(order, Span(2, 4), false);
  EXPECT_EQ(List(order, 2, 3), std::vector<uint8_t>{Span(2, 4)});
  EXPECT_EQ(List(order, 3, 4), (std::vector<uint8_t>{Span(3, 5), Span(2, 4)}));

  AddViaType(order, Span(2, 4), false);
  EXPECT_EQ(List(order, 2, 3), std::vector<uint8_t>{Span(2, 4)}) << "the same type twice is listed once";
}

TEST(ViaTypes, LookupOutsideTheTableAndInvalidInput)
{
  tViaTypeTable table = Types({Span(1, 16)});
  EXPECT_EQ(LookupViaSpan(table, 1, 16, 0), 240);
  for (auto bad : {std::make_tuple(0, 2, 0), std::make_tuple(1, 17, 0), std::make_tuple(17, 1, 0),
                   std::make_tuple(1, 2, 16), std::make_tuple(1, 2, -1)})
    EXPECT_EQ(LookupViaSpan(table, std::get<0>(bad), std::get<1>(bad), std::get<2>(bad)), INVALID_VIA_SPAN);
  EXPECT_FALSE(table.nonThrough) << "only the through type was added";
  EXPECT_FALSE(AddViaType(table, INVALID_VIA_SPAN, true));
  EXPECT_FALSE(AddViaSpanToPair(table, 16, 0, Span(1, 2)));
  EXPECT_FALSE(AddViaSpanToPair(table, 0, 1, INVALID_VIA_SPAN));
  EXPECT_TRUE(AddViaSpanToPair(table, 0, 1, Span(1, 2)));
  EXPECT_EQ(List(table, 1, 2), std::vector<uint8_t>{Span(1, 2)});

  ClearViaTypes(table);
  EXPECT_TRUE(List(table, 1, 16).empty());
  EXPECT_EQ(ViaSpanForLayers(table, Span(1, 16)), INVALID_VIA_SPAN);
}

TEST(ViaTypes, BlindFlagsInBothOrders)
{
  tViaTypeTable table;
  AddViaType(table, Span(1, 16), false);
  AddViaType(table, Span(1, 2), true);
  EXPECT_TRUE(IsBlindViaSpan(table, Span(1, 2)));
  EXPECT_EQ(table.blindFlags[1][0], 1);
  EXPECT_FALSE(IsBlindViaSpan(table, Span(1, 16)));
  EXPECT_FALSE(IsBlindViaSpan(table, Span(2, 3)));
  EXPECT_FALSE(IsBlindViaSpan(table, INVALID_VIA_SPAN));
  ClearViaTypes(table);
  EXPECT_FALSE(IsBlindViaSpan(table, Span(1, 2)));
  EXPECT_FALSE(table.nonThrough);
}

TEST(ViaTypes, AFullListRefusesTheSpanAndTheOtherPairsStillReceiveIt)
{
  // Sixteen listed types that neither contain nor lie within the new one.
  TalvoTest::tMessageRecorder messages;
  tViaTypeTable table;
  AddViaType(table, Span(1, 16), false);
  for (int entry = 0; entry < 16; ++entry)
    table.pairLists[1][2][entry] = Span(1, 2);
  AddViaType(table, Span(2, 4), false);
  EXPECT_EQ(messages.texts, QStringList{QStringLiteral("Too many different via types!")}) << "once: one pair is full";
  EXPECT_EQ(List(table, 2, 3), std::vector<uint8_t>(16, Span(1, 2))) << "the full list stays as it was";
  EXPECT_EQ(List(table, 3, 2), std::vector<uint8_t>{Span(2, 4)});
  EXPECT_EQ(List(table, 2, 4), std::vector<uint8_t>{Span(2, 4)});
  EXPECT_EQ(List(table, 4, 3), std::vector<uint8_t>{Span(2, 4)});
  EXPECT_EQ(ViaSpanForLayers(table, Span(3, 4)), Span(2, 4));

  // A smaller type may still take a place in the full list.
  messages.texts.clear();
  EXPECT_TRUE(AddViaSpanToPair(table, 1, 2, Span(1, 1)));
  EXPECT_TRUE(messages.texts.isEmpty());
  EXPECT_EQ(List(table, 2, 3), std::vector<uint8_t>{Span(1, 1)}) << "it replaces the larger copies";
}

TEST(ViaTypes, NextDrillLayerSpanWalksTheViaTypes)
{
  tViaTypeTable table = Types({Span(1, 16), Span(2, 3), Span(1, 4), Span(5, 5)});
  std::vector<uint8_t> walked;
  uint8_t span = INVALID_VIA_SPAN;
  while (NextDrillLayerSpan(table, span))
    walked.push_back(span);
  EXPECT_EQ(walked, (std::vector<uint8_t>{Span(2, 3), Span(1, 4), Span(1, 16)}));
  EXPECT_EQ(span, INVALID_VIA_SPAN);

  tViaTypeTable empty;
  span = INVALID_VIA_SPAN;
  EXPECT_FALSE(NextDrillLayerSpan(empty, span));
  EXPECT_EQ(span, INVALID_VIA_SPAN);
}
