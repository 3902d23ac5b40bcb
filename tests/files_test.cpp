// The file wrapper: safe writing, error reports, sharing letters, anonymous
// temporary files and the UTF-8 line reader.
#include "files.h"

#include "messagerecorder.h"
#include "paths.h"
#include "qtprint.h"
#include "restore.h"
#include "talvorc.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>

#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Questions are answered from the recorder's list, then Ok where offered,
// else Cancel.
using TalvoTest::tMessageRecorder;

QStringList Entries(const QString& dir)
{
  return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
}  // namespace

TEST(SafeWrite, ReplacesTargetOnlyWhenClosedWithoutError)
{
  tMessageRecorder sink(tMessageRecorder::OkElseCancel);
  const QString dir = TalvoTest::NewTempDir("x");
  const QString target = dir + "/board.brd";
  ASSERT_TRUE(TalvoTest::WriteFile(target, "old"));
  ASSERT_EQ(::chmod(target.toLocal8Bit().constData(), 0640), 0);

  {
    cFile file(target, "wbOS");
    ASSERT_TRUE(file.IsOpen());
    ASSERT_TRUE(file.Write("new content", 1, 11));
    EXPECT_EQ(Entries(dir), QStringList({"board.brd", "board.~~~"}));
    EXPECT_EQ(TalvoTest::ReadFile(target), QByteArray("old"));
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(file.Close(), 0);
  }
  EXPECT_EQ(Entries(dir), QStringList({"board.brd"}));
  EXPECT_EQ(TalvoTest::ReadFile(target), QByteArray("new content"));
  struct stat st;
  ASSERT_EQ(::stat(target.toLocal8Bit().constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_TRUE(sink.texts.isEmpty()) << sink.texts.join("|").toStdString();
}

TEST(SafeWrite, ErrorsKeepTheOldFileAndAreReportedOnce)
{
  struct
  {
    int code;
    const char* message;
  } cases[] = {
      {feGeneral, "I/O error on file '%1'"},
      {feRead, "Read error on file '%1'"},
      {feWrite, "Write error on file '%1' (disk full?)"},
      {feSeek, "Seek error on file '%1'"},
      {feClose, "Close error on file '%1'"},
      {feNoMemory, "Out of memory!"},
  };
  const QString dir = TalvoTest::NewTempDir("err");
  const QString target = dir + "/board.brd";
  for (const auto& c : cases)
  {
    tMessageRecorder sink(tMessageRecorder::OkElseCancel);
    ASSERT_TRUE(TalvoTest::WriteFile(target, "old"));
    {
      cFile file(target, "wbOS");
      ASSERT_TRUE(file.IsOpen());
      file.WriteText("partial");
      file.SetError(c.code);
      file.SetError(feRead);  // the first error wins
      EXPECT_EQ(file.Close(), c.code);
    }
    EXPECT_EQ(TalvoTest::ReadFile(target), QByteArray("old")) << c.code;
    EXPECT_EQ(Entries(dir), QStringList({"board.brd"})) << c.code;
    EXPECT_EQ(sink.texts, QStringList({QString(c.message).arg(QDir::toNativeSeparators(target))})) << c.code;
  }
}

TEST(SafeWrite, DoesNotFollowALinkPlantedAsTheTemporaryName)
{
  tMessageRecorder sink(tMessageRecorder::OkElseCancel);
  const QString dir = TalvoTest::NewTempDir("link");
  const QString victim = TalvoTest::NewTempDir("victim") + "/victim.txt";
  ASSERT_TRUE(TalvoTest::WriteFile(victim, "precious"));
  ASSERT_EQ(::symlink(victim.toLocal8Bit().constData(), (dir + "/board.~~~").toLocal8Bit().constData()), 0);
  {
    cFile file(dir + "/board.brd", "wbS");
    ASSERT_TRUE(file.IsOpen());
    file.WriteText("new");
    EXPECT_EQ(file.Close(), 0);
  }
  EXPECT_EQ(TalvoTest::ReadFile(victim), QByteArray("precious"));
  EXPECT_EQ(TalvoTest::ReadFile(dir + "/board.brd"), QByteArray("new"));
  EXPECT_FALSE(QFileInfo(dir + "/board.~~~").isSymLink());
}

TEST(SafeWrite, FailedRenameIsReportedAndCleanedUp)
{
  tMessageRecorder sink(tMessageRecorder::OkElseCancel);
  const QString dir = TalvoTest::NewTempDir("ren");
  // A non-empty folder cannot be replaced by a file.
  ASSERT_TRUE(TalvoTest::WriteFile(dir + "/out.txt/inner", "x"));
  cFile file(dir + "/out.txt", "wtS");
  ASSERT_TRUE(file.IsOpen());
  file.WriteText("data");
  EXPECT_EQ(file.Close(), feGeneral);
  ASSERT_EQ(sink.texts.size(), 1);
  EXPECT_TRUE(sink.texts[0].startsWith(QString("Can't rename '%1' to '%2'\nError code: ")
                                           .arg(QDir::toNativeSeparators(dir + "/out.~~~"),
                                                QDir::toNativeSeparators(dir + "/out.txt"))))
      << sink.texts[0].toStdString();
  EXPECT_FALSE(QFileInfo::exists(dir + "/out.~~~"));
  EXPECT_TRUE(QFileInfo(dir + "/out.txt").isDir());
}

TEST(SafeWrite, ModeLettersDecideHowTheFileIsWritten)
{
  struct
  {
    const char* mode;
    bool safe;
    bool backup;
    const char* result;  // content of the target after writing "N"
  } cases[] = {
      {"wt", false, false, "N"},  {"wtS", true, false, "N"}, {"wtB", true, true, "N"},
      {"aS", false, false, "ON"}, {"wbOSB", true, true, "N"},
  };
  cTalvoRc::Instance().SetInt("Option.MaxBackupLevel", 9);
  for (const auto& c : cases)
  {
    tMessageRecorder sink(tMessageRecorder::OkElseCancel);
    const QString dir = TalvoTest::NewTempDir("mode");
    const QString target = dir + "/notes.txt";
    ASSERT_TRUE(TalvoTest::WriteFile(target, "O"));
    cFile file(target, c.mode);
    ASSERT_TRUE(file.IsOpen()) << c.mode;
    EXPECT_EQ(file.IsSafe(), c.safe) << c.mode;
    EXPECT_EQ(file.IsBackup(), c.backup) << c.mode;
    EXPECT_EQ(QFileInfo::exists(dir + "/notes.~~~"), c.safe) << c.mode;
    file.WriteText("N");
    EXPECT_EQ(file.Close(), 0) << c.mode;
    EXPECT_EQ(TalvoTest::ReadFile(target), QByteArray(c.result)) << c.mode;
    EXPECT_EQ(TalvoTest::ReadFile(dir + "/notes.t#1"), QByteArray(c.backup ? "O" : "")) << c.mode;
    EXPECT_TRUE(sink.texts.isEmpty()) << c.mode;
  }
}

TEST(SafeWrite, WriteProtectedTargetIsRefused)
{
  tMessageRecorder sink(tMessageRecorder::OkElseCancel);
  const QString dir = TalvoTest::NewTempDir("ro");
  const QString target = dir + "/board.brd";
  ASSERT_TRUE(TalvoTest::WriteFile(target, "old"));
  ASSERT_EQ(::chmod(target.toLocal8Bit().constData(), 0444), 0);
  cFile file(target, "wbOS");
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.GetError(), feWrite);
  EXPECT_EQ(sink.texts, QStringList({QString("Can't write '%1' (access denied)").arg(target)}));
  EXPECT_EQ(file.Close(), feWrite);
  EXPECT_EQ(sink.texts.size(), 1);
  EXPECT_EQ(Entries(dir), QStringList({"board.brd"}));
  EXPECT_EQ(TalvoTest::ReadFile(target), QByteArray("old"));
}

TEST(OpenFiles, ReadAndWriteShortfallsAreRecorded)
{
  tMessageRecorder sink(tMessageRecorder::OkElseCancel);
  const QString path = TalvoTest::NewTempDir("rw") + "/data.bin";
  ASSERT_TRUE(TalvoTest::WriteFile(path, "abc"));
  cFile file(path, "rb");
  char buffer[8];
  EXPECT_TRUE(file.Read(buffer, 0, 5));
  EXPECT_TRUE(file.Read(buffer, 1, 2));
  EXPECT_FALSE(file.Read(buffer, 1, 2));
  EXPECT_EQ(file.GetError(), feRead);
  EXPECT_EQ(file.Close(), feRead);
  EXPECT_EQ(sink.texts, QStringList({QString("Read error on file '%1'").arg(path)}));

  cFile missing(path + ".none", "rb");
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_EQ(missing.GetError(), feGeneral);
  ASSERT_EQ(sink.texts.size(), 2);
  EXPECT_EQ(sink.texts[1], QString("Can't open '%1'\n\nNo such file or directory").arg(path + ".none"));
}

TEST(OpenFiles, SharingLettersActAsLocks)
{
  tMessageRecorder sink(tMessageRecorder::OkElseCancel);
  const QString path = TalvoTest::NewTempDir("share") + "/job.dat";
  ASSERT_TRUE(TalvoTest::WriteFile(path, "job"));
  struct
  {
    const char* holder;
    const char* second;
    bool opens;
  } cases[] = {
      {"rbW", "rbW", true},  {"rbW", "r+bW", false}, {"r+bW", "rbW", false}, {"rbW", "rbO", false},
      {"wbO", "rbW", false}, {"rb", "rbO", true},    {"wbO", "rb", true},
  };
  for (const auto& c : cases)
  {
    FILE* holder = OpenCFileWithRetry(path, c.holder);
    ASSERT_NE(holder, nullptr) << c.holder;
    FILE* second = OpenCFileWithRetry(path, c.second);
    EXPECT_EQ(second != nullptr, c.opens) << c.holder << " then " << c.second;
    if (second)
      CloseCFile(second);
    CloseCFile(holder);
  }
  // "wbO" must not truncate a file that someone else holds.
  ASSERT_TRUE(TalvoTest::WriteFile(path, "keep"));
  FILE* holder = OpenCFileWithRetry(path, "rbW");
  EXPECT_EQ(OpenCFileWithRetry(path, "wbO"), nullptr);
  CloseCFile(holder);
  EXPECT_EQ(TalvoTest::ReadFile(path), QByteArray("keep"));
  EXPECT_TRUE(sink.texts.isEmpty());
}

TEST(OpenFiles, RetryLetterAsksUntilNo)
{
  tMessageRecorder sink(tMessageRecorder::OkElseCancel);
  sink.answers = {MSG_YES, MSG_NO};
  const QString path = TalvoTest::NewTempDir("retry") + "/job.dat";
  FILE* holder = OpenCFile(path, "wbO");
  ASSERT_NE(holder, nullptr);
  QElapsedTimer timer;
  timer.start();
  cFile file(path, "wbOF");
  EXPECT_GE(timer.elapsed(), 1900);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.GetError(), feGeneral);
  const QString question = QString("Can't open %1\n\nRetry?").arg(path);
  ASSERT_EQ(sink.texts.size(), 3);
  EXPECT_EQ(sink.texts[0], question);
  EXPECT_EQ(sink.texts[1], question);
  EXPECT_TRUE(sink.texts[2].startsWith(QString("Can't open '%1'\n\n").arg(path)));
  CloseCFile(holder);

  // Once the holder is gone the same open works at once.
  cFile again(path, "wbOF");
  EXPECT_TRUE(again.IsOpen());
  EXPECT_EQ(sink.texts.size(), 3);
}

