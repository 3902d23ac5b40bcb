// Nets: the <net> element (names, classes, the ':' rule by file version,
// the errors that stop reading), renaming with undo, notifications and the
// bus question, the removal notifications of segments, the analog/digital
// check and the cross-sheet lookups.

#include "o_net.h"

#include "messages.h"
#include "o_bus.h"
#include "o_frame.h"
#include "o_instance.h"
#include "o_label.h"
#include "o_pinref.h"
#include "o_segment.h"
#include "objectproperties.h"
#include "parsexml.h"
#include "schematic_testobjects.h"
#include "support/standinowner.h"
#include "undo.h"

#include <gtest/gtest.h>

#include <QSet>

#include <sstream>

extern "C" {
int talvo_test_app_kind = 1;
}

using namespace SchematicTest;

namespace
{
struct tRead
{
  QStringList warnings;
  QString error;
  oNet* net = nullptr;
};

tRead ReadNet(oSheet* sheet, const QString& text, const char* version = "9.5.1")
{
  tRead result;
  cXmlReader reader(text);
  EXPECT_TRUE(reader.SetFileVersion(QString::fromLatin1(version)));
  reader.readNextStartElement();
  const int before = sheet->Nets().Count();
  XmlReadNet(reader, sheet);
  result.warnings = reader.Warnings;
  if (reader.hasError())
    result.error = reader.errorString();
  if (sheet->Nets().Count() > before)
    result.net = sheet->Nets().Items().last();
  return result;
}

QString Write(const oAny* object)
{
  QString text;
  {
    cXmlWriter writer(&text, false);
    object->WriteXml(writer);
  }
  return text;
}

oNet* AddRealNet(oSheet* sheet, const QString& name, int netClass = 0)
{
  oNet* net = new oNet(sheet);
  net->SetNameAndClass(name, netClass);
  sheet->Nets().Insert(net);
  return net;
}

// Answers the console questions with a fixed button (Ok or Cancel) and
// keeps what was shown.
class tAnswers
{
public:
  explicit tAnswers(int answer) : m_in(answer == MSG_OK ? "o\n" : "c\n") { SetConsoleStreams(&m_in, &m_err, &m_out); }
  ~tAnswers() { SetConsoleStreams(nullptr, nullptr, nullptr); }
  QString Shown() const { return QString::fromStdString(m_err.str() + m_out.str()); }

private:
  std::istringstream m_in;
  std::ostringstream m_err;
  std::ostringstream m_out;
};

// Records the notifications that pass it.
class tRecorder : public Standin::tBox
{
public:
  using Standin::tBox::tBox;
  bool Notify(tNotification& notification) override
  {
    kinds.append(notification.kind);
    texts.append(notification.texts[0]);
    objects.append(notification.objects[0]);
    return true;
  }
  QVector<int> kinds;
  QStringList texts;
  QVector<oAny*> objects;
};

// A schematic drawing whose window has an undo handler.
struct tUndoFixture : tSchematicFixture
{
  TalvoTest::cStandInOwner owner;
  iDrawingOwner* window = &owner;
  cUndoHandler handler{window};

  tUndoFixture()
  {
    owner.handler = &handler;
    drawing.SetOwnerDocument(window);
  }
  ~tUndoFixture()
  {
    handler.Clear();
    drawing.SetOwnerDocument(nullptr);
  }
};

}  // namespace

// ---- the <net> element ----

TEST(NetElement, RoundTripsByteForByte)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  const QString text =
      "<net name=\"N$1\" class=\"3\">\n"
      "<segment>\n"
      "<wire x1=\"0\" y1=\"0\" x2=\"2.54\" y2=\"0\" width=\"0.1524\" layer=\"91\"/>\n"
      "</segment>\n"
      "<segment>\n"
      "<wire x1=\"10\" y1=\"0\" x2=\"12.54\" y2=\"0\" width=\"0.1524\" layer=\"91\"/>\n"
      "</segment>\n"
      "</net>\n";
  const tRead read = ReadNet(sheet, text);
  EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
  EXPECT_TRUE(read.warnings.isEmpty()) << read.warnings.join('\n').toStdString();
  ASSERT_TRUE(read.net);
  EXPECT_EQ(read.net->GetNetClass(), 3);
  EXPECT_EQ(read.net->Children().Count(), 2);
  EXPECT_EQ(Write(read.net), text);
}

