// Name checks and text validators: reserved characters by mode, alias names,
// object names and printable texts.

#include "docmds.h"

#include "messagerecorder.h"

#include <gtest/gtest.h>

TEST(NameCheck, ReservedCharactersDependOnTheMode)
{
  struct tCase
  {
    const char* name;
    int mode;
    bool valid;
    const char* message;  // with the kind "name"
  };
  const tCase cases[] = {
      {"A:B", 0, true, ""},
      {"A:B", 1, false, "Invalid or reserved character ':' in name: 'A:B'"},
      {"A&B", 1, true, ""},
      {"A&B", 2, false, "Invalid or reserved character '&' in name: 'A&B'"},
      {"A&B", 7, false, "Invalid or reserved character '&' in name: 'A&B'"},
      {"A B", 0, false, "Invalid or reserved character ' ' in name: 'A B'"},
      {"A;B", 0, false, "Invalid or reserved character ';' in name: 'A;B'"},
      // The blank is looked for first, whatever stands first in the name.
      {"A;B C", 0, false, "Invalid or reserved character ' ' in name: 'A;B C'"},
      {"R1", 2, true, ""},
      {"", 0, false, "Invalid name: ''"},
  };
  TalvoTest::tMessageRecorder messages;
  for (const tCase& c : cases)
  {
    const QString name = QString::fromLatin1(c.name);
    QString message;
    EXPECT_EQ(IsValidName(name, "name", &message, c.mode), c.valid) << c.name << " mode " << c.mode;
    EXPECT_EQ(message, QLatin1String(c.message)) << c.name << " mode " << c.mode;
    EXPECT_EQ(IsValidName(name, QString(), nullptr, c.mode), c.valid) << c.name << " mode " << c.mode;
  }
  EXPECT_TRUE(messages.texts.isEmpty());
}

TEST(NameCheck, WithoutAPlaceTheMessageIsShown)
{
  TalvoTest::tMessageRecorder messages;
  EXPECT_FALSE(IsValidName("X;Y", "group name"));
  EXPECT_FALSE(IsValidName("", "group name"));
  EXPECT_EQ(messages.texts, QStringList({"Invalid or reserved character ';' in group name: 'X;Y'",
                                         "Invalid group name: ''"}));
  EXPECT_EQ(messages.flags.value(0) & MSG_ERROR, MSG_ERROR);
}

TEST(NameCheck, AliasNames)
{
  struct tCase
  {
    const char* text;
    QValidator::State state;
  };
  const tCase cases[] = {
      {"_1", QValidator::Acceptable}, {"a1", QValidator::Acceptable}, {"Bus_A", QValidator::Acceptable},
      {"1a", QValidator::Invalid},    {"a-b", QValidator::Invalid},   {"a b", QValidator::Invalid},
      {"", QValidator::Intermediate},
  };
  for (const tCase& c : cases)
  {
    QString text = QString::fromLatin1(c.text);
    int cursor = 0;
    EXPECT_EQ(cAliasNameValidator::Instance()->validate(text, cursor), c.state) << c.text;
    EXPECT_EQ(text, QLatin1String(c.text));
  }
  TalvoTest::tMessageRecorder messages;
  EXPECT_TRUE(IsValidAliasName("A_1"));
  EXPECT_FALSE(IsValidAliasName("1A"));
  EXPECT_FALSE(IsValidAliasName(""));
  EXPECT_EQ(messages.texts, QStringList({"Invalid alias name: '1A'", "Invalid alias name: ''"}));
}

