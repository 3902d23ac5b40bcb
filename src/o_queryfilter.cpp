#include "o_queryfilter.h"
#include "xmlhead.h"

#include "cstools.h"
#include "filtertables.h"
#include "o_drawin.h"
#include "o_grid.h"
#include "parsexml.h"
#include "queryfiltereval.h"
#include "settings.h"
#include "talvoassert.h"
#include "talvorc.h"
#include "texthelpers.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// ---------------------------------------------------------------- patterns

struct tFilterPatterns
{
  QRegularExpression comparison;
  QRegularExpression keyword;
  QRegularExpression flag;
};

const tFilterPatterns& Patterns()
{
  static const tFilterPatterns patterns = [] {
    const QString open = QStringLiteral("[\\(][\\s]*");
    const QString close = QStringLiteral("[\\)]");
    const QString word = QStringLiteral("([\\w]+[\\s]*)");
    const QString keywordWord = QStringLiteral("([\\w]+[\\s]+)");
    const QString op = QStringLiteral("(=|<|>|<=|>=|!=)[\\s]*");
    const QString negation = QStringLiteral("([\\!][\\s]*)?");
    QString valueClass = QStringLiteral("\\w\\s");
    for (const QChar c : QStringLiteral("'%$*+.?[,]`^{|}/\\:-"))
      valueClass += QRegularExpression::escape(QString(c));
    const QString value = QStringLiteral("([") + valueClass + QStringLiteral("]+[\\s]*)+");

    tFilterPatterns p;
    p.comparison.setPattern(QStringLiteral("(") + open + word + op + value + close + QStringLiteral(")"));
    p.keyword.setPattern(negation + QStringLiteral("(") + open + keywordWord + value + close + QStringLiteral(")"));
    p.flag.setPattern(negation + QStringLiteral("(") + open + word + close + QStringLiteral(")"));
    p.comparison.optimize();
    p.keyword.optimize();
    p.flag.optimize();
    return p;
  }();
  return patterns;
}

// Display names of the object type codes 0 to 35.
const char* const kObjectTypeNames[] = {
    "Airwire", "Attribute", "Board", "Bus", "Bus Wire", "Circle", "Dimension", "Drawing", "Device",
    "Frame", "Gate", "Group", "Hole", "Part", "Junction", "Label", "Line", "Module Instance",
    "Module", "Net", "NetClass", "Pad", "Part", "Pin", "Port", "Polygon", "Polygon Edge", "Probe",
    "Rectangle", "Schematic", "Sheet", "Signal", "Smd", "Text", "Via", "Wire"};
constexpr int kObjectTypeCount = int(sizeof(kObjectTypeNames) / sizeof(kObjectTypeNames[0]));

const char* const kShapeNames[] = {"square", "round", "octagon", "long", "offset", nullptr};

