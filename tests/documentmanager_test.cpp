// The document manager: documents opened from real files by suffix, kept
// under their ids and file paths, held by counted references, removed with
// their drawings (and groups) when the last reference goes; saving a
// document's drawing through the safe write.

#include "assertionreports.h"
#include "testenv.h"

#include "Document/Document.h"
#include "Document/DocumentLink.h"
#include "Document/DocumentManager.h"
#include "editortables.h"
#include "filelocation.h"
#include "lockfile.h"
#include "o_drawin.h"
#include "o_layer.h"
#include "o_projec.h"
#include "recentfiles.h"
#include "support/messagerecorder.h"
#include "support/pairfiles.h"
#include "support/restoresettings.h"
#include "support/undofixture.h"
#include "talvorc.h"
#include "undo.h"
#include "utility/ManagedRef.h"

#include "drawingtext.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

extern "C" {
int talvo_test_app_kind = 1;
}

using Document::cDocument;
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

class DocumentManagerTest : public ::testing::Test
{
protected:
  void SetUp() override { m_dir = NewTempDir(QStringLiteral("docs")); }

  QString Path(const QString& name) const { return m_dir + QLatin1Char('/') + name; }
  // Writes a new drawing of the kind under the name and answers its path.
  QString Existing(const QString& name, int kind) const
  {
    const QString path = Path(name);
    EXPECT_TRUE(WriteFile(path, NewDrawingText(kind)));
    return path;
  }
  QStringList Assertions() const { return TalvoTest::AssertionReports(m_console.Err()); }

  TalvoTest::tConsoleDialogue m_console{std::string()};
  TalvoTest::tRestoreSettingsOnExit m_locking{{QStringLiteral("Option.FileLocking")}, QStringLiteral("0")};
  TalvoTest::tRestoreSettingsOnExit m_recent = TalvoTest::tRestoreSettingsOnExit::WithPrefix(QStringLiteral("Recent."));
  QString m_dir;
  DocumentManager m_manager;  // declared last: the references of a test go before it
};
}  // namespace

TEST_F(DocumentManagerTest, TypesAreBoardSchematicLibraryAndFoundBySuffixInAnyCase)
{
  ASSERT_EQ(m_manager.Types().size(), 3);
  EXPECT_EQ(S(m_manager.Types()[0]->TypeName()), "board");
  EXPECT_EQ(S(m_manager.Types()[1]->TypeName()), "schematic");
  EXPECT_EQ(S(m_manager.Types()[2]->TypeName()), "library");
  EXPECT_EQ(m_manager.FindTypeBySuffix(QStringLiteral("BRD")), &Document::BoardDocumentType());
  EXPECT_EQ(m_manager.FindTypeBySuffix(QStringLiteral("Sch")), &Document::SchematicDocumentType());
  EXPECT_EQ(m_manager.FindTypeBySuffix(QStringLiteral(".lbr")), nullptr);
  EXPECT_EQ(m_manager.FindTypeByName(QStringLiteral("library")), &Document::LibraryDocumentType());
  EXPECT_EQ(m_manager.FindTypeByName(QStringLiteral("Library")), nullptr);
  EXPECT_EQ(&DocumentManager::Instance(), &DocumentManager::Instance());
  EXPECT_EQ(DocumentManager::Instance().Types(), m_manager.Types());
}

TEST_F(DocumentManagerTest, FilesOpenByTheirSuffixIntoDocumentsKeptByIdAndPath)
{
  struct tCase
  {
    const char* name;
    int kind;  // 0: no document expected
    const Document::cDocumentType* type;
  };
  const tCase cases[] = {
      {"a.brd", oDrawing::KIND_BOARD, &Document::BoardDocumentType()},
      {"b.sch", oDrawing::KIND_SCHEMATIC, &Document::SchematicDocumentType()},
      {"c.lbr", oDrawing::KIND_LIBRARY, &Document::LibraryDocumentType()},
      {"CAPITALS.BRD", oDrawing::KIND_BOARD, &Document::BoardDocumentType()},
      {"d.txt", 0, nullptr},
      {"noext", 0, nullptr},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    const QString path = Existing(QString::fromLatin1(c.name), c.kind ? c.kind : oDrawing::KIND_BOARD);
    for (int flags : {0, int(DocumentManager::OPEN_NEW_INSTANCE)})
    {
      ManagedRef document = m_manager.OpenFile(path, flags);
      if (!c.kind)
      {
        EXPECT_FALSE(document);
        continue;
      }
      ASSERT_TRUE(document);
      EXPECT_EQ(document->Type(), c.type);
      ASSERT_TRUE(document->Drawing());
      EXPECT_EQ(S(document->FilePath()), S(path));
      EXPECT_FALSE(document->Drawing()->IsUntitled());
      EXPECT_EQ(c.kind == oDrawing::KIND_BOARD, document->Drawing()->GetBoard() != nullptr);
      EXPECT_EQ(c.kind == oDrawing::KIND_SCHEMATIC, document->Drawing()->GetSchematic() != nullptr);
      EXPECT_EQ(c.kind == oDrawing::KIND_LIBRARY, document->Drawing()->GetLibrary() != nullptr);
      EXPECT_FALSE(document->Id().isNull());
      EXPECT_EQ(m_manager.FindDocument(document->Id()), document.Get());
      EXPECT_EQ(m_manager.FindDocumentsByPath(path), QVector<cDocument*>{document.Get()});
      EXPECT_EQ(m_manager.DocumentCount(), 1);
    }
    EXPECT_EQ(m_manager.DocumentCount(), 0);
  }
  EXPECT_EQ(m_console.Err(), "");
}

