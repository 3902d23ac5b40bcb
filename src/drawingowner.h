// The window that shows a drawing.
//
// A drawing is shown by at most one window, its owner. The drawing, its undo
// handler and its objects reach that window only through this interface: the
// window's undo handler, its screen device and document view, the repaint of
// its device, the board-like switch, the editor signals of undo and redo and
// the dock panels of the editor window. A drawing without owner tells no
// window anything.
#pragma once

#include "documentif.h"

class AnyPlotDevice;
class DesignDocument;
class cUndoHandler;
class iDocumentView;
class oAny;
class oDrawing;
struct tRect;

class iDrawingOwner
{
public:
  virtual ~iDrawingOwner() = default;

  // The undo handler that records the changes of the shown drawing.
  virtual cUndoHandler* UndoHandler() = 0;
  // The drawing the window shows (null while it shows none).
  virtual oDrawing* ShownDrawing() = 0;
  // The device the window draws on; null while it has none.
  virtual AnyPlotDevice* ScreenDevice() = 0;
  // The window's view of the document, listed among the drawing's views.
  virtual iDocumentView* DocumentView() = 0;

  // Repaints the whole device.
  virtual void RefreshDevice() = 0;
  // Repaints a rectangle of the device (drawing coordinates).
  virtual void InvalidateRect(const tRect& rect) = 0;
  // The edited object became board-like (board or package) or not.
  virtual void SetBoardLike(bool boardLike) = 0;
  // The window drops every reference it holds to the object (a group that
  // goes).
  virtual void DropObjectReferences(oAny* object) = 0;
  // A board drawing came into the window: it becomes the current board
  // window.
  virtual void BecomeCurrentBoardWindow() = 0;

  // Undo and redo: the schematic editor switches to the sheet.
  virtual void ShowSheet(oAny* sheet) = 0;
  // Undo and redo: sheets were inserted (code 0), removed (1), moved (2) or
  // changed otherwise (4); a null sheet stands for the empty reference.
  virtual void SheetsReorganised(int code, const oAny* first, const oAny* second) = 0;
  // Undo and redo: the assembly variants changed.
  virtual void VariantsReorganised() = 0;
  // Undo and redo: an object changed in place; the side panel shows it anew.
  virtual void RefreshSidePanel() = 0;
  // An undo or redo step was taken in this window: the editor window brings
  // its controls up to date with the drawing.
  virtual void RefreshAfterUndoStep() = 0;
  // The state of the pairing of the shown drawing with its partner changed
  // (oProject::eAnnotationState): the editor window's annotation indicator
  // shows it. Nothing by default.
  virtual void AnnotationStateChanged(int state) { (void)state; }

  // ---- dock panels of the editor window (CreateDocumentPanels) ----
  // The kind of the editor window (eEditorWindowKind).
  virtual int EditorWindowKind() = 0;
  // Makes a panel of the kind for the document with the editor window as
  // parent; null when the panel cannot be made.
  virtual iDocumentView* CreatePanel(ePanelKind kind, DesignDocument* document) = 0;
  // Takes a panel into the editor window, which restores its saved place or
  // docks it and follows its visibility.
  virtual void AddPanel(iDocumentView* panel) = 0;
  // Connects the editor window's parameter changes to the design manager.
  virtual void ConnectParameterChanged(iDocumentView* designManager) = 0;
  // Puts a panel into the tab group of the first panel.
  virtual void TabifyPanels(iDocumentView* first, iDocumentView* panel) = 0;
};