TEST(TempFiles, AnonymousFilesVanishAndCountUp)
{
  tMessageRecorder sink(tMessageRecorder::OkElseCancel);
  const QString folder = TalvoTest::NewTempDir("tmpfiles");
  TalvoTest::tRestoreEnvOnExit tmp("TMP", folder.toLocal8Bit());
  FILE* first = OpenCFile("", "r");
  FILE* second = OpenCFile(QString(), "r");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const QString firstName = TempFileRegistry::Instance().FindName(first);
  const QString secondName = TempFileRegistry::Instance().FindName(second);
  const QString prefix = folder + "/e" + QString("%1").arg(unsigned(::getpid()), 4, 16, QChar('0')).toUpper();
  ASSERT_TRUE(firstName.startsWith(prefix)) << firstName.toStdString();
  ASSERT_TRUE(firstName.endsWith(".tmp"));
  const int n = firstName.mid(prefix.size(), 3).toInt(nullptr, 16);
  EXPECT_EQ(secondName, prefix + QString("%1").arg((n + 1) & 0xFFF, 3, 16, QChar('0')).toUpper() + ".tmp");
  EXPECT_TRUE(TempFileRegistry::Instance().Contains(firstName.toLower()));
  // Usable, but no longer visible on disk.
  EXPECT_TRUE(Entries(folder).isEmpty());
  ASSERT_GE(fputs("hello", first), 0);
  ASSERT_EQ(fflush(first), 0);
  rewind(first);
  char buffer[8] = {0};
  EXPECT_EQ(fread(buffer, 1, 5, first), 5u);
  EXPECT_STREQ(buffer, "hello");
  EXPECT_EQ(StreamSize(first), 5);
  EXPECT_EQ(CloseCFile(first), 0);
  EXPECT_EQ(CloseCFile(second), 0);
  EXPECT_EQ(TempFileRegistry::Instance().FindName(first), QString());
  EXPECT_FALSE(TempFileRegistry::Instance().Contains(firstName));

  // The counter wraps after 4095.
  for (int i = 0; i < 4095; ++i)
    CloseCFile(OpenCFile("", "r"));
  FILE* wrapped = OpenCFile("", "r");
  EXPECT_EQ(TempFileRegistry::Instance().FindName(wrapped), secondName);
  CloseCFile(wrapped);

  // Through cFile, errors name the temporary file.
  {
    cFile anon("", "wb");
    ASSERT_TRUE(anon.IsOpen());
    anon.SetError(feSeek);
    EXPECT_EQ(anon.Close(), feSeek);
  }
  ASSERT_EQ(sink.texts.size(), 1);
  EXPECT_TRUE(sink.texts[0].startsWith("Seek error on file '" + prefix)) << sink.texts[0].toStdString();
  EXPECT_TRUE(Entries(folder).isEmpty());
}

