#include "displaydevice.h"

#include "o_board.h"
#include "o_drawin.h"
#include "optionvalues.h"
#include "palettes.h"
#include "settings.h"
#include "support/drawingtext.h"
#include "vectortext.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
struct tViewCase
{
  const char* name;
  int32_t ox, oy;
  double sx, sy;
  double pixel;        // a position and a distance in pixels (both axes)
  int32_t drawingX, drawingY, distanceX, distanceY;
};

// Positions divide by the signed scale (a mirrored view turns x round),
// distances by the absolute one; halves round away from zero.
TEST(DisplayDevice, PixelsToDrawingUnits)
{
  const std::vector<tViewCase> cases = {
      {"plain", 100, 400, 0.5, -0.5, 150, 100, 500, 300, 300},
      {"mirrored", 100, 400, -0.5, -0.5, 150, -100, 500, 300, 300},
      {"half up", 0, 0, 2.0, -2.0, 5, 3, -3, 3, 3},
      {"half negative", 0, 0, 2.0, -2.0, -5, -3, 3, -3, -3},
  };
  for (const tViewCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    cDisplayDevice device;
    device.SetViewFields(c.ox, c.oy, c.sx, c.sy);
    EXPECT_EQ(device.ToDrawingX(c.pixel), c.drawingX);
    EXPECT_EQ(device.ToDrawingY(c.pixel), c.drawingY);
    EXPECT_EQ(device.ToDrawingDistanceX(c.pixel), c.distanceX);
    EXPECT_EQ(device.ToDrawingDistanceY(c.pixel), c.distanceY);
  }
}

TEST(DisplayDevice, DrawingUnitsToPixels)
{
  cDisplayDevice device;
  device.SetViewFields(100, 400, -0.5, -0.25);
  EXPECT_DOUBLE_EQ(device.ToScreenX(100), 50);
  EXPECT_DOUBLE_EQ(device.ToScreenY(100), 375);
  EXPECT_DOUBLE_EQ(device.ToDeviceDistanceX(100), 50);
  EXPECT_DOUBLE_EQ(device.ToDeviceDistanceY(100), 25);
  // There and back.
  EXPECT_EQ(device.ToDrawingX(device.ToScreenX(1234)), 1234);
  EXPECT_EQ(device.ToDrawingY(device.ToScreenY(-1234)), -1234);
}

// ---- view set-up ----

// One millimetre in internal units.
constexpr int32_t MM = 320000;

TEST(DisplayDevice, ViewPutsTheWindowOnThePixels)
{
  cDisplayDevice device;
  device.SetView(nullptr, 0, 0, 10 * MM - 1, 10 * MM - 1, 202, 202, false);
  EXPECT_GT(device.ViewScaleX(), 0);
  EXPECT_LT(device.ViewScaleY(), 0);
  EXPECT_EQ(device.ToScreenX(0), 1);
  EXPECT_EQ(device.ToScreenY(0), 201);
  EXPECT_NEAR(device.ToScreenX(10 * MM), 201, 1e-6);
  // The base's scale is the absolute one.
  EXPECT_DOUBLE_EQ(device.ScaleX(), device.ViewScaleX());

  // A mirrored view puts x1 on the last pixel column.
  device.SetMirroredView(true);
  device.SetView(nullptr, 0, 0, 10 * MM - 1, 10 * MM - 1, 202, 202, false);
  EXPECT_LT(device.ViewScaleX(), 0);
  EXPECT_EQ(device.ToScreenX(0), 201);
  EXPECT_DOUBLE_EQ(device.ScaleX(), -device.ViewScaleX());
}

TEST(DisplayDevice, FarZoomedOutViewsKeepTheirSizesInRange)
{
  // The whole coordinate range on 40 pixels: 2000 pixels are more internal
  // units than 32 bits hold.
  cDisplayDevice device;
  device.SetView(nullptr, -640000000, -640000000, 640000000, 640000000, 40, 40, false);
  EXPECT_EQ(device.ToDrawingDistanceX(2000), INT32_MAX);
  EXPECT_GT(device.OnePixel(), 1000000);
  // A view without extent keeps a usable scale.
  device.SetView(nullptr, 0, 0, -5, -5, 2, 2, false);
  EXPECT_GT(device.ViewScaleX(), 0);
  EXPECT_LT(device.ViewScaleY(), 0);
}

// ---- rendering drawings ----

