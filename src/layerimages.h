// Layer images of the screen display device and their composition.
//
// In layered mode every layer is painted into a one-bit image of its own (a
// set bit marks a covered pixel; the hole primitive paints black and clears
// bits). The finished images are composed onto a 32-bit target image, each
// layer blended in its palette colour with the colour's alpha, in the drawing
// order of the layer sequence, optionally with chosen layers brought to the
// front and the others dimmed. Layer 0, the overlay, is a 32-bit ARGB image
// drawn over the target as it is.
#pragma once

#include <QImage>
#include <QPoint>
#include <QTransform>

#include <cstdint>
#include <memory>
#include <vector>

class cDevicePainter;
class oAny;
class tTransform;
struct tLayerAttributeTable;

// Kinds of drills shown in the drill preview (bits).
enum eDrillKind : unsigned
{
  DRILL_KIND_VIA = 1,         // vias
  DRILL_KIND_PLATED = 2,      // plated holes of pads
  DRILL_KIND_NON_PLATED = 4,  // holes
};

// A QImage made at the screen's device pixel ratio when asked; it remembers
// the ratio by which its pixel size was multiplied (1 otherwise).
class cImage : public QImage
{
public:
  cImage() = default;
  // trunc(ratio * width) x trunc(ratio * height) pixels of the format.
  cImage(int width, int height, QImage::Format format, bool highDpi);
  // The drill preview of an object (a board): its drills from the first to
  // the last layer (255: any layer) whose kind is among the drill kinds, as
  // discs in black on white or white on black, the object's area widened to
  // the image's aspect ratio and centred. A board's outline and its cutouts
  // are drawn as 10 mil lines when asked. An object outside a drawing gives
  // a null image (and an assertion report).
  cImage(const oAny* object, int width, int height, bool drawOutline, bool drawCutouts,
         const tTransform& placement, bool whiteBackground, int firstLayer, int lastLayer, unsigned drillKinds);
  double Ratio() const { return m_Ratio; }

private:
  double m_Ratio = 1.0;
};

class cLayerImageCache
{
public:
  static constexpr int SLOTS = 256;

  cLayerImageCache();
  ~cLayerImageCache();
  cLayerImageCache(const cLayerImageCache&) = delete;
  cLayerImageCache& operator=(const cLayerImageCache&) = delete;

  // Releases every painter and image, then takes the values (from the
  // device's view set-up).
  void SetUp(int32_t width, int32_t height, tLayerAttributeTable* layerTable, const QTransform& viewMatrix,
             bool highDpi);
  // Releases every painter and image and takes the size.
  void Resize(int32_t width, int32_t height);
  // Ends and deletes every painter; the images stay.
  void ReleasePainters();
  // Ends and deletes every painter and image.
  void ReleaseAll();
  void SetOrigin(int32_t x, int32_t y);
  void SetMirrored(bool mirrored) { m_Mirrored = mirrored; }

  // The painter of the layer's slot (a layer above 255 uses slot 0), made
  // with its image on first use; the process-wide fallback painter, whose
  // painting is discarded, once images are disabled.
  cDevicePainter* GetLayerPainter(int layer);
  // The existing painter or image of a slot, or null.
  cDevicePainter* LayerPainter(int layer) const;
  const cImage* LayerImage(int layer) const;
  bool ImagesEnabled() const { return m_ImagesEnabled; }
  int32_t Width() const { return m_Width; }
  int32_t Height() const { return m_Height; }

  // Composes the layer images onto the target at the pixel position; false
  // (nothing drawn) when images are disabled. The target should be a 32-bit
  // image; what lies outside it is left out.
  bool Compose(const QPoint& position, QImage& target, int paletteKind, bool highlight, bool sequenceFlag,
               bool opaque, bool black, bool viewMirrored, bool bringToFront, int activeLayer);

  // Blends count pixels with the colour: each channel becomes
  // target * (255 - a) / 255 + colour * a / 255, opaque.
  static void BlendSpan(uint32_t* pixels, QRgb colour, int count);
  // Blends the colour into the target wherever the one-bit image has a set
  // bit, the image placed at the position.
  static void FillSpans(const QImage& bits, QImage& target, const QPoint& position, QRgb colour);

  // The layers composed in the last Compose, in order (for checks of the
  // composition order).
  const std::vector<int>& ComposedLayers() const { return m_Composed; }

private:
  void ComposeLayer(int layer, const QPoint& position, QImage& target, int paletteKind, bool highlight, bool dimmed,
                    bool opaque, bool black);
  static int Slot(int layer) { return layer >= 0 && layer < SLOTS ? layer : 0; }

  int32_t m_Width = 0;
  int32_t m_Height = 0;
  tLayerAttributeTable* m_LayerTable = nullptr;
  QTransform m_ViewMatrix;
  int32_t m_OriginX = 0;
  int32_t m_OriginY = 0;
  std::unique_ptr<cImage> m_Images[SLOTS];
  std::unique_ptr<cDevicePainter> m_Painters[SLOTS];
  bool m_HighDpi = false;
  bool m_ImagesEnabled = true;
  bool m_Mirrored = false;
  std::vector<int> m_Composed;
};
