// The screen display device: view set-up, layer selection, the drawing
// primitives in device pixels, and drawing objects layer by layer.
#include "displaydevice.h"

#include "circleapprox.h"
#include "cstools.h"
#include "layerset.h"
#include "o_any.h"
#include "o_drawin.h"
#include "optionvalues.h"
#include "palettes.h"
#include "polygonengine.h"
#include "plotitems.h"
#include "settings.h"
#include "talvorc.h"
#include "vectortext.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{

QPolygonF MappedContour(const QTransform& matrix, const tMpafPolygon* contour)
{
  QPolygonF points;
  points.reserve(contour->count);
  for (int i = 0; i < contour->count; ++i)
    points.append(matrix.map(QPointF(contour->Point(i).x, contour->Point(i).y)));
  return points;
}

bool IsPrinterDevice(const QPaintDevice* device) { return device && device->devType() == QInternal::Printer; }

bool IsPdfPrinter(QPaintDevice* device)
{
  return IsPrinterDevice(device) && device->paintEngine() && device->paintEngine()->type() == QPaintEngine::Pdf;
}

int32_t Clamp32(int64_t value)
{
  return int32_t(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, value)));
}

// The nearest integer (halves away from zero), held within the 32-bit range:
// far zoomed-out views turn a few thousand pixels into more internal units
// than 32 bits hold.
int32_t RoundClamped(double value)
{
  if (!(value == value))
    return 0;
  if (value >= 2147483647.0)
    return INT32_MAX;
  if (value <= -2147483648.0)
    return INT32_MIN;
  return RoundToInt(value);
}
}  // namespace

// ---- cDevicePainter ----

bool cDevicePainter::RectanglesByCorners = false;

void cDevicePainter::SetMatrix(const QTransform& matrix)
{
  m_Matrix = matrix;
  m_Inverse = matrix.inverted();
}

void cDevicePainter::DrawMappedLine(double x1, double y1, double x2, double y2)
{
  const QPointF a = Map(x1, y1);
  const QPointF b = Map(x2, y2);
  const QPoint pa = a.toPoint();
  const QPoint pb = b.toPoint();
  if (pa == pb)
    drawLine(pa, pa + QPoint(1, 1));
  else
    drawLine(a, b);
}

void cDevicePainter::DrawMappedPoint(double x, double y) { drawPoint(Map(x, y)); }

QRectF cDevicePainter::MapRect(double left, double bottom, double width, double height) const
{
  if (RectanglesByCorners)
    return m_Matrix.mapRect(QRectF(left, bottom, width, height));
  const double halfWidth = width / 2;
  const double halfHeight = height / 2;
  const QPointF centre = Map(left + halfWidth, bottom + halfHeight);
  const QPointF offset = Map(halfWidth, halfHeight) - Map(0, 0);
  const double dx = std::fabs(offset.x());
  const double dy = std::fabs(offset.y());
  return QRectF(centre.x() - dx, centre.y() - dy, 2 * dx, 2 * dy);
}

void cDevicePainter::DrawMappedRect(double left, double bottom, double width, double height)
{
  drawRect(MapRect(left, bottom, width, height));
}

void cDevicePainter::DrawMappedEllipse(double left, double bottom, double width, double height)
{
  drawEllipse(MapRect(left, bottom, width, height));
}

void cDevicePainter::DrawMappedConvexPolygon(const tMpafPolygon* polygon)
{
  if (!polygon || polygon->IsEnd() || polygon->count < 2)
    return;
  drawConvexPolygon(MappedContour(m_Matrix, polygon));
}

void cDevicePainter::DrawMappedPolygon(const tMpafPolygon* polygon)
{
  if (!polygon || polygon->IsEnd() || polygon->count < 2)
    return;
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  for (const tMpafPolygon* contour = polygon; !contour->IsEnd(); contour = contour->Next())
    if (contour->count >= 2)
      path.addPolygon(MappedContour(m_Matrix, contour));
  drawPath(path);
}

void cDevicePainter::DrawMappedPolyline(const tMpafPolygon* polygon)
{
  if (!polygon || polygon->IsEnd() || polygon->count < 2)
    return;
  drawPolyline(MappedContour(m_Matrix, polygon));
}

// ---- construction and view ----

