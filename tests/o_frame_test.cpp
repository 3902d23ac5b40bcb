// Frames: the <frame> element both ways, corners and border strips, the
// lines and labels of a rendered frame, the column and row grid, selection
// and decomposition.

#include "o_frame.h"

#include "decomposer.h"
#include "o_drawin.h"
#include "o_text.h"
#include "o_wire.h"
#include "objectproperties.h"
#include "parsexml.h"
#include "picklist.h"
#include "anyplotdevice.h"
#include "settings.h"
#include "plainobjects.h"
#include "standinobjects.h"
#include "undo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

extern "C" {
int talvo_test_app_kind = 1;
}

namespace
{
constexpr int32_t MM = 320000;
constexpr int32_t B = FRAME_BORDER_WIDTH;

using tFixture = PlainObjects::tShownLayers;

using PlainObjects::Written;

struct tReadResult
{
  oFrame* frame = nullptr;  // owned by the container
  QStringList warnings;
  bool error = false;
  QString errorText;
  QString written;
};

tReadResult ReadOne(oAny* owner, const QString& element)
{
  const PlainObjects::tReadElement r = PlainObjects::ReadElement(owner, element, ReadFrameXml);
  return {r.object ? r.object->AsFrame() : nullptr, r.warnings, r.error, r.errorText, r.written};
}

// What a frame draws on a device.
class tRecordingDevice : public AnyPlotDevice
{
public:
  struct tLine
  {
    tPoint a, b;
    int32_t width;
    int layer;
  };
  struct tLabel
  {
    tPoint at;
    QString text;
    int32_t size;
    int alignment;
    uint16_t rotation;
  };
  void WideLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width, int layer) override
  {
    lines.push_back({tPoint{x1, y1}, tPoint{x2, y2}, width, layer});
  }
  void ColoredText(int32_t size, int, int, const tTransform& placement, const QString& text, int, int alignment, int,
                   const QColor&) override
  {
    labels.push_back({tPoint{placement.TranslationX(), placement.TranslationY()}, text, size, alignment,
                      placement.Rotation().Word()});
  }
  int LinesOfWidth(int32_t width) const
  {
    return int(std::count_if(lines.begin(), lines.end(), [width](const tLine& l) { return l.width == width; }));
  }
  std::vector<tLine> lines;
  std::vector<tLabel> labels;
};

// A frame of 100 x 80 mm at the origin.
void MakeFrame(oFrame& frame, int columns, int rows, int borderMask = 15)
{
  frame.Set(0, 0, 100 * MM, 80 * MM, 94, columns, rows, borderMask);
}

// Labels of a strip in drawing order: those whose x (or y) lies in the range.
QStringList LabelsWhere(const tRecordingDevice& device, const std::function<bool(tPoint)>& where)
{
  QStringList texts;
  for (const auto& label : device.labels)
    if (where(label.at))
      texts << label.text;
  return texts;
}

// ---- XML ----

TEST(FrameXml, RoundTripsByteForByte)
{
  const char* const elements[] = {
      "<frame x1=\"0\" y1=\"0\" x2=\"100\" y2=\"80\" columns=\"4\" rows=\"3\" layer=\"94\"/>\n",
      "<frame x1=\"-10\" y1=\"0\" x2=\"10\" y2=\"5.5\" locked=\"yes\" columns=\"-127\" rows=\"-26\" layer=\"51\" "
      "border-left=\"no\" border-top=\"no\" border-right=\"no\" border-bottom=\"no\"/>\n",
      "<frame x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" columns=\"0\" rows=\"0\" layer=\"94\" border-top=\"no\"/>\n",
  };
  for (const char* element : elements)
  {
    tFixture f;
    const tReadResult r = ReadOne(f.box, QString::fromUtf8(element));
    EXPECT_FALSE(r.error) << element << r.errorText.toStdString();
    EXPECT_TRUE(r.warnings.isEmpty()) << element << r.warnings.join('|').toStdString();
    EXPECT_EQ(r.written.toStdString(), std::string(element));
  }
}

TEST(FrameXml, BorderTopOffWritesOnlyThatBorder)
{
  oFrame frame;
  MakeFrame(frame, 2, 2, 15 & ~FRAME_BORDER_TOP);
  EXPECT_EQ(Written(frame).toStdString(),
            "<frame x1=\"0\" y1=\"0\" x2=\"100\" y2=\"80\" columns=\"2\" rows=\"2\" layer=\"94\" "
            "border-top=\"no\"/>\n");
}

