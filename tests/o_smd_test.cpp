// SMD pads: the <smd> element, its reading errors, equality and copies, and
// the geometry of masks and name texts.

#include "o_smd.h"
#include "messages.h"
#include "o_package.h"
#include "objectproperties.h"
#include "parsexml.h"
#include "standinobjects.h"
#include "support/messagerecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
// Appends a child outside any undo step.
template <class T>
T* AddTo(oAny* parent, T* child)
{
  parent->InsertObject(child, nullptr);
  return child;
}

constexpr int32_t MM = 320000;

struct tReadResult
{
  oSmd* smd = nullptr;  // owned by the package
  QStringList warnings;
  bool error = false;
  QString errorText;
  QString written;
};

// Reads the elements one after the other into the package with one reader
// (one contact name table); the result is that of the last element.
tReadResult ReadInto(oPackage& package, const QStringList& elements)
{
  tReadResult result;
  cXmlReader reader("<package>" + elements.join(QString()) + "</package>");
  reader.readNextStartElement();
  while (!reader.hasError() && reader.readNextStartElement())
  {
    const int before = package.GetChildLists().first()->Count();
    ReadSmdXml(reader, &package);
    if (package.GetChildLists().first()->Count() > before)
      result.smd = package.GetChildLists().first()->ToVector().last()->AsSmd();
    else
      result.smd = nullptr;
  }
  result.warnings = reader.Warnings;
  result.error = reader.hasError();
  result.errorText = reader.errorString();
  if (result.smd)
  {
    QString text;
    {
      cXmlWriter writer(&text, false);
      result.smd->WriteXml(writer);
      writer.flush();
    }
    result.written = text;
  }
  return result;
}

tReadResult ReadOne(const QString& element)
{
  oPackage package;
  tReadResult result = ReadInto(package, {element});
  result.smd = nullptr;  // dies with the package
  return result;
}

TEST(SmdXml, RoundTripsByteForByte)
{
  const char* const elements[] = {
      "<smd name=\"1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"0.5\" layer=\"1\"/>\n",
      "<smd name=\"A&amp;B\" x=\"-1.27\" y=\"2.54\" dx=\"0.6\" dy=\"1.2\" layer=\"16\" locked=\"yes\" roundness=\"50\" "
      "rot=\"R90\" stop=\"no\" thermals=\"no\" cream=\"no\"/>\n",
      "<smd name=\"PAD7\" x=\"1.5\" y=\"-2.25\" dx=\"0.3\" dy=\"0.3\" layer=\"1\" roundness=\"100\" rot=\"R22.5\"/>\n",
  };
  for (const char* element : elements)
  {
    const tReadResult r = ReadOne(element);
    EXPECT_FALSE(r.error) << element << r.errorText.toStdString();
    EXPECT_TRUE(r.warnings.isEmpty()) << element << r.warnings.join('|').toStdString();
    EXPECT_EQ(r.written.toStdString(), std::string(element));
  }
}

TEST(SmdXml, ReadsFieldsAndUpperCasesTheName)
{
  oPackage package;
  const tReadResult r =
      ReadInto(package, {"<smd name=\"a1\" x=\"1\" y=\"2\" dx=\"3\" dy=\"4\" layer=\"16\" roundness=\"20\" "
                         "rot=\"R180\" cream=\"no\"/>"});
  ASSERT_NE(r.smd, nullptr);
  EXPECT_EQ(r.smd->GetName(), "A1");
  EXPECT_EQ(r.smd->X(), MM);
  EXPECT_EQ(r.smd->Y(), 2 * MM);
  EXPECT_EQ(r.smd->Dx(), 3 * MM);
  EXPECT_EQ(r.smd->Dy(), 4 * MM);
  EXPECT_EQ(r.smd->GetLayer(), 16);
  EXPECT_EQ(r.smd->Roundness(), 20);
  EXPECT_EQ(r.smd->GetRotation().Angle(), 2048);
  EXPECT_FALSE(r.smd->Cream());
  EXPECT_TRUE(r.smd->Stop());
  EXPECT_TRUE(r.smd->Thermals());
  EXPECT_EQ(r.smd->GetParent(), &package);
}