// Qt wildcard syntax as a regular expression over the whole text: "*" any
// text, "?" one character, "[...]" a character set ("[!...]" negated).
QRegularExpression WildcardExpression(const QString& pattern)
{
  QString rx;
  const int n = pattern.size();
  for (int i = 0; i < n; ++i)
  {
    const QChar c = pattern.at(i);
    if (c == QLatin1Char('*'))
      rx += QStringLiteral(".*");
    else if (c == QLatin1Char('?'))
      rx += QLatin1Char('.');
    else if (c == QLatin1Char('['))
    {
      int j = i + 1;
      if (j < n && (pattern.at(j) == QLatin1Char('!') || pattern.at(j) == QLatin1Char('^')))
        ++j;
      if (j < n && pattern.at(j) == QLatin1Char(']'))
        ++j;
      while (j < n && pattern.at(j) != QLatin1Char(']'))
        ++j;
      if (j >= n)
      {
        rx += QStringLiteral("\\[");  // no closing bracket: a plain character
        continue;
      }
      QString set = QStringLiteral("[");
      int k = i + 1;
      if (pattern.at(k) == QLatin1Char('!') || pattern.at(k) == QLatin1Char('^'))
      {
        set += QLatin1Char('^');
        ++k;
      }
      for (; k < j; ++k)
      {
        const QChar s = pattern.at(k);
        if (s == QLatin1Char('\\') || s == QLatin1Char('[') || s == QLatin1Char(']') || s == QLatin1Char('^'))
          set += QLatin1Char('\\');
        set += s;
      }
      rx += set + QLatin1Char(']');
      i = j;
    }
    else
      rx += QRegularExpression::escape(QString(c));
  }
  return QRegularExpression(QStringLiteral("\\A(?:") + rx + QStringLiteral(")\\z"),
                            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

int CountInsensitive(const QString& text, const QString& word)
{
  return text.count(word, Qt::CaseInsensitive);
}

int DrawingKindOf(const oDrawing* drawing)
{
  return drawing ? DrawingContentKind(*drawing) : 0;
}
}  // namespace

// ---------------------------------------------------------------- table look-ups

QString CanonicalFilterPropertyName(const QString& name)
{
  const QMap<QString, tFilterProperty>& map = FilterProperties();
  for (auto it = map.cbegin(); it != map.cend(); ++it)
    if (it.key().compare(name, Qt::CaseInsensitive) == 0)
      return it.key();
  return name;
}

const tFilterProperty* FindFilterProperty(const QString& name, bool exact)
{
  return FindFilterProperty(exact ? name : CanonicalFilterPropertyName(name));
}

QString GetObjectTypeName(int type)
{
  if (type < 0 || type >= kObjectTypeCount)
    return QStringLiteral("None");
  return QString::fromLatin1(kObjectTypeNames[type]);
}

namespace
{
// The offered types of a drawing, as (name without blanks, code) pairs in
// code order.
QVector<QPair<QString, int>> OfferedTypes(const oDrawing* drawing)
{
  QVector<QPair<QString, int>> types;
  if (!drawing)
    return types;
  const cBitSet kinds = drawing->EditParameters().SelectableObjectKinds();
  for (int type = 0; type < kObjectTypeCount; ++type)
    if (kinds.Contains(type))
      types.append({GetObjectTypeName(type).remove(QLatin1Char(' ')), type});
  return types;
}
}  // namespace

QStringList OfferedFilterObjectTypes(const oDrawing* drawing)
{
  QStringList names;
  for (const auto& type : OfferedTypes(drawing))
    if (!names.contains(type.first))
      names.append(type.first);
  std::sort(names.begin(), names.end());
  return names;
}

int FilterObjectTypeNumber(const oDrawing* drawing, const QString& name)
{
  for (const auto& type : OfferedTypes(drawing))
    if (type.first.compare(name, Qt::CaseInsensitive) == 0)
      return type.second;
  return -1;
}

// ---------------------------------------------------------------- value helpers

bool MatchFilterText(const QString& op, const QString& pattern, const QString& text)
{
  const bool matches = WildcardExpression(pattern).match(text).hasMatch();
  return op == QLatin1String("=") ? matches : !matches;
}

int ParseFilterLength(const QString& value, const oDrawing* drawing)
{
  // Factors in grid-unit order: mic, mm, mil, inch.
  static const double factors[] = {320.0, 320000.0, 8128.0, 8128000.0};
  static const char* const suffixes[] = {"mic", "mm", "mil", "inch"};
  QString text = value.trimmed();
  int unit = drawing ? drawing->Grid().DistanceUnit() : 2;
  if (unit < 0 || unit > 3)
    unit = 2;
  for (int i = 0; i < 4; ++i)
    if (text.endsWith(QLatin1String(suffixes[i]), Qt::CaseInsensitive))
    {
      unit = i;
      text.chop(int(std::strlen(suffixes[i])));
      break;
    }
  bool ok = false;
  const double number = ToDoubleAnyLocale(text.trimmed(), &ok);
  if (!ok)
    return 0;
  const double units = number * factors[unit];
  if (units >= 2147483647.0)
    return 2147483647;
  if (units <= -2147483648.0)
    return -2147483647 - 1;
  return RoundToInt(units);
}

int FilterShapeNumber(const QString& value)
{
  if (value.trimmed().isEmpty())
    return -1;
  return FindKeywordIndex(kShapeNames, value.trimmed());
}

// ---------------------------------------------------------------- boolean evaluator

struct BooleanExpression::tNode
{
  enum eKind
  {
    CONSTANT,
    TERMINAL,
    NOT,
    AND,
    OR
  } kind = CONSTANT;
  bool constant = false;
  int number = 0;
  const tNode* left = nullptr;
  const tNode* right = nullptr;
};

BooleanExpression::BooleanExpression() = default;
BooleanExpression::~BooleanExpression() = default;

void BooleanExpression::SetText(const QString& text)
{
  m_tokens.clear();
  m_nodes.clear();
  m_root = nullptr;
  m_position = 0;
  QString word;
  auto flush = [&] {
    if (!word.isEmpty())
      m_tokens.append(word);
    word.clear();
  };
  for (const QChar c : text)
  {
    if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('!'))
    {
      flush();
      m_tokens.append(QString(c));
    }
    else if (c.isSpace())
      flush();
    else
      word += c;
  }
  flush();
}

