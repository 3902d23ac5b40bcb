// Query filters: named expressions over the properties of design objects.
//
// A filter selects the objects of a schematic or a board whose properties
// satisfy its expression. Filters live in the drawing's filter list (written
// as `filter` elements inside the `filters` element of the design file) and
// in the settings file below "Sch.Filter" and "Brd.Filter", where every
// design can use them.
//
// The expression language: each condition stands in parentheses in one of
// three forms,
//   comparison  (Property op Value)       op one of = != < <= > >=
//   keyword     [!](Property Value)       properties of kind list
//   flag        [!](Property)             properties of kind flag
// and conditions combine with AND, OR (any letter case), parentheses and "!".
// The translation (QueryConditions::Parse) turns the expression into a list
// of numbered conditions and a boolean text over their numbers, which the
// boolean evaluator (BooleanExpression) combines per candidate object.
//
// A "!" negates what follows it: a comparison, a keyword or flag condition
// or a parenthesised group. The negation of a keyword or flag condition is
// carried by its operator ("!="), so its "!" is taken out of the boolean
// text; every other "!" stays there and the evaluator negates its operand.
//
//   <filter name="VIAS" expression="(ObjectType = 34) AND !(OnLayer Top)"/>
#pragma once

#include "o_any.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

class cXmlReader;
class oDrawing;
struct tFilterProperty;

// ---- Property table look-ups (the board design manager's table) ----

// The table's form of a property name that equals a table name apart from
// letter case; any other name comes back as written.
QString CanonicalFilterPropertyName(const QString& name);

// The table row of a name: with exact, only a name written exactly as in the
// table; otherwise the table's own relaxed look-up (letter case ignored).
// Null when absent.
const tFilterProperty* FindFilterProperty(const QString& name, bool exact);

// The display name of an object type code (eObjectType): "Airwire",
// "Attribute", ... "Wire"; "None" for every other code.
QString GetObjectTypeName(int type);

// The display names, without blanks, of the object types that the drawing's
// editor parameters offer (its selectable types), sorted; empty without a
// drawing.
QStringList OfferedFilterObjectTypes(const oDrawing* drawing);

// The type code of an offered object-type name (letter case ignored), or -1
// when the drawing does not offer a type of that name.
int FilterObjectTypeNumber(const oDrawing* drawing, const QString& name);

// ---- Value helpers ----

// Whole-text wildcard match ("*", "?", bracketed sets), letter case ignored.
// With "=" the answer is whether the pattern matches, with any other
// operator whether it does not.
bool MatchFilterText(const QString& op, const QString& pattern, const QString& text);

// A length with an optional unit suffix ("mil", "mic", "mm", "inch", any
// letter case) in internal units, rounded half away from zero; without a
// suffix the drawing's grid distance unit applies (mil without a drawing).
// A value that is not a number gives 0.
int ParseFilterLength(const QString& value, const oDrawing* drawing);

// The number of an abbreviated via or pad shape name ("square" 0, "round" 1,
// "octagon" 2, "long" 3, "offset" 4): the first name that begins with the
// value, letter case ignored; -1 when it begins none of them.
int FilterShapeNumber(const QString& value);

// ---- Boolean evaluator ----

// Parses and evaluates the boolean text of a filter: condition numbers, "T",
// "F", "!", "(", ")", "AND" and "OR" (both in any letter case). "!" binds
// tightest and negates its operand, then AND, then OR; equal operators group
// from the left.
class BooleanExpression
{
public:
  struct tNode;

  BooleanExpression();
  ~BooleanExpression();
  BooleanExpression(const BooleanExpression&) = delete;
  BooleanExpression& operator=(const BooleanExpression&) = delete;

  // Splits the text into tokens ("(", ")", "!" and the words between blanks);
  // forgets an earlier parse.
  void SetText(const QString& text);
  // The root of the parsed expression, or null when the tokens do not form
  // one expression (or tokens remain behind it).
  const tNode* Parse();
  // The truth value of each condition, indexed by condition number; a
  // number beyond the vector counts as false.
  void SetValues(const std::vector<bool>& values);
  // The value of the parsed expression; false when there is none.
  bool Evaluate() const;

  const QStringList& Tokens() const { return m_tokens; }

private:
  tNode* ParseOr();
  tNode* ParseAnd();
  tNode* ParsePrimary();
  bool EvaluateNode(const tNode* node) const;

  QStringList m_tokens;
  int m_position = 0;
  std::vector<std::unique_ptr<tNode>> m_nodes;  // every node of the parse
  tNode* m_root = nullptr;
  std::vector<bool> m_values;
};

