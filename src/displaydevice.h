// The screen display device: the output device for everything drawn with a
// QPainter (the editor canvas, drawing images, printing, previews).
//
// The view maps drawing coordinates (internal units, y growing upwards) to
// device pixels (y growing downwards) with one scale and one origin per axis.
// Commands use the same fields the other way round to turn mouse positions
// and pixel distances into drawing units.
//
// The device works in one of two modes:
// - direct mode: a painter is attached and every primitive paints with the
//   layer's colour and brush straight onto the painter's device;
// - layered mode: no painter is attached; every primitive paints into a
//   one-bit image of its layer (cLayerImageCache), and the finished layer
//   images are composed onto a target image afterwards.
#pragma once

#include "anyplotdevice.h"
#include "layerimages.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QTransform>

#include <cstdint>

class QImage;
class QPaintDevice;
class oAny;
struct tLayerAttributeTable;
struct tMpafPolygon;

// A QPainter that knows the matrix from drawing units to its device. Every
// primitive maps its points through this matrix itself; the painter keeps an
// identity world matrix except while a text is drawn.
class cDevicePainter : public QPainter
{
public:
  cDevicePainter() = default;
  explicit cDevicePainter(QPaintDevice* device) : QPainter(device) {}

  const QTransform& Matrix() const { return m_Matrix; }
  const QTransform& Inverse() const { return m_Inverse; }
  // Takes the matrix and recomputes its inverse.
  void SetMatrix(const QTransform& matrix);
  bool IsMirrored() const { return m_Mirrored; }
  void SetMirrored(bool mirrored) { m_Mirrored = mirrored; }

  QPointF Map(double x, double y) const { return m_Matrix.map(QPointF(x, y)); }
  // A line whose two ends fall on one pixel becomes the one-pixel line from
  // (x, y) to (x + 1, y + 1).
  void DrawMappedLine(double x1, double y1, double x2, double y2);
  void DrawMappedPoint(double x, double y);
  // The rectangle (left, bottom, width, height in drawing units) mapped by
  // its centre and its half sizes, so that it stays symmetric about its
  // centre (corner by corner while RectanglesByCorners is set).
  QRectF MapRect(double left, double bottom, double width, double height) const;
  void DrawMappedRect(double left, double bottom, double width, double height);
  void DrawMappedEllipse(double left, double bottom, double width, double height);
  // The first contour as a convex polygon.
  void DrawMappedConvexPolygon(const tMpafPolygon* polygon);
  // Every contour, filled with the odd-even rule.
  void DrawMappedPolygon(const tMpafPolygon* polygon);
  // The entries of the first contour as an open line.
  void DrawMappedPolyline(const tMpafPolygon* polygon);

  // Set by a caller around one object: rectangles map corner by corner.
  static bool RectanglesByCorners;

private:
  QTransform m_Matrix;
  QTransform m_Inverse;
  bool m_Mirrored = false;
};

class cDisplayDevice : public AnyPlotDevice
{
public:
  explicit cDisplayDevice(const tTransform& placement = tTransform::Identity(), bool monochrome = false);
  ~cDisplayDevice() override;

  // ---- View ----

  // Maps the drawing window x1..x2, y1..y2 (internal units) onto a device
  // area of width x height pixels; x1 falls on pixel column 1 (column
  // width - 1 on a mirrored view) and y1 on row height - 1. The layer table
  // and the image flag (images at the screen's pixel ratio) go to the layer
  // image cache, which drops its images.
  void SetView(tLayerAttributeTable* layerTable, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width,
               int32_t height, bool images);
  // Sets the view fields alone: the device pixel of drawing coordinate 0
  // and the device pixels per internal unit (x negative while the view is
  // mirrored, y always negative).
  void SetViewFields(int32_t originX, int32_t originY, double scaleX, double scaleY);

  double ToScreenX(double x) const { return x * m_ViewScaleX + m_ViewOriginX; }
  double ToScreenY(double y) const { return y * m_ViewScaleY + m_ViewOriginY; }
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
  double ViewScaleX() const { return m_ViewScaleX; }
  double ViewScaleY() const { return m_ViewScaleY; }
  void GetViewOrigin(int32_t& x, int32_t& y) const;
  const QTransform& ViewMatrix() const { return m_ViewMatrix; }
  // One pixel in internal units (at least 1).
  int32_t OnePixel() const { return m_OnePixel; }

