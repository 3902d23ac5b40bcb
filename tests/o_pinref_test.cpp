// Pin and port references: the <pinref> and <portref> elements, reading
// faults and duplicates, reference points under the instance's placement,
// area selection together with the instance, copies and comparison.

#include "o_gate.h"
#include "o_instance.h"
#include "o_part.h"
#include "o_net.h"
#include "o_pin.h"
#include "o_pinref.h"
#include "o_segment.h"
#include "o_sheet.h"
#include "o_symbol.h"
#include "parsexml.h"
#include "standinobjects.h"

#include <gtest/gtest.h>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
constexpr int MM = 320000;

class tModInst : public Standin::tLeaf
{
public:
  STANDIN_KIND(ModInst)
  oAny* Duplicate() const override { return new tModInst(*this); }
  void GetReferencePoint(int32_t& rx, int32_t& ry) const override
  {
    rx = x;
    ry = y;
  }
  int32_t x = 0, y = 0;
};

class tPort : public tModInst
{
public:
  STANDIN_KIND(Port)
  oAny* Duplicate() const override { return new tPort(*this); }
};

struct PinAndPortRef : ::testing::Test
{
  oSymbol symbol;
  oGate gate;
  oPart part;
  oSheet sheet;
  oNet net{&sheet};
  oSegment* segment;
  oInstance* u1;
  tModInst m1;
  tPort port;

  PinAndPortRef()
  {
    segment = new oSegment(&net);
    net.AddChild(segment);
    oPin* pin = new oPin(&symbol);
    pin->SetName("A");
    pin->SetPosition(2 * MM, MM);
    symbol.AddChild(pin);
    gate.Set(0, 0, 0, 0, "G$1", &symbol);
    part.SetName("U1");
    u1 = new oInstance(&sheet);
    u1->SetPlacement(10 * MM, 20 * MM, tRotation(), &part, &gate);
    sheet.Instances().Insert(u1);
    m1.name = "M1";
    m1.x = 50 * MM;
    port.name = "P";
    port.x = -MM;
  }

  struct tRead
  {
    QStringList warnings;
    QString error;
    QVector<oAny*> children;
    QString written;
  };

  tRead Read(const QString& elements)
  {
    tRead result;
    cXmlReader reader("<segment>" + elements + "</segment>");
    reader.readNextStartElement();
    while (XmlReadNextInElement(reader))
    {
      if (!reader.isStartElement())
        continue;
      if (reader.name() == QLatin1String("pinref"))
        XmlReadPinRef(reader, segment);
      else
        XmlReadPortRef(reader, segment);
    }
    result.warnings = reader.Warnings;
    if (reader.hasError())
      result.error = reader.errorString();
    result.children = segment->Children().ToVector();
    cXmlWriter writer(&result.written, false);
    for (oAny* child : result.children)
      child->WriteXml(writer);
    writer.flush();
    return result;
  }
};
}  // namespace

TEST_F(PinAndPortRef, ReferencesReadAndWriteBack)
{
  const QString text = "<pinref part=\"U1\" gate=\"G$1\" pin=\"A\"/>\n";
  const tRead read = Read(text);
  EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
  EXPECT_TRUE(read.warnings.isEmpty());
  EXPECT_EQ(read.written, text);
  ASSERT_EQ(read.children.size(), 1);
  const oPinRef* pinRef = read.children[0]->AsPinRef();
  ASSERT_TRUE(pinRef);
  EXPECT_EQ(pinRef->GetInstanceObject(), u1);
  EXPECT_EQ(pinRef->GetPin(), symbol.FindPin("A"));

  // A pin reference on a segment outside any sheet finds no instance.
  oNet loose;
  oSegment* elsewhere = new oSegment(&loose);
  loose.AddChild(elsewhere);
  cXmlReader reader(text);
  reader.readNextStartElement();
  XmlReadPinRef(reader, elsewhere);
  EXPECT_TRUE(reader.hasError());
  EXPECT_TRUE(elsewhere->Children().IsEmpty());
}

TEST_F(PinAndPortRef, NamesAreReadInUpperCase)
{
  const tRead read = Read("<pinref part=\"u1\" gate=\"g$1\" pin=\"a\"/>");
  EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
  EXPECT_EQ(read.children.size(), 1);
}

TEST_F(PinAndPortRef, ReadingFaultsStopWithTheirMessages)
{
  struct tCase
  {
    const char* element;
    const char* error;
  };
  const tCase cases[] = {
      {"<pinref pin=\"A\"/>", "invalid/missing attribute 'gate' in tag <pinref>"},
      {"<pinref part=\"U1\" gate=\"G$1\"/>", "invalid/missing attribute 'pin' in tag <pinref>"},
      {"<pinref gate=\"G$1\" pin=\"A\"/>", "invalid/missing attribute 'part' in tag <pinref>"},
      {"<pinref part=\"U1\" gate=\"G 1\" pin=\"A\"/>", "invalid/missing attribute 'gate' in tag <pinref>"},
      {"<pinref part=\"U9\" gate=\"G$1\" pin=\"A\"/>",
       "attributes part 'U9' and gate 'G$1' reference undefined instance on this sheet in tag <pinref>"},
      {"<pinref part=\"U1\" gate=\"G$1\" pin=\"Z\"/>", "attribute 'pin' references undefined object 'Z' in tag <pinref>"},
      {"<portref port=\"P\"/>", "invalid/missing attribute 'moduleinst' in tag <portref>"},
      {"<portref moduleinst=\"M1\"/>", "invalid/missing attribute 'port' in tag <portref>"},
      // Module instances are not read from files, so a complete port
      // reference names an undefined one.
      {"<portref moduleinst=\"M1\" port=\"P\"/>",
       "attribute 'moduleinst' references undefined object 'M1' in tag <portref>"},
  };
  for (const tCase& c : cases)
  {
    const tRead read = Read(c.element);
    EXPECT_EQ(read.error, c.error) << c.element;
    EXPECT_TRUE(read.children.isEmpty()) << c.element;
  }
}

