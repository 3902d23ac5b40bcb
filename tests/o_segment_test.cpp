// Net and bus segments: the <segment> element read and written back, the
// junction rule, the clean-up after deletions, emptiness, the bounding
// rectangle, the connection-point test and the pin-reference notifications.

#include "o_drawin.h"
#include "o_gate.h"
#include "o_instance.h"
#include "o_junction.h"
#include "o_label.h"
#include "o_pin.h"
#include "o_pinref.h"
#include "o_part.h"
#include "o_probe.h"
#include "o_segment.h"
#include "o_sheet.h"
#include "o_symbol.h"
#include "o_wire.h"
#include "parsexml.h"
#include "anyplotdevice.h"
#include "restoresettings.h"
#include "settings.h"
#include "standinobjects.h"
#include "talvorc.h"

#include <gtest/gtest.h>

#include <vector>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
constexpr int MM = 320000;

// A net or bus that records the notifications passing it.
template <bool Bus>
class tOwner : public Standin::tBox
{
public:
  explicit tOwner(oAny* parent, const QString& name) : Standin::tBox(parent), name(name) {}
  const oNet* AsNet() const override { return Bus ? nullptr : reinterpret_cast<const oNet*>(this); }
  oNet* AsNet() override { return Bus ? nullptr : reinterpret_cast<oNet*>(this); }
  const oBus* AsBus() const override { return Bus ? reinterpret_cast<const oBus*>(this) : nullptr; }
  oBus* AsBus() override { return Bus ? reinterpret_cast<oBus*>(this) : nullptr; }
  oAny* Duplicate() const override { return new tOwner(*this); }
  QString GetName() const override { return name; }
  bool Notify(tNotification& notification) override
  {
    notifications.push_back(notification.kind);
    return oAny::Notify(notification);
  }
  QString name;
  std::vector<int> notifications;
};
using tNet = tOwner<false>;
using tBus = tOwner<true>;

class tModInst : public Standin::tLeaf
{
public:
  STANDIN_KIND(ModInst)
  oAny* Duplicate() const override { return new tModInst(*this); }
};

class tPort : public Standin::tLeaf
{
public:
  STANDIN_KIND(Port)
  oAny* Duplicate() const override { return new tPort(*this); }
  void GetReferencePoint(int32_t& rx, int32_t& ry) const override
  {
    rx = x;
    ry = y;
  }
  int32_t x = 0, y = 0;
};

// A drawing with a sheet, a net "N$1", a bus "B$1", a symbol with pins A
// (at 0, 0), B (at 10 mm, 0) and S (a supply pin), a gate G$1 and two
// placed gates U1 (at the origin) and U2 (at 20 mm, 0).
struct Segment : ::testing::Test
{
  // The tests set the junction and optimising options; they are put back at the end.
  TalvoTest::tRestoreSettingsOnExit options{{"Option.AutoJunction", "Option.Optimizing"}};
  oDrawing drawing;
  oSymbol symbol;
  oGate gate;
  oPart p1, p2;
  oSheet* sheet;
  tNet* net;
  tBus* bus;
  oInstance* u1;
  oInstance* u2;
  tModInst modInst;
  tPort port;

  Segment()
  {
    tLayerAttributeTable& table = drawing.EditParameters().LayerAttributes();
    for (int layer = 1; layer <= 200; ++layer)
      table.flags[layer] = 0x0F;
    sheet = new oSheet(&drawing);
    net = new tNet(sheet, "N$1");
    sheet->AddChild(net);
    bus = new tBus(sheet, "B$1");
    sheet->AddChild(bus);
    AddPin("A", 0, PIN_DIRECTION_IO);
    AddPin("B", 10 * MM, PIN_DIRECTION_IO);
    AddPin("S", 5 * MM, PIN_DIRECTION_SUP);
    gate.Set(0, 0, 0, 0, "G$1", &symbol);
    p1.SetName("U1");
    p2.SetName("U2");
    u1 = Place(&p1, 0);
    u2 = Place(&p2, 20 * MM);
    modInst.name = "M1";
    port.name = "P";
    port.x = 30 * MM;
    cTalvoRc::Instance().SetString("Option.AutoJunction", "1");
    cTalvoRc::Instance().SetString("Option.Optimizing", "1");
  }
  ~Segment() override
  {
    delete sheet;
  }