// A board with the layers the cases draw on, the object lines of the case
// in its plain section, and one element of a package when given.
QString BoardText(const QString& plain, const QString& package = QString(), const QString& signalList = QString())
{
  QString text = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n"
      "<talvo version=\"9.5.1\">\n<drawing>\n<layers>\n"
      "<layer number=\"1\" name=\"Top\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "<layer number=\"2\" name=\"Route2\" color=\"1\" fill=\"9\" visible=\"yes\" active=\"yes\"/>\n"
      "<layer number=\"16\" name=\"Bottom\" color=\"1\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "<layer number=\"17\" name=\"Pads\" color=\"2\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "<layer number=\"18\" name=\"Vias\" color=\"3\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "<layer number=\"20\" name=\"Dimension\" color=\"15\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "<layer number=\"21\" name=\"tPlace\" color=\"7\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "<layer number=\"23\" name=\"tOrigins\" color=\"15\" fill=\"1\" visible=\"no\" active=\"yes\"/>\n"
      "<layer number=\"45\" name=\"Holes\" color=\"13\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "</layers>\n<board>\n<plain>\n");
  text += plain;
  text += QStringLiteral("</plain>\n<libraries>\n");
  if (!package.isEmpty())
    text += QStringLiteral("<library name=\"lib\">\n<packages>\n<package name=\"P\">\n") + package +
            QStringLiteral("</package>\n</packages>\n</library>\n");
  text += QStringLiteral("</libraries>\n<elements>\n");
  if (!package.isEmpty())
    text += QStringLiteral("<element name=\"E1\" library=\"lib\" package=\"P\" value=\"\" x=\"5\" y=\"5\"/>\n");
  text += QStringLiteral("</elements>\n<signals>\n") + signalList +
          QStringLiteral("</signals>\n</board>\n</drawing>\n</talvo>\n");
  return text;
}

// The board of the text drawn in layered mode onto a 202 x 202 image of the
// area 0..10 mm (20 pixels per millimetre, drawing (0, 0) on pixel (1, 201))
// and composed with opaque layer colours on the black background.
struct tRendered
{
  std::unique_ptr<oDrawing> drawing;
  QImage image;
  int paletteKind = 0;

  QRgb At(double xMm, double yMm) const
  {
    return image.pixel(1 + int(xMm * 20 + 0.5), 201 - int(yMm * 20 + 0.5)) | 0xFF000000u;
  }
  // The opaque colour of a layer of the drawing.
  QRgb LayerRgb(int layer) const
  {
    const int index = drawing->EditParameters().LayerAttributes().colours[layer];
    return PaletteColor(paletteKind, index, false).rgb();
  }
  int Count(QRgb colour) const
  {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        n += (image.pixel(x, y) | 0xFF000000u) == (colour | 0xFF000000u);
    return n;
  }
};

tRendered Render(const QString& text, bool layered = true, bool holes = false, bool byLayers = false)
{
  // Holes show only when asked.
  struct tRestore
  {
    int mode;
    ~tRestore() { g_DisplayMode = mode; }
  } restore{g_DisplayMode};
  g_DisplayMode = holes ? 1 : 0;
  tRendered rendered;
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(text);
  EXPECT_TRUE(loaded.drawing) << loaded.report.toStdString();
  if (!loaded.drawing)
    return rendered;
  rendered.drawing = std::move(loaded.drawing);
  oDrawing& drawing = *rendered.drawing;
  drawing.RefreshLayerParameters();
  rendered.image = QImage(202, 202, QImage::Format_RGB32);
  cDisplayDevice device;
  device.SetPaletteKind(rendered.paletteKind);
  device.SetView(&drawing.EditParameters().LayerAttributes(), 0, 0, 10 * MM - 1, 10 * MM - 1, 202, 202, false);
  oBoard* board = drawing.GetContent() ? drawing.GetContent()->AsBoard() : nullptr;
  EXPECT_TRUE(board);
  if (!board)
    return rendered;
  if (layered)
  {
    const tLayerAttributeTable before = drawing.EditParameters().LayerAttributes();
    device.DrawObjectByLayers(board, byLayers);
    EXPECT_EQ(std::memcmp(before.flags, drawing.EditParameters().LayerAttributes().flags, sizeof before.flags), 0);
    EXPECT_TRUE(device.ComposeLayers(QPoint(0, 0), rendered.image, true, false, false, true, false, false, 1));
  }
  else
  {
    rendered.image.fill(QColor::fromRgba(GetPaletteEntry(rendered.paletteKind, 0)));
    cDevicePainter painter(&rendered.image);
    device.AttachPainter(&painter, false);
    device.DrawObjectByLayers(board, false);
    device.AttachPainter(nullptr, false);
  }
  return rendered;
}

QRgb Background() { return GetPaletteEntry(0, 0) | 0xFF000000u; }

// Counts within a tolerance of the expected area.
void ExpectAbout(int count, int expected, double tolerance = 0.15)
{
  EXPECT_GE(count, int(expected * (1 - tolerance)));
  EXPECT_LE(count, int(expected * (1 + tolerance)));
}

TEST(DisplayDeviceImage, WireCoversItsBandInTheLayerColour)
{
  const tRendered r =
      Render(BoardText("<wire x1=\"2\" y1=\"5\" x2=\"8\" y2=\"5\" width=\"0.5\" layer=\"1\"/>\n"));
  ASSERT_FALSE(r.image.isNull());
  EXPECT_EQ(r.At(5, 5), r.LayerRgb(1));
  EXPECT_EQ(r.At(2, 5), r.LayerRgb(1));
  EXPECT_EQ(r.At(5, 6), Background());
  EXPECT_EQ(r.At(9, 5), Background());
  // 6 mm by 0.5 mm with round ends: 120 x 10 pixels plus the caps.
  ExpectAbout(r.Count(r.LayerRgb(1)), 120 * 10 + 80);
}

