// Board signals: the <signal> element, properties and renames, the graph
// that follows the children, and the connection queries and graph search.
#include "o_signal.h"

#include "boarddrawing.h"
#include "drawingpair.h"
#include "messages.h"
#include "nametableentries.h"
#include "o_board.h"
#include "o_contactref.h"
#include "o_drawin.h"
#include "o_net.h"
#include "o_sheet.h"
#include "o_pad.h"
#include "o_smd.h"
#include "o_via.h"
#include "o_wire.h"
#include "objectproperties.h"
#include "parsexml.h"
#include "qtprint.h"
#include "standinobjects.h"
#include "support/messagerecorder.h"
#include "support/undofixture.h"
#include "undo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>

namespace
{
// The objects the signal's graph holds at one point.
QVector<oAny*> GraphObjectsAt(const cConnectivityGraph& graph, int32_t x, int32_t y, int layer)
{
  QVector<oAny*> objects;
  graph.GetObjectsAt(x, y, layer, objects);
  return objects;
}

// A list of objects in a fixed order, for comparing sets.
QVector<oAny*> Sorted(QVector<oAny*> objects)
{
  std::sort(objects.begin(), objects.end());
  return objects;
}

constexpr int32_t MM = 320000;

// A board that records the notifications coming up from its signals and
// refuses the names it is told are taken.
class tBoard : public oBoard
{
public:
  explicit tBoard(oAny* parent = nullptr) : oBoard(parent) {}
  bool Notify(tNotification& notification) override
  {
    notifications.append({notification.kind, notification.texts[0], notification.texts[1]});
    return true;
  }
  bool CanChangeObject(oAny*, const QString& newName) override { return !takenNames.contains(newName); }

  struct tSeen
  {
    int kind;
    QString text0, text1;
  };
  QVector<tSeen> notifications;
  QStringList takenNames;
};

// A contact reference that names one contact (without element).
class tContactRef : public oContactRef
{
public:
  explicit tContactRef(oContact* contact_) : contact(contact_) { Assign(nullptr, contact_, QString()); }
  oAny* Duplicate() const override { return new tContactRef(*this); }
  void Exchange(oAny&) override {}
  QString GetClassName() const override { return QStringLiteral("ContactRef"); }
  void WriteXml(cXmlWriter& writer) const override
  {
    writer << "<contactref" << XmlAttribute("pad", contact->GetName()) << "/>\n";
  }
  void GetReferencePoint(int32_t& x, int32_t& y) const override
  {
    x = contact->X();
    y = contact->Y();
  }
  oContact* contact;
};

class SignalTest : public testing::Test
{
protected:
  oSignal* NewSignal(const QString& name, int netClass = 0)
  {
    oSignal* signal = new oSignal(&board);
    signal->SetName(name);
    signal->SetNetClass(netClass);
    board.InsertObject(signal, nullptr);
    return signal;
  }
  static oWire* AddWire(oSignal* signal, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int layer,
                        bool locked = false)
  {
    oWire* wire = new oWire(signal);
    wire->Set(x1, y1, x2, y2, MM / 4, layer, WIRE_STYLE_CONTINUOUS);
    wire->SetLockedField(locked);
    signal->AddChild(wire);
    return wire;
  }
  static oVia* AddVia(oSignal* signal, int32_t x, int32_t y, uint8_t span = THROUGH_LAYER_SPAN)
  {
    oVia* via = new oVia(signal);
    via->SetPosition(x, y);
    via->SetSpan(span);
    signal->AddChild(via);
    return via;
  }
  // A contact of an element stand-in, referenced by the signal.
  tContactRef* AddContact(oSignal* signal, int32_t x, int32_t y, int smdLayer = 0)
  {
    oContact* contact = nullptr;
    if (smdLayer)
    {
      oSmd* smd = new oSmd(&element);
      smd->SetLayer(smdLayer);
      contact = smd;
    }
    else
      contact = new oPad(&element);
    contact->SetName(QStringLiteral("C%1").arg(++contactCount));
    contact->SetPosition(x, y);
    element.Add(contact);
    tContactRef* reference = new tContactRef(contact);
    reference->SetParent(signal);
    signal->AddChild(reference);
    return reference;
  }

