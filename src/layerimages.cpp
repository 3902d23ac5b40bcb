// Layer images: the cache of one-bit layer images and painters, and the
// composition of the images onto a 32-bit target.
#include "layerimages.h"

#include "displaydevice.h"
#include "layerset.h"
#include "optionvalues.h"
#include "palettes.h"
#include "settings.h"

#include <QGuiApplication>
#include <QPainter>

#include <cmath>
#include <mutex>

namespace
{
// The painter that takes the drawing once layer images are disabled; what
// it paints is discarded.
struct tFallback
{
  QImage image{10, 10, QImage::Format_MonoLSB};
  cDevicePainter painter;
  tFallback()
  {
    image.fill(0);
    painter.begin(&image);
  }
};

cDevicePainter* FallbackPainter()
{
  static tFallback* fallback = new tFallback;
  return &fallback->painter;
}

// x * y / 255 as the raster engine multiplies bytes.
inline uint32_t ByteMul(uint32_t x, uint32_t y)
{
  const uint32_t t = x * y + 128;
  return (t + t / 256) / 256;
}

bool IsBottomLayer(const tLayerAttributeTable* table, int layer)
{
  if (layer == 16)
    return true;
  return table && layer >= 0 && layer < 256 && (table->flags[layer] & 0x10) != 0;
}
}  // namespace

// ---- cImage ----

cImage::cImage(int width, int height, QImage::Format format, bool highDpi)
    : QImage(int(std::trunc((highDpi && qGuiApp ? qGuiApp->devicePixelRatio() : 1.0) * width)),
             int(std::trunc((highDpi && qGuiApp ? qGuiApp->devicePixelRatio() : 1.0) * height)), format)
{
  m_Ratio = highDpi && qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
  if (highDpi)
    setDevicePixelRatio(m_Ratio);
}

// ---- cLayerImageCache ----

cLayerImageCache::cLayerImageCache() = default;

cLayerImageCache::~cLayerImageCache() { ReleaseAll(); }

void cLayerImageCache::SetUp(int32_t width, int32_t height, tLayerAttributeTable* layerTable,
                             const QTransform& viewMatrix, bool highDpi)
{
  ReleaseAll();
  m_Width = width;
  m_Height = height;
  m_LayerTable = layerTable;
  m_ViewMatrix = viewMatrix;
  m_HighDpi = highDpi;
}

void cLayerImageCache::Resize(int32_t width, int32_t height)
{
  ReleaseAll();
  m_Width = width;
  m_Height = height;
}

void cLayerImageCache::ReleasePainters()
{
  for (auto& painter : m_Painters)
    painter.reset();
}

void cLayerImageCache::ReleaseAll()
{
  ReleasePainters();
  for (auto& image : m_Images)
    image.reset();
}

void cLayerImageCache::SetOrigin(int32_t x, int32_t y)
{
  m_OriginX = x;
  m_OriginY = y;
}

cDevicePainter* cLayerImageCache::LayerPainter(int layer) const { return m_Painters[Slot(layer)].get(); }

const cImage* cLayerImageCache::LayerImage(int layer) const { return m_Images[Slot(layer)].get(); }

cDevicePainter* cLayerImageCache::GetLayerPainter(int layer)
{
  const int slot = Slot(layer);
  if (m_Painters[slot])
    return m_Painters[slot].get();
  if (!m_ImagesEnabled)
    return FallbackPainter();
  if (!m_Images[slot])
  {
    std::unique_ptr<cImage> image(new cImage(std::max(0, m_Width), std::max(0, m_Height),
                                             slot == 0 ? QImage::Format_ARGB32 : QImage::Format_MonoLSB, m_HighDpi));
    if (image->isNull())
    {
      m_ImagesEnabled = false;
      return FallbackPainter();
    }
    image->fill(0);
    m_Images[slot] = std::move(image);
  }
  std::unique_ptr<cDevicePainter> painter(new cDevicePainter(m_Images[slot].get()));
  painter->setPen(QPen(Qt::white));
  if (slot == 0)
    painter->setCompositionMode(QPainter::CompositionMode_Source);
  const int fill = m_LayerTable ? m_LayerTable->fillStyles[slot] : 1;
  if (fill == 0)
    painter->setBrush(Qt::NoBrush);
  else if (fill == 1)
    painter->setBrush(QBrush(Qt::white));
  else
    painter->setBrush(QBrush(Qt::white, MakeFillPatternBitmap(fill, false, 1)));
  painter->SetMatrix(m_ViewMatrix * QTransform::fromTranslate(-m_OriginX, -m_OriginY));
  painter->setBrushOrigin(-m_OriginX, -m_OriginY);
  painter->SetMirrored(m_Mirrored);
  m_Painters[slot] = std::move(painter);
  return m_Painters[slot].get();
}

