// Constant tables of the query filter, the design managers' filter tab and
// selection filter, and the property inspector's tables.
#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

// Operator lists.
const QStringList& ComparisonOperators();       // "=", "!=", "<", "<=", ">", ">="
const QStringList& EqualityOperators();         // "=", "!="
const QStringList& AssignmentOperators();       // "="
const QStringList& SelectionFilterTokens();     // "!=", "<=", ">=", "<", ">", "="

// Scopes of a filter property.
enum eFilterScope
{
  FILTER_SCOPE_SCHEMATIC = 1,
  FILTER_SCOPE_BOARD = 2,
  FILTER_SCOPE_BOTH = 64,
};

// Groups of a filter property.
enum eFilterGroup
{
  FILTER_GROUP_COMPARED = 0,
  FILTER_GROUP_MEMBERSHIP = 1,
  FILTER_GROUP_FLAG = 2,
};

struct tFilterProperty
{
  int number;
  int group;
  int scope;
  int valueForm;   // 0 none, 1 typed, 2 chosen from a list
  int choiceKind;  // 2 for the list choices, else 0
  int valueType;
  const QStringList* operators;
};

// Property name to record; names compare exactly, iteration in name order.
const QMap<QString, tFilterProperty>& FilterProperties();

// The record of a name; null when the name is not a property (case matters).
const tFilterProperty* FindFilterProperty(const QString& name);

// The properties the condition row offers for a design kind (1 schematic,
// 2 board): "ObjectType", "Name", "Value" and "InFilter" first, then every
// other property of scope 64 or of that kind, in name order.
QStringList OfferedFilterProperties(int designKind);

// How the query filter evaluates a property number.
enum eFilterEvaluation
{
  FILTER_EVAL_NONE,
  FILTER_EVAL_COMPARED,     // 1..12
  FILTER_EVAL_MEMBERSHIP,   // 13..25 (memberships and flags)
  FILTER_EVAL_HAS,          // 26..31
};
eFilterEvaluation FilterEvaluationOf(int propertyNumber);

// Puts blanks around every selection-filter token (tokens in list order) and
// splits the text at blanks.
QStringList TokenizeSelectionFilter(const QString& text);

// Reads an object's value for a "Value" comparison: the plain number, else
// the number of its normalised SPICE form. False when neither is a number.
bool FilterValueAsNumber(const QString& value, double* number);

// The design managers' group of ungrouped parts.
constexpr char DesignManagerUngroupedLabel[] = "[Ungrouped]";

// Attribute table headers: "Name", "Value", "".
const QStringList& AttributeTableHeaders();

// Property columns of the table of all selected objects.
// Header of a property code; empty for a code without a header.
QString PropertyColumnHeader(int code);
// The 89 codes in column order.
const QVector<int>& PropertyColumnOrder();
// Codes drawn as check boxes.
const QSet<int>& CheckBoxPropertyCodes();
bool IsCheckBoxProperty(int code);
// The codes, in column order, that occur in the given codes of the selected
// objects.
QVector<int> ShownPropertyColumns(const QSet<int>& presentCodes);
