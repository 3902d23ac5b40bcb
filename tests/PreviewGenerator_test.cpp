#include "layerimages.h"

#include "displaydevice.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_hole.h"
#include "palettes.h"
#include "settings.h"
#include "support/assertionreports.h"
#include "support/drawingtext.h"
#include "support/messagerecorder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
constexpr int32_t MM = 320000;

// A square board of 0..10 mm (its dimension lines) with a hole, a through
// via, a blind via and a pad of an element.
QString PreviewBoard()
{
  return QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n"
      "<talvo version=\"9.5.1\">\n<drawing>\n<layers>\n"
      "<layer number=\"1\" name=\"Top\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "<layer number=\"16\" name=\"Bottom\" color=\"1\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "<layer number=\"20\" name=\"Dimension\" color=\"15\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "</layers>\n<board>\n<plain>\n"
      "<wire x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\" width=\"0\" layer=\"20\"/>\n"
      "<wire x1=\"10\" y1=\"0\" x2=\"10\" y2=\"10\" width=\"0\" layer=\"20\"/>\n"
      "<wire x1=\"10\" y1=\"10\" x2=\"0\" y2=\"10\" width=\"0\" layer=\"20\"/>\n"
      "<wire x1=\"0\" y1=\"10\" x2=\"0\" y2=\"0\" width=\"0\" layer=\"20\"/>\n"
      "<hole x=\"3\" y=\"3\" drill=\"1\"/>\n"
      "</plain>\n<libraries>\n<library name=\"lib\">\n<packages>\n<package name=\"P\">\n"
      "<pad name=\"1\" x=\"0\" y=\"0\" drill=\"1\" diameter=\"1.8\"/>\n"
      "</package>\n</packages>\n</library>\n</libraries>\n<elements>\n"
      "<element name=\"E1\" library=\"lib\" package=\"P\" value=\"\" x=\"3\" y=\"7\"/>\n"
      "</elements>\n<signals>\n<signal name=\"S\">\n"
      "<via x=\"7\" y=\"7\" extent=\"1-16\" drill=\"1\" diameter=\"1.6\"/>\n"
      "<via x=\"7\" y=\"3\" extent=\"1-2\" drill=\"1\" diameter=\"1.6\"/>\n"
      "</signal>\n</signals>\n</board>\n</drawing>\n</talvo>\n");
}

// A board of 0..20 x 0..10 mm outlined by dimension wires, with a milled
// square cutout of 8..12 x 3..7 mm and no drills. A wire on the Top Place
// layer (never drawn in the preview) makes the area -5..25 x -5..15 mm, so
// that the outline lies inside a 300 x 200 image at 10 pixels per mm.
QString OutlinedBoard()
{
  return QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n"
      "<talvo version=\"9.5.1\">\n<drawing>\n<layers>\n"
      "<layer number=\"1\" name=\"Top\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "<layer number=\"16\" name=\"Bottom\" color=\"1\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "<layer number=\"20\" name=\"Dimension\" color=\"15\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "<layer number=\"21\" name=\"tPlace\" color=\"7\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "<layer number=\"46\" name=\"Milling\" color=\"3\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
      "</layers>\n<board>\n<plain>\n"
      "<wire x1=\"0\" y1=\"0\" x2=\"20\" y2=\"0\" width=\"0\" layer=\"20\"/>\n"
      "<wire x1=\"20\" y1=\"0\" x2=\"20\" y2=\"10\" width=\"0\" layer=\"20\"/>\n"
      "<wire x1=\"20\" y1=\"10\" x2=\"0\" y2=\"10\" width=\"0\" layer=\"20\"/>\n"
      "<wire x1=\"0\" y1=\"10\" x2=\"0\" y2=\"0\" width=\"0\" layer=\"20\"/>\n"
      "<wire x1=\"8\" y1=\"3\" x2=\"12\" y2=\"3\" width=\"0\" layer=\"46\"/>\n"
      "<wire x1=\"12\" y1=\"3\" x2=\"12\" y2=\"7\" width=\"0\" layer=\"46\"/>\n"
      "<wire x1=\"12\" y1=\"7\" x2=\"8\" y2=\"7\" width=\"0\" layer=\"46\"/>\n"
      "<wire x1=\"8\" y1=\"7\" x2=\"8\" y2=\"3\" width=\"0\" layer=\"46\"/>\n"
      "<wire x1=\"-5\" y1=\"-5\" x2=\"25\" y2=\"15\" width=\"0\" layer=\"21\"/>\n"
      "</plain>\n</board>\n</drawing>\n</talvo>\n");
}

