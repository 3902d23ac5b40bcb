// Labels: the <label> element both ways, the shown text of plain, bus,
// fixed-text and cross-reference labels (sheet search order, format, frame
// cell, overline rule), the frame's size and objects, and the
// cross-reference property.

#include "o_label.h"

#include "o_frame.h"
#include "o_instance.h"
#include "o_net.h"
#include "o_junction.h"
#include "settings.h"
#include "objectproperties.h"
#include "parsexml.h"
#include "schematic_testobjects.h"

#include <gtest/gtest.h>

extern "C" {
int talvo_test_app_kind = 1;
}

using namespace SchematicTest;

namespace
{
QString Write(const oAny* object, bool omitLabelAlign = false)
{
  QString text;
  cXmlWriter writer(&text, false);
  writer.OmitLabelAlign = omitLabelAlign;
  object->WriteXml(writer);
  writer.flush();
  return text;
}

// A frame from (10 mm, 10 mm) to (110 mm, 110 mm) without border strips,
// cells of 10 mm, rows counted from the bottom: from 10 mm on, column =
// x in mm / 10 and row = y in mm / 10.
void AddFrame(oSheet* sheet)
{
  oFrame* frame = new oFrame(sheet);
  frame->Set(10 * MM, 10 * MM, 110 * MM, 110 * MM, 94, 10, -10, 0);
  sheet->Children().Insert(frame);
}

struct Label : ::testing::Test
{
  tSchematicFixture f;
  oSheet* sheets[4] = {};

  Label()
  {
    tLayerAttributeTable& table = f.drawing.EditParameters().LayerAttributes();
    for (int layer = 1; layer <= 200; ++layer)
      table.flags[layer] = 0x0F;
    for (oSheet*& sheet : sheets)
      sheet = f.AddSheet(f.schematic);
    // The second sheet has no frame: its nets have no cell.
    for (int sheet : {0, 2, 3})
      AddFrame(sheets[sheet]);
  }

  // A net of the name on the sheet (0-based) with one wire starting at x, y.
  oSegment* NetAt(int sheet, const QString& name, int32_t x = 25 * MM, int32_t y = 5 * MM)
  {
    oNet* net = new oNet(sheets[sheet]);
    net->SetName(name);
    sheets[sheet]->Nets().Insert(net);
    oSegment* segment = f.AddSegment(net);
    f.AddWire(segment, x, y, x + MM, y);
    return segment;
  }

  oLabel* AddLabel(oSegment* segment, bool xref, tRotation rotation = tRotation())
  {
    oLabel* label = new oLabel(segment);
    label->SetProperties(0, 0, 1778 * 320000 / 1000, 8, TEXT_FONT_PROPORTIONAL, rotation, 95, xref);
    segment->Children().Insert(label);
    return label;
  }

  struct tRead
  {
    QStringList warnings;
    QString error;
    oLabel* label = nullptr;
  };
  tRead Read(oSegment* segment, const QString& text)
  {
    tRead result;
    cXmlReader reader(text);
    reader.readNextStartElement();
    const int before = segment->Children().Count();
    XmlReadLabel(reader, segment);
    result.warnings = reader.Warnings;
    if (reader.hasError())
      result.error = reader.errorString();
    if (segment->Children().Count() > before)
      result.label = segment->Children().Items().last()->AsLabel();
    return result;
  }
};
}  // namespace

// ---- the <label> element ----

TEST_F(Label, ElementRoundTripsByteForByte)
{
  oSegment* segment = NetAt(0, "GND");
  const char* const texts[] = {
      "<label x=\"1.27\" y=\"2.54\" size=\"1.778\" layer=\"95\"/>\n",
      "<label x=\"0\" y=\"0\" size=\"1.778\" layer=\"95\" font=\"vector\" ratio=\"10\" rot=\"R90\" "
      "align=\"center\" xref=\"yes\"/>\n",
      "<label x=\"-5\" y=\"0\" size=\"2.54\" layer=\"95\" rot=\"MR180\"/>\n",
  };
  for (const char* text : texts)
  {
    const tRead read = Read(segment, QString::fromLatin1(text));
    EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    EXPECT_TRUE(read.warnings.isEmpty()) << read.warnings.join('\n').toStdString();
    ASSERT_TRUE(read.label) << text;
    EXPECT_EQ(Write(read.label), QString::fromLatin1(text));
  }
}