TEST(DisplayDeviceImage, ArcFollowsItsCircle)
{
  // A half turn from (3, 5) to (7, 5) around (5, 5).
  const tRendered r =
      Render(BoardText("<wire x1=\"7\" y1=\"5\" x2=\"3\" y2=\"5\" width=\"0.4\" layer=\"16\" curve=\"180\"/>\n"));
  ASSERT_FALSE(r.image.isNull());
  const QRgb colour = r.LayerRgb(16);
  EXPECT_EQ(r.At(5, 7), colour);
  EXPECT_EQ(r.At(5, 3), Background());
  EXPECT_EQ(r.At(5, 5), Background());
  // Half of a circle of 2 mm radius, 0.4 mm wide: pi * 40 x 8 pixels, the
  // stroke one pixel wider, and the round ends.
  ExpectAbout(r.Count(colour), int(3.14159 * 40 * 9) + 50, 0.1);
}

TEST(DisplayDeviceImage, FillPatternShowsInWideLines)
{
  // Layer 2 is filled with the checkerboard pattern: a wide line shows every
  // other pixel of its band.
  const tRendered r =
      Render(BoardText("<wire x1=\"2\" y1=\"5\" x2=\"8\" y2=\"5\" width=\"1\" layer=\"2\"/>\n"));
  ASSERT_FALSE(r.image.isNull());
  const QRgb colour = r.LayerRgb(2);
  int covered = 0, alternating = 0;
  for (int x = 50; x < 150; ++x)
  {
    const bool here = (r.image.pixel(x, 101) | 0xFF000000u) == colour;
    const bool next = (r.image.pixel(x + 1, 101) | 0xFF000000u) == colour;
    covered += here;
    alternating += here != next;
  }
  EXPECT_EQ(alternating, 100);
  EXPECT_EQ(covered, 50);
}

TEST(DisplayDeviceImage, WideSplineFillsItsOutline)
{
  // A patterned Dimension layer cannot be stroked: the spline's outline is
  // filled with the checkerboard, every other pixel of the band.
  QString text = BoardText("<spline width=\"0.5\" layer=\"20\">\n<vertex x=\"1\" y=\"2\"/>\n"
                           "<vertex x=\"1\" y=\"8\"/>\n<vertex x=\"9\" y=\"8\"/>\n<vertex x=\"9\" y=\"2\"/>\n"
                           "</spline>\n");
  text.replace(QStringLiteral("name=\"Dimension\" color=\"15\" fill=\"1\""),
               QStringLiteral("name=\"Dimension\" color=\"15\" fill=\"9\""));
  const tRendered r = Render(text);
  ASSERT_FALSE(r.image.isNull());
  const QRgb colour = r.LayerRgb(20);
  const auto coloured = [&](double xMm, double yMm) {
    int n = 0;
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy)
        n += r.At(xMm + dx / 20.0, yMm + dy / 20.0) == colour;
    return n;
  };
  EXPECT_GE(coloured(5, 6.5), 10) << "the curve's middle";
  EXPECT_GE(coloured(1, 2), 10) << "its first point";
  EXPECT_GE(coloured(9, 2), 10) << "its last point";
  EXPECT_EQ(coloured(5, 5), 0) << "inside the arch";
  EXPECT_EQ(coloured(5, 7.5), 0) << "above it";
  // 13.5 mm by 0.5 mm with round ends: 270 x 10 pixels plus the caps, half
  // of them in the pattern, and the solid border (about 2 x 270 + 31 pixels
  // long) that the pattern left black.
  ExpectAbout(r.Count(colour), (270 * 10 + 78) / 2 + (2 * 270 + 31) / 2);
}

TEST(DisplayDeviceImage, DirectModePaintsTheSameLayers)
{
  const tRendered r =
      Render(BoardText("<wire x1=\"2\" y1=\"5\" x2=\"8\" y2=\"5\" width=\"0.5\" layer=\"1\"/>\n"), false);
  ASSERT_FALSE(r.image.isNull());
  // Direct mode blends the translucent palette colour onto the background.
  const QColor colour = PaletteColor(0, 4, false);
  const double a = colour.alphaF();
  const QRgb at = r.At(5, 5);
  EXPECT_NEAR(qRed(at), colour.red() * a, 2);
  EXPECT_NEAR(qGreen(at), colour.green() * a, 2);
  EXPECT_NEAR(qBlue(at), colour.blue() * a, 2);
  EXPECT_EQ(r.At(5, 6), Background());
}