  // ---- Painters and modes ----

  // Null selects layered mode (output kind 0). Otherwise direct mode on the
  // painter: the output kind follows its device (printer 2, a pixmap taken
  // as print 1, anything else 0), its matrix becomes the view matrix
  // followed by its own, and its brush origin the negative pixel origin.
  void AttachPainter(cDevicePainter* painter, bool pixmapAsPrint);
  bool IsLayered() const { return m_Layered; }
  cDevicePainter* CurrentPainter() const { return m_Painter; }
  // The device pixel where the drawn area starts.
  void SetPixelOrigin(int32_t x, int32_t y);
  void SetMirroredView(bool mirrored);
  void SetHighlight(bool highlight);
  bool IsHighlight() const { return m_Highlight; }
  bool IsMonochrome() const { return m_Monochrome; }
  // Forgets the pen and brush set for the current layer.
  void ResetDrawState() { m_CurrentLayer = -1; }
  // 0 black, 1 white, 2 coloured background; larger values are ignored.
  virtual void SetPaletteKind(int kind);
  int PaletteKind() const { return m_PaletteKind; }
  virtual void SetGroupAnnotationMode(int mode);
  int GroupAnnotationMode() const { return m_GroupAnnotationMode; }
  // Shows holes ("Option.DisplayMode" 1); true when that changed.
  bool TakeDisplayMode();
  // Set while the pads and vias layers are drawn together with a copper
  // layer: pads and vias then draw only their holes.
  bool PadsAfterCopper() const { return m_PadsAfterCopper; }
  tLayerAttributeTable* LayerTable() const { return m_LayerTable; }

  // ---- Layer images ----

  void ResizeLayerImages(int32_t width, int32_t height);
  void FinishLayerImages();
  // Composes the layer images onto the target at the pixel position (the
  // background first when asked); false when layer images are disabled.
  bool ComposeLayers(const QPoint& position, QImage& target, bool paintBackground, bool highlight,
                     bool sequenceFlag, bool opaque, bool black, bool bringToFront, int activeLayer);
  cLayerImageCache& LayerImages() { return m_Images; }
  // Fills the rectangle of the layer images' size at the position with the
  // background of the palette kind.
  void PaintBackground(const QPoint& position, QPaintDevice* device);

  // ---- Drawing whole objects ----

  // Without byLayers: the object's Draw with the drawing's edit parameters
  // and the identity placement. With it: once per displayed layer of the
  // layer sequence, only that layer shown (a copper layer together with the
  // displayed pads and vias layers).
  void DrawObjectByLayers(oAny* object, bool byLayers);
  // Four one-pixel lines through (x, y): the diagonals, the horizontal and
  // the vertical, three pixels to one side and four to the other.
  void DrawStarMarker(int32_t x, int32_t y, int layer);

  // ---- Output device operations ----

  void GetScaleFactors(double& scaleX, double& scaleY) const override;
  void Line(int32_t, int32_t, int32_t, int32_t) override {}
  QColor LayerColor(int layer) const override;
  QColor IndicatorColor() const override;
  QBrush LayerBrush(int layer) const override;
  QBrush FillPatternBrush(int pattern, const QColor& colour) const override;