TEST(NameCheck, ObjectNames)
{
  struct tCase
  {
    QString text;
    QString cleaned;
    QValidator::State state;
  };
  const tCase cases[] = {
      {"r 1", "R1", QValidator::Acceptable},
      {"R;1", "R;1", QValidator::Invalid},
      {"a:b", "A:B", QValidator::Acceptable},
      {QString::fromUtf8("\xc3\xa4x"), QString::fromUtf8("\xc3\xa4X"), QValidator::Acceptable},
      {"\tn\t1\n", "N 1", QValidator::Invalid},
      {"", "", QValidator::Intermediate},
      {"   ", "", QValidator::Intermediate},
  };
  for (const tCase& c : cases)
  {
    QString text = c.text;
    int cursor = text.size();
    EXPECT_EQ(cObjectNameValidator::Instance()->validate(text, cursor), c.state) << qPrintable(c.text);
    EXPECT_EQ(text, c.cleaned) << qPrintable(c.text);
    EXPECT_LE(cursor, text.size()) << qPrintable(c.text);
  }
  EXPECT_EQ(cObjectNameValidator::Instance(), cObjectNameValidator::Instance());
}

TEST(NameCheck, CleanPrintable)
{
  struct tCase
  {
    QString text;
    int cursor;
    QString cleaned;
    int cleanedCursor;
  };
  const tCase cases[] = {
      {"a\tb", 3, "a b", 3},
      {"\x01\x02" "ab\x03", 5, "ab", 2},
      {"\x01\x02" "ab\x03", 1, "ab", 0},
      {"\x01\x02" "ab\x03", 3, "ab", 1},
      {" ab ", 4, " ab ", 4},
      {"\x01\x02", 2, "", 0},
      {"", 0, "", 0},
  };
  for (const tCase& c : cases)
  {
    QString text = c.text;
    int cursor = c.cursor;
    CleanPrintable(text, cursor);
    EXPECT_EQ(text, c.cleaned) << qPrintable(c.text);
    EXPECT_EQ(cursor, c.cleanedCursor) << qPrintable(c.text);
  }
  QString text = "\tx\n";
  int cursor = 3;
  EXPECT_EQ(cStringPrintableValidator::Instance()->validate(text, cursor), QValidator::Acceptable);
  EXPECT_EQ(text, "x");
  EXPECT_EQ(cursor, 1);
}

// ---- saving ----

#include "drawingfiles.h"
#include "drawingpair.h"
#include "drawingtext.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_schematic.h"
#include "paths.h"
#include "recentfiles.h"
#include "restoresettings.h"
#include "testenv.h"
#include "undo.h"
#include "undofixture.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

namespace
{
class SaveRequest : public ::testing::Test
{
 protected:
  void SetUp() override
  {
    m_dir = TalvoTest::NewTempDir(QStringLiteral("save"));
    cTalvoRc::Instance().SetString(QStringLiteral("Project.Dir"), m_dir);
  }

  QString Path(const QString& name) const { return m_dir + QLatin1Char('/') + name; }

  // A board file written and opened again.
  std::unique_ptr<oDrawing> OpenBoard(const QString& name)
  {
    EXPECT_TRUE(TalvoTest::WriteFile(Path(name), TalvoTest::NewDrawingText(oDrawing::KIND_BOARD)));
    std::unique_ptr<oDrawing> drawing = ReadDrawingFile(Path(name), tFileLocation(), true);
    EXPECT_TRUE(drawing);
    return drawing;
  }

  static void Change(TalvoTest::tUndoRecording& undo, oAny* content, const QString& description)
  {
    undo.Step([&] { EXPECT_TRUE(content->ChangeDescription(description)); });
  }

  TalvoTest::tRestoreSettingsOnExit m_locking{{QStringLiteral("Option.FileLocking")}, QStringLiteral("0")};
  TalvoTest::tRestoreSettingsOnExit m_project{{QStringLiteral("Project.Dir")}};
  TalvoTest::tRestoreSettingsOnExit m_recent = TalvoTest::tRestoreSettingsOnExit::WithPrefix(QStringLiteral("Recent."));
  TalvoTest::tMessageRecorder m_messages{TalvoTest::tMessageRecorder::OkElseCancel};
  QString m_dir;
};

// A board paired with a schematic, each shown with its own recording undo
// handler; the two handlers are partners.
struct tSavedPair
{
  explicit tSavedPair(std::unique_ptr<oDrawing> board)
      : boardDrawing(std::move(board)), schematic(pairing.Pair(boardDrawing.get())),
        boardUndo(*boardDrawing), schematicUndo(*schematic->GetDrawing())
  {
    boardUndo.handler.SetPartner(&schematicUndo.handler);
    schematicUndo.handler.SetPartner(&boardUndo.handler);
  }
  ~tSavedPair()
  {
    boardUndo.handler.SetPartner(nullptr);
    schematicUndo.handler.SetPartner(nullptr);
  }
  oDrawing* SchematicDrawing() { return schematic->GetDrawing(); }

