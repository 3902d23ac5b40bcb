// The design file head: document layout, reading into a drawing, the
// compatibility notes, the settings and the repairs of old files.

#include "drawingtext.h"

#include "o_drawin.h"
#include "parsexml.h"
#include "support/testenv.h"
#include "xmlhead.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

extern "C" {
int talvo_test_app_kind = 1;
}

using TalvoTest::DrawingFromText;
using TalvoTest::DrawingToText;

namespace
{
const QString Head = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n");

const QString NewerFormatHeader = QStringLiteral(
    "This file uses a newer format than this version of Talvo can handle.\n"
    "Please read the following compatibility notes carefully!\n\n");

// A small board document of the given root version (no version attribute
// when the text is null) with extra text inside <drawing> and after it.
QString Document(const QString& version, const QString& inDrawing = QString(), const QString& after = QString(),
                 const QString& content = QStringLiteral("<board>\n</board>\n"))
{
  const QString root =
      version.isNull() ? QStringLiteral("<talvo>\n") : QStringLiteral("<talvo version=\"%1\">\n").arg(version);
  return Head + root +
         QStringLiteral("<drawing>\n<settings>\n<setting alwaysvectorfont=\"no\"/>\n<setting verticaltext=\"up\"/>\n"
                        "</settings>\n<layers>\n"
                        "<layer number=\"1\" name=\"Top\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
                        "</layers>\n") +
         content + inDrawing + QStringLiteral("</drawing>\n") + after + QStringLiteral("</talvo>\n");
}

QString Note(const QString& attributes, const QString& text)
{
  return QStringLiteral("<note %1>%2</note>\n").arg(attributes, text);
}

QString Compatibility(const QString& notes)
{
  return QStringLiteral("<compatibility>\n") + notes + QStringLiteral("</compatibility>\n");
}

std::string S(const QString& text)
{
  return text.toStdString();
}
}  // namespace

// ---- Layout and round trips ----

TEST(DesignFileHead, NewDrawingOfEachKindIsWrittenInTheLayoutAndReadBackByteForByte)
{
  const struct
  {
    int kind;
    const char* file;
    const char* start;  // the content's start tag up to its attributes
    const char* content;  // from the end of the start tag
  } kinds[] = {
      // A new board writes every container that is written even when empty.
      {oDrawing::KIND_BOARD, "new.brd", "<board>\n",
       "<plain>\n</plain>\n<libraries>\n</libraries>\n<attributes>\n</attributes>\n<variantdefs>\n"
       "</variantdefs>\n<classes>\n</classes>\n<designrules name=\"\">\n</designrules>\n<autorouter>\n"
       "</autorouter>\n<elements>\n</elements>\n<signals>\n</signals>\n<mfgpreviewcolors>\n"
       "</mfgpreviewcolors>\n</board>\n"},
      // A new schematic has one empty sheet.
      {oDrawing::KIND_SCHEMATIC, "new.sch", "<schematic",
       "<libraries>\n</libraries>\n<attributes>\n</attributes>\n<variantdefs>\n</variantdefs>\n<classes>\n"
       "</classes>\n<parts>\n</parts>\n<sheets>\n<sheet>\n<plain>\n</plain>\n<instances>\n</instances>\n"
       "<busses>\n</busses>\n<nets>\n</nets>\n</sheet>\n</sheets>\n</schematic>\n"},
      {oDrawing::KIND_LIBRARY, "new.lbr", "<library>\n",
       "<packages>\n</packages>\n<symbols>\n</symbols>\n<devicesets>\n</devicesets>\n</library>\n"},
  };
  for (const auto& k : kinds)
  {
    SCOPED_TRACE(k.file);
    oDrawing drawing;
    drawing.InitNewDrawing(QStringLiteral("new"), k.kind);
    const QString text = DrawingToText(drawing);

    EXPECT_TRUE(text.startsWith(Head + QStringLiteral("<talvo version=\"9.5.1\">\n<drawing>\n<settings>\n"
                                                      "<setting alwaysvectorfont=\"no\"/>\n"
                                                      "<setting verticaltext=\"up\"/>\n</settings>\n<grid ")))
        << S(text.left(400));
    EXPECT_TRUE(text.contains(QStringLiteral("/>\n<layers>\n<layer number=\"")));
    const int layersEnd = text.lastIndexOf(QStringLiteral("</layers>\n"));
    EXPECT_TRUE(text.mid(layersEnd).startsWith(QStringLiteral("</layers>\n") + QLatin1String(k.start)))
        << S(text.mid(layersEnd));
    EXPECT_TRUE(text.endsWith(QStringLiteral(">\n") + QLatin1String(k.content) +
                              QStringLiteral("</drawing>\n</talvo>\n")))
        << S(text.mid(layersEnd));
    // Nothing lies between the start tag and its first container.
    EXPECT_EQ(text.indexOf(QLatin1String(k.content)), text.indexOf(QLatin1Char('\n'), layersEnd + 10) + 1)
        << S(text.mid(layersEnd));
    EXPECT_FALSE(text.contains(QStringLiteral("<filters>")));
    EXPECT_FALSE(text.contains(QStringLiteral("<compatibility>")));
    EXPECT_FALSE(text.contains(QStringLiteral("keepoldvectorfont")));

    TalvoTest::tLoadedDrawing loaded = DrawingFromText(text, QLatin1String(k.file));
    ASSERT_TRUE(loaded.drawing) << S(loaded.report);
    EXPECT_EQ(S(loaded.report), "");
    EXPECT_EQ(DrawingContentKind(*loaded.drawing), k.kind);
    EXPECT_EQ(loaded.drawing->Layers().Count(), drawing.Layers().Count());
    EXPECT_EQ(S(DrawingToText(*loaded.drawing)), S(text));
  }
}