TEST_F(Label, ReaderRefusesTextOnlyAttributesAndNeedsALayer)
{
  oSegment* segment = NetAt(0, "GND");
  tRead read = Read(segment, "<label x=\"0\" y=\"0\" size=\"1.778\" layer=\"95\" distance=\"50\" locked=\"yes\" "
                             "ratio=\"40\" xref=\"maybe\"/>");
  ASSERT_TRUE(read.label);
  ASSERT_EQ(read.warnings.size(), 4) << read.warnings.join('\n').toStdString();
  EXPECT_TRUE(read.warnings[0].contains("invalid value 'maybe' for attribute 'xref' in tag <label>"));
  EXPECT_TRUE(read.warnings[1].contains("invalid value '40' for attribute 'ratio' in tag <label>"));
  EXPECT_TRUE(read.warnings[2].contains("unknown attribute 'locked' in tag <label>"));
  EXPECT_TRUE(read.warnings[3].contains("unknown attribute 'distance' in tag <label>"));

  const int before = segment->Children().Count();
  read = Read(segment, "<label x=\"0\" y=\"0\" size=\"1.778\"/>");
  EXPECT_TRUE(read.error.contains("invalid/missing attribute 'layer' in tag <label>")) << read.error.toStdString();
  EXPECT_EQ(segment->Children().Count(), before);
}

TEST_F(Label, AlignmentIsWrittenUnlessWithheld)
{
  oSegment* segment = NetAt(0, "GND");
  oLabel* label = AddLabel(segment, false);
  label->SetAlignment(4);
  QString text;
  cXmlWriter writer(&text, false);
  label->WriteXml(writer);
  writer.flush();
  EXPECT_TRUE(text.contains("align=\"center\""));
  EXPECT_TRUE(writer.WroteLabelAlign);
  EXPECT_FALSE(Write(label, true).contains("align"));
}

TEST_F(Label, FixedTextLabelShowsItsTextAndIsNeverWritten)
{
  oSegment* segment = NetAt(0, "GND");
  f.AddWire(segment, 0, 0, MM, 0);
  oLabel* label = AddLabel(segment, false);
  label->SetFixedText("3.3 V");
  EXPECT_EQ(label->GetDisplayText(), "3.3 V");
  EXPECT_TRUE(Write(label).isEmpty());
  EXPECT_FALSE(Write(segment).contains("<label"));
  EXPECT_EQ(segment->FindResultLabel(), label);
}

// ---- the shown text ----

TEST_F(Label, PlainAndBusLabelsShowTheirOwnersName)
{
  oLabel* netLabel = AddLabel(NetAt(0, "CLK"), false);
  EXPECT_EQ(netLabel->GetDisplayText(), "CLK");
  oBus* bus = f.AddBus(sheets[0], "DATA:D[0..7]");
  oLabel* busLabel = AddLabel(f.AddSegment(bus), false);
  EXPECT_EQ(busLabel->GetDisplayText(), "DATA");
  bus->SetName("D[0..7]");
  EXPECT_EQ(busLabel->GetDisplayText(), "D[0..7]");
  oLabel loose;
  EXPECT_TRUE(loose.GetDisplayText().isNull());
}

TEST_F(Label, CrossReferenceShowsWhereTheNetContinues)
{
  oLabel* label = AddLabel(NetAt(1, "GND"), true);
  NetAt(2, "GND", 25 * MM, 15 * MM);
  EXPECT_EQ(label->GetDisplayText(), "GND!/3.2A");
  EXPECT_TRUE(label->HasFrame());

  f.schematic->SetXrefLabelFormat("%N (%S)");
  EXPECT_EQ(label->GetDisplayText(), "GND! (3)");
  EXPECT_FALSE(label->HasFrame());
}

TEST_F(Label, OrientationDecidesWhichSideIsSearchedFirst)
{
  oLabel* label = AddLabel(NetAt(1, "GND"), true);
  NetAt(0, "GND", 15 * MM, 25 * MM);
  NetAt(3, "GND", 35 * MM, 35 * MM);
  EXPECT_EQ(label->GetDisplayText(), "GND!/4.3C");
  label->SetRotation(tRotation(2048));  // 180 degrees: orientation class 2
  EXPECT_EQ(label->OrientationClass(), 2);
  EXPECT_EQ(label->GetDisplayText(), "GND!/1.1B");
  label->SetRotation(tRotation(tRotation::MIRROR));  // mirrored: class 4
  EXPECT_EQ(label->GetDisplayText(), "GND!/1.1B");
}

TEST_F(Label, UnknownFrameCellShowsQuestionMarksAndOverlinedNamesStayAsTheyAre)
{
  oLabel* label = AddLabel(NetAt(0, "!RESET!"), true);
  NetAt(1, "!RESET!", 5 * MM, 5 * MM);
  EXPECT_EQ(label->GetDisplayText(), "!RESET!!/2.??");
  oLabel* open = AddLabel(NetAt(0, "!CS"), true);
  NetAt(1, "!CS", 5 * MM, 5 * MM);
  EXPECT_EQ(open->GetDisplayText(), "!CS/2.??");
}

TEST_F(Label, CrossReferenceWithoutOtherSheetFallsBackToTheName)
{
  oLabel* label = AddLabel(NetAt(0, "VCC"), true);
  EXPECT_EQ(label->GetDisplayText(), "VCC");
}

// ---- the frame ----

