// Drawing settings: the text settings handed to devices, the defaults read
// from the user's settings, the board look of a schematic's layers and the
// layer display.
#include "drawingsettings.h"

#include "bitset.h"
#include "o_drawin.h"
#include "o_layer.h"
#include "standinobjects.h"
#include "talvorc.h"

#include <gtest/gtest.h>

extern "C" {
int talvo_test_app_kind = 1;
}

using namespace Standin;

namespace
{
#define CONTENT_BOX(Name, Kind)                                  \
  class Name : public tBoxOf<oEditable>                          \
  {                                                              \
  public:                                                        \
    using tBoxOf<oEditable>::tBoxOf;                             \
    STANDIN_KIND(Kind)                                           \
    oAny* Duplicate() const override { return new Name(*this); } \
  };
CONTENT_BOX(tSchematicContent, Schematic)
CONTENT_BOX(tLibraryContent, Library)
#undef CONTENT_BOX

TEST(DrawingTextSettings, CopiedIntoTheDeviceRecord)
{
  oDrawing drawing;
  drawing.StoreAlwaysVectorFont(true);
  drawing.StoreKeepOldVectorFont(false);
  drawing.StoreVerticalText(1);
  tDrawingTextSettings settings;
  settings.keepOldVectorFont = true;
  CopyTextSettingsTo(drawing, settings);
  EXPECT_TRUE(settings.alwaysVectorFont);
  EXPECT_FALSE(settings.keepOldVectorFont);
  EXPECT_EQ(settings.verticalText, 1);
  EXPECT_EQ(settings.boardLike, drawing.IsBoardLike());
}

TEST(DrawingTextSettings, DefaultsFromTheUserSettings)
{
  cTalvoRc& rc = cTalvoRc::Instance();
  rc.SetInt("Interface.VectorFont", 1);
  rc.SetInt("Interface.VerticalText", 1);

  oDrawing schematic;
  schematic.SetContent(new tSchematicContent);
  schematic.ReadTextSettings();
  EXPECT_TRUE(schematic.GetAlwaysVectorFont());
  EXPECT_EQ(schematic.GetVerticalText(), 1);

  // A library never starts with the vector font forced.
  oDrawing library;
  library.SetContent(new tLibraryContent);
  library.StoreAlwaysVectorFont(true);
  library.ReadTextSettings();
  EXPECT_FALSE(library.GetAlwaysVectorFont());
  EXPECT_EQ(library.GetVerticalText(), 1);
}

TEST(BoardLayerLook, SchematicLayersTakeTheBoardLook)
{
  oDrawing board;
  board.AddLayer(1, 1, 1, 4, "Top");
  board.AddLayer(29, 1, 7, 6, "tStop");
  board.AddLayer(37, 1, 9, 11, "tTest");

  oDrawing schematic;
  schematic.SetContent(new tSchematicContent);
  struct tLayerCase
  {
    int number;
    bool visible;
    int colour, fill;  // after the change
  } cases[] = {
      {1, true, 4, 1},      // taken from the board
      {29, false, 6, 7},    // hidden, look taken from the board
      {36, false, 3, 2},    // hidden, board has no such layer
      {37, true, 11, 9},    {38, true, 3, 2},  {39, false, 3, 2}, {45, false, 3, 2},
      {46, true, 3, 2},     {80, true, 3, 2},
      {91, false, 3, 2},    // outside 1..80: untouched
  };
  for (const tLayerCase& c : cases)
  {
    schematic.AddLayer(uint8_t(c.number), 1, 2, 3, "L");
    oLayer* layer = schematic.FindLayer(c.number);
    ASSERT_NE(layer, nullptr);
    layer->SetVisible(c.number == 91 ? false : !c.visible);
  }
  TakeBoardLayerLook(schematic, &board);
  for (const tLayerCase& c : cases)
  {
    SCOPED_TRACE(c.number);
    const oLayer* layer = schematic.FindLayer(c.number);
    EXPECT_EQ(layer->IsVisible(), c.visible);
    EXPECT_EQ(layer->GetColour(), c.colour);
    EXPECT_EQ(layer->GetFill(), c.fill);
  }

  // Not a schematic: nothing changes.
  oDrawing other;
  other.AddLayer(29, 1, 2, 3, "tStop");
  other.FindLayer(29)->SetVisible(true);
  TakeBoardLayerLook(other, &board);
  EXPECT_TRUE(other.FindLayer(29)->IsVisible());
  EXPECT_EQ(other.FindLayer(29)->GetColour(), 3);

  // Without a partner the visibility still changes, the look stays.
  oDrawing alone;
  alone.SetContent(new tSchematicContent);
  alone.AddLayer(29, 1, 2, 3, "tStop");
  alone.FindLayer(29)->SetVisible(true);
  TakeBoardLayerLook(alone);
  EXPECT_FALSE(alone.FindLayer(29)->IsVisible());
  EXPECT_EQ(alone.FindLayer(29)->GetColour(), 3);
}

TEST(LayerDisplay, HiddenLayersBecomeInactiveAndInvisible)
{
  oDrawing drawing;
  drawing.AddLayer(1, 1, 1, 4, "Top");
  drawing.AddLayer(16, 1, 1, 1, "Bottom");
  drawing.FindLayer(1)->SetVisible(true);
  drawing.FindLayer(16)->SetVisible(true);
  cBitSet set;
  set.Include(16);
  drawing.HideLayers(set);
  EXPECT_TRUE(drawing.FindLayer(1)->IsVisible());
  EXPECT_FALSE(drawing.FindLayer(16)->IsVisible());
  EXPECT_FALSE(drawing.FindLayer(16)->IsActive());
}
}  // namespace
