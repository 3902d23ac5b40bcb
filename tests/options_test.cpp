// The generic command-line parser: option grouping, values, argument files,
// the environment variable, source levels, the registry and the usage
// listing.
#include "options.h"
#include "restore.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

extern "C" {
int talvo_test_app_kind = 1;
}

using TalvoTest::NewTempDir;
using TalvoTest::WriteFile;

namespace
{
// A small option set: three flags, a text, a length in inch and a double.
class cTestArgs : public cArguments
{
public:
  explicit cTestArgs(const QStringList& arguments, const QString& envName = QString())
    : cArguments("Test banner", "prog", arguments, "[file]", envName)
  {
    AddOption(new cOptionFlag('X', "execute", &execute, false));
    AddOption(new cOptionFlag('c', "coordinates", &coordinates, true));
    AddOption(new cOptionFlag('N', "no prompts", &noPrompts, false));
    AddOption(new cOptionString('d', "device", &device));
    AddOption(new cOptionUnit('h', "height (inch)", &height, 12, 1, 2147483647.0, 3));
    AddOption(new cOptionDouble('s', "scale", &scale, 1.0, 0, 100));
  }
  bool HandleArgument(const QString& argument) override
  {
    plain.append(argument);
    return true;
  }

  bool execute = false;
  bool coordinates = false;
  bool noPrompts = false;
  QString device;
  int32_t height = 0;
  double scale = 0;
  QStringList plain;
};

QStringList Argv(const QStringList& arguments)
{
  return QStringList{"/opt/talvo/bin/talvo"} + arguments;
}

struct tParse
{
  bool ok = false;
  std::string out;
  std::string err;
};

tParse RunParse(cArguments& args)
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

// ---------------------------------------------------------------------------
// Flags, grouping and values

TEST(OptionParser, FlagsGroupAndSwitch)
{
  struct tCase
  {
    QStringList args;
    bool execute, coordinates, noPrompts;
  };
  const std::vector<tCase> cases = {
    {{}, false, true, false},
    {{"-Xc-N"}, true, false, true},
    {{"-X+"}, true, true, false},
    {{"-X"}, true, true, false},
    {{"-X-", "-c+"}, false, true, false},
    {{"-c-", "-c"}, false, true, false},
    {{"-NX"}, true, true, true},
  };
  for (const tCase& c : cases)
  {
    cTestArgs args(Argv(c.args));
    const tParse r = RunParse(args);
    SCOPED_TRACE(c.args.join(' ').toStdString());
    EXPECT_TRUE(r.ok) << r.err;
    EXPECT_EQ(args.execute, c.execute);
    EXPECT_EQ(args.coordinates, c.coordinates);
    EXPECT_EQ(args.noPrompts, c.noPrompts);
    EXPECT_EQ(r.err, "");
  }
}

TEST(OptionParser, ValueFollowsLetterOrComesNext)
{
  struct tCase
  {
    QStringList args;
    QString device;
    bool execute;
    QStringList plain;
  };
  const std::vector<tCase> cases = {
    {{"-dname"}, "name", false, {}},
    {{"-d", "name"}, "name", false, {}},
    {{"-Xdname"}, "name", true, {}},
    {{"-dX", "file.brd"}, "X", false, {"file.brd"}},
    {{"-d", "-X"}, "-X", false, {}},
    {{"-d", ""}, "", false, {}},
    {{"a.brd", "Top", "-X"}, QString(), true, {"a.brd", "Top"}},
  };
  for (const tCase& c : cases)
  {
    cTestArgs args(Argv(c.args));
    const tParse r = RunParse(args);
    SCOPED_TRACE(c.args.join(' ').toStdString());
    EXPECT_TRUE(r.ok) << r.err;
    EXPECT_EQ(args.device, c.device);
    EXPECT_EQ(args.device.isNull(), c.device.isNull());
    EXPECT_EQ(args.execute, c.execute);
    EXPECT_EQ(args.plain, c.plain);
  }
}

TEST(OptionParser, RejectedArgumentsReportAndFail)
{
  struct tCase
  {
    QStringList args;
    std::string err;
  };
  const std::vector<tCase> cases = {
    {{"-"}, "Missing option character\n"},
    {{"-Z"}, "Unknown option: -Z\n"},
    {{"-X?"}, "Unknown option: -?\n"},
    {{"-d"}, "Missing parameter for option -d\n"},
    {{"-X", "-d"}, "Missing parameter for option -d\n"},
    {{"@"}, "Missing argument file name\n"},
    {{"-sx"}, "invalid parameter for option -s: x\n"},
    {{"-s1.5x"}, "invalid parameter for option -s: 1.5x\n"},
    {{"-s101"}, "Parameter for option -s must be in the range 0...100\n"},
    {{"-hfoo"}, "invalid parameter for option -h: foo\n"},
    // A blank inside a length: converted whole, consumed up to the blank.
    {{"-h10 inch"}, "Unknown option: - \n"},
  };
  for (const tCase& c : cases)
  {
    cTestArgs args(Argv(c.args));
    const tParse r = RunParse(args);
    SCOPED_TRACE(c.args.join(' ').toStdString());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
}

TEST(OptionParser, ParseStopsAtTheFirstErrorAndKeepsEarlierValues)
{
  cTestArgs args(Argv({"-X", "-Z", "-N", "later.brd"}));
  const tParse r = RunParse(args);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(args.execute);
  EXPECT_FALSE(args.noPrompts);
  EXPECT_TRUE(args.plain.isEmpty());
  // A second parse does nothing once the error flag is set.
  EXPECT_FALSE(RunParse(args).ok);
}

TEST(OptionParser, BaseClassRejectsPlainArguments)
{
  cArguments args("banner", "prog", Argv({"file.brd"}), "", QString());
  const tParse r = RunParse(args);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.err, "Unknown argument: file.brd\n");
  EXPECT_TRUE(args.HasError());
}

TEST(OptionParser, ProgramPathIsNeverParsed)
{
  cTestArgs args(QStringList{"-Z"});
  EXPECT_TRUE(RunParse(args).ok);
  EXPECT_TRUE(args.plain.isEmpty());
}

// ---------------------------------------------------------------------------
// Argument files

TEST(OptionParser, ArgumentFileTokens)
{
  struct tCase
  {
    QByteArray content;
    QString device;
    bool execute;
    QStringList plain;
  };
  const std::vector<tCase> cases = {
    {"-d \"a b\" -X\n", "a b", true, {}},
    {"-d\n\n  x\\\"y   -X", "x\"y", true, {}},
    {"-d\"\" \"\" q.brd", "q.brd", false, {}},
    {"\"\"  \"\"\n", QString(), false, {}},
    {"first.brd\tTop\r\nBottom", QString(), false, {"first.brd", "Top", "Bottom"}},
    {"\"-dtwo words\" -X+", "two words", true, {}},
  };
  const QString dir = NewTempDir("argfile");
  for (const tCase& c : cases)
  {
    const QString path = dir + "/args.txt";
    ASSERT_TRUE(WriteFile(path, c.content));
    cTestArgs args(Argv({"@" + path}));
    const tParse r = RunParse(args);
    SCOPED_TRACE(c.content.toStdString());
    EXPECT_TRUE(r.ok) << r.err;
    EXPECT_EQ(args.device, c.device);
    EXPECT_EQ(args.execute, c.execute);
    EXPECT_EQ(args.plain, c.plain);
  }
}

TEST(OptionParser, ArgumentFileErrors)
{
  const QString dir = NewTempDir("argerr");
  ASSERT_TRUE(WriteFile(dir + "/self.txt", ("-X @" + dir + "/SELF.TXT").toLocal8Bit()));
  ASSERT_TRUE(WriteFile(dir + "/open.txt", "-d \"unterminated"));
  ASSERT_TRUE(WriteFile(dir + "/outer.txt", ("-N @" + dir + "/inner.txt -c-").toLocal8Bit()));
  ASSERT_TRUE(WriteFile(dir + "/inner.txt", ("-X @" + dir + "/outer.txt").toLocal8Bit()));
  struct tCase
  {
    QString file;
    std::string err;
  };
  const std::vector<tCase> cases = {
    {dir + "/self.txt",
     ("Can't recursively open argument file '" + dir + "/SELF.TXT'\n").toStdString()},
    {dir + "/outer.txt",
     ("Can't recursively open argument file '" + dir + "/outer.txt'\n").toStdString()},
    {dir + "/open.txt", "Missing closing '\"'\n"},
    {dir + "/missing.txt", ("Can't open argument file '" + dir + "/missing.txt'\n").toStdString()},
    {dir, ("Can't open argument file '" + dir + "'\n").toStdString()},
  };
  for (const tCase& c : cases)
  {
    cTestArgs args(Argv({"@" + c.file, "after.brd"}));
    const tParse r = RunParse(args);
    SCOPED_TRACE(c.file.toStdString());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.err, c.err);
    EXPECT_TRUE(args.plain.isEmpty());
  }
}