const BooleanExpression::tNode* BooleanExpression::Parse()
{
  m_nodes.clear();
  m_position = 0;
  m_root = ParseOr();
  if (m_root && m_position != m_tokens.size())
    m_root = nullptr;
  return m_root;
}

BooleanExpression::tNode* BooleanExpression::ParseOr()
{
  tNode* left = ParseAnd();
  while (left && m_position < m_tokens.size() &&
         m_tokens.at(m_position).compare(QLatin1String("OR"), Qt::CaseInsensitive) == 0)
  {
    ++m_position;
    tNode* right = ParseAnd();
    if (!right)
      return nullptr;
    m_nodes.emplace_back(new tNode);
    tNode* node = m_nodes.back().get();
    node->kind = tNode::OR;
    node->left = left;
    node->right = right;
    left = node;
  }
  return left;
}

BooleanExpression::tNode* BooleanExpression::ParseAnd()
{
  tNode* left = ParsePrimary();
  while (left && m_position < m_tokens.size() &&
         m_tokens.at(m_position).compare(QLatin1String("AND"), Qt::CaseInsensitive) == 0)
  {
    ++m_position;
    tNode* right = ParsePrimary();
    if (!right)
      return nullptr;
    m_nodes.emplace_back(new tNode);
    tNode* node = m_nodes.back().get();
    node->kind = tNode::AND;
    node->left = left;
    node->right = right;
    left = node;
  }
  return left;
}

BooleanExpression::tNode* BooleanExpression::ParsePrimary()
{
  if (m_position >= m_tokens.size())
    return nullptr;
  const QString token = m_tokens.at(m_position++);
  if (token == QLatin1String("("))
  {
    tNode* inner = ParseOr();
    if (!inner || m_position >= m_tokens.size() || m_tokens.at(m_position) != QLatin1String(")"))
      return nullptr;
    ++m_position;
    return inner;
  }
  if (token == QLatin1String("!"))
  {
    tNode* operand = ParsePrimary();
    if (!operand)
      return nullptr;
    m_nodes.emplace_back(new tNode);
    tNode* node = m_nodes.back().get();
    node->kind = tNode::NOT;
    node->left = operand;
    return node;
  }
  m_nodes.emplace_back(new tNode);
  tNode* node = m_nodes.back().get();
  if (token == QLatin1String("T") || token == QLatin1String("F"))
  {
    node->kind = tNode::CONSTANT;
    node->constant = token == QLatin1String("T");
    return node;
  }
  bool digits = !token.isEmpty();
  for (const QChar c : token)
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      digits = false;
  bool ok = false;
  const int number = token.toInt(&ok);
  if (!digits || !ok)
    return nullptr;
  node->kind = tNode::TERMINAL;
  node->number = number;
  return node;
}

void BooleanExpression::SetValues(const std::vector<bool>& values)
{
  m_values = values;
}

bool BooleanExpression::Evaluate() const
{
  return m_root && EvaluateNode(m_root);
}