  void AddPin(const char* name, int32_t x, int direction)
  {
    oPin* pin = new oPin(&symbol);
    pin->SetName(name);
    pin->SetPosition(x, 0);
    pin->SetDirection(direction);
    symbol.AddChild(pin);
  }
  oPin* Pin(const char* name) { return symbol.FindPin(name); }
  oInstance* Place(oPart* part, int32_t x)
  {
    oInstance* instance = new oInstance(sheet);
    instance->SetPlacement(x, 0, tRotation(), part, &gate);
    sheet->Instances().Insert(instance);
    return instance;
  }

  oSegment* NewSegment(oAny* owner)
  {
    oSegment* segment = new oSegment(owner);
    owner->AddChild(segment);
    return segment;
  }
  static oWire* AddWire(oSegment* segment, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int layer = LAYER_NETS)
  {
    oWire* wire = new oWire(segment);
    wire->Set(x1, y1, x2, y2, 48768, layer, WIRE_STYLE_CONTINUOUS);
    segment->AddChild(wire);
    return wire;
  }
  static oJunction* AddJunction(oSegment* segment, int32_t x, int32_t y)
  {
    oJunction* junction = new oJunction(segment);
    junction->Set(x, y, LAYER_NETS);
    segment->AddChild(junction);
    return junction;
  }
  oPinRef* AddPinRef(oSegment* segment, oInstance* instance, const char* pin)
  {
    oPinRef* reference = new oPinRef(segment);
    reference->Set(instance, Pin(pin));
    segment->AddChild(reference);
    return reference;
  }
  static oLabel* AddLabel(oSegment* segment)
  {
    oLabel* label = new oLabel(segment);
    label->SetProperties(0, 0, MM, 8, 0, tRotation(), LAYER_NETS, QString(), 0);
    segment->AddChild(label);
    return label;
  }
  static int Count(const oSegment* segment, bool (*test)(const oAny*))
  {
    int count = 0;
    for (oAny* child : segment->Children().ToVector())
      count += test(child) ? 1 : 0;
    return count;
  }
  static int Junctions(const oSegment* segment)
  {
    return Count(segment, [](const oAny* o) { return o->AsJunction() != nullptr; });
  }
  static int Wires(const oSegment* segment)
  {
    return Count(segment, [](const oAny* o) { return o->AsWire() != nullptr; });
  }
  static int PinRefs(const oSegment* segment)
  {
    return Count(segment, [](const oAny* o) { return o->AsPinRef() != nullptr; });
  }
};

struct tRead
{
  QStringList warnings;
  QString error;
  QString written;
};

tRead ReadSegment(oAny* owner, const QString& text)
{
  tRead result;
  cXmlReader reader(text);
  reader.readNextStartElement();
  const int before = owner->GetChildLists().first()->Count();
  XmlReadSegment(reader, owner);
  result.warnings = reader.Warnings;
  if (reader.hasError())
    result.error = reader.errorString();
  const QVector<oAny*> children = owner->GetChildLists().first()->ToVector();
  if (children.size() > before)
  {
    cXmlWriter writer(&result.written, false);
    children.last()->WriteXml(writer);
    writer.flush();
  }
  return result;
}

QString Write(const oAny* object, bool omitSpice = false)
{
  QString text;
  cXmlWriter writer(&text, false);
  writer.OmitSpice = omitSpice;
  object->WriteXml(writer);
  writer.flush();
  return text;
}
}  // namespace

// ---- the <segment> element ----

TEST_F(Segment, NetSegmentRoundTripsByteForByte)
{
  const QString text =
      "<segment>\n"
      "<wire x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\" width=\"0.1524\" layer=\"91\"/>\n"
      "<junction x=\"5\" y=\"0\"/>\n"
      "<probe x=\"1.27\" y=\"2.54\" size=\"1.778\" layer=\"89\" ratio=\"10\" rot=\"R90\" probetype=\"2\"/>\n"
      "<pinref part=\"U1\" gate=\"G$1\" pin=\"A\"/>\n"
      "<pinref part=\"U1\" gate=\"G$1\" pin=\"B\"/>\n"
      "</segment>\n";
  const tRead read = ReadSegment(net, text);
  EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
  EXPECT_TRUE(read.warnings.isEmpty()) << read.warnings.join('\n').toStdString();
  EXPECT_EQ(read.written, text);
  // Reading does not split the wire at the junction.
  const oSegment* segment = net->Children().ToVector().last()->AsSegment();
  ASSERT_TRUE(segment);
  EXPECT_EQ(Wires(segment), 1);
}

