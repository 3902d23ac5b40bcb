// The dock panels an editor window shows for a document.
//
// The document interface itself (the views of a document, its observers)
// is DesignDocument, the second base of every drawing (o_drawin.h). This
// module decides which panels an editor window gets for a document, in which
// order, and how they are attached; the panels and the window are made by
// the design-manager, property-inspector and editor-window subsystems, which
// register their factories here. A panel whose factory is not registered is
// not made.
#pragma once

#include <QVector>

#include <functional>

class DesignDocument;
class QMainWindow;
class iDocumentView;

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

struct tDocumentPanelServices
{
  // The kind of an editor window (the window's kind number).
  std::function<int(QMainWindow* window)> windowKind;
  // Makes a panel of the kind for the document with the window as parent;
  // null when the panel cannot be made.
  std::function<iDocumentView*(ePanelKind kind, DesignDocument* document, QMainWindow* window)> createPanel;
  // Hands a panel to the window, which restores its saved place or docks it
  // and follows its visibility.
  std::function<void(QMainWindow* window, iDocumentView* panel)> addPanelToWindow;
  // Connects the window's ParameterChanged signal to the design-manager
  // panel's ParameterChanged signal.
  std::function<void(QMainWindow* window, iDocumentView* designManager)> connectParameterChanged;
  // Puts a panel into the tab group of the first panel.
  std::function<void(QMainWindow* window, iDocumentView* first, iDocumentView* panel)> tabifyPanels;
};

tDocumentPanelServices& DocumentPanelServices();

// The panels of a window kind, in the order they are made: board editor
// design manager, inspector, selection filter; library editor inspector,
// selection filter; schematic editor sheets, inspector, selection filter,
// design manager; no panels for other kinds.
QVector<ePanelKind> PanelsForWindowKind(int kind);

// Makes the panels of the window for the document: each panel is made, added
// to the document's views and handed to the window; the design manager is
// connected to the window's parameter changes; every further panel is
// tabified with the first. Answers the number of panels made.
int CreateDocumentPanels(DesignDocument* document, QMainWindow* window);

// Makes CreateDocumentPanels the panel maker of every drawing
// (DesignDocument::CreatePanels).
void InstallDocumentPanels();
