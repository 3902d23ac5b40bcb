// Buses: the <bus> element, renaming and the links with the nets that a bus
// lists.

#include "o_bus.h"

#include "drawingtext.h"
#include "o_net.h"
#include "o_pinref.h"
#include "o_segment.h"
#include "objectproperties.h"
#include "objref.h"
#include "parsexml.h"
#include "schematic_testobjects.h"
#include "undofixture.h"

#include <gtest/gtest.h>

extern "C" {
int talvo_test_app_kind = 1;
}

using namespace SchematicTest;

namespace
{
QString Write(const oAny* object)
{
  QString text;
  cXmlWriter writer(&text, false);
  object->WriteXml(writer);
  writer.flush();
  return text;
}

struct tRead
{
  QStringList warnings;
  QString error;
  oBus* bus = nullptr;
};

tRead ReadBus(oSheet* sheet, const QString& text)
{
  tRead result;
  cXmlReader reader(text);
  reader.readNextStartElement();
  const int before = sheet->Buses().Count();
  XmlReadBus(reader, sheet);
  result.warnings = reader.Warnings;
  if (reader.hasError())
    result.error = reader.errorString();
  if (sheet->Buses().Count() > before)
    result.bus = sheet->Buses().Items().last();
  return result;
}

// A schematic drawing whose window has an undo handler.
struct tUndoFixture : tSchematicFixture
{
  TalvoTest::tUndoRecording undo{drawing};
};

// A net that takes part in undo (exchanges its contents).
class tUndoNet : public tNet
{
public:
  using tNet::tNet;
  oAny* Duplicate() const override { return new tUndoNet(*this); }
  void Exchange(oAny& other) override
  {
    ExchangeRootData(other);
    std::swap(name, static_cast<tUndoNet&>(other).name);
  }
};

tUndoNet* AddUndoNet(oSheet* sheet, const QString& name)
{
  tUndoNet* net = new tUndoNet(sheet, name);
  sheet->Nets().InsertAny(net);
  return net;
}

// A notification recorder standing between a bus and its sheet.
class tRecorder : public Standin::tBox
{
public:
  using Standin::tBox::tBox;
  bool Notify(tNotification& notification) override
  {
    kinds.append(notification.kind);
    return true;
  }
  QVector<int> kinds;
};
}  // namespace

// ---- the <bus> element ----

TEST(BusElement, RoundTripsByteForByte)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  const QString text =
      "<bus name=\"DATA:D[0..7],CLK\">\n"
      "<segment>\n"
      "<wire x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\" width=\"0.762\" layer=\"92\"/>\n"
      "</segment>\n"
      "</bus>\n";
  const tRead read = ReadBus(sheet, text);
  EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
  EXPECT_TRUE(read.warnings.isEmpty()) << read.warnings.join('\n').toStdString();
  ASSERT_TRUE(read.bus);
  EXPECT_EQ(Write(read.bus), text);
  EXPECT_EQ(read.bus->Children().Count(), 1);
}

TEST(BusElement, NameIsUpperCasedAndChecked)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  tRead read = ReadBus(sheet, "<bus name=\"b$1\" color=\"red\"><frob/></bus>");
  ASSERT_TRUE(read.bus);
  EXPECT_EQ(read.bus->GetName(), "B$1");
  ASSERT_EQ(read.warnings.size(), 2);
  EXPECT_TRUE(read.warnings[0].contains("unknown attribute 'color' in tag <bus>"));
  EXPECT_TRUE(read.warnings[1].contains("skipped unexpected tag <frob>"));

  for (const char* text : {"<bus name=\"\"/>", "<bus/>", "<bus name=\"A B\"/>", "<bus name=\"A;B\"/>"})
  {
    const int before = sheet->Buses().Count();
    read = ReadBus(sheet, QString::fromLatin1(text));
    EXPECT_EQ(sheet->Buses().Count(), before) << text;
    EXPECT_TRUE(read.error.contains("invalid/missing attribute 'name' in tag <bus>")) << text;
  }
  read = ReadBus(sheet, "<bus name=\"A B\"/>");
  ASSERT_FALSE(read.warnings.isEmpty());
  EXPECT_TRUE(read.warnings[0].contains("invalid value 'A B' for attribute 'name' in tag <bus>"));
}