cDisplayDevice::cDisplayDevice(const tTransform& placement, bool monochrome) : m_Monochrome(monochrome)
{
  m_ProportionalFont.setStyleStrategy(QFont::NoAntialias);
  m_FixedFont = QFont(QStringLiteral("Courier"));
  m_FixedFont.setItalic(false);
  m_FixedFont.setStyleStrategy(QFont::NoAntialias);
  m_LayeredPen = QPen(QBrush(Qt::white), 0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  m_DirectPen = QPen(QBrush(Qt::black), 0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  AttachPainter(nullptr, false);
  TakeDisplayMode();
  SetView(nullptr, 0, 0, 1000, 1000, 1000, 1000, false);
  m_Transform = placement;
  m_AlwaysVectorFont = cTalvoRc::Instance().GetInt(QStringLiteral("Interface.VectorFont"), 0) != 0;
}

cDisplayDevice::~cDisplayDevice()
{
  m_Painter = nullptr;
  m_Images.ReleaseAll();
}

void cDisplayDevice::SetViewFields(int32_t originX, int32_t originY, double scaleX, double scaleY)
{
  m_ViewOriginX = originX;
  m_ViewOriginY = originY;
  m_ViewScaleX = scaleX;
  m_ViewScaleY = scaleY;
}

void cDisplayDevice::SetView(tLayerAttributeTable* layerTable, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                             int32_t width, int32_t height, bool images)
{
  m_LayerTable = layerTable;
  // A window or an area without extent keeps a usable scale.
  const double spanX = std::max(1.0, double(x2) - x1 + 1);
  const double spanY = std::max(1.0, double(y2) - y1 + 1);
  double sx = std::max(1, width - 2) / spanX;
  if (m_MirroredView)
    sx = -sx;
  const double sy = -std::max(1, height - 2) / spanY;
  const int32_t ox = m_MirroredView ? int32_t(std::trunc(width - x1 * sx)) - 1 : 1 - int32_t(std::trunc(x1 * sx));
  const int32_t oy = int32_t(std::trunc(height - y1 * sy)) - 1;
  SetViewFields(ox, oy, sx, sy);
  m_OnePixel = std::max(1, ToDrawingDistanceX(1));
  m_ThreePixels = std::max(1, ToDrawingDistanceX(3));
  m_FivePixels = std::max(1, ToDrawingDistanceX(5));
  m_TwoThousandPixels = std::max(1, ToDrawingDistanceX(2000));
  m_ScaleX = std::fabs(sx);
  m_ScaleY = std::fabs(sy);

  QTransform matrix;
  const tRotation rotation = m_Transform.Rotation();
  switch (rotation.Angle())
  {
  case 1024: matrix = QTransform(0, 1, -1, 0, 0, 0); break;  // (x, y) -> (-y, x)
  case 2048: matrix = QTransform(-1, 0, 0, -1, 0, 0); break;
  case 3072: matrix = QTransform(0, -1, 1, 0, 0, 0); break;  // (x, y) -> (y, -x)
  default: break;
  }
  if (rotation.IsMirrored())
    matrix = matrix * QTransform(-1, 0, 0, 1, 0, 0);
  matrix = matrix * QTransform(sx, 0, 0, sy, ox, oy);
  m_ViewMatrix = matrix;
  m_Images.SetUp(width, height, layerTable, m_ViewMatrix, images);
  SetMinTextSize(ToDrawingDistanceX(g_MinTextSize));
}

double cDisplayDevice::ToDeviceDistanceX(double d) const { return d * std::fabs(m_ViewScaleX); }

double cDisplayDevice::ToDeviceDistanceY(double d) const { return d * std::fabs(m_ViewScaleY); }

int32_t cDisplayDevice::ToDrawingDistanceX(double p) const { return RoundClamped(p / std::fabs(m_ViewScaleX)); }

int32_t cDisplayDevice::ToDrawingDistanceY(double p) const { return RoundClamped(p / std::fabs(m_ViewScaleY)); }

int32_t cDisplayDevice::ToDrawingX(double px) const { return RoundClamped((px - m_ViewOriginX) / m_ViewScaleX); }

int32_t cDisplayDevice::ToDrawingY(double py) const { return RoundClamped((py - m_ViewOriginY) / m_ViewScaleY); }

void cDisplayDevice::GetViewOrigin(int32_t& x, int32_t& y) const
{
  x = m_ViewOriginX;
  y = m_ViewOriginY;
}

void cDisplayDevice::GetScaleFactors(double& scaleX, double& scaleY) const
{
  scaleX = m_ViewScaleX;
  scaleY = m_ViewScaleY;
}

// ---- painters and modes ----

void cDisplayDevice::AttachPainter(cDevicePainter* painter, bool pixmapAsPrint)
{
  m_Painter = painter;
  m_Layered = painter == nullptr;
  if (!painter)
  {
    m_OutputKind = 0;
    return;
  }
  QPaintDevice* device = painter->device();
  if (IsPrinterDevice(device))
    m_OutputKind = 2;
  else if (device && device->devType() == QInternal::Pixmap && pixmapAsPrint)
    m_OutputKind = 1;
  else
    m_OutputKind = 0;
  painter->SetMatrix(m_ViewMatrix * painter->Matrix());
  painter->setBrushOrigin(-m_PixelOriginX, -m_PixelOriginY);
  painter->SetMirrored(IsMirroredView());
  m_CurrentLayer = -1;
}

void cDisplayDevice::SetPixelOrigin(int32_t x, int32_t y)
{
  m_PixelOriginX = x;
  m_PixelOriginY = y;
  m_Images.SetOrigin(x, y);
  if (!m_Layered && m_Painter)
    m_Painter->setBrushOrigin(-x, -y);
}

void cDisplayDevice::SetMirroredView(bool mirrored)
{
  m_MirroredView = mirrored;
  m_Images.SetMirrored(mirrored);
}

void cDisplayDevice::SetHighlight(bool highlight)
{
  m_Highlight = highlight;
  m_CurrentLayer = -1;
}

void cDisplayDevice::SetPaletteKind(int kind)
{
  if (kind >= 0 && kind <= 2)
    m_PaletteKind = kind;
}

void cDisplayDevice::SetGroupAnnotationMode(int mode)
{
  if (mode >= 0 && mode <= 2)
    m_GroupAnnotationMode = mode;
}

bool cDisplayDevice::TakeDisplayMode()
{
  const bool holes = g_DisplayMode == 1;
  const bool changed = holes != m_PadsUnfilled;
  m_PadsUnfilled = holes;
  return changed;
}

// ---- layer images ----

void cDisplayDevice::ResizeLayerImages(int32_t width, int32_t height) { m_Images.Resize(width, height); }

void cDisplayDevice::FinishLayerImages()
{
  if (m_Layered)
    m_Painter = nullptr;
  m_Images.ReleasePainters();
}

bool cDisplayDevice::ComposeLayers(const QPoint& position, QImage& target, bool paintBackground, bool highlight,
                                   bool sequenceFlag, bool opaque, bool black, bool bringToFront, int activeLayer)
{
  if (m_Layered)
    m_Painter = nullptr;
  m_CurrentLayer = -1;
  if (paintBackground)
    PaintBackground(position, &target);
  const bool mirrored = m_Transform.IsMirrored() || IsMirroredView();
  return m_Images.Compose(position, target, m_PaletteKind, highlight, sequenceFlag, opaque, black, mirrored,
                          bringToFront, activeLayer);
}

void cDisplayDevice::PaintBackground(const QPoint& position, QPaintDevice* device)
{
  if (!device)
    return;
  const QColor colour = QColor::fromRgba(GetPaletteEntry(m_PaletteKind, 0));
  QPainter painter(device);
  painter.setPen(colour);
  painter.setBrush(colour);
  painter.fillRect(QRect(position, QSize(m_Images.Width(), m_Images.Height())), colour);
}

// ---- colours ----

int cDisplayDevice::LayerFill(int layer) const
{
  if (!m_LayerTable)
    return 1;
  return m_LayerTable->fillStyles[layer >= 0 && layer < 256 ? layer : 0];
}

int cDisplayDevice::LayerColourIndex(int layer) const
{
  if (!m_LayerTable)
    return 0;
  return m_LayerTable->colours[layer >= 0 && layer < 256 ? layer : 0];
}

QColor cDisplayDevice::LayerColor(int layer) const
{
  return DisplayLayerColor(layer, LayerColourIndex(layer), LayerFill(layer), m_PaletteKind, m_Monochrome,
                           m_Highlight, m_OutputKind == 2);
}

QColor cDisplayDevice::IndicatorColor() const { return IndicatorPaletteColor(m_PaletteKind); }

QBrush cDisplayDevice::LayerBrush(int layer) const
{
  const QColor colour = LayerColor(layer);
  if (m_Layered)
  {
    QBrush brush = m_Images.GetLayerPainter(layer)->brush();
    brush.setColor(colour);
    return brush;
  }
  if (!m_Painter)
    return QBrush(colour);
  return FillPatternBrush(LayerFill(layer), colour);
}

QBrush cDisplayDevice::FillPatternBrush(int pattern, const QColor& colour) const
{
  QPaintDevice* device = m_Painter ? m_Painter->device() : nullptr;
  if (m_OutputKind == 2 && IsPrinterDevice(device))
  {
    if (IsPdfPrinter(device))
      return MakeFillPatternBrush(colour, pattern, false, 8);
    return MakeFillPatternBrush(colour, pattern, true, 1);
  }
  return MakeFillPatternBrush(colour, pattern, false, 1);
}

// ---- layer selection ----

bool cDisplayDevice::BeginFilledStroke(const QBrush* brush, int layer, int32_t width, int& deviceWidth,
                                       double& offset)
{
  deviceWidth = RoundClamped(ToDeviceDistanceX(width));
  offset = (deviceWidth & 1) ? 0.5 : 0.0;
  SelectLayer(brush, layer, 0);
  return m_Painter != nullptr;
}

void cDisplayDevice::SelectLayer(const QBrush* brush, int layer, int32_t width)
{
  const QBrush selected = brush && brush->style() != Qt::NoBrush && layer == 0 ? *brush : LayerBrush(layer);
  int penWidth = width > 0 ? int(std::trunc(ToDeviceDistanceX(double(width) + m_OnePixel))) : 0;
  if (penWidth <= 1)
    penWidth = 0;
  if (m_Layered)
  {
    m_Painter = m_Images.GetLayerPainter(layer);
    if (m_Painter->pen().width() != penWidth)
    {
      m_LayeredPen.setWidth(penWidth);
      m_Painter->setPen(m_LayeredPen);
    }
  }
  else
  {
    if (!m_Painter)
      return;
    bool changed = false;
    if (layer != m_CurrentLayer)
    {
      m_DirectPen.setColor(selected.color());
      m_Painter->setBrush(selected);
      m_CurrentLayer = layer;
      changed = true;
    }
    if (m_DirectPen.width() != penWidth)
    {
      m_DirectPen.setWidth(penWidth);
      changed = true;
    }
    if (changed)
      m_Painter->setPen(m_DirectPen);
  }
  if (layer == 0)
  {
    const QBrush& current = m_Painter->brush();
    if (current.color() != selected.color() || current.style() != selected.style())
      m_Painter->setBrush(selected);
    if (m_Painter->pen().color() != selected.color())
    {
      QPen pen = m_Painter->pen();
      pen.setColor(selected.color());
      m_Painter->setPen(pen);
    }
  }
}

bool cDisplayDevice::CanStroke(const QBrush* brush, int layer, int32_t width, bool allowWide)
{
  if (width > m_TwoThousandPixels)
    return false;
  if (!allowWide && width > m_FivePixels)
    return false;
  if (LayerFill(layer) != 1 && width >= m_ThreePixels)
    return false;
  SelectLayer(brush, layer, width);
  return m_Painter != nullptr;
}

int32_t cDisplayDevice::SnapX(double x, double offset) const
{
  return ToDrawingX(double(RoundClamped(ToScreenX(x))) + offset);
}

int32_t cDisplayDevice::SnapY(double y, double offset) const
{
  return ToDrawingY(double(RoundClamped(ToScreenY(y))) + offset);
}

template <class F>
void cDisplayDevice::WithoutPlacement(F call)
{
  const tTransform saved = m_Transform;
  m_Transform = tTransform::Identity();
  call();
  m_Transform = saved;
}

// ---- primitives ----

void cDisplayDevice::DrawWideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int layer,
                                  const QBrush* brush)
{
  const bool patterned = layer == 0 && brush && brush->style() != Qt::SolidPattern;
  if (!patterned && CanStroke(brush, layer, width, true))
  {
    m_Painter->DrawMappedLine(x1, y1, x2, y2);
    return;
  }
  int w = 0;
  double offset = 0.0;
  if (!BeginFilledStroke(brush, layer, width, w, offset))
    return;
  tMpafShapeBuffer buffer;
  if (!buffer)
    return;
  buffer.get()->AddThickLine(SnapX(x1, offset), SnapY(y1, offset), SnapX(x2, offset), SnapY(y2, offset),
                             ToDrawingDistanceX(w), std::max(1, w));
  m_Painter->DrawMappedConvexPolygon(buffer.get());
}

void cDisplayDevice::WideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int layer)
{
  DrawWideLine(x1, y1, x2, y2, width, layer, nullptr);
}

