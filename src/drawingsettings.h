// Drawing settings that the drawing class leaves to free functions: the
// text-settings record handed to output devices, and the board look of a
// schematic's layers.
//
// The undoable text-setting setters, the design-rule loading and the layer
// display operations are members of oDrawing (o_drawin.h).
#pragma once

#include <cstdint>

class oDrawing;

// The font mode in which a drawing's texts are drawn, as an output device
// takes it over.
struct tDrawingTextSettings
{
  bool alwaysVectorFont = false;
  bool keepOldVectorFont = false;
  int32_t verticalText = 0;
  bool boardLike = false;
};

// Writes the drawing's always-vector-font, keep-old-vector-font and
// vertical-text settings and its board-like flag into the record.
void CopyTextSettingsTo(const oDrawing& drawing, tDrawingTextSettings& settings);

// The layers 29 to 36 and 39 to 45 of a schematic drawing become invisible
// and the other layers 1 to 80 visible; each of them takes colour and fill
// from the partner drawing's layer of the same number when the partner has
// one. Nothing for a drawing whose content is not a schematic.
void TakeBoardLayerLook(oDrawing& drawing);
// The same with the partner given (null: no colours taken over).
void TakeBoardLayerLook(oDrawing& drawing, const oDrawing* partner);
