#include "d_lock.h"

#include "drawingtext.h"
#include "messagerecorder.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_attribute.h"
#include "o_element.h"
#include "o_group.h"
#include "o_library.h"
#include "o_package.h"
#include "o_polygon.h"
#include "o_signal.h"
#include "o_via.h"
#include "o_wire.h"
#include "optionvalues.h"
#include "restore.h"
#include "qtprint.h"
#include "testcommandhost.h"
#include "undofixture.h"
#include "units.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int MM = INTERNAL_PER_MM;

// Two resistors joined by signal N$1 (a wire on Top, a wire on Bottom, a via
// and a polygon), a plain text and a hole.
const char* const LockBoard =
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
    "<layer number=\"25\" name=\"tNames\" color=\"7\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "<layer number=\"51\" name=\"tDocu\" color=\"7\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "</layers>\n"
    "<board>\n"
    "<plain>\n"
    "<wire x1=\"0\" y1=\"0\" x2=\"60\" y2=\"0\" width=\"0\" layer=\"20\"/>\n"
    "<text x=\"2\" y=\"40\" size=\"1.778\" layer=\"21\">Lock test</text>\n"
    "<hole x=\"55\" y=\"40\" drill=\"3\"/>\n"
    "</plain>\n"
    "<libraries>\n"
    "<library name=\"rcl\">\n"
    "<packages>\n"
    "<package name=\"R0805\">\n"
    "<smd name=\"1\" x=\"-0.95\" y=\"0\" dx=\"1.3\" dy=\"1.5\" layer=\"1\"/>\n"
    "<smd name=\"2\" x=\"0.95\" y=\"0\" dx=\"1.3\" dy=\"1.5\" layer=\"1\"/>\n"
    "<wire x1=\"-0.41\" y1=\"0.635\" x2=\"0.41\" y2=\"0.635\" width=\"0.1524\" layer=\"51\"/>\n"
    "</package>\n"
    "</packages>\n"
    "</library>\n"
    "</libraries>\n"
    "<elements>\n"
    "<element name=\"R1\" library=\"rcl\" package=\"R0805\" value=\"10k\" x=\"10\" y=\"15\" smashed=\"yes\">\n"
    "<attribute name=\"NAME\" x=\"10\" y=\"17\" size=\"1\" layer=\"25\"/>\n"
    "</element>\n"
    "<element name=\"R2\" library=\"rcl\" package=\"R0805\" value=\"22k\" x=\"40\" y=\"15\" smashed=\"yes\"/>\n"
    "</elements>\n"
    "<signals>\n"
    "<signal name=\"N$1\">\n"
    "<contactref element=\"R1\" pad=\"2\"/>\n"
    "<contactref element=\"R2\" pad=\"1\"/>\n"
    "<wire x1=\"10.95\" y1=\"15\" x2=\"25\" y2=\"15\" width=\"0.254\" layer=\"1\"/>\n"
    "<wire x1=\"25\" y1=\"15\" x2=\"39.05\" y2=\"15\" width=\"0.254\" layer=\"16\"/>\n"
    "<via x=\"32\" y=\"22\" extent=\"1-16\" drill=\"0.4\"/>\n"
    "<polygon width=\"0.254\" layer=\"16\">\n"
    "<vertex x=\"20\" y=\"25\"/>\n"
    "<vertex x=\"30\" y=\"25\"/>\n"
    "<vertex x=\"30\" y=\"30\"/>\n"
    "<vertex x=\"20\" y=\"30\"/>\n"
    "</polygon>\n"
    "</signal>\n"
    "</signals>\n"
    "</board>\n"
    "</drawing>\n"
    "</talvo>\n";

using TalvoTest::PixelX;
using TalvoTest::PixelY;

