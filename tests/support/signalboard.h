// Small boards for the tests of signal operations, written as design text.
// Two elements of one package P: U1 at the origin and U2 at (0, 20). The
// package has through-hole pads "1" at (0, 0) and "2" at (10, 0) and an SMD
// "T" on layer 1 at (20, 0), followed by the given further contacts. The
// layers are 1, 2, the given further layers, then 16 to 19. The signals are
// given as text, built with Signal, Ref, Wire and Via.
//
// Describe lists the signals in list order as "name[class]: children",
// the children as "U1.1", "w<layer>(x1 y1 x2 y2)" and "v<span>(x y)" in
// millimetres.
#pragma once

#include "dfvias.h"
#include "o_board.h"
#include "o_contactref.h"
#include "o_element.h"
#include "o_signal.h"
#include "o_smd.h"
#include "o_via.h"
#include "o_wire.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace TalvoTest::SignalBoard
{
// The SMDs "B" on layer 16 at (30, 0) and "T2" on layer 1 at (40, 0).
constexpr char MoreSmds[] =
    "<smd name=\"B\" x=\"30\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"16\"/>\n"
    "<smd name=\"T2\" x=\"40\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n";

inline QString BoardText(const QString& signalText, const QString& moreLayers = QString(),
                         const QString& moreContacts = QString())
{
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
             "<!DOCTYPE talvo SYSTEM \"talvo.dtd\">\n"
             "<talvo version=\"9.5.1\">\n"
             "<drawing>\n"
             "<layers>\n"
             "<layer number=\"1\" name=\"Top\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "<layer number=\"2\" name=\"Route2\" color=\"4\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n") +
         moreLayers +
         QStringLiteral(
             "<layer number=\"16\" name=\"Bottom\" color=\"1\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "<layer number=\"17\" name=\"Pads\" color=\"2\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "<layer number=\"18\" name=\"Vias\" color=\"2\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "<layer number=\"19\" name=\"Unrouted\" color=\"6\" fill=\"1\" visible=\"yes\" active=\"yes\"/>\n"
             "</layers>\n"
             "<board>\n"
             "<libraries>\n<library name=\"l\">\n<packages>\n<package name=\"P\">\n"
             "<pad name=\"1\" x=\"0\" y=\"0\" drill=\"0.8\"/>\n"
             "<pad name=\"2\" x=\"10\" y=\"0\" drill=\"0.8\"/>\n"
             "<smd name=\"T\" x=\"20\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n") +
         moreContacts +
         QStringLiteral(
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

inline QString Signal(const char* name, const QString& children, int netClass = 0)
{
  const QString head = netClass ? QStringLiteral("<signal name=\"%1\" class=\"%2\">\n").arg(QLatin1String(name)).arg(netClass)
                                : QStringLiteral("<signal name=\"%1\">\n").arg(QLatin1String(name));
  return head + children + QStringLiteral("</signal>\n");
}

inline QString Ref(const char* element, const char* pad)
{
  return QStringLiteral("<contactref element=\"%1\" pad=\"%2\"/>\n").arg(QLatin1String(element), QLatin1String(pad));
}

// A wire 0.2 wide.
inline QString Wire(double x1, double y1, double x2, double y2, int layer)
{
  return QStringLiteral("<wire x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" width=\"0.2\" layer=\"%5\"/>\n")
      .arg(x1)
      .arg(y1)
      .arg(x2)
      .arg(y2)
      .arg(layer);
}

// A via with a drill of 0.3.
inline QString Via(double x, double y, const char* extent)
{
  return QStringLiteral("<via x=\"%1\" y=\"%2\" extent=\"%3\" drill=\"0.3\"/>\n").arg(x).arg(y).arg(QLatin1String(extent));
}

// A length in internal units as millimetres.
inline QString Mm(int32_t value)
{
  return QString::number(value / 320000.0);
}

inline QString Describe(const oBoard& board)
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
}  // namespace TalvoTest::SignalBoard
