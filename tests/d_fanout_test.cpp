#include "d_fanout.h"

#include "drawingtext.h"
#include "messagerecorder.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_signal.h"
#include "o_wire.h"
#include "optionvalues.h"
#include "restore.h"
#include "router.h"
#include "settings.h"
#include "qtprint.h"
#include "testcommandhost.h"
#include "units.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
constexpr int MM = INTERNAL_PER_MM;

// R1 with its SMD 2 in signal A, whose Top wire runs to the right; signal F
// crosses that SMD on Top; signal B has an airwire 2 mm above A's wire; C
// a Bottom wire half a millimetre above D's airwire; E a via alone.
const char* const FanoutBoard =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n"
    "<talvo version=\"9.5.1\">\n"
    "<drawing>\n"
    "<grid distance=\"1\" unitdist=\"mm\" unit=\"mm\" style=\"lines\" multiple=\"1\" display=\"no\" "
    "altdistance=\"0.5\" altunitdist=\"mm\" altunit=\"mm\"/>\n"
    "<layers>\n"
    "<layer number=\"1\" name=\"Top\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "<layer number=\"16\" name=\"Bottom\" color=\"1\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "<layer number=\"17\" name=\"Pads\" color=\"2\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "<layer number=\"18\" name=\"Vias\" color=\"2\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "<layer number=\"19\" name=\"Unrouted\" color=\"6\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "<layer number=\"20\" name=\"Dimension\" color=\"15\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "<layer number=\"21\" name=\"tPlace\" color=\"7\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "</layers>\n"
    "<board>\n"
    "<plain>\n"
    "<wire x1=\"0\" y1=\"0\" x2=\"60\" y2=\"0\" width=\"0\" layer=\"20\"/>\n"
    "</plain>\n"
    "<libraries>\n"
    "<library name=\"rcl\">\n"
    "<packages>\n"
    "<package name=\"R0805\">\n"
    "<smd name=\"1\" x=\"-0.95\" y=\"0\" dx=\"1.3\" dy=\"1.5\" layer=\"1\"/>\n"
    "<smd name=\"2\" x=\"0.95\" y=\"0\" dx=\"1.3\" dy=\"1.5\" layer=\"1\"/>\n"
    "</package>\n"
    "</packages>\n"
    "</library>\n"
    "</libraries>\n"
    "<elements>\n"
    "<element name=\"R1\" library=\"rcl\" package=\"R0805\" value=\"10k\" x=\"10\" y=\"15\"/>\n"
    "</elements>\n"
    "<signals>\n"
    "<signal name=\"A\">\n"
    "<contactref element=\"R1\" pad=\"2\"/>\n"
    "<wire x1=\"10.95\" y1=\"15\" x2=\"20\" y2=\"15\" width=\"0.254\" layer=\"1\"/>\n"
    "</signal>\n"
    "<signal name=\"B\">\n"
    "<wire x1=\"15\" y1=\"17\" x2=\"25\" y2=\"17\" width=\"0\" layer=\"19\"/>\n"
    "</signal>\n"
    "<signal name=\"C\">\n"
    "<wire x1=\"30\" y1=\"30.5\" x2=\"40\" y2=\"30.5\" width=\"0.254\" layer=\"16\"/>\n"
    "</signal>\n"
    "<signal name=\"D\">\n"
    "<wire x1=\"30\" y1=\"30\" x2=\"40\" y2=\"30\" width=\"0\" layer=\"19\"/>\n"
    "</signal>\n"
    "<signal name=\"E\">\n"
    "<via x=\"50\" y=\"10\" extent=\"1-16\" drill=\"0.4\"/>\n"
    "</signal>\n"
    "<signal name=\"F\">\n"
    "<wire x1=\"10.95\" y1=\"10\" x2=\"10.95\" y2=\"20\" width=\"0.254\" layer=\"1\"/>\n"
    "</signal>\n"
    "</signals>\n"
    "</board>\n"
    "</drawing>\n"
    "</talvo>\n";

