#include "p_device.h"

#include "camdevices.h"
#include "files.h"
#include "options.h"
#include "p_pen.h"
#include "support/messagerecorder.h"
#include "support/restore.h"
#include "support/testenv.h"
#include "talvoopt.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <functional>
#include <memory>

namespace
{
constexpr int32_t kInch = 8128000;

// A file device that draws nothing of its own.
class tFileDevice : public cPlotDevice
{
public:
  void Line(int32_t, int32_t, int32_t, int32_t) override {}
  void SetInfoSuffix(const QString& suffix) { m_InfoSuffix = suffix; }
  void SetDrill(bool on) { m_DrillDevice = on; }
};

// A fresh option set of the programs for one test; the command line is
// parsed as the programs do.
class PlotDeviceBase : public testing::Test
{
protected:
  void SetUp() override { UseArguments({}); }
  void TearDown() override { SetTalvoArgs(m_Saved); }

  void UseArguments(const QStringList& arguments)
  {
    m_Args = std::make_unique<cArgsTalvo>("banner", "talvo", QStringList{"talvo"} + arguments, "", "");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(m_Args->Parse());
    testing::internal::GetCapturedStderr();
    SetTalvoArgs(m_Args.get());
  }
  tCamOptions& Cam() { return m_Args->CamOptions; }

  QString WriteDefinition(const QByteArray& text)
  {
    const QString path = TalvoTest::NewTempDir(QStringLiteral("def")) + QStringLiteral("/talvo.def");
    EXPECT_TRUE(TalvoTest::WriteFile(path, text));
    return path;
  }

  cArgsTalvo* m_Saved = TalvoArgs();
  std::unique_ptr<cArgsTalvo> m_Args;
  TalvoTest::tMessageRecorder m_Messages{TalvoTest::tMessageRecorder::OkElseCancel};
};

const QByteArray kDefinition = "[PEN]\n"
                               "Type     = PenPlotter\n"
                               "Long     = \"Test plotter\"\n"
                               "Output   = \"%N.plt\"\n"
                               "Init     = \"IN;\\n\"\n"
                               "Reset    = \"SP0;\\n\"\n"
                               "ResX     = 2000\n"
                               "OffsetX  = 0.5\n"
                               "Color.3  = 4\n";
}  // namespace

TEST_F(PlotDeviceBase, DefinitionEntriesReachTheDeviceAndTheOptions)
{
  TalvoTest::tRestoreOnExit<uint8_t> pen(PlotPenTable()[3]);
  const std::unique_ptr<cPlotDevice> device = CreatePlotDevice(WriteDefinition(kDefinition), "pen", olThreshold);
  ASSERT_TRUE(device) << m_Messages.texts.join("\n").toStdString();
  EXPECT_EQ(device->Description(), "Test plotter");
  EXPECT_EQ(device->OutputName(), "%N.plt");
  EXPECT_EQ(device->ResolutionX(), 2000);
  EXPECT_EQ(device->InitSequence().Format(), QByteArray("IN;\r\n"));
  EXPECT_EQ(device->ResetSequence().Format(), QByteArray("SP0;\r\n"));
  EXPECT_EQ(device->PenTable()[3], 4);
  EXPECT_EQ(Cam().LayerPens[3], 4);
  EXPECT_EQ(Cam().OffsetX, kInch / 2);
  EXPECT_EQ(Cam().OutputFile, "%N.plt");
  double x = 0, y = 0;
  device->GetScaleFactors(x, y);
  EXPECT_DOUBLE_EQ(x, 2000.0 / 1000 / 8128);
  EXPECT_DOUBLE_EQ(y, 1.0 / 8128);
  EXPECT_TRUE(m_Messages.texts.isEmpty());
}

