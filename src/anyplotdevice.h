// The output device base that every drawing target derives from (screen,
// plot devices, pen plotter, text decomposition), and the contour collector
// that objects add their outlines to.
//
// Design objects call the queued primitives (Drill, WideLine, Rectangle,
// Circle, Arc, Disc, Octagon, Spline) in drawing units. The device maps them
// through its placement transformation (output coordinates) and either draws
// them at once through the immediate primitives (...Now) or, when it has a
// plot-item cache, records them and plays them back in Flush in an order
// that keeps the pen travel short. The immediate primitives turn each shape
// into an outline in device units and hand it to Polygon or Line; Line is the
// one operation every real device implements.
//
// The base device draws nothing by itself, clips against an unlimited
// window, is no editor canvas, has a scale of 1 and answers an invalid colour
// for every layer.
#pragma once

#include "primitiv.h"

#include <QBrush>
#include <QColor>
#include <QString>

#include <cstdint>
#include <memory>

class cPlotItemCache;
class oDrawing;
struct tMpafPolygon;

class AnyPlotDevice
{
public:
  AnyPlotDevice();
  virtual ~AnyPlotDevice();
  AnyPlotDevice(const AnyPlotDevice&) = delete;
  AnyPlotDevice& operator=(const AnyPlotDevice&) = delete;

  // ---- Low-level output in device units ----

  // Device units per drawing unit.
  virtual void GetScaleFactors(double& scaleX, double& scaleY) const;
  virtual void Line(int32_t /*x1*/, int32_t /*y1*/, int32_t /*x2*/, int32_t /*y2*/) {}
  // A closed ellipse, drawn as a polyline.
  virtual void Ellipse(int32_t x, int32_t y, int32_t rx, int32_t ry);
  // An elliptic arc (start and sweep in radians, counterclockwise), drawn as
  // a polyline, its points reversed on request.
  virtual void ArcOutline(int32_t x, int32_t y, int32_t rx, int32_t ry, double start, double sweep, bool reverse);
  // Lines between consecutive entries of the first contour.
  virtual void Polyline(const tMpafPolygon* polygon);
  // The outline and, unless only outlines are drawn, the scan-line fill of
  // the first contour (holes are not considered).
  virtual void Polygon(const tMpafPolygon* polygon);
  // A cubic Bezier curve through 100 sampled points and its end point.
  virtual void Bezier(const tPoint controlPoints[4]);
  // Where the pen stands, in output coordinates.
  virtual void GetPenPosition(int32_t& x, int32_t& y) const;
  virtual void UseDrillLayerSpan(uint8_t /*span*/) {}

  // Plays back the plot-item cache; true when the output is complete, false
  // when the device wants the page drawn again.
  virtual bool Flush();

  // Distances between drawing and device units, rounded half away from zero.
  virtual int32_t ToDeviceX(int32_t distance) const;
  virtual int32_t ToDeviceY(int32_t distance) const;
  virtual int32_t FromDeviceX(int32_t distance) const;
  virtual int32_t FromDeviceY(int32_t distance) const;

  virtual QColor LayerColor(int /*layer*/) const { return QColor(); }
  virtual QColor IndicatorColor() const { return QColor(); }
  virtual QBrush LayerBrush(int layer) const { return QBrush(LayerColor(layer)); }
  // A brush of the 8x8 fill pattern with that number in the colour; the base
  // device has no pattern table and answers a solid brush.
  virtual QBrush FillPatternBrush(int /*pattern*/, const QColor& colour) const { return QBrush(colour); }

  // A text in a colour: the layer's brush in that colour, mirrored texts
  // turned round on a mirrored view, drawn through Text.
  virtual void ColoredText(int32_t size, int ratio, int font, const tTransform& placement, const QString& text,
                           int layer, int alignment, int lineDistance, const QColor& colour);

  // ---- Queued primitives (drawing units) ----

