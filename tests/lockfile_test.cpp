// Lock files of open drawings.
#include "lockfile.h"
#include "ordinaryuser.h"

#include "qtprint.h"
#include "talvorc.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>

#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
void SetLocking(int on)
{
  cTalvoRc::Instance().SetInt("Option.FileLocking", on);
}

struct tLockFiles : ::testing::Test
{
  QString dir, drawing, lock;
  void SetUp() override
  {
    dir = TalvoTest::NewTempDir("work");
    drawing = dir + "/board.brd";
    lock = dir + "/.board.brd.lck";
    ASSERT_TRUE(TalvoTest::WriteFile(drawing, "<drawing/>"));
    qputenv("USERNAME", "alice");
  }
  void TearDown() override { SetLocking(0); }
};
}  // namespace

TEST(LockPath, HiddenSiblingOfTheDrawing)
{
  EXPECT_EQ(cLockFile::LockPathFor("C:/work/board.brd"), QString("C:/work/.board.brd.lck"));
  EXPECT_EQ(cLockFile::LockPathFor("/w/lib.lbr"), QString("/w/.lib.lbr.lck"));
  EXPECT_EQ(cLockFile::LockPathFor("x.sch"), QString(".x.sch.lck"));
  EXPECT_EQ(cLockFile("/w/a.brd").fileName(), QString("/w/.a.brd.lck"));
}

TEST_F(tLockFiles, OffByDefaultButForeignLocksStillShow)
{
  cTalvoRc::Instance().Remove("Option.FileLocking");
  {
    cLockFile lockFile(drawing);
    int state = -1;
    QString message;
    EXPECT_TRUE(lockFile.Lock(&state, &message));
    EXPECT_EQ(state, 0);
    EXPECT_TRUE(message.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(lock));
    EXPECT_FALSE(lockFile.IsEvaluated());
  }
  EXPECT_EQ(cTalvoRc::Instance().GetString("Option.FileLocking"), QString("0"));

  ASSERT_TRUE(TalvoTest::WriteFile(lock, "bob\nhost7\n16.12.2026 13:05.07\n"));
  cLockFile lockFile(drawing);
  int state = -1;
  QString message;
  EXPECT_FALSE(lockFile.Lock(&state, &message));
  EXPECT_EQ(state, 1);
  EXPECT_TRUE(lockFile.IsEvaluated());
  EXPECT_EQ(message, QString("'%1' is locked on host 'host7' from owner 'bob' at 16.12.2026 13:05.07.\n").arg(drawing));
}

TEST_F(tLockFiles, HeldLockIsWrittenAndRemovedByItsHolder)
{
  SetLocking(1);
  {
    cLockFile lockFile(drawing);
    QString message;
    EXPECT_TRUE(lockFile.Lock(nullptr, &message));
    EXPECT_TRUE(message.isEmpty());
    EXPECT_TRUE(lockFile.HoldsLock());
    EXPECT_TRUE(lockFile.IsEvaluated());
    const QStringList lines = QString::fromLocal8Bit(TalvoTest::ReadFile(lock)).split('\n');
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QString("alice"));
    EXPECT_EQ(lines[1], QSysInfo::machineHostName());
    EXPECT_TRUE(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d\\.\\d\\d$").match(lines[2]).hasMatch())
        << lines[2].toStdString();
    EXPECT_EQ(lines[3], QString());

    // Locking again, asking whether someone else holds it, or unlocking our
    // own lock changes nothing.
    EXPECT_TRUE(lockFile.Lock());
    EXPECT_FALSE(lockFile.IsLockedByOther());
    EXPECT_TRUE(lockFile.Unlock());
    EXPECT_TRUE(QFileInfo::exists(lock));
    EXPECT_FALSE(lockFile.IsEvaluated());

    // A second holder meets the lock.
    cLockFile other(drawing);
    int state = -1;
    QString otherMessage;
    EXPECT_FALSE(other.Lock(&state, &otherMessage));
    EXPECT_EQ(state, 1);
    EXPECT_TRUE(otherMessage.contains("from owner 'alice'")) << otherMessage.toStdString();
    EXPECT_TRUE(other.IsLockedByOther());
  }
  EXPECT_FALSE(QFileInfo::exists(lock));
}

TEST_F(tLockFiles, SwitchingOffReleasesTheHeldLock)
{
  SetLocking(1);
  cLockFile lockFile(drawing);
  ASSERT_TRUE(lockFile.Lock());
  ASSERT_TRUE(QFileInfo::exists(lock));
  SetLocking(0);
  EXPECT_TRUE(lockFile.Lock());
  EXPECT_FALSE(lockFile.HoldsLock());
  EXPECT_FALSE(QFileInfo::exists(lock));
}

TEST_F(tLockFiles, HolderDoesNotRemoveALockThatReplacedItsOwn)
{
  SetLocking(1);
  {
    cLockFile lockFile(drawing);
    ASSERT_TRUE(lockFile.Lock());
    ASSERT_TRUE(QFile::remove(lock));
    ASSERT_TRUE(TalvoTest::WriteFile(lock, "bob\nhost7\nnow\n"));
  }
  EXPECT_EQ(TalvoTest::ReadFile(lock), QByteArray("bob\nhost7\nnow\n"));
}