TEST(NetElement, ClassOutsideZeroToFifteenWarnsAndStaysZero)
{
  struct tCase
  {
    const char* value;
    int netClass;
    bool warned;
  };
  const tCase cases[] = {{"15", 15, false}, {"0", 0, false}, {"16", 0, true}, {"-1", 0, true}, {"x", 0, true}};
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.value);
    tSchematicFixture f;
    oSheet* sheet = f.AddSheet(f.schematic);
    const tRead read = ReadNet(sheet, QStringLiteral("<net name=\"A\" class=\"%1\"/>").arg(c.value));
    ASSERT_TRUE(read.net) << read.error.toStdString();
    EXPECT_EQ(read.net->GetNetClass(), c.netClass);
    if (c.warned)
    {
      ASSERT_EQ(read.warnings.size(), 1);
      EXPECT_TRUE(read.warnings.first().contains(
          QStringLiteral("invalid value '%1' for attribute 'class' in tag <net>").arg(c.value)))
          << read.warnings.first().toStdString();
    }
    else
      EXPECT_TRUE(read.warnings.isEmpty());
  }
}

// ':' in net names follows the part names' rule: refused from version 7 on
// (6.50 counts as 7), so that the repair of older files reaches the nets.
TEST(NetElement, ColonInNameIsRefusedFromVersionSevenOn)
{
  struct tCase
  {
    const char* version;
    bool accepted;
  };
  const tCase cases[] = {{"6.4", true}, {"6.49", true}, {"6.50", false}, {"7.0", false}, {"9.5", false}};
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.version);
    tSchematicFixture f;
    oSheet* sheet = f.AddSheet(f.schematic);
    const tRead read = ReadNet(sheet, QStringLiteral("<net name=\"a:b\" class=\"0\"/>"), c.version);
    if (c.accepted)
    {
      ASSERT_TRUE(read.net) << read.error.toStdString();
      EXPECT_EQ(read.net->GetName(), "A:B");
      EXPECT_TRUE(read.warnings.isEmpty());
    }
    else
    {
      EXPECT_FALSE(read.net);
      ASSERT_EQ(read.warnings.size(), 1);
      EXPECT_TRUE(read.warnings.first().contains(QStringLiteral("invalid value 'a:b' for attribute 'name'")))
          << read.warnings.first().toStdString();
      EXPECT_TRUE(read.error.contains(QStringLiteral("invalid/missing attribute 'name' in tag <net>")))
          << read.error.toStdString();
    }
  }
}

TEST(NetElement, ReadingStopsWithoutNameOrWithANameTheSheetHas)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  tRead read =
      ReadNet(sheet, QStringLiteral("<net class=\"0\">\n<segment>\n"
                                    "<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" width=\"0.1524\" layer=\"91\"/>\n"
                                    "</segment>\n</net>"));
  EXPECT_FALSE(read.net);
  EXPECT_TRUE(read.error.contains(QStringLiteral("invalid/missing attribute 'name' in tag <net>")))
      << read.error.toStdString();
  EXPECT_EQ(sheet->Nets().Count(), 0);

  AddRealNet(sheet, QStringLiteral("GND"));
  read = ReadNet(sheet, QStringLiteral("<net name=\"gnd\" class=\"0\"/>"));
  EXPECT_FALSE(read.net);
  EXPECT_TRUE(read.error.contains(QStringLiteral("GND"))) << read.error.toStdString();
  EXPECT_EQ(sheet->Nets().Count(), 1);
}

TEST(NetElement, UnknownAttributesAndChildrenWarnAndReadingGoesOn)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  const tRead read = ReadNet(sheet, QStringLiteral("<net name=\"A\" colour=\"red\" class=\"2\"><bus/></net>"));
  ASSERT_TRUE(read.net) << read.error.toStdString();
  EXPECT_EQ(read.net->GetNetClass(), 2);
  ASSERT_EQ(read.warnings.size(), 2) << read.warnings.join('\n').toStdString();
  EXPECT_TRUE(read.warnings.at(0).contains(QStringLiteral("unknown attribute 'colour' in tag <net>")));
  EXPECT_TRUE(read.warnings.at(1).contains(QStringLiteral("skipped unexpected tag <bus>")));
}

// ---- renaming, classes, properties ----