TEST(DisplayDeviceImage, SmdIsItsRectangle)
{
  const tRendered r = Render(BoardText(QString(), "<smd name=\"1\" x=\"0\" y=\"0\" dx=\"2\" dy=\"1\" layer=\"1\"/>\n"));
  ASSERT_FALSE(r.image.isNull());
  const QRgb colour = r.LayerRgb(1);
  EXPECT_EQ(r.At(5, 5), colour);
  EXPECT_EQ(r.At(5.9, 5.4), colour);
  EXPECT_EQ(r.At(6.2, 5), Background());
  EXPECT_EQ(r.At(5, 5.7), Background());
  ExpectAbout(r.Count(colour), 41 * 21, 0.05);
}

TEST(DisplayDeviceImage, RotatedSmdTurnsWithItsElement)
{
  const tRendered r =
      Render(BoardText(QString(), "<smd name=\"1\" x=\"0\" y=\"0\" dx=\"2\" dy=\"1\" layer=\"1\" rot=\"R90\"/>\n"));
  ASSERT_FALSE(r.image.isNull());
  const QRgb colour = r.LayerRgb(1);
  EXPECT_EQ(r.At(5, 5.9), colour);
  EXPECT_EQ(r.At(5.9, 5), Background());
}

TEST(DisplayDeviceImage, PadIsDrawnOnThePadsLayer)
{
  const tRendered r =
      Render(BoardText(QString(), "<pad name=\"1\" x=\"0\" y=\"0\" drill=\"0.8\" diameter=\"2\" shape=\"square\"/>\n"));
  ASSERT_FALSE(r.image.isNull());
  const QRgb colour = r.LayerRgb(17);
  EXPECT_EQ(r.At(5, 5), colour);
  EXPECT_EQ(r.At(5.9, 5.9), colour);  // a square reaches its corners
  EXPECT_EQ(r.At(6.2, 5), Background());
  ExpectAbout(r.Count(colour), 41 * 41, 0.05);
}

TEST(DisplayDeviceImage, HolesShowInPadsWhenTheDisplayModeAsks)
{
  const tRendered r = Render(
      BoardText(QString(), "<pad name=\"1\" x=\"0\" y=\"0\" drill=\"1\" diameter=\"2\" shape=\"round\"/>\n"),
      true, true);
  ASSERT_FALSE(r.image.isNull());
  const QRgb colour = r.LayerRgb(17);
  EXPECT_EQ(r.At(5, 5), Background());
  EXPECT_EQ(r.At(5.75, 5), colour);
  // A ring between radius 0.5 and 1 mm: pi * (400 - 100) pixels.
  ExpectAbout(r.Count(colour), int(3.14159 * 300), 0.2);
}

TEST(DisplayDeviceImage, ViaIsDrawnOnTheViasLayer)
{
  const tRendered r = Render(BoardText(QString(), QString(),
                                       "<signal name=\"S\">\n"
                                       "<via x=\"5\" y=\"5\" extent=\"1-16\" drill=\"0.4\" diameter=\"1.6\"/>\n"
                                       "</signal>\n"));
  ASSERT_FALSE(r.image.isNull());
  const QRgb colour = r.LayerRgb(18);
  EXPECT_EQ(r.At(5, 5), colour);
  EXPECT_EQ(r.At(5.7, 5), colour);
  EXPECT_EQ(r.At(6, 5), Background());
  ExpectAbout(r.Count(colour), int(3.14159 * 16 * 16), 0.15);
}

TEST(DisplayDeviceImage, PolygonShowsItsOutline)
{
  const tRendered r = Render(BoardText(QString(), QString(),
                                       "<signal name=\"S\">\n<polygon width=\"0.2\" layer=\"16\">\n"
                                       "<vertex x=\"2\" y=\"2\"/>\n<vertex x=\"8\" y=\"2\"/>\n"
                                       "<vertex x=\"8\" y=\"8\"/>\n<vertex x=\"2\" y=\"8\"/>\n"
                                       "</polygon>\n</signal>\n"));
  ASSERT_FALSE(r.image.isNull());
  const QRgb colour = r.LayerRgb(16);
  // The outline edges (dashed while the polygon is not poured) lie in a
  // band of 0.2 mm around the square; the poured area is not drawn.
  int inBand = 0, outside = 0;
  for (int y = 0; y < r.image.height(); ++y)
    for (int x = 0; x < r.image.width(); ++x)
      if ((r.image.pixel(x, y) | 0xFF000000u) == colour)
      {
        const int dx = std::min(std::abs(x - 41), std::abs(x - 161));
        const int dy = std::min(std::abs(y - 41), std::abs(y - 161));
        const bool nearVertical = dx <= 3 && y >= 38 && y <= 164;
        const bool nearHorizontal = dy <= 3 && x >= 38 && x <= 164;
        (nearVertical || nearHorizontal ? inBand : outside) += 1;
      }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(inBand, 4 * 120 * 4 / 3);
  EXPECT_EQ(r.At(5, 5), Background());
}