TEST_F(DocumentManagerTest, OpeningAFileTwiceGivesTwoDocumentsWithTheirOwnDrawings)
{
  const QString path = Existing(QStringLiteral("twice.brd"), oDrawing::KIND_BOARD);
  ManagedRef first = m_manager.OpenFile(path, 0);
  ManagedRef second = m_manager.OpenFile(path, DocumentManager::OPEN_NEW_INSTANCE);
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_NE(first->Id(), second->Id());
  EXPECT_NE(first->Drawing(), second->Drawing());
  EXPECT_EQ(m_manager.FindDocumentsByPath(path), (QVector<cDocument*>{first.Get(), second.Get()}));
  EXPECT_TRUE(m_manager.FindDocumentsByPath(Path(QStringLiteral("other.brd"))).isEmpty());
}

TEST_F(DocumentManagerTest, UnreadableOrMismatchedFilesGiveNoDocument)
{
  const QString mismatched = Path(QStringLiteral("really-a-schematic.brd"));
  ASSERT_TRUE(WriteFile(mismatched, NewDrawingText(oDrawing::KIND_SCHEMATIC)));
  const QString empty = Path(QStringLiteral("empty.sch"));
  ASSERT_TRUE(WriteFile(empty, QByteArray()));
  for (int flags : {0, int(DocumentManager::OPEN_NEW_INSTANCE)})
  {
    EXPECT_FALSE(m_manager.OpenFile(mismatched, flags));
    EXPECT_FALSE(m_manager.OpenFile(empty, flags));
  }
  EXPECT_EQ(m_manager.DocumentCount(), 0);
  EXPECT_NE(m_console.Err().find("doesn't match the filename extension"), std::string::npos);
}

TEST_F(DocumentManagerTest, MissingFilesAndNewFileRequestsGiveEmptyDocumentsNamedAfterTheFile)
{
  const QString missing = Path(QStringLiteral("sub/new board.brd"));
  const QString existing = Existing(QStringLiteral("there.sch"), oDrawing::KIND_SCHEMATIC);
  struct tCase
  {
    const char* what;
    QString path;
    int flags;
    bool document;
    bool createdNew;
  };
  const tCase cases[] = {
      {"missing, no flag", missing, 0, false, false},
      {"missing, create", missing, DocumentManager::OPEN_CREATE_MISSING, true, true},
      {"missing, new instance", missing, DocumentManager::OPEN_NEW_INSTANCE, true, false},
      {"missing, new file", missing, DocumentManager::OPEN_NEW_INSTANCE | DocumentManager::OPEN_AS_NEW_FILE, true,
       true},
      {"existing, new file", existing,
       DocumentManager::OPEN_NEW_INSTANCE | DocumentManager::OPEN_AS_NEW_FILE | DocumentManager::OPEN_ADD_TO_RECENT,
       true, true},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    ManagedRef document = m_manager.OpenFile(c.path, c.flags);
    EXPECT_EQ(bool(document), c.document);
    if (!document)
      continue;
    oDrawing* drawing = document->Drawing();
    ASSERT_TRUE(drawing);
    EXPECT_EQ(S(drawing->GetName()), S(QFileInfo(c.path).completeBaseName()));
    EXPECT_EQ(S(drawing->GetFileName()), S(c.path));
    EXPECT_EQ(drawing->IsUntitled(), c.createdNew);
    // Nothing was read: the drawing is the type's empty drawing.
    EXPECT_EQ(drawing->ToXmlString().toUtf8(), NewDrawingText(c.path.endsWith(QLatin1String(".sch"))
                                                                  ? oDrawing::KIND_SCHEMATIC
                                                                  : oDrawing::KIND_BOARD));
  }
  EXPECT_FALSE(QFileInfo::exists(missing));
  EXPECT_TRUE(GetRecentFiles(QStringLiteral(".brd")).isEmpty());
  EXPECT_TRUE(GetRecentFiles(QStringLiteral(".sch")).isEmpty());
}

