#include "layerimages.h"

#include "displaydevice.h"
#include "optionvalues.h"
#include "palettes.h"
#include "settings.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>

#include <vector>

namespace
{
// ---- blending ----

struct tBlendCase
{
  const char* name;
  QRgb target;
  QRgb colour;
  QRgb expected;
};

TEST(LayerImages, BlendSpanMixesByTheColoursAlpha)
{
  const std::vector<tBlendCase> cases = {
      {"alpha 255 replaces", qRgb(10, 20, 30), qRgba(200, 100, 50, 255), qRgb(200, 100, 50)},
      {"alpha 0 leaves the pixel", qRgb(10, 20, 30), qRgba(200, 100, 50, 0), qRgb(10, 20, 30)},
      // 255 * 128 / 255 = 128 and 0 * 127 / 255 = 0, byte multiplication.
      {"half on black", qRgb(0, 0, 0), qRgba(255, 255, 255, 128), qRgb(128, 128, 128)},
      // 200 * 70 / 255 = 55 (54.9), 100 * 185 / 255 = 73 (72.5 -> 73).
      {"dimmed", qRgb(100, 100, 100), qRgba(200, 0, 0, 70), qRgb(55 + 73, 73, 73)},
  };
  for (const tBlendCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    uint32_t pixels[3] = {c.target, c.target, 0x00123456u};
    cLayerImageCache::BlendSpan(pixels, c.colour, 2);
    EXPECT_EQ(pixels[0], c.expected);
    EXPECT_EQ(pixels[1], c.expected);
    EXPECT_EQ(qAlpha(pixels[0]), 255);  // always opaque
    EXPECT_EQ(pixels[2], 0x00123456u);  // only the span is touched
  }
}

// ---- runs of set bits ----

// A one-bit image of the width with the given pixels set.
QImage Bits(QImage::Format format, int width, const std::vector<int>& set)
{
  QImage image(width, 1, format);
  image.fill(0);
  for (int x : set)
    image.setPixel(x, 0, 1);
  return image;
}

std::vector<int> Covered(const QImage& target, QRgb colour)
{
  std::vector<int> covered;
  for (int x = 0; x < target.width(); ++x)
    if (target.pixel(x, 0) == colour)
      covered.push_back(x);
  return covered;
}

TEST(LayerImages, FillSpansBlendsEveryRunInBothBitOrders)
{
  // Runs inside a byte, across bytes, a full byte, and one ending on the
  // last pixel of the row.
  const std::vector<int> set = {0, 3, 4, 5, 7, 8, 9, 16, 17, 18, 19, 20, 21, 22, 23, 26, 27, 28, 29};
  for (QImage::Format format : {QImage::Format_MonoLSB, QImage::Format_Mono})
  {
    SCOPED_TRACE(format);
    const QImage bits = Bits(format, 30, set);
    QImage target(32, 1, QImage::Format_RGB32);
    target.fill(Qt::black);
    cLayerImageCache::FillSpans(bits, target, QPoint(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(Covered(target, qRgb(0, 255, 0)), set);
  }
}

TEST(LayerImages, FillSpansKeepsToTheTarget)
{
  const QImage bits = Bits(QImage::Format_MonoLSB, 20, {0, 1, 2, 17, 18, 19});
  QImage target(10, 1, QImage::Format_RGB32);
  target.fill(Qt::black);
  // Placed 2 pixels to the left: pixel 0 of the target is bit 2.
  cLayerImageCache::FillSpans(bits, target, QPoint(-2, 0), qRgb(255, 0, 0));
  EXPECT_EQ(Covered(target, qRgb(255, 0, 0)), std::vector<int>{0});
  // Rows outside the target are left out.
  cLayerImageCache::FillSpans(bits, target, QPoint(0, 3), qRgb(0, 0, 255));
  EXPECT_TRUE(Covered(target, qRgb(0, 0, 255)).empty());
}

// ---- the cache ----

struct tCache
{
  tLayerAttributeTable table;
  cLayerImageCache cache;

  tCache()
  {
    for (int layer = 0; layer < 256; ++layer)
    {
      table.flags[layer] = 0x0F;
      table.colours[layer] = layer % 63 + 1;
      table.fillStyles[layer] = 1;
    }
    cache.SetUp(8, 8, &table, QTransform(), false);
  }
  // Paints one pixel into the layer's image.
  void Touch(int layer) { cache.GetLayerPainter(layer)->drawPoint(1, 1); }
};

TEST(LayerImages, LayerImagesAreMadeOnFirstUse)
{
  tCache c;
  EXPECT_FALSE(c.cache.LayerImage(5));
  cDevicePainter* painter = c.cache.GetLayerPainter(5);
  ASSERT_TRUE(painter);
  EXPECT_EQ(c.cache.GetLayerPainter(5), painter);
  ASSERT_TRUE(c.cache.LayerImage(5));
  EXPECT_EQ(c.cache.LayerImage(5)->format(), QImage::Format_MonoLSB);
  // Layer 0 is the overlay in colour; layers above 255 share its slot.
  c.cache.GetLayerPainter(300);
  ASSERT_TRUE(c.cache.LayerImage(0));
  EXPECT_EQ(c.cache.LayerImage(0)->format(), QImage::Format_ARGB32);
  // Finishing keeps the images.
  c.cache.ReleasePainters();
  EXPECT_FALSE(c.cache.LayerPainter(5));
  EXPECT_TRUE(c.cache.LayerImage(5));
  // A new view drops them.
  c.cache.SetUp(8, 8, &c.table, QTransform(), false);
  EXPECT_FALSE(c.cache.LayerImage(5));
}

TEST(LayerImages, BringToFrontComposesTheOthersDimmedFirst)
{
  tCache c;
  for (int layer : {0, 1, 2, 16, 17, 18, 21, 41})
    c.Touch(layer);
  QImage target(8, 8, QImage::Format_RGB32);
  target.fill(Qt::black);
  ASSERT_TRUE(c.cache.Compose(QPoint(0, 0), target, 0, false, false, false, false, false, true, 1));
  // Layer 19 was never drawn and is skipped although it is in front.
  const std::vector<int> composed = c.cache.ComposedLayers();
  const std::vector<int> front(composed.end() - 5, composed.end());
  EXPECT_EQ(front, (std::vector<int>{1, 41, 17, 18, 0}));
  const std::vector<int> dimmed(composed.begin(), composed.end() - 5);
  EXPECT_EQ(dimmed.size(), 3u);
  for (int layer : {2, 16, 21})
    EXPECT_NE(std::find(dimmed.begin(), dimmed.end(), layer), dimmed.end()) << layer;
  // The overlay, composed last, shows over every layer.
  EXPECT_EQ(target.pixel(1, 1), qRgb(255, 255, 255));
}

TEST(LayerImages, ComposeWithoutFrontFollowsTheLayerSequence)
{
  const QString saved = g_LayerSequence;
  g_LayerSequence = QStringLiteral("1 16");
  tCache c;
  for (int layer : {16, 1, 5})
    c.Touch(layer);
  QImage target(8, 8, QImage::Format_RGB32);
  target.fill(Qt::black);
  // Seen from above the sequence is walked backward: bottom first.
  ASSERT_TRUE(c.cache.Compose(QPoint(0, 0), target, 0, false, false, true, false, false, false, 1));
  EXPECT_EQ(c.cache.ComposedLayers(), (std::vector<int>{16, 1, 5}));
  EXPECT_EQ(target.pixel(1, 1), PaletteColor(0, c.table.colours[5], false).rgb());
  // Seen from below, top first.
  for (int layer : {16, 1, 5})
    c.Touch(layer);
  ASSERT_TRUE(c.cache.Compose(QPoint(0, 0), target, 0, false, false, true, false, true, false, 1));
  EXPECT_EQ(c.cache.ComposedLayers(), (std::vector<int>{1, 16, 5}));
  g_LayerSequence = saved;
}

TEST(LayerImages, ComposeColoursEachLayer)
{
  tCache c;
  c.Touch(1);
  c.cache.GetLayerPainter(2)->drawPoint(3, 3);
  QImage target(8, 8, QImage::Format_RGB32);
  target.fill(Qt::black);
  ASSERT_TRUE(c.cache.Compose(QPoint(0, 0), target, 0, false, false, false, false, false, false, 1));
  // The palette's alpha blends onto the background.
  QRgb expected = qRgb(0, 0, 0);
  cLayerImageCache::BlendSpan(&expected, PaletteColor(0, c.table.colours[1], false).rgba(), 1);
  EXPECT_EQ(target.pixel(1, 1), expected);
  EXPECT_EQ(target.pixel(0, 0), qRgb(0, 0, 0));
  // Black asked: every layer opaque black; opaque: the colour as it is.
  target.fill(Qt::white);
  c.Touch(1);
  c.cache.GetLayerPainter(2)->drawPoint(3, 3);
  ASSERT_TRUE(c.cache.Compose(QPoint(0, 0), target, 0, false, false, false, true, false, false, 1));
  EXPECT_EQ(target.pixel(1, 1), qRgb(0, 0, 0));
  EXPECT_EQ(target.pixel(3, 3), qRgb(0, 0, 0));
}

TEST(LayerImages, ImagesThatCannotBeMadeDisableTheCache)
{
  tLayerAttributeTable table;
  cLayerImageCache cache;
  cache.SetUp(2000000000, 2000000000, &table, QTransform(), false);
  cDevicePainter* painter = cache.GetLayerPainter(1);
  ASSERT_TRUE(painter);
  painter->drawPoint(1, 1);  // goes nowhere
  EXPECT_FALSE(cache.ImagesEnabled());
  EXPECT_FALSE(cache.LayerImage(1));
  QImage target(4, 4, QImage::Format_RGB32);
  EXPECT_FALSE(cache.Compose(QPoint(0, 0), target, 0, false, false, false, false, false, false, 1));
  // Disabled for good.
  cache.Resize(4, 4);
  EXPECT_FALSE(cache.ImagesEnabled());
}

TEST(LayerImages, DeviceComposesItsLayersOntoTheBackground)
{
  tLayerAttributeTable table;
  for (int layer = 0; layer < 256; ++layer)
  {
    table.flags[layer] = 0x0F;
    table.colours[layer] = 4;
    table.fillStyles[layer] = 1;
  }
  cDisplayDevice device;
  device.SetPaletteKind(1);
  device.SetView(&table, 0, 0, 9999, 9999, 12, 12, false);
  device.Disc(5000, 5000, 4000, 1);
  QImage target(12, 12, QImage::Format_RGB32);
  target.fill(Qt::red);
  ASSERT_TRUE(device.ComposeLayers(QPoint(0, 0), target, true, false, false, true, false, false, 1));
  // The white background everywhere, the opaque layer colour in the disc.
  EXPECT_EQ(target.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(target.pixel(6, 6), PaletteColor(1, 4, false).rgb());
}

TEST(LayerImages, ImageRemembersItsRatio)
{
  const cImage plain(10, 6, QImage::Format_RGB32, false);
  EXPECT_EQ(plain.Ratio(), 1.0);
  EXPECT_EQ(plain.size(), QSize(10, 6));
  const cImage screen(10, 6, QImage::Format_RGB32, true);
  EXPECT_GT(screen.Ratio(), 0.0);
  EXPECT_EQ(screen.width(), int(screen.Ratio() * 10));
}
}  // namespace
