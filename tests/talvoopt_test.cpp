// The programs' option set: defaults, values and rejections of the 33
// options, plain arguments, the usage listing, the CAM option record, and the
// same behaviour through the real console program.
#include "talvoopt.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QProcessEnvironment>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

extern "C" {
int talvo_test_app_kind = 1;
}

using TalvoTest::NewTempDir;
using TalvoTest::RunProgram;
using TalvoTest::WriteFile;

namespace
{
constexpr int32_t kInch = 8128000;
constexpr int32_t kMm = 320000;

std::unique_ptr<cArgsTalvo> MakeArgs(const QStringList& arguments)
{
  return std::make_unique<cArgsTalvo>("Talvo banner", "talvo",
                                      QStringList{"/opt/talvo/bin/talvo"} + arguments,
                                      "[filename [layer...]]", "TALVO");
}

struct tParse
{
  bool ok = false;
  std::string out;
  std::string err;
};

tParse RunParse(cArgsTalvo& args)
{
  tParse result;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  result.ok = args.Parse();
  result.err = testing::internal::GetCapturedStderr();
  result.out = testing::internal::GetCapturedStdout();
  return result;
}
}  // namespace

TEST(ProgramOptions, Defaults)
{
  auto args = MakeArgs({});
  ASSERT_TRUE(RunParse(*args).ok);
  const tCamOptions& cam = args->CamOptions;
  EXPECT_TRUE(cam.PositiveCoordinates);
  EXPECT_TRUE(cam.FillPads);
  EXPECT_TRUE(cam.OptimizePenMovement);
  EXPECT_FALSE(cam.QuickPlot);
  EXPECT_FALSE(cam.EmulateApertures);
  EXPECT_FALSE(cam.MirrorOutput);
  EXPECT_FALSE(cam.RotateOutput);
  EXPECT_FALSE(cam.UpsideDown);
  EXPECT_EQ(cam.PageHeight, 12 * kInch);
  EXPECT_EQ(cam.PageWidth, 8 * kInch);
  EXPECT_EQ(cam.PenDiameter, 0);
  EXPECT_EQ(cam.OffsetX, 0);
  EXPECT_EQ(cam.OffsetY, 0);
  EXPECT_EQ(cam.ScaleFactor, 1.0);
  EXPECT_EQ(cam.PenVelocity, 0.0);
  EXPECT_EQ(cam.DrillTolerancePlus, 0.0);
  EXPECT_FALSE(args->ExecuteCam);
  EXPECT_FALSE(args->NoPrompts);
  EXPECT_EQ(args->ScriptFile, "talvo.scr");
  for (const QString* text : std::vector<const QString*>{&args->AssemblyVariant, &args->UserSettings, &args->Command,
                              &args->FileName, &cam.WheelFile, &cam.RackFile, &cam.CamJob,
                              &cam.OutputFile, &cam.GerberX2Config, &cam.GerberX2ConfigFile,
                              &cam.OutputFolder})
    EXPECT_TRUE(text->isNull());
  EXPECT_EQ(args->LayerCount(), 0);

  // The pen table: spot checks across its ranges; entry 255 stays 0.
  struct tPen
  {
    int layer;
    int pen;
  };
  for (const tPen& p : std::vector<tPen>{{0, 0},  {1, 1},  {2, 2},   {15, 1},  {16, 2},  {17, 6},
                                         {18, 6}, {19, 4}, {20, 8},  {32, 8},  {33, 4},  {35, 1},
                                         {39, 3}, {41, 1}, {42, 2},  {43, 6},  {45, 8},  {46, 5},
                                         {49, 8}, {50, 1}, {90, 1},  {91, 4},  {92, 2},  {93, 4},
                                         {94, 3}, {95, 6}, {96, 6},  {97, 1},  {254, 1}, {255, 0}})
  {
    SCOPED_TRACE(p.layer);
    EXPECT_EQ(cam.LayerPens[p.layer], p.pen);
  }
}

