// Persistent groups: two-sided membership, nesting without cycles, the
// polygon rule, attribute lookup, copies, the processing of deleted members
// at the end of a step, and undo of every membership change.
#include "assertionreports.h"
#include "messages.h"
#include "o_basegroup.h"
#include "o_board.h"
#include "o_drawin.h"
#include "objectproperties.h"
#include "parsexml.h"
#include "settings.h"
#include "standinobjects.h"
#include "support/messagerecorder.h"
#include "support/undofixture.h"
#include "undo.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

extern "C" {
int talvo_test_app_kind = 1;
}

using namespace Standin;

namespace
{
// A text that takes part in undo with its group references.
class tMemberText : public tTextLeaf
{
public:
  using tTextLeaf::tTextLeaf;
  oAny* Duplicate() const override { return new tMemberText(*this); }
  void Exchange(oAny& other) override
  {
    tTextLeaf::Exchange(other);
    ExchangeRootData(other);
  }
};

class tMemberWire : public tWireLeaf
{
public:
  using tWireLeaf::tWireLeaf;
  oAny* Duplicate() const override { return new tMemberWire(*this); }
  void Exchange(oAny& other) override { ExchangeRootData(other); }
};

class tAttributeLeaf : public tLeaf
{
public:
  using tLeaf::tLeaf;
  STANDIN_KIND(Attribute)
  oAny* Duplicate() const override { return new tAttributeLeaf(*this); }
};

// A concrete persistent group as the board and schematic kinds make it: the
// polygon step comes first in AddObjects and RemoveObjects.
class tTestGroup : public oBaseGroup
{
public:
  explicit tTestGroup(const QString& name, oAny* parent = nullptr) : oBaseGroup(parent) { SetName(name); }
  tTestGroup(const tTestGroup& other) = default;
  oAny* Duplicate() const override { return new tTestGroup(*this); }
  void Exchange(oAny& other) override { ExchangeGroupData(static_cast<tTestGroup&>(other)); }
  void WriteXml(cXmlWriter&) const override {}
  bool RepositionAttributes() override
  {
    SetAttributeTextsDone(true);
    return true;
  }
  void UpdateAttributeTexts(const QString&, const QString&) override {}
  template <class T>
  T* Add(T* child)
  {
    InsertObject(child, nullptr);
    return child;
  }
  bool AddObjects(const tObjectList& objects) override
  {
    const bool polygon = AddPolygonWires(objects);
    const bool plain = oBaseGroup::AddObjects(objects);
    return polygon || plain;
  }
  bool RemoveObjects(const tObjectList& objects) override
  {
    const bool polygon = RemovePolygonWires(objects);
    const bool plain = oBaseGroup::RemoveObjects(objects);
    return polygon || plain;
  }
};

// A board drawing shown in a stand-in window: board > groups G1..G4, texts
// t1..t3, polygon P with three wires.
class BaseGroupTest : public ::testing::Test
{
public:
  void SetUp() override
  {
    m_drawing.SetOwnerDocument(nullptr);  // the window shows the drawing once it is built
    m_board = new oBoard(&m_drawing);
    m_drawing.SetContent(m_board);
    for (int i = 0; i < 4; ++i)
      g[i] = AddToBoard(new tTestGroup(QStringLiteral("G%1").arg(i + 1)));
    for (int i = 0; i < 3; ++i)
      t[i] = AddToBoard(new tMemberText(tRect(), 21, QStringLiteral("t%1").arg(i + 1)));
    m_polygon = AddToBoard(new tPolygon);
    for (int i = 0; i < 3; ++i)
      w[i] = m_polygon->Add(new tMemberWire(tRect(), 1, QStringLiteral("w%1").arg(i + 1)));
    m_drawing.SetOwnerDocument(&m_undo.owner);
  }

  // Appends a child to the board outside any undo step.
  template <class T>
  T* AddToBoard(T* child)
  {
    m_board->InsertObject(child, nullptr);
    return child;
  }

  // "G1:t1,t2" style picture of the membership, checked on both sides.
  QString Members(oBaseGroup* group)
  {
    QStringList names;
    for (oAny* member : group->GetMemberSet())
    {
      names << member->GetName();
      EXPECT_TRUE(member->HasGroupRef(group)) << member->GetName().toStdString();
    }
    names.sort();
    return names.join(QLatin1Char(','));
  }
  QString GroupsOf(oAny* object)
  {
    QStringList names;
    for (oBaseGroup* group : object->GetGroupRefs())
    {
      names << group->GetName();
      EXPECT_TRUE(group->GetMemberSet().contains(object)) << group->GetName().toStdString();
    }
    names.sort();
    return names.join(QLatin1Char(','));
  }

