// Pad and via shape codes, the drawing of one shape, the coverage test of two
// shapes and the pad-shape set with which a pad or via that has different
// shapes on different layers is drawn as the shapes that remain visible.
#pragma once

#include "textreaders.h"  // PadShapeKeywords, the words of the "shape" attribute
#include "primitiv.h"
#include "settings.h"   // ePadShape

#include <cstdint>

// Ends the members of a PadShapeSet (the shape codes are ePadShape).
constexpr int PAD_SHAPE_END = 7;

// The primitives that drawing a pad shape needs of an output device.
class iPadShapeDevice
{
public:
  virtual ~iPadShapeDevice() = default;
  virtual void Rectangle(int32_t x, int32_t y, int32_t dx, int32_t dy, int layer, int roundness,
                         const tTransform& transform) = 0;
  virtual void Disc(int32_t x, int32_t y, int32_t diameter, int layer) = 0;
  virtual void Octagon(int32_t x, int32_t y, int32_t width, int layer, const tTransform& transform) = 0;
  virtual void WideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int layer, int capStyle) = 0;
};

// What drawing a pad shape needs of the design rules: the length of the
// centre line of a long or offset shape of that diameter.
class iPadElongationRules
{
public:
  virtual ~iPadElongationRules() = default;
  virtual int32_t PadElongation(int shape, int32_t diameter) const = 0;
};

// Draws one shape of diameter + 2 * frame at (x, y). Without rules a long or
// offset shape has no elongation (a round dot).
void DrawPadShape(int shape, int32_t x, int32_t y, int32_t diameter, int32_t frame, const tTransform& transform,
                  int layer, iPadShapeDevice* device, const iPadElongationRules* rules);

// Size factors of the coverage test (results truncated toward zero). They use
// the elongation factors of the last PadShapeSet::Init (or of
// PadShapeSetElongation).
int32_t PadShapeOuterFactor(int shape, int32_t d);
int32_t PadShapeInnerFactor(int shape, int32_t d);
int32_t PadShapeLengthFactor(int shape, int32_t d);

// Refreshes the cached elongation factors for the long and offset
// percentages; recomputes only what changed.
void PadShapeSetElongation(int longPercent, int offsetPercent);

// 0: neither covers the other; 1: the first covers the second; 2: the second
// covers the first.
int PadShapeCovers(int shape1, int32_t d1, int shape2, int32_t d2);

class PadShapeSet
{
public:
  static constexpr int MAX_MEMBERS = 16;

  PadShapeSet();

  // Empties the set (and the duplicate list) and refreshes the factor cache.
  void Init(bool noMerge, int longPercent, int offsetPercent);
  // Adds a shape, merging it with the members it covers or is covered by
  // (unless the no-merge flag is set). A full set takes nothing more.
  void Add(int shape, int32_t diameter);
  // The next member; false when all were handed out.
  bool Next(int& shape, int32_t& diameter);
  // Appends (shape, colour, diameter) to the duplicate list when new; false
  // for a known entry or a full list.
  bool AddUnique(int shape, int32_t diameter, uint8_t colour);

  int Count() const;

private:
  struct tMember
  {
    int shape;
    uint8_t colour;
    int32_t diameter;
  };
  void RemoveAt(int index);

  tMember m_members[MAX_MEMBERS + 1];
  bool m_noMerge = false;
  int m_readIndex = 0;
};
