// Outline and fill strokes of polygon buffers on an output device.
#include "polygondrawer.h"

#include "anyplotdevice.h"

#include <algorithm>

namespace
{
// One mil in drawing units: the thinnest fill stroke on paper and film.
constexpr int32_t kOneMil = 8128;

// A clip edge moved outwards by the width, kept inside the int32 range.
int Grown(int32_t edge, int64_t by)
{
  return int(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, int64_t(edge) + by)));
}
} // namespace

cDefaultPolygonDrawer::cDefaultPolygonDrawer(const tMpafPolygon* polygon, int32_t wireWidth, int32_t overlap,
                                             int layer, AnyPlotDevice* device)
    : cPolygonDrawer(polygon, 100, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX),
      m_Device(device),
      m_Width(wireWidth),
      m_Overlap(std::min(wireWidth / 3, overlap)),
      m_Layer(layer)
{
  if (!device)
    return;
  const tRect clip = device->ClipWindow();
  SetClipBox(Grown(clip.x1, -int64_t(wireWidth)), Grown(clip.y1, -int64_t(wireWidth)),
             Grown(clip.x2, wireWidth), Grown(clip.y2, wireWidth));
  SetHatchOrigin(device->HatchOriginX(), device->HatchOriginY());
}

void cDefaultPolygonDrawer::DrawLine(int x1, int y1, int x2, int y2)
{
  if (!m_Device)
    return;
  if (std::max(x1, x2) < ClipXMin() || std::min(x1, x2) > ClipXMax() || std::max(y1, y2) < ClipYMin() ||
      std::min(y1, y2) > ClipYMax())
    return;
  m_Device->WideLine(x1, y1, x2, y2, m_Width, m_Layer);
}

void cDefaultPolygonDrawer::DrawArea(int mode, int spacing)
{
  if (!m_Device)
    return;
  const int32_t kept = m_Width;
  int32_t unit = std::min(m_Device->FromDeviceX(1), m_Device->FromDeviceY(1));
  if (m_Device->OutputKind() != 0)
    unit = std::min(unit, kOneMil);
  const int32_t width = std::max({kept, unit - 1, int32_t(1)});
  m_Width = width;
  if (spacing < width || mode == 0)
    spacing = std::max(1, width - (3 * m_Overlap) / 2);
  Hatch(mode, spacing, 0);
  m_Width = kept;
}
