// Query filters: translation of expressions, their checks, the boolean
// evaluator, runs over a drawing (negation, InFilter references and circular
// references), and the filter element of the design files.

#include "drawingtext.h"
#include "standinobjects.h"

#include "o_drawin.h"
#include "o_queryfilter.h"
#include "support/restoresettings.h"
#include "support/undofixture.h"
#include "undo.h"
#include "parsexml.h"
#include "queryfiltereval.h"
#include "talvorc.h"

#include <gtest/gtest.h>

#include <memory>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
// A design object with the properties a filter looks at.
class tThing : public oAny
{
public:
  tThing(const QString& name, int layer, std::initializer_list<int> ids) : name(name), layer(layer)
  {
    for (int id : ids)
      propertyIds.Include(id);
  }
  oAny* Duplicate() const override { return new tThing(*this); }
  void Exchange(oAny&) override {}
  QString GetClassName() const override { return QStringLiteral("Thing"); }
  void WriteXml(cXmlWriter&) const override {}
  QString GetName() const override { return name; }
  int GetLayer() const override { return layer; }
  bool IsLocked() const override { return locked; }
  QString GetDisplayText() const override { return display; }
  const cBitSet& GetPropertyIds() const override { return propertyIds; }

  QString name;
  int layer;
  bool locked = false;
  QString display;
  cBitSet propertyIds;
};

#define KIND_THING(Kind)        \
  class t##Kind##Thing : public tThing \
  {                              \
  public:                        \
    using tThing::tThing;        \
    STANDIN_KIND(Kind)           \
  };
KIND_THING(Text)
KIND_THING(Circle)
KIND_THING(Rectangle)
KIND_THING(Via)
#undef KIND_THING

// A signal that shows itself to a decomposer before its members, as the
// board's signals do.
class tNamedSignal : public Standin::tSignal
{
public:
  using Standin::tSignal::tSignal;
  QString GetName() const override { return QStringLiteral("GND"); }
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override
  {
    if (!decomposer.Visit(this, transform))
      return false;
    return Standin::tSignal::Decompose(decomposer, transform);
  }
};

// A board drawing whose content is a stand-in board; the filter run gathers
// the board's children in order.
class QueryFilterBoard : public ::testing::Test
{
protected:
  void SetUp() override
  {
    drawing.InitNewDrawing(QStringLiteral("b"), oDrawing::KIND_BOARD);
    board = new Standin::tBoard(nullptr);
    drawing.SetContent(board);
    r1 = Add(new tTextThing(QStringLiteral("R1"), 1, {PROP_NAME, PROP_LAYER, 61}));
    r2 = Add(new tTextThing(QStringLiteral("r2"), 16, {PROP_NAME, PROP_LAYER, 61}));
    r2->locked = true;
    signal = Add(new tNamedSignal(nullptr));
    via = signal->Add(new tViaThing(QStringLiteral("V1"), 1, {PROP_LAYER, 61}));
    c1 = Add(new tCircleThing(QStringLiteral("C1"), 250, {PROP_NAME, PROP_LAYER}));
    bare = Add(new tRectangleThing(QStringLiteral("X1"), 1, {PROP_NAME}));
  }

  template <class T>
  T* Add(T* thing)
  {
    board->Add(thing);
    return thing;
  }

  oQueryFilter* AddFilter(const QString& name, const QString& expression)
  {
    auto* filter = new oQueryFilter(&drawing, expression);
    filter->SetName(name);
    drawing.AddChild(filter);
    return filter;
  }

  QVector<oAny*> Run(oQueryFilter& filter)
  {
    QVector<tFilterCandidate> list;
    filter.CollectMatches(list);
    QVector<oAny*> objects;
    for (const tFilterCandidate& c : list)
      objects.append(c.object);
    return objects;
  }

  oDrawing drawing;
  Standin::tBoard* board = nullptr;
  tNamedSignal* signal = nullptr;
  tThing* r1 = nullptr;
  tThing* r2 = nullptr;
  tThing* via = nullptr;
  tThing* c1 = nullptr;
  tThing* bare = nullptr;
};

// ---------------------------------------------------------------- translation

struct tTranslation
{
  const char* expression;
  bool ok;
  const char* booleanText;     // checked when ok
  const char* firstCondition;  // "property|op|value" of condition 0, when ok
};

