// Texts: text variables, the <text> element both ways, geometry, changes and
// selection.

#include "decomposer.h"
#include "textreaders.h"
#include "o_drawin.h"
#include "o_text.h"
#include "o_wire.h"
#include "objectproperties.h"
#include "support/standinowner.h"
#include "undo.h"
#include "vectortext.h"
#include "parsexml.h"
#include "anyplotdevice.h"
#include "settings.h"
#include "standinobjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
constexpr int MM = 320000;

class tSheetBox : public Standin::tBox
{
public:
  using Standin::tBox::tBox;
  STANDIN_KIND(Sheet)
  oAny* Duplicate() const override { return new tSheetBox(*this); }
};

// The object whose variables the texts show.
class tContext : public Standin::tLeaf
{
public:
  QString GetAttributeValue(const QString& name, const QString&, int) const override
  {
    if (name == QLatin1String("NAME"))
      return QStringLiteral("R1");
    if (name == QLatin1String("EMPTY"))
      return QStringLiteral("");
    return QString();
  }
};

// A drawing with layers 1 to 200 usable and shown, and containers of three
// kinds as owners.
struct tTextFixture
{
  oDrawing drawing;
  Standin::tBox* box;
  tSheetBox* sheet;
  Standin::tBoard* board;
  tContext context;

  tTextFixture()
  {
    tLayerAttributeTable& table = drawing.EditParameters().LayerAttributes();
    for (int layer = 1; layer < 256; ++layer)
      table.flags[layer] = layer <= 200 ? 0x0F : 0x00;
    box = new Standin::tBox(&drawing);
    sheet = new tSheetBox(&drawing);
    board = new Standin::tBoard(&drawing);
    drawing.SetEditedObject(&context);
  }
  ~tTextFixture()
  {
    drawing.SetEditedObject(nullptr);
    delete box;
    delete sheet;
    delete board;
  }
};

// The width of a line in the vector font, by which texts are measured.
int32_t Width(const char* line, int32_t size, int ratio)
{
  return TextWidthCached(QString::fromUtf8(line), size, ratio, 0, false);
}

struct tReadResult
{
  oText* text = nullptr;
  QStringList warnings;
  bool error = false;
  QString errorText;
  QString written;
};

tReadResult ReadOne(oAny* owner, const QString& element)
{
  tReadResult result;
  cXmlReader reader(element);
  reader.readNextStartElement();
  cObjListBase* list = owner->GetChildLists().isEmpty() ? nullptr : owner->GetChildLists().first();
  const int before = list ? list->Count() : 0;
  XmlReadText(reader, owner);
  result.warnings = reader.Warnings;
  result.error = reader.hasError();
  result.errorText = reader.errorString();
  list = owner->GetChildLists().isEmpty() ? nullptr : owner->GetChildLists().first();
  if (list && list->Count() > before)
  {
    result.text = list->ToVector().last()->AsText();
    QString out;
    {
      cXmlWriter writer(&out, false);
      result.text->WriteXml(writer);
      writer.flush();
    }
    result.written = out;
  }
  return result;
}

oText* NewText(oAny* owner, const QString& string, int layer = 21)
{
  oText* text = new oText(owner);
  text->SetProperties(0, 0, 2 * MM, 8, TEXT_FONT_PROPORTIONAL, tRotation(), layer, string, ALIGN_BOTTOM_LEFT);
  owner->AddChild(text);
  return text;
}

class tLineDevice : public AnyPlotDevice
{
public:
  struct tLine
  {
    int32_t x1, y1, x2, y2;
  };
  void WideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t, int) override
  {
    lines.push_back({x1, y1, x2, y2});
  }
  using AnyPlotDevice::WideLine;
  void ColoredText(int32_t size, int, int, const tTransform& placement, const QString& text, int layer, int, int,
                   const QColor&) override
  {
    texts.push_back(text);
    sizes.push_back(size);
    layers.push_back(layer);
    Q_UNUSED(placement);
  }
  std::vector<tLine> lines;
  QStringList texts;
  std::vector<int> sizes;
  std::vector<int> layers;
};
}  // namespace

// ---- text variables ----