void cDisplayDevice::WideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, const QBrush& brush)
{
  DrawWideLine(x1, y1, x2, y2, width, 0, &brush);
}

void cDisplayDevice::Rectangle(int32_t x, int32_t y, int32_t width, int32_t height, int layer, uint8_t roundness,
                               const tRotation* rotation)
{
  const tRotation turn = rotation ? *rotation : tRotation();
  const int angle = turn.Angle();
  SelectLayer(nullptr, layer, 0);
  if (!m_Painter)
    return;
  if (angle & 0x3FF)
  {
    tMpafShapeBuffer buffer;
    if (!buffer)
      return;
    const int32_t radius =
        roundness == 0 ? 0 : ToDeviceX(int32_t(int64_t(roundness) * std::min(width, height) / 200));
    tTransform transform(turn, 0, 0);
    transform.UpdateSinCos();
    buffer.get()->AddRoundedRectangle(x, y, width, height, 0, roundness, transform, radius);
    m_Painter->DrawMappedConvexPolygon(buffer.get());
    return;
  }
  if (angle == 1024 || angle == 3072)
    std::swap(width, height);
  const int32_t left = x - width / 2;
  const int32_t bottom = y - height / 2;
  if (int64_t(width) + 1 <= m_OnePixel)
  {
    DrawWideLine(left, bottom, left, Clamp32(int64_t(y) + (int64_t(height) + 1) / 2), 0, layer, nullptr);
    return;
  }
  if (int64_t(height) + 1 <= m_OnePixel)
  {
    DrawWideLine(left, bottom, Clamp32(int64_t(x) + (int64_t(width) + 1) / 2), bottom, 0, layer, nullptr);
    return;
  }
  const double w = double(width) + 1;
  const double h = double(height) + 1;
  if (roundness == 0)
  {
    m_Painter->DrawMappedRect(left, bottom, w, h);
    return;
  }
  if (roundness > 99 && width == height)
  {
    m_Painter->DrawMappedEllipse(left, bottom, w, h);
    return;
  }
  double xRound, yRound;
  if (w > h)
  {
    xRound = roundness * h / w;
    yRound = roundness;
  }
  else
  {
    xRound = roundness;
    yRound = roundness * w / h;
  }
  const int viewAngle = m_Transform.Rotation().Angle();
  if (viewAngle == 1024 || viewAngle == 3072)
    std::swap(xRound, yRound);
  m_Painter->drawRoundedRect(m_Painter->MapRect(left, bottom, w, h), int(xRound), int(yRound), Qt::RelativeSize);
}

