#include "drawingdevice.h"

#include "files.h"
#include "polygonengine.h"
#include "primitiv.h"
#include "support/messagerecorder.h"
#include "support/testenv.h"
#include "talvoopt.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include <cstdlib>
#include <memory>

namespace
{
// A drawing device at one step per drawing unit that also records the
// circles and arcs it is asked for.
class tPenDevice : public DrawingDevice
{
public:
  tPenDevice()
  {
    const char* entries[][2] = {{"MOVE", "M%d,%d;"}, {"DRAW", "D%d,%d;"}, {"PENUP", "U;"},
                                {"PENDOWN", "P;"},   {"RESX", "8128000"}, {"RESY", "8128000"}};
    for (const auto& entry : entries)
      EXPECT_TRUE(HandleEntry(entry[0], entry[1], QString()));
  }
  void Ellipse(int32_t x, int32_t y, int32_t rx, int32_t ry) override
  {
    circles << QString("C%1,%2,%3").arg(x).arg(y).arg(rx);
    DrawingDevice::Ellipse(x, y, rx, ry);
  }
  void ArcOutline(int32_t x, int32_t y, int32_t rx, int32_t ry, double start, double sweep, bool reverse) override
  {
    arcs << QString("A%1,%2,%3").arg(x).arg(y).arg(rx);
    DrawingDevice::ArcOutline(x, y, rx, ry, start, sweep, reverse);
  }
  QStringList circles;
  QStringList arcs;
};

class DrawingDeviceTest : public testing::Test
{
protected:
  void SetUp() override { Use({}); }
  void TearDown() override
  {
    m_Device.reset();
    SetTalvoArgs(m_Saved);
  }

  // A fresh option set with the arguments, and an opened device on it.
  void Use(const QStringList& arguments)
  {
    m_Device.reset();
    m_Args = std::make_unique<cArgsTalvo>("banner", "talvo", QStringList{"talvo"} + arguments, "", "");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(m_Args->Parse());
    testing::internal::GetCapturedStderr();
    SetTalvoArgs(m_Args.get());
    m_Path = TalvoTest::NewTempDir(QStringLiteral("pen")) + QStringLiteral("/out.plt");
    m_Args->CamOptions.OutputFile = m_Path;
    m_Device = std::make_unique<tPenDevice>();
    ASSERT_TRUE(m_Device->OpenOutput(QString(), nullptr, 0, 0, 1000, 1000));
  }
  // The commands written so far.
  QStringList Output()
  {
    m_Device->CloseOutput();
    return QString::fromLatin1(TalvoTest::ReadFile(m_Path)).split(';', QString::SkipEmptyParts);
  }
  static int Count(const QStringList& commands, const QString& prefix)
  {
    int n = 0;
    for (const QString& c : commands)
      n += c.startsWith(prefix) ? 1 : 0;
    return n;
  }

  cArgsTalvo* m_Saved = TalvoArgs();
  std::unique_ptr<cArgsTalvo> m_Args;
  std::unique_ptr<tPenDevice> m_Device;
  QString m_Path;
  TalvoTest::tMessageRecorder m_Messages;
};
}  // namespace

TEST_F(DrawingDeviceTest, ContinuingLinesShareOneMove)
{
  Use({"-O-"});
  m_Device->Line(0, 0, 10, 0);
  m_Device->Line(10, 0, 20, 0);
  m_Device->Flush();
  EXPECT_EQ(Output(), QStringList({"M0,0", "P", "D10,0", "D20,0"}));

  Use({"-O-"});
  m_Device->Line(0, 0, 10, 0);
  m_Device->Line(20, 0, 10, 0);
  m_Device->Flush();
  EXPECT_EQ(Output(), QStringList({"M0,0", "P", "D10,0", "D20,0"}));
}

