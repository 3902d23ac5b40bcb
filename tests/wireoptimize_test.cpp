// Wire optimisation in containers: joining pieces, duplicates and degenerate
// wires, the deferral word and the setting, splitting at a point, replacing
// wires by bend segments, inserting a finished bend, and undo of a join.
#include "messages.h"
#include "o_any.h"
#include "o_drawin.h"
#include "o_multip.h"
#include "o_wire.h"
#include "qtprint.h"
#include "scriptchain.h"
#include "support/messagerecorder.h"
#include "support/restore.h"
#include "support/restoresettings.h"
#include "support/undofixture.h"
#include "talvorc.h"
#include "undo.h"
#include "wireoptimize.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <sstream>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
// A container whose optimisation and splitting are the structured ones.
template <class Base>
class tWireBox : public Base
{
public:
  explicit tWireBox(oAny* parent = nullptr) : Base(parent) {}
  oAny* Duplicate() const override { return new tWireBox(*this); }
  void WriteXml(cXmlWriter&) const override {}
  void Optimize(const cBitSet& layers) override { OptimizeStructuredWires(*this, layers); }
  void SplitWiresAt(const cBitSet& layers, int32_t x, int32_t y, int32_t distance) override
  {
    SplitStructuredWiresAt(*this, layers, x, y, distance);
  }

  oWire* Add(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width = 10, int layer = 1)
  {
    auto* wire = new oWire(nullptr);
    wire->Set(x1, y1, x2, y2, width, layer, WIRE_STYLE_CONTINUOUS);
    this->InsertObject(wire, nullptr);
    return wire;
  }
};
using tContainer = tWireBox<oBounded>;

// Answers the signal cast (the pointer is only tested, never used as a
// signal).
class tSignal : public tContainer
{
public:
  using tContainer::tContainer;
  const oSignal* AsSignal() const override { return reinterpret_cast<const oSignal*>(this); }
  oSignal* AsSignal() override { return reinterpret_cast<oSignal*>(this); }
};

QString Describe(const oWire* wire)
{
  QString text = QStringLiteral("%1,%2>%3,%4 w%5 L%6")
                     .arg(wire->X1())
                     .arg(wire->Y1())
                     .arg(wire->X2())
                     .arg(wire->Y2())
                     .arg(wire->GetWidth())
                     .arg(wire->GetLayer());
  if (wire->IsCurved())
    text += QStringLiteral(" c%1").arg(wire->GetCurve());
  return text;
}

QStringList Wires(const oStructured& container)
{
  QStringList result;
  for (oAny* child : container.Children().ToVector())
    if (const oWire* wire = child->AsWire())
      result << Describe(wire);
  return result;
}

cBitSet AllLayers()
{
  cBitSet layers;
  layers.IncludeRange(1, 255);
  return layers;
}

class WireOptimizeTest : public ::testing::Test
{
protected:
  // No deferral, optimising on and no running script; each is put back
  // afterwards.
  TalvoTest::tRestoreOnExit<int32_t> m_deferral{WireOptimizeDeferral(), 0};
  TalvoTest::tRestoreSettingsOnExit m_optimizing{{QStringLiteral("Option.Optimizing")}, QStringLiteral("1")};
  TalvoTest::tRestoreThroughSetter<tRunningScript*> m_script =
      TalvoTest::RestoreOnExit(GetRunningScriptChain, SetRunningScriptChain);
};

// ---- Joining ----

struct tJoinCase
{
  const char* name;
  struct
  {
    int32_t x1, y1, x2, y2, width, layer;
    double curve;
    bool locked;
  } wires[4];
  int count;
  QStringList expected;
};