TEST(OptionParser, NestedArgumentFilesContinueWithTheOuterFile)
{
  const QString dir = NewTempDir("nested");
  ASSERT_TRUE(WriteFile(dir + "/outer.txt", ("-N @" + dir + "/inner.txt b.brd").toLocal8Bit()));
  ASSERT_TRUE(WriteFile(dir + "/inner.txt", "-dinner"));
  cTestArgs args(Argv({"@" + dir + "/outer.txt", "-X"}));
  const tParse r = RunParse(args);
  EXPECT_TRUE(r.ok) << r.err;
  EXPECT_TRUE(args.noPrompts);
  EXPECT_TRUE(args.execute);
  EXPECT_EQ(args.device, "inner");
  EXPECT_EQ(args.plain, QStringList{"b.brd"});
}

TEST(OptionParser, LongTokensGrowTheBuffer)
{
  const QString dir = NewTempDir("long");
  const QByteArray value(5000, 'v');
  ASSERT_TRUE(WriteFile(dir + "/a.txt", "-d " + value));
  cTestArgs args(Argv({"@" + dir + "/a.txt"}));
  EXPECT_TRUE(RunParse(args).ok);
  EXPECT_EQ(args.device.toLatin1(), value);
}

// ---------------------------------------------------------------------------
// Environment variable and levels

