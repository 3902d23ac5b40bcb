// The view of the screen display device: one scale and one origin per axis.
//
// Drawing coordinates (internal units, y growing upwards) map to device
// pixels (y growing downwards). Commands use the same fields the other way
// round to turn mouse positions and pixel distances into drawing units.
#pragma once

#include <cstdint>

class cDisplayDevice
{
 public:
  // Sets the view: the device pixel of drawing coordinate 0 and the device
  // pixels per internal unit (x negative while the view is mirrored, y
  // always negative).
  void SetViewFields(int32_t originX, int32_t originY, double scaleX, double scaleY);

  double ToScreenX(double x) const { return x * m_ScaleX + m_ViewOriginX; }
  double ToScreenY(double y) const { return y * m_ScaleY + m_ViewOriginY; }
  double ToDeviceDistanceX(double d) const;
  double ToDeviceDistanceY(double d) const;
  // Pixel distances and positions in drawing units, rounded to the nearest
  // integer (halves away from zero). Distances use the absolute scale, so a
  // mirrored view keeps their sign; positions divide by the signed scale.
  int32_t ToDrawingDistanceX(double p) const;
  int32_t ToDrawingDistanceY(double p) const;
  int32_t ToDrawingX(double px) const;
  int32_t ToDrawingY(double py) const;

  int32_t ViewOriginX() const { return m_ViewOriginX; }
  int32_t ViewOriginY() const { return m_ViewOriginY; }
  double ScaleX() const { return m_ScaleX; }
  double ScaleY() const { return m_ScaleY; }

 private:
  int32_t m_ViewOriginX = 0;
  int32_t m_ViewOriginY = 0;
  double m_ScaleX = 1.0;
  double m_ScaleY = -1.0;
};