// The board in a test editor whose undo handler records; LOCK comes from
// the command factory.
struct tLockFixture
{
  explicit tLockFixture(const char* text = LockBoard)
      : loaded(TalvoTest::DrawingFromText(QString::fromLatin1(text), "lock.brd")), drawing(Loaded()),
        undo(*drawing)
  {
    drawing->RefreshLayerParameters();
    host.drawing = drawing;
    host.handler = &undo.handler;
    host.device.SetViewFields(0, 1000, 10.0 / MM, -10.0 / MM);
    host.visible = tRect(0, 0, 100 * MM, 100 * MM);
    before = Text();
  }
  oDrawing* Loaded()
  {
    EXPECT_TRUE(loaded.drawing) << loaded.report.toStdString();
    return loaded.drawing.get();
  }
  QString Text() const { return TalvoTest::DrawingToText(*drawing); }
  oBoard* Board() { return drawing->GetBoard(); }
  oSignal* Signal() { return Board()->FindSignal("N$1"); }
  // The wire of the signal on the layer.
  oWire* Wire(int layer)
  {
    for (oAny* object : Signal()->Children().Items())
      if (object && object->AsWire() && object->GetLayer() == layer)
        return object->AsWire();
    return nullptr;
  }
  oAny* Find(bool (*kind)(oAny*))
  {
    for (oAny* object : Signal()->Children().Items())
      if (object && kind(object))
        return object;
    return nullptr;
  }
  oAny* Via()
  {
    return Find([](oAny* object) { return object->AsVia() != nullptr; });
  }
  oAny* Polygon()
  {
    return Find([](oAny* object) { return object->AsPolygon() != nullptr; });
  }
  void Press(int button, double x, double y, uint32_t modifiers = 0)
  {
    host.queue.Add(cEvent::Mouse(MOUSE_PRESS, button, button, PixelX(x), PixelY(y), modifiers));
    host.Run();
  }
  cCmdLock* Command() { return dynamic_cast<cCmdLock*>(host.running.get()); }

  TalvoTest::tRestoreOnExit<bool> groupDefault{g_GroupDefault, false};
  TalvoTest::tRestoreOnExit<bool> toggleCtrl{g_ToggleCtrlForGroupSelectionAndContextMenu, false};
  TalvoTest::tMessageRecorder messages;
  TalvoTest::tWindowRecorder window;
  TalvoTest::tLoadedDrawing loaded;
  oDrawing* drawing;
  TalvoTest::tUndoRecording undo;
  TalvoTest::cTestCommandHost host;
  QString before;
};

// The name of the last step recorded.
QString LastStep(const cUndoHandler& handler)
{
  const tUndoStep* step = handler.GetStep(handler.GetPosition() - 1);
  return step ? step->entry.section(QLatin1Char('\t'), 1, 1) : QString();
}

// The texts that reached the status line.
std::vector<std::string> StatusTexts(const TalvoTest::tWindowRecorder& window)
{
  std::vector<std::string> texts;
  for (const std::string& entry : window.statusLine)
    if (entry.rfind("text:", 0) == 0 && entry != "text:")
      texts.push_back(entry.substr(5));
  return texts;
}

// LOCK by name locks the element in one undo step; undo gives the saved
// text back byte for byte, redo the locked one; a leading minus unlocks.
TEST(Lock, ByNameLocksAndUnlocksInOneStep)
{
  tLockFixture f;
  f.host.Type("LOCK r1");
  ASSERT_NE(f.Command(), nullptr);
  oElement* r1 = f.Board()->FindElement("R1");
  EXPECT_TRUE(r1->IsLocked());
  EXPECT_FALSE(f.Board()->FindElement("R2")->IsLocked());
  EXPECT_EQ(StatusTexts(f.window), std::vector<std::string>{"Element R1 locked."});
  EXPECT_TRUE(f.messages.texts.isEmpty());
  const QString locked = f.Text();
  EXPECT_NE(locked, f.before);

  f.undo.handler.Undo();
  EXPECT_EQ(f.Text(), f.before);
  f.undo.handler.Redo();
  EXPECT_EQ(f.Text(), locked);

  // The command keeps running and takes the next line.
  f.host.Type("-R1");
  EXPECT_FALSE(r1->IsLocked());
  EXPECT_EQ(StatusTexts(f.window).back(), "Element R1 unlocked.");
  EXPECT_EQ(f.Text(), f.before);
}

