// Evaluation of query filters: the candidate objects of a filter run and the
// test of each filter property on one object.
//
// A run first gathers its candidates: each is a record of the object the
// conditions are tested on and two context objects that the design managers
// use to show and locate it. While gathering, the membership maps note the
// nets (schematic) or signals (board) each object belongs to, so that the
// InNet and OnSignal tests answer without walking nets or signals.
//
// The tests of properties that belong to objects of the library, schematic
// and board subsystems (parts, devices, elements, packages, nets, busses)
// reach those objects through tFilterObjectServices; a service that is not
// registered makes its test false, as for an object without that property.
#pragma once

#include "decomposer.h"
#include "o_queryfilter.h"

#include <QString>
#include <QStringList>

#include <functional>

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

// ---- Services of the library, schematic and board subsystems ----

// Each answers for objects of its subsystem; unset services make the tests
// that need them false.
struct tFilterObjectServices
{
  // Gate instances and elements.
  std::function<bool(const oAny* instance, QString& deviceSetName)> deviceSetName;
  std::function<bool(const oAny* object, QString& libraryName)> libraryName;
  std::function<bool(const oAny* element, int& contacts)> packageContactCount;
  std::function<QStringList(const oAny* element)> packagePadNames;
  std::function<bool(const oAny* object, QString& packageName)> packageName;
  // The attributes of an instance's part (HasAttribute, after the
  // instance's own attribute children).
  std::function<QStringList(const oAny* instance)> partAttributeNames;
  // Whether an attribute name is a predefined text variable; such
  // attribute children are passed over.
  std::function<bool(const QString& name)> isSystemAttributeName;
  std::function<QStringList(const oAny* instance)> pinNames;
  std::function<bool(const oAny* object)> has3dModel;
  // The module of an element's part in the paired schematic: its name;
  // false when there is none.
  std::function<bool(const oAny* element, QString& moduleName)> elementModuleName;

  // Via and pad shapes.
  std::function<bool(const oAny* via, int& shape)> viaShape;
  std::function<bool(const oAny* pad, int& shape)> padShape;

  // Net class of a net, a signal or a wire in one: its name (from the
  // drawing's design rules); false when there is none.
  std::function<bool(const oAny* object, QString& netClassName)> netClassName;
  // The bus names whose nets a wire belongs to (IsMemberOfBus).
  std::function<QStringList(const oAny* wire)> busNames;

  // Simulation readiness of the part of an instance or element.
  std::function<bool(const oAny* object, bool& ready)> simReady;
  std::function<bool(const oAny* object, bool& requires)> requiresSpiceModel;
  // The part's SPICE model name when it needs a model or has one; false
  // otherwise.
  std::function<bool(const oAny* object, QString& modelName)> spiceModelName;

  // The number of a sheet (oSheet::GetNumber).
  std::function<bool(const oAny* sheet, int& number)> sheetNumber;

  // Gathering: the pads, SMDs and holes of an element's package; the pins
  // of an instance's symbol; the ports of a module instance's module; the
  // pin a pin reference refers to; whether a net label carries the label's
  // transient exclusion flag. Unset: no such objects.
  std::function<QVector<oAny*>(const oAny* element)> packageContacts;
  std::function<QVector<oAny*>(const oAny* instance)> symbolPins;
  std::function<QVector<oAny*>(const oAny* moduleInstance)> modulePorts;
  std::function<oAny*(const oAny* pinReference)> pinOfReference;
  std::function<bool(const oAny* label)> labelExcluded;
};

tFilterObjectServices& FilterObjectServices();