TEST_F(Segment, ReaderWarnsAboutAttributesAndUnknownChildren)
{
  const tRead read = ReadSegment(net, "<segment width=\"1\"><frob/><wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" "
                                      "width=\"0\" layer=\"91\"/></segment>");
  EXPECT_TRUE(read.error.isEmpty());
  ASSERT_EQ(read.warnings.size(), 2);
  EXPECT_TRUE(read.warnings[0].contains("unknown attribute 'width' in tag <segment>"));
  EXPECT_TRUE(read.warnings[1].contains("skipped unexpected tag <frob>"));
  EXPECT_TRUE(read.written.contains("<wire"));
}

TEST_F(Segment, PinReferenceInBusSegmentStopsReadingButKeepsTheSegment)
{
  const tRead read = ReadSegment(bus, "<segment><wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" width=\"0\" layer=\"92\"/>"
                                      "<pinref part=\"U1\" gate=\"G$1\" pin=\"A\"/></segment>");
  EXPECT_EQ(read.error, "tag 'pinref' is only valid for net segments.");
  EXPECT_EQ(read.written, "<segment>\n<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" width=\"0\" layer=\"92\"/>\n"
                          "</segment>\n");
}

TEST_F(Segment, ResultLabelsAreNotWrittenAndCanBeRemoved)
{
  oSegment* segment = NewSegment(net);
  AddWire(segment, 0, 0, MM, 0);
  AddLabel(segment);
  oLabel* result = AddLabel(segment);
  result->SetFixedText("1.5V");  // a simulation result
  const QString written = Write(segment);
  EXPECT_TRUE(written.startsWith("<segment>\n<wire x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\" width=\"0.1524\" "
                                 "layer=\"91\"/>\n<label "))
      << written.toStdString();
  EXPECT_EQ(written.count("<label "), 1) << written.toStdString();
  EXPECT_EQ(segment->FindResultLabel(), result);
  segment->RemoveResultLabels();
  EXPECT_EQ(segment->FindResultLabel(), nullptr);
  EXPECT_TRUE(segment->HasLabel());
  EXPECT_EQ(segment->Children().Count(), 2);
}

// ---- the junction rule ----

TEST_F(Segment, ThreeWiresGetOneJunction)
{
  for (int mode : {JUNCTION_ADD_ONLY, JUNCTION_UPDATE})
  {
    oSegment* segment = NewSegment(net);
    AddWire(segment, 0, 0, MM, 0);
    AddWire(segment, MM, 0, 2 * MM, 0);
    AddWire(segment, MM, 0, MM, MM);
    EXPECT_EQ(segment->UpdateJunction(MM, 0, mode, true), 4) << mode;
    EXPECT_EQ(Junctions(segment), 1) << mode;
    EXPECT_EQ(segment->UpdateJunction(MM, 0, mode, true), 4) << mode;
    EXPECT_EQ(Junctions(segment), 1) << mode;
  }
}

TEST_F(Segment, JunctionOfTwoWiresGoesOrStaysByModeAndSetting)
{
  struct tCase
  {
    int mode;
    const char* setting;
    int junctionsAfter;
    int answer;
  };
  const tCase cases[] = {
      {JUNCTION_UPDATE, "1", 0, 2},      {JUNCTION_REMOVE_ONLY, "1", 0, 2}, {JUNCTION_ADD_ONLY, "1", 1, 3},
      {JUNCTION_UPDATE, "0", 1, 3},      {JUNCTION_REMOVE_ONLY, "0", 1, 3}, {JUNCTION_ADD_ONLY, "0", 1, 3},
  };
  for (const tCase& c : cases)
  {
    cTalvoRc::Instance().SetString("Option.AutoJunction", c.setting);
    oSegment* segment = NewSegment(net);
    AddWire(segment, 0, 0, MM, 0);
    AddWire(segment, MM, 0, MM, MM);
    AddJunction(segment, MM, 0);
    EXPECT_EQ(segment->UpdateJunction(MM, 0, c.mode, true), c.answer) << c.mode << c.setting;
    EXPECT_EQ(Junctions(segment), c.junctionsAfter) << c.mode << c.setting;
  }
}