bool BooleanExpression::EvaluateNode(const tNode* node) const
{
  switch (node->kind)
  {
    case tNode::CONSTANT:
      return node->constant;
    case tNode::TERMINAL:
      return node->number >= 0 && size_t(node->number) < m_values.size() && m_values[size_t(node->number)];
    case tNode::NOT:
      return !EvaluateNode(node->left);
    case tNode::AND:
      return EvaluateNode(node->left) && EvaluateNode(node->right);
    case tNode::OR:
      return EvaluateNode(node->left) || EvaluateNode(node->right);
  }
  return false;
}

// ---------------------------------------------------------------- translation

bool QueryConditions::Parse(const QString& expression, QString& booleanText, const oDrawing* drawing)
{
  const tFilterPatterns& patterns = Patterns();
  conditions.clear();
  booleanText = expression;
  int from = 0;
  for (;;)
  {
    const QRegularExpressionMatch matches[3] = {patterns.comparison.match(booleanText, from),
                                                patterns.keyword.match(booleanText, from),
                                                patterns.flag.match(booleanText, from)};
    int form = -1;
    for (int i = 0; i < 3; ++i)
      if (matches[i].hasMatch() && (form < 0 || matches[i].capturedStart(0) < matches[form].capturedStart(0)))
        form = i;
    if (form < 0)
      break;

    const QRegularExpressionMatch& m = matches[form];
    const QString number = QString::number(conditions.size());
    tFilterCondition condition;
    int replaceStart = 0;
    int replaceLength = 0;
    QString replacement = number;
    if (form == 0)
    {
      condition.property = CanonicalFilterPropertyName(m.captured(2).trimmed());
      if (!FindFilterProperty(condition.property))
        return false;
      condition.op = m.captured(3).trimmed();
      condition.value = m.captured(4).trimmed();
      if (condition.property == QLatin1String("ObjectType"))
      {
        const int type = FilterObjectTypeNumber(drawing, condition.value);
        if (type < 0)
          return false;
        condition.value = QString::number(type);
      }
      condition.text = m.captured(1);
      replaceStart = m.capturedStart(1);
      replaceLength = m.capturedLength(1);
    }
    else
    {
      const bool negated = m.captured(1).trimmed() == QLatin1String("!");
      const QString parenthesised = m.captured(2);
      const QString inner = parenthesised.mid(1, parenthesised.size() - 2);
      condition.property = CanonicalFilterPropertyName(m.captured(3).trimmed());
      const tFilterProperty* property = FindFilterProperty(condition.property);
      const int wanted = form == 1 ? FILTER_GROUP_MEMBERSHIP : FILTER_GROUP_FLAG;
      if (!property || property->group != wanted)
        return false;
      condition.value = form == 1 ? m.captured(4).trimmed() : QString();
      condition.op = negated ? QStringLiteral("!=") : QStringLiteral("=");
      condition.text = m.captured(1) + inner;
      if (negated)
      {
        // The operator carries the negation: the "!" leaves the boolean text
        // so that the evaluator does not negate the condition a second time.
        replaceStart = m.capturedStart(0);
        replaceLength = m.capturedLength(0);
        replacement = QLatin1Char('(') + number + QLatin1Char(')');
      }
      else
      {
        replaceStart = m.capturedStart(2) + 1;
        replaceLength = inner.size();
      }
    }
    conditions.append(condition);
    if (conditions.size() > MaxConditions)
      return false;
    booleanText.replace(replaceStart, replaceLength, replacement);
    from = booleanText.indexOf(number) + number.size();
  }

  if (conditions.isEmpty())
    return false;

  booleanText.replace(QLatin1Char('\n'), QLatin1Char(' '));
  booleanText.replace(QLatin1Char('\r'), QLatin1Char(' '));
  for (;;)
  {
    const int before = booleanText.size();
    booleanText.replace(QStringLiteral("( ("), QStringLiteral("(("));
    booleanText.replace(QStringLiteral(") )"), QStringLiteral("))"));
    if (booleanText.size() == before)
      break;
  }

  QString rest = booleanText;
  for (const char* word : {"(", ")", " AND ", " OR ", "!"})
    rest.replace(QLatin1String(word), QStringLiteral(" "), Qt::CaseInsensitive);
  for (const QString& token : rest.split(QLatin1Char(' '), Qt::SkipEmptyParts))
    for (const QChar c : token)
      if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        return false;
  return true;
}