TEST(FrameXml, OutOfRangeCountsAndBadValuesWarn)
{
  const struct
  {
    const char* attribute;
    const char* warning;
  } cases[] = {
      {"columns=\"128\"", "invalid value '128' for attribute 'columns' in tag <frame>"},
      {"columns=\"-128\"", "invalid value '-128' for attribute 'columns'"},
      {"rows=\"27\"", "invalid value '27' for attribute 'rows'"},
      {"rows=\"-27\"", "invalid value '-27' for attribute 'rows'"},
      {"border-left=\"off\"", "invalid value 'off' for attribute 'border-left'"},
      {"title=\"x\"", "unknown attribute 'title' in tag <frame>"},
  };
  for (const auto& c : cases)
  {
    tFixture f;
    const tReadResult r = ReadOne(
        f.box, QStringLiteral("<frame x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" %1 layer=\"94\"/>").arg(c.attribute));
    ASSERT_NE(r.frame, nullptr) << c.attribute;
    ASSERT_EQ(r.warnings.size(), 1) << c.attribute;
    EXPECT_TRUE(r.warnings.first().contains(QString::fromUtf8(c.warning))) << r.warnings.first().toStdString();
    EXPECT_EQ(r.frame->GetColumns(), 0);
    EXPECT_EQ(r.frame->GetRows(), 0);
    EXPECT_EQ(r.frame->GetBorderMask(), 15);
  }
}

TEST(FrameXml, MissingOrUnusableLayerStopsReading)
{
  for (const char* element : {"<frame x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" columns=\"1\" rows=\"1\"/>",
                              "<frame x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\" layer=\"222\"/>"})
  {
    tFixture f;
    const tReadResult r = ReadOne(f.box, QString::fromUtf8(element));
    EXPECT_TRUE(r.error) << element;
    EXPECT_EQ(r.frame, nullptr);
    EXPECT_TRUE(r.errorText.contains(QStringLiteral("invalid/missing attribute 'layer' in tag <frame>")))
        << r.errorText.toStdString();
  }
}

// ---- corners ----

TEST(FrameCorners, OnlyTheBottomBorder)
{
  oFrame frame;
  MakeFrame(frame, 3, 2, FRAME_BORDER_BOTTOM);
  oFrame::tCorners outer, inner;
  frame.GetCorners(tTransform(), &outer, &inner);
  EXPECT_EQ(inner[2], outer[2]);
  EXPECT_EQ(inner[3], outer[3]);
  EXPECT_EQ(inner[0], (tPoint{0, B}));
  EXPECT_EQ(inner[1], (tPoint{100 * MM, B}));

  tRecordingDevice device;
  frame.Render(nullptr, &device, tTransform());
  // The inner line of the bottom strip runs from the outer left to the outer
  // right edge; only the bottom strip is divided and labelled.
  const auto innerLine = std::find_if(device.lines.begin(), device.lines.end(), [](const auto& l) {
    return l.width == FRAME_INNER_LINE_WIDTH && l.a.y == B && l.b.y == B;
  });
  ASSERT_NE(innerLine, device.lines.end());
  EXPECT_EQ(std::min(innerLine->a.x, innerLine->b.x), 0);
  EXPECT_EQ(std::max(innerLine->a.x, innerLine->b.x), 100 * MM);
  EXPECT_EQ(device.LinesOfWidth(FRAME_OUTER_LINE_WIDTH), 4);
  EXPECT_EQ(device.LinesOfWidth(FRAME_INNER_LINE_WIDTH), 1 + 2) << "one inner line and two divisions";
  EXPECT_EQ(LabelsWhere(device, [](tPoint) { return true; }), (QStringList{"1", "2", "3"}));
}

TEST(FrameCorners, PartialMarksMoveOnlyTheGrabbedEdges)
{
  oFrame frame;
  MakeFrame(frame, 0, 0);
  frame.SetFlags(0xC0);  // x2
  oFrame::tCorners outer;
  frame.GetCorners(tTransform(tRotation(), 10 * MM, 5 * MM), &outer, nullptr);
  EXPECT_EQ(outer[0], (tPoint{0, 0}));
  EXPECT_EQ(outer[2], (tPoint{110 * MM, 80 * MM}));
  frame.GetCorners(tTransform(tRotation(), -100 * MM, 0), &outer, nullptr);
  EXPECT_EQ(outer[2], (tPoint{100 * MM, 80 * MM})) << "a degenerate result keeps the stored corners";
  int32_t x = 0, y = 0;
  frame.GetReferencePoint(x, y);
  EXPECT_EQ(x, 100 * MM);
  EXPECT_EQ(y, 40 * MM);
}

// ---- rendering ----