// Stands in for the routing engine: records what it is asked to fan out.
class cRecordingRouter : public iRouter
{
 public:
  cRecordingRouter(QStringList& log, bool answer) : m_Log(log), m_Answer(answer) {}
  void SetDesignChanged() override { m_Log << "changed"; }
  bool FanoutDevice(const QVector<oElement*>& elements, oDrawing*) override
  {
    for (oElement* element : elements)
      m_Log << "device:" + element->GetName();
    return m_Answer;
  }
  bool FanoutSignal(const QVector<oSignal*>& signalList, oDrawing*) override
  {
    for (oSignal* signal : signalList)
      m_Log << "signal:" + signal->GetName();
    return m_Answer;
  }

 private:
  QStringList& m_Log;
  bool m_Answer;
};

using TalvoTest::PixelX;
using TalvoTest::PixelY;

// The board in a test editor (10 pixels per millimetre) whose FANOUT
// reaches the recording router.
struct tFanoutFixture
{
  tFanoutFixture() : loaded(TalvoTest::DrawingFromText(QString::fromLatin1(FanoutBoard), "fanout.brd"))
  {
    EXPECT_TRUE(loaded.drawing) << loaded.report.toStdString();
    drawing = loaded.drawing.get();
    drawing->RefreshLayerParameters();
    drawing->EditParameters().SetCurrentLayer(1);
    host.drawing = drawing;
    host.device.SetViewFields(0, 1000, 10.0 / MM, -10.0 / MM);
    host.visible = tRect(0, 0, 100 * MM, 100 * MM);
    host.make = [this](int code) -> cCommand* {
      return code == 58 ? new cCmdFanout(std::make_unique<cRecordingRouter>(log, answer)) : nullptr;
    };
    before = TalvoTest::DrawingToText(*drawing);
  }
  ~tFanoutFixture() { SetFanoutModeOverride(QString()); }
  void Press(double x, double y)
  {
    host.queue.Add(cEvent::Mouse(MOUSE_PRESS, MOUSE_LEFT, MOUSE_LEFT, PixelX(x), PixelY(y), 0));
    host.Run();
  }
  cCmdFanout* Command() { return dynamic_cast<cCmdFanout*>(host.running.get()); }
  int Mode() { return drawing->EditParameters().RoutingOptions().fanoutMode; }
  int Direction() { return drawing->EditParameters().RoutingOptions().fanoutViaPlacement; }
  // The log without the design-changed notes.
  QStringList Fanouts() const
  {
    QStringList fanouts = log;
    fanouts.removeAll("changed");
    return fanouts;
  }

  TalvoTest::tRestoreOnExit<bool> groupDefault{g_GroupDefault, false};
  TalvoTest::tMessageRecorder messages;
  TalvoTest::tLoadedDrawing loaded;
  oDrawing* drawing = nullptr;
  TalvoTest::cTestCommandHost host;
  QStringList log;
  bool answer = true;
  QString before;
};

// Names typed after the mode words are fanned out at the end of the
// statement; the words set the mode and the direction kept in the drawing.
TEST(Fanout, NamesAreFannedOutAtTheEndOfTheStatement)
{
  tFanoutFixture f;
  f.host.Type("FANOUT Signal a;");
  EXPECT_EQ(f.Fanouts(), QStringList({"signal:A"}));
  EXPECT_EQ(f.Mode(), 1);
  EXPECT_EQ(f.host.running, nullptr);

  f.log.clear();
  f.host.Type("FANOUT device IN r1");
  EXPECT_EQ(f.Fanouts(), QStringList({"device:R1"}));
  EXPECT_EQ(f.Mode(), 0);
  EXPECT_EQ(f.Direction(), 1);
  ASSERT_NE(f.Command(), nullptr);
  EXPECT_EQ(f.Command()->PendingDevice(), nullptr);

  // Only the direction changes.
  f.log.clear();
  f.host.Type("FANOUT Alternate;");
  EXPECT_EQ(f.Direction(), 2);
  EXPECT_EQ(f.Mode(), 0);
  EXPECT_TRUE(f.Fanouts().isEmpty());
  EXPECT_TRUE(f.messages.texts.isEmpty());
  EXPECT_EQ(TalvoTest::DrawingToText(*f.drawing), f.before);
}