// LOCK * locks every element, the wires and vias of the signals and the
// polygon, but not the texts of elements, and is one undo step "Lock All".
TEST(Lock, AllLocksEverythingLockable)
{
  tLockFixture f;
  f.host.Type("LOCK *;");
  EXPECT_EQ(f.host.running, nullptr);
  EXPECT_TRUE(f.Board()->FindElement("R1")->IsLocked());
  EXPECT_TRUE(f.Board()->FindElement("R2")->IsLocked());
  EXPECT_TRUE(f.Wire(1)->IsLocked());
  EXPECT_TRUE(f.Wire(16)->IsLocked());
  EXPECT_TRUE(f.Via()->IsLocked());
  EXPECT_TRUE(f.Polygon()->IsLocked());
  EXPECT_EQ(StatusTexts(f.window), std::vector<std::string>{"Locked all."});
  EXPECT_EQ(LastStep(f.undo.handler), QString("Lock All"));

  f.undo.handler.Undo();
  EXPECT_EQ(f.Text(), f.before);

  f.host.Type("LOCK *;");
  f.host.Type("LOCK -*;");
  EXPECT_FALSE(f.Board()->FindElement("R1")->IsLocked());
  EXPECT_FALSE(f.Via()->IsLocked());
  EXPECT_EQ(StatusTexts(f.window).back(), "Unlocked all.");
}

// A plain text is locked on its layer; an element counts as lying on the
// layers of its texts, and its texts follow its lock.
TEST(Lock, TextsOnTheirLayers)
{
  tLockFixture f;
  oAny* text = nullptr;
  for (oAny* object : f.Board()->Children().Items())
    if (object && object->AsText())
      text = object;
  ASSERT_NE(text, nullptr);
  f.host.Type("LOCK layer tPlace;");
  EXPECT_TRUE(text->IsLocked());
  EXPECT_FALSE(f.Board()->FindElement("R1")->IsLocked());

  oAttribute* name = f.Board()->FindElement("R1")->FindAttribute("NAME", false);
  ASSERT_NE(name, nullptr);
  f.host.Type("LOCK layer tNames;");
  EXPECT_TRUE(f.Board()->FindElement("R1")->IsLocked());
  EXPECT_FALSE(f.Board()->FindElement("R2")->IsLocked());
  EXPECT_TRUE(name->IsLocked());
}

// LOCK layer Top touches only what lies on layer 1.
TEST(Lock, LayerLocksOnlyThatLayer)
{
  tLockFixture f;
  f.host.Type("LOCK layer Top;");
  EXPECT_TRUE(f.Wire(1)->IsLocked());
  EXPECT_FALSE(f.Wire(16)->IsLocked());
  EXPECT_FALSE(f.Polygon()->IsLocked());
  f.host.Type("LOCK layer 16;");
  EXPECT_TRUE(f.Wire(16)->IsLocked());
  f.host.Type("LOCK LAYER -bot;");
  EXPECT_FALSE(f.Wire(16)->IsLocked());
  EXPECT_TRUE(f.Wire(1)->IsLocked());
  EXPECT_TRUE(f.messages.texts.isEmpty());
}

struct tWordsCase
{
  const char* line;
  QStringList messages;
};