TEST(OptionParser, EnvironmentVariableComesFirstWithLevelOne)
{
  const QString dir = NewTempDir("envlevel");
  ASSERT_TRUE(WriteFile(dir + "/env.txt", "-s2"));
  ASSERT_TRUE(WriteFile(dir + "/cmd.txt", "-h3"));
  TalvoTest::tRestoreEnvOnExit env("TALVO_OPTIONS_TEST", ("-X -dfromenv @" + dir + "/env.txt env.brd").toLocal8Bit());
  cTestArgs args(Argv({"-c-", "@" + dir + "/cmd.txt", "cmd.brd"}), "TALVO_OPTIONS_TEST");
  const tParse r = RunParse(args);
  ASSERT_TRUE(r.ok) << r.err;
  EXPECT_EQ(args.plain, (QStringList{"env.brd", "cmd.brd"}));
  EXPECT_EQ(args.device, "fromenv");
  struct tCase
  {
    char letter;
    int level;
  };
  for (const tCase& c : std::vector<tCase>{{'X', 1}, {'d', 1}, {'s', 1}, {'c', 3}, {'h', 3}, {'N', 0}})
  {
    SCOPED_TRACE(c.letter);
    ASSERT_NE(args.FindOption(c.letter), nullptr);
    EXPECT_EQ(args.FindOption(c.letter)->Level(), c.level);
  }
  EXPECT_DOUBLE_EQ(args.scale, 2.0);
  EXPECT_EQ(args.height, 3 * 8128000);
}

TEST(OptionParser, EmptyEnvironmentVariableIsIgnored)
{
  TalvoTest::tRestoreEnvOnExit env("TALVO_OPTIONS_TEST", "");
  cTestArgs args(Argv({"-X"}), "TALVO_OPTIONS_TEST");
  EXPECT_TRUE(RunParse(args).ok);
  EXPECT_EQ(args.FindOption('X')->Level(), 3);
}

TEST(OptionParser, ErrorsInTheEnvironmentVariableFail)
{
  TalvoTest::tRestoreEnvOnExit env("TALVO_OPTIONS_TEST", "-d \"open");
  cTestArgs args(Argv({"-X"}), "TALVO_OPTIONS_TEST");
  const tParse r = RunParse(args);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.err, "Missing closing '\"'\n");
  EXPECT_FALSE(args.execute);
}

// ---------------------------------------------------------------------------
// Registry

TEST(OptionRegistry, ThresholdDecidesWhichSourcesAreReplaced)
{
  struct tCase
  {
    int threshold;
    int offeredLevel;
    bool replacesEnvironment;
    bool replacesCommandLine;
  };
  const std::vector<tCase> cases = {
    {3, 0, true, false},
    {4, 0, true, true},
    {3, 3, true, true},
    {1, 0, false, false},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.threshold << "/" << c.offeredLevel);
    TalvoTest::tRestoreEnvOnExit env("TALVO_OPTIONS_TEST", "-dfromenv");
    cTestArgs args(Argv({"-s5"}), "TALVO_OPTIONS_TEST");
    ASSERT_TRUE(RunParse(args).ok);
    args.SetThreshold(c.threshold);
    const QString text = "device";
    const double scale = 7.5;
    args.ParseOptionValue(&text, &args.device, c.offeredLevel);
    args.ParseOptionValue(&scale, &args.scale, c.offeredLevel);
    EXPECT_EQ(args.device, c.replacesEnvironment ? "device" : "fromenv");
    EXPECT_DOUBLE_EQ(args.scale, c.replacesCommandLine ? 7.5 : 5.0);
    // Level 0 offers leave the level as it was.
    if (c.offeredLevel == 0)
    {
      EXPECT_EQ(args.FindOption('d')->Level(), 1);
      EXPECT_EQ(args.FindOption('s')->Level(), 3);
    }
  }
}

