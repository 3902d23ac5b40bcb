// Path helpers and the program's private temporary folder.
#include "paths.h"

#include "restore.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
struct tPathVariables : ::testing::Test
{
  QString home, program;
  TalvoTest::tRestoreCurrentDirOnExit cwd;
  void SetUp() override
  {
    home = TalvoTest::NewTempDir("home");
    program = TalvoTest::NewTempDir("install");
    SetPathVariables(program, "talvocon", home);
  }
  void TearDown() override { SetPathVariables(QString(), QString(), QString()); }
};

struct tNameCase
{
  const char* function;
  const char* input;
  const char* argument;
  const char* expected;
};

QString Apply(const tNameCase& c)
{
  const QString in = QString::fromUtf8(c.input);
  const QString arg = QString::fromUtf8(c.argument);
  const QString f = QString::fromLatin1(c.function);
  if (f == "FileNameOf") return FileNameOf(in);
  if (f == "FileExtensionOf") return FileExtensionOf(in);
  if (f == "StripExtension") return StripExtension(in);
  if (f == "ReplaceExtension") return ReplaceExtension(in, arg);
  if (f == "AddExtensionIfMissing") return AddExtensionIfMissing(in, arg);
  if (f == "DirectoryOf") return DirectoryOf(in, false);
  if (f == "DirectoryOf+") return DirectoryOf(in, true);
  if (f == "PathRelativeTo") return PathRelativeTo(in, arg);
  if (f == "SanitizeFileName") return SanitizeFileName(in, QChar('_'));
  if (f == "SpaceBeforeDots") return SpaceBeforeDots(in);
  if (f == "UrnToFileName") return UrnToFileName(in);
  return QStringLiteral("<unknown function>");
}
}  // namespace

TEST(PathNames, TextHelpers)
{
  const tNameCase cases[] = {
      {"FileNameOf", "/a/b/board.brd", "", "board.brd"},
      {"FileNameOf", "board", "", "board"},
      {"FileExtensionOf", "dir.x/file", "", ""},
      {"FileExtensionOf", "a.tar.gz", "", ".gz"},
      {"StripExtension", "/p/a.tar.gz", "", "/p/a.tar"},
      {"ReplaceExtension", "a.tar.gz", ".~~~", "a.tar.~~~"},
      {"ReplaceExtension", "dir.x/file", ".~~~", "dir.x/file.~~~"},
      {"ReplaceExtension", "x/board.brd", ".~~~", "x/board.~~~"},
      {"ReplaceExtension", ".brd", ".b#1", ".brd.b#1"},
      {"AddExtensionIfMissing", "board.BRD", ".brd", "board.BRD"},
      {"AddExtensionIfMissing", "board.sch", ".brd", "board.sch.brd"},
      {"DirectoryOf", "C:/a.brd", "", "C:/"},
      {"DirectoryOf", "C:/x/a.brd", "", "C:/x"},
      {"DirectoryOf+", "C:/x/a.brd", "", "C:/x/"},
      {"DirectoryOf", "/a.brd", "", "/"},
      {"DirectoryOf", "a.brd", "", ""},
      {"PathRelativeTo", "/Work/Proj/./sub/b.brd", "/work/proj/", "sub/b.brd"},
      {"PathRelativeTo", "/other/b.brd", "/work/proj", "/other/b.brd"},
      {"SanitizeFileName", "a<b>c:d\"e/f\\g|h?i*j", "", "a_b_c_d_e_f_g_h_i_j"},
      {"SpaceBeforeDots", "a.b.c", "", "a .b .c"},
      {"UrnToFileName", "URN:adsk.wipprod:fs.file:vf.x", "", "adsk.wipprod_fs.file_vf.x"},
      {"UrnToFileName", "a:b", "", "a_b"},
  };
  for (const tNameCase& c : cases)
    EXPECT_EQ(Apply(c), QString::fromUtf8(c.expected)) << c.function << "(" << c.input << ", " << c.argument << ")";

  EXPECT_EQ(SanitizeFileName(QString(QChar(0)) + "x", QChar('-')), QString("-x"));
}