TEST(SmdXml, BadValuesWarnAndKeepTheDefault)
{
  struct
  {
    const char* element;
    const char* warning;  // part of the single warning
    const char* written;
  } cases[] = {
      {"<smd name=\"1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\" roundness=\"101\"/>", "roundness",
       "<smd name=\"1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n"},
      {"<smd name=\"1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\" rot=\"MR90\"/>", "rot",
       "<smd name=\"1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n"},
      {"<smd name=\"1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\" rot=\"SR90\"/>", "rot",
       "<smd name=\"1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n"},
      {"<smd name=\"1\" x=\"0\" y=\"0\" dx=\"201\" dy=\"1\" layer=\"1\"/>", "dx",
       "<smd name=\"1\" x=\"0\" y=\"0\" dx=\"0\" dy=\"1\" layer=\"1\"/>\n"},
      {"<smd name=\"1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\" stop=\"maybe\"/>", "stop",
       "<smd name=\"1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n"},
      {"<smd name=\"1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\" colour=\"red\"/>", "colour",
       "<smd name=\"1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>\n"},
  };
  for (const auto& c : cases)
  {
    const tReadResult r = ReadOne(c.element);
    EXPECT_FALSE(r.error) << c.element;
    ASSERT_EQ(r.warnings.size(), 1) << c.element << r.warnings.join('|').toStdString();
    EXPECT_TRUE(r.warnings[0].contains(c.warning)) << r.warnings[0].toStdString();
    EXPECT_EQ(r.written.toStdString(), std::string(c.written)) << c.element;
  }
}

TEST(SmdXml, MissingLayerOrNameOrRepeatedNameStopsReading)
{
  struct
  {
    QStringList elements;
    int warnings;
    const char* error;
  } cases[] = {
      {{"<smd name=\"1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"2\"/>"}, 1,
       "invalid/missing attribute 'layer' in tag <smd>"},
      {{"<smd name=\"1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\"/>"}, 0, "invalid/missing attribute 'layer' in tag <smd>"},
      {{"<smd x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>"}, 0, "invalid/missing attribute 'name' in tag <smd>"},
      {{"<smd name=\"a b\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>"}, 1,
       "invalid/missing attribute 'name' in tag <smd>"},
      {{"<smd name=\"p1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\"/>",
        "<smd name=\"P1\" x=\"1\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"16\"/>"},
       0, "redefinition of name 'P1' in tag <smd>"},
  };
  for (const auto& c : cases)
  {
    oPackage package;
    const tReadResult r = ReadInto(package, c.elements);
    EXPECT_TRUE(r.error) << c.elements.join(' ').toStdString();
    EXPECT_TRUE(r.errorText.contains(c.error)) << r.errorText.toStdString();
    EXPECT_EQ(r.warnings.size(), c.warnings) << r.warnings.join('|').toStdString();
    EXPECT_EQ(r.smd, nullptr);
    // Only the first of two repeated names stays in the package.
    EXPECT_EQ(package.GetChildLists().first()->Count(), c.elements.size() - 1);
  }
}

TEST(SmdXml, WriteAllAttributesWritesTheDefaults)
{
  oSmd smd;
  smd.SetProperties(0, 0, MM, MM, 1, 0, tRotation(), "1", true, true, true);
  QString text;
  XmlWriteAllAttributes = true;
  {
    cXmlWriter writer(&text, false);
    smd.WriteXml(writer);
    writer.flush();
  }
  XmlWriteAllAttributes = false;
  EXPECT_EQ(text.toStdString(), "<smd name=\"1\" x=\"0\" y=\"0\" dx=\"1\" dy=\"1\" layer=\"1\" locked=\"no\" "
                                "roundness=\"0\" rot=\"R0\" stop=\"yes\" thermals=\"yes\" cream=\"yes\"/>\n");
}