TEST_F(DocumentManagerTest, ReadFilesGoToTheRecentFilesOfTheirSuffix)
{
  const QString board = Existing(QStringLiteral("recent.brd"), oDrawing::KIND_BOARD);
  const QString library = Existing(QStringLiteral("recent.lbr"), oDrawing::KIND_LIBRARY);
  EXPECT_TRUE(m_manager.OpenFile(board, 0));
  EXPECT_TRUE(GetRecentFiles(QStringLiteral(".brd")).isEmpty());
  EXPECT_TRUE(m_manager.OpenFile(board, DocumentManager::OPEN_ADD_TO_RECENT));
  EXPECT_EQ(GetRecentFiles(QStringLiteral(".brd")), QStringList{board});
  EXPECT_TRUE(m_manager.OpenFile(library, DocumentManager::OPEN_NEW_INSTANCE));
  EXPECT_EQ(GetRecentFiles(QStringLiteral(".lbr")), QStringList{library});
}

TEST_F(DocumentManagerTest, NewAndAddedDocumentsHaveTheirTypeAndAFreshId)
{
  for (const Document::cDocumentType* type : m_manager.Types())
  {
    SCOPED_TRACE(S(type->TypeName()));
    ManagedRef document = m_manager.NewDocument(type);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->Type(), type);
    EXPECT_TRUE(document->Drawing()->IsUntitled());
    EXPECT_EQ(S(document->FilePath()), "");
  }
  EXPECT_FALSE(m_manager.NewDocument(nullptr));

  std::unique_ptr<oDrawing> made(new oDrawing(nullptr));
  made->InitNewDrawing(QStringLiteral("made"), oDrawing::KIND_SCHEMATIC);
  oDrawing* drawing = made.get();
  ManagedRef added = m_manager.AddDocument(std::move(made), &Document::SchematicDocumentType());
  ASSERT_TRUE(added);
  EXPECT_EQ(added->Drawing(), drawing);
  EXPECT_FALSE(m_manager.AddDocument(nullptr, &Document::BoardDocumentType()));
  EXPECT_EQ(m_manager.DocumentCount(), 1);
}

TEST_F(DocumentManagerTest, ADocumentGoesWithItsDrawingWhenTheLastReferenceIsReleased)
{
  cTalvoRc::Instance().SetInt(QStringLiteral("Option.FileLocking"), 1);
  const QString path = Existing(QStringLiteral("shared.brd"), oDrawing::KIND_BOARD);
  ManagedRef first = m_manager.OpenFile(path, 0);
  ASSERT_TRUE(first);
  // The lock file lives as long as the drawing.
  ASSERT_TRUE(first->Drawing()->GetLockFile()->Lock(nullptr, nullptr));
  const QString lock = cLockFile::LockPathFor(path);
  ASSERT_TRUE(QFileInfo::exists(lock));
  const QUuid id = first->Id();

  ManagedRef second = first;  // a second window
  EXPECT_EQ(m_manager.UseCount(first.Get()), 2);
  ManagedRef moved = std::move(second);  // moving counts no use
  EXPECT_FALSE(second);
  EXPECT_EQ(m_manager.UseCount(first.Get()), 2);
  const ManagedRef& same = moved;
  moved = same;  // assigning a reference to itself keeps the use
  EXPECT_EQ(m_manager.UseCount(first.Get()), 2);

  first.Reset();
  EXPECT_FALSE(first);
  ASSERT_TRUE(m_manager.FindDocument(id));
  EXPECT_TRUE(QFileInfo::exists(lock));

  moved = ManagedRef();  // the last reference goes
  EXPECT_EQ(m_manager.FindDocument(id), nullptr);
  EXPECT_EQ(m_manager.DocumentCount(), 0);
  EXPECT_FALSE(QFileInfo::exists(lock));
  EXPECT_EQ(Assertions(), QStringList());
}