void cDisplayDevice::DrawCircle(int32_t x, int32_t y, int32_t radius, int32_t width, int layer,
                                const QBrush* brush)
{
  if (int64_t(radius) > 5 * int64_t(width) && CanStroke(brush, layer, width, true))
  {
    const QBrush saved = m_Painter->brush();
    m_Painter->setBrush(Qt::NoBrush);
    m_Painter->DrawMappedEllipse(double(x) - radius, double(y) - radius, 2.0 * radius + 1, 2.0 * radius + 1);
    m_Painter->setBrush(saved);
    return;
  }
  SelectLayer(brush, layer, 0);
  if (!m_Painter)
    return;
  tMpafShapeBuffer buffer;
  if (!buffer)
    return;
  const int32_t inner = std::max<int32_t>(0, radius - width / 2);
  const int32_t outer = Clamp32(int64_t(radius) + width / 2);
  const int segments = std::max(1, RoundClamped(ToDeviceDistanceX(radius)));
  buffer.get()->AddRing(x, y, inner, inner, outer, outer, false, segments);
  m_Painter->DrawMappedPolygon(buffer.get());
}

void cDisplayDevice::Circle(int32_t x, int32_t y, int32_t radius, int32_t width, int layer)
{
  DrawCircle(x, y, radius, width, layer, nullptr);
}

