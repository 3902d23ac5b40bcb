// Batch CAM work: the device list, job loading and its errors, the output
// folder, the exporters' folders and order, and the exit codes through the
// real programs.
#include "batchcam.h"
#include "talvoopt.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

#include <cstdio>
#include <memory>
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
// A drawing stand-in: the reader accepts files whose content is "board".
struct tFakeDrawing
{
  QString path;
};

class cFakeDrawingFiles : public cDrawingFileServices
{
public:
  oDrawing* ReadDrawingFile(const QString& path, int flag1, int flag2) override
  {
    reads << path;
    flags = {flag1, flag2};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.readAll() != "board")
      return nullptr;
    ++open;
    return reinterpret_cast<oDrawing*>(new tFakeDrawing{path});
  }
  QString DrawingFileName(const oDrawing* drawing) override
  {
    return reinterpret_cast<const tFakeDrawing*>(drawing)->path;
  }
  void DeleteDrawing(oDrawing* drawing) override
  {
    delete reinterpret_cast<tFakeDrawing*>(drawing);
    --open;
  }

  QStringList reads;
  std::vector<int> flags;
  int open = 0;
};

// Writes one file below the job's folder; notes whether its folder was
// there when it ran.
class cFakeExporter : public CamExporter::ICamExporter
{
public:
  cFakeExporter(const QString& path, QStringList* log) : path(path), log(log) {}
  QStringList OutputPaths() const override { return {path}; }
  bool Export() override
  {
    const bool folderThere = QFileInfo(QFileInfo(path).absolutePath()).isDir();
    log->append((folderThere ? "wrote " : "no folder ") + path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
      return false;
    file.write("output");
    return true;
  }

private:
  QString path;
  QStringList* log;
};

// Job: {"outputs": [["a.gbr", "sub/b.gbr"], ["c.txt"]]}; anything else
// fails with one error text.
class cFakeJob : public iJsonCamJob
{
public:
  cFakeJob(const QString& folder, QStringList* log) : folder(folder), log(log) {}
  void SetDrawing(oDrawing* d) override { drawing = d; }
  bool Load(const QJsonObject& job) override
  {
    if (!job.value("outputs").isArray() || !drawing)
      return false;
    for (const QJsonValue& output : job.value("outputs").toArray())
    {
      CamExporter::tExporterList list;
      for (const QJsonValue& name : output.toArray())
        list << std::make_shared<cFakeExporter>(folder + "/" + name.toString(), log);
      outputs << list;
    }
    return true;
  }
  QStringList GetErrors() const override { return {"job has no outputs", "second error"}; }
  QList<CamExporter::tExporterList> GetOutputs() const override { return outputs; }

private:
  QString folder;
  QStringList* log;
  oDrawing* drawing = nullptr;
  QList<CamExporter::tExporterList> outputs;
};

class cFakeCam : public cCamProcessorServices
{
public:
  bool ListCamDevices() override
  {
    ++lists;
    fputs("Available CAM device drivers:\nGERBER  fake\n", stdout);
    fflush(stdout);
    return true;
  }
  int RunCamDeviceJob() override
  {
    ++deviceJobs;
    return deviceResult;
  }
  std::unique_ptr<iJsonCamJob> CreateJsonCamJob(const QString& outputFolder) override
  {
    folders << outputFolder;
    return std::make_unique<cFakeJob>(outputFolder, &log);
  }

  int lists = 0;
  int deviceJobs = 0;
  int deviceResult = 0;
  QStringList folders;
  QStringList log;
};

class BatchCam : public testing::Test
{
protected:
  void SetUp() override
  {
    SetCamProcessorServices(&cam);
    SetDrawingFileServices(&drawings);
    dir = NewTempDir("batch");
    board = dir + "/board.brd";
    ASSERT_TRUE(WriteFile(board, "board"));
    ASSERT_TRUE(WriteFile(dir + "/broken.brd", "garbage"));
    ASSERT_TRUE(QDir().mkpath(dir + "/out"));
    ASSERT_TRUE(WriteFile(dir + "/job.json", kJob));
  }
  void TearDown() override
  {
    SetCamProcessorServices(nullptr);
    SetDrawingFileServices(nullptr);
    EXPECT_EQ(drawings.open, 0);
  }

