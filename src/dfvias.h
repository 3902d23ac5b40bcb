// Layer spans and via types. A layer span is one byte: the low nibble holds
// the first copper layer - 1, the high nibble the last copper layer - 1
// (copper layers 1..16); it is valid when the first layer is not above the
// last. The byte 1 (first layer 2, last layer 1) marks "no span". Its text
// form is "%1-%2" with 1-based layers.
//
// The via type table answers, for any two copper layers, which via types of
// the layer setup can join them: for every ordered pair of layers a list of
// the smallest via types that reach both.
#pragma once

#include "bitset.h"

#include <QString>

#include <cstdint>

constexpr uint8_t INVALID_VIA_SPAN = 1;   // no span
constexpr uint8_t THROUGH_LAYER_SPAN = 240;  // layers 1-16

bool IsValidLayerSpan(uint8_t span);
// First / last copper layer of a span, 1-based.
inline int SpanFirstLayer(uint8_t span) { return (span & 15) + 1; }
inline int SpanLastLayer(uint8_t span) { return (span >> 4) + 1; }
// Whether the 1-based layer lies within the span.
inline bool SpanContains(uint8_t span, int layer) { return layer >= SpanFirstLayer(span) && layer <= SpanLastLayer(span); }
// The span of one 1-based copper layer (taken modulo 16).
inline uint8_t LayerSpanOf(int layer) { return uint8_t(((layer - 1) & 15) | ((layer - 1) & 15) << 4); }
// Two 0-based copper layers (0..15, first not above last) as a span byte;
// INVALID_VIA_SPAN for any other pair.
uint8_t MakeDrillLayerSpan(int first, int last);
// The same for 1-based layers (1..16).
uint8_t MakeLayerSpan(int firstLayer, int lastLayer);
// "%d-%d" naming two 1-based layers in either order; INVALID_VIA_SPAN when
// the text does not give two layers within 1..16.
uint8_t ParseDrillLayerSpan(const QString& text);
// "%1-%2" with 1-based layers; the translated word "invalid" for an invalid
// span.
QString FormatLayerSpan(uint8_t span);
// The layers of the span, from its first to its last layer; empty for an
// invalid span.
cBitSet LayerSpanToLayerSet(uint8_t span);
// The number of copper layers that two spans share; 0 when they do not
// overlap or one of them is invalid.
int LayerSpanOverlap(uint8_t a, uint8_t b);

struct tViaTypeTable
{
  // [i][j]: the via types reaching the 0-based layers i and j, from entry 0
  // on, followed by INVALID_VIA_SPAN. No listed span contains another.
  uint8_t pairLists[16][16][16];
  // [first][last] of a via type, 0-based, set in both orders: 1 for a blind
  // via.
  uint8_t blindFlags[16][16];
  // 1 when any via type other than the through span was added.
  uint8_t nonThrough;

  tViaTypeTable();
};

// Empties every list, clears the blind-via flags and the non-through flag.
void ClearViaTypes(tViaTypeTable& table);
// Adds one via type to the lists of every ordered pair of distinct layers
// within the span; false (and nothing changed) for an invalid span.
bool AddViaType(tViaTypeTable& table, uint8_t span, bool blind);
// Adds the span to the list of the 0-based pair (i, j), keeping the list
// minimal; false when i or j is outside 0..15 or the span is invalid. A list
// that would need a seventeenth entry is left unchanged and the user is told.
bool AddViaSpanToPair(tViaTypeTable& table, int i, int j, uint8_t span);
// The entry (0..15) of the list of the 1-based layers from, to (1..16);
// INVALID_VIA_SPAN outside these ranges.
uint8_t LookupViaSpan(const tViaTypeTable& table, int from, int to, int entry);
// The first of the smallest via types reaching both end layers of the span;
// INVALID_VIA_SPAN when there is none or the span is invalid.
uint8_t ViaSpanForLayers(const tViaTypeTable& table, uint8_t span);
// Whether the span is itself a via type of the table.
bool IsViaType(const tViaTypeTable& table, uint8_t span);
// Whether the layer setup defines the span as a blind via.
bool IsBlindViaSpan(const tViaTypeTable& table, uint8_t span);
// Steps to the next via type of the table in the order of the span bytes;
// start with INVALID_VIA_SPAN. At the end false, with the span set to
// INVALID_VIA_SPAN.
bool NextDrillLayerSpan(const tViaTypeTable& table, uint8_t& span);