TEST_F(DocumentManagerTest, GroupedDocumentsGoTogetherOnceNoneIsReferenced)
{
  ManagedRef schematic = m_manager.NewDocument(&Document::SchematicDocumentType());
  ManagedRef board = m_manager.NewDocument(&Document::BoardDocumentType());
  ManagedRef library = m_manager.NewDocument(&Document::LibraryDocumentType());
  const QUuid schematicId = schematic->Id();
  const QUuid boardId = board->Id();

  std::shared_ptr<Document::cDocumentLink> group = m_manager.LinkDocuments({schematic, board});
  ASSERT_TRUE(group);
  EXPECT_EQ(group->Ids(), (QSet<QUuid>{schematicId, boardId}));
  EXPECT_EQ(m_manager.FindGroup(boardId), group);
  EXPECT_EQ(m_manager.FindGroup(library->Id()), nullptr);
  // A grouped document joins no other group; an empty reference makes none.
  EXPECT_EQ(m_manager.LinkDocuments({board, library}), nullptr);
  EXPECT_EQ(m_manager.LinkDocuments({library, ManagedRef()}), nullptr);
  EXPECT_EQ(m_manager.FindGroup(library->Id()), nullptr);

  schematic.Reset();
  EXPECT_TRUE(m_manager.FindDocument(schematicId));
  EXPECT_TRUE(m_manager.FindDocument(boardId));
  board.Reset();
  EXPECT_EQ(m_manager.FindDocument(schematicId), nullptr);
  EXPECT_EQ(m_manager.FindDocument(boardId), nullptr);
  EXPECT_EQ(m_manager.FindGroup(boardId), nullptr);
  EXPECT_TRUE(group->Ids().isEmpty());
  EXPECT_EQ(m_manager.DocumentCount(), 1);
  EXPECT_EQ(Assertions(), QStringList());
}

TEST_F(DocumentManagerTest, MisuseIsReportedAndCarriedOn)
{
  ManagedRef document = m_manager.NewDocument(&Document::BoardDocumentType());
  ManagedRefRegistry registry(nullptr);
  EXPECT_EQ(registry.Release(document.Get()), 0);
  {
    cDocument without(nullptr, &Document::BoardDocumentType());
    EXPECT_EQ(without.Drawing(), nullptr);
    EXPECT_EQ(S(without.FilePath()), "");
  }
  const QStringList reports = Assertions();
  ASSERT_EQ(reports.size(), 2);
  EXPECT_TRUE(reports[0].contains(QLatin1String("utility/ManagedRef"))) << S(reports[0]);
  EXPECT_TRUE(reports[1].contains(QLatin1String("Document/Document"))) << S(reports[1]);
  EXPECT_EQ(m_manager.UseCount(document.Get()), 1);
}

TEST_F(DocumentManagerTest, SavingWritesThroughTheSafeWriteAndClearsTheModifiedState)
{
  const QString path = Existing(QStringLiteral("saved.brd"), oDrawing::KIND_BOARD);
  ManagedRef document = m_manager.OpenFile(path, 0);
  ASSERT_TRUE(document);
  oDrawing& drawing = *document->Drawing();
  const QByteArray before = ReadFile(path);
  {
    TalvoTest::tUndoRecording undo(drawing);
    oLayer* layer = drawing.FindLayer(48);
    ASSERT_TRUE(layer);
    undo.Step([&] { drawing.ModifyWithUndo(layer, [&] { layer->SetName(QStringLiteral("Documentation")); }); });
    EXPECT_TRUE(undo.handler.IsModified());

    QString message;
    ASSERT_TRUE(drawing.SaveToFile(path, false, false, &message, false, false)) << S(message);
    EXPECT_FALSE(undo.handler.IsModified());
    EXPECT_FALSE(drawing.IsChangedSinceSave());
    const QByteArray after = ReadFile(path);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, drawing.ToXmlString().toUtf8());
    // Nothing of the safe write is left beside the file.
    EXPECT_EQ(QDir(m_dir).entryList(QDir::Files), QStringList{QStringLiteral("saved.brd")});

    // Undo makes the drawing differ from its file again.
    undo.handler.Undo();
    EXPECT_TRUE(undo.handler.IsModified());
  }
  // The saved file opens into a drawing with the same text.
  ManagedRef reopened = m_manager.OpenFile(path, 0);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(S(reopened->Drawing()->ToXmlString()), S(QString::fromUtf8(ReadFile(path))));
}

