// Bits of a layer's entry in a layer flag table (the drawing's layer
// attribute table and the editor's layer information use the same bits).
#pragma once

#include <cstdint>

enum eLayerFlag : uint8_t
{
  LAYER_AVAILABLE = 0x01,    // the layer exists in the drawing's current editor
  LAYER_ACTIVE = 0x02,
  LAYER_VISIBLE_LOW = 0x04,  // the visible bit that display tests read
  LAYER_SHOWN = 0x08,        // set and cleared together with LAYER_VISIBLE_LOW by layer commands
  LAYER_VISIBLE = 0x0C,      // both visible bits
  LAYER_BOTTOM_SIDE = 0x10,  // a bottom-side layer
};

// A layer is displayed when it is available, active and visible.
constexpr uint8_t LAYER_DISPLAYED = LAYER_AVAILABLE | LAYER_ACTIVE | LAYER_VISIBLE_LOW;