TEST(TempFiles, UnusableFolderIsReportedOnceAndTheCurrentFolderUsed)
{
  tMessageRecorder sink(tMessageRecorder::OkElseCancel);
  const QString cwd = TalvoTest::NewTempDir("cwd");
  TalvoTest::tRestoreCurrentDirOnExit inCwd(cwd);
  TalvoTest::tRestoreEnvOnExit tmp("TMP", "/no/such/folder");
  FILE* a = OpenCFile("", "r");
  FILE* b = OpenCFile("", "r");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(sink.texts, QStringList({"Can't access TMP-path \"/no/such/folder\""}));
  EXPECT_TRUE(TempFileRegistry::Instance().FindName(a).startsWith("e"));
  CloseCFile(a);
  CloseCFile(b);
  EXPECT_TRUE(Entries(cwd).isEmpty());
}

TEST(ReadLines, Utf8WithLatin1Fallback)
{
  struct
  {
    QByteArray bytes;
    QStringList lines;
  } cases[] = {
      {QByteArray("a\r\nb"), {"a", "b"}},
      {QByteArray("a\n\nb\n"), {"a", "", "b"}},
      {QByteArray("\xC3\xA4\n"), {QString::fromUtf8("\xC3\xA4")}},
      {QByteArray("\xE4\n"), {QString(QChar(0xE4))}},
      {QByteArray("\xE4" "A"), {QString(QChar(0xE4)) + "A"}},
      {QByteArray("x\xC3"), {"x" + QString(QChar(0xC3))}},
      {QByteArray(""), {}},
  };
  const QString path = TalvoTest::NewTempDir("lines") + "/t.txt";
  for (const auto& c : cases)
  {
    ASSERT_TRUE(TalvoTest::WriteFile(path, c.bytes));
    cFile file(path, "rb");
    QStringList lines;
    for (QString line = ReadLineUtf8(file.Stream()); !line.isNull(); line = ReadLineUtf8(file.Stream()))
      lines << line;
    EXPECT_EQ(lines, c.lines) << c.bytes.toHex().constData();
    for (const QString& line : lines)
      EXPECT_FALSE(line.isNull());
  }
}

TEST(FileQueries, SizesAndTimes)
{
  const QString path = TalvoTest::NewTempDir("q") + "/f.txt";
  EXPECT_EQ(FileSizeOf(path), -1);
  EXPECT_EQ(FileModificationTime(path), 0u);
  ASSERT_TRUE(TalvoTest::WriteFile(path, "12345"));
  EXPECT_EQ(FileSizeOf(path), 5);
  const unsigned now = unsigned(time(nullptr));
  EXPECT_LE(FileModificationTime(path), now + 1);
  EXPECT_GE(FileModificationTime(path), now - 60);

  const QString other = path + ".2";
  ASSERT_TRUE(TalvoTest::WriteFile(other, "x"));
  EXPECT_TRUE(MoveFileReplacing(other, path));
  EXPECT_EQ(TalvoTest::ReadFile(path), QByteArray("x"));
  EXPECT_FALSE(MoveFileReplacing(other, path));

  cFile file(path, "rt");
  EXPECT_EQ(file.ReadAll(), QString("x"));
}
