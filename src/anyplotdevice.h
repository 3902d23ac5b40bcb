// The drawing-device interface that design objects draw through, and the
// contour collector that they add their outlines to.
//
// AnyPlotDevice is the root of every drawing target (screen, plot devices,
// text decomposition). This header declares the operations that the design
// objects use, with the behaviour of the base device: it draws nothing, clips
// nothing (clip mode 3, output kind 3, no restricted drawing, the whole
// coordinate range as clip window), is no editor canvas, draws texts of
// every size in their own font, has no board-like view, a pixel size of one
// unit, and answers black for every layer colour.
//
// cContourCollector receives the outlines that objects add for polygon
// pouring and design checks; the polygon engine provides the collectors.
#pragma once

#include "primitiv.h"

#include <QBrush>
#include <QColor>
#include <QString>

#include <cstdint>

class AnyPlotDevice
{
public:
  AnyPlotDevice() = default;
  virtual ~AnyPlotDevice() = default;

  // 0: the device clips against its window; any other value: everything is
  // visible.
  virtual int ClipMode() const { return 3; }
  // 0 for a screen device drawing on a widget or into an image, 1 pixmap,
  // 2 printer, 3 any other device.
  virtual int OutputKind() const { return 3; }
  // Whether the device draws only what is not marked for picking.
  virtual bool RestrictsDrawing() const { return false; }
  // The clip window in drawing coordinates.
  virtual tRect ClipWindow() const { return tRect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX); }
  // Size of one device pixel in drawing units.
  virtual double PixelSize() const { return 1.0; }
  // Whether the device is the editor canvas of a drawing window.
  virtual bool IsEditorCanvas() const { return false; }
  // The smallest text size the device still draws (smaller texts are left
  // out).
  virtual int32_t MinTextSize() const { return 0; }
  // Whether the device draws every text in the vector font.
  virtual bool AlwaysVectorFont() const { return false; }
  // Whether names (of signals on traces) are switched off in the view.
  virtual bool NamesSwitchedOff() const { return false; }
  virtual bool IsBoardLikeView() const { return false; }
  // Device units to drawing units.
  virtual int32_t FromDeviceX(int32_t deviceUnits) const { return deviceUnits; }

  virtual bool IsCircleVisible(int32_t /*x*/, int32_t /*y*/, int32_t /*diameter*/) const { return true; }
  virtual bool IsRectVisible(int32_t /*x1*/, int32_t /*y1*/, int32_t /*x2*/, int32_t /*y2*/,
                             int32_t /*margin*/) const
  {
    return true;
  }

  virtual QColor LayerColor(int /*layer*/) const { return QColor(Qt::black); }
  virtual QBrush LayerBrush(int layer) const { return QBrush(LayerColor(layer)); }
  // A brush of the 8x8 fill pattern with that number in the colour; the base
  // device has no pattern table and answers a solid brush.
  virtual QBrush FillPatternBrush(int /*pattern*/, const QColor& colour) const { return QBrush(colour); }

  // Lines and arcs on a layer; the brush forms draw with a brush instead of
  // the layer's pen.
  virtual void WideLine(int32_t /*x1*/, int32_t /*y1*/, int32_t /*x2*/, int32_t /*y2*/, int32_t /*width*/,
                        int /*layer*/)
  {
  }
  virtual void WideLine(int32_t /*x1*/, int32_t /*y1*/, int32_t /*x2*/, int32_t /*y2*/, int32_t /*width*/,
                        const QBrush& /*brush*/)
  {
  }
  virtual void Circle(int32_t /*x*/, int32_t /*y*/, int32_t /*radius*/, int32_t /*width*/, int /*layer*/) {}
  // Start angle and sweep in radians, counterclockwise.
  virtual void Arc(int32_t /*x*/, int32_t /*y*/, int32_t /*radius*/, int32_t /*width*/, double /*start*/,
                   double /*sweep*/, bool /*roundCap*/, int /*layer*/)
  {
  }
  virtual void Arc(int32_t /*x*/, int32_t /*y*/, int32_t /*radius*/, int32_t /*width*/, double /*start*/,
                   double /*sweep*/, bool /*roundCap*/, const QBrush& /*brush*/)
  {
  }
  // A text at a placement (origin and orientation word).
  virtual void ColoredText(int32_t /*size*/, int /*ratio*/, int /*fontValue*/, const tTransform& /*placement*/,
                           const QString& /*text*/, int /*layer*/, int /*alignment*/, int /*extra*/,
                           const QColor& /*colour*/)
  {
  }
  // The lock pictogram of locked traces.
  virtual void DrawArcPictogram(int32_t /*size*/, const tTransform& /*placement*/, const QBrush& /*brush*/) {}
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