bool cLayerImageCache::Compose(const QPoint& position, QImage& target, int paletteKind, bool highlight,
                               bool sequenceFlag, bool opaque, bool black, bool viewMirrored, bool bringToFront,
                               int activeLayer)
{
  m_Composed.clear();
  if (!m_ImagesEnabled)
    return false;
  int front[8];
  int frontCount = 0;
  front[frontCount++] = activeLayer;
  if (activeLayer <= 19)
  {
    if (activeLayer == 1)
      front[frontCount++] = 41;
    else if (activeLayer == 16)
      front[frontCount++] = 42;
    for (int layer : {17, 18, 19})
      if (layer != activeLayer)
        front[frontCount++] = layer;
  }
  if (activeLayer != 0)
    front[frontCount++] = 0;
  const auto inFront = [&](int layer) {
    for (int i = 0; i < frontCount; ++i)
      if (front[i] == layer)
        return true;
    return false;
  };

  // Bottom layers first for a view from above, top layers first for a view
  // from below; with the sequence flag the side of the active layer counts
  // as the one looked at.
  bool fromBelow = viewMirrored;
  if (sequenceFlag && IsBottomLayer(m_LayerTable, activeLayer))
    fromBelow = !fromBelow;
  cLayerSequence sequence(fromBelow, true);
  for (int layer = sequence.Next(); layer >= 0; layer = sequence.Next())
  {
    if (bringToFront && inFront(layer))
      continue;
    ComposeLayer(layer, position, target, paletteKind, highlight, bringToFront, opaque, black);
  }
  if (bringToFront)
    for (int i = 0; i < frontCount; ++i)
      ComposeLayer(front[i], position, target, paletteKind, highlight, false, opaque, black);
  return true;
}

void cLayerImageCache::ComposeLayer(int layer, const QPoint& position, QImage& target, int paletteKind,
                                    bool highlight, bool dimmed, bool opaque, bool black)
{
  const int slot = Slot(layer);
  if (!m_Images[slot])
    return;
  m_Painters[slot].reset();
  m_Composed.push_back(slot);
  if (slot == 0)
  {
    QPainter painter(&target);
    painter.drawImage(position, *m_Images[0]);
    return;
  }
  int index = m_LayerTable ? m_LayerTable->colours[slot] : 0;
  if (dimmed && paletteKind >= 0 && paletteKind < PaletteCount)
    index = g_PaletteOptions[paletteKind].Dim;
  QColor colour = PaletteColor(paletteKind, index, highlight);
  if (dimmed)
    colour.setAlpha(70);
  else if (opaque)
    colour.setAlpha(255);
  if (black)
    colour = QColor(Qt::black);
  FillSpans(*m_Images[slot], target, position, colour.rgba());
}

void cLayerImageCache::BlendSpan(uint32_t* pixels, QRgb colour, int count)
{
  const uint32_t a = qAlpha(colour);
  const uint32_t keep = 255 - a;
  const uint32_t r = ByteMul(qRed(colour), a);
  const uint32_t g = ByteMul(qGreen(colour), a);
  const uint32_t b = ByteMul(qBlue(colour), a);
  for (int i = 0; i < count; ++i)
  {
    const uint32_t p = pixels[i];
    pixels[i] = qRgba(int(ByteMul(qRed(p), keep) + r), int(ByteMul(qGreen(p), keep) + g),
                      int(ByteMul(qBlue(p), keep) + b), 255);
  }
}

void cLayerImageCache::FillSpans(const QImage& bits, QImage& target, const QPoint& position, QRgb colour)
{
  if (bits.isNull() || target.isNull() || target.depth() != 32)
    return;
  const bool lowBitFirst = bits.format() == QImage::Format_MonoLSB;
  if (!lowBitFirst && bits.format() != QImage::Format_Mono)
    return;
  const int width = bits.width();
  const int stride = target.bytesPerLine() & ~3;
  const int targetWidth = target.width();
  uchar* targetBits = target.bits();
  // The part of the image that lies inside the target.
  const int firstColumn = std::max(0, -position.x());
  const int lastColumn = std::min(width, targetWidth - position.x());  // exclusive
  if (firstColumn >= lastColumn)
    return;
  const auto blendRun = [&](uint32_t* row, int start, int end) {
    start = std::max(start, firstColumn);
    end = std::min(end, lastColumn);
    if (start < end)
      BlendSpan(row + position.x() + start, colour, end - start);
  };
  for (int y = 0; y < bits.height(); ++y)
  {
    const int targetY = position.y() + y;
    if (targetY < 0 || targetY >= target.height())
      continue;
    const uchar* line = bits.constScanLine(y);
    uint32_t* row = reinterpret_cast<uint32_t*>(targetBits + size_t(targetY) * size_t(stride));
    int runStart = -1;
    int x = 0;
    while (x < width)
    {
      const uchar byte = line[x >> 3];
      if ((x & 7) == 0 && width > 8 && x + 8 <= width && (byte == 0xFF || byte == 0))
      {
        if (byte == 0xFF)
        {
          if (runStart < 0)
            runStart = x;
        }
        else if (runStart >= 0)
        {
          blendRun(row, runStart, x);
          runStart = -1;
        }
        x += 8;
        continue;
      }
      const int bit = lowBitFirst ? (x & 7) : 7 - (x & 7);
      if ((byte >> bit) & 1)
      {
        if (runStart < 0)
          runStart = x;
      }
      else if (runStart >= 0)
      {
        blendRun(row, runStart, x);
        runStart = -1;
      }
      ++x;
    }
    if (runStart >= 0)
      blendRun(row, runStart, width);
  }
}