// Words that change nothing: silently, or with the error box; the command
// keeps running after an error.
TEST(Lock, WordsThatChangeNothing)
{
  const std::vector<tWordsCase> cases = {
      {"LOCK -", {}},
      {"LOCK layer 0", {}},
      {"LOCK layer 300", {}},
      {"LOCK layer Foo", {"Unknown layer: Foo"}},
      {"LOCK layer ''", {"Missing layer!"}},
      {"LOCK a b c", {"Invalid Lock command."}},
      {"LOCK R1 R2", {"Invalid Lock command."}},
      {"LOCK U7", {"Unknown element: U7"}},
      {"LOCK R1>COLOR", {"Element 'R1' has no attribute or accessible placeholder 'COLOR'"}},
  };
  for (const tWordsCase& c : cases)
  {
    SCOPED_TRACE(c.line);
    tLockFixture f;
    f.host.Type(c.line);
    EXPECT_EQ(f.messages.texts, c.messages);
    EXPECT_EQ(f.Text(), f.before);
    EXPECT_TRUE(StatusTexts(f.window).empty());
    EXPECT_NE(f.Command(), nullptr);
    EXPECT_FALSE(f.undo.handler.CanUndo());
  }
}

// A click locks the object under it; Shift unlocks. An object already in
// the wanted state is left alone without a message; empty space beeps.
TEST(Lock, ClickLocksAndShiftClickUnlocks)
{
  tLockFixture f;
  f.host.Type("LOCK");
  f.Press(MOUSE_LEFT, 32, 22);  // the via
  EXPECT_TRUE(f.Via()->IsLocked());
  EXPECT_EQ(StatusTexts(f.window).back(), "Via in net N$1 locked.");
  EXPECT_TRUE(f.undo.handler.CanUndo());

  // Shift on an unlocked wire, a plain click on the locked via: nothing.
  const QString locked = f.Text();
  const size_t shown = StatusTexts(f.window).size();
  f.Press(MOUSE_LEFT, 15, 15, PT_SHIFT);
  f.Press(MOUSE_LEFT, 32, 22);
  EXPECT_FALSE(f.Wire(1)->IsLocked());
  EXPECT_EQ(f.Text(), locked);
  EXPECT_EQ(StatusTexts(f.window).size(), shown);

  f.Press(MOUSE_LEFT, 15, 15);
  EXPECT_TRUE(f.Wire(1)->IsLocked());
  EXPECT_EQ(StatusTexts(f.window).back(), "Wire in net N$1 locked.");
  f.Press(MOUSE_LEFT, 32, 22, PT_SHIFT);
  EXPECT_FALSE(f.Via()->IsLocked());
  EXPECT_EQ(StatusTexts(f.window).back(), "Via in net N$1 unlocked.");

  // A polygon's outline stands for the polygon.
  f.Press(MOUSE_LEFT, 25, 25);
  EXPECT_TRUE(f.Polygon()->IsLocked());
  EXPECT_EQ(StatusTexts(f.window).back(), "Polygon in net N$1 locked.");

  EXPECT_EQ(f.messages.beeps, 0);
  f.Press(MOUSE_LEFT, 70, 70);
  EXPECT_EQ(f.messages.beeps, 1);
  EXPECT_TRUE(f.messages.texts.isEmpty());
}

// A Ctrl+right click locks the drawing's group; without a group it says so.
TEST(Lock, RightClickLocksTheGroup)
{
  tLockFixture f;
  f.host.Type("LOCK");
  f.Press(MOUSE_RIGHT, 50, 50, PT_CTRL);
  EXPECT_EQ(StatusTexts(f.window).back(), "No group defined!");
  EXPECT_EQ(f.Text(), f.before);

  f.drawing->SetTemporaryObject(new oGroup(f.Board(), true));
  f.Board()->FindElement("R2")->SetFlags(0x1);
  f.Press(MOUSE_RIGHT, 50, 50, PT_CTRL);
  EXPECT_TRUE(f.Board()->FindElement("R2")->IsLocked());
  EXPECT_FALSE(f.Board()->FindElement("R1")->IsLocked());
  EXPECT_EQ(StatusTexts(f.window).back(), "Parts in group locked");
  EXPECT_EQ(LastStep(f.undo.handler), QString("Lock Group"));
  // Nothing left to lock in the group.
  f.Press(MOUSE_RIGHT, 50, 50, PT_CTRL);
  EXPECT_EQ(StatusTexts(f.window).back(), "Lock: No parts in group");
  f.Press(MOUSE_RIGHT, 50, 50, PT_CTRL | PT_SHIFT);
  EXPECT_FALSE(f.Board()->FindElement("R2")->IsLocked());
}

