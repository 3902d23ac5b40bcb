#include "p_pen.h"

#include "bitset.h"
#include "camdevices.h"
#include "o_drawin.h"
#include "options.h"
#include "support/drawingtext.h"
#include "support/messagerecorder.h"
#include "support/testenv.h"
#include "talvoopt.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A board with a wire on layer 1 (pen 1), one on layer 33 (pen 4) and a
// circle on layer 1; 100 mil = 2.54 mm.
QString PlotBoard()
{
  return QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n"
    "<talvo version=\"9.5.1\">\n<drawing>\n<layers>\n"
    "<layer number=\"1\" name=\"Top\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "<layer number=\"33\" name=\"tFinish\" color=\"6\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "</layers>\n<board>\n<plain>\n"
    "<wire x1=\"0\" y1=\"0\" x2=\"2.54\" y2=\"0\" width=\"0\" layer=\"1\"/>\n"
    "<wire x1=\"0\" y1=\"2.54\" x2=\"2.54\" y2=\"2.54\" width=\"0\" layer=\"33\"/>\n"
    "%1"
    "</plain>\n</board>\n</drawing>\n</talvo>\n");
}

class PenPlotter : public testing::Test
{
protected:
  void SetUp() override { Use({}); }
  void TearDown() override { SetTalvoArgs(m_Saved); }

  void Use(const QStringList& arguments)
  {
    m_Args = std::make_unique<cArgsTalvo>("banner", "talvo", QStringList{"talvo"} + arguments, "", "");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(m_Args->Parse());
    testing::internal::GetCapturedStderr();
    SetTalvoArgs(m_Args.get());
    m_Dir = TalvoTest::NewTempDir(QStringLiteral("penplot"));
  }

  // Plots the board (with the extra plain objects) through the device of the
  // definition section; the output file's text, or "<failed>".
  QByteArray Plot(const QByteArray& definition, const QString& extra = QString())
  {
    const QString defPath = m_Dir + QStringLiteral("/talvo.def");
    EXPECT_TRUE(TalvoTest::WriteFile(defPath, "[PEN]\nType = PenPlotter\n" + definition));
    std::unique_ptr<cPlotDevice> device = CreatePlotDevice(defPath, QStringLiteral("PEN"), olThreshold);
    EXPECT_TRUE(device) << m_Messages.texts.join('\n').toStdString();
    if (!device)
      return "<failed>";
    TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(PlotBoard().arg(extra), m_Dir + "/board.brd");
    EXPECT_TRUE(loaded.drawing) << loaded.report.toStdString();
    if (!loaded.drawing)
      return "<failed>";
    m_Args->CamOptions.OutputFile = m_Dir + QStringLiteral("/board.plt");
    cBitSet layers;
    layers.Include(1);
    layers.Include(33);
    EXPECT_TRUE(PlotDrawing(*device, *loaded.drawing, layers));
    m_Device = std::move(device);
    return TalvoTest::ReadFile(m_Args->CamOptions.OutputFile);
  }

  cArgsTalvo* m_Saved = TalvoArgs();
  std::unique_ptr<cArgsTalvo> m_Args;
  std::unique_ptr<cPlotDevice> m_Device;
  QString m_Dir;
  TalvoTest::tMessageRecorder m_Messages{TalvoTest::tMessageRecorder::OkElseCancel};
};

const QByteArray kCommands = "Init = \"IN;\"\nReset = \"SP0;\"\nMove = \"PU%d,%d;\"\nDraw = \"PD%d,%d;\"\n";
}  // namespace

TEST_F(PenPlotter, WithoutPenSelectEverythingIsOnePass)
{
  EXPECT_EQ(Plot(kCommands), QByteArray("IN;PU0,0;PD100,0;PU100,100;PD0,100;SP0;"));
  EXPECT_TRUE(m_Messages.texts.isEmpty());
}