TEST(DesignFileHead, ReadDrawingTakesNameAndPathAndClearsUntitled)
{
  const struct
  {
    const char* location;
    const char* expectedName;
  } cases[] = {{"", "board"}, {"/lib/other.lbr", "other"}};
  for (const auto& c : cases)
  {
    cXmlReader reader(Document(QStringLiteral("9.5.1")));
    QString report;
    std::unique_ptr<oDrawing> drawing =
        ReadDrawingXml(reader, QString(), QStringLiteral("/designs/board.brd"),
                       tFileLocation(QLatin1String(c.location)), &report);
    ASSERT_TRUE(drawing) << S(report);
    EXPECT_EQ(S(drawing->GetName()), c.expectedName);
    EXPECT_EQ(S(drawing->GetFileName()), "/designs/board.brd");
    EXPECT_FALSE(drawing->IsUntitled());
    EXPECT_FALSE(drawing->IsIndexSuspended());
  }
}

TEST(DesignFileHead, OlderFormatWritesTheFixedRootVersionAndNoNewerSettings)
{
  oDrawing drawing;
  drawing.InitNewDrawing(QStringLiteral("old"), oDrawing::KIND_BOARD);
  drawing.StoreKeepOldVectorFont(true);

  QString modern;
  QString older;
  {
    cXmlWriter writer(&modern, false);
    drawing.WriteDocument(writer, false);
  }
  {
    cXmlWriter writer(&older, false);
    writer.OmitKeepOldVectorFont = true;
    drawing.WriteDocument(writer, true);
  }
  EXPECT_TRUE(modern.contains(QStringLiteral("<talvo version=\"9.5.1\">\n")));
  EXPECT_TRUE(modern.contains(QStringLiteral("<setting keepoldvectorfont=\"yes\"/>\n")));
  EXPECT_TRUE(older.contains(QStringLiteral("<talvo version=\"7.7.0\">\n")));
  EXPECT_FALSE(older.contains(QStringLiteral("keepoldvectorfont")));
}

// ---- Refused documents ----

