// The base of the views of a design document: the drawing canvas and the
// dock panels. A view shows one document and follows its own selection
// model, of which it is an observer from construction to destruction.
#pragma once

#include "documentselectionmodel.h"
#include "o_drawin.h"

#include <memory>
#include <string>

class DocumentView : public iDocumentView, public iDocumentSelectionModel::Observer
{
public:
  DocumentView();
  DocumentView(const DocumentView&) = delete;
  DocumentView& operator=(const DocumentView&) = delete;
  ~DocumentView() override;

  // The notifications do nothing in the base view.
  void SelectionChanged(const cDocumentSelection& added, const cDocumentSelection& removed) override;
  void SelectionCleared() override;

  // "Default View".
  std::string GetViewName() const override;
  // Whether the view applies to the document shown; always in the base view.
  virtual bool Applies() const;
  IDesignDocument* Document() const { return m_document; }
  // Stores the document (not owned) and passes it to the selection model.
  virtual void SetDocument(IDesignDocument* document);
  std::shared_ptr<const cDocumentSelectionModel> SelectionModel() const { return m_selectionModel; }
  std::shared_ptr<cDocumentSelectionModel> SelectionModel() { return m_selectionModel; }

private:
  IDesignDocument* m_document = nullptr;
  std::shared_ptr<cDocumentSelectionModel> m_selectionModel;
};