TEST_F(PenPlotter, OnePassPerPenAfterCollecting)
{
  const QByteArray out = Plot(kCommands + "PenSelect = \"SP%d;\"\n");
  // The collecting pass draws nothing; pen 1 is selected before the layer 1
  // wire, pen 4 before the layer 33 wire.
  EXPECT_EQ(out, QByteArray("IN;SP1;PU0,0;PD100,0;SP4;PU100,100;PD0,100;SP0;"));
  auto* pen = dynamic_cast<PenPlotDevice*>(m_Device.get());
  ASSERT_TRUE(pen);
  EXPECT_EQ(pen->CurrentPen(), 4);
  EXPECT_TRUE(pen->PendingPens().IsEmpty());
  EXPECT_EQ(pen->OptionMask() & (POM_PEN_PER_LAYER | POM_PEN_DIAMETER_VELOCITY),
            POM_PEN_PER_LAYER | POM_PEN_DIAMETER_VELOCITY);
}

TEST_F(PenPlotter, PenPerLayerComesFromTheOptions)
{
  // -P33=1 puts both wires on pen 1: one drawing pass.
  Use({"-P33=1"});
  EXPECT_EQ(Plot(kCommands + "PenSelect = \"SP%d;\"\n"), QByteArray("IN;SP1;PU0,0;PD100,0;PU100,100;PD0,100;SP0;"));
  // A definition entry COLOR.33 does the same when the command line says
  // nothing.
  Use({});
  EXPECT_EQ(Plot(kCommands + "PenSelect = \"SP%d;\"\nColor.33 = 1\n"),
            QByteArray("IN;SP1;PU0,0;PD100,0;PU100,100;PD0,100;SP0;"));
}

TEST_F(PenPlotter, NativeCircleAndArcCommands)
{
  const QString circle = QStringLiteral("<circle x=\"5.08\" y=\"0\" radius=\"1.27\" width=\"0\" layer=\"1\"/>\n");
  const QByteArray out = Plot(kCommands + "PenCircleCxCyRxRy = \"CI%d,%d,%d,%d;\"\n", circle);
  EXPECT_TRUE(out.contains("PU150,0;CI200,0,50,50;")) << out.toStdString();
  // The first defined form wins.
  const QByteArray both = Plot(kCommands + "PenCircleRxN = \"CN%d;\"\nPenCircleRxCxCy = \"CR%d,%d,%d;\"\n", circle);
  EXPECT_TRUE(both.contains("CR50,200,0;")) << both.toStdString();
  EXPECT_FALSE(both.contains("CN"));

  auto* pen = dynamic_cast<PenPlotDevice*>(m_Device.get());
  ASSERT_TRUE(pen);
  ASSERT_TRUE(pen->HandleEntry("PENARCCXCYAD", "AA%d,%d,%.1f;", QString()));
  m_Args->CamOptions.OutputFile = m_Dir + "/arc.plt";
  ASSERT_TRUE(pen->OpenOutput(m_Dir + "/board.brd", nullptr, 0, 0, 1000, 1000));
  pen->ArcOutline(10, 20, 5, 5, 0, 1.5707963267948966, false);
  pen->ArcOutline(10, 20, 5, 5, 0, 1.5707963267948966, true);
  pen->CloseOutput();
  EXPECT_EQ(TalvoTest::ReadFile(m_Dir + "/arc.plt"), QByteArray("IN;AA10,20,90.0;AA10,20,-90.0;SP0;"));
}

TEST_F(PenPlotter, PenWidthSpeedAndQuickPlot)
{
  // A pen of 0.254 mm (10 mil) at 1 step per mil is 10 steps wide; the
  // speed command follows the init sequence.
  Plot(kCommands + "PenDiameter = 0.254\nPenVelocity = 12\nPenSpeed = \"VS%d;\"\n");
  auto* pen = dynamic_cast<PenPlotDevice*>(m_Device.get());
  ASSERT_TRUE(pen);
  EXPECT_NEAR(pen->PenWidth(), 10.0, 1e-9);
  EXPECT_EQ(pen->FillOverlap(), 1);
  EXPECT_EQ(pen->PenVelocity(), 12.0);
  EXPECT_EQ(m_Args->CamOptions.PenVelocity, 12.0);
  EXPECT_TRUE(pen->OptionMask() & POM_PEN_VELOCITY);
  EXPECT_TRUE(TalvoTest::ReadFile(m_Dir + "/board.plt").startsWith("IN;VS12;"));
  // Quick plot: no pen width.
  Use({"-q"});
  Plot(kCommands + "PenDiameter = 0.254\n");
  EXPECT_EQ(m_Device->PenWidth(), 0.0);
}

