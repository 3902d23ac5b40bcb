#include "padshapes.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double TAN_22_5 = 0.414214;
constexpr double SQRT_2 = 1.4142135623730951;
constexpr double OCTAGON_OUTER = 1.08239;

// The cache starts with percentages that no call gives, so the first call
// computes every factor.
struct tElongationCache
{
  int longPercent = -0x7FFFFFFF;
  int offsetPercent = -0x7FFFFFFF;
  double longLength = 1.0;
  double longInner = 1.0;
  double longOuter = 1.0;
  double offsetLength = 1.0;
  double offsetOuter = 1.0;
};

tElongationCache& Cache()
{
  static tElongationCache cache;
  return cache;
}

int32_t Scaled(int32_t d, double factor) { return int32_t(double(d) * factor); }
}  // namespace

void PadShapeSetElongation(int longPercent, int offsetPercent)
{
  tElongationCache& c = Cache();
  if (c.longPercent != longPercent)
  {
    c.longPercent = longPercent;
    c.longLength = 1.0 + longPercent / 100.0;
    c.longInner = c.longLength - (1.0 - TAN_22_5);
    c.longOuter = std::sqrt(TAN_22_5 * TAN_22_5 + c.longLength * c.longLength);
  }
  if (c.offsetPercent != offsetPercent)
  {
    c.offsetPercent = offsetPercent;
    c.offsetLength = 1.0 + 2.0 * offsetPercent / 100.0;
    c.offsetOuter = std::sqrt(c.offsetLength * c.offsetLength + TAN_22_5 * TAN_22_5);
  }
}

int32_t PadShapeOuterFactor(int shape, int32_t d)
{
  switch (shape)
  {
  case PAD_SQUARE:
    return Scaled(d, SQRT_2);
  case PAD_OCTAGON:
    return Scaled(d, OCTAGON_OUTER);
  case PAD_LONG:
    return Scaled(d, Cache().longOuter);
  case PAD_OFFSET:
    return Scaled(d, Cache().offsetOuter);
  default:
    return d;
  }
}

int32_t PadShapeInnerFactor(int shape, int32_t d)
{
  switch (shape)
  {
  case PAD_ROUND:
    return 0;
  case PAD_OCTAGON:
  case PAD_OFFSET:
    return Scaled(d, TAN_22_5);
  case PAD_LONG:
    return Scaled(d, Cache().longInner);
  default:
    return d;
  }
}

int32_t PadShapeLengthFactor(int shape, int32_t d)
{
  switch (shape)
  {
  case PAD_LONG:
    return Scaled(d, Cache().longLength);
  case PAD_OFFSET:
    return Scaled(d, Cache().offsetLength);
  default:
    return d;
  }
}

int PadShapeCovers(int s1, int32_t d1, int s2, int32_t d2)
{
  if (s1 == s2)
    return d1 < d2 ? 2 : 1;
  if (s1 == PAD_ROUND)
  {
    if (d1 <= d2)
      return 2;
    return d1 >= PadShapeOuterFactor(s2, d2) ? 1 : 0;
  }
  if (s2 == PAD_ROUND)
  {
    if (d2 <= d1)
      return 1;
    return d2 >= PadShapeOuterFactor(s1, d1) ? 2 : 0;
  }
  if (s1 == PAD_SQUARE)
  {
    if (d1 > d2)
      return d1 >= PadShapeLengthFactor(s2, d2) ? 1 : 0;
    return d1 <= PadShapeInnerFactor(s2, d2) ? 2 : 0;
  }
  if (s2 == PAD_SQUARE)
  {
    if (d2 > d1)
      return d2 >= PadShapeLengthFactor(s1, d1) ? 2 : 0;
    return d2 <= PadShapeInnerFactor(s1, d1) ? 1 : 0;
  }
  const int32_t l1 = PadShapeLengthFactor(s1, d1);
  const int32_t l2 = PadShapeLengthFactor(s2, d2);
  if (d1 >= d2 && l1 >= l2)
    return 1;
  if (d1 <= d2 && l1 <= l2)
    return 2;
  return 0;
}