void cDisplayDevice::DrawArc(int32_t x, int32_t y, double radius, int32_t width, double start, double sweep,
                             bool roundCaps, int layer, const QBrush* brush)
{
  const int r = std::max(1, RoundClamped(ToDeviceDistanceX(radius)));
  const int w = std::max(1, RoundClamped(ToDeviceDistanceX(width)));
  // Every turn of the sweep is drawn; the outlines come in buffers that hold
  // all of them.
  sweep = DrawnArcSweep(sweep);
  if (layer != 0 && CanStroke(brush, layer, width, roundCaps))
  {
    tMpafPolygon* line = NewMpafEllipseArc(x, y, radius, radius, start, sweep, r);
    if (!line)
      return;
    m_Painter->DrawMappedPolyline(line);
    std::free(line);
    return;
  }
  SelectLayer(brush, layer, 0);
  if (!m_Painter)
    return;
  tMpafPolygon* band = NewMpafArcOutline(x, y, radius, width / 2, 0, start, sweep, false, roundCaps, r, w);
  if (!band)
    return;
  m_Painter->DrawMappedPolygon(band);
  std::free(band);
}

void cDisplayDevice::Arc(int32_t x, int32_t y, double radius, int32_t width, double start, double sweep,
                         uint8_t capStyle, int layer)
{
  DrawArc(x, y, radius, width, start, sweep, capStyle != 0, layer, nullptr);
}

void cDisplayDevice::Arc(int32_t x, int32_t y, double radius, int32_t width, double start, double sweep,
                         uint8_t capStyle, const QBrush& brush)
{
  DrawArc(x, y, radius, width, start, sweep, capStyle != 0, 0, &brush);
}

void cDisplayDevice::DrawDisc(int32_t x, int32_t y, int32_t diameter, int layer, const QBrush* brush)
{
  SelectLayer(brush, layer, 0);
  if (!m_Painter)
    return;
  if (int64_t(diameter) < 2 * int64_t(m_OnePixel))
  {
    m_Painter->DrawMappedPoint(x, y);
    return;
  }
  const double d = diameter;
  m_Painter->DrawMappedEllipse(x - diameter / 2, y - diameter / 2, d + 1, d + 1);
}

void cDisplayDevice::Disc(int32_t x, int32_t y, int32_t diameter, int layer)
{
  DrawDisc(x, y, diameter, layer, nullptr);
}