TEST(DesignFileHead, RefusedDocumentsGiveNoDrawingAndTheErrorInTheReport)
{
  const struct
  {
    const char* name;
    QString text;
    const char* message;
  } cases[] = {
      {"foreign root", Head + QStringLiteral("<design version=\"9.5.1\">\n</design>\n"),
       "This is not an Talvo file."},
      {"bad root version", Document(QStringLiteral("9.x")), "invalid file version: 9.x"},
      {"four version parts", Document(QStringLiteral("9.5.1.2")), "invalid file version: 9.5.1.2"},
      {"note version of three numbers",
       Document(QStringLiteral("9.5.1"), QString(),
                Compatibility(Note(QStringLiteral("version=\"9.5.0\" severity=\"warning\""), QStringLiteral("x")))),
       "invalid version number"},
      {"applying error note",
       Document(QStringLiteral("9.5.1"), QString(),
                Compatibility(Note(QStringLiteral("version=\"9.6\" severity=\"error\""), QStringLiteral("new")))),
       "Can't handle file format!"},
      {"broken XML", Head + QStringLiteral("<talvo version=\"9.5.1\">\n<drawing>\n</talvo>\n"), ""},
      {"not XML", QStringLiteral("hello"), ""},
      {"empty", QString(), ""},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    TalvoTest::tLoadedDrawing loaded = DrawingFromText(c.text);
    EXPECT_FALSE(loaded.drawing);
    EXPECT_TRUE(loaded.report.startsWith(QStringLiteral("Loading test.brd ...\n\n"))) << S(loaded.report);
    EXPECT_TRUE(loaded.report.contains(QRegularExpression(QStringLiteral("Error:\n\nline \\d+, column \\d+: "))))
        << S(loaded.report);
    EXPECT_TRUE(loaded.report.contains(QLatin1String(c.message))) << S(loaded.report);
  }
}

// ---- Compatibility notes ----

TEST(DesignFileHead, NotesApplyOnlyWhenNewerThanThisFormatAndNotCoveredByMinVersion)
{
  const struct
  {
    const char* attributes;
    bool applies;
  } cases[] = {
      {"version=\"9.5\" severity=\"warning\"", false},
      {"version=\"9.6\" severity=\"warning\"", true},
      {"version=\"10.0\" severity=\"warning\"", true},
      {"version=\"9.6\" minversion=\"9.5.1\" severity=\"warning\"", false},
      {"version=\"9.6\" minversion=\"9.5.0\" severity=\"warning\"", false},
      {"version=\"9.6\" minversion=\"9.5.2\" severity=\"warning\"", true},
      {"version=\"9.6\" minversion=\"9.4.0\" severity=\"warning\"", true},
      {"version=\"9.6\" minversion=\"9.5\" severity=\"warning\"", true},
      {"version=\"6.3\" minversion=\"6.2.2\" severity=\"warning\"", false},
      // Parts above 255 count as 255, so a huge version stays newer.
      {"version=\"256.0\" severity=\"warning\"", true},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.attributes);
    TalvoTest::tLoadedDrawing loaded = DrawingFromText(Document(
        QStringLiteral("9.5.1"), QString(), Compatibility(Note(QLatin1String(c.attributes), QStringLiteral(" text ")))));
    ASSERT_TRUE(loaded.drawing) << S(loaded.report);
    if (c.applies)
    {
      const QString version = QRegularExpression(QStringLiteral("version=\"([0-9.]+)\""))
                                  .match(QLatin1String(c.attributes))
                                  .captured(1);
      EXPECT_EQ(S(loaded.report), S(QStringLiteral("Loading test.brd ...\n\n") + NewerFormatHeader +
                                    QStringLiteral("Compatibility note, version %1 (warning):\ntext\n\n").arg(version)));
    }
    else
      EXPECT_EQ(S(loaded.report), "");
  }
}