TEST(TextVariables, ShownTextFollowsNameModeAndOwner)
{
  struct tCase
  {
    const char* string;
    int owner;  // 0 plain container, 1 sheet, 2 board
    const char* shown;
  };
  const tCase cases[] = {
      {"plain", 0, "plain"},
      {">name", 0, "R1"},
      {">name ", 0, "R1"},
      {">name~", 0, "NAME"},
      {">name=", 0, "NAME = R1"},
      {">NaMe=", 0, "NAME = R1"},
      {">name!", 0, ""},
      {">name!", 1, " "},
      {">name!", 2, " "},
      {">empty", 1, " "},
      {">empty", 0, ""},
      {">unknown", 0, ">unknown"},
      {">unknown", 1, ">unknown"},
      {">", 0, ">"},
      {"a>name", 0, "a>name"},
  };
  for (const tCase& c : cases)
  {
    tTextFixture f;
    oAny* owners[] = {f.box, f.sheet, f.board};
    oText* text = NewText(owners[c.owner], QString::fromUtf8(c.string));
    EXPECT_EQ(text->GetDisplayText(), QString::fromUtf8(c.shown)) << c.string << " owner " << c.owner;
  }
}

TEST(TextVariables, NoContextShowsTheRawString)
{
  tTextFixture f;
  f.drawing.SetEditedObject(nullptr);
  oText* text = NewText(f.box, QStringLiteral(">name"));
  EXPECT_EQ(text->GetDisplayText(), QStringLiteral(">name"));
  oText loose;
  loose.SetText(QStringLiteral(">name"));
  EXPECT_EQ(loose.GetDisplayText(), QStringLiteral(">name"));
}

TEST(TextVariables, ParamDirectiveLooksAtTheFirstLineOnly)
{
  const std::pair<const char*, bool> cases[] = {
      {".PARAM R=1k", true}, {"x .param y", true}, {"\n.PARAM R=1k", false}, {"first\n.PARAM", false},
      {"PARAM", false},      {"", false},
  };
  for (const auto& c : cases)
  {
    oText text;
    text.SetText(QString::fromUtf8(c.first));
    EXPECT_EQ(text.IsParamDirective(), c.second) << c.first;
  }
}

// ---- the <text> element ----

TEST(TextXml, ElementsRoundTripByteForByte)
{
  const char* const elements[] = {
      "<text x=\"1\" y=\"2\" size=\"1.778\" layer=\"94\">R1</text>\n",
      "<text x=\"-10.16\" y=\"0.000003125\" locked=\"yes\" size=\"2.54\" layer=\"21\" font=\"vector\" ratio=\"12\" "
      "distance=\"80\" rot=\"MR90\" align=\"top-right\">&gt;NAME</text>\n",
      "<text x=\"0\" y=\"0\" size=\"1\" layer=\"95\" font=\"fixed\" ratio=\"0\" distance=\"0\" rot=\"SR22.5\" "
      "align=\"center\">two\nlines &amp; &lt;more&gt;</text>\n",
      "<text x=\"0\" y=\"0\" size=\"0\" layer=\"1\"></text>\n",
  };
  for (const char* element : elements)
  {
    tTextFixture f;
    const tReadResult result = ReadOne(f.box, QString::fromUtf8(element));
    ASSERT_NE(result.text, nullptr) << element;
    EXPECT_TRUE(result.warnings.isEmpty()) << result.warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(result.written, QString::fromUtf8(element));
  }
}

TEST(TextXml, DefaultsAreLeftOutAndPositionSizeLayerAlwaysWritten)
{
  oText text;
  text.SetLayer(25);
  QString out;
  {
    cXmlWriter writer(&out, false);
    text.WriteXml(writer);
    writer.flush();
    EXPECT_FALSE(writer.WroteMultilineText);
  }
  EXPECT_EQ(out, QStringLiteral("<text x=\"0\" y=\"0\" size=\"0\" layer=\"25\"></text>\n"));

  text.SetText(QStringLiteral("a\nb"));
  QString multi;
  cXmlWriter writer(&multi, false);
  text.WriteXml(writer);
  EXPECT_TRUE(writer.WroteMultilineText);
}

TEST(TextXml, AttributesOnlyFormStopsAfterAlign)
{
  oText text;
  text.SetProperties(MM, 2 * MM, MM, 10, TEXT_FONT_VECTOR, tRotation(1024), 27, QStringLiteral("x"),
                     ALIGN_CENTER);
  text.SetLineDistance(70);
  QString out;
  {
    cXmlWriter writer(&out, false);
    text.WriteTextElement(writer, true);
    writer.flush();
  }
  EXPECT_EQ(out, QStringLiteral(" x=\"1\" y=\"2\" size=\"1\" layer=\"27\" font=\"vector\" ratio=\"10\" rot=\"R90\" "
                                "align=\"center\""));
}