struct tNameCase
{
  const char* line;
  int mode;
  QString message;
};

// A name that is not found ends the statement with its message and fans
// out nothing.
TEST(Fanout, UnknownNames)
{
  const std::vector<tNameCase> cases = {
      {"FANOUT Device U7;", 0, "Device U7 not found"},
      {"FANOUT Signal Nope R1;", 1, "Signal Nope not found"},
      {"FANOUT Foo;", 2, "Unknown argument Foo to fanout command"},
  };
  for (const tNameCase& c : cases)
  {
    SCOPED_TRACE(c.line);
    tFanoutFixture f;
    f.drawing->EditParameters().RoutingOptions().fanoutMode = c.mode;
    f.host.Type(c.line);
    EXPECT_EQ(f.messages.texts, QStringList({c.message}));
    EXPECT_TRUE(f.Fanouts().isEmpty());
  }
}

struct tClickCase
{
  const char* name;
  int currentLayer;
  bool hideD;
  double x;
  double y;
  QStringList fanouts;
};

// In signal mode a click finds contacts and vias of the current layer
// first, then its wires, then the nearest airwire, then the copper of the
// other layers.
TEST(Fanout, WhatASignalClickFinds)
{
  const std::vector<tClickCase> cases = {
      {"the SMD wins over a wire on the same spot", 1, false, 10.95, 15.5, {"signal:A"}},
      {"a wire on the current layer wins over an airwire", 1, false, 15, 15.1, {"signal:A"}},
      {"the airwire when the wire is on another layer", 16, false, 15, 15.1, {"signal:B"}},
      {"an airwire within 20 pixels wins over other layers", 1, false, 35, 30.5, {"signal:D"}},
      {"hidden airwires are never chosen", 1, true, 35, 30.5, {"signal:C"}},
      {"a via", 1, false, 50, 10.3, {"signal:E"}},
      {"nothing", 1, false, 70, 70, {}},
  };
  for (const tClickCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    tFanoutFixture f;
    f.drawing->EditParameters().RoutingOptions().fanoutMode = 1;
    f.drawing->EditParameters().SetCurrentLayer(c.currentLayer);
    f.drawing->GetBoard()->FindSignal("D")->SetAirwiresHiddenDirect(c.hideD);
    f.host.Type("FANOUT");
    f.Press(c.x, c.y);
    EXPECT_EQ(f.Fanouts(), c.fanouts);
    EXPECT_EQ(f.host.statusDetail,
              QString("Left-Click on airwire, wire, pad, or via to fanout the signal's pins."));
  }
}

// In device mode a click picks the element; the context menu's one-shot
// override is used by the next click only.
TEST(Fanout, DeviceClicksAndTheOneShotOverride)
{
  tFanoutFixture f;
  f.host.Type("FANOUT");
  EXPECT_EQ(f.host.statusDetail, QString("Left-Click on device to fanout the device's pins."));
  f.Press(10, 15);
  EXPECT_EQ(f.Fanouts(), QStringList({"device:R1"}));

  f.log.clear();
  SetFanoutModeOverride("Fanout Signal");
  EXPECT_EQ(FanoutModeOverride(), 1);
  f.Press(15, 15);
  EXPECT_EQ(f.Fanouts(), QStringList({"signal:A"}));
  EXPECT_EQ(FanoutModeOverride(), -1);
  EXPECT_EQ(f.Mode(), 0);

  SetFanoutModeOverride("Fanout Device");
  EXPECT_EQ(FanoutModeOverride(), 0);
  SetFanoutModeOverride("fanout signal");
  EXPECT_EQ(FanoutModeOverride(), -1);
  EXPECT_EQ(TalvoTest::DrawingToText(*f.drawing), f.before);
}

