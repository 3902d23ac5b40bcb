// Drawings whose changes are recorded by a real undo handler: run a change as
// one undo step, undo and redo it, and compare the saved text byte for byte.
//
//   TalvoTest::tUndoDrawing f;                         // an empty drawing
//   f.drawing->SetContent(new oBoard(f.drawing.get()));
//   EXPECT_TRUE(f.UndoesAndRedoes([&] { ... the change ... }));
//
//   TalvoTest::tUndoRecording undo(*loaded.drawing);   // any drawing, for this scope
//   undo.Step([&] { ... });
//   undo.handler.Undo();
#pragma once

#include "drawingtext.h"

#include "o_drawin.h"
#include "standinowner.h"
#include "undo.h"

#include <gtest/gtest.h>

#include <QString>

#include <functional>
#include <memory>
#include <utility>

namespace TalvoTest
{
// For its lifetime the drawing belongs to a stand-in window whose undo
// handler records every change; afterwards the history is gone and the
// drawing has no window again. Nests: each recording has its own window.
class tUndoRecording
{
 public:
  explicit tUndoRecording(oDrawing& drawing) : drawing(drawing), handler(&owner)
  {
    owner.handler = &handler;
    owner.shown = &drawing;
    m_previousOwner = drawing.GetOwner();
    drawing.SetOwnerDocument(&owner);
  }
  ~tUndoRecording()
  {
    handler.Clear();
    drawing.SetOwnerDocument(m_previousOwner);
  }
  tUndoRecording(const tUndoRecording&) = delete;
  tUndoRecording& operator=(const tUndoRecording&) = delete;

  // Runs the change as one undo step (as a command does).
  void Step(const std::function<void()>& change, const QString& description = QStringLiteral("Change"))
  {
    drawing.StartUndoStep(description);
    change();
    drawing.EndUndoStep(0);
  }

  // The text that the byte-for-byte checks compare: the whole drawing as a
  // save writes it, unless a test sets another (e.g. one object's element).
  QString Text() const { return text ? text() : DrawingToText(drawing); }

  // Runs the change as one step, then checks that it changed the text, that
  // undo gives back the text before byte for byte, and redo the text after.
  ::testing::AssertionResult UndoesAndRedoes(const std::function<void()>& change,
                                             const QString& description = QStringLiteral("Change"))
  {
    const QString before = Text();
    Step(change, description);
    const QString after = Text();
    if (after == before)
      return ::testing::AssertionFailure() << "the change left the text as it was:\n" << before.toStdString();
    handler.Undo();
    const QString undone = Text();
    if (undone != before)
      return ::testing::AssertionFailure() << "undo gave\n" << undone.toStdString() << "\ninstead of\n"
                                           << before.toStdString();
    handler.Redo();
    const QString redone = Text();
    if (redone != after)
      return ::testing::AssertionFailure() << "redo gave\n" << redone.toStdString() << "\ninstead of\n"
                                           << after.toStdString();
    return ::testing::AssertionSuccess();
  }

  oDrawing& drawing;
  cStandInOwner owner;  // the window that shows the drawing meanwhile
  cUndoHandler handler;
  std::function<QString()> text;  // null: the whole drawing

 private:
  iDrawingOwner* m_previousOwner = nullptr;
};

// A drawing of its own (empty with the default board layers, or one loaded
// from design text) with a recording undo handler.
class tUndoDrawing
{
 public:
  tUndoDrawing() : tUndoDrawing(EmptyDrawing()) {}
  explicit tUndoDrawing(std::unique_ptr<oDrawing> loaded) : drawing(std::move(loaded)), undo(*drawing) {}
  // Loads the text (as DrawingFromText); a failed load fails the test and
  // gives an empty drawing.
  static std::unique_ptr<oDrawing> Load(const QString& text, const QString& fileName = QStringLiteral("test.brd"))
  {
    tLoadedDrawing loaded = DrawingFromText(text, fileName);
    if (loaded.drawing)
      return std::move(loaded.drawing);
    ADD_FAILURE() << "the drawing did not load: " << loaded.report.toStdString();
    return EmptyDrawing();
  }

  void Step(const std::function<void()>& change, const QString& description = QStringLiteral("Change"))
  {
    undo.Step(change, description);
  }
  ::testing::AssertionResult UndoesAndRedoes(const std::function<void()>& change,
                                             const QString& description = QStringLiteral("Change"))
  {
    return undo.UndoesAndRedoes(change, description);
  }
  QString Text() const { return undo.Text(); }
  cUndoHandler& Handler() { return undo.handler; }

  std::unique_ptr<oDrawing> drawing;
  tUndoRecording undo;

 private:
  static std::unique_ptr<oDrawing> EmptyDrawing()
  {
    std::unique_ptr<oDrawing> empty(new oDrawing(nullptr));
    empty->AddDefaultBoardLayers();
    return empty;
  }
};
}  // namespace TalvoTest