TEST(Net, RenameIsOneUndoStepAndAnnouncesTheOldName)
{
  tUndoFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  oNet* net = AddRealNet(sheet, QStringLiteral("A"));

  f.drawing.StartUndoStep(QStringLiteral("Same"));
  EXPECT_FALSE(net->ChangeName(QStringLiteral("A")));
  f.drawing.EndUndoStep(0);
  EXPECT_FALSE(f.handler.CanUndo()) << "an unchanged name records nothing";

  f.drawing.StartUndoStep(QStringLiteral("Rename"));
  EXPECT_TRUE(net->ChangeName(QStringLiteral("B")));
  f.drawing.EndUndoStep(0);
  EXPECT_EQ(net->GetName(), "B");
  ASSERT_TRUE(f.handler.CanUndo());
  f.handler.Undo();
  EXPECT_EQ(net->GetName(), "A");
  f.handler.Redo();
  EXPECT_EQ(net->GetName(), "B");

  // Outside a drawing: the notification carries the net and the old name.
  tRecorder recorder;
  oNet loose(&recorder);
  loose.SetName(QStringLiteral("X"));
  EXPECT_FALSE(loose.ChangeName(QStringLiteral("X")));
  EXPECT_TRUE(recorder.kinds.isEmpty());
  EXPECT_TRUE(loose.ChangeName(QStringLiteral("Y")));
  ASSERT_EQ(recorder.kinds, QVector<int>({NOTIFY_NET_NAME_CHANGED}));
  EXPECT_EQ(recorder.texts.first(), "X");
  EXPECT_EQ(recorder.objects.first(), &loose);
}

TEST(Net, ClassChangeIsUndoableAndAnnounced)
{
  tRecorder recorder;
  oNet net(&recorder);
  EXPECT_FALSE(net.ChangeNetClass(0));
  EXPECT_TRUE(recorder.kinds.isEmpty());
  EXPECT_TRUE(net.ChangeNetClass(4));
  EXPECT_EQ(net.GetNetClass(), 4);
  EXPECT_EQ(recorder.kinds, QVector<int>({NOTIFY_NET_CLASS_CHANGED}));

  tUndoFixture f;
  oNet* inDrawing = AddRealNet(f.AddSheet(f.schematic), QStringLiteral("A"));
  f.drawing.StartUndoStep(QStringLiteral("Class"));
  tObjectProperties properties;
  properties.NetClass = 7;
  properties.Changed.Include(PROP_CLASS);
  EXPECT_TRUE(inDrawing->SetProperties(properties));
  f.drawing.EndUndoStep(0);
  EXPECT_EQ(inDrawing->GetNetClass(), 7);
  f.handler.Undo();
  EXPECT_EQ(inDrawing->GetNetClass(), 0);
}

TEST(Net, PropertiesOfferNameAndClass)
{
  oNet net;
  net.SetNameAndClass(QStringLiteral("VCC"), 2);
  tObjectProperties properties;
  net.GetProperties(properties);
  EXPECT_EQ(properties.Name, "VCC");
  EXPECT_EQ(properties.NetClass, 2);
  EXPECT_TRUE(properties.Changeable.Contains(PROP_NAME));
  EXPECT_TRUE(properties.Changeable.Contains(PROP_CLASS));
  EXPECT_TRUE(net.CanChangeProperty(PROP_CLASS));
  EXPECT_FALSE(net.CanChangeProperty(PROP_WIDTH));
  EXPECT_EQ(net.GetPropertyIds(), cBitSet({PROP_NAME, PROP_CLASS}));

  EXPECT_EQ(net.GetInfoText(), "Net: VCC, Class: 2 ");
}

TEST(Net, RenameToANameInUseIsRefused)
{
  tAnswers answers(MSG_OK);
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  oNet* a = AddRealNet(sheet, QStringLiteral("A"));
  AddRealNet(sheet, QStringLiteral("B"));
  f.schematic->RefreshNameTables(a);
  tObjectProperties properties;
  properties.Name = QStringLiteral("B");
  properties.Changed.Include(PROP_NAME);
  EXPECT_FALSE(a->SetProperties(properties));
  EXPECT_EQ(a->GetName(), "A");
  EXPECT_TRUE(
      answers.Shown().contains(QStringLiteral("Net name 'B' already exists!\nUse the NAME command to combine nets.")))
      << answers.Shown().toStdString();
}