TEST_F(PlotDeviceBase, CommandLineValuesWinOverTheDefinition)
{
  UseArguments({"-x1", "-opage.plt"});
  const std::unique_ptr<cPlotDevice> device =
    CreatePlotDevice(WriteDefinition(kDefinition), "PEN", m_Args->FindOption('x')->Level());
  ASSERT_TRUE(device);
  EXPECT_EQ(Cam().OffsetX, kInch);
  EXPECT_EQ(Cam().OutputFile, "page.plt");
  // The next device reading its definition without a command line takes it.
  UseArguments({});
  ASSERT_TRUE(CreatePlotDevice(WriteDefinition(kDefinition), "PEN", olThreshold));
  EXPECT_EQ(Cam().OffsetX, kInch / 2);
}

TEST_F(PlotDeviceBase, BadDefinitionsAreReportedAndGiveNoDevice)
{
  struct
  {
    const char* section;
    QString message;
  } cases[] = {
    {"[PEN]\nType = PenPlotter\nColor.0 = 1\n", "Unknown parameter or invalid value"},
    {"[PEN]\nType = PenPlotter\nColor.256 = 1\n", "Unknown parameter or invalid value"},
    {"[PEN]\nType = PenPlotter\nColor = 1\n", "Unknown parameter or invalid value"},
    {"[PEN]\nType = PenPlotter\nResX = fast\n", "Unknown parameter or invalid value"},
    {"[PEN]\nType = PenPlotter\nResY = 0\n", "Unknown parameter or invalid value"},
    {"[PEN]\nType = PenPlotter\nWidth = wide\n", "Unknown parameter or invalid value"},
    {"[PEN]\nType = PenPlotter\nPenVelocity = quick\n", "Unknown parameter or invalid value"},
    {"[PEN]\nType = PenPlotter\nColour.1 = 1\n", "Unknown parameter or invalid value"},
    {"[PEN]\nLong = \"x\"\n", "'Type = ...' expected!"},
    {"[PEN]\nType = Laser\n", "Unknown device type: LASER"},
    {"[OTHER]\nType = PenPlotter\n", "Unknown plot device: 'pen'"},
  };
  for (const auto& c : cases)
  {
    m_Messages.Clear();
    EXPECT_FALSE(CreatePlotDevice(WriteDefinition(c.section), "pen", olThreshold)) << c.section;
    ASSERT_EQ(m_Messages.texts.size(), 1) << c.section;
    EXPECT_TRUE(m_Messages.texts[0].endsWith(c.message)) << m_Messages.texts[0].toStdString();
  }
}

TEST_F(PlotDeviceBase, OutputNamesExpandTheirPlaceholders)
{
  const QString dir = TalvoTest::NewTempDir(QStringLiteral("names"));
  const QString drawing = dir + QStringLiteral("/demo.brd");
  struct
  {
    QString output;
    QString suffix;
    QString data;
    QString info;
  } cases[] = {
    {"%N.cmp", ".gpi", dir + "/demo.cmp", dir + "/demo.gpi"},
    {"%N.cmp", "", dir + "/demo.cmp", dir + "/demo.cmp"},
    {"%N.dr#", ".dri", dir + "/demo.dr#", dir + "/demo.dri"},
    {"%D{data}%I{info}.txt", ".gpi", dir + "/data.txt", dir + "/info.txt"},
    {"%%N.txt", "", dir + "/%N.txt", dir + "/%N.txt"},
    {".cmp", "", dir + "/demo.cmp", dir + "/demo.cmp"},
    {"%N-%E", "", dir + "/demo-brd", dir + "/demo-brd"},
    {"%P/sub%D.x", "", dir + "/sub.x", dir + "/sub.x"},
    {"plain", "", dir + "/plain", dir + "/plain"},
  };
  for (const auto& c : cases)
  {
    tFileDevice device;
    device.SetInfoSuffix(c.suffix);
    Cam().OutputFile = c.output;
    ASSERT_TRUE(device.OpenOutput(drawing, nullptr, 0, 0, kInch, kInch)) << c.output.toStdString();
    EXPECT_EQ(device.OutputName(), c.data) << c.output.toStdString();
    EXPECT_EQ(device.InfoFileName(), c.info) << c.output.toStdString();
    device.CloseOutput();
  }
  EXPECT_TRUE(m_Messages.texts.isEmpty()) << m_Messages.texts.join("\n").toStdString();
  // A name ending in # is written with an x.
  EXPECT_TRUE(QFileInfo::exists(dir + "/demo.drx"));
}