TEST_F(QueryFilterBoard, TranslatesConditionsIntoNumberedBooleanText)
{
  const tTranslation cases[] = {
      {"(ObjectType = Via) AND !(OnLayer Top)", true, "0 AND (1)", "ObjectType|=|34"},
      {"(objecttype = via)", true, "0", "ObjectType|=|34"},
      {"(name = R*)", true, "0", "Name|=|R*"},
      {"( Width >= 10mil )", true, "0", "Width|>=|10mil"},
      {"(Width<=0.254mm)", true, "0", "Width|<=|0.254mm"},
      {"(OnLayer Top)", true, "(0)", "OnLayer|=|Top"},
      {"!(IsLocked)", true, "(0)", "IsLocked|!=|"},
      {"(IsLocked)", true, "(0)", "IsLocked|=|"},
      {"!(Name = A) or (Name = B)", true, "!0 or 1", "Name|=|A"},
      {"(Name = A)\nAND\n( (OnLayer Top) OR (Name = C) )", true, "0 AND ((1) OR 2 )", "Name|=|A"},
      {"(Value = '4R7')", true, "0", "Value|=|'4R7'"},
      {"(Width 10)", false, nullptr, nullptr},           // comparison property in keyword form
      {"(IsLocked Top)", false, nullptr, nullptr},       // flag property with a value
      {"(OnLayer)", false, nullptr, nullptr},            // list property without a value
      {"(Colour = red)", false, nullptr, nullptr},       // no such property
      {"(ObjectType = Part)", false, nullptr, nullptr},  // not offered by a board
      {"(ObjectType = Bogus)", false, nullptr, nullptr},
      {"AND OR", false, nullptr, nullptr},               // no condition
      {"", false, nullptr, nullptr},
      {"(Name = A) XOR (Name = B)", false, nullptr, nullptr},  // leftover word
      {"(Name = a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h i j k l m n o p", false, nullptr,
       nullptr},  // an unclosed long value fails quickly
  };
  for (const tTranslation& c : cases)
  {
    QueryConditions translation;
    QString text;
    const bool ok = translation.Parse(QString::fromUtf8(c.expression), text, &drawing);
    ASSERT_EQ(ok, c.ok) << c.expression << " -> " << text.toStdString();
    if (!c.ok)
      continue;
    EXPECT_EQ(text, QString::fromUtf8(c.booleanText)) << c.expression;
    ASSERT_FALSE(translation.conditions.isEmpty());
    const tFilterCondition& first = translation.conditions.first();
    EXPECT_EQ(first.property + "|" + first.op + "|" + first.value, QString::fromUtf8(c.firstCondition))
        << c.expression;
  }
}

TEST_F(QueryFilterBoard, TranslationStopsAboveTheConditionLimit)
{
  auto expression = [](int count) {
    QStringList parts;
    for (int i = 0; i < count; ++i)
      parts << QStringLiteral("(Name = N%1)").arg(i);
    return parts.join(QStringLiteral(" OR "));
  };
  QueryConditions translation;
  QString text;
  ASSERT_TRUE(translation.Parse(expression(QueryConditions::MaxConditions), text, &drawing));
  EXPECT_EQ(translation.conditions.size(), QueryConditions::MaxConditions);
  EXPECT_TRUE(text.endsWith(QStringLiteral("999 OR 1000")));
  EXPECT_FALSE(translation.Parse(expression(QueryConditions::MaxConditions + 1), text, &drawing));
}

