// The NEWGROUP command through the test host: typed statements and clicks
// make persistent groups in one undo step; names are upper-cased and
// checked; without a name the "New Group" dialog asks.
#include "d_newgroup.h"

#include "support/groupboard.h"

#include "o_element.h"
#include "o_signal.h"
#include "o_wire.h"

#include <gtest/gtest.h>

using TalvoTest::tGroupBoard;

namespace
{
// The plain wire W (or the polygon) of the board.
oAny* FindPlain(tGroupBoard& f, bool polygon)
{
  for (cObjListBase* list : f.board()->GetChildLists())
    for (oAny* object : list->ToVector())
      if (polygon ? object->AsPolygon() != nullptr : (object->AsWire() && object->GetLayer() == 21))
        return object;
  return nullptr;
}

struct tNewGroupCase
{
  const char* name;
  const char* line;
  bool selectWireAndElement;  // W and R1 selected before
  const char* group;          // the group expected, null: none made
  bool selectable;
  QStringList members;        // class names
  QStringList messages;
};

// Typed statements, points and the selection.
TEST(NewGroup, TypedStatements)
{
  const tNewGroupCase cases[] = {
      {"name and point", "NEWGROUP abc (5 30);", false, "ABC", true, {"Wire"}, {}},
      {"not selectable", "NEWGROUP abc 0 (5 30);", false, "ABC", false, {"Wire"}, {}},
      {"selectable 1", "NEWGROUP Ab 1 (5 30);", false, "AB", true, {"Wire"}, {}},
      {"format error", "NEWGROUP abc 2 (5 30);", false, "ABC", true, {}, {"Command format error!"}},
      {"nothing selected", "NEWGROUP abc;", false, "ABC", true, {}, {}},
      {"the selection", "NEWGROUP abc;", true, "ABC", true, {"Element", "Wire"}, {}},
      {"end of line", "NEWGROUP abc", true, "ABC", true, {"Element", "Wire"}, {}},
      {"click on a selected object", "NEWGROUP abc (20 30);", true, "ABC", true, {"Element", "Wire"}, {}},
      {"click on an unselected object", "NEWGROUP abc (40 10);", true, "ABC", true, {"Via"}, {}},
      {"click on empty space", "NEWGROUP abc (80 80);", true, "ABC", true, {"Element", "Wire"}, {}},
      {"another group's name", "NEWGROUP g1 (5 30);", false, nullptr, true, {}, {"Name 'G1' already exists"}},
      {"an element's name", "NEWGROUP r1;", true, nullptr, true, {}, {"Name 'R1' already exists"}},
      {"reserved character", "NEWGROUP a&b;", false, nullptr, true, {},
       {"Invalid or reserved character '&' in group name: 'A&B'"}},
  };
  for (const tNewGroupCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    tGroupBoard f;
    if (c.selectWireAndElement)
      f.Select({FindPlain(f, false), f.board()->FindElement("R1")});
    f.Type(c.line);
    EXPECT_EQ(f.messages.texts, c.messages);
    EXPECT_EQ(f.host.running, nullptr);
    if (!c.group)
    {
      EXPECT_EQ(f.board()->Groups().Count(), 2);
      EXPECT_EQ(f.f.Handler().GetStepCount(), 0);
      EXPECT_EQ(f.f.Text(), f.saved);
      continue;
    }
    oBoardGroup* group = f.group(c.group);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->IsSelectableGroup(), c.selectable);
    EXPECT_EQ(tGroupBoard::MemberKinds(group), c.members);
    for (oAny* member : group->GetMemberSet())
      EXPECT_TRUE(tGroupBoard::GroupNames(member).contains(c.group));
    EXPECT_TRUE(f.host.newGroupAsked.empty());

    // One undo step: undo gives the loaded text byte for byte, redo the
    // changed text.
    const QString after = f.f.Text();
    EXPECT_NE(after, f.saved);
    EXPECT_EQ(f.f.Handler().GetStepCount(), 1);
    f.f.Handler().Undo();
    EXPECT_EQ(f.f.Text(), f.saved);
    f.f.Handler().Redo();
    EXPECT_EQ(f.f.Text(), after);
  }
}