TEST(DisplayDeviceImage, HoleShowsItsOutlineAndDrillSymbol)
{
  const tRendered r = Render(BoardText("<hole x=\"5\" y=\"5\" drill=\"2\"/>\n"));
  ASSERT_FALSE(r.image.isNull());
  const QRgb outline = r.LayerRgb(20);
  // The one-pixel outline lies within a pixel of the radius.
  const auto nearby = [&](double xMm, double yMm) {
    for (int dx = -1; dx <= 1; ++dx)
      if (r.At(xMm + dx * 0.05, yMm) == outline)
        return true;
    return false;
  };
  EXPECT_TRUE(nearby(6, 5));
  EXPECT_TRUE(nearby(4, 5));
  EXPECT_EQ(r.At(5, 5.5), Background());
  // The outline circle is one pixel wide.
  ExpectAbout(r.Count(outline), int(2 * 3.14159 * 20), 0.3);
  EXPECT_GT(r.Count(r.LayerRgb(45)), 0);
}

TEST(DisplayDeviceImage, TextShowsOnItsLayer)
{
  // The glyph strokes come from the vector-font text of the output device
  // base; the origin mark is drawn by the text itself.
  const bool saved = g_ShowTextOrigins;
  g_ShowTextOrigins = true;
  const tRendered r = Render(BoardText("<text x=\"5\" y=\"5\" size=\"2\" layer=\"21\">AB</text>\n"));
  g_ShowTextOrigins = saved;
  ASSERT_FALSE(r.image.isNull());
  const QRgb colour = r.LayerRgb(21);
  EXPECT_EQ(r.At(5, 5), colour);
  EXPECT_GT(r.Count(colour), 10);
  // Nothing of the text appears in another layer's colour.
  EXPECT_EQ(r.Count(r.LayerRgb(1)), 0);
}

TEST(DisplayDeviceImage, DrawingLayerByLayerGivesTheSameLayers)
{
  const QString text = BoardText(
      "<wire x1=\"2\" y1=\"5\" x2=\"8\" y2=\"5\" width=\"0.5\" layer=\"1\"/>\n"
      "<wire x1=\"5\" y1=\"2\" x2=\"5\" y2=\"8\" width=\"0.5\" layer=\"16\"/>\n",
      "<pad name=\"1\" x=\"-2\" y=\"-2\" drill=\"1\" diameter=\"2\" shape=\"square\"/>\n");
  const tRendered whole = Render(text, true, true, false);
  const tRendered layers = Render(text, true, true, true);
  ASSERT_FALSE(layers.image.isNull());
  EXPECT_EQ(layers.At(3, 5), layers.LayerRgb(1));
  EXPECT_EQ(layers.At(5, 3), layers.LayerRgb(16));
  // The pad shape on the Pads layer; when the Pads layer comes after the
  // copper layers the pad draws only its hole again.
  EXPECT_EQ(layers.At(3.8, 3), layers.LayerRgb(17));
  EXPECT_EQ(layers.At(3, 3), Background());
  EXPECT_EQ(layers.Count(layers.LayerRgb(1)), whole.Count(whole.LayerRgb(1)));
  EXPECT_EQ(layers.Count(layers.LayerRgb(17)), whole.Count(whole.LayerRgb(17)));
}

TEST(DisplayDeviceImage, HiddenLayersAreNotDrawn)
{
  QString text = BoardText("<wire x1=\"2\" y1=\"5\" x2=\"8\" y2=\"5\" width=\"0.5\" layer=\"1\"/>\n");
  text.replace(QStringLiteral("name=\"Top\" color=\"4\" fill=\"1\" visible=\"yes\""),
               QStringLiteral("name=\"Top\" color=\"4\" fill=\"1\" visible=\"no\""));
  const tRendered r = Render(text);
  ASSERT_FALSE(r.image.isNull());
  EXPECT_EQ(r.Count(r.LayerRgb(1)), 0);
}

// ---- primitives ----

struct tDirect
{
  QImage image{40, 40, QImage::Format_RGB32};
  tLayerAttributeTable table;
  cDisplayDevice device;
  std::unique_ptr<cDevicePainter> painter;

  // 1 pixel = 1000 units; drawing (0, 0) on pixel (1, 39).
  tDirect()
  {
    for (int layer = 0; layer < 256; ++layer)
    {
      table.flags[layer] = 0x0F;
      table.colours[layer] = 4;
      table.fillStyles[layer] = 1;
    }
    image.fill(Qt::black);
    device.SetPaletteKind(0);
    device.SetView(&table, 0, 0, 37999, 37999, 40, 40, false);
    painter.reset(new cDevicePainter(&image));
    device.AttachPainter(painter.get(), false);
  }
  int Covered()
  {
    painter->end();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        n += (image.pixel(x, y) & 0xFFFFFF) != 0;
    return n;
  }
};