TEST_F(DrawingDeviceTest, HeldLineWaitsForTheNextOrTheFlush)
{
  // Without pen-movement optimizing a line waits for the next one.
  Use({"-O-"});
  m_Device->Line(0, 0, 10, 0);
  EXPECT_EQ(m_Device->PenX(), m_Device->ToDeviceX(-640000000));
  m_Device->Line(50, 50, 60, 50);
  // The held line was drawn from the end nearer the pen, the new one waits.
  EXPECT_EQ(m_Device->PenX(), 10);
  m_Device->Flush();
  EXPECT_EQ(Output(), QStringList({"M0,0", "P", "D10,0", "U", "M50,50", "P", "D60,50"}));
}

TEST_F(DrawingDeviceTest, LineStartsAtTheEndNearerThePen)
{
  Use({"-O"});
  m_Device->Line(0, 0, 10, 0);
  m_Device->Line(100, 0, 20, 0);
  m_Device->Line(0, 5, 5, 5);
  EXPECT_EQ(Output(), QStringList({"M0,0", "P", "D10,0", "U", "M20,0", "P", "D100,0", "U", "M5,5", "P", "D0,5"}));
}

TEST_F(DrawingDeviceTest, WideLineGetsItsOutlineAndZigZagStrokes)
{
  Use({"-O"});
  m_Device->SetPenWidth(1);
  m_Device->SetFillOverlap(0);
  m_Device->WideLineNow(0, 0, 100, 0, 10, 1);
  const QStringList out = Output();
  EXPECT_EQ(Count(out, "M"), 1);
  // The last 16 draws are the 8 strokes, alternating in direction, between
  // the rounded ends.
  ASSERT_GE(out.size(), 16);
  const QStringList strokes = out.mid(out.size() - 16);
  const int heights[] = {-4, -3, -2, -1, 1, 2, 3, 4};
  for (int i = 0; i < 8; ++i)
  {
    const QStringList a = strokes[2 * i].mid(1).split(',');
    const QStringList b = strokes[2 * i + 1].mid(1).split(',');
    EXPECT_EQ(a[1].toInt(), heights[i]) << i;
    EXPECT_EQ(b[1].toInt(), heights[i]) << i;
    EXPECT_EQ(a[0].toInt() < b[0].toInt(), i % 2 == 0) << i;
    // The strokes reach into the round ends.
    for (const QStringList& end : {a, b})
    {
      EXPECT_LE(end[0].toInt(), 105);
      EXPECT_GE(end[0].toInt(), -5);
    }
  }
  // A wide line no wider than the pen is one stroke.
  Use({"-O"});
  m_Device->SetPenWidth(10);
  m_Device->WideLineNow(0, 0, 100, 0, 10, 1);
  EXPECT_EQ(Output(), QStringList({"M0,0", "P", "D100,0"}));
}

TEST_F(DrawingDeviceTest, MeetingWideLinesKeepThePenDown)
{
  Use({"-O"});
  m_Device->SetPenWidth(2);
  m_Device->WideLineNow(0, 0, 100, 0, 20, 1);
  m_Device->WideLineNow(100, 0, 100, 100, 20, 1);
  const QStringList out = Output();
  EXPECT_EQ(Count(out, "M"), 1);
  EXPECT_EQ(Count(out, "U"), 0);
}

TEST_F(DrawingDeviceTest, RingsAndDiscs)
{
  // A ring of width 0 is one circle inside by half a pen.
  m_Device->SetPenWidth(2);
  m_Device->DrawRing(100, 100, 50, 0);
  EXPECT_EQ(m_Device->circles, QStringList({"C100,100,49"}));
  // A disc of diameter 6 is a ring of radius 1 and width 2.
  m_Device->circles.clear();
  m_Device->SetPenWidth(0);
  m_Device->DrawDisc(0, 0, 6);
  EXPECT_EQ(m_Device->circles, QStringList({"C0,0,2"}));
  // A filled disc: the radial line and passes inwards to the centre.
  m_Device->circles.clear();
  m_Device->SetPenWidth(2);
  m_Device->SetFillOverlap(0);
  m_Device->DiscNow(0, 0, 20, 1);
  ASSERT_GE(m_Device->circles.size(), 4);
  EXPECT_EQ(m_Device->circles.first(), "C0,0,9");
  EXPECT_EQ(m_Device->FillDepth(), 0);
  // An outer diameter of 0 or less is a line of one step.
  Use({"-O"});
  m_Device->DrawRing(7, 8, 0, 0);
  EXPECT_EQ(Output(), QStringList({"M7,8", "P", "D8,8"}));
}

