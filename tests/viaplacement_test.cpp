// Vias where a wire of a signal changes to a layer on which the signal's
// other copper at the wire's end does not lie.

#include "o_signal.h"

#include "dfvias.h"
#include "messages.h"
#include "o_board.h"
#include "o_contactref.h"
#include "o_drawin.h"
#include "o_element.h"
#include "o_smd.h"
#include "o_via.h"
#include "o_wire.h"
#include "settings.h"
#include "support/drawingtext.h"
#include "support/signalboard.h"
#include "support/messagerecorder.h"
#include "support/undofixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
constexpr double MM = 320000.0;

using TalvoTest::SignalBoard::Describe;
using TalvoTest::SignalBoard::Ref;
using TalvoTest::SignalBoard::Signal;
using TalvoTest::SignalBoard::Via;
using TalvoTest::SignalBoard::Wire;

// The signal board with the SMDs "B" on layer 16 at (30, 0) and "T2" on layer
// 1 at (40, 0) and the inner layers 3 and 4 as well.
QString BoardText(const QString& signalText)
{
  return TalvoTest::SignalBoard::BoardText(
      signalText,
      QStringLiteral("<layer number=\"3\" name=\"Route3\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
                     "<layer number=\"4\" name=\"Route4\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"),
      QLatin1String(TalvoTest::SignalBoard::MoreSmds));
}

oWire* FindWire(oSignal* signal, double x1, double y1, double x2, double y2)
{
  for (oAny* child : signal->Children().ToVector())
  {
    oWire* wire = child->AsWire();
    if (wire && wire->X1() == int32_t(x1 * MM) && wire->Y1() == int32_t(y1 * MM) && wire->X2() == int32_t(x2 * MM) &&
        wire->Y2() == int32_t(y2 * MM))
      return wire;
  }
  return nullptr;
}

void SetViaTypes(oDrawing& drawing, const std::vector<uint8_t>& spans)
{
  tViaTypeTable& table = drawing.EditParameters().ViaTypeTable();
  ClearViaTypes(table);
  for (uint8_t span : spans)
    AddViaType(table, span, false);
}

const uint8_t Through = MakeLayerSpan(1, 16);
}  // namespace

TEST(ViaPlacement, WireChangingLayer)
{
  struct tCase
  {
    const char* name;
    QString signalText;
    std::vector<uint8_t> viaTypes;
    int layer;  // the wire (55 0 60 0) changes to it
    const char* expected;
  };
  const QString twoWires16 = Wire(50, 0, 55, 0, 16) + Wire(55, 0, 60, 0, 16);
  const QString twoWires3 = Wire(50, 0, 55, 0, 3) + Wire(55, 0, 60, 0, 3);
  const tCase cases[] = {
      {"layer 1 meeting layer 16 gets a through via", Signal("S", twoWires16), {Through}, 1,
       "S: w16(50 0 55 0) w1(55 0 60 0) v1-16(55 0)"},
      {"without a via type that joins the layers nothing is placed", Signal("S", twoWires16),
       {MakeLayerSpan(1, 2)}, 1, "S: w16(50 0 55 0) w1(55 0 60 0)"},
      {"equal counts: the first variant stays (1-3 first)", Signal("S", twoWires3),
       {MakeLayerSpan(1, 3), MakeLayerSpan(2, 4)}, 2, "S: w3(50 0 55 0) w2(55 0 60 0) v1-3(55 0)"},
      {"equal counts: the first variant stays (2-4 first)", Signal("S", twoWires3),
       {MakeLayerSpan(2, 4), MakeLayerSpan(1, 3)}, 2, "S: w3(50 0 55 0) w2(55 0 60 0) v2-4(55 0)"},
      {"another signal on a layer the via would cross blocks it",
       Signal("S", twoWires16) + Signal("R", Wire(55, -5, 55, 5, 2)), {Through}, 1,
       "S: w16(50 0 55 0) w1(55 0 60 0) | R: w2(55 -5 55 5)"},
      {"a wire changed back to the layer of the other wire loses the via",
       Signal("S", Wire(50, 0, 55, 0, 16) + Wire(55, 0, 60, 0, 1) + Via(55, 0, "1-16")), {Through}, 16,
       "S: w16(50 0 60 0)"},
  };
  for (const tCase& test : cases)
  {
    SCOPED_TRACE(test.name);
    TalvoTest::tUndoDrawing f(TalvoTest::tUndoDrawing::Load(BoardText(test.signalText)));
    oBoard* board = f.drawing->GetBoard();
    ASSERT_TRUE(board);
    SetViaTypes(*f.drawing, test.viaTypes);
    oWire* wire = FindWire(board->FindSignal("S"), 55, 0, 60, 0);
    ASSERT_TRUE(wire);
    EXPECT_TRUE(f.UndoesAndRedoes([&] { EXPECT_TRUE(wire->ChangeLayer(uint8_t(test.layer))); }));
    EXPECT_EQ(Describe(*board).toStdString(), test.expected);
  }
}