TEST(DisplayDevicePrimitives, SmallDiscsTakeCheapForms)
{
  {
    tDirect d;
    d.device.Disc(10000, 10000, 1900, 1);  // below 2 px: one point
    EXPECT_EQ(d.Covered(), 1);
  }
  {
    tDirect d;
    d.device.QuickDisc(10000, 10000, 2900, 1);  // below 3 px: a 2 px square
    const int covered = d.Covered();
    EXPECT_GE(covered, 4);
    EXPECT_LE(covered, 9);
  }
  {
    tDirect d;
    d.device.Disc(10000, 10000, 10000, 1);  // a 10 px disc
    ExpectAbout(d.Covered(), 3.14159 * 5.5 * 5.5, 0.25);
  }
}

TEST(DisplayDevicePrimitives, ArcsOfSeveralTurnsDrawEveryTurnAsOneRing)
{
  // A circle of 12 px radius around drawing (20, 20) px, which is pixel
  // (21, 19): drawn 4 px wide it covers the ring of pi * (14.5^2 - 9.5^2)
  // pixels (the outline adds half a pixel on each side); drawn thin, a line
  // near its circumference. Every turn lies on the same ring.
  constexpr double kTurn = 6.283185307179586;
  const double sweeps[] = {kTurn, 2.5 * kTurn, 3.25 * kTurn, 99.75 * kTurn, 1e6 * kTurn, INFINITY};
  for (const int32_t width : {4000, 0})
  {
    int single = 0;
    for (const double sweep : sweeps)
    {
      SCOPED_TRACE(testing::Message() << "width " << width << ", sweep " << sweep / kTurn << " turns");
      tDirect d;
      d.device.Arc(20000, 20000, 12000, width, 0.5, sweep, 1, 1);
      const int covered = d.Covered();
      if (sweep == kTurn)
        single = covered;
      if (width != 0)
      {
        ExpectAbout(covered, int(3.14159 * 120), 0.15);
        EXPECT_NEAR(covered, single, single / 10);
      }
      else
      {
        // Later turns may touch a few other pixels along the same circle.
        EXPECT_GE(covered, single * 9 / 10);
        EXPECT_LE(covered, 2 * single);
      }
      int stray = 0;
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
        {
          const double distance = std::hypot(x - 21, y - 19);
          if ((d.image.pixel(x, y) & 0xFFFFFF) != 0 && (distance < 8 || distance > 16))
            ++stray;
        }
      EXPECT_EQ(stray, 0);
    }
  }
}

TEST(DisplayDevicePrimitives, StarMarkerIsFourShortLines)
{
  tDirect d;
  d.device.DrawStarMarker(20000, 20000, 1);
  // Four lines of 8 pixels through one centre pixel.
  const int covered = d.Covered();
  EXPECT_GE(covered, 25);
  EXPECT_LE(covered, 32);
  EXPECT_NE(d.image.pixel(21, 19) & 0xFFFFFF, 0u);
  EXPECT_NE(d.image.pixel(25, 15) & 0xFFFFFF, 0u);  // the long arm of a diagonal
}

TEST(DisplayDevicePrimitives, NarrowRectangleIsALineAlongItsLeftEdge)
{
  tDirect d;
  d.device.Rectangle(10000, 10000, 500, 10000, 1, 0, nullptr);
  d.painter->end();
  int columns = 0;
  for (int x = 0; x < 40; ++x)
    if ((d.image.pixel(x, 30) & 0xFFFFFF) != 0)
      ++columns;
  EXPECT_EQ(columns, 1);
}

TEST(DisplayDevicePrimitives, HoleClearsThePixelsOfALayerImage)
{
  const int saved = g_DisplayMode;
  g_DisplayMode = 1;
  tLayerAttributeTable table;
  for (int layer = 0; layer < 256; ++layer)
  {
    table.flags[layer] = 0x0F;
    table.colours[layer] = 4;
    table.fillStyles[layer] = 1;
  }
  cDisplayDevice device;
  g_DisplayMode = saved;
  ASSERT_TRUE(device.PadsUnfilled());
  device.SetView(&table, 0, 0, 37999, 37999, 40, 40, false);
  device.Disc(20000, 20000, 20000, 17);
  device.Hole(20000, 20000, 10000);
  device.FinishLayerImages();
  const cImage* image = device.LayerImages().LayerImage(17);
  ASSERT_TRUE(image);
  const QPoint centre(21, 19);
  EXPECT_EQ(image->pixelIndex(centre), 0);
  EXPECT_EQ(image->pixelIndex(centre + QPoint(7, 0)), 1);
}

// ---- texts ----

// A 240 x 240 image in direct mode, 1 pixel = 1000 units, drawing (0, 0) on
// pixel (1, 239); texts below the minimum size in pixels show as boxes.
struct tTextCanvas
{
  QImage image{240, 240, QImage::Format_RGB32};
  tLayerAttributeTable table;
  cDisplayDevice device;
  std::unique_ptr<cDevicePainter> painter;