// The saved form of a new group: the group in the board's groups, the
// member side carries the reference.
TEST(NewGroup, SavedText)
{
  tGroupBoard f;
  f.Type("NEWGROUP abc 0 (5 30);");
  QString expected = f.saved;
  expected.replace("<board_group name=\"G2\"/>\n",
                   "<board_group name=\"G2\"/>\n<board_group name=\"ABC\" selectable=\"no\"/>\n");
  expected.replace("width=\"0.254\" layer=\"21\"/>", "width=\"0.254\" layer=\"21\" grouprefs=\"ABC\"/>");
  EXPECT_EQ(f.f.Text(), expected);
}

// Grouping one wire of a polygon makes every wire of that polygon a member.
TEST(NewGroup, PolygonWireBringsTheWholeOutline)
{
  tGroupBoard f;
  f.Type("NEWGROUP p (45 40);");
  oBoardGroup* group = f.group("P");
  ASSERT_NE(group, nullptr);
  oAny* polygon = FindPlain(f, true);
  ASSERT_NE(polygon, nullptr);
  QVector<oAny*> wires;
  for (cObjListBase* list : polygon->GetChildLists())
    for (oAny* child : list->ToVector())
      if (child->AsWire())
        wires.append(child);
  ASSERT_EQ(wires.size(), 3);
  EXPECT_EQ(tGroupBoard::MemberKinds(group), QStringList({"Wire", "Wire", "Wire"}));
  for (oAny* wire : wires)
  {
    EXPECT_TRUE(group->Contains(wire));
    EXPECT_EQ(tGroupBoard::GroupNames(wire), QStringList({"P"}));
  }
  const QString after = f.f.Text();
  f.f.Handler().Undo();
  EXPECT_EQ(f.f.Text(), f.saved);
  for (oAny* wire : wires)
    EXPECT_TRUE(tGroupBoard::GroupNames(wire).isEmpty());
  f.f.Handler().Redo();
  EXPECT_EQ(f.f.Text(), after);
}

// A mouse click groups like a typed point; without a name the dialog asks.
TEST(NewGroup, MouseClick)
{
  tGroupBoard f;
  f.host.Start(CMD_NEWGROUP);
  f.host.Run();
  ASSERT_NE(f.host.running, nullptr);
  f.host.newGroupAnswers = {{"clicked", true}};
  f.Click(40, 10);
  EXPECT_EQ(f.host.running, nullptr);
  oBoardGroup* group = f.group("CLICKED");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(tGroupBoard::MemberKinds(group), QStringList({"Via"}));
  EXPECT_EQ(f.f.Handler().GetStepCount(), 1);
}

// Without a name the dialog asks; Ok is refused for a blank name, an invalid
// one and one already used, and the accepted name is upper-cased.
TEST(NewGroup, DialogAsksForTheName)
{
  tGroupBoard f;
  f.Select({FindPlain(f, false)});
  f.host.newGroupAnswers = {{"  ", true}, {"g2", true}, {"a;b", true}, {" new ", false}};
  f.Type("NEWGROUP;");
  ASSERT_EQ(f.host.newGroupAsked.size(), 1u);
  EXPECT_EQ(f.host.newGroupAsked[0], std::make_pair(QString(), true));
  EXPECT_EQ(f.messages.texts, QStringList({"Group name is empty!", "Name 'G2' already exists",
                                           "Invalid or reserved character ';' in group name: 'A;B'"}));
  oBoardGroup* group = f.group("NEW");
  ASSERT_NE(group, nullptr);
  EXPECT_FALSE(group->IsSelectableGroup());
  EXPECT_EQ(tGroupBoard::MemberKinds(group), QStringList({"Wire"}));
  EXPECT_EQ(f.f.Handler().GetStepCount(), 1);
}