bool IsValidFilterExpression(const QString& expression, const oDrawing* drawing)
{
  QueryConditions translation;
  QString text;
  if (!translation.Parse(expression, text, drawing))
    return false;

  int open = 0;
  for (int i = 0; i < text.size(); ++i)
  {
    if (text.at(i) == QLatin1Char('('))
      ++open;
    else if (text.at(i) == QLatin1Char(')'))
    {
      if (open == 0)
        return false;
      --open;
      QString behind = text.mid(i + 1);
      behind.remove(QLatin1Char(' '));
      const QString after = text.mid(i + 1).trimmed();
      if (!behind.isEmpty() && !behind.startsWith(QLatin1Char(')')) &&
          !after.startsWith(QLatin1String("AND "), Qt::CaseInsensitive) &&
          !after.startsWith(QLatin1String("OR "), Qt::CaseInsensitive))
        return false;
    }
  }
  if (open != 0)
    return false;

  if (translation.conditions.size() < CountInsensitive(text, QStringLiteral("AND")) +
                                          CountInsensitive(text, QStringLiteral("OR")) + 1)
    return false;

  BooleanExpression evaluator;
  evaluator.SetText(text);
  return evaluator.Parse() != nullptr;
}

// ---------------------------------------------------------------- the filter object

oQueryFilter::oQueryFilter(oDrawing* drawing, const QString& expression, oAny* parent)
    : oAny(parent ? parent : drawing), m_expression(expression), m_evaluator(std::make_shared<BooleanExpression>())
{
  SetDrawing(drawing);
  // A drawing without content object keeps the kind it was made or read as.
  const int kind = DrawingKindOf(drawing);
  if (!drawing || !(m_schematic || m_board || (!drawing->GetContent() && (kind == oDrawing::KIND_BOARD ||
                                                                          kind == oDrawing::KIND_SCHEMATIC))))
    TalvoAssert(QStringLiteral("drawing && (schematic || board)"), QStringLiteral("o_queryfilter"), __LINE__);
}

oQueryFilter::oQueryFilter(const oQueryFilter& other)
    : oAny(other), m_expression(other.m_expression), m_evaluator(std::make_shared<BooleanExpression>()),
      m_name(other.m_name)
{
  SetDrawing(other.m_drawing);
}

oQueryFilter& oQueryFilter::operator=(const oQueryFilter& other)
{
  if (this == &other)
    return *this;
  oAny::operator=(other);
  m_drawing = other.m_drawing;
  m_schematic = other.m_schematic;
  m_board = other.m_board;
  m_expression = other.m_expression;
  m_evaluator = other.m_evaluator;
  m_name = other.m_name;
  m_expandingName = other.m_expandingName;
  m_circularReference = other.m_circularReference;
  return *this;
}

oQueryFilter::~oQueryFilter() = default;

void oQueryFilter::SetDrawing(oDrawing* drawing)
{
  if (!drawing)
    return;
  m_drawing = drawing;
  oAny* content = drawing->GetContent();
  m_schematic = content && content->AsSchematic() ? content : nullptr;
  m_board = content && content->AsBoard() ? content : nullptr;
}

bool oQueryFilter::CanChangeProperty(int propertyId) const
{
  if (propertyId == PROP_NAME)
    return true;
  return GetParent() && GetParent()->CanChangeProperty(propertyId);
}

bool oQueryFilter::ChangeName(const QString& name)
{
  if (name == m_name)
    return false;
  if (oDrawing* drawing = GetDrawing())
    drawing->ModifyWithUndo(this, [this, name] { m_name = name; });
  else
    m_name = name;
  return true;
}

oAny* oQueryFilter::Duplicate() const
{
  return new oQueryFilter(*this);
}

