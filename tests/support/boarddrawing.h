// What the tests of the board objects (elements, attribute texts, contact
// references, board groups ...) share: an empty board drawing and a library
// on its board.
//
//   board = BoardObjects::NewBoardDrawing(drawing);
//   library = BoardObjects::AddLibrary(board);
#pragma once

#include "o_board.h"
#include "o_drawin.h"
#include "o_library.h"

#include <QString>

#include <memory>

namespace BoardObjects
{
// A new drawing with the default board layers and an empty board as its
// content; answers the board (owned by the drawing).
inline oBoard* NewBoardDrawing(std::unique_ptr<oDrawing>& drawing)
{
  drawing.reset(new oDrawing(nullptr));
  drawing->AddDefaultBoardLayers();
  oBoard* board = new oBoard(drawing.get());
  drawing->SetContent(board);
  return board;
}

// A new empty library of the board with the id name (owned by the board).
inline oLibrary* AddLibrary(oBoard* board, const QString& name = QStringLiteral("lib"))
{
  oLibrary* library = new oLibrary(board);
  library->SetLibraryId(tLibraryId(QString(), name));
  board->AddChild(library);
  return library;
}
}  // namespace BoardObjects