TEST(PathNames, Predicates)
{
  struct
  {
    const char* path;
    bool isExplicit;
  } explicitCases[] = {{"/a", true},   {"\\a", true},    {"C:x", true},   {"./a", true},  {".\\a", true},
                       {"../a", true}, {"..\\a", true},  {"", false},     {".", false},   {"a/b", false},
                       {"..a", false}, {".hidden", false}};
  for (const auto& c : explicitCases)
    EXPECT_EQ(IsExplicitPath(c.path), c.isExplicit) << c.path;

  EXPECT_TRUE(IsUsablePath("a.brd"));
  EXPECT_FALSE(IsUsablePath(""));
  EXPECT_FALSE(IsUsablePath("C:"));
  EXPECT_FALSE(IsUsablePath(QString(260, 'a')));
  EXPECT_TRUE(IsUsablePath(QString(259, 'a')));

  EXPECT_TRUE(HasWildcards("*.brd"));
  EXPECT_TRUE(HasWildcards("a?.brd"));
  EXPECT_FALSE(HasWildcards("a.brd"));

  EXPECT_FALSE(ContainsDottedName("", "abc"));
  EXPECT_TRUE(ContainsDottedName("GND", "net.gnd"));
  EXPECT_TRUE(ContainsDottedName("gnd", "GND.x"));
  EXPECT_FALSE(ContainsDottedName("GN", "GND.x"));

  EXPECT_EQ(ComparePaths("/A/b", "/a/B"), 0);
  EXPECT_EQ(ComparePaths("C:\\x\\y", "c:/X/Y"), 0);
  EXPECT_LT(ComparePaths("/a", "/b"), 0);
  // The file system's own comparison: "Amp" and "amp" are two files here.
  EXPECT_TRUE(SameFilePath("/w/amp", "/w/amp"));
  EXPECT_FALSE(SameFilePath("/w/Amp", "/w/amp"));
  EXPECT_FALSE(SameFilePath("/w/a\\b", "/w/a/b"));
  EXPECT_FALSE(SameFilePath("/w/amp", "/w/amp2"));
  EXPECT_TRUE(PathListContains("/x;/Work/Lib;/y", "/work/lib", false));
  EXPECT_FALSE(PathListContains("/x;/y", "/work/lib", false));
}

TEST_F(tPathVariables, ExpandPathReplacesVariablesAndCleans)
{
  EXPECT_EQ(ExpandPath("  $HOME/x/../y  "), home + "/y");
  EXPECT_EQ(ExpandPath("$TALVODIR/bin"), program + "/bin");
  QDir::setCurrent(home);
  // The lower-case form is no variable: it stays a relative name.
  EXPECT_EQ(ExpandPath("$home/a"), home + "/$home/a");
  EXPECT_EQ(ExpandPath("a/./b//c"), home + "/a/b/c");
  EXPECT_EQ(ExpandPathList(";$HOME/a;; ;$TALVODIR"), home + "/a;" + program);
  EXPECT_TRUE(PathListContains("$HOME/a/../b", home + "/b", true));
}

TEST_F(tPathVariables, MakeFullPathAndDeriveFileName)
{
  QDir::setCurrent(home);
  EXPECT_EQ(MakeFullPath("lib.lbr", ";/d/libs;/e"), QString("/d/libs/lib.lbr"));
  EXPECT_EQ(MakeFullPath("lib.lbr", "/d/libs/"), QString("/d/libs/lib.lbr"));
  EXPECT_EQ(MakeFullPath("./lib.lbr", "/d/libs"), QString("./lib.lbr"));
  EXPECT_EQ(MakeFullPath("./lib.lbr", "/d/libs", true), QString("/d/libs/lib.lbr"));
  EXPECT_EQ(MakeFullPath("lib.lbr", ""), home + "/lib.lbr");
  EXPECT_EQ(MakeFullPath("lib.lbr", "$HOME/l"), home + "/l/lib.lbr");

  EXPECT_EQ(DeriveFileName("/p/board.brd", ".gbr"), QString("/p/board.gbr"));
  EXPECT_EQ(DeriveFileName("/p/board.brd", "out/x.gbr"), home + "/out/x.gbr");
  EXPECT_EQ(DeriveFileName("/p/board.brd", "x.gbr"), QString("/p/x.gbr"));
  EXPECT_EQ(DeriveFileName("/p/board.brd", "/q/.drd"), QString("/q/board.drd"));
  EXPECT_EQ(DeriveFileName("/p/board.brd", ""), QString());
}