  std::unique_ptr<oDrawing> boardDrawing;
  TalvoTest::tDrawingPair pairing;
  oSchematic* schematic;
  TalvoTest::tUndoRecording boardUndo;
  TalvoTest::tUndoRecording schematicUndo;
};
}  // namespace

TEST_F(SaveRequest, SavingToItsOwnFileAsksNothingKeepsTheHistoryAndDeletesTheBackup)
{
  std::unique_ptr<oDrawing> drawing = OpenBoard(QStringLiteral("x.brd"));
  TalvoTest::tUndoRecording undo(*drawing);
  Change(undo, drawing->GetBoard(), QStringLiteral("changed"));
  ASSERT_TRUE(undo.handler.IsModified());
  ASSERT_TRUE(TalvoTest::WriteFile(Path(QStringLiteral("x.b##")), "old backup"));

  tSaveRequest request(drawing.get(), QString(), false);
  EXPECT_TRUE(request.Run(false, false));

  EXPECT_EQ(m_messages.texts, QStringList());
  EXPECT_EQ(m_messages.fileDialogs, QStringList());
  EXPECT_EQ(TalvoTest::ReadFile(Path(QStringLiteral("x.brd"))), drawing->ToXmlString().toUtf8());
  EXPECT_TRUE(drawing->ToXmlString().contains(QStringLiteral("changed")));
  EXPECT_FALSE(undo.handler.IsModified());
  EXPECT_TRUE(undo.handler.CanUndo());
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("x.b##"))));
  EXPECT_EQ(GetRecentFiles(QStringLiteral(".brd")), QStringList());
}

TEST_F(SaveRequest, TheAutomaticBackupIsWrittenSilentlyBesideTheFile)
{
  std::unique_ptr<oDrawing> drawing = OpenBoard(QStringLiteral("x.brd"));
  const QByteArray saved = TalvoTest::ReadFile(Path(QStringLiteral("x.brd")));
  TalvoTest::tUndoRecording undo(*drawing);
  Change(undo, drawing->GetBoard(), QStringLiteral("changed"));

  tSaveRequest request(drawing.get(), QString(), false);
  EXPECT_TRUE(request.Run(true, false));

  EXPECT_EQ(m_messages.texts, QStringList());
  EXPECT_EQ(TalvoTest::ReadFile(Path(QStringLiteral("x.b##"))), drawing->ToXmlString().toUtf8());
  EXPECT_EQ(TalvoTest::ReadFile(Path(QStringLiteral("x.brd"))), saved);
  EXPECT_EQ(drawing->GetFileName(), Path(QStringLiteral("x.brd")));
  EXPECT_TRUE(undo.handler.IsModified());
}

TEST_F(SaveRequest, SavingANewBoardAsksWithTheSaveAsDialog)
{
  std::unique_ptr<oDrawing> drawing = CreateNewDrawing(Path(QStringLiteral("untitled.brd")), oDrawing::KIND_BOARD, true);
  ASSERT_TRUE(drawing);
  TalvoTest::tUndoRecording undo(*drawing);
  m_messages.fileNames = QStringList({Path(QStringLiteral("chosen"))});

  tSaveRequest request(drawing.get(), QString(), false);
  EXPECT_TRUE(request.Run(false, false));

  EXPECT_EQ(m_messages.fileDialogs, QStringList({QStringLiteral("Save as: ") + Path(QStringLiteral("untitled.brd"))}));
  EXPECT_EQ(m_messages.fileDialogFlags, QList<int>({0xF0}));
  // The dialog's name gets the suffix and becomes the drawing's file.
  EXPECT_EQ(drawing->GetFileName(), Path(QStringLiteral("chosen.brd")));
  EXPECT_FALSE(drawing->IsUntitled());
  EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("chosen.brd"))));
  EXPECT_EQ(GetRecentFiles(QStringLiteral(".brd")).value(0), Path(QStringLiteral("chosen.brd")));
}

