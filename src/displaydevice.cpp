#include "displaydevice.h"

#include "cstools.h"

#include <cmath>

void cDisplayDevice::SetViewFields(int32_t originX, int32_t originY, double scaleX, double scaleY)
{
  m_ViewOriginX = originX;
  m_ViewOriginY = originY;
  m_ScaleX = scaleX;
  m_ScaleY = scaleY;
}

double cDisplayDevice::ToDeviceDistanceX(double d) const
{
  return d * std::fabs(m_ScaleX);
}

double cDisplayDevice::ToDeviceDistanceY(double d) const
{
  return d * std::fabs(m_ScaleY);
}

int32_t cDisplayDevice::ToDrawingDistanceX(double p) const
{
  return RoundToInt(p / std::fabs(m_ScaleX));
}

int32_t cDisplayDevice::ToDrawingDistanceY(double p) const
{
  return RoundToInt(p / std::fabs(m_ScaleY));
}

int32_t cDisplayDevice::ToDrawingX(double px) const
{
  return RoundToInt((px - m_ViewOriginX) / m_ScaleX);
}

int32_t cDisplayDevice::ToDrawingY(double py) const
{
  return RoundToInt((py - m_ViewOriginY) / m_ScaleY);
}