TEST(FrameRender, NoDivisionsDrawsOuterAndInnerLinesOnly)
{
  oFrame frame;
  MakeFrame(frame, 0, 0);
  tRecordingDevice device;
  frame.Render(nullptr, &device, tTransform());
  EXPECT_EQ(device.LinesOfWidth(FRAME_OUTER_LINE_WIDTH), 4);
  EXPECT_EQ(device.LinesOfWidth(FRAME_INNER_LINE_WIDTH), 4);
  EXPECT_TRUE(device.labels.empty());
}

TEST(FrameRender, NegativeCountsNumberFromTheOtherSide)
{
  oFrame frame;
  MakeFrame(frame, -3, -4);
  tRecordingDevice device;
  frame.Render(nullptr, &device, tTransform());
  // Left strip, top to bottom (labels come in that order).
  EXPECT_EQ(LabelsWhere(device, [](tPoint p) { return p.x < B; }), (QStringList{"D", "C", "B", "A"}));
  // Bottom strip, left to right.
  EXPECT_EQ(LabelsWhere(device, [](tPoint p) { return p.y < B && p.x > B; }), (QStringList{"3", "2", "1"}));
  ASSERT_FALSE(device.labels.empty());
  EXPECT_EQ(device.labels[0].size, FRAME_TEXT_SIZE);
  EXPECT_EQ(device.labels[0].alignment, 4);
  // Row labels sit in the middle of their strip and row.
  const int32_t rowHeight = (80 * MM - 2 * B) / 4;
  EXPECT_EQ(device.labels[0].at, (tPoint{B / 2, 80 * MM - B - rowHeight + rowHeight / 2}));
  // 2 x 3 row divisions, 2 x 2 column divisions, 4 inner lines.
  EXPECT_EQ(device.LinesOfWidth(FRAME_INNER_LINE_WIDTH), 6 + 4 + 4);
}

TEST(FrameRender, QuarterTurnLettersColumnsAndMirrorReversesNumbering)
{
  oFrame frame;
  MakeFrame(frame, 3, 2);
  {
    tRecordingDevice device;
    frame.Render(nullptr, &device, tTransform(tRotation(1024), 0, 0));
    // Turned: the frame spans x -80..0 and y 0..100. The former rows now
    // divide the bottom strip and keep their letters in their old order, the
    // former columns divide the left strip as numbers counted from the top
    // down, as they read on the turned sheet.
    EXPECT_EQ(LabelsWhere(device, [](tPoint p) { return p.y < B && p.x > -80 * MM + B; }),
              (QStringList{"A", "B"}));
    EXPECT_EQ(LabelsWhere(device, [](tPoint p) { return p.x < -80 * MM + B; }), (QStringList{"3", "2", "1"}));
    EXPECT_EQ(device.labels[0].rotation, 1024) << "labels turn with the placement";
  }
  {
    tRecordingDevice device;
    frame.SetLayer(21);
    frame.Render(nullptr, &device, tTransform(tRotation(tRotation::MIRROR), 0, 0));
    EXPECT_EQ(LabelsWhere(device, [](tPoint p) { return p.y < B && p.x > -100 * MM + B; }),
              (QStringList{"3", "2", "1"}));
    ASSERT_FALSE(device.lines.empty());
    EXPECT_EQ(device.lines[0].layer, 22) << "mirrored to the partner layer";
  }
}

TEST(FrameRender, SmallFrameIsItsOuterRectangleOnly)
{
  oFrame frame;
  frame.Set(0, 0, 2 * B, 50 * MM, 94, 4, 4, 15);
  tRecordingDevice device;
  frame.Render(nullptr, &device, tTransform());
  EXPECT_EQ(device.lines.size(), 4u);
  EXPECT_TRUE(device.labels.empty());
}

TEST(FrameRender, DrawHonoursLayerDisplayAndLock)
{
  tFixture f;
  oFrame* frame = new oFrame(f.box);
  MakeFrame(*frame, 1, 1);
  f.box->AddChild(frame);
  tRecordingDevice device;
  frame->SetLockedField(true);
  frame->Draw(&device, &f.drawing.EditParameters(), tTransform(tRotation(), 7 * MM, 0));
  ASSERT_FALSE(device.lines.empty());
  EXPECT_EQ(device.lines[0].a.x, 0) << "a locked frame ignores the transformation";
  device.lines.clear();
  f.drawing.EditParameters().LayerAttributes().flags[94] = 0x01;
  frame->Draw(&device, &f.drawing.EditParameters(), tTransform());
  EXPECT_TRUE(device.lines.empty());
}