  TalvoTest::tConsoleDialogue m_console{std::string(100, '\n')};
  // The assertions reported on the console so far, as "file:line".
  QStringList Assertions() const { return TalvoTest::AssertionReports(m_console.Err()); }
  oDrawing m_drawing;
  TalvoTest::tUndoRecording m_undo{m_drawing};
  cUndoHandler& m_handler = m_undo.handler;
  oBoard* m_board = nullptr;
  tTestGroup* g[4] = {};
  tMemberText* t[3] = {};
  tPolygon* m_polygon = nullptr;
  tMemberWire* w[3] = {};
};

TEST_F(BaseGroupTest, NestingIsAcceptedUnlessItMakesACycle)
{
  // G1 holds G2, G2 holds G3.
  ASSERT_TRUE(g[0]->AddMember(g[1]));
  ASSERT_TRUE(g[1]->AddMember(g[2]));
  const struct
  {
    int outer;
    int inner;
    bool accepted;
  } cases[] = {
      {0, 0, false},  // itself
      {2, 0, false},  // the group that holds it two levels up
      {2, 1, false},  // the group that holds it directly
      {1, 0, false},
      {3, 0, true},  // an unrelated group may hold the whole tree
      {0, 3, false},  // ... which then may not go inside it
      {2, 3, false},
  };
  for (const auto& c : cases)
  {
    EXPECT_EQ(g[c.outer]->AddMember(g[c.inner]), c.accepted) << c.outer << " <- " << c.inner;
  }
  EXPECT_EQ(Members(g[0]), "G2");
  EXPECT_EQ(Members(g[3]), "G1");
  EXPECT_TRUE(g[3]->ContainsDeep(g[2]));
  EXPECT_FALSE(g[3]->Contains(g[2]));
  EXPECT_TRUE(g[0]->ContainsDeep(g[2]));
  EXPECT_FALSE(g[2]->ContainsDeep(g[0]));
  EXPECT_TRUE(Assertions().isEmpty());
}

TEST_F(BaseGroupTest, AnExistingMemberIsRefusedByEveryWayOfAdding)
{
  m_drawing.StartUndoStep(QStringLiteral("Group"));
  ASSERT_TRUE(g[0]->AddMember(t[0]));
  EXPECT_FALSE(g[0]->InsertMember(t[0]));
  EXPECT_FALSE(g[0]->AddMember(t[0]));
  EXPECT_FALSE(g[0]->AddObjects({t[0]}));
  EXPECT_FALSE(g[0]->AddObject(nullptr));
  EXPECT_TRUE(g[0]->AddObjects({}));
  // A refused entry does not stop the others.
  EXPECT_FALSE(g[0]->AddObjects({t[0], t[1], nullptr, t[2]}));
  m_drawing.EndUndoStep(0);
  EXPECT_EQ(Members(g[0]), "t1,t2,t3");
  for (tMemberText* text : t)
    EXPECT_EQ(GroupsOf(text), "G1");
  EXPECT_TRUE(Assertions().isEmpty());
}

TEST_F(BaseGroupTest, ObjectsOutsideTheGroupableKindsAreRefused)
{
  auto* leaf = AddToBoard(new tLeaf(tRect(), 1, QStringLiteral("plain")));  // no object type
  EXPECT_FALSE(g[0]->AddMember(leaf));
  EXPECT_FALSE(g[0]->AddObject(leaf));
  EXPECT_TRUE(g[0]->GetMemberSet().isEmpty());
  EXPECT_TRUE(leaf->GetGroupRefs().isEmpty());
}

TEST_F(BaseGroupTest, OneWireOfAPolygonBringsInTheWholePolygon)
{
  EXPECT_TRUE(g[0]->AddObject(w[1]));
  EXPECT_EQ(Members(g[0]), "w1,w2,w3");
  EXPECT_TRUE(g[0]->RemoveObject(w[2]));
  EXPECT_EQ(Members(g[0]), "");
  for (tMemberWire* wire : w)
    EXPECT_EQ(GroupsOf(wire), "");
  // A list without polygon wires records nothing in the polygon step.
  EXPECT_FALSE(g[0]->AddPolygonWires({t[0]}));
  EXPECT_FALSE(g[0]->RemovePolygonWires({}));
}

TEST_F(BaseGroupTest, CountsWithAndWithoutNestedGroups)
{
  g[0]->AddMember(g[1]);
  g[0]->AddMember(g[2]);
  EXPECT_EQ(g[0]->CountMembers(true), 0u);
  EXPECT_EQ(g[0]->CountMembers(false), 2u);
  g[3]->AddMember(t[0]);
  EXPECT_TRUE(g[3]->IsSmallerThan(*g[0]));
  EXPECT_FALSE(g[0]->IsSmallerThan(*g[3]));
  g[1]->AddMember(t[1]);
  g[2]->AddMember(t[2]);
  oBaseGroup::tMemberSet leaves;
  g[0]->CollectLeafMembers(leaves);
  EXPECT_EQ(leaves, (oBaseGroup::tMemberSet{t[1], t[2]}));
  oBaseGroup::tGroupSet nested;
  g[0]->CollectNestedGroups(nested);
  EXPECT_EQ(nested, (oBaseGroup::tGroupSet{g[1], g[2]}));
  EXPECT_FALSE(g[0]->Empty());
  EXPECT_TRUE(g[3]->RemoveMember(t[0]));
  EXPECT_TRUE(g[3]->Empty());
}

TEST_F(BaseGroupTest, AttributesAreFoundByExactNameAndPredefinedNamesCanBeSkipped)
{
  auto* name = g[0]->Add(new tAttributeLeaf(tRect(), 0, QStringLiteral("NAME")));
  auto* own = g[0]->Add(new tAttributeLeaf(tRect(), 0, QStringLiteral("Colour")));
  g[0]->Add(new tAttributeLeaf(tRect(), 0, QStringLiteral("Colour")));
  g[0]->Add(new tTextLeaf(tRect(), 0, QStringLiteral("Note")));  // a text, not an attribute
  const struct
  {
    const char* name;
    bool skipReserved;
    oAny* expected;
  } cases[] = {
      {"NAME", false, name},  {"NAME", true, nullptr}, {"Colour", true, own},
      {"colour", false, nullptr}, {"Note", false, nullptr}, {"SHEETS_TOTAL", true, nullptr},
  };
  for (const auto& c : cases)
  {
    EXPECT_EQ(reinterpret_cast<oAny*>(g[0]->FindAttribute(QString::fromLatin1(c.name), c.skipReserved)), c.expected)
        << c.name << " " << c.skipReserved;
  }
  m_drawing.StartUndoStep(QStringLiteral("Attribute"));
  EXPECT_TRUE(g[0]->RemoveAttributesNamed(QStringLiteral("Colour")));
  m_drawing.EndUndoStep(0);
  EXPECT_EQ(g[0]->FindAttribute(QStringLiteral("Colour")), nullptr);
  EXPECT_FALSE(g[0]->RemoveAttributesNamed(QStringLiteral("Colour")));
  EXPECT_EQ(g[0]->GetParent(), m_board);  // the group stays without its attributes
  m_handler.Undo();
  EXPECT_EQ(reinterpret_cast<oAny*>(g[0]->FindAttribute(QStringLiteral("Colour"))), own);
}

TEST_F(BaseGroupTest, PredefinedNamesAreComparedExactly)
{
  for (const char* name : {"NAME", "PART", "GATE", "XREF", "VALUE", "DRAWING_NAME", "SHEET", "SHEETNR", "SHEETS",
                           "LAST_DATE_TIME", "PLOT_DATE_TIME", "CONTACT_XREF", "ASSEMBLY_VARIANT", "MODULE",
                           "SHEET_HEADLINE", "SHEET_TOTAL", "SHEETNR_TOTAL", "SHEETS_TOTAL"})
    EXPECT_TRUE(IsPredefinedTextVariableName(QString::fromLatin1(name))) << name;
  for (const char* name : {"name", "NAME ", "SHEETNR_", "", "TOTAL"})
    EXPECT_FALSE(IsPredefinedTextVariableName(QString::fromLatin1(name))) << name;
  auto* attribute = g[0]->Add(new tAttributeLeaf(tRect(), 0, QStringLiteral("VALUE")));
  EXPECT_TRUE(HasSystemAttributeName(attribute));
}

TEST_F(BaseGroupTest, CopiesForUndoKeepMembersTransformedCopiesHaveNone)
{
  g[1]->AddMember(t[0]);
  g[0]->AddMember(g[1]);
  std::unique_ptr<oAny> snapshot(g[1]->Duplicate());
  EXPECT_EQ(snapshot->AsBaseGroup()->GetMemberSet(), (oBaseGroup::tMemberSet{t[0]}));
  EXPECT_TRUE(snapshot->HasGroupRef(g[0]));
  std::unique_ptr<oAny> copy(g[1]->CopyTransformed(tTransform::Identity()));
  ASSERT_TRUE(copy && copy->AsBaseGroup());
  EXPECT_TRUE(copy->AsBaseGroup()->GetMemberSet().isEmpty());
  EXPECT_TRUE(copy->GetGroupRefs().isEmpty());
  EXPECT_EQ(copy->GetName(), "G2");
  EXPECT_TRUE(copy->IsEqual(*g[1]));
  // The original is untouched.
  EXPECT_EQ(Members(g[1]), "t1");
  EXPECT_EQ(GroupsOf(g[1]), "G1");
}

TEST_F(BaseGroupTest, EqualityComparesNameAndSelectableExactly)
{
  tTestGroup a(QStringLiteral("Keep")), b(QStringLiteral("Keep")), c(QStringLiteral("keep"));
  EXPECT_TRUE(a.IsEqual(b));
  EXPECT_FALSE(a.IsEqual(c));
  b.SetSelectable(false);
  EXPECT_FALSE(a.IsEqual(b));
  EXPECT_FALSE(a.IsEqual(*t[0]));
  EXPECT_EQ(a.GetInfoText(), "Persistent Group: Keep");
  EXPECT_EQ(a.GetClassName(), "BaseGroup");
  EXPECT_FALSE(a.CanSetSelectable(true, true));
}

TEST_F(BaseGroupTest, TheRecordCarriesTheGroupsName)
{
  // A group that is itself a member of G1 still shows only its name; a
  // record filled before keeps what it had.
  const struct
  {
    const char* name;
    oBaseGroup* group;
    bool multiple;
  } cases[] = {{"G2 single", g[1], false}, {"G3 several", g[2], true}, {"unnamed", nullptr, false}};
  tTestGroup unnamed(QString(), m_board);
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    oBaseGroup* group = c.group ? c.group : &unnamed;
    tObjectProperties fresh;
    group->GetProperties(fresh, c.multiple);
    EXPECT_EQ(fresh.Present.ToList(), QList<int>{PROP_NAME});
    EXPECT_EQ(fresh.Name, group->GetName());
    EXPECT_TRUE(fresh.Groups.isEmpty());
    EXPECT_TRUE(fresh.Changed.IsEmpty());

    tObjectProperties filled;
    filled.Name = QStringLiteral("before");
    filled.Width = 42;
    filled.MarkPresent(PROP_WIDTH);
    group->GetProperties(filled, c.multiple);
    EXPECT_EQ(filled.Present.ToList(), (QList<int>{PROP_WIDTH, PROP_NAME}));
    EXPECT_EQ(filled.Name, group->GetName()) << "the last object read wins";
    EXPECT_EQ(filled.Width, 42);
  }
}

