// Round trips of drawings in memory, without a window: load a drawing from
// design-file text and write it back to text exactly as a save would.
//
//   TalvoTest::tLoadedDrawing loaded = TalvoTest::DrawingFromText(text, "x.brd");
//   ASSERT_TRUE(loaded.drawing) << loaded.report.toStdString();
//   EXPECT_EQ(TalvoTest::DrawingToText(*loaded.drawing), text);
#pragma once

#include "drawingfiles.h"
#include "o_drawin.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>

namespace TalvoTest
{
struct tLoadedDrawing
{
  std::unique_ptr<oDrawing> drawing;  // null when the load failed
  QString report;                     // the reading report ("" when clean)
};

// Loads as the programs load a design text (LoadDrawingFromText): the file
// name names the drawing and heads the report.
inline tLoadedDrawing DrawingFromText(const QString& text, const QString& fileName = QStringLiteral("test.brd"))
{
  tLoadedDrawing loaded;
  loaded.drawing = LoadDrawingFromText(fileName, text, &loaded.report);
  return loaded;
}

// The saved text of a new drawing of the kind (oDrawing::eKind).
inline QByteArray NewDrawingText(int kind)
{
  oDrawing drawing;
  drawing.InitNewDrawing(QStringLiteral("x"), kind);
  return drawing.ToXmlString().toUtf8();
}

// The whole document as a save writes it.
inline QString DrawingToText(const oDrawing& drawing)
{
  return drawing.ToXmlString();
}

// Loads the text and writes it again; a null text when the load failed (the
// report tells why).
inline QString RoundTripText(const QString& text, QString* report = nullptr,
                             const QString& fileName = QStringLiteral("test.brd"))
{
  tLoadedDrawing loaded = DrawingFromText(text, fileName);
  if (report)
    *report = loaded.report;
  return loaded.drawing ? DrawingToText(*loaded.drawing) : QString();
}
// Loads a hand-written design file below tests/data (e.g.
// "queryfilter/filters.brd") as the programs load it; a failed load fails the
// test with the report and gives null.
inline std::unique_ptr<oDrawing> LoadDataDrawing(const QString& relativePath)
{
  const QString path = QStringLiteral(TALVO_TEST_DATA_DIR "/") + relativePath;
  tLoadedDrawing loaded = DrawingFromText(QString::fromUtf8(ReadFile(path)), relativePath.section('/', -1));
  EXPECT_TRUE(loaded.drawing) << path.toStdString() << ": " << loaded.report.toStdString();
  return std::move(loaded.drawing);
}
}  // namespace TalvoTest
