// The <board> element of the design file: the round trip of a hand-made
// board through the real round-trip tool, the load errors of references to
// undefined objects, and the reader's and writer's handling of containers.
#include "o_board.h"

#include "drawingtext.h"
#include "o_drawin.h"
#include "o_signal.h"
#include "o_wire.h"
#include "qtprint.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <ostream>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
using TalvoTest::DrawingFromText;
using TalvoTest::DrawingToText;

QString FixturePath()
{
  return QStringLiteral(TALVO_TEST_DATA_DIR "/board/roundtrip.brd");
}

QString Fixture()
{
  QFile file(FixturePath());
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return QString::fromUtf8(file.readAll());
}

// The head of a board file up to and including <board>, and its tail.
const char* const Head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                         "<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n"
                         "<talvo version=\"9.5.1\">\n"
                         "<drawing>\n"
                         "<settings>\n"
                         "<setting alwaysvectorfont=\"no\"/>\n"
                         "<setting verticaltext=\"up\"/>\n"
                         "</settings>\n"
                         "<grid distance=\"0.05\" unitdist=\"inch\" unit=\"inch\" style=\"lines\" multiple=\"1\" "
                         "display=\"no\" altdistance=\"0.025\" altunitdist=\"inch\" altunit=\"inch\"/>\n"
                         "<layers>\n"
                         "<layer number=\"1\" name=\"Top\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
                         "<layer number=\"20\" name=\"Dimension\" color=\"15\" fill=\"1\" visible=\"yes\" "
                         "active=\"yes\"/>\n"
                         "</layers>\n";
const char* const Tail = "</drawing>\n</talvo>\n";

QString BoardFile(const QString& board)
{
  return QLatin1String(Head) + board + QLatin1String(Tail);
}

// The <board> element as a board with nothing in it writes it.
const char* const EmptyBoard = "<board>\n"
                               "<plain>\n</plain>\n"
                               "<libraries>\n</libraries>\n"
                               "<attributes>\n</attributes>\n"
                               "<variantdefs>\n</variantdefs>\n"
                               "<classes>\n</classes>\n"
                               "<designrules name=\"\">\n</designrules>\n"
                               "<autorouter>\n</autorouter>\n"
                               "<elements>\n</elements>\n"
                               "<signals>\n</signals>\n"
                               "<mfgpreviewcolors>\n</mfgpreviewcolors>\n"
                               "</board>\n";

oBoard* BoardOf(const oDrawing& drawing)
{
  oAny* content = drawing.GetContent();
  return content ? content->AsBoard() : nullptr;
}

QByteArray ReadBytes(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
}  // namespace

// ---- The hand-made board through the round-trip tool ----

TEST(BoardRoundTrip, HandMadeBoardSavesByteForByteTwice)
{
  const QString dir = TalvoTest::NewTempDir();
  const QString first = dir + QStringLiteral("/first.brd");
  const QString second = dir + QStringLiteral("/second.brd");

  TalvoTest::tRunResult run = TalvoTest::RunProgram(QStringLiteral("tests/talvo-roundtrip"), {FixturePath(), first});
  ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
  EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
  const QByteArray original = ReadBytes(FixturePath());
  EXPECT_EQ(ReadBytes(first).toStdString(), original.toStdString());

  run = TalvoTest::RunProgram(QStringLiteral("tests/talvo-roundtrip"), {first, second});
  ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
  EXPECT_EQ(ReadBytes(second).toStdString(), ReadBytes(first).toStdString());
}

TEST(BoardRoundTrip, HandMadeBoardHasItsObjects)
{
  TalvoTest::tLoadedDrawing loaded = DrawingFromText(Fixture(), QStringLiteral("roundtrip.brd"));
  ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
  oBoard* board = BoardOf(*loaded.drawing);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->Elements().Count(), 2);
  EXPECT_EQ(board->Libraries().Count(), 1);
  EXPECT_EQ(board->Signals().Count(), 1);
  EXPECT_EQ(board->Children().Count(), 5);  // four outline wires and a text
  EXPECT_EQ(board->FindGlobalAttribute(QStringLiteral("REVISION")), QStringLiteral("B"));
  EXPECT_EQ(board->ApprovedErrors().size(), 1);
  EXPECT_EQ(board->GetDescription(), QStringLiteral("Hand-made board for the round trip & its checks"));
  oSignal* signal = board->FindSignal(QStringLiteral("N$1"));
  ASSERT_NE(signal, nullptr);
  EXPECT_TRUE(signal->HasContactRefs());
}

// Elements of parts inside modules carry hierarchical names ("B:R5"); their
// contact references name them so and the board saves byte for byte.
TEST(BoardRoundTrip, HierarchicalElementNamesAreConnected)
{
  QString text = Fixture();
  text.replace(QStringLiteral("name=\"R1\""), QStringLiteral("name=\"B:R5\""));
  text.replace(QStringLiteral("element=\"R1\""), QStringLiteral("element=\"B:R5\""));
  QString report;
  EXPECT_EQ(TalvoTest::RoundTripText(text, &report), text) << report.toStdString();
}