TEST_F(WireOptimizeTest, JoinsOnlyPiecesThatContinueEachOther)
{
  const tJoinCase cases[] = {
      {"straight continuation becomes one wire",
       {{0, 0, 100, 0, 10, 1, 0, false}, {100, 0, 250, 0, 10, 1, 0, false}},
       2,
       {"0,0>250,0 w10 L1"}},
      {"continuation against the direction of the first",
       {{100, 100, 0, 0, 10, 1, 0, false}, {100, 100, 300, 300, 10, 1, 0, false}},
       2,
       {"0,0>300,300 w10 L1"}},
      {"a chain of three collapses into one",
       {{0, 0, 10, 0, 10, 1, 0, false}, {10, 0, 20, 0, 10, 1, 0, false}, {20, 0, 35, 0, 10, 1, 0, false}},
       3,
       {"0,0>35,0 w10 L1"}},
      {"different widths are not joined",
       {{0, 0, 100, 0, 10, 1, 0, false}, {100, 0, 250, 0, 12, 1, 0, false}},
       2,
       {"0,0>100,0 w10 L1", "100,0>250,0 w12 L1"}},
      {"identical ends keep the wider wire",
       {{0, 0, 100, 0, 10, 1, 0, false}, {100, 0, 0, 0, 12, 1, 0, false}},
       2,
       {"100,0>0,0 w12 L1"}},
      {"wires at an angle are not joined",
       {{0, 0, 100, 0, 10, 1, 0, false}, {100, 0, 200, 50, 10, 1, 0, false}},
       2,
       {"0,0>100,0 w10 L1", "100,0>200,50 w10 L1"}},
      {"a short wire along a long one shortens the long one, both remain",
       {{0, 0, 100, 0, 10, 1, 0, false}, {0, 0, 30, 0, 10, 1, 0, false}},
       2,
       {"30,0>100,0 w10 L1", "0,0>30,0 w10 L1"}},
      {"different layers are not joined",
       {{0, 0, 100, 0, 10, 1, 0, false}, {100, 0, 200, 0, 10, 16, 0, false}},
       2,
       {"0,0>100,0 w10 L1", "100,0>200,0 w10 L16"}},
      {"locked wires are never entered",
       {{0, 0, 100, 0, 10, 1, 0, true}, {100, 0, 200, 0, 10, 1, 0, false}},
       2,
       {"0,0>100,0 w10 L1", "100,0>200,0 w10 L1"}},
      {"wires on layer 19 are never entered",
       {{0, 0, 100, 0, 10, 19, 0, false}, {100, 0, 200, 0, 10, 19, 0, false}},
       2,
       {"0,0>100,0 w10 L19", "100,0>200,0 w10 L19"}},
      {"a continuation through a junction of three stays apart",
       {{0, 0, 100, 0, 10, 1, 0, false}, {100, 0, 200, 0, 10, 1, 0, false}, {100, 0, 100, 80, 10, 1, 0, false}},
       3,
       {"0,0>100,0 w10 L1", "100,0>200,0 w10 L1", "100,0>100,80 w10 L1"}},
      {"curved wires are not joined",
       {{0, 0, 100, 0, 10, 1, 90, false}, {100, 0, 200, 0, 10, 1, 0, false}},
       2,
       {"0,0>100,0 w10 L1 c90000000", "100,0>200,0 w10 L1"}},
      {"a zero-length wire is removed",
       {{0, 0, 100, 0, 10, 1, 0, false}, {50, 50, 50, 50, 10, 1, 0, false}},
       2,
       {"0,0>100,0 w10 L1"}},
  };
  for (const tJoinCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    tContainer box;
    for (int i = 0; i < c.count; ++i)
    {
      const auto& w = c.wires[i];
      oWire* wire = box.Add(w.x1, w.y1, w.x2, w.y2, w.width, w.layer);
      if (w.curve != 0)
        wire->SetCurved(w.x1, w.y1, w.x2, w.y2, w.width, w.layer, WIRE_STYLE_CONTINUOUS, w.curve, true);
      wire->SetLockedField(w.locked);
    }
    box.Optimize(AllLayers());
    EXPECT_EQ(Wires(box), c.expected);
  }
}

TEST_F(WireOptimizeTest, OnlyTheGivenLayersAreJoined)
{
  tContainer box;
  box.Add(0, 0, 100, 0, 10, 1);
  box.Add(100, 0, 200, 0, 10, 1);
  box.Add(0, 0, 100, 0, 10, 16);
  box.Add(100, 0, 200, 0, 10, 16);
  box.Optimize(cBitSet(16));
  EXPECT_EQ(Wires(box), (QStringList{"0,0>100,0 w10 L1", "100,0>200,0 w10 L1", "0,0>200,0 w10 L16"}));
}

TEST_F(WireOptimizeTest, PointsAddedByTheContainerHookBlockAContinuation)
{
  // A contact of the container at the joint counts as a third end there.
  for (bool contactAtJoint : {false, true})
  {
    SCOPED_TRACE(contactAtJoint);
    tContainer box;
    box.Add(0, 0, 100, 0);
    box.Add(100, 0, 200, 0);
    tContainer contact;
    OptimizeStructuredWires(box, AllLayers(), [&](cOptimizePointIndex& index, const cBitSet& layers) {
      EXPECT_FALSE(layers.Contains(LAYER_UNROUTED));
      if (contactAtJoint)
        index.Add(100, 0, 1, &contact);
    });
    EXPECT_EQ(box.Children().Count(), contactAtJoint ? 2 : 1);
  }
}