  tBoard board;
  Standin::tElement element;
  int contactCount = 0;
};

// ---- the <signal> element ----

struct tReadResult
{
  QString written;  // the signals written back
  QStringList warnings;
  bool error = false;
  QString errorText;
  int signalCount = 0;
};

tReadResult ReadSignals(const QString& elements, const char* version = "9.5.1")
{
  tReadResult result;
  // Wires take their layer choices from the drawing.
  oDrawing drawing;
  tBoard board(&drawing);
  cXmlReader reader("<signals>" + elements + "</signals>");
  EXPECT_TRUE(reader.SetFileVersion(QString::fromLatin1(version)));
  reader.readNextStartElement();
  while (!reader.hasError() && reader.readNextStartElement())
    ReadSignalXml(reader, &board);
  result.warnings = reader.Warnings;
  result.error = reader.hasError();
  result.errorText = reader.errorString();
  cXmlWriter writer(&result.written, false);
  for (oAny* child : board.Signals().ToVector())
  {
    child->WriteXml(writer);
    ++result.signalCount;
  }
  writer.flush();
  return result;
}

TEST(SignalXml, RoundTripsByteForByte)
{
  const QString texts[] = {
      "<signal name=\"GND\">\n</signal>\n",
      "<signal name=\"VCC\" class=\"3\" airwireshidden=\"yes\">\n"
      "<wire x1=\"1\" y1=\"2\" x2=\"3.5\" y2=\"2\" width=\"0.254\" layer=\"1\"/>\n"
      "<via x=\"3.5\" y=\"2\" extent=\"1-16\" drill=\"0.6\"/>\n"
      "<wire x1=\"3.5\" y1=\"2\" x2=\"6\" y2=\"4\" width=\"0.254\" layer=\"16\"/>\n"
      "<wire x1=\"6\" y1=\"4\" x2=\"8\" y2=\"4\" width=\"0\" layer=\"19\"/>\n"
      "</signal>\n",
  };
  for (const QString& text : texts)
  {
    const tReadResult result = ReadSignals(text);
    EXPECT_FALSE(result.error) << result.errorText.toStdString();
    EXPECT_TRUE(result.warnings.isEmpty()) << result.warnings.join("\n").toStdString();
    EXPECT_EQ(result.written, text);
    // A second pass gives the same bytes.
    EXPECT_EQ(ReadSignals(result.written).written, text);
  }
}

TEST(SignalXml, DefaultsAreLeftOutAndNamesUpperCased)
{
  const tReadResult result = ReadSignals("<signal airwireshidden=\"no\" class=\"0\" name=\"sda\"/>");
  EXPECT_EQ(result.written, "<signal name=\"SDA\">\n</signal>\n");
  XmlWriteAllAttributes = true;
  const tReadResult all = ReadSignals("<signal name=\"SDA\"/>");
  XmlWriteAllAttributes = false;
  EXPECT_EQ(all.written, "<signal name=\"SDA\" class=\"0\" airwireshidden=\"no\">\n</signal>\n");
}

TEST(SignalXml, InvalidValuesAndUnknownContentWarn)
{
  struct tCase
  {
    const char* text;
    const char* written;
    const char* warning;
  } cases[] = {
      {"<signal name=\"A\" class=\"16\"/>", "<signal name=\"A\">\n</signal>\n",
       "invalid value '16' for attribute 'class'"},
      {"<signal name=\"A\" class=\"-1\"/>", "<signal name=\"A\">\n</signal>\n", "invalid value '-1'"},
      {"<signal name=\"A\" class=\"x\"/>", "<signal name=\"A\">\n</signal>\n", "invalid value 'x'"},
      {"<signal name=\"A\" airwireshidden=\"1\"/>", "<signal name=\"A\">\n</signal>\n",
       "invalid value '1' for attribute 'airwireshidden'"},
      {"<signal name=\"A\" colour=\"red\"/>", "<signal name=\"A\">\n</signal>\n", "unknown attribute 'colour'"},
      {"<signal name=\"A\"><junction x=\"1\"/></signal>", "<signal name=\"A\">\n</signal>\n",
       "skipped unexpected tag <junction>"},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.text);
    const tReadResult result = ReadSignals(c.text);
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.written, c.written);
    ASSERT_EQ(result.warnings.size(), 1);
    EXPECT_TRUE(result.warnings.first().contains(c.warning)) << result.warnings.first().toStdString();
  }
}

TEST(SignalXml, MissingNamesAndRedefinitionsStopTheReading)
{
  struct tCase
  {
    const char* text;
    const char* error;
    int signalCount;
  } cases[] = {
      {"<signal class=\"1\"/>", "invalid/missing attribute 'name'", 0},
      {"<signal name=\"\"/>", "invalid/missing attribute 'name'", 0},
      {"<signal name=\"A:B\"/>", "invalid/missing attribute 'name'", 0},
      {"<signal name=\"A\"/><signal name=\"B\"/><signal name=\"a\"/>", "redefinition of name 'A'", 2},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.text);
    const tReadResult result = ReadSignals(c.text);
    EXPECT_TRUE(result.error);
    EXPECT_TRUE(result.errorText.contains(c.error)) << result.errorText.toStdString();
    EXPECT_EQ(result.signalCount, c.signalCount);
  }
}

// Files older than 6.50 may hold ':' in signal names: the signal is read, and
// the repair of older files renames it afterwards.
TEST(SignalXml, OldFilesMayHoldColonsInSignalNames)
{
  const tReadResult result = ReadSignals("<signal name=\"A:B\"/>", "6.4");
  EXPECT_FALSE(result.error) << result.errorText.toStdString();
  EXPECT_EQ(result.signalCount, 1);
  EXPECT_EQ(result.written, "<signal name=\"A:B\">\n</signal>\n");
}