TEST_F(tPathVariables, ProgramDataFileOrder)
{
  const QString cwd = TalvoTest::NewTempDir("cwd");
  QDir::setCurrent(cwd);
  ASSERT_TRUE(TalvoTest::WriteFile(program + "/talvo.def", "common"));
  ASSERT_TRUE(TalvoTest::WriteFile(program + "/talvocon.def", "own"));
  ASSERT_TRUE(TalvoTest::WriteFile(program + "/bin/talvo.dru", "bin"));

  EXPECT_EQ(FindProgramDataFile(".def"), program + "/talvocon.def");
  QFile::remove(program + "/talvocon.def");
  EXPECT_EQ(FindProgramDataFile(".def"), program + "/talvo.def");
  // A copy in the current folder comes first.
  ASSERT_TRUE(TalvoTest::WriteFile(cwd + "/talvo.def", "here"));
  EXPECT_EQ(FindProgramDataFile(".def"), cwd + "/talvo.def");
  EXPECT_EQ(FindProgramDataFile(".dru"), program + "/bin/talvo.dru");
  EXPECT_EQ(FindProgramDataFile(".xyz"), QString());

  ASSERT_TRUE(TalvoTest::WriteFile(program + "/data/x.txt", "x"));
  EXPECT_EQ(FindProgramDataFile("data/x.txt"), program + "/data/x.txt");
  EXPECT_EQ(FindProgramDataFile("./data/x.txt"), QString());
}

TEST_F(tPathVariables, WritableFoldersAndDefaults)
{
  const QString writable = TalvoTest::NewTempDir("w");
  ASSERT_TRUE(QDir().mkpath(program + "/examples"));
  // The installation folder itself is no folder inside it.
  const QString list = "$TALVODIR/examples;" + home + "/missing;" + writable;
  EXPECT_EQ(FirstWritableDirectory(list), writable);
  EXPECT_TRUE(FirstWritableDirectory("$TALVODIR/examples;/nonexistent/x").isNull());
  QDir::setCurrent(writable);
  EXPECT_EQ(FirstWritableDirectory(";/nonexistent/x"), QString(""));
  EXPECT_TRUE(IsInProgramDir("$TALVODIR/x"));
  EXPECT_FALSE(IsInProgramDir(program + "x/y"));
  EXPECT_FALSE(IsInProgramDir(QString(QChar(1)) + program + "/x"));

  EXPECT_EQ(DefaultDirectoryForExtension("notes.txt"), home + "/TALVO");

  EXPECT_TRUE(EnsureDirectory("$HOME/a/b/c"));
  EXPECT_TRUE(DirectoryExists(home + "/a/b/c"));
  ASSERT_TRUE(TalvoTest::WriteFile(home + "/file", "x"));
  EXPECT_FALSE(EnsureDirectory(home + "/file"));
  EXPECT_FALSE(EnsureDirectory(home + "/file/sub"));
}

TEST(PathNames, ResolveSymLink)
{
  const QString dir = TalvoTest::NewTempDir("links");
  ASSERT_TRUE(TalvoTest::WriteFile(dir + "/sub/target.brd", "x"));
  ASSERT_EQ(::symlink("sub/../sub/target.brd", (dir + "/rel").toLocal8Bit().constData()), 0);
  ASSERT_EQ(::symlink("/abs/elsewhere", (dir + "/abs").toLocal8Bit().constData()), 0);
  EXPECT_EQ(ResolveSymLink(dir + "/rel"), dir + "/sub/target.brd");
  EXPECT_EQ(ResolveSymLink(dir + "/abs"), QString("/abs/elsewhere"));
  EXPECT_EQ(ResolveSymLink(dir + "/sub/target.brd"), dir + "/sub/target.brd");
  EXPECT_EQ(ResolveSymLink(dir + "/missing"), dir + "/missing");
}