// A fanout the router reports as failed only sounds the bell; so does every
// fanout of the FANOUT the factory makes, which has no router in this
// program.
TEST(Fanout, FailedFanoutsBeep)
{
  tFanoutFixture f;
  f.answer = false;
  f.host.Type("FANOUT R1;");
  EXPECT_EQ(f.Fanouts(), QStringList({"device:R1"}));
  EXPECT_EQ(f.messages.beeps, 1);
  EXPECT_TRUE(f.messages.texts.isEmpty());

  f.host.make = nullptr;
  f.host.Type("FANOUT R1");
  ASSERT_NE(f.Command(), nullptr);
  EXPECT_EQ(f.messages.beeps, 2);
  f.Press(10, 15);
  EXPECT_EQ(f.messages.beeps, 3);
  EXPECT_TRUE(f.messages.texts.isEmpty());
}

// The toolbar's third mode runs AUTO bga next and leaves the mode at 0.
TEST(Fanout, BgaModeStartsAuto)
{
  tFanoutFixture f;
  f.host.Type("FANOUT");
  f.log.clear();
  f.drawing->EditParameters().RoutingOptions().fanoutMode = 2;
  f.host.queue.Add(cEvent(EV_PARAMETERS_CHANGED));
  f.host.Run();
  EXPECT_EQ(f.Mode(), 0);
  EXPECT_EQ(f.log, QStringList({"changed"}));
  // AUTO is not part of this program: the factory says so.
  EXPECT_EQ(f.messages.texts, QStringList({"Auto: not available in this program"}));
}

// FANOUT runs only in a board, on a copper layer it can make current.
TEST(Fanout, BeginChecks)
{
  {
    tFanoutFixture f;
    f.drawing->EditParameters().SetCurrentLayer(21);
    f.host.Type("FANOUT");
    ASSERT_NE(f.Command(), nullptr);
    EXPECT_EQ(f.drawing->EditParameters().GetLayer(), 1);
  }
  {
    tFanoutFixture f;
    f.drawing->EditParameters().SetCurrentLayer(21);
    f.drawing->EditParameters().LayerAttributes().flags[1] = 0;
    f.drawing->EditParameters().LayerAttributes().flags[16] = 0;
    f.host.Type("FANOUT R1;");
    EXPECT_EQ(f.host.running, nullptr);
    EXPECT_EQ(f.messages.texts, QStringList({"Can't activate Route layers!"}));
    EXPECT_TRUE(f.Fanouts().isEmpty());
  }
  TalvoTest::tMessageRecorder messages;
  oDrawing drawing;
  drawing.InitNewDrawing("x", 2);
  TalvoTest::cTestCommandHost host;
  host.drawing = &drawing;
  host.Type("FANOUT;");
  EXPECT_EQ(host.running, nullptr);
  EXPECT_EQ(messages.texts, QStringList({"The Fanout command can only be used in a board!"}));
}

// Copper is hit within 5 pixels of its edge, inside or on the border.
TEST(Fanout, HitsWidenedCopper)
{
  tFanoutFixture f;
  f.host.Type("FANOUT");
  cCmdFanout* command = f.Command();
  ASSERT_NE(command, nullptr);
  oWire* wire = nullptr;
  for (oAny* object : f.drawing->GetBoard()->FindSignal("A")->Children().Items())
    if (object && object->AsWire())
      wire = object->AsWire();
  ASSERT_NE(wire, nullptr);
  const int32_t edge = 15 * MM + wire->GetWidth() / 2 + MM / 2;
  EXPECT_TRUE(command->HitsObjectOnLayer(wire, {15 * MM, edge}, 1));
  EXPECT_FALSE(command->HitsObjectOnLayer(wire, {15 * MM, edge + 1}, 1));
  EXPECT_FALSE(command->HitsObjectOnLayer(wire, {15 * MM, 15 * MM}, 16));
}
}  // namespace
