// Bus names and aliases over the sheets of a schematic: lookups by name and
// alias, the three-way answer of CheckBusName with its messages, and
// renaming a bus on every sheet as one undo step.

#include "o_bus.h"
#include "o_schematic.h"
#include "o_sheet.h"
#include "support/drawingtext.h"
#include "support/messagerecorder.h"
#include "support/undofixture.h"

#include <gtest/gtest.h>

namespace
{
QString Bus(const char* name, int y)
{
  return QStringLiteral("<bus name=\"%1\">\n<segment>\n"
                        "<wire x1=\"0\" y1=\"%2\" x2=\"20.32\" y2=\"%2\" width=\"0.762\" layer=\"92\"/>\n"
                        "</segment>\n</bus>\n")
      .arg(QString::fromLatin1(name))
      .arg(y);
}

QString Sheet(const QString& buses)
{
  return QStringLiteral("<sheet>\n<plain>\n</plain>\n<instances>\n</instances>\n<busses>\n") + buses +
         QStringLiteral("</busses>\n<nets>\n</nets>\n</sheet>\n");
}

// A schematic with the buses of two sheets.
QString SchematicText(const QString& first, const QString& second)
{
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n"
             "<talvo version=\"9.5.1\">\n<drawing>\n<settings>\n<setting alwaysvectorfont=\"no\"/>\n</settings>\n"
             "<grid distance=\"0.1\" unitdist=\"inch\" unit=\"inch\" style=\"lines\" multiple=\"1\" display=\"no\" "
             "altdistance=\"0.01\" altunitdist=\"inch\" altunit=\"inch\"/>\n<layers>\n"
             "<layer number=\"91\" name=\"Nets\" color=\"2\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "<layer number=\"92\" name=\"Busses\" color=\"1\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "</layers>\n<schematic>\n<libraries>\n</libraries>\n<attributes>\n</attributes>\n<variantdefs>\n"
             "</variantdefs>\n<classes>\n<class number=\"0\" name=\"default\" width=\"0\" drill=\"0\"/>\n</classes>\n"
             "<parts>\n</parts>\n<sheets>\n") +
         Sheet(first) + Sheet(second) + QStringLiteral("</sheets>\n</schematic>\n</drawing>\n</talvo>\n");
}

class SchematicBuses : public ::testing::Test
{
protected:
  void Load(const QString& first, const QString& second)
  {
    loaded = TalvoTest::DrawingFromText(SchematicText(first, second), QStringLiteral("buses.sch"));
    ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
    schematic = loaded.drawing->GetContent()->AsSchematic();
    ASSERT_TRUE(schematic);
  }
  oBus* BusOnSheet(int sheet, int index) const
  {
    return schematic->SheetVector().at(sheet)->Buses().Items().at(index);
  }

  TalvoTest::tLoadedDrawing loaded;
  oSchematic* schematic = nullptr;
};

TEST_F(SchematicBuses, LookupsGoOverAllSheetsInOrder)
{
  Load(Bus("X[0..3]", 0), Bus("D1,D0", 10) + Bus("Addr:A[0..3]", 20));
  oBus* x = BusOnSheet(0, 0);
  oBus* d = BusOnSheet(1, 0);
  oBus* addr = BusOnSheet(1, 1);

  EXPECT_EQ(schematic->FindBusByName(QStringLiteral("D0,D1"), nullptr), d);
  EXPECT_EQ(schematic->FindBusByName(QStringLiteral("x[0..3]"), nullptr), x);
  EXPECT_EQ(schematic->FindBusByName(QStringLiteral("X[0..3]"), x), nullptr);
  EXPECT_EQ(schematic->FindBusByName(QStringLiteral("X[0..]"), nullptr), nullptr);  // does not parse
  // The alias is compared without regard to case; a name without alias finds nothing.
  EXPECT_EQ(schematic->FindBusBySynonym(QStringLiteral("ADDR:B[0..1]"), nullptr), addr);
  EXPECT_EQ(schematic->FindBusBySynonym(QStringLiteral("ADDR:B[0..1]"), addr), nullptr);
  EXPECT_EQ(schematic->FindBusBySynonym(QStringLiteral("A[0..3]"), nullptr), nullptr);
}

