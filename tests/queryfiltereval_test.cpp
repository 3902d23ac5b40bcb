// Query filter evaluation: the candidates gathered from schematics, the
// value readers, and the property tests on single objects.

#include "standinobjects.h"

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
  int shape = 0;
  int contacts = 0;
  cBitSet propertyIds;
};

#define KIND_THING(Kind)                 \
  class t##Kind##Thing : public tThing   \
  {                                      \
  public:                                \
    using tThing::tThing;                \
    STANDIN_KIND(Kind)                   \
  };
KIND_THING(Wire)
KIND_THING(Label)
KIND_THING(Probe)
KIND_THING(Junction)
KIND_THING(PinRef)
KIND_THING(Pin)
KIND_THING(Attribute)
KIND_THING(Text)
KIND_THING(Pad)
KIND_THING(Element)
KIND_THING(Via)
#undef KIND_THING

// Containers of the schematic kinds; those that show themselves to a
// decomposer before their children do so as their real classes will.
template <class Kind>
class tContainer : public Standin::tBoxOf<oEditable>
{
public:
  explicit tContainer(const QString& name = QString(), bool visits = false) : name(name), visits(visits) {}
  oAny* Duplicate() const override { return new tContainer(*this); }
  QString GetName() const override { return name; }
  bool Decompose(cDecomposer& decomposer, const tTransform& transform) override
  {
    if (visits && !decomposer.Visit(this, transform))
      return false;
    return oMultiple::Decompose(decomposer, transform);
  }
  QString name;
  bool visits;
};

#define KIND_CONTAINER(Kind)                        \
  class t##Kind##Box : public tContainer<o##Kind>   \
  {                                                 \
  public:                                           \
    using tContainer::tContainer;                   \
    STANDIN_KIND(Kind)                              \
  };
KIND_CONTAINER(Schematic)
KIND_CONTAINER(Module)
KIND_CONTAINER(Sheet)
KIND_CONTAINER(Net)
KIND_CONTAINER(Segment)
KIND_CONTAINER(Instance)
KIND_CONTAINER(Polygon)
KIND_CONTAINER(Signal)
KIND_CONTAINER(Board)
KIND_CONTAINER(Element)
#undef KIND_CONTAINER

class QueryFilterSchematic : public ::testing::Test
{
protected:
  void SetUp() override
  {
    drawing.InitNewDrawing(QStringLiteral("s"), oDrawing::KIND_SCHEMATIC);
    schematic = new tSchematicBox(QStringLiteral("S"));
    drawing.SetContent(schematic);
    sheet1 = schematic->Add(new tSheetBox(QStringLiteral("1"), true));
    net = sheet1->Add(new tNetBox(QStringLiteral("GND"), true));
    auto* segment = net->Add(new tSegmentBox());
    netWire = segment->Add(new tWireThing(QStringLiteral("")));
    probe = segment->Add(new tProbeThing(QStringLiteral("P")));
    label = segment->Add(new tLabelThing(QStringLiteral("L"), {PROP_NAME}));
    junction = segment->Add(new tJunctionThing());
    auto* pinRef = segment->Add(new tPinRefThing());
    instance = sheet1->Add(new tInstanceBox(QStringLiteral("R1"), true));
    attribute = instance->Add(new tAttributeThing(QStringLiteral("MPN")));
    sheetAttribute = instance->Add(new tAttributeThing(QStringLiteral("SHEET")));
    pin = new tPinThing(QStringLiteral("1"));
    plainWire = sheet1->Add(new tWireThing(QStringLiteral("W")));
    polygon = sheet1->Add(new tPolygonBox(QString(), true));
    edge = polygon->Add(new tWireThing());
    module = schematic->Add(new tModuleBox(QStringLiteral("M1")));
    auto* moduleSheet = module->Add(new tSheetBox(QStringLiteral("1"), true));
    moduleText = moduleSheet->Add(new tTextThing(QStringLiteral("T")));
    moduleInstance = moduleSheet->Add(new tInstanceBox(QStringLiteral("R9"), true));

    tFilterObjectServices& services = FilterObjectServices();
    services.pinOfReference = [this, pinRef](const oAny* reference) -> oAny* {
      return reference == pinRef ? pin : nullptr;
    };
    services.symbolPins = [this](const oAny* object) {
      return object == instance ? QVector<oAny*>{pin} : QVector<oAny*>{};
    };
    // The stand-in sheets carry their number as their name.
    services.sheetNumber = [](const oAny* sheet, int& number) {
      number = sheet->GetName().toInt();
      return true;
    };
    services.isSystemAttributeName = [](const QString& name) { return name == QLatin1String("SHEET"); };
    services.partAttributeNames = [](const oAny*) { return QStringList{QStringLiteral("TOLERANCE")}; };
  }
  void TearDown() override
  {
    FilterObjectServices() = tFilterObjectServices();
    delete pin;
  }