TEST_F(SaveRequest, CancellingTheDialogWritesNothing)
{
  std::unique_ptr<oDrawing> drawing = CreateNewDrawing(Path(QStringLiteral("untitled.brd")), oDrawing::KIND_BOARD, true);
  tSaveRequest request(drawing.get(), QString(), false);
  EXPECT_FALSE(request.Run(false, false));
  EXPECT_TRUE(request.cancelled);
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("untitled.brd"))));
}

TEST_F(SaveRequest, SaveAsUnderANewNameEndsTheHistoryOfBothDrawingsAndHeadsTheRecentFiles)
{
  tSavedPair pair(OpenBoard(QStringLiteral("x.brd")));
  Change(pair.boardUndo, pair.boardDrawing->GetBoard(), QStringLiteral("board change"));
  Change(pair.schematicUndo, pair.schematic, QStringLiteral("schematic change"));
  AddToRecentFiles(QStringLiteral(".brd"), Path(QStringLiteral("other.brd")));
  ASSERT_TRUE(pair.boardUndo.handler.CanUndo());
  ASSERT_TRUE(pair.schematicUndo.handler.CanUndo());

  tSaveRequest request(pair.boardDrawing.get(), QStringLiteral("@y"), false);
  EXPECT_TRUE(request.Run(false, false));

  EXPECT_EQ(m_messages.texts, QStringList());
  EXPECT_EQ(pair.boardDrawing->GetFileName(), Path(QStringLiteral("y.brd")));
  EXPECT_EQ(pair.SchematicDrawing()->GetFileName(), Path(QStringLiteral("y.sch")));
  EXPECT_EQ(TalvoTest::ReadFile(Path(QStringLiteral("y.brd"))), pair.boardDrawing->ToXmlString().toUtf8());
  EXPECT_EQ(TalvoTest::ReadFile(Path(QStringLiteral("y.sch"))), pair.SchematicDrawing()->ToXmlString().toUtf8());
  for (cUndoHandler* handler : {&pair.boardUndo.handler, &pair.schematicUndo.handler})
  {
    EXPECT_FALSE(handler->CanUndo());
    EXPECT_FALSE(handler->CanRedo());
    EXPECT_FALSE(handler->IsModified());
  }
  EXPECT_EQ(pair.boardUndo.handler.Undo(), QString());
  EXPECT_EQ(GetRecentFiles(QStringLiteral(".brd")),
            QStringList({Path(QStringLiteral("y.brd")), Path(QStringLiteral("other.brd"))}));
  EXPECT_EQ(GetRecentFiles(QStringLiteral(".sch")).value(0), Path(QStringLiteral("y.sch")));
}

TEST_F(SaveRequest, WritingAPairToExistingFilesAsksOnceForBoth)
{
  tSavedPair pair(OpenBoard(QStringLiteral("x.brd")));
  Change(pair.boardUndo, pair.boardDrawing->GetBoard(), QStringLiteral("board change"));
  ASSERT_TRUE(TalvoTest::WriteFile(Path(QStringLiteral("y.brd")), "old board"));
  ASSERT_TRUE(TalvoTest::WriteFile(Path(QStringLiteral("y.sch")), "old schematic"));
  m_messages.answers = {MSG_YES, MSG_YES};

  tSaveRequest request(pair.boardDrawing.get(), Path(QStringLiteral("y.brd")), false);
  EXPECT_TRUE(request.Run(false, false));

  EXPECT_EQ(m_messages.texts,
            QStringList({QStringLiteral("Do you also want to save the schematic?"),
                         Path(QStringLiteral("y.brd")) + QStringLiteral(" and\n") + Path(QStringLiteral("y.sch")) +
                           QStringLiteral(" already exist.\n\nOverwrite?")}));
  EXPECT_TRUE(m_messages.flags.value(1) & MSG_DEFAULT_SECOND);
  EXPECT_EQ(TalvoTest::ReadFile(Path(QStringLiteral("y.brd"))), pair.boardDrawing->ToXmlString().toUtf8());
  EXPECT_EQ(TalvoTest::ReadFile(Path(QStringLiteral("y.sch"))), pair.SchematicDrawing()->ToXmlString().toUtf8());
  // A written copy: the drawing keeps its file and its history.
  EXPECT_EQ(pair.boardDrawing->GetFileName(), Path(QStringLiteral("x.brd")));
  EXPECT_TRUE(pair.boardUndo.handler.IsModified());
  EXPECT_TRUE(pair.boardUndo.handler.CanUndo());
}