TEST(ProgramOptions, AcceptedValues)
{
  struct tCase
  {
    QStringList args;
    std::function<bool(const cArgsTalvo&)> check;
  };
  const std::vector<tCase> cases = {
    {{"-h10"}, [](const cArgsTalvo& a) { return a.CamOptions.PageHeight == 81280000; }},
    {{"-h10inch"}, [](const cArgsTalvo& a) { return a.CamOptions.PageHeight == 81280000; }},
    {{"-h254mm"}, [](const cArgsTalvo& a) { return a.CamOptions.PageHeight == 81280000; }},
    {{"-w", "1000mil"}, [](const cArgsTalvo& a) { return a.CamOptions.PageWidth == kInch; }},
    {{"-p10mm"}, [](const cArgsTalvo& a) { return a.CamOptions.PenDiameter == 10 * kMm; }},
    {{"-p0.5"}, [](const cArgsTalvo& a) { return a.CamOptions.PenDiameter == kMm / 2; }},
    {{"-x-1", "-y2.5"},
     [](const cArgsTalvo& a) {
       return a.CamOptions.OffsetX == -kInch && a.CamOptions.OffsetY == 20320000;
     }},
    {{"-E0.1"},
     [](const cArgsTalvo& a) {
       return a.CamOptions.DrillTolerancePlus == 0.1 && a.CamOptions.DrillToleranceMinus == 0.1;
     }},
    {{"-E+0.2"},
     [](const cArgsTalvo& a) {
       return a.CamOptions.DrillTolerancePlus == 0.2 && a.CamOptions.DrillToleranceMinus == 0;
     }},
    {{"-E-0.05"},
     [](const cArgsTalvo& a) {
       return a.CamOptions.DrillToleranceMinus == 0.05 && a.CamOptions.DrillTolerancePlus == 0;
     }},
    {{"-D0.3", "-F-1"},
     [](const cArgsTalvo& a) {
       const tCamOptions& c = a.CamOptions;
       return c.DrawToleranceMinus == 0.3 && c.DrawTolerancePlus == 0.3 &&
              c.FlashToleranceMinus == 1 && c.FlashTolerancePlus == 0 &&
              c.DrillTolerancePlus == 0;
     }},
    {{"-P16=3", "-P255=7"},
     [](const cArgsTalvo& a) {
       return a.CamOptions.LayerPens[16] == 3 && a.CamOptions.LayerPens[255] == 7 &&
              a.CamOptions.LayerPens[15] == 1;
     }},
    {{"-s-2.5", "-v1e3"},
     [](const cArgsTalvo& a) {
       return a.CamOptions.ScaleFactor == -2.5 && a.CamOptions.PenVelocity == 1000;
     }},
    {{"-d?"}, [](const cArgsTalvo& a) { return a.CamOptions.CamJob == "?"; }},
    {{"-d", "CAMJOB", "-o", "out dir", "-j", "job.cam", "-g", "{}"},
     [](const cArgsTalvo& a) {
       const tCamOptions& c = a.CamOptions;
       return c.CamJob == "CAMJOB" && c.OutputFile == "out dir" &&
              c.GerberX2ConfigFile == "job.cam" && c.GerberX2Config == "{}";
     }},
    {{"-Wwheel.whl", "-Rrack.drl", "-Avar", "-Uuser.rc", "-C", ""},
     [](const cArgsTalvo& a) {
       return a.CamOptions.WheelFile == "wheel.whl" && a.CamOptions.RackFile == "rack.drl" &&
              a.AssemblyVariant == "var" && a.UserSettings == "user.rc" && a.Command.isEmpty() &&
              !a.Command.isNull();
     }},
    {{"-XNcfqOemru"},
     [](const cArgsTalvo& a) {
       const tCamOptions& c = a.CamOptions;
       return a.ExecuteCam && a.NoPrompts && c.PositiveCoordinates && c.FillPads &&
              c.QuickPlot && c.OptimizePenMovement && c.EmulateApertures && c.MirrorOutput &&
              c.RotateOutput && c.UpsideDown;
     }},
    {{"-c-f-O-"},
     [](const cArgsTalvo& a) {
       const tCamOptions& c = a.CamOptions;
       return !c.PositiveCoordinates && !c.FillPads && !c.OptimizePenMovement;
     }},
    {{"board.brd", "Top", "Bottom"},
     [](const cArgsTalvo& a) {
       return a.FileName == "board.brd" && a.Layers == QList<QByteArray>{"Top", "Bottom"} &&
              a.LayerCount() == 2;
     }},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    auto args = MakeArgs(c.args);
    const tParse r = RunParse(*args);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(c.check(*args));
  }
}