void DrawPadShape(int shape, int32_t x, int32_t y, int32_t diameter, int32_t frame, const tTransform& transform,
                  int layer, iPadShapeDevice* device, const iPadElongationRules* rules)
{
  if (!device)
    return;
  int32_t e = diameter + 2 * frame;
  switch (shape)
  {
  case PAD_SQUARE:
    device->Rectangle(x, y, e, e, layer, 0, transform);
    break;
  case PAD_ROUND:
    device->Disc(x, y, e, layer);
    break;
  case PAD_OCTAGON:
    device->Octagon(x, y, e, layer, transform);
    break;
  case PAD_LONG:
  case PAD_OFFSET:
  {
    e = std::max<int32_t>(e, 2);
    // The centre line follows the shape's own diameter, not the frame.
    const int32_t elongation = rules ? rules->PadElongation(shape, diameter) : 0;
    int32_t vx = 0, vy = 0;
    if (elongation != 0)
    {
      tTransform turn(tRotation(uint16_t(transform.Rotation().Angle())), 0, 0);
      turn.UpdateSinCos();
      vx = elongation / 2;
      turn.TransformPoint(vx, vy);
    }
    int32_t sx = x, sy = y;
    if (shape == PAD_LONG)
    {
      sx -= vx;
      sy -= vy;
    }
    device->WideLine(sx, sy, sx + 2 * vx, sy + 2 * vy, e, layer, 0);
    break;
  }
  default:
    break;
  }
}

PadShapeSet::PadShapeSet() { Init(false, 0, 0); }

void PadShapeSet::Init(bool noMerge, int longPercent, int offsetPercent)
{
  m_noMerge = noMerge;
  m_readIndex = 0;
  m_members[0] = {PAD_SHAPE_END, 0, 0};
  PadShapeSetElongation(longPercent, offsetPercent);
}

int PadShapeSet::Count() const
{
  int n = 0;
  while (n < MAX_MEMBERS && m_members[n].shape != PAD_SHAPE_END)
    ++n;
  return n;
}

void PadShapeSet::RemoveAt(int index)
{
  for (int i = index; i < MAX_MEMBERS && m_members[i].shape != PAD_SHAPE_END; ++i)
    m_members[i] = m_members[i + 1];
}

void PadShapeSet::Add(int shape, int32_t diameter)
{
  bool placed = false;
  int i = 0;
  while (m_members[i].shape != PAD_SHAPE_END)
  {
    tMember& m = m_members[i];
    if (m.shape == shape && m.diameter == diameter)
      return;
    if (!m_noMerge)
    {
      const int covers = PadShapeCovers(m.shape, m.diameter, shape, diameter);
      if (covers == 1)
        return;
      if (covers == 2)
      {
        if (!placed)
        {
          m = {shape, 0, diameter};
          placed = true;
        }
        else
        {
          RemoveAt(i);
          continue;
        }
      }
    }
    ++i;
  }
  if (placed || i >= MAX_MEMBERS)
    return;
  m_members[i] = {shape, 0, diameter};
  m_members[i + 1] = {PAD_SHAPE_END, 0, 0};
}

bool PadShapeSet::Next(int& shape, int32_t& diameter)
{
  if (m_readIndex > MAX_MEMBERS || m_members[m_readIndex].shape == PAD_SHAPE_END)
    return false;
  shape = m_members[m_readIndex].shape;
  diameter = m_members[m_readIndex].diameter;
  ++m_readIndex;
  return true;
}

bool PadShapeSet::AddUnique(int shape, int32_t diameter, uint8_t colour)
{
  int i = 0;
  for (; m_members[i].shape != PAD_SHAPE_END; ++i)
  {
    const tMember& m = m_members[i];
    if (m.shape == shape && m.colour == colour && m.diameter == diameter)
      return false;
  }
  if (i >= MAX_MEMBERS)
    return false;
  m_members[i] = {shape, colour, diameter};
  m_members[i + 1] = {PAD_SHAPE_END, 0, 0};
  return true;
}