TEST_F(QueryFilterBoard, ValidityCheck)
{
  const std::pair<const char*, bool> cases[] = {
      {"(Name = A) AND (OnLayer Top)", true},
      {"!(Name = A)", true},
      {"!((Name = A) OR (Name = B))", true},
      {"(Name = A) AND", false},                 // more operators than conditions allow
      {"((Name = A)", false},                    // unbalanced
      {"(Name = A))", false},
      {"(Name = A) (Name = B)", false},          // nothing joins the two
      {"(Name = A) AND AND (Name = B)", false},
      {"(OnLayer Top) OR (IsLocked)", true},
      {"(Width 10)", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsValidFilterExpression(QString::fromUtf8(c.first), &drawing), c.second) << c.first;
}

// ---------------------------------------------------------------- evaluator

TEST(BooleanExpressionTest, ParsesAndEvaluates)
{
  struct tCase
  {
    const char* text;
    std::vector<bool> values;
    int expected;  // -1 refused
  };
  const tCase cases[] = {
      {"0", {true}, 1},
      {"!0", {true}, 0},
      {"! 0", {false}, 1},
      {"!(0 AND 1)", {true, true}, 0},
      {"!!0", {true}, 1},
      {"0 AND 1 OR 2", {false, true, true}, 1},   // AND binds tighter than OR
      {"0 OR 1 AND 2", {true, false, false}, 1},
      {"(0 OR 1) AND 2", {true, false, false}, 0},
      {"0 and 1", {true, true}, 1},
      {"T AND !F", {}, 1},
      {"5", {true}, 0},                          // beyond the values: false
      {"0 1", {true, true}, -1},
      {"(0", {true}, -1},
      {"0 AND", {true}, -1},
      {"!", {}, -1},
      {"x", {}, -1},
      {"", {}, -1},
  };
  for (const tCase& c : cases)
  {
    BooleanExpression evaluator;
    evaluator.SetText(QString::fromUtf8(c.text));
    const bool parsed = evaluator.Parse() != nullptr;
    ASSERT_EQ(parsed, c.expected >= 0) << c.text;
    if (!parsed)
      continue;
    evaluator.SetValues(c.values);
    EXPECT_EQ(evaluator.Evaluate(), c.expected == 1) << c.text;
  }
}

// ---------------------------------------------------------------- runs

TEST_F(QueryFilterBoard, RunSelectsCandidatesInOrder)
{
  struct tRun
  {
    const char* expression;
    QVector<oAny*> expected;
  };
  const tRun runs[] = {
      {"None", {}},
      {"", {r1, r2, signal, via, c1, bare}},
      {"(Name = R*)", {r1, r2}},
      {"(Name != R*)", {c1, bare}},        // the via has no name property
      {"!(Name = R*)", {signal, via, c1, bare}},  // "!" negates the comparison
      {"(IsLocked)", {r2}},
      {"!(IsLocked)", {r1, via}},         // objects without the lock property stay out
      {"(OnLayer Top)", {r1, via}},
      {"!(OnLayer Top)", {r2, c1}},        // layer 250 names no layer: not on Top
      {"(ObjectType = Via) AND !(OnLayer Top)", {}},
      {"(ObjectType = Via) AND (OnLayer Top)", {via}},
      {"!((Name = R1) OR (Name = C1))", {r2, signal, via, bare}},
      {"(OnSignal G*)", {via}},
      {"(OnSignal VCC) OR (OnSignal GND) AND (ObjectType = Via)", {via}},
      {"!(OnSignal VCC)", {via}},         // only members of a signal answer
      {"(Name = ", {}},                   // does not translate: nothing
      {"(OnSheet 1)", {}},                // a schematic property in a board run
  };
  for (const tRun& run : runs)
  {
    oQueryFilter filter(&drawing, QString::fromUtf8(run.expression));
    EXPECT_EQ(Run(filter), run.expected) << run.expression;
    EXPECT_FALSE(filter.HasCircularReference());
  }
}

TEST_F(QueryFilterBoard, CandidatesCarryTheirContext)
{
  oQueryFilter filter(&drawing, QString());
  QVector<tFilterCandidate> list;
  filter.CollectMatches(list);
  ASSERT_EQ(list.size(), 6);
  EXPECT_EQ(list[2], (tFilterCandidate{signal, nullptr, nullptr}));
  EXPECT_EQ(list[3], (tFilterCandidate{via, via, signal}));
  EXPECT_EQ(list[0], (tFilterCandidate{r1, nullptr, nullptr}));
}

TEST_F(QueryFilterBoard, InFilterRunsTheReferencedFilter)
{
  AddFilter(QStringLiteral("TOPS"), QStringLiteral("(OnLayer Top)"));
  TalvoTest::tRestoreSettingsOnExit kept({QStringLiteral("Brd.Filter.LOCKED")}, QStringLiteral("(IsLocked)"));
  struct tRun
  {
    const char* expression;
    QVector<oAny*> expected;
  };
  const tRun runs[] = {
      {"(InFilter Tops) AND (Name = R*)", {r1}},
      {"!(InFilter TOPS)", {r2, signal, c1, bare}},
      {"(InFilter LOCKED)", {r2}},   // kept in the settings
      {"(InFilter locked)", {}},     // settings names compare exactly
      {"(InFilter MISSING)", {}},
  };
  for (const tRun& run : runs)
  {
    oQueryFilter filter(&drawing, QString::fromUtf8(run.expression));
    filter.SetName(QStringLiteral("RUNNING"));
    EXPECT_EQ(Run(filter), run.expected) << run.expression;
    EXPECT_FALSE(filter.HasCircularReference()) << run.expression;
  }
}

TEST_F(QueryFilterBoard, CircularInFilterReferencesAreCaught)
{
  struct tChain
  {
    QVector<std::pair<const char*, const char*>> filters;  // the first one runs
  };
  const tChain chains[] = {
      {{{"SELF", "(InFilter self) OR (Name = R1)"}}},
      {{{"A", "(InFilter B)"}, {"B", "(InFilter A)"}}},
      {{{"A", "(InFilter B)"}, {"B", "(InFilter C)"}, {"C", "(InFilter B)"}}},
  };
  for (const tChain& chain : chains)
  {
    for (oAny* f : drawing.QueryFilters().ToVector())
      drawing.RemoveQueryFilter(f);
    QVector<oQueryFilter*> filters;
    for (const auto& f : chain.filters)
      filters.append(AddFilter(QString::fromUtf8(f.first), QString::fromUtf8(f.second)));
    oQueryFilter* running = filters.first();
    const QVector<oAny*> matches = Run(*running);
    EXPECT_TRUE(running->HasCircularReference()) << chain.filters.first().second;
    // The circular condition is false; the rest of the expression still counts.
    if (chain.filters.size() == 1)
      EXPECT_EQ(matches, QVector<oAny*>{r1});
    else
      EXPECT_TRUE(matches.isEmpty());
    EXPECT_TRUE(running->GetExpandingName().isEmpty());
  }
  // A run without the circular reference clears the flag.
  oQueryFilter* first = drawing.FindQueryFilter(QStringLiteral("A"));
  ASSERT_NE(first, nullptr);
  first->SetExpression(QStringLiteral("(Name = R1)"));
  Run(*first);
  EXPECT_FALSE(first->HasCircularReference());
}

// ---------------------------------------------------------------- the object

TEST_F(QueryFilterBoard, ObjectOperations)
{
  oQueryFilter* filter = AddFilter(QStringLiteral("ONE"), QStringLiteral("(Name = A)"));
  EXPECT_EQ(filter->GetClassName(), QStringLiteral("QueryFilter"));
  EXPECT_EQ(filter->GetFilterBoard(), board);
  EXPECT_EQ(filter->GetFilterSchematic(), nullptr);
  EXPECT_TRUE(filter->CanChangeProperty(PROP_NAME));
  EXPECT_TRUE(filter->GetPropertyIds().Contains(PROP_NAME));
  EXPECT_FALSE(filter->GetPropertyIds().Contains(PROP_LAYER));
  EXPECT_TRUE(filter->GetSecondaryPropertyIds().Contains(87));

  std::unique_ptr<oAny> copy(filter->Duplicate());
  ASSERT_NE(copy->AsQueryFilter(), nullptr);
  EXPECT_TRUE(copy->IsEqual(*filter));
  copy->AsQueryFilter()->SetExpression(QStringLiteral("(Name = B)"));
  EXPECT_FALSE(copy->IsEqual(*filter));

  EXPECT_FALSE(filter->ChangeName(QStringLiteral("ONE")));
  EXPECT_TRUE(filter->ChangeName(QStringLiteral("TWO")));
  EXPECT_EQ(drawing.FindQueryFilter(QStringLiteral("two")), filter);

  filter->Exchange(*copy);
  EXPECT_EQ(filter->GetExpression(), QStringLiteral("(Name = B)"));
  EXPECT_EQ(filter->GetName(), QStringLiteral("ONE"));
  EXPECT_EQ(copy->AsQueryFilter()->GetExpression(), QStringLiteral("(Name = A)"));
  EXPECT_EQ(copy->GetName(), QStringLiteral("TWO"));
}

TEST(QueryFilterUndo, RenamingIsOneUndoStep)
{
  oDrawing drawing;
  drawing.InitNewDrawing(QStringLiteral("b"), oDrawing::KIND_BOARD);
  auto* filter = new oQueryFilter(&drawing, QStringLiteral("(Name = A)"));
  filter->SetName(QStringLiteral("OLD"));
  drawing.AddChild(filter);
  TalvoTest::tUndoRecording undo(drawing);
  cUndoHandler& handler = undo.handler;
  const QString before = drawing.ToXmlString();

  undo.Step([&] { EXPECT_TRUE(filter->ChangeName(QStringLiteral("NEW"))); }, QStringLiteral("Rename"));
  EXPECT_EQ(filter->GetName(), QStringLiteral("NEW"));
  const QString after = drawing.ToXmlString();
  EXPECT_NE(after, before);

  handler.Undo();
  EXPECT_EQ(filter->GetName(), QStringLiteral("OLD"));
  EXPECT_EQ(filter->GetExpression(), QStringLiteral("(Name = A)"));
  EXPECT_EQ(drawing.ToXmlString(), before);
  handler.Redo();
  EXPECT_EQ(drawing.ToXmlString(), after);
}

// ---------------------------------------------------------------- design files

QString BoardDocument(const QString& filters)
{
  oDrawing drawing;
  drawing.InitNewDrawing(QStringLiteral("b"), oDrawing::KIND_BOARD);
  QString text = drawing.ToXmlString();
  const QString drawingEnd = QStringLiteral("</drawing>\n");
  text.insert(text.indexOf(drawingEnd), filters);
  return text;
}

TEST(QueryFilterXml, WrittenAndReadBackByteForByte)
{
  oDrawing drawing;
  drawing.InitNewDrawing(QStringLiteral("b"), oDrawing::KIND_BOARD);
  for (const auto& f : {std::make_pair("VIAS", "(ObjectType = Via) AND (Width < 10mil) AND !(OnLayer Top)"),
                        std::make_pair("QUOTED", "(Value = 'a\"b&c') OR (Width >= 1mm)")})
  {
    auto* filter = new oQueryFilter(&drawing, QString::fromUtf8(f.second));
    filter->SetName(QString::fromUtf8(f.first));
    drawing.AddChild(filter);
  }
  const QString text = drawing.ToXmlString();
  EXPECT_TRUE(text.contains(QStringLiteral(
      "<filters>\n<filter name=\"VIAS\" expression=\"(ObjectType = Via) AND (Width &lt; 10mil) AND !(OnLayer "
      "Top)\"/>\n<filter name=\"QUOTED\" expression=\"(Value = 'a&quot;b&amp;c') OR (Width &gt;= 1mm)\"/>\n"
      "</filters>\n")))
      << text.toStdString();

  TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(text, QStringLiteral("b.brd"));
  ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
  EXPECT_TRUE(loaded.report.isEmpty()) << loaded.report.toStdString();
  ASSERT_EQ(loaded.drawing->QueryFilters().ToVector().size(), 2);
  const oQueryFilter* vias = loaded.drawing->FindQueryFilter(QStringLiteral("vias"));
  ASSERT_NE(vias, nullptr);
  EXPECT_EQ(vias->GetExpression(), QStringLiteral("(ObjectType = Via) AND (Width < 10mil) AND !(OnLayer Top)"));
  EXPECT_EQ(TalvoTest::DrawingToText(*loaded.drawing), text);
}

TEST(QueryFilterXml, ReaderChecksAttributes)
{
  struct tCase
  {
    const char* element;
    bool loads;
    const char* name;        // expected name when it loads
    const char* reportPart;  // expected in the report ("" none)
  };
  const tCase cases[] = {
      {"<filter name=\"lower\" expression=\"(Name = A)\"/>", true, "LOWER", ""},
      {"<filter name=\"F\" expression=\"(Name = A)\" colour=\"red\"/>", true, "F", "colour"},
      {"<filter expression=\"(Name = A)\"/>", false, nullptr, "name"},
      {"<filter name=\"F\"/>", false, nullptr, "expression"},
      {"<filter name=\"F\" expression=\"\"/>", false, nullptr, "expression"},
      {"<filter name=\"A B\" expression=\"(Name = A)\"/>", false, nullptr, "name"},
  };
  for (const tCase& c : cases)
  {
    const QString text = BoardDocument(QStringLiteral("<filters>\n%1\n</filters>\n").arg(QString::fromUtf8(c.element)));
    TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(text, QStringLiteral("b.brd"));
    ASSERT_EQ(loaded.drawing != nullptr, c.loads) << c.element << "\n" << loaded.report.toStdString();
    if (*c.reportPart)
      EXPECT_TRUE(loaded.report.contains(QString::fromUtf8(c.reportPart))) << c.element << "\n"
                                                                           << loaded.report.toStdString();
    else
      EXPECT_TRUE(loaded.report.isEmpty()) << loaded.report.toStdString();
    if (c.loads)
    {
      ASSERT_EQ(loaded.drawing->QueryFilters().ToVector().size(), 1);
      EXPECT_EQ(loaded.drawing->QueryFilters().ToVector().first()->GetName(), QString::fromUtf8(c.name));
    }
  }
}
}  // namespace
