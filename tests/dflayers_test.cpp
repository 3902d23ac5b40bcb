// The layer operations of a drawing and the built-in layer tables.
#include "dflayers.h"
#include "o_drawin.h"
#include "o_layer.h"
#include "settings.h"

#include <gtest/gtest.h>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
QList<int> Numbers(const oDrawing& drawing)
{
  QList<int> numbers;
  cObjListIterator<oLayer*> it;
  for (it.Begin(drawing.Layers()); it.Current(); it.Next())
    numbers.append(it.Current()->GetNumber());
  return numbers;
}

QList<int> Range(int low, int high, QList<int> without = {})
{
  QList<int> numbers;
  for (int n = low; n <= high; ++n)
    if (!without.contains(n))
      numbers.append(n);
  return numbers;
}
}  // namespace

TEST(DrawingLayers, InsertionKeepsTheListSorted)
{
  struct tCase
  {
    QList<int> added;
    QList<int> expected;
  };
  const tCase cases[] = {
      {{16, 1, 2}, {1, 2, 16}},
      {{200, 100, 150, 1, 255}, {1, 100, 150, 200, 255}},
      {{5, 5, 4}, {4, 5}},
  };
  for (const tCase& c : cases)
  {
    oDrawing drawing;
    for (int number : c.added)
      drawing.AddLayer(static_cast<uint8_t>(number), 15, 1, 1, "L");
    EXPECT_EQ(Numbers(drawing), c.expected);
    for (int number : c.expected)
      ASSERT_NE(drawing.FindLayer(number), nullptr) << number;
  }
}

// The default tables as new drawings of each kind get them.
TEST(DrawingLayers, DefaultTables)
{
  oDrawing board;
  board.AddDefaultBoardLayers();
  EXPECT_EQ(Numbers(board), Range(1, 52, {50}));
  board.AddDefaultBoardLayers();  // a second time adds nothing
  EXPECT_EQ(Numbers(board), Range(1, 52, {50}));

  oDrawing schematic;
  schematic.AddDefaultSchematicLayers();
  EXPECT_EQ(Numbers(schematic), Range(88, 98));

  struct tCase
  {
    int number;
    const char* name;
    bool active;
    bool visible;
    int fill;
    int colour;
  };
  const tCase cases[] = {
      {1, "Top", true, true, 1, 4},       {2, "Route2", true, false, 1, 16},   {6, "Route6", true, false, 1, 25},
      {12, "Route12", true, false, 1, 20}, {16, "Bottom", true, true, 1, 1},   {30, "bStop", true, false, 6, 7},
      {39, "tKeepout", true, true, 11, 4}, {43, "vRestrict", true, true, 10, 2}, {52, "bDocu", true, true, 1, 7},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    const oLayer* layer = board.FindLayer(c.number);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetName(), c.name);
    EXPECT_EQ(layer->IsActive(), c.active);
    EXPECT_EQ(layer->IsVisible(), c.visible);
    EXPECT_EQ(layer->GetFill(), c.fill);
    EXPECT_EQ(layer->GetColour(), c.colour);
  }
  EXPECT_EQ(schematic.FindLayer(93)->GetName(), "Pins");
  EXPECT_FALSE(schematic.FindLayer(93)->IsVisible());
  EXPECT_EQ(FindDefaultLayer(22)->partner, 21);
  EXPECT_EQ(FindDefaultLayer(50), nullptr);
}

TEST(DrawingLayers, AddingAnExistingNumberChangesNothing)
{
  oDrawing drawing;
  drawing.AddLayer(21, 3, 5, 9, "MyPlace");
  drawing.AddDefaultBoardLayers();
  const oLayer* layer = drawing.FindLayer(21);
  EXPECT_EQ(layer->GetName(), "MyPlace");
  EXPECT_EQ(layer->GetColour(), 9);
  EXPECT_FALSE(layer->IsVisible());
}