// ---- properties, renames, notifications ----

TEST_F(SignalTest, RenamesAndClassChangesNotifyTheBoard)
{
  oSignal* signal = NewSignal("A");
  EXPECT_FALSE(signal->ChangeName("A"));
  EXPECT_TRUE(signal->ChangeName("B"));
  EXPECT_EQ(signal->GetName(), "B");
  EXPECT_TRUE(signal->ChangeNetClass(2));
  EXPECT_FALSE(signal->ChangeNetClass(2));
  ASSERT_EQ(board.notifications.size(), 2);
  EXPECT_EQ(board.notifications[0].kind, 37);
  EXPECT_EQ(board.notifications[0].text0, "A");
  EXPECT_EQ(board.notifications[0].text1, "B");
  EXPECT_EQ(board.notifications[1].kind, 14);
  EXPECT_EQ(signal->GetInfoText(), "Signal: B, Class: 2 ");

  tObjectProperties properties;
  signal->GetProperties(properties);
  EXPECT_EQ(properties.Name, "B");
  EXPECT_EQ(properties.NetClass, 2);
  EXPECT_TRUE(properties.Present.Contains(PROP_AIRWIRES_HIDDEN));
  EXPECT_EQ(signal->GetPropertyIds().ToList(), (QList<int>{29, 48, 66}));
  EXPECT_EQ(signal->GetSecondaryPropertyIds().ToList(), (QList<int>{87, 117, 126, 134}));
}

TEST_F(SignalTest, SetPropertiesAppliesAndRefusesTakenNames)
{
  TalvoTest::tMessageRecorder messages(MSG_OK);
  oSignal* signal = NewSignal("A");
  tObjectProperties properties;
  properties.AirwiresHidden = true;
  properties.Changed.Include(PROP_AIRWIRES_HIDDEN);
  properties.NetClass = 4;
  properties.Changed.Include(PROP_CLASS);
  properties.Name = "C";
  properties.Changed.Include(PROP_NAME);
  EXPECT_TRUE(signal->SetProperties(properties));
  EXPECT_TRUE(signal->AirwiresHidden());
  EXPECT_EQ(signal->GetNetClass(), 4);
  EXPECT_EQ(signal->GetName(), "C");
  EXPECT_TRUE(properties.Changed.IsEmpty());

  // Outside a drawing a taken name is an error.
  board.takenNames << "B";
  properties.Name = "B";
  properties.Changed.Include(PROP_NAME);
  EXPECT_FALSE(signal->SetProperties(properties));
  EXPECT_EQ(signal->GetName(), "C");
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_EQ(messages.texts.first(), "Signal name 'B' already exists!\nUse the NAME command to combine signals.");
}

TEST(SignalRename, InADrawingATakenNameAsksToConnect)
{
  TalvoTest::tMessageRecorder messages(MSG_OK);
  oDrawing drawing;
  tBoard board(&drawing);
  oSignal* a = new oSignal(&board);
  a->SetName("A");
  board.InsertObject(a, nullptr);
  board.takenNames << "B";
  tObjectProperties properties;
  properties.Name = "B";
  properties.Changed.Include(PROP_NAME);

  messages.defaultAnswer = MSG_NO;
  EXPECT_FALSE(a->SetProperties(properties));
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_EQ(messages.texts.first(), "Connect A and B?");
  EXPECT_EQ(a->GetName(), "A");

  // Yes: the signals are joined under the new name; the name is taken by
  // no signal here, so the signal just takes it. (A refused join reports
  // "Could not merge nets A and B.", see the joining tests.)
  messages.defaultAnswer = MSG_YES;
  properties.Changed.Include(PROP_NAME);
  EXPECT_FALSE(a->SetProperties(properties));
  EXPECT_EQ(messages.texts, QStringList({"Connect A and B?", "Connect A and B?"}));
  EXPECT_EQ(a->GetName(), "B");
}

TEST(SignalUndo, NameClassAndSwitchChangesUndoAsOneStepEach)
{
  oDrawing drawing;
  TalvoTest::tUndoRecording undo(drawing);
  cUndoHandler& handler = undo.handler;
  {
    tBoard board(&drawing);
    oSignal* signal = new oSignal(&board);
    signal->SetName("A");
    board.InsertObject(signal, nullptr);
    oWire* wire = new oWire(signal);
    wire->Set(0, 0, MM, 0, MM / 4, 1, WIRE_STYLE_CONTINUOUS);
    signal->AddChild(wire);

    drawing.StartUndoStep(QStringLiteral("Name"));
    EXPECT_TRUE(signal->ChangeName("B"));
    drawing.EndUndoStep(0);
    drawing.StartUndoStep(QStringLiteral("Class"));
    EXPECT_TRUE(signal->ChangeNetClass(5));
    drawing.EndUndoStep(0);
    drawing.StartUndoStep(QStringLiteral("Airwires"));
    EXPECT_TRUE(signal->SetAirwiresHidden(true));
    EXPECT_FALSE(signal->SetAirwiresHidden(true));
    drawing.EndUndoStep(0);

    handler.Undo();
    EXPECT_FALSE(signal->AirwiresHidden());
    EXPECT_EQ(signal->GetNetClass(), 5);
    handler.Undo();
    EXPECT_EQ(signal->GetNetClass(), 0);
    handler.Undo();
    EXPECT_EQ(signal->GetName(), "A");
    // The children and their graph survive the exchanges.
    EXPECT_TRUE(signal->Children().Contains(wire));
    EXPECT_EQ(GraphObjectsAt(signal->Graph(), MM, 0, 1), QVector<oAny*>{wire});
    handler.Redo();
    EXPECT_EQ(signal->GetName(), "B");
    handler.Clear();
  }
}

