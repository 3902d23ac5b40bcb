// Pseudo objects and object containers: holding, toggling and removing
// objects, their bounding rectangle and drawing, the drawing a container
// takes as parent, the partner sub-container, and the calls that pseudo
// objects must never receive.
#include "standinobjects.h"

#include "o_drawin.h"
#include "o_pseudo.h"

#include <gtest/gtest.h>

extern "C" {
int talvo_test_app_kind = 1;
}

using namespace Standin;

TEST(Container, HoldsTogglesAndRemoves)
{
  oContainer container;
  tLeaf a;
  tLeaf b;
  EXPECT_TRUE(container.Empty());
  container.Add(nullptr);
  EXPECT_TRUE(container.Empty());

  container.Add(&a);
  container.Add(&b);
  container.Add(&a);
  EXPECT_EQ(container.Count(), 3);
  EXPECT_EQ(container.GetItem(0), &a);
  EXPECT_EQ(container.GetItem(2), &a);
  EXPECT_EQ(container.GetItem(3), nullptr);
  EXPECT_EQ(container.GetItem(-1), nullptr);

  EXPECT_FALSE(container.Toggle(&a));  // held twice: both go
  EXPECT_FALSE(container.Contains(&a));
  EXPECT_EQ(container.Count(), 1);
  EXPECT_TRUE(container.Toggle(&a));
  EXPECT_EQ(container.Items(), QList<oAny*>({&b, &a}));

  EXPECT_TRUE(container.Remove(&b));
  EXPECT_FALSE(container.Remove(&b));
  container.Clear();
  EXPECT_TRUE(container.Empty());
}

TEST(Container, BoundingRectangleAndDrawingCoverTheHeldObjects)
{
  oContainer container;
  EXPECT_EQ(container.GetBoundingRect(), tRect(640000000, 640000000, -640000000, -640000000));
  tLeaf a(tRect(0, 0, 10, 10));
  tLeaf b(tRect(-5, 20, 3, 30));
  container.Add(&a);
  container.Add(&b);
  container.Add(&a);
  EXPECT_EQ(container.GetBoundingRect(), tRect(-5, 0, 10, 30));
  container.Draw(nullptr, nullptr, tTransform::Identity());
  EXPECT_EQ(a.draws, 2);
  EXPECT_EQ(b.draws, 1);
  container.DrawWithParameters(nullptr, tTransform::Identity());
  EXPECT_EQ(a.draws, 4);  // through the objects' own drawing with parameters
}

TEST(Container, TakesTheDrawingOfTheFirstObjectAsParent)
{
  oDrawing drawing;
  auto* board = new tBoard;
  drawing.SetContent(board);
  auto* leaf = new tLeaf;
  board->InsertObject(leaf);
  tLeaf loose;

  oContainer container;
  EXPECT_EQ(container.GetParent(), nullptr);
  container.Add(&loose);  // no drawing: stays without parent
  EXPECT_EQ(container.GetParent(), nullptr);
  container.Add(leaf);
  EXPECT_EQ(container.GetParent(), static_cast<oAny*>(&drawing));
  EXPECT_EQ(container.GetDrawing(), &drawing);
  // The container is no child of the drawing.
  EXPECT_FALSE(drawing.CheckChild(&container));
}

TEST(Container, PartnerObjectsGoIntoARebuiltSubContainer)
{
  struct tPaired : public tLeaf
  {
    oAny* partner = nullptr;
    oAny* GetPartnerObject(oAny*, int) override { return partner; }
  };
  tPaired a;
  tPaired b;
  tLeaf partnerOfB;
  oContainer container;
  container.Add(&a);
  container.Add(&b);

  EXPECT_EQ(container.GetPartnerObject(nullptr, 0), nullptr);
  EXPECT_EQ(container.SubContainer(), nullptr);

  b.partner = &partnerOfB;
  oAny* answer = container.GetPartnerObject(nullptr, 0);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer, container.SubContainer());
  EXPECT_EQ(container.SubContainer()->Items(), QList<oAny*>({&partnerOfB}));

  b.partner = nullptr;
  EXPECT_EQ(container.GetPartnerObject(nullptr, 0), nullptr);
  EXPECT_EQ(container.SubContainer(), nullptr);
}

TEST(PseudoDeathTest, CopyExchangeAndWritingAreInvalidCalls)
{
  oContainer container;
  oContainer other;
  EXPECT_EQ(container.GetClassName(), "AnyPseudo");
  EXPECT_DEATH(container.Duplicate(), "invalid call to oAnyPseudo::Duplicate \\(o_any\\)");
  EXPECT_DEATH(container.Exchange(other), "invalid call to oAnyPseudo::Exchange \\(o_any\\)");
  alignas(16) static char writer[256] = {};
  EXPECT_DEATH(container.WriteXml(*reinterpret_cast<cXmlWriter*>(writer)),
               "invalid call to oAnyPseudo::WriteXml \\(o_any\\)");
}
