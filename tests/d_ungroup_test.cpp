// The UNGROUP command through the test host: groups named, clicked or
// selected are dissolved in one undo step each, their members stay.
#include "d_ungroup.h"

#include "support/groupboard.h"

#include "commandtable.h"
#include "o_element.h"
#include "o_signal.h"

#include <gtest/gtest.h>

using TalvoTest::tGroupBoard;

namespace
{
oAny* SignalWire(tGroupBoard& f)
{
  for (cObjListBase* list : f.board()->FindSignal("A")->GetChildLists())
    for (oAny* child : list->ToVector())
      if (child->AsWire())
        return child;
  return nullptr;
}

oAny* Via(tGroupBoard& f)
{
  for (cObjListBase* list : f.board()->FindSignal("B")->GetChildLists())
    for (oAny* child : list->ToVector())
      if (child->AsVia())
        return child;
  return nullptr;
}

cCmdUngroup& Running(tGroupBoard& f)
{
  return static_cast<cCmdUngroup&>(*f.host.running);
}

// Dissolving a group deletes the group object; its members stay and lose
// their reference. Undo brings the group back with its members, byte for
// byte; redo dissolves it again.
TEST(Ungroup, ByNameEvenWhenNotSelectable)
{
  tGroupBoard f;
  oAny* wire = SignalWire(f);
  oAny* via = Via(f);
  f.Type("UNGROUP g1");
  EXPECT_TRUE(f.messages.texts.isEmpty()) << f.messages.texts.join('|').toStdString();
  EXPECT_EQ(f.group("G1"), nullptr);
  EXPECT_EQ(SignalWire(f), wire);
  EXPECT_EQ(Via(f), via);
  EXPECT_TRUE(tGroupBoard::GroupNames(wire).isEmpty());
  EXPECT_TRUE(tGroupBoard::GroupNames(via).isEmpty());
  // The command stays; the end of the line did nothing more.
  ASSERT_NE(f.host.running, nullptr);
  EXPECT_EQ(Running(f).Group(), nullptr);
  EXPECT_EQ(f.f.Handler().GetStepCount(), 1);

  QString expected = f.saved;
  expected.replace("<board_group name=\"G1\" selectable=\"no\"/>\n", "");
  expected.replace(" grouprefs=\"G1\"", "");
  const QString after = f.f.Text();
  EXPECT_EQ(after, expected);
  f.f.Handler().Undo();
  EXPECT_EQ(f.f.Text(), f.saved);
  ASSERT_NE(f.group("G1"), nullptr);
  EXPECT_EQ(tGroupBoard::MemberKinds(f.group("G1")), QStringList({"Via", "Wire"}));
  EXPECT_EQ(tGroupBoard::GroupNames(wire), QStringList({"G1"}));
  f.f.Handler().Redo();
  EXPECT_EQ(f.f.Text(), after);
}

struct tUngroupCase
{
  const char* name;
  const char* line;
  QStringList messages;
  QStringList groupsLeft;
};

// What typed statements say and leave.
TEST(Ungroup, TypedStatements)
{
  const tUngroupCase cases[] = {
      {"no group selected", "UNGROUP", {"No groups are selected."}, {"G1", "G2"}},
      {"an element", "UNGROUP r1", {"Object is not a group!"}, {"G1", "G2"}},
      {"a signal", "UNGROUP a;", {"Object is not a group!"}, {"G1", "G2"}},
      {"unknown name", "UNGROUP nothing", {}, {"G1", "G2"}},
      {"quoted name", "UNGROUP 'g2';", {}, {"G1"}},
      {"two names", "UNGROUP G1 g2;", {}, {}},
  };
  for (const tUngroupCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    tGroupBoard f;
    f.Type(c.line);
    EXPECT_EQ(f.messages.texts, c.messages);
    QStringList left;
    for (oAny* group : f.board()->Groups().ToVector())
      left << group->GetName();
    EXPECT_EQ(left, c.groupsLeft);
    EXPECT_EQ(f.board()->Elements().Count(), 1);
    EXPECT_EQ(f.f.Handler().GetStepCount(), 2 - c.groupsLeft.size());
    if (c.groupsLeft.size() == 2)
    {
      EXPECT_EQ(f.f.Text(), f.saved);
    }
  }
}

// The end of the line alone dissolves every selected group, in one step.
TEST(Ungroup, SelectedGroups)
{
  tGroupBoard f;
  f.drawing().GetSelectionModel()->Add(f.group("G1"));
  f.drawing().GetSelectionModel()->Add(f.group("G2"));
  f.Type("UNGROUP");
  EXPECT_TRUE(f.messages.texts.isEmpty());
  EXPECT_EQ(f.board()->Groups().Count(), 0);
  EXPECT_EQ(f.board()->Elements().Count(), 1);
  EXPECT_TRUE(tGroupBoard::GroupNames(f.board()->FindElement("R1")).isEmpty());
  EXPECT_EQ(f.f.Handler().GetStepCount(), 1);
  f.f.Handler().Undo();
  EXPECT_EQ(f.f.Text(), f.saved);
}

// Clicks: a group (here offered through the object context menu's
// preselection, as board groups are not picked under the cursor) is
// dissolved; with groups selected, a click on a selected group dissolves
// every selected group, one on an unselected group only that one; an
// element is no group; empty space does nothing.
TEST(Ungroup, Clicks)
{
  struct tCase
  {
    const char* name;
    const char* clicked;       // the preselected group, null: none
    double x, y;
    QStringList selected;      // groups in the selection
    QStringList messages;
    QStringList groupsLeft;
  };
  const tCase cases[] = {
      {"group, nothing selected", "G2", 80, 80, {}, {}, {"G1"}},
      {"selected group", "G2", 80, 80, {"G1", "G2"}, {}, {}},
      {"unselected group", "G2", 80, 80, {"G1"}, {}, {"G1"}},
      {"element", nullptr, 20, 30, {}, {"Object is not a group!"}, {"G1", "G2"}},
      {"empty space", nullptr, 80, 80, {}, {}, {"G1", "G2"}},
  };
  for (const tCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    tGroupBoard f;
    for (const QString& name : c.selected)
      f.drawing().GetSelectionModel()->Add(f.group(name.toLatin1().constData()));
    f.host.Start(CMD_UNGROUP);
    f.host.Run();
    ASSERT_NE(f.host.running, nullptr);
    EXPECT_EQ(Running(f).Guidance(), QString("Left-click group to ungroup"));
    if (c.clicked)
      SetPreselectedObject(f.group(c.clicked));
    f.Click(c.x, c.y);
    EXPECT_EQ(f.messages.texts, c.messages);
    QStringList left;
    for (oAny* group : f.board()->Groups().ToVector())
      left << group->GetName();
    EXPECT_EQ(left, c.groupsLeft);
    EXPECT_EQ(f.board()->Elements().Count(), 1);
    // The command stays for further clicks.
    EXPECT_NE(f.host.running, nullptr);
    EXPECT_EQ(f.f.Handler().GetStepCount(), c.groupsLeft.size() == 2 ? 0 : 1);
    ClearPreselection();
  }
}

// Dissolving leaves nothing set behind: each command keeps the group it
// found for itself, and a group the board deletes afterwards still takes
// its members along.
TEST(Ungroup, StateStaysInTheCommand)
{
  tGroupBoard f;
  f.Type("UNGROUP g1 G2");
  EXPECT_EQ(f.board()->Groups().Count(), 0);
  f.host.Start(CMD_UNGROUP);
  f.host.Run();
  EXPECT_EQ(Running(f).Group(), nullptr);
  f.Type("NEWGROUP x (20 30);");
  oBoardGroup* group = f.group("X");
  ASSERT_NE(group, nullptr);
  {
    cUndoStepScope step(f.drawing(), "Delete");
    EXPECT_TRUE(f.board()->DeleteObject(group));
    step.Commit();
  }
  EXPECT_EQ(f.board()->FindElement("R1"), nullptr);
}

// A member that belongs to two groups keeps the other one.
TEST(Ungroup, MemberOfTwoGroupsKeepsTheOther)
{
  tGroupBoard f;
  f.Type("NEWGROUP both (40 10);");
  EXPECT_EQ(tGroupBoard::GroupNames(Via(f)), QStringList({"BOTH", "G1"}));
  f.Type("UNGROUP g1;");
  EXPECT_EQ(tGroupBoard::GroupNames(Via(f)), QStringList({"BOTH"}));
  EXPECT_TRUE(f.group("BOTH")->Contains(Via(f)));
}

// Only boards: elsewhere the command ends at once with its message.
TEST(Ungroup, RefusedOutsideABoard)
{
  TalvoTest::tMessageRecorder messages;
  oDrawing drawing(nullptr);
  TalvoTest::cTestCommandHost host;
  host.drawing = &drawing;
  host.Type("UNGROUP g1;");
  EXPECT_EQ(messages.texts, QStringList({"The UNGROUP command can only be performed in schematic or board!"}));
  EXPECT_EQ(host.running, nullptr);
}

// The design managers' way: inside their own undo step.
TEST(Ungroup, FromManager)
{
  tGroupBoard f;
  f.f.Step([&] { UngroupFromManager(f.group("G2")); });
  EXPECT_EQ(f.group("G2"), nullptr);
  EXPECT_NE(f.board()->FindElement("R1"), nullptr);
  f.f.Step([&] { UngroupFromManager(f.board()->FindElement("R1")); });
  EXPECT_EQ(f.messages.texts, QStringList({"Object is not a group!"}));
  f.f.Handler().Undo();
  f.f.Handler().Undo();
  EXPECT_EQ(f.f.Text(), f.saved);
}
}  // namespace