// The parameter tool bar's buttons: everything, nothing, the current layer.
TEST(Lock, ToolbarButtons)
{
  tLockFixture f;
  f.host.Type("LOCK");
  ASSERT_NE(f.Command(), nullptr);
  f.drawing->EditParameters().SetCurrentLayer(16);
  f.Command()->LockLayerFromToolbar(true);
  EXPECT_TRUE(f.Wire(16)->IsLocked());
  EXPECT_FALSE(f.Wire(1)->IsLocked());
  f.Command()->LockAllFromToolbar();
  EXPECT_TRUE(f.Wire(1)->IsLocked());
  EXPECT_TRUE(f.Board()->FindElement("R2")->IsLocked());
  f.Command()->UnlockAllFromToolbar();
  EXPECT_EQ(f.Text(), f.before);
  EXPECT_EQ(StatusTexts(f.window), (std::vector<std::string>{"Locked all.", "Locked all.", "Unlocked all."}));
}

// In a package editor LOCK finds the package's pads and SMDs by name.
TEST(Lock, PadsOfTheEditedPackage)
{
  TalvoTest::tMessageRecorder messages;
  TalvoTest::tWindowRecorder window;
  std::unique_ptr<oDrawing> drawing = TalvoTest::LoadDataDrawing("library/roundtrip.lbr");
  ASSERT_TRUE(drawing);
  oPackage* package = drawing->GetLibrary()->FindPackage("DIL2");
  ASSERT_NE(package, nullptr);
  drawing->SetEditedObject(package);
  TalvoTest::tUndoRecording undo(*drawing);
  TalvoTest::cTestCommandHost host;
  host.drawing = drawing.get();
  host.handler = &undo.handler;
  const QString before = TalvoTest::DrawingToText(*drawing);

  host.Type("LOCK 2;");
  oAny* pad = package->FindObjectByName("2", nullptr, false);
  ASSERT_NE(pad, nullptr);
  EXPECT_TRUE(pad->IsLocked());
  EXPECT_FALSE(package->FindObjectByName("1", nullptr, false)->IsLocked());
  EXPECT_EQ(StatusTexts(window), std::vector<std::string>{"locked"});
  undo.handler.Undo();
  EXPECT_EQ(TalvoTest::DrawingToText(*drawing), before);

  host.Type("LOCK 9;");
  EXPECT_EQ(messages.texts, QStringList({"Unknown pad: 9"}));
}

// LOCK runs only in a board or a package editor.
TEST(Lock, RefusedOutsideBoardsAndPackages)
{
  TalvoTest::tMessageRecorder messages;
  oDrawing drawing;
  drawing.InitNewDrawing("x", 2);
  TalvoTest::cTestCommandHost host;
  host.drawing = &drawing;
  host.Type("LOCK *;");
  EXPECT_EQ(host.running, nullptr);
  EXPECT_EQ(messages.texts, QStringList({"The Lock command can only be used in a board or footprint editor!"}));
}

// The guidance names the group sentence only when the drawing has a group.
TEST(Lock, Guidance)
{
  tLockFixture f;
  f.host.Type("LOCK");
  EXPECT_EQ(f.host.statusDetail, QString("Left-click to select part to lock. Hold shift to unlock."));
  f.drawing->SetTemporaryObject(new oGroup(f.Board(), true));
  f.host.Type("LOCK");
  EXPECT_EQ(f.host.statusDetail,
            QString("Left-click to select part to lock. Ctrl+right-click to lock group. Hold shift to unlock."));
}
}  // namespace
