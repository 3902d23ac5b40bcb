// Pasting board content into a board: free names for clashing elements,
// signals and groups (or kept names with signals joined), contact references
// on the copied elements, groups holding exactly the copies of their
// members, variant definitions matched by name, the board's packages
// reused, and one undo step.
#include "o_board.h"

#include "support/groupboard.h"

#include "o_basegroup.h"
#include "o_boardgroup.h"
#include "o_contactref.h"
#include "o_element.h"
#include "o_library.h"
#include "o_package.h"
#include "o_signal.h"
#include "o_smd.h"
#include "o_variant.h"
#include "o_via.h"
#include "o_wire.h"

#include <gtest/gtest.h>

#include <memory>

using TalvoTest::tUndoDrawing;

namespace
{
// The group board with a contact reference of R1 in signal A and the
// variant definitions given.
QString PasteBoardText(const QString& variantDefs)
{
  QString text = QString::fromLatin1(TalvoTest::GroupBoardText);
  text.replace(QStringLiteral("<signal name=\"A\">\n"),
               QStringLiteral("<signal name=\"A\">\n<contactref element=\"R1\" pad=\"1\"/>\n"));
  text.replace(QStringLiteral("<groups>"), QStringLiteral("<variantdefs>\n") + variantDefs +
                                               QStringLiteral("</variantdefs>\n<groups>"));
  return text;
}

struct tPaste
{
  tUndoDrawing target{tUndoDrawing::Load(PasteBoardText(QStringLiteral("<variantdef name=\"LITE\"/>\n")),
                                         QStringLiteral("target.brd"))};
  std::unique_ptr<oDrawing> source{tUndoDrawing::Load(
      PasteBoardText(QStringLiteral("<variantdef name=\"Lite\"/>\n<variantdef name=\"Full\"/>\n")),
      QStringLiteral("source.brd"))};
  tCopyFilter filter;

  // The switches a paste into a board sets.
  tPaste()
  {
    filter.option1 = true;
    filter.option2 = true;
    filter.option3 = true;
  }
  oBoard* board() { return target.drawing->GetContent()->AsBoard(); }
  oBoard* sourceBoard() { return source->GetContent()->AsBoard(); }
  void Paste() { board()->CopyChildrenFiltered(filter, sourceBoard(), tTransform()); }

  // The names of the board's signals, elements or groups in list order.
  template <class List>
  static QStringList Names(const List& list)
  {
    QStringList names;
    for (oAny* object : list.Items())
      names << object->GetName();
    return names;
  }
  // The class names of the kinds of a group's members, sorted.
  static QStringList MemberKinds(oBaseGroup* group)
  {
    QStringList kinds;
    for (oAny* member : group->GetMemberSet())
      kinds << member->GetClassName();
    kinds.sort();
    return kinds;
  }
};
}  // namespace

TEST(BoardPaste, ClashingNamesGetFreeNamesAndOneUndoStepTakesItBack)
{
  tPaste p;
  ASSERT_NE(p.board(), nullptr);
  ASSERT_NE(p.sourceBoard(), nullptr);
  EXPECT_TRUE(p.target.UndoesAndRedoes([&] { p.Paste(); }, QStringLiteral("Paste")));

  const QStringList elements = tPaste::Names(p.board()->Elements());
  ASSERT_EQ(elements.size(), 2);
  EXPECT_EQ(elements.at(0), QStringLiteral("R1"));
  EXPECT_NE(elements.at(1), QStringLiteral("R1"));
  EXPECT_TRUE(elements.at(1).startsWith(QLatin1Char('R')));

  const QStringList signalNames = tPaste::Names(p.board()->Signals());
  ASSERT_EQ(signalNames.size(), 4);
  EXPECT_EQ(signalNames.toSet().size(), 4);
  EXPECT_EQ(p.board()->FindSignal(QStringLiteral("A"))->Children().Count(), 2);

  // The copied element uses the board's own package, and the copied
  // signal's reference points at the copied element's contact 1.
  oElement* copy = p.board()->FindElement(elements.at(1));
  oElement* original = p.board()->FindElement(QStringLiteral("R1"));
  EXPECT_EQ(copy->GetPackage(), original->GetPackage());
  EXPECT_EQ(p.board()->Libraries().Count(), 1);
  oContactRef* reference = nullptr;
  for (oSignal* signal : p.board()->Signals().Items())
    for (oAny* child : signal->Children().Items())
      if (child->AsContactRef() && child->AsContactRef()->GetElement() == copy)
        reference = child->AsContactRef();
  ASSERT_NE(reference, nullptr);
  ASSERT_NE(reference->GetContact(), nullptr);
  EXPECT_EQ(reference->GetContact()->GetName(), QStringLiteral("1"));
  EXPECT_TRUE(copy->GetPlacedPackage()->Children().Contains(reference->GetContact()));
  EXPECT_EQ(reference->GetContact()->GetContactRef(), reference);

  // The variant definition of an existing name is not duplicated.
  EXPECT_EQ(p.board()->GetVariantDefNames(), (QStringList{"LITE", "Full"}));
}

