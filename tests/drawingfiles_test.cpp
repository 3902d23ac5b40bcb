// Opening and saving drawing files: suffix checks, reports, safe saving with
// lock and backups, and the round-trip tool.

#include "drawingtext.h"
#include "testenv.h"

#include "backup.h"
#include "drawingfiles.h"
#include "files.h"
#include "lockfile.h"
#include "messages.h"
#include "o_drawin.h"
#include "support/messagerecorder.h"
#include "support/restoresettings.h"
#include "talvorc.h"
#include "xmlhead.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sstream>

extern "C" {
int talvo_test_app_kind = 1;
}

using TalvoTest::NewDrawingText;
using TalvoTest::NewTempDir;
using TalvoTest::ReadFile;
using TalvoTest::WriteFile;

namespace
{
std::string S(const QString& text)
{
  return text.toStdString();
}

// Captures the console messages (ShowError) and the standard output.
class DrawingFiles : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_dir = NewTempDir(QStringLiteral("files"));
  }

  QString Path(const QString& name) const { return m_dir + QLatin1Char('/') + name; }
  std::string Messages() const { return m_console.Err(); }

  TalvoTest::tConsoleDialogue m_console{std::string()};
  // File locking is off unless a test turns it on; the setting is put back afterwards.
  TalvoTest::tRestoreSettingsOnExit m_locking{{QStringLiteral("Option.FileLocking")}, QStringLiteral("0")};
  QString m_dir;
};
}  // namespace

// ---- Opening ----

TEST_F(DrawingFiles, NewDrawingsSavedLoadedAndSavedAgainGiveTheSameBytes)
{
  const struct
  {
    int kind;
    const char* file;
  } kinds[] = {{oDrawing::KIND_BOARD, "a.brd"}, {oDrawing::KIND_SCHEMATIC, "a.sch"}, {oDrawing::KIND_LIBRARY, "a.lbr"}};
  for (const auto& k : kinds)
  {
    SCOPED_TRACE(k.file);
    const QString path = Path(QLatin1String(k.file));
    std::unique_ptr<oDrawing> created = CreateNewDrawing(path, k.kind, true);
    ASSERT_TRUE(created);
    QString lockMessage;
    ASSERT_TRUE(created->SaveToFile(path, false, false, &lockMessage, false, false)) << S(lockMessage);
    const QByteArray first = ReadFile(path);
    EXPECT_EQ(first, NewDrawingText(k.kind));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".~~~")));

    std::unique_ptr<oDrawing> loaded = ReadDrawingFile(path, tFileLocation(path));
    ASSERT_TRUE(loaded) << Messages();
    EXPECT_EQ(DrawingContentKind(*loaded), k.kind);
    EXPECT_FALSE(loaded->IsUntitled());
    EXPECT_EQ(S(loaded->GetName()), "a");
    const QString copy = Path(QStringLiteral("copy_") + QLatin1String(k.file));
    ASSERT_TRUE(loaded->SaveToFile(copy, false, false, &lockMessage, false, false));
    EXPECT_EQ(ReadFile(copy), first);
  }
  EXPECT_EQ(Messages(), "");
}

