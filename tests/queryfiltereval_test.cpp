// Query filter evaluation: the candidates gathered from schematics, the
// value readers, and the property tests on single objects.

#include "drawingtext.h"
#include "standinobjects.h"
#include "testenv.h"

#include "filtertables.h"
#include "o_contactref.h"
#include "o_drawin.h"
#include "o_grid.h"
#include "o_pad.h"
#include "o_queryfilter.h"
#include "o_wire.h"
#include "objectproperties.h"
#include "queryfiltereval.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
// An object with the properties and values the tests ask for.
class tThing : public oAny
{
public:
  explicit tThing(const QString& name = QString(), std::initializer_list<int> ids = {}) : name(name)
  {
    for (int id : ids)
      propertyIds.Include(id);
  }
  oAny* Duplicate() const override { return new tThing(*this); }
  void Exchange(oAny&) override {}
  QString GetClassName() const override { return QStringLiteral("Thing"); }
  void WriteXml(cXmlWriter&) const override {}
  QString GetName() const override { return name; }
  QString GetDisplayText() const override { return display; }
  tRotation GetRotation() const override { return rotation; }
  const cBitSet& GetPropertyIds() const override { return propertyIds; }
  // The width goes into the record when the thing has the property.
  void GetProperties(tObjectProperties& properties, bool) const override
  {
    if (propertyIds.Contains(PROP_WIDTH))
    {
      properties.Width = width;
      properties.MarkPresent(PROP_WIDTH);
    }
  }

  QString name;
  QString display;
  tRotation rotation;
  int32_t width = 0;
  cBitSet propertyIds;
};


// ---------------------------------------------------------------- real drawings

std::unique_ptr<oDrawing> LoadFixture(const char* fileName)
{
  return TalvoTest::LoadDataDrawing(QStringLiteral("queryfilter/") + QString::fromUtf8(fileName));
}

// A candidate as "Class:name", with "@owner" for the object its second
// context names (the element of a pad, the net of a wire ...).
QString Describe(const tFilterCandidate& candidate)
{
  QString text = candidate.object->GetClassName() + QLatin1Char(':') + candidate.object->GetName();
  if (candidate.context2 && candidate.context2 != candidate.object)
    text += QLatin1Char('@') + candidate.context2->GetName();
  return text;
}

QStringList Matches(oDrawing* drawing, const char* expression)
{
  oQueryFilter filter(drawing, QString::fromUtf8(expression));
  QVector<tFilterCandidate> list;
  filter.CollectMatches(list);
  QStringList described;
  for (const tFilterCandidate& c : list)
    described.append(Describe(c));
  described.sort();
  return described;
}

struct tExpressionCase
{
  const char* expression;
  QStringList expected;  // sorted
};

void CheckExpressions(oDrawing* drawing, std::initializer_list<tExpressionCase> cases)
{
  for (const tExpressionCase& c : cases)
  {
    QStringList expected = c.expected;
    expected.sort();
    EXPECT_EQ(Matches(drawing, c.expression).join(QStringLiteral(" | ")).toStdString(),
              expected.join(QStringLiteral(" | ")).toStdString())
        << c.expression;
  }
}

// Every candidate of a run with its context.
QStringList Candidates(oDrawing* drawing)
{
  QVector<tFilterCandidate> candidates;
  tFilterMembership nets;
  tFilterMembership signalMap;
  oAny* content = drawing->GetContent();
  const bool schematic = content && content->AsSchematic();
  GatherFilterCandidates(drawing, schematic ? content : nullptr, schematic ? nullptr : content, candidates, nets,
                         signalMap);
  QStringList described;
  for (const tFilterCandidate& c : candidates)
    described.append(Describe(c));
  described.sort();
  return described;
}