TEST(BoardPaste, CopiedGroupsHoldExactlyTheCopiesOfTheirMembers)
{
  tPaste p;
  p.target.Step([&] { p.Paste(); }, QStringLiteral("Paste"));
  const QStringList groups = tPaste::Names(p.board()->Groups());
  ASSERT_EQ(groups.size(), 4);
  EXPECT_EQ(groups.toSet().size(), 4);
  oBoardGroup* g1 = p.board()->FindGroup(QStringLiteral("G1"));
  oBoardGroup* g2 = p.board()->FindGroup(QStringLiteral("G2"));
  oBoardGroup* g1Copy = p.board()->FindGroup(groups.at(2));
  oBoardGroup* g2Copy = p.board()->FindGroup(groups.at(3));
  ASSERT_TRUE(g1 && g2 && g1Copy && g2Copy);
  EXPECT_FALSE(g1Copy->IsSelectableGroup());
  EXPECT_EQ(tPaste::MemberKinds(g1Copy), (QStringList{"Via", "Wire"}));
  EXPECT_EQ(tPaste::MemberKinds(g2Copy), (QStringList{"Element"}));
  // The originals keep their own members, and no member is shared.
  EXPECT_EQ(tPaste::MemberKinds(g1), (QStringList{"Via", "Wire"}));
  for (oAny* member : g1Copy->GetMemberSet())
  {
    EXPECT_FALSE(g1->GetMemberSet().contains(member));
    EXPECT_TRUE(member->HasGroupRef(g1Copy));
    EXPECT_FALSE(member->HasGroupRef(g1));
  }
  oAny* element = *g2Copy->GetMemberSet().begin();
  EXPECT_NE(element->GetName(), QStringLiteral("R1"));
}

TEST(BoardPaste, KeptNamesJoinSignalsOfEqualName)
{
  tPaste p;
  p.filter.keepNames = true;
  const QString before = p.target.Text();
  p.target.Step([&] { p.Paste(); }, QStringLiteral("Paste"));
  EXPECT_EQ(tPaste::Names(p.board()->Signals()), (QStringList{"A", "B"}));
  EXPECT_EQ(tPaste::Names(p.board()->Elements()), (QStringList{"R1", "R1"}));
  oSignal* a = p.board()->FindSignal(QStringLiteral("A"));
  int wires = 0, references = 0;
  for (oAny* child : a->Children().Items())
  {
    wires += child->AsWire() ? 1 : 0;
    if (oContactRef* reference = child->AsContactRef())
    {
      ++references;
      EXPECT_EQ(reference->GetContact()->GetContactRef(), reference);
    }
  }
  EXPECT_EQ(wires, 2);
  EXPECT_EQ(references, 2);
  int vias = 0;
  for (oAny* child : p.board()->FindSignal(QStringLiteral("B"))->Children().Items())
    vias += child->AsVia() ? 1 : 0;
  EXPECT_EQ(vias, 2);
  p.target.Handler().Undo();
  EXPECT_EQ(p.target.Text(), before);
}

TEST(BoardPaste, PlacementMovesTheCopiesAndFilteredObjectsStayOut)
{
  tPaste p;
  // Without the board switches the plain dimension wire is refused (and
  // recorded as left out); everything else still comes.
  p.filter.option1 = false;
  p.filter.option3 = false;
  const tTransform placement(tRotation(), 100 * INTERNAL_PER_MM, 0);
  p.target.Step([&] { p.board()->CopyChildrenFiltered(p.filter, p.sourceBoard(), placement); });
  EXPECT_TRUE(p.filter.objectsLeftOut);
  oElement* copy = p.board()->Elements().Items().at(1);
  EXPECT_EQ(copy->X(), 120 * INTERNAL_PER_MM);
  EXPECT_EQ(copy->Y(), 30 * INTERNAL_PER_MM);
  // The pasted board saves and loads again.
  TalvoTest::tLoadedDrawing reloaded = TalvoTest::DrawingFromText(p.target.Text(), QStringLiteral("pasted.brd"));
  ASSERT_NE(reloaded.drawing, nullptr) << reloaded.report.toStdString();
  EXPECT_EQ(TalvoTest::DrawingToText(*reloaded.drawing), p.target.Text());
}