TEST_F(SignalTest, DiffPairPartners)
{
  oSignal* p = NewSignal("CLK_P", 1);
  oSignal* n = NewSignal("CLK_N", 1);
  oSignal* q = NewSignal("D_P", 1);
  NewSignal("D_N", 2);
  oSignal* longer = NewSignal("E_PX", 1);
  NewSignal("E_NX", 1);
  EXPECT_EQ(p->GetDiffPairPartner(), n);
  EXPECT_EQ(n->GetDiffPairPartner(), p);
  EXPECT_EQ(q->GetDiffPairPartner(), nullptr);  // another net class
  EXPECT_EQ(longer->GetDiffPairPartner(), nullptr);
  EXPECT_EQ(p->GetIndex(), 1);
  EXPECT_EQ(longer->GetIndex(), 5);
  EXPECT_EQ(oSignal().GetIndex(), 0);
}

// ---- children and graph ----

TEST_F(SignalTest, ChildrenEnterAndLeaveTheGraphAndContactsLinkBack)
{
  oSignal* signal = NewSignal("S");
  tContactRef* reference = AddContact(signal, 0, 0);
  EXPECT_EQ(reference->contact->GetContactRef(), reference);
  oWire* wire = AddWire(signal, 0, 0, 2 * MM, 0, 1);
  EXPECT_EQ(GraphObjectsAt(signal->Graph(), 2 * MM, 0, 1), QVector<oAny*>{wire});
  EXPECT_EQ(signal->Graph().FindReachedContacts(wire, true), QVector<oContact*>{reference->contact});
  signal->Take(wire);
  EXPECT_TRUE(GraphObjectsAt(signal->Graph(), 2 * MM, 0, 1).isEmpty());
  EXPECT_EQ(signal->Graph().FindVertex(tVertexPosition{2 * MM, 0, 1}), nullptr);
  delete wire;
  signal->DetachContacts();
  EXPECT_EQ(reference->contact->GetContactRef(), nullptr);
  signal->AttachContacts();
  EXPECT_EQ(reference->contact->GetContactRef(), reference);
  signal->Take(reference);
  EXPECT_EQ(reference->contact->GetContactRef(), nullptr);
  delete reference;

  // A copy made for undo shares the graph; a transformed copy has its own.
  oWire* again = AddWire(signal, 0, 0, MM, 0, 1);
  std::unique_ptr<oAny> duplicate(signal->Duplicate());
  EXPECT_EQ(&duplicate->AsSignal()->Graph(), &signal->Graph());
  std::unique_ptr<oAny> copy(signal->CopyTransformed(tTransform(tRotation(), MM, 0)));
  ASSERT_TRUE(copy && copy->AsSignal());
  EXPECT_NE(&copy->AsSignal()->Graph(), &signal->Graph());
  EXPECT_EQ(GraphObjectsAt(copy->AsSignal()->Graph(), 2 * MM, 0, 1).size(), 1);
  EXPECT_EQ(GraphObjectsAt(signal->Graph(), MM, 0, 1), QVector<oAny*>{again});
}

TEST_F(SignalTest, CountsAndLengths)
{
  oSignal* signal = NewSignal("S");
  AddWire(signal, 0, 0, 3 * MM, 0, 1);
  AddWire(signal, 3 * MM, 0, 3 * MM, 4 * MM, 16);
  AddWire(signal, 0, 0, 0, 2 * MM, 19);
  EXPECT_EQ(signal->CountAirwires(), 1);
  EXPECT_TRUE(signal->HasAirwires());
  EXPECT_FALSE(signal->HasContactRefs());
  EXPECT_DOUBLE_EQ(signal->RoutedLength(), 7.0 * MM);
  EXPECT_DOUBLE_EQ(signal->AirwireLength(), 2.0 * MM);
  EXPECT_TRUE(signal->RemoveAirwires());
  EXPECT_FALSE(signal->HasAirwires());
  EXPECT_FALSE(signal->RemoveAirwires());
}

// ---- connection queries ----