void cDisplayDevice::QuickDisc(int32_t x, int32_t y, int32_t diameter, int layer)
{
  if (int64_t(diameter) >= 3 * int64_t(m_OnePixel))
  {
    DrawDisc(x, y, diameter, layer, nullptr);
    return;
  }
  SelectLayer(nullptr, layer, 0);
  if (!m_Painter)
    return;
  const int32_t sx = SnapX(x);
  const int32_t sy = SnapY(y);
  m_Painter->DrawMappedRect(double(sx) - m_OnePixel, double(sy) - m_OnePixel, 2.0 * m_OnePixel,
                            2.0 * m_OnePixel);
}

void cDisplayDevice::Octagon(int32_t x, int32_t y, int32_t diameter, int layer, const tRotation* rotation)
{
  SelectLayer(nullptr, layer, 0);
  if (!m_Painter)
    return;
  const int32_t cx = SnapX(x);
  const int32_t cy = SnapY(y);
  const int32_t half = ToDrawingDistanceX(RoundClamped(ToDeviceDistanceX(diameter / 2)));
  tMpafShapeBuffer buffer;
  if (!buffer)
    return;
  tTransform transform(rotation ? *rotation : tRotation(), 0, 0);
  transform.UpdateSinCos();
  buffer.get()->AddOctagonPad(cx, cy, 2 * half, 0, transform, -1, 0, false);
  m_Painter->DrawMappedConvexPolygon(buffer.get());
}

void cDisplayDevice::Spline(const tPoint points[4], int32_t width, int layer)
{
  if (CanStroke(nullptr, layer, width, true))
  {
    QPainterPath path(m_Painter->Map(points[0].x, points[0].y));
    path.cubicTo(m_Painter->Map(points[1].x, points[1].y), m_Painter->Map(points[2].x, points[2].y),
                 m_Painter->Map(points[3].x, points[3].y));
    const QBrush saved = m_Painter->brush();
    m_Painter->setBrush(Qt::NoBrush);
    m_Painter->drawPath(path);
    m_Painter->setBrush(saved);
    return;
  }
  int w = 0;
  double offset = 0.0;
  if (!BeginFilledStroke(nullptr, layer, width, w, offset))
    return;
  tPoint snapped[4];
  for (int i = 0; i < 4; ++i)
    snapped[i] = tPoint{SnapX(points[i].x, offset), SnapY(points[i].y, offset)};
  static_assert(MPAF_SHAPE_ROOM + 2 >= cPlotSpline::OUTLINE_WORDS, "room for a spline outline");
  tMpafShapeBuffer buffer;
  if (!buffer)
    return;
  AddMpafThickBezier(buffer.get(), snapped, ToDrawingDistanceX(w), std::max(1, w));
  m_Painter->DrawMappedPolygon(buffer.get());
}

