// Document links: a schematic document and a board document, opened from
// files written by the test, grouped by the document manager and paired by
// the link's project.

#include "assertionreports.h"
#include "testenv.h"

#include "Document/Document.h"
#include "Document/DocumentLink.h"
#include "Document/DocumentManager.h"
#include "editortables.h"
#include "o_drawin.h"
#include "o_projec.h"
#include "support/messagerecorder.h"
#include "support/pairfiles.h"
#include "support/restoresettings.h"
#include "utility/ManagedRef.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QUuid>

#include <utility>

namespace
{
class DocumentLinkTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_dir = TalvoTest::NewTempDir(QStringLiteral("links"));
    // Under names that are no pair of files: only the link pairs them.
    EXPECT_TRUE(TalvoTest::WriteFile(Path("left.sch"), QByteArray(TalvoTest::PairSchematicText())));
    EXPECT_TRUE(TalvoTest::WriteFile(Path("right.brd"), QByteArray(TalvoTest::PairBoardText())));
    EXPECT_TRUE(TalvoTest::WriteFile(
        Path("wrong.brd"),
        TalvoTest::EditedText(QString::fromLatin1(TalvoTest::PairBoardText()), {"value=\"10k\"", "value=\"22k\""})
            .toUtf8()));
  }

  QString Path(const char* name) const { return m_dir + QLatin1Char('/') + QString::fromLatin1(name); }
  ManagedRef Open(const char* name) { return m_manager.OpenFile(Path(name), 0); }
  // The files of the assertions reported so far.
  QStringList AssertionFiles() const
  {
    QStringList files;
    for (const QString& report : TalvoTest::AssertionReports(m_messages.texts.join('\n').toStdString()))
      files << report.section(QLatin1Char('/'), -1).section(QLatin1Char(':'), 0, 0);
    return files;
  }

  // The files of `count` reports of this module.
  static QStringList Reports(int count)
  {
    QStringList files;
    for (int i = 0; i < count; ++i)
      files << QStringLiteral("DocumentLink.cpp");
    return files;
  }

  TalvoTest::tMessageRecorder m_messages;
  TalvoTest::tRestoreSettingsOnExit m_locking{{QStringLiteral("Option.FileLocking")}, QStringLiteral("0")};
  TalvoTest::tRestoreSettingsOnExit m_recent = TalvoTest::tRestoreSettingsOnExit::WithPrefix(QStringLiteral("Recent."));
  QString m_dir;
  DocumentManager m_manager;  // declared last: the references of a test go before it
};
}  // namespace

TEST_F(DocumentLinkTest, ASchematicAndABoardInEitherOrderArePaired)
{
  ManagedRef schematic = Open("left.sch");
  ManagedRef board = Open("right.brd");
  ManagedRef library = m_manager.NewDocument(&Document::LibraryDocumentType());
  ASSERT_TRUE(schematic && board && library);
  ASSERT_EQ(m_manager.DocumentCount(), 3);  // the names make no pair of files

  for (bool boardFirst : {false, true})
  {
    SCOPED_TRACE(boardFirst ? "board first" : "schematic first");
    // Documents of other kinds are left out.
    const QVector<ManagedRef> references =
        boardFirst ? QVector<ManagedRef>{board, library, schematic} : QVector<ManagedRef>{library, schematic, board};
    std::shared_ptr<Document::cDocumentLink> link = Document::cDocumentLink::Create(references);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->Ids(), (QSet<QUuid>{schematic->Id(), board->Id()}));
    oProject* project = link->Project();
    ASSERT_TRUE(project);
    EXPECT_FALSE(project->GetCompareFileNames());
    EXPECT_TRUE(project->IsActive());
    EXPECT_EQ(project->GetSchematicDrawing(), schematic->Drawing());
    EXPECT_EQ(project->GetBoardDrawing(), board->Drawing());
    EXPECT_EQ(board->Drawing()->GetPartnerDrawing(), schematic->Drawing());

    // The link's end leaves both drawings without parent, in their documents.
    link.reset();
    EXPECT_EQ(schematic->Drawing()->GetParent(), nullptr);
    EXPECT_EQ(board->Drawing()->GetParent(), nullptr);
    EXPECT_EQ(board->Drawing()->GetPartnerDrawing(), nullptr);
    EXPECT_EQ(m_manager.DocumentCount(), 3);
  }
  EXPECT_TRUE(m_messages.texts.isEmpty()) << m_messages.texts.join("|").toStdString();
}