TEST(DesignFileHead, ErrorNoteDiscardsEarlierNotesAndStopsReading)
{
  const QString notes = Note(QStringLiteral("version=\"9.6\" severity=\"warning\""), QStringLiteral("first")) +
                        Note(QStringLiteral("version=\"9.7\" severity=\"info\""), QStringLiteral("second"));

  TalvoTest::tLoadedDrawing warned =
      DrawingFromText(Document(QStringLiteral("9.5.1"), QString(), Compatibility(notes)));
  ASSERT_TRUE(warned.drawing);
  EXPECT_EQ(S(warned.report), S(QStringLiteral("Loading test.brd ...\n\n") + NewerFormatHeader +
                                QStringLiteral("Compatibility note, version 9.6 (warning):\nfirst\n\n"
                                               "Compatibility note, version 9.7 (info):\nsecond\n\n")));

  const QString stopping = notes + Note(QStringLiteral("version=\"9.8\" severity=\"error\""), QStringLiteral("stop")) +
                           Note(QStringLiteral("version=\"9.9\" severity=\"warning\""), QStringLiteral("never"));
  TalvoTest::tLoadedDrawing refused =
      DrawingFromText(Document(QStringLiteral("9.5.1"), QString(), Compatibility(stopping)));
  EXPECT_FALSE(refused.drawing);
  const QString expectedStart = QStringLiteral("Loading test.brd ...\n\n") + NewerFormatHeader +
                                QStringLiteral("Compatibility note, version 9.8 (error):\nstop\n\nError:\n\nline ");
  EXPECT_TRUE(refused.report.startsWith(expectedStart)) << S(refused.report);
  EXPECT_TRUE(refused.report.endsWith(QStringLiteral("Can't handle file format!\n"))) << S(refused.report);
  EXPECT_FALSE(refused.report.contains(QStringLiteral("first")));
  EXPECT_FALSE(refused.report.contains(QStringLiteral("never")));
}

TEST(DesignFileHead, OddNotesAreIgnoredOrShownWithoutSeverity)
{
  // Only blanks: ignored even with an invalid version.
  TalvoTest::tLoadedDrawing blank = DrawingFromText(Document(
      QStringLiteral("9.5.1"), QString(), Compatibility(Note(QStringLiteral("version=\"bad\""), QStringLiteral("  \n ")))));
  ASSERT_TRUE(blank.drawing);
  EXPECT_EQ(S(blank.report), "");

  // An unknown severity word: warned about, shown with an empty word, and
  // reading goes on; so does a note without severity.
  TalvoTest::tLoadedDrawing odd = DrawingFromText(Document(
      QStringLiteral("9.5.1"), QString(),
      Compatibility(Note(QStringLiteral("version=\"9.6\" severity=\"fatal\""), QStringLiteral("odd")) +
                    Note(QStringLiteral("version=\"9.7\""), QStringLiteral("bare")))));
  ASSERT_TRUE(odd.drawing) << S(odd.report);
  EXPECT_TRUE(odd.report.contains(NewerFormatHeader + QStringLiteral("Compatibility note, version 9.6 ():\nodd\n\n"
                                                                     "Compatibility note, version 9.7 ():\nbare\n\n")))
      << S(odd.report);
  EXPECT_TRUE(odd.report.contains(QStringLiteral("invalid value 'fatal' for attribute 'severity' in tag <note>")))
      << S(odd.report);
}

TEST(DesignFileHead, NewerRootVersionAloneIsReadWithoutNotes)
{
  TalvoTest::tLoadedDrawing loaded = DrawingFromText(Document(QStringLiteral("10.0")));
  ASSERT_TRUE(loaded.drawing);
  EXPECT_EQ(S(loaded.report), "");
}