TEST_F(Segment, PinReferenceCountsOnlyBelowThreeWireEnds)
{
  oSegment* segment = NewSegment(net);
  // A wire from pin A (0, 0) to (5 mm, 0), where two other wires end.
  AddWire(segment, 0, 0, 5 * MM, 0);
  AddWire(segment, 5 * MM, 0, 5 * MM, MM);
  AddWire(segment, 5 * MM, 0, 5 * MM, -MM);
  AddPinRef(segment, u1, "A");
  cTalvoRc::Instance().SetString("Option.AutoJunction", "0");
  EXPECT_EQ(segment->UpdateJunction(0, 0, JUNCTION_ADD_ONLY, true), 2);
  EXPECT_EQ(segment->UpdateJunction(5 * MM, 0, JUNCTION_ADD_ONLY, true), 3);
  // Pin S (5 mm, 0) at the meeting point: three wire ends already.
  AddPinRef(segment, u1, "S");
  EXPECT_EQ(segment->UpdateJunction(5 * MM, 0, JUNCTION_ADD_ONLY, true), 3);
}

TEST_F(Segment, PasteModePlacesJunctionAtLonePinEvenWithSettingOff)
{
  cTalvoRc::Instance().SetString("Option.AutoJunction", "0");
  oSegment* segment = NewSegment(net);
  AddWire(segment, 0, 0, MM, 0);
  AddPinRef(segment, u2, "A");  // at (20 mm, 0), no wire there
  EXPECT_EQ(segment->UpdateJunction(20 * MM, 0, JUNCTION_PASTE, true), 2);
  EXPECT_EQ(Junctions(segment), 1);
  EXPECT_EQ(cTalvoRc::Instance().GetInt("Option.AutoJunction", 1, false), 0);
}

// ---- deleting ----

TEST_F(Segment, DeletingTheOnlyWireBetweenTwoPinsRemovesEverything)
{
  oSegment* segment = NewSegment(net);
  oWire* wire = AddWire(segment, 0, 0, 10 * MM, 0);
  AddPinRef(segment, u1, "A");
  AddPinRef(segment, u1, "B");
  AddLabel(segment);
  oProbe* probe = new oProbe(segment);
  probe->SetPlacement(MM, MM, MM, 8, 1, tRotation(), 89);
  segment->AddChild(probe);

  EXPECT_TRUE(segment->DeleteObject(wire));
  EXPECT_EQ(segment->Children().Count(), 0);
  EXPECT_FALSE(net->Children().Contains(segment));
  EXPECT_FALSE(sheet->Children().Contains(net));
  // The removals went through the drawing: the pin references announced
  // their removal.
  EXPECT_EQ(std::count(net->notifications.begin(), net->notifications.end(), 31), 2);
}

TEST_F(Segment, PinReferenceStaysWhileAnotherWireTouchesIt)
{
  oSegment* segment = NewSegment(net);
  oWire* first = AddWire(segment, 0, 0, 5 * MM, 0);
  AddWire(segment, 0, 0, 0, 5 * MM);
  AddWire(segment, 0, 5 * MM, 10 * MM, 0);
  AddPinRef(segment, u1, "A");
  AddPinRef(segment, u1, "B");
  EXPECT_TRUE(segment->DeleteObject(first));
  EXPECT_EQ(PinRefs(segment), 2);
  EXPECT_TRUE(net->Children().Contains(segment));
}

TEST_F(Segment, DeletingAJunctionJoinsCollinearWiresEvenWithOptimizingOff)
{
  cTalvoRc::Instance().SetString("Option.Optimizing", "0");
  oSegment* segment = NewSegment(net);
  AddWire(segment, 0, 0, 5 * MM, 0);
  AddWire(segment, 5 * MM, 0, 10 * MM, 0);
  oJunction* junction = AddJunction(segment, 5 * MM, 0);
  AddPinRef(segment, u1, "A");
  AddPinRef(segment, u1, "B");
  EXPECT_TRUE(segment->DeleteObject(junction));
  ASSERT_EQ(Wires(segment), 1);
  const oWire* wire = segment->Children().First()->AsWire();
  ASSERT_TRUE(wire);
  EXPECT_EQ(wire->GetLength(), 10.0 * MM);
  EXPECT_EQ(cTalvoRc::Instance().GetInt("Option.Optimizing", 1, false), 0);
}

