// Pin and port references: the <pinref> and <portref> elements, reading
// faults and duplicates, reference points under the instance's placement,
// area selection together with the instance, copies and comparison.

#include "o_gate.h"
#include "o_pin.h"
#include "o_pinref.h"
#include "o_segment.h"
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

class tNet : public Standin::tBox
{
public:
  using Standin::tBox::tBox;
  STANDIN_KIND(Net)
  oAny* Duplicate() const override { return new tNet(*this); }
};

class tInstance : public Standin::tLeaf
{
public:
  STANDIN_KIND(Instance)
  oAny* Duplicate() const override { return new tInstance(*this); }
  void GetReferencePoint(int32_t& rx, int32_t& ry) const override
  {
    rx = x;
    ry = y;
  }
  int32_t x = 0, y = 0;
  QString part;
  const oGate* gate = nullptr;
};

class tModInst : public tInstance
{
public:
  STANDIN_KIND(ModInst)
  oAny* Duplicate() const override { return new tModInst(*this); }
};

class tPort : public tInstance
{
public:
  STANDIN_KIND(Port)
  oAny* Duplicate() const override { return new tPort(*this); }
};

struct PinAndPortRef : ::testing::Test
{
  tNet net;
  oSegment* segment;
  oSymbol symbol;
  oGate gate;
  tInstance u1;
  tModInst m1;
  tPort port;

  static PinAndPortRef*& Current()
  {
    static PinAndPortRef* current = nullptr;
    return current;
  }

  PinAndPortRef()
  {
    Current() = this;
    segment = new oSegment(&net);
    net.AddChild(segment);
    oPin* pin = new oPin(&symbol);
    pin->SetName("A");
    pin->SetPosition(2 * MM, MM);
    symbol.AddChild(pin);
    gate.Set(0, 0, 0, 0, "G$1", &symbol);
    u1.part = "U1";
    u1.gate = &gate;
    u1.x = 10 * MM;
    u1.y = 20 * MM;
    m1.name = "M1";
    m1.x = 50 * MM;
    port.name = "P";
    port.x = -MM;

    PinRefSeams::tServices& services = PinRefSeams::Services();
    services.findInstance = [](const oAny*, const QString& part, const QString& gate) -> oAny* {
      PinAndPortRef* f = Current();
      return part == f->u1.part && gate == f->gate.GetName() ? &f->u1 : nullptr;
    };
    services.instancePartName = [](const oAny* instance) {
      return static_cast<const tInstance*>(instance)->part;
    };
    services.instanceGate = [](const oAny* instance) { return static_cast<const tInstance*>(instance)->gate; };
    services.findModInst = [](const oAny*, const QString& name) -> oAny* {
      return name == Current()->m1.name ? &Current()->m1 : nullptr;
    };
    services.findPort = [](const oAny*, const QString& name) -> oAny* {
      return name == Current()->port.name ? &Current()->port : nullptr;
    };
  }
  ~PinAndPortRef() override
  {
    PinRefSeams::Services() = PinRefSeams::tServices();
    Current() = nullptr;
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
  const QString text = "<pinref part=\"U1\" gate=\"G$1\" pin=\"A\"/>\n<portref moduleinst=\"M1\" port=\"P\"/>\n";
  const tRead read = Read(text);
  EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
  EXPECT_TRUE(read.warnings.isEmpty());
  EXPECT_EQ(read.written, text);
  ASSERT_EQ(read.children.size(), 2);
  const oPinRef* pinRef = read.children[0]->AsPinRef();
  ASSERT_TRUE(pinRef);
  EXPECT_EQ(pinRef->GetInstanceObject(), &u1);
  EXPECT_EQ(pinRef->GetPin(), symbol.FindPin("A"));
  const oPortRef* portRef = read.children[1]->AsPortRef();
  ASSERT_TRUE(portRef);
  EXPECT_EQ(portRef->GetModInstObject(), &m1);
  EXPECT_EQ(portRef->GetPortObject(), &port);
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
      {"<portref moduleinst=\"M9\" port=\"P\"/>",
       "attribute 'moduleinst' references undefined object 'M9' in tag <portref>"},
      {"<portref moduleinst=\"M1\" port=\"Q\"/>", "attribute 'port' references undefined object 'Q' in tag <portref>"},
  };
  for (const tCase& c : cases)
  {
    const tRead read = Read(c.element);
    EXPECT_EQ(read.error, c.error) << c.element;
    EXPECT_TRUE(read.children.isEmpty()) << c.element;
  }
}