// Cancel makes nothing and opens no undo step.
TEST(NewGroup, DialogCancelled)
{
  tGroupBoard f;
  f.Type("NEWGROUP;");
  EXPECT_EQ(f.host.newGroupAsked.size(), 1u);
  EXPECT_EQ(f.board()->Groups().Count(), 2);
  EXPECT_EQ(f.f.Handler().GetStepCount(), 0);
  EXPECT_EQ(f.f.Text(), f.saved);
  EXPECT_TRUE(f.messages.texts.isEmpty());
}

// The box starts unticked when the new group may not be selectable: a
// member group that is not selectable.
TEST(NewGroup, SelectableBoxFollowsTheGroupRule)
{
  tGroupBoard f;
  // Selecting a group selects its members; the group itself is put into
  // the selection set.
  f.drawing().GetSelectionModel()->Add(f.group("G1"));
  f.host.newGroupAnswers = {{"outer", true}, {"outer", false}};
  f.Type("NEWGROUP;");
  ASSERT_EQ(f.host.newGroupAsked.size(), 1u);
  EXPECT_FALSE(f.host.newGroupAsked[0].second);
  ASSERT_EQ(f.messages.texts.size(), 1);
  EXPECT_TRUE(f.messages.texts[0].startsWith("Cannot check Selectable property")) << f.messages.texts[0].toStdString();
  oBoardGroup* outer = f.group("OUTER");
  ASSERT_NE(outer, nullptr);
  EXPECT_TRUE(outer->Contains(f.group("G1")));
  EXPECT_EQ(tGroupBoard::GroupNames(f.group("G1")), QStringList({"OUTER"}));
}

// The same rule with a name on the command line: nothing is made.
TEST(NewGroup, SelectableRuleWithTypedName)
{
  tGroupBoard f;
  // Selecting a group selects its members; the group itself is put into
  // the selection set.
  f.drawing().GetSelectionModel()->Add(f.group("G1"));
  f.Type("NEWGROUP outer;");
  EXPECT_EQ(f.group("OUTER"), nullptr);
  EXPECT_EQ(f.messages.texts.size(), 1);
  EXPECT_EQ(f.f.Text(), f.saved);
  f.Type("NEWGROUP outer 0;");
  EXPECT_NE(f.group("OUTER"), nullptr);
}

// Only boards: elsewhere the command ends at once with its message.
TEST(NewGroup, RefusedOutsideABoard)
{
  TalvoTest::tMessageRecorder messages;
  oDrawing drawing(nullptr);
  TalvoTest::cTestCommandHost host;
  host.drawing = &drawing;
  host.Type("NEWGROUP abc;");
  EXPECT_EQ(messages.texts, QStringList({"The NEWGROUP command can only be performed in schematic or board!"}));
  EXPECT_EQ(host.running, nullptr);
}

// The design managers' way: the dialog names the group of the objects.
TEST(NewGroup, FromObjectsWithoutACommand)
{
  tGroupBoard f;
  f.host.newGroupAnswers = {{"managed", true}};
  NewGroupFromObjects(&f.host, {f.board()->FindElement("R1"), FindPlain(f, false)});
  oBoardGroup* group = f.group("MANAGED");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(tGroupBoard::MemberKinds(group), QStringList({"Element", "Wire"}));
  EXPECT_EQ(tGroupBoard::GroupNames(f.board()->FindElement("R1")), QStringList({"G2", "MANAGED"}));
}

// The checks of a name for a group.
TEST(NewGroup, CheckGroupName)
{
  tGroupBoard f;
  EXPECT_FALSE(CheckGroupName(nullptr, "X", true, false));
  oBoardGroup trial(f.board());
  trial.SetSelectable(false);
  EXPECT_TRUE(CheckGroupName(&trial, "FREE", true, false));
  EXPECT_FALSE(CheckGroupName(&trial, "G1", true, true));
  EXPECT_FALSE(CheckGroupName(&trial, "R1", false, false));
  EXPECT_EQ(f.messages.texts, QStringList({"Name 'R1' already exists"}));
  // A group outside any drawing answers its rule on Selectable alone.
  oBoardGroup loose;
  loose.SetSelectable(false);
  EXPECT_TRUE(CheckGroupName(&loose, "G1", true, false));
}
}  // namespace
