#include "documentif.h"

#include "drawingowner.h"
#include "o_drawin.h"

QVector<ePanelKind> PanelsForWindowKind(int kind)
{
  switch (kind)
  {
  case EDITOR_KIND_BOARD:
    return {PANEL_DESIGN_MANAGER, PANEL_OBJECT_INSPECTOR, PANEL_SELECTION_FILTER};
  case EDITOR_KIND_LIBRARY:
    return {PANEL_OBJECT_INSPECTOR, PANEL_SELECTION_FILTER};
  case EDITOR_KIND_SCHEMATIC:
    return {PANEL_SHEETS, PANEL_OBJECT_INSPECTOR, PANEL_SELECTION_FILTER, PANEL_DESIGN_MANAGER};
  default:
    return {};
  }
}

int CreateDocumentPanels(DesignDocument* document, iDrawingOwner* window)
{
  if (!document || !window)
    return 0;
  QVector<iDocumentView*> panels;
  for (ePanelKind kind : PanelsForWindowKind(window->EditorWindowKind()))
  {
    iDocumentView* panel = window->CreatePanel(kind, document);
    if (!panel)
      continue;
    document->AddView(panel);
    window->AddPanel(panel);
    if (kind == PANEL_DESIGN_MANAGER)
      window->ConnectParameterChanged(panel);
    panels.append(panel);
  }
  for (int i = 1; i < panels.size(); ++i)
    window->TabifyPanels(panels.first(), panels[i]);
  return panels.size();
}
