#include "drawobservers.h"
#include "o_board.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_part.h"
#include "o_signal.h"
#include "o_wire.h"
#include "ratsnestobserver.h"
#include "support/drawingtext.h"
#include "support/undofixture.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr int32_t MM = 320000;

// Element U1 with through-hole pads "1" at (0, 0), "2" at (10, 0) and "3"
// at (0, 20). Signal S joins pads 1 and 2 by two top wires meeting at
// (5, 0); signal R holds pad 3 alone.
const char* const kBoard = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE talvo SYSTEM "talvo.dtd">
<talvo version="9.5.1">
<drawing>
<layers>
<layer number="1" name="Top" color="4" fill="1" visible="yes" active="yes"/>
<layer number="16" name="Bottom" color="1" fill="1" visible="yes" active="yes"/>
<layer number="17" name="Pads" color="2" fill="1" visible="yes" active="yes"/>
<layer number="18" name="Vias" color="2" fill="1" visible="yes" active="yes"/>
<layer number="19" name="Unrouted" color="6" fill="1" visible="yes" active="yes"/>
</layers>
<board>
<libraries>
<library name="l">
<packages>
<package name="P">
<pad name="1" x="0" y="0" drill="0.8"/>
<pad name="2" x="10" y="0" drill="0.8"/>
<pad name="3" x="0" y="20" drill="0.8"/>
</package>
</packages>
</library>
</libraries>
<elements>
<element name="U1" library="l" package="P" x="0" y="0"/>
</elements>
<signals>
<signal name="S">
<contactref element="U1" pad="1"/>
<contactref element="U1" pad="2"/>
<wire x1="0" y1="0" x2="5" y2="0" width="0.2" layer="1"/>
<wire x1="5" y1="0" x2="10" y2="0" width="0.2" layer="1"/>
</signal>
<signal name="R">
<contactref element="U1" pad="3"/>
</signal>
</signals>
</board>
</drawing>
</talvo>
)";

std::vector<oWire*> WiresOf(oSignal* signal, bool airwires)
{
  std::vector<oWire*> wires;
  for (oAny* child : signal->Children().ToVector())
    if (oWire* wire = child->AsWire())
      if (wire->IsAirwire() == airwires)
        wires.push_back(wire);
  return wires;
}

class RatsnestObserverTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(QString::fromLatin1(kBoard));
    ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
    drawing = std::move(loaded.drawing);
    board = drawing->GetBoard();
    ASSERT_TRUE(board);
    s = board->FindSignal(QStringLiteral("S"));
    r = board->FindSignal(QStringLiteral("R"));
    ASSERT_TRUE(s && r);
    observer = board->GetRatsnestObserver();
    ASSERT_TRUE(observer);
    undo = std::make_unique<TalvoTest::tUndoRecording>(*drawing);
    drawing->TakeUpInEditor();
  }

  std::unique_ptr<oDrawing> drawing;
  oBoard* board = nullptr;
  oSignal* s = nullptr;
  oSignal* r = nullptr;
  cRatsNestObserver* observer = nullptr;
  std::unique_ptr<TalvoTest::tUndoRecording> undo;
};
}  // namespace

// Every board has its ratsnest observer registered with its drawing; a
// snapshot copy of the board has none.
TEST_F(RatsnestObserverTest, TheBoardRegistersItsObserver)
{
  EXPECT_EQ(observer->GetKind(), OBSERVER_RATSNEST);
  EXPECT_TRUE(drawing->GetObserverManager()->IsRegistered(observer));
  EXPECT_EQ(drawing->GetObserverManager()->FindByKind(OBSERVER_RATSNEST), observer);
  oBoard copy(*board);
  EXPECT_EQ(copy.GetRatsnestObserver(), nullptr);
}

// Taking the board up announces every object, but the finished change
// arrives outside an undo step: nothing is recalculated, the queue is empty.
TEST_F(RatsnestObserverTest, AFinishedChangeOutsideAStepRecalculatesNothing)
{
  EXPECT_EQ(observer->RecalculationCount(), 0);
  EXPECT_TRUE(observer->PendingSignals().isEmpty());
  EXPECT_TRUE(observer->InsertedObjects().isEmpty());
  EXPECT_TRUE(WiresOf(s, true).empty());
}

// Two wires removed in one step: the signal is recalculated once, when the
// step ends, and the airwire belongs to that step, so undo and redo give
// airwires that match the copper.
TEST_F(RatsnestObserverTest, OneRecalculationPerStepAndUndoRedoMatchTheCopper)
{
  const QString before = TalvoTest::DrawingToText(*drawing);
  size_t airwiresInside = 99;
  undo->Step([&] {
    for (oWire* wire : WiresOf(s, false))
      drawing->RemoveObject(wire, true);
    airwiresInside = WiresOf(s, true).size();
    EXPECT_EQ(observer->PendingSignals(), QVector<oSignal*>{s});
  });
  EXPECT_EQ(airwiresInside, 0u);
  EXPECT_EQ(observer->RecalculationCount(), 1);
  EXPECT_TRUE(observer->PendingSignals().isEmpty());
  std::vector<oWire*> airwires = WiresOf(s, true);
  ASSERT_EQ(airwires.size(), 1u);
  EXPECT_EQ(std::lround(airwires.front()->GetLength()), 10 * MM);
  EXPECT_TRUE(WiresOf(r, true).empty());
  const QString after = TalvoTest::DrawingToText(*drawing);

  undo->handler.Undo();
  EXPECT_EQ(TalvoTest::DrawingToText(*drawing), before);
  EXPECT_EQ(WiresOf(s, false).size(), 2u);
  EXPECT_TRUE(WiresOf(s, true).empty());
  undo->handler.Redo();
  EXPECT_EQ(TalvoTest::DrawingToText(*drawing), after);
  EXPECT_TRUE(WiresOf(s, false).empty());
  EXPECT_EQ(WiresOf(s, true).size(), 1u);
  // Undo and redo run outside an open step: no recalculation of their own.
  EXPECT_EQ(observer->RecalculationCount(), 1);
  EXPECT_TRUE(observer->PendingSignals().isEmpty());

  // Putting a wire back joins the pads again: the airwire goes.
  undo->Step([&] {
    auto* wire = new oWire();
    wire->Set(0, 0, 10 * MM, 0, MM / 5, 16, 0);
    drawing->InsertObject(wire, s, nullptr);
  });
  EXPECT_EQ(observer->RecalculationCount(), 2);
  EXPECT_TRUE(WiresOf(s, true).empty());
}