TEST_F(SignalTest, ConnectionPointsOnLayer19CoverEveryCopperLayer)
{
  struct tCase
  {
    int wireLayer;
    bool locked;
    int askedLayer;
    bool expected;
  } cases[] = {
      {16, true, 19, true},  // the bottom layer counts too
      {1, true, 19, true},   {8, true, 19, true},  {16, false, 19, false},
      {16, true, 16, true},  {16, true, 1, false}, {1, false, 1, false},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.wireLayer << " " << c.locked << " " << c.askedLayer);
    oSignal* signal = NewSignal(QStringLiteral("S%1").arg(board.Signals().Count()));
    AddWire(signal, MM, MM, 2 * MM, MM, c.wireLayer, c.locked);
    EXPECT_EQ(signal->HasConnectionPointAt(MM, MM, c.askedLayer, false), c.expected);
    EXPECT_EQ(signal->HasConnectionAt(MM, MM, c.askedLayer, 0), c.expected);
  }
}

TEST_F(SignalTest, ContactsAtAPoint)
{
  oSignal* signal = NewSignal("S");
  tContactRef* pad = AddContact(signal, MM, MM);
  tContactRef* smd = AddContact(signal, 2 * MM, MM, 16);
  const cBitSet top(1);
  const cBitSet unrouted(19);
  EXPECT_EQ(signal->FindContactAt(MM, MM, top), pad->contact);
  EXPECT_EQ(signal->FindContactAt(2 * MM, MM, top), nullptr);
  EXPECT_EQ(signal->FindContactAt(2 * MM, MM, cBitSet(16)), smd->contact);
  EXPECT_EQ(signal->FindContactAt(2 * MM, MM, unrouted), smd->contact);
  EXPECT_EQ(signal->FindContactAt(MM, MM, unrouted), pad->contact);
  EXPECT_EQ(signal->FindContactAt(MM + 1, MM, unrouted), nullptr);
  // A contact counts as a connection point unless skipped.
  EXPECT_TRUE(signal->HasConnectionPointAt(MM, MM, 1, false));
  EXPECT_FALSE(signal->HasConnectionPointAt(MM, MM, 1, true));

  EXPECT_EQ(signal->FindContactRef(&element, pad->contact), pad);
  EXPECT_EQ(signal->FindContactRef(nullptr, smd->contact), smd);
  Standin::tElement other;
  EXPECT_EQ(signal->FindContactRef(&other, pad->contact), nullptr);

  // While a connection-point cache is installed, every contact enters it.
  {
    tLocationTable cache(&board);
    EXPECT_EQ(signal->FindContactAt(MM, MM, top), pad->contact);
    EXPECT_EQ(cache.Owner(), signal);
    EXPECT_TRUE(cache.Contains(2 * MM, MM, 16));
    EXPECT_EQ(cache.Count(), 2);
  }

  AddVia(signal, 3 * MM, MM, MakeLayerSpan(2, 15));
  AddWire(signal, 3 * MM, MM, 3 * MM, 3 * MM, 1);
  cBitSet layers = signal->GetLayersAt(MM, MM);
  EXPECT_EQ(layers.Count(), 16);
  EXPECT_EQ(signal->GetLayersAt(2 * MM, MM).ToList(), QList<int>{16});
  layers = signal->GetLayersAt(3 * MM, MM);
  EXPECT_EQ(layers.Count(), 15);
  EXPECT_TRUE(layers.Contains(1));
  EXPECT_FALSE(layers.Contains(16));
}

TEST_F(SignalTest, ObjectsAtAPoint)
{
  oSignal* signal = NewSignal("S");
  oWire* wire = AddWire(signal, 0, 0, 4 * MM, 4 * MM, 2);
  oVia* via = AddVia(signal, 5 * MM, 0, MakeLayerSpan(1, 2));
  EXPECT_EQ(signal->FindObjectAt(MM, MM, cBitSet(2)), wire);
  EXPECT_EQ(signal->FindObjectAt(MM, MM, cBitSet(1)), nullptr);
  EXPECT_EQ(signal->FindObjectAt(MM, MM + 1, cBitSet(2)), nullptr);
  EXPECT_EQ(signal->FindObjectAt(5 * MM, 0, cBitSet(2)), via);
  EXPECT_EQ(signal->FindObjectAt(5 * MM, 0, cBitSet(3)), nullptr);
}

TEST_F(SignalTest, AirwireQueries)
{
  oSignal* signal = NewSignal("S");
  EXPECT_EQ(signal->FindNearestAirwire(0, 0), nullptr);
  oWire* routed = AddWire(signal, 0, 0, 2 * MM, 0, 1);
  oWire* far = AddWire(signal, 10 * MM, 0, 10 * MM, 5 * MM, 19);
  oWire* near = AddWire(signal, 2 * MM, 0, 2 * MM, 3 * MM, 19);
  EXPECT_EQ(signal->FindNearestAirwire(3 * MM, MM), near);
  EXPECT_EQ(signal->FindNearestAirwire(9 * MM, MM), far);
  EXPECT_TRUE(signal->HasAirwireAt(2 * MM, 3 * MM));
  EXPECT_FALSE(signal->HasAirwireAt(2 * MM, MM));
  QVector<oWire*> at;
  signal->CollectAirwiresAt(2 * MM, 0, at);
  EXPECT_EQ(at, QVector<oWire*>{near});

  // The routed wire leads to the airwire at its end.
  EXPECT_EQ(signal->FindAttachedAirwire(routed), near);
  EXPECT_EQ(signal->FindAttachedAirwire(near), nullptr);

  // A zero-length airwire is kept only where more than one object meets.
  oWire* alone = AddWire(signal, 20 * MM, 0, 20 * MM, 0, 19);
  EXPECT_FALSE(signal->KeepsAirwire(alone));
  oWire* joined = AddWire(signal, 0, 0, 0, 0, 19);
  EXPECT_TRUE(signal->KeepsAirwire(joined));
  EXPECT_TRUE(signal->KeepsAirwire(routed));
}