// A schematic opened from a file brings its board along when the board's
// file lies beside it under the same name: the two are one group, paired,
// and closed together.
TEST_F(DocumentManagerTest, OpeningASchematicOpensAndPairsItsBoard)
{
  TalvoTest::WritePair(m_dir, QStringLiteral("amp"));
  ManagedRef schematic = m_manager.OpenFile(Path(QStringLiteral("amp.sch")), 0);
  ASSERT_TRUE(schematic);
  EXPECT_EQ(m_manager.DocumentCount(), 2);
  const std::shared_ptr<Document::cDocumentLink> link = m_manager.FindGroup(schematic->Id());
  ASSERT_TRUE(link && link->Project());
  const QVector<cDocument*> others = schematic->GetOtherGroupDocuments();
  ASSERT_EQ(others.size(), 1);
  EXPECT_EQ(S(others[0]->FilePath()), S(Path(QStringLiteral("amp.brd"))));
  EXPECT_EQ(others[0]->Type(), &Document::BoardDocumentType());
  EXPECT_TRUE(link->Project()->IsActive());
  EXPECT_EQ(schematic->Drawing()->GetPartnerDrawing(), others[0]->Drawing());

  schematic.Reset();
  EXPECT_EQ(m_manager.DocumentCount(), 0);
  EXPECT_EQ(m_console.Err(), "");
}

// The partner is the same file name exactly: "Amp.sch" has no partner in
// "amp.brd", whether that board is open or not; a board opened after its
// schematic joins the open one.
TEST_F(DocumentManagerTest, ThePartnerFileIsTheSameNameExactly)
{
  EXPECT_TRUE(WriteFile(Path(QStringLiteral("Amp.sch")), QByteArray(TalvoTest::PairSchematicText())));
  EXPECT_TRUE(WriteFile(Path(QStringLiteral("amp.brd")), QByteArray(TalvoTest::PairBoardText())));
  {
    ManagedRef schematic = m_manager.OpenFile(Path(QStringLiteral("Amp.sch")), 0);
    ASSERT_TRUE(schematic);
    EXPECT_EQ(m_manager.DocumentCount(), 1);
    EXPECT_EQ(m_manager.FindGroup(schematic->Id()), nullptr);
    ManagedRef board = m_manager.OpenFile(Path(QStringLiteral("amp.brd")), 0);
    ASSERT_TRUE(board);
    EXPECT_EQ(m_manager.DocumentCount(), 2);
    EXPECT_EQ(m_manager.FindGroup(board->Id()), nullptr);
    EXPECT_EQ(board->Drawing()->GetParent(), nullptr);
  }
  EXPECT_EQ(m_manager.DocumentCount(), 0);

  EXPECT_TRUE(WriteFile(Path(QStringLiteral("amp.sch")), QByteArray(TalvoTest::PairSchematicText())));
  ManagedRef schematic = m_manager.OpenFile(Path(QStringLiteral("amp.sch")), DocumentManager::OPEN_NEW_INSTANCE);
  EXPECT_EQ(m_manager.DocumentCount(), 1);  // a new instance opens alone
  ManagedRef board = m_manager.OpenFile(Path(QStringLiteral("amp.brd")), 0);
  EXPECT_EQ(m_manager.DocumentCount(), 2);
  ASSERT_TRUE(m_manager.FindGroup(board->Id()));
  EXPECT_EQ(m_manager.FindGroup(board->Id()), m_manager.FindGroup(schematic->Id()));
  EXPECT_EQ(board->Drawing()->GetPartnerDrawing(), schematic->Drawing());
  EXPECT_EQ(m_console.Err(), "");
}

// A pair of files that is not consistent is opened and grouped all the same;
// annotation is refused with the check's message.
TEST_F(DocumentManagerTest, AnInconsistentPairOfFilesIsGroupedWithoutAnnotation)
{
  TalvoTest::WritePair(m_dir, QStringLiteral("amp"), {"value=\"4k7\"", "value=\"47k\""});
  ManagedRef board = m_manager.OpenFile(Path(QStringLiteral("amp.brd")), 0);
  ASSERT_TRUE(board);
  EXPECT_EQ(m_manager.DocumentCount(), 2);
  const std::shared_ptr<Document::cDocumentLink> link = m_manager.FindGroup(board->Id());
  ASSERT_TRUE(link);
  EXPECT_FALSE(link->Project()->IsActive());
  EXPECT_EQ(board->Drawing()->GetPartnerDrawing(), nullptr);
  EXPECT_NE(m_console.Err().find("Board and schematic are not consistent!"), std::string::npos) << m_console.Err();
}