// Changes of objects of two signals in one step recalculate each signal once;
// the airwires the observer makes do not queue their signals again.
TEST_F(RatsnestObserverTest, EachTouchedSignalOncePerStep)
{
  undo->Step([&] {
    std::vector<oWire*> wires = WiresOf(s, false);
    wires[0]->ChangeWidth(MM / 2);
    wires[1]->ChangeWidth(MM / 2);
    drawing->RemoveObject(wires[1], true);
    auto* wire = new oWire();
    wire->Set(0, 20 * MM, 3 * MM, 20 * MM, MM / 5, 1, 0);
    drawing->InsertObject(wire, r, nullptr);
  });
  EXPECT_EQ(observer->RecalculationCount(), 2);
  EXPECT_TRUE(observer->PendingSignals().isEmpty());
  EXPECT_EQ(WiresOf(s, true).size(), 1u);
  // Pad 3 and a wire from it ending in the open: one group, no airwire.
  EXPECT_TRUE(WiresOf(r, true).empty());
}

// An intermediate change leaves the airwires alone; a disabled observer
// queues nothing.
TEST_F(RatsnestObserverTest, InterimChangesAndTheDisabledObserver)
{
  drawing->StartUndoStep(QStringLiteral("Move"));
  drawing->RemoveObject(WiresOf(s, false)[0], true);
  drawing->EndUndoStep(1);
  EXPECT_EQ(observer->RecalculationCount(), 0);
  EXPECT_TRUE(WiresOf(s, true).empty());
  undo->handler.Undo();

  drawing->GetObserverManager()->DisableKind(OBSERVER_RATSNEST);
  undo->Step([&] { drawing->RemoveObject(WiresOf(s, false)[0], true); });
  EXPECT_TRUE(observer->PendingSignals().isEmpty());
  EXPECT_EQ(observer->RecalculationCount(), 0);
  EXPECT_TRUE(WiresOf(s, true).empty());
  drawing->GetObserverManager()->EnableKind(OBSERVER_RATSNEST);
}

// A removed signal leaves the queue; its removed objects do not bring it back.
TEST_F(RatsnestObserverTest, ARemovedSignalLeavesTheQueue)
{
  undo->Step([&] {
    drawing->RemoveObject(WiresOf(s, false)[0], true);
    EXPECT_EQ(observer->PendingSignals(), QVector<oSignal*>{s});
    drawing->RemoveObject(s, true);
    EXPECT_TRUE(observer->PendingSignals().isEmpty());
  });
  EXPECT_EQ(observer->RecalculationCount(), 0);
}

// The part observer keeps the parts that changed until the change is
// finished; removed parts and inserted objects are not kept.
TEST(PartObserver, CollectsChangedParts)
{
  cPartObserver observer;
  EXPECT_EQ(observer.GetKind(), OBSERVER_PART);
  oPart first, second;
  oWire wire;
  observer.ObjectInserted(&first);
  EXPECT_TRUE(observer.ChangedParts().isEmpty());
  observer.ObjectChanged(&first, nullptr);
  observer.ObjectChanged(&second, nullptr);
  observer.ObjectChanged(&wire, nullptr);
  observer.ObjectChanged(nullptr, nullptr);
  EXPECT_EQ(observer.ChangedParts(), (QSet<oPart*>{&first, &second}));
  observer.ObjectRemoved(&second);
  EXPECT_EQ(observer.ChangedParts(), QSet<oPart*>{&first});
  observer.InterimDesignChange();
  EXPECT_EQ(observer.ChangedParts().size(), 1);
  observer.DesignChangeFinished();
  EXPECT_TRUE(observer.ChangedParts().isEmpty());
}

// Moving an element carries the airwires of its contacts along in the same
// step.
TEST_F(RatsnestObserverTest, AirwiresFollowAMovedElement)
{
  undo->Step([&] {
    for (oWire* wire : WiresOf(s, false))
      drawing->RemoveObject(wire, true);
  });
  ASSERT_EQ(WiresOf(s, true).size(), 1u);
  oElement* element = board->FindElement(QStringLiteral("U1"));
  ASSERT_TRUE(element);
  tRotation rotation;
  undo->Step([&] { element->Move(rotation, 0, 0, 0, 5 * MM, false); });
  const std::vector<oWire*> airwires = WiresOf(s, true);
  ASSERT_EQ(airwires.size(), 1u);
  EXPECT_EQ(airwires.front()->Y1(), 5 * MM);
  EXPECT_EQ(airwires.front()->Y2(), 5 * MM);
  EXPECT_EQ(std::lround(airwires.front()->GetLength()), 10 * MM);
  undo->handler.Undo();
  ASSERT_EQ(WiresOf(s, true).size(), 1u);
  EXPECT_EQ(WiresOf(s, true).front()->Y1(), 0);
}