TEST(TextXml, ValuesAtAndBeyondTheirLimits)
{
  struct tCase
  {
    const char* attribute;
    bool accepted;
  };
  const tCase cases[] = {
      {"ratio=\"31\"", true},       {"ratio=\"32\"", false},           {"ratio=\"-1\"", false},
      {"distance=\"250\"", true},   {"distance=\"251\"", false},       {"size=\"200\"", true},
      {"size=\"200.000003125\"", false}, {"font=\"bold\"", false},     {"align=\"middle\"", false},
      {"rot=\"R45\"", true},        {"rot=\"X45\"", false},            {"locked=\"true\"", false},
      {"x=\"2001\"", false},        {"x=\"2000\"", true},
  };
  for (const tCase& c : cases)
  {
    tTextFixture f;
    // The tested attribute takes the place of the base one of the same name.
    const QString tested = QString::fromUtf8(c.attribute);
    const QString key = tested.section(QLatin1Char('='), 0, 0);
    QString attributes;
    for (const char* base : {"x=\"0\"", "y=\"0\"", "size=\"1\"", "layer=\"21\""})
      if (!QString::fromUtf8(base).startsWith(key + QLatin1Char('=')))
        attributes += QLatin1Char(' ') + QString::fromUtf8(base);
    const QString element = QStringLiteral("<text%1 %2>t</text>").arg(attributes, tested);
    const tReadResult result = ReadOne(f.box, element);
    ASSERT_NE(result.text, nullptr) << c.attribute;
    EXPECT_FALSE(result.error) << c.attribute;
    if (c.accepted)
    {
      EXPECT_TRUE(result.warnings.isEmpty()) << c.attribute;
      EXPECT_TRUE(result.written.contains(QString::fromUtf8(c.attribute))) << result.written.toStdString();
    }
    else
    {
      ASSERT_EQ(result.warnings.size(), 1) << c.attribute;
      EXPECT_TRUE(result.warnings.first().contains(QStringLiteral("invalid value")))
          << result.warnings.first().toStdString();
    }
  }
}

TEST(TextXml, ValuesReachTheirFields)
{
  tTextFixture f;
  const tReadResult result =
      ReadOne(f.box, QStringLiteral("<text x=\"1.5\" y=\"-2\" size=\"3\" layer=\"51\" font=\"vector\" ratio=\"20\" "
                                    "distance=\"100\" rot=\"MR180\" align=\"top-center\" locked=\"yes\">a\tb</text>"));
  ASSERT_NE(result.text, nullptr);
  const oText* t = result.text;
  EXPECT_EQ(t->X(), 480000);
  EXPECT_EQ(t->Y(), -640000);
  EXPECT_EQ(t->GetSize(), 3 * MM);
  EXPECT_EQ(t->GetLayer(), 51);
  EXPECT_EQ(t->GetFont(), TEXT_FONT_VECTOR);
  EXPECT_EQ(t->GetRatio(), 20);
  EXPECT_EQ(t->GetLineDistance(), 100);
  EXPECT_EQ(t->GetRotation().Word(), tRotation::MIRROR | 2048);
  EXPECT_EQ(t->GetAlignment(), ALIGN_TOP_CENTER);
  EXPECT_TRUE(t->IsLocked());
  EXPECT_EQ(t->GetText(), QStringLiteral("a b")) << "tabs become blanks";
  EXPECT_EQ(t->GetParent(), f.box);
}

TEST(TextXml, MissingOrUnusableLayerStopsReading)
{
  const char* const elements[] = {
      "<text x=\"0\" y=\"0\" size=\"1\">t</text>",
      "<text x=\"0\" y=\"0\" size=\"1\" layer=\"0\">t</text>",
      "<text x=\"0\" y=\"0\" size=\"1\" layer=\"abc\">t</text>",
      "<text x=\"0\" y=\"0\" size=\"1\" layer=\"201\">t</text>",  // not usable in the drawing
  };
  for (const char* element : elements)
  {
    tTextFixture f;
    const tReadResult result = ReadOne(f.box, QString::fromUtf8(element));
    EXPECT_TRUE(result.error) << element;
    EXPECT_EQ(result.text, nullptr) << element;
    EXPECT_TRUE(result.errorText.contains(QStringLiteral("layer"))) << result.errorText.toStdString();
  }
}

TEST(TextXml, UnknownAttributeWarnsAndReadingGoesOn)
{
  tTextFixture f;
  const tReadResult result =
      ReadOne(f.box, QStringLiteral("<text x=\"0\" y=\"0\" size=\"1\" layer=\"21\" colour=\"red\">t</text>"));
  ASSERT_NE(result.text, nullptr);
  ASSERT_EQ(result.warnings.size(), 1);
  EXPECT_TRUE(result.warnings.first().contains(QStringLiteral("unknown attribute 'colour'")))
      << result.warnings.first().toStdString();
}