TEST(OptionRegistry, FindMatchingOptionReportsValueAndLevel)
{
  cTestArgs args(Argv({"-dcmd", "-X"}));
  ASSERT_TRUE(RunParse(args).ok);
  QString text = "untouched";
  EXPECT_EQ(args.FindMatchingOption(&text, &args.device), 3);
  EXPECT_EQ(text, "cmd");
  bool flag = false;
  EXPECT_EQ(args.FindMatchingOption(&flag, &args.execute), 3);
  EXPECT_TRUE(flag);
  int32_t height = 0;
  EXPECT_EQ(args.FindMatchingOption(&height, &args.height), 0);
  EXPECT_EQ(height, 12 * 8128000);
  // Not bound: 0 and the destination untouched.
  double unbound = 0;
  double destination = 42;
  EXPECT_EQ(args.FindMatchingOption(&destination, &unbound), 0);
  EXPECT_EQ(destination, 42);
  // An offer to an unbound address changes nothing.
  const double value = 1;
  args.ParseOptionValue(&value, &unbound, 5);
  EXPECT_EQ(unbound, 0);
}

TEST(OptionRegistry, NonZeroLevelBecomesTheOptionsLevel)
{
  cTestArgs args(Argv({}));
  ASSERT_TRUE(RunParse(args).ok);
  const bool on = true;
  args.ParseOptionValue(&on, &args.noPrompts, 2);
  EXPECT_TRUE(args.noPrompts);
  EXPECT_EQ(args.FindOption('N')->Level(), 2);
}

// ---------------------------------------------------------------------------
// Option list and usage

TEST(OptionUsage, OptionsSortedByByteValueStable)
{
  cArguments args("b", "p", Argv({}), "", QString());
  bool b1 = false, b2 = false, b3 = false, b4 = false;
  args.AddOption(new cOptionFlag('x', "second x", &b1, false));
  args.AddOption(new cOptionFlag('A', "upper", &b2, false));
  args.AddOption(new cOptionFlag('x', "third x", &b3, false));
  args.AddOption(new cOptionFlag('a', "lower", &b4, false));
  QStringList order;
  for (cOption* o = args.FirstOption(); o; o = o->next)
    order << o->Description();
  EXPECT_EQ(order, (QStringList{"upper", "lower", "second x", "third x"}));
  EXPECT_EQ(args.FindOption('x')->Description(), "second x");
  EXPECT_EQ(args.FindOption('q'), nullptr);
}

TEST(OptionUsage, ColumnLayoutByOptionCount)
{
  for (int count : {0, 1, 21, 22, 23})
  {
    SCOPED_TRACE(count);
    cArguments args("Banner line", "talvo", Argv({"-?"}), "[file]", QString());
    std::vector<std::unique_ptr<bool>> flags;
    for (int i = 0; i < count; ++i)
    {
      flags.push_back(std::make_unique<bool>(false));
      args.AddOption(new cOptionFlag(static_cast<char>('A' + i), QString("opt%1").arg(i),
                                     flags.back().get(), i % 2 == 0));
    }
    const tParse r = RunParse(args);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.err, "");
    const QStringList lines = QString::fromStdString(r.out).split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "Banner line");
    EXPECT_EQ(lines[1], count ? "Syntax: talvo [options] [file]" : "Syntax: talvo [file]");
    const int rows = count <= 21 ? count : (count + 1) / 2;
    EXPECT_EQ(lines.size(), 2 + rows + 1);  // the final line feed leaves an empty last part
    EXPECT_EQ(lines.last(), "");
    for (int row = 0; row < rows; ++row)
    {
      QString expected = QString::asprintf(" -%c%-3s  %-30s", 'A' + row, row % 2 == 0 ? "+" : "-",
                                           qPrintable(QString("opt%1").arg(row)));
      const int right = row + rows;
      if (count > 21 && right < count)
        expected += QString::asprintf(" -%c%-3s  %-30s", 'A' + right, right % 2 == 0 ? "+" : "-",
                                      qPrintable(QString("opt%1").arg(right)));
      EXPECT_EQ(lines[2 + row], " " + expected);
    }
  }
}

TEST(OptionUsage, QuestionMarkAsPlainArgumentOrFirstLetterPrintsUsage)
{
  for (const QStringList& argv :
       {QStringList{"-?"}, QStringList{"?"}, QStringList{"?x"}, QStringList{"-?x", "-Z"}})
  {
    SCOPED_TRACE(argv.join(' ').toStdString());
    cTestArgs args(Argv(argv));
    const tParse r = RunParse(args);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("Test banner\nSyntax: prog [options] [file]\n", 0), 0u) << r.out;
  }
}
