// The drill preview image: the drills of a board, and on request its outline
// and cutouts, drawn with a monochrome screen display device into an image.
#include "layerimages.h"

#include "decomposer.h"
#include "displaydevice.h"
#include "o_any.h"
#include "o_board.h"
#include "o_boardshape.h"
#include "o_drawin.h"
#include "o_hole.h"
#include "o_pad.h"
#include "o_via.h"
#include "optionvalues.h"
#include "palettes.h"
#include "polygonengine.h"
#include "settings.h"
#include "talvoassert.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{
struct tDrill
{
  int32_t x;
  int32_t y;
  int32_t diameter;
  int firstLayer;
  int lastLayer;
  unsigned kind;
};

// Collects the drills of vias, pads and holes at their places on the board.
class cDrillCollector : public cDecomposer
{
public:
  bool Visit(oAny* object, const tTransform& transform) override
  {
    int32_t x = 0, y = 0;
    if (const oVia* via = object->AsVia())
    {
      via->GetReferencePoint(x, y);
      transform.TransformPoint(x, y);
      drills.push_back({x, y, via->Drill(), via->FirstLayer(), via->LastLayer(), DRILL_KIND_VIA});
      return false;
    }
    if (const oPad* pad = object->AsPad())
    {
      pad->GetReferencePoint(x, y);
      transform.TransformPoint(x, y);
      drills.push_back({x, y, pad->Drill(), 1, 16, DRILL_KIND_PLATED});
      return false;
    }
    if (const oHole* hole = object->AsHole())
    {
      hole->GetReferencePoint(x, y);
      transform.TransformPoint(x, y);
      drills.push_back({x, y, hole->Drill(), 1, 16, DRILL_KIND_NON_PLATED});
      return false;
    }
    return true;
  }

  std::vector<tDrill> drills;
};

// The edges between consecutive points (closing repetition included) as
// 10 mil lines on the Dimension layer.
void DrawEdges(cDisplayDevice& device, const std::vector<tPoint>& points)
{
  constexpr int32_t EDGE_WIDTH = 81280;
  for (size_t i = 1; i < points.size(); ++i)
    device.WideLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, EDGE_WIDTH, 20);
}

bool SpanMatches(const tDrill& drill, int firstLayer, int lastLayer)
{
  return (firstLayer == 255 || drill.firstLayer == firstLayer) && (lastLayer == 255 || drill.lastLayer == lastLayer);
}

// Restores a value on leaving the scope.
template <class T>
class tRestore
{
public:
  tRestore(T& value, T temporary) : m_Value(value), m_Saved(value) { value = temporary; }
  ~tRestore() { m_Value = m_Saved; }
  tRestore(const tRestore&) = delete;
  tRestore& operator=(const tRestore&) = delete;

private:
  T& m_Value;
  T m_Saved;
};
}  // namespace

cImage::cImage(const oAny* object, int width, int height, bool drawOutline, bool drawCutouts,
               const tTransform& placement, bool whiteBackground, int firstLayer, int lastLayer, unsigned drillKinds)
{
  if (!object)
    TalvoAssert(QStringLiteral("Object"), QStringLiteral("PreviewGenerator"), __LINE__);
  oDrawing* drawing = object ? object->GetDrawing() : nullptr;
  if (object && !drawing)
    TalvoAssert(QStringLiteral("Drawing"), QStringLiteral("PreviewGenerator"), __LINE__);
  width = std::max(1, width);
  height = std::max(1, height);
  cImage working(width, height, QImage::Format_RGB32, true);
  if (working.isNull() || !object || !drawing)
  {
    static_cast<QImage&>(*this) = cImage(0, 0, QImage::Format_RGB32, true);
    m_Ratio = 1.0;
    return;
  }
  working.fill(QColor::fromRgba(GetPaletteEntry(whiteBackground ? 1 : 0, 0)));

  cDisplayDevice device(placement, true);
  device.SetPaletteKind(whiteBackground ? 1 : 0);

  // The object's area, placed, widened symmetrically to the image's aspect
  // ratio.
  const tRect bounds = object->GetBoundingRect();
  int32_t x1 = bounds.x1, y1 = bounds.y1, x2 = bounds.x2, y2 = bounds.y2;
  placement.TransformPoint(x1, y1);
  placement.TransformPoint(x2, y2);
  if (x1 > x2)
    std::swap(x1, x2);
  if (y1 > y2)
    std::swap(y1, y2);
  const double dx = double(x2) - x1;
  const double dy = double(y2) - y1;
  if (dy / height > dx / width)
  {
    const int32_t b = int32_t(std::trunc((double(width) * dy / height - dx) * 0.5));
    x1 -= b;
    x2 += b;
  }
  else
  {
    const int32_t b = int32_t(std::trunc((double(height) * dx / width - dy) * 0.5));
    y1 -= b;
    y2 += b;
  }

  // The whole layer table is restored afterwards: the preview changes the
  // colours and fills too, not only the display flags.
  tLayerAttributeTable& table = drawing->EditParameters().LayerAttributes();
  const tLayerAttributeTable saved = table;
  device.SetView(&table, x1, y1, x2, y2, width, height, true);
  device.SetTextSettingsFrom(*drawing);
  device.SetTextSettings(device.AlwaysVectorFont(), device.KeepOldVectorFont(), device.VerticalTextDown(),
                         object->AsBoard() != nullptr || object->AsPackage() != nullptr);
  drawing->RefreshLayerParameters();
  for (int layer = 0; layer < 256; ++layer)
  {
    table.fillStyles[layer] = 1;
    table.colours[layer] = 1;
    const bool inRange = (firstLayer == 255 || layer >= firstLayer) && (lastLayer == 255 || layer <= lastLayer);
    table.flags[layer] = inRange ? 15 : 0;
  }
  {
    const tRestore<bool> partOrigins(g_ShowPartOrigins, false);
    const tRestore<bool> textOrigins(g_ShowTextOrigins, false);
    cDevicePainter painter(&working);
    device.AttachPainter(&painter, true);
    device.SetOutputKind(3);

    const oBoard* board = object->AsBoard();
    const std::shared_ptr<oBoardShape> shape = board ? board->GetBoardShape() : nullptr;
    if (shape && drawOutline)
    {
      std::vector<tPoint> outline;
      if (const tMpafPolygon* polygon = shape->GetPolygon())
        if (!polygon->IsEnd())
          polygon->AppendPointsTo(outline);
      DrawEdges(device, outline);
    }
    if (shape && drawCutouts)
      for (const tMpafBuffer& cutout : shape->GetCutouts())
      {
        std::vector<tPoint> contour;
        if (cutout && !cutout->IsEnd())
          cutout->AppendPointsTo(contour);
        DrawEdges(device, contour);
      }

    cDrillCollector collector;
    const_cast<oAny*>(object)->Decompose(collector, tTransform::Identity());
    std::stable_sort(collector.drills.begin(), collector.drills.end(),
                     [](const tDrill& a, const tDrill& b) { return a.diameter < b.diameter; });
    for (const tDrill& drill : collector.drills)
      if ((drill.kind & drillKinds) && SpanMatches(drill, firstLayer, lastLayer))
        device.Disc(drill.x, drill.y, drill.diameter, 2);

    painter.end();
    device.AttachPainter(nullptr, false);
  }
  table = saved;
  static_cast<QImage&>(*this) = working;
  m_Ratio = working.Ratio();
}