// ---- geometry ----

TEST(TextGeometry, TextBoxFollowsAlignmentAndLines)
{
  struct tCase
  {
    const char* string;
    int alignment;
    int anchorHalves;  // the anchor's distance from the left in half widths
    int32_t y1, y2;
  };
  // size 100, distance 50: advance 150.
  const int32_t w = Width("abcd", 100, 8);
  ASSERT_GT(w, 0);
  const tCase cases[] = {
      {"abcd", ALIGN_BOTTOM_LEFT, 0, 2000 - TEXT_BOX_MARGIN, 2100 + TEXT_BOX_MARGIN},
      {"abcd", ALIGN_CENTER, 1, 1950 - TEXT_BOX_MARGIN, 2050 + TEXT_BOX_MARGIN},
      {"abcd", ALIGN_TOP_RIGHT, 2, 1900 - TEXT_BOX_MARGIN, 2000 + TEXT_BOX_MARGIN},
      {"ab\n\nabcd", ALIGN_BOTTOM_LEFT, 0, 2000 - TEXT_BOX_MARGIN, 2400 + TEXT_BOX_MARGIN},
  };
  for (const tCase& c : cases)
  {
    oText text;
    text.SetProperties(1000, 2000, 100, 8, TEXT_FONT_VECTOR, tRotation(), 21, QString::fromUtf8(c.string),
                       c.alignment);
    const int32_t x1 = 1000 - (c.anchorHalves == 1 ? w / 2 : c.anchorHalves == 2 ? w : 0);
    int32_t bx1 = 0, by1 = 0, bx2 = 0, by2 = 0;
    ASSERT_TRUE(text.GetTextBox(bx1, by1, bx2, by2)) << c.string;
    EXPECT_EQ(tRect(bx1, by1, bx2, by2), tRect(x1, c.y1, x1 + w, c.y2)) << c.string << " align " << c.alignment;
  }
  oText empty;
  int32_t a = 7, b = 7, cc = 7, d = 7;
  EXPECT_FALSE(empty.GetTextBox(a, b, cc, d));
  EXPECT_EQ(a, 7);
  EXPECT_TRUE(empty.GetBoundingRect().IsEmpty());
  EXPECT_EQ(empty.GetTransformedBoundingRect(), tRect(0, 0, 0, 0));
}

TEST(TextGeometry, LineBoxesStackFromTheLastLineAndShiftByAlignment)
{
  oText text;
  // size 300, distance 0: advance 300.
  text.SetProperties(0, 0, 300, 10, TEXT_FONT_VECTOR, tRotation(), 21, QStringLiteral("abc\nd"),
                     ALIGN_BOTTOM_RIGHT);
  text.SetLineDistance(0);
  const int32_t wide = Width("abc", 300, 10);
  const int32_t narrow = Width("d", 300, 10);
  ASSERT_GT(wide, narrow);
  tRect box;
  QVector<tRect> boxes;
  ASSERT_TRUE(text.GetLineBoxes(box, boxes, true));
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_EQ(boxes[0], tRect(-wide, 300, 0, 600));
  EXPECT_EQ(boxes[1], tRect(-narrow, 0, 0, 300)) << "the short last line is pushed to the right";
  EXPECT_EQ(box, tRect(-wide, 0, 0, 600));

  ASSERT_TRUE(text.GetLineBoxes(box, boxes, false));
  // Widened: size / 3 = 100 to the sides and below; above max(10*300/100*2 + 16256, 132).
  EXPECT_EQ(boxes[1], tRect(-narrow - 100, -100, 100, 300 + 16316));
  int32_t x1, y1, x2, y2;
  ASSERT_TRUE(text.GetOutlineBox(x1, y1, x2, y2));
  EXPECT_EQ(tRect(x1, y1, x2, y2), tRect(-wide - 100, -100, 100, 600 + 16316));
}

