// Batch CAM work: the device list, job loading and its errors, the output
// folder, the board, the processor that is not available, and the exit codes
// through the real programs.
#include "batchcam.h"
#include "messagerecorder.h"
#include "messages.h"
#include "talvoopt.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

extern "C" {
int talvo_test_app_kind = 1;
}

using TalvoTest::NewTempDir;
using TalvoTest::ReadFile;
using TalvoTest::RunProgram;
using TalvoTest::WriteFile;

namespace
{
const char* const kUnavailable = "The CAM job processor is not available in this program.";

// A folder with a real board, a broken one, an output folder and a job file;
// messages of the board reader go to a captured console.
class BatchCam : public testing::Test
{
protected:
  void SetUp() override
  {
    dir = NewTempDir("batch");
    board = dir + "/board.brd";
    ASSERT_TRUE(QFile::copy(QStringLiteral(TALVO_TEST_DATA_DIR "/board/roundtrip.brd"), board));
    ASSERT_TRUE(WriteFile(dir + "/broken.brd", "garbage"));
    ASSERT_TRUE(QDir().mkpath(dir + "/out"));
    ASSERT_TRUE(WriteFile(dir + "/job.json", kJob));
  }

  static constexpr const char* kJob = "{\"outputs\": [[\"a.gbr\", \"sub/deep/b.gbr\"], [\"c.txt\"]]}";
  TalvoTest::tConsoleDialogue console{std::string()};
  std::ostringstream& err = console.err;
  QString dir;
  QString board;
};

std::unique_ptr<cArgsTalvo> ParsedArgs(const QStringList& arguments)
{
  auto args = std::make_unique<cArgsTalvo>("banner", "talvo", QStringList{"talvo"} + arguments,
                                           "[filename [layer...]]", QString());
  testing::internal::CaptureStderr();
  const bool ok = args->Parse();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(ok) << err;
  return args;
}
}  // namespace

// Every run ends with code 2; what it reports tells how far it got: the job,
// the output folder and the board are checked, then the processor is found
// missing. Device names other than "CAMJOB" run a plot device, which needs an
// output file first.
TEST_F(BatchCam, JobsAreCheckedThenReportTheMissingProcessor)
{
  struct tCase
  {
    const char* name;
    QString device, boardFile, jobFile, jobText, outputFolder;
    QStringList messages;  // exact, or the first entry only when partial
    bool partial;
    bool driverError;      // the device run's error was shown
  };
  const QString outFolder = dir + "/out";
  const std::vector<tCase> cases = {
    {"no job at all", "CAMJOB", board, QString(), QString(), outFolder, {"error while loading JSON: "}, true, false},
    // A root that is no object is no parse error: the loader adds no text.
    {"job text not an object", "CAMJOB", board, QString(), "[1, 2]", outFolder,
     {"error while loading JSON: ", ""}, false, false},
    {"missing job file, bad text", "CAMJOB", board, dir + "/nofile.json", "{", outFolder,
     {"error while loading JSON: "}, true, false},
    {"missing output folder before the board", "CAMJOB", dir + "/broken.brd", QString(), "{\"outputs\": []}",
     dir + "/no-such-folder", {"Output dir doesn't exist."}, false, false},
    {"output folder is a file", "CAMJOB", board, QString(), "{\"outputs\": []}", board,
     {"Output dir doesn't exist."}, false, false},
    {"bad board", "CAMJOB", dir + "/broken.brd", QString(), "{\"outputs\": []}", outFolder, {"Invalid board"},
     false, false},
    {"no board", "CAMJOB", QString(), QString(), "{\"outputs\": []}", outFolder, {"Invalid board"}, false, false},
    {"job file, real board", "CAMJOB", board, dir + "/job.json", QString(), outFolder, {kUnavailable}, false,
     false},
    {"job text when the file is missing", "CAMJOB", board, dir + "/missing.json", kJob, QString(),
     {kUnavailable}, false, false},
    {"board path is expanded", "CAMJOB", "  " + dir + "/out/../board.brd ", QString(), kJob, outFolder,
     {kUnavailable}, false, false},
    {"lower-case camjob is a device name", "camjob", board, QString(), "{\"outputs\": []}", outFolder, {}, false,
     true},
    {"device name", "GERBER_RS274X", board, QString(), QString(), outFolder, {}, false, true},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    err.str("");
    QStringList messages;
    EXPECT_EQ(RunCamJobFromOptions(c.device, c.boardFile, c.jobFile, c.jobText, c.outputFolder, messages), 2);
    if (c.partial)
    {
      ASSERT_EQ(messages.size(), 2);
      EXPECT_EQ(messages[0], c.messages[0]);
      EXPECT_FALSE(messages[1].isEmpty());
    }
    else
    {
      EXPECT_EQ(messages, c.messages);
    }
    EXPECT_EQ(err.str().find("No output file specified!") != std::string::npos, c.driverError)
      << err.str();
  }
  // Nothing was written for the job's outputs.
  EXPECT_FALSE(QFileInfo::exists(dir + "/out/a.gbr"));
  EXPECT_FALSE(QFileInfo::exists(dir + "/out/sub"));
}

