#include "filtertables.h"

#include "editortables.h"
#include "simtables.h"

const QStringList& ComparisonOperators()
{
  static const QStringList list{"=", "!=", "<", "<=", ">", ">="};
  return list;
}

const QStringList& EqualityOperators()
{
  static const QStringList list{"=", "!="};
  return list;
}

const QStringList& AssignmentOperators()
{
  static const QStringList list{"="};
  return list;
}

const QStringList& SelectionFilterTokens()
{
  static const QStringList list{"!=", "<=", ">=", "<", ">", "="};
  return list;
}

const QMap<QString, tFilterProperty>& FilterProperties()
{
  static const QMap<QString, tFilterProperty> map = [] {
    const QStringList* cmp = &ComparisonOperators();
    const QStringList* eq = &EqualityOperators();
    struct tRow
    {
      const char* name;
      tFilterProperty p;
    };
    const tRow rows[] = {
        {"ObjectType", {1, 0, 64, 2, 2, 0, eq}},
        {"Value", {2, 0, 64, 1, 0, 3, cmp}},
        {"Name", {3, 0, 64, 1, 0, 5, eq}},
        {"DeviceName", {4, 0, 1, 1, 0, 5, eq}},
        {"Width", {5, 0, 64, 1, 0, 2, cmp}},
        {"Length", {6, 0, 64, 1, 0, 2, cmp}},
        {"PositionX", {7, 0, 64, 1, 0, 2, cmp}},
        {"PositionY", {8, 0, 64, 1, 0, 2, cmp}},
        {"Rotation", {9, 0, 64, 1, 0, 1, cmp}},
        {"PadCount", {10, 0, 2, 1, 0, 1, cmp}},
        {"ViaShape", {11, 0, 2, 2, 2, 0, eq}},
        {"PadShape", {12, 0, 2, 2, 2, 0, eq}},
        {"InLibrary", {13, 1, 64, 1, 0, 5, eq}},
        {"InNetClass", {14, 1, 64, 1, 0, 5, eq}},
        {"InFilter", {15, 1, 64, 1, 0, 5, eq}},
        {"IsLocked", {16, 2, 2, 0, 0, 0, eq}},
        {"IsMemberOfBus", {17, 1, 64, 1, 0, 5, eq}},
        {"IsSimReady", {18, 2, 64, 0, 0, 0, eq}},
        {"RequiresSpiceModel", {19, 2, 64, 0, 0, 0, eq}},
        {"IsMirrored", {20, 2, 64, 0, 0, 0, eq}},
        {"OnLayer", {21, 1, 2, 1, 0, 5, eq}},
        {"InNet", {22, 1, 1, 1, 0, 5, eq}},
        {"OnSignal", {23, 1, 2, 1, 0, 5, eq}},
        {"OnSheet", {24, 1, 1, 1, 0, 5, eq}},
        {"InModule", {25, 1, 1, 1, 0, 5, eq}},
        {"HasAttribute", {26, 1, 64, 1, 0, 5, eq}},
        {"HasSpiceModel", {27, 1, 64, 1, 0, 5, eq}},
        {"HasFootprint", {28, 1, 64, 1, 0, 5, eq}},
        {"Has3dModel", {29, 2, 64, 0, 0, 0, eq}},
        {"HasPin", {30, 1, 1, 1, 0, 5, eq}},
        {"HasPad", {31, 1, 2, 1, 0, 5, eq}},
    };
    QMap<QString, tFilterProperty> m;
    for (const tRow& row : rows)
      m.insert(QString::fromLatin1(row.name), row.p);
    return m;
  }();
  return map;
}

const tFilterProperty* FindFilterProperty(const QString& name)
{
  const QMap<QString, tFilterProperty>& map = FilterProperties();
  auto it = map.constFind(name);
  return it == map.constEnd() ? nullptr : &it.value();
}

QStringList OfferedFilterProperties(int designKind)
{
  const QStringList first{"ObjectType", "Name", "Value", "InFilter"};
  QStringList offered = first;
  const QMap<QString, tFilterProperty>& map = FilterProperties();
  for (auto it = map.cbegin(); it != map.cend(); ++it)
  {
    if (first.contains(it.key()))
      continue;
    if (it->scope == FILTER_SCOPE_BOTH || it->scope == designKind)
      offered << it.key();
  }
  return offered;
}

eFilterEvaluation FilterEvaluationOf(int propertyNumber)
{
  if (propertyNumber < 1 || propertyNumber > 31)
    return FILTER_EVAL_NONE;
  if (propertyNumber <= 12)
    return FILTER_EVAL_COMPARED;
  if (propertyNumber <= 25)
    return FILTER_EVAL_MEMBERSHIP;
  return FILTER_EVAL_HAS;
}