TEST_F(Label, FrameWidthCountsQuestionMarksAsTwoDigits)
{
  oLabel* unknown = AddLabel(NetAt(0, "A"), true);
  NetAt(1, "A", 5 * MM, 5 * MM);
  ASSERT_EQ(unknown->GetDisplayText(), "A!/2.??");
  // The shown text "A!/2.9999" would be as wide as "A!/2.??" with each "?" as "99".
  oLabel* reference = AddLabel(NetAt(3, "X"), false);
  reference->SetFixedText("A!/2.9999");
  int32_t a1 = 0, w1 = 0, a2 = 0, w2 = 0;
  unknown->GetFrameSizes(a1, w1);
  reference->GetFrameSizes(a2, w2);
  EXPECT_EQ(a1, 1778 * 320000 / 1000 / 2 + LABEL_FRAME_MARGIN);
  EXPECT_EQ(w1, w2);
}

TEST_F(Label, FrameObjectsAreFiveLinesAndTheText)
{
  oLabel* label = AddLabel(NetAt(0, "GND"), true);
  NetAt(1, "GND", 5 * MM, 5 * MM);
  QVector<oAny*> objects;
  label->DrawXrefFrame(objects, tTransform::Identity());
  ASSERT_EQ(objects.size(), 6);
  int32_t a = 0, w = 0;
  label->GetFrameSizes(a, w);
  const oWire* first = objects[0]->AsWire();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->X1(), 0);
  EXPECT_EQ(first->Y1(), 0);
  EXPECT_EQ(first->X2(), a);
  EXPECT_EQ(first->Y2(), a);
  EXPECT_EQ(first->GetWidth(), LABEL_FRAME_WIDTH);
  const oWire* last = objects[4]->AsWire();
  EXPECT_EQ(last->X1(), a + w);
  EXPECT_EQ(last->Y2(), -a);
  const oText* text = objects[5]->AsText();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->GetText(), "GND!/2.??");
  EXPECT_EQ(text->X(), a);
  EXPECT_EQ(text->Y(), -label->GetSize() / 2);
  const tRect box = label->GetBoundingRect();
  EXPECT_LE(box.x1, -std::min<int32_t>(label->GetSize() / 2, TEXT_ORIGIN_MARGIN));
  EXPECT_GE(box.x2, a + w + LABEL_FRAME_WIDTH);
  EXPECT_GE(box.y2, a + LABEL_FRAME_WIDTH);
  for (oAny* object : objects)
    delete object;

  // Without "%F" there are no lines, and the text moves up.
  f.schematic->SetXrefLabelFormat("%N/%S");
  label->DrawXrefFrame(objects = {}, tTransform::Identity());
  ASSERT_EQ(objects.size(), 1);
  EXPECT_EQ(objects[0]->AsText()->Y(), TEXT_ORIGIN_MARGIN - a);
  delete objects[0];
}

// ---- the cross-reference property ----

TEST_F(Label, CrossReferenceChangesOnlyForNetLabels)
{
  oLabel* netLabel = AddLabel(NetAt(0, "A"), false);
  EXPECT_TRUE(netLabel->CanChangeProperty(PROP_XREF));
  tObjectProperties properties;
  netLabel->GetProperties(properties);
  EXPECT_TRUE(properties.Present.Contains(PROP_XREF));
  properties.Xref = true;
  properties.Changed = cBitSet(PROP_XREF);
  netLabel->SetProperties(properties);
  EXPECT_TRUE(netLabel->IsCrossReference());
  EXPECT_FALSE(netLabel->ChangeXref(1));

  oLabel* busLabel = AddLabel(f.AddSegment(f.AddBus(sheets[0], "B")), false);
  EXPECT_FALSE(busLabel->CanChangeProperty(PROP_XREF));
  EXPECT_FALSE(busLabel->ChangeXref(1));
  EXPECT_FALSE(busLabel->IsCrossReference());
}

TEST_F(Label, EqualityExchangeAndAttachment)
{
  oSegment* segment = NetAt(0, "A");
  oLabel* one = AddLabel(segment, false);
  oLabel* two = AddLabel(segment, true);
  EXPECT_FALSE(one->IsEqual(*two));
  two->SetCrossReference(false);
  EXPECT_TRUE(one->IsEqual(*two));
  two->SetFixedText("T");
  one->Exchange(*two);
  EXPECT_TRUE(one->IsFixedText());
  EXPECT_EQ(one->GetFixedText(), "T");
  EXPECT_FALSE(two->IsFixedText());

  one->SetPosition(MM, 0);
  oWire* wire = f.AddWire(segment, 0, 0, 2 * MM, 0);
  EXPECT_TRUE(one->IsAttachedTo(wire));
  oJunction* junction = f.AddJunction(segment, MM, 0);
  EXPECT_TRUE(one->IsAttachedTo(junction));
  one->SetPosition(MM, MM);
  EXPECT_FALSE(one->IsAttachedTo(junction));
  EXPECT_FALSE(one->IsAttachedTo(wire));
  EXPECT_EQ(one->GetClassName(), "Label");
  EXPECT_EQ(one->GetPickCategory(), 416u);
}