TEST_F(SignalTest, AttachedAirwireOfAViaFollowsTheCopper)
{
  oSignal* signal = NewSignal("S");
  oVia* via = AddVia(signal, 0, 0);
  AddWire(signal, 0, 0, 3 * MM, 0, 16);
  AddWire(signal, 3 * MM, 0, 3 * MM, 3 * MM, 16);
  oWire* airwire = AddWire(signal, 3 * MM, 3 * MM, 8 * MM, 3 * MM, 19);
  EXPECT_EQ(signal->FindAttachedAirwire(via), airwire);
}

TEST_F(SignalTest, RouteObjectsFollowWiresAndViasUpToContacts)
{
  // pad - top wire - via - bottom wire - SMD on the bottom layer, with a
  // top wire beyond the pad and an airwire from the via to a stub.
  oSignal* signal = NewSignal("S");
  oContact* pad = AddContact(signal, 0, 0)->contact;
  oWire* beyond = AddWire(signal, -3 * MM, 0, 0, 0, 1);
  oWire* top = AddWire(signal, 0, 0, 3 * MM, 0, 1);
  oVia* via = AddVia(signal, 3 * MM, 0);
  oWire* bottom = AddWire(signal, 3 * MM, 0, 6 * MM, 0, 16);
  oContact* smd = AddContact(signal, 6 * MM, 0, 16)->contact;
  oWire* airwire = AddWire(signal, 3 * MM, 0, 3 * MM, 5 * MM, 19);
  oWire* stub = AddWire(signal, 3 * MM, 5 * MM, 3 * MM, 8 * MM, 1);

  // The contacts where the search ends are reported with the routing; with
  // stop at vias the search ends at any via, pad or SMD and only pads are
  // reported.
  const struct
  {
    oAny* object;
    bool stopAtVias;
    QVector<oAny*> expected;
  } cases[] = {
      {top, false, {top, via, bottom, pad, smd}},
      {bottom, false, {bottom, via, top, pad, smd}},
      {top, true, {top, pad}},
      {via, false, {via, top, bottom, pad, smd}},
      {via, true, {}},
      // The airwire's ends stand on the via's copper and on the stub.
      {airwire, false, {via, top, bottom, stub, pad, smd}},
      {beyond, false, {beyond, pad}},
  };
  for (const auto& c : cases)
  {
    QVector<oAny*> found;
    signal->Graph().CollectRouteObjects(c.object, found, c.stopAtVias);
    EXPECT_EQ(Sorted(found), Sorted(c.expected)) << c.object->GetClassName().toStdString() << " " << c.stopAtVias;
  }
  // The object's own wires come first.
  QVector<oAny*> found;
  signal->Graph().CollectRouteObjects(top, found, false);
  ASSERT_FALSE(found.isEmpty());
  EXPECT_EQ(found.first(), top);
}

TEST_F(SignalTest, ObjectsTouchingAContactOrAWire)
{
  oSignal* signal = NewSignal("S");
  tContactRef* reference = AddContact(signal, 0, 0);
  oContact* pad = reference->contact;
  oWire* top = AddWire(signal, 0, 0, 3 * MM, 0, 1);
  oWire* bottom = AddWire(signal, 0, 0, 0, 3 * MM, 16);
  AddWire(signal, 0, 0, -3 * MM, 0, 19);
  AddWire(signal, 3 * MM, 0, 6 * MM, 0, 1);

  // The routed wires at the pad on any of its layers; the airwire is no
  // part of the graph. The contact reference stands for its contact.
  for (const oAny* object : {static_cast<const oAny*>(pad), static_cast<const oAny*>(reference)})
  {
    QVector<oAny*> touching;
    signal->Graph().CollectConnected(object, touching);
    EXPECT_EQ(Sorted(touching), Sorted({top, bottom})) << object->GetClassName().toStdString();
  }

  // A wire's end touches the pad there, not the wire on the other layer.
  QVector<oAny*> touching;
  signal->Graph().CollectConnected(bottom, touching);
  EXPECT_EQ(touching, QVector<oAny*>{pad});
}

