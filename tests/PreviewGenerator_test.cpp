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

struct tPreview
{
  std::unique_ptr<oDrawing> drawing;
  oBoard* board = nullptr;

  tPreview()
  {
    TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(PreviewBoard());
    EXPECT_TRUE(loaded.drawing) << loaded.report.toStdString();
    drawing = std::move(loaded.drawing);
    if (drawing && drawing->GetContent())
      board = drawing->GetContent()->AsBoard();
  }
  // The pixel of a board point in a square preview of the size.
  static QPoint Pixel(const oBoard* board, int size, double xMm, double yMm)
  {
    const tRect area = board->GetBoundingRect();
    cDisplayDevice device;
    device.SetView(nullptr, area.x1, area.y1, area.x2, area.y2, size, size, false);
    return QPoint(int(device.ToScreenX(xMm * MM) + 0.5), int(device.ToScreenY(yMm * MM) + 0.5));
  }
};

const unsigned kAllKinds = DRILL_KIND_VIA | DRILL_KIND_PLATED | DRILL_KIND_NON_PLATED;

TEST(DrillPreview, DrillsOfTheKindsAndSpanAreBlackOnWhite)
{
  tPreview p;
  ASSERT_TRUE(p.board);
  const cImage image(p.board, 200, 200, tTransform::Identity(), true, 1, 16, kAllKinds);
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
  const cImage blind(p.board, 200, 200, tTransform::Identity(), false, 1, 2, kAllKinds);
  EXPECT_EQ(blind.pixel(tPreview::Pixel(p.board, 200, 7, 3)), white);
  EXPECT_EQ(blind.pixel(tPreview::Pixel(p.board, 200, 7, 7)), black);

  // Any layer (255) but only vias.
  const cImage vias(p.board, 200, 200, tTransform::Identity(), true, 255, 255, DRILL_KIND_VIA);
  EXPECT_EQ(vias.pixel(tPreview::Pixel(p.board, 200, 7, 3)), black);
  EXPECT_EQ(vias.pixel(tPreview::Pixel(p.board, 200, 7, 7)), black);
  EXPECT_EQ(vias.pixel(tPreview::Pixel(p.board, 200, 3, 3)), white);
  EXPECT_EQ(vias.pixel(tPreview::Pixel(p.board, 200, 3, 7)), white);
}

TEST(DrillPreview, TheDrawingKeepsItsLayerTable)
{
  tPreview p;
  ASSERT_TRUE(p.board);
  p.drawing->RefreshLayerParameters();
  const tLayerAttributeTable before = p.drawing->EditParameters().LayerAttributes();
  const cImage image(p.board, 50, 50, tTransform::Identity(), true, 1, 16, kAllKinds);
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
  const cImage image(p.board, 300, 100, tTransform::Identity(), true, 255, 255, kAllKinds);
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
  const cImage image(p.board, 0, 20, tTransform::Identity(), true, 1, 16, kAllKinds);
  EXPECT_EQ(image.width(), 1);
  EXPECT_EQ(image.height(), 20);
}

TEST(DrillPreview, AnObjectOutsideADrawingGivesANullImage)
{
  TalvoTest::tConsoleDialogue console;
  oHole hole;
  const cImage image(&hole, 20, 20, tTransform::Identity(), true, 1, 16, kAllKinds);
  EXPECT_TRUE(image.isNull());
  const cImage none(nullptr, 20, 20, tTransform::Identity(), true, 1, 16, kAllKinds);
  EXPECT_TRUE(none.isNull());
  const QStringList reports = TalvoTest::AssertionReports(console.Err());
  ASSERT_EQ(reports.size(), 2);
  EXPECT_TRUE(reports[0].startsWith("PreviewGenerator:"));
}
}  // namespace