TEST_F(Segment, WiresAreNotJoinedAtAJunctionThatStays)
{
  oSegment* segment = NewSegment(net);
  AddWire(segment, 0, 0, 5 * MM, 0);
  AddWire(segment, 5 * MM, 0, 10 * MM, 0);
  AddJunction(segment, 5 * MM, 0);
  segment->Optimize(cBitSet{LAYER_NETS});
  EXPECT_EQ(Wires(segment), 2);
}

TEST_F(Segment, DeletingAWireRemovesTheSupplyPinReferenceItLeavesAlone)
{
  net->name = "S";  // the supply pin's name
  oSegment* segment = NewSegment(net);
  // From the supply pin S (5 mm, 0) to pin B (10 mm, 0), and on from B.
  oWire* fromSupply = AddWire(segment, 5 * MM, 0, 10 * MM, 0);
  AddWire(segment, 10 * MM, 0, 10 * MM, 5 * MM);
  AddPinRef(segment, u1, "S");
  AddPinRef(segment, u1, "B");
  segment->DeleteObject(fromSupply);
  EXPECT_EQ(PinRefs(segment), 1);
  EXPECT_EQ(segment->FindPinRefAt(10 * MM, 0)->GetPin(), Pin("B"));
}

// ---- emptiness, rectangle, uses ----

TEST_F(Segment, EmptinessCountsReferencesAndLabels)
{
  oSegment* two = NewSegment(net);
  AddPinRef(two, u1, "A");
  AddPinRef(two, u1, "B");
  EXPECT_FALSE(two->Empty(0));

  oSegment* one = NewSegment(net);
  AddPinRef(one, u1, "A");
  for (int i = 0; i < 3; ++i)
    AddLabel(one);
  EXPECT_TRUE(one->Empty(0));
  EXPECT_FALSE(one->Empty(1));

  oSegment* none = NewSegment(net);
  EXPECT_TRUE(none->Empty(0));
  EXPECT_TRUE(none->Empty(1));
}

TEST_F(Segment, SegmentWithoutWiresBoundsItsFirstPinPoint)
{
  oSegment* segment = NewSegment(net);
  AddPinRef(segment, u2, "A");  // (20 mm, 0)
  AddPinRef(segment, u2, "B");  // (30 mm, 0): not considered
  const tRect rect = segment->GetBoundingRect();
  EXPECT_EQ(rect, tRect(20 * MM - SEGMENT_PIN_MARGIN, -SEGMENT_PIN_MARGIN, 20 * MM + SEGMENT_PIN_MARGIN,
                        SEGMENT_PIN_MARGIN));
  oSegment* wired = NewSegment(net);
  AddWire(wired, 0, 0, MM, 0);
  AddPinRef(wired, u2, "A");
  EXPECT_LT(wired->GetBoundingRect().x2, 20 * MM);
}

TEST_F(Segment, NearestPointPrefersTheFirstOfEquallyNearCandidates)
{
  oSegment* segment = NewSegment(net);
  AddWire(segment, 0, 0, 10 * MM, 0);
  AddJunction(segment, 5 * MM, 0);
  EXPECT_EQ(segment->FindNearestPoint(tPoint{5 * MM, MM}), (tPoint{5 * MM, 0}));
  EXPECT_EQ(segment->FindNearestPoint(tPoint{-MM, -MM}), (tPoint{0, 0}));
  oSegment* empty = NewSegment(net);
  EXPECT_EQ(empty->FindNearestPoint(tPoint{7, 8}), (tPoint{7, 8}));
}

TEST_F(Segment, LookupsFindWiresJunctionsAndReferences)
{
  oSegment* segment = NewSegment(net);
  oWire* wire = AddWire(segment, 0, 0, 10 * MM, 10 * MM);
  oPinRef* a = AddPinRef(segment, u1, "A");
  EXPECT_EQ(segment->FindWireOrJunctionAt(3 * MM, 3 * MM), wire);
  EXPECT_EQ(segment->FindWireOrJunctionAt(3 * MM, 4 * MM), nullptr);
  EXPECT_EQ(segment->FindPinRef(u1, Pin("A")), a);
  EXPECT_EQ(segment->FindPinRef(u2, Pin("A")), nullptr);
  EXPECT_EQ(segment->FindPinRefAt(0, 0), a);
  EXPECT_EQ(segment->CountPinRefsAt(0, 0), 1);
  EXPECT_FALSE(segment->HasSupplyPin());
  AddPinRef(segment, u1, "S");
  EXPECT_TRUE(segment->HasSupplyPin());
  EXPECT_EQ(segment->GetName(), "N$1");
  EXPECT_EQ(segment->GetNet(), net->AsNet());
  EXPECT_EQ(segment->GetBus(), nullptr);
}

