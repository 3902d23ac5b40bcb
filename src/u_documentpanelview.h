// A document view that lives in a dock widget of an editor window: the sheet
// list, the selection filter, the object inspector and the design manager
// derive from it. The dock shows only while the view applies to the shown
// document, but remembers the visibility that was asked for, so that the
// stored window layout keeps what the user chose.
#pragma once

#include "documentview.h"

#include <QDockWidget>
#include <QString>

class DocumentPanelView : public DocumentView, public QDockWidget
{
public:
  DocumentPanelView(const QString& title, IDesignDocument* document, QWidget* parent = nullptr);

  // The title given at construction, UTF-8.
  std::string GetViewName() const override;
  // A value kept for the panel kinds; 0 until set.
  virtual int GetPanelValue() const { return m_panelValue; }
  virtual void SetPanelValue(int value) { m_panelValue = value; }

  // Remembers the requested visibility; shows the dock only when the view
  // applies, else hides it.
  void setVisible(bool visible) override;
  bool RequestedVisible() const { return m_requestedVisible; }
  // Applies the remembered visibility again through setVisible (after the
  // kind of the shown drawing changed).
  void ReapplyVisibility() { setVisible(m_requestedVisible); }
  // Gives the dock the remembered visibility without asking whether the view
  // applies; done before the window stores its layout.
  void ShowRequestedVisibility() { QDockWidget::setVisible(m_requestedVisible); }

private:
  QString m_viewName;
  int m_panelValue = 0;
  bool m_requestedVisible = false;
};
