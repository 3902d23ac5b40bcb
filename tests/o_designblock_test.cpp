#include "o_designblock.h"

#include "drawingtext.h"
#include "messagerecorder.h"
#include "o_drawin.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace
{
using TalvoTest::DrawingFromText;
using TalvoTest::NewDrawingText;

// Replaces one text of the drawing text; the old text must be there.
QString Edited(QString text, const QString& from, const QString& to)
{
  EXPECT_TRUE(text.contains(from)) << from.toStdString();
  return text.replace(from, to);
}

std::unique_ptr<oDrawing> Load(const QString& text, const QString& name)
{
  TalvoTest::tLoadedDrawing loaded = DrawingFromText(text, name);
  EXPECT_TRUE(loaded.drawing) << loaded.report.toStdString();
  return std::move(loaded.drawing);
}

// A board with copper on layers 1 and 16 and, when asked, an unrouted
// connection (layer 19).
std::unique_ptr<oDrawing> RoutedBoard(bool withAirwire)
{
  QString signal = QStringLiteral(
      "<signals>\n<signal name=\"S\">\n"
      "<wire x1=\"0\" y1=\"0\" x2=\"20\" y2=\"0\" width=\"0.2\" layer=\"1\"/>\n"
      "<wire x1=\"0\" y1=\"0\" x2=\"0\" y2=\"10\" width=\"0.2\" layer=\"16\"/>\n");
  if (withAirwire)
    signal += QStringLiteral("<wire x1=\"20\" y1=\"0\" x2=\"0\" y2=\"10\" width=\"0\" layer=\"19\"/>\n");
  signal += QStringLiteral("</signal>\n</signals>");
  return Load(Edited(QString::fromUtf8(NewDrawingText(oDrawing::KIND_BOARD)), QStringLiteral("<signals>\n</signals>"),
                     signal),
              QStringLiteral("block.brd"));
}

// A board whose net classes differ from those of a new schematic.
std::unique_ptr<oDrawing> BoardWithOtherClasses()
{
  const QString text = QString::fromUtf8(NewDrawingText(oDrawing::KIND_BOARD));
  const int from = text.indexOf(QStringLiteral("<classes>"));
  const int to = text.indexOf(QStringLiteral("</classes>"));
  EXPECT_TRUE(from >= 0 && to > from);
  return Load(text.left(from) +
                  QStringLiteral("<classes>\n<class number=\"0\" name=\"default\" width=\"0\" drill=\"0\"/>\n"
                                 "<class number=\"1\" name=\"power\" width=\"1\" drill=\"0\"/>\n") +
                  text.mid(to),
              QStringLiteral("block.brd"));
}

std::unique_ptr<oDrawing> EmptySchematic()
{
  return Load(QString::fromUtf8(NewDrawingText(oDrawing::KIND_SCHEMATIC)), QStringLiteral("block.sch"));
}

QString TempPath(const QTemporaryDir& dir, const char* name)
{
  return dir.path() + QLatin1Char('/') + QLatin1String(name);
}

void WriteText(const QString& path, const QString& text)
{
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text.toUtf8());
}