TEST(FrameRender, DecompositionVisitsTheFrameThenWiresThenTexts)
{
  struct tVisitor : cDecomposer
  {
    bool Visit(oAny* object, const tTransform&) override
    {
      if (object->AsFrame())
        order += 'F';
      else if (const oWire* wire = object->AsWire())
      {
        order += 'W';
        EXPECT_EQ(wire->GetParent(), frame);
      }
      else if (object->AsText())
        order += 'T';
      return descend;
    }
    QString order;
    const oAny* frame = nullptr;
    bool descend = true;
  } visitor;
  oFrame frame;
  MakeFrame(frame, 1, 1, FRAME_BORDER_LEFT);
  visitor.frame = &frame;
  EXPECT_TRUE(frame.Decompose(visitor, tTransform()));
  EXPECT_EQ(visitor.order, QStringLiteral("FWWWWWT")) << "4 outer lines, 1 inner line, 1 label";

  visitor.order.clear();
  visitor.descend = false;
  EXPECT_FALSE(frame.Decompose(visitor, tTransform()));
  EXPECT_EQ(visitor.order, QStringLiteral("F"));
}

// ---- the grid ----

TEST(FrameGrid, LocatesColumnsAndRows)
{
  oFrame frame;
  // Inner width 100 - 2 x 3.81 mm, not a multiple of 7 columns.
  MakeFrame(frame, 7, 4);
  const tFrameGrid grid(frame, tRotation(), tPoint{0, 0});
  const int32_t right = 100 * MM - B, top = 80 * MM - B;
  const struct
  {
    int32_t x, y;
    int column, row;
  } cases[] = {
      {right - 1, top - 1, 7, 1},      // last column, never one more
      {right, B, 7, 4},
      {-5 * MM, 90 * MM, 1, 1},        // left of and above the frame
      {200 * MM, -5 * MM, 7, 4},       // right of and below it
      {B + grid.ColumnWidth(), top - grid.RowHeight(), 2, 2},
  };
  for (const auto& c : cases)
  {
    int column = 0, row = 0;
    grid.Locate(c.x, c.y, column, row);
    EXPECT_EQ(column, c.column) << c.x << "," << c.y;
    EXPECT_EQ(row, c.row) << c.x << "," << c.y;
  }
}

TEST(FrameGrid, NegativeCountsAndPlacements)
{
  oFrame frame;
  MakeFrame(frame, -5, -4);
  {
    const tFrameGrid grid(frame, tRotation(), tPoint{0, 0});
    int column = 0, row = 0;
    grid.Locate(B + 1, 80 * MM - B - 1, column, row);
    EXPECT_EQ(column, 5);
    EXPECT_EQ(row, 4);
  }
  {
    // Placed turned by a quarter at (200, 0): the frame's own (x, y) lies at
    // (200 - y, x).
    const tFrameGrid grid(frame, tRotation(1024), tPoint{200 * MM, 0});
    int column = 0, row = 0;
    grid.Locate(200 * MM - (80 * MM - B - 1), B + 1, column, row);
    EXPECT_EQ(column, 5);
    EXPECT_EQ(row, 4);
  }
  oFrame plain;
  MakeFrame(plain, 0, 0);
  const tFrameGrid grid(plain, tRotation(), tPoint{0, 0});
  int column = -1, row = -1;
  grid.Locate(-MM, -MM, column, row);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(row, 0);
}

// ---- selection, picking, changes ----

TEST(FrameSelection, CornersEdgesAndPicking)
{
  oFrame frame;
  MakeFrame(frame, 1, 1);
  EXPECT_EQ(frame.MarkInArea(tMarkArea(tRect(50 * MM, -MM, 110 * MM, 90 * MM)), nullptr, 0), 1024u);
  EXPECT_EQ(frame.GetFlags() & 0xF, 0x2u | 0x4u);

  frame.ClearFlags(0xFFF);
  frame.SetFlags(OBJ_PICK_CANDIDATE);
  uint8_t answer = 0;
  EXPECT_TRUE(frame.MarkForSelectionAnswer(0, 79 * MM, 0x4000000, false, &answer));
  EXPECT_EQ(frame.GetFlags() & 0xF0, 0xB0u) << "x1 and y2";
  EXPECT_EQ(answer, 1);

  cPickList list;
  list.SetSearch(50 * MM, 70 * MM, 0, cPickList::kNoDistance);
  frame.Pick(50 * MM, 70 * MM, list);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Distance(0), 10 * MM);
  EXPECT_EQ(frame.GetBoundingRect(), tRect(-FRAME_OUTER_LINE_WIDTH, -FRAME_OUTER_LINE_WIDTH,
                                           100 * MM + FRAME_OUTER_LINE_WIDTH, 80 * MM + FRAME_OUTER_LINE_WIDTH));
}