struct tPreview
{
  std::unique_ptr<oDrawing> drawing;
  oBoard* board = nullptr;

  explicit tPreview(const QString& text = PreviewBoard())
  {
    TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(text);
    EXPECT_TRUE(loaded.drawing) << loaded.report.toStdString();
    drawing = std::move(loaded.drawing);
    if (drawing && drawing->GetContent())
      board = drawing->GetContent()->AsBoard();
  }
  // The pixel of a board point in a square preview of the size.
  static QPoint Pixel(const oBoard* board, int size, double xMm, double yMm)
  {
    return Pixel(board, size, size, xMm, yMm);
  }
  // The same for a preview whose size has the aspect ratio of the board's
  // area.
  static QPoint Pixel(const oBoard* board, int width, int height, double xMm, double yMm)
  {
    const tRect area = board->GetBoundingRect();
    cDisplayDevice device;
    device.SetView(nullptr, area.x1, area.y1, area.x2, area.y2, width, height, false);
    return QPoint(int(device.ToScreenX(xMm * MM) + 0.5), int(device.ToScreenY(yMm * MM) + 0.5));
  }
};

const unsigned kAllKinds = DRILL_KIND_VIA | DRILL_KIND_PLATED | DRILL_KIND_NON_PLATED;

TEST(DrillPreview, DrillsOfTheKindsAndSpanAreBlackOnWhite)
{
  tPreview p;
  ASSERT_TRUE(p.board);
  const cImage image(p.board, 200, 200, false, false, tTransform::Identity(), true, 1, 16, kAllKinds);
  ASSERT_FALSE(image.isNull());
  const QRgb black = qRgb(0, 0, 0);
  const QRgb white = qRgb(255, 255, 255);
  EXPECT_EQ(image.pixel(tPreview::Pixel(p.board, 200, 3, 3)), black);  // hole
  EXPECT_EQ(image.pixel(tPreview::Pixel(p.board, 200, 3, 7)), black);  // pad
  EXPECT_EQ(image.pixel(tPreview::Pixel(p.board, 200, 7, 7)), black);  // through via
  // The blind via's span lies outside 1-16.
  EXPECT_EQ(image.pixel(tPreview::Pixel(p.board, 200, 7, 3)), white);
  EXPECT_EQ(image.pixel(tPreview::Pixel(p.board, 200, 5, 5)), white);
  // The drill is drawn, not the pad's copper: 0.7 mm off the centre is
  // outside a drill of 1 mm.
  EXPECT_EQ(image.pixel(tPreview::Pixel(p.board, 200, 3.7, 7)), white);

  // Only the blind via for its own span; white on black.
  const cImage blind(p.board, 200, 200, false, false, tTransform::Identity(), false, 1, 2, kAllKinds);
  EXPECT_EQ(blind.pixel(tPreview::Pixel(p.board, 200, 7, 3)), white);
  EXPECT_EQ(blind.pixel(tPreview::Pixel(p.board, 200, 7, 7)), black);

  // Any layer (255) but only vias.
  const cImage vias(p.board, 200, 200, false, false, tTransform::Identity(), true, 255, 255, DRILL_KIND_VIA);
  EXPECT_EQ(vias.pixel(tPreview::Pixel(p.board, 200, 7, 3)), black);
  EXPECT_EQ(vias.pixel(tPreview::Pixel(p.board, 200, 7, 7)), black);
  EXPECT_EQ(vias.pixel(tPreview::Pixel(p.board, 200, 3, 3)), white);
  EXPECT_EQ(vias.pixel(tPreview::Pixel(p.board, 200, 3, 7)), white);
}