TEST_F(BaseGroupTest, EveryMembershipChangeIsOneUndoStepThatUndoesExactly)
{
  g[0]->AddMember(t[0]);
  g[1]->AddMember(t[0]);
  const struct
  {
    const char* what;
    std::function<void(BaseGroupTest&)> change;
    QString membersAfter;
  } cases[] = {
      {"add", [](BaseGroupTest& f) { f.g[0]->AddObjects({f.t[1], f.t[2], f.w[0]}); }, "t1,t2,t3,w1,w2,w3"},
      {"remove", [](BaseGroupTest& f) { f.g[0]->RemoveObject(f.t[0]); }, ""},
      {"clear", [](BaseGroupTest& f) { f.g[0]->RemoveAllReferencesUndoable(); }, ""},
      {"nest", [](BaseGroupTest& f) { f.g[0]->AddObject(f.g[1]); }, "G2,t1"},
  };
  for (const auto& c : cases)
  {
    m_drawing.StartUndoStep(QString::fromLatin1(c.what));
    c.change(*this);
    m_drawing.EndUndoStep(0);
    EXPECT_EQ(Members(g[0]), c.membersAfter) << c.what;
    m_handler.Undo();
    EXPECT_FALSE(m_handler.CanUndo()) << c.what;  // one step took it all back
    EXPECT_EQ(Members(g[0]), "t1") << c.what;
    EXPECT_EQ(GroupsOf(t[0]), "G1,G2") << c.what;
    for (oAny* object : {static_cast<oAny*>(t[1]), static_cast<oAny*>(t[2]), static_cast<oAny*>(w[0]),
                         static_cast<oAny*>(g[1])})
      EXPECT_EQ(GroupsOf(object), "") << c.what;
    m_handler.Redo();
    EXPECT_EQ(Members(g[0]), c.membersAfter) << c.what;
    m_handler.Undo();
  }
  EXPECT_TRUE(Assertions().isEmpty());
}

