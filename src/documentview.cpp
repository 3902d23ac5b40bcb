// The base of the views of a design document.
#include "documentview.h"

DocumentView::DocumentView() : m_selectionModel(std::make_shared<cDocumentSelectionModel>())
{
  m_selectionModel->AddObserver(this);
}

DocumentView::~DocumentView()
{
  m_selectionModel->RemoveObserver(this);
}

void DocumentView::SelectionChanged(const cDocumentSelection&, const cDocumentSelection&) {}

void DocumentView::SelectionCleared() {}

std::string DocumentView::GetViewName() const
{
  return "Default View";
}

bool DocumentView::Applies() const
{
  return true;
}

void DocumentView::SetDocument(IDesignDocument* document)
{
  m_document = document;
  m_selectionModel->SetDocument(document);
}
