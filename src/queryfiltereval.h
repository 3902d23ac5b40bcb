// Evaluation of query filters: the candidate objects of a filter run and the
// test of each filter property on one object.
//
// A run first gathers its candidates: each is a record of the object the
// conditions are tested on and two context objects that the design managers
// use to show and locate it. While gathering, the membership maps note the
// nets (schematic) or signals (board) each object belongs to, so that the
// InNet and OnSignal tests answer without walking nets or signals.
//
// The tests of properties of parts, devices, elements, packages, pins, nets
// and busses ask those objects directly. Net classes, simulation models and
// the paired schematic of a board are not available: InNetClass, IsSimReady,
// RequiresSpiceModel and HasSpiceModel answer false, an element has no
// module (InModule) and a board wire belongs to no bus (IsMemberOfBus).
#pragma once

#include "decomposer.h"
#include "o_queryfilter.h"

#include <QString>
#include <QStringList>


class oDrawing;

struct tFilterTestContext
{
  oDrawing* drawing = nullptr;
  oAny* schematic = nullptr;
  oAny* board = nullptr;
  const tFilterMembership* netsOfObject = nullptr;
  const tFilterMembership* signalsOfObject = nullptr;
};

// The visitor that gathers the candidates of a run: board objects by the
// board table (elements with their attributes and package contacts, signals
// with their members, plain objects), schematic objects by the schematic
// table (instances with pins and attributes, busses, nets with their
// segments' members, module instances with ports, plain objects, groups).
class QueryFilterDecomposer : public cDecomposer
{
public:
  QueryFilterDecomposer(QVector<tFilterCandidate>& candidates, tFilterMembership& netsOfObject,
                        tFilterMembership& signalsOfObject, oDrawing* drawing, oAny* schematic, oAny* board);
  ~QueryFilterDecomposer() override;

  // False for a null object; otherwise the schematic or the board visit.
  bool Visit(oAny* object, const tTransform& transform) override;

private:
  bool VisitBoardObject(oAny* object);
  bool VisitSchematicObject(oAny* object);
  void Add(oAny* object, oAny* context1 = nullptr, oAny* context2 = nullptr);

  QVector<tFilterCandidate>& m_candidates;
  tFilterMembership& m_netsOfObject;
  tFilterMembership& m_signalsOfObject;
  oDrawing* m_drawing;
  oAny* m_schematic;
  oAny* m_board;
};

// Gathers the candidates of a run over the drawing's schematic (the
// schematic, its sheets, then every module the same way) or board, filling
// the membership maps. Nothing without a content of either kind.
void GatherFilterCandidates(oDrawing* drawing, oAny* schematic, oAny* board, QVector<tFilterCandidate>& candidates,
                            tFilterMembership& netsOfObject, tFilterMembership& signalsOfObject);

// The test of property `id` (1 to 31, except 15) for the object. Width,
// length and position are read from the object's property record
// (oAny::GetProperties) and need their ids (1, 104, 69) marked present
// there; the other tests that need a property look at the object's
// property-id set (oAny::GetPropertyIds).
bool TestFilterProperty(int id, const tFilterCondition& condition, oAny* object, const tFilterTestContext& context);

// ---- Value helpers ----

// Numeric comparison of left with right by the operator; false for an
// unknown operator.
bool CompareFilterIntegers(const QString& op, long long left, long long right);
// As above for decimals; "!=" also holds when either side is not a number.
bool CompareFilterDecimals(const QString& op, double left, double right);

// A Value text as a number: normalised engineering suffixes and units, read
// in the C locale, then in the system locale; when that fails and the
// object's name begins with "R" and the text holds an "R", every "R" becomes
// the decimal point ("4R7" reads as 4.7).
bool FilterValueNumber(const QString& text, const QString& objectName, double* number);

// The object's display text as a Value number: as FilterValueNumber, and a
// text such as "10k 5%" reads only up to its first blank. False for an empty
// text.
bool FilterDisplayTextNumber(const QString& text, const QString& objectName, double* number);
