// Geometry value types of the design objects: the axis-parallel rectangle
// tRect (bounding boxes), the orientation word tRotation (angle, mirror and
// spin of a placed object), the placement transformation tTransform that maps
// points and rectangles, and the real-angle placement tAngleTransform used by
// dimension drawings.
//
// Coordinates are 32-bit integers in internal units. Orthogonal placements are
// computed exactly in integers; only other angles use floating point, with the
// sine and cosine computed once per transformation.
#pragma once

#include <QString>

#include <cstdint>

class tTransform;

// A point as one value (x and y in internal units).
struct tPoint
{
  int32_t x = 0;
  int32_t y = 0;

  bool operator==(const tPoint& other) const { return x == other.x && y == other.y; }
  bool operator!=(const tPoint& other) const { return !(*this == other); }
};

// ---------------------------------------------------------------------------
// Rectangle

// Integer rectangle from (x1, y1) lower left to (x2, y2) upper right; empty
// when x2 < x1. A default-constructed rectangle is the neutral empty one
// (EMPTY_LOW, EMPTY_LOW, EMPTY_HIGH, EMPTY_HIGH): uniting it with any
// rectangle gives that rectangle.
struct tRect
{
  static constexpr int32_t EMPTY_LOW = 640000000;
  static constexpr int32_t EMPTY_HIGH = -640000000;

  int32_t x1 = EMPTY_LOW;
  int32_t y1 = EMPTY_LOW;
  int32_t x2 = EMPTY_HIGH;
  int32_t y2 = EMPTY_HIGH;

  tRect() = default;
  // The values as given (no ordering); use Set to order two corners.
  constexpr tRect(int32_t ax1, int32_t ay1, int32_t ax2, int32_t ay2) : x1(ax1), y1(ay1), x2(ax2), y2(ay2) {}

  // The neutral empty rectangle.
  static tRect Empty() { return tRect(); }

  // Orders the corners: x1/y1 the smaller, x2/y2 the larger values.
  tRect& Set(int xa, int ya, int xb, int yb);
  // The rectangle from (x - 5, y - 5) to (x + 5, y + 5).
  tRect& AroundPoint(int x, int y);
  void Get(int& ox1, int& oy1, int& ox2, int& oy2) const
  {
    ox1 = x1;
    oy1 = y1;
    ox2 = x2;
    oy2 = y2;
  }
  bool IsEmpty() const { return x2 < x1; }
  // Edges included.
  bool ContainsPoint(int x, int y) const { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }

  // Smaller lower-left, larger upper-right values of both rectangles; no test
  // for emptiness (the neutral empty rectangle leaves the other unchanged).
  tRect& Unite(const tRect& other);
  // Unites with the square (x - margin, y - margin, x + margin, y + margin).
  tRect& IncludePoint(int x, int y, int margin = 0);
  // Move the edges outwards by d (all sides, left and right, bottom and top);
  // d <= 0 changes nothing.
  tRect& Grow(int d);
  tRect& GrowX(int d);
  tRect& GrowY(int d);
  tRect& Move(int dx, int dy);
  // Moves by (x - (x1 + x2) / 2, y - (y1 + y2) / 2), halves truncated.
  tRect& MoveCenterTo(int x, int y);
  // Scales each axis about the (truncated) centre; the half extents are
  // truncated towards zero.
  tRect& Scale(double factor);
  // Maps the rectangle through the transformation (the bounding rectangle of
  // the mapped corners). An empty rectangle is reported as an assertion and
  // mapped all the same.
  tRect& Transform(const tTransform& transform);

  // Copies.
  tRect Transformed(const tTransform& transform) const;
  tRect Grown(int d) const;
  tRect IncludingPoint(int x, int y, int margin = 0) const;

  int64_t Width() const { return int64_t(x2) - x1; }
  int64_t Height() const { return int64_t(y2) - y1; }

  bool operator==(const tRect& other) const
  {
    return x1 == other.x1 && y1 == other.y1 && x2 == other.x2 && y2 == other.y2;
  }
  bool operator!=(const tRect& other) const { return !(*this == other); }
};

// ---------------------------------------------------------------------------
// Orientation word

// Bits 0..11 the angle in 4096ths of a turn (1024 = 90 degrees, counter-
// clockwise), bit 12 mirrored, bit 14 spin; bits 13 and 15 are carried along.
class tRotation
{
public:
  static constexpr uint16_t ANGLE_MASK = 0x0FFF;
  static constexpr uint16_t FLAG_MASK = 0xF000;
  static constexpr uint16_t MIRROR = 0x1000;
  static constexpr uint16_t SPIN = 0x4000;
  static constexpr int FULL_TURN = 4096;
  static constexpr int QUARTER_TURN = 1024;

  constexpr tRotation() = default;
  constexpr explicit tRotation(uint16_t word) : m_Word(word) {}

  uint16_t Word() const { return m_Word; }
  void SetWord(uint16_t word) { m_Word = word; }

