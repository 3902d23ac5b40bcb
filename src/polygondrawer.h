// The polygon drawer of the output devices: the outline and the fill strokes
// of a polygon buffer sent to an AnyPlotDevice as wide lines.
#pragma once

#include "polygonqueries.h"

#include <cstdint>

class AnyPlotDevice;

// Draws a buffer (drawing units) on a device: lines that lie wholly outside
// the device's clip window, grown by the stroke width, are dropped; the rest
// go to the device's WideLine with the drawer's width and layer, and so
// through its placement and plot-item cache.
class cDefaultPolygonDrawer : public cPolygonDrawer
{
public:
  // The clip box is the device's clip window grown by the wire width, the
  // hatch origin the device's; the overlap is at most a third of the width.
  cDefaultPolygonDrawer(const tMpafPolygon* polygon, int32_t wireWidth, int32_t overlap, int layer,
                        AnyPlotDevice* device);

  void DrawLine(int x1, int y1, int x2, int y2) override;

  // Fills the buffer with strokes: mode 0 solid (horizontal strokes that
  // overlap), any other mode a hatch at `spacing` (mode 1 also vertical
  // strokes); a hatch spacing below the stroke width falls back to the solid
  // spacing. The stroke is at least one device unit less one drawing unit
  // wide, and at most a mil on anything but the screen.
  void DrawArea(int mode, int spacing);

  int32_t Width() const { return m_Width; }
  int32_t Overlap() const { return m_Overlap; }
  int Layer() const { return m_Layer; }

private:
  AnyPlotDevice* m_Device;
  int32_t m_Width;
  int32_t m_Overlap;
  int m_Layer;
};