TEST_F(DrawingFiles, ContentMustMatchTheSuffix)
{
  const QByteArray board = NewDrawingText(oDrawing::KIND_BOARD);
  // The same file without its board element (with all its containers).
  QByteArray noContent = board;
  const int boardStart = noContent.indexOf("<board>\n");
  const QByteArray boardEnd("</board>\n");
  ASSERT_GE(boardStart, 0);
  ASSERT_GT(noContent.indexOf(boardEnd), boardStart);
  noContent.remove(boardStart, noContent.indexOf(boardEnd) + boardEnd.size() - boardStart);
  ASSERT_TRUE(noContent.contains("</layers>\n</drawing>\n"));

  const struct
  {
    const char* file;
    QByteArray text;
    bool opens;
    const char* kindName;
  } cases[] = {
      {"x.BRD", board, true, ""},
      {"x.Brd", board, true, ""},
      {"y.sch", board, false, "Board"},
      {"y.lbr", NewDrawingText(oDrawing::KIND_SCHEMATIC), false, "Schematic"},
      {"y.brd", NewDrawingText(oDrawing::KIND_LIBRARY), false, "Library"},
      {"none.brd", noContent, false, "unknown"},
      {"board.txt", board, false, "Board"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.file);
    m_console.ClearOutput();
    const QString path = Path(QLatin1String(c.file));
    ASSERT_TRUE(WriteFile(path, c.text));
    std::unique_ptr<oDrawing> drawing = ReadDrawingFile(path, tFileLocation(path));
    EXPECT_EQ(bool(drawing), c.opens);
    if (c.opens)
    {
      EXPECT_EQ(Messages(), "");
    }
    else
    {
      EXPECT_NE(Messages().find(S(QStringLiteral("The file %1\ncontains %2 data, which doesn't match the filename "
                                                 "extension!")
                                      .arg(path, QLatin1String(c.kindName)))),
                std::string::npos)
          << Messages();
    }
  }
}

TEST_F(DrawingFiles, UnreadableFilesGiveNoDrawing)
{
  const QString empty = Path(QStringLiteral("empty.brd"));
  ASSERT_TRUE(WriteFile(empty, QByteArray()));
  EXPECT_FALSE(ReadDrawingFile(empty, tFileLocation(empty)));
  EXPECT_NE(Messages().find(S(QStringLiteral("Error reading file %1!").arg(empty))), std::string::npos) << Messages();

  m_console.ClearOutput();
  EXPECT_FALSE(ReadDrawingFile(Path(QStringLiteral("missing.brd")), tFileLocation()));
  EXPECT_NE(Messages().find("Can't open"), std::string::npos) << Messages();

  // Older binary files need the converter, which this build lacks.
  m_console.ClearOutput();
  const QString binary = Path(QStringLiteral("old.brd"));
  ASSERT_TRUE(WriteFile(binary, QByteArray("\x10\x00\x01\x02", 4)));
  EXPECT_FALSE(ReadDrawingFile(binary, tFileLocation(binary)));
  EXPECT_NE(Messages().find("older binary format"), std::string::npos) << Messages();
}

TEST_F(DrawingFiles, BrokenFilesShowTheReportUnlessQuiet)
{
  const QString path = Path(QStringLiteral("broken.brd"));
  ASSERT_TRUE(WriteFile(path, "<?xml version=\"1.0\"?>\n<talvo version=\"9.5.1\">\n<drawing>\n</talvo>\n"));

  testing::internal::CaptureStdout();
  EXPECT_FALSE(ReadDrawingFile(path, tFileLocation(path), true));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  testing::internal::CaptureStdout();
  EXPECT_FALSE(ReadDrawingFile(path, tFileLocation(path), false));
  const std::string shown = testing::internal::GetCapturedStdout();
  EXPECT_EQ(shown.rfind(S(QStringLiteral("Loading %1 ...\n\nError:\n\nline 4, column ").arg(path)), 0), 0u) << shown;
}

TEST_F(DrawingFiles, RoutingJobFilesNameTheBoard)
{
  const struct
  {
    const char* path;
    const char* name;
  } names[] = {
      {"/d/b_12.job", "/d/b.brd"}, {"/d/b.job", "/d/b.brd"},     {"/d/b_x.job", "/d/b_x.brd"},
      {"/d/b_12.brd", "/d/b_12.brd"}, {"/d/job.sch", "/d/job.sch"}, {"/d/a_1_2.job", "/d/a_1.brd"},
  };
  for (const auto& n : names)
    EXPECT_EQ(S(DrawingNameForFile(QLatin1String(n.path))), n.name) << n.path;

  // A drawing embedded in a job file, read from the middle of the file.
  const QByteArray board = NewDrawingText(oDrawing::KIND_BOARD);
  const QString path = Path(QStringLiteral("b_12.job"));
  ASSERT_TRUE(WriteFile(path, "JOB HEADER\n" + board + "TRAILER\n"));
  cFile file(path, "rb");
  ASSERT_TRUE(file.IsOpen());
  ASSERT_EQ(std::fseek(file.Stream(), 11, SEEK_SET), 0);
  std::unique_ptr<oDrawing> drawing = ReadDrawingFromFile(file, tFileLocation(), board.size(), false);
  ASSERT_TRUE(drawing);
  EXPECT_EQ(S(drawing->GetFileName()), S(Path(QStringLiteral("b.brd"))));
  EXPECT_EQ(S(drawing->GetName()), "b");
  EXPECT_EQ(drawing->ToXmlString().toUtf8(), board);
}