TEST(QueryFilterOverRealDrawings, RunsGatherEveryObjectWithItsContext)
{
  std::unique_ptr<oDrawing> board = LoadFixture("filters.brd");
  ASSERT_TRUE(board);
  // Elements with their attributes and the contacts and holes of their placed packages, signals with their wires
  // and vias, plain objects.
  QStringList expected = {"Element:IC1", "Attribute:MPN@IC1", "Pad:1@IC1", "Pad:2@IC1", "Hole:@IC1",
                          "Element:R1",  "Smd:1@R1",          "Smd:2@R1",  "Signal:GND", "Wire:@GND",
                          "Wire:@GND",   "Via:@GND",          "Signal:OUT", "Wire:@OUT", "Text:"};
  expected.sort();
  EXPECT_EQ(Candidates(board.get()).join(QStringLiteral(" | ")).toStdString(),
            expected.join(QStringLiteral(" | ")).toStdString());

  std::unique_ptr<oDrawing> schematic = LoadFixture("filters.sch");
  ASSERT_TRUE(schematic);
  // Instances with the pins of their symbols and their attributes, net and bus members with their net or bus,
  // plain objects.
  expected = QStringList{"Instance:R1", "Pin:A@R1",   "Pin:B@R1", "Attribute:MPN@R1", "Instance:R2",
              "Pin:A@R2",    "Pin:B@R2",   "Wire:@D0", "Label:@D0",        "Wire:@D1",
              "Junction:@D1", "Text:",     "Wire:",    "Wire:@DATA:D[0..1]"};
  expected.sort();
  EXPECT_EQ(Candidates(schematic.get()).join(QStringLiteral(" | ")).toStdString(),
            expected.join(QStringLiteral(" | ")).toStdString());
}

TEST(QueryFilterOverRealDrawings, BoardObjectsAnswerTheirProperties)
{
  std::unique_ptr<oDrawing> drawing = LoadFixture("filters.brd");
  ASSERT_TRUE(drawing);
  CheckExpressions(drawing.get(),
                   {
                       {"(PadCount = 3)", {}},
                       {"(PadCount = 2)", {"Element:IC1", "Element:R1"}},
                       {"(PadCount < 2.9)", {}},                               // truncated to 2
                       {"(PadCount >= 1e20)", {"Element:IC1", "Element:R1"}},  // outside 32 bits: the smallest
                       {"(HasPad 1)", {"Element:IC1"}},  // R1's contacts are SMDs
                       {"(HasPad 3)", {}},
                       {"(PadShape = o)", {"Pad:1@IC1"}},
                       {"(PadShape = off)", {"Pad:2@IC1"}},
                       {"(ViaShape = o)", {"Via:@GND"}},
                       {"(ViaShape = r)", {}},
                       {"(InLibrary rcl)", {"Element:R1"}},
                       {"!(InLibrary rcl)", {"Element:IC1"}},
                       {"(HasFootprint DIL*)", {"Element:IC1"}},
                       {"(Has3dModel)", {}},
                       {"!(Has3dModel)", {"Element:IC1", "Element:R1"}},
                       {"(HasAttribute MPN)", {"Element:IC1"}},
                       {"(OnSignal GND)",
                        {"Pad:1@IC1", "Smd:1@R1", "Wire:@GND", "Wire:@GND", "Via:@GND"}},
                       {"(IsLocked)", {"Element:IC1"}},
                       {"(IsMirrored) AND (Name = R*)", {"Element:R1"}},
                       {"(Value = 'NE*')", {"Element:IC1"}},
                       {"(Value > 4)", {"Element:R1"}},  // NE555 is no number
                       {"(Value < 5)", {"Element:R1"}},  // 4R7 reads as 4.7
                       {"(Width > 10mil) AND (OnSignal GND)", {"Wire:@GND"}},
                       // No paired schematic and no net classes or simulation models to ask.
                       {"(IsMemberOfBus *)", {}},
                       {"(InNetClass *)", {}},
                       {"(IsSimReady)", {}},
                       {"(InModule *)", {}},
                   });
}

