// The dock panels an editor window shows for a document.
//
// The document interface itself (the views of a document, its observers)
// is DesignDocument, the second base of every drawing (o_drawin.h). This
// module decides which panels an editor window gets for a document, in which
// order, and how they are attached; the editor window makes and docks them
// through the drawing's owner interface (drawingowner.h).
#pragma once

#include <QVector>

class DesignDocument;
class iDocumentView;
class iDrawingOwner;

// Editor window kinds that get panels.
enum eEditorWindowKind
{
  EDITOR_KIND_BOARD = 0,
  EDITOR_KIND_LIBRARY = 4,
  EDITOR_KIND_SCHEMATIC = 5
};

// The dock panels, in the names of their classes.
enum ePanelKind
{
  PANEL_DESIGN_MANAGER,    // DocumentDesignManagerView
  PANEL_OBJECT_INSPECTOR,  // cDocumentObjectInspectorView
  PANEL_SELECTION_FILTER,  // cDocumentSelectionFilterView
  PANEL_SHEETS             // cDocumentSheetsView
};

// The panels of a window kind, in the order they are made: board editor
// design manager, inspector, selection filter; library editor inspector,
// selection filter; schematic editor sheets, inspector, selection filter,
// design manager; no panels for other kinds.
QVector<ePanelKind> PanelsForWindowKind(int kind);

// Makes the panels of the window for the document: each panel is made, added
// to the document's views and handed to the window; the design manager is
// connected to the window's parameter changes; every further panel is
// tabified with the first. Answers the number of panels made (0 without
// document or window).
int CreateDocumentPanels(DesignDocument* document, iDrawingOwner* window);