// ---- New drawings ----

TEST_F(DrawingFiles, NewDrawingOverAnExistingFileIsRefusedUnlessUntitled)
{
  const QString path = Path(QStringLiteral("exists.sch"));
  ASSERT_TRUE(WriteFile(path, "keep"));
  EXPECT_FALSE(CreateNewDrawing(path, oDrawing::KIND_SCHEMATIC, false));
  EXPECT_NE(Messages().find(S(QStringLiteral("File exists. Can't create a new drawing with name %1").arg(path))),
            std::string::npos);

  std::unique_ptr<oDrawing> untitled = CreateNewDrawing(path, oDrawing::KIND_SCHEMATIC, true);
  ASSERT_TRUE(untitled);
  EXPECT_TRUE(untitled->IsUntitled());
  EXPECT_EQ(S(untitled->GetName()), "exists");
  EXPECT_EQ(S(untitled->GetFileName()), S(path));
  EXPECT_EQ(DrawingContentKind(*untitled), oDrawing::KIND_SCHEMATIC);
  EXPECT_EQ(ReadFile(path), "keep");

  std::unique_ptr<oDrawing> fresh = CreateNewDrawing(Path(QStringLiteral("fresh.lbr")), oDrawing::KIND_LIBRARY, false);
  ASSERT_TRUE(fresh);
  EXPECT_FALSE(fresh->IsUntitled());
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("fresh.lbr"))));
}

// ---- Saving ----

TEST_F(DrawingFiles, SaveAsMovesNameFileAndLockToTheTarget)
{
  cTalvoRc::Instance().SetInt(QStringLiteral("Option.FileLocking"), 1);
  const QString first = Path(QStringLiteral("first.brd"));
  const QString second = Path(QStringLiteral("second.brd"));
  std::unique_ptr<oDrawing> drawing = CreateNewDrawing(first, oDrawing::KIND_BOARD, true);
  ASSERT_TRUE(drawing);
  drawing->SetSaveFlag(false);
  drawing->SetChangedSinceSave(true);

  QString message;
  ASSERT_TRUE(drawing->SaveToFile(first, false, false, &message, false, false)) << S(message);
  EXPECT_TRUE(QFileInfo::exists(cLockFile::LockPathFor(first)));
  EXPECT_FALSE(drawing->IsUntitled());
  EXPECT_TRUE(drawing->GetSaveFlag());
  EXPECT_FALSE(drawing->IsChangedSinceSave());

  ASSERT_TRUE(drawing->SaveToFile(second, true, false, &message, false, false)) << S(message);
  EXPECT_EQ(S(drawing->GetName()), "second");
  EXPECT_EQ(S(drawing->GetFileName()), S(second));
  EXPECT_TRUE(QFileInfo::exists(cLockFile::LockPathFor(second)));
  EXPECT_FALSE(QFileInfo::exists(cLockFile::LockPathFor(first)));
  EXPECT_EQ(ReadFile(first), ReadFile(second));

  drawing.reset();
  EXPECT_FALSE(QFileInfo::exists(cLockFile::LockPathFor(second)));
}