TEST_F(PlotDeviceBase, OpeningChecksAreShownAndRefuse)
{
  const QString dir = TalvoTest::NewTempDir(QStringLiteral("checks"));
  const QString drawing = dir + QStringLiteral("/demo.brd");
  // The page size of this base device comes from its definition.
  const auto page = [](const char* width, const char* height) {
    return [=](tCamOptions&, tFileDevice& device) {
      device.HandleEntry("WIDTH", width, QString());
      device.HandleEntry("HEIGHT", height, QString());
    };
  };
  const auto scale = [](double factor) { return [=](tCamOptions& cam, tFileDevice&) { cam.ScaleFactor = factor; }; };
  const auto none = [](tCamOptions&, tFileDevice&) {};
  struct
  {
    std::function<void(tCamOptions&, tFileDevice&)> set;
    QString output;
    bool drill;
    QString message;
  } cases[] = {
    {page("0.1", "0.09"), "x.plt", false, "Page size too small"},
    {scale(0), "x.plt", false, "Scale factor can't be 0"},
    {scale(-0.5), "x.plt", false, "Page limit must be >= 1"},
    {none, "", false, "No output specified!"},
    {none, "%N.%L", false, "Use of '%L' is only allowed with drill devices"},
    {none, "%Ldemo", true, "The output filename must not begin with '%L'"},
    {none, "%X.plt", false, "Unknown placeholder '%X' in output filename"},
    {none, "%n.plt", false, "Unknown placeholder '%n' in output filename"},
    {none, "out.brd", false, "Invalid suffix for output filename: " + dir + "/out.brd"},
    {none, "out.BAT", false, "Invalid suffix for output filename: " + dir + "/out.BAT"},
    {none, "no-such-folder/x.plt", false, ""},
  };
  for (const auto& c : cases)
  {
    UseArguments({});
    m_Messages.Clear();
    tFileDevice device;
    c.set(Cam(), device);
    device.SetDrill(c.drill);
    Cam().OutputFile = c.output;
    EXPECT_FALSE(device.OpenOutput(drawing, nullptr, 0, 0, kInch, kInch)) << c.output.toStdString();
    EXPECT_FALSE(device.OutputFile());
    ASSERT_EQ(m_Messages.texts.size(), 1) << c.output.toStdString();
    if (!c.message.isEmpty())
    {
      EXPECT_EQ(m_Messages.texts[0].toStdString(), c.message.toStdString());
    }
  }
  // A page of 8 x 12 inch is accepted.
  UseArguments({});
  Cam().OutputFile = "x.plt";
  tFileDevice device;
  EXPECT_TRUE(device.OpenOutput(drawing, nullptr, 0, 0, kInch, kInch));
}

TEST_F(PlotDeviceBase, ResetSequenceIsWrittenOnceOnClosing)
{
  const QString dir = TalvoTest::NewTempDir(QStringLiteral("close"));
  tFileDevice device;
  ASSERT_TRUE(device.HandleEntry("INIT", "IN;", QString()));
  ASSERT_TRUE(device.HandleEntry("RESET", "PG;", QString()));
  Cam().OutputFile = dir + "/out.plt";
  ASSERT_TRUE(device.OpenOutput(dir + "/demo.brd", nullptr, 0, 0, kInch, kInch));
  EXPECT_TRUE(device.WriteOutput());
  device.CloseOutput();
  device.CloseOutput();
  EXPECT_EQ(TalvoTest::ReadFile(dir + "/out.plt"), QByteArray("IN;PG;"));
  // A device deleted with its output open leaves the reset out.
  {
    tFileDevice open;
    ASSERT_TRUE(open.HandleEntry("RESET", "PG;", QString()));
    ASSERT_TRUE(open.OpenOutput(dir + "/demo.brd", nullptr, 0, 0, kInch, kInch));
  }
  EXPECT_EQ(TalvoTest::ReadFile(dir + "/out.plt"), QByteArray());
}