TEST(DrillPreview, OutlineAndCutoutsAreDrawnAsAskedFor)
{
  tPreview p(OutlinedBoard());
  ASSERT_TRUE(p.board);
  ASSERT_EQ(p.board->GetBoundingRect(), tRect(-5 * MM, -5 * MM, 25 * MM, 15 * MM));
  const QRgb black = qRgb(0, 0, 0);
  const QRgb white = qRgb(255, 255, 255);
  struct tPlace
  {
    double x, y;
  };
  // The middles of the edges of the outline and of the cutout.
  const tPlace outlineEdges[] = {{10, 0}, {20, 5}, {10, 10}, {0, 5}, {3, 0}, {20, 8}};
  const tPlace cutoutEdges[] = {{10, 3}, {12, 5}, {10, 7}, {8, 5}};
  // Inside the board, inside the cutout, off the board, and 0.4 mm beside an
  // edge (outside a line of 10 mil).
  const tPlace blank[] = {{5, 5}, {10, 5}, {-2, 5}, {22, 5}, {10, -0.4}, {10, 0.4}, {12.4, 5}, {11.6, 5}};
  const struct
  {
    bool outline;
    bool cutouts;
  } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(testing::Message() << "outline " << c.outline << ", cutouts " << c.cutouts);
    const cImage image(p.board, 300, 200, c.outline, c.cutouts, tTransform::Identity(), true, 1, 16, kAllKinds);
    ASSERT_EQ(image.size(), QSize(300, 200));
    for (const tPlace& at : outlineEdges)
      EXPECT_EQ(image.pixel(tPreview::Pixel(p.board, 300, 200, at.x, at.y)), c.outline ? black : white)
          << at.x << ", " << at.y;
    for (const tPlace& at : cutoutEdges)
      EXPECT_EQ(image.pixel(tPreview::Pixel(p.board, 300, 200, at.x, at.y)), c.cutouts ? black : white)
          << at.x << ", " << at.y;
    for (const tPlace& at : blank)
      EXPECT_EQ(image.pixel(tPreview::Pixel(p.board, 300, 200, at.x, at.y)), white) << at.x << ", " << at.y;
    if (!c.outline && !c.cutouts)
    {
      // Nothing at all: the board has no drills.
      bool anyBlack = false;
      for (int y = 0; y < image.height() && !anyBlack; ++y)
        for (int x = 0; x < image.width() && !anyBlack; ++x)
          anyBlack = image.pixel(x, y) != white;
      EXPECT_FALSE(anyBlack);
    }
  }
  // White on black, and the outline whatever the layer span.
  const cImage dark(p.board, 300, 200, true, true, tTransform::Identity(), false, 1, 1, kAllKinds);
  EXPECT_EQ(dark.pixel(tPreview::Pixel(p.board, 300, 200, 20, 5)), white);
  EXPECT_EQ(dark.pixel(tPreview::Pixel(p.board, 300, 200, 12, 5)), white);
  EXPECT_EQ(dark.pixel(tPreview::Pixel(p.board, 300, 200, 5, 5)), black);
}

TEST(DrillPreview, TheDrawingKeepsItsLayerTable)
{
  tPreview p;
  ASSERT_TRUE(p.board);
  p.drawing->RefreshLayerParameters();
  const tLayerAttributeTable before = p.drawing->EditParameters().LayerAttributes();
  const cImage image(p.board, 50, 50, false, false, tTransform::Identity(), true, 1, 16, kAllKinds);
  const tLayerAttributeTable& after = p.drawing->EditParameters().LayerAttributes();
  EXPECT_EQ(std::memcmp(before.flags, after.flags, sizeof before.flags), 0);
  EXPECT_EQ(std::memcmp(before.colours, after.colours, sizeof before.colours), 0);
  EXPECT_EQ(std::memcmp(before.fillStyles, after.fillStyles, sizeof before.fillStyles), 0);
}

TEST(DrillPreview, ATallBoardIsCentredWithEqualMargins)
{
  tPreview p;
  ASSERT_TRUE(p.board);
  // 300 x 100 pixels for a square board: margins left and right.
  const cImage image(p.board, 300, 100, false, false, tTransform::Identity(), true, 255, 255, kAllKinds);
  ASSERT_EQ(image.size(), QSize(300, 100));
  int left = image.width(), right = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == qRgb(0, 0, 0))
      {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  ASSERT_GE(right, left);
  // The drills at 3 mm and 7 mm lie symmetric about the middle.
  EXPECT_NEAR(left + right, image.width(), 3);
  EXPECT_GT(left, 100);
}

TEST(DrillPreview, AZeroWidthGivesOnePixel)
{
  tPreview p;
  ASSERT_TRUE(p.board);
  const cImage image(p.board, 0, 20, false, false, tTransform::Identity(), true, 1, 16, kAllKinds);
  EXPECT_EQ(image.width(), 1);
  EXPECT_EQ(image.height(), 20);
}

TEST(DrillPreview, AnObjectOutsideADrawingGivesANullImage)
{
  TalvoTest::tConsoleDialogue console;
  oHole hole;
  const cImage image(&hole, 20, 20, false, false, tTransform::Identity(), true, 1, 16, kAllKinds);
  EXPECT_TRUE(image.isNull());
  const cImage none(nullptr, 20, 20, false, false, tTransform::Identity(), true, 1, 16, kAllKinds);
  EXPECT_TRUE(none.isNull());
  const QStringList reports = TalvoTest::AssertionReports(console.Err());
  ASSERT_EQ(reports.size(), 2);
  EXPECT_TRUE(reports[0].startsWith("PreviewGenerator:"));
}
}  // namespace