  oDrawing drawing;
  tSchematicBox* schematic = nullptr;
  tSheetBox* sheet1 = nullptr;
  tNetBox* net = nullptr;
  tWireThing* netWire = nullptr;
  tProbeThing* probe = nullptr;
  tLabelThing* label = nullptr;
  tJunctionThing* junction = nullptr;
  tInstanceBox* instance = nullptr;
  tAttributeThing* attribute = nullptr;
  tPinThing* pin = nullptr;
  tWireThing* plainWire = nullptr;
  tPolygonBox* polygon = nullptr;
  tWireThing* edge = nullptr;
  tModuleBox* module = nullptr;
  tTextThing* moduleText = nullptr;
  tInstanceBox* moduleInstance = nullptr;
  tAttributeThing* sheetAttribute = nullptr;
};

TEST_F(QueryFilterSchematic, GathersEachObjectOnceWithItsContext)
{
  QVector<tFilterCandidate> candidates;
  tFilterMembership nets;
  tFilterMembership signalMap;
  GatherFilterCandidates(&drawing, schematic, nullptr, candidates, nets, signalMap);
  const QVector<tFilterCandidate> expected = {
      {netWire, nullptr, net},   {label, nullptr, net},       {junction, nullptr, net},
      {probe, nullptr, net},     // probes after the segments
      {instance, nullptr, nullptr}, {pin, instance, instance}, {attribute, attribute, instance},
      {sheetAttribute, sheetAttribute, instance},
      {plainWire, nullptr, nullptr}, {edge, nullptr, nullptr},
      {moduleText, nullptr, nullptr},  // modules after the schematic's sheets
      {moduleInstance, nullptr, nullptr},
  };
  EXPECT_EQ(candidates, expected);
  // Every member of the net's segments but the pin reference, and the pin
  // it refers to, belong to the net.
  for (oAny* member : {static_cast<oAny*>(netWire), static_cast<oAny*>(label), static_cast<oAny*>(probe),
                       static_cast<oAny*>(junction), static_cast<oAny*>(pin)})
    EXPECT_EQ(nets.value(member), QSet<oAny*>{net});
  EXPECT_FALSE(nets.contains(plainWire));
  EXPECT_TRUE(signalMap.isEmpty());
}

TEST_F(QueryFilterSchematic, ExcludedLabelsAreLeftOut)
{
  FilterObjectServices().labelExcluded = [this](const oAny* object) { return object == label; };
  QVector<tFilterCandidate> candidates;
  tFilterMembership nets;
  tFilterMembership signalMap;
  GatherFilterCandidates(&drawing, schematic, nullptr, candidates, nets, signalMap);
  for (const tFilterCandidate& c : candidates)
    EXPECT_NE(c.object, label);
}

TEST_F(QueryFilterSchematic, RunsUseTheNetMembershipAndScopes)
{
  struct tRun
  {
    const char* expression;
    QVector<oAny*> expected;
  };
  const tRun runs[] = {
      {"(InNet GND)", {netWire, label, junction, probe, pin}},
      {"(InNet G?D) AND (Name = L)", {label}},
      {"!(InNet VCC)", {netWire, label, junction, probe, pin}},
      {"(PadCount >= 0)", {}},   // a board property in a schematic run
      {"(OnSignal GND)", {}},
      {"(OnSheet *)", {netWire, label, junction, probe, instance, attribute, sheetAttribute, plainWire, edge,
                       moduleText, moduleInstance}},  // the pin lies on no sheet
      {"(OnSheet 1)", {netWire, label, junction, probe, instance, attribute, sheetAttribute, plainWire, edge}},
      {"(OnSheet M1:1)", {moduleText, moduleInstance}},
      {"!(OnSheet 1)", {pin, moduleText, moduleInstance}},
      {"(InModule M*)", {moduleInstance}},
      {"!(InModule M*)", {netWire, label, junction, probe, instance, pin, attribute, sheetAttribute, plainWire,
                          edge, moduleText}},  // no module: true for "!="
      {"(HasAttribute MPN)", {instance}},
      {"(HasAttribute tol*)", {instance, moduleInstance}},   // the part's attributes
      {"(HasAttribute SHEET)", {}},     // predefined text variables are passed over
  };
  for (const tRun& run : runs)
  {
    oQueryFilter filter(&drawing, QString::fromUtf8(run.expression));
    QVector<tFilterCandidate> list;
    filter.CollectMatches(list);
    QVector<oAny*> objects;
    for (const tFilterCandidate& c : list)
      objects.append(c.object);
    EXPECT_EQ(objects, run.expected) << run.expression;
  }
}