TEST(Smd, CopiesCompareEqualAndCarryNoCustomShape)
{
  oPackage package;
  oSmd* smd = AddTo(&package, new oSmd(&package));
  smd->SetProperties(MM, 2 * MM, MM, MM / 2, 1, 30, tRotation(1024), "1", true, false, true);
  Standin::tLeaf* wire = AddTo(&package, new Standin::tLeaf(tRect(0, 0, 10, 10), 1));
  smd->AddToCustomShape(wire);
  ASSERT_NE(smd->GetCustomShape(), nullptr);

  std::unique_ptr<oAny> copy(smd->Duplicate());
  ASSERT_NE(copy->AsSmd(), nullptr);
  EXPECT_EQ(copy->AsSmd()->GetCustomShape(), nullptr);
  EXPECT_TRUE(copy->IsEqual(*smd));
  EXPECT_TRUE(smd->IsEqual(*copy));

  // Each field takes part in the comparison.
  const std::function<void(oSmd&)> changes[] = {
      [](oSmd& s) { s.SetName("2"); },          [](oSmd& s) { s.SetPosition(0, 2 * MM); },
      [](oSmd& s) { s.SetRotation(tRotation()); }, [](oSmd& s) { s.SetStop(false); },
      [](oSmd& s) { s.SetThermals(true); },     [](oSmd& s) { s.SetSize(MM, MM); },
      [](oSmd& s) { s.SetLayer(16); },          [](oSmd& s) { s.SetRoundness(31); },
      [](oSmd& s) { s.SetCream(false); },
  };
  for (const auto& change : changes)
  {
    oSmd other(*smd);
    change(other);
    EXPECT_FALSE(other.IsEqual(*smd));
  }
  // A different kind of object is never equal.
  EXPECT_FALSE(smd->IsEqual(*wire));

  // The custom shape is drawn with the contact and widens its bounds.
  smd->Draw(nullptr, nullptr, tTransform());
  EXPECT_EQ(wire->draws, 1);
  wire->rect = tRect(-5 * MM, 0, 0, MM);
  EXPECT_EQ(smd->GetTransformedBoundingRect().x1, -5 * MM);

  smd->ClearCustomShape();
  EXPECT_EQ(smd->GetCustomShape(), nullptr);
  EXPECT_EQ(smd->GetTransformedBoundingRect().x1, MM - MM / 4);
  EXPECT_EQ(package.GetChildLists().first()->Count(), 2);  // the wire stays in the package
}

TEST(Smd, ExchangeSwapsEveryField)
{
  oSmd a, b;
  a.SetProperties(MM, 0, MM, MM, 1, 0, tRotation(), "A", true, true, true);
  b.SetProperties(0, MM, 2 * MM, MM / 2, 16, 100, tRotation(2048), "B", false, false, false);
  b.SetLocked(true);
  const oSmd a0(a), b0(b);
  a.Exchange(b);
  EXPECT_TRUE(a.IsEqual(b0));
  EXPECT_TRUE(b.IsEqual(a0));
  EXPECT_TRUE(a.IsLocked());
  EXPECT_FALSE(b.IsLocked());
}

TEST(Smd, LayersAndProperties)
{
  struct
  {
    int layer;
    bool stop;
    std::vector<int> onLayers;
  } cases[] = {
      {1, true, {1, 29}},
      {1, false, {1}},
      {16, true, {16, 30}},
  };
  for (const auto& c : cases)
  {
    oSmd smd;
    smd.SetProperties(0, 0, MM, MM, c.layer, 0, tRotation(), "1", c.stop, true, true);
    for (int layer = 1; layer < 64; ++layer)
    {
      const bool expected = std::find(c.onLayers.begin(), c.onLayers.end(), layer) != c.onLayers.end();
      EXPECT_EQ(smd.IsOnLayer(layer), expected) << c.layer << " " << layer;
    }
  }
  oSmd smd;
  EXPECT_EQ(smd.GetLayerChoices(), (cBitSet{1, 16}));
  EXPECT_EQ(smd.GetClassName(), "Smd");
  smd.SetName("X1");
  EXPECT_EQ(smd.GetInfoText(), "Smd: X1");
  // Layer, rotation and position are not offered for a locked SMD.
  for (int id : {PROP_LAYER, PROP_ROTATION, PROP_POSITION})
  {
    smd.SetLocked(false);
    EXPECT_TRUE(smd.CanChangeProperty(id));
    smd.SetLocked(true);
    EXPECT_FALSE(smd.CanChangeProperty(id));
  }
  for (int id : {PROP_SMD, PROP_THERMALS, PROP_CREAM, PROP_STOP, PROP_ROUNDNESS, PROP_NAME})
    EXPECT_TRUE(smd.CanChangeProperty(id));
  EXPECT_FALSE(smd.CanChangeProperty(PROP_WIDTH));
}