TEST(StripUrnVersion, DropsTheVersionAfterTheLastSlash)
{
  const struct
  {
    const char* urn;
    const char* stripped;
  } cases[] = {
      {"urn:qnmk.talvo:symbol:abc/3", "urn:qnmk.talvo:symbol:abc"},
      {"urn:qnmk.talvo:symbol:abc/12+", "urn:qnmk.talvo:symbol:abc"},
      {"a/b/7", "a/b"},
      {"urn:qnmk.talvo:symbol:abc", "urn:qnmk.talvo:symbol:abc"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StripUrnVersion(QString::fromLatin1(c.urn)).toStdString(), c.stripped) << c.urn;
}

TEST(Designblock, FileIsWrittenLineByLineAndReadBack)
{
  oDesignblock block(nullptr, false);
  ASSERT_TRUE(block.SetSchematicDrawing(EmptySchematic().release(), true));
  ASSERT_TRUE(block.AddBoardDrawing(RoutedBoard(true).release(), true));
  block.SetDescriptionPlain(QStringLiteral("Power <stage> & filter"));
  block.SetAttributesPlain({{QStringLiteral("AUTHOR"), QStringLiteral("me")}});
  const QString text = block.WriteToText();

  const QStringList lines = text.split(QLatin1Char('\n'));
  ASSERT_GT(lines.size(), 8);
  EXPECT_EQ(lines[0], QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"));
  EXPECT_EQ(lines[1], QStringLiteral("<!DOCTYPE talvo SYSTEM \"talvo.dtd\">"));
  EXPECT_EQ(lines[2], QStringLiteral("<talvo version=\"9.5.1\">"));
  EXPECT_EQ(lines[3], QStringLiteral("<designblock>"));
  EXPECT_EQ(lines[4], QStringLiteral("<description>Power &lt;stage&gt; &amp; filter</description>"));
  EXPECT_EQ(lines[5], QStringLiteral("<attributes>"));
  EXPECT_TRUE(text.contains(QStringLiteral("<attribute name=\"AIRWIRES\" value=\"YES\"/>\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("<attribute name=\"LAYERS\" value=\"2: 1, 16\"/>\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("<attribute name=\"BOARDSIZE\" value=\"")));
  EXPECT_TRUE(text.contains(QStringLiteral("<attribute name=\"AUTHOR\" value=\"me\"/>\n")));
  EXPECT_TRUE(text.endsWith(QStringLiteral("</drawings>\n</designblock>\n</talvo>\n")));
  // The schematic comes first, then the board.
  EXPECT_LT(text.indexOf(QStringLiteral("<schematic")), text.indexOf(QStringLiteral("<board>")));

  std::unique_ptr<oDesignblock> read(oDesignblock::LoadFull(text));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetDescription(), block.GetDescription());
  EXPECT_EQ(read->GetAttributes(), block.GetAttributes());
  ASSERT_EQ(read->BoardDrawingCount(), 1);
  ASSERT_TRUE(read->GetSchematicDrawing(false));
  EXPECT_EQ(read->WriteToText(), text);
}

TEST(Designblock, EmptyDescriptionIsWrittenAndReadAsEmpty)
{
  oDesignblock block(nullptr, false);
  const QString text = block.WriteToText();
  EXPECT_TRUE(text.contains(QStringLiteral("<designblock>\n<description></description>\n<attributes>\n</attributes>\n"
                                           "<drawings>\n</drawings>\n</designblock>\n")))
      << text.toStdString();
  std::unique_ptr<oDesignblock> read(oDesignblock::LoadFull(text));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetDescription(), QString());
  EXPECT_EQ(read->BoardDrawingCount(), 0);
}

TEST(Designblock, AutomaticAttributesFollowTheOneBoard)
{
  // A fully routed board: layers, size, no airwires.
  {
    oDesignblock block(nullptr, false);
    block.SetAttributesPlain({{QStringLiteral("AIRWIRES"), QStringLiteral("YES")}});
    ASSERT_TRUE(block.AddBoardDrawing(RoutedBoard(false).release(), true));
    block.UpdateAutomaticAttributes();
    EXPECT_EQ(block.GetAttributes().value(QStringLiteral("LAYERS")), QStringLiteral("2: 1, 16"));
    EXPECT_FALSE(block.GetAttributes().contains(QStringLiteral("AIRWIRES")));
    EXPECT_TRUE(block.GetAttributes().contains(QStringLiteral("BOARDSIZE")));
  }
  // Two boards: the stored automatic attributes go, others stay.
  {
    oDesignblock block(nullptr, false);
    block.SetAttributesPlain({{QStringLiteral("AIRWIRES"), QStringLiteral("YES")},
                              {QStringLiteral("LAYERS"), QStringLiteral("1: 1")},
                              {QStringLiteral("BOARDSIZE"), QStringLiteral("1 x 1 mm")},
                              {QStringLiteral("AUTHOR"), QStringLiteral("me")}});
    ASSERT_TRUE(block.AddBoardDrawing(RoutedBoard(true).release(), true));
    ASSERT_TRUE(block.AddBoardDrawing(RoutedBoard(true).release(), true));
    block.UpdateAutomaticAttributes();
    EXPECT_EQ(block.GetAttributes(), (QHash<QString, QString>{{QStringLiteral("AUTHOR"), QStringLiteral("me")}}));
  }
}