TEST_F(DrawingDeviceTest, RectanglesByShape)
{
  const tTransform none;
  // A square with roundness 100 is a disc.
  m_Device->RectangleNow(0, 0, 40, 40, 1, 100, none);
  EXPECT_EQ(m_Device->circles, QStringList({"C0,0,20"}));
  // 0 high and 10 wide: one line; 0 by 0: nothing.
  Use({"-O"});
  m_Device->RectangleNow(50, 50, 10, 0, 1, 0, none);
  m_Device->RectangleNow(80, 80, 0, 0, 1, 0, none);
  EXPECT_EQ(Output(), QStringList({"M45,50", "P", "D55,50"}));
  // Turned by 45 degrees it is a polygon: its four edges and no hatching
  // without a pen.
  Use({"-O", "-q"});
  m_Device->RectangleNow(0, 0, 100, 100, 1, 0, tTransform(tRotation(512), 0, 0));
  const QStringList turned = Output();
  EXPECT_EQ(Count(turned, "D"), 4);
  // An upright rectangle with a pen: outline and zig-zag hatching.
  Use({"-O"});
  m_Device->SetPenWidth(2);
  m_Device->SetFillOverlap(0);
  m_Device->RectangleNow(0, 0, 40, 10, 1, 0, none);
  const QStringList filled = Output();
  EXPECT_EQ(Count(filled, "M"), 1);
  EXPECT_GT(Count(filled, "D"), 8);
}

TEST_F(DrawingDeviceTest, AreaCommandsForPolygonsWithoutPen)
{
  ASSERT_TRUE(m_Device->HandleEntry("AREABEGIN", "A;", QString()));
  ASSERT_TRUE(m_Device->HandleEntry("AREAEND", "E;", QString()));
  tMpafPolygon* square = NewMpafPolygon(8);
  square->AddRectangle(0, 0, 10, 10);
  m_Device->Polygon(square);
  std::free(square);
  const QStringList out = Output();
  ASSERT_GE(out.size(), 6);
  EXPECT_EQ(out.first().toStdString(), "A");
  EXPECT_EQ(out.last().toStdString(), "E");
  EXPECT_EQ(Count(out, "M"), 1);
  EXPECT_EQ(Count(out, "D"), 4);
}

TEST_F(DrawingDeviceTest, ArcsByPenAndEnds)
{
  // Pen width 0: one arc stroke.
  m_Device->ArcNow(0, 0, 100, 20, 0, 1.5, 1, 1);
  EXPECT_EQ(m_Device->arcs, QStringList({"A0,0,100"}));
  // With a pen: the round ends, the inner pass and passes from the outside
  // in, with the pen kept down between them.
  Use({"-O"});
  m_Device->SetPenWidth(4);
  m_Device->SetFillOverlap(0);
  m_Device->ArcNow(0, 0, 100, 20, 0, 1.5, 1, 1);
  EXPECT_GE(m_Device->arcs.size(), 6);
  EXPECT_EQ(m_Device->arcs[1], "A0,0,92");
  EXPECT_EQ(m_Device->FillDepth(), 0);
  const QStringList out = Output();
  EXPECT_EQ(Count(out, "U"), 0);
}

TEST_F(DrawingDeviceTest, PenUpAndDownOncePerRun)
{
  Use({"-O"});
  m_Device->MoveTo(1, 1);
  m_Device->MoveTo(2, 2);
  m_Device->DrawTo(3, 3);
  m_Device->DrawTo(4, 4);
  m_Device->MoveTo(5, 5);
  EXPECT_EQ(Output(), QStringList({"M1,1", "M2,2", "P", "D3,3", "D4,4", "U", "M5,5"}));
}