TEST_F(PlotDeviceBase, PageLimitFindsTheLargestFittingScale)
{
  const QString dir = TalvoTest::NewTempDir(QStringLiteral("fit"));
  {
    // A drawing that fits keeps scale 1 and asks nothing.
    UseArguments({"-s-1"});
    Cam().OutputFile = dir + "/a.plt";
    tFileDevice device;
    device.SetBoardLike(true);
    ASSERT_TRUE(device.OpenOutput(dir + "/demo.brd", nullptr, 0, 0, 4 * kInch, 4 * kInch));
    EXPECT_EQ(device.Scale(), 1.0);
    EXPECT_TRUE(m_Messages.texts.isEmpty());
  }
  {
    // 30 inch across, measured against the 12 inch page height.
    UseArguments({"-s-1"});
    Cam().OutputFile = dir + "/b.plt";
    m_Messages.Clear();
    tFileDevice device;
    device.SetBoardLike(true);
    ASSERT_TRUE(device.OpenOutput(dir + "/demo.brd", nullptr, 0, 0, 30 * kInch, 4 * kInch));
    const double s = device.Scale();
    EXPECT_GT(s, 0.39);
    EXPECT_LT(s, 0.4);
    EXPECT_DOUBLE_EQ(s, std::floor(s * 1000 + 1e-9) / 1000);
    ASSERT_EQ(m_Messages.texts.size(), 1);
    EXPECT_EQ(m_Messages.texts[0].toStdString(),
              QString("The output will be scaled by %1 to fit on 1 page(s).").arg(s, 0, 'f', 4).toStdString());
    EXPECT_EQ(m_Messages.flags[0], MSG_INFO | MSG_OK | MSG_CANCEL);
  }
  {
    // Cancel in the question gives up silently.
    UseArguments({"-s-1"});
    Cam().OutputFile = dir + "/c.plt";
    m_Messages.Clear();
    m_Messages.answers = {MSG_CANCEL};
    tFileDevice device;
    device.SetBoardLike(true);
    EXPECT_FALSE(device.OpenOutput(dir + "/demo.brd", nullptr, 0, 0, 30 * kInch, 4 * kInch));
    EXPECT_EQ(m_Messages.texts.size(), 1);
  }
  {
    // Offsets that alone need more than the page: no scale fits, which is
    // said, and the search ends.
    UseArguments({"-s-1", "-x20"});
    Cam().OutputFile = dir + "/d.plt";
    m_Messages.Clear();
    tFileDevice device;
    EXPECT_FALSE(device.OpenOutput(dir + "/demo.brd", nullptr, 0, 0, 30 * kInch, 4 * kInch));
    ASSERT_EQ(m_Messages.texts.size(), 1);
    EXPECT_EQ(m_Messages.texts[0].toStdString(), "The drawing doesn't fit on 1 page(s) at any scale");
  }
}

TEST_F(PlotDeviceBase, StatusTextsAndProgress)
{
  TalvoTest::tWindowRecorder window;
  tFileDevice device;
  device.ShowPageStatus("Plot", 0, 1);
  device.ShowPageStatus("Plot", 0, 3);
  device.ShowPageStatus("Plot", 2, 3);
  device.ShowPenStatus("Plot", 0);
  device.ShowPenStatus("Plot", 4);
  EXPECT_EQ(window.statusLine, std::vector<std::string>({"text:Plot", "text:Plot (3 pages)", "text:Plot page 2 of 3",
                                                          "text:Plot", "text:Plot pen 4"}));
  EXPECT_EQ(device.Progress(), 1);
  device.SetProgress(1, 3);
  EXPECT_EQ(device.Progress(), 33);
  device.SetProgress(5, 0);
  EXPECT_EQ(device.Progress(), 33);
}