  int Angle() const { return m_Word & ANGLE_MASK; }
  void SetAngle(int angle) { m_Word = uint16_t((m_Word & FLAG_MASK) | (angle & ANGLE_MASK)); }
  uint16_t Flags() const { return m_Word & FLAG_MASK; }
  bool IsMirrored() const { return (m_Word & MIRROR) != 0; }
  bool IsSpin() const { return (m_Word & SPIN) != 0; }
  void SetMirrored(bool on) { m_Word = on ? uint16_t(m_Word | MIRROR) : uint16_t(m_Word & ~MIRROR); }
  void SetSpin(bool on) { m_Word = on ? uint16_t(m_Word | SPIN) : uint16_t(m_Word & ~SPIN); }
  // 0, 90, 180 or 270 degrees.
  bool IsOrthogonal() const { return (m_Word & 0x03FF) == 0; }

  // The angle in degrees, rounded to a tenth.
  double GetDegrees() const;
  // The angle; when mirrored, (2048 - angle) modulo 4096.
  int GetSignedAngle() const;
  // Whether a text at this rotation reads upside down: never when the spin
  // flag is honoured and set; otherwise angles from 90 up to but not
  // including 270 degrees when vertical texts read down, else angles above
  // 90 up to and including 270 degrees.
  bool IsUpsideDown(bool spinHonoured, bool verticalTextDown) const;

  // Adds the other rotation to this one: mirror and spin of the other toggle
  // this one's; a mirrored rotation adds the other angle negated. Orthogonal
  // angles add exactly, others through tenths of degrees.
  tRotation& Add(tRotation other);
  // Applies this rotation to q (in place) and answers q.
  tRotation& Apply(tRotation& q) const;
  // first + second; with `unmirror` a mirrored result loses its mirror bit and
  // takes its signed angle.
  static tRotation ComposeUnmirrored(tRotation first, tRotation second, bool unmirror);

  // Reads an orientation text ("R90", "MR-90", "SR45", "SMR22.5"). On failure
  // the word is left as it was and the answer is false.
  bool Parse(const QString& text);
  // "S" when spin, "M" when mirrored, "R" and the degrees without trailing
  // zeros ("MR90", "R22.5", "R0").
  QString ToText() const;

  bool operator==(const tRotation& other) const { return m_Word == other.m_Word; }
  bool operator!=(const tRotation& other) const { return m_Word != other.m_Word; }

private:
  uint16_t m_Word = 0;
};

// ---------------------------------------------------------------------------
// Placement transformation

// Rotates (about the centre when one is set), mirrors about the vertical line
// through the translation point and translates.
class tTransform
{
public:
  tTransform() = default;
  tTransform(tRotation rotation, int tx, int ty);
  // Rotation about (cx, cy), carrying (cx, cy) to (tx, ty).
  tTransform(tRotation rotation, int tx, int ty, int cx, int cy);

  // The shared identity (rotation 0, no translation, no centre).
  static const tTransform& Identity();

  tRotation Rotation() const { return m_Rotation; }
  void SetRotation(tRotation rotation);
  int TranslationX() const { return m_TranslationX; }
  int TranslationY() const { return m_TranslationY; }
  void SetTranslation(int tx, int ty);
  int CentreX() const { return m_CentreX; }
  int CentreY() const { return m_CentreY; }
  bool HasCentre() const { return m_HasCentre; }
  void SetCentre(int cx, int cy);
  void ClearCentre();
  double Sine() const { return m_Sine; }
  double Cosine() const { return m_Cosine; }
  bool IsMirrored() const { return m_Rotation.IsMirrored(); }

  // Maps a point in place.
  void TransformPoint(int& x, int& y) const;
  // The same on doubles, without rounding.
  void TransformPointD(double& x, double& y) const;
  tPoint TransformPacked(tPoint point) const;

  // The translation becomes the image of (x, y); p is added to the current
  // rotation, and both this transformation and p hold the composed rotation.
  void Compose(tRotation& p, int x, int y);
  // Sine and cosine of the angle (rounded to tenths of a degree); 0 and 0 for
  // orthogonal angles.
  void UpdateSinCos();

private:
  tRotation m_Rotation;
  int32_t m_TranslationX = 0;
  int32_t m_TranslationY = 0;
  int32_t m_CentreX = 0;
  int32_t m_CentreY = 0;
  double m_Sine = 0;
  double m_Cosine = 0;
  bool m_HasCentre = false;
};

// ---------------------------------------------------------------------------
// Real-angle placement

class tAngleTransform
{
public:
  tAngleTransform() { UpdateSinCos(); }
  tAngleTransform(int originX, int originY, double degrees);

  int OriginX() const { return m_OriginX; }
  int OriginY() const { return m_OriginY; }
  double Degrees() const { return m_Degrees; }
  double Sine() const { return m_Sine; }
  double Cosine() const { return m_Cosine; }

  // Rotates by the angle about the origin and moves by the origin; halves
  // rounded away from zero.
  void MapPoint(int& x, int& y) const;
  void MapPointD(double& x, double& y) const;
  // (x, y) mapped through the current placement becomes the new origin; the
  // angle grows by `degrees` (reduced by 360 once when above 360).
  void Compose(double degrees, int x, int y);
  void UpdateSinCos();

private:
  int32_t m_OriginX = 0;
  int32_t m_OriginY = 0;
  double m_Degrees = 0;
  double m_Sine = 0;
  double m_Cosine = 1;
};