TEST_F(WireOptimizeTest, SettingOffKeepsPiecesButStillRemovesDegenerateWires)
{
  cTalvoRc::Instance().SetInt(QStringLiteral("Option.Optimizing"), 0);
  tContainer box;
  box.Add(0, 0, 100, 0);
  box.Add(100, 0, 200, 0);
  box.Add(7, 7, 7, 7);
  box.Optimize(AllLayers());
  EXPECT_EQ(Wires(box), (QStringList{"0,0>100,0 w10 L1", "100,0>200,0 w10 L1"}));
}

TEST_F(WireOptimizeTest, DeferralWordOnlyRecordsTheRequest)
{
  for (int32_t word : {-1, 1, 5})
  {
    SCOPED_TRACE(word);
    WireOptimizeDeferral() = word;
    tContainer box;
    box.Add(0, 0, 100, 0);
    box.Add(100, 0, 200, 0);
    box.Add(7, 7, 7, 7);
    box.Optimize(AllLayers());
    EXPECT_EQ(WireOptimizeDeferral(), 1);
    EXPECT_EQ(box.Children().Count(), 3);
  }
  // Ending the deferral reports the pending request once.
  EXPECT_TRUE(EndWireOptimizeDeferral());
  EXPECT_EQ(WireOptimizeDeferral(), 0);
  EXPECT_FALSE(EndWireOptimizeDeferral());
  WireOptimizeDeferral() = -1;
  EXPECT_FALSE(EndWireOptimizeDeferral());

  {
    cWireOptimizeDeferral deferral(-1);
    EXPECT_EQ(WireOptimizeDeferral(), -1);
  }
  EXPECT_EQ(WireOptimizeDeferral(), 0);
}

TEST_F(WireOptimizeTest, SelectionMarksFollowTheAbsorbedEnd)
{
  // R is selected at its far end only: after the join L's moved end carries
  // that mark.
  tContainer box;
  oWire* left = box.Add(0, 0, 100, 0);
  oWire* right = box.Add(100, 0, 150, 0);
  right->SetFlags(WIRE_MARK_END_SELECTED);
  EXPECT_EQ(JoinWirePair(left, right), left);
  EXPECT_EQ(Describe(left), QStringLiteral("0,0>150,0 w10 L1"));
  EXPECT_TRUE(left->HasFlags(WIRE_MARK_END_SELECTED));
  EXPECT_EQ(box.Children().Count(), 1);
}

TEST_F(WireOptimizeTest, AbsorbedPieceInsideASignalWithAnAirwireThereBecomesAnAirwire)
{
  tSignal signal;
  signal.Add(0, 0, 100, 0);
  signal.Add(100, 0, 200, 0);
  oWire* airwire = signal.Add(100, 0, 300, 50, 0, LAYER_UNROUTED);
  ASSERT_TRUE(airwire->IsAirwire());
  signal.Optimize(AllLayers());
  const QStringList wires = Wires(signal);
  EXPECT_EQ(wires, (QStringList{"0,0>200,0 w10 L1", "100,0>200,0 w0 L19", "100,0>300,50 w0 L19"}));

  // Without an airwire at the joint the piece is simply removed.
  tSignal plain;
  plain.Add(0, 0, 100, 0);
  plain.Add(100, 0, 200, 0);
  plain.Optimize(AllLayers());
  EXPECT_EQ(Wires(plain), (QStringList{"0,0>200,0 w10 L1"}));
}

TEST_F(WireOptimizeTest, TwoAirwiresOfASignalJoinIntoOne)
{
  tSignal signal;
  oWire* a = signal.Add(0, 0, 100, 0, 0, LAYER_UNROUTED);
  oWire* b = signal.Add(100, 0, 150, 70, 0, LAYER_UNROUTED);
  // The wire that is longer in every direction survives.
  EXPECT_EQ(JoinWirePair(a, b), b);
  EXPECT_EQ(Wires(signal), (QStringList{"0,0>150,70 w0 L19"}));
}

// ---- Undo ----