QStringList TokenizeSelectionFilter(const QString& text)
{
  // Each token is taken out whole before the shorter ones are looked at, so
  // that "<=" never becomes "<" and "=".
  QString spaced;
  int i = 0;
  while (i < text.length())
  {
    bool matched = false;
    for (const QString& token : SelectionFilterTokens())
    {
      if (text.midRef(i, token.length()) == token)
      {
        spaced += QLatin1Char(' ') + token + QLatin1Char(' ');
        i += token.length();
        matched = true;
        break;
      }
    }
    if (!matched)
      spaced += text.at(i++);
  }
  return spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool FilterValueAsNumber(const QString& value, double* number)
{
  bool ok = false;
  double v = value.trimmed().toDouble(&ok);
  if (!ok)
    v = NormalizeSpiceValue(value).toDouble(&ok);
  if (ok && number)
    *number = v;
  return ok;
}


const QStringList& AttributeTableHeaders()
{
  static const QStringList list{"Name", "Value", ""};
  return list;
}

QString PropertyColumnHeader(int code)
{
  static const QMap<int, QString> headers = [] {
    const std::pair<int, const char*> rows[] = {
        {0, "Layer"},         {1, "Width"},          {2, "Style"},         {3, "Cap"},
        {4, "Diameter"},      {5, "Drill"},          {6, "Shape"},         {7, "Smd Size"},
        {8, "Spacing"},       {9, "Isolate"},        {10, "Pour"},         {11, "Rank"},
        {12, "Thermals"},     {13, "Orphans"},       {14, "Cream"},        {15, "Stop"},
        {16, "First"},        {17, "Size"},          {18, "Ratio"},        {19, "Font"},
        {20, "Text"},         {21, "Align"},         {22, "Direction"},    {23, "Function"},
        {24, "Length"},       {25, "Visible"},       {26, "SwapLevel"},    {27, "AddLevel"},
        {28, "Roundness"},    {29, "NetClass"},      {30, "Package"},      {31, "Package3d"},
        {32, "Technology"},   {33, "Via Length"},    {34, "Display"},      {35, "Columns"},
        {36, "Rows"},         {37, "Border"},        {38, "Xref"},         {39, "Dtype"},
        {40, "Dline"},        {41, "Dunit"},         {42, "Line Distance"}, {43, "Populate"},
        {44, "Dline1"},       {45, "Dline2"},        {46, "Dline3"},       {47, "Dline4"},
        {48, "Name"},         {49, "Value"},         {50, "Rotation"},     {51, "Mirror"},
        {52, "Master"},       {53, "Pad Diameter"},  {54, "Via Diameter"}, {55, "Pad Drill"},
        {56, "Via Drill"},    {57, "Hole Drill"},    {58, "Pads Same Type"}, {59, "Miter"},
        {61, "Lock"},         {65, "Smash"},         {66, "Airwires Hidden"}, {67, "X1"},
        {68, "Y1"},           {69, "Pos1"},          {70, "X2"},           {71, "Y2"},
        {72, "Pos2"},         {73, "X3"},            {74, "Y3"},           {75, "Pos3"},
        {76, "Wire Curve"},   {77, "Radius"},        {78, "Attribute Name"}, {79, "Attribute Value"},
        {80, "Module"},       {81, "Module Instance Offset"}, {82, "Module Instance Variant"},
        {83, "Device Name"},  {84, "Device URN"},    {85, "Device Version"}, {86, "Gate Name"},
        {87, "Library Name"}, {88, "Library URN"},   {89, "Library Version"}, {90, "Package Name"},
        {91, "Package URN"},  {92, "Package Version"}, {93, "Package 3D Name"}, {94, "Package 3D URN"},
        {95, "Package 3D Version"}, {98, "Symbol Name"}, {99, "Symbol URN"}, {100, "Symbol Version"},
        {101, "Arc"},         {102, "Description"},  {103, "Angle"},       {104, "Length"},
        {105, "Via"},         {106, "Width"},        {107, "Height"},      {108, "Hierarchy"},
        {109, "Reposition Attributes"},
    };
    QMap<int, QString> m;
    for (const auto& row : rows)
      m.insert(row.first, QString::fromLatin1(row.second));
    return m;
  }();
  return headers.value(code);
}

const QVector<int>& PropertyColumnOrder()
{
  static const QVector<int> order = [] {
    QVector<int> v{48, 49, 0, 1, 67, 68, 70, 71, 73, 74};
    for (int code = 2; code <= 41; ++code)
      v << code;
    v << QVector<int>{43, 44, 45, 46, 47, 51, 52, 53, 54, 55, 56, 57, 58, 59, 61, 65, 66, 76, 77, 78,
                      79, 80, 81, 82, 83, 85, 86, 87, 90, 93, 98, 100, 101, 103, 104, 106, 107, 108, 109};
    return v;
  }();
  return order;
}

const QSet<int>& CheckBoxPropertyCodes()
{
  static const QSet<int> set{12, 13, 14, 15, 16, 43, 61, 66};
  return set;
}

bool IsCheckBoxProperty(int code)
{
  return CheckBoxPropertyCodes().contains(code);
}

QVector<int> ShownPropertyColumns(const QSet<int>& presentCodes)
{
  QVector<int> shown;
  for (int code : PropertyColumnOrder())
    if (presentCodes.contains(code))
      shown << code;
  return shown;
}
