// A document view in a dock widget.
#include "u_documentpanelview.h"

DocumentPanelView::DocumentPanelView(const QString& title, IDesignDocument* document, QWidget* parent)
  : QDockWidget(title, parent), m_viewName(title)
{
  SetDocument(document);
}

std::string DocumentPanelView::GetViewName() const
{
  return m_viewName.toStdString();
}

void DocumentPanelView::setVisible(bool visible)
{
  m_requestedVisible = visible;
  QDockWidget::setVisible(visible && Applies());
}