TEST(TextGeometry, BoundingRectIncludesTheOriginAndFollowsRotation)
{
  oText text;
  text.SetProperties(0, 0, 3 * MM, 8, TEXT_FONT_VECTOR, tRotation(), 21, QStringLiteral("abcdef"),
                     ALIGN_BOTTOM_LEFT);
  const int32_t w = Width("abcdef", 3 * MM, 8);
  const tRect plain = text.GetTransformedBoundingRect();
  EXPECT_EQ(plain, tRect(0, -TEXT_BOX_MARGIN, w, 3 * MM + TEXT_BOX_MARGIN));
  text.SetRotation(tRotation(1024));
  const tRect turned = text.GetTransformedBoundingRect();
  EXPECT_EQ(turned, tRect(-3 * MM - TEXT_BOX_MARGIN, 0, TEXT_BOX_MARGIN, w));
  const tRect bounding = text.GetBoundingRect();
  EXPECT_TRUE(bounding.ContainsPoint(-TEXT_ORIGIN_MARGIN, -TEXT_ORIGIN_MARGIN));
  EXPECT_TRUE(bounding.ContainsPoint(0, w));
}

// ---- changes ----

TEST(TextChanges, RatioChangesOnlyForVectorTexts)
{
  tTextFixture f;
  oText* text = NewText(f.box, QStringLiteral("t"));
  EXPECT_FALSE(text->ChangeRatio(20)) << "proportional font";
  EXPECT_EQ(text->GetRatio(), 8);
  text->SetFont(TEXT_FONT_VECTOR);
  EXPECT_TRUE(text->ChangeRatio(20));
  EXPECT_EQ(text->GetRatio(), 20);
  EXPECT_FALSE(text->ChangeRatio(20)) << "unchanged value";
}

TEST(TextChanges, EqualValuesChangeNothing)
{
  tTextFixture f;
  oText* text = NewText(f.box, QStringLiteral("t"));
  EXPECT_FALSE(text->ChangeText(QStringLiteral("t")));
  EXPECT_FALSE(text->ChangeSize(2 * MM));
  EXPECT_FALSE(text->ChangeLayer(21));
  EXPECT_FALSE(text->ChangeFont(TEXT_FONT_PROPORTIONAL));
  EXPECT_FALSE(text->ChangeAlign(ALIGN_BOTTOM_LEFT));
  EXPECT_FALSE(text->ChangeLineDistance(50));
  EXPECT_FALSE(text->ChangeLocked(false));
  EXPECT_FALSE(text->ChangeRotation(tRotation()));
  EXPECT_TRUE(text->ChangeText(QStringLiteral("u")));
  EXPECT_TRUE(text->ChangeRotation(tRotation(1024)));
  EXPECT_TRUE(text->ChangeLocked(true));
  EXPECT_EQ(text->GetText(), QStringLiteral("u"));
  EXPECT_EQ(text->GetRotation().Word(), 1024);
  EXPECT_TRUE(text->IsLocked());
}

TEST(TextChanges, LockedTextRefusesPlacementProperties)
{
  tTextFixture f;
  oText* text = NewText(f.box, QStringLiteral("t"));
  const int guarded[] = {PROP_LAYER, PROP_RATIO, PROP_FONT, PROP_ALIGN, PROP_ROTATION, PROP_POSITION,
                         PROP_GROUP_REFS};
  for (int id : guarded)
    EXPECT_TRUE(text->CanChangeProperty(id)) << id;
  text->SetLockedField(true);
  for (int id : guarded)
    EXPECT_FALSE(text->CanChangeProperty(id)) << id;
  EXPECT_TRUE(text->CanChangeProperty(PROP_SIZE));
  EXPECT_TRUE(text->CanChangeProperty(PROP_LINEDISTANCE));
  EXPECT_TRUE(text->CanChangeProperty(PROP_VALUE));
}

TEST(TextObject, DuplicateEqualAndExchange)
{
  tTextFixture f;
  oText* a = NewText(f.box, QStringLiteral("alpha"));
  a->SetProperties(MM, 2 * MM, 3 * MM, 12, TEXT_FONT_FIXED, tRotation(512), 22, QStringLiteral("alpha"),
                   ALIGN_CENTER);
  a->SetLineDistance(90);
  a->SetLockedField(true);
  std::unique_ptr<oAny> copy(a->Duplicate());
  ASSERT_NE(copy->AsText(), nullptr);
  EXPECT_TRUE(a->IsEqual(*copy));
  EXPECT_EQ(copy->GetParent(), f.box);

  oText* b = NewText(f.box, QStringLiteral("beta"));
  EXPECT_FALSE(a->IsEqual(*b));
  a->Exchange(*b);
  EXPECT_EQ(a->GetText(), QStringLiteral("beta"));
  EXPECT_TRUE(b->IsEqual(*copy));

  Standin::tLeaf leaf;
  EXPECT_FALSE(b->IsEqual(leaf));
  EXPECT_EQ(b->GetClassName(), QStringLiteral("Text"));
  EXPECT_EQ(b->GetPickCategory(), 384u);
}

