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
#include "support/messagerecorder.h"
#include "support/undofixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
constexpr double MM = 320000.0;

// Two elements of one package: U1 at the origin, U2 at (0, 20). Pads "1" at
// (0, 0) and "2" at (10, 0), SMDs "T" on layer 1 at (20, 0), "B" on layer 16 at
// (30, 0) and "T2" on layer 1 at (40, 0), all relative
// to the element. The signals are given as text.
QString BoardText(const QString& signalText)
{
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
             "<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n"
             "<talvo version=\"9.5.1\">\n"
             "<drawing>\n"
             "<layers>\n"
             "<layer number=\"1\" name=\"Top\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "<layer number=\"2\" name=\"Route2\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "<layer number=\"3\" name=\"Route3\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "<layer number=\"4\" name=\"Route4\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "<layer number=\"16\" name=\"Bottom\" color=\"1\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "<layer number=\"17\" name=\"Pads\" color=\"2\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "<layer number=\"18\" name=\"Vias\" color=\"2\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "<layer number=\"19\" name=\"Unrouted\" color=\"6\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "</layers>\n"
             "<board>\n"
             "<libraries>\n<library name=\"l\">\n<packages>\n<package name=\"P\">\n"
             "<pad name=\"1\" x=\"0\" y=\"0\" drill=\"0.8\"/>\n"
             "<pad name=\"2\" x=\"10\" y=\"0\" drill=\"0.8\"/>\n"
             "<smd name=\"T\" x=\"20\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n"
             "<smd name=\"B\" x=\"30\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"16\"/>\n"
             "<smd name=\"T2\" x=\"40\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n"
             "</package>\n</packages>\n</library>\n</libraries>\n"
             "<elements>\n"
             "<element name=\"U1\" library=\"l\" package=\"P\" x=\"0\" y=\"0\"/>\n"
             "<element name=\"U2\" library=\"l\" package=\"P\" x=\"0\" y=\"20\"/>\n"
             "</elements>\n"
             "<signals>\n") +
         signalText +
         QStringLiteral(
             "</signals>\n"
             "</board>\n"
             "</drawing>\n"
             "</talvo>\n");
}

QString Signal(const char* name, const QString& children, int netClass = 0)
{
  const QString head = netClass ? QStringLiteral("<signal name=\"%1\" class=\"%2\">\n").arg(QLatin1String(name)).arg(netClass)
                                : QStringLiteral("<signal name=\"%1\">\n").arg(QLatin1String(name));
  return head + children + QStringLiteral("</signal>\n");
}

QString Ref(const char* element, const char* pad)
{
  return QStringLiteral("<contactref element=\"%1\" pad=\"%2\"/>\n").arg(QLatin1String(element), QLatin1String(pad));
}

QString Wire(double x1, double y1, double x2, double y2, int layer)
{
  return QStringLiteral("<wire x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" width=\"0.2\" layer=\"%5\"/>\n")
      .arg(x1)
      .arg(y1)
      .arg(x2)
      .arg(y2)
      .arg(layer);
}

QString Via(double x, double y, const char* extent)
{
  return QStringLiteral("<via x=\"%1\" y=\"%2\" extent=\"%3\" drill=\"0.3\"/>\n").arg(x).arg(y).arg(QLatin1String(extent));
}

QString Mm(int32_t value)
{
  return QString::number(value / MM);
}

// The signals in list order: "name[class]: children", children as
// "U1.1", "w<layer>(x1 y1 x2 y2)" and "v<span>(x y)".
QString Describe(const oBoard& board)
{
  QStringList described;
  for (const oSignal* signal : board.Signals().Items())
  {
    QStringList parts;
    for (oAny* child : signal->Children().ToVector())
    {
      if (const oContactRef* reference = child->AsContactRef())
        parts << reference->GetElement()->GetName() + "." + reference->GetContact()->GetName();
      else if (const oWire* wire = child->AsWire())
        parts << QStringLiteral("w%1(%2 %3 %4 %5)")
                     .arg(wire->GetLayer())
                     .arg(Mm(wire->X1()), Mm(wire->Y1()), Mm(wire->X2()), Mm(wire->Y2()));
      else if (const oVia* via = child->AsVia())
        parts << QStringLiteral("v%1(%2 %3)").arg(FormatLayerSpan(via->Span()), Mm(via->X()), Mm(via->Y()));
      else
        parts << child->GetClassName();
    }
    QString head = signal->GetName();
    if (signal->GetNetClass())
      head += QStringLiteral("[%1]").arg(signal->GetNetClass());
    described << head + ": " + parts.join(' ');
  }
  return described.join(QStringLiteral(" | "));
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