TEST_F(SchematicBuses, CheckBusNameAnswers)
{
  struct tCase
  {
    const char* first;
    const char* second;
    const char* wanted;
    bool ownBus;  // check the name for the first bus of the first sheet
    int answer;
  };
  const tCase cases[] = {
      {"Q[0..1]", "A:D[0..3]", "A:D[0..3]", false, 2},  // same alias, same nets
      {"Q[0..1]", "A:D[0..7]", "A:D[0..3]", false, 1},  // same alias, other nets
      {"Q[0..1]", "D1,D0", "D0,D1", false, 2},          // same normalised name
      {"Q[0..1]", "A:D[0..7]", "E[0..3]", false, 0},    // no alias, no namesake
      {"Q[0..1]", "A:D[0..7]", "D[0..7]", false, 0},    // the members alone are another bus
      {"B:Q[0..1]", "A:D[0..7]", "B:Q[0..1]", true, 0}, // the bus's own name
      {"B:Q[0..1]", "B:Q[0..1]", "B:Q[0..1]", true, 2}, // drawn twice
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(std::string(c.first) + " / " + c.second + " <- " + c.wanted);
    Load(Bus(c.first, 0), Bus(c.second, 10));
    TalvoTest::tMessageRecorder messages;
    const QString before = TalvoTest::DrawingToText(*loaded.drawing);
    EXPECT_EQ(schematic->CheckBusName(c.ownBus ? BusOnSheet(0, 0) : nullptr, QString::fromLatin1(c.wanted), false),
              c.answer);
    EXPECT_TRUE(messages.texts.isEmpty());
    EXPECT_EQ(TalvoTest::DrawingToText(*loaded.drawing), before);
  }
}

TEST_F(SchematicBuses, AliasConflictIsReported)
{
  Load(Bus("Q[0..1]", 0), Bus("a:d[0..7]", 10));
  TalvoTest::tMessageRecorder messages;
  EXPECT_EQ(schematic->CheckBusName(nullptr, QStringLiteral("A:D[0..3]"), true), 1);
  EXPECT_EQ(messages.texts,
            QStringList({QStringLiteral("Error: Bus alias already exists. \nBus A exists with nets A:D[0..7], and "
                                        "you are trying to define a new bus with same alias but with nets "
                                        "A:D[0..3]")}));
  EXPECT_EQ(BusConflictMessage(QStringLiteral("D[0..3]"), BusOnSheet(1, 0)),
            QStringLiteral("Error: Bus name conflict. "));
  EXPECT_EQ(BusConflictMessage(QStringLiteral("A:D[0..3]"), nullptr), QStringLiteral("Error: Bus name conflict. "));
}

TEST_F(SchematicBuses, AliasConflictPassesOverTheRenamedBus)
{
  Load(Bus("A:D[0..7]", 0), Bus("Q[0..1]", 10));
  oBus* bus = BusOnSheet(0, 0);
  EXPECT_TRUE(schematic->HasBusAliasConflict(QStringLiteral("A:D[0..3]"), nullptr, false));
  // The bus's own name does not stand against its new name.
  EXPECT_FALSE(schematic->HasBusAliasConflict(QStringLiteral("A:D[0..3]"), bus, false));
  // One segment that changes its name: a bus of one segment takes it along.
  EXPECT_FALSE(schematic->HasBusAliasConflict(QStringLiteral("A:D[0..3]"), bus, true));
  EXPECT_FALSE(schematic->HasBusAliasConflict(QStringLiteral("B:D[0..3]"), nullptr, false));
  EXPECT_FALSE(schematic->HasBusAliasConflict(QStringLiteral("D[0..3]"), nullptr, false));
}

TEST_F(SchematicBuses, AnUnparsableNameIsReportedWithTheCaret)
{
  Load(Bus("A:D[0..7]", 0), QString());
  TalvoTest::tMessageRecorder messages;
  // The alias read before the error stands for other members than D0..D7.
  EXPECT_TRUE(schematic->HasBusAliasConflict(QStringLiteral("A:D[0..]"), nullptr, false));
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_TRUE(messages.texts.at(0).startsWith(QStringLiteral("<pre>A:D[0..]\n"))) << messages.texts.at(0).toStdString();
}

TEST_F(SchematicBuses, RenameOnEverySheetIsOneUndoStep)
{
  Load(Bus("A:D[0..3]", 0), Bus("A:D[0..3]", 10) + Bus("E[0..1]", 20));
  TalvoTest::tUndoRecording undo(*loaded.drawing);
  const QString before = undo.Text();
  bool renamed = false;
  undo.Step([&] { renamed = schematic->RenameBus(QStringLiteral("A:D[0..3]"), QStringLiteral("E[0..1]")); });
  EXPECT_TRUE(renamed);
  const QString after = undo.Text();
  EXPECT_EQ(after.count(QStringLiteral("<bus name=\"E[0..1]\">")), 2) << after.toStdString();
  EXPECT_EQ(after.count(QStringLiteral("A:D[0..3]")), 0);
  undo.handler.Undo();
  EXPECT_EQ(undo.Text(), before);

  EXPECT_FALSE(schematic->RenameBus(QStringLiteral("Z[0..1]"), QStringLiteral("Y[0..1]")));
}
}  // namespace
