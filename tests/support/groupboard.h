// A board with persistent groups for the tests of the group commands, loaded
// into a recording undo handler and shown by a test command host whose view
// has 10 pixels per millimetre with the drawing's origin at pixel (0, 1000).
//
//   TalvoTest::tGroupBoard f;
//   f.Type("NEWGROUP abc;");
//   f.Click(20, 10);                      // left press and release at mm
//
// The board: a dimension wire, a plain wire W (0 30)-(10 30) on layer 21, a
// plain triangle polygon on layer 21 with corners (40 40) (50 40) (50 50),
// the element R1 at (20 30), the signal A with a wire (10 10)-(30 10) on
// layer 1, the signal B with a via at (40 10). The group G1 (not
// selectable) holds A's wire and the via; the group G2 holds R1.
#pragma once

#include "drawingtext.h"
#include "messagerecorder.h"
#include "restore.h"
#include "testcommandhost.h"
#include "undofixture.h"

#include "o_any.h"
#include "o_board.h"
#include "o_boardgroup.h"
#include "o_drawin.h"
#include "o_polygon.h"
#include "optionvalues.h"
#include "selection.h"
#include "units.h"

#include <QString>
#include <QStringList>

#include <algorithm>

namespace TalvoTest
{
constexpr char GroupBoardText[] =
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
    "<layer number=\"20\" name=\"Dimension\" color=\"15\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "<layer number=\"21\" name=\"tPlace\" color=\"7\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
    "</layers>\n"
    "<board>\n"
    "<plain>\n"
    "<wire x1=\"0\" y1=\"0\" x2=\"60\" y2=\"0\" width=\"0\" layer=\"20\"/>\n"
    "<wire x1=\"0\" y1=\"30\" x2=\"10\" y2=\"30\" width=\"0.254\" layer=\"21\"/>\n"
    "<polygon width=\"0.254\" layer=\"21\">\n"
    "<vertex x=\"40\" y=\"40\"/>\n<vertex x=\"50\" y=\"40\"/>\n<vertex x=\"50\" y=\"50\"/>\n"
    "</polygon>\n"
    "</plain>\n"
    "<libraries>\n<library name=\"rcl\">\n<packages>\n<package name=\"R0805\">\n"
    "<smd name=\"1\" x=\"-0.95\" y=\"0\" dx=\"1.3\" dy=\"1.5\" layer=\"1\"/>\n"
    "<smd name=\"2\" x=\"0.95\" y=\"0\" dx=\"1.3\" dy=\"1.5\" layer=\"1\"/>\n"
    "</package>\n</packages>\n</library>\n</libraries>\n"
    "<groups>\n"
    "<board_group name=\"G1\" selectable=\"no\"/>\n"
    "<board_group name=\"G2\"/>\n"
    "</groups>\n"
    "<elements>\n"
    "<element name=\"R1\" library=\"rcl\" package=\"R0805\" value=\"10k\" x=\"20\" y=\"30\" grouprefs=\"G2\"/>\n"
    "</elements>\n"
    "<signals>\n"
    "<signal name=\"A\">\n"
    "<wire x1=\"10\" y1=\"10\" x2=\"30\" y2=\"10\" width=\"0.254\" layer=\"1\" grouprefs=\"G1\"/>\n"
    "</signal>\n"
    "<signal name=\"B\">\n"
    "<via x=\"40\" y=\"10\" extent=\"1-16\" drill=\"0.4\" grouprefs=\"G1\"/>\n"
    "</signal>\n"
    "</signals>\n"
    "</board>\n"
    "</drawing>\n"
    "</talvo>\n";

struct tGroupBoard
{
  tGroupBoard() : f(tUndoDrawing::Load(QString::fromLatin1(GroupBoardText), QStringLiteral("groups.brd")))
  {
    drawing().RefreshLayerParameters();
    host.drawing = &drawing();
    host.handler = &f.Handler();
    host.device.SetViewFields(0, 1000, 10.0 / INTERNAL_PER_MM, -10.0 / INTERNAL_PER_MM);
    host.visible = tRect(0, 0, 100 * INTERNAL_PER_MM, 100 * INTERNAL_PER_MM);
    saved = f.Text();
  }

  oDrawing& drawing() { return *f.drawing; }
  oBoard* board() { return drawing().GetContent()->AsBoard(); }
  oBoardGroup* group(const char* name) { return board()->FindGroup(QString::fromLatin1(name)); }

  void Type(const QString& line) { host.Type(line); }
  // A left press and release at the point in millimetres.
  void Click(double x, double y)
  {
    const int px = PixelX(x);
    const int py = PixelY(y);
    host.queue.Add(cEvent::Mouse(MOUSE_PRESS, MOUSE_LEFT, MOUSE_LEFT, px, py, 0));
    host.queue.Add(cEvent::Mouse(MOUSE_RELEASE, MOUSE_LEFT, 0, px, py, 0));
    host.Run();
  }
  void Select(const QVector<oAny*>& objects) { drawing().SelectObjects(objects); }

  // The names of the groups the object belongs to, sorted.
  static QStringList GroupNames(const oAny* object)
  {
    QStringList names;
    for (const oBaseGroup* group : object->GetGroupRefs())
      names << group->GetName();
    std::sort(names.begin(), names.end());
    return names;
  }
  // The class names of the group's members, sorted.
  static QStringList MemberKinds(const oBaseGroup* group)
  {
    QStringList kinds;
    for (const oAny* member : group->GetMemberSet())
      kinds << member->GetClassName();
    std::sort(kinds.begin(), kinds.end());
    return kinds;
  }

  tRestoreOnExit<bool> groupDefault{g_GroupDefault, false};
  tMessageRecorder messages;
  tUndoDrawing f;
  cTestCommandHost host;
  QString saved;  // the text as loaded
};
}  // namespace TalvoTest