TEST_F(SaveRequest, AnsweringNoToTheOverwriteQuestionAsksForAnotherName)
{
  std::unique_ptr<oDrawing> drawing = OpenBoard(QStringLiteral("x.brd"));
  ASSERT_TRUE(TalvoTest::WriteFile(Path(QStringLiteral("y.brd")), "old board"));
  m_messages.answers = {MSG_NO};

  tSaveRequest request(drawing.get(), QStringLiteral("y"), false);
  EXPECT_FALSE(request.Run(false, false));

  EXPECT_EQ(m_messages.texts.value(0), Path(QStringLiteral("y.brd")) + QStringLiteral(" already exists.\n\nOverwrite?"));
  EXPECT_EQ(m_messages.fileDialogs, QStringList({QStringLiteral("Save as: y.brd")}));
  EXPECT_EQ(TalvoTest::ReadFile(Path(QStringLiteral("y.brd"))), QByteArray("old board"));
}

TEST_F(SaveRequest, AFailedWriteLeavesTheOldFileWholeAndReportsTheFailure)
{
  std::unique_ptr<oDrawing> drawing = OpenBoard(QStringLiteral("x.brd"));
  const QByteArray saved = TalvoTest::ReadFile(Path(QStringLiteral("x.brd")));
  TalvoTest::tUndoRecording undo(*drawing);
  Change(undo, drawing->GetBoard(), QStringLiteral("changed"));
  QFile::setPermissions(Path(QStringLiteral("x.brd")), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);

  tSaveRequest request(drawing.get(), QString(), false);
  EXPECT_FALSE(request.Run(false, false));

  EXPECT_EQ(TalvoTest::ReadFile(Path(QStringLiteral("x.brd"))), saved);
  ASSERT_FALSE(m_messages.texts.isEmpty());
  EXPECT_TRUE(m_messages.texts.first().startsWith(QStringLiteral("Can't write"))) << m_messages.texts.first().toStdString();
  // After the failure the dialog asks for another name; cancelling it ends the save.
  EXPECT_EQ(m_messages.fileDialogs, QStringList({QStringLiteral("Save as: ") + Path(QStringLiteral("x.brd"))}));
  EXPECT_TRUE(request.cancelled);
  EXPECT_TRUE(undo.handler.IsModified());
  QFile::setPermissions(Path(QStringLiteral("x.brd")), QFile::ReadOwner | QFile::WriteOwner);
}

TEST_F(SaveRequest, RefusedNamesAndKinds)
{
  std::unique_ptr<oDrawing> board = OpenBoard(QStringLiteral("x.brd"));
  const QString longName = QString(260 - 4, QLatin1Char('n')) + QStringLiteral(".brd");
  tSaveRequest request(board.get(), QString(), false);
  EXPECT_FALSE(request.WriteFiles(board.get(), longName, true));
  EXPECT_FALSE(request.WriteFiles(board.get(), QString(), true));
  oDrawing empty;
  EXPECT_FALSE(request.WriteFiles(&empty, QStringLiteral("e.brd"), true));
  EXPECT_EQ(m_messages.texts,
            QStringList({QStringLiteral("Invalid file name: '%1'").arg(longName), QStringLiteral("Wrong drawing type!")}));
}