TEST(QueryFilterOverRealDrawings, SchematicObjectsAnswerTheirProperties)
{
  std::unique_ptr<oDrawing> drawing = LoadFixture("filters.sch");
  ASSERT_TRUE(drawing);
  CheckExpressions(drawing.get(),
                   {
                       {"(DeviceName = RES*)", {"Instance:R1", "Instance:R2"}},
                       {"(DeviceName = R)", {}},
                       {"(DeviceName != R)", {"Instance:R1", "Instance:R2"}},
                       {"(InLibrary rlib)", {"Instance:R1", "Instance:R2"}},
                       {"(HasFootprint R0805)", {"Instance:R1"}},  // R2's device has no package
                       {"(HasPin B)", {"Instance:R1", "Instance:R2"}},
                       {"(HasPin 1)", {}},
                       // The instance's own attribute children, then its part's attributes.
                       {"(HasAttribute MPN)", {"Instance:R1"}},
                       {"(HasAttribute TOL*)", {"Instance:R1"}},
                       // The instances share their symbol's pins.
                       {"(InNet D0)", {"Wire:@D0", "Label:@D0", "Pin:A@R1", "Pin:B@R1", "Pin:A@R2", "Pin:B@R2"}},
                       {"(InNet D1)", {"Wire:@D1", "Junction:@D1"}},
                       {"(OnSheet 2)", {"Wire:", "Wire:@DATA:D[0..1]"}},
                       {"(OnSheet 1) AND (HasPin *)", {"Instance:R1", "Instance:R2"}},
                       {"(IsMemberOfBus DATA)", {"Wire:@D0", "Wire:@D1"}},
                       {"(IsMemberOfBus OTHER)", {}},
                       {"(IsMirrored)", {"Instance:R2"}},
                       {"!(InModule *) AND (HasPin *)", {"Instance:R1", "Instance:R2"}},
                   });
}

// ---------------------------------------------------------------- values

TEST(FilterValues, NumbersOfValueTexts)
{
  struct tCase
  {
    const char* text;
    const char* objectName;
    bool display;  // read as a display text
    bool ok;
    double number;
  };
  const tCase cases[] = {
      {"4R7", "R1", false, true, 4.7},     {"4r7", "r12", false, true, 4.7},
      {"4R7", "C1", false, false, 0},      {"10k", "", false, true, 10000},
      {"10pF", "C1", false, true, 1e-11},  {"2F", "C1", false, true, 2},
      {" 3.3V ", "", false, true, 3.3},    {"abc", "R1", false, false, 0},
      {"10k 5%", "R1", true, true, 10000}, {"4R7 1%", "R1", true, true, 4.7},
      {"", "R1", true, false, 0},          {"100", "", true, true, 100},
  };
  for (const tCase& c : cases)
  {
    double number = -1;
    const bool ok = c.display ? FilterDisplayTextNumber(QString::fromUtf8(c.text), QString::fromUtf8(c.objectName), &number)
                              : FilterValueNumber(QString::fromUtf8(c.text), QString::fromUtf8(c.objectName), &number);
    ASSERT_EQ(ok, c.ok) << c.text;
    if (ok)
    {
      EXPECT_NEAR(number, c.number, std::fabs(c.number) * 1e-6) << c.text;
    }
  }
}