// ---- naming and the links with nets ----

TEST(Bus, AliasAndInformation)
{
  oBus bus;
  bus.SetName("DATA:D[0..7]");
  EXPECT_EQ(bus.GetAlias(), "DATA");
  EXPECT_EQ(bus.GetInfoText(), "Bus: DATA:D[0..7]");
  EXPECT_EQ(bus.GetClassName(), "Bus");
  bus.SetName(":A");
  EXPECT_TRUE(bus.GetAlias().isNull());
  bus.SetName("A,B");
  EXPECT_TRUE(bus.GetAlias().isNull());
  EXPECT_TRUE(bus.Empty());
  EXPECT_TRUE(bus.CanChangeProperty(PROP_NAME));
  EXPECT_FALSE(bus.CanChangeProperty(PROP_LAYER));
}

TEST(Bus, RangeMemberLinksTheNetsThatExist)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  tNet* d0 = f.AddNet(sheet, "D0");
  tNet* d2 = f.AddNet(sheet, "D2");
  tNet* other = f.AddNet(sheet, "X");
  oBus* bus = f.AddBus(sheet, "D[0..3]");
  EXPECT_EQ(bus->GetReferencedObjects(), tObjectSet({d0, d2}));
  EXPECT_TRUE(d0->GetReferencingObjects().contains(bus));
  EXPECT_FALSE(other->GetReferencingObjects().contains(bus));
  EXPECT_EQ(bus->GetLinkedNets().size(), 2);

  // Relinking drops the old links on both sides.
  bus->SetName("X");
  EXPECT_EQ(bus->GetReferencedObjects(), tObjectSet({other}));
  EXPECT_FALSE(d0->GetReferencingObjects().contains(bus));

  // An invalid bus name links nothing.
  bus->SetName("D[7..0]");
  EXPECT_TRUE(bus->GetReferencedObjects().isEmpty());
  EXPECT_FALSE(other->GetReferencingObjects().contains(bus));
}

TEST(Bus, RelinkingLeavesNetsThatLeftTheSheetsAlone)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  tNet* a = f.AddNet(sheet, "A");
  tNet* b = f.AddNet(sheet, "B");
  oBus* bus = f.AddBus(sheet, "A,B");
  ASSERT_EQ(bus->GetReferencedObjects(), tObjectSet({a, b}));
  // The net leaves the sheet (as a removal kept for undo does).
  sheet->Nets().TakeAny(a);
  EXPECT_EQ(bus->GetLinkedNets(), QVector<oAny*>({b}));
  bus->SetName("B");
  EXPECT_EQ(bus->GetReferencedObjects(), tObjectSet({b}));
  EXPECT_TRUE(a->GetReferencingObjects().contains(bus)) << "a net off the sheets is not touched";
  delete a;
}

TEST(Bus, LinkNetByNameTakesTheFirstSheetNotYetLinked)
{
  tSchematicFixture f;
  oSheet* one = f.AddSheet(f.schematic);
  f.AddSheet(f.schematic);
  oSheet* three = f.AddSheet(f.schematic);
  tNet* first = f.AddNet(one, "N");
  tNet* third = f.AddNet(three, "N");
  oBus* bus = f.AddBus(three, "Y");
  EXPECT_TRUE(bus->LinkNetByName("N", false));
  EXPECT_EQ(bus->GetReferencedObjects(), tObjectSet({first}));
  EXPECT_TRUE(bus->LinkNetByName("N", false));
  EXPECT_EQ(bus->GetReferencedObjects(), tObjectSet({first, third}));
  EXPECT_FALSE(bus->LinkNetByName("N", false));
  EXPECT_FALSE(bus->LinkNetByName("NONE", false));

  oBus loose;
  EXPECT_FALSE(loose.LinkNetByName("N", false));
}