TEST_F(SaveRequest, AFileOfTheOlderFormatAsksBeforeItIsOverwritten)
{
  std::unique_ptr<oDrawing> drawing = OpenBoard(QStringLiteral("x.brd"));
  const QByteArray saved = TalvoTest::ReadFile(Path(QStringLiteral("x.brd")));
  drawing->SetSaveFlag(false);
  m_messages.answers = {MSG_CANCEL};

  tSaveRequest request(drawing.get(), QString(), false);
  EXPECT_FALSE(request.Run(false, false));
  EXPECT_TRUE(m_messages.texts.value(0).startsWith(QStringLiteral("The drawing file is still in the older Talvo format.")));
  EXPECT_EQ(TalvoTest::ReadFile(Path(QStringLiteral("x.brd"))), saved);

  m_messages.Clear();
  EXPECT_TRUE(tSaveRequest(drawing.get(), QString(), false).Run(false, false));
  EXPECT_EQ(m_messages.texts.size(), 1);
  EXPECT_TRUE(drawing->GetSaveFlag());
}

TEST_F(SaveRequest, DecliningOneDrawingOfAPairIsNotAskedAgainInTheSameClosingPass)
{
  tSavedPair pair(OpenBoard(QStringLiteral("x.brd")));
  pair.SchematicDrawing()->SetFileName(Path(QStringLiteral("x.sch")));
  Change(pair.boardUndo, pair.boardDrawing->GetBoard(), QStringLiteral("board change"));
  Change(pair.schematicUndo, pair.schematic, QStringLiteral("schematic change"));
  m_messages.answers = {MSG_NO};

  RaiseCloseQueryCounter();
  EXPECT_TRUE(AskSaveModified(pair.boardDrawing.get(), true, false));
  EXPECT_TRUE(AskSaveModified(pair.SchematicDrawing(), true, false));
  RaiseCloseQueryCounter();

  EXPECT_EQ(m_messages.texts, QStringList({Path(QStringLiteral("x.brd")) + QStringLiteral(" and\n") +
                                           Path(QStringLiteral("x.sch")) + QStringLiteral(" not saved!\n\nSave?")}));
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("x.sch"))));

  // In the next pass the question comes again; Cancel stops the caller.
  m_messages.Clear();
  m_messages.answers = {MSG_CANCEL};
  RaiseCloseQueryCounter();
  EXPECT_FALSE(AskSaveModified(pair.SchematicDrawing(), true, true));
  RaiseCloseQueryCounter();
  EXPECT_EQ(m_messages.texts.size(), 1);
  EXPECT_EQ(m_messages.flags.value(0) & MSG_NO, 0);
}

TEST_F(SaveRequest, AnUnmodifiedDrawingIsNotAskedAboutAndWithoutAskingItIsSaved)
{
  std::unique_ptr<oDrawing> drawing = OpenBoard(QStringLiteral("x.brd"));
  TalvoTest::tUndoRecording undo(*drawing);
  EXPECT_TRUE(AskSaveModified(drawing.get(), true, false));
  EXPECT_TRUE(AskSaveModified(nullptr, true, false));
  Change(undo, drawing->GetBoard(), QStringLiteral("changed"));
  EXPECT_TRUE(AskSaveModified(drawing.get(), false, false));
  EXPECT_EQ(m_messages.texts, QStringList());
  EXPECT_FALSE(undo.handler.IsModified());
  EXPECT_TRUE(TalvoTest::ReadFile(Path(QStringLiteral("x.brd"))).contains("changed"));
}

TEST_F(SaveRequest, BackannotationIsRefusedForAPairedBoard)
{
  std::unique_ptr<oDrawing> alone = OpenBoard(QStringLiteral("alone.brd"));
  EXPECT_TRUE(CheckBackannotation(alone.get()));
  tSavedPair pair(OpenBoard(QStringLiteral("x.brd")));
  EXPECT_FALSE(CheckBackannotation(pair.boardDrawing.get()));
  EXPECT_EQ(m_messages.texts,
            QStringList({QStringLiteral("Can't backannotate this operation.\n\nPlease do this in the schematic!")}));
}