bool oQueryFilter::IsEqual(const oAny& other) const
{
  const oQueryFilter* filter = other.AsQueryFilter();
  return filter && filter->m_name == m_name && filter->m_expression == m_expression;
}

void oQueryFilter::Exchange(oAny& other)
{
  oQueryFilter* filter = other.AsQueryFilter();
  if (!filter || filter == this)
    return;
  // The fields of the filter change places; the root's parent, flags and
  // serial number stay with each object (the project's exchange rule).
  std::swap(m_drawing, filter->m_drawing);
  std::swap(m_schematic, filter->m_schematic);
  std::swap(m_board, filter->m_board);
  std::swap(m_expression, filter->m_expression);
  std::swap(m_evaluator, filter->m_evaluator);
  std::swap(m_name, filter->m_name);
  std::swap(m_expandingName, filter->m_expandingName);
  std::swap(m_circularReference, filter->m_circularReference);
  ExchangeRootData(other);
}

QString oQueryFilter::GetClassName() const
{
  return QStringLiteral("QueryFilter");
}

const cBitSet& oQueryFilter::GetPropertyIds() const
{
  static const cBitSet ids(PROP_NAME);
  return ids;
}

const cBitSet& oQueryFilter::GetSecondaryPropertyIds() const
{
  static const cBitSet ids(87);
  return ids;
}

void oQueryFilter::WriteXml(cXmlWriter& writer) const
{
  if (XmlWriteMode(writer, this))
    return;
  writer << QStringLiteral("<filter") << XmlAttribute("name", m_name) << XmlAttribute("expression", m_expression)
         << QStringLiteral("/>\n");
}

// ---------------------------------------------------------------- running

void oQueryFilter::CollectMatches(QVector<tFilterCandidate>& list)
{
  tOverrideCursorGuard busy(true);
  list.clear();
  m_circularReference = false;
  m_expansionChain.clear();
  m_expandingName.clear();
  if (m_expression == QLatin1String("None"))
    return;

  QVector<tFilterCandidate> candidates;
  tFilterMembership nets;
  tFilterMembership signalMap;
  GatherFilterCandidates(m_drawing, m_schematic, m_board, candidates, nets, signalMap);

  if (m_expression.isEmpty())
  {
    list = candidates;
    return;
  }

  QueryConditions translation;
  QString text;
  translation.Parse(m_expression, text, m_drawing);
  // The evaluator may be shared with copies: keep a reference for the run.
  std::shared_ptr<BooleanExpression> evaluator = m_evaluator;
  evaluator->SetText(text);
  if (!evaluator->Parse())
    return;

  m_netsOfObject = &nets;
  m_signalsOfObject = &signalMap;
  for (const tFilterCandidate& candidate : candidates)
    if (EvaluateFor(*evaluator, translation.conditions, candidate.object))
      list.append(candidate);
  m_netsOfObject = nullptr;
  m_signalsOfObject = nullptr;
}

bool oQueryFilter::Matches(oAny* object)
{
  m_circularReference = false;
  m_expansionChain.clear();
  m_expandingName.clear();
  if (m_expression == QLatin1String("None") || !object)
    return false;
  if (m_expression.isEmpty())
    return true;
  QueryConditions translation;
  QString text;
  translation.Parse(m_expression, text, m_drawing);
  BooleanExpression evaluator;
  evaluator.SetText(text);
  if (!evaluator.Parse())
    return false;
  return EvaluateFor(evaluator, translation.conditions, object);
}

bool oQueryFilter::EvaluateFor(BooleanExpression& evaluator, const QVector<tFilterCondition>& conditions,
                               oAny* object)
{
  std::vector<bool> values(size_t(conditions.size()), false);
  for (int i = 0; i < conditions.size(); ++i)
    values[size_t(i)] = TestCondition(conditions.at(i), object);
  evaluator.SetValues(values);
  return evaluator.Evaluate();
}

