#include "o_boardshape.h"

#include "o_board.h"
#include "o_wire.h"
#include "polygonengine.h"
#include "support/drawingtext.h"
#include "support/restoresettings.h"
#include "support/undofixture.h"
#include "talvorc.h"

#include <gtest/gtest.h>

#include <QPainterPath>
#include <QString>

#include <cmath>

namespace
{
constexpr int32_t MM = 320000;
const QString kDetectKey = QStringLiteral("Brd.DetectBoardShape");

QString BoardWithPlain(const QString& plain)
{
  QString text = QString::fromUtf8(TalvoTest::NewDrawingText(oDrawing::KIND_BOARD));
  text.replace(QStringLiteral("<plain>\n</plain>"), QStringLiteral("<plain>\n") + plain + QStringLiteral("</plain>"));
  return text;
}

QString Wire(double x1, double y1, double x2, double y2, int layer = 20, double curve = 0)
{
  QString text = QStringLiteral("<wire x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" width=\"0.1\" layer=\"%5\"")
                     .arg(x1)
                     .arg(y1)
                     .arg(x2)
                     .arg(y2)
                     .arg(layer);
  if (curve != 0)
    text += QStringLiteral(" curve=\"%1\"").arg(curve);
  return text + QStringLiteral("/>\n");
}

// An axis-parallel rectangle of four wires.
QString Rectangle(double x1, double y1, double x2, double y2, int layer = 20)
{
  return Wire(x1, y1, x2, y1, layer) + Wire(x2, y1, x2, y2, layer) + Wire(x2, y2, x1, y2, layer) +
         Wire(x1, y2, x1, y1, layer);
}

const QString kBoard = Rectangle(0, 0, 50, 40);

double SignedArea(const QVector<tPoint>& points)
{
  double sum = 0;
  for (int i = 1; i < points.size(); ++i)
    sum += double(points[i - 1].x) * points[i].y - double(points[i].x) * points[i - 1].y;
  return sum / 2;
}

struct tShapeFixture
{
  explicit tShapeFixture(const QString& plain)
  {
    loaded = TalvoTest::DrawingFromText(BoardWithPlain(plain));
    EXPECT_TRUE(loaded.drawing) << loaded.report.toStdString();
    EXPECT_EQ(loaded.report, QString());
    if (loaded.drawing && loaded.drawing->GetContent())
      board = loaded.drawing->GetContent()->AsBoard();
    if (board)
      shape = board->GetBoardShape();
  }
  TalvoTest::tLoadedDrawing loaded;
  oBoard* board = nullptr;
  std::shared_ptr<oBoardShape> shape;
};
}  // namespace

