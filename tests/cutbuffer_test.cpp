// The cut buffer through real drawings: the clipboard text of a copy, its
// reading back, and the statuses of unusable clipboard contents.
#include "cutbuffer.h"

#include "support/boarddrawing.h"
#include "support/drawingtext.h"

#include "o_group.h"
#include "o_symbol.h"
#include "o_wire.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace
{
oWire* AddWire(oBoard* board, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
  auto* wire = new oWire;
  wire->Set(x1, y1, x2, y2, 100, 1, WIRE_STYLE_CONTINUOUS);
  board->AddChild(wire);
  return wire;
}

class CutBufferTest : public ::testing::Test
{
protected:
  void SetUp() override { m_board = BoardObjects::NewBoardDrawing(m_drawing); }

  std::unique_ptr<oDrawing> m_drawing;
  oBoard* m_board = nullptr;
};

TEST_F(CutBufferTest, CopyWritesHeaderAndOnlyTheSelectedObjectsAndReadsBack)
{
  oWire* selected = AddWire(m_board, 3200000, 0, 6400000, 0);
  AddWire(m_board, 9600000, 320000, 12800000, 320000);
  selected->SetFlags(0x1);

  cCutBuffer writer;
  writer.WriteToClipboard(*m_drawing, 320000, -160000, 3);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_TRUE(data);
  ASSERT_TRUE(data->hasFormat(cCutBuffer::MimeType()));
  const QString text = QString::fromUtf8(data->data(cCutBuffer::MimeType()));
  EXPECT_TRUE(text.startsWith("<reference x=\"1\" y=\"-0.5\" m=\"3\">\n<?xml")) << text.left(80).toStdString();

  cCutBuffer reader;
  std::unique_ptr<oDrawing> pasted = reader.ReadFromClipboard(m_drawing.get());
  ASSERT_TRUE(pasted) << reader.GetErrorText().toStdString();
  EXPECT_FALSE(reader.HasError());
  EXPECT_EQ(reader.ReferenceX(), 320000);
  EXPECT_EQ(reader.ReferenceY(), -160000);
  EXPECT_EQ(reader.ReferenceModifiers(), 3u);
  const QString pastedText = TalvoTest::DrawingToText(*pasted);
  EXPECT_TRUE(pastedText.contains("x1=\"10\"")) << pastedText.toStdString();
  EXPECT_FALSE(pastedText.contains("x1=\"30\"")) << pastedText.toStdString();
}

TEST_F(CutBufferTest, ReferencePointIsTheSnappedCentreOrZero)
{
  cCutBuffer buffer;
  // No selection group, no object: (0, 0) with modifier 0.
  EXPECT_TRUE(buffer.ClipboardText(*m_drawing, 0, 0, 0).startsWith("<reference x=\"0\" y=\"0\" m=\"0\">\n"));
  buffer.WriteSelection(*m_drawing);
  EXPECT_EQ(buffer.ReferenceX(), 0);
  EXPECT_EQ(buffer.ReferenceY(), 0);
  buffer.WriteObject(*m_drawing, nullptr);
  EXPECT_EQ(buffer.ReferenceX(), 0);

  // A wire across the origin far smaller than a grid step has its centre
  // snapped to the origin.
  oWire* wire = AddWire(m_board, -3, -3, 4, 4);
  buffer.WriteObject(*m_drawing, wire);
  EXPECT_EQ(buffer.ReferenceX(), 0);
  EXPECT_EQ(buffer.ReferenceY(), 0);
  EXPECT_EQ(buffer.ReferenceModifiers(), 0u);
}

TEST_F(CutBufferTest, SelectionReferenceIsTheCentreOfTheSelectionGroupSnappedToTheGrid)
{
  m_drawing->SetTemporaryObject(new oGroup(m_board, true));
  // One inch = 8128000 units; the selection spans 0..2 inches by 0..1 inch,
  // shifted off the grid by 2000 units, which the snap takes back.
  AddWire(m_board, 2000, 2000, 8130000, 2000)->SetFlags(0x1);
  AddWire(m_board, 8130000, 8130000, 16258000, 8130000)->SetFlags(0x1);
  AddWire(m_board, 40640000, 40640000, 48768000, 40640000);  // not selected

  cCutBuffer buffer;
  buffer.WriteSelection(*m_drawing);
  EXPECT_EQ(buffer.ReferenceX(), 8128000);
  EXPECT_EQ(buffer.ReferenceY(), 4064000);
  EXPECT_EQ(buffer.ReferenceModifiers(), 0u);
}

struct tReadCase
{
  const char* name;
  QString text;
  bool isDrawing;
  bool symbolTarget;
  bool expectDrawing;
  int status;
  QString message;
};

TEST_F(CutBufferTest, ReadingTableOfClipboardContents)
{
  const QString document = TalvoTest::DrawingToText(*m_drawing);
  const tReadCase cases[] = {
      {"document without header", document, true, false, true, 0, ""},
      {"header after a blank is no header", " <reference x=\"1\" y=\"1\" m=\"1\">\n" + document, true, false, false, 3,
       "Error converting clipboard data!"},
      {"header with non-numbers", "<reference x=\"a\" y=\"b\" m=\"c\">\n" + document, true, false, true, 0, ""},
      {"not a design document", "hello", true, false, false, 3, "Error converting clipboard data!"},
      {"plain text into a board", "A1 B2", false, false, false, 1, "Clipboard buffer is empty!"},
      {"empty plain text into a symbol", "", false, true, false, 0, ""},
      {"plain text into a symbol", "A1 B2", false, true, false, 2, "Clipboard does not contain pin list data!"},
  };
  oSymbol symbol;
  for (const tReadCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    m_drawing->SetEditedObject(c.symbolTarget ? static_cast<oAny*>(&symbol) : m_board);
    cCutBuffer buffer;
    std::unique_ptr<oDrawing> drawing = buffer.ReadText(c.text, c.isDrawing, m_drawing.get());
    EXPECT_EQ(bool(drawing), c.expectDrawing);
    EXPECT_EQ(buffer.GetStatus(), c.status);
    EXPECT_EQ(buffer.HasError(), c.status != 0);
    EXPECT_EQ(buffer.GetErrorText(), c.message);
    EXPECT_EQ(buffer.ReferenceX(), 0);
    EXPECT_EQ(buffer.ReferenceModifiers(), 0u);
    EXPECT_EQ(buffer.GetPinList() != nullptr, c.symbolTarget && !c.text.isEmpty());
  }
  m_drawing->SetEditedObject(m_board);
}
}  // namespace