TEST_F(BatchCam, DeviceListEndsTheRunWithCodeTwo)
{
  for (const QStringList& argv : {QStringList{"-d?"}, QStringList{"-X", "-d?", "board.brd"}})
  {
    SCOPED_TRACE(argv.join(' ').toStdString());
    auto args = ParsedArgs(argv);
    int code = -1;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(RunBatchWork(*args, code));
    const std::string error = testing::internal::GetCapturedStderr();
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 2);
    EXPECT_EQ(output, "");
    // No device definition file in the installation.
    EXPECT_NE(error.find("Can't locate file 'talvo.def'"), std::string::npos) << error;
  }
}

TEST_F(BatchCam, WithoutExecuteOptionStartUpGoesOn)
{
  auto args = ParsedArgs({"-dCAMJOB", board});
  int code = 7;
  EXPECT_FALSE(RunBatchWork(*args, code));
  EXPECT_EQ(code, 7);
  EXPECT_EQ(err.str(), "");
}

TEST_F(BatchCam, BatchRunShowsJoinedMessagesAndStoresTheCode)
{
  struct tCase
  {
    QStringList argv;
    std::string shown;
  };
  const std::vector<tCase> cases = {
    {{"-X", "-dCAMJOB", "-g{\"outputs\":[]}", "-o" + dir + "/none", board}, "Output dir doesn't exist."},
    {{"-X", "-dCAMJOB", "-g[1]", "-o" + dir + "/out", board}, "error while loading JSON: \n"},
    {{"-X", "-dCAMJOB", "-j" + dir + "/job.json", "-o" + dir + "/out", board}, kUnavailable},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.argv.join(' ').toStdString());
    err.str("");
    auto args = ParsedArgs(c.argv);
    int code = -1;
    EXPECT_TRUE(RunBatchWork(*args, code));
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.str().find(c.shown), std::string::npos) << err.str();
  }
}

// A device definition file found in the current folder: the device list and
// a device run that plots the board's layer into the output file.
TEST_F(BatchCam, DeviceRunPlotsTheLayersThroughTheDefinedDevice)
{
  const QString work = NewTempDir("devices");
  ASSERT_TRUE(WriteFile(work + "/talvo.def",
                        "[PEN]\nType = PenPlotter\nLong = \"Test plotter\"\nInit = \"IN;\"\nReset = \"SP0;\"\n"
                        "Move = \"PU%d,%d;\"\nDraw = \"PD%d,%d;\"\n\n[OTHER]\nType = Generic\n"));
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(work));
  {
    auto args = ParsedArgs({"-d?"});
    int code = -1;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(RunBatchWork(*args, code));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Available CAM device drivers:\n\nOTHER            \nPEN              Test plotter\n");
    EXPECT_EQ(code, 2);
  }
  struct tCase
  {
    QStringList argv;
    int code;
    std::string shown;
  };
  const std::vector<tCase> cases = {
    {{"-X", "-dPEN", "-o" + work + "/top.plt", board, "1"}, 0, ""},
    {{"-X", "-dPEN", "-o" + work + "/top.plt", board, "Dim"}, 0, ""},
    {{"-X", "-dPEN", "-o" + work + "/x.plt", board, "nosuchlayer"}, 2, "Unknown layer: nosuchlayer"},
    {{"-X", "-dPEN", "-o" + work + "/x.plt", board}, 2, "No layers specified!"},
    {{"-X", "-dPEN", board, "1"}, 2, "No output file specified!"},
    {{"-X", "-dNONE", "-o" + work + "/x.plt", board, "1"}, 2, "Unknown plot device: 'NONE'"},
    {{"-X", "-dOTHER", "-o" + work + "/x.plt", board, "1"}, 2, "Unknown device type: GENERIC"},
    {{"-X", "-dPEN", "-o" + work + "/x.plt"}, 2, "No board or schematic file loaded!"},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.argv.join(' ').toStdString());
    err.str("");
    auto args = ParsedArgs(c.argv);
    int code = -1;
    EXPECT_TRUE(RunBatchWork(*args, code));
    EXPECT_EQ(code, c.code) << err.str();
    if (!c.shown.empty())
    {
      EXPECT_NE(err.str().find(c.shown), std::string::npos) << err.str();
    }
  }
  QDir::setCurrent(previous);
  const QByteArray plotted = ReadFile(work + "/top.plt");
  EXPECT_TRUE(plotted.startsWith("IN;PU")) << plotted.constData();
  EXPECT_TRUE(plotted.endsWith("SP0;")) << plotted.constData();
  EXPECT_FALSE(QFileInfo::exists(work + "/x.plt"));
}

// ---------------------------------------------------------------------------
// Through the real programs

TEST(BatchCamEndToEnd, ExitCodesAndMessages)
{
  const QString dir = NewTempDir("e2e");
  struct tCase
  {
    QString program;
    QStringList args;
    QByteArray err;
  };
  const std::vector<tCase> cases = {
    {"talvocon", {"-X", "-dCAMJOB"}, "error while loading JSON: "},
    {"talvocon", {"-X", "-dCAMJOB", "-g{\"a\":1}", "-o" + dir + "/missing", dir + "/b.brd"},
     "Output dir doesn't exist."},
    {"talvocon", {"-d?"}, QByteArray()},
    {"talvo", {"-d?"}, QByteArray()},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE((c.program + " " + c.args.join(' ')).toStdString());
    const auto r = RunProgram(c.program, c.args, QByteArray(), QProcessEnvironment(), 20000);
    EXPECT_FALSE(r.timedOut);
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(c.err)) << r.err.constData();
  }
}