  static constexpr const char* kJob = "{\"outputs\": [[\"a.gbr\", \"sub/deep/b.gbr\"], [\"c.txt\"]]}";
  cFakeCam cam;
  cFakeDrawingFiles drawings;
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

TEST_F(BatchCam, JobFailures)
{
  struct tCase
  {
    const char* name;
    QString device, boardFile, jobFile, jobText, outputFolder;
    int result;
    QStringList messages;  // exact, or the first entry only when partial
    bool partial;
    int reads;
    int deviceJobs;
  };
  const QString out = dir + "/out";
  const std::vector<tCase> cases = {
    {"no job at all", "CAMJOB", board, QString(), QString(), out, 2,
     {"error while loading JSON: "}, true, 0, 0},
    // A root that is no object is no parse error: the loader adds no text.
    {"job text not an object", "CAMJOB", board, QString(), "[1, 2]", out, 2,
     {"error while loading JSON: ", ""}, false, 0, 0},
    {"missing job file, bad text", "CAMJOB", board, dir + "/nofile.json", "{", out, 2,
     {"error while loading JSON: "}, true, 0, 0},
    {"missing output folder before the board", "CAMJOB", dir + "/broken.brd", QString(),
     "{\"outputs\": []}", dir + "/no-such-folder", 2, {"Output dir doesn't exist."}, false, 0, 0},
    {"output folder is a file", "CAMJOB", board, QString(), "{\"outputs\": []}", board, 2,
     {"Output dir doesn't exist."}, false, 0, 0},
    {"bad board", "CAMJOB", dir + "/broken.brd", QString(), "{\"outputs\": []}", out, 2,
     {"Invalid board"}, false, 1, 0},
    {"no board", "CAMJOB", QString(), QString(), "{\"outputs\": []}", out, 2, {"Invalid board"},
     false, 1, 0},
    {"job does not load", "CAMJOB", board, QString(), "{\"title\": \"x\"}", out, 2,
     {"job has no outputs", "second error"}, false, 1, 0},
    {"lower-case camjob is a device name", "camjob", board, QString(), "{\"outputs\": []}", out,
     0, {}, false, 0, 1},
    {"device name", "GERBER_RS274X", board, QString(), QString(), out, 0, {}, false, 0, 1},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    cam.deviceJobs = 0;
    drawings.reads.clear();
    QStringList messages;
    const int result = RunCamJobFromOptions(c.device, c.boardFile, c.jobFile, c.jobText,
                                            c.outputFolder, messages);
    EXPECT_EQ(result, c.result);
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
    EXPECT_EQ(drawings.reads.size(), c.reads);
    EXPECT_EQ(cam.deviceJobs, c.deviceJobs);
    EXPECT_TRUE(cam.log.isEmpty());
  }
}

TEST_F(BatchCam, DeviceJobResultBecomesTwoOnFailure)
{
  cam.deviceResult = 5;
  QStringList messages;
  EXPECT_EQ(RunCamJobFromOptions("PS", board, QString(), QString(), QString(), messages), 2);
  EXPECT_TRUE(messages.isEmpty());
}

TEST_F(BatchCam, JobRunsExportersInOrderAfterMakingTheirFolders)
{
  struct tCase
  {
    const char* name;
    QString jobFile;
    QString jobText;
    QString outputFolder;
    QString expectedFolder;
  };
  const std::vector<tCase> cases = {
    {"job file", dir + "/job.json", QString(), dir + "/out", dir + "/out"},
    {"job text when the file is missing", dir + "/missing.json", kJob, dir + "/out",
     dir + "/out"},
    {"empty output folder: next to the board", QString(), kJob, QString(), dir},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    QDir(dir + "/out/sub").removeRecursively();
    QDir(dir + "/sub").removeRecursively();
    cam.log.clear();
    cam.folders.clear();
    QStringList messages;
    EXPECT_EQ(RunCamJobFromOptions("CAMJOB", board, c.jobFile, c.jobText, c.outputFolder,
                                   messages),
              0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(cam.folders, QStringList{c.expectedFolder});
    EXPECT_EQ(drawings.reads, QStringList{board});
    EXPECT_EQ(drawings.flags, (std::vector<int>{1, 0}));
    drawings.reads.clear();
    const QString f = c.expectedFolder;
    EXPECT_EQ(cam.log, (QStringList{"wrote " + f + "/a.gbr", "wrote " + f + "/sub/deep/b.gbr",
                                    "wrote " + f + "/c.txt"}));
    EXPECT_EQ(ReadFile(f + "/sub/deep/b.gbr"), "output");
  }
}

TEST_F(BatchCam, BoardPathIsExpanded)
{
  QStringList messages;
  const QString messy = "  " + dir + "/out/../board.brd ";
  EXPECT_EQ(RunCamJobFromOptions("CAMJOB", messy, QString(), kJob, dir + "/out", messages), 0);
  EXPECT_EQ(drawings.reads, QStringList{board});
}

TEST_F(BatchCam, DeviceListEndsTheRunWithCodeTwo)
{
  for (const QStringList& argv : {QStringList{"-d?"}, QStringList{"-X", "-d?", "board.brd"}})
  {
    SCOPED_TRACE(argv.join(' ').toStdString());
    cam.lists = 0;
    auto args = ParsedArgs(argv);
    int code = -1;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(RunBatchWork(*args, code));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 2);
    EXPECT_EQ(cam.lists, 1);
    EXPECT_EQ(cam.deviceJobs, 0);
    EXPECT_NE(out.find("Available CAM device drivers:"), std::string::npos);
  }
}

TEST_F(BatchCam, WithoutExecuteOptionStartUpGoesOn)
{
  auto args = ParsedArgs({"-dCAMJOB", board});
  int code = 7;
  EXPECT_FALSE(RunBatchWork(*args, code));
  EXPECT_EQ(code, 7);
  EXPECT_EQ(cam.folders.size(), 0);
}

TEST_F(BatchCam, BatchRunShowsJoinedMessagesAndStoresTheCode)
{
  struct tCase
  {
    QStringList argv;
    int code;
    std::string shown;
  };
  const std::vector<tCase> cases = {
    {{"-X", "-dCAMJOB", "-g{\"outputs\":[]}", "-o" + dir + "/none", board}, 2,
     "Output dir doesn't exist."},
    {{"-X", "-dCAMJOB", "-g{\"title\":1}", "-o" + dir + "/out", board}, 2,
     "job has no outputs\nsecond error"},
    {{"-X", "-dCAMJOB", "-j" + dir + "/job.json", "-o" + dir + "/out", board}, 0, ""},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.argv.join(' ').toStdString());
    auto args = ParsedArgs(c.argv);
    int code = -1;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(RunBatchWork(*args, code));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, c.code);
    if (c.shown.empty())
      EXPECT_EQ(err, "");
    else
      EXPECT_NE(err.find(c.shown), std::string::npos) << err;
  }
}