TEST(Smd, ChangesOutsideADrawingApplyAndRefuseOtherLayers)
{
  oSmd smd;
  smd.SetProperties(0, 0, MM, MM, 1, 0, tRotation(), "1", true, true, true);
  smd.ChangeLayer(2);
  EXPECT_EQ(smd.GetLayer(), 1);
  smd.ChangeLayer(16);
  EXPECT_EQ(smd.GetLayer(), 16);
  smd.ChangeSmd(2 * MM, 3 * MM);
  EXPECT_EQ(smd.Dx(), 2 * MM);
  EXPECT_EQ(smd.Dy(), 3 * MM);
  EXPECT_FALSE(smd.ChangeRoundness(101));
  EXPECT_EQ(smd.Roundness(), 0);
  smd.ChangeRoundness(40);
  EXPECT_EQ(smd.Roundness(), 40);
  smd.ChangeCream(0);
  smd.ChangeStop(0);
  smd.ChangeThermals(0);
  EXPECT_FALSE(smd.Cream() || smd.Stop() || smd.Thermals());
  // Outside a library the locked flag does not change.
  smd.ChangeLocked(true);
  EXPECT_FALSE(smd.IsLocked());
}

TEST(Contact, LockedThroughTheOwningElement)
{
  class tLockedElement : public Standin::tElement
  {
  public:
    using Standin::tElement::tElement;
    bool IsLocked() const override { return locked; }
    bool locked = false;
  };
  tLockedElement element;
  oPackage* package = element.Add(new oPackage(&element));
  class tPlainContact : public oContact
  {
  public:
    using oContact::oContact;
    oAny* Duplicate() const override { return nullptr; }
    void Exchange(oAny&) override {}
    void WriteXml(cXmlWriter&) const override {}
  };
  tPlainContact* contact = AddTo(package, new tPlainContact(package));
  EXPECT_FALSE(contact->IsLocked());
  element.locked = true;
  EXPECT_TRUE(contact->IsLocked());
  // An SMD answers with its own flag.
  oSmd* smd = AddTo(package, new oSmd(package));
  EXPECT_FALSE(smd->IsLocked());
  smd->SetLocked(true);
  element.locked = false;
  EXPECT_TRUE(smd->IsLocked());
  EXPECT_EQ(contact->GetClassName(), "Contact");
}

TEST(SmdGeometry, RoundnessOfOpenings)
{
  struct
  {
    int32_t m;
    int roundness;
    int32_t offset;
    int expected;
  } cases[] = {
      {MM, 50, MM / 10, 58},         // 0.5 + 0.2 = 0.7 over 1.2
      {MM, 50, 0, 50},
      {MM, 0, MM / 10, 0},
      {MM, 100, MM / 10, 100},
      {MM, 50, -MM / 2, 0},          // shrunk away
      {MM, 50, -MM / 10, 38},        // 0.5 - 0.2 = 0.3 over 0.8
      {MM, 10, -MM / 5, 0},          // corner radius gone
      {0, 50, MM / 10, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AdjustRoundnessForOffset(c.m, c.roundness, c.offset), c.expected)
        << c.m << " " << c.roundness << " " << c.offset;
}

TEST(SmdGeometry, NameTexts)
{
  EXPECT_EQ(PadNameText("1", "GND", MM, MM / 2), "1\nGND");        // short pad: two lines
  EXPECT_EQ(PadNameText("1", "GND", 3 * MM, MM), "1:GND");         // long pad: one line
  EXPECT_EQ(PadNameText("1", QString(), MM, MM), "1");
  EXPECT_EQ(PadNameText(QString(), "GND", MM, MM), "GND");
  oSmd smd;
  smd.SetSize(2 * MM, MM);
  EXPECT_EQ(smd.NameTextSize(false), MM / 2);
  EXPECT_EQ(smd.NameTextSize(true), MM / 4);
  smd.SetSize(MM, 3 * MM);
  EXPECT_EQ(smd.NameTextSize(false), MM / 4);
}

TEST(SmdGeometry, TransformedBoundingRectFollowsTheRotation)
{
  oSmd smd;
  smd.SetProperties(MM, 2 * MM, 2 * MM, MM, 1, 0, tRotation(1024), "1", true, true, true);
  const tRect rect = smd.GetTransformedBoundingRect();
  EXPECT_EQ(rect.x1, MM - MM / 2);
  EXPECT_EQ(rect.x2, MM + MM / 2);
  EXPECT_EQ(rect.y1, 2 * MM - MM);
  EXPECT_EQ(rect.y2, 2 * MM + MM);
}
TEST(SmdGeometry, MirroringMovesThePadToTheOtherSide)
{
  oSmd smd;
  smd.SetProperties(MM, 0, 2 * MM, MM, 1, 0, tRotation(1024), "1", true, true, true);
  tRotation mirror;
  mirror.SetMirrored(true);
  smd.Transform(tTransform(mirror, 0, 0), false);
  EXPECT_EQ(smd.GetLayer(), 16);
  EXPECT_EQ(smd.X(), -MM);
  EXPECT_FALSE(smd.GetRotation().IsMirrored());
  smd.Transform(tTransform(tRotation(1024), 5 * MM, 0), false);
  EXPECT_EQ(smd.GetLayer(), 16);
  EXPECT_EQ(smd.X(), 5 * MM);
  EXPECT_EQ(smd.Y(), -MM);
}

TEST(SmdGeometry, ProbePoints)
{
  oSmd smd;
  smd.SetProperties(10 * MM, 20 * MM, 2 * MM, MM, 1, 0, tRotation(), "1", true, true, true);
  const int32_t a = MM / 10;
  // f = min(min(dx/2, dy/2) - a, a - 1) / 2 + 10
  const int32_t f = (a - 1) / 2 + 10;
  const struct
  {
    int32_t ox, oy, radius;
  } expected[] = {{0, 0, 0},   {MM, 0, MM},  {0, MM / 2, MM / 2},  {-MM, 0, MM}, {0, -MM / 2, MM / 2},
                  {f, 0, MM},  {0, f, MM / 2}, {-f, 0, MM},       {0, -f, MM / 2}};
  int index = 1;
  for (const auto& e : expected)
  {
    tPoint point, centre;
    int32_t radius = -1;
    ASSERT_TRUE(smd.GetProbePoint(index, a, 1, point, centre, radius));
    EXPECT_EQ(point, (tPoint{10 * MM + e.ox, 20 * MM + e.oy})) << index;
    EXPECT_EQ(centre, (tPoint{10 * MM, 20 * MM}));
    EXPECT_EQ(radius, e.radius) << index;
  }
  EXPECT_EQ(index, 0);
  tPoint point, centre;
  int32_t radius;
  EXPECT_FALSE(smd.GetProbePoint(index, a, 1, point, centre, radius));
  index = 1;
  EXPECT_FALSE(smd.GetProbePoint(index, a, 16, point, centre, radius));
  // A thick trace on a small pad probes at 15 from the centre.
  index = 6;
  ASSERT_TRUE(smd.GetProbePoint(index, MM, 1, point, centre, radius));
  EXPECT_EQ(point, (tPoint{10 * MM + 15, 20 * MM}));
  // The offsets turn with the pad.
  smd.SetRotation(tRotation(1024));
  index = 2;
  ASSERT_TRUE(smd.GetProbePoint(index, a, 1, point, centre, radius));
  EXPECT_EQ(point, (tPoint{10 * MM, 21 * MM}));
}
}  // namespace

