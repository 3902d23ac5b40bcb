// A stand-in for the window that shows a drawing: it hands out the undo
// handler, device and document view it is given and records what the
// drawing tells it.
#pragma once

#include "documentview.h"
#include "drawingowner.h"
#include "o_drawin.h"

#include <QStringList>
#include <QVector>

#include <functional>

namespace TalvoTest
{
class cStandInOwner : public iDrawingOwner
{
public:
  // The undo handler, drawing, device and view handed out (null: none).
  cUndoHandler* handler = nullptr;
  oDrawing* shown = nullptr;
  AnyPlotDevice* device = nullptr;
  iDocumentView* view = nullptr;
  int editorKind = -1;
  // Makes the panels of CreatePanel; null: no panel.
  std::function<iDocumentView*(ePanelKind kind, DesignDocument* document)> makePanel;

  // What the drawing told the window.
  int deviceRefreshes = 0;
  QVector<tRect> invalidated;
  QVector<bool> boardLike;
  int currentBoardWindow = 0;
  QVector<oAny*> shownSheets;
  QVector<oAny*> droppedReferences;
  // Code, first and second sheet of each reorganisation.
  struct tReorganisation
  {
    int code;
    const oAny* first;
    const oAny* second;
  };
  QVector<tReorganisation> reorganisations;
  int variantReorganisations = 0;
  int sidePanelRefreshes = 0;
  int refreshesAfterUndoStep = 0;
  // The annotation states shown, in order.
  QVector<int> annotationStates;
  // "dock", "connect" and "tab" entries of the panel calls, with the
  // panels' names.
  QStringList panelLog;

  cUndoHandler* UndoHandler() override { return handler; }
  oDrawing* ShownDrawing() override { return shown; }
  AnyPlotDevice* ScreenDevice() override { return device; }
  iDocumentView* DocumentView() override { return view; }
  void RefreshDevice() override { ++deviceRefreshes; }
  void InvalidateRect(const tRect& rect) override { invalidated.append(rect); }
  void SetBoardLike(bool value) override { boardLike.append(value); }
  void DropObjectReferences(oAny* object) override { droppedReferences.append(object); }
  void BecomeCurrentBoardWindow() override { ++currentBoardWindow; }
  void ShowSheet(oAny* sheet) override { shownSheets.append(sheet); }
  void SheetsReorganised(int code, const oAny* first, const oAny* second) override
  {
    reorganisations.append({code, first, second});
  }
  void VariantsReorganised() override { ++variantReorganisations; }
  void RefreshSidePanel() override { ++sidePanelRefreshes; }
  void RefreshAfterUndoStep() override { ++refreshesAfterUndoStep; }
  void AnnotationStateChanged(int state) override { annotationStates.append(state); }
  int EditorWindowKind() override { return editorKind; }
  iDocumentView* CreatePanel(ePanelKind kind, DesignDocument* document) override
  {
    return makePanel ? makePanel(kind, document) : nullptr;
  }
  void AddPanel(iDocumentView* panel) override { panelLog << QStringLiteral("dock ") + NameOf(panel); }
  void ConnectParameterChanged(iDocumentView* panel) override
  {
    panelLog << QStringLiteral("connect ") + NameOf(panel);
  }
  void TabifyPanels(iDocumentView* first, iDocumentView* panel) override
  {
    panelLog << QStringLiteral("tab %1+%2").arg(NameOf(first), NameOf(panel));
  }

private:
  static QString NameOf(iDocumentView* panel)
  {
    return panel ? QString::fromStdString(panel->GetViewName()) : QString();
  }
};
}  // namespace TalvoTest
