// Moving element contacts from one board signal to another, and dividing the
// copper of the signal they leave.
//
// When contacts leave a signal (a net or a net segment got another name, or
// a pin reference left a net), the wires and vias of the signal are divided
// in two passes: copper reachable from a staying contact through wires and
// vias that meet at equal points on overlapping layers stays; copper
// reachable only from moved contacts follows them (or is deleted when the
// contacts have no new signal); a wire or via that directly joins a staying
// and a moved point is deleted; copper reachable from neither stays. Wires
// on non-copper layers always stay.
#pragma once

#include <QMultiHash>
#include <QHash>
#include <QString>
#include <QVector>

#include <cstdint>

class oAny;
class oElement;
class oSignal;

// Element contacts by element: one element may map to several names.
using tContactSet = QMultiHash<const oElement*, QString>;

// Whether the set holds the contact name for the element (exact comparison).
bool ContactSetContains(const tContactSet& set, const oElement* element, const QString& name);

// The process-wide switch that the schematic raises while it deletes a part:
// contacts still move, but the copper is not divided.
bool& SignalSplitSuppressed();

// A point on a copper layer span (low nibble first layer - 1, high nibble
// last layer - 1).
struct tSplitPoint
{
  int32_t x = 0;
  int32_t y = 0;
  uint8_t span = 0;
};

class tSplitPointList
{
public:
  tSplitPointList() { m_points.reserve(10); }
  void Add(int32_t x, int32_t y, uint8_t span) { m_points.append(tSplitPoint{x, y, span}); }
  // An entry at exactly (x, y) whose span shares a layer with the span,
  // searched from the newest entry back.
  bool Contains(int32_t x, int32_t y, uint8_t span) const;
  int Count() const { return int(m_points.size()); }

private:
  QVector<tSplitPoint> m_points;
};

class cSignalSplitter
{
public:
  // Divides the copper of the source: what follows the moved points goes
  // into the target (deleted without one), wires and vias joining a staying
  // and a moved point are deleted. Every change is undoable.
  void Run(oSignal* source, oSignal* target, const tSplitPointList& stay, const tSplitPointList& move);
  // One wire (its two ends) or via (its position twice) with its span; true
  // when a point was added to a list.
  bool Classify(oAny* object, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t span, bool phase);

private:
  enum : uint32_t
  {
    DECIDED = 0x1000,
    FOLLOWS = 0x100,
    JOINS = 0x4000
  };
  bool VisitAll(oSignal* source, bool phase);

  tSplitPointList m_stay;
  tSplitPointList m_move;
  QHash<const oAny*, uint32_t> m_marks;
};

// Moves the object into another container as an undoable change of its
// owner (at once outside a drawing). With keepOldParent off, the former
// container goes when it became empty.
void MoveIntoContainer(oAny* object, oAny* target, bool keepOldParent);