TEST(Designblock, InconsistentDrawingsAreRefused)
{
  TalvoTest::tMessageRecorder messages;
  {
    oDesignblock block(nullptr, false);
    block.SetFileName(QStringLiteral("/blocks/amp.dbl"));
    ASSERT_TRUE(block.SetSchematicDrawing(EmptySchematic().release(), true));
    std::unique_ptr<oDrawing> board = BoardWithOtherClasses();
    EXPECT_FALSE(block.AddBoardDrawing(board.get(), true));
    EXPECT_EQ(block.BoardDrawingCount(), 0);
  }
  {
    oDesignblock block(nullptr, false);
    block.SetFileName(QStringLiteral("/blocks/amp.dbl"));
    ASSERT_TRUE(block.AddBoardDrawing(BoardWithOtherClasses().release(), true));
    std::unique_ptr<oDrawing> schematic = EmptySchematic();
    EXPECT_FALSE(block.SetSchematicDrawing(schematic.get(), true));
    EXPECT_EQ(block.GetSchematicDrawing(false), nullptr);
  }
  const QString message = QStringLiteral("Can not add a inconsistent drawing to Design Block /blocks/amp.dbl");
  EXPECT_EQ(messages.texts, QStringList({message, message}));
}

TEST(Designblock, DrawingsTakenWithOwnershipAreHandedOutOnce)
{
  oDesignblock block(nullptr, false);
  std::unique_ptr<oDrawing> kept = RoutedBoard(false);
  ASSERT_TRUE(block.AddBoardDrawing(RoutedBoard(false).release(), true));
  ASSERT_TRUE(block.AddBoardDrawing(kept.get(), false));
  ASSERT_TRUE(block.SetSchematicDrawing(EmptySchematic().release(), true));

  std::unique_ptr<oDrawing> taken(block.GetBoardDrawing(0, true));
  EXPECT_TRUE(taken);
  EXPECT_EQ(block.GetBoardDrawing(0, true), nullptr);
  EXPECT_EQ(block.GetBoardDrawing(0, false), taken.get());
  EXPECT_EQ(block.GetBoardDrawing(1, true), nullptr);  // not owned
  EXPECT_EQ(block.GetBoardDrawing(2, false), nullptr);
  EXPECT_EQ(block.GetBoardDrawing(-1, false), nullptr);
  std::unique_ptr<oDrawing> schematic(block.GetSchematicDrawing(true));
  EXPECT_TRUE(schematic);
  EXPECT_EQ(block.GetSchematicDrawing(true), nullptr);
  EXPECT_TRUE(block.ContainsDrawing(kept.get()));
  EXPECT_TRUE(block.ContainsDrawing(schematic.get()));
  EXPECT_FALSE(block.ContainsDrawing(nullptr));

  // A copy refers to the same drawings and deletes none of them.
  std::unique_ptr<oAny> copy(block.Duplicate());
  ASSERT_TRUE(copy->AsDesignblock());
  EXPECT_TRUE(copy->AsDesignblock()->ContainsDrawing(kept.get()));
  EXPECT_EQ(copy->AsDesignblock()->GetBoardDrawing(0, true), nullptr);
}

TEST(Designblock, ReadErrorsAreReportedAndGiveNoBlock)
{
  TalvoTest::tMessageRecorder messages;
  EXPECT_EQ(oDesignblock::LoadFull(QStringLiteral("<?xml version=\"1.0\"?>\n<other/>\n")), nullptr);
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("Can't load Design Block file:\n ")));
  EXPECT_TRUE(messages.texts[0].contains(QStringLiteral("This is not an TALVO file.")));
}

TEST(Designblock, HeadReadSkipsTheDrawings)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  oDesignblock block(nullptr, false);
  ASSERT_TRUE(block.AddBoardDrawing(RoutedBoard(true).release(), true));
  block.SetDescriptionPlain(QStringLiteral("Filter"));
  const QString text = block.WriteToText();

  // The description after the drawings is still found.
  const QString moved = Edited(Edited(text, QStringLiteral("<description>Filter</description>\n"), QString()),
                               QStringLiteral("</drawings>\n"),
                               QStringLiteral("</drawings>\n<description>Filter</description>\n"));
  // Without attributes the file is read to its end.
  const QString noAttributes =
      text.left(text.indexOf(QStringLiteral("<attributes>"))) + text.mid(text.indexOf(QStringLiteral("<drawings>")));
  const QString names[] = {QStringLiteral("plain.dbl"), QStringLiteral("moved.dbl"), QStringLiteral("noattr.dbl")};
  const QString texts[] = {text, moved, noAttributes};
  for (int i = 0; i < 3; ++i)
  {
    const QString path = dir.path() + QLatin1Char('/') + names[i];
    WriteText(path, texts[i]);
    std::unique_ptr<oDesignblock> head(oDesignblock::Load(path, true));
    ASSERT_TRUE(head) << names[i].toStdString();
    EXPECT_EQ(head->GetDescription(), QStringLiteral("Filter")) << names[i].toStdString();
    EXPECT_EQ(head->BoardDrawingCount(), 0);
    EXPECT_EQ(head->GetFileName(), path);
    if (i != 2)
    {
      EXPECT_EQ(head->GetAttributes().value(QStringLiteral("LAYERS")), QStringLiteral("2: 1, 16"));
    }
  }
}