// ---- selection and drawing ----

TEST(TextSelection, LockedTextIsNeverMarked)
{
  tTextFixture f;
  oText* text = NewText(f.box, QStringLiteral("t"));
  text->SetFlags(OBJ_PICK_CANDIDATE);
  EXPECT_TRUE(text->MarkForSelection(0, 0, 0, cBitSet(), false));
  text->ClearFlags(0xFFF);
  text->SetLockedField(true);
  text->SetFlags(OBJ_PICK_CANDIDATE);
  EXPECT_FALSE(text->MarkForSelection(0, 0, 0, cBitSet(), false));
  EXPECT_FALSE(text->HasFlags(OBJ_TRANSIENT_MARKS | OBJ_SELECTED));
}

TEST(TextSelection, AreaMarksByOrigin)
{
  tTextFixture f;
  oText* text = NewText(f.box, QStringLiteral("t"));
  text->SetPosition(5 * MM, 5 * MM);
  EXPECT_EQ(text->MarkInArea(tMarkArea(tRect(0, 0, 10 * MM, 10 * MM)), nullptr, 0), 1024u);
  EXPECT_TRUE(text->HasFlags(0x0F));
  EXPECT_EQ(text->MarkInArea(tMarkArea(tRect(0, 0, MM, MM)), nullptr, 0), 0u);
  EXPECT_FALSE(text->HasFlags(0x0F));
  oText* empty = NewText(f.box, QString());
  EXPECT_EQ(empty->MarkInArea(tMarkArea::Whole(), nullptr, 0), 0u);
}

TEST(TextDrawing, OriginMarkIsACrossOrAnXWhenLocked)
{
  oText text;
  text.SetSize(30);
  tLineDevice cross;
  text.DrawOrigin(&cross, 100, 200, 21);
  ASSERT_EQ(cross.lines.size(), 2u);
  EXPECT_EQ(cross.lines[0].x1, 85);
  EXPECT_EQ(cross.lines[0].y1, 200);
  EXPECT_EQ(cross.lines[1].y2, 215);

  text.SetLockedField(true);
  tLineDevice x;
  text.DrawOrigin(&x, 100, 200, 21);
  ASSERT_EQ(x.lines.size(), 2u);
  EXPECT_EQ(x.lines[0].x1, 90);
  EXPECT_EQ(x.lines[0].y1, 190);
  EXPECT_EQ(x.lines[0].x2, 110);
  EXPECT_EQ(x.lines[0].y2, 210);

  text.SetSize(10 * MM);
  tLineDevice big;
  text.SetLockedField(false);
  text.DrawOrigin(&big, 0, 0, 21);
  EXPECT_EQ(big.lines[0].x1, -TEXT_ORIGIN_MARGIN) << "half length at most 0.508 mm";
}

TEST(TextDrawing, DrawsTheShownTextOnVisibleLayersOnly)
{
  tTextFixture f;
  oText* text = NewText(f.box, QStringLiteral(">name"), 21);
  tLineDevice device;
  text->Draw(&device, nullptr, tTransform::Identity());
  ASSERT_EQ(device.texts.size(), 1);
  EXPECT_EQ(device.texts.first(), QStringLiteral("R1"));

  f.drawing.EditParameters().LayerAttributes().flags[21] = 0x03;
  text->Draw(&device, nullptr, tTransform::Identity());
  EXPECT_EQ(device.texts.size(), 1) << "a layer not fully visible draws nothing";

  oText* empty = NewText(f.box, QStringLiteral(">name!"), 22);
  empty->Draw(&device, nullptr, tTransform::Identity());
  EXPECT_EQ(device.texts.size(), 1) << "an empty shown text draws nothing";
}

// ---- decomposition, copy filter, property records ----

namespace
{
class tCollectingVisitor : public cDecomposer
{
public:
  bool Visit(oAny* object, const tTransform&) override
  {
    if (object->AsText())
    {
      ++texts;
      return acceptTexts;
    }
    if (const oWire* wire = object->AsWire())
      wires.push_back(*wire);
    return true;
  }
  bool acceptTexts = true;
  int texts = 0;
  std::vector<oWire> wires;
};
}  // namespace