TEST(FilterValues, LengthsShapesAndWildcards)
{
  oDrawing mils;
  mils.InitNewDrawing(QStringLiteral("b"), oDrawing::KIND_BOARD);
  oDrawing millimetres;
  millimetres.InitNewDrawing(QStringLiteral("b"), oDrawing::KIND_BOARD);
  oGrid grid(millimetres.Grid());
  grid.SetValues(1, 1, 1, 1, 1, 1, 1);  // unit code 1: mm
  millimetres.SetGrid(grid);
  ASSERT_EQ(mils.Grid().DistanceUnit(), 2);

  const std::pair<const char*, int> lengths[] = {
      {"10mil", 81280}, {"0.254mm", 81280}, {"0.254MM", 81280}, {"1inch", 8128000},
      {"5mic", 1600},   {"-2.5mm", -800000}, {"abc", 0},         {"10", 81280}};
  for (const auto& l : lengths)
    EXPECT_EQ(ParseFilterLength(QString::fromUtf8(l.first), &mils), l.second) << l.first;
  EXPECT_EQ(ParseFilterLength(QStringLiteral("10"), &millimetres), 3200000);
  EXPECT_EQ(ParseFilterLength(QStringLiteral("0.0000015mm"), &mils), 0);
  EXPECT_EQ(ParseFilterLength(QStringLiteral("0.0000016mm"), &mils), 1);

  const std::pair<const char*, int> shapes[] = {{"o", 2}, {"OF", 4}, {"r", 1}, {"Long", 3},
                                                {"sq", 0}, {"x", -1}, {"", -1},  {"octagons", -1}};
  for (const auto& s : shapes)
    EXPECT_EQ(FilterShapeNumber(QString::fromUtf8(s.first)), s.second) << s.first;

  struct tMatch
  {
    const char* op;
    const char* pattern;
    const char* text;
    bool result;
  };
  const tMatch matches[] = {
      {"=", "R*", "r12", true},     {"=", "R*", "CR1", false},   {"!=", "R*", "C1", true},
      {"=", "R?", "R12", false},    {"=", "[AB]1", "b1", true},  {"=", "N$1/2", "n$1/2", true},
      {"=", "*/*", "A/B", true},    {"<", "R*", "R1", false},    {"=", "a.b", "axb", false},
  };
  for (const tMatch& m : matches)
    EXPECT_EQ(MatchFilterText(QString::fromUtf8(m.op), QString::fromUtf8(m.pattern), QString::fromUtf8(m.text)),
              m.result)
        << m.op << " " << m.pattern << " " << m.text;
}

// ---------------------------------------------------------------- property tests

class FilterPropertyTests : public ::testing::Test
{
protected:
  void SetUp() override
  {
    drawing.InitNewDrawing(QStringLiteral("b"), oDrawing::KIND_BOARD);
    board = new Standin::tBoard(nullptr);
    drawing.SetContent(board);
    context.drawing = &drawing;
    context.board = board;
    context.netsOfObject = &nets;
    context.signalsOfObject = &signalMap;
  }

  bool Test(const char* property, const char* op, const char* value, oAny* object)
  {
    const tFilterProperty* p = FindFilterProperty(QString::fromUtf8(property));
    EXPECT_NE(p, nullptr) << property;
    if (!p)
      return false;
    tFilterCondition condition{QString::fromUtf8(property), QString::fromUtf8(op), QString::fromUtf8(value), {}};
    return TestFilterProperty(p->number, condition, object, context);
  }

  oDrawing drawing;
  Standin::tBoard* board = nullptr;
  tFilterMembership nets;
  tFilterMembership signalMap;
  tFilterTestContext context;
};

TEST_F(FilterPropertyTests, ComparisonsOnSingleObjects)
{
  tThing resistor(QStringLiteral("R1"), {PROP_NAME, PROP_VALUE, PROP_WIDTH, 50});
  resistor.display = QStringLiteral("4R7");
  resistor.width = 81280;  // 10 mil
  tThing network(QStringLiteral("RN1"), {PROP_NAME, PROP_VALUE});
  network.display = QStringLiteral("10k 5%");
  tThing odd(QStringLiteral("X1"), {PROP_VALUE});
  odd.display = QStringLiteral("xyz");
  tThing rotated(QStringLiteral("Q1"), {50});
  rotated.rotation.SetAngle(1024);  // a quarter turn
  rotated.rotation.SetMirrored(true);
  tThing noProperties(QStringLiteral("N1"));

  struct tCase
  {
    const char* property;
    const char* op;
    const char* value;
    oAny* object;
    bool result;
  };
  const tCase cases[] = {
      {"Value", ">", "4k", &resistor, false},       // 4R7 reads as 4.7
      {"Value", ">", "4k", &network, true},         // only "10k" of "10k 5%"
      {"Value", "=", "'4R7'", &resistor, true},     // quoted: a text match
      {"Value", "=", "'4r*'", &resistor, true},
      {"Value", "=", "x*", &odd, true},             // not a number: a text match
      {"Value", "!=", "4k", &odd, true},            // the display text is no number
      {"Value", "=", "4k", &odd, false},
      {"Value", "=", "1", &noProperties, false},    // needs the value property
      {"Name", "=", "r*", &resistor, true},
      {"Name", "!=", "r*", &resistor, false},
      {"Name", "=", "*", &noProperties, false},
      {"Width", ">", "9mil", &resistor, true},
      {"Width", "=", "0.254mm", &resistor, true},
      {"Width", "<", "10", &resistor, false},       // the grid unit (mil)
      {"Width", "<=", "10", &resistor, true},
      {"Width", "~", "10", &resistor, false},       // unknown operator
      {"Width", ">", "0", &network, false},         // no width property
      {"Rotation", "=", "90", &rotated, true},
      {"Rotation", ">", "45", &rotated, true},
      {"Rotation", "=", "abc", &rotated, false},
      {"IsMirrored", "=", "", &rotated, true},
      {"IsMirrored", "!=", "", &rotated, false},
      {"IsMirrored", "=", "", &resistor, false},
      {"IsMirrored", "!=", "", &network, false},    // needs the rotation property
      {"PadShape", "=", "o", &resistor, false},     // not a pad
      {"PadCount", ">=", "0", &resistor, false},    // not an element
  };
  for (const tCase& c : cases)
    EXPECT_EQ(Test(c.property, c.op, c.value, c.object), c.result)
        << c.property << " " << c.op << " " << c.value << " on " << c.object->GetName().toStdString();
}