TEST_F(PinAndPortRef, UnknownAttributesAndChildrenOnlyWarn)
{
  const tRead read = Read("<pinref part=\"U1\" gate=\"G$1\" pin=\"A\" colour=\"red\"><x/></pinref>");
  EXPECT_TRUE(read.error.isEmpty());
  ASSERT_EQ(read.warnings.size(), 2);
  EXPECT_TRUE(read.warnings[0].contains("unknown attribute 'colour' in tag <pinref>"));
  EXPECT_EQ(read.children.size(), 1);
}

TEST_F(PinAndPortRef, DuplicatePinReferenceWarns)
{
  const tRead pins = Read("<pinref part=\"U1\" gate=\"G$1\" pin=\"A\"/>\n<pinref part=\"U1\" gate=\"G$1\" pin=\"A\"/>");
  EXPECT_TRUE(pins.error.isEmpty());
  EXPECT_EQ(pins.children.size(), 1);
  ASSERT_EQ(pins.warnings.size(), 1);
  EXPECT_EQ(pins.warnings[0], "line 2: ignoring redefinition of pinref to part 'U1', gate 'G$1', pin 'A'");
}

TEST_F(PinAndPortRef, ReferencePointFollowsTheInstancePlacement)
{
  oPinRef reference(segment);
  reference.Set(u1, symbol.FindPin("A"));
  int32_t x = 0, y = 0;
  reference.GetReferencePoint(x, y);
  EXPECT_EQ(x, 12 * MM);
  EXPECT_EQ(y, 21 * MM);
  tRotation turned;
  ASSERT_TRUE(turned.Parse("R90"));
  u1->SetPlacement(10 * MM, 20 * MM, turned, &part, &gate);
  reference.GetReferencePoint(x, y);
  // (2, 1) turned by 90 degrees about the instance origin is (-1, 2).
  EXPECT_EQ(x, 9 * MM);
  EXPECT_EQ(y, 22 * MM);

  oPortRef portRef(segment);
  portRef.Set(&m1, &port);
  portRef.GetReferencePoint(x, y);
  EXPECT_EQ(x, 49 * MM);
  EXPECT_EQ(y, 0);
}

TEST_F(PinAndPortRef, AreaSelectionNeedsTheSelectedInstance)
{
  oPinRef reference(segment);
  reference.Set(u1, symbol.FindPin("A"));
  const tMarkArea area(tRect(11 * MM, 20 * MM, 13 * MM, 22 * MM));
  EXPECT_EQ(reference.MarkInArea(area, nullptr, 0), 0u);
  EXPECT_FALSE(reference.HasFlags(0x0F));

  u1->SetFlags(0x0F);
  EXPECT_EQ(reference.MarkInArea(area, nullptr, 0), 1024u);
  EXPECT_TRUE(reference.HasFlags(0x0F));
  const tMarkArea elsewhere(tRect(0, 0, MM, MM));
  EXPECT_EQ(reference.MarkInArea(elsewhere, nullptr, MARK_AREA_KEEP_MARKS), 0u);
  EXPECT_TRUE(reference.HasFlags(0x0F));

  reference.AfterChange();
  EXPECT_TRUE(reference.HasFlags(0x0F));
  u1->ClearFlags(0x0F);
  reference.AfterChange();
  EXPECT_FALSE(reference.HasFlags(0x0F));
}

TEST_F(PinAndPortRef, CopiesCompareExchangeAndNameTheirClass)
{
  oPinRef a(segment);
  a.Set(u1, symbol.FindPin("A"));
  std::unique_ptr<oAny> copy(a.Duplicate());
  EXPECT_TRUE(copy->IsEqual(a));
  EXPECT_EQ(copy->GetClassName(), "PinRef");
  EXPECT_FALSE(a.IsSelectable(nullptr));
  EXPECT_EQ(a.GetPickCategory(), 512u);

  oPinRef empty(segment);
  EXPECT_FALSE(empty.IsEqual(a));
  empty.Exchange(a);
  EXPECT_EQ(empty.GetInstanceObject(), u1);
  EXPECT_EQ(a.GetInstanceObject(), nullptr);

  oPortRef p(segment);
  p.Set(&m1, &port);
  EXPECT_EQ(p.GetClassName(), "PortRef");
  EXPECT_FALSE(p.IsEqual(empty));
  EXPECT_TRUE(std::unique_ptr<oAny>(p.Duplicate())->IsEqual(p));
}

TEST_F(PinAndPortRef, ChangePinIsOneChangeAndNothingWhenUnchanged)
{
  oPin other(&symbol);
  other.SetName("B");
  oPinRef reference(segment);
  reference.Set(u1, symbol.FindPin("A"));
  EXPECT_FALSE(reference.ChangePin(symbol.FindPin("A")));
  EXPECT_TRUE(reference.ChangePin(&other));
  EXPECT_EQ(reference.GetPin(), &other);
}

TEST_F(PinAndPortRef, SelectionOnlyWriterLeavesUnmarkedReferencesOut)
{
  oPinRef reference(segment);
  reference.Set(u1, symbol.FindPin("A"));
  QString text;
  {
    cXmlWriter writer(&text, true);
    reference.WriteXml(writer);
    reference.SetFlags(0x0F);
    reference.WriteXml(writer);
    writer.flush();
  }
  EXPECT_EQ(text, "<pinref part=\"U1\" gate=\"G$1\" pin=\"A\"/>\n");
}