TEST(TextDecomposition, StrokesOfTheVectorFontBecomeWiresOnTheTextLayer)
{
  tTextFixture f;
  oText* text = NewText(f.box, QStringLiteral("Io\nT"), LAYER_TOP);
  text->SetFont(TEXT_FONT_VECTOR);
  text->SetPosition(5 * MM, 7 * MM);
  text->SetAlignment(ALIGN_CENTER);
  tCollectingVisitor visitor;
  EXPECT_TRUE(text->Decompose(visitor, tTransform::Identity()));
  ASSERT_FALSE(visitor.wires.empty());
  // Every stroke lies in the text box, widened by half the stroke width.
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ASSERT_TRUE(text->GetTextBox(x1, y1, x2, y2));
  const int32_t width = 6 * 8128;  // 8 % of 2 mm (51200) in whole mils
  const tRect box(x1 - width, y1 - width, x2 + width, y2 + width);
  bool curved = false;
  int32_t lowest = INT32_MAX, highest = INT32_MIN;
  for (const oWire& wire : visitor.wires)
  {
    EXPECT_EQ(wire.GetLayer(), LAYER_TOP);
    EXPECT_EQ(wire.GetWidth(), width);
    EXPECT_TRUE(box.ContainsPoint(wire.X1(), wire.Y1())) << wire.X1() << " " << wire.Y1();
    EXPECT_TRUE(box.ContainsPoint(wire.X2(), wire.Y2())) << wire.X2() << " " << wire.Y2();
    curved = curved || wire.GetCurveDegrees() != 0;
    lowest = std::min({lowest, wire.Y1(), wire.Y2()});
    highest = std::max({highest, wire.Y1(), wire.Y2()});
  }
  EXPECT_TRUE(curved) << "the o is stroked with arcs";
  EXPECT_GT(highest - lowest, 2 * MM) << "two lines, one above the other";

  tCollectingVisitor mirrored;
  text->Decompose(mirrored, tTransform(tRotation(tRotation::MIRROR), 0, 0));
  ASSERT_FALSE(mirrored.wires.empty());
  EXPECT_EQ(mirrored.wires[0].GetLayer(), LAYER_BOTTOM) << "mirrored text strokes go to the partner layer";
  EXPECT_LT(mirrored.wires[0].X1(), 0) << "and lie mirrored";

  tCollectingVisitor refusing;
  refusing.acceptTexts = false;
  text->Decompose(refusing, tTransform::Identity());
  EXPECT_TRUE(refusing.wires.empty());
}

TEST(TextCopyFilter, LayerSetsAndOddAngles)
{
  struct tCase
  {
    int layer;
    uint16_t rotation;
    bool option1, option2, option3;
    bool passes;
  };
  const tCase cases[] = {
      {21, 0, false, false, false, false},   {94, 0, false, false, false, true},
      {94, 0, true, false, false, false},    {21, 0, true, false, false, true},
      {94, 512, false, false, false, true},  {94, 512, false, true, false, false},
      {94, 1024, false, true, false, true},  {120, 512, true, false, false, true},
  };
  for (const tCase& c : cases)
  {
    oText text;
    text.SetLayer(c.layer);
    text.SetRotation(tRotation(c.rotation));
    tCopyFilter filter;
    filter.option1 = c.option1;
    filter.option2 = c.option2;
    filter.option3 = c.option3;
    EXPECT_EQ(text.PassesCopyFilter(filter), c.passes) << c.layer << " " << c.rotation;
    EXPECT_EQ(filter.objectsLeftOut, !c.passes);
  }
}

TEST(TextProperties, RecordCarriesTheFieldsAndAppliesChanges)
{
  tTextFixture f;
  oText* text = NewText(f.box, QStringLiteral("abc"));
  text->SetFont(TEXT_FONT_VECTOR);
  tObjectProperties record;
  text->GetProperties(record);
  EXPECT_EQ(record.Value, QStringLiteral("abc"));
  EXPECT_EQ(record.Size, 2 * MM);
  EXPECT_EQ(record.Layer, 21);
  EXPECT_EQ(record.Font, TEXT_FONT_VECTOR);
  for (int id : {PROP_ALIGN, PROP_POSITION, PROP_FONT, PROP_LAYER, PROP_LINEDISTANCE, PROP_RATIO, PROP_ROTATION,
                 PROP_SIZE, PROP_LOCKED, PROP_VALUE})
    EXPECT_TRUE(record.Present.Contains(id)) << id;
  EXPECT_FALSE(record.Present.Contains(PROP_GROUP_REFS));

  record.Value = QStringLiteral("xyz");
  record.Size = 3 * MM;
  record.Ratio = 15;
  record.Align = ALIGN_CENTER;
  for (int id : {PROP_VALUE, PROP_SIZE, PROP_RATIO, PROP_ALIGN})
    record.Changed.Include(id);
  text->SetProperties(record);
  EXPECT_TRUE(record.Changed.IsEmpty());
  EXPECT_EQ(text->GetText(), QStringLiteral("xyz"));
  EXPECT_EQ(text->GetSize(), 3 * MM);
  EXPECT_EQ(text->GetRatio(), 15);
  EXPECT_EQ(text->GetAlignment(), ALIGN_CENTER);
}