void cDisplayDevice::Hole(int32_t x, int32_t y, int32_t diameter)
{
  if (!m_PadsUnfilled || !m_Painter)
    return;
  int64_t d = diameter;
  if (m_OutputKind == 0)
    d -= 2 * int64_t(m_OnePixel);
  if (d <= m_OnePixel)
    return;
  QColor colour;
  if (m_Layered)
    colour = QColor(Qt::black);
  else
    colour = QColor::fromRgba(GetPaletteEntry(m_PaletteKind, 0));
  const QPen savedPen = m_Painter->pen();
  const QBrush savedBrush = m_Painter->brush();
  m_Painter->setBrush(QBrush(colour));
  m_Painter->setPen(QPen(QBrush(Qt::black), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  m_Painter->DrawMappedEllipse(double(x) - double(d / 2), double(y) - double(d / 2), double(d) + 1,
                               double(d) + 1);
  m_Painter->setPen(savedPen);
  m_Painter->setBrush(savedBrush);
}

void cDisplayDevice::Drill(int32_t x, int32_t y, int32_t diameter, int layer, uint8_t span)
{
  WithoutPlacement([&] { AnyPlotDevice::Drill(x, y, diameter, layer, span); });
}

void cDisplayDevice::Text(int32_t size, int ratio, int font, const tTransform& placement, const QString& text,
                          int layer, int alignment, int lineDistance, const QBrush& brush)
{
  if (AlwaysVectorFont())
    font = 0;
  const bool aligned = alignment > 0 && alignment < 9;
  const int column = aligned ? alignment % 3 : 0;
  const int row = aligned ? alignment / 3 : 0;
  if (size < MinTextSize())
  {
    const QStringList lines = text.split(QLatin1Char('\n'));
    int64_t widest = 0;
    for (const QString& line : lines)
      widest = std::max<int64_t>(widest, TextWidthCached(line, size, ratio, font, KeepOldVectorFont()));
    const int64_t height = int64_t(size) + int64_t(lineDistance) * (lines.size() - 1);
    double cx = widest / 2.0 - (aligned ? widest * column / 2.0 : 0);
    double cy = height / 2.0 - (aligned ? height * row / 2.0 : 0);
    tTransform turn = placement;
    turn.UpdateSinCos();
    turn.TransformPointD(cx, cy);
    const tRotation rotation = placement.Rotation();
    Rectangle(RoundClamped(cx), RoundClamped(cy), Clamp32(widest), Clamp32(height), layer, 0, &rotation);
    return;
  }
  if (font != 1 && font != 2)
  {
    AnyPlotDevice::Text(size, ratio, font, placement, text, layer, alignment, lineDistance, brush);
    return;
  }

  const tOverlineText parsed = ParseOverlineText(text);
  const QStringList lines = parsed.plainText.split(QLatin1Char('\n'));
  const int count = lines.size();
  const double pixels = std::trunc(1.4142135623731 * std::abs(m_ViewScaleX) * size);
  if (pixels <= 0 || pixels > INT_MAX)
    return;
  SelectLayer(brush.style() == Qt::NoBrush ? nullptr : &brush, layer, 0);
  if (!m_Painter)
    return;
  cDevicePainter& painter = *m_Painter;
  const QTransform savedMatrix = painter.Matrix();

  // Laid out in device pixels with y downwards from the text's anchor.
  QTransform matrix = QTransform::fromScale(1.0 / std::abs(m_ViewScaleX), 1.0 / m_ViewScaleY) *
                     QTransform::fromTranslate(placement.TranslationX(), placement.TranslationY()) * savedMatrix;
  QFont& textFont = font == 1 ? m_ProportionalFont : m_FixedFont;
  textFont.setPixelSize(int(pixels));
  painter.setFont(textFont);
  const QFontMetrics metrics = painter.fontMetrics();
  QVector<int> widths;
  int widest = 0;
  for (const QString& line : lines)
  {
    widths.append(metrics.horizontalAdvance(line));
    widest = std::max(widest, widths.last());
  }
  const double pitch = -double(RoundClamped(size * std::abs(m_ViewScaleY)));
  double step = -double(RoundClamped(lineDistance * std::abs(m_ViewScaleY)));

  const auto inFront = [&matrix](const QTransform& t) { matrix = t * matrix; };
  const tRotation rotation = placement.Rotation();
  if (rotation.IsMirrored())
    inFront(QTransform::fromScale(-1, 1));
  const int angle = rotation.Angle();
  if (angle == 1024)
    inFront(QTransform(0, -1, 1, 0, 0, 0));
  else if (angle == 2048)
    inFront(QTransform(-1, 0, 0, -1, 0, 0));
  else if (angle == 3072)
    inFront(QTransform(0, 1, -1, 0, 0, 0));
  else if (angle != 0)
    inFront(QTransform().rotate(-rotation.GetDegrees()));

  const double blockHeight = step * (count - 1) + pitch;
  if (aligned)
    inFront(QTransform::fromTranslate(-(widest * column / 2.0), -(blockHeight * row / 2.0)));
  const auto shift = [&](int k) { return aligned ? column * (widest - widths.at(k)) / 2.0 : 0.0; };

  if (rotation.IsUpsideDown(TrueTextOrientation(), VerticalTextDown() != 0))
  {
    inFront(QTransform::fromTranslate(widest, pitch));
    inFront(QTransform(-1, 0, 0, -1, 0, 0));
    step = -step;
  }
  else if (!TrueTextOrientation() && rotation.IsMirrored())
  {
    if (angle == 0 || angle == 2048)
    {
      inFront(QTransform::fromTranslate(widest, 0));
      inFront(QTransform::fromScale(-1, 1));
    }
    else if (angle == 1024 || angle == 3072)
    {
      inFront(QTransform::fromTranslate(0, step * (count - 1) + pitch));
      inFront(QTransform(-1, 0, 0, -1, 0, 0));
      inFront(QTransform::fromScale(-1, 1));
    }
    else
    {
      inFront(QTransform::fromScale(-1, 1));
    }
  }

  const QPainter::CompositionMode mode = painter.compositionMode();
  if (mode == QPainter::CompositionMode_Source)
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  // The last line stands on the anchor while the step goes upwards.
  const auto lineY = [&](int k) { return step < 0 ? (count - 1 - k) * step : k * step; };
  painter.setWorldTransform(matrix);
  for (int k = 0; k < count; ++k)
    painter.drawText(QPointF(shift(k), lineY(k)), lines.at(k));
  painter.resetTransform();
  if (mode == QPainter::CompositionMode_Source)
    painter.setCompositionMode(mode);

  if (parsed.hasOverline)
  {
    const QVector<int32_t> ranges = OverlineRangesForFont(parsed, metrics);
    const int32_t overline = OverlineHeightForFont(metrics);
    painter.save();
    QPen pen = painter.pen();
    pen.setCapStyle(Qt::FlatCap);
    pen.setWidthF(std::max(1.0, metrics.lineWidth() * 1.0));
    painter.setPen(pen);
    int k = 0;
    for (int i = 0; i + 1 < ranges.size(); i += 2)
    {
      if (ranges.at(i) < 0)
      {
        ++k;
        continue;
      }
      if (k >= count)
        break;
      const double y = overline + lineY(k);
      const QPointF from = matrix.map(QPointF(ranges.at(i) + shift(k), y));
      const QPointF to = matrix.map(QPointF(ranges.at(i + 1) + shift(k), y));
      if (from.toPoint() == to.toPoint())
        painter.drawLine(from, from + QPointF(1, 1));
      else
        painter.drawLine(from, to);
    }
    painter.restore();
  }
  painter.SetMatrix(savedMatrix);
}

void cDisplayDevice::WideLineNow(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int layer)
{
  WithoutPlacement([&] { DrawWideLine(x1, y1, x2, y2, width, layer, nullptr); });
}

void cDisplayDevice::CircleNow(int32_t x, int32_t y, int32_t radius, int32_t width, int layer)
{
  WithoutPlacement([&] { DrawCircle(x, y, radius, width, layer, nullptr); });
}

void cDisplayDevice::DiscNow(int32_t x, int32_t y, int32_t diameter, int layer)
{
  WithoutPlacement([&] { DrawDisc(x, y, diameter, layer, nullptr); });
}

void cDisplayDevice::FillConvexPolygon(const tMpafPolygon* polygon, int layer)
{
  FillConvexPolygon(polygon, layer, LayerFill(layer));
}

void cDisplayDevice::FillConvexPolygon(const tMpafPolygon* polygon, int layer, int fillPattern)
{
  if (!polygon)
    return;
  const int slot = layer >= 0 && layer < 256 ? layer : 0;
  int saved = 0;
  if (m_LayerTable)
  {
    saved = m_LayerTable->fillStyles[slot];
    m_LayerTable->fillStyles[slot] = fillPattern;
  }
  SelectLayer(nullptr, layer, 0);
  if (m_Painter)
    m_Painter->DrawMappedConvexPolygon(polygon);
  if (m_LayerTable)
    m_LayerTable->fillStyles[slot] = saved;
}

// ---- whole objects ----

void cDisplayDevice::DrawObjectByLayers(oAny* object, bool byLayers)
{
  if (!object)
    return;
  oDrawing* drawing = object->GetDrawing();
  cEditParameters* parameters = drawing ? &drawing->EditParameters() : nullptr;
  if (!byLayers || !parameters)
  {
    object->Draw(this, parameters, tTransform::Identity());
    return;
  }
  tLayerAttributeTable& table = parameters->LayerAttributes();
  uint8_t saved[256];
  std::memcpy(saved, table.flags, sizeof saved);
  const auto displayed = [&](int layer) { return (saved[layer] & LAYER_DISPLAYED) == LAYER_DISPLAYED; };
  const bool pads = displayed(17);
  const bool vias = displayed(18);
  bool copperSeen = false;
  cLayerSequence sequence(IsMirroredView(), false);
  for (int layer = sequence.Next(); layer >= 0; layer = sequence.Next())
  {
    if (layer == 0 || !drawing->FindLayer(layer) || !displayed(layer))
      continue;
    m_PadsAfterCopper = (layer == 17 || layer == 18) && copperSeen;
    if (layer < 17)
      copperSeen = true;
    for (int i = 0; i < 256; ++i)
      table.flags[i] = uint8_t(saved[i] & ~LAYER_DISPLAYED);
    table.flags[layer] = saved[layer];
    if (layer < 17)
    {
      if (pads)
        table.flags[17] = saved[17];
      if (vias)
        table.flags[18] = saved[18];
    }
    object->Draw(this, parameters, tTransform::Identity());
  }
  m_PadsAfterCopper = false;
  std::memcpy(table.flags, saved, sizeof saved);
}

void cDisplayDevice::DrawStarMarker(int32_t x, int32_t y, int layer)
{
  SelectLayer(nullptr, layer, 0);
  if (!m_Painter)
    return;
  const double p3 = ToDrawingDistanceX(3);
  const double p4 = ToDrawingDistanceX(4);
  m_Painter->DrawMappedLine(x - p3, y + p3, x + p4, y - p4);
  m_Painter->DrawMappedLine(x - p3, y - p3, x + p4, y + p4);
  m_Painter->DrawMappedLine(x - p3, y, x + p4, y);
  m_Painter->DrawMappedLine(x, y - p4, x, y + p3);
}