TEST_F(SaveRequest, AFileInTheProgramsTemporaryFolderIsSavedElsewhereThroughTheDialog)
{
  const QString temporary = GetTempFolder() + QStringLiteral("/t.brd");
  ASSERT_TRUE(TalvoTest::WriteFile(temporary, TalvoTest::NewDrawingText(oDrawing::KIND_BOARD)));
  std::unique_ptr<oDrawing> drawing = ReadDrawingFile(temporary, tFileLocation(), true);
  ASSERT_TRUE(drawing);
  const QByteArray saved = TalvoTest::ReadFile(temporary);
  m_messages.fileNames = QStringList({Path(QStringLiteral("kept.brd"))});

  EXPECT_TRUE(tSaveRequest(drawing.get(), QString(), false).Run(false, false));
  EXPECT_EQ(m_messages.fileDialogs, QStringList({QStringLiteral("Save as: t.brd")}));
  EXPECT_EQ(drawing->GetFileName(), Path(QStringLiteral("kept.brd")));
  EXPECT_EQ(TalvoTest::ReadFile(temporary), saved);

  // Allowed program paths: the file is written where it is.
  m_messages.Clear();
  const QString again = GetTempFolder() + QStringLiteral("/u.brd");
  drawing->SetFileName(again);
  EXPECT_TRUE(tSaveRequest(drawing.get(), QString(), true).Run(false, false));
  EXPECT_EQ(m_messages.fileDialogs, QStringList());
  EXPECT_TRUE(QFileInfo::exists(again));
}

// ---- design-block mode ----

#include "o_designblock.h"
#include "o_projec.h"
#include "pairfiles.h"

namespace
{
// A board and its schematic read from files, each shown with a recording undo
// handler, paired by a project that edits them as a design block's drawings.
class DesignBlockSave : public SaveRequest
{
 protected:
  void SetUp() override
  {
    SaveRequest::SetUp();
    cTalvoRc::Instance().SetString(QStringLiteral("Directories.Dbl"), m_dir);
    TalvoTest::WritePair(m_dir, QStringLiteral("amp"));
    m_boardText = TalvoTest::ReadFile(Path(QStringLiteral("amp.brd")));
    m_schematicText = TalvoTest::ReadFile(Path(QStringLiteral("amp.sch")));
    board = TalvoTest::ReadPairFile(Path(QStringLiteral("amp.brd")));
    schematic = TalvoTest::ReadPairFile(Path(QStringLiteral("amp.sch")));
    boardUndo.reset(new TalvoTest::tUndoRecording(*board));
    schematicUndo.reset(new TalvoTest::tUndoRecording(*schematic));
    project.reset(new oProject);
    project->SetSchematic(schematic.get());
    project->SetBoard(board.get());
    block.SetFileName(Path(QStringLiteral("block.dbl")));
    block.SetUntitled(false);
    block.SetDescriptionPlain(QStringLiteral("the block"));
    project->SetDesignBlock(&block);
  }
  void TearDown() override
  {
    project.reset();
    schematicUndo.reset();
    boardUndo.reset();
  }

  // The drawings' files as they were written before the test.
  void ExpectDrawingFilesUntouched()
  {
    EXPECT_EQ(TalvoTest::ReadFile(Path(QStringLiteral("amp.brd"))), m_boardText);
    EXPECT_EQ(TalvoTest::ReadFile(Path(QStringLiteral("amp.sch"))), m_schematicText);
  }

  TalvoTest::tRestoreSettingsOnExit m_dbl{{QStringLiteral("Directories.Dbl")}};
  QByteArray m_boardText;
  QByteArray m_schematicText;
  std::unique_ptr<oDrawing> board;
  std::unique_ptr<oDrawing> schematic;
  std::unique_ptr<TalvoTest::tUndoRecording> boardUndo;
  std::unique_ptr<TalvoTest::tUndoRecording> schematicUndo;
  oDesignblock block{nullptr, false};
  std::unique_ptr<oProject> project;
};
}  // namespace