TEST(DesignFileHead, CompatibilityNotesAreWrittenFromTheRecordFlagsInTheirOrder)
{
  {
    QString text;
    {
      cXmlWriter writer(&text, false);
      WriteCompatibilityNotes(writer);
    }
    EXPECT_EQ(S(text), "");
  }
  QString text;
  {
    cXmlWriter writer(&text, false);
    writer.WroteLocked = true;
    writer.WroteMultilineText = true;
    writer.WroteTeamModel = true;  // has no note
    WriteCompatibilityNotes(writer);
  }
  EXPECT_EQ(S(text),
            "<compatibility>\n"
            "<note version=\"6.3\" minversion=\"6.2.2\" severity=\"warning\">\n"
            "Since Version 6.2.2 text objects can contain more than one line,\n"
            "which will not be processed correctly with this version.\n"
            "</note>\n"
            "<note version=\"8.5\" severity=\"warning\">\n"
            "Since Version 8.5, Talvo supports locking for holes, vias, wires and polygons. \n"
            "The locking property on all objects of these types will not be understood in this version. \n"
            "</note>\n"
            "</compatibility>\n");

  // Every note the program writes reads back as a warning and never refuses
  // the file, even for a reader of an older format.
  QString all;
  {
    cXmlWriter writer(&all, false);
    writer.WroteMultilineText = writer.WroteLibraryIds = writer.WroteNorvexSync = writer.WroteUrns = true;
    writer.Wrote3dPackages = writer.WroteGroupRefs = writer.WroteOverridden3dPackages = writer.WroteSpice = true;
    writer.WroteFilters = writer.WroteLabelAlign = writer.WroteLocked = true;
    WriteCompatibilityNotes(writer);
  }
  EXPECT_EQ(all.count(QStringLiteral("<note ")), 11);
  EXPECT_EQ(all.count(QStringLiteral("severity=\"warning\"")), 11);
  TalvoTest::tLoadedDrawing loaded = DrawingFromText(Document(QStringLiteral("9.5.1"), QString(), all));
  ASSERT_TRUE(loaded.drawing) << S(loaded.report);
  EXPECT_EQ(S(loaded.report), "");
}

// ---- Settings ----

TEST(DesignFileHead, SettingsAreReadWithWarningsForInvalidValues)
{
  const struct
  {
    const char* setting;
    int verticalText;
    bool keepOld;
    const char* warning;
  } cases[] = {
      {"verticaltext=\"down\"", 1, false, ""},
      {"verticaltext=\"sideways\"", 0, false,
       "invalid value 'sideways' for attribute 'verticaltext' in tag <setting>"},
      {"keepoldvectorfont=\"yes\"", 0, true, ""},
      {"keepoldvectorfont=\"maybe\"", 0, false,
       "invalid value 'maybe' for attribute 'keepoldvectorfont' in tag <setting>"},
      {"colour=\"red\"", 0, false, "unknown attribute 'colour' in tag <setting>"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.setting);
    const QString text = Document(QStringLiteral("9.5.1")).replace(
        QStringLiteral("</settings>"), QStringLiteral("<setting %1/>\n</settings>").arg(QLatin1String(c.setting)));
    cXmlReader reader(text);
    QString report;
    std::unique_ptr<oDrawing> drawing =
        ReadDrawingXml(reader, QString(), QStringLiteral("s.brd"), tFileLocation(), &report);
    ASSERT_TRUE(drawing) << S(report);
    EXPECT_EQ(drawing->GetVerticalText(), c.verticalText);
    EXPECT_EQ(drawing->GetKeepOldVectorFont(), c.keepOld);
    if (*c.warning)
      EXPECT_EQ(S(report), S(QStringLiteral("Warning(s):\n\nline 8: %1\n\n").arg(QLatin1String(c.warning))));
    else
      EXPECT_EQ(S(report), "");
  }
}

TEST(DesignFileHead, OldFilesKeepTheOldVectorFont)
{
  const struct
  {
    QString version;
    const char* setting;
    bool keepOld;
  } cases[] = {
      {QStringLiteral("8.2"), "", true},
      {QStringLiteral("8.2.9"), "keepoldvectorfont=\"no\"", true},
      {QStringLiteral("8.3"), "", false},
      {QStringLiteral("8.3.0"), "keepoldvectorfont=\"yes\"", true},
      {QString(), "", true},  // no version: 0.0.0
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(S(c.version));
    QString text = Document(c.version);
    if (*c.setting)
      text.replace(QStringLiteral("</settings>"),
                   QStringLiteral("<setting %1/>\n</settings>").arg(QLatin1String(c.setting)));
    TalvoTest::tLoadedDrawing loaded = DrawingFromText(text);
    ASSERT_TRUE(loaded.drawing) << S(loaded.report);
    EXPECT_EQ(loaded.drawing->GetKeepOldVectorFont(), c.keepOld);
  }
}

