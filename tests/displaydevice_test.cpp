#include "displaydevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct tViewCase
{
  const char* name;
  int32_t ox, oy;
  double sx, sy;
  double pixel;        // a position and a distance in pixels (both axes)
  int32_t drawingX, drawingY, distanceX, distanceY;
};

// Positions divide by the signed scale (a mirrored view turns x round),
// distances by the absolute one; halves round away from zero.
TEST(DisplayDevice, PixelsToDrawingUnits)
{
  const std::vector<tViewCase> cases = {
      {"plain", 100, 400, 0.5, -0.5, 150, 100, 500, 300, 300},
      {"mirrored", 100, 400, -0.5, -0.5, 150, -100, 500, 300, 300},
      {"half up", 0, 0, 2.0, -2.0, 5, 3, -3, 3, 3},
      {"half negative", 0, 0, 2.0, -2.0, -5, -3, 3, -3, -3},
  };
  for (const tViewCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    cDisplayDevice device;
    device.SetViewFields(c.ox, c.oy, c.sx, c.sy);
    EXPECT_EQ(device.ToDrawingX(c.pixel), c.drawingX);
    EXPECT_EQ(device.ToDrawingY(c.pixel), c.drawingY);
    EXPECT_EQ(device.ToDrawingDistanceX(c.pixel), c.distanceX);
    EXPECT_EQ(device.ToDrawingDistanceY(c.pixel), c.distanceY);
  }
}

TEST(DisplayDevice, DrawingUnitsToPixels)
{
  cDisplayDevice device;
  device.SetViewFields(100, 400, -0.5, -0.25);
  EXPECT_DOUBLE_EQ(device.ToScreenX(100), 50);
  EXPECT_DOUBLE_EQ(device.ToScreenY(100), 375);
  EXPECT_DOUBLE_EQ(device.ToDeviceDistanceX(100), 50);
  EXPECT_DOUBLE_EQ(device.ToDeviceDistanceY(100), 25);
  // There and back.
  EXPECT_EQ(device.ToDrawingX(device.ToScreenX(1234)), 1234);
  EXPECT_EQ(device.ToDrawingY(device.ToScreenY(-1234)), -1234);
}
} // namespace
