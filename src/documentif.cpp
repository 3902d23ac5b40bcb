#include "documentif.h"

#include "o_drawin.h"

tDocumentPanelServices& DocumentPanelServices()
{
  static tDocumentPanelServices services;
  return services;
}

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

int CreateDocumentPanels(DesignDocument* document, QMainWindow* window)
{
  const tDocumentPanelServices& services = DocumentPanelServices();
  if (!document || !window || !services.windowKind || !services.createPanel)
    return 0;
  QVector<iDocumentView*> panels;
  for (ePanelKind kind : PanelsForWindowKind(services.windowKind(window)))
  {
    iDocumentView* panel = services.createPanel(kind, document, window);
    if (!panel)
      continue;
    document->AddView(panel);
    if (services.addPanelToWindow)
      services.addPanelToWindow(window, panel);
    if (kind == PANEL_DESIGN_MANAGER && services.connectParameterChanged)
      services.connectParameterChanged(window, panel);
    panels.append(panel);
  }
  if (services.tabifyPanels)
    for (int i = 1; i < panels.size(); ++i)
      services.tabifyPanels(window, panels.first(), panels[i]);
  return panels.size();
}

void InstallDocumentPanels()
{
  DrawingServices().createPanels = [](DesignDocument* document, QMainWindow* window) {
    CreateDocumentPanels(document, window);
  };
}