TEST(QueryFilterBoardGathering, ElementsAndSignalsBringTheirMembers)
{
  oDrawing drawing;
  drawing.InitNewDrawing(QStringLiteral("b"), oDrawing::KIND_BOARD);
  auto* board = new tBoardBox(QStringLiteral("B"));
  drawing.SetContent(board);
  auto* ic = board->Add(new tElementBox(QStringLiteral("IC1"), true));
  auto* attribute = ic->Add(new tAttributeThing(QStringLiteral("PART")));
  oPad pad;
  pad.SetName(QStringLiteral("1"));
  auto* signal = board->Add(new tSignalBox(QStringLiteral("GND"), true));
  signal->Add(new oContactRef())->Assign(nullptr, &pad, QString());
  auto* wire = signal->Add(new tWireThing());
  auto* via = signal->Add(new tViaThing());
  auto* polygon = signal->Add(new tPolygonBox());
  auto* edge = polygon->Add(new tWireThing());
  auto* text = board->Add(new tTextThing(QStringLiteral("T")));

  FilterObjectServices().packageContacts = [&pad](const oAny*) { return QVector<oAny*>{&pad}; };

  QVector<tFilterCandidate> candidates;
  tFilterMembership nets;
  tFilterMembership signalMap;
  GatherFilterCandidates(&drawing, nullptr, board, candidates, nets, signalMap);
  const QVector<tFilterCandidate> expected = {
      {ic, nullptr, nullptr},   {attribute, attribute, ic}, {&pad, ic, ic},         {signal, nullptr, nullptr},
      {wire, wire, signal},     {via, via, signal},         {edge, edge, signal},   {text, nullptr, nullptr},
  };
  EXPECT_EQ(candidates, expected);
  for (const oAny* member : {static_cast<const oAny*>(&pad), static_cast<const oAny*>(wire),
                             static_cast<const oAny*>(via), static_cast<const oAny*>(polygon),
                             static_cast<const oAny*>(edge)})
    EXPECT_EQ(signalMap.value(member), QSet<oAny*>{signal});

  // The pad answers OnSignal through the contact reference of its signal.
  oQueryFilter filter(&drawing, QStringLiteral("(OnSignal GND) AND (Name = 1)"));
  QVector<tFilterCandidate> list;
  filter.CollectMatches(list);
  EXPECT_EQ(list, (QVector<tFilterCandidate>{{&pad, ic, ic}}));

  FilterObjectServices() = tFilterObjectServices();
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
    tFilterObjectServices& services = FilterObjectServices();
    services.padShape = [](const oAny* o, int& s) {
      s = static_cast<const tThing*>(o)->shape;
      return true;
    };
    services.packageContactCount = [](const oAny* o, int& n) {
      n = static_cast<const tThing*>(o)->contacts;
      return n >= 0;
    };
  }
  void TearDown() override { FilterObjectServices() = tFilterObjectServices(); }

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
  tPadThing pad(QStringLiteral("1"));
  pad.shape = 2;
  tPadThing offsetPad(QStringLiteral("2"));
  offsetPad.shape = 4;
  tElementThing element(QStringLiteral("IC1"));
  element.contacts = 3;
  tElementThing noPackage(QStringLiteral("IC2"));
  noPackage.contacts = -1;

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
      {"PadShape", "=", "o", &pad, true},           // octagon, not offset
      {"PadShape", "=", "o", &offsetPad, false},
      {"PadShape", "=", "off", &offsetPad, true},
      {"PadShape", "!=", "xyz", &pad, false},       // no such shape
      {"PadShape", "=", "o", &resistor, false},     // not a pad
      {"PadCount", ">=", "2", &element, true},
      {"PadCount", "<", "2.9", &element, false},    // truncated to 2
      {"PadCount", ">=", "1e20", &element, true},   // outside 32 bits: the smallest integer
      {"PadCount", ">=", "x", &element, false},
      {"PadCount", ">=", "0", &noPackage, false},
      {"PadCount", ">=", "0", &resistor, false},    // not an element
      {"ObjectType", "=", "21", &pad, true},
      {"ObjectType", "!=", "21", &pad, false},
      {"ObjectType", "=", "21", &element, false},
      {"InModule", "!=", "M*", &element, true},     // no module
      {"InModule", "=", "M*", &element, false},
      {"HasPad", "=", "1", &element, false},        // no package service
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