TEST_F(SignalTest, RouteObjectsBetweenTwoContactsLeaveBranchesAndOtherContactsOut)
{
  // a - w1 - junction - w2 - b, with a branch from the junction to c, a way
  // on from c to b and a dangling stub.
  oSignal* signal = NewSignal("S");
  oContact* a = AddContact(signal, 0, 0)->contact;
  oContact* b = AddContact(signal, 10 * MM, 0, 1)->contact;
  oContact* c = AddContact(signal, 5 * MM, 5 * MM)->contact;
  oWire* w1 = AddWire(signal, 0, 0, 5 * MM, 0, 1);
  oWire* w2 = AddWire(signal, 5 * MM, 0, 10 * MM, 0, 1);
  AddWire(signal, 5 * MM, 0, 5 * MM, 5 * MM, 1);
  AddWire(signal, 5 * MM, 5 * MM, 10 * MM, 0, 1);
  AddWire(signal, 5 * MM, 0, 5 * MM, -5 * MM, 1);
  // The two contacts are on the path with the copper between them.
  EXPECT_EQ(Sorted(signal->Graph().CollectRouteObjectsBetween(a, b)), Sorted({a, w1, w2, b}));

  // Nothing between a contact and itself, nor to a contact out of reach.
  EXPECT_TRUE(signal->Graph().CollectRouteObjectsBetween(a, a).isEmpty());
  oSignal* other = NewSignal("T");
  oContact* d = AddContact(other, 20 * MM, 0)->contact;
  EXPECT_TRUE(signal->Graph().CollectRouteObjectsBetween(c, d).isEmpty());
}

TEST_F(SignalTest, SnapToPointMovesNearlyMatchingEnds)
{
  struct tCase
  {
    int32_t dx, dy;
    bool moves;
  } cases[] = {{0, 0, false}, {100, 59, true}, {159, 0, true}, {100, 60, false}, {0, 160, false}};
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    oSignal* signal = NewSignal(QStringLiteral("S%1").arg(board.Signals().Count()));
    oWire* wire = AddWire(signal, MM + c.dx, MM + c.dy, 5 * MM, MM, 1);
    oWire* otherLayer = AddWire(signal, MM + c.dx, MM + c.dy, 5 * MM, 3 * MM, 2);
    signal->SnapToPoint(1, MM, MM);
    const tPoint expected = c.moves ? tPoint{MM, MM} : tPoint{MM + c.dx, MM + c.dy};
    EXPECT_EQ(wire->GetEndPoint(0), expected);
    EXPECT_EQ(otherLayer->GetEndPoint(0), (tPoint{MM + c.dx, MM + c.dy}));
  }

  // Vias on the layer move onto the point, and the wires of their span follow.
  oSignal* signal = NewSignal("V");
  oVia* via = AddVia(signal, MM + 50, MM);
  oWire* bottom = AddWire(signal, MM + 60, MM + 20, 4 * MM, MM, 16);
  signal->SnapToPoint(1, MM, MM);
  EXPECT_EQ(via->X(), MM);
  EXPECT_EQ(bottom->GetEndPoint(0), (tPoint{MM, MM}));

  // A wire that collapses is removed; pads (17) snap wires of every layer.
  oSignal* pads = NewSignal("P");
  oWire* tiny = AddWire(pads, MM, MM, MM + 10, MM, 16);
  oWire* keep = AddWire(pads, MM + 10, MM, 3 * MM, MM, 16);
  pads->SnapToPoint(17, MM, MM);
  EXPECT_FALSE(pads->Children().Contains(tiny));
  EXPECT_EQ(keep->GetEndPoint(0), (tPoint{MM, MM}));
}

TEST_F(SignalTest, MeasureSegmentStopsAtPadsAndAddsBranches)
{
  TalvoTest::tMessageRecorder messages(MSG_OK);
  oSignal* signal = NewSignal("S");
  AddContact(signal, 0, 0);
  AddContact(signal, 10 * MM, 0);
  oWire* first = AddWire(signal, 0, 0, 4 * MM, 0, 1);
  AddWire(signal, 4 * MM, 0, 10 * MM, 0, 1);
  // Beyond the pad: not part of the run.
  AddWire(signal, 10 * MM, 0, 12 * MM, 0, 1);
  EXPECT_DOUBLE_EQ(signal->MeasureSegment(first), 10.0 * MM);

  // A branch through a via to the bottom side adds up.
  AddVia(signal, 4 * MM, 0);
  AddWire(signal, 4 * MM, 0, 4 * MM, 3 * MM, 16);
  EXPECT_DOUBLE_EQ(signal->MeasureSegment(first), 13.0 * MM);

  EXPECT_EQ(signal->MeasureSegment(signal), 0.0);
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_EQ(messages.texts.first(), "Internal error while measuring a segment (Signal).");
}