TEST_F(PinAndPortRef, UnknownInstanceIsReportedWithoutASheetLookup)
{
  PinRefSeams::Services().findInstance = nullptr;
  const tRead read = Read("<pinref part=\"U1\" gate=\"G$1\" pin=\"A\"/>");
  EXPECT_EQ(read.error, "attributes part 'U1' and gate 'G$1' reference undefined instance on this sheet in tag <pinref>");
}

TEST_F(PinAndPortRef, UnknownAttributesAndChildrenOnlyWarn)
{
  const tRead read = Read("<pinref part=\"U1\" gate=\"G$1\" pin=\"A\" colour=\"red\"><x/></pinref>");
  EXPECT_TRUE(read.error.isEmpty());
  ASSERT_EQ(read.warnings.size(), 2);
  EXPECT_TRUE(read.warnings[0].contains("unknown attribute 'colour' in tag <pinref>"));
  EXPECT_EQ(read.children.size(), 1);
}

TEST_F(PinAndPortRef, DuplicatePinReferenceWarnsDuplicatePortReferenceDoesNot)
{
  const tRead pins = Read("<pinref part=\"U1\" gate=\"G$1\" pin=\"A\"/>\n<pinref part=\"U1\" gate=\"G$1\" pin=\"A\"/>");
  EXPECT_TRUE(pins.error.isEmpty());
  EXPECT_EQ(pins.children.size(), 1);
  ASSERT_EQ(pins.warnings.size(), 1);
  EXPECT_EQ(pins.warnings[0], "line 2: ignoring redefinition of pinref to part 'U1', gate 'G$1', pin 'A'");

  segment->Children() = cObjList<oAny*>();
  const tRead ports = Read("<portref moduleinst=\"M1\" port=\"P\"/><portref moduleinst=\"M1\" port=\"P\"/>");
  EXPECT_EQ(ports.children.size(), 2);
  EXPECT_TRUE(ports.warnings.isEmpty());
}

TEST_F(PinAndPortRef, ReferencePointFollowsTheInstancePlacement)
{
  oPinRef reference(segment);
  reference.Set(&u1, symbol.FindPin("A"));
  int32_t x = 0, y = 0;
  reference.GetReferencePoint(x, y);
  EXPECT_EQ(x, 12 * MM);
  EXPECT_EQ(y, 21 * MM);
  u1.rotation = tRotation();
  ASSERT_TRUE(u1.rotation.Parse("R90"));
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
  reference.Set(&u1, symbol.FindPin("A"));
  const tMarkArea area(tRect(11 * MM, 20 * MM, 13 * MM, 22 * MM));
  EXPECT_EQ(reference.MarkInArea(area, nullptr, 0), 0u);
  EXPECT_FALSE(reference.HasFlags(0x0F));

  u1.SetFlags(0x0F);
  EXPECT_EQ(reference.MarkInArea(area, nullptr, 0), 1024u);
  EXPECT_TRUE(reference.HasFlags(0x0F));
  const tMarkArea elsewhere(tRect(0, 0, MM, MM));
  EXPECT_EQ(reference.MarkInArea(elsewhere, nullptr, MARK_AREA_KEEP_MARKS), 0u);
  EXPECT_TRUE(reference.HasFlags(0x0F));

  reference.AfterChange();
  EXPECT_TRUE(reference.HasFlags(0x0F));
  u1.ClearFlags(0x0F);
  reference.AfterChange();
  EXPECT_FALSE(reference.HasFlags(0x0F));
}

TEST_F(PinAndPortRef, CopiesCompareExchangeAndNameTheirClass)
{
  oPinRef a(segment);
  a.Set(&u1, symbol.FindPin("A"));
  std::unique_ptr<oAny> copy(a.Duplicate());
  EXPECT_TRUE(copy->IsEqual(a));
  EXPECT_EQ(copy->GetClassName(), "PinRef");
  EXPECT_FALSE(a.IsSelectable(nullptr));
  EXPECT_EQ(a.GetPickCategory(), 512u);

  oPinRef empty(segment);
  EXPECT_FALSE(empty.IsEqual(a));
  empty.Exchange(a);
  EXPECT_EQ(empty.GetInstanceObject(), &u1);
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
  reference.Set(&u1, symbol.FindPin("A"));
  EXPECT_FALSE(reference.ChangePin(symbol.FindPin("A")));
  EXPECT_TRUE(reference.ChangePin(&other));
  EXPECT_EQ(reference.GetPin(), &other);
}

TEST_F(PinAndPortRef, SelectionOnlyWriterLeavesUnmarkedReferencesOut)
{
  oPinRef reference(segment);
  reference.Set(&u1, symbol.FindPin("A"));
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