TEST_F(DesignBlockSave, SavingEitherDrawingWritesTheDesignBlockFileNotTheDrawings)
{
  ASSERT_EQ(board->GetPartnerDrawing(), schematic.get());
  Change(*boardUndo, board->GetBoard(), QStringLiteral("board change"));

  for (oDrawing* drawing : {board.get(), schematic.get()})
  {
    QFile::remove(Path(QStringLiteral("block.dbl")));
    tSaveRequest request(drawing, QString(), false);
    EXPECT_TRUE(request.designBlockMode);
    EXPECT_EQ(request.designBlock, &block);
    EXPECT_EQ(request.currentName, Path(QStringLiteral("block.dbl")));
    EXPECT_TRUE(request.Run(false, false));

    EXPECT_EQ(TalvoTest::ReadFile(Path(QStringLiteral("block.dbl"))), block.WriteToText().toUtf8());
    ExpectDrawingFilesUntouched();
    // Neither the partner question nor an overwrite question: the block's own file.
    EXPECT_EQ(m_messages.texts, QStringList());
    EXPECT_EQ(m_messages.fileDialogs, QStringList());
  }
  EXPECT_TRUE(TalvoTest::ReadFile(Path(QStringLiteral("block.dbl"))).contains("the block"));
  EXPECT_EQ(board->GetFileName(), Path(QStringLiteral("amp.brd")));
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("amp.b##"))));
}

TEST_F(DesignBlockSave, ANewNameGetsTheBlockSuffixInTheBlockFolder)
{
  struct tCase
  {
    const char* target;
    const char* written;
  };
  const tCase cases[] = {{"other", "other.dbl"}, {"third.DBL", "third.DBL"}, {"amp", "amp.dbl"}};
  for (const tCase& c : cases)
  {
    tSaveRequest request(board.get(), QString::fromLatin1(c.target), false);
    EXPECT_TRUE(request.Run(false, false)) << c.target;
    EXPECT_EQ(TalvoTest::ReadFile(Path(QString::fromLatin1(c.written))), block.WriteToText().toUtf8()) << c.target;
  }
  EXPECT_EQ(m_messages.texts, QStringList());
  ExpectDrawingFilesUntouched();
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("other.brd"))));
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("other.sch"))));

  // An existing block file is not overwritten without asking.
  m_messages.answers = {MSG_NO};
  EXPECT_FALSE(tSaveRequest(board.get(), QStringLiteral("other"), false).WriteFiles(board.get(), QStringLiteral("other"), false));
  EXPECT_EQ(m_messages.texts,
            QStringList({Path(QStringLiteral("other.dbl")) + QStringLiteral(" already exists.\n\nOverwrite?")}));
}

TEST_F(DesignBlockSave, TheAutomaticBackupOfTheBlockIsWrittenBesideIt)
{
  tSaveRequest request(board.get(), QString(), false);
  EXPECT_TRUE(request.Run(true, false));
  EXPECT_EQ(TalvoTest::ReadFile(Path(QStringLiteral("block.d##"))), block.WriteToText().toUtf8());
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("block.dbl"))));
  EXPECT_EQ(m_messages.texts, QStringList());
  ExpectDrawingFilesUntouched();
}

TEST_F(DesignBlockSave, TheUnsavedQuestionNamesTheBlock)
{
  Change(*boardUndo, board->GetBoard(), QStringLiteral("board change"));
  Change(*schematicUndo, schematic->GetSchematic(), QStringLiteral("schematic change"));
  m_messages.answers = {MSG_CANCEL};
  EXPECT_FALSE(AskSaveModified(board.get(), true, false));
  EXPECT_EQ(m_messages.texts, QStringList({Path(QStringLiteral("block.dbl")) + QStringLiteral(" not saved!\n\nSave?")}));
  EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("block.dbl"))));

  m_messages.Clear();
  m_messages.answers = {MSG_YES};
  EXPECT_TRUE(AskSaveModified(schematic.get(), true, false));
  EXPECT_EQ(m_messages.texts.size(), 1);
  EXPECT_EQ(TalvoTest::ReadFile(Path(QStringLiteral("block.dbl"))), block.WriteToText().toUtf8());
  ExpectDrawingFilesUntouched();
}