TEST_F(SignalTest, DeletingObjectsKeepsTheSignalInAtMostTwoPieces)
{
  TalvoTest::tMessageRecorder messages(MSG_OK);
  oSignal* signal = NewSignal("S");
  AddWire(signal, 0, 0, MM, 0, 1);
  oWire* middle = AddWire(signal, MM, 0, 2 * MM, 0, 1);
  AddWire(signal, 2 * MM, 0, 3 * MM, 0, 1);
  AddWire(signal, MM, 0, MM, MM, 1);
  // Two pieces remain: deleted (the board splits the signal).
  EXPECT_EQ(signal->DeleteObject(middle, true, false), oSignal::DELETE_DONE);
  EXPECT_FALSE(signal->Children().Contains(middle));
  EXPECT_TRUE(messages.texts.isEmpty());

  // A via joining three layers would leave three pieces: refused.
  oSignal* hub = NewSignal("H");
  oVia* via = AddVia(hub, 0, 0);
  oWire* top = AddWire(hub, 0, 0, 5 * MM, 0, 1);
  AddWire(hub, 0, 0, 0, 5 * MM, 2);
  AddWire(hub, 0, 0, -5 * MM, 0, 16);
  EXPECT_EQ(hub->DeleteObject(via, true, false), oSignal::DELETE_REFUSED);
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_EQ(messages.texts.first(),
            "Deleting this object might cause the signal to be split into more\nthan two segments. Please use "
            "Ratsnest to recalculate the airwires.");
  // As a member of a group: OK skips, Cancel cancels the group's deletion.
  messages.defaultAnswer = MSG_CANCEL;
  EXPECT_EQ(hub->DeleteObject(via, false, false), oSignal::DELETE_CANCELLED);
  EXPECT_TRUE(messages.texts.last().endsWith(
      "\n\nClick OK to skip deleting this object,\nCancel to cancel deleting the group."));
  messages.defaultAnswer = MSG_OK;
  EXPECT_EQ(hub->DeleteObject(via, false, false), oSignal::DELETE_REFUSED);
  EXPECT_TRUE(hub->Children().Contains(via));
  // A wire at the end of one layer leaves one piece.
  EXPECT_EQ(hub->DeleteObject(top, true, false), oSignal::DELETE_DONE);
}

TEST_F(SignalTest, ABoardPairedWithItsSchematicRipsUpInsteadOfDeleting)
{
  TalvoTest::tMessageRecorder messages(MSG_OK);
  std::unique_ptr<oDrawing> drawing;
  oBoard* realBoard = BoardObjects::NewBoardDrawing(drawing);
  TalvoTest::tDrawingPair pair;
  oSchematic* schematic = pair.Pair(drawing.get());
  oSignal* signal = new oSignal(realBoard);
  signal->SetName(QStringLiteral("S"));
  realBoard->InsertObject(signal, nullptr);
  AddContact(signal, 0, 0);
  oWire* routed = AddWire(signal, 0, 0, MM, 0, 1);
  oWire* airwire = AddWire(signal, MM, 0, 2 * MM, 0, 19);

  // The routed wire becomes an airwire; an airwire cannot go.
  EXPECT_EQ(signal->DeleteObject(routed, true, false), oSignal::DELETE_DONE);
  EXPECT_TRUE(signal->Children().Contains(routed));
  EXPECT_TRUE(routed->IsAirwire());
  EXPECT_EQ(signal->DeleteObject(airwire, true, false), oSignal::DELETE_REFUSED);
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_EQ(messages.texts.first(), "Can't backannotate this operation.\nPlease do this in the schematic!");
  EXPECT_TRUE(signal->Children().Contains(airwire));

  // The name and class of a signal whose net the partner schematic has
  // stay; other signals may change them.
  EXPECT_TRUE(signal->CanChangeProperty(PROP_NAME));
  oSheet* sheet = new oSheet(schematic);
  schematic->Sheets().Insert(sheet);
  oNet* net = new oNet(sheet);
  net->SetName(QStringLiteral("S"));
  sheet->Nets().Insert(net);
  EXPECT_FALSE(signal->CanChangeProperty(PROP_NAME));
  EXPECT_FALSE(signal->CanChangeProperty(PROP_CLASS));
  pair.Unpair();
  EXPECT_TRUE(signal->CanChangeProperty(PROP_NAME));
}

TEST_F(SignalTest, MergingAnnouncesBothNames)
{
  oSignal* keep = NewSignal("A");
  oSignal* gone = NewSignal("B");
  oWire* wire = AddWire(gone, 0, 0, MM, 0, 1);
  EXPECT_TRUE(keep->MergeFrom(gone));
  EXPECT_EQ(wire->GetParent(), keep);
  EXPECT_EQ(GraphObjectsAt(keep->Graph(), MM, 0, 1), QVector<oAny*>{wire});
  QVector<int> kinds;
  for (const tBoard::tSeen& seen : board.notifications)
    kinds.append(seen.kind);
  EXPECT_EQ(kinds, (QVector<int>{38, 35, 36}));
  EXPECT_EQ(board.notifications.last().text0, "B");
  EXPECT_EQ(board.notifications.last().text1, "A");
  EXPECT_EQ(FindOwnerSignal(wire), keep);
  EXPECT_EQ(FindOwnerSignal(keep), nullptr);
}
}  // namespace