TEST(BoardShape, DetectionCases)
{
  TalvoTest::tRestoreSettingsOnExit keep({kDetectKey}, QStringLiteral("1"));
  struct tCase
  {
    const char* name;
    QString plain;
    int outlineCorners;  // distinct points of the outline; -1 none, 0 any number above 8
    size_t cutouts;
  };
  const QString slot = Rectangle(20, -5, 22, 45, 46);
  const tCase cases[] = {
      {"rectangle of four wires", kBoard, 4, 0},
      {"a missing segment", Wire(0, 0, 50, 0) + Wire(50, 0, 50, 40) + Wire(50, 40, 0, 40), -1, 0},
      {"wires in any direction", Wire(50, 0, 0, 0) + Wire(50, 0, 50, 40) + Wire(0, 40, 50, 40) + Wire(0, 40, 0, 0), 4,
       0},
      {"a dimension circle alone", QStringLiteral("<circle x=\"10\" y=\"10\" radius=\"8\" width=\"0.2\" layer=\"20\"/>\n"),
       0, 0},
      {"a circle drawn as two arcs", Wire(0, 0, 20, 0, 20, 180) + Wire(20, 0, 0, 0, 20, 180), 0, 0},
      {"rounded corner by an arc",
       Wire(0, 0, 50, 0) + Wire(50, 0, 50, 35) + Wire(50, 35, 45, 40, 20, 90) + Wire(45, 40, 0, 40) + Wire(0, 40, 0, 0),
       0, 0},
      {"a spline side",
       Wire(0, 0, 50, 0) + Wire(50, 0, 50, 40) + Wire(0, 40, 0, 0) +
           QStringLiteral("<spline width=\"0.1\" layer=\"20\" locked=\"no\">\n<vertex x=\"50\" y=\"40\"/>\n"
                          "<vertex x=\"35\" y=\"50\"/>\n<vertex x=\"15\" y=\"50\"/>\n<vertex x=\"0\" y=\"40\"/>\n"
                          "</spline>\n"),
       0, 0},
      {"a second contour outside", kBoard + Rectangle(60, 0, 70, 10), -1, 0},
      {"a contour inside becomes a cutout", kBoard + Rectangle(10, 10, 20, 20), 4, 1},
      {"a milled contour becomes a cutout", kBoard + Rectangle(10, 10, 20, 20, 46), 4, 1},
      {"a hole becomes a cutout", kBoard + QStringLiteral("<hole x=\"10\" y=\"10\" drill=\"3\"/>\n"), 4, 1},
      {"a hole without outline is a cutout", QStringLiteral("<hole x=\"10\" y=\"10\" drill=\"3\"/>\n"), -1, 1},
      {"a milled slot splits the board", kBoard + slot, -1, 1},
      // Each side of the doubled slot carries two wires: the chain expands
      // into 16 wire lists that all cover the slot, and an even number of
      // covers cancels in the split test while every candidate is kept.
      {"two equal slots cancel in the split test", kBoard + slot + Rectangle(20, -5, 22, 45, 46), 4, 16},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    tShapeFixture f(c.plain);
    ASSERT_TRUE(f.shape);
    const tMpafPolygon* outline = f.shape->GetPolygon();
    const QVector<tPoint> points = f.shape->GetOutlinePoints();
    if (c.outlineCorners < 0)
    {
      EXPECT_EQ(outline, nullptr);
      EXPECT_TRUE(points.isEmpty());
    }
    else
    {
      ASSERT_NE(outline, nullptr);
      ASSERT_GE(points.size(), 4);
      EXPECT_EQ(points.first(), points.last());
      if (c.outlineCorners > 0)
        EXPECT_EQ(points.size() - 1, c.outlineCorners);
      else
        EXPECT_GT(points.size() - 1, 8);
      EXPECT_GT(SignedArea(points), 0);
    }
    EXPECT_EQ(f.shape->GetCutouts().size(), c.cutouts);
  }
}

TEST(BoardShape, RectangleOutlineHasItsCornersAndArea)
{
  TalvoTest::tRestoreSettingsOnExit keep({kDetectKey}, QStringLiteral("1"));
  tShapeFixture f(kBoard + QStringLiteral("<hole x=\"10\" y=\"10\" drill=\"3\"/>\n"));
  const QVector<tPoint> points = f.shape->GetOutlinePoints();
  ASSERT_EQ(points.size(), 5);
  for (const tPoint& corner : {tPoint{0, 0}, tPoint{50 * MM, 0}, tPoint{50 * MM, 40 * MM}, tPoint{0, 40 * MM}})
    EXPECT_TRUE(points.contains(corner)) << corner.x << " " << corner.y;
  EXPECT_DOUBLE_EQ(SignedArea(points), 50.0 * MM * 40.0 * MM);

  QPainterPath path;
  f.shape->AddShapeToPath(path);
  EXPECT_EQ(path.boundingRect(), QRectF(0, 0, 50.0 * MM, 40.0 * MM));
  EXPECT_TRUE(path.contains(QPointF(30.0 * MM, 30.0 * MM)));
  // The hole is cut out of the painted shape.
  EXPECT_FALSE(path.contains(QPointF(10.0 * MM, 10.0 * MM)));
}

TEST(BoardShape, SettingOffGivesNeitherOutlineNorCutouts)
{
  TalvoTest::tRestoreSettingsOnExit keep({kDetectKey}, QStringLiteral("0"));
  tShapeFixture f(kBoard + QStringLiteral("<hole x=\"10\" y=\"10\" drill=\"3\"/>\n"));
  EXPECT_EQ(f.shape->GetPolygon(), nullptr);
  EXPECT_TRUE(f.shape->GetCutouts().empty());
  EXPECT_TRUE(f.shape->IsDetected());
}