bool oQueryFilter::TestCondition(const tFilterCondition& condition, oAny* object)
{
  const tFilterProperty* property = FindFilterProperty(condition.property);
  if (!property || !object)
    return false;
  if (property->scope == FILTER_SCOPE_SCHEMATIC && !m_schematic)
    return false;
  if (property->scope == FILTER_SCOPE_BOARD && !m_board)
    return false;
  if (property->number == 15)
    return TestInFilter(condition, object);

  static const tFilterMembership empty;
  tFilterTestContext context;
  context.drawing = m_drawing;
  context.schematic = m_schematic;
  context.board = m_board;
  context.netsOfObject = m_netsOfObject ? m_netsOfObject : &empty;
  context.signalsOfObject = m_signalsOfObject ? m_signalsOfObject : &empty;
  return TestFilterProperty(property->number, condition, object, context);
}

bool oQueryFilter::FindSettingsFilter(const QString& name, QString& expression) const
{
  const int kind = DrawingKindOf(m_drawing);
  QString prefix;
  if (kind == oDrawing::KIND_SCHEMATIC)
    prefix = QStringLiteral("Sch.Filter");
  else if (kind == oDrawing::KIND_BOARD)
    prefix = QStringLiteral("Brd.Filter");
  else
    return false;
  cTalvoRc& settings = cTalvoRc::Instance();
  for (const QString& key : settings.GetKeys(prefix))
    if (key.startsWith(QLatin1Char('.')) && key.mid(1) == name)
    {
      expression = settings.GetString(prefix + key);
      return true;
    }
  return false;
}

bool oQueryFilter::TestInFilter(const tFilterCondition& condition, oAny* object)
{
  const QString& value = condition.value;
  if (value.compare(m_name, Qt::CaseInsensitive) == 0)
  {
    m_circularReference = true;
    return false;
  }

  QString expression;
  if (const oQueryFilter* referenced = m_drawing ? m_drawing->FindQueryFilter(value) : nullptr)
    expression = referenced->GetExpression();
  else if (!FindSettingsFilter(value, expression))
    return false;

  for (const QString& expanding : m_expansionChain)
    if (expanding.compare(value, Qt::CaseInsensitive) == 0)
    {
      m_circularReference = true;
      return false;
    }
  m_expansionChain.append(value);
  if (m_expandingName.isEmpty())
    m_expandingName = value;

  // The referenced filter's expression is evaluated with its conditions
  // tested in this filter's context (its name and expansion chain).
  bool result = false;
  {
    QueryConditions translation;
    QString text;
    translation.Parse(expression, text, m_drawing);
    BooleanExpression evaluator;
    evaluator.SetText(text);
    if (evaluator.Parse())
      result = EvaluateFor(evaluator, translation.conditions, object);
  }

  m_expansionChain.removeLast();
  if (m_expansionChain.isEmpty())
    m_expandingName.clear();
  return condition.op == QLatin1String("!=") ? !result : result;
}

// ---------------------------------------------------------------- reading

void XmlReadFilter(cXmlReader& reader, oDrawing* drawing)
{
  std::unique_ptr<oQueryFilter> filter(new oQueryFilter(drawing, QString(), drawing));
  const QXmlStreamAttributes attributes = reader.attributes();
  for (int i = attributes.size() - 1; i >= 0; --i)
  {
    const QXmlStreamAttribute& attribute = attributes.at(i);
    const QStringRef key = attribute.name();
    const QStringRef value = attribute.value();
    if (key == QLatin1String("expression"))
    {
      QString expression;
      XmlGetString(value, expression);
      expression.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
      expression.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
      filter->SetExpression(expression);
    }
    else if (key == QLatin1String("name"))
    {
      QString name;
      if (XmlGetName(value, name, 0))
        filter->SetName(name);
      else
        XmlWarnInvalidValue(reader, key.toString(), value.toString());
    }
    else
      XmlWarnUnknownAttribute(reader, attribute.qualifiedName().toString());
  }

  XmlSkipChildElements(reader);

  if (filter->GetName().isEmpty())
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("name"));
    return;
  }
  if (filter->GetExpression().isEmpty())
  {
    XmlRaiseInvalidAttribute(reader, QStringLiteral("expression"));
    return;
  }
  if (drawing)
    drawing->AddChild(filter.release());
}

