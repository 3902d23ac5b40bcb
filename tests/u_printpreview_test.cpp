#include "u_printpreview.h"

#include "o_drawin.h"
#include "palettes.h"
#include "print.h"
#include "restoresettings.h"
#include "settings.h"
#include "support/drawingtext.h"
#include "talvorc.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <memory>

namespace
{
// A board with a wire 40 mm long and 10 mm wide on the top layer.
QString FilledBoardText()
{
  return QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n<talvo version=\"9.5.1\">\n"
      "<drawing>\n<layers>\n"
      "<layer number=\"1\" name=\"Top\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "</layers>\n<board>\n<plain>\n"
      "<wire x1=\"0\" y1=\"0\" x2=\"40\" y2=\"0\" width=\"10\" layer=\"1\"/>\n"
      "</plain>\n<libraries>\n</libraries>\n<elements>\n</elements>\n<signals>\n</signals>\n</board>\n</drawing>\n"
      "</talvo>\n");
}

// A layout of pages of A4's proportions without a drawing.
tPageLayout PlainLayout(int across, int down)
{
  tPageLayout layout;
  layout.pagesAcross = across;
  layout.pagesDown = down;
  layout.paperWidth = 2100;
  layout.paperHeight = 2970;
  layout.drawingWidth = 2100;
  layout.drawingHeight = 2970;
  return layout;
}

QImage Render(cPrintPreview& preview, int width, int height)
{
  preview.resize(width, height);
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(QColor(0x40, 0x80, 0x40));  // a background no page paints
  preview.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

QRgb Rgb(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000u; }

int CountOf(const QImage& image, QRgb colour)
{
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      n += Rgb(image, x, y) == colour;
  return n;
}

const QRgb Black = 0xFF000000u;
const QRgb White = 0xFFFFFFFFu;
const QRgb Backdrop = 0xFF408040u;

class PrintPreviewTest : public ::testing::Test
{
 protected:
  PrintPreviewTest() : m_keep(TalvoTest::tRestoreSettingsOnExit::WithPrefix(QStringLiteral("Printer.")))
  {
    cTalvoRc::Instance().RemoveKeysWithPrefix(QStringLiteral("Printer."));
    cPrintSetup& setup = ResetPrintSetup();
    setup.printer.SetOutputFileName(QString());
    setup.printer.SetPaperId(0);
    setup.printer.SetOrientation(QPageLayout::Portrait);
    setup.borderLeft = setup.borderTop = setup.borderRight = setup.borderBottom = 0;
    setup.caption = false;
    setup.scaleFactor = 1;
    setup.printArea = 0;
  }

 private:
  TalvoTest::tRestoreSettingsOnExit m_keep;
};
}  // namespace

TEST_F(PrintPreviewTest, FreshPreview)
{
  cPrintPreview preview;
  EXPECT_EQ(preview.minimumSize(), QSize(50, 50));
  EXPECT_EQ(preview.sizeHint(), QSize(200, 200));
  EXPECT_EQ(preview.PageLayout().pagesAcross, 1);
  EXPECT_EQ(preview.PageLayout().paperWidth, 100);
}

TEST_F(PrintPreviewTest, OnePageShowsTheDrawingInItsLayerColour)
{
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(FilledBoardText());
  ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
  oDrawing& drawing = *loaded.drawing;
  drawing.RefreshLayerParameters();
  const cPrintSetup& setup = EnsurePrintSetup();
  tPageLayout layout;
  layout.Compute(drawing.GetContent(), setup, &setup.printer, QString());
  ASSERT_EQ(layout.pagesAcross * layout.pagesDown, 1);

  cPrintPreview preview;
  preview.SetPageLayout(layout);
  const tLayerAttributeTable before = drawing.EditParameters().LayerAttributes();
  const QImage image = Render(preview, 200, 200);
  EXPECT_EQ(std::memcmp(before.flags, drawing.EditParameters().LayerAttributes().flags, sizeof before.flags), 0)
      << "the layer table is restored";
  // Cell 195 by 195: the A4 page is 195 pixels high and 138 wide.
  const int height = 195;
  const int width = int(std::lround(layout.paperWidth * double(height) / layout.paperHeight));
  EXPECT_EQ(Rgb(image, 0, 0), Black) << "page frame";
  EXPECT_EQ(Rgb(image, width + 1, height + 1), Black);
  EXPECT_EQ(Rgb(image, 5, 5), White) << "paper outside the drawing";
  EXPECT_EQ(Rgb(image, width + 2, height / 2), 0xFF505050u) << "shadow";
  EXPECT_EQ(Rgb(image, width + 3, height / 2), 0xFF808080u);
  EXPECT_EQ(Rgb(image, width + 6, height / 2), Backdrop) << "nothing beside the page";
  const QRgb colour = PaletteColor(1, drawing.EditParameters().LayerAttributes().colours[1], false).rgb();
  EXPECT_EQ(Rgb(image, width / 2, height / 2), colour) << "the wire in the middle of the page";
  EXPECT_EQ(Rgb(image, width / 2, height / 2 + 5), White) << "beside the wire";
  // 40 by 10 mm with round ends at 195 pixels for 297 mm: about 206 pixels.
  const int filled = CountOf(image, colour);
  EXPECT_GT(filled, 170);
  EXPECT_LT(filled, 250);

  // The black option draws every layer in black.
  cPrintSetup black = setup;
  black.black = true;
  preview.SetPrintSetup(black);
  const QImage blackImage = Render(preview, 200, 200);
  EXPECT_EQ(Rgb(blackImage, width / 2, height / 2), Black);
  EXPECT_EQ(CountOf(blackImage, colour), 0);
}

TEST_F(PrintPreviewTest, SixPagesLieTwelvePixelsApart)
{
  cPrintPreview preview;
  preview.SetPageLayout(PlainLayout(3, 2));
  const QImage image = Render(preview, 300, 200);
  // Cells of 90 by 91 pixels: pages 91 high and 64 wide.
  const int height = 91;
  const int width = 64;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 3; ++j)
    {
      SCOPED_TRACE(QStringLiteral("page %1,%2").arg(i).arg(j).toStdString());
      const int w = j * (width + 12);
      const int u = i * (height + 12);
      EXPECT_EQ(Rgb(image, w, u), Black);
      EXPECT_EQ(Rgb(image, w + width + 1, u + height + 1), Black);
      EXPECT_EQ(Rgb(image, w + 3, u + 3), White);
      EXPECT_EQ(Rgb(image, w + width + 6, u + height / 2), Backdrop) << "the gap";
    }
  EXPECT_EQ(CountOf(image, 0xFFFF0000u), 0) << "every page fits";
}

TEST_F(PrintPreviewTest, PagesThatDoNotFitShowTheirCountInRed)
{
  cPrintPreview preview;
  preview.SetPageLayout(PlainLayout(40, 1));
  const QImage image = Render(preview, 200, 200);
  EXPECT_EQ(Rgb(image, 0, 0), Black) << "the first frame";
  int red = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
    {
      const QRgb p = Rgb(image, x, y);
      red += qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
    }
  EXPECT_GT(red, 50) << "\"40 pages\"";
}

TEST_F(PrintPreviewTest, DrawingWithoutWidthPaintsNothing)
{
  tPageLayout layout = PlainLayout(1, 1);
  layout.drawingWidth = 0;
  cPrintPreview preview;
  preview.SetPageLayout(layout);
  const QImage image = Render(preview, 200, 200);
  EXPECT_EQ(CountOf(image, Black), 0);
  EXPECT_EQ(CountOf(image, White), 0);
}