namespace
{
class tPickyPackage : public oPackage
{
public:
  using oPackage::oPackage;
  bool CanChangeObject(oAny*, const QString& newName) override { return newName != "TAKEN"; }
};

TEST(SmdProperties, RecordRoundTripAndApply)
{
  tPickyPackage package;
  oSmd* smd = AddTo(&package, new oSmd(&package));
  smd->SetProperties(MM, 2 * MM, MM, MM / 2, 1, 10, tRotation(), "1", true, true, true);
  tObjectProperties record;
  smd->GetProperties(record);
  EXPECT_EQ(record.Name, "1");
  EXPECT_EQ(record.X, MM);
  EXPECT_EQ(record.SmdDy, MM / 2);
  EXPECT_EQ(record.Roundness, 10);
  for (int id : {PROP_NAME, PROP_POSITION, PROP_CREAM, PROP_STOP, PROP_LAYER, PROP_ROTATION, PROP_LOCKED,
                 PROP_ROUNDNESS, PROP_SMD, PROP_THERMALS})
    EXPECT_TRUE(record.Present.Contains(id)) << id;

  record.Layer = 16;
  record.Cream = false;
  record.SmdDx = 3 * MM;
  record.Name = "P2";
  record.DeltaX = MM;
  record.Rotation = 1024;
  for (int id : {PROP_LAYER, PROP_CREAM, PROP_SMD, PROP_NAME, PROP_POSITION, PROP_ROTATION})
    record.Changed.Include(id);
  EXPECT_TRUE(smd->SetProperties(record));
  EXPECT_EQ(smd->GetLayer(), 16);
  EXPECT_FALSE(smd->Cream());
  EXPECT_EQ(smd->Dx(), 3 * MM);
  EXPECT_EQ(smd->GetName(), "P2");
  EXPECT_EQ(smd->X(), 2 * MM);
  EXPECT_EQ(smd->Y(), 2 * MM);
  EXPECT_EQ(smd->GetRotation().Angle(), 1024);

  tObjectProperties rename;
  rename.Name = "TAKEN";
  rename.Stop = false;
  rename.Changed.Include(PROP_NAME);
  rename.Changed.Include(PROP_STOP);
  std::string err;
  {
    TalvoTest::tConsoleDialogue console(std::string(10, '\n'));
    EXPECT_FALSE(smd->SetProperties(rename));
    err = console.Err();
  }
  EXPECT_EQ(smd->GetName(), "P2");
  EXPECT_FALSE(smd->Stop()) << "the other properties still apply";
  EXPECT_NE(err.find("Pad name 'TAKEN' already exists!"), std::string::npos) << err;
}
}  // namespace