TEST(DesignFileHead, SettingsAreWrittenWithOnlyTheDueKeepOldVectorFont)
{
  const struct
  {
    bool always;
    bool keepOld;
    int vertical;
    bool omit;
    const char* expected;
  } cases[] = {
      {false, false, 0, false, "<setting alwaysvectorfont=\"no\"/>\n<setting verticaltext=\"up\"/>\n"},
      {true, true, 1, false,
       "<setting alwaysvectorfont=\"yes\"/>\n<setting keepoldvectorfont=\"yes\"/>\n"
       "<setting verticaltext=\"down\"/>\n"},
      {false, true, 0, true, "<setting alwaysvectorfont=\"no\"/>\n<setting verticaltext=\"up\"/>\n"},
  };
  for (const auto& c : cases)
  {
    oDrawing drawing;
    drawing.StoreAlwaysVectorFont(c.always);
    drawing.StoreKeepOldVectorFont(c.keepOld);
    drawing.StoreVerticalText(c.vertical);
    QString text;
    {
      cXmlWriter writer(&text, false);
      writer.OmitKeepOldVectorFont = c.omit;
      WriteDrawingSettings(&drawing, writer);
    }
    EXPECT_EQ(S(text), c.expected);
  }
}

// ---- Unexpected input ----

TEST(DesignFileHead, UnexpectedTagsAndAttributesAreWarnedAboutAndSkipped)
{
  QString text = Document(QStringLiteral("9.5.1"), QStringLiteral("<extra><deep/></extra>\n"),
                          QStringLiteral("<trailer/>\n"),
                          QStringLiteral("<board>\n<element name=\"X\"/>\n</board>\n"));
  text.replace(QStringLiteral("<talvo version=\"9.5.1\">"), QStringLiteral("<talvo version=\"9.5.1\" colour=\"1\">"));
  text.replace(QStringLiteral("<drawing>"), QStringLiteral("<drawing id=\"7\">"));
  text.replace(QStringLiteral("</layers>"), QStringLiteral("<stack/>\n</layers>"));

  TalvoTest::tLoadedDrawing loaded = DrawingFromText(text);
  ASSERT_TRUE(loaded.drawing) << S(loaded.report);
  EXPECT_EQ(DrawingContentKind(*loaded.drawing), oDrawing::KIND_BOARD);
  EXPECT_EQ(S(loaded.report), "Loading test.brd ...\n\n"
                              "Warning(s):\n\n"
                              "line 3: unknown attribute 'colour' in tag <talvo>\n"
                              "line 4: unknown attribute 'id' in tag <drawing>\n"
                              "line 11: skipped unexpected tag <stack>\n"
                              "line 14: skipped unexpected tag <element>\n"
                              "line 16: skipped unexpected tag <extra>\n"
                              "line 18: skipped unexpected tag <trailer>\n\n");
}

// ---- Repairs of old files ----