TEST_F(DrawingFiles, SavingACopyLeavesTheDrawingAsItWas)
{
  const QString own = Path(QStringLiteral("own.sch"));
  std::unique_ptr<oDrawing> drawing = CreateNewDrawing(own, oDrawing::KIND_SCHEMATIC, true);
  ASSERT_TRUE(drawing);
  drawing->SetSaveFlag(false);
  drawing->SetChangedSinceSave(true);

  QString message;
  ASSERT_TRUE(drawing->SaveToFile(Path(QStringLiteral("copy.sch")), false, false, &message, false, false));
  EXPECT_EQ(S(drawing->GetName()), "own");
  EXPECT_EQ(S(drawing->GetFileName()), S(own));
  EXPECT_TRUE(drawing->IsUntitled());
  EXPECT_FALSE(drawing->GetSaveFlag());
  EXPECT_TRUE(drawing->IsChangedSinceSave());
  EXPECT_FALSE(QFileInfo::exists(own));
}

TEST_F(DrawingFiles, FailedSavesWriteNothingAndChangeNothing)
{
  const QString own = Path(QStringLiteral("keep.brd"));
  std::unique_ptr<oDrawing> drawing = CreateNewDrawing(own, oDrawing::KIND_BOARD, true);
  ASSERT_TRUE(drawing);
  drawing->SetChangedSinceSave(true);
  drawing->SetChangedSinceBackup(true);

  const QString locked = Path(QStringLiteral("locked.brd"));
  ASSERT_TRUE(WriteFile(locked, "old content"));
  ASSERT_TRUE(WriteFile(cLockFile::LockPathFor(locked), "someone\nelsewhere\n2020-01-01 00:00:00\n"));

  const struct
  {
    const char* name;
    QString target;
    bool locking;
  } cases[] = {
      {"lock held by another user", locked, true},
      {"lock file present while locking is off", locked, false},
      {"folder missing", Path(QStringLiteral("no/such/folder/x.brd")), false},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    cTalvoRc::Instance().SetInt(QStringLiteral("Option.FileLocking"), c.locking ? 1 : 0);
    QString message;
    EXPECT_FALSE(drawing->SaveToFile(c.target, true, true, &message, false, false));
    EXPECT_EQ(S(drawing->GetName()), "keep");
    EXPECT_EQ(S(drawing->GetFileName()), S(own));
    EXPECT_TRUE(drawing->IsUntitled());
    EXPECT_TRUE(drawing->IsChangedSinceSave());
    EXPECT_TRUE(drawing->IsChangedSinceBackup());
    EXPECT_EQ(ReadFile(locked), "old content");
    EXPECT_FALSE(QFileInfo::exists(BackupFileName(locked, 1)));
    EXPECT_FALSE(QFileInfo::exists(c.target + QStringLiteral(".~~~")));
  }
}

TEST_F(DrawingFiles, BackupsFollowTheChangedSinceBackupFlagOnTheOwnPath)
{
  const QString own = Path(QStringLiteral("backed.brd"));
  const QString other = Path(QStringLiteral("other.brd"));
  ASSERT_TRUE(WriteFile(other, "previous other"));
  std::unique_ptr<oDrawing> drawing = CreateNewDrawing(own, oDrawing::KIND_BOARD, true);
  ASSERT_TRUE(drawing);
  QString message;
  ASSERT_TRUE(drawing->SaveToFile(own, false, false, &message, false, false));
  const QByteArray saved = ReadFile(own);

  // Unchanged since the last backup: no backup.
  drawing->SetChangedSinceBackup(false);
  ASSERT_TRUE(drawing->SaveToFile(own, false, true, &message, false, false));
  EXPECT_FALSE(QFileInfo::exists(BackupFileName(own, 1)));

  // Changed: the old file becomes backup 1 and the flag is cleared.
  drawing->SetChangedSinceBackup(true);
  ASSERT_TRUE(drawing->SaveToFile(own, false, true, &message, false, false));
  EXPECT_EQ(ReadFile(BackupFileName(own, 1)), saved);
  EXPECT_FALSE(drawing->IsChangedSinceBackup());
  EXPECT_EQ(ReadFile(own), saved);

  // A copy to another path always backs up what was there.
  ASSERT_TRUE(drawing->SaveToFile(other, false, true, &message, false, false));
  EXPECT_EQ(ReadFile(BackupFileName(other, 1)), "previous other");
  EXPECT_EQ(ReadFile(other), saved);
}

