// Numbered backup copies.
#include "backup.h"

#include "files.h"
#include "messagerecorder.h"
#include "qtprint.h"
#include "talvorc.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <ostream>

namespace
{
// "name=content" for every file of the folder, in name order.
QStringList Snapshot(const QString& dir)
{
  QStringList out;
  for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
    out << name + "=" + QString::fromUtf8(TalvoTest::ReadFile(dir + "/" + name));
  return out;
}

void SetMaximum(int maximum)
{
  cTalvoRc::Instance().SetInt("Option.MaxBackupLevel", maximum);
}
}  // namespace

TEST(Backups, Names)
{
  struct
  {
    const char* path;
    int number;
    const char* expected;
  } cases[] = {
      {"board.brd", 1, "board.b#1"},     {"/p/schematic.sch", 2, "/p/schematic.s#2"}, {"lib.lbr", 10, "lib.l#10"},
      {"NOTES", 1, "NOTES.##1"},         {"dir.x/file", 3, "dir.x/file.##3"},         {"odd.", 1, "odd.##1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BackupFileName(c.path, c.number), QString(c.expected)) << c.path;
}

TEST(Backups, RotationShiftsTheGapFreeRun)
{
  struct
  {
    int maximum;
    QStringList before;  // existing backup numbers of board.brd
    QStringList after;   // folder content afterwards
  } cases[] = {
      // Full series: 9 is dropped, the rest moves up, the file becomes 1.
      {9,
       {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
       {"board.b#1=file", "board.b#2=1", "board.b#3=2", "board.b#4=3", "board.b#5=4", "board.b#6=5", "board.b#7=6",
        "board.b#8=7", "board.b#9=8"}},
      // A gap stops the shift; backups above it stay.
      {9, {"1", "3"}, {"board.b#1=file", "board.b#2=1", "board.b#3=3"}},
      {9, {}, {"board.b#1=file"}},
      // Above a lowered maximum nothing is touched.
      {2, {"1", "2", "3"}, {"board.b#1=file", "board.b#2=1", "board.b#3=3"}},
      // Off: nothing happens.
      {0, {"1"}, {"board.b#1=1", "board.brd=file"}},
  };
  for (const auto& c : cases)
  {
    SetMaximum(c.maximum);
    const QString dir = TalvoTest::NewTempDir("rot");
    ASSERT_TRUE(TalvoTest::WriteFile(dir + "/board.brd", "file"));
    for (const QString& n : c.before)
      ASSERT_TRUE(TalvoTest::WriteFile(dir + "/board.b#" + n, n.toUtf8()));
    EXPECT_TRUE(RotateBackups(dir + "/board.brd")) << c.maximum;
    EXPECT_EQ(Snapshot(dir), c.after) << c.maximum << " " << c.before.join(",").toStdString();
  }
  // A new file needs no backup.
  SetMaximum(9);
  const QString dir = TalvoTest::NewTempDir("new");
  EXPECT_TRUE(RotateBackups(dir + "/board.brd"));
  EXPECT_TRUE(Snapshot(dir).isEmpty());
}

TEST(Backups, MissingSettingIsStoredWithItsDefault)
{
  cTalvoRc::Instance().Remove("Option.MaxBackupLevel");
  const QString dir = TalvoTest::NewTempDir("def");
  ASSERT_TRUE(TalvoTest::WriteFile(dir + "/a.sch", "x"));
  EXPECT_TRUE(RotateBackups(dir + "/a.sch"));
  EXPECT_EQ(cTalvoRc::Instance().GetString("Option.MaxBackupLevel"), QString("9"));
  EXPECT_EQ(Snapshot(dir), QStringList({"a.s#1=x"}));
}

// The series cannot be rotated when the oldest backup cannot be deleted (a
// non-empty folder by its name).
TEST(Backups, FailedRotationAsksBeforeSaving)
{
  SetMaximum(2);
  for (int answer : {MSG_CANCEL, MSG_OK})
  {
    TalvoTest::tMessageRecorder sink(answer);
    const QString dir = TalvoTest::NewTempDir("fail");
    const QString target = dir + "/board.brd";
    ASSERT_TRUE(TalvoTest::WriteFile(target, "old"));
    ASSERT_TRUE(TalvoTest::WriteFile(dir + "/board.b#1", "1"));
    ASSERT_TRUE(TalvoTest::WriteFile(dir + "/board.b#2/keep", "2"));
    EXPECT_FALSE(RotateBackups(target));
    {
      cFile file(target, "wbOSB");
      ASSERT_TRUE(file.IsOpen());
      file.WriteText("new");
      EXPECT_EQ(file.Close(), answer == MSG_OK ? 0 : 1);
    }
    EXPECT_EQ(sink.texts, QStringList({"Can't create backup copy of file " + target}));
    EXPECT_EQ(TalvoTest::ReadFile(target), QByteArray(answer == MSG_OK ? "new" : "old"));
    EXPECT_EQ(Snapshot(dir), QStringList({"board.b#1=1", QString("board.brd=") + (answer == MSG_OK ? "new" : "old")}));
  }
}

TEST(Backups, CopyKeepsTheFileAndJoinsTheSeries)
{
  SetMaximum(9);
  const QString dir = TalvoTest::NewTempDir("copy");
  const QString lib = dir + "/lib.lbr";
  ASSERT_TRUE(TalvoTest::WriteFile(lib, "v2"));
  ASSERT_TRUE(TalvoTest::WriteFile(dir + "/lib.l#1", "v1"));
  EXPECT_TRUE(MakeBackupCopy(lib));
  EXPECT_EQ(Snapshot(dir), QStringList({"lib.l#1=v2", "lib.l#2=v1", "lib.lbr=v2"}));

  // A leftover copy name blocks the copy; the series is not touched.
  ASSERT_TRUE(TalvoTest::WriteFile(dir + "/lib.l##", "leftover"));
  EXPECT_FALSE(MakeBackupCopy(lib));
  EXPECT_EQ(Snapshot(dir), QStringList({"lib.l##=leftover", "lib.l#1=v2", "lib.l#2=v1", "lib.lbr=v2"}));

  EXPECT_FALSE(MakeBackupCopy(""));
  EXPECT_FALSE(MakeBackupCopy(dir + "/missing.lbr"));

  // Without backups nothing is copied, and nothing is left behind.
  SetMaximum(0);
  const QString off = TalvoTest::NewTempDir("off");
  ASSERT_TRUE(TalvoTest::WriteFile(off + "/lib.lbr", "v"));
  EXPECT_TRUE(MakeBackupCopy(off + "/lib.lbr"));
  EXPECT_EQ(Snapshot(off), QStringList({"lib.lbr=v"}));
  SetMaximum(9);
}