  // A drill symbol; span: low nibble first layer, high nibble last layer.
  virtual void Drill(int32_t x, int32_t y, int32_t diameter, int layer, uint8_t span);
  virtual void WideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int layer);
  // Centre, size, roundness in per cent; a null rotation is rotation 0.
  virtual void Rectangle(int32_t x, int32_t y, int32_t width, int32_t height, int layer, uint8_t roundness,
                         const tRotation* rotation);
  // A circle line; width 0 is the thinnest outline.
  virtual void Circle(int32_t x, int32_t y, int32_t radius, int32_t width, int layer);
  // Start angle and sweep in radians, counterclockwise; cap style 0 flat,
  // otherwise round.
  virtual void Arc(int32_t x, int32_t y, double radius, int32_t width, double start, double sweep, uint8_t capStyle,
                   int layer);
  virtual void Disc(int32_t x, int32_t y, int32_t diameter, int layer);
  virtual void QuickDisc(int32_t x, int32_t y, int32_t diameter, int layer) { Disc(x, y, diameter, layer); }
  virtual void Octagon(int32_t x, int32_t y, int32_t diameter, int layer, const tRotation* rotation);
  virtual void Spline(const tPoint points[4], int32_t width, int layer);
  // A filled polygon area (drawing units): the outline of every contour
  // stroked with the wire width, then the inside filled with strokes; mode 0
  // solid, otherwise hatched at the spacing (mode 1 in both directions).
  virtual void FilledPolygon(const tMpafPolygon* polygon, int32_t width, int32_t spacing, int layer, int mode);
  // A text at a placement, stroked with the vector font (the legacy font
  // with KeepOldVectorFont) through WideLine and Arc on the layer: aligned by
  // the alignment code 0 to 8, turned to read upright, drawn readable when
  // mirrored on devices without true text orientation, with overlines. The
  // font is not read. Defined with the text layout (vectortext.cpp).
  virtual void Text(int32_t size, int ratio, int font, const tTransform& placement, const QString& text, int layer,
                    int alignment, int lineDistance, const QBrush& brush);
  virtual void Hole(int32_t x, int32_t y, int32_t diameter);
  // The lock pictogram of locked traces, and its line form.
  virtual void DrawArcPictogram(int32_t /*size*/, const tTransform& /*placement*/, const QBrush& /*brush*/) {}
  virtual void DrawLinePictogram(int32_t /*size*/, const tTransform& /*placement*/, const QBrush& /*brush*/) {}

  // Lines and arcs in a brush instead of the layer's pen (screen views).
  virtual void WideLine(int32_t /*x1*/, int32_t /*y1*/, int32_t /*x2*/, int32_t /*y2*/, int32_t /*width*/,
                        const QBrush& /*brush*/)
  {
  }
  virtual void Arc(int32_t /*x*/, int32_t /*y*/, double /*radius*/, int32_t /*width*/, double /*start*/,
                   double /*sweep*/, uint8_t /*capStyle*/, const QBrush& /*brush*/)
  {
  }

  // ---- Immediate primitives (output coordinates) ----

  virtual void WideLineNow(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int layer);
  // Compensates for the pen width on pen devices.
  virtual void RectangleNow(int32_t x, int32_t y, int32_t width, int32_t height, int layer, uint8_t roundness,
                            const tTransform& transform);
  virtual void CircleNow(int32_t x, int32_t y, int32_t radius, int32_t width, int layer);
  virtual void ArcNow(int32_t x, int32_t y, int32_t radius, int32_t width, double start, double sweep,
                      uint8_t capStyle, int layer);
  virtual void DiscNow(int32_t x, int32_t y, int32_t diameter, int layer);
  virtual void OctagonNow(int32_t x, int32_t y, int32_t diameter, int layer, const tTransform& transform);
  virtual void SplineNow(const tPoint points[4], int32_t width, int layer, const tTransform& transform);
  // The drill symbol of the diameter (the slashed circle when none matches).
  virtual void DrillSymbol(int32_t x, int32_t y, int32_t diameter, int layer);
  virtual void HoleNow(int32_t /*x*/, int32_t /*y*/, int32_t /*diameter*/) {}

  // ---- Views ----

  // Whether the device is the editor canvas of a drawing window.
  virtual bool IsEditorCanvas() const { return false; }
  virtual void InvalidateRect(const tRect& /*area*/) {}
  virtual void SetNeedsRedraw() {}
  virtual void FillConvexPolygon(const tMpafPolygon* /*polygon*/, int /*layer*/) {}
  virtual void Refresh(bool /*resize*/) {}
  virtual void ZoomToFit() {}
  virtual bool IsBoardLikeView() const { return false; }
  virtual bool IsMirroredView() const { return false; }

  // 0: the device clips against its window; any other value: everything is
  // visible.
  virtual int ClipMode() const { return 3; }
  // Whether the device draws only what is not marked for picking.
  virtual bool RestrictsDrawing() const { return false; }
  // Size of one device pixel in drawing units.
  virtual double PixelSize() const { return 1.0; }
  // Whether names (of signals on traces) are switched off in the view.
  virtual bool NamesSwitchedOff() const { return false; }

  // 0 screen or image, 1 pixmap drawn as a print, 2 printer, 3 any other
  // device.
  virtual int OutputKind() const { return m_OutputKind; }
  void SetOutputKind(int kind) { m_OutputKind = kind; }
  // The smallest text size drawn as text (0: no limit).
  virtual int32_t MinTextSize() const { return m_MinTextSize; }
  void SetMinTextSize(int32_t size) { m_MinTextSize = size; }
  // The drawing's text settings.
  virtual bool AlwaysVectorFont() const { return m_AlwaysVectorFont; }
  bool KeepOldVectorFont() const { return m_KeepOldVectorFont; }
  int32_t VerticalTextDown() const { return m_VerticalTextDown; }
  bool TrueTextOrientation() const { return m_TrueTextOrientation; }
  void SetTextSettings(bool alwaysVectorFont, bool keepOldVectorFont, int32_t verticalTextDown,
                       bool trueTextOrientation);
  // The text settings of the drawing about to be drawn (true orientation for
  // board-like drawings).
  void SetTextSettingsFrom(const oDrawing& drawing);

  // ---- Clipping ----

  // The clip window in drawing units.
  virtual tRect ClipWindow() const { return tRect(m_ClipMinX, m_ClipMinY, m_ClipMaxX, m_ClipMaxY); }
  void SetClipWindow(int32_t minX, int32_t minY, int32_t maxX, int32_t maxY);
  // Touching the window counts as visible.
  virtual bool IsCircleVisible(int32_t x, int32_t y, int32_t diameter) const;
  // The rectangle of the two corners (any order) grown by the margin.
  virtual bool IsRectVisible(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t margin) const;

  // ---- Set-up ----

  // Refreshes the scale, takes the placement and the two flags, draws
  // queued primitives through the cache again and drops any cache.
  void Setup(const tTransform& transform, bool outlinesOnly, bool padsUnfilled);
  // The size of one device unit in drawing units (the larger of x and y).
  int32_t Resolution();
  // Starts a plot-item cache over the page (drawing units, mapped through
  // the placement); queued primitives are recorded until Flush.
  void CreatePlotItemCache(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  bool HasPlotItemCache() const { return m_Cache != nullptr; }
  cPlotItemCache* PlotItemCache() const { return m_Cache.get(); }

  const tTransform& Transform() const { return m_Transform; }
  double ScaleX() const { return m_ScaleX; }
  double ScaleY() const { return m_ScaleY; }
  bool OutlinesOnly() const { return m_OutlinesOnly; }
  bool PadsUnfilled() const { return m_PadsUnfilled; }
  bool DrawImmediately() const { return m_DrawImmediately; }
  void SetDrawImmediately(bool on) { m_DrawImmediately = on; }
  uint8_t DrillSpan() const { return m_DrillSpan; }
  void SetDrillSpan(uint8_t span) { m_DrillSpan = span; }
  double PenWidth() const { return m_PenWidth; }
  void SetPenWidth(double width) { m_PenWidth = width; }
  uint16_t FillOverlap() const { return m_FillOverlap; }
  void SetFillOverlap(uint16_t overlap) { m_FillOverlap = overlap; }
  int32_t HatchOriginX() const { return m_HatchOriginX; }
  int32_t HatchOriginY() const { return m_HatchOriginY; }
  void SetHatchOrigin(int32_t x, int32_t y);
  const tRect& Extent() const { return m_Extent; }
  void SetExtent(const tRect& extent) { m_Extent = extent; }

  // Converts every entry of every contour to device units in place.
  void PolygonToDevice(tMpafPolygon* polygon) const;
  // A segment of a drill symbol around (x, y), turned with the placement.
  void DrawSymbolSegment(int32_t x, int32_t y, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width,
                         int layer);

protected:
  tTransform m_Transform;
  tRect m_Extent;
  double m_ScaleX = 1.0;
  double m_ScaleY = 1.0;
  bool m_OutlinesOnly = false;
  bool m_DrawImmediately = false;
  std::unique_ptr<cPlotItemCache> m_Cache;
  int32_t m_HatchOriginX = 0;
  int32_t m_HatchOriginY = 0;
  bool m_AlwaysVectorFont = false;
  bool m_KeepOldVectorFont = false;
  int32_t m_VerticalTextDown = 0;
  bool m_PadsUnfilled = false;
  uint8_t m_DrillSpan = 1;
  bool m_TrueTextOrientation = false;
  double m_PenWidth = 0;
  uint16_t m_FillOverlap = 0;
  int32_t m_ClipMinX = INT32_MIN;
  int32_t m_ClipMinY = INT32_MIN;
  int32_t m_ClipMaxX = INT32_MAX;
  int32_t m_ClipMaxY = INT32_MAX;
  int32_t m_OutputKind = 3;
  int32_t m_MinTextSize = 0;

private:
  void ScanFill(const tMpafPolygon* polygon);
};

// Outline records of objects (polygon pouring, design checks).
class cContourCollector
{
public:
  virtual ~cContourCollector() = default;
  // An arc of a given half width grown by the clearance; angles in radians,
  // the sweep counterclockwise; capMask -1 both caps, -2 / -4 fewer caps.
  virtual void AddArcOutline(double cx, double cy, double radius, int32_t halfWidth, int32_t clearance,
                             double startAngle, double sweep, bool roundCap, int capMask) = 0;
  // A plain segment record of the given full width.
  virtual void AddSegment(tPoint start, tPoint end, int32_t width) = 0;
  // A thick line with round ends of the given full width.
  virtual void AddThickLine(tPoint start, tPoint end, int32_t width, int capMask) = 0;
};