  explicit tTextCanvas(int minTextPixels = 0)
  {
    for (int layer = 0; layer < 256; ++layer)
    {
      table.flags[layer] = 0x0F;
      table.colours[layer] = 4;
      table.fillStyles[layer] = 1;
    }
    image.fill(Qt::black);
    device.SetPaletteKind(0);
    const int saved = g_MinTextSize;
    g_MinTextSize = minTextPixels;
    device.SetView(&table, 0, 0, 237999, 237999, 240, 240, false);
    g_MinTextSize = saved;
    painter.reset(new cDevicePainter(&image));
    device.AttachPainter(painter.get(), false);
  }
  void Text(const QString& text, int font, int x, int y, uint16_t rotation = 0, int alignment = 0,
            int32_t size = 20000, int32_t lineDistance = 30000)
  {
    device.Text(size, 8, font, tTransform(tRotation(rotation), x, y), text, 1, alignment, lineDistance, QBrush());
  }
  // The smallest rectangle around every drawn pixel of the rows.
  QRect Bounds(int top = 0, int bottom = 239)
  {
    if (painter->isActive())
      painter->end();
    QRect bounds;
    for (int y = top; y <= bottom; ++y)
      for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) != 0)
          bounds |= QRect(x, y, 1, 1);
    return bounds;
  }
  QImage Drawn() { return image.copy(Bounds()); }
};

TEST(DisplayDeviceText, BelowTheMinimumSizeATextIsABoxOfItsExtent)
{
  const int32_t widest = TextWidthCached(QStringLiteral("ABCD"), 20000, 8, 1, false);
  ASSERT_GT(widest, 20000);
  const int w = int(std::lround(widest / 1000.0));
  struct tCase
  {
    const char* what;
    uint16_t rotation;
    int alignment;
    QRect expected;  // pixels
  };
  const tCase cases[] = {
      // The two lines: 20 + 30 units of line distance high, anchored at (50, 50).
      {"bottom left", 0, 0, QRect(51, 239 - 100, w, 50)},
      {"centred", 0, 4, QRect(51 - w / 2, 239 - 75, w, 50)},
      {"turned a quarter", 1024, 0, QRect(51 - 50, 239 - 50 - w, 50, w)},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    tTextCanvas canvas(1000);
    canvas.Text(QStringLiteral("AB\nABCD"), 1, 50000, 50000, c.rotation, c.alignment);
    const QRect bounds = canvas.Bounds();
    EXPECT_NEAR(bounds.left(), c.expected.left(), 2);
    EXPECT_NEAR(bounds.top(), c.expected.top(), 2);
    EXPECT_NEAR(bounds.width(), c.expected.width(), 2);
    EXPECT_NEAR(bounds.height(), c.expected.height(), 2);
    // A box, not strokes: every pixel inside is drawn.
    const QRect inner = bounds.adjusted(2, 2, -2, -2);
    int empty = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
      for (int x = inner.left(); x <= inner.right(); ++x)
        empty += (canvas.image.pixel(x, y) & 0xFFFFFF) == 0;
    EXPECT_EQ(empty, 0);
  }
}

TEST(DisplayDeviceText, AlwaysVectorFontDrawsSystemFontsWithTheVectorFont)
{
  tTextCanvas vector;
  vector.Text(QStringLiteral("AB"), 0, 50000, 50000);
  tTextCanvas forced;
  forced.device.SetTextSettings(true, false, 0, false);
  forced.Text(QStringLiteral("AB"), 1, 50000, 50000);
  tTextCanvas system;
  system.Text(QStringLiteral("AB"), 1, 50000, 50000);
  ASSERT_FALSE(vector.Bounds().isEmpty());
  EXPECT_EQ(forced.Drawn(), vector.Drawn());
  EXPECT_NE(system.Drawn(), vector.Drawn());
}

TEST(DisplayDeviceText, RightAlignedLinesEndTogether)
{
  // Lines 40 pixels apart: the first line stands on row 149, the second on
  // row 189 (the anchor).
  const auto lineEnds = [](int alignment, int& first, int& second) {
    tTextCanvas canvas;
    canvas.Text(QStringLiteral("MMMMMM\nM"), 1, 120000, 50000, 0, alignment, 20000, 40000);
    first = canvas.Bounds(110, 152).right();
    second = canvas.Bounds(160, 192).right();
  };
  int first = 0, second = 0;
  lineEnds(2, first, second);
  EXPECT_NEAR(first, second, 2);
  EXPECT_LE(first, 123);
  EXPECT_GT(first, 110);
  lineEnds(0, first, second);
  EXPECT_GT(first - second, 40) << "left-aligned lines end apart";
}