TEST_F(BaseGroupTest, ADeletedMemberLeavesItsGroupsWhenTheStepEndsAndUndoBringsItBack)
{
  g[0]->AddMember(t[0]);
  g[0]->AddMember(t[1]);
  g[1]->AddMember(t[0]);
  m_drawing.StartUndoStep(QStringLiteral("Delete"));
  m_board->RemoveChild(t[0], false);
  EXPECT_TRUE(g[0]->GetPendingRemovals().contains(t[0]));
  m_drawing.EndUndoStep(0);
  EXPECT_EQ(Members(g[0]), "t2");
  EXPECT_EQ(Members(g[1]), "");
  EXPECT_TRUE(g[0]->GetPendingRemovals().isEmpty());
  // The removed object keeps its own references for undo.
  EXPECT_EQ(t[0]->GetGroupRefs(), (tGroupRefSet{g[0], g[1]}));
  m_handler.Undo();
  EXPECT_EQ(t[0]->GetParent(), m_board);
  EXPECT_EQ(Members(g[0]), "t1,t2");
  EXPECT_EQ(Members(g[1]), "t1");
}

TEST_F(BaseGroupTest, ClearingReferencesReportsOnlyMissingBackReferences)
{
  g[0]->AddMember(t[0]);
  g[0]->AddMember(t[1]);
  g[0]->RemoveAllReferences();
  EXPECT_TRUE(Assertions().isEmpty());
  EXPECT_TRUE(g[0]->GetMemberSet().isEmpty());
  EXPECT_TRUE(t[0]->GetGroupRefs().isEmpty());

  // A member set filled on the group side only breaks the invariant.
  g[0]->InsertMember(t[2]);
  g[0]->RemoveAllReferences();
  ASSERT_EQ(Assertions().size(), 1);
  EXPECT_TRUE(Assertions()[0].startsWith("o_basegroup:")) << Assertions()[0].toStdString();
  EXPECT_TRUE(g[0]->GetMemberSet().isEmpty());

  m_console.ClearOutput();
  m_drawing.StartUndoStep(QStringLiteral("Group"));
  EXPECT_FALSE(g[0]->RemoveObjects({nullptr}));
  m_drawing.EndUndoStep(0);
  EXPECT_EQ(Assertions().size(), 1);
}