TEST(ProgramOptions, RejectedValues)
{
  struct tCase
  {
    QStringList args;
    std::string err;
  };
  const std::vector<tCase> cases = {
    {{"-h0.5"}, "Parameter for option -h must be >= 1000.0mil\n"},
    {{"-w0"}, "Parameter for option -w must be >= 1000.0mil\n"},
    {{"-p11mm"}, "Parameter for option -p must be in the range 0.0mil...10.0mm\n"},
    {{"-p-1mil"}, "Parameter for option -p must be in the range 0.0mil...10.0mm\n"},
    {{"-E2"}, "Parameter for option -E must be in the range -1...1\n"},
    {{"-D-1.5"}, "Parameter for option -D must be in the range -1...1\n"},
    {{"-v-1"}, "Parameter for option -v must be >= 0\n"},
    {{"-P0=1"},
     "Index for option -P must be in the range 1...255\ninvalid parameter for option -P: 0=1\n"},
    {{"-P256=1"},
     "Index for option -P must be in the range 1...255\n"
     "invalid parameter for option -P: 256=1\n"},
    {{"-P1=300"}, "Parameter for option -P must be in the range 0...255\n"},
    {{"-P12"}, "invalid parameter for option -P: 12\n"},
    {{"-P=3"}, "invalid parameter for option -P: =3\n"},
    {{"-P4=x"}, "invalid parameter for option -P: x\n"},
    {{"-hx"}, "invalid parameter for option -h: x\n"},
    {{"-sabc"}, "invalid parameter for option -s: abc\n"},
    {{"-s1e999"}, "Parameter for option -s must be <= 1.79769e+308\n"},
    {{"-Sno-such.scr"}, "Can't open 'no-such.scr'\n"},
    {{"-a"}, ""},
    {{"-X", "-t", "-N"}, ""},
    {{"-Xa"}, ""},
    {{"-Q"}, "Unknown option: -Q\n"},
    {{"-o"}, "Missing parameter for option -o\n"},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    auto args = MakeArgs(c.args);
    const tParse r = RunParse(*args);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
}

TEST(ProgramOptions, RejectedValueKeepsTheTarget)
{
  for (const QString& bad : {QString("-P16=999"), QString("-h0.5")})
  {
    SCOPED_TRACE(bad.toStdString());
    auto args = MakeArgs({"-P16=3", "-h20", bad});
    EXPECT_FALSE(RunParse(*args).ok);
    EXPECT_EQ(args->CamOptions.LayerPens[16], 3);
    EXPECT_EQ(args->CamOptions.PageHeight, 20 * kInch);
  }
}

TEST(ProgramOptions, ScriptFileMustBeReadable)
{
  const QString dir = NewTempDir("script");
  ASSERT_TRUE(WriteFile(dir + "/start.scr", "GRID MM;\n"));
  auto ok = MakeArgs({"-S" + dir + "/start.scr"});
  EXPECT_TRUE(RunParse(*ok).ok);
  EXPECT_EQ(ok->ScriptFile, dir + "/start.scr");

  auto folder = MakeArgs({"-S", dir});
  const tParse r = RunParse(*folder);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.err, ("Can't open '" + dir + "'\n").toStdString());
  EXPECT_EQ(folder->ScriptFile, "talvo.scr");
}