// Elements come before the signals that name them; a reference to an
// undefined object stops the load.
TEST(BoardRoundTrip, ReferencesToUndefinedObjectsStopTheLoad)
{
  const struct
  {
    const char* name;
    const char* from;
    const char* to;
    const char* message;
  } cases[] = {
      {"contact reference to an unknown element", "<contactref element=\"R2\" pad=\"1\"/>",
       "<contactref element=\"R9\" pad=\"1\"/>", "references undefined object 'R9'"},
      {"element whose package is missing", "package=\"R0805\" value=\"22k\"", "package=\"R0603\" value=\"22k\"",
       "attribute 'package' references undefined object 'R0603' in tag <element>"},
  };
  const QString dir = TalvoTest::NewTempDir();
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    QString text = Fixture();
    ASSERT_TRUE(text.contains(QLatin1String(c.from)));
    text.replace(QLatin1String(c.from), QLatin1String(c.to));
    const QString in = dir + QStringLiteral("/broken.brd");
    const QString out = dir + QStringLiteral("/out.brd");
    TalvoTest::WriteFile(in, text.toUtf8());
    QFile::remove(out);
    const TalvoTest::tRunResult run = TalvoTest::RunProgram(QStringLiteral("tests/talvo-roundtrip"), {in, out});
    EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
    EXPECT_NE(run.out.indexOf(c.message), -1) << run.out.toStdString();
    EXPECT_FALSE(QFile::exists(out));
  }
}

// ---- Reader and writer ----

TEST(BoardXml, EmptyBoardWritesEveryContainerButGroupsErrorsAndDescription)
{
  QString report;
  const QString text = BoardFile(QLatin1String(EmptyBoard));
  EXPECT_EQ(TalvoTest::RoundTripText(text, &report), text);
  EXPECT_TRUE(report.isEmpty()) << report.toStdString();
}

TEST(BoardXml, ContainersAreWrittenInTheirFixedOrder)
{
  const QString read = BoardFile(QStringLiteral("<board>\n"
                                                "<signals>\n<signal name=\"GND\"/>\n</signals>\n"
                                                "<errors>\n<approved hash=\"a,b\"/>\n</errors>\n"
                                                "<attributes>\n<attribute name=\"B\" value=\"2\"/>\n"
                                                "<attribute name=\"A\" value=\"1\"/>\n</attributes>\n"
                                                "<plain>\n</plain>\n"
                                                "<description>About &lt;this&gt;</description>\n"
                                                "</board>\n"));
  const QString written = TalvoTest::RoundTripText(read);
  const QString expected = BoardFile(QStringLiteral("<board>\n"
                                                    "<description>About &lt;this&gt;</description>\n"
                                                    "<plain>\n</plain>\n"
                                                    "<libraries>\n</libraries>\n"
                                                    "<attributes>\n"
                                                    "<attribute name=\"A\" value=\"1\"/>\n"
                                                    "<attribute name=\"B\" value=\"2\"/>\n"
                                                    "</attributes>\n"
                                                    "<variantdefs>\n</variantdefs>\n"
                                                    "<classes>\n</classes>\n"
                                                    "<designrules name=\"\">\n</designrules>\n"
                                                    "<autorouter>\n</autorouter>\n"
                                                    "<elements>\n</elements>\n"
                                                    "<signals>\n<signal name=\"GND\">\n</signal>\n</signals>\n"
                                                    "<mfgpreviewcolors>\n</mfgpreviewcolors>\n"
                                                    "<errors>\n<approved hash=\"a,b\"/>\n</errors>\n"
                                                    "</board>\n"));
  EXPECT_EQ(written, expected);
}

TEST(BoardXml, TwoPlainElementsLoadTheObjectsOfBoth)
{
  const QString text = BoardFile(
      QStringLiteral("<board>\n"
                     "<plain>\n<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" width=\"0\" layer=\"20\"/>\n</plain>\n"
                     "<plain>\n<wire x1=\"1\" y1=\"0\" x2=\"1\" y2=\"1\" width=\"0\" layer=\"20\"/>\n</plain>\n"
                     "</board>\n"));
  TalvoTest::tLoadedDrawing loaded = DrawingFromText(text);
  ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
  EXPECT_EQ(BoardOf(*loaded.drawing)->Children().Count(), 2);
  EXPECT_TRUE(loaded.report.isEmpty()) << loaded.report.toStdString();
}