// ---- Conditions ----

struct tFilterCondition
{
  QString property;  // in the table's form
  QString op;        // "=", "!=", "<", "<=", ">", ">="
  QString value;     // trimmed; a type number for ObjectType
  QString text;      // the negation followed by the text that was replaced
};

// A candidate of a filter run: the object the conditions are tested on and
// two context objects that the design managers use to show and locate it.
struct tFilterCandidate
{
  oAny* object = nullptr;
  oAny* context1 = nullptr;
  oAny* context2 = nullptr;
  bool operator==(const tFilterCandidate& o) const
  {
    return object == o.object && context1 == o.context1 && context2 == o.context2;
  }
};

using tFilterMembership = QHash<const oAny*, QSet<oAny*>>;

class QueryConditions
{
public:
  // More conditions than this make the translation fail.
  static constexpr int MaxConditions = 1001;

  // Translates the expression into the condition list and the boolean text;
  // false when it does not translate (the outputs then hold what was done).
  bool Parse(const QString& expression, QString& booleanText, const oDrawing* drawing);

  QVector<tFilterCondition> conditions;
};

// The full check of an expression before it is saved or run.
bool IsValidFilterExpression(const QString& expression, const oDrawing* drawing);

// ---- The filter object ----

class oQueryFilter : public oAny
{
public:
  TALVO_KIND_CAST(QueryFilter)

  // A null parent makes the drawing the parent.
  oQueryFilter(oDrawing* drawing, const QString& expression, oAny* parent = nullptr);
  oQueryFilter(const oQueryFilter& other);
  oQueryFilter& operator=(const oQueryFilter& other);
  ~oQueryFilter() override;

  // Stores the drawing and takes schematic and board from its content; a
  // null drawing changes nothing.
  void SetDrawing(oDrawing* drawing);
  oDrawing* GetFilterDrawing() const { return m_drawing; }
  oAny* GetFilterSchematic() const { return m_schematic; }
  oAny* GetFilterBoard() const { return m_board; }

  const QString& GetExpression() const { return m_expression; }
  // Without undo.
  void SetExpression(const QString& expression) { m_expression = expression; }

  // Whether the last run met a circular InFilter reference.
  bool HasCircularReference() const { return m_circularReference; }
  const QString& GetExpandingName() const { return m_expandingName; }

  // Runs the filter over its drawing: the list receives the matching
  // candidates in candidate order.
  void CollectMatches(QVector<tFilterCandidate>& list);

  // Whether one object satisfies the filter's expression (membership maps
  // empty); false when the expression does not evaluate.
  bool Matches(oAny* object);

  // The truth value of one condition for a candidate object.
  bool TestCondition(const tFilterCondition& condition, oAny* object);

  // ---- oAny ----
  QString GetName() const override { return m_name; }
  void SetName(const QString& name) override { m_name = name; }
  bool CanChangeProperty(int propertyId) const override;
  bool ChangeName(const QString& name) override;
  oAny* Duplicate() const override;
  bool IsEqual(const oAny& other) const override;
  void Exchange(oAny& other) override;
  QString GetClassName() const override;
  const cBitSet& GetPropertyIds() const override;
  const cBitSet& GetSecondaryPropertyIds() const override;
  void WriteXml(cXmlWriter& writer) const override;

private:
  // Evaluates the boolean text for the object with the given conditions.
  bool EvaluateFor(BooleanExpression& evaluator, const QVector<tFilterCondition>& conditions, oAny* object);
  bool TestInFilter(const tFilterCondition& condition, oAny* object);
  // The expression of a filter kept in the settings for the drawing's kind;
  // false when there is none of that name.
  bool FindSettingsFilter(const QString& name, QString& expression) const;

  oDrawing* m_drawing = nullptr;
  oAny* m_schematic = nullptr;
  oAny* m_board = nullptr;
  QString m_expression;
  std::shared_ptr<BooleanExpression> m_evaluator;
  QString m_name;
  QString m_expandingName;
  bool m_circularReference = false;

  // Run state: the filters being expanded by InFilter, outermost first, and
  // the membership maps of the run (owned by the run).
  QStringList m_expansionChain;
  const tFilterMembership* m_netsOfObject = nullptr;
  const tFilterMembership* m_signalsOfObject = nullptr;
};

// Reads one `filter` element into the drawing.
void XmlReadFilter(cXmlReader& reader, oDrawing* drawing);