TEST(ProgramOptions, UsageListsAllOptionsInTwoColumns)
{
  auto args = MakeArgs({"-X", "-c-", "-?"});
  const tParse r = RunParse(*args);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.err, "");
  const QStringList lines = QString::fromStdString(r.out).split('\n');
  ASSERT_EQ(lines.size(), 2 + 17 + 1);
  EXPECT_EQ(lines[0], "Talvo banner");
  EXPECT_EQ(lines[1], "Syntax: talvo [options] [filename [layer...]]");
  const QString left = "ACDEFNOPRSUWXacde";
  const QString right = "fghjmopqrstuvwxy";
  for (int row = 0; row < 17; ++row)
  {
    SCOPED_TRACE(row);
    const QString line = lines[2 + row];
    EXPECT_EQ(line.mid(0, 4), QString("  -") + left[row]);
    if (row == 16)
    {
      EXPECT_EQ(line.size(), 1 + 38);
    }
    else if (row != 15)  // the long description of -d pushes its right column
    {
      EXPECT_EQ(line.mid(40, 2), QString("-") + right[row]);
    }
  }
  // Exact rows: flag hints show the current state, -X and -c- already applied.
  const std::vector<std::pair<int, QString>> exact = {
    {0, "  -Axxx  Assembly variant               -f+    Fill pads                     "},
    {6, "  -O+    Optimize pen movement          -pxxx  Pen diameter (mm)             "},
    {12, "  -X+    eXecute CAM processor          -vxxx  pen Velocity                  "},
    {13, "  -a     obsolete                       -wxxx  page Width (inch)             "},
    {14, "  -c-    positive Coordinates           -xxxx  offset X (inch)               "},
    {15, "  -dxxx  CAMJOB to run a JSON CAM job or a legacy device name (-d? for legacy DEVICE "
         "list) -yxxx  offset Y (inch)               "},
    {16, "  -e-    Emulate apertures             "},
  };
  for (const auto& e : exact)
    EXPECT_EQ(lines[2 + e.first], e.second);
}

TEST(CamOptions, CopyKeepsTheGerberTexts)
{
  auto args = MakeArgs({"-h20", "-P3=9", "-Wa.whl", "-Rb.drl", "-dDEV", "-oout", "-g{\"a\":1}",
                        "-jjob.json"});
  ASSERT_TRUE(RunParse(*args).ok);
  args->CamOptions.OutputFolder = "folder";
  tCamOptions copy;
  copy.GerberX2Config = "keep config";
  copy.GerberX2ConfigFile = "keep file";
  copy = args->CamOptions;
  EXPECT_EQ(copy.PageHeight, 20 * kInch);
  EXPECT_EQ(copy.LayerPens[3], 9);
  EXPECT_TRUE(copy.FillPads);
  EXPECT_EQ(copy.WheelFile, "a.whl");
  EXPECT_EQ(copy.RackFile, "b.drl");
  EXPECT_EQ(copy.CamJob, "DEV");
  EXPECT_EQ(copy.OutputFile, "out");
  EXPECT_EQ(copy.OutputFolder, "folder");
  EXPECT_EQ(copy.GerberX2Config, "keep config");
  EXPECT_EQ(copy.GerberX2ConfigFile, "keep file");
  EXPECT_EQ(copy.Checksum(), args->CamOptions.Checksum());
}

TEST(CamOptions, ChecksumCoversFieldsAndTextsButNotPadding)
{
  tCamOptions zero;
  EXPECT_EQ(zero.Checksum(), 0u);

  tCamOptions base;
  base.PageHeight = 12 * kInch;
  base.LayerPens[7] = 3;
  base.ScaleFactor = 1.0;
  base.WheelFile = "w";
  const uint32_t reference = base.Checksum();

  // The same values in a record whose gaps between fields hold other bytes.
  alignas(tCamOptions) unsigned char storage[sizeof(tCamOptions)];
  tCamOptions* dirty = new (storage) tCamOptions;
  memset(static_cast<tCamPlainOptions*>(dirty), 0xA5, sizeof(tCamPlainOptions));
  dirty->PositiveCoordinates = false;
  dirty->FillPads = false;
  dirty->QuickPlot = false;
  dirty->PageHeight = base.PageHeight;
  dirty->PageWidth = 0;
  memcpy(dirty->LayerPens, base.LayerPens, sizeof(base.LayerPens));
  dirty->OptimizePenMovement = false;
  dirty->PenDiameter = 0;
  dirty->ScaleFactor = 1.0;
  dirty->OffsetX = dirty->OffsetY = 0;
  dirty->PenVelocity = 0;
  dirty->DrawToleranceMinus = dirty->DrawTolerancePlus = 0;
  dirty->FlashToleranceMinus = dirty->FlashTolerancePlus = 0;
  dirty->EmulateApertures = false;
  dirty->DrillToleranceMinus = dirty->DrillTolerancePlus = 0;
  dirty->MirrorOutput = dirty->RotateOutput = dirty->UpsideDown = false;
  dirty->WheelFile = "w";
  EXPECT_EQ(dirty->Checksum(), reference);
  dirty->~tCamOptions();

  struct tChange
  {
    const char* name;
    std::function<void(tCamOptions&)> change;
    bool changesChecksum;
  };
  const std::vector<tChange> changes = {
    {"UpsideDown", [](tCamOptions& c) { c.UpsideDown = true; }, true},
    {"LayerPens[255]", [](tCamOptions& c) { c.LayerPens[255] = 1; }, true},
    {"DrillTolerancePlus", [](tCamOptions& c) { c.DrillTolerancePlus = 0.1; }, true},
    {"RackFile", [](tCamOptions& c) { c.RackFile = "r"; }, true},
    {"CamJob", [](tCamOptions& c) { c.CamJob = "CAMJOB"; }, true},
    {"OutputFile", [](tCamOptions& c) { c.OutputFile = "o"; }, true},
    {"GerberX2Config", [](tCamOptions& c) { c.GerberX2Config = "{}"; }, false},
    {"GerberX2ConfigFile", [](tCamOptions& c) { c.GerberX2ConfigFile = "j"; }, false},
    {"OutputFolder", [](tCamOptions& c) { c.OutputFolder = "f"; }, false},
  };
  for (const tChange& c : changes)
  {
    SCOPED_TRACE(c.name);
    tCamOptions changed(base);
    c.change(changed);
    EXPECT_EQ(changed.Checksum() != reference, c.changesChecksum);
  }
}

