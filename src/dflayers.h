// The built-in layer tables of new drawings: the copper layers, the board
// and library layers and the schematic layers, with their names, display
// words, fill patterns, colours and mirror partners.
//
// Display word: active when any of bits 0 to 3 is set, visible when bit 2
// is set; bit 4 marks a bottom-side layer in the tables (15 and 3 are
// active visible and active hidden, 31 and 19 the same on the bottom side).
#pragma once

#include <cstdint>

struct tDefaultLayer
{
  uint8_t number;
  const char* name;
  uint8_t display;
  uint8_t fill;
  uint8_t colour;
  uint8_t partner;  // mirror partner, 0 when none
};

struct tDefaultLayerTable
{
  const tDefaultLayer* entries;
  int count;
  const tDefaultLayer* begin() const { return entries; }
  const tDefaultLayer* end() const { return entries + count; }
};

// Layers 1 to 16.
tDefaultLayerTable DefaultCopperLayerTable();
// Layers 17 to 52 (there is no layer 50).
tDefaultLayerTable DefaultBoardLayerTable();
// Layers 88 to 98.
tDefaultLayerTable DefaultSchematicLayerTable();
// The entry of a built-in layer number; null when none.
const tDefaultLayer* FindDefaultLayer(int number);

inline bool LayerDisplayActive(uint8_t display) { return (display & 15) != 0; }
inline bool LayerDisplayVisible(uint8_t display) { return (display & 4) != 0; }

struct tLayerAttributeTable;

// Fills a drawing's layer attribute table with the built-in defaults: every
// layer 1 to 255 is available (the editor windows narrow that to their
// drawing kind), and the built-in layers take their active and visible
// state, bottom-side mark, colour and fill from the tables above.
void InitLayerAttributeTable(tLayerAttributeTable& table);