TEST(DrawingLayers, FindByNameAndNumber)
{
  oDrawing drawing;
  drawing.AddCopperLayers();
  struct tCase
  {
    const char* text;
    bool prefix;
    int expected;  // 0: none
  };
  const tCase cases[] = {
      {"top", false, 1},   {"TOP", true, 1},    {"Rou", true, 2},      {"Rou", false, 0},
      {"route15", false, 15}, {"", true, 1},    {"", false, 0},        {"Bottomless", true, 0},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(std::string(c.text) + (c.prefix ? " prefix" : ""));
    const oLayer* layer = drawing.FindLayerByName(c.text, c.prefix);
    EXPECT_EQ(layer ? layer->GetNumber() : 0, c.expected);
  }

  EXPECT_EQ(drawing.GetLayerName(16), "Bottom");
  EXPECT_EQ(drawing.GetLayerName(257), "Top");  // the low eight bits
  EXPECT_TRUE(drawing.GetLayerName(40).isNull());
  EXPECT_EQ(drawing.FindLayer(40), nullptr);
  EXPECT_EQ(drawing.FindLayer(-1), nullptr);

  // Objects below the drawing ask it for layer names.
  EXPECT_EQ(drawing.FindLayer(2)->oAny::GetLayerName(16), "Bottom");
}

// Taking over the layers of another drawing: layers of the other kind of
// editor arrive inactive and invisible, user layers as they were.
TEST(DrawingLayers, MissingLayersFromAnotherDrawing)
{
  oDrawing board;
  board.AddDefaultBoardLayers();
  board.AddLayer(120, 15, 1, 3, "UserLayer");
  oDrawing schematic;
  schematic.AddDefaultSchematicLayers();
  schematic.EditParameters().LayerAttributes().flags[120] = 0x01;
  schematic.EditParameters().LayerAttributes().flags[1] = 0x01;

  EXPECT_TRUE(schematic.AddMissingLayersFrom(board.FindLayer(21)));
  QList<int> expected = Range(1, 52, {50});
  expected += Range(88, 98);
  expected.append(120);
  EXPECT_EQ(Numbers(schematic), expected);
  const oLayer* top = schematic.FindLayer(1);
  EXPECT_EQ(top->GetName(), "Top");
  EXPECT_FALSE(top->IsActive());
  EXPECT_FALSE(top->IsVisible());
  EXPECT_EQ(top->GetColour(), 4);
  const oLayer* user = schematic.FindLayer(120);
  EXPECT_TRUE(user->IsActive());
  EXPECT_TRUE(user->IsVisible());
  EXPECT_EQ(user->GetParent(), &schematic);
  // The source keeps its own layers.
  EXPECT_EQ(board.FindLayer(1)->GetParent(), &board);

  EXPECT_FALSE(schematic.AddMissingLayersFrom(board.FindLayer(21)));  // nothing left to take
  EXPECT_FALSE(schematic.AddMissingLayersFrom(nullptr));
  oLayer loose(nullptr);
  EXPECT_FALSE(schematic.AddMissingLayersFrom(&loose));  // outside any drawing
}

TEST(DrawingLayers, RefreshingTheTableClearsInnerLayersWithoutObject)
{
  oDrawing drawing;
  drawing.AddLayer(1, 15, 1, 4, "Top");
  drawing.AddLayer(3, 15, 1, 17, "Route3");
  tLayerAttributeTable& table = drawing.EditParameters().LayerAttributes();
  for (int number = 1; number <= 16; ++number)
    table.flags[number] = 0xFF;

  drawing.RefreshLayerParameters();
  EXPECT_EQ(table.flags[2], 0x01);   // no layer object: only "available" stays
  EXPECT_EQ(table.flags[15], 0x01);
  EXPECT_EQ(table.flags[3], 0x0F);   // redrawn from its layer, bits 4..7 cleared before
  EXPECT_EQ(table.flags[1], 0xFF);   // outer layers are not cut down
  EXPECT_EQ(table.flags[16], 0xFF);
  EXPECT_EQ(table.colours[3], 17);
}

// Removing a layer through the drawing takes it out of the lookup by number.
TEST(DrawingLayers, RemovedLayerLeavesTheMap)
{
  oDrawing drawing;
  drawing.AddCopperLayers();
  oLayer* layer = drawing.FindLayer(2);
  ASSERT_NE(layer, nullptr);
  drawing.RemoveChild(layer, true);
  EXPECT_EQ(drawing.FindLayer(2), nullptr);
  EXPECT_TRUE(drawing.GetLayerName(2).isNull());
  EXPECT_EQ(drawing.Layers().Count(), 15);
  EXPECT_EQ(drawing.FindLayerByName("Rou", true)->GetNumber(), 3);
  delete layer;  // a drawing without owner records no undo: the caller keeps it
}
