// Wire optimisation in structured containers.
//
// Drawing and editing leave wires in pieces. The operations here keep the
// wires of one container tidy: joining pieces that continue each other,
// removing exact duplicates and degenerate wires (OptimizeStructuredWires),
// splitting wires at a point so that a wire end landing on a wire becomes a
// junction (SplitStructuredWiresAt), replacing a run of wires by the segments
// of a bend (ReplaceStructuredWires) and inserting the segments of a finished
// bend (AddBendWires). Every change goes through the drawing's undoable
// operations; outside a drawing the changes apply at once.
//
// The container classes give oStructured::Optimize, oStructured::SplitWiresAt
// and oBounded::AddBendWires their behaviour by calling these functions.
#pragma once

#include "bitset.h"
#include "primitiv.h"

#include <QVector>

#include <cstdint>
#include <functional>
#include <memory>

class cOverlapList;
class oAny;
class oBounded;
class oStructured;
class oWire;

// ---- Deferral word ----

// One process-wide word: while it is not 0, optimising a container only
// records a pending request (sets it to 1). Dialogs and group changes that
// alter many objects set it for their duration and, finding 1 when they
// end, reset it to 0 and optimise what they changed.
int32_t& WireOptimizeDeferral();

// Sets the deferral word for the life of the object and puts back the value
// found on entry when it goes.
class cWireOptimizeDeferral
{
public:
  explicit cWireOptimizeDeferral(int32_t value = 1);
  ~cWireOptimizeDeferral();
  cWireOptimizeDeferral(const cWireOptimizeDeferral&) = delete;
  cWireOptimizeDeferral& operator=(const cWireOptimizeDeferral&) = delete;

private:
  int32_t m_previous;
};

// Ends a deferral: reads the word, sets it to 0 and answers whether it held
// a pending request (a positive value), so that the caller optimises what it
// changed.
bool EndWireOptimizeDeferral();

// "Option.Optimizing" (default 1, stored when first read): 0 switches the
// joining of wire pieces off.
bool WireJoiningSetting();

// ---- End-point index ----

// A temporary table of wire end points (an overlap table) that finds pairs
// of wires meeting at one point on one layer and hands them to a join
// callback.
class cOptimizePointIndex
{
public:
  // The callback answers the surviving object of the two, or null when it
  // did not join them.
  using tJoinCallback = std::function<oAny*(oAny* first, oAny* second)>;

  cOptimizePointIndex();
  ~cOptimizePointIndex();
  cOptimizePointIndex(const cOptimizePointIndex&) = delete;
  cOptimizePointIndex& operator=(const cOptimizePointIndex&) = delete;

  // A wire's end enters the table; any other object marks its point on the
  // layer, so that no wire joins there.
  void Add(int32_t x, int32_t y, int layer, oAny* object);
  // Marks the point on the layers: no wire joins there.
  void Mark(int32_t x, int32_t y, const cBitSet& layers);
  int Count() const;

  // The join pass over the table (cOverlapList::JoinWires): pairs at one
  // point and layer that are the same segment, or collinear and either lying
  // along each other or continuing each other where no third end of the
  // layer is, go to the callback; the survivor replaces the other wire in
  // the table.
  void JoinPairs(const tJoinCallback& callback);

private:
  std::unique_ptr<cOverlapList> m_table;
};
using tEndPointIndex = cOptimizePointIndex;

// The join rule for two wires meeting at a point: answers the surviving wire
// (the other one has been removed or turned into an airwire) or null when
// they were not joined (one of them may still have been shortened when it
// lay along the other).
oWire* JoinWirePair(oAny* first, oAny* second);

// ---- Container operations ----

// The optimisation of a structured container on the layers of the set
// (layer 19 is never joined). `addPoints` is the container's hook for further
// points (net segments, signals and packages), called after the container's
// own wires are entered.
void OptimizeStructuredWires(oStructured& container, const cBitSet& layers,
                             const std::function<void(cOptimizePointIndex&, const cBitSet&)>& addPoints = {});

// Splits every wire of the container on one of the layers that passes
// within the distance of (x, y) at that point.
void SplitStructuredWiresAt(oStructured& container, const cBitSet& layers, int32_t x, int32_t y, int32_t distance);

// The first child after the wire that is a wire; null when the wire is not
// in the container or no wire follows it.
oWire* NextWireAfter(const oStructured& container, const oWire* wire);

// ---- Bends ----

// The source of the wire segments that a bend of the WIRE command generates.
// The segments are temporary wires owned by the bend: they are copied, never
// inserted themselves.
class iBendSegments
{
public:
  virtual ~iBendSegments() = default;
  // Recomputes the bend and answers its first segment, or null.
  virtual oWire* FirstSegment() = 0;
  // The next segment, null after the last.
  virtual oWire* NextSegment() = 0;
  // The wire the bend draws (layer, start and end of the whole bend).
  virtual const oWire* BendWire() const = 0;
};

// Replaces the run of wires (all children of the container) by copies of the
// bend's segments, inserted in front of the first wire of the run, and
// removes the run. With `reverse`, when the first segment does not start at
// the start of the last wire of the run, every copy is reversed and the
// copies stand in the opposite order. Answers the last inserted copy, or
// null.
oWire* ReplaceStructuredWires(oStructured& container, const QVector<oWire*>& wires, iBendSegments& bend,
                              bool reverse);
oWire* ReplaceStructuredWires(oStructured& container, oWire* wire, iBendSegments& bend, bool reverse);

// Inserts copies of the segments of a finished bend at the end of the
// container; while joining is on, the wires at the bend's ends are split
// there first and the container is optimised on the bend's layer after.
bool AddBendWires(oBounded& container, iBendSegments& bend);