TEST(Bus, ChangeNameToTheCurrentNameDoesNothing)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  tRecorder* recorder = new tRecorder(sheet);
  oBus* bus = new oBus(recorder);
  bus->SetName("A,B");
  recorder->Children().Insert(bus);
  oSegment* segment = f.AddSegment(bus);
  oPortRef* port = new oPortRef(segment);
  segment->Children().Insert(port);

  EXPECT_FALSE(bus->ChangeName("A,B"));
  EXPECT_TRUE(recorder->kinds.isEmpty());

  EXPECT_TRUE(bus->ChangeName("A,C"));
  EXPECT_EQ(bus->GetName(), "A,C");
  EXPECT_EQ(recorder->kinds, QVector<int>({34, 33}));
}

TEST(Bus, RenameMemberComposesAgain)
{
  oBus bus;
  bus.SetName("S:A,B");
  EXPECT_TRUE(bus.RenameMember("A", "B"));
  EXPECT_EQ(bus.GetName(), "S:B");
  bus.SetName("A B");
  EXPECT_FALSE(bus.RenameMember("A", "C"));
  EXPECT_EQ(bus.GetName(), "A B");
}

TEST(Bus, SetPropertiesNormalisesTheName)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  oBus* bus = f.AddBus(sheet, "X");
  tObjectProperties properties;
  properties.Name = "a:c,b,b";
  properties.Changed.Include(PROP_NAME);
  EXPECT_TRUE(bus->SetProperties(properties));
  EXPECT_EQ(bus->GetName(), "A:B,C");
  EXPECT_FALSE(properties.IsChanged(PROP_NAME));

  properties.Name = "d[7..0]";
  properties.Changed.Include(PROP_NAME);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(bus->SetProperties(properties));
  const std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("<pre>d[7..0]\n  ^</pre><br>Low index must not be larger than high index"),
            std::string::npos)
      << shown;
  EXPECT_EQ(bus->GetName(), "A:B,C");
}

TEST(Bus, UnusedDefaultNameAndLabels)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  oBus* bus = f.AddBus(sheet, "B$1");
  EXPECT_TRUE(bus->HasUnusedDefaultName());
  f.AddNet(sheet, "B$1");
  EXPECT_FALSE(bus->HasUnusedDefaultName());
  bus->SetName("B$2,B$3");
  EXPECT_FALSE(bus->HasUnusedDefaultName());
  bus->SetName("DATA");
  EXPECT_FALSE(bus->HasUnusedDefaultName());
  EXPECT_FALSE(bus->HasLabel());
}

TEST(Bus, TouchesANetSegmentAtAWireEnd)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  oBus* bus = f.AddBus(sheet, "D[0..3]");
  f.AddWire(f.AddSegment(bus), 0, 0, 0, 10 * MM, 92);
  tNet* d1 = f.AddNet(sheet, "D1");
  oSegment* netSegment = f.AddSegment(d1);
  f.AddWire(netSegment, 5 * MM, 5 * MM, 0, 5 * MM);
  EXPECT_TRUE(bus->TouchesNetSegment(netSegment));

  tNet* other = f.AddNet(sheet, "X1");
  oSegment* otherSegment = f.AddSegment(other);
  f.AddWire(otherSegment, 5 * MM, 5 * MM, 0, 5 * MM);
  EXPECT_FALSE(bus->TouchesNetSegment(otherSegment));

  tNet* d2 = f.AddNet(sheet, "D2");
  oSegment* away = f.AddSegment(d2);
  f.AddWire(away, 5 * MM, 5 * MM, 1 * MM, 5 * MM);
  EXPECT_FALSE(bus->TouchesNetSegment(away));
}

TEST(Bus, OwnerLookups)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  oBus* bus = f.AddBus(sheet, "A");
  oSegment* segment = f.AddSegment(bus);
  oWire* wire = f.AddWire(segment, 0, 0, 1, 0, 92);
  EXPECT_EQ(GetOwningBus(wire), bus);
  EXPECT_EQ(GetOwningBus(segment), bus);
  EXPECT_EQ(GetOwningBus(bus), nullptr);
  EXPECT_EQ(GetBusOfSegmentItem(wire), bus);
  EXPECT_EQ(GetBusOfSegmentItem(segment), nullptr);
}