TEST(Net, RenameAsksBeforeChangingTheBusesThatListTheNet)
{
  for (int answer : {int(MSG_CANCEL), int(MSG_OK)})
  {
    SCOPED_TRACE(answer);
    tAnswers answers(answer);
    tSchematicFixture f;
    oSheet* sheet = f.AddSheet(f.schematic);
    oNet* net = AddRealNet(sheet, QStringLiteral("A"));
    oBus* bus = f.AddBus(sheet, QStringLiteral("A,B"));
    ASSERT_TRUE(net->GetReferencingObjects().contains(bus));
    tObjectProperties properties;
    properties.Name = QStringLiteral("C");
    properties.Changed.Include(PROP_NAME);
    const bool done = net->SetProperties(properties);
    EXPECT_TRUE(answers.Shown().contains(QStringLiteral("will also change its name in any bus names")))
        << answers.Shown().toStdString();
    if (answer == MSG_CANCEL)
    {
      EXPECT_FALSE(done);
      EXPECT_EQ(net->GetName(), "A");
      EXPECT_EQ(bus->GetName(), "A,B");
    }
    else
    {
      EXPECT_TRUE(done);
      EXPECT_EQ(net->GetName(), "C");
      EXPECT_EQ(bus->GetName(), "B,C");
    }
  }
}

TEST(Net, RenameWithoutBusesAsksNothing)
{
  tAnswers answers(MSG_CANCEL);
  oNet net;
  net.SetName(QStringLiteral("A"));
  EXPECT_TRUE(net.RenameInBusses(QStringLiteral("A"), QStringLiteral("B"), nullptr));
  EXPECT_TRUE(answers.Shown().isEmpty());
}

// ---- segments leaving the net ----

TEST(Net, SegmentLeavingAnnouncesItsPinAndPortReferences)
{
  tRecorder recorder;
  oNet* net = new oNet(&recorder);
  oSegment* segment = new oSegment(net);
  net->Children().InsertAny(segment);
  oPinRef* first = new oPinRef(segment);
  oPortRef* port = new oPortRef(segment);
  oPinRef* second = new oPinRef(segment);
  segment->Children().InsertAny(first);
  segment->Children().InsertAny(new oWire(segment));
  segment->Children().InsertAny(port);
  segment->Children().InsertAny(second);

  net->BeforeRemoveChild(segment);
  EXPECT_EQ(recorder.kinds, QVector<int>({NOTIFY_PINREF_REMOVED, NOTIFY_PORTREF_REMOVED, NOTIFY_PINREF_REMOVED}));
  EXPECT_EQ(recorder.objects, QVector<oAny*>({first, port, second}));

  recorder.kinds.clear();
  oWire wire;
  net->BeforeRemoveChild(&wire);
  EXPECT_TRUE(recorder.kinds.isEmpty());
  delete net;
}

// ---- other sheets ----

namespace
{
// A frame without border strips from (0, 0) to (4000, 4000) with cells of
// 1000: column x / 1000 + 1, row (4000 - y) / 1000 + 1.
void AddFrame(oSheet* sheet, int32_t size = 4000, int cells = 4)
{
  oFrame* frame = new oFrame(sheet);
  frame->Set(0, 0, size, size, 94, cells, cells, 0);
  sheet->Children().Insert(frame);
}
}  // namespace

TEST(Net, NextAndPreviousSheetOfTheSameName)
{
  tSchematicFixture f;
  oSheet* s1 = f.AddSheet(f.schematic);
  oSheet* s2 = f.AddSheet(f.schematic);
  oSheet* s3 = f.AddSheet(f.schematic);
  AddFrame(s1);
  AddFrame(s3);
  oNet* a1 = AddRealNet(s1, QStringLiteral("A"));
  f.AddWire(f.AddSegment(a1), 500, 3500, 2500, 500);
  oNet* b2 = AddRealNet(s2, QStringLiteral("B"));
  oNet* a3 = AddRealNet(s3, QStringLiteral("A"));
  f.AddWire(f.AddSegment(a3), 1500, 2500, 3500, 2500);

  int number = -1;
  uint8_t column = 99;
  uint8_t row = 99;
  EXPECT_TRUE(a1->FindNextSheet(number, column, row));
  EXPECT_EQ(number, 3);
  EXPECT_EQ(column, 2);  // the leftmost point of A on sheet 3
  EXPECT_EQ(row, 2);
  EXPECT_FALSE(a1->FindPreviousSheet(number, column, row));
  EXPECT_EQ(number, 0);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(row, 0);

  EXPECT_TRUE(a3->FindPreviousSheet(number, column, row));
  EXPECT_EQ(number, 1);
  EXPECT_EQ(column, 3);  // the rightmost point of A on sheet 1
  EXPECT_EQ(row, 4);
  EXPECT_FALSE(a3->FindNextSheet(number, column, row));
  EXPECT_EQ(number, 0);

  EXPECT_TRUE(a1->IsOnOtherSheet());
  EXPECT_FALSE(b2->IsOnOtherSheet());

  // Sheet 2 has no frame: no cell.
  oNet* c2 = AddRealNet(s2, QStringLiteral("C"));
  f.AddWire(f.AddSegment(c2), 500, 500, 1500, 500);
  c2->GetFrameLocation(column, row, 2);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(row, 0);
}