TEST_F(DrawingFiles, OlderFormatSaveWritesTheOldRootVersion)
{
  const QString path = Path(QStringLiteral("older.brd"));
  std::unique_ptr<oDrawing> drawing = CreateNewDrawing(path, oDrawing::KIND_BOARD, true);
  ASSERT_TRUE(drawing);
  drawing->StoreKeepOldVectorFont(true);
  QString message;
  ASSERT_TRUE(drawing->SaveToFile(path, false, false, &message, true, false));
  const QByteArray text = ReadFile(path);
  EXPECT_TRUE(text.contains("<talvo version=\"7.7.0\">\n"));
  EXPECT_FALSE(text.contains("keepoldvectorfont"));
  std::unique_ptr<oDrawing> loaded = ReadDrawingFile(path, tFileLocation(path));
  ASSERT_TRUE(loaded);
}

// ---- The round-trip tool ----

TEST_F(DrawingFiles, RoundTripToolLoadsReportsAndSaves)
{
  const QString tool = QStringLiteral("tests/talvo-roundtrip");
  const QString good = Path(QStringLiteral("good.sch"));
  ASSERT_TRUE(WriteFile(good, NewDrawingText(oDrawing::KIND_SCHEMATIC)));
  QByteArray warned = NewDrawingText(oDrawing::KIND_BOARD);
  warned.replace("<drawing>", "<drawing odd=\"1\">");
  const QString warnedPath = Path(QStringLiteral("warned.brd"));
  ASSERT_TRUE(WriteFile(warnedPath, warned));
  const QString foreign = Path(QStringLiteral("foreign.brd"));
  ASSERT_TRUE(WriteFile(foreign, "<?xml version=\"1.0\"?>\n<design/>\n"));
  const QString mismatch = Path(QStringLiteral("mismatch.lbr"));
  ASSERT_TRUE(WriteFile(mismatch, NewDrawingText(oDrawing::KIND_BOARD)));

  const struct
  {
    const char* name;
    QStringList args;
    int exitCode;
    QString out;
  } cases[] = {
      {"no arguments", {}, 2, QString()},
      {"one argument", {good}, 2, QString()},
      {"clean file", {good, Path(QStringLiteral("good_out.sch"))}, 0, QString()},
      {"warnings", {warnedPath, Path(QStringLiteral("warned_out.brd"))}, 0,
       QStringLiteral("Loading %1 ...\n\nWarning(s):\n\nline 4: unknown attribute 'odd' in tag <drawing>\n\n\n")
           .arg(warnedPath)},
      {"foreign root", {foreign, Path(QStringLiteral("foreign_out.brd"))}, 1,
       QStringLiteral("Loading %1 ...\n\nError:\n\nline 2, column 9: This is not an Talvo file.\n\n").arg(foreign)},
      {"suffix mismatch", {mismatch, Path(QStringLiteral("mismatch_out.lbr"))}, 1, QString()},
      {"missing output folder", {good, Path(QStringLiteral("none/out.sch"))}, 3, QString()},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    const TalvoTest::tRunResult result = TalvoTest::RunProgram(tool, c.args);
    ASSERT_FALSE(result.crashed || result.timedOut);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
    EXPECT_EQ(result.out.toStdString(), S(c.out));
    if (c.exitCode == 0)
    {
      const QByteArray in = ReadFile(c.args.at(0));
      QByteArray expected = in;
      expected.replace(" odd=\"1\"", "");
      EXPECT_EQ(ReadFile(c.args.at(1)), expected);
    }
    else if (c.exitCode == 1)
    {
      EXPECT_FALSE(QFileInfo::exists(c.args.at(1)));
    }
  }
}