// An inconsistent pair is still one group of documents; only annotation is
// refused, with the consistency check's message.
TEST_F(DocumentLinkTest, AnInconsistentPairIsLinkedWithoutAnnotation)
{
  ManagedRef schematic = Open("left.sch");
  ManagedRef board = Open("wrong.brd");
  std::shared_ptr<Document::cDocumentLink> link = m_manager.LinkDocuments({schematic, board});
  ASSERT_TRUE(link);
  EXPECT_FALSE(link->Project()->IsActive());
  EXPECT_EQ(board->Drawing()->GetParent(), link->Project());
  EXPECT_EQ(m_messages.texts,
            QStringList{"Board and schematic are not consistent!\n\nNo forward-/backannotation will be performed!\n\n"
                        "Use the ERC command to get a detailed error report."});
  EXPECT_EQ(m_manager.FindGroup(schematic->Id()), link);
}

// A list that is no pair: an assertion, and no link.
TEST_F(DocumentLinkTest, AListThatIsNoPairGivesNoLink)
{
  ManagedRef schematic = Open("left.sch");
  ManagedRef secondSchematic = m_manager.NewDocument(&Document::SchematicDocumentType());
  ManagedRef board = Open("right.brd");
  ManagedRef secondBoard = m_manager.NewDocument(&Document::BoardDocumentType());
  struct tCase
  {
    const char* what;
    QVector<ManagedRef> references;
    int assertions;
  };
  const tCase cases[] = {
      {"two schematics", {schematic, secondSchematic, board}, 1},
      {"two boards", {board, schematic, secondBoard}, 1},
      {"only a board", {board}, 1},
      {"nothing", {}, 1},
      {"an empty reference", {schematic, ManagedRef(), board}, 1},
      {"an empty reference and no board", {schematic, ManagedRef()}, 2},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    m_messages.Clear();
    std::shared_ptr<Document::cDocumentLink> link = Document::cDocumentLink::Create(c.references);
    // An empty reference is reported, and the pair is made all the same.
    const bool paired = QByteArray(c.what) == "an empty reference";
    EXPECT_EQ(link != nullptr, paired);
    EXPECT_EQ(AssertionFiles(), Reports(c.assertions));
    EXPECT_EQ(schematic->Drawing()->GetParent() != nullptr, paired);
    EXPECT_EQ(board->Drawing()->GetParent() != nullptr, paired);
  }
  // The manager refuses an empty reference before making anything.
  m_messages.Clear();
  EXPECT_EQ(m_manager.LinkDocuments({schematic, ManagedRef(), board}), nullptr);
  EXPECT_TRUE(m_messages.texts.isEmpty());
}

// A drawing that belongs to a pairing already is reported, and paired.
TEST_F(DocumentLinkTest, ADrawingWithAParentIsReportedAndPairedAllTheSame)
{
  ManagedRef schematic = Open("left.sch");
  ManagedRef board = Open("right.brd");
  std::shared_ptr<Document::cDocumentLink> first = Document::cDocumentLink::Create({schematic, board});
  std::shared_ptr<Document::cDocumentLink> second = Document::cDocumentLink::Create({schematic, board});
  ASSERT_TRUE(first && second);
  EXPECT_EQ(AssertionFiles(), Reports(2));
  EXPECT_EQ(board->Drawing()->GetParent(), second->Project());
  EXPECT_TRUE(second->Project()->IsActive());
  // Moving a link hands its project over.
  Document::cDocumentLink moved(std::move(*second));
  EXPECT_EQ(second->Project(), nullptr);
  EXPECT_EQ(board->Drawing()->GetParent(), moved.Project());
  EXPECT_EQ(moved.Ids(), (QSet<QUuid>{schematic->Id(), board->Id()}));
}

// The manager keeps the link as a group: each document finds the other, and
// both are closed together once neither is referenced.
TEST_F(DocumentLinkTest, TheGroupClosesBothDocumentsTogether)
{
  ManagedRef schematic = Open("left.sch");
  ManagedRef board = Open("right.brd");
  const QUuid schematicId = schematic->Id();
  const QUuid boardId = board->Id();
  std::shared_ptr<Document::cDocumentLink> link = m_manager.LinkDocuments({schematic, board});
  ASSERT_TRUE(link);
  EXPECT_EQ(schematic->GetOtherGroupDocuments(), QVector<Document::cDocument*>{board.Get()});
  EXPECT_EQ(board->GetOtherGroupDocuments(), QVector<Document::cDocument*>{schematic.Get()});
  EXPECT_EQ(m_manager.LinkDocuments({schematic, board}), nullptr);  // grouped already

  board.Reset();
  ASSERT_TRUE(m_manager.FindDocument(boardId));
  EXPECT_TRUE(link->Project()->IsActive());
  schematic.Reset();
  EXPECT_EQ(m_manager.FindDocument(schematicId), nullptr);
  EXPECT_EQ(m_manager.FindDocument(boardId), nullptr);
  EXPECT_EQ(m_manager.DocumentCount(), 0);
  // The caller's share of the link outlives the documents, empty.
  EXPECT_TRUE(link->Ids().isEmpty());
  EXPECT_EQ(link->Project(), nullptr);
  EXPECT_TRUE(m_messages.texts.isEmpty()) << m_messages.texts.join("|").toStdString();
}