TEST_F(WireOptimizeTest, JoinInADrawingIsOneUndoableStep)
{
  TalvoTest::tConsoleDialogue console(std::string(100, '\n'));
  oDrawing drawing;
  // Built before the drawing holds it, outside the history.
  auto box = std::make_unique<tContainer>(nullptr);
  box->Add(0, 0, 100, 0);
  box->Add(100, 0, 250, 0);
  box->Add(100, 0, 0, 0);
  box->Add(9, 9, 9, 9);
  box->SetParent(&drawing);
  const QStringList before = Wires(*box);
  TalvoTest::tUndoRecording undo(drawing);
  cUndoHandler& handler = undo.handler;

  undo.Step([&] { box->Optimize(AllLayers()); }, QStringLiteral("Optimize"));
  EXPECT_EQ(Wires(*box), (QStringList{"0,0>250,0 w10 L1"}));

  handler.Undo();
  EXPECT_EQ(Wires(*box), before);
  handler.Redo();
  EXPECT_EQ(Wires(*box), (QStringList{"0,0>250,0 w10 L1"}));
}

// ---- Splitting ----

TEST_F(WireOptimizeTest, SplitWiresAtCutsOnlyWiresThroughThePoint)
{
  struct
  {
    const char* name;
    bool curved;
    int32_t x, y, distance;
    int layer;
    QStringList expected;
  } cases[] = {
      {"one unit before the end", false, 999, 0, 0, 1, {"0,0>999,0 w10 L1", "999,0>1000,0 w10 L1"}},
      {"in the middle", false, 400, 0, 0, 1, {"0,0>400,0 w10 L1", "400,0>1000,0 w10 L1"}},
      {"at an end point", false, 1000, 0, 0, 1, {"0,0>1000,0 w10 L1"}},
      {"beside the wire", false, 400, 3, 0, 1, {"0,0>1000,0 w10 L1"}},
      {"beside the wire within the distance", false, 400, 3, 3, 1,
       {"0,0>400,3 w10 L1", "400,3>1000,0 w10 L1"}},
      {"on another layer", false, 400, 0, 0, 16, {"0,0>1000,0 w10 L1"}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    tContainer box;
    box.Add(0, 0, 1000, 0);
    box.SplitWiresAt(cBitSet(c.layer), c.x, c.y, c.distance);
    EXPECT_EQ(Wires(box), c.expected);
  }
}

TEST_F(WireOptimizeTest, SplittingAnArcKeepsItsCircleAndSkipsPointsNearItsEnds)
{
  // A counterclockwise half circle of radius 100000 about the origin.
  tContainer box;
  oWire* arc = box.Add(100000, 0, -100000, 0);
  arc->SetCurved(100000, 0, -100000, 0, 10, 1, WIRE_STYLE_CONTINUOUS, 180, true);

  // A point on the arc one unit from its end is left alone.
  box.SplitWiresAt(cBitSet(1), -100000, 1, 0);
  ASSERT_EQ(box.Children().Count(), 1);

  box.SplitWiresAt(cBitSet(1), 0, 100000, 0);
  const QVector<oAny*> children = box.Children().ToVector();
  ASSERT_EQ(children.size(), 2);
  const oWire* first = children[0]->AsWire();
  const oWire* second = children[1]->AsWire();
  EXPECT_EQ(first->GetEndPoint(1), (tPoint{0, 100000}));
  EXPECT_EQ(second->GetEndPoint(0), (tPoint{0, 100000}));
  EXPECT_EQ(second->GetEndPoint(1), (tPoint{-100000, 0}));
  for (const oWire* piece : {first, second})
  {
    double cx, cy, radius;
    piece->GetArcCenter(cx, cy, radius);
    EXPECT_NEAR(cx, 0, 1);
    EXPECT_NEAR(cy, 0, 1);
    EXPECT_NEAR(radius, 100000, 1);
    EXPECT_NEAR(piece->GetCurveDegrees(), 90, 0.001);
  }
}

TEST_F(WireOptimizeTest, NextWireAfterSkipsOtherChildren)
{
  tContainer box;
  oWire* a = box.Add(0, 0, 1, 0);
  tContainer* other = new tContainer(nullptr);
  box.InsertObject(other, nullptr);
  oWire* b = box.Add(1, 0, 2, 0);
  EXPECT_EQ(NextWireAfter(box, a), b);
  EXPECT_EQ(NextWireAfter(box, b), nullptr);
  oWire stranger;
  EXPECT_EQ(NextWireAfter(box, &stranger), nullptr);
}

// ---- Bends ----

// A bend that yields fixed segments.
class tBend : public iBendSegments
{
public:
  explicit tBend(const QVector<QVector<int32_t>>& segments)
  {
    for (const auto& s : segments)
    {
      auto* wire = new oWire(nullptr);
      wire->Set(s[0], s[1], s[2], s[3], 10, 1, WIRE_STYLE_CONTINUOUS);
      m_segments.append(wire);
    }
    if (!m_segments.isEmpty())
      m_wire.Set(m_segments.first()->X1(), m_segments.first()->Y1(), m_segments.last()->X2(),
                 m_segments.last()->Y2(), 10, 1, WIRE_STYLE_CONTINUOUS);
  }
  ~tBend() override { qDeleteAll(m_segments); }
  oWire* FirstSegment() override
  {
    m_next = 0;
    return NextSegment();
  }
  oWire* NextSegment() override { return m_next < m_segments.size() ? m_segments[m_next++] : nullptr; }
  const oWire* BendWire() const override { return &m_wire; }

private:
  QVector<oWire*> m_segments;
  oWire m_wire;
  int m_next = 0;
};

TEST_F(WireOptimizeTest, ReplaceWiresInsertsCopiesInFrontAndRemovesTheRun)
{
  struct
  {
    const char* name;
    bool reverse;
    QStringList expected;
  } cases[] = {
      {"in generation order", false, {"0,0>5,5 w10 L1", "5,5>10,0 w10 L1", "10,0>20,0 w10 L1"}},
      {"reversed", true, {"10,0>5,5 w10 L1", "5,5>0,0 w10 L1", "10,0>20,0 w10 L1"}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    tContainer box;
    oWire* old = box.Add(10, 0, 0, 0);
    box.Add(10, 0, 20, 0);
    // The middle segment has zero length and is skipped.
    tBend bend({{0, 0, 5, 5}, {5, 5, 5, 5}, {5, 5, 10, 0}});
    oWire* last = ReplaceStructuredWires(box, old, bend, c.reverse);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(Wires(box), c.expected);
    EXPECT_EQ(Describe(last), c.reverse ? QStringLiteral("10,0>5,5 w10 L1") : QStringLiteral("5,5>10,0 w10 L1"));
  }

  // Nothing for an empty run, a run of another container or a bend without
  // segments.
  tContainer box, elsewhere;
  oWire* foreign = elsewhere.Add(0, 0, 1, 1);
  tBend bend({{0, 0, 5, 5}});
  tBend empty({});
  oWire* own = box.Add(0, 0, 1, 1);
  EXPECT_EQ(ReplaceStructuredWires(box, QVector<oWire*>{}, bend, false), nullptr);
  EXPECT_EQ(ReplaceStructuredWires(box, foreign, bend, false), nullptr);
  EXPECT_EQ(ReplaceStructuredWires(box, own, empty, false), nullptr);
  EXPECT_EQ(box.Children().Count(), 1);
}

TEST_F(WireOptimizeTest, AddBendWiresSplitsAtItsEndsAndJoinsOnlyFreeContinuations)
{
  // A bend from the middle of a trace up and then on to the right.
  tContainer box;
  box.Add(0, 0, 100, 0);
  box.Add(50, 100, 50, 200);
  tBend bend({{50, 0, 50, 60}, {50, 60, 50, 100}});
  EXPECT_TRUE(AddBendWires(box, bend));
  // The trace is split at the bend's start (a junction of three stays
  // apart); the bend's two collinear segments and the wire it ends on join.
  EXPECT_EQ(Wires(box), (QStringList{"0,0>50,0 w10 L1", "50,0>100,0 w10 L1", "50,0>50,200 w10 L1"}));
}

TEST_F(WireOptimizeTest, AddBendWiresInAScriptWithTheSettingOffNeitherSplitsNorJoins)
{
  cTalvoRc::Instance().SetInt(QStringLiteral("Option.Optimizing"), 0);
  tRunningScript outer;
  tRunningScript inner;
  inner.outer = &outer;
  SetRunningScriptChain(&inner);

  tContainer box;
  box.Add(0, 0, 100, 0);
  tBend bend({{50, 0, 50, 60}, {50, 60, 50, 100}});
  EXPECT_TRUE(AddBendWires(box, bend));
  EXPECT_EQ(Wires(box), (QStringList{"0,0>100,0 w10 L1", "50,0>50,60 w10 L1", "50,60>50,100 w10 L1"}));

  // Without a running script the bend splits the trace all the same; the
  // optimisation itself still follows the setting.
  SetRunningScriptChain(nullptr);
  tContainer again;
  again.Add(0, 0, 100, 0);
  EXPECT_TRUE(AddBendWires(again, bend));
  EXPECT_EQ(Wires(again),
            (QStringList{"0,0>50,0 w10 L1", "50,0>100,0 w10 L1", "50,0>50,60 w10 L1", "50,60>50,100 w10 L1"}));
}
}  // namespace