TEST_F(PenPlotter, WideTraceIsFilledWithThePen)
{
  // A 50 mil trace with a 10 mil pen: outline and strokes, all in one run
  // of the pen.
  const QString wide = QStringLiteral("<wire x1=\"0\" y1=\"5.08\" x2=\"5.08\" y2=\"5.08\" width=\"1.27\" layer=\"1\"/>\n");
  const QByteArray out = Plot(kCommands + "PenDiameter = 0.254\n", wide);
  EXPECT_EQ(out.count("PU"), 3) << out.toStdString();
  EXPECT_GT(out.count("PD"), 8);
}

TEST_F(PenPlotter, EveryShapeWaitsForThePassOfItsPen)
{
  PenPlotDevice pen;
  for (const char* const* entry : {std::initializer_list<const char*>{"MOVE", "PU%d,%d;"}.begin(),
                                   std::initializer_list<const char*>{"DRAW", "PD%d,%d;"}.begin(),
                                   std::initializer_list<const char*>{"PENSELECT", "SP%d;"}.begin()})
    ASSERT_TRUE(pen.HandleEntry(entry[0], entry[1], QString()));
  m_Args->CamOptions.OutputFile = m_Dir + "/shapes.plt";
  ASSERT_TRUE(pen.OpenOutput(m_Dir + "/board.brd", nullptr, 0, 0, 8128000, 8128000));
  const tPoint curve[4] = {{0, 0}, {81280, 81280}, {162560, 0}, {243840, 81280}};
  const auto drawAll = [&]() {
    pen.SplineNow(curve, 0, 1, tTransform::Identity());
    pen.WideLineNow(0, 0, 81280, 0, 0, 33);
    pen.CircleNow(0, 0, 81280, 0, 1);
    pen.DiscNow(0, 0, 81280, 33);
    pen.ArcNow(0, 0, 81280, 0, 0, 1, 0, 1);
    pen.OctagonNow(0, 0, 81280, 33, tTransform::Identity());
    pen.RectangleNow(0, 0, 81280, 81280, 1, 0, tTransform::Identity());
    return pen.Flush();
  };
  // The collecting pass writes nothing and finds pens 1 and 4.
  EXPECT_FALSE(drawAll());
  EXPECT_EQ(pen.CurrentPen(), 1);
  EXPECT_EQ(pen.Progress(), 0);  // no pen plotted yet
  pen.CloseOutput();
  EXPECT_EQ(TalvoTest::ReadFile(m_Dir + "/shapes.plt"), QByteArray());
  ASSERT_TRUE(pen.OpenOutput(m_Dir + "/board.brd", nullptr, 0, 0, 8128000, 8128000));
  EXPECT_FALSE(drawAll());  // collecting
  EXPECT_EQ(pen.CurrentPen(), 1);
  EXPECT_FALSE(drawAll());  // pen 1
  EXPECT_EQ(pen.CurrentPen(), 4);
  EXPECT_EQ(pen.Progress(), 50);  // one of the two pens plotted
  EXPECT_TRUE(drawAll());   // pen 4
  pen.CloseOutput();
  const QByteArray out = TalvoTest::ReadFile(m_Dir + "/shapes.plt");
  // Each pen once, in ascending order.
  EXPECT_EQ(out.count("SP1;"), 1);
  EXPECT_EQ(out.count("SP4;"), 1);
  EXPECT_LT(out.indexOf("SP1;"), out.indexOf("SP4;"));
  EXPECT_TRUE(out.startsWith("SP1;")) << out.constData();
}