// ---- connection points ----

TEST_F(Segment, ConnectionPointTestLooksAtTheReferences)
{
  oSegment* segment = NewSegment(net);
  AddWire(segment, 0, 0, 10 * MM, 0);
  AddPinRef(segment, u1, "A");
  AddPinRef(segment, u1, "B");
  EXPECT_TRUE(segment->HasConnectionAt(10 * MM, 0, LAYER_NETS, 0));
  EXPECT_FALSE(segment->HasConnectionAt(10 * MM, 0, LAYER_NETS, 1));
  EXPECT_FALSE(segment->HasConnectionAt(5 * MM, 0, LAYER_NETS, 0));
  EXPECT_TRUE(segment->HasConnectionAt(0, 0, LAYER_NETS, 0));
}

TEST_F(Segment, UsesAsksForAnotherChildAtTheReferencePoint)
{
  oSegment* segment = NewSegment(net);
  oPinRef* a = AddPinRef(segment, u1, "A");
  EXPECT_FALSE(segment->Uses(a, false));
  AddWire(segment, 0, 0, 0, MM, 94);  // not a net wire
  EXPECT_FALSE(segment->Uses(a, false));
  AddWire(segment, 0, MM, 0, 0);
  EXPECT_TRUE(segment->Uses(a, false));
}

// ---- hooks ----

TEST_F(Segment, InsertingThroughTheDrawingNotifiesAndSplitsWires)
{
  oSegment* segment = NewSegment(net);
  AddWire(segment, 0, 0, 10 * MM, 0);
  oPinRef* reference = new oPinRef(segment);
  reference->Set(u1, Pin("A"));
  segment->InsertObject(reference);
  oJunction* junction = new oJunction(segment);
  junction->Set(5 * MM, 0, LAYER_NETS);
  segment->InsertObject(junction);
  EXPECT_EQ(Wires(segment), 2);
  oPortRef* port = new oPortRef(segment);
  port->Set(&modInst, &this->port);
  segment->InsertObject(port);
  segment->RemoveChild(port, true);
  EXPECT_EQ(net->notifications, (std::vector<int>{30, 33, 34}));
}

namespace
{
class tLineDevice : public AnyPlotDevice
{
public:
  void WideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t, int) override
  {
    points.push_back(tPoint{x1, y1});
    points.push_back(tPoint{x2, y2});
  }
  using AnyPlotDevice::WideLine;
  std::vector<tPoint> points;
};
}  // namespace

TEST_F(Segment, DrawingHandsThePinsToTheirInstancePlacement)
{
  oSegment* segment = NewSegment(net);
  AddPinRef(segment, u2, "B");  // pin at (10 mm, 0) of a gate placed at (20 mm, 0)
  tLineDevice device;
  segment->DrawWithParameters(&device, tTransform());
  EXPECT_NE(std::find(device.points.begin(), device.points.end(), (tPoint{30 * MM, 0})), device.points.end());
}

TEST_F(Segment, DeletingAJunctionJoinsTheCollinearWiresBesideAThirdWire)
{
  oSegment* segment = NewSegment(net);
  AddWire(segment, 0, 0, 5 * MM, 0);
  AddWire(segment, 5 * MM, 0, 10 * MM, 0);
  AddWire(segment, 5 * MM, 0, 5 * MM, 5 * MM);
  oJunction* junction = AddJunction(segment, 5 * MM, 0);
  AddPinRef(segment, u1, "A");
  AddPinRef(segment, u1, "B");
  EXPECT_TRUE(segment->DeleteObject(junction));
  EXPECT_EQ(Wires(segment), 2);
  // Elsewhere a third wire still keeps two pieces apart.
  oSegment* other = NewSegment(net);
  AddWire(other, 0, 20 * MM, 5 * MM, 20 * MM);
  AddWire(other, 5 * MM, 20 * MM, 10 * MM, 20 * MM);
  AddWire(other, 5 * MM, 20 * MM, 5 * MM, 25 * MM);
  other->Optimize(cBitSet{LAYER_NETS});
  EXPECT_EQ(Wires(other), 3);
}