TEST_F(BaseGroupTest, AMarkedGroupMarksItsMembersAndTheirParentsUpToTheEditableContainer)
{
  g[0]->AddObject(w[0]);  // brings the three polygon wires
  g[0]->AddMember(t[0]);
  g[0]->AfterChange();
  EXPECT_FALSE(w[0]->HasFlags(OBJ_GROUP_SELECTED));  // an unmarked group marks nothing
  g[0]->SetFlags(0x1);
  g[0]->AfterChange();
  for (oAny* object : {static_cast<oAny*>(w[0]), static_cast<oAny*>(t[0]), static_cast<oAny*>(m_polygon)})
    EXPECT_TRUE(object->HasFlags(OBJ_GROUP_SELECTED)) << object->GetClassName().toStdString();
  EXPECT_FALSE(m_board->HasFlags(OBJ_GROUP_SELECTED));
  EXPECT_GE(t[0]->afterChanges, 1);
  EXPECT_FALSE(NoGroupRefHasFlags(t[0], 0xD0F));
  EXPECT_TRUE(NoGroupRefHasFlags(t[1], 0xD0F));
}

TEST_F(BaseGroupTest, MembersAreWrittenWithTheirGroupNames)
{
  g[2]->AddMember(t[0]);
  EXPECT_EQ(XmlGroupRefsAttribute("grouprefs", ' ', t[0]).trimmed(), "grouprefs=\"G3\"");
  EXPECT_TRUE(Assertions().isEmpty());
}

TEST_F(BaseGroupTest, SelectingAGroupSelectsItsMembersOnTheBoard)
{
  for (unsigned char& flags : m_drawing.EditParameters().LayerAttributes().flags)
    flags = 0x0F;
  g[0]->AddMember(t[0]);
  g[0]->AddMember(t[1]);
  m_drawing.SetSelected(g[0], true);
  EXPECT_TRUE(m_drawing.IsSelected(t[0]));
  EXPECT_TRUE(m_drawing.IsSelected(t[1]));
  EXPECT_FALSE(g[0]->IsSelected());
}
}  // namespace