TEST(Bus, ExchangeAndEquality)
{
  oBus a, b;
  a.SetName("A");
  b.SetName("B");
  oBus copy(a);
  EXPECT_TRUE(copy.IsEqual(a));
  EXPECT_FALSE(a.IsEqual(b));
  a.Exchange(b);
  EXPECT_EQ(a.GetName(), "B");
  EXPECT_EQ(b.GetName(), "A");
}

TEST(Bus, RenameIsOneUndoableStepWithItsLinks)
{
  tUndoFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  tUndoNet* a = AddUndoNet(sheet, "A");
  tUndoNet* c = AddUndoNet(sheet, "C");
  oBus* bus = f.AddBus(sheet, "A,B");
  ASSERT_EQ(bus->GetReferencedObjects(), tObjectSet({a}));

  f.undo.Step([&] { EXPECT_FALSE(bus->ChangeName("A,B")); }, QStringLiteral("Same"));
  EXPECT_FALSE(f.undo.handler.CanUndo()) << "an unchanged name records nothing";

  f.undo.Step([&] { EXPECT_TRUE(bus->ChangeName("C")); }, QStringLiteral("Rename"));
  EXPECT_EQ(bus->GetName(), "C");
  EXPECT_EQ(bus->GetReferencedObjects(), tObjectSet({c}));
  EXPECT_FALSE(a->GetReferencingObjects().contains(bus));
  EXPECT_TRUE(c->GetReferencingObjects().contains(bus));

  ASSERT_TRUE(f.undo.handler.CanUndo());
  f.undo.handler.Undo();
  EXPECT_EQ(bus->GetName(), "A,B");
  EXPECT_EQ(bus->GetReferencedObjects(), tObjectSet({a}));
  EXPECT_TRUE(a->GetReferencingObjects().contains(bus));
  EXPECT_FALSE(c->GetReferencingObjects().contains(bus));

  f.undo.handler.Redo();
  EXPECT_EQ(bus->GetName(), "C");
  EXPECT_EQ(bus->GetReferencedObjects(), tObjectSet({c}));
}

// A bus is read before the nets of its own sheet and of later sheets: once
// the schematic is read it is linked to every net it lists.
TEST(BusFile, BussesFindTheNetsReadAfterThem)
{
  std::unique_ptr<oDrawing> drawing = TalvoTest::LoadDataDrawing(QStringLiteral("bus/later-nets.sch"));
  ASSERT_TRUE(drawing);
  oSchematic* schematic = drawing->GetContent()->AsSchematic();
  ASSERT_TRUE(schematic);
  const QVector<oSheet*> sheets = schematic->SheetVector();
  ASSERT_EQ(sheets.size(), 2);
  oBus* bus = sheets[0]->Buses().First();
  ASSERT_TRUE(bus);
  QStringList linked;
  for (oAny* net : bus->GetLinkedNets())
    linked << net->GetName();
  EXPECT_EQ(linked, QStringList({QStringLiteral("D0"), QStringLiteral("D2")}));
  EXPECT_TRUE(sheets[1]->FindNet(QStringLiteral("D2"))->GetReferencingObjects().contains(bus));
}

// ---- membership links with real nets ----

namespace
{
oNet* AddRealNet(oSheet* sheet, const QString& name)
{
  oNet* net = new oNet(sheet);
  net->SetName(name);
  sheet->Nets().InsertAny(net);
  return net;
}
}  // namespace