#include "o_drawin.h"

namespace
{
// A drawing with a package (the drawings carry no design rules).
struct tRulesFixture
{
  tRulesFixture()
  {
    drawing.reset(new oDrawing());
    package = new oPackage(drawing.get());
  }
  ~tRulesFixture()
  {
    delete package;
    drawing.reset();
  }
  std::unique_ptr<oDrawing> drawing;
  oPackage* package;
};

}  // namespace

#include "polygonengine.h"

namespace
{
TEST(SmdOutline, CircleRectangleAndStopOpening)
{
  tRulesFixture f;
  oSmd* smd = AddTo(f.package, new oSmd(f.package));
  std::unique_ptr<tMpafPolygon, void (*)(void*)> buffer(NewMpafPolygon(4096), free);
  const int32_t a = MM / 5;

  // A round pad with flag bit 0: a plain circle of dx + 2a.
  smd->SetProperties(2 * MM, 3 * MM, MM, MM, 1, 100, tRotation(), "1", true, true, true);
  ASSERT_NE(smd->AddPadOutline(buffer.get(), a, 1, 1), nullptr);
  EXPECT_TRUE(buffer->IsCircle());
  EXPECT_EQ(buffer->Point(0).x, 2 * MM);
  EXPECT_EQ(buffer->Point(1).x, (MM + 2 * a) / 2);

  // Without the flag, or with a plain rectangle: a polygon around the pad.
  smd->SetProperties(0, 0, 2 * MM, MM, 1, 0, tRotation(), "1", true, true, true);
  ASSERT_NE(smd->AddPadOutline(buffer.get(), a, 1, 1), nullptr);
  int x1, y1, x2, y2;
  ASSERT_TRUE(buffer->GetBoundingBox(x1, y1, x2, y2));
  EXPECT_NEAR(x2, MM + a, 2);
  EXPECT_NEAR(y2, MM / 2 + a, 2);

  // The stop layer of a top pad gives the opening of the pad's size (there
  // is no stop frame).
  ASSERT_NE(smd->AddPadOutline(buffer.get(), 0, 29, 0), nullptr);
  ASSERT_TRUE(buffer->GetBoundingBox(x1, y1, x2, y2));
  EXPECT_NEAR(x2, MM, 2);
  EXPECT_NEAR(y1, -MM / 2, 2);

  // No outline: another layer, no stop opening, a zero size.
  EXPECT_EQ(smd->AddPadOutline(buffer.get(), 0, 16, 0), nullptr);
  EXPECT_EQ(smd->AddPadOutline(buffer.get(), 0, 30, 0), nullptr);
  smd->SetStop(false);
  EXPECT_EQ(smd->AddPadOutline(buffer.get(), 0, 29, 0), nullptr);
  smd->SetSize(1, MM);
  EXPECT_EQ(smd->AddPadOutline(buffer.get(), 0, 1, 0), nullptr);
}
}  // namespace

#include "o_layer.h"

namespace
{
TEST(Smd, UsesItsCopperMaskAndCreamLayers)
{
  const struct
  {
    int smdLayer;
    std::vector<int> used;
  } cases[] = {{1, {1, 29, 31}}, {16, {16, 30, 32}}};
  for (const auto& c : cases)
  {
    oSmd smd;
    smd.SetProperties(0, 0, MM, MM, c.smdLayer, 0, tRotation(), "1", true, true, true);
    for (int number : {1, 2, 15, 16, 21, 29, 30, 31, 32})
    {
      oLayer layer;
      layer.Set(uint8_t(number), "L", 1, 1, 1);
      const bool expected = std::find(c.used.begin(), c.used.end(), number) != c.used.end();
      EXPECT_EQ(smd.Uses(&layer, false), expected) << c.smdLayer << " " << number;
    }
  }
}
}  // namespace