TEST(BatchCamUnavailable, MissingServicesFailWithoutPretending)
{
  SetCamProcessorServices(nullptr);
  SetDrawingFileServices(nullptr);
  const QString dir = NewTempDir("unavailable");
  ASSERT_TRUE(WriteFile(dir + "/b.brd", "board"));

  QStringList messages;
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunCamJobFromOptions("GERBER", dir + "/b.brd", QString(), QString(), QString(),
                                 messages),
            2);
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");

  messages.clear();
  EXPECT_EQ(RunCamJobFromOptions("CAMJOB", dir + "/b.brd", QString(), "{\"a\":1}", dir, messages),
            2);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_NE(messages[0], "Invalid board");

  auto args = ParsedArgs({"-d?"});
  int code = 0;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_TRUE(RunBatchWork(*args, code));
  const std::string err = testing::internal::GetCapturedStderr();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 2);
  EXPECT_EQ(out, "");
  EXPECT_NE(err, "");
}

TEST(BatchCamCollection, MakeFolderCreatesMissingParents)
{
  const QString dir = NewTempDir("folders");
  EXPECT_TRUE(CamExporter::cExporterCollection::MakeFolder(dir + "/a/b/c/file.gbr"));
  EXPECT_TRUE(QFileInfo(dir + "/a/b/c").isDir());
  EXPECT_TRUE(CamExporter::cExporterCollection::MakeFolder(dir + "/a/file.gbr"));
  ASSERT_TRUE(WriteFile(dir + "/plain", "x"));
  EXPECT_FALSE(CamExporter::cExporterCollection::MakeFolder(dir + "/plain/file.gbr"));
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