TEST(Net, FrameLocationsFollowLabelsBeforeWireEnds)
{
  // Cells of 1000 on a frame of 10000: column x / 1000 + 1, row
  // (10000 - y) / 1000 + 1.
  struct tLabelAt
  {
    int32_t x;
    bool xref;
  };
  struct tCase
  {
    const char* what;
    QVector<tLabelAt> labels;
    int left[2], right[2];
  };
  const tCase cases[] = {
      {"wire ends only: on equal x the larger y is left", {}, {3, 3}, {3, 9}},
      {"plain labels", {{1500, false}, {3500, false}}, {2, 5}, {4, 5}},
      {"a cross-reference label outranks plain labels", {{1500, false}, {3500, false}, {2500, true}}, {3, 5}, {3, 5}},
      {"plain labels after a cross-reference label count for nothing", {{2500, true}, {500, false}}, {3, 5}, {3, 5}},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.what);
    tSchematicFixture f;
    oSheet* sheet = f.AddSheet(f.schematic);
    AddFrame(sheet, 10000, 10);
    oNet* net = AddRealNet(sheet, QStringLiteral("N"));
    oSegment* segment = f.AddSegment(net);
    f.AddWire(segment, 2500, 1500, 2500, 7500);
    for (const tLabelAt& at : c.labels)
    {
      oLabel* label = new oLabel(segment);
      label->SetProperties(at.x, 5500, 1000, 8, 0, tRotation(), 95, at.xref);
      segment->Children().Insert(label);
    }
    uint8_t column = 0, row = 0;
    net->GetFrameLocation(column, row, 0);
    EXPECT_EQ(column, c.left[0]);
    EXPECT_EQ(row, c.left[1]);
    net->GetFrameLocation(column, row, 1);
    EXPECT_EQ(column, c.right[0]);
    EXPECT_EQ(row, c.right[1]);
    // The box of the wires, whatever the labels say.
    net->GetFrameLocation(column, row, 2);
    EXPECT_EQ(column, 3);
    EXPECT_EQ(row, 3);
    net->GetFrameLocation(column, row, 3);
    EXPECT_EQ(column, 3);
    EXPECT_EQ(row, 9);
  }
}

TEST(Net, SegmentLookupsAndOwners)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  oNet* net = AddRealNet(sheet, QStringLiteral("A"));
  EXPECT_TRUE(net->Empty());
  oSegment* segment = f.AddSegment(net);
  oWire* wire = f.AddWire(segment, 0, 0, MM, 0);
  EXPECT_FALSE(net->Empty());
  EXPECT_EQ(GetOwnerNet(wire), net);
  EXPECT_EQ(GetSegmentNet(wire), net);
  EXPECT_EQ(GetSegmentNet(segment), nullptr);
  EXPECT_EQ(GetOwnerNet(net), nullptr);
  EXPECT_FALSE(net->HasLabel());
  EXPECT_EQ(net->FindFirstProbe(), nullptr);
  EXPECT_EQ(net->FindFirstOwnTextLabel(), nullptr);
}

TEST(Net, DuplicateAndExchange)
{
  oNet a;
  a.SetNameAndClass(QStringLiteral("A"), 1);
  std::unique_ptr<oAny> copy(a.Duplicate());
  ASSERT_TRUE(copy->AsNet());
  EXPECT_TRUE(a.IsEqual(*copy));
  oNet b;
  b.SetNameAndClass(QStringLiteral("B"), 2);
  EXPECT_FALSE(a.IsEqual(b));
  a.Exchange(b);
  EXPECT_EQ(a.GetName(), "B");
  EXPECT_EQ(a.GetNetClass(), 2);
  EXPECT_EQ(b.GetName(), "A");
  EXPECT_EQ(b.GetNetClass(), 1);
}
