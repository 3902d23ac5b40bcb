// Layer sets, the per-layer display table and the layer painting sequence.
//
// - The static layer sets (sets of layer numbers built once) and the helpers
//   that turn a flag table into a set and back.
// - cLayerInfo: the per-layer table of a drawing's edit parameters and of
//   every output device: a flag byte, a mirror partner, a colour and a fill
//   for each layer number 0..255, and a two-level stack that saves the flags
//   around temporary changes.
// - The layer sequence: the order in which layers are painted in printouts
//   and images. The user gives it as text in "Option.LayerSequence"; it is
//   parsed into one process-wide table and walked by cLayerSequence.
#pragma once

#include "bitset.h"
#include "editortables.h"
#include "layerflags.h"

#include <QString>
#include <QVector>

#include <cstdint>

// ---------------------------------------------------------------------------
// Static layer sets (the others are declared in editortables.h: AllLayers,
// CopperLayers, OuterCopperLayers, CreamLayers, CopperKeepoutRestrictLayers,
// SpecialLayers, GraphicAndUserLayers).

const cBitSet& BoardLayers();              // 1..80
const cBitSet& SchematicLayers();          // 88..99
const cBitSet& BoardAndSchematicLayers();  // 1..80, 88..99

constexpr int LAYER_COUNT = 256;  // layer numbers 0..255

// 1..255.
bool IsValidLayerNumber(int number);


class cLayerInfo
{
public:
  cLayerInfo();

  uint8_t Flags(int layer) const { return InRange(layer) ? m_Flags[layer] : 0; }
  void SetFlags(int layer, uint8_t flags)
  {
    if (InRange(layer))
      m_Flags[layer] = flags;
  }
  // Sets the bits in the layer's flag byte when on, clears them otherwise.
  void SetLayerFlag(int layer, uint8_t bits, bool on);
  bool IsDisplayed(int layer) const { return (Flags(layer) & LAYER_DISPLAYED) == LAYER_DISPLAYED; }

  // The layer that an object's layer becomes when the object is mirrored.
  int Mirror(int layer) const { return InRange(layer) ? m_Mirror[layer] : layer; }
  void SetMirror(int layer, int partner)
  {
    if (InRange(layer))
      m_Mirror[layer] = uint8_t(partner);
  }
  int Colour(int layer) const { return InRange(layer) ? m_Colour[layer] : 0; }
  void SetColour(int layer, int colour)
  {
    if (InRange(layer))
      m_Colour[layer] = uint8_t(colour);
  }
  int Fill(int layer) const { return InRange(layer) ? m_Fill[layer] : 0; }
  void SetFill(int layer, int fill)
  {
    if (InRange(layer))
      m_Fill[layer] = uint8_t(fill);
  }

  // The 256 flag bytes, for the table helpers below.
  uint8_t* FlagTable() { return m_Flags; }
  const uint8_t* FlagTable() const { return m_Flags; }

  // Saves the flags (two levels). A third save writes "Internal error in
  // cLayerInfo!" to the standard error stream and saves nothing; the matching
  // restore then restores nothing.
  void SaveFlags();
  void RestoreFlags();
  int SaveDepth() const { return m_Depth; }

private:
  static bool InRange(int layer) { return layer >= 0 && layer < LAYER_COUNT; }

  uint8_t m_Flags[LAYER_COUNT];
  uint8_t m_Mirror[LAYER_COUNT];
  uint8_t m_Colour[LAYER_COUNT];
  uint8_t m_Fill[LAYER_COUNT];
  uint8_t m_Saved[2][LAYER_COUNT];
  int32_t m_Depth = 0;
};

// Empties the set, then adds every number 0..255 whose flag byte has all bits
// of the mask.
void BitSetFromFlagTable(const uint8_t* flags, cBitSet& set, uint8_t mask);
// For every member of the set whose flag byte has all bits of testMask: the
// byte becomes setBits | (byte & ~clearBits).
void UpdateFlagTableForBitSet(uint8_t* flags, const cBitSet& set, uint8_t setBits, uint8_t clearBits,
                              uint8_t testMask);
// Clears LAYER_AVAILABLE for every board and schematic layer, then sets it for
// every layer of the set.
void SetAvailableLayers(uint8_t* flags, const cBitSet& set);

// ---------------------------------------------------------------------------
// Layer sequence

// Entry codes of the sequence table: the layer number, plus one of these for
// an entry painted only on the way up ("t") or only on the way down ("b").
constexpr int LAYER_SEQUENCE_TOP = 256;
constexpr int LAYER_SEQUENCE_BOTTOM = 512;
constexpr int LAYER_SEQUENCE_SLOTS = 512;
constexpr int LAYER_SEQUENCE_MAX_ENTRIES = LAYER_SEQUENCE_SLOTS - 2;  // 510

// Parses the sequence text into the process-wide table: blank-separated parts
// "*" (the default sequence), "N", "Nt", "Nb", "N-M", "N-Mt", "N-Mb" with
// layer numbers 1..255; entries equal to excludedCode are left out. An
// invalid part or too many entries is shown as an error and the default
// sequence is used, as for an empty text.
void ParseLayerSequence(const QString& text, int excludedCode);

// The entry codes of the current table (without the leading and trailing 0).
QVector<int> LayerSequenceEntries();
// The 110 entry codes of the default sequence.
const QVector<int>& DefaultLayerSequence();

// Walks every layer number 1..255 once, those of the sequence first and in
// its order (forward) or in reverse order (backward), optionally followed by
// layer 0; -1 ends the walk. Forward walks skip the entries marked "t",
// backward walks those marked "b". Every construction parses the setting
// "Option.LayerSequence" again, so a walk must end before another one with a
// different excluded code begins.
class cLayerSequence
{
public:
  cLayerSequence(bool forward, bool wantLayerZero, int excludedCode = 0);

  void Reset();
  int Next();

private:
  int m_Direction;
  int m_ZeroState;
  int m_Index = 0;
  int m_NextLeftover = 1;
  int m_Excluded;
  uint8_t m_Returned[LAYER_COUNT];
};