TEST(BusMembership, LinkNetByNameWalksTheSheetsInOrder)
{
  tSchematicFixture f;
  oSheet* one = f.AddSheet(f.schematic);
  oSheet* two = f.AddSheet(f.schematic);
  oSheet* three = f.AddSheet(f.schematic);
  oNet* first = AddRealNet(one, "N");
  AddRealNet(two, "M");
  oNet* third = AddRealNet(three, "N");
  oBus* bus = f.AddBus(three, "Y");

  EXPECT_FALSE(bus->LinkNetByName("NONE", false));
  EXPECT_FALSE(bus->LinkNetByName("n", false));
  EXPECT_TRUE(bus->GetReferencedObjects().isEmpty());
  EXPECT_TRUE(bus->LinkNetByName("N", false));
  EXPECT_EQ(bus->GetReferencedObjects(), tObjectSet({first}));
  EXPECT_EQ(first->GetReferencingObjects(), tObjectSet({bus}));
  EXPECT_TRUE(bus->LinkNetByName("N", false));
  EXPECT_EQ(bus->GetReferencedObjects(), tObjectSet({first, third}));
  EXPECT_FALSE(bus->LinkNetByName("N", false));

  // With the links emptied the first sheet's net comes first again, though
  // the bus lies on the third sheet, which has a net of that name too.
  RemoveReference(bus, first);
  RemoveReference(bus, third);
  EXPECT_TRUE(bus->LinkNetByName("N", false));
  EXPECT_EQ(bus->GetReferencedObjects(), tObjectSet({first}));
  EXPECT_TRUE(third->GetReferencingObjects().isEmpty());

  oBus loose;
  EXPECT_FALSE(loose.LinkNetByName("N", false));
  EXPECT_TRUE(loose.GetReferencedObjects().isEmpty());
}

TEST(BusMembership, UndoableLinkIsOneUndoStep)
{
  tUndoFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  oNet* net = AddRealNet(sheet, "N");
  oBus* bus = f.AddBus(sheet, "Y");
  f.undo.Step([&] { EXPECT_TRUE(bus->LinkNetByName("N", true)); });
  EXPECT_EQ(bus->GetReferencedObjects(), tObjectSet({net}));
  f.undo.handler.Undo();
  EXPECT_TRUE(bus->GetReferencedObjects().isEmpty());
  EXPECT_TRUE(net->GetReferencingObjects().isEmpty());
  f.undo.handler.Redo();
  EXPECT_EQ(bus->GetReferencedObjects(), tObjectSet({net}));
  EXPECT_EQ(net->GetReferencingObjects(), tObjectSet({bus}));
}

TEST(BusMembership, OnlyTheNameIsAlwaysChangeable)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  oBus* onSheet = f.AddBus(sheet, "A");
  oNet net;
  oBus underNet(&net);
  oBus loose;
  struct tCase
  {
    int property;
    bool onSheet, underNet, loose;
  };
  const tCase cases[] = {
      {PROP_NAME, true, true, true},
      {PROP_CLASS, false, true, false},
      {PROP_LAYER, false, false, false},
      {PROP_SIZE, false, false, false},
  };
  for (const tCase& c : cases)
  {
    EXPECT_EQ(onSheet->CanChangeProperty(c.property), c.onSheet) << c.property;
    EXPECT_EQ(underNet.CanChangeProperty(c.property), c.underNet) << c.property;
    EXPECT_EQ(loose.CanChangeProperty(c.property), c.loose) << c.property;
  }
}

TEST(BusMembership, AssignmentSharesTheSegmentList)
{
  tSchematicFixture f;
  oSheet* sheet = f.AddSheet(f.schematic);
  oBus* source = f.AddBus(sheet, "A,B");
  f.AddSegment(source);
  source->CacheRect(tRect(1, 2, 30, 40));
  oBus copy;
  const int shares = source->Children().ShareCount();
  copy = *source;
  EXPECT_EQ(source->Children().ShareCount(), shares + 1);
  EXPECT_EQ(copy.Children().Items(), source->Children().Items());
  EXPECT_EQ(copy.GetName(), "A,B");
  EXPECT_EQ(copy.GetParent(), sheet);
  EXPECT_EQ(copy.CachedRect(), tRect(1, 2, 30, 40));
  EXPECT_EQ(copy.CacheStamp(), source->CacheStamp());
  EXPECT_TRUE(copy.IsRectCached());
  EXPECT_TRUE(copy.IsEqual(*source));
}
