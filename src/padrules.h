#ifndef TALVO_PADRULES_H
#define TALVO_PADRULES_H

// The annular-ring rules of through-hole pads: the copper diameter of a pad on
// each layer follows from its drill, the rule set's ring fraction and the
// ring's limits for that side of the board.

#include <QPair>
#include <QString>
#include <QVector>

#include <cstdint>

// The <param name=".." value=".."> entries of a design-rules text, in order.
QVector<QPair<QString, QString>> ReadRuleParams(const QString& rulesText);

struct tPadRingRules
{
  // Rows: 0 top (layers 1 and 29), 1 inner, 2 bottom (layers 16 and 30).
  double fraction[3] = {0.25, 0.25, 0.25};          // "rvPadTop", "rvPadInner", "rvPadBottom"
  int32_t minRing[3] = {81280, 81280, 81280};       // "rlMinPad..." (10 mil)
  int32_t maxRing[3] = {162560, 162560, 162560};    // "rlMaxPad..." (20 mil)
  // "useDiameter": bit 1 top, 2 inner, 4 bottom let the pad's own diameter
  // enlarge the computed one.
  int useDiameter = 13;

  // The rules found in the <param> entries of a rules text; the defaults for
  // the entries it lacks or whose values do not read.
  static tPadRingRules FromRulesText(const QString& text);
  // The copper diameter of a pad with the drill and its own diameter on the
  // layer: the drill plus twice the ring (drill x fraction, rounded, held
  // between the limits, the maximum winning), or the own diameter when that
  // is larger and the side's useDiameter bit is set.
  int32_t PadDiameter(int layer, int32_t drill, int32_t ownDiameter) const;
};

#endif