TEST(BoardXml, UnknownChildrenAndAttributesWarnAndTheRestLoads)
{
  const struct
  {
    const char* name;
    const char* board;
    const char* warning;
  } cases[] = {
      {"unknown child of board", "<board>\n<gizmo><inner/></gizmo>\n<signals>\n<signal name=\"S\"/>\n</signals>\n"
                                 "</board>\n",
       "skipped unexpected tag <gizmo>"},
      {"attribute on a container", "<board>\n<signals kind=\"x\">\n<signal name=\"S\"/>\n</signals>\n</board>\n",
       "unknown attribute 'kind' in tag <signals>"},
      {"attribute on the board", "<board colour=\"green\">\n<signals>\n<signal name=\"S\"/>\n</signals>\n</board>\n",
       "unknown attribute 'colour' in tag <board>"},
      {"unknown child of a container", "<board>\n<signals>\n<net name=\"X\"/>\n<signal name=\"S\"/>\n</signals>\n"
                                       "</board>\n",
       "skipped unexpected tag <net>"},
      {"approved without hash", "<board>\n<signals>\n<signal name=\"S\"/>\n</signals>\n"
                                "<errors>\n<approved id=\"3\"/>\n</errors>\n</board>\n",
       "unknown attribute 'id' in tag <approved>"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    TalvoTest::tLoadedDrawing loaded = DrawingFromText(BoardFile(QLatin1String(c.board)));
    ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
    EXPECT_NE(loaded.report.indexOf(QLatin1String(c.warning)), -1) << loaded.report.toStdString();
    oBoard* board = BoardOf(*loaded.drawing);
    ASSERT_NE(board, nullptr);
    EXPECT_NE(board->FindSignal(QStringLiteral("S")), nullptr);
    EXPECT_TRUE(board->ApprovedErrors().isEmpty());
  }
}

TEST(BoardXml, ForeignContainersAreKeptAsRead)
{
  // Net classes, design rules, autorouter passes, preview colours and cloud
  // records, which boards do not interpret yet, come back unchanged.
  const QString board = QStringLiteral(
      "<board>\n"
      "<norvexsync project=\"urn:p\" hub=\"urn:h\"/>\n"
      "<plain>\n</plain>\n"
      "<libraries>\n</libraries>\n"
      "<attributes>\n</attributes>\n"
      "<variantdefs>\n</variantdefs>\n"
      "<classes>\n<class number=\"1\" name=\"power\" width=\"0.5\" drill=\"0\">\n"
      "<clearance class=\"1\" value=\"0.3\"/>\n</class>\n</classes>\n"
      "<designrules name=\"strict &amp; small\">\n<description language=\"en\">A &lt;b&gt;</description>\n"
      "<param name=\"mdWireWire\" value=\"8mil\"/>\n</designrules>\n"
      "<autorouter>\n<pass name=\"Route\" refer=\"Default\" active=\"yes\">\n</pass>\n</autorouter>\n"
      "<elements>\n</elements>\n"
      "<signals>\n</signals>\n"
      "<mfgpreviewcolors>\n<mfgpreviewcolor name=\"substrate\" color=\"0xFF786E46\"/>\n</mfgpreviewcolors>\n"
      "</board>\n");
  QString expected = board;
  // An element without content is closed in the short form.
  expected.replace(QStringLiteral("<pass name=\"Route\" refer=\"Default\" active=\"yes\">\n</pass>\n"),
                   QStringLiteral("<pass name=\"Route\" refer=\"Default\" active=\"yes\"/>\n"));
  QString report;
  const QString written = TalvoTest::RoundTripText(BoardFile(board), &report);
  EXPECT_TRUE(report.isEmpty()) << report.toStdString();
  EXPECT_NE(written.indexOf(expected), -1) << written.toStdString();
  // Writing it again gives the same text.
  EXPECT_EQ(TalvoTest::RoundTripText(written), written);
}

TEST(BoardXml, DescriptionOfWhitespaceAndOfEscapesRoundTrips)
{
  const QString board = QString::fromLatin1(EmptyBoard)
                            .replace(QStringLiteral("<board>\n"),
                                     QStringLiteral("<board>\n<description>a &amp; b \"quoted\"</description>\n"));
  EXPECT_EQ(TalvoTest::RoundTripText(BoardFile(board)), BoardFile(board));
}

TEST(BoardXml, GlobalAttributesAreNamedOnceAndUpperCased)
{
  const struct
  {
    const char* name;
    const char* attributes;
    bool loads;
    const char* message;
    const char* written;
  } cases[] = {
      {"lower-case name", "<attribute name=\"author\" value=\"me\"/>\n", true, "",
       "<attribute name=\"AUTHOR\" value=\"me\"/>\n"},
      {"missing name", "<attribute value=\"me\"/>\n", true, "missing attribute 'name' in tag <attribute>", ""},
      {"name defined twice", "<attribute name=\"A\" value=\"1\"/>\n<attribute name=\"a\" value=\"2\"/>\n", false,
       "redefinition of name 'A' in tag <attribute>", ""},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    const QString board = QString::fromLatin1(EmptyBoard)
                              .replace(QStringLiteral("<attributes>\n"),
                                       QStringLiteral("<attributes>\n") + QLatin1String(c.attributes));
    TalvoTest::tLoadedDrawing loaded = DrawingFromText(BoardFile(board));
    EXPECT_EQ(loaded.drawing != nullptr, c.loads) << loaded.report.toStdString();
    EXPECT_NE(loaded.report.indexOf(QLatin1String(c.message)), -1) << loaded.report.toStdString();
    if (loaded.drawing)
    {
      const QString expected = QString::fromLatin1(EmptyBoard)
                                   .replace(QStringLiteral("<attributes>\n"),
                                            QStringLiteral("<attributes>\n") + QLatin1String(c.written));
      EXPECT_EQ(DrawingToText(*loaded.drawing), BoardFile(expected));
    }
  }
}