  void Drill(int32_t x, int32_t y, int32_t diameter, int layer, uint8_t span) override;
  void WideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int layer) override;
  void WideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, const QBrush& brush) override;
  void Rectangle(int32_t x, int32_t y, int32_t width, int32_t height, int layer, uint8_t roundness,
                 const tRotation* rotation) override;
  void Circle(int32_t x, int32_t y, int32_t radius, int32_t width, int layer) override;
  void Arc(int32_t x, int32_t y, double radius, int32_t width, double start, double sweep, uint8_t capStyle,
           int layer) override;
  void Arc(int32_t x, int32_t y, double radius, int32_t width, double start, double sweep, uint8_t capStyle,
           const QBrush& brush) override;
  void Disc(int32_t x, int32_t y, int32_t diameter, int layer) override;
  void QuickDisc(int32_t x, int32_t y, int32_t diameter, int layer) override;
  void Octagon(int32_t x, int32_t y, int32_t diameter, int layer, const tRotation* rotation) override;
  void Spline(const tPoint points[4], int32_t width, int layer) override;
  void Hole(int32_t x, int32_t y, int32_t diameter) override;
  // Texts below the minimum text size show as a filled box of their extent;
  // font 0 (and every font while AlwaysVectorFont is set) draws with the
  // vector font, fonts 1 (proportional) and 2 (fixed) with the system fonts.
  void Text(int32_t size, int ratio, int font, const tTransform& placement, const QString& text, int layer,
            int alignment, int lineDistance, const QBrush& brush) override;

  void WideLineNow(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int layer) override;
  void CircleNow(int32_t x, int32_t y, int32_t radius, int32_t width, int layer) override;
  void DiscNow(int32_t x, int32_t y, int32_t diameter, int layer) override;
  // Fills the polygon as a convex polygon with the given fill pattern in
  // place of the layer's own.
  void FillConvexPolygon(const tMpafPolygon* polygon, int layer) override;
  void FillConvexPolygon(const tMpafPolygon* polygon, int layer, int fillPattern);
  bool IsMirroredView() const override { return m_MirroredView; }

private:
  // The primitives with an optional brush (null: the layer's own).
  void DrawWideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int layer, const QBrush* brush);
  void DrawCircle(int32_t x, int32_t y, int32_t radius, int32_t width, int layer, const QBrush* brush);
  void DrawArc(int32_t x, int32_t y, double radius, int32_t width, double start, double sweep, bool roundCaps,
               int layer, const QBrush* brush);
  void DrawDisc(int32_t x, int32_t y, int32_t diameter, int layer, const QBrush* brush);

  // Sets the layer's pen and brush on the painter of the current mode.
  void SelectLayer(const QBrush* brush, int layer, int32_t width);
  // Before a wide line drawn as a filled outline: the width in whole device
  // pixels, the half-pixel offset that centres an odd width on pixels, and
  // the layer selected. False when there is no painter to draw with.
  bool BeginFilledStroke(const QBrush* brush, int layer, int32_t width, int& deviceWidth, double& offset);
  // Whether the width can be drawn as a pen stroke; selects the layer when
  // it can.
  bool CanStroke(const QBrush* brush, int layer, int32_t width, bool allowWide);
  int LayerFill(int layer) const;
  int LayerColourIndex(int layer) const;
  // A drawing coordinate moved to the nearest pixel (plus an offset in
  // pixels) and taken back.
  int32_t SnapX(double x, double offset = 0) const;
  int32_t SnapY(double y, double offset = 0) const;

  // Runs the call with the identity placement.
  template <class F>
  void WithoutPlacement(F call);

  mutable cLayerImageCache m_Images;
  cDevicePainter* m_Painter = nullptr;
  bool m_Layered = true;
  bool m_Highlight = false;
  bool m_Monochrome = false;
  bool m_PadsAfterCopper = false;
  QTransform m_ViewMatrix;
  QFont m_ProportionalFont;
  QFont m_FixedFont;
  int32_t m_PixelOriginX = 0;
  int32_t m_PixelOriginY = 0;
  int32_t m_ViewOriginX = 0;
  int32_t m_ViewOriginY = 0;
  double m_ViewScaleX = 1.0;
  double m_ViewScaleY = -1.0;
  int32_t m_CurrentLayer = -1;
  int32_t m_OnePixel = 1;
  int32_t m_ThreePixels = 1;
  int32_t m_FivePixels = 1;
  int32_t m_TwoThousandPixels = 1;
  bool m_MirroredView = false;
  tLayerAttributeTable* m_LayerTable = nullptr;
  int32_t m_PaletteKind = 1;
  int32_t m_GroupAnnotationMode = 0;
  QPen m_LayeredPen;
  QPen m_DirectPen;
};