namespace
{
// A round-trip fixture turned into a file of the version with names replaced
// (each given with the quotes of its attribute) and without its
// compatibility notes.
QString OldFixture(const char* file, const QString& version, const QVector<QPair<QString, QString>>& names)
{
  QString text = QString::fromUtf8(
      TalvoTest::ReadFile(QStringLiteral(TALVO_TEST_DATA_DIR) + QLatin1Char('/') + QLatin1String(file)));
  text.replace(QStringLiteral("<talvo version=\"9.5.1\">"), QStringLiteral("<talvo version=\"%1\">").arg(version));
  text.remove(QRegularExpression(QStringLiteral("<compatibility>.*</compatibility>\n"),
                                 QRegularExpression::DotMatchesEverythingOption));
  for (const auto& name : names)
    text.replace(name.first, name.second);
  return text;
}

QString OldSchematic(const QString& version)
{
  return OldFixture("schematic/roundtrip.sch", version,
                    {{QStringLiteral("\"R1\""), QStringLiteral("\"A:1\"")},
                     {QStringLiteral("\"R2\""), QStringLiteral("\"B&amp;2\"")},
                     {QStringLiteral("\"N$1\""), QStringLiteral("\"N:2\"")}});
}

QString OldBoard(const QString& version)
{
  // The renamed element stays connected to the renamed signal.
  return OldFixture("board/roundtrip.brd", version,
                    {{QStringLiteral("<contactref element=\"R1\""), QStringLiteral("<contactref element=\"E:&amp;\"")},
                     {QStringLiteral("<element name=\"R1\""), QStringLiteral("<element name=\"E:&amp;\"")},
                     {QStringLiteral("<signal name=\"N$1\""), QStringLiteral("<signal name=\"S:1\"")}});
}
}  // namespace

TEST(DesignFileHeadRepairs, PartAndNetNamesOfOldSchematicsAreRepairedAndReported)
{
  TalvoTest::tLoadedDrawing loaded = DrawingFromText(OldSchematic(QStringLiteral("6.4")), QStringLiteral("old.sch"));
  ASSERT_TRUE(loaded.drawing) << S(loaded.report);
  EXPECT_EQ(S(loaded.report), "Loading old.sch ...\n\n"
                              "Warning(s):\n\n"
                              "Following part names contained reserved characters that have been replaced by '_':\n\n"
                              " 'A:1' -> 'A_1'\n"
                              " 'B&2' -> 'B_2'\n"
                              "Following net names contained reserved characters that have been replaced by '_':\n\n"
                              " 'N:2' -> 'N_2'\n\n");
  const QString written = DrawingToText(*loaded.drawing);
  EXPECT_TRUE(written.contains(QStringLiteral("<part name=\"A_1\"")));
  EXPECT_TRUE(written.contains(QStringLiteral("<part name=\"B_2\"")));
  EXPECT_TRUE(written.contains(QStringLiteral("<net name=\"N_2\"")));
}

TEST(DesignFileHeadRepairs, ElementAndSignalNamesOfOldBoardsAreRepairedAndReported)
{
  TalvoTest::tLoadedDrawing loaded = DrawingFromText(OldBoard(QStringLiteral("6.4")), QStringLiteral("old.brd"));
  ASSERT_TRUE(loaded.drawing) << S(loaded.report);
  EXPECT_EQ(S(loaded.report), "Loading old.brd ...\n\n"
                              "Warning(s):\n\n"
                              "Following element names contained reserved characters that have been replaced by "
                              "'_':\n\n"
                              " 'E:&' -> 'E__'\n"
                              "Following signal names contained reserved characters that have been replaced by "
                              "'_':\n\n"
                              " 'S:1' -> 'S_1'\n\n");
  const QString written = DrawingToText(*loaded.drawing);
  EXPECT_TRUE(written.contains(QStringLiteral("<element name=\"E__\""))) << S(written);
  EXPECT_TRUE(written.contains(QStringLiteral("<signal name=\"S_1\">\n<contactref element=\"E__\" pad=\"2\"/>")))
      << S(written);
}

TEST(DesignFileHeadRepairs, NamesInFilesOfVersionSixFiftyAndLaterAreNotRepaired)
{
  for (const QString& version : {QStringLiteral("6.50"), QStringLiteral("7.0"), QStringLiteral("9.5.1")})
  {
    SCOPED_TRACE(S(version));
    // Such names are refused by the readers of newer files; nothing is
    // renamed.
    for (const QString& text : {OldSchematic(version), OldBoard(version)})
    {
      const TalvoTest::tLoadedDrawing loaded = DrawingFromText(text, QStringLiteral("new.sch"));
      EXPECT_FALSE(loaded.report.contains(QStringLiteral("reserved characters"))) << S(loaded.report);
    }
  }
}