TEST(FrameChanges, EachChangeIsOneUndoStep)
{
  const struct
  {
    const char* name;
    std::function<void(oFrame*)> change;
  } cases[] = {
      {"columns", [](oFrame* f) { f->ChangeColumns(-9); }},
      {"rows", [](oFrame* f) { f->ChangeRows(5); }},
      {"border", [](oFrame* f) { f->ChangeBorder(FRAME_BORDER_LEFT); }},
      {"layer", [](oFrame* f) { f->ChangeLayer(51); }},
      {"locked", [](oFrame* f) { f->ChangeLocked(true); }},
      {"transform", [](oFrame* f) { f->Transform(tTransform(tRotation(1024), 0, 0), false); }},
      {"properties", [](oFrame* f) {
         tObjectProperties record;
         f->GetProperties(record);
         record.Columns = 12;
         record.Border = 0;
         record.DeltaX = -MM;
         record.Changed.Include(PROP_COLUMNS);
         record.Changed.Include(PROP_BORDER);
         record.Changed.Include(PROP_POSITION);
         EXPECT_TRUE(f->SetProperties(record));
       }},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    PlainObjects::tShownLayersWithUndo f;
    oFrame* frame = new oFrame(f.box);
    MakeFrame(*frame, 3, 2);
    f.box->AddChild(frame);
    const QString before = Written(*frame);
    f.drawing.StartUndoStep(QStringLiteral("Change"));
    c.change(frame);
    f.drawing.EndUndoStep(0);
    const QString after = Written(*frame);
    EXPECT_NE(after, before);
    f.handler.Undo();
    EXPECT_EQ(Written(*frame), before);
    f.handler.Redo();
    EXPECT_EQ(Written(*frame), after);
  }
}

TEST(FrameChanges, CountsOutsideTheFileRangeAreRefused)
{
  oFrame frame;
  MakeFrame(frame, 1, 1);
  EXPECT_FALSE(frame.ChangeColumns(128));
  EXPECT_FALSE(frame.ChangeColumns(-200));
  EXPECT_FALSE(frame.ChangeRows(27));
  EXPECT_EQ(frame.GetColumns(), 1);
  EXPECT_EQ(frame.GetRows(), 1);
  EXPECT_TRUE(frame.ChangeColumns(-127));
  EXPECT_TRUE(frame.ChangeRows(26));
  EXPECT_EQ(frame.GetColumns(), -127);
  EXPECT_EQ(frame.GetRows(), 26);
}

TEST(FrameChanges, LockedFrameRefusesChangesAndTransformPointsMirrors)
{
  oFrame frame;
  MakeFrame(frame, 1, 1);
  for (int id : {PROP_LAYER, PROP_COLUMNS, PROP_ROWS, PROP_BORDER, PROP_POSITION, PROP_POSITION2, PROP_GROUP_REFS})
    EXPECT_TRUE(frame.CanChangeProperty(id)) << id;
  frame.SetLockedField(true);
  for (int id : {PROP_LAYER, PROP_COLUMNS, PROP_ROWS, PROP_BORDER, PROP_POSITION, PROP_POSITION2, PROP_GROUP_REFS})
    EXPECT_FALSE(frame.CanChangeProperty(id)) << id;

  frame.SetLayer(21);
  frame.TransformPoints(tTransform(tRotation(tRotation::MIRROR), 0, 0));
  EXPECT_EQ(frame.X1(), 0);
  EXPECT_EQ(frame.X2(), -100 * MM) << "left unordered";
  EXPECT_EQ(frame.GetLayer(), 22);
  oFrame::tCorners outer;
  frame.GetCorners(tTransform(), &outer, nullptr);
  EXPECT_EQ(outer[0], (tPoint{-100 * MM, 0})) << "read back ordered";
}

TEST(FrameChanges, EqualityAndCopyFilter)
{
  oFrame a;
  MakeFrame(a, 2, 2);
  std::unique_ptr<oAny> copy(a.Duplicate());
  EXPECT_TRUE(a.IsEqual(*copy));
  copy->AsFrame()->SetLockedField(true);
  EXPECT_TRUE(a.IsEqual(*copy));
  copy->AsFrame()->SetBorderMask(7);
  EXPECT_FALSE(a.IsEqual(*copy));

  tCopyFilter toBoard;
  toBoard.option1 = true;
  EXPECT_FALSE(a.PassesCopyFilter(toBoard)) << "layer 94 stays out of a board";
  tCopyFilter toSheet;
  toSheet.option2 = true;
  EXPECT_TRUE(a.PassesCopyFilter(toSheet));
}
}  // namespace