// Width, position and length come from the object's property record.
TEST_F(FilterPropertyTests, WidthPositionAndLengthAreReadFromThePropertyRecord)
{
  constexpr int32_t MM = 320000;
  Standin::tBox box;
  oWire* wire = box.Add(new oWire(nullptr));
  wire->Set(2 * MM, 3 * MM, 2 * MM, 7 * MM, 81280, 1, WIRE_STYLE_CONTINUOUS);  // 4 mm long, 10 mil wide
  oWire* arc = box.Add(new oWire(nullptr));
  arc->SetCurved(-MM, 0, MM, 0, 0, 21, WIRE_STYLE_CONTINUOUS, 180, true);
  tThing noRecord(QStringLiteral("T1"), {69, 104});  // lists the ids, fills no record

  tObjectProperties record;
  wire->GetProperties(record);
  bool ok = false;
  const double length = record.LengthText.toDouble(&ok);
  ASSERT_TRUE(ok) << record.LengthText.toStdString();
  ASSERT_GT(length, 0);
  const QByteArray same = QByteArray::number(length, 'g', 12);
  const QByteArray half = QByteArray::number(length / 2, 'g', 12);
  tObjectProperties arcRecord;
  arc->GetProperties(arcRecord);
  const QByteArray arcLength = arcRecord.LengthText.toUtf8();

  struct tCase
  {
    const char* property;
    const char* op;
    QByteArray value;
    oAny* object;
    bool result;
  };
  const tCase cases[] = {
      {"Width", "=", "10mil", wire, true},
      {"Width", ">", "0.25mm", wire, true},
      {"Width", "=", "0", arc, true},
      {"Width", ">", "0", &noRecord, false},
      {"PositionX", "=", "2mm", wire, true},
      {"PositionX", "!=", "2mm", wire, false},
      {"PositionY", "=", "3mm", wire, true},   // the start point
      {"PositionY", ">", "5mm", wire, false},
      {"PositionX", "=", "-1mm", arc, true},
      {"PositionX", "=", "0", &noRecord, false},
      {"Length", "=", same, wire, true},
      {"Length", ">", half, wire, true},
      {"Length", "<", half, wire, false},
      {"Length", "=", arcLength, arc, true},  // the arc's own length, not its chord
      {"Length", "=", half, arc, false},
      {"Length", ">", "x", wire, false},
      {"Length", ">=", "0", &noRecord, false},
  };
  for (const tCase& c : cases)
    EXPECT_EQ(Test(c.property, c.op, c.value.constData(), c.object), c.result)
        << c.property << " " << c.op << " " << c.value.constData() << " on " << c.object->GetClassName().toStdString();
  // The arc's length is its sweep (pi mm), not its chord (2 mm).
  EXPECT_NE(arcRecord.LengthText, record.LengthText);
}
}  // namespace