TEST_F(tLockFiles, DetailsFromTheFileOrTheFileSystem)
{
  cLockFile lockFile(drawing);
  QString user, host, time;
  // Unreadable (here: a folder by that name).
  ASSERT_TRUE(QDir().mkpath(lock));
  EXPECT_FALSE(lockFile.ReadInfo(&user, &host, &time));
  EXPECT_EQ(lockFile.StateText(1), QString("'%1' is locked. No details available.\n").arg(drawing));
  ASSERT_TRUE(QDir().rmdir(lock));

  // Empty lines: the owner and the modification time stand in.
  ASSERT_TRUE(TalvoTest::WriteFile(lock, "\n\n\n"));
  ASSERT_TRUE(lockFile.ReadInfo(&user, &host, &time));
  EXPECT_EQ(user, QFileInfo(lock).owner());
  EXPECT_EQ(host, QString("unknown"));
  EXPECT_EQ(time, QFileInfo(lock).lastModified().toString("dd.MM.yyyy hh:mm.ss"));

  // A last line without a line feed keeps its last character.
  ASSERT_TRUE(TalvoTest::WriteFile(lock, "bob\nh\n01.02.2025 10:11.12"));
  ASSERT_TRUE(lockFile.ReadInfo(&user, &host, &time));
  EXPECT_EQ(time, QString("01.02.2025 10:11.12"));

  EXPECT_EQ(lockFile.StateText(0), QString());
  EXPECT_EQ(lockFile.StateText(2), QString("<center>No permission to create lock for '%1'.</center>").arg(drawing));
}

TEST_F(tLockFiles, ReadOnlyOrMissingPlacesNeedNoLock)
{
  SetLocking(1);
  ASSERT_TRUE(TalvoTest::WriteFile(lock, "bob\nh\nt\n"));
  ASSERT_EQ(::chmod(drawing.toLocal8Bit().constData(), 0444), 0);
  cLockFile readOnly(drawing);
  EXPECT_FALSE(readOnly.IsLockedByOther());
  EXPECT_TRUE(readOnly.Lock());
  ASSERT_TRUE(QFile::remove(lock));
  EXPECT_TRUE(readOnly.Lock());
  EXPECT_FALSE(QFileInfo::exists(lock));

  cLockFile nowhere(dir + "/missing/new.brd");
  EXPECT_TRUE(nowhere.Lock());
  EXPECT_FALSE(QFileInfo::exists(dir + "/missing"));

  // A new drawing in an existing folder is locked, and a foreign lock on it
  // counts.
  cLockFile fresh(dir + "/new.sch");
  EXPECT_TRUE(fresh.Lock());
  EXPECT_TRUE(QFileInfo::exists(dir + "/.new.sch.lck"));
  cLockFile freshOther(dir + "/new.sch");
  QString message;
  EXPECT_TRUE(freshOther.IsLockedByOther(&message));
  EXPECT_TRUE(message.startsWith(QString("'%1' is locked on host").arg(dir + "/new.sch")));
}

TEST_F(tLockFiles, CreationFailures)
{
  SetLocking(1);
  // The lock file's name is too long although the drawing's is not.
  const QString longDrawing = dir + "/" + QString(250, 'b') + ".brd";
  ASSERT_TRUE(TalvoTest::WriteFile(longDrawing, "x"));
  cLockFile tooLong(longDrawing);
  int state = -1;
  QString message;
  EXPECT_FALSE(tooLong.Lock(&state, &message));
  EXPECT_EQ(state, 3);
  EXPECT_TRUE(tooLong.IsEvaluated());
  EXPECT_EQ(message, QString("<center>Locking of '%1' failed.<br>File name too long</center>").arg(longDrawing));

  // A folder where the user may not write.
  TalvoTest::tSharedFolder closed;
  const QString closedDrawing = closed.Path() + "/a.brd";
  ASSERT_TRUE(TalvoTest::WriteFile(closedDrawing, "x"));
  ::chmod(QFile::encodeName(closedDrawing).constData(), 0666);
  closed.Close();
  cLockFile noPermission(closedDrawing);
  message.clear();
  TalvoTest::AsOrdinaryUser([&] { EXPECT_FALSE(noPermission.Lock(&state, &message)); });
  EXPECT_EQ(state, 2);
  EXPECT_EQ(message, QString("<center>No permission to create lock for '%1'.</center>").arg(closedDrawing));
}

TEST_F(tLockFiles, UnlockDeletesAForeignLock)
{
  cLockFile lockFile(drawing);
  EXPECT_TRUE(lockFile.Unlock());
  ASSERT_TRUE(TalvoTest::WriteFile(lock, "bob\nh\nt\n"));
  QString message;
  EXPECT_TRUE(lockFile.Unlock(&message));
  EXPECT_TRUE(message.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(lock));

  // A foreign lock in a folder where the user may not write stays.
  TalvoTest::tSharedFolder closed;
  const QString closedDrawing = closed.Path() + "/a.brd";
  const QString closedLock = cLockFile::LockPathFor(closedDrawing);
  ASSERT_TRUE(TalvoTest::WriteFile(closedLock, "bob\nh\nt\n"));
  closed.Close();
  cLockFile foreign(closedDrawing);
  message.clear();
  TalvoTest::AsOrdinaryUser([&] { EXPECT_FALSE(foreign.Unlock(&message)); });
  EXPECT_EQ(message, closedLock + ": Permission denied");
  EXPECT_TRUE(QFileInfo::exists(closedLock));
}