TEST(CamOptions, ChecksumOfOneByte)
{
  // Only the first byte set: each later byte shifts the sum left by one bit.
  tCamOptions c;
  c.PositiveCoordinates = true;
  uint32_t expected = 1;
  const size_t bytes = sizeof(tCamPlainOptions);
  for (size_t i = 1; i < bytes; ++i)
  {
    expected <<= 1;
    if (expected & 0x80000000u)
      expected ^= 0x80000001u;
  }
  EXPECT_EQ(c.Checksum(), expected);
}

TEST(ProgramOptions, GlobalOptionSet)
{
  EXPECT_EQ(TalvoArgs(), nullptr);
  {
    auto args = MakeArgs({});
    SetTalvoArgs(args.get());
    EXPECT_EQ(TalvoArgs(), args.get());
  }
  // Deleting the published set clears the pointer.
  EXPECT_EQ(TalvoArgs(), nullptr);
}

// ---------------------------------------------------------------------------
// Through the real console program

TEST(ProgramOptionsEndToEnd, RejectedCommandLinesEndWithCodeTwo)
{
  struct tCase
  {
    QStringList args;
    QByteArray err;
  };
  const std::vector<tCase> cases = {
    {{"-Q"}, "Unknown option: -Q\n"},
    {{"-d"}, "Missing parameter for option -d\n"},
    {{"-h0.5"}, "Parameter for option -h must be >= 1000.0mil\n"},
    {{"-P0=1"}, "Index for option -P must be in the range 1...255\n"},
    {{"@/no/such/file"}, "Can't open argument file '/no/such/file'\n"},
    {{"-"}, "Missing option character\n"},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const auto r = RunProgram("talvocon", c.args);
    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(c.err)) << r.err.constData();
  }
}

TEST(ProgramOptionsEndToEnd, ObsoleteOptionFailsSilently)
{
  const auto r = RunProgram("talvocon", {"-a"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_FALSE(r.err.contains("option"));
}

TEST(ProgramOptionsEndToEnd, UsageGoesToStandardOutput)
{
  const auto r = RunProgram("talvocon", {"-?"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.out.contains("Syntax: talvo [options] [filename [layer...]]\n")) << r.out.constData();
  EXPECT_TRUE(r.out.contains("  -X-    eXecute CAM processor")) << r.out.constData();
  EXPECT_EQ(r.out.count('\n'), 2 + 17);
}

TEST(ProgramOptionsEndToEnd, EnvironmentVariableAndArgumentFile)
{
  const QString dir = NewTempDir("e2e");
  ASSERT_TRUE(WriteFile(dir + "/args.txt", "-N\n-Q\n"));
  {
    QProcessEnvironment env;
    env.insert("TALVO", "-Z");
    const auto r = RunProgram("talvocon", {}, QByteArray(), env);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("Unknown option: -Z\n")) << r.err.constData();
  }
  {
    const auto r = RunProgram("talvocon", {"@" + dir + "/args.txt"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("Unknown option: -Q\n")) << r.err.constData();
  }
}