TEST(ViaPlacement, NoViaOnThroughPadsNorInSmdPadsWithoutRules)
{
  struct tCase
  {
    const char* name;
    QString signalText;
    double x1, y1, x2, y2;
    int layer;
    const char* expected;
  };
  const tCase cases[] = {
      {"a wire ending on a through-hole pad",
       Signal("S", Ref("U1", "1") + Wire(0, 0, 5, 0, 16) + Wire(0, 0, 0, 5, 16)), 0, 0, 0, 5, 1,
       "S: U1.1 w16(0 0 5 0) w1(0 0 0 5)"},
      {"a wire on the bottom ending in a top SMD",
       Signal("S", Ref("U1", "T") + Wire(20, 0, 25, 0, 1) + Wire(20, 0, 20, 5, 1)), 20, 0, 20, 5, 16,
       "S: U1.T w1(20 0 25 0) w16(20 0 20 5)"},
  };
  for (const tCase& test : cases)
  {
    SCOPED_TRACE(test.name);
    TalvoTest::tUndoDrawing f(TalvoTest::tUndoDrawing::Load(BoardText(test.signalText)));
    oBoard* board = f.drawing->GetBoard();
    ASSERT_TRUE(board);
    SetViaTypes(*f.drawing, {Through});
    oWire* wire = FindWire(board->FindSignal("S"), test.x1, test.y1, test.x2, test.y2);
    ASSERT_TRUE(wire);
    f.Step([&] { wire->ChangeLayer(uint8_t(test.layer)); });
    EXPECT_EQ(Describe(*board).toStdString(), test.expected);
  }
}

TEST(ViaPlacement, SpanQueries)
{
  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(
      BoardText(Signal("S", Wire(50, 0, 55, 0, 16) + Wire(55, 0, 60, 0, 1)) + Signal("R", Wire(55, -5, 55, 5, 2))));
  ASSERT_TRUE(loaded.drawing);
  SetViaTypes(*loaded.drawing, {Through, MakeLayerSpan(1, 2)});
  oSignal* signal = loaded.drawing->GetBoard()->FindSignal("S");
  const int32_t x = int32_t(55 * MM);
  uint8_t oldSpan = 0, newSpan = 0;
  bool inSmd = true;

  // The quick check: layer 1 is connected at the point.
  EXPECT_TRUE(signal->ViaSpanAt(x, 0, 1, oldSpan, newSpan, inSmd, false, false));
  EXPECT_EQ(newSpan, INVALID_VIA_SPAN);
  EXPECT_FALSE(inSmd);
  // A point without copper needs nothing.
  EXPECT_TRUE(signal->ViaSpanAt(x, int32_t(30 * MM), 1, oldSpan, newSpan, inSmd, false, true));
  EXPECT_EQ(newSpan, INVALID_VIA_SPAN);

  // The through via would cross R's wire on layer 2: reported.
  TalvoTest::tMessageRecorder messages(TalvoTest::tMessageRecorder::OkElseCancel);
  EXPECT_FALSE(signal->ViaSpanAt(x, 0, 1, oldSpan, newSpan, inSmd, true, true));
  ASSERT_EQ(messages.texts.size(), 1);
  EXPECT_TRUE(messages.texts.first().startsWith(QStringLiteral("Can't set via to layer '1' at ("))) << messages.texts.first().toStdString();

  // PlaceVia with an explicit span splits the wires through the point.
  oVia* via = signal->PlaceVia(x, 0, INVALID_VIA_SPAN, MakeLayerSpan(1, 2), false, 0);
  ASSERT_TRUE(via);
  EXPECT_EQ(via->Span(), MakeLayerSpan(1, 2));
  EXPECT_EQ(via->X(), x);
  // A second via overlapping it replaces it.
  oVia* through = signal->PlaceVia(x, 0, Through, Through, false, 1000);
  ASSERT_TRUE(through);
  EXPECT_EQ(through->Drill(), 1000);
  EXPECT_EQ(Describe(*loaded.drawing->GetBoard()).toStdString(),
            "S: w16(50 0 55 0) w1(55 0 60 0) v1-16(55 0) | R: w2(55 -5 55 5)");
}