TEST(DisplayDeviceText, HalfTurnedTextReadsUprightWithoutTrueOrientation)
{
  tTextCanvas upright;
  upright.Text(QStringLiteral("Fg"), 1, 100000, 100000);
  tTextCanvas turned;
  turned.Text(QStringLiteral("Fg"), 1, 100000, 100000, 2048);
  tTextCanvas trueTurned;
  trueTurned.device.SetTextSettings(false, false, 0, true);
  trueTurned.Text(QStringLiteral("Fg"), 1, 100000, 100000, tRotation::SPIN | 2048);
  const QImage reference = upright.Drawn();
  ASSERT_FALSE(reference.isNull());
  EXPECT_EQ(turned.Drawn(), reference);
  // Spun, with true orientation, it stays upside down: the same extent,
  // other pixels.
  const QImage upsideDown = trueTurned.Drawn();
  EXPECT_NEAR(upsideDown.width(), reference.width(), 1);
  EXPECT_NEAR(upsideDown.height(), reference.height(), 1);
  EXPECT_NE(upsideDown, reference);
}

TEST(DisplayDeviceText, EmptyLineKeepsItsLineStep)
{
  tTextCanvas two;
  two.Text(QStringLiteral("A\nB"), 1, 50000, 50000);
  tTextCanvas three;
  three.Text(QStringLiteral("A\n\nB"), 1, 50000, 50000);
  EXPECT_EQ(three.Bounds().height() - two.Bounds().height(), 30);
  EXPECT_EQ(three.Bounds().bottom(), two.Bounds().bottom()) << "the last line stands on the anchor";
}

TEST(DisplayDeviceText, OverlineRunsAboveTheMarkedLetters)
{
  tTextCanvas plain;
  plain.Text(QStringLiteral("AB"), 1, 50000, 50000);
  tTextCanvas marked;
  marked.Text(QStringLiteral("!AB!"), 1, 50000, 50000);
  const QRect p = plain.Bounds();
  const QRect m = marked.Bounds();
  EXPECT_LE(m.top(), p.top());
  EXPECT_EQ(m.bottom(), p.bottom());
  EXPECT_EQ(m.left(), p.left());
  // The overline is one unbroken row over the letters, where the plain
  // text shows only the tops of its letters.
  const auto rowCount = [&](const tTextCanvas& canvas) {
    int n = 0;
    for (int x = p.left(); x <= p.right(); ++x)
      n += (canvas.image.pixel(x, m.top()) & 0xFFFFFF) != 0;
    return n;
  };
  EXPECT_GE(rowCount(marked), p.width() - 4);
  EXPECT_LT(rowCount(plain), p.width() / 2);
}

// ---- the board's drawing order ----

// Records the layer of every wide line drawn.
class tLayerRecorder : public AnyPlotDevice
{
 public:
  void GetScaleFactors(double& x, double& y) const override { x = y = 1; }
  void Line(int32_t, int32_t, int32_t, int32_t) override {}
  void WideLine(int32_t, int32_t, int32_t, int32_t, int32_t, int layer) override { layers << layer; }
  QList<int> layers;
};

TEST(BoardDraw, ScreenDrawsTheVisibleAreaLayerByLayerWithAirwiresOnTop)
{
  const QString text = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n<talvo version=\"9.5.1\">\n"
      "<drawing>\n<layers>\n"
      "<layer number=\"1\" name=\"Top\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "<layer number=\"19\" name=\"Unrouted\" color=\"6\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "<layer number=\"21\" name=\"tPlace\" color=\"7\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "</layers>\n<board>\n<plain>\n"
      "<wire x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\" width=\"0.2\" layer=\"21\"/>\n"
      "<wire x1=\"500\" y1=\"0\" x2=\"510\" y2=\"0\" width=\"0.2\" layer=\"21\"/>\n"
      "</plain>\n<libraries>\n</libraries>\n<elements>\n</elements>\n<signals>\n"
      "<signal name=\"S1\">\n"
      "<wire x1=\"0\" y1=\"5\" x2=\"10\" y2=\"5\" width=\"0\" layer=\"19\"/>\n"
      "<wire x1=\"0\" y1=\"8\" x2=\"10\" y2=\"8\" width=\"0.3\" layer=\"1\"/>\n"
      "<wire x1=\"600\" y1=\"8\" x2=\"610\" y2=\"8\" width=\"0\" layer=\"19\"/>\n"
      "</signal>\n</signals>\n</board>\n</drawing>\n</talvo>\n");
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(text);
  ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
  oDrawing& drawing = *loaded.drawing;
  drawing.RefreshLayerParameters();
  oAny* board = drawing.GetContent();
  ASSERT_TRUE(board && board->AsBoard());

  struct tCase
  {
    const char* what;
    int outputKind;
    QList<int> expected;
  };
  const tCase cases[] = {
      // The visible area's objects by layer, the visible airwire last.
      {"screen", 0, {1, 21, 19}},
      // Every object, list by list: plain, then the signal in its order.
      {"printer", 2, {21, 21, 19, 1, 19}},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    tLayerRecorder device;
    device.SetOutputKind(c.outputKind);
    device.SetClipWindow(-10 * MM, -10 * MM, 100 * MM, 100 * MM);
    board->Draw(&device, &drawing.EditParameters(), tTransform::Identity());
    EXPECT_EQ(device.layers, c.expected);
  }
}
}  // namespace