TEST(BoardShape, DetectsOncePerChangeAndNotifies)
{
  TalvoTest::tRestoreSettingsOnExit keep({kDetectKey}, QStringLiteral("1"));
  tShapeFixture f(kBoard);
  int notified = 0;
  const oBoardShape* notifiedShape = nullptr;
  QMetaObject::Connection connection =
      QObject::connect(cLegacyObserverHelper::Instance(), &cLegacyObserverHelper::BoardShapeChanged,
                       [&](const oBoardShape* shape) {
                         ++notified;
                         notifiedShape = shape;
                       });
  ASSERT_NE(f.shape->GetPolygon(), nullptr);
  f.shape->GetCutouts();
  f.shape->GetOutlinePoints();
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(notifiedShape, f.shape.get());

  // Deleting a side of the rectangle opens the outline; undo closes it.
  TalvoTest::tUndoRecording undo(*f.loaded.drawing);
  oAny* side = nullptr;
  for (oAny* object : f.board->Children().ToVector())
    if (object->AsWire())
      side = object;
  ASSERT_NE(side, nullptr);
  undo.Step([&] { f.board->DeleteChild(side); });
  EXPECT_FALSE(f.shape->IsDetected());
  EXPECT_EQ(f.shape->GetPolygon(), nullptr);
  EXPECT_EQ(notified, 2);
  undo.handler.Undo();
  EXPECT_NE(f.shape->GetPolygon(), nullptr);
  EXPECT_EQ(notified, 3);
  QObject::disconnect(connection);
}

TEST(BoardShape, MovingADimensionWireDetectsAgain)
{
  TalvoTest::tRestoreSettingsOnExit keep({kDetectKey}, QStringLiteral("1"));
  tShapeFixture f(kBoard);
  ASSERT_NE(f.shape->GetPolygon(), nullptr);
  TalvoTest::tUndoRecording undo(*f.loaded.drawing);
  oWire* top = nullptr;
  for (oAny* object : f.board->Children().ToVector())
    if (oWire* wire = object->AsWire())
      if (wire->Y1() == 40 * MM && wire->Y2() == 40 * MM)
        top = wire;
  ASSERT_NE(top, nullptr);
  // The top side moves up with its neighbours' ends following: a taller
  // board.
  undo.Step([&] {
    for (oAny* object : f.board->Children().ToVector())
    {
      oWire* wire = object->AsWire();
      if (!wire)
        continue;
      const int32_t y1 = wire->Y1() == 40 * MM ? 60 * MM : wire->Y1();
      const int32_t y2 = wire->Y2() == 40 * MM ? 60 * MM : wire->Y2();
      wire->ChangeWithUndo([wire, y1, y2] { wire->SetPoints(wire->X1(), y1, wire->X2(), y2); });
    }
  });
  const QVector<tPoint> points = f.shape->GetOutlinePoints();
  EXPECT_TRUE(points.contains(tPoint{0, 60 * MM}));
  EXPECT_DOUBLE_EQ(SignedArea(points), 50.0 * MM * 60.0 * MM);
}

TEST(BoardShape, PackageWiresAndHolesFollowTheElementPlacement)
{
  TalvoTest::tRestoreSettingsOnExit keep({kDetectKey}, QStringLiteral("1"));
  QString text = BoardWithPlain(QString());
  text.replace(QStringLiteral("<libraries>\n</libraries>"),
               QStringLiteral("<libraries>\n<library name=\"mech\">\n<packages>\n<package name=\"FRAME\">\n") +
                   Rectangle(-5, -4, 5, 4) +
                   QStringLiteral("<hole x=\"2\" y=\"0\" drill=\"1\"/>\n</package>\n</packages>\n</library>\n"
                                  "</libraries>"));
  text.replace(QStringLiteral("<elements>\n</elements>"),
               QStringLiteral("<elements>\n<element name=\"F1\" library=\"mech\" package=\"FRAME\" value=\"\" "
                              "x=\"10\" y=\"20\" rot=\"R90\"/>\n</elements>"));
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(text);
  ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
  oBoard* board = loaded.drawing->GetContent()->AsBoard();
  ASSERT_NE(board, nullptr);
  std::shared_ptr<oBoardShape> shape = board->GetBoardShape();
  // Turned by 90 degrees about the element's origin: 8 mm wide, 10 mm tall.
  const QVector<tPoint> points = shape->GetOutlinePoints();
  ASSERT_EQ(points.size(), 5);
  EXPECT_TRUE(points.contains(tPoint{6 * MM, 15 * MM}));
  EXPECT_TRUE(points.contains(tPoint{14 * MM, 25 * MM}));
  ASSERT_EQ(shape->GetCutouts().size(), 1u);
  // The package hole at (2, 0) lies at (10, 22) on the board.
  int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  ASSERT_TRUE(shape->GetCutouts()[0]->GetBoundingBox(xMin, yMin, xMax, yMax));
  EXPECT_NEAR((xMin + xMax) / 2.0, 10.0 * MM, 1000);
  EXPECT_NEAR((yMin + yMax) / 2.0, 22.0 * MM, 1000);
  EXPECT_NEAR(xMax - xMin, 1.0 * MM, 0.05 * MM);
}