TEST(TextFont, DevicesThatForceTheVectorFont)
{
  class tFontDevice : public AnyPlotDevice
  {
  public:
    int OutputKind() const override { return kind; }
    bool AlwaysVectorFont() const override { return forced; }
    int kind = 0;
    bool forced = false;
  };
  tTextFixture f;
  oText* text = NewText(f.box, QStringLiteral("t"));
  EXPECT_EQ(text->GetEffectiveFont(false), TEXT_FONT_PROPORTIONAL) << "no device";
  tFontDevice device;
  f.drawing.SetDevice(&device);
  const struct
  {
    int kind;
    bool forced;
    int font;
  } cases[] = {{0, false, TEXT_FONT_PROPORTIONAL}, {1, false, TEXT_FONT_PROPORTIONAL},
               {2, false, TEXT_FONT_PROPORTIONAL}, {3, false, TEXT_FONT_VECTOR},
               {0, true, TEXT_FONT_VECTOR}};
  for (const auto& c : cases)
  {
    device.kind = c.kind;
    device.forced = c.forced;
    EXPECT_EQ(text->GetEffectiveFont(false), c.font) << c.kind << " " << c.forced;
    EXPECT_EQ(text->GetEffectiveFont(true), TEXT_FONT_PROPORTIONAL);
  }
  device.kind = 3;
  EXPECT_TRUE(text->ChangeRatio(20)) << "a text plotted in the vector font takes a new ratio";
  AnyPlotDevice plain;
  f.drawing.SetDevice(&plain);
  EXPECT_EQ(text->GetEffectiveFont(false), TEXT_FONT_VECTOR) << "the base device is no screen";
  f.drawing.SetDevice(nullptr);
}

TEST(TextChanges, EachChangeIsOneUndoStep)
{
  TalvoTest::cStandInOwner owner;
  iDrawingOwner* window = &owner;
  cUndoHandler handler(window);
  owner.handler = &handler;

  const struct
  {
    const char* name;
    std::function<bool(oText*)> change;
  } cases[] = {
      {"text", [](oText* t) { return t->ChangeText(QStringLiteral("new")); }},
      {"size", [](oText* t) { return t->ChangeSize(5 * MM); }},
      {"layer", [](oText* t) { return t->ChangeLayer(95); }},
      {"font", [](oText* t) { return t->ChangeFont(TEXT_FONT_FIXED); }},
      {"align", [](oText* t) { return t->ChangeAlign(ALIGN_TOP_LEFT); }},
      {"distance", [](oText* t) { return t->ChangeLineDistance(120); }},
      {"locked", [](oText* t) { return t->ChangeLocked(true); }},
      {"rotation", [](oText* t) { return t->ChangeRotation(tRotation(tRotation::SPIN | 1024)); }},
      {"transform", [](oText* t) {
         t->Transform(tTransform(tRotation(tRotation::MIRROR), MM, 0), false);
         return true;
       }},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    tTextFixture f;
    f.drawing.SetOwnerDocument(window);
    oText* text = NewText(f.box, QStringLiteral("old"), LAYER_TOP);
    auto written = [text] {
      QString out;
      cXmlWriter writer(&out, false);
      text->WriteXml(writer);
      writer.flush();
      return out;
    };
    const QString before = written();
    f.drawing.StartUndoStep(QStringLiteral("Change"));
    EXPECT_TRUE(c.change(text));
    f.drawing.EndUndoStep(0);
    const QString after = written();
    EXPECT_NE(after, before);
    handler.Undo();
    EXPECT_EQ(written(), before);
    handler.Redo();
    EXPECT_EQ(written(), after);
    handler.Clear();
    f.drawing.SetOwnerDocument(nullptr);
  }
}

TEST(TextXml, SelectedOnlyWriterSkipsUnmarkedTexts)
{
  oText text;
  text.SetLayer(21);
  QString out;
  {
    cXmlWriter writer(&out, true);
    text.WriteXml(writer);
    writer.flush();
  }
  EXPECT_TRUE(out.isEmpty());
  text.SetFlags(0x1);
  {
    cXmlWriter writer(&out, true);
    text.WriteXml(writer);
    writer.flush();
  }
  EXPECT_TRUE(out.startsWith(QStringLiteral("<text ")));
}