TEST(Designblock, CreateNewSaveAndLoad)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TalvoTest::tMessageRecorder messages;
  const QString path = TempPath(dir, "amp.dbl");
  WriteText(path, QStringLiteral("x"));
  EXPECT_EQ(oDesignblock::CreateNew(path), nullptr);

  std::unique_ptr<oDesignblock> block(oDesignblock::CreateNew(path + UntitledMarker));
  ASSERT_TRUE(block);
  EXPECT_TRUE(block->IsUntitled());
  EXPECT_EQ(block->GetFileName(), path);
  EXPECT_EQ(block->BoardDrawingCount(), 1);
  ASSERT_TRUE(block->GetSchematicDrawing(false));
  EXPECT_TRUE(block->GetSchematicDrawing(false)->IsUntitled());

  EXPECT_TRUE(block->ChangeDescription(QStringLiteral("Amp")));
  EXPECT_FALSE(block->ChangeDescription(QStringLiteral("Amp")));
  EXPECT_TRUE(block->IsModified());
  EXPECT_TRUE(block->SaveToFile(path, false));
  EXPECT_FALSE(block->IsModified());
  EXPECT_FALSE(block->IsUntitled());
  EXPECT_FALSE(block->GetSchematicDrawing(false)->IsUntitled());

  std::unique_ptr<oDesignblock> read(oDesignblock::Load(path, false));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->GetDescription(), QStringLiteral("Amp"));
  EXPECT_EQ(read->BoardDrawingCount(), 1);
  EXPECT_TRUE(read->GetSchematicDrawing(false));
  EXPECT_FALSE(read->IsUntitled());
  EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join("|").toStdString();
  // Files that cannot be opened: the file wrapper reports, the block answers.
  EXPECT_EQ(oDesignblock::Load(TempPath(dir, "missing.dbl"), false), nullptr);
  EXPECT_FALSE(block->SaveToFile(TempPath(dir, "no/such/folder/x.dbl"), false));
  for (const QString& text : messages.texts)
    EXPECT_FALSE(text.contains(QStringLiteral("Design Block"))) << text.toStdString();
}

TEST(Designblock, AttributesAndDescriptionMarkTheBlockModified)
{
  oDesignblock block(nullptr, true);
  EXPECT_TRUE(block.IsHeadOnly());
  EXPECT_FALSE(block.IsModified());
  block.SetAttributesPlain({{QStringLiteral("A"), QStringLiteral("1")}});
  block.SetDescriptionPlain(QStringLiteral("d"));
  EXPECT_FALSE(block.IsModified());
  block.SetAttributes({{QStringLiteral("A"), QStringLiteral("1")}});
  EXPECT_FALSE(block.IsModified());
  block.SetAttributes({{QStringLiteral("A"), QStringLiteral("2")}});
  EXPECT_TRUE(block.IsModified());
}

TEST(Designblock, WritingItsOwnFileClearsModifiedAndACopyElsewhereDoesNot)
{
  const QString dir = TalvoTest::NewTempDir();
  oDesignblock block(nullptr, true);
  block.SetFileName(dir + QStringLiteral("/block.dbl"));
  block.SetAttributes({{QStringLiteral("A"), QStringLiteral("2")}});
  ASSERT_TRUE(block.IsModified());
  // The automatic backup beside it leaves the block modified.
  EXPECT_TRUE(block.SaveToFile(dir + QStringLiteral("/block.d##"), false));
  EXPECT_TRUE(block.IsModified());
  // Its own file, with a backup copy of the previous one, saves it.
  EXPECT_TRUE(block.SaveToFile(dir + QStringLiteral("/block.dbl"), true));
  EXPECT_FALSE(block.IsModified());
}
}  // namespace
