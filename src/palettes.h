// The colour palettes of the drawing displays, the look of a layer (its
// colour and its fill pattern) and the built-in 8 x 8 fill patterns.
//
// Three palettes, one per background: kind 0 black, kind 1 white, kind 2
// coloured. Each holds 128 ARGB entries (alpha in the top byte): entries
// 0-63 are the colours (0 the background, 1-63 the colours that layers name
// by index), entry 64 + i is the highlight form of entry i.
//
// The settings keep the palettes under "Palette.<kind>.<entry>" with values
// "0x%06X" (eight hexadecimal digits when the value carries alpha).
//
// Fill patterns 0-15: eight row bytes from the top, the lowest bit the
// leftmost pixel, a set bit painted. Pattern 0 is empty, pattern 1 solid.
#pragma once

#include <QBitmap>
#include <QBrush>
#include <QColor>
#include <QPixmap>

#include <cstdint>

class cTalvoRc;

enum
{
  PaletteKindCount = 3,
  PaletteColourCount = 64,     // colours that layers and options may name
  PaletteEntryCount = 128,     // colours plus their highlight forms
  PaletteHighlightOffset = 64, // entry of the highlight form of colour i: i + 64
  FillPatternCount = 16,
};

// Set whenever the palettes are saved; the SET command clears it when it
// starts and reads it afterwards.
extern bool g_PalettesChanged;

// The built-in value of colour entry 0-63 of a palette kind (0 outside).
QRgb DefaultPaletteEntry(int kind, int entry);

// The current value of an entry 0-127 of a palette kind (0 outside).
QRgb GetPaletteEntry(int kind, int entry);
// Changes one entry 0-127 of a palette kind (ignored outside). Nothing else
// follows: callers recompute the highlight form and save as they need.
void SetPaletteEntry(int kind, int entry, QRgb value);

// Fills the palettes from the settings: each colour entry from its key when
// the key holds a value (a hexadecimal number, "0x" optional; not for the
// white background, which is always white), else from the built-in table;
// the highlight entries are derived from them; a palette none of whose read
// values carries alpha gives every transparent entry 1-127 alpha 180
// (entry 50: 100); the background is always opaque.
void LoadPalettes(cTalvoRc& store);
void LoadPalettes(); // from the main settings store

// Sets g_PalettesChanged and writes all 3 x 128 entries to the settings.
void SavePalettes(cTalvoRc& store);
void SavePalettes(); // to the main settings store

// Recomputes the highlight entries of all three palettes from their colours
// and the highlight options, then saves the palettes.
void UpdatePaletteColors();

// The highlight form of a colour: for a coloured colour the hue turned and
// the saturation full (with "Option.HighContrast" the hue turned by
// "Option.HueValue" and the value full; else the hue turned by 10 degrees),
// opaque; without high contrast the result, and a grey colour (saturation at
// most 15) as it is, is then lightened by "Option.HighlightValue" percent.
// The kind does not change the result.
QColor HighlightColor(const QColor& colour, int kind);

// Entry index of the palette kind, or its highlight form when highlight is
// asked and "Option.HighlightValue" is at least 1.
QColor PaletteColor(int kind, int index, bool highlight);
// On a monochrome device: kind 0 gives black for index 0 and white for the
// rest; kinds 1 and 2 white for index 0 and black for the rest.
QColor MonochromeColor(int kind, int index);
// MonochromeColor when monochrome is asked, else PaletteColor.
QColor DevicePaletteColor(int index, int kind, bool monochrome, bool highlight);

// The colour in which a display device paints a layer. Layer 0 contrasts
// with the background (white on a dark one, black on a light one; alpha 127
// when its fill pattern is 1, else opaque). On a printer every other layer
// is black when monochrome, else opaque in its palette colour.
QColor DisplayLayerColor(int layer, int colourIndex, int fillPattern, int kind, bool monochrome, bool highlight,
                         bool printer);
// The colour of the indicator option of the palette kind, as it stands in
// the palette (no highlight).
QColor IndicatorPaletteColor(int kind);

// The eight row bytes of a fill pattern 0-15 (pattern 0 outside).
const uint8_t* FillPatternRows(int pattern);
// The 8 x 8 bitmap of a fill pattern (set pixels are color1), the lowest bit
// of a row leftmost, or the highest with highBitFirst; scale > 1 enlarges
// every pixel to scale x scale.
QBitmap MakeFillPatternBitmap(int pattern, bool highBitFirst = false, int scale = 1);
// The brush that paints a fill pattern in a colour: pattern 0 fills nothing,
// pattern 1 is solid, others paint the pattern's set pixels in the colour
// and leave the rest untouched.
QBrush MakeFillPatternBrush(const QColor& colour, int pattern, bool highBitFirst = false, int scale = 1);

// A size x size swatch of a layer's look: the background of the palette kind
// with a frame in the layer's colour, filled with its pattern in that colour
// (no highlight, no monochrome).
QPixmap CreateLayerSwatchPixmap(int size, int colourIndex, int kind, int pattern);