TEST(TempFolder, CreatedPrivateAndRemoved)
{
  const QString folder = GetTempFolder();
  ASSERT_FALSE(folder.isEmpty());
  EXPECT_EQ(GetTempFolder(), folder);
  EXPECT_TRUE(QRegularExpression("^Talvo-[0-9a-z]{8}$").match(QFileInfo(folder).fileName()).hasMatch())
      << folder.toStdString();
  EXPECT_EQ(QFileInfo(folder).absolutePath(), QFileInfo(QDir::tempPath()).canonicalFilePath());
  struct stat st;
  ASSERT_EQ(::stat(folder.toLocal8Bit().constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  cTempFolder& temp = cTempFolder::Instance();
  const QString sub = temp.JoinPath("cam");
  EXPECT_EQ(sub, folder + "/cam");
  EXPECT_TRUE(QFileInfo(sub).isDir());
  ASSERT_TRUE(TalvoTest::WriteFile(sub + "/a.gbr", "x"));
  ASSERT_TRUE(TalvoTest::WriteFile(sub + "/deep/b/c.gbr", "x"));
  ASSERT_TRUE(TalvoTest::WriteFile(sub + "/.hidden", "x"));
  EXPECT_TRUE(temp.IsInTempFolder(sub + "/a.gbr"));
  EXPECT_FALSE(temp.IsInTempFolder(sub + "/missing.gbr"));
  EXPECT_FALSE(temp.IsInTempFolder(folder));
  EXPECT_FALSE(temp.IsInTempFolder(TalvoTest::PrivateDir()));
  EXPECT_FALSE(temp.IsInTempFolder(""));
  EXPECT_FALSE(temp.IsInTempFolder(QString(QChar(1)) + sub));

  temp.ClearDirectoryContents("cam");
  EXPECT_TRUE(QFileInfo(sub).isDir());
  EXPECT_FALSE(QFileInfo::exists(sub + "/a.gbr"));
  EXPECT_FALSE(QFileInfo::exists(sub + "/deep"));
  EXPECT_TRUE(QFileInfo::exists(sub + "/.hidden"));
  temp.ClearDirectoryContents("");

  EXPECT_FALSE(temp.IsUsableFolder(""));
  EXPECT_FALSE(temp.IsUsableFolder("/"));
  EXPECT_FALSE(temp.IsUsableFolder(folder + "/none"));
  EXPECT_TRUE(temp.IsUsableFolder(folder));

  RemoveTempFolder();
  EXPECT_FALSE(QFileInfo::exists(folder));
  const QString next = GetTempFolder();
  EXPECT_NE(next, folder);
  EXPECT_TRUE(QFileInfo(next).isDir());
  RemoveTempFolder();
  EXPECT_FALSE(QFileInfo::exists(next));
}

TEST(TempFolderDeathTest, MissingSystemFolderEndsTheProgram)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const QString missing = TalvoTest::PrivateDir() + "/no-such-tmp";
  EXPECT_EXIT(
      {
        qputenv("TMPDIR", missing.toLocal8Bit());
        GetTempFolder();
      },
      ::testing::ExitedWithCode(1), "Can't find system temporary folder: .*no-such-tmp");
}

// The system folder exists, but its path is so long that no name fits below
// it (for every user, the super-user too).
TEST(TempFolderDeathTest, UncreatableFolderEndsTheProgram)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A path of 4090 characters: it exists, but with "/Talvo-" and eight
  // characters more it is longer than any path may be.
  const int length = PATH_MAX - 6;
  QString deep = TalvoTest::NewTempDir("long-tmp");
  while (length - deep.size() > 202)
    deep += "/" + QString(200, QChar('d'));
  deep += "/" + QString(length - deep.size() - 1, QChar('d'));
  ASSERT_EQ(deep.size(), length);
  ASSERT_TRUE(QDir().mkpath(deep));
  ASSERT_TRUE(QFileInfo(deep).isDir());
  EXPECT_EXIT(
      {
        qputenv("TMPDIR", deep.toLocal8Bit());
        GetTempFolder();
      },
      ::testing::ExitedWithCode(1), "Can't create temporary folder: .*long-tmp/d.*/Talvo-");
}
